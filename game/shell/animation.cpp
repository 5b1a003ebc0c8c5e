/*
 * Turns a numbered run of sprite frames into a cached animation, which is then looked up by its
 * prefix.
 */
#include "game/shell/animation.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets/animation_cache.h"

void addAnimation(const char* prefix, int first, int last, float delay) {
    if (!prefix) return;
    std::vector<std::string> names;
    char name[256];
    // "died", 0, 2 gives died0.png, died1.png and died2.png; a last below first gives no names.
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, "%s%d.png", prefix, i);
        names.emplace_back(name);
    }
    engine::RefPtr<engine::Animation> animation = engine::animationFromFrameNames(names, delay);
    engine::animations().addAnimation(animation.get(), prefix);
}
