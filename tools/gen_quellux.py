#!/usr/bin/python3
"""Makes the framework's pictures and fonts in data/quellux/.

Fonts are rasterised with FreeType (through Pillow) from DejaVu; every other picture is drawn
here from plain shapes, supersampled for smooth edges. Needs the Debian packages python3-pil,
fonts-dejavu-core and fonts-dejavu-extra. Run from anywhere: python3 tools/gen_quellux.py
"""
import math
import os
import random
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "quellux")
DEJAVU = "/usr/share/fonts/truetype/dejavu/"
SS = 4  # supersampling factor of drawn shapes

# Colours of the interface: deep blue-green table, warm light text, gold accents.
INK = (246, 240, 226)
GOLD = (226, 184, 92)
TEAL = (28, 92, 96)
SLATE = (24, 36, 46)
RED = (210, 48, 48)
DARK_SUIT = (30, 34, 40)


# --- Files ---------------------------------------------------------------------------------------

def save_bmp(img, name, exact=False):
    """Colour pictures are stored as 8-bit palette BMPs (our pictures have few colours); exact
    keeps 24 bits."""
    path = os.path.join(OUT, name)
    if img.mode == "L":
        img.save(path, "BMP")
        return
    rgb = img.convert("RGB")
    if exact:
        rgb.save(path, "BMP")
    else:
        rgb.quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(path, "BMP")


def save_with_alpha(img, name):
    """An RGBA picture: colour file plus the companion alpha file ("a" before the extension)."""
    r, g, b, a = img.split()
    # Fully transparent pixels carry the colour of their neighbours, so filtering shows no fringe.
    rgb = Image.merge("RGB", (r, g, b))
    blurred = rgb.filter(ImageFilter.BoxBlur(2))
    rgb = Image.composite(rgb, blurred, a.point(lambda v: 255 if v > 0 else 0))
    save_bmp(rgb, name)
    stem, ext = os.path.splitext(name)
    a.save(os.path.join(OUT, stem + "a" + ext), "BMP")


# --- Shape helpers -------------------------------------------------------------------------------

class Canvas:
    """An RGBA layer drawn at SS times the size and reduced with a good filter."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def s(self, v):
        return v * SS

    def pts(self, pts):
        return [(x * SS, y * SS) for x, y in pts]

    def poly(self, pts, fill):
        self.d.polygon(self.pts(pts), fill=fill)

    def ellipse(self, box, fill=None, outline=None, width=1):
        x0, y0, x1, y1 = box
        self.d.ellipse((x0 * SS, y0 * SS, x1 * SS, y1 * SS), fill=fill, outline=outline, width=int(width * SS))

    def rrect(self, box, r, fill=None, outline=None, width=1):
        x0, y0, x1, y1 = box
        self.d.rounded_rectangle((x0 * SS, y0 * SS, x1 * SS, y1 * SS), radius=r * SS, fill=fill, outline=outline,
                                 width=int(width * SS))

    def line(self, pts, fill, width):
        self.d.line(self.pts(pts), fill=fill, width=int(width * SS), joint="curve")
        r = width * SS / 2
        for x, y in self.pts([pts[0], pts[-1]]):
            self.d.ellipse((x - r, y - r, x + r, y + r), fill=fill)

    def result(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def over(dst, src, pos=(0, 0)):
    dst.alpha_composite(src, pos)


def vertical_gradient(w, h, top, bottom):
    img = Image.new("RGB", (w, h))
    px = img.load()
    for y in range(h):
        t = y / max(1, h - 1)
        c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        for x in range(w):
            px[x, y] = c
    return img


def soft_shadow(shape_alpha, radius, strength):
    return shape_alpha.filter(ImageFilter.GaussianBlur(radius)).point(lambda v: int(v * strength))


# --- Suit shapes (unit box 0..1, drawn into a Canvas) -------------------------------------------

def heart_pts(x, y, w, h, n=48):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        px = 16 * math.sin(t) ** 3
        py = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((x + (px + 17) / 34 * w, y + (12.5 - py) / 29.5 * h))
    return pts


def draw_suit(cv, suit, x, y, w, h, colour):
    """suit 1 clubs, 2 spades, 3 hearts, 4 diamonds."""
    cx = x + w / 2
    if suit == 4:
        cv.poly([(cx, y), (x + w * 0.92, y + h / 2), (cx, y + h), (x + w * 0.08, y + h / 2)], colour)
    elif suit == 3:
        cv.poly(heart_pts(x, y + h * 0.05, w, h * 0.95), colour)
    elif suit == 2:
        pts = heart_pts(x, y, w, h * 0.78)
        cv.poly([(px, y + h * 0.78 - (py - y)) for px, py in pts], colour)
        cv.poly([(cx, y + h * 0.55), (cx + w * 0.2, y + h), (cx - w * 0.2, y + h)], colour)
    else:
        r = w * 0.24
        cv.ellipse((cx - r, y, cx + r, y + 2 * r), fill=colour)
        cv.ellipse((x + w * 0.02, y + h * 0.34, x + w * 0.02 + 2 * r, y + h * 0.34 + 2 * r), fill=colour)
        cv.ellipse((x + w * 0.98 - 2 * r, y + h * 0.34, x + w * 0.98, y + h * 0.34 + 2 * r), fill=colour)
        cv.poly([(cx - w * 0.08, y + h * 0.4), (cx + w * 0.08, y + h * 0.4), (cx + w * 0.04, y + h * 0.7),
                 (cx - w * 0.04, y + h * 0.7)], colour)
        cv.poly([(cx, y + h * 0.55), (cx + w * 0.2, y + h), (cx - w * 0.2, y + h)], colour)


def draw_german_suit(cv, suit, x, y, w, h):
    """The German deck's suits: acorns, leaves, hearts, bells."""
    cx = x + w / 2
    if suit == 1:  # acorn
        cv.ellipse((cx - w * 0.3, y + h * 0.3, cx + w * 0.3, y + h), fill=(150, 96, 48, 255))
        cv.rrect((cx - w * 0.36, y + h * 0.22, cx + w * 0.36, y + h * 0.52), w * 0.14, fill=(96, 62, 30, 255))
        cv.line([(cx, y + h * 0.24), (cx + w * 0.1, y)], (96, 62, 30, 255), w * 0.09)
    elif suit == 2:  # leaf
        pts = []
        for i in range(40):
            t = i / 39
            pts.append((cx + math.sin(t * math.pi) * w * 0.42, y + t * h * 0.9))
        for i in range(40):
            t = 1 - i / 39
            pts.append((cx - math.sin(t * math.pi) * w * 0.42, y + t * h * 0.9))
        cv.poly(pts, (58, 150, 62, 255))
        cv.line([(cx, y + h * 0.08), (cx, y + h)], (30, 96, 36, 255), w * 0.07)
    elif suit == 3:
        cv.poly(heart_pts(x, y + h * 0.05, w, h * 0.95), (RED[0], RED[1], RED[2], 255))
    else:  # bell
        cv.ellipse((x + w * 0.1, y + h * 0.1, x + w * 0.9, y + h * 0.9), fill=(222, 170, 50, 255))
        cv.rrect((x + w * 0.1, y + h * 0.45, x + w * 0.9, y + h * 0.55), w * 0.04, fill=(150, 100, 20, 255))
        cv.ellipse((cx - w * 0.08, y + h * 0.62, cx + w * 0.08, y + h * 0.78), fill=(120, 80, 16, 255))


def suit_colour(suit):
    return (RED + (255,)) if suit in (3, 4) else (DARK_SUIT + (255,))


def outlined(img, colour=(255, 255, 255), radius=1.2, strength=0.9):
    """Puts a soft light rim around a shape so that dark shapes read on dark panels."""
    a = img.split()[3]
    rim = a.filter(ImageFilter.MaxFilter(3)).filter(ImageFilter.GaussianBlur(radius)).point(
        lambda v: min(255, int(v * strength * 1.6)))
    base = Image.new("RGBA", img.size, colour + (0,))
    base.putalpha(rim)
    base.alpha_composite(img)
    return base


# --- Bitmap fonts --------------------------------------------------------------------------------

FONT_SIZE = 512
STRIDE = 0.062383 * FONT_SIZE  # cell origins as the glyph drawing finds them
CELL_H = 32
BASELINE = 25  # from the cell top; the drawn part of a cell starts about 3 pixels down
# Spacing of each font slot in cell strides, and the share of a glyph's width that the drawing
# advances by: the widths are chosen so that drawn glyphs advance by their natural amount.
ADVANCE_SHARE = 0.7 * 0.94 * 1.2
SLOT_SPACING = {0: 0.3948 * 0.15 / (1.15 * 0.96), 1: 0.3948 * 0.03, 3: 0.3948 * 0.06 / (1.1 * 0.89)}
UNDEFINED = {127, 129, 141, 143, 144, 157}


def font_cell_x(c):
    return (c % 16) * STRIDE


# The capitals with an umlaut and the letter each is built on.
UMLAUT_CAPITALS = {196: "A", 214: "O", 220: "U"}
# Where the drawn part of a cell begins (the glyph drawing leaves the rows above it out).
DRAWN_TOP = 3.2


def umlaut_capital_mask(c, font):
    """Ä, Ö or Ü of a small-capital font: the letter with two larger dots standing higher.

    These fonts draw every lower-case letter as a capital at 85 % size, so a caption's ä, ö and ü
    are the small capitals of these glyphs; on a fitted button caption the font's own dots, one
    pixel above the letter, blur into its top and the word reads without its umlaut. The dots here
    are as big as the cell's room above the letter allows, with a gap almost as high as a dot under them.
    """
    base = Image.new("L", (64, CELL_H), 0)
    ImageDraw.Draw(base).text((8, BASELINE), UMLAUT_CAPITALS[c], font=font, fill=255, anchor="ls")
    x0, top, x1, _ = base.point(lambda v: 255 if v > 96 else 0).getbbox()
    width = x1 - x0
    dot_w = max(3.5, width * 0.26)
    dot_h = (top - DRAWN_TOP) * 0.55
    cv = Canvas(64, CELL_H)
    for centre in (x0 + width * 0.24, x0 + width * 0.76):
        cv.rrect((centre - dot_w / 2, DRAWN_TOP, centre + dot_w / 2, DRAWN_TOP + dot_h), dot_h * 0.35,
                 fill=(255, 255, 255, 255))
    dots = cv.result().split()[3]
    return ImageChops.lighter(base, dots)


def acute_capital_mask(c, font):
    """É of a small-capital font: the E with a larger, clearly slanted acute over it.

    The font's own acute is three pixels high; drawn as the small capital of é on a fitted button
    caption ("Rommé") it shrank to a dot. This one is as high as the cell's room above the letter
    allows, leaning right as an acute does.
    """
    base = Image.new("L", (64, CELL_H), 0)
    ImageDraw.Draw(base).text((8, BASELINE), "E", font=font, fill=255, anchor="ls")
    x0, top, x1, _ = base.point(lambda v: 255 if v > 96 else 0).getbbox()
    width = x1 - x0
    bottom = top - 2.2
    height = bottom - DRAWN_TOP
    stroke = max(2.6, width * 0.24)
    cx = x0 + width * 0.5
    lean = height * 0.75
    cv = Canvas(64, CELL_H)
    cv.poly([(cx - stroke * 0.7, bottom), (cx + stroke * 0.3, bottom), (cx + lean + stroke * 0.7, DRAWN_TOP),
             (cx + lean - stroke * 0.3, DRAWN_TOP)], (255, 255, 255, 255))
    accent = cv.result().split()[3]
    return ImageChops.lighter(base, accent)


def glyph_layer(c, font, colour, small_caps=False):
    """The glyph of code c as an RGBA picture (32 px high, pen at x = 8) and its advance."""
    layer = Image.new("RGBA", (64, CELL_H), (0, 0, 0, 0))
    if 152 <= c <= 159:
        size = font.size * 0.72
        cv = Canvas(64, CELL_H)
        top = BASELINE - size
        if c <= 155:
            suit = c - 151
            draw_suit(cv, suit, 9, top, size * 0.86, size, suit_colour(suit))
        else:
            draw_german_suit(cv, c - 155, 9, top, size * 0.86, size)
        shape = cv.result()
        if c in (152, 153):
            shape = outlined(shape, (236, 236, 236), 0.8, 0.8)
        return shape, size * 0.86 + 3
    # The soft hyphen shows as a hyphen, as in the system's own fonts.
    ch = "-" if c == 173 else bytes([c]).decode("cp1252")
    if small_caps and c in UMLAUT_CAPITALS:
        mask = umlaut_capital_mask(c, font)
    elif small_caps and c == 201:
        mask = acute_capital_mask(c, font)
    else:
        mask = Image.new("L", (64, CELL_H), 0)
        ImageDraw.Draw(mask).text((8, BASELINE), ch, font=font, fill=255, anchor="ls")
    layer.paste(Image.new("RGBA", layer.size, colour + (255,)), (0, 0), mask)
    return layer, font.getlength(ch)


def narrowed(layer, k):
    """The glyph picture squeezed horizontally by k about its pen at x = 8."""
    if k >= 1:
        return layer
    return layer.transform(layer.size, Image.AFFINE, (1 / k, 0, 8 - 8 / k, 0, 1, 0), resample=Image.BICUBIC)


def with_shadow(layer):
    """A soft dark shadow under the glyph, one pixel down and right, for contrast on any ground."""
    a = layer.split()[3]
    sh = a.filter(ImageFilter.GaussianBlur(0.9)).point(lambda v: min(255, int(v * 0.85)))
    shadow = Image.new("RGBA", layer.size, (8, 12, 16, 0))
    shadow.putalpha(ImageChops.offset(sh, 1, 1))
    shadow.alpha_composite(layer)
    return shadow


def make_font(stem, ttf, px, colour, slot, small_caps, shadow=True):
    font = ImageFont.truetype(DEJAVU + ttf, px)
    sheet = Image.new("RGBA", (FONT_SIZE, FONT_SIZE), (0, 0, 0, 0))
    widths = [0] * 256
    for c in range(32, 256):
        if c in UNDEFINED:
            continue
        glyph, natural = glyph_layer(c, font, colour, small_caps)
        limit = STRIDE - 7
        k = 1.0
        while True:
            # A few glyphs (W, per mille, ligatures) are wider than a cell with their shadow: they
            # are narrowed about the pen, each try from the glyph as drawn, and advance by as much
            # less as their ink is narrower. (Narrowing the narrowed picture again left its blurred
            # edges as wide while the advance shrank each time, so the next letter sat on the W.)
            layer = narrowed(glyph, k)
            if shadow and not 152 <= c <= 159:
                layer = with_shadow(layer)
            box = layer.split()[3].getbbox()
            if not box or box[2] - 8 + max(0, 9 - box[0]) <= limit or k < 0.5:
                break
            k -= 0.02
        advance = natural * k
        shift = 0
        if box:
            left = box[0] - 8
            # Ink left of the pen would fall into the neighbouring cell; the glyph moves right.
            if left < 1:
                shift = 1 - left
            if box[2] - 8 + shift > STRIDE - 4:
                raise SystemExit("glyph %d of %s is too wide for its cell (%d px)" % (c, stem, box[2] - 8 + shift))
        x = int(round(font_cell_x(c))) + shift - 8
        y = (c // 16) * CELL_H
        sheet.alpha_composite(layer.crop((max(0, -x), 0, 64, CELL_H)), (max(0, x), y))
        advance_cells = (advance + shift) / STRIDE
        widths[c] = max(1, int(round((advance_cells - SLOT_SPACING[slot]) / ADVANCE_SHARE * 100)))
    if small_caps:
        # These fonts draw lower-case letters as capitals at 85 % size in a 10 % wider quad, so
        # their widths are those of the glyphs actually drawn.
        for c in list(range(ord("a"), ord("z") + 1)) + [c for c in range(224, 255) if c != 247]:
            widths[c] = int(round(widths[c - 32] * 0.85 * 1.1))
    # Codes 2 and 3 are wide symbols whose measured width comes from this table.
    widths[2] = widths[3] = 60
    save_with_alpha(sheet, stem + ".bmp")
    return widths


# --- Symbol sheet --------------------------------------------------------------------------------

SYM_W, SYM_H = 1024, 512


def symbol_box(cell):
    """The drawn part of a symbol cell in pixels (x, y, w, h)."""
    col, row = cell % 16, cell // 16
    x = (col * 0.062 + 0.003) * SYM_W
    y = (1 - ((7 - row) * 0.12 + 0.034 + 0.1111)) * SYM_H
    return x, y, 0.048 * SYM_W, 0.1111 * SYM_H


def make_symbol_sheet():
    sheet = Image.new("RGBA", (SYM_W, SYM_H), (0, 0, 0, 0))
    font = ImageFont.truetype(DEJAVU + "DejaVuSans-Bold.ttf", 40)
    white = (255, 255, 255, 255)

    def put(cell, draw):
        x, y, w, h = symbol_box(cell)
        cv = Canvas(int(math.ceil(w)) + 2, int(math.ceil(h)) + 2)
        draw(cv, w, h)
        over(sheet, cv.result(), (int(x), int(y)))

    def letter(cell, ch, colour=INK):
        x, y, w, h = symbol_box(cell)
        layer = Image.new("RGBA", (int(w) + 2, int(h) + 2), (0, 0, 0, 0))
        ImageDraw.Draw(layer).text((w / 2, h * 0.8), ch, font=font, fill=colour + (255,), anchor="ms")
        over(sheet, with_shadow(layer), (int(x), int(y)))

    # The plain character set from code 32 on, where no symbol takes the cell.
    for code in range(33, 127):
        letter(code - 32, chr(code))
    for cell, ch in {97: "¢", 99: "€", 101: "é", 108: "-", 112: "Ä", 113: "Ö", 114: "Ü", 115: "ä", 116: "ö",
                     117: "ü", 118: "ß"}.items():
        sheet.paste((0, 0, 0, 0), tuple(int(v) for v in (symbol_box(cell)[0], symbol_box(cell)[1],
                                                         symbol_box(cell)[0] + symbol_box(cell)[2] + 2,
                                                         symbol_box(cell)[1] + symbol_box(cell)[3] + 2)))
        letter(cell, ch)
    for cell in (33, 34, 94, 95, 98, 100, 102, 105, 106, 107, 109, 110, 111, 119, 120, 121, 122, 123, 124, 125,
                 126, 127):
        x, y, w, h = symbol_box(cell)
        sheet.paste((0, 0, 0, 0), (int(x), int(y), int(x + w + 2), int(y + h + 2)))

    # Suits (20 to 23): framed in light so the black suits show on dark panels.
    for i, cell in enumerate((120, 121, 122, 123)):
        suit = i + 1
        x, y, w, h = symbol_box(cell)
        cv = Canvas(int(w) + 2, int(h) + 2)
        draw_suit(cv, suit, w * 0.12, h * 0.2, w * 0.76, h * 0.7, suit_colour(suit))
        over(sheet, outlined(cv.result(), (240, 240, 240), 1.6, 0.9), (int(x), int(y)))
    # Arrows for spinner lists (28 forward, 29 back) and the wide arrows 2 and 3.
    put(33, lambda cv, w, h: cv.poly([(w * 0.3, h * 0.28), (w * 0.78, h * 0.55), (w * 0.3, h * 0.82)], white))
    put(34, lambda cv, w, h: cv.poly([(w * 0.7, h * 0.28), (w * 0.22, h * 0.55), (w * 0.7, h * 0.82)], white))
    put(110, lambda cv, w, h: cv.poly([(w * 0.85, h * 0.3), (w * 0.1, h * 0.55), (w * 0.85, h * 0.8)], white))
    put(111, lambda cv, w, h: cv.poly([(w * 0.15, h * 0.3), (w * 0.9, h * 0.55), (w * 0.15, h * 0.8)], white))
    # 17 ready (check), 18 not ready (cross).
    put(94, lambda cv, w, h: cv.line([(w * 0.18, h * 0.56), (w * 0.42, h * 0.76), (w * 0.84, h * 0.3)],
                                      (96, 200, 110, 255), w * 0.14))

    def cross(cv, w, h):
        cv.line([(w * 0.22, h * 0.32), (w * 0.78, h * 0.8)], (226, 80, 70, 255), w * 0.13)
        cv.line([(w * 0.78, h * 0.32), (w * 0.22, h * 0.8)], (226, 80, 70, 255), w * 0.13)

    put(95, cross)

    # 1: a seat that left the game (a broken ring).
    def gone(cv, w, h):
        cv.ellipse((w * 0.12, h * 0.25, w * 0.88, h * 0.9), outline=(226, 80, 70, 255), width=w * 0.1)
        cv.line([(w * 0.2, h * 0.85), (w * 0.8, h * 0.3)], (226, 80, 70, 255), w * 0.1)

    put(109, gone)
    # 4: a marker dot; 6 and 7: a small square and a small disc.
    put(100, lambda cv, w, h: cv.ellipse((w * 0.25, h * 0.36, w * 0.75, h * 0.8), fill=GOLD + (255,)))
    put(98, lambda cv, w, h: cv.rrect((w * 0.2, h * 0.32, w * 0.8, h * 0.86), w * 0.1, fill=white))
    put(102, lambda cv, w, h: cv.ellipse((w * 0.2, h * 0.32, w * 0.8, h * 0.86), fill=white))
    # 5: the long bar (a separator line) and 8: the highlight bar under marked characters.
    put(107, lambda cv, w, h: cv.rrect((0, h * 0.44, w, h * 0.56), h * 0.05, fill=(255, 255, 255, 200)))
    put(119, lambda cv, w, h: cv.rrect((w * 0.04, h * 0.1, w * 0.96, h * 0.95), w * 0.2, fill=(255, 226, 150, 110)))
    # 19 / 137 and 138: arrows up and down.
    put(105, lambda cv, w, h: cv.poly([(w * 0.5, h * 0.25), (w * 0.85, h * 0.78), (w * 0.15, h * 0.78)], white))
    put(106, lambda cv, w, h: cv.poly([(w * 0.15, h * 0.32), (w * 0.85, h * 0.32), (w * 0.5, h * 0.85)], white))

    # 11: star; 14, 15: triangles up and down; 16: ring.
    def star(cv, w, h):
        pts = []
        for i in range(10):
            r = (w * 0.42) if i % 2 == 0 else (w * 0.18)
            a = -math.pi / 2 + i * math.pi / 5
            pts.append((w / 2 + r * math.cos(a), h * 0.58 + r * math.sin(a)))
        cv.poly(pts, GOLD + (255,))

    put(124, star)
    put(125, lambda cv, w, h: cv.poly([(w * 0.5, h * 0.3), (w * 0.82, h * 0.78), (w * 0.18, h * 0.78)],
                                       (120, 200, 130, 255)))
    put(126, lambda cv, w, h: cv.poly([(w * 0.18, h * 0.34), (w * 0.82, h * 0.34), (w * 0.5, h * 0.82)],
                                       (226, 90, 80, 255)))
    put(127, lambda cv, w, h: cv.ellipse((w * 0.2, h * 0.32, w * 0.8, h * 0.86), outline=white, width=w * 0.1))
    save_with_alpha(sheet, "font.bmp")


# --- Icon sheet ----------------------------------------------------------------------------------

ICON = 64
ELEM_W, ELEM_H = 8 * ICON, 5 * ICON
BAND_ROW = {0: 0, 1: 4, 2: 3, 3: 2, 4: 1}  # the sheet's bands from the bottom, band 0 on top


def icon_origin(n):
    return (n % 8) * ICON, BAND_ROW[n // 8] * ICON


def button_face(w, h, r, top, bottom, rim=(255, 255, 255, 90)):
    """A rounded face with a vertical gradient, a light rim and a soft top sheen."""
    cv = Canvas(w, h)
    cv.rrect((1, 1, w - 1, h - 1), r, fill=(255, 255, 255, 255))
    shape = cv.result().split()[3]
    grad = vertical_gradient(w, h, top, bottom).convert("RGBA")
    grad.putalpha(shape)
    face = grad
    cv = Canvas(w, h)
    cv.rrect((1.5, 1.5, w - 1.5, h - 1.5), r - 0.5, outline=rim, width=1.4)
    over(face, cv.result())
    sheen = Canvas(w, h)
    sheen.rrect((4, 3, w - 4, h * 0.48), max(1, r - 3), fill=(255, 255, 255, 34))
    over(face, sheen.result())
    return face


def round_button(glyph):
    """An icon: a dark glass disc with a light glyph."""
    img = Image.new("RGBA", (ICON, ICON), (0, 0, 0, 0))
    cv = Canvas(ICON, ICON)
    cv.ellipse((5, 5, ICON - 5, ICON - 5), fill=(255, 255, 255, 255))
    disc = vertical_gradient(ICON, ICON, (52, 92, 104), (18, 40, 50)).convert("RGBA")
    disc.putalpha(cv.result().split()[3])
    over(img, disc)
    cv = Canvas(ICON, ICON)
    cv.ellipse((5.5, 5.5, ICON - 5.5, ICON - 5.5), outline=(255, 255, 255, 110), width=1.5)
    over(img, cv.result())
    cv = Canvas(ICON, ICON)
    glyph(cv)
    over(img, cv.result())
    return img


def make_icon_sheet():
    sheet = Image.new("RGBA", (ELEM_W, ELEM_H), (0, 0, 0, 0))
    light = (250, 246, 236, 255)

    def put(n, img):
        over(sheet, img, icon_origin(n))

    # 0: plain picture button; 1: the standard button, four cells wide.
    put(0, button_face(ICON, ICON, 14, (64, 112, 122), (24, 56, 66)))
    over(sheet, button_face(4 * ICON, ICON, 22, (62, 118, 126), (20, 58, 68)), icon_origin(1))
    # 5: the spinning tab marker.
    cv = Canvas(ICON, ICON)
    cv.poly([(32, 8), (56, 32), (32, 56), (8, 32)], GOLD + (255,))
    cv.poly([(32, 16), (48, 32), (32, 48), (16, 32)], (255, 226, 150, 255))
    put(5, cv.result())

    # 6, 7: check box off and on.
    def box(on):
        img = Image.new("RGBA", (ICON, ICON), (0, 0, 0, 0))
        cv = Canvas(ICON, ICON)
        cv.rrect((8, 8, 56, 56), 10, fill=(14, 30, 38, 200), outline=(230, 226, 214, 255), width=3)
        over(img, cv.result())
        if on:
            cv = Canvas(ICON, ICON)
            cv.line([(18, 33), (28, 44), (47, 20)], GOLD + (255,), 7)
            over(img, cv.result())
        return img

    put(6, box(False))
    put(7, box(True))
    # 8..13: minus, plus, up, down, left, right.
    put(8, round_button(lambda cv: cv.line([(20, 32), (44, 32)], light, 6)))
    put(9, round_button(lambda cv: (cv.line([(20, 32), (44, 32)], light, 6), cv.line([(32, 20), (32, 44)], light, 6))))
    put(10, round_button(lambda cv: cv.poly([(32, 18), (46, 40), (18, 40)], light)))
    put(11, round_button(lambda cv: cv.poly([(18, 24), (46, 24), (32, 46)], light)))
    put(12, round_button(lambda cv: cv.poly([(18, 32), (40, 18), (40, 46)], light)))
    put(13, round_button(lambda cv: cv.poly([(46, 32), (24, 18), (24, 46)], light)))
    # 16: minimise, 17: window corner, 18: window title grip, 19: quit.
    put(16, round_button(lambda cv: cv.line([(21, 40), (43, 40)], light, 5)))

    def corner(cv):
        for k in (0, 9, 18):
            cv.line([(44 - k, 46), (46, 44 - k)], light, 4)

    put(17, round_button(corner))
    put(18, round_button(lambda cv: [cv.line([(20, y), (44, y)], light, 3) for y in (25, 32, 39)]))

    def quit_glyph(cv):
        cv.line([(23, 23), (41, 41)], light, 6)
        cv.line([(41, 23), (23, 41)], light, 6)

    img = round_button(quit_glyph)
    tint = Image.new("RGBA", img.size, (190, 60, 50, 0))
    tint.putalpha(img.split()[3].point(lambda v: int(v * 0.45)))
    img2 = img.copy()
    img2.alpha_composite(tint)
    img2.alpha_composite(Image.composite(img, Image.new("RGBA", img.size), Image.new("L", img.size, 0)))
    cv = Canvas(ICON, ICON)
    quit_glyph(cv)
    over(img2, cv.result())
    put(19, img2)
    # 21: help.
    font = ImageFont.truetype(DEJAVU + "DejaVuSans-Bold.ttf", 34)
    img = round_button(lambda cv: None)
    ImageDraw.Draw(img).text((32, 33), "?", font=font, fill=light, anchor="mm")
    put(21, img)
    # 24, 25: spinner back and forward; 26, 27: list arrows up and down.
    put(24, round_button(lambda cv: cv.poly([(20, 32), (40, 20), (40, 44)], light)))
    put(25, round_button(lambda cv: cv.poly([(44, 32), (24, 20), (24, 44)], light)))
    put(26, round_button(lambda cv: cv.poly([(32, 20), (44, 40), (20, 40)], light)))
    put(27, round_button(lambda cv: cv.poly([(20, 24), (44, 24), (32, 44)], light)))
    # 32..36: menu pictures: cards, settings, star, network, leave.
    def cards(cv):
        cv.rrect((14, 14, 40, 50), 4, fill=(240, 236, 226, 255), outline=(40, 40, 40, 255), width=1.5)
        cv.rrect((24, 12, 50, 48), 4, fill=(250, 248, 240, 255), outline=(40, 40, 40, 255), width=1.5)
        draw_suit(cv, 3, 30, 20, 14, 14, RED + (255,))
        draw_suit(cv, 2, 30, 32, 14, 12, DARK_SUIT + (255,))

    put(32, round_button(cards))

    def gear(cv):
        pts = []
        for i in range(32):
            a = i * 2 * math.pi / 32
            r = 17 if (i // 2) % 2 == 0 else 12.5
            pts.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
        cv.poly(pts, light)
        cv.ellipse((26, 26, 38, 38), fill=(30, 60, 70, 255))

    put(33, round_button(gear))

    def star(cv):
        pts = []
        for i in range(10):
            r = 18 if i % 2 == 0 else 7.5
            a = -math.pi / 2 + i * math.pi / 5
            pts.append((32 + r * math.cos(a), 33 + r * math.sin(a)))
        cv.poly(pts, GOLD + (255,))

    put(34, round_button(star))

    def globe(cv):
        cv.ellipse((16, 16, 48, 48), outline=light, width=3)
        cv.ellipse((25, 16, 39, 48), outline=light, width=2.5)
        cv.line([(17, 32), (47, 32)], light, 2.5)

    put(35, round_button(globe))

    def leave(cv):
        cv.d.arc((18 * SS, 18 * SS, 46 * SS, 46 * SS), -50, 230, fill=light, width=4 * SS)
        cv.line([(32, 14), (32, 32)], light, 4.5)

    put(36, round_button(leave))
    # Column 5, bands 3 and 4: the scroll-bar thumb, a vertical capsule (the bar draws it in three parts).
    cv = Canvas(ICON, 2 * ICON)
    cv.rrect((14, 4, 50, 124), 18, fill=(255, 255, 255, 255))
    thumb = vertical_gradient(ICON, 2 * ICON, (214, 190, 130), (214, 190, 130)).convert("RGBA")
    shade = Image.linear_gradient("L").rotate(90).resize((ICON, 2 * ICON))
    thumb = Image.composite(Image.new("RGBA", thumb.size, (246, 226, 170, 255)), thumb, shade)
    thumb.putalpha(cv.result().split()[3])
    over(sheet, thumb, (5 * ICON, ICON))
    # Columns 6 and 7, bands 2 and 3: the glow frame's four edges, bright at the outer edge.
    glow = Image.new("RGBA", (2 * ICON, 2 * ICON), (0, 0, 0, 0))
    gp = glow.load()
    x0, y0 = 6 * ICON, 2 * ICON  # image origin of that block

    def edge_alpha(d):
        return int(255 * max(0.0, 1.0 - d) ** 1.6)

    for y in range(2 * ICON):
        for x in range(2 * ICON):
            X, Y = x + x0, y + y0
            s, t = (X + 0.5) / ELEM_W, 1 - (Y + 0.5) / ELEM_H
            a = 0
            if 0.7625 <= s <= 0.8425 and 0.42 <= t <= 0.58:  # left edge
                a = edge_alpha((s - 0.7625) / 0.08)
            elif 0.7625 <= s <= 0.8425 and 0.22 <= t <= 0.38:  # right edge
                a = edge_alpha((0.8425 - s) / 0.08)
            elif 0.8875 <= s <= 0.9675 and 0.22 <= t <= 0.38:  # top edge
                a = edge_alpha((0.38 - t) / 0.16)
            elif 0.8875 <= s <= 0.9675 and 0.42 <= t <= 0.58:  # bottom edge
                a = edge_alpha((t - 0.42) / 0.16)
            gp[x, y] = (236, 232, 214, a)
    over(sheet, glow, (x0, y0))
    # Column 6, band 1: the light band under dialog titles.
    band = Image.new("RGBA", (ICON, ICON), (0, 0, 0, 0))
    bp = band.load()
    for y in range(ICON):
        for x in range(ICON):
            bp[x, y] = (255, 250, 238, int(200 + 55 * math.sin(math.pi * x / ICON)))
    over(sheet, band, icon_origin(14))
    save_with_alpha(sheet, "elem.bmp")


# --- Surfaces, loading screen and the other pictures ---------------------------------------------

def panel(size, radius, fill_top, fill_bottom, alpha, rim_alpha=90, inset=2.0):
    w = h = size
    cv = Canvas(w, h)
    cv.rrect((inset, inset, w - inset, h - inset), radius, fill=(255, 255, 255, 255))
    shape = cv.result().split()[3].point(lambda v: int(v * alpha / 255))
    body = vertical_gradient(w, h, fill_top, fill_bottom).convert("RGBA")
    body.putalpha(shape)
    cv = Canvas(w, h)
    cv.rrect((inset + 0.8, inset + 0.8, w - inset - 0.8, h - inset - 0.8), radius - 0.8,
             outline=(235, 228, 205, rim_alpha), width=1.5)
    over(body, cv.result())
    return body


def make_surfaces():
    # 0 and 10: dialog windows; 1: small labels and window frames; 2 and 11: plates; 3 and 4:
    # group frames and tab pages; 5: hint bubbles and spinner boxes (white text on them); 6: spare; 7: edit fields (an inset field);
    # 8: side panels; 9: bars at the screen's top and bottom (two halves).
    specs = {
        0: (40, (34, 66, 76), (16, 34, 42), 225),
        1: (18, (40, 74, 84), (20, 40, 48), 215),
        2: (24, (44, 80, 88), (22, 44, 52), 225),
        3: (28, (255, 255, 255), (255, 255, 255), 26),
        4: (28, (255, 255, 255), (255, 255, 255), 34),
        5: (22, (70, 112, 120), (32, 62, 70), 235),
        6: (30, (30, 58, 66), (14, 30, 36), 220),
        7: (14, (8, 18, 22), (18, 32, 38), 210),
        8: (44, (30, 60, 70), (14, 30, 38), 230),
        10: (40, (34, 66, 76), (16, 34, 42), 230),
        11: (24, (60, 52, 34), (34, 28, 16), 230),
    }
    for n, (radius, top, bottom, alpha) in specs.items():
        img = panel(128, radius, top, bottom, alpha, rim_alpha=70 if n in (3, 4) else 96)
        save_with_alpha(img, "surface%d.bmp" % n)
    # Surface 9: lower half for panels in the upper screen, upper half for panels at the bottom.
    img = Image.new("RGBA", (128, 128), (0, 0, 0, 0))
    over(img, panel(128, 20, (30, 60, 70), (14, 30, 38), 225).crop((0, 0, 128, 64)).resize((128, 64)), (0, 64))
    over(img, panel(128, 20, (40, 34, 22), (22, 18, 10), 225).crop((0, 64, 128, 128)).resize((128, 64)), (0, 0))
    save_with_alpha(img, "surface9.bmp")


def table_background(w, h, centre, edge, seed):
    """A calm table: a radial gradient with a faint woven texture and scattered suit marks."""
    rnd = random.Random(seed)
    img = Image.new("RGB", (w, h))
    px = img.load()
    for y in range(h):
        for x in range(w):
            d = math.hypot((x - w / 2) / (w / 2), (y - h * 0.45) / (h / 2))
            t = min(1.0, d * 0.75)
            weave = 3 * math.sin(x * 0.9) * math.sin(y * 0.9)
            px[x, y] = tuple(int(centre[i] + (edge[i] - centre[i]) * t + weave) for i in range(3))
    marks = Canvas(w, h)
    for _ in range(26):
        s = rnd.uniform(18, 46)
        x, y = rnd.uniform(0, w - s), rnd.uniform(0, h - s)
        draw_suit(marks, rnd.randint(1, 4), x, y, s * 0.86, s, (255, 255, 255, 16))
    img = img.convert("RGBA")
    over(img, marks.result())
    return img.convert("RGB")


def make_title():
    w, h = 512, 512
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    # A fan of five cards.
    for i in range(5):
        card = Canvas(150, 210)
        card.rrect((3, 3, 147, 207), 14, fill=(250, 248, 242, 255), outline=(60, 60, 60, 255), width=2)
        suit = (1, 3, 2, 4, 3)[i]
        draw_suit(card, suit, 45, 70, 60, 70, suit_colour(suit))
        draw_suit(card, suit, 14, 16, 20, 23, suit_colour(suit))
        c = card.result().rotate((i - 2) * -16, resample=Image.BICUBIC, expand=True)
        shadow = Image.new("RGBA", c.size, (0, 0, 0, 0))
        shadow.putalpha(soft_shadow(c.split()[3], 6, 0.5))
        cx = 256 + (i - 2) * 44
        over(img, shadow, (cx - c.size[0] // 2 + 4, 150 - c.size[1] // 2 + 60 + abs(i - 2) * 10 + 6))
        over(img, c, (cx - c.size[0] // 2, 150 - c.size[1] // 2 + 60 + abs(i - 2) * 10))
    # The name.
    font = ImageFont.truetype(DEJAVU + "DejaVuSerif-Bold.ttf", 84)
    text = Image.new("RGBA", (w, 140), (0, 0, 0, 0))
    ImageDraw.Draw(text).text((w / 2, 70), "Zurizud", font=font, fill=(255, 255, 255, 255), anchor="mm")
    grad = vertical_gradient(w, 140, (255, 236, 180), (214, 160, 64)).convert("RGBA")
    grad.putalpha(text.split()[3])
    shadow = Image.new("RGBA", text.size, (0, 0, 0, 0))
    shadow.putalpha(soft_shadow(text.split()[3], 5, 0.8))
    over(img, shadow, (3, 372))
    over(img, grad, (0, 368))
    save_with_alpha(img, "titel.bmp")


def make_loading_pictures():
    table_background(1024, 768, (30, 96, 92), (8, 30, 36), 1).save(os.path.join(OUT, "load0.jpg"), quality=86)
    table_background(1024, 768, (36, 72, 100), (10, 22, 40), 2).save(os.path.join(OUT, "load1.jpg"), quality=86)
    # The progress bar's track, and its fill (a soft golden band that repeats across).
    track = panel(256, 7, (8, 16, 20), (20, 34, 40), 235, rim_alpha=120, inset=1).resize((256, 16), Image.LANCZOS)
    cv = Canvas(256, 16)
    cv.rrect((0.5, 0.5, 255.5, 15.5), 7.5, fill=(10, 20, 24, 235), outline=(230, 220, 190, 150), width=1.2)
    track = cv.result()
    save_with_alpha(track, "loadback.bmp")
    fill = vertical_gradient(64, 64, (252, 226, 150), (196, 136, 44))
    fp = fill.load()
    for y in range(64):
        for x in range(64):
            r, g, b = fp[x, y]
            k = 1 + 0.05 * math.sin(x / 64 * 2 * math.pi)
            fp[x, y] = (min(255, int(r * k)), min(255, int(g * k)), min(255, int(b * k)))
    save_bmp(fill, "back.bmp")


def make_detail_and_border():
    rnd = random.Random(7)
    img = Image.new("L", (256, 256))
    px = img.load()
    for y in range(256):
        for x in range(256):
            v = 128 + 14 * math.sin(2 * math.pi * x / 32) * math.sin(2 * math.pi * y / 32) + rnd.uniform(-10, 10)
            px[x, y] = max(0, min(255, int(v)))
    img.filter(ImageFilter.GaussianBlur(0.7)).save(os.path.join(OUT, "detail.bmp"), "BMP")
    save_bmp(vertical_gradient(64, 64, (70, 110, 120), (20, 40, 48)), "border.bmp")


def main():
    os.makedirs(OUT, exist_ok=True)
    widths = [[0] * 256 for _ in range(6)]
    widths[0] = make_font("font1", "DejaVuSans-Bold.ttf", 20, INK, 0, True)
    widths[1] = make_font("font2", "DejaVuSans.ttf", 20, (255, 255, 255), 1, False)
    widths[2] = list(widths[1])
    widths[3] = make_font("font3", "DejaVuSansCondensed-Bold.ttf", 21, (255, 255, 255), 3, True)
    with open(os.path.join(OUT, "f.cwi"), "wb") as f:
        for block in widths:
            f.write(struct.pack("<256h", *block))
    make_symbol_sheet()
    make_icon_sheet()
    make_surfaces()
    make_title()
    make_loading_pictures()
    make_detail_and_border()
    return 0


if __name__ == "__main__":
    sys.exit(main())
