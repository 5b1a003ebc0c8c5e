// The drawing contract between the node tree and a backend.
//
// Once per frame the director calls beginFrame, then the running scene's
// visit(), in which every node calls the primitives below from its draw(),
// then endFrame. Geometry arrives in node space with the affine transform
// that maps node space to window points (origin at the window's bottom-left,
// y up; the backend flips y and scales points to pixels). Colours carry the
// node's colour and its cascaded opacity in `a`. Primitives are drawn in call
// order with normal alpha blending unless the command says otherwise.
//
// Implementations: engine/backend/headless (counts, draws nothing),
// engine/backend/sdl (desktop) and engine/backend/gles (OpenGL ES 2: the
// phone, and the desktop with --renderer gles). A new backend implements
// every pure virtual; the helpers at the bottom do the shared vertex maths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/scene/color.h"

namespace engine {

class Texture;

enum class BlendMode { Normal, Additive };

struct FrameInfo {
    Color4 clearColor{0, 0, 0, 255};
    Size windowSize; // points
};

// A rectangle of a texture (or a plain colour when texture is null) drawn
// onto `dest` in node space.
struct QuadCommand {
    const Texture* texture = nullptr;
    // Pixels of the texture, origin at its top-left, size as shown (for a
    // rotated frame the stored pixels are turned 90 degrees clockwise).
    Rect source;
    bool sourceRotated = false;
    Rect dest;       // node space
    bool flipX = false, flipY = false; // mirror the picture inside dest
    AffineTransform transform;          // node space -> window points
    Color4 color;    // multiplies the texels; a = cascaded opacity
    BlendMode blend = BlendMode::Normal;
};

// A render command: the texture is kept as its address (textures stay loaded).
inline void visitPlainState(StateArchive& a, QuadCommand& q) {
    const void* texture = q.texture;
    a.field("texture", texture);
    q.texture = static_cast<const Texture*>(texture);
    a.field("source", q.source);
    a.field("sourceRotated", q.sourceRotated);
    a.field("dest", q.dest);
    a.field("flipX", q.flipX);
    a.field("flipY", q.flipY);
    a.field("transform", q.transform);
    a.field("color", q.color);
    a.field("blend", q.blend);
}

// A simple convex polygon in node space (fan from the first point), filled
// and/or outlined. Used for colour layers and draw nodes.
struct PolygonCommand {
    const Vec2* points = nullptr;
    size_t count = 0;
    AffineTransform transform;
    Color4 fill{0, 0, 0, 0};   // a == 0: no fill
    float borderWidth = 0;     // points; 0: no outline
    Color4 border{0, 0, 0, 0};
};

enum class TextAlign { Left, Center, Right };

// Text in a system font laid out inside box (node space, origin bottom-left);
// lines split at '\n', each aligned horizontally; the block starts at the
// top of the box.
struct TextCommand {
    std::string_view text;
    std::string_view font;
    float fontSize = 12;
    Size box;
    TextAlign align = TextAlign::Left;
    AffineTransform transform;
    Color4 color;
};

// Stencil clipping: primitives drawn between beginClip and beginClipContent
// form the mask (a pixel is in the mask where a stencil primitive covers it
// with alpha > alphaThreshold; a threshold of 1 uses the primitives' shape and
// ignores alpha); primitives between beginClipContent and endClip are drawn
// only inside the mask (outside when inverted). Clips nest.
struct ClipCommand {
    float alphaThreshold = 1;
    bool inverted = false;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Gets the picture ready to draw (decoded in the background where the
    // backend can), so that the first frame that draws it does not pay for
    // the decoding. Does nothing where there is nothing to prepare (the
    // headless renderer).
    virtual void prepareTexture(const RefPtr<Texture>& /*texture*/) {}

    virtual void beginFrame(const FrameInfo& frame) = 0;
    virtual void endFrame() = 0;

    virtual void drawQuad(const QuadCommand& q) = 0;
    // Quads sharing one texture (a sprite batch, a particle system). The
    // default draws them one by one.
    virtual void drawQuads(const QuadCommand* quads, size_t count) {
        for (size_t i = 0; i < count; ++i) drawQuad(quads[i]);
    }
    virtual void drawPolygon(const PolygonCommand& p) = 0;
    virtual void drawText(const TextCommand& t) = 0;

    virtual void beginClip(const ClipCommand& c) = 0;
    virtual void beginClipContent() = 0;
    virtual void endClip() = 0;

    // Size in points of a system-font text as drawText lays it out. Labels
    // call it to know their content size, also outside frames.
    virtual Size measureText(std::string_view font, float fontSize, std::string_view text) = 0;
};

// ---- helpers shared by backends ----------------------------------------

struct QuadVertex {
    Vec2 position; // window points, y up
    Vec2 uv;       // 0..1, origin at the texture's top-left
};

// The four corners of a quad in the order bottom-left, bottom-right,
// top-right, top-left (two triangles: 0 1 2 and 0 2 3), flip and rotated
// frames applied. With no texture the uv are 0.
void quadVertices(const QuadCommand& q, QuadVertex out[4]);

// The deterministic text measure of headless runs: each line is 0.5 x size
// wide per ASCII character and 1 x size per other character (code point),
// 1.25 x size high per line.
Size headlessMeasureText(float fontSize, std::string_view text);

// Letterboxing: the largest box of the points' shape (aspect ratio) that
// fits an output of `output` size, centred, with bars left and right or
// above and below. Origin at the output's top-left corner, y down; an
// output of the points' shape gives the whole output.
Rect letterboxRect(Size output, Size points);

} // namespace engine
