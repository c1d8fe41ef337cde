#!/usr/bin/env python3
"""Converts X11 misc-fixed fonts (public domain, Debian's xfonts-base) into
the game's plain-text glyph files. Run once; the output is committed.

  apt-get install xfonts-base pcf2bdf
  python3 assets/fonts/convert_misc_fixed.py
"""
import gzip, os, subprocess, sys, tempfile

SRC = "/usr/share/fonts/X11/misc"
OUT = os.path.dirname(os.path.abspath(__file__))

# (our name, misc-fixed file)
FONTS = [
    ("fontBig", "10x20"),
    ("fontConsole", "6x13"),
    ("fntL", "6x10"),
    ("fontSmall", "4x6"),
]

# Latin, Latin-1, Latin Extended-A, Cyrillic (Russian, Ukrainian and the
# rest of the basic block), general punctuation the texts use.
RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x400, 0x45F), (0x490, 0x491),
          (0x2010, 0x2027), (0x20AC, 0x20AC), (0x2116, 0x2116)]


def wanted(cp):
    return any(a <= cp <= b for a, b in RANGES)


def read_bdf(path):
    with gzip.open(path, "rb") as f:
        data = f.read()
    with tempfile.TemporaryDirectory() as tmp:
        pcf = os.path.join(tmp, "f.pcf")
        bdf = os.path.join(tmp, "f.bdf")
        with open(pcf, "wb") as f:
            f.write(data)
        subprocess.run(["pcf2bdf", "-o", bdf, pcf], check=True)
        with open(bdf, encoding="latin-1") as f:
            return f.read().splitlines()


def convert(name, src):
    lines = read_bdf(os.path.join(SRC, src + ".pcf.gz"))
    fbb = ascent = descent = None
    glyphs = {}
    i = 0
    while i < len(lines):
        parts = lines[i].split()
        if not parts:
            i += 1
            continue
        key = parts[0]
        if key == "FONTBOUNDINGBOX":
            fbb = list(map(int, parts[1:5]))
        elif key == "FONT_ASCENT":
            ascent = int(parts[1])
        elif key == "FONT_DESCENT":
            descent = int(parts[1])
        elif key == "STARTCHAR":
            enc = dwidth = bbx = None
            rows = []
            i += 1
            while lines[i].split()[0] != "ENDCHAR":
                p = lines[i].split()
                if p[0] == "ENCODING":
                    enc = int(p[1])
                elif p[0] == "DWIDTH":
                    dwidth = int(p[1])
                elif p[0] == "BBX":
                    bbx = list(map(int, p[1:5]))
                elif p[0] == "BITMAP":
                    i += 1
                    while lines[i].split()[0] != "ENDCHAR":
                        rows.append(int(lines[i], 16))
                        i += 1
                    break
                i += 1
            if enc is not None and enc >= 0 and wanted(enc):
                glyphs[enc] = (dwidth, bbx, rows)
        i += 1
    h = ascent + descent
    out = [f"# {name}: glyphs of the X11 misc-fixed {src} font (public domain)",
           "# hvxfont 1: name, cell width and height, ascent; then per glyph",
           "# 'U+XXXX advance' and one row of '.'/'#' per cell line.",
           f"hvxfont 1 {name} {fbb[0]} {h} {ascent}"]
    for cp in sorted(glyphs):
        dwidth, (bw, bh, bx, by), rows = glyphs[cp]
        cell = [["."] * fbb[0] for _ in range(h)]
        nbytes = (bw + 7) // 8
        top = ascent - (by + bh)
        for r, bits in enumerate(rows):
            y = top + r
            if not 0 <= y < h:
                continue
            for c in range(bw):
                if bits & (1 << (nbytes * 8 - 1 - c)):
                    x = bx + c
                    if 0 <= x < fbb[0]:
                        cell[y][x] = "#"
        out.append(f"U+{cp:04X} {dwidth}")
        out.extend("".join(r) for r in cell)
    with open(os.path.join(OUT, name + ".txt"), "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")
    print(name, len(glyphs), "glyphs")


for n, s in FONTS:
    convert(n, s)
