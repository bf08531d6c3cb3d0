// The network table at 1280 x 720 as a player sees it, with the dialogs over the table: what the
// player needs to see is not covered by a panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "framework/qlxapp.h"
#include "net/netz.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/net/dialogpicture.h"
#include "tests/net/hostedtable.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"
#include "tests/support/glframe.h"

namespace {

using namespace netpicture;

// The host's turn with the hint panel open, and a guest's chat line at the top of the table: the
// panel steps aside while the bubble shows (so every word of the line can be read) and comes back
// with the same hint once the line is gone.
TEST(NetTableHint, AGuestsChatBubbleIsNotHiddenUnderTheHintPanel) {
    TempProgramFolder folder(true);
    FakeClock clock;
    Tglapp app(true);
    ASSERT_TRUE(OpenHostedMidGameTable(app, {"", plat::W1252("Jürgen"), plat::W1252("Bärbel"), "Paul", "Computer 1"}));
    TNetz& n = *Netz();
    cg.gs.akspieler = 1;
    const TShellDialogs& s = ShellDialogs();
    const std::string hint = "Ziehen Sie eine Karte vom Stapel oder nehmen Sie den Ablagestapel auf.";
    app.SetElementText(s.helpPanel, s.helpText, 0, hint);
    app.OpenDialog(s.helpPanel);
    const auto frame = [&] {
        for (int round = 0; round < 2; ++round) {
            for (int k = 0; k < 4; ++k) {
                clock.Advance(400);
                app.HintMakesWayForChat();
                app.UpdateFades();
            }
            RenderScene(5, false);  // the bubbles' fade starts here
            app.DrawGui();
        }
        return ReadGLFrame(app.viewportWidth, app.viewportHeight);
    };
    const GLFrame bare = frame();
    ASSERT_TRUE(app.Dialog(s.helpPanel)->visible);
    n.AddChatLine(plat::W1252("Schöne Karten, Jürgen"), 3);
    const GLFrame chat = frame();
    KeepPicture(chat, "ZZ_NETTABLE_PICTURES", "nettable_hint_bubble_1280x720");

    int bubbles = 0;
    for (const TDrawnLabel& d : DrawnLabels()) {
        if (d.kind != 3)
            continue;
        ++bubbles;
        EXPECT_EQ(d.seat, 3);
        // The whole text box shows: the frame differs from the one without the line around it.
        const Rect ink = DiffBox(bare, chat, {d.box[0] - 40, d.box[1] - 40, d.box[2] + 40, d.box[3] + 40});
        const Rect text{d.textBox[0], d.textBox[1], d.textBox[2], d.textBox[3]};
        EXPECT_TRUE(text.Inside(ink, 0)) << Describe(text) << " in " << Describe(ink);
        EXPECT_GT(ChangedPixels(bare, chat, d.textBox[0], chat.h - d.textBox[3], d.textBox[2], chat.h - d.textBox[1]),
                  (d.textBox[2] - d.textBox[0]) * (d.textBox[3] - d.textBox[1]) / 20)
            << "the words of the line show, not a panel over them";
    }
    EXPECT_EQ(bubbles, 1);

    // The line gone, the hint is back as it was.
    n.slots[3].chatCount = 0;
    frame();
    EXPECT_TRUE(app.Dialog(s.helpPanel)->visible);
    EXPECT_EQ(app.GetElementText(s.helpPanel, s.helpText), hint);

    CloseHostedMidGameTable();
}

}  // namespace
