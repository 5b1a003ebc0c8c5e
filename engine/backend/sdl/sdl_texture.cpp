#include "engine/backend/sdl/sdl_texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <string>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/task_queue.h"

#include "engine/assets/texture.h"
#include "engine/core/log.h"

namespace engine::sdl {
namespace {

// Never destroyed: textures in the process-wide cache may outlive any
// static we could destroy at exit.
std::unordered_set<uint64_t>& liveRenderers() {
    static auto* live = new std::unordered_set<uint64_t>;
    return *live;
}

struct SdlTextureData : Texture::BackendData {
    SDL_Surface* surface = nullptr;
    bool failed = false;
    std::vector<std::pair<uint64_t, SDL_Texture*>> uploads;

    ~SdlTextureData() override {
        for (auto& [serial, tex] : uploads)
            if (liveRenderers().count(serial)) SDL_DestroyTexture(tex);
        if (surface) SDL_FreeSurface(surface);
    }
};

// Any thread: SDL's surface calls touch no renderer.
SDL_Surface* decode(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    // ARGB8888 is what the software renderer draws into: its blits then need no
    // conversion (its fastest path).
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

SdlTextureData* dataFor(const Texture& texture) {
    if (auto* d = dynamic_cast<SdlTextureData*>(texture.backendData())) return d;
    auto made = std::make_unique<SdlTextureData>();
    SdlTextureData* d = made.get();
    d->surface = decode(texture.path());
    if (!d->surface) {
        d->failed = true;
        log::warn("sdl: cannot decode picture %s: %s", texture.path().c_str(), SDL_GetError());
    }
    // The backend data is a cache hung on the texture; the texture itself
    // (path, size) does not change.
    const_cast<Texture&>(texture).setBackendData(std::move(made));
    return d;
}

} // namespace

uint64_t registerRenderer() {
    static uint64_t next = 0;
    uint64_t serial = ++next;
    liveRenderers().insert(serial);
    return serial;
}

void unregisterRenderer(uint64_t serial) {
    liveRenderers().erase(serial);
}

void decodeInBackground(const RefPtr<Texture>& texture) {
    if (!texture || texture->backendData()) return;
    // Reference counts are not atomic: the texture stays in a shared holder
    // that only the main thread opens.
    auto keep = std::make_shared<RefPtr<Texture>>(texture);
    mainQueue().beginBackgroundWork();
    std::thread([keep, path = texture->path()] {
        SDL_Surface* surface = decode(path);
        mainQueue().post([keep, surface] {
            RefPtr<Texture> t = *keep;
            keep->reset();
            if (!surface) return; // the first draw decodes again and says why
            if (t->backendData()) {
                SDL_FreeSurface(surface); // drawn meanwhile
                return;
            }
            auto made = std::make_unique<SdlTextureData>();
            made->surface = surface;
            t->setBackendData(std::move(made));
        });
        mainQueue().endBackgroundWork();
    }).detach();
}

SDL_Surface* surfaceFor(const Texture& texture) {
    SdlTextureData* d = dataFor(texture);
    return d->failed ? nullptr : d->surface;
}

SDL_Texture* textureFor(const Texture& texture, SDL_Renderer* renderer, uint64_t serial) {
    SdlTextureData* d = dataFor(texture);
    if (d->failed) return nullptr;
    for (auto& [s, tex] : d->uploads)
        if (s == serial) return tex;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, d->surface);
    if (!tex) {
        log::warn("sdl: cannot upload picture %s: %s", texture.path().c_str(), SDL_GetError());
        d->failed = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Drop uploads of renderers that are gone (their SDL textures went with them).
    std::erase_if(d->uploads, [](const auto& u) { return !liveRenderers().count(u.first); });
    d->uploads.emplace_back(serial, tex);
    return tex;
}

} // namespace engine::sdl
