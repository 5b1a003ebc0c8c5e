/*
 * A wall plate that acts only when press is called from outside. The loader's reader gives it a
 * `wallorder`, and press uses that number to choose the gate to open.
 */
#include "game/mechanisms/e_wall_tread.h"

#include "engine/core/state_archive.h"

#include "game/level/game_scene.h"
#include "game/level/map_properties.h"
#include "game/mechanisms/e_gate.h"
#include "game/shell/entities.h"

eWallTread::eWallTread(GameScene* owner) : Origin(owner) {
    type = kWallTread;
    initFromFrameName("walltread.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    if (scene) scene->g_add(this, 7);
    objects.push(this);
    collisions.push(this);
}

void eWallTread::press() {
    dead = 1;
    // The gate is opened within this call, without waiting for the plate itself to be removed.
    openGateOf(scene, kWallGate, wallorder);
}

void readWallTreadProps(Origin* entity, const engine::TMXObject& object, GameScene*) {
    auto* tread = dynamic_cast<eWallTread*>(entity);
    uint32_t v;
    // Written only when the property was read, so a plate without one keeps -1.
    if (tread && mapUInt(object, "wallorder", v)) tread->wallorder = static_cast<int32_t>(v);
}

void eWallTread::visitState(engine::StateArchive& a) {
    Origin::visitState(a);
    a.field("wallorder", wallorder);
}
