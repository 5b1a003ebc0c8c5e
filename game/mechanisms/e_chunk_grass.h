// eChunkGrass1 ... eChunkGrass7: grass tufts that grow around stones, one
// picture each ("chunkgrass<N>.png"). Tufts 1-6 sit in front of the stones
// (role batch z 21), the tall tuft 7 in front of them too (z 22). Scenery
// only: in no list.
#pragma once

#include "game/actors/origin.h"

template <int N>
class eChunkGrass : public Origin {
    static_assert(N >= 1 && N <= 7, "tufts are numbered 1 to 7");

public:
    explicit eChunkGrass(GameScene* scene);
    const char* kind() const override;
};

using eChunkGrass1 = eChunkGrass<1>;
using eChunkGrass2 = eChunkGrass<2>;
using eChunkGrass3 = eChunkGrass<3>;
using eChunkGrass4 = eChunkGrass<4>;
using eChunkGrass5 = eChunkGrass<5>;
using eChunkGrass6 = eChunkGrass<6>;
using eChunkGrass7 = eChunkGrass<7>;
