/*
 * Animates a light in fixed steps per logic call, not by dt: first its opacity, then, by the world
 * stored at creation, either its scale or its drift with two motes. Brightness and scale steps
 * belong to each light, while the motes' fade steps are static and so are visited apart.
 */
#include "game/mechanisms/e_light.h"

#include <cstdio>

#include "engine/core/random.h"
#include "engine/core/state_archive.h"
#include "game/level/game_scene.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/shell/time.h"

float eLight::motestep[2] = {1.0f, 1.0f};

namespace {

// Left by half a pixel a frame; once wholly past the left edge, back at the
// right edge of the screen.
void drift(engine::Node* node) {
    float nx = node->position().x;
    // With the left edge as anchor, a picture 100 wide is out of sight only below -100; it then
    // re-enters at screenx - 0.5.
    if (nx < -node->contentSize().width) nx = sGlobal::screenx;
    node->setPosition(nx - 0.5f, node->position().y);
}

long screenWidth() {
    long w = static_cast<long>(sGlobal::screenx);
    // Never below 1, because the constructor divides by it with %.
    return w > 0 ? w : 1;
}

} // namespace

eLight::eLight(GameScene* owner) : Origin(owner) {
    type = kLight;
    world = sGlobal::bigworldnum;
    char picture[32];
    std::snprintf(picture, sizeof picture, "forelight%d.png", world + 1);
    initFromFile(picture);
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    if (scene) scene->addChild(this, 20);
    objects.push(this);
    // In other worlds both motes stay null and logic skips the drift.
    if (!hasMotes(world)) return;
    mote1 = engine::Sprite::create(picture);
    long r1 = engine::random().next();
    clockSrand();
    long r2 = engine::random().next();
    mote2 = engine::Sprite::create(picture);
    mote1->setPosition(static_cast<float>(r1 % screenWidth()), 320);
    // A picture 100 high puts this mote at y 440.
    mote2->setPosition(static_cast<float>(r2 % screenWidth()), 640 - 2 * mote2->contentSize().height);
    for (engine::Sprite* m : {mote1.get(), mote2.get()}) {
        m->setAnchorPoint({0, 0});
        m->setOpacity(240);
        if (scene) scene->addChild(m, 21);
    }
}

int eLight::logic(float) {
    brightness += brightnessstep;
    // Turns after overshooting by one: 200 drops to 199, then rises until 255. Both ends fit in a
    // byte, so the mask below never wraps.
    if (brightness < 200 || brightness > 254) brightnessstep = -brightnessstep;
    setOpacity(static_cast<int>(brightness) & 0xFF);

    if (world == 0 || world == 3) {
        scale += scalestep;
        // Brightness is below 200 only at 199, one call in 112; on the others the step is taken
        // back, which holds the scale at its bound.
        if (scale < 1 || scale > 1.5f) {
            // At a bound the swelling waits for the next dark moment.
            if (brightness < 200)
                scalestep = -scalestep;
            else
                scale -= scalestep;
        }
        setScale(scale);
    }

    if (hasMotes(world)) {
        engine::Sprite* motes[2] = {mote1.get(), mote2.get()};
        for (int slot = 0; slot < 2; ++slot) {
            engine::Sprite* m = motes[slot];
            if (!m) continue;
            drift(m);
            // With the step at +1, a new mote goes from 240 to 241, which turns the fade down; it
            // turns up again at 99.
            float o = static_cast<float>(m->opacity()) + motestep[slot];
            if (o < 100 || o > 240) motestep[slot] = -motestep[slot];
            m->setOpacity(static_cast<int>(o));
        }
        drift(this); // the sprite only: x stays where the map put it
    }
    return 1;
}

void eLight::visitState(engine::StateArchive& a) {
    Origin::visitState(a);
    a.field("world", world);
    a.field("mote1", mote1);
    a.field("mote2", mote2);
    a.field("brightness", brightness);
    a.field("scale", scale);
    a.field("brightnessstep", brightnessstep);
    a.field("scalestep", scalestep);
}

// The steps belong to no single light, so they are visited once here and not in
// eLight::visitState, which runs per light.
void visitELightState(engine::StateArchive& a) {
    a.field("eLight::motestep", eLight::motestep);
}
