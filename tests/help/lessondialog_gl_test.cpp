// The lesson dialog of "Extras" and the menus in the real main form, started as the collection
// starts in a window of each shape the program is played at and drawn offscreen: every title and
// every lesson's caption lies inside its box, and the dots of an umlaut in a small-capital caption
// show apart from their letter, as a player reads them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "core/controller.h"
#include "framework/qlxfonts.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/optdialogs.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/help/startupgl.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"

namespace {

// Small capitals draw a lower-case letter as its capital at 85 % size; an umlaut's letter keeps
// its umlaut, ß (with no capital in the character set) stays itself.
TEST(SmallCapitals, DrawEachLetterWithAnUmlautAsItsOwnCapital) {
    const struct {
        uint8_t letter, drawn;
        bool small;
    } cases[] = {{0xE4, 0xC4, true},  {0xF6, 0xD6, true},  {0xFC, 0xDC, true},  {0xC4, 0xC4, false},
                 {0xD6, 0xD6, false}, {0xDC, 0xDC, false}, {0xDF, 0xDF, false}, {'u', 'U', true},
                 {0xE9, 0xC9, true},  {0xF7, 0xF7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.letter));
        EXPECT_EQ(IsSmallCapital(c.letter), c.small);
        EXPECT_EQ(SmallCapitalOf(c.letter), c.drawn);
    }
}

struct Size {
    int w, h;
};
const Size kSizes[] = {{1280, 720}, {960, 720}, {800, 600}};
void PrintTo(const Size& s, std::ostream* os) {
    *os << s.w << "x" << s.h;
}

int Lum(const GLFrame& f, int x, int y) {
    const size_t i = (static_cast<size_t>(f.h - 1 - y) * f.w + x) * 3;
    return (f.px[i] + f.px[i + 1] + f.px[i + 2]) / 3;
}

class LessonDialogGL : public ::testing::TestWithParam<Size>, protected StartedCollection {
protected:
    void SetUp() override { Start(GetParam().w, GetParam().h); }
    void TearDown() override { Stop(); }
    // The dialog shown alone over the first panel and the window buttons, its fade done.
    void ShowAlone(int dialog) {
        for (int d = 1; d <= app.dlg.count; ++d)
            if (d != app.dlg.firstPanel && d != app.dlg.overlayDialog && d != dialog)
                app.HideDialog(d);
        app.OpenDialog(dialog);
        SettleFades(app, clock);
    }
    // The lesson dialog as "Extras" opens it from a game's menu.
    void OpenLessons(int gameType) {
        const TShellDialogs& s = ShellDialogs();
        resetGameNames(app);
        SelectMenuGame(app, gameType, 0);
        app.OpenLessonDialog();
        ShowAlone(s.tutorialMenu);
    }
    double PixelX(double x) const { return x * app.viewportWidth / 807.0; }
    double PixelY(double y) const { return y * app.viewportHeight / 607.0; }
    // The ink of an element's text against a frame drawn with it: the pixels that change when the
    // text is taken away.
    InkExtent TextInk(const GLFrame& with, int dialog, int element) {
        const std::string text = app.GetElementText(dialog, element);
        app.SetElementText(dialog, element, 0, "");
        const GLFrame without = Gui();
        app.SetElementText(dialog, element, 0, text);
        return InkBetween(with, without);
    }
    // A dialog's title lies inside the dialog, and each shown button's caption inside its button.
    void ExpectTextsInsideTheirBoxes(int dialog, bool captions, const std::string& name) {
        SCOPED_TRACE(name);
        const GLFrame with = Gui();
        const TQLXDialog& d = *app.Dialog(dialog);
        const InkExtent title = TextInk(with, dialog, 1);
        ASSERT_GT(title.count, 50) << "no title drawn: \"" << app.GetElementText(dialog, 1) << "\"";
        EXPECT_GE(title.left, PixelX(d.x)) << app.GetElementText(dialog, 1);
        EXPECT_LE(title.right, PixelX(d.x + d.width)) << app.GetElementText(dialog, 1);
        EXPECT_GE(title.top, PixelY(d.y) - 1) << app.GetElementText(dialog, 1);
        if (!captions)
            return;
        for (int e = 2; e <= d.elementCount; ++e) {
            const TQLXElement& b = d.El(e);
            const std::string caption = app.GetElementText(dialog, e);
            if (b.kind != ekButton || !b.visible || caption.empty())
                continue;
            SCOPED_TRACE(caption);
            const InkExtent ink = TextInk(with, dialog, e);
            ASSERT_GT(ink.count, 20) << "caption not drawn";
            EXPECT_GE(ink.left, PixelX(d.x + b.x) - 1);
            EXPECT_LE(ink.right, PixelX(d.x + b.x + b.width) + 1);
            EXPECT_GE(ink.top, PixelY(d.y + b.y) - 1);
            EXPECT_LE(ink.bottom, PixelY(d.y + b.y + b.height) + 1);
        }
    }
};

TEST_P(LessonDialogGL, EveryTitleAndLessonCaptionLiesInsideItsBox) {
    for (int game : {gtGoFish, gtHearts, gtMauMau, gtWar, gtOldMaid, gtSchwimmen, gtGinRummy, gtCanasta}) {
        OpenLessons(game);
        ExpectTextsInsideTheirBoxes(ShellDialogs().tutorialMenu, true, "lessons of " + GameNames().internal[game]);
    }
    const TShellDialogs& s = ShellDialogs();
    for (int d : {s.mainMenu, s.gameMenu, s.extrasMenu, s.newGameMenu, s.optionsMenu, s.saveMenu, s.loadMenu,
                  s.gameRunMenu, s.netMenu}) {
        ShowAlone(d);
        ExpectTextsInsideTheirBoxes(d, false, app.GetElementText(d, 1));
    }
}

// Go Fish's second lesson is "Abgeben und Bücher": the caption's small capitals, fitted to the
// button, draw ü as a small Ü. Each letter with an umlaut, in its place, shows its dots above the
// letter with a darker gap between, where the plain letter shows none.
TEST_P(LessonDialogGL, TheDotsOfEachUmlautShowInASmallCapitalCaption) {
    const TShellDialogs& s = ShellDialogs();
    OpenLessons(gtGoFish);
    const int d = s.tutorialMenu, e = s.lessonButtons[2];
    const std::string caption = app.GetElementText(d, e);
    ASSERT_EQ(caption,
              "II. Abgeben und B\xfc"
              "cher");
    const auto drawn = [&](char letter) {
        app.SetElementText(d, e, 0, std::string("II. Abgeben und B") + letter + "cher");
        const GLFrame f = Gui();
        app.SetElementText(d, e, 0, caption);
        return f;
    };
    const struct {
        const char* name;
        char umlaut, plain;
    } letters[] = {{"ae", '\xe4', 'a'}, {"oe", '\xf6', 'o'}, {"ue", '\xfc', 'u'},
                   {"AE", '\xc4', 'A'}, {"OE", '\xd6', 'O'}, {"UE", '\xdc', 'U'}};
    for (const auto& l : letters) {
        SCOPED_TRACE(l.name);
        const GLFrame dots = drawn(l.umlaut), plain = drawn(l.plain);
        const InkExtent ink = InkBetween(dots, plain);
        ASSERT_GT(ink.count, 0) << "the umlaut is not drawn";
        // Down each column of the umlaut: a dot clearly brighter than the plain caption there, and
        // right under it a gap clearly darker than the dot, between the dot and its letter.
        int first = -1, last = -1, shown = 0;
        for (int x = ink.left; x <= ink.right; ++x) {
            int dotRow = ink.top;
            for (int y = ink.top; y <= ink.top + 1; ++y)
                if (Lum(dots, x, y) > Lum(dots, x, dotRow))
                    dotRow = y;
            const int dot = Lum(dots, x, dotRow);
            if (dot - Lum(plain, x, dotRow) < 45)
                continue;
            if (std::min(Lum(dots, x, dotRow + 1), Lum(dots, x, dotRow + 2)) > dot - 50)
                continue;
            first = first < 0 ? x : first;
            last = x;
            ++shown;
        }
        EXPECT_GE(shown, 2) << "no dots standing apart from their letter";
        // Two dots, not one blot: some column between the outer dot columns is clearly darker in
        // the dots' rows than the brightest dot on either side of it.
        const auto dotRows = [&](int x) { return std::max(Lum(dots, x, ink.top), Lum(dots, x, ink.top + 1)); };
        bool apart = false;
        for (int x = first + 1; x < last && !apart; ++x) {
            int before = 0, after = 0;
            for (int k = first; k < x; ++k)
                before = std::max(before, dotRows(k));
            for (int k = x + 1; k <= last; ++k)
                after = std::max(after, dotRows(k));
            apart = std::min(before, after) - dotRows(x) > 50;
        }
        EXPECT_TRUE(apart) << "one blot, not two dots";
    }
    // ß has no capital: it is drawn as itself, neither lost nor mistaken for a B.
    const GLFrame sharp = drawn('\xdf');
    EXPECT_GT(ChangedPixels(sharp, drawn('B'), 0, 0, sharp.w, sharp.h), 3);
    EXPECT_GT(ChangedPixels(sharp, drawn(' '), 0, 0, sharp.w, sharp.h), 10);
    if (const char* shots = std::getenv("ZZ_LESSON_SHOTS")) {
        Gui();
        WriteFrameImage(std::string(shots) + "/lessons_" + std::to_string(app.viewportWidth) + ".png",
                        app.viewportWidth, app.viewportHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LessonDialogGL, ::testing::ValuesIn(kSizes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

}  // namespace
