"""Reading the game's screenshots (8-bit RGB or RGBA PNGs, as the game and Chromium write
them) and comparing two of them, with nothing but Python's standard library."""
import struct
import zlib


def read_png(path):
    """(width, height, rows): rows of (r, g, b) bytes, three a pixel, top row first."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    at, idat, width, height, channels = 8, b"", 0, 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        if channels == 4:
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[0::4], line[1::4], line[2::4]
            rows.append(bytes(rgb))
        else:
            rows.append(bytes(line))
    return width, height, rows


def shrink(picture, width, height):
    """A picture (width, height, rows) made `width` x `height` by averaging whole blocks of
    pixels: its sides must be whole multiples of those."""
    w, h, rows = picture
    if w % width or h % height:
        raise ValueError(f"a {w}x{h} picture does not shrink evenly to {width}x{height}")
    fx, fy = w // width, h // height
    out = []
    for y in range(height):
        block = rows[y * fy:(y + 1) * fy]
        line = bytearray(width * 3)
        for x in range(width):
            for c in range(3):
                line[x * 3 + c] = sum(r[(x * fx + i) * 3 + c] for r in block for i in range(fx)) // (fx * fy)
        out.append(bytes(line))
    return width, height, out


def difference(path_a, path_b, threshold=24, size=None):
    """How far apart two pictures of one size are: the mean difference of a channel (0 to
    255) and the share of pixels where some channel differs by more than `threshold`.
    With `size` (width, height), both are first shrunk to it."""
    pictures = [read_png(path_a), read_png(path_b)]
    if size:
        pictures = [shrink(p, *size) for p in pictures]
    (wa, ha, a), (wb, hb, b) = pictures
    if (wa, ha) != (wb, hb):
        raise ValueError(f"{path_a} is {wa}x{ha}, {path_b} is {wb}x{hb}")
    total = 0
    far = 0
    for row_a, row_b in zip(a, b):
        for i in range(0, len(row_a), 3):
            d = max(abs(row_a[i] - row_b[i]), abs(row_a[i + 1] - row_b[i + 1]), abs(row_a[i + 2] - row_b[i + 2]))
            total += abs(row_a[i] - row_b[i]) + abs(row_a[i + 1] - row_b[i + 1]) + abs(row_a[i + 2] - row_b[i + 2])
            if d > threshold:
                far += 1
    pixels = wa * ha
    return total / (pixels * 3), far / pixels
