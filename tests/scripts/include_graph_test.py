#!/usr/bin/python3
# Tests of scripts/include-graph on small trees laid out like src/: a tree whose arrows point down
# passes, and each kind of arrow the check refuses fails it with the include's file and line.
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "include-graph")

# A tree that keeps every rule: layers down, a back end chosen by app, src/game's parts down.
CLEAN = {
    "engine/Loop.h": "",
    "ui/Widget.h": '#include "engine/Loop.h"\n',
    "ui/sdl/SdlWindow.h": '#include "ui/Widget.h"\n',
    "ui/headless/Headless.h": '#include "ui/Widget.h"\n',
    "game/Utils/Singleton.h": "#include <memory>\n",
    "game/Mgr/UIMgr.h": '#include "Utils/Singleton.h"\n#include "UIMgrParts.h"\n',
    "game/Mgr/UIMgrParts.h": "",
    "game/HotFix/UI/View.cpp": '#include "Mgr/UIMgr.h"\n#include "BaseUIView.h"\n',
    "game/BaseUIView.h": '#include "ui/Widget.h"\n',
    "game/GameEntry.cpp": '#include "HotFix/UI/View.h"\n#include "Mgr/UIMgr.h"\n',
    "game/HotFix/UI/View.h": "",
    "app/main.cpp": '#include "GameEntry.h"\n#include "ui/sdl/SdlWindow.h"\n',
    "game/GameEntry.h": "",
}


def run(files, *arguments):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, "--root", root, *arguments],
                              capture_output=True, text=True)
        return done.returncode, done.stdout, done.stderr


class IncludeGraph(unittest.TestCase):
    def test_a_tree_whose_arrows_point_down_passes(self):
        code, out, err = run(CLEAN)
        self.assertEqual(code, 0, f"expected a pass, got: {err}")
        self.assertEqual(err, "")

    def test_each_arrow_against_the_order_fails_with_its_file_and_line(self):
        cases = [
            ("a layer including one above it", "engine/Clock.h", '\n#include "ui/Widget.h"\n',
             "src/engine/Clock.h:2", "engine may not include ui"),
            ("a back end including its twin", "ui/headless/Shot.cpp",
             '#include "ui/sdl/SdlWindow.h"\n', "src/ui/headless/Shot.cpp:1",
             "may not include its twin back end ui/sdl"),
            ("the game choosing a back end", "game/Mgr/Audio.cpp",
             '#include <vector>\n#include "ui/sdl/SdlWindow.h"\n', "src/game/Mgr/Audio.cpp:2",
             "only ui and app choose it"),
            ("a game part including one above it", "game/Utils/UIUtils.cpp",
             '#include "Utils/Singleton.h"\n#include "Mgr/UIMgr.h"\n',
             "src/game/Utils/UIUtils.cpp:2", "Utils may not include Mgr"),
            ("a folder of the game without a place", "game/Extra/Thing.cpp",
             '#include "Mgr/UIMgr.h"\n', "src/game/Extra/Thing.cpp:1",
             "Extra has no place in the order"),
            ("a class at the top of the game without a place", "game/Mgr/Tips.cpp",
             '#include "Loose.h"\n', "src/game/Mgr/Tips.cpp:1", "Loose has no place"),
        ]
        for name, path, text, where, reason in cases:
            with self.subTest(name):
                files = dict(CLEAN)
                files[path] = text
                files.setdefault("game/Loose.h", "")
                code, out, err = run(files)
                self.assertEqual(code, 1, f"expected a failure, got {code}: {err}")
                line = next((l for l in err.splitlines() if l.startswith(where + ":")), None)
                self.assertIsNotNone(line, f"expected a line for {where}, got: {err}")
                self.assertIn(reason, line)

    def test_a_two_way_tie_is_refused_on_the_arrow_up(self):
        files = dict(CLEAN)
        files["game/Utils/Singleton.h"] = '#include "Mgr/UIMgr.h"\n'
        code, out, err = run(files)
        self.assertEqual(code, 1)
        self.assertIn("src/game/Utils/Singleton.h:1", err)
        self.assertNotIn("src/game/Mgr/UIMgr.h", err, "the arrow down stays allowed")

    def test_print_shows_each_arrow_with_its_count(self):
        code, out, err = run(CLEAN, "--print")
        self.assertEqual(code, 0, err)
        self.assertIn("  GameEntry -> HotFix/UI  (1)", out)
        self.assertIn("  GameEntry -> Mgr  (1)", out)
        self.assertIn("  app -> ui/sdl  (1)", out)
        self.assertNotIn("<-- up", out)

    def test_a_missing_tree_is_refused_by_name(self):
        done = subprocess.run([sys.executable, SCRIPT, "--root", "/nonexistent/src"],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 2)
        self.assertIn("/nonexistent/src: not a folder", done.stderr)


if __name__ == "__main__":
    unittest.main()
