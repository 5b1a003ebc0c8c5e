/*
 * Throws a standing hero into the air in two stages. collisioncheck starts the squash and marks
 * both sides busy; the end of that sequence calls actionOver, which launches the hero and makes
 * the trampoline ready again.
 */
#include "game/mechanisms/e_trampoline.h"

#include <vector>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "game/actors/animations.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

eTrampoline::eTrampoline(GameScene* owner) : Origin(owner) {
    type = kTrampoline;
    initFromFrameName("trampoline.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    if (scene) scene->g_add(this, 3);
    objects.push(this);
    collisions.push(this);
}

int eTrampoline::logic(float) {
    if (dead != 0) return 0;
    Drop();
    setPosition(x, y);
    return 1;
}

void eTrampoline::collisioncheck(Origin* other) {
    if (!other || other->type != kHero || state == kSquashing) return;
    auto* hero = static_cast<Hero*>(other);
    if (hero->state == Hero::kAirborne || hero->steering()) return;
    if (!scene || !scene->road.empty()) return;
    // Both states change at once, so the next frame's overlap is turned away by the tests above.
    state = kSquashing;
    hero->stopAllActions();
    hero->state = Hero::kAirborne;
    if (auto bounce = getAnimateFromType(kHero, "trampolinee")) hero->runAction(bounce);
    // Flattened to a tenth of its height in 0.5 s and back in 0.1 s, so the launch comes 0.6 s
    // after the touch.
    runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.5f, 1, 0.1f), engine::ScaleTo::create(0.1f, 1, 1), overCall(1)}));
}

void eTrampoline::actionOver(engine::Node*, int) {
    Hero* hero = person;
    if (!hero || hero->dead != 0) return; // no launch; the trampoline stays squashed
    hero->y += 8;
    hero->setPosition(hero->x, hero->y);
    // Measured from the height already raised by 8. A hero at x 200 lands at 270 when vx is
    // positive and at 130 otherwise, zero included.
    engine::Vec2 target(hero->vx > 0 ? hero->x + 70 : hero->x - 70, sGlobal::tilex * 6 + hero->y - height);
    hero->runAction(engine::Sequence::create({engine::JumpTo::create(0.8f, target, 150, 1), hero->overCall(5)}));
    // Ready from the launch on, not the landing; until then the hero's airborne state holds off a
    // new squash.
    state = kReady;
}
