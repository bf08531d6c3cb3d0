// A Zurizud match through the menus without a window, with sound on: the mixer runs on SDL's
// dummy driver, the table's effects and the opponents' voice lines start, and no logic error is
// logged.
#include <gtest/gtest.h>

#include <set>

#include "core/ctlservices.h"
#include "core/soundcontainer.h"
#include "games/canasta/canasta.h"
#include "table/glu.h"
#include "tests/shell/matchfixture.h"
#include "tests/sound/soundfiles.h"

namespace {

class SoundMatch : private soundtest::DummyAudioDriver, public MatchDriver {
protected:
    SoundMatch() : MatchDriver(kZurizudEdition) {}
};

TEST_F(SoundMatch, EffectsAndVoiceLinesPlayThroughAMatch) {
    ASSERT_NE(SoundContainer(), nullptr);
    ASSERT_FALSE(SoundContainer()->noSound) << "the dummy audio driver gives a device";
    std::set<int> effects;
    std::set<std::string> files;
    int voiceLines = 0;
    auto play = FlightServices().PlayEffect;
    FlightServices().PlayEffect = [&](int kind, int pile, int index) {
        effects.insert(kind);
        play(kind, pile, index);
    };
    auto voice = CanastaServices().PlayVoice;
    CanastaServices().PlayVoice = [&](const std::string& text, int seat, int code, bool keep) {
        ++voiceLines;
        voice(text, seat, code, keep);
    };
    app.Raise(evReadUserName, evReadUserName);
    app.Raise(evStartup, evStartup);
    // The developer switch S would mute; the match runs with the sound on at the loudest levels.
    EXPECT_GT(SoundContainer()->effectsVolume, 0);
    ASSERT_NO_FATAL_FAILURE(StartUnattendedMatch());
    // Which recordings start: a frame hook would be the same code; watch the slots after each frame.
    const int list = ShellDialogs().gameList;
    auto frame = [&] {
        clock.Advance(20);
        app.Raise(evFrame, -2);
        for (size_t s = 1; s <= 9; ++s)
            if (const auto& sample = SoundContainer()->slotSamples[s]; sample && sample->HasBuffer())
                files.insert(sample->FileName().substr(sample->FileName().rfind("/data/sound/") + 12));
    };
    for (int round = 1; round <= kMatchRounds; ++round) {
        // The voices play in real time and hold the game while they speak, so a round takes more
        // frames than without sound.
        for (long n = 0; n < 400000 && !ListShown(); ++n)
            frame();
        ASSERT_TRUE(ListShown()) << "round " << round;
        EXPECT_EQ(LogicErrors(), "") << "round " << round;
        if (round < kMatchRounds)
            Click(list, 2);
    }
    // Cards laid, drawn and selected, and the voices' folders.
    EXPECT_TRUE(effects.count(10)) << "card laid";
    EXPECT_TRUE(effects.count(12)) << "card drawn";
    auto voiceLoaded = [&] {
        for (const std::string& f : files)
            if (f.size() > 2 && f[0] >= '1' && f[0] <= '6' && f[1] == '/')
                return true;
        return false;
    };
    bool laid = false;
    for (const std::string& f : files)
        laid = laid || f.rfind("_leg", 0) == 0;
    EXPECT_TRUE(laid);
    EXPECT_GT(voiceLines, 0);
    // Which lines a match brings depends on how long the voices take in real time, and the factory
    // voice-line setting lets only the mood comments through: a match may bring only calls such as
    // "Ich bin fertig!", which stay bubbles. An opponent's mood comment then shows that a line is
    // queued and reaches a slot once the queue is served (the turn driver serves it while a round
    // runs; the match has ended here).
    if (!voiceLoaded()) {
        CanastaServices().PlayVoice("Emotion", 2, 30, false);
        for (int n = 0; n < 100 && !voiceLoaded(); ++n) {
            CtlServices().VoiceBusy(0);
            frame();
        }
    }
    EXPECT_TRUE(voiceLoaded()) << "a voice line was loaded";
}

}  // namespace
