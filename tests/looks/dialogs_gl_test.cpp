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
        ASSERT_TRUE(OpenMainFormDisplay(app, s.w, s.h));
    }
    Frame Gui() {
        glClearColor(0, 0, 0, 1);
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
        for (int k = 0; k < 4; ++k) {
            clock.Advance(400);
            app.UpdateFades();
        }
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
    // A Schnapsen match of 30 games, two countdowns to a Bummerl, as the result list shows it.
    RegisterGames();
    cg.SelectGame(gtSchnapsen, 0, false);
    cg.gameType = gtSchnapsen;
    cg.seatCount = 2;
    cg.seatNames[1] = "Anna";
    cg.seatNames[2] = "Bert";
    SchnapsenSt().pointsPerBummerl = 7;
    SchnapsenSt().bummerl[0] = 1;
    int left[3] = {0, 7, 7};
    for (int j = 1; j <= 30; ++j) {
        if (left[1] == 0 || left[2] == 0)
            left[1] = left[2] = 7;
        left[1 + j % 2] = std::max(0, left[1 + j % 2] - 1 - j % 3);
        for (int seat = 1; seat <= 2; ++seat)
            cg.SetTableEntry(std::to_string(left[seat]), j, seat);
        cg.SetTableEntry(cg.seatNames[1 + j % 2] + " gewinnt das Spiel", j, 0);
        cg.gs.roundCounter = j;
    }
    cg.ShowStandings(false);
    const int rl = ShellDialogIds().resultListDialog;
    ShowAlone(rl);
    const Frame all = Gui();
    const TQLXDialog& d = *app.Dialog(rl);
    const TResultDialogIds& ids = ResultDialogIds();
    for (int list : {ids.scoreList, ids.totalsList}) {
        SCOPED_TRACE(list == ids.scoreList ? "games" : "Bummerl");
        const TQLXElement& e = d.El(list);
        ASSERT_GE(e.Stringscount, 8);
        // The list's rows: what goes when the list is emptied, from its top edge down (its header
        // stands above the top edge).
        std::vector<std::string> cells;
        for (int k = 1; k <= e.Stringscount; ++k)
            cells.push_back(app.GetListString(rl, list, k));
        const int topIndex = e.TopIndex;
        app.ClearList(rl, list, true);
        const Frame empty = Gui();
        app.SetCurrentDialog(rl);
        for (const std::string& cell : cells)
            app.AddString(list, cell, 0);
        app.SetTopIndex(rl, list, topIndex);
        const int top = d.y + e.y;
        int firstRow = -1, lastRow = -1;
        for (int y = static_cast<int>(PixelY(top)); y < all.h; ++y) {
            // Within the list's columns: its scroll bar beside it follows the list.
            if (InkBetween(all, empty, y, y, static_cast<int>(PixelX(d.x + e.x)),
                           static_cast<int>(PixelX(d.x + e.x + e.width))).count == 0)
                continue;
            firstRow = firstRow < 0 ? y : firstRow;
            lastRow = y;
        }
        ASSERT_GE(firstRow, 0) << "no rows drawn";
        EXPECT_LE(lastRow, PixelY(top + e.height) + 1);
    }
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
