package com.windleharbor.host;

import java.util.ArrayDeque;

/** The accelerometer: a pose in g, and the short bursts of a jolt or a shake played over it, a sample a frame. */
final class Motion {
    private static final float TILT_STEP = 0.25f;
    private static final float JOLT = 2.0f;
    private static final float SHAKE = 1.8f;
    private static final int SHAKE_SAMPLES = 12;

    private float x, y, z = -1; // lying flat, face up
    private boolean faceDown;
    private boolean on;
    private final ArrayDeque<float[]> burst = new ArrayDeque<>();

    /** Whether anything has moved the device yet: until then no samples are sent. */
    boolean on() {
        return on;
    }

    void set(float x, float y, float z) {
        this.x = x;
        this.y = y;
        this.z = z;
        faceDown = z > 0;
        burst.clear();
        on = true;
    }

    void tilt(float dx, float dy) {
        x = clamp(x + dx * TILT_STEP);
        y = clamp(y + dy * TILT_STEP);
        float rest = (float) Math.sqrt(Math.max(0, 1 - x * x - y * y));
        z = faceDown ? rest : -rest;
        on = true;
    }

    void flat() {
        set(0, 0, -1);
    }

    void faceDown() {
        set(0, 0, 1);
    }

    /** One sharp knock, then the pose again. */
    void jolt() {
        burst.add(new float[] {x, y + JOLT, z});
        on = true;
    }

    void shake() {
        // A hand shakes a phone along more than one axis at a time.
        for (int i = 0; i < SHAKE_SAMPLES; ++i) {
            float swing = i % 2 == 0 ? SHAKE : -SHAKE;
            burst.add(new float[] {x + swing, y + swing, z});
        }
        on = true;
    }

    float[] nextSample() {
        float[] sample = burst.poll();
        return sample != null ? sample : new float[] {x, y, z};
    }

    private static float clamp(float value) {
        return Math.max(-1, Math.min(1, value));
    }
}
