// The main form's music: the start-up plays the chosen track through the audio device (SDL's dummy
// driver), the sound settings' events follow the choice and the level, and the shut-down ends the
// worker at once before the container goes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/controller.h"
#include "core/soundcontainer.h"
#include "core/tutorial.h"
#include "core/workers.h"
#include "platform/window.h"
#include "shell/unit1.h"
#include "tests/sound/soundfiles.h"
#include "tests/support/fakes.h"

namespace {

class ShellMusicTest : private soundtest::DummyAudioDriver, public ::testing::Test {
protected:
    ShellMusicTest() : folder(true), app(false) {}
    // Waits for the music worker; a busy machine may keep it waiting for seconds.
    template <class F>
    bool WaitFor(F done) {
        for (int i = 0; i < 3000 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }
    TempProgramFolder folder;
    RecordingMessageSink sink;
    Tglapp app;
};

TEST_F(ShellMusicTest, TheChosenTrackPlaysFromTheStartAndFollowsTheSoundSettings) {
    ASSERT_NE(cg.mpThread, nullptr);
    app.Raise(evReadUserName, evReadUserName);
    app.Raise(evStartup, evStartup);
    TSoundContainer* sc = SoundContainer();
    ASSERT_NE(sc, nullptr);
    ASSERT_FALSE(sc->noSound) << "the dummy audio driver gives a device";
    // "Gemischt" at the loudest level.
    EXPECT_TRUE(WaitFor([&] { return sc->fileOpen.load(); }));
    EXPECT_EQ(sc->CurrentTrack(), "xx");
    EXPECT_EQ(sc->musicVolume, 52);
    // "Musiktitel 2" on the sound page.
    app.options.musicTrack = 3;
    app.Raise(evMusicSettings, evMusicSettings);
    EXPECT_EQ(sc->CurrentTrack(), "12");
    EXPECT_TRUE(WaitFor([&] { return !cg.mpThread->Pending().next && sc->fileOpen; }));
    // "Aus" closes the player.
    app.options.musicLevel = 6;
    app.Raise(evMusicSettings, evMusicSettings);
    EXPECT_TRUE(WaitFor([&] { return sc->musicClosed && !sc->fileOpen; }));
    // A louder level with the restart event starts the track again.
    app.options.musicLevel = 2;
    app.Raise(evMusicRestart, evMusicRestart);
    EXPECT_TRUE(WaitFor([&] { return !sc->musicClosed && sc->fileOpen; }));
    EXPECT_EQ(sc->musicVolume, 41);
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(ShellMusicTest, MinimisingPausesTheMusicAndRestoringResumesIt) {
    app.Raise(evStartup, evStartup);
    TSoundContainer* sc = SoundContainer();
    ASSERT_TRUE(WaitFor([&] { return sc->fileOpen && !cg.mpThread->Pending().next; }));
    // The test serves the requests itself from here on, so it may look at the player.
    cg.mpThread->Attach(nullptr);
    TMPThread worker(false);
    worker.Attach(sc);
    ASSERT_TRUE(sc->MusicPlaying());
    const auto window = [&](plat::EvKind kind) {
        plat::Event ev;
        ev.kind = kind;
        app.HandlePlatformEvent(ev);
        while (worker.ServeRound() != TMusicServed::None) {
        }
    };
    window(plat::EvKind::Minimise);
    EXPECT_FALSE(sc->MusicPlaying());
    window(plat::EvKind::Restore);
    EXPECT_TRUE(sc->MusicPlaying());
    window(plat::EvKind::Minimise);
    window(plat::EvKind::Activate);
    EXPECT_TRUE(sc->MusicPlaying());
    worker.Attach(nullptr);
    cg.mpThread->Attach(sc);
}

TEST_F(ShellMusicTest, ShutDownEndsTheWorkerAtOnceBeforeTheContainerIsFreed) {
    app.Raise(evStartup, evStartup);
    ASSERT_TRUE(WaitFor([] { return SoundContainer() && SoundContainer()->fileOpen; }));
    const auto start = std::chrono::steady_clock::now();
    app.Destroy();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(app.mpThread, nullptr);
    EXPECT_EQ(cg.mpThread, nullptr);
    EXPECT_EQ(SoundContainer(), nullptr);
}

TEST_F(ShellMusicTest, ALessonsNarrationPlaysItsPartOfTheGamesTrack) {
    // The game's narration track beside the music: the linked music folder becomes a folder of
    // its own, so nothing is written into the repository.
    const std::string music = folder.File("data/music");
    std::filesystem::remove(music);
    std::filesystem::create_directory(music);
    for (const auto& entry : std::filesystem::directory_iterator(RepoDataFolder() + "/music"))
        std::filesystem::create_symlink(entry.path(), music + "/" + entry.path().filename().string());
    // Long enough that the narrated quarter (2 s) is still playing when a busy machine looks.
    soundtest::WriteOggTone(music + "/canasta.ogg", 8.0, 440);
    app.Raise(evReadUserName, evReadUserName);
    app.Raise(evStartup, evStartup);
    TSoundContainer* sc = SoundContainer();
    ASSERT_NE(sc, nullptr);
    ASSERT_TRUE(WaitFor([&] { return sc->fileOpen.load(); }));
    ASSERT_EQ(sc->CurrentTrack(), "xx");
    // A lesson's narration section: the part from a quarter to a half of the track.
    cg.gs.tutorial = 1;
    Tutorial().narrationStart = 250;
    Tutorial().narrationEnd = 500;
    ASSERT_TRUE(TutorialServices().RequestMusic2);
    TutorialServices().RequestMusic2("canasta", 250, true, 500);
    EXPECT_TRUE(WaitFor([&] { return sc->CurrentTrack().empty() && sc->fileOpen && sc->MusicPlaying(); }))
        << "the narration replaced the music";
    EXPECT_TRUE(sink.shown.empty()) << "no missing-file message";
    // The lesson's end brings the chosen music back.
    TutorialEnd();
    EXPECT_TRUE(WaitFor([&] { return sc->CurrentTrack() == "xx" && sc->fileOpen; }));
    cg.gs.tutorial = 0;
}

}  // namespace
