// Shows its children only where its stencil node draws (or only where it does
// not, when inverted). The stencil is drawn in the clipping node's space and
// is not a child: it is not shown, but it enters, exits and runs actions with
// the clipping node. Alpha threshold 1 (default) clips to the stencil's shapes;
// below 1 only stencil pixels with alpha above the threshold count.
#pragma once

#include "engine/scene/node.h"

namespace engine {

class ClippingNode : public Node {
public:
    void visitState(StateArchive& a) override;
    static RefPtr<ClippingNode> create(Node* stencil = nullptr);
    ClippingNode() = default;
    ~ClippingNode() override;
    const char* kind() const override { return "ClippingNode"; }
    std::string describe() const override;

    Node* stencil() const { return stencil_.get(); }
    void setStencil(Node* stencil);
    float alphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float t);
    bool isInverted() const { return inverted_; }
    void setInverted(bool i) { inverted_ = i; }

    void onEnter() override;
    void onEntryTransitionFinished() override;
    void onExitTransitionStarted() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& r, const AffineTransform& parentWorld, float parentAlpha) override;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

} // namespace engine
