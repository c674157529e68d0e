package com.windleharbor.host;

import com.quorvanel.gameinterface.QVNActivityLifeCyrcleHelper;
import com.quorvanel.gameinterface.QVNInterfaceGame;
import com.windleharbor.engine.NativeEngine;
import java.time.Duration;
import java.time.Instant;
import java.util.Locale;
import java.util.Map;

/**
 * The render thread's work: the window, the engine's surface, frames and the life cycle. Everything here runs
 * on the one thread that opened the window, since the GL context is current there.
 */
final class RenderLoop {
    static final double STEP = 1.0 / 60;
    // Downloads on a slow machine may take a while; a step that waits longer than this has hung.
    private static final long PENDING_LIMIT_NANOS = 60_000_000_000L;

    private final Options options;
    private final Map<String, String> configuration;
    final TouchBatch touches = new TouchBatch();
    final Motion motion = new Motion();
    private int width, height;
    private boolean background;
    private boolean open;
    // The app may ask to close from any thread.
    private volatile boolean closeRequested;
    // The wall clock in seconds as the engine sees it, once the host has set it.
    private boolean manualClock;
    private double wall;
    private double motionTime;
    private boolean drawnOnce;

    RenderLoop(Options options, Map<String, String> configuration) {
        this.options = options;
        this.configuration = configuration;
    }

    int width() {
        return width;
    }

    int height() {
        return height;
    }

    boolean background() {
        return background;
    }

    /** Opens the window and hands the engine its surface; a clock given here comes first, as it picks the seed. */
    void open(String title, Double clockSeconds) throws Failure {
        String failure = Window.open(options.width, options.height, options.headless, title);
        if (failure != null) throw new Failure(failure);
        open = true;
        width = Window.drawableWidth();
        height = Window.drawableHeight();
        configuration.forEach(NativeEngine::nativeConfigure);
        if (clockSeconds != null) setClock(clockSeconds);
        // The activity exists before the surface, as on a phone; the app's own close is the window's.
        QVNInterfaceGame.setCloseHandler(this::requestClose);
        QVNActivityLifeCyrcleHelper.opened(title);
        NativeEngine.nativeSurface(width, height);
    }

    void setClock(double seconds) {
        manualClock = true;
        wall = seconds;
        NativeEngine.nativeConfigure("clock", String.format(Locale.ROOT, "%.3f", seconds));
    }

    /** The time of day moved by `seconds`; from then on the engine's clock follows the host's frames. */
    void shiftClock(double seconds) {
        setClock((manualClock ? wall : System.currentTimeMillis() / 1000.0) + seconds);
    }

    /** One scripted step of 1/60 s, then a wait for the work that the step started. */
    void step(boolean draw) throws Failure {
        pollForClose();
        if (background) {
            // A phone draws nothing in the background, but its clock goes on.
            wall += STEP;
            motionTime += STEP;
            return;
        }
        frame(STEP, draw);
        awaitPendingWork();
    }

    /** One frame of `seconds`, with the fingers and the accelerometer sample gathered since the last one. */
    void frame(double seconds, boolean draw) {
        touches.deliver();
        motionTime += seconds;
        if (motion.on()) {
            float[] sample = motion.nextSample();
            NativeEngine.nativeAcceleration(sample[0], sample[1], sample[2], motionTime);
        }
        NativeEngine.nativeFrame(seconds, draw);
        wall += seconds;
        if (draw) {
            Window.swap();
            if (!drawnOnce) reportFirstFrame();
        }
    }

    /** How long a cold start took, from the process's start to the first picture on the screen. */
    private void reportFirstFrame() {
        drawnOnce = true;
        ProcessHandle.current().info().startInstant().ifPresent(started -> System.err.println(
                "host: first frame drawn " + Duration.between(started, Instant.now()).toMillis()
                + " ms after the process started"));
    }

    /**
     * Downloads and the host's answers land while time stands still, so a script gives the same run however long
     * they take. Zero-length frames hand their results to the render thread.
     */
    private void awaitPendingWork() throws Failure {
        long deadline = System.nanoTime() + PENDING_LIMIT_NANOS;
        int pending;
        while ((pending = NativeEngine.nativePendingWork() + PendingAnswers.count()) > 0) {
            if (System.nanoTime() > deadline)
                throw new Failure("a step waited " + PENDING_LIMIT_NANOS / 1_000_000_000L + " s for " + pending
                        + " downloads or answers");
            NativeEngine.nativeFrame(0, false);
            try {
                Thread.sleep(1);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                throw new Failure("interrupted while waiting for downloads");
            }
        }
    }

    /** In a script, window events other than closing do nothing. */
    void pollForClose() {
        float[] events = Window.poll();
        for (int i = 0; i + Window.EVENT_SIZE <= events.length; i += Window.EVENT_SIZE) {
            int kind = (int) events[i];
            if (kind == Window.QUIT) closeRequested = true;
            if (kind == Window.RESIZED) resized((int) events[i + 2], (int) events[i + 3]);
        }
    }

    boolean closeRequested() {
        return closeRequested;
    }

    void requestClose() {
        closeRequested = true;
    }

    void resized(int newWidth, int newHeight) {
        if (newWidth == width && newHeight == height) return;
        width = newWidth;
        height = newHeight;
        NativeEngine.nativeResize(width, height);
    }

    void enterBackground() {
        if (background) return;
        background = true;
        NativeEngine.nativeBackground();
        QVNActivityLifeCyrcleHelper.background();
    }

    void enterForeground() {
        if (!background) return;
        background = false;
        // The engine saw no frames meanwhile; its calendar catches up, its frame time does not jump.
        if (manualClock) setClock(wall);
        QVNActivityLifeCyrcleHelper.foreground();
        NativeEngine.nativeForeground();
    }

    void loseContext() throws Failure {
        String failure = Window.newContext();
        if (failure != null) throw new Failure(failure);
        NativeEngine.nativeSurface(width, height);
    }

    /** The current picture, drawn again without moving time, since the last swap left nothing to read. */
    void shot(String path) throws Failure {
        NativeEngine.nativeFrame(0, true);
        String failure = Window.shot(path);
        Window.swap();
        if (failure != null) throw new Failure(failure);
    }

    /** As a phone closes an app: to the background first, then the end. */
    void close() {
        if (!open) return;
        open = false;
        enterBackground();
        QVNActivityLifeCyrcleHelper.closed();
        NativeEngine.nativeShutdown();
        Window.close();
    }

    /** Real time until the window closes. */
    void runInteractive() {
        Controls controls = new Controls(this);
        Window.swapInterval(1);
        long last = System.nanoTime();
        long frameNanos = (long) (STEP * 1e9);
        while (!closeRequested) {
            long start = System.nanoTime();
            controls.handle(Window.poll());
            if (closeRequested) break;
            double seconds = (start - last) / 1e9;
            last = start;
            if (!background) frame(seconds, true);
            // Without vertical sync (a virtual display) the loop would spin.
            long rest = frameNanos - (System.nanoTime() - start);
            if (rest > 1_000_000L) {
                try {
                    Thread.sleep(rest / 1_000_000L);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    break;
                }
            }
        }
    }
}
