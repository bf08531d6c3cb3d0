// Scripted mouse sequences on the dialog model: hover, press, drag, release and the wheel.
#include "tests/input/inputfixture.h"

namespace {

TEST_F(InputTest, PressOnNothingIsATableClick) {
    const int d = OpenTestDialog();
    const int b = app.CreateElement(ekButton, 10, 10, "OK", 100, 30, 0, 1);
    const int off = app.CreateElement(ekButton, 10, 100, "Off", 100, 30, 0, 1);
    app.SetEnabled(d, off, false);
    // The test dialog's corner lies at 100, 100, so this point is left of and above it.
    Click(50, 50);  // outside the dialog's elements
    EXPECT_EQ(Count(evTableClick, evTableClick), 1);
    ClickElementAt(d, off);  // a disabled element is no hit either
    EXPECT_EQ(Count(evTableClick, evTableClick), 2);
    EXPECT_EQ(Count(d, off), 0);
    ClickElementAt(d, b);
    // The count stays at 2: a click that hits an enabled element is not reported as a table click
    // as well.
    EXPECT_EQ(Count(evTableClick, evTableClick), 2);
    EXPECT_EQ(Count(d, b), 1);
    EXPECT_EQ(Count(evSound2, b), 1);
}

TEST_F(InputTest, ReleaseElsewhereDoesNotActivate) {
    const int d = OpenTestDialog();
    const int b = app.CreateElement(ekButton, 10, 10, "OK", 100, 30, 0, 1);
    const auto [x, y] = Centre(d, b);
    Move(x, y);
    EXPECT_EQ(El(d, b).mouseState, 1);
    Press(x, y);
    EXPECT_EQ(El(d, b).mouseState, 2);
    // The button is 100 wide, so 300 to the right is well off it. The state falls from 2, pressed,
    // to 0 while the mouse button is still held, and the release there must not count as a click.
    Move(x + 300, y);
    EXPECT_EQ(El(d, b).mouseState, 0);
    Release(x + 300, y);
    EXPECT_EQ(Count(d, b), 0);
    // The over event packs dialog and element into one number: dialog 12, element 3 would give
    // 1203. At least one is asked for, as the number of reports per move is not fixed here.
    EXPECT_GE(Count(evElementOver, d * 100 + b), 1);
    EXPECT_GE(Count(evElementOut, evElementOut), 1);
}

TEST_F(InputTest, InactiveActiveOnlyDialogDoesNotReact) {
    const int d = app.CreateDialog(100, 100, 500, 400, true, "#below", false, 0, "", 1);
    const int b = app.CreateElement(ekButton, 10, 10, "OK", 100, 30, 0, 1);
    app.OpenDialog(d);
    // This dialog starts at 600, 500, away from the button near 110, 110. The click below
    // therefore fails because the lower dialog is no longer the active one, not because something
    // covers the button.
    const int top = app.CreateDialog(600, 500, 100, 50, true, "#top", false, 0, "", 1);
    app.OpenDialog(top);
    ClickElementAt(d, b);
    EXPECT_EQ(Count(d, b), 0);
    // The click is not lost: with no element taking it, it counts as a click on the table.
    EXPECT_EQ(Count(evTableClick, evTableClick), 1);
}

TEST_F(InputTest, RadioButtonStaysChecked) {
    const int d = OpenTestDialog();
    const int group = app.CreateElement(ekRadioGroup, 0, 0, "", 10, 10, 0, 1);
    const int r1 = app.CreateElement(ekCheckBox, 10, 50, "Eins", -1, -1, 0, 1);
    const int r2 = app.CreateElement(ekCheckBox, 10, 90, "Zwei", -1, -1, 0, 1);
    app.LinkElement(group, r1);
    app.LinkElement(group, r2);
    ClickElementAt(d, r2);
    EXPECT_TRUE(app.GetChecked(d, r2));
    EXPECT_FALSE(app.GetChecked(d, r1));
    ClickElementAt(d, r1);
    // The second click on the checked button must not uncheck it, as it would an ordinary check
    // box. It is still reported, hence the count of 2 below.
    ClickElementAt(d, r1);
    EXPECT_TRUE(app.GetChecked(d, r1));
    EXPECT_FALSE(app.GetChecked(d, r2));
    EXPECT_EQ(Count(d, r1), 2);
}

TEST_F(InputTest, CheckBoxPassesItsStateDownItsLinks) {
    const int d = OpenTestDialog();
    const int box = app.CreateElement(ekCheckBox, 10, 50, "Ton", -1, -1, 0, 1);
    const int inner = app.CreateElement(ekCheckBox, 10, 90, "Musik", -1, -1, 0, 1);
    const int leaf = app.CreateElement(ekButton, 10, 130, "Test", -1, -1, 0, 1);
    app.AddLink(box, inner);
    app.AddLink(inner, leaf);
    ClickElementAt(d, box);  // checked: inner enabled, leaf follows the unchecked inner box
    EXPECT_TRUE(app.GetEnabled(d, inner));
    EXPECT_FALSE(app.GetEnabled(d, leaf));
    // Unchecking the outer box disables the inner one, and the leaf at the end of the chain stays
    // disabled with it.
    ClickElementAt(d, box);
    EXPECT_FALSE(app.GetEnabled(d, inner));
    EXPECT_FALSE(app.GetEnabled(d, leaf));
}

TEST_F(InputTest, SpinnerEntryButtonWrapsAndArrowsStop) {
    const int d = OpenTestDialog();
    const int s = app.CreateElement(ekSpinnerList, 10, 50, "HorList2", 150, 25, 0, 1);
    for (const char* t : {"Niedrig", "Standard", "Hoch"})
        app.AddString(s, t, 0);
    // The spinner creates its own parts and keeps their element numbers in links: left arrow,
    // right arrow, then the entry button.
    const int left = El(d, s).links[0], right = El(d, s).links[1], text = El(d, s).links[2];
    // Entries count from 1, so 3 is the last, "Hoch". The right arrow stops there, while the entry
    // button goes on from 3 to 1.
    app.SetTopIndex(d, s, 3);
    ClickElementAt(d, right);
    EXPECT_EQ(El(d, s).TopIndex, 3);
    EXPECT_EQ(app.GetElementText(d, s), "Hoch");
    ClickElementAt(d, text);
    EXPECT_EQ(El(d, s).TopIndex, 1);
    EXPECT_EQ(app.GetElementText(d, s), "Niedrig");
    ClickElementAt(d, left);
    EXPECT_EQ(El(d, s).TopIndex, 1);
    // The wheel over the entry button steps the list, and stops at the first entry.
    const auto [x, y] = Centre(d, text);
    // A positive wheel step moves a spinner forward, from entry 1 to 2. On a list box the same
    // sign scrolls back towards the top.
    app.MouseWheelHook(1, 0, x, y);
    EXPECT_EQ(El(d, s).TopIndex, 2);
    EXPECT_EQ(app.GetElementText(d, s), "Standard");
    // The first step returns to entry 1, and the second shows that the list doesn't go below it.
    app.MouseWheelHook(-1, 0, x, y);
    app.MouseWheelHook(-1, 0, x, y);
    EXPECT_EQ(El(d, s).TopIndex, 1);
}

// The list has 20 rows of which 5 show, so its TopIndex runs from 0 to 15. TopIndex counts the
// rows scrolled past and starts at 0, unlike SelIndex, which counts rows from 1.
class ListTest : public InputTest {
protected:
    ListTest() {
        d = OpenTestDialog();
        list = app.CreateElement(ekListBox, 10, 50, "", 200, 128, 0, 1);
        for (int i = 1; i <= 20; ++i)
            app.AddString(list, "Zeile " + std::to_string(i), 0);
        up = El(d, list).links[0];
        down = El(d, list).links[1];
        bar = El(d, list).links[2];
    }
    int d = 0, list = 0, up = 0, down = 0, bar = 0;
};

TEST_F(ListTest, WheelScrollsTheList) {
    ASSERT_EQ(El(d, list).visibleRows, 5);
    const auto [x, y] = Centre(d, list);
    app.MouseWheelHook(-1, 0, x, y);
    // How far one wheel step scrolls is left open; the test asks only that the list moves, and
    // moves further with more steps.
    const int scrolled = El(d, list).TopIndex;
    EXPECT_GT(scrolled, 0);
    app.MouseWheelHook(-3, 0, x, y);
    EXPECT_GT(El(d, list).TopIndex, scrolled);
    // Twenty steps are more than the way back needs, which shows the stop at 0.
    for (int i = 0; i < 20; ++i)
        app.MouseWheelHook(1, 0, x, y);
    EXPECT_EQ(El(d, list).TopIndex, 0);
}

TEST_F(ListTest, ArrowsStepAndPlaceTheScrollBar) {
    ClickElementAt(d, down);
    ClickElementAt(d, down);
    EXPECT_EQ(El(d, list).TopIndex, 2);
    EXPECT_EQ(El(d, bar).thumbLength, 18);  // (128 - 58) x 5 / 20 rounded half to even
    EXPECT_GT(El(d, bar).TopIndex, 0);
    // Two clicks undo the two steps down, and the other two must leave the list at the top.
    for (int i = 0; i < 4; ++i)
        ClickElementAt(d, up);
    EXPECT_EQ(El(d, list).TopIndex, 0);
    EXPECT_EQ(El(d, bar).TopIndex, 0);
}

TEST_F(ListTest, ClickSelectsTheRowUnderTheMouse) {
    // L is a reference, so the checks after the click see the changed element.
    const TQLXElement& L = El(d, list);
    // Third row: 5 units of margin, rows of 24.
    Click(100 + L.x + 20, 100 + L.y + 5 + 2 * 24 + 3);
    EXPECT_EQ(L.SelIndex, 3);
    EXPECT_EQ(app.GetElementText(d, list), "Zeile 3");
}

TEST_F(ListTest, KeyboardActivationWrapsToTheTop) {
    // The last row is selected and the list is scrolled to its end, 20 - 5 = 15. Return then has
    // no next row and goes on at row 1, which also brings TopIndex back to 0.
    app.SetSelIndex(d, list, 20);
    app.SetTopIndex(d, list, 15);
    app.FocusShown() = 1;
    app.dlg.focusedDialog = d;
    app.dlg.focusedElement = list;
    Key(plat::VK_RETURN);
    EXPECT_EQ(El(d, list).SelIndex, 1);
    EXPECT_EQ(El(d, list).TopIndex, 0);
    EXPECT_EQ(Count(d, list), 1);
}

TEST_F(ListTest, ScrollBarDrags) {
    // The thumb length is set by hand so that its travel is known: 128 - 58 - 18 = 52 units for
    // the list's 15 steps. Dragging by 26, half the travel, gives 7.5, rounded to 8.
    El(d, bar).thumbLength = 18;
    const auto [x, y0] = Centre(d, bar);
    const int y = y0 - 20;
    Move(x, y);
    Press(x, y);
    // The drag keeps hold of the bar beside it; the list follows the thumb.
    Move(x + 30, y + 26);
    Move(x + 30, y + 26);
    EXPECT_EQ(El(d, bar).TopIndex, 26);
    EXPECT_EQ(El(d, list).TopIndex, 8);  // 26 / 52 x 15, half to even
    Move(x, y + 500);
    Move(x, y + 500);
    EXPECT_EQ(El(d, bar).mouseState, 0);  // too far away: the drag lets go
    EXPECT_EQ(El(d, list).TopIndex, 8);
    Release(x, y + 500);
}

TEST_F(InputTest, SliderPicksTheEntryOfItsSpinner) {
    const int d = OpenTestDialog();
    const int s = app.CreateElement(ekSpinnerList, 10, 50, "", 200, 25, 0, 1);
    for (const char* t : {"1", "2", "3", "4"})
        app.AddString(s, t, 0);
    // With an empty caption the spinner's third part is a slider. In the "HorList2" spinner above,
    // the same place holds the entry button.
    const int slider = El(d, s).links[2];
    ASSERT_EQ(El(d, slider).kind, ekSlider);
    // The thumb length must match the four entries, since the drag below relies on it.
    El(d, slider).thumbLength = SliderThumbLength(El(d, slider).width, 4);
    const int sx = 100 + El(d, slider).x, sy = 100 + El(d, slider).y + 5;
    Move(sx + 10, sy);
    Press(sx + 10, sy);
    // The last unit inside the slider's width stands for the last entry, 4.
    Move(sx + El(d, slider).width - 1, sy);
    Move(sx + El(d, slider).width - 1, sy);
    Release(sx + El(d, slider).width - 1, sy);
    EXPECT_EQ(El(d, s).TopIndex, 4);
    EXPECT_EQ(app.GetElementText(d, s), "4");
}

TEST_F(InputTest, WindowTitleSnapsToTheScreenEdges) {
    struct Case {
        // Window corner before the click, and where it is expected afterwards.
        int left, top, wantLeft, wantTop;
    };
    int sw = 0, sh = 0;
    plat::GetScreenSize(sw, sh);
    // A distance of up to 12 from an edge snaps, on either side of it, and 13 does not. For the
    // right and lower edges the window's size of 640 by 480 counts: 10 short of the right edge and
    // 12 past the lower one both end flush.
    const Case cases[] = {
        {9, 500, 0, 500},
        {13, 100, 13, 100},
        {-12, 12, 0, 0},
        {sw - 640 - 10, sh - 480 + 12, sw - 640, sh - 480},
    };
    const int overlay = app.dlg.overlayDialog;
    int title = 0;
    for (int e = 1; e <= app.Dialog(overlay)->elementCount; ++e)
        if (El(overlay, e).buttonKind == bkWindowTitle)
            title = e;
    // Element numbers start at 1, so 0 means that no title button was found. Centre needs a real
    // element.
    ASSERT_GT(title, 0);
    const auto [x, y] = Centre(overlay, title);
    for (const Case& c : cases) {
        app.input.windowLeft = c.left;
        app.input.windowTop = c.top;
        // Press and release without moving is enough to make the window snap.
        Click(x, y);
        EXPECT_EQ(app.input.windowLeft, c.wantLeft) << c.left;
        EXPECT_EQ(app.input.windowTop, c.wantTop) << c.top;
    }
    // Dragging moves the window by the mouse's way, also when the mouse runs off the button.
    app.input.windowLeft = 200;
    app.input.windowTop = 200;
    Move(x, y);
    Press(x, y);
    // 200 - 100 = 100 and 200 + 50 = 250, both checked before the release.
    Move(x - 100, y + 50);
    EXPECT_EQ(app.input.windowLeft, 100);
    EXPECT_EQ(app.input.windowTop, 250);
    Release(x - 100, y + 50);
}

TEST_F(InputTest, QuitButtonRequestsTheEnd) {
    const int overlay = app.dlg.overlayDialog;
    for (int e = 1; e <= app.Dialog(overlay)->elementCount; ++e)
        if (El(overlay, e).buttonKind == bkQuit)
            ClickElementAt(overlay, e);
    EXPECT_TRUE(app.IsQuitting());
}

TEST_F(InputTest, LabelActivationDoesNothing) {
    const int d = OpenTestDialog();
    const int label = app.CreateElement(ekLabel, 10, 10, "Text", 100, 30, 0, 1);
    // ClickElement is called directly, without a mouse position, so it is the label itself that
    // ignores the activation.
    app.ClickElement(d, label);
    EXPECT_EQ(Count(d, label), 0);
}

TEST_F(InputTest, DragAreaScrollsByDragAndWheel) {
    const int d = OpenTestDialog();
    const int area = app.CreateElement(ekDragArea, 10, 10, "", 300, 300, 0, 1);
    // The offset is read instead of assumed, and the checks below are relative to it.
    const float start = El(d, area).scrollOffset;
    Move(200, 200);
    Press(200, 200);
    Move(200, 150);
    Move(200, 150);
    // Dragging upwards from 200 to 150 moves the content on by 50.
    EXPECT_FLOAT_EQ(El(d, area).scrollOffset, start + 50);
    Release(200, 150);
    // One positive wheel step takes 5 off again, leaving 45 above the start.
    app.MouseWheelHook(1, 0, 200, 150);
    EXPECT_FLOAT_EQ(El(d, area).scrollOffset, start + 50 - 5);
}

TEST_F(InputTest, HintFollowsTheMouse) {
    const int d = OpenTestDialog();
    const int b = app.CreateElement(ekButton, 10, 10, "OK", 100, 30, 0, 1);
    app.SetElementHint(d, b, "Hilfe zum Knopf");
    const int hintSwitch = app.CreateRawElement(ekImageButton, 300, 10, 34, 34, bkHintSwitch, "");
    // Hints have to be switched on by this click first; the assertion below stops the test if they
    // aren't.
    ClickElementAt(d, hintSwitch);
    ASSERT_TRUE(app.input.hints);
    const auto [x, y] = Centre(d, b);
    Move(x, y);
    EXPECT_TRUE(app.Dialog(app.dlg.hintDialog)->visible);
    EXPECT_EQ(app.GetElementText(app.dlg.hintDialog, app.dlg.hintText), "Hilfe zum Knopf");
    // The button is 30 high, so 200 further down the mouse is off it and the hint must go.
    Move(x, y + 200);
    EXPECT_FALSE(app.Dialog(app.dlg.hintDialog)->visible);
}

}  // namespace
