#!/usr/bin/env python3
"""Draws the battle stage's background, assets/art/stage/background.svg: a
strip of hills, meadow and earth bank that repeats without a seam, so that
copies laid side by side make a ground as long as the march needs. Every
outline is a sum of sines whose periods divide the strip's width, and every
tree, rock, tuft and flower near an edge is drawn again one width over, so
the right edge continues into the left one. Standard library only; the
scatter comes from a fixed seed.

    python3 tools/make_stage_art.py [output file]

The strip is WIDTH art pixels (100 to a world unit): an eighth of the march's
shift of 64.55832 units, so the stage looks the same before and after a march,
and right at every point between.
"""
import math
import os
import random
import sys

MARCH = 64.55832
WIDTH = MARCH / 8 * 100  # 806.979 art pixels
HEIGHT = 310
HORIZON = 150  # where the meadow meets the hills
BANK = 282  # where the meadow meets the earth bank


def wave(x, base, terms):
    return base + sum(a * math.sin(2 * math.pi * k * x / WIDTH + phase) for k, a, phase in terms)


def outline(base, terms, bottom, step=6.0):
    n = int(math.ceil(WIDTH / step))
    pts = [(i * WIDTH / n, wave(i * WIDTH / n, base, terms)) for i in range(n + 1)]
    d = f"M0 {bottom} " + " ".join(f"L {x:.2f} {y:.2f}" for x, y in pts) + f" L {WIDTH:.3f} {bottom} Z"
    return d, pts


def wrapped(x, reach):
    """x and its copies one width over, where something of size reach would
    cross an edge."""
    out = [x]
    if x < reach:
        out.append(x + WIDTH)
    if x > WIDTH - reach:
        out.append(x - WIDTH)
    return out


def main():
    rnd = random.Random(11)
    far = [(1, 10, 0.3), (2, 8, 1.9), (3, 5, 4.0), (5, 3, 0.7)]
    near = [(1, 9, 2.2), (2, 7, 5.1), (4, 4, 0.9), (7, 2, 3.3)]
    edge = [(3, 2.5, 1.1), (8, 1.5, 2.6), (13, 1, 0.4)]
    far_d, _ = outline(70, far, HORIZON + 10)
    near_d, near_pts = outline(112, near, HORIZON + 10)
    meadow_d, meadow_pts = outline(HORIZON, edge, BANK + 4)
    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH:.3f}" height="{HEIGHT}" viewBox="0 0 {WIDTH:.3f} {HEIGHT}">',
        "  <!-- The battle stage's ground, repeating left to right without a seam: hazy far hills,",
        "       green near hills with trees, the meadow the fighters walk on, and the earth bank",
        "       above the board. Drawn by tools/make_stage_art.py. -->",
        "  <defs>",
        '    <linearGradient id="far" x1="0%" y1="0%" x2="0%" y2="100%">',
        '      <stop offset="0%" stop-color="#a9c9c4"/><stop offset="100%" stop-color="#c7dfd2"/></linearGradient>',
        '    <linearGradient id="near" x1="0%" y1="0%" x2="0%" y2="100%">',
        '      <stop offset="0%" stop-color="#8dbb78"/><stop offset="100%" stop-color="#6c9f5c"/></linearGradient>',
        '    <linearGradient id="meadow" x1="0%" y1="0%" x2="0%" y2="100%">',
        '      <stop offset="0%" stop-color="#8cc463"/><stop offset="100%" stop-color="#5e9a45"/></linearGradient>',
        '    <linearGradient id="bank" x1="0%" y1="0%" x2="0%" y2="100%">',
        '      <stop offset="0%" stop-color="#8a5c34"/><stop offset="100%" stop-color="#5a3a1e"/></linearGradient>',
        "  </defs>",
        f'  <path d="{far_d}" fill="url(#far)"/>',
        f'  <path d="{near_d}" fill="url(#near)"/>',
    ]
    # Trees standing on the near hills.
    trees = []
    for i in range(9):
        x = (i + rnd.uniform(0.15, 0.85)) * WIDTH / 9
        trees.append((x, rnd.uniform(0.8, 1.25), rnd.choice(["#5a8a4b", "#4f7f42", "#628f4f"])))
    for x0, size, colour in trees:
        for x in wrapped(x0, 20 * size):
            y = wave(x % WIDTH, 112, near) + 4
            out.append(f'  <path d="M{x - 2 * size:.1f} {y:.1f} L {x + 2 * size:.1f} {y:.1f} L {x + 2 * size:.1f} {y - 10 * size:.1f} '
                       f'L {x - 2 * size:.1f} {y - 10 * size:.1f} Z" fill="#5c4630"/>')
            out.append(f'  <ellipse cx="{x:.1f}" cy="{y - 18 * size:.1f}" rx="{10 * size:.1f}" ry="{14 * size:.1f}" fill="{colour}"/>')
    # The meadow and its bright far edge.
    out.append(f'  <path d="{meadow_d}" fill="url(#meadow)"/>')
    edge_line = "M" + " L ".join(f"{x:.2f} {y:.2f}" for x, y in meadow_pts)
    out.append(f'  <path d="{edge_line}" fill="none" stroke="#a9d97b" stroke-width="3"/>')
    # A worn path across the meadow, where the fighters march.
    path_top, _ = outline(212, [(2, 4, 0.5), (5, 2, 2.0)], 0)
    top_pts = [(i * WIDTH / 120, wave(i * WIDTH / 120, 212, [(2, 4, 0.5), (5, 2, 2.0)])) for i in range(121)]
    bottom_pts = [(x, y + 26 + 3 * math.sin(2 * math.pi * 3 * x / WIDTH)) for x, y in top_pts]
    band = ("M" + " L ".join(f"{x:.2f} {y:.2f}" for x, y in top_pts) + " L " +
            " L ".join(f"{x:.2f} {y:.2f}" for x, y in reversed(bottom_pts)) + " Z")
    out.append(f'  <path d="{band}" fill="#c9b27a" opacity="0.55"/>')
    # Tufts along the far edge, strokes of grass, flowers and rocks.
    out.append('  <g fill="#7db657">')
    for i in range(14):
        x0 = (i + rnd.uniform(0.2, 0.8)) * WIDTH / 14
        for x in wrapped(x0, 16):
            y = wave(x % WIDTH, HORIZON, edge) + 1
            out.append(f'    <path d="M{x - 7:.1f} {y:.1f} L {x - 3:.1f} {y - 11:.1f} L {x:.1f} {y - 2:.1f} L {x + 4:.1f} {y - 13:.1f} L {x + 7:.1f} {y:.1f} Z"/>')
    out.append("  </g>")
    out.append('  <g stroke="#4f8a3a" stroke-width="2" stroke-linecap="round" opacity="0.45">')
    for i in range(30):
        x0, y = rnd.uniform(0, WIDTH), rnd.uniform(HORIZON + 18, BANK - 10)
        for x in wrapped(x0, 10):
            out.append(f'    <path d="M{x:.1f} {y:.1f} L {x + 3:.1f} {y - 8:.1f}"/> <path d="M{x + 6:.1f} {y + 1:.1f} L {x + 6:.1f} {y - 7:.1f}"/>')
    out.append("  </g>")
    for i in range(12):
        x0, y = rnd.uniform(0, WIDTH), rnd.uniform(HORIZON + 14, BANK - 14)
        colour = rnd.choice(["#f3f0c8", "#f5b8c8", "#fff27a", "#ffffff"])
        for x in wrapped(x0, 6):
            out.append(f'  <circle cx="{x:.1f}" cy="{y:.1f}" r="2.6" fill="{colour}" opacity="0.85"/>')
    for i in range(4):
        x0, y = (i + rnd.uniform(0.2, 0.8)) * WIDTH / 4, rnd.uniform(HORIZON + 30, BANK - 20)
        r = rnd.uniform(7, 11)
        for x in wrapped(x0, r + 2):
            out.append(f'  <path d="M{x - r:.1f} {y:.1f} C {x - r:.1f} {y - r:.1f}, {x + r:.1f} {y - r * 1.1:.1f}, {x + r:.1f} {y:.1f} Z" '
                       f'fill="#9a9a8e" stroke="#5e5e56" stroke-width="2"/>')
    # The earth bank at the foot of the meadow.
    bank_d, bank_pts = outline(BANK, [(4, 2, 0.2), (9, 1.2, 1.4)], HEIGHT)
    out.append(f'  <path d="{bank_d}" fill="url(#bank)"/>')
    out.append("  <path d=\"M" + " L ".join(f"{x:.2f} {y:.2f}" for x, y in bank_pts) +
               '" fill="none" stroke="#4a7a36" stroke-width="4"/>')
    out.append("</svg>")
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "art", "stage",
                                                               "background.svg")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")
    with open(os.path.splitext(path)[0] + ".json", "w") as f:
        # Pivot at the centre, as the stage lays its strips out.
        f.write('{"pivot": [0.5, 0.5], "pixelsPerUnit": 100}\n')


if __name__ == "__main__":
    main()
