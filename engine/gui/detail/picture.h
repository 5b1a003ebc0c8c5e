// A widget's picture: a sprite frame of the frame cache or a picture asset,
// drawn stretched into a box. Internal to the GUI room; promises nothing.
#pragma once

#include <string>

#include "engine/assets/texture.h"
#include "engine/backend/renderer.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/core/state_archive.h"

namespace engine::detail {

class Picture {
public:
    // A frame name of the sprite-frame cache, else a picture asset. An empty
    // name clears the picture; a missing one clears it with one log line.
    // Returns whether a picture is set.
    bool load(const std::string& name);
    void clear();
    bool empty() const { return !texture_; }
    const std::string& name() const { return name_; }
    // The untrimmed size (the frame's original size, the texture's size).
    Size size() const { return original_; }

    // Draws the picture stretched over `box` (node space). Only the part of
    // the picture between the fractions `from` and `to` of its width is
    // drawn (a loading bar, a slider's progress).
    void draw(Renderer& r, const Rect& box, const AffineTransform& world, Color4 color, float from = 0,
              float to = 1) const;

    void visitState(StateArchive& a) {
        a.field("name", name_);
        a.field("texture", texture_);
        a.field("rect", rect_);
        a.field("rotated", rotated_);
        a.field("offset", offset_);
        a.field("original", original_);
    }

private:
    std::string name_;
    RefPtr<Texture> texture_;
    Rect rect_;      // texture pixels, as shown
    bool rotated_ = false;
    Vec2 offset_;    // trim offset of rect_'s centre from the untrimmed centre
    Size original_;
};

// Colour of a node's own drawing: its tint with the cascaded opacity.
Color4 drawColor(Color3 tint, float alpha);

} // namespace engine::detail
