#!/usr/bin/python3
"""Makes the pictures of the dialogs and panels in data/bilder/: seat markers, direction arrows,
small game markers, logos, and the preview strips of tables, card backs and rooms shown by the
display options. Everything is drawn here from plain shapes. Needs python3-pil and
fonts-dejavu-core. Run from anywhere: python3 tools/gen_bilder.py
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "bilder")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SS = 4

INK = (246, 240, 226)
GOLD = (226, 184, 92)
TEAL = (28, 92, 96)
SLATE = (24, 36, 46)
RED = (200, 50, 46)


def canvas(w, h, colour):
    return Image.new("RGB", (w * SS, h * SS), colour)


def done(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def font(px):
    return ImageFont.truetype(FONT, px * SS)


def centred_text(d, w, h, text, px, colour, dy=0):
    f = font(px)
    box = d.textbbox((0, 0), text, font=f)
    d.text(((w * SS - (box[2] - box[0])) / 2 - box[0], (h * SS - (box[3] - box[1])) / 2 - box[1] + dy * SS),
           text, font=f, fill=colour)


def disc(fill, rim):
    img = canvas(64, 64, SLATE)
    d = ImageDraw.Draw(img)
    d.ellipse([4 * SS, 4 * SS, 60 * SS, 60 * SS], fill=fill, outline=rim, width=3 * SS)
    return img, d


def marker(name, fill, text, px=30):
    img, d = disc(fill, GOLD)
    centred_text(d, 64, 64, text, px, INK)
    done(img, 64, 64).save(os.path.join(OUT, name), quality=88)


def arrow(name, clockwise):
    img, d = disc(TEAL, GOLD)
    r = 19 * SS
    c = 32 * SS
    d.arc([c - r, c - r, c + r, c + r], 200, 500, fill=INK, width=5 * SS)
    a = math.radians(500 if clockwise else 200)
    tip = (c + r * math.cos(a), c + r * math.sin(a))
    s = 1 if clockwise else -1
    t = (-math.sin(a) * s, math.cos(a) * s)
    n = (math.cos(a), math.sin(a))
    pts = [(tip[0] + t[0] * 9 * SS, tip[1] + t[1] * 9 * SS),
           (tip[0] + n[0] * 8 * SS, tip[1] + n[1] * 8 * SS),
           (tip[0] - n[0] * 8 * SS, tip[1] - n[1] * 8 * SS)]
    d.polygon(pts, fill=INK)
    done(img, 64, 64).save(os.path.join(OUT, name), quality=88)


def knock(name):
    """A knuckle rapping on the table: a fist above a board, with the sound's arcs beside it."""
    img, d = disc((120, 72, 40), GOLD)
    d.rectangle([12 * SS, 44 * SS, 52 * SS, 49 * SS], fill=INK)
    d.rounded_rectangle([18 * SS, 22 * SS, 36 * SS, 41 * SS], 5 * SS, fill=INK)
    for k in range(3):
        d.line([(21 * SS + 5 * k * SS, 22 * SS), (21 * SS + 5 * k * SS, 28 * SS)], fill=(120, 72, 40), width=SS)
    for r in (8, 14):
        d.arc([(36 - r) * SS, (34 - r) * SS, (36 + r) * SS, (34 + r) * SS], 300, 20, fill=INK, width=3 * SS)
    done(img, 64, 64).save(os.path.join(OUT, name), quality=88)


def logo(name, title, sub, top, bottom):
    w, h = 256, 128
    img = canvas(w, h, top)
    d = ImageDraw.Draw(img)
    for y in range(h * SS):
        t = y / (h * SS)
        d.line([(0, y), (w * SS, y)], fill=tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)))
    d.rounded_rectangle([3 * SS, 3 * SS, (w - 3) * SS, (h - 3) * SS], 14 * SS, outline=GOLD, width=3 * SS)
    centred_text(d, w, h, title, 34, INK, -12)
    centred_text(d, w, h, sub, 16, GOLD, 26)
    out = done(img, w, h)
    if name.endswith(".bmp"):
        save_bmp(out, name)
    else:
        out.save(os.path.join(OUT, name), quality=88)


def strip(name, cells):
    """Five previews side by side, 128 x 96 each."""
    w, h = 128, 96
    img = Image.new("RGB", (w * 5, h), SLATE)
    for i, draw in enumerate(cells):
        cell = canvas(w, h, SLATE)
        draw(ImageDraw.Draw(cell), i)
        img.paste(done(cell, w, h), (i * w, 0))
    save_bmp(img, name)


def save_bmp(img, name):
    """8-bit palette BMPs: the pictures have few colours."""
    img.convert("RGB").quantize(colors=256, method=Image.MEDIANCUT).save(os.path.join(OUT, name), "BMP")


TABLE_COLOURS = [(30, 110, 64), (120, 30, 38), (34, 60, 120), (90, 64, 36), (70, 70, 78)]
BACK_COLOURS = [(170, 30, 40), (30, 60, 150), (30, 110, 70), (110, 50, 130), (40, 40, 44)]
ROOM_COLOURS = [(96, 72, 52), (60, 80, 100), (110, 96, 70), (52, 58, 70), (86, 50, 48)]


def table_cell(d, i):
    c = TABLE_COLOURS[i]
    d.ellipse([10 * SS, 18 * SS, 118 * SS, 84 * SS], fill=(60, 40, 24))
    d.ellipse([16 * SS, 23 * SS, 112 * SS, 79 * SS], fill=c)
    d.ellipse([40 * SS, 38 * SS, 88 * SS, 62 * SS], outline=tuple(min(255, v + 40) for v in c), width=2 * SS)


def back_cell(d, i):
    c = BACK_COLOURS[i]
    d.rounded_rectangle([38 * SS, 8 * SS, 90 * SS, 88 * SS], 6 * SS, fill=(250, 248, 240))
    d.rounded_rectangle([42 * SS, 12 * SS, 86 * SS, 84 * SS], 4 * SS, fill=c)
    for k in range(-6, 12):
        x = 42 * SS + k * 8 * SS
        d.line([(x, 12 * SS), (x + 72 * SS, 84 * SS)], fill=tuple(min(255, v + 50) for v in c), width=SS)
    d.rectangle([0, 0, 37 * SS, 96 * SS], fill=SLATE)
    d.rectangle([91 * SS, 0, 128 * SS, 96 * SS], fill=SLATE)
    d.rounded_rectangle([38 * SS, 8 * SS, 90 * SS, 88 * SS], 6 * SS, outline=(250, 248, 240), width=4 * SS)


def room_cell(d, i):
    c = ROOM_COLOURS[i]
    d.rectangle([0, 0, 128 * SS, 60 * SS], fill=c)
    d.rectangle([0, 60 * SS, 128 * SS, 96 * SS], fill=tuple(max(0, v - 30) for v in c))
    d.rectangle([18 * SS, 14 * SS, 46 * SS, 44 * SS], fill=(200, 220, 236), outline=INK, width=2 * SS)
    d.rectangle([82 * SS, 14 * SS, 110 * SS, 44 * SS], fill=(200, 220, 236), outline=INK, width=2 * SS)
    d.ellipse([40 * SS, 62 * SS, 88 * SS, 84 * SS], fill=TABLE_COLOURS[i % 5])


# Jass's game symbols beside the suit symbols (f<style><suit>.jpg): paper with a black arrow from
# the top (Obenabe) or the bottom (Undenufe); Slalom's two arrows in the order of its first two
# tricks.
PAPER = (252, 250, 244)
BLACK = (24, 26, 32)


def arrow_shape(d, cx, top, bottom, half, upwards):
    """A bold arrow between top and bottom (canvas units), its head at the top when upwards."""
    head = half * 1.9
    shaft = half * 0.62
    if upwards:
        tip, base = top, top + head
        d.polygon([(cx, tip), (cx + half, base), (cx + shaft, base), (cx + shaft, bottom), (cx - shaft, bottom),
                   (cx - shaft, base), (cx - half, base)], fill=BLACK)
    else:
        tip, base = bottom, bottom - head
        d.polygon([(cx, tip), (cx + half, base), (cx + shaft, base), (cx + shaft, top), (cx - shaft, top),
                   (cx - shaft, base), (cx - half, base)], fill=BLACK)


def game_symbol(name, arrows):
    img = canvas(64, 64, PAPER)
    d = ImageDraw.Draw(img)
    if len(arrows) == 1:
        arrow_shape(d, 32 * SS, 8 * SS, 56 * SS, 17 * SS, arrows[0])
    else:
        for i, up in enumerate(arrows):
            arrow_shape(d, (19 + 26 * i) * SS, 10 * SS, 54 * SS, 11 * SS, up)
    done(img, 64, 64).save(os.path.join(OUT, name), quality=90)


def doppelkopf_markers():
    # Doppelkopf's seat panel: a seat's party (Re, Kontra, not yet known), the soloist's solo
    # (the suit, Buben, Damen, Fleischlos, Buben-Damen), and one picture per announcement level
    # each party reached (Re or Ko, then 90, 60, 30 and Schwarz).
    re_fill, kontra_fill = (150, 30, 110), RED
    marker("dk_re.jpg", re_fill, "Re", 24)
    marker("dk_kontra.jpg", kontra_fill, "Ko", 24)
    marker("dk_unbekannt.jpg", (70, 80, 90), "?")
    for name, text in (("kreuz", "\u2663"), ("pik", "\u2660"), ("herz", "\u2665"), ("karo", "\u2666"),
                       ("buben", "B"), ("damen", "D"), ("fleischlos", "F"), ("bubendamen", "BD")):
        marker("dk_%s.jpg" % name, TEAL, text, 30 if len(text) == 1 else 22)
    for level, text in enumerate(("90", "60", "30", "S"), start=2):
        marker("dk_re%d.jpg" % level, re_fill, text, 24)
        marker("dk_ko%d.jpg" % level, kontra_fill, text, 24)
    marker("dk_re1.jpg", re_fill, "Re", 24)
    marker("dk_ko1.jpg", kontra_fill, "Ko", 24)
    # The extras beside a seat: a trick of 40 Augen or more (DK), the last trick won with the
    # jack of clubs (Karlchen), and a caught fox, in orange once the parties are known and in grey
    # with a question mark while the catch may still be withdrawn.
    marker("dk_doppelkopf.jpg", (34, 60, 120), "DK", 22)
    marker("dk_karlchen.jpg", (40, 110, 60), "\u2663B", 22)
    fox("dk_fuchs.jpg", (214, 110, 30), False)
    fox("dk_fuchs2.jpg", (110, 104, 96), True)


def fox(name, fill, open_catch):
    """A fox's head on a disc: two ears, a face narrowing to the snout, white cheeks."""
    img, d = disc(fill, GOLD)
    face = (150, 62, 16) if not open_catch else (70, 66, 60)
    s = SS
    d.polygon([(14 * s, 14 * s), (24 * s, 22 * s), (18 * s, 30 * s)], fill=face)
    d.polygon([(50 * s, 14 * s), (40 * s, 22 * s), (46 * s, 30 * s)], fill=face)
    d.polygon([(16 * s, 24 * s), (48 * s, 24 * s), (32 * s, 52 * s)], fill=face)
    d.polygon([(18 * s, 28 * s), (30 * s, 36 * s), (32 * s, 50 * s)], fill=INK)
    d.polygon([(46 * s, 28 * s), (34 * s, 36 * s), (32 * s, 50 * s)], fill=INK)
    d.ellipse([29 * s, 47 * s, 35 * s, 53 * s], fill=SLATE)
    d.ellipse([24 * s, 30 * s, 28 * s, 34 * s], fill=SLATE)
    d.ellipse([36 * s, 30 * s, 40 * s, 34 * s], fill=SLATE)
    if open_catch:
        f = font(18)
        d.text((44 * s, 36 * s), "?", font=f, fill=INK)
    done(img, 64, 64).save(os.path.join(OUT, name), quality=88)


def main():
    os.makedirs(OUT, exist_ok=True)
    marker("aussetz.jpg", RED, "\u2013")
    marker("dran.jpg", (40, 140, 70), "\u25B6")
    marker("ziehen.jpg", TEAL, "+")
    arrow("r1.jpg", True)
    arrow("r2.jpg", False)
    # Schwimmen's panel: a knock, and one picture per pass in a row.
    knock("klopfen.jpg")
    marker("schieben.jpg", (60, 90, 150), "\u00BB")
    # Schafkopf's table markers: a seat's game (teal) or its wish to play, its party once known
    # (R the declarer's, K the other), and the Ramsch, Kontra and Re of the deal.
    marker("skf_spielt.jpg", (40, 140, 70), "!")
    for name, text in (("sie", "Sie"), ("solo", "S"), ("wenz", "W"), ("geier", "G"), ("farbwenz", "FW"),
                       ("farbgeier", "FG"), ("bettel", "B"), ("ruf", "Ruf")):
        marker("skf_%s.jpg" % name, TEAL, text, 30 if len(text) == 1 else 22)
    marker("skf_r.jpg", (40, 140, 70), "R")
    marker("skf_k.jpg", (60, 90, 150), "K")
    marker("skf_ramsch.jpg", (120, 72, 40), "Ra", 24)
    marker("skf_kontra.jpg", RED, "Ko", 24)
    marker("skf_re.jpg", (150, 30, 110), "Re", 24)
    doppelkopf_markers()
    game_symbol("jass_obenabe.jpg", [True])
    game_symbol("jass_undenufe.jpg", [False])
    game_symbol("jass_slalomobenabe.jpg", [True, False])
    game_symbol("jass_slalomundenufe.jpg", [False, True])
    logo("logo1.jpg", "Zurizud", "Vandore", (30, 80, 84), (14, 40, 44))
    logo("logo2.jpg", "Zurizud", "Kartenspiele", (70, 40, 30), (36, 20, 16))
    logo("logo3.bmp", "OpenGL", "SDL \u00b7 Mesa", (36, 44, 70), (16, 20, 36))
    # back.bmp, the menu background, comes from gen_cards.py with the menu's flying cards.
    strip("hl_tische.bmp", [table_cell] * 5)
    strip("hl_karten.bmp", [back_cell] * 5)
    strip("hl_raeume.bmp", [room_cell] * 5)


if __name__ == "__main__":
    main()
