package com.windleharbor.host;

import java.nio.file.Files;
import java.nio.file.Path;

/** The command line: ./run [APP] [--size WxH] [--data DIR | --fresh] [--server URL] [--language CODE] ... */
final class Options {
    static final String USAGE =
            "./run [APP] [--size WxH] [--data DIR | --fresh] [--server URL] [--language CODE] [--headless] [--script FILE]";
    static final String HELP = "usage: " + USAGE + "\n"
            + "\n"
            + "  APP              a sample's name (default launcher) or the path of an app folder holding settings.xml\n"
            + "  --size WxH       the window's size in pixels (default 640x960)\n"
            + "  --data DIR       keep saved data in DIR (default $XDG_DATA_HOME/windleharbor/APP)\n"
            + "  --fresh          keep saved data in a new temporary folder\n"
            + "  --server URL     take content from URL (ending in /Partners/) instead of serving the app folder\n"
            + "  --language CODE  the device language, e.g. en or he\n"
            + "  --headless       no window on the screen\n"
            + "  --script FILE    play FILE, or standard input for -, and close at its end\n"
            + "  --help           this text\n"
            + "\n"
            + Controls.HELP;

    static final int DEFAULT_WIDTH = 640, DEFAULT_HEIGHT = 960;

    String app = "launcher";
    int width = DEFAULT_WIDTH, height = DEFAULT_HEIGHT;
    Path data;
    boolean fresh;
    String server;
    String language;
    boolean headless;
    String script;
    boolean help;

    static Options parse(String[] args) throws Failure {
        Options options = new Options();
        boolean appGiven = false;
        for (int i = 0; i < args.length; ++i) {
            String arg = args[i];
            switch (arg) {
                case "--help", "-h" -> options.help = true;
                case "--headless" -> options.headless = true;
                case "--fresh" -> options.fresh = true;
                case "--size" -> options.size(value(args, ++i, arg));
                case "--data" -> options.data = Path.of(value(args, ++i, arg));
                case "--server" -> options.server = server(value(args, ++i, arg));
                case "--language" -> options.language = language(value(args, ++i, arg));
                case "--script" -> options.script = value(args, ++i, arg);
                default -> {
                    if (arg.startsWith("-")) throw new Failure("unknown option " + arg + " (see --help)");
                    if (appGiven) throw new Failure("one app only, not both " + options.app + " and " + arg);
                    options.app = arg;
                    appGiven = true;
                }
            }
        }
        if (options.fresh && options.data != null) throw new Failure("--data and --fresh exclude each other");
        if (options.script != null && !options.script.equals("-") && !Files.isRegularFile(Path.of(options.script)))
            throw new Failure("no script " + options.script);
        return options;
    }

    private static String value(String[] args, int i, String option) throws Failure {
        if (i >= args.length) throw new Failure(option + " needs a value (see --help)");
        return args[i];
    }

    private void size(String text) throws Failure {
        String[] parts = text.split("x", -1);
        try {
            if (parts.length == 2) {
                width = Integer.parseInt(parts[0]);
                height = Integer.parseInt(parts[1]);
                if (width > 0 && height > 0 && width <= 8192 && height <= 8192) return;
            }
        } catch (NumberFormatException e) {
            // reported below
        }
        throw new Failure("--size takes WIDTHxHEIGHT in pixels, as 640x960, not " + text);
    }

    private static String server(String url) throws Failure {
        if (!(url.startsWith("http://") || url.startsWith("https://")) || !url.endsWith("/Partners/"))
            throw new Failure("--server takes an http address ending in /Partners/, not " + url);
        return url;
    }

    private static String language(String code) throws Failure {
        if (!code.matches("[a-z]{2,3}([-_][A-Za-z0-9]+)?"))
            throw new Failure("--language takes a code such as en or he, not " + code);
        return code;
    }
}
