package tovel.harness;

import com.quorvel.game.Tovel;
import com.quorvel.game.TovelNative;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.stream.Stream;

/**
 * The Android entry points of libtovel.so called from a real JVM, as the
 * app's activity calls them. Loaded by Launcher through a class loader of its
 * own, so that, as on a phone, a class lookup made from a native thread (which
 * only sees the system class loader) cannot find the activity class.
 */
public final class AndroidHarness {
    private int passed = 0;
    private int failed = 0;

    private void check(String name, boolean ok, String detail) {
        if (ok) {
            passed++;
            System.out.println("ok - " + name);
        } else {
            failed++;
            System.out.println("FAIL - " + name + ": " + detail);
        }
    }

    /** The number of different RGBA colours in a frame (up to 1000). */
    private static int colours(byte[] rgba) {
        java.util.HashSet<Integer> seen = new java.util.HashSet<>();
        for (int i = 0; i + 3 < rgba.length && seen.size() < 1000; i += 4) {
            seen.add(((rgba[i] & 255) << 24) | ((rgba[i + 1] & 255) << 16) | ((rgba[i + 2] & 255) << 8) | (rgba[i + 3] & 255));
        }
        return seen.size();
    }

    /** Args: libtovel.so, libtovel_probe.so, the asset pack. Returns the exit code. */
    public static int run(String[] args) throws IOException {
        AndroidHarness h = new AndroidHarness();
        Path data = Files.createTempDirectory("tovel-android-harness");
        try {
            h.runAll(args[0], args[1], args[2], data.toString());
        } finally {
            try (Stream<Path> walk = Files.walk(data)) {
                walk.sorted(Comparator.reverseOrder()).map(Path::toFile).forEach(File::delete);
            }
        }
        System.out.println(h.passed + " passed, " + h.failed + " failed");
        return h.failed == 0 ? 0 : 1;
    }

    private void runAll(String library, String probe, String assets, String data) {
        System.load(library); // runs the load hook
        System.load(probe);

        boolean hidden;
        try {
            Class.forName("com.quorvel.game.Tovel", false, ClassLoader.getSystemClassLoader());
            hidden = false;
        } catch (ClassNotFoundException e) {
            hidden = true;
        }
        check("the system class loader cannot see the activity class (as on a phone)", hidden,
              "the harness's classes leaked onto the class path");
        int before = Tovel.dialogs;
        boolean called = Probe.dialogFromNativeThread();
        check("showDlg from a native thread reaches the activity class kept by the load hook",
              called && Tovel.dialogs == before + 1 && Tovel.lastThread.equals("tovel-native"),
              "result " + called + ", dialogs " + (Tovel.dialogs - before) + ", thread '" + Tovel.lastThread + "'");

        // Calls the hook a second time, so only after the checks of the first.
        int version = Probe.loadHookVersion();
        check("the load hook reports JNI 1.4", version == 0x00010004, "got 0x" + Integer.toHexString(version));

        TovelNative.nativeSetPaths(data, assets);
        check("no delegate before the renderer starts", Probe.delegate() == 0, "delegate " + Probe.delegate());
        // The app's GLSurfaceView makes its context current before it calls
        // the renderer; here an EGL pbuffer of the surface's size stands in.
        String surface = Probe.makeGlesSurface(800, 480);
        check("an EGL pbuffer is current as the GL surface", surface.isEmpty(), surface);
        boolean first = TovelNative.nativeInit(800, 480);
        long delegate = Probe.delegate();
        check("the first native init creates the delegate and sets the window size",
              first && delegate != 0 && Probe.windowWidth() == 800f && Probe.windowHeight() == 480f,
              "started " + first + ", delegate " + delegate + ", window " + Probe.windowWidth() + "x" + Probe.windowHeight());
        boolean second = TovelNative.nativeInit(1024, 768);
        check("a second native init (surface recreated) does nothing",
              !second && Probe.delegate() == delegate && Probe.windowWidth() == 800f && Probe.windowHeight() == 480f,
              "started " + second + ", delegate " + Probe.delegate() + ", window " + Probe.windowWidth() + "x" + Probe.windowHeight());

        Probe.watchTouches();
        TovelNative.nativeTouch(TovelNative.TOUCH_BEGAN, 7, 10f, 470f);
        TovelNative.nativeTouch(TovelNative.TOUCH_ENDED, 7, 10f, 470f);
        TovelNative.nativeRender();
        float[] at = Probe.lastTouch();
        check("a touch near the surface's bottom-left corner arrives near the window's origin",
              at != null && at[0] == 10f && at[1] == 10f,
              at == null ? "no touch" : "at " + at[0] + "," + at[1]);
        byte[] startFrame = Probe.readSurface();

        boolean booted = TovelNative.nativeBootLevel(1);
        long callsBefore = Probe.glesDrawCalls();
        TovelNative.nativeRender();
        TovelNative.nativeRender();
        long calls = Probe.glesDrawCalls() - callsBefore;
        byte[] levelFrame = Probe.readSurface();
        check("native render draws the level through the GLES renderer into the current surface",
              booted && callsBefore >= 0 && calls > 0 && levelFrame != null && levelFrame.length == 800 * 480 * 4
                  && colours(levelFrame) > 100 && !java.util.Arrays.equals(levelFrame, startFrame),
              "booted " + booted + ", draw calls " + calls + ", "
                  + (levelFrame == null ? "no pixels" : colours(levelFrame) + " colours"));
        before = Tovel.dialogs;
        String threadName = Thread.currentThread().getName();
        TovelNative.nativeBackKey();
        TovelNative.nativeRender();
        check("the back key during a level calls showDlg on the GL thread",
              booted && Tovel.dialogs == before + 1 && Tovel.lastThread.equals(threadName),
              "booted " + booted + ", scene '" + Probe.runningSceneKind() + "', dialogs " + (Tovel.dialogs - before)
                  + ", thread '" + Tovel.lastThread + "'");

        TovelNative.nativePause();
        boolean pausedStops = !Probe.animating();
        TovelNative.nativePause();
        TovelNative.nativeResume();
        check("pause stops the frames, resume starts them again", pausedStops && Probe.animating(),
              "stopped on pause " + pausedStops + ", animating after resume " + Probe.animating());
    }
}
