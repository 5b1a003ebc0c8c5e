/*
 * A constructor only: the shadow has its own image file, so it is added to the scene directly.
 */
#include "game/mechanisms/e_chunk_shadow.h"

#include "game/level/game_scene.h"

eChunkShadow::eChunkShadow(GameScene* owner) : Origin(owner) {
    type = kNoKind;
    initFromFile("chunkshadow.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    if (scene) scene->addChild(this, 20);
}
