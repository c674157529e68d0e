"""What an earlier build made from each source, so that only changed sources are made again."""

import hashlib
import json
import os


def fingerprint(*parts):
    """A digest of texts and bytes: the source, and whatever else changes what it makes."""
    digest = hashlib.sha256()
    for part in parts:
        data = part if isinstance(part, bytes) else str(part).encode()
        digest.update(len(data).to_bytes(8, "little"))
        digest.update(data)
    return digest.hexdigest()


def file_fingerprint(path):
    with open(path, "rb") as source:
        return fingerprint(source.read())


class Manifest:
    """One JSON file per output folder: for each source, its fingerprint and the files made from it
    (paths relative to the output folder)."""

    def __init__(self, path):
        self.path = path
        self.entries = {}
        try:
            with open(path, encoding="utf-8") as stored:
                self.entries = json.load(stored)
        except (OSError, ValueError):
            # A missing or damaged record only costs a full rebuild.
            self.entries = {}
        self.seen = set()

    def is_current(self, source, key, out_dir):
        """True when the source was made with the same fingerprint and all its files are still there."""
        self.seen.add(source)
        entry = self.entries.get(source)
        if not entry or entry.get("key") != key:
            return False
        return all(os.path.isfile(os.path.join(out_dir, name)) for name in entry.get("outputs", []))

    def record(self, source, key, outputs, out_dir):
        """Stores what the source made now and deletes what it made before and no longer makes."""
        self.seen.add(source)
        old = set(self.entries.get(source, {}).get("outputs", []))
        for stale in old - set(outputs):
            remove_quietly(os.path.join(out_dir, stale))
        self.entries[source] = {"key": key, "outputs": sorted(outputs)}

    def forget_unseen(self, out_dir):
        """Deletes the files of sources that are gone."""
        for source in [s for s in self.entries if s not in self.seen]:
            for name in self.entries[source].get("outputs", []):
                remove_quietly(os.path.join(out_dir, name))
            del self.entries[source]

    def save(self):
        os.makedirs(os.path.dirname(self.path), exist_ok=True)
        temporary = self.path + ".tmp"
        with open(temporary, "w", encoding="utf-8") as stored:
            json.dump(self.entries, stored, indent=1, sort_keys=True)
        os.replace(temporary, self.path)


def remove_quietly(path):
    try:
        os.remove(path)
    except FileNotFoundError:
        pass


def write_if_changed(path, data):
    """Writes bytes through a temporary file, leaving the file alone when it already holds them."""
    try:
        with open(path, "rb") as existing:
            if existing.read() == data:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)
    return True
