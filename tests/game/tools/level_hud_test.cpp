// The level's HUD buttons: the pause button going dim, the shop button's
// tip record on level 3, the hidden things shown by a first tap and
// collected by a second.
#include "engine/gui/button.h"
#include "engine/gui/gui_layer.h"
#include "engine/gui/widget.h"
#include "game/frontend/shop_layer.h"
#include "game/level/pending_hooks.h"
#include "tests/game/tools/tools_fixture.h"

namespace {

using LevelHudTest = ToolsTest;

// touchEvent takes the touch type as a plain int, hence the casts.
constexpr int kEnded = static_cast<int>(engine::TouchEventType::Ended);
constexpr int kBegan = static_cast<int>(engine::TouchEventType::Began);

TEST_F(LevelHudTest, PauseAndShopButtons) {
    GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}}, 3);
    ASSERT_NE(g, nullptr);
    auto* pause = dynamic_cast<engine::Widget*>(g->pausebutton);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->tag(), 101);
    // A handler acting on any touch event would go dim here already. The same button then gets the
    // end of the touch and must go dim and stop taking touches, so that a second tap cannot pause
    // again.
    g->touchEvent(pause, kBegan);
    EXPECT_TRUE(pause->isBright()) << "only the end of a touch acts";
    g->touchEvent(pause, kEnded);
    EXPECT_FALSE(pause->isBright());
    EXPECT_FALSE(pause->isTouchEnabled());

    engine::Node* shop = nullptr;
    // The shop button is found by its tag, 102, among the children of the UI layer; the pause
    // button has 101.
    for (const auto& c : g->uilayer->children())
        if (c->tag() == 102) shop = c.get();
    ASSERT_NE(shop, nullptr);
    sGlobal::bTip[9] = false; // the shop steps were not seen
    // Two taps with bTip[9] cleared just once: the first sets the flag and writes the row, and the
    // second must find the flag set and write nothing.
    for (int tap = 0; tap < 2; ++tap) g->touchEvent(shop, kEnded);
    EXPECT_TRUE(sGlobal::bTip[9]);
    EXPECT_EQ(written("tipname='forceshoptip'"), 1) << "recorded once";
    int shops = 0;
    for (const auto& c : g->children()) shops += dynamic_cast<ShopLayer*>(c.get()) != nullptr;
    EXPECT_GE(shops, 1) << "the shop opens over the level";
}

TEST_F(LevelHudTest, TheMusicRestartsWithinHalfASecondOfTheShopClosing) {
    GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}});
    ASSERT_NE(g, nullptr);
    // The level runs for a while before the record is cleared, so that music started by loading it
    // is not counted.
    frames(31);
    audio_->clear();
    // Set by hand in place of a closing shop. The level must start the music once and put the flag
    // back to 0, otherwise the music would start over and over.
    sGlobal::isresumemusic = 1;
    frames(31);
    EXPECT_EQ(sGlobal::isresumemusic, 0);
    EXPECT_EQ(audio_->count("playMusic"), 1);
}

TEST_F(LevelHudTest, AHiddenThingIsShownThenCollected) {
    GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}});
    ASSERT_NE(g, nullptr);
    g->suitfound = 0;
    // The tag decides the bit in suitfound: 10003 gives 4, which is 1 << 2, and 10005 gives 16,
    // which is 1 << 4.
    engine::Node* helmet = makeSuitButton(g, "helmet1.png", {300, 200}, 10003);
    engine::Node* pants = makeSuitButton(g, "pants1.png", {500, 200}, 10005);
    ASSERT_NE(helmet, nullptr);
    ASSERT_NE(pants, nullptr);
    g->suitbutton = pants;
    EXPECT_EQ(helmet->opacity(), 30);
    // Collecting takes a button off its parent, which may drop the last reference. These keep both
    // alive for the checks on parent and opacity.
    engine::RefPtr<engine::Node> keepHelmet(helmet), keepPants(pants);

    // The opacity tells the two taps apart: at 30 a tap raises it to 100, and at 100 a tap
    // collects the thing.
    g->touchEvent(helmet, kEnded);
    EXPECT_EQ(helmet->opacity(), 100) << "the first tap shows it";
    EXPECT_EQ(helmet->parent(), g->uilayer);
    g->touchEvent(helmet, kEnded);
    EXPECT_EQ(helmet->parent(), nullptr) << "the second collects it";
    EXPECT_EQ(g->suitfound, 4);
    EXPECT_EQ(sGlobal::findthingnum, 1);
    EXPECT_EQ(written("processnum='1' where achievementname like 'findthing%'"), 1);

    // Already at 100, the pants need just one tap to be collected.
    pants->setOpacity(100); // as the eye leaves it
    g->touchEvent(pants, kEnded);
    // The new bit must be added to the old ones: 4 | 16 is 20, whereas a plain assignment would
    // leave 16.
    EXPECT_EQ(g->suitfound, 4 | 16) << "the second thing keeps the first one's bit";
    EXPECT_EQ(g->suitbutton, nullptr) << "no pointer to a removed button";
    EXPECT_EQ(sGlobal::findthingnum, 2);
}

} // namespace
