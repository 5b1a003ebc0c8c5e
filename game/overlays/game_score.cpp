// The level result. Opening it: the screen id becomes 9 (no sound plays
// through the game's wrappers), the first-clear bonus is paid, the layout
// and the first star with its burst appear; the other two stars follow at
// 0.4 s steps. Each frame refills stamina, counts the shown numbers up by a
// fiftieth of their targets and, every second, moves the fireworks.
#include "game/overlays/game_score.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/state_archive.h"
#include "engine/gui/atlas_label.h"
#include "engine/gui/gui_layer.h"
#include "engine/scene/particle_system.h"
#include "engine/services/audio.h"
#include "game/level/game_scene.h"
#include "game/level/level_start.h"
#include "game/level/pending_hooks.h"
#include "game/overlays/mask_layer.h"
#include "game/overlays/stamina.h"
#include "game/shell/audio.h"
#include "game/shell/global.h"
#include "game/shell/hooks.h"
#include "game/shell/time.h"
#include "game/store/database.h"
#include "game/store/schema.h"
#include "game/store/write_path.h"
#include "game/store/writers.h"

namespace {

const char* const kLayout = "tovelscore_1/tovelscore_1.json";
const char* const kBurst = "pass.plist";
const char* const kCounterNames[3] = {"bonus", "time", "score"};

// The fireworks' clock: one time stamp for the whole run of the app, taken
// on the first frame any result overlay runs.
struct Fireworks {
    bool started = false;
    int stamp = 0;
};
Fireworks& fireworksClock() {
    static Fireworks f;
    return f;
}

void playWinSound() {
    if (sGlobal::havesound) engine::audio().playEffect("music/tongguan.mp3", false);
}

} // namespace

GameScore* GameScore::ShowScore(GameScene* scene) {
    if (!scene) return nullptr;
    auto overlay = engine::make<GameScore>();
    if (!overlay->init(scene)) return nullptr;
    scene->addChild(overlay, 100);
    scene->unscheduleUpdate();
    return overlay.get();
}

GameScore::GameScore() = default;

bool GameScore::init(GameScene* scene) {
    scene_ = scene;
    // 1. No sound under the result but its own.
    savedsceneid_ = sGlobal::cursceneid;
    sGlobal::cursceneid = 9;
    engine::audio().stopAllEffects();
    engine::audio().stopMusic(false);
    // 2. Black at opacity 100 behind the result.
    setContentSize({960, 640});
    addBackdrop(this, {0, 0, 0, 100});
    // 3.
    payFirstClearBonus();
    // 4. The fireworks.
    auto fireworks = engine::ParticleSystem::create(kBurst);
    fireworks->setPosition(480, 320);
    fireworks_ = fireworks.get();
    addChild(fireworks, 10);
    playWinSound();
    // 5. The layout; without it the result still counts and pays, and its
    // buttons stay reachable through pressButton.
    auto gui = engine::GuiLayer::create();
    gui_ = gui.get();
    gui_->setTouchPriority(-131);
    addChild(gui, 3);
    if (gui_->addLayout(kLayout)) {
        for (const char* name : {"star1", "star2", "star3"})
            if (engine::Widget* star = gui_->widget(name)) star->setVisible(false);
        const struct {
            const char* name;
            int tag;
        } buttons[] = {{"info", kInfo}, {"redo", kRedo}, {"continue", kContinue}};
        for (const auto& b : buttons) {
            engine::Widget* w = gui_->widget(b.name);
            if (!w) continue;
            w->setTag(b.tag);
            w->setTouchListener([this](engine::Widget* sender, engine::TouchEventType type) { touchEvent(sender, type); });
        }
    }
    // 6. The stars.
    lightNextStar();
    schedule("stars", [this](float) { lightNextStar(); }, 0.4f, 2);
    return true;
}

void GameScore::payFirstClearBonus() {
    bool challenge = sGlobal::gamemode == 1;
    char sql[80];
    std::snprintf(sql, sizeof sql, "select * from tovellevel where level=%d", sGlobal::level);
    SqlRows rows = sql_select(sql);
    int paid = 1;
    if (!rows.intAt(0, challenge ? kLevelIsModeGet : kLevelIsGet, paid)) {
        // Without the level's row the payment could not be recorded, and it
        // would be paid again on every win.
        engine::log::warn("score: no stored row for level %d, no first-clear bonus", sGlobal::level);
        return;
    }
    if (paid != 0) return;
    if (challenge) {
        bonus_ = sGlobal::bigworldnum > 4 ? 10 * (3 * sGlobal::smallnum + 3) : 10 * 2 * (sGlobal::smallnum + 1);
        if (formatsql(sGlobal::sqlstr, "update tovellevel set ismodeget=1 where level=%d", sGlobal::level)) runsql();
    } else {
        bonus_ = 10 * (sGlobal::smallnum + 1);
        if (formatsql(sGlobal::sqlstr, "update tovellevel set isget=1 where level=%d", sGlobal::level)) runsql();
    }
    sGlobal::money += bonus_;
    updatemoney();
}

void GameScore::lightNextStar() {
    static const float at[3][2] = {{340, 440}, {480, 500}, {620, 440}};
    if (stars_ >= 3) return;
    burst(at[stars_][0], at[stars_][1]);
    ++stars_;
    if (gui_) {
        std::string name = "star" + std::to_string(stars_);
        if (engine::Widget* star = engine::findWidgetIn(gui_, name)) star->setVisible(true);
    }
}

void GameScore::burst(float x, float y) {
    auto b = engine::ParticleSystem::create(kBurst);
    b->setPosition(x, y);
    b->setAutoRemoveOnFinish(true);
    addChild(b, 10);
}

void GameScore::onEnter() {
    engine::Layer::onEnter();
    setTouchPriority(-130);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    scheduleUpdate();
}

void GameScore::update(float) {
    // 1.
    updateTimer();
    // 2. The counters.
    const float targets[3] = {static_cast<float>(bonus_), scene_ ? scene_->elapsed : 0.0f,
                              static_cast<float>(sGlobal::scores)};
    for (int i = 0; i < 3; ++i) {
        if (counters_[i] < targets[i])
            counters_[i] += targets[i] / 50;
        else
            counters_[i] = targets[i];
        if (!gui_) continue;
        if (auto* label = dynamic_cast<engine::AtlasLabel*>(engine::findWidgetIn(gui_, kCounterNames[i])))
            label->setString(std::to_string(static_cast<int>(counters_[i])));
    }
    // 3. Fireworks.
    Fireworks& f = fireworksClock();
    int now = clocktimeGetTime();
    if (!f.started) {
        f.started = true;
        f.stamp = now;
    }
    if (static_cast<uint32_t>(now) - static_cast<uint32_t>(f.stamp) >= 1000u) {
        f.stamp = now;
        long r1 = engine::random().next(), r2 = engine::random().next();
        fireworks_->setPosition(static_cast<float>(80 + r1 % 800), static_cast<float>(40 + r2 % 560));
        fireworks_->resetSystem();
        playWinSound();
    }
}

int GameScore::shownCounter(int which) const {
    return which >= 0 && which < 3 ? static_cast<int>(counters_[which]) : 0;
}

void GameScore::touchEvent(engine::Widget* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !sender) return;
    pressButton(sender->tag());
}

void GameScore::leaveLevel() {
    if (scene_) scene_->ReleaseAll();
    unscheduleUpdate();
    sGlobal::cursceneid = savedsceneid_;
}

void GameScore::pressButton(int tag) {
    if (leaving_) return;
    engine::RefPtr<GameScore> keep(this); // a new scene may replace this one
    switch (tag) {
    case kRedo:
        if (!canStartLevel(sGlobal::level)) return; // nothing happens
        leaveLevel();
        // A map that is there but cannot be built leaves the result up: its
        // level grid button still leads off.
        leaving_ = startLevelScene();
        break;
    case kContinue:
        leaveLevel();
        leaving_ = true;
        continueToNextLevel();
        break;
    case kInfo:
        leaveLevel();
        leaving_ = true;
        if (gui_) gui_->unscheduleUpdate();
        openLevelGrid();
        break;
    default:
        break;
    }
}

void GameScore::continueToNextLevel() {
    const int level = sGlobal::level, small = sGlobal::smallnum, world = sGlobal::bigworldnum;
    sGlobal::level += 1;
    sGlobal::smallnum += 1;
    if (sGlobal::smallnum > 14) {
        sGlobal::smallnum = 0;
        sGlobal::bigworldnum += 1;
        if (sGlobal::bigworldnum > 5) { // after the last level there is no world to go on to
            sGlobal::level = level;
            sGlobal::smallnum = small;
            sGlobal::bigworldnum = world;
            runStartScene();
            return;
        }
        // The keys of every level up to the end of the new world.
        char sql[96];
        std::snprintf(sql, sizeof sql, "select sum(keynum) from tovellevel where level>%d and level<%d", 0,
                      15 * sGlobal::bigworldnum + 16);
        int keys = 0;
        sql_select(sql).intAt(0, 0, keys);
        if (keys < sGlobal::needkeynum[sGlobal::bigworldnum]) {
            openWorldSelection();
            return;
        }
    }
    if (startLevelScene()) return;
    // No next level to play (a pack whose last world is not complete): the
    // numbers go back to the level that was won, and the start scene opens.
    sGlobal::level = level;
    sGlobal::smallnum = small;
    sGlobal::bigworldnum = world;
    runStartScene();
}

void GameScore::visitState(engine::StateArchive& a) {
    engine::Layer::visitState(a);
    a.field("scene_", scene_);
    a.field("savedsceneid_", savedsceneid_);
    a.field("bonus_", bonus_);
    a.field("counters_", counters_);
    a.field("stars_", stars_);
    a.field("fireworks_", fireworks_);
    a.field("gui_", gui_);
    a.field("leaving_", leaving_);
}

void visitGameScoreState(engine::StateArchive& a) {
    Fireworks& f = fireworksClock();
    a.field("fireworksClock.started", f.started);
    a.field("fireworksClock.stamp", f.stamp);
}
