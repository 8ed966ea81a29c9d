#!/usr/bin/python3
"""The layering checker on a small planted tree (fixtures/src): shop/sale.cpp
breaks every rule once; every other file keeps them."""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import check_layers  # noqa: E402

FIXTURE = HERE / "fixtures" / "src"


def found(violations):
    """(file:line, rule) of each violation."""
    return sorted((v.split(": ", 1)[0], v.split("[", 1)[1].split("]", 1)[0]) for v in violations)


class CheckLayersTest(unittest.TestCase):
    def test_each_rule_reports_its_line(self):
        self.assertEqual(found(check_layers.check(FIXTURE)), [
            ("shop/sale.cpp:2", "client"),
            ("shop/sale.cpp:3", "qt"),
            ("shop/sale.cpp:6", "internal"),
            ("shop/sale.cpp:8", "deps"),
        ])

    def test_direct_rule_also_wants_transitive_modules_declared(self):
        self.assertEqual(found(check_layers.check(FIXTURE, transitive=False)), [
            ("shop/sale.cpp:2", "client"),
            ("shop/sale.cpp:3", "qt"),
            ("shop/sale.cpp:5", "deps"),
            ("shop/sale.cpp:6", "deps"),
            ("shop/sale.cpp:6", "internal"),
            ("shop/sale.cpp:8", "deps"),
        ])

    def test_command_fails_on_violations_and_passes_without(self):
        run = lambda *args: subprocess.run(
            [sys.executable, str(HERE / "check_layers.py"), *args],
            capture_output=True, text=True)
        failing = run(str(FIXTURE))
        self.assertEqual(failing.returncode, 1)
        self.assertIn("shop/sale.cpp:8: [deps]", failing.stdout)
        self.assertIn("4 layering violation(s)", failing.stderr)
        with tempfile.TemporaryDirectory() as folder:
            tree = Path(folder) / "src"
            shutil.copytree(FIXTURE, tree)
            (tree / "shop" / "sale.cpp").unlink()
            clean = run(str(tree))
        self.assertEqual(clean.returncode, 0, clean.stdout + clean.stderr)
        self.assertEqual(run(str(FIXTURE / "nothing")).returncode, 2)


if __name__ == "__main__":
    unittest.main()
