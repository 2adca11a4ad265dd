#!/usr/bin/env python3
"""Builds a seeded corpus for the duplicate-search benchmarks.

The same seed and file count always give the same tree and the same contents:
a deep folder tree with about a fifth extra copies spread over other folders
and some hard links. The kind decides the sizes: "mixed" (the default) many
small files, some medium and a few large ones, with families of same-size files
that differ only after their first 4 KiB; "small" files of 16 B to 64 KiB;
"head" files of exactly 4,096 bytes that all share their first KiB, so that
neither the size nor the head parts them.

Presets name the corpora of the speed comparison: c30k (30,000 mixed files,
about 12 GiB), small300k and small1m (300,000 and 1,000,000 small files),
head200k (200,000 files of 4,096 bytes with a common first KiB).

A manifest with the true duplicate groups is written beside the target folder
(TARGET.manifest.json); compare_peers.py checks every tool against it.
"""

import argparse
import json
import math
import os
import random
import struct
import sys
import time

KIB = 1024
MIB = 1024 * KIB
GIB = 1024 * MIB

POOL_SIZE = 48 * MIB      # random bytes that file contents are cut from
HEAD = 4 * KIB            # family members share at least this many leading bytes
STAMP = 16                # unique bytes that make every content distinct
COMMON_HEAD = KIB         # what every file of the "head" kind begins with
HEAD_KIND_SIZE = 4 * KIB

# name: (kind, files, scale, max GiB)
PRESETS = {
    "c30k": ("mixed", 30000, 7.0, 12.5),
    "small300k": ("small", 300000, 1.0, 64.0),
    "small1m": ("small", 1000000, 1.0, 64.0),
    "head200k": ("head", 200000, 1.0, 64.0),
}

WORDS = [
    "photos", "music", "projects", "backup", "archive", "docs", "src", "old stuff",
    "Urlaub Ägypten", "invoices", "drafts", "camera", "scans", "mail", "export",
    "2019", "2020", "2021", "misc", "work", "home", "notes", "videos", "cache",
    "Übersicht", "reports", "library", "assets", "data", "tmp files",
]
STEMS = ["IMG", "DSC", "report", "track", "scan", "letter", "invoice", "notes",
         "Kopie", "draft", "photo", "song", "clip", "data", "page"]
EXTS = ["jpg", "png", "txt", "pdf", "mp3", "doc", "dat", "zip", "xml", "csv"]


def log_uniform(rng, lo, hi):
    return int(math.exp(rng.uniform(math.log(lo), math.log(hi))))


def draw_size(rng, kind="mixed"):
    """Many small files, some medium ones, a few large ones; or small files only."""
    if kind == "small":
        return log_uniform(rng, 16, 64 * KIB + 1)
    r = rng.random()
    if r < 0.9595:
        return log_uniform(rng, 100, 64 * KIB)
    if r < 0.9995:
        return log_uniform(rng, 64 * KIB, 4 * MIB)
    return log_uniform(rng, 4 * MIB, 32 * MIB)


class Tree:
    """Folders as relative paths; a chain guarantees the depth asked for."""

    def __init__(self, rng, count, depth):
        self.rng = rng
        self.folders = []
        self.depth = {}
        self.names = {}
        tops = max(4, min(10, count // 50 or 4))
        for i in range(tops):
            self._add("", "%s %02d" % (WORDS[i % len(WORDS)], i))
        parent = self.folders[-1]
        for level in range(1, depth + 1):
            parent = self._add(parent, "level %02d" % level)
        while len(self.folders) < count:
            if rng.random() < 0.3:
                parent = self.folders[-1]
            else:
                parent = rng.choice(self.folders)
            self._add(parent, "%s %d" % (rng.choice(WORDS), len(self.folders)))

    def _add(self, parent, name):
        path = os.path.join(parent, name) if parent else name
        self.folders.append(path)
        self.depth[path] = self.depth.get(parent, 0) + 1
        self.names[path] = set()
        return path

    def place(self, folder, name):
        """A free name in FOLDER, derived from NAME when it is taken."""
        taken = self.names[folder]
        candidate, n = name, 1
        stem, ext = os.path.splitext(name)
        while candidate in taken:
            n += 1
            candidate = "%s (%d)%s" % (stem, n, ext)
        taken.add(candidate)
        return os.path.join(folder, candidate)


def plan(args):
    rng = random.Random(args.seed)
    extra_copies = args.files // 5
    uniques = args.files - extra_copies
    tree = Tree(rng, max(20, args.files // 20), args.depth)
    budget = args.max_bytes

    # Contents: (size, base, change) where a family member repeats its base content
    # and differs from it only at byte offset CHANGE >= HEAD.
    contents = []
    total = 0
    families = 0
    while len(contents) < uniques:
        if args.kind == "head":
            contents.append((HEAD_KIND_SIZE, None, None))
            total += HEAD_KIND_SIZE
            continue
        if args.kind == "mixed" and rng.random() < 0.02 and uniques - len(contents) >= 2:
            size = min(POOL_SIZE, max(HEAD + 2 * STAMP, int(log_uniform(rng, 8 * KIB, 1 * MIB) * args.scale)))
            base = len(contents)
            members = rng.choice([2, 2, 3, 4])
            for m in range(min(members, uniques - len(contents))):
                if m == 0:
                    change = None
                elif rng.random() < 0.3:
                    change = size - STAMP          # only the last bytes differ
                else:
                    change = rng.randrange(HEAD, size - STAMP + 1)
                contents.append((size, base, change))
                total += size
            families += 1
            continue
        floor = STAMP if args.kind == "small" else STAMP + 1
        size = min(POOL_SIZE, max(floor, int(draw_size(rng, args.kind) * args.scale)))
        if total + size > budget * 0.8:
            size = max(floor, int(log_uniform(rng, 100, 16 * KIB) * args.scale))
        contents.append((size, None, None))
        total += size

    # Where each content lies: its first file, then its extra copies in other folders.
    placements = [[] for _ in contents]
    names = []
    for cid in range(len(contents)):
        folder = rng.choice(tree.folders)
        name = "%s_%05d.%s" % (rng.choice(STEMS), cid, rng.choice(EXTS))
        names.append(name)
        placements[cid].append(tree.place(folder, name))
    copies = 0
    refused = 0
    while copies < extra_copies and refused < 100 * extra_copies:
        cid = rng.randrange(len(contents))
        many = rng.choices([1, 2, 3, 5], weights=[75, 15, 7, 3])[0]
        for _ in range(min(many, extra_copies - copies)):
            if total + contents[cid][0] > budget:
                refused += 1
                break
            folder = rng.choice(tree.folders)
            name = names[cid]
            r = rng.random()
            if r < 0.15:
                name = "Copy of " + name
            elif r < 0.3:
                name = "%s_%d%s" % (os.path.splitext(name)[0], rng.randrange(1000), os.path.splitext(name)[1])
            placements[cid].append(tree.place(folder, name))
            total += contents[cid][0]
            copies += 1

    # Hard links: half to files that have copies, half to files that have none,
    # where the extra names make a "group" of one file only.
    links = []
    with_copies = [c for c in range(len(contents)) if len(placements[c]) > 1]
    single = [c for c in range(len(contents)) if len(placements[c]) == 1]
    for i in range(max(1, args.files // 100)):
        pool = with_copies if (i % 2 == 0 and with_copies) else single
        if not pool:
            pool = with_copies
        cid = rng.choice(pool)
        target = rng.choice(placements[cid])
        folder = rng.choice(tree.folders)
        links.append((cid, target, tree.place(folder, "link to " + os.path.basename(target))))

    return tree, contents, placements, links, families, total


def make_pool(seed):
    rng = random.Random(seed ^ 0x5EED)
    return b"".join(rng.randbytes(MIB) for _ in range(POOL_SIZE // MIB))


def content_bytes(contents, cid, pool, seed, cache, kind="mixed"):
    size, base, change = contents[cid]
    if kind == "head":
        stamp = struct.pack("<QQ", seed & 0xFFFFFFFFFFFFFFFF, cid)
        start = (cid * 7919 * 4096 + (cid % 4096)) % (POOL_SIZE - size)
        rest = size - COMMON_HEAD - STAMP
        return pool[:COMMON_HEAD] + stamp + pool[start:start + rest]
    if base is None or change is None:
        key = cid if base is None else base
        stamp = struct.pack("<QQ", seed & 0xFFFFFFFFFFFFFFFF, key)
        # A start that depends on the content keeps equal sizes from sharing bytes.
        start = (key * 7919 * 4096 + (key % 4096)) % (POOL_SIZE - size + 1) if size < POOL_SIZE else 0
        body = stamp + pool[start:start + size - STAMP]
        if base is not None:
            cache.clear()  # members follow their base, so one base at a time is enough
            cache[base] = body
        return body[:size]
    head = cache[base]
    stamp = struct.pack("<QQ", 0xFA111E5, cid)
    return head[:change] + stamp + head[change + STAMP:]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("target", help="folder to create (must not exist or be empty)")
    parser.add_argument("--preset", choices=sorted(PRESETS),
                        help="kind, files, scale and size bound of a corpus of the speed comparison")
    parser.add_argument("--kind", choices=["mixed", "small", "head"], default="mixed",
                        help="sizes of the files (default mixed)")
    parser.add_argument("--files", type=int, default=40000, help="regular files with contents (default 40000)")
    parser.add_argument("--seed", type=int, default=1, help="seed (default 1)")
    parser.add_argument("--depth", type=int, default=12, help="depth of the deepest folder chain (default 12)")
    parser.add_argument("--scale", type=float, default=1.0,
                        help="multiply every file size, e.g. 0.1 for a corpus of a few hundred MB")
    parser.add_argument("--max-bytes", type=float, default=2.75,
                        help="upper bound of the total size in GiB (default 2.75)")
    args = parser.parse_args()
    if args.preset:
        args.kind, args.files, args.scale, args.max_bytes = PRESETS[args.preset]
    args.max_bytes = int(args.max_bytes * GIB)
    if args.files < 10:
        parser.error("--files must be at least 10")

    target = os.path.abspath(args.target)
    if os.path.exists(target) and (not os.path.isdir(target) or os.listdir(target)):
        sys.exit("make_corpus: %s exists and is not an empty folder; nothing written" % target)

    started = time.time()
    tree, contents, placements, links, families, total = plan(args)
    pool = make_pool(args.seed)
    for folder in tree.folders:
        os.makedirs(os.path.join(target, folder), exist_ok=True)
    cache = {}
    for cid in range(len(contents)):
        data = content_bytes(contents, cid, pool, args.seed, cache, args.kind)
        for rel in placements[cid]:
            with open(os.path.join(target, rel), "wb") as f:
                f.write(data)
    for _, src, dst in links:
        os.link(os.path.join(target, src), os.path.join(target, dst))

    # True groups: every name of a content that lies in two or more files (hard links are one file).
    names = [list(p) for p in placements]
    for cid, _, dst in links:
        names[cid].append(dst)
    groups = [sorted(names[c]) for c in range(len(contents)) if len(placements[c]) > 1]
    twice = tree.folders[0]
    manifest = {
        "seed": args.seed, "files": args.files, "scale": args.scale, "kind": args.kind,
        "twice": twice, "groups": groups,
    }
    manifest_path = target.rstrip("/") + ".manifest.json"
    with open(manifest_path, "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False)

    copies = sum(len(p) - 1 for p in placements)
    print("corpus         %s" % target)
    print("seed           %d" % args.seed)
    print("files          %d regular files (%d contents, %d extra copies), %d hard links"
          % (sum(len(p) for p in placements), len(contents), copies, len(links)))
    print("folders        %d, deepest %d levels" % (len(tree.folders), max(tree.depth.values())))
    print("size           %.2f GiB" % (total / GIB))
    print("largest file   %.1f MiB" % (max(c[0] for c in contents) / MIB))
    print("groups         %d duplicate groups holding %d files"
          % (len(groups), sum(len(placements[c]) for c in range(len(contents)) if len(placements[c]) > 1)))
    print("same-size sets %d families that differ only after the first %d KiB" % (families, HEAD // KIB))
    print("given twice    %s (pass it besides the corpus root)" % os.path.join(target, twice))
    print("manifest       %s" % manifest_path)
    print("took           %.1f s" % (time.time() - started))


if __name__ == "__main__":
    main()
