#!/usr/bin/env python3
"""The client's include graph has no circle, and its window knows no program.

Read from the includes of the sources (tests and build folders left out), a
header and its source are one node, and an edge is "A.h or A.cpp includes
B.h". Every circle (strongly connected set of nodes) that reaches into
client/, every circle anywhere whose nodes lie in more than one top folder
(subsystem), every include of a class of the program (client/program) by
the main window (client/mainframe), every include of the whiteboard's frame
(collab/wbframe) by the main window, and every include of the window or the
program by the window's face (client/mainwindow) is named and the check
fails.

Usage: include_circles.py [top folder]   (default: the repository's top)
"""
import collections
import os
import re
import sys

CHECKED = "client/"
# The main window depends on its interfaces, never on the program that
# composes it.
WINDOW = "client/mainframe/"
PROGRAM = "client/program/"
# The window's face is interfaces alone: it knows neither the window nor the
# program whose adapter implements it.
FACE = "client/mainwindow/"
# The whiteboard page reaches the window through the faces the composition
# gives it; the window knows the page only by its own interface.
BOARD = "collab/wbframe/"

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def sources(top):
    for folder, dirs, files in os.walk(top):
        rel = os.path.relpath(folder, top)
        parts = rel.split(os.sep)
        if parts[0].startswith("build") or ".git" in parts or "tests" in parts:
            dirs[:] = []
            continue
        for name in files:
            if name.endswith((".h", ".cpp")):
                yield os.path.join(folder, name)


def graph(top):
    files = list(sources(top))
    by_name = collections.defaultdict(list)
    for f in files:
        by_name[os.path.basename(f)].append(f)

    def node(f):
        return os.path.splitext(os.path.relpath(f, top))[0].replace(os.sep, "/")

    edges = collections.defaultdict(set)
    for f in files:
        here = node(f)
        with open(f, errors="ignore") as text:
            for line in text:
                m = INCLUDE.match(line)
                if not m:
                    continue
                wanted = m.group(1)
                found = [c for c in by_name.get(os.path.basename(wanted), [])
                         if c.replace(os.sep, "/").endswith(wanted)]
                if not found:
                    continue
                if len(found) > 1:
                    beside = [c for c in found if os.path.dirname(c) == os.path.dirname(f)]
                    found = beside or found
                target = node(found[0])
                if target != here:
                    edges[here].add(target)
    return edges


def circles(edges):
    """Strongly connected sets of more than one node (Tarjan, without recursion)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in list(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            v, it = work[-1]
            advanced = False
            for w in it:
                if w not in index:
                    index[w] = low[w] = counter
                    counter += 1
                    stack.append(w)
                    on_stack.add(w)
                    work.append((w, iter(sorted(edges.get(w, ())))))
                    advanced = True
                    break
                if w in on_stack:
                    low[v] = min(low[v], index[w])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[v])
            if low[v] == index[v]:
                members = set()
                while True:
                    w = stack.pop()
                    on_stack.discard(w)
                    members.add(w)
                    if w == v:
                        break
                if len(members) > 1:
                    found.append(members)
    return found


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    top = os.path.abspath(top)
    failed = False
    edges = graph(top)
    for members in circles(edges):
        folders = set(m.split("/")[0] for m in members)
        if len(folders) > 1:
            failed = True
            print("a circle across %s: %s" % (", ".join(sorted(folders)), ", ".join(sorted(members))))
        elif any(m.startswith(CHECKED) for m in members):
            failed = True
            print("a circle of %d files in %s: %s" % (len(members), CHECKED, ", ".join(sorted(members))))
    for here, targets in sorted(edges.items()):
        if not here.startswith(WINDOW):
            continue
        for target in sorted(t for t in targets if t.startswith(PROGRAM)):
            failed = True
            print("the window includes a class of the program: %s includes %s" % (here, target))
        for target in sorted(t for t in targets if t.startswith(BOARD)):
            failed = True
            print("the window includes the whiteboard's frame: %s includes %s" % (here, target))
    for here, targets in sorted(edges.items()):
        if not here.startswith(FACE):
            continue
        for target in sorted(t for t in targets if t.startswith((WINDOW, PROGRAM))):
            failed = True
            print("the window's face includes the window or the program: %s includes %s"
                  % (here, target))
    if not failed:
        print("no circle in %s, none across subsystems, no class of %s nor %s in %s, and %s "
              "knows neither" % (CHECKED, PROGRAM, BOARD, WINDOW, FACE))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
