#!/usr/bin/env python3
"""Plays the level in a window under Xvfb the way a player would, with xdotool: the shop (buy and
wear a shirt), the options (sound, haptics, quality), the pause button and Esc, holds on the track,
and the success page's button to the next level. The run is recorded; X screenshots are taken at
chosen moments. Then the recording is replayed, and each moment is shot again from the replay at
the frame the original showed, so the two can be compared picture by picture.

  tools/replay/ui_session.py build/release/app/cuffchase OUTDIR [--save FILE]

--save gives the save.json the run starts from (say one with coins for the shop). OUTDIR gets
original.input, original-*.png, replay-*.png, and a line per moment with its frame and how many
pixels differ. Needs Xvfb, xdotool and ImageMagick (compare, import); not part of the tests.
"""
import argparse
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
    a = ap.parse_args()
    game = os.path.abspath(a.game)
    out = os.path.abspath(a.out)
    os.makedirs(out, exist_ok=True)
    data = os.path.join(out, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    if a.save:
        shutil.copy(a.save, os.path.join(data, "save.json"))
    first_save = os.path.join(out, "first-save")
    shutil.rmtree(first_save, ignore_errors=True)
    shutil.copytree(data, first_save)

    xvfb = subprocess.Popen(["Xvfb", a.display, "-screen", "0", f"{W}x{H}x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=a.display)
    shots = []
    try:
        time.sleep(1.0)
        rec = os.path.join(out, "original.input")
        log = open(os.path.join(out, "original.log"), "w")
        g = subprocess.Popen([game, "--data-dir", data, "--record", rec, "--seed", str(a.seed),
                              "--screenshot", os.path.join(out, "original-final.png"),
                              "--startup-times", os.path.join(out, "original-startup.txt"),
                              "--report", os.path.join(out, "original.json")],
                             env=env, stdout=log, stderr=log)
        while subprocess.run(["xdotool", "search", "--name", "Cuff Chase"], env=env,
                             capture_output=True).returncode != 0:
            time.sleep(0.05)
        t0 = time.monotonic()
        for at, what, arg in SCRIPT:
            time.sleep(max(0.0, t0 + at - time.monotonic()))
            Act(what, arg, env, out, shots)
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
            Act(what, arg, env, out, shots)
        g.terminate()  # a quit request: the run ends as when its window is closed
        if g.wait() != 0:
            sys.exit(f"ui_session: the original run failed (exit {g.returncode}), see original.log")
    finally:
        xvfb.terminate()
        xvfb.wait()

    # Which frame each shot showed: the frames' ends follow the first one's by the recorded frame times.
    first = None
    for line in open(os.path.join(out, "original-startup.txt")):
        p = line.split()
        if p[0] == "first_frame":
            first = int(p[2])
    dts = []
    for line in open(rec):
        p = line.split()
        if p[0] == "dt":
            dts += [float(p[1])] * int(p[2])
    ends = [first]
    for dt in dts[1:]:
        ends.append(ends[-1] + int(dt * 1e9))
    # The replay of each moment, offscreen (no pacing), at the frame found and its neighbours;
    # the nearest picture wins. The final frame is replayed in a window under Xvfb as well.
    report = []
    chosen = {}
    offscreen = {k2: v for k2, v in os.environ.items() if k2 != "DISPLAY"}
    for name, ns in shots:
        shown = max(i for i, e in enumerate(ends) if e <= ns) if ns >= ends[0] else 0
        best = None
        for k in [shown + d for d in (0, -1, 1, -2, 2, -3, 3, -4, 4)]:
            if k < 0 or k >= len(dts):
                continue
            png = os.path.join(out, f"replay-{name}.{k}.png")
            run([game, "--replay", rec, "--data-dir", os.path.join(out, "replay-data"), "--frames", str(k + 1),
                 "--screenshot", png], env=offscreen,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            diff = Differ(os.path.join(out, f"original-{name}.png"), png)
            if best is None or diff < best[1]:
                best = (k, diff, png)
            if diff == 0:
                break
        os.replace(best[2], os.path.join(out, f"replay-{name}.png"))
        for f in os.listdir(out):
            if f.startswith(f"replay-{name}.") and f.endswith(".png") and f != f"replay-{name}.png":
                os.remove(os.path.join(out, f))
        report.append(f"{name}: frame {best[0]} (estimated {shown}), {best[1]} pixels differ")
        chosen[name] = best[0]
    # The replay as it was before the UI was recorded: the same file without its save and UI
    # lines, against the save the run began with.
    old = os.path.join(out, "without-ui.input")
    with open(rec) as src, open(old, "w") as dst:
        dst.writelines(l for l in src if not l.startswith(("ui ", "save ")))
    for name, k in chosen.items():
        old_data = os.path.join(out, "without-ui-data")
        shutil.rmtree(old_data, ignore_errors=True)
        shutil.copytree(first_save, old_data)
        png = os.path.join(out, f"without-ui-{name}.png")
        subprocess.run([game, "--replay", old, "--data-dir", old_data, "--frames", str(k + 1), "--screenshot", png],
                       env=offscreen, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        report.append(f"{name}, replayed without its UI events: {Differ(os.path.join(out, f'original-{name}.png'), png)} pixels differ")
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
    report.append(f"final (windowed replay): {Differ(os.path.join(out, 'original-final.png'), os.path.join(out, 'replay-final.png'))} pixels differ")
    with open(os.path.join(out, "moments.txt"), "w") as f:
        f.write("\n".join(report) + "\n")
    print("\n".join(report))


def Act(what, arg, env, out, shots):
    if what == "click":
        run(["xdotool", "mousemove", str(arg[0]), str(arg[1]), "click", "1"], env=env)
    elif what == "down":
        run(["xdotool", "mousemove", str(arg[0]), str(arg[1]), "mousedown", "1"], env=env)
    elif what == "up":
        run(["xdotool", "mouseup", "1"], env=env)
    elif what == "key":
        run(["xdotool", "key", arg], env=env)
    elif what == "shot":
        ns = time.monotonic_ns()
        run(["import", "-window", "root", os.path.join(out, f"original-{arg}.png")], env=env)
        shots.append((arg, ns))


def Differ(a, b):
    """Pixels that differ at all between two pictures (ImageMagick's AE metric)."""
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    try:
        return int(float(r.stderr.split()[0]))
    except (ValueError, IndexError):
        return 10**9


if __name__ == "__main__":
    main()
