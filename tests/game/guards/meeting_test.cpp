// The hero meeting a guard: caught from the front, safe walking away from a
// guard that faces away, turning a guard back by touching its middle from
// behind (blind and out of reach for 5 seconds), the guards that do not
// catch, and the hammer and spell book from behind.
#include "game/level/tool_node.h"
#include "tests/game/guards/guard_fixture.h"

namespace {

// What one meeting does: Caught kills the hero and makes him undetectable, TurnedBack reverses the
// guard and takes it out of play for a while, and Nothing leaves both as they were.
enum class Outcome { Caught, Nothing, TurnedBack };

struct MeetCase {
    const char* name;
    int kind;
    float heroX;   // the guard stands at x 300 (40 wide)
    float heroVx;
    float guardVx;
    Outcome outcome;
};

// The guard covers x 300 to 340, and the sign of each vx is the way that side faces. Rows come in
// pairs that differ in little: at heroX 320 with heroVx 3, a guard with vx -1 lets him go and one
// with vx 1 catches him. From behind, 305 is close enough to its middle and 330 is not.
const MeetCase kMeetCases[] = {
    {"walking into its face from the left", kCook, 280, 3, -1, Outcome::Caught},
    {"walking into its face from the right", kCook, 320, -3, 1, Outcome::Caught},
    {"standing in its way", kCook, 320, 0, 1, Outcome::Caught},
    {"walking away from a guard facing away, on its right", kCook, 320, 3, -1, Outcome::Nothing},
    {"walking away from a guard facing away, on its left", kCook, 280, -3, 1, Outcome::Nothing},
    {"walking away, guard turned toward him", kCook, 320, 3, 1, Outcome::Caught},
    {"touching its middle from behind, from the right", kCook, 305, -3, -1, Outcome::TurnedBack},
    {"touching its middle from behind, from the left", kCook, 295, 3, 1, Outcome::TurnedBack},
    {"behind it but short of its middle", kCook, 330, -3, -1, Outcome::Nothing},
    {"butcher from the front", kButcher, 280, 3, -1, Outcome::Caught},
    {"maidservant from the front", kMaidservant, 280, 3, -1, Outcome::Nothing},
    {"scarecrow from the front", kScarecrow, 280, 3, -1, Outcome::Nothing},
};

// The TEST_F cases below share this fixture but run without a parameter, so they must not call
// GetParam().
class MeetingTest : public GuardTest, public ::testing::WithParamInterface<MeetCase> {
protected:
    eEnemy* make(GameScene* scene, int kind, float vx) {
        // A kind without a case of its own becomes a cook.
        switch (kind) {
        case kButcher: return guard<eButcher>(scene, 300, kGround, vx);
        case kMaidservant: return guard<eMaidservant>(scene, 300, kGround, vx);
        case kScarecrow: return guard<eScarecrow>(scene, 300, kGround, vx);
        default: return guard<eCook>(scene, 300, kGround, vx);
        }
    }

    // Selects a tool of that id in the running level.
    void select(GameScene* scene, int id) {
        // The member keeps a reference to the node, so it outlives its removal from the strip. A
        // count of 1 means that a single use spends it.
        tool_ = engine::make<ToolNode>();
        tool_->toolid = id;
        tool_->count = 1;
        scene->toolnodes.push(tool_.get()); // a tool the strip holds, so spending it counts
        scene->selectedtool = tool_.get();
    }

    engine::RefPtr<ToolNode> tool_;
};

// Test names may hold only letters, digits and underscores. "walking away, guard turned toward
// him" becomes "walking_away__guard_turned_toward_him". Two rows whose names differ only in
// punctuation would clash. The cast is needed because isalnum is undefined for negative values.
std::string testName(const char* text) {
    std::string n = text;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

} // namespace

TEST_P(MeetingTest, Outcome) {
    const MeetCase& c = GetParam();
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eEnemy* enemy = make(scene, c.kind, c.guardVx);
    Hero* h = hero(scene, c.heroX, kGround);
    h->vx = c.heroVx;
    // Called directly, without running a frame, so positions and speeds are exactly those of the
    // row and nothing else can change the result.
    h->collisioncheck(enemy);
    EXPECT_EQ(h->dead, c.outcome == Outcome::Caught ? 1 : 0);
    EXPECT_EQ(h->detectable, c.outcome == Outcome::Caught ? 0 : 1);
    EXPECT_EQ(enemy->vx, c.outcome == Outcome::TurnedBack ? -c.guardVx : c.guardVx);
    EXPECT_EQ(enemy->active, c.outcome == Outcome::TurnedBack ? 0 : 1);
    EXPECT_EQ(enemy->sightcooldown, c.outcome == Outcome::TurnedBack ? 5.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeetingTest, ::testing::ValuesIn(kMeetCases),
                         [](const auto& info) { return testName(info.param.name); });

TEST_F(MeetingTest, NobodyIsCaughtByADizzyOrFrozenGuardOrWhileUndetectable) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eEnemy* cook = make(scene, kCook, -1);
    Hero* h = hero(scene, 280, kGround);
    h->vx = 3;
    // One obstacle at a time: each is cleared before the next is set, so every call tests a single
    // reason. The call with none left has to come last, since it kills the hero.
    cook->dizzyframes = 10;
    h->collisioncheck(cook);
    cook->dizzyframes = 0;
    cook->frozenleft = 10;
    h->collisioncheck(cook);
    cook->frozenleft = 0;
    h->detectable = 0;
    h->collisioncheck(cook);
    EXPECT_EQ(h->dead, 0);
    h->detectable = 1;
    h->collisioncheck(cook);
    EXPECT_EQ(h->dead, 1) << "and the same meeting catches him otherwise";
}

TEST_F(MeetingTest, AGuardTurnedBackFromBehindIsBlindAndHarmlessForFiveSeconds) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    // With the guard held in place, only the turn itself can change its vx, and the hero's path
    // past it stays the same.
    scene->enemiesmove = 0; // guards stand where they are
    eEnemy* cook = make(scene, kCook, -1);
    Hero* h = hero(scene, 400, kGround);
    // He starts on the right of a guard that faces left, so he reaches its middle from behind.
    walkHeroTo(scene, 200); // into its back, then past it
    int turnedAt = -1;
    for (int i = 0; i < 120 && turnedAt < 0; ++i) {
        frames(1);
        if (cook->vx > 0) turnedAt = i;
    }
    ASSERT_GE(turnedAt, 0) << "the touch of its middle turned it";
    frames(60);
    walkHeroTo(scene, 450); // back past it, into its view
    int sawAt = -1;
    // The 60 frames above were turnedAt + 1 to turnedAt + 60, so counting goes on at turnedAt + 61
    // and `i` remains the number of the frame.
    for (int i = turnedAt + 61; i < 600 && sawAt < 0; ++i) {
        frames(1);
        if (cook->speed > cook->basespeed) sawAt = i;
    }
    EXPECT_EQ(h->dead, 0) << "walked through it while it was out of reach";
    // 5 seconds at 60 frames each are 300 frames. The chase, seen as a speed above `basespeed`, is
    // the first sign that its sight is back.
    EXPECT_NEAR(sawAt - turnedAt, 300, 2) << "sees him again after 5 seconds";
}

TEST_F(MeetingTest, TheHammerFromBehindKillsTheGuard) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eEnemy* cook = make(scene, kCook, 1);
    cook->triggerid = 77;
    // The same position and speeds as the table's touch from behind on the left, which would only
    // turn the guard back; the selected tool makes the difference.
    Hero* h = hero(scene, 295, kGround);
    h->vx = 3;
    select(scene, 1);
    sGlobal::killscores = 0;
    h->collisioncheck(cook);
    EXPECT_EQ(cook->dead, 1);
    EXPECT_EQ(cook->cause, kHammerItem);
    EXPECT_EQ(h->state, Hero::kSwinging);
    EXPECT_EQ(sGlobal::killscores, 20);
    EXPECT_EQ(played("music/zhujue_fachui.mp3"), 1);
    EXPECT_EQ(scene->selectedtool, nullptr) << "the hammer is used up";
    frames(60);
    EXPECT_FALSE(objects.contains(cook)) << "the smoke puff played and the guard is gone";
    EXPECT_EQ(h->dead, 0);
}

TEST_F(MeetingTest, TheSpellBookFromBehindTakesACookOver) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    // The cook leaves play within the five frames below, and the reference keeps him valid for the
    // lookup after that.
    engine::RefPtr<eEnemy> cook = make(scene, kCook, 1);
    Hero* h = hero(scene, 295, kGround);
    h->vx = 3;
    select(scene, 2);
    h->collisioncheck(cook.get());
    EXPECT_EQ(cook->state, eEnemy::kTakenOver);
    EXPECT_EQ(cook->active, 0);
    EXPECT_FALSE(cook->canmove);
    EXPECT_EQ(cook->cause, kSpellBookItem);
    EXPECT_EQ(h->controlled, kCook);
    EXPECT_EQ(h->weight, 30);
    EXPECT_EQ(h->detectable, 0);
    frames(5);
    EXPECT_FALSE(objects.contains(cook.get())) << "he became the cook";
    // He was at 295 and now stands at the cook's x.
    EXPECT_EQ(h->x, 300);
}

TEST_F(MeetingTest, TheSpellBookFromBehindTurnsAnyOtherGuardBack) {
    GameScene* scene = hall();
    ASSERT_NE(scene, nullptr);
    eEnemy* butcher = make(scene, kButcher, 1);
    Hero* h = hero(scene, 295, kGround);
    h->vx = 3;
    select(scene, 2);
    h->collisioncheck(butcher);
    EXPECT_EQ(butcher->vx, -1);
    // Unlike a touch with no tool selected, which sets `active` to 0, the guard stays active here.
    EXPECT_EQ(butcher->active, 1);
    EXPECT_EQ(h->controlled, 0);
    EXPECT_EQ(h->dead, 0);
}
