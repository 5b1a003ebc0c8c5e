/*
 * Holds one Java VM pointer and a table of global class references, and uses them to call static
 * Java methods from native threads. A call gets a JNIEnv for its thread through ThreadEnv, takes
 * the class from the table or looks it up on the spot, then finds the method and runs it.
 * setJavaVM has to come first: without a VM no class is remembered and no method is called.
 * Threads share the pointer as an atomic and the table under its own mutex.
 */
#include "engine/services/jni_bridge.h"

#include <atomic>
#include <jni.h>
#include <map>
#include <mutex>

#include "engine/core/log.h"
#include "engine/core/process_seal.h"

namespace engine::jni {
namespace {

constexpr jint kVersion = JNI_VERSION_1_4;

std::atomic<JavaVM*> gVM{nullptr};

struct Classes {
    std::mutex mutex;
    std::map<std::string, jclass> byPath; // global references
};

Classes& classes() {
    static Classes c;
    return c;
}

// The calling thread's JNIEnv, attaching the thread when it is not yet known
// to the VM; detaches on destruction only what it attached.
class ThreadEnv {
public:
    // A result other than JNI_OK or JNI_EDETACHED, or a failed attach, leaves env_ null, so
    // callers must test get() before using it.
    explicit ThreadEnv(JavaVM* vm) : vm_(vm) {
        void* env = nullptr;
        jint rc = vm_->GetEnv(&env, kVersion);
        if (rc == JNI_OK) {
            env_ = static_cast<JNIEnv*>(env);
        } else if (rc == JNI_EDETACHED) {
            JavaVMAttachArgs args{kVersion, const_cast<char*>("tovel-native"), nullptr};
#ifdef __ANDROID__
            // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**, hence the
            // two branches.
            if (vm_->AttachCurrentThread(&env_, &args) == JNI_OK) attached_ = true;
#else
            if (vm_->AttachCurrentThread(&env, &args) == JNI_OK) {
                env_ = static_cast<JNIEnv*>(env);
                attached_ = true;
            }
#endif
        }
        // A caller's leftover exception would make every JNI call below invalid.
        if (env_ && env_->ExceptionCheck()) env_->ExceptionClear();
    }
    // Detaching a thread that was attached before us would invalidate the JNIEnv its outer frames
    // still use. In nested ThreadEnvs the inner one finds JNI_OK and leaves the thread attached.
    ~ThreadEnv() {
        if (attached_) vm_->DetachCurrentThread();
    }
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;

    JNIEnv* get() const { return env_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

jclass rememberedClass(const std::string& classPath) {
    Classes& c = classes();
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.byPath.find(classPath);
    return it != c.byPath.end() ? it->second : nullptr;
}

JavaVM* vmOrLog(const char* what, const std::string& name) {
    JavaVM* vm = gVM.load();
    if (!vm) log::warn("jni: no Java VM; %s %s not done", what, name.c_str());
    return vm;
}

} // namespace

void setJavaVM(JavaVMHandle vm) {
    JavaVM* old = gVM.exchange(vm);
    if (old != vm) {
        // Global references belong to the old VM; they cannot be used with another.
        Classes& c = classes();
        std::lock_guard<std::mutex> lock(c.mutex);
        c.byPath.clear();
    }
}

JavaVMHandle javaVM() { return gVM.load(); }

bool rememberClass(const std::string& classPath) {
    JavaVM* vm = vmOrLog("remembering", classPath);
    if (!vm) return false;
    if (rememberedClass(classPath)) return true;
    ThreadEnv env(vm);
    if (!env.get()) {
        log::warn("jni: cannot attach this thread to remember %s", classPath.c_str());
        return false;
    }
    jclass local = env.get()->FindClass(classPath.c_str());
    // clearException stands first so that it runs even when the result is null: a failed FindClass
    // leaves an exception pending.
    if (clearException(env.get()) || !local) {
        log::warn("jni: class %s not found", classPath.c_str());
        return false;
    }
    auto global = static_cast<jclass>(env.get()->NewGlobalRef(local));
    // On a thread that was already attached, a local reference can live until control returns to
    // Java, so it is dropped here by hand.
    env.get()->DeleteLocalRef(local);
    if (!global) {
        clearException(env.get());
        log::warn("jni: cannot keep a reference to %s", classPath.c_str());
        return false;
    }
    Classes& c = classes();
    std::lock_guard<std::mutex> lock(c.mutex);
    // The table was unlocked during the lookup, so another thread may have added the same class;
    // its entry stays and our spare reference is deleted.
    if (!c.byPath.emplace(classPath, global).second) env.get()->DeleteGlobalRef(global); // raced
    return true;
}

bool callStaticVoid(const std::string& classPath, const std::string& method,
                    const std::string& signature) {
    if (isProcessSealed()) return false; // a sealed copy calls nothing outside
    // Used for log lines only, for example "com/example/Activity.onReady()V".
    const std::string name = classPath + "." + method + signature;
    // CallStaticVoidMethod is variadic and gets no arguments below; a signature with parameters
    // would make the VM read arguments that were never passed.
    if (signature != "()V") {
        log::warn("jni: %s refused: only no-argument void methods \"()V\" can be called",
                  name.c_str());
        return false;
    }
    JavaVM* vm = vmOrLog("calling", name);
    if (!vm) return false;
    ThreadEnv env(vm);
    JNIEnv* e = env.get();
    if (!e) {
        log::warn("jni: cannot attach this thread to call %s", name.c_str());
        return false;
    }
    // The remembered reference stays valid while we use it: references are
    // only dropped when the VM changes, which a running VM never does.
    jclass cls = rememberedClass(classPath);
    jclass local = nullptr;
    if (!cls) {
        local = e->FindClass(classPath.c_str());
        if (clearException(e) || !local) {
            log::warn("jni: class %s not found", classPath.c_str());
            return false;
        }
        cls = local;
    }
    bool ok = false;
    jmethodID id = e->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (clearException(e) || !id) {
        log::warn("jni: no static method %s", name.c_str());
    } else {
        e->CallStaticVoidMethod(cls, id);
        ok = !clearException(e);
        if (!ok) log::warn("jni: %s threw an exception", name.c_str());
    }
    // Only a class found by this call is released; a remembered one belongs to the table.
    if (local) e->DeleteLocalRef(local);
    return ok;
}

} // namespace engine::jni
