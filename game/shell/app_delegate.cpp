/*
 * Ties the game to the host's life cycle: launch, background, foreground and exit. Launch starts
 * the write thread and sets the screen size and writable path in sGlobal before the first scene
 * runs, so that scene can rely on them. Going to the background and exiting both wait a limited
 * time for queued progress to be written, and log a warning when it runs out.
 */
#include "game/shell/app_delegate.h"

#include <cstring>
#include <string>

#include "engine/assets/file_utils.h"
#include "engine/core/log.h"
#include "engine/director/director.h"
#include "engine/services/audio.h"
#include "engine/services/settings.h"
#include "game/actors/origin.h"
#include "game/shell/entities.h"
#include "game/shell/global.h"
#include "game/shell/hooks.h"
#include "game/shell/time.h"
#include "game/store/settings_keys.h"
#include "game/store/write_path.h"

namespace {

// The longest host exit waits for the write path before it gives up.
constexpr int kExitDrainMs = 10000;

void copyWritablePath() {
    std::string path = engine::files().writablePath();
    // The terminator needs a byte too, so a path exactly as long as the buffer is refused; an
    // empty writepath then stands for no storage.
    if (path.size() >= sizeof sGlobal::writepath) {
        engine::log::error("writable path longer than %zu bytes, progress is not stored: %s",
                           sizeof sGlobal::writepath - 1, path.c_str());
        sGlobal::writepath[0] = '\0';
        return;
    }
    std::memcpy(sGlobal::writepath, path.c_str(), path.size() + 1);
}

} // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    startsqlthread();
    engine::Director& director = engine::director();
    sGlobal::screenx = director.windowSize().width;
    sGlobal::screeny = director.windowSize().height;
    copyWritablePath();
    director.setFrameInterval(1.0 / 60.0);
    engine::files().addSearchPath("tovelshop_1");
    runStartScene();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::director().stopAnimation();
    engine::Audio& audio = engine::audio();
    audio.pauseMusic();
    // Looping effects belong to single entities and are paused one by one; a loopsound of 0 means
    // the entity has none.
    for (const auto& entity : objects)
        if (entity->loopsound != 0) audio.pauseEffect(entity->loopsound);
    engine::settings().setInt(settingkeys::kTimerIndex, clocktimeGetTime());
    // Flushed before the wait, so the settings are handed over even if the drain times out.
    engine::settings().flush();
    if (!drain_sql(backgroundDrainMs_))
        engine::log::warn("background: progress still being written after %d ms", backgroundDrainMs_);
}

void AppDelegate::applicationWillEnterForeground() {
    engine::director().startAnimation();
    engine::Audio& audio = engine::audio();
    audio.resumeMusic();
    for (const auto& entity : objects)
        if (entity->loopsound != 0) audio.resumeEffect(entity->loopsound);
}

AppDelegate::~AppDelegate() {
    if (!drain_sql(kExitDrainMs))
        engine::log::warn("exit: progress still being written after %d ms", kExitDrainMs);
    // The order matters: the write thread must have ended before the database it writes to is
    // closed.
    stopsqlthread();
    closedb();
    engine::settings().flush();
    engine::audio().shutdown();
}
