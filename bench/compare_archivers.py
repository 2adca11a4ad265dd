#!/usr/bin/env python3
"""Packs and tests the same files with the archiver library, zip -r and bsdtar, and prints the
wall time of each step, the archive size and the machine's load.

The corpus is a folder of files, half text that compresses and half random bytes that does not,
about 1 GiB by default (--mib). Our runs use $TF_ARCHIVE_CLI and $TF_SQX_LIBRARY, else the build's
bench/tf_archive_cli and bin/libsqx.so. Level 2 (deflate 6) is compared with zip -6 and bsdtar's
default deflate; "test" is unzip -t for zip and a full read for bsdtar.
"""

import argparse
import glob
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

MIB = 1 << 20


def make_corpus(root, mib, seed):
    rng = random.Random(seed)
    words = [b"duplicate", b"archive", b"folder", b"music", b"invoice", b"Tandriflex", b"backup", b"2021"]
    os.makedirs(root, exist_ok=True)
    size = 4 * MIB
    for i in range(mib // 4):
        folder = os.path.join(root, f"set{i % 16:02d}")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, f"file{i:04d}.{'txt' if i % 2 else 'bin'}")
        with open(path, "wb") as f:
            if i % 2:
                line = b" ".join(rng.choice(words) for _ in range(12)) + b"\n"
                f.write((line * (size // len(line) + 1))[:size])
            else:
                f.write(rng.randbytes(size))
    return sorted(glob.glob(os.path.join(root, "*", "*")))


def timed(args, cwd=None):
    start = time.monotonic()
    subprocess.run(args, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.monotonic() - start


def find(pattern, env):
    if os.environ.get(env):
        return os.environ[env]
    here = os.path.dirname(os.path.abspath(__file__))
    hits = sorted(glob.glob(os.path.join(here, "..", "build", "*", pattern)),
                  key=lambda p: ("/asan/" in p, p))
    return hits[0] if hits else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mib", type=int, default=1024)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work", default=None, help="folder for the corpus and the archives")
    args = parser.parse_args()

    cli = find("bench/tf_archive_cli", "TF_ARCHIVE_CLI")
    # The library of the same build as the program: a sanitizer build's library does not load elsewhere.
    lib = os.environ.get("TF_SQX_LIBRARY") or (cli and os.path.join(os.path.dirname(cli), "..", "bin", "libsqx.so"))
    if not cli or not lib or not os.path.exists(lib):
        sys.exit("build first: tf_archive_cli or libsqx.so is missing")
    work = args.work or tempfile.mkdtemp(prefix="tf-archive-bench-")
    try:
        run(args, cli, lib, work)
    finally:
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)


def run(args, cli, lib, work):
    corpus = os.path.join(work, "corpus")
    files = make_corpus(corpus, args.mib, args.seed)
    subprocess.run(["sync"])
    print(f"corpus: {len(files)} files, {sum(os.path.getsize(f) for f in files) / MIB:.0f} MiB; "
          f"cpus: {os.cpu_count()}; load before: {os.getloadavg()}")

    rows = []
    for name, env in (("libsqx level 2", {}), ("libsqx level 2 + recovery 5%", {"TF_RECOVERY": "1"})):
        archive = os.path.join(work, "tf.sqx")
        out = subprocess.run([cli, lib, archive, "2", *files], check=True, capture_output=True, text=True,
                             env={**os.environ, **env}).stdout.split()
        rows.append((name, float(out[0]), float(out[1]), os.path.getsize(archive)))
        for f in glob.glob(archive + "*"):
            os.remove(f)

    archive = os.path.join(work, "zip.zip")
    pack = timed(["zip", "-r", "-q", "-6", archive, "corpus"], cwd=work)
    test = timed(["unzip", "-t", "-qq", archive])
    rows.append(("zip -r -6 / unzip -t", pack, test, os.path.getsize(archive)))
    os.remove(archive)

    archive = os.path.join(work, "bsdtar.zip")
    pack = timed(["bsdtar", "--format", "zip", "-cf", archive, "corpus"], cwd=work)
    start = time.monotonic()
    subprocess.run(["bsdtar", "-xOf", archive], check=True, stdout=subprocess.DEVNULL)
    rows.append(("bsdtar zip / read all", pack, time.monotonic() - start, os.path.getsize(archive)))
    os.remove(archive)

    print(f"{'tool':32} {'pack s':>8} {'test s':>8} {'MiB':>8}")
    for name, pack, test, size in rows:
        print(f"{name:32} {pack:8.2f} {test:8.2f} {size / MIB:8.1f}")
    print(f"load after: {os.getloadavg()}")


if __name__ == "__main__":
    main()
