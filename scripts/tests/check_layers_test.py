#!/usr/bin/env python3
"""The layer check on a small tree of its own: which includes it finds, however they
are spelled, and which of them it refuses."""
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check_layers.py")
loader_spec = importlib.util.spec_from_file_location("check_layers", SCRIPT)
check_layers = importlib.util.module_from_spec(loader_spec)
loader_spec.loader.exec_module(check_layers)

# The headers of the tree; every source below includes one name.
HEADERS = [
    "core/angles.h",
    "core/shell/notes.h",
    "surveying/angle_closure.h",
    "workbench/workbench.h",
    "workbench/window_services.h",
]

# (including file, include line, refused)
CASES = [
    # A header of a layer above, in every spelling that compiles.
    ("core/a.cpp", '#include "surveying/angle_closure.h"', True),
    ("core/b.cpp", "#include <surveying/angle_closure.h>", True),
    ("core/c.cpp", '#include "../surveying/angle_closure.h"', True),
    ("core/tests/d_test.cpp", '#include "../../surveying/angle_closure.h"', True),
    # The Workbench's header is the shell's, reached through "../" too.
    ("surveying/e_window.cpp", '#include "../workbench/workbench.h"', True),
    ("surveying/f_window.cpp", "#include <workbench/workbench.h>", True),
    ("shell/g.cpp", '#include "../workbench/workbench.h"', False),
    # What a layer may see, however it is spelled.
    ("surveying/h_window.cpp", "#include <workbench/window_services.h>", False),
    ("core/tests/i_test.cpp", '#include "../angles.h"', False),
    ("core/j.cpp", '#include "angles.h"', False),
    # A quoted name is found beside the including file before the root.
    ("core/k.cpp", '#include "shell/notes.h"', False),
    # Headers from outside the project.
    ("core/l.cpp", "#include <vector>", False),
    ("core/m.cpp", "#include <QString>", False),
]


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        for header in HEADERS:
            self.write(header, "#pragma once\n")
        for source, line, _ in CASES:
            self.write(source, "// a source\n" + line + "\n")

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as file:
            file.write(text)

    def test_refuses_exactly_the_includes_of_layers_it_may_not_see(self):
        faults, checked = check_layers.faults_in(self.root)
        refused = {fault.split(":")[0] for fault in faults}
        for source, line, expected in CASES:
            with self.subTest(source=source, include=line):
                self.assertEqual(source in refused, expected)
        self.assertTrue(all(":2: includes " in fault for fault in faults), faults)
        # Every project header counts, the two from outside do not.
        self.assertEqual(checked, len(CASES) - 2)

    def test_the_script_fails_on_the_tree_and_names_each_fault(self):
        run = subprocess.run([sys.executable, SCRIPT, self.root], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("core/c.cpp:2: includes ../surveying/angle_closure.h (a layer above)", run.stdout)
        self.assertIn("surveying/e_window.cpp:2: includes ../workbench/workbench.h (the shell's;", run.stdout)


if __name__ == "__main__":
    unittest.main()
