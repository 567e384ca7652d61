#!/usr/bin/env python3
"""Check that the source folders include one way: down the layers.

Layers, lowest first (docs/engine.md explains them):

    audio/ platform/ progress/ levels/ board/ screens/ maps/ map2/
    practice/ scenes/ devtools/ app/

A file may include its own folder and the folders below it, never one above.
Inside platform/, the backends (platform/sdl/, platform/headless/,
platform/web/) are leaves: no other code includes a backend except app/,
which picks one, and no backend includes another (code two backends share
lives beside them). SDL, X11 and browser headers are included by backends only. Nor may a file
declare `extern` a function that only a higher layer defines: that joins
the layers at link time, upward, where no include shows it.
Tests, benchmarks, fuzzers and tools may include anything.

Usage:  python3 tools/check_layers.py [--root DIR]     exit 1 on a violation
        python3 tools/check_layers.py --self-test      checks the checker
"""

import os
import re
import sys
import tempfile

LAYERS = ["audio", "platform", "progress", "levels", "board", "screens", "maps", "map2",
          "practice", "scenes", "devtools", "app"]
BACKENDS = ["sdl", "headless", "web"]
# Top-level folders outside the layers that may hold C++ and include anything.
FREE = {"tests", "bench", "fuzz", "tools", "cmake", "docs", "art"}
SOURCE = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc")
QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SYSTEM = re.compile(r'^\s*#\s*include\s*<([^>]+)>')
# Window-system and browser headers: backends only.
BACKEND_ONLY = re.compile(r"^(SDL2?/|SDL[_.]|emscripten|X11/)")
# `extern int f(...);` — a function declared here, defined elsewhere.
EXTERN_FN = re.compile(r'^\s*extern\s+(?!"C")[^;=(]*?\b(\w+)\s*\([^;]*\)\s*;')
# A function definition at namespace level: starts in column 0, names the
# function (maybe qualified) and opens its body on the same line or the next.
DEFINITION = re.compile(r'^(?!extern\b|typedef\b|using\b|return\b|#)[A-Za-z_][\w:<>,\*& ]*?[\s\*&](?:\w+::)*(\w+)\s*\(')


def backend_of(rel):
    """The backend folder a path is in ("sdl", ...), or None."""
    parts = rel.split("/")
    if len(parts) > 2 and parts[0] == "platform" and parts[1] in BACKENDS:
        return parts[1]
    return None


def check_file(rel, text):
    """Problems of one source file, as "file:line: message" strings."""
    out = []
    top = rel.split("/")[0]
    level = LAYERS.index(top)
    own_backend = backend_of(rel)
    for n, line in enumerate(text.splitlines(), 1):
        m = QUOTED.match(line)
        if m:
            inc = m.group(1)
            if "/" not in inc:
                out.append("%s:%d: includes \"%s\" without its folder" % (rel, n, inc))
                continue
            itop = inc.split("/")[0]
            if itop in LAYERS:
                if LAYERS.index(itop) > level:
                    out.append("%s:%d: includes %s, but %s/ is above %s/" % (rel, n, inc, itop, top))
                    continue
                ib = backend_of(inc)
                if ib and ib != own_backend and top != "app":
                    who = "the %s backend" % own_backend if own_backend else "%s/ code" % top
                    out.append("%s:%d: includes %s: %s may not use the %s backend" % (rel, n, inc, who, ib))
            elif itop in FREE:
                out.append("%s:%d: includes %s from %s/, which game code may not use" % (rel, n, inc, itop))
            continue
        m = SYSTEM.match(line)
        if m and BACKEND_ONLY.match(m.group(1)) and not own_backend:
            out.append("%s:%d: includes <%s>, which only the backends may" % (rel, n, m.group(1)))
    return out


def sources(root):
    """Repository-relative paths of the layer folders' source files."""
    for top in LAYERS:
        base = os.path.join(root, top)
        for d, _, files in os.walk(base):
            for name in sorted(files):
                if name.endswith(SOURCE):
                    full = os.path.join(d, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/")


def unlisted_folders(root):
    """Top-level folders with C++ that are neither a layer nor free to use."""
    out = []
    for top in sorted(os.listdir(root)):
        full = os.path.join(root, top)
        if top.startswith(".") or top in LAYERS or top in FREE or not os.path.isdir(full):
            continue
        if os.path.exists(os.path.join(full, "CMakeCache.txt")):
            continue  # a build folder
        for d, _, files in os.walk(full):
            if any(f.endswith(SOURCE) for f in files):
                out.append("%s/: holds C++ but is not in the layer list (tools/check_layers.py)" % top)
                break
    return out


def definitions(text):
    """Names of the functions a source file defines at namespace level."""
    names = set()
    lines = text.splitlines()
    for i, line in enumerate(lines):
        m = DEFINITION.match(line)
        if not m or line.rstrip().endswith(";"):
            continue
        rest = line[m.end():] + " " + (lines[i + 1] if i + 1 < len(lines) else "")
        if "{" in rest and ";" not in rest.split("{")[0]:
            names.add(m.group(1))
    return names


def upward_externs(texts):
    """`extern` declarations of functions only a higher layer defines."""
    defined = {}  # function name -> lowest layer index that defines it
    for rel, text in texts.items():
        level = LAYERS.index(rel.split("/")[0])
        for name in definitions(text):
            defined[name] = min(level, defined.get(name, level))
    out = []
    for rel, text in texts.items():
        top = rel.split("/")[0]
        level = LAYERS.index(top)
        for n, line in enumerate(text.splitlines(), 1):
            m = EXTERN_FN.match(line)
            if m and defined.get(m.group(1), level) > level:
                above = LAYERS[defined[m.group(1)]]
                out.append("%s:%d: declares extern %s(), which %s/ defines, above %s/" % (rel, n, m.group(1), above, top))
    return out


def check(root):
    problems = []
    texts = {}
    for rel in sources(root):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as fh:
            texts[rel] = fh.read()
        problems += check_file(rel, texts[rel])
    return problems + upward_externs(texts) + unlisted_folders(root)


def self_test():
    """Plants each kind of fault in a small tree and expects it to be caught."""
    cases = [
        # (files, expected fragment or None for clean); a single file may
        # be given as (file, contents, expected)
        ([("progress/a.cpp", 'extern void onEntered();\nvoid f() { onEntered(); }\n'),
          ("scenes/b.cpp", 'namespace game {\nvoid onEntered() {\n}\n}\n')],
         "declares extern onEntered(), which scenes/ defines, above progress/"),
        ([("scenes/a.cpp", 'extern int helper(int x);\n'),
          ("board/b.cpp", 'int helper(int x)\n{\n  return x;\n}\n')], None),
        ([("board/a.cpp", 'extern "C" void js_call();\nextern int counter;\n'),
          ("scenes/b.cpp", 'void js_call() {}\nint counter = 0;\n')], None),
        ("board/a.cpp", '#include "progress/param.h"\n#include "board/b.h"\n', None),
        ("progress/a.cpp", '#include "board/tab3.h"\n', "board/ is above progress/"),
        ("practice/a.cpp", '#include "scenes/game.h"\n', "scenes/ is above practice/"),
        ("board/c.cpp", '#include "tab3.h"\n', "without its folder"),
        ("maps/a.cpp", '#include <SDL2/SDL.h>\n', "only the backends"),
        ("platform/frame.cpp", '#include <X11/Xlib.h>\n', "only the backends"),
        ("platform/sdl/a.cpp", '#include <SDL.h>\n#include "audio/synth.h"\n', None),
        ("platform/web/a.cpp", '#include "platform/sdl/screen_fit.h"\n', "may not use the sdl backend"),
        ("platform/engine.cpp", '#include "platform/headless/h.h"\n', "may not use the headless backend"),
        ("app/main.cpp", '#include "platform/headless/h.h"\n#include "scenes/game.h"\n', None),
        ("scenes/a.cpp", '#include "tests/harness.h"\n', "game code may not use"),
        ("oddity/a.cpp", '', "not in the layer list"),
    ]
    failed = 0
    for case in cases:
        files, want = (case[0], case[1]) if len(case) == 2 else ([(case[0], case[1])], case[2])
        with tempfile.TemporaryDirectory() as root:
            for rel, text in files:
                full = os.path.join(root, rel)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w") as fh:
                    fh.write(text)
            got = check(root)
        ok = (not got) if want is None else (len(got) == 1 and want in got[0])
        if not ok:
            failed += 1
            print("self-test %s: expected %s, got %s" % (files[0][0], want or "no problem", got))
    print("self-test: %d of %d cases as expected" % (len(cases) - failed, len(cases)))
    return failed == 0


def main():
    args = sys.argv[1:]
    if args == ["--self-test"]:
        return 0 if self_test() else 1
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if len(args) == 2 and args[0] == "--root":
        root = args[1]
    elif args:
        print("usage: check_layers.py [--root DIR | --self-test]", file=sys.stderr)
        return 2
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print("%d problem(s) against the layers (lowest first: %s)" % (len(problems), ", ".join(LAYERS)))
        return 1
    print("layers: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
