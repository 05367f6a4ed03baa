#!/usr/bin/env python3
"""Speed and memory of pikorem-cli beside the usual tools; see README.md.

usage: bench.py [N] [--memory | --memory-only] [--warm-only] [--jobs LIST] [--runs R]
                [--build DIR] [--work DIR]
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


DROP_CACHES = "/proc/sys/vm/drop_caches"


def drop_caches():
    """Writes the dirty pages out and empties the page cache, the dentries and the
    inodes, so the next command reads everything from the device."""
    os.sync()
    with open(DROP_CACHES, "w") as f:
        f.write("3\n")


def can_drop_caches():
    try:
        drop_caches()
        return True
    except OSError as e:
        return f"{DROP_CACHES}: {e.strerror}"


def best_of(runs, prepare, cmd, cold=False, **kw):
    """Best wall time of `runs` runs, each after `prepare()` (not timed) and, when
    `cold`, with the caches dropped right before it."""
    results = []
    for _ in range(runs):
        if prepare:
            prepare()
        if cold:
            drop_caches()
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


def jobs_args(jobs):
    return [] if jobs == "default" else ["--jobs", jobs]


def jobs_label(jobs):
    return "default" if jobs == "default" else f"--jobs {jobs}"


def header(title, jobs_list):
    print(f"\n{title}")
    line1 = f"{'':<30} {'reference':^14} |"
    line2 = f"{'':<30} {'wall s':>7} {'cpu s':>6} |"
    for jobs in jobs_list:
        line1 += f" {jobs_label(jobs):^28} |"
        line2 += f" {'wall s':>7} {'cpu s':>6} {'wall':>6} {'cpu':>6} |"
    print(line1 + "  target (wall, last column)")
    print(line2 + "  ratios: pikorem-cli / reference")


def row(name, theirs, ours_list, target):
    line = f"{name:<30} {theirs[0]:>7.2f} {theirs[3]:>6.2f} |"
    for ours in ours_list:
        ratio = ours[0] / theirs[0] if theirs[0] > 0 else float("inf")
        cpu_ratio = ours[3] / theirs[3] if theirs[3] > 0 else float("inf")
        line += f" {ours[0]:>7.2f} {ours[3]:>6.2f} {ratio:>5.2f}x {cpu_ratio:>5.2f}x |"
    last = ours_list[-1][0] / theirs[0] if theirs[0] > 0 else float("inf")
    print(line + f"  <= {target}x {'ok' if last <= target else 'MISSED'}")


def copied_lines(log):
    return sum(1 for line in open(log, encoding="utf-8", errors="replace")
               if line.endswith(" :コピーOK\n"))


# Targets (wall ratio of the default engine) with a warm and a cold cache.
TARGETS = {
    "backup": (0.8, 0.8),
    "rerun": (1.0, 1.0),
    "dry": (1.0, 0.7),
}


def speed(cli, work, files, runs, jobs_list, cold):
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
    cache = "caches dropped before each command" if cold else "warm cache"
    if not cold:
        subprocess.run(["find", tree, "-printf", ""], check=True)  # warm the cache
    which = 1 if cold else 0

    header(f"{files} files of 2 KiB under {tree}; best of {runs} runs, {cache}", jobs_list)

    write_ini(ini, drives, "S:\\tree", "T:\\out", 3)  # policy 2: overwrite
    theirs = best_of(runs, fresh(cp_dst),
                     ["sh", "-c", f'cp -a "$1" "$2" && sync -f "$2"', "sh", tree, cp_dst], cold)
    ours = []
    for jobs in jobs_list:
        ours.append(best_of(runs, fresh(out), [cli, "--ini", ini] + jobs_args(jobs), cold,
                            stdout=log, ok=(0, 1)))
        copied = copied_lines(log)
        if copied != files:
            print(f"  warning ({jobs_label(jobs)}): {copied} files logged as copied, "
                  f"{files} expected")
    row("1 full backup vs cp -a + sync", theirs, ours, TARGETS["backup"][which])

    write_ini(ini, drives, "S:\\tree", "T:\\out", 2)  # policy 1: overwrite when newer
    theirs = best_of(runs, None, ["rsync", "-a", tree + "/", os.path.join(cp_dst, "tree") + "/"],
                     cold)
    ours = []
    for jobs in jobs_list:
        ours.append(best_of(runs, None, [cli, "--ini", ini] + jobs_args(jobs), cold,
                            stdout=log, ok=(0, 1)))
        copied = copied_lines(log)
        if copied:
            print(f"  warning ({jobs_label(jobs)}): {copied} files copied again")
    row("2 unchanged rerun vs rsync -a", theirs, ours, TARGETS["rerun"][which])

    theirs = best_of(runs, None, ["find", tree, "-printf", "%T@ %p\\n"], cold)
    ours = [best_of(runs, None, [cli, "--ini", ini, "--dry-run"] + jobs_args(jobs), cold)
            for jobs in jobs_list]
    row("3 --dry-run vs find -printf", theirs, ours, TARGETS["dry"][which])


def memory(cli, work, files, runs, jobs_list):
    base = os.path.join(work, "m")
    tree = os.path.join(base, "mtree")
    empty = os.path.join(base, "empty")
    make_tree(tree, files, 0)
    os.makedirs(empty, exist_ok=True)
    entries = count_entries(tree)
    ini = os.path.join(work, "Memory.Ini")
    drives = {"S": base, "T": os.path.join(work, "t")}
    # The console runner refuses a destination that does not exist.
    os.makedirs(os.path.join(drives["T"], "mout"), exist_ok=True)
    print(f"\n4 --dry-run memory: {entries} entries ({files} files), target <= 300 B/entry")
    for jobs in jobs_list:
        write_ini(ini, drives, "S:\\empty", "T:\\mout", 3)
        idle = best_of(runs, None, [cli, "--ini", ini, "--dry-run"] + jobs_args(jobs))
        write_ini(ini, drives, "S:\\mtree", "T:\\mout", 3)
        full = best_of(runs, None, [cli, "--ini", ini, "--dry-run"] + jobs_args(jobs))
        per_entry = (full[1] - idle[1]) * 1024 / entries
        mark = "ok" if per_entry <= 300 else "MISSED"
        print(f"  {jobs_label(jobs):<10} peak RSS {full[1] / 1024:.1f} MiB, empty tree "
              f"{idle[1] / 1024:.1f} MiB, {full[0]:.2f} s: {per_entry:.0f} B per entry {mark}")


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("files", nargs="?", type=int, default=100_000)
    ap.add_argument("--memory", action="store_true", help="also the 1,000,000-entry memory run")
    ap.add_argument("--memory-only", action="store_true")
    ap.add_argument("--memory-files", type=int, default=1_000_000)
    ap.add_argument("--jobs", default="1,default",
                    help="engines side by side: numbers of jobs, 'default' for the "
                         "program's own choice (default: 1,default)")
    ap.add_argument("--warm-only", action="store_true", help="leave out the cold-cache table")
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
    jobs_list = [j.strip() for j in a.jobs.split(",") if j.strip()]
    if not a.memory_only:
        print(f"load average before: {os.getloadavg()[0]:.2f} (figures from a busy machine "
              f"wander; the cpu ratio is the steadier one)")
        speed(cli, a.work, a.files, a.runs, jobs_list, cold=False)
        if not a.warm_only:
            allowed = can_drop_caches()
            if allowed is True:
                speed(cli, a.work, a.files, a.runs, jobs_list, cold=True)
            else:
                print(f"\ncold cache: skipped, the caches cannot be dropped ({allowed}; "
                      f"needs root outside a container)")
    if a.memory or a.memory_only:
        memory(cli, a.work, a.memory_files, a.runs, jobs_list)
    print("\nthe window beside the console runner: bench/window_bench.sh (make bench)")


if __name__ == "__main__":
    main()
