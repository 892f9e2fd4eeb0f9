#!/usr/bin/env python3
"""Groups source files that one target compiles alike into batches for clang-tidy.

clang-tidy parses and walks every header of a file again for each file it reads, and the
tests' files spend most of their time in GoogleTest's and Qt's headers. A batch is one file that
includes the files of a group, which the test builds also compile together; it is read once,
and findings in the files it includes are reported under their own names.

    tidy_batches.py BUILD_DIR OUT_DIR < files
Run from the project's folder. Writes OUT_DIR/compile_commands.json and the batches, and prints
the batches, a line each. A batch holds files of one folder, and lies in the same folder below
OUT_DIR with that folder's .clang-tidy files, so that clang-tidy reads it with the files' own
configuration. A file that no compile command names is an error: the build does not compile it.
"""
import json
import os
import shlex
import shutil
import sys


def copy_configuration(folder, out_dir):
    """Makes OUT_DIR/FOLDER and gives it and its parents the .clang-tidy files of FOLDER's."""
    os.makedirs(os.path.join(out_dir, folder), exist_ok=True)
    while folder not in ("", "."):
        configuration = os.path.join(folder, ".clang-tidy")
        if os.path.exists(configuration):
            shutil.copyfile(configuration, os.path.join(out_dir, configuration))
        folder = os.path.dirname(folder)


def main():
    build_dir, out_dir = sys.argv[1], sys.argv[2]
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as database:
        entries = json.load(database)
    commands = {os.path.realpath(entry["file"]): entry for entry in entries}
    # A target's files are listed in the order the test builds compile them together.
    order = {os.path.realpath(entry["file"]): index for index, entry in enumerate(entries)}

    groups = {}
    for line in sys.stdin:
        path = os.path.realpath(line.strip())
        entry = commands.get(path)
        if entry is None:
            sys.exit(f"tidy_batches.py: no compile command in {build_dir} for {path}")
        arguments = shlex.split(entry["command"])
        # The output and the source differ within a target; the rest is the target's.
        flags = [argument for index, argument in enumerate(arguments)
                 if argument != path and not (index > 0 and arguments[index - 1] == "-o")
                 and argument not in ("-o", "-c")]
        folder = os.path.relpath(os.path.dirname(path))
        groups.setdefault((folder, entry["directory"], tuple(flags)), []).append(path)

    os.makedirs(out_dir, exist_ok=True)
    batches = []
    for number, ((folder, directory, flags), paths) in enumerate(sorted(groups.items())):
        copy_configuration(folder, out_dir)
        batch = os.path.join(os.path.realpath(out_dir), folder, f"batch_{number}.cpp")
        # In the opposite order: a file that leans on the includes of a file before it in the
        # builds' units has no such file before it here, and the other way round.
        paths.sort(key=order.get, reverse=True)
        with open(batch, "w", encoding="utf-8") as source:
            source.writelines(f'#include "{path}" // NOLINT(bugprone-suspicious-include)\n'
                              for path in paths)
        batches.append({"directory": directory, "file": batch,
                        "command": shlex.join([*flags, "-c", batch])})
        print(batch)
    with open(os.path.join(out_dir, "compile_commands.json"), "w", encoding="utf-8") as database:
        json.dump(batches, database, indent=1)


if __name__ == "__main__":
    main()
