// Every built game's score sheet with the longest names and numbers: each round's line, however
// long, stays inside the list (a long one goes on in the rows below it, broken at blanks) and keeps
// all its words, at 4:3 and 16:9.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/results.h"
#include "framework/gametypes.h"
#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "tests/looks/shapedgui.h"

namespace {

const WindowSize kSizes[] = {{960, 720}, {1280, 720}};

class ResultRowsGL : public ShapedGuiTest {
protected:
    ResultRowsGL() : ShapedGuiTest(kCollectionEdition) {}
};

// The words of a text, blanks dropped.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

TEST_P(ResultRowsGL, EveryRoundLineOfEveryGameLiesWholeInsideTheList) {
    RegisterGames();
    // The games that show the common score sheet (Schnapsen and Sechsundsechzig keep their own table).
    const int games[] = {gtCanasta, gtRomme,   gtGinRummy, gtMauMau,   gtSchwimmen,
                         gtHearts,  gtWar,     gtGoFish,   gtOldMaid,  gtSchafkopf};
    // Twenty characters: the longest name the name fields take.
    const std::string longName = "Maximiliane Josefine";
    for (const int game : games) {
        SCOPED_TRACE("game " + std::to_string(game));
        cg.SelectGame(game, 0, false);
        cg.gameType = game;
        const int seats = game == gtCanasta ? 6 : 4;
        SeatCount = seats;
        cg.seatCount = static_cast<uint8_t>(seats);
        for (int s = 1; s <= seats; ++s) {
            cg.seatNames[s] = longName.substr(0, 19) + std::to_string(s);
            cg.gs.totals[s] = -99999;
        }
        // The games' own round lines, the winner named with the longest name.
        // (Games without lines of their own get these too, as long lines to break.)
        std::vector<std::string> lines = {cg.seatNames[2] + app.GetFragment("f_romme_gewinnthand"),
                                          app.GetFragment("f_crazyeights_nowingame"),
                                          cg.seatNames[1] + app.GetFragment("f_dialog_gewinntspiel")};
        if (game == gtGinRummy) {
            lines.push_back(app.GetFragment("f_ginrummy_nogame") + ".");
            lines.push_back(app.GetFragment("f_ginrummy_difference") + ": 9999, " +
                            app.GetFragment("f_ginrummy_undercutbonus") + ": 25");
        }
        if (game == gtSchafkopf) {
            // The longest game name is one word of nineteen letters, followed by every addition.
            lines.push_back("Schellen-Geier-Tout (verloren) 12 - Schwarz 14 - Laufende 22 - Tout 44 - Kontra 88 - "
                            "Re 176");
            lines.push_back("Ramsch 120");
        }
        for (size_t r = 1; r <= lines.size(); ++r) {
            for (int s = 1; s <= seats; ++s)
                cg.SetTableEntry("-9999", static_cast<int>(r), s);
            cg.SetTableEntry(lines[r - 1], static_cast<int>(r), 0);
            cg.gs.roundCounter = static_cast<int>(r);
        }
        cg.ShowStandings(false);
        const int rl = ShellDialogIds().resultListDialog;
        const int list = ResultDialogIds().scoreList;
        ShowAlone(rl);
        const TQLXDialog& d = *app.Dialog(rl);
        const TQLXElement& e = d.El(list);
        // All the words of the round lines are in the list's last column, in order.
        std::vector<std::string> shown, wanted;
        const int columns = e.columns;
        for (int k = columns + 1; k <= e.Stringscount; ++k) {
            if ((k - 1) % columns == columns - 1) {
                for (const std::string& w : Words(app.GetListString(rl, list, k))) shown.push_back(w);
            }
        }
        for (const std::string& line : lines)
            for (const std::string& w : Words(line)) wanted.push_back(w);
        EXPECT_EQ(shown, wanted);
        // The list alone, from its top row: each round line is drawn (none hidden under another's
        // overflow), inside the list.
        for (int k = 1; k <= d.elementCount; ++k)
            if (k != list) app.SetVisibleNow(rl, k, false);
        std::vector<std::string> cells;
        for (int k = 1; k <= e.Stringscount; ++k) cells.push_back(app.GetListString(rl, list, k));
        // The list scrolled as far as row `row` needs to be seen, as a player scrolls it.
        const auto fill = [&](const std::vector<std::string>& shown, int row) {
            app.ClearList(rl, list, true);
            app.SetCurrentDialog(rl);
            for (const std::string& cell : shown) app.AddString(list, cell, 0);
            app.SetTopIndex(rl, list, std::max(0, row - e.visibleRows));
        };
        for (size_t k = static_cast<size_t>(columns); k < cells.size(); ++k) {
            if (k % static_cast<size_t>(columns) != static_cast<size_t>(columns) - 1 || cells[k].empty())
                continue;
            SCOPED_TRACE(cells[k]);
            EXPECT_EQ(cells[k].find(".."), std::string::npos);
            const int row = static_cast<int>(k) / columns;
            fill(cells, row);
            const GLFrame with = Gui();
            std::vector<std::string> without = cells;
            without[k].clear();
            fill(without, row);
            const InkExtent ink = InkBetween(with, Gui());
            EXPECT_GT(ink.count, 0) << "not drawn";
            EXPECT_GE(ink.left, PixelX(d.x + e.x) - 1);
            // A line cut at the list's clip would reach its right edge.
            EXPECT_LE(ink.right, PixelX(d.x + e.x + e.width - 6));
            // Drawn whole, as wide as it measures at the scale the list draws it (a line shortened
            // by the drawing's own fitting ends in ".."); a word too long for the list is drawn
            // smaller, but not so small that it could not be read.
            const float scale = app.ListCellScale(rl, list, columns, cells[k]);
            EXPECT_GE(scale, 0.6f * e.textScale);
            QLXFonts().CurrentFont = 2;
            EXPECT_GE(ink.right - ink.left + 1, PixelX(0.85 * app.LineWidth(cells[k], scale) - 8));
        }
        fill(cells, 0);
    }
}

// Each family game's line of rounds and points under the lists, with the longest numbers, lies
// inside the result dialog (a long one drawn smaller) and stands in its middle.
TEST_P(ResultRowsGL, TheRoundAndPointsLineStaysInsideTheDialog) {
    RegisterGames();
    for (const int game : {gtSchwimmen, gtMauMau, gtGoFish, gtOldMaid}) {
        SCOPED_TRACE("game " + std::to_string(game));
        cg.SelectGame(game, 0, false);
        cg.gameType = game;
        for (int s = 1; s <= 4; ++s)
            cg.gs.totals[s] = 9999;
        cg.gs.roundCounter = 100;
        ASSERT_TRUE(GameEntries(game).MatchInfoText);
        const std::string text = GameEntries(game).MatchInfoText(TGameResult());
        SCOPED_TRACE(text);
        cg.ShowStandings(false);
        cg.SetProgressText(text);
        const int rl = ShellDialogIds().resultListDialog;
        const int label = ResultDialogIds().progressLabel;
        ShowAlone(rl);
        const TQLXDialog& d = *app.Dialog(rl);
        const GLFrame with = Gui();
        app.SetVisibleNow(rl, label, false);
        const InkExtent ink = InkBetween(with, Gui());
        app.SetVisibleNow(rl, label, true);
        ASSERT_GT(ink.count, 50) << "not drawn";
        EXPECT_GE(ink.left, PixelX(d.x + 5));
        EXPECT_LE(ink.right, PixelX(d.x + d.width - 5));
        EXPECT_NEAR((ink.left + ink.right) / 2.0, PixelX(d.x + d.width / 2.0), PixelX(d.width) * 0.02);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResultRowsGL, ::testing::ValuesIn(kSizes), WindowSizeName);

}  // namespace
