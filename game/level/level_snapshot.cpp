#include "game/level/level_snapshot.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/state_archive.h"
#include "engine/core/task_queue.h"
#include "engine/director/director.h"
#include "engine/services/audio.h"
#include "engine/services/settings.h"
#include "engine/scene/node.h"
#include "game/actors/e_butcher.h"
#include "game/actors/hero.h"
#include "game/actors/origin.h"
#include "game/frontend/shop_scene.h"
#include "game/mechanisms/e_light.h"
#include "game/overlays/game_score.h"
#include "game/level/game_scene.h"
#include "game/level/level_end_state.h"
#include "game/shell/class_statics.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

namespace {

// The roots, in a fixed order; every object reached from them is visited
// after them. (The running butcher, eButcher_m_eButcher, is visited by
// visitEButcherState.) The order of first encounter gives the objects' ordinals, so
// the director (the scene tree) comes first.
void visitLevelRoots(engine::StateArchive& a) {
    a.group("director", [&] { engine::director().visitState(a); });
    a.group("random", [&] { engine::random().visitState(a); });
    a.group("clock", [&] { engine::clock().visitState(a); });
    a.group("audio", [&] { engine::audio().visitState(a); });
    a.group("settings", [&] { engine::settings().visitState(a); });
    engine::Node::visitClassState(a);
    a.group("sGlobal", [&] { sGlobal::visitState(a); });
    a.group("statics", [&] {
        a.field("GameScene_pGame", GameScene_pGame);
        a.field("ShopScene_gthis", ShopScene_gthis);
        a.field("LevelScene_worldsuit", LevelScene_worldsuit);
    });
    a.group("entities", [&] {
        a.field("objects", objects);
        a.field("preobjects", preobjects);
        a.field("collisions", collisions);
        a.field("person", person);
        a.field("ttarget", ttarget);
    });
    visitEButcherState(a);
    visitELightState(a);
    visitGameScoreState(a);
    a.group("levelEnd", [&] {
        LevelEndState& s = levelEndState();
        a.field("armed", s.armed);
        a.field("failuretime", s.failuretime);
        a.field("lastpopup", s.lastpopup);
    });
}

} // namespace

LevelSnapshot takeLevelSnapshot() {
    // Tasks posted by other threads are not part of the state: a restored
    // run would not get them again.
    if (size_t n = engine::mainQueue().pending())
        engine::log::warn("snapshot: %zu main-thread tasks are pending and are not part of the snapshot", n);
    LevelSnapshot s;
    s.record_ = engine::StateArchive::save(visitLevelRoots);
    return s;
}

bool restoreLevelSnapshot(const LevelSnapshot& s) { return engine::StateArchive::load(s.record_); }

std::string firstDifference(const LevelSnapshot& a, const LevelSnapshot& b) {
    return engine::StateArchive::firstDifference(a.record_, b.record_);
}
