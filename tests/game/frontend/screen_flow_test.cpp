// From the world selection to a level the way a player goes, pressing
// buttons where the hosts' tap scripts press them.
#include "engine/services/settings.h"
#include "game/frontend/level_scene.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace {

class ScreenFlowTest : public FrontendTest {};

// The new player's first level goes through the lead's start item; later
// ones through the pre-level shop's start button.
TEST_F(ScreenFlowTest, WorldsToLevelGridToShopToLevel) {
    openProgress();
    for (bool firstLead : {true, false}) {
        SCOPED_TRACE(firstLead ? "first-run lead" : "start button");
        sGlobal::isfirstlead = firstLead;
        engine::settings().setInt("isfirstlead", 0);
        sGlobal::tili = 5;
        show(LevelScene::scene);
        frames(1);
        EXPECT_EQ(showingScreen(), "worlds");
        ASSERT_TRUE(press("door"));
        frames(70); // the door fades out
        settle();
        ASSERT_EQ(showingScreen(), "levelgrid");
        frames(90);
        ASSERT_TRUE(press("1"));
        EXPECT_EQ(showingScreenOverlay(), firstLead ? "firstlead" : "shop");
        ASSERT_TRUE(press(firstLead ? "lead" : "startbt"));
        settle();
        EXPECT_EQ(showingScreen(), "level");
        EXPECT_EQ(showingScreenOverlay(), "");
        EXPECT_EQ(sGlobal::level, 1);
        EXPECT_EQ(sGlobal::tili, 4);
        EXPECT_FALSE(sGlobal::isfirstlead);
        EXPECT_EQ(engine::settings().getInt("isfirstlead"), firstLead ? 1 : 0);
    }
}

} // namespace
