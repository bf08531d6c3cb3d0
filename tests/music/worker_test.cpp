// The music worker and the sound settings' music with a scripted player: the worker is served round
// by round on the test's thread, so the order of serving and every call to the player can be read.
// The last tests run the worker on its own thread.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/soundcontainer.h"
#include "core/workers.h"
#include "framework/qlxapp.h"
#include "tests/support/fakes.h"

namespace {

namespace fs = std::filesystem;

// What the scripted players did, and the state they share (a new player continues the script).
struct PlayerScript {
    // Only calls that act on the player are logged, in order and as text such as "range 250 500".
    // Queries like Mode or Position leave no entry, so the worker's polling does not disturb the
    // comparisons.
    std::vector<std::string> calls;
    std::vector<std::string> failOpen;  // file names that do not open
    plat::MusicMode mode = plat::MusicMode::Stopped;
    // With a length of 1000 frames a thousandth of the track is one frame, so a range starting at
    // 250 puts the position at 250.
    int64_t position = 0, length = 1000;
};

// Keeps only its own open flag; log, mode and position live in the script it refers to, which must
// therefore outlive every player made on it.
class ScriptedPlayer : public plat::MusicPlayer {
public:
    explicit ScriptedPlayer(PlayerScript& s) : script(s) {}
    bool Open(const std::string& path) override {
        // The folder is dropped, so tests compare "open 11.ogg" whatever the temporary folder is
        // called.
        const std::string name = fs::path(path).filename().string();
        script.calls.push_back("open " + name);
        open = std::find(script.failOpen.begin(), script.failOpen.end(), name) == script.failOpen.end();
        // A failed open resets the shared mode and position too, so nothing of an earlier track
        // shows through.
        script.mode = plat::MusicMode::Stopped;
        script.position = 0;
        return open;
    }
    void Close() override {
        script.calls.push_back("close");
        open = false;
        script.mode = plat::MusicMode::Stopped;
    }
    bool IsOpen() const override { return open; }
    int64_t Length() const override { return open ? script.length : 0; }
    bool Play() override {
        script.calls.push_back("play");
        // A closed player logs the call and refuses it without changing the mode.
        if (open)
            script.mode = plat::MusicMode::Playing;
        return open;
    }
    bool PlayRange(int start, int end) override {
        // Logged before the check for an open file, so a refused range appears in the log as well.
        // The end is logged but not acted on: no time passes here, and a test ends a part by
        // setting position and mode itself.
        script.calls.push_back("range " + std::to_string(start) + " " + std::to_string(end));
        if (!open)
            return false;
        script.mode = plat::MusicMode::Playing;
        script.position = plat::ThousandthsToFrames(script.length, start);
        return true;
    }
    void Pause() override {
        script.calls.push_back("pause");
        script.mode = plat::MusicMode::Paused;
    }
    void Resume() override {
        script.calls.push_back("resume");
        script.mode = plat::MusicMode::Playing;
    }
    void Stop() override {
        script.calls.push_back("stop");
        script.mode = plat::MusicMode::Stopped;
    }
    plat::MusicMode Mode() const override { return script.mode; }
    int64_t Position() const override { return script.position; }
    void SetVolume(int value) override { script.calls.push_back("volume " + std::to_string(value)); }

private:
    PlayerScript& script;
    bool open = false;
};

// The settings are plain fields that the container reads through the service callbacks: a test
// changes level, track, narration or shown, calls the container, and then serves the posted
// requests with ServeAll.
struct MusicWorkerTest : ::testing::Test {
    TempProgramFolder folder;
    PlayerScript script;
    // Level 1 is the loudest and 6 is off. Track 1 is the mixed choice, and 2 to 6 stand for the
    // files 11 to 15.
    int level = 1, track = 1;
    bool narration = false, shown = true;
    std::unique_ptr<TSoundContainer> sc;
    // Declared after the container it is attached to, so it is also destroyed before it.
    std::unique_ptr<TMPThread> worker;

    void SetUp() override {
        fs::create_directories(folder.Path() + "/data/music");
        // The files need only exist: the scripted player never reads them, but a track whose file
        // is gone is reported as missing.
        for (const char* name : {"11", "12", "13", "14", "15", "canasta"})
            std::ofstream(Music(name)) << "ogg";
        // The services are shared by the whole process, so settings left by another test are
        // cleared first.
        SoundServices() = {};
        SoundServices().Levels = [this](int& s, int& e, int& m) {
            s = e = 1;
            m = level;
        };
        SoundServices().TrackSetting = [this] { return track; };
        SoundServices().NarrationOn = [this] { return narration; };
        SoundServices().WindowShown = [this] { return shown; };
        Fresh();
    }
    void TearDown() override {
        // The worker goes before its container, and the services are emptied because their
        // callbacks hold this fixture's pointer.
        worker.reset();
        sc.reset();
        SoundServices() = {};
    }
    // A new container on the scripted players and a worker served by the test.
    void Fresh() {
        // The old worker is attached to the old container, so it has to go before that container
        // is replaced.
        worker.reset();
        sc = std::make_unique<TSoundContainer>(nullptr, folder.Path(),
                                               [this] { return std::make_unique<ScriptedPlayer>(script); });
        worker = std::make_unique<TMPThread>(false);
        worker->Attach(sc.get());
        sc->ApplyVolumes(false);
        // Wipes whatever the set-up logged. It also empties failOpen, so a test must name its
        // failing files after this call.
        script = PlayerScript();
    }
    std::string Music(const std::string& name) const { return folder.Path() + "/data/music/" + name + ".ogg"; }
    std::vector<TMusicServed> ServeAll() {
        std::vector<TMusicServed> served;
        // The closing None is part of the result. The limit of 50 rounds keeps a worker that finds
        // work again and again from hanging the test.
        for (int i = 0; i < 50; ++i) {
            served.push_back(worker->ServeRound());
            if (served.back() == TMusicServed::None)
                break;
        }
        return served;
    }
    // The calls to the player since the last look.
    std::vector<std::string> Calls() {
        std::vector<std::string> c;
        // The swap empties the log, so a bare Calls() serves to discard everything up to that
        // point.
        c.swap(script.calls);
        return c;
    }
    static bool Has(const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    static std::vector<std::string> Opens(const std::vector<std::string>& calls) {
        std::vector<std::string> opens;
        for (const std::string& c : calls)
            if (c.rfind("open ", 0) == 0)
                opens.push_back(c.substr(5));
        return opens;
    }
    // The playing track reaches its end.
    void TrackEnds() {
        // Both values matter: a player stopped short of the length counts as a part that is over,
        // not as a track to start again.
        script.position = script.length;
        script.mode = plat::MusicMode::Stopped;
    }
};

using S = TMusicServed;

TEST_F(MusicWorkerTest, OneRequestARoundInTheServingOrderWithRequestsOfAKindMerged) {
    // Everything is posted before the first round and in a different order from the expected one,
    // so the result shows the worker's own priority and not the order of posting.
    sc->RequestTrack("13");
    worker->PostNext();
    worker->RequestMusic("canasta", 0, 500, true);
    worker->RequestMusic2("canasta", 500, 1000, true);
    worker->PostVolume(300);
    worker->PostVolume(410);
    worker->PostPause();
    worker->PostResume();
    worker->PostOpenNew(Music("12"));
    worker->PostClose();
    // After the close the watched track has stopped: the last round finds it ended.
    EXPECT_EQ(ServeAll(), (std::vector<S>{S::Resume, S::Pause, S::Volume, S::PlayB, S::PlayA, S::Next, S::OpenNew,
                                          S::Close, S::WatchEnd, S::None}));
    const std::vector<std::string> calls = Calls();
    EXPECT_TRUE(Has(calls, "volume 410"));
    EXPECT_FALSE(Has(calls, "volume 300"));
    // Request B's part plays before request A's.
    const auto b = std::find(calls.begin(), calls.end(), "range 500 1000");
    const auto a = std::find(calls.begin(), calls.end(), "range 0 500");
    ASSERT_NE(b, calls.end());
    ASSERT_NE(a, calls.end());
    EXPECT_LT(b, a);
    // A part of a named track empties the current track, so the next track is the mixed one's.
    EXPECT_EQ(Opens(calls), (std::vector<std::string>{"canasta.ogg", "canasta.ogg", "11.ogg", "12.ogg"}));
    // Close is served after Next and OpenNew, so the container ends closed although both rounds
    // opened a file.
    EXPECT_TRUE(sc->musicClosed);
    EXPECT_FALSE(sc->fileOpen);
}

TEST_F(MusicWorkerTest, ASelectionRequestsItsTrackOnlyWhenTheChoiceChangesOrIsForced) {
    struct Step {
        int track;
        bool force;
        const char* opened;  // nullptr: no new start
    };
    // The steps share one container, and each builds on the choice before it: the second repeats
    // track 2 and starts nothing, the third repeats it with force and opens 11.ogg again.
    const Step steps[] = {
        {2, false, "11.ogg"}, {2, false, nullptr}, {2, true, "11.ogg"}, {3, false, "12.ogg"}, {6, false, "15.ogg"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("track " + std::to_string(s.track) + (s.force ? " forced" : ""));
        track = s.track;
        sc->SelectMusic(s.force);
        // Looked at before serving, because a served request is no longer pending.
        EXPECT_EQ(worker->Pending().next, s.opened != nullptr);
        ServeAll();
        const std::vector<std::string> opens = Opens(Calls());
        EXPECT_EQ(opens, s.opened ? std::vector<std::string>{s.opened} : std::vector<std::string>{});
        EXPECT_EQ(sc->CurrentTrack(), TSoundContainer::TrackName(s.track));
    }
    EXPECT_TRUE(sc->fileOpen);
}

TEST_F(MusicWorkerTest, LevelOffClosesThePlayerAndALouderLevelStartsTheTrackAgain) {
    track = 2;
    sc->SelectMusic(false);
    ServeAll();
    Calls();
    level = 6;
    sc->SelectMusic(false);
    EXPECT_TRUE(worker->Pending().close);
    EXPECT_FALSE(worker->Pending().next);
    ServeAll();
    EXPECT_TRUE(Has(Calls(), "close"));
    EXPECT_TRUE(sc->musicClosed);
    EXPECT_FALSE(sc->MusicAllowed());
    level = 3;
    // The track is still 2 and nothing is forced; coming back from the closed state is enough to
    // request it again.
    sc->SelectMusic(false);
    EXPECT_TRUE(worker->Pending().next);
    ServeAll();
    const std::vector<std::string> calls = Calls();
    EXPECT_EQ(Opens(calls), std::vector<std::string>{"11.ogg"});
    // Level 3 gives a music volume of 27, which is 270 on the player's scale.
    EXPECT_TRUE(Has(calls, "volume 270"));
    EXPECT_FALSE(sc->musicClosed);
}

TEST_F(MusicWorkerTest, AChoiceMadeBeforeTheCloseWasServedStillPlays) {
    track = 2;
    level = 6;
    sc->SelectMusic(false);
    level = 1;
    sc->SelectMusic(false);
    // The second selection has to withdraw the close. Since Close is served after Next, a close
    // left pending would shut the track just opened.
    EXPECT_FALSE(worker->Pending().close);
    ServeAll();
    EXPECT_EQ(Opens(Calls()), std::vector<std::string>{"11.ogg"});
    EXPECT_EQ(script.mode, plat::MusicMode::Playing);
}

TEST_F(MusicWorkerTest, PauseAndResumeActOnlyInTheModeTheyLeave) {
    // Nothing has been played yet, so the request is served without reaching the player.
    sc->PauseMusic();
    ServeAll();
    EXPECT_FALSE(Has(Calls(), "pause"));
    track = 2;
    sc->SelectMusic(false);
    ServeAll();
    Calls();
    // The track is already playing, so this resume must not reach the player either.
    sc->ForceResumeMusic();
    ServeAll();
    EXPECT_FALSE(Has(Calls(), "resume"));
    // Minimised: paused; the watch finds the track not at its end and starts nothing.
    sc->PauseMusic();
    EXPECT_EQ(ServeAll(), (std::vector<S>{S::Pause, S::WatchEnd, S::None}));
    EXPECT_EQ(Opens(Calls()), std::vector<std::string>{});
    EXPECT_FALSE(worker->Pending().watchEnd);
    // Activation while the window is hidden does not resume; restoring it does, and the watch
    // starts again.
    shown = false;
    sc->ResumeMusic();
    EXPECT_FALSE(worker->Pending().resume);
    shown = true;
    sc->ResumeMusic();
    ServeAll();
    EXPECT_TRUE(Has(Calls(), "resume"));
    EXPECT_TRUE(worker->Pending().watchEnd);
}

TEST_F(MusicWorkerTest, AnEndedTrackStartsAgainAndTheMixedTracksFollowOneAnother) {
    struct Case {
        int track;
        const char* missing;
        std::vector<std::string> opens;
    };
    const Case cases[] = {
        {4, nullptr, {"13.ogg", "13.ogg", "13.ogg"}},
        {1, nullptr, {"11.ogg", "12.ogg", "13.ogg"}},
        {1, "12", {"11.ogg", "13.ogg", "14.ogg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("track " + std::to_string(c.track));
        // Renamed instead of deleted, so the file can be put back after the case.
        if (c.missing)
            fs::rename(Music(c.missing), Music(c.missing) + ".away");
        Fresh();
        track = c.track;
        sc->SelectMusic(true);
        std::vector<std::string> opens;
        // One selection and the track ends after it give all the starts. With 12 missing, 11.ogg
        // plays first, its end leads past 12 to 13.ogg, and the next end to 14.ogg.
        for (size_t i = 0; i < c.opens.size(); ++i) {
            ServeAll();
            for (const std::string& o : Opens(Calls()))
                opens.push_back(o);
            TrackEnds();
        }
        EXPECT_EQ(opens, c.opens);
        if (c.missing)
            fs::rename(Music(c.missing) + ".away", Music(c.missing));
    }
}

TEST_F(MusicWorkerTest, APartThatStopsBeforeTheEndIsNotRepeated) {
    worker->RequestMusic2("canasta", 250, 500, true);
    ServeAll();
    EXPECT_TRUE(Has(Calls(), "range 250 500"));
    EXPECT_EQ(sc->CurrentTrack(), "");
    // The part ends at frame 500 of 1000, so the watch sees a stopped player that is not at the
    // track's end.
    script.position = 500;
    script.mode = plat::MusicMode::Stopped;
    EXPECT_EQ(ServeAll(), (std::vector<S>{S::WatchEnd, S::None}));
    EXPECT_EQ(Opens(Calls()), std::vector<std::string>{});
}

TEST_F(MusicWorkerTest, ThePartsOfTheNarrationPlayWithTheMusicOffAndDoNotRepeat) {
    level = 6;
    narration = true;
    worker->RequestMusic2("canasta", 0, 1000, true);
    ServeAll();
    EXPECT_TRUE(Has(Calls(), "range 0 1000"));
    // This part runs to the very end of the track, so here the position cannot be what prevents a
    // repeat.
    TrackEnds();
    ServeAll();
    EXPECT_EQ(Opens(Calls()), std::vector<std::string>{});
}

TEST_F(MusicWorkerTest, TheSixLevelsGiveTheMusicVolumeAndThePlayersScale) {
    const int expected[] = {52, 41, 27, 17, 8, 0};
    for (int l = 1; l <= 6; ++l) {
        SCOPED_TRACE("level " + std::to_string(l));
        level = l;
        sc->ApplyVolumes(true);
        EXPECT_EQ(sc->musicVolume, expected[l - 1]);
        // Level 6 posts a real 0; a negative volume is what marks that none is pending.
        EXPECT_EQ(worker->Pending().volume, expected[l - 1] * 10);
        ServeAll();
        EXPECT_TRUE(Has(Calls(), "volume " + std::to_string(expected[l - 1] * 10)));
    }
    // Setting the music volume itself posts it on the player's scale too.
    sc->SetVolume(33, 1, true);
    EXPECT_EQ(worker->Pending().volume, 330);
}

TEST_F(MusicWorkerTest, AMissingTrackIsToldByTheMainThreadInItsNextFrame) {
    fs::create_directories(folder.Path() + "/data/local");
    // The message text comes from this file, so it must be in place before LoadMessages runs.
    fs::copy_file(RepoDataFolder() + "/local/messages.txt", folder.Path() + "/data/local/messages.txt");
    RecordingMessageSink sink;
    TQLXApplication app(false);
    app.LoadMessages();
    fs::remove(Music("14"));
    track = 5;
    sc->SelectMusic(false);
    ServeAll();
    EXPECT_TRUE(sink.shown.empty()) << "the worker shows nothing itself";
    EXPECT_FALSE(sc->fileOpen);
    sc->MusicFrame();
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "Die Musikdatei \"" + Music("14") + "\" wurde nicht gefunden.");
    // The report is used up by the first frame, so a second one adds no message.
    sc->MusicFrame();
    EXPECT_EQ(sink.shown.size(), 1u);
}

TEST_F(MusicWorkerTest, AFileThatDoesNotOpenIsTriedOnANewPlayerThenMusicIsUnavailable) {
    // The new player shares the script and so fails on the same file, which gives one open in the
    // Next round and one in OpenNew.
    script.failOpen = {"11.ogg"};
    track = 2;
    sc->SelectMusic(false);
    EXPECT_EQ(ServeAll(), (std::vector<S>{S::Volume, S::Next, S::OpenNew, S::None}));
    EXPECT_EQ(Opens(Calls()), (std::vector<std::string>{"11.ogg", "11.ogg"}));
    EXPECT_TRUE(sc->musicUnavailable);
    // Even a forced selection requests nothing once music is unavailable.
    sc->SelectMusic(true);
    EXPECT_FALSE(worker->Pending().next);
}

// --- The worker on its own thread ---------------------------------------------------------------

double ProcessCpuSeconds() {
    timespec t{};
    // This clock adds up the processor time of all the process's threads, so a worker that spins
    // shows even while the test's thread sleeps.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

TEST_F(MusicWorkerTest, TheWorkerSleepsWhileATrackPlaysAndEndsAtOnce) {
    TMPThread running;
    // The fixture's worker lets go of the container, leaving the running thread as the one that
    // serves it.
    worker->Attach(nullptr);
    running.Attach(sc.get());
    track = 2;
    sc->SelectMusic(false);
    // The track plays: the worker only looks for its end a few times a second.
    const double cpu = ProcessCpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // A worker spinning through the 600 ms would use about 0.6 s of processor time, well over this
    // bound.
    EXPECT_LT(ProcessCpuSeconds() - cpu, 0.1);
    const auto start = std::chrono::steady_clock::now();
    running.Terminate();
    // The log has no lock, so it is read only after the worker's thread has been joined.
    running.WaitFor();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_TRUE(running.Finished());
    // On its way out it stopped and closed the player.
    const std::vector<std::string> calls = Calls();
    // Guards the index size() - 2 below, which would wrap around on a shorter log.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "stop");
    EXPECT_EQ(calls.back(), "close");
    EXPECT_FALSE(sc->fileOpen);
}

}  // namespace
