#!/usr/bin/env python3
"""Speed and memory of pikorem-cli beside the usual tools; see README.md.

usage: bench.py [N] [--memory | --memory-only] [--runs R] [--build DIR] [--work DIR]
"""
import argparse
import os
import shutil
import subprocess
import sys

WORK_TMP = "/tmp"
HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)

# Every extension make-tree.py writes, spread over the categories; the final
# comma of "Others" is an empty item, which matches the names without one.
EXTS = {
    "Image": ".jpg,.jpeg,.gif,.bmp,.tif,.png",
    "Animation": ".avi,.mpg,.wmv",
    "Music": ".mp3,.wav,.wma",
    "Excel": ".xls,.xlsx",
    "Word": ".doc,.docx",
    "PowerPoint": ".ppt",
    "Access": ".mdb",
    "Acrobat": ".pdf",
    "Others": ".txt,.pas,.c,.h,.html,.zip,",
}


def run_timed(cmd, stdout=None, ok=(0,)):
    """Runs `cmd` under /usr/bin/time; returns (wall s, peak RSS KiB, exit code, cpu s).
    The measuring process is a small C program, so the peak RSS is the command's own
    (a child forked from Python would report Python's size)."""
    stats = os.path.join(WORK_TMP, "time.txt")
    sink = open(stdout, "w") if stdout else subprocess.DEVNULL
    try:
        proc = subprocess.run(["/usr/bin/time", "-f", "%e %M %x %U %S", "-o", stats] + cmd,
                              stdout=sink, stderr=subprocess.PIPE)
    finally:
        if stdout:
            sink.close()
    wall, rss, code, user, system = open(stats).read().split()[-5:]
    code = int(code)
    if code not in ok:
        sys.exit(f"failed ({code}): {' '.join(cmd)}\n{proc.stderr.decode(errors='replace')}")
    return float(wall), int(rss), code, float(user) + float(system)


def best_of(runs, prepare, cmd, **kw):
    """Best wall time of `runs` runs, each after `prepare()` (not timed)."""
    results = []
    for _ in range(runs):
        if prepare:
            prepare()
        results.append(run_timed(cmd, **kw))
    return min(results, key=lambda r: r[0])


def write_ini(path, drives, source, dest, same):
    lines = ["[Drives]"] + [f"{k}={v}" for k, v in drives.items()]
    lines += ["[Source]"] + [f"{k}=On" for k in EXTS] + [f"Dir={source}"]
    lines += ["[Dest]", f"Dir={dest}", f"Same={same}"]
    lines += ["[Ext]"] + [f"{k}={v}" for k, v in EXTS.items()]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def make_tree(root, files, size):
    stamp = root + ".done"
    want = f"{files} {size}\n"
    if os.path.exists(stamp) and open(stamp).read() == want:
        return
    shutil.rmtree(root, ignore_errors=True)
    print(f"building the tree: {files} files of {size} bytes in {root} ...", flush=True)
    subprocess.run([sys.executable, os.path.join(HERE, "make-tree.py"), root, str(files),
                    "--bytes", str(size)], check=True, stdout=subprocess.DEVNULL)
    with open(stamp, "w") as f:
        f.write(want)


def count_entries(root):
    n = 1
    for _, dirs, files in os.walk(root):
        n += len(dirs) + len(files)
    return n


def fresh(path):
    def prepare():
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        os.sync()
    return prepare


def ensure_binary(build):
    cli = os.path.join(build, "bin", "pikorem-cli")
    if not os.path.exists(os.path.join(build, "build.ninja")):
        subprocess.run(["cmake", "--preset", "default", "-B", build], cwd=REPO, check=True)
    done = subprocess.run(["cmake", "--build", build, "--target", "pikorem-cli"], cwd=REPO,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if done.returncode != 0:
        if not os.path.exists(cli):
            sys.exit(f"cannot build pikorem-cli in {build}")
        print(f"note: rebuilding failed; measuring the existing {cli}")
    return cli


def row(name, ours, theirs, target):
    ratio = ours[0] / theirs[0] if theirs[0] > 0 else float("inf")
    cpu_ratio = ours[3] / theirs[3] if theirs[3] > 0 else float("inf")
    mark = "ok" if ratio <= target else "MISSED"
    print(f"{name:<32} {ours[0]:>7.2f} {ours[3]:>6.2f} {ours[1] / 1024:>6.1f}   "
          f"{theirs[0]:>7.2f} {theirs[3]:>6.2f} {theirs[1] / 1024:>6.1f}   "
          f"{ratio:>5.2f}x {cpu_ratio:>5.2f}x  <= {target}x {mark}")


def speed(cli, work, files, runs):
    src_host = os.path.join(work, "s")
    dst_host = os.path.join(work, "t")
    tree = os.path.join(src_host, "tree")
    make_tree(tree, files, 2048)
    os.makedirs(dst_host, exist_ok=True)
    ini = os.path.join(work, "Pikorem.Ini")
    drives = {"S": src_host, "T": dst_host}
    log = os.path.join(work, "log.txt")
    out = os.path.join(dst_host, "out")
    cp_dst = os.path.join(dst_host, "cp")
    subprocess.run(["find", tree, "-printf", ""], check=True)  # warm the cache

    print(f"\n{files} files of 2 KiB under {tree}; best of {runs} runs, warm cache")
    print(f"{'':<32} {'pikorem-cli':^22}   {'reference':^22}   {'ratio':^13}")
    print(f"{'':<32} {'wall s':>7} {'cpu s':>6} {'MiB':>6}   {'wall s':>7} {'cpu s':>6} "
          f"{'MiB':>6}   {'wall':>6} {'cpu':>6}  target (wall)")

    write_ini(ini, drives, "S:\\tree", "T:\\out", 3)  # policy 2: overwrite
    ours = best_of(runs, fresh(out), [cli, "--ini", ini], stdout=log, ok=(0, 1))
    theirs = best_of(runs, fresh(cp_dst),
                     ["sh", "-c", f'cp -a "$1" "$2" && sync -f "$2"', "sh", tree, cp_dst])
    row("1 full backup  vs cp -a + sync", ours, theirs, 1.3)
    copied = sum(1 for line in open(log, encoding="utf-8", errors="replace")
                 if line.endswith(" :コピーOK\n"))
    if copied != files:
        print(f"  warning: {copied} files logged as copied, {files} expected")

    write_ini(ini, drives, "S:\\tree", "T:\\out", 2)  # policy 1: overwrite when newer
    ours = best_of(runs, None, [cli, "--ini", ini], stdout=log, ok=(0, 1))
    theirs = best_of(runs, None, ["rsync", "-a", tree + "/", os.path.join(cp_dst, "tree") + "/"])
    row("2 unchanged rerun vs rsync -a", ours, theirs, 1.0)
    copied = sum(1 for line in open(log, encoding="utf-8", errors="replace")
                 if line.endswith(" :コピーOK\n"))
    if copied:
        print(f"  warning: {copied} files copied again")

    ours = best_of(runs, None, [cli, "--ini", ini, "--dry-run"])
    theirs = best_of(runs, None, ["find", tree, "-printf", "%T@ %p\\n"])
    row("3 --dry-run    vs find -printf", ours, theirs, 2.0)


def memory(cli, work, files, runs):
    base = os.path.join(work, "m")
    tree = os.path.join(base, "mtree")
    empty = os.path.join(base, "empty")
    make_tree(tree, files, 0)
    os.makedirs(empty, exist_ok=True)
    entries = count_entries(tree)
    ini = os.path.join(work, "Memory.Ini")
    drives = {"S": base, "T": os.path.join(work, "t")}
    os.makedirs(drives["T"], exist_ok=True)
    write_ini(ini, drives, "S:\\empty", "T:\\mout", 3)
    idle = best_of(runs, None, [cli, "--ini", ini, "--dry-run"])
    write_ini(ini, drives, "S:\\mtree", "T:\\mout", 3)
    full = best_of(runs, None, [cli, "--ini", ini, "--dry-run"])
    per_entry = (full[1] - idle[1]) * 1024 / entries
    mark = "ok" if per_entry <= 300 else "MISSED"
    print(f"\n4 --dry-run memory: {entries} entries ({files} files)")
    print(f"  peak RSS {full[1] / 1024:.1f} MiB, empty tree {idle[1] / 1024:.1f} MiB, "
          f"{full[0]:.2f} s")
    print(f"  {per_entry:.0f} bytes per entry  (target <= 300) {mark}")


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("files", nargs="?", type=int, default=100_000)
    ap.add_argument("--memory", action="store_true", help="also the 1,000,000-entry memory run")
    ap.add_argument("--memory-only", action="store_true")
    ap.add_argument("--memory-files", type=int, default=1_000_000)
    ap.add_argument("--runs", type=int, default=2)
    ap.add_argument("--build", default=os.environ.get("PIKOREM_BUILD", os.path.join(REPO, "build")))
    ap.add_argument("--work", default=os.environ.get("PIKOREM_BENCH_DIR", "/tmp/pikorem-bench"))
    a = ap.parse_args()
    for tool in ("cp", "sync", "rsync", "find"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is needed")
    cli = ensure_binary(os.path.abspath(a.build))
    os.makedirs(a.work, exist_ok=True)
    global WORK_TMP
    WORK_TMP = a.work
    if not a.memory_only:
        speed(cli, a.work, a.files, a.runs)
    if a.memory or a.memory_only:
        memory(cli, a.work, a.memory_files, a.runs)


if __name__ == "__main__":
    main()
