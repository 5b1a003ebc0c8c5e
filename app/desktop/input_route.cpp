/*
 * Every window event takes one of two ways, chosen by whether a recorder was given. Live, it
 * enters the director's input queue at once. While recording, presses and back keys become script
 * events held by the tap player, and beforeFrame() lets the player put them into the queue, so
 * deliver() has to come before beforeFrame() for the same tick.
 */
#include "app/desktop/input_route.h"

#include "engine/director/director.h"

namespace desktop {

using engine::sdl::InputEvent;

void InputRoute::deliver(const InputEvent& e) {
    engine::InputQueue& in = engine::director().input();
    // With frameCount() at 41 the event is stamped 42, the number beforeFrame() passes for the
    // coming tick.
    const uint64_t frame = engine::director().frameCount() + 1; // the tick that will see it
    switch (e.kind) {
        case InputEvent::Kind::TouchBegan:
            if (recorder_)
                record({frame, host::TapEvent::Kind::Tap, e.at.x, e.at.y, 0});
            else
                in.touchBegan(e.id, e.at.x, e.at.y);
            return;
        case InputEvent::Kind::TouchMoved:
            if (!recorder_) in.touchMoved(e.id, e.at.x, e.at.y);
            return;
        case InputEvent::Kind::TouchEnded:
            if (!recorder_) in.touchEnded(e.id, e.at.x, e.at.y);
            return;
        case InputEvent::Kind::TouchCancelled:
            if (!recorder_) in.touchCancelled(e.id, e.at.x, e.at.y);
            return;
        case InputEvent::Kind::Back:
            if (recorder_)
                record({frame, host::TapEvent::Kind::Back, 0, 0, 0});
            else
                in.backKey();
            return;
        default:
            return;
    }
}

void InputRoute::beforeFrame() {
    if (recorder_) player_.beforeFrame(engine::director().frameCount() + 1, engine::director().input());
}

void InputRoute::record(const host::TapEvent& e) {
    player_.add(e);
    recorder_->write(e);
}

} // namespace desktop
