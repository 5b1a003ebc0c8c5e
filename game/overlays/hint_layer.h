// HintLayer: the hint over the running level, asked for with the pause
// overlay's hint button (normal mode only, sGlobal::gamemode 0).
//
// While the search runs (game/overlays/hint_search.h, at most
// kHintDeadlineMs) the level is frozen and the layer shows a small waiting
// sign and claims every touch. Then either the level goes on and the forced
// step's pulsing hand ("thumb.png") points where to tap next: a map place,
// a tool's strip cell, a button; with a short text ("hintwait") when the tap
// should wait a while. The hand claims nothing: the player's next tap is a
// normal tap, and the hand goes with it. Or no win was found in time: the
// layer goes and a text tip ("hintnone") says so; a text tip ("hintnotap")
// also says when the level is won without another tap.
//
// Added to the level scene at order 102, over the other overlays; touch
// priority -1140 while searching. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/geometry.h"
#include "engine/scene/layer.h"
#include "game/overlays/hint_search.h"
#include "game/overlays/level_freeze.h"

class GameScene;
namespace engine {
class Label;
class Sprite;
} // namespace engine

class HintLayer : public engine::Layer {
public:
    // Starts a search for the running level. Null (nothing shown) when the
    // level is decided, in challenge mode, or while a search runs.
    static HintLayer* ShowHint(GameScene* scene);
    // The hint showing over the running level, or null.
    static HintLayer* showing();

    HintLayer();
    const char* kind() const override { return "HintLayer"; }
    void visitState(engine::StateArchive& a) override;
    bool init(GameScene* scene);
    void onEnter() override;
    void update(float dt) override; // counts down the wait
    // Searching: claims the touch. Pointing: the hand goes, the touch goes on.
    bool onTouchBegan(engine::Touch& touch) override;
    void onBackKey() override {}

    bool isSearching() const { return searching_; }
    // The window point the hand points at (pointing only).
    engine::Vec2 spot() const { return spot_; }
    // Frames still to wait before the tap (0: tap now). The level goes on in
    // the frame after the answer came; from then on each of its frames
    // counts one off.
    uint64_t waitFrames() const { return wait_; }
    const std::string& action() const { return action_; }

private:
    void answered(const HintAnswer& answer);
    void showHand(engine::Vec2 windowPoint);
    void close();

    GameScene* scene_ = nullptr;
    LevelFreeze freeze_;
    engine::Node* sign_ = nullptr;   // the waiting sign
    engine::Label* waitText_ = nullptr;
    bool searching_ = true;
    bool closed_ = false;
    engine::Vec2 spot_;
    uint64_t wait_ = 0;
    std::string action_;
};
