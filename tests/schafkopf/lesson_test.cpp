// Schafkopf's lessons: the delivered files hold the same lessons in German and English, every
// snapshot loads as a Schafkopf table, "Extras" offers the lessons, and each lesson runs headless
// from its first section to its end and leaves on the table what it teaches.
#include "games/trick/schafkopf.h"
#include "tests/family/lessonfixture.h"

namespace {

TEST(SchafkopfLessonData, BothLanguagesHoldTheSameLessonsSectionBySection) {
    ExpectTheSameLessonsInBothLanguages("schafkopf", {"Start", "I.", "II.", "III.", "IV.", "V."});
}

TEST(SchafkopfLessonData, EverySnapshotLoadsAsASchafkopfTable) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    EXPECT_GE(LoadDeliveredSnapshots("shk", gtSchafkopf), 15);
}

// A step back returns to a text through its snapshot: the one of the Re text holds Schafkopf's own
// state there (the game chosen by seat 4, the player's Kontra, the hands as dealt).
TEST(SchafkopfLessonData, TheReTextsSnapshotHoldsTheGameAndTheKontra) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    SchafkopfSt() = SchafkopfState();
    ASSERT_TRUE(LoadSnapshotBeforeText("schafkopf", "%4 hat alle vier Buben", gtSchafkopf));
    const SchafkopfState& st = SchafkopfSt();
    EXPECT_EQ(st.current.type, skgFarbsolo);
    EXPECT_EQ(st.current.suit, 1);
    EXPECT_EQ(st.highestBidder, 4);
    EXPECT_EQ(st.kontraLevel, 1);
    EXPECT_EQ(cg.gs.phase, 8);
    for (int seat = 1; seat <= kSkfPlayers; ++seat)
        EXPECT_EQ(TablePile(seat).anzahl, 8) << seat;
    cg.Reset();
}

int CardsOnTable() {
    int n = TablePile(kSkfDeck).anzahl + TablePile(kSkfTrick).anzahl;
    for (int seat = 1; seat <= kSkfPlayers; ++seat)
        n += TablePile(seat).anzahl + TablePile(seat + 6).anzahl;
    return n;
}

class SchafkopfLessonTest : public LessonFormTest {};

// "Extras" of Schafkopf's menu offers its five lessons by their titles, and the first starts
// Schafkopf.
TEST_F(SchafkopfLessonTest, TheExtrasMenuOffersTheLessons) {
    ExpectTheExtrasMenuOffers(gtSchafkopf,
                              {"I. Trumpf und Kartenfolge", "II. Reizen und Spielwahl",
                               "III. Rufspiel und gerufenes As", "IV. Kontra und Re", "V. Ramsch"},
                              kSkfPlayers);
}

// What the table shows at each lesson's end: the last trick still lies in the middle.
TEST_F(SchafkopfLessonTest, EachLessonRunsToItsEndAndShowsWhatItTeaches) {
    const SchafkopfState& st = SchafkopfSt();
    const auto lastTrick = [&](int winner, int augen) {
        ASSERT_EQ(st.trick.anz, 4);
        EXPECT_EQ(schafkopftrickwinner(st.trick), winner);
        EXPECT_EQ(schafkopfaugen(st.trick), augen);
        EXPECT_EQ(CardsOnTable(), 32);
    };
    ExpectEachLessonRunsToItsEnd({
        // The player's Herz solo: his Eichel-Ober took the trumps (8 Augen), then the Herz nine of
        // seat 4, void in Gras, took his Gras-Sau and the Zehn.
        {"trumps", gtSchafkopf, 1,
         [&] {
             EXPECT_EQ(st.current.type, skgFarbsolo);
             EXPECT_EQ(st.current.suit, suHearts);
             EXPECT_EQ(st.lonePlayer, 1);
             EXPECT_EQ(TablePile(7).anzahl, 4);
             lastTrick(4, 21);
         }},
        // Seat 3 gave way: the player's Wenz, his Eichel-Unter over the Herz-Ober thrown off.
        {"bidding", gtSchafkopf, 2,
         [&] {
             EXPECT_EQ(st.current.type, skgWenz);
             EXPECT_EQ(st.current.tout, 0);
             EXPECT_EQ(st.highestBidder, 1);
             lastTrick(1, 2 + 3 + 0 + 2);
         }},
        // The Gras-Sau called: seat 3 holds it, had to play it on the Gras led and took the trick.
        {"rufspiel", gtSchafkopf, 3,
         [&] {
             EXPECT_EQ(st.current.type, skgRufspiel);
             EXPECT_EQ(st.current.suit, 2);
             EXPECT_EQ(st.partner, 3);
             EXPECT_EQ(st.calledAcePlayed, 1);
             lastTrick(3, 4 + 10 + 11 + 0);
         }},
        // Seat 4's Eichel solo, the player's Kontra, seat 4's Re.
        {"kontra", gtSchafkopf, 4,
         [&] {
             EXPECT_EQ(st.current.type, skgFarbsolo);
             EXPECT_EQ(st.current.suit, 1);
             EXPECT_EQ(st.highestBidder, 4);
             EXPECT_EQ(st.kontraLevel, 2);
         }},
        // Nobody played: Ramsch, and seat 2 had to take the Schellen-Sau and the Zehn.
        {"ramsch", gtSchafkopf, 5,
         [&] {
             EXPECT_EQ(st.current.type, skgRamsch);
             lastTrick(2, 11 + 10);
         }},
    });
}

}  // namespace
