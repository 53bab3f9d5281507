"""Joins bench/figures.tsv with Google Benchmark's JSON results into one table."""
import json
import os
import sys

UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(results, run):
    path = os.path.join(results, run + ".json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return {b["name"]: b for b in json.load(f).get("benchmarks", []) if b.get("run_type") != "aggregate"}


def seconds(bench):
    return bench["real_time"] * UNITS[bench["time_unit"]]


def show_time(value):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if value >= scale:
            return f"{value / scale:.3g} {unit}"
    return f"{value / 1e-9:.3g} ns"


def met(goal, value):
    if goal == "-" or value is None:
        return "-"
    op, limit = goal.split()
    ok = value >= float(limit) if op == ">=" else value <= float(limit)
    return "yes" if ok else "NO"


def row(fields, results, cache):
    figure, run, ours_name, peer_name, measure, goal = fields
    if run not in cache:
        cache[run] = load(results, run)
    ours, peer = cache[run].get(ours_name), cache[run].get(peer_name)
    if ours is None or peer is None or ours.get("error_occurred") or peer.get("error_occurred"):
        return [figure, "missing", "missing", "-", goal, "NO"]
    if measure == "speed":
        ratio = seconds(peer) / seconds(ours)
        return [figure, show_time(seconds(ours)), show_time(seconds(peer)), f"{ratio:.2f}x", goal, met(goal, ratio)]
    mine, theirs = ours.get(measure), peer.get(measure)
    shown = [f"{v:.4g}" if v is not None else "-" for v in (mine, theirs)]
    return [figure, shown[0], shown[1], "-", goal, met(goal, mine)]


def main():
    figures, results = sys.argv[1], sys.argv[2]
    markdown = "--markdown" in sys.argv[3:]
    cache = {}
    rows = []
    with open(figures) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            rows.append(row(line.rstrip("\n").split("\t"), results, cache))
    header = ["figure", "ours", "peer", "ratio", "goal", "met"]
    if markdown:
        print("| " + " | ".join(header) + " |")
        print("|" + "---|" * len(header))
        for r in rows:
            print("| " + " | ".join(r) + " |")
    else:
        widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
        for r in [header] + rows:
            print("  ".join(c.ljust(w) for c, w in zip(r, widths)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
