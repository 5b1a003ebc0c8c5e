// Internal to the TMX reader; promises nothing to other code.
// Decodes a layer's <data> element in any of its encodings into raw tile ids.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/xml.h"

namespace engine::detail {

// Exactly `count` ids or nullopt with the reason in `why`.
std::optional<std::vector<uint32_t>> decodeTileData(const xml::Element& data, int64_t count, std::string& why);

} // namespace engine::detail
