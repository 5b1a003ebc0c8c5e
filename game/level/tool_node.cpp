/*
 * Hands the base class's state and then the entry's three numbers to the archive.
 */
#include "game/level/tool_node.h"

#include "engine/core/state_archive.h"

void ToolNode::visitState(engine::StateArchive& a) {
    engine::Ref::visitState(a);
    a.field("cellindex", cellindex);
    a.field("toolid", toolid);
    a.field("count", count);
}
