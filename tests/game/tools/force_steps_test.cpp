// The forced steps of the tutorials: the step's layer takes every tap but
// the one on its button, which goes on and does the step; a tool's step
// points at its strip cell, and the hammer's step then at the cook to use
// it on.
#include <functional>

#include "engine/scene/menu_item.h"
#include "engine/scene/particle_system.h"
#include "game/level/tool_table.h"
#include "game/overlays/overlay_report.h"
#include "game/overlays/pause_layer.h"
#include "tests/game/tools/tools_fixture.h"

namespace {

class ForceStepsTest : public ToolsTest {
protected:
    // Searches depth first and returns the first node that is both a menu item and has the name; a
    // node of the same name but another type is passed over. A null root gives null, so an overlay
    // that is not there can be passed in.
    static engine::MenuItem* item(engine::Node* root, const std::string& name) {
        if (!root) return nullptr;
        if (auto* m = dynamic_cast<engine::MenuItem*>(root); m && root->name() == name) return m;
        for (const auto& c : root->children())
            if (auto* m = item(c.get(), name)) return m;
        return nullptr;
    }
    // A tap on the map, and whether the level saw it (its tap burst moves).
    bool levelSawTap(float x, float y) {
        GameScene* level = GameScene::pGame;
        if (!level || !level->touchparticle) return false;
        // The burst is parked at a point no tap uses, so any other position afterwards means that
        // the level handled the touch. Without a level or a burst the answer is false.
        level->touchparticle->setPosition({-1000, -1000});
        engine::director().input().touchBegan(8, x, y);
        frames(1);
        engine::director().input().touchEnded(8, x, y);
        frames(1);
        engine::Vec2 at = level->touchparticle->position();
        return at.x != -1000 || at.y != -1000;
    }
};

TEST_F(ForceStepsTest, OnlyATapOnTheStepsButtonGoesOnAndDoesTheStep) {
    GameScene* scene = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}});
    ASSERT_NE(scene, nullptr);
    frames(2);
    // Step 13 is placed at the hero's height, 500 to his right, so doing the step means a walk and
    // shows up as a filled road.
    scene->ShowForceNotTip({600, 33}, 13);
    ASSERT_EQ(showingOverlay().which, "step");
    EXPECT_EQ(showingOverlay().step, 13);
    // The level's clock is kept to show both halves: it must stand still while the step is up, and
    // run on once the step is done.
    float elapsed = scene->elapsed;
    EXPECT_FALSE(levelSawTap(200, 300)) << "the step's layer takes the tap";
    EXPECT_EQ(showingOverlay().which, "step");
    EXPECT_TRUE(scene->road.empty());
    EXPECT_EQ(scene->elapsed, elapsed) << "frozen";
    engine::director().input().backKey();
    frames(1);
    bool paused = false;
    // A pause would be added as a child of the scene, so the children are searched for one.
    for (const auto& child : scene->children()) paused = paused || dynamic_cast<PauseLayer*>(child.get());
    EXPECT_FALSE(paused) << "the back key opens no pause over the step";

    auto at = overlayButtonPoint("step");
    ASSERT_TRUE(at.has_value());
    // The button's point lies 40 to the right of and 40 above the place given to ShowForceNotTip:
    // 600 + 40 and 33 + 40.
    EXPECT_NEAR(at->x, 640, 1);
    EXPECT_NEAR(at->y, 73, 1);
    // The click handler is called directly with the menu item, so this part does not depend on
    // where the button is drawn.
    scene->keyMenuClicked(item(scene->overlay2, "step"));
    EXPECT_EQ(showingOverlay().which, "");
    EXPECT_FALSE(scene->road.empty()) << "the hero walks to the step's place";
    frames(2);
    EXPECT_GT(scene->elapsed, elapsed);
}

TEST_F(ForceStepsTest, AToolStepLandsOnTheToolsCellAndTheCookStepOnLevelSixOnTheSecondCook) {
    // Both cases load the same map with the same two cooks. Only the level number differs, so it
    // alone decides which cook is pointed at.
    struct Case {
        int level;
        int cook; // index of the cook the hand then points at
    } cases[] = {{2, 0}, {6, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        endLevel();
        GameScene* scene = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}}, c.level);
        ASSERT_NE(scene, nullptr);
        // The cooks are made before the steps are shown, since the second step looks for its
        // target among them, and their order here is the order the case's index refers to.
        engine::RefPtr<TestEntity> cooks[] = {entity(scene, kCook, 300, 33, TestEntity::List::CollisionsOnly),
                                              entity(scene, kCook, 500, 33, TestEntity::List::CollisionsOnly)};
        ToolNode* hammer = GameScene::AddTool(kToolHammer);
        ASSERT_NE(hammer, nullptr);
        int slot = getToolTemIndex(kToolHammer);
        // Slot 0 means that the tool has none, and the cell position below would then lie past the
        // strip's last cell.
        ASSERT_GT(slot, 0);
        scene->selectedtool = hammer;
        scene->ShowForceTip({100, 550}, 8);
        // Cells are 70 wide and counted from the right, so a tool in slot 1 is pointed at with x =
        // 100 + 630 - 70 = 660.
        EXPECT_EQ(scene->tippoint.x, 100 + 630 - 70 * slot);
        // Clicking step 8 leads straight on to step 4 with the hammer still selected; without the
        // selection there would be no tool to use on the cook.
        scene->keyMenuClicked(item(scene->overlay2, "step"));
        EXPECT_EQ(scene->selectedtool, hammer) << "held";
        OverlayReport next = showingOverlay();
        EXPECT_EQ(next.step, 4);
        // The hand is aimed at a fixed offset from the cook's position; a cook standing at 300, 33
        // gives 317, 58.
        EXPECT_EQ(scene->tippoint.x, cooks[c.cook]->x + 17);
        EXPECT_EQ(scene->tippoint.y, cooks[c.cook]->y + 25);
        // The second click ends the chain, and no further overlay may follow.
        scene->keyMenuClicked(item(scene->overlay2, "step"));
        EXPECT_EQ(showingOverlay().which, "");
    }
}

} // namespace
