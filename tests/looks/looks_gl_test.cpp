// What a player sees of a Zurizud table in the real main form, at the window sizes the program is
// played at: every name inside its plate and the plate on the screen, the answer row clear of the
// hand's cards, and the message box tall enough for its text.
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
#include "framework/qlxfonts.h"
#include "framework/qlxgui.h"
#include "framework/qlxmessages.h"
#include "games/canasta/canasta.h"
#include "games/games.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/tablehooks.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{960, 720}, {800, 600}, {1280, 720}};

// Twelve characters with umlauts, the longest names the options take.
const char* const kLongNames[5] = {"", "Jürgen Möß", "Günther Öhl", "Bärbel Müße", "Hänsjörg Üz"};

struct Frame {
    int w = 0, h = 0;
    std::vector<unsigned char> px;  // RGB, bottom-up as GL reads it
};

// The rows (from the top, in pixels) where two frames differ clearly: first and last, or -1.
void ChangedRows(const Frame& a, const Frame& b, int& top, int& bottom) {
    top = bottom = -1;
    for (int y = 0; y < a.h; ++y) {
        int n = 0;
        for (int x = 0; x < a.w; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.w + x) * 3;
            n += std::abs(a.px[i] - b.px[i]) + std::abs(a.px[i + 1] - b.px[i + 1]) + std::abs(a.px[i + 2] - b.px[i + 2]) > 60;
        }
        if (n >= 3) {
            const int fromTop = a.h - 1 - y;
            if (bottom < 0)
                bottom = fromTop;
            top = fromTop;
        }
    }
}

class LooksGL : public ::testing::TestWithParam<Size> {
protected:
    LooksGL() : folder(true), app(true) {}
    void SetUp() override {
        const Size s = GetParam();
        ASSERT_TRUE(OpenZurizudTable(app, s.w, s.h, 4));
        SetupMidGameTable();
        for (int seat = 1; seat <= 4; ++seat) {
            cg.seatNames[seat] = plat::W1252(kLongNames[seat]);
            cg.gs.identities[seat].name = cg.seatNames[seat];
        }
        ctlui::ShowDialog(ShellDialogIds().tableDialog);
    }
    void TearDown() override { CloseZurizudTable(); }
    Frame Read() {
        Frame f;
        f.w = app.viewportWidth;
        f.h = app.viewportHeight;
        f.px.resize(static_cast<size_t>(f.w) * f.h * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, f.w, f.h, GL_RGB, GL_UNSIGNED_BYTE, f.px.data());
        return f;
    }
    Frame Scene() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(5, false);
        return Read();
    }
    Frame Gui() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        app.DrawGui();
        return Read();
    }
    void ExpectLabelsFit(int kind) {
        const std::vector<TDrawnLabel> drawn = DrawnLabels();
        int seen = 0;
        for (const TDrawnLabel& d : drawn) {
            if (d.kind != kind)
                continue;
            ++seen;
            SCOPED_TRACE(d.text + " at seat " + std::to_string(d.seat));
            ExpectLabelInsideAndOnScreen(d, app.viewportWidth, app.viewportHeight);
        }
        EXPECT_GE(seen, 3) << "kind " << kind;
    }

    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

TEST_P(LooksGL, LongNamesStayInsideTheirPlatesAndThePlatesOnTheScreen) {
    // During play every seat's name stands at its place.
    Scene();
    ExpectLabelsFit(2);
    // At a round's end the game core's plates name the seats, and only they do.
    SeatLabelHooks().ShowPlates = [] { return 1; };
    Scene();
    ExpectLabelsFit(1);
    std::vector<int> plates;
    for (const TDrawnLabel& d : DrawnLabels())
        if (d.kind == 1)
            plates.push_back(d.seat);
    for (const TDrawnLabel& d : DrawnLabels()) {
        if (d.kind == 2) {
            EXPECT_EQ(std::count(plates.begin(), plates.end(), d.seat), 0) << "a second name for seat " << d.seat;
        }
    }
}

TEST_P(LooksGL, TheAnswerRowLeavesTheHandsCardsFree) {
    // Zurizud's question while cards are owed: three answers under the heading.
    AskZurizudToLayCards(app);
    const int panel = ShellDialogIds().actionPanel;
    ASSERT_TRUE(ctlui::DialogVisible(panel));
    SettleFades(app, clock);
    // Where the hand lies: the rows that change when seat 1's cards are taken away.
    const Frame withHand = Scene();
    const int16_t held = spi(1).anzahl;
    ASSERT_GT(held, 5);
    spi(1).anzahl = 0;
    const Frame withoutHand = Scene();
    spi(1).anzahl = held;
    int handTop = 0, handBottom = 0;
    ChangedRows(withHand, withoutHand, handTop, handBottom);
    ASSERT_GT(handTop, 0);
    // Where the answer row lies: its buttons' boxes in the 808 x 608 layout, which spans the
    // window's height.
    const TQLXDialog& d = *app.Dialog(panel);
    int shown = 0;
    for (int k = 1; k <= cg.gs.prompt.answerCount; ++k) {
        const TQLXElement& b = d.El(AnswerButton(cg.gs.prompt.answerCount, k));
        ASSERT_TRUE(b.visible);
        ++shown;
        const double bottom = (d.y + b.y + b.height) * static_cast<double>(app.viewportHeight) / 608;
        EXPECT_LT(bottom, handTop) << "answer " << k << " reaches row " << bottom << ", the hand starts at " << handTop;
    }
    EXPECT_GE(shown, 2);
}

TEST_P(LooksGL, MeldGroupsShowWholeOnTheScreen) {
    // The top card of every group shows whole: no row across its face is dark from edge to edge,
    // as a panel seen edge-on would draw it.
    const Frame f = Scene();
    const TSpieler& melds = spi(12);
    int checked = 0;
    for (int i = 1; i <= melds.anzahl; ++i) {
        const TCardSlot& s = melds.slot(i);
        bool top = s.gruppe > 0;
        for (int j = 1; j <= melds.anzahl && top; ++j)
            top = !(melds.slot(j).gruppe == s.gruppe && melds.slot(j).gruppenpos > s.gruppenpos);
        if (!top)
            continue;
        ++checked;
        for (int step = 4; step <= 96; ++step) {
            const float v = static_cast<float>(step) / 100;
            int dark = 0, seen = 0;
            for (int k = 1; k <= 19; ++k) {
                double x = 0, y = 0;
                ASSERT_TRUE(CardScreenPoint(12, i, 0.05f + 0.045f * k, v, x, y));
                const int px = static_cast<int>(x), py = f.h - 1 - static_cast<int>(y);
                if (px < 0 || px >= f.w || py < 0 || py >= f.h)
                    continue;
                ++seen;
                const size_t o = (static_cast<size_t>(py) * f.w + px) * 3;
                dark += f.px[o] + f.px[o + 1] + f.px[o + 2] < 240;
            }
            EXPECT_FALSE(seen >= 10 && dark * 10 >= seen * 9) << "a dark row across meld card " << i << " at " << v;
        }
    }
    EXPECT_GE(checked, 3);
    // Every group starts and ends on the screen.
    for (int i = 1; i <= melds.anzahl; ++i) {
        for (float u : {0.0f, 1.0f}) {
            for (float v : {0.0f, 1.0f}) {
                double x = 0, y = 0;
                ASSERT_TRUE(CardScreenPoint(12, i, u, v, x, y));
                EXPECT_GE(x, 0) << "meld card " << i << " starts left of the screen";
                EXPECT_LE(x, f.w) << "meld card " << i << " ends right of the screen";
            }
        }
    }
}

// The message box measured from inside its own wait, as a player sees it while it waits.
class LooksBox : public ::testing::Test {
protected:
    void SetUp() override {
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        for (int slot : {0, 1, 3})
            LoadFontWidths(slot);
        app.CreateMessageButtons();
        app.OnEvent = [this](int id, int) {
            if (id != evFrame)
                return;
            if (++frames > 50)
                app.state = qsQuit;
            if (auto handler = onFrame)
                handler();
            app.AnswerBuiltinDialog(app.dlg.messageDialog, app.dlg.messageOk);
        };
    }
    TempProgramFolder folder{true};
    TQLXApplication app{false};
    std::function<void()> onFrame;
    int frames = 0;
};

TEST_F(LooksBox, TheRoundResultBoxHoldsItsLinesAboveItsButton) {
    // A round's result as Zurizud words it: four short lines and a long one.
    std::string text;
    for (int seat = 1; seat <= 4; ++seat)
        text += plat::W1252(kLongNames[seat]) + ": -120 Punkte (Hand -120)\r";
    text += plat::W1252(kLongNames[1]) +
            ": 1610 Punkte (Hand 0, ausgelegt 1210, Zurizud 1300, Fertigmachen 100, Rote Dreier 400)";
    const TQLXDialogState& s = app.dlg;
    int lines = 0, buttonY = 0, height = 0, labelY = 0, y = 0;
    onFrame = [&] {
        const TQLXDialog& d = *app.Dialog(s.messageDialog);
        const TQLXElement& label = d.El(s.messageText);
        lines = static_cast<int>(BreakLabelLines(app.GetElementText(s.messageDialog, s.messageText), label.width).size());
        buttonY = d.El(s.messageOk).y;
        height = d.height;
        labelY = label.y;
        y = d.y;
    };
    app.MessageDialog(text, app.GetFragment("f_dialog_spielergebnis"), mtOk, "!Weiter", -77, false);
    ASSERT_GE(lines, 6);
    // The label steps 20.88 units a line: its last line ends above the button, the button lies in
    // the box and the box on the screen.
    EXPECT_LE(labelY + 8 + 20.88 * lines, buttonY);
    EXPECT_LE(buttonY + 36, height);
    EXPECT_LE(y + height, 608);
    EXPECT_GE(y, 0);
}

TEST_F(LooksBox, ALongTitleKeepsInsideTheBox) {
    const TQLXDialogState& s = app.dlg;
    float scale = 0, width = 0, room = 0;
    const std::string title = plat::W1252("Herzlichen Glückwunsch");
    onFrame = [&] {
        const TQLXDialog& d = *app.Dialog(s.messageDialog);
        scale = d.El(1).textScale;
        // The title is centred and drawn 1.3 times its type size, 11.5 units per width unit, in the
        // title font.
        const int font = QLXFonts().CurrentFont;
        QLXFonts().CurrentFont = 0;
        width = app.TextWidth(title) * 11.5f * 1.3f * scale;
        QLXFonts().CurrentFont = font;
        room = d.width - 20;
    };
    // Whatever font was drawn last, the title is fitted in its own.
    for (int last : {0, 1, 2, 3}) {
        SCOPED_TRACE("font drawn last " + std::to_string(last));
        QLXFonts().CurrentFont = last;
        app.MessageDialog("Sie haben den 1. Platz erreicht.", title, mtOk, "", 0, false);
        EXPECT_LT(scale, 1.8f);
        EXPECT_LE(width, room);
    }
    // A short title keeps the full size.
    app.MessageDialog("Text", "Frage", mtOk, "", 0, false);
    EXPECT_FLOAT_EQ(scale, 1.8f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LooksGL, ::testing::ValuesIn(kSizes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

}  // namespace
