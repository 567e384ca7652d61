#!/usr/bin/env python3
"""Writes FILE.gz and FILE.br beside each FILE (for hosts that serve
precompressed copies: see the README), skipping copies already up to date.
gzip at level 9 with no time stamp, so the same file gives the same bytes."""
import gzip
import os
import sys

import brotli

for path in sys.argv[1:]:
    with open(path, 'rb') as f:
        data = f.read()
    for ext, pack in (('.gz', lambda d: gzip.compress(d, compresslevel=9, mtime=0)),
                      ('.br', lambda d: brotli.compress(d, quality=11))):
        out = path + ext
        if os.path.exists(out) and os.path.getmtime(out) >= os.path.getmtime(path):
            continue
        with open(out + '.tmp', 'wb') as f:
            f.write(pack(data))
        os.replace(out + '.tmp', out)
