// The main menu's captions in the real main form, drawn offscreen: the poker button's name is
// written "Texas Hold`em Poker", and its backtick reads as the apostrophe it stands for.
#include <gtest/gtest.h>

#include <string>

#include "framework/qlxapp.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "tests/looks/shapedgui.h"

namespace {

const WindowSize kSizes[] = {{1280, 720}, {960, 720}};

class CaptionGL : public ShapedGuiTest {
protected:
    CaptionGL() : ShapedGuiTest(kCollectionEdition) {}
};

TEST_P(CaptionGL, TheBacktickInHoldemIsDrawnAsAnApostrophe) {
    const int menu = ShellDialogs().mainMenu;
    ShowAlone(menu);
    const TQLXDialog& d = *app.Dialog(menu);
    int button = 0;
    for (int e = 1; e <= d.elementCount && button == 0; ++e)
        if (app.GetElementText(menu, e).find("Hold`em") != std::string::npos)
            button = e;
    ASSERT_GT(button, 0) << "no caption \"Texas Hold`em Poker\" in the main menu";
    ASSERT_TRUE(d.El(button).visible);
    const std::string caption = app.GetElementText(menu, button);
    const GLFrame drawn = Gui();
    std::string apostrophe = caption;
    apostrophe[apostrophe.find('`')] = '\'';
    app.SetElementText(menu, button, 0, apostrophe);
    const GLFrame withApostrophe = Gui();
    app.SetElementText(menu, button, 0, "");
    const GLFrame blank = Gui();
    app.SetElementText(menu, button, 0, caption);
    // The caption has its ink, and it is the ink of the name with an apostrophe: the same glyph in
    // the same place, the name centred as wide.
    EXPECT_GT(InkBetween(drawn, blank).count, 100);
    const InkExtent differs = InkBetween(drawn, withApostrophe);
    EXPECT_EQ(differs.count, 0) << "the caption differs from \"" << apostrophe << "\" between x " << differs.left
                                << " and " << differs.right;
}

INSTANTIATE_TEST_SUITE_P(Sizes, CaptionGL, ::testing::ValuesIn(kSizes), WindowSizeName);

}  // namespace
