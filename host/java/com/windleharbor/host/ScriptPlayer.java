package com.windleharbor.host;

import com.windleharbor.engine.NativeEngine;
import java.time.LocalDateTime;
import java.time.ZoneId;
import java.util.HashMap;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/** Plays a script on the render thread: time moves only by its steps, as fast as the machine can. */
final class ScriptPlayer {
    // Without a clock line every run starts here, so one script always gives the same run.
    static final LocalDateTime START = LocalDateTime.of(2026, 1, 5, 10, 0);
    private static final double EXPECT_SECONDS = 10;
    private static final Pattern SIZE = Pattern.compile("\"size\":\\[([0-9.]+),([0-9.]+)\\]");

    private final RenderLoop loop;
    private final ScriptSource source;
    private final String title;
    private final Map<Integer, float[]> fingers = new HashMap<>(); // where each script finger is, window pixels

    ScriptPlayer(RenderLoop loop, ScriptSource source, String title) {
        this.loop = loop;
        this.source = source;
        this.title = title;
    }

    /** Runs to the end of the script or the window's close; a failing line throws. */
    void run() throws Failure {
        Script first = source.next(null);
        double start = START.atZone(ZoneId.systemDefault()).toEpochSecond();
        boolean clockFirst = first != null && first.command().equals("clock");
        loop.open(title, clockFirst ? first.clockSeconds() : start);
        Script line = clockFirst ? source.next(loop::pollForClose) : first;
        for (; line != null && !loop.closeRequested(); line = source.next(loop::pollForClose)) play(line);
    }

    private void play(Script line) throws Failure {
        switch (line.command()) {
            case "wait" -> {
                int steps = steps(line.number(0));
                for (int i = 0; i < steps; ++i) loop.step(i == steps - 1);
            }
            case "tap" -> {
                float[] at = line.args().size() == 2 ? toWindow(line.number(0), line.number(1)) : find(line);
                loop.touches.add(NativeEngine.TOUCH_BEGAN, 0, at[0], at[1]);
                loop.step(true);
                loop.touches.add(NativeEngine.TOUCH_ENDED, 0, at[0], at[1]);
                loop.touches.deliver();
            }
            case "down" -> {
                int id = line.finger(0);
                if (fingers.containsKey(id)) throw line.failure("down: finger " + id + " is down already");
                float[] at = toWindow(line.number(1), line.number(2));
                fingers.put(id, at);
                loop.touches.add(NativeEngine.TOUCH_BEGAN, id, at[0], at[1]);
            }
            case "move" -> {
                int id = line.finger(0);
                if (!fingers.containsKey(id)) throw line.failure("move: finger " + id + " is not down");
                float[] at = toWindow(line.number(1), line.number(2));
                fingers.put(id, at);
                loop.touches.add(NativeEngine.TOUCH_MOVED, id, at[0], at[1]);
            }
            case "up" -> {
                int id = line.finger(0);
                float[] at = fingers.remove(id);
                if (at == null) throw line.failure("up: finger " + id + " is not down");
                loop.touches.add(NativeEngine.TOUCH_ENDED, id, at[0], at[1]);
            }
            case "back" -> {
                if (!NativeEngine.nativeKey(NativeEngine.KEY_BACK)) System.err.println("script: nothing took back");
            }
            case "type" -> {
                if (!NativeEngine.nativeTypeText(line.text())) throw line.failure("type: no edit box is open");
            }
            case "tilt" -> loop.motion.set((float) line.number(0), (float) line.number(1), (float) line.number(2));
            case "home" -> loop.enterBackground();
            case "return" -> loop.enterForeground();
            case "lose-context" -> loop.loseContext();
            case "clock" -> loop.setClock(line.clockSeconds());
            case "host" -> WireCall.call(line);
            case "expect" -> expect(line);
            case "shot" -> loop.shot(line.args().get(0));
            case "tree" -> answer(NativeEngine.nativeTree());
            case "stats" -> {
                NativeEngine.nativeStats(); // starts the measured span afresh
                int steps = Math.max(1, steps(line.number(0)));
                for (int i = 0; i < steps; ++i) loop.step(true);
                answer(NativeEngine.nativeStats());
            }
            default -> throw line.failure("unknown command " + line.command());
        }
    }

    private void expect(Script line) throws Failure {
        String name = line.args().get(0);
        double seconds = line.args().size() == 2 ? line.number(1) : EXPECT_SECONDS;
        int steps = steps(seconds);
        for (int i = 0; !shows(name); ++i) {
            if (i >= steps || loop.closeRequested())
                throw line.failure("expect: " + name + " did not show within " + seconds + " s");
            loop.step(false);
        }
    }

    private static boolean shows(String name) {
        return NativeEngine.nativeFind(name) != null || name.equals(NativeEngine.nativeScreenName());
    }

    private static float[] find(Script line) throws Failure {
        float[] at = NativeEngine.nativeFind(line.args().get(0));
        if (at == null) throw line.failure("tap: nothing called " + line.args().get(0) + " shows");
        return at;
    }

    /** From the scene's points, origin bottom left, to window pixels, origin top left. */
    private float[] toWindow(double x, double y) {
        double sceneWidth = loop.width(), sceneHeight = loop.height();
        Matcher size = SIZE.matcher(NativeEngine.nativeTree());
        if (size.find()) {
            double w = Double.parseDouble(size.group(1)), h = Double.parseDouble(size.group(2));
            if (w > 0 && h > 0) {
                sceneWidth = w;
                sceneHeight = h;
            }
        }
        return new float[] {(float) (x * loop.width() / sceneWidth),
                (float) (loop.height() - y * loop.height() / sceneHeight)};
    }

    private static int steps(double seconds) {
        return (int) Math.round(seconds / RenderLoop.STEP);
    }

    private static void answer(String line) {
        System.out.println(line);
        System.out.flush();
    }
}
