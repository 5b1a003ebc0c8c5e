#include "engine/assets/xml.h"

#include <pugixml.hpp>

#include <cstdint>

namespace engine::xml {

const std::string* Element::attribute(std::string_view key) const {
    for (auto& a : attributes)
        if (a.first == key) return &a.second;
    return nullptr;
}

std::string Element::attributeOr(std::string_view key, std::string_view fallback) const {
    const std::string* v = attribute(key);
    return v ? *v : std::string(fallback);
}

const Element* Element::child(std::string_view childName) const {
    for (auto& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

namespace {

// pugixml tokenizes; the rules below are ours. Whitespace-only text is kept
// only as an element's whole content (indentation means nothing in our
// formats); an element's leading text is stored on the element itself, which
// saves a node per value. Fragment mode keeps text outside the root as nodes
// so that it can be refused. DOCTYPEs, comments and processing instructions
// are skipped by the library without being read. References are left to us:
// the library keeps an unknown entity as literal text and writes invalid
// character references as bytes that are not UTF-8.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_eol | pugi::parse_wconv_attribute |
                                   pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata | pugi::parse_fragment;

bool isBlank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Copies the library's tree into ours, expanding references and bounding depth.
class TreeBuilder {
public:
    bool element(pugi::xml_node node, Element& e, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep", node);
        e.name = node.name();
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            std::string value;
            if (!expand(a.value(), value, node)) return false;
            e.attributes.emplace_back(a.name(), std::move(value));
        }
        if (!expand(node.value(), e.text, node)) return false;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            switch (c.type()) {
            case pugi::node_element:
                e.children.emplace_back();
                if (!element(c, e.children.back(), depth + 1)) return false;
                break;
            case pugi::node_pcdata:
                if (!expand(c.value(), e.text, c)) return false;
                break;
            case pugi::node_cdata: e.text += c.value(); break;
            default: break;
            }
        }
        return true;
    }

    bool fail(const char* what, pugi::xml_node where) {
        error = what;
        offset = where.offset_debug();
        return false;
    }

    std::string error;
    ptrdiff_t offset = -1;

private:
    // Appends the text with the five standard entities and numeric character
    // references expanded; anything else after '&' is an error.
    bool expand(std::string_view s, std::string& out, pugi::xml_node where) {
        size_t pos = 0;
        for (;;) {
            size_t amp = s.find('&', pos);
            out.append(s.substr(pos, amp - pos));
            if (amp == std::string_view::npos) return true;
            size_t semi = s.find(';', amp);
            if (semi == std::string_view::npos || semi - amp > 12) return fail("bad reference", where);
            std::string_view ref = s.substr(amp + 1, semi - amp - 1);
            pos = semi + 1;
            if (ref == "lt") out += '<';
            else if (ref == "gt") out += '>';
            else if (ref == "amp") out += '&';
            else if (ref == "quot") out += '"';
            else if (ref == "apos") out += '\'';
            else if (ref.size() >= 2 && ref[0] == '#') {
                uint32_t cp = 0;
                if (!characterReference(ref.substr(1), cp)) return fail("bad character reference", where);
                if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                    return fail("character reference out of range", where);
                appendUtf8(out, cp);
            } else {
                return fail("unknown entity", where);
            }
        }
    }

    // "65" or "x41". The reference length bounds the digits, so the value
    // fits in 64 bits before the range check.
    static bool characterReference(std::string_view ref, uint32_t& cp) {
        bool hex = ref[0] == 'x';
        std::string_view digits = ref.substr(hex ? 1 : 0);
        if (digits.empty()) return false;
        uint64_t v = 0;
        for (char d : digits) {
            int n;
            if (d >= '0' && d <= '9') n = d - '0';
            else if (hex && d >= 'a' && d <= 'f') n = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F') n = d - 'A' + 10;
            else return false;
            v = v * (hex ? 16 : 10) + static_cast<uint64_t>(n);
        }
        cp = v > 0x10FFFF ? 0x110000 : static_cast<uint32_t>(v);
        return true;
    }
};

} // namespace

std::optional<Element> parse(std::string_view text, std::string* error) {
    auto refuse = [&](const std::string& why, ptrdiff_t at) -> std::optional<Element> {
        if (error) *error = at >= 0 ? why + " at byte " + std::to_string(at) : why;
        return std::nullopt;
    };
    if (text.size() > kMaxDocumentBytes)
        return refuse("document of " + std::to_string(text.size()) + " bytes is too large", -1);
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
    if (!parsed) return refuse(parsed.description(), parsed.offset);
    pugi::xml_node root;
    for (pugi::xml_node n : doc.children()) {
        if (n.type() == pugi::node_pcdata && !isBlank(n.value()))
            return refuse("text outside the root element", n.offset_debug());
        if (n.type() != pugi::node_element) continue;
        if (root) return refuse("a second root element", n.offset_debug());
        root = n;
    }
    if (!root) return refuse("no root element", -1);
    Element out;
    TreeBuilder builder;
    if (!builder.element(root, out, 1)) return refuse(builder.error, builder.offset);
    return out;
}

} // namespace engine::xml
