// Internal to engine/services: the text form of the settings file. Promises
// nothing to other rooms.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/state_archive.h"

namespace engine::detail {

struct SettingValue {
    char type = 's'; // 'i' int, 'b' bool, 'f' float, 's' string
    std::string text; // the value as text: "12", "true", "0.5", "abc"

    bool operator==(const SettingValue&) const = default;
    void visitState(StateArchive& a) {
        a.field("type", type);
        a.field("text", text);
    }
};

using SettingsMap = std::map<std::string, SettingValue>;

std::string encodeSettings(const SettingsMap& values);

// Fills `out` from a whole file. Returns false, with the reason in `why`,
// when the text is not a complete, well-formed settings file.
bool decodeSettings(std::string_view text, SettingsMap& out, std::string& why);

// The value readers shared by the file reader and the store's getters.
bool parseIntText(std::string_view text, int& out);
bool parseBoolText(std::string_view text, bool& out);
bool parseFloatText(std::string_view text, float& out);
std::string intText(int v);
std::string boolText(bool v);
std::string floatText(float v);

} // namespace engine::detail
