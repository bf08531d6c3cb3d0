// The bitmap fonts drawn as a caption draws them: every letter of the German and English alphabets
// after every other letter, in each font. Neighbouring letters keep their ink apart, and a letter
// keeps all its ink whatever letter stands before it (the title font lost the I of "SCHWIMMEN"
// between W and M).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "tests/looks/shapedgui.h"

namespace {

// A-Z, a-z, the umlauts and sharp s, in Windows-1252.
std::string Alphabet() {
    std::string s;
    for (char c = 'A'; c <= 'Z'; ++c) s += c;
    for (char c = 'a'; c <= 'z'; ++c) s += c;
    s += "\xc4\xd6\xdc\xe4\xf6\xfc\xdf";
    return s;
}

// Grid of cells in layout units, one letter pair each; a text's ink lies from about 7 units above
// its y to 18 below and begins about 7 units right of its x.
constexpr int kColumns = 13, kRows = 19;
constexpr float kCellW = 56, kCellH = 30, kLeft = 20, kTop = 20;
float CellX(int i) { return kLeft + (i % kColumns) * kCellW; }
float CellY(int i) { return kTop + (i / kColumns) * kCellH; }

// A pixel is a letter's ink when it is clearly lit (the glyphs' shadows are dark on the black ground).
bool Ink(const GLFrame& f, size_t pixel) {
    const unsigned char* p = &f.px[pixel * 3];
    return std::max({p[0], p[1], p[2]}) > 110;
}

class GlyphsGL : public ShapedGuiTest {
protected:
    // How far a glyph moves the origin, in layout units, as DrawText draws it.
    float Advance(int font, char c, float scale) {
        app.BeginGuiViewport();
        app.DrawText(TextColorCode(font), 0, scale, 0, 0);
        GLfloat before[16], after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, before);
        app.DrawText(TextColorCode(font) + std::string(1, c), 0, scale, 0, 0);
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        app.EndGuiViewport();
        return (after[12] - before[12]) * 639.0f;
    }
    // Each text of `texts` drawn at its cell's corner moved right by its offset, over black.
    GLFrame Draw(int font, const std::vector<std::string>& texts, const std::vector<float>& offsets, float scale) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        app.BeginGuiViewport();
        for (size_t i = 0; i < texts.size(); ++i)
            app.DrawText(TextColorCode(font) + texts[i], 0, scale, CellX(static_cast<int>(i)) + offsets[i],
                         CellY(static_cast<int>(i)));
        app.EndGuiViewport();
        return ReadGLFrame(app.viewportWidth, app.viewportHeight);
    }
    // The window pixels of cell i (GL rows from below).
    void CellBox(int i, int& x0, int& x1, int& y0, int& y1) const {
        x0 = static_cast<int>(PixelX(CellX(i)));
        x1 = static_cast<int>(PixelX(CellX(i) + kCellW));
        const int top = static_cast<int>(PixelY(CellY(i) - 9));
        const int bottom = static_cast<int>(PixelY(CellY(i) + kCellH - 9));
        y0 = app.viewportHeight - bottom;
        y1 = app.viewportHeight - top;
    }
};

TEST_P(GlyphsGL, NeighbouringLettersKeepTheirInkApartAndWhole) {
    const std::string letters = Alphabet();
    const size_t n = letters.size();
    // Several second letters share a frame: each takes a run of n cells.
    const size_t perFrame = kColumns * kRows / n;
    for (const int font : {0, 2, 3}) {
        for (const float scale : {1.0f, 1.3f}) {
            std::vector<float> advance(n);
            for (size_t i = 0; i < n; ++i) advance[i] = Advance(font, letters[i], scale);
            // Every first letter alone, in its cells.
            std::vector<std::string> alone;
            for (size_t k = 0; k < perFrame * n; ++k) alone.push_back(std::string(1, letters[k % n]));
            const GLFrame first = Draw(font, alone, std::vector<float>(alone.size(), 0), scale);
            for (size_t j0 = 0; j0 < n; j0 += perFrame) {
                // Cell k holds first letter k mod n followed by second letter j0 + k / n; the
                // second letters also alone, where the pairs draw them.
                std::vector<std::string> pairs, seconds;
                std::vector<float> offsets;
                for (size_t k = 0; k < perFrame * n && j0 + k / n < n; ++k) {
                    const char second = letters[j0 + k / n];
                    pairs.push_back(std::string(1, letters[k % n]) + second);
                    seconds.push_back(std::string(1, second));
                    offsets.push_back(advance[k % n]);
                }
                const GLFrame pair = Draw(font, pairs, std::vector<float>(pairs.size(), 0), scale);
                const GLFrame after = Draw(font, seconds, offsets, scale);
                for (size_t k = 0; k < pairs.size(); ++k) {
                    int x0, x1, y0, y1;
                    CellBox(static_cast<int>(k), x0, x1, y0, y1);
                    int both = 0, firstInk = 0, secondInk = 0, lost = 0;
                    for (int y = std::max(0, y0); y < std::min(pair.h, y1); ++y)
                        for (int x = std::max(0, x0); x < std::min(pair.w, x1); ++x) {
                            const size_t p = static_cast<size_t>(y) * pair.w + x;
                            const bool a = Ink(first, p), b = Ink(after, p);
                            firstInk += a;
                            secondInk += b;
                            both += a && b;
                            lost += (a || b) && !Ink(pair, p);
                        }
                    SCOPED_TRACE("font " + std::to_string(font) + " scale " + std::to_string(scale) + " \"" +
                                 pairs[k] + "\"");
                    ASSERT_GT(firstInk, 4);
                    ASSERT_GT(secondInk, 4);
                    // No pixel is ink of both letters, and the pair shows all the ink the two
                    // letters have alone (a pixel or two of rounding where their edges meet).
                    ASSERT_EQ(both, 0);
                    ASSERT_LE(lost, 2 + (firstInk + secondInk) / 50);
                }
            }
        }
    }
}

// The acute of a small-capital é ("Romm\xe9" on a menu button) is a stroke leaning right, not a dot.
TEST_P(GlyphsGL, TheSmallCapitalAcuteIsASlantedStroke) {
    for (const int font : {0, 3}) {
        SCOPED_TRACE("font " + std::to_string(font));
        const GLFrame plain = Draw(font, {"e"}, {0}, 0.85f);
        const GLFrame acute = Draw(font, {"\xe9"}, {0}, 0.85f);
        // The accent: ink of the é that the e does not have; its rows from the top.
        int top = -1, bottom = -1, count = 0;
        double topX = 0, bottomX = 0;
        int topN = 0, bottomN = 0;
        for (int y = acute.h - 1; y >= 0; --y)
            for (int x = 0; x < acute.w; ++x) {
                const size_t p = static_cast<size_t>(y) * acute.w + x;
                if (!Ink(acute, p) || Ink(plain, p)) continue;
                ++count;
                const int row = acute.h - 1 - y;
                if (top < 0) top = row;
                if (row == top) topX += x, ++topN;
                if (row > bottom) bottom = row, bottomX = 0, bottomN = 0;
                if (row == bottom) bottomX += x, ++bottomN;
            }
        ASSERT_GT(count, 3) << "no accent, or a dot";
        EXPECT_GE(bottom - top + 1, 2) << "a dot, not a stroke";
        EXPECT_GT(topX / topN, bottomX / bottomN) << "not leaning right";
    }
}

const WindowSize kSizes[] = {{960, 720}};
INSTANTIATE_TEST_SUITE_P(Sizes, GlyphsGL, ::testing::ValuesIn(kSizes), WindowSizeName);

}  // namespace
