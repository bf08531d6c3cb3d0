#!/usr/bin/python3
"""Makes the card, table and room pictures in data/bilder/.

Everything is drawn here from plain shapes (suit symbols from circles and curves, court figures
from geometric parts), with DejaVu for the indices, supersampled for smooth edges. Needs the
Debian packages python3-pil and fonts-dejavu-core. Run from anywhere: python3 tools/gen_cards.py

Per texture-detail folder (only the standard one, 2, is made; the texture loader falls back to it):
  kb0.jpg, kb1.jpg    atlases of seven to ace, 4 columns (diamonds, hearts, spades, clubs) by 8
                      rows (ace at the top, seven at the bottom), one per card picture
  kbp0.jpg, kbp1.jpg  two to six in the same columns, six at the top
  j0.jpg              the jokers, one cell per suit in the same column order
  a.bmp               the card's alpha mask (rounded corners), one cell in size
  s0.jpg              the plain stand-in face
  h0..h8.jpg, ha.bmp  card backs and their alpha mask; hr0..hr8.jpg the backs' highlights
  env1..env5/         a table set each (tisch.jpg, tisch2.jpg, tisch3.jpg, tischlm.jpg, param.txt)
                      and a room each (out.jpg, boden.jpg)
In data/bilder/: f<style><suit>.jpg, the suit symbols of both card pictures, and f110, f111 and
f112.jpg beside them, Skat's game symbols of Null, Grand and Ramsch; back.bmp, the menu's
background; st_turn, st_skip and st_draw (.jpg with an alpha .bmp beside it, *_a.bmp), the seat status
pictures (on turn, skips, draws).
"""
import math
import os
import random

from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "bilder")
DETAIL = os.path.join(ROOT, "2")
DEJAVU = "/usr/share/fonts/truetype/dejavu/"
SS = 3  # supersampling of drawn shapes

CW, CH = 256, 416  # one card cell
CORNER = 22        # corner radius of the card in pixels

PAPER = (252, 250, 244)
BLACK = (24, 26, 32)
RED = (200, 30, 38)
GOLD = (212, 168, 70)

# Suit codes: 1 clubs, 2 spades, 3 hearts, 4 diamonds. The atlas column is 4 - suit.
SUIT_RED = {1: False, 2: False, 3: True, 4: True}
# Rank codes 1..14: seven, eight, nine, jack, queen, king, ten, ace, two..six, joker.
RANK_VALUE = {1: 7, 2: 8, 3: 9, 7: 10, 9: 2, 10: 3, 11: 4, 12: 5, 13: 6}
INDEX_TEXT = {
    # Französisch: German indices (Bube, Dame, König, As); Englisch: J, Q, K, A.
    1: {4: "B", 5: "D", 6: "K", 8: "A"},
    2: {4: "J", 5: "Q", 6: "K", 8: "A"},
}


def font(name, size):
    return ImageFont.truetype(os.path.join(DEJAVU, name), size)


def jpeg(img, path, quality=90):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert("RGB").save(path, "JPEG", quality=quality, optimize=True, subsampling=0 if quality >= 90 else 2)


def bmp_grey(img, path):
    """An alpha picture as 24-bit BMP: the loader reads its blue byte."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert("L").convert("RGB").save(path, "BMP")


# --- Suit symbols ----------------------------------------------------------------------------------

def suit_shape(draw, suit, cx, cy, size, fill):
    """A suit symbol of height `size` centred on (cx, cy), drawn into an ImageDraw."""
    s = size / 2.0
    if suit == 4:  # diamond: a rhombus with slightly curved sides
        pts = []
        for i in range(64):
            t = i / 64.0 * 2 * math.pi
            x, y = math.sin(t), -math.cos(t)
            # A superellipse below 1 pulls the sides inwards.
            px = math.copysign(abs(x) ** 1.25, x) * s * 0.78
            py = math.copysign(abs(y) ** 1.25, y) * s
            pts.append((cx + px, cy + py))
        draw.polygon(pts, fill=fill)
        return
    if suit in (3, 2):  # heart, and the spade as an upside-down heart with a stem
        sign = 1 if suit == 3 else -1
        pts = []
        for i in range(181):
            t = i / 180.0 * 2 * math.pi
            x = 16 * math.sin(t) ** 3
            y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
            pts.append((cx + x / 17.0 * s, cy - sign * (y + 2.5) / 15.5 * s))
        if suit == 2:
            pts = [(x, y - s * 0.16) for x, y in pts]
        draw.polygon(pts, fill=fill)
        if suit == 2:
            stem(draw, cx, cy, s, fill)
        return
    # club: three circles and a stem
    r = s * 0.36
    for dx, dy in ((0, -0.5), (-0.52, 0.12), (0.52, 0.12)):
        x, y = cx + dx * s, cy + dy * s - s * 0.08
        draw.ellipse((x - r, y - r, x + r, y + r), fill=fill)
    draw.polygon([(cx, cy - s * 0.2), (cx - s * 0.2, cy + s * 0.2), (cx + s * 0.2, cy + s * 0.2)], fill=fill)
    stem(draw, cx, cy, s, fill)


def stem(draw, cx, cy, s, fill):
    pts = [(cx - s * 0.07, cy + s * 0.05), (cx + s * 0.07, cy + s * 0.05)]
    for i in range(11):
        t = i / 10.0
        pts.append((cx + s * (0.07 + 0.3 * t * t), cy + s * (0.05 + 0.95 * t)))
    for i in range(11):
        t = 1 - i / 10.0
        pts.append((cx - s * (0.07 + 0.3 * t * t), cy + s * (0.05 + 0.95 * t)))
    draw.polygon(pts, fill=fill)


def suit_colour(suit):
    return RED if SUIT_RED[suit] else BLACK


# --- Card faces ------------------------------------------------------------------------------------

class Face:
    """One card face drawn at SS times the cell size."""

    def __init__(self):
        self.img = Image.new("RGB", (CW * SS, CH * SS), PAPER)
        self.d = ImageDraw.Draw(self.img)

    def done(self):
        return self.img.resize((CW, CH), Image.LANCZOS)

    def border(self, colour=(190, 186, 176)):
        m = 7 * SS
        self.d.rounded_rectangle((m, m, CW * SS - m, CH * SS - m), radius=(CORNER - 6) * SS, outline=colour,
                                 width=2 * SS)

    def pip(self, suit, x, y, size, flip=False):
        """A pip at cell coordinates (x, y); flipped pips stand on their heads."""
        if not flip:
            suit_shape(self.d, suit, x * SS, y * SS, size * SS, suit_colour(suit))
            return
        tile = Image.new("RGBA", (int(size * 1.4) * SS, int(size * 1.4) * SS), (0, 0, 0, 0))
        suit_shape(ImageDraw.Draw(tile), suit, tile.width / 2, tile.height / 2, size * SS, suit_colour(suit))
        tile = tile.rotate(180)
        self.img.paste(tile, (int(x * SS - tile.width / 2), int(y * SS - tile.height / 2)), tile)

    def indices(self, text, suit):
        """Rank and suit in the top-left corner and, turned, in the bottom-right."""
        size = 58 if len(text) == 1 else 50
        f = font("DejaVuSansCondensed-Bold.ttf", size * SS)
        tile = Image.new("RGBA", (62 * SS, 120 * SS), (0, 0, 0, 0))
        td = ImageDraw.Draw(tile)
        td.text((tile.width / 2, 4 * SS), text, font=f, fill=suit_colour(suit), anchor="mt")
        suit_shape(td, suit, tile.width / 2, 90 * SS, 34 * SS, suit_colour(suit))
        self.img.paste(tile, (10 * SS, 12 * SS), tile)
        turned = tile.rotate(180)
        self.img.paste(turned, (CW * SS - 10 * SS - tile.width, CH * SS - 12 * SS - tile.height), turned)


# Pip positions for two to ten on a grid: columns at 0.3, 0.5, 0.7 of the width, rows from 0.15 to
# 0.85 of the height; y above 0.5 is drawn turned.
PIP_LAYOUTS = {
    2: [(0.5, 0.2), (0.5, 0.8)],
    3: [(0.5, 0.2), (0.5, 0.5), (0.5, 0.8)],
    4: [(0.32, 0.2), (0.68, 0.2), (0.32, 0.8), (0.68, 0.8)],
    5: [(0.32, 0.2), (0.68, 0.2), (0.5, 0.5), (0.32, 0.8), (0.68, 0.8)],
    6: [(0.32, 0.2), (0.68, 0.2), (0.32, 0.5), (0.68, 0.5), (0.32, 0.8), (0.68, 0.8)],
    7: [(0.32, 0.2), (0.68, 0.2), (0.5, 0.35), (0.32, 0.5), (0.68, 0.5), (0.32, 0.8), (0.68, 0.8)],
    8: [(0.32, 0.2), (0.68, 0.2), (0.5, 0.35), (0.32, 0.5), (0.68, 0.5), (0.5, 0.65), (0.32, 0.8),
        (0.68, 0.8)],
    9: [(0.32, 0.2), (0.68, 0.2), (0.32, 0.4), (0.68, 0.4), (0.5, 0.5), (0.32, 0.6), (0.68, 0.6),
        (0.32, 0.8), (0.68, 0.8)],
    10: [(0.32, 0.2), (0.68, 0.2), (0.5, 0.3), (0.32, 0.4), (0.68, 0.4), (0.32, 0.6), (0.68, 0.6),
         (0.5, 0.7), (0.32, 0.8), (0.68, 0.8)],
}


def number_card(style, suit, value):
    f = Face()
    f.border()
    # The pip field keeps clear of the indices: two columns either side of the middle.
    left, right, top, bottom = CW / 2 - 46, CW / 2 + 46, 76, CH - 76
    size = 50 if value <= 6 else 46
    for px, py in PIP_LAYOUTS[value]:
        x = CW / 2 if px == 0.5 else (left if px < 0.5 else right)
        y = top + (bottom - top) * (py - 0.2) / 0.6
        f.pip(suit, x, y, size, flip=py > 0.5)
    f.indices("10" if value == 10 else str(value), suit)
    return f.done()


def ace_card(style, suit):
    f = Face()
    f.border()
    if style == 1:
        # A ring of gold around the big pip.
        c = (CW * SS / 2, CH * SS / 2)
        r = 86 * SS
        f.d.ellipse((c[0] - r, c[1] - r, c[0] + r, c[1] + r), outline=GOLD, width=3 * SS)
    f.pip(suit, CW / 2, CH / 2, 128 if style == 1 else 150)
    f.indices(INDEX_TEXT[style][8], suit)
    return f.done()


# Court palettes per card picture: robe, trim, skin, hair.
COURT = {
    1: {"robe": [(44, 84, 160), (190, 40, 46)], "trim": GOLD, "skin": (246, 214, 182), "hair": (120, 74, 38)},
    2: {"robe": [(34, 120, 92), (150, 36, 96)], "trim": (236, 200, 90), "skin": (242, 206, 170),
        "hair": (60, 44, 36)},
}


def court_half(style, suit, rank, w, h):
    """The upper half of a double-ended court figure, drawn at SS times (w, h)."""
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    pal = COURT[style]
    robe = pal["robe"][0 if SUIT_RED[suit] else 1] if rank != 5 else pal["robe"][1 if SUIT_RED[suit] else 0]
    trim, skin, hair = pal["trim"], pal["skin"], pal["hair"]
    sc = suit_colour(suit)
    S = SS
    cx = w * S / 2
    # Shoulders and robe, down to the middle line.
    d.polygon([(cx - 78 * S, h * S), (cx - 66 * S, 128 * S), (cx - 28 * S, 106 * S), (cx + 28 * S, 106 * S),
               (cx + 66 * S, 128 * S), (cx + 78 * S, h * S)], fill=robe)
    # Collar and a broad trim band with a row of suit pips.
    d.polygon([(cx - 34 * S, 104 * S), (cx, 140 * S), (cx + 34 * S, 104 * S), (cx + 20 * S, 100 * S),
               (cx, 122 * S), (cx - 20 * S, 100 * S)], fill=trim)
    d.rectangle((cx - 74 * S, 158 * S, cx + 74 * S, 176 * S), fill=trim)
    for i in range(-2, 3):
        suit_shape(d, suit, cx + i * 28 * S, 167 * S, 13 * S, sc)
    # Arms: a sceptre for the king, a flower for the queen, a halberd for the jack.
    if rank == 6:
        d.rectangle((cx + 44 * S, 70 * S, cx + 50 * S, h * S), fill=trim)
        d.ellipse((cx + 37 * S, 56 * S, cx + 57 * S, 76 * S), fill=trim)
        suit_shape(d, suit, cx + 47 * S, 66 * S, 12 * S, sc)
    elif rank == 5:
        d.line((cx - 50 * S, h * S, cx - 46 * S, 92 * S), fill=(70, 130, 60), width=4 * S)
        for a in range(6):
            t = a / 6 * 2 * math.pi
            x, y = cx - 46 * S + math.cos(t) * 9 * S, 84 * S + math.sin(t) * 9 * S
            d.ellipse((x - 7 * S, y - 7 * S, x + 7 * S, y + 7 * S), fill=(236, 120, 150))
        d.ellipse((cx - 52 * S, 78 * S, cx - 40 * S, 90 * S), fill=trim)
    else:
        d.rectangle((cx + 46 * S, 40 * S, cx + 51 * S, h * S), fill=(110, 80, 50))
        d.polygon([(cx + 48 * S, 22 * S), (cx + 60 * S, 48 * S), (cx + 48 * S, 58 * S), (cx + 36 * S, 48 * S)],
                  fill=(170, 176, 186))
    # Neck, face, hair.
    d.rectangle((cx - 10 * S, 86 * S, cx + 10 * S, 106 * S), fill=skin)
    d.ellipse((cx - 26 * S, 42 * S, cx + 26 * S, 98 * S), fill=skin)
    if rank == 5:
        d.pieslice((cx - 34 * S, 36 * S, cx + 34 * S, 112 * S), 180, 360, fill=hair)
        d.rectangle((cx - 34 * S, 72 * S, cx - 22 * S, 112 * S), fill=hair)
        d.rectangle((cx + 22 * S, 72 * S, cx + 34 * S, 112 * S), fill=hair)
        d.ellipse((cx - 24 * S, 50 * S, cx + 24 * S, 100 * S), fill=skin)
    elif rank == 6:
        # A beard for the king.
        d.pieslice((cx - 26 * S, 56 * S, cx + 26 * S, 112 * S), 0, 180, fill=hair)
        d.ellipse((cx - 16 * S, 80 * S, cx + 16 * S, 92 * S), fill=skin)
    else:
        d.pieslice((cx - 27 * S, 40 * S, cx + 27 * S, 90 * S), 180, 360, fill=hair)
    # Eyes and mouth.
    for ex in (-10, 10):
        d.ellipse((cx + (ex - 3) * S, 66 * S, cx + (ex + 3) * S, 72 * S), fill=(40, 40, 60))
    d.arc((cx - 9 * S, 74 * S, cx + 9 * S, 88 * S), 20, 160, fill=(170, 60, 60), width=2 * S)
    # Headwear: crown, tiara or cap.
    if rank == 6:
        d.polygon([(cx - 30 * S, 52 * S), (cx - 30 * S, 18 * S), (cx - 15 * S, 36 * S), (cx, 10 * S),
                   (cx + 15 * S, 36 * S), (cx + 30 * S, 18 * S), (cx + 30 * S, 52 * S)], fill=trim)
        for x in (-30, 0, 30):
            d.ellipse((cx + (x - 5) * S, (8 if x == 0 else 14) * S, cx + (x + 5) * S, (18 if x == 0 else 24) * S),
                      fill=sc)
    elif rank == 5:
        d.polygon([(cx - 26 * S, 48 * S), (cx - 18 * S, 28 * S), (cx, 20 * S), (cx + 18 * S, 28 * S),
                   (cx + 26 * S, 48 * S)], fill=trim)
        suit_shape(d, suit, cx, 36 * S, 14 * S, sc)
    else:
        d.chord((cx - 32 * S, 22 * S, cx + 32 * S, 70 * S), 180, 360, fill=robe)
        d.rectangle((cx - 32 * S, 44 * S, cx + 32 * S, 50 * S), fill=trim)
        d.polygon([(cx + 24 * S, 30 * S), (cx + 58 * S, 8 * S), (cx + 30 * S, 40 * S)], fill=(240, 236, 226))
    return img


def court_card(style, suit, rank):
    f = Face()
    f.border()
    # The figure sits in a framed panel inside the indices, double-ended about the middle line.
    px0, py0, px1, py1 = 66, 34, CW - 66, CH - 34
    pw, ph = px1 - px0, (py1 - py0) // 2
    bg = (244, 236, 214) if style == 1 else (236, 240, 232)
    f.d.rectangle((px0 * SS, py0 * SS, px1 * SS, py1 * SS), fill=bg)
    # The figure is drawn on a wider sheet and narrowed into the panel.
    dw = 172
    half = court_half(style, suit, rank, dw, ph).resize((pw * SS, ph * SS), Image.LANCZOS)
    f.img.paste(half, (px0 * SS, py0 * SS), half)
    turned = half.rotate(180)
    f.img.paste(turned, (px0 * SS, (py0 + ph) * SS), turned)
    f.d.line((px0 * SS, (py0 + ph) * SS, px1 * SS, (py0 + ph) * SS), fill=suit_colour(suit), width=2 * SS)
    f.d.rectangle((px0 * SS, py0 * SS, px1 * SS, py1 * SS), outline=suit_colour(suit), width=2 * SS)
    f.indices(INDEX_TEXT[style][rank], suit)
    return f.done()


def joker_card(style, suit):
    f = Face()
    f.border()
    red = SUIT_RED[suit]
    c1 = RED if red else BLACK
    c2 = (40, 110, 190) if style == 1 else (40, 140, 90)
    S = SS
    cx = CW * S / 2
    # A jester: three-pointed cap with bells, face and ruff.
    cy = CH * S / 2 + 6 * S
    d = f.d
    d.polygon([(cx - 60 * S, cy - 40 * S), (cx - 86 * S, cy - 118 * S), (cx - 20 * S, cy - 70 * S)], fill=c1)
    d.polygon([(cx - 24 * S, cy - 60 * S), (cx, cy - 142 * S), (cx + 24 * S, cy - 60 * S)], fill=c2)
    d.polygon([(cx + 60 * S, cy - 40 * S), (cx + 86 * S, cy - 118 * S), (cx + 20 * S, cy - 70 * S)], fill=c1)
    for bx, by in ((-86, -118), (0, -142), (86, -118)):
        d.ellipse((cx + (bx - 9) * S, cy + (by - 9) * S, cx + (bx + 9) * S, cy + (by + 9) * S), fill=GOLD)
    d.chord((cx - 62 * S, cy - 80 * S, cx + 62 * S, cy - 10 * S), 180, 360, fill=c2)
    d.ellipse((cx - 40 * S, cy - 56 * S, cx + 40 * S, cy + 30 * S), fill=(248, 222, 196))
    for ex in (-15, 15):
        d.ellipse((cx + (ex - 5) * S, cy - 24 * S, cx + (ex + 5) * S, cy - 14 * S), fill=(30, 30, 50))
    d.arc((cx - 22 * S, cy - 14 * S, cx + 22 * S, cy + 16 * S), 15, 165, fill=RED, width=3 * S)
    for i in range(9):
        t = i / 8.0
        x = cx + (t - 0.5) * 130 * S
        d.ellipse((x - 16 * S, cy + 22 * S, x + 16 * S, cy + 50 * S), fill=(250, 250, 250), outline=c1, width=S)
    d.polygon([(cx - 64 * S, cy + 48 * S), (cx + 64 * S, cy + 48 * S), (cx + 78 * S, cy + 118 * S),
               (cx - 78 * S, cy + 118 * S)], fill=c1)
    d.polygon([(cx - 20 * S, cy + 48 * S), (cx + 20 * S, cy + 48 * S), (cx, cy + 96 * S)], fill=c2)
    # The word, upright in both corners.
    fnt = font("DejaVuSansCondensed-Bold.ttf", 30 * S)
    for i, ch in enumerate("JOKER"):
        d.text((30 * S, (24 + i * 30) * S), ch, font=fnt, fill=c1, anchor="mt")
    tile = Image.new("RGBA", (44 * S, 160 * S), (0, 0, 0, 0))
    td = ImageDraw.Draw(tile)
    for i, ch in enumerate("JOKER"):
        td.text((22 * S, (4 + i * 30) * S), ch, font=fnt, fill=c1, anchor="mt")
    tile = tile.rotate(180)
    f.img.paste(tile, (CW * S - 52 * S, CH * S - 180 * S), tile)
    return f.done()


def card_face(style, suit, rank):
    if rank in RANK_VALUE:
        return number_card(style, suit, RANK_VALUE[rank])
    if rank == 8:
        return ace_card(style, suit)
    if rank == 14:
        return joker_card(style, suit)
    return court_card(style, suit, rank)


def make_atlases():
    for style in (1, 2):
        atlas = Image.new("RGB", (CW * 4, CH * 8), PAPER)
        for suit in range(1, 5):
            for number in range(1, 9):
                atlas.paste(card_face(style, suit, number), ((4 - suit) * CW, (8 - number) * CH))
        jpeg(atlas, os.path.join(DETAIL, "kb%d.jpg" % (style - 1)), 88)
        low = Image.new("RGB", (CW * 4, CH * 5), PAPER)
        for suit in range(1, 5):
            for number in range(9, 14):
                low.paste(card_face(style, suit, number), ((4 - suit) * CW, (13 - number) * CH))
        jpeg(low, os.path.join(DETAIL, "kbp%d.jpg" % (style - 1)), 88)
    jokers = Image.new("RGB", (CW * 4, CH), PAPER)
    for suit in range(1, 5):
        jokers.paste(card_face(1, suit, 14), ((4 - suit) * CW, 0))
    jpeg(jokers, os.path.join(DETAIL, "j0.jpg"), 88)


def rounded_mask(w, h, radius):
    m = Image.new("L", (w * SS, h * SS), 0)
    ImageDraw.Draw(m).rounded_rectangle((0, 0, w * SS - 1, h * SS - 1), radius=radius * SS, fill=255)
    return m.resize((w, h), Image.LANCZOS)


# --- Backs -----------------------------------------------------------------------------------------

BACK_COLOURS = [(150, 28, 36), (28, 58, 130), (22, 100, 64), (110, 40, 120), (30, 30, 36), (170, 92, 20),
                (18, 104, 118), (120, 24, 60), (60, 70, 84)]


def card_back(i):
    base = BACK_COLOURS[i]
    light = tuple(min(255, int(c * 1.45 + 40)) for c in base)
    img = Image.new("RGB", (CW * SS, CH * SS), (250, 248, 240))
    d = ImageDraw.Draw(img)
    m = 12 * SS
    d.rounded_rectangle((m, m, CW * SS - m, CH * SS - m), radius=12 * SS, fill=base)
    # A lattice of fine diagonal lines, different per back.
    step = (14 + (i % 3) * 4) * SS
    for k in range(-CH * SS, CW * SS + CH * SS, step):
        d.line((k, 0, k + CH * SS, CH * SS), fill=light, width=SS)
        if i % 2 == 0:
            d.line((k, CH * SS, k + CH * SS, 0), fill=light, width=SS)
    # Clear the margin again and frame the field.
    frame = Image.new("L", img.size, 0)
    ImageDraw.Draw(frame).rounded_rectangle((m + 8 * SS, m + 8 * SS, CW * SS - m - 8 * SS, CH * SS - m - 8 * SS),
                                            radius=8 * SS, fill=255)
    plain = Image.new("RGB", img.size, base)
    img = Image.composite(img, plain, frame)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((m, m, CW * SS - m, CH * SS - m), radius=12 * SS, outline=(250, 248, 240), width=2 * SS)
    d.rounded_rectangle((m + 8 * SS, m + 8 * SS, CW * SS - m - 8 * SS, CH * SS - m - 8 * SS), radius=8 * SS,
                        outline=light, width=2 * SS)
    # A medallion in the middle with the four suits.
    cx, cy, r = CW * SS / 2, CH * SS / 2, 58 * SS
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(250, 248, 240))
    d.ellipse((cx - r + 6 * SS, cy - r + 6 * SS, cx + r - 6 * SS, cy + r - 6 * SS), fill=base)
    for k, suit in enumerate((1, 3, 2, 4)):
        a = k * math.pi / 2 - math.pi / 4
        suit_shape(d, suit, cx + math.cos(a) * 24 * SS, cy + math.sin(a) * 24 * SS, 26 * SS, light)
    return img.resize((CW, CH), Image.LANCZOS)


def make_backs():
    for i in range(9):
        back = card_back(i)
        jpeg(back, os.path.join(DETAIL, "h%d.jpg" % i), 88)
        # The highlight: the same back, brighter and softer, for mirrored backs of other seats.
        hi = Image.blend(back, Image.new("RGB", back.size, (255, 255, 255)), 0.35).filter(ImageFilter.BoxBlur(1))
        jpeg(hi, os.path.join(DETAIL, "hr%d.jpg" % i), 80)
    bmp_grey(rounded_mask(CW, CH, CORNER), os.path.join(DETAIL, "ha.bmp"))
    bmp_grey(rounded_mask(CW, CH, CORNER), os.path.join(DETAIL, "a.bmp"))
    # The stand-in face: a neutral pattern that reveals nothing.
    s0 = Image.new("RGB", (CW, CH), (236, 232, 222))
    d = ImageDraw.Draw(s0)
    d.rounded_rectangle((12, 12, CW - 12, CH - 12), radius=12, outline=(170, 164, 150), width=3)
    for k in range(-CH, CW + CH, 18):
        d.line((k, 0, k + CH, CH), fill=(222, 216, 202), width=1)
    jpeg(s0, os.path.join(DETAIL, "s0.jpg"), 80)


def make_suit_symbols():
    for style in (1, 2):
        for suit in range(1, 5):
            img = Image.new("RGB", (64 * SS, 64 * SS), PAPER if style == 1 else (240, 244, 236))
            suit_shape(ImageDraw.Draw(img), suit, 32 * SS, 32 * SS, 48 * SS, suit_colour(suit))
            jpeg(img.resize((64, 64), Image.LANCZOS), os.path.join(ROOT, "f%d%d.jpg" % (style, suit)), 90)


def make_game_symbols():
    """Skat's game symbols beside the suit symbols, on the same paper: Null an empty ring, Grand the
    four suits (their jacks alone are trumps), Ramsch a broom (the leftovers swept together)."""
    size = 64 * SS

    def symbol(name, draw):
        img = Image.new("RGB", (size, size), PAPER)
        draw(ImageDraw.Draw(img), size / 64.0)
        jpeg(img.resize((64, 64), Image.LANCZOS), os.path.join(ROOT, name), 90)

    def null(d, u):
        d.ellipse((17 * u, 7 * u, 47 * u, 57 * u), fill=(28, 62, 150))
        d.ellipse((25 * u, 15 * u, 39 * u, 49 * u), fill=PAPER)

    def grand(d, u):
        for suit, (x, y) in ((1, (20, 20)), (3, (44, 20)), (2, (44, 44)), (4, (20, 44))):
            suit_shape(d, suit, x * u, y * u, 22 * u, suit_colour(suit))

    def ramsch(d, u):
        handle = (112, 70, 34)
        d.line([(46 * u, 6 * u), (28 * u, 38 * u)], fill=handle, width=int(5 * u))
        d.polygon([(22 * u, 34 * u), (36 * u, 42 * u), (34 * u, 60 * u), (8 * u, 46 * u)], fill=(206, 150, 58))
        d.polygon([(22 * u, 34 * u), (36 * u, 42 * u), (33 * u, 46 * u), (19 * u, 38 * u)], fill=handle)
        for k in range(5):
            t = (k + 1) / 6.0
            top = (19 * u + 14 * u * t, 38 * u + 8 * u * t)
            d.line([top, (8 * u + 26 * u * t, 46 * u + 14 * u * t)], fill=(150, 100, 40), width=int(1.2 * u))

    symbol("f110.jpg", null)
    symbol("f111.jpg", grand)
    symbol("f112.jpg", ramsch)


# --- Tables and rooms ------------------------------------------------------------------------------

def noise(w, h, scale, seed):
    """Smooth value noise in 0..255: random grey at a coarse grid, enlarged with bicubic filtering."""
    rnd = random.Random(seed)
    gw, gh = max(2, w // scale + 2), max(2, h // scale + 2)
    small = Image.new("L", (gw, gh))
    small.putdata([rnd.randint(0, 255) for _ in range(gw * gh)])
    return small.resize((w + 2 * scale, h + 2 * scale), Image.BICUBIC).crop((scale, scale, scale + w, scale + h))


def tint(grey, dark, light):
    """Maps a grey picture onto the colour ramp dark..light."""
    lut = []
    for c in range(3):
        lut += [int(dark[c] + (light[c] - dark[c]) * v / 255.0) for v in range(256)]
    return Image.merge("RGB", (grey, grey, grey)).point(lut)


def felt(w, h, colour, seed):
    rnd = random.Random(seed)
    fine = Image.new("L", (w, h))
    fine.putdata([max(0, min(255, int(rnd.gauss(128, 38)))) for _ in range(w * h)])
    fine = fine.filter(ImageFilter.GaussianBlur(0.7))
    coarse = noise(w, h, 64, seed)
    g = Image.blend(fine, coarse, 0.35)
    dark = tuple(int(c * 0.78) for c in colour)
    light = tuple(min(255, int(c * 1.18) + 6) for c in colour)
    return tint(g, dark, light)


def wood(w, h, dark, light, seed, rings=9.0, vertical=False):
    """Plank grain: stretched noise bent into rings along one axis; it tiles along that axis."""
    rnd = random.Random(seed)
    n = noise(w, h, 48, seed).load()
    streak = noise(w, h, 6, seed + 1).resize((w, h)).load()
    out = Image.new("L", (w, h))
    px = out.load()
    phase = [rnd.random() * 6.28 for _ in range(4)]
    for y in range(h):
        for x in range(w):
            u, v = (y, x) if vertical else (x, y)
            size = h if not vertical else w
            t = v / size * rings * 2 * math.pi + n[x, y] / 255.0 * 5.5 + math.sin(u / 97.0 + phase[0]) * 0.8
            g = 0.5 + 0.35 * math.sin(t) + 0.15 * math.sin(t * 3.1 + phase[1])
            g = g * 0.8 + streak[x, y] / 255.0 * 0.2
            px[x, y] = max(0, min(255, int(g * 255)))
    return tint(out.filter(ImageFilter.GaussianBlur(0.6)), dark, light)


def lightmap(w, h, strength, offset=(0.5, 0.45)):
    """Grey around 128 (neutral under the doubling blend): a soft pool of light over the table."""
    img = Image.new("L", (w, h))
    px = img.load()
    for y in range(h):
        for x in range(w):
            dx, dy = x / w - offset[0], y / h - offset[1]
            r = math.sqrt(dx * dx * 1.2 + dy * dy)
            v = 150 - strength * r * r * 2.2
            px[x, y] = max(60, min(200, int(v)))
    return img.filter(ImageFilter.GaussianBlur(4)).convert("RGB")


def rail(w, h, colour):
    """Padded leather rail, seen from the side: a soft shading across its height."""
    base = tint(noise(w, h, 12, 7).filter(ImageFilter.GaussianBlur(1)), tuple(int(c * 0.7) for c in colour),
                tuple(min(255, int(c * 1.15)) for c in colour))
    shade = Image.new("L", (w, h))
    px = shade.load()
    for y in range(h):
        v = int(255 * (0.55 + 0.45 * math.sin(math.pi * y / h)))
        for x in range(w):
            px[x, y] = v
    return Image.composite(base, Image.new("RGB", (w, h), (0, 0, 0)), shade)


# rund, reflection, tbreite, thoehe, kbreite, bbreite, bhoehe, blight, wbreite, whoehe, wlight, gray,
# transparenz, ref_weg, in the order the reader expects them.
PARAM_KEYS = ["rund", "reflection", "tbreite", "thoehe", "kbreite", "bbreite", "bhoehe", "blight", "wbreite",
              "whoehe", "wlight", "gray", "transparenz", "ref_weg"]


def write_param(folder, values):
    with open(os.path.join(folder, "param.txt"), "w", newline="\r\n") as f:
        for key in PARAM_KEYS:
            f.write("%s=%02d\n" % (key, values[key]))


def make_tables():
    S = 512
    common = {"bbreite": 3, "bhoehe": 3, "blight": 80, "wbreite": 1, "whoehe": 1, "wlight": 80}
    sets = [
        # 1: an oval table of green felt with a dark wooden edge
        dict(rund=1, reflection=14, tbreite=2, thoehe=2, kbreite=6, gray=45, transparenz=0, ref_weg=40,
             top=lambda: felt(S, S, (34, 112, 62), 11),
             edge=lambda: wood(S, 128, (60, 30, 16), (120, 70, 36), 12, rings=3.0)),
        # 2: a rectangular table of polished walnut
        dict(rund=0, reflection=34, tbreite=1, thoehe=1, kbreite=3, gray=50, transparenz=0, ref_weg=55,
             top=lambda: wood(S, S, (58, 32, 18), (128, 78, 44), 21, rings=7.0),
             edge=lambda: wood(S, 128, (44, 24, 14), (100, 60, 34), 22, rings=2.0)),
        # 3: a round table: red felt cloth in a cherry ring with a padded rail
        dict(rund=3, reflection=18, tbreite=1, thoehe=1, kbreite=4, gray=45, transparenz=0, ref_weg=45,
             top=lambda: wood(S, S, (92, 36, 22), (168, 86, 50), 31, rings=5.0),
             cloth=lambda: felt(S, S, (128, 28, 34), 32),
             edge=lambda: rail(S, 128, (70, 40, 30))),
        # 4: a table of curved light-oak strips
        dict(rund=2, reflection=26, tbreite=1, thoehe=1, kbreite=4, gray=40, transparenz=0, ref_weg=50,
             top=lambda: wood(S, S, (150, 108, 62), (214, 176, 120), 41, rings=8.0, vertical=True),
             edge=lambda: wood(S, 128, (110, 74, 40), (170, 128, 80), 42, rings=2.0)),
        # 5: a round table of blue felt in a dark ring, no shine
        dict(rund=5, reflection=0, tbreite=1, thoehe=1, kbreite=4, gray=50, transparenz=0, ref_weg=0,
             top=lambda: wood(S, S, (30, 22, 20), (74, 52, 42), 51, rings=6.0),
             cloth=lambda: felt(S, S, (30, 70, 130), 52),
             edge=lambda: rail(S, 128, (36, 36, 44))),
    ]
    for n, t in enumerate(sets, start=1):
        folder = os.path.join(DETAIL, "env%d" % n)
        os.makedirs(folder, exist_ok=True)
        jpeg(t["top"](), os.path.join(folder, "tisch.jpg"), 85)
        if "cloth" in t:
            jpeg(t["cloth"](), os.path.join(folder, "tisch2.jpg"), 85)
        jpeg(t["edge"](), os.path.join(folder, "tisch3.jpg"), 85)
        jpeg(lightmap(256, 256, 110 if t["rund"] != 0 else 80), os.path.join(folder, "tischlm.jpg"), 85)
        values = dict(common)
        values.update({k: v for k, v in t.items() if k in PARAM_KEYS})
        write_param(folder, values)


def room_backdrop(wall, wall_light, floor_dark, floor_light, seed, panels):
    w, h = 1024, 768
    img = tint(noise(w, h, 90, seed).filter(ImageFilter.GaussianBlur(6)), wall, wall_light)
    d = ImageDraw.Draw(img)
    horizon = int(h * 0.62)
    if panels == "wainscot":
        for x in range(0, w, 128):
            d.rectangle((x + 12, horizon - 150, x + 116, horizon - 24), outline=tuple(int(c * 0.8) for c in wall),
                        width=3)
        d.rectangle((0, horizon - 170, w, horizon - 160), fill=tuple(int(c * 0.75) for c in wall))
    elif panels == "stripes":
        for x in range(0, w, 48):
            d.rectangle((x, 0, x + 20, horizon), fill=tuple(min(255, int(c * 1.06)) for c in wall))
    elif panels == "stone":
        for row, y in enumerate(range(0, horizon, 64)):
            off = 0 if row % 2 == 0 else 64
            for x in range(-off, w, 128):
                d.rectangle((x + 2, y + 2, x + 126, y + 62), outline=tuple(int(c * 0.78) for c in wall), width=2)
    elif panels == "windows":
        for x in (170, 720):
            d.rectangle((x, 110, x + 150, 360), fill=(40, 56, 96))
            d.rectangle((x, 110, x + 150, 360), outline=(200, 190, 170), width=8)
            d.line((x + 75, 110, x + 75, 360), fill=(200, 190, 170), width=6)
    # Lamps give the wall a warm glow from above.
    glow = Image.new("L", (w, h), 0)
    gd = ImageDraw.Draw(glow)
    for x in (w * 0.25, w * 0.75):
        gd.ellipse((x - 260, -260, x + 260, 300), fill=90)
    glow = glow.filter(ImageFilter.GaussianBlur(80))
    img = Image.composite(Image.new("RGB", (w, h), (255, 236, 200)), img, glow)
    floor = tint(noise(w, h - horizon, 40, seed + 3).filter(ImageFilter.GaussianBlur(2)), floor_dark, floor_light)
    fd = ImageDraw.Draw(floor)
    for k in range(-20, 21):
        fd.line((w / 2 + k * 60, 0, w / 2 + k * 200, h - horizon), fill=tuple(int(c * 0.8) for c in floor_dark),
                width=2)
    img.paste(floor, (0, horizon))
    d = ImageDraw.Draw(img)
    d.rectangle((0, horizon - 8, w, horizon), fill=tuple(int(c * 0.6) for c in floor_dark))
    return img


def floor_tile(dark, light, seed, kind):
    S = 512
    if kind == "planks":
        img = wood(S, S, dark, light, seed, rings=6.0, vertical=True)
        d = ImageDraw.Draw(img)
        for x in range(0, S, 128):
            d.line((x, 0, x, S), fill=tuple(int(c * 0.55) for c in dark), width=3)
        return img
    if kind == "carpet":
        img = felt(S, S, light, seed)
        d = ImageDraw.Draw(img)
        d.rectangle((24, 24, S - 24, S - 24), outline=dark, width=10)
        return img
    img = tint(noise(S, S, 64, seed), dark, light)
    d = ImageDraw.Draw(img)
    for k in range(0, S, 128):
        d.line((k, 0, k, S), fill=tuple(int(c * 0.7) for c in dark), width=4)
        d.line((0, k, S, k), fill=tuple(int(c * 0.7) for c in dark), width=4)
    return img


def make_rooms():
    rooms = [
        ((120, 82, 52), (170, 124, 84), (70, 44, 28), (122, 84, 52), "wainscot", "planks"),
        ((36, 50, 84), (64, 82, 126), (60, 40, 32), (110, 78, 56), "stripes", "carpet"),
        ((110, 104, 96), (150, 144, 134), (70, 66, 60), (120, 114, 104), "stone", "tiles"),
        ((46, 84, 62), (78, 124, 92), (66, 46, 30), (116, 84, 56), "wainscot", "planks"),
        ((60, 40, 50), (96, 66, 78), (40, 30, 30), (86, 64, 60), "windows", "carpet"),
    ]
    for n, (wall, wall_light, fdark, flight, panels, floor) in enumerate(rooms, start=1):
        folder = os.path.join(DETAIL, "env%d" % n)
        os.makedirs(folder, exist_ok=True)
        jpeg(room_backdrop(wall, wall_light, fdark, flight, 100 + n, panels), os.path.join(folder, "out.jpg"), 82)
        jpeg(floor_tile(fdark, flight, 200 + n, floor), os.path.join(folder, "boden.jpg"), 82)


def menu_background(w=800, h=600):
    """A dark green baize with a soft light in the middle and faint suit symbols scattered over it."""
    base = tint(noise(w, h, 6, 301), (16, 52, 34), (30, 84, 54))
    light = lightmap(w, h, 0.55, (0.5, 0.42)).convert("L").point(lambda v: min(255, v * 2))
    img = Image.composite(base, Image.new("RGB", (w, h), (0, 0, 0)), light)
    layer = Image.new("RGB", (w * SS // 2, h * SS // 2), (0, 0, 0))
    draw = ImageDraw.Draw(layer)
    rnd = random.Random(17)
    for _ in range(26):
        suit = rnd.randint(1, 4)
        size = rnd.randint(40, 110) * SS // 2
        suit_shape(draw, suit, rnd.randint(0, layer.width), rnd.randint(0, layer.height), size, (255, 255, 255))
    layer = layer.resize((w, h), Image.LANCZOS).convert("L").point(lambda v: v * 18 // 255)
    return Image.composite(Image.new("RGB", (w, h), (120, 170, 130)), img, layer)


def status_picture(kind, size=128):
    """The seat status pictures: a round badge with an arrow (on turn), a bar (skips) or a card (draws)."""
    big = size * SS
    col = {"turn": (236, 190, 60), "skip": (200, 60, 52), "draw": (70, 140, 210)}[kind]
    img = Image.new("RGB", (big, big), col)
    mask = Image.new("L", (big, big), 0)
    dm = ImageDraw.Draw(mask)
    dm.ellipse((6 * SS, 6 * SS, big - 6 * SS, big - 6 * SS), fill=255)
    d = ImageDraw.Draw(img)
    d.ellipse((6 * SS, 6 * SS, big - 6 * SS, big - 6 * SS), fill=col, outline=(255, 255, 255), width=8 * SS)
    c = big // 2
    w = (255, 255, 255)
    if kind == "turn":
        d.polygon([(c - 30 * SS, c - 34 * SS), (c + 38 * SS, c), (c - 30 * SS, c + 34 * SS)], fill=w)
    elif kind == "skip":
        d.rectangle((c - 38 * SS, c - 10 * SS, c + 38 * SS, c + 10 * SS), fill=w)
    else:
        d.rounded_rectangle((c - 24 * SS, c - 34 * SS, c + 24 * SS, c + 34 * SS), radius=7 * SS, fill=w)
        d.rectangle((c - 4 * SS, c - 18 * SS, c + 4 * SS, c + 18 * SS), fill=col)
        d.rectangle((c - 18 * SS, c - 4 * SS, c + 18 * SS, c + 4 * SS), fill=col)
    return img.resize((size, size), Image.LANCZOS), mask.resize((size, size), Image.LANCZOS)


def make_markers():
    os.makedirs(ROOT, exist_ok=True)
    menu_background().save(os.path.join(ROOT, "back.bmp"), "BMP")
    for kind in ("turn", "skip", "draw"):
        pic, alpha = status_picture(kind)
        jpeg(pic, os.path.join(ROOT, "st_%s.jpg" % kind), 92)
        bmp_grey(alpha, os.path.join(ROOT, "st_%s_a.bmp" % kind))


def main():
    random.seed(1)
    os.makedirs(DETAIL, exist_ok=True)
    make_atlases()
    make_backs()
    make_suit_symbols()
    make_game_symbols()
    make_tables()
    make_rooms()
    make_markers()


if __name__ == "__main__":
    main()
