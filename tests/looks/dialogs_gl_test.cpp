// Dialog texts as a player sees them in the real main form, drawn offscreen at the window sizes the
// program is played at: each text's ink, found as the pixels that change when the text is taken
// away, lies inside its box.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/prompt.h"
#include "framework/qlxgui.h"
#include "framework/qlxmessages.h"
#include "games/games.h"
#include "games/trick/schnapsen.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{960, 720}, {800, 600}, {1280, 720}};

struct Frame {
    int w = 0, h = 0;
    std::vector<unsigned char> px;  // RGB, bottom-up as GL reads it
};

// Where two frames differ clearly inside a band of rows (from the top, in pixels) and of columns:
// the first and last column, or -1 when nothing differs.
struct Ink {
    int left = -1, right = -1, count = 0;
};
Ink InkBetween(const Frame& a, const Frame& b, int top, int bottom, int from = 0, int to = 1 << 20) {
    Ink ink;
    for (int y = std::max(0, top); y <= std::min(a.h - 1, bottom); ++y) {
        const int row = a.h - 1 - y;
        for (int x = std::max(0, from); x < std::min(a.w, to); ++x) {
            const size_t i = (static_cast<size_t>(row) * a.w + x) * 3;
            if (std::abs(a.px[i] - b.px[i]) + std::abs(a.px[i + 1] - b.px[i + 1]) + std::abs(a.px[i + 2] - b.px[i + 2]) <= 60)
                continue;
            ++ink.count;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

class DialogsGL : public ::testing::TestWithParam<Size> {
protected:
    DialogsGL() : folder(true), app(true) {}
    void SetUp() override {
        const Size s = GetParam();
        ASSERT_TRUE(OpenShapedMainForm(app, s.w, s.h));
    }
    // The dialogs over a black scene, or over a white one with `behind` 1.
    Frame Gui(float behind = 0) {
        glClearColor(behind, behind, behind, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        app.DrawGui();
        Frame f;
        f.w = app.viewportWidth;
        f.h = app.viewportHeight;
        f.px.resize(static_cast<size_t>(f.w) * f.h * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, f.w, f.h, GL_RGB, GL_UNSIGNED_BYTE, f.px.data());
        return f;
    }
    void TearDown() override { cg.Reset(); }
    // The dialog shown alone over the first panel and the window buttons, its fade done.
    void ShowAlone(int dialog) {
        for (int d = 1; d <= app.dlg.count; ++d)
            if (d != app.dlg.firstPanel && d != app.dlg.overlayDialog)
                app.HideDialog(d);
        app.OpenDialog(dialog);
        SettleFades(app, clock);
    }
    // Every captioned push button of a dialog: its caption's ink, the pixels that change when the
    // caption is taken away, lies inside the button.
    void ExpectCaptionsInsideButtons(int dialog, const std::string& name) {
        SCOPED_TRACE(name);
        const Frame with = Gui();
        const TQLXDialog& d = *app.Dialog(dialog);
        int checked = 0;
        for (int e = 1; e <= d.elementCount; ++e) {
            const TQLXElement& b = d.El(e);
            const std::string caption = app.GetElementText(dialog, e);
            if (b.kind != ekButton || !b.visible || caption.empty() || caption == "!")
                continue;
            app.SetElementText(dialog, e, 0, "");
            const Frame without = Gui();
            app.SetElementText(dialog, e, 0, caption);
            const Ink ink = InkBetween(with, without, 0, with.h - 1);
            if (ink.count == 0)
                continue;  // hidden under another dialog
            ++checked;
            SCOPED_TRACE(caption);
            EXPECT_GE(ink.left, PixelX(d.x + b.x) - 1);
            EXPECT_LE(ink.right, PixelX(d.x + b.x + b.width) + 1);
        }
        EXPECT_GE(checked, 1);
    }
    // Layout units to window pixels.
    double PixelX(double x) const { return x * app.viewportWidth / 808; }
    double PixelY(double y) const { return y * app.viewportHeight / 608; }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

TEST_P(DialogsGL, TheCongratulationTitleLiesInsideTheMessageBox) {
    const int md = app.dlg.messageDialog;
    Ink ink;
    double boxLeft = 0, boxRight = 0;
    int frames = 0;
    app.OnEvent = [&](int id, int) {
        if (id != evFrame)
            return;
        clock.Advance(400);
        if (++frames == 4) {
            // The title as drawn, and the frame without it, in the rows above the message text.
            const TQLXDialog& d = *app.Dialog(md);
            const std::string title = app.GetElementText(md, 1);
            const Frame with = Gui();
            app.SetElementText(md, 1, 0, "");
            const Frame without = Gui();
            app.SetElementText(md, 1, 0, title);
            ink = InkBetween(with, without, static_cast<int>(PixelY(d.y)),
                             static_cast<int>(PixelY(d.y + d.El(app.dlg.messageText).y)));
            boxLeft = PixelX(d.x);
            boxRight = PixelX(d.x + d.width);
        }
        if (frames >= 5)
            app.AnswerBuiltinDialog(md, app.dlg.messageOk);
    };
    for (const char* language : {"deutsch", "english"}) {
        SCOPED_TRACE(language);
        app.SetLanguage(language, 1);
        app.LoadFragments();
        frames = 0;
        ink = Ink();
        app.MessageDialog(app.GetFragment("f_dialog_hs_habenplatz") + "1." + app.GetFragment("f_dialog_hs_platz"),
                          app.GetFragment(plat::W1252("f_dialog_glückwunsch")), mtOk,
                          "!" + app.GetFragment("f_dialog_weiter"), 0, false);
        ASSERT_GT(ink.count, 500) << "no title drawn";
        EXPECT_GE(ink.left, boxLeft);
        EXPECT_LE(ink.right, boxRight);
        // Centred: the margins left and right differ by less than a tenth of the box.
        EXPECT_LT(std::abs((ink.left - boxLeft) - (boxRight - ink.right)), (boxRight - boxLeft) / 10);
    }
}

TEST_P(DialogsGL, EveryButtonCaptionLiesInsideItsButton) {
    const TShellDialogs& s = ShellDialogs();
    const struct {
        int dialog;
        const char* name;
    } dialogs[] = {{s.mainMenu, "main menu"},       {s.gameMenu, "game menu"},     {s.newGameMenu, "new game"},
                   {s.optionsMenu, "options menu"}, {s.display, "display"},        {s.extrasMenu, "extras"},
                   {s.gameRunMenu, "in-game menu"}, {s.gameList, "result list"},   {s.highscore, "high scores"},
                   {s.saveMenu, "save"},            {s.loadMenu, "load"},          {s.credits, "credits"}};
    // The high-score list as the menus open it, its buttons captioned for Zurizud's lists.
    cg.gs.optionsGameType = gtCanasta;
    app.buildhighscore(1);
    for (const auto& d : dialogs) {
        ShowAlone(d.dialog);
        ExpectCaptionsInsideButtons(d.dialog, d.name);
    }
    // The question's answer row as Zurizud asks it while cards are owed.
    RegisterGames();
    cg.SelectGame(gtCanasta, 0, false);
    AskZurizudToLayCards(app);
    const int panel = ShellDialogIds().actionPanel;
    ShowAlone(panel);
    ExpectCaptionsInsideButtons(panel, "answers");
}

TEST_P(DialogsGL, TheMenuButtonStandsBesideTheWindowButtons) {
    // The button bar's menu button and its neighbours, shown as in a game, cover no window button
    // (move, minimise, quit): a click on one reaches that one alone, and each shows whole.
    const TQLXDialog& bar = *app.Dialog(ShellDialogIds().buttonBar);
    const TQLXDialog& corner = *app.Dialog(app.dlg.overlayDialog);
    int compared = 0;
    for (int b = 1; b <= bar.elementCount; ++b) {
        const TQLXElement& e = bar.El(b);
        if (e.kind != ekImageButton)
            continue;
        for (int w = 1; w <= corner.elementCount; ++w) {
            const TQLXElement& c = corner.El(w);
            if (c.kind != ekImageButton)
                continue;
            ++compared;
            const bool apart = bar.x + e.x + e.width <= corner.x + c.x || corner.x + c.x + c.width <= bar.x + e.x ||
                               bar.y + e.y + e.height <= corner.y + c.y || corner.y + c.y + c.height <= bar.y + e.y;
            EXPECT_TRUE(apart) << "bar button " << b << " under window button " << w;
        }
    }
    EXPECT_GE(compared, 12);
}

TEST_P(DialogsGL, EveryRowOfAResultListLiesInsideItsList) {
    // A Schnapsen match of 30 games, two countdowns to a Bummerl, as the result list shows it,
    // with the longest sentence a game's row carries.
    RegisterGames();
    cg.SelectGame(gtSchnapsen, 0, false);
    cg.gameType = gtSchnapsen;
    cg.seatCount = 2;
    cg.seatNames[1] = "Spieler 1";
    cg.seatNames[2] = "Thomas";
    SchnapsenSt().pointsPerBummerl = 7;
    SchnapsenSt().bummerl[0] = 1;
    SchnapsenSt().bummerl[1] = 2;
    int left[3] = {0, 7, 7};
    for (int j = 1; j <= 30; ++j) {
        if (left[1] == 0 || left[2] == 0)
            left[1] = left[2] = 7;
        left[1 + j % 2] = std::max(0, left[1 + j % 2] - 1 - j % 3);
        for (int seat = 1; seat <= 2; ++seat)
            cg.SetTableEntry(std::to_string(left[seat]), j, seat);
        cg.SetTableEntry(cg.seatNames[1 + j % 2] + plat::W1252((j / 2) % 2 ? " erhält 3 Punkte und erhält ein Bummerl."
                                                                         : " erhält 1 Punkt."),
                         j, 0);
        cg.gs.roundCounter = j;
    }
    cg.ShowStandings(false);
    const int rl = ShellDialogIds().resultListDialog;
    ShowAlone(rl);
    const TQLXDialog& d = *app.Dialog(rl);
    const TResultDialogIds& ids = ResultDialogIds();
    // The lists' arrows and scroll bars beside them are hidden: they change by themselves between
    // frames.
    for (int k = 1; k <= d.elementCount; ++k)
        if (d.El(k).controlling == ids.scoreList || d.El(k).controlling == ids.totalsList)
            app.SetVisibleNow(rl, k, false);
    const Frame all = Gui();
    // Every game's sentence is there word for word, in lines that the list shows uncut.
    std::string sentences, shown;
    for (int j = 1; j <= 30; ++j)
        sentences += cg.GetTableText(j) + " ";
    const std::vector<std::string> games = ListCells(app, rl, ids.scoreList);
    for (size_t k = 4 + 3; k < games.size(); k += 4) {
        if (games[k].empty())
            continue;
        shown += games[k] + " ";
        EXPECT_TRUE(app.ListCellFits(rl, ids.scoreList, 4, games[k])) << games[k];
    }
    EXPECT_EQ(shown, sentences);
    for (int list : {ids.scoreList, ids.totalsList}) {
        SCOPED_TRACE(list == ids.scoreList ? "games" : "Bummerl");
        const TQLXElement& e = d.El(list);
        const int columns = e.columns;
        ASSERT_GE(e.Stringscount, 3 * columns);
        // The list's rows: what goes when the list is emptied, from its top edge down (its header
        // stands above the top edge).
        const std::vector<std::string> cells = ListCells(app, rl, list);
        const int topIndex = e.TopIndex;
        app.ClearList(rl, list, true);
        const Frame empty = Gui();
        RefillList(app, rl, list, cells, topIndex);
        const int top = d.y + e.y;
        int firstRow = -1, lastRow = -1;
        for (int y = static_cast<int>(PixelY(top)); y < all.h; ++y) {
            if (InkBetween(all, empty, y, y, static_cast<int>(PixelX(d.x + e.x)),
                           static_cast<int>(PixelX(d.x + e.x + e.width))).count == 0)
                continue;
            firstRow = firstRow < 0 ? y : firstRow;
            lastRow = y;
        }
        ASSERT_GE(firstRow, 0) << "no rows drawn";
        EXPECT_LE(lastRow, PixelY(top + e.height) + 1);

        // Each column's cells below the header, taken away alone: their ink lies within the
        // list's left and right edges, at the list's end and, in the game list, from the line
        // between the first two countdowns on.
        std::vector<int> tops = {topIndex};
        const auto line = std::find_if(cells.begin(), cells.end(),
                                       [](const std::string& cell) { return cell.find("---") != std::string::npos; });
        if (line != cells.end())
            tops.push_back(static_cast<int>(line - cells.begin()) / columns - 1);
        for (int from : tops) {
            RefillList(app, rl, list, cells, from);
            const Frame shown = Gui();
            for (int column = 1; column <= columns; ++column) {
                SCOPED_TRACE("column " + std::to_string(column) + " from row " + std::to_string(from));
                std::vector<std::string> others = cells;
                for (size_t k = static_cast<size_t>(columns); k < others.size(); ++k)
                    if (static_cast<int>(k) % columns == column - 1)
                        others[k].clear();
                RefillList(app, rl, list, others, from);
                const Ink ink = InkBetween(shown, Gui(), 0, all.h - 1);
                if (ink.count == 0)
                    continue;  // a column of blanks
                EXPECT_GE(ink.left, PixelX(d.x + e.x) - 1);
                EXPECT_LE(ink.right, PixelX(d.x + e.x + e.width) + 1);
                // The games' sentences end before the edge the list stops its lines at: a sentence
                // reaching it is cut there.
                if (list == ids.scoreList && column == columns) {
                    EXPECT_LT(ink.right, PixelX(d.x + e.x + e.width) - 1);
                }
            }
        }
        RefillList(app, rl, list, cells, topIndex);
    }
    // The summary shows both seats' Bummerl counts under their names.
    const std::vector<std::string> summary = ListCells(app, rl, ids.totalsList);
    const int columns = d.El(ids.totalsList).columns;
    for (int seat = 1; seat <= 2; ++seat) {
        SCOPED_TRACE("seat " + std::to_string(seat));
        const size_t cell = static_cast<size_t>(columns + seat);
        ASSERT_LT(cell, summary.size());
        EXPECT_EQ(summary[cell], "!" + std::to_string(seat));
        std::vector<std::string> without = summary;
        without[cell] = "!";
        RefillList(app, rl, ids.totalsList, without, d.El(ids.totalsList).TopIndex);
        EXPECT_GT(InkBetween(all, Gui(), 0, all.h - 1).count, 0) << "the count is not drawn";
        RefillList(app, rl, ids.totalsList, summary, d.El(ids.totalsList).TopIndex);
    }
}

TEST_P(DialogsGL, NoLabelOfTheTableShowsThroughTheResultList) {
    // The result list over a black scene and over a white one: inside its window nothing differs.
    RegisterGames();
    cg.SelectGame(gtSchnapsen, 0, false);
    cg.ShowStandings(false);
    const int rl = ShellDialogIds().resultListDialog;
    ShowAlone(rl);
    const TQLXDialog& d = *app.Dialog(rl);
    const Frame black = Gui(0), white = Gui(1);
    int most = 0;
    for (int y = static_cast<int>(PixelY(d.y + 40)); y < PixelY(d.y + d.height - 40); ++y) {
        const int row = black.h - 1 - y;
        for (int x = static_cast<int>(PixelX(d.x + 20)); x < PixelX(d.x + d.width - 20); ++x) {
            const size_t i = (static_cast<size_t>(row) * black.w + x) * 3;
            for (int c = 0; c < 3; ++c)
                most = std::max(most, std::abs(black.px[i + c] - white.px[i + c]));
        }
    }
    EXPECT_LE(most, 1);
}

TEST(DialogsBox, TheRoundResultBoxIsSizedForTheLinesItsLabelBreaks) {
    // A narrow notice first, then a round's result: the label breaks the result at the width the
    // box is sized for, so its last line stays above the button.
    TempProgramFolder folder{true};
    TQLXApplication app{false};
    app.SetLanguage("deutsch", 1);
    app.LoadFragments();
    app.CreateMessageButtons();
    const TQLXDialogState& s = app.dlg;
    int lines = 0, buttonY = 0, labelY = 0;
    app.OnEvent = [&](int id, int) {
        if (id != evFrame)
            return;
        const TQLXDialog& d = *app.Dialog(s.messageDialog);
        const TQLXElement& label = d.El(s.messageText);
        lines = static_cast<int>(
            BreakLabelLines(app.GetElementText(s.messageDialog, s.messageText), label.fitWidth).size());
        buttonY = d.El(s.messageOk).y;
        labelY = label.y;
        app.AnswerBuiltinDialog(s.messageDialog, s.messageOk);
    };
    app.MessageDialog("Kurz", "", mtOk, "", 100, false);
    std::string text;
    for (const char* name : {"Spieler 1", "Leon", "Ben", "Lukas"})
        text += std::string(name) + ": 965 Punkte (Hand 0, ausgelegt 465, Zurizud 300, Rote Dreier 100)\r";
    app.MessageDialog(text, "Spielergebnis", mtOk, "!Weiter", -77, false);
    ASSERT_GE(lines, 8);
    EXPECT_LE(labelY + 8 + 20.88 * lines, buttonY);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DialogsGL, ::testing::ValuesIn(kSizes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

}  // namespace
