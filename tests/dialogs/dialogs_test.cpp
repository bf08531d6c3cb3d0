// Element operations, fades, links, tabs and the stack of open dialogs.
#include <gtest/gtest.h>

#include "framework/qlxapp.h"
#include "tests/support/fakes.h"

namespace {

// Time stands still unless a test moves it: clock.Advance sets how much has passed, and
// UpdateFades then works out the alpha values. The clock is declared before the application and so
// is there when that is built.
struct DialogFixture : ::testing::Test {
    TempProgramFolder folder;
    RecordingMessageSink sink;
    FakeClock clock;
    TQLXApplication app{false};
    // The # in the name keeps the title element away, so the first element a test adds has number
    // 1. The dialog is only created here; tests that need it on the stack call OpenDialog.
    int NewDialog(bool activeOnly = false) {
        return app.CreateDialog(10, 10, 400, 300, activeOnly, "#d", false, 0, "", 1);
    }
    // Looks through the log in the test's own folder, so a hit means that some call since the
    // start of the test was refused or found an error.
    bool Logged() { return folder.Read("proto3.txt").find("Logikfehler") != std::string::npos; }
};

TEST_F(DialogFixture, CaptionOf26StaysInline27GoesToTheContainer) {
    const int d = NewDialog();
    const int e = app.AddElement(ekButton, 0, 0, "b");
    // The 27th character differs from the rest, so a text cut at 26 would not compare equal.
    const std::string t26(26, 'a'), t27 = std::string(26, 'a') + "b";
    app.SetElementText(d, e, 0, t26);
    EXPECT_EQ(app.Element(d, e)->caption, t26);
    app.SetElementText(d, e, 0, t27);
    // The caption now holds only a marker, and the text itself lies in the container. Code that
    // wants the text has to go through GetElementText, which follows the marker.
    EXPECT_EQ(app.Element(d, e)->caption, "@scon");
    EXPECT_EQ(app.GetElementText(d, e), t27);
    // The two halves differ, so pieces that are lost or put together in the wrong order are
    // noticed. Going back to 27 characters afterwards must leave nothing of the 600 behind.
    const std::string long600 = std::string(300, 'x') + std::string(300, 'y');
    app.SetElementText(d, e, 0, long600);
    EXPECT_EQ(app.GetElementText(d, e), long600);
    app.SetElementText(d, e, 0, t27);
    EXPECT_EQ(app.GetElementText(d, e), t27);
}

TEST_F(DialogFixture, LongHintShrinkingDoesNotKeepOldPieces) {
    const int d = NewDialog();
    const int e = app.AddElement(ekTextHolder, 0, 0, "t");
    app.SetElementHint(d, e, std::string(300, 'h'));
    EXPECT_EQ(app.GetElementHint(d, e), std::string(300, 'h'));
    app.SetElementHint(d, e, std::string(30, 'k'));
    EXPECT_EQ(app.GetElementHint(d, e), std::string(30, 'k'));
    EXPECT_EQ(app.GetHintValueText(d, app.AddElement(ekButton, 0, 0, "b"), true), "0");
}

TEST_F(DialogFixture, FadeOutTakes350MsAndRestartsMidway) {
    const int d = NewDialog();
    const int e = app.AddElement(ekButton, 0, 0, "b");
    app.OpenDialog(d);
    app.UpdateFades();
    // 400 ms is more than the 350 a fade takes, so the fade in is finished and the fade out below
    // starts from a full 1.
    clock.Advance(400);
    app.UpdateFades();
    ASSERT_FLOAT_EQ(app.Element(d, e)->fade.alpha, 1.0f);
    app.SetVisible(d, e, false);
    app.UpdateFades();
    EXPECT_FLOAT_EQ(app.Element(d, e)->fade.alpha, 1.0f);
    // Half of 350 ms gives an alpha of 0.5. IsVisible stays true until the alpha has reached 0,
    // not just until SetVisible was called.
    clock.Advance(175);
    app.UpdateFades();
    EXPECT_NEAR(app.Element(d, e)->fade.alpha, 0.5f, 1e-5);
    EXPECT_TRUE(app.IsVisible(d, e));  // still fading out
    clock.Advance(175);
    app.UpdateFades();
    EXPECT_FLOAT_EQ(app.Element(d, e)->fade.alpha, 0.0f);
    EXPECT_FALSE(app.IsVisible(d, e));
    // A fade in that is interrupted at 100 ms by a fade out starts that from 1 again.
    app.SetVisible(d, e, true);
    app.UpdateFades();
    EXPECT_FLOAT_EQ(app.Element(d, e)->fade.alpha, 0.0f);
    // 100 of 350 ms give about 0.29; the fade out that follows does not go on from there but jumps
    // to 1 first.
    clock.Advance(100);
    app.UpdateFades();
    EXPECT_NEAR(app.Element(d, e)->fade.alpha, 100.0f / 350.0f, 1e-5);
    app.SetVisible(d, e, false);
    app.UpdateFades();
    EXPECT_FLOAT_EQ(app.Element(d, e)->fade.alpha, 1.0f);
    EXPECT_EQ(app.Element(d, e)->fade.direction, 2);
}

TEST_F(DialogFixture, ElementFadesOutWithItsDialog) {
    const int d = NewDialog();
    const int e = app.AddElement(ekButton, 0, 0, "b");
    app.SetDialogVisible(d, 1);
    app.UpdateFades();
    clock.Advance(400);
    app.UpdateFades();
    app.HideDialog(d);
    app.UpdateFades();
    clock.Advance(350);
    app.UpdateFades();
    // Hiding the dialog leaves the element's own visible flag alone; only its alpha falls to 0.
    // That is why the element comes back by itself when the dialog is shown again.
    EXPECT_TRUE(app.Element(d, e)->visible);
    EXPECT_FLOAT_EQ(app.Element(d, e)->fade.alpha, 0.0f);
    app.SetDialogVisible(d, 1);
    app.UpdateFades();
    clock.Advance(350);
    app.UpdateFades();
    EXPECT_FLOAT_EQ(app.Element(d, e)->fade.alpha, 1.0f);
}

TEST_F(DialogFixture, ActiveOnlyDialogBelowTheTopIsNotShown) {
    const int menu = NewDialog(true);
    const int top = NewDialog(true);
    app.OpenDialog(menu);
    app.OpenDialog(top);
    app.UpdateFades();
    // The lower dialog stays open, so visible is still true, but it is not drawn as shown while
    // another one is on top. Closing the top one makes it active and shown again.
    EXPECT_TRUE(app.Dialog(menu)->visible);
    EXPECT_FALSE(app.Dialog(menu)->fade.shown);
    EXPECT_TRUE(app.Dialog(top)->fade.shown);
    app.CloseDialog(top);
    EXPECT_EQ(app.dlg.active, menu);
    app.UpdateFades();
    EXPECT_TRUE(app.Dialog(menu)->fade.shown);
}

TEST_F(DialogFixture, ClosingAnOrdinaryDialogMakesTheDefaultActive) {
    const int base = NewDialog();
    const int a = NewDialog();
    const int b = NewDialog();
    app.dlg.defaultDialog = base;
    app.OpenDialog(a);
    app.OpenDialog(b);
    // Each opened dialog remembers the one below it. For an ordinary dialog closing does not go
    // back along that link: the default dialog becomes active, not a, and the link is reset to -1.
    EXPECT_EQ(app.Dialog(b)->dialogBelow, a);
    app.CloseDialog(b);
    EXPECT_EQ(app.dlg.active, base);
    EXPECT_EQ(app.dlg.input, base);
    EXPECT_EQ(app.Dialog(b)->dialogBelow, -1);
}

TEST_F(DialogFixture, OpeningADialogInTheStackClosesThoseAbove) {
    const int a = NewDialog(true);
    const int b = NewDialog(true);
    const int c = NewDialog(true);
    app.OpenDialog(a);
    app.OpenDialog(b);
    app.OpenDialog(c);
    // a is already at the bottom of the stack, so it is not stacked a second time: c and b are
    // closed until a is on top.
    app.OpenDialog(a);
    EXPECT_EQ(app.dlg.active, a);
    EXPECT_FALSE(app.Dialog(b)->visible);
    EXPECT_FALSE(app.Dialog(c)->visible);
}

TEST_F(DialogFixture, KeepOpenDialogAboveStopsTheUnwinding) {
    const int a = NewDialog(true);
    const int b = NewDialog(true);
    const int c = NewDialog(true);
    app.OpenDialog(a);
    app.OpenDialog(b);
    app.OpenDialog(c);
    // The unwinding closes c, then meets b, which must stay open, and ends there. It never gets
    // down to a, so a is placed on top of b, and its dialogBelow now names b.
    app.Dialog(b)->keepOpen = 1;
    app.OpenDialog(a);
    EXPECT_FALSE(app.Dialog(c)->visible);
    EXPECT_TRUE(app.Dialog(b)->visible);
    EXPECT_EQ(app.dlg.active, a);
    EXPECT_EQ(app.Dialog(a)->dialogBelow, b);
}

TEST_F(DialogFixture, SelectTabShowsOnePageAndPassesEnableFromCheckBoxes) {
    const int d = NewDialog();
    const int tabs = app.CreateElement(ekTabControl, 0, 0, "Eins/Zwei", 300, 200, 0, 1);
    const int p1 = app.AddElement(ekCheckBox, 10, 40, "Ton");
    const int part = app.AddElement(ekLabel, 10, 70, "Teil");
    const int deep = app.AddElement(ekLabel, 10, 90, "tief");
    const int p2 = app.AddElement(ekButton, 10, 40, "Seite 2");
    // Builds a chain of three levels, p1 to part to deep, to see how far down a change of page
    // reaches.
    app.LinkElement(p1, part);
    app.LinkElement(part, deep);
    // For an element on a page SelectTab sets the number of that page; for the tab control, as
    // below, it chooses the page to show.
    app.SelectTab(d, p1, 1);
    app.SelectTab(d, p2, 2);
    app.LinkElement(tabs, p1);
    app.LinkElement(tabs, p2);
    // Leaving page 1 hides the chain down to its last level, whereas showing it again reaches only
    // p1 and part, the first level below it.
    app.SelectTab(d, tabs, 2);
    EXPECT_FALSE(app.Element(d, p1)->visible);
    EXPECT_FALSE(app.Element(d, part)->visible);
    EXPECT_FALSE(app.Element(d, deep)->visible);
    EXPECT_TRUE(app.Element(d, p2)->visible);
    app.SelectTab(d, tabs, 1);
    EXPECT_TRUE(app.Element(d, p1)->visible);
    EXPECT_TRUE(app.Element(d, part)->visible);
    EXPECT_FALSE(app.Element(d, deep)->visible);  // lower levels stay hidden
    EXPECT_FALSE(app.Element(d, p2)->visible);
    // A page element that a check box controls takes its enabled state from it.
    const int box = app.AddElement(ekCheckBox, 10, 200, "Schalter");
    // p2 stays among the links of the tab control, so choosing page 2 still finds it, but its
    // enabled state now comes from box. The state is handed on to sub, one link further down.
    app.LinkElement(box, p2);  // the check box becomes p2's controlling element
    const int sub = app.AddElement(ekButton, 10, 220, "sub");
    app.LinkElement(p2, sub);
    app.SetChecked(d, box, false);
    app.SelectTab(d, tabs, 2);
    EXPECT_FALSE(app.Element(d, sub)->enabled);
    app.SetChecked(d, box, true);
    app.SelectTab(d, tabs, 2);
    EXPECT_TRUE(app.Element(d, sub)->enabled);
}

TEST_F(DialogFixture, PageElementWithoutControllingElementIsSkippedAndLogged) {
    const int d = NewDialog();
    const int tabs = app.CreateElement(ekTabControl, 0, 0, "Eins/Zwei", 300, 200, 0, 1);
    const int p = app.AddElement(ekButton, 10, 40, "p");
    const int q = app.AddElement(ekButton, 10, 80, "q");
    app.SelectTab(d, p, 1);
    app.SelectTab(d, q, 1);
    // AddLink only enters p in the list of links, while LinkElement also makes the tab control the
    // controlling element of q. SelectTab therefore finds p without one and writes to the log.
    // Both belong to page 1 and end up hidden.
    app.AddLink(tabs, p);
    app.LinkElement(tabs, q);
    app.SelectTab(d, tabs, 2);
    EXPECT_FALSE(app.Element(d, p)->visible);
    EXPECT_FALSE(app.Element(d, q)->visible);
    EXPECT_TRUE(Logged());
}

TEST_F(DialogFixture, UncheckedCheckBoxPassesZeroBelowIt) {
    const int d = NewDialog();
    const int top = app.AddElement(ekCheckBox, 0, 0, "oben");
    const int box = app.AddElement(ekCheckBox, 0, 30, "mitte");
    const int leaf = app.AddElement(ekButton, 0, 60, "unten");
    app.LinkElement(top, box);
    app.LinkElement(box, leaf);
    // The true given for top reaches box and enables it, but a check box without its tick hands on
    // false, so leaf is disabled. Once box is ticked, the same call enables leaf.
    app.SetChecked(d, box, false);
    app.SetLinkedEnabled(d, top, true);
    EXPECT_TRUE(app.Element(d, box)->enabled);
    EXPECT_FALSE(app.Element(d, leaf)->enabled);
    app.SetChecked(d, box, true);
    app.SetLinkedEnabled(d, top, true);
    EXPECT_TRUE(app.Element(d, leaf)->enabled);
}

TEST_F(DialogFixture, LinkCycleIsGuarded) {
    const int d = NewDialog();
    const int a = app.AddElement(ekButton, 0, 0, "a");
    const int b = app.AddElement(ekButton, 0, 0, "b");
    // a and b link to each other, so following the links without a guard would never end. The
    // guard logs the cycle, yet both elements still get the new state.
    app.AddLink(a, b);
    app.AddLink(b, a);
    app.SetLinkedEnabled(d, a, false);
    app.SetLinkedVisible(d, a, false);
    EXPECT_FALSE(app.Element(d, a)->enabled);
    EXPECT_FALSE(app.Element(d, b)->enabled);
    EXPECT_TRUE(Logged());
}

TEST_F(DialogFixture, OutOfRangeCallsAreRefusedAndLogged) {
    const int d = NewDialog();
    // A dialog takes 138 elements, as many as its record has room for. The numbers run from 1,
    // which leaves 0 free to report the refused one.
    for (int i = 0; i < 138; ++i)
        ASSERT_EQ(app.AddElement(ekPlain3, 0, 0, ""), i + 1);
    EXPECT_EQ(app.AddElement(ekButton, 0, 0, "zu viel"), 0);
    EXPECT_EQ(app.Dialog(d)->elementCount, 138);
    // Three kinds of bad numbers: an element past the last one, a dialog that does not exist and
    // element 0. Reading from such an element gives an empty text.
    app.SetVisible(d, 139, false);
    app.SetVisible(d + 50, 1, false);
    EXPECT_EQ(app.GetElementText(d, 0), "");
    // Linking the same element again and again is accepted and uses up the 80 places; the next
    // link is refused and the list keeps its size.
    for (int i = 0; i < 80; ++i)
        app.AddLink(1, 2);
    app.AddLink(1, 2);
    EXPECT_EQ(app.Element(d, 1)->links.size(), 80u);
    app.AddLink(1, 128);
    // 40000 is above 32767, the most a 16-bit index holds. It is refused instead of wrapping round
    // to a negative value, and the old index 0 remains.
    app.SetTopIndex(d, 1, 40000);
    EXPECT_EQ(app.Element(d, 1)->TopIndex, 0);
    app.SetButtonIcon(d, 1, 26, "h");
    EXPECT_EQ(app.CreateElement(ekButton, 70000, 0, "x", -1, -1, 0, 1), 0);
    EXPECT_TRUE(Logged());
}

TEST_F(DialogFixture, ListEntriesAndCounters) {
    const int d = NewDialog();
    const int list = app.CreateElement(ekListBox, 0, 0, "liste", 200, 100, 0, 1);
    for (const char* s : {"eins", "zwei", "drei"})
        app.AddString(list, s, 0);
    // A position of 0 appends to the list and -1 inserts in front, so "neu" comes before the three
    // older entries.
    app.AddString(list, "neu", -1);
    const char* expected[] = {"neu", "eins", "zwei", "drei"};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(app.GetListString(d, list, i), expected[i - 1]);
    EXPECT_EQ(app.Element(d, list)->scrollTotal, 4);
    EXPECT_EQ(app.GetListString(d, list, 5000), "");
    app.SetTopIndex(d, list, 2);
    EXPECT_EQ(app.GetCurrentItemText(d, list), "eins");
    const int up = app.Element(d, list)->links[0];
    // The scroll button has a TopIndex of its own, apart from the list's. ClearList called with
    // true sets both back to 0.
    app.SetTopIndex(d, up, 3);
    app.ClearList(d, list, true);
    EXPECT_EQ(app.Element(d, list)->Stringscount, 0);
    EXPECT_EQ(app.Element(d, list)->TopIndex, 0);
    EXPECT_EQ(app.Element(d, up)->TopIndex, 0);
}

TEST_F(DialogFixture, SpinnerListClampsItsIndexWhenRead) {
    const int d = NewDialog();
    const int sp = app.CreateElement(ekSpinnerList, 0, 0, "HorList2", 150, 20, 0, 1);
    app.AddString(sp, "a", 0);
    app.AddString(sp, "b", 0);
    // The index 9 is accepted although there are only two entries. GetTopIndex brings it down to 2
    // and also stores that, so the field must be checked after the call.
    app.SetTopIndex(d, sp, 9);
    EXPECT_EQ(app.GetTopIndex(d, sp), 2);
    EXPECT_EQ(app.Element(d, sp)->TopIndex, 2);
    EXPECT_EQ(app.GetCurrentItemText(d, sp), "b");
}

TEST_F(DialogFixture, MultiColumnListWithoutColumnsDoesNotDivideByZero) {
    NewDialog();
    const int list = app.CreateElement(ekMultiColumnList, 0, 0, "m", 200, 100, 0, 1);
    // No columns are set up for the list, so its row count cannot come from a plain division by
    // them; ten entries must still give a scrollTotal of 8.
    for (int i = 0; i < 10; ++i)
        app.AddString(list, "x", 0);
    EXPECT_EQ(app.Element(app.dlg.current, list)->scrollTotal, 8);
}

TEST(DialogUtilities, TextField) {
    // Fields count from 1. A number past the last field gives an empty text, and 0 gives the whole
    // string with its separators.
    EXPECT_EQ(TextField("a|bb|c", 2), "bb");
    EXPECT_EQ(TextField("a|bb|c", 3), "c");
    EXPECT_EQ(TextField("a|bb|c", 4), "");
    EXPECT_EQ(TextField("a|bb|c", 0), "a|bb|c");
}

}  // namespace
