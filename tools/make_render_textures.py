#!/usr/bin/env python3
"""Writes the small PNG pictures of content/textures that are drawn from files rather than recipes:
the health-bar strip (red to green), a panel plate, the rounded face of UI panels and buttons (white,
tinted by each image; drawn sliced so the corners keep their size) and the red glow at the screen's
edge that flashes when the player is hit. Run from the repository root; the output is
committed, so the game never runs this."""
import struct
import zlib


def write_png(path, width, height, pixel):
    """A small RGBA picture at `path`; pixel(x, y) gives (r, g, b, a) with y from the top."""
    rows = b""
    for y in range(height):
        rows += b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def lerp(a, b, t):
    return int(round(a + (b - a) * t))


def health(x, y):
    t = x / 127
    r, g = (lerp(220, 240, t * 2), lerp(50, 200, t * 2)) if t < 0.5 else (lerp(240, 60, t * 2 - 1), lerp(200, 200, t * 2 - 1))
    shade = 1.0 - 0.35 * abs(y - 7.5) / 7.5  # a rounded look across the bar
    return (int(r * shade), int(g * shade), int(50 * shade), 255)


def plate(x, y):
    edge = min(x, y, 63 - x, 63 - y)
    base = 150 if edge > 3 else 200 if edge > 1 else 90
    rivet = any((x - cx) ** 2 + (y - cy) ** 2 < 5 for cx in (8, 55) for cy in (8, 55))
    v = 230 if rivet else base + ((x * 7 + y * 13) % 9)
    return (v, v, min(255, v + 12), 255)


ROUND = 48      # side of the rounded face, pixels
RADIUS = 14     # its corner radius
EDGE = 64       # side of the hit glow


def rounded(x, y):
    # Distance outside the rounded rectangle, sampled at the pixel's centre; one pixel of soft edge.
    cx = min(max(x + 0.5, RADIUS), ROUND - RADIUS)
    cy = min(max(y + 0.5, RADIUS), ROUND - RADIUS)
    d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5 - RADIUS
    a = max(0.0, min(1.0, 0.5 - d))
    return (255, 255, 255, int(round(255 * a)))


def hit_edge(x, y):
    # Strongest at the border, gone a third of the way in.
    edge = min(x + 0.5, y + 0.5, EDGE - x - 0.5, EDGE - y - 0.5) / (EDGE / 3)
    a = max(0.0, 1.0 - edge) ** 2
    return (255, 30, 20, int(round(220 * a)))


if __name__ == "__main__":
    write_png("content/textures/ui/Rounded.png", ROUND, ROUND, rounded)
    write_png("content/textures/ui/HitEdge.png", EDGE, EDGE, hit_edge)
    write_png("content/textures/HealthBar.png", 128, 16, health)
    write_png("content/textures/MetalPlate.png", 64, 64, plate)
