#!/usr/bin/env python3
"""Draws the nest sprite, assets/art/board/nest.svg: a woven bird's nest seen
from the front and a little above, twigs crossing round a dark bowl that the
four egg slots sit in. Standard library only; the twigs come from a fixed
seed, so the committed file changes only when this script does.

    python3 tools/make_nest_art.py [output file]

The picture is 90 x 90 art pixels (0.9 world units); the slots of
assets/data/board/nest.json are placed on its bowl.
"""
import math
import os
import random
import sys

SIZE = 90
# The outer body of twigs, and the bowl: higher than the body's centre, so
# the front wall of the nest shows thicker than the back one.
BODY = (45, 47.5, 42, 39.5)  # centre x, centre y, radius x, radius y
BOWL = (45, 44.5, 31.5, 27)
TWIG_COLOURS = ["#c99556", "#a8743d", "#8a5a2c", "#d8a867", "#7a4c24"]


def ring_point(t, angle):
    """A point of the twig ring: t = 0 on the bowl's edge, 1 on the body's."""
    bx, by, brx, bry = BOWL
    ox, oy, orx, ory = BODY
    x0, y0 = bx + brx * math.cos(angle), by + bry * math.sin(angle)
    x1, y1 = ox + orx * math.cos(angle), oy + ory * math.sin(angle)
    return x0 + (x1 - x0) * t, y0 + (y1 - y0) * t


def polyline(points):
    head, *rest = points
    return f"M{head[0]:.1f} {head[1]:.1f} " + " ".join(f"L {x:.1f} {y:.1f}" for x, y in rest)


def bowl_arc(inset, first, last, step=10):
    """Points along the bowl's edge, `inset` pixels inside it, between two
    angles in degrees (0 = right, 90 = the front)."""
    bx, by, brx, bry = BOWL
    return [(bx + (brx - inset) * math.cos(math.radians(a)), by + (bry - inset) * math.sin(math.radians(a)))
            for a in range(first, last + 1, step)]


def twig(angle, sweep, t0, t1, width, colour, bulge):
    x0, y0 = ring_point(t0, angle)
    x1, y1 = ring_point(t1, angle + sweep)
    mx, my = ring_point((t0 + t1) / 2 + bulge, angle + sweep / 2)
    return (f'  <path d="M{x0:.1f} {y0:.1f} Q {mx:.1f} {my:.1f} {x1:.1f} {y1:.1f}" fill="none" '
            f'stroke="{colour}" stroke-width="{width}" stroke-linecap="round"/>')


def nest_svg():
    rnd = random.Random(7)
    ox, oy, orx, ory = BODY
    bx, by, brx, bry = BOWL
    out = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">',
        "  <!-- Drawn by tools/make_nest_art.py. -->",
        "  <defs>",
        '    <radialGradient id="body" cx="50%" cy="40%" r="60%">',
        '      <stop offset="0%" stop-color="#a8733c"/>',
        '      <stop offset="100%" stop-color="#6b4220"/>',
        "    </radialGradient>",
        '    <linearGradient id="bowl" x1="0%" y1="0%" x2="0%" y2="100%">',
        '      <stop offset="0%" stop-color="#2a170b"/>',
        '      <stop offset="100%" stop-color="#573519"/>',
        "    </linearGradient>",
        "  </defs>",
        # A soft contact shadow, then the body with a dark outline that keeps
        # it apart from the tile.
        f'  <ellipse cx="{ox}" cy="{oy + 1.5}" rx="{orx}" ry="{ory}" fill="#2b1808" opacity="0.35"/>',
        f'  <ellipse cx="{ox}" cy="{oy}" rx="{orx}" ry="{ory}" fill="url(#body)" stroke="#3a2210" stroke-width="2"/>',
    ]
    # Woven twigs: a darker layer slanting one way, a lighter one crossing it.
    count = 22
    for i in range(count):
        angle = 2 * math.pi * i / count + rnd.uniform(-0.05, 0.05)
        colour = rnd.choice([TWIG_COLOURS[1], TWIG_COLOURS[2], TWIG_COLOURS[4]])
        out.append(twig(angle, 0.55, 0.05, 0.95, 3.2, colour, 0.15))
    for i in range(count):
        angle = 2 * math.pi * (i + 0.5) / count + rnd.uniform(-0.05, 0.05)
        colour = rnd.choice([TWIG_COLOURS[0], TWIG_COLOURS[1], TWIG_COLOURS[3]])
        out.append(twig(angle, -0.5, 0.1, 0.9, 2.4, colour, -0.1))
    # Long pale strands wound along the ring bind it together.
    for t, width, colour in [(0.3, 1.6, "#e0b476"), (0.7, 1.6, "#c48b4c"), (0.5, 1.2, "#f0cf92")]:
        start = rnd.uniform(0, 2 * math.pi)
        for part in range(3):
            a = start + part * 2.1
            points = [ring_point(t + 0.08 * math.sin(j), a + j * 0.25) for j in range(7)]
            out.append(f'  <path d="{polyline(points)}" fill="none" stroke="{colour}" stroke-width="{width}" '
                       'stroke-linecap="round" stroke-linejoin="round" opacity="0.9"/>')
    # Loose ends poking out of the outer edge.
    for i in range(9):
        a = 2 * math.pi * i / 9 + 0.3
        x0, y0 = ring_point(0.75, a)
        x1, y1 = ring_point(1.04, a + 0.22)
        out.append(f'  <path d="M{x0:.1f} {y0:.1f} L {x1:.1f} {y1:.1f}" stroke="#5e3a1a" stroke-width="1.8" '
                   'stroke-linecap="round"/>')
    # The bowl, dark, lined with a few soft strands that follow its curve.
    out.append(f'  <ellipse cx="{bx}" cy="{by}" rx="{brx}" ry="{bry}" fill="url(#bowl)" stroke="#2a1608" '
               'stroke-width="2"/>')
    for i in range(14):
        a = 2 * math.pi * i / 14 + rnd.uniform(-0.1, 0.1)
        f = rnd.uniform(0.45, 0.8)
        points = [(bx + brx * f * math.cos(a + j * 0.22), by + bry * f * math.sin(a + j * 0.22)) for j in range(4)]
        out.append(f'  <path d="{polyline(points)}" fill="none" stroke="#74492a" stroke-width="1.1" '
                   'stroke-linecap="round" stroke-linejoin="round" opacity="0.55"/>')
    # Shade under the back rim, light on the front lip.
    out.append(f'  <path d="{polyline(bowl_arc(3, 200, 340))}" fill="none" stroke="#140a04" stroke-width="4" '
               'stroke-linecap="round" stroke-linejoin="round" opacity="0.5"/>')
    out.append(f'  <path d="{polyline(bowl_arc(-1.5, 25, 155))}" fill="none" stroke="#f0c886" stroke-width="2.2" '
               'stroke-linecap="round" stroke-linejoin="round" opacity="0.85"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "art", "board", "nest.svg")
    with open(path, "w") as f:
        f.write(nest_svg())


if __name__ == "__main__":
    main()
