/*
 * The hammer acts twice: the hero's touch may set enemiesmove in the scene, and the end of its
 * flight makes it a strip entry. readHammerProps sets the flag the first of these depends on.
 */
#include "game/mechanisms/e_hammer.h"

#include "engine/core/state_archive.h"

#include "game/level/game_scene.h"
#include "game/level/map_properties.h"
#include "game/level/tool_table.h"
#include "game/shell/global.h"

namespace {
constexpr int kPickTip = 1;
}

eHammer::eHammer(GameScene* owner) : eTool(owner) {
    setUpItem(kHammerItem, "hammer.png");
    addGlow("hammereffect0.png", "hammereffect", false, 13);
}

void eHammer::collisioncheck(Origin* other) {
    // A null other, or one that is not the hero, changes nothing.
    if (other && other->type == kHero && istriggermove && scene) scene->enemiesmove = 1;
}

void eHammer::actionOver(engine::Node*, int) {
    dead = 1;
    ToolNode* entry = addToStrip(kToolHammer, true, false);
    if (sGlobal::level == 3 && !sGlobal::bTip[kPickTip]) {
        // Selects the entry just returned, so the hammer must be added to the strip first.
        if (scene) scene->selectedtool = entry;
        recordTip(kPickTip, "picktip");
        showStripStep(8);
    }
}

void readHammerProps(Origin* entity, const engine::TMXObject& object, GameScene*) {
    if (auto* hammer = dynamic_cast<eHammer*>(entity); hammer && mapFlag(object, "istriggermove"))
        hammer->istriggermove = 1;
}

void eHammer::visitState(engine::StateArchive& a) {
    eTool::visitState(a);
    a.field("istriggermove", istriggermove);
}
