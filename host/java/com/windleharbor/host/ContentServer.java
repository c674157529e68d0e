package com.windleharbor.host;

import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.URI;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.concurrent.Executors;

/**
 * Serves an app folder and the sub-apps beside it on a free loopback port, as the content server of a phone's
 * app would. The app folder is the library's root configuration, /Partners/VUD/WINDLEHARBOR/FILE; a sub-app is
 * a sibling folder NAME of the app folder, served both as /Partners/VUD/NAME/FILE and, for a sub-app without a
 * user name, as /Partners/NAME/FILE. Nothing outside the app folder's parent is served, whatever the path or a
 * link says.
 */
public final class ContentServer {
    static final String PREFIX = "/Partners/";
    // The root configuration's identity, fixed in the library's build.
    static final String ROOT_USER = "VUD";
    static final String ROOT_APP = "WINDLEHARBOR";

    private final Path root;
    private final Path app;
    private final HttpServer server;

    public ContentServer(Path appFolder) throws IOException {
        Path parent = appFolder.toAbsolutePath().normalize().getParent();
        if (parent == null) throw new IOException("an app folder cannot be the root of the file system");
        root = parent.toRealPath();
        app = appFolder.toRealPath();
        server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.createContext("/", this::handle);
        server.setExecutor(Executors.newCachedThreadPool(runnable -> {
            Thread thread = new Thread(runnable, "content-server");
            thread.setDaemon(true);
            return thread;
        }));
        server.start();
    }

    /** The base address, ending in /Partners/. */
    public String baseAddress() {
        return "http://127.0.0.1:" + server.getAddress().getPort() + PREFIX;
    }

    public void stop() {
        server.stop(0);
    }

    private void handle(HttpExchange exchange) throws IOException {
        try (exchange) {
            String method = exchange.getRequestMethod();
            URI uri = exchange.getRequestURI();
            int status;
            if (!method.equals("GET") && !method.equals("HEAD")) {
                status = 405;
                exchange.sendResponseHeaders(status, -1);
            } else {
                Path file = resolve(uri.getRawPath());
                if (file == null) {
                    status = 404;
                    exchange.sendResponseHeaders(status, -1);
                } else {
                    status = 200;
                    send(exchange, file, method.equals("HEAD"));
                }
            }
            System.err.println("content: " + method + " " + uri.getRawPath() + " " + status);
        }
    }

    private static void send(HttpExchange exchange, Path file, boolean headOnly) throws IOException {
        long length = Files.size(file);
        exchange.getResponseHeaders().set("Content-Type", contentType(file.getFileName().toString()));
        if (headOnly) {
            // The server leaves the length of a HEAD answer to us.
            exchange.getResponseHeaders().set("Content-Length", Long.toString(length));
            exchange.sendResponseHeaders(200, -1);
            return;
        }
        exchange.sendResponseHeaders(200, length == 0 ? -1 : length);
        try (InputStream in = Files.newInputStream(file); OutputStream out = exchange.getResponseBody()) {
            in.transferTo(out);
        }
    }

    /** The file a request names, or null for anything that is not a file inside the root. */
    Path resolve(String rawPath) {
        if (rawPath == null || !rawPath.startsWith(PREFIX)) return null;
        String path;
        try {
            path = URI.create("http://host" + rawPath).getPath(); // decodes %2e and friends
        } catch (IllegalArgumentException e) {
            return null;
        }
        String relative = path.substring(PREFIX.length());
        if (relative.isEmpty() || relative.startsWith("/") || relative.contains("\\") || relative.indexOf('\0') >= 0)
            return null;
        String[] parts = relative.split("/", -1);
        for (String part : parts)
            if (part.isEmpty() || part.equals(".") || part.equals("..")) return null;
        // VUD/WINDLEHARBOR/FILE is the app; VUD/NAME/FILE and NAME/FILE are the sibling NAME.
        Path folder;
        int first;
        if (parts[0].equals(ROOT_USER) && parts.length >= 3) {
            folder = parts[1].equals(ROOT_APP) ? app : root.resolve(parts[1]);
            first = 2;
        } else if (parts.length >= 2) {
            folder = root.resolve(parts[0]);
            first = 1;
        } else {
            return null;
        }
        try {
            Path file = folder.resolve(String.join("/", Arrays.copyOfRange(parts, first, parts.length)))
                    .toRealPath();
            if (!file.startsWith(root) || !Files.isRegularFile(file)) return null;
            return file;
        } catch (IOException | InvalidPathException e) {
            return null;
        }
    }

    private static String contentType(String name) {
        int dot = name.lastIndexOf('.');
        String extension = dot < 0 ? "" : name.substring(dot + 1).toLowerCase();
        return switch (extension) {
            case "xml", "plist" -> "application/xml";
            case "json" -> "application/json";
            case "png" -> "image/png";
            case "jpg", "jpeg" -> "image/jpeg";
            case "mp3" -> "audio/mpeg";
            case "txt" -> "text/plain; charset=utf-8";
            default -> "application/octet-stream";
        };
    }
}
