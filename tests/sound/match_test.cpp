// A Zurizud match through the menus without a window, with sound on: the mixer runs on SDL's
// dummy driver, the table's effects and the opponents' voice lines start, and no logic error is
// logged.
#include <gtest/gtest.h>

#include <set>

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
    for (int round = 1; round <= kMatchRounds; ++round) {
        // The voices play in real time and hold the game while they speak, so a round takes more
        // frames than without sound.
        for (long n = 0; n < 400000 && !ListShown(); ++n) {
            clock.Advance(20);
            app.Raise(evFrame, -2);
            for (size_t s = 1; s <= 9; ++s)
                if (const auto& sample = SoundContainer()->slotSamples[s]; sample && sample->HasBuffer())
                    files.insert(sample->FileName().substr(sample->FileName().rfind("/data/sound/") + 12));
        }
        ASSERT_TRUE(ListShown()) << "round " << round;
        EXPECT_EQ(LogicErrors(), "") << "round " << round;
        if (round < kMatchRounds)
            Click(list, 2);
    }
    // Cards laid, drawn and selected, and the voices' folders.
    EXPECT_TRUE(effects.count(10)) << "card laid";
    EXPECT_TRUE(effects.count(12)) << "card drawn";
    bool laid = false, voiceFile = false;
    for (const std::string& f : files) {
        laid = laid || f.rfind("_leg", 0) == 0;
        voiceFile = voiceFile || (f.size() > 2 && f[0] >= '1' && f[0] <= '6' && f[1] == '/');
    }
    EXPECT_TRUE(laid);
    EXPECT_GT(voiceLines, 0);
    EXPECT_TRUE(voiceFile) << "a voice line was loaded";
}

}  // namespace
