/*
 * Turns SDL events into touches and commands, with positions in scene points, and keeps the state
 * that pairs them. A press or a finger going down opens a touch, moves and releases are passed on
 * only while it is open, and losing focus cancels what is still open. Positions are converted as
 * an event arrives, with the sizes and the letterbox setting of that moment, so events have to be
 * handled in order.
 */
#include "engine/backend/sdl/sdl_input.h"

#include "engine/backend/renderer.h"

#include <SDL.h>

namespace engine::sdl {

void SdlInput::setSizes(Size window, Size points) {
    // Sizes that are not positive are ignored, so the divisions by window_ in fromWindow() never
    // meet a zero.
    if (window.width > 0 && window.height > 0) window_ = window;
    if (points.width > 0 && points.height > 0) points_ = points;
}

Vec2 SdlInput::fromWindow(float x, float y) const {
    if (letterbox_) {
        Rect box = letterboxRect(window_, points_);
        // With a box at (20, 0) of 960 x 640 and a scene of 480 x 320, the window point (500, 160)
        // gives (240, 240). A point on the bars comes out beyond the scene's edges.
        return {(x - box.origin.x) * points_.width / box.size.width,
                (box.origin.y + box.size.height - y) * points_.height / box.size.height};
    }
    return {x * points_.width / window_.width, (window_.height - y) * points_.height / window_.height};
}

Vec2 SdlInput::fromNormalized(float x, float y) const {
    // SDL gives fingers as fractions of the window, bars included, so they go through window
    // coordinates and the same box as the mouse.
    if (letterbox_)
        return fromWindow(x * window_.width, y * window_.height);
    return {x * points_.width, (1 - y) * points_.height};
}

void SdlInput::cancelAll(std::vector<InputEvent>& out) {
    // The state is cleared along with the cancels, so a release that comes later finds no open
    // touch and is dropped.
    if (mouseDown_) out.push_back({InputEvent::Kind::TouchCancelled, 0, mouseAt_});
    mouseDown_ = false;
    for (const auto& [finger, touch] : fingers_) out.push_back({InputEvent::Kind::TouchCancelled, touch.first, touch.second});
    fingers_.clear();
}

void SdlInput::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) return;
            mouseDown_ = true;
            mouseAt_ = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            out.push_back({K::TouchBegan, 0, mouseAt_});
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            mouseAt_ = fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            out.push_back({K::TouchMoved, 0, mouseAt_});
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
            mouseDown_ = false;
            mouseAt_ = fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            out.push_back({K::TouchEnded, 0, mouseAt_});
            return;
        case SDL_FINGERDOWN: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || fingers_.count(e.tfinger.fingerId)) return;
            Vec2 at = fromNormalized(e.tfinger.x, e.tfinger.y);
            int id = nextFinger_++;
            // Ids run from 1 to 1000000 and start again at 1, never at 0, which is the mouse.
            if (nextFinger_ > 1000000) nextFinger_ = 1;
            fingers_[e.tfinger.fingerId] = {id, at};
            out.push_back({K::TouchBegan, id, at});
            return;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) return;
            Vec2 at = fromNormalized(e.tfinger.x, e.tfinger.y);
            // Kept for cancelAll(), which has no event to take a position from.
            it->second.second = at;
            if (e.type == SDL_FINGERMOTION) {
                out.push_back({K::TouchMoved, it->second.first, at});
            } else {
                out.push_back({K::TouchEnded, it->second.first, at});
                fingers_.erase(it);
            }
            return;
        }
        case SDL_KEYDOWN:
            // A held key sends repeated key-downs; without this F11 would keep switching back and
            // forth.
            if (e.key.repeat) return;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) out.push_back({K::Back, 0, {}});
            if (e.key.keysym.sym == SDLK_F11) out.push_back({K::ToggleFullscreen, 0, {}});
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Only the window size changes; the scene's size is passed back as it is.
                    setSizes({static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)}, points_);
                    return;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The touches are cancelled before the application hears that it lost the
                    // focus.
                    cancelAll(out);
                    out.push_back({K::FocusLost, 0, {}});
                    return;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.push_back({K::FocusGained, 0, {}});
                    return;
                default:
                    return;
            }
        case SDL_QUIT:
            out.push_back({K::Quit, 0, {}});
            return;
        default:
            return;
    }
}

} // namespace engine::sdl
