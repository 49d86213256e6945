package PluginManager;

import velmora.gamejvm.Calls;

// The app's platform services as the game reaches them, recording each call.
public class JniWrapper {
    public static void initPluginManager() { Calls.record("JniWrapper.initPluginManager"); }

    public static void initGoogleAdmob() { Calls.record("JniWrapper.initGoogleAdmob"); }

    // Beyond ASCII, so that the conversion to UTF-8 is seen.
    public static String getVersionString() {
        Calls.record("JniWrapper.getVersionString");
        return "1.0.0 \u706b\u9e21";
    }

    public static void openUrl(String url) { Calls.record("JniWrapper.openUrl " + url); }

    public static void openWIFISettingUI() { Calls.record("JniWrapper.openWIFISettingUI"); }

    public static void exitGame() { Calls.record("JniWrapper.exitGame"); }

    public static native void nativePostLogOutMessage();

    // As the app asks the game to end from a thread of its own.
    public static void postLogOutFromThread() throws InterruptedException {
        Thread thread = new Thread(JniWrapper::nativePostLogOutMessage, "velmora-logout");
        thread.start();
        thread.join();
    }
}
