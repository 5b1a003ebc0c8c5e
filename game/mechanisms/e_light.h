// eLight (RoleType 7): a glow of light hanging in the level. It breathes
// (opacity between 199 and 255, one step a frame); in world index 0 and 3 it
// also swells between scale 1 and 1.5, turning only at a dark moment of the
// breathing. In world index 2 and 4 it drifts left with two motes made of
// the same picture, which fade in and out and come back at the right edge
// once they are fully off the left one. The motes' fade steps are shared by
// every light, so lights in one level turn each other's fading.
#pragma once

#include "engine/core/ref.h"
#include "engine/scene/sprite.h"
#include "game/actors/origin.h"

class eLight : public Origin {
public:
    // "forelight<world index + 1>.png" on the level layer (z 20), in objects;
    // the motes (world index 2 and 4) on the level layer at z 21.
    explicit eLight(GameScene* scene);
    const char* kind() const override { return "eLight"; }
    void visitState(engine::StateArchive& a) override;

    // Breathing, swelling and drifting; always 1.
    int logic(float dt) override;

    int world = 0;                         // the world index it was built for
    engine::RefPtr<engine::Sprite> mote1;  // world index 2 and 4 only
    engine::RefPtr<engine::Sprite> mote2;
    float brightness = 240;
    float scale = 1.0f;
    float brightnessstep = -1.0f;
    float scalestep = 0.0005f;

    // The opacity step of each mote slot, shared by all lights; +1 at start.
    static float motestep[2];

private:
    static bool hasMotes(int world) { return world == 2 || world == 4; }
};

// Lists eLight's shared mote steps (motestep) for snapshots of a level.
void visitELightState(engine::StateArchive& a);
