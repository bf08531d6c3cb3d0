// The hint panel's size rule, the term filter and the layout of a chapter with a marked search hit.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/help.h"
#include "platform/encoding.h"
#include "platform/keys.h"
#include "shell/env.h"
#include "shell/help.h"
#include "tests/shell/shellfixture.h"

namespace {

TEST(HintPanel, LineCountAndHeight) {
    const struct {
        std::string text;
        int lines, height;
    } cases[] = {
        {std::string(62, 'x'), 1, 100},
        {std::string(61, 'x'), 0, 77},
        {std::string(124, 'x'), 2, 130},
        {"", 0, 77},
        // A carriage return counts a line, and one more per 70 characters before it.
        {"short\rrest", 1, 100},
        {std::string(70, 'x') + "\r", 2, 130},
        {std::string(700, 'x'), 11, 410},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HintLineCount(c.text), c.lines) << c.text.size();
        EXPECT_EQ(HintPanelHeight(HintLineCount(c.text)), c.height) << c.text.size();
    }
    const int heights[] = {77, 100, 130, 160, 190, 220, 250, 290, 330, 370, 410, 410};
    for (int n = 0; n <= 11; ++n)
        EXPECT_EQ(HintPanelHeight(n), heights[n]) << n;
}

TEST(TermFilter, SuitsAndCourtsByGameAndCardPictures) {
    using plat::W1252;
    // Each game's own words and whether it keeps its card names come from its registration.
    RegisterGames();
    const struct {
        int game, picture;
        bool german;
        std::string in, out;
    } cases[] = {
        {gtRomme, 2, false, "Buben und Damen", "Unter und Ober"},
        {gtRomme, 2, false, "Kreuz, Pik und Karo", W1252("Eichel, Grün und Schellen")},
        {gtRomme, 1, false, "Buben und Damen", "Buben und Damen"},
        // Zurizud's texts keep their words whatever the card pictures.
        {gtCanasta, 2, false, "Buben und Damen", "Buben und Damen"},
        {gtPoker, 1, true, "@call2 or @call", "Call or Mitgehen"},
        {gtPoker, 1, false, "@call2 or @call", "Mitgehen or Call"},
        {gtPoker, 1, true, "Two Pairs (Zwei Paare)", "Zwei Paare (Two Pairs)"},
        {gtPoker, 1, false, "@straight2 @straight", W1252("Straße Straight")},
        {gtPoker, 1, true, "Kreuz Ass", std::string(1, '\x98') + " Ass"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterTerms(c.in, c.game, c.picture, c.german), c.out) << c.in;
    ClearGameSlots();
    // Without its registration a game keeps no words of its own.
    EXPECT_EQ(FilterTerms("@call Kreuz Bube", gtPoker, 2, true), W1252("@call Eichel Unter"));
}

// Ten units a character: a room of 100 holds lines of fewer than ten characters.
float TenEach(const std::string& s) {
    return 10.0f * static_cast<float>(s.size());
}

TEST(HelpLayout, LinesBreakAtBlanksAndCarriageReturns) {
    EXPECT_EQ(BreakHelpLines("aaa bbb ccc ddd", 100, TenEach), (std::vector<std::string>{" aaa bbb", " ccc ddd"}));
    EXPECT_EQ(BreakHelpLines("\r\none\r\ntwo\r\n", 100, TenEach), (std::vector<std::string>{" one", " two"}));
    EXPECT_EQ(BreakHelpLines("a\r\n\r\nb", 100, TenEach), (std::vector<std::string>{" a", " ", " b"}));
    // A word longer than the room stands alone on its line.
    EXPECT_EQ(BreakHelpLines("abcdefghijkl x", 100, TenEach), (std::vector<std::string>{" abcdefghijkl", " x"}));
}

TEST(HelpLayout, TheFirstHitIsMarkedAlsoAcrossALineEnd) {
    const std::vector<std::string> lines{" first line", " Second Word here", " more"};
    int first = -1;
    std::vector<std::string> masks;
    ASSERT_TRUE(MarkSearchHit(lines, "word", first, masks));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(masks[1], "        ####     ");
    EXPECT_EQ(masks[0], "");
    ASSERT_TRUE(MarkSearchHit(lines, "line second", first, masks));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(masks[0], "       ####");
    EXPECT_EQ(masks[1], " ######          ");
    EXPECT_FALSE(MarkSearchHit(lines, "absent", first, masks));
}

// The hint panel in a game: the chapter of the current prompt, its height, the "?" button.
class HintPanelTest : public ShellDialogsTest {
protected:
    HintPanelTest() {
        cg.gameType = gtCanasta;
        innerHelpContainer->LoadFromText("Hints#81#Draw#" + std::string(62, 'x') + "#82#Meld#short", fault);
    }
    ~HintPanelTest() override { cg.Reset(); }
    std::string fault;
    const TShellDialogs& s = ShellDialogs();
};

TEST_F(HintPanelTest, ShowsTheChapterOfThePromptCodeWithItsHeight) {
    cg.gs.prompt.code = 81;
    app.showinnerhelp();
    EXPECT_TRUE(app.Dialog(s.helpPanel)->visible);
    EXPECT_EQ(app.GetElementText(s.helpPanel, s.helpText), std::string(62, 'x'));
    EXPECT_EQ(app.Dialog(s.helpPanel)->height, 100);
    cg.gs.prompt.code = 82;
    app.showinnerhelp();
    EXPECT_EQ(app.Dialog(s.helpPanel)->height, 77);
    // A code without a chapter shows nothing.
    app.HideDialog(s.helpPanel);
    cg.gs.prompt.code = 55;
    app.showinnerhelp();
    EXPECT_FALSE(app.Dialog(s.helpPanel)->visible);
}

TEST_F(HintPanelTest, TheHelpButtonShowsForAPromptWithAHintUnlessHintsShowThemselves) {
    const TShellDialogIds& ids = ShellDialogIds();
    cg.gs.akspieler = 1;
    cg.gs.prompt.code = 82;
    env.showHints = 0;
    cg.UpdateHelpButton();
    EXPECT_TRUE(app.IsVisible(ids.buttonBar, ids.helpButton));
    EXPECT_FALSE(app.Dialog(s.helpPanel)->visible);
    // F1 brings the hint.
    app.KeyEvent(plat::VK_F1);
    EXPECT_TRUE(app.Dialog(s.helpPanel)->visible);
    env.showHints = 1;
    cg.gs.prompt.code = 81;
    cg.UpdateHelpButton();
    EXPECT_TRUE(app.Dialog(s.helpPanel)->visible);
    EXPECT_FALSE(app.IsVisible(ids.buttonBar, ids.helpButton));
    // Another seat on turn, or a lesson: no hint and no button.
    cg.gs.akspieler = 2;
    cg.UpdateHelpButton();
    EXPECT_FALSE(app.Dialog(s.helpPanel)->visible);
    EXPECT_FALSE(app.IsVisible(ids.buttonBar, ids.helpButton));
    EXPECT_EQ(app.GetElementText(s.helpPanel, s.helpText), "");
}

}  // namespace
