// Every built game's options dialog as a new player opens it, at 4:3 and 16:9: each control's ink
// (the pixels that change when it is taken away) lies inside the dialog and inside the group box
// that holds it, and no two controls' ink overlaps.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/gamedialogs.h"
#include "framework/gametypes.h"
#include "framework/qlxapp.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "tests/looks/shapedgui.h"

namespace {

const WindowSize kSizes[] = {{960, 720}, {1280, 720}};

class OptionsDialogsGL : public ShapedGuiTest {
protected:
    OptionsDialogsGL() : ShapedGuiTest(kCollectionEdition) {}
};

struct Drawn {
    int element;
    std::string text;
    InkExtent ink;
};

bool Overlap(const InkExtent& a, const InkExtent& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

TEST_P(OptionsDialogsGL, EveryControlLiesInsideItsBoxesAndApartFromTheOthers) {
    RegisterGames();
    int games = 0;
    for (int game = 0; game <= 18; ++game) {
        const int dialog = GameDialogs(game).optionsDialog;
        if (!GameHasRules(game) || dialog <= 0)
            continue;
        ++games;
        SCOPED_TRACE("game " + std::to_string(game));
        ShowAlone(dialog);
        const TQLXDialog& d = *app.Dialog(dialog);
        // The group boxes of the page, in layout units.
        std::vector<int> groups;
        for (int e = 1; e <= d.elementCount; ++e)
            if (d.El(e).kind == ekGroupFrame && d.El(e).visible)
                groups.push_back(e);
        std::vector<Drawn> drawn;
        for (int e = 1; e <= d.elementCount; ++e) {
            const TQLXElement& el = d.El(e);
            if (!el.visible || !(el.kind == ekButton || el.kind == ekLabel || el.kind == ekCheckBox ||
                                 el.kind == ekSpinnerList || el.kind == ekEdit))
                continue;
            const std::string text = app.GetElementText(dialog, e);
            SCOPED_TRACE("element " + std::to_string(e) + " " + text);
            const GLFrame with = Gui();
            app.SetVisibleNow(dialog, e, false);
            const InkExtent ink = InkBetween(with, Gui());
            app.SetVisibleNow(dialog, e, true);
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
            drawn.push_back({e, text, ink});
        }
        EXPECT_GE(drawn.size(), 4u);
        for (size_t i = 0; i < drawn.size(); ++i)
            for (size_t j = i + 1; j < drawn.size(); ++j)
                EXPECT_FALSE(Overlap(drawn[i].ink, drawn[j].ink))
                    << "\"" << drawn[i].text << "\" (" << drawn[i].element << ") over \"" << drawn[j].text << "\" ("
                    << drawn[j].element << ")";
    }
    EXPECT_GE(games, 9);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OptionsDialogsGL, ::testing::ValuesIn(kSizes), WindowSizeName);

}  // namespace
