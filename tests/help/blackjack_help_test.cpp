// Blackjack's and 17 und 4's rules and hints: the delivered files parse in German and English
// alike, every prompt the game shows has its hint, and in a running game the hint panel shows the
// chapter of the prompt the player is asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/controller.h"
#include "core/help.h"
#include "core/tutorial.h"
#include "games/casino/blackjack.h"
#include "games/casino/chips.h"
#include "games/games.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/optdialogs.h"
#include "table/glu.h"
#include "tests/help/helpfiles.h"
#include "tests/shell/shellfixture.h"
#include "tests/help/lessonwalk.h"
#include "tools/lessondriver.h"

namespace {

const char* const kGames[] = {"blackjack", "17und4"};

TEST(BlackjackHelpData, RulesAndHintsHaveTheSameChaptersInBothLanguages) {
    for (const std::string game : kGames) {
        ExpectSameChaptersInBothLanguages(game + ".txt", 8);
        ExpectSameChaptersInBothLanguages(game + "i.txt", 2);
    }
}

// The bet (106) and the play prompt, stored as 107, or as the double answer's code when doubling
// is offered; 17 und 4 never offers it.
TEST(BlackjackHelpData, EveryPromptTheGameShowsHasItsHint) {
    for (const std::string game : kGames) {
        std::vector<int> codes{kBlackjackPromptBet, kBlackjackPromptPlay};
        if (game == "blackjack")
            codes.push_back(kAnswerDouble);
        ExpectAHintForEachPrompt(game + "i.txt", codes);
    }
}

// The collection edition's main form without a window, readied as the program readies it.
template <class Param>
class BlackjackForm : public ::testing::TestWithParam<Param> {
protected:
    BlackjackForm() : folder(true), app(false, 18) {
        InstallTableEngine();
        RegisterGames();
        SeedRandom(5);
        StartLessonForm(app);
    }
    ~BlackjackForm() override { cg.Reset(); }
    TempProgramFolder folder;
    FakeClock clock;
    RecordingMessageSink messages;
    Tglapp app;
};

class BlackjackHintGame : public BlackjackForm<int> {
protected:
    // Frames until seat 1 is asked the given prompt (false when it never is).
    bool RunUntilAsked(int code) {
        for (int frame = 0; frame < 20000; ++frame) {
            clock.Advance(20);
            app.Raise(evFrame, -2);
            if (cg.gs.akspieler == 1 && cg.gs.promptState == psAwaiting && cg.gs.prompt.code == code)
                return true;
            // The other prompts of seat 1 on the way are answered as a player would.
            if (cg.gs.akspieler == 1 && cg.gs.promptState == psAwaiting)
                cg.SubmitMove(mkAnswer, 0, cg.gs.prompt.code == kBlackjackPromptBet ? 0 : int(kAnswerNoCard), nullptr,
                              false, false);
        }
        return false;
    }
    std::string Hint() const {
        const TShellDialogs& s = ShellDialogs();
        return app.Dialog(s.helpPanel)->visible ? app.GetElementText(s.helpPanel, s.helpText) : "";
    }
};

// With hints on, the bet prompt and the play prompt bring their own chapter into the hint panel.
TEST_P(BlackjackHintGame, TheHintPanelShowsTheChapterOfThePromptAsked) {
    const int menu = GetParam();
    const bool variant = menu == gtSiebzehnUndVier;
    env.showHints = 1;
    resetGameNames(app);
    SelectMenuGame(app, menu, 0);
    app.start_neuesspiel(3, true);
    ASSERT_EQ(cg.ChosenGameType(), menu);
    ASSERT_TRUE(RunUntilAsked(kBlackjackPromptBet));
    EXPECT_NE(Hint().find(plat::W1252("Einsatz-Knöpfe")), std::string::npos) << Hint();
    cg.SubmitMove(mkAnswer, 0, 0, nullptr, false, false);
    const int play = variant ? kBlackjackPromptPlay : int(kAnswerDouble);
    bool asked = false;
    for (int frame = 0; frame < 20000 && !asked; ++frame) {
        clock.Advance(20);
        app.Raise(evFrame, -2);
        asked = cg.gs.akspieler == 1 && cg.gs.promptState == psAwaiting &&
                (cg.gs.prompt.code == play || cg.gs.prompt.code == kBlackjackPromptPlay);
    }
    ASSERT_TRUE(asked);
    const std::string hint = Hint();
    EXPECT_NE(hint.find("\"Karte\""), std::string::npos) << hint;
    // Doubling is explained exactly when it is offered.
    EXPECT_EQ(hint.find("\"Verdoppeln\"") != std::string::npos, cg.gs.prompt.code == kAnswerDouble) << hint;
    if (variant) {
        EXPECT_EQ(cg.gs.prompt.code, kBlackjackPromptPlay);
    }
}

INSTANTIATE_TEST_SUITE_P(Games, BlackjackHintGame, ::testing::Values(int(gtBlackjack), int(gtSiebzehnUndVier)),
                         [](const auto& info) { return info.param == gtBlackjack ? "Blackjack" : "SiebzehnUndVier"; });

TEST(BlackjackLessonData, BothLanguagesHoldTheSameLessonsSectionBySection) {
    ExpectTheSameLessonsInBothLanguages("blackjack", {"I.", "II."});
    ExpectTheSameLessonsInBothLanguages("17und4", {"I."});
}

// The table at a lesson's end: every seat's chips show what the lesson taught. Seat 1 bet 4 in
// each lesson; the dealer is seat 3.
struct LessonCase {
    int menu, lesson;
    int stacks[6];  // seats 1, 2, 4, 5 (the dealer's bank is endless)
};
void PrintTo(const LessonCase& c, std::ostream* os) { *os << c.menu << "/" << c.lesson; }

const LessonCase kLessons[] = {
    // Doubled 11 drew a ten: 21 wins 8; 17 against 17 pushes; 19 wins; 22 is bust.
    {gtBlackjack, 1, {208, 200, 0, 204, 196}},
    // A blackjack against the dealer's 21 of three cards pays 6; 21 of three cards against it pushes;
    // 16 and 18 lose.
    {gtBlackjack, 2, {206, 196, 0, 200, 196}},
    // 21 and 19 win against 18; the tie at 18 loses; 25 is bust.
    {gtSiebzehnUndVier, 1, {204, 204, 0, 196, 196}},
};

class BlackjackLessonWalk : public BlackjackForm<LessonCase> {};

TEST_P(BlackjackLessonWalk, RunsToItsEndAndSettlesAsItTeaches) {
    const LessonCase& c = GetParam();
    std::set<int> seats;
    TutorialServices().EnteringSection = [&](int) { seats.insert(SeatCount); };
    const TLessonWalkResult r = WalkLesson(app, c.menu, c.lesson, "", [this] { clock.Advance(20); });
    TutorialServices().EnteringSection = nullptr;
    EXPECT_TRUE(r.ended) << "after " << r.frames << " frames at section " << Tutorial().current;
    EXPECT_EQ(r.problems, std::vector<std::string>{});
    EXPECT_FALSE(cg.gs.tutorial);
    EXPECT_EQ(seats, std::set<int>{5});
    EXPECT_EQ(cg.gs.seventeenFourFlag != 0, c.menu == gtSiebzehnUndVier);
    for (int seat : {1, 2, 4, 5})
        EXPECT_EQ(ChipStackTotal(seat), c.stacks[seat - 1]) << "seat " << seat;
    ExpectNoLessonFaultsLogged();
}

// The snapshot generator's walk: every text of the lesson gets its snapshot, of the game played.
TEST_P(BlackjackLessonWalk, MakesItsSnapshots) {
    const LessonCase& c = GetParam();
    const std::string out = folder.File("snapshots");
    std::filesystem::create_directories(out);
    const TLessonWalkResult r = WalkLesson(app, c.menu, c.lesson, out, [this] { clock.Advance(20); });
    EXPECT_TRUE(r.ended) << "at section " << Tutorial().current;
    EXPECT_EQ(r.problems, std::vector<std::string>{});
    ExpectSnapshotsWritten(r, out, 3, c.menu == gtSiebzehnUndVier ? "174" : "bjk");
}

INSTANTIATE_TEST_SUITE_P(Lessons, BlackjackLessonWalk, ::testing::ValuesIn(kLessons), [](const auto& info) {
    return std::string(info.param.menu == gtBlackjack ? "Blackjack" : "SiebzehnUndVier") +
           std::to_string(info.param.lesson);
});

}  // namespace
