// Jass's lessons: the delivered files hold the same lessons in German and English, every snapshot
// loads as a Jass table, "Extras" offers the lessons, and each lesson runs headless from its first
// section to its end and leaves on the table what it teaches.
#include "games/trick/jass.h"
#include "tests/family/lessonfixture.h"

namespace {

TEST(JassLessonData, BothLanguagesHoldTheSameLessonsSectionBySection) {
    ExpectTheSameLessonsInBothLanguages("jass", {"Start", "I.", "II.", "III.", "IV.", "V."});
}

TEST(JassLessonData, EverySnapshotLoadsAsAJassTable) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    EXPECT_GE(LoadDeliveredSnapshots("jas", gtJass), 25);
}

// A step back returns to a text through its snapshot: the one of the Weis comparison holds Jass's own
// state there (the game chosen, the Weis announced in the first trick, the trick on the table).
TEST(JassLessonData, TheWeisTextsSnapshotHoldsTheAnnouncedWeis) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    JassSt() = JassState();
    ASSERT_TRUE(LoadSnapshotBeforeText("jass", "Nach dem ersten Stich", gtJass));
    const JassState& st = JassSt();
    EXPECT_EQ(st.trumpType, 2);
    EXPECT_EQ(st.weisValue[1], 50);
    EXPECT_EQ(st.weisWinner, 1);
    EXPECT_EQ(TablePile(kJassTrick).anzahl, 4);
    cg.Reset();
}

int CardsOnTable() {
    int n = TablePile(kJassDeck).anzahl + TablePile(kJassTrick).anzahl;
    for (int seat = 1; seat <= kJassPlayers; ++seat)
        n += TablePile(seat).anzahl + TablePile(seat + 6).anzahl;
    return n;
}

class JassLessonTest : public LessonFormTest {};

// "Extras" of Jass's menu offers its five lessons by their titles, and the first starts Jass.
TEST_F(JassLessonTest, TheExtrasMenuOffersTheLessons) {
    ExpectTheExtrasMenuOffers(gtJass,
                              {"I. Trumpf und Bedienen", "II. Schieben", "III. Obenabe, Undenufe und Slalom",
                               "IV. Weisen und Stöck", "V. Ziel und Reihenfolge"},
                              kJassPlayers);
}

// What the table shows at each lesson's end. Seats 1 and 3 play against 2 and 4.
TEST_F(JassLessonTest, EachLessonRunsToItsEndAndShowsWhatItTeaches) {
    const JassState& st = JassSt();
    ExpectEachLessonRunsToItsEnd({
        // Hearts: the partner's jack took the ace and the nine (20 + 14 + 11), the player's ace of
        // spades the king (11 + 4).
        {"trumps", gtJass, 1,
         [&] {
             EXPECT_EQ(st.trumpType, 3);
             EXPECT_EQ(st.trickPts[3], 45);
             EXPECT_EQ(st.trickPts[1], 15);
             EXPECT_EQ(CardsOnTable(), 36);
         }},
        // Pushed: the partner chose diamonds, the player still led, the partner trumped the ace
        // of clubs with the jack (4 + 11 + 20).
        {"pushing", gtJass, 2,
         [&] {
             EXPECT_EQ(st.trumpType, 4);
             EXPECT_EQ(st.firstSeat, 1);
             EXPECT_EQ(st.trickPts[3], 35);
             EXPECT_EQ(st.trickPts[2] + st.trickPts[4], 0);
         }},
        // Slalom from the top: the ace took the first trick, the six the second.
        {"slalom", gtJass, 3,
         [&] {
             EXPECT_EQ(st.trumpType, jgSlalomObenabe);
             EXPECT_EQ(st.tricksDone, 1);
             EXPECT_GT(st.trickPts[1], 0);
             EXPECT_EQ(st.trickPts[2] + st.trickPts[3] + st.trickPts[4], 0);
         }},
        // The player's four in sequence had precedence; the partner showed his three, the
        // opponents scored no Weis.
        {"weis", gtJass, 4,
         [&] {
             EXPECT_EQ(st.trumpType, 2);
             EXPECT_EQ(st.weisPts[1], 50);
             EXPECT_EQ(st.weisPts[3], 20);
             EXPECT_EQ(st.weisPts[2] + st.weisPts[4], 0);
             EXPECT_EQ(st.trickPts[1], 11);
         }},
        // King and queen of trumps from the player's hand: Stöck, booked with the king's trick.
        {"stoeck", gtJass, 5,
         [&] {
             EXPECT_EQ(st.trumpType, 3);
             EXPECT_EQ(st.stoeckPts[1], 20);
             EXPECT_EQ(st.trickPts[2], 14);
             EXPECT_EQ(st.trickPts[1], 14);
             EXPECT_EQ(CardsOnTable(), 36);
         }},
    });
}

}  // namespace
