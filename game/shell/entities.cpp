#include "game/shell/entities.h"

#include "game/actors/origin.h"

// Owned by the process and never released: entities still listed at exit
// are not destroyed after the engine has gone.
engine::RefArray<Origin>& objects = *new engine::RefArray<Origin>;
engine::RefArray<Origin>& preobjects = *new engine::RefArray<Origin>;
engine::RefArray<Origin>& collisions = *new engine::RefArray<Origin>;
Hero* person = nullptr;
Origin* ttarget = nullptr;
