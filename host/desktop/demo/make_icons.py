#!/usr/bin/env python3
"""Draws the demo box's app icons: a rounded tile in the app's colour with a
simple white symbol for its kind. Only the standard library is used, so the
PNGs can be redrawn anywhere: python3 make_icons.py (writes icons/*.png)."""

import math
import os
import struct
import zlib

SIZE = 128
SAMPLES = 3  # per side, for smooth edges

# name -> (colour, symbol)
ICONS = {
    "livetv": ((214, 64, 69), "screen"),
    "video": ((236, 128, 36), "play"),
    "market": ((46, 160, 92), "bag"),
    "movies": ((180, 52, 120), "play"),
    "kids": ((250, 176, 40), "star"),
    "music": ((122, 74, 206), "note"),
    "radio": ((70, 110, 200), "waves"),
    "photos": ((32, 156, 180), "sun"),
    "weather": ((56, 148, 230), "sun"),
    "news": ((90, 96, 110), "lines"),
    "chess": ((60, 60, 70), "grid"),
    "racing": ((220, 40, 40), "arrow"),
    "puzzle": ((150, 190, 40), "grid"),
    "karaoke": ((230, 80, 160), "note"),
    "fitness": ((40, 170, 150), "ring"),
    "files": ((110, 120, 140), "lines"),
    "browser": ((40, 120, 210), "ring"),
    "settings": ((100, 100, 110), "gear"),
    "cleaner": ((60, 180, 220), "star"),
    "speedtest": ((240, 100, 50), "arrow"),
    "recipes": ((200, 120, 60), "ring"),
    "sports": ((30, 140, 70), "ring"),
}


def rounded_tile(x, y):
    r = 26
    cx = min(max(x, r), SIZE - r)
    cy = min(max(y, r), SIZE - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def symbol(kind, x, y):
    c = SIZE / 2
    dx, dy = x - c, y - c
    d = math.hypot(dx, dy)
    if kind == "play":
        return 44 <= x <= 92 and abs(dy) <= (92 - x) * 0.6
    if kind == "screen":
        return (30 <= x <= 98 and 36 <= y <= 84 and not (36 <= x <= 92 and 42 <= y <= 78)) or (
            56 <= x <= 72 and 84 <= y <= 94) or (44 <= x <= 84 and 94 <= y <= 98)
    if kind == "bag":
        return (34 <= x <= 94 and 50 <= y <= 96) or (20 <= math.hypot(x - c, y - 50) <= 26 and y < 50)
    if kind == "star":
        a = math.atan2(dy, dx)
        return d <= 22 + 16 * (0.5 + 0.5 * math.cos(5 * a + math.pi / 2))
    if kind == "note":
        return math.hypot(x - 52, y - 86) <= 12 or (60 <= x <= 66 and 34 <= y <= 86) or (
            60 <= x <= 90 and 30 <= y <= 40)
    if kind == "waves":
        return any(abs(math.hypot(x - 40, y - 88) - r) <= 4 for r in (18, 34, 50)) and x >= 40 and y <= 88 or (
            math.hypot(x - 40, y - 88) <= 7)
    if kind == "sun":
        a = math.atan2(dy, dx)
        return d <= 18 or (26 <= d <= 38 and math.cos(8 * a) > 0.6)
    if kind == "lines":
        return 32 <= x <= 96 and any(abs(y - ly) <= 4 for ly in (40, 56, 72, 88))
    if kind == "grid":
        return 30 <= x <= 98 and 30 <= y <= 98 and ((int((x - 30) // 17) + int((y - 30) // 17)) % 2 == 0)
    if kind == "arrow":
        return (30 <= x <= 70 and abs(dy) <= 8) or (70 <= x <= 98 and abs(dy) <= (98 - x))
    if kind == "ring":
        return 24 <= d <= 36
    if kind == "gear":
        a = math.atan2(dy, dx)
        return (14 <= d <= 30) or (30 < d <= 40 and math.cos(8 * a) > 0.3)
    return False


def pixel(colour, kind, px, py):
    tile = white = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES
            y = py + (sy + 0.5) / SAMPLES
            if rounded_tile(x, y):
                tile += 1
                if symbol(kind, x, y):
                    white += 1
    n = SAMPLES * SAMPLES
    if tile == 0:
        return (0, 0, 0, 0)
    shade = 1.0 - 0.25 * py / SIZE  # lighter at the top
    base = [min(255, int(ch * shade + 30 * (1 - py / SIZE))) for ch in colour]
    w = white / tile
    rgb = [int(b * (1 - w) + 255 * w) for b in base]
    return (rgb[0], rgb[1], rgb[2], int(255 * tile / n))


def write_png(path, rows):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
    os.makedirs(out, exist_ok=True)
    for name, (colour, kind) in ICONS.items():
        rows = [[pixel(colour, kind, x, y) for x in range(SIZE)] for y in range(SIZE)]
        write_png(os.path.join(out, name + ".png"), rows)


if __name__ == "__main__":
    main()
