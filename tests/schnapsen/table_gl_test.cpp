// The Schnapsen table in the real main form as a player sees it at the wide and the 4:3 window: the
// names of both seats stand clear of the talon and of the trump card, open beside the talon or
// turned down onto it by a closing.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "framework/qlxgui.h"
#include "games/games.h"
#include "shell/factory.h"
#include "shell/unit1.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/scene/midgame.h"
#include "tests/schnapsen/snptest.h"

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{1280, 720}, {960, 720}};

// Dealt by seat 2, so that seat 1 leads and may close at once.
const std::initializer_list<TKarte> kDeal = {
    K(rkJack, suHearts), K(rkQueen, suSpades), K(rkKing, suSpades), K(rkKing, suDiamonds), K(rkQueen, suDiamonds),
    K(rkAce, suDiamonds), K(rkAce, suHearts), K(rkAce, suClubs), K(rkTen, suClubs), K(rkQueen, suClubs),
    K(rkJack, suClubs), K(rkQueen, suHearts), K(rkKing, suHearts), K(rkTen, suHearts), K(rkJack, suDiamonds),
    K(rkTen, suDiamonds), K(rkKing, suClubs), K(rkJack, suSpades), K(rkTen, suSpades), K(rkAce, suSpades)};

// How far a card at rest lies from a screen box (pixels, y from the top): the nearest point of the
// card's outline as the player sees it, turned and in perspective; -1 when the box reaches into
// the card.
float CardGap(int pile, int index, const float box[4]) {
    constexpr int kSteps = 60;
    float gap = 1e9f;
    for (int k = 0; k <= kSteps; ++k) {
        const float t = static_cast<float>(k) / kSteps;
        const float points[4][2] = {{t, 0}, {t, 1}, {0, t}, {1, t}};
        for (const auto& uv : points) {
            double x = 0, y = 0;
            EXPECT_TRUE(CardScreenPoint(pile, index, uv[0], uv[1], x, y));
            const double dx = std::max({box[0] - x, 0.0, x - box[2]});
            const double dy = std::max({box[1] - y, 0.0, y - box[3]});
            gap = std::min(gap, static_cast<float>(std::hypot(dx, dy)));
        }
    }
    // A box wholly inside the card touches none of its edges.
    double cx = 0, cy = 0;
    EXPECT_TRUE(CardScreenPoint(pile, index, 0.5f, 0.5f, cx, cy));
    if (cx >= box[0] && cx <= box[2] && cy >= box[1] && cy <= box[3])
        return -1;
    return gap > 0 ? gap : -1;
}

class SchnapsenTableGL : public ::testing::TestWithParam<Size> {
protected:
    SchnapsenTableGL() : app(true) {}
    void SetUp() override {
        const Size s = GetParam();
        ASSERT_TRUE(OpenMainFormDisplay(app, s.w, s.h));
        // The window's size picks the screen's shape, as a resized window's does.
        app.ResizeHook();
        app.SetView(s.w, s.h);
        app.LayoutChanged();
        ASSERT_EQ(app.viewportWidth, s.w);
        // The main form has installed the table and its services; the tables of a test before are
        // cleared.
        for (int p = 1; p <= kPileRecords; ++p)
            TablePile(p) = TSpieler();
        SchnapsenSt() = SchnapsenState();
        InstallTableEngine();
        RegisterGames();
        InstantFlights = true;
        LoadSceneEnvironment(app, 1, 1);
        // The side view, as the display options start.
        TableServices().View = [] { return static_cast<int>(vwSide); };
        ASSERT_TRUE(IsSideView());
        // Closing allowed, as a player ticks it on the rules page.
        const int options = GameDialogs(gtSchnapsen).optionsDialog;
        const int closing = app.ElementByCaption(options, "Sperren des Talons (Zudrehen) erlaubt ");
        ASSERT_GT(closing, 0);
        app.SetChecked(options, closing, true);
        SeatCount = 2;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtSchnapsen, 0, false);
        cg.gs.computerOff = 1;
        cg.gs.dealer = 2;
        cg.gs.akspieler = 2;
        TSpieler& talon = spi(kSnpTalon);
        const std::vector<TKarte> cards(kDeal);
        talon.anzahl = static_cast<int16_t>(cards.size());
        for (int i = 1; i <= talon.anzahl; ++i)
            talon.slot(i).karte = cards[static_cast<size_t>(talon.anzahl - i)];
        cg.StartGame();
        cg.SetSeatKind(1, skLocal);
        ASSERT_EQ(RunTableToPrompt(clock, 400), kSnpPromptClose);
        ASSERT_EQ(cg.gs.akspieler, 1);
        ctlui::ShowDialog(ShellDialogIds().tableDialog);
    }
    void TearDown() override {
        SceneOptions() = TSceneOptions();
        SeatLabelHooks() = TSeatLabelHooks();
        ResetSchnapsen();
        ClearTable();
        InstantFlights = false;
        MenuButtonMode = 0;
    }
    // The names of seats 1 and 2 during play and at a game's end, each on the screen, and the
    // smallest gap between any of them and the talon's and trump pile's cards.
    float NamesGapToTalonAndTrump() {
        float gap = 1e9f;
        for (int plates : {0, 1}) {
            SeatLabelHooks().ShowPlates = [plates] { return plates; };
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            RenderScene(5, false);
            int seen[3] = {0, 0, 0};
            for (const TDrawnLabel& d : DrawnLabels()) {
                if (d.seat < 1 || d.seat > 2 || (d.kind != 1 && d.kind != 2))
                    continue;
                SCOPED_TRACE(d.text + " of seat " + std::to_string(d.seat));
                ExpectLabelInsideAndOnScreen(d, app.viewportWidth, app.viewportHeight);
                ++seen[d.seat];
                for (int pile : {kSnpTalon, kSnpTrump})
                    for (int i = 1; i <= spi(pile).anzahl; ++i)
                        gap = std::min(gap, CardGap(pile, i, d.box));
            }
            EXPECT_EQ(seen[1], 1) << "seat 1's name, plates " << plates;
            EXPECT_EQ(seen[2], 1) << "seat 2's name, plates " << plates;
        }
        return gap;
    }

    FakeClock clock;
    TempProgramFolder folder{true};
    Tglapp app;
};

// Clear room: a name that comes within a few pixels of a card looks as if it lay on it.
constexpr float kClearRoom = 12;

TEST_P(SchnapsenTableGL, TheNamesStandClearOfTheTalonAndTheOpenTrumpCard) {
    ASSERT_EQ(spi(kSnpTrump).anzahl, 1);
    ASSERT_GT(spi(kSnpTalon).anzahl, 5);
    EXPECT_GE(NamesGapToTalonAndTrump(), kClearRoom);
}

TEST_P(SchnapsenTableGL, TheNamesStandClearOfTheClosedTalon) {
    cg.SubmitMove(mkAnswer, 0, kSnpCloseTalon, nullptr, true, false);
    ASSERT_EQ(RunTableToPrompt(clock, 400), kSnpPromptMove);
    ASSERT_EQ(SchnapsenSt().closed, 1);
    ASSERT_EQ(spi(kSnpTrump).anzahl, 0) << "the trump card lies turned down on the talon";
    EXPECT_GE(NamesGapToTalonAndTrump(), kClearRoom);
}

// The dialogs reflect on the table a frame later, mirrored below their windows; the table's own
// picture never does: with no dialog drawn, the reflection passes leave the frame as it is, where a
// copy of the whole frame laid a faint second picture of each hand card a few pixels above it.
TEST_P(SchnapsenTableGL, OnlyTheDialogsReflectOnTheCards) {
    const int graphics = app.input.graphicsDialog;
    app.SetChecked(graphics, app.options.elements.reflectionBox, true);
    app.ApplyOptions(false);
    app.options.detail3D = std::max(app.options.detail3D, 3);
    ASSERT_TRUE(TableAllowsReflections());
    const size_t size = static_cast<size_t>(app.viewportWidth) * app.viewportHeight * 3;
    // One frame as the main form draws it: the table, the reflection passes, the dialogs, the copy.
    const auto frame = [&](bool passes, bool dialogs) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(SceneKindFromOptions(), false);
        if (passes) {
            app.DrawReflectionPasses();
            EXPECT_TRUE(app.reflectionPassesDrawn);
        }
        if (dialogs)
            app.DrawGui();
        std::vector<unsigned char> px(size);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, app.viewportWidth, app.viewportHeight, GL_RGB, GL_UNSIGNED_BYTE, px.data());
        app.CopyScreenForOverlay();
        return px;
    };
    const auto changed = [](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
        long n = 0;
        for (size_t i = 0; i < a.size(); i += 3)
            n += std::abs((b[i] + b[i + 1] + b[i + 2]) - (a[i] + a[i + 1] + a[i + 2])) > 24;
        return n;
    };
    // Frames without dialogs: the passes lay last frame's table over the cards, or nothing.
    frame(true, false);
    const auto withoutDialogs = frame(true, false);
    EXPECT_EQ(changed(frame(false, false), withoutDialogs), 0);
    // After a frame with a window over the middle of the table, its faint reflection shows below
    // it (the answer buttons stand at the screen's lower edge and reflect off the screen).
    const int rl = ShellDialogIds().resultListDialog;
    app.OpenDialog(rl);
    TQLXDialog& d = *app.Dialog(rl);
    d.x = 260;
    d.y = 150;
    d.width = 300;
    d.height = 150;
    d.fade.alpha = 1;
    frame(true, true);
    const auto reflected = frame(true, false);
    const auto plain = frame(false, false);
    long touched = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        touched += plain[i] != reflected[i];
    EXPECT_GT(touched, 500);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SchnapsenTableGL, ::testing::ValuesIn(kSizes), [](const auto& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

}  // namespace
