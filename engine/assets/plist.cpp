/*
 * Parses XML property lists into a tree of typed values, and also decodes brace strings of numbers
 * and base64. Text goes through the XML parser to readValue, which recurses through arrays and
 * dictionaries and passes the first failure back up as a reason for parseNamed to log. Failed
 * parsing gives a default value rather than an error. The accessors convert between scalar types
 * and use the caller's fallback when they cannot, while lookups that miss return one shared null
 * value, so they can be chained.
 */
#include "engine/assets/plist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/assets/file_utils.h"
#include "engine/assets/xml.h"
#include "engine/core/log.h"

namespace engine {

namespace {

const PlistValue& nullValue() {
    // One static object, so the references handed out by the index operators stay valid.
    static const PlistValue v;
    return v;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::optional<int64_t> parseInt(std::string_view s) {
    s = trim(s);
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up: " 12 " gives 12, while "12px", empty text and a number too
    // large for 64 bits give nullopt.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Follows the same rules as parseInt, but from_chars also accepts "inf" and "nan", so the result
// need not be finite.
std::optional<double> parseDouble(std::string_view s) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

int64_t clampToInt(double d) {
    if (std::isnan(d)) return 0;
    // Converting a double outside the int64 range is undefined, so values are capped slightly
    // before the limit of about 9.22e18. Infinities end up here too.
    if (d >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

// Reads one value element, taking its text; false when malformed.
bool readValue(xml::Element& e, PlistValue& out, std::string& why);

// Children must alternate between key and value, so the loop steps by two. The texts are moved out
// of the XML tree, which cannot be read for a second time afterwards.
bool readDict(xml::Element& e, PlistValue& out, std::string& why) {
    std::vector<PlistValue::Entry> entries;
    entries.reserve(e.children.size() / 2);
    for (size_t i = 0; i < e.children.size(); i += 2) {
        xml::Element& key = e.children[i];
        if (key.name != "key") {
            why = "expected <key> in <dict>, found <" + key.name + ">";
            return false;
        }
        if (i + 1 >= e.children.size()) {
            why = "key '" + key.text + "' has no value";
            return false;
        }
        PlistValue v;
        if (!readValue(e.children[i + 1], v, why)) return false;
        entries.emplace_back(std::move(key.text), std::move(v));
    }
    out = PlistValue::makeDict(std::move(entries));
    return true;
}

// Writes out only on success; on failure why holds the reason. Recursion handles nesting, and one
// bad element anywhere fails the whole document.
bool readValue(xml::Element& e, PlistValue& out, std::string& why) {
    const std::string& n = e.name;
    if (n == "dict") return readDict(e, out, why);
    if (n == "array") {
        std::vector<PlistValue> items(e.children.size());
        // The vector already has its final size, so each child is read straight into its slot.
        for (size_t i = 0; i < e.children.size(); ++i)
            if (!readValue(e.children[i], items[i], why)) return false;
        out = PlistValue::makeArray(std::move(items));
        return true;
    }
    if (n == "string") {
        out = PlistValue::makeString(std::move(e.text));
        return true;
    }
    if (n == "integer") {
        auto v = parseInt(e.text);
        if (!v) {
            // The quoted text is cut to 40 characters to keep the log line short.
            why = "bad integer '" + e.text.substr(0, 40) + "'";
            return false;
        }
        out = PlistValue::makeInteger(*v);
        return true;
    }
    if (n == "real") {
        auto v = parseDouble(e.text);
        if (!v) {
            why = "bad real '" + e.text.substr(0, 40) + "'";
            return false;
        }
        out = PlistValue::makeReal(*v);
        return true;
    }
    if (n == "true" || n == "false") {
        out = PlistValue::makeBool(n == "true");
        return true;
    }
    if (n == "date") {
        // Dates are trimmed but not checked; plain strings keep their whitespace.
        out = PlistValue::makeDate(std::string(trim(e.text)));
        return true;
    }
    if (n == "data") {
        auto bytes = decodeBase64(e.text);
        if (!bytes) {
            why = "bad base64 in <data>";
            return false;
        }
        out = PlistValue::makeData(std::move(*bytes));
        return true;
    }
    why = "unknown element <" + n.substr(0, 40) + ">";
    return false;
}

} // namespace

PlistValue PlistValue::makeString(std::string s) {
    PlistValue v;
    v.type_ = Type::String;
    v.string_ = std::move(s);
    return v;
}
PlistValue PlistValue::makeInteger(int64_t i) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.int_ = i;
    return v;
}
PlistValue PlistValue::makeReal(double d) {
    PlistValue v;
    v.type_ = Type::Real;
    v.real_ = d;
    return v;
}
PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.type_ = Type::Bool;
    v.bool_ = b;
    return v;
}
PlistValue PlistValue::makeDate(std::string iso8601) {
    PlistValue v;
    v.type_ = Type::Date;
    v.string_ = std::move(iso8601);
    return v;
}
PlistValue PlistValue::makeData(std::vector<uint8_t> bytes) {
    PlistValue v;
    v.type_ = Type::Data;
    v.data_ = std::move(bytes);
    return v;
}
PlistValue PlistValue::makeArray(std::vector<PlistValue> items) {
    PlistValue v;
    v.type_ = Type::Array;
    v.array_ = std::move(items);
    return v;
}
// Leaves dict_ sorted by key with no duplicates, which the binary search in find depends on.
// Entries b=1, a=2, b=3 are visited as a=2, b=1, b=3 and end up as a=2, b=3.
PlistValue PlistValue::makeDict(std::vector<Entry> entries) {
    PlistValue v;
    v.type_ = Type::Dict;
    // Sort positions rather than the (large) entries, then move each once.
    // The stable order keeps file order among equal keys; the last one wins.
    std::vector<uint32_t> order(entries.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return entries[a].first < entries[b].first; });
    v.dict_.reserve(entries.size());
    for (uint32_t i : order) {
        if (!v.dict_.empty() && v.dict_.back().first == entries[i].first)
            v.dict_.back().second = std::move(entries[i].second);
        else
            v.dict_.push_back(std::move(entries[i]));
    }
    return v;
}

std::string PlistValue::asString(std::string_view fallback) const {
    switch (type_) {
    case Type::String:
    case Type::Date: return string_;
    case Type::Integer: return std::to_string(int_);
    case Type::Real: {
        char buf[64];
        // Gives the shortest text that reads back as the same double, which fits easily in the
        // buffer. It is not NUL-terminated, so r.ptr marks the end.
        auto r = std::to_chars(buf, buf + sizeof buf, real_);
        return std::string(buf, r.ptr);
    }
    case Type::Bool: return bool_ ? "true" : "false";
    default: return std::string(fallback);
    }
}

int64_t PlistValue::asInt(int64_t fallback) const {
    switch (type_) {
    case Type::Integer: return int_;
    case Type::Real: return clampToInt(real_);
    case Type::Bool: return bool_ ? 1 : 0;
    case Type::String: {
        // Integers are tried first because a double loses precision above 2^53. The second attempt
        // accepts "2.7" as 2 and "1e3" as 1000, and caps integers too large for 64 bits.
        if (auto i = parseInt(string_)) return *i;
        if (auto d = parseDouble(string_)) return clampToInt(*d);
        return fallback;
    }
    default: return fallback;
    }
}

double PlistValue::asDouble(double fallback) const {
    switch (type_) {
    case Type::Integer: return static_cast<double>(int_);
    case Type::Real: return real_;
    case Type::Bool: return bool_ ? 1 : 0;
    case Type::String: {
        // May return infinity or NaN when the text says so; callers that need a finite number must
        // check.
        if (auto d = parseDouble(string_)) return *d;
        return fallback;
    }
    default: return fallback;
    }
}

bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
    case Type::Bool: return bool_;
    case Type::Integer: return int_ != 0;
    case Type::Real: return real_ != 0;
    case Type::String: {
        std::string_view s = trim(string_);
        if (s == "true" || s == "YES" || s == "yes") return true;
        if (s == "false" || s == "NO" || s == "no") return false;
        // Other text counts as a number if it parses as one, so "0" is false and "2" is true; a
        // word such as "on" gives the fallback.
        if (auto d = parseDouble(s)) return *d != 0;
        return fallback;
    }
    default: return fallback;
    }
}

const PlistValue* PlistValue::find(std::string_view key) const {
    if (type_ != Type::Dict) return nullptr;
    // lower_bound finds the first key not less than the wanted one, so equality still has to be
    // tested. The pointer refers into this value and lasts only as long as its entry.
    auto it = std::lower_bound(dict_.begin(), dict_.end(), key,
                               [](const Entry& e, std::string_view k) { return e.first < k; });
    if (it == dict_.end() || it->first != key) return nullptr;
    return &it->second;
}

const PlistValue& PlistValue::operator[](std::string_view key) const {
    const PlistValue* v = find(key);
    // A missing key, or a value that is not a dictionary, reads as null, so d["a"]["b"] works even
    // when "a" is absent.
    return v ? *v : nullValue();
}

const PlistValue& PlistValue::operator[](size_t index) const {
    if (type_ != Type::Array || index >= array_.size()) return nullValue();
    return array_[index];
}

size_t PlistValue::size() const {
    if (type_ == Type::Array) return array_.size();
    if (type_ == Type::Dict) return dict_.size();
    return 0;
}

namespace {

// The asset name (or "text") leads every log line so one line says it all.
PlistValue parseNamed(std::string_view text, const char* name) {
    std::string error;
    auto doc = xml::parse(text, &error);
    if (!doc) {
        log::warn("plist: %s: malformed XML: %s", name, error.c_str());
        return {};
    }
    // A <plist> root must wrap exactly one value; any other root element is itself read as the
    // value.
    xml::Element* valueElement = &*doc;
    if (doc->name == "plist") {
        if (doc->children.size() != 1) {
            log::warn("plist: %s: <plist> holds %zu values, expected 1", name, doc->children.size());
            return {};
        }
        valueElement = &doc->children[0];
    }
    PlistValue out;
    std::string why;
    if (!readValue(*valueElement, out, why)) {
        log::warn("plist: %s: %s", name, why.c_str());
        return {};
    }
    return out;
}

} // namespace

PlistValue parsePlist(std::string_view text) { return parseNamed(text, "text"); }

PlistValue loadPlist(const std::string& assetName) {
    auto text = files().readText(assetName);
    if (!text) return {}; // files() has logged
    return parseNamed(*text, assetName.c_str());
}

// ---- brace strings ----

namespace {

// Up to max numbers found in the text, in order.
int scanNumbers(std::string_view s, float* out, int max) {
    int n = 0;
    size_t i = 0;
    while (i < s.size() && n < max) {
        char c = s[i];
        // A plus sign is not a start character, so "+5" is read from its digit. Braces, commas and
        // spaces are skipped one at a time, which turns "{{10,20},{30,40}}" into 10, 20, 30, 40.
        bool starts = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!starts) {
            ++i;
            continue;
        }
        double v = 0;
        auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
        // A lone '-' or '.' starts no number; stepping over it keeps the loop moving.
        if (ec == std::errc::invalid_argument || end == s.data() + i) {
            ++i;
            continue;
        }
        // An unusable number still takes its slot, so the ones after it keep their positions.
        if (ec == std::errc() && std::isfinite(v) && std::fabs(v) < 1e9) out[n++] = static_cast<float>(v);
        else out[n++] = 0; // out of range: treated as zero rather than trusted
        i = static_cast<size_t>(end - s.data());
    }
    return n;
}

} // namespace

std::optional<Vec2> vec2FromString(std::string_view s) {
    float v[2];
    // Slots of v beyond the count are never written, so a short result must be rejected before
    // they are read. Numbers after the second are ignored.
    if (scanNumbers(s, v, 2) < 2) return std::nullopt;
    return Vec2(v[0], v[1]);
}

std::optional<Size> sizeFromString(std::string_view s) {
    float v[2];
    if (scanNumbers(s, v, 2) < 2) return std::nullopt;
    return Size(v[0], v[1]);
}

std::optional<Rect> rectFromString(std::string_view s) {
    float v[4];
    if (scanNumbers(s, v, 4) < 4) return std::nullopt;
    return Rect(v[0], v[1], v[2], v[3]);
}

// ---- base64 ----

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    // Collects 6 bits per character and emits a byte once 8 are waiting. "TQ" gives 19 and 16, so
    // acc is 1232 with 12 bits; shifting right by 4 yields 77, the letter M. Older bits overflow
    // out of acc harmlessly, since only the lowest ones are used.
    uint32_t acc = 0;
    int bits = 0, quantum = 0;
    bool padded = false;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        else if (c == '=') {
            // Padding is optional and not counted, so "TQ" and "TQ==" decode alike. Whitespace may
            // still follow it.
            padded = true;
            continue;
        } else return std::nullopt;
        if (padded) return std::nullopt; // data after padding
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        quantum = (quantum + 1) % 4;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    // Two or three leftover characters hold one or two bytes, and their spare bits are dropped.
    if (quantum == 1) return std::nullopt; // a lone character cannot hold a byte
    return out;
}

} // namespace engine
