#!/usr/bin/env python3
"""Speaks the lines of tools/voicelines.txt with espeak-ng in six voices (1 to 3 female, 4 to 6
male) into data/sound/<voice>/ as mono 16-bit 22,050 Hz wave files with the silence trimmed, and
writes each voice's codes.txt (Windows-1252) for the voice code reader. Files are named by the
same rule as the program's VoiceNormalizeName with both flags off, the first form it looks for."""
import os
import struct
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
TABLE = os.path.join(ROOT, "tools", "voicelines.txt")
FRAGMENTS = os.path.join(ROOT, "data", "local", "fragments.txt")
OUT = os.path.join(ROOT, "data", "sound")
RATE = 22050

# espeak-ng settings per voice: variant, pitch, speed (words per minute).
VOICES = {
    1: ("f1", 62, 165),
    2: ("f3", 75, 178),
    3: ("f4", 48, 155),
    4: ("m1", 42, 160),
    5: ("m3", 28, 150),
    6: ("m7", 58, 175),
}


def normalize(text):
    """The file-name form of a text: blank, apostrophe, "-", "." and "?" become "_", "%" and ","
    are dropped, umlauts are spelt out."""
    out = []
    for c in text:
        if c in " '-.?":
            out.append("_")
        elif c in "%,":
            continue
        else:
            out.append({"Ä": "Ae", "ä": "ae", "Ö": "Oe", "ö": "oe", "Ü": "Ue", "ü": "ue", "é": "e"}.get(c, c))
    return "".join(out)


def read_table():
    codes, names, fragments, pieces = {}, [], [], []
    with open(TABLE, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split("|")
            if parts[0] == "code":
                codes[int(parts[1])] = (parts[2], parts[3:])
            elif parts[0] == "name":
                names.append((parts[1], parts[2]))
            elif parts[0] == "fragment":
                fragments.append(parts[1])
            elif parts[0] == "number":
                first, last, step = int(parts[1]), int(parts[2]), int(parts[3])
                for n in range(first, last + 1, step):
                    pieces.append(("n%d" % n, "de", str(n)))
                    pieces.append(("en%d" % n, "en", str(n)))
            elif parts[0] == "piece":
                pieces.append((parts[1], parts[2], parts[3]))
    missing = [c for c in range(10, 44) if c not in codes]
    if missing:
        sys.exit("voicelines.txt lacks the codes %s" % missing)
    return codes, names, fragments, pieces


def read_fragments(keys):
    found = {}
    with open(FRAGMENTS, "rb") as f:
        for raw in f.read().decode("cp1252").split("\r\n"):
            p = raw.split("#")
            if len(p) >= 4 and p[0] in keys:
                found[p[0]] = (p[2], p[3])
    for k in keys:
        if k not in found:
            sys.exit("fragment %s not found" % k)
    return [found[k] for k in keys]


def speak(text, language, voice, path):
    variant, pitch, speed = VOICES[voice]
    with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as tmp:
        raw = tmp.name
    subprocess.run(["espeak-ng", "-v", "%s+%s" % (language, variant), "-p", str(pitch), "-s", str(speed),
                    "-w", raw, text], check=True)
    with wave.open(raw, "rb") as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2 and w.getframerate() == RATE
        frames = w.readframes(w.getnframes())
    os.unlink(raw)
    samples = list(struct.unpack("<%dh" % (len(frames) // 2), frames))
    # Trim the silence at both ends, keeping 20 ms around the speech.
    loud = [i for i, s in enumerate(samples) if abs(s) > 400]
    if loud:
        margin = RATE // 50
        samples = samples[max(0, loud[0] - margin):min(len(samples), loud[-1] + margin)]
    peak = max(1, max(abs(s) for s in samples))
    gain = min(3.0, 0.7 * 32767 / peak)
    data = struct.pack("<%dh" % len(samples), *(int(max(-32768, min(32767, s * gain))) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    codes, names, fragment_keys, pieces = read_table()
    fragments = read_fragments(fragment_keys)
    for voice in VOICES:
        folder = os.path.join(OUT, str(voice))
        os.makedirs(folder, exist_ok=True)
        for old in os.listdir(folder):
            os.unlink(os.path.join(folder, old))
        wanted = {}  # file name -> (speech, language)
        lines = []
        for code in range(10, 44):
            label, variants = codes[code]
            lines.append("%s#%s##" % (label, "#".join(variants)))
            for v in variants:
                if len(v) < 2 or v == "%?" or v.startswith("X"):
                    continue
                wanted[normalize(v)] = (v.replace("%", "").strip(), "de")
        for name, speech in names:
            wanted[normalize(name)] = (speech, "de")
        for german, english in fragments:
            wanted[normalize(german)] = (german, "de")
            wanted[normalize(english)] = (english, "en")
        for name, language, speech in pieces:
            wanted[normalize(name)] = (speech, language)
        with open(os.path.join(folder, "codes.txt"), "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
        for name, (speech, language) in sorted(wanted.items()):
            speak(speech, language, voice, os.path.join(folder, name + ".wav"))
    print("voices written to", OUT)


if __name__ == "__main__":
    main()
