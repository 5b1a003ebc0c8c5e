/*
 * Gathers the online client's start values from the settings store and passes them on in one call.
 * Absent texts get defaults, while an absent or malformed installation id is replaced by a new
 * random one that is written back, so starting can also change the store.
 */
#include "app/host/statistics_host.h"

#include <random>

#include "engine/core/log.h"
#include "engine/services/settings.h"
#include "game/online/qv_game_config.h"

namespace host {
namespace {

std::string settingOr(const char* key, const char* fallback) {
    std::string v = engine::settings().getString(key);
    return v.empty() ? fallback : v;
}

// Accepts lower-case digits only, the form installationId() makes; an id with capitals counts as
// malformed and is replaced.
bool isInstallationId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

} // namespace

std::string installationId() {
    std::string id = engine::settings().getString(kInstallationIdKey);
    if (isInstallationId(id)) return id;
    if (!id.empty()) engine::log::warn("statistics: the stored installation id is malformed; making a new one");
    // Not the game's seeded generator: the id must differ between installs.
    std::random_device device;
    static const char digits[] = "0123456789abcdef";
    id.clear();
    // The low four bits of each draw pick one digit, giving 128 bits in all.
    for (int i = 0; i < 32; ++i) id += digits[device() & 15];
    engine::settings().setString(kInstallationIdKey, id);
    engine::settings().flush();
    return id;
}

bool startStatistics() {
    const bool on = engine::settings().getString(kStatisticsKey) == "1";
    return QVGameConfig::initQVGame(settingOr(kStatisticsAppIdKey, kDefaultAppId),
                                    settingOr(kStatisticsChannelKey, kDefaultChannel), installationId(), on);
}

} // namespace host
