// eChunkShadow: the soft shadow under a stone. A picture of its own
// ("chunkshadow.png") on the level layer (z 20); in no list.
#pragma once

#include "game/actors/origin.h"

class eChunkShadow : public Origin {
public:
    explicit eChunkShadow(GameScene* scene);
    const char* kind() const override { return "eChunkShadow"; }
};
