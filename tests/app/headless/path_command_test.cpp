// tovel-headless path: a level of the hero's tests (tests/game/hero/fixtures/
// win), the hero put at --from, a tap at --to through the level's own touch
// handling, the answer as one JSON object.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/commands.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"

namespace {

// Runs the path command in-process and checks its exit code, its JSON and its error text. Each
// test passes command-line words to runPath, which returns the code and fills two strings, and
// nodes turns the JSON into points to compare. The fixture registers the hero's picture before
// each test and empties the shared frame cache afterwards.
std::string winFixture() {
    return std::string(TOVEL_SOURCE_DIR) + "/tests/game/hero/fixtures/win";
}

// The two words put in front stand for the program and command names, and the reader starts at
// index 2, just past them. argv points into the strings of words, so the insertion has to come
// first and words must outlive args.
int runPath(std::vector<std::string> words, std::string& out, std::string& err) {
    words.insert(words.begin(), {"tovel-headless", "path"});
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    host::ArgReader args(static_cast<int>(argv.size()), argv.data(), 2);
    std::ostringstream o, e;
    engine::log::Capture quiet;
    int code = headless::pathCommand(args, o, e);
    out = o.str();
    err = e.str();
    return code;
}

// The nodes of the answer as (x, y).
std::vector<std::pair<float, float>> nodes(const std::string& json) {
    std::vector<std::pair<float, float>> out;
    const std::string open = "{\"x\": ";
    // The hero object opens with "width", so it does not match. Stepping by one character is
    // enough to move past the current match.
    for (size_t at = json.find(open); at != std::string::npos; at = json.find(open, at + 1)) {
        // Both numbers must parse for a point to count; an object with x but no y is skipped.
        float x = 0, y = 0;
        if (std::sscanf(json.c_str() + at, "{\"x\": %f, \"y\": %f}", &x, &y) == 2) out.emplace_back(x, y);
    }
    return out;
}

class PathCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hero's picture gives him his size (no sprite sheets are loaded headless).
        auto texture = engine::make<engine::Texture>("test/hero", engine::Size(40, 60));
        engine::spriteFrames().addSpriteFrame(
            engine::make<engine::SpriteFrame>(texture, engine::Rect(0, 0, 40, 60)), "rolewait1.png");
    }
    void TearDown() override { engine::spriteFrames().clear(); }
};

TEST_F(PathCommandTest, AnswersWithThePathOfTheTap) {
    std::string out, err;
    ASSERT_EQ(runPath({"--level", "1", "--from", "100,33", "--to", "420,50", "--assets", winFixture()}, out, err), 0)
        << err;
    EXPECT_NE(out.find("\"found\": true"), std::string::npos) << out;
    EXPECT_NE(out.find("\"hero\": {\"width\": 40, \"height\": 60}"), std::string::npos) << out;
    auto path = nodes(out);
    // (400 - 100) / 4 = 75 nodes, the first at 104.
    ASSERT_EQ(path.size(), 75u) << "from x 100 to 400 in steps of 4, the start left out";
    EXPECT_EQ(path.front(), std::make_pair(104.0f, 33.0f));
    // The node's x is the hero's left edge: 420 less half his width of 40 is 400.
    EXPECT_EQ(path.back(), std::make_pair(400.0f, 33.0f)) << "his centre at the tap";
}

TEST_F(PathCommandTest, AnUnreachablePlaceIsNotFound) {
    std::string out, err;
    // Inside the ground.
    ASSERT_EQ(runPath({"--level", "1", "--from", "100,33", "--to", "420,20", "--assets", winFixture()}, out, err), 0)
        << err;
    EXPECT_NE(out.find("\"found\": false"), std::string::npos) << out;
    EXPECT_NE(out.find("\"nodes\": []"), std::string::npos) << out;
}

TEST_F(PathCommandTest, TheWindowScalesTheTap) {
    std::string out, err;
    // The window is twice the map's scale: 840 / 2 = 420 and 100 / 2 = 50, the same tap as in the
    // first test.
    ASSERT_EQ(runPath({"--level", "1", "--from", "100,33", "--to", "840,100", "--window", "1920x1280", "--assets",
                       winFixture()},
                      out, err),
              0)
        << err;
    auto path = nodes(out);
    ASSERT_FALSE(path.empty()) << out;
    EXPECT_EQ(path.back(), std::make_pair(400.0f, 33.0f)) << "window (840, 100) is map (420, 50)";
}

TEST_F(PathCommandTest, AMissingLevelIsAClearError) {
    std::string out, err;
    // Here the code is 2 and stdout stays empty, so a script reading the JSON cannot mistake the
    // error for an answer.
    EXPECT_EQ(runPath({"--level", "7", "--from", "100,33", "--to", "420,50", "--assets", winFixture()}, out, err), 2);
    EXPECT_TRUE(out.empty());
    EXPECT_NE(err.find("level 7"), std::string::npos) << err;
}

} // namespace
