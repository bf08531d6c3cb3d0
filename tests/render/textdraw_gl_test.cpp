// Text drawn offscreen with the generated fonts: read back and checked where a player looks.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "tests/support/fakes.h"

namespace {

// The extents start inverted, so the first lit pixel sets both ends. With a count of 0 they mean
// nothing, which is why tests check the count before using them. Rows count from the top of the
// window.
struct Ink {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    int count = 0;
    int red = 0, green = 0, blue = 0;  // the brightest pixel
};

class TextDraw : public ::testing::Test {
protected:
    void SetUp() override {
        app = MakeTestApp(true);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test draws without a
        // context.
        ASSERT_TRUE(app->HasGL());
        app->LoadFonts();
        // Fog would blend its own colour into the text and shift the values that the tests
        // compare.
        glDisable(GL_FOG);
    }
    void Clear() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Pixel column of a layout x on the text plane (x / 639 GL units right of -0.635).
    double PixelX(double layoutX) const {
        // Half the visible height at distance 1.5, from half the vertical angle in degrees. If
        // fovBase were 40, the angle would be 40 / 4 * 3 / 2 = 15 degrees and the half height
        // about 0.40.
        const double halfHeight = 1.5 * std::tan(app->fovBase / 4.0 * 3.0 / 2.0 * M_PI / 180.0);
        const double halfWidth = halfHeight * app->aspectValue;
        // Maps -halfWidth to column 0 and +halfWidth to the viewport width, so GL x = 0 falls in
        // the middle. The result stays fractional, and the tests allow a pixel or so of tolerance.
        return ((-0.635 + layoutX / 639.0) / halfWidth + 1) / 2 * app->viewportWidth;
    }
    double PixelsPerGL() const {
        const double halfHeight = 1.5 * std::tan(app->fovBase / 4.0 * 3.0 / 2.0 * M_PI / 180.0);
        return app->viewportHeight / (2 * halfHeight);
    }
    Ink Read() {
        const int w = app->viewportWidth, h = app->viewportHeight;
        // Four bytes a pixel keep each row a multiple of four, so OpenGL's default row alignment
        // adds no padding and the index below stays valid.
        std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        Ink ink;
        int best = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                const int sum = p[0] + p[1] + p[2];
                // Relies on the black background set by Clear: anything at least this bright
                // counts as ink, while the faintest edge pixels do not.
                if (sum < 60) continue;
                ink.count += 1;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                // OpenGL returns the bottom row first, so the row is turned round here: y = 0
                // becomes h - 1.
                ink.minY = std::min(ink.minY, h - 1 - y);
                ink.maxY = std::max(ink.maxY, h - 1 - y);
                if (sum > best) {
                    best = sum;
                    ink.red = p[0];
                    ink.green = p[1];
                    ink.blue = p[2];
                }
            }
        return ink;
    }
    // Members are destroyed in reverse order, so the application goes before the folder. Keep the
    // folder declared first.
    TempProgramFolder folder{true};
    std::unique_ptr<TQLXApplication> app;
};

// Pixels present in `b` and not in `a` (one row-major RGBA frame each).
Ink Difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int w, int h) {
    // Uses the same limit of 60 as Read, so both agree on what is ink. Only the count and the
    // horizontal extents are filled; rows and colours keep their starting values.
    Ink ink;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 4;
            const int sa = a[i] + a[i + 1] + a[i + 2], sb = b[i] + b[i + 1] + b[i + 2];
            if (sb < 60 || sa >= 60) continue;
            ink.count += 1;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
        }
    return ink;
}

TEST_F(TextDraw, EachFontDrawsWithinItsMeasuredWidthInItsColour) {
    struct Case {
        int font;
        bool darkRed;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, false}}) {
        SCOPED_TRACE(c.font);
        const std::string text = "Zurizud Karten 21";
        const float scale = 1.5f, x = 50, y = 100;
        Clear();
        app->DrawText(TextColorCode(c.font) + text, 0, scale, x, y);
        const Ink ink = Read();
        // TextWidth is given the bare text without a font code, so the font is set here before
        // measuring.
        QLXFonts().CurrentFont = c.font;
        // Turns the measure into pixels. At scale 1.5 a measure of 10 gives (0.76 + 0.04) * 1.5 /
        // 4.1, about 0.29 GL units, which is then multiplied by the pixels per unit.
        const double width = (app->TextWidth(text) * 0.076 + 0.04) * scale / 4.1 * PixelsPerGL();
        // The drawn line starts further left as the scale grows: at 1.5 it begins at layout x 50 -
        // 2.5 = 47.5.
        const double left = PixelX(x - 5 * (scale - 1));
        ASSERT_GT(ink.count, 200);
        // The line starts at its origin and fills its measured width; the drawing's advance runs
        // up to a few per cent longer than the measure, never more.
        EXPECT_GE(ink.minX, left - 1);
        EXPECT_LE(ink.minX, left + 0.06 * width);
        EXPECT_GE(ink.maxX, left + 0.9 * width);
        EXPECT_LE(ink.maxX, left + 1.04 * width + 2);
        // One line of text, between 10 and 30 pixels high at this size.
        EXPECT_GE(ink.maxY - ink.minY, 10);
        EXPECT_LE(ink.maxY - ink.minY, 30);
        // Read reports the brightest pixel, so these limits test the font's full colour and not
        // the edge pixels blended with black.
        if (c.darkRed) {
            EXPECT_GT(ink.red, 150);
            EXPECT_LT(ink.green, 80);
            EXPECT_LT(ink.blue, 80);
        } else {
            EXPECT_GT(ink.red, 220);
            EXPECT_GT(ink.green, 220);
            EXPECT_GT(ink.blue, 200);
        }
    }
}

TEST_F(TextDraw, GlyphsSitWhereTheWidthsPutThem) {
    // Each glyph starts after the one before it ends and leaves no wide gap: the widths were
    // measured from the glyphs drawn.
    const int w = app->viewportWidth, h = app->viewportHeight;
    for (int font : {0, 2, 3}) {
        SCOPED_TRACE(font);
        const std::string text = "Wolfgang";
        std::vector<unsigned char> prefix(static_cast<size_t>(w) * h * 4), full(prefix.size());
        glReadBuffer(GL_BACK);
        Clear();
        app->DrawText(TextColorCode(font) + text, 0, 2.0f, 40, 100);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, full.data());
        // Draws the first k letters and subtracts them from the whole word. With k = 3, "Wol" is
        // removed and the leftmost remaining ink belongs to the "f". Both drawings must use the
        // same position and scale, or the subtraction would leave stray pixels.
        for (size_t k = 1; k < text.size(); ++k) {
            Clear();
            app->DrawText(TextColorCode(font) + text.substr(0, k), 0, 2.0f, 40, 100);
            const Ink before = Read();
            glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, prefix.data());
            const Ink after = Difference(prefix, full, w, h);
            ASSERT_GT(after.count, 0);
            EXPECT_GE(after.minX, before.maxX - 2) << text.substr(0, k);
            EXPECT_LE(after.minX, before.maxX + 8) << text.substr(0, k);
        }
    }
}

TEST_F(TextDraw, SuitSymbolsShowTheirColours) {
    // Characters 20 to 23 from the symbol sheet, and the suit glyphs of the fonts (152 to 155).
    const std::string sheetSuits = "\x14\x15\x16\x17";
    const std::string fontSuits = "\x98\x99\x9a\x9b";
    for (const std::string& text : {sheetSuits, fontSuits}) {
        for (int font : {0, 2}) {
            SCOPED_TRACE(font);
            Clear();
            app->DrawText(TextColorCode(font) + text, 0, 2.0f, 40, 100);
            const int w = app->viewportWidth, hgt = app->viewportHeight;
            std::vector<unsigned char> px(static_cast<size_t>(w) * hgt * 4);
            glReadPixels(0, 0, w, hgt, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            int red = 0, dark = 0, light = 0;
            std::vector<int> columns(static_cast<size_t>(w), 0);
            for (int y = 0; y < hgt; ++y)
                for (int x = 0; x < w; ++x) {
                    const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                    if (p[0] > 150 && p[1] < 90 && p[2] < 90) ++red;
                    if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++light;
                    if (p[0] + p[1] + p[2] > 60) columns[static_cast<size_t>(x)] += 1;
                    // Dark ink can only be told from the black background by its sum: 30, 30, 30
                    // adds up to 90 and counts, while 10, 10, 10 does not.
                    if (p[0] + p[1] + p[2] > 60 && p[0] < 80 && p[1] < 80 && p[2] < 80) ++dark;
                }
            int runs = 0;
            // A symbol begins at a lit column whose left neighbour is empty. Column counts of 0,
            // 3, 5, 0, 2 give two runs, so symbols that touched would be counted as one.
            for (int x = 1; x < w; ++x) runs += columns[static_cast<size_t>(x)] > 0 && columns[static_cast<size_t>(x) - 1] == 0;
            EXPECT_EQ(runs, 4);  // four separate symbols
            EXPECT_GT(red, 40);  // hearts and diamonds are red
            EXPECT_GT(light, 10);  // the black suits have a light rim
            EXPECT_GT(dark, 10);
        }
    }
}

TEST_F(TextDraw, FontCodesAboveFiveAreIgnored) {
    QLXFonts().CurrentFont = 2;
    Clear();
    // The code is above the limit, so the current font must stay at 2 while the letters after it
    // are still drawn, as the ink count confirms.
    app->DrawText(TextColorCode(9) + "abc", 0, 1.5f, 40, 100);
    EXPECT_EQ(QLXFonts().CurrentFont, 2);
    EXPECT_GT(Read().count, 50);
    app->DrawText(TextColorCode(1) + "abc", 0, 1.5f, 40, 100);
    EXPECT_EQ(QLXFonts().CurrentFont, 1);
}

TEST_F(TextDraw, ProgressDialAndHiddenTextsDraw) {
    Clear();
    app->DrawText(">hidden", 0, 1.5f, 40, 100);
    EXPECT_EQ(Read().count, 0);
    // No clearing is needed, because the check above has just shown that the frame is still black.
    // All ink read next belongs to this drawing.
    app->DrawText(std::string("\x18") + static_cast<char>(150), 0, 2.0f, 40, 100);
    const Ink dial = Read();
    EXPECT_GT(dial.count, 30);
    EXPECT_GT(dial.red, 200);  // the light sector
}

}  // namespace
