// Texas Hold'em's rules, hints and lessons: the delivered files of its three variants parse in
// German and English alike, every prompt the game asks has its hint and the hint panel shows it,
// and each lesson runs to its end with the chips where the lesson says they go.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/help.h"
#include "core/tutorial.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "games/games.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/optdialogs.h"
#include "table/glu.h"
#include "tests/help/helpfiles.h"
#include "tests/help/lessonwalk.h"
#include "tests/shell/shellfixture.h"
#include "tools/lessondriver.h"

namespace {

// The program names Poker by the variant chosen in the menu; each variant reads its own files.
const char* const kVariants[] = {"nlpoker", "plpoker", "slpoker"};

TEST(PokerHelpData, EachVariantHasTheRulesHintsAndLessonsInBothLanguages) {
    for (const std::string name : kVariants) {
        SCOPED_TRACE(name);
        ExpectSameChaptersInBothLanguages(name + ".txt", 12);
        ExpectSameChaptersInBothLanguages(name + "i.txt", 3);
        ExpectAHintForEachPrompt(name + "i.txt", {poker::kPromptBet, poker::kPromptAllIn, poker::kPromptPotResult});
        ExpectTheSameLessonsInBothLanguages(name, {"Start", "I.", "II.", "III."});
    }
}

// Every snapshot a step back in a lesson returns to loads as a Poker table.
TEST(PokerHelpData, EveryLessonSnapshotLoads) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    RegisterGames();
    int loaded = 0;
    for (const auto& e : std::filesystem::directory_iterator(RepoDataFolder() + "/help")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("tut", 0) != 0 || e.path().extension() != ".nlp")
            continue;
        cg.Reset();
        cg.gameType = gtPoker;
        GameNames().Reset();
        GameNames().code[gtPoker] = "nlp";
        EXPECT_TRUE(cg.LoadGame(RepoDataFolder() + "/help/" + name.substr(0, name.find('.')))) << name;
        EXPECT_EQ(cg.gameType, gtPoker) << name;
        ++loaded;
    }
    EXPECT_GE(loaded, 10);
    cg.Reset();
}

// The collection edition's main form without a window, readied as the program readies it.
class PokerForm : public ::testing::Test {
protected:
    PokerForm() : folder(true), app(false, 18) {
        InstallTableEngine();
        RegisterGames();
        SeedRandom(5);
        StartLessonForm(app);
    }
    ~PokerForm() override { cg.Reset(); }
    std::string Hint() const {
        const TShellDialogs& s = ShellDialogs();
        return app.Dialog(s.helpPanel)->visible ? app.GetElementText(s.helpPanel, s.helpText) : "";
    }
    TempProgramFolder folder;
    FakeClock clock;
    RecordingMessageSink messages;
    Tglapp app;
};

// With hints on, the betting prompt brings its chapter into the hint panel, with the buttons'
// words in place of the placeholders.
TEST_F(PokerForm, TheHintPanelShowsTheBettingChapterWhenThePlayerIsAsked) {
    env.showHints = 1;
    resetGameNames(app);
    SelectMenuGame(app, gtPoker, 0);
    app.start_neuesspiel(3, true);
    ASSERT_EQ(cg.gameType, gtPoker);
    bool asked = false;
    for (int frame = 0; frame < 20000 && !asked; ++frame) {
        clock.Advance(20);
        app.Raise(evFrame, -2);
        asked = cg.gs.akspieler == 1 && cg.gs.promptState == psAwaiting && cg.gs.prompt.code == poker::kPromptBet;
    }
    ASSERT_TRUE(asked);
    for (int frame = 0; frame < 10; ++frame) {
        clock.Advance(20);
        app.Raise(evFrame, -2);
    }
    const std::string hint = Hint();
    EXPECT_NE(hint.find("Sie sind dran"), std::string::npos) << hint;
    EXPECT_NE(hint.find("\"Mitgehen\""), std::string::npos) << hint;
    EXPECT_NE(hint.find("\"Passen\""), std::string::npos) << hint;
    EXPECT_EQ(hint.find('@'), std::string::npos) << hint;
}

// A lesson started from the Pot Limit menu plays the lessons' No Limit table, and its first step
// back (lesson III starts with one) finds the lessons' snapshots.
TEST_F(PokerForm, ALessonFromAnotherVariantsMenuPlaysNoLimitAndFindsItsSnapshots) {
    std::vector<std::string> boxes;
    TutorialServices().MessageBox = [&boxes](const std::string& text, const std::string&) { boxes.push_back(text); };
    const TShellDialogs& s = ShellDialogs();
    resetGameNames(app);
    SelectMenuGame(app, gtPoker, GameMenuButton(gtPoker) + 1);
    ASSERT_EQ(cg.gs.potLimitFlag, 1);
    app.OpenLessonDialog();
    app.ClickElement(s.tutorialMenu, s.lessonButtons[3]);
    ASSERT_TRUE(cg.gs.tutorial);
    EXPECT_EQ(boxes, std::vector<std::string>{});
    EXPECT_EQ(Tutorial().sections[Tutorial().current].text.rfind("Wer alles setzt", 0), 0u)
        << Tutorial().sections[Tutorial().current].text;
    for (int frame = 0; frame < 50; ++frame) {
        clock.Advance(20);
        app.Raise(evFrame, -2);
    }
    EXPECT_EQ(cg.gs.potLimitFlag, 0);
    EXPECT_EQ(poker::PokerSt().t.potLimit, 0);
    EXPECT_EQ(GameNames().code[gtPoker], "nlp");
    TutorialEnd();
}

// The table at a lesson's end: the chips where the lesson's last text says they are. Four seats of
// 200; the player posts the small blind 5, seat 2 the big blind 10.
struct LessonCase {
    int lesson;
    int stacks[4];
    int categories[4];  // the hands at the showdown (0: no showdown for that seat)
};
void PrintTo(const LessonCase& c, std::ostream* os) {
    *os << "lesson " << c.lesson;
}

const LessonCase kLessons[] = {
    // A flush beats three queens and two pairs for a pot of 30; seat 4 folded before the flop.
    {1, {220, 190, 190, 200}, {6, 4, 3, 0}},
    // Seat 3 folds to the player's raise on the flop: 140 won without a showdown.
    {2, {280, 190, 160, 170}, {0, 0, 0, 0}},
    // Three aces beat two kings all-in: 410, and seat 3 has nothing left.
    {3, {410, 190, 0, 200}, {4, 0, 2, 0}},
};

class PokerLessonWalk : public PokerForm, public ::testing::WithParamInterface<LessonCase> {};

TEST_P(PokerLessonWalk, RunsToItsEndAndPaysThePotItTeaches) {
    const LessonCase& c = GetParam();
    // The player's own options differ from the lesson's table and are his again after it.
    poker::TPokerTable& options = poker::PokerSt().t;
    options.startCredit = 800;
    options.startBigBlind = 4;
    options.blindInterval = 15;
    poker::PokerOptionsToDialog();
    std::set<int> seats;
    TutorialServices().EnteringSection = [&](int) { seats.insert(SeatCount); };
    const TLessonWalkResult r = WalkLesson(app, gtPoker, c.lesson, "", [this] { clock.Advance(20); });
    TutorialServices().EnteringSection = nullptr;
    EXPECT_TRUE(r.ended) << "after " << r.frames << " frames at section " << Tutorial().current;
    EXPECT_EQ(r.problems, std::vector<std::string>{});
    EXPECT_FALSE(cg.gs.tutorial);
    EXPECT_EQ(seats, std::set<int>{4});
    for (int seat = 1; seat <= 4; ++seat) {
        EXPECT_EQ(ChipStackTotal(seat), c.stacks[seat - 1]) << "seat " << seat;
        if (c.categories[seat - 1] > 0) {
            EXPECT_EQ(poker::PokerSt().hands[seat].category, c.categories[seat - 1]) << "seat " << seat;
        }
    }
    EXPECT_EQ(options.startCredit, 800);
    EXPECT_EQ(options.startBigBlind, 4);
    EXPECT_EQ(options.blindInterval, 15);
    ExpectNoLessonFaultsLogged();
}

// A step back in the middle of a hand returns to the table of the text before, chips and pot as
// they stood there, and the lesson plays on from it to the same end.
TEST_F(PokerForm, AStepBackOnTheFlopRestoresTheTableAndTheLessonPlaysOnToTheSameEnd) {
    std::vector<std::string> boxes;
    TutorialServices().MessageBox = [&boxes](const std::string& text, const std::string&) { boxes.push_back(text); };
    const TShellDialogs& s = ShellDialogs();
    resetGameNames(app);
    SelectMenuGame(app, gtPoker, 0);
    app.OpenLessonDialog();
    app.ClickElement(s.tutorialMenu, s.lessonButtons[2]);
    ASSERT_TRUE(cg.gs.tutorial);
    const auto at = [](const char* start) {
        const TTutorialState& t = Tutorial();
        return t.current < t.count && t.sections[t.current].text.rfind(start, 0) == 0;
    };
    bool steppedBack = false;
    int frame = 0;
    for (; frame < 100000 && cg.gs.tutorial; ++frame) {
        clock.Advance(20);
        app.Raise(evFrame, -2);
        if (!steppedBack && at("%3 setzt einen Big Blind")) {
            // Seat 3's bet is the next move: back to the flop's text, before the player checked.
            steppedBack = true;
            TutorialButtonClick(2);
            EXPECT_TRUE(at("Der Flop")) << Tutorial().sections[Tutorial().current].text;
            EXPECT_EQ(poker::PokerSt().t.pot, 100);
            EXPECT_EQ(ChipStackTotal(1), 170);
            EXPECT_EQ(TablePile(poker::kBoard).anzahl, 3);
            continue;
        }
        const TQLXElement* next = app.Element(s.tutorialPanel, s.tutorialNext);
        if (next && next->visible)
            app.ClickElement(s.tutorialPanel, s.tutorialNext);
    }
    EXPECT_TRUE(steppedBack);
    EXPECT_FALSE(cg.gs.tutorial) << "after " << frame << " frames at section " << Tutorial().current;
    EXPECT_EQ(boxes, std::vector<std::string>{});
    const int stacks[] = {280, 190, 160, 170};
    for (int seat = 1; seat <= 4; ++seat)
        EXPECT_EQ(ChipStackTotal(seat), stacks[seat - 1]) << "seat " << seat;
    ExpectNoLessonFaultsLogged();
}

INSTANTIATE_TEST_SUITE_P(Lessons, PokerLessonWalk, ::testing::ValuesIn(kLessons),
                         [](const auto& info) { return "Lesson" + std::to_string(info.param.lesson); });

}  // namespace
