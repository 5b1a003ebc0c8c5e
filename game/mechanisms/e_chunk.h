// eChunk: a stone lying on the floor. The first two worlds have grey field
// stones, the later ones brown rock chunks. Scenery only: in no list.
#pragma once

#include "game/actors/origin.h"

class eChunk : public Origin {
public:
    // "stone1.png" in world index 0-1, "chunk.png" from 2 on; role batch (z 19).
    explicit eChunk(GameScene* scene);
    const char* kind() const override { return "eChunk"; }
};
