/*
 * Each upload is recorded twice: as a serial and name on the engine texture, and as a name in the
 * registry entry of that serial. textureFor finds or makes the upload and fills both records. When
 * the backend data of an engine texture is destroyed, its names move from live to released, and
 * takeReleasedTextures hands them to the renderer, the only one to delete them. unregisterRenderer
 * drops the entry, after which the destructor skips that serial.
 */
#include "engine/backend/gles/gles_texture.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/assets/file_utils.h"
#include "engine/assets/texture.h"
#include "engine/backend/gles/picture_decoder.h"
#include "engine/core/log.h"

namespace engine::gles {
namespace {

struct RendererTextures {
    std::unordered_set<GLuint> live;
    std::vector<GLuint> released;
};

// Never destroyed: textures in the process-wide cache may outlive any
// static we could destroy at exit.
std::unordered_map<uint64_t, RendererTextures>& registry() {
    static auto* r = new std::unordered_map<uint64_t, RendererTextures>;
    return *r;
}

// `failed` belongs to the texture, not to a serial: after one failed upload textureFor returns 0
// for every renderer, without reading the file again.
struct GlesTextureData : Texture::BackendData {
    bool failed = false;
    std::vector<std::pair<uint64_t, GLuint>> uploads;

    ~GlesTextureData() override {
        for (auto& [serial, name] : uploads) {
            auto it = registry().find(serial);
            if (it == registry().end()) continue; // its renderer is gone, and the name with it
            it->second.live.erase(name);
            it->second.released.push_back(name);
        }
    }
};

// The cast gives null both for a texture without backend data and for one holding another
// backend's data; either way the slot gets a fresh, empty record.
GlesTextureData* dataFor(const Texture& texture) {
    if (auto* d = dynamic_cast<GlesTextureData*>(texture.backendData())) return d;
    auto made = std::make_unique<GlesTextureData>();
    GlesTextureData* d = made.get();
    // The backend data is a cache hung on the texture; the texture itself
    // (path, size) does not change.
    const_cast<Texture&>(texture).setBackendData(std::move(made));
    return d;
}

GLuint upload(const Texture& texture, int maxSide) {
    auto bytes = readFile(texture.path());
    if (!bytes) {
        log::warn("gles: cannot read picture %s", texture.path().c_str());
        return 0;
    }
    std::string why;
    Picture p = decodePicture(*bytes, &why);
    if (p.empty()) {
        log::warn("gles: cannot decode picture %s: %s", texture.path().c_str(), why.c_str());
        return 0;
    }
    if (p.width > maxSide || p.height > maxSide) {
        log::warn("gles: picture %s is %dx%d pixels, more than this GL's %d", texture.path().c_str(), p.width,
                  p.height, maxSide);
        return 0;
    }
    // Reading, decoding and the size check come first, so their early returns have no GL name to
    // delete.
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) {
        log::warn("gles: no texture name for %s (GL error 0x%x)", texture.path().c_str(), glGetError());
        return 0;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Pictures are drawn pixel for pixel or stretched as the desktop
    // renderer stretches them: the nearest texel, no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // OpenGL ES 2 samples a texture whose sides are not powers of two only with clamped edges and
    // a filter without mipmaps; otherwise it reads as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Empties the queue of older errors, so that the check after glTexImage2D reports this upload
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        log::warn("gles: cannot upload picture %s (GL error 0x%x)", texture.path().c_str(), e);
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

} // namespace

uint64_t registerRenderer() {
    // Counts from 1 and never hands out a serial twice, so uploads left from a lost context cannot
    // match a new one.
    static uint64_t next = 0;
    uint64_t serial = ++next;
    registry()[serial];
    return serial;
}

void unregisterRenderer(uint64_t serial) {
    registry().erase(serial);
}

std::vector<GLuint> takeReleasedTextures(uint64_t serial) {
    auto it = registry().find(serial);
    if (it == registry().end()) return {};
    // The exchange leaves the list empty, so each name is handed out for deletion once.
    return std::exchange(it->second.released, {});
}

std::vector<GLuint> liveTextures(uint64_t serial) {
    auto it = registry().find(serial);
    if (it == registry().end()) return {};
    // A copy: the names stay in live until their textures go or the serial is unregistered.
    return {it->second.live.begin(), it->second.live.end()};
}

GLuint textureFor(const Texture& texture, uint64_t serial, int maxSide) {
    GlesTextureData* d = dataFor(texture);
    if (d->failed) return 0;
    for (auto& [s, name] : d->uploads)
        if (s == serial) return name;
    GLuint name = upload(texture, maxSide);
    if (name == 0) {
        d->failed = true;
        return 0;
    }
    // Forget uploads of renderers that are gone (their names went with them).
    std::erase_if(d->uploads, [](const auto& u) { return !registry().count(u.first); });
    d->uploads.emplace_back(serial, name);
    registry()[serial].live.insert(name);
    return name;
}

} // namespace engine::gles
