package com.windleharbor.host;

import com.windleharbor.engine.NativeEngine;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/** Fingers gathered between two frames: those of one phase reach the engine as one event, in order of arrival. */
final class TouchBatch {
    private record Finger(int id, float x, float y) {}

    private final Map<Integer, List<Finger>> phases = new LinkedHashMap<>();

    void add(int phase, int id, float x, float y) {
        List<Finger> fingers = phases.computeIfAbsent(phase, p -> new ArrayList<>());
        fingers.removeIf(finger -> finger.id == id); // a finger that moved twice shows where it ended
        fingers.add(new Finger(id, x, y));
    }

    boolean isEmpty() {
        return phases.isEmpty();
    }

    void deliver() {
        for (Map.Entry<Integer, List<Finger>> entry : phases.entrySet()) {
            List<Finger> fingers = entry.getValue();
            int[] ids = new int[fingers.size()];
            float[] xs = new float[ids.length], ys = new float[ids.length];
            for (int i = 0; i < ids.length; ++i) {
                ids[i] = fingers.get(i).id;
                xs[i] = fingers.get(i).x;
                ys[i] = fingers.get(i).y;
            }
            NativeEngine.nativeTouches(entry.getKey(), ids, xs, ys);
        }
        phases.clear();
    }
}
