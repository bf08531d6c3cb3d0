#!/usr/bin/python3
"""Makes the chip and coin pictures of Poker and Blackjack in data/bilder/2/ (the standard detail
folder, to which the texture loader falls back for the others).

Everything is drawn here from plain shapes, with DejaVu for the values, supersampled for smooth
edges. Needs python3-pil and fonts-dejavu-core. Run from anywhere: python3 tools/gen_chips.py

Layouts (u across, v down, both 0..1), as the chip drawing maps them:
  chips.jpg, chips_.jpg  1024 x 256: the faces of the five chip types in a row, the chip of code c
                         (1..5: 1, 4, 20, 40 and 200 units, printed 25, 100, 500, 1000, 5000, the
                         money of one chip at 25 a unit) in the band u (c-1)/5 .. c/5, v 0..1; the
                         coin's disc is the ellipse inscribed in its band. chips_ is the second face
                         of the same chips (a chip whose face bit is 1), with other edge inlays.
  chipk.jpg              1024 x 64: the chips' edges in the same five bands; u runs once around the
                         chip (six inlays matching the face), v across its thickness.
  _echips.jpg            1024 x 256: the euro coins' faces in the same bands (2, 8, 40, 80 cent and
                         4 euro: the money of one chip at 2 cent a unit).
  _echipk.jpg            1024 x 64: the coins' edges, banded like chipk.jpg.
  chipm.jpg              1024 x 256: the markers in three bands u k/3 .. (k+1)/3 for the kind word k:
                         0 dealer button, 1 big-blind marker, 2 small-blind marker.
  chips2.jpg, chipk2.jpg 512 x 128 and 512 x 64: the panel's chip pictures, the faces and the edges
                         laid out as chips.jpg and chipk.jpg.
Outside each disc the band takes the rim's colour, so that filtering at the disc's border and an
edge drawn from the band's top row show no seam.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "bilder", "2")
DEJAVU = "/usr/share/fonts/truetype/dejavu/"
SS = 4      # supersampling of drawn shapes
FACE = 256  # one face in pixels before its band is squeezed into the row

WHITE = (246, 244, 236)
CREAM = (238, 230, 206)
INK = (26, 24, 28)

# The chips by code 1..5: printed value, body colour, inlay colour, ink of the value.
CHIPS = [
    ("25", (22, 128, 62), WHITE, (14, 84, 40)),
    ("100", (30, 30, 36), WHITE, (24, 24, 30)),
    ("500", (108, 44, 150), WHITE, (84, 30, 120)),
    ("1000", (236, 172, 28), INK, (150, 90, 8)),
    ("5000", (150, 84, 44), (250, 224, 150), (112, 56, 24)),
]

COPPER = (188, 110, 58)
NORDIC = (214, 176, 74)
SILVER = (196, 198, 200)
BRASS = (222, 186, 84)
# The coins by code 1..5: numeral, unit word, outer metal, inner metal (None: one metal).
COINS = [
    ("2", "CENT", COPPER, None),
    ("8", "CENT", NORDIC, None),
    ("40", "CENT", NORDIC, None),
    ("80", "CENT", NORDIC, None),
    ("4", "EURO", SILVER, BRASS),
]


def font(name, px):
    return ImageFont.truetype(os.path.join(DEJAVU, name), int(px))


def jpeg(img, name, quality=92):
    os.makedirs(OUT, exist_ok=True)
    img.convert("RGB").save(os.path.join(OUT, name), "JPEG", quality=quality, optimize=True, subsampling=0)


def shade(c, f):
    """A colour made lighter (f > 1) or darker (f < 1)."""
    if f >= 1:
        return tuple(min(255, int(v + (255 - v) * (f - 1))) for v in c)
    return tuple(int(v * f) for v in c)


def text_centred(d, cx, cy, text, fnt, fill):
    box = d.textbbox((0, 0), text, font=fnt)
    d.text((cx - (box[0] + box[2]) / 2, cy - (box[1] + box[3]) / 2), text, font=fnt, fill=fill)


def fitted(name, text, px, width, d):
    """The font of the given size, made smaller until the text fits the width."""
    while True:
        f = font(name, px)
        box = d.textbbox((0, 0), text, font=f)
        if box[2] - box[0] <= width or px < 8:
            return f
        px *= 0.95


def sector(d, c, r0, r1, a0, a1, fill):
    """An annular sector between the radii r0 and r1 from angle a0 to a1 (degrees)."""
    pts = []
    steps = 24
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((c + r1 * math.cos(a), c + r1 * math.sin(a)))
    for i in range(steps, -1, -1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((c + r0 * math.cos(a), c + r0 * math.sin(a)))
    d.polygon(pts, fill=fill)


def ring(d, c, r, width, fill):
    d.ellipse([c - r, c - r, c + r, c + r], outline=fill, width=int(width))


def lit(img, strength=0.18):
    """A soft light from the upper left over the whole face, as on a glossy chip."""
    n = img.size[0]
    g = Image.new("L", (n, n))
    gd = ImageDraw.Draw(g)
    for i in range(64):
        t = i / 63.0
        v = int(255 * t)
        r = n * (1.2 - t * 0.9)
        cx, cy = n * 0.32, n * 0.28
        gd.ellipse([cx - r, cy - r, cx + r, cy + r], fill=v)
    white = Image.new("RGB", img.size, (255, 255, 255))
    return Image.composite(white, img, g.point(lambda v: int(v * strength)))


def clip_disc(img, colour):
    """The face's disc kept, the band around it in one flat colour."""
    n = img.size[0]
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).ellipse([0, 0, n - 1, n - 1], fill=255)
    return Image.composite(img, Image.new("RGB", img.size, colour), mask)


# --- Chips -----------------------------------------------------------------------------------------

def chip_face(code, variant):
    value, body, inlay, ink = CHIPS[code - 1]
    n = FACE * SS
    c = n / 2
    R = n / 2
    img = Image.new("RGB", (n, n), body)
    d = ImageDraw.Draw(img)
    d.ellipse([0, 0, n - 1, n - 1], fill=body)
    # The edge inlays: six blocks (second face: eight, split in two by a body-coloured stripe).
    count = 6 if variant == 0 else 8
    span = 360.0 / count * 0.42
    for i in range(count):
        a = i * 360.0 / count - 90 + (0 if variant == 0 else 360.0 / count / 2)
        sector(d, c, R * 0.83, R * 1.01, a - span / 2, a + span / 2, inlay)
        if variant == 1:
            sector(d, c, R * 0.83, R * 1.01, a - span * 0.08, a + span * 0.08, body)
    # A fine ring and a band of small marks around the centre inlay.
    ring(d, c, R * 0.81, R * 0.025, shade(inlay, 0.92))
    marks = 24 if variant == 0 else 16
    for i in range(marks):
        a = i * 360.0 / marks
        sector(d, c, R * 0.71, R * 0.77, a - 3, a + 3, shade(body, 1.45))
    # The inlay with the value.
    ri = R * 0.68
    d.ellipse([c - ri, c - ri, c + ri, c + ri], fill=CREAM if inlay != INK else (250, 236, 190))
    ring(d, c, R * 0.63, R * 0.022, ink)
    f = fitted("DejaVuSansCondensed-Bold.ttf", value, R * 0.70, R * 1.14, d)
    text_centred(d, c, c - R * 0.02, value, f, ink)
    if variant == 1:
        # The second face shows small stars above and below the value.
        for dy in (-0.47, 0.47):
            star(d, c, c + R * dy, R * 0.06, ink)
    img = clip_disc(lit(img, 0.12), body)
    return img.resize((FACE, FACE), Image.LANCZOS)


def star(d, cx, cy, r, fill):
    pts = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        rr = r if i % 2 == 0 else r * 0.42
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d.polygon(pts, fill=fill)


def chip_edge(code, w, h):
    _value, body, inlay, _ink = CHIPS[code - 1]
    W, H = w * SS, h * SS
    img = Image.new("RGB", (W, H), body)
    d = ImageDraw.Draw(img)
    # The six inlays of the face run over the edge (0 at the face's top, as the face's angle -90).
    for i in range(6):
        x = (i + 0.5) / 6.0 * W
        half = W / 6.0 * 0.42 / 2
        d.rectangle([x - half, 0, x + half, H], fill=inlay)
    # Rounded rims darker, the middle lighter.
    for y in range(H):
        t = abs(y / (H - 1) * 2 - 1)
        if t > 0.7:
            f = 1 - (t - 0.7) * 1.1
            row = img.crop((0, y, W, y + 1)).point(lambda v, f=f: int(v * f))
            img.paste(row, (0, y))
    return img.resize((w, h), Image.LANCZOS)


# --- Euro coins ------------------------------------------------------------------------------------

def metal(d, c, r, colour, steps=40):
    """A metal disc, lighter towards the upper left."""
    for i in range(steps):
        t = i / (steps - 1)
        rr = r * (1 - t * 0.985)
        off = r * 0.18 * t
        d.ellipse([c - rr - off, c - rr - off, c + rr - off, c + rr - off], fill=shade(colour, 0.80 + 0.45 * t))


def emboss(d, cx, cy, text, fnt, colour, depth):
    # Struck relief: a light edge above, a shadow below, the figure a little darker than its field
    # so that it reads at table size.
    text_centred(d, cx + depth, cy + depth, text, fnt, shade(colour, 0.35))
    text_centred(d, cx - depth * 0.6, cy - depth * 0.6, text, fnt, shade(colour, 1.6))
    text_centred(d, cx, cy, text, fnt, shade(colour, 0.62))


def coin_face(code):
    numeral, word, outer, inner = COINS[code - 1]
    n = FACE * SS
    c = n / 2
    R = n / 2
    img = Image.new("RGB", (n, n), shade(outer, 0.85))
    d = ImageDraw.Draw(img)
    metal(d, c, R, outer)
    # The raised rim.
    ring(d, c, R * 0.965, R * 0.06, shade(outer, 1.25))
    ring(d, c, R * 0.90, R * 0.012, shade(outer, 0.6))
    if inner is not None:
        metal(d, c, R * 0.68, inner)
        ring(d, c, R * 0.68, R * 0.02, shade(inner, 0.6))
    # Twelve stars around the right half, as on the common side of a euro coin.
    for i in range(12):
        a = math.radians(-75 + i * 150 / 11.0)
        star(d, c + R * 0.80 * math.cos(a), c + R * 0.80 * math.sin(a), R * 0.055, shade(outer, 0.55))
    face = inner if inner is not None else outer
    f = fitted("DejaVuSans-Bold.ttf", numeral, R * 0.95, R * 0.95, d)
    emboss(d, c - R * 0.04, c - R * 0.14, numeral, f, face, R * 0.025)
    fw = fitted("DejaVuSansCondensed-Bold.ttf", word, R * 0.24, R * 0.80, d)
    emboss(d, c - R * 0.04, c + R * 0.46, word, fw, face, R * 0.012)
    img = clip_disc(img, outer)
    return img.resize((FACE, FACE), Image.LANCZOS)


def coin_edge(code, w, h):
    _numeral, _word, outer, _inner = COINS[code - 1]
    W, H = w * SS, h * SS
    img = Image.new("RGB", (W, H), outer)
    d = ImageDraw.Draw(img)
    if code == 1:
        # The small copper coin: smooth, with a groove around the middle.
        d.rectangle([0, H * 0.42, W, H * 0.58], fill=shade(outer, 0.6))
    elif code == 2:
        # Scalloped: broad soft ribs.
        for i in range(48):
            x = i / 48.0 * W
            d.rectangle([x, 0, x + W / 48.0 * 0.45, H], fill=shade(outer, 0.78))
    elif code == 3:
        # Smooth with seven notches.
        for i in range(7):
            x = (i + 0.5) / 7.0 * W
            d.rectangle([x - W * 0.006, 0, x + W * 0.006, H], fill=shade(outer, 0.55))
    else:
        # Fine reeding.
        ribs = 90 if code == 4 else 120
        for i in range(ribs):
            x = i / float(ribs) * W
            d.rectangle([x, 0, x + W / float(ribs) * 0.5, H], fill=shade(outer, 0.7))
    for y in range(H):
        t = abs(y / (H - 1) * 2 - 1)
        f = 1.08 - 0.35 * t * t
        row = img.crop((0, y, W, y + 1)).point(lambda v, f=f: min(255, int(v * f)))
        img.paste(row, (0, y))
    return img.resize((w, h), Image.LANCZOS)


# --- Markers ---------------------------------------------------------------------------------------

MARKERS = [
    ("D", "DEALER", WHITE, INK, INK),
    ("BB", "BIG BLIND", (240, 196, 40), INK, (120, 80, 10)),
    ("SB", "SMALL BLIND", (44, 104, 196), WHITE, (20, 50, 110)),
]


def marker_face(kind):
    big, small, body, ink, rim = MARKERS[kind]
    n = FACE * SS
    c = n / 2
    R = n / 2
    img = Image.new("RGB", (n, n), rim)
    d = ImageDraw.Draw(img)
    d.ellipse([0, 0, n - 1, n - 1], fill=rim)
    d.ellipse([R * 0.08, R * 0.08, n - R * 0.08, n - R * 0.08], fill=body)
    ring(d, c, R * 0.82, R * 0.025, ink)
    f = fitted("DejaVuSans-Bold.ttf", big, R * 0.95, R * 1.15, d)
    text_centred(d, c, c - R * 0.10, big, f, ink)
    fs = fitted("DejaVuSansCondensed-Bold.ttf", small, R * 0.20, R * 1.05, d)
    text_centred(d, c, c + R * 0.55, small, fs, ink)
    img = clip_disc(lit(img, 0.10), rim)
    return img.resize((FACE, FACE), Image.LANCZOS)


# --- Rows ------------------------------------------------------------------------------------------

def row(faces, w, h):
    """The faces side by side, the row squeezed to w x h: each face fills its band."""
    strip = Image.new("RGB", (FACE * len(faces), FACE))
    for i, f in enumerate(faces):
        strip.paste(f, (i * FACE, 0))
    return strip.resize((w, h), Image.LANCZOS)


def edge_row(edge, w, h):
    band = w // 5
    strip = Image.new("RGB", (band * 5, h))
    for code in range(1, 6):
        strip.paste(edge(code, band, h), ((code - 1) * band, 0))
    return strip.resize((w, h), Image.LANCZOS)


def main():
    faces = [chip_face(code, 0) for code in range(1, 6)]
    jpeg(row(faces, 1024, 256), "chips.jpg")
    jpeg(row([chip_face(code, 1) for code in range(1, 6)], 1024, 256), "chips_.jpg")
    jpeg(edge_row(chip_edge, 1024, 64), "chipk.jpg")
    jpeg(row([coin_face(code) for code in range(1, 6)], 1024, 256), "_echips.jpg")
    jpeg(edge_row(coin_edge, 1024, 64), "_echipk.jpg")
    jpeg(row([marker_face(kind) for kind in range(3)], 1024, 256), "chipm.jpg")
    jpeg(row(faces, 512, 128), "chips2.jpg")
    jpeg(edge_row(chip_edge, 512, 64), "chipk2.jpg")


if __name__ == "__main__":
    main()
