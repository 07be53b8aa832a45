#!/usr/bin/env python3
"""Writes the game's desktop icon in the sizes the freedesktop icon theme expects: a robot's head with
glowing eyes on a rounded orange tile; and the promotion screen's bundled picture, shown until the
promotion service sends one: the same head on a night-blue field with a glowing horizon, and the
head alone for the promotion icon of the menus. Run from the
repository root:

    python3 tools/make_icons.py

The output (packaging/icons/<size>x<size>/mechmorph.png and DefaultInterstitial.png and DefaultIcon.png in
content/resources/CrossPromotion/Promotion) is committed; installing the game
copies the icons."""
import os

from make_render_textures import write_png

SIZES = (16, 24, 32, 48, 64, 128, 256)
OUT = os.path.join("packaging", "icons")
SUPERSAMPLE = 4


def rounded_box(u, v, x0, y0, x1, y1, r):
    """True when (u, v) lies in the box [x0, x1] x [y0, y1] with corners rounded by r (unit square)."""
    if u < x0 or u > x1 or v < y0 or v > y1:
        return False
    cx = min(max(u, x0 + r), x1 - r)
    cy = min(max(v, y0 + r), y1 - r)
    return (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def colour_at(u, v):
    """The icon's colour at (u, v) in the unit square, y from the top; None outside the tile."""
    if not rounded_box(u, v, 0.02, 0.02, 0.98, 0.98, 0.2):
        return None
    shade = 1.0 - 0.25 * v  # light from above
    tile = (int(240 * shade), int(128 * shade), int(32 * shade))
    if rounded_box(u, v, 0.47, 0.1, 0.53, 0.24, 0.02) or (u - 0.5) ** 2 + (v - 0.1) ** 2 <= 0.05 ** 2:
        return (40, 44, 52)  # antenna
    if rounded_box(u, v, 0.18, 0.24, 0.82, 0.8, 0.12):
        if rounded_box(u, v, 0.26, 0.38, 0.74, 0.56, 0.08):
            for ex in (0.38, 0.62):
                d = ((u - ex) ** 2 + (v - 0.47) ** 2) ** 0.5
                if d <= 0.06:
                    return (150, 245, 255)  # eye
                if d <= 0.085:
                    return (60, 190, 230)  # glow round the eye
            return (18, 22, 30)  # visor
        if rounded_box(u, v, 0.34, 0.64, 0.66, 0.72, 0.03):
            return (90, 96, 110)  # grille
        return (int(200 * (1.05 - 0.3 * v)), int(206 * (1.05 - 0.3 * v)), int(216 * (1.05 - 0.3 * v)))
    return tile


def pixel_for(size):
    def pixel(x, y):
        r = g = b = a = 0
        n = SUPERSAMPLE
        for sy in range(n):
            for sx in range(n):
                c = colour_at((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size)
                if c is not None:
                    r += c[0]
                    g += c[1]
                    b += c[2]
                    a += 1
        if a == 0:
            return (0, 0, 0, 0)
        return (r // a, g // a, b // a, 255 * a // (n * n))

    return pixel


PROMO = (640, 360)
PROMO_OUT = os.path.join("content", "resources", "CrossPromotion", "Promotion", "DefaultInterstitial.png")


def promotion_pixel(x, y):
    w, h = PROMO
    side = 200  # the head's tile, pixels
    u, v = (x + 0.5 - (w - side) / 2) / side, (y + 0.5 - 60) / side
    if 0 <= u <= 1 and 0 <= v <= 1:
        c = colour_at(u, v)
        if c is not None:
            return c + (255,)
    t = y / h
    glow = max(0.0, 1.0 - abs(t - 0.78) * 6)  # the horizon
    stripe = 10 if (x + y) // 24 % 2 == 0 else 0
    return (int(14 + 60 * glow + stripe), int(24 + 40 * glow + stripe), int(46 + 30 * t + stripe), 255)


def main():
    write_png(PROMO_OUT, PROMO[0], PROMO[1], promotion_pixel)
    write_png(os.path.join(os.path.dirname(PROMO_OUT), "DefaultIcon.png"), 128, 128, pixel_for(128))
    for size in SIZES:
        folder = os.path.join(OUT, f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, "mechmorph.png"), size, size, pixel_for(size))


if __name__ == "__main__":
    main()
