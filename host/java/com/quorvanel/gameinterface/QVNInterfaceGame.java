package com.quorvanel.gameinterface;

import com.quorvanel.HostStandIn;
import java.io.IOException;
import java.net.URI;
import java.net.URISyntaxException;
import java.util.Locale;

/**
 * The game's own calls into the host (close, links, the share dialog, which ad kinds are on) and the library's
 * answers to the host's questions about its settings.
 */
public final class QVNInterfaceGame {
    private static final String NAME = "QVNInterfaceGame";
    private static volatile Runnable closeHandler = () -> {};
    private static volatile boolean scripted;
    private static volatile boolean[] adsActivate = {true, true, true};

    private QVNInterfaceGame() {}

    /** What closing the app does in this host: the window's close. */
    public static void setCloseHandler(Runnable handler) {
        closeHandler = handler;
    }

    /** Under a script links and videos are only logged, never opened. */
    public static void setScripted(boolean on) {
        scripted = on;
    }

    public static boolean scripted() {
        return scripted;
    }

    /** Banner, full screen, ads: the last that the library told. */
    public static boolean[] adsActivate() {
        return adsActivate.clone();
    }

    public static void closeGame() {
        HostStandIn.logCall(NAME, "closeGame");
        closeHandler.run();
    }

    public static void openURL(String url) {
        HostStandIn.logCall(NAME, "openURL", url);
        openInBrowser(url);
    }

    public static void share(String a, String b, String c, String d) {
        HostStandIn.logCall(NAME, "share", a, b, c, d);
    }

    public static void updateAdsActivate(boolean banner, boolean fullScreen, boolean ads) {
        HostStandIn.logCall(NAME, "updateAdsActivate", banner, fullScreen, ads);
        adsActivate = new boolean[] {banner, fullScreen, ads};
    }

    /**
     * Opens a web address in the system's browser, on the services' thread. Only http and https go, as one
     * argument to the opener and never through a shell.
     */
    public static void openInBrowser(String url) {
        if (!isWebAddress(url)) {
            System.err.println("host: not opening " + url + ": only http and https addresses open");
            return;
        }
        if (scripted) return;
        HostStandIn.answer(() -> {
            try {
                new ProcessBuilder("xdg-open", url).inheritIO().start();
            } catch (IOException e) {
                System.err.println("host: cannot open a browser: " + e.getMessage());
            }
        });
    }

    static boolean isWebAddress(String url) {
        if (url == null) return false;
        try {
            URI address = new URI(url);
            String scheme = address.getScheme();
            if (scheme == null || address.getHost() == null) return false;
            scheme = scheme.toLowerCase(Locale.ROOT);
            return scheme.equals("http") || scheme.equals("https");
        } catch (URISyntaxException e) {
            return false;
        }
    }

    public static native boolean nativeIsRewardActive();
    public static native boolean nativeIsTestModeForAds();
    public static native boolean nativeIsAppFreeAds();
    public static native boolean nativeIsBannerActive();
    public static native boolean nativeIsFullAdsActive();
    public static native void nativeOnDestroy(boolean finish);
}
