#!/usr/bin/env python3
"""Prints which of the game's folders include which, and fails on a tangle.

Each row is a folder, each column a folder it includes, each cell the number of
#include lines. The run fails (status 1) when two folders include each other
(a both-way pair), or when core/ includes a folder that reaches back to core/
through its own includes (a folder that builds on it). The folders' own
subfolders count as the folder (platform/ is one folder); --platform prints
the same table for platform/'s subfolders instead, without failing on them.
"""
import os
import re
import subprocess
import sys

# The game's folders; tests, benchmarks, fuzzers and tools build on all of them.
GAME = ["platform", "core", "camera", "player", "track", "opponents", "boss", "roster", "daily", "home", "ui",
        "promo", "services", "content", "testing", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def tracked_sources(root):
    out = subprocess.run(["git", "-C", root, "ls-files", "*.cpp", "*.h"], check=True, capture_output=True,
                         text=True).stdout
    return out.split()


def folder_of(path, platform_parts):
    parts = path.split("/")
    if platform_parts:
        return parts[1] if parts[0] == "platform" and len(parts) > 2 else None
    return parts[0] if parts[0] in GAME and len(parts) > 1 else None


def table(root, platform_parts):
    counts = {}
    for path in tracked_sources(root):
        src = folder_of(path, platform_parts)
        if src is None:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for target in INCLUDE.findall(text):
            dst = folder_of(target, platform_parts)
            if dst is None or dst == src:
                continue
            counts[(src, dst)] = counts.get((src, dst), 0) + 1
    return counts


def show(counts, folders):
    width = max(len(f) for f in folders) + 1
    cell = 5
    print(" " * width + "".join(f[:cell - 1].rjust(cell) for f in folders))
    for src in folders:
        row = "".join((str(counts[(src, dst)]) if (src, dst) in counts else ".").rjust(cell) for dst in folders)
        print(src.ljust(width) + row)
    print("(row includes column: number of #include lines; columns are the first letters of the folders)")


def reaches(counts, start, goal):
    seen, todo = set(), [start]
    while todo:
        node = todo.pop()
        if node == goal:
            return True
        if node in seen:
            continue
        seen.add(node)
        todo.extend(dst for (src, dst) in counts if src == node)
    return False


def main():
    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], check=True, capture_output=True,
                          text=True).stdout.strip()
    platform_parts = "--platform" in sys.argv[1:]
    counts = table(root, platform_parts)
    if platform_parts:
        folders = sorted({f for pair in counts for f in pair})
        show(counts, folders)
        return 0
    show(counts, GAME)
    faults = []
    for (src, dst) in sorted(counts):
        if src < dst and (dst, src) in counts:
            faults.append(f"{src}/ and {dst}/ include each other ({counts[(src, dst)]} and {counts[(dst, src)]} lines)")
    for (src, dst) in sorted(counts):
        if src == "core" and reaches(counts, dst, "core") and (dst, "core") not in counts:
            faults.append(f"core/ includes {dst}/, which builds on core/")
    for fault in faults:
        print(fault)
    pairs = sum(1 for (src, dst) in counts if src < dst and (dst, src) in counts)
    print(f"{pairs} both-way pairs")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
