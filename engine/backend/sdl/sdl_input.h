// SDL events as the host's input. The mouse is one touch (id 0, while its
// left button is down); touch-screen fingers are touches 1, 2, ... Only one
// input path counts: mouse events that SDL makes from touches
// (SDL_TOUCH_MOUSEID) and touches it makes from the mouse (SDL_MOUSE_TOUCHID)
// are dropped, besides the hints of startVideo() that stop SDL making them.
// Escape (and the Android back key) is the back key, F11 toggles full
// screen; focus lost / gained send the application to the background and
// bring it back. Positions come out in the scene's points: origin at the
// window's bottom-left corner, y up, stretched like the picture.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/geometry.h"

union SDL_Event;

namespace engine::sdl {

struct InputEvent {
    enum class Kind {
        TouchBegan, TouchMoved, TouchEnded, TouchCancelled,
        Back, ToggleFullscreen, FocusLost, FocusGained, Quit,
    };
    Kind kind;
    int id = 0;    // touches
    Vec2 at;       // touches, in points
};

class SdlInput {
public:
    // The window's size in window coordinates (mouse events) and the
    // scene's size in points.
    void setSizes(Size window, Size points);
    // The picture is letterboxed (the renderer's setLetterbox): window
    // points map through the box, so a tap lands where it is drawn.
    void setLetterbox(bool on) { letterbox_ = on; }
    // A window point (origin top-left, y down) in scene points (origin
    // bottom-left, y up).
    Vec2 fromWindow(float x, float y) const;
    // Appends what the event means to `out` (nothing for most events). A
    // window resize updates the window size by itself.
    void translate(const SDL_Event& e, std::vector<InputEvent>& out);
    // Touches down now (the mouse counts while its button is held).
    size_t activeTouches() const { return fingers_.size() + (mouseDown_ ? 1 : 0); }

private:
    Vec2 fromNormalized(float x, float y) const;
    void cancelAll(std::vector<InputEvent>& out);

    Size window_{960, 640}, points_{960, 640};
    bool mouseDown_ = false;
    bool letterbox_ = false;
    Vec2 mouseAt_;
    std::map<int64_t, std::pair<int, Vec2>> fingers_; // SDL finger -> our id, last point
    int nextFinger_ = 1;
};

} // namespace engine::sdl
