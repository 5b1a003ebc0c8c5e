// The bridge against a real JVM created in this process, with the small class
// java/tovel/probe/BridgeProbe.java compiled at build time.
#include <gtest/gtest.h>

#include <jni.h>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/services/jni_bridge.h"

using namespace engine;

namespace {

#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif
#else
constexpr bool kThreadSanitizer = false;
#endif

constexpr const char* kProbe = "tovel/probe/BridgeProbe";

// The JVM keeps allocations for the life of the process; LeakSanitizer would
// report them. Only stacks through the JVM's own libraries are exempt.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\n";
}

// One VM per process (a JVM cannot be created twice); never destroyed.
JavaVM* testVM() {
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + TOVEL_JAVA_CLASSES;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xrs"), nullptr}, // leave the process's signals alone
            {const_cast<char*>("-Xmx64m"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK) made = nullptr;
        return made;
    }();
    return vm;
}

JNIEnv* mainEnv() {
    void* env = nullptr;
    testVM()->GetEnv(&env, JNI_VERSION_1_4);
    return static_cast<JNIEnv*>(env);
}

int probeCalls() {
    JNIEnv* env = mainEnv();
    jclass cls = env->FindClass(kProbe);
    jint v = env->GetStaticIntField(cls, env->GetStaticFieldID(cls, "calls", "I"));
    env->DeleteLocalRef(cls);
    return v;
}

std::string probeLastThread() {
    JNIEnv* env = mainEnv();
    jclass cls = env->FindClass(kProbe);
    auto s = static_cast<jstring>(
        env->GetStaticObjectField(cls, env->GetStaticFieldID(cls, "lastThread", "Ljava/lang/String;")));
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars;
    env->ReleaseStringUTFChars(s, chars);
    env->DeleteLocalRef(s);
    env->DeleteLocalRef(cls);
    return out;
}

class JniBridge : public ::testing::Test {
protected:
    void SetUp() override {
        if (kThreadSanitizer)
            GTEST_SKIP() << "ThreadSanitizer reports races inside libjvm itself (its threads "
                            "are not instrumented); the bridge's own locking is covered by "
                            "the normal and ASan runs";
        ASSERT_NE(testVM(), nullptr) << "JNI_CreateJavaVM failed";
        jni::setJavaVM(testVM());
    }
};

} // namespace

TEST_F(JniBridge, CallsStaticVoidMethodsFromAnyThread) {
    EXPECT_EQ(jni::javaVM(), testVM());
    const int before = probeCalls();
    EXPECT_TRUE(jni::rememberClass(kProbe));
    EXPECT_TRUE(jni::callStaticVoid(kProbe, "showDlg"));
    EXPECT_EQ(probeCalls(), before + 1);

    // A native thread the VM does not know: attached for the call, detached after.
    bool called = false;
    jint envAfter = JNI_OK;
    std::thread t([&] {
        called = jni::callStaticVoid(kProbe, "showDlg", "()V");
        void* env = nullptr;
        envAfter = testVM()->GetEnv(&env, JNI_VERSION_1_4);
    });
    t.join();
    EXPECT_TRUE(called);
    EXPECT_EQ(envAfter, JNI_EDETACHED);
    EXPECT_EQ(probeCalls(), before + 2);
    EXPECT_EQ(probeLastThread(), "tovel-native");

    // A class not remembered is looked up at call time.
    EXPECT_TRUE(jni::callStaticVoid("java/lang/System", "gc"));
}

TEST_F(JniBridge, FailuresLogOneLineAndLeaveNoPendingException) {
    struct Case {
        const char* name;
        const char* cls;
        const char* method;
        const char* sig;
    };
    const Case cases[] = {
        {"unknown class", "com/quorvel/game/Missing", "showDlg", "()V"},
        {"unknown method", kProbe, "showDialog", "()V"},
        {"not a void method", kProbe, "notVoid", "()V"},
        {"instance method", kProbe, "instanceMethod", "()V"},
        {"method throws", kProbe, "fail", "()V"},
        {"arguments we cannot pass", kProbe, "notVoid", "(I)V"},
        {"not a signature", kProbe, "showDlg", "V"},
    };
    const int before = probeCalls();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log::Capture cap;
        EXPECT_FALSE(jni::callStaticVoid(c.cls, c.method, c.sig));
        EXPECT_EQ(cap.lines().size(), 1u);
        EXPECT_EQ(cap.count("jni:"), 1);
        EXPECT_FALSE(mainEnv()->ExceptionCheck());
    }
    log::Capture cap;
    EXPECT_FALSE(jni::rememberClass("com/quorvel/game/Missing"));
    EXPECT_EQ(cap.count("jni:"), 1);
    EXPECT_FALSE(mainEnv()->ExceptionCheck());
    EXPECT_EQ(probeCalls(), before);

    // A caller's leftover exception does not break the next call.
    mainEnv()->ThrowNew(mainEnv()->FindClass("java/lang/RuntimeException"), "left over");
    EXPECT_TRUE(jni::callStaticVoid(kProbe, "showDlg"));
    EXPECT_EQ(probeCalls(), before + 1);
}

// Needs no JVM, so it runs under the sanitizers too.
TEST(JniBridgeWithoutVM, CallsFailWithOneLogLine) {
    JavaVMHandle saved = jni::javaVM();
    jni::setJavaVM(nullptr);
    log::Capture cap;
    EXPECT_FALSE(jni::callStaticVoid(kProbe, "showDlg"));
    EXPECT_FALSE(jni::rememberClass(kProbe));
    EXPECT_EQ(cap.count("jni: no Java VM"), 2);
    jni::setJavaVM(saved);
}
