package com.quorvanel.facebook;

import com.quorvanel.HostStandIn;

/**
 * The social network cannot be reached from the desktop, so this stands in for it: a login and a post are
 * answered from the services' thread as done or failed, or not at all (windleharbor.fake.facebook).
 */
public final class QVNFacebook {
    public static final int LOGIN = 1, LOGOUT = 2, POST = 3;
    private static final String NAME = "QVNFacebook";
    private static volatile QVNRecipeApp recipe;
    private static volatile boolean loggedIn;

    private QVNFacebook() {}

    public static void sendJNIMessae(int message) {
        HostStandIn.logCall(NAME, "sendJNIMessae", message);
        HostStandIn.Mode mode = HostStandIn.mode("facebook");
        switch (message) {
            case LOGIN:
                if (mode == HostStandIn.Mode.SILENT) return;
                HostStandIn.answer(() -> {
                    boolean ok = mode == HostStandIn.Mode.OK;
                    loggedIn = ok;
                    nativeFeedBackLogin(ok, ok ? 0 : 1, ok ? "logged in" : "login failed");
                });
                break;
            case LOGOUT:
                loggedIn = false;
                break;
            case POST:
                if (mode == HostStandIn.Mode.SILENT) return;
                QVNRecipeApp post = recipe;
                HostStandIn.answer(() -> {
                    boolean ok = mode == HostStandIn.Mode.OK && post != null;
                    nativeFeedbackPost(ok, ok ? "posted " + post.name : "post failed");
                });
                break;
            default:
                System.err.println("host: QVNFacebook has no message " + message);
        }
    }

    public static void setRecipeApp(QVNRecipeApp post) {
        HostStandIn.logCall(NAME, "setRecipeApp", post == null ? null : post.name);
        recipe = post;
    }

    public static boolean loggedIn() {
        return loggedIn;
    }

    public static native void nativeFeedBackLogin(boolean sessionOpen, int code, String message);
    public static native void nativeFeedbackPost(boolean success, String message);
}
