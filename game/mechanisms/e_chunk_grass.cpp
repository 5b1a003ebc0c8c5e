/*
 * Builds a tuft from its number N, which picks the frame, the depth and the kind string.
 */
#include "game/mechanisms/e_chunk_grass.h"

#include <cstdio>

#include "game/level/game_scene.h"

template <int N>
eChunkGrass<N>::eChunkGrass(GameScene* owner) : Origin(owner) {
    type = kNoKind;
    char frame[32];
    std::snprintf(frame, sizeof frame, "chunkgrass%d.png", N);
    initFromFrameName(frame);
    setAnchorPoint({0, 0});
    width = contentSize().width;
    height = contentSize().height;
    if (scene) scene->g_add(this, N == 7 ? 22 : 21);
}

template <int N>
const char* eChunkGrass<N>::kind() const {
    static const char* const names[] = {"eChunkGrass1", "eChunkGrass2", "eChunkGrass3", "eChunkGrass4",
                                        "eChunkGrass5", "eChunkGrass6", "eChunkGrass7"};
    // N starts at 1 and the array at 0, so tuft 7 reads names[6].
    return names[N - 1];
}

// The member bodies are defined in this source, so each tuft used elsewhere must be instantiated
// here or linking fails.
template class eChunkGrass<1>;
template class eChunkGrass<2>;
template class eChunkGrass<3>;
template class eChunkGrass<4>;
template class eChunkGrass<5>;
template class eChunkGrass<6>;
template class eChunkGrass<7>;
