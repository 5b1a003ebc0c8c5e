/*
 * Routes the exit dialog to the host's callback if one is registered, otherwise to the Java
 * activity through JNI.
 */
#include "game/shell/java.h"

#include "engine/services/jni_bridge.h"
#include "game/shell/global.h"

namespace {

std::function<bool()>& hostExitDialog() {
    static std::function<bool()> show;
    return show;
}

} // namespace

bool showDlg() {
    // A registered callback is final: JNI is not tried even when it returns false.
    if (hostExitDialog()) return hostExitDialog()();
    return engine::jni::callStaticVoid(sGlobal::packagename, "showDlg", "()V");
}

void setHostExitDialog(std::function<bool()> show) {
    hostExitDialog() = std::move(show);
}
