"""Pixels of the runner's snapshots: 8-bit RGB or RGBA PNGs without
interlace, as libpng's simplified writer makes them."""
import struct
import zlib


def pixels(data):
    """(width, height, rows of bytes, bytes per pixel)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    position, chunks, header = 8, [], None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        position += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("PNG kind %d/%d/%d not handled" % (depth, colour, interlace))
    size = 3 if colour == 2 else 4
    return width, height, unfilter(zlib.decompress(b"".join(chunks)), width * size, height, size), size


def paeth(left, up, corner):
    estimate = left + up - corner
    to_left, to_up, to_corner = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
    if to_left <= to_up and to_left <= to_corner:
        return left
    return up if to_up <= to_corner else corner


def unfilter(raw, stride, height, size):
    rows, previous = [], bytearray(stride)
    for number in range(height):
        start = number * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - size] if i >= size else 0
            corner = previous[i - size] if i >= size else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + previous[i]) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + previous[i]) // 2) & 255
            elif kind == 4:
                row[i] = (row[i] + paeth(left, previous[i], corner)) & 255
        rows.append(bytes(row))
        previous = row
    return rows


def difference(old_data, new_data):
    """None when the pictures are the same, else what differs, in words."""
    if old_data == new_data:
        return None
    old_width, old_height, old_rows, size = pixels(old_data)
    new_width, new_height, new_rows, _ = pixels(new_data)
    if (old_width, old_height) != (new_width, new_height):
        return "picture size %dx%d vs %dx%d" % (old_width, old_height, new_width, new_height)
    changed = [(x, y) for y in range(old_height) if old_rows[y] != new_rows[y]
               for x in range(old_width) if old_rows[y][x * size:x * size + 3] != new_rows[y][x * size:x * size + 3]]
    if not changed:
        return None  # the same pixels, written differently
    x, y = changed[0]
    colour = lambda rows: "#" + rows[y][x * size:x * size + 3].hex()
    xs, ys = [p[0] for p in changed], [p[1] for p in changed]
    return "%d pixels differ, within x %d..%d, y %d..%d; first (%d,%d): %s vs %s" % (
        len(changed), min(xs), max(xs), min(ys), max(ys), x, y, colour(old_rows), colour(new_rows))
