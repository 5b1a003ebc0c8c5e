#include "game/level/level_hero.h"

namespace {
Origin* hero = nullptr; // kept alive by the entity lists
}

Origin* heroEntity() {
    return hero;
}

void setHeroEntity(Origin* h) {
    hero = h;
}
