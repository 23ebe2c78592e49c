#!/usr/bin/env python3
"""Writes resources/veltrabasic-icon.svg from resources/veltrabasic-icon.xpm.

The XPM (32 x 32, 16 colours) is the picture's source: the program compiles it
in for its windows. The desktop's icon theme wants a scalable file, so the same
pixels are written as SVG squares, one rectangle per run of equal pixels in a
row. Run it again after editing the XPM; the test ProgramIcon.SvgShowsTheSamePixels
fails while the two differ.
"""
import os
import re
import sys


def read_xpm(path):
    strings = re.findall(r'"([^"]*)"', open(path, encoding="ascii").read())
    width, height, ncolours, cpp = map(int, strings[0].split()[:4])
    palette = {}
    for entry in strings[1:1 + ncolours]:
        key, colour = entry[:cpp], entry[cpp:].split()[-1]
        palette[key] = None if colour.lower() == "none" else colour.upper()
    rows = strings[1 + ncolours:1 + ncolours + height]
    pixels = [[palette[row[x * cpp:(x + 1) * cpp]] for x in range(width)] for row in rows]
    return width, height, pixels


def svg(width, height, pixels):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- The program's icon: a braille cell on a talking device, with sound waves.",
             "     Generated from veltrabasic-icon.xpm by tools/make_icon_svg.py: edit the XPM. -->",
             '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
             'shape-rendering="crispEdges">' % (width, height, width, height)]
    for y, row in enumerate(pixels):
        x = 0
        while x < width:
            colour = row[x]
            end = x
            while end < width and row[end] == colour:
                end += 1
            if colour:
                lines.append('  <rect x="%d" y="%d" width="%d" height="1" fill="%s"/>'
                             % (x, y, end - x, colour))
            x = end
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def main():
    resources = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    width, height, pixels = read_xpm(os.path.join(resources, "veltrabasic-icon.xpm"))
    with open(os.path.join(resources, "veltrabasic-icon.svg"), "w", encoding="ascii") as out:
        out.write(svg(width, height, pixels))
    return 0


if __name__ == "__main__":
    sys.exit(main())
