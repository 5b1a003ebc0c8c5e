// The tools that act at once on the level: the dizziness mine, frost, ruin
// and the eye, with the floating message the eye shows.
#include "engine/gui/gui_layer.h"
#include "engine/scene/label.h"
#include "game/actors/e_enemy.h"
#include "game/mechanisms/door_inside.h"
#include "game/mechanisms/e_gate.h"
#include "game/mechanisms/e_key.h"
#include "game/mechanisms/e_rift.h"
#include "game/mechanisms/e_scarecrow_shadow.h"
#include "game/mechanisms/e_tread.h"
#include "game/mechanisms/e_wall_rift.h"
#include "game/mechanisms/e_wall_tread.h"
#include "game/mechanisms/e_wood_box.h"
#include "game/mechanisms/triangle.h"
#include "game/mechanisms/triangle_fragment.h"
#include "tests/game/overlays/tool_effects_fixture.h"

namespace {

// Calls each instant tool on a level filled by hand and checks the things it changed, the
// selection and the units spent. Most effects are complete when the call returns, so those tests
// look at once, without running a frame. The freeze and the floating message go on in time and are
// followed frame by frame, at 60 frames to the second. Counters in sGlobal outlive a level, so a
// test that reads one sets it first.
class InstantToolsTest : public ToolEffectsTest {
protected:
    // The scene's floating messages (labels at order 100).
    static std::vector<engine::Label*> messages(GameScene* scene) {
        std::vector<engine::Label*> out;
        // Both the type and the order must match, so labels drawn at another order are left out.
        // The pointers are not owned: a test that runs frames afterwards has to take a reference
        // of its own.
        for (const auto& c : scene->children())
            if (auto* l = dynamic_cast<engine::Label*>(c.get()); l && l->zOrder() == 100) out.push_back(l);
        return out;
    }
};

} // namespace

TEST_F(InstantToolsTest, DizzinessDropsAMineAtTheHerosFeetAndLeavesNoToolSelected) {
    GameScene* scene = flat();
    ASSERT_NE(scene, nullptr);
    Hero* h = hero(scene, 300, kGround);
    // The mine is placed at the hero's y plus this offset, so it lies on the plate and not inside
    // it.
    h->yoffset = 12; // standing on a plate
    // A tool is selected first, since otherwise the null selection at the end would prove nothing.
    scene->selectedtool = entry(scene, kHammer);
    ToolNode* charm = entry(scene, kDizziness);
    scene->DizzinessEnemy(charm);
    // The effect returns nothing, so the mine is searched for among the level's objects.
    eLandmine* mine = nullptr;
    for (const auto& e : objects)
        if (auto* m = dynamic_cast<eLandmine*>(e.get())) mine = m;
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->x, 300);
    EXPECT_EQ(mine->y, kGround + 12);
    EXPECT_EQ(spentOf(charm), 1);
    EXPECT_EQ(scene->selectedtool, nullptr);
    EXPECT_EQ(sGlobal::isusetool, 1);
}

TEST_F(InstantToolsTest, FreezingTwiceRestartsTheFreezeWithOneFrostAndOneSound) {
    GameScene* scene = flat();
    ASSERT_NE(scene, nullptr);
    hero(scene, 50, kGround);
    eCook* cook = guard<eCook>(scene, 400, kGround, 1);
    eCook* hidden = guard<eCook>(scene, 600, kGround, 1);
    hidden->setVisible(false);
    // He is removed from the list during the first hundred frames; the reference keeps his address
    // valid for the check after that.
    engine::RefPtr<eCook> dying = guard<eCook>(scene, 700, kGround, 1);
    dying->dead = 1; // struck down a moment ago
    ToolNode* book = entry(scene, kSpellBook);
    ToolNode* frost = entry(scene, kFrozen, 2);
    scene->selectedtool = book;

    scene->FrozenEffect(frost);
    // Counted in frames: 300 last 5 seconds, and each frame takes one off, so 200 are left after
    // the 100 below.
    EXPECT_EQ(cook->frozenleft, 300);
    EXPECT_EQ(hidden->frozenleft, 0) << "only visible guards freeze";
    EXPECT_EQ(dying->frozenleft, 0) << "a dying one goes on dying";
    ASSERT_TRUE(cook->iceeffect);
    // Kept to show later that the second use reuses this very node, and that it has left the scene
    // when the freeze ends.
    engine::RefPtr<engine::Node> ice = cook->iceeffect;
    EXPECT_EQ(ice->parent(), scene);
    EXPECT_EQ(scene->selectedtool, book) << "frost keeps the held tool";
    frames(100);
    EXPECT_EQ(cook->frozenleft, 200);
    EXPECT_EQ(cook->x, 400) << "a frozen guard does not walk";
    EXPECT_FALSE(objects.contains(dying.get()));

    // Used with 200 frames left, it sets the count back to 300 and does not add up to 500.
    scene->FrozenEffect(frost);
    EXPECT_EQ(cook->frozenleft, 300);
    EXPECT_EQ(cook->iceeffect, ice);
    EXPECT_EQ(played("music/jidong.mp3"), 1);
    EXPECT_EQ(spentOf(frost), 2);
    // Exactly the full count, so the freeze, its picture and its looping sound must all have ended
    // on the last frame.
    frames(300);
    EXPECT_EQ(cook->frozenleft, 0);
    EXPECT_FALSE(cook->iceeffect);
    EXPECT_EQ(ice->parent(), nullptr) << "the frost went with the freeze";
    EXPECT_FALSE(looping("music/jidong.mp3"));
}

TEST_F(InstantToolsTest, RuinDestroysWhatStandsOnTheMapOnceALevel) {
    GameScene* scene = flat();
    ASSERT_NE(scene, nullptr);
    Hero* h = hero(scene, 50, kGround);
    struct Made {
        const char* what;
        Origin* entity;
        int dead; // after the ruin
    };
    // Each row gives the value of dead expected after the ruin. The rows with 0 matter as much as
    // those with 1: keys, trampolines and mines have to survive it.
    std::vector<Made> made = {
        {"wood box", make<eWoodBox>(scene, 100, kGround), 1},
        {"one gate", make<eOneGate>(scene, 140, kGround), 1},
        {"two gate", make<eTwoGate>(scene, 180, kGround), 1},
        {"three gate", make<eThreeGate>(scene, 220, kGround), 1},
        {"wall gate", make<eWallGate>(scene, 260, kGround), 1},
        {"rift", make<eRift>(scene, 300, kGround), 1},
        {"wall rift", make<eWallRift>(scene, 340, kGround), 1},
        {"bed", make<eBed>(scene, 380, kGround), 1},
        {"one plate", make<eOneTread>(scene, 420, kGround), 1},
        {"two plate", make<eTwoTread>(scene, 460, kGround), 1},
        {"three plate", make<eThreeTread>(scene, 500, kGround), 1},
        {"wall plate", make<eWallTread>(scene, 540, kGround), 1},
        {"cake bomb", make<eCakebomb>(scene, 580, kGround), 1},
                {"triangle piece", make<TriangleOne>(scene, 620, kGround), 1},
        {"triangle frame", make<Triangle>(scene, 640, kGround), 1},
        {"cook", guard<eCook>(scene, 660, kGround, 1), 1},
        {"butcher", guard<eButcher>(scene, 700, kGround, 1), 1},
        {"key", make<eKey>(scene, 740, kGround), 0},
        {"trampoline", make<eTrampoline>(scene, 780, kGround), 0},
        {"dizziness mine", eLandmine::create(scene, {820, kGround}).get(), 0},
        // Outside the overlap list, out of the ruin's reach.
        {"growing ladder", make<eLadder>(scene, 3, 5), 0},
        {"scarecrow shadow", make<eScarecrowShadow>(scene, 600, kGround), 0},
    };
    eCook* taken = guard<eCook>(scene, 860, kGround, 1);
    // With dead already at 2 he must be neither set to 1 nor scored, or the kill score below would
    // be 60.
    taken->dead = 2; // a cook the hero took over
    // A door is the exception among the things reached: it is opened and stays alive.
    DoorInside* door = make<DoorInside>(scene, 900, 100);
    // The hero is put away as if in a bed. The ruin destroys beds, so it has to bring him out
    // again with all four of these fields restored.
    h->state = Hero::kHidden;
    h->setVisible(false);
    h->detectable = 0;
    h->active = 0;
    ToolNode* hammer = entry(scene, kHammer);
    // Two units, so the refusal of the second use cannot come from an empty entry.
    ToolNode* ruin = entry(scene, kRuin, 2);
    scene->selectedtool = hammer;
    sGlobal::killscores = 0;
    sGlobal::ruinnum = 0;

    scene->RuinEffect(ruin);
    for (const Made& m : made) EXPECT_EQ(m.entity->dead, m.dead) << m.what;
    EXPECT_EQ(taken->dead, 2);
    // One cook and one butcher at 20 each make 40; the boxes, gates and plates add nothing.
    EXPECT_EQ(sGlobal::killscores, 40) << "20 for each guard it destroyed";
    EXPECT_EQ(door->open, 1);
    EXPECT_EQ(door->dead, 0);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->state, Hero::kIdle);
    EXPECT_EQ(h->detectable, 1);
    EXPECT_EQ(h->active, 1);
    EXPECT_EQ(h->dead, 0);
    EXPECT_EQ(scene->selectedtool, hammer) << "ruin keeps the held tool";
    EXPECT_EQ(spentOf(ruin), 1);
    EXPECT_EQ(sGlobal::isusetool, 1);

    // Made after the first ruin, so he would still be there to destroy if the second one acted.
    eCook* late = guard<eCook>(scene, 400, kGround, 1);
    scene->RuinEffect(ruin);
    EXPECT_EQ(late->dead, 0) << "a second ruin does nothing";
    EXPECT_EQ(spentOf(ruin), 1) << "and is not spent";
    EXPECT_EQ(sGlobal::ruinnum, 1);
}

TEST_F(InstantToolsTest, RuinCountsTowardItsAchievementWithBannersAtTheFirstAndFiftieth) {
    struct Case {
        int before, banner;
    };
    // The banners come when the count reaches 1 and 50, so the cases start one below. In the last
    // case a high bit is set beside the 49, and the banner must be found from the low part alone.
    for (Case c : {Case{0, 32}, Case{1, 0}, Case{49, 33}, Case{0x10000000 | 49, 33}}) {
        SCOPED_TRACE(c.before);
        // Every case needs a new level, because a ruin acts only once in each.
        GameScene* scene = flat();
        ASSERT_NE(scene, nullptr);
        hero(scene, 50, kGround);
        sGlobal::ruinnum = c.before;
        // Emptied so that the comparison below sees only what this one use queued.
        scene->achievementqueue.clear();
        scene->RuinEffect(entry(scene, kRuin));
        EXPECT_EQ(sGlobal::ruinnum, c.before + 1) << "the reward flags are kept";
        EXPECT_EQ(scene->achievementqueue, c.banner ? std::vector<int>{c.banner} : std::vector<int>{});
        auto sql = statements();
        // The number is stored with its flags: the last case writes 268435506, which is 0x10000000
        // plus 50, and not a bare 50.
        EXPECT_NE(std::find(sql.begin(), sql.end(),
                            "update tovelachievement set processnum='" + std::to_string(c.before + 1) +
                                "' where achievementname like 'ruinnum%'"),
                  sql.end());
        endLevel();
    }
}

TEST_F(InstantToolsTest, TheEyeShowsTheHiddenThingEvenAtCountZeroAndSaysSoWhenThereIsNone) {
    sGlobal::tip9 = "Nothing is hidden here.";
    GameScene* scene = flat();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->uilayer, nullptr);
    hero(scene, 50, kGround);
    // The eye works at count zero and still reports one unit as spent.
    ToolNode* eye = entry(scene, kEye, 0);

    auto thing = engine::Sprite::create();
    thing->setOpacity(30);
    scene->uilayer->addChild(thing.get(), 0, 10001);
    // The effect finds the hidden thing through this pointer.
    scene->suitbutton = thing.get();
    scene->EyeEffect(eye);
    EXPECT_EQ(thing->opacity(), 100) << "the next tap collects it";
    EXPECT_TRUE(messages(scene).empty());
    EXPECT_EQ(spentOf(eye), 1);

    // Taking it off its parent is what marks it as collected; the local reference keeps the sprite
    // alive while suitbutton points to it.
    thing->removeFromParent(); // collected: suitbutton still names it
    // Back to the faint value, so a second reveal would show up as 100.
    thing->setOpacity(30);
    scene->EyeEffect(eye);
    EXPECT_EQ(thing->opacity(), 30) << "a collected thing is not touched";
    auto shown = messages(scene);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->string(), sGlobal::tip9);
    EXPECT_EQ(shown[0]->fontSize(), 32);
}

TEST_F(InstantToolsTest, TheFloatingMessageWaitsRisesByFiftyFadesAndGoes) {
    sGlobal::tip9 = "Nothing is hidden here.";
    GameScene* scene = flat();
    ASSERT_NE(scene, nullptr);
    hero(scene, 50, kGround);
    scene->EyeEffect(entry(scene, kEye));
    auto shown = messages(scene);
    ASSERT_EQ(shown.size(), 1u);
    // The message removes itself from the scene, so a reference is needed to ask for its parent
    // afterwards.
    engine::RefPtr<engine::Label> message = shown[0];
    EXPECT_EQ(message->position(), engine::Vec2(480, 320));
    // The three checks fit a wait of one second followed by one second of movement: still at rest
    // at 0.9 s, half way at 1.5 s and gone by 2.1 s.
    frames(54); // 0.9 s
    EXPECT_EQ(message->position(), engine::Vec2(480, 320));
    EXPECT_EQ(message->opacity(), 255);
    frames(36); // 1.5 s: half way
    // Half of the 50 px rise is 25, so 320 becomes 345, and half of 255 is about 128. The
    // tolerances allow for a frame or so of difference.
    EXPECT_NEAR(message->position().y, 345, 2);
    EXPECT_NEAR(message->opacity(), 128, 10);
    frames(36); // 2.1 s
    EXPECT_EQ(message->parent(), nullptr);
}
