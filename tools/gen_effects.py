#!/usr/bin/env python3
"""Synthesises the table's sound effects into data/sound/ as mono 16-bit 22,050 Hz wave files:
card snaps and slides from shaped noise, button blips, chips, a knock on wood and applause from
many small claps. Seeded, so a rerun writes the same files."""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "sound")


def lowpass(xs, a):
    y, out = 0.0, []
    for x in xs:
        y += a * (x - y)
        out.append(y)
    return out


def highpass(xs, a):
    lp = lowpass(xs, a)
    return [x - l for x, l in zip(xs, lp)]


def noise(rng, n):
    return [rng.uniform(-1, 1) for _ in range(n)]


def env_exp(n, attack, decay):
    """Fast rise over `attack` samples, exponential fall with time constant `decay` samples."""
    return [min(1.0, (i + 1) / max(1, attack)) * math.exp(-i / decay) for i in range(n)]


def mix(dst, src, at, gain=1.0):
    need = at + len(src)
    if len(dst) < need:
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[at + i] += v * gain


def write(name, xs, peak):
    m = max(1e-9, max(abs(v) for v in xs))
    # A short fade at the end so no sound stops with a click.
    fade = min(len(xs), 200)
    for i in range(fade):
        xs[len(xs) - fade + i] *= 1 - i / fade
    data = b"".join(struct.pack("<h", int(round(v / m * peak * 32767))) for v in xs)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def snap(rng, length_ms, tone, brightness, decay_ms):
    """A card laid on the felt: a soft thump under a short burst of bright noise."""
    n = int(RATE * length_ms / 1000)
    e = env_exp(n, 20, RATE * decay_ms / 1000)
    hiss = highpass(lowpass(noise(rng, n), brightness), 0.05)
    thump = [math.sin(2 * math.pi * tone * i / RATE) * math.exp(-i / (RATE * 0.012)) for i in range(n)]
    return [(h * 0.8 + t * 0.6) * k for h, t, k in zip(hiss, thump, e)]


def slide(rng, length_ms, brightness):
    """A card drawn across the cloth: noise that swells and fades."""
    n = int(RATE * length_ms / 1000)
    xs = highpass(lowpass(noise(rng, n), brightness), 0.02)
    return [v * math.sin(math.pi * i / n) ** 1.5 for i, v in enumerate(xs)]


def blip(f0, f1, length_ms):
    n = int(RATE * length_ms / 1000)
    out, ph = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        ph += 2 * math.pi * f / RATE
        out.append(math.sin(ph) * min(1.0, i / 60) * math.exp(-i / (n * 0.35)))
    return out


def chip(rng, f, length_ms):
    n = int(RATE * length_ms / 1000)
    xs = []
    for i in range(n):
        t = i / RATE
        ring = math.sin(2 * math.pi * f * t) + 0.5 * math.sin(2 * math.pi * f * 1.52 * t)
        xs.append(ring * math.exp(-i / (RATE * 0.02)))
    click = snap(rng, length_ms, 400, 0.6, 6)
    return [a * 0.5 + b for a, b in zip(xs, click)]


def knock(rng):
    out = []
    for k in range(2):
        n = int(RATE * 0.12)
        body = [math.sin(2 * math.pi * 190 * i / RATE) * math.exp(-i / (RATE * 0.025)) for i in range(n)]
        tap = lowpass(noise(rng, n), 0.3)
        hit = [b + t * math.exp(-i / (RATE * 0.004)) * 0.7 for i, (b, t) in enumerate(zip(body, tap))]
        mix(out, hit, int(k * RATE * 0.16))
    return out


def applause(rng, seconds, claps_per_second):
    n = int(RATE * seconds)
    out = [0.0] * n
    count = int(seconds * claps_per_second)
    for _ in range(count):
        at = int(rng.uniform(0, n - RATE * 0.03))
        length = int(RATE * rng.uniform(0.012, 0.025))
        burst = lowpass(noise(rng, length), rng.uniform(0.3, 0.8))
        e = env_exp(length, 8, length * 0.25)
        # Claps swell in, hold and die away.
        pos = at / n
        swell = min(1.0, pos / 0.12) * min(1.0, (1 - pos) / 0.35)
        mix(out, [b * k for b, k in zip(burst, e)], at, swell * rng.uniform(0.4, 1.0))
    return highpass(out, 0.02)


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = random.Random(20261213)
    write("_leg", snap(rng, 90, 140, 0.45, 18), 0.5)
    write("_leg2", snap(rng, 100, 120, 0.4, 22), 0.5)
    write("_leg3", snap(rng, 85, 160, 0.5, 16), 0.5)
    write("_sel", snap(rng, 45, 900, 0.7, 5), 0.35)
    write("_zieh", slide(rng, 170, 0.35), 0.4)
    write("_zieh2", slide(rng, 150, 0.3), 0.4)
    write("_x", snap(rng, 60, 600, 0.6, 8), 0.35)
    write("up", blip(520, 780, 70), 0.3)
    write("down", blip(700, 470, 70), 0.3)
    write("over", blip(900, 900, 25), 0.15)
    write("_cleg", chip(rng, 2600, 110), 0.45)
    write("_eleg", snap(rng, 70, 220, 0.55, 10), 0.45)
    write("poch", knock(rng), 0.55)
    write("applaus", applause(rng, 2.6, 90), 0.45)
    write("applaushigh", applause(rng, 4.0, 160), 0.5)


if __name__ == "__main__":
    main()
