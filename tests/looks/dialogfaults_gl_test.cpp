// Three dialog faults a player met, looked at in frames drawn offscreen at 4:3 and 16:9: the
// graphics dialog's size lists show their arrows and no label lies over a list, the network
// dialogs' voice lists show the voices' names, and the window buttons are right from the start.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "shell/diagcreate.h"
#include "tests/looks/shapedgui.h"

namespace {

class DialogFaultsGL : public ShapedGuiTest {
protected:
    // What goes when the element and its parts are hidden.
    InkExtent InkOfElement(int dialog, int element, const GLFrame& with) {
        const std::vector<int16_t> parts = app.Dialog(dialog)->El(element).links;
        app.SetVisibleNow(dialog, element, false);
        for (int p : parts)
            app.SetVisibleNow(dialog, p, false);
        const InkExtent ink = InkBetween(with, Gui());
        app.SetVisibleNow(dialog, element, true);
        for (int p : parts)
            app.SetVisibleNow(dialog, p, true);
        return ink;
    }
    std::vector<std::string> Entries(int dialog, int list) {
        std::vector<std::string> out;
        for (int k = 1; k <= app.Dialog(dialog)->El(list).Stringscount; ++k)
            out.push_back(app.GetListString(dialog, list, k));
        return out;
    }
    void Fill(int dialog, int list, const std::vector<std::string>& entries, int entry) {
        app.ClearList(dialog, list, true);
        app.SetCurrentDialog(dialog);
        for (const std::string& e : entries)
            app.AddString(list, e, 0);
        app.SetTopIndex(dialog, list, entry);
    }
};

TEST_P(DialogFaultsGL, TheSizeListsShowTheirArrowsAndNoLabelLiesOverAList) {
    // The graphics page as the options menu opens it.
    const int g = app.input.graphicsDialog;
    const TQLXOptionElements& el = app.options.elements;
    ShowAlone(g);
    app.ShowGraphicsOptions();
    // The offscreen driver offers one display mode, and a spinner with one entry rightly shows no
    // arrows: the full-screen list gets a second size, as a real display offers several.
    std::vector<std::string> sizes = Entries(g, el.fullList);
    ASSERT_GE(sizes.size(), 1u);
    if (sizes.size() == 1) {
        sizes.push_back(sizes[0] == "1920 x 1080" ? "1280 x 720" : "1920 x 1080");
        Fill(g, el.fullList, sizes, 1);
    }
    Settle();
    const TQLXDialog& d = *app.Dialog(g);
    const GLFrame with = Gui();

    // Both size lists show an arrow at each end.
    int arrows = 0;
    for (int list : {el.windowList, el.fullList}) {
        ASSERT_GE(d.El(list).Stringscount, 2);
        for (int part : d.El(list).links) {
            if (d.El(part).kind != ekArrow)
                continue;
            ++arrows;
            app.SetVisibleNow(g, part, false);
            const InkExtent ink = InkBetween(with, Gui());
            app.SetVisibleNow(g, part, true);
            EXPECT_GT(ink.count, 100) << "arrow " << part << " of list " << list << " not drawn";
        }
    }
    EXPECT_EQ(arrows, 4);

    // Every shown label's ink stays clear of every shown list's ink (its arrows and entry).
    std::vector<std::pair<int, InkExtent>> lists;
    for (int e = 1; e <= d.elementCount; ++e)
        if (d.El(e).kind == ekSpinnerList && d.El(e).visible) {
            const InkExtent ink = InkOfElement(g, e, with);
            ASSERT_GT(ink.count, 0) << "list " << e << " not drawn";
            lists.emplace_back(e, ink);
        }
    ASSERT_GE(lists.size(), 4u);
    int labels = 0;
    for (int e = 2; e <= d.elementCount; ++e) {
        const std::string caption = app.GetElementText(g, e);
        if (d.El(e).kind != ekLabel || !d.El(e).visible || caption.empty())
            continue;
        app.SetElementText(g, e, 0, "");
        const InkExtent label = InkBetween(with, Gui());
        app.SetElementText(g, e, 0, caption);
        if (label.count == 0)
            continue;
        ++labels;
        for (const auto& [list, ink] : lists) {
            const bool apart = label.right + 2 < ink.left || ink.right + 2 < label.left || label.bottom < ink.top ||
                               ink.bottom < label.top;
            EXPECT_TRUE(apart) << '"' << caption << "\" over list " << list << ": label " << label.left << ".."
                               << label.right << ", list " << ink.left << ".." << ink.right;
        }
    }
    EXPECT_GE(labels, 2);
}

TEST_P(DialogFaultsGL, TheVoiceListsShowTheVoicesNames) {
    const TShellDialogs& s = ShellDialogs();
    const struct {
        int dialog, list, nameField;
        const char* name;
    } voices[] = {{s.netTable, s.netVoiceList, s.netNameField, "network game"},
                  {s.netHost, s.netHostVoice, s.netHostName, "host a game"}};
    for (const auto& v : voices) {
        SCOPED_TRACE(v.name);
        ShowAlone(v.dialog);
        const TQLXDialog& d = *app.Dialog(v.dialog);
        const int button = v.list + 1;
        ASSERT_EQ(app.GetElementText(v.dialog, button), "ListText");
        const TQLXElement& b = d.El(button);
        const TQLXElement& field = d.El(v.nameField);
        // The entry button lies inside the dialog, beside the name field and clear of it.
        EXPECT_GE(b.x, field.x + field.width);
        EXPECT_LE(b.x + b.width, d.width);

        // Two voices, each named by a word.
        const std::vector<std::string> names = Entries(v.dialog, v.list);
        ASSERT_EQ(names.size(), 2u);
        EXPECT_NE(names[0], names[1]);
        for (const std::string& n : names) {
            EXPECT_GE(n.size(), 3u) << n;
            for (unsigned char c : n)
                EXPECT_TRUE(std::isalpha(c) || c >= 0xC0) << "\"" << n << "\" holds character " << int(c);
        }
        // Each name drawn, whole inside the entry button: its ink is what goes when the entries
        // are blanked.
        for (int entry = 1; entry <= 2; ++entry) {
            SCOPED_TRACE(names[entry - 1]);
            app.SetTopIndex(v.dialog, v.list, entry);
            const GLFrame shown = Gui();
            Fill(v.dialog, v.list, {"", ""}, entry);
            const InkExtent ink = InkBetween(shown, Gui());
            Fill(v.dialog, v.list, names, entry);
            ASSERT_GT(ink.count, 60) << "the name is not drawn";
            EXPECT_GE(ink.right - ink.left, PixelX(20));
            EXPECT_GE(ink.left, PixelX(d.x + b.x) - 1);
            EXPECT_LE(ink.right, PixelX(d.x + b.x + b.width) + 1);
            EXPECT_GE(ink.top, PixelY(d.y + b.y) - 3);
            EXPECT_LE(ink.bottom, PixelY(d.y + b.y + b.height) + 3);
        }
    }
}

TEST_P(DialogFaultsGL, TheWindowButtonsAreRightFromTheFirstFrame) {
    // The display started at a window size, as the fixture does (and the picture tools): the first
    // frame shows the window buttons as an update of them leaves them, the resize corner hidden.
    const int o = app.dlg.overlayDialog;
    EXPECT_FALSE(app.IsVisible(o, 4)) << "the resize corner shows";
    const GLFrame first = Gui();
    app.UpdateWindowButtons();
    Settle();
    const GLFrame updated = Gui();
    // The corner's box, in GL pixels from below, and a little around it.
    const TQLXDialog& d = *app.Dialog(o);
    const TQLXElement& c = d.El(4);
    const double x0 = PixelX(d.x + c.x) - 4, x1 = PixelX(d.x + c.x + c.width) + 4;
    const double y0 = app.viewportHeight - PixelY(d.y + c.y + c.height) - 4,
                 y1 = app.viewportHeight - PixelY(d.y + c.y) + 4;
    EXPECT_EQ(ChangedPixels(first, updated, x0, y0, x1, y1), 0);
    // The box is where the corner shows when it is shown.
    app.SetVisible(o, 4, true);
    Settle();
    EXPECT_GT(ChangedPixels(Gui(), updated, x0, y0, x1, y1), 50);
}

const WindowSize kSizes[] = {{960, 720}, {1280, 720}};
INSTANTIATE_TEST_SUITE_P(Sizes, DialogFaultsGL, ::testing::ValuesIn(kSizes), WindowSizeName);

}  // namespace
