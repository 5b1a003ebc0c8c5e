// Sprite frames by name, loaded from plist sprite sheets (formats 0 to 3).
// Main thread only.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/plist.h"
#include "engine/assets/sprite_frame.h"
#include "engine/assets/texture.h"
#include "engine/core/ref.h"

namespace engine {

class SpriteFrameCache {
public:
    // Adds every frame of a sheet. The texture is named by the sheet's
    // metadata (textureFileName, else realTextureFileName, relative to the
    // plist), else the plist's name with ".png". Returns false with one log
    // line when the sheet or its texture cannot be read. A sheet already
    // loaded is not read again.
    bool addSpriteSheet(const std::string& plist);
    // The same with a texture asset named by the caller (as the game does:
    // "role.plist" with "role.png").
    bool addSpriteSheet(const std::string& plist, const std::string& textureName);
    // Frames of an already parsed sheet on a given texture; returns the
    // number of frames added. Used by the loaders above, tools and tests.
    int addSpriteFrames(const PlistValue& sheet, RefPtr<Texture> texture);

    // Adds or replaces one frame.
    void addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name);

    // The frame, or null and one log line when there is none.
    RefPtr<SpriteFrame> get(const std::string& name) const;
    // The frame or null, silently.
    RefPtr<SpriteFrame> find(const std::string& name) const;
    bool has(const std::string& name) const { return frames_.count(name) != 0; }

    void remove(const std::string& name);
    void clear();
    size_t size() const { return frames_.size(); }

private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_set<std::string> loadedSheets_;
};

// The process-wide sprite-frame cache.
SpriteFrameCache& spriteFrames();

} // namespace engine
