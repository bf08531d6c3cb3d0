// The GUI renderer drawn offscreen: a dialog with every element kind, read back and checked
// where a player looks.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "framework/qlxgui.h"
#include "tests/support/everyelement.h"
#include "tests/support/fakes.h"

namespace {

struct Rect {
    int x0, y0, x1, y1;  // pixels, top-down, inclusive-exclusive
};

// At expects a pixel inside the frame. Mean and Covered clip their rectangle first, so only its
// visible part counts, and one wholly off the frame gives 0 instead of a division by zero.
struct Frame {
    int w = 0, h = 0;
    std::vector<unsigned char> px;  // RGBA, top-down
    const unsigned char* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    // Mean brightness (r + g + b) over a rectangle.
    double Mean(Rect r) const {
        double sum = 0;
        long n = 0;
        for (int y = std::max(0, r.y0); y < std::min(h, r.y1); ++y)
            for (int x = std::max(0, r.x0); x < std::min(w, r.x1); ++x) {
                const unsigned char* p = At(x, y);
                sum += p[0] + p[1] + p[2];
                ++n;
            }
        return n ? sum / n : 0;
    }
    // Pixels that differ from the scene's green.
    double Covered(Rect r) const {
        long hit = 0, n = 0;
        for (int y = std::max(0, r.y0); y < std::min(h, r.y1); ++y)
            for (int x = std::max(0, r.x0); x < std::min(w, r.x1); ++x) {
                const unsigned char* p = At(x, y);
                ++n;
                // 13, 56, 31 is the clear colour from Draw in bytes (0.05 * 255 = 12.75, 0.22 *
                // 255 = 56.1, 0.12 * 255 = 30.6). Change both together, or the bare scene counts
                // as covered. The allowance of 24 is the sum over the three channels.
                if (std::abs(p[0] - 13) + std::abs(p[1] - 56) + std::abs(p[2] - 31) > 24) ++hit;
            }
        return n ? static_cast<double>(hit) / n : 0;
    }
};

// Pixels that changed between two frames: their bounding box and count.
struct Diff {
    // The box starts inside out so that the first changed pixel sets all four edges. With a count
    // of 0 it stays that way, so check the count before using the edges.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    long count = 0;
};

// Both frames must have the same size, as the loops follow a and read b at the same place. A pixel
// counts once its channel differences add up to the threshold; alpha is ignored.
Diff Difference(const Frame& a, const Frame& b, int threshold = 90) {
    Diff d;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            const unsigned char* p = a.At(x, y);
            const unsigned char* q = b.At(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < threshold) continue;
            ++d.count;
            d.minX = std::min(d.minX, x);
            d.maxX = std::max(d.maxX, x);
            d.minY = std::min(d.minY, y);
            d.maxY = std::max(d.maxY, y);
        }
    return d;
}

// The parameter is an index into kScreens. Each test calls Open first, changes the state of the
// application directly and compares pictures taken by Draw.
class GuiRender : public ::testing::TestWithParam<int> {
protected:
    void Open(int width, int height, int aspectMode) {
        app = std::make_unique<TQLXApplication>(true);
        app->aspectMode = aspectMode;
        QLXFonts().windowStyle = 1;
        app->InitDisplay(width, height, false);
        ASSERT_TRUE(app->HasGL());
        app->LoadFonts();
        app->LoadSurfaces();
        app->CreateMessageButtons();
        // Dialog and element are packed into one number, so element 12 of dialog 7 is noted as
        // 7012. This stays unambiguous while element numbers are below 1000.
        ids = OpenEveryElementDialog(*app, [this](int d, int e) { callbacks.push_back(d * 1000 + e); });
        // The fit comes after the dialog is created, since it works on the boxes that exist. The
        // first argument has their design positions stored, without which nothing would move.
        app->FitDialogsToAspect(true, -1, false);
        app->SetView(width, height);
        Settle();
        // The wide modes leave the font scale at its running value after the first frame.
        app->DrawGui();
    }

    // Fades run to their end.
    void Settle() {
        // Three steps of 400 ms put 1200 ms on the test's clock, with the fades brought up to date
        // after each.
        for (int k = 0; k < 3; ++k) {
            clock.Advance(400);
            app->UpdateFades();
        }
    }

    // Clears to the scene's green, draws the GUI once, and returns the picture with its top row
    // first. It does not advance the clock, so two calls in a row show the same moment.
    Frame Draw() {
        glClearColor(0.05f, 0.22f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        app->DrawGui();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        Frame f;
        int w = 0, h = 0;
        plat::GetClientSize(w, h);
        f.w = w;
        f.h = h;
        std::vector<unsigned char> up(static_cast<size_t>(w) * h * 4);
        // The picture is taken from the back buffer before any swap, because a swap leaves that
        // buffer's contents undefined.
        glReadBuffer(GL_BACK);
        // Four bytes per pixel keep each row a multiple of four, so GL's default pack alignment
        // adds no padding.
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
        f.px.resize(up.size());
        // GL delivers the bottom row first, so rows are copied in reverse: at a height of 768, row
        // 0 comes from row 767.
        for (int y = 0; y < h; ++y)
            std::copy_n(&up[static_cast<size_t>(h - 1 - y) * w * 4], static_cast<size_t>(w) * 4,
                        &f.px[static_cast<size_t>(y) * w * 4]);
        // With the variable set, each frame is also written to that folder under the current name.
        // Frames with the same name overwrite each other, and a file that cannot be opened is
        // skipped.
        if (const char* dump = std::getenv("ZZ_RENDER_DUMP")) Dump(f, std::string(dump) + "/" + name + ".ppm");
        return f;
    }

    static void Dump(const Frame& f, const std::string& file) {
        if (FILE* out = std::fopen(file.c_str(), "wb")) {
            std::fprintf(out, "P6\n%d %d\n255\n", f.w, f.h);
            // P6 holds three bytes per pixel, so the alpha byte of each group of four is left out.
            for (size_t i = 0; i < f.px.size(); i += 4) std::fwrite(&f.px[i], 1, 3, out);
            std::fclose(out);
        }
    }

    // Pixel rectangle of a layout box (the aspect-fitted box on wide screens).
    Rect ToPixels(double x, double y, double w, double h) const {
        int W = 0, H = 0;
        plat::GetClientSize(W, H);
        // Half the visible height at depth 1.5: three quarters of fovBase, halved and turned into
        // radians. A fovBase of 60 would give 1.5 * tan(22.5°) = 0.621.
        const double halfH = 1.5 * std::tan(app->fovBase / 4.0 * 3.0 / 2.0 * M_PI / 180.0);
        // The width is 4:3 of the height on wide screens too, because the layout stretches with
        // the viewport. A layout x therefore falls on the same fraction of the window at every
        // shape.
        const double halfW = halfH * 4.0 / 3.0;
        // Layout x 404.5 gives about 0 in view units and so the middle of the window, pixel 512 of
        // 1024. In the same way y 303.2 is the middle of the height, with the sign turned because
        // view y runs upwards.
        const auto px = [&](double lx) { return ((-0.635 + lx / 637.0) / halfW + 1) / 2 * W; };
        const auto py = [&](double ly) { return (1 - (0.476 - ly / 637.0) / halfH) / 2 * H; };
        // Left and top are cut down and right and bottom rounded up, so pixels the box only partly
        // touches are included.
        return {static_cast<int>(px(x)), static_cast<int>(py(y)), static_cast<int>(std::ceil(px(x + w))),
                static_cast<int>(std::ceil(py(y + h)))};
    }
    // Element positions are relative to their dialog. This does not suit labels, whose height
    // holds a line count rather than layout units.
    Rect ElementRect(int e) const {
        const TQLXDialog& d = *app->Dialog(ids.dialog);
        const TQLXElement& el = d.El(e);
        return ToPixels(d.x + el.x, d.y + el.y, el.width, el.height);
    }

    // Members are destroyed in reverse order, so the application goes first while its folder and
    // the clock still exist.
    TempProgramFolder folder{true};
    FakeClock clock;
    std::unique_ptr<TQLXApplication> app;
    TEveryElementIds ids;
    std::vector<int> callbacks;
    std::string name = "frame";
};

struct Screen {
    int w, h, aspectMode;
};
const Screen kScreens[2] = {{1024, 768, 0}, {1280, 720, 2}};

TEST_P(GuiRender, EveryWindowStyleShowsTheDialogWhereItsPositionSays) {
    const Screen sc = kScreens[GetParam()];
    Open(sc.w, sc.h, sc.aspectMode);
    for (int style = 1; style <= 4; ++style) {
        SCOPED_TRACE(style);
        QLXFonts().windowStyle = style;
        name = "style" + std::to_string(style) + "_" + std::to_string(sc.w);
        const Frame f = Draw();
        const TQLXDialog& d = *app->Dialog(ids.dialog);
        // The inset of 20 units at the sides and 40 at top and bottom keeps the frame's edge out
        // of the measurement.
        const Rect inside = ToPixels(d.x + 20, d.y + 40, d.width - 40, d.height - 80);
        EXPECT_GT(f.Covered(inside), 0.8);
        // Well outside the window the scene stays as it was.
        const Rect left = ToPixels(d.x - 40, d.y + 100, 20, 200);
        const Rect below = ToPixels(d.x + 100, d.y + d.height + 25, 200, 15);
        EXPECT_LT(f.Covered(left), 0.05);
        EXPECT_LT(f.Covered(below), 0.05);
    }
}

TEST_P(GuiRender, CaptionsStayInsideTheirButtons) {
    const Screen sc = kScreens[GetParam()];
    Open(sc.w, sc.h, sc.aspectMode);
    name = "caption_" + std::to_string(sc.w);
    const Frame with = Draw();
    // "!" leaves the button without visible text, so the two frames differ only by the caption and
    // the bounding box is that of its glyphs.
    app->SetElementText(ids.dialog, ids.button, 0, "!");
    name = "nocaption_" + std::to_string(sc.w);
    const Frame without = Draw();
    const Diff d = Difference(without, with);
    const Rect r = ElementRect(ids.button);
    ASSERT_GT(d.count, 30);
    EXPECT_GE(d.minX, r.x0);
    EXPECT_LE(d.maxX, r.x1);
    EXPECT_GE(d.minY, r.y0);
    EXPECT_LE(d.maxY, r.y1);
    // Centred: about as much room on the left as on the right.
    EXPECT_LT(std::abs((d.minX - r.x0) - (r.x1 - d.maxX)), (r.x1 - r.x0) / 5);
}

TEST_P(GuiRender, HoveredAndPressedButtonsLookDifferentAndDisabledOnesDimmed) {
    const Screen sc = kScreens[GetParam()];
    Open(sc.w, sc.h, sc.aspectMode);
    const Rect r = ElementRect(ids.button);
    TQLXElement& b = *app->Element(ids.dialog, ids.button);
    const Frame idle = Draw();
    // The state is set directly rather than through mouse input: 1 is hovered, 2 is pressed.
    b.mouseState = 1;
    const Frame hovered = Draw();
    b.mouseState = 2;
    const Frame pressed = Draw();
    EXPECT_GT(hovered.Mean(r), idle.Mean(r) + 20);
    // A threshold of 60 instead of the default 90 lets fainter changes count. Pressed must differ
    // from hovered as well as from idle.
    EXPECT_GT(Difference(idle, pressed, 60).count, 50);
    EXPECT_GT(Difference(hovered, pressed, 60).count, 50);
    // The disabled button is the same picture at half the strength.
    const Rect off = ElementRect(ids.disabledButton);
    EXPECT_LT(idle.Mean(off), idle.Mean(r) - 20);
}

TEST_P(GuiRender, AScrolledListShowsItsEntriesFromTheTopIndex) {
    const Screen sc = kScreens[GetParam()];
    Open(sc.w, sc.h, sc.aspectMode);
    TQLXElement& list = *app->Element(ids.dialog, ids.list);
    ASSERT_EQ(list.Stringscount, 50);
    // Counts the bright text pixels of one row, numbered from 1. Rows are 24 units apart and 20 of
    // them are measured: row 1 covers 4 to 24 below the list's top, row 2 covers 28 to 48. Over
    // 600 of the possible 765 counts as bright.
    const auto rowInk = [&](const Frame& f, int row) {
        const TQLXDialog& d = *app->Dialog(ids.dialog);
        const Rect r = ToPixels(d.x + list.x + 4, d.y + list.y + (row - 1) * 24 + 4, list.width - 10, 20);
        long n = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const unsigned char* p = f.At(x, y);
                if (p[0] + p[1] + p[2] > 600) ++n;
            }
        return n;
    };
    list.TopIndex = 0;
    const Frame top = Draw();
    // TopIndex counts from 0, so 20 puts entry 21 in the first row.
    list.TopIndex = 20;
    const Frame scrolled = Draw();
    // Entry 21 is the wide one: it heads the scrolled list; entry 26, one row past the five
    // that fit, is not drawn.
    EXPECT_GT(rowInk(scrolled, 1), 4 * rowInk(top, 1));
    for (int row = 2; row <= 5; ++row) EXPECT_LT(rowInk(scrolled, row), rowInk(scrolled, 1) / 4) << row;
    const TQLXDialog& d = *app->Dialog(ids.dialog);
    // The strip starts 8 units under the list, where text of a sixth row would show as bright
    // pixels.
    const Rect below = ToPixels(d.x + list.x, d.y + list.y + list.height + 8, list.width, 24);
    EXPECT_LT(Difference(top, scrolled).count, 10000);
    Diff under;
    for (int y = below.y0; y < below.y1; ++y)
        for (int x = below.x0; x < below.x1; ++x)
            if (scrolled.At(x, y)[0] + scrolled.At(x, y)[1] + scrolled.At(x, y)[2] > 600) ++under.count;
    EXPECT_EQ(under.count, 0);
    // The parts follow: the scroll bar's thumb has a length, and the arrows are enabled.
    const TQLXElement& bar = *app->Element(ids.dialog, list.links[2]);
    EXPECT_GT(bar.thumbLength, 0);
    EXPECT_TRUE(app->Element(ids.dialog, list.links[0])->enabled);
}

TEST_P(GuiRender, TheCaretBlinksInTheEditField) {
    const Screen sc = kScreens[GetParam()];
    Open(sc.w, sc.h, sc.aspectMode);
    TQLXElement& edit = *app->Element(ids.dialog, ids.edit);
    edit.editMark = 1;
    edit.SelIndex = 8;
    // Frames 100 ms apart; the caret's pixels come and go with the blink.
    Draw();
    Frame on, off;
    bool haveOn = false, haveOff = false;
    // Twelve steps of 100 ms cover 1200 ms, longer than one blink of 500 ms on and 300 ms off, so
    // both phases turn up wherever the blink starts.
    for (int k = 0; k < 12; ++k) {
        clock.Advance(100);
        Frame f = Draw();
        if (app->gui.caretOn && !haveOn) {
            on = f;
            haveOn = true;
        }
        if (!app->gui.caretOn && !haveOff) {
            off = f;
            haveOff = true;
        }
    }
    ASSERT_TRUE(haveOn && haveOff);
    const Diff d = Difference(off, on);
    const Rect r = ElementRect(ids.edit);
    ASSERT_GT(d.count, 10);
    // A thin upright mark inside the field, after the text.
    EXPECT_GE(d.minX, r.x0 + (r.x1 - r.x0) / 4);
    EXPECT_LE(d.maxX, r.x1 + 4);
    EXPECT_LT(d.maxX - d.minX, 12);
    EXPECT_GT(d.maxY - d.minY, 8);
}

TEST_P(GuiRender, TheOverlayShowsTheFrameRateWhenSwitchedOn) {
    const Screen sc = kScreens[GetParam()];
    Open(sc.w, sc.h, sc.aspectMode);
    // The dialog is closed and its fade finished before the first frame, so that the comparison
    // with the later one shows the label alone.
    app->CloseDialog(ids.dialog);
    Settle();
    const Frame before = Draw();
    app->options.showFps = 1;
    app->info.fps = 59.5f;
    app->UpdateFpsLabel();
    // rfind from position 0 tests the beginning only, so more text may follow the rate. 59.5 is
    // shown with two decimals.
    EXPECT_EQ(app->GetElementText(app->dlg.overlayDialog, app->dlg.fpsLabel).rfind("FPS 59.50", 0), 0u);
    Settle();
    name = "fps_" + std::to_string(sc.w);
    const Frame after = Draw();
    const Diff d = Difference(before, after);
    ASSERT_GT(d.count, 30);
    // In the top left corner, clear of the window buttons in the top right one.
    const Rect corner = ToPixels(0, -2, 220, 40);
    const Rect buttons = ToPixels(706, 0, 102, 34);
    EXPECT_LE(d.maxX, corner.x1);
    EXPECT_LE(d.maxY, corner.y1);
    EXPECT_LT(d.maxX, buttons.x0);
}

TEST_P(GuiRender, ANoticeIsDrawnOverTheScene) {
    const Screen sc = kScreens[GetParam()];
    Open(sc.w, sc.h, sc.aspectMode);
    app->CloseDialog(ids.dialog);
    Settle();
    app->ShowNotice("Etwas ist schiefgegangen.", "Hinweis");
    Settle();
    name = "notice_" + std::to_string(sc.w);
    const Frame f = Draw();
    const TQLXDialog& d = *app->Dialog(app->dlg.errorDialog);
    ASSERT_TRUE(d.visible);
    EXPECT_GT(f.Covered(ToPixels(d.x + 20, d.y + 20, d.width - 40, d.height - 40)), 0.8);
}

// The values are indices into kScreens; another screen needs an entry there and its index here.
INSTANTIATE_TEST_SUITE_P(Screens, GuiRender, ::testing::Values(0, 1));

// Takes over the drawing helpers for tests that run once at a size of their own. They must not
// call GetParam, as they are given no parameter.
class GuiFrame : public GuiRender {};

TEST_F(GuiFrame, TheOwnerDrawnCallbackIsCalledAndTextsAreKeptInTheirPlaces) {
    Open(1024, 768, 0);
    // Open has already drawn the dialog, so its calls are dropped before the single frame that is
    // counted.
    callbacks.clear();
    Draw();
    ASSERT_EQ(callbacks.size(), 1u);
    EXPECT_EQ(callbacks[0], ids.dialog * 1000 + ids.owner);
    // A label's height holds its line count; a check box's width follows its caption.
    EXPECT_GE(app->Element(ids.dialog, ids.longLabel)->height, 2);
    EXPECT_EQ(app->Element(ids.dialog, ids.label)->height, 1);
    const int before = app->Element(ids.dialog, ids.check)->width;
    app->SetElementText(ids.dialog, ids.check, 0, "Musik und Klang");
    Draw();
    EXPECT_GT(app->Element(ids.dialog, ids.check)->width, before);
    // The spinner shows its current entry.
    EXPECT_EQ(app->GetElementText(ids.dialog, ids.spinner), "Mittel");
}

TEST_F(GuiFrame, TheHintBubbleWaitsForTheMouseToRest) {
    Open(1024, 768, 0);
    TQLXElement& icon = *app->Element(ids.dialog, ids.icon);
    const TQLXIconButton& entry = app->dlg.icons[3];
    icon.mouseState = 1;
    // One frame of the running program: time passes, the fades follow, then the GUI is drawn. The
    // bubble's wait advances only through such frames.
    const auto frame = [&](uint32_t ms) {
        clock.Advance(ms);
        app->UpdateFades();
        Draw();
    };
    frame(100);
    frame(100);
    frame(1300);
    EXPECT_EQ(entry.shown, 0);  // 1400 ms since the wait began
    frame(200);
    EXPECT_EQ(entry.shown, 1);  // past 1500 ms
    // Moving off the button ends the bubble and the wait starts again.
    icon.mouseState = 0;
    frame(100);
    EXPECT_EQ(entry.shown, 0);
    icon.mouseState = 1;
    frame(100);
    frame(100);
    frame(1400);
    // The wait began in the first frame after the mouse returned, so 100 + 1400 = 1500 ms have
    // passed. Exactly 1500 is not enough; the next 200 ms take it past the limit.
    EXPECT_EQ(entry.shown, 0);
    frame(200);
    EXPECT_EQ(entry.shown, 1);
    // The bubble fades in over 350 ms and is then drawn.
    const Frame without = Draw();
    frame(10);
    frame(400);
    EXPECT_GT(entry.fade.alpha, 0.99f);
    const Frame with = Draw();
    EXPECT_GT(Difference(without, with).count, 100);
}

// A full dialog frame at 1280 x 720 in the richest window style draws the same picture frame after
// frame: nothing one frame leaves behind (GL state, a font scale, a fade) changes the next, and the
// dialog covers its box. How long such a frame takes is a figure of `make bench` (--full-dialog).
TEST_F(GuiFrame, AFullDialogFrameAt1280x720DrawsTheSamePictureEveryFrame) {
    Open(1280, 720, 2);
    QLXFonts().windowStyle = 4;
    name = "full_1280";
    const Frame first = Draw();
    for (int k = 0; k < 10; ++k) {
        // The clear colour set in Draw is still in force, so these frames start from the same
        // green. The clock stands still throughout, which keeps caret and fades out of the
        // comparison.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        app->DrawGui();
    }
    const Frame later = Draw();
    // With a threshold of 1, a change of a single step in one channel counts.
    const Diff d = Difference(first, later, 1);
    EXPECT_EQ(d.count, 0) << "changed between (" << d.minX << "," << d.minY << ") and (" << d.maxX << "," << d.maxY
                          << ")";
    const TQLXDialog& dialog = *app->Dialog(ids.dialog);
    EXPECT_GT(later.Covered(ToPixels(dialog.x + 20, dialog.y + 40, dialog.width - 40, dialog.height - 80)), 0.8);
}

}  // namespace

TEST(GuiState, TheCaretIsOnFor500AndOffFor300Milliseconds) {
    TempProgramFolder folder;
    FakeClock clock;
    auto app = MakeTestApp(false);
    app->DrawGui();
    std::string seen;
    // 32 steps of 50 ms, with the caret turned on at 0. It goes off at 550, the first step beyond
    // 500, and on again at 900, as 850 is exactly 300 after that and does not exceed it. The next
    // change is at 1450, which leaves four frames off.
    for (int k = 0; k < 32; ++k) {
        clock.Advance(50);
        app->DrawGui();
        seen += app->gui.caretOn ? '1' : '0';
    }
    // The first frame turns it on; changes happen once the time in a phase exceeds its length.
    EXPECT_EQ(seen, "1111111111" "0000000" "11111111111" "0000");
}

TEST(GuiState, LabelsBreakAtBlanksNeverBeforeEuroOrDollarAndAtTheFirstReturn) {
    struct Case {
        std::string text;
        int fitWidth;
        std::vector<std::string> lines;
    };
    // Byte 128 is the euro sign in Windows-1252.
    const std::string euro(1, static_cast<char>(128));
    // The blank or return at a break stays at the end of the upper line, so the lines joined
    // together give the text again. Breaking starts before fitWidth characters are reached: at 12,
    // unbroken letters split after 10. The blank before the euro sign is passed over, which takes
    // "10" down with it. A width of 0 turns breaking off.
    const std::vector<Case> cases = {
        {"kurz", 122, {"kurz"}},
        {"eins zwei drei vier", 15, {"eins zwei ", "drei vier"}},
        {"Preis ist 10 " + euro, 16, {"Preis ist ", "10 " + euro}},
        {"Summe 5 $ und", 10, {"Summe ", "5 $ und"}},
        {"abcdefghijklmnop", 12, {"abcdefghij", "klmnop"}},
        {"eins\rzwei drei", 122, {"eins\r", "zwei drei"}},
        {"ohne Breite", 0, {"ohne Breite"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BreakLabelLines(c.text, c.fitWidth), c.lines);
    }
}

TEST(GuiState, ListArithmeticGivesNeutralValuesInsteadOfDividingByZero) {
    EXPECT_EQ(SliderThumbLength(120, 4), 30);
    EXPECT_EQ(SliderThumbLength(120, 0), 120);
    // The thumb can travel 130 - 30 = 100, and index 2 of 0 to 4 lies halfway, at 50. The way back
    // gives 3, the same entry counted from 1.
    EXPECT_EQ(SliderPositionForEntry(2, 5, 130, 30), 50);
    EXPECT_EQ(SliderPositionForEntry(1, 1, 130, 130), 0);
    EXPECT_EQ(SliderEntryForPosition(50, 130, 30, 5), 3);
    EXPECT_EQ(SliderEntryForPosition(0, 30, 30, 1), 1);
    // 50 entries with 5 visible leave 45 positions for the top: 36 / 70 * 45 = 23.1, cut to 23. A
    // thumb as long as the bar, or fewer entries than rows, gives 0.
    EXPECT_EQ(ScrollBarTopIndex(36, 70, 0, 50, 5), 23);
    EXPECT_EQ(ScrollBarTopIndex(0, 70, 70, 50, 5), 0);
    EXPECT_EQ(ScrollBarTopIndex(10, 70, 20, 3, 5), 0);
}

TEST(GuiState, ADialogHeaderMovesTheElementsDown) {
    TempProgramFolder folder;
    auto app = MakeTestApp(false);
    const int d = app->CreateDialog(100, 100, 300, 300, false, "Kopf", false, 0, "", 1);
    app->CreateElement(ekButton, 10, 100, "!OK", 100, 30, 0, 1);
    // The positions are noted before the header is set, because it moves the elements relative to
    // where they stand. The button is element 2, as the dialog already has an element 1.
    const int y1 = app->Element(d, 1)->y, y2 = app->Element(d, 2)->y;
    app->SetDialogHeader(d, 2, "kopf.bmp", 1.5f, 1);
    // Element 1 moves 9 units, 3 more than the button, and also takes over the text scale of 1.5
    // passed to SetDialogHeader.
    EXPECT_EQ(app->Element(d, 1)->y, y1 + 9);
    EXPECT_EQ(app->Element(d, 2)->y, y2 + 6);
    EXPECT_FLOAT_EQ(app->Element(d, 1)->textScale, 1.5f);
}
