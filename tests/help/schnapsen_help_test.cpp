// Schnapsen's and Sechsundsechzig's rules, hints and lessons: the delivered files parse in German
// and English alike, every prompt the game shows has its hint, every lesson snapshot loads, and
// each lesson runs headless from its first section to its end with the table it teaches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/controller.h"
#include "core/help.h"
#include "core/tutorial.h"
#include "games/games.h"
#include "games/trick/schnapsen.h"
#include "table/glu.h"
#include "tests/help/helpfiles.h"
#include "tests/shell/shellfixture.h"
#include "tests/help/lessonwalk.h"
#include "tools/lessondriver.h"

namespace {

const char* const kGames[] = {"schnapsen", "66"};

TEST(SchnapsenHelpData, RulesAndHintsHaveTheSameChaptersInBothLanguages) {
    for (const std::string game : kGames)
        for (const std::string suffix : {"", "i"})
            ExpectSameChaptersInBothLanguages(game + suffix + ".txt", suffix.empty() ? 10 : 4);
}

// The card play (103) and the lead with the exchange (106), the closing (107) or both (108)
// offered: the codes the game's prompt row stores.
TEST(SchnapsenHelpData, EveryPromptTheGameShowsHasItsHint) {
    for (const std::string game : kGames)
        ExpectAHintForEachPrompt(game + "i.txt", {kSnpPromptMove, kSnpPromptExchange, kSnpPromptClose, kSnpPromptBoth});
}

TEST(SchnapsenLessonData, BothLanguagesHoldTheSameLessonsSectionBySection) {
    for (const std::string game : kGames)
        ExpectTheSameLessonsInBothLanguages(game, {"Start", "I.", "II.", "III.", "IV.", "V."});
}

TEST(SchnapsenLessonData, EverySnapshotLoadsAsItsVariant) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    int loaded[2] = {};
    for (const auto& e : std::filesystem::directory_iterator(RepoDataFolder() + "/help")) {
        const std::string name = e.path().filename().string();
        const std::string code = name.substr(name.find('.') + 1);
        if (name.rfind("tut", 0) != 0 || (code != "snp" && code != "66_"))
            continue;
        const bool sixtySix = code == "66_";
        cg.Reset();
        cg.gameType = gtSchnapsen;
        GameNames().Reset();
        if (sixtySix)
            GameNames().CopyEntry(gtSechsundsechzig, gtSchnapsen);
        EXPECT_TRUE(cg.LoadGame(RepoDataFolder() + "/help/" + name.substr(0, name.find('.')))) << name;
        EXPECT_EQ(cg.gs.sixtySixFlag != 0, sixtySix) << name;
        ++loaded[sixtySix ? 1 : 0];
    }
    EXPECT_GE(loaded[0], 10);
    EXPECT_GE(loaded[1], 10);
    cg.Reset();
}

TKarte Card(int code) {
    return makek(code % 100, code / 100);
}

bool PileHolds(int pile, int code) {
    const TSpieler& p = TablePile(pile);
    for (int i = 1; i <= p.anzahl; ++i)
        if (ksame(p.slot(i).karte, Card(code)))
            return true;
    return false;
}

// What the table shows at a lesson's end: the lesson did what it teaches. One entry per lesson.
struct LessonCase {
    std::function<void(bool sixtySix)> check;
};

const LessonCase kLessons[] = {
    // The player's ace of spades took seat 2's king: 15 Augen in seat 1's won cards.
    {[](bool) { EXPECT_EQ(SchnapsenPilePoints(7), 15); }},
    // Closed talon: seat 2 had to take the jack of clubs with its ace, the player the king of
    // spades with the ten.
    {[](bool) {
         EXPECT_TRUE(SchnapsenSt().closed);
         EXPECT_TRUE(PileHolds(8, 108));
         EXPECT_TRUE(PileHolds(7, 207) && PileHolds(7, 206));
     }},
    // The exchange card lies open under the talon, the king of hearts went to the player.
    {[](bool sixtySix) {
         ASSERT_EQ(TablePile(kSnpTrump).anzahl, 1);
         EXPECT_TRUE(ksame(TablePile(kSnpTrump).slot(1).karte, Card(sixtySix ? 303 : 304)));
         EXPECT_TRUE(PileHolds(1, 306));
     }},
    // The forty in trumps counts after the first trick: 13 + 40 + 6.
    {[](bool) {
         EXPECT_EQ(SchnapsenSt().marriagePoints[0], 40);
         SchnapsenUpdateTotals();
         EXPECT_EQ(SchnapsenSt().total[0], 59);
     }},
    // The player closed with seat 2 on no Augen, and seat 2 had to follow with the queen.
    {[](bool) {
         EXPECT_EQ(SchnapsenSt().closer, 1);
         EXPECT_EQ(SchnapsenSt().atClosing[1], 0);
         EXPECT_TRUE(PileHolds(7, 105));
     }},
};

class SchnapsenLessonWalk : public ::testing::TestWithParam<std::tuple<bool, int>> {
protected:
    SchnapsenLessonWalk() : folder(true), app(false, 18) {
        InstallTableEngine();
        RegisterGames();
        SeedRandom(5);
        StartLessonForm(app);
    }
    ~SchnapsenLessonWalk() override { cg.Reset(); }
    TempProgramFolder folder;
    FakeClock clock;
    RecordingMessageSink messages;
    Tglapp app;
};

TEST_P(SchnapsenLessonWalk, RunsToItsEndAndShowsWhatItTeaches) {
    const auto [sixtySix, lesson] = GetParam();
    const LessonCase& c = kLessons[lesson - 1];
    const TLessonWalkResult r =
        WalkLesson(app, sixtySix ? int(gtSechsundsechzig) : int(gtSchnapsen), lesson, "", [this] { clock.Advance(20); });
    EXPECT_TRUE(r.ended) << "after " << r.frames << " frames at section " << Tutorial().current;
    EXPECT_EQ(r.problems, std::vector<std::string>{});
    EXPECT_FALSE(cg.gs.tutorial);
    EXPECT_EQ(cg.gs.sixtySixFlag != 0, sixtySix);
    EXPECT_EQ(TablePile(1).anzahl + TablePile(2).anzahl + TablePile(7).anzahl + TablePile(8).anzahl +
                  TablePile(kSnpTalon).anzahl + TablePile(kSnpTrump).anzahl + TablePile(kSnpTrick).anzahl,
              sixtySix ? 24 : 20);
    c.check(sixtySix);
    ExpectNoLessonFaultsLogged();
}

// The snapshot generator's walk: every text of the lesson gets its snapshot, and the lesson still
// runs to its end.
TEST_P(SchnapsenLessonWalk, MakesItsSnapshots) {
    const auto [sixtySix, lesson] = GetParam();
    const std::string out = folder.File("snapshots");
    std::filesystem::create_directories(out);
    const TLessonWalkResult r = WalkLesson(app, sixtySix ? int(gtSechsundsechzig) : int(gtSchnapsen), lesson, out,
                                           [this] { clock.Advance(20); });
    EXPECT_TRUE(r.ended) << "at section " << Tutorial().current;
    EXPECT_EQ(r.problems, std::vector<std::string>{});
    ExpectSnapshotsWritten(r, out, 3, sixtySix ? "66_" : "snp");
}

INSTANTIATE_TEST_SUITE_P(Lessons, SchnapsenLessonWalk,
                         ::testing::Combine(::testing::Bool(), ::testing::Range(1, 6)), [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Sechsundsechzig" : "Schnapsen") +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
