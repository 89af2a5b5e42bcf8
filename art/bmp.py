"""RLE8 bitmap and 16-colour icon files, written and read back strictly.

The program's own decoder accepts only one layout, so the writer produces
exactly that layout and the reader rejects anything else.
"""
import struct

import numpy as np

# The shared colour table: a 16-step grey ramp, then grey 128 and grey 192.
LEVELS = [17 * i for i in range(16)] + [128, 192]
BLACK, WHITE = 0, 15
PALETTE = bytes(b for g in LEVELS for b in (g, g, g, 0)) + bytes(4 * (256 - len(LEVELS)))
OFF_BITS = 14 + 40 + 1024


class BitmapError(ValueError):
    pass


def _encode_row(row):
    out = bytearray()
    n = len(row)
    i = 0
    lit = []  # pending pixels that do not repeat

    def flush():
        if len(lit) >= 3:
            out.extend((0, len(lit)))
            out.extend(lit)
            if len(lit) % 2:
                out.append(0)
        else:
            for v in lit:
                out.extend((1, v))
        lit.clear()

    while i < n:
        v = row[i]
        j = i + 1
        while j < n and row[j] == v and j - i < 255:
            j += 1
        run = j - i
        if run >= 3 or (run == 2 and not lit):
            flush()
            out.extend((run, v))
        else:
            lit.extend(row[i:j])
            if len(lit) >= 253:
                # keep absolute runs within 255 bytes
                flush()
        i = j
    flush()
    out.extend((0, 0))
    return out


def encode_rle8(idx):
    """Index image (H x W, values 0..17) -> RLE8 bytes, bottom row first."""
    h, _ = idx.shape
    data = bytearray()
    for y in range(h - 1, -1, -1):
        data += _encode_row(idx[y].tolist())
    data += b"\x00\x01"  # end of bitmap, after the last row's end of line
    return bytes(data)


def write_bmp(idx):
    idx = np.asarray(idx, dtype=np.uint8)
    if idx.ndim != 2 or idx.max() >= len(LEVELS):
        raise BitmapError("pixels must be a 2-D array of indexes 0..17")
    h, w = idx.shape
    rle = encode_rle8(idx)
    size = OFF_BITS + len(rle)
    head = struct.pack("<2sIHHI", b"BM", size, 0, 0, OFF_BITS)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 1, len(rle), 3780, 3780, 256, 0)
    return head + info + PALETTE + rle


def read_bmp(blob):
    """Strict reader for the layout write_bmp makes; returns the index image."""
    if len(blob) < OFF_BITS:
        raise BitmapError("file shorter than its headers")
    magic, size, r1, r2, off = struct.unpack_from("<2sIHHI", blob, 0)
    if magic != b"BM" or size != len(blob) or r1 or r2 or off != OFF_BITS:
        raise BitmapError("bad file header")
    (bi_size, w, h, planes, bits, comp, img_size, xppm, yppm, used,
     important) = struct.unpack_from("<IiiHHIIiiII", blob, 14)
    if (bi_size, planes, bits, comp, xppm, yppm, used, important) != (40, 1, 8, 1, 3780, 3780, 256, 0):
        raise BitmapError("bad info header")
    if w <= 0 or h <= 0 or img_size != len(blob) - OFF_BITS:
        raise BitmapError("bad size fields")
    if blob[54:OFF_BITS] != PALETTE:
        raise BitmapError("colour table differs from the shared one")
    data = blob[OFF_BITS:]
    out = np.zeros((h, w), dtype=np.uint8)
    pos, y = 0, h - 1
    row = []
    while True:
        if pos == len(data):
            raise BitmapError("data ends without an end of bitmap")
        if pos + 2 > len(data):
            raise BitmapError("data ends inside a run")
        a, b = data[pos], data[pos + 1]
        pos += 2
        if (a or b > 1) and y < 0:
            raise BitmapError("pixels after the last row")
        if a:
            row.extend([b] * a)
        elif b == 0:
            if y < 0:
                raise BitmapError("more rows than the height")
            if len(row) != w:
                raise BitmapError("row %d decodes to %d pixels, not %d" % (h - 1 - y, len(row), w))
            out[y] = row
            row = []
            y -= 1
        elif b == 1:
            if y != -1 or row:
                raise BitmapError("end of bitmap before the last row's end of line")
            break
        elif b == 2:
            raise BitmapError("delta escape")
        else:
            if pos + b > len(data):
                raise BitmapError("absolute run past the end")
            row.extend(data[pos:pos + b])
            pos += b + (b & 1)
        if len(row) > w:
            raise BitmapError("row longer than the width")
    if y != -1 or pos != len(data):
        raise BitmapError("wrong row count or trailing data")
    if out.max() >= len(LEVELS):
        raise BitmapError("pixel index outside 0..17")
    return out


def write_ico(rgb_idx, colours, and_mask):
    """32x32 icon, 4 bits per pixel.

    rgb_idx: 32x32 indexes 0..15 into colours (16 (r, g, b) tuples);
    and_mask: 32x32 booleans, True where the icon is transparent.
    """
    rgb_idx = np.asarray(rgb_idx, dtype=np.uint8)
    assert rgb_idx.shape == (32, 32) and rgb_idx.max() < 16 and len(colours) == 16
    xor = bytearray()
    for y in range(31, -1, -1):
        r = rgb_idx[y]
        xor += bytes((int(r[x]) << 4) | int(r[x + 1]) for x in range(0, 32, 2))
    andb = bytearray()
    for y in range(31, -1, -1):
        bits = np.packbits(np.asarray(and_mask[y], dtype=np.uint8))
        andb += bytes(bits)  # 4 bytes: rows already 32-bit aligned
    pal = bytes(c for (r, g, b) in colours for c in (b, g, r, 0))
    info = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(xor) + len(andb), 0, 0, 16, 0)
    image = info + pal + bytes(xor) + bytes(andb)
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 6 + 16)
    return head + entry + image


def read_ico(blob):
    """Reads back the one-image icon made by write_ico: (indexes, colours, mask)."""
    res, typ, count = struct.unpack_from("<HHH", blob, 0)
    if (res, typ, count) != (0, 1, 1):
        raise BitmapError("not a one-image icon")
    w, h, ncol, _, planes, bpp, size, off = struct.unpack_from("<BBBBHHII", blob, 6)
    if (w, h, ncol, planes, bpp) != (32, 32, 16, 1, 4) or off + size != len(blob):
        raise BitmapError("bad icon directory")
    bi = struct.unpack_from("<IiiHHIIiiII", blob, off)
    if bi[:5] != (40, 32, 64, 1, 4) or bi[5] != 0:
        raise BitmapError("bad icon header")
    p = off + 40
    colours = [(blob[p + 4 * i + 2], blob[p + 4 * i + 1], blob[p + 4 * i]) for i in range(16)]
    p += 64
    idx = np.zeros((32, 32), dtype=np.uint8)
    for y in range(32):
        row = blob[p + 16 * y:p + 16 * y + 16]
        for x in range(16):
            idx[31 - y, 2 * x] = row[x] >> 4
            idx[31 - y, 2 * x + 1] = row[x] & 15
    p += 512
    mask = np.zeros((32, 32), dtype=bool)
    for y in range(32):
        mask[31 - y] = np.unpackbits(np.frombuffer(blob[p + 4 * y:p + 4 * y + 4], dtype=np.uint8)).astype(bool)
    return idx, colours, mask
