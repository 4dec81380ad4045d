#!/usr/bin/env python3
"""Writes the seed corpora of bytes from outside: house-ad pictures and lists, art-library files, headless
scripts and the stored values of the player's store.

    tools/fuzz-corpus/make_corpus.py            write the folders under tests/fuzz/corpus/
    tools/fuzz-corpus/make_corpus.py --check    only compare them with what is in the tree (exit 1 on a difference)

Each corpus holds a few good files (named seed-*) and files made from them by named faults and by a fixed
random series of byte changes. The unit tests run every file through its reader; the fuzz targets start from
the same files.
"""

import argparse
import json
import math
import os
import random
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "find-cards"))
import make_cards as M  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
PICTURES = "tests/fuzz/corpus/ad-picture"
LIBRARY = "tests/fuzz/corpus/library"
AD_LIST = "tests/fuzz/corpus/ad-list"
SCRIPT = "tests/fuzz/corpus/script"
STORE_VALUE = "tests/fuzz/corpus/store-value"


# ---- PNG ----

def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, colour_type, depth, rows, before_data=(), idat_parts=1, after_data=()):
    """A PNG of the given raw rows (each without its filter byte), rows filtered in turn by None, Sub and Up."""
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    bpp = max(1, channels * depth // 8)
    raw = b""
    previous = bytes(len(rows[0]))
    for y, row in enumerate(rows):
        kind = y % 3
        if kind == 0:
            out = row
        elif kind == 1:
            out = bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 0xFF for i in range(len(row)))
        else:
            out = bytes((row[i] - previous[i]) & 0xFF for i in range(len(row)))
        raw += bytes([kind]) + out
        previous = row
    packed = zlib.compress(raw, 9)
    step = -(-len(packed) // idat_parts)
    data = b"".join(png_chunk(b"IDAT", packed[i:i + step]) for i in range(0, len(packed), step))
    header = png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0))
    return (b"\x89PNG\r\n\x1a\n" + header + b"".join(before_data) + data + b"".join(after_data) +
            png_chunk(b"IEND", b""))


def png_seeds():
    w, h = 32, 16
    rgba = [bytes(v for x in range(w) for v in ((x * 8) & 0xFF, (y * 16) & 0xFF, (x * y) & 0xFF, 255 - x * 4))
            for y in range(h)]
    palette_rows = [bytes((x + y) % 4 for x in range(16)) for y in range(8)]
    grey16 = [b"".join(struct.pack(">H", (x * 4096 + y * 1000) & 0xFFFF) for x in range(16)) for y in range(8)]
    return {
        # gAMA right after IHDR, as in the picture that froze the game; bKGD, text and a split IDAT besides.
        "seed-rgba.png": png(w, h, 6, 8, rgba,
                             before_data=[png_chunk(b"gAMA", struct.pack(">I", 45455)),
                                          png_chunk(b"bKGD", struct.pack(">HHH", 255, 255, 255)),
                                          png_chunk(b"tEXt", b"Comment\0banner")],
                             idat_parts=3),
        "seed-palette.png": png(16, 8, 3, 8, palette_rows,
                                before_data=[png_chunk(b"PLTE", bytes([200, 40, 40, 40, 200, 40, 40, 40, 200, 250,
                                                                       250, 250])),
                                             png_chunk(b"tRNS", bytes([255, 128]))]),
        "seed-grey16.png": png(16, 8, 0, 16, grey16, after_data=[png_chunk(b"tIME", bytes(7))]),
    }


def png_chunks(data):
    """(offset, length, type) of each chunk, as far as the lengths can be followed."""
    out, at = [], 8
    while at + 12 <= len(data):
        length = struct.unpack(">I", data[at:at + 4])[0]
        out.append((at, length, data[at + 4:at + 8]))
        at += 12 + length
    return out


def first_chunk(data, kind):
    return next(c for c in png_chunks(data) if c[2] == kind)


def set_u32(data, at, value):
    return data[:at] + struct.pack(">I", value) + data[at + 4:]


def with_crc(data, at):
    """`data` with the CRC of the chunk at `at` made right again, so that the decoder reads the chunk's body."""
    length = struct.unpack(">I", data[at:at + 4])[0]
    body = data[at + 4:at + 8 + length]
    return data[:at + 8 + length] + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF) + data[at + 12 + length:]


def png_faults(seeds):
    rgba, palette = seeds["seed-rgba.png"], seeds["seed-palette.png"]
    bkgd = first_chunk(rgba, b"bKGD")[0]
    idat_at, idat_len, _ = first_chunk(rgba, b"IDAT")
    iend = first_chunk(rgba, b"IEND")[0]
    ihdr_size = lambda data, w, h: with_crc(set_u32(set_u32(data, 16, w), 20, h), 8)  # noqa: E731
    many = rgba[:33] + png_chunk(b"tEXt", b"") * 4100 + rgba[33:]
    zlib_garbage = bytearray(rgba)
    for i in range(idat_at + 10, idat_at + 8 + idat_len, 7):
        zlib_garbage[i] ^= 0x5A
    extra_rows = png(32, 40, 6, 8, [bytes(128)] * 40)
    return {
        "gama-length-3a.png": rgba[:33] + b"\x3a" + rgba[34:],
        "bkgd-length-past-end.png": set_u32(rgba, bkgd, 0x7FFF0000),
        "bkgd-length-short.png": set_u32(rgba, bkgd, 1),
        "idat-length-past-end.png": set_u32(rgba, idat_at, 0x00FFFFFF),
        "length-over-2g.png": set_u32(rgba, 33, 0x80000010),
        "cut-in-idat.png": rgba[:idat_at + 20],
        "cut-before-iend.png": rgba[:iend],
        "cut-in-signature.png": rgba[:5],
        "cut-in-header.png": rgba[:20],
        "ihdr-not-first.png": rgba[:8] + rgba[33:33 + 16] + rgba[8:33] + rgba[33 + 16:],
        "ihdr-twice.png": rgba[:33] + rgba[8:33] + rgba[33:],
        "ihdr-60000-square.png": ihdr_size(rgba, 60000, 60000),
        "ihdr-zero-width.png": ihdr_size(rgba, 0, 16),
        "ihdr-depth-3.png": with_crc(rgba[:24] + b"\x03" + rgba[25:], 8),
        "chunk-type-digits.png": rgba[:37] + b"g4MA" + rgba[41:],
        "no-idat.png": rgba[:idat_at] + rgba[iend:],
        "idat-split-by-text.png": (rgba[:idat_at + 12 + idat_len] + png_chunk(b"tEXt", b"a\0b") +
                                   rgba[idat_at + 12 + idat_len:]),
        "idat-zlib-garbage.png": with_crc(bytes(zlib_garbage), idat_at),
        "idat-too-much-data.png": with_crc(set_u32(extra_rows, 20, 4), 8),
        "many-chunks.png": many,
        "palette-missing.png": palette[:33] + palette[33 + 24:],
        "trailing-bytes.png": rgba + b"\0" * 64 + png_chunk(b"IEND", b""),
    }


# ---- JPEG ----

def zigzag():
    order = sorted(((x, y) for y in range(8) for x in range(8)),
                   key=lambda p: (p[0] + p[1], p[0] if (p[0] + p[1]) % 2 == 0 else p[1]))
    return [y * 8 + x for x, y in order]


ZIGZAG = zigzag()
QUANT = 6
COS = [[math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)] for u in range(8)]


def dct(block):
    out = []
    for v in range(8):
        for u in range(8):
            s = sum(block[y * 8 + x] * COS[u][x] * COS[v][y] for y in range(8) for x in range(8))
            cu = 1 / math.sqrt(2) if u == 0 else 1
            cv = 1 / math.sqrt(2) if v == 0 else 1
            out.append(round(s * cu * cv / 4 / QUANT))
    return [out[i] for i in ZIGZAG]


def magnitude(value):
    size = abs(value).bit_length()
    return size, (value if value >= 0 else value + (1 << size) - 1)


def block_symbols(coefficients, previous_dc):
    """(symbol, extra bits, extra length) of one block, DC first, and the block's DC."""
    size, bits = magnitude(coefficients[0] - previous_dc)
    out = [("dc", size, bits, size)]
    run = 0
    for c in coefficients[1:]:
        if c == 0:
            run += 1
            continue
        while run >= 16:
            out.append(("ac", 0xF0, 0, 0))
            run -= 16
        size, bits = magnitude(c)
        out.append(("ac", (run << 4) | size, bits, size))
        run = 0
    if run:
        out.append(("ac", 0x00, 0, 0))
    return out, coefficients[0]


def huffman(symbols):
    """Equal-length codes for the symbols used (never all ones): the 16 counts, the values and the codes."""
    values = sorted(set(symbols))
    length = max(1, len(values).bit_length())
    counts = [0] * 16
    counts[length - 1] = len(values)
    return bytes(counts), bytes(values), {v: (i, length) for i, v in enumerate(values)}


class Bits:
    def __init__(self):
        self.out, self.acc, self.n = bytearray(), 0, 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc, self.n = 0, 0

    def flush(self):
        if self.n:
            self.put((1 << (8 - self.n)) - 1, 8 - self.n)


def segment(marker, body):
    return bytes([0xFF, marker]) + struct.pack(">H", len(body) + 2) + body


def jpeg(width, height, planes, restart=0):
    """A baseline JPEG of `planes` (one list of width*height samples per component, 4:4:4)."""
    n = len(planes)
    mcus = []
    for by in range(0, height, 8):
        for bx in range(0, width, 8):
            mcus.append([dct([p[(by + y) * width + bx + x] - 128 for y in range(8) for x in range(8)])
                         for p in planes])
    # Symbols first, to build the tables; then the bits.
    runs, dc_prev = [], [0] * n
    for i, mcu in enumerate(mcus):
        if restart and i % restart == 0:
            dc_prev = [0] * n
        row = []
        for c in range(n):
            syms, dc_prev[c] = block_symbols(mcu[c], dc_prev[c])
            row.append(syms)
        runs.append(row)
    dc_counts, dc_values, dc_codes = huffman([s[1] for r in runs for b in r for s in b if s[0] == "dc"])
    ac_counts, ac_values, ac_codes = huffman([s[1] for r in runs for b in r for s in b if s[0] == "ac"])
    bits, data = Bits(), bytearray()
    for i, row in enumerate(runs):
        if restart and i and i % restart == 0:
            bits.flush()
            data += bits.out + bytes([0xFF, 0xD0 + (i // restart - 1) % 8])
            bits = Bits()
        for block in row:
            for kind, symbol, extra, extra_length in block:
                code, length = (dc_codes if kind == "dc" else ac_codes)[symbol]
                bits.put(code, length)
                bits.put(extra, extra_length)
    bits.flush()
    data += bits.out
    out = b"\xFF\xD8" + segment(0xE0, b"JFIF\0\x01\x01\0\0\x01\0\x01\0\0")
    out += segment(0xDB, b"\0" + bytes([QUANT] * 64))
    out += segment(0xC0, struct.pack(">BHHB", 8, height, width, n) + b"".join(bytes([c + 1, 0x11, 0]) for c in range(n)))
    out += segment(0xC4, b"\x00" + dc_counts + dc_values) + segment(0xC4, b"\x10" + ac_counts + ac_values)
    if restart:
        out += segment(0xDD, struct.pack(">H", restart))
    out += segment(0xDA, bytes([n]) + b"".join(bytes([c + 1, 0x00]) for c in range(n)) + b"\x00\x3F\x00")
    return out + bytes(data) + b"\xFF\xD9"


def jpeg_seeds():
    w, h = 16, 16
    r = [(x * 16) % 256 for y in range(h) for x in range(w)]
    g = [(y * 16) % 256 for y in range(h) for x in range(w)]
    b = [((x + y) * 8) % 256 for y in range(h) for x in range(w)]
    ycc = [[min(255, max(0, round(f(r[i], g[i], b[i])))) for i in range(w * h)] for f in (
        lambda r, g, b: 0.299 * r + 0.587 * g + 0.114 * b,
        lambda r, g, b: -0.1687 * r - 0.3313 * g + 0.5 * b + 128,
        lambda r, g, b: 0.5 * r - 0.4187 * g - 0.0813 * b + 128)]
    grey = [128 + round(100 * math.sin(x / 3) * math.cos(y / 4)) for y in range(16) for x in range(24)]
    return {"seed-colour.jpg": jpeg(w, h, ycc), "seed-grey-restart.jpg": jpeg(24, 16, [grey], restart=1)}


def jpeg_segments(data):
    """(offset, marker, length) of each segment before the first scan's data, and the scan's."""
    out, at = [], 2
    while at + 4 <= len(data) and data[at] == 0xFF:
        marker, length = data[at + 1], struct.unpack(">H", data[at + 2:at + 4])[0]
        out.append((at, marker, length))
        if marker == 0xDA:
            break
        at += 2 + length
    return out


def find_segment(data, marker):
    return next(s for s in jpeg_segments(data) if s[1] == marker)


def jpeg_faults(seeds):
    colour, grey = seeds["seed-colour.jpg"], seeds["seed-grey-restart.jpg"]
    app0 = find_segment(colour, 0xE0)[0]
    sof = find_segment(colour, 0xC0)[0]
    dht = find_segment(colour, 0xC4)[0]
    dqt = find_segment(colour, 0xDB)[0]
    sos, _, sos_length = find_segment(colour, 0xDA)
    data_start = sos + 2 + sos_length
    replace = lambda data, at, new: data[:at] + new + data[at + len(new):]  # noqa: E731
    garbage = bytearray(colour)
    for i in range(data_start + 3, len(colour) - 2, 5):
        garbage[i] = 0x00 if garbage[i - 1] == 0xFF else garbage[i] ^ 0x33
    restart = grey.index(b"\xFF\xD0")
    tiny_scan = segment(0xDA, b"\x01\x01\x00\x00\x3F\x00") + b"\x00"
    many_scans = colour[:sos] + tiny_scan * 70 + b"\xFF\xD9"
    sof_segment = colour[sof:sof + 2 + find_segment(colour, 0xC0)[2]]
    return {
        "app0-length-ffff.jpg": replace(colour, app0 + 2, b"\xFF\xFF"),
        "app0-length-0.jpg": replace(colour, app0 + 2, b"\x00\x00"),
        "app0-length-1.jpg": replace(colour, app0 + 2, b"\x00\x01"),
        "sof-60000-square.jpg": replace(colour, sof + 5, struct.pack(">HH", 60000, 60000)),
        "sof-zero-height.jpg": replace(colour, sof + 5, b"\0\0"),
        "sof-no-components.jpg": replace(colour, sof + 9, b"\0"),
        "sof-200-components.jpg": replace(colour, sof + 9, b"\xC8"),
        "sof-twice.jpg": colour[:sof] + sof_segment + colour[sof:],
        "sof-progressive.jpg": replace(colour, sof + 1, b"\xC2"),
        "sof-arithmetic.jpg": replace(colour, sof + 1, b"\xC9"),
        "sof-lossless.jpg": replace(colour, sof + 1, b"\xC3"),
        "scan-before-frame.jpg": replace(colour, sof + 1, b"\xE5"),
        "dht-counts-too-many.jpg": replace(colour, dht + 5, b"\xFF\xFF"),
        "dqt-table-7.jpg": replace(colour, dqt + 4, b"\x07"),
        "sos-wrong-table.jpg": replace(colour, sos + 6, b"\x33"),
        "cut-after-frame.jpg": colour[:sof + 19],
        "cut-in-scan.jpg": colour[:data_start + 20],
        "no-end-marker.jpg": colour[:-2],
        "end-before-scan.jpg": colour[:sos] + b"\xFF\xD9",
        "start-twice.jpg": colour[:2] + colour,
        "entropy-garbage.jpg": bytes(garbage),
        "restart-out-of-order.jpg": replace(grey, restart, b"\xFF\xD5"),
        "many-scans.jpg": many_scans,
        "fill-bytes.jpg": colour[:sof] + b"\xFF\xFF\xFF" + colour[sof:],
        "trailing-bytes.jpg": colour + b"\0" * 32 + b"\xFF\xD9",
    }


def flipped(data, rng, count):
    out = bytearray(data)
    for _ in range(count):
        out[rng.randrange(len(out))] = rng.randrange(256)
    return bytes(out)


def picture_files():
    seeds = {**png_seeds(), **jpeg_seeds()}
    files = {**seeds, **png_faults(seeds), **jpeg_faults(seeds)}
    rng = random.Random(18)
    for name, data in seeds.items():
        stem, ext = name[len("seed-"):].rsplit(".", 1)
        for i in range(3):
            files[f"flip-{stem}-{i}.{ext}"] = flipped(data, rng, 1 + i * 4)
    return files


# ---- Library files ----

def library_seed():
    return {
        "comment": "A small library file with every kind of symbol.",
        "symbols": {
            "SeedDot": {"kind": "clip", "children": [
                {"name": "dot", "shape": {"type": "circle", "radius": 12, "fill": "#D8342C"}}]},
            "SeedCrawl": {"kind": "clip", "frames": 30, "play": True, "labels": {"start": 1, "end": 30},
                          "stops": ["end"],
                          "children": [
                              {"name": "bug", "symbol": "SeedDot", "frames": [1, "end"], "x": 10, "tween": True,
                               "keys": [{"frame": 15, "x": 120, "alpha": 0.5}, {"frame": 30, "x": 10}]},
                              {"name": "leaf", "shape": {"type": "polygon", "points": [0, 0, 40, 10, 10, 40],
                                                         "fill": "#5E9B3A", "line": "#2F5A1C"}},
                              {"name": "label_txt", "text": {"font": "Andika", "size": 20, "color": "#333333",
                                                             "width": 200, "height": 30,
                                                             "text": {"en": "Ladybird", "tc": "瓢蟲", "sc": "瓢虫"}}}]},
            "SeedButton": {"kind": "button", "up": "SeedDot",
                           "down": {"symbol": "SeedDot", "scale": 0.9},
                           "hit": {"shape": {"type": "rect", "width": 30, "height": 30, "fill": "#000000"}}},
            "SeedText": {"kind": "text", "size": 18, "align": "center", "text": "Hello"},
            "SeedPicture": {"kind": "bitmap", "art": "seed/none"},
        },
    }


def nested(depth, inner="1"):
    return "[" * depth + inner + "]" * depth


def library_files():
    seed = library_seed()
    text = json.dumps(seed, ensure_ascii=False, indent=1) + "\n"

    def with_frame(value):
        return text.replace('"frame": 15', '"frame": ' + value, 1)

    def variant(path, value):
        doc = json.loads(text)
        at = doc["symbols"]
        for key in path[:-1]:
            at = at[key]
        at[path[-1]] = value
        return json.dumps(doc, ensure_ascii=False, indent=1) + "\n"

    def with_value(old, new):
        assert old in text, old
        return text.replace(old, new, 1)

    files = {
        "seed-library.json": text,
        "deep-frame.json": with_frame(nested(5000)),
        "deep-objects.json": with_value('"comment": "A small library file with every kind of symbol."',
                                        '"comment": ' + '{"a": ' * 5000 + "1" + "}" * 5000),
        "deep-unclosed.json": with_frame("[" * 5000),
        "deep-in-strings.json": with_value('"Hello"', '"' + "[{" * 3000 + '"'),
        "nested-within-limit.json": with_frame(nested(40)),
        "wide-frame.json": with_frame("[" + ", ".join(str(i) for i in range(3000)) + "]"),
        "long-string-frame.json": with_frame('"' + "x" * 20000 + '"'),
        "number-1e999.json": with_value('"x": 120', '"x": 1e999'),
        "number-minus-1e999.json": with_value('"radius": 12', '"radius": -1e999'),
        "number-400-digits.json": with_value('"size": 20', '"size": 1' + "0" * 400),
        "number-frames-huge.json": with_value('"frames": 30', '"frames": 99999999999999999999'),
        "number-frame-negative.json": with_frame("-1"),
        "number-frame-fraction.json": with_frame("1.5"),
        "number-tiny.json": with_value('"alpha": 0.5', '"alpha": 1e-999'),
        "truncated-half.json": text[:len(text) // 2],
        "truncated-in-string.json": text[:text.index("Ladybird") + 3],
        "truncated-in-number.json": text[:text.index('"radius": 12') + 11],
        "empty.json": "",
        "null.json": "null\n",
        "bom.json": "\ufeff" + text,
        "bad-utf8-key.json": text.replace('"SeedText"', '"Seed\udcffText"', 1),
        "symbols-a-list.json": '{"symbols": [1, 2, 3]}\n',
        "kind-a-number.json": variant(["SeedText", "kind"], 5),
        "children-an-object.json": variant(["SeedDot", "children"], {"0": {"name": "dot", "symbol": "SeedDot"}}),
        "frames-a-word.json": variant(["SeedCrawl", "frames"], "thirty"),
        "keys-numbers.json": variant(["SeedCrawl", "children", 0, "keys"], [1, 2]),
        "frame-null.json": with_frame("null"),
        "frame-object.json": with_frame('{"frame": {"frame": 2}}'),
        "x-a-word.json": with_value('"x": 120', '"x": "left"'),
        "text-a-number.json": variant(["SeedText", "text"], 7),
        "points-words.json": variant(["SeedCrawl", "children", 1, "shape", "points"], list("abcdef")),
        "labels-huge-frame.json": with_value('"end": 30', '"end": 1e10'),
        "colour-huge.json": variant(["SeedButton", "hit", "shape", "fill"], 18446744073709551615),
        "button-self.json": variant(["SeedButton", "up"], "SeedButton"),
        "clip-contains-itself.json": variant(["SeedDot", "children", 0], {"name": "me", "symbol": "SeedDot"}),
    }
    rng = random.Random(5)
    raw = text.encode("utf-8")
    for i in range(4):
        files[f"flip-library-{i}.json"] = flipped(raw, rng, 1 + i * 3)
    return files


# ---- House-ads lists ----

def ad_list(count="3", network="Networking", imgs=None, urls=None, sqls=None, extra="", head='<?xml version="1.0" encoding="utf-8"?>\n'):
    imgs = imgs if imgs is not None else [f"https://ads.example.org/ad{k}.png" for k in range(6)]
    urls = urls if urls is not None else [f"https://example.org/{'android' if k < 6 else 'ios'}/{k % 6}" for k in range(12)]
    sqls = sqls if sqls is not None else [f"Tag{k}" for k in range(6)]
    group = lambda name, values: "".join(f"<{name}{k}>{v}</{name}{k}>" for k, v in enumerate(values))  # noqa: E731
    return (f"{head}<zovAD>\n  <count>{count}</count>\n  <network>{network}</network>\n"
            f"  <listImg>{group('img', imgs)}</listImg>\n  <listUrl>{group('url', urls)}</listUrl>\n"
            f"  <listSql>{group('sql', sqls)}</listSql>\n{extra}</zovAD>\n")


def ad_list_files():
    seed = ad_list()
    laughs = ('<!DOCTYPE zovAD [\n <!ENTITY l "lollollollollollollollollollol">\n'
              + "".join(f' <!ENTITY l{i} "{("&l" + str(i - 1) + ";") * 10 if i > 1 else "&l;" * 10}">\n' for i in range(1, 9))
              + ' <!ENTITY xxe SYSTEM "file:///etc/passwd">\n]>\n')
    deep = "<a>" * 9000 + "</a>" * 9000
    files = {
        "seed-list.xml": seed,
        "seed-cdata.xml": ad_list(count=" 03 ", urls=[f"<![CDATA[https://example.org/?a=1&b={k}]]>" for k in range(12)]),
        "seed-one.xml": ad_list(count="1", imgs=["http://127.0.0.1:8080/ad0.png"]),
        "seed-no-network.xml": ad_list(network="Offline"),
        "entity-laughs.xml": ad_list(head=laughs, sqls=["&l8;"] * 6),
        "entity-count.xml": ad_list(head='<!DOCTYPE zovAD [<!ENTITY n "2">]>\n', count="&n;"),
        "entity-external.xml": ad_list(head=laughs, imgs=["&xxe;"] * 6),
        "character-references.xml": ad_list(count="&#51;", sqls=["&#x1F41B;&amp;&lt;&#0;&#xD800;"] * 6),
        "deep-nesting.xml": ad_list(extra=deep),
        "deep-around-count.xml": "<r>" * 4000 + ad_list(head="") + "</r>" * 4000,
        "count-0.xml": ad_list(count="0"),
        "count-7.xml": ad_list(count="7"),
        "count-fraction.xml": ad_list(count="2.5"),
        "count-word.xml": ad_list(count="three"),
        "count-long-zeros.xml": ad_list(count="0" * 5000 + "4"),
        "count-twice.xml": ad_list(extra="<count>6</count>"),
        "count-attribute.xml": '<zovAD count="3"><network>Networking</network></zovAD>',
        "count-with-child.xml": ad_list(count="<b>3</b>"),
        "picture-file.xml": ad_list(imgs=["file:///etc/passwd"] * 6),
        "picture-no-scheme.xml": ad_list(imgs=["ads.example.org/ad.png"] * 6),
        "picture-control-bytes.xml": ad_list(imgs=["https://ads.example.org/a\u0001b.png"] * 6),
        "picture-upper-scheme.xml": ad_list(imgs=["HTTPS://ADS.EXAMPLE.ORG/AD.PNG"] * 6),
        "picture-scheme-only.xml": ad_list(imgs=["https://"] * 6),
        "long-address.xml": ad_list(imgs=["https://ads.example.org/" + "x" * 5000] * 6),
        "long-tag.xml": ad_list(sqls=["t" * 500] * 6),
        "fields-missing.xml": "<zovAD><count>6</count><network>Networking</network></zovAD>",
        "groups-empty.xml": "<zovAD><count>2</count><network>Networking</network><listImg/><listUrl/><listSql/></zovAD>",
        "processing-instruction.xml": ad_list(extra='<?php echo 1; ?><!-- a comment -->'),
        "root-only.xml": "<zovAD/>",
        "not-xml.xml": "<html><body>Service unavailable",
        "empty.xml": "",
        "blanks.xml": " \n\t\r\n",
        "bom.xml": "\ufeff" + seed,
        "utf16-bom.xml": "\ufffe" + seed,
        "bad-utf8.xml": seed.replace("Tag1", "Tag\udcff\udcfe1"),
        "truncated-half.xml": seed[:len(seed) // 2],
        "truncated-in-cdata.xml": ad_list(urls=["<![CDATA[https://example.org/"] * 12)[:400],
        "unclosed-root.xml": seed.replace("</zovAD>", ""),
        "over-64k.xml": ad_list(extra=" " * (66 * 1024)),
        "just-under-64k.xml": ad_list(extra="<pad>" + "p" * (64 * 1024 - 1100) + "</pad>"),
    }
    assert len(files["just-under-64k.xml"].encode()) <= 64 * 1024
    rng = random.Random(22)
    raw = seed.encode("utf-8")
    for i in range(4):
        files[f"flip-list-{i}.xml"] = flipped(raw, rng, 1 + i * 3)
    return files


# ---- Headless scripts ----

SCRIPT_SEED = """\\ufeff# Every command once, as a test would write it.
wait 1000
idle
idle 250
tap main/sceneMain/content/chooseLanguage/en_btn
tap 640 384   # a point on the stage
press 10.5 20
move 11 21
release 12 22
drag 100 100 300 120
drag 100 100 300 120 500
zoom 1.5
zoom 0.5 640 384
key back
key backspace
key 27
app deactivate
app activate
shot shots/title.png
dump title.json
app exit
"""


def script_files():
    seed = SCRIPT_SEED.replace("\\ufeff", "\ufeff")
    files = {
        "seed-every-command.txt": seed,
        "seed-crlf.txt": seed.replace("\n", "\r\n"),
        "unknown-command.txt": "wait 10\nfly 1 2\n",
        "arities.txt": "wait\nwait 1 2\ntap\ntap 1 2 3\ndrag 1 2 3\nzoom 2 1\nzoom\nkey\napp\napp sleep\n",
        "numbers-not-finite.txt": "wait 1e999\nwait nan\nwait inf\ntap -inf 0\nzoom nan\nzoom 1e999\n",
        "numbers-odd.txt": "wait -0\nwait 0x10\nwait 1e9\nwait 86400000\nwait 86400001\nwait -1\nzoom 0\nzoom -2\n"
                           "tap 1e308 -1e308\ndrag 0 0 1e300 1e300 86400000\npress 4.9e-324 0\n",
        "keys.txt": "key -1\nkey 99999999999999999999\nkey 2147483647\nkey 0\nkey back2\nkey +5\n",
        "paths.txt": "tap /main\ntap main/\ntap main//content\ntap 5\ntap a/b/c/d/e/f/g/h\n",
        "files.txt": "shot\nshot a.PNG\nshot .png\ndump a.json.txt\ndump  spaced name.json\nshot a.png # comment\n",
        "comments.txt": "#only\n   # indented\nwait 5#not a comment\nwait 5 # a comment\n#\n",
        "long-line.txt": "wait " + "1" * 5000 + "\nwait 1\n",
        "many-lines.txt": "wait 1\n" * 3000,
        "nul-bytes.txt": "wait\x0010\ntap\x00 1 2\n",
        "tabs-and-blanks.txt": "\twait\t10\t\n\v\f\n  tap  1  2  \n",
        "no-newline-at-end.txt": "wait 10",
        "only-newlines.txt": "\n" * 100,
        "empty.txt": "",
        "bom-only.txt": "\ufeff",
        "bad-utf8.txt": "tap main/\udcff\udcfe/x\n",
    }
    rng = random.Random(24)
    raw = seed.encode("utf-8")
    for i in range(4):
        files[f"flip-script-{i}.txt"] = flipped(raw, rng, 1 + i * 3)
    return files


# ---- Stored values ----

def store_value_files():
    passes = [False] * 17
    passes[1] = passes[4] = True
    seed = json.dumps(passes)
    files = {
        "seed-pass-array.json": seed,
        "seed-true.json": "true",
        "seed-false.json": "false",
        "seed-count.json": "3",
        "seed-best.json": "5",
        "array-short.json": "[true, true]",
        "array-long.json": json.dumps([True] * 40),
        "array-mixed.json": '[true, 1, "true", null, [true], {"a": true}, false, 1.0, -0]',
        "array-wide.json": json.dumps([True, False] * 20000),
        "count-text.json": '"3"',
        "count-fraction.json": "3.5",
        "count-negative.json": "-1",
        "count-huge.json": "99999999999999999999",
        "count-int-min.json": "-9223372036854775809",
        "count-exponent.json": "3e2",
        "number-1e999.json": "1e999",
        "number-minus-1e999.json": "-1e999",
        "number-tiny.json": "1e-999",
        "number-400-digits.json": "1" + "0" * 400,
        "deep-arrays.json": "[" * 100000 + "true" + "]" * 100000,
        "deep-objects.json": '{"a":' * 40000 + "1" + "}" * 40000,
        "deep-unclosed.json": "[" * 100000,
        "deep-mixed.json": '[{"a":' * 30000 + "[]" + "}]" * 30000,
        "nested-a-little.json": "[[[[[[[[true]]]]]]]]",
        "truncated.json": seed[:len(seed) // 2],
        "trailing-garbage.json": seed + " x",
        "two-values.json": "1 2",
        "comment.json": "/* 3 */ 3",
        "nan.json": "NaN",
        "empty.json": "",
        "blanks.json": " \n\t",
        "null.json": "null",
        "bom.json": "\ufeff" + seed,
        "lone-surrogate.json": '"\\ud800"',
        "bad-utf8.json": '"\udcff\udcfe"',
        "nul-in-string.json": '"a\\u0000b"',
        "long-string.json": '"' + "x" * 100000 + '"',
        "object.json": '{"LevelPassAry": [true], "PromptInt": 3}',
    }
    rng = random.Random(21)
    raw = seed.encode("utf-8")
    for i in range(3):
        files[f"flip-pass-array-{i}.json"] = flipped(raw, rng, 1 + i * 2)
    return files


# ---- Writing ----

def build():
    files = {f"{PICTURES}/{name}": data for name, data in picture_files().items()}
    for folder, made in ((LIBRARY, library_files()), (AD_LIST, ad_list_files()), (SCRIPT, script_files()),
                         (STORE_VALUE, store_value_files())):
        for name, data in made.items():
            files[f"{folder}/{name}"] = data if isinstance(data, bytes) else data.encode("utf-8", "surrogateescape")
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the files in the tree; write nothing")
    parser.add_argument("--root", default=ROOT, help="the repository (default: the one this script is in)")
    args = parser.parse_args()
    return M.sync(build(), (PICTURES, LIBRARY, AD_LIST, SCRIPT, STORE_VALUE), args.root, args.check, "fuzz-corpus", __file__)


if __name__ == "__main__":
    sys.exit(main())
