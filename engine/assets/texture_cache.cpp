/*
 * Maps names to textures and makes a texture on demand from the first bytes of the picture file.
 * get() tries the name as a literal key, then as a resolved file path, and only then reads the
 * file. find() and remove() take the same two steps without loading, so textures stored by add()
 * and those read from files can share one map.
 */
#include "engine/assets/texture_cache.h"

#include <cstdio>
#include <vector>

#include "engine/assets/file_utils.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// The first bytes of a file: enough for a PNG header or a JPEG frame header
// behind the usual metadata segments.
std::vector<uint8_t> readHead(const std::string& fsPath, size_t limit) {
    std::vector<uint8_t> out;
    std::FILE* f = std::fopen(fsPath.c_str(), "rb");
    if (!f) return out;
    out.resize(limit);
    size_t n = std::fread(out.data(), 1, limit, f);
    std::fclose(f);
    // Cut to what was really read, so a short file leaves no zero bytes that could be taken for
    // picture data.
    out.resize(n);
    return out;
}

} // namespace

RefPtr<Texture> TextureCache::get(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second; // added under a key
    if (!path::isSafeAssetName(name)) {
        log::warn("textures: refused picture name '%s'", name.c_str());
        return nullptr;
    }
    std::string full = files().fullPath(name);
    if (full.empty()) {
        log::warn("textures: missing picture '%s'", name.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(full); it != textures_.end()) return it->second;
    auto head = readHead(full, 256 * 1024);
    auto size = imageSizeFromHeader(head);
    // Failures are not remembered: the next get() of this name tries the file again and logs
    // again.
    if (!size) {
        log::warn("textures: '%s' is not a readable PNG or JPEG", name.c_str());
        return nullptr;
    }
    auto tex = make<Texture>(full, *size);
    textures_[full] = tex;
    return tex;
}

RefPtr<Texture> TextureCache::find(const std::string& name) const {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    if (!path::isSafeAssetName(name)) return nullptr;
    std::string full = files().fullPath(name);
    if (full.empty()) return nullptr;
    auto it = textures_.find(full);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::add(const std::string& key, RefPtr<Texture> texture) {
    if (!texture) {
        log::warn("textures: null texture refused for '%s'", key.c_str());
        return;
    }
    textures_[key] = std::move(texture);
}

void TextureCache::remove(const std::string& name) {
    // The literal key goes first, and the resolved path is tried only when that key was absent, so
    // one call drops at most one entry.
    if (textures_.erase(name)) return;
    if (!path::isSafeAssetName(name)) return;
    std::string full = files().fullPath(name);
    if (!full.empty()) textures_.erase(full);
}

void TextureCache::clear() { textures_.clear(); }

TextureCache& textures() {
    static TextureCache instance;
    return instance;
}

} // namespace engine
