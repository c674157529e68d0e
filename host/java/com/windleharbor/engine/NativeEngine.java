package com.windleharbor.engine;

/**
 * The engine's entry points. All but nativePendingWork run on the render thread, the thread that owns the GL
 * context; nativeConfigure comes before the surface.
 */
public final class NativeEngine {
    public static final int TOUCH_BEGAN = 0, TOUCH_MOVED = 1, TOUCH_ENDED = 2, TOUCH_CANCELLED = 3;
    public static final int KEY_BACK = 0, KEY_MENU = 1;

    private NativeEngine() {}

    public static native void nativeConfigure(String key, String value);
    public static native void nativeSurface(int width, int height);
    public static native void nativeResize(int width, int height);
    public static native void nativeFrame(double seconds, boolean draw);
    /** Window pixels, origin top left; ids 0 to 9. */
    public static native void nativeTouches(int phase, int[] ids, float[] xs, float[] ys);
    public static native boolean nativeKey(int key);
    /** Readings in g. */
    public static native void nativeAcceleration(float x, float y, float z, double timestamp);
    public static native boolean nativeTypeText(String text);
    public static native void nativeBackground();
    public static native void nativeForeground();
    public static native void nativeShutdown();
    public static native String nativeTree();
    /** The centre in window pixels of the topmost visible label or picture of that name, or null. */
    public static native float[] nativeFind(String name);
    public static native String nativeScreenName();
    /** Any thread. */
    public static native int nativePendingWork();
    public static native String nativeStats();
}
