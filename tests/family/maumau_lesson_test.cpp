// Mau-Mau's and Schwimmen's lessons: both languages hold the same sections, the lesson dialog
// offers each game's two lessons, every delivered snapshot loads, a lesson's snapshot brings Mau-Mau's
// markers back, and each lesson runs headless from its first section to its end through the real
// main form with the table it teaches.
#include <algorithm>

#include "core/actionpanel.h"
#include "games/family/maumau.h"
#include "games/family/schwimmen.h"
#include "tests/family/lessonfixture.h"

namespace {

// The cards of a pile as codes (suit digit, two rank digits), in pile order.
std::vector<int> PileCodes(int pile) {
    std::vector<int> codes;
    const TSpieler& p = TablePile(pile);
    for (int i = 1; i <= p.anzahl; ++i)
        codes.push_back(p.slot(i).karte.suit * 100 + p.slot(i).karte.rank);
    return codes;
}

std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(MauMauSchwimmenLessonData, BothLanguagesHoldTheSameTwoLessonsSectionBySection) {
    for (const std::string game : {"crazyeights", "schwimmen"})
        ExpectTheSameTwoLessonsInBothLanguages(game);
}

// A lesson shows the player no answer buttons: the player only clicks cards and piles, and every
// answer of the player's prompts is a move of the lesson itself.
TEST(MauMauSchwimmenLessonData, ThePlayerOnlyClicksCardsAndPiles) {
    for (const std::string game : {"crazyeights", "schwimmen"})
        for (const std::string folder : {"", "en/"}) {
            const auto moves = LessonPlayerMoves(ReadFile(RepoDataFolder() + "/help/" + folder + game + "t.txt"));
            int count = 0;
            for (const auto& [section, list] : moves)
                for (const std::string& move : list) {
                    ++count;
                    const std::string verb = move.substr(0, move.find(' '));
                    EXPECT_TRUE(verb == "discard" || verb == "take" || verb == "pick")
                        << folder << game << " section " << section << ": " << move;
                }
            EXPECT_GE(count, 4) << folder << game;
        }
}

TEST(MauMauSchwimmenLessonData, EverySnapshotLoads) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    EXPECT_GE(LoadDeliveredSnapshots("crz", gtMauMau), 8);
    EXPECT_GE(LoadDeliveredSnapshots("swi", gtSchwimmen), 8);
}

using MauMauSchwimmenLessons = LessonFormTest;

TEST_F(MauMauSchwimmenLessons, TheLessonDialogOffersEachGamesTwoLessons) {
    ExpectTheLessonDialogOffers(gtMauMau, "I. Farbe oder Wert", "II. Sonderkarten");
    ExpectTheLessonDialogOffers(gtSchwimmen, "I. Karten tauschen", "II. Schieben und Klopfen");
}

// Every card of the deck is still on the table: hands, stock and discards (Mau-Mau's holding pile,
// Schwimmen's middle and the piles of its renewal).
int CardsOnTable(std::initializer_list<int> piles) {
    int n = 0;
    for (int p : piles)
        n += TablePile(p).anzahl;
    return n;
}

const std::vector<LessonCase> kLessons = {
    // King of hearts on the nine (suit), ten of diamonds on the ten of hearts (rank), the queen of
    // spades drawn and laid on the queen of diamonds, then the last card announced before the jack.
    {"MauMau1", gtMauMau, 1,
     [] {
         EXPECT_EQ(PileCodes(kMauMauDiscards), (std::vector<int>{303, 306, 307, 407, 405, 205, 212, 210, 110, 104}));
         EXPECT_EQ(PileCodes(1), std::vector<int>{213});
         EXPECT_EQ(PileCodes(2), std::vector<int>{109});
         EXPECT_EQ(MauMauSt().mausagt[1], 1);
         EXPECT_EQ(MauMauSt().mausagt[2], 1);
         EXPECT_EQ(CardsOnTable({1, 2, kMauMauStock, kMauMauDiscards, kMauMauHolding}), 52);
     }},
    // Seat 2's seven made the player draw two (the three of diamonds and the six of clubs); the ace
    // made seat 2 sit out, so the eight followed at once; diamonds wished, seat 2 followed with the
    // king of diamonds.
    {"MauMau2", gtMauMau, 2,
     [] {
         EXPECT_EQ(PileCodes(kMauMauDiscards), (std::vector<int>{312, 304, 301, 308, 102, 406}));
         EXPECT_EQ(Sorted(PileCodes(1)), (std::vector<int>{113, 213, 405, 410}));
         EXPECT_EQ(Sorted(PileCodes(2)), (std::vector<int>{110, 209, 211}));
         EXPECT_EQ(CardsOnTable({1, 2, kMauMauStock, kMauMauDiscards, kMauMauHolding}), 52);
     }},
    // The hand kept, seat 2 exchanged all three cards, the player's eight of clubs for the ace of
    // hearts: 30.
    {"Schwimmen1", gtSchwimmen, 1,
     [] {
         EXPECT_EQ(Sorted(PileCodes(1)), (std::vector<int>{303, 306, 308}));
         EXPECT_EQ(SchwimmenPileValue(1), 300);
         EXPECT_EQ(Sorted(PileCodes(2)), (std::vector<int>{206, 207, 403}));
         EXPECT_EQ(Sorted(PileCodes(kSwimMiddle)), (std::vector<int>{102, 105, 401}));
     }},
    // New cards for the dealer, two passes renewed the middle, seat 2 knocked, the player's last
    // turn made 31.
    {"Schwimmen2", gtSchwimmen, 2,
     [] {
         EXPECT_EQ(Sorted(PileCodes(1)), (std::vector<int>{405, 407, 408}));
         EXPECT_EQ(SchwimmenPileValue(1), 310);
         EXPECT_EQ(SchwimmenSt().knocked, 1);
         EXPECT_EQ(SchwimmenSt().knocker, 2);
         EXPECT_EQ(Sorted(PileCodes(kSwimMiddle)), (std::vector<int>{106, 201, 306}));
         EXPECT_EQ(CardsOnTable({1, 2, kSwimStock, kSwimMiddle, kSwimDiscards, kSwimAside}), 32);
     }},
};

// The games log a refused move with "nicht" ("wird nicht angeboten", "darf nicht gelegt werden",
// "liegt nicht in der Mitte").
TEST_F(MauMauSchwimmenLessons, EachLessonRunsToItsEndAndShowsWhatItTeaches) {
    ExpectEachLessonRunsToItsEnd(kLessons, {"nicht"});
}

// A lesson loads its table as a snapshot once the deal is over: Mau-Mau's markers show the
// direction of play and the suit to follow of the card turned up, and follow the cards played.
TEST_F(MauMauSchwimmenLessons, ALessonSnapshotBringsMauMausMarkersBack) {
    SelectMenuGame(app, gtMauMau, 0);
    cg.gameType = gtMauMau;
    ASSERT_TRUE(TutorialLoadLessons("crazyeightst.txt"));
    int at = -1;
    for (int i = 0; i < Tutorial().count && at < 0; ++i)
        if (Tutorial().sections[i].kind == 9 && Tutorial().sections[i].param1 == 1)
            at = i;
    ASSERT_GE(at, 0);
    const TShellDialogIds& ids = ShellDialogIds();
    for (int i = 1; i <= 6; ++i)
        ctlui::SetVisible(ids.tableDialog, ids.panelIndicators[i], false);
    cg.gs.tutorial = 1;
    Tutorial().current = at;
    TutorialSectionActions();
    EXPECT_EQ(cg.gs.phase, 4);
    EXPECT_EQ(PileCodes(kMauMauDiscards), std::vector<int>{303});
    EXPECT_TRUE(app.IsVisible(ids.tableDialog, ids.panelIndicators[1]));  // clockwise
    EXPECT_FALSE(app.IsVisible(ids.tableDialog, ids.panelIndicators[2]));
    EXPECT_TRUE(app.IsVisible(ids.tableDialog, ids.panelIndicators[6]));  // hearts to follow
    ASSERT_TRUE(MauMauServices().SuitPicture);
    EXPECT_EQ(app.Element(ids.tableDialog, ids.panelIndicators[6])->variant, MauMauServices().SuitPicture(3));
    // A card that has landed turns the marker to its suit at once, not only at the next prompt: a
    // lesson holds the table in between.
    TablePile(kMauMauTop).slot(1).karte = makek(rkThree, 1);
    cg.gs.promptKind = mmCardPlayed;
    maumau::FrameStep(cg.gs);
    EXPECT_EQ(app.Element(ids.tableDialog, ids.panelIndicators[6])->variant, MauMauServices().SuitPicture(1));
    TutorialEnd();
}

// The snapshot generator's walk: every text gets its snapshot, each loads, and the lesson still ends.
TEST_F(MauMauSchwimmenLessons, MakesASnapshotAtEveryTextThatLoadsAgain) {
    ExpectASnapshotAtEveryTextThatLoadsAgain(kLessons);
}

}  // namespace
