// A decided level. A loss stops the clock and lets the world run on for two
// seconds (the hero's death plays out) before the lost-level dialog opens.
// A win stops the world, records the counters once, stores keys and best
// scores and opens the result (or, after the last level of worlds 5 and 6,
// brings the grandfather). Teardown empties the level's lists.
#include <algorithm>
#include <cstdint>

#include "engine/director/director.h"
#include "engine/services/audio.h"
#include "game/level/game_scene.h"
#include "game/level/kind_registry.h"
#include "game/level/level_end_state.h"
#include "game/level/level_hero.h"
#include "game/level/pending_hooks.h"
#include "game/overlays/game_score.h"
#include "game/shell/class_statics.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/shell/time.h"
#include "game/store/database.h"
#include "game/store/write_path.h"
#include "game/store/writers.h"

LevelEndState& levelEndState() {
    static LevelEndState state;
    return state;
}

namespace {

// Raises an achievement counter (bits 0-15) by one, at most 65535, keeping
// the reward-taken flags in the high bits.
void raiseCounter(int& value) {
    if ((value & 0xFFFF) < 0xFFFF) value += 1;
}

} // namespace

bool GameScene::handleFailure() {
    clockstopped = 1;
    LevelEndState& st = levelEndState();
    int now = clocktimeGetTime();
    if (st.armed) {
        st.armed = false;
        st.failuretime = now;
    }
    if (decided_ == 0) decided_ = 1;
    if (static_cast<uint32_t>(now) - static_cast<uint32_t>(st.failuretime) > 2000u) {
        st.armed = true;
        sGlobal::isover = 0;
        ShowReviveTip();
        return false;
    }
    return true;
}

void GameScene::handleWin() {
    // The counters are recorded once however many frames the win waits to be
    // shown (the scene may still be in a transition).
    if (!winrecorded_) {
        winrecorded_ = true;
        // 1. Level 4 hands out every tool once and takes them back.
        if (sGlobal::level == 4) {
            for (int id : {1, 2, 3, 4, 5, 8, 9, 10, 11}) AddTool(id);
            for (const auto& node : toolnodes.snapshot()) {
                selectedtool = node.get();
                RemoveTool();
            }
        }
        // 2-5.
        clockstopped = 1;
        if (sGlobal::isusetool == 0) {
            raiseCounter(sGlobal::passwithouttools);
            updateachievement("passwithouttools", sGlobal::passwithouttools);
        }
        if (sGlobal::gamemode == 1) {
            raiseCounter(sGlobal::successwithchallenges);
            updateachievement("successwithchallenges", sGlobal::successwithchallenges);
        }
        int world = sGlobal::bigworldnum;
        if (LevelScene_worldsuit && world >= 0 && world <= 5 && suitfound != LevelScene_worldsuit[world + 1])
            updatesuit(suitfound);
    }
    // 6. Not shown yet: try again next frame.
    if (engine::director().runningScene() != parent()) return;

    // 7-9.
    int keysThisPlay = heroLevelKeys();
    updatekey(keysThisPlay > heroBestKeys() ? 1 : 0, keysThisPlay);
    sGlobal::ispass = 0;
    winrecorded_ = false;
    decided_ = 2;
    int timescore = elapsed <= timelimit ? 100 : 0;
    sGlobal::scores = timescore + sGlobal::toolscores + sGlobal::killscores;

    // 10. The level's best of each part, kept separately.
    char query[64];
    std::snprintf(query, sizeof query, "select * from tovellevel where level=%d", sGlobal::level);
    SqlRows rows = sql_select(query);
    int besttime = 0, besttools = 0, bestkills = 0;
    rows.intAt(0, 8, besttime);
    rows.intAt(0, 9, besttools);
    rows.intAt(0, 10, bestkills);
    besttime = std::max(besttime, timescore);
    besttools = std::max(besttools, sGlobal::toolscores);
    bestkills = std::max(bestkills, sGlobal::killscores);
    if (formatsql(sGlobal::sqlstr, "update tovellevel set timescore=%d,toolscores=%d,killscores=%d where level=%d",
                  besttime, besttools, bestkills, sGlobal::level))
        runsql();

    // 11-12.
    if (sGlobal::smallnum == 14 && (sGlobal::bigworldnum == 4 || sGlobal::bigworldnum == 5)) {
        if (auto grandpa = createKind(findCodeKind("grandpa"), this)) {
            grandpa->x = 800;
            grandpa->y = 200;
            grandpa->setPosition(800, 200);
        }
        setHeroDetectable(false);
        return;
    }
    GameScore::ShowScore(this);
}

void GameScene::ReleaseAll() {
    unscheduleUpdate();
    // A forced step or the gift still open goes with the level; the tips of
    // the next level must not wait for a gift that is gone.
    dropFreeze(stepfreeze);
    if (overlay4) sGlobal::isShowNewTip = false;
    barriers.clear();
    road.clear();
    selectedtool = nullptr; // an entry of toolnodes
    toolnodes.clear();
    collisions.clear();
    // Entities made in the last frame belong to this level too: left in
    // preobjects they would join the next level's first frame.
    for (auto* list : {&objects, &preobjects}) {
        for (const auto& e : list->snapshot()) {
            e->stopAllActions();
            if (e->loopsound != 0) engine::audio().stopEffect(e->loopsound);
        }
        list->clear();
    }
    person = nullptr;
    setHeroEntity(nullptr);
    eButcher_m_eButcher = nullptr;
    ttarget = nullptr;
}
