// The settings file, one entry per line:
//
//     tovel-settings 1
//     i tili=5
//     b isTip3=true
//     f volume=0.5
//     s kQVGAME_UUID=3f2a\n9c
//     end 4
//
// The first line names the format and its version. Each entry line is a type
// letter (i int, b bool, f float, s string), a space, the key, "=", the value.
// In keys and values a backslash starts an escape: "\\", "\n", "\r", "\t",
// "\=" and "\xHH" (used for every other byte below 0x20 and for 0x7f); all
// other bytes, UTF-8 included, stand as they are, so a line never holds a raw
// line break and a key never holds a raw "=". Ints are decimal, bools
// "true"/"false", floats the shortest decimal that reads back to the same
// float ("nan", "inf" included). The last line, "end <entry count>", shows the
// file is complete; anything missing, extra or malformed makes the whole file
// unreadable (the store then keeps it aside and starts empty).
#include "engine/services/detail/settings_format.h"

#include <charconv>
#include <cstdio>

namespace engine::detail {
namespace {

constexpr std::string_view kHeader = "tovel-settings 1";

void escapeInto(std::string& out, std::string_view s) {
    for (unsigned char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '=': out += "\\="; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[5];
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads an escaped field from `s` starting at `pos` up to `stop` (or the end
// when stop is 0). Leaves pos on the stop character.
bool unescape(std::string_view s, size_t& pos, char stop, std::string& out) {
    while (pos < s.size() && !(stop && s[pos] == stop)) {
        char c = s[pos++];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= s.size()) return false;
        char e = s[pos++];
        switch (e) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '=': out += '='; break;
            case 'x': {
                if (pos + 2 > s.size()) return false;
                int hi = hexDigit(s[pos]), lo = hexDigit(s[pos + 1]);
                if (hi < 0 || lo < 0) return false;
                out += static_cast<char>(hi * 16 + lo);
                pos += 2;
                break;
            }
            default: return false;
        }
    }
    return true;
}

bool parseDecimal(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && !text.empty();
}

bool validValue(char type, const std::string& text) {
    int i;
    float f;
    switch (type) {
        case 'i': return parseDecimal(text, i);
        case 'b': return text == "true" || text == "false";
        case 'f': return parseFloatText(text, f);
        case 's': return true;
        default: return false;
    }
}

} // namespace

bool parseIntText(std::string_view text, int& out) {
    if (text == "true" || text == "false") {
        out = text == "true" ? 1 : 0;
        return true;
    }
    return parseDecimal(text, out);
}

bool parseBoolText(std::string_view text, bool& out) {
    if (text == "true" || text == "false") {
        out = text == "true";
        return true;
    }
    int i;
    if (!parseIntText(text, i)) return false;
    out = i != 0;
    return true;
}

bool parseFloatText(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && !text.empty();
}

std::string intText(int v) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string boolText(bool v) { return v ? "true" : "false"; }

std::string floatText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string encodeSettings(const SettingsMap& values) {
    std::string out;
    out += kHeader;
    out += '\n';
    for (const auto& [key, value] : values) {
        out += value.type;
        out += ' ';
        escapeInto(out, key);
        out += '=';
        escapeInto(out, value.text);
        out += '\n';
    }
    out += "end " + std::to_string(values.size()) + "\n";
    return out;
}

bool decodeSettings(std::string_view text, SettingsMap& out, std::string& why) {
    out.clear();
    size_t pos = 0;
    int lineNo = 0;
    bool ended = false;
    auto fail = [&](const char* reason) {
        why = "line " + std::to_string(lineNo) + ": " + reason;
        out.clear();
        return false;
    };
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            ++lineNo;
            return fail("no line break at the end of the file");
        }
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        if (ended) return fail("text after the end line");
        if (lineNo == 1) {
            if (line != kHeader) return fail("not a settings file (bad first line)");
            continue;
        }
        if (line.substr(0, 4) == "end ") {
            size_t count = 0;
            std::string_view n = line.substr(4);
            auto r = std::from_chars(n.data(), n.data() + n.size(), count);
            if (r.ec != std::errc() || r.ptr != n.data() + n.size() || n.empty())
                return fail("bad end line");
            if (count != out.size()) return fail("entry count does not match the end line");
            ended = true;
            continue;
        }
        if (line.size() < 3 || line[1] != ' ') return fail("malformed entry");
        char type = line[0];
        size_t p = 2;
        std::string key, value;
        if (!unescape(line, p, '=', key) || p >= line.size()) return fail("malformed key");
        ++p; // the '='
        if (!unescape(line, p, 0, value)) return fail("malformed value");
        if (!validValue(type, value)) return fail("bad type or value");
        if (!out.emplace(std::move(key), SettingValue{type, std::move(value)}).second)
            return fail("duplicate key");
    }
    if (lineNo == 0) return fail("empty file");
    if (!ended) return fail("the file ends early (no end line)");
    return true;
}

} // namespace engine::detail
