// One node of the path finder's search and of the hero's path (GameScene::road).
// Created by the search (engine::make<RoadNode>()); the search's node list
// owns it while the search runs, and `road` owns the nodes of the result.
#pragma once

#include "engine/core/ref.h"

class RoadNode : public engine::Ref {
public:
    void visitState(engine::StateArchive& a) override;

    // The node this one was reached from; none for the start node. Parent
    // chains run toward strictly lower gcost, so they never form a cycle.
    engine::RefPtr<RoadNode> parent;
    int closed = 0;           // 1 once expanded
    unsigned int fcost = 0;   // gcost + hcost: the search key
    unsigned int gcost = 0;   // pixels walked from the start
    int hcost = 0;            // estimate to the target
    float x = 0, y = 0;       // the hero's bottom-left corner here, map pixels
};
