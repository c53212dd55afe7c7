#!/usr/bin/env python3
"""Compares two PNG pictures of the same frame drawn by two renderers (the desktop's llvmpipe and the
browser's software WebGL): prints the mean difference per channel and the share of pixels that differ by
more than THRESHOLD in any channel, and fails when either is over its limit or the sizes differ.

usage: compare_png.py A.png B.png [--max-mean M] [--max-share S]

Only what this check needs of PNG: 8-bit RGB or RGBA, not interlaced (what both renderers write)."""
import struct
import sys
import zlib

THRESHOLD = 48  # per channel, of 255: beyond antialiasing and rounding, a different thing drawn


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB/RGBA, not interlaced, is read here")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    rgb = bytearray()
    for line in rows:
        if bpp == 3:
            rgb += line
        else:
            for i in range(0, stride, 4):
                rgb += line[i:i + 3]
    return width, height, rgb


def main():
    args = sys.argv[1:]
    limits = {"--max-mean": 8.0, "--max-share": 0.05}
    paths = []
    while args:
        a = args.pop(0)
        if a in limits:
            limits[a] = float(args.pop(0))
        else:
            paths.append(a)
    if len(paths) != 2:
        sys.exit(__doc__)
    wa, ha, a = read_png(paths[0])
    wb, hb, b = read_png(paths[1])
    if (wa, ha) != (wb, hb):
        sys.exit(f"the pictures differ in size: {wa}x{ha} and {wb}x{hb}")
    total = 0
    differing = 0
    for i in range(0, len(a), 3):
        d = max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
        total += abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2])
        if d > THRESHOLD:
            differing += 1
    mean = total / len(a)
    share = differing / (wa * ha)
    ok = mean <= limits["--max-mean"] and share <= limits["--max-share"]
    print(f"pictures {wa}x{ha}: mean difference {mean:.2f} of 255 a channel (at most {limits['--max-mean']}), "
          f"{share * 100:.2f}% of pixels differ by more than {THRESHOLD} (at most {limits['--max-share'] * 100:.1f}%): "
          f"{'same picture' if ok else 'DIFFERENT'}")
    sys.exit(0 if ok else 1)


main()
