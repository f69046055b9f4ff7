#!/usr/bin/env python3
"""Draws the jumping start-card forms of the installation (program/
FICHEMANU.TIF and FICHEJUGE.TIF): two cards on a landscape page, bilevel
TIFF at 100 dpi with PackBits rows. Run once; the forms are committed."""
import struct
import sys

DPI = 100
W, H = 1090, 748  # 277 x 190 mm, the printable area of a landscape A4


def mm(v):
    return int(round(v * DPI / 25.4))


def form(judges):
    px = [bytearray(W) for _ in range(H)]

    def rect(x1, y1, x2, y2, t=3):
        for y in range(max(0, y1), min(H, y2)):
            for x in range(max(0, x1), min(W, x2)):
                if y - y1 < t or y2 - y <= t or x - x1 < t or x2 - x <= t:
                    px[y][x] = 1

    def hline(x1, x2, y, t=2):
        for yy in range(y, min(H, y + t)):
            for x in range(max(0, x1), min(W, x2)):
                px[yy][x] = 1

    def vline(x, y1, y2, t=2):
        for y in range(max(0, y1), min(H, y2)):
            for xx in range(x, min(W, x + t)):
                px[y][xx] = 1

    half = W // 2
    for left in (0, half):
        rect(left + mm(4), 0, left + half - mm(4), H - mm(4))
        # The band of the name and the bib, which the program writes in
        # from 1 mm below the form's top.
        hline(left + mm(4), left + half - mm(4), mm(14))
        vline(left + mm(95), 0, mm(14))
        top, bottom = mm(26), H - mm(12)
        columns = 7 if judges else 4
        rows = 3
        x1, x2 = left + mm(10), left + half - mm(10)
        rect(x1, top, x2, bottom, 2)
        for c in range(1, columns):
            vline(x1 + (x2 - x1) * c // columns, top, bottom)
        for r in range(1, rows + 1):
            hline(x1, x2, top + (bottom - top) * r // (rows + 1))
    return px


def packbits(row):
    out = bytearray()
    i = 0
    while i < len(row):
        j = i
        while j + 1 < len(row) and row[j + 1] == row[i] and j - i < 127:
            j += 1
        if j > i:
            out += bytes([257 - (j - i + 1), row[i]])
            i = j + 1
        else:
            k = i
            while k + 1 < len(row) and row[k + 1] != row[k] and k - i < 127:
                k += 1
            out += bytes([k - i]) + row[i:k + 1]
            i = k + 1
    return bytes(out)


def write_tiff(path, px):
    strips = []
    for row in px:
        bits = bytearray((W + 7) // 8)
        for x, v in enumerate(row):
            if v:
                bits[x >> 3] |= 0x80 >> (x & 7)
        strips.append(packbits(bytes(bits)))
    data = b"".join(strips)
    entries = []
    header = 8
    offsets_at = header + len(data)
    counts_at = offsets_at + 4 * H
    res_at = counts_at + 4 * H
    ifd_at = res_at + 16
    offs, o = [], header
    for s in strips:
        offs.append(o)
        o += len(s)
    tags = [
        (256, 3, 1, W), (257, 3, 1, H), (258, 3, 1, 1), (259, 3, 1, 32773), (262, 3, 1, 0),
        (273, 4, H, offsets_at), (277, 3, 1, 1), (278, 3, 1, 1), (279, 4, H, counts_at),
        (282, 5, 1, res_at), (283, 5, 1, res_at + 8), (296, 3, 1, 2),
    ]
    with open(path, "wb") as f:
        f.write(b"II*\0" + struct.pack("<I", ifd_at))
        f.write(data)
        f.write(struct.pack("<%dI" % H, *offs))
        f.write(struct.pack("<%dI" % H, *[len(s) for s in strips]))
        f.write(struct.pack("<IIII", DPI, 1, DPI, 1))
        f.write(struct.pack("<H", len(tags)))
        for tag, typ, count, value in tags:
            if typ == 3 and count == 1:
                f.write(struct.pack("<HHIHH", tag, typ, count, value, 0))
            else:
                f.write(struct.pack("<HHII", tag, typ, count, value))
        f.write(struct.pack("<I", 0))


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "program"
    write_tiff(folder + "/FICHEMANU.TIF", form(False))
    write_tiff(folder + "/FICHEJUGE.TIF", form(True))
