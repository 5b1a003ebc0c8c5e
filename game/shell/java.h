// Calls into the app's Java activity (class sGlobal::packagename).
#pragma once

#include <functional>

// The activity's static "showDlg" "()V": its own dialog on the back key.
// A host without the activity (the desktop) registers its own dialog with
// setHostExitDialog, and showDlg shows that instead. A failed lookup writes
// one log line; returns whether a dialog was shown.
bool showDlg();
// `show` returns whether it showed its dialog; an empty function removes it.
void setHostExitDialog(std::function<bool()> show);
