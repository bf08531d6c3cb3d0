// The games the round test of every game's sound leaves out (Skat, Doppelkopf, Texas Hold'em,
// Blackjack and 17 und 4) find the recording of every line they speak too: each is started through
// its menus in the collection with the computer on every seat and every voice line on, and played
// for a while, through its result lists, with the money lines ("Ich setze 450 €", "Der Dealer hat
// 18") spoken from their recorded pieces.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ctlservices.h"
#include "core/soundcontainer.h"
#include "core/voicelines.h"
#include "framework/gametypes.h"
#include "shell/env.h"
#include "tests/sound/voicedriver.h"

namespace {

struct TVoiceCase {
    int type;
    const char* name;
    // Texas Hold'em speaks no line of its own: only the table's comments, which a few quick rounds
    // may not bring, so a while of play without a line proves nothing against it.
    bool speaksItsOwnLines = true;
};

std::ostream& operator<<(std::ostream& out, const TVoiceCase& c) {
    return out << c.name;
}

// The recordings a protocol names as missing, each once, without their voice folders.
std::string MissingIn(const std::string& log) {
    std::set<std::string> names;
    const std::string mark = "missing recording ";
    for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const size_t end = log.find_first_of("\r\n", at);
        const std::string path = log.substr(at + mark.size(), end - at - mark.size());
        names.insert(path.substr(path.rfind('/') + 1));
    }
    std::string out;
    for (const std::string& n : names)
        out += n + "\n";
    return out;
}

class VoiceLines : public VoiceDriver, public ::testing::WithParamInterface<TVoiceCase> {
protected:
    // From the main menu through the game's menu and options dialog to the start: the developer
    // switch, the computer on seat 1, fast cards, the minimal display time and every voice line on.
    void StartGame(int type) {
        const TShellDialogs& s = ShellDialogs();
        FixedDeals(11);
        app.Raise(evReadUserName, evReadUserName);
        app.Raise(evStartup, evStartup);
        ASSERT_NE(SoundContainer(), nullptr);
        for (char c : std::string("KLOMP"))
            Key(c, plat::ssShift);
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
        // The controller's look at the voices serves their queue but finds them done, so the game
        // runs at the frames' pace and the lines queue as the speaking ones end.
        CtlServices().VoiceBusy = [](int seat) {
            if (seat == 0 && SoundContainer())
                SoundContainer()->VoiceBusy(0);
            return 0;
        };
    }
    std::string MissingNames() { return MissingIn(folder.Read("proto3.txt")); }
    // Lines queued so far: the queue is emptied as the lines start.
    int Queued() {
        const size_t n = SoundContainer()->queue.size();
        SoundContainer()->queue.clear();
        return static_cast<int>(n);
    }
};

TEST_P(VoiceLines, EveryLineSpokenInAWhileOfPlayIsRecorded) {
    ASSERT_NO_FATAL_FAILURE(StartGame(GetParam().type));
    const int list = ShellDialogs().gameList;
    int lines = 0, rounds = 0;
    for (long n = 0; n < 60000 && rounds < 4; ++n) {
        if (ListShown()) {
            ++rounds;
            if (app.GetElementText(list, 2) != app.GetFragment("f_dialog_weiter"))
                break;  // the match ended
            Click(list, 2);
        }
        clock.Advance(20);
        app.Raise(evFrame, -2);
        lines += Queued();
    }
    if (GetParam().speaksItsOwnLines) {
        EXPECT_GT(lines, 0) << "no line was spoken";
    }
    EXPECT_EQ(LogicErrors(), "");
    EXPECT_EQ(folder.Read("proto3.txt").find("dont exist"), std::string::npos);
    EXPECT_EQ(MissingNames(), "");
}

INSTANTIATE_TEST_SUITE_P(OtherGames, VoiceLines,
                         ::testing::Values(TVoiceCase{gtSkat, "Skat"}, TVoiceCase{gtDoppelkopf, "Doppelkopf"},
                                           TVoiceCase{gtPoker, "Poker", false}, TVoiceCase{gtBlackjack, "Blackjack"},
                                           TVoiceCase{gtSiebzehnUndVier, "SiebzehnUndVier"}),
                         [](const ::testing::TestParamInfo<TVoiceCase>& info) { return std::string(info.param.name); });

// A number is said by its pieces: the ones before the tens in German, after them in English,
// hundreds and thousands on their own.
TEST(NumberPieces, SayTheNumbersAsEachLanguageReadsThem) {
    using V = std::vector<std::string>;
    const struct {
        long long n;
        bool english;
        V pieces;
    } cases[] = {
        {0, false, {"n0"}},
        {17, false, {"n17"}},
        {40, false, {"n40"}},
        {45, false, {"n5", "nund", "n40"}},
        {45, true, {"en40", "en5"}},
        {450, false, {"n400", "n50"}},
        {21, false, {"nein", "nund", "n20"}},
        {31, true, {"en30", "en1"}},
        {1275, false, {"nein", "ntausend", "n200", "n5", "nund", "n70"}},
        {2001, false, {"n2", "ntausend", "n1"}},
        {12000, true, {"en12", "enthousand"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberPieces(c.n, c.english), c.pieces) << c.n << (c.english ? " in English" : " in German");
}

// Every amount a bet or a result may name and every total of the dealer's, in both languages and
// every seat's voice, finds the recordings of its pieces; the bubble shows the whole line.
class NumberLines : public VoiceDriver {
protected:
    std::string MissingNames() { return MissingIn(folder.Read("proto3.txt")); }
};

TEST_F(NumberLines, EveryAmountAndEveryTotalIsRecordedInBothLanguagesAndEveryVoice) {
    app.Raise(evStartup, evStartup);
    ASSERT_NE(SoundContainer(), nullptr);
    cg.gameType = gtBlackjack;
    for (int column : {1, 2}) {
        app.texts.column = column;
        SayInEverySeatsVoice([&](int seat) {
            for (long long n = 0; n <= 2100; ++n) {
                PlayVoiceWithNumbers("Ich setze", std::to_string(n) + " \x80", seat);
                SoundContainer()->queue.clear();
            }
            for (const char* rest : {"1,50 \x80", "98 ct", "$ 12500", "21 Punkte"}) {
                PlayVoiceWithNumbers("Die Bank hat", rest, seat);
                SoundContainer()->queue.clear();
            }
        });
    }
    app.texts.column = 1;
    EXPECT_EQ(MissingNames(), "");
}

// A line is said whole or by its phrase alone: a number whose pieces do not all fit the voice queue
// is not said in part.
TEST_F(NumberLines, ANumberTooLongForTheQueueLeavesOnlyThePhrase) {
    app.Raise(evStartup, evStartup);
    ASSERT_NE(SoundContainer(), nullptr);
    cg.gameType = gtBlackjack;
    env.voice = 3;  // every voice line on
    PlayVoiceWithNumbers("Ich setze", "445 \x80", 2);  // the phrase, n400, n5, nund, n40
    EXPECT_EQ(SoundContainer()->queue.size(), 5u);
    SoundContainer()->queue.clear();
    PlayVoiceWithNumbers("Ich setze", "1275 \x80", 2);
    ASSERT_EQ(SoundContainer()->queue.size(), 1u);
    std::string name, phrase;
    VoiceFileFor("Ich setze", 2, name, phrase);
    EXPECT_EQ(SoundContainer()->queue[0].fileName, phrase);
}

}  // namespace
