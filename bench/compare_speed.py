#!/usr/bin/env python3
"""The speed comparison of the duplicate search: every corpus, warm and cold, one ratio table.

Runs our headless search and fdupes, jdupes, jdupes -Q, rdfind and rmlint over the corpora of
make_corpus.py's presets (made in FOLDER when missing, with --make), each tool given the corpus
root and one of its subfolders, checks every tool's groups against the corpus manifest, and prints
per corpus the wall time, CPU time and peak memory of each tool and the ratios the speed targets
name: ours in speed mode (MD5, SHA-1, CRC-32) to jdupes -Q, ours with byte-by-byte to jdupes, our
plain mode MD5 to rdfind's MD5, and our peak memory to jdupes -Q's. Warm runs read a warm page
cache (best of --runs); cold runs drop the page cache before every run (root only). The load
average is printed with every corpus, since the figures mean little on a busy machine.

    bench/setup
    bench/compare_speed.py /tmp/tf-corpora --make --runs 3
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import compare_peers as cp  # noqa: E402

PRESETS = ["c30k", "small300k", "small1m", "head200k"]
COLD = ["c30k"]

# (label, ours, peer): the ratios of the table.
RATIOS = [
    ("speed md5 / jdupes -Q", "ours speed md5", "jdupes -Q"),
    ("speed sha1 / jdupes -Q", "ours speed sha1", "jdupes -Q"),
    ("speed crc32 / jdupes -Q", "ours speed crc32", "jdupes -Q"),
    ("speed md5 b2b / jdupes", "ours speed md5 b2b", "jdupes"),
    ("plain md5 / rdfind md5", "ours plain md5", "rdfind md5"),
]
OURS = ["ours speed md5", "ours speed sha1", "ours speed crc32", "ours speed md5 b2b", "ours plain md5"]
PEERS = ["jdupes -Q", "jdupes", "rdfind md5", "rmlint", "fdupes"]


def load():
    return "%.2f %.2f %.2f" % os.getloadavg()


def measure(corpus, names, runs, cold):
    import json
    with open(corpus + ".manifest.json", encoding="utf-8") as f:
        manifest = json.load(f)
    folders = [corpus, os.path.join(corpus, manifest["twice"])]
    planned, _ = cp.plan_runs(folders, cp.find_ours())
    chosen = [r for r in planned if r.name in names]
    if not cold:
        cp.warm([corpus])
    expected = cp.expected_groups(manifest, corpus)
    workdir = tempfile.mkdtemp(prefix="tf-speed-")
    try:
        for run in chosen:
            print("  %-5s %-20s" % ("cold" if cold else "warm", run.name), end="", flush=True)
            cp.execute(run, workdir, runs, cold=cold)
            ok = run.groups == expected if run.groups is not None else False
            print(" %s  load %s" % (run.error or "%.2f s, %s MiB%s" % (run.wall, cp.mib(run.rss_kib),
                                                                      "" if ok else ", GROUPS DIFFER"), load()))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return {r.name: r for r in chosen}, all(r.groups == expected for r in chosen)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("folder", help="folder that holds (or receives) the corpora, outside the repository")
    ap.add_argument("--make", action="store_true", help="make the corpora that are missing")
    ap.add_argument("--corpora", default=",".join(PRESETS), help="presets to run (default: all)")
    ap.add_argument("--cold", default=",".join(COLD), help="presets also run cold (default: c30k; empty: none)")
    ap.add_argument("--runs", type=int, default=3, help="runs per tool; the fastest counts (default 3)")
    ap.add_argument("--peers", default=",".join(PEERS), help="peers to run (default: all five)")
    args = ap.parse_args()

    if not cp.find_ours():
        sys.exit("compare_speed: tf_search_cli not found (build the target tf_search_cli, or set TF_SEARCH_CLI)")
    corpora = [c for c in args.corpora.split(",") if c]
    cold = [c for c in args.cold.split(",") if c]
    if cold and os.geteuid() != 0:
        sys.exit("compare_speed: cold runs drop the page cache, which needs root (or pass --cold '')")
    names = OURS + [p for p in args.peers.split(",") if p]
    table, agree = [], True
    for name in corpora:
        corpus = os.path.join(os.path.abspath(args.folder), name)
        if not os.path.isdir(corpus):
            if not args.make:
                sys.exit("compare_speed: %s is missing (pass --make to make it)" % corpus)
            subprocess.run([sys.executable, os.path.join(HERE, "make_corpus.py"), "--preset", name, corpus], check=True)
        for is_cold in ([False, True] if name in cold else [False]):
            print("%s (%s), load %s" % (name, "cold" if is_cold else "warm", load()))
            runs, same = measure(corpus, names, args.runs, is_cold)
            agree = agree and same
            table.append((name, "cold" if is_cold else "warm", runs, load()))

    print()
    print("ratio of wall times, ours / peer (below 1: ours is faster); memory: peak RSS ours / jdupes -Q")
    header = "%-10s %-5s" % ("corpus", "cache") + "".join(" %23s" % r[0] for r in RATIOS) + " %20s  %s" % (
        "memory md5/jdupes -Q", "load")
    print(header)
    print("-" * len(header))
    for name, cache, runs, avg in table:
        cells = []
        for _, ours, peer in RATIOS:
            o, p = runs.get(ours), runs.get(peer)
            ok = o and p and o.wall and p.wall
            cells.append(" %23s" % ("%.2f" % (o.wall / p.wall) if ok else "-"))
        o, p = runs.get("ours speed md5"), runs.get("jdupes -Q")
        mem = "%.2f" % (o.rss_kib / p.rss_kib) if o and p and o.rss_kib and p.rss_kib else "-"
        print("%-10s %-5s" % (name, cache) + "".join(cells) + " %20s  %s" % (mem, avg))
    if not agree:
        print("\nsome tool's groups differ from the manifest (see above)")
    return 0 if agree else 1


if __name__ == "__main__":
    sys.exit(main())
