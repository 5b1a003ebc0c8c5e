// The animation catalogue: entities ask for frame animations by a kind
// prefix and an action suffix ("role" + "run" for the hero's run). The
// animations themselves come from the animation files the start scene loads
// into the engine's animation cache. Main thread only.
#pragma once

#include "engine/actions/animate.h"
#include "engine/core/ref.h"

// The name prefix of a RoleType: "role" (hero), "cook", "clown",
// "maidservant", "scarecrow", "butcher", "cakebomb", "bird" (43); "" for
// every other value.
const char* animationPrefix(int type);

// A new animate action (not running) for prefix(type) + suffix, or null when
// the cache has no such animation or the name would be longer than 31
// characters. Callers skip the animation on null, as each of them says.
engine::RefPtr<engine::Animate> getAnimateFromType(int type, const char* suffix);
