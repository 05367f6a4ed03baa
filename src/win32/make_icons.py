#!/usr/bin/env python3
"""Draws the Windows program's pictures as .ico files, at build time: the program
icon (the picture of packaging/pikorem.svg) and the pictures of the toolbar and
the dialogs' buttons, the same drawings as the Linux window's. Each is drawn on
a 32 x 32 grid and rendered, antialiased, at 16, 24, 32 and 48 pixels.

    make_icons.py OUTPUT_FOLDER
"""
import math
import struct
import sys

SIZES = (16, 24, 32, 48)
SUB = 4  # samples per pixel and axis


def rgb(value):
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


def inside(poly, x, y):
    hit = False
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def segment_distance(x, y, a, b):
    (x1, y1), (x2, y2) = a, b
    dx, dy = x2 - x1, y2 - y1
    length = dx * dx + dy * dy
    t = 0 if length == 0 else max(0, min(1, ((x - x1) * dx + (y - y1) * dy) / length))
    return math.hypot(x - (x1 + t * dx), y - (y1 + t * dy))


def near(points, x, y, width, closed):
    n = len(points)
    last = n if closed else n - 1
    return any(segment_distance(x, y, points[i], points[(i + 1) % n]) <= width / 2
               for i in range(last))


def circle(cx, cy, r, steps=32):
    return [(cx + r * math.cos(2 * math.pi * k / steps), cy + r * math.sin(2 * math.pi * k / steps))
            for k in range(steps)]


def rounded(x, y, w, h, r, steps=6):
    corners = ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90),
               (x + r, y + r, 180))
    points = []
    for cx, cy, start in corners:
        for k in range(steps + 1):
            a = math.radians(start + 90 * k / steps)
            points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def rect(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


# A drawing is a list of shapes: (points, fill colour or None, outline colour or
# None, outline width, closed).
def shape(points, fill=None, outline=None, width=1.5, closed=True):
    return (points, fill, outline, width, closed)


def folder(x, y, w, h):
    outline = 0xB07A10
    back = [(x, y + 3), (x + w * 0.38, y + 3), (x + w * 0.48, y + 6), (x + w, y + 6), (x + w, y + h),
            (x, y + h)]
    return [shape(back, 0xF6C344, outline), shape(rect(x, y + 9, w, h - 9), 0xFBD86E, outline)]


def program():
    arrow = [(13, 11), (19, 11), (19, 17), (23, 17), (16, 25), (9, 17), (13, 17)]
    return folder(2, 4, 28, 24) + [shape(arrow, 0x2E7DD1, 0x1D4E89, 1.2)]


def start():
    return [shape([(9, 5), (26, 16), (9, 27)], 0x3CB34A, 0x1E7A2E)]


def params():
    drawn = []
    for i, knob in enumerate((19, 10, 22)):
        y = 8 + i * 8
        drawn.append(shape([(5, y), (27, y)], None, 0x555F6B, 2, False))
        drawn.append(shape(circle(knob, y, 3.2), 0x2E7DD1, 0x1D4E89, 1.2))
    return drawn


def stop():
    return [shape(rounded(7, 7, 18, 18, 3), 0xD93B3B, 0x9E1C1C)]


def open_folder():
    x, y, w, h = 3, 5, 26, 22
    outline = 0xB07A10
    back = [(x, y + 3), (x + w * 0.38, y + 3), (x + w * 0.48, y + 6), (x + w - 2, y + 6),
            (x + w - 2, y + 10), (x, y + h)]
    front = [(x + 5, y + 10), (x + w + 1, y + 10), (x + w - 4, y + h), (x, y + h)]
    return [shape(back, 0xF6C344, outline), shape(front, 0xFBD86E, outline)]


def list_picture():
    drawn = [shape(rect(6, 3, 20, 26), 0xFFFFFF, 0x555F6B)]
    for y in (9, 14, 19):
        drawn.append(shape([(10, y), (22, y)], None, 0x2E7DD1, 2, False))
    return drawn


def save():
    return [shape([(4, 4), (24, 4), (28, 8), (28, 28), (4, 28)], 0x2E7DD1, 0x1D4E89),
            shape(rect(9, 4, 13, 8), 0xFFFFFF, 0x1D4E89),
            shape(rect(8, 17, 16, 11), 0xFFFFFF, 0x1D4E89)]


def close():
    return [shape(rect(6, 4, 18, 24), 0xE8E8E8, 0x555F6B),
            shape([(6, 4), (17, 7), (17, 30), (6, 28)], 0x9C6B3A, 0x555F6B),
            shape(circle(14.5, 18, 1.2, 12), 0xF6C344, 0x555F6B)]


def ok():
    return [shape([(7, 17), (13, 23), (25, 9)], None, 0x2E9B3C, 3.5, False)]


def bounds(points, width):
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    m = width / 2
    return (min(xs) - m, min(ys) - m, max(xs) + m, max(ys) + m)


def render(drawing, size):
    """RGBA rows, top first."""
    scale = 32.0 / size
    # The topmost shape at a point wins: shapes are tried from the last.
    shapes = [(bounds(s[0], s[3]),) + s for s in reversed(drawing)]
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(SUB):
                for sx in range(SUB):
                    x = (px + (sx + 0.5) / SUB) * scale
                    y = (py + (sy + 0.5) / SUB) * scale
                    colour = None
                    for box, points, fill, outline, width, closed in shapes:
                        if x < box[0] or x > box[2] or y < box[1] or y > box[3]:
                            continue
                        if outline is not None and near(points, x, y, width, closed):
                            colour = outline
                            break
                        if fill is not None and closed and inside(points, x, y):
                            colour = fill
                            break
                    if colour is not None:
                        r, g, b = rgb(colour)
                        acc[0] += r
                        acc[1] += g
                        acc[2] += b
                        acc[3] += 1
            n = SUB * SUB
            alpha = acc[3] / n
            if acc[3]:
                row.append((round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]),
                            round(alpha * 255)))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def icon_entry(pixels, size):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + bytes(mask)


def write_ico(path, drawing):
    images = [icon_entry(render(drawing, size), size) for size in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)


PICTURES = {
    "pikorem": program, "start": start, "params": params, "stop": stop,
    "folder": lambda: folder(3, 5, 26, 22), "open_folder": open_folder, "list": list_picture,
    "save": save, "close": close, "ok": ok,
}

if __name__ == "__main__":
    folder_out = sys.argv[1]
    for name, drawing in PICTURES.items():
        write_ico("%s/%s.ico" % (folder_out, name), drawing())
