// Bitmap fonts and text drawing.
#include "framework/qlxfonts.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "framework/qlxservices.h"
#include "framework/qlxtextures.h"
#include "platform/paths.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// With no application object the scale falls back to 1.18. The progress dial divides by the same
// 1.18, so at that scale it is drawn at its nominal width.
float CurrentFontScale() {
    const TQLXApplication* app = QLXApp();
    return app ? app->fontScale : 1.18f;
}

// Without an application object the message is dropped, so the font loaders can report problems
// without checking for one.
void LogLine(const std::string& text) {
    if (TQLXApplication* app = QLXApp()) app->WriteProtocol(text);
}

// Quad from (0, 0) to (w, h) with its texture rectangle; mode -4 draws the slanted glow instead.
void GlyphQuad(float w, float h, float s0, float t0, float sw, float th, int mode, float alpha, float phase) {
    // The glow sets its own white colour per vertex: transparent at the bottom edge, and at the
    // top alpha times 0.4 to 1.0 as the phase turns (1.0 at 90 degrees, 0.4 at 270). The matrix is
    // restored afterwards, but the current colour stays at the last white.
    if (mode == -4) {
        const float top = 0.7f + 0.3f * static_cast<float>(std::sin(phase * kPi / 180.0));
        const float hh = h * 1.2f;
        glPushMatrix();
        glTranslatef(0, 0.011f, 0);
        glBegin(GL_QUADS);
        glColor4f(1, 1, 1, 0);
        glTexCoord2f(s0, t0);
        glVertex2f(0.001f, 0);
        glTexCoord2f(s0 + sw, t0);
        glVertex2f(w + 0.001f, 0);
        glColor4f(1, 1, 1, top * alpha);
        glTexCoord2f(s0 + sw, t0 + th);
        glVertex2f(w - 0.048f, hh);
        glTexCoord2f(s0, t0 + th);
        glVertex2f(-0.048f, hh);
        glEnd();
        glPopMatrix();
        return;
    }
    // The plain quad uses whatever texture and colour are current, so the caller must bind and set
    // both first.
    glBegin(GL_QUADS);
    glTexCoord2f(s0, t0);
    glVertex2f(0, 0);
    glTexCoord2f(s0 + sw, t0);
    glVertex2f(w, 0);
    glTexCoord2f(s0 + sw, t0 + th);
    glVertex2f(w, h);
    glTexCoord2f(s0, t0 + th);
    glVertex2f(0, h);
    glEnd();
}

// Codes 0 to 30 and 137 and 138 come from the symbol sheet, everything else from the current font.
// DrawGlyph, DrawnLineEnd and Text3DWidth all branch on this test, so widths and drawing stay in
// step.
bool IsSymbolCode(uint8_t c) { return c < 31 || c == 137 || c == 138; }

// The glyph drawn for character c. The fonts' backtick is a grave accent, but the texts write a
// backtick for an apostrophe ("Texas Hold`em Poker"): it is drawn and measured as the apostrophe.
uint8_t FontCell(uint8_t c) { return c == '`' ? static_cast<uint8_t>('\'') : c; }

}  // namespace

// One shared instance, built at the first call. CurrentFont lives in it, so a font switch made by
// loading or drawing is still in force for the next text that is measured or drawn.
TQLXFontTables& QLXFonts() {
    static TQLXFontTables tables;
    return tables;
}

// The file is six fonts of 256 little-endian 16-bit widths, 512 bytes a font and 3072 in all;
// character 65 of font 1 sits at 512 + 130 = 642. The size is checked before any byte is indexed,
// and on failure the widths are left untouched.
bool DecodeFontWidths(const std::string& bytes, int16_t (&widths)[6][256], std::string& error) {
    if (bytes.size() != kFontWidthFileSize) {
        error = "f.cwi has " + std::to_string(bytes.size()) + " bytes instead of 3072";
        return false;
    }
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 256; ++c) {
            const size_t at = static_cast<size_t>(f) * 512 + static_cast<size_t>(c) * 2;
            // The casts to uint8_t keep a low byte of 0x80 or more from being sign-extended over
            // the high byte. Bytes 2C 01 give 0x012C = 300.
            widths[f][c] = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
        }
    return true;
}

// The inverse of DecodeFontWidths. Going through uint16_t keeps the bit pattern of negative
// widths: -2 is written as FE FF and decodes to -2 again.
std::string EncodeFontWidths(const int16_t (&widths)[6][256]) {
    std::string out(kFontWidthFileSize, '\0');
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < 256; ++c) {
            const auto v = static_cast<uint16_t>(widths[f][c]);
            out[static_cast<size_t>(f) * 512 + static_cast<size_t>(c) * 2] = static_cast<char>(v & 0xFF);
            out[static_cast<size_t>(f) * 512 + static_cast<size_t>(c) * 2 + 1] = static_cast<char>(v >> 8);
        }
    return out;
}

// Makes the slot the current font and fills its widths and texture. A slot outside 0 to 5 throws
// before anything changes; a missing or unusable width file is just logged, so a true result does
// not prove that the widths were read.
bool LoadFontWidths(int slot) {
    if (slot < 0 || slot > 5) throw ERangeError();
    TQLXFontTables& ft = QLXFonts();
    ft.CurrentFont = slot;
    TQLXApplication* app = QLXApp();
    const std::string folder = (app ? app->programFolder : plat::CurrentDirectory()) + "/data/quellux/";
    const std::string widthFile = folder + "f.cwi";
    if (plat::FileExists(widthFile)) {
        std::string bytes, error;
        // The file holds all six fonts, so it is decoded into a local table and just this slot's
        // row is copied. The other slots keep their widths, including those copied from another
        // slot.
        int16_t all[6][256];
        if (ReadWholeFile(widthFile, bytes) && DecodeFontWidths(bytes, all, error)) {
            for (int c = 0; c < 256; ++c) ft.FontWidths[slot][c] = all[slot][c];
        } else {
            LogLine(widthFile + ": " + error + "; the font widths are left as they were");
        }
    } else {
        LogLine(widthFile + " not found; the font widths are left as they were");
    }
    // The texture is loaded whether or not the widths were. Without an application object this
    // step is skipped.
    if (app) app->LoadTextureCached(ft.FontTextures[slot], folder + ft.FontFiles[slot] + ".bmp", false, 0);
    return true;
}

// Slot 2 borrows the texture and widths of slot 1, so the copy must follow the loading of slot 1.
// Its size, spacing and colour settings are not copied and may differ. Slot 3 is left as the
// current font, because LoadFontWidths selects the slot it loads.
bool LoadFonts() {
    TQLXFontTables& ft = QLXFonts();
    LoadFontWidths(0);
    LoadFontWidths(1);
    LoadFontWidths(3);
    ft.FontTextures[2] = ft.FontTextures[1];
    for (int c = 0; c < 256; ++c) ft.FontWidths[2][c] = ft.FontWidths[1][c];
    return true;
}

// The leading :: picks the free function; without it the member would call itself without end.
void TQLXApplication::LoadFonts() { ::LoadFonts(); }

double MeasureText(const std::string& text, bool password) { return MeasureText(text, password, CurrentFontScale()); }

// Adds up one width per character in the current font and scales the sum at the end. Font codes
// are skipped without switching the font, unlike in DrawnLineEnd, so the whole text is measured in
// one font. For a password each byte counts as an asterisk, control codes included.
double MeasureText(const std::string& text, bool password, float fontScale) {
    const TQLXFontTables& ft = QLXFonts();
    const int f = ft.CurrentFont;
    double sum = 0;
    bool skipNext = false;
    for (const char ch : text) {
        const uint8_t c = FontCell(password ? static_cast<uint8_t>('*') : static_cast<uint8_t>(ch));
        if (skipNext) {
            // The byte after a progress or font code is its argument, not a character, and adds no
            // width.
            skipNext = false;
            continue;
        }
        if (c == chProgress || c == chFontCode) {
            // The order of the branches matters: the codes with special widths must be caught
            // before the general case up to 30, which gives 1.9. Font characters use the table,
            // where a width of 100 adds 1.65 / 1.09, about 1.51, before the final scaling.
            skipNext = true;
        } else if (c == 0 || c == 5 || c == 8 || c == 10 || c == 13) {
        } else if (c >= 20 && c <= 23) {
            sum += 1.95;
        } else if (c == chNarrow) {
            sum += 0.25;
        } else if (c == 2 || c == 3) {
            // Unlike the fixed-width symbols around them, codes 2 and 3 follow the current font's
            // table, at 2.3 times the normal rate.
            sum += 2.3 * (ft.FontWidths[f][c] * 0.01 * 1.65 / 1.09);
        } else if (c <= 30) {
            sum += 1.9;
        } else {
            sum += ft.FontWidths[f][c] * 0.01 * 1.65 / 1.09;
        }
    }
    // The spacing is added to the width factor here, so it grows in proportion to the measured
    // width rather than by a fixed amount per character.
    return sum * fontScale * 0.87 * 0.86 * ft.FontSizeFactor[f] * (ft.FontWidthFactor[f] + ft.FontSpacing[f]) *
           1.22;
}

// The number should be a single digit from 0 to 5, since the text walks read one byte after the
// code. With 12 they would switch to font 1 and treat the 2 as ordinary text.
std::string TextColorCode(int number) {
    std::string code = std::to_string(number);
    code.insert(code.begin(), static_cast<char>(chFontCode));
    return code;
}

// First of two steps from a text code to a sheet cell: the result goes through SymbolSheetCell.
// Code 4 becomes 132 and then cell 100; code 8 becomes 95, which the second table sends to cell
// 119. Codes not in the table pass unchanged.
int SymbolGlyphCell(int code) {
    static const int kMap[][2] = {{1, 141},  {2, 142},  {3, 143},  {4, 132},  {5, 139},  {6, 130},
                                  {7, 134},  {8, 95},   {11, 156}, {14, 157}, {15, 158}, {16, 159},
                                  {17, 126}, {18, 127}, {19, 137}, {20, 152}, {21, 153}, {22, 154},
                                  {23, 155}, {28, 65},  {29, 66},  {137, 137}, {138, 138}};
    for (const auto& m : kMap)
        if (m[0] == code) return m[1];
    return code;
}

int SymbolSheetCell(int code) {
    static const int kMap[][2] = {{214, 113}, {196, 112}, {45, 108},  {128, 99},  {162, 97},  {233, 101},
                                  {95, 119},  {223, 118}, {252, 117}, {246, 116}, {228, 115}, {220, 114}};
    for (const auto& m : kMap)
        if (m[0] == code) return m[1];
    // Codes outside the table count from 32, so 132 is cell 100. Anything below 32 goes to cell 0,
    // which keeps the cell from turning negative.
    return code < 32 ? 0 : code - 32;
}

// 255 is left out as well: in Windows-1252 the code 32 below it, 223, is the sharp s and not its
// capital.
bool IsSmallCapital(uint8_t c) {
    // 154, 156 and 158 are suit glyphs in our fonts, and 247 is the division sign: none of them
    // has a capital to fold to.
    return (c >= 'a' && c <= 'z') || (c >= 224 && c <= 254 && c != 247);
}

uint8_t SmallCapitalOf(uint8_t c) {
    // Windows-1252 puts each accented capital 32 codes below its small letter, as ASCII does.
    return IsSmallCapital(c) ? static_cast<uint8_t>(c - 32) : c;
}

// --- Drawing --------------------------------------------------------------------------------

namespace {

// The glyph width W of character c of the current font at glyph height h (small capitals as drawn).
float FontGlyphWidth(float fontScale, uint8_t c, float h) {
    // The character must already be folded to its capital and h already reduced for small
    // capitals; the extra 1.1 widening is left to the callers. The backtick is mapped here, so it
    // gets the apostrophe's width.
    const TQLXFontTables& ft = QLXFonts();
    const int f = ft.CurrentFont;
    const float g = ft.FontWidths[f][FontCell(c)] / 100.0f;
    return h * 0.1f * g * 1.2f * 1.15f * 0.96f * fontScale * ft.FontSizeFactor[f] * ft.FontWidthFactor[f];
}
float FontGlyphWidth(const TQLXApplication& app, uint8_t c, float h) { return FontGlyphWidth(app.fontScale, c, h); }
// How far a font glyph of width W moves the origin.
float FontGlyphAdvance(float fontScale, float W, float h) {
    // Two parts: 0.756 of the glyph's width, and a spacing that depends on the height and font but
    // not on the glyph. Widening W for a small capital therefore leaves its spacing alone.
    const TQLXFontTables& ft = QLXFonts();
    return 0.756f * W + h * 0.1f * 0.5f * 1.2f * 1.15f * 0.96f * fontScale * ft.FontSpacing[ft.CurrentFont] * 0.7f;
}
float FontGlyphAdvance(const TQLXApplication& app, float W, float h) { return FontGlyphAdvance(app.fontScale, W, h); }

// Walks a line as DrawText draws it, glyph by glyph at glyph size `size` with the font scale the
// glyphs are drawn at, and gives where the right end of the rightmost glyph's quad lies from the
// line's start, in GL units: the ink never reaches past it. Font codes switch the font as they do
// in the drawing; the current font is left as it was.
float DrawnLineEnd(const std::string& text, float size, float fontScale) {
    TQLXFontTables& ft = QLXFonts();
    const int font = ft.CurrentFont;
    // The pen is where the next glyph starts, while end is the farthest right reached so far. Both
    // are needed because a glyph's ink, 0.744 W, can run past its advance.
    float pen = 0, end = 0;
    bool special = false;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<uint8_t>(text[i]);
        if (c == chFontCode) {
            // A digit outside 0 to 5 is skipped without a switch, and a code at the very end of
            // the text has no argument to read.
            if (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '5') ft.CurrentFont = text[i + 1] - '0';
            ++i;
            continue;
        }
        if (c == chProgress) {
            special = true;
            continue;
        }
        // The drawing stops at this mark too, so what follows takes no width. A mark right after a
        // font code never gets here, because it is consumed as that code's argument.
        if (c == '#') break;
        if (special) {
            // A progress dial: drawn at the pen, which it does not move.
            special = false;
            // The factor 1.035 comes from DrawProgressDial: the centre at 0.46 W plus the radius
            // of 0.575 W.
            end = std::max(end, pen + 0.08f * size * fontScale / 1.18f * 1.035f);
            continue;
        }
        if (!IsSymbolCode(c)) {
            // Height, small-capital reduction, offset and widening repeat those of DrawFontGlyph.
            // A change to one must be made in the other, or centred and right-aligned text shifts
            // and lines are cut at the wrong place.
            float h = size * 0.91f * 1.22f;
            const bool smallCap = ft.FontSmallCaps[ft.CurrentFont] && IsSmallCapital(c);
            if (smallCap) {
                c = SmallCapitalOf(c);
                h *= 0.85f;
            }
            float W = FontGlyphWidth(fontScale, c, h);
            float dx = 0.03f * h - 0.002f;
            if (smallCap) {
                dx += 0.0065f * h;
                W *= 1.1f;
            }
            // The glyph's ink begins at its pen, 0.044 W into its quad, and runs as far as the
            // glyph advances in the font's own drawing: 0.7 W.
            end = std::max(end, pen + dx + 0.744f * W);
            // The drawing moves the glyph's quad 0.056 W left and keeps that move.
            pen += FontGlyphAdvance(fontScale, W, h) - 0.056f * W;
            continue;
        }
        // A symbol from the symbol sheet (see DrawGlyph).
        const float a = static_cast<float>(MeasureText(std::string(1, static_cast<char>(c)), false, fontScale) / 2.0 *
                                           ft.glyphWidth);
        // Code 5 is drawn straight from the pen, without the leading half advance. MeasureText
        // gives it no width, so a is 0 and the pen stays where it is.
        if (c == 5) {
            end = std::max(end, pen + 0.84f * size);
        } else {
            // Other symbols move by half their advance before the quad and half after it, as in
            // DrawGlyph, so the ink is measured from the middle position.
            pen += size / 15.0f * a;
            end = std::max(end, pen + 0.08f * size * fontScale * 0.95f);
        }
        pen += size / 15.0f * a;
    }
    ft.CurrentFont = font;
    return std::max(end, pen);
}

// One glyph of the current font at the current origin; moves the origin by its advance.
void DrawFontGlyph(TQLXApplication& app, uint8_t c, int mode, float alpha, float size) {
    c = FontCell(c);
    TQLXFontTables& ft = QLXFonts();
    const int f = ft.CurrentFont;
    float h = size * 0.91f * 1.22f;
    // A negative texture number means the slot has none: the glyph is skipped and the origin does
    // not move.
    if (ft.FontTextures[f] < 0) return;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(ft.FontTextures[f]));
    if (ft.FontColourMode[f] == 0xFF)
        glColor4f(0.85f, 0.17f, 0.12f, alpha);
    else
        glColor4f(1, 1, 1, alpha);
    bool smallCap = false;
    // Folding must come before the width and cell lookups below, so that both use the capital. A
    // small a (97) becomes 65, drawn at 85 % height and later widened by a tenth.
    if (ft.FontSmallCaps[f] && IsSmallCapital(c)) {
        c = SmallCapitalOf(c);
        h *= 0.85f;
        smallCap = true;
    }
    const float g = ft.FontWidths[f][c] / 100.0f;
    const float H = h * 0.1f * ft.FontSizeFactor[f];
    float W = FontGlyphWidth(app, c, h);
    // The slice of texture grows with the table width, as the quad does, so narrow glyphs do not
    // pick up their neighbours' empty space.
    const float sw = 0.94f * 0.062383f * g * 1.2f;
    const float th = 0.05875f;
    // The sheet has 16 cells a row with row 0 at the top, while t counts from the bottom. Code 65
    // is column 1, row 4, so its t starts near (15 - 4) * 0.0625 = 0.6875. The small subtractions
    // widen the slice to the left and below.
    const float s0 = (c % 16) * 0.062383f - 0.1f * sw;
    const float t0 = (15 - c / 16) * 0.0625f - 0.04f * th;
    float dx = 0.03f * h - 0.002f, dy = 0.006f * h;
    if (smallCap) {
        dx += 0.0065f * h;
        dy += 0.0035f * h;
        W *= 1.1f;
    }
    dy -= h * ft.FontBaselineShift[f] / 639.0f * 0.8f;
    // dx and dy are taken back after the quad, so they do not add up along the line. The 0.056 W
    // move is kept, which leaves a net advance of 0.7 W plus the spacing.
    glTranslatef(dx, dy, 0);
    glTranslatef(-0.056f * W, 0, 0);
    GlyphQuad(W, H, s0, t0, sw, th, mode, alpha, app.angles[1]);
    glTranslatef(-dx, -dy, 0);
    glTranslatef(FontGlyphAdvance(app, W, h), 0, 0);
}

// The progress dial of character 24: a dark disc with a light sector filled to (k - 100) %.
void DrawProgressDial(TQLXApplication& app, uint8_t k, float alpha, float W, float H) {
    // The callback may be unset, which counts as seat 0. The seat affects just the small sideways
    // offset of the dial.
    const int seat = QLXNeighbours().SeatOnTurn ? QLXNeighbours().SeatOnTurn() : 0;
    const float offset = seat == 1 ? 0.00313f : 0.00782f;
    const float cx = 0.46f * W + offset, cy = 0.58f * H + 0.00235f;
    const float rx = 0.575f * W, ry = 0.5f * H;
    // The byte carries the percentage plus 100: 150 gives one half, 200 and above a full dial, and
    // anything below 100 an empty one.
    float fraction = (static_cast<int>(k) - 100) / 100.0f;
    if (fraction < 0) fraction = 0;
    if (fraction > 1) fraction = 1;
    // The dial runs clockwise, so both faces are drawn.
    const bool culling = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_TRIANGLE_FAN);
    glColor4f(0, 0, 0, 0.8f * alpha);
    glVertex3f(cx, cy, 0);
    glColor4f(0, 0, 0, 0.55f * alpha);
    for (int i = 0; i <= 100; ++i) {
        const float u = i / 100.0f;
        // The dark edge is fine along the filled part and coarse beyond it, with a point every
        // tenth. At 0.35 it uses points 0 to 35, then 40, 50 and so on to 100.
        if (u > fraction && i % 10 != 0 && i != 100) continue;
        const double a = u * 2 * kPi;
        glVertex3f(cx + rx * static_cast<float>(std::sin(a)), cy + ry * static_cast<float>(std::cos(a)), 0);
    }
    glEnd();
    // An empty dial needs no sector. The sector lies 0.002 in front of the dark disc so that the
    // two do not share a depth.
    if (fraction > 0) {
        glBegin(GL_TRIANGLE_FAN);
        glColor4f(1, 1, 1, alpha);
        glVertex3f(cx, cy, 0.002f);
        glColor4f(1, 1, 1, 0.6f * alpha);
        const int steps = static_cast<int>(std::ceil(fraction * 100));
        for (int i = 0; i <= steps; ++i) {
            const double a = std::min(1.0f, i / 100.0f) * 2 * kPi;
            glVertex3f(cx + 0.95f * rx * static_cast<float>(std::sin(a)),
                       cy + 0.95f * ry * static_cast<float>(std::cos(a)), 0.002f);
        }
        glEnd();
    }
    // Culling comes back just if it was on, but texturing is always turned on and the base texture
    // bound, for the glyphs that follow. Blending stays enabled.
    if (culling) glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, alpha);
    app.BindBaseTexture();
}

}  // namespace

// The special flag has no effect on this path: the byte is drawn as a character, and symbols are
// widened by the font scale.
void TQLXApplication::DrawSymbolGlyph(uint8_t c, bool special, float alpha, int mode, float size) {
    DrawGlyph(c, special, alpha, mode, size, false);
}

// With the flag set, the byte is the value of a progress dial and not a character.
void TQLXApplication::DrawSpecialGlyph(uint8_t c, bool special, float alpha, int mode, float size) {
    DrawGlyph(c, special, alpha, mode, size, true);
}

// The modelview matrix serves as the pen: glyphs are drawn at its origin and move it along. A
// positive mode is a bar's width in thousandths of 0.1 h, 0 is an ordinary glyph and -4 the glow.
void TQLXApplication::DrawGlyph(uint8_t c, bool special, float alpha, int mode, float size, bool honourSpecial) {
    if (!glReady) return;
    const bool isSpecial = honourSpecial && special;
    // A dial value must be kept from the font path: 150, for one half, would otherwise be drawn as
    // font character 150.
    if (!isSpecial && !IsSymbolCode(c)) {
        DrawFontGlyph(*this, c, mode, alpha, size);
        return;
    }
    const float h = size;
    float H = 0.1f * h;
    float W = 0.08f * h;
    // The dial leaves the origin where it was, which is what DrawnLineEnd counts on.
    if (isSpecial && mode >= 0) {
        DrawProgressDial(*this, c, alpha, W * fontScale / 1.18f, H);
        return;
    }
    const int cell = SymbolSheetCell(SymbolGlyphCell(c));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textures.symbolSheet));
    const double a = MeasureText(std::string(1, static_cast<char>(c))) / 2.0 * QLXFonts().glyphWidth;
    const bool bar = mode > 0;
    if (!honourSpecial) W = W * fontScale;
    // Code 5 has a fixed height of 0.05 whatever the size; just its width follows h.
    if (c == 5) {
        W = 0.84f * h;
        H = 0.05f;
    } else if (bar) {
        W = 0.1f * h * static_cast<float>(mode) / 1000.0f;
    } else if (!honourSpecial) {
        W *= 0.95f;
    }
    if (c != 5) {
        // A bar moves h / 15 + h / 60 = h / 12 times a before its quad and the same distance back
        // after it, so it leaves the pen unmoved. Other symbols move h / 15 times a on each side.
        float before = static_cast<float>(h / 15.0 * a);
        if (bar) before += static_cast<float>(h / 60.0 * a);
        glTranslatef(before, 0, 0);
    }
    // The symbol sheet has 16 columns and 8 rows, counted from the top. Cell 100 is column 4, row
    // 6, so s0 is 0.251 and t0 is 0.154.
    const float s0 = (cell % 16) * 0.062f + 0.003f;
    const float t0 = (7 - cell / 16) * 0.12f + 0.034f;
    GlyphQuad(W, H, s0, t0, 0.048f, 0.1111f, bar ? 0 : mode, alpha, angles[1]);
    if (!isSpecial) glTranslatef(static_cast<float>(bar ? -h / 12.0 * a : h / 15.0 * a), 0, 0);
}

float TQLXApplication::LineWidth(const std::string& text, float scale) const {
    // The leading mark is not drawn but enlarges the line by 1.3, so it is removed and the rest
    // measured at the larger scale.
    if (!text.empty() && text[0] == '!') return LineWidth(text.substr(1), scale * 1.3f);
    // Measured as DrawText draws it: its glyph size at this scale, the dialogs' font scale, and
    // 639 layout units to a GL unit. A second column is drawn apart and not measured here.
    const std::string line = text.substr(0, text.find(static_cast<char>(chSecondColumn)));
    return PlainLineWidth(line, scale);
}

float TQLXApplication::PlainLineWidth(const std::string& line, float scale) const {
    // The conversion to glyph size must match DrawText's: scale 1 gives 1.08 / 4.1, about 0.263.
    // Multiplying by 639 turns GL units into layout units.
    return DrawnLineEnd(line, scale / 4.1f * 1.08f, GuiFontScale()) * 639.0f;
}

void TQLXApplication::SetTextOrigin(float x, float y) {
    if (!glReady) return;
    // Starts from the identity, so any earlier transformation is dropped. Layout y runs downwards
    // and GL y upwards, hence the minus sign; x = 639 lands at -0.635 + 1 = 0.365.
    glLoadIdentity();
    glTranslatef(-0.635f, 0.445f, -1.5f);
    glTranslatef(x / 639.0f, -y / 639.0f, 0);
}

void TQLXApplication::SetTextColour(int scheme, int style, float alpha) {
    const TQLXColour& c = (scheme == 1 || scheme == 2) && (style == 1 || style == 2) ? fontFocus
                          : scheme == 3                                            ? fontDisabled
                                                                                   : fontNormal;
    glColor4f(c.r, c.g, c.b, c.a * alpha);
}

bool TQLXApplication::LineFitsWidth(const std::string& text, float scale, float x, float maxWidth, int margin,
                                    size_t drawnLength) const {
    // -1 stands for the default margin, as in DrawText. The length is passed separately from the
    // text because DrawText shortens the text as it tries: taken from the text itself, the
    // allowance would fall from 30 to 10 on passing 20 characters.
    if (margin == -1) margin = 90;
    // The maximum width grows by the length of the whole text handed to DrawText.
    const float m = maxWidth + (drawnLength < 20 ? 10.0f : 30.0f);
    return PlainLineWidth(text, scale) <= m - x + margin - 50.0f / AspectFactor();
}

// Fits the line first, then draws it, so restOut is filled even when GL is not ready. It receives
// ">" plus the part cut off if alwaysReturnRest is set and something was cut, or if the mouse is
// over the line, where it is a bare ">" when nothing was cut. Font codes in the text leave
// CurrentFont switched after the call.
void TQLXApplication::DrawText(const std::string& textArgument, int scheme, float scale, float x, float y,
                               float relief, int style, int alignment, float alpha, float maxWidth,
                               bool alwaysReturnRest, const std::string& maskArgument, int margin,
                               std::string* restOut) {
    std::string text = textArgument;
    std::string mask = maskArgument;
    // Defaults.
    if (margin == -1) margin = 90;
    if (restOut) restOut->clear();
    // A second column is drawn first, by itself.
    const auto split = text.find(static_cast<char>(chSecondColumn));
    if (split != std::string::npos) {
        const std::string second = text.substr(split + 1);
        text.resize(split);
        // A second column that begins with a carriage return goes 24 * scale lower at 1.3 times
        // the scale; otherwise it stays on the line at 1.1. It gets no restOut, so just the first
        // column reports a cut.
        const bool nextLine = !second.empty() && second[0] == 13;
        DrawText(second, scheme, nextLine ? scale * 1.3f : scale * 1.1f, x + 180.0f / AspectFactor(),
                 nextLine ? y + 24 * scale : y, relief, style, alignment, alpha, maxWidth, alwaysReturnRest, mask, -1,
                 nullptr);
    } else if (!text.empty() && text[0] == '!') {
        text.erase(0, 1);
        y += 10;
        scale *= 1.3f;
    }
    // Fitting to the maximum width.
    if (maxWidth > 0) {
        float m = maxWidth + (text.size() < 20 ? 10.0f : 30.0f);
        const size_t whole = text.size();
        std::string rest;
        if (m - x + margin > 20 && !text.empty()) {
            int run = 0;
            while (!text.empty()) {
                const bool fits = LineFitsWidth(text, scale, x, maxWidth, margin, whole);
                // A text that fits is left whole, and the mask "~" forbids cutting. Once cutting
                // has begun it ends at a space or after 15 characters: "abc defgh" becomes "abc "
                // with "defgh" as the rest.
                if ((fits && rest.empty()) || text.back() == ' ' || mask == "~") break;
                if (run >= 15) break;
                const char moved = text.back();
                text.pop_back();
                rest.insert(rest.begin(), moved);
                if (moved == ' ')
                    run = 0;
                else
                    ++run;
            }
        }
        if (rest.empty()) alwaysReturnRest = false;
        if (alwaysReturnRest) {
            if (restOut) *restOut = ">" + rest;
        } else {
            // The mouse is converted from window pixels to layout units to compare with x and y; a
            // window size of 0 is replaced by 1 to avoid dividing by zero.
            const float mx = static_cast<float>(mouseX) * 807.0f / static_cast<float>(windowWidth > 0 ? windowWidth : 1);
            const float my = static_cast<float>(mouseY) * 607.0f / static_cast<float>(windowHeight > 0 ? windowHeight : 1);
            const bool over = mx >= x && mx <= m + margin && my >= y && my <= std::nearbyint(y + 16 * scale);
            if (over && mask != "~") {
                if (restOut) *restOut = ">" + rest;
            } else if (!rest.empty() && !(text.size() >= 2 && text.compare(text.size() - 2, 2, "..") == 0)) {
                text += "..";
            }
        }
    }
    // Hidden styles and no GL: nothing to draw.
    if (style == 11 || (!text.empty() && text[0] == '>')) return;
    if (!glReady) return;
    // Scale and blending.
    const float s0 = scale - 1;
    scale = scale / 4.1f;
    glEnable(GL_BLEND);
    if (options.noBlend) glDisable(GL_BLEND);
    glLoadIdentity();
    // The relief value acts as a switch: above the threshold, scheme 1 shifts the text up and left
    // and scheme 2 down and right. The shift of 0.0025 is about 1.6 layout units.
    float e = 0;
    if (scheme == 1 && style != 2) e = 0.0025f;
    if (scheme == 2) e = -0.0025f;
    if (relief <= 1e-5f) e = 0;
    glTranslatef(-0.635f - e, 0.445f + e, -1.5f);
    // This turn comes before the move to x and y, so the position is rotated and shrunk along with
    // the text. An alpha below 1 shrinks it further.
    if (style == 9) {
        glRotatef(-25, 0, 0, 1);
        glTranslatef(0.2113f, -0.1252f, 0);
        glScalef(0.8f, 0.8f, 0.8f);
        if (alpha < 1) glScalef(alpha, alpha, alpha);
    }
    // Larger text is moved left and down by its excess over scale 1: at 1.3 that is 1.5 units left
    // and 3 down.
    glTranslatef((x - 5 * s0) / 639.0f, -(10 * s0 + y) / 639.0f, 0);
    // Alignment.
    // Centred and right-aligned by the glyphs' own extent, as they are drawn.
    const float w = DrawnLineEnd(text, scale * 1.08f, fontScale);
    if (style == 9 || alignment == 1)
        glTranslatef(-w / 2, 0, 0);
    else if (alignment == 2)
        glTranslatef(-w, 0, 0);
    // Colour.
    SetTextColour(scheme, style, alpha);
    glDisable(GL_LIGHTING);
    // The glyph style by text style and window style.
    int glyphMode = 0;
    const int windowStyle = QLXFonts().windowStyle;
    const float phase = static_cast<float>(std::sin(angles[1] * kPi / 180.0));
    // Window style 4 gives the slanted glow, style 3 draws nothing, and the others add the
    // disabled colour to the background. There style 5 pulses between 0.3 and 1.1 while style 8
    // stays at 0.8, so style 8 does not depend on the angle.
    if (style == 5 || style == 8) {
        // These glyphs glow or pulse with the turning angles.
        if (windowStyle == 4 || (windowStyle != 3 && style == 5)) gui.anglesDrawn = 1;
        if (windowStyle == 4) {
            glyphMode = -4;
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glTranslatef(0, (-12 - y / 40) * scale / 497.0f, 0);
        } else if (windowStyle == 3) {
            return;
        } else {
            const float pulse = style == 5 ? 0.7f + 0.4f * phase : 0.8f;
            glColor4f(fontDisabled.r, fontDisabled.g, fontDisabled.b, fontDisabled.a * alpha * pulse);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        }
    } else {
        BindBaseTexture();
    }
    glEnable(GL_TEXTURE_2D);
    // The glyphs.
    TQLXFontTables& ft = QLXFonts();
    bool special = false;
    const float size = scale * 1.08f;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c == chFontCode) {
            // Font codes above 5 would reach past the six slots; they are ignored.
            if (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '5') ft.CurrentFont = text[i + 1] - '0';
            ++i;
            continue;
        }
        if (c == chProgress) {
            special = true;
            continue;
        }
        if (c == '#') break;
        // The mask runs parallel to the text, byte for byte. The marks of a run are blanked as it
        // is read, so mask "  ###" draws one bar at index 2, before the three characters it
        // underlies.
        if (i < mask.size() && mask[i] == '#') {
            // The run of marks under the following characters: one highlight bar as wide as they are.
            size_t j = i;
            while (j < mask.size() && mask[j] == '#') {
                mask[j] = ' ';
                ++j;
            }
            const std::string marked = text.substr(i, j - i);
            const int barWidth = static_cast<int>(std::nearbyint(TextWidth(marked) * 0.9f * 1000 * 0.86f));
            glPushMatrix();
            glTranslatef(0.036f * scale, 0.011f * scale, 0);
            // The width travels as the glyph mode and is kept at 1 or more, since 0 would draw an
            // ordinary glyph instead of a bar.
            DrawSymbolGlyph(8, false, alpha, barWidth > 0 ? barWidth : 1, size);
            glPopMatrix();
            SetTextColour(scheme, style, alpha);
        }
        if (special) {
            DrawSpecialGlyph(c, true, alpha, glyphMode, size);
            special = false;
            if (style == 5) {
                const TQLXColour& col = fontDisabled;
                glColor4f(col.r, col.g, col.b, col.a * alpha * (0.7f + 0.3f * phase));
            } else {
                SetTextColour(scheme, style, alpha);
            }
        } else {
            DrawSymbolGlyph(c, false, alpha, glyphMode, size);
            // Font glyphs set their own colour; symbols after them take the text colour again.
            if (style != 5 && style != 8) SetTextColour(scheme, style, alpha);
        }
    }
    // The GL state as it was.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!options.lightingOff) glEnable(GL_LIGHTING);
}

// Adds up the advances in GL units for text drawn by DrawText3D. Dial values and code 5 add
// nothing, and "#" counts as an ordinary character, since DrawText3D does not stop at it.
float TQLXApplication::Text3DWidth(const std::string& text, float size) const {
    TQLXFontTables& ft = QLXFonts();
    const int font = ft.CurrentFont;
    float x = 0;
    bool special = false;
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<uint8_t>(text[i]);
        if (c == chFontCode) {
            if (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '5') ft.CurrentFont = text[i + 1] - '0';
            ++i;
            continue;
        }
        if (c == chProgress) {
            special = true;
            continue;
        }
        if (special || c == 5) {
            special = false;
            continue;
        }
        if (!IsSymbolCode(c)) {
            float h = size * 0.91f * 1.22f;
            if (ft.FontSmallCaps[ft.CurrentFont] && IsSmallCapital(c)) {
                c = SmallCapitalOf(c);
                h *= 0.85f;
                x += FontGlyphAdvance(*this, FontGlyphWidth(*this, c, h) * 1.1f, h);
            } else {
                x += FontGlyphAdvance(*this, FontGlyphWidth(*this, c, h), h);
            }
            continue;
        }
        // A symbol moves by twice its half advance (see DrawSymbolGlyph).
        x += static_cast<float>(2 * size / 15.0 * MeasureText(std::string(1, static_cast<char>(c))) / 2.0 * ft.glyphWidth);
    }
    // The font is put back so that measuring does not change how the next text is drawn.
    ft.CurrentFont = font;
    return x;
}

// Draws from the current matrix and leaves it moved, so the caller positions the text and saves
// the matrix if it needs it again. Font codes also stay in force after the call.
void TQLXApplication::DrawText3D(const std::string& text, float size, float alpha, float barSize) {
    if (!glReady || !QLXFonts().text3D) return;
    glEnable(GL_TEXTURE_2D);
    glTranslatef(0, -0.01136f * size, 0);
    TQLXFontTables& ft = QLXFonts();
    bool special = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        // Each byte, codes included, steps slightly towards the viewer, so the overlapping quads
        // of neighbouring glyphs do not share a depth.
        glTranslatef(0, 0, 0.0005f);
        if (c == chFontCode) {
            if (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '5') ft.CurrentFont = text[i + 1] - '0';
            ++i;
            continue;
        }
        if (c == chProgress) {
            special = true;
            continue;
        }
        if (special) {
            DrawSpecialGlyph(c, true, alpha, 0, size);
            special = false;
        } else if (c == 5) {
            // Code 5 takes its width from barSize, 0.84 of it, so its length can be set apart from
            // the letter size.
            DrawSymbolGlyph(c, false, alpha, 0, barSize);
        } else {
            DrawSymbolGlyph(c, false, alpha, 0, size);
        }
    }
}
