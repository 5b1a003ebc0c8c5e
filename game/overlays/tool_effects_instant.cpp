// The tools that act on the level at once: the dizziness charm drops a mine
// at the hero's feet, frost freezes every visible guard, ruin (once a level)
// destroys what stands on the map and opens the inner door, the eye reveals
// the level's hidden thing.
#include <cstdio>
#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/core/log.h"
#include "engine/gui/gui_layer.h"
#include "engine/scene/sprite.h"
#include "game/actors/animations.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/mechanisms/door_inside.h"
#include "game/mechanisms/e_landmine.h"
#include "game/overlays/tool_effects.h"
#include "game/shell/audio.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/store/writers.h"

namespace {

constexpr int kPlainHeroWeight = 10;
constexpr int kScoreForAGuard = 20;
constexpr int kFirstSuitTag = 10001, kLastSuitTag = 10005;

// Whether `wanted` is still a hidden-thing button on the HUD. It is compared,
// never followed: once collected, the button is gone and the pointer stale.
bool suitButtonShown(const engine::Node* root, const engine::Node* wanted) {
    if (!root || !wanted) return false;
    for (const auto& child : root->children()) {
        if (child.get() == wanted && child->tag() >= kFirstSuitTag && child->tag() <= kLastSuitTag) return true;
        if (suitButtonShown(child.get(), wanted)) return true;
    }
    return false;
}

void freeze(GameScene& scene, Origin& enemy) {
    enemy.frozenleft = enemy.frozenframes;
    enemy.pause();
    if (enemy.iceeffect) return; // frozen already: only the count starts again
    enemy.loopsound = playEffect("music/jidong.mp3");
    auto ice = engine::Sprite::createFromFrameName("frozeneffect1.png");
    ice->setAnchorPoint({0, 0});
    ice->setOpacity(200);
    ice->setPosition(enemy.x, enemy.y);
    if (auto anim = getAnimateFromType(kNoKind, "frozeneffect")) ice->runAction(anim);
    scene.addChild(ice.get(), 22);
    enemy.iceeffect = ice;
}

// What ruin spares: keys, the hero, dizziness mines and trampolines.
bool spared(int type) {
    return type == kKey || type == kHero || type == kLandmine || type == kTrampoline;
}

} // namespace

void GameScene::DizzinessEnemy(ToolNode* node) {
    sGlobal::isusetool = 1;
    Hero* hero = person;
    if (!hero || hero->weight > kPlainHeroWeight) return;
    spendTool(*this, node, false);
    eLandmine::create(this, {hero->x, hero->y + static_cast<float>(hero->yoffset)});
}

void GameScene::FrozenEffect(ToolNode* node) {
    sGlobal::isusetool = 1;
    SuccessAll();
    spendTool(*this, node, true);
    std::vector<Origin*> enemies;
    // A dying guard is left to its end: paused, its smoke would never finish.
    for (const auto& e : collisions)
        if (isEnemyType(e->type) && e->isVisible() && e->dead == 0) enemies.push_back(e.get());
    for (Origin* e : enemies) freeze(*this, *e);
}

void GameScene::RuinEffect(ToolNode* node) {
    if (ruinused) return; // once a level; the second is not spent
    ruinused = 1;
    sGlobal::isusetool = 1;
    int count = raiseToolCounter(sGlobal::ruinnum);
    updateachievement("ruinnum", sGlobal::ruinnum);
    if (int banner = bannerForCount(count, {{1, 32}, {50, 33}})) achievementqueue.push_back(banner);
    SuccessAll();
    spendTool(*this, node, true);

    std::vector<engine::RefPtr<Origin>> all(collisions.begin(), collisions.end());
    for (const auto& e : all) {
        if (e->type == kInnerDoor) {
            if (auto* door = dynamic_cast<DoorInside*>(e.get())) {
                door->stopAllActions();
                door->openDoor();
            }
        } else if (e->dead == 0 && !spared(e->type)) {
            // One that is dying or done already (a cook taken over) is left
            // to its end and scores nothing more.
            e->dead = 1;
            if (isEnemyType(e->type)) sGlobal::killscores += kScoreForAGuard;
        }
    }
    if (Hero* hero = person) {
        hero->setVisible(true);
        hero->state = Hero::kIdle;
        hero->detectable = 1;
        hero->active = 1;
    }
}

void GameScene::EyeEffect(ToolNode* node) {
    if (suitButtonShown(uilayer, suitbutton)) {
        // Shown: the next tap on it collects it.
        suitbutton->setOpacity(100);
    } else {
        // No hidden thing in this level, or it has been collected.
        showFloatingMessage(*this, sGlobal::tip9, 32);
    }
    spendTool(*this, node, false);
}
