// Tap scripts: parsing, writing, and the frame each event reaches the engine.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/host/tap_script.h"
#include "engine/core/geometry.h"
#include "engine/director/input_queue.h"
#include "engine/director/key_dispatcher.h"
#include "engine/director/touch_dispatcher.h"

using host::TapEvent;

namespace {

// Follows tap scripts from text to engine input. The parse tests turn lines into events sorted by
// frame within a section, collect complaints about bad lines, and read back what the formatter and
// the recorder write. The player tests run a frame loop: beforeFrame() puts the due events into an
// InputQueue, deliver() passes them to the dispatchers, and Log notes each touch or key with its
// frame. Press and tip lines also ask a button finder for a position, so their taps depend on when
// the button shows.
TEST(TapScriptParse, ReadsTapsBackKeysAndComments) {
    auto s = host::parseTapScript(
        "# a level's solution\n"
        "12 480 320\n"
        "\n"
        "  30\tback   # the dialog\r\n"
        "31 100.5 -2e1\n"
        "5 1 2\n");
    // The message is evaluated only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(s.ok()) << s.errors.front();
    ASSERT_EQ(s.events.size(), 4u);
    // Ordered by frame; lines kept.
    EXPECT_EQ(s.events[0].frame, 5u);
    // Comments and blank lines count: "5 1 2" is the sixth line of the text, though its event
    // sorts first.
    EXPECT_EQ(s.events[0].line, 6);
    EXPECT_EQ(s.events[1].frame, 12u);
    EXPECT_EQ(s.events[1].kind, TapEvent::Kind::Tap);
    EXPECT_FLOAT_EQ(s.events[1].x, 480);
    EXPECT_FLOAT_EQ(s.events[1].y, 320);
    // Leading spaces, a tab, a trailing comment and a carriage return around the word do no harm.
    EXPECT_EQ(s.events[2].kind, TapEvent::Kind::Back);
    EXPECT_EQ(s.events[2].frame, 30u);
    EXPECT_FLOAT_EQ(s.events[3].x, 100.5f);
    EXPECT_FLOAT_EQ(s.events[3].y, -20);
}

TEST(TapScriptParse, NamesEveryBadLine) {
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"0 10 10", "frame"},          // frames count from 1
        {"-3 10 10", "frame"},
        {"x 10 10", "frame"},
        {"7", "expected"},
        {"7 10", "expected"},
        {"7 10 10 10", "expected"},
        {"7 BACK", "expected"},        // the word is "back"
        {"7 ten 10", "numbers"},
        {"7 nan 10", "numbers"},
        {"7 10 inf", "numbers"},
        {"7 10px 10", "numbers"},
        {"7 press", "FRAME press NAME"},
        {"7 press next level", "FRAME press NAME"},
    };
    for (const Case& c : cases) {
        auto s = host::parseTapScript(std::string("1 5 5\n") + c.line + "\n");
        ASSERT_EQ(s.errors.size(), 1u) << c.line;
        EXPECT_NE(s.errors[0].find("line 2"), std::string::npos) << s.errors[0];
        EXPECT_NE(s.errors[0].find(c.says), std::string::npos) << c.line << ": " << s.errors[0];
        EXPECT_EQ(s.events.size(), 1u) << c.line; // good lines still read
    }
}

// The picture case passes its length, 6, because the bytes contain a NUL that would otherwise end
// the string early.
TEST(TapScriptParse, BytesOfABinaryFileAreShownEscaped) {
    struct Case {
        std::string word;
        const char* shown;
    } cases[] = {
        {"\x1b[2J\x07", "\\x1b[2J\\x07"},          // a terminal escape and a bell
        {std::string("\x89PNG\0\xff", 6), "\\x89PNG\\x00\\xff"}, // a picture's first bytes
        {"\"\\", "\\x22\\x5c"},                  // quote and backslash, so the shown word is unambiguous
        {std::string(40, 'z'), "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz...\""}, // a long word is cut
    };
    for (const Case& c : cases) {
        auto s = host::parseTapScript(c.word + " 10 10\n");
        ASSERT_EQ(s.errors.size(), 1u);
        const std::string& e = s.errors[0];
        EXPECT_NE(e.find(c.shown), std::string::npos) << e;
        // Where char is signed, bytes from 0x80 up are negative and fail the first comparison;
        // where it is unsigned they fail the second. The cast prints them as 128 to 255.
        for (char ch : e) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "raw byte " << static_cast<int>(static_cast<unsigned char>(ch)) << " in " << e;
    }
}

TEST(TapScriptParse, AFileThatIsNoScriptGivesAShortComplaint) {
    std::string text;
    for (int i = 0; i < 500; ++i) text += "\x01\x02 garbage\n";
    auto s = host::parseTapScript(text + "7 10 10\n");
    ASSERT_EQ(s.errors.size(), 21u);
    EXPECT_NE(s.errors[19].find("line 20:"), std::string::npos) << s.errors[19];
    EXPECT_EQ(s.errors[20], "and 480 more lines not understood");
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.events.size(), 1u);
}

TEST(TapScriptParse, WrittenLinesReadBack) {
    // The frames ascend, since parsing sorts by frame and the comparison below goes by index.
    // 12.25 and 639.5 have exact float values, so the text form need not round them.
    std::vector<TapEvent> events = {{3, TapEvent::Kind::Tap, 480, 320, 0},
                                    {9, TapEvent::Kind::Back, 0, 0, 0},
                                    {12, TapEvent::Kind::Tap, 12.25f, 639.5f, 0}};
    std::string text;
    for (const auto& e : events) text += host::formatTapEvent(e) + "\n";
    EXPECT_EQ(host::formatTapEvent(events[1]), "9 back");
    auto s = host::parseTapScript(text);
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.events.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(s.events[i].frame, events[i].frame);
        EXPECT_EQ(s.events[i].kind, events[i].kind);
        EXPECT_FLOAT_EQ(s.events[i].x, events[i].x);
        EXPECT_FLOAT_EQ(s.events[i].y, events[i].y);
    }
}

TEST(TapScriptParse, RecorderWritesAScriptThatLoads) {
    auto path = std::filesystem::temp_directory_path() / "tovel_tap_recorder_test.taps";
    {
        // The inner block ends the recorder's life before the file is loaded.
        host::TapRecorder r(path.string(), "recorded by a test\nsecond header line");
        ASSERT_TRUE(r.ok());
        r.write({4, TapEvent::Kind::Tap, 10, 20, 0});
        r.write({6, TapEvent::Kind::Back, 0, 0, 0});
        EXPECT_EQ(r.written(), 2u);
    }
    auto s = host::loadTapScript(path.string());
    // The script is already in memory, and removing the file before the assertions leaves nothing
    // behind when one of them fails.
    std::filesystem::remove(path);
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_EQ(s.events[0].line, 3); // after the two header comments
    EXPECT_EQ(s.events[1].kind, TapEvent::Kind::Back);

    auto missing = host::loadTapScript("/nonexistent/tovel.taps");
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_NE(missing.errors[0].find("cannot read"), std::string::npos);
}

// What reaches the engine, frame by frame.
struct Log : engine::TouchHandler, engine::KeyHandler {
    // The frame loop must set this before delivering, because the handlers stamp it on their
    // lines.
    uint64_t frame = 0;
    std::vector<std::string> lines;
    bool onTouchBegan(engine::Touch& t) override {
        add("began", t);
        return true;
    }
    void onTouchEnded(engine::Touch& t) override { add("ended", t); }
    void onBackKey() override {
        std::ostringstream s;
        s << frame << " back";
        lines.push_back(s.str());
    }
    // Writes frame, action, touch id and position, as in "2 began 0 10,20"; whole coordinates
    // print without decimals.
    void add(const char* what, const engine::Touch& t) {
        std::ostringstream s;
        s << frame << " " << what << " " << t.id << " " << t.location.x << "," << t.location.y;
        lines.push_back(s.str());
    }
};

// Runs frames 1 to frames inclusive, each filling the queue before delivering it. The returned
// lines are a copy of the log's.
std::vector<std::string> play(host::TapPlayer& player, uint64_t frames, Log& log) {
    engine::InputQueue queue;
    engine::TouchDispatcher touches;
    engine::KeyDispatcher keys;
    touches.add(&log, 0, true);
    keys.add(&log);
    for (uint64_t f = 1; f <= frames; ++f) {
        log.frame = f;
        player.beforeFrame(f, queue);
        queue.deliver(touches, keys);
    }
    touches.remove(&log);
    keys.remove(&log);
    return log.lines;
}

TEST(TapPlayer, TapGoesDownInItsFrameAndUpInTheNext) {
    host::TapPlayer player(host::parseTapScript("2 10 20\n2 30 40\n3 50 60\n4 back\n").events);
    // The up of the tap in frame 3 comes in frame 4, the same frame as the back key. Playing 6
    // frames shows that nothing follows.
    EXPECT_EQ(player.lastFrame(), 4u);
    Log log;
    auto lines = play(player, 6, log);
    std::vector<std::string> expected = {
        "2 began 0 10,20", "2 began 1 30,40",                  // two taps in one frame: two touches
        "3 ended 0 10,20", "3 ended 1 30,40", "3 began 0 50,60", // ups before the next downs
        "4 ended 0 50,60", "4 back",
    };
    EXPECT_EQ(lines, expected);
    // Counts script events, not engine calls: three taps and a back key make four, though they
    // give seven log lines.
    EXPECT_EQ(player.delivered(), 4u);
}

TEST(TapPlayer, LiveEventsAddedBetweenFramesPlayLikeAScript) {
    host::TapPlayer player;
    engine::InputQueue queue;
    engine::TouchDispatcher touches;
    engine::KeyDispatcher keys;
    Log log;
    touches.add(&log, 0, true);
    keys.add(&log);
    for (uint64_t f = 1; f <= 5; ++f) {
        // An event for the current frame has to be added before beforeFrame() runs for it. The
        // back key of frame 4 then comes after the up of this tap.
        if (f == 3) player.add({3, TapEvent::Kind::Tap, 7, 8, 0});
        if (f == 4) player.add({4, TapEvent::Kind::Back, 0, 0, 0});
        log.frame = f;
        player.beforeFrame(f, queue);
        queue.deliver(touches, keys);
    }
    touches.remove(&log);
    keys.remove(&log);
    std::vector<std::string> expected = {"3 began 0 7,8", "4 ended 0 7,8", "4 back"};
    EXPECT_EQ(log.lines, expected);
}

// A press waits for the lines before it and for its button; the lines
// after it count their frames from the frame after its tap came up.
TEST(TapPlayer, PressWaitsForItsButtonAndStartsASection) {
    auto script = host::parseTapScript("2 10 20\n1 press next   # after frame 2 at the earliest\n3 50 60\n");
    ASSERT_TRUE(script.ok()) << script.errors.front();
    // The press was written for frame 1 but follows a line of frame 2, so its earliest frame is
    // moved to 3 and it keeps its place behind that line.
    EXPECT_EQ(host::formatTapEvent(script.events[1]), "3 press next");
    EXPECT_EQ(script.events[2].section, 1);
    host::TapPlayer player(script.events);
    // The finder captures this loop counter by reference, so its answer depends on the frame being
    // played.
    uint64_t now = 0;
    std::vector<std::string> asked;
    player.setButtonFinder([&](const std::string& name) -> std::optional<engine::Vec2> {
        asked.push_back(name);
        if (now >= 6) return engine::Vec2{100, 200}; // the button shows from frame 6
        return std::nullopt;
    });
    engine::InputQueue queue;
    engine::TouchDispatcher touches;
    engine::KeyDispatcher keys;
    Log log;
    touches.add(&log, 0, true);
    keys.add(&log);
    for (now = 1; now <= 12; ++now) {
        log.frame = now;
        player.beforeFrame(now, queue);
        queue.deliver(touches, keys);
        // At frame 5 the finder has answered nothing three times, so the press is still pending.
        if (now == 5) {
            EXPECT_NE(player.waitingPress(), nullptr);
        }
    }
    touches.remove(&log);
    keys.remove(&log);
    // The button is found in frame 6 and its tap comes up in frame 7. Frame 8 is then frame 1 of
    // the next section, which puts the line for frame 3 at 7 + 3 = 10.
    std::vector<std::string> expected = {"2 began 0 10,20", "3 ended 0 10,20", "6 began 0 100,200",
                                         "7 ended 0 100,200", "10 began 0 50,60", "11 ended 0 50,60"};
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(asked, (std::vector<std::string>{"next", "next", "next", "next"})) << "asked in frames 3 to 6";
    EXPECT_EQ(player.waitingPress(), nullptr);
}

// A tip line taps its button when it shows, in its frame or a little
// later, without holding back the lines after it; a tip that never shows
// (a data folder that has seen it) lets the line lapse.
TEST(TapPlayer, ATipLineTapsItsButtonOnceItShowsOrLapses) {
    // The first tip is due in frame 2 but its button shows in frame 6; the tap of frame 3 goes
    // ahead meanwhile. The second tip never finds a button.
    auto script = host::parseTapScript("2 tip close\n3 50 60\n4 tip free\n");
    ASSERT_TRUE(script.ok()) << script.errors.front();
    EXPECT_EQ(host::formatTapEvent(script.events[0]), "2 tip close");
    host::TapPlayer player(script.events);
    uint64_t now = 0;
    player.setButtonFinder([&](const std::string& name) -> std::optional<engine::Vec2> {
        if (name == "close" && now >= 6) return engine::Vec2{100, 200}; // shows from frame 6
        return std::nullopt; // the gift never shows
    });
    engine::InputQueue queue;
    engine::TouchDispatcher touches;
    engine::KeyDispatcher keys;
    Log log;
    touches.add(&log, 0, true);
    // Runs 8 frames beyond 4 + kTipWait, so the second tip, due in frame 4, has its whole wait
    // behind it.
    for (now = 1; now <= 2 + host::kTipWait + 10; ++now) {
        log.frame = now;
        player.beforeFrame(now, queue);
        queue.deliver(touches, keys);
    }
    touches.remove(&log);
    // The unanswered tip leaves no line at all, neither a touch nor a later retry.
    std::vector<std::string> expected = {"3 began 0 50,60", "4 ended 0 50,60", "6 began 0 100,200",
                                         "7 ended 0 100,200"};
    EXPECT_EQ(log.lines, expected);
}

} // namespace
