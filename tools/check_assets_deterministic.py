#!/usr/bin/python3
"""Builds the asset pack twice, side by side with different worker counts,
into two temporary folders and fails when the two differ in any file name
or byte."""

import argparse
import hashlib
import os
import subprocess
import sys
import tempfile
from pathlib import Path

BUILDER = Path(__file__).resolve().parent / "build_assets.py"


def digests(root):
    return {p.relative_to(root).as_posix(): hashlib.sha256(p.read_bytes()).hexdigest()
            for p in sorted(root.rglob("*")) if p.is_file()}


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--src", default=str(BUILDER.parent.parent / "assets"))
    args = ap.parse_args()
    cpus = os.cpu_count() or 2
    with tempfile.TemporaryDirectory(prefix="tovel-assets-") as tmp:
        outs = [Path(tmp) / "a", Path(tmp) / "b"]
        jobs = [max(1, cpus // 2), max(1, cpus // 4)]
        runs = [subprocess.Popen([sys.executable, str(BUILDER), "--quiet", "--src", args.src, "--out", str(o),
                                  "--jobs", str(j)]) for o, j in zip(outs, jobs)]
        if any(r.wait() != 0 for r in runs):
            print("asset build failed", file=sys.stderr)
            return 1
        a, b = digests(outs[0]), digests(outs[1])
        differ = sorted(n for n in set(a) | set(b) if a.get(n) != b.get(n))
        if differ:
            print(f"{len(differ)} file(s) differ between two builds of the same sources:", file=sys.stderr)
            for n in differ[:20]:
                print(f"  {n}", file=sys.stderr)
            return 1
        print(f"{len(a)} files, identical in both builds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
