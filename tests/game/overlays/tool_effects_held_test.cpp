// The held tools (hammer, spell book) and the end of a take-over: toggling,
// what they do while the hero steers a cook, the take-over's marker and
// its place at the map's right edge, the map tip's new picture.
#include "engine/assets/texture_cache.h"
#include "engine/assets/tmx_map.h"
#include "game/actors/e_enemy.h"
#include "tests/game/overlays/tool_effects_fixture.h"

namespace {

// Calls the scene's effect methods for the held tools directly and reads the result from the
// scene's selection, the hero's fields and the fixture's list of spent units. A take-over needs
// three steps in order: the book is selected, the hero overlaps a cook, and then frames pass until
// he is steering. takeOver does the first two, and each test runs its own frames and ends the
// control in its own way.
class HeldToolsTest : public ToolEffectsTest {
protected:
    // The hero at `heroX` walks into the back of a cook standing at
    // `cookX` with the spell book held.
    eCook* takeOver(GameScene* scene, Hero* h, ToolNode* book, float cookX) {
        eCook* cook = guard<eCook>(scene, cookX, kGround, 1);
        // Five pixels short of the cook and moving right, so the two boxes overlap when the check
        // is called by hand below.
        h->x = cookX - 5;
        h->vx = 3;
        // The book has to be selected before the overlap check, which starts the take-over on the
        // spot.
        scene->selectedtool = book;
        h->collisioncheck(cook);
        return cook;
    }
};

} // namespace

TEST_F(HeldToolsTest, TappingAHeldToolTwiceSelectsAndPutsItAwaySpendingNothing) {
    struct Case {
        int tool;
        bool sizeReset; // putting it away gives the hero his frame's size again
    };
    for (Case c : {Case{kHammer, true}, Case{kSpellBook, false}}) {
        SCOPED_TRACE(c.tool);
        GameScene* scene = flat();
        ASSERT_NE(scene, nullptr);
        Hero* h = hero(scene, 300, kGround);
        ToolNode* tool = entry(scene, c.tool);
        auto tap = [&] { c.tool == kHammer ? scene->HammerEffect(tool) : scene->SpellBookEffect(tool); };
        // Starting from kWaiting shows that the first tap restarts the idle loop, since a hero
        // already in kIdle would pass either way.
        h->state = Hero::kWaiting;
        sGlobal::isusetool = 0;
        tap();
        EXPECT_EQ(scene->selectedtool, tool);
        EXPECT_EQ(h->state, Hero::kIdle) << "the idle loop starts again with the tool's picture";
        EXPECT_EQ(sGlobal::isusetool, 1);
        // 99 matches no frame width, so the second tap must either bring back the 40 of the hero's
        // own frame or leave 99 as it is.
        h->width = 99;
        tap();
        EXPECT_EQ(scene->selectedtool, nullptr);
        EXPECT_EQ(h->width, c.sizeReset ? 40 : 99);
        // Nothing is selected now, so this tap selects again; the state change that the first tap
        // made must not pull him out of hiding.
        h->state = Hero::kHidden;
        tap();
        EXPECT_EQ(h->state, Hero::kHidden) << "a hero in a bed stays in it";
        EXPECT_TRUE(spent.empty());
        endLevel();
    }
}

TEST_F(HeldToolsTest, TheSpellBookDuringATakeOverEndsItAndSpendsTheBook) {
    GameScene* scene = flat();
    ASSERT_NE(scene, nullptr);
    Hero* h = hero(scene, 0, kGround);
    ToolNode* book = entry(scene, kSpellBook);
    ToolNode* hammer = entry(scene, kHammer);
    ToolNode* charm = entry(scene, kDizziness);
    // A cook near the right edge: as the 150 pixel wide cook he is kept
    // inside the map.
    takeOver(scene, h, book, sGlobal::mapw - 60);
    // Two frames are enough here, while the test that registers "rolecontrol" is still in the
    // spell after three.
    frames(2);
    ASSERT_TRUE(h->steering());
    // The map is 30 tiles of 32 px, 960 wide. The cook stood at 900, where a 150 px wide body
    // would end at 1050, so he is moved back to 810.
    EXPECT_EQ(h->x, sGlobal::mapw - 150);
    EXPECT_EQ(h->width, 150);
    ASSERT_TRUE(h->indicator);
    // The extra reference keeps the marker alive once the hero lets go of it, so its missing
    // parent can still be checked.
    engine::RefPtr<engine::Node> marker = h->indicator;
    EXPECT_EQ(marker->parent(), scene);
    EXPECT_EQ(scene->selectedtool, book) << "the book stays selected while he steers";

    scene->HammerEffect(hammer);
    // Counted after the hammer and just before the charm, so the difference could only be a
    // dropped mine.
    size_t mines = objects.size();
    scene->DizzinessEnemy(charm);
    EXPECT_EQ(scene->selectedtool, book);
    EXPECT_EQ(objects.size(), mines) << "no mine dropped";
    EXPECT_TRUE(spent.empty());

    // With another tool selected, the unit spent must come from the entry passed in and not from
    // the selection.
    scene->selectedtool = charm; // a pick-up took the selection
    scene->SpellBookEffect(book);
    EXPECT_EQ(spentOf(book), 1);
    EXPECT_EQ(spentOf(charm), 0);
    EXPECT_EQ(scene->selectedtool, nullptr);
    EXPECT_EQ(h->controlled, 0);
    EXPECT_EQ(h->weight, 10);
    EXPECT_EQ(h->detectable, 1);
    EXPECT_FALSE(h->indicator);
    EXPECT_EQ(marker->parent(), nullptr);
    // The hero comes out 20 px to the right of the cook's left edge: 810 + 20 = 830.
    EXPECT_EQ(h->x, sGlobal::mapw - 150 + 20);
    EXPECT_EQ(h->width, 40);
    EXPECT_EQ(h->height, 60);
}

TEST_F(HeldToolsTest, RemoveMagicActsAtCountZeroAndOnlyOnAControlledGuard) {
    GameScene* scene = flat();
    ASSERT_NE(scene, nullptr);
    Hero* h = hero(scene, 300, kGround);
    ToolNode* removeMagic = entry(scene, kRemoveMagic, 0);
    // Ending a control sets detectable to 1 and moves him by 20 px, so a 0 here and an unchanged x
    // show that the ending did not run.
    h->detectable = 0; // under the cloak
    scene->RemoveMagicEffect(removeMagic);
    EXPECT_EQ(h->x, 300) << "nothing to end: he stays where he is";
    EXPECT_EQ(h->detectable, 0);

    h->detectable = 1;
    takeOver(scene, h, entry(scene, kSpellBook), 500);
    frames(2);
    ASSERT_TRUE(h->steering());
    scene->RemoveMagicEffect(removeMagic);
    EXPECT_EQ(h->controlled, 0);
    EXPECT_EQ(h->weight, 10);
    // The cook's 500 plus 20. The hero's own 495 from before the take-over plays no part.
    EXPECT_EQ(h->x, 520);
    EXPECT_TRUE(spent.empty()) << "remove magic spends nothing";
}

TEST_F(HeldToolsTest, EndingTheControlWhileTheSpellRunsLeavesThePlainHero) {
    addAnimation("rolecontrol", 10); // one second of spell
    GameScene* scene = flat();
    ASSERT_NE(scene, nullptr);
    Hero* h = hero(scene, 0, kGround);
    ToolNode* book = entry(scene, kSpellBook);
    // Held by reference because the cook leaves the object list during the spell, and the check
    // below still needs his address.
    engine::RefPtr<eCook> cook = takeOver(scene, h, book, 400);
    frames(3);
    ASSERT_EQ(h->state, Hero::kTakingOver);
    // The control is ended before he ever steers, so the spell's own finish is still pending and
    // must find nothing left to do.
    scene->SpellBookEffect(book);
    frames(120); // longer than the spell
    EXPECT_NE(h->state, Hero::kTakingOver);
    EXPECT_EQ(h->controlled, 0);
    EXPECT_EQ(h->width, 40) << "the spell's end did not turn him into the cook after all";
    EXPECT_FLOAT_EQ(h->scale(), 1);
    EXPECT_EQ(h->anchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(h->active, 1);
    EXPECT_FALSE(h->indicator);
    EXPECT_FALSE(objects.contains(cook.get())) << "the cook went as the spell took it";
    EXPECT_EQ(spentOf(book), 1);
}

TEST_F(HeldToolsTest, TheFirstTakeOverGivesTheMapTipItsRemoveMagicPicture) {
    // Both pictures are registered under their names beforehand, so the layer's texture can be
    // compared by pointer.
    auto sign = engine::make<engine::Texture>("maptip/maptip1.png", engine::Size(256, 64));
    auto removeSign = engine::make<engine::Texture>("maptip/maptip1_4_2.png", engine::Size(256, 64));
    engine::textures().add("maptip/maptip1.png", sign);
    engine::textures().add("maptip/maptip1_4_2.png", removeSign);
    GameScene* scene = flat(true);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->removemagictip, 1);
    engine::TMXLayer* layer = scene->map->layer("maptip");
    ASSERT_NE(layer, nullptr);
    // Null although the tileset's picture is registered, so the match below can only come from the
    // take-over.
    EXPECT_EQ(layer->texture(), nullptr);
    Hero* h = hero(scene, 0, kGround);
    takeOver(scene, h, entry(scene, kSpellBook), 400);
    // No frame has run yet: the picture changes within the overlap check itself.
    EXPECT_EQ(layer->texture(), removeSign.get());
    EXPECT_TRUE(sGlobal::bTip[4]);
}
