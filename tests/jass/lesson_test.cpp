// Jass's lessons: the delivered files hold the same lessons in German and English, every snapshot
// loads as a Jass table, and each lesson runs headless from its first section to its end and
// leaves on the table what it teaches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/controller.h"
#include "core/tutorial.h"
#include "games/games.h"
#include "games/trick/jass.h"
#include "platform/encoding.h"
#include "shell/optdialogs.h"
#include "table/glu.h"
#include "tests/help/helpfiles.h"
#include "tests/shell/shellfixture.h"
#include "tools/lessondriver.h"

namespace {

TEST(JassLessonData, BothLanguagesHoldTheSameLessonsSectionBySection) {
    ExpectTheSameLessonsInBothLanguages("jass", {"Start", "I.", "II.", "III.", "IV.", "V."});
}

TEST(JassLessonData, EverySnapshotLoadsAsAJassTable) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    RegisterGames();
    int loaded = 0;
    for (const auto& e : std::filesystem::directory_iterator(RepoDataFolder() + "/help")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("tut", 0) != 0 || e.path().extension() != ".jas")
            continue;
        cg.Reset();
        cg.gameType = gtJass;
        JassSt() = JassState();
        EXPECT_TRUE(cg.LoadGame(RepoDataFolder() + "/help/" + e.path().stem().string())) << name;
        EXPECT_EQ(int(cg.gameType), int(gtJass)) << name;
        // The lessons deal seat 2 and let the player choose: a snapshot after the choice holds
        // the game chosen in Jass's own section.
        const int t = JassSt().trumpType;
        EXPECT_TRUE(t == jgNone || (t >= 1 && t <= 4) || t == jgSlalomObenabe) << name << " game " << t;
        ++loaded;
    }
    EXPECT_GE(loaded, 25);
    cg.Reset();
}

int CardsOnTable() {
    int n = TablePile(kJassDeck).anzahl + TablePile(kJassTrick).anzahl;
    for (int seat = 1; seat <= kJassPlayers; ++seat)
        n += TablePile(seat).anzahl + TablePile(seat + 6).anzahl;
    return n;
}

// What the table shows at a lesson's end. Seats 1 and 3 play against 2 and 4.
const std::function<void(const JassState&)> kLessons[] = {
    // Hearts: the partner's jack took the ace and the nine (20 + 14 + 11), the player's ace of
    // spades the king (11 + 4).
    [](const JassState& st) {
        EXPECT_EQ(st.trumpType, 3);
        EXPECT_EQ(st.trickPts[3], 45);
        EXPECT_EQ(st.trickPts[1], 15);
    },
    // Pushed: the partner chose diamonds, the player still led, the partner trumped the ace of
    // clubs with the jack (4 + 11 + 20).
    [](const JassState& st) {
        EXPECT_EQ(st.trumpType, 4);
        EXPECT_EQ(st.firstSeat, 1);
        EXPECT_EQ(st.trickPts[3], 35);
        EXPECT_EQ(st.trickPts[2] + st.trickPts[4], 0);
    },
    // Slalom from the top: the ace took the first trick, the six the second.
    [](const JassState& st) {
        EXPECT_EQ(st.trumpType, jgSlalomObenabe);
        EXPECT_EQ(st.tricksDone, 1);
        EXPECT_GT(st.trickPts[1], 0);
        EXPECT_EQ(st.trickPts[2] + st.trickPts[3] + st.trickPts[4], 0);
    },
    // The player's four in sequence had precedence; the partner showed his three, the opponents
    // scored no Weis.
    [](const JassState& st) {
        EXPECT_EQ(st.trumpType, 2);
        EXPECT_EQ(st.weisPts[1], 50);
        EXPECT_EQ(st.weisPts[3], 20);
        EXPECT_EQ(st.weisPts[2] + st.weisPts[4], 0);
        EXPECT_EQ(st.trickPts[1], 11);
    },
    // King and queen of trumps from the player's hand: Stöck, booked with the king's trick.
    [](const JassState& st) {
        EXPECT_EQ(st.trumpType, 3);
        EXPECT_EQ(st.stoeckPts[1], 20);
        EXPECT_EQ(st.trickPts[2], 14);
        EXPECT_EQ(st.trickPts[1], 14);
    },
};

class JassLessonWalk : public ::testing::TestWithParam<int> {
protected:
    JassLessonWalk() : folder(true), app(false, 18) {
        InstallTableEngine();
        RegisterGames();
        SeedRandom(5);
        StartLessonForm(app);
    }
    ~JassLessonWalk() override { cg.Reset(); }
    TempProgramFolder folder;
    FakeClock clock;
    RecordingMessageSink messages;
    Tglapp app;
};

TEST_P(JassLessonWalk, RunsToItsEndAndShowsWhatItTeaches) {
    const int lesson = GetParam();
    const TLessonWalkResult r = WalkLesson(app, gtJass, lesson, "", [this] { clock.Advance(20); });
    EXPECT_TRUE(r.ended) << "after " << r.frames << " frames at section " << Tutorial().current;
    EXPECT_EQ(r.problems, std::vector<std::string>{});
    EXPECT_FALSE(cg.gs.tutorial);
    EXPECT_EQ(CardsOnTable(), 36);
    kLessons[lesson - 1](JassSt());
    std::ifstream in("proto3.txt");
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.find("Logikfehler"), std::string::npos) << line;
        EXPECT_EQ(line.find("does not load"), std::string::npos) << line;
    }
}

// "Extras" of Jass's menu offers its five lessons by their titles, and the first starts Jass.
TEST_F(JassLessonWalk, TheExtrasMenuOffersTheLessons) {
    const TShellDialogs& s = ShellDialogs();
    TutorialServices().StartNewGame = [this] { app.start_neuesspiel(3, true); };
    resetGameNames(app);
    SelectMenuGame(app, gtJass, 0);
    app.ClickElement(s.gameMenu, s.gameMenuExtras);
    app.ClickElement(s.extrasMenu, app.ElementByCaption(s.extrasMenu, app.GetFragment("f_tutorialtitel")));
    ASSERT_TRUE(app.Dialog(s.tutorialMenu)->visible);
    const char* const titles[] = {"I. Trumpf und Bedienen", "II. Schieben", "III. Obenabe, Undenufe und Slalom",
                                  "IV. Weisen und Stöck", "V. Ziel und Reihenfolge"};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(app.GetElementText(s.tutorialMenu, s.lessonButtons[i]), plat::W1252(titles[i - 1])) << i;
    app.ClickElement(s.tutorialMenu, s.lessonButtons[1]);
    ASSERT_TRUE(cg.gs.tutorial);
    EXPECT_EQ(cg.ChosenGameType(), int(gtJass));
    EXPECT_EQ(SeatCount, kJassPlayers);
    TutorialServices().EndLessonButton();
    EXPECT_FALSE(cg.gs.tutorial);
}

INSTANTIATE_TEST_SUITE_P(Lessons, JassLessonWalk, ::testing::Range(1, 6),
                         [](const auto& info) { return "Lesson" + std::to_string(info.param); });

}  // namespace
