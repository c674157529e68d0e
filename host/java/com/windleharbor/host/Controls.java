package com.windleharbor.host;

import com.windleharbor.engine.NativeEngine;
import java.util.HashMap;
import java.util.Map;
import java.util.TreeMap;

/** What the mouse, a touch screen and the keys do in a window. */
final class Controls {
    static final String HELP = "controls:\n"
            + "  mouse            finger 0 (a touch screen gives its own fingers)\n"
            + "  right click      pin a further finger there, or lift the pinned finger under the pointer\n"
            + "  Shift+drag       the pinned fingers move along with the pointer\n"
            + "  Esc              back\n"
            + "  arrow keys       tilt left, right, forward and back\n"
            + "  F / D            lie flat / lie face-down\n"
            + "  J / S            jolt / shake\n"
            + "  H                leave the app (background); H again returns\n"
            + "  T / Shift+T      the time of day an hour later / earlier\n"
            + "  M / Shift+M      the time of day a quarter of an hour later / earlier\n"
            + "  closing the window sends the app to the background, then ends it\n";

    private static final int KEY_FLAT = 'f', KEY_FACE_DOWN = 'd', KEY_JOLT = 'j', KEY_SHAKE = 's', KEY_HOME = 'h',
                             KEY_TIME = 't', KEY_QUARTER = 'm';
    private static final int MAX_FINGERS = 10;
    // How near the pointer must be to a pinned finger to lift it, in pixels.
    private static final float PIN_REACH = 24;
    private static final double HOUR = 3600, QUARTER = 900;

    private final RenderLoop loop;
    private boolean mouseDown;
    private float mouseX, mouseY;
    private final Map<Integer, float[]> pinned = new TreeMap<>();
    private final Map<Integer, Integer> screenFingers = new HashMap<>(); // the window library's slot to our id

    Controls(RenderLoop loop) {
        this.loop = loop;
    }

    void handle(float[] events) {
        for (int i = 0; i + Window.EVENT_SIZE <= events.length; i += Window.EVENT_SIZE) {
            int kind = (int) events[i];
            int value = (int) events[i + 1];
            float x = events[i + 2], y = events[i + 3];
            boolean shift = events[i + 4] != 0;
            switch (kind) {
                case Window.MOUSE_DOWN -> mouseDown(value, x, y);
                case Window.MOUSE_MOVE -> {
                    if (mouseDown) {
                        if (shift) movePinned(x - mouseX, y - mouseY);
                        loop.touches.add(NativeEngine.TOUCH_MOVED, 0, x, y);
                    }
                    mouseX = x;
                    mouseY = y;
                }
                case Window.MOUSE_UP -> {
                    if (value == Window.BUTTON_LEFT && mouseDown) {
                        mouseDown = false;
                        loop.touches.add(NativeEngine.TOUCH_ENDED, 0, x, y);
                    }
                }
                case Window.FINGER_DOWN -> {
                    int id = freeId(0);
                    if (id >= 0) {
                        screenFingers.put(value, id);
                        loop.touches.add(NativeEngine.TOUCH_BEGAN, id, x, y);
                    }
                }
                case Window.FINGER_MOVE -> {
                    Integer id = screenFingers.get(value);
                    if (id != null) loop.touches.add(NativeEngine.TOUCH_MOVED, id, x, y);
                }
                case Window.FINGER_UP -> {
                    Integer id = screenFingers.remove(value);
                    if (id != null) loop.touches.add(NativeEngine.TOUCH_ENDED, id, x, y);
                }
                case Window.KEY -> key(value, shift);
                case Window.QUIT -> loop.requestClose();
                case Window.RESIZED -> loop.resized((int) x, (int) y);
                default -> {}
            }
        }
    }

    // Fingers that slide together, as two or three fingers on a glass would: the pinned ones follow the pointer.
    private void movePinned(float dx, float dy) {
        for (Map.Entry<Integer, float[]> finger : pinned.entrySet()) {
            float[] at = finger.getValue();
            at[0] += dx;
            at[1] += dy;
            loop.touches.add(NativeEngine.TOUCH_MOVED, finger.getKey(), at[0], at[1]);
        }
    }

    private void mouseDown(int button, float x, float y) {
        mouseX = x;
        mouseY = y;
        if (button == Window.BUTTON_LEFT) {
            if (mouseDown || used(0)) return;
            mouseDown = true;
            loop.touches.add(NativeEngine.TOUCH_BEGAN, 0, x, y);
            return;
        }
        for (Map.Entry<Integer, float[]> finger : pinned.entrySet()) {
            float[] at = finger.getValue();
            if (Math.hypot(at[0] - x, at[1] - y) <= PIN_REACH) {
                pinned.remove(finger.getKey());
                loop.touches.add(NativeEngine.TOUCH_ENDED, finger.getKey(), at[0], at[1]);
                return;
            }
        }
        int id = freeId(1);
        if (id < 0) return;
        pinned.put(id, new float[] {x, y});
        loop.touches.add(NativeEngine.TOUCH_BEGAN, id, x, y);
    }

    private boolean used(int id) {
        return (id == 0 && mouseDown) || pinned.containsKey(id) || screenFingers.containsValue(id);
    }

    private int freeId(int from) {
        for (int id = from; id < MAX_FINGERS; ++id)
            if (!used(id)) return id;
        return -1;
    }

    private void key(int key, boolean shift) {
        switch (key) {
            case Window.KEY_ESCAPE -> {
                if (!NativeEngine.nativeKey(NativeEngine.KEY_BACK)) System.err.println("host: nothing took back");
            }
            case Window.KEY_LEFT -> loop.motion.tilt(-1, 0);
            case Window.KEY_RIGHT -> loop.motion.tilt(1, 0);
            case Window.KEY_UP -> loop.motion.tilt(0, 1);
            case Window.KEY_DOWN -> loop.motion.tilt(0, -1);
            case KEY_FLAT -> loop.motion.flat();
            case KEY_FACE_DOWN -> loop.motion.faceDown();
            case KEY_JOLT -> loop.motion.jolt();
            case KEY_SHAKE -> loop.motion.shake();
            case KEY_HOME -> {
                if (loop.background())
                    loop.enterForeground();
                else
                    loop.enterBackground();
                System.err.println(loop.background() ? "host: left the app" : "host: back in the app");
            }
            case KEY_TIME -> {
                loop.shiftClock(shift ? -HOUR : HOUR);
                System.err.println("host: the time of day moved an hour " + (shift ? "back" : "on"));
            }
            case KEY_QUARTER -> {
                loop.shiftClock(shift ? -QUARTER : QUARTER);
                System.err.println("host: the time of day moved a quarter of an hour " + (shift ? "back" : "on"));
            }
            default -> {}
        }
    }
}
