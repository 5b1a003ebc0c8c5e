// The hint: its search in a sealed copy of the process (what the copy may
// not do, a late or dead copy, one search at a time) and what the player
// sees (the pause's hint button, the waiting sign, the hand, the tip when no
// win was found). The solver is a stand-in here that says what it saw; the
// hint on shipped levels with the real solver is tested in hint_level_test.cpp.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/process_seal.h"
#include "engine/core/task_queue.h"
#include "engine/services/settings.h"
#include "game/overlays/hint_layer.h"
#include "game/overlays/hint_search.h"
#include "game/overlays/overlay_report.h"
#include "game/overlays/pause_layer.h"
#include "game/shell/strings.h"
#include "tests/game/overlays/shipped_level_fixture.h"

namespace {

engine::Node* named(engine::Node* n, const std::string& name) {
    if (!n) return nullptr;
    if (n->name() == name) return n;
    for (const auto& c : n->children())
        if (engine::Node* found = named(c.get(), name)) return found;
    return nullptr;
}

// Whether this process has a child left, running or a zombie.
bool anyChildLeft() {
    int status = 0;
    return !(waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD);
}

HintAnswer win(uint64_t delay, std::string action) {
    HintAnswer a;
    a.found = true;
    a.delay = delay;
    a.action = std::move(action);
    return a;
}

class HintTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        ASSERT_FALSE(engine::isProcessSealed());
        ASSERT_FALSE(isHintSearching());
    }
    void TearDown() override {
        setHintSolver(nullptr);
        setHintLimits(0, 0);
        // A search a test left running ends before the next test.
        for (int i = 0; i < 3 && isHintSearching(); ++i) settle();
        EXPECT_FALSE(anyChildLeft());
        OverlayTest::TearDown();
    }

    // The frame that makes the copy, the wait for its answer (the waiting
    // thread is background work of the main queue), the frame that hands the
    // answer over.
    void settle() {
        frames(1);
        engine::mainQueue().waitForBackgroundWork();
        frames(1);
    }

    // Searches with `solver` in the copy and returns the answer.
    HintAnswer search(HintSolver solver) {
        setHintSolver(std::move(solver));
        HintAnswer got;
        bool answered = false;
        EXPECT_TRUE(startHintSearch(nullptr, [&](const HintAnswer& a) {
            got = a;
            answered = true;
        }));
        settle();
        EXPECT_TRUE(answered);
        EXPECT_FALSE(isHintSearching());
        return got;
    }
};

TEST(HintAnswerLine, ReadsWhatItWritesAndRefusesTheRest) {
    for (const HintAnswer& a : {win(0, "120.5 300"), win(42, "cell hammer"), win(7, "press continue"), HintAnswer{}}) {
        HintAnswer back;
        ASSERT_TRUE(parseHintAnswer(formatHintAnswer(a), back)) << formatHintAnswer(a);
        EXPECT_EQ(back.found, a.found);
        EXPECT_EQ(back.delay, a.delay);
        EXPECT_EQ(back.action, a.action);
    }
    HintAnswer noTap;
    ASSERT_TRUE(parseHintAnswer(formatHintAnswer(win(3, "")), noTap));
    EXPECT_TRUE(noTap.found) << "a win without a tap of the player's";
    EXPECT_EQ(noTap.action, "");
    for (const char* bad : {"", "won", "win 5", "win 5 ", "win x 1 2", "win -1 1 2", "win 99999999999999999999 1 2",
                            "win 5 a\tb", "maybe"}) {
        HintAnswer back = win(1, "old");
        EXPECT_FALSE(parseHintAnswer(bad, back)) << bad;
        EXPECT_FALSE(back.found) << bad;
    }
}

TEST_F(HintTest, TheCopyAnswersAndTheOriginalIsUntouched) {
    GameScene* scene = play(2);
    ASSERT_NE(scene, nullptr);
    const int money = sGlobal::money;
    const size_t entities = objects.size();
    HintAnswer got = search([](double budget) {
        // The copy plays on and changes what it likes.
        sGlobal::money += 1000;
        objects.clear();
        for (int i = 0; i < 30; ++i) engine::director().tick();
        return win(12, engine::isProcessSealed() && budget > 0 && budget < 2 ? "cell hammer" : "unsealed");
    });
    EXPECT_TRUE(got.found);
    EXPECT_EQ(got.delay, 12u);
    EXPECT_EQ(got.action, "cell hammer") << "the copy runs sealed, within a budget below the deadline";
    EXPECT_EQ(sGlobal::money, money);
    EXPECT_EQ(objects.size(), entities);
    EXPECT_FALSE(engine::isProcessSealed());
}

TEST_F(HintTest, TheCopyWritesNoSaveNoSettingAndReadsNoRow) {
    openProgress();
    const std::string settingsPath = dbdir + "/settings.ini";
    engine::setSettings(std::make_shared<engine::SettingsStore>(settingsPath));
    engine::settings().setInt("tili", 3);
    ASSERT_TRUE(engine::settings().flush());
    ASSERT_TRUE(drain_sql(5000));
    const std::string db = fileBytes(dbdir + "/tovel.db"), settings = fileBytes(settingsPath);
    ASSERT_FALSE(db.empty());
    ASSERT_FALSE(settings.empty());

    HintAnswer got = search([](double) {
        // Every way out of the copy at once.
        engine::settings().setInt("tili", 0);
        const bool flushed = engine::settings().flush();
        push_sql("update tovellevel set keynum=3 where level=1");
        formatsql(sGlobal::sqlstr, "update tovelmoney set money=%d", 123456);
        runsql();
        const bool drained = drain_sql(1000);
        const bool read = !sql_select("select money from tovelmoney").empty();
        engine::audio().playEffect("music/qitaanniu.mp3", false);
        engine::log::error("a line from the copy");
        closedb();
        return win(0, std::string(flushed ? "flushed" : "kept") + (read ? " read" : " unread") +
                          (drained ? " drained" : " stuck"));
    });
    EXPECT_EQ(got.action, "kept unread drained");
    ASSERT_TRUE(drain_sql(5000));
    EXPECT_EQ(fileBytes(dbdir + "/tovel.db"), db) << "the save file is byte for byte the same";
    EXPECT_EQ(fileBytes(settingsPath), settings) << "so is the settings file";
    EXPECT_EQ(engine::settings().getInt("tili"), 3);
    EXPECT_EQ(cellOf("select keynum from tovellevel where level=1"), "0") << "the database still works here";
}

TEST_F(HintTest, TheCopyNeitherRunsNorWaitsForTheOriginalsThreads) {
    // A loader of the original is still at work when the copy is made, and
    // an answer of another thread waits in the queue: neither is the copy's.
    setHintSolver([](double) {
        engine::mainQueue().waitForBackgroundWork(); // as the solver does before each frame
        engine::director().tick();
        return win(0, sGlobal::money == 7 ? "ran the original's task" : "10 10");
    });
    HintAnswer got;
    engine::TaskQueue& queue = engine::mainQueue();
    queue.beginBackgroundWork();
    const int money = sGlobal::money;
    // Posted in the frame that makes the copy, before it, to run in the next.
    queue.post([&queue] { queue.post([] { sGlobal::money = 7; }); });
    ASSERT_TRUE(startHintSearch(nullptr, [&](const HintAnswer& a) { got = a; }));
    frames(1); // the copy is made
    EXPECT_EQ(sGlobal::money, money);
    queue.endBackgroundWork();
    queue.waitForBackgroundWork();
    frames(1);
    EXPECT_TRUE(got.found);
    EXPECT_EQ(got.action, "10 10");
    EXPECT_EQ(sGlobal::money, 7) << "here the task ran";
}

TEST_F(HintTest, TheCopyOfAGameOnTheSystemClockSearchesOnAClockThatMovesByTheFrame) {
    // The phone's host runs on the system clock. The copy plays a second of
    // frames in a moment: on that clock its timers would see almost no time
    // pass (and no restore could put it back).
    engine::setClock(std::make_shared<engine::SystemClock>());
    HintAnswer got = search([](double) {
        const int32_t before = engine::clock().millis32();
        for (int i = 0; i < 60; ++i) engine::director().tick();
        return win(0, std::to_string(engine::millisSince(before, engine::clock().millis32())) + " 0");
    });
    EXPECT_FALSE(dynamic_cast<engine::VirtualClock*>(&engine::clock())) << "the original keeps its own clock";
    engine::setClock(clock_);
    EXPECT_TRUE(got.found);
    EXPECT_EQ(got.action, "1000 0") << "60 frames are 1000 ms of the copy's clock";
}

TEST_F(HintTest, ALateOrDeadCopyIsNoWinAndLeavesNoChild) {
    struct Case {
        const char* what;
        HintSolver solver;
    } cases[] = {
        {"late", [](double) {
             std::this_thread::sleep_for(std::chrono::seconds(30));
             return win(0, "1 1");
         }},
        {"dead", [](double) -> HintAnswer { _exit(3); }},
        {"killed", [](double) -> HintAnswer {
             kill(getpid(), SIGKILL);
             return win(0, "1 1");
         }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto started = std::chrono::steady_clock::now();
        HintAnswer got = search(c.solver);
        EXPECT_FALSE(got.found);
        EXPECT_FALSE(anyChildLeft()) << "the copy is reaped";
        // The late copy is cut off at the deadline, long before it would answer.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(25));
    }
}

TEST_F(HintTest, OneSearchAtATime) {
    GameScene* scene = play(2);
    ASSERT_NE(scene, nullptr);
    setHintSolver([](double) { return win(0, "480 100"); });
    int answers = 0;
    ASSERT_TRUE(startHintSearch(nullptr, [&](const HintAnswer&) { ++answers; }));
    EXPECT_TRUE(isHintSearching());
    EXPECT_FALSE(startHintSearch(nullptr, [&](const HintAnswer&) { ++answers; })) << "refused while one runs";
    EXPECT_EQ(HintLayer::ShowHint(scene), nullptr);
    EXPECT_EQ(PauseLayer::ShowPause(scene), nullptr) << "nor can the pause open over the search";
    settle();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(isHintSearching());
    EXPECT_TRUE(startHintSearch(nullptr, [&](const HintAnswer&) { ++answers; })) << "the next one may start";
    settle();
    EXPECT_EQ(answers, 2);
}

class HintOnLevelTest : public HintTest {
protected:
    void SetUp() override {
        HintTest::SetUp();
        scene = play(2);
        ASSERT_NE(scene, nullptr);
        frames(2);
    }
    // Opens the pause and presses its hint button.
    void askForHint() {
        PauseLayer* pause = PauseLayer::ShowPause(scene);
        ASSERT_NE(pause, nullptr);
        tapWidget(pause->gui(), "hint");
    }
    GameScene* scene = nullptr;
};

TEST_F(HintOnLevelTest, TheHandPointsWhereTheCopyWouldTapAndGoesWithTheNextTap) {
    // What the copy saw, as its answer: the level running and no hint over it.
    setHintSolver([](double) {
        GameScene* g = GameScene::pGame;
        bool running = g && engine::director().scheduler().isUpdateScheduled(g);
        return win(90, running && !HintLayer::showing() ? "300 200" : "frozen");
    });
    askForHint();
    EXPECT_EQ(showingOverlay().which, "") << "the pause closed";
    HintLayer* hint = HintLayer::showing();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isSearching());
    const float elapsed = scene->elapsed;
    EXPECT_FALSE(levelSawTap(500, 300)) << "taps wait while the search runs";
    EXPECT_FLOAT_EQ(scene->elapsed, elapsed) << "the level is frozen meanwhile";

    engine::mainQueue().waitForBackgroundWork();
    frames(1);
    ASSERT_EQ(HintLayer::showing(), hint);
    EXPECT_FALSE(hint->isSearching());
    EXPECT_EQ(hint->action(), "300 200");
    EXPECT_EQ(hint->spot(), engine::Vec2(300, 200));
    EXPECT_EQ(hint->waitFrames(), 90u);
    EXPECT_FLOAT_EQ(scene->elapsed, elapsed) << "the level goes on from the next frame";
    EXPECT_EQ(named(hint, "hintsearch"), nullptr) << "the waiting sign went";
    ASSERT_NE(named(hint, "hand"), nullptr);
    EXPECT_NE(named(hint, "hintwait"), nullptr) << "the tap should wait: a text says so";
    frames(30);
    EXPECT_GT(scene->elapsed, elapsed) << "the level goes on under the hand";
    EXPECT_EQ(hint->waitFrames(), 60u);
    frames(60);
    EXPECT_EQ(hint->waitFrames(), 0u);
    EXPECT_EQ(named(hint, "hintwait"), nullptr) << "time to tap: the text goes";
    EXPECT_NE(named(hint, "hand"), nullptr) << "the hand stays until the tap";

    engine::RefPtr<HintLayer> keep(hint);
    EXPECT_TRUE(levelSawTap(300, 200)) << "the next tap is the player's own";
    EXPECT_EQ(hint->parent(), nullptr) << "and the hand goes with it";
    EXPECT_EQ(HintLayer::showing(), nullptr);
}

TEST_F(HintOnLevelTest, NoWinInTimeOrNoTapNeededIsATextTip) {
    // The game's texts, from the built asset pack.
    engine::files().setAssetRoot(TOVEL_ASSET_DIR);
    ASSERT_TRUE(readStringsFile());
    const struct {
        HintAnswer answer;
        const char* text;
    } cases[] = {{HintAnswer{}, "hintnone"}, {win(0, ""), "hintnotap"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        setHintSolver([&c](double) { return c.answer; });
        askForHint();
        settle();
        EXPECT_EQ(HintLayer::showing(), nullptr) << "no hand";
        OverlayReport tip = showingOverlay();
        EXPECT_EQ(tip.which, "tip");
        EXPECT_EQ(tip.page, 0);
        EXPECT_EQ(tip.picture, "");
        EXPECT_FALSE(tip.text.empty());
        EXPECT_EQ(tip.text, gameString(c.text));
        const float elapsed = scene->elapsed;
        frames(5);
        EXPECT_FLOAT_EQ(scene->elapsed, elapsed) << "the tip holds the level";
        EXPECT_EQ(closeShowingTips(), 1);
        frames(5);
        EXPECT_GT(scene->elapsed, elapsed);
    }
}

TEST_F(HintOnLevelTest, ChallengeModeHasNoHint) {
    sGlobal::gamemode = 1;
    PauseLayer* pause = PauseLayer::ShowPause(scene);
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(overlayButtonPoint("hint").has_value()) << "no hint button to press";
    EXPECT_TRUE(overlayButtonPoint("continue").has_value());
    pause->pressButton(PauseLayer::kHint);
    EXPECT_FALSE(isHintSearching());
    EXPECT_EQ(showingOverlay().which, "pause");
    EXPECT_EQ(HintLayer::ShowHint(scene), nullptr);
    sGlobal::gamemode = 0;
}

} // namespace
