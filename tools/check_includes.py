#!/usr/bin/env python3
"""Checks the includes of src/ against two rules.

order     every quoted include goes to the file's own folder or to one listed before it in
          tools/include_order.txt (so no two folders include each other).
boundary  platform/ includes nothing of the game; no game file includes SDL, GL, GLES, EGL,
          emscripten or SQLite headers (only the hosts' entry points, app/main*.cpp, may).

Each fault is printed as file:line with the two folders; the exit status is 1 when there is one.
Usage: check_includes.py order|boundary [--src DIR] [--order-file FILE]
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SYSTEM_HEADERS = re.compile(r'^(SDL2?[/_.]|SDL\.h$|GL/|GLES\d*/|EGL/|KHR/|emscripten(\.h$|/)|sqlite3)')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.inl')


def read_order(path):
    order = []
    with open(path) as f:
        for line in f:
            line = line.split('#', 1)[0].strip()
            if line:
                order.append(line.strip('/'))
    return order


def sources(src):
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, src).replace(os.sep, '/')


def includes(src, rel):
    with open(os.path.join(src, rel), errors='replace') as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1) == '<', m.group(2)


def resolve(src, rel, target):
    """The included file as a path below src/, or None when it lies outside (a library)."""
    for candidate in (target, os.path.normpath(os.path.join(os.path.dirname(rel), target))):
        candidate = candidate.replace(os.sep, '/')
        if not candidate.startswith('../') and os.path.isfile(os.path.join(src, candidate)):
            return candidate
    return None


def folder_of(rel, order):
    """The longest listed folder holding the file, or None."""
    parts = rel.split('/')[:-1]
    for n in range(len(parts), 0, -1):
        folder = '/'.join(parts[:n])
        if folder in order:
            return folder
    return None


def check_order(src, order_file, shown_name):
    order = read_order(order_file)
    rank = {folder: i for i, folder in enumerate(order)}
    faults = []
    for rel in sources(src):
        own = folder_of(rel, rank)
        if own is None:
            faults.append(f"src/{rel}: its folder has no place in {shown_name}; add it where it stands")
            continue
        for line, angled, target in includes(src, rel):
            if angled:
                continue
            path = resolve(src, rel, target)
            if path is None:
                continue
            other = folder_of(path, rank)
            if other is not None and rank[other] > rank[own]:
                faults.append(f"src/{rel}:{line}: includes \"{target}\": {own} may not include {other}, "
                              f"which stands above it in {shown_name}")
    return faults


def check_boundary(src):
    faults = []
    for rel in sources(src):
        platform = rel.startswith('platform/')
        host_entry = re.fullmatch(r'app/main[^/]*\.cpp', rel) is not None
        for line, angled, target in includes(src, rel):
            path = None if angled else resolve(src, rel, target)
            if platform and path is not None and not path.startswith('platform/'):
                faults.append(f"src/{rel}:{line}: includes \"{target}\": platform may not include the game "
                              f"folder {path.split('/')[0]}")
            if not platform and not host_entry and path is None and SYSTEM_HEADERS.match(target):
                faults.append(f"src/{rel}:{line}: includes {target}: game code may not include SDL, GL, EGL, "
                              f"emscripten or SQLite headers; reach them through platform/")
    return faults


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('rule', choices=('order', 'boundary'))
    parser.add_argument('--src', default=os.path.join(root, 'src'))
    parser.add_argument('--order-file', default=os.path.join(root, 'tools', 'include_order.txt'))
    args = parser.parse_args()
    if args.rule == 'order':
        faults = check_order(args.src, args.order_file, os.path.relpath(args.order_file, root))
    else:
        faults = check_boundary(args.src)
    for fault in faults:
        print(fault)
    count = sum(1 for _ in sources(args.src))
    print(f"{args.rule}: {len(faults)} fault(s) in {count} files of {args.src}")
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
