/*
 * Turns a kind number and an action suffix into a fresh Animate by joining them into one name and
 * looking it up in the engine's shared animation cache, so the animation files must be loaded
 * before the first request.
 */
#include "game/actors/animations.h"

#include <cstdio>

#include "engine/assets/animation_cache.h"
#include "engine/core/log.h"
#include "game/actors/origin.h"

const char* animationPrefix(int type) {
    switch (type) {
    case kHero: return "role";
    case kCook: return "cook";
    case kClown: return "clown";
    case kMaidservant: return "maidservant";
    case kScarecrow: return "scarecrow";
    case kButcher: return "butcher";
    case kCakebomb: return "cakebomb";
    case kSmallBirdPrefix: return "bird";
    // With an empty prefix the suffix alone is the name; eEnemy::startDying asks for "died" this
    // way.
    default: return "";
    }
}

engine::RefPtr<engine::Animate> getAnimateFromType(int type, const char* suffix) {
    // Names are at most 31 characters; a longer one names no animation of ours.
    char name[32];
    int n = std::snprintf(name, sizeof name, "%s%s", animationPrefix(type), suffix ? suffix : "");
    // snprintf returns the length the full name needs, so 32 or more means it was cut.
    if (n < 0 || n >= static_cast<int>(sizeof name)) {
        engine::log::warn("animations: name %s%s is too long", animationPrefix(type), suffix ? suffix : "");
        return nullptr;
    }
    engine::RefPtr<engine::Animation> animation = engine::animations().get(name);
    if (!animation) return nullptr;
    return engine::Animate::create(animation.get());
}
