// Armature files: what the reader refuses, the background load reporting
// on the main thread, and what the cache holds afterwards.
#include "engine/assets/armature_cache.h"

#include <vector>

#include "asset_test_support.h"
#include "engine/core/task_queue.h"
#include "tests/support/main_queue_wait.h"

namespace {

// Reads armature descriptions from text and loads them in the background. The reader test feeds
// documents that each break one rule, then a correct one, and looks for the field's name in the
// error. The load test starts an asynchronous load, drains the main queue until the work is over,
// and compares the progress reports and the cache contents. The armature cache is emptied around
// each test, beside the caches the base fixture resets.
class ArmatureTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        engine::armatures().clear();
    }
    void TearDown() override {
        engine::armatures().clear();
        AssetTest::TearDown();
    }
};

TEST_F(ArmatureTest, TheReaderRefusesEachBrokenRuleNamingTheField) {
    // The shared part lists two frames, so the indexes 0 and 1 are valid, 2 is one past the end
    // and -1 lies before the start.
    const std::string good = R"("name": "x", "size": [8, 8], "frames": ["a.png", "b.png"])";
    const struct {
        std::string text;
        const char* mentions;
    } cases[] = {
        {"not json", "not JSON"},
        {"{\"a\": " + std::string(200, '[') + std::string(200, ']') + "}", "not JSON"}, // past the nesting limit
        {R"({"armature": 2, )" + good + R"(, "movements": [{"name": "m", "frames": [0]}]})", "\"armature\""},
        {R"({"armature": 1, "name": "", "size": [8, 8], "frames": ["a.png"], "movements": [{"name": "m", "frames": [0]}]})", "\"name\""},
        {R"({"armature": 1, "name": "x", "size": [0, 8], "frames": ["a.png"], "movements": [{"name": "m", "frames": [0]}]})", "\"size\""},
        {R"({"armature": 1, )" + good + R"(, "anchor": [2, 0], "movements": [{"name": "m", "frames": [0]}]})", "\"anchor\""},
        {R"({"armature": 1, "name": "x", "size": [8, 8], "frames": [], "movements": [{"name": "m", "frames": [0]}]})", "\"frames\""},
        {R"({"armature": 1, )" + good + R"(, "movements": []})", "\"movements\""},
        {R"({"armature": 1, )" + good + R"(, "movements": [{"name": "m", "frames": [2]}]})", "movements[0].frames[0]"},
        {R"({"armature": 1, )" + good + R"(, "movements": [{"name": "m", "frames": [-1]}]})", "movements[0].frames[0]"},
        {R"({"armature": 1, )" + good + R"(, "movements": [{"name": "m", "frames": [0], "delay": 0}]})", "delay"},
        {R"({"armature": 1, )" + good + R"(, "movements": [{"name": "m", "frames": [0], "loop": 1}]})", "loop"},
        {R"({"armature": 1, )" + good + R"(, "movements": [{"name": "m", "frames": [0]}, {"name": "m", "frames": [1]}]})", "second movement"},
    };
    // The 200 brackets are balanced, so that text is refused for its depth alone. "loop": 1 fails
    // because a number does not stand in for true.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(engine::ArmatureData::parse(c.text, "t.json", &error), nullptr);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    std::string error;
    // The same shared fields pass here, so they are not what the cases above are refused for. The
    // frame order [1, 0] is kept as written, and the anchor, left out, falls back to 0.5.
    auto ok = engine::ArmatureData::parse(R"({"armature": 1, )" + good +
                                              R"(, "movements": [{"name": "m", "frames": [1, 0], "delay": 0.2, "loop": false}]})",
                                          "t.json", &error);
    ASSERT_NE(ok, nullptr) << error;
    ASSERT_NE(ok->movement("m"), nullptr);
    EXPECT_EQ(ok->movement("m")->frames, (std::vector<int>{1, 0}));
    EXPECT_FLOAT_EQ(ok->movement("m")->delay, 0.2f);
    EXPECT_FALSE(ok->movement("m")->loop);
    EXPECT_FLOAT_EQ(ok->anchor().x, 0.5f);
}

TEST_F(ArmatureTest, TheBackgroundLoadReportsOnTheMainThreadAndEndsAtOne) {
    const struct {
        const char* file;
        bool loads;
        // A failed load also ends at 1.0 but skips 0.5, so a final report means finished, not
        // loaded; find() tells which.
        std::vector<float> reports;
    } cases[] = {
        {"armatures/bird.json", true, {0.5f, 1.0f}},
        {"armatures/broken.json", false, {1.0f}},
        {"armatures/none.json", false, {1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<float> reports;
        const std::thread::id main = std::this_thread::get_id();
        bool offMain = false;
        // The callback holds references to locals of this iteration, so the iteration must not end
        // while reports can still come.
        engine::armatures().addArmatureFileAsync(c.file, [&](float p) {
            offMain = offMain || std::this_thread::get_id() != main;
            reports.push_back(p);
        });
        // Waits for both the last report and the end of background work; the report alone would
        // not show that the worker is done.
        ASSERT_TRUE(testsupport::drainMainQueueUntil(
            [&] { return !reports.empty() && reports.back() == 1.0f && engine::mainQueue().backgroundWork() == 0; }));
        EXPECT_EQ(engine::mainQueue().drain(), 0u); // nothing after the last report
        EXPECT_FALSE(offMain);
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(engine::armatures().find(c.file) != nullptr, c.loads);
        if (c.loads) {
            // One armature answers to its own name and to its file name, and loading it brings its
            // picture into the texture cache.
            EXPECT_EQ(engine::armatures().find("bird"), engine::armatures().find(c.file));
            EXPECT_NE(engine::textures().find("pictures/crate.png"), nullptr);
        }
    }
}

} // namespace
