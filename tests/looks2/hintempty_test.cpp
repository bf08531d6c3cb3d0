// A hint with nothing to read shows no panel: neither one opened for a blank chapter nor the panel of
// the question before, emptied as the question passed on and fading out over the table.
#include <gtest/gtest.h>

#include <string>

#include "core/controller.h"
#include "core/help.h"
#include "framework/gametypes.h"
#include "shell/env.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/fakes.h"

namespace {

class HintEmpty : public ShellDialogsTest {
protected:
    HintEmpty() {
        cg.gameType = gtSechsundsechzig;
        cg.SetSeatKind(1, skLocal);
        hints = env.showHints;
        env.showHints = 1;
        EXPECT_TRUE(innerHelpContainer->LoadFromText("Hints#81#Spielen#Spielen Sie eine Karte.#82#Melden#  \r\n#83#Ende#x",
                                                     fault))
            << fault;
    }
    ~HintEmpty() override {
        env.showHints = hints;
        cg.Reset();
    }
    // Whether the panel is drawn: open, or still fading out.
    bool Drawn() {
        app.UpdateFades();
        const TQLXDialog* p = app.Dialog(s.helpPanel);
        return p->visible || p->fade.shown || p->fade.direction == 2;
    }
    // Seat 1 asked the question `code`, its hint shown as hints show themselves, a few frames on.
    void Ask(int code) {
        cg.gs.akspieler = 1;
        cg.gs.prompt.code = code;
        cg.UpdateHelpButton();
        clock.Advance(100);
        app.UpdateFades();
    }

    FakeClock clock;
    std::string fault;
    int32_t hints = 0;
    const TShellDialogs& s = ShellDialogs();
};

TEST_F(HintEmpty, ABlankChapterShowsNoPanel) {
    Ask(81);
    ASSERT_TRUE(Drawn());
    Ask(82);
    EXPECT_FALSE(Drawn()) << "the panel stands with \"" << app.GetElementText(s.helpPanel, s.helpText) << "\"";
}

TEST_F(HintEmpty, TheQuestionPassingOnTakesThePanelAwayAtOnce) {
    Ask(81);
    ASSERT_TRUE(Drawn());
    // The other seat's turn: the hint's text goes, and so does its panel.
    cg.gs.akspieler = 2;
    cg.UpdateHelpButton();
    EXPECT_EQ(app.GetElementText(s.helpPanel, s.helpText), "");
    EXPECT_FALSE(Drawn()) << "an empty panel fades out over the table";
}

// The panel's close button draws the window's close symbol: it was an icon button without a caption,
// which draws a blank square.
TEST_F(HintEmpty, TheCloseButtonHasItsSymbol) {
    const TQLXElement* close = app.Element(s.helpPanel, s.helpButton);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->kind, ekImageButton);
    EXPECT_FALSE(close->buttonKind == bkIconButton && app.GetElementText(s.helpPanel, s.helpButton).empty());
    EXPECT_EQ(close->buttonKind, 1);  // the kind that shows the close picture and does nothing itself
}

}  // namespace
