// The Ogg music player on a test mixer with a small generated file: its length, a range in
// thousandths, pause and resume, the volume's factor; then the whole chain from the sound
// settings through the worker to the mixed samples, and requests posted while the worker runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "core/soundcontainer.h"
#include "core/workers.h"
#include "platform/musicplayer.h"
#include "platform/oggreader.h"
#include "tests/sound/soundfiles.h"
#include "tests/support/fakes.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRate = 22050;

struct MusicPlayerTest : ::testing::Test {
    TempProgramFolder folder;
    plat::AudioMixer mixer{kRate};
    std::string file;
    std::unique_ptr<plat::MusicPlayer> player;

    void SetUp() override {
        file = folder.Path() + "/tone.ogg";
        soundtest::WriteOggTone(file, 1.0, 441, kRate);
        player = plat::CreateMusicPlayer(&mixer);
        ASSERT_TRUE(player);
    }
    std::vector<int16_t> Mix(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
        mixer.Mix(out.data(), frames);
        return out;
    }
    static int Peak(const std::vector<int16_t>& s) {
        int p = 0;
        for (int16_t v : s)
            p = std::max(p, std::abs(static_cast<int>(v)));
        return p;
    }
};

TEST_F(MusicPlayerTest, TheLengthIsTheFilesSampleFrames) {
    plat::PcmFormat format;
    std::vector<uint8_t> pcm;
    ASSERT_TRUE(plat::OggDecodeFile(file, format, pcm));
    ASSERT_TRUE(player->Open(file));
    EXPECT_EQ(player->Length(), kRate);
    EXPECT_EQ(player->Length(), static_cast<int64_t>(pcm.size() / 2));
    EXPECT_EQ(player->Position(), 0);
    EXPECT_EQ(player->Mode(), plat::MusicMode::Stopped);
    player->Close();
    EXPECT_EQ(player->Length(), 0);
    EXPECT_EQ(mixer.BufferCount(), 0u);
}

TEST_F(MusicPlayerTest, ARangeStartsAndEndsAtItsSampleFrames) {
    plat::PcmFormat format;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::OggDecodeFile(file, format, bytes));
    const auto pcm = [&](int64_t frame) {
        return static_cast<int16_t>(bytes[static_cast<size_t>(frame) * 2] | (bytes[static_cast<size_t>(frame) * 2 + 1] << 8));
    };
    ASSERT_TRUE(player->Open(file));
    // 22050 / 1000 x 250 = 5512.5 and x 750 = 16537.5: halves go to the even frame.
    const int64_t from = 5512, to = 16538;
    ASSERT_TRUE(player->PlayRange(250, 750));
    EXPECT_EQ(player->Position(), from);
    const int span = static_cast<int>(to - from);
    const std::vector<int16_t> out = Mix(span + 300);
    for (int i : {0, 1, 2, 100, span - 2, span - 1}) {
        EXPECT_NEAR(out[static_cast<size_t>(i) * 2], pcm(from + i), 2) << "frame " << i;
        EXPECT_EQ(out[static_cast<size_t>(i) * 2], out[static_cast<size_t>(i) * 2 + 1]);
    }
    for (int i = span; i < span + 300; ++i)
        ASSERT_EQ(out[static_cast<size_t>(i) * 2], 0) << "frame " << i << " after the range";
    EXPECT_EQ(player->Position(), to);
    EXPECT_EQ(player->Mode(), plat::MusicMode::Stopped);
    // An empty range plays nothing.
    EXPECT_FALSE(player->PlayRange(600, 600));
}

TEST_F(MusicPlayerTest, PauseAndResumeKeepThePosition) {
    ASSERT_TRUE(player->Open(file));
    ASSERT_TRUE(player->Play());
    Mix(4000);
    player->Pause();
    EXPECT_EQ(player->Mode(), plat::MusicMode::Paused);
    const int64_t at = player->Position();
    EXPECT_GE(at, 4000);
    EXPECT_EQ(Peak(Mix(2000)), 0);
    EXPECT_EQ(player->Position(), at);
    player->Resume();
    EXPECT_EQ(player->Mode(), plat::MusicMode::Playing);
    EXPECT_EQ(player->Position(), at);
    EXPECT_GT(Peak(Mix(2000)), 10000);
    // Played out, the track has reached its length.
    Mix(kRate);
    EXPECT_EQ(player->Mode(), plat::MusicMode::Stopped);
    EXPECT_EQ(player->Position(), player->Length());
}

TEST_F(MusicPlayerTest, TheVolumeIsALinearFactorOnTheSamples) {
    ASSERT_TRUE(player->Open(file));
    ASSERT_TRUE(player->PlayRange(0, 500));
    const int full = Peak(Mix(4000));
    // The tone's amplitude is half of full scale.
    EXPECT_NEAR(full, 16384, 600);
    for (int volume : {520, 80, 0}) {
        SCOPED_TRACE("volume " + std::to_string(volume));
        player->SetVolume(volume);
        ASSERT_TRUE(player->PlayRange(0, 500));
        EXPECT_NEAR(Peak(Mix(4000)), full * volume / 1000.0, 2);
    }
}

TEST_F(MusicPlayerTest, OnlyOggVorbisFilesOpen) {
    soundtest::WriteFile(folder.Path() + "/track.mp3", soundtest::Bytes(4000, 0xFF));
    for (const std::string& path : {folder.Path() + "/track.mp3", folder.Path() + "/missing.ogg"}) {
        EXPECT_FALSE(player->Open(path)) << path;
        EXPECT_FALSE(player->IsOpen());
        EXPECT_FALSE(player->Play());
    }
    EXPECT_EQ(plat::CreateMusicPlayer(nullptr), nullptr);
}

// --- The sound settings through the worker to the mixer ----------------------------------------

struct MusicChainTest : MusicPlayerTest {
    int level = 1, track = 2;
    std::unique_ptr<TSoundContainer> sc;

    void SetUp() override {
        MusicPlayerTest::SetUp();
        fs::create_directories(folder.Path() + "/data/music");
        for (const char* name : {"11", "12", "13", "14", "15"})
            soundtest::WriteOggTone(folder.Path() + "/data/music/" + name + ".ogg", 0.25, 441, kRate);
        SoundServices() = {};
        SoundServices().Levels = [this](int& s, int& e, int& m) {
            s = e = 1;
            m = level;
        };
        SoundServices().TrackSetting = [this] { return track; };
        sc = std::make_unique<TSoundContainer>(&mixer, folder.Path());
    }
    void TearDown() override {
        sc.reset();
        SoundServices() = {};
    }
};

TEST_F(MusicChainTest, TheMusicLevelSetsTheAmplitudeOfTheMixedTrack) {
    TMPThread worker(false);
    worker.Attach(sc.get());
    // Level 3 is 27 of 52, 270 on the player's scale: the tone's half scale times 0.27.
    level = 3;
    sc->SelectMusic(false);
    while (worker.ServeRound() != TMusicServed::None) {
    }
    EXPECT_NEAR(Peak(Mix(3000)), 16384 * 0.27, 16384 * 0.27 * 0.04);
    level = 1;
    sc->SelectMusic(false);
    while (worker.ServeRound() != TMusicServed::None) {
    }
    EXPECT_NEAR(Peak(Mix(1000)), 16384 * 0.52, 16384 * 0.52 * 0.04);
    // "Aus" closes the player: nothing is mixed any more.
    level = 6;
    sc->SelectMusic(false);
    while (worker.ServeRound() != TMusicServed::None) {
    }
    EXPECT_EQ(Peak(Mix(1000)), 0);
    EXPECT_EQ(mixer.BufferCount(), 0u);
}

TEST_F(MusicChainTest, RequestsPostedWhileTheWorkerRunsAreServedAndItEndsAtOnce) {
    TMPThread worker;
    worker.Attach(sc.get());
    // The mixing thread, as the audio device's callback runs it.
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<int16_t> out(1024);
        while (!stop) {
            {
                std::lock_guard<std::mutex> hold(mixer.Lock());
                mixer.Mix(out.data(), 512);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int i = 0; i < 300; ++i) {
        track = 1 + i % 6;
        level = 1 + (i / 7) % 6;
        sc->SelectMusic(i % 5 == 0);
        if (i % 3 == 0)
            sc->PauseMusic();
        else if (i % 3 == 1)
            sc->ForceResumeMusic();
        if (i % 11 == 0)
            worker.RequestMusic2("12", 100, 600, i % 2 == 0);
        if (i % 13 == 0)
            worker.RequestMusic("13", 0, 1000, false);
        sc->MusicFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Once the worker has caught up, the last choice plays: "Musiktitel 3" at the loudest level.
    const auto idle = [&] {
        const TMusicRequests r = worker.Pending();
        return !r.resume && !r.pause && r.volume < 0 && !r.playB.set && !r.playA.set && !r.next && !r.openNew &&
               !r.close;
    };
    for (int i = 0; i < 200 && !idle(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    level = 1;
    track = 4;
    sc->SelectMusic(true);
    for (int i = 0; i < 200 && !(sc->fileOpen && idle()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(sc->fileOpen);
    EXPECT_FALSE(sc->musicClosed);
    EXPECT_FALSE(sc->musicUnavailable);
    EXPECT_EQ(sc->CurrentTrack(), "13");
    const auto start = std::chrono::steady_clock::now();
    worker.Terminate();
    worker.WaitFor();
    // Told to end, the worker wakes and ends instead of waiting for its next request; a worker
    // that slept on would hold the join for ever. The bound is only what a busy machine needs.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(ScaledSeconds(5)));
    EXPECT_TRUE(worker.Finished());
    EXPECT_FALSE(sc->fileOpen);
    stop = true;
    audio.join();
    EXPECT_EQ(mixer.BufferCount(), 0u);
}

}  // namespace
