#!/usr/bin/env python3
"""Writes the Windows icon (32x32, 32-bit with alpha) from the window icon's XPM, so that both
windows show one picture: scripts/dev/xpm-to-ico.py window/qt/MainIcon.xpm program/windows/MainIcon.ico"""
import re
import struct
import sys

source, target = sys.argv[1], sys.argv[2]
rows = re.findall(r'"([^"]*)"', open(source).read())
width, height, colours, per = map(int, rows[0].split())
palette = {}
for line in rows[1:1 + colours]:
    key, value = line[:per], line[per:].split()[-1]
    palette[key] = None if value == "None" else tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
pixels = rows[1 + colours:1 + colours + height]

xor = bytearray()
mask_rows = []
for y in reversed(range(height)):  # bottom-up
    mask = 0
    for x in range(width):
        colour = palette[pixels[y][x * per:(x + 1) * per]]
        if colour is None:
            xor += bytes((0, 0, 0, 0))
            mask |= 1 << (width - 1 - x)
        else:
            r, g, b = colour
            xor += bytes((b, g, r, 255))
    mask_rows.append(mask.to_bytes(width // 8, "big").ljust((width // 8 + 3) // 4 * 4, b"\0"))
header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(xor), 0, 0, 0, 0)
image = header + bytes(xor) + b"".join(mask_rows)
with open(target, "wb") as out:
    out.write(struct.pack("<HHH", 0, 1, 1))
    out.write(struct.pack("<BBBBHHII", width, height, 0, 0, 1, 32, len(image), 6 + 16))
    out.write(image)
