// Synthesises the five background tracks into <folder>/11.ogg .. 15.ogg: calm music for a card
// table, each in its own key, tempo and metre. A piano-like voice (decaying inharmonic partials)
// plays the chords and a sparse melody over a plucked bass and brushed snare, in a small room
// reverb. Every track ends on a held tonic chord that fades to silence, so a track that starts
// again after its end does so without a click. Seeded, so a rerun writes the same files.
//
// Usage: gen_music <output folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/vorbiswrite.h"

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A small deterministic generator (the standard distributions differ between libraries).
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<uint32_t>(s >> 11);
    }
    double Uniform() { return (Next() & 0xFFFFFF) / 16777216.0; }  // [0, 1)
    int Below(int n) { return static_cast<int>(Uniform() * n); }
};

struct Chord {
    int root;                    // semitones above the key's tonic
    std::vector<int> intervals;  // above the chord's root
};

const std::vector<int> kMaj7{0, 4, 7, 11}, kMaj9{0, 4, 7, 11, 14}, kMin7{0, 3, 7, 10}, kMin9{0, 3, 7, 10, 14},
    kDom7{0, 4, 7, 10}, kSus4{0, 5, 7, 10};

struct Track {
    const char* name;
    int tonic;         // MIDI note of the key's tonic, in the octave above middle C's
    bool minor;
    double bpm;
    int beatsPerBar;
    int bars;          // the last bar holds the closing chord
    bool swing;
    std::vector<Chord> progression;  // cycled over the bars
    uint64_t seed;
};

struct Mix {
    std::vector<float> left, right;
    explicit Mix(size_t n) : left(n, 0.0f), right(n, 0.0f) {}
    size_t Size() const { return left.size(); }
    void Add(size_t i, double v, double pan) {
        if (i >= left.size())
            return;
        // Equal-power pan, -1 left .. 1 right.
        const double a = (pan + 1) * kPi / 4;
        left[i] += static_cast<float>(v * std::cos(a));
        right[i] += static_cast<float>(v * std::sin(a));
    }
};

double Frequency(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// A struck string: partials slightly sharp of the harmonics, the higher ones dying faster; the
// key's release damps the note.
void Piano(Mix& m, double start, int midi, double hold, double velocity, double pan) {
    const double f = Frequency(midi);
    const double tau0 = 2.2 * std::pow(0.5, (midi - 60) / 24.0);
    const double length = std::min(hold + 0.6, 7.0);
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>(length * kRate);
    for (int k = 1; k <= 8; ++k) {
        const double fk = k * f * std::sqrt(1 + 0.0004 * k * k);
        if (fk > 12000)
            break;
        const double ak = velocity * std::pow(k, -1.5) * (k == 2 ? 0.8 : 1.0);
        const double tau = tau0 / (1 + 0.55 * (k - 1));
        const double w = 2 * kPi * fk / kRate;
        for (size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kRate;
            double env = std::min(1.0, t / 0.005) * std::exp(-t / tau);
            if (t > hold)
                env *= std::exp(-(t - hold) / 0.15);
            m.Add(first + i, ak * env * std::sin(w * static_cast<double>(i)), pan);
        }
    }
}

// A plucked upright bass: a soft fundamental with two overtones.
void Bass(Mix& m, double start, int midi, double hold, double velocity) {
    const double f = Frequency(midi);
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>((hold + 0.25) * kRate);
    const double w = 2 * kPi * f / kRate;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / 0.008) * std::exp(-t / 1.1);
        if (t > hold)
            env *= std::exp(-(t - hold) / 0.06);
        const double x = w * static_cast<double>(i);
        const double v = std::sin(x) + 0.35 * std::exp(-t / 0.25) * std::sin(2 * x) + 0.12 * std::exp(-t / 0.15) * std::sin(3 * x);
        m.Add(first + i, velocity * env * v, -0.05);
    }
}

// A brush on the snare: band-limited noise, a swish that swells over a beat or a short slap.
void Brush(Mix& m, Rng& rng, double start, double length, double velocity, bool slap) {
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>(length * kRate);
    double lo = 0, lo2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double white = rng.Uniform() * 2 - 1;
        lo += 0.55 * (white - lo);    // below ~7 kHz
        lo2 += 0.12 * (lo - lo2);     // below ~1 kHz, taken away
        const double band = lo - lo2;
        const double env = slap ? std::min(1.0, t * 40) * std::exp(-t * 9) : std::sin(kPi * t) * std::sin(kPi * t);
        m.Add(first + i, velocity * env * band, 0.3);
    }
}

// Puts a chord's notes into the octave band around middle C.
std::vector<int> Voicing(int tonic, const Chord& c, int low, int high) {
    std::vector<int> notes;
    for (int iv : c.intervals) {
        int n = tonic + c.root + iv;
        while (n < low)
            n += 12;
        while (n > high)
            n -= 12;
        notes.push_back(n);
    }
    std::sort(notes.begin(), notes.end());
    notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
    return notes;
}

int BassNote(int tonic, int semitones) {
    int n = tonic - 24 + semitones;
    while (n < 36)
        n += 12;
    while (n > 47)
        n -= 12;
    return n;
}

// A Schroeder room: four damped combs and two all-passes per side.
void Reverb(Mix& m, double wet) {
    struct Comb {
        std::vector<float> buf;
        size_t at = 0;
        float store = 0;
        float Run(float in) {
            const float out = buf[at];
            store = out * 0.7f + store * 0.3f;
            buf[at] = in + store * 0.8f;
            at = (at + 1) % buf.size();
            return out;
        }
    };
    struct AllPass {
        std::vector<float> buf;
        size_t at = 0;
        float Run(float in) {
            const float b = buf[at];
            buf[at] = in + b * 0.5f;
            at = (at + 1) % buf.size();
            return b - in;
        }
    };
    for (int side = 0; side < 2; ++side) {
        std::vector<float>& x = side == 0 ? m.left : m.right;
        const size_t spread = side == 0 ? 0 : 23;
        std::vector<Comb> combs;
        for (size_t d : {1116u, 1188u, 1277u, 1356u})
            combs.push_back({std::vector<float>(d + spread, 0.0f)});
        std::vector<AllPass> passes;
        for (size_t d : {556u, 441u})
            passes.push_back({std::vector<float>(d + spread, 0.0f)});
        for (float& s : x) {
            const float in = s * 0.2f;
            float out = 0;
            for (Comb& c : combs)
                out += c.Run(in);
            for (AllPass& p : passes)
                out = p.Run(out);
            s = static_cast<float>(s * (1 - wet) + out * wet);
        }
    }
}

Mix Render(const Track& tr) {
    Rng rng(tr.seed);
    const double beat = 60.0 / tr.bpm;
    const double bar = beat * tr.beatsPerBar;
    const double closing = 4.5;  // the last chord's ring and the fade
    const double total = bar * (tr.bars - 1) + closing;
    Mix m(static_cast<size_t>(total * kRate) + 1);
    const auto eighth = [&](double barStart, int index) {
        // Swung eighths: the off-beat comes late.
        const double b = index / 2;
        const double off = (index % 2) ? (tr.swing ? 2.0 / 3.0 : 0.5) : 0.0;
        return barStart + (b + off) * beat;
    };
    std::vector<int> scale = tr.minor ? std::vector<int>{0, 2, 3, 5, 7, 8, 10} : std::vector<int>{0, 2, 4, 5, 7, 9, 11};
    int melody = tr.tonic + 12;
    for (int b = 0; b < tr.bars - 1; ++b) {
        const Chord& c = tr.progression[static_cast<size_t>(b) % tr.progression.size()];
        const Chord& next = tr.progression[static_cast<size_t>(b + 1) % tr.progression.size()];
        const double t0 = b * bar;
        const std::vector<int> notes = Voicing(tr.tonic, c, 53, 69);
        const double strum = 0.012;
        // The chords: a long one on the first beat and a softer push later in the bar.
        const auto chord = [&](double at, double hold, double vel) {
            for (size_t i = 0; i < notes.size(); ++i)
                Piano(m, at + strum * static_cast<double>(i), notes[i], hold, vel * (0.9 + 0.2 * rng.Uniform()),
                      -0.35 + 0.7 * static_cast<double>(i) / std::max<size_t>(1, notes.size() - 1));
        };
        if (tr.beatsPerBar == 3) {
            chord(t0, beat * 0.9, 0.05);
            chord(t0 + beat, beat * 0.8, 0.035);
            chord(t0 + 2 * beat, beat * 0.8, 0.035);
        } else if (rng.Uniform() < 0.3) {
            chord(t0, bar * 0.95, 0.055);
        } else {
            chord(t0, beat * 1.4, 0.055);
            chord(eighth(t0, 5), beat * 1.3, 0.04);
        }
        // The bass: the root on the first beat, the fifth or a step towards the next root later.
        const int root = BassNote(tr.tonic, c.root);
        if (tr.beatsPerBar == 3) {
            Bass(m, t0, root, beat * 2.6, 0.34);
        } else {
            Bass(m, t0, root, beat * 1.8, 0.34);
            const int fifth = BassNote(tr.tonic, c.root + 7);
            const int target = BassNote(tr.tonic, next.root);
            const bool approach = rng.Uniform() < 0.4;
            Bass(m, t0 + 2 * beat, fifth, beat * (approach ? 1.3 : 1.8), 0.28);
            if (approach)
                Bass(m, t0 + 3.5 * beat, target + (rng.Uniform() < 0.5 ? -1 : 1), beat * 0.45, 0.24);
        }
        // Brushes: a swish on every beat, the slap on the back beats.
        for (int k = 0; k < tr.beatsPerBar; ++k) {
            Brush(m, rng, t0 + k * beat, beat, 0.018, false);
            if (k % 2 == 1 || (tr.beatsPerBar == 3 && k == 2))
                Brush(m, rng, t0 + k * beat, 0.25, 0.05, true);
        }
        // The melody: phrases of two bars and two of rest, stepping through the scale towards the
        // chord's notes; none in the bars before the close.
        if ((b / 2) % 2 == 0 && b < tr.bars - 3) {
            const int steps = tr.beatsPerBar * 2;
            for (int e = 0; e < steps; ++e) {
                if (rng.Uniform() < (e % 2 == 0 ? 0.45 : 0.2))
                    continue;
                int best = melody;
                int bestScore = 1000;
                for (int cand = melody - 4; cand <= melody + 4; ++cand) {
                    const int pc = ((cand - tr.tonic) % 12 + 12) % 12;
                    if (std::find(scale.begin(), scale.end(), pc) == scale.end() || cand < tr.tonic + 5 ||
                        cand > tr.tonic + 22)
                        continue;
                    bool chordTone = false;
                    for (int iv : c.intervals)
                        chordTone = chordTone || ((c.root + iv) % 12 == pc);
                    const int score = std::abs(cand - melody) * 2 + (chordTone ? 0 : 3) + rng.Below(5) + (cand == melody ? 4 : 0);
                    if (score < bestScore) {
                        bestScore = score;
                        best = cand;
                    }
                }
                melody = best;
                Piano(m, eighth(t0, e), melody, beat * (0.5 + rng.Uniform()), 0.07, 0.1);
            }
        }
    }
    // The close: the tonic chord held, the root in the bass, fading out.
    const double t0 = (tr.bars - 1) * bar;
    const Chord tonic{0, tr.minor ? kMin9 : kMaj9};
    const std::vector<int> notes = Voicing(tr.tonic, tonic, 53, 71);
    for (size_t i = 0; i < notes.size(); ++i)
        Piano(m, t0 + 0.02 * static_cast<double>(i), notes[i], 3.0, 0.05, -0.35 + 0.7 * static_cast<double>(i) / (notes.size() - 1));
    Bass(m, t0, BassNote(tr.tonic, 0), 3.0, 0.34);
    Brush(m, rng, t0, beat, 0.018, false);
    Reverb(m, 0.22);
    // A fade in of 10 ms and out over the last 2.5 s: the track starts and ends in silence.
    const size_t n = m.Size();
    const size_t in = kRate / 100, out = static_cast<size_t>(2.5 * kRate);
    float peak = 1e-6f;
    for (size_t i = 0; i < n; ++i) {
        double g = 1;
        if (i < in)
            g = static_cast<double>(i) / in;
        if (i + out >= n)
            g *= 0.5 + 0.5 * std::cos(kPi * static_cast<double>(i + out - n + 1) / out);
        m.left[i] = static_cast<float>(m.left[i] * g);
        m.right[i] = static_cast<float>(m.right[i] * g);
        peak = std::max({peak, std::abs(m.left[i]), std::abs(m.right[i])});
    }
    const float scale2 = 0.7f / peak;
    for (size_t i = 0; i < n; ++i) {
        m.left[i] *= scale2;
        m.right[i] *= scale2;
    }
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_music <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // MIDI 60 is middle C.
    const std::vector<Track> tracks = {
        {"11", 65, false, 72, 4, 25, false,
         {{0, kMaj7}, {9, kMin7}, {2, kMin7}, {7, kSus4}, {0, kMaj7}, {4, kMin7}, {5, kMaj7}, {7, kDom7}}, 11},
        {"12", 69, true, 84, 4, 29, false,
         {{0, kMin9}, {8, kMaj7}, {5, kMin7}, {7, kDom7}, {0, kMin7}, {3, kMaj7}, {8, kMaj7}, {7, kSus4}}, 12},
        {"13", 63, false, 108, 3, 41, false,
         {{0, kMaj7}, {9, kMin7}, {5, kMin7}, {10, kDom7}, {7, kMin7}, {9, kMin7}, {8, kMaj7}, {10, kDom7}}, 13},
        {"14", 62, false, 92, 4, 33, true,
         {{2, kMin7}, {7, kDom7}, {0, kMaj7}, {9, kMin7}, {5, kMaj7}, {4, kMin7}, {2, kMin7}, {7, kDom7}}, 14},
        {"15", 67, false, 66, 4, 21, false,
         {{0, kMaj9}, {9, kMin7}, {5, kMaj7}, {7, kSus4}, {4, kMin7}, {9, kMin7}, {2, kMin7}, {7, kDom7}}, 15},
    };
    for (const Track& t : tracks) {
        const Mix m = Render(t);
        const std::string path = folder + "/" + t.name + ".ogg";
        if (!WriteOggVorbis(path, {m.left, m.right}, kRate, 0.0f, 1000 + static_cast<int>(t.seed))) {
            std::fprintf(stderr, "gen_music: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %.1f s\n", path.c_str(), static_cast<double>(m.Size()) / kRate);
    }
    return 0;
}
