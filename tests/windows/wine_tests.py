#!/usr/bin/env python3
"""The Windows builds as a Windows host meets them, run under Wine.

Run by tools/windows/run-windows-tests.sh inside an X server (xvfb-run). Checks
every DLL's exports, imports and version resource; then, in a fresh Wine prefix,
loads every 64-bit DLL through its format, checks its identity, passes audio,
opens its editor, carries state to and from the Linux build, and exercises the
settings file and the update check. Prints one line per check and, last,
"N passed, N failed".
"""

import argparse
import http.server
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"

SYSTEM_DLLS = {
    "advapi32.dll", "comdlg32.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll",
    "msvcrt.dll", "ole32.dll", "oleaut32.dll", "rpcrt4.dll", "shell32.dll", "shlwapi.dll",
    "user32.dll", "version.dll", "wininet.dll", "winmm.dll", "ws2_32.dll", "wsock32.dll",
    "winspool.drv", "opengl32.dll", "crypt32.dll", "iphlpapi.dll", "comctl32.dll", "uxtheme.dll",
}
ACF_ENTRY_POINTS = ["ACFRegisterPlugin", "ACFRegisterComponent", "ACFGetClassFactory",
                    "ACFCanUnloadNow", "ACFStartup", "ACFShutdown", "ACFGetSDKVersion"]

# Products whose panel has no product name keep their settings file directly in
# the maker folder; Falder only reads it.
MAKER_FOLDER_PRODUCTS = {"Orbanth2", "Falder"}
READ_ONLY_SETTINGS = {"Falder"}


class Results:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, condition, detail=""):
        if condition:
            self.passed += 1
            print(f"PASS {name}", flush=True)
        else:
            self.failed += 1
            print(f"FAIL {name}" + (f": {detail}" if detail else ""), flush=True)
        return condition


# --- what the build defines ------------------------------------------------------

MANIFEST = "quorvel-products.json"


def products_of(build_dir):
    """The delivered products, as CMake wrote them into the build folder at configure time."""
    manifest = build_dir / MANIFEST
    if not manifest.is_file():
        sys.exit(f"{manifest}: no product manifest (configure {build_dir} first)")
    return json.loads(manifest.read_text())["products"]


def plugin_file(build_dir, target, fmt, windows, bits=64):
    base = build_dir / "builds" / f"{target}_artefacts" / "Release"
    if fmt == "VST3":
        if windows:
            return base / "VST3" / f"{target}.vst3" / "Contents" / "x86_64-win" / f"{target}.vst3"
        return base / "VST3" / f"{target}.vst3"
    if fmt == "VST":
        return base / "VST" / (f"{target}.dll" if windows else f"{target}.so")
    # The 64-bit build of a 32-bit-only target is for the tests and named so.
    name = f"{target}_test64" if target.endswith("_x86") and bits == 64 else target
    return base / "AAX" / f"{name}.aaxdll"


def version_number(version):
    parts = [int(x) for x in version.split(".")]
    return (parts[0] << 16) | (parts[1] << 8) | parts[2]


def code_hex(code):
    return "".join(f"{ord(c):02x}" for c in code)


def vst3_class_id(prefix, code, name):
    digits = "".join(f"{ord(c):02X}" for c in prefix) + code_hex(code).upper()
    lowered = name.lower()[:9]
    digits += "".join(f"{ord(c):02X}" for c in lowered.ljust(9, "\0"))
    return digits


# --- the DLL files themselves ------------------------------------------------------

def objdump_facts(objdump, path):
    out = subprocess.run([objdump, "-p", str(path)], capture_output=True, text=True).stdout
    fmt = re.search(r"file format (\S+)", out)
    imports = re.findall(r"DLL Name: (\S+)", out)
    exports = []
    table = out.split("[Ordinal/Name Pointer] Table", 1)
    if len(table) == 2:
        exports = re.findall(r"^\s*\[\s*\d+\]\s+(\S+)\s*$", table[1].split("\n\n", 1)[0], re.M)
    return (fmt.group(1) if fmt else ""), imports, exports


def version_strings(path):
    """The StringFileInfo values and the translation of the version resource."""
    data = path.read_bytes()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    table = pe + 24 + optional_size
    rsrc = b""
    for i in range(sections):
        entry = table + i * 40
        name = data[entry:entry + 8].rstrip(b"\0")
        size, offset = struct.unpack_from("<II", data, entry + 16)
        if name == b".rsrc":
            rsrc = data[offset:offset + size]
    text = rsrc.decode("utf-16-le", errors="replace")
    values = {}
    for key in ("CompanyName", "FileDescription", "FileVersion", "ProductName", "ProductVersion"):
        m = re.search(key + "\0+([^\0]*)\0", text)
        values[key] = m.group(1) if m else None
    translation = re.search(b"T\0r\0a\0n\0s\0l\0a\0t\0i\0o\0n\0\0\0(?:\0\0)?(....)", rsrc, re.S)
    values["Translation"] = struct.unpack("<HH", translation.group(1)) if translation else None
    return values


def check_dll_file(results, objdump, path, fmt, product, bits, where=""):
    label = f"{where}{path.name} ({bits}-bit {fmt})"
    if not results.check(f"{label}: built", path.is_file(), str(path)):
        return
    file_format, imports, exports = objdump_facts(objdump, path)
    results.check(f"{label}: {'PE32+ x86-64' if bits == 64 else 'PE32 i386'}",
                  file_format == ("pei-x86-64" if bits == 64 else "pei-i386"), file_format)

    if fmt == "VST3":
        wanted = ["GetPluginFactory", "InitDll", "ExitDll"]
    elif fmt == "VST":
        wanted = ["VSTPluginMain"]
    else:
        wanted = ACF_ENTRY_POINTS
    if fmt == "AAX" and bits == 32:
        decorated = {re.sub(r"@\d+$", "", e) for e in exports if re.search(r"@\d+$", e)}
        results.check(f"{label}: exports the ACF entry points stdcall-decorated",
                      set(wanted) <= decorated and len(exports) == len(wanted), " ".join(exports))
    else:
        results.check(f"{label}: exports {' '.join(wanted)}", sorted(exports) == sorted(wanted), " ".join(exports))

    foreign = [d for d in imports if d.lower() not in SYSTEM_DLLS]
    results.check(f"{label}: imports system DLLs only", not foreign, " ".join(foreign))

    v = version_strings(path)
    want = {"CompanyName": "Quorvel", "FileDescription": product["name"], "FileVersion": product["version"],
            "ProductName": product["name"], "ProductVersion": product["version"], "Translation": (0x409, 1252)}
    results.check(f"{label}: version resource", v == want, str(v))


# --- the shipped files --------------------------------------------------------------

SHIPPED_SUFFIX = {"VST3": ".vst3", "VST": ".dll", "AAX": ".aaxdll"}


def check_deliverables(run):
    """The folder a user takes the plug-ins from (--deliverables): exactly one file per
    product and format, stripped of debug symbols, each still a DLL that loads and works."""
    if not run.deliverables:
        return
    results, folder, products, wine, probe = run.results, run.deliverables, run.products, run.wine, run.probe
    wanted = {p["target"] + SHIPPED_SUFFIX[fmt]: (p, fmt) for p in products for fmt in p["formats"]}
    present = {f.name for f in folder.iterdir()} if folder.is_dir() else set()
    results.check(f"{folder}: holds the {len(wanted)} shipped files and nothing else", present == set(wanted),
                  f"missing {sorted(set(wanted) - present)}, extra {sorted(present - set(wanted))}")
    for name, (p, fmt) in sorted(wanted.items()):
        path = folder / name
        bits = 32 if p["target"].endswith("_x86") else 64
        tools = "i686-w64-mingw32-" if bits == 32 else "x86_64-w64-mingw32-"
        check_dll_file(results, tools + "objdump", path, fmt, p, bits, "shipped ")
        if not path.is_file():
            continue
        sections = subprocess.run([tools + "objdump", "-h", str(path)], capture_output=True, text=True).stdout
        symbols = subprocess.run([tools + "nm", str(path)], capture_output=True, text=True)
        results.check(f"shipped {name}: stripped of debug sections and symbols",
                      ".debug" not in sections and not symbols.stdout.strip(), f"{path.stat().st_size} bytes")
        if bits == 64:
            label = f"shipped {name} under Wine"
            facts = wine.run(probe, fmt, path, "--describe", "--audio")
            if results.check(f"{label}: loads", facts.get("load") == "ok", facts["output"][-400:]):
                check_identity(results, label, fmt, p, facts)
                results.check(f"{label}: audio passes unchanged and it unloads",
                              facts.get("audio 1/1") == "unchanged" and facts.get("audio 2/2") == "unchanged"
                              and facts.get("unloaded") == "yes" and facts["exit"] == 0, facts["output"][-400:])


# --- running things ------------------------------------------------------------------

class Wine:
    def __init__(self, prefix):
        # The locale decides Wine's ANSI code page: 1252, as the version resource says.
        self.env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all", LC_ALL="C.UTF-8",
                        WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64")
        self.prefix = prefix

    def boot(self):
        subprocess.run([WINE, "wineboot", "-i"], env=self.env, capture_output=True, timeout=600)
        self.wait()

    def wait(self):
        subprocess.run([WINESERVER, "-w"], env=self.env, timeout=600)

    def start(self, program, *args):
        return subprocess.Popen([WINE, str(program), *[str(a) for a in args]], env=self.env,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def run(self, program, *args):
        return run_collecting(self.start(program, *args))

    def roaming(self):
        users = [u for u in (self.prefix / "drive_c" / "users").iterdir() if u.name != "Public"]
        return users[0] / "AppData" / "Roaming"


def run_collecting(process, on_line=None):
    facts = {}
    lines = []
    for line in process.stdout:
        line = line.rstrip("\n")
        lines.append(line)
        if ": " in line:
            key, value = line.split(": ", 1)
            facts[key] = value
            if on_line:
                on_line(key, value)
    process.wait(timeout=600)
    facts["exit"] = process.returncode
    facts["output"] = "\n".join(lines)
    return facts


def run_linux(probe, *args):
    process = subprocess.Popen([str(probe), *[str(a) for a in args]], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
    return run_collecting(process)


def scaled_size(size, scale):
    # trunc(c * s + c) in single precision
    def f32(x):
        return struct.unpack("f", struct.pack("f", x))[0]
    w, h = size
    return (int(f32(f32(w * f32(scale)) + w)), int(f32(f32(h * f32(scale)) + h)))


def parse_size(text):
    m = re.match(r"(\d+)x(\d+)$", text or "")
    return (int(m.group(1)), int(m.group(2))) if m else None


# --- state documents ---------------------------------------------------------------------

def document_in(blob):
    """The state document ("VC2!", length, XML, zero byte) inside a saved state."""
    at = blob.find(b"VC2!")
    if at < 0 or at + 8 > len(blob):
        return None
    n = struct.unpack_from("<i", blob, at + 4)[0]
    return blob[at:at + 8 + n + 1] if n > 0 else None


def document_with_new_values(doc):
    """The same document with a different, awkward value in every element."""
    n = struct.unpack_from("<i", doc, 4)[0]
    xml = doc[8:8 + n].decode("utf-8")
    values = ["0.333333", "12", "1e-05", "0.25", "1", "0.111111", "7", "0.5"]
    counter = iter(range(10000))
    xml = re.sub(r"<(\w+)>[^<]*</\1>",
                 lambda m: f"<{m.group(1)}>{values[next(counter) % len(values)]}</{m.group(1)}>", xml)
    xml = re.sub(r"<(\w+)/>", lambda m: f"<{m.group(1)}>{values[next(counter) % len(values)]}</{m.group(1)}>", xml)
    body = xml.encode("utf-8")
    return b"VC2!" + struct.pack("<i", len(body)) + body + b"\0"


# --- the loopback server ------------------------------------------------------------------

class UpdateServer:
    def __init__(self):
        self.reply = b""
        self.requests = []
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def answer(self):
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length) if length else b""
                owner.requests.append((self.command, self.path, body))
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", str(len(owner.reply)))
                self.end_headers()
                self.wfile.write(owner.reply)

            do_GET = answer
            do_POST = answer

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()


# --- the checks ---------------------------------------------------------------------------

def check_identity(results, label, fmt, product, facts):
    name, version, code = product["name"], product["version"], product["code"]
    if fmt == "VST3":
        sdk = re.search(r"\| (VST [^|]*)$", facts.get("class 0", ""))
        sdk = sdk.group(1) if sdk else "?"
        expected = {
            "name": name, "manufacturer": "Quorvel", "version": version, "category": "Fx",
            "factory vendor": "Quorvel", "factory flags": "16", "classes": "2",
            "class 0": f"{vst3_class_id('VST', code, name)} | Audio Module Class | {name} | cardinality 7fffffff"
                       f" | flags 0 | Fx | Quorvel | {version} | {sdk}",
            "class 1": f"{vst3_class_id('VSE', code, name)} | Component Controller Class | {name} | cardinality 7fffffff"
                       f" | flags 0 | Fx | Quorvel | {version} | {sdk}",
        }
        results.check(f"{label}: VST3 SDK version text", sdk.startswith("VST 3."), sdk)
    elif fmt == "VST":
        # Flags: has editor, processes replacing, keeps its state as a chunk, no sound in stop.
        expected = {"name": name, "manufacturer": "Quorvel", "unique id": code_hex(code),
                    "effect unique id": code_hex(code), "effect version": f"{version_number(version):x}",
                    "effect programs": "1", "effect parameters": "0", "effect channels": "2/2",
                    "effect flags": f"{1 | 16 | 32 | 512:x}", "midi": "none", "has editor": "yes"}
    else:
        expected = {"effect identifier": f"com.QVZ.{name}", "manufacturer": "Quorvel",
                    "package version": f"{version_number(version):x}", "manufacturer id": "51565a00",
                    "product id": code_hex(code), "category": "1024"}
        components = facts.get("components", "").split(", ")
        results.check(f"{label}: components 1/1 and 2/2", "1/1" in components and "2/2" in components,
                      facts.get("components"))
        results.check(f"{label}: Master Bypass parameter", "Master Bypass" in facts.get("parameters", ""),
                      facts.get("parameters"))
        packages = facts.get("package names", "").split(" | ")
        results.check(f"{label}: package names", product["description"] in packages and name in packages,
                      facts.get("package names"))
    got = {k: facts.get(k) for k in expected}
    results.check(f"{label}: identity", got == expected,
                  "; ".join(f"{k}: {got[k]!r} != {expected[k]!r}" for k in expected if got[k] != expected[k]))


# --- hostile state documents ---------------------------------------------------------

HOSTILE_STATE_PRODUCTS = ("Velmora", "Drosk")


def check_hostile_states(run):
    """The hostile state documents the Linux tests hand to the built files, handed to
    the 64-bit DLLs of two products, one probe per build: each document loaded
    leaves the state a fresh instance saves, and the probe ends normally."""
    results, work = run.results, run.work
    documents = sorted((run.source / "tests" / "fuzz" / "hostile-states").glob("*.state"))
    results.check("hostile state documents present", len(documents) >= 5, str(len(documents)))
    for p in run.products:
        if p["name"] not in HOSTILE_STATE_PRODUCTS or p["target"].endswith("_x86"):
            continue
        for fmt in ("VST3", "VST"):
            dll = run.dll(p, fmt)
            if fmt not in p["formats"] or not dll.is_file():
                continue
            label = f"{p['target']} {fmt} under Wine"
            fresh = work / f"{p['target']}-{fmt}-hostile-fresh.state"
            arguments = ["--save-state", fresh]
            after = []
            for document in documents:
                saved = work / f"{p['target']}-{fmt}-after-{document.stem}.state"
                arguments += ["--load-state", document, "--save-state", saved]
                after.append((document, saved))
            facts = run.wine.run(run.probe, fmt, dll, *arguments)
            results.check(f"{label}: hostile state documents end no host",
                          facts["exit"] == 0 and facts.get("unloaded") == "yes",
                          f"exit {facts['exit']}: {facts['output'][-400:]}")
            for document, saved in after:
                results.check(f"{label}: {document.stem} leaves the fresh state",
                              fresh.is_file() and saved.is_file() and saved.read_bytes() == fresh.read_bytes())


# --- the run: one function per phase ---------------------------------------------------

class Run:
    """What the phases share: the builds, the products, the Wine prefix and what earlier phases saw."""

    def __init__(self, args):
        self.results = Results()
        self.source = args.source.resolve()
        self.win64 = args.win64.resolve()
        self.win32 = args.win32.resolve() if args.win32 else None
        self.linux = args.linux.resolve()
        self.deliverables = args.deliverables.resolve() if args.deliverables else None
        self.products = products_of(self.win64)
        self.by_name = {p["name"]: p for p in self.products if not p["target"].endswith("_x86")}
        self.work = Path(tempfile.mkdtemp(prefix="quorvel-wine-"))
        self.probe = self.win64 / "quorvel-plugin-probe.exe"
        self.panel_probe = self.win64 / "quorvel-panel-probe.exe"
        self.linux_probe = self.linux / "tests" / "windows" / "quorvel-plugin-probe"
        self.released = self.work / "released"
        self.released.write_text("")
        self.base_sizes = {}
        self.wine = None
        self.roaming = None
        self.maker = None

    def dll(self, product, fmt):
        return plugin_file(self.win64, product["target"], fmt, True)

    def settings_file(self, product):
        if product["name"] in MAKER_FOLDER_PRODUCTS:
            return self.maker / "Settings.txt"
        return self.maker / product["name"] / "Settings.txt"


def check_files(run):
    """Every DLL's format, exports, imports and version resource."""
    for p in run.products:
        for fmt in p["formats"]:
            check_dll_file(run.results, "x86_64-w64-mingw32-objdump", run.dll(p, fmt), fmt, p, 64)
    if run.win32:
        for p in run.products:
            if p["target"].endswith("_x86"):
                for fmt in p["formats"]:
                    check_dll_file(run.results, "i686-w64-mingw32-objdump",
                                   plugin_file(run.win32, p["target"], fmt, True, 32), fmt, p, 32)


def boot_wine(run):
    """A fresh Wine prefix."""
    run.wine = Wine(run.work / "prefix")
    run.wine.boot()
    run.roaming = run.wine.roaming()
    run.maker = run.roaming / "Quorvel"


def state_from_linux(run, p, fmt):
    """A state with new values saved by the Linux build of the same product and format, or None."""
    results, work = run.results, run.work
    linux_file = plugin_file(run.linux, p["target"], fmt, False)
    if not (run.linux_probe.is_file() and linux_file.exists()):
        results.check(f"{p['target']} {fmt}: Linux build present for the state round trip", False,
                      f"{run.linux_probe} / {linux_file}")
        return None
    fresh = work / f"{p['target']}-{fmt}-fresh.state"
    made = work / f"{p['target']}-{fmt}-values.doc"
    linux_state = work / f"{p['target']}-{fmt}-linux.state"
    run_linux(run.linux_probe, fmt, linux_file, "--save-state", fresh)
    doc = document_in(fresh.read_bytes()) if fresh.is_file() else None
    if doc:
        made.write_bytes(document_with_new_values(doc))
        run_linux(run.linux_probe, fmt, linux_file, "--load-state", made, "--save-state", linux_state)
    if not results.check(f"{p['target']} {fmt}: the Linux build saved a state with new values",
                         linux_state.is_file() and document_in(linux_state.read_bytes()) not in (None, doc)):
        return None
    return linux_state


def check_plugin_under_wine(run, p, fmt):
    """One DLL in the probe: identity, audio, editor, settings file, state to and from the Linux build."""
    results, work, maker = run.results, run.work, run.maker
    dll = run.dll(p, fmt)
    label = f"{p['target']} {fmt} under Wine"
    if not dll.is_file():
        return

    linux_state = state_from_linux(run, p, fmt)

    if maker.exists():
        shutil.rmtree(maker)
    windows_state = work / f"{p['target']}-{fmt}-windows.state"
    state_args = ["--load-state", linux_state] if linux_state else []
    facts = run.wine.run(run.probe, fmt, dll, "--describe", "--audio", *state_args,
                         "--save-state", windows_state, "--editor", run.released)

    if not results.check(f"{label}: loads", facts.get("load") == "ok", facts["output"][-400:]):
        return
    check_identity(results, label, fmt, p, facts)
    results.check(f"{label}: audio 1/1 and 2/2 pass unchanged",
                  facts.get("audio 1/1") == "unchanged" and facts.get("audio 2/2") == "unchanged",
                  f"{facts.get('audio 1/1')} {facts.get('audio 2/2')}")
    size = parse_size(facts.get("editor size"))
    results.check(f"{label}: editor opens and closes",
                  size is not None and size[0] > 0 and facts.get("editor") == "closed", facts.get("editor size"))
    results.check(f"{label}: unloads", facts.get("unloaded") == "yes" and facts["exit"] == 0,
                  f"exit {facts['exit']}")
    if size:
        run.base_sizes.setdefault(p["name"], size)
        results.check(f"{label}: editor at the base size without a settings file",
                      size == run.base_sizes[p["name"]], f"{size} vs {run.base_sizes[p['name']]}")

    sf = run.settings_file(p)
    folder_made = maker.is_dir() and (p["name"] in MAKER_FOLDER_PRODUCTS or (maker / p["name"]).is_dir())
    results.check(f"{label}: settings folder made in the prefix's roaming folder", folder_made, str(sf.parent))
    if p["name"] in READ_ONLY_SETTINGS:
        results.check(f"{label}: writes no settings file", not sf.exists())
    else:
        results.check(f"{label}: settings file holds exactly \"0\"",
                      sf.is_file() and sf.read_bytes() == b"0", repr(sf.read_bytes()) if sf.is_file() else "missing")

    if linux_state:
        w = windows_state.read_bytes() if windows_state.is_file() else b""
        results.check(f"{label}: state saved by the Linux build loads and saves back unchanged",
                      w == linux_state.read_bytes(), f"{len(w)} bytes vs {linux_state.stat().st_size}")
        back = work / f"{p['target']}-{fmt}-back.state"
        run_linux(run.linux_probe, fmt, plugin_file(run.linux, p["target"], fmt, False),
                  "--load-state", windows_state, "--save-state", back)
        results.check(f"{p['target']} {fmt}: state saved under Wine loads in the Linux build",
                      back.is_file() and back.read_bytes() == linux_state.read_bytes())


def check_plugins_under_wine(run):
    for p in run.products:
        for fmt in p["formats"]:
            check_plugin_under_wine(run, p, fmt)


def check_settings_at_m(run):
    """The settings file at "M", with a photograph of the real window."""
    if "Velmora" not in run.by_name or "Velmora" not in run.base_sizes:
        return
    results = run.results
    p = run.by_name["Velmora"]
    sf = run.settings_file(p)
    sf.parent.mkdir(parents=True, exist_ok=True)
    sf.write_bytes(b"0.5")
    shot = run.win64 / "velmora-editor-M.png"
    hold = run.work / "release-M"
    shot.unlink(missing_ok=True)

    def photograph(key, value):
        if key == "editor shown":
            m = re.match(r"(-?\d+),(-?\d+) (\d+)x(\d+)", value)
            if m:
                x, y, w, h = m.groups()
                subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", str(shot)],
                               capture_output=True)
            hold.write_text("")

    facts = run_collecting(run.wine.start(run.probe, "VST3", run.dll(p, "VST3"), "--editor", hold), photograph)
    expected = scaled_size(run.base_sizes["Velmora"], 0.5)
    results.check("Velmora VST3 under Wine: a settings file holding 0.5 opens the editor at M",
                  parse_size(facts.get("editor size")) == expected, f"{facts.get('editor size')} vs {expected}")
    results.check("Velmora VST3 under Wine: the layout writes back exactly \"0.5\"",
                  sf.is_file() and sf.read_bytes() == b"0.5", repr(sf.read_bytes()) if sf.is_file() else "missing")
    colours = subprocess.run(["identify", "-format", "%k", str(shot)], capture_output=True, text=True).stdout
    results.check(f"Velmora VST3 under Wine: screenshot at M ({shot}) shows the panel",
                  shot.is_file() and colours.isdigit() and int(colours) > 64, f"{colours} colours")


def check_shared_settings_file(run):
    """The file Orbanth2 writes in the maker folder and Falder reads."""
    if not {"Orbanth2", "Falder"} <= set(run.base_sizes):
        return
    results = run.results
    shared = run.maker / "Settings.txt"
    run.maker.mkdir(parents=True, exist_ok=True)
    shared.write_bytes(b"0.25 and more")
    facts = run.wine.run(run.probe, "VST3", run.dll(run.by_name["Orbanth2"], "VST3"), "--editor", run.released)
    results.check("Orbanth2 under Wine: reads Quorvel\\Settings.txt",
                  parse_size(facts.get("editor size")) == scaled_size(run.base_sizes["Orbanth2"], 0.25),
                  facts.get("editor size"))
    results.check("Orbanth2 under Wine: writes exactly \"0.25\" to Quorvel\\Settings.txt",
                  shared.read_bytes() == b"0.25", repr(shared.read_bytes()))
    before = shared.stat().st_mtime_ns
    facts = run.wine.run(run.probe, "VST3", run.dll(run.by_name["Falder"], "VST3"), "--editor", run.released)
    results.check("Falder under Wine: opens at the size Orbanth2 wrote",
                  parse_size(facts.get("editor size")) == scaled_size(run.base_sizes["Falder"], 0.25),
                  facts.get("editor size"))
    results.check("Falder under Wine: leaves the shared file as it was",
                  shared.read_bytes() == b"0.25" and shared.stat().st_mtime_ns == before)


def check_platform_layer(run):
    """The platform layer of the panel code: folders, worker threads, image libraries, unloading."""
    results, wine, panel_probe = run.results, run.wine, run.panel_probe
    facts = wine.run(panel_probe, "settings-folder")
    expected = "C:\\users\\" + run.roaming.parent.parent.name + "\\AppData\\Roaming"
    results.check("SHGetFolderPathA(CSIDL_APPDATA) under Wine: the prefix's roaming folder",
                  facts.get("roaming folder") == expected, facts.get("roaming folder"))
    results.check("PathAppendA joins: an empty element changes nothing",
                  facts.get("settings file") == expected + "\\Quorvel\\Settings.txt", facts.get("settings file"))

    facts = wine.run(panel_probe, "workers")
    results.check("worker threads run and are waited for",
                  facts.get("workers finished") == "yes" and facts.get("workers ran") == "3"
                  and facts.get("running") == "0", facts["output"])

    facts = wine.run(panel_probe, "images")
    results.check("the static libpng and libjpeg decode what they encode",
                  facts.get("png") == "written, 64x48, pixel A09680"
                  and re.match(r"written, 64x48, pixel [0-9A-F]{6}$", facts.get("jpeg", "")), facts["output"])

    facts = wine.run(panel_probe, "unload")
    results.check("a DLL whose worker runs stays mapped after FreeLibrary; one without is unloaded",
                  facts.get("idle library unloaded") == "yes"
                  and facts.get("library mapped after FreeLibrary with a worker running") == "yes"
                  and facts.get("worker finished") == "yes" and facts["exit"] == 0, facts["output"])


def check_update_check(run):
    """The update check through WinINet against a server on the loopback address."""
    results, wine, panel_probe = run.results, run.wine, run.panel_probe
    server = UpdateServer()
    root = f"http://127.0.0.1:{server.port}"
    cases = [
        (b'"version":"1_4_9","update":true,"download":"/Plugin/Download/Windows"', "1", "/Plugin/Download/Windows"),
        (b'"version":"1_4_9","update":false,"download":"/Plugin/Download/Windows"', "2", "/Plugin/Download/Windows"),
        (b'"error":"404 Not Found"', "3", ""),
        (b"no fields here", "0", ""),
    ]
    for reply, result, path in cases:
        server.reply = reply
        server.requests.clear()
        facts = wine.run(panel_probe, "update-check", root)
        results.check(f"update check through WinINet, reply {reply[:40]!r}: result {result}",
                      facts.get("result") == result and facts.get("download path") == path,
                      f"{facts.get('result')} {facts.get('download path')!r}")
    results.check("update check: GET of /Plugin/Windows/52730418/1_4_9 on the loopback server",
                  server.requests == [("GET", "/Plugin/Windows/52730418/1_4_9", b"")], str(server.requests))
    server.requests.clear()
    server.reply = cases[0][0]
    facts = wine.run(panel_probe, "update-check", root, "post")
    results.check("update check as the 32-bit build sends it: a POST with an empty body",
                  server.requests == [("POST", "/Plugin/Windows/52730418/1_4_9", b"")] and facts.get("result") == "1",
                  str(server.requests))
    server.close()


def check_user_name_outside_ascii(run):
    """A user name outside ASCII: the shell answers in the ANSI code page, the files are
    reached by their UTF-8 names. It moves the roaming folder, so it runs last."""
    if "Velmora" not in run.by_name:
        return
    results, wine = run.results, run.wine
    roaming_name = "C:\\users\\Zo\u00eb\\AppData\\Roaming"
    reg = ("Windows Registry Editor Version 5.00\r\n\r\n"
           + "".join(f"[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\{key}]\r\n"
                     f'"AppData"="{roaming_name.replace(chr(92), chr(92) * 2)}"\r\n\r\n'
                     for key in ("User Shell Folders", "Shell Folders")))
    reg_file = run.work / "roaming.reg"
    reg_file.write_bytes(b"\xff\xfe" + reg.encode("utf-16-le"))
    wine.run("regedit", "/S", "Z:" + str(reg_file).replace("/", "\\"))
    wine.wait()
    facts = wine.run(run.panel_probe, "settings-folder")
    results.check("SHGetFolderPathA with a user name outside ASCII: the folder as UTF-8",
                  facts.get("roaming folder") == roaming_name, facts.get("roaming folder"))
    wine.run(run.probe, "VST3", run.dll(run.by_name["Velmora"], "VST3"), "--editor", run.released)
    sf = wine.prefix / "drive_c" / "users" / "Zo\u00eb" / "AppData" / "Roaming" / "Quorvel" / "Velmora" / "Settings.txt"
    results.check("Velmora VST3 under Wine: the settings file under a user name outside ASCII",
                  sf.is_file() and sf.read_bytes() == b"0", str(sf))


# In order: later phases use the sizes the plug-in phase saw, and the last one moves
# the roaming folder.
PHASES = [
    check_files,
    boot_wine,
    check_plugins_under_wine,
    check_hostile_states,
    check_deliverables,
    check_settings_at_m,
    check_shared_settings_file,
    check_platform_layer,
    check_update_check,
    check_user_name_outside_ascii,
]


def list_targets(args):
    """The plug-in format targets of every product, from the manifest of the first build folder given."""
    builds = [b for b in (args.win32, args.win64, args.linux) if b]
    if not builds:
        sys.exit("--list-targets: name a configured build folder (--win64, --win32 or --linux)")
    print(" ".join(f"{p['target']}_{fmt}" for p in products_of(builds[0]) for fmt in p["formats"]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", type=Path, required=True)
    parser.add_argument("--win64", type=Path)
    parser.add_argument("--win32", type=Path)
    parser.add_argument("--linux", type=Path)
    parser.add_argument("--deliverables", type=Path, help="the folder of the shipped files, checked too")
    parser.add_argument("--list-targets", action="store_true",
                        help="print the plug-in format targets of every product and stop")
    args = parser.parse_args()
    if args.list_targets:
        list_targets(args)
        return 0

    run = Run(args)
    for phase in PHASES:
        phase(run)

    run.wine.wait()
    shutil.rmtree(run.work, ignore_errors=True)
    print(f"{run.results.passed} passed, {run.results.failed} failed")
    return 0 if run.results.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
