/*
 * Turns animation plists into Animation objects held by name. addAnimationFile loads the plist and
 * passes it to addAnimations, which loads the sheets the plist names, then builds each entry with
 * the reader for its version and stores it. The order matters: the readers look frames up in the
 * sprite-frame cache, so the sheets must be there first. A missing frame is only counted by the
 * reader; addAnimations does the logging.
 */
#include "engine/assets/animation_cache.h"

#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Version 1: {frames: [name...], delay: seconds}.
RefPtr<Animation> readVersion1(const PlistValue& d, int& missing) {
    auto anim = make<Animation>();
    anim->setDelayPerUnit(d["delay"].asFloat(0.1f));
    for (auto& f : d["frames"].items()) {
        RefPtr<SpriteFrame> frame = spriteFrames().find(f.asString());
        if (frame) anim->addFrame(frame);
        else ++missing;
    }
    return anim;
}

// Version 2: {frames: [{spriteframe, delayUnits}...], delayPerUnit, loops, restoreOriginalFrame}.
RefPtr<Animation> readVersion2(const PlistValue& d, int& missing) {
    auto anim = make<Animation>();
    anim->setDelayPerUnit(d["delayPerUnit"].asFloat(0.1f));
    int64_t loops = d["loops"].asInt(1);
    // Clamped while still 64 bits wide, so 5000000000 becomes 1000000 instead of wrapping in the
    // cast; 0 and negative counts become 1.
    anim->setLoops(loops > 1000000 ? 1000000 : static_cast<int>(loops < 1 ? 1 : loops));
    anim->setRestoreOriginalFrame(d["restoreOriginalFrame"].asBool());
    for (auto& f : d["frames"].items()) {
        RefPtr<SpriteFrame> frame = spriteFrames().find(f["spriteframe"].asString());
        if (!frame) {
            // The frame's delay units go with it, so the animation gets shorter: units 1, 2, 1 at
            // 0.1 s last 0.4 s, but 0.2 s without the middle frame.
            ++missing;
            continue;
        }
        float units = f["delayUnits"].asFloat(1);
        // addFrame only corrects units that are not above 0, so the upper bound is kept here. NaN
        // fails both comparisons and also gives 1.
        anim->addFrame(frame, units > 0 && units < 1e6f ? units : 1);
    }
    return anim;
}

} // namespace

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) {
        log::warn("animations: null animation refused for '%s'", name.c_str());
        return;
    }
    animations_[name] = animation;
}

bool AnimationCache::addAnimationFile(const std::string& plist) {
    PlistValue root = loadPlist(plist);
    if (!root) return false;
    return addAnimations(root, plist);
}

bool AnimationCache::addAnimations(const PlistValue& root, const std::string& plistName) {
    const PlistValue& anims = root["animations"];
    if (!anims.isDict()) {
        log::warn("animations: '%s' has no \"animations\" dictionary", plistName.c_str());
        return false;
    }
    const PlistValue& props = root["properties"];
    // Any format of 2 or more is read as version 2, anything lower as version 1.
    int64_t version = props["format"].asInt(1);
    for (auto& sheet : props["spritesheets"].items()) {
        std::string name = sheet.asString();
        if (name.empty()) continue;
        // The name is tried as written first, then relative to the plist. If neither exists, the
        // written name is still passed on.
        if (!files().exists(name) && path::isSafeAssetName(name)) {
            std::string beside = path::joinRelative(plistName, name);
            if (!beside.empty() && files().exists(beside)) name = beside;
        }
        spriteFrames().addSpriteSheet(name);
    }
    for (auto& [name, d] : anims.entries()) {
        if (!d.isDict()) {
            log::warn("animations: '%s' in '%s' is not a dictionary", name.c_str(), plistName.c_str());
            continue;
        }
        int missing = 0;
        RefPtr<Animation> anim = version >= 2 ? readVersion2(d, missing) : readVersion1(d, missing);
        // Skipping here leaves an animation stored earlier under this name in place.
        if (anim->frames().empty()) {
            log::warn("animations: '%s' has no frame in the sprite-frame cache; left out", name.c_str());
            continue;
        }
        if (missing) log::warn("animations: '%s': %d frame(s) not in the sprite-frame cache", name.c_str(), missing);
        animations_[name] = anim;
    }
    // True means the dictionary was found, even if every entry in it was skipped.
    return true;
}

RefPtr<Animation> AnimationCache::get(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second;
}

void AnimationCache::remove(const std::string& name) { animations_.erase(name); }
void AnimationCache::clear() { animations_.clear(); }

AnimationCache& animations() {
    static AnimationCache instance;
    return instance;
}

RefPtr<Animation> animationFromFrameNames(const std::vector<std::string>& names, float delay) {
    auto anim = make<Animation>();
    anim->setDelayPerUnit(delay);
    // A null result is dropped by addFrame, so the animation may end up empty. It is not stored in
    // the cache.
    for (auto& n : names) anim->addFrame(spriteFrames().get(n)); // get() logs a missing one
    return anim;
}

} // namespace engine
