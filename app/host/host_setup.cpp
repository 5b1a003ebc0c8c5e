#include "app/host/host_setup.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "app/host/game_screens.h"
#include "engine/assets/file_utils.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/director/director.h"
#include "engine/services/settings.h"
#include "game/shell/app_entry.h"
#include "game/shell/hooks.h"

namespace host {

void configureServices(const HostOptions& opts, ClockMode clock) {
    std::string assets = opts.assetsDir.empty() ? defaultAssetsDir() : opts.assetsDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(assets, ec))
        engine::log::warn("host: no asset pack at %s (pictures and maps will be missing)", assets.c_str());
    engine::files().setAssetRoot(assets);
    if (!opts.dataDir.empty()) engine::files().setWritablePath(opts.dataDir);
    engine::setSettings(std::make_shared<engine::SettingsStore>(engine::files().writablePath() + kSettingsFile));

    const int64_t micros = ((opts.seed % 1000000) + 1000000) % 1000000;
    engine::TimeOfDay start{1700000000, static_cast<int32_t>(micros)};
    if (clock == ClockMode::VirtualFromNow) start = engine::SystemClock().timeOfDay();
    auto virtualClock = std::make_shared<engine::VirtualClock>(start, opts.utcOffsetSeconds.value_or(0));
    // A clock that follows the real time follows the machine's time zone
    // too (the daily reward turns at local midnight); a fixed clock keeps
    // its fixed zone so that runs repeat.
    if (!opts.utcOffsetSeconds && clock == ClockMode::VirtualFromNow) virtualClock->followMachineTimeZone(true);
    engine::setClock(virtualClock);
    engine::setRandom(std::make_shared<engine::Rand48>(opts.seed));
    engine::director().setWindowSize(opts.window);
}

TempDir::TempDir(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / (prefix + "-XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        engine::log::error("host: cannot make a temporary directory under %s", base.c_str());
        return;
    }
    path_ = std::string(buf.data()) + "/";
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

GameStart launchGame(const HostOptions& opts) {
    const bool levels = installLevelScreen();
    if (opts.level > 0) {
        // Straight into a level: the launch runs no start screen; it is
        // there afterwards for the screens that lead back to it. (A start
        // screen installed by an earlier launch in this process is taken
        // off first, or the level would come in behind it a fade later.)
        setStartSceneHook(nullptr);
        startApplication(opts.window.width, opts.window.height);
        installStartScreen();
        if (!levels) return GameStart::NoLevelRuntime;
        return bootLevel(opts.level) ? GameStart::Level : GameStart::LevelFailed;
    }
    const bool startScene = installStartScreen();
    startApplication(opts.window.width, opts.window.height);
    if (!startScene && levels) {
        // Until the game has its start screen, its way in is the first level.
        engine::log::info("host: no start scene in this build; starting level 1");
        return bootLevel(1) ? GameStart::Level : GameStart::LevelFailed;
    }
    return startScene ? GameStart::StartScene : GameStart::NoStartScene;
}

const char* describe(GameStart start) {
    switch (start) {
        case GameStart::StartScene: return "the start scene runs";
        case GameStart::Level: return "the level runs";
        case GameStart::NoStartScene: return "no start scene in this build";
        case GameStart::NoLevelRuntime: return "no level runtime in this build";
        case GameStart::LevelFailed: return "the level could not be started";
    }
    return "?";
}

} // namespace host
