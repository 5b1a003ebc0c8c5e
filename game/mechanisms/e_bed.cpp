/*
 * Draws a bed for the current world and reacts when the hero touches it. The first touch of an
 * emove bed goes through wakeCooks, which shows and frees the cooks and may set the butcher
 * calling or walking; tips are shown from the same collision check. What has already happened is
 * remembered in triggered for the bed, and in sGlobal for the butcher's walk and the tips.
 */
#include "game/mechanisms/e_bed.h"

#include <cstdio>
#include <vector>

#include "engine/actions/animate.h"
#include "engine/actions/composite_actions.h"
#include "engine/assets/animation_cache.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/state_archive.h"
#include "game/actors/animations.h"
#include "game/actors/e_butcher.h"
#include "game/level/game_scene.h"
#include "game/level/map_properties.h"
#include "game/level/pending_hooks.h"
#include "game/overlays/game_tip.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/store/write_path.h"

namespace {

std::string bedFrame(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "cliff%d.png", n);
    return name;
}

// Marks a tip as shown for good: in memory and in its toveltip row.
void markTipShown(int index, const char* tipname) {
    // The flag in memory is set first, so the tip counts as shown even if the statement cannot be
    // formatted and no row is updated.
    sGlobal::bTip[index] = true;
    if (formatsql(sGlobal::sqlstr, "update toveltip set isshow=1 where tipname='%s'", tipname)) runsql();
}

// The butcher's call: "butcherzhao", then its callback 1, in state 19.
void butcherCalls(eButcher* butcher) {
    std::vector<engine::RefPtr<engine::Action>> steps;
    if (auto anim = engine::animations().get("butcherzhao")) steps.push_back(engine::Animate::create(anim.get()));
    steps.push_back(butcher->overCall(1));
    butcher->runAction(engine::Sequence::create(steps));
    // wakeCooks tests for state 19, so several cooks appearing at one touch start a single call.
    butcher->state = 19;
}

constexpr int kSafeTip = 3;   // bTip index of "safetip"
constexpr int kAttackTip = 6; // bTip index of "attacktip"

} // namespace

eBed::eBed(GameScene* owner) : Origin(owner) {
    type = kBed;
    // The index counts from 0: a bigworldnum of 2 gives cliff3.png. Above 4, the remainder 0 to 4
    // plus 1 gives 1 to 5.
    int n = sGlobal::bigworldnum > 4 ? static_cast<int>(engine::random().next() % 5) + 1 : sGlobal::bigworldnum + 1;
    initFromFrameName(bedFrame(n));
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    if (scene) scene->g_add(this, 5);
    collisions.push(this);
}

void eBed::collisioncheck(Origin* other) {
    if (!other || other->type != kHero || !scene) return;
    // 1. The first touch of an "emove" bed.
    if (emove && !triggered) {
        // Set before the cooks are woken, so later checks of this bed, also while the hero stays
        // on it, skip this step.
        triggered = 1;
        wakeCooks();
        if (sGlobal::level == 4) {
            if (!sGlobal::bTip[kSafeTip]) {
                markTipShown(kSafeTip, "safetip");
                GameTip::ShowTip(scene, 2);
            }
        }
    }
    // 2. The attack tip of level 3.
    if (attacktip && !sGlobal::bTip[kAttackTip] && sGlobal::level == 3) {
        markTipShown(kAttackTip, "attacktip");
        attacktip = 0;
        GameTip::ShowTip(scene, 5);
    }
}

// Every cook may move and is shown; the level's butcher calls out when a
// cook appears, and on level 4 starts walking, once per level.
void eBed::wakeCooks() {
    scene->hideenemy = 0;
    eButcher* butcher = eButcher::m_eButcher;
    auto butcherAround = [&] { return butcher && butcher->dead == 0; };
    for (const auto& e : collisions.snapshot()) {
        if (e->type != kCook) continue;
        e->canmove = true;
        e->state = 0;
        // A cook already in view has been freed by the two lines above, but brings no call from
        // the butcher.
        if (e->isVisible()) continue;
        e->setVisible(true);
        if (butcherAround() && butcher->state != 19) butcherCalls(butcher);
    }
    if (sGlobal::level == 4 && butcher && !sGlobal::isLeavleBulletRun) {
        sGlobal::isLeavleBulletRun = true;
        butcher->canmove = true;
        butcher->state = 1;
        // This also ends a call begun in the loop above, so its callback does not come and the
        // walk is left as the one action.
        butcher->stopAllActions();
        if (auto walk = getAnimateFromType(kButcher, "walk")) butcher->runAction(engine::RepeatForever::create(walk));
    }
}

void readBedProps(Origin* entity, const engine::TMXObject& object, GameScene*) {
    // The cast is unchecked, so entity must be an eBed. A missing property leaves its field alone;
    // emove then stays 1.
    auto* bed = static_cast<eBed*>(entity);
    if (mapFlag(object, "isback")) bed->isback = 1;
    uint32_t v;
    if (mapUInt(object, "emove", v)) bed->emove = v != 0;
    if (mapFlag(object, "attacktip")) bed->attacktip = 1;
    // This goes last, since an unknown frame ends the function early; any property read after it
    // would be skipped.
    if (mapUInt(object, "worldid", v)) {
        std::string name = bedFrame(static_cast<int>(v));
        if (!engine::spriteFrames().find(name)) {
            engine::log::warn("level: bed with worldid %u: no frame %s, the world's bed kept", v, name.c_str());
            return;
        }
        bed->setSpriteFrame(name);
        bed->width = bed->contentSize().width;
        bed->height = bed->contentSize().height;
    }
}

void eBed::visitState(engine::StateArchive& a) {
    Origin::visitState(a);
    a.field("isback", isback);
    a.field("triggered", triggered);
    a.field("emove", emove);
    a.field("attacktip", attacktip);
    a.field("occupant", occupant);
}
