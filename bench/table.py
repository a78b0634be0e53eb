#!/usr/bin/env python3
"""Runs every benchmark binary of a release build and prints the README's table.

Usage: bench/table.py BUILD_DIR [REPETITIONS]

Each binary runs REPETITIONS times (3 by default); every figure of the table is the median of the
repetitions, and every ratio comes from the figure and the anchor measured in the same run.
"""
import glob
import json
import os
import subprocess
import sys
import tempfile

BINARIES = ["Entity", "Task", "Timer", "Save", "Event", "Tables", "Pool", "Window", "Tween", "Merge", "Equipment", "Idle", "WorldView", "MergeWindow", "Draw", "Startup",
            "FixedStep", "DragRace", "Chapter", "Rank", "SecondaryPlay", "SplineRace"]

# Goals by benchmark name prefix: (text, ratio limit or None, allocations limit or None).
GOALS = [
    ("BM_CreateDispose/10000", ("at most 80 virtual calls, no allocation once warm", 80, 0)),
    ("BM_AwaitCompletedTask", ("within 1.5x the anchor, no allocation", 1.5, 0)),
    ("BM_AwaitSynchronousRoutine", ("within 1.5x the anchor, no allocation", 1.5, 0)),
    ("BM_SuspendCompleteResume", ("within 1.5x the anchor, no allocation", 1.5, 0)),
    ("BM_SteadyFrame", ("a steady frame allocates nothing", None, 0)),
    ("BM_UpdatePass", ("a steady frame allocates nothing", None, 0)),
    ("BM_TimerStep", ("a steady frame allocates nothing", None, 0)),
    ("BM_PoolWarmFetchRecycle", ("a warm fetch and recycle allocates nothing", None, 0)),
    ("BM_WindowHideShowCycle", ("showing a loaded window allocates nothing", None, 0)),
    ("BM_TweenFrame", ("a warm tween frame allocates nothing", None, 0)),
    ("BM_CarStatReads", ("stat reads allocate nothing", None, 0)),
    ("BM_ShownWorldFrame", ("a steady frame allocates nothing", None, 0)),
    ("BM_DrawWindowFrame", ("a window frame allocates nothing", None, 0)),
    ("BM_UnchangedWindowFrame", ("a window frame allocates nothing", None, 0)),
    ("BM_ChaseFixedStep", ("a steady physics step allocates nothing", None, 0)),
    ("BM_DragRaceSteadyStep", ("a steady race step allocates nothing", None, 0)),
    ("BM_GetMinCooldownStage", ("the race button's question allocates nothing", None, 0)),
    ("BM_AddScoreAndUpdateRanks", ("a race's re-ranking allocates nothing", None, 0)),
    ("BM_RaceFrameWithWindow", ("a race frame with the gear-shift window allocates nothing", None, 0)),
    ("BM_SecondShow", ("a second show of the gear-shift window allocates nothing", None, 0)),
]


def goal_of(name):
    for prefix, goal in GOALS:
        if name.startswith(prefix):
            return goal
    return ("", None, None)


def binaries(build):
    """The listed binaries in their order, then any other benchmark binary of the build by name."""
    listed = [os.path.join(build, "bench", f"bench_{name}Bench") for name in BINARIES]
    others = sorted(set(glob.glob(os.path.join(build, "bench", "bench_*Bench"))) - set(listed))
    for path in listed:
        if not os.path.exists(path):
            print(f"not built, left out: {path}", file=sys.stderr)
    return [path for path in listed if os.path.exists(path)] + others


def medians(rows, repetitions):
    """The median row of each benchmark; a single repetition reports no aggregates, only its run."""
    if repetitions > 1:
        return [row for row in rows if row.get("aggregate_name") == "median"]
    return [row for row in rows if row.get("run_type", "iteration") == "iteration"]


def run(binary, repetitions):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([binary, f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
                        f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
                       check=True, stdout=subprocess.DEVNULL)
        return json.load(open(out.name))["benchmarks"]


def number(value):
    if value == 0:
        return "0"
    if abs(value) >= 100:
        return f"{value:,.0f}"
    if abs(value) >= 1:
        return f"{value:.2f}"
    return f"{value:.3g}"


def main():
    build = sys.argv[1]
    repetitions = max(1, int(sys.argv[2])) if len(sys.argv) > 2 else 3
    print("| figure | per | ns | anchor | anchor ns | ratio | allocations per item | goal | met |")
    print("|---|---|---:|---|---:|---:|---:|---|---|")
    for binary in binaries(build):
        for row in medians(run(binary, repetitions), repetitions):
            figure = row["run_name"].removesuffix("/manual_time")
            per, _, anchor = row.get("label", "").partition("; anchor: ")
            text, ratio_limit, alloc_limit = goal_of(figure)
            met = ""
            if text:
                ok = (ratio_limit is None or row["ratio"] <= ratio_limit) and \
                     (alloc_limit is None or row["allocs"] <= alloc_limit)
                met = "yes" if ok else "no"
            if "ns" not in row:
                # A benchmark without an anchor (a whole race, say): its own time, and its rate if any.
                scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[row.get("time_unit", "ns")]
                rate = f"; {number(row['sim_s_per_wall_s'])} simulated s per wall s" if "sim_s_per_wall_s" in row else ""
                print(f"| {figure} | {per.removeprefix('per ')}{rate} | {number(row['real_time'] * scale)} |  |  |  |  | {text} |  |")
                continue
            print(f"| {figure} | {per.removeprefix('per ')} | {number(row['ns'])} | {anchor} | "
                  f"{number(row['anchor_ns'])} | {number(row['ratio'])} | {number(row['allocs'])} | {text} | {met} |")


if __name__ == "__main__":
    main()
