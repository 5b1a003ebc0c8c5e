// The tool list and the strip: owned and picked-up units spent in the right
// order and stored, slots deciding which cells show, a tool that finds no
// slot or no entry, taps on cells and the fling's resting place.
#include <cmath>

#include "engine/scene/particle_system.h"
#include "engine/scene/sprite.h"
#include "game/level/touch_input.h"
#include "tests/game/tools/tools_fixture.h"

namespace {

using ToolStripTest = ToolsTest;

// Counts the recorded statements that touch tovelextend and contain the given part. An empty part
// is found in any string, so it counts all the tovelextend statements.
int toolStatements(const std::vector<std::string>& all, const std::string& part) {
    int n = 0;
    for (const auto& s : all)
        if (s.find("tovelextend") != std::string::npos && s.find(part) != std::string::npos) ++n;
    return n;
}

TEST_F(ToolStripTest, PickedUpUnitsAreSpentBeforeTheOwnedOnes) {
    sGlobal::buytoolnumber[1] = 2;
    GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}});
    ASSERT_NE(g, nullptr);
    ToolNode* hammer = entry(g, 1);
    ASSERT_NE(hammer, nullptr);
    EXPECT_EQ(hammer->count, 2);
    int slot = getToolTemIndex(1);
    ASSERT_GT(slot, 0) << "an owned tool gets a slot";
    // Slots count from the right and cells from the left, so slot 1 is cell 8 and slot 9 is cell
    // 0.
    EXPECT_EQ(hammer->cellindex, 9 - slot);
    // The pick-up raises the entry's count to 3 but not the owned stock, which stays at 2. The
    // difference of 1 is the picked-up unit.
    EXPECT_EQ(GameScene::AddTool(1), hammer) << "a picked-up hammer joins the same entry";
    EXPECT_EQ(hammer->count, 3);

    // Starting from count 3 and stock 2, the first use takes the picked-up unit and leaves the
    // stock at 2. From then on count and stock go down together, and each of these uses has to be
    // stored.
    struct Use {
        int count, stock;
        const char* stored; // the stock statement this use writes, or null
    } uses[] = {{2, 2, nullptr}, {1, 1, "describe='1'"}, {0, 0, "describe='0'"}};
    for (const Use& u : uses) {
        SCOPED_TRACE(u.count);
        size_t before = statements().size();
        // RemoveTool acts on the selected tool and clears the selection, so the hammer has to be
        // selected again for every use.
        g->selectedtool = hammer;
        g->RemoveTool();
        EXPECT_EQ(g->selectedtool, nullptr);
        EXPECT_EQ(hammer->count, u.count);
        EXPECT_EQ(sGlobal::buytoolnumber[1], u.stock);
        std::vector<std::string> added = statements();
        // Cuts off what was recorded before this use, so that a statement of an earlier use cannot
        // satisfy the check.
        added.erase(added.begin(), added.begin() + static_cast<std::ptrdiff_t>(before));
        if (u.stored)
            EXPECT_GE(toolStatements(added, u.stored), 1) << "the lowered stock is stored";
        else
            EXPECT_EQ(toolStatements(added, ""), 0) << "the picked-up unit goes first";
    }
    engine::TableViewCell* c = cell(g, hammer->cellindex);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isVisible()) << "the slot stays, so the cell stays";
    EXPECT_EQ(cellText(c), "0");
    // A tool with nothing left is dimmed to 100 and not hidden; with a unit in stock the picture,
    // tag 110, is at the full 255.
    for (int tag : {200, 110, 201}) EXPECT_EQ(c->getChildByTag(tag)->opacity(), 100) << tag;
}

TEST_F(ToolStripTest, ACellShowsOnlyWhereASlotHoldsATool) {
    sGlobal::buytoolnumber[4] = 1;
    GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}});
    ASSERT_NE(g, nullptr);
    ToolNode* frost = entry(g, 4);
    ASSERT_NE(frost, nullptr);
    EXPECT_EQ(frost->cellindex, 8) << "the first slot is the rightmost cell";
    engine::TableViewCell* shown = cell(g, 8);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(cellText(shown), "1");
    EXPECT_EQ(shown->getChildByTag(110)->opacity(), 255);
    // The level makes an entry for the hammer even if none is owned, but an entry alone gives no
    // slot, so its cellindex is -1 and no cell shows it.
    ToolNode* hammer = entry(g, 1);
    ASSERT_NE(hammer, nullptr) << "an entry for a tool owned by nobody";
    EXPECT_EQ(hammer->count, 0);
    EXPECT_EQ(hammer->cellindex, -1) << "never owned: no slot";
    engine::TableViewCell* empty = cell(g, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->isVisible()) << "slot 9 holds nothing";
}

TEST_F(ToolStripTest, TheHeldMarkerAndTheBookWhileControlling) {
    sGlobal::buytoolnumber[1] = 1; // slot 1: cell 8
    sGlobal::buytoolnumber[2] = 1; // slot 2: cell 7
    GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}});
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(entry(g, 2)->cellindex, 7);
    // The child with tag 112 marks the selected tool's cell, and the one with tag 110 is the
    // tool's picture.
    auto held = [&](int i) { return cell(g, i)->getChildByTag(112)->isVisible(); };
    auto picture = [&](int i) { return dynamic_cast<engine::Sprite*>(cell(g, i)->getChildByTag(110))->spriteFrame(); };

    g->selectedtool = entry(g, 1);
    // Changing selectedtool or controlled does not redraw the strip by itself here; TopTableItem
    // brings the cells up to date, so it is called after each change and before the cells are
    // read.
    g->TopTableItem(nullptr);
    EXPECT_TRUE(held(8));
    EXPECT_FALSE(held(7));
    g->selectedtool = entry(g, 2);
    person->controlled = kCook;
    g->TopTableItem(nullptr);
    EXPECT_FALSE(held(7)) << "no marker while he steers a cook";
    EXPECT_EQ(picture(7), engine::spriteFrames().find("toolremovemagic.png")) << "the book's cell ends the control";
    // Ending the control must bring back both the marker and the book's own picture, with the same
    // tool selected all along.
    person->controlled = 0;
    g->TopTableItem(nullptr);
    EXPECT_TRUE(held(7));
    EXPECT_EQ(picture(7), engine::spriteFrames().find("toolspellbook.png"));
    g->selectedtool = nullptr;
}

TEST_F(ToolStripTest, TheTenthToolFindsNoSlot) {
    // All nine slots are filled before the map loads, so the owned tool 10 finds none free. It
    // still gets its entry and count, just no cell.
    for (int tool = 1; tool <= 9; ++tool) giveSlot(tool, tool);
    sGlobal::buytoolnumber[10] = 1;
    GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}});
    ASSERT_NE(g, nullptr);
    ToolNode* adsorb = entry(g, 10);
    ASSERT_NE(adsorb, nullptr) << "the entry exists";
    EXPECT_EQ(adsorb->count, 1);
    EXPECT_EQ(adsorb->cellindex, -1);
    EXPECT_EQ(getToolTemIndex(10), 0);
    for (int slot = 1; slot <= 9; ++slot) EXPECT_EQ(getToolIndex(slot), slot) << "no slot was taken over";
}

TEST_F(ToolStripTest, AnEyePickedUpWithNoEntry) {
    // The eye differs from the hammer: with none owned, the level makes no entry, and AddTool
    // creates one with count 0. An old slot is used again, so slot 4 shows in cell 9 - 4 = 5;
    // without one the cell stays -1.
    struct Case {
        int slot;      // the eye's slot from an earlier level, 0 for none
        int cellindex; // where it shows
    } cases[] = {{0, -1}, {4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // The old level ends before the slot is given, and the slot is given before the new map
        // loads, so the new level finds it already there.
        endLevel();
        if (c.slot) giveSlot(6, c.slot);
        GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}});
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(entry(g, 6), nullptr) << "owning none, the level has no eye";
        ToolNode* eye = GameScene::AddTool(6);
        ASSERT_NE(eye, nullptr);
        EXPECT_EQ(entry(g, 6), eye);
        EXPECT_EQ(eye->count, 0);
        EXPECT_EQ(eye->cellindex, c.cellindex);
        EXPECT_EQ(getToolTemIndex(6), c.slot) << "a pick-up with none owned gives no slot";
    }
}

TEST_F(ToolStripTest, AFlingRestsOnAMultipleOfOneHundred) {
    // The offset may run from -330 to 0, and the content rests on the nearest hundred inside that
    // range. So -160 goes to -200, while -420 lies past the end and rests at -300, the last
    // hundred before -330; 25 comes back to 0.
    struct Case {
        float x, rest;
    } cases[] = {{-130, -100}, {-160, -200}, {-30, 0}, {-200, -200}, {-99.5f, -100}, {-420, -300}, {25, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ToolTableView::restingX(c.x, -330, 0), c.rest) << c.x;
    // The nearest hundred would be -200, but that lies beyond the limit of -130, so -100 is the
    // last place left.
    EXPECT_EQ(ToolTableView::restingX(-160, -130, 0), -100) << "past the far end it rests one step in";

    for (int tool = 1; tool <= 11; ++tool) sGlobal::buytoolnumber[tool] = 1;
    GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}});
    ASSERT_NE(g, nullptr);
    ToolTableView* strip = g->toolview;
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->numberOfCells(), 11u);
    // Eleven cells overhang the strip by 130, so of the multiples of one hundred only 0 and -100
    // are within reach.
    ASSERT_EQ(strip->minContainerOffset().x, -130);
    engine::Touch t;
    t.id = 7;
    t.location = t.startLocation = {900, 590};
    ASSERT_TRUE(strip->onTouchBegan(t));
    // The finger moves left by 30 in small steps, enough to leave the strip with some speed when
    // it is let go.
    for (int i = 0; i < 5; ++i) {
        t.location.x -= 6;
        strip->onTouchMoved(t);
    }
    strip->onTouchEnded(t);
    frames(2);
    EXPECT_TRUE(strip->isDecelerating()) << "the content glides on";
    // Long enough for both the glide and the move to the resting place to end. An earlier look
    // could catch the strip between two hundreds.
    frames(300);
    EXPECT_FALSE(strip->isDecelerating());
    EXPECT_FALSE(strip->isAnimating());
    EXPECT_EQ(strip->contentOffset().x, -100);
}

TEST_F(ToolStripTest, ATapOnACellUsesItsToolAndNotTheMap) {
    // In both cases the touch begins on the cell and only the place where it ends differs. Ending
    // 300 away cancels the use, yet the strip has still taken the touch, so the map must not react
    // in either case.
    struct Case {
        float endDy;   // where the finger comes up, against the cell's middle
        bool used;
    } cases[] = {{0, true}, {-300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endDy);
        endLevel();
        sGlobal::buytoolnumber[5] = 1; // ruin, slot 1: cell 8
        GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}});
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(entry(g, 5)->cellindex, 8);
        engine::Vec2 at = cellPoint(g, 8);
        // The burst's position is noted before the tap; if it is unchanged afterwards, the level
        // did not treat the touch as a tap on the map.
        engine::Vec2 burst = g->touchparticle->position();
        // Sounds from loading the level are cleared, so any effect counted below comes from the
        // tap.
        audio_->clear();
        engine::director().input().touchBegan(3, at.x, at.y);
        engine::director().input().touchEnded(3, at.x, at.y + c.endDy);
        frames(1);
        EXPECT_EQ(audio_->count("playEffect") > 0, c.used) << "the ruin's sound is the tap's first act";
        EXPECT_TRUE(g->road.empty()) << "the hero is not sent anywhere";
        EXPECT_EQ(g->touchparticle->position(), burst) << "no tap marker on the map";
    }
}

} // namespace
