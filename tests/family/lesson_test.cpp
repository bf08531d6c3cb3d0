// War's and Old Maid's lessons: both languages hold the same sections, the lesson dialog offers
// each game's two lessons, every delivered snapshot loads, and each lesson runs headless from its
// first section to its end through the real main form with the table it teaches.
#include "games/family/oldmaid.h"
#include "games/family/war.h"
#include "tests/family/lessonfixture.h"

namespace {

TEST(FamilyLessonData, BothLanguagesHoldTheSameTwoLessonsSectionBySection) {
    for (const std::string game : {"war", "oldmaid"})
        ExpectTheSameTwoLessonsInBothLanguages(game);
}

// Snapshots carry the game's code; each loads as its game.
TEST(FamilyLessonData, EverySnapshotLoads) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    EXPECT_GE(LoadDeliveredSnapshots("war", gtWar), 8);
    EXPECT_GE(LoadDeliveredSnapshots("oma", gtOldMaid), 8);
}

using FamilyLessons = LessonFormTest;

TEST_F(FamilyLessons, TheLessonDialogOffersEachGamesTwoLessons) {
    ExpectTheLessonDialogOffers(gtWar, "I. Die Schlacht", "II. Der Krieg");
    ExpectTheLessonDialogOffers(gtOldMaid, "I. Paare und Ziehen", "II. Der Schwarze Peter");
}

const std::vector<LessonCase> kLessons = {
    // The player's king of clubs took seat 2's eight of hearts onto the player's won cards.
    {"War1", gtWar, 1,
     [] {
         EXPECT_EQ(TablePile(7).anzahl, 2);
         EXPECT_TRUE(PileHolds(7, 106) && PileHolds(7, 302));
         EXPECT_EQ(TablePile(1).anzahl + TablePile(2).anzahl + TablePile(7).anzahl + TablePile(8).anzahl, 52);
     }},
    // The war: two sevens, three face-down cards each, the ace of hearts over the ten of clubs.
    {"War2", gtWar, 2,
     [] {
         EXPECT_EQ(TablePile(7).anzahl, 10);
         for (int code : {201, 401, 308, 107})
             EXPECT_TRUE(PileHolds(7, code)) << code;
         EXPECT_EQ(TablePile(1).anzahl + TablePile(2).anzahl + TablePile(7).anzahl + TablePile(8).anzahl, 52);
     }},
    // Kings laid in the opening, the nines after the draw from seat 3; the player keeps the turn.
    {"OldMaid1", gtOldMaid, 1,
     [] {
         EXPECT_EQ(OldMaidDiscardPile(1), 15);
         for (int code : {106, 306, 203, 303})
             EXPECT_TRUE(PileHolds(15, code)) << code;
         EXPECT_TRUE(PileHolds(16, 108) && PileHolds(16, 408));
         EXPECT_EQ(TablePile(3).anzahl, 0);
         EXPECT_EQ(cg.gs.akspieler, 1);
     }},
    // Only seat 2 is left holding a card: the queen of spades.
    {"OldMaid2", gtOldMaid, 2,
     [] {
         EXPECT_EQ(TablePile(1).anzahl, 0);
         EXPECT_EQ(TablePile(3).anzahl, 0);
         ASSERT_EQ(TablePile(2).anzahl, 1);
         EXPECT_TRUE(PileHolds(2, 205));
     }},
};

TEST_F(FamilyLessons, EachLessonRunsToItsEndAndShowsWhatItTeaches) {
    ExpectEachLessonRunsToItsEnd(kLessons);
}

// "Zurück" loads the table of the text before, and the game's own round state comes back with it:
// War's wars and face-down war cards, Old Maid's opening in which every seat lays its pairs. The
// lesson then runs on to its end as before.
TEST_F(FamilyLessons, AStepBackBringsTheGamesOwnStateOfTheEarlierTextBack) {
    const TShellDialogs& s = ShellDialogs();
    const struct {
        const char* name;
        int game, lesson;
        const char* backFrom;  // the text at which "Zurueck" is pressed
        std::function<void()> check;
    } cases[] = {
        // Back from the ten cards won to the fourth cards turned: no war won yet, the player's
        // seven and ace lie face up and the three war cards between them face down.
        {"War2", gtWar, 2, "Sie gewinnen alle zehn Karten",
         [] {
             EXPECT_EQ(WarSt().wars[1], 0);
             ASSERT_EQ(TablePile(15).anzahl, 5);
             for (int i = 1; i <= 5; ++i)
                 EXPECT_EQ(WarCardVisible(15, i), i == 1 || i == 5) << i;
         }},
        // Back from the first draw to the opening, where the seats still lay down their pairs.
        {"OldMaid1", gtOldMaid, 1, "Jetzt ziehen Sie eine Karte",
         [] { EXPECT_EQ(OldMaidSt().opening, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool steppedBack = false;
        const TLessonWalkResult r = WalkLesson(app, c.game, c.lesson, "", [&] {
            clock.Advance(20);
            const TTutorialState& t = Tutorial();
            if (steppedBack || !cg.gs.tutorial || t.current < 0 || t.current >= t.count ||
                t.sections[t.current].text.rfind(c.backFrom, 0) != 0 || FlightsInProgress > 0)
                return;
            steppedBack = true;
            app.ClickElement(s.tutorialPanel, s.tutorialBack);
            c.check();
        });
        EXPECT_TRUE(steppedBack);
        EXPECT_TRUE(r.ended) << "at section " << Tutorial().current;
        EXPECT_EQ(r.problems, std::vector<std::string>{});
    }
}

// The snapshot generator's walk: every text gets its snapshot (Old Maid's computer player keeps no
// memory file, which once failed every save of the game), each loads, and the lesson still ends.
TEST_F(FamilyLessons, MakesASnapshotAtEveryTextThatLoadsAgain) {
    ExpectASnapshotAtEveryTextThatLoadsAgain(kLessons);
}

}  // namespace
