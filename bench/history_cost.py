#!/usr/bin/env python3
"""The cost of the run history per run of the console runner.

usage: history_cost.py [N] [--baseline CLI] [--runs R] [--work DIR] [--build DIR]

Runs pikorem-cli of BUILD (default build) on the tree of bench.py (N files,
default 100,000) twice per figure: the full backup to a fresh destination
(policy 3, overwrite) and the unchanged rerun (policy 2, overwrite when newer),
each with the history as it is by default ([History] Keep=30: the record and
the kept log) and with Keep=0 (the record only). --baseline names a
pikorem-cli built without the history (an older build) for the same runs.
Prints wall and CPU time (best of R runs, default 3), and the size of the
history file and of a kept log. Figures only: nothing is asserted.
"""
import argparse
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import bench  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("files", type=int, nargs="?", default=100_000)
    ap.add_argument("--baseline")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--work", default=os.environ.get("PIKOREM_BENCH_DIR", "/tmp/pikorem-bench"))
    ap.add_argument("--build", default=os.path.join(bench.REPO, "build"))
    args = ap.parse_args()
    work = args.work
    os.makedirs(work, exist_ok=True)
    bench.WORK_TMP = work
    root = os.path.join(work, f"tree-{args.files}")
    bench.make_tree(root, args.files, 2048)
    out = os.path.join(work, "history-out")
    cli = os.path.join(args.build, "bin", "pikorem-cli")
    # The default last, so that its logs are there to be measured at the end.
    programs = [("history, Keep=0", cli, "0")]
    if args.baseline:
        programs.append(("without history", args.baseline, None))
    programs.append(("history, Keep=30", cli, "30"))
    ini = os.path.join(work, "History.Ini")
    history = os.path.join(work, "HistoryHistory")
    print(f"{args.files} files, best of {args.runs}; load average {os.getloadavg()[0]:.1f}")
    print("| run | program | wall s | cpu s |\n|---|---|---|---|")
    for run, same, prepare in (("full backup", 3, bench.fresh(out)), ("unchanged rerun", 2, None)):
        for name, program, keep in programs:
            bench.write_ini(ini, {"S": os.path.dirname(root), "T": out}, "S:\\" +
                            os.path.basename(root), "T:\\", same)
            if keep is not None:
                with open(ini, "a") as f:
                    f.write(f"[History]\nKeep={keep}\n")
            if run == "unchanged rerun":
                bench.fresh(out)()
                bench.run_timed([program, "--ini", ini], ok=(0, 1))
            wall, _, _, cpu = bench.best_of(args.runs, prepare, [program, "--ini", ini],
                                            ok=(0, 1))
            print(f"| {run} | {name} | {wall:.2f} | {cpu:.2f} |", flush=True)
    logs = [n for n in os.listdir(history) if n.endswith(".log")]
    size = os.path.getsize(os.path.join(history, sorted(logs)[-1])) if logs else 0
    print(f"history file: {os.path.getsize(os.path.join(history, 'history.txt'))} bytes; "
          f"a kept log: {size} bytes; {len(logs)} logs kept")
    shutil.rmtree(history, ignore_errors=True)


if __name__ == "__main__":
    main()
