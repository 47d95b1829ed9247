#!/usr/bin/env python3
"""Fails when a source file includes a project header from a layer above its own.

The layers, bottom up (shared/ARCHITECTURE.md): platform, core, the controls'
common library, the controls and the grid, the command sets (exchange), the
workbench, the computation windows, the shell. A layer includes only its own and
those below. Siblings of one layer stay apart: a control never includes another
control or the grid, a window folder never another window folder. The update and
registration programs stand apart and include only the platform and the controls.
Test support (testing/) is for tests, benchmarks and fuzzers only. The Workbench's
own header is the shell's: the windows, the frame and their tests see the program
through workbench/window_services.h.

An include names the header the compiler would take: a quoted name beside the
including file first ("../core/angles.h" included), then from the source root; a
name in angle brackets from the source root when it starts with a project folder
(<core/angles.h>).

Usage: check_layers.py SOURCE_ROOT
"""
import os
import re
import sys

# Folder (a prefix of a path below the source root) -> (rank, sibling group).
# Folders of one group with the same rank may include each other; folders of the
# same rank in different groups may not.
LAYERS = [
    ("platform/", 0, "platform"),
    ("core/", 1, "core"),
    ("controls/common/", 2, "controls/common"),
    ("controls/textbox/", 3, "controls/textbox"),
    ("controls/splitter/", 3, "controls/splitter"),
    ("controls/trayicon/", 3, "controls/trayicon"),
    ("grid/", 3, "grid"),
    ("exchange/", 4, "exchange"),
    ("workbench/", 5, "workbench"),
    ("surveying/", 6, "surveying"),
    ("networks/", 6, "networks"),
    ("fits/", 6, "fits"),
    ("shell/", 7, "shell"),
]

# The programs that stand apart: what each may include besides its own folder.
APART = {
    "update/": ("platform/", "controls/"),
    "register/": ("platform/", "controls/"),
}

# The one header the shell and the update program both speak: the arguments with
# which the shell starts the update program.
SHARED_PROTOCOL = {("shell/", "update/update_request.h")}

# The Workbench and who may include its header besides the shell: its own source and
# its own test.
WORKBENCH_HEADER = "workbench/workbench.h"
WORKBENCH_OWN = ("workbench/workbench.cpp", "workbench/tests/workbench_test.cpp")

TEST_FOLDERS = ("/tests/", "/benchmarks/", "/fuzz/")
# A quoted include (group 1) or one in angle brackets (group 2).
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
# The project's own top folders: an include in angle brackets that starts with one of
# them names a project header all the same (the source root is on the include path).
PROJECT_FOLDERS = tuple(prefix for prefix, _, _ in LAYERS) + tuple(APART) + ("testing/",)


def layer_of(path):
    for prefix, rank, group in LAYERS:
        if path.startswith(prefix):
            return prefix, rank, group
    return None


def is_test_file(path):
    return path.startswith("testing/") or any(folder in "/" + path for folder in TEST_FOLDERS)


def violation(source, header):
    """Why `source` may not include `header`, or None when it may."""
    if header.startswith("testing/"):
        return None if is_test_file(source) else "test support outside a test"
    if header == WORKBENCH_HEADER and not source.startswith("shell/") and source not in WORKBENCH_OWN:
        return "the shell's; windows see workbench/window_services.h"
    for apart, allowed in APART.items():
        if source.startswith(apart):
            if header.startswith(apart) or header.startswith(allowed):
                return None
            return "the program stands apart and includes only " + ", ".join(allowed)
        if header.startswith(apart):
            if any(source.startswith(s) and header == h for s, h in SHARED_PROTOCOL):
                return None
            return "a program that stands apart"
    mine, theirs = layer_of(source), layer_of(header)
    if mine is None or theirs is None:
        return None
    if theirs[1] > mine[1]:
        return "a layer above"
    if theirs[1] == mine[1] and theirs[2] != mine[2]:
        return "a sibling of the same layer"
    return None


def resolve(root, source, header, quoted):
    """The path below the root of the header an include names, as the compiler finds
    it: a quoted name first beside the including file, then from the root; a name in
    angle brackets from the root. None for a header outside the project."""
    if quoted:
        beside = os.path.normpath(os.path.join(os.path.dirname(source), header)).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, beside)) or "/" not in header or header.startswith(("./", "../")):
            return None if beside.startswith("../") else beside
    elif not header.startswith(PROJECT_FOLDERS):
        return None
    found = os.path.normpath(header).replace(os.sep, "/")
    return None if found.startswith("../") else found


def faults_in(root):
    """Each include of the sources below the root that its layer may not see, as
    "path:line: includes name (why)", and the number of includes checked."""
    faults = []
    checked = 0
    for path in sorted(project_files(root)):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quoted = match.group(1) is not None
                named = match.group(1) if quoted else match.group(2)
                header = resolve(root, path, named, quoted)
                if header is None:
                    continue
                checked += 1
                why = violation(path, header)
                if why:
                    faults.append(f"{path}:{number}: includes {named} ({why})")
    return faults, checked


def project_files(root):
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        subfolders[:] = [s for s in subfolders if not s.startswith((".", "build"))]
        for name in files:
            if name.endswith((".cpp", ".h")):
                yield os.path.normpath(os.path.join(relative, name)).replace(os.sep, "/")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    faults, checked = faults_in(root)
    for fault in faults:
        print(fault)
    print(f"layers: {checked} includes checked, {len(faults)} from a layer they may not see")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
