// The Android host's native side, behind the JNI entry points of
// jni_entry.cpp (which only convert arguments). Everything runs on the GL
// thread of the Java renderer, except touches and keys, which the input
// queue takes from any thread. Portable: no Linux-only calls.
#pragma once

#include <string>

namespace android_host {

// The library has been loaded (the JNI load hook): keeps the VM in the JNI
// bridge and looks up the activity class now, while the loading class
// loader can see it. Returns the JNI version the library needs (1.4).
int onLoad(void* javaVM);

// The app's writable directory (saves, settings) and the folder of the
// asset pack; before the first onRendererInit.
void setPaths(const std::string& dataDir, const std::string& assetDir);

// The renderer's surface exists. Every call tells the GLES renderer the
// surface's size in pixels. First call: the director draws with the GLES
// renderer, the window takes the surface's size, the game's screens are
// installed and the application delegate is created and launched; returns
// true. Later calls (the surface was recreated or resized) start nothing
// and return false; the game's window keeps its size and is stretched.
bool onRendererInit(int width, int height);

// One frame, drawn with the GLES renderer into the GL context current on
// this thread (a context made since the last frame gets the renderer's
// objects and the pictures again).
void onDrawFrame();

// Touches in surface pixels, origin at the top-left as Android reports them.
void onTouch(int phase, int id, float x, float y); // phase: 0 began, 1 moved, 2 ended, 3 cancelled
void onBackKey();

// The activity paused / resumed: the delegate's background / foreground,
// once each way.
void onPause();
void onResume();

// A developer entry, as the desktop's --level: boot straight into level n.
bool bootLevel(int level);

} // namespace android_host
