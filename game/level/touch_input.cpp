// The level scene's own touch handling: the HUD (priority -129) and the tool
// strip see a touch first; a tap anywhere else sends the hero toward the
// tapped place and, with a tool selected, aims it at the enemy tapped.
// There is no camera: the layer is scaled to the window, so a window point
// divided by the scale is the map point.
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/director/touch_dispatcher.h"
#include "engine/scene/label.h"
#include "engine/scene/particle_system.h"
#include "game/actors/hero.h"
#include "game/level/game_scene.h"
#include "game/level/pending_hooks.h"
#include "game/level/touch_input.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

LevelTouch handleLevelTouch(GameScene& scene, engine::Touch& touch) {
    // 1. A touch that begins in the strip is the strip's.
    if (toolStripTouchBegan(&scene, touch)) return LevelTouch::Strip;

    // 2-3. The map point, marked by a burst.
    engine::Vec2 p(touch.location.x / sGlobal::xscale, touch.location.y / sGlobal::yscale);
    if (scene.touchparticle) {
        scene.touchparticle->resetSystem();
        scene.touchparticle->setPosition(p);
    }

    // 4-5. Claimed from here on; the hero's centre goes to the tap.
    Hero* hero = person;
    if (!hero) return LevelTouch::NoHero;
    engine::Vec2 target(p.x - hero->width / 2, p.y);
    if (!scene.findRoad(target)) {
        // 6. Unreachable: a rising, fading message; the old path stays.
        auto message = engine::Label::create(sGlobal::tip10, "", 40);
        message->setPosition(480, 320);
        scene.addChild(message, 100);
        GameScene* owner = &scene;
        message->runAction(engine::Sequence::create(
            {engine::Delay::create(1),
             engine::Spawn::create({engine::MoveBy::create(1, {0, 50}), engine::FadeOut::create(1)}),
             engine::CallWithCode::create([owner](engine::Node* n, int code) { owner->actionOver(n, code); }, 3)}));
        return LevelTouch::Unreachable;
    }

    // 7. With a tool selected, the tapped enemy (the last one in the list
    // when several overlap) becomes the target.
    if (scene.selectedtool) {
        ttarget = nullptr;
        for (const auto& e : collisions)
            if (isEnemyType(e->type) && e->GetBound().containsPoint(p)) ttarget = e.get();
    }
    return LevelTouch::PathFound;
}

bool GameScene::onTouchBegan(engine::Touch& touch) {
    return handleLevelTouch(*this, touch) != LevelTouch::Strip;
}
