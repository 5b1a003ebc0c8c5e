#include "game/shell/hooks.h"

#include "engine/assets/animation_cache.h"
#include "engine/assets/armature_cache.h"
#include "engine/assets/file_utils.h"
#include "engine/assets/sprite_frame_cache.h"
#include "engine/core/log.h"
#include "game/shell/class_statics.h"
#include "game/shell/global.h"
#include "game/shell/strings.h"
#include "game/store/loaddata.h"
#include "game/store/settings_keys.h"

namespace {

constexpr const char* kButterfly = "tovelshop_1/tovelbutterfly.ExportJson";
constexpr int kTitleStep = 12; // the start screen's first step after loading

std::function<void()>& startSceneHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<bool(int)>& levelStartHook() {
    static std::function<bool(int)> hook;
    return hook;
}

// The start screen's last loading step: the sprite sheets, then the two
// animation files (whose frames come from those sheets). Sheets the pack
// does not hold are skipped.
void loadSheetsAndAnimations() {
    for (const char* base : {"role", "tool", "tovelshop_1/tovelshop0", "tovelshop_1/tovelshop1",
                             "tovelachievement_1/tovelachievement0", "tovelstart_1/tovelstart0",
                             "tovelstart_1/tovelstart1", "tovelreward_1/tovelreward0"}) {
        std::string plist = std::string(base) + ".plist";
        if (engine::files().exists(plist)) engine::spriteFrames().addSpriteSheet(plist, std::string(base) + ".png");
    }
    for (const char* file : {"animations.plist", "animations1.plist"})
        if (engine::files().exists(file)) engine::animations().addAnimationFile(file);
}

} // namespace

void setStartSceneHook(std::function<void()> hook) {
    startSceneHook() = std::move(hook);
}

void runStartScene() {
    if (startSceneHook()) {
        startSceneHook()();
        return;
    }
    engine::log::info("no start scene registered");
}

void setLevelStartHook(std::function<bool(int level)> hook) {
    levelStartHook() = std::move(hook);
}

bool bootLevel(int level) {
    // Once per process, and again after the database was closed (host exit
    // followed by a new start in the same process).
    static bool prepared = false;
    if (!prepared || !sGlobal::pdb.load()) {
        prepared = true;
        readStringsFile();
        loadSettings();
        LoadProgress progress;
        loaddata(&progress);
        loadSheetsAndAnimations();
        if (engine::files().exists(kButterfly)) engine::armatures().addArmatureFile(kButterfly);
        // Everything the start screen loads is loaded: a later start screen
        // in this process shows its title at once.
        StartScene_loadprocess.store(kTitleStep, std::memory_order_release);
    }
    int last = sGlobal::levelnum > 0 ? sGlobal::levelnum : 90;
    if (level < 1 || level > last) {
        engine::log::warn("boot: no level %d (1..%d)", level, last);
        return false;
    }
    if (!levelStartHook()) {
        engine::log::warn("boot: level %d: no level runtime", level);
        return false;
    }
    sGlobal::level = level;
    sGlobal::bigworldnum = (level - 1) / 15;
    sGlobal::smallnum = (level - 1) % 15;
    return levelStartHook()(level);
}
