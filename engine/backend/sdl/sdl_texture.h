// Pictures as SDL textures. The first time a renderer draws an engine
// texture, its picture is decoded with SDL2_image and kept on the texture as
// its backend data (the decoded surface, plus one SDL texture per renderer
// that drew it). A picture that cannot be decoded gives one log line and is
// not tried again. Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/ref.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {
class Texture;
}

namespace engine::sdl {

// Renderer serials: textures made for a renderer belong to it, and SDL
// destroys them with it; a texture's backend data forgets (never frees) the
// SDL textures of renderers that are gone.
uint64_t registerRenderer();
void unregisterRenderer(uint64_t serial);

// The renderer's SDL texture of an engine texture; null when the picture
// cannot be decoded or uploaded.
SDL_Texture* textureFor(const Texture& texture, SDL_Renderer* renderer, uint64_t serial);

// The decoded pixels of an engine texture (decoding it now if needed), or
// null. The surface belongs to the texture.
SDL_Surface* surfaceFor(const Texture& texture);

// Decodes the picture on a thread of its own and hangs the pixels on the
// texture through the main-thread task queue (as background work of
// engine/core/task_queue.h), unless it has its pixels by then. Uploading
// stays with the first draw. Main thread.
void decodeInBackground(const RefPtr<Texture>& texture);

} // namespace engine::sdl
