/*
 * Turns parsed sprite sheets into named SpriteFrame objects and keeps them in one map.
 * addSpriteSheet finds the plist and its texture, then hands both to addSpriteFrames, which picks
 * a reader by the sheet's format number. The readers bring the different layouts to one FrameData,
 * so the range check and the building of frames do not depend on the format. A sheet's name goes
 * into loadedSheets_ only after both the plist and the texture were read, so a failed load can be
 * tried again.
 */
#include "engine/assets/sprite_frame_cache.h"

#include <cmath>

#include "engine/assets/file_utils.h"
#include "engine/assets/texture_cache.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// An originalSize of zero width means the sheet gave none; the SpriteFrame constructor then uses
// the rectangle's size.
struct FrameData {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

// Accepts 0 up to but not including 1,000,000; -1, NaN and infinity fail.
bool sane(float v) { return std::isfinite(v) && v >= 0 && v < 1e6f; }

// The rectangle must have an area, so a size of 0 fails although sane() lets it through. Offsets
// need only be finite, because a trimmed frame's centre can lie on either side of the untrimmed
// one.
bool saneFrame(const FrameData& f) {
    return sane(f.rect.origin.x) && sane(f.rect.origin.y) && sane(f.rect.size.width) &&
           sane(f.rect.size.height) && f.rect.size.width > 0 && f.rect.size.height > 0 &&
           std::isfinite(f.offset.x) && std::isfinite(f.offset.y) && sane(f.originalSize.width) &&
           sane(f.originalSize.height);
}

// Format 0: plain numbers.
std::optional<FrameData> readFormat0(const PlistValue& d) {
    FrameData f;
    // Missing keys read as 0, so an entry without "width" comes out with no area and is dropped by
    // saneFrame rather than here.
    f.rect = Rect(d["x"].asFloat(), d["y"].asFloat(), d["width"].asFloat(), d["height"].asFloat());
    f.offset = Vec2(d["offsetX"].asFloat(), d["offsetY"].asFloat());
    // Sizes are taken by magnitude: an originalWidth of -64 gives 64 instead of failing saneFrame.
    f.originalSize = Size(std::fabs(d["originalWidth"].asFloat()), std::fabs(d["originalHeight"].asFloat()));
    return f;
}

// Formats 1 and 2: brace strings; 2 adds "rotated".
std::optional<FrameData> readFormat12(const PlistValue& d, int format) {
    FrameData f;
    // Only the rectangle is required; a missing offset or source size falls back to zero below.
    auto rect = rectFromString(d["frame"].asString());
    if (!rect) return std::nullopt;
    f.rect = *rect;
    // Format 1 frames stay unrotated even if the key is present.
    if (format == 2) f.rotated = d["rotated"].asBool();
    f.offset = vec2FromString(d["offset"].asString()).value_or(Vec2());
    f.originalSize = sizeFromString(d["sourceSize"].asString()).value_or(Size());
    return f;
}

// Format 3: sprite size and offset separate from the texture rectangle.
std::optional<FrameData> readFormat3(const PlistValue& d) {
    FrameData f;
    auto size = sizeFromString(d["spriteSize"].asString());
    auto texRect = rectFromString(d["textureRect"].asString());
    if (!size || !texRect) return std::nullopt;
    // Only the origin comes from textureRect. With "{{10,20},{30,40}}" and a spriteSize of
    // "{28,36}" the rectangle starts at (10,20) and measures 28x36.
    f.rect = Rect(texRect->origin, *size);
    f.rotated = d["textureRotated"].asBool();
    f.offset = vec2FromString(d["spriteOffset"].asString()).value_or(Vec2());
    f.originalSize = sizeFromString(d["spriteSourceSize"].asString()).value_or(Size());
    return f;
}

} // namespace

int SpriteFrameCache::addSpriteFrames(const PlistValue& sheet, RefPtr<Texture> texture) {
    const PlistValue& frames = sheet["frames"];
    if (!frames.isDict()) {
        log::warn("sprite frames: sheet has no \"frames\" dictionary");
        return 0;
    }
    if (!texture) {
        log::warn("sprite frames: sheet has no texture");
        return 0;
    }
    // A missing key gives the shared null value, which can be indexed again, so a sheet without
    // metadata is read as format 0.
    int64_t format = sheet["metadata"]["format"].asInt(0);
    if (format < 0 || format > 3) {
        log::warn("sprite frames: sheet format %lld is not supported", static_cast<long long>(format));
        return 0;
    }
    int added = 0, bad = 0;
    // A malformed entry is counted and skipped, so it does not cost the sheet its other frames;
    // the total is logged once at the end.
    for (auto& [name, d] : frames.entries()) {
        if (!d.isDict()) {
            ++bad;
            continue;
        }
        std::optional<FrameData> f;
        switch (format) {
        case 0: f = readFormat0(d); break;
        case 1:
        case 2: f = readFormat12(d, static_cast<int>(format)); break;
        default: f = readFormat3(d); break;
        }
        if (!f || !saneFrame(*f)) {
            ++bad;
            continue;
        }
        auto frame = make<SpriteFrame>(texture, f->rect, f->rotated, f->offset, f->originalSize);
        // Replaces a frame of the same name, even one from another sheet. Holders of the old frame
        // keep it alive through their own RefPtr.
        frames_[name] = frame;
        ++added;
        if (format == 3) {
            // An alias is a second key to the same SpriteFrame object, and it is not counted in
            // the result.
            for (auto& alias : d["aliases"].items())
                if (alias.isString() && !alias.asString().empty()) frames_[alias.asString()] = frame;
        }
    }
    if (bad) log::warn("sprite frames: %d malformed frame(s) left out", bad);
    return added;
}

bool SpriteFrameCache::addSpriteSheet(const std::string& plist) {
    if (loadedSheets_.count(plist)) return true;
    PlistValue sheet = loadPlist(plist);
    if (!sheet) return false;
    const PlistValue& meta = sheet["metadata"];
    std::string texName = meta["textureFileName"].asString();
    if (texName.empty()) texName = meta["realTextureFileName"].asString();
    std::string resolved;
    if (texName.empty()) {
        resolved = plist;
        size_t dot = resolved.find_last_of('.');
        size_t slash = resolved.find_last_of('/');
        // The dot counts only after the last slash: "ui/role.plist" becomes "ui/role.png", and
        // "ui.v2/role" becomes "ui.v2/role.png" rather than "ui.png".
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) resolved.erase(dot);
        resolved += ".png";
    } else {
        resolved = path::resolveRelative(plist, texName);
        if (resolved.empty()) return false;
    }
    RefPtr<Texture> tex = textures().get(resolved);
    if (!tex) return false;
    addSpriteFrames(sheet, tex);
    loadedSheets_.insert(plist);
    return true;
}

bool SpriteFrameCache::addSpriteSheet(const std::string& plist, const std::string& textureName) {
    // The plist name alone decides: a second call with another textureName returns true and leaves
    // the frames on the first texture.
    if (loadedSheets_.count(plist)) return true;
    RefPtr<Texture> tex = textures().get(textureName);
    if (!tex) return false;
    PlistValue sheet = loadPlist(plist);
    if (!sheet) return false;
    addSpriteFrames(sheet, tex);
    loadedSheets_.insert(plist);
    return true;
}

void SpriteFrameCache::addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name) {
    // Refusing null keeps every stored entry non-null, so has() and find() agree.
    if (!frame) {
        log::warn("sprite frames: null frame refused for '%s'", name.c_str());
        return;
    }
    frames_[name] = std::move(frame);
}

RefPtr<SpriteFrame> SpriteFrameCache::get(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        log::warn("sprite frames: no frame '%s'", name.c_str());
        return nullptr;
    }
    return it->second;
}

RefPtr<SpriteFrame> SpriteFrameCache::find(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::remove(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::clear() {
    frames_.clear();
    // Both must be emptied together. If the names stayed, addSpriteSheet would return true without
    // reading the sheet, and its frames would be missing.
    loadedSheets_.clear();
}

SpriteFrameCache& spriteFrames() {
    static SpriteFrameCache instance;
    return instance;
}

} // namespace engine
