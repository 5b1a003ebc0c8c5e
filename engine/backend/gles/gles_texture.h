// Pictures as GL textures. The first time a renderer draws an engine texture,
// its picture is read (engine::readFile on the texture's resolved path),
// decoded (picture_decoder.h) and uploaded into the renderer's context; the
// GL name is kept on the texture as its backend data, one per renderer that
// drew it. A picture that cannot be read, decoded or uploaded gives one log
// line and is not tried again.
//
// GL names belong to a context, so nothing here calls GL when an engine
// texture goes: its names are handed back to their renderer, which deletes
// them at its next frame, in its own context. A renderer that lost its
// context (contextLost) takes a new serial and uploads again. The texture's
// backend data has one slot: a texture drawn by another backend too is
// decoded again for each (both still draw it). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

typedef unsigned int GLuint;

namespace engine {
class Texture;
}

namespace engine::gles {

// Renderer serials, as in the SDL backend: uploads are keyed by the serial
// of the renderer (and context) they were made for.
uint64_t registerRenderer();
void unregisterRenderer(uint64_t serial);
// GL names of the renderer's textures whose engine textures went since the
// last call; the renderer deletes them.
std::vector<GLuint> takeReleasedTextures(uint64_t serial);
// Every GL texture still uploaded for the renderer (it deletes them when it goes).
std::vector<GLuint> liveTextures(uint64_t serial);

// The renderer's GL texture of an engine texture; 0 when the picture cannot
// be shown. `maxSide` is the context's GL_MAX_TEXTURE_SIZE.
GLuint textureFor(const Texture& texture, uint64_t serial, int maxSide);

} // namespace engine::gles
