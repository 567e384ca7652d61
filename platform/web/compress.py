#!/usr/bin/env python3
"""Writes FILE.gz and FILE.br beside each FILE (for hosts that serve
precompressed copies: see the README), skipping copies already up to date.

The .gz is zopfli's when Debian's zopfli is there: any gzip reader takes it,
and it is 4-9 % smaller than gzip -9 (about 15 KB less before the first
frame, at 180 KiB/s most of a tenth of a second). Without zopfli, gzip at
level 9. Neither writes a time stamp, so the same file gives the same bytes."""
import gzip
import os
import shutil
import subprocess
import sys

import brotli

ZOPFLI = shutil.which('zopfli')


def gz(path, data):
    if ZOPFLI:
        return subprocess.run([ZOPFLI, '-c', path], check=True, stdout=subprocess.PIPE).stdout
    return gzip.compress(data, compresslevel=9, mtime=0)


for path in sys.argv[1:]:
    with open(path, 'rb') as f:
        data = f.read()
    for ext, pack in (('.gz', gz), ('.br', lambda p, d: brotli.compress(d, quality=11))):
        out = path + ext
        if os.path.exists(out) and os.path.getmtime(out) >= os.path.getmtime(path):
            continue
        packed = pack(path, data)
        # A copy that does not give the file back would be served as it.
        if (gzip.decompress(packed) if ext == '.gz' else brotli.decompress(packed)) != data:
            sys.exit(f'compress.py: the {ext} copy of {path} does not give it back')
        with open(out + '.tmp', 'wb') as f:
            f.write(packed)
        os.replace(out + '.tmp', out)
