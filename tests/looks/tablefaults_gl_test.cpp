// Faults a player met on the table, drawn offscreen in the real main form at 4:3 and 16:9: a dialog's
// reflection lies below its window on the table's top, never over a card; a seat's
// speech bubble never stands on a name plate; in Jass no answer lies on a card another seat played
// to the trick, wherever the card fell.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/actionpanel.h"
#include "core/workers.h"
#include "framework/gametypes.h"
#include "framework/qlxrandom.h"
#include "shell/diagcreate.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/looks/shapedgui.h"

namespace {

const WindowSize kSizes[] = {{960, 720}, {1280, 720}};

// Schnapsen at the player's first prompt, every effect on, as a new player meets it.
class SchnapsenTableGL : public ::testing::TestWithParam<WindowSize> {
protected:
    SchnapsenTableGL() : app(true, kCollectionEdition) {}
    void SetUp() override {
        const WindowSize s = GetParam();
        ASSERT_TRUE(OpenFamilyTable(app, s.w, s.h, gtSchnapsen, 3, 0, true));
        ASSERT_NE(RunToSeatOnesPrompt(app, clock), 0);
        app.SetChecked(app.input.graphicsDialog, app.options.elements.reflectionBox, true);
        app.ApplyOptions(false);
        app.options.detail3D = std::max(app.options.detail3D, 3);
    }
    void TearDown() override {
        SeatLabelHooks() = TSeatLabelHooks();
        CloseFamilyTable();
    }
    // The table as the frame draws it, with or without the dialogs' reflection.
    GLFrame Scene(bool reflectionPasses) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        RenderScene(SceneKindFromOptions(), false);
        if (reflectionPasses) {
            app.DrawReflectionPasses();
            EXPECT_TRUE(app.reflectionPassesDrawn);
        }
        return ReadGLFrame(app.viewportWidth, app.viewportHeight);
    }
    FakeClock clock;
    TempProgramFolder folder{true};
    Tglapp app;
};

TEST_P(SchnapsenTableGL, AWindowJustAboveTheHandReflectsOnTheTableAndNeverOnACard) {
    const int w = app.viewportWidth, h = app.viewportHeight;
    // The hand's cards as the player sees them, and the highest point of the hand (y from the top).
    std::vector<ScreenQuad> hand;
    double handTop = h;
    for (int i = 1; i <= spi(1).anzahl; ++i) {
        hand.push_back(CardOutline(1, i, 0.02f));
        for (const auto& p : hand.back())
            handTop = std::min(handTop, p[1]);
    }
    ASSERT_EQ(hand.size(), 5u);
    ASSERT_GT(handTop, h / 2.0);
    // A window whose lower edge stands 30 pixels above the hand: its mirror image reaches down over
    // the table into the hand, as the result list's does over a hand at the screen's lower edge.
    const int rl = ShellDialogIds().resultListDialog;
    for (int k = 1; k <= app.dlg.count; ++k)
        if (k != rl)
            app.HideDialog(k);
    app.OpenDialog(rl);
    TQLXDialog& d = *app.Dialog(rl);
    d.x = 260;
    d.width = 300;
    d.height = 150;
    d.y = static_cast<int16_t>((handTop - 30) * 608 / h - d.height);
    d.fade.alpha = 1;
    const double edge = (d.y + d.height) * h / 608.0;  // from the top
    ASSERT_GT(edge, h / 3.0);
    // The reflection shows the last frame's picture: one frame copied first.
    Scene(true);
    app.DrawGui();
    app.CopyScreenForOverlay();
    const GLFrame without = Scene(false), with = Scene(true);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    long onCards = 0, onTable = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 3;
            if (with.px[i] == without.px[i] && with.px[i + 1] == without.px[i + 1] && with.px[i + 2] == without.px[i + 2])
                continue;
            bool card = false;
            for (const ScreenQuad& q : hand)
                card = card || InsideQuad(q, x + 0.5, y + 0.5);
            if (card) {
                ++onCards;
                continue;
            }
            ++onTable;
            // Nothing above the window's lower edge changes.
            EXPECT_GE(y, edge - 2) << x << "," << y;
        }
    EXPECT_EQ(onCards, 0) << "the window's reflection lies over the hand's cards";
    EXPECT_GT(onTable, 500) << "no reflection on the table below the window";
}

TEST_P(SchnapsenTableGL, TheOpponentsMarriageBubbleStandsOffEveryNamePlate) {
    const WindowSize s = GetParam();
    TSeatLabelHooks& hooks = SeatLabelHooks();
    hooks.ChatText = [](int seat) { return seat == 2 ? std::string("20") : std::string(); };
    hooks.BubbleAlpha = [](int) { return 1.0f; };
    DrawnTable(s.w, s.h);
    const TDrawnLabel* bubble = nullptr;
    int plates = 0;
    for (const TDrawnLabel& d : DrawnLabels()) {
        if (d.kind == 3 && d.seat == 2)
            bubble = &d;
        plates += d.kind == 1 || d.kind == 2;
    }
    ASSERT_NE(bubble, nullptr) << "no bubble drawn";
    ASSERT_GE(plates, 2);
    EXPECT_GE(bubble->box[0], 0);
    EXPECT_LE(bubble->box[2], s.w);
    EXPECT_GE(bubble->box[1], 0);
    for (const TDrawnLabel& d : DrawnLabels()) {
        if (d.kind != 1 && d.kind != 2 && d.kind != kDrawnStatusPicture)
            continue;
        SCOPED_TRACE("\"" + d.text + "\" of seat " + std::to_string(d.seat));
        const bool apart = bubble->box[2] <= d.box[0] || d.box[2] <= bubble->box[0] || bubble->box[3] <= d.box[1] ||
                           d.box[3] <= bubble->box[1];
        EXPECT_TRUE(apart) << "the bubble (" << bubble->box[0] << ".." << bubble->box[2] << ", " << bubble->box[1]
                           << ".." << bubble->box[3] << ") lies on it (" << d.box[0] << ".." << d.box[2] << ", "
                           << d.box[1] << ".." << d.box[3] << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SchnapsenTableGL, ::testing::ValuesIn(kSizes), WindowSizeName);

// Jass as the program starts it with its presets, at the player's first prompt: the player holds its
// nine cards and the seats before it have played to the first trick.
class JassTableGL : public ::testing::TestWithParam<WindowSize> {
protected:
    JassTableGL() : app(true) {}
    void SetUp() override {
        const WindowSize s = GetParam();
        ASSERT_TRUE(OpenFamilyTable(app, s.w, s.h, gtJass, 7, 0, true));
        // The computer seats decide within the frame that asks them, not after as many frames as
        // the worker's look-ahead takes on the machine.
        worker = cg.aiThread;
        cg.aiThread = nullptr;
        ASSERT_NE(RunToSeatOnesPromptDrawnOnChange(app, clock), 0);
    }
    void TearDown() override {
        cg.aiThread = worker;
        CloseFamilyTable();
    }
    TAIThread* worker = nullptr;
    FakeClock clock;
    TempProgramFolder folder{true};
    Tglapp app;
};

// While the player is asked before its first card (the Weis to announce, or the game to choose), the
// cards the other seats played lie in the trick with a random place and turn: wherever the game lays
// one of them, no answer lies on it.
TEST_P(JassTableGL, NoAnswerLiesOnAnotherSeatsTrickCardWhereverItFalls) {
    ASSERT_EQ(spi(1).anzahl, 9);
    ASSERT_GE(spi(12).anzahl, 1) << "a seat before the player has played";
    const int panel = ShellDialogIds().actionPanel;
    std::vector<std::pair<std::string, ScreenBox>> answers;
    for (const std::vector<std::string>& row : std::vector<std::vector<std::string>>{
             {"Kreuz", "Pik", "Herz", "Karo", "Obenabe", "Undenufe", "Slalom", "Schieben"}, {"Dreiblatt", "Kein Weis"}}) {
        AskSeatOne(app, clock, row);
        const int n = static_cast<int>(row.size());
        for (int k = 1; k <= n; ++k) {
            ASSERT_TRUE(app.IsVisible(panel, AnswerButton(n, k)));
            answers.push_back({row[static_cast<size_t>(k - 1)], DialogElementBox(app, panel, AnswerButton(n, k))});
        }
        app.HideDialog(panel);
    }
    DrawnTable(app.viewportWidth, app.viewportHeight);
    // The trick's first card laid again as each other seat's card, as the game lays a card played.
    TCardSlot& slot = spi(12).slot(1);
    const TCardSlot played = slot;
    int under = 0;
    std::string first;
    for (int seat = 2; seat <= 4; ++seat)
        for (uint32_t seed = 1; seed <= 100; ++seed) {
            RandSeed(seed);
            TrickCardPlacement(seat, seat, slot);
            slot.pos[2] = played.pos[2];
            const ScreenQuad card = CardOutline(12, 1, 0.02f);
            double lowest = 0;
            for (const auto& corner : card)
                lowest = std::max(lowest, corner[1]);
            for (const auto& [name, b] : answers) {
                if (lowest < b[1])
                    continue;
                int on = 0;
                for (double y = b[1]; y <= b[3]; y += 2)
                    for (double x = b[0]; x <= b[2]; x += 2)
                        on += InsideQuad(card, x, y);
                if (on > 0 && under++ == 0)
                    first = "seat " + std::to_string(seat) + "'s card (seed " + std::to_string(seed) + ", turned " +
                            std::to_string(slot.rot[2]) + " degrees) lies under " + name + " at " + BoxText(b);
            }
        }
    slot = played;
    EXPECT_EQ(under, 0) << first;
}

INSTANTIATE_TEST_SUITE_P(Sizes, JassTableGL, ::testing::ValuesIn(kSizes), WindowSizeName);

}  // namespace
