#!/usr/bin/python3
"""Writes the rollgame(6) man page from the binary's own help, so the two never disagree.

The build runs it (packaging/CMakeLists.txt) after linking the binary:
    /usr/bin/python3 tools/gen_manpage.py BINARY OUT.6[.gz]

It reads `BINARY --help` and `--version`, then `BINARY SUB --help` for every subcommand listed,
down to the last level. Every help text has the same shape: description lines, a "Usage:" line,
then sections ("Options:", "Subcommands:", "Environment:", ...) of two-column entries, a name
from column 2 and a description from the column where the -h,--help entry's starts (on the next
line when the name is too long for it). The page's NAME and DESCRIPTION come from the top description, COMMANDS from the
subcommands, ENVIRONMENT and FILES from the sections of the same names. Nothing here invents
text of its own beyond the section headings.

Output ending in .gz is gzip-compressed without a time stamp, so builds are reproducible.
"""

import gzip
import re
import subprocess
import sys

SECTION = re.compile(r"^([A-Z][A-Za-z ]*):$")
# Every help lists its help flag; where that entry's description starts is the column of all.
HELP_FLAG = re.compile(r"^  -h,--help +(?=\S)")


class Help:
    """One parsed help text."""

    def __init__(self, text):
        self.description, self.usage, self.sections = [], "", []
        lines = text.splitlines()
        i = 0
        while i < len(lines) and not lines[i].startswith("Usage:"):
            if lines[i].strip():
                self.description.append(lines[i].strip())
            i += 1
        if i == len(lines):
            raise ValueError("the help text has no Usage: line:\n" + text)
        self.usage = lines[i][len("Usage:"):].strip()
        column = next((m.end() for m in map(HELP_FLAG.match, lines) if m), None)
        if column is None:
            raise ValueError("the help text lists no -h,--help:\n" + text)
        entries = None
        for line in lines[i + 1:]:
            if not line.strip():
                continue
            m = SECTION.match(line)
            if m:
                entries = []
                self.sections.append((m.group(1), entries))
            elif entries is None:
                raise ValueError(f"help text outside a section: {line!r}")
            elif line.startswith(" " * column):
                if not entries:
                    raise ValueError(f"a continued entry with nothing before it: {line!r}")
                name, desc = entries[-1]
                entries[-1] = (name, (desc + " " + line.strip()).strip())
            elif line.startswith("  ") and not line[2].isspace():
                # A name that runs into the column has its description on the lines below.
                if line[column - 1:column] not in ("", " "):
                    entries.append((line.strip(), ""))
                else:
                    entries.append((line[:column].strip(), line[column:].strip()))
            else:
                raise ValueError(f"not an entry of two columns: {line!r}")

    def section(self, title):
        for name, entries in self.sections:
            if name == title:
                return entries
        return []


def run(binary, *args):
    out = subprocess.run([binary, *args], check=True, capture_output=True, text=True)
    return out.stdout


def roff(text):
    """Text made safe for a roff line: backslashes, minus signs (so options stay ASCII when
    rendered) and a leading dot or quote."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def entry_name(name):
    """An option's names bold, its value's type and conditions italic."""
    m = re.match(r"^(-\S+)(?:\s+(.*))?$", name)
    if not m:
        return f"\\fB{roff(name)}\\fR"
    names = ", ".join(roff(n) for n in m.group(1).split(","))
    rest = f" \\fI{roff(m.group(2))}\\fR" if m.group(2) else ""
    return f"\\fB{names}\\fR{rest}"


def entries(out, items, bold_names=True):
    for name, desc in items:
        out.append(".TP")
        out.append(entry_name(name) if bold_names else roff(name))
        out.append(roff(desc))


def commands(binary, path, out):
    """The subcommands under path, each as its own subsection, depth first."""
    parent = Help(run(binary, *path, "--help"))
    for name, _ in parent.section("Subcommands"):
        sub = [*path, name]
        help_ = Help(run(binary, *sub, "--help"))
        out.append(f'.SS "{roff(" ".join(["rollgame", *sub]))}"')
        out.append(roff(" ".join(help_.description)))
        out.append(".PP")
        out.append(f"\\fBUsage:\\fR {roff(help_.usage)}")
        for title, items in help_.sections:
            if title == "Subcommands":
                continue
            out.append(".PP")
            out.append(f"\\fI{roff(title)}:\\fR")
            entries(out, items)
        commands(binary, sub, out)


def page(binary):
    top = Help(run(binary, "--help"))
    version = run(binary, "--version").strip()
    # Left-aligned and never hyphenated: the page is full of paths and option names.
    out = [f'.TH ROLLGAME 6 "" "{roff(version)}" "Games"', ".nh", ".ad l", ".SH NAME",
           f"rollgame \\- {roff(' '.join(top.description))}", ".SH SYNOPSIS",
           f"\\fB{roff(top.usage)}\\fR", ".SH DESCRIPTION", roff(" ".join(top.description)) + "."]
    out.append(".SH OPTIONS")
    entries(out, top.section("Options"))
    out.append(".SH COMMANDS")
    commands(binary, [], out)
    known = {"Options", "Subcommands"}
    for title, items in top.sections:
        if title in known:
            continue
        out.append(f".SH {roff(title.upper())}")
        entries(out, items, bold_names=title != "Files")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: gen_manpage.py BINARY OUT.6[.gz]")
    binary, target = sys.argv[1], sys.argv[2]
    text = page(binary).encode("utf-8")
    if target.endswith(".gz"):
        with open(target, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw,
                                                      compresslevel=9, mtime=0) as f:
            f.write(text)
    else:
        with open(target, "wb") as f:
            f.write(text)


if __name__ == "__main__":
    main()
