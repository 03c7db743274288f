#!/usr/bin/env python3
"""Plays the level in a window under Xvfb the way a player would, with xdotool: the shop (buy and
wear a shirt), the options (sound, haptics, quality), the pause button and Esc, holds on the track,
and the success page's button to the next level. The run is recorded; X screenshots are taken at
chosen moments. Then the recording is replayed, and each moment is shot again from the replay at
the frame the original showed, so the two can be compared picture by picture.

  tools/replay/ui_session.py build/release/app/cuffchase OUTDIR [--save FILE] [--replays-only]

--save gives the save.json the run starts from (say one with coins for the shop). OUTDIR gets
original.input, original-*.png, replay-*.png, without-ui-*.png (the same file replayed without its
save and UI lines, as recordings played before), and moments.txt: a line per moment with its
frame and how many pixels differ. --replays-only does the second half again on OUTDIR's session.
Needs Xvfb, xdotool and ImageMagick (compare, import); not part of the tests.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import time

W, H = 540, 960

# (seconds after the window shows, action, arguments). Positions are the window's pixels.
SCRIPT = [
    (1.0, "click", (270, 875)),     # SHOP
    (2.2, "click", (420, 310)),     # the LIME card: bought and worn
    (3.0, "shot", "shop-bought"),
    (3.6, "click", (270, 880)),     # BACK
    (4.6, "shot", "menu-new-shirt"),
    (5.2, "down", (270, 600)),      # hold to start
    (7.4, "up", None),
    (7.6, "click", (50, 52)),       # the gear: options (pauses)
    (8.4, "click", (270, 355)),     # SOUND off
    (8.9, "click", (270, 460)),     # HAPTICS off
    (9.4, "click", (270, 565)),     # QUALITY: the next level
    (10.2, "shot", "options-toggled"),
    (10.8, "click", (270, 680)),    # BACK
    (11.4, "down", (270, 600)),
    (14.0, "up", None),
    (14.2, "click", (490, 52)),     # pause
    (15.0, "shot", "paused"),
    (15.6, "click", (270, 395)),    # RESUME
    (16.0, "down", (270, 600)),
    (21.0, "up", None),
    (21.2, "key", "Escape"),        # Esc pauses too
    (22.0, "shot", "paused-by-esc"),
    (22.5, "key", "Escape"),        # and closes the pause page
    (22.9, "down", (270, 600)),
    (30.0, "shot", "running"),
]
# Once the success page is up, in seconds after it was seen.
AFTER_SUCCESS = [
    (1.5, "up", None),
    (1.6, "shot", "success"),
    (2.2, "click", (270, 705)),     # the success page's button: on to the next level
    (4.5, "shot", "next-level"),
    (5.5, "down", (270, 600)),      # and the next level starts
    (7.0, "shot", "next-level-running"),
    (7.5, "up", None),
]


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("out")
    ap.add_argument("--save", help="save.json the run starts from")
    ap.add_argument("--display", default=":93")
    ap.add_argument("--seed", type=int, default=7, help="the level's seed (one that a steady hold wins)")
    ap.add_argument("--replays-only", action="store_true")
    a = ap.parse_args()
    game = os.path.abspath(a.game)
    out = os.path.abspath(a.out)
    os.makedirs(out, exist_ok=True)
    if not a.replays_only:
        Original(game, out, a)
    Replays(game, out, a)


def Original(game, out, a):
    data = os.path.join(out, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    if a.save:
        shutil.copy(a.save, os.path.join(data, "save.json"))
    first_save = os.path.join(out, "first-save")
    shutil.rmtree(first_save, ignore_errors=True)
    shutil.copytree(data, first_save)
    env = dict(os.environ, DISPLAY=a.display)
    session = {"shots": [], "presses": []}
    xvfb = subprocess.Popen(["Xvfb", a.display, "-screen", "0", f"{W}x{H}x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        log = open(os.path.join(out, "original.log"), "w")
        g = subprocess.Popen([game, "--data-dir", data, "--record", os.path.join(out, "original.input"),
                              "--seed", str(a.seed), "--screenshot", os.path.join(out, "original-final.png"),
                              "--report", os.path.join(out, "original.json")],
                             env=env, stdout=log, stderr=log)
        while subprocess.run(["xdotool", "search", "--name", "Cuff Chase"], env=env,
                             capture_output=True).returncode != 0:
            time.sleep(0.05)
        t0 = time.monotonic()
        for at, what, arg in SCRIPT:
            time.sleep(max(0.0, t0 + at - time.monotonic()))
            Act(what, arg, env, out, session)
        # The success page's green button, seen twice in a row: the page is up.
        seen = 0
        deadline = time.monotonic() + 180
        while seen < 2:
            if time.monotonic() > deadline:
                run(["import", "-window", "root", os.path.join(out, "original-no-success.png")], env=env)
                sys.exit("ui_session: no success page within 180 s (see original-no-success.png)")
            time.sleep(0.3)
            pixel = subprocess.run(["convert", "x:root", "-crop", "1x1+200+705", "-depth", "8", "txt:-"], env=env,
                                   capture_output=True, text=True).stdout
            rgb = pixel.split("(")[-1].split(")")[0].split(",")[:3] if "(" in pixel else []
            green = len(rgb) == 3 and all(abs(float(c) - t) <= 16 for c, t in zip(rgb, (55, 194, 106)))
            seen = seen + 1 if green else 0
        t1 = time.monotonic()
        for at, what, arg in AFTER_SUCCESS:
            time.sleep(max(0.0, t1 + at - time.monotonic()))
            Act(what, arg, env, out, session)
        g.terminate()  # a quit request: the run ends as when its window is closed
        if g.wait() != 0:
            sys.exit(f"ui_session: the original run failed (exit {g.returncode}), see original.log")
    finally:
        xvfb.terminate()
        xvfb.wait()
    with open(os.path.join(out, "session.json"), "w") as f:
        json.dump(session, f)


def Act(what, arg, env, out, session):
    if what == "click":
        run(["xdotool", "mousemove", str(arg[0]), str(arg[1]), "click", "1"], env=env)
    elif what == "down":
        run(["xdotool", "mousemove", str(arg[0]), str(arg[1]), "mousedown", "1"], env=env)
    elif what == "up":
        run(["xdotool", "mouseup", "1"], env=env)
    elif what == "key":
        run(["xdotool", "key", arg], env=env)
    elif what == "shot":
        # The frame grabbed is shown somewhere between these two clocks.
        ns = time.monotonic_ns()
        run(["import", "-window", "root", os.path.join(out, f"original-{arg}.png")], env=env)
        session["shots"].append((arg, ns, time.monotonic_ns()))
    if what in ("click", "down", "key"):
        # Each press becomes one "down" in the recording: the frames it lands in pin the clock.
        session["presses"].append(time.monotonic_ns())


def Replays(game, out, a):
    rec = os.path.join(out, "original.input")
    session = json.load(open(os.path.join(out, "session.json")))
    dts, downs = [], []
    for line in open(rec):
        p = line.split()
        if p[0] == "dt":
            dts += [float(p[1])] * int(p[2])
        elif p[0] == "ui" and p[2] == "down":
            downs.append(int(p[1]))
    frames = len(dts)
    if len(downs) != len(session["presses"]):
        print(f"ui_session: {len(session['presses'])} presses but {len(downs)} downs recorded; pinning by order")
    pins = list(zip(session["presses"], downs))

    def frame_at(ns):
        # The last press before: it was sent just before its frame began; from there the frames
        # began as far apart as the recorded frame times say.
        t, f = max((p for p in pins if p[0] <= ns), default=pins[0])
        while f + 1 < frames and t + dts[f + 1] * 1e9 <= ns:
            t += dts[f + 1] * 1e9
            f += 1
        return f

    offscreen = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    report, chosen = [], {}
    for name, before_ns, after_ns in session["shots"]:
        low, high = frame_at(before_ns) - 3, frame_at(after_ns) + 2
        middle = (low + high) / 2
        ks = sorted((k for k in range(low, high + 1) if 0 <= k < frames), key=lambda k: abs(k - middle))
        best = None
        for batch in (ks[i:i + 3] for i in range(0, len(ks), 3)):  # three replays at a time
            jobs = []
            for k in batch:
                png = os.path.join(out, f"replay-{name}.{k}.png")
                jobs.append((k, png, subprocess.Popen(
                    [game, "--replay", rec, "--data-dir", os.path.join(out, f"replay-data-{k}"), "--frames",
                     str(k + 1), "--screenshot", png], env=offscreen, stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)))
            for k, png, job in jobs:
                job.wait()
                shutil.rmtree(os.path.join(out, f"replay-data-{k}"), ignore_errors=True)
                diff = Differ(os.path.join(out, f"original-{name}.png"), png)
                if best is None or diff < best[1]:
                    best = (k, diff, png)
            if best[1] == 0:
                break
        os.replace(best[2], os.path.join(out, f"replay-{name}.png"))
        for f in os.listdir(out):
            if f.startswith(f"replay-{name}.") and f.endswith(".png") and f != f"replay-{name}.png":
                os.remove(os.path.join(out, f))
        report.append(f"{name}: frame {best[0]} (looked in {low}..{high}), {best[1]} pixels differ")
        chosen[name] = best[0]
        print(report[-1], flush=True)
    # The replay as it was before the UI was recorded: the same file without its save and UI
    # lines, against the save the run began with.
    old = os.path.join(out, "without-ui.input")
    with open(rec) as src, open(old, "w") as dst:
        dst.writelines(l for l in src if not l.startswith(("ui ", "save ")))
    for name, k in chosen.items():
        old_data = os.path.join(out, "without-ui-data")
        shutil.rmtree(old_data, ignore_errors=True)
        shutil.copytree(os.path.join(out, "first-save"), old_data)
        png = os.path.join(out, f"without-ui-{name}.png")
        subprocess.run([game, "--replay", old, "--data-dir", old_data, "--frames", str(k + 1), "--screenshot", png],
                       env=offscreen, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        report.append(f"{name}, replayed without its save and UI lines: "
                      f"{Differ(os.path.join(out, f'original-{name}.png'), png)} pixels differ")
        print(report[-1], flush=True)
    # The whole replay in a window, as a player would watch it: its last frame against the original's.
    env = dict(os.environ, DISPLAY=a.display)
    xvfb = subprocess.Popen(["Xvfb", a.display, "-screen", "0", f"{W}x{H}x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        run([game, "--replay", rec, "--data-dir", os.path.join(out, "replay-data"), "--screenshot",
             os.path.join(out, "replay-final.png"), "--report", os.path.join(out, "replay.json")],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    finally:
        xvfb.terminate()
        xvfb.wait()
    same = Report(os.path.join(out, "original.json")) == Report(os.path.join(out, "replay.json"))
    report.append(f"final frame, windowed replay: "
                  f"{Differ(os.path.join(out, 'original-final.png'), os.path.join(out, 'replay-final.png'))} pixels "
                  f"differ; reports {'equal' if same else 'DIFFER'} but wall_seconds")
    print(report[-1], flush=True)
    with open(os.path.join(out, "moments.txt"), "w") as f:
        f.write("\n".join(report) + "\n")


def Report(file):
    r = json.load(open(file))
    r.pop("wall_seconds", None)
    return r


def Differ(a, b):
    """Pixels that differ at all between two pictures (ImageMagick's AE metric)."""
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    try:
        return int(float(r.stderr.split()[0]))
    except (ValueError, IndexError):
        return 10**9


if __name__ == "__main__":
    main()
