/*
 * Hands the archive the base class's state first, then each field under its name, parent link
 * included.
 */
#include "game/level/road_node.h"

#include "engine/core/state_archive.h"

void RoadNode::visitState(engine::StateArchive& a) {
    engine::Ref::visitState(a);
    a.field("parent", parent);
    a.field("closed", closed);
    a.field("fcost", fcost);
    a.field("gcost", gcost);
    a.field("hcost", hcost);
    a.field("x", x);
    a.field("y", y);
}
