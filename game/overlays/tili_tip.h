// TiliTip: the stamina introduction, shown once per installation over the
// first level scene that is shown. It explains the hearts, claims every
// touch (priority -1128) and closes on any touch or by itself after 7 s;
// closing spends the level's point (when one is left) and records that the
// introduction was seen ("tiliTip" = 1). The level keeps running under it.
#pragma once

#include "engine/core/ref.h"
#include "engine/scene/layer.h"

class GameScene;

class TiliTip : public engine::Layer {
public:
    // Adds the introduction to the level scene at order 101 (variant: false
    // over a level). Returns it.
    static TiliTip* ShowTip(GameScene* scene, bool variant);

    TiliTip();
    const char* kind() const override { return "TiliTip"; }
    void visitState(engine::StateArchive& a) override;
    bool init(GameScene* scene);
    void onEnter() override;
    // A touch is claimed when it begins and closes the introduction when it
    // ends (a layer that left during began would pass the touch on).
    bool onTouchBegan(engine::Touch&) override { return true; }
    void onTouchEnded(engine::Touch&) override { close(); }
    void onTouchCancelled(engine::Touch&) override { close(); }
    void onBackKey() override {}

    // Closes it now (a touch, or the 7 s timer).
    void close();
    bool isClosed() const { return closed_; }

private:
    GameScene* scene_ = nullptr;
    bool closed_ = false;
};
