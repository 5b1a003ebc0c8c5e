/*
 * Makes the charm an eTool with a glow; when its flight ends, actionOver retires it, adds the tool
 * to the strip and may start the tutorial.
 */
#include "game/mechanisms/e_dizziness.h"

#include "engine/core/state_archive.h"

#include "game/level/map_properties.h"
#include "game/level/tool_table.h"
#include "game/shell/global.h"

namespace {
constexpr int kPutToolTip = 7;
}

eDizziness::eDizziness(GameScene* owner) : eTool(owner) {
    setUpItem(kDizzinessItem, "dizziness.png");
    addGlow("charm1.png", "charm", false, 13);
}

void eDizziness::collisioncheck(Origin*) {}

void eDizziness::actionOver(engine::Node*, int) {
    dead = 1;
    addToStrip(kToolDizziness, true, true);
    // Needs all three: level 9, tip 7 not yet recorded and the map flag on this very charm.
    if (sGlobal::level == 9 && !sGlobal::bTip[kPutToolTip] && dizzinesstip) {
        dizzinesstip = 0;
        recordTip(kPutToolTip, "puttooltip");
        showStripStep(10);
    }
}

void readDizzinessProps(Origin* entity, const engine::TMXObject& object, GameScene*) {
    // The cast gives null for other entities, so they never get as far as the flag.
    if (auto* charm = dynamic_cast<eDizziness*>(entity); charm && mapFlag(object, "dizzinesstip"))
        charm->dizzinesstip = 1;
}

void eDizziness::visitState(engine::StateArchive& a) {
    eTool::visitState(a);
    a.field("dizzinesstip", dizzinesstip);
}
