package com.windleharbor.host;

import java.util.concurrent.atomic.AtomicInteger;

/**
 * Answers the host still owes the library (a bridge that reports back later counts itself here). A script step
 * waits for them, so a run does not depend on how fast they come.
 */
public final class PendingAnswers {
    private static final AtomicInteger count = new AtomicInteger();

    private PendingAnswers() {}

    public static void begin() {
        count.incrementAndGet();
    }

    public static void end() {
        count.decrementAndGet();
    }

    static int count() {
        return count.get();
    }
}
