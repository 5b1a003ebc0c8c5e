/*
 * Builds the dump by walking the tree depth first: a node's own line, then its children's.
 * describeNode writes the fixed fields first and the optional ones only when they differ from
 * their defaults.
 */
#include "engine/backend/headless/node_dump.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/node.h"

namespace engine {

namespace {
// Up to two decimals, trailing zeros dropped: 10, 10.5, 10.25.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    // The loop below stops at the decimal point, so 100.00 becomes "100." and then "100", keeping
    // its whole zeros. -0.001 prints as -0.00 and is reduced to "-0", hence the last test.
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

void dumpInto(const Node* n, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += describeNode(n);
    out += '\n';
    for (auto& c : n->children()) dumpInto(c.get(), depth + 1, out);
}
} // namespace

std::string describeNode(const Node* n) {
    if (!n) return "(null)";
    std::string s = n->kind();
    if (!n->name().empty()) s += " \"" + n->name() + "\"";
    if (n->tag() != -1) s += " tag=" + std::to_string(n->tag());
    s += " pos=(" + num(n->positionX()) + "," + num(n->positionY()) + ")";
    s += " size=" + num(n->contentSize().width) + "x" + num(n->contentSize().height);
    s += " z=" + std::to_string(n->zOrder());
    s += " opacity=" + std::to_string(n->opacity());
    // Equal scales print once: 2 and 2 give scale=2, while 2 and 1 give scale=2,1.
    if (n->scaleX() != 1 || n->scaleY() != 1)
        s += n->scaleX() == n->scaleY() ? " scale=" + num(n->scaleX())
                                        : " scale=" + num(n->scaleX()) + "," + num(n->scaleY());
    if (n->rotation() != 0) s += " rot=" + num(n->rotation());
    if (!n->isVisible()) s += " hidden";
    std::string extra = n->describe();
    if (!extra.empty()) s += " " + extra;
    return s;
}

std::string dumpNodeTree(const Node* root) {
    std::string out;
    // A null root gives an empty dump, not the "(null)" of describeNode.
    if (root) dumpInto(root, 0, out);
    return out;
}

} // namespace engine
