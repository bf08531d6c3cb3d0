// Creating dialogs and elements: defaults per kind and the parts of composite kinds.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/qlxapp.h"
#include "tests/support/fakes.h"

namespace {

// Members are built in this order and destroyed in reverse, so the program folder and the message
// sink exist before the application starts and outlive it.
struct CreateFixture : ::testing::Test {
    TempProgramFolder folder;
    RecordingMessageSink sink;
    TQLXApplication app{false};
};

struct Box {
    int x, y, w, h;
};

// Uses EXPECT, not ASSERT, so one run reports every side of the box that is off; what names the
// part in the output.
void ExpectBox(const TQLXElement& el, Box b, const char* what) {
    EXPECT_EQ(el.x, b.x) << what;
    EXPECT_EQ(el.y, b.y) << what;
    EXPECT_EQ(el.width, b.w) << what;
    EXPECT_EQ(el.height, b.h) << what;
}

TEST_F(CreateFixture, FrameworkDialogsExistInTheirOrder) {
    EXPECT_EQ(app.dlg.errorDialog, 1);
    EXPECT_EQ(app.dlg.messageDialog, 2);
    EXPECT_EQ(app.dlg.firstPanel, 3);
    EXPECT_EQ(app.dlg.hintDialog, 4);
    EXPECT_EQ(app.dlg.overlayDialog, 5);
    EXPECT_EQ(app.Dialog(3)->name, "#firstpanel");
    EXPECT_EQ(app.Dialog(3)->elementCount, 0);
    EXPECT_EQ(app.dlg.active, app.dlg.overlayDialog);
    // The overlay's buttons are elements 1 to 4, hence e - 1 for the array, which counts from 0.
    const int buttonKinds[4] = {bkQuit, bkMinimise, bkWindowTitle, bkWindowCorner};
    for (int e = 1; e <= 4; ++e)
        EXPECT_EQ(app.Element(5, e)->buttonKind, buttonKinds[e - 1]);
    EXPECT_EQ(app.GetElementText(2, app.dlg.messageText), "Messagetext");
    EXPECT_EQ(app.GetElementText(4, app.dlg.hintText), "Hilfetext");
    EXPECT_FALSE(app.Element(5, app.dlg.fpsLabel)->visible);
}

TEST_F(CreateFixture, TitleElementUnlessTheNameSaysOtherwise) {
    const int opt = app.CreateDialog(0, 0, 300, 200, false, "Optionen", false, 0, "", 1.8f);
    EXPECT_EQ(app.AddElement(ekButton, 0, 40, "x"), 2);
    const TQLXElement& title = app.Dialog(opt)->El(1);
    EXPECT_EQ(title.kind, ekLabel);
    EXPECT_EQ(title.caption, "Optionen");
    EXPECT_EQ(title.y, 16);
    // The title takes the dialog's text scale reduced by 5 percent: 1.8 * 0.95 = 1.71.
    EXPECT_FLOAT_EQ(title.textScale, 1.8f * 0.95f);
    // These names yield no title element, so the first element added gets number 1. Other tests
    // use names with a leading # for this, to keep their element numbers free of the title.
    for (const char* name : {"#firstpanel", "h", ""}) {
        app.CreateDialog(0, 0, 300, 200, false, name, false, 0, "", 1);
        EXPECT_EQ(app.AddElement(ekButton, 0, 40, "x"), 1) << name;
    }
}

TEST_F(CreateFixture, StandardDialogs) {
    const int d0 = app.CreateStandardDialog(0, "Menu");
    EXPECT_EQ(app.Dialog(d0)->x, 300);
    EXPECT_EQ(app.Dialog(d0)->height, 410);
    EXPECT_TRUE(app.Dialog(d0)->activeOnly);
    const int d3 = app.CreateStandardDialog(3, "Ein sehr langer Titel fuer wenig Platz");
    const TQLXElement& title = app.Dialog(d3)->El(1);
    EXPECT_EQ(title.y, 0);
    // The long title has to fit into 225, and its scale may end anywhere from 1.66 to 2.2.
    EXPECT_EQ(title.fitWidth, 225);
    EXPECT_LE(title.textScale, 2.2f);
    EXPECT_GE(title.textScale, 1.66f);
    EXPECT_EQ(app.Dialog(d3)->border, 10);
}

TEST_F(CreateFixture, ListBoxParts) {
    const int d = app.CreateDialog(0, 0, 500, 400, false, "#l", false, 0, "", 1);
    const int list = app.CreateElement(ekListBox, 75, 58, "Liste", 280, 125, 0, 1);
    const TQLXElement& l = app.Dialog(d)->El(list);
    ASSERT_EQ(l.links.size(), 3u);
    // The parts are placed from the list's box, 75, 58, 280 x 125. The buttons start at its right
    // edge, 75 + 280 = 355, with Up at 58 + 2 = 60 and Down at 58 + 125 - 27 = 156. The bar fills
    // the gap between them, from 86 to 86 + 67 = 153.
    ExpectBox(app.Dialog(d)->El(l.links[0]), {355, 60, 25, 25}, "Up");
    ExpectBox(app.Dialog(d)->El(l.links[1]), {355, 156, 25, 25}, "Down");
    ExpectBox(app.Dialog(d)->El(l.links[2]), {357, 86, 25, 67}, "UpDown");
    // The two buttons share their size and column; checked tells the direction, false for up and
    // true for down.
    EXPECT_FALSE(app.Dialog(d)->El(l.links[0]).checked);
    EXPECT_TRUE(app.Dialog(d)->El(l.links[1]).checked);
    for (int16_t p : l.links)
        EXPECT_EQ(app.Dialog(d)->El(p).controlling, list);
    EXPECT_EQ(l.iconNumber, 24);
    // Integer division: 125 / 24 gives 5, so a row that fits only in part is not counted.
    EXPECT_EQ(l.visibleRows, 125 / 24);
    EXPECT_EQ(l.blockSize, 200);
    EXPECT_EQ(app.Dialog(d)->elementCount, 4);
}

TEST_F(CreateFixture, SpinnerListParts) {
    const int d = app.CreateDialog(0, 0, 700, 400, false, "#s", false, 0, "", 1);
    // The caption chooses the layout. HorList2 puts the arrows in one row with the text: left at
    // 320 + 6, right at 320 + 150 + 6 = 476, and the text from 355 up to the right arrow, 121
    // wide.
    const int h2 = app.CreateElement(ekSpinnerList, 320, 110, "HorList2", 150, 20, 0, 1);
    EXPECT_EQ(app.Dialog(d)->elementCount, 4);
    const TQLXElement& s2 = app.Dialog(d)->El(h2);
    ASSERT_EQ(s2.links.size(), 3u);
    EXPECT_EQ(app.Dialog(d)->El(s2.links[0]).x, 326);
    EXPECT_EQ(app.Dialog(d)->El(s2.links[0]).y, 110);
    EXPECT_EQ(app.Dialog(d)->El(s2.links[1]).x, 476);
    EXPECT_TRUE(app.Dialog(d)->El(s2.links[1]).checked);
    const TQLXElement& text = app.Dialog(d)->El(s2.links[2]);
    ExpectBox(text, {355, 110, 121, 25}, "ListText");
    EXPECT_EQ(text.kind, ekImageButton);
    EXPECT_EQ(text.blockSize, 0);
    EXPECT_EQ(text.variant, -1);
    EXPECT_FLOAT_EQ(text.fade.alpha, 0.0f);  // raw parts fade in

    // An ordinary caption gives the stacked layout with a fourth part: the text stays at y 200,
    // while the arrows and the LeftRight part between them sit 28 lower.
    const int plain = app.CreateElement(ekSpinnerList, 100, 200, "Liste", 150, 20, 0, 1);
    const TQLXElement& sp = app.Dialog(d)->El(plain);
    ASSERT_EQ(sp.links.size(), 4u);
    ExpectBox(app.Dialog(d)->El(sp.links[0]), {106, 228, 25, 25}, "Left");
    ExpectBox(app.Dialog(d)->El(sp.links[1]), {256, 228, 25, 25}, "Right");
    ExpectBox(app.Dialog(d)->El(sp.links[2]), {134, 228, 120, 24}, "LeftRight");
    ExpectBox(app.Dialog(d)->El(sp.links[3]), {136, 200, 120, 24}, "ListText");
    EXPECT_EQ(sp.visibleRows, 1);

    // HorList3 has no arrows, only the text part, and the list itself takes over the same box: x
    // 100 + 35 = 135, width 60 - 29 = 31.
    const int h3 = app.CreateElement(ekSpinnerList, 100, 300, "HorList3", 60, 20, 0, 1);
    const TQLXElement& s3 = app.Dialog(d)->El(h3);
    ASSERT_EQ(s3.links.size(), 1u);
    ExpectBox(s3, {135, 300, 31, 25}, "HorList3");
    ExpectBox(app.Dialog(d)->El(s3.links[0]), {135, 300, 31, 25}, "HorList3 text");
}

TEST_F(CreateFixture, KindDefaults) {
    const int d = app.CreateDialog(0, 0, 700, 400, false, "#k", false, 0, "", 1);
    // The 300 passed as width has no effect on a check box: its width follows from the measured
    // caption. The height of -1 stands for the default, 26.
    const int box = app.CreateElement(ekCheckBox, 0, 0, "Ton", 300, -1, 0, 1);
    EXPECT_EQ(app.Dialog(d)->El(box).width, static_cast<int>(std::nearbyint(app.TextWidth("Ton", false) * 11.5 + 42)));
    EXPECT_EQ(app.Dialog(d)->El(box).height, 26);
    // With -1 for both sizes an edit field falls back to a width of 200 and 20 rows; the second
    // one asks for 3 rows in its sixth size argument and gets them.
    const int e0 = app.CreateElement(ekEdit, 0, 0, "", -1, -1, 0, 1);
    const int e3 = app.CreateElement(ekEdit, 0, 0, "", 130, 1, 3, 1);
    EXPECT_EQ(app.Dialog(d)->El(e0).visibleRows, 20);
    EXPECT_EQ(app.Dialog(d)->El(e0).width, 200);
    EXPECT_EQ(app.Dialog(d)->El(e3).visibleRows, 3);
    EXPECT_EQ(app.Dialog(d)->El(e3).editWidth, 10);
    EXPECT_EQ(app.Dialog(d)->El(e3).variant, 1);
    const int b = app.CreateElement(ekButton, 0, 0, "b", -1, -1, -1, 1);
    EXPECT_EQ(app.Dialog(d)->El(b).width, 140);
    EXPECT_FLOAT_EQ(app.Dialog(d)->El(b).relief, 0.0f);
    const int label = app.AddElement(ekLabel, 0, 0, "l");
    EXPECT_EQ(app.Dialog(d)->El(label).width, static_cast<int>(std::nearbyint(58 / app.fontScale * 1.22)));
    EXPECT_EQ(app.Dialog(d)->El(label).blockSize, 2);
    // The extra 40 widens the header to the left: x 100 - 40 = 60 and width 100 + 40 = 140, so the
    // right edge stays at 200.
    const int tab = app.CreateTabButton(10, 100, 50, 100, 30, bkTabHeader, "Allgemein", "", 0, 40, 0, 0, 1);
    ExpectBox(app.Dialog(d)->El(tab), {60, 50, 140, 43}, "tab header");
    EXPECT_EQ(app.Dialog(d)->El(tab).kind, ekButton);
    // The 70 is given in hundredths and stored as a relief of 0.7.
    const int bar = app.CreateTabButton(0, 10, 10, 50, 10, bkDecoration, "", "", 70, 0, 0, 0, 1);
    EXPECT_FLOAT_EQ(app.Dialog(d)->El(bar).relief, 0.7f);
    // An icon button ignores the requested 10 x 10 and becomes 34 x 34; the caption "?" selects
    // the help icon.
    const int icon = app.CreateRawElement(ekImageButton, 0, 0, 10, 10, bkIconButton, "?");
    ExpectBox(app.Dialog(d)->El(icon), {0, 0, 34, 34}, "icon button");
    EXPECT_EQ(app.Dialog(d)->El(icon).variant, app.dlg.helpIcon);
}

}  // namespace
