// A small level played from its tap script to the win, headless: the hero
// walks past a key and two triangle pieces, climbs to the third, drops off
// the platform's end and stops at the door, which the pieces opened.
// fixtures/win/1.tmx, fixtures/win/solution.taps (the hosts' tap script
// format: "FRAME X Y" taps down in FRAME and up in the next, frames from 1).
#include <fstream>
#include <sstream>

#include "game/mechanisms/door_inside.h"
#include "tests/game/hero/hero_fixture.h"

namespace {

struct Tap {
    int frame;
    float x, y;
};

std::vector<Tap> readTaps(const std::string& path) {
    std::vector<Tap> taps;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Tap t{};
        if (words >> t.frame >> t.x >> t.y) taps.push_back(t);
    }
    return taps;
}

class WinScenarioTest : public HeroTest {};

TEST_F(WinScenarioTest, TheSolutionWinsTheLevel) {
    std::vector<Tap> taps = readTaps(std::string(TOVEL_FIXTURES) + "/win/solution.taps");
    ASSERT_EQ(taps.size(), 3u);
    GameScene* g = load("win", 1);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(person, nullptr);
    ASSERT_NE(g->innerdoor, nullptr);

    int frame = 0, doorOpenedAt = 0, climbed = 0, fell = 0;
    float lastY = person->y;
    auto& input = engine::director().input();
    while (g->decided() == 0 && frame < 1200) {
        ++frame;
        for (const Tap& t : taps) {
            if (t.frame == frame) input.touchBegan(1, t.x, t.y);
            if (t.frame + 1 == frame) input.touchEnded(1, t.x, t.y);
        }
        engine::director().tick();
        if (!doorOpenedAt && g->innerdoor->open) doorOpenedAt = frame;
        if (person->state == Hero::kClimbing) ++climbed;
        if (person->y < lastY - 3) ++fell;
        lastY = person->y;
    }
    EXPECT_EQ(g->decided(), 2) << "won by frame " << frame << ", hero at " << person->x << "," << person->y;
    EXPECT_EQ(person->levelkeys, 1);
    EXPECT_EQ(sGlobal::toolscores, 100);
    EXPECT_GT(doorOpenedAt, 0);
    EXPECT_LT(doorOpenedAt, frame) << "the door opened before he got there";
    EXPECT_GT(climbed, 30) << "up the ladder";
    EXPECT_GT(fell, 3) << "off the platform's end";
    EXPECT_TRUE(g->innerdoor->GetBound().intersectsRect(person->GetBound()));
    for (const auto& e : objects) EXPECT_FALSE(e->type >= kTriangleThree && e->type <= kTriangleFrame) << e->type;
}

} // namespace
