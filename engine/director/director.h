// The frame loop and the running scene. One per process: engine::director().
//
// tick() is one frame: advance the engine clock by the frame interval, drain
// the main-thread task queue, deliver the input queued since the last tick,
// step the actions and then the scheduler (updates and timers) with dt = the
// frame interval, switch to the next scene if one was asked for, and draw the
// running scene through the renderer. While animation is stopped (the app is
// in the background) tick() does nothing.
//
// Scenes: runWithScene starts the first scene at once (onEnter,
// onEntryTransitionFinished). replaceScene takes effect in the next tick:
// the old scene gets onExitTransitionStarted, onExit and cleanup, the new one
// onEnter and onEntryTransitionFinished. With a transition scene
// (engine/director/transition.h) the old scene exits when the transition ends.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/actions/action_manager.h"
#include "engine/actions/scheduler.h"
#include "engine/backend/renderer.h"
#include "engine/core/geometry.h"
#include "engine/director/input_queue.h"
#include "engine/director/key_dispatcher.h"
#include "engine/director/touch_dispatcher.h"
#include "engine/scene/scene.h"

namespace engine {

class StateArchive;

class Director {
public:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    Scene* runningScene() const { return running_.get(); }
    // The scene that replaceScene asked for, until the next tick applies it.
    Scene* nextScene() const { return next_.get(); }
    // Starts the first scene now; with a scene already running it is replaceScene.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    template <class T> void runWithScene(const RefPtr<T>& s) { runWithScene(static_cast<Scene*>(s.get())); }
    template <class T> void replaceScene(const RefPtr<T>& s) { replaceScene(static_cast<Scene*>(s.get())); }
    // Exits the running scene and drops it (the app ends).
    void end();

    // Seconds per frame, default 1/60. Non-positive gives a log line.
    double frameInterval() const { return interval_; }
    void setFrameInterval(double seconds);
    // The window in points, default 960 x 640.
    Size windowSize() const { return window_; }
    void setWindowSize(Size s);

    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }

    void tick();
    // Whether a tick draws the scene (default true). Off, the frame is the
    // same but for the picture: drawing changes no node's state, so a
    // search that plays many frames unseen can leave it out. Not part of
    // the play-time state; reset turns it back on.
    bool drawsFrames() const { return drawing_; }
    void setDrawsFrames(bool on) { drawing_ = on; }
    // Frames ticked since start or reset (stopped ticks not counted).
    uint64_t frameCount() const { return frames_; }

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }
    TouchDispatcher& touchDispatcher() { return touches_; }
    KeyDispatcher& keyDispatcher() { return keys_; }
    InputQueue& input() { return input_; }

    // The renderer used for drawing and text measuring. Not owned; null
    // restores the built-in headless renderer. Keep it alive while set.
    Renderer& renderer() { return *renderer_; }
    void setRenderer(Renderer* r);
    Color4 clearColor() const { return clear_; }
    void setClearColor(Color4 c) { clear_ = c; }

    // Back to the state of a fresh process: the running and next scenes exit,
    // every action, timer, handler and queued input is dropped, settings return
    // to their defaults. For tests.
    void reset();

    // Frame counters, scenes, schedules, actions and input, for snapshots of
    // a running game (not the renderer).
    void visitState(StateArchive& a);

private:
    void applyNextScene();
    void draw();

    RefPtr<Scene> running_, next_;
    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
    KeyDispatcher keys_;
    InputQueue input_;
    std::unique_ptr<Renderer> headless_;
    Renderer* renderer_;
    double interval_ = 1.0 / 60.0;
    Size window_{960, 640};
    Color4 clear_{0, 0, 0, 255};
    uint64_t frames_ = 0;
    bool animating_ = true;
    bool drawing_ = true;
};

Director& director();

} // namespace engine
