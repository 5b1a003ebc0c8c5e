// SecondScene: the level grid of one world (sGlobal::bigworldnum). Fifteen
// level buttons appear out of a puff of smoke; a locked level shows a lock
// with a shimmer and takes no touch, an open one its number and the keys
// won. Entering a level costs stamina (or a revive tool), then the
// pre-level shop opens over the grid and its start button starts the
// level. With neither stamina nor a revive tool the shop opens at the
// revive tool instead.
//
// Layout "tovellevel_1/tovellevel_1.json": "worldicon", "back", "1".."15".
// Challenge mode (sGlobal::gamemode 1) shows the challenge locks and keys.
// Main thread only.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/gui/widget.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"

namespace engine {
class GuiLayer;
}

class SecondScene : public engine::Layer {
public:
    // A scene holding a new grid; null when the grid cannot be made.
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<SecondScene> create();

    SecondScene();
    const char* kind() const override { return "SecondScene"; }
    void visitState(engine::StateArchive& a) override;
    bool init();

    void menuCallBackBack();
    // The level button with tag t (0..14, its position in the world).
    void menuCallBackEnter(int tag);
    // With a button: shows it and fades it in; without: removes `node`.
    void actionOver(engine::Node* node, engine::Widget* button);
    // Every 0.1 s: the stamina refill and the lock shimmer.
    void actionupdate(float dt);

    engine::GuiLayer* gui() const { return gui_; }
    int shimmerFrame() const { return frame_; }

    // Tags of the shimmer pictures on locked buttons: row n carries n + 113.
    static constexpr int kShimmerTag = 113;

private:
    void fillButtons();
    void showFirstLead();

    engine::GuiLayer* gui_ = nullptr;
    int frame_ = 0;
    bool leaving_ = false;
};
