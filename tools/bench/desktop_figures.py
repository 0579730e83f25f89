#!/usr/bin/env python3
"""Figures of the game in a real X window beside peer games, all under one virtual X server.

For each program and round it starts the program on a fresh data folder and reads:
  map      time from the start to the first mapped window of the process
  content  time from the start to the first frame whose pixels are not all one colour
  rss      resident memory 3 s after the start (the menu, or the peer's opening screen)
  idle     CPU seconds (every thread, from /proc schedstat) over 10 s from then on
and for the game also, after Play and the first theme are clicked:
  game rss resident memory 3 s into the game
  game cpu CPU seconds over the following 10 s
Medians of the rounds are printed as one table. Figures only: nothing passes or fails.

The window and its pixels are looked at through libX11 from this process (xprobe.py), every
millisecond, so that looking costs the figures little. Needs Xvfb and xdotool (Debian: xvfb,
xdotool) for the server and the clicks; the peers sgt-puzzles and gnome-mahjongg are measured
when installed.

    tools/bench/desktop_figures.py [--rounds N] [--binary build/tavro-lite]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from xprobe import XProbe

SCREEN = "1920x1080x24"

# Where Play and the first theme are, in points, per device kind (the menu's and the theme
# choice's layouts).
CLICKS = {
    "tall": [(160, 187), (90, 171)],
    "tablet": [(384, 340), (234, 345)],
}


def cpu_seconds(pid):
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except (FileNotFoundError, ProcessLookupError):
                pass
    except FileNotFoundError:
        return float("nan")
    return total / 1e9


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def click(window, x, y, env):
    subprocess.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1"], env=env)


def measure(command, env, probe, clicks=None):
    start = time.monotonic()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    figures = {}
    window = None
    try:
        deadline = start + 20
        while time.monotonic() < deadline and window is None:
            window = probe.visible_window(proc.pid)
            if window is None:
                time.sleep(0.001)
        if window is None:
            return None
        figures["map"] = (time.monotonic() - start) * 1000
        while time.monotonic() < deadline:
            if probe.has_content(window):
                figures["content"] = (time.monotonic() - start) * 1000
                break
            time.sleep(0.001)
        time.sleep(max(0, start + 3 - time.monotonic()))
        figures["rss"] = rss_mib(proc.pid)
        before = cpu_seconds(proc.pid)
        time.sleep(10)
        figures["idle"] = cpu_seconds(proc.pid) - before
        if clicks:
            for x, y in clicks:
                click(window, x, y, env)
                time.sleep(1.6)
            time.sleep(3)
            figures["game rss"] = rss_mib(proc.pid)
            before = cpu_seconds(proc.pid)
            time.sleep(10)
            figures["game cpu"] = cpu_seconds(proc.pid) - before
    finally:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--binary", default=os.path.join(os.path.dirname(__file__), "..", "..", "build", "tavro-lite"))
    parser.add_argument("--display", default=":77")
    parser.add_argument("--only", help="measure only this program (tall, tablet, samegame, mahjongg)")
    parser.add_argument("--game-args", default="", help="more options for the game, e.g. '--renderer accelerated'")
    args = parser.parse_args()

    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"desktop_figures: {tool} is missing (apt-get install xvfb xdotool)")

    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", SCREEN, "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    env = dict(os.environ, DISPLAY=args.display)
    probe = XProbe(args.display)
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("SDL_VIDEODRIVER", None)
    env.pop("SDL_AUDIODRIVER", None)

    programs = []
    binary = os.path.abspath(args.binary)
    extra = args.game_args.split()
    for kind in ("tall", "tablet"):
        programs.append((kind, lambda d, kind=kind: [binary, "--device", kind, "--scale", "1", "--data-dir", d] + extra,
                         CLICKS[kind]))
    if shutil.which("sgt-samegame") or os.path.exists("/usr/games/sgt-samegame"):
        programs.append(("samegame", lambda d: ["/usr/games/sgt-samegame"], None))
    if os.path.exists("/usr/games/gnome-mahjongg"):
        programs.append(("mahjongg", lambda d: ["/usr/games/gnome-mahjongg"], None))
    if args.only:
        programs = [p for p in programs if p[0] == args.only]

    results = {}
    try:
        for rnd in range(args.rounds):
            for name, command, clicks in programs:
                with tempfile.TemporaryDirectory() as data:
                    # Play leads straight to the theme choice once the help has been shown ten times.
                    with open(os.path.join(data, "defaults.json"), "w") as f:
                        json.dump({"show_intro_count": 10}, f)
                    run_env = dict(env, HOME=data, XDG_CONFIG_HOME=os.path.join(data, "config"),
                                   XDG_DATA_HOME=os.path.join(data, "share"))
                    figures = measure(command(data), run_env, probe, clicks)
                if figures:
                    results.setdefault(name, []).append(figures)
                print(f"round {rnd + 1} {name}: " +
                      ", ".join(f"{k} {v:.3f}" for k, v in (figures or {}).items()), file=sys.stderr)
    finally:
        probe.close()
        xvfb.terminate()
        xvfb.wait()

    columns = ["map", "content", "rss", "idle", "game rss", "game cpu"]
    units = {"map": "ms", "content": "ms", "rss": "MiB", "idle": "s/10s", "game rss": "MiB", "game cpu": "s/10s"}
    print("| program | " + " | ".join(f"{c} ({units[c]})" for c in columns) + " |")
    print("|---" * (len(columns) + 1) + "|")
    for name, rounds in results.items():
        cells = []
        for c in columns:
            values = [r[c] for r in rounds if c in r]
            cells.append(f"{statistics.median(values):.3f}" if values else "-")
        print(f"| {name} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
