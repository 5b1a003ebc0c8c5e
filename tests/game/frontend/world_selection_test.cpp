// The world selection: doors and pages, the arrows, the key figures, the
// free coins and the challenge-mode introduction.
#include "engine/gui/gui_layer.h"
#include "engine/gui/page_view.h"
#include "engine/gui/text_label.h"
#include "game/frontend/level_scene.h"
#include "game/frontend/second_scene.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace {

class WorldSelectionTest : public FrontendTest {
protected:
    LevelScene* openWorlds() {
        show(LevelScene::scene);
        frames(1);
        return screen<LevelScene>();
    }

    static std::string text(LevelScene* worlds, const char* name) {
        auto* label = dynamic_cast<engine::TextLabel*>(engine::findWidgetIn(worlds->gui(), name));
        return label ? label->text() : "?";
    }

    // Presses an arrow and waits for the pages to come to rest.
    void arrow(const char* name) {
        ASSERT_TRUE(press(name)) << name;
        frames(30);
    }
};

TEST_F(WorldSelectionTest, ArrowsClampAndTheLastPageIsNeverEntered) {
    openProgress();
    store("update tovellevel set keynum=3 where level<=4");
    LevelScene* worlds = openWorlds();
    ASSERT_NE(worlds, nullptr);
    arrow("lsel");
    EXPECT_EQ(worlds->pages()->currentPage(), 0u) << "no page before the first";
    arrow("rsel");
    EXPECT_EQ(sGlobal::bigworldnum, 1);
    EXPECT_EQ(text(worlds, "Labelsumkey"), "90");
    EXPECT_EQ(text(worlds, "labelkey"), "12");
    for (int i = 0; i < 3; ++i) arrow("rsel");
    EXPECT_EQ(worlds->pages()->currentPage(), 3u) << "no page after the last";
    EXPECT_EQ(sGlobal::bigworldnum, 3);
    ASSERT_TRUE(press("door"));
    frames(120);
    EXPECT_EQ(screen<LevelScene>(), worlds) << "the door of page 3 leads nowhere";
    EXPECT_TRUE(worlds->canEnterDoor());
    arrow("lsel");
    arrow("lsel");
    ASSERT_TRUE(press("door"));
    EXPECT_FALSE(worlds->canEnterDoor());
    EXPECT_FALSE(press("door")) << "one door only";
    frames(60);
    settle();
    EXPECT_EQ(showingScreen(), "levelgrid");
    EXPECT_EQ(sGlobal::bigworldnum, 1);
}

// A tap is short and still; a drag that starts outside the page area moves
// nothing.
TEST_F(WorldSelectionTest, OnlyAShortStillTapOnTheDoorEntersIt) {
    LevelScene* worlds = openWorlds();
    ASSERT_NE(worlds, nullptr);
    auto& input = engine::director().input();
    // Held for 0.5 s.
    input.touchBegan(1, 480, 295);
    frames(30);
    input.touchEnded(1, 480, 295);
    frames(30);
    EXPECT_TRUE(worlds->canEnterDoor());
    // From outside the page area across it.
    input.touchBegan(2, 900, 320);
    frames(1);
    input.touchMoved(2, 500, 320);
    frames(1);
    input.touchEnded(2, 400, 320);
    frames(30);
    EXPECT_EQ(worlds->pages()->currentPage(), 0u);
    EXPECT_TRUE(worlds->canEnterDoor());
    input.touchBegan(3, 480, 295);
    frames(1);
    input.touchEnded(3, 482, 297);
    frames(30);
    EXPECT_FALSE(worlds->canEnterDoor()) << "a tap enters world 0";
}

// The wait starts on the first visit of the process and runs on while other
// screens show; after it one tap pays 10 coins and starts the next wait.
TEST_F(WorldSelectionTest, FreeCoinsEveryThreeMinutesAcrossScreens) {
    openProgress();
    sGlobal::money = 5;
    LevelScene* worlds = openWorlds();
    ASSERT_NE(worlds, nullptr);
    frames(60);
    EXPECT_EQ(text(worlds, "stime"), "00:02:59");
    EXPECT_FALSE(press("worldget"));
    // 100 s on the level grid: 101.1 s of the wait have gone by the first
    // count of the new screen.
    show(SecondScene::scene);
    frames(100 * 60);
    worlds = openWorlds();
    frames(6);
    EXPECT_EQ(text(worlds, "stime"), "00:01:18");
    EXPECT_FALSE(press("worldget")) << "still waiting";
    frames(80 * 60);
    ASSERT_TRUE(press("worldget"));
    EXPECT_EQ(sGlobal::money, 15);
    EXPECT_EQ(cellOf("select describe from tovelextend where extendid='100'"), "15");
    EXPECT_FALSE(press("worldget")) << "the next wait has begun";
    frames(6);
    EXPECT_EQ(text(worlds, "stime"), "00:02:59");
}

TEST_F(WorldSelectionTest, TheChallengeIntroductionShowsOnce) {
    sGlobal::isfirstenable = 1;
    LevelScene* worlds = openWorlds();
    ASSERT_NE(worlds, nullptr);
    EXPECT_EQ(showingScreenOverlay(), "challengeintro");
    worlds->pressButton(LevelScene::kRight);
    frames(30);
    EXPECT_EQ(worlds->pages()->currentPage(), 0u) << "the introduction holds the screen";
    ASSERT_TRUE(press("close"));
    EXPECT_EQ(showingScreenOverlay(), "");
    arrow("rsel");
    EXPECT_EQ(worlds->pages()->currentPage(), 1u);
    openWorlds();
    EXPECT_EQ(showingScreenOverlay(), "") << "once";
}

} // namespace
