package com.windleharbor.host;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayDeque;
import java.util.List;
import java.util.Optional;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

/** Where script lines come from: a file, checked whole before the app starts, or standard input as it arrives. */
abstract class ScriptSource {
    /** The next command, or null at the end. `idle` runs while a line is awaited. */
    abstract Script next(Runnable idle) throws Failure;

    static ScriptSource open(String name) throws Failure {
        return name.equals("-") ? new Input() : new FileSource(Path.of(name));
    }

    private static final class FileSource extends ScriptSource {
        private final ArrayDeque<Script> lines = new ArrayDeque<>();

        FileSource(Path path) throws Failure {
            List<String> text;
            try {
                text = Files.readAllLines(path, StandardCharsets.UTF_8);
            } catch (IOException e) {
                throw new Failure("cannot read the script " + path + ": " + e.getMessage());
            }
            for (int i = 0; i < text.size(); ++i) {
                Script line = Script.parse(i + 1, text.get(i));
                if (line != null) lines.add(line);
            }
        }

        @Override
        Script next(Runnable idle) {
            return lines.poll();
        }
    }

    private static final class Input extends ScriptSource {
        private static final long IDLE_MILLIS = 15;
        private final LinkedBlockingQueue<Optional<String>> queue = new LinkedBlockingQueue<>();
        private int line;

        Input() {
            Thread reader = new Thread(() -> {
                try (BufferedReader in = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8))) {
                    for (String text; (text = in.readLine()) != null;) queue.add(Optional.of(text));
                } catch (IOException e) {
                    System.err.println("script: standard input failed: " + e.getMessage());
                }
                queue.add(Optional.empty());
            }, "script-input");
            reader.setDaemon(true);
            reader.start();
        }

        @Override
        Script next(Runnable idle) throws Failure {
            while (true) {
                Optional<String> text;
                try {
                    text = queue.poll(IDLE_MILLIS, TimeUnit.MILLISECONDS);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    return null;
                }
                if (text == null) {
                    if (idle != null) idle.run();
                    continue;
                }
                if (text.isEmpty()) return null;
                Script parsed = Script.parse(++line, text.get());
                if (parsed != null) return parsed;
            }
        }
    }
}
