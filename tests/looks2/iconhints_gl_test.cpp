// The hover hints of the icon buttons in the real main form: the button bar's help button, the hint
// panel's close button, each remove button of the network table and Skat's sort buttons show their
// own text once the mouse rests on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "framework/qlxapp.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"

namespace {

struct HintedButton {
    int dialog, element;
    std::string hint;
};

// Opens every button's dialog, then rests the mouse on each button alone, longer than a hint waits:
// each shows its own text from a hint entry that it alone holds.
void ExpectEachOwnHint(Tglapp& app, FakeClock& clock, const std::vector<HintedButton>& buttons) {
    for (const auto& b : buttons) {
        ASSERT_NE(app.Element(b.dialog, b.element), nullptr);
        app.OpenDialog(b.dialog);
        app.SetVisibleNow(b.dialog, b.element, true);
    }
    for (const auto& b : buttons) {
        SCOPED_TRACE("button " + std::to_string(b.element) + " of dialog " + std::to_string(b.dialog));
        EXPECT_EQ(app.GetHintValueText(b.dialog, b.element, false), b.hint);
        for (const auto& other : buttons)
            app.Element(other.dialog, other.element)->mouseState = 0;
        app.DrawGui();
        TQLXElement& el = *app.Element(b.dialog, b.element);
        el.mouseState = 1;
        for (int i = 0; i < 6; ++i) {
            clock.Advance(500);
            app.UpdateFades();
            app.DrawGui();
        }
        ASSERT_GE(el.iconNumber, 1);
        const TQLXIconButton& entry = app.dlg.icons[static_cast<size_t>(el.iconNumber)];
        EXPECT_EQ(entry.key, b.dialog * 1000 + b.element) << "another button holds hint entry " << el.iconNumber;
        EXPECT_EQ(entry.shown, 1);
    }
}

TEST(IconHintsGL, EachButtonUnderTheMouseShowsItsOwnHint) {
    FakeClock clock;
    TempProgramFolder folder(true);
    Tglapp app(true);
    ASSERT_TRUE(OpenMainFormDisplay(app, 1280, 720));
    const TShellDialogs& s = ShellDialogs();
    const TShellDialogIds& ids = ShellDialogIds();
    ExpectEachOwnHint(app, clock,
                      {
                          {ids.buttonBar, ids.helpButton, "Hilfe"},
                          {s.helpPanel, s.helpButton, plat::W1252("Hinweis schließen")},
                          {s.netTable, s.seatRemove[2], "Spieler entfernen"},
                          {s.netTable, s.seatRemove[5], "Spieler entfernen"},
                          {s.netTable, s.seatRemove[3], "Spieler entfernen"},
                      });
    // The help button and the hint's close button keep entries of their own.
    EXPECT_NE(app.Element(ids.buttonBar, ids.helpButton)->iconNumber, app.Element(s.helpPanel, s.helpButton)->iconNumber);
    EXPECT_NE(app.Element(ids.buttonBar, ids.helpButton)->iconNumber, app.Element(s.netTable, s.seatRemove[1])->iconNumber);
}

// Skat's six sort buttons, one suit or game each: the fourth sorts by diamonds.
TEST(IconHintsGL, EachOfSkatsSortButtonsNamesItsOwnOrder) {
    FakeClock clock;
    TempProgramFolder folder(true);
    Tglapp app(true);
    ASSERT_TRUE(OpenMainFormDisplay(app, 1280, 720));
    const int sort = ShellDialogs().skatSortPanel;
    ASSERT_GT(sort, 0);
    ExpectEachOwnHint(app, clock,
                      {
                          {sort, 1, "Nach Kreuz sortieren"},
                          {sort, 2, "Nach Pik sortieren"},
                          {sort, 3, "Nach Herz sortieren"},
                          {sort, 4, "Nach Karo sortieren"},
                          {sort, 5, plat::W1252("Für Grand sortieren")},
                          {sort, 6, plat::W1252("Für Null sortieren")},
                      });
}

}  // namespace
