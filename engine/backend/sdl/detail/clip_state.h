// Internal to the SDL renderer: the state of one open clip. Promises nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_renderer.h"

namespace engine::sdl {

struct SdlRenderer::Recorded {
    enum class Kind { Quad, Polygon, Text };
    Kind kind = Kind::Quad;
    QuadCommand quad;
    PolygonCommand polygon;   // points re-pointed at `points` when drawn
    std::vector<Vec2> points;
    TextCommand textCommand;  // text and font re-pointed at the copies when drawn
    std::string text, font;
};

struct SdlRenderer::Clip {
    enum class Mode { Recording, Rect, Mask, Hidden };
    ClipCommand command;
    Mode mode = Mode::Recording;
    std::vector<Recorded> stencil;
    std::optional<PixelRect> savedClip;
    SDL_Texture* savedTarget = nullptr;
    SDL_Texture* mask = nullptr;
    SDL_Texture* content = nullptr;
    PixelRect region;   // the pixels the clip can change
    size_t depth = 0;   // among the open mask clips
};

} // namespace engine::sdl
