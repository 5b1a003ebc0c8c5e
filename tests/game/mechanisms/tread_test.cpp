// Plates sink under enough weight of the right presser and open the first
// gate of their family with their order; gates shrink away and fire their
// trigger once, when they are gone.
#include "tests/game/mechanisms/barrier_fixture.h"

namespace {

constexpr float kPlateX = 300;

// Who stands on the plate.
enum class Presser { Hero, HeroSteering, HeroHidden, PlainCook, DizzyCook, SteeringAndDizzyCook };

struct PressCase {
    const char* name;
    int plate; // RoleType of the plate
    Presser presser;
    // Expected both for the plate sinking and for the gate of its family opening.
    bool sinks;
};

// The rows fix how much each kind of plate needs. The hero alone is enough for one step; two steps
// take a steering hero or a dizzy cook; three steps take both together. A hidden hero and a cook
// who is not dizzy add nothing, so the two-step plate stays up under them.
const PressCase kPressCases[] = {
    {"one-step, the hero alone", kOneTread, Presser::Hero, true},
    {"two-step, the hero alone", kTwoTread, Presser::Hero, false},
    {"two-step, the hero steering a cook", kTwoTread, Presser::HeroSteering, true},
    {"two-step, the steering hero hidden in a bed", kTwoTread, Presser::HeroHidden, false},
    {"two-step, a cook that is not dizzy", kTwoTread, Presser::PlainCook, false},
    {"two-step, a dizzy cook", kTwoTread, Presser::DizzyCook, true},
    {"three-step, the hero steering a cook", kThreeTread, Presser::HeroSteering, false},
    {"three-step, a dizzy cook", kThreeTread, Presser::DizzyCook, false},
    {"three-step, the steering hero and a dizzy cook", kThreeTread, Presser::SteeringAndDizzyCook, true},
};

class TreadTest : public BarrierTest {
protected:
    // Builds the plate for a RoleType; a kind other than kOneTread or kTwoTread gives a three-step
    // plate.
    engine::RefPtr<eTread> plate(GameScene* scene, int kind, float px) {
        if (kind == kOneTread) return make<eOneTread>(scene, px, kGround);
        if (kind == kTwoTread) return make<eTwoTread>(scene, px, kGround);
        return make<eThreeTread>(scene, px, kGround);
    }
    // Builds a gate of the wanted family and gives it its order, where -1 means no order. As with
    // plate, an unlisted kind falls through to the three-step one.
    engine::RefPtr<eGate> gate(GameScene* scene, int kind, float px, int order) {
        if (kind == kOneGate) {
            auto g = make<eOneGate>(scene, px, kGround);
            g->gateorder = order;
            return g;
        }
        if (kind == kTwoGate) {
            auto g = make<eTwoGate>(scene, px, kGround);
            g->gateorder = order;
            return g;
        }
        auto g = make<eThreeGate>(scene, px, kGround);
        g->gateorder = order;
        return g;
    }
    eCook* standingCook(GameScene* scene, float px) {
        eCook* c = guard<eCook>(scene, px, kGround, 0);
        // With no speed and canmove off he stays where he was put, so his weight does not wander
        // off the plate during the frames.
        c->canmove = false;
        return c;
    }
};

class PlatePressers : public TreadTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PlatePressers, SinkOnlyUnderEnoughQualifiedWeight) {
    const PressCase& c = GetParam();
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    auto p = plate(scene, c.plate, kPlateX);
    int gateKind = c.plate == kOneTread ? kOneGate : c.plate == kTwoTread ? kTwoGate : kThreeGate;
    // The gate has no order and the plate keeps the order it was made with. The sinking cases rely
    // on these two matching.
    auto g = gate(scene, gateKind, 700, -1);

    bool heroOn = c.presser == Presser::Hero || c.presser == Presser::HeroSteering ||
                  c.presser == Presser::HeroHidden || c.presser == Presser::SteeringAndDizzyCook;
    if (heroOn) {
        Hero* h = hero(scene, kPlateX, kGround);
        if (c.presser != Presser::Hero) {
            // Steering a cook (the spell book's take-over, done by hand).
            h->controlled = kCook;
            // The weight must be set along with controlled, since the take-over that would
            // normally change both is not run here.
            h->weight = 30;
        }
        if (c.presser == Presser::HeroHidden) h->state = Hero::kHidden;
    } else {
        // In the cook-only cases the hero still exists but stands at x 40, far from the plate at
        // 300, so he cannot add weight.
        hero(scene, 40, kGround);
    }
    if (c.presser == Presser::PlainCook || c.presser == Presser::DizzyCook ||
        c.presser == Presser::SteeringAndDizzyCook) {
        eCook* cook = standingCook(scene, kPlateX - 10);
        // 600 dizzy frames outlast the 40 frames run below, so the cook does not recover halfway
        // through the sinking.
        if (c.presser != Presser::PlainCook) cook->dizzyframes = 600;
    }

    frames(40);
    // A plate that has sunk completely leaves the object list, so membership tells whether it went
    // down. The reference p keeps it valid for the check.
    EXPECT_EQ(inObjects(p.get()), !c.sinks) << c.name;
    EXPECT_EQ(g->dead != 0, c.sinks) << c.name << ": the gate of its family opens with it";
}

INSTANTIATE_TEST_SUITE_P(Pressers, PlatePressers, ::testing::ValuesIn(kPressCases));

TEST_F(TreadTest, OneStepPlateSinksOnAfterTheHeroWalksOff) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    auto p = make<eOneTread>(scene, kPlateX, kGround);
    Hero* h = hero(scene, kPlateX, kGround);
    frames(2);
    ASSERT_EQ(p->pressed, 1);
    float pressedAt = p->y;
    h->x = 40; // gone from the plate
    // x alone is just the number; place() has to follow so that the rest of his position agrees
    // with it.
    h->place();
    frames(3);
    // Three frames at 1 pixel each lower it by 3, and the bound of 2 leaves one pixel of slack.
    EXPECT_LT(p->y, pressedAt - 2) << "a pressed one-step plate keeps sinking, 1 pixel a frame";
    frames(20);
    EXPECT_FALSE(inObjects(p.get()));
    EXPECT_FALSE(scene->barriers.contains(p.get())) << "a sunk plate is no barrier any more";
}

TEST_F(TreadTest, HeroStandsOnThePlate) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    auto p = make<eTwoTread>(scene, kPlateX, kGround);
    Hero* h = hero(scene, kPlateX, kGround);
    h->collisioncheck(p.get());
    // He stands 10 pixels below the plate's full height, so his feet sink a little into it.
    EXPECT_EQ(h->yoffset, static_cast<int>(p->height) - 10);
    h->state = Hero::kHidden;
    // The first check left an offset behind. It is cleared so that the 0 expected below can only
    // mean that the second check set none.
    h->yoffset = 0;
    h->collisioncheck(p.get());
    EXPECT_EQ(h->yoffset, 0) << "hidden in a bed he does not stand on it";
}

// Which gates a plate of order `plateOrder` opens among gates of the given
// orders, in barrier-list order.
struct OrderCase {
    const char* name;
    int plateOrder;
    // Gate orders and expected results are matched by index; the gates are created in this order,
    // which is also the order they are searched in.
    std::vector<int> gateOrders;
    std::vector<bool> opened;
};

// Matching is plain equality and the first hit ends it. The value -1 gets no special treatment as
// a wildcard: it passes over the gate with order 0 and opens the one with -1.
const OrderCase kOrderCases[] = {
    {"two gates with its order: the first one only", 1, {1, 1}, {true, false}},
    {"the gate with its order among others", 2, {1, 2, 3}, {false, true, false}},
    {"no order opens a gate without order", -1, {0, -1}, {false, true}},
    {"an order no gate has opens nothing", 4, {1, 2}, {false, false}},
};

class PlateOrders : public TreadTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(PlateOrders, OpenTheFirstGateOfTheirOrder) {
    const OrderCase& c = GetParam();
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    hero(scene, 40, kGround);
    auto p = make<eOneTread>(scene, kPlateX, kGround);
    p->treadorder = c.plateOrder;
    std::vector<engine::RefPtr<eGate>> gates;
    for (size_t i = 0; i < c.gateOrders.size(); ++i)
        gates.push_back(gate(scene, kOneGate, 500 + 60.0f * static_cast<float>(i), c.gateOrders[i]));
    // This gate has the very order of the plate, so its family is the one thing that can keep it
    // shut.
    auto otherFamily = gate(scene, kTwoGate, 900, c.plateOrder);
    // Pressed by hand, with the hero away at x 40: a one-step plate that was pressed once goes on
    // sinking without a load.
    p->pressed = 1;
    frames(20);
    EXPECT_FALSE(inObjects(p.get())) << c.name << ": the plate sinks away whatever it opens";
    for (size_t i = 0; i < gates.size(); ++i) EXPECT_EQ(gates[i]->dead != 0, c.opened[i]) << c.name << ", gate " << i;
    EXPECT_EQ(otherFamily->dead, 0) << c.name << ": a gate of another family stays shut";
}

INSTANTIATE_TEST_SUITE_P(Orders, PlateOrders, ::testing::ValuesIn(kOrderCases));

TEST_F(TreadTest, OpenedGateShrinksAwayThenFiresItsTriggerOnce) {
    GameScene* scene = yard();
    ASSERT_NE(scene, nullptr);
    auto g = gate(scene, kOneGate, 500, 1);
    g->triggerid = 7;
    auto woken = entity(scene, kKey, 100, 100);
    woken->passivityid = 7;
    // One firing leaves 1 and a second would leave 0, so the final check tells a single firing
    // from a repeated one.
    woken->degree = 2; // counts each firing down
    woken->setVisible(false);
    // Opens the gate directly by family and order, without a plate, so that just the gate's own
    // shrinking is timed here.
    openGateOf(scene, kOneGate, 1);
    ASSERT_EQ(g->dead, 1);

    frames(1);
    EXPECT_FLOAT_EQ(g->textureRect().size.height, 96 - 3) << "3 pixels a frame";
    // With the frame above that makes 31 frames, or 93 of 96 pixels. The last 3 go in the next
    // frame, and the trigger may not fire before then.
    frames(30); // 93 pixels gone
    EXPECT_TRUE(inObjects(g.get()));
    EXPECT_EQ(woken->degree, 2) << "no trigger while it shrinks";
    frames(1);
    EXPECT_FALSE(inObjects(g.get()));
    EXPECT_FALSE(scene->barriers.contains(g.get()));
    frames(5);
    EXPECT_EQ(woken->degree, 1) << "fired exactly once";
}

} // namespace
