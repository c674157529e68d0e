#!/usr/bin/env python3
"""The content build: content/common/ becomes BUILD/common/, and each sample content/NAME/ becomes
BUILD/apps/NAME/ (what the content server serves) with its assets/ (what ships inside the app).

A sample folder holds:
  settings.xml       written as BUILD/apps/NAME/settings.xml and as its offline copy assets/OFFLINE/settings.xml
  *.svg, sounds.txt  game art and sounds, made into assets/ (so are any other files, copied as they are), and
                     served beside settings.xml as well, for an app that the launcher opens
  server/            made into the served folder itself, keeping sub-folders (level files and their pictures)
Only what changed since the last build is made again; the record of it lives in BUILD/.content-work/."""

import argparse
import os
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from manifest import Manifest, file_fingerprint, fingerprint, write_if_changed  # noqa: E402
import settings_file  # noqa: E402
import sheets  # noqa: E402
import sounds  # noqa: E402

SKIPPED_SUFFIXES = (".md", "~", ".swp")


class Unit:
    """One output folder and the record of how it was made."""

    def __init__(self, name, out_dir, work_dir):
        self.name, self.out_dir, self.work_dir = name, out_dir, work_dir
        self.manifest = Manifest(os.path.join(work_dir, "manifest.json"))
        self.pending = []  # (source, key, outputs, jobs) of sources being made again


class Build:
    def __init__(self, encoder, encoder_key):
        self.encoder, self.encoder_key = encoder, encoder_key
        self.units = []
        self.made, self.current = [], 0

    def add_tree(self, unit, src_dir, source_prefix, out_prefix, skip=()):
        """Every file below src_dir: sheets are rendered, sound lists synthesised, the rest copied."""
        for folder, subfolders, files in os.walk(src_dir):
            subfolders[:] = sorted(d for d in subfolders if not d.startswith(".")
                                   and os.path.join(folder, d) not in skip)
            for file_name in sorted(files):
                path = os.path.join(folder, file_name)
                if file_name.startswith(".") or file_name.endswith(SKIPPED_SUFFIXES) or path in skip:
                    continue
                relative = os.path.relpath(path, src_dir)
                source = os.path.join(source_prefix, relative)
                out_folder = os.path.normpath(os.path.join(out_prefix, os.path.dirname(relative)))
                if file_name.endswith(".svg"):
                    self.add_sheet(unit, path, source, out_folder)
                elif file_name == "sounds.txt":
                    self.add_sounds(unit, path, source, out_folder)
                else:
                    self.add_copy(unit, path, source, os.path.normpath(os.path.join(out_prefix, relative)))

    def add_sheet(self, unit, path, source, out_folder):
        key = sheets.sheet_key(path)
        if unit.manifest.is_current(source, key, unit.out_dir):
            self.current += 1
            return
        work = os.path.join(unit.work_dir, "sheets", os.path.splitext(source)[0])
        jobs, outputs = sheets.plan_sheet(path, os.path.join(unit.out_dir, out_folder), work)
        outputs = [os.path.normpath(os.path.join(out_folder, name)) for name in outputs]
        unit.pending.append((source, key, outputs, jobs))
        self.made.append(f"{unit.name}: rendering {source} ({len(jobs)} pictures)")

    def add_sounds(self, unit, path, source, out_folder):
        # Each line is a source of its own, so that changing one sound makes only that one again.
        for sound in sounds.read_sound_list(path):
            line_source = f"{source}:{sound.name}"
            output = os.path.normpath(os.path.join(out_folder, f"{sound.name}.mp3"))
            key = sound.key()
            if unit.manifest.is_current(line_source, key, unit.out_dir):
                self.current += 1
                continue
            job = sounds.SoundJob(sound, os.path.join(unit.out_dir, output))
            unit.pending.append((line_source, key, [output], [job]))
            self.made.append(f"{unit.name}: synthesising {sound.name}.mp3")

    def add_copy(self, unit, path, source, output):
        key = file_fingerprint(path)
        if unit.manifest.is_current(source, key, unit.out_dir):
            self.current += 1
            return
        with open(path, "rb") as original:
            write_if_changed(os.path.join(unit.out_dir, output), original.read())
        unit.pending.append((source, key, [output], []))

    def add_settings(self, unit, path):
        with open(path, "rb") as source, open(settings_file.__file__, "rb") as code:
            key = fingerprint(source.read(), code.read(), self.encoder_key)
        outputs = ["settings.xml", os.path.join("assets", "OFFLINE", "settings.xml")]
        if unit.manifest.is_current("settings.xml", key, unit.out_dir):
            self.current += 1
            return
        data = settings_file.build_settings(path, self.encoder)
        for output in outputs:
            write_if_changed(os.path.join(unit.out_dir, output), data)
        unit.pending.append(("settings.xml", key, outputs, []))
        self.made.append(f"{unit.name}: writing settings.xml")

    def check_names(self):
        """Two sources may not make one file: the later would overwrite the earlier, and removing either
        would delete what the other made."""
        for unit in self.units:
            made_by = {}
            pending = {source: outputs for source, _, outputs, _ in unit.pending}
            for source in sorted(unit.manifest.seen):
                outputs = pending.get(source, unit.manifest.entries.get(source, {}).get("outputs", []))
                for output in outputs:
                    if output in made_by:
                        raise sheets.SheetError(f"{unit.name}: {output} is made by both {made_by[output]} "
                                                f"and {source}")
                    made_by[output] = source

    def run(self, jobs):
        work = [(unit, entry) for unit in self.units for entry in unit.pending]
        with ThreadPoolExecutor(max_workers=jobs) as pool:
            futures = [(unit, entry, [pool.submit(job.run) for job in entry[3]]) for unit, entry in work]
            errors = []
            for unit, (source, key, outputs, _), done in futures:
                failed = [f.exception() for f in done if f.exception() is not None]
                if failed:
                    errors.extend(str(error) for error in failed)
                else:
                    unit.manifest.record(source, key, outputs, unit.out_dir)
        for unit in self.units:
            if not errors:
                unit.manifest.forget_unseen(unit.out_dir)
            unit.manifest.save()
        return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", required=True, help="the content folder")
    parser.add_argument("--build", required=True, help="where common/ and apps/ are made")
    parser.add_argument("--sample", action="append", default=[], help="a sample to build (repeatable)")
    parser.add_argument("--encoder", help="the value tool built from the app's scrambler")
    parser.add_argument("--encoder-source", action="append", default=[],
                        help="a source file of the value tool; a change to it writes the settings again")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    args = parser.parse_args()

    encoder = settings_file.tool_encoder(args.encoder) if args.encoder else None
    encoder_key = fingerprint(*[file_fingerprint(p) for p in args.encoder_source])
    build = Build(encoder, encoder_key)
    work_root = os.path.join(args.build, ".content-work")
    try:
        common = Unit("common", os.path.join(args.build, "common"), os.path.join(work_root, "common"))
        build.units.append(common)
        build.add_tree(common, os.path.join(args.source, "common"), "", "")
        for name in args.sample:
            src = os.path.join(args.source, name)
            settings = os.path.join(src, "settings.xml")
            if not os.path.isfile(settings):
                raise settings_file.SettingsError(f"{src}: a sample needs a settings.xml")
            unit = Unit(name, os.path.join(args.build, "apps", name), os.path.join(work_root, "apps", name))
            build.units.append(unit)
            build.add_settings(unit, settings)
            server = os.path.join(src, "server")
            build.add_tree(unit, src, "", "assets", skip={settings, server})
            # The server holds the shipped files too: an app opened from the launcher ships none of them.
            build.add_tree(unit, src, "served", "", skip={settings, server})
            if os.path.isdir(server):
                build.add_tree(unit, server, "server", "")
        build.check_names()
    except (sheets.SheetError, sounds.SoundError, settings_file.SettingsError, OSError) as error:
        print(f"content: {error}", file=sys.stderr)
        return 1
    for line in build.made:
        print(f"content: {line}")
    errors = build.run(args.jobs)
    for error in errors:
        print(f"content: {error}", file=sys.stderr)
    if not errors and not build.made:
        print(f"content: up to date ({build.current} sources)")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
