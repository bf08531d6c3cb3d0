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
IDLE = re.compile(r"^idle (\S+): ([\d.]+) % of one core over ([\d.]+) s \((\d+) frames drawn(?:, (\d+) of them in boxes)?\), "
                  r"([\d.]+) MB resident \(shadows (\d+), reflections (\d+)\)")
NOREST = re.compile(r"^idle (\S*): no rest within")
DECIDE = re.compile(r"^decide (\S+) ([\d.]+) ([\d.]+) ([\d.]+) \((\d+) decisions, (\d+) over 2 ms\)")
SELFPLAY = re.compile(r"^selfplay (\S+) ([\d.]+) (-?\d+) \(.*?(\d+) matches\)")
LOAD = re.compile(r"^bench load( end)?: (.*)")
POKER = re.compile(r"^poker (evaluations|comparisons): ([\d.]+) million per second \((.*)\)")
WINEST = re.compile(r"^poker win estimate: ([\d.]+) ms mean, ([\d.]+) ms slowest \((.*)\)")


def idle_rows(game, starts):
    """The idle and memory rows of a game: the start that took the most processor time (a start
    that never came to rest is the worst), with every start's frames drawn."""
    measured = [r for r in starts if r is not None]
    of = f"worst of {len(starts)} starts side by side" if len(starts) > 1 else "one start"
    if len(measured) < len(starts):
        idle_value = f"no rest within 120 s in {len(starts) - len(measured)} of {len(starts)} starts"
    else:
        worst = max(measured, key=lambda r: r[0])
        frames = ", ".join(str(r[2]) for r in measured)
        boxed = f", {worst[6]} of them in boxes" if worst[6] else ""
        idle_value = (f"{worst[0]:.1f} % of one core over {worst[1]} s ({worst[2]} frames drawn{boxed}; {of}, "
                      f"frames drawn: {frames})")
    rows = [(f"idle, {game}", idle_value)]
    if measured:
        most = max(measured, key=lambda r: r[3])
        rows.append((f"memory resident, {game}", f"{most[3]:.1f} MB (shadows {most[4]}, reflections {most[5]}; "
                     f"most of {len(measured)})"))
    return rows


def main(path):
    rows = []
    scene = None
    size = ""
    start_kind = None
    starts = {"first": [], "warm": []}
    loads = {}
    pending_first = None
    # Each game's idle starts (several side by side): its rows stand where its first start was
    # read, and give the worst start.
    idle = {}

    def idle_start(game):
        if game not in idle:
            idle[game] = []
            rows.append(("@idle", game))
        return idle[game]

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
                idle_start(m.group(1)).append((float(m.group(2)), m.group(3), int(m.group(4)), float(m.group(6)),
                                               m.group(7), m.group(8), int(m.group(5) or 0)))
                continue
            m = NOREST.match(line)
            if m:
                idle_start(m.group(1) or "menu").append(None)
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
    rows = [r for row in rows for r in (idle_rows(row[1], idle[row[1]]) if row[0] == "@idle" else [row])]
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
