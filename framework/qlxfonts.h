// Bitmap fonts: the six font slots, the width file, text measuring and the symbol sheet's map.
#ifndef ZZ_FRAMEWORK_QLXFONTS_H
#define ZZ_FRAMEWORK_QLXFONTS_H

#include <cstdint>
#include <string>

// Control characters inside displayed texts.
enum : uint8_t {
    chProgress = 24,   // the next character is a progress value drawn as a small dial
    chFontCode = 25,   // followed by a digit: that font slot becomes current
    chNarrow = 26,     // a quarter-width gap
    chSecondColumn = 30,
};

struct TQLXFontTables {
    std::string FontFiles[6] = {"font1", "font2", "font2", "font3", "", ""};
    bool FontSmallCaps[6] = {true, false, false, true, false, false};
    uint32_t FontColourMode[6] = {0xFFFF, 0xFF, 0, 0, 0, 0};
    float FontWidthFactor[6] = {0.96f, 1.0f, 1.0f, 0.89f, 0, 0};
    float FontSizeFactor[6] = {1.15f, 1.0f, 1.0f, 1.1f, 0, 0};
    float FontSpacing[6] = {0.15f, 0.03f, 0.03f, 0.06f, 0, 0};
    float FontBaselineShift[6] = {-1, 0, 0, 0, 0, 0};
    int32_t FontTextures[6] = {-1, -1, -1, -1, -1, -1};
    int16_t FontWidths[6][256] = {};
    int32_t CurrentFont = 0;

    // Working copies of the options that text drawing reads.
    int32_t windowStyle = 1;  // 1..4
    float glyphWidth = 1.1f;  // the letter-spacing option
    bool text3D = true;       // texts on the table are drawn
};

// The font tables of the program (the framework's fonts are program-wide, like its glyph codes).
TQLXFontTables& QLXFonts();

// The width file: six blocks of 256 little-endian signed 16-bit widths, 3,072 bytes in all.
constexpr size_t kFontWidthFileSize = 3072;
bool DecodeFontWidths(const std::string& bytes, int16_t (&widths)[6][256], std::string& error);
std::string EncodeFontWidths(const int16_t (&widths)[6][256]);

// Makes the slot current, reads its widths from f.cwi and loads its texture.
bool LoadFontWidths(int slot);
// Slots 0, 1 and 3; slot 2 shares slot 1's texture and widths. Slot 3 stays current.
bool LoadFonts();

// Width of a text in the current font, in the framework's text-width units.
double MeasureText(const std::string& text, bool password = false);
// The same at a given font scale instead of the application's current one.
double MeasureText(const std::string& text, bool password, float fontScale);
// Character 25 followed by the number's decimal digits.
std::string TextColorCode(int number);

// Character code -> symbol code, and symbol code -> cell of the symbol sheet.
int SymbolGlyphCell(int code);
int SymbolSheetCell(int code);

// Lower-case letters that small capitals draw as capitals (suit glyph codes are not letters).
bool IsSmallCapital(uint8_t c);
// The Windows-1252 capital a small capital is drawn as (ä as Ä, ü as Ü); c itself for a character
// that is no small capital (ß, which has no capital in the character set, stays ß).
uint8_t SmallCapitalOf(uint8_t c);

#endif
