package com.quorvanel.youtube;

import com.quorvanel.HostStandIn;
import com.quorvanel.gameinterface.QVNInterfaceGame;

/**
 * The video player: the video opens in the system's browser (under a script it is only logged), and the player
 * reports from the services' thread that it played (windleharbor.fake.video: "silent" or "fail" report nothing).
 */
public final class QVNYouTubeActivity {
    private static final String WATCH = "https://www.youtube.com/watch?v=";

    private QVNYouTubeActivity() {}

    public static void playVideoMessage(String id) {
        HostStandIn.logCall("QVNYouTubeActivity", "playVideoMessage", id);
        // An id is letters, digits, '-' and '_': nothing in it can turn the address into another.
        if (id == null || !id.matches("[A-Za-z0-9_-]{1,64}")) {
            System.err.println("host: not playing a video of id " + id);
            return;
        }
        QVNInterfaceGame.openInBrowser(WATCH + id);
        if (HostStandIn.mode("video") != HostStandIn.Mode.OK) return;
        HostStandIn.answer(QVNYouTubeActivity::nativePlayed);
    }

    public static native void nativePlayed();
}
