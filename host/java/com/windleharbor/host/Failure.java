package com.windleharbor.host;

/** Something the user asked for that cannot be done: one line on standard error and a non-zero exit. */
final class Failure extends Exception {
    private static final long serialVersionUID = 1L;

    Failure(String message) {
        super(message);
    }
}
