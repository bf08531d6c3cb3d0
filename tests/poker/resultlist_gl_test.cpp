// Texas Hold'em's result list as a player sees it in the collection's main form, drawn offscreen at
// both window sizes: a seat that folded its last hand keeps its cash, the seats out of the match
// stand by the place they went out with, and with the longest names and amounts every cell is drawn
// whole inside the list and clear of its neighbours, "ausgeschieden" too (it was cut to
// "ausgeschie" at the list's edge).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/results.h"
#include "framework/gametypes.h"
#include "framework/qlxfonts.h"
#include "games/casino/poker.h"
#include "games/casino/poker_rules.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "tests/looks/shapedgui.h"

namespace {

const WindowSize kSizes[] = {{960, 720}, {1280, 720}};

class PokerResultListGL : public ShapedGuiTest {
protected:
    PokerResultListGL() : ShapedGuiTest(kCollectionEdition) {}
};

TEST_P(PokerResultListGL, AFoldedSeatKeepsItsCashAndEveryCellLiesWholeInItsColumn) {
    RegisterGames();
    cg.SelectGame(gtPoker, 0, false);
    cg.gameType = gtPoker;
    const int seats = 6;
    SeatCount = seats;
    cg.seatCount = seats;
    // Twenty characters: the longest name the name fields take.
    for (int s = 1; s <= seats; ++s)
        cg.seatNames[s] = std::string("Maximiliane Josefin") + std::to_string(s);
    // Seat 1 won the hand, seat 2 folded it, seats 3 to 6 went out of the match before; the largest
    // amounts six seats of the highest start credit reach.
    poker::TPokerTable& t = poker::PokerSt().t;
    t.n = seats;
    poker::SetMinimum(t, 10);
    const int all = seats * poker::StartCreditOfEntry(4) * 100;
    for (int s = 1; s <= seats; ++s) {
        t.seats[s].state = s == 1 ? poker::ssInHand : s == 2 ? poker::ssFolded : poker::ssOut;
        // Out in another order than the seats': seats 5 and 6 shared place 3, then 4, then 3.
        t.seats[s].place = s <= 2 ? 0 : s == 3 ? 6 : s == 4 ? 5 : 3;
        t.seats[s].eliminatedAfter = s <= 2 ? 0 : 3;
    }
    TResultServices& rs = ResultServices();
    GameResultHooks(gtPoker).ChipStackTotal = [all](int s) { return s == 1 ? all - 100 : s == 2 ? 100 : 0; };
    rs.SeatLastHand = [all](int s) { return s == 1 ? all : -all; };
    cg.ShowStandings(false);
    const int rl = ShellDialogIds().resultListDialog;
    const int list = ResultDialogIds().scoreList;
    ShowAlone(rl);
    const TQLXDialog& d = *app.Dialog(rl);
    const TQLXElement& e = d.El(list);
    ASSERT_EQ(e.columns, 4);
    std::vector<std::string> cells;
    for (int k = 1; k <= e.Stringscount; ++k) cells.push_back(app.GetListString(rl, list, k));
    // The header, an empty row, a row a seat, an empty row.
    ASSERT_EQ(cells.size(), 4u * (seats + 3));
    // The seat that folded is still in the match: its cash is shown, not "ausgeschieden".
    EXPECT_EQ(cells[4 * 2 + 3], "!" + ChipAmountText(all - 100));
    EXPECT_EQ(cells[4 * 3 + 3], "!" + ChipAmountText(100));
    // The seats out of the match follow by the place they went out with.
    const int outSeats[] = {5, 6, 4, 3};
    const char* outPlaces[] = {"!3.", "!3.", "!5.", "!6."};
    for (int row = 3; row <= seats; ++row) {
        const size_t at = static_cast<size_t>(4 * (row + 1));
        EXPECT_EQ(cells[at], outPlaces[row - 3]);
        EXPECT_EQ(cells[at + 1], cg.PlayerNameFit(outSeats[row - 3], true, "", false, 0));
        EXPECT_EQ(cells[at + 3], "!" + app.GetFragment("f_ausgeschieden"));
    }
    const std::string third = app.GetThirdText(rl, list);
    const auto fill = [&](const std::vector<std::string>& shown) {
        app.ClearList(rl, list, true);
        app.SetCurrentDialog(rl);
        for (const std::string& cell : shown) app.AddString(list, cell, 0);
        app.SetTopIndex(rl, list, 0);
        // The rows from the first seat out on are drawn faded, as the standings mark them.
        app.SetThirdText(rl, list, third);
    };
    for (int k = 1; k <= d.elementCount; ++k)
        if (k != list) app.SetVisibleNow(rl, k, false);
    // The list box's inner edge.
    const double inner = PixelX(d.x + e.x + e.width);
    for (int row = 1; row <= 3; ++row) {
        // The winner's row, the folded seat's and the first one faded.
        int previousRight = static_cast<int>(PixelX(d.x + e.x)) - 1;
        for (int k = 0; k < 4; ++k) {
            const size_t at = static_cast<size_t>(4 * (row + 1) + k);
            SCOPED_TRACE(cells[at]);
            fill(cells);
            const GLFrame with = Gui();
            std::vector<std::string> without = cells;
            without[at].clear();
            fill(without);
            const InkExtent ink = InkBetween(with, Gui());
            ASSERT_GT(ink.count, 0) << "not drawn";
            // Left of it the cell before, right of it the list's inner edge.
            EXPECT_GT(ink.left, previousRight + 1);
            EXPECT_LE(ink.right, inner);
            previousRight = ink.right;
            // Drawn whole: as wide as it measures at the scale the list draws it, a scale that can
            // still be read.
            const float scale = app.ListCellScale(rl, list, k + 1, cells[at]);
            EXPECT_GE(scale, 0.6f * e.textScale);
            const std::string text = cells[at][0] == '!' ? cells[at].substr(1) : cells[at];
            QLXFonts().CurrentFont = 2;
            EXPECT_GE(ink.right - ink.left + 1, PixelX(0.85 * app.LineWidth(text, scale) - 8));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PokerResultListGL, ::testing::ValuesIn(kSizes), WindowSizeName);

}  // namespace
