// The held tools and the end of a take-over. A tap on the hammer or the
// spell book selects it (the hero then carries it and uses it on a guard he
// meets from behind, hero_meet_enemy.cpp) or, tapped again, puts it away.
// While the hero steers a cook the hammer does nothing and the spell book's
// cell ends the control and spends the book.
#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/core/log.h"
#include "engine/scene/sprite.h"
#include "game/actors/animations.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/overlays/tool_effects.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

namespace {

constexpr int kPlainHeroWeight = 10;

bool controlsAnEnemy(const Hero& hero) { return hero.weight > kPlainHeroWeight; }

// Selects `entry`, or puts it away when it is the selected tool already.
// Returns whether it was put away.
bool toggleHeldTool(GameScene& scene, Hero& hero, ToolNode* entry) {
    sGlobal::isusetool = 1;
    // The idle loop starts again with the picture of the tool now held.
    if (hero.state != Hero::kHidden) hero.state = Hero::kIdle;
    if (entry && entry == scene.selectedtool) {
        scene.selectedtool = nullptr;
        return true;
    }
    scene.selectedtool = entry;
    return false;
}

} // namespace

void GameScene::HammerEffect(ToolNode* node) {
    Hero* hero = person;
    if (!hero || controlsAnEnemy(*hero)) return;
    if (toggleHeldTool(*this, *hero, node)) {
        hero->width = hero->contentSize().width;
        hero->height = hero->contentSize().height;
    }
}

void GameScene::SpellBookEffect(ToolNode* node) {
    Hero* hero = person;
    if (!hero) return;
    if (controlsAnEnemy(*hero)) {
        // The book itself is spent, even when a pick-up or another tool has
        // taken the selection since the take-over.
        spendTool(*this, node ? node : selectedtool, false);
        RemoveMagicEffect(nullptr);
        return;
    }
    toggleHeldTool(*this, *hero, node);
}

void GameScene::RemoveMagicEffect(ToolNode*) {
    Hero* hero = person;
    if (!hero) return;
    if (!controlsAnEnemy(*hero) && !hero->steering()) {
        // Nothing to end: the hero keeps his place, picture and cover.
        engine::log::debug("tools: remove magic with no guard under control, nothing to end");
        return;
    }
    // A puff of smoke where he stood.
    auto puff = engine::Sprite::createFromFrameName("died0.png");
    puff->setAnchorPoint({0, 0});
    puff->setPosition(hero->x, hero->y);
    g_add(puff.get(), 10);
    std::vector<engine::RefPtr<engine::Action>> steps;
    if (auto smoke = getAnimateFromType(kNoKind, "died")) steps.push_back(smoke);
    steps.push_back(engine::CallWithCode::create([](engine::Node* n, int) { n->removeFromParent(true); }));
    puff->runAction(engine::Sequence::create(steps));

    if (hero->indicator) {
        hero->indicator->removeFromParent(true);
        hero->indicator = nullptr;
    }
    if (hero->state == Hero::kTakingOver) {
        // Ended while the spell still runs: its growth and its end are
        // dropped, and the cook it was taking is gone as it would have been.
        hero->stopAllActions();
        hero->setScale(1);
        hero->setAnchorPoint({0, 0});
        hero->yoffset = 0;
        if (hero->controlledenemy && hero->controlledenemy->dead == 0) {
            hero->controlledenemy->dead = 2;
            hero->controlledenemy->setVisible(false);
        }
        hero->active = 1;
    }
    hero->controlledenemy = nullptr;
    hero->state = Hero::kIdle;
    hero->setSpriteFrame("rolewait1.png");
    hero->width = hero->contentSize().width;
    hero->height = hero->contentSize().height;
    hero->x += 20;
    if (hero->x + hero->width > sGlobal::mapw) hero->x = sGlobal::mapw - hero->width;
    hero->weight = kPlainHeroWeight;
    hero->detectable = 1;
    hero->controlled = 0;
    TopTableItem(nullptr);
}
