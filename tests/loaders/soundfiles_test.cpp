// Sound files that are damaged or unusual: an Ogg track with a damaged page, voice names with a
// NUL byte or a path separator, a wave file whose odd chunk lacks its pad byte.
#include "tests/sound/soundfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/controller.h"
#include "core/isgsound.h"
#include "core/soundcontainer.h"
#include "core/voicelines.h"
#include "core/workers.h"
#include "platform/musicplayer.h"
#include "platform/oggreader.h"
#include "platform/paths.h"
#include "tests/support/fakes.h"
#include "tools/vorbiswrite.h"

namespace {

namespace fs = std::filesystem;
using namespace soundtest;
constexpr int kRate = 22050;

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Three seconds of a tone with a little noise (so that the stream takes several pages) whose
// middle page is damaged: one byte of its body changed, so its check sum fails and the decoder
// meets a hole.
void WriteDamagedOgg(const std::string& path) {
    std::vector<float> sound(static_cast<size_t>(3 * kRate));
    uint32_t seed = 12345;
    for (size_t i = 0; i < sound.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        const float noise = static_cast<float>((seed >> 16) & 0x7fff) / 32768.0f - 0.5f;
        sound[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * 441 * static_cast<double>(i) / kRate)) + 0.1f * noise;
    }
    ASSERT_TRUE(WriteOggVorbis(path, {sound}, kRate, 0.9f, 777));
    Bytes b = ReadAll(path);
    std::vector<size_t> pages;
    for (size_t i = 0; i + 4 <= b.size(); ++i)
        if (b[i] == 'O' && b[i + 1] == 'g' && b[i + 2] == 'g' && b[i + 3] == 'S')
            pages.push_back(i);
    ASSERT_GE(pages.size(), 6u);
    const size_t page = pages[pages.size() / 2];
    const size_t body = page + 27 + b[page + 26];
    b[body + 10] ^= 0x5a;
    WriteFile(path, b);
}

int Peak(const std::vector<int16_t>& s, size_t from, size_t to) {
    int p = 0;
    for (size_t i = from; i < to && i < s.size(); ++i)
        p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

TEST(OggLoader, ADamagedPageIsSkippedAndTheTrackPlaysToItsEnd) {
    TempProgramFolder folder;
    const std::string file = folder.File("damaged.ogg");
    WriteDamagedOgg(file);
    // Decoded whole: all but the hole.
    plat::PcmFormat format;
    std::vector<uint8_t> pcm;
    ASSERT_TRUE(plat::OggDecodeFile(file, format, pcm));
    EXPECT_GT(pcm.size() / 2, static_cast<size_t>(kRate * 5 / 2));
    EXPECT_LT(pcm.size() / 2, static_cast<size_t>(kRate * 3));

    // Played: the music goes on after the hole, and the track ends at its length.
    plat::AudioMixer mixer{kRate};
    auto player = plat::CreateMusicPlayer(&mixer);
    ASSERT_TRUE(player->Open(file));
    ASSERT_TRUE(player->Play());
    const int frames = static_cast<int>(player->Length()) + kRate / 2;
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    mixer.Mix(out.data(), frames);
    // The last half second of the track sounds.
    EXPECT_GT(Peak(out, static_cast<size_t>(kRate * 5), static_cast<size_t>(kRate * 6) - 2000), 10000);
    EXPECT_EQ(player->Mode(), plat::MusicMode::Stopped);
    EXPECT_EQ(player->Position(), player->Length());
}

TEST(OggLoader, ADamagedTrackThatEndsStartsTheNext) {
    TempProgramFolder folder;
    fs::create_directories(folder.Path() + "/data/music");
    WriteDamagedOgg(folder.Path() + "/data/music/11.ogg");
    for (const char* name : {"12", "13", "14", "15"})
        WriteOggTone(folder.Path() + "/data/music/" + name + ".ogg", 0.5, 441, kRate);
    SoundServices() = {};
    SoundServices().Levels = [](int& s, int& e, int& m) { s = e = m = 1; };
    SoundServices().TrackSetting = [] { return 1; };  // the mixed tracks, one after another
    plat::AudioMixer mixer{kRate};
    {
        TSoundContainer sc(&mixer, folder.Path());
        TMPThread worker(false);
        worker.Attach(&sc);
        const auto serve = [&] {
            for (int i = 0; i < 50 && worker.ServeRound() != TMusicServed::None; ++i) {
            }
        };
        sc.SelectMusic(true);
        serve();
        ASSERT_TRUE(sc.fileOpen);
        EXPECT_EQ(sc.trackNumber, 2);  // "11" plays
        std::vector<int16_t> out(static_cast<size_t>(kRate) * 2);
        for (int second = 0; second < 4; ++second)
            mixer.Mix(out.data(), kRate);
        serve();
        EXPECT_EQ(sc.trackNumber, 3);  // "12" follows
        mixer.Mix(out.data(), 2000);
        EXPECT_GT(Peak(out, 0, 4000), 1000);
    }
    SoundServices() = {};
}

TEST(VoiceLoader, ANameWithANulByteOrAPathSeparatorIsRefused) {
    TempProgramFolder folder;
    VoiceServices() = {};
    VoiceServices().ProgramFolder = [&] { return folder.Path(); };
    const std::string voice = folder.Path() + "/data/sound/1/";
    fs::create_directories(voice + "sub");
    WriteFile(voice + "abc", MonoWave({1, 2, 3}));
    WriteFile(voice + "sub/x.wav", MonoWave({1, 2, 3}));
    cg.gameType = gtCanasta;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a NUL byte", std::string("abc\0def", 7)},
        {"a slash", "sub/x"},
        {"a backslash", "sub\\x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = "old", path = "old";
        VoiceFileForVoice(c.text, 1, name, path);
        EXPECT_EQ(path, "");
        EXPECT_EQ(name, "");
    }
    // A path holding a NUL byte names no file, not the file up to the NUL.
    EXPECT_TRUE(plat::FileExists(voice + "abc"));
    EXPECT_FALSE(plat::FileExists(voice + std::string("abc\0.wav", 8)));
    VoiceServices() = {};
}

TEST(WaveLoader, AnOddChunkWithoutItsPadByteIsReadOn) {
    const std::vector<int16_t> pcm = {1200, -3400, 32767, -32768, 0, 77, -5};
    const Bytes fmt = Chunk("fmt ", FmtBody(1, 1, 22050, 16, 16));
    const Bytes data = Chunk("data", Samples16(pcm));
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"with its pad byte", Riff({fmt, Chunk("LIST", Bytes{1, 2, 3}, true), data})},
        {"without its pad byte", Riff({fmt, Chunk("LIST", Bytes{1, 2, 3}, false), data})},
        {"a zero pad byte before data", Riff({fmt, Chunk("junk", Bytes{'d', 'a', 't'}, true), data})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TWaveFile r;
        ASSERT_TRUE(WaveOpenStream(std::make_unique<std::istringstream>(std::string(c.file.begin(), c.file.end())), r));
        EXPECT_EQ(r.errorCode, 0);
        EXPECT_EQ(r.dataSize, 14);
        std::vector<uint8_t> got(14);
        EXPECT_EQ(WaveRead(r, 14, got.data()), 14);
        EXPECT_EQ(got, Samples16(pcm));
        WaveClose(r);
    }
}

}  // namespace
