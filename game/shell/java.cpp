#include "game/shell/java.h"

#include "engine/services/jni_bridge.h"
#include "game/shell/global.h"

bool showDlg() {
    return engine::jni::callStaticVoid(sGlobal::packagename, "showDlg", "()V");
}
