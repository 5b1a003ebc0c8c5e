/*
 * A constructor only: the frame must be loaded before width and height are read, since both come
 * from it.
 */
#include "game/mechanisms/e_chunk.h"

#include "game/level/game_scene.h"
#include "game/shell/global.h"

eChunk::eChunk(GameScene* owner) : Origin(owner) {
    type = kNoKind;
    initFromFrameName(sGlobal::bigworldnum <= 1 ? "stone1.png" : "chunk.png");
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    if (scene) scene->g_add(this, 19);
}
