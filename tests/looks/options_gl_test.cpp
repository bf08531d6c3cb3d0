// Every page of every built game's options dialog (and Jass's, whose options are set up already),
// and the dialogs its "Optionen" buttons open, as a player sees them, at 4:3 and 16:9, each list
// showing its longest entry and each limit's box ticked so that its list shows with its arrows:
// each control's ink (the pixels that change when it is taken away; a list together with its
// arrows and its entry) lies inside the dialog and inside the group box that holds it, no
// control's ink crosses a group box's edge, every group box (with its caption) and every control of
// the page lies inside the page's panel, no two controls' ink overlaps, and a list's entry is drawn
// inside its own field, between the arrows. With ZZ_OPTIONS_SHOTS naming a folder, each page is
// written there as a picture.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/gamedialogs.h"
#include "framework/gametypes.h"
#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/sink_menus.h"
#include "tests/looks/shapedgui.h"
#include "tests/scene/midgame.h"

namespace {

const WindowSize kSizes[] = {{960, 720}, {1280, 720}};

// The games register before the main form makes its dialogs, as the program's start does: each
// options dialog is laid out by its game's figures.
struct GamesRegisteredFirst {
    GamesRegisteredFirst() { RegisterGames(); }
};

class OptionsDialogsGL : private GamesRegisteredFirst, public ShapedGuiTest {
protected:
    OptionsDialogsGL() : ShapedGuiTest(kCollectionEdition) {}

    // The element and, for a spinner list, its arrows and entry, shown or hidden at once.
    void ShowControl(int dialog, int e, bool show) {
        app.SetVisibleNow(dialog, e, show);
        if (app.Dialog(dialog)->El(e).kind == ekSpinnerList)
            for (const int16_t part : app.Dialog(dialog)->El(e).links)
                app.SetVisibleNow(dialog, part, show);
    }
    // The ink of the element (with its parts, for a list) on the page drawn as `with`.
    InkExtent InkOf(const GLFrame& with, int dialog, int e, bool withParts) {
        if (withParts)
            ShowControl(dialog, e, false);
        else
            app.SetVisibleNow(dialog, e, false);
        const InkExtent ink = InkBetween(with, Gui());
        if (withParts)
            ShowControl(dialog, e, true);
        else
            app.SetVisibleNow(dialog, e, true);
        return ink;
    }
    // Every spinner list of the dialog shows its widest entry, as its entry button draws it.
    void ShowWidestEntries(int dialog) {
        TQLXFontTables& ft = QLXFonts();
        const int font = ft.CurrentFont;
        ft.CurrentFont = 2;
        const TQLXDialog& d = *app.Dialog(dialog);
        for (int e = 1; e <= d.elementCount; ++e) {
            if (d.El(e).kind != ekSpinnerList)
                continue;
            int widest = 0;
            float most = -1;
            for (int k = 1; k <= d.El(e).Stringscount; ++k) {
                const float w = app.LineWidth(app.GetListString(dialog, e, k), 1);
                if (w > most) {
                    most = w;
                    widest = k;
                }
            }
            if (widest > 0)
                app.SetTopIndex(dialog, e, widest);
        }
        ft.CurrentFont = font;
    }
    // Every check box that switches a list on is ticked, so that the list shows as a player who
    // sets a limit sees it.
    void TickLimitBoxes(int dialog) {
        TQLXDialog& d = *app.Dialog(dialog);
        for (int e = 1; e <= d.elementCount; ++e) {
            if (d.El(e).kind != ekCheckBox)
                continue;
            for (const int16_t part : d.El(e).links)
                if (d.El(part).kind == ekSpinnerList) {
                    d.El(e).checked = 1;
                    app.SetLinkedEnabled(dialog, e, true);
                    break;
                }
        }
    }
};

struct Drawn {
    int element;
    std::string text;
    InkExtent ink;
};

bool Overlap(const InkExtent& a, const InkExtent& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// `inner` lies inside `outer`, give or take a pixel.
bool Inside(const InkExtent& inner, const InkExtent& outer) {
    return inner.left >= outer.left - 1 && inner.right <= outer.right + 1 && inner.top >= outer.top - 1 &&
           inner.bottom <= outer.bottom + 1;
}

std::string Describe(const InkExtent& a) {
    return "(" + std::to_string(a.left) + "," + std::to_string(a.top) + ")-(" + std::to_string(a.right) + "," +
           std::to_string(a.bottom) + ")";
}

// The number of pages of a dialog's tab control: the highest page any of its controls is on.
int PageCount(const TQLXDialog& d, int tab) {
    int pages = 1;
    if (tab > 0)
        for (const int16_t e : d.El(tab).links)
            pages = std::max<int>(pages, d.El(e).tabNumber);
    return pages;
}

TEST_P(OptionsDialogsGL, EveryControlOfEveryPageLiesInsideItsBoxesAndApartFromTheOthers) {
    RegisterGames();
    const char* shots = std::getenv("ZZ_OPTIONS_SHOTS");
    int games = 0, pagesSeen = 0;
    for (int game = 0; game <= 18; ++game) {
        const int options = GameDialogs(game).optionsDialog;
        if ((!GameHasRules(game) && game != gtJass) || options <= 0)
            continue;
        ++games;
        SCOPED_TRACE("game " + std::to_string(game));
        // The options dialog, then the dialogs its "Optionen" buttons open (no pages of their own).
        struct Shown {
            int dialog, tab;
            std::string name;
        };
        std::vector<Shown> dialogs = {{options, GameDialogs(game).tabControl, "options-" + std::to_string(game)}};
        for (int k = 1; k <= 3; ++k)
            if (GameDialogs(game).subDialogs[k] > 0)
                dialogs.push_back({GameDialogs(game).subDialogs[k], 0,
                                   "options-" + std::to_string(game) + "-sub" + std::to_string(k)});
        for (const Shown& shown : dialogs) {
            const int dialog = shown.dialog, tab = shown.tab;
            const std::string& name = shown.name;
            SCOPED_TRACE(name);
            ShowAlone(dialog);
            TickLimitBoxes(dialog);
            ShowWidestEntries(dialog);
            const TQLXDialog& d = *app.Dialog(dialog);
            const int pages = PageCount(d, tab);
            for (int page = 1; page <= pages; ++page) {
                SCOPED_TRACE("page " + std::to_string(page));
                ++pagesSeen;
                if (tab > 0)
                    ShowOptionsPage(app, dialog, tab, page);
                Settle();
                const GLFrame drawnPage = Gui();
                if (shots) {
                    WriteFrameImage(std::string(shots) + "/" + name + "-" + std::to_string(page) + "-" +
                                        std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + ".png",
                                    app.viewportWidth, app.viewportHeight);
                }
                // The group boxes of the page, in layout units.
                std::vector<int> groups;
                for (int e = 1; e <= d.elementCount; ++e)
                    if (d.El(e).kind == ekGroupFrame && d.El(e).visible)
                        groups.push_back(e);
                // The page's panel, and each group box with its caption inside it.
                InkExtent panel{};
                if (tab > 0) {
                    panel = InkOf(drawnPage, dialog, tab, false);
                    EXPECT_GT(panel.count, 0) << "the page's panel draws nothing";
                }
                std::vector<InkExtent> groupInks;
                for (const int g : groups) {
                    groupInks.push_back(InkOf(drawnPage, dialog, g, false));
                    if (tab > 0) {
                        EXPECT_TRUE(Inside(groupInks.back(), panel))
                            << "the group box \"" << app.GetElementText(dialog, g) << "\" " << Describe(groupInks.back())
                            << " runs past the page's panel " << Describe(panel);
                    }
                }
                // The controls of the page: those the tab control shows, and the lists their boxes switch
                // (the start and preset buttons stand under the panel).
                const auto onPage = [&](int e) {
                    const int c = d.El(e).controlling;
                    if (d.El(e).kind == ekButton)
                        return false;
                    return tab > 0 && c > 0 && (c == tab || d.El(c).controlling == tab);
                };
                std::vector<Drawn> drawn;
                // Skat's and Zurizud's second "Zurücksetzen" is made on the first one's spot: one
                // button to the eye, looked at once.
                const int secondPreset = dialog == options ? ShellDialogs().presetButton2[game] : 0;
                for (int e = 1; e <= d.elementCount; ++e) {
                    const TQLXElement& el = d.El(e);
                    if (!el.visible || !(el.kind == ekButton || el.kind == ekLabel || el.kind == ekCheckBox ||
                                         el.kind == ekSpinnerList || el.kind == ekEdit))
                        continue;
                    const int firstPreset = ShellDialogs().presetButton[game];
                    if (e == secondPreset && firstPreset > 0 && d.El(firstPreset).x == el.x &&
                        d.El(firstPreset).y == el.y)
                        continue;
                    const std::string text = el.kind == ekSpinnerList ? app.GetElementValueText(dialog, e, false)
                                                                      : app.GetElementText(dialog, e);
                    SCOPED_TRACE("element " + std::to_string(e) + " " + text);
                    const InkExtent ink = InkOf(drawnPage, dialog, e, true);
                    if (ink.count == 0)
                        continue;
                    // Inside the dialog.
                    EXPECT_GE(ink.left, PixelX(d.x) - 1);
                    EXPECT_LE(ink.right, PixelX(d.x + d.width) + 1);
                    EXPECT_LE(ink.bottom, PixelY(d.y + d.height) + 1);
                    // Inside the group box whose frame holds the control's place.
                    for (const int g : groups) {
                        const TQLXElement& f = d.El(g);
                        const bool held = el.x >= f.x && el.x < f.x + f.width && el.y >= f.y && el.y < f.y + f.height;
                        if (!held)
                            continue;
                        SCOPED_TRACE("group " + app.GetElementText(dialog, g));
                        EXPECT_GE(ink.left, PixelX(d.x + f.x) - 1);
                        EXPECT_LE(ink.right, PixelX(d.x + f.x + f.width) + 1);
                    }
                    // No control crosses a group box's edge: it lies inside the box's ink or clear of it.
                    for (size_t k = 0; k < groups.size(); ++k)
                        if (Overlap(ink, groupInks[k])) {
                            EXPECT_TRUE(Inside(ink, groupInks[k]))
                                << Describe(ink) << " crosses the edge of the group box \""
                                << app.GetElementText(dialog, groups[k]) << "\" " << Describe(groupInks[k]);
                        }
                    if (onPage(e)) {
                        EXPECT_TRUE(Inside(ink, panel)) << Describe(ink) << " runs past the page's panel " << Describe(panel);
                    }
                    // A list's entry lies inside its own field, which lies between its arrows. The
                    // players' sex list shows a readable entry.
                    if (el.kind == ekSpinnerList) {
                        for (const int16_t part : el.links) {
                            const TQLXElement& field = d.El(part);
                            if (field.kind != ekImageButton)
                                continue;
                            const InkExtent entry = InkOf(drawnPage, dialog, part, false);
                            if (e == GameDialogs(game).sexList) {
                                // Both entries draw letters: a word's ink, wider than high, inside the
                                // field (what changes when the letters are drawn too small to see).
                                TQLXElement& letters = app.Dialog(dialog)->El(part);
                                const int shown = app.GetTopIndex(dialog, e);
                                for (const int k : {1, 2}) {
                                    SCOPED_TRACE("entry " + app.GetListString(dialog, e, k));
                                    app.SetTopIndex(dialog, e, k);
                                    const GLFrame word = Gui();
                                    const float scale = letters.textScale;
                                    letters.textScale = 0.01f;
                                    const InkExtent text = InkBetween(word, Gui());
                                    letters.textScale = scale;
                                    EXPECT_GT(text.count, 20) << "the sex list's entry draws no letters";
                                    EXPECT_GT(text.right - text.left, 2 * (text.bottom - text.top));
                                    EXPECT_GE(text.left, PixelX(d.x + field.x) - 1);
                                    EXPECT_LE(text.right, PixelX(d.x + field.x + field.width) + 1);
                                }
                                app.SetTopIndex(dialog, e, shown);
                            }
                            if (entry.count == 0)
                                continue;
                            EXPECT_GE(entry.left, PixelX(d.x + field.x) - 1) << "the entry runs past its field";
                            EXPECT_LE(entry.right, PixelX(d.x + field.x + field.width) + 1) << "the entry runs past its field";
                        }
                    }
                    // A button's caption lies inside the button.
                    if (el.kind == ekButton && !text.empty()) {
                        // The second "Zurücksetzen" on this button's spot is blanked with it.
                        const bool twin = e == ShellDialogs().presetButton[game] && secondPreset > 0 &&
                                          d.El(secondPreset).x == el.x && d.El(secondPreset).y == el.y;
                        const std::string twinText = twin ? app.GetElementText(dialog, secondPreset) : "";
                        app.SetElementText(dialog, e, 0, "");
                        if (twin)
                            app.SetElementText(dialog, secondPreset, 0, "");
                        const InkExtent caption = InkBetween(drawnPage, Gui());
                        app.SetElementText(dialog, e, 0, text);
                        if (twin)
                            app.SetElementText(dialog, secondPreset, 0, twinText);
                        EXPECT_GE(caption.left, PixelX(d.x + el.x) - 1) << "the caption runs past its button";
                        EXPECT_LE(caption.right, PixelX(d.x + el.x + el.width) + 1) << "the caption runs past its button";
                    }
                    // A check box takes clicks over its whole caption, and not far beyond its ink.
                    // (Blanks at a caption's end are part of it, without ink.)
                    if (el.kind == ekCheckBox) {
                        std::string inked = text;
                        while (!inked.empty() && inked.back() == ' ')
                            inked.pop_back();
                        TQLXFontTables& ft = QLXFonts();
                        const int font = ft.CurrentFont;
                        ft.CurrentFont = 2;
                        const float blanks = app.LineWidth(text, el.textScale) - app.LineWidth(inked, el.textScale);
                        ft.CurrentFont = font;
                        EXPECT_LE(ink.right, PixelX(d.x + el.x + el.width) + 1) << "the caption's end takes no clicks";
                        EXPECT_LE(PixelX(d.x + el.x + el.width), ink.right + PixelX(12 + blanks)) << "clicks past the caption";
                    }
                    drawn.push_back({e, text, ink});
                }
                EXPECT_GE(drawn.size(), 4u);
                for (size_t i = 0; i < drawn.size(); ++i)
                    for (size_t j = i + 1; j < drawn.size(); ++j)
                        EXPECT_FALSE(Overlap(drawn[i].ink, drawn[j].ink))
                            << "\"" << drawn[i].text << "\" (" << drawn[i].element << ") over \"" << drawn[j].text
                            << "\" (" << drawn[j].element << ")";
            }
        }
    }
    EXPECT_GE(games, 9);
    EXPECT_GE(pagesSeen, 2 * games);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OptionsDialogsGL, ::testing::ValuesIn(kSizes), WindowSizeName);

}  // namespace
namespace {

// A seat's name fitted to its plate is no wider, as drawn, than the plate's room: with wide and
// narrow letters, umlauts and a blank before the cut.
TEST_P(OptionsDialogsGL, AFittedSeatNameIsNoWiderThanItsRoomAsDrawn) {
    cg.gameType = gtMauMau;
    QLXFonts().CurrentFont = 2;
    const double room = std::nearbyint(88 * 1.22);
    for (const char* name : {"WWWWWWWWWWWWWWWWWWWW", "MMMMM MMMMMMM", "\xc4\xd6\xdc\xc4\xd6\xdc\xc4\xd6\xdc\xc4\xd6\xdc",
                             "Wilhelmine W. Mustermann", "iiiiiiiiiiiiiiiiiiiiiiiiiiiiii", "Ute"}) {
        SCOPED_TRACE(name);
        const std::string fitted = cg.PlayerNameFit(2, true, name, false, 0);
        EXPECT_LE(app.LineWidth(fitted, 1), room);
        // A name that fits stays whole; a cut one ends in a dot and keeps more than a letter.
        if (app.LineWidth(name, 1) <= room)
            EXPECT_EQ(fitted, name);
        else
            EXPECT_TRUE(fitted.size() > 2 && fitted.back() == '.');
    }
}

}  // namespace

namespace {

// A click in the name field puts the caret into the gap between letters nearest the mouse: the
// gap after a word's last letter, found by the ink the word's beginning leaves.
TEST_P(OptionsDialogsGL, AClickInTheNameFieldPutsTheCaretWhereTheMouseIs) {
    RegisterGames();
    const int dialog = GameDialogs(gtMauMau).optionsDialog;
    const int field = GameDialogs(gtMauMau).nameField;
    ASSERT_GT(dialog, 0);
    ASSERT_GT(field, 0);
    ShowAlone(dialog);
    const TQLXDialog& d = *app.Dialog(dialog);
    const std::string name = "Ida Wagner";
    // Where the ink of each beginning ends, measured before the field takes the input (its caret
    // would add ink of its own).
    const int lengths[] = {1, 5, 7, 10};
    std::vector<int> inkEnds;
    app.SetElementText(dialog, field, 0, "");
    const GLFrame empty = Gui();
    for (const int k : lengths) {
        app.SetElementText(dialog, field, 0, name.substr(0, static_cast<size_t>(k)));
        const InkExtent ink = InkBetween(empty, Gui());
        ASSERT_GT(ink.count, 0);
        inkEnds.push_back(ink.right);
    }
    app.SetElementText(dialog, field, 0, name);
    for (size_t n = 0; n < inkEnds.size(); ++n) {
        SCOPED_TRACE(lengths[n]);
        TQLXElement& el = app.Dialog(dialog)->El(field);
        el.TopIndex = 0;
        // Just right of the beginning's last letter, in the units the mouse is measured in.
        const int vx = static_cast<int>(std::lround((inkEnds[n] + 1) * 807.0 / app.viewportWidth));
        el.mousePosition = static_cast<int16_t>(vx - (d.x + el.x));
        app.PressElement(dialog, field);
        EXPECT_EQ(app.GetSelIndex(dialog, field), lengths[n]);
    }
}

}  // namespace

namespace {

// Every button's caption of every built game's options dialog keeps a margin from its button's
// ends, as a fitted caption does: the longest tab caption ("Abrechnung") nearly touched its edges.
TEST_P(OptionsDialogsGL, EveryButtonsCaptionKeepsAMarginFromItsEnds) {
    RegisterGames();
    constexpr double kMargin = 6;  // pixels
    int buttons = 0;
    for (int game = 0; game <= 18; ++game) {
        const int dialog = GameDialogs(game).optionsDialog;
        if (!GameHasRules(game) || dialog <= 0)
            continue;
        SCOPED_TRACE("game " + std::to_string(game));
        ShowAlone(dialog);
        const TQLXDialog& d = *app.Dialog(dialog);
        const GLFrame page = Gui();
        for (int e = 1; e <= d.elementCount; ++e) {
            const TQLXElement& el = d.El(e);
            const std::string text = app.GetElementText(dialog, e);
            if (!el.visible || el.kind != ekButton || text.empty())
                continue;
            SCOPED_TRACE(text);
            ++buttons;
            app.SetElementText(dialog, e, 0, "");
            const InkExtent caption = InkBetween(page, Gui());
            app.SetElementText(dialog, e, 0, text);
            ASSERT_GT(caption.count, 0);
            EXPECT_GE(caption.left, PixelX(d.x + el.x) + kMargin) << "the caption touches its button's left end";
            EXPECT_LE(caption.right, PixelX(d.x + el.x + el.width) - kMargin)
                << "the caption touches its button's right end";
        }
    }
    EXPECT_GE(buttons, 20);
}

}  // namespace
