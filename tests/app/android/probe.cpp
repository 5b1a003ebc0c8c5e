// Native side of the harness's Probe class: looks into the game library it
// is linked to (libtovel.so), through that library's own symbols, so the
// state it reads is the game's. Test code only; never part of the app.
#include <jni.h>

#include <thread>

#include "engine/director/director.h"
#include "engine/director/touch_dispatcher.h"
#include "game/shell/app_entry.h"
#include "game/shell/java.h"

extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved); // libtovel.so's

namespace {

class TouchWatcher : public engine::TouchHandler {
public:
    bool onTouchBegan(engine::Touch& t) override {
        seen = true;
        at = t.location;
        return false;
    }
    bool seen = false;
    engine::Vec2 at;
};

TouchWatcher* watcher = nullptr; // kept for the life of the process

} // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_tovel_harness_Probe_loadHookVersion(JNIEnv* env, jclass) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    return JNI_OnLoad(vm, nullptr);
}

JNIEXPORT jlong JNICALL Java_tovel_harness_Probe_delegate(JNIEnv*, jclass) {
    return static_cast<jlong>(reinterpret_cast<intptr_t>(application()));
}

JNIEXPORT jfloat JNICALL Java_tovel_harness_Probe_windowWidth(JNIEnv*, jclass) {
    return engine::director().windowSize().width;
}

JNIEXPORT jfloat JNICALL Java_tovel_harness_Probe_windowHeight(JNIEnv*, jclass) {
    return engine::director().windowSize().height;
}

JNIEXPORT jboolean JNICALL Java_tovel_harness_Probe_animating(JNIEnv*, jclass) {
    return engine::director().isAnimating() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_tovel_harness_Probe_dialogFromNativeThread(JNIEnv*, jclass) {
    bool called = false;
    std::thread t([&] { called = showDlg(); });
    t.join();
    return called ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_tovel_harness_Probe_watchTouches(JNIEnv*, jclass) {
    if (!watcher) watcher = new TouchWatcher;
    engine::director().touchDispatcher().add(watcher, -100000, false);
}

JNIEXPORT jfloatArray JNICALL Java_tovel_harness_Probe_lastTouch(JNIEnv* env, jclass) {
    if (!watcher || !watcher->seen) return nullptr;
    jfloatArray out = env->NewFloatArray(2);
    if (!out) return nullptr;
    jfloat xy[2] = {watcher->at.x, watcher->at.y};
    env->SetFloatArrayRegion(out, 0, 2, xy);
    return out;
}

JNIEXPORT jstring JNICALL Java_tovel_harness_Probe_runningSceneKind(JNIEnv* env, jclass) {
    engine::Scene* s = engine::director().runningScene();
    return env->NewStringUTF(s ? s->kind() : "");
}

} // extern "C"
