// The root of a screen's tree, run by the director. Anchor (0, 0); its
// content size is the window size when created.
#pragma once

#include "engine/scene/node.h"

namespace engine {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    Scene();
    const char* kind() const override { return "Scene"; }
};

} // namespace engine
