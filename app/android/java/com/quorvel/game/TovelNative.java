package com.quorvel.game;

/**
 * The native side of the game (libtovel.so). The activity loads the library
 * (System.loadLibrary("tovel")) from its own class so that the load hook sees
 * the app's classes, passes its paths, then drives the calls below from its
 * GL renderer: nativeInit from onSurfaceCreated/onSurfaceChanged with the
 * surface size in pixels (a second call does nothing), nativeRender from
 * onDrawFrame, touches and the back key as they come (any thread), and
 * nativePause/nativeResume from onPause/onResume. The game calls back the
 * activity's static method showDlg() (signature "()V") on the back key of the
 * start screen and of a level.
 */
public final class TovelNative {
    private TovelNative() {}

    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    /** The writable directory (getFilesDir()) and the asset folder; before nativeInit. */
    public static native void nativeSetPaths(String dataDir, String assetDir);

    /** Starts the game on the first call; true then, false on later calls. */
    public static native boolean nativeInit(int width, int height);

    public static native void nativeRender();

    /** A touch in surface pixels, origin at the top-left. */
    public static native void nativeTouch(int phase, int id, float x, float y);

    public static native void nativeBackKey();

    public static native void nativePause();

    public static native void nativeResume();

    /** Developer builds: boot straight into a level, as the desktop's --level. */
    public static native boolean nativeBootLevel(int level);
}
