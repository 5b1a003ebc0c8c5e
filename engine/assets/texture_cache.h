// Textures by asset name. A texture is made on first request with its pixel
// size read from the picture's header (PNG, JPEG), without decoding pixels,
// and kept until removed. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "engine/assets/texture.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

class TextureCache {
public:
    // The texture of an asset, loaded on first use. Keyed by the resolved
    // file path, so one picture reached by two names is one texture; its
    // path() is that resolved path. Null and one log line when the picture
    // is missing or not a PNG/JPEG.
    RefPtr<Texture> get(const std::string& name);
    // The cached texture, if any, without loading or logging.
    RefPtr<Texture> find(const std::string& name) const;
    // Adds a texture made elsewhere (render targets, tests) under a key.
    void add(const std::string& key, RefPtr<Texture> texture);
    void remove(const std::string& name);
    void clear();
    size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

// The process-wide texture cache.
TextureCache& textures();

// Pixel size from a PNG (IHDR) or baseline/progressive JPEG (SOFn) header.
std::optional<Size> imageSizeFromHeader(std::span<const uint8_t> bytes);

} // namespace engine
