/*
 * Turns the calls of the Android activity and its GL surface into calls on the engine and the
 * game's delegate. The order is load, then paths, then the first surface, which creates the
 * application; until then pause and resume return at once and a level boot is refused. Whether
 * application() returns one also tells a first surface from a later one. From then on frames tick
 * the director, and touches and keys go into its input queue.
 */
#include "app/android/android_host.h"

#include <memory>

#include "app/host/game_screens.h"
#include "app/host/host_setup.h"
#include "engine/assets/file_utils.h"
#include "engine/backend/gles/gles_renderer.h"
#include "engine/core/log.h"
#include "engine/director/director.h"
#include "engine/services/jni_bridge.h"
#include "engine/services/settings.h"
#include "game/shell/app_delegate.h"
#include "game/shell/app_entry.h"
#include "game/shell/global.h"
#include "game/shell/hooks.h"

namespace android_host {
namespace {

// Pairs pause with resume: onPause sets it and onResume clears it, so a repeated call is dropped.
// It starts false, so a resume that comes before any pause does not reach the delegate.
bool& inBackground() {
    static bool b = false;
    return b;
}

// Lives as long as the process: the Java side keeps the library loaded, and
// its GL objects belong to the surface's context, which the renderer finds
// again (or finds new) in each frame.
engine::gles::GlesRenderer* renderer() {
    static auto* r = new engine::gles::GlesRenderer;
    return r;
}

} // namespace

int onLoad(void* javaVM) {
    engine::jni::setJavaVM(static_cast<JavaVMHandle>(javaVM));
    engine::jni::rememberClass(sGlobal::packagename);
    return 0x00010004; // JNI_VERSION_1_4
}

void setPaths(const std::string& dataDir, const std::string& assetDir) {
    // An empty string leaves the path as it was; a null Java string arrives here as an empty one.
    if (!dataDir.empty()) engine::files().setWritablePath(dataDir);
    if (!assetDir.empty()) engine::files().setAssetRoot(assetDir);
}

bool onRendererInit(int width, int height) {
    if (width <= 0 || height <= 0) {
        engine::log::warn("android: surface of %dx%d pixels; nothing started", width, height);
        return false;
    }
    // A new or resized surface: frames fill it, the game keeps its window.
    renderer()->setOutputSize(width, height);
    // The size is passed on before this test, so later surfaces still reach the renderer while the
    // start below is skipped.
    if (application()) return false;
    engine::director().setRenderer(renderer());
    // The path is put together here, once, so setPaths must have run by now.
    engine::setSettings(
        std::make_shared<engine::SettingsStore>(engine::files().writablePath() + host::kSettingsFile));
    host::installLevelScreen();
    host::installStartScreen();
    return startApplication(static_cast<float>(width), static_cast<float>(height));
}

void onDrawFrame() {
    engine::director().tick();
}

void onTouch(int phase, int id, float x, float y) {
    engine::InputQueue& in = engine::director().input();
    // Flips y to an origin at the bottom: in a window 720 high, a touch at y 100 goes in at 620.
    const float up = engine::director().windowSize().height - y;
    switch (phase) {
        case 0: in.touchBegan(id, x, up); break;
        case 1: in.touchMoved(id, x, up); break;
        case 2: in.touchEnded(id, x, up); break;
        case 3: in.touchCancelled(id, x, up); break;
        default: engine::log::warn("android: touch phase %d unknown", phase);
    }
}

void onBackKey() {
    engine::director().input().backKey();
}

void onPause() {
    AppDelegate* app = application();
    if (!app || inBackground()) return;
    inBackground() = true;
    app->applicationDidEnterBackground();
}

void onResume() {
    AppDelegate* app = application();
    if (!app || !inBackground()) return;
    inBackground() = false;
    app->applicationWillEnterForeground();
}

bool bootLevel(int level) {
    if (!application()) {
        engine::log::warn("android: boot level %d before the renderer started", level);
        return false;
    }
    // The leading :: picks the game's global function; without it this function would call itself
    // without end.
    return ::bootLevel(level);
}

} // namespace android_host
