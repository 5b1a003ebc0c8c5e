// GameScene::findRoad on small maps: the preparation of the target, the
// moves and their tie-breaks, falls and their landing, the barrier rules,
// the goal's height at every step, the bound on expansions; and, on several
// hundred generated maps, the same answer as the plain list algorithm
// (literal_find_road.h).
#include <random>

#include "tests/game/hero/hero_fixture.h"
#include "tests/game/hero/literal_find_road.h"

namespace {

// A gate, box or plate standing in the way: a barrier of that kind.
engine::RefPtr<TestEntity> barrier(GameScene* g, int kind, float x, float y, bool visible = true) {
    auto e = engine::make<TestEntity>(g, kind, TestEntity::List::CollisionsOnly);
    e->x = x;
    e->y = y;
    e->width = 32;
    e->height = 64;
    e->place();
    e->setVisible(visible);
    g->barriers.push(e.get());
    return e;
}

class PathFindingTest : public HeroTest {
protected:
    GameScene* loadEdge(float heroX, float heroY) {
        GameScene* g = loadMap(edgeMap(), {{"hero", heroX, heroY, 40, 60}});
        if (g && person) putHero(heroX, heroY);
        return g;
    }
    // A tap at a map point, as the touch handling asks: the hero's centre goes there.
    static int tap(GameScene* g, float x, float y) {
        engine::Vec2 target(x - person->width / 2, y);
        return g->findRoad(target);
    }
};

TEST_F(PathFindingTest, EdgeCases) {
    struct Case {
        const char* what;
        float heroX, heroY;
        float tapX, tapY;
        int state = 0, controlled = 0;
        int barrierKind = 0; // a barrier on the ground at x 400
        bool barrierVisible = true;
        int found;
        float lastX = -1, lastY = -1; // the last node, within one step in x
    };
    const Case cases[] = {
        {"airborne: no path at all", 200, 33, 600, 50, Hero::kAirborne, 0, 0, true, 0},
        {"swinging, dying, taking over: none", 200, 33, 600, 50, Hero::kSwinging, 0, 0, true, 0},
        {"a tap inside the ground", 200, 33, 400, 20, 0, 0, 0, true, 0},
        {"a tap inside a platform", 200, 33, 480, 280, 0, 0, 0, true, 0},
        {"a tap on a ladder drops to the ground below it", 200, 33, 400, 200, 0, 0, 0, true, 1, 380, 33},
        {"a tap in the air above a platform ends on the platform", 200, 33, 480, 500, 0, 0, 0, true, 1, 460, 289},
        {"ladders are not used while steering a guard", 200, 33, 480, 500, 0, kCook, 0, true, 0},
        {"steering a guard still walks", 200, 33, 600, 50, 0, kCook, 0, true, 1, 580, 33},
        {"a closed gate blocks", 200, 33, 600, 50, 0, 0, kOneGate, true, 0},
        {"a wall rift blocks", 200, 33, 600, 50, 0, 0, kWallRift, true, 0},
        {"a wall gate blocks", 200, 33, 600, 50, 0, 0, kWallGate, true, 0},
        {"an opened (hidden) gate does not", 200, 33, 600, 50, 0, 0, kOneGate, false, 1, 580, 33},
        {"a wood box does not block", 200, 33, 600, 50, 0, 0, kWoodBox, true, 1, 580, 33},
        {"a tread does not block", 200, 33, 600, 50, 0, 0, kOneTread, true, 1, 580, 33},
        {"the HUD's top-right corner is never a target", 200, 33, 900, 600, 0, 0, 0, true, 0},
        {"below the HUD strip the right side is", 200, 33, 900, 500, 0, 0, 0, true, 1, 880, 33},
        {"a tap left of the map is clamped to its edge", 200, 33, -50, 50, 0, 0, 0, true, 1, 0, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameScene* g = loadEdge(c.heroX, c.heroY);
        ASSERT_NE(g, nullptr);
        ASSERT_NE(person, nullptr);
        person->state = c.state;
        person->controlled = c.controlled;
        if (c.barrierKind) barrier(g, c.barrierKind, 400, 33, c.barrierVisible);
        auto old = engine::make<RoadNode>();
        old->x = 1;
        old->y = 2;
        g->road.push(old.get());

        EXPECT_EQ(tap(g, c.tapX, c.tapY), c.found);
        if (!c.found) {
            ASSERT_EQ(g->road.size(), 1u) << "a failed search leaves the old path";
            EXPECT_EQ(g->road[0], old.get());
        } else {
            ASSERT_FALSE(g->road.empty());
            const RoadNode* last = g->road[g->road.size() - 1];
            EXPECT_LT(std::abs(last->x - c.lastX), 4) << last->x;
            EXPECT_GE(last->y, c.lastY);
            EXPECT_LT(last->y, c.lastY + 4);
            EXPECT_NE(g->road[0], old.get());
        }
        GameScene::pGame->ReleaseAll();
        clearLists();
    }
}

TEST_F(PathFindingTest, TheTargetIsAdjustedInPlace) {
    GameScene* g = loadEdge(200, 33);
    ASSERT_NE(g, nullptr);
    engine::Vec2 onLadder(380, 200);
    EXPECT_EQ(g->findRoad(onLadder), 1);
    EXPECT_EQ(onLadder, engine::Vec2(380, 33)) << "dropped through the ladder to just above the ground";
    engine::Vec2 left(-30, 400);
    EXPECT_EQ(g->findRoad(left), 1);
    EXPECT_EQ(left, engine::Vec2(0, 33));
}

TEST_F(PathFindingTest, WalkingOffALedgeGivesALedgeNodeAndALandingNode) {
    // From platform C (cols 20-24, its right edge at x 800) to the ground right of it.
    GameScene* g = loadEdge(650, 193);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(tap(g, 880, 100), 1);
    auto path = road(g);
    ASSERT_GE(path.size(), 3u);
    size_t ledge = path.size();
    for (size_t i = 0; i + 1 < path.size(); ++i)
        if (path[i].second == 193 && path[i + 1].second != 193) ledge = i;
    ASSERT_LT(ledge, path.size());
    EXPECT_EQ(path[ledge], std::make_pair(802.0f, 193.0f)) << "the first position with nothing below it";
    EXPECT_EQ(path[ledge + 1], std::make_pair(802.0f, 33.0f)) << "the landing just above the ground";
    EXPECT_EQ(g->road[ledge + 1]->gcost, g->road[ledge]->gcost + 4) << "a fall costs one step";
    EXPECT_EQ(g->road[ledge]->gcost, 4u * static_cast<unsigned>(ledge + 1));
    for (size_t i = ledge + 2; i < path.size(); ++i) EXPECT_EQ(path[i].second, 33);
}

TEST_F(PathFindingTest, AFallWithNoGroundDownToTheBottomLandsNowhere) {
    // A shaft three columns wide through the ground, open to the map's bottom.
    TextMap m = groundMap();
    put(m, 19, 15, "...");
    GameScene* g = loadMap(m, {{"hero", 300, 33, 40, 60}});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(tap(g, 700, 50), 0) << "the far side is out of reach (and the search ends)";
    EXPECT_EQ(tap(g, 450, 50), 1) << "this side is not";
}

// A block of ladders between two floors: every monotone route to a target
// costs the same, so the tie-breaks alone choose the route.
//   row 14: cols 10-17 floor and ladder (stand at y 193)
//   rows 15-18: cols 10-17 ladder; row 19 the ground (stand at y 33)
TEST_F(PathFindingTest, TiesGoToTheLatestInsertedNode) {
    TextMap m = groundMap();
    put(m, 14, 10, "++++++++");
    for (int r = 15; r <= 18; ++r) put(m, r, 10, "HHHHHHHH");
    struct Case {
        const char* what;
        float heroX, heroY, tapX, tapY;
        bool verticalFirst;
    };
    const Case cases[] = {
        {"down-right: climbing down before walking right", 330, 193, 500, 50, true},
        {"up-right: walking right before climbing up", 330, 33, 500, 300, false},
        {"up-left: climbing up before walking left", 500, 33, 350, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameScene* g = loadMap(m, {{"hero", c.heroX, c.heroY, 40, 60}});
        ASSERT_NE(g, nullptr);
        putHero(c.heroX, c.heroY);
        ASSERT_EQ(tap(g, c.tapX, c.tapY), 1);
        auto path = road(g);
        ASSERT_FALSE(path.empty());
        // The path is one run of one kind of move, then one run of the other.
        float px = c.heroX, py = c.heroY;
        int changes = 0;
        bool vertical = path[0].first == px;
        EXPECT_EQ(vertical, c.verticalFirst);
        for (auto [x, y] : path) {
            bool v = x == px;
            EXPECT_TRUE(v ? y != py : y == py) << "one move at a time";
            if (v != vertical) ++changes;
            vertical = v;
            px = x;
            py = y;
        }
        EXPECT_EQ(changes, 1);
        GameScene::pGame->ReleaseAll();
        clearLists();
    }
}

// The way from the ground to the serpentine's top floor walks three floors
// end to end: far more than 500 expansions, and it is found, node for node
// as the plain algorithm finds it. A place nothing leads to (walled in on
// the top floor) is refused once every reachable place has been tried.
TEST_F(PathFindingTest, AFarPlaceIsFoundOnlyAnUnreachableOneIsRefused) {
    TextMap m = serpentineMap();
    for (int r = 4; r <= 6; ++r) put(m, r, 10, "#....#"); // rows 4-6, walls in columns 10 and 15
    GameScene* g = loadMap(m, {{"hero", 40, 33, 40, 60}});
    ASSERT_NE(g, nullptr);
    struct Case {
        const char* what;
        float tapX, tapY;
        int found;
    };
    const Case cases[] = {
        {"the top floor's far end from the ground", 700, 450, 1},
        {"inside the walls on the top floor", 420, 450, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g->road.clear();
        EXPECT_EQ(tap(g, c.tapX, c.tapY), c.found);
        auto fast = road(g);
        g->road.clear();
        engine::Vec2 target(c.tapX - person->width / 2, c.tapY);
        EXPECT_EQ(literal::findRoad(*g, target), c.found) << "the plain algorithm agrees";
        EXPECT_EQ(fast, road(g));
        if (c.found) {
            ASSERT_GT(fast.size(), 500u);
            EXPECT_EQ(fast.back().second, 417) << "on the top floor";
        }
    }
}

// At speed 1 (steps of 2) a straight walk along the ground is expanded node
// by node, one expansion per node plus the start: a path of
// kMaxRoadExpansions - 1 steps takes exactly the bound, one step more is refused.
TEST_F(PathFindingTest, TheBoundIsExactlyTheMostExpansions) {
    const int bound = GameScene::kMaxRoadExpansions;
    TextMap m;
    const int columns = (2 * bound + 200) / 32;
    m.rows.assign(19, std::string(static_cast<size_t>(columns), '.'));
    m.rows.push_back(std::string(static_cast<size_t>(columns), '#'));
    GameScene* g = loadMap(m, {{"hero", 40, 33, 40, 60}});
    ASSERT_NE(g, nullptr);
    struct Case {
        int steps;
        int found;
    };
    for (const Case& c : {Case{bound - 1, 1}, Case{bound, 0}}) {
        SCOPED_TRACE(c.steps);
        putHero(40, 33);
        person->speed = 1;
        g->road.clear();
        engine::Vec2 target(static_cast<float>(40 + 2 * c.steps), 50);
        EXPECT_EQ(g->findRoad(target), c.found);
        EXPECT_EQ(target.y, 33);
        EXPECT_EQ(g->road.size(), c.found ? static_cast<size_t>(c.steps) : 0u);
    }
}

// The goal must be at or above the target: climbing at a step that does not
// divide the tile height passes a height just below the platform's surface
// (y 289) within one step of it, and goes on to the first height above it.
TEST_F(PathFindingTest, AtAnyStepThePathEndsOnThePlatformNotInIt) {
    struct Case {
        float speed; // step speed + 1; ladder heights are 33 + k * step
        float lastY;
    };
    const Case cases[] = {
        {3, 289}, // 33 + 64 * 4
        {4, 293}, // passes 288
        {5, 291}, // passes 285
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        GameScene* g = loadEdge(384, 33); // at the foot of the ladder of column 12
        ASSERT_NE(g, nullptr);
        person->speed = c.speed;
        engine::Vec2 target(384, 300);
        ASSERT_EQ(g->findRoad(target), 1);
        EXPECT_EQ(target.y, 289);
        auto path = road(g);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.back(), std::make_pair(384.0f, c.lastY));
        GameScene::pGame->ReleaseAll();
        clearLists();
    }
}

// ---- equivalence with the plain list algorithm ------------------------------

struct Generated {
    TextMap map;
    float heroX, heroY;
    std::vector<engine::Vec2> ladderTops; // just above a ladder ending in a floor cell
};

// Random floors with gaps and ladders between them, over a ground that has
// a shaft to the bottom now and then; the hero stands somewhere on a floor.
// Some maps have tiles whose sizes are not powers of two.
Generated generate(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    Generated g;
    TextMap& m = g.map;
    if (rng() % 4 == 0) {
        m.tilew = 30;
        m.tileh = 24;
    }
    m.rows.assign(20, std::string(30, '.'));
    m.rows[19] = std::string(30, '#');
    if (rng() % 3 == 0) put(m, 19, pick(3, 24), std::string(static_cast<size_t>(pick(2, 4)), '.'));
    int floors = pick(2, 5);
    for (int f = 0; f < floors; ++f) {
        int row = pick(3, 17);
        int col = pick(0, 20), len = pick(4, 12);
        put(m, row, col, std::string(static_cast<size_t>(len), '#'));
        if (rng() % 2) put(m, row, std::min(29, col + pick(1, 6)), std::string(static_cast<size_t>(pick(1, 3)), '.'));
    }
    int ladders = pick(1, 5);
    for (int l = 0; l < ladders; ++l) {
        int col = pick(0, 29), top = pick(2, 16), bottom = pick(top + 1, 18);
        for (int r = top; r <= bottom; ++r) m.rows[r][col] = m.rows[r][col] == '#' ? '+' : 'H';
        if (rng() % 2 && m.rows[top][col] == 'H') m.rows[top][col] = '+';
        if (m.rows[top][col] == '+')
            g.ladderTops.emplace_back(static_cast<float>(col * m.tilew + 2), static_cast<float>(m.height() - m.tileh * top + 8));
    }
    // Stand the hero on the ground or on a floor (free cells over a floor cell).
    auto solid = [&](int r, int c) { return m.rows[r][c] == '#' || m.rows[r][c] == '+'; };
    for (int tries = 0; tries < 100; ++tries) {
        int col = pick(0, 27), row = pick(1, 19);
        if (solid(row, col) && !solid(row - 1, col) && !solid(row - 1, col + 1) && !solid(row - 1, col + 2)) {
            g.heroX = static_cast<float>(col * m.tilew + pick(0, 20));
            g.heroY = static_cast<float>(m.height() - m.tileh * row + 1);
            return g;
        }
    }
    g.heroX = 100;
    g.heroY = static_cast<float>(m.tileh + 1);
    return g;
}

struct Answer {
    int found;
    engine::Vec2 target;
    std::vector<std::tuple<float, float, unsigned, unsigned, int, int>> nodes;
};

Answer answer(GameScene* g, engine::Vec2 target, bool literalOne) {
    Answer a;
    a.found = literalOne ? literal::findRoad(*g, target) : g->findRoad(target);
    a.target = target;
    for (size_t i = 0; i < g->road.size(); ++i) {
        const RoadNode* n = g->road[i];
        a.nodes.emplace_back(n->x, n->y, n->fcost, n->gcost, n->hcost, n->closed);
        if (i == 0)
            EXPECT_NE(n->parent.get(), nullptr) << "the first step's parent is the start";
        else
            EXPECT_EQ(n->parent.get(), g->road[i - 1]) << "parents link the path";
    }
    return a;
}

TEST_F(PathFindingTest, SameNodesAsThePlainListAlgorithm) {
    std::mt19937 rng(20240611);
    int maps = 360, searches = 0, foundCount = 0, withFall = 0;
    for (int i = 0; i < maps; ++i) {
        Generated gen = generate(rng);
        GameScene* g = loadMap(gen.map, {{"hero", gen.heroX, gen.heroY, 40, 60}});
        ASSERT_NE(g, nullptr);
        // Some searches from an unrounded start, at another speed, steering,
        // or with barriers on the map.
        float x = gen.heroX + (i % 4 == 1 ? 0.5f : 0.0f);
        putHero(x, gen.heroY);
        person->speed = (i % 7 == 3) ? 1 : (i % 7 == 5) ? 5 : 3;
        person->controlled = (i % 9 == 4) ? kCook : 0;
        if (i % 5 == 2) barrier(g, kTwoGate, static_cast<float>(rng() % 900), static_cast<float>(rng() % 600));
        if (i % 5 == 3) barrier(g, kWoodBox, static_cast<float>(rng() % 900), static_cast<float>(rng() % 600));
        // Random targets, and one at the top of a ladder: the climb's heights
        // meet the floor's surface exactly only at some steps.
        for (int t = 0; t < 5; ++t) {
            engine::Vec2 target(static_cast<float>(static_cast<int>(rng() % 1000) - 20),
                                static_cast<float>(rng() % 660));
            if (t == 4 && !gen.ladderTops.empty()) target = gen.ladderTops[rng() % gen.ladderTops.size()];
            SCOPED_TRACE(testing::Message() << "map " << i << " target " << target.x << "," << target.y);
            g->road.clear();
            Answer fast = answer(g, target, false);
            g->road.clear();
            Answer plain = answer(g, target, true);
            ++searches;
            ASSERT_EQ(fast.found, plain.found);
            ASSERT_EQ(fast.target, plain.target);
            ASSERT_EQ(fast.nodes, plain.nodes);
            if (fast.found) {
                ++foundCount;
                for (size_t k = 1; k < fast.nodes.size(); ++k)
                    if (std::get<0>(fast.nodes[k]) == std::get<0>(fast.nodes[k - 1]) &&
                        std::get<1>(fast.nodes[k - 1]) - std::get<1>(fast.nodes[k]) > 8) {
                        ++withFall;
                        break;
                    }
            }
        }
        GameScene::pGame->ReleaseAll();
        clearLists();
    }
    // The generated cases must exercise what they are for.
    EXPECT_LT(foundCount, searches) << "some searches fail";
    EXPECT_GT(foundCount, searches / 5);
    EXPECT_GT(withFall, 5);
}

// Costs beyond what any ordinary map reaches (over 65536: a map 2250 tiles
// wide, crossed in steps of 30) are ordered the same way too.
TEST_F(PathFindingTest, FarBeyondOrdinaryCostsTheSameNodes) {
    TextMap m;
    m.rows.assign(19, std::string(2250, '.'));
    m.rows.push_back(std::string(2250, '#'));
    put(m, 19, 900, ".");  // a gap narrower than the hero
    put(m, 16, 600, std::string(300, '#')); // a floor to pass under
    // A block of ladders up to a floor near the far end: the tie-breaks
    // choose where the hero climbs.
    put(m, 14, 2150, std::string(12, '+'));
    for (int r = 15; r <= 18; ++r) put(m, r, 2150, std::string(12, 'H'));
    GameScene* g = loadMap(m, {{"hero", 100, 33, 40, 60}});
    ASSERT_NE(g, nullptr);
    for (engine::Vec2 target : {engine::Vec2(71000, 50), engine::Vec2(69000, 400), engine::Vec2(69100, 300)}) {
        SCOPED_TRACE(target.x);
        putHero(100, 33);
        person->speed = 29;
        g->road.clear();
        Answer fast = answer(g, target, false);
        g->road.clear();
        Answer plain = answer(g, target, true);
        ASSERT_EQ(fast.found, 1);
        EXPECT_EQ(fast.nodes, plain.nodes);
        EXPECT_GT(std::get<2>(fast.nodes.back()), 65536u) << "fcost";
    }
}

} // namespace
