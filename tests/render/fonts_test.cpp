// Font tables, the width file and text measuring.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "framework/qlxtextures.h"
#include "tests/support/fakes.h"

namespace {

// Expected widths are in layout units and multiplied by k at the comparison. "Ab", for example, is
// (50 + 40) * 0.01 * 1.65 / 1.09 = 1.362 units, or about 1.51 after k.
TEST(MeasureText, EveryControlCode) {
    TQLXFontTables& ft = QLXFonts();
    ft.CurrentFont = 2;
    ft.FontWidths[2]['A'] = 50;
    ft.FontWidths[2]['b'] = 40;
    ft.FontWidths[2]['*'] = 30;
    ft.FontWidths[2]['#'] = 45;
    ft.FontWidths[2][2] = 60;
    // Byte 0x96 gets a width of its own so that the case with code 24 would come out too wide if
    // the progress value were measured as a glyph.
    ft.FontWidths[2][0x96] = 99;
    // Without an application object the font scale is the default 1.18.
    const double k = 1.18 * 0.87 * 0.86 * 1.0 * (1.0 + 0.03) * 1.22;
    const double unit = 0.01 * 1.65 / 1.09;
    struct Case {
        std::string text;
        double units;
    };
    // Some literals are split because a hex escape takes in all hex digits that follow: "\x191A"
    // would be one escape, not code 25 and the text "1A". The zero byte is appended as a counted
    // string, since a plain literal would end there.
    const Case cases[] = {
        {"A", 50 * unit},
        {"Ab", 90 * unit},
        {"\x19" "1A", 50 * unit},             // a font code and its digit count nothing
        {"\x19" "9A", 50 * unit},
        {std::string("\x18\x96") + "A", 50 * unit},  // nor does the progress value after 24
        {"\x14", 1.95},
        {"\x17", 1.95},
        {"\x1a", 0.25},
        {"\x02", 2.3 * 60 * unit},
        {"\x01", 1.9},
        {"\x1e", 1.9},
        {"\x13", 1.9},
        {std::string("\x05\x08\x0a\x0d", 4) + std::string(1, '\0'), 0},
        {"A#A", 145 * unit},  // "#" ends drawing, not measuring
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(MeasureText(c.text), c.units * k, 1e-6) << static_cast<int>(c.text.size());
    // The password flag counts every character as "*".
    EXPECT_NEAR(MeasureText("A\x14", true), 60 * unit * k, 1e-6);
    // Measuring leaves the current font alone.
    EXPECT_EQ(ft.CurrentFont, 2);
}

// Slot 0 uses 1.15 and 0.96 + 0.15 where slot 2 uses 1.0 and 1.0 + 0.03, so the same width entry
// of 50 gives about 1.041 here.
TEST(MeasureText, UsesTheFactorsOfTheCurrentFont) {
    TQLXFontTables& ft = QLXFonts();
    ft.FontWidths[0]['A'] = 50;
    ft.CurrentFont = 0;
    const double unit = 50 * 0.01 * 1.65 / 1.09;
    EXPECT_NEAR(MeasureText("A"), unit * 1.18 * 0.87 * 0.86 * 1.15 * (0.96 + 0.15) * 1.22, 1e-6);
}

TEST(Fonts, SymbolMapAndSheetCells) {
    // Pairs of a text code and the sheet cell it reaches after both functions: code 20 must end at
    // cell 120. Codes 10 and 0 end at cell 0.
    const int cases[][2] = {{20, 120}, {21, 121}, {22, 122}, {23, 123}, {5, 107},  {8, 119}, {28, 33},
                            {29, 34},  {17, 94},  {18, 95},  {137, 105}, {138, 106}, {1, 109}, {10, 0}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(SymbolSheetCell(SymbolGlyphCell(c[0])), c[1]) << c[0];
    // Code 65 lands 32 lower, at 33, but 196 lands at 112, so one fixed offset does not serve the
    // whole range.
    EXPECT_EQ(SymbolSheetCell(196), 112);
    EXPECT_EQ(SymbolSheetCell(65), 33);
}

TEST(Fonts, SmallCapitalsLeaveSuitGlyphsAlone) {
    // 247 lies between accepted codes yet must be refused, so a plain range test from 224 to 254
    // would fail.
    for (int c : {97, 122, 224, 246, 254}) EXPECT_TRUE(IsSmallCapital(static_cast<uint8_t>(c))) << c;
    for (int c : {65, 154, 156, 158, 247, 255, 49}) EXPECT_FALSE(IsSmallCapital(static_cast<uint8_t>(c))) << c;
}

// The colour code is byte 25 followed by the number in decimal digits.
TEST(Fonts, TextColorCode) { EXPECT_EQ(TextColorCode(12), "\x19" "12"); }

TEST(Fonts, WidthFileRoundTripAndWrongSize) {
    int16_t widths[6][256] = {};
    widths[0][65] = 55;
    widths[5][255] = -3;
    const std::string bytes = EncodeFontWidths(widths);
    // Six slots of 256 entries at two bytes each make 3072 bytes.
    ASSERT_EQ(bytes.size(), 3072u);
    // Entry 65 of slot 0 starts at byte 2 * 65 = 130, and finding 55 there fixes the low byte
    // first.
    EXPECT_EQ(static_cast<uint8_t>(bytes[130]), 55);
    int16_t back[6][256] = {};
    std::string error;
    ASSERT_TRUE(DecodeFontWidths(bytes, back, error));
    EXPECT_EQ(back[0][65], 55);
    EXPECT_EQ(back[5][255], -3);
    // The size must match exactly: one byte too many is refused just like one too few.
    EXPECT_FALSE(DecodeFontWidths(bytes + "x", back, error));
    EXPECT_FALSE(DecodeFontWidths(bytes.substr(1), back, error));
}

TEST(Fonts, GeneratedWidthFileCoversTheFonts) {
    std::string bytes, error;
    ASSERT_TRUE(ReadWholeFile(RepoDataFolder() + "/quellux/f.cwi", bytes));
    int16_t w[6][256];
    ASSERT_TRUE(DecodeFontWidths(bytes, w, error)) << error;
    for (int slot : {0, 1, 3}) {
        // The codes left out are DEL and the five that Windows-1252 leaves unassigned.
        for (int c = 32; c < 256; ++c)
            if (c != 127 && c != 129 && c != 141 && c != 143 && c != 144 && c != 157) {
                EXPECT_GT(w[slot][c], 0) << slot << " " << c;
            }
        EXPECT_GT(w[slot]['W'], w[slot]['i']);
        EXPECT_LT(w[slot]['W'], 130);
    }
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(w[2][c], w[1][c]);
        EXPECT_EQ(w[4][c], 0);
    }
}

TEST(Fonts, LoadFontsReadsWidthsAndSharesSlotOne) {
    TempProgramFolder folder(true);
    TQLXApplication app(false);
    ASSERT_TRUE(LoadFonts());
    const TQLXFontTables& ft = QLXFonts();
    // Loading ends with slot 3 as the current font, and slot 2 takes both texture and widths from
    // slot 1.
    EXPECT_EQ(ft.CurrentFont, 3);
    EXPECT_GE(ft.FontTextures[0], 40);
    EXPECT_GE(ft.FontTextures[3], 40);
    EXPECT_EQ(ft.FontTextures[2], ft.FontTextures[1]);
    EXPECT_GT(ft.FontWidths[3]['M'], 0);
    for (int c = 0; c < 256; ++c) EXPECT_EQ(ft.FontWidths[2][c], ft.FontWidths[1][c]);
}

TEST(Fonts, AMissingOrDamagedWidthFileIsLoggedAndChangesNothing) {
    TempProgramFolder folder;
    std::filesystem::create_directories(folder.File("data/quellux"));
    TQLXApplication app(false);
    // 77 is a marker: it must survive the load without a file and then the load of a file of 100
    // bytes.
    QLXFonts().FontWidths[3]['M'] = 77;
    LoadFontWidths(3);
    EXPECT_EQ(QLXFonts().FontWidths[3]['M'], 77);
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before the next load reads them.
    std::ofstream(folder.File("data/quellux/f.cwi"), std::ios::binary) << std::string(100, 'x');
    LoadFontWidths(3);
    EXPECT_EQ(QLXFonts().FontWidths[3]['M'], 77);
    const std::string log = folder.Read("proto3.txt");
    EXPECT_NE(log.find("f.cwi not found"), std::string::npos);
    EXPECT_NE(log.find("instead of 3072"), std::string::npos);
}

}  // namespace
