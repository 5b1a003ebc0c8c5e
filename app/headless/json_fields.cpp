/*
 * Parses in one forward pass over a single index, which each helper moves past what it has read.
 * Members gather in a local map that becomes values_ only once the closing brace is found, so any
 * early return leaves the object without members. Values are kept as text and interpreted when
 * number() or truthy() asks. Text after the closing brace is not looked at.
 */
#include "app/headless/json_fields.h"

#include <cstdlib>

namespace headless {
namespace {

// Reads a string starting at s[i] == '"'; leaves i after the closing quote.
bool readString(std::string_view s, size_t& i, std::string& out) {
    out.clear();
    for (++i; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            ++i;
            return true;
        }
        // The backslash is dropped and the character after it kept, so an escaped quote does not
        // end the string.
        if (c == '\\' && i + 1 < s.size()) c = s[++i];
        out += c;
    }
    return false;
}

void skipSpace(std::string_view s, size_t& i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
}

// Skips a nested object or array starting at s[i]; false when unbalanced.
bool skipNested(std::string_view s, size_t& i) {
    // Counts both kinds of bracket together: {"a":[1]} goes 1, 2, 1, 0, and the index ends just
    // past the last brace.
    int depth = 0;
    std::string ignored;
    while (i < s.size()) {
        char c = s[i];
        // Strings are read whole, so brackets inside them do not change the depth.
        if (c == '"') {
            if (!readString(s, i, ignored)) return false;
            continue;
        }
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') {
            if (--depth == 0) {
                ++i;
                return true;
            }
        }
        ++i;
    }
    return false;
}

} // namespace

JsonFields::JsonFields(std::string_view s) {
    size_t i = 0;
    skipSpace(s, i);
    if (i >= s.size() || s[i] != '{') return;
    ++i;
    std::map<std::string, std::string> found;
    for (;;) {
        skipSpace(s, i);
        if (i < s.size() && s[i] == '}') break;
        std::string key, value;
        if (i >= s.size() || s[i] != '"' || !readString(s, i, key)) return;
        skipSpace(s, i);
        if (i >= s.size() || s[i] != ':') return;
        ++i;
        skipSpace(s, i);
        if (i >= s.size()) return;
        if (s[i] == '{' || s[i] == '[') {
            if (!skipNested(s, i)) return;
        } else if (s[i] == '"') {
            if (!readString(s, i, value)) return;
            // If a key appears twice, the later scalar replaces the earlier one.
            found[key] = value;
        } else {
            size_t start = i;
            while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ' ' && s[i] != '\n') ++i;
            found[key] = std::string(s.substr(start, i - start));
        }
        skipSpace(s, i);
        if (i < s.size() && s[i] == ',') {
            ++i;
            continue;
        }
        if (i < s.size() && s[i] == '}') break;
        return;
    }
    values_ = std::move(found);
}

std::string JsonFields::text(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? "" : it->second;
}

long long JsonFields::number(const std::string& key) const {
    std::string t = text(key);
    if (t == "true") return 1;
    // Reads the leading whole number: "12.7" gives 12, and an empty text or "abc" gives 0.
    return std::strtoll(t.c_str(), nullptr, 10);
}

bool JsonFields::truthy(const std::string& key) const {
    std::string t = text(key);
    if (t == "true") return true;
    if (t.empty() || t == "false" || t == "null") return false;
    // Read as a floating-point number, so 0.5 is true here although number() gives 0 for it.
    return std::strtod(t.c_str(), nullptr) != 0;
}

} // namespace headless
