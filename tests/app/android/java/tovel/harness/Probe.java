package tovel.harness;

/** Looks inside the loaded game library (libtovel_probe.so, linked to libtovel.so). */
final class Probe {
    private Probe() {}

    /** Calls the library's load hook again and returns the JNI version it reports. */
    static native int loadHookVersion();
    /** The application delegate's address; 0 before the game started. */
    static native long delegate();
    static native float windowWidth();
    static native float windowHeight();
    static native boolean animating();
    /** Asks for the activity's dialog from a thread the JVM has never seen; the call's result. */
    static native boolean dialogFromNativeThread();
    /** Watches touches from now on (before every other handler, claiming none). */
    static native void watchTouches();
    /** The last touch the watcher saw begin: {x, y}, or null. */
    static native float[] lastTouch();
    /** The running scene's kind ("Scene", ...), "" without one. */
    static native String runningSceneKind();
    /** Makes an EGL pbuffer of width x height pixels current, as the app's GL surface; "" or why not. */
    static native String makeGlesSurface(int width, int height);
    /** The pbuffer's pixels as RGBA bytes, rows top to bottom; null on failure. */
    static native byte[] readSurface();
    /** Draw calls of the GLES renderer the director draws with; -1 when it draws with another. */
    static native long glesDrawCalls();
}
