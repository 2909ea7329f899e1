#!/usr/bin/env python3
"""Runs every scenario of tests/scenarios: a project, a session and the expected outcome.

A scenario is a folder with project.json, an optional session.json and expect.json
(expect.json may name a project and session elsewhere with "project" and "session").
expect.json lists texts that the host's output must contain ("stdout_contains"),
texts it must not contain ("stdout_lacks"), the exit code ("exit_code", default 0),
the number of non-empty lines of output ("output_lines"), checks on the saved result project ("result": a list of {"path": "a.b[0].c", "equals": v}
or {"path": ..., "count": n}, or {"path": ..., "near": x, "within": d} for a number within d of x,
d 1e-6 unless given; a check with "file" looks into that file the session saved instead), files the session saved that must be byte for byte the same ("same_files":
a list of [name, name] pairs in the scratch folder), the time the run may take ("timeout_seconds", default 600),
and extra host arguments ("args": a list; one that names a file of the scenario's folder is given as its full path).
A run killed by a signal or past its time fails.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile


def lookup(doc, path):
    cur = doc
    for part in path.replace("]", "").replace("[", ".").split("."):
        if part == "":
            continue
        cur = cur[int(part)] if isinstance(cur, list) else cur[part]
    return cur


def run_one(folder, host, bundle):
    expect = json.load(open(os.path.join(folder, "expect.json")))
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "result.json")
        project = os.path.normpath(os.path.join(folder, expect.get("project", "project.json")))
        cmd = [os.path.abspath(host), os.path.abspath(project), "--bundle", os.path.abspath(bundle), "--out", out]
        session = os.path.abspath(os.path.join(folder, expect.get("session", "session.json")))
        if os.path.exists(session):
            cmd += ["--session", session]
        for arg in expect.get("args", []):
            inFolder = os.path.join(folder, arg)
            cmd.append(os.path.abspath(inFolder) if os.path.isfile(inFolder) else arg)
        timeout = expect.get("timeout_seconds", 600)
        try:
            # In a scratch folder: files a session saves by a relative name land there.
            proc = subprocess.run(cmd, capture_output=True, text=True, errors="replace", timeout=timeout, cwd=tmp)
        except subprocess.TimeoutExpired:
            return ["no end within %s s" % timeout], ""
        problems = []
        if proc.returncode < 0:
            problems.append("killed by signal %d" % -proc.returncode)
        elif proc.returncode != expect.get("exit_code", 0):
            problems.append("exit code %d, expected %d" % (proc.returncode, expect.get("exit_code", 0)))
        output = proc.stdout + proc.stderr
        for text in expect.get("stdout_contains", []):
            if text not in output:
                problems.append("output lacks: %r" % text)
        if "output_lines" in expect:
            lines = [line for line in output.splitlines() if line.strip()]
            if len(lines) != expect["output_lines"]:
                problems.append("%d lines of output, expected %d" % (len(lines), expect["output_lines"]))
        for text in expect.get("stdout_lacks", []):
            if text in output:
                problems.append("output has: %r" % text)
        for first, second in expect.get("same_files", []):
            paths = [os.path.join(tmp, first), os.path.join(tmp, second)]
            missing = [p for p in paths if not os.path.exists(p)]
            if missing:
                problems.append("no saved %s" % ", ".join(os.path.basename(p) for p in missing))
            elif open(paths[0], "rb").read() != open(paths[1], "rb").read():
                problems.append("%s and %s differ" % (first, second))
        docs = {}
        for check in expect.get("result", []):
            name = check.get("file")
            if name not in docs:
                path = out if name is None else os.path.join(tmp, name)
                docs[name] = json.load(open(path)) if os.path.exists(path) else None
            doc = docs[name]
            where = "" if name is None else name + ": "
            if doc is None:
                problems.append("no %s written" % ("result project" if name is None else name))
                continue
            try:
                value = lookup(doc, check["path"])
            except (KeyError, IndexError, ValueError, TypeError):
                problems.append("%sresult has no %s" % (where, check["path"]))
                continue
            if "equals" in check and value != check["equals"]:
                problems.append("%s%s is %r, expected %r" % (where, check["path"], value, check["equals"]))
            if "near" in check and not (isinstance(value, (int, float)) and abs(value - check["near"]) <= check.get("within", 1e-6)):
                problems.append("%s%s is %r, expected %r within %r" % (where, check["path"], value, check["near"], check.get("within", 1e-6)))
            if "count" in check and len(value) != check["count"]:
                problems.append("%s%s has %d entries, expected %d" % (where, check["path"], len(value), check["count"]))
        return problems, output


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", required=True)
    ap.add_argument("--bundle", required=True)
    ap.add_argument("--scenarios", required=True)
    ap.add_argument("names", nargs="*")
    args = ap.parse_args()
    folders = sorted(d for d in os.listdir(args.scenarios)
                     if os.path.isfile(os.path.join(args.scenarios, d, "expect.json")))
    if args.names:
        folders = [f for f in folders if f in args.names]
    failed = 0
    for name in folders:
        problems, output = run_one(os.path.join(args.scenarios, name), args.host, args.bundle)
        if problems:
            failed += 1
            print("FAIL %s" % name)
            for p in problems:
                print("    " + p)
            print("    --- output ---")
            print("    " + output.replace("\n", "\n    "))
        else:
            print("ok   %s" % name)
    print("%d scenarios, %d failed" % (len(folders), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
