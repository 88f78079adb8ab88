#!/usr/bin/env python3
"""Writes the HUD's resource icons (assets/icons/*.png): 64 x 64 white shapes whose alpha is
the mask the UI tints with the icon's colour. Each icon is a few flat facets of different
brightness, so it reads as a thing (ingots, a nugget, a crystal, a banknote) and not as a square.
Edit the shapes here and run it; commit the script and the images together."""
import struct
import zlib
from pathlib import Path

SIZE = 64
SAMPLES = 4  # per axis, for smooth edges
OUT = Path(__file__).resolve().parent.parent / "assets" / "icons"


def inside(polygon, x, y):
    hit = False
    for i in range(len(polygon)):
        (x0, y0), (x1, y1) = polygon[i], polygon[i - 1]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def ellipse(cx, cy, rx, ry, steps=40):
    import math
    return [(cx + rx * math.cos(2 * math.pi * i / steps), cy + ry * math.sin(2 * math.pi * i / steps))
            for i in range(steps)]


def draw(facets):
    """facets: (polygon, brightness) in paint order; later facets cover earlier ones."""
    alpha = bytearray(SIZE * SIZE)
    shade = bytearray(SIZE * SIZE)
    for py in range(SIZE):
        for px in range(SIZE):
            covered, light = 0, 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x, y = px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES
                    value = None
                    for polygon, brightness in facets:
                        if inside(polygon, x, y):
                            value = brightness
                    if value is not None:
                        covered += 1
                        light += value
            i = py * SIZE + px
            alpha[i] = round(255 * covered / SAMPLES ** 2)
            shade[i] = round(255 * light / covered) if covered else 0
    rows = b"".join(b"\0" + bytes(v for i in range(y * SIZE, (y + 1) * SIZE)
                                  for v in (shade[i], shade[i], shade[i], alpha[i])) for y in range(SIZE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


ICONS = {
    # Ingots: three bars stacked two and one, each with a bright top and a shaded front.
    "iron": [face for x, y in ((4, 36), (32, 36), (18, 20)) for face in (
        ([(x + 4, y), (x + 24, y), (x + 28, y + 6), (x, y + 6)], 1.0),
        ([(x, y + 6), (x + 28, y + 6), (x + 26, y + 16), (x + 2, y + 16)], 0.62))],
    # A nugget: a lumpy stone with bright and dark facets.
    "gold": [([(14, 30), (22, 16), (36, 12), (50, 20), (56, 34), (48, 50), (30, 54), (14, 46)], 0.7),
             ([(22, 16), (36, 12), (50, 20), (38, 30), (24, 28)], 1.0),
             ([(24, 28), (38, 30), (48, 50), (30, 54)], 0.85),
             ([(14, 30), (24, 28), (30, 54), (14, 46)], 0.5)],
    # A crystal: a tall shard with a smaller one beside it, faceted.
    "crystal": [([(30, 4), (42, 18), (40, 56), (24, 58), (20, 18)], 0.75),
                ([(30, 4), (42, 18), (34, 22)], 1.0),
                ([(34, 22), (42, 18), (40, 56), (33, 58)], 0.95),
                ([(12, 30), (20, 24), (24, 34), (22, 58), (12, 56)], 0.55),
                ([(48, 26), (56, 34), (54, 58), (44, 58), (44, 32)], 0.65)],
    # A banknote: a bill with a darker medallion in its middle and marked corners.
    "money": [([(4, 16), (60, 16), (60, 48), (4, 48)], 1.0),
              ([(8, 20), (56, 20), (56, 44), (8, 44)], 0.78),
              (ellipse(32, 32, 9, 9), 1.0),
              (ellipse(32, 32, 5.5, 5.5), 0.6),
              ([(10, 22), (16, 22), (16, 26), (10, 26)], 1.0),
              ([(48, 38), (54, 38), (54, 42), (48, 42)], 1.0)],
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, facets in ICONS.items():
        (OUT / f"{name}.png").write_bytes(draw(facets))
        print(f"wrote assets/icons/{name}.png")


if __name__ == "__main__":
    main()
