// ShopScene: the pre-level shop. The level grid adds a new one over itself
// each time a level is chosen (stamina already paid); it opens the shop
// with its start button, and when the shop closes it starts the level of
// sGlobal::level in normal mode.
//
// While the first-run lead is on (sGlobal::isfirstlead) a pulsing thumb
// and a start item over the shop show the new player where to begin;
// startFromLead is that item's work. Main thread only.
#pragma once

#include "engine/core/ref.h"
#include "engine/scene/layer.h"

class ShopLayer;

class ShopScene : public engine::Layer {
public:
    static engine::RefPtr<ShopScene> create();
    // The most recently created pre-level shop.
    static ShopScene*& gthis;

    ShopScene();
    ~ShopScene() override;
    const char* kind() const override { return "ShopScene"; }
    void visitState(engine::StateArchive& a) override;
    bool init();
    // Runs once the shop has closed: starts the level.
    void update(float dt) override;

    // The first-run lead over the pre-level shop, added to `grid` (the level
    // grid): the thumb at order 100, a clear mask at order 80 with the start
    // item (tag 1000).
    void showFirstLead(engine::Node* grid);
    // The lead's start item: the lead ends for good (key "isfirstlead") and
    // the level starts through the latest pre-level shop.
    static void startFromLead();

    ShopLayer* shop() const { return shop_; }

private:
    ShopLayer* shop_ = nullptr;
};
