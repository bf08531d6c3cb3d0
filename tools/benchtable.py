#!/usr/bin/env python3
"""The one table at the end of `make bench`: every figure the bench steps printed, read from
their log (the steps' own lines stay above it)."""
import re
import statistics
import sys

FRAME = re.compile(r"^\s+(frame|gui)\s+mean\s+([\d.]+)\s+median\s+([\d.]+)\s+worst\s+([\d.]+) ms\s+"
                   r"cpu median\s+([\d.]+) ms(?:\s+main\s+([\d.]+) ms)?")
SIZE = re.compile(r"^frame, kind (\d+), (\d+)x(\d+), (\d+) frames:")
FIRST = re.compile(r"^first frame presented (\d+) ms after the start")
TOTAL = re.compile(r"^start total: main thread ([\d.]+) ms processor .*other threads ([\d.]+) ms")
IDLE = re.compile(r"^idle (\S+): ([\d.]+) % of one core over ([\d.]+) s \((\d+) frames drawn\), ([\d.]+) MB resident "
                  r"\(shadows (\d+), reflections (\d+)\)")
NOREST = re.compile(r"^idle (\S*): no rest within")
DECIDE = re.compile(r"^decide (\S+) ([\d.]+) ([\d.]+) ([\d.]+) \((\d+) decisions, (\d+) over 2 ms\)")
SELFPLAY = re.compile(r"^selfplay (\S+) ([\d.]+) (-?\d+) \(.*?(\d+) matches\)")
LOAD = re.compile(r"^bench load( end)?: (.*)")
POKER = re.compile(r"^poker (evaluations|comparisons): ([\d.]+) million per second \((.*)\)")
WINEST = re.compile(r"^poker win estimate: ([\d.]+) ms mean, ([\d.]+) ms slowest \((.*)\)")


def main(path):
    rows = []
    scene = None
    size = ""
    start_kind = None
    starts = {"first": [], "warm": []}
    loads = {}
    pending_first = None
    with open(path, encoding="utf-8", errors="replace") as log:
        for line in log:
            line = line.rstrip("\n")
            m = LOAD.match(line)
            if m:
                loads["end" if m.group(1) else "start"] = m.group(2)
                continue
            if line.startswith("bench scene: "):
                scene = line[len("bench scene: "):]
                size = ""
                continue
            m = SIZE.match(line)
            if m and scene:
                size = f"{m.group(2)}x{m.group(3)}"
                continue
            m = FRAME.match(line)
            if m and scene:
                what = "frame" if m.group(1) == "frame" else "dialogs"
                main_ms = f", main thread {m.group(6)} ms" if m.group(6) else ""
                if m.group(1) == "frame" or scene.endswith("full dialog"):
                    rows.append((f"{what} time, {scene} ({size})",
                                 f"median {m.group(3)} ms, worst {m.group(4)} ms{main_ms}"))
                if m.group(1) == "frame" and not scene.endswith("full dialog"):
                    scene = None
                continue
            if line.startswith("bench start: "):
                start_kind = line[len("bench start: "):]
                continue
            m = FIRST.match(line)
            if m and start_kind:
                pending_first = int(m.group(1))
                continue
            m = TOTAL.match(line)
            if m and start_kind and pending_first is not None:
                starts[start_kind].append((pending_first, float(m.group(1)), float(m.group(2))))
                pending_first = None
                start_kind = None
                continue
            m = IDLE.match(line)
            if m:
                rows.append((f"idle, {m.group(1)}", f"{m.group(2)} % of one core over {m.group(3)} s "
                             f"({m.group(4)} frames drawn)"))
                rows.append((f"memory resident, {m.group(1)}",
                             f"{m.group(5)} MB (shadows {m.group(6)}, reflections {m.group(7)})"))
                continue
            m = NOREST.match(line)
            if m:
                rows.append((f"idle, {m.group(1) or 'menu'}", "no rest within 120 s"))
                continue
            m = DECIDE.match(line)
            if m:
                rows.append((f"decisions, {m.group(1)}", f"median {m.group(2)} ms, worst {m.group(3)} ms, longest on "
                             f"the main thread {m.group(4)} ms ({m.group(5)} decisions, {m.group(6)} over 2 ms)"))
                continue
            m = POKER.match(line)
            if m:
                rows.append((f"poker {m.group(1)}", f"{m.group(2)} million per second ({m.group(3)})"))
                continue
            m = WINEST.match(line)
            if m:
                rows.append(("poker win estimate", f"mean {m.group(1)} ms, slowest {m.group(2)} ms ({m.group(3)})"))
                continue
            m = SELFPLAY.match(line)
            if m:
                rows.append((f"self-play, {m.group(1)}", f"{m.group(4)} matches in {m.group(2)} s, digest {m.group(3)}"))
                continue
    for kind, label in (("first", "first start (shader cache empty)"), ("warm", "warm start (shader cache filled)")):
        runs = starts[kind]
        if runs:
            rows.append((label, f"first menu frame after {statistics.median(r[0] for r in runs):.0f} ms wall; "
                         f"processor: main thread {statistics.median(r[1] for r in runs):.0f} ms, other threads "
                         f"{statistics.median(r[2] for r in runs):.0f} ms (median of {len(runs)})"))
    rows.append(("machine load (1, 5, 15 min)", f"at the start {loads.get('start', '?')}, at the end {loads.get('end', '?')}"))
    width = max(len(r[0]) for r in rows)
    value_width = max(len(r[1]) for r in rows)
    rule = "+-" + "-" * width + "-+-" + "-" * value_width + "-+"
    print()
    print("Every figure of this run:")
    print(rule)
    print(f"| {'figure'.ljust(width)} | {'value'.ljust(value_width)} |")
    print(rule)
    for name, value in rows:
        print(f"| {name.ljust(width)} | {value.ljust(value_width)} |")
    print(rule)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: benchtable.py <bench log>", file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
