// The bridge to the Java side: keeps the Java VM and calls static methods.
#pragma once

#include <string>

struct JavaVM_;    // from jni.h; kept opaque here so game code needs no JDK
using JavaVMHandle = struct JavaVM_*;

namespace engine::jni {

void setJavaVM(JavaVMHandle vm);
JavaVMHandle javaVM();

// Looks the class up now (call while the load hook runs: later lookups from
// native threads only see system classes) and keeps a global reference.
bool rememberClass(const std::string& classPath);

// Calls a static void method with no arguments ("()V") of a remembered
// class (or one found now), attaching the calling thread when needed.
// A failed lookup writes one log line and returns false.
bool callStaticVoid(const std::string& classPath, const std::string& method,
                    const std::string& signature = "()V");

} // namespace engine::jni
