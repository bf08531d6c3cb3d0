// Every built game speaks and sounds: a round of each, started through its menus in the collection
// with the computer on every seat and every voice line on, plays the table's effects (and the
// game's own, where it has one) through the mixer on SDL's dummy driver, queues its seats' voice
// lines, and finds the recording of every line it speaks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/cardnames.h"
#include "core/ctlservices.h"
#include "core/soundcontainer.h"
#include "core/voicelines.h"
#include "framework/gametypes.h"
#include "games/trick/schnapsen.h"
#include "tests/sound/voicedriver.h"

namespace {

struct TGameCase {
    int type;
    const char* name;
    // An effect the game plays itself, beside the table's card sounds ("" for none sure to come).
    const char* ownEffect;
};

std::ostream& operator<<(std::ostream& out, const TGameCase& c) {
    return out << c.name;
}

class GameSound : public VoiceDriver, public ::testing::WithParamInterface<TGameCase> {
protected:

    // What the container's slots hold after a frame: voice recordings come from a voice's folder,
    // effects from the sound folder itself.
    void LookAtSlots() {
        const TSoundContainer& c = *SoundContainer();
        for (size_t s = 1; s <= 9; ++s) {
            const auto& sample = c.slotSamples[s];
            if (!sample || !sample->HasBuffer())
                continue;
            const std::string& file = sample->FileName();
            const size_t at = file.rfind("/data/sound/");
            if (at == std::string::npos)
                continue;
            const std::string name = file.substr(at + 12);
            if (c.slotVoice[s] == 1 && name.size() > 2 && name[0] >= '1' && name[0] <= '6' && name[1] == '/')
                voiceLines = true;
            else if (c.slotVoice[s] == 0 && name.find('/') == std::string::npos)
                effects.insert(name.substr(0, name.rfind('.')));
        }
    }

    // From the main menu through the game's own menu and options dialog to the start, as the
    // match fixture starts Zurizud: the developer switch, the computer on seat 1, fast cards and
    // the minimal display time, and every voice line on.
    void StartGame(int type) {
        const TShellDialogs& s = ShellDialogs();
        // The same deals on every run: whether a seat comments or announces a marriage is a
        // matter of the cards, and a run left to the clock's seed could go three rounds without.
        FixedDeals(11);
        app.Raise(evReadUserName, evReadUserName);
        app.Raise(evStartup, evStartup);
        ASSERT_NE(SoundContainer(), nullptr);
        ASSERT_FALSE(SoundContainer()->noSound) << "the dummy audio driver gives a device";
        for (char c : std::string("KLOMP"))
            Key(c, plat::ssShift);
        ASSERT_EQ(app.input.developerMode, 1);
        Key('Q', plat::ssShift);
        ASSERT_EQ(app.input.AutoPlay(), 1);
        app.SetTopIndex(s.display, s.speedList, 5);
        app.SetTopIndex(s.display, s.showTimeList, 6);
        app.SetTopIndex(s.display, s.speechList, 3);  // "Eingeschaltet"
        Click(s.mainMenu, GameMenuButton(type));
        Click(s.gameMenu, s.gameMenuNew);
        Click(s.newGameMenu, s.newGameSingle);
        const int d = app.dlg.active;
        ASSERT_GT(d, 0);
        int start = 0;
        for (int t = 0; t <= 17; ++t)
            if (GameDialogs(t).optionsDialog == d)
                start = GameDialogs(t).startButton;
        Click(d, start);
        ASSERT_EQ(MenuButtonMode, 1);
        // The voices speak in real time, and while one speaks the controller holds the game: with
        // every line on, a round of Go Fish would take minutes. Here the controller's look at the
        // voices still serves their queue but finds them done, so the round runs at the frames'
        // pace and the lines queue and start as the speaking ones end.
        CtlServices().VoiceBusy = [](int seat) {
            if (seat == 0 && SoundContainer())
                SoundContainer()->VoiceBusy(0);
            return 0;
        };
    }

    bool voiceLines = false;
    std::set<std::string> effects;
};

TEST_P(GameSound, ARoundPlaysEffectsAndQueuesVoiceLinesThatAreAllRecorded) {
    const TGameCase& game = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartGame(game.type));
    const int list = ShellDialogs().gameList;
    // A round, and more while none brought a voice line or a laid card's sound, up to the match's
    // end: a seat's comment is a matter of chance, a Schnapsen round can pass without a marriage, and
    // the computer seats' decisions, made on their worker thread, can go otherwise on a busy machine:
    // a Schafkopf round in which every seat passes lays no card.
    const auto heardAll = [&] {
        return voiceLines && effects.count("_leg") && (!*game.ownEffect || effects.count(game.ownEffect));
    };
    for (int round = 1; round <= 12 && (round == 1 || !heardAll()); ++round) {
        if (round > 1) {
            if (app.GetElementText(list, 2) != app.GetFragment("f_dialog_weiter"))
                break;  // the match ended
            Click(list, 2);
        }
        long n = 0;
        for (; n < 400000 && !ListShown(); ++n) {
            clock.Advance(20);
            app.Raise(evFrame, -2);
            LookAtSlots();
        }
        ASSERT_TRUE(ListShown()) << "round " << round << " after " << n << " frames";
        EXPECT_EQ(LogicErrors(), "") << "round " << round;
    }
    // Voice recordings reach the slots only from the queue.
    EXPECT_TRUE(voiceLines) << "a voice line was queued and started";
    EXPECT_TRUE(effects.count("_leg")) << "a card laid on the table";
    if (*game.ownEffect) {
        EXPECT_TRUE(effects.count(game.ownEffect)) << game.ownEffect;
    }
    // The code tables' recordings were all there at start-up, and so was every line spoken.
    EXPECT_EQ(folder.Read("proto3.txt").find("dont exist"), std::string::npos);
    EXPECT_EQ(MissingRecording(), "");
}

INSTANTIATE_TEST_SUITE_P(BuiltGames, GameSound,
                         ::testing::Values(TGameCase{gtCanasta, "Zurizud", ""}, TGameCase{gtRomme, "Romme", ""},
                                           TGameCase{gtGinRummy, "GinRummy", ""},
                                           TGameCase{gtSchnapsen, "Schnapsen", ""},
                                           TGameCase{gtSechsundsechzig, "Sechsundsechzig", ""},
                                           TGameCase{gtWar, "War", "poch"}, TGameCase{gtOldMaid, "OldMaid", ""},
                                           TGameCase{gtGoFish, "GoFish", ""}, TGameCase{gtHearts, "Hearts", "down"},
                                           TGameCase{gtMauMau, "MauMau", ""}, TGameCase{gtSchwimmen, "Schwimmen", ""},
                                           TGameCase{gtSchafkopf, "Schafkopf", ""}, TGameCase{gtJass, "Jass", ""}),
                         [](const ::testing::TestParamInfo<TGameCase>& info) { return std::string(info.param.name); });

// The ranks and suits a round speaks depend on the cards: every one of them, in every voice, as the
// games say them (a Go Fish book or an Old Maid pair by its rank, Go Fish's ask in each of its
// phrases, Mau-Mau's wished suit in each of its phrases), and Schnapsen's marriages.
class CardTexts : public VoiceDriver {};

TEST_F(CardTexts, EveryRankAndSuitIsRecordedInEveryVoice) {
    app.Raise(evStartup, evStartup);
    ASSERT_NE(SoundContainer(), nullptr);
    cg.gameType = gtGoFish;
    SayInEverySeatsVoice([](int seat) {
        for (int rank = rkSeven; rank <= rkSix; ++rank) {
            ASSERT_FALSE(RankName(rank).empty()) << rank;
            for (int code : {1, 23, 23})
                PlayVoice(RankName(rank), seat, code, false);
        }
        for (int suit = 1; suit <= 4; ++suit)
            for (int k = 0; k < 2; ++k)
                PlayVoice(CardNameTables().Suit(1, suit), seat, 10, false);
        PlayVoice(kSchnapsenVoiceLines[0], seat, 1, false);
        PlayVoice(kSchnapsenVoiceLines[1], seat, 1, false);
    });
    EXPECT_EQ(MissingRecording(), "");
}

}  // namespace
