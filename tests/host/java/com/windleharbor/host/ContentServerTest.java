package com.windleharbor.host;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.Socket;
import java.net.URI;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * The content server over a real loopback socket: it serves the app folder and the sub-apps beside it, with the
 * right length, and nothing outside its folder however the request or a link tries.
 */
public final class ContentServerTest {
    private static int failures;

    private ContentServerTest() {}

    public static void main(String[] args) throws Exception {
        Path top = Files.createTempDirectory("content-server-test");
        Path apps = Files.createDirectories(top.resolve("apps"));
        Path app = Files.createDirectories(apps.resolve("demo"));
        Files.writeString(app.resolve("settings.xml"), "<settings>demo</settings>\n");
        Files.createDirectories(app.resolve("ITEM1"));
        Files.writeString(app.resolve("ITEM1/ITEM3.xml"), "<level/>");
        Files.createDirectories(apps.resolve("sub"));
        Files.writeString(apps.resolve("sub/settings.xml"), "<settings>sub</settings>");
        Files.writeString(top.resolve("secret.txt"), "secret");
        Files.createSymbolicLink(app.resolve("out.txt"), top.resolve("secret.txt"));
        Files.createSymbolicLink(app.resolve("inside.xml"), apps.resolve("sub/settings.xml"));

        ContentServer server = new ContentServer(app);
        String base = server.baseAddress();
        check("base address", base.startsWith("http://127.0.0.1:") && base.endsWith("/Partners/"), base);
        int port = URI.create(base).getPort();

        String demo = "<settings>demo</settings>\n";
        String sub = "<settings>sub</settings>";
        // The app folder is the root configuration; a sibling is a sub-app with the root's user or none.
        expect(port, "GET", "/Partners/VUD/WINDLEHARBOR/settings.xml", 200, demo);
        expect(port, "GET", "/Partners/VUD/WINDLEHARBOR/ITEM1/ITEM3.xml", 200, "<level/>");
        expect(port, "GET", "/Partners/VUD/sub/settings.xml", 200, sub);
        expect(port, "GET", "/Partners/sub/settings.xml", 200, sub);
        expect(port, "GET", "/Partners/VUD/WINDLEHARBOR/inside.xml", 200, sub);
        Response head = request(port, "HEAD", "/Partners/VUD/WINDLEHARBOR/settings.xml");
        check("HEAD status", head.status == 200, head.head);
        check("HEAD length", head.head.contains("Content-length: " + demo.length()), head.head);
        check("HEAD has no body", head.body.isEmpty(), head.body);

        // Each of these reaches, or tries to reach, outside the served folder or is not a file.
        String[] refused = {"/Partners/../secret.txt", "/Partners/VUD/WINDLEHARBOR/../../secret.txt",
                "/Partners/%2e%2e/secret.txt", "/Partners/VUD/WINDLEHARBOR/%2E%2E/%2e%2e/secret.txt",
                "/Partners/VUD/%2e%2e/secret.txt", "/Partners/VUD/WINDLEHARBOR/out.txt", "/Partners//etc/passwd",
                "/Partners/VUD/WINDLEHARBOR", "/Partners/VUD/WINDLEHARBOR/", "/Partners/VUD/missing/settings.xml",
                "/Partners/missing/settings.xml", "/Partners/settings.xml", "/Partners/VUD/settings.xml",
                "/Partners/VUD/WINDLEHARBOR/missing.xml", "/Partners/OTHER/WINDLEHARBOR/settings.xml",
                "/secret.txt", "/Partners/VUD/WINDLEHARBOR/.%2fsettings.xml"};
        for (String path : refused) expect(port, "GET", path, 404, null);
        server.stop();

        if (failures > 0) {
            System.err.println(failures + " checks failed");
            System.exit(1);
        }
        System.err.println("content server: all checks passed");
    }

    private record Response(int status, String head, String body) {}

    private static void expect(int port, String method, String path, int status, String body) throws IOException {
        Response response = request(port, method, path);
        check(method + " " + path + " status", response.status == status, response.status + " " + response.head);
        if (body != null) {
            check(method + " " + path + " body", response.body.equals(body), response.body);
            check(method + " " + path + " length", response.head.contains("Content-length: " + body.length()),
                    response.head);
        }
    }

    /** A request written by hand, so that no client tidies the path first. */
    private static Response request(int port, String method, String path) throws IOException {
        try (Socket socket = new Socket(InetAddress.getLoopbackAddress(), port)) {
            OutputStream out = socket.getOutputStream();
            out.write((method + " " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n").getBytes(StandardCharsets.UTF_8));
            out.flush();
            InputStream in = socket.getInputStream();
            ByteArrayOutputStream all = new ByteArrayOutputStream();
            in.transferTo(all);
            String text = all.toString(StandardCharsets.UTF_8);
            int split = text.indexOf("\r\n\r\n");
            String head = split < 0 ? text : text.substring(0, split);
            String body = split < 0 ? "" : text.substring(split + 4);
            int status = head.length() >= 12 ? Integer.parseInt(head.substring(9, 12)) : -1;
            return new Response(status, head, body);
        }
    }

    private static void check(String what, boolean ok, String detail) {
        if (ok) return;
        ++failures;
        System.err.println("FAILED " + what + ": " + detail);
    }
}
