/*
 * Sets up a shimmering patch that is listed for overlap tests and holds no logic of its own.
 */
#include "game/mechanisms/e_shadow.h"

#include "engine/actions/composite_actions.h"
#include "game/actors/animations.h"
#include "game/level/game_scene.h"
#include "game/shell/entities.h"

eShadow::eShadow(GameScene* owner) : Origin(owner) {
    type = kShadow;
    initFromFrameName("unmatchedeffect0.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    // Without the animation the patch simply stays on its first frame.
    if (auto shimmer = getAnimateFromType(kNoKind, "unmatchedeffect"))
        runAction(engine::RepeatForever::create(shimmer));
    if (scene) scene->addChild(this, 19);
    collisions.push(this);
}
