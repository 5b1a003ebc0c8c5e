// Children drawn from one texture (a sprite sheet) in one drawQuads call.
// Children are sprites of that texture; they keep their own z-order,
// transforms, visibility and cascaded opacity. Children of another texture
// are still drawn, outside the batch.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/backend/renderer.h"
#include "engine/scene/node.h"

namespace engine {

class SpriteBatch : public Node {
public:
    void visitState(StateArchive& a) override;
    // capacity is a hint for the quad buffer. A missing picture gives a log
    // line and a batch without texture (its children still draw).
    static RefPtr<SpriteBatch> create(const std::string& picturePath, size_t capacity = 29);
    static RefPtr<SpriteBatch> createFromTexture(Texture* texture, size_t capacity = 29);
    SpriteBatch();
    const char* kind() const override { return "SpriteBatch"; }

    Texture* texture() const { return texture_.get(); }
    void setTexture(Texture* t) { texture_ = t; }

    void visit(Renderer& r, const AffineTransform& parentWorld, float parentAlpha) override;

private:
    RefPtr<Texture> texture_;
    std::vector<QuadCommand> quads_;
};

} // namespace engine
