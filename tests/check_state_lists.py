#!/usr/bin/env python3
"""Fails when a game class does not list its play-time state as snapshots need.

Every class under game/ that derives from engine::Ref (entities, overlays,
scenes, nodes) and every plain struct with a visitState member must have, for
each non-static data member it declares, one a.field("name", name) in its
visitState, in declaration order, after a call to the visitState of each base
class that has one, and nothing else (no branches, no other statements). A
class without data members of its own may do without an override. A field's
name is the member's, with or without its trailing underscore. game/online is
left out: its objects are network replies, never part of a level.

The classes and their members come from clang's AST of a file that includes
every header under game/; the visitState bodies are read from the sources.

usage: check_state_lists.py --root DIR --clang CLANG++ [-I DIR]...
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

LOCATION = re.compile(r"((?:\./|/)[^\s:<>,']+|line|col)(?::(\d+))+")
NODE = re.compile(r"^([| `]*)[|`]-(\w+)")
RECORD = re.compile(r"\b(?:class|struct) (\w+) definition$")
VISIT = re.compile(r"\bvoid ((?:\w+::)*\w+)::visitState\(engine::StateArchive& a\) \{\n(.*?)\n\}", re.S)
BASE_CALL = re.compile(r"^((?:\w+::)*\w+)::visitState\(a\)$")
FIELD = re.compile(r'^a\.field\("([^"]+)",\s*(\w+)\)$')


class Record:
    def __init__(self, name, path):
        self.name = name      # qualified: "engine::Sprite", "Origin"
        self.path = path      # header it is defined in, relative to the root
        self.bases = []       # qualified names as the base specifiers spell them
        self.fields = []      # non-static data members, in declaration order
        self.declares_visit = False


def read_ast(text, root):
    """Records with their bases, fields and whether they declare visitState."""
    records = {}
    stack = []  # (depth, kind, name, record or None)
    current_file = ""
    for line in text.splitlines():
        m = NODE.match(line)
        if not m:
            continue
        depth = len(m.group(1)) // 2
        kind = m.group(2)
        begin_file = None
        for loc in LOCATION.finditer(line):
            if loc.group(1) not in ("line", "col"):
                current_file = loc.group(1)
            if begin_file is None:
                begin_file = current_file
        while stack and stack[-1][0] >= depth:
            stack.pop()
        parent = stack[-1][3] if stack else None
        if kind == "NamespaceDecl":
            stack.append((depth, kind, line.split()[-1], None))
        elif kind == "CXXRecordDecl":
            r = RECORD.search(line)
            if not r:
                stack.append((depth, kind, "", None))
                continue
            scope = [name for _, k, name, _ in stack if k in ("NamespaceDecl", "CXXRecordDecl") and name]
            qualified = "::".join(scope + [r.group(1)])
            path = os.path.relpath(os.path.normpath(os.path.join(root, begin_file or "")), root)
            record = records.setdefault(qualified, Record(qualified, path))
            stack.append((depth, kind, r.group(1), record))
        elif kind in ("ClassTemplateDecl", "LinkageSpecDecl"):
            stack.append((depth, kind, "", None))
        elif parent is not None and stack[-1][0] == depth - 1:
            body = line[m.end():]
            if kind in ("public", "protected", "private") or line[m.start(2):].startswith(("public '", "protected '", "private '", "virtual ")):
                base = re.search(r"'([^']+)'", line)
                if base:
                    parent.bases.append(base.group(1).removeprefix("class ").removeprefix("struct "))
            elif kind == "FieldDecl":
                head = body.split(" '")[0].split()
                if head:
                    parent.fields.append(head[-1])
            elif kind == "CXXMethodDecl" and re.search(r"\bvisitState '", body):
                parent.declares_visit = True
    return records


def read_visits(root):
    visits = {}
    for f in sorted(glob.glob(os.path.join(root, "game", "**", "*.cpp"), recursive=True)):
        with open(f, encoding="utf-8") as fh:
            text = fh.read()
        for m in VISIT.finditer(text):
            rel = os.path.relpath(f, root)
            visits[m.group(1)] = (rel, m.group(2))
    return visits


def statements(body):
    # Comments are allowed between the calls.
    body = re.sub(r"//[^\n]*", "", body)
    return [s.strip() for s in body.split(";") if s.strip()]


def resolve(records, scope, name):
    """The qualified name of a base as spelled inside `scope`."""
    if name in records:
        return name
    parts = scope.split("::")[:-1]
    while parts:
        candidate = "::".join(parts + [name])
        if candidate in records:
            return candidate
        parts.pop()
    return name


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--clang", required=True)
    ap.add_argument("-I", dest="includes", action="append", default=[])
    args = ap.parse_args()
    root = os.path.abspath(args.root)

    headers = sorted(os.path.relpath(h, root) for h in glob.glob(os.path.join(root, "game", "**", "*.h"), recursive=True))
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as tu:
        for h in headers:
            tu.write('#include "./%s"\n' % h)
        tu_path = tu.name
    try:
        cmd = [args.clang, "-std=c++20", "-fsyntax-only", "-fno-color-diagnostics", "-Xclang", "-ast-dump", "-I", root]
        for inc in args.includes:
            cmd += ["-isystem", inc]
        run = subprocess.run(cmd + [tu_path], cwd=root, capture_output=True, text=True)
    finally:
        os.unlink(tu_path)
    if run.returncode != 0:
        print("state lists: clang could not read the game headers:\n" + run.stderr[-4000:])
        return 1

    records = read_ast(run.stdout, root)
    visits = read_visits(root)

    def derives_ref(name, seen=()):
        if name == "engine::Ref":
            return True
        r = records.get(name)
        if not r or name in seen:
            return False
        return any(derives_ref(resolve(records, name, b), seen + (name,)) for b in r.bases)

    def has_visit(name):
        r = records.get(name)
        return bool(r) and (derives_ref(name) or r.declares_visit)

    problems = []
    checked = 0
    for name, r in sorted(records.items()):
        if not r.path.startswith("game" + os.sep) or r.path.startswith(os.path.join("game", "online") + os.sep):
            continue
        if not (derives_ref(name) or r.declares_visit):
            continue
        if name not in visits:
            if r.fields:
                problems.append("%s (%s): no visitState, but it declares %s" % (name, r.path, ", ".join(r.fields)))
            continue
        checked += 1
        where, body = visits[name]
        got = statements(body)
        want = ["%s::visitState(a)" % b for b in r.bases if has_visit(resolve(records, name, b))]
        want += ['a.field("%s", %s)' % (f, f) for f in r.fields]
        normal = []
        for s in got:
            b = BASE_CALL.match(s)
            fm = FIELD.match(s)
            if b:
                # The base may be spelled with or without its namespace.
                spelled = b.group(1)
                full = next((w for w in want if w.endswith("::visitState(a)") and
                             ("::" + w[: -len("::visitState(a)")]).endswith("::" + spelled)), None)
                normal.append(full or s)
            elif fm and fm.group(1) in (fm.group(2), fm.group(2).rstrip("_")):
                normal.append('a.field("%s", %s)' % (fm.group(2), fm.group(2)))
            else:
                normal.append(s)
        if normal != want:
            first = next((i for i in range(max(len(normal), len(want)))
                          if i >= len(normal) or i >= len(want) or normal[i] != want[i]), 0)
            problems.append("%s::visitState (%s): statement %d is %s, expected %s" % (
                name, where, first + 1,
                normal[first] if first < len(normal) else "(end)",
                want[first] if first < len(want) else "(end)"))
    if problems:
        print("state lists: %d class(es) do not list their state as snapshots need:" % len(problems))
        for p in problems:
            print("  " + p)
        return 1
    print("state lists: %d visitState bodies match their classes' members" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
