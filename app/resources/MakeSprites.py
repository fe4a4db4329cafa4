#!/usr/bin/env python3
"""MakeSprites.py - writes the eight cell sprite bitmaps: 70 x 20 pixels, 4 bits per pixel, one colour each."""
import struct

WIDTH, HEIGHT = 70, 20

# A 16-colour palette whose entries include every sprite colour exactly.
PALETTE = [
    0x000000, 0xBF0000, 0x00BF00, 0xBFBF00, 0x0000BF, 0xBF00BF, 0x00BFBF, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
]

SPRITES = {
    "black": 0x000000, "red": 0xBF0000, "orange": 0xFF0000, "yellow": 0xFFFF00,
    "green": 0x00FF00, "blue": 0x00FFFF, "indigo": 0x0000BF, "violet": 0xBF00BF,
}


def bitmap(colour):
    index = PALETTE.index(colour)
    row_bytes = (WIDTH * 4 + 31) // 32 * 4
    row = bytes([index << 4 | index]) * (WIDTH // 2) + bytes(row_bytes - WIDTH // 2)
    pixels = row * HEIGHT
    palette = b"".join(struct.pack("<BBBB", c & 0xFF, (c >> 8) & 0xFF, c >> 16, 0) for c in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + palette + pixels


for name, colour in SPRITES.items():
    with open(f"{name}.bmp", "wb") as out:
        out.write(bitmap(colour))
