// The JNI entry points of libtovel.so. The Java side is
// java/com/quorvel/game/TovelNative.java; the activity class the game calls
// back is sGlobal::packagename ("com/quorvel/game/Tovel").
#include <jni.h>

#include <string>

#include "app/android/android_host.h"

namespace {

// Copies a Java string, so the result stays valid after the JNI buffer is given back. Null, or a
// failed GetStringUTFChars, gives an empty string, which setPaths takes as no change.
std::string utf8(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out = chars;
    // Released only after the copy above, since chars is not valid past this call.
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

} // namespace

extern "C" {

// The VM calls this while it loads the library and refuses the library if it does not support the
// version returned.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    return android_host::onLoad(vm);
}

// The VM finds this function by its name, which spells package, class and method; renaming either
// side alone makes the Java call fail with UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_com_quorvel_game_TovelNative_nativeSetPaths(JNIEnv* env, jclass, jstring dataDir,
                                                                         jstring assetDir) {
    android_host::setPaths(utf8(env, dataDir), utf8(env, assetDir));
}

JNIEXPORT jboolean JNICALL Java_com_quorvel_game_TovelNative_nativeInit(JNIEnv*, jclass, jint width, jint height) {
    // False stands both for a refused size and for a later surface, so the Java side cannot tell
    // the two apart by it.
    return android_host::onRendererInit(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_quorvel_game_TovelNative_nativeRender(JNIEnv*, jclass) {
    android_host::onDrawFrame();
}

JNIEXPORT void JNICALL Java_com_quorvel_game_TovelNative_nativeTouch(JNIEnv*, jclass, jint phase, jint id, jfloat x,
                                                                      jfloat y) {
    android_host::onTouch(phase, id, x, y);
}

JNIEXPORT void JNICALL Java_com_quorvel_game_TovelNative_nativeBackKey(JNIEnv*, jclass) {
    android_host::onBackKey();
}

JNIEXPORT void JNICALL Java_com_quorvel_game_TovelNative_nativePause(JNIEnv*, jclass) {
    android_host::onPause();
}

JNIEXPORT void JNICALL Java_com_quorvel_game_TovelNative_nativeResume(JNIEnv*, jclass) {
    android_host::onResume();
}

JNIEXPORT jboolean JNICALL Java_com_quorvel_game_TovelNative_nativeBootLevel(JNIEnv*, jclass, jint level) {
    return android_host::bootLevel(level) ? JNI_TRUE : JNI_FALSE;
}

} // extern "C"
