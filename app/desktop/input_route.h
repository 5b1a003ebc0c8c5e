// Where the window's input goes: straight to the engine's input queue, or,
// while a tap script is being recorded, into the script. Recording turns each
// press into a tap exactly as a script plays one (down in the frame it is
// delivered, up in the next; moves and the real release are dropped) and
// writes it with that frame number, as it does every back key: the recorded
// play and its replay are the same, frame for frame. Main thread.
#pragma once

#include "app/host/tap_script.h"
#include "engine/backend/sdl/sdl_input.h"

namespace desktop {

class InputRoute {
public:
    // recorder: null for live input; not owned.
    explicit InputRoute(host::TapRecorder* recorder) : recorder_(recorder) {}

    // A touch or back key from the window (other kinds are ignored here).
    void deliver(const engine::sdl::InputEvent& e);
    // Call right before each tick.
    void beforeFrame();

private:
    void record(const host::TapEvent& e);
    host::TapRecorder* recorder_;
    host::TapPlayer player_;
};

} // namespace desktop
