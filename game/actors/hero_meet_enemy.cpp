// Meeting a guard (RoleType 10-14) while they overlap and are about level.
// Coming from behind means walking the way the guard faces, toward its back.
// From behind with the hammer he kills it, with the spell book he takes a
// cook over; from behind with no tool, touching its middle turns it back
// and leaves it blind and out of reach for 5 seconds. Met from the front
// he is caught, unless he is walking away from a guard that faces away; the
// maidservant and the scarecrow never catch him this way (they raise the
// alarm and carry him off, in their own classes).
#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/assets/texture_cache.h"
#include "engine/assets/tmx_map.h"
#include "engine/core/log.h"
#include "game/actors/animations.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/level/tool_node.h"
#include "game/shell/audio.h"
#include "game/shell/global.h"

using engine::Rect;

namespace {

constexpr int kToolHammer = 1;
constexpr int kToolSpellBook = 2;
constexpr float kTurnedBackSeconds = 5;
constexpr int kScoreForAGuard = 20;

int selectedTool(GameScene* scene) {
    return scene && scene->selectedtool ? scene->selectedtool->toolid : 0;
}

// A trigger id of 1401-1499 given to the hero is spent by his first blow:
// it becomes its last two digits and fires.
void spendBlowTrigger(Hero& hero) {
    if (hero.triggerid >= 1401 && hero.triggerid <= 1499) {
        hero.triggerid %= 100;
        hero.TryTrigger();
    }
}

void swingHammer(Hero& hero, Origin* enemy) {
    enemy->dead = 1;
    enemy->cause = kHammerItem;
    spendBlowTrigger(hero);
    if (hero.state != Hero::kSwinging) {
        hero.stopLoopSound();
        playEffect("music/zhujue_fachui.mp3");
        hero.stopAllActions();
        hero.setFlipX(hero.vx < 0);
        std::vector<engine::RefPtr<engine::Action>> steps;
        if (auto beat = getAnimateFromType(kHero, "beat")) steps.push_back(beat);
        steps.push_back(hero.overCall(3));
        hero.runAction(engine::Sequence::create(steps));
        hero.state = Hero::kSwinging;
        hero.active = 0;
        if (hero.scene) hero.scene->road.clear();
    }
    if (hero.scene) hero.scene->RemoveTool();
}

// The map's hint sign now tells how the control ends: the "maptip" layer
// takes the remove-magic picture (laid out like the sign's own).
void showRemoveMagicMapTip(GameScene& scene) {
    engine::TMXLayer* layer = scene.map ? scene.map->layer("maptip") : nullptr;
    if (!layer) {
        engine::log::warn("hero: the level asks for the remove-magic map tip but has no \"maptip\" layer");
        return;
    }
    // A missing picture is logged by the cache; the sign then stays as it is.
    if (auto picture = engine::textures().get("maptip/maptip1_4_2.png")) layer->setTexture(picture);
}

// The spell book on a cook: he becomes the cook at callback 3.
void takeOver(Hero& hero, Origin* cook) {
    GameScene* scene = hero.scene;
    spendBlowTrigger(hero);
    if (!sGlobal::bTip[4] && scene && scene->removemagictip) {
        sGlobal::bTip[4] = true;
        showRemoveMagicMapTip(*scene);
    }
    hero.detectable = 0;
    hero.weight += cook->weight;
    if (cook->state != Hero::kTakingOver) {
        cook->state = Hero::kTakingOver;
        cook->stopAllActions();
        cook->active = 0;
        cook->canmove = false;
        cook->cause = kSpellBookItem;
    }
    hero.controlledenemy = cook;
    if (hero.state != Hero::kTakingOver) {
        hero.controlled = cook->type;
        hero.state = Hero::kTakingOver;
        hero.active = 0;
        if (scene) scene->TopTableItem(nullptr);
        if (auto control = getAnimateFromType(kHero, "control")) {
            hero.setAnchorPoint({0.5f, 0.5f});
            hero.yoffset = static_cast<int>(hero.height / 2);
            hero.stopAllActions();
            hero.setFlipX(hero.vx < 0);
            std::vector<engine::RefPtr<engine::Action>> spell{hero.overCall(7), engine::ScaleTo::create(0.6f, 10)};
            if (auto magic = getAnimateFromType(kHero, "controlmagic")) spell.push_back(magic);
            hero.runAction(
                engine::Sequence::create({control, engine::Spawn::create(spell), hero.overCall(3)}));
        } else {
            // Without the spell's pictures he turns into the cook at once.
            hero.setSpriteFrame("cookpeep1.png");
            hero.runAction(engine::Sequence::create({hero.overCall(3)}));
        }
        if (scene) scene->road.clear();
    }
    playEffect("music/zhujue_kongzhi1.mp3");
}

} // namespace

void Hero::meetEnemy(Origin* enemy) {
    if (!detectable || enemy->dizzyframes > 0 || enemy->frozenleft > 0) return;
    bool rightOfIt = x >= enemy->x;
    bool fromBehind = (rightOfIt && vx < 0 && enemy->vx <= 0) || (!rightOfIt && vx > 0 && enemy->vx >= 0);

    if (fromBehind) {
        int tool = selectedTool(scene);
        if (tool == kToolHammer) {
            sGlobal::killscores += kScoreForAGuard;
            swingHammer(*this, enemy);
        } else if (tool == kToolSpellBook) {
            if (enemy->type == kCook) {
                sGlobal::killscores += kScoreForAGuard;
                takeOver(*this, enemy);
            } else {
                enemy->vx = -enemy->vx;
            }
        } else if (tool == 0) {
            // A maidservant running to her bed is not turned.
            if (enemy->type == kMaidservant && enemy->speed > basespeed) return;
            Rect middle(enemy->x + 4 * enemy->width / 9, enemy->y, enemy->width / 9, enemy->height);
            if (middle.intersectsRect(GetBound())) {
                enemy->vx = -enemy->vx;
                enemy->sightcooldown = kTurnedBackSeconds;
                enemy->active = 0;
            }
        }
        // Any other tool does nothing to a guard met from behind.
        return;
    }

    bool walkingAway = (rightOfIt && vx >= 0 && enemy->vx <= 0) || (!rightOfIt && vx <= 0 && enemy->vx >= 0);
    if (walkingAway || enemy->type == kMaidservant || enemy->type == kScarecrow) return;
    detectable = 0;
    active = 0;
    dead = 1;
    vx = enemy->vx;
}
