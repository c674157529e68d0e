package com.windleharbor.host;

/** The window library: one SDL window with an OpenGL ES 2 context current on the thread that opened it. */
final class Window {
    // Event records are five numbers: kind, then what the kind says.
    static final int EVENT_SIZE = 5;
    static final int MOUSE_DOWN = 1, MOUSE_MOVE = 2, MOUSE_UP = 3; // button, x, y (a move: and shift)
    static final int FINGER_DOWN = 4, FINGER_MOVE = 5, FINGER_UP = 6; // slot, x, y
    static final int KEY = 7; // key, -, -, shift
    static final int QUIT = 8, RESIZED = 9; // -, width, height
    static final int BUTTON_LEFT = 1, BUTTON_RIGHT = 3;
    static final int KEY_ESCAPE = 27, KEY_LEFT = 1001, KEY_RIGHT = 1002, KEY_UP = 1003, KEY_DOWN = 1004;

    private Window() {}

    /** Null when the window is open, else why not. */
    static native String open(int width, int height, boolean headless, String title);
    static native int drawableWidth();
    static native int drawableHeight();
    static native void swapInterval(int interval);
    /** Pixels of the drawable, origin top left. */
    static native float[] poll();
    static native void swap();
    /** Drops the GL context and makes a new one; null on success. */
    static native String newContext();
    /** The current frame as PNG; null on success. */
    static native String shot(String path);
    static native void close();
}
