#!/usr/bin/python3
"""The installed game, as `cmake --install` lays it out in a temporary prefix: every file a
desktop expects, the validators of the desktop entry and the metainfo, the binary run from the
prefix with its installed assets, and the man page against the binary's own --help.

    check_install.py BUILD_DIR VERSION

Exits non-zero with one line per fault found; prints what it checked otherwise.
"""

import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

ICON_SIZES = (48, 64, 128, 256, 512)
faults = []


def fault(text):
    faults.append(text)


def run(args, env=None, check=True):
    result = subprocess.run(args, capture_output=True, text=True, env=env)
    if check and result.returncode != 0:
        fault(f"{' '.join(args)} exited with {result.returncode}:\n{result.stdout}{result.stderr}")
    return result


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def game_env(home):
    """The environment of a player who has set nothing of the game's own."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("ROLLGAME_")}
    env.update(HOME=home, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    for xdg in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
        env.pop(xdg, None)
    return env


def check_tree(prefix):
    """The files, and the desktop id that ties the entry, the icons and the metainfo together."""
    share = os.path.join(prefix, "share")
    if not os.access(os.path.join(prefix, "bin", "rollgame"), os.X_OK):
        fault("bin/rollgame is missing or not executable")
    for part in ("CfgDataJson", "UIPackage", "Sound", "Anim", "Icon/rollgame.svg"):
        if not os.path.exists(os.path.join(share, "rollgame", part)):
            fault(f"share/rollgame/{part} is missing")
    rasters = os.path.join(share, "rollgame", "rasters")
    if not os.path.isdir(rasters) or not any(n.endswith(".raster") for n in os.listdir(rasters)):
        fault("share/rollgame/rasters holds no prepared raster")
    entries = [n for n in os.listdir(os.path.join(share, "applications"))
               if n.endswith(".desktop")] if os.path.isdir(os.path.join(share, "applications")) else []
    if len(entries) != 1:
        fault(f"expected one desktop entry in share/applications, found {entries}")
        return None
    app_id = entries[0][:-len(".desktop")]
    for size in ICON_SIZES:
        png = os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", app_id + ".png")
        got = png_size(png) if os.path.exists(png) else None
        if got != (size, size):
            fault(f"{png}: expected a {size}x{size} PNG, found {got}")
    svg = os.path.join(share, "icons", "hicolor", "scalable", "apps", app_id + ".svg")
    if not os.path.isfile(svg):
        fault(f"{svg} is missing")
    for path in (os.path.join(share, "metainfo", app_id + ".metainfo.xml"),
                 os.path.join(share, "man", "man6", "rollgame.6.gz")):
        if not os.path.isfile(path):
            fault(f"{path} is missing")
    return app_id


def check_desktop_entry(prefix, app_id):
    path = os.path.join(prefix, "share", "applications", app_id + ".desktop")
    run(["desktop-file-validate", path])
    with open(path, encoding="utf-8") as f:
        keys = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    # StartupWMClass: the window's WM_CLASS (SDL takes the binary's name), so that a launcher
    # ties the open window to this entry.
    expected = {"Exec": "rollgame", "Icon": app_id, "Type": "Application",
                "StartupWMClass": "rollgame"}
    for key, value in expected.items():
        if keys.get(key) != value:
            fault(f"{path}: {key} is {keys.get(key)!r}, expected {value!r}")
    if not {"Game", "BoardGame"} <= set(keys.get("Categories", "").split(";")):
        fault(f"{path}: Categories lacks Game;BoardGame;")
    for key in ("Name", "Name[zh_CN]", "Comment"):
        if not keys.get(key):
            fault(f"{path}: no {key}")


def check_metainfo(prefix, app_id, build, version):
    path = os.path.join(prefix, "share", "metainfo", app_id + ".metainfo.xml")
    run(["appstreamcli", "validate", "--no-net", "--explain", path])
    run(["appstreamcli", "validate-tree", "--no-net", "--explain", prefix])
    root = ElementTree.parse(path).getroot()
    if root.findtext("id") != app_id:
        fault(f"{path}: id {root.findtext('id')!r} is not the desktop id {app_id!r}")
    releases = root.findall("releases/release")
    if not releases or releases[0].get("version") != version:
        fault(f"{path}: the newest release is not the project's version {version}")
    shots = [os.path.basename(i.text) for i in root.iter("image")]
    if not shots:
        fault(f"{path}: no screenshots")
    for name in shots:
        made = os.path.join(build, "packaging", "screenshots", name)
        if png_size(made) is None:
            fault(f"the build did not make the screenshot {name} the metainfo names ({made})")


def check_binary(prefix, build, version, home):
    binary = os.path.join(prefix, "bin", "rollgame")
    env = game_env(home)
    got = run([binary, "--version"], env).stdout.strip()
    if got != f"rollgame {version}":
        fault(f"rollgame --version says {got!r}, expected 'rollgame {version}'")
    installed = os.path.join(prefix, "share", "rollgame")
    check = run([binary, "check"], env)
    if f"in {installed}\n" not in check.stdout:
        fault(f"the installed binary did not check its installed assets {installed}:\n"
              f"{check.stdout}")
    elsewhere = os.path.join(home, "assets-elsewhere")
    shutil.copytree(installed, elsewhere)
    chosen = run([binary, "check"], dict(env, ROLLGAME_ASSETS=elsewhere)).stdout
    if f"in {elsewhere}\n" not in chosen:
        fault(f"ROLLGAME_ASSETS did not win over the installed assets:\n{chosen}")
    play = run([binary, "play", "--headless", "--autoplay", "5", "--seed", "1"], env)
    if not play.stdout.startswith("autoplay: 5 rolls"):
        fault(f"the installed binary did not autoplay:\n{play.stdout}{play.stderr}")
    if not os.path.isdir(os.path.join(home, ".local", "share", "rollgame")):
        fault("the installed binary kept no player files in ~/.local/share/rollgame")
    built = run([os.path.join(build, "src", "app", "rollgame"), "check"], env).stdout
    if installed in built:
        fault("the binary in the build folder read the installed assets instead of its own")


def help_tree(binary, env, path=()):
    """Every subcommand path and every option the binary's --help lists, level by level."""
    text = run([binary, *path, "--help"], env).stdout
    options = set(re.findall(r"^  (-[^\s]+)", text, re.M))
    options = {o for group in options for o in group.split(",")}
    subs = []
    section = None
    for line in text.splitlines():
        if re.match(r"^[A-Z][A-Za-z ]*:$", line):
            section = line[:-1]
        elif section == "Subcommands" and line.startswith("  "):
            subs.append(line.split()[0])
    found = {(path, o) for o in options}
    names = [path] if path else []
    for sub in subs:
        more_names, more = help_tree(binary, env, (*path, sub))
        names += more_names
        found |= more
    return names, found


def check_man_page(prefix, home):
    page = os.path.join(prefix, "share", "man", "man6", "rollgame.6.gz")
    with gzip.open(page, "rt", encoding="utf-8") as f:
        source = f.read()
    plain = os.path.join(home, "rollgame.6")
    with open(plain, "w", encoding="utf-8") as f:
        f.write(source)
    warnings = run(["groff", "-man", "-ww", "-z", "-K", "utf8", plain]).stderr
    if warnings:
        fault(f"groff warns about the man page:\n{warnings}")
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", MANWIDTH="200")
    text = run(["man", "-l", page], env).stdout
    binary = os.path.join(prefix, "bin", "rollgame")
    commands, options = help_tree(binary, game_env(home))
    for command in commands:
        if "rollgame " + " ".join(command) not in text:
            fault(f"the man page has no part for 'rollgame {' '.join(command)}'")
    for command, option in sorted(options):
        if not re.search(r"(^|[\s,])" + re.escape(option) + r"($|[\s,])", text, re.M):
            fault(f"the man page lacks {option} of 'rollgame {' '.join(command)}'")
    for section in ("ENVIRONMENT", "FILES"):
        if f"\n{section}\n" not in text:
            fault(f"the man page has no {section} section")
    for variable in re.findall(r"^  (ROLLGAME_[A-Z_]+)", run([binary, "--help"]).stdout, re.M):
        if variable not in text:
            fault(f"the man page does not name {variable}")
    return len(commands), len(options)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: check_install.py BUILD_DIR VERSION")
    build, version = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="rollgame-install-")
    try:
        prefix, home = os.path.join(work, "prefix"), os.path.join(work, "home")
        os.makedirs(home)
        run(["cmake", "--install", build, "--prefix", prefix])
        app_id = check_tree(prefix)
        if app_id:
            check_desktop_entry(prefix, app_id)
            check_metainfo(prefix, app_id, build, version)
            check_binary(prefix, build, version, home)
            commands, options = check_man_page(prefix, home)
            print(f"installed {app_id} in a temporary prefix; the man page covers {commands} "
                  f"commands and {options} options")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for text in faults:
        print("FAULT:", text)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
