/*
 * Fills the animation cache from parsed plists, from files and by name, then reads the animations
 * back. The fixture registers three sprite frames first, because animations are built by looking
 * frames up by name. Names that are not found are dropped with a log line, and an animation left
 * with no frame is not stored. Timing is checked through delays, units and loops.
 */
#include <gtest/gtest.h>

#include "asset_test_support.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

class AnimationCacheTest : public AssetTest {
protected:
    // The base set-up empties the caches, so the frames must be added after it. All three share
    // one texture and rectangle; only object identity tells them apart.
    void SetUp() override {
        AssetTest::SetUp();
        auto tex = make<Texture>("sheet", Size(64, 64));
        for (const char* n : {"walk1.png", "walk2.png", "walk3.png"})
            spriteFrames().addSpriteFrame(make<SpriteFrame>(tex, Rect(0, 0, 8, 8)), n);
    }
};

TEST_F(AnimationCacheTest, Version1FramesAndDelay) {
    PlistValue v = parsePlist(R"(<plist><dict><key>animations</key><dict>
        <key>walk</key><dict><key>delay</key><real>0.2</real>
          <key>frames</key><array><string>walk1.png</string><string>walk2.png</string><string>walk3.png</string></array></dict>
        <key>gone</key><dict><key>delay</key><real>0.2</real>
          <key>frames</key><array><string>none1.png</string></array></dict>
      </dict></dict></plist>)");
    log::Capture cap;
    EXPECT_TRUE(animations().addAnimations(v, "anims.plist"));
    RefPtr<Animation> walk = animations().get("walk");
    ASSERT_TRUE(walk);
    ASSERT_EQ(walk->frames().size(), 3u);
    EXPECT_EQ(walk->frames()[1], spriteFrames().find("walk2.png"));
    EXPECT_FLOAT_EQ(walk->delayPerUnit(), 0.2f);
    // Three frames of one unit each at 0.2 give 0.6.
    EXPECT_FLOAT_EQ(walk->duration(), 0.6f);
    EXPECT_FALSE(animations().get("gone")) << "an animation with no known frame is left out";
    EXPECT_EQ(cap.count("gone"), 1);
}

TEST_F(AnimationCacheTest, Version2FileLoadsItsSheetsAndKeepsDelayUnits) {
    ASSERT_TRUE(animations().addAnimationFile("anims/animations.plist"));
    RefPtr<Animation> a = animations().get("rolewait");
    ASSERT_TRUE(a);
    // rolewait9.png is not in the sheet: left out, the others kept in order.
    ASSERT_EQ(a->frames().size(), 2u);
    EXPECT_EQ(a->frames()[0], spriteFrames().find("rolewait1.png"));
    EXPECT_FLOAT_EQ(a->delayUnits(0), 2);
    EXPECT_FLOAT_EQ(a->delayUnits(1), 1);
    EXPECT_FLOAT_EQ(a->delayPerUnit(), 0.1f);
    EXPECT_EQ(a->loops(), 3);
    EXPECT_TRUE(a->restoreOriginalFrame());
    // The units 2 + 1 make 3, times 0.1 per unit, times 3 loops: 0.9.
    EXPECT_FLOAT_EQ(a->duration(), 0.1f * 3 * 3);
}

TEST_F(AnimationCacheTest, AddedByNameAndLookedUp) {
    EXPECT_FALSE(animations().get("died"));
    log::Capture cap;
    RefPtr<Animation> a = animationFromFrameNames({"walk1.png", "walk9.png", "walk3.png"}, 0.1f);
    EXPECT_EQ(cap.count("walk9.png"), 1);
    EXPECT_EQ(a->frames().size(), 2u) << "a missing frame is not stored as null";
    animations().addAnimation(a.get(), "died");
    EXPECT_EQ(animations().get("died"), a);
    // Adding null stores nothing under the name.
    animations().addAnimation(nullptr, "other");
    EXPECT_FALSE(animations().has("other"));

    // The constructor drops null frames itself and raises a loop count of 0 to 1.
    Animation direct({spriteFrames().find("walk1.png"), nullptr}, 0.1f, 0);
    EXPECT_EQ(direct.frames().size(), 1u);
    EXPECT_EQ(direct.loops(), 1);
}

TEST_F(AnimationCacheTest, FileWithoutAnimationsFails) {
    log::Capture cap;
    EXPECT_FALSE(animations().addAnimationFile("sheets/sheet.plist"));
    EXPECT_FALSE(animations().addAnimationFile("anims/none.plist"));
    // Each of the two failed loads logs one line.
    EXPECT_EQ(cap.lines().size(), 2u);
}

} // namespace
