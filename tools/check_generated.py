#!/usr/bin/python3
"""Checks that the committed generated files are what their generators make today.

Copies tools/ into a fresh temporary folder laid out like the checkout, runs every generator
there (the same way tools/README.md says to run them by hand), and compares what they wrote with
the committed files byte for byte. It fails, listing each file, when a generated file differs, is
missing from the checkout, or when a folder a generator owns holds a committed file the generator
no longer makes. `make test` runs it as the CTest test generated_assets.

    /usr/bin/python3 tools/check_generated.py [--keep] [--only NAME ...]

--only runs some generators by name (tables, homepage, dice_anim, sounds, title); --keep leaves
the temporary folder in place and prints its path, to look at what was made.
"""

import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PYTHON = sys.executable

# The login page's title, written by tools/svg_title.cpp (the command in that file's comment).
TITLE_TEXT, TITLE_SIZE, TITLE_WIDTH, TITLE_HEIGHT = "欢乐骰子大富翁", "120", "900", "260"


def run_script(root, script):
    """Runs a generator of the copied tools/, quietly; its output is shown when it fails."""
    subprocess.run([PYTHON, os.path.join(root, "tools", script)], check=True, capture_output=True,
                   text=True)


def run_tables(root):
    run_script(root, "gen_tables.py")


def run_homepage(root):
    run_script(root, "gen_homepage.py")


def run_dice_anim(root):
    run_script(root, "gen_dice_anim.py")


def run_sounds(root):
    run_script(root, "gen_sounds.py")


def run_title(root):
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "freetype2"], check=True,
                           capture_output=True, text=True).stdout.split()
    exe = os.path.join(root, "svg_title")
    subprocess.run(["g++", "-std=c++20", "-O2", os.path.join(root, "tools", "svg_title.cpp"),
                    *flags, "-o", exe], check=True, capture_output=True, text=True)
    out = os.path.join(root, "assets", "UIPackage", "LoginPage", "title.svg")
    with open(out, "wb") as f:
        subprocess.run([exe, TITLE_TEXT, TITLE_SIZE, TITLE_WIDTH, TITLE_HEIGHT], check=True,
                       stdout=f, stderr=subprocess.PIPE, text=True)


# name -> (run, files it writes, folders whose every committed file it writes, inputs it reads
# from the checkout). Paths are relative to the checkout. "title" comes first: the home page's
# pictures read the title it makes.
GENERATORS = {
    "title": (run_title, ["assets/UIPackage/LoginPage/title.svg"], [], []),
    "tables": (run_tables, ["docs/board-outlines.md"], ["assets/CfgDataJson"], []),
    "homepage": (run_homepage,
                 ["assets/UIPackage/HomePage.json", "assets/UIPackage/Common/icon_coin.svg",
                  "assets/UIPackage/Common/icon_dice.svg",
                  "assets/UIPackage/Common/icon_dice_piece.svg"],
                 ["assets/UIPackage/HomePage"], ["assets/UIPackage/LoginPage/title.svg"]),
    "dice_anim": (run_dice_anim, [], ["assets/Anim/Shaizi"], []),
    "sounds": (run_sounds, [], ["assets/Sound"], []),
}


def committed_files(folder):
    """The files of a folder of the checkout, relative to the checkout."""
    found = []
    for dirpath, _, names in os.walk(os.path.join(ROOT, folder)):
        for name in names:
            found.append(os.path.relpath(os.path.join(dirpath, name), ROOT))
    return found


def check(names, temp):
    shutil.copytree(os.path.join(ROOT, "tools"), os.path.join(temp, "tools"),
                    ignore=shutil.ignore_patterns("__pycache__"))
    problems = []
    for name in names:
        run, files, folders, inputs = GENERATORS[name]
        for path in inputs:
            if not os.path.exists(os.path.join(temp, path)):
                os.makedirs(os.path.dirname(os.path.join(temp, path)), exist_ok=True)
                shutil.copy(os.path.join(ROOT, path), os.path.join(temp, path))
        for path in files + folders:
            target = os.path.join(temp, path)
            os.makedirs(target if path in folders else os.path.dirname(target), exist_ok=True)
        try:
            run(temp)
        except subprocess.CalledProcessError as error:
            problems.append(f"{name}: the generator failed: {error}\n{error.stderr or ''}")
            continue
        made = set(files)
        for folder in folders:
            for dirpath, _, names_made in os.walk(os.path.join(temp, folder)):
                for made_name in names_made:
                    made.add(os.path.relpath(os.path.join(dirpath, made_name), temp))
        for path in sorted(made):
            mine, theirs = os.path.join(ROOT, path), os.path.join(temp, path)
            if not os.path.exists(theirs):
                problems.append(f"{path}: {name} did not write it")
            elif not os.path.exists(mine):
                problems.append(f"{path}: {name} makes it, but it is not in the checkout")
            elif not filecmp.cmp(mine, theirs, shallow=False):
                problems.append(f"{path}: differs from what {name} makes")
        for folder in folders:
            for path in committed_files(folder):
                if path not in made:
                    problems.append(f"{path}: in the checkout, but {name} no longer makes it")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", nargs="+", choices=list(GENERATORS), default=list(GENERATORS))
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args()
    names = [name for name in GENERATORS if name in args.only]
    temp = tempfile.mkdtemp(prefix="rollgame-generated-")
    try:
        problems = check(names, temp)
    finally:
        if args.keep:
            print(f"check_generated: the generators' output is in {temp}")
        else:
            shutil.rmtree(temp, ignore_errors=True)
    for problem in problems:
        print(f"check_generated: {problem}", file=sys.stderr)
    if problems:
        print("check_generated: run the generators (tools/README.md) and commit what they make",
              file=sys.stderr)
        return 1
    print(f"check_generated: {', '.join(names)}: the committed files are what they make")
    return 0


if __name__ == "__main__":
    sys.exit(main())
