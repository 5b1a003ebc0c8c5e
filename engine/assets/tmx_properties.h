// Typed custom properties of a TMX map, layer, tileset, tile or object.
// Values keep the text as written; the typed readers convert it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct TMXProperty {
    enum class Type { String, Int, Float, Bool, Color, File, Object, Class };
    std::string name;
    Type type = Type::String;
    std::string value; // as written; color "#AARRGGBB", file relative to the map
};

class TMXProperties {
public:
    // The text of a property, or null when absent.
    const std::string* find(std::string_view name) const;
    const TMXProperty* property(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }

    std::string getString(std::string_view name, std::string_view fallback = {}) const;
    int64_t getInt(std::string_view name, int64_t fallback = 0) const;
    double getFloat(std::string_view name, double fallback = 0) const;
    // "true"/"false", or a number (non-zero is true).
    bool getBool(std::string_view name, bool fallback = false) const;
    // 0xAARRGGBB from "#AARRGGBB" or "#RRGGBB" (alpha 255).
    uint32_t getColor(std::string_view name, uint32_t fallback = 0) const;

    // Adds or replaces.
    void set(TMXProperty p);
    const std::vector<TMXProperty>& all() const { return items_; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

private:
    std::vector<TMXProperty> items_; // in file order
};

} // namespace engine
