// The real main form's answers to the table's label and card hooks: a Zurizud game in progress
// shows every seat's name at its place and the turn picture of the seat on turn.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/cardnames.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/canasta/canasta.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/tablehooks.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"

namespace {

class TableHooksGL : public ::testing::Test {
protected:
    TableHooksGL() : folder(true), app(true) {}
    void SetUp() override {
        app.InitDisplay(1024, 768, false);
        ASSERT_TRUE(app.HasGL());
        app.LoadFonts();
        app.LoadFrameworkTextures();
        app.LoadSurfaces();
        app.CreateMessageButtons();
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        app.diagcreate();
        app.SetView(1024, 768);
        TableServices().View = [] { return static_cast<int>(vwSide); };
        RegisterGames();
        // The first names the opponents are drawn from, and the player's name in the options.
        for (int i = 0; i < 60; ++i)
            OpponentNames().names[i] = "Name" + std::to_string(i);
        const TGameDialogIds& options = GameDialogs(gtCanasta);
        app.SetElementText(options.optionsDialog, options.nameField, 0, "Robin");
        app.SetTopIndex(options.optionsDialog, options.playerCountList, 3);
        // A real start: the opponents get their drawn names and the table panel comes up.
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtCanasta, 0, false);
        cg.StartGame();
        ASSERT_EQ(cg.seatCount, 4);
        for (int seat = 1; seat <= 4; ++seat)
            names.push_back(cg.seatNames[seat]);
        // The cards at rest in the middle of the hand, with the names the game gave the seats.
        LoadSceneEnvironment(app, 1, 1);
        SetupMidGameTable();
        for (int seat = 1; seat <= 4; ++seat)
            cg.seatNames[seat] = names[seat - 1];
        ctlui::ShowDialog(ShellDialogIds().tableDialog);
        // Seat 3 is on turn; the play step marks it as the game does every frame.
        cg.gs.akspieler = 3;
        CanastaServices().ShowSeatMarker(0, false);
        CanastaServices().ShowSeatMarker(cg.gs.akspieler, true);
    }
    void TearDown() override {
        SceneOptions() = TSceneOptions();
        TableServices() = TTableServices();
        cg.Reset();
        ClearTable();
    }
    GLFrame Render() { return RenderTableFrame(app.viewportWidth, app.viewportHeight); }

    TempProgramFolder folder;
    Tglapp app;
    std::vector<std::string> names;
};

TEST_F(TableHooksGL, EverySeatShowsItsNameAndTheSeatOnTurnItsTurnPicture) {
    const TSeatLabelHooks& h = SeatLabelHooks();
    ASSERT_TRUE(h.NameText && h.NameFade && h.StatusFade && h.StatusPicture);
    for (int seat = 1; seat <= 4; ++seat) {
        ASSERT_FALSE(names[seat - 1].empty()) << seat;
        EXPECT_EQ(h.NameText(seat), names[seat - 1]) << seat;
        EXPECT_GT(h.NameFade(seat), 0) << seat;
        EXPECT_EQ(h.StatusFade(seat) > 0, seat == 3) << seat;
    }
    EXPECT_GT(h.StatusPicture(3), 0);
    EXPECT_EQ(h.NameFade(5), 0);

    SceneOptions().guiVisible = 0;
    const GLFrame bare = Render();
    SceneOptions().guiVisible = 1;
    const GLFrame labelled = Render();
    for (int seat = 1; seat <= 4; ++seat) {
        SetSeatLabelTransform(seat);
        glTranslatef(0.08f, seat == 1 ? 0.65f : 0.55f, 0.1f);
        double x = 0, y = 0;
        ASSERT_TRUE(ProjectToWindow(0, 0, 0, x, y)) << seat;
        // The plate runs right and up from its origin.
        EXPECT_GT(ChangedPixels(bare, labelled, x, y - 5, x + 150, y + 35), 60) << "name of seat " << seat;
    }
    // The turn picture stands at the seat on turn and at no other seat.
    SetSeatLabelTransform(3);
    double x = 0, y = 0;
    ASSERT_TRUE(ProjectToWindow(0, 0, 0, x, y));
    EXPECT_GT(ChangedPixels(bare, labelled, x, y, x + 20, y + 20), 60);
    for (int seat : {2, 4}) {
        SetSeatLabelTransform(seat);
        ASSERT_TRUE(ProjectToWindow(0, 0, 0, x, y));
        EXPECT_LT(ChangedPixels(bare, labelled, x, y, x + 20, y + 20), 20) << "no turn picture at seat " << seat;
    }

    // Without a game on the table the names go.
    ctlui::HideDialog(ShellDialogIds().tableDialog);
    EXPECT_EQ(h.NameFade(2), 0);
}

TEST_F(TableHooksGL, HoverMarksLightTheSeatsPlateAndThePanelElementsAnswerTheCardHighlights) {
    const TCardDrawHooks& c = CardDrawHooks();
    ASSERT_TRUE(c.PanelHighlight && c.SeatElement && c.StockElement);
    // The seat on turn's element is shown, the others' hidden (below 0).
    EXPECT_GE(c.PanelHighlight(c.SeatElement(3)), 0);
    EXPECT_LT(c.PanelHighlight(c.SeatElement(2)), 0);
    // Each seat's name item is the first of its triple of per-seat elements in the panel.
    for (int seat = 0; seat <= 10; ++seat) {
        const TQLXElement* el = app.Element(ShellDialogs().ipanel, SeatNameElement(seat));
        ASSERT_NE(el, nullptr) << seat;
        EXPECT_EQ(el->kind, ekTextHolder) << seat;
        EXPECT_EQ(el->y, 100 + 20 * seat) << seat;
    }
    // The name item a hover mark makes visible lets the seat's plate show.
    EXPECT_EQ(SeatItemValue(2), 0);
    SeatPanelHooks().SetNameItemVisible(2, true);
    EXPECT_GT(SeatItemValue(2), 0);
    EXPECT_EQ(SeatItemValue(4), 0);
}

}  // namespace
