// Texas Hold'em: the odd unit of a tied pot stays with the seats sharing that pot, and the
// high-score list of the collection's dialog shows each result in words with the name fitted.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/controller.h"
#include "games/casino/poker_rules.h"
#include "games/games.h"
#include "platform/encoding.h"
#include "framework/qlxfonts.h"
#include "shell/diagcreate.h"
#include "tests/looks/shapedgui.h"
#include "tests/poker/potseats.h"

using namespace poker;

namespace {

using S = PotSeatRow;

struct OddCase {
    const char* name;
    std::vector<S> seats;
    std::vector<int32_t> paid;  // winnings and stake handed back, per seat
    bool fallback;
};

// Worked by hand: each pot's shares rounded down, its odd units to the highest seat sharing it.
TEST(PokerFinish, TheOddUnitOfAPotGoesToASeatSharingIt) {
    const std::vector<OddCase> cases = {
        {"not to the seat that only takes back its uncalled bet: main pot 20 + 20 + 5 + 20 = 65 is "
         "shared 32 and 33, seat 4 takes back its 80",
         {{20, 1, 9}, {20, 1, 9}, {5, 2, 1}, {100, 1, 2}},
         {32, 33, 0, 80},
         false},
        {"not to the winner of the side pot: main pot 5 x 10 - 5 = 45 shared 22 and 23, side pot 80 to "
         "seat 4",
         {{10, 1, 9}, {10, 1, 9}, {5, 2, 1}, {50, 1, 5}, {50, 1, 3}},
         {22, 23, 0, 80, 0},
         false},
        {"each tied pot pays its own odd unit: main pot 4 x 5 + 2 = 22 to seats 1, 2, 3 (7, 7, 8), side "
         "pot 2 + 2 + 1 = 5 to seats 1 and 2 (2 and 3)",
         {{7, 1, 9}, {7, 1, 9}, {5, 1, 9}, {6, 2, 1}, {2, 2, 1}},
         {9, 10, 8, 0, 0},
         false},
        {"a tied side pot behind a main pot won alone: main 4 x 4 = 16 to seat 4, side 3 + 3 + 1 = 7 "
         "shared 3 and 4",
         {{7, 1, 5}, {7, 1, 5}, {5, 2, 1}, {4, 1, 9}},
         {3, 4, 0, 16},
         false},
        {"by layers, a folded seat holding the top stake: main pot 5 + 4 x 2 = 13 to seats 2 and 3 (6 and "
         "7), side pot 6 to seat 4, seat 1 takes back its top 3",
         {{9, 2, 1}, {3, 1, 9}, {3, 1, 9}, {6, 1, 5}, {1, 2, 1}},
         {3, 6, 7, 6, 0},
         true},
    };
    for (const OddCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TPotDivision d = DividePot(Seats(c.seats));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.fallback, c.fallback);
        std::vector<int32_t> paid;
        for (const TPotShare& s : d.shares)
            paid.push_back(s.winnings + s.refund);
        EXPECT_EQ(paid, c.paid);
    }
}

// The same through the table: the seats' winnings written for the payout and its text.
TEST(PokerFinish, SplitPotWritesThePotsOwnOddUnit) {
    TPokerTable t;
    t.n = 4;
    TPokerHandResult hands[poker::kMaxSeats + 1];
    const int32_t stakes[] = {0, 20, 20, 5, 100};
    const uint8_t states[] = {0, ssInHand, ssInHand, ssFolded, ssInHand};
    const int strength[] = {0, 9, 9, 1, 2};
    for (int s = 1; s <= 4; ++s) {
        t.seats[s].state = states[s];
        t.seats[s].setsum = stakes[s];
        hands[s].category = strength[s];
    }
    ASSERT_TRUE(PokerSplitPot(t, hands));
    EXPECT_EQ(t.seats[1].winnings, 32);
    EXPECT_EQ(t.seats[2].winnings, 33);
    EXPECT_EQ(t.seats[4].winnings, 80);
}

// The high-score dialog of the collection's main form, drawn offscreen.
class PokerHighscoreListGL : public ShapedGuiTest {
protected:
    PokerHighscoreListGL() : ShapedGuiTest(kCollectionEdition) {}
};

TEST_P(PokerHighscoreListGL, ShowsTheResultInWordsAndTheNameFittedToItsColumn) {
    const TShellDialogs& s = ShellDialogs();
    RegisterGames();
    cg.gameType = gtPoker;
    cg.gs.optionsGameType = gtPoker;
    cg.gs.potLimitFlag = 0;
    cg.gs.splitLimitFlag = 0;
    const std::string longName = "Maximiliane Alexandrina von Hohenzollern-Sigmaringen";
    struct Entry {
        std::string name;
        int32_t score;
    };
    const Entry entries[] = {{"Anna", 61488}, {longName, 51501}, {"Bert", 33520}};
    for (int p = 1; p <= 10; ++p) {
        THighscoreEntry& e = cg.highscores.At(gtPoker, 1, p);
        e.empty = p > 3;
        e.name = p > 3 ? "" : entries[p - 1].name;
        e.score = p > 3 ? 0 : entries[p - 1].score;
    }
    const int d = s.highscore;
    app.buildhighscore(1);
    ShowAlone(d);
    const TQLXElement& list = app.Dialog(d)->El(s.highscoreList);
    std::vector<std::string> cells;
    for (int i = 1; i <= list.Stringscount; ++i)
        cells.push_back(app.GetListString(d, s.highscoreList, i));
    ASSERT_EQ(cells.size(), 5u * 12);
    // Row p: "!", "p.", name, "!", result.
    const auto name = [&](int p) { return cells[static_cast<size_t>(5 * p + 2)]; };
    const auto result = [&](int p) { return cells[static_cast<size_t>(5 * p + 4)]; };
    EXPECT_EQ(result(1), plat::W1252("1. Platz nach 12 Spielen (Anfänger)"));
    EXPECT_EQ(result(2), plat::W1252("2. Platz nach 1 Spiel (Anfänger)"));
    EXPECT_EQ(result(3), "4. Platz nach 20 Spielen (Profi)");
    EXPECT_EQ(result(4), "");
    EXPECT_EQ(name(1), "Anna");
    EXPECT_EQ(name(4), app.GetFragment("f_highscore_leer"));
    // The long name is shortened with a dot to the room the result list gives a name.
    const std::string fitted = name(2);
    ASSERT_LT(fitted.size(), longName.size());
    const size_t kept = fitted.find('.');
    ASSERT_NE(kept, std::string::npos);
    EXPECT_GT(kept, 2u);
    EXPECT_EQ(fitted.substr(0, kept), longName.substr(0, kept));
    QLXFonts().CurrentFont = 2;
    EXPECT_LE(app.LineWidth(fitted, 1), std::nearbyint(88 * 1.22));

    // The fitted name and the longest result are drawn inside the list, the result right of the name.
    const auto fill = [&](const std::vector<std::string>& shown) {
        app.ClearList(d, s.highscoreList, true);
        app.SetCurrentDialog(d);
        for (const std::string& cell : shown)
            app.AddString(s.highscoreList, cell, 0);
        app.SetTopIndex(d, s.highscoreList, 0);
    };
    const TQLXDialog& dialog = *app.Dialog(d);
    for (int k = 1; k <= dialog.elementCount; ++k)
        if (k != s.highscoreList)
            app.SetVisibleNow(d, k, false);
    const double inner = PixelX(dialog.x + list.x + list.width);
    int previousRight = static_cast<int>(PixelX(dialog.x + list.x)) - 1;
    for (const size_t at : {size_t{5 * 2 + 2}, size_t{5 * 1 + 4}}) {
        SCOPED_TRACE(cells[at]);
        fill(cells);
        const GLFrame with = Gui();
        std::vector<std::string> without = cells;
        without[at].clear();
        fill(without);
        const InkExtent ink = InkBetween(with, Gui());
        ASSERT_GT(ink.count, 0) << "not drawn";
        EXPECT_GT(ink.left, previousRight + 1);
        EXPECT_LE(ink.right, inner);
        previousRight = ink.right;
    }
}

const WindowSize kSizes[] = {{960, 720}, {1280, 720}};
INSTANTIATE_TEST_SUITE_P(Sizes, PokerHighscoreListGL, ::testing::ValuesIn(kSizes), WindowSizeName);

}  // namespace
