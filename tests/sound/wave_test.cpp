// The wave reader on small generated files, and the sound buffers over a test mixer.
#include <gtest/gtest.h>

#include <sstream>

#include "core/isgsound.h"
#include "tests/sound/soundfiles.h"
#include "tests/support/fakes.h"

namespace {
using namespace soundtest;

std::unique_ptr<std::istream> StreamOf(const Bytes& b) {
    return std::make_unique<std::istringstream>(std::string(b.begin(), b.end()));
}

// Runs each generated file through open, read and close. The table fixes the error code for each
// kind of damage and shows which unusual layouts still open.
TEST(SoundWave, ReaderTable) {
    // Seven samples make 14 bytes, the data size that the readable rows expect. Both 16-bit
    // extremes are among them, so a sign or clipping error would show.
    const std::vector<int16_t> pcm = {1200, -3400, 32767, -32768, 0, 77, -5};
    const Bytes data = Chunk("data", Samples16(pcm));
    const Bytes fmt16 = Chunk("fmt ", FmtBody(1, 1, 22050, 16, 16));
    const Bytes list = Chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'x', 'y', 'z'});  // odd: a pad byte follows
    // A chunk that ends exactly at byte 2048: 12 + 24 (fmt) + 8 + 2004.
    const Bytes to2048 = Chunk("JUNK", Bytes(2004, 0x55));
    // This chunk ends at 12 + 24 + 8 + 2100 = 2144, so the data chunk starts beyond byte 2048 and
    // must still be found. With to2048 the file opens too, but the expected data size is 0.
    const Bytes past2048 = Chunk("JUNK", Bytes(2100, 0x55));
    // Rows with ok false are checked only for the code and for the absent stream, so their two
    // sizes are not used.
    struct Case {
        const char* name;
        Bytes file;
        bool ok;
        uint8_t code;
        int32_t dataSize;
        uint16_t extraSize;
    };
    // The extra size is expected as 0 for a fmt body of 16 bytes and as the stored 0x1234 for the
    // one of 20.
    const Case cases[] = {
        {"fmt of 16 bytes", Riff({fmt16, data}), true, 0, 14, 0},
        {"fmt of 20 bytes", Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 16, 20)), data}), true, 0, 14, 0x1234},
        {"LIST before data", Riff({fmt16, list, data}), true, 0, 14, 0},
        {"odd chunk without its pad byte", Riff({fmt16, Chunk("LIST", Bytes{1, 2, 3}, false), data}), true, 0, 14, 0},
        {"data after 2048", Riff({fmt16, past2048, data}), true, 0, 14, 0},
        {"chunks end at 2048", Riff({fmt16, to2048, data}), true, 0, 0, 0},
        {"RIFF size one off", Riff({fmt16, data}, 1), false, 5, 0, 0},
        {"RIFF size one short", Riff({fmt16, data}, -1), false, 5, 0, 0},
        {"ADPCM", Riff({Chunk("fmt ", FmtBody(2, 1, 22050, 4, 20)), data}), false, 9, 0, 0},
        {"unknown tag", Riff({Chunk("fmt ", FmtBody(85, 1, 22050, 16)), data}), false, 5, 0, 0},
        {"no byte rate",
         Riff({Chunk("fmt ",
                     [] {
                         Bytes b = FmtBody(1, 1, 22050, 16);
                         // Bytes 8 to 11 of a fmt body hold the average bytes per second. The
                         // other fields stay valid, so only this zero can cause the refusal.
                         b[8] = b[9] = b[10] = b[11] = 0;
                         return b;
                     }()),
               data}),
         false, 5, 0, 0},
        {"no data chunk", Riff({fmt16, list}), false, 2, 0, 0},
        {"not RIFF",
         [&] {
             Bytes b = Riff({fmt16, data});
             b[0] = 'X';
             return b;
         }(),
         false, 3, 0, 0},
        {"not WAVE",
         [&] {
             Bytes b = Riff({fmt16, data});
             // Byte 8 follows the four-byte RIFF id and the four-byte size, so this spoils the
             // form type and leaves the id intact, which separates code 4 from code 3.
             b[8] = 'A';
             return b;
         }(),
         false, 4, 0, 0},
        {"empty", Bytes{}, false, 1, 0, 0},
    };
    for (const Case& c : cases) {
        TWaveFile r;
        EXPECT_EQ(WaveOpenStream(StreamOf(c.file), r), c.ok) << c.name;
        EXPECT_EQ(r.errorCode, c.code) << c.name;
        if (!c.ok) {
            // A failed open in the table leaves no stream, so there is nothing to read or close
            // and the other checks are skipped.
            EXPECT_EQ(r.stream, nullptr) << c.name;
            continue;
        }
        EXPECT_EQ(r.dataSize, c.dataSize) << c.name;
        EXPECT_EQ(r.format.extraSize, c.extraSize) << c.name;
        EXPECT_EQ(r.format.samplesPerSec, 22050u) << c.name;
        EXPECT_EQ(r.sampleCount, c.dataSize / 2) << c.name;
        if (c.dataSize > 0) {
            // Never past the chunk: a larger request reads exactly the samples.
            std::vector<int16_t> got(20, 99);
            EXPECT_EQ(WaveRead(r, 40, reinterpret_cast<uint8_t*>(got.data())), 14) << c.name;
            got.resize(pcm.size());
            EXPECT_EQ(got, pcm) << c.name;
            // A read at the end of the chunk returns 0, which differs from the -1 of a closed
            // reader below.
            EXPECT_EQ(WaveRead(r, 40, reinterpret_cast<uint8_t*>(got.data())), 0) << c.name;
        }
        EXPECT_TRUE(WaveClose(r));
        EXPECT_EQ(WaveRead(r, 4, nullptr), -1);
        EXPECT_EQ(r.errorCode, 1);
    }
    // Without a "fmt " chunk the answer is false with code 0 and the stream stays open.
    TWaveFile r;
    EXPECT_FALSE(WaveOpenStream(StreamOf(Riff({data})), r));
    // Code 0 also stands for success in the table, so only the returned false tells a caller that
    // this open failed.
    EXPECT_EQ(r.errorCode, 0);
    EXPECT_NE(r.stream, nullptr);
    // A missing file.
    EXPECT_FALSE(WaveOpenFile("/nonexistent/x.wav", r));
    EXPECT_EQ(r.errorCode, 2);
}

// Creating a sample from a bad file still returns an object, but one without a buffer, and Play on
// it throws. The mixer's buffer count shows that a failed attempt leaves no buffer behind.
TEST(SoundWave, FileSamplesKeepOnlyCompleteData) {
    TempProgramFolder folder;
    plat::AudioMixer mixer(22050);
    TISGSound sound(&mixer);
    const std::vector<int16_t> pcm = {500, -500, 12345, -23456, 7};
    WriteFile(folder.File("ok.wav"), MonoWave(pcm));
    // Claims 100,000 bytes of data and holds ten.
    WriteFile(folder.File("short.wav"),
              Riff({Chunk("fmt ", FmtBody(1, 1, 22050, 16)), Chunk("data", Samples16(pcm), 100000, false)}));
    WriteFile(folder.File("junk.wav"), Bytes{'n', 'o', 'p', 'e'});

    auto ok = TISGSoundFileSample::CreateFromFile(sound, folder.File("ok.wav"), kCapsPan | kCapsVolume);
    ASSERT_TRUE(ok->HasBuffer());
    EXPECT_EQ(ok->Size(), 10u);
    EXPECT_EQ(mixer.BufferCount(), 1u);
    for (const char* name : {"short.wav", "junk.wav", "missing.wav"}) {
        auto s = TISGSoundFileSample::CreateFromFile(sound, folder.File(name), 0);
        EXPECT_FALSE(s->HasBuffer()) << name;
        EXPECT_EQ(mixer.BufferCount(), 1u) << name;
        // A sample without a buffer refuses to play, naming its class and the method.
        try {
            s->Play(false);
            ADD_FAILURE() << name;
        } catch (const EISGSoundError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "TISGSoundFileSample.Play:\rThis function is not valid for the current state of this object.");
            EXPECT_EQ(e.errorCode, DSERR_INVALIDCALL);
        }
    }
    // The samples play through the mixer as they were in the file.
    ok->Play(false);
    EXPECT_TRUE(ok->GetPlayStatus());
    std::vector<int16_t> out(20);
    // Ten frames of two channels fill the 20 values, so mono sample i lands at out[2 * i]: the
    // third sample at 4, the fourth at 6. Ten frames outlast the five samples, so playing stops
    // and the cursor ends at 10, the size in bytes.
    mixer.Mix(out.data(), 10);
    EXPECT_EQ(out[4], 12345);
    EXPECT_EQ(out[6], -23456);
    EXPECT_FALSE(ok->GetPlayStatus());
    EXPECT_EQ(ok->GetCursorPos(), 10);
}

TEST(SoundWave, VolumeAndPanAreClampedAndTheBaseClassIsRefused) {
    plat::AudioMixer mixer(22050);
    TISGSound sound(&mixer);
    TISGSoundSample s(sound);
    s.Create(true, kCapsPan | kCapsVolume, 100, {22050, 1, 16});
    struct Case {
        int32_t volume, sentVolume, pan, sentPan;
    };
    // Volume is held to -10000 to 0 and pan to -10000 to 10000: 500 becomes 0, and a pan of -12000
    // becomes -10000. The last row lies inside both ranges and must pass unchanged.
    for (const Case& c :
         {Case{500, 0, -12000, -10000}, Case{-20000, -10000, 12000, 10000}, Case{-650, -650, 1200, 1200}}) {
        s.SetVol(c.volume);
        s.SetPan(c.pan);
        EXPECT_EQ(s.Volume(), c.sentVolume);
        EXPECT_EQ(s.Pan(), c.sentPan);
    }
    try {
        TISGSoundBuffer b(sound);
        ADD_FAILURE();
    } catch (const EISGSoundError& e) {
        EXPECT_EQ(std::string(e.what()), "A TISGSoundBuffer cannot be created");
    }
    // No device: creating a buffer fails with the driver's text.
    TISGSound none(nullptr);
    TISGSoundSample n(none);
    EXPECT_THROW(n.Create(true, 0, 100, {22050, 1, 16}), EISGSoundError);
    // A code without a text of its own gets this general one.
    EXPECT_EQ(SoundResultText(12345), "Unrecognized Error");
}

}  // namespace
