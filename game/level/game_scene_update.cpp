// One frame of a running level, in a fixed order: stamina, achievement
// pop-ups, the clock, the gifts and guided tips of the first levels, the
// time limit, a decided level (level_end.cpp), and otherwise the world step:
// new entities join `objects`, every overlapping pair of `collisions` is told
// in both directions, and every entity's logic runs, the finished ones being
// unlinked during the pass (the next one moves into their place).
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/gui/gui_layer.h"
#include "engine/scene/char_atlas_label.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/services/settings.h"
#include "game/level/game_scene.h"
#include "game/level/level_end_state.h"
#include "game/level/level_hero.h"
#include "game/level/pending_hooks.h"
#include "game/overlays/game_tip.h"
#include "game/overlays/stamina.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/shell/numbers.h"
#include "game/shell/time.h"
#include "game/store/write_path.h"

namespace {

// Marks a tip's row as shown (primary buffer, one-shot writer).
void markTipShown(const char* tipname) {
    if (formatsql(sGlobal::sqlstr, "update toveltip set isshow=1 where tipname='%s'", tipname)) runsql();
}

} // namespace

void GameScene::update(float dt) {
    // 1-2.
    updateTimer();
    showAchievementPopup();
    // 3.
    if (!clockstopped) elapsed += dt;
    // 4-6.
    if (parent()) runNewItemGifts();
    runBedTips(dt);
    if (sGlobal::level == 4 && elapsed > 5 && !sGlobal::bTip[9]) {
        Origin* hero = heroEntity();
        if (hero && hero->dead == 0) {
            sGlobal::bTip[9] = true;
            markTipShown("forceshoptip");
            engine::Node* shop = uilayer ? uilayer->getChildByTag(102) : nullptr;
            engine::Vec2 at = shop ? shop->position() : engine::Vec2{};
            ShowForceTip({at.x, at.y - 5}, 3);
        }
    }
    // 7. Past the time limit the shop button pulses (in normal play too).
    if (elapsed >= timelimit && shoppulse == 0) {
        if (engine::Node* shop = uilayer ? uilayer->getChildByTag(102) : nullptr)
            shop->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::FadeTo::create(1, 100), engine::FadeTo::create(1, 255)})));
        shoppulse = 1;
    }
    // 8.
    if (sGlobal::gamemode == 1) runChallengeCountdown();
    // 9.
    if (sGlobal::isover != 0 && !handleFailure()) return;
    if (sGlobal::ispass != 0) {
        handleWin();
        return;
    }
    // 10.
    worldStep(dt);
    runGuidedTips();
}

void GameScene::showAchievementPopup() {
    if (achievementqueue.empty()) return;
    LevelEndState& st = levelEndState();
    int now = clocktimeGetTime();
    if (static_cast<uint32_t>(now) - static_cast<uint32_t>(st.lastpopup) <= 3500u) return;
    st.lastpopup = now;
    int id = achievementqueue.front();
    achievementqueue.erase(achievementqueue.begin());
    auto banner = engine::Sprite::createFromFrameName("achievementtipbk.png");
    banner->setPosition(480, 320);
    auto text = engine::Label::create(id >= 1 && id <= 54 ? sGlobal::achievementarr[id] : std::string(), "", 20);
    text->setAnchorPoint({0, 0});
    text->setPosition(94, 55);
    banner->addChild(text);
    addChild(banner, 100);
    banner->runAction(engine::Sequence::create(
        {engine::Delay::create(2),
         engine::Spawn::create({engine::MoveBy::create(1, {0, 50}), engine::FadeOut::create(1)}),
         engine::CallWithCode::create([this](engine::Node* n, int code) { actionOver(n, code); }, 3)}));
}

void GameScene::runNewItemGifts() {
    struct Gift {
        int level;
        int* shown;
        const char* key;
        bool waitsForStaminaTip;
    };
    const Gift gifts[] = {{1, &sGlobal::newget1, "newget1", true},
                          {2, &sGlobal::newget2, "newget2", false},
                          {3, &sGlobal::newget3, "newget3", false}};
    for (const Gift& g : gifts) {
        if (sGlobal::level != g.level || *g.shown == 1) continue;
        if (g.waitsForStaminaTip && sGlobal::tiliTip == 0) continue;
        *g.shown = 1;
        engine::settings().setInt(g.key, 1);
        sGlobal::isShowNewTip = true;
        ShowNewTip(0);
    }
}

void GameScene::runBedTips(float dt) {
    if (sGlobal::level != 1 || !entered || sGlobal::tiliTip == 0 || sGlobal::isShowNewTip) return;
    Origin* hero = heroEntity();
    if (!hero) return;
    if (!sGlobal::bTip[8]) {
        tiptimer += dt;
        if (tiptimer <= 0.5f) return;
        sGlobal::bTip[8] = true;
        markTipShown("forcebedtip");
        engine::Vec2 p;
        for (const auto& e : collisions)
            if (e->type == kBed && absTrunc(e->x - hero->x) < absTrunc(p.x - hero->x)) p = {e->x, e->y};
        ShowForceNotTip({p.x + 17, p.y + 40}, 13);
    } else if (!sGlobal::isOneLeavelTwoBed) {
        tiptimer += dt;
        if (tiptimer <= 0.5f) return;
        for (const auto& e : collisions) {
            if (e->type != kBed) continue;
            if (hero->x < e->x + 210) {
                bedpoint = {e->x, e->y};
                sGlobal::isOneLeavelTwoBed = true;
                engine::settings().setBool("isOneLeavelTwoBed", true);
                ShowForceNotTip({e->x + 17, e->y + 40}, 13);
            }
            break; // only the first bed counts
        }
    }
}

void GameScene::runChallengeCountdown() {
    char text[32];
    if (elapsed <= timelimit) {
        float r = timelimit - elapsed;
        if (challengebar && timelimit > 0) challengebar->setTextureRect(engine::Rect(0, 0, r * 250 / timelimit, 13));
        int whole = static_cast<int>(r);
        std::snprintf(text, sizeof text, "%02d:%03d", whole, static_cast<int>((r - static_cast<float>(whole)) * 1000));
    } else {
        std::snprintf(text, sizeof text, "00:000");
        // Time is up once: a level already decided is not lost again.
        if (decided_ == 0) sGlobal::isover = 1;
    }
    if (challengelabel) challengelabel->setString(text);
}

void GameScene::worldStep(float dt) {
    // Entities made during the last frame join the logic list.
    for (const auto& e : preobjects) objects.push(e.get());
    preobjects.clear();

    // Overlap pass. Reactions may change activity, positions and the list
    // itself, so every pair reads the current state.
    for (size_t i = 0; i < collisions.size(); ++i) {
        engine::RefPtr<Origin> a = collisions[i];
        for (size_t j = i + 1; j < collisions.size(); ++j) {
            if (!a->active || a->dead) break;
            Origin* b = collisions[j];
            if (!b->active || b->dead) continue;
            if (!a->GetBound().intersectsRect(b->GetBound())) continue;
            engine::RefPtr<Origin> keep = b;
            a->collisioncheck(b);
            b->collisioncheck(a.get());
        }
    }

    // Logic pass.
    for (size_t i = 0; i < objects.size();) {
        engine::RefPtr<Origin> e = objects[i];
        if (e->logic(dt) != 0) {
            ++i;
            continue;
        }
        if (ttarget == e.get()) ttarget = nullptr;
        if (i < objects.size() && objects[i] == e.get())
            objects.removeAt(i);
        else
            objects.remove(e.get());
        collisions.remove(e.get());
        barriers.remove(e.get());
        e->removeFromParent(true);
    }
}

void GameScene::runGuidedTips() {
    using namespace sGlobal;
    if (!isShowNewTip && level == 4 && movetip && !bTip[0] && tiliTip != 0) {
        movetip = 0;
        bTip[0] = true;
        markTipShown("movetip");
        GameTip::ShowTip(this, GameTip::kMoveTip);
    }
    // The pick-up tip is a picture of level 3 only: elsewhere its flags
    // stay unset, so that level still shows it.
    if (!isShowNewTip && tooltip && !bTip[tooltip] && tiliTip != 0 && !isTip6 && level == 3) {
        isTip6 = true;
        engine::settings().setBool("isTip6", true);
        markTipShown("picktip");
        GameTip::ShowTip(this, 6);
    }
    struct LevelTip {
        int level;
        bool* shown;
        const char* key;
        int tip;
    };
    const LevelTip tips[] = {
        {7, &isTip9, "isTip9", 9}, {2, &isTip3, "isTip3", 3}, {5, &isTip7, "isTip7", 7}, {9, &isTip4, "isTip4", 4}};
    for (const LevelTip& t : tips) {
        if (isShowNewTip || level != t.level || *t.shown) continue;
        *t.shown = true;
        engine::settings().setBool(t.key, true);
        GameTip::ShowTip(this, t.tip);
    }
}
