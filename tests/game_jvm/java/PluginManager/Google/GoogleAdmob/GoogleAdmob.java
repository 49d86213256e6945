package PluginManager.Google.GoogleAdmob;

import velmora.gamejvm.Calls;

// The ad plug-in's Java side without an ad service: records each call; the test reports closed
// interstitials itself, on the calling thread or on a thread of the SDK's own.
public class GoogleAdmob {
    private static GoogleAdmob instance;
    // When false, getInstance finds no ad object, as before the SDK is ready.
    private static boolean available = true;

    public static Object getInstance() {
        Calls.record("GoogleAdmob.getInstance");
        if (!available)
            return null;
        if (instance == null)
            instance = new GoogleAdmob();
        return instance;
    }

    public static void setAvailable(boolean on) { available = on; }

    public void initPlugin() { Calls.record("GoogleAdmob.initPlugin"); }

    public void showBanneAd() { Calls.record("GoogleAdmob.showBanneAd"); }

    public void showInterstitialAd() { Calls.record("GoogleAdmob.showInterstitialAd"); }

    public native void nativeOnAdClosed();

    public static void reportClosed() {
        if (instance == null)
            instance = new GoogleAdmob();
        instance.nativeOnAdClosed();
    }

    public static void reportClosedFromThread() throws InterruptedException {
        Thread thread = new Thread(GoogleAdmob::reportClosed, "velmora-admob");
        thread.start();
        thread.join();
    }
}
