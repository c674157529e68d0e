package com.quorvanel.youtube;

/** The video service's developer key, from the library's settings or its build. Never logged. */
public final class DeveloperKey {
    private DeveloperKey() {}

    public static native String nativeGetKey();
}
