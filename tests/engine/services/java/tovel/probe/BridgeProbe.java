package tovel.probe;

// Called from the JNI bridge test.
public class BridgeProbe {
    public static int calls;
    public static String lastThread = "";

    public static void showDlg() {
        calls++;
        lastThread = Thread.currentThread().getName();
    }

    public static void fail() {
        throw new IllegalStateException("thrown on purpose");
    }

    public static int notVoid() {
        return 7;
    }

    public void instanceMethod() {
    }
}
