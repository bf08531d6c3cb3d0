#!/usr/bin/env python3
"""Kills the host of a network table at a random moment, again and again, and counts how often the
two guests that play on end apart.

    netkills.py <netplay> <program folder> <work folder> [--runs N] [--seed S] [--parallel P] [--keep]

The program folder is one whose data/ the seats share (build/debug/program after a debug build);
each seat gets its own copy of it under the work folder, which keeps the folders of runs that end
apart for a look.

Each run starts a host and two guests (tools/netplay, each in its own copy of the program folder,
bound to its own loopback address), waits until the second hand is dealt, waits a random 0..15 s
more, kills the host with SIGKILL and lets the guests play the match to its end. A run counts as
alike when both guests finish well with the same totals and the same hand checksums; a move that
was on its way when the host died can reach one guest and not the other, and the checksum
comparison after the hand then reports it ("CHECKSUM-ERROR"). One line per run, then the sums.
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor


def program_copy(source, target):
    os.makedirs(os.path.join(target, "data"))
    os.makedirs(os.path.join(target, "save"))
    for name in os.listdir(os.path.join(source, "data")):
        path = os.path.join(source, "data", name)
        if name in ("settings", "quellux"):
            shutil.copytree(path, os.path.join(target, "data", name))
        else:
            os.symlink(path, os.path.join(target, "data", name))
    return target


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("cp1252", "replace")
    except OSError:
        return ""


def wait_for(path, text, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if text in read(path):
            return True
        time.sleep(0.1)
    return False


def one_run(args, run):
    rng = random.Random(args.seed * 1000 + run)
    base = os.path.join(args.work, "run%d" % run)
    shutil.rmtree(base, ignore_errors=True)
    address = lambda i: "127.91.%d.%d" % (run % 250 + 1, i)
    seats = {}

    def start(name, extra):
        folder = program_copy(args.program, os.path.join(base, name))
        out = open(os.path.join(folder, "netplay.out"), "w")
        cmd = [args.netplay, folder] + extra + ["--result", os.path.join(folder, "result.txt")]
        seats[name] = (folder, subprocess.Popen(cmd, stdout=out, stderr=subprocess.STDOUT))

    start("host", ["--host", "--bind", address(1), "--players", "3", "--seed", str(rng.randrange(1, 10**6))])
    if not wait_for(os.path.join(base, "host", "netplay.out"), "netplay: seats", 120):
        return run, "no table", None
    start("g1", ["--join", address(1), "--bind", address(2), "--seed", str(run * 2 + 2), "--expect-host-loss"])
    if not wait_for(os.path.join(base, "host", "netplay.out"), "netplay: seats 21", 120):
        return run, "no first guest", None
    start("g2", ["--join", address(1), "--bind", address(3), "--seed", str(run * 2 + 3), "--expect-host-loss"])
    if not wait_for(os.path.join(base, "host", "netplay.out"), "netplay: hand 1", 900):
        for _, p in seats.values():
            p.kill()
        return run, "the second hand never came", None
    delay = rng.uniform(0, 15)
    time.sleep(delay)
    seats["host"][1].send_signal(signal.SIGKILL)
    codes = {}
    for name in ("g1", "g2"):
        try:
            codes[name] = seats[name][1].wait(timeout=900)
        except subprocess.TimeoutExpired:
            seats[name][1].kill()
            codes[name] = "timeout"
    seats["host"][1].wait()
    logs = {n: read(os.path.join(seats[n][0], "proto3.txt")) for n in ("g1", "g2")}
    sums = {n: [l for l in logs[n].splitlines() if "CHECKSUM:" in l] for n in logs}
    totals = {n: [l for l in read(os.path.join(seats[n][0], "result.txt")).splitlines()
                  if len(l) > 2 and l[0].isdigit() and l[1] == " "] for n in logs}
    errors = any("CHECKSUM-ERROR" in logs[n] for n in logs)
    alike = codes["g1"] == 0 and codes["g2"] == 0 and sums["g1"] == sums["g2"] and totals["g1"] == totals["g2"] \
        and not errors
    # The moment of the kill within the hand: the last move the first guest had seen.
    moves = [l for l in read(os.path.join(seats["g1"][0], "netplay.out")).splitlines() if "netplay: move 1." in l]
    verdict = "alike" if alike else "apart"
    detail = "kill %.1f s into hand 2 after move %s; exits %s/%s; checksum error %s; hands %d" % (
        delay, moves[-1].split()[2] if moves else "-", codes["g1"], codes["g2"], "yes" if errors else "no",
        len(sums["g1"]))
    if alike and not args.keep:
        shutil.rmtree(base, ignore_errors=True)
    return run, verdict, detail


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("netplay")
    parser.add_argument("program")
    parser.add_argument("work")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--parallel", type=int, default=1)
    parser.add_argument("--keep", action="store_true", help="keep the folders of runs that ended alike")
    args = parser.parse_args()
    args.netplay = os.path.abspath(args.netplay)
    args.program = os.path.abspath(args.program)
    os.makedirs(args.work, exist_ok=True)
    os.environ.setdefault("SDL_VIDEODRIVER", "offscreen")
    os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
    os.environ.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    results = []
    with ThreadPoolExecutor(max_workers=args.parallel) as pool:
        for run, verdict, detail in pool.map(lambda r: one_run(args, r), range(1, args.runs + 1)):
            print("run %d: %s%s" % (run, verdict, "" if detail is None else " (" + detail + ")"), flush=True)
            results.append(verdict)
    print("%d runs: %d alike, %d apart, %d did not get to the kill" % (
        len(results), results.count("alike"), results.count("apart"),
        len([r for r in results if r not in ("alike", "apart")])))
    return 0 if results.count("apart") == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
