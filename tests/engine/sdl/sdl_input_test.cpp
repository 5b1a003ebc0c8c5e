// SDL events as touches and host events: one input path, y up, stretched.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/backend/sdl/sdl_input.h"

using engine::sdl::InputEvent;
using K = InputEvent::Kind;

namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

SDL_Event windowEvent(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

std::vector<InputEvent> feed(engine::sdl::SdlInput& in, std::initializer_list<SDL_Event> events) {
    std::vector<InputEvent> out;
    for (const SDL_Event& e : events) in.translate(e, out);
    return out;
}

TEST(SdlInput, MouseIsOneTouchInStretchedPointsWithYUp) {
    engine::sdl::SdlInput in;
    in.setSizes({1920, 640}, {960, 640}); // the window twice as wide as the scene
    auto out = feed(in, {mouseMotion(5, 5), mouseButton(SDL_MOUSEBUTTONDOWN, 200, 40), mouseMotion(400, 140),
                         mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT),
                         mouseButton(SDL_MOUSEBUTTONUP, 600, 640), mouseMotion(700, 100)});
    ASSERT_EQ(out.size(), 3u); // motion without the button and the right button are nothing
    EXPECT_EQ(out[0].kind, K::TouchBegan);
    EXPECT_EQ(out[0].id, 0);
    EXPECT_EQ(out[0].at, engine::Vec2(100, 600)); // window x 200 is scene x 100
    EXPECT_EQ(out[1].kind, K::TouchMoved);
    EXPECT_EQ(out[1].at, engine::Vec2(200, 500));
    EXPECT_EQ(out[2].kind, K::TouchEnded);
    EXPECT_EQ(out[2].at, engine::Vec2(300, 0));
    EXPECT_EQ(in.activeTouches(), 0u);
}

TEST(SdlInput, SyntheticEventsNeverCountTwice) {
    engine::sdl::SdlInput in;
    in.setSizes({960, 640}, {960, 640});
    // A finger tap and the mouse events SDL may make from it; a click and the touch SDL may make from it.
    auto out = feed(in, {finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), mouseButton(SDL_MOUSEBUTTONDOWN, 480, 160, SDL_TOUCH_MOUSEID),
                         mouseMotion(481, 161, SDL_TOUCH_MOUSEID), mouseButton(SDL_MOUSEBUTTONUP, 480, 160, SDL_TOUCH_MOUSEID),
                         finger(SDL_FINGERUP, 7, 0.5f, 0.25f),
                         mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID),
                         finger(SDL_FINGERUP, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID), mouseButton(SDL_MOUSEBUTTONUP, 10, 10)});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].kind, K::TouchBegan);
    EXPECT_EQ(out[0].at, engine::Vec2(480, 480));
    EXPECT_EQ(out[1].kind, K::TouchEnded);
    EXPECT_EQ(out[1].id, out[0].id);
    EXPECT_NE(out[0].id, 0); // fingers never share the mouse's id
    EXPECT_EQ(out[2].kind, K::TouchBegan);
    EXPECT_EQ(out[2].id, 0);
    EXPECT_EQ(out[3].kind, K::TouchEnded);
}

TEST(SdlInput, FingersAreTouchesOfTheirOwn) {
    engine::sdl::SdlInput in;
    in.setSizes({960, 640}, {960, 640});
    auto out = feed(in, {finger(SDL_FINGERDOWN, 100, 0, 0), finger(SDL_FINGERDOWN, 200, 1, 1),
                         finger(SDL_FINGERMOTION, 100, 0.5f, 0.5f), finger(SDL_FINGERUP, 200, 1, 1),
                         finger(SDL_FINGERUP, 999, 1, 1)}); // an up nobody began is dropped
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].at, engine::Vec2(0, 640));
    EXPECT_EQ(out[1].at, engine::Vec2(960, 0));
    EXPECT_NE(out[0].id, out[1].id);
    EXPECT_EQ(out[2].id, out[0].id);
    EXPECT_EQ(out[2].at, engine::Vec2(480, 320));
    EXPECT_EQ(out[3].id, out[1].id);
    EXPECT_EQ(in.activeTouches(), 1u);
}

TEST(SdlInput, KeysAndWindowEvents) {
    engine::sdl::SdlInput in;
    in.setSizes({960, 640}, {960, 640});
    auto out = feed(in, {key(SDLK_ESCAPE), key(SDLK_ESCAPE, 1), key(SDLK_AC_BACK), key(SDLK_F11), key(SDLK_a),
                         mouseButton(SDL_MOUSEBUTTONDOWN, 10, 630), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                         windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    std::vector<K> kinds;
    for (auto& e : out) kinds.push_back(e.kind);
    std::vector<K> expected = {K::Back, K::Back, K::ToggleFullscreen, K::TouchBegan, K::TouchCancelled, K::FocusLost,
                               K::FocusGained};
    EXPECT_EQ(kinds, expected); // a held key's repeats are not more back keys; losing focus ends the touch
    EXPECT_EQ(out[4].at, engine::Vec2(10, 10));
    EXPECT_EQ(in.activeTouches(), 0u);

    // A resized window keeps the scene's points: the same corner, stretched.
    auto more = feed(in, {windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 480, 1280), mouseButton(SDL_MOUSEBUTTONDOWN, 240, 320)});
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].at, engine::Vec2(480, 480));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    auto last = feed(in, {quit});
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].kind, K::Quit);
}

} // namespace

TEST(SdlInput, LetterboxedTapsLandWhereTheSceneIsDrawn) {
    struct Case {
        engine::Size window;
        engine::Vec2 at;       // window point, y down
        engine::Vec2 expected; // scene point, y up
    } cases[] = {
        {{1920, 640}, {480, 640}, {0, 0}},      // bars left and right, 480 wide each
        {{1920, 640}, {1440, 0}, {960, 640}},
        {{1920, 640}, {580, 40}, {100, 600}},
        {{1920, 640}, {200, 40}, {-280, 600}}, // in a bar: outside the scene
        {{960, 1280}, {480, 320}, {480, 640}},  // bars above and below, 320 high each
        {{480, 320}, {240, 160}, {480, 320}},   // half size, no bars
    };
    for (const Case& c : cases) {
        engine::sdl::SdlInput in;
        in.setLetterbox(true);
        in.setSizes(c.window, {960, 640});
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        EXPECT_EQ(in.fromWindow(c.at.x, c.at.y), c.expected);
    }
}
