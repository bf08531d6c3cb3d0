// Skat's lessons: the delivered files hold the same lessons in German and English, every snapshot
// loads as a Skat table, "Extras" offers the lessons, each lesson runs headless from its first
// section to its end and leaves on the table what it teaches; and the lesson rows: the options every
// lesson plays with, the fan of a fixed hand, the snapshot a step back prefers and the table after a
// snapshot.
#include "core/actionpanel.h"
#include "games/trick/skat.h"
#include "tests/family/lessonfixture.h"

namespace {

const char* const kLessonCodes[] = {"Start", "I.", "II.", "III.", "IV.", "V."};

TEST(SkatLessonData, BothLanguagesHoldTheSameLessonsSectionBySection) {
    ExpectTheSameLessonsInBothLanguages("skat", {std::begin(kLessonCodes), std::end(kLessonCodes)});
}

TEST(SkatLessonData, EverySnapshotLoadsAsASkatTable) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    EXPECT_GE(LoadDeliveredSnapshots("ska", gtSkat), 30);
}

// A step back returns to a text through its snapshot: the one of the Re text holds Skat's own state
// there (seat 2's Karo Hand, the player's Kontra and seat 2's Re, the hands as dealt); the one of
// the Ramsch text the Ramsch that nobody's bid gave, with the hands as dealt.
TEST(SkatLessonData, TheSnapshotsHoldTheKontraAndTheRamsch) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    SkatSt() = SkatState();
    ASSERT_TRUE(LoadSnapshotBeforeText("skat", "%2 antwortet mit", gtSkat));
    {
        const SkatState& st = SkatSt();
        EXPECT_EQ(st.game.declarer, 2);
        EXPECT_EQ(st.game.gameType, uint32_t(sgKaro));
        EXPECT_EQ(st.game.hand, 1);
        EXPECT_EQ(st.game.kontra, 2);
        for (int seat = 1; seat <= kSkatSeats; ++seat)
            EXPECT_EQ(TablePile(seat).anzahl, 10) << seat;
        EXPECT_TRUE(PileHolds(kSkatStock, 305) && PileHolds(kSkatStock, 401));
    }
    SkatSt() = SkatState();
    ASSERT_TRUE(LoadSnapshotBeforeText("skat", "Alle haben gepasst", gtSkat));
    // The Ramsch's prelude: its last step makes the Ramsch the game played.
    EXPECT_EQ(SkatSt().state, 9);
    EXPECT_EQ(cg.gs.step, 7);
    EXPECT_EQ(SkatSt().game.ramsch, 1);
    for (int seat = 1; seat <= kSkatSeats; ++seat)
        EXPECT_EQ(TablePile(seat).anzahl, 10) << seat;
    cg.Reset();
}

// The hands, the Skat, the trick in the middle (pile 12) and the tricks won (piles 7 to 9).
int CardsOnTable() {
    int n = TablePile(kSkatStock).anzahl + TablePile(12).anzahl;
    for (int seat = 1; seat <= kSkatSeats; ++seat)
        n += TablePile(seat).anzahl + TablePile(seat + 6).anzahl;
    return n;
}

class SkatLessonTest : public LessonFormTest {};

// "Extras" of Skat's menu offers its five lessons by their titles, and the first starts Skat at a
// table of three.
TEST_F(SkatLessonTest, TheExtrasMenuOffersTheLessons) {
    ExpectTheExtrasMenuOffers(gtSkat,
                              {"I. Karten und Trümpfe", "II. Reizen", "III. Skat und Handspiel",
                               "IV. Spielansage und Spielwert", "V. Kontra und Ramsch"},
                              kSkatSeats);
}

// What the table shows at each lesson's end.
TEST_F(SkatLessonTest, EachLessonRunsToItsEndAndShowsWhatItTeaches) {
    const SkatState& st = SkatSt();
    const auto tricks = [&](int seat) { return skataugensum(st.seatTricks[seat]); };
    // The last trick still lies in the middle as the lesson's last text explains it.
    const auto lastTrick = [&](int leader, int winner, int augen) {
        ASSERT_EQ(st.trickSeq.anz, 3);
        EXPECT_EQ(skattrickwinner(st.trick, leader), winner);
        EXPECT_EQ(skataugensum(st.trickSeq), augen);
        EXPECT_EQ(CardsOnTable(), 32);
    };
    ExpectEachLessonRunsToItsEnd({
        // The player's Kreuz Hand: his Kreuz jack took 7 points, seat 3's Kreuz seven trumped his
        // Herz ace (15), and seat 2's Pik ace takes the Pik ten and the player's Pik seven (21).
        {"trumps", gtSkat, 1,
         [&] {
             EXPECT_EQ(st.game.gameType, uint32_t(sgKreuz));
             EXPECT_EQ(st.game.declarer, 1);
             EXPECT_EQ(st.game.hand, 1);
             EXPECT_EQ(tricks(1), 7);
             EXPECT_EQ(tricks(3), 15);
             lastTrick(3, 2, 21);
         }},
        // Seat 2 bid up to 20 and seat 3 up to 23; the player held and has the game for 23.
        {"bidding", gtSkat, 2,
         [&] {
             EXPECT_EQ(st.game.declarer, 1);
             EXPECT_EQ(st.game.bid[1], 23);
             EXPECT_EQ(st.game.bid[2], 20);
             EXPECT_EQ(st.game.bid[3], 23);
             EXPECT_EQ(cg.gs.prompt.code, kSkatAskSkat);
         }},
        // The Skat taken up: the Kreuz ten and the Karo seven laid away, Herz declared, the first
        // trick the player's.
        {"skat", gtSkat, 3,
         [&] {
             EXPECT_EQ(st.game.gameType, uint32_t(sgHerz));
             EXPECT_EQ(st.game.hand, 0);
             EXPECT_EQ(TablePile(kSkatStock).anzahl, 2);
             EXPECT_TRUE(PileHolds(kSkatStock, 107) && PileHolds(kSkatStock, 401));
             EXPECT_TRUE(PileHolds(1, 306));
             lastTrick(1, 1, 2 + 0 + 2);
         }},
        // Grand Hand with Schneider announced, then the Null hand shown last.
        {"declaring", gtSkat, 4,
         [&] {
             EXPECT_EQ(st.game.gameType, uint32_t(sgGrand));
             EXPECT_EQ(st.game.hand, 1);
             EXPECT_EQ(st.game.level, slSchneiderAngesagt);
             ASSERT_EQ(TablePile(1).anzahl, 10);
             EXPECT_TRUE(PileHolds(1, 101) && PileHolds(1, 402));
         }},
        // Nobody bid: Ramsch, and seat 3 trumped the Herz ace and king with the Herz jack.
        {"ramsch", gtSkat, 5,
         [&] {
             EXPECT_EQ(st.game.gameType, uint32_t(sgRamsch));
             lastTrick(1, 3, 11 + 4 + 2);
         }},
    });
}

// The back button at Re's text returns to the text before the Kontra through its snapshot: the
// game's state as it was there (no Kontra yet, no card to be played), and the lesson goes on from
// there to its end, the Kontra and Re said again.
TEST_F(SkatLessonTest, TheBackButtonReturnsToTheTextBeforeTheKontra) {
    std::string fault;
    ASSERT_TRUE(TutorialParseLessons(ReadFile(RepoDataFolder() + "/help/skatt.txt"), fault)) << fault;
    const int reText = TutorialFindSection("%2 antwortet mit") - 1;
    const int kontraText = TutorialFindSection(
                               "Sie haben die beiden h\xf6"
                               "chsten Buben") -
                           1;
    ASSERT_GT(kontraText, 0);
    ASSERT_GT(reText, kontraText);
    int backAt = -1, landed = -1, kontra = -1, play = -1, kontraAgain = 0;
    const TLessonWalkResult r = WalkLesson(app, gtSkat, 5, "", [&] {
        clock.Advance(20);
        const int current = Tutorial().current;
        if (backAt < 0 && (current == reText || current == reText + 1) && SkatSt().game.kontra == 2) {
            backAt = current;
            TutorialButtonClick(2);
            landed = Tutorial().current;
            kontra = SkatSt().game.kontra;
            play = cg.gs.prompt.playExpected;
        } else if (backAt >= 0 && current == reText && SkatSt().game.kontra == 2) {
            kontraAgain = 1;
        }
    });
    ASSERT_GE(backAt, 0);
    EXPECT_EQ(landed, kontraText);
    EXPECT_EQ(kontra, 0);
    EXPECT_EQ(play, 0);
    EXPECT_EQ(kontraAgain, 1);
    EXPECT_TRUE(r.ended) << "at section " << Tutorial().current;
    EXPECT_EQ(r.problems, std::vector<std::string>{});
    EXPECT_EQ(SkatSt().game.gameType, uint32_t(sgRamsch));
}

// --- The lesson rows -----------------------------------------------------------------------------

class SkatLessonRowsTest : public LessonFormTest {
protected:
    SkatLessonRowsTest() {
        cg.gameType = gtSkat;
        cg.gs.tutorial = 1;
    }
    ~SkatLessonRowsTest() override { Tutorial().current = 0; }
};

// Whatever the options dialog says, a lesson plays with seat 3 dealing, the cards dealt three,
// four and three, Kontra and Re after the declaration and a Ramsch when nobody bids, and without
// the questions no lesson scripts.
TEST_F(SkatLessonRowsTest, ALessonPlaysWithItsOwnOptions) {
    TSkatOptions& o = SkatSt().options;
    o.firstDealer = 1;
    o.rum = o.spitze = o.jungfrau = o.grandHand = 1;
    o.kontra = 0;
    o.kontraAfterDeclaration = 0;
    o.ramschNobodyBids = 0;
    o.trigPassedIn = 1;
    cg.gs.dealMode = 1;
    TutorialFixOptions();
    EXPECT_EQ(o.firstDealer, 3);
    EXPECT_EQ(cg.gs.dealMode, 0);
    EXPECT_EQ(o.rum + o.spitze + o.jungfrau + o.grandHand + o.trigPassedIn, 0);
    EXPECT_EQ(o.kontra, 1);
    EXPECT_EQ(o.kontraAfterDeclaration, 1);
    EXPECT_EQ(o.kontraLevels[1], 1);
    EXPECT_EQ(o.kontraLevels[2], 0);
    EXPECT_EQ(o.bockRamsch + o.ramschNobodyBids, 2);
    EXPECT_EQ(cg.seatCount, kSkatSeats);
}

// The lesson's fixed hands of its middle sections lie in the table's own fan, a little lower and
// tilted towards the player; elsewhere a hand of twelve lies in two rows.
TEST_F(SkatLessonRowsTest, AFixedHandOfTheMiddleSectionsLiesInTheTablesFan) {
    const std::string twelve = "104304208207206205203308307306404408";
    for (int section : {137, 160, 180}) {
        SCOPED_TRACE(section);
        Tutorial().current = section;
        TutorialPlaceCards(twelve);
        TSpieler fan = TablePile(1);
        CardTargetPos(fan, false, 12);
        const TSpieler& hand = TablePile(1);
        ASSERT_EQ(hand.anzahl, 12);
        EXPECT_FLOAT_EQ(hand.anker[1], fan.anker[1] - 50);
        EXPECT_FLOAT_EQ(hand.anker[3], fan.anker[3] + 5);
        for (int i = 1; i <= 12; ++i)
            for (int k = 0; k < 3; ++k) {
                EXPECT_FLOAT_EQ(hand.slot(i).pos[k], fan.slot(i).pos[k]) << i;
                EXPECT_FLOAT_EQ(hand.slot(i).rot[k], fan.slot(i).rot[k]) << i;
            }
    }
    for (int section : {136, 181}) {
        SCOPED_TRACE(section);
        Tutorial().current = section;
        TutorialPlaceCards(twelve);
        const TSpieler& hand = TablePile(1);
        EXPECT_FLOAT_EQ(hand.anker[1], 140);
        EXPECT_FLOAT_EQ(hand.slot(1).pos[1], -180);
        EXPECT_FLOAT_EQ(hand.slot(9).pos[1], -100);  // the second row
    }
}

// A step back at section 113 takes the snapshot of section 116 first; at the first text of lessons
// III to V the table of lesson I's first text, before any deal; elsewhere none is preferred.
TEST_F(SkatLessonRowsTest, AStepBackPrefersTheSnapshotsItsLessonsNeed) {
    std::string fault;
    ASSERT_TRUE(TutorialParseLessons(ReadFile(RepoDataFolder() + "/help/skatt.txt"), fault)) << fault;
    const int firstOfI = TutorialFindSection("I.");
    EXPECT_EQ(SkatLessonSnapshot(113), 116);
    for (const char* lesson : {"III.", "IV.", "V."})
        EXPECT_EQ(SkatLessonSnapshot(TutorialFindSection(lesson)), firstOfI) << lesson;
    EXPECT_EQ(SkatLessonSnapshot(TutorialFindSection("II.")), -1);
    EXPECT_EQ(SkatLessonSnapshot(50), -1);
}

// A snapshot's table, and a step back's once it is loaded, waits for the lesson's script: no card
// may be played until the lesson asks for one.
TEST_F(SkatLessonRowsTest, ASnapshotsTableWaitsForTheScript) {
    for (int when : {0, 1}) {
        cg.gs.prompt.playExpected = 1;
        if (when == 0)
            TutorialShowSkatButtons();
        else
            TutorialResetLabels(true);
        EXPECT_EQ(cg.gs.prompt.playExpected, 0) << when;
    }
    cg.gs.prompt.playExpected = 1;
    TutorialResetLabels(false);
    EXPECT_EQ(cg.gs.prompt.playExpected, 1);
}

// A fixed hand of lesson IV is an example of its own: the game played before it shows no marker.
TEST_F(SkatLessonRowsTest, AFixedHandShowsNoMarkerOfTheGameBefore) {
    const TShellDialogIds& ids = ShellDialogIds();
    SkatSt().state = 4;
    SkatSt().game.gameType = sgGrand;
    SkatSt().game.declarer = 1;
    ctlui::ShowSeatPicture(1, 5);
    ASSERT_TRUE(app.IsVisible(ids.tableDialog, ids.panelButtons[1]));
    Tutorial().current = 137;
    TutorialPlaceCards("104204108107106103102308307408");
    cg.gs.phase = 9;
    TutorialShowSkatButtons();
    for (int seat = 1; seat <= kSkatSeats; ++seat)
        EXPECT_FALSE(app.IsVisible(ids.tableDialog, ids.panelButtons[seat])) << seat;
}

}  // namespace
