// Native side of the harness's Probe class: looks into the game library it
// is linked to (libtovel.so), through that library's own symbols, so the
// state it reads is the game's. Test code only; never part of the app.
#include <jni.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/backend/gles/egl_offscreen.h"
#include "engine/backend/gles/gles_renderer.h"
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

// The GL context the harness stands in for the app's surface; kept for the
// life of the process, as the library's renderer is.
engine::gles::EglOffscreen* surface = nullptr;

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

JNIEXPORT jstring JNICALL Java_tovel_harness_Probe_makeGlesSurface(JNIEnv* env, jclass, jint width, jint height) {
    std::string why;
    if (!surface) surface = engine::gles::EglOffscreen::create(width, height, &why).release();
    if (surface && !surface->makeCurrent()) why = "eglMakeCurrent failed";
    return env->NewStringUTF(surface && why.empty() ? "" : why.c_str());
}

JNIEXPORT jbyteArray JNICALL Java_tovel_harness_Probe_readSurface(JNIEnv* env, jclass) {
    std::vector<uint8_t> rgba;
    if (!surface || !engine::gles::readGlPixels(surface->width(), surface->height(), rgba)) return nullptr;
    jbyteArray out = env->NewByteArray(static_cast<jsize>(rgba.size()));
    if (!out) return nullptr;
    env->SetByteArrayRegion(out, 0, static_cast<jsize>(rgba.size()), reinterpret_cast<const jbyte*>(rgba.data()));
    return out;
}

JNIEXPORT jlong JNICALL Java_tovel_harness_Probe_glesDrawCalls(JNIEnv*, jclass) {
    auto* r = dynamic_cast<engine::gles::GlesRenderer*>(&engine::director().renderer());
    return r ? static_cast<jlong>(r->stats().drawCalls) : -1;
}

} // extern "C"
