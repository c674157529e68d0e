package com.windleharbor.host;

import com.quorvanel.gameinterface.QVNInterfaceGame;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.LinkedHashMap;
import java.util.Map;
import java.util.concurrent.atomic.AtomicReference;
import java.util.stream.Stream;

/**
 * The desktop host: a window standing in for a phone, a content server standing in for the app's site, and
 * the library that is the app. The launcher script gives the libraries' and folders' places as properties.
 */
public final class Main {
    private static final String SETTINGS = "settings.xml";

    private Main() {}

    public static void main(String[] args) {
        int status;
        try {
            status = run(args);
        } catch (Failure failure) {
            System.err.println("windleharbor: " + failure.getMessage());
            status = 1;
        }
        System.out.flush();
        System.exit(status);
    }

    private static int run(String[] args) throws Failure {
        Options options = Options.parse(args);
        if (options.help) {
            System.out.print(Options.HELP);
            return 0;
        }
        Path app = appFolder(options.app);
        String appName = app.getFileName().toString();
        ScriptSource script = options.script == null ? null : ScriptSource.open(options.script);
        Path data = dataFolder(options, appName);
        load("windleharbor.window", "the window library");
        load("windleharbor.engine", "the app library");

        ContentServer server = null;
        try {
            String base = options.server;
            if (base == null) {
                server = new ContentServer(app);
                base = server.baseAddress();
            }
            System.err.println("host: " + appName + " from " + base + ", saved data in " + data);
            Map<String, String> configuration = new LinkedHashMap<>();
            configuration.put("server", base);
            configuration.put("app", appName);
            configuration.put("writable", data.toString());
            configuration.put("resources", resources(app));
            if (options.language != null) configuration.put("language", options.language);
            return render(new RenderLoop(options, configuration), script, "Windleharbor: " + appName);
        } catch (IOException e) {
            throw new Failure("cannot start the content server: " + e.getMessage());
        } finally {
            if (server != null) server.stop();
            if (options.fresh) delete(data);
        }
    }

    /** The render loop gets a thread of its own, as on a phone; the GL context lives there. */
    private static int render(RenderLoop loop, ScriptSource script, String title) throws Failure {
        AtomicReference<Failure> failed = new AtomicReference<>();
        QVNInterfaceGame.setScripted(script != null);
        Thread thread = new Thread(() -> {
            try {
                if (script != null) {
                    new ScriptPlayer(loop, script, title).run();
                } else {
                    loop.open(title, null);
                    loop.runInteractive();
                }
            } catch (Failure failure) {
                failed.set(failure);
            } finally {
                loop.close();
            }
        }, "render");
        thread.start();
        try {
            thread.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        if (failed.get() != null) throw failed.get();
        return 0;
    }

    /** A sample's name or the path of a folder holding settings.xml. */
    private static Path appFolder(String app) throws Failure {
        boolean isPath = app.contains("/") || app.equals(".") || app.equals("..");
        Path folder;
        if (isPath) {
            folder = Path.of(app);
        } else {
            String apps = System.getProperty("windleharbor.apps");
            if (apps == null) throw new Failure("no folder of samples is set (windleharbor.apps)");
            folder = Path.of(apps, app);
            if (!Files.isDirectory(folder)) throw new Failure("no sample app " + app + " in " + apps);
        }
        if (!Files.isRegularFile(folder.resolve(SETTINGS)))
            throw new Failure(folder + " is not an app folder: it has no " + SETTINGS);
        try {
            return folder.toRealPath();
        } catch (IOException e) {
            throw new Failure("cannot open the app folder " + folder + ": " + e.getMessage());
        }
    }

    private static Path dataFolder(Options options, String appName) throws Failure {
        try {
            if (options.fresh) return Files.createTempDirectory("windleharbor-" + appName + "-");
            Path folder = options.data;
            if (folder == null) {
                String xdg = System.getenv("XDG_DATA_HOME");
                Path base = xdg != null && !xdg.isEmpty() ? Path.of(xdg)
                                                          : Path.of(System.getProperty("user.home"), ".local", "share");
                folder = base.resolve("windleharbor").resolve(appName);
            }
            Files.createDirectories(folder);
            return folder.toAbsolutePath();
        } catch (IOException e) {
            throw new Failure("cannot make the data folder: " + e.getMessage());
        }
    }

    /** The app's own assets on top of the common ones. */
    private static String resources(Path app) {
        StringBuilder folders = new StringBuilder();
        Path assets = app.resolve("assets");
        if (Files.isDirectory(assets)) folders.append(assets);
        String common = System.getProperty("windleharbor.common");
        if (common != null && !common.isEmpty()) {
            if (folders.length() > 0) folders.append(':');
            folders.append(Path.of(common).toAbsolutePath());
        }
        return folders.toString();
    }

    private static void load(String property, String what) throws Failure {
        String path = System.getProperty(property);
        if (path == null || path.isEmpty()) throw new Failure(what + " is not set (" + property + ")");
        try {
            System.load(Path.of(path).toAbsolutePath().toString());
        } catch (UnsatisfiedLinkError e) {
            throw new Failure("cannot load " + what + ": " + e.getMessage());
        }
    }

    private static void delete(Path folder) {
        try (Stream<Path> files = Files.walk(folder)) {
            files.sorted(Comparator.reverseOrder()).forEach(path -> {
                try {
                    Files.delete(path);
                } catch (IOException e) {
                    throw new UncheckedIOException(e);
                }
            });
        } catch (IOException | UncheckedIOException e) {
            System.err.println("host: cannot remove " + folder + ": " + e.getMessage());
        }
    }
}
