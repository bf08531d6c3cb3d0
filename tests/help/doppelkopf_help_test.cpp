// Doppelkopf's rules, hints and lessons: the delivered files parse in German and English alike,
// with the same chapters and lessons, every question the game asks has its hint, every snapshot
// loads as a Doppelkopf table, "Extras" offers the lessons, and each lesson runs headless from its
// first section to its end and leaves on the table what it teaches.
#include "games/trick/doppelkopf.h"
#include "tests/family/lessonfixture.h"

namespace {

TEST(DoppelkopfHelpData, RulesAndHintsHaveTheSameChaptersInBothLanguages) {
    ExpectSameChaptersInBothLanguages("doppelkopf.txt", 14);
    ExpectSameChaptersInBothLanguages("doppelkopfi.txt", 5);
}

TEST(DoppelkopfHelpData, EveryPromptTheGameShowsHasItsHint) {
    ExpectAHintForEachPrompt("doppelkopfi.txt", {kDkAskReservation, kDkAskReservationKind, kDkAskSolo,
                                                 kDkAskAnnouncement, kDkAskCard});
}

TEST(DoppelkopfLessonData, BothLanguagesHoldTheSameLessonsSectionBySection) {
    ExpectTheSameLessonsInBothLanguages("doppelkopf", {"Start", "I.", "II.", "III.", "IV.", "V."});
}

TEST(DoppelkopfLessonData, EverySnapshotLoadsAsADoppelkopfTable) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    EXPECT_GE(LoadDeliveredSnapshots("dok", gtDoppelkopf), 30);
}

// A step back returns to a text through its snapshot: the one of the text that names the wedding's
// partner holds Doppelkopf's own state there (the Hochzeit, its partner found, both known as Re).
TEST(DoppelkopfLessonData, ThePartnerTextsSnapshotHoldsTheHochzeitAndItsPartner) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    DoppelkopfSt() = DoppelkopfState();
    ASSERT_TRUE(LoadSnapshotBeforeText("doppelkopf", "%3 gewinnt den Stich und ist Ihr Partner", gtDoppelkopf));
    const DoppelkopfState& st = DoppelkopfSt();
    EXPECT_EQ(st.spielart, dkNormal);
    EXPECT_EQ(st.seats[0].hochzeitspieler, 1);
    EXPECT_EQ(st.seats[0].hochzeitpartner, 3);
    EXPECT_EQ(doppelkopfparteiraw(3, 0), dkpRe);
    EXPECT_EQ(cg.gs.phase, 4);
    for (int seat = 1; seat <= kDkPlayers; ++seat)
        EXPECT_EQ(TablePile(seat).anzahl, 10) << seat;
    cg.Reset();
}

int CardsOnTable() {
    int n = TablePile(kDkStock).anzahl + TablePile(kDkTrick).anzahl;
    for (int seat = 1; seat <= kDkPlayers; ++seat)
        n += TablePile(seat).anzahl + TablePile(seat + 6).anzahl;
    return n;
}

// The Augen of the cards a seat has won.
int WonAugen(int seat) {
    int augen = 0;
    const TSpieler& won = TablePile(seat + 6);
    for (int i = 1; i <= won.anzahl; ++i)
        augen += doppelkopfkartenaugen(won.slot(i).karte);
    return augen;
}

class DoppelkopfLessonTest : public LessonFormTest {};

// "Extras" of Doppelkopf's menu offers its five lessons by their titles, and the first starts
// Doppelkopf at a table of four.
TEST_F(DoppelkopfLessonTest, TheExtrasMenuOffersTheLessons) {
    ExpectTheExtrasMenuOffers(gtDoppelkopf,
                              {"I. Trümpfe und Parteien", "II. Vorbehalt und Solo", "III. Die Hochzeit",
                               "IV. Ansagen und Fristen", "V. Sonderpunkte"},
                              kDkPlayers);
}

// What the table shows at each lesson's end: the last trick still in the middle, or taken in by its
// winner where the lesson shows what the trick decided.
TEST_F(DoppelkopfLessonTest, EachLessonRunsToItsEndAndShowsWhatItTeaches) {
    const DoppelkopfState& st = DoppelkopfSt();
    const auto lastTrick = [&](int winner, int augen) {
        ASSERT_EQ(st.stichhand.anz, 4);
        EXPECT_EQ(doppelkopftrickwinner(st.stichhand), winner);
        EXPECT_EQ(doppelkopfaugen(st.stichhand), augen);
        EXPECT_EQ(CardsOnTable(), 48);
    };
    ExpectEachLessonRunsToItsEnd({
        // A normal game: the player's ten of hearts took the trumps, then seat 3 trumped the ace of
        // clubs with the other queen of clubs and is known to all as Re.
        {"trumps", gtDoppelkopf, 1,
         [&] {
             EXPECT_EQ(st.spielart, dkNormal);
             EXPECT_EQ(doppelkopfparteiraw(3, 0), dkpRe);
             EXPECT_EQ(doppelkopfparteiraw(2, 0), dkpUnknown);
             EXPECT_EQ(TablePile(7).anzahl, 4);
             lastTrick(3, 11 + 0 + 3 + 4);
         }},
        // The player's clubs solo: the diamonds followed as a plain suit under his ace.
        {"solo", gtDoppelkopf, 2,
         [&] {
             EXPECT_EQ(st.spielart, dkClubsSolo);
             EXPECT_EQ(st.solospieler, 1);
             EXPECT_TRUE(doppelkopfiskontra(2));
             lastTrick(1, 11 + 10 + 0 + 4);
         }},
        // The player's Hochzeit: seat 3 won the second trick and became the partner.
        {"hochzeit", gtDoppelkopf, 3,
         [&] {
             EXPECT_EQ(st.spielart, dkNormal);
             EXPECT_EQ(st.seats[0].hochzeitspieler, 1);
             EXPECT_EQ(st.seats[0].hochzeitpartner, 3);
             EXPECT_FALSE(doppelkopfhochzeitpending());
             EXPECT_EQ(doppelkopfparteiraw(3, 0), dkpRe);
             EXPECT_EQ(TablePile(7).anzahl, 4);
             EXPECT_EQ(TablePile(9).anzahl, 4);
             EXPECT_EQ(CardsOnTable(), 48);
         }},
        // The player said Re, seat 2 Kontra: both parties' first level, both seats known.
        {"announcements", gtDoppelkopf, 4,
         [&] {
             EXPECT_EQ(st.seats[0].restufe, 1);
             EXPECT_EQ(st.seats[0].kontrastufe, 1);
             EXPECT_EQ(doppelkopfparteiraw(1, 0), dkpRe);
             EXPECT_EQ(doppelkopfparteiraw(2, 0), dkpKontra);
             lastTrick(1, 11 + 4 + 0 + 10);
         }},
        // The player caught seat 2's fox and won a Doppelkopf of 42.
        {"extras", gtDoppelkopf, 5,
         [&] {
             EXPECT_EQ(st.seats[1].fuchs1, 1);
             EXPECT_EQ(st.seats[1].fuchs1von, 2);
             EXPECT_EQ(st.seats[1].doppelkopf, 1);
             EXPECT_EQ(st.seats[1].doppelkopfzahl, 1);
             EXPECT_EQ(WonAugen(1), 18 + 42);
             EXPECT_EQ(TablePile(7).anzahl, 8);
             EXPECT_EQ(CardsOnTable(), 48);
         }},
    });
}

}  // namespace
