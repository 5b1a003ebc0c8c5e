// Animation names by kind prefix, and the null a missing one gives.
#include <gtest/gtest.h>

#include "engine/assets/animation_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "game/actors/animations.h"
#include "game/actors/origin.h"

namespace {

TEST(Animations, PrefixesByKind) {
    struct Case {
        int type;
        const char* prefix;
    };
    // Kinds without animations, and even the number -1, give an empty string and not null.
    // EXPECT_STREQ tells the two apart, and callers can join the result with a suffix unchecked.
    const Case cases[] = {{kHero, "role"},      {kCook, "cook"},         {kClown, "clown"},
                          {kMaidservant, "maidservant"}, {kScarecrow, "scarecrow"}, {kButcher, "butcher"},
                          {kCakebomb, "cakebomb"},       {kSmallBirdPrefix, "bird"}, {kNoKind, ""},
                          {kKey, ""},                    {kGrowingLadder, ""},       {-1, ""}};
    for (const Case& c : cases) EXPECT_STREQ(animationPrefix(c.type), c.prefix) << c.type;
}

TEST(Animations, TheCacheIsAskedForPrefixAndSuffix) {
    auto texture = engine::make<engine::Texture>("anim-test", engine::Size(8, 8));
    auto frame = engine::make<engine::SpriteFrame>(texture, engine::Rect(0, 0, 8, 8));
    auto animation = engine::make<engine::Animation>(std::vector<engine::RefPtr<engine::SpriteFrame>>{frame}, 0.1f);
    // One animation is stored under two names: "rolerun" is found as "role" plus "run", and
    // "cakebomb" as the prefix with an empty suffix.
    engine::animations().addAnimation(animation.get(), "rolerun");
    engine::animations().addAnimation(animation.get(), "cakebomb");

    auto run = getAnimateFromType(kHero, "run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->animation(), animation.get());
    EXPECT_NE(getAnimateFromType(kHero, "run"), run) << "a new action every time";
    EXPECT_NE(getAnimateFromType(kCakebomb, ""), nullptr) << "the prefix alone";
    EXPECT_EQ(getAnimateFromType(kCook, "run"), nullptr) << "missing: null";
    // The empty prefix leaves the suffix as the complete name, so this finds the entry stored for
    // the hero.
    EXPECT_NE(getAnimateFromType(kNoKind, "rolerun"), nullptr) << "no prefix: the suffix is the name";

    // "maidservant" has 11 characters and the suffix 20, which makes 31, the longest name that
    // still works. The suffix with a "k" added makes 32.
    engine::animations().addAnimation(animation.get(), "maidservant0123456789abcdefghij"); // 31 characters
    EXPECT_NE(getAnimateFromType(kMaidservant, "0123456789abcdefghij"), nullptr);
    // A name that is too long and a missing animation both give null. The captured message proves
    // that the length was the reason here.
    engine::log::Capture log;
    EXPECT_EQ(getAnimateFromType(kMaidservant, "0123456789abcdefghijk"), nullptr) << "32 characters name nothing";
    EXPECT_TRUE(log.contains("too long"));
    // The cache is shared by the whole process, so the names stored here would otherwise be found
    // by later tests.
    engine::animations().clear();
}

} // namespace
