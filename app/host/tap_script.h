// Tap scripts: the taps and back keys of a play, frame by frame, so a play
// can be recorded in the desktop host and replayed headless. The format is
// described in app/headless/TAP_SCRIPTS.md:
//
//   # comment (also after an event)
//   FRAME X Y     a tap at window point (X, Y): down in frame FRAME, up in the next
//   FRAME back    the back key in frame FRAME
//   FRAME press NAME  a tap on the overlay button NAME, in frame FRAME (at
//                 the earliest after the lines before it) or as soon after
//                 as it shows; the lines after it count their
//                 frames from the first frame after the press at which no
//                 scene change runs (a new section)
//   FRAME tip NAME  a tap on the button NAME of the tip, forced step or gift
//                 showing in frame FRAME or in one of the kTipWait frames
//                 after it; nothing when none shows it by then (a data
//                 folder that has seen it). The other lines do not wait for it
//
// Frames count the ticks of the run (of their section) from 1. Window points have their origin
// at the window's bottom-left corner, y up, in points of the run's window.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {
class InputQueue;
}

namespace host {

struct TapEvent {
    enum class Kind { Tap, Back, Press, Tip };
    uint64_t frame = 1;
    Kind kind = Kind::Tap;
    float x = 0, y = 0; // taps only
    int line = 0;       // where it came from (0 when made in code)
    std::string name = {}; // presses and tips only: the button
    int section = 0;       // 0 before the first press, then one more after each
};

struct TapScript {
    std::vector<TapEvent> events; // ordered by section and frame, file order within a frame
    // "line N: ..." for the first 20 lines not understood (bytes that are not
    // printable ASCII shown as \xNN), then one "and N more lines not understood".
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

TapScript parseTapScript(std::string_view text);
// Reads and parses a file; an unreadable file is one error.
TapScript loadTapScript(const std::string& path);

// One event as a script line, without the newline: "12 480 320", "30 back",
// "1 press continue".
std::string formatTapEvent(const TapEvent& e);

// Feeds a script's events to the engine's input queue frame by frame. Call
// beforeFrame(f) right before tick f (f = 1, 2, ...): taps of frame f go
// down, taps of frame f - 1 come up, back keys of frame f are pressed.
class TapPlayer {
public:
    // Where a button of the showing overlay is (window point), if it shows.
    using ButtonFinder = std::function<std::optional<engine::Vec2>(const std::string& name)>;

    // Presses find their buttons with screenButtonPoint
    // (game/frontend/screen_report.h), then overlayButtonPoint
    // (game/overlays/overlay_report.h), unless setButtonFinder says otherwise.
    explicit TapPlayer(std::vector<TapEvent> events = {});
    void beforeFrame(uint64_t frame, engine::InputQueue& input);
    void setButtonFinder(ButtonFinder finder) { finder_ = std::move(finder); }
    // The press the script is waiting for (its button has not shown yet),
    // or null.
    const TapEvent* waitingPress() const;
    // Adds an event for a frame not yet reached (live input being recorded).
    void add(const TapEvent& e);
    // The last frame that has something to deliver (0 for an empty script);
    // with presses, the earliest it can be (each press at once).
    uint64_t lastFrame() const;
    // Events delivered so far (a tap counts once, when it goes down).
    size_t delivered() const { return delivered_; }

private:
    bool settled() const; // no scene change runs or is asked for

    std::vector<TapEvent> events_;
    size_t next_ = 0;
    std::vector<std::pair<int, TapEvent>> up_; // touch id, tap to lift next frame
    size_t delivered_ = 0;
    ButtonFinder finder_;
    int section_ = 0;          // the section being played
    uint64_t base_ = 0;        // its frame 1 is run frame base_ + 1
    uint64_t pressedAt_ = 0;   // run frame of the last press, 0 when none is settling
    // Tip lines whose button has not shown yet, with the last run frame
    // they wait for.
    std::vector<std::pair<uint64_t, TapEvent>> tips_;
};

// How many frames after its own a tip line waits for its button.
constexpr uint64_t kTipWait = 30;

// Writes a tap script as a play goes: a header comment, then one line per
// event, flushed at once so a crash loses nothing.
class TapRecorder {
public:
    // Opens (replaces) the file; ok() says whether that worked.
    TapRecorder(const std::string& path, const std::string& header);
    ~TapRecorder();
    TapRecorder(const TapRecorder&) = delete;
    TapRecorder& operator=(const TapRecorder&) = delete;
    bool ok() const { return file_ != nullptr; }
    void write(const TapEvent& e);
    size_t written() const { return written_; }

private:
    std::FILE* file_ = nullptr;
    size_t written_ = 0;
};

} // namespace host
