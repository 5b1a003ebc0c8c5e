// Reads the XML of the formats we load (plists, TMX, TSX) into a tree of
// elements with attributes and text. pugixml does the parsing; this adds our
// limits: a document size cap, bounded nesting, one root element, only the
// five standard entities and numeric character references expanded, and a
// DOCTYPE skipped without reading its declarations (nothing is ever fetched).
// Malformed input gives nullopt and an error text, never a crash.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::xml {

struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Element> children;
    // Character data directly inside this element (CDATA included), in order;
    // a whitespace-only run is kept only when it is the element's whole content.
    std::string text;

    // The attribute value, or null when absent.
    const std::string* attribute(std::string_view key) const;
    std::string attributeOr(std::string_view key, std::string_view fallback = {}) const;
    // The first child with the name, or null.
    const Element* child(std::string_view childName) const;
};

constexpr int kMaxDepth = 100;
// Larger documents are refused: ours are kilobytes, and a tree costs many
// times its text.
constexpr size_t kMaxDocumentBytes = 16 * 1024 * 1024;

// Parses a whole document and returns its root element.
std::optional<Element> parse(std::string_view text, std::string* error = nullptr);

} // namespace engine::xml
