/*
 * Keeps properties as a list of named texts and converts a value each time it is asked for. The
 * getters go through find() and return the caller's fallback when the name is absent or the text
 * does not convert; the stored type is not consulted. Lookups are linear, and set() keeps names
 * unique.
 */
#include "engine/assets/tmx_properties.h"

#include <charconv>
#include <cmath>

namespace engine {

const TMXProperty* TMXProperties::property(std::string_view name) const {
    for (auto& p : items_)
        if (p.name == name) return &p;
    return nullptr;
}

const std::string* TMXProperties::find(std::string_view name) const {
    const TMXProperty* p = property(name);
    return p ? &p->value : nullptr;
}

std::string TMXProperties::getString(std::string_view name, std::string_view fallback) const {
    const std::string* v = find(name);
    return v ? *v : std::string(fallback);
}

int64_t TMXProperties::getInt(std::string_view name, int64_t fallback) const {
    const std::string* v = find(name);
    if (!v || v->empty()) return fallback;
    int64_t n = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    if (ec == std::errc() && end == v->data() + v->size()) return n;
    // Text such as "3.7" is read as a float and cut to 3. NaN marks a failed conversion, and the
    // 9e18 limit keeps the cast within int64_t.
    double d = getFloat(name, std::nan(""));
    if (std::isnan(d) || std::fabs(d) > 9e18) return fallback;
    return static_cast<int64_t>(d);
}

double TMXProperties::getFloat(std::string_view name, double fallback) const {
    const std::string* v = find(name);
    if (!v || v->empty()) return fallback;
    double d = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), d);
    if (ec != std::errc() || end != v->data() + v->size()) return fallback;
    return d;
}

bool TMXProperties::getBool(std::string_view name, bool fallback) const {
    const std::string* v = find(name);
    if (!v || v->empty()) return fallback;
    if (*v == "true") return true;
    if (*v == "false") return false;
    double d = getFloat(name, std::nan(""));
    // Numbers work too: "0" is false, "2" is true, "yes" gives the fallback.
    return std::isnan(d) ? fallback : d != 0;
}

uint32_t TMXProperties::getColor(std::string_view name, uint32_t fallback) const {
    const std::string* v = find(name);
    if (!v || v->size() < 2 || (*v)[0] != '#') return fallback;
    std::string_view hex(*v);
    hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return fallback;
    uint32_t n = 0;
    auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), n, 16);
    if (ec != std::errc() || end != hex.data() + hex.size()) return fallback;
    // Six digits get full alpha: "#ff8000" becomes 0xFFFF8000. Eight digits already start with
    // alpha.
    return hex.size() == 6 ? (0xFF000000u | n) : n;
}

// A known name is overwritten in its old place.
void TMXProperties::set(TMXProperty p) {
    for (auto& q : items_) {
        if (q.name == p.name) {
            q = std::move(p);
            return;
        }
    }
    items_.push_back(std::move(p));
}

} // namespace engine
