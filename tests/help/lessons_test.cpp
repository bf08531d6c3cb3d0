// The lesson dialog of "Extras" and the lessons of Zurizud, Rommé, Gin Rummy, Jass, Schafkopf,
// Doppelkopf, Skat and Texas Hold'em walked from their first section to their end.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/controller.h"
#include "core/actionpanel.h"
#include "core/gamedialogs.h"
#include "core/help.h"
#include "core/tutorial.h"
#include "games/games.h"
#include "shell/optdialogs.h"
#include "table/glu.h"
#include "tests/shell/shellfixture.h"
#include "tests/help/lessonwalk.h"
#include "tools/lessondriver.h"

namespace {

class LessonDialogTest : public ShellDialogsTest {
protected:
    void WriteLessons(const std::string& text) {
        std::filesystem::remove(folder.File("data/help"));
        std::filesystem::create_directories(folder.File("data/help"));
        std::ofstream(folder.File("data/help/canastat.txt"), std::ios::binary) << text;
    }
    const TShellDialogs& s = ShellDialogs();
};

TEST_F(LessonDialogTest, ShowsAButtonForEachLessonTheFileHas) {
    WriteLessons("3#I. Erster Zug %n#2#a#3#II. Ablagestapel % x#2#b#3#III. Zurizuds %#2#c");
    cg.gameType = gtCanasta;
    app.OpenLessonDialog();
    EXPECT_TRUE(app.Dialog(s.tutorialMenu)->visible);
    EXPECT_EQ(app.GetElementText(s.tutorialMenu, s.lessonButtons[1]), "I. Erster Zug");
    EXPECT_EQ(app.GetElementText(s.tutorialMenu, s.lessonButtons[2]), "II. Ablagestapel");
    EXPECT_TRUE(app.IsVisible(s.tutorialMenu, s.lessonButtons[3]));
    EXPECT_FALSE(app.IsVisible(s.tutorialMenu, s.lessonButtons[4]));
    EXPECT_FALSE(app.IsVisible(s.tutorialMenu, s.lessonButtons[5]));
    EXPECT_EQ(app.lessonCount, 3);
}

// A lesson shows its text at full size, and no more lines of it than the game's lessons are laid
// out for: the family games 20, the others 6.
TEST_F(LessonDialogTest, ALessonShowsItsTextAtFullSizeWithTheGamesLineLimit) {
    TutorialServices().StartNewGame = [] {};
    TQLXElement& text = *app.Element(s.tutorialPanel, s.tutorialText);
    WriteLessons("");
    for (const auto& [type, lines] :
         {std::pair{gtCanasta, 6}, std::pair{gtRomme, 6}, std::pair{gtSchnapsen, 6}, std::pair{gtMauMau, 20},
          std::pair{gtHearts, 20}, std::pair{gtWar, 20}, std::pair{gtGoFish, 20}, std::pair{gtOldMaid, 20},
          std::pair{gtJass, 6}, std::pair{gtSchafkopf, 6}, std::pair{gtDoppelkopf, 6}}) {
        SCOPED_TRACE(type);
        cg.gameType = type;
        std::ofstream(folder.File("data/help/" + GameNames().internal[type] + "t.txt"), std::ios::binary)
            << "3#I. Start %#2#Hallo";
        text.visibleRows = 0;
        text.textScale = 0.85f;
        TutorialStart();
        ASSERT_TRUE(cg.gs.tutorial);
        EXPECT_EQ(text.visibleRows, lines);
        EXPECT_FLOAT_EQ(text.textScale, 1.0f);
        TutorialEnd();
    }
}

}  // namespace

namespace {

struct WalkCase {
    int game, lesson;
    int seats = 2;  // the lesson's table
};
// Names the case in test listings (a byte dump would change with every build).
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.game << "/" << c.lesson; }


// Each lesson from its first section to its end, as a player walks it: "next" whenever offered,
// the moves each waiting section expects, with the delivered snapshots.
class LessonWalkTest : public ::testing::TestWithParam<WalkCase> {
protected:
    LessonWalkTest() : folder(true), app(false, 18) {
        InstallTableEngine();
        RegisterGames();
        SeedRandom(5);
        StartLessonForm(app);
    }

    ~LessonWalkTest() override { cg.Reset(); }
    TempProgramFolder folder;
    FakeClock clock;
    RecordingMessageSink messages;
    Tglapp app;
};

TEST_P(LessonWalkTest, RunsToItsEndWithoutLogicErrorsOrMissingSnapshots) {
    const WalkCase& c = GetParam();
    int meldCards = 0;
    std::set<int> seats;
    TutorialServices().EnteringSection = [&](int) {
        meldCards = std::max(meldCards, TablePile(12).anzahl);
        seats.insert(SeatCount);
    };
    const TLessonWalkResult r = WalkLesson(app, c.game, c.lesson, "", [this] { clock.Advance(20); });
    TutorialServices().EnteringSection = nullptr;
    // The lesson's table from its first section on, whatever the options' seat count.
    EXPECT_EQ(seats, std::set<int>{c.seats});
    EXPECT_TRUE(r.ended) << "after " << r.frames << " frames at section " << Tutorial().current;
    EXPECT_EQ(r.problems, std::vector<std::string>{});
    EXPECT_GE(r.sectionsSeen, 8);
    EXPECT_FALSE(cg.gs.tutorial);
    ExpectNoLessonFaultsLogged();
    // Zurizud's lessons lay out melds on the way.
    if (c.game == gtCanasta) {
        EXPECT_GE(meldCards, 3);
    }
}

// The snapshot generator's walk from an empty folder: every snapshot the lesson loads or a step
// back returns to is written, and the lesson still runs to its end.
TEST_P(LessonWalkTest, MakesItsSnapshotsFromAnEmptyFolder) {
    const WalkCase& c = GetParam();
    const std::string out = folder.File("snapshots");
    std::filesystem::create_directories(out);
    const TLessonWalkResult r = WalkLesson(app, c.game, c.lesson, out, [this] { clock.Advance(20); });
    EXPECT_TRUE(r.ended) << "at section " << Tutorial().current;
    EXPECT_EQ(r.problems, std::vector<std::string>{});
    ExpectSnapshotsWritten(r, out, 1);
}

INSTANTIATE_TEST_SUITE_P(Lessons, LessonWalkTest,
                         ::testing::Values(WalkCase{gtCanasta, 1}, WalkCase{gtCanasta, 2}, WalkCase{gtRomme, 1},
                                           WalkCase{gtRomme, 2}, WalkCase{gtGinRummy, 1}, WalkCase{gtGinRummy, 2},
                                           WalkCase{gtJass, 1, 4}, WalkCase{gtJass, 2, 4}, WalkCase{gtJass, 3, 4},
                                           WalkCase{gtJass, 4, 4}, WalkCase{gtJass, 5, 4}, WalkCase{gtSchafkopf, 1, 4},
                                           WalkCase{gtSchafkopf, 2, 4}, WalkCase{gtSchafkopf, 3, 4},
                                           WalkCase{gtSchafkopf, 4, 4}, WalkCase{gtSchafkopf, 5, 4},
                                           WalkCase{gtDoppelkopf, 1, 4}, WalkCase{gtDoppelkopf, 2, 4},
                                           WalkCase{gtDoppelkopf, 3, 4}, WalkCase{gtDoppelkopf, 4, 4},
                                           WalkCase{gtDoppelkopf, 5, 4},
                                           WalkCase{gtSkat, 1, 3}, WalkCase{gtSkat, 2, 3}, WalkCase{gtSkat, 3, 3},
                                           WalkCase{gtSkat, 4, 3}, WalkCase{gtSkat, 5, 3},
                                           WalkCase{gtPoker, 1, 4}, WalkCase{gtPoker, 2, 4},
                                           WalkCase{gtPoker, 3, 4}),
                         [](const auto& info) {
                             return std::string(info.param.game == gtCanasta     ? "Zurizud"
                                                : info.param.game == gtRomme     ? "Romme"
                                                : info.param.game == gtJass      ? "Jass"
                                                : info.param.game == gtSchafkopf ? "Schafkopf"
                                                : info.param.game == gtDoppelkopf ? "Doppelkopf"
                                                : info.param.game == gtSkat      ? "Skat"
                                                : info.param.game == gtPoker     ? "Poker"
                                                                                 : "Gin") +
                                    std::to_string(info.param.lesson);
                         });

}  // namespace

namespace {

class AfterLessonTest : public LessonWalkTest {};

// The answers the question dialog shows are those of the current question: nothing a lesson
// answered stays behind for the game started after it.
TEST_F(AfterLessonTest, AGameStartedAfterALessonShowsOnlyItsOwnAnswers) {
    const TLessonWalkResult r = WalkLesson(app, gtCanasta, 1, "", [this] { clock.Advance(20); });
    ASSERT_TRUE(r.ended);
    const TShellDialogs& s = ShellDialogs();
    app.ClickElement(s.gameMenu, s.gameMenuNew);
    app.ClickElement(s.newGameMenu, s.newGameSingle);
    app.ClickElement(GameDialogs(gtCanasta).optionsDialog, GameDialogs(gtCanasta).startButton);
    const TShellDialogIds& ids = ShellDialogIds();
    bool waited = false;
    for (int frame = 0; frame < 20000 && !waited; ++frame) {
        clock.Advance(20);
        app.Raise(evFrame, -2);
        waited = cg.gs.akspieler == 1 && cg.gs.promptState == psAwaiting && cg.gs.phase == 4;
    }
    ASSERT_TRUE(waited);
    ASSERT_TRUE(app.Dialog(ids.actionPanel)->visible);
    const TPromptRecord& q = cg.gs.prompt;
    for (int n = 1; n <= 8; ++n)
        for (int k = 1; k <= n; ++k) {
            const int e = ids.answerButtons[n][k];
            const bool asked = q.questionOpen && n == q.answerCount;
            EXPECT_EQ(app.Element(ids.actionPanel, e)->visible != 0, asked)
                << "prompt " << q.code << " open " << int(q.questionOpen) << " answers " << int(q.answerCount) << ": \"" << app.GetElementText(ids.actionPanel, e) << "\"";
        }
}

}  // namespace

namespace {

class ChosenGameLessonTest : public LessonWalkTest {};

// "Extras" of a variant's menu (Gin Rummy, Sechsundsechzig) offers that variant's lessons and help,
// not those of the game it is played as, and its lesson plays the variant; the game chosen after
// it gets its own again, although the variant's flag was left set by the game before.
TEST_F(ChosenGameLessonTest, AVariantsMenuOffersAndPlaysItsOwnLessonsAndHelp) {
    const TShellDialogs& s = ShellDialogs();
    TutorialServices().StartNewGame = [this] { app.start_neuesspiel(3, true); };
    const struct {
        int menu;
        const char* name;
    } cases[] = {{gtGinRummy, "ginrummy"},
                 {gtRomme, "rummy"},
                 {gtSechsundsechzig, "66"},
                 {gtSchnapsen, "schnapsen"},
                 {gtGinRummy, "ginrummy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialLoadLessons(std::string(c.name) + "t.txt");
        const TTutorialState own = Tutorial();
        ASSERT_GT(own.count, 4);
        resetGameNames(app);
        SelectMenuGame(app, c.menu, 0);
        app.ClickElement(s.gameMenu, s.gameMenuExtras);
        app.ClickElement(s.extrasMenu, app.ElementByCaption(s.extrasMenu, "Hilfe"));
        ASSERT_NE(helpContainer, nullptr);
        EXPECT_EQ(helpContainer->fileName, c.name);
        app.CloseDialog(s.help);
        app.ClickElement(s.extrasMenu, app.ElementByCaption(s.extrasMenu, app.GetFragment("f_tutorialtitel")));
        ASSERT_TRUE(app.Dialog(s.tutorialMenu)->visible);
        app.ClickElement(s.tutorialMenu, s.lessonButtons[1]);
        ASSERT_TRUE(cg.gs.tutorial);
        // The lesson read is the variant's own file, and the game it starts is the variant.
        const TTutorialState& t = Tutorial();
        ASSERT_EQ(t.count, own.count);
        for (int i = 0; i < own.count; ++i)
            ASSERT_EQ(t.sections[i].text, own.sections[i].text) << "section " << i;
        EXPECT_EQ(cg.ChosenGameType(), c.menu);
        EXPECT_EQ(cg.gs.ginFlag != 0, c.menu == gtGinRummy);
        EXPECT_EQ(cg.gs.sixtySixFlag != 0, c.menu == gtSechsundsechzig);
        // The lesson ends through the in-game menu, as the player ends it.
        TutorialServices().EndLessonButton();
        EXPECT_FALSE(cg.gs.tutorial);
    }
}

}  // namespace
