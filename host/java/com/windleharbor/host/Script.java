package com.windleharbor.host;

import java.time.LocalDateTime;
import java.time.ZoneId;
import java.time.format.DateTimeParseException;
import java.util.ArrayList;
import java.util.List;

/** One line of a play script, checked before it runs so that a wrong line fails at once. */
record Script(int line, String command, List<String> args, String rest) {
    /** Blank lines and lines starting with # are nothing. */
    static Script parse(int line, String text) throws Failure {
        String trimmed = text.strip();
        if (trimmed.isEmpty() || trimmed.startsWith("#")) return null;
        List<String> words = words(line, trimmed);
        String command = words.get(0);
        List<String> args = words.subList(1, words.size());
        int space = trimmed.indexOf(' ');
        String rest = space < 0 ? "" : trimmed.substring(space + 1).strip();
        Script script = new Script(line, command, List.copyOf(args), rest);
        script.check();
        return script;
    }

    Failure failure(String message) {
        return new Failure("script line " + line + ": " + message);
    }

    double number(int index) throws Failure {
        try {
            double value = Double.parseDouble(args.get(index));
            if (Double.isFinite(value)) return value;
        } catch (NumberFormatException e) {
            // reported below
        }
        throw failure(command + ": " + args.get(index) + " is not a number");
    }

    int finger(int index) throws Failure {
        try {
            int id = Integer.parseInt(args.get(index));
            if (id >= 0 && id <= 9) return id;
        } catch (NumberFormatException e) {
            // reported below
        }
        throw failure(command + ": a finger is 0 to 9, not " + args.get(index));
    }

    /** Seconds since the epoch of a local time such as 2026-01-31T13:30. */
    double clockSeconds() throws Failure {
        try {
            return LocalDateTime.parse(args.get(0)).atZone(ZoneId.systemDefault()).toEpochSecond();
        } catch (DateTimeParseException e) {
            throw failure("clock takes a local time such as 2026-01-31T13:30, not " + args.get(0));
        }
    }

    /** The text of `type`: the rest of the line, without its quotes when it is one quoted word. */
    String text() {
        return args.size() == 1 && rest.startsWith("\"") ? args.get(0) : rest;
    }

    private void check() throws Failure {
        switch (command) {
            case "wait", "stats" -> {
                count(1, 1);
                if (number(0) < 0) throw failure(command + " takes seconds, not " + args.get(0));
            }
            case "tap" -> {
                count(1, 2);
                if (args.size() == 2) {
                    number(0);
                    number(1);
                }
            }
            case "down", "move" -> {
                count(3, 3);
                finger(0);
                number(1);
                number(2);
            }
            case "up" -> {
                count(1, 1);
                finger(0);
            }
            case "back", "home", "return", "lose-context", "tree" -> count(0, 0);
            case "type" -> {
                if (rest.isEmpty()) throw failure("type needs the text to type");
            }
            case "tilt" -> {
                count(3, 3);
                for (int i = 0; i < 3; ++i) number(i);
            }
            case "clock" -> {
                count(1, 1);
                clockSeconds();
            }
            case "host" -> {
                if (args.isEmpty() || args.get(0).indexOf('.') <= 0 || args.get(0).endsWith("."))
                    throw failure("host takes CLASS.NATIVE and its arguments");
            }
            case "expect" -> {
                count(1, 2);
                if (args.size() == 2 && number(1) <= 0) throw failure("expect takes seconds, not " + args.get(1));
            }
            case "shot" -> {
                count(1, 1);
                if (!args.get(0).endsWith(".png")) throw failure("shot takes a file name ending in .png");
            }
            default -> throw failure("unknown command " + command);
        }
    }

    private void count(int least, int most) throws Failure {
        if (args.size() < least || args.size() > most) {
            String wanted = least == most ? Integer.toString(least) : least + " or " + most;
            throw failure(command + " takes " + wanted + " arguments, not " + args.size());
        }
    }

    /** Words split at spaces; "a quoted word" may hold spaces, and \" a quote. */
    private static List<String> words(int line, String text) throws Failure {
        List<String> words = new ArrayList<>();
        StringBuilder word = new StringBuilder();
        boolean quoted = false, inWord = false;
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            if (quoted) {
                if (c == '\\' && i + 1 < text.length() && text.charAt(i + 1) == '"') {
                    word.append('"');
                    ++i;
                } else if (c == '"') {
                    quoted = false;
                } else {
                    word.append(c);
                }
            } else if (c == '"') {
                quoted = inWord = true;
            } else if (Character.isWhitespace(c)) {
                if (inWord) words.add(word.toString());
                word.setLength(0);
                inWord = false;
            } else {
                word.append(c);
                inWord = true;
            }
        }
        if (quoted) throw new Failure("script line " + line + ": a quote is not closed");
        if (inWord) words.add(word.toString());
        return words;
    }
}
