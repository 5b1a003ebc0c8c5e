// TMX reader: any bytes must give a map or nullopt, never a crash, a hang or
// an allocation beyond the map's declared size.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/assets/file_utils.h"
#include "engine/assets/tmx.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::log::setSink([](engine::log::Level, const std::string&) {});
        // External tilesets name files; none may be read while fuzzing.
        engine::files().setAssetRoot("/nonexistent/tovel-fuzz");
        return true;
    }();
    (void)ready;
    auto map = engine::TMXMapInfo::parse(std::string_view(reinterpret_cast<const char*>(data), size), "maps/f.tmx");
    if (!map) return 0;
    uint64_t sum = 0;
    for (auto& layer : map->layers) {
        for (uint32_t raw : layer.tiles) {
            const engine::TMXTileset* ts = map->tilesetFor(raw);
            if (ts) sum += static_cast<uint64_t>(ts->tileRect(engine::tmx::gidOf(raw) - ts->firstGid).size.width);
        }
    }
    for (auto& group : map->objectGroups)
        for (auto& o : group.objects) sum += o.value("x").size() + o.value("type").size();
    for (auto& p : map->properties.all()) sum += static_cast<uint64_t>(map->properties.getInt(p.name));
    return sum == 0xFFFFFFFFFFFFull ? 1 : 0;
}
