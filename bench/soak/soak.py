#!/usr/bin/env python3
"""Soak: plays many rounds of a person's work on the house example in one host run and
checks that the host does not grow.

A round tiles the house through the tile page and confirms the review, opens the
accessory page on a tile object and closes it, shows the probe page beside the drawing,
changes a fill it watches, closes it, and undoes the tiling (the parts the host cannot do
yet are left out; see ROUND). After every round the host prints its memory
(`print memory`, docs/session-format.md).

Passes when, in the one run:
  - the session plays to its end (a failing step names its round);
  - the resident size after the last round is at most --growth (1.10) times the one after
    round --baseline (20), when there are more rounds than that;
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
    args = ap.parse_args()

    host = os.path.abspath(args.host)
    bundle = os.path.abspath(args.bundle)
    left_out = set(filter(None, args.leave_out.split(",")))
    accessory = [] if "accessory" in left_out else [json.loads(json.dumps(s).replace("{tile}", args.tile)) for s in ACCESSORY]
    probe = [] if "probe" in left_out else probe_steps(host_step_names(host, bundle))
    # Back to the house as it was: the tiling undone, and the fill change with it.
    undo = [{"do": "undo", "times": TILING_UNDO_STEPS + (1 if probe else 0)}, {"do": "print", "what": "memory"}]
    round_steps = TILE + accessory + probe + undo
    # After the last round the host idles a moment: a closed page's web process ends
    # asynchronously, and the last one may still be on its way out.
    session = {"format": "ardeno-session", "steps": [
        {"do": "print", "what": "memory"},
        {"do": "repeat", "times": args.rounds, "steps": round_steps},
        {"do": "wait", "ms": SETTLE_MS},
        {"do": "print", "what": "memory"},
    ]}

    with tempfile.TemporaryDirectory() as tmp:
        project = house_project(tmp, bool(probe))
        path = os.path.join(tmp, "soak-session.json")
        with open(path, "w") as f:
            json.dump(session, f, indent=1)
        started = time.monotonic()
        try:
            proc = subprocess.run([host, project, "--bundle", bundle, "--session", path], capture_output=True,
                                  text=True, errors="replace", cwd=tmp, timeout=args.timeout, env=host_env())
        except subprocess.TimeoutExpired:
            print("soak: FAIL: no end within %d s" % args.timeout)
            return 1
        seconds = time.monotonic() - started

    if args.show_output:
        print(proc.stdout + proc.stderr)
    figures = [(int(r), int(p), int(w), int(h)) for r, p, w, h in MEMORY.findall(proc.stdout)]
    settled = figures.pop() if len(figures) == args.rounds + 2 else None
    parts = "tile page, confirm" + (", accessory page" if accessory else "") + \
        (", probe page with a fill change" if probe else "") + ", undo"
    print("soak: %d rounds (%s) in %.1f s" % (args.rounds, parts, seconds))
    for n, (resident, peak, web, heap) in enumerate(figures):
        if n in (0, 1, args.baseline) or n % 10 == 0 or n == len(figures) - 1:
            print("  %s: resident %d kB, peak %d kB, web processes %d, heap in use %d kB" %
                  ("start" if n == 0 else "round %d" % n, resident, peak, web, heap))
    problems = []
    if proc.returncode != 0:
        problems.append("the host ended with %d:\n%s" % (proc.returncode, (proc.stdout + proc.stderr)[-3000:]))
    if settled is not None:
        print("  settled: resident %d kB, peak %d kB, web processes %d, heap in use %d kB" % settled)
    if settled is None or len(figures) != args.rounds + 1:
        problems.append("%d memory lines for %d rounds" % (len(figures) - 1, args.rounds))
    elif args.rounds >= 1:
        last = figures[-1]
        if last[0] < 0:
            problems.append("the host could not read its resident size")
        if args.rounds > args.baseline:
            base = figures[args.baseline][0]
            print("  growth after round %d: %.3f (at most %.2f)" % (args.baseline, last[0] / base, args.growth))
            if last[0] > args.growth * base:
                problems.append("resident %d kB after round %d, above %.2f x %d kB after round %d" %
                                (last[0], args.rounds, args.growth, base, args.baseline))
        if settled[2] > figures[0][2]:
            problems.append("%d web processes alive after the last round, %d before the first" % (settled[2], figures[0][2]))
    for p in problems:
        print("soak: " + p)
    print("soak: " + ("FAIL" if problems else "PASS"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
