// What a player sees at the window's top right and next to the own hand, drawn offscreen in the real
// main form: the button bar's icon buttons show their pictures, the own seat's name keeps clear of
// the hand's raised cards and the piles, and Zurizud's heading stays inside its bubble, clear of
// the answers under it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/prompt.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/handfixture.h"
#include "tests/looks/shapedgui.h"
#include "tests/looks/tablefixture.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

namespace {

const WindowSize kSizes[] = {{960, 720}, {1280, 720}};

// A box in window pixels from the top left: x0, y0, x1, y1.
struct PixelBox {
    double x0, y0, x1, y1;
};

PixelBox ElementPixels(const TQLXApplication& app, int dialog, int element) {
    const TQLXDialog* d = app.Dialog(dialog);
    const TQLXElement* e = app.Element(dialog, element);
    const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
    return {(d->x + e->x) * sx, (d->y + e->y) * sy, (d->x + e->x + e->width) * sx, (d->y + e->y + e->height) * sy};
}

// Pixels of a picture's light glyph in a box: brighter than 200 in every channel, which the dark
// button face and its rim never are.
int LightPixels(const GLFrame& f, const PixelBox& b) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(b.y0)); y < std::min(f.h, static_cast<int>(b.y1)); ++y)
        for (int x = std::max(0, static_cast<int>(b.x0)); x < std::min(f.w, static_cast<int>(b.x1)); ++x) {
            const size_t i = (static_cast<size_t>(f.h - 1 - y) * f.w + x) * 3;
            n += f.px[i] > 200 && f.px[i + 1] > 200 && f.px[i + 2] > 200;
        }
    return n;
}

// --- The button bar ---------------------------------------------------------------------------

class ButtonBarGL : public ShapedGuiTest {
protected:
    ButtonBarGL() : ShapedGuiTest(kCollectionEdition) {}
    void TearDown() override {
        cg.SetMenuButtonMode(0);
        ShapedGuiTest::TearDown();
    }
    // The element's picture: light ink inside its box, and all it draws lies inside the box.
    void ExpectPictureInside(int dialog, int element, const char* what, int minLight = 20) {
        SCOPED_TRACE(what);
        const PixelBox b = ElementPixels(app, dialog, element);
        const GLFrame with = Gui();
        if (const char* shots = std::getenv("LOOKS_SHOTS"))
            WriteFrameImage(std::string(shots) + "/bar_" + std::to_string(app.viewportWidth) + "_" +
                                std::to_string(dialog) + "_" + std::to_string(element) + "_" +
                                std::to_string(MenuButtonMode) + ".png",
                            app.viewportWidth, app.viewportHeight);
        EXPECT_GT(LightPixels(with, b), minLight) << "the button shows no picture";
        app.SetVisibleNow(dialog, element, false);
        const GLFrame without = Gui();
        app.SetVisibleNow(dialog, element, true);
        const InkExtent ink = InkBetween(with, without);
        ASSERT_GT(ink.count, 100) << "not drawn";
        EXPECT_GE(ink.left, b.x0 - 2);
        EXPECT_LE(ink.right, b.x1 + 2);
        EXPECT_GE(ink.top, b.y0 - 2);
        EXPECT_LE(ink.bottom, b.y1 + 2);
    }
    // The element shows a picture of its own: drawn with the plain face instead (the picture a
    // created icon button starts with), its box changes.
    void ExpectOwnPicture(int dialog, int element, const char* what) {
        // The small buttons' glyphs (a minus sign on 18 units) have fewer light pixels.
        const TQLXElement* small = app.Element(dialog, element);
        ExpectPictureInside(dialog, element, what, small && small->width < 30 ? 8 : 20);
        const PixelBox b = ElementPixels(app, dialog, element);
        const GLFrame with = Gui();
        TQLXElement* e = app.Element(dialog, element);
        ASSERT_NE(e, nullptr);
        const int16_t picture = e->variant;
        e->variant = app.dlg.helpIcon;
        const GLFrame plain = Gui();
        e->variant = picture;
        EXPECT_GT(ChangedPixels(with, plain, b.x0, app.viewportHeight - b.y1, b.x1, app.viewportHeight - b.y0), 40)
            << what << ": the plain face";
    }
};

TEST_P(ButtonBarGL, TheMenuAndHelpButtonsShowTheirPictures) {
    const int bar = ShellDialogIds().buttonBar;
    const int help = ShellDialogIds().helpButton;
    // In the main menu the first button leaves the program.
    ShowAlone(ShellDialogs().mainMenu);
    app.SetVisible(bar, 1, true);
    Settle();
    ExpectPictureInside(bar, 1, "leave the program, in the main menu");
    const GLFrame leave = Gui();
    // In a game it leads back to the menu, with a picture of its own; the help button shows beside it.
    cg.SetMenuButtonMode(1);
    app.HideDialog(ShellDialogs().mainMenu);
    app.SetVisible(bar, help, true);
    Settle();
    ExpectPictureInside(bar, 1, "back to the menu, in a game");
    ExpectPictureInside(bar, help, "help, in a game");
    const PixelBox b = ElementPixels(app, bar, 1);
    EXPECT_GT(ChangedPixels(leave, Gui(), b.x0, app.viewportHeight - b.y1, b.x1, app.viewportHeight - b.y0), 40)
        << "leaving and going back look the same";
}

// The other icon buttons draw the pictures they were given: the chat button of the bar in a network
// game, the question panel's bet arrows, the network table's buttons that remove a player and the
// chat line's close button. All showed a blank face.
TEST_P(ButtonBarGL, TheOtherIconButtonsShowTheirPictures) {
    const TShellDialogs& s = ShellDialogs();
    const int bar = ShellDialogIds().buttonBar;
    cg.SetMenuButtonMode(1);
    app.SetVisible(bar, 3, true);
    Settle();
    ExpectOwnPicture(bar, 3, "chat, in a network game");
    app.SetVisible(bar, 3, false);

    ShowAlone(s.ingameDialog);
    for (int i = 1; i <= 4; ++i)
        app.SetVisible(s.ingameDialog, ShellDialogIds().betControls[i], true);
    Settle();
    for (int i = 1; i <= 4; ++i)
        ExpectOwnPicture(s.ingameDialog, ShellDialogIds().betControls[i],
                            ("bet arrow " + std::to_string(i)).c_str());
    // The controls step small up, small down, large up and large down (Blackjack's bet, Poker's
    // raise): the large raise shows the plus and the large lowering the minus.
    const auto& icons = app.textures.icons;
    const int steps[] = {icons.kindPicture[28], icons.kindPicture[29], icons.kindPicture[17], icons.kindPicture[16]};
    ASSERT_NE(steps[2], steps[3]);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(app.Element(s.ingameDialog, ShellDialogIds().betControls[i])->variant, steps[i - 1])
            << "bet control " << i;

    ShowAlone(s.netTable);
    app.SetVisible(s.netTable, s.seatRemove[2], true);
    Settle();
    ExpectOwnPicture(s.netTable, s.seatRemove[2], "remove the player of seat 2");

    ShowAlone(s.chatPanel);
    ExpectOwnPicture(s.chatPanel, app.Dialog(s.chatPanel)->elementCount, "close the chat line");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ButtonBarGL, ::testing::ValuesIn(kSizes), WindowSizeName);

// --- The own name beside the hand -------------------------------------------------------------

struct HandCase {
    int gameType;
    int seats;
    int w, h;
    const char* name;
};

using OwnNameGL = HandTableTest<HandCase>;

// Every card of the hand raised, as the pointer or a choice raises it: the own name's plate and its
// turn marker lie over no card of the hand nor of a pile, and on the screen.
TEST_P(OwnNameGL, TheOwnNameLiesOverNoRaisedCardNorPile) {
    const HandCase& c = GetParam();
    {
        RaiseHand();
        DrawnTable(app.viewportWidth, app.viewportHeight, true, "LOOKS_SHOTS",
                   HandCaseName<HandCase>({c, 0}) + "_name");
        std::vector<ScreenQuad> cards;
        std::vector<std::string> names;
        for (int p = 1; p <= kTablePiles; ++p) {
            // The opponents' hands lie far up the table; the own hand and the piles lie near the name.
            if (p >= 2 && p <= 8)
                continue;
            for (int i = 1; i <= spi(p).anzahl; ++i) {
                cards.push_back(CardOutline(p, i, 0.02f));
                names.push_back("pile " + std::to_string(p) + " card " + std::to_string(i));
            }
        }
        int seen = 0;
        for (const TDrawnLabel& l : DrawnLabels()) {
            if (l.seat != 1 || (l.kind != 1 && l.kind != 2 && l.kind != kDrawnStatusPicture))
                continue;
            seen += l.kind != kDrawnStatusPicture;
            SCOPED_TRACE("\"" + l.text + "\" at " + std::to_string(l.box[0]) + "," + std::to_string(l.box[1]) + " - " +
                         std::to_string(l.box[2]) + "," + std::to_string(l.box[3]));
            if (l.kind != kDrawnStatusPicture)
                ExpectLabelInsideAndOnScreen(l, app.viewportWidth, app.viewportHeight);
            for (size_t q = 0; q < cards.size(); ++q) {
                int on = 0;
                for (double y = l.box[1]; y <= l.box[3]; y += 2)
                    for (double x = l.box[0]; x <= l.box[2]; x += 2)
                        on += InsideQuad(cards[q], x, y);
                EXPECT_EQ(on, 0) << "the name lies over " << names[q];
            }
        }
        EXPECT_EQ(seen, 1) << "the own name is not drawn once";
    }
}

INSTANTIATE_TEST_SUITE_P(Games, OwnNameGL,
                         ::testing::Values(HandCase{gtSchwimmen, 4, 960, 720, "Schwimmen"},
                                           HandCase{gtSchwimmen, 4, 1280, 720, "Schwimmen"},
                                           HandCase{gtSchnapsen, 0, 960, 720, "Schnapsen"},
                                           HandCase{gtSchnapsen, 0, 1280, 720, "Schnapsen"}),
                         HandCaseName<HandCase>);

// --- Zurizud's heading over its answers -------------------------------------------------------

class ZurizudHeadingGL : public ::testing::TestWithParam<WindowSize> {
protected:
    ZurizudHeadingGL() : folder(true), app(true) {}
    void SetUp() override {
        const WindowSize s = GetParam();
        ASSERT_TRUE(OpenZurizudTable(app, s.w, s.h, 4));
        app.ResizeHook();
        app.SetView(s.w, s.h);
        app.LayoutChanged();
        SetupMidGameTable();
        ctlui::ShowDialog(ShellDialogIds().tableDialog);
    }
    void TearDown() override { CloseZurizudTable(); }
    void Settle() {
        SettleFades(app, clock);
    }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

// The pile taken and one card still owed: the heading's text lies inside its bubble and nothing of it
// on an answer button, with the short heading and with the first meld's count before it.
TEST_P(ZurizudHeadingGL, TheHeadingStaysInsideItsBubbleAndOffTheAnswers) {
    const std::string owed = app.GetFragment("f_canasta_bitte_legen1");
    const std::string headings[] = {
        owed, "30" + app.GetFragment("f_dialog_von") + "50" + app.GetFragment("f_canasta_mindestpunkt") + owed};
    const int panel = ShellDialogIds().actionPanel;
    const int heading = ShellDialogIds().heading;
    int shot = 0;
    for (const std::string& text : headings) {
        SCOPED_TRACE(text);
        GameEntries(gtCanasta).BuildPrompt = [&text](int code) {
            SetQuestion({{"!Auslegen", 82}, {"!Neu beginnen", 83}});
            cg.gs.prompt.texts[0] = "!" + text;
            cg.gs.prompt.code = code;
            return true;
        };
        cg.SetSeatKind(1, skLocal);
        cg.gs.akspieler = 1;
        cg.ShowPrompt(82);
        Settle();
        ASSERT_TRUE(app.IsVisible(panel, heading));
        DrawnTable(app.viewportWidth, app.viewportHeight, true, "LOOKS_SHOTS",
                   "zurizud_heading" + std::to_string(++shot) + "_" + std::to_string(GetParam().w));
        const GLFrame with = RenderGuiFrame(app);
        app.SetVisibleNow(panel, heading, false);
        const GLFrame without = RenderGuiFrame(app);
        app.SetVisibleNow(panel, heading, true);
        // Over black the bubble is blue and its text white to grey: the text's ink lies inside the
        // bubble's.
        InkExtent bubble, text;
        const auto grow = [](InkExtent& e, int x, int y) {
            e.left = e.count ? std::min(e.left, x) : x;
            e.right = e.count ? std::max(e.right, x) : x;
            e.top = e.count ? std::min(e.top, y) : y;
            e.bottom = e.count ? std::max(e.bottom, y) : y;
            ++e.count;
        };
        for (int py = 0; py < with.h; ++py)
            for (int px = 0; px < with.w; ++px) {
                const size_t i = (static_cast<size_t>(py) * with.w + px) * 3;
                const int r = with.px[i], g = with.px[i + 1], b = with.px[i + 2];
                if (std::abs(r - without.px[i]) + std::abs(g - without.px[i + 1]) + std::abs(b - without.px[i + 2]) <=
                    60)
                    continue;
                const int y = with.h - 1 - py;
                if (b > r + 25 && b > g + 10)
                    grow(bubble, px, y);
                else if (std::min({r, g, b}) > 140 && std::max({r, g, b}) - std::min({r, g, b}) < 50)
                    grow(text, px, y);
            }
        ASSERT_GT(bubble.count, 500) << "no bubble";
        ASSERT_GT(text.count, 100) << "no text";
        SCOPED_TRACE("bubble " + std::to_string(bubble.left) + "," + std::to_string(bubble.top) + " - " +
                     std::to_string(bubble.right) + "," + std::to_string(bubble.bottom) + ", text " +
                     std::to_string(text.left) + "," + std::to_string(text.top) + " - " + std::to_string(text.right) +
                     "," + std::to_string(text.bottom));
        EXPECT_GE(text.left, bubble.left);
        EXPECT_LE(text.right, bubble.right);
        EXPECT_GE(text.top, bubble.top);
        EXPECT_LE(text.bottom, bubble.bottom);
        // The bubble ends on the screen.
        EXPECT_GT(bubble.left, 0);
        EXPECT_LT(bubble.right, with.w - 1);
        // Nothing of the heading lies on an answer button.
        for (int k = 1; k <= cg.gs.prompt.answerCount; ++k) {
            const int el = AnswerButton(cg.gs.prompt.answerCount, k);
            ASSERT_TRUE(app.IsVisible(panel, el));
            const PixelBox b = ElementPixels(app, panel, el);
            SCOPED_TRACE(app.GetElementText(panel, el) + " at " + std::to_string(b.x0) + "," + std::to_string(b.y0) +
                         " - " + std::to_string(b.x1) + "," + std::to_string(b.y1));
            EXPECT_EQ(ChangedPixels(with, without, b.x0, app.viewportHeight - b.y1, b.x1, app.viewportHeight - b.y0), 0)
                << "the heading lies over the answer";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ZurizudHeadingGL, ::testing::ValuesIn(kSizes), WindowSizeName);

}  // namespace
