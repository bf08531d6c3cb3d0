// Jass's result list as a player sees it in the collection's main form, drawn offscreen at the
// window sizes the program is played at: each list's rows and totals lie inside its own box, its
// headers in the row above the box, clear of the dialog's title and of the other list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/results.h"
#include "framework/gametypes.h"
#include "games/games.h"
#include "games/trick/jass.h"
#include "shell/diagcreate.h"
#include "tests/looks/shapedgui.h"
#include "tests/scene/midgame.h"

namespace {

const WindowSize kSizes[] = {{960, 720}, {1280, 720}};

class JassResultListGL : public ShapedGuiTest {
protected:
    JassResultListGL() : ShapedGuiTest(kCollectionEdition) {}
};

TEST_P(JassResultListGL, EachListsHeadersRowsAndTotalsLieInsideItsBox) {
    RegisterGames();
    cg.SelectGame(gtJass, 0, false);
    cg.gameType = gtJass;
    SeatCount = 4;
    cg.seatCount = 4;
    const char* names[] = {"", "Jan", "Tobias", "Laura", "Mia"};
    for (int s = 1; s <= 4; ++s)
        cg.seatNames[s] = names[s];
    JassSt().options.target = 1500;
    // Twelve deals: the game list scrolls to its end.
    for (int j = 1; j <= 12; ++j) {
        cg.SetTableEntry(std::to_string(60 + 7 * j), j, 1);
        cg.SetTableEntry(std::to_string(157 - 7 * j), j, 2);
        cg.SetTableEntry(j % 2 ? "Obenabe gespielt" : "Schellen gespielt", j, 0);
        cg.gs.roundCounter = j;
    }
    cg.gs.totals[1] = cg.gs.totals[3] = 1346;
    cg.gs.totals[2] = cg.gs.totals[4] = 1017;
    cg.ShowStandings(false);
    const int rl = ShellDialogIds().resultListDialog;
    ShowAlone(rl);
    const TQLXDialog& d = *app.Dialog(rl);
    const TResultDialogIds& ids = ResultDialogIds();
    // The lists' arrows and scroll bars change by themselves between frames.
    for (int k = 1; k <= d.elementCount; ++k)
        if (d.El(k).controlling == ids.scoreList || d.El(k).controlling == ids.totalsList)
            app.SetVisibleNow(rl, k, false);
    Gui();
    if (const char* dir = std::getenv("JASS_SHOTS"))
        WriteFrameImage(std::string(dir) + "/resultlist_" + std::to_string(app.viewportWidth) + ".png",
                        app.viewportWidth, app.viewportHeight);
    // A list's header row stands in the band above its box, clear of the dialog's title (the game
    // list's) or of the game list's box (the summary's).
    const TQLXElement& games = d.El(ids.scoreList);
    const auto HeaderTop = [&](int list) {
        const TQLXElement& e = d.El(list);
        const double band = PixelY(d.y + e.y - 20);
        return list == ids.scoreList ? band : std::max(band, PixelY(d.y + games.y + games.height) + 1);
    };
    for (int list : {ids.scoreList, ids.totalsList}) {
        SCOPED_TRACE(list == ids.scoreList ? "game list" : "summary");
        const TQLXElement& e = d.El(list);
        const int columns = e.columns;
        const std::vector<std::string> cells = ListCells(app, rl, list);
        const int topIndex = e.TopIndex;
        ASSERT_GE(cells.size(), 3u * columns);
        const GLFrame all = Gui();
        // Every cell of the list, taken away: its ink lies inside the list's box.
        app.ClearList(rl, list, true);
        const InkExtent ink = InkBetween(all, Gui());
        RefillList(app, rl, list, cells, topIndex);
        ASSERT_GT(ink.count, 0) << "nothing drawn";
        EXPECT_GE(ink.top, HeaderTop(list)) << "drawn above the list's header row";
        EXPECT_LE(ink.bottom, PixelY(d.y + e.y + e.height) + 1) << "drawn below the list";
        EXPECT_GE(ink.left, PixelX(d.x + e.x) - 1);
        EXPECT_LE(ink.right, PixelX(d.x + e.x + e.width) + 1);
        // The headers, and the summary's label, are drawn, each inside the box.
        std::vector<std::string> wanted = {"Jan+Laura", "Tobias+Mia"};
        if (list == ids.totalsList)
            wanted.push_back("Gesamtpunkte");
        for (const std::string& want : wanted) {
            SCOPED_TRACE(want);
            int at = -1;
            for (size_t k = 0; k < cells.size(); ++k)
                if (cells[k].find(want) != std::string::npos)
                    at = static_cast<int>(k);
            ASSERT_GE(at, 0) << "not in the list";
            std::vector<std::string> without = cells;
            without[static_cast<size_t>(at)].clear();
            RefillList(app, rl, list, without, topIndex);
            const InkExtent cell = InkBetween(all, Gui());
            RefillList(app, rl, list, cells, topIndex);
            EXPECT_GT(cell.count, 0) << "not drawn";
            EXPECT_GE(cell.top, HeaderTop(list)) << "drawn above the list's header row";
            EXPECT_LE(cell.bottom, PixelY(d.y + e.y + e.height) + 1) << "drawn below the list";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, JassResultListGL, ::testing::ValuesIn(kSizes), WindowSizeName);

}  // namespace
