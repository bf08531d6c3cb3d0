// Keyboard focus, activation by key and the editing of edit fields.
#include "tests/input/inputfixture.h"

namespace {

using namespace plat;

class FocusTest : public InputTest {
protected:
    FocusTest() {
        d = OpenTestDialog();
        // Numbered against the reading order: the order is (y, x, number).
        c = app.CreateElement(ekButton, 10, 200, "C", 100, 30, 0, 1);
        a = app.CreateElement(ekButton, 200, 10, "A", 100, 30, 0, 1);
        label = app.CreateElement(ekLabel, 10, 100, "Text", 100, 30, 0, 1);
        b = app.CreateElement(ekButton, 10, 100, "B", 100, 30, 0, 1);
    }
    int d = 0, a = 0, b = 0, c = 0, label = 0;
};

TEST_F(FocusTest, FirstKeyShowsTheFocusInReadingOrder) {
    ASSERT_FALSE(app.FocusShown());
    Key(VK_DOWN);
    EXPECT_TRUE(app.FocusShown());
    EXPECT_EQ(app.dlg.focusedDialog, d);
    EXPECT_EQ(app.dlg.focusedElement, a);
    Key(VK_TAB);
    EXPECT_EQ(app.dlg.focusedElement, b);
    Key(VK_TAB);
    EXPECT_EQ(app.dlg.focusedElement, c);
    Key(VK_UP);
    EXPECT_EQ(app.dlg.focusedElement, b);
    EXPECT_GE(Count(evElementOver, d * 100 + b), 1);
}

TEST_F(FocusTest, FirstUpTakesTheLast) {
    Key(VK_UP);
    EXPECT_EQ(app.dlg.focusedDialog, d);
    EXPECT_EQ(app.dlg.focusedElement, c);
}

TEST_F(FocusTest, TabContinuesInTheNextDialogAndWraps) {
    const int other = app.CreateDialog(100, 500, 500, 100, false, "#other", false, 0, "", 1);
    const int x = app.CreateElement(ekButton, 10, 10, "X", 100, 30, 0, 1);
    app.SetDialogVisible(other, 1);
    Key(VK_UP);  // shows the focus on c, the last of the active dialog
    Key(VK_TAB);
    EXPECT_EQ(app.dlg.focusedDialog, other);
    EXPECT_EQ(app.dlg.focusedElement, x);
    // After the last dialog comes dialog 1 and on: the overlay's window buttons, then back here.
    for (int i = 0; i < 10 && app.dlg.focusedDialog != d; ++i)
        Key(VK_TAB);
    EXPECT_EQ(app.dlg.focusedDialog, d);
    EXPECT_EQ(app.dlg.focusedElement, a);
}

TEST_F(FocusTest, NoHangWhenNothingCanTakeTheFocus) {
    for (int n = 1; n <= app.dlg.count; ++n)
        app.HideDialog(n);
    Key(VK_DOWN);
    Key(VK_TAB);
    Key(VK_UP);
    app.FocusElement(d, a);
    // Visible dialogs without a focusable element end the search the same way.
    app.SetDialogVisible(d, 1);
    app.SetEnabled(d, a, false);
    app.SetEnabled(d, b, false);
    app.SetEnabled(d, c, false);
    Key(VK_TAB);
    Key(VK_LEFT);
    SUCCEED();
}

TEST_F(FocusTest, KeyHandledByTheFormStopsNavigation) {
    app.OnEvent = [this](int id, int param) {
        events.emplace_back(id, param);
        if (id == evKey && param == VK_TAB)
            app.input.keyHandled = 1;
    };
    Key(VK_DOWN);
    Key(VK_TAB);
    EXPECT_EQ(app.dlg.focusedElement, a);
    EXPECT_EQ(Count(evKey, VK_TAB), 1);
}

TEST_F(FocusTest, EnterHeldDownActivatesOnce) {
    Key(VK_DOWN);
    Key(VK_RETURN);
    Key(VK_RETURN);
    EXPECT_EQ(Count(d, a), 1);
    KeyUp(VK_RETURN);
    Key(VK_RETURN);
    EXPECT_EQ(Count(d, a), 2);
}

TEST_F(FocusTest, FocusElementFallsBackToAnEarlierElement) {
    app.FocusElement(d, label);
    EXPECT_EQ(app.dlg.focusedDialog, d);
    EXPECT_EQ(app.dlg.focusedElement, a);
}

class EditTest : public InputTest {
protected:
    // An edit field with the given allowed characters and maximum length, clicked into.
    int MakeEdit(int allowed, int maxLength, const std::string& text = "") {
        if (d)
            app.CloseDialog(d);
        d = OpenTestDialog();
        const int e = app.CreateElement(ekEdit, 10, 10, text, 200, allowed, static_cast<float>(maxLength), 1);
        ClickElementAt(d, e);
        return e;
    }
    std::string Text(int e) { return app.GetElementText(d, e); }
    int d = 0;
};

TEST_F(EditTest, ClickMakesTheFieldTakeTyping) {
    const int e = MakeEdit(0, 20);
    EXPECT_EQ(app.dlg.input, d);
    EXPECT_EQ(app.Dialog(d)->inputElement, e);
    EXPECT_EQ(app.Dialog(d)->editElement, e);
    EXPECT_TRUE(El(d, e).editMark);
    Type("Hallo");
    EXPECT_EQ(Text(e), "Hallo");
    EXPECT_EQ(El(d, e).SelIndex, 5);
}

TEST_F(EditTest, AllowedCharacters) {
    struct Case {
        int allowed;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {0, "a1:b", "a1:b"},
        {1, "1a2", "12"},
        {2, "x9y", "9"},
        {3, "a:b", "ab"},
        {3, "c\\d/e*f?g\"h<i>j|k", "cdefghijk"},
    };
    for (const Case& c : cases) {
        const int e = MakeEdit(c.allowed, 40);
        const size_t before = events.size();
        Type(c.typed);
        EXPECT_EQ(Text(e), c.kept) << c.typed;
        // Every character raises the event, taken or not.
        int edits = 0;
        for (size_t i = before; i < events.size(); ++i)
            edits += events[i].first == evEditChanged;
        EXPECT_EQ(edits, static_cast<int>(std::string(c.typed).size()));
    }
}

TEST_F(EditTest, MaximumLength) {
    const int e = MakeEdit(0, 3);
    Type("abcd");
    EXPECT_EQ(Text(e), "abc");
}

TEST_F(EditTest, ControlCharactersAreNotText) {
    const int e = MakeEdit(0, 20);
    Type("a");
    Key(VK_ESCAPE);
    Type("\x1b\tb");
    EXPECT_EQ(Text(e), "ab");
}

TEST_F(EditTest, EditingKeys) {
    const int e = MakeEdit(0, 20);
    Type("abc");
    Key(VK_HOME);
    EXPECT_EQ(El(d, e).SelIndex, 0);
    Key(VK_END);
    EXPECT_EQ(El(d, e).SelIndex, 3);
    Type("\b");
    EXPECT_EQ(Text(e), "ab");
    EXPECT_EQ(El(d, e).SelIndex, 2);
    Key(VK_LEFT);
    Key(VK_DELETE);
    EXPECT_EQ(Text(e), "a");
    Key(VK_HOME);
    Key(VK_RIGHT);
    Type("X");
    EXPECT_EQ(Text(e), "aX");
    Key(VK_HOME);
    Key(VK_DELETE);
    EXPECT_EQ(Text(e), "X");
    EXPECT_EQ(El(d, e).SelIndex, 0);
}

TEST_F(EditTest, NavigationCharactersAreTypedAsText) {
    const int e = MakeEdit(0, 20);
    Type("ab");
    Type("\"#$%'");
    EXPECT_EQ(Text(e), "ab\"#$%'");
    EXPECT_EQ(El(d, e).SelIndex, 7);
    // The editing keys as keys still edit.
    Key(VK_LEFT);
    Key(VK_DELETE);
    EXPECT_EQ(Text(e), "ab\"#$%");
}

TEST_F(EditTest, NavigationKeysStayInTheFieldWhileTyping) {
    const int e = MakeEdit(0, 20);
    const int other = app.CreateElement(ekButton, 10, 100, "OK", 100, 30, 0, 1);
    Type("ab");
    Key(VK_LEFT);
    EXPECT_EQ(El(d, e).SelIndex, 1);
    EXPECT_EQ(Count(d, other), 0);
    Key(VK_SPACE);
    Type(" ");
    EXPECT_EQ(Text(e), "a b");
    Key(VK_TAB);  // leaves the field
    EXPECT_FALSE(El(d, e).editMark);
    EXPECT_EQ(app.Dialog(d)->editElement, 0);
}

TEST_F(EditTest, EmptyDigitFieldHoldsOneWhenLeft) {
    for (const char* text : {"", "0", "00", "000", "0000", "7"}) {
        const int e = MakeEdit(1, 5, text);
        const int other = app.CreateElement(ekButton, 10, 100, "OK", 100, 30, 0, 1);
        ClickElementAt(d, other);
        const std::string want =
            std::string(text).size() <= 3 && std::string(text).find_first_not_of('0') == std::string::npos ? "1" : text;
        EXPECT_EQ(Text(e), want) << '"' << text << '"';
    }
}

TEST_F(EditTest, PressPutsTheCaretUnderTheMouse) {
    const int e = MakeEdit(0, 20, "abcdef");
    const TQLXElement& E = El(d, e);
    Click(100 + E.x + 1, 100 + E.y + 5);
    EXPECT_EQ(E.SelIndex, 0);
    Click(100 + E.x + E.width - 2, 100 + E.y + 5);
    EXPECT_EQ(E.SelIndex, 6);
}

TEST(EditScroll, LongTextScrollsAndHomeReturns) {
    TempProgramFolder folder(true);
    TQLXApplication app(false);
    app.LoadFonts();
    const int d = app.CreateDialog(100, 100, 500, 400, false, "#test", false, 0, "", 1);
    app.OpenDialog(d);
    const int e = app.CreateElement(ekEdit, 10, 10, "", 100, 0, 60, 1);
    app.PressElement(d, e);
    for (char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789"))
        app.EditKey(d, e, false, c);
    const TQLXElement& E = *app.Element(d, e);
    EXPECT_EQ(E.SelIndex, 36);
    EXPECT_GT(E.TopIndex, 0);
    EXPECT_GT(E.visibleChars, 0);
    // What is shown from the first visible character fits the field.
    EXPECT_LE(app.TextWidth(app.GetElementText(d, e).substr(static_cast<size_t>(E.TopIndex),
                                                            static_cast<size_t>(E.visibleChars))),
              E.editWidth + 0.6347826f);
    app.EditCommand(d, e, false, VK_HOME);
    EXPECT_EQ(E.SelIndex, 0);
    EXPECT_EQ(E.TopIndex, 0);
}

TEST_F(InputTest, FrameRateCodeFlipsTheDisplay) {
    ASSERT_FALSE(app.options.showFps);
    Key('F');
    Key('P');
    Key('S');
    EXPECT_TRUE(app.options.showFps);
    EXPECT_TRUE(El(app.dlg.overlayDialog, app.dlg.fpsLabel).visible);
    Key('F');
    Key('P');
    Key('S');
    EXPECT_FALSE(app.options.showFps);
}

TEST_F(InputTest, DeveloperKeysOnlyInDeveloperMode) {
    Key(VK_SPACE);
    EXPECT_FALSE(app.pause);
    app.input.developerMode = 1;
    Key(VK_SPACE);
    EXPECT_TRUE(app.pause);
    Key('1');
    EXPECT_TRUE(app.options.wireframe);
}

}  // namespace
