#!/usr/bin/env python3
"""Soak: plays many rounds of a person's work on the house example in one host run and
checks that the host does not grow.

A round tiles the house through the tile page and confirms the review, opens the
accessory page on a tile object and closes it, shows the probe page beside the drawing,
changes a fill it watches, closes it, and undoes the tiling (the parts the host cannot do
yet are left out; see ROUND). After every round the host prints its memory
(`print memory`, docs/session-format.md).

WebKitGTK keeps about 19 kB of every web view that was made and destroyed (2.50 on Debian 12,
also in a program that only makes and drops views), and a round makes one per page it opens.
So a control run follows: the same number of rounds in which the add-on only shows a blank
page in its palette and closes it, once for every page of a round, and prints what the host
grew by there. The work run's growth after round --baseline less the control run's is what
the round itself adds (--no-control judges the work run's own growth).

Passes when, in the work run:
  - the session plays to its end (a failing step names its round);
  - the resident size after the last round, less what the control run grew by after the
    same round, is at most --growth (1.10) times the one after round --baseline (20), when
    there are more rounds than that;
  - no more web-content processes are alive after the last round (and a moment's idling)
    than before the first.
Prints the figures of every tenth round and one line PASS or FAIL (exit 0 or 1).

Usage: soak.py --host build/ardeno-host --bundle build/Ardeno.bundle [--rounds 100]
Run it on a display (tools/with-display.sh starts a virtual one).
"""
import argparse
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
PROJECT = os.path.join(SOURCE, "examples", "house", "project.json")
PROBE = os.path.join(SOURCE, "tests", "pages", "probe.html")

FILL = "Soak fill"
SETTLE_MS = 2000

MEMORY = re.compile(r"^Memory: resident (-?\d+) kB, peak (-?\d+) kB, web processes (\d+), heap in use (-?\d+) kB$", re.M)

# The tile page as the house example fills it in, then confirmed in the review palette.
TILE = [
    {"do": "select", "elements": ["MainRoof", "Annex", "HouseWallEast"]},
    {"do": "menu", "menu": 32501},
    {"do": "pageWait", "selector": "body[data-state=ready]"},
    {"do": "pageChoose", "selector": "#family", "label": "Ardeno Classic"},
    {"do": "pageChoose", "selector": "#color", "label": "Red"},
    {"do": "pageChoose", "selector": "#ridgeType", "value": "ROUND"},
    {"do": "pageChoose", "selector": "#ridgeColor", "value": "RED"},
    {"do": "pageTick", "selector": "#valley", "on": True},
    {"do": "pageChoose", "selector": "#valleyColor", "value": "RED"},
    {"do": "pageChoose", "selector": "#foil", "value": "STANDARD"},
    {"do": "pageChoose", "selector": "#bond", "value": "HALF"},
    {"do": "pageTick", "selector": "#autoAccessories", "on": True},
    {"do": "pageChoose", "selector": "#surface", "value": "NATURAL"},
    {"do": "pageClick", "selector": "#ok"},
    {"do": "clickPalette", "palette": 32601, "item": 1},
]

# The accessory page on one tile object of the main roof, opened and closed by its close box.
ACCESSORY = [
    {"do": "suspendGroups", "on": True},
    {"do": "select", "elements": ["{tile}"]},
    {"do": "menu", "menu": 32502},
    {"do": "pageWait", "selector": "body[data-state=ready]"},
    {"do": "pageClose", "page": 32603},
    {"do": "suspendGroups", "on": False},
]

# The tiling leaves two undo steps (the tiles, then the confirmed review).
TILING_UNDO_STEPS = 2


def probe_steps(host_steps):
    """The probe palette page with a fill change it hears, when the host has those steps."""
    if not {"showPalettePage", "closePalettePage", "pageScript", "changeAttribute", "wait"} <= host_steps or \
            not os.path.exists(PROBE):
        return []
    return [
        {"do": "showPalettePage", "page": pathlib.Path(PROBE).as_uri(), "type": 1},
        # The probe asks for the fills, and so watches them.
        {"do": "pageScript", "script": "probeSend ({command: 'get-fills', iconSizes: []}).then (a => a.status)"},
        {"do": "changeAttribute", "kind": "fills", "name": FILL, "spacingX": 0.25},
        # Its pushes arrive while the host idles.
        {"do": "wait", "ms": 20},
        {"do": "closePalettePage"},
    ]


def control_round(pages, host_steps, folder):
    """A blank page shown in the palette and closed, once for every page of a work round."""
    if pages == 0 or not {"showPalettePage", "closePalettePage"} <= host_steps:
        return []
    blank = os.path.join(folder, "blank.html")
    with open(blank, "w") as f:
        f.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Blank</title></head><body></body></html>\n")
    page = pathlib.Path(blank).as_uri()
    return [{"do": "showPalettePage", "page": page, "type": 1}, {"do": "closePalettePage"}] * pages


def play(host, bundle, project, rounds, round_steps, folder, name, timeout):
    """One host run of the rounds; the memory figures after each round, the settled ones, the run."""
    session = {"format": "ardeno-session", "steps": [
        {"do": "print", "what": "memory"},
        {"do": "repeat", "times": rounds, "steps": round_steps + [{"do": "print", "what": "memory"}]},
        {"do": "wait", "ms": SETTLE_MS},
        {"do": "print", "what": "memory"},
    ]}
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        json.dump(session, f, indent=1)
    started = time.monotonic()
    proc = subprocess.run([host, project, "--bundle", bundle, "--session", path], capture_output=True,
                          text=True, errors="replace", cwd=folder, timeout=timeout, env=host_env())
    seconds = time.monotonic() - started
    figures = [(int(r), int(p), int(w), int(h)) for r, p, w, h in MEMORY.findall(proc.stdout)]
    settled = figures.pop() if len(figures) == rounds + 2 else None
    return figures, settled, proc, seconds


def host_env():
    """No run reaches beyond loopback; GTK's accessibility bridge stays off."""
    env = dict(os.environ)
    for name, value in (("ARDENO_UPDATE_HOST", "127.0.0.1:1"), ("ARDENO_ANALYTICS_HOST", "127.0.0.1:1"),
                        ("no_proxy", "*"), ("NO_PROXY", "*"), ("NO_AT_BRIDGE", "1")):
        env.setdefault(name, value)
    return env


def house_project(folder, with_fill):
    """The house example; with a fill for the probe to watch when the round changes one."""
    if not with_fill:
        return PROJECT
    with open(PROJECT) as f:
        project = json.load(f)
    project.setdefault("fills", []).append({"name": FILL, "spacingX": 0.2, "spacingY": 0.1})
    path = os.path.join(folder, "house-with-fill.json")
    with open(path, "w") as f:
        json.dump(project, f, indent=1)
    return path


def host_step_names(host, bundle):
    """The step names the host knows, read from its answer to an unknown step."""
    with tempfile.TemporaryDirectory() as tmp:
        session = os.path.join(tmp, "s.json")
        with open(session, "w") as f:
            json.dump({"steps": [{"do": "?"}]}, f)
        proc = subprocess.run([host, PROJECT, "--bundle", bundle, "--session", session], capture_output=True,
                              text=True, errors="replace", cwd=tmp, timeout=120, env=host_env())
        found = re.search(r"unknown step '\?' \(([^)]*)\)", proc.stdout + proc.stderr)
        return set(found.group(1).split(", ")) if found else set()


def show(label, figures, baseline, settled):
    for n, (resident, peak, web, heap) in enumerate(figures):
        if n in (0, 1, baseline) or n % 10 == 0 or n == len(figures) - 1:
            print("  %s%s: resident %d kB, peak %d kB, web processes %d, heap in use %d kB" %
                  (label, "start" if n == 0 else "round %d" % n, resident, peak, web, heap))
    if settled is not None:
        print("  %ssettled: resident %d kB, peak %d kB, web processes %d, heap in use %d kB" % ((label,) + settled))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", required=True)
    ap.add_argument("--bundle", required=True)
    ap.add_argument("--rounds", type=int, default=100)
    ap.add_argument("--baseline", type=int, default=20, help="the round whose resident size the last is held to")
    ap.add_argument("--growth", type=float, default=1.10)
    ap.add_argument("--tile", default="Object1", help="the tile object the accessory page opens on (its file id)")
    ap.add_argument("--timeout", type=float, default=3600)
    ap.add_argument("--show-output", action="store_true", help="print what the host printed")
    ap.add_argument("--leave-out", default="", help="parts of the round to leave out, to find what grows: accessory, probe")
    ap.add_argument("--no-control", action="store_true", help="no control run: judge the work run's own growth")
    args = ap.parse_args()

    host = os.path.abspath(args.host)
    bundle = os.path.abspath(args.bundle)
    left_out = set(filter(None, args.leave_out.split(",")))
    host_steps = host_step_names(host, bundle)
    accessory = [] if "accessory" in left_out else [json.loads(json.dumps(s).replace("{tile}", args.tile)) for s in ACCESSORY]
    probe = [] if "probe" in left_out else probe_steps(host_steps)
    # Back to the house as it was: the tiling undone, and the fill change with it.
    undo = [{"do": "undo", "times": TILING_UNDO_STEPS + (1 if probe else 0)}]
    round_steps = TILE + accessory + probe + undo
    # The pages a round opens, each in a web view of its own.
    pages = 1 + (1 if accessory else 0) + (1 if probe else 0)
    parts = "tile page, confirm" + (", accessory page" if accessory else "") + \
        (", probe page with a fill change" if probe else "") + ", undo"

    with tempfile.TemporaryDirectory() as tmp:
        project = house_project(tmp, bool(probe))
        # The control run only serves the growth check, which needs rounds after the baseline.
        control_steps = [] if args.no_control or args.rounds <= args.baseline else control_round(pages, host_steps, tmp)
        try:
            # After the last round the host idles a moment: a closed page's web process ends
            # asynchronously, and the last one may still be on its way out.
            figures, settled, proc, seconds = play(host, bundle, project, args.rounds, round_steps, tmp,
                                                   "soak-session.json", args.timeout)
            control = play(host, bundle, project, args.rounds, control_steps, tmp, "control-session.json",
                           args.timeout) if control_steps else None
        except subprocess.TimeoutExpired:
            print("soak: FAIL: no end within %d s" % args.timeout)
            return 1

    if args.show_output:
        print(proc.stdout + proc.stderr)
    print("soak: %d rounds (%s) in %.1f s" % (args.rounds, parts, seconds))
    show("", figures, args.baseline, settled)
    problems = []
    if proc.returncode != 0:
        problems.append("the host ended with %d:\n%s" % (proc.returncode, (proc.stdout + proc.stderr)[-3000:]))
    # What the web views' library keeps of the views a round made and dropped.
    library = (0, 0)
    if control is not None:
        c_figures, c_settled, c_proc, c_seconds = control
        print("soak: control: %d rounds of %d blank page%s shown and closed in %.1f s" %
              (args.rounds, pages, "" if pages == 1 else "s", c_seconds))
        show("control ", c_figures, args.baseline, c_settled)
        if c_proc.returncode != 0 or len(c_figures) != args.rounds + 1:
            problems.append("the control run failed (%d):\n%s" % (c_proc.returncode, (c_proc.stdout + c_proc.stderr)[-3000:]))
        elif args.rounds > args.baseline:
            library = (c_figures[-1][0] - c_figures[args.baseline][0], c_figures[-1][3] - c_figures[args.baseline][3])
    if settled is None or len(figures) != args.rounds + 1:
        problems.append("%d memory lines for %d rounds" % (len(figures) - 1, args.rounds))
    elif args.rounds >= 1:
        last = figures[-1]
        if last[0] < 0:
            problems.append("the host could not read its resident size")
        if args.rounds > args.baseline:
            base = figures[args.baseline]
            rounds = args.rounds - args.baseline
            print("  per round after round %d: resident %+.1f kB, heap in use %+.1f kB" %
                  (args.baseline, (last[0] - base[0]) / rounds, (last[3] - base[3]) / rounds))
            if control is not None:
                print("  of which the control run's: resident %+.1f kB, heap in use %+.1f kB" %
                      (library[0] / rounds, library[1] / rounds))
            own = last[0] - library[0]
            print("  growth after round %d%s: %.3f (at most %.2f)" %
                  (args.baseline, ", less the control run's" if control is not None else "", own / base[0], args.growth))
            if own > args.growth * base[0]:
                problems.append("resident %d kB after round %d%s, above %.2f x %d kB after round %d" %
                                (last[0], args.rounds, " (%d kB less the control run's growth)" % own if control is not None
                                 else "", args.growth, base[0], args.baseline))
        if settled[2] > figures[0][2]:
            problems.append("%d web processes alive after the last round, %d before the first" % (settled[2], figures[0][2]))
    for p in problems:
        print("soak: " + p)
    print("soak: " + ("FAIL" if problems else "PASS"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
