/*
 * Sets its own type, picture, glow and lists instead of calling setUpItem; when the flight ends,
 * the key is retired and a separate icon sprite takes its place in the row.
 */
#include "game/mechanisms/e_key.h"

#include "engine/actions/composite_actions.h"
#include "engine/scene/sprite.h"
#include "game/actors/animations.h"
#include "game/level/game_scene.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"

eKey::eKey(GameScene* owner) : eTool(owner) {
    type = kKey;
    initFromFrameName("key.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    auto glow = engine::Sprite::createFromFrameName("keyeffect0.png");
    glow->setAnchorPoint({0, 0});
    glow->setPosition(480, 320);
    // If the animation is not found, the glow still shows as a still frame.
    if (auto anim = getAnimateFromType(kNoKind, "keyeffect")) glow->runAction(engine::RepeatForever::create(anim));
    effect = glow;
    if (scene) {
        scene->addChild(this, 18);
        scene->addChild(glow, 19);
    }
    objects.push(this);
    collisions.push(this);
}

void eKey::actionOver(engine::Node*, int data) {
    dead = 1;
    if (!scene) return;
    auto icon = engine::Sprite::create("tovellevel_1/key.png");
    // Icons stand 25 apart: data 1 gives x 130, 2 gives 155 and 3 gives 180.
    icon->setPosition(130 + 25.0f * static_cast<float>(data - 1), sGlobal::maph - 40);
    scene->addChild(icon, 40);
}
