// The mixer on known signals: volumes, pans, sums and clipping, once and looping, resampling,
// cursors; and one run through SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio.h"
#include "platform/ticks.h"
#include "tests/sound/soundfiles.h"

namespace {
using plat::AudioMixer;
using plat::PcmFormat;

// Sample i is the sine at time i / rate, rounded to the nearest integer. It starts at zero, and
// the amplitude must stay within 32767 for the cast to hold.
std::vector<int16_t> Sine(int frames, double freq, int rate, double amplitude) {
    std::vector<int16_t> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * freq * i / rate)));
    return s;
}

// The buffer is sized in bytes, two per sample, and filled whole. It is not started: volume and
// pan can be set before Play.
plat::MixBufferPtr Mono16(AudioMixer& m, const std::vector<int16_t>& s, int rate) {
    auto b = m.CreateBuffer({rate, 1, 16}, static_cast<uint32_t>(s.size() * 2));
    m.Write(b, 0, reinterpret_cast<const uint8_t*>(s.data()), static_cast<uint32_t>(s.size() * 2));
    return b;
}

TEST(SoundMixer, VolumeAndPanScaleEachSide) {
    struct Case {
        int volume, pan;
        double left, right;
    };
    // Levels are hundredths of a decibel, a factor of 10^(v / 2000): -600 gives about 0.501. A
    // negative pan lowers the right side, a positive one the left, and volume multiplies in, so
    // -600 with pan -600 leaves about 0.251 on the right. -10000 is silence.
    const double minus6 = std::pow(10.0, -600 / 2000.0);
    const Case cases[] = {
        {0, 0, 1, 1},        {-600, 0, minus6, minus6}, {-10000, 0, 0, 0},
        {0, -10000, 1, 0},   {0, 10000, 0, 1},          {-600, -600, minus6, minus6 * minus6},
        {0, 600, minus6, 1},
    };
    const auto sine = Sine(400, 441, 44100, 12000);
    for (const Case& c : cases) {
        // Mixer and buffer share one rate, so output frame i can be compared directly with
        // sine[i]; the tolerance of 1 allows for rounding.
        AudioMixer m(44100);
        auto b = Mono16(m, sine, 44100);
        m.SetVolume(b, c.volume);
        m.SetPan(b, c.pan);
        m.Play(b, false);
        std::vector<int16_t> out(800);
        m.Mix(out.data(), 400);
        for (size_t i = 0; i < 400; ++i) {
            ASSERT_NEAR(out[2 * i], sine[i] * c.left, 1.0) << c.volume << "/" << c.pan << " at " << i;
            ASSERT_NEAR(out[2 * i + 1], sine[i] * c.right, 1.0) << c.volume << "/" << c.pan << " at " << i;
        }
    }
}

TEST(SoundMixer, BuffersSumAndClip) {
    struct Case {
        int16_t a, b, expected;
    };
    // 20000 + 20000 = 40000 is held at 32767 and -40000 at -32768, where a plain 16-bit sum would
    // wrap to the other sign. The last two cases stay in range and must come out exact.
    const Case cases[] = {{20000, 20000, 32767}, {-20000, -20000, -32768}, {20000, -5000, 15000}, {-1234, 567, -667}};
    for (const Case& c : cases) {
        AudioMixer m(22050);
        auto a = Mono16(m, std::vector<int16_t>(10, c.a), 22050);
        auto b = Mono16(m, std::vector<int16_t>(10, c.b), 22050);
        m.Play(a, false);
        m.Play(b, false);
        std::vector<int16_t> out(20);
        m.Mix(out.data(), 10);
        // Left and right of the third frame; the signals are constant, so one frame is enough.
        EXPECT_EQ(out[4], c.expected);
        EXPECT_EQ(out[5], c.expected);
    }
}

TEST(SoundMixer, OnceStopsAtTheEndLoopingWrapsRound) {
    const auto s = Sine(100, 1000, 22050, 9000);
    for (bool looping : {false, true}) {
        AudioMixer m(22050);
        auto b = Mono16(m, s, 22050);
        m.Play(b, looping);
        std::vector<int16_t> out(500);
        // 250 frames from a buffer of 100: looping makes two full passes and 50 frames more, so
        // output frame 150 is source frame 50 and the cursor stands at byte 100. Played once, it
        // is silent from frame 100 and the cursor rests at the end, byte 200.
        m.Mix(out.data(), 250);
        EXPECT_EQ(m.IsPlaying(b), looping);
        EXPECT_EQ(out[2 * 150], looping ? s[50] : 0);
        EXPECT_EQ(out[2 * 99], s[99]);
        uint32_t play = 0, write = 0;
        m.GetCursors(b, play, write);
        EXPECT_EQ(play, looping ? 100u : 200u);
    }
}

TEST(SoundMixer, FormatsAreConvertedAndTheRateKeepsTheFrequency) {
    // 8-bit stereo: 192 and 64 are a quarter of full scale up and down.
    AudioMixer m(44100);
    // 8-bit samples are unsigned around 128: (192 - 128) * 256 = 16384, and 64 gives -16384. The
    // source frames are all alike, so resampling cannot change the values.
    auto b = m.CreateBuffer({11025, 2, 8}, 8);
    const uint8_t frames[8] = {192, 64, 192, 64, 192, 64, 192, 64};
    m.Write(b, 0, frames, 8);
    m.Play(b, false);
    std::vector<int16_t> out(8);
    m.Mix(out.data(), 4);
    EXPECT_EQ(out[0], 16384);
    EXPECT_EQ(out[1], -16384);

    // A 441 Hz tone at 22,050 Hz played at 44,100 Hz: still 441 periods in one second.
    AudioMixer m2(44100);
    auto t = Mono16(m2, Sine(22050, 441, 22050, 10000), 22050);
    m2.Play(t, false);
    std::vector<int16_t> o(44100 * 2);
    m2.Mix(o.data(), 44100);
    // Counts steps from below zero to zero or above on the left side, one per period. The tone
    // opens at zero with no frame before it, so the count may be one short.
    int rising = 0;
    for (size_t i = 1; i < 44100; ++i)
        rising += o[2 * (i - 1)] < 0 && o[2 * i] >= 0;
    EXPECT_NEAR(rising, 441, 1);
}

TEST(SoundMixer, CursorsAdvanceByWhatWasMixedAndTheWriteCursorLeads) {
    AudioMixer m(22050);
    auto b = Mono16(m, Sine(22050, 300, 22050, 5000), 22050);
    m.Play(b, false);
    std::vector<int16_t> out(2000);
    // Starting at 1 shows that GetCursors really writes the 0 expected for play.
    uint32_t play = 1, write = 1;
    m.GetCursors(b, play, write);
    EXPECT_EQ(play, 0u);
    EXPECT_EQ(write, AudioMixer::WriteLead({22050, 1, 16}));
    // Cursors count bytes of the source buffer: 1000 mono 16-bit frames are 2000 bytes.
    m.Mix(out.data(), 1000);
    m.GetCursors(b, play, write);
    EXPECT_EQ(play, 2000u);
    EXPECT_EQ(write, 2000u + AudioMixer::WriteLead({22050, 1, 16}));
    // A buffer at half the output rate moves half as many frames.
    AudioMixer m2(44100);
    auto h = Mono16(m2, Sine(1000, 300, 22050, 5000), 22050);
    m2.Play(h, true);
    // 600 output frames take 300 source frames, which is 600 bytes.
    m2.Mix(out.data(), 600);
    m2.GetCursors(h, play, write);
    EXPECT_EQ(play, 600u);
    EXPECT_EQ(write, 600u + 440u);  // 10 ms of 22,050 Hz 16-bit mono
}

TEST(SoundMixer, DummyDevicePlaysABufferToItsEnd) {
    // The driver is chosen through the environment, so this must come before AudioOpen.
    soundtest::DummyAudioDriver dummy;
    ASSERT_TRUE(plat::AudioOpen());
    AudioMixer* m = plat::AudioDeviceMixer();
    ASSERT_NE(m, nullptr);
    auto b = Mono16(*m, Sine(4410, 440, 22050, 8000), 22050);
    m->Play(b, false);
    const uint32_t start = plat::GetTickCount();
    // Nothing here calls Mix; the open device has to pull the 0.2 seconds of sound itself. The
    // limit of 5000 ms ends the wait if it does not.
    while (m->IsPlaying(b) && plat::GetTickCount() - start < 5000)
        plat::SleepMs(10);
    uint32_t play = 0, write = 0;
    m->GetCursors(b, play, write);
    EXPECT_FALSE(m->IsPlaying(b));
    EXPECT_EQ(play, 8820u);
    // The buffer is released while the device's mixer still exists; after AudioClose there is
    // none.
    m->ReleaseBuffer(b);
    plat::AudioClose();
    EXPECT_EQ(plat::AudioDeviceMixer(), nullptr);
}

}  // namespace
