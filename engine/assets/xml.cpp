#include "engine/assets/xml.h"

#include <cstdint>
#include <cstring>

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

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameStart(char c) {
    auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || u >= 0x80;
}

bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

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

class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    std::optional<Element> document(std::string* error) {
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        Element root;
        bool haveRoot = false;
        while (ok_) {
            skipSpace();
            if (pos_ >= s_.size()) break;
            if (!starts("<")) {
                fail("text outside the root element");
                break;
            }
            if (starts("<?")) {
                skipPast("?>");
            } else if (starts("<!--")) {
                skipPast("-->");
            } else if (starts("<!DOCTYPE")) {
                skipDoctype();
            } else if (haveRoot) {
                fail("a second root element");
            } else {
                element(root, 1);
                haveRoot = true;
            }
        }
        if (ok_ && !haveRoot) fail("no root element");
        if (!ok_) {
            if (error) *error = error_ + " at byte " + std::to_string(pos_);
            return std::nullopt;
        }
        return root;
    }

private:
    bool starts(std::string_view p) const { return s_.substr(pos_, p.size()) == p; }
    void fail(const char* what) {
        if (ok_) error_ = what;
        ok_ = false;
    }
    void skipSpace() {
        while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
    }
    void skipPast(std::string_view end) {
        size_t at = s_.find(end, pos_);
        if (at == std::string_view::npos) return fail("unterminated markup");
        pos_ = at + end.size();
    }
    // A DOCTYPE is skipped, internal subset included; its declarations
    // (entities above all) are never read.
    void skipDoctype() {
        char quote = 0;
        int brackets = 0;
        for (; pos_ < s_.size(); ++pos_) {
            char c = s_[pos_];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                ++pos_;
                return;
            }
        }
        fail("unterminated DOCTYPE");
    }

    std::string name() {
        size_t start = pos_;
        if (pos_ >= s_.size() || !isNameStart(s_[pos_])) {
            fail("bad name");
            return {};
        }
        while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
        return std::string(s_.substr(start, pos_ - start));
    }

    // Appends text up to the stop character, expanding references.
    void text(std::string& out, char stop) {
        while (ok_ && pos_ < s_.size() && s_[pos_] != stop) {
            char c = s_[pos_];
            if (c == '&') {
                reference(out);
            } else if (c == '<') {
                return fail("'<' in attribute value");
            } else {
                size_t run = pos_;
                while (pos_ < s_.size() && s_[pos_] != stop && s_[pos_] != '&' && s_[pos_] != '<') ++pos_;
                out.append(s_.substr(run, pos_ - run));
            }
        }
    }

    void reference(std::string& out) {
        size_t semi = s_.find(';', pos_);
        if (semi == std::string_view::npos || semi - pos_ > 12) return fail("bad reference");
        std::string_view ref = s_.substr(pos_ + 1, semi - pos_ - 1);
        pos_ = semi + 1;
        if (ref == "lt") out += '<';
        else if (ref == "gt") out += '>';
        else if (ref == "amp") out += '&';
        else if (ref == "quot") out += '"';
        else if (ref == "apos") out += '\'';
        else if (ref.size() >= 2 && ref[0] == '#') {
            bool hex = ref[1] == 'x';
            std::string_view digits = ref.substr(hex ? 2 : 1);
            if (digits.empty()) return fail("bad character reference");
            uint32_t cp = 0;
            for (char d : digits) {
                int v;
                if (d >= '0' && d <= '9') v = d - '0';
                else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
                else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
                else return fail("bad character reference");
                cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(v);
                if (cp > 0x10FFFF) return fail("character reference out of range");
            }
            if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return fail("character reference out of range");
            appendUtf8(out, cp);
        } else {
            fail("unknown entity");
        }
    }

    void element(Element& e, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        ++pos_; // '<'
        e.name = name();
        if (!ok_) return;
        // Attributes, then '>' or '/>'.
        for (;;) {
            size_t before = pos_;
            skipSpace();
            if (pos_ >= s_.size()) return fail("unterminated tag");
            if (starts("/>")) {
                pos_ += 2;
                return;
            }
            if (s_[pos_] == '>') {
                ++pos_;
                break;
            }
            if (before == pos_) return fail("missing space before attribute");
            std::string key = name();
            if (!ok_) return;
            skipSpace();
            if (!starts("=")) return fail("attribute without '='");
            ++pos_;
            skipSpace();
            if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) return fail("unquoted attribute");
            char quote = s_[pos_++];
            std::string value;
            text(value, quote);
            if (!ok_) return;
            if (pos_ >= s_.size()) return fail("unterminated attribute");
            ++pos_;
            e.attributes.emplace_back(std::move(key), std::move(value));
        }
        // Content.
        while (ok_) {
            if (pos_ >= s_.size()) return fail("unterminated element");
            if (s_[pos_] != '<') {
                // Indentation between child elements is dropped: it means
                // nothing in our formats and would cost a copy per element.
                size_t run = pos_;
                while (run < s_.size() && isSpace(s_[run])) ++run;
                bool markupNext = run < s_.size() && s_[run] == '<';
                bool childNext = markupNext && run + 1 < s_.size() &&
                                 (isNameStart(s_[run + 1]) || s_.substr(run, 4) == "<!--");
                bool layoutOnly = markupNext && (!e.children.empty() || childNext);
                if (layoutOnly) pos_ = run;
                else contentText(e.text);
                continue;
            }
            char next = pos_ + 1 < s_.size() ? s_[pos_ + 1] : '\0';
            if (next == '/') {
                pos_ += 2;
                std::string end = name();
                if (!ok_) return;
                if (end != e.name) return fail("mismatched end tag");
                skipSpace();
                if (!starts(">")) return fail("bad end tag");
                ++pos_;
                return;
            }
            if (next == '!') {
                if (starts("<!--")) {
                    skipPast("-->");
                } else if (starts("<![CDATA[")) {
                    size_t start = pos_ + 9;
                    size_t at = s_.find("]]>", start);
                    if (at == std::string_view::npos) return fail("unterminated CDATA");
                    e.text.append(s_.substr(start, at - start));
                    pos_ = at + 3;
                } else {
                    return fail("unexpected declaration");
                }
            } else if (next == '?') {
                skipPast("?>");
            } else {
                e.children.emplace_back();
                element(e.children.back(), depth + 1);
            }
        }
    }

    // Character data up to the next '<', references expanded.
    void contentText(std::string& out) {
        size_t lt = s_.find('<', pos_);
        if (lt == std::string_view::npos) lt = s_.size();
        while (ok_ && pos_ < lt) {
            // Search only up to the '<': a whole-document search per run would be quadratic.
            const void* hit = std::memchr(s_.data() + pos_, '&', lt - pos_);
            size_t amp = hit ? static_cast<size_t>(static_cast<const char*>(hit) - s_.data()) : lt;
            out.append(s_.substr(pos_, amp - pos_));
            pos_ = amp;
            if (pos_ < lt) {
                reference(out);
                if (pos_ > lt) lt = pos_; // a malformed reference ran past; the next round rechecks
            }
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
    bool ok_ = true;
    std::string error_;
};

} // namespace

std::optional<Element> parse(std::string_view text, std::string* error) {
    if (text.size() > kMaxDocumentBytes) {
        if (error) *error = "document of " + std::to_string(text.size()) + " bytes is too large";
        return std::nullopt;
    }
    return Parser(text).document(error);
}

} // namespace engine::xml
