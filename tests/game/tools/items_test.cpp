// The pick-up items: the flight to the strip, which pick-ups select their
// tool, the tutorial pick-ups of levels 2, 3 and 9, the hammer's patrol
// switch, the trigger fired after the flight, and the items triggers make.
#include "game/mechanisms/e_hammer.h"
#include "game/mechanisms/e_spell_book.h"
#include "tests/game/tools/tools_fixture.h"

namespace {

using ItemsTest = ToolsTest;

// Returns a plain pointer into the global list, or null if the kind is absent. Tests that go on
// after the flight hold the item in a RefPtr, because the level lets go of it then.
Origin* firstOfKind(int type) {
    for (const auto& e : collisions)
        if (e->type == type) return e.get();
    return nullptr;
}

TEST_F(ItemsTest, APickUpFliesToTheStripAndAddsItsTool) {
    // A pick-up goes through two stages: the touch starts the flight, and the tool is added at its
    // end. Shoe, hide body and dizziness also become the selected tool, while the others leave the
    // selection alone.
    struct Case {
        const char* item;
        int kind, tool;
        bool selects;
        int count; // the entry's count after the flight
    } cases[] = {
        {"toolshoe", kShoeItem, 8, true, 1},      {"toolhidebody", kHideBodyItem, 9, true, 1},
        {"dizziness", kDizzinessItem, 3, true, 1}, {"hammer", kHammerItem, 1, false, 1},
        {"spellbook", kSpellBookItem, 2, false, 1}, {"frozen", kFrozenItem, 4, false, 1},
        {"ruin", kRuinItem, 5, false, 1},
        {"eye", kEyeItem, 6, false, 0}, // none owned and no entry: an entry with nothing in it
    };
    sGlobal::isTipHidy = true; // its step was seen
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        endLevel();
        // The item overlaps the hero from the start, so the first frame is already the touch and
        // no walking is needed.
        GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}, {c.item, 110, 40, 44, 44}});
        ASSERT_NE(g, nullptr);
        engine::RefPtr<Origin> item(firstOfKind(c.kind));
        ASSERT_NE(item, nullptr);
        frames(1);
        EXPECT_EQ(item->state, 1) << "flying";
        EXPECT_EQ(item->active, 0);
        ToolNode* before = entry(g, c.tool);
        // The tool may have no entry yet or an entry with nothing in it; both count as 0 here.
        EXPECT_EQ(before ? before->count : 0, 0) << "nothing is added at the touch";
        frames(31);
        // Slot n is at 630 - 70 * n from the strip's origin. With no slot n is 0, which leaves the
        // plain 630.
        EXPECT_EQ(item->position(), g->toolview->position() + engine::Vec2(630, 0)) << "no slot yet: past the last cell";
        EXPECT_FALSE(objects.contains(item.get())) << "gone after the flight";
        ToolNode* added = entry(g, c.tool);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->count, c.count);
        // This compares with the entry itself and not with null, so selecting some wrong tool
        // fails as well.
        EXPECT_EQ(g->selectedtool == added, c.selects);
        g->selectedtool = nullptr;
    }
}

TEST_F(ItemsTest, AnItemFliesToTheCellOfItsSlot) {
    // Tool 4 is given slot 3 before the map is loaded, so the flight ends at 630 - 3 * 70 = 420
    // from the strip's origin.
    giveSlot(4, 3);
    GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}, {"frozen", 110, 40, 44, 44}});
    ASSERT_NE(g, nullptr);
    engine::RefPtr<Origin> item(firstOfKind(kFrozenItem));
    ASSERT_NE(item, nullptr);
    frames(31);
    EXPECT_EQ(item->position(), g->toolview->position() + engine::Vec2(630 - 3 * 70, 0));
}

TEST_F(ItemsTest, TutorialPickUpsSelectTheirToolOnce) {
    // The second and third rows write the same toveltip row, yet both must do so on their first
    // play. The level-2 tutorial and the one for the book elsewhere are therefore remembered
    // separately.
    struct Case {
        int level;
        const char* item;
        MapObject::Properties flags;
        int tool;
        const char* tipRow; // the toveltip row the tutorial writes
    } cases[] = {
        {3, "hammer", {}, 1, "tipname='picktip'"},
        {2, "spellbook", {{"controltip", "1"}}, 2, "tipname='controltip'"},
        {5, "spellbook", {}, 2, "tipname='controltip'"},
        {9, "dizziness", {{"dizzinesstip", "1"}}, 3, "tipname='puttooltip'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item + std::to_string(c.level));
        // The second play loads the same map without resetting the globals, so what the first play
        // recorded must hold back the tutorial.
        for (int play = 0; play < 2; ++play) {
            SCOPED_TRACE(play);
            endLevel();
            // Counted before the map is loaded, so that a write at any moment of this play is
            // seen, and writes of earlier plays are not.
            long rows = written(c.tipRow);
            GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}, {c.item, 110, 40, 44, 44, c.flags}},
                                   c.level);
            ASSERT_NE(g, nullptr);
            frames(1);
            // The picture tip has to be closed for the flight to go on in the frames that follow.
            closeShowingTips(); // the level-2 book's picture tip
            frames(31);
            ToolNode* added = entry(g, c.tool);
            ASSERT_NE(added, nullptr);
            // Tool 3 is selected by any pick-up, so on its second play only the missing database
            // write shows that the tutorial did not run again.
            bool selectsAnyway = c.tool == 3;
            EXPECT_EQ(g->selectedtool == added, play == 0 || selectsAnyway) << "the tutorial selects it once";
            EXPECT_EQ(written(c.tipRow) > rows, play == 0);
            g->selectedtool = nullptr;
        }
    }
    EXPECT_TRUE(sGlobal::bTip[1]) << "picktip";
    EXPECT_TRUE(sGlobal::bTip[5]) << "the level-2 book's touch showed its picture tip";
    EXPECT_TRUE(sGlobal::bTip[7]) << "puttooltip";
    EXPECT_TRUE(sGlobal::isFoceLeavl4);
    EXPECT_TRUE(sGlobal::isTipSpellBook);
}

TEST_F(ItemsTest, TheLevelTwoBookTipNeedsTheFlagAndTheFlightClearsIt) {
    struct Case {
        bool flag;
        bool tipShown;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        endLevel();
        // Both flags outlive a level, so they are cleared for each case; otherwise the first case
        // could use up the tutorial of the second.
        sGlobal::bTip[5] = false;
        sGlobal::isFoceLeavl4 = false;
        MapObject::Properties flags;
        if (c.flag) flags.push_back({"controltip", "1"});
        GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}, {"spellbook", 110, 40, 44, 44, flags}}, 2);
        ASSERT_NE(g, nullptr);
        engine::RefPtr<eSpellBook> book(dynamic_cast<eSpellBook*>(firstOfKind(kSpellBookItem)));
        ASSERT_NE(book, nullptr);
        // The map property is text and becomes a number on the book. Without the property the
        // number is 0.
        EXPECT_EQ(book->controltip, c.flag ? 1 : 0);
        frames(1);
        EXPECT_EQ(sGlobal::bTip[5], c.tipShown);
        // closeShowingTips returns how many tips it closed, so this checks that the picture was
        // really on screen and not just recorded in bTip.
        EXPECT_EQ(closeShowingTips(), c.tipShown ? 1 : 0);
        frames(31);
        EXPECT_EQ(book->controltip, 0) << "the tutorial step clears it";
    }
}

TEST_F(ItemsTest, AHammerWithTheSwitchSetsTheGuardsPatrolling) {
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        endLevel();
        MapObject::Properties p;
        if (flag) p.push_back({"istriggermove", "1"});
        GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60}, {"hammer", 110, 40, 44, 44, p}});
        ASSERT_NE(g, nullptr);
        // Set to 0 after loading, so that a 1 can only come from the frame in which the hammer is
        // touched.
        g->enemiesmove = 0;
        frames(1);
        EXPECT_EQ(g->enemiesmove, flag ? 1 : 0);
    }
}

TEST_F(ItemsTest, ACollectedItemFiresItsTriggerWhenItLeaves) {
    GameScene* g = loadMap(groundMap(), {{"hero", 100, 33, 40, 60},
                                         {"hammer", 110, 40, 44, 44, {{"triggerid", "7"}}}});
    ASSERT_NE(g, nullptr);
    // The item's triggerid and this entity's passivityid are both 7, which links them. The entity
    // starts hidden, and becoming visible is the sign that the trigger fired.
    auto woken = entity(g, kKey, 600, 33);
    woken->passivityid = 7;
    woken->setVisible(false);
    // This frame holds the touch. The 32 after it cover the flight and the removal, which is when
    // the trigger is due.
    frames(1);
    EXPECT_FALSE(woken->isVisible()) << "not at the touch";
    frames(32);
    EXPECT_TRUE(woken->isVisible()) << "when the item is removed after its flight";
}

TEST_F(ItemsTest, TriggersOneThousandAndOneThousandTwoMakeTheirItems) {
    struct Case {
        int trigger, kind;
    } cases[] = {{1000, kHammerItem}, {1002, kDizzinessItem}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        endLevel();
        GameScene* g = loadMap(groundMap(), {{"hero", 300, 33, 40, 60}});
        ASSERT_NE(g, nullptr);
        auto source = entity(g, kCook, 700, 33);
        source->triggerid = c.trigger;
        // Called directly and checked without running a frame: the item must exist as soon as the
        // trigger returns, before the hero could pick it up.
        source->TryTrigger();
        Origin* item = firstOfKind(c.kind);
        ASSERT_NE(item, nullptr) << "a real item of the kind";
        // The place is taken from the hero at 300, 33 and not from the source at 700: 300 + 40 =
        // 340, at the same height.
        EXPECT_EQ(item->x, 340) << "beside the hero";
        EXPECT_EQ(item->y, 33);
        EXPECT_NE(dynamic_cast<eTool*>(item), nullptr);
    }
}

} // namespace
