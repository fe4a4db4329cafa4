# MakeIcons.py - draws the two 32 x 32 16-colour program icons as indexed PNG files.
"""Writes mossbank.png (a glider on a dark grid) and emblem.png (a cell flower on a mossy bank).

Only the standard library is used, so the icons can be redrawn anywhere: python3 MakeIcons.py
"""
import struct
import zlib

# The sixteen colours of the classic VGA palette; every pixel is an index into it.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)

# Each bright cell colour with its shadow, so the cells look raised like the program's sprites.
SHADOW = {RED: MAROON, YELLOW: OLIVE, LIME: GREEN, AQUA: TEAL, FUCHSIA: PURPLE, BLUE: NAVY,
          GREEN: GREEN, OLIVE: OLIVE}

SIZE = 32


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, pixels):
    """Writes rows of palette indices as a 4-bit indexed PNG."""
    raw = b""
    for row in pixels:
        raw += b"\0" + bytes((row[i] << 4) | row[i + 1] for i in range(0, SIZE, 2))
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 4, 3, 0, 0, 0)
    palette = b"".join(bytes(colour) for colour in PALETTE)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette)
                  + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def canvas(colour):
    return [[colour] * SIZE for _ in range(SIZE)]


def cell(pixels, left, top, side, colour):
    """A raised square: a white glint at the top left, the shadow along the right and bottom."""
    for y in range(top, top + side):
        for x in range(left, left + side):
            edge = x == left + side - 1 or y == top + side - 1
            pixels[y][x] = SHADOW.get(colour, colour) if edge else colour
    pixels[top][left] = WHITE


def grid_lines(pixels, origin, pitch, count, colour):
    end = origin + pitch * count
    for i in range(count + 1):
        line = origin + i * pitch
        for t in range(origin, end + 1):
            pixels[line][t] = colour
            pixels[t][line] = colour


def mossbank_icon():
    """A glider in mid-flight, its cells coloured by age the way the program paints them."""
    pixels = canvas(BLACK)
    grid_lines(pixels, 1, 6, 5, NAVY)
    glider = [(2, 1, RED), (3, 2, YELLOW), (1, 3, LIME), (2, 3, AQUA), (3, 3, FUCHSIA)]
    for col, row, colour in glider:
        cell(pixels, 2 + col * 6, 2 + row * 6, 5, colour)
    return pixels


def emblem_icon():
    """A flower of cells, a blinker's two phases laid over each other, growing from a mossy bank."""
    pixels = canvas(NAVY)
    for x in range(SIZE):
        top = 23 + ((x - 15.5) / 16) ** 2 * 7
        for y in range(int(top), SIZE):
            pixels[y][x] = LIME if y == int(top) and x % 3 == 0 else (GREEN if (x + y) % 2 else OLIVE)
    for y in range(13, 24):
        pixels[y][14] = GREEN
        pixels[y][15] = GREEN
    for left, top in [(10, 16), (16, 12)]:
        cell(pixels, left, top, 4, LIME)
    for left, top, colour in [(13, 1, FUCHSIA), (9, 5, FUCHSIA), (13, 5, YELLOW), (17, 5, FUCHSIA), (13, 9, FUCHSIA)]:
        cell(pixels, left, top, 4, colour)
    return pixels


if __name__ == "__main__":
    write_png("mossbank.png", mossbank_icon())
    write_png("emblem.png", emblem_icon())
