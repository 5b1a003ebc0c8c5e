/*
 * Sets up a faint, still picture at a place in the level; being left out of `collisions`, it is
 * found by searching `objects`.
 */
#include "game/mechanisms/e_scarecrow_shadow.h"

#include "game/level/game_scene.h"
#include "game/shell/entities.h"

eScarecrowShadow::eScarecrowShadow(GameScene* owner) : Origin(owner) {
    type = kScarecrowShadow;
    initFromFrameName("scarecrowtransmit6.png");
    setAnchorPoint({0, 0});
    setOpacity(50);
    width = contentSize().width;
    height = contentSize().height;
    if (scene) scene->g_add(this, 4);
    objects.push(this);
}
