package velmora.jvmtest;

// Calls back into native code from a Java thread of its own, as the ad SDK reports a closed advertisement.
public class NativeCaller {
    public static native void nativeReport(String message);

    public static void reportFromThread(String message) throws InterruptedException {
        Thread thread = new Thread(() -> nativeReport(message), "velmora-java-caller");
        thread.start();
        thread.join();
    }
}
