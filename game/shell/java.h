// Calls into the app's Java activity (class sGlobal::packagename).
#pragma once

// The activity's static "showDlg" "()V": its own dialog on the back key.
// A failed lookup writes one log line; returns whether the call was made.
bool showDlg();
