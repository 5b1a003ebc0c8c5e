// Property lists (the XML form): a value tree of dictionaries, arrays,
// strings, integers, reals, booleans, dates and data. Sprite sheets,
// animation files, particle files and the strings file are plists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class PlistValue {
public:
    enum class Type { Null, Dict, Array, String, Integer, Real, Bool, Date, Data };
    using Entry = std::pair<std::string, PlistValue>;

    PlistValue() = default;
    static PlistValue makeString(std::string s);
    static PlistValue makeInteger(int64_t v);
    static PlistValue makeReal(double v);
    static PlistValue makeBool(bool v);
    static PlistValue makeDate(std::string iso8601);
    static PlistValue makeData(std::vector<uint8_t> bytes);
    static PlistValue makeArray(std::vector<PlistValue> items = {});
    // Keys are kept sorted; on a repeated key the later value wins.
    static PlistValue makeDict(std::vector<Entry> entries = {});

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }
    explicit operator bool() const { return !isNull(); }

    // Lenient readers, as the formats we read need them: numbers and booleans
    // are also read from strings ("12", "0.5", "true"), strings from numbers.
    std::string asString(std::string_view fallback = {}) const;
    int64_t asInt(int64_t fallback = 0) const;
    double asDouble(double fallback = 0) const;
    float asFloat(float fallback = 0) const { return static_cast<float>(asDouble(fallback)); }
    bool asBool(bool fallback = false) const;
    // Data bytes (only for Data values).
    const std::vector<uint8_t>& data() const { return data_; }

    // Dictionary access: a shared null value when absent or not a dict.
    const PlistValue& operator[](std::string_view key) const;
    const PlistValue* find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }
    const std::vector<Entry>& entries() const { return dict_; }

    // Array access: a shared null value when out of range or not an array.
    const PlistValue& operator[](size_t index) const;
    const std::vector<PlistValue>& items() const { return array_; }

    // Elements of an array or entries of a dict, 0 for other types.
    size_t size() const;

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    int64_t int_ = 0;
    double real_ = 0;
    std::string string_; // String and Date
    std::vector<uint8_t> data_;
    std::vector<PlistValue> array_;
    std::vector<Entry> dict_;
};

// Parses an XML plist document; a null value and one log line when malformed.
PlistValue parsePlist(std::string_view xml);
// Reads and parses an asset; a null value and one log line when missing or malformed.
PlistValue loadPlist(const std::string& assetName);

// The brace strings of sprite sheets: "{x,y}", "{w,h}", "{{x,y},{w,h}}".
// nullopt when the text does not hold enough numbers.
std::optional<Vec2> vec2FromString(std::string_view s);
std::optional<Size> sizeFromString(std::string_view s);
std::optional<Rect> rectFromString(std::string_view s);

// Standard base64 (whitespace skipped); nullopt on a bad character.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

} // namespace engine
