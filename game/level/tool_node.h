// One entry of the running level's tool list (GameScene::toolnodes): a tool
// id, how many are left in this level and the strip cell that shows it.
#pragma once

#include "engine/core/ref.h"

class ToolNode : public engine::Ref {
public:
    void visitState(engine::StateArchive& a) override;

    int cellindex = 0; // 9 - slot, or -1 without a slot
    int toolid = 0;    // 1..11
    int count = 0;     // units left in this level
};
