"""A sample's settings.xml, written by hand, becomes the file the app reads.

The app's reader takes one entry per line and no value may hold a line break, but a stored backslash-n comes
back as a line break when the value is scrambled. So an entry whose value runs over several lines, or holds
the two characters backslash and n, is written as "ENCODED_<key>" with the scrambled value. Every other line
stays as it stands. The reader parses only the first 499 bytes of a line, so longer entry lines are refused."""

import subprocess

LINE_LIMIT = 499
MAX_ENCODED_TEXT = 255  # the scrambled form counts its bytes in one byte
ENCODED_PREFIX = "ENCODED_"


class SettingsError(Exception):
    pass


class Entry:
    def __init__(self, prefix, key, between, value, suffix, where):
        # The line is prefix <key>key</key> between <string>value</string> suffix.
        self.prefix, self.key, self.between, self.value, self.suffix = prefix, key, between, value, suffix
        self.where = where

    def line(self):
        return f"{self.prefix}<key>{self.key}</key>{self.between}<string>{self.value}</string>{self.suffix}"

    def needs_encoding(self):
        return "\n" in self.value or "\\n" in self.value


def parse(text, path):
    """The file as a list of plain lines and entries; an entry's value may run over several lines."""
    parts, lines, index = [], text.split("\n"), 0
    while index < len(lines):
        line, where = lines[index], f"{path}:{index + 1}"
        index += 1
        if "<key>" not in line or "</key>" not in line or "<string>" not in line:
            parts.append(line)
            continue
        prefix, rest = line.split("<key>", 1)
        key, rest = rest.split("</key>", 1)
        if "<string>" not in rest:
            parts.append(line)
            continue
        between, value = rest.split("<string>", 1)
        while "</string>" not in value:
            if index >= len(lines):
                raise SettingsError(f"{where}: the value of '{key}' has no </string>")
            value += "\n" + lines[index]
            index += 1
        value, suffix = value.split("</string>", 1)
        parts.append(Entry(prefix, key, between, value, suffix, where))
    return parts


def build_settings(source_path, encoder):
    """The app's settings file as bytes. encoder turns a list of texts into their scrambled forms, or is None
    when this build has none."""
    with open(source_path, encoding="utf-8") as source:
        parts = parse(source.read(), source_path)
    to_encode = [p for p in parts if isinstance(p, Entry) and p.needs_encoding()]
    for entry in to_encode:
        if entry.key.startswith(ENCODED_PREFIX):
            raise SettingsError(f"{entry.where}: '{entry.key}' is already encoded and can't hold a line break")
        entry.key = ENCODED_PREFIX + entry.key
        entry.value = entry.value.replace("\n", "\\n")
        if len(entry.value.encode()) > MAX_ENCODED_TEXT:
            raise SettingsError(f"{entry.where}: a value with line breaks holds at most {MAX_ENCODED_TEXT} bytes")
    if to_encode:
        if encoder is None:
            raise SettingsError(f"{to_encode[0].where}: a value with line breaks needs the value encoder, "
                                "which this build lacks")
        for entry, scrambled in zip(to_encode, encoder([e.value for e in to_encode]), strict=True):
            entry.value = scrambled
    lines = []
    for part in parts:
        if isinstance(part, Entry):
            line = part.line()
            if len(line.encode()) > LINE_LIMIT:
                raise SettingsError(f"{part.where}: the entry of '{part.key}' is {len(line.encode())} bytes long; "
                                    f"the app reads only {LINE_LIMIT} bytes of a line")
            lines.append(line)
        else:
            lines.append(part)
    return "\n".join(lines).encode()


def tool_encoder(tool):
    """An encoder that runs the value tool built from the app's own scrambler: one text per line."""

    def encode(texts):
        result = subprocess.run([tool], input="".join(t + "\n" for t in texts), capture_output=True, text=True)
        out = result.stdout.split("\n")[:-1]
        if result.returncode != 0 or len(out) != len(texts):
            raise SettingsError(f"the value encoder failed: {result.stderr.strip()}")
        return out

    return encode
