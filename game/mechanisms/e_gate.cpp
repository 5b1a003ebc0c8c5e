/*
 * Builds the gates and runs their opening. The loader's readGateProps stores each gate's order,
 * openGateOf finds a gate by kind and order and sets dead to 1, and from then on the gate's own
 * logic cuts its picture down call by call. gateOrder hides that each kind keeps the order in a
 * field of its own.
 */
#include "game/mechanisms/e_gate.h"

#include "engine/core/state_archive.h"

#include "game/level/game_scene.h"
#include "game/level/map_properties.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

eGate::eGate(GameScene* owner, int kind, const char* early, const char* later) : Origin(owner) {
    type = kind;
    initFromFile(sGlobal::level > 15 ? later : early);
    finish(false);
}

eGate::eGate(GameScene* owner, int kind, const char* frame) : Origin(owner) {
    type = kind;
    initFromFrameName(frame);
    finish(true);
}

void eGate::finish(bool inBatch) {
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    // Kept whole because logic works out every shorter rectangle from it.
    fullrect_ = textureRect();
    if (scene) {
        if (inBatch)
            scene->g_add(this, 7);
        else
            scene->addChild(this, 9);
    }
    objects.push(this);
    collisions.push(this);
}

engine::Rect eGate::GetBound() {
    // A gate 90 high at y 100 blocks from 130 to 160; height is not reduced while opening, so the
    // band keeps its size.
    return engine::Rect(x, y + height / 3, width, height / 3);
}

int eGate::logic(float) {
    if (dead != 1) return 1;
    // Counts calls, not time: a gate 60 high has 57 left after the first call and goes on the
    // 20th.
    opened += 3;
    float left = height - static_cast<float>(opened);
    if (left <= 0) {
        TryTrigger();
        return 0;
    }
    // Only the height changes; the origin stays, so the cut is always at the same end of the
    // picture.
    setTextureRect(engine::Rect(fullrect_.origin.x, fullrect_.origin.y, fullrect_.size.width, left));
    return 1;
}

int gateOrder(const Origin* gate) {
    if (auto* g = dynamic_cast<const eOneGate*>(gate)) return g->gateorder;
    if (auto* g = dynamic_cast<const eTwoGate*>(gate)) return g->gateorder;
    if (auto* g = dynamic_cast<const eThreeGate*>(gate)) return g->gateorder;
    if (auto* g = dynamic_cast<const eWallGate*>(gate)) return g->wallorder;
    // Also what a gate answers when its map object set no order, as the fields start at -1.
    return -1;
}

eGate* openGateOf(GameScene* scene, int gateKind, int order) {
    if (!scene) return nullptr;
    for (const auto& b : scene->barriers) {
        if (b->type != gateKind) continue;
        auto* gate = dynamic_cast<eGate*>(b.get());
        if (!gate || gateOrder(gate) != order) continue;
        // The mark is all that is done here; the shrinking and the trigger follow in logic.
        gate->dead = 1;
        return gate;
    }
    return nullptr;
}

void readGateProps(Origin* entity, const engine::TMXObject& object, GameScene*) {
    uint32_t v;
    if (auto* wall = dynamic_cast<eWallGate*>(entity)) {
        if (mapUInt(object, "wallorder", v)) wall->wallorder = static_cast<int32_t>(v);
        // A wall gate ends here, so a "gateorder" on it is ignored.
        return;
    }
    // v is used only when mapUInt succeeds; otherwise the order stays -1.
    if (!mapUInt(object, "gateorder", v)) return;
    if (auto* g = dynamic_cast<eOneGate*>(entity)) g->gateorder = static_cast<int32_t>(v);
    if (auto* g = dynamic_cast<eTwoGate*>(entity)) g->gateorder = static_cast<int32_t>(v);
    if (auto* g = dynamic_cast<eThreeGate*>(entity)) g->gateorder = static_cast<int32_t>(v);
}

void eGate::visitState(engine::StateArchive& a) {
    Origin::visitState(a);
    a.field("opened", opened);
    a.field("fullrect_", fullrect_);
}

void eOneGate::visitState(engine::StateArchive& a) {
    eGate::visitState(a);
    a.field("gateorder", gateorder);
}

void eTwoGate::visitState(engine::StateArchive& a) {
    eGate::visitState(a);
    a.field("gateorder", gateorder);
}

void eThreeGate::visitState(engine::StateArchive& a) {
    eGate::visitState(a);
    a.field("gateorder", gateorder);
}

void eWallGate::visitState(engine::StateArchive& a) {
    eGate::visitState(a);
    a.field("wallorder", wallorder);
}
