// A readable dump of a node tree, one line per node, children indented by two
// spaces in draw order:
//   Sprite "hero" tag=3 pos=(10,20) size=32x48 z=1 opacity=255 [frame=rolewait1.png]
// Invisible nodes say "hidden". Numbers are printed with up to 2 decimals.
#pragma once

#include <string>

namespace engine {

class Node;

std::string dumpNodeTree(const Node* root);
// The line of one node, without indentation or newline.
std::string describeNode(const Node* node);

} // namespace engine
