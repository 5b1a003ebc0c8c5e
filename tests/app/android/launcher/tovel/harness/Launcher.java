package tovel.harness;

import java.io.File;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;

/**
 * Starts the harness from a class loader of its own (the app's classes are
 * not on the class path), the way Android loads an app's classes.
 * Args: the harness classes folder, libtovel.so, libtovel_probe.so, the asset pack.
 */
public final class Launcher {
    public static void main(String[] args) throws Exception {
        URL classes = new File(args[0]).toURI().toURL();
        int code;
        try (URLClassLoader loader = new URLClassLoader(new URL[] {classes}, ClassLoader.getPlatformClassLoader())) {
            Class<?> harness = Class.forName("tovel.harness.AndroidHarness", true, loader);
            Method run = harness.getMethod("run", String[].class);
            code = (Integer) run.invoke(null, (Object) new String[] {args[1], args[2], args[3]});
        }
        System.exit(code);
    }
}
