// The bridge to the Java side: keeps the Java VM and calls static methods.
// Safe from any thread.
#pragma once

#include <string>

struct JavaVM_;    // from jni.h; kept opaque here so game code needs no JDK
using JavaVMHandle = struct JavaVM_*;

namespace engine::jni {

// Called from the load hook. A different VM forgets the remembered classes.
void setJavaVM(JavaVMHandle vm);
JavaVMHandle javaVM();

// Looks the class up now (call while the load hook runs: later lookups from
// native threads only see system classes) and keeps a global reference.
// classPath uses slashes: "com/example/Activity". A failure logs one line.
bool rememberClass(const std::string& classPath);

// Calls a static void method with no arguments ("()V") of a remembered
// class (or one found now), attaching the calling thread when needed and
// detaching it again afterwards. A failed lookup, a signature other than
// "()V" (we pass no arguments), a missing VM or a Java exception (cleared
// here) writes one log line and returns false.
bool callStaticVoid(const std::string& classPath, const std::string& method,
                    const std::string& signature = "()V");

} // namespace engine::jni
