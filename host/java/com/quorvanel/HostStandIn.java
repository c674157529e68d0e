package com.quorvanel;

import com.windleharbor.host.PendingAnswers;
import java.util.Locale;
import java.util.StringJoiner;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/**
 * What the desktop host's stand-ins for a phone's services share: the log line of every call the library makes,
 * the way each service is told to answer, and a thread of their own that answers, as a phone's SDK would.
 *
 * A service answers as its system property windleharbor.fake.NAME or else its environment variable
 * WINDLEHARBOR_FAKE_NAME says: "ok" (the default), "fail", or "silent" (no answer at all).
 */
public final class HostStandIn {
    public enum Mode { OK, FAIL, SILENT }

    private static final ExecutorService answers = Executors.newSingleThreadExecutor(task -> {
        Thread thread = new Thread(task, "host-services");
        thread.setDaemon(true);
        return thread;
    });

    private HostStandIn() {}

    /** "host: CLASS.METHOD(ARGS)" on standard error, strings quoted. */
    public static void logCall(String className, String method, Object... args) {
        StringJoiner joined = new StringJoiner(", ");
        for (Object arg : args) joined.add(arg instanceof String ? "\"" + arg + "\"" : String.valueOf(arg));
        System.err.println("host: " + className + "." + method + "(" + joined + ")");
    }

    public static Mode mode(String service) {
        String value = System.getProperty("windleharbor.fake." + service);
        if (value == null) value = System.getenv("WINDLEHARBOR_FAKE_" + service.toUpperCase(Locale.ROOT));
        if (value == null) return Mode.OK;
        switch (value.toLowerCase(Locale.ROOT)) {
            case "fail":
                return Mode.FAIL;
            case "silent":
                return Mode.SILENT;
            default:
                return Mode.OK;
        }
    }

    /**
     * Runs the answer on the services' thread. Until it has run it counts as an answer the host owes, so a
     * script's step waits for it.
     */
    public static void answer(Runnable answer) {
        PendingAnswers.begin();
        answers.execute(() -> {
            try {
                answer.run();
            } catch (UnsatisfiedLinkError e) {
                // A library without these natives (the host's own test library) cannot hear the answer.
                System.err.println("host: no native to answer: " + e.getMessage());
            } finally {
                PendingAnswers.end();
            }
        });
    }
}
