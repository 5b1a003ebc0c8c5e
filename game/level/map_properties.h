// Reading map object properties the way the level loader does: a property
// that is absent or has an empty value leaves the entity's default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/tmx.h"

// The text of a non-empty property, or false.
bool mapText(const engine::TMXObject& object, std::string_view key, std::string& out);
// A non-empty property read as an unsigned 32-bit integer (decimal text;
// "-1" wraps to 4294967295, which an int field holds as -1), or false.
bool mapUInt(const engine::TMXObject& object, std::string_view key, uint32_t& out);
// A flag is on when its value is any non-empty text, even "0".
bool mapFlag(const engine::TMXObject& object, std::string_view key);
// The same for the map's own properties.
bool mapFlag(const engine::TMXProperties& properties, std::string_view key);
bool mapUInt(const engine::TMXProperties& properties, std::string_view key, uint32_t& out);
// Decimal text as the loader reads it (leading digits; anything else 0).
uint32_t parseMapUInt(std::string_view text);
