#!/usr/bin/env python3
"""Runs our headless search and the duplicate finders users pick instead on one warm corpus.

Every tool gets the same folders: the corpus root and one of its subfolders, so that
one folder is given twice. The script first checks that all tools found the same groups
(names of one file, i.e. the same device and inode, count once; a group of one file
is no group), then prints wall time, CPU time (user + system) and peak memory per tool
and the ratio of each of our runs to each peer of its class: with byte-by-byte
comparison against fdupes, jdupes and rmlint's paranoid mode, without it against
jdupes -Q, rdfind and rmlint.

It installs nothing; bench/setup installs the peers. Our tool is $TF_SEARCH_CLI, else
tf_search_cli from a build folder of this tree; when it is missing, our runs are skipped.
"""

import argparse
import json
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
TIME = "/usr/bin/time"
PEER_PACKAGES = "fdupes jdupes rdfind rmlint time"

B2B, HASH = "byte-by-byte", "checksum only"


class Run:
    def __init__(self, name, klass, argv, parser, ours=False, output=None):
        self.name, self.klass, self.argv, self.parser = name, klass, argv, parser
        self.ours, self.output = ours, output
        self.wall = self.cpu = self.rss_kib = None
        self.groups = None      # set of frozensets of (device, inode)
        self.notes = []
        self.self_pairs = 0     # a path listed twice or a file paired with itself
        self.error = None


# ---- output parsers: each gives a list of groups, each a list of paths ----

def parse_blocks(text):
    """fdupes-style output: paths one per line, groups separated by blank lines."""
    groups, current = [], []
    for line in text.split("\n"):
        if line.strip() == "":
            if current:
                groups.append(current)
            current = []
        elif not line.startswith("#"):
            current.append(line)
    if current:
        groups.append(current)
    return groups


def parse_rdfind(text):
    """rdfind's results file: "duptype id depth size device inode priority name";
    a duplicate carries the negated id of its first occurrence."""
    by_id = {}
    for line in text.split("\n"):
        if not line or line.startswith("#"):
            continue
        fields = line.split(" ", 7)
        if len(fields) < 8 or not re.fullmatch(r"-?\d+", fields[1]):
            continue
        by_id.setdefault(abs(int(fields[1])), []).append(fields[7])
    return [g for g in by_id.values() if len(g) > 1]


# ---- groups of files ----

def file_key(path, cache):
    if path not in cache:
        try:
            st = os.stat(path, follow_symlinks=False)
            cache[path] = (st.st_dev, st.st_ino)
        except OSError:
            cache[path] = None
    return cache[path]


def collapse(run, raw_groups):
    """Groups of distinct files; notes what a tool listed twice or paired with itself."""
    cache, seen = {}, {}
    groups = set()
    self_pairs = link_only = link_names = unknown = 0
    for g in raw_groups:
        paths = [os.path.normpath(p) for p in g]
        for p in paths:
            seen[p] = seen.get(p, 0) + 1
        distinct = list(dict.fromkeys(paths))
        keys = []
        for p in distinct:
            k = file_key(p, cache)
            if k is None:
                unknown += 1
            else:
                keys.append(k)
        files = frozenset(keys)
        link_names += len(keys) - len(files)
        if len(files) >= 2:
            groups.add(files)
        elif len(distinct) < 2:
            self_pairs += 1
        else:
            link_only += 1
    twice = sum(n - 1 for n in seen.values())
    run.self_pairs = twice + self_pairs
    notes = run.notes
    if twice:
        notes.append("%d paths listed twice" % twice)
    if self_pairs:
        notes.append("%d files paired with themselves" % self_pairs)
    if link_only:
        notes.append("%d groups of hard links only" % link_only)
    if link_names:
        notes.append("%d hard-link names" % link_names)
    if unknown:
        notes.append("%d reported paths not found" % unknown)
    return groups


def expected_groups(manifest, corpus):
    cache = {}
    groups = set()
    for g in manifest["groups"]:
        files = frozenset(k for k in (file_key(os.path.join(corpus, p), cache) for p in g) if k)
        if len(files) > 1:
            groups.add(files)
    return groups


# ---- running ----

def parse_time_file(path):
    text = open(path, encoding="utf-8", errors="replace").read()

    def field(label):
        m = re.search(r"^\s*" + re.escape(label) + r":\s*(.+)$", text, re.M)
        return m.group(1).strip() if m else None

    wall = field("Elapsed (wall clock) time (h:mm:ss or m:ss)")
    seconds = 0.0
    if wall:
        for part in wall.split(":"):
            seconds = seconds * 60 + float(part)
    user = float(field("User time (seconds)") or 0)
    system = float(field("System time (seconds)") or 0)
    rss = int(field("Maximum resident set size (kbytes)") or 0)
    status = int(field("Exit status") or 0)
    return seconds, user + system, rss, status


def drop_caches():
    """Empties the page cache (needs root), so that the next run reads from the disk."""
    subprocess.run(["sync"], check=False)
    with open("/proc/sys/vm/drop_caches", "w") as f:
        f.write("3\n")


def execute(run, workdir, repeats, cold=False):
    best = None
    for _ in range(repeats):
        if cold:
            drop_caches()
        out = os.path.join(workdir, "%s.out" % re.sub(r"\W+", "_", run.name))
        tfile = out + ".time"
        with open(out, "wb") as stdout, open(out + ".err", "wb") as stderr:
            subprocess.run([TIME, "-v", "-o", tfile] + run.argv, stdout=stdout, stderr=stderr,
                           cwd=workdir, check=False)
        wall, cpu, rss, status = parse_time_file(tfile)
        if status != 0:
            err = open(out + ".err", encoding="utf-8", errors="replace").read().strip()
            run.error = "exit status %d: %s" % (status, err.splitlines()[-1] if err else "")
            return
        if best is None or wall < best[0]:
            best = (wall, cpu, rss)
    run.wall, run.cpu, run.rss_kib = best
    result = run.output(workdir) if run.output else out
    text = open(result, encoding="utf-8", errors="surrogateescape").read()
    run.groups = collapse(run, run.parser(text))


def warm(folders):
    """Reads every file once so that all tools see the same warm cache."""
    started, total, seen = time.time(), 0, set()
    buf = bytearray(1 << 20)
    for folder in folders:
        for dirpath, _, files in os.walk(folder):
            for name in files:
                path = os.path.join(dirpath, name)
                try:
                    st = os.stat(path, follow_symlinks=False)
                except OSError:
                    continue
                if not stat.S_ISREG(st.st_mode) or (st.st_dev, st.st_ino) in seen:
                    continue
                seen.add((st.st_dev, st.st_ino))
                with open(path, "rb", buffering=0) as f:
                    while True:
                        n = f.readinto(buf)
                        if not n:
                            break
                        total += n
    return total, len(seen), time.time() - started


def mem_available():
    try:
        with open("/proc/meminfo") as f:
            for line in f:
                if line.startswith("MemAvailable:"):
                    return int(line.split()[1]) * 1024
    except OSError:
        pass
    return None


def find_ours():
    cli = os.environ.get("TF_SEARCH_CLI")
    if cli:
        return cli if os.access(cli, os.X_OK) else None
    for build in ("release", "test", "asan"):
        cand = os.path.join(ROOT, "build", build, "bench", "tf_search_cli")
        if os.access(cand, os.X_OK):
            return cand
    return None


def plan_runs(folders, ours):
    def rdfind_output(workdir):
        return os.path.join(workdir, "rdfind.txt")

    peers = [
        ("fdupes", B2B, ["fdupes", "-r", "-q"], parse_blocks, None),
        ("jdupes", B2B, ["jdupes", "-r", "-q"], parse_blocks, None),
        ("jdupes -Q", HASH, ["jdupes", "-r", "-q", "-Q"], parse_blocks, None),
        ("rdfind md5", HASH, ["rdfind", "-checksum", "md5", "-outputname", "rdfind.txt"], parse_rdfind,
         rdfind_output),
        ("rdfind sha1", HASH, ["rdfind", "-checksum", "sha1", "-outputname", "rdfind.txt"], parse_rdfind,
         rdfind_output),
        ("rmlint", HASH, ["rmlint", "-o", "fdupes:stdout", "-T", "df"], parse_blocks, None),
        ("rmlint paranoid", B2B, ["rmlint", "-o", "fdupes:stdout", "-T", "df", "-a", "paranoid"], parse_blocks,
         None),
    ]
    runs, missing = [], []
    for name, klass, argv, parser, output in peers:
        exe = shutil.which(argv[0])
        if not exe:
            if argv[0] not in missing:
                missing.append(argv[0])
            continue
        runs.append(Run(name, klass, [exe] + argv[1:] + folders, parser, output=output))
    if ours:
        for mode in ("plain", "speed"):
            for method in ("crc32", "md5", "sha1"):
                for b2b in (False, True):
                    argv = [ours, "--mode", mode, "--method", method] + (["--b2b"] if b2b else []) + folders
                    name = "ours %s %s%s" % (mode, method, " b2b" if b2b else "")
                    runs.append(Run(name, B2B if b2b else HASH, argv, parse_blocks, ours=True))
    return runs, missing


def mib(kib):
    return "%.0f" % (kib / 1024.0)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("corpus", help="corpus root (made by make_corpus.py)")
    ap.add_argument("--twice", help="subfolder of the corpus given as a second folder "
                                    "(default: the one the manifest names)")
    ap.add_argument("--manifest", help="true groups (default: CORPUS.manifest.json when it exists)")
    ap.add_argument("--runs", type=int, default=1, help="runs per tool; the fastest counts (default 1)")
    ap.add_argument("--only", help="comma-separated run names to keep, e.g. 'fdupes,ours speed md5'")
    ap.add_argument("--keep", action="store_true", help="keep the tools' outputs and say where")
    args = ap.parse_args()

    corpus = os.path.realpath(args.corpus)
    if not os.path.isdir(corpus):
        sys.exit("compare_peers: %s is no folder" % corpus)
    if not os.access(TIME, os.X_OK):
        sys.exit("compare_peers: %s is missing; install it with bench/setup (Debian package time)" % TIME)

    manifest = None
    manifest_path = args.manifest or corpus + ".manifest.json"
    if os.path.exists(manifest_path):
        with open(manifest_path, encoding="utf-8") as f:
            manifest = json.load(f)
    twice = args.twice or (manifest or {}).get("twice")
    folders = [corpus]
    if twice:
        sub = os.path.normpath(os.path.join(corpus, twice))
        if not os.path.isdir(sub):
            sys.exit("compare_peers: %s is no folder" % sub)
        folders.append(sub)

    ours = find_ours()
    runs, missing = plan_runs(folders, ours)
    if args.only:
        keep = [s.strip() for s in args.only.split(",")]
        runs = [r for r in runs if r.name in keep]
    if missing:
        print("not installed: %s (install with bench/setup, or: apt-get install %s)"
              % (", ".join(missing), " ".join(missing)))
    if not ours:
        print("ours skipped: tf_search_cli not found (build the target tf_search_cli, or set TF_SEARCH_CLI)")
    print("folders: %s" % "  ".join("'%s'" % f for f in folders))

    size, files, took = warm([corpus])
    print("warm cache: %d files, %.2f GiB read in %.1f s" % (files, size / 2.0 ** 30, took))
    avail = mem_available()
    if avail is not None and size > avail:
        print("warning: the corpus (%.1f GiB) is larger than the free memory (%.1f GiB); "
              "the cache will not stay warm" % (size / 2.0 ** 30, avail / 2.0 ** 30))

    workdir = tempfile.mkdtemp(prefix="tf-peers-")
    try:
        for run in runs:
            print("running %-22s" % run.name, end="", flush=True)
            execute(run, workdir, max(1, args.runs))
            print(" %s" % (run.error or "%.2f s" % run.wall))
    finally:
        if args.keep:
            print("outputs kept in %s" % workdir)
        else:
            shutil.rmtree(workdir, ignore_errors=True)

    # Agreement: against the true groups when the manifest is there, else against the first run.
    done = [r for r in runs if r.groups is not None]
    if manifest:
        reference, ref_name = expected_groups(manifest, corpus), "the manifest"
    elif done:
        reference, ref_name = done[0].groups, done[0].name
    else:
        reference, ref_name = set(), "nothing"
    agree = True
    print()
    print("groups compared with %s (%d groups, %d files)"
          % (ref_name, len(reference), sum(len(g) for g in reference)))
    header = "%-22s %9s %9s %9s %7s %7s  %s" % ("tool", "wall s", "CPU s", "peak MiB", "groups", "same", "notes")
    print(header)
    print("-" * len(header))
    for r in runs:
        if r.groups is None:
            print("%-22s %s" % (r.name, r.error))
            agree = False
            continue
        same = r.groups == reference
        agree = agree and same
        notes = list(r.notes)
        if not same:
            notes.insert(0, "groups missing: %d, extra: %d" % (len(reference - r.groups), len(r.groups - reference)))
        print("%-22s %9.2f %9.2f %9s %7d %7s  %s"
              % (r.name, r.wall, r.cpu, mib(r.rss_kib), len(r.groups), "yes" if same else "NO", "; ".join(notes)))

    ours_done = [r for r in done if r.ours]
    peers_done = [r for r in done if not r.ours]
    # Our runs must never offer a file as its own duplicate; for peers it is only noted.
    if any(r.self_pairs for r in ours_done):
        print("\nours listed a path twice or paired a file with itself")
        agree = False
    header_done = False
    for klass in (B2B, HASH):
        cols = [p for p in peers_done if p.klass == klass]
        rows = [o for o in ours_done if o.klass == klass]
        if not cols or not rows:
            continue
        if not header_done:
            print()
            print("wall-time ratio ours / peer (below 1: ours is faster), peers of the same class")
            header_done = True
        print("  %s" % klass)
        print("  %-22s" % "" + "".join(" %16s" % p.name for p in cols))
        for o in rows:
            print("  %-22s" % o.name + "".join(" %16.2f" % (o.wall / p.wall if p.wall else float("inf"))
                                               for p in cols))
    return 0 if agree else 1


if __name__ == "__main__":
    sys.exit(main())
