// Frame animations by name: added by code or loaded from animation plists
// (version 1: "frames" names and "delay"; version 2: frames of
// {spriteframe, delayUnits}, delayPerUnit, loops, restoreOriginalFrame, and
// the sheets to load first under properties/spritesheets). Frames come from
// the sprite-frame cache. Main thread only.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/animation.h"
#include "engine/assets/plist.h"
#include "engine/core/ref.h"

namespace engine {

class AnimationCache {
public:
    // Stores (or replaces) an animation under a name; a null one is refused.
    void addAnimation(Animation* animation, const std::string& name);
    // Every animation of a plist. Returns false with one log line when the
    // file cannot be read or has no "animations" dictionary. An animation
    // without any frame in the sprite-frame cache is skipped with a log line.
    bool addAnimationFile(const std::string& plist);
    // The same for a parsed plist; plistName resolves the sheets it names.
    bool addAnimations(const PlistValue& root, const std::string& plistName = {});

    // The animation, or null when absent (no log: callers probe names).
    RefPtr<Animation> get(const std::string& name) const;
    bool has(const std::string& name) const { return animations_.count(name) != 0; }
    void remove(const std::string& name);
    void clear();
    size_t size() const { return animations_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

// The process-wide animation cache.
AnimationCache& animations();

// An animation of the named frames from the sprite-frame cache, each shown
// for delay seconds; names the cache lacks are left out (one log line each).
RefPtr<Animation> animationFromFrameNames(const std::vector<std::string>& names, float delay);

} // namespace engine
