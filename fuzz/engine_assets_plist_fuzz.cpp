// Property-list reader and the readers built on it (sprite sheets, animation
// files): any bytes give a value tree or null, never a crash or a hang.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/animation_cache.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/plist.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"

namespace {

// Touches every value so none of the reader's work is skipped. Numbers are
// mixed in by their bits: a width may be negative, huge or NaN.
uint64_t walk(const engine::PlistValue& v, int depth) {
    uint64_t n = v.asString().size() + static_cast<uint64_t>(static_cast<int64_t>(v.asInt())) + (v.asBool() ? 1 : 0) +
                 v.data().size();
    if (v.isString()) {
        if (auto r = engine::rectFromString(v.asString())) n += std::bit_cast<uint32_t>(r->size.width);
    }
    for (auto& item : v.items()) n += walk(item, depth + 1);
    for (auto& [key, item] : v.entries()) n += key.size() + walk(item, depth + 1);
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::log::setSink([](engine::log::Level, const std::string&) {});
        engine::files().setAssetRoot("/nonexistent/tovel-fuzz");
        return true;
    }();
    (void)ready;
    engine::PlistValue v = engine::parsePlist(std::string_view(reinterpret_cast<const char*>(data), size));
    if (v.isNull()) return 0;
    uint64_t n = walk(v, 0);
    engine::SpriteFrameCache frames;
    n += static_cast<uint64_t>(frames.addSpriteFrames(v, engine::make<engine::Texture>("fuzz", engine::Size(512, 512))));
    engine::AnimationCache anims;
    anims.addAnimations(v, "anims/f.plist");
    n += anims.size();
    return n == 0xFFFFFFFFFFFFull ? 1 : 0;
}
