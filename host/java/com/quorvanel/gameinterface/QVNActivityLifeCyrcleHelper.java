package com.quorvanel.gameinterface;

import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;

/**
 * Tells the library of the activity's life. On a phone these come on the UI thread, so here they come on a thread
 * standing for it, in order, while the render thread goes on with its frames. The host's window drives them:
 * opening creates, starts and resumes; the background pauses, saves and stops; the foreground starts and
 * resumes; closing destroys and then ends the app.
 */
public final class QVNActivityLifeCyrcleHelper {
    private static final ExecutorService ui = Executors.newSingleThreadExecutor(task -> {
        Thread thread = new Thread(task, "host-ui");
        thread.setDaemon(true);
        return thread;
    });
    private static volatile boolean unavailable;
    private static QVNActivity activity;

    private QVNActivityLifeCyrcleHelper() {}

    public static native void nativeOnActivityCreated(Object activity, Object savedState);
    public static native void nativeOnActivityDestroyed(Object activity);
    public static native void nativeOnActivityPaused(Object activity);
    public static native void nativeOnActivityResumed(Object activity);
    public static native void nativeOnActivityStarted(Object activity);
    public static native void nativeOnActivityStopped(Object activity);
    public static native void nativeOnActivitySaveInstanceState(Object activity, Object savedState);

    /** Returns once the library knows the activity: on a phone it exists before the app's first frame. */
    public static void opened(String title) {
        QVNActivity current = new QVNActivity(title);
        synchronized (QVNActivityLifeCyrcleHelper.class) {
            activity = current;
        }
        await(onUi(() -> {
            nativeOnActivityCreated(current, null);
            nativeOnActivityStarted(current);
            nativeOnActivityResumed(current);
        }));
    }

    public static synchronized void background() {
        QVNActivity current = activity;
        if (current == null) return;
        onUi(() -> {
            nativeOnActivityPaused(current);
            nativeOnActivitySaveInstanceState(current, null);
            nativeOnActivityStopped(current);
        });
    }

    public static synchronized void foreground() {
        QVNActivity current = activity;
        if (current == null) return;
        onUi(() -> {
            nativeOnActivityStarted(current);
            nativeOnActivityResumed(current);
        });
    }

    /** Returns once the library has heard of the end, so the host can shut the engine down after it. */
    public static void closed() {
        QVNActivity current;
        synchronized (QVNActivityLifeCyrcleHelper.class) {
            current = activity;
            activity = null;
        }
        if (current == null) return;
        await(onUi(() -> {
            nativeOnActivityDestroyed(current);
            QVNInterfaceGame.nativeOnDestroy(true);
        }));
    }

    private static void await(Future<?> done) {
        try {
            done.get();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        } catch (ExecutionException e) {
            System.err.println("host: an activity notice failed: " + e.getCause());
        }
    }

    private static Future<?> onUi(Runnable notice) {
        return ui.submit(() -> {
            if (unavailable) return;
            try {
                notice.run();
            } catch (UnsatisfiedLinkError e) {
                // A library without the wire (the host's own test library) hears none of it.
                unavailable = true;
                System.err.println("host: the library has no activity natives");
            }
        });
    }
}
