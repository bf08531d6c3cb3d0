// A help chapter whose heading is too long for its row in a 960 x 720 window: the heading is cut at
// the list's edge, and the chapter's lines below it are drawn exactly as under a heading that fits
// (the cut heading left its letters to them, and they ran past the list's edge).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "tests/help/startupgl.h"
#include "tests/support/glframe.h"

namespace {

class HelpHeadingGL : public ::testing::Test, protected StartedCollection {
protected:
    // The collection's start-up in a 960 x 720 window, where the long headings were cut.
    void SetUp() override { Start(960, 720); }
    void TearDown() override { Stop(); }
    // The help dialog alone, its fade done, showing a chapter of `title` under `heading` with a
    // few lines.
    GLFrame Chapter(const std::string& heading, const std::string& title) {
        const TShellDialogs& s = ShellDialogs();
        for (int d = 1; d <= app.dlg.count; ++d)
            if (d != s.help)
                app.HideDialog(d);
        app.OpenDialog(s.help);
        SettleFades(app, clock);
        app.SetVisible(s.help, s.helpChapterText, true);
        // The chapter is laid out as a click does, after a frame was drawn.
        app.DrawGui();
        app.writehelptext(s.helpChapterText, heading, "",
                          "Jeder Spieler bekommt zu Beginn sieben Karten. Wer am Zug ist, legt eine Karte "
                          "ab oder zieht eine vom Stapel.",
                          title);
        return Gui();
    }
};

TEST_F(HelpHeadingGL, TheLinesUnderACutHeadingLookAsUnderOneThatFits) {
    const GLFrame fits = Chapter("", "Das Spiel");
    // The longest heading of the help, Skat's.
    const GLFrame cut = Chapter("Spielansage und Spielwert", "Gewinnen und Verlieren");
    const TShellDialogs& s = ShellDialogs();
    const TQLXDialog& d = *app.Dialog(s.help);
    const TQLXElement& list = *app.Element(s.help, s.helpChapterText);
    // The heading's row, and the chapter's lines from the second row on.
    const int headingBottom = static_cast<int>((d.y + list.y + 24) * app.viewportHeight / 607.0);
    const int listBottom = static_cast<int>((d.y + list.y + list.height) * app.viewportHeight / 607.0);
    ASSERT_GT(InkBetween(fits, cut, 0, headingBottom).count, 0) << "the headings differ";
    const InkExtent below = InkBetween(fits, cut, headingBottom + 4, listBottom);
    EXPECT_EQ(below.count, 0) << "the chapter's lines change from row " << below.top << " to " << below.bottom;
}

}  // namespace
