#!/usr/bin/env python3
"""Check that art/ holds exactly what the art generators draw.

Runs tools/gen_art.py, tools/gen_art_campaign.py, tools/gen_art_feedback.py,
tools/gen_art_guide.py and tools/gen_art_qa.py into a temporary folder and compares every file
they write with the one in art/, byte for byte. A
difference means a generator changed without regenerating art/, or a picture
in art/ was edited by hand (it would be lost at the next regeneration).

Usage:  python3 tools/check_art.py     exit 1 on a difference
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(os.path.dirname(HERE), "art")
GENERATORS = ["gen_art.py", "gen_art_campaign.py", "gen_art_feedback.py", "gen_art_guide.py", "gen_art_qa.py"]


def main():
    with tempfile.TemporaryDirectory() as out:
        for g in GENERATORS:
            subprocess.run([sys.executable, "-B", os.path.join(HERE, g), out], check=True)
        names = sorted(os.listdir(out))
        bad = []
        for n in names:
            mine = os.path.join(ART, n)
            if not os.path.exists(mine):
                bad.append("%s: drawn by the generators but missing from art/" % n)
                continue
            with open(os.path.join(out, n), "rb") as a, open(mine, "rb") as b:
                if a.read() != b.read():
                    bad.append("%s: art/ differs from what the generators draw" % n)
    for b in bad:
        print(b)
    if bad:
        print("%d of %d pictures differ; regenerate with: python3 tools/gen_art.py && "
              "python3 tools/gen_art_campaign.py && python3 tools/gen_art_feedback.py && "
              "python3 tools/gen_art_guide.py && python3 tools/gen_art_qa.py" % (len(bad), len(names)))
        return 1
    print("art: %d generated files match art/" % len(names))
    return 0


if __name__ == "__main__":
    sys.exit(main())
