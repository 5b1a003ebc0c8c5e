// The level grid: the rows of the world shown on its buttons, locks and
// their shimmer, and what entering a level costs.
#include "engine/gui/gui_layer.h"
#include "engine/gui/image_view.h"
#include "engine/services/settings.h"
#include "game/frontend/second_scene.h"
#include "game/frontend/shop_layer.h"
#include "game/frontend/shop_scene.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace {

class LevelGridTest : public FrontendTest {
protected:
    SecondScene* openGrid(int world) {
        sGlobal::bigworldnum = world;
        show(SecondScene::scene);
        frames(90); // the buttons come out of their smoke
        return screen<SecondScene>();
    }

    static engine::Widget* button(SecondScene* grid, int i) {
        return engine::findWidgetIn(grid->gui(), std::to_string(i));
    }

    // The pictures named `picture` on a button, by their x offset from its centre.
    static std::vector<float> picturesOn(engine::Widget* b, const std::string& picture) {
        std::vector<float> xs;
        for (const auto& c : b->children())
            if (auto* image = dynamic_cast<engine::ImageView*>(c.get()); image && image->picture() == picture)
                xs.push_back(image->position().x - b->contentSize().width / 2);
        return xs;
    }

    static int children(engine::Node* parent, const char* kind) {
        int n = 0;
        for (const auto& c : parent->children()) n += std::string(c->kind()) == kind;
        return n;
    }
};

// World 2 asks for levels 16..30; level 30 names button "15". Normal play
// shows islock/keynum, challenge play ismodelock/modekeynum.
TEST_F(LevelGridTest, TheWorldsRowsNameTheButtons) {
    openProgress();
    store("update tovellevel set islock='0', keynum=0, ismodelock=1, modekeynum=0 where level between 16 and 29");
    store("update tovellevel set keynum=2, modekeynum=1, ismodelock=0 where level=17");
    store("update tovellevel set islock='1', ismodelock=0, modekeynum=3 where level=30");
    store("update tovellevel set islock='0', keynum=3 where level=15"); // world 1 must not show
    struct Case {
        int mode;
        bool button2Open;
        std::vector<float> button2Keys;
        bool button15Open;
        size_t button15Keys;
    };
    const Case cases[] = {
        {0, true, {-25, 0}, false, 0},
        {1, true, {-25}, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode ? "challenge" : "normal");
        sGlobal::gamemode = c.mode;
        SecondScene* grid = openGrid(1);
        ASSERT_NE(grid, nullptr);
        engine::Widget* two = button(grid, 2);
        engine::Widget* fifteen = button(grid, 15);
        ASSERT_TRUE(two && fifteen);
        EXPECT_EQ(two->canTakeTouches(), c.button2Open);
        EXPECT_EQ(picturesOn(two, "tovellevel_1/key.png"), c.button2Keys);
        EXPECT_EQ(fifteen->canTakeTouches(), c.button15Open);
        EXPECT_EQ(picturesOn(fifteen, "tovellevel_1/lock.png").size(), c.button15Open ? 0u : 1u);
        EXPECT_EQ(picturesOn(fifteen, "tovellevel_1/key.png").size(), c.button15Keys);
        // Row 15 of this world, not world 1's open level 15.
        EXPECT_EQ(picturesOn(fifteen, "tovellevel_1/keybk.png").size(), c.button15Open ? 1u : 0u);
    }
}

TEST_F(LevelGridTest, ALockedLevelShimmersAndCannotBeEntered) {
    openProgress();
    SecondScene* grid = openGrid(0); // fresh game: level 1 open, 2..15 locked
    ASSERT_NE(grid, nullptr);
    engine::Widget* locked = button(grid, 2);
    ASSERT_NE(locked, nullptr);
    auto* shimmer = dynamic_cast<engine::ImageView*>(locked->getChildByTag(2 + SecondScene::kShimmerTag));
    ASSERT_NE(shimmer, nullptr);
    std::string first = shimmer->picture();
    frames(6);
    EXPECT_NE(shimmer->picture(), first) << "the shimmer moves on every 0.1 s";
    EXPECT_FALSE(press("2")) << "no touch on a locked level";
    int tili = sGlobal::tili;
    grid->menuCallBackEnter(-1);
    EXPECT_EQ(sGlobal::tili, tili);
}

// Entering level 1 with stamina, with none but revive tools, and with
// neither (the shop at the revive tool, no level).
TEST_F(LevelGridTest, EnteringALevelPaysStaminaOrARevive) {
    openProgress();
    struct Case {
        const char* what;
        int tili, revives;
        int tiliAfter, revivesAfter;
        bool preLevelShop;
    };
    const Case cases[] = {
        {"3 stamina", 3, 0, 2, 0, true},
        {"no stamina, two revive tools", 0, 2, 4, 1, true},
        {"no stamina, no revive tool", 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sGlobal::tili = c.tili;
        engine::settings().setInt("tili", c.tili);
        sGlobal::buytoolnumber[11] = c.revives;
        SecondScene* grid = openGrid(0);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(press("1"));
        EXPECT_EQ(sGlobal::tili, c.tiliAfter);
        EXPECT_EQ(engine::settings().getInt("tili"), c.tiliAfter);
        EXPECT_EQ(sGlobal::buytoolnumber[11], c.revivesAfter);
        if (c.revives != c.revivesAfter) {
            EXPECT_EQ(cellOf("select describe from tovelextend where extendid='20'"), std::to_string(c.revivesAfter))
                << "a spent revive is stored";
        }
        EXPECT_EQ(children(grid, "ShopScene"), c.preLevelShop ? 1 : 0);
        EXPECT_EQ(children(grid, "ShopLayer"), c.preLevelShop ? 0 : 1);
        EXPECT_EQ(sGlobal::isSecode, !c.preLevelShop);
        EXPECT_EQ(sGlobal::level, 1);
        EXPECT_EQ(showingScreenOverlay(), "shop");
        EXPECT_FALSE(press("1")) << "the shop covers the grid";
    }
}

// The pre-level shop's start button starts the chosen level in normal mode.
TEST_F(LevelGridTest, ThePreLevelShopStartsTheLevel) {
    openProgress();
    sGlobal::tili = 5;
    sGlobal::gamemode = 1;
    store("update tovellevel set ismodelock=0 where level=1");
    SecondScene* grid = openGrid(0);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(press("1"));
    EXPECT_FALSE(screenButtonPoint("back")) << "no way back from the pre-level shop";
    frames(5);
    EXPECT_EQ(screen<SecondScene>(), grid) << "the level waits for the start button";
    ASSERT_TRUE(press("startbt"));
    settle();
    EXPECT_EQ(showingScreen(), "level");
    EXPECT_EQ(sGlobal::level, 1);
    EXPECT_EQ(sGlobal::gamemode, 0);
    EXPECT_EQ(sGlobal::tili, 4);
}

// Past the last world of the pack no row stands behind a button.
TEST_F(LevelGridTest, AWorldWithoutLevelsHasNothingToPress) {
    openProgress(); // 90 levels: worlds 0..5
    SecondScene* grid = openGrid(6);
    ASSERT_NE(grid, nullptr);
    for (int i = 1; i <= 15; ++i) {
        ASSERT_NE(button(grid, i), nullptr);
        EXPECT_FALSE(button(grid, i)->canTakeTouches()) << i;
    }
}

TEST_F(LevelGridTest, BackLeadsToTheWorldSelection) {
    SecondScene* grid = openGrid(2);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(press("back"));
    settle();
    EXPECT_EQ(showingScreen(), "worlds");
}

} // namespace
