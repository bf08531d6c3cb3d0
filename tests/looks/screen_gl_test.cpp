// The framework's screen furniture as a player sees it at every window shape, drawn offscreen in the
// real main form: the window buttons in the top right corner, the collection's main menu captions,
// the common score sheet and Skat's sort buttons.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/results.h"
#include "core/gamedialogs.h"
#include "framework/gametypes.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "tests/looks/shapedgui.h"

namespace {

using Size = WindowSize;
// 4:3, 4:3 small, 16:9, 16:9 full HD, 16:10, 5:4 and an ultra-wide window.
const Size kSizes[] = {{960, 720}, {800, 600}, {1280, 720}, {1920, 1080}, {1680, 1050}, {1280, 1024}, {2560, 1080}};

class ScreenGL : public ShapedGuiTest {
protected:
    explicit ScreenGL(uint8_t edition = 4) : ShapedGuiTest(edition) {}
    // What changes when `shown(false)` takes something away: its ink in the window's columns, or none.
    // Only the box from (left, top) to (right, bottom) in layout units is looked at when told.
    InkExtent InkOf(const std::function<void(bool)>& shown, double top = 0, double bottom = 608, double left = 0,
                    double right = 808) {
        const GLFrame with = Gui();
        shown(false);
        const GLFrame without = Gui();
        shown(true);
        return InkBetween(with, without, static_cast<int>(PixelY(top)), static_cast<int>(PixelY(bottom)),
                          static_cast<int>(PixelX(left)), static_cast<int>(PixelX(right)));
    }
};

// The quit, minimise and move buttons and the menu button beside them.
struct CornerButton {
    int dialog, element;
    const char* name;
};

TEST_P(ScreenGL, TheFourCornerButtonsShowWholeApartAndEachTakesItsOwnClicks) {
    const int overlay = app.dlg.overlayDialog, bar = ShellDialogIds().buttonBar;
    ASSERT_EQ(bar, app.dlg.firstPanel);
    // In a game the bar and its menu button show; the window mode shows every window button.
    app.OpenDialog(bar);
    app.SetVisible(bar, 1, true);
    app.UpdateWindowButtons();
    Settle();
    const CornerButton buttons[] = {{overlay, 1, "quit"}, {overlay, 2, "minimise"}, {overlay, 3, "move"}, {bar, 1, "menu"}};
    struct Box {
        int x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    for (const CornerButton& b : buttons) {
        const TQLXDialog& d = *app.Dialog(b.dialog);
        const TQLXElement& e = d.El(b.element);
        boxes.push_back({d.x + e.x, d.y + e.y, d.x + e.x + e.width, d.y + e.y + e.height});
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(buttons[i].name);
        const Box& a = boxes[i];
        ASSERT_TRUE(app.Dialog(buttons[i].dialog)->El(buttons[i].element).visible);
        EXPECT_GE(a.x0, 0);
        EXPECT_LE(a.x1, 808);
        EXPECT_GE(a.y0, 0);
        EXPECT_LE(a.y1, 608);
        EXPECT_GE(a.x1 - a.x0, 20) << "too narrow to hit";
        // In the top right corner, where a player looks for them.
        EXPECT_GT(a.x0, 808 * 3 / 4);
        EXPECT_LT(a.y1, 608 / 8);
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& b = boxes[j];
            EXPECT_TRUE(a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0)
                << "covers the " << buttons[j].name << " button";
        }
        // Drawn: taking the button away changes pixels inside its box and none outside it.
        const CornerButton& cb = buttons[i];
        const InkExtent ink = InkOf([&](bool on) { app.SetVisibleNow(cb.dialog, cb.element, on); });
        EXPECT_GT(ink.count, 100) << "not drawn";
        EXPECT_GE(ink.left, PixelX(a.x0) - 2);
        EXPECT_LE(ink.right, PixelX(a.x1) + 2);
        EXPECT_LE(ink.bottom, PixelY(a.y1) + 2);
        // The pointer over its middle rests on it alone.
        const int mx = static_cast<int>(PixelX((a.x0 + a.x1) / 2.0)), my = static_cast<int>(PixelY((a.y0 + a.y1) / 2.0));
        app.MouseDispatch(mx, my, 1, true, false, false);
        for (size_t j = 0; j < boxes.size(); ++j)
            EXPECT_EQ(app.Dialog(buttons[j].dialog)->El(buttons[j].element).mouseState, i == j ? 1 : 0)
                << "the pointer on the " << buttons[i].name << " button, state of the " << buttons[j].name << " button";
        app.MouseDispatch(0, app.viewportHeight / 2, 1, true, false, false);
    }
}

TEST_P(ScreenGL, TheScoreSheetsLabelsAndNumbersLieInsideTheirLists) {
    RegisterGames();
    for (int seats : {4, 6}) {
        SCOPED_TRACE(std::to_string(seats) + " seats");
        cg.SelectGame(gtCanasta, 0, false);
        cg.gameType = gtCanasta;
        SeatCount = seats;
        cg.seatCount = static_cast<uint8_t>(seats);
        const char* names[] = {"Spieler 1", "Anna", "Leon", "Laura", "Ben", "Mia"};
        for (int s = 1; s <= seats; ++s) {
            cg.seatNames[s] = names[s - 1];
            cg.gs.totals[s] = -1250 + 1000 * s;
        }
        for (int r = 1; r <= 3; ++r) {
            for (int s = 1; s <= seats; ++s)
                cg.SetTableEntry(std::to_string(5 * r * s - 100), r, s);
            cg.SetTableEntry("", r, 0);
            cg.gs.roundCounter = r;
        }
        cg.ShowStandings(false);
        const int rl = ShellDialogIds().resultListDialog;
        ShowAlone(rl);
        const TQLXDialog& d = *app.Dialog(rl);
        const TResultDialogIds& ids = ResultDialogIds();
        for (int k = 1; k <= d.elementCount; ++k)
            if (d.El(k).controlling == ids.scoreList || d.El(k).controlling == ids.totalsList)
                app.SetVisibleNow(rl, k, false);
        for (int list : {ids.scoreList, ids.totalsList}) {
            SCOPED_TRACE(list == ids.scoreList ? "rounds" : "totals");
            const TQLXElement& e = d.El(list);
            std::vector<std::string> cells = ListCells(app, rl, list);
            if (list == ids.totalsList) {
                ASSERT_NE(std::find(cells.begin(), cells.end(), app.GetFragment("f_dialog_summe")), cells.end());
            }
            // Each cell below the header row alone: its ink lies between the list's edges.
            for (size_t k = static_cast<size_t>(e.columns); k < cells.size(); ++k) {
                if (cells[k].empty() || cells[k] == "!")
                    continue;
                SCOPED_TRACE(cells[k]);
                const InkExtent ink = InkOf([&](bool on) {
                    std::vector<std::string> shown = cells;
                    if (!on)
                        shown[k].clear();
                    app.ClearList(rl, list, true);
                    app.SetCurrentDialog(rl);
                    for (const std::string& cell : shown)
                        app.AddString(list, cell, 0);
                    app.SetTopIndex(rl, list, 0);
                });
                EXPECT_GT(ink.count, 0) << "not drawn";
                EXPECT_GE(ink.left, PixelX(d.x + e.x) - 1);
                EXPECT_LE(ink.right, PixelX(d.x + e.x + e.width) + 1);
            }
        }
    }
}

TEST_P(ScreenGL, SkatsSortButtonsStandOnTheScreenWithoutAnEmptyBox) {
    const int sort = ShellDialogs().skatSortPanel;
    ASSERT_GT(sort, 0);
    app.OpenDialog(sort);
    // A layout change puts the buttons at the right edge again, as the window's shape asks.
    app.LayoutChanged();
    Settle();
    const TQLXDialog& d = *app.Dialog(sort);
    int buttons = 0;
    for (int i = 1; i <= d.elementCount; ++i) {
        const TQLXElement& b = d.El(i);
        if (b.kind != ekImageButton)
            continue;
        ++buttons;
        SCOPED_TRACE("sort button " + std::to_string(i));
        EXPECT_GE(d.x + b.x, 0);
        EXPECT_LE(d.x + b.x + b.width, 808);
        EXPECT_LE(d.y + b.y + b.height, 608);
        const InkExtent ink = InkOf([&](bool on) { app.SetVisibleNow(sort, i, on); });
        EXPECT_GT(ink.count, 100) << "not drawn";
        EXPECT_GE(ink.left, PixelX(d.x + b.x) - 2);
        EXPECT_LE(ink.right, PixelX(d.x + b.x + b.width) + 2);
    }
    EXPECT_EQ(buttons, 6);
    // The panel only carries the buttons: a box of its own would show beside them, empty.
    EXPECT_EQ(d.width, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenGL, ::testing::ValuesIn(kSizes), WindowSizeName);

// The collection edition's main menu.
class CollectionMenuGL : public ScreenGL {
protected:
    CollectionMenuGL() : ScreenGL(kCollectionEdition) {}
};

TEST_P(CollectionMenuGL, EveryGameButtonsCaptionLiesInsideItsButton) {
    const int menu = ShellDialogs().mainMenu;
    ShowAlone(menu);
    const TQLXDialog& d = *app.Dialog(menu);
    std::vector<int> buttons;
    for (int t = 0; t <= 17; ++t)
        if (GameMenuButton(t) > 0)
            buttons.push_back(GameMenuButton(t));
    // Poker's two limit variants follow Poker's button.
    buttons.push_back(GameMenuButton(gtPoker) + 1);
    buttons.push_back(GameMenuButton(gtPoker) + 2);
    ASSERT_EQ(buttons.size(), 20u);
    // One size of text for every caption, large enough to read "Sechsundsechzig" at 1280 x 720.
    const float scale = d.El(buttons[0]).textScale;
    EXPECT_GE(scale, 0.65f);
    int twoLines = 0;
    for (int e : buttons) {
        const std::string caption = app.GetElementText(menu, e);
        SCOPED_TRACE(caption);
        const TQLXElement& b = d.El(e);
        EXPECT_EQ(b.textScale, scale);
        // The button and the gaps around it: the other buttons' glow pulses with the clock.
        const InkExtent ink = InkOf([&](bool on) { app.SetElementText(menu, e, 0, on ? caption : ""); }, d.y + b.y - 4,
                                    d.y + b.y + b.height + 4, d.x + b.x - 10, d.x + b.x + b.width + 10);
        EXPECT_GT(ink.count, 50) << "not drawn";
        // The caption keeps clear of the button's rounded ends, and of its top and bottom.
        EXPECT_GE(ink.left, PixelX(d.x + b.x) + 2);
        EXPECT_LE(ink.right, PixelX(d.x + b.x + b.width) - 2);
        EXPECT_GE(ink.top, PixelY(d.y + b.y));
        EXPECT_LE(ink.bottom, PixelY(d.y + b.y + b.height));
        // A caption in two lines stands taller than a line of capitals.
        const bool two = app.ButtonCaptionLines(b, caption).size() == 2;
        twoLines += two;
        if (caption.find("Hold") != std::string::npos) {
            EXPECT_TRUE(two);
        }
        if (two) {
            EXPECT_GT(ink.bottom - ink.top, PixelY(26 * scale));
        } else {
            EXPECT_LT(ink.bottom - ink.top, PixelY(22 * scale));
        }
    }
    EXPECT_GE(twoLines, 1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CollectionMenuGL, ::testing::ValuesIn(kSizes), WindowSizeName);

}  // namespace
