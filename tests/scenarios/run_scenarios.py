#!/usr/bin/env python3
"""Runs every scenario of tests/scenarios: a project, a session and the expected outcome.

A scenario is a folder with project.json, an optional session.json and expect.json
(expect.json may name a project and session elsewhere with "project" and "session").
expect.json lists texts that the host's output must contain ("stdout_contains"),
texts it must not contain ("stdout_lacks"), the exit code ("exit_code", default 0),
the number of non-empty lines of output ("output_lines"), checks on the saved result project ("result": a list of {"path": "a.b[0].c", "equals": v}
or {"path": ..., "count": n}, or {"path": ..., "near": x, "within": d} for a number within d of x,
d 1e-6 unless given, or {"path": ..., "absent": true} for a member or entry that must not be there; a check with "file" looks into that
JSON file the session saved instead: {"file": "fills.json", "path": "attributes[1].typeID", "equals": 3}), files the session saved that must be byte for byte the same ("same_files":
a list of [name, name] pairs in the scratch folder; "expected/NAME" names a file kept in the
scenario's folder), files that must not be in the scratch folder after the run ("absent_files": names), pictures the session saved ("pictures": [{"file", "size": [w, h],
"min_colours" (2)}], 8-bit RGB(A) PNG), PNG files the session wrote checked by their pixels
("pngs": a list of {"file", "size": [w, h], "pixels": [{"at": [x, y] or "area": [x0, y0, x1, y1]
(corners included), "rgba": [r, g, b, a] (straight, not premultiplied; null leaves a channel
unchecked), "tol" (0: each channel within it)}]}; decoded with cairo by the png-pixels tool,
--png-pixels), the time the run may take ("timeout_seconds", default 600),
files copied into the scratch folder before the run ("copy": paths relative to the scenario's folder,
each kept under its own name: "../../pages/probe.html" gives probe.html),
environment variables for the run ("env": {NAME: value}; "{closed_port}" in a value or an
expected text is a loopback port nothing listens on), files left out of a copy of the bundle
the run uses ("bundle_without": names in the bundle's folder), and extra host arguments ("args": a list; one that names a file of the scenario's folder is given as its full path).
A run killed by a signal or past its time fails. Without a DISPLAY the runner starts itself
again on one virtual X server (tools/with-display.sh).

Every host run gets ARDENO_UPDATE_HOST and ARDENO_ANALYTICS_HOST pointing at a loopback port
that refuses connections, unless already set, and no_proxy=*: no run reaches beyond loopback.
A "services" block starts a loopback service peer (the service-peer program, --peer) for
the run and points both variables at it, with ARDENO_CA_FILE naming the test CA:
  "certificate": "server" (default; signed by the test CA for 127.0.0.1), "other" (signed
      by it for other.invalid only) or "stranger" (self-signed, outside the CA);
  "ca_file": false leaves ARDENO_CA_FILE unset (default true);
  "routes": path -> {"status", "body" or "json", "location", "delay_ms", "stream_bytes",
      "chunked"}, as service-peer reads them; "{port}" in a body or location becomes the
      peer's port, and in stdout_contains/stdout_lacks texts too;
  "request_count": the number of requests the peer received (all kinds);
  "requests": a list of {"method", "target" (path with query, exact) or "path" (without
      the query), "count" (default 1), "body_contains": [texts], "headers": {name: value}}:
      exactly count received requests match the method and target or path, and each of
      them has the texts in its body and the headers (names in any case).
The peer is stopped by its process id after the run; what it received is then checked.
"""
import argparse
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib

CLOSED_LOOPBACK = "127.0.0.1:1"
UPDATE_VAR, ANALYTICS_VAR, CA_VAR = "ARDENO_UPDATE_HOST", "ARDENO_ANALYTICS_HOST", "ARDENO_CA_FILE"


def loopback_env():
    env = dict(os.environ)
    env.setdefault(UPDATE_VAR, CLOSED_LOOPBACK)
    env.setdefault(ANALYTICS_VAR, CLOSED_LOOPBACK)
    env["no_proxy"] = "*"
    env["NO_PROXY"] = "*"
    return env


class Certs:
    """Test TLS material, made once per run of this script."""
    def __init__(self, script):
        self.script, self.dir = script, None

    def get(self):
        if self.dir is None:
            self.dir = tempfile.mkdtemp(prefix="ardeno-certs-")
            subprocess.run(["bash", self.script, self.dir], check=True)
        return self.dir


def start_peer(peer, services, certs, tmp):
    routes = os.path.join(tmp, "routes.json")
    json.dump(services.get("routes", {}), open(routes, "w"))
    port_file, record = os.path.join(tmp, "peer.port"), os.path.join(tmp, "peer.record.json")
    name = services.get("certificate", "server")
    base = os.path.join(certs.get(), name)
    proc = subprocess.Popen([peer, "--cert", base + ".pem", "--key", base + ".key", "--routes", routes,
                             "--port-file", port_file, "--record", record])
    for _ in range(500):
        if os.path.exists(port_file) or proc.poll() is not None:
            break
        time.sleep(0.01)
    if not os.path.exists(port_file):
        proc.kill()
        proc.wait()
        return None, None, record
    return proc, int(open(port_file).read()), record


def stop_peer(proc):
    os.kill(proc.pid, signal.SIGTERM)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def check_requests(services, received):
    problems = []
    if "request_count" in services and len(received) != services["request_count"]:
        problems.append("peer received %d requests, expected %d: %s" % (
            len(received), services["request_count"], [r["method"] + " " + r["target"] for r in received]))
    for want in services.get("requests", []):
        def matches(r):
            if r["method"] != want.get("method", r["method"]):
                return False
            if "target" in want:
                return r["target"] == want["target"]
            return r["target"].split("?")[0] == want.get("path", r["target"].split("?")[0])
        found = [r for r in received if matches(r)]
        label = "%s %s" % (want.get("method", "*"), want.get("target", want.get("path", "*")))
        if len(found) != want.get("count", 1):
            problems.append("peer received %d of %s, expected %d" % (len(found), label, want.get("count", 1)))
        for r in found:
            for text in want.get("body_contains", []):
                if text not in r["body"]:
                    problems.append("%s: body lacks %r: %r" % (label, text, r["body"]))
            headers = {k.lower(): v for k, v in r["headers"].items()}
            for key, value in want.get("headers", {}).items():
                if headers.get(key.lower()) != value:
                    problems.append("%s: header %s is %r, expected %r" % (label, key, headers.get(key.lower()), value))
    return problems


def lookup(doc, path):
    cur = doc
    for part in path.replace("]", "").replace("[", ".").split("."):
        if part == "":
            continue
        cur = cur[int(part)] if isinstance(cur, list) else cur[part]
    return cur


def closed_port():
    """A loopback port nothing listens on (taken from the system, then let go)."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]


def run_one(folder, host, bundle, peer=None, certs=None, png_tool=None):
    expect = json.load(open(os.path.join(folder, "expect.json")))
    with tempfile.TemporaryDirectory() as tmp:
        env = loopback_env()
        services = expect.get("services")
        peer_proc, port = None, None
        if services is not None:
            if not peer or certs is None:
                return ["a services block needs --peer and --certs-script"], ""
            peer_proc, port, record = start_peer(peer, services, certs, tmp)
            if peer_proc is None:
                return ["the service peer did not start"], ""
            env[UPDATE_VAR] = env[ANALYTICS_VAR] = "127.0.0.1:%d" % port
            env.pop(CA_VAR, None)
            if services.get("ca_file", True):
                env[CA_VAR] = os.path.join(certs.get(), "ca.pem")
        for name in expect.get("copy", []):
            source = os.path.normpath(os.path.join(folder, name))
            target = os.path.join(tmp, os.path.basename(source))
            if os.path.isdir(source):
                shutil.copytree(source, target)
            else:
                shutil.copyfile(source, target)
        closed = closed_port() if "env" in expect else None
        def with_port(text):
            if port:
                text = text.replace("{port}", str(port))
            return text.replace("{closed_port}", str(closed)) if closed else text
        for name, value in expect.get("env", {}).items():
            env[name] = with_port(value)
        if expect.get("bundle_without"):
            # A copy of the bundle without some of its files (e.g. its pages).
            copy = os.path.join(tmp, os.path.basename(os.path.normpath(bundle)))
            shutil.copytree(bundle, copy, ignore=lambda d, names: [n for n in names if os.path.samefile(d, bundle) and n in expect["bundle_without"]])
            bundle = copy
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
            proc = subprocess.run(cmd, capture_output=True, text=True, errors="replace", timeout=timeout, cwd=tmp, env=env)
        except subprocess.TimeoutExpired:
            return ["no end within %s s" % timeout], ""
        finally:
            if peer_proc is not None:
                stop_peer(peer_proc)
        problems = []
        if peer_proc is not None:
            if not os.path.exists(record):
                problems.append("the service peer wrote no record")
            else:
                problems += check_requests(services, json.load(open(record)))
        if proc.returncode < 0:
            problems.append("killed by signal %d" % -proc.returncode)
        elif proc.returncode != expect.get("exit_code", 0):
            problems.append("exit code %d, expected %d" % (proc.returncode, expect.get("exit_code", 0)))
        output = proc.stdout + proc.stderr
        for text in map(with_port, expect.get("stdout_contains", [])):
            if text not in output:
                problems.append("output lacks: %r" % text)
        if "output_lines" in expect:
            lines = [line for line in output.splitlines() if line.strip()]
            if len(lines) != expect["output_lines"]:
                problems.append("%d lines of output, expected %d" % (len(lines), expect["output_lines"]))
        for text in map(with_port, expect.get("stdout_lacks", [])):
            if text in output:
                problems.append("output has: %r" % text)
        for first, second in expect.get("same_files", []):
            # "expected/NAME" is a file kept in the scenario's folder.
            paths = [os.path.join(folder if name.startswith("expected/") else tmp, name) for name in (first, second)]
            missing = [p for p in paths if not os.path.exists(p)]
            if missing:
                problems.append("no saved %s" % ", ".join(os.path.basename(p) for p in missing))
            elif open(paths[0], "rb").read() != open(paths[1], "rb").read():
                problems.append("%s and %s differ" % (first, second))
        for name in expect.get("absent_files", []):
            if os.path.exists(os.path.join(tmp, name)):
                problems.append("%s was written" % name)
        for check in expect.get("pictures", []):
            problems += check_picture(os.path.join(tmp, check["file"]), check)
        for check in expect.get("pngs", []):
            if not png_tool:
                problems.append("a pngs check needs --png-pixels")
                break
            problems += check_png(png_tool, os.path.join(tmp, check["file"]), check)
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
                if not check.get("absent"):
                    problems.append("%sresult has no %s" % (where, check["path"]))
                continue
            if check.get("absent"):
                problems.append("%s%s is %r, expected none" % (where, check["path"], value))
                continue
            if "equals" in check and value != check["equals"]:
                problems.append("%s%s is %r, expected %r" % (where, check["path"], value, check["equals"]))
            if "near" in check and not (isinstance(value, (int, float)) and abs(value - check["near"]) <= check.get("within", 1e-6)):
                problems.append("%s%s is %r, expected %r within %r" % (where, check["path"], value, check["near"], check.get("within", 1e-6)))
            if "count" in check and len(value) != check["count"]:
                problems.append("%s%s has %d entries, expected %d" % (where, check["path"], len(value), check["count"]))
        return problems, output


# Now and then the leak checker's own stop-the-world tracer crashes as a sanitized host
# ends: a known fault of the sanitizer runtime, not a leak (a leak is reported as "detected
# memory leaks"). Such a run says nothing about the scenario, which runs once more.
LEAK_CHECKER_CRASH = ("Tracer caught signal", "LeakSanitizer has encountered a fatal error")


def leak_checker_crashed(output):
    return all(text in output for text in LEAK_CHECKER_CRASH)


def png_pixels(path):
    """Width, height and the set of distinct pixels of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError("not 8-bit RGB(A)")
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, {bytes(r[i:i + bpp]) for r in rows for i in range(0, stride, bpp)}


def check_picture(path, check):
    """A picture the session saved: its size and that it shows more than one colour."""
    if not os.path.exists(path):
        return ["no saved %s" % os.path.basename(path)]
    try:
        width, height, colours = png_pixels(path)
    except (ValueError, zlib.error, struct.error) as e:
        return ["%s: %s" % (os.path.basename(path), e)]
    problems = []
    if [width, height] != check.get("size", [width, height]):
        problems.append("%s is %d x %d, expected %d x %d" % ((os.path.basename(path), width, height) + tuple(check["size"])))
    if len(colours) < check.get("min_colours", 2):
        problems.append("%s has %d colours" % (os.path.basename(path), len(colours)))
    return problems


def check_png(tool, path, check):
    """A PNG file the session wrote: its size and the colours of its pixels."""
    name = check["file"]
    if not os.path.exists(path):
        return ["no written %s" % name]
    wanted = []
    for pixel in check.get("pixels", []):
        x0, y0, x1, y1 = pixel["at"] * 2 if "at" in pixel else pixel["area"]
        wanted += [(x, y, pixel) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)]
    proc = subprocess.run([tool, path] + ["%d,%d" % (x, y) for x, y, _ in wanted],
                          capture_output=True, text=True)
    lines = proc.stdout.splitlines()
    if not lines:
        return ["%s: %s" % (name, proc.stderr.strip())]
    width, height = map(int, lines[0].split())
    problems = []
    if "size" in check and [width, height] != check["size"]:
        problems.append("%s is %d x %d, expected %d x %d" % ((name, width, height) + tuple(check["size"])))
    if proc.returncode != 0:
        return problems + ["%s: %s" % (name, proc.stderr.strip())]
    wrong = []
    for (x, y, pixel), line in zip(wanted, lines[1:]):
        rgba = [int(v) for v in line.split()[1:]]
        tol = pixel.get("tol", 0)
        if any(w is not None and abs(v - w) > tol for v, w in zip(rgba, pixel["rgba"])):
            wrong.append("%s: pixel (%d, %d) is %s, expected %s%s" % (
                name, x, y, rgba, pixel["rgba"], " within %d" % tol if tol else ""))
    # The first few of a wrong area say enough.
    if len(wrong) > 8:
        wrong = wrong[:8] + ["%s: %d more pixels are wrong" % (name, len(wrong) - 8)]
    return problems + wrong


def main():
    # The pages open real windows: without a display the whole run goes onto one virtual
    # X server (ctest starts it so already).
    if not os.environ.get("DISPLAY"):
        wrapper = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "with-display.sh")
        os.execv(wrapper, [wrapper, sys.executable, os.path.abspath(__file__)] + sys.argv[1:])
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", required=True)
    ap.add_argument("--bundle", required=True)
    ap.add_argument("--scenarios", required=True)
    ap.add_argument("--peer", help="the service-peer program, for scenarios with a services block")
    ap.add_argument("--certs-script", help="make-test-certs.sh, for scenarios with a services block")
    ap.add_argument("--png-pixels", help="the png-pixels program, for scenarios with pngs checks")
    ap.add_argument("names", nargs="*")
    args = ap.parse_args()
    folders = sorted(d for d in os.listdir(args.scenarios)
                     if os.path.isfile(os.path.join(args.scenarios, d, "expect.json")))
    if args.names:
        folders = [f for f in folders if f in args.names]
    failed = 0
    certs = Certs(args.certs_script) if args.certs_script else None
    for name in folders:
        run = lambda: run_one(os.path.join(args.scenarios, name), args.host, args.bundle, args.peer, certs,
                              args.png_pixels)
        problems, output = run()
        if problems and leak_checker_crashed(output):
            print("note %s: the leak checker crashed as the host ended; running it again" % name)
            problems, output = run()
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
    if certs is not None and certs.dir is not None:
        import shutil
        shutil.rmtree(certs.dir, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
