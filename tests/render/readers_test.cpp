// The picture readers and the texture decoder on small generated files.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "framework/qlxtextures.h"
#include "tests/support/fakes.h"

namespace {

// Little-endian output: the low byte goes first and bits above the sixteenth are dropped, so
// 0x1234 is appended as 0x34, 0x12. Both picture formats built here store their numbers this way.
void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
// Splits the value into halves and sends the low one first through Put16. A negative number cast
// to uint32_t keeps its two's complement form: -2 comes out as FE FF FF FF, which MakeBmp relies
// on for its height field.
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

struct Rgb {
    uint8_t r, g, b;
};

// A picture given top row first; written as a BMP of the given depth and row order.
std::string MakeBmp(int w, int h, const std::vector<Rgb>& topDown, int bpp, bool topDownRows) {
    // The palette holds each distinct colour once, in order of first appearance; kPicture gives
    // six entries. It stays empty for 24 and 32 bits. Indices are written as single bytes, so an
    // 8-bit picture may have at most 256 different colours.
    std::vector<Rgb> palette;
    if (bpp == 8)
        for (const Rgb& c : topDown) {
            bool found = false;
            for (const Rgb& p : palette) found = found || (p.r == c.r && p.g == c.g && p.b == c.b);
            if (!found) palette.push_back(c);
        }
    // BMP rows are rounded up to a multiple of four bytes. At width 3, 8 bits give (24 + 31) / 32
    // * 4 = 4 bytes, and 24 and 32 bits both give 12.
    const int stride = ((w * bpp + 31) / 32) * 4;
    // Pixels start after the 14-byte file header, the 40-byte info header and four bytes for each
    // palette entry. With kPicture that is 78 at 8 bits and 54 at the other depths.
    const uint32_t offset = 54 + static_cast<uint32_t>(palette.size()) * 4;
    std::string s = "BM";
    Put32(s, offset + stride * h);
    Put32(s, 0);
    Put32(s, offset);
    Put32(s, 40);
    Put32(s, static_cast<uint32_t>(w));
    // A negative height is how a BMP says that its first stored row is the top one. The row loop
    // below must use the same flag, or the picture would come out upside down.
    Put32(s, static_cast<uint32_t>(topDownRows ? -h : h));
    Put16(s, 1);
    Put16(s, static_cast<uint32_t>(bpp));
    Put32(s, 0);
    Put32(s, static_cast<uint32_t>(stride * h));
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, static_cast<uint32_t>(palette.size()));
    Put32(s, 0);
    for (const Rgb& p : palette) s += std::string{static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r), 0};
    for (int i = 0; i < h; ++i) {
        const int row = topDownRows ? i : h - 1 - i;
        std::string line;
        for (int x = 0; x < w; ++x) {
            const Rgb& c = topDown[static_cast<size_t>(row * w + x)];
            if (bpp == 8) {
                // This search has no end check. It stops because the palette was built from this
                // same topDown vector, so every colour is found.
                size_t k = 0;
                while (!(palette[k].r == c.r && palette[k].g == c.g && palette[k].b == c.b)) ++k;
                line += static_cast<char>(k);
            } else {
                line += std::string{static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r)};
                if (bpp == 32) line += static_cast<char>(0);
            }
        }
        // Fills the row up to the stride with zeros: 9 bytes of 24-bit pixels become 12, and 3
        // palette indices become 4. Without it the next row would start too early.
        line.resize(static_cast<size_t>(stride), '\0');
        s += line;
    }
    return s;
}

// Builds an uncompressed true-colour TGA: an 18-byte header, the id text, then the pixels as blue,
// green, red. Unlike BMP rows, these have no padding. The id length is stored in one byte, so the
// text may have at most 255 characters.
std::string MakeTga(int w, int h, const std::vector<Rgb>& topDown, int bpp, bool topOrigin, const std::string& id) {
    std::string s;
    s += static_cast<char>(id.size());
    s += '\0';
    s += '\2';
    s += std::string(9, '\0');
    Put16(s, static_cast<uint32_t>(w));
    Put16(s, static_cast<uint32_t>(h));
    s += static_cast<char>(bpp);
    // Bit 0x20 says that the first stored row is the top one, and the low bits give the number of
    // alpha bits. A 32-bit picture with top origin therefore gets 0x28.
    s += static_cast<char>((topOrigin ? 0x20 : 0) | (bpp == 32 ? 8 : 0));
    s += id;
    for (int i = 0; i < h; ++i) {
        const int row = topOrigin ? i : h - 1 - i;
        for (int x = 0; x < w; ++x) {
            const Rgb& c = topDown[static_cast<size_t>(row * w + x)];
            s += std::string{static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r)};
            // Only the left column gets a different alpha. A reader that mixes up columns or takes
            // alpha from the wrong byte then gives a value the tests can tell apart.
            if (bpp == 32) s += static_cast<char>(x == 0 ? 0x40 : 0xFF);
        }
    }
    return s;
}

void Write(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a test opens it. Binary mode keeps bytes that happen to equal a line feed from being changed
    // on some platforms.
    std::ofstream(path, std::ios::binary) << bytes;
}

// 3 x 2: top row red, green, blue; bottom row white, black, grey.
const std::vector<Rgb> kPicture = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {0, 0, 0}, {90, 90, 90}};

// Pixel (x, row from the top) of decoded bottom-up RGB rows.
Rgb At(const TDecodedImage& img, int x, int rowFromTop) {
    // Rows are packed without padding, three bytes a pixel. In a 3 x 2 picture, x = 1 in the top
    // row is pixel (2 - 1 - 0) * 3 + 1 = 4, so its red byte is at 12. The caller must keep both
    // coordinates inside the picture.
    const size_t i = (static_cast<size_t>(img.height - 1 - rowFromTop) * img.width + x) * 3;
    return {img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]};
}

void ExpectPicture(const TDecodedImage& img) {
    // A failed size check leaves this helper at once, so At is not called with coordinates outside
    // a smaller picture. The calling test itself carries on.
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const Rgb got = At(img, x, y), want = kPicture[static_cast<size_t>(y * 3 + x)];
            EXPECT_EQ(got.r, want.r) << x << "," << y;
            EXPECT_EQ(got.g, want.g) << x << "," << y;
            EXPECT_EQ(got.b, want.b) << x << "," << y;
        }
}

TEST(Readers, BmpOfEachDepthAndRowOrder) {
    for (int bpp : {8, 24, 32})
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(std::to_string(bpp) + (topDown ? " top-down" : " bottom-up"));
            TDecodedImage img;
            std::string error;
            ASSERT_TRUE(DecodeBmp(MakeBmp(3, 2, kPicture, bpp, topDown), img, error)) << error;
            ExpectPicture(img);
        }
}

TEST(Readers, TgaOfBothDepthsWithIdFieldAndBothOrigins) {
    for (int bpp : {24, 32})
        for (bool top : {false, true}) {
            SCOPED_TRACE(std::to_string(bpp) + (top ? " top origin" : " bottom origin"));
            TDecodedImage img;
            std::string error;
            // The 14-byte id lies between header and pixels. A reader that did not skip it would
            // take text for colours, and ExpectPicture would fail.
            ASSERT_TRUE(DecodeTga(MakeTga(3, 2, kPicture, bpp, top, "made by a test"), img, error)) << error;
            ExpectPicture(img);
            if (bpp == 32) {
                // One alpha byte for each of the six pixels. The order is bottom row first
                // whatever the origin of the file, so the same two checks hold for both origins.
                ASSERT_EQ(img.alpha.size(), 6u);
                EXPECT_EQ(img.alpha[0], 0x40);  // bottom-left pixel
                EXPECT_EQ(img.alpha[1], 0xFF);
            }
        }
}

TEST(Readers, DamagedFilesAreRefused) {
    const std::string bmp = MakeBmp(3, 2, kPicture, 24, false);
    const std::string tga = MakeTga(3, 2, kPicture, 24, false, "id");
    std::string jpeg;
    ASSERT_TRUE(ReadWholeFile(RepoDataFolder() + "/quellux/load0.jpg", jpeg));
    struct Case {
        std::string name;
        std::string bytes;
        bool (*decode)(const std::string&, TDecodedImage&, std::string&);
    };
    std::string hugeBmp = bmp;
    // Bytes 18 to 21 are the width, low byte first, and become 0x7FFFFFFF, or 2147483647. The rest
    // of the file still describes the small picture, so the decoder must refuse the claimed size.
    hugeBmp[18] = '\xFF';
    hugeBmp[19] = '\xFF';
    hugeBmp[20] = '\xFF';
    hugeBmp[21] = '\x7F';
    std::string paletted = tga;
    paletted[1] = 1;
    // The cuts are chosen to hit real data. A 24-bit BMP row ends in three padding bytes, so
    // removing five also loses two pixel bytes; a TGA has no padding, so one byte is enough.
    const std::vector<Case> cases = {
        {"truncated BMP", bmp.substr(0, bmp.size() - 5), DecodeBmp},
        {"BMP header only", bmp.substr(0, 30), DecodeBmp},
        {"BMP with a huge width", hugeBmp, DecodeBmp},
        {"not a BMP", "hello", DecodeBmp},
        {"truncated TGA", tga.substr(0, tga.size() - 1), DecodeTga},
        {"TGA with a colour map", paletted, DecodeTga},
        {"TGA header cut", tga.substr(0, 10), DecodeTga},
        {"truncated JPEG", jpeg.substr(0, 300), DecodeJpeg},
        {"empty JPEG", "", DecodeJpeg},
    };
    for (const Case& c : cases) {
        TDecodedImage img;
        std::string error;
        EXPECT_FALSE(c.decode(c.bytes, img, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        // A refusal must also leave no half-filled pixels behind that a caller could mistake for a
        // picture.
        EXPECT_TRUE(img.rgb.empty()) << c.name;
    }
}

TEST(Readers, JpegDecodes) {
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(RepoDataFolder() + "/quellux/load0.jpg", bytes));
    TDecodedImage img;
    std::string error;
    ASSERT_TRUE(DecodeJpeg(bytes, img, error)) << error;
    EXPECT_EQ(img.width, 1024);
    EXPECT_EQ(img.height, 768);
    // The table's centre is a calm blue-green.
    const Rgb c = At(img, 512, 340);
    // JPEG is lossy, so the test compares channels and uses a loose limit instead of exact values.
    EXPECT_GT(c.g, c.r);
    EXPECT_GT(c.g, 40);
}

TEST(Texture, AlphaCompanionAndColourKey) {
    TempProgramFolder folder;
    Write(folder.File("pic.bmp"), MakeBmp(3, 2, kPicture, 24, false));
    {
        // Without a companion, pure red is transparent and everything else opaque.
        TTexture tex(40, "", true, folder.File("pic.bmp"));
        ASSERT_EQ(tex.RgbaPixels.size(), 24u);
        // Rows are stored bottom-up, so the top row begins at pixel 3, and the last of a pixel's
        // four bytes is its alpha: (3 + 0) * 4 + 3 = 15.
        EXPECT_EQ(tex.RgbaPixels[(3 + 0) * 4 + 3], 0);     // top-left red
        EXPECT_EQ(tex.RgbaPixels[(3 + 1) * 4 + 3], 255);   // green
        EXPECT_EQ(tex.RgbaPixels[0 * 4 + 3], 255);         // bottom-left white
        EXPECT_TRUE(tex.RgbPixels.empty());
    }
    // pica.bmp beside it: its blue byte is the alpha, and it is used even unasked for by the
    // texture loader (here: asked for with an empty alpha name).
    const std::vector<Rgb> alpha = {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}, {0, 0, 50}, {0, 0, 60}};
    std::string alphaBytes = MakeBmp(3, 2, alpha, 24, false);
    // Shipped alpha files may carry wrong size fields; they are read as they are, never mended.
    alphaBytes[2] = 0x38;
    alphaBytes[34] = 0x55;
    Write(folder.File("pica.bmp"), alphaBytes);
    TTexture tex(41, "", true, folder.File("pic.bmp"));
    ASSERT_EQ(tex.RgbaPixels.size(), 24u);
    // The top-left pixel is pure red, which the colour key would make 0. The value 10 proves that
    // the companion replaces the key and that its rows are matched in the same bottom-up order.
    EXPECT_EQ(tex.RgbaPixels[3 * 4 + 3], 10);
    EXPECT_EQ(tex.RgbaPixels[0 * 4 + 3], 40);
    EXPECT_EQ(tex.RgbaPixels[0], 255);  // colour kept
    EXPECT_TRUE(tex.Problems().empty());
    std::string after;
    ASSERT_TRUE(ReadWholeFile(folder.File("pica.bmp"), after));
    EXPECT_EQ(after, alphaBytes);
    // The centre colour: row 1 of the bottom-up rows, column 1 (green).
    EXPECT_EQ(tex.CentreGreen, 255u);
    EXPECT_EQ(tex.CentreRed, 0u);
}

TEST(Texture, AlphaOfAnotherSizeIsIgnored) {
    TempProgramFolder folder;
    Write(folder.File("pic.bmp"), MakeBmp(3, 2, kPicture, 24, false));
    Write(folder.File("pica.bmp"), MakeBmp(1, 1, {{0, 0, 7}}, 24, false));
    TTexture tex(40, "", true, folder.File("pic.bmp"));
    ASSERT_EQ(tex.RgbaPixels.size(), 24u);
    // Using the one-pixel companion anyway would leave its 7 here. The 0 for the red pixel shows
    // that loading went back to the colour key.
    EXPECT_EQ(tex.RgbaPixels[3 * 4 + 3], 0);  // the colour key instead
    ASSERT_EQ(tex.Problems().size(), 1u);
    EXPECT_NE(tex.Problems()[0].find("size"), std::string::npos);
}

TEST(Texture, MissingAndDamagedPicturesGetAStandIn) {
    TempProgramFolder folder;
    // Nine bytes are fewer than the 18 of a TGA header. The BMP below has the right two first
    // letters but ends inside its file header, so it fails at a later point than a wrong signature
    // would.
    Write(folder.File("bad.tga"), "TRUNCATED");
    Write(folder.File("bad.bmp"), "BM1234");
    for (const std::string name : {"nothere.bmp", "bad.tga", "bad.bmp"}) {
        TTexture tex(40, "", false, folder.File(name));
        EXPECT_TRUE(tex.IsFallback()) << name;
        EXPECT_EQ(tex.Width, 8) << name;
        EXPECT_EQ(tex.RgbPixels.size(), 8u * 8 * 3) << name;
        EXPECT_EQ(tex.Problems().size(), 1u) << name;
    }
    TTexture missing(40, "", false, folder.File("nothere.bmp"));
    EXPECT_NE(missing.Problems()[0].find("not found"), std::string::npos);
    TTexture bmp(40, "", false, folder.File("bad.bmp"));
    EXPECT_EQ(bmp.UserMessage(), "Error: cannot open/write " + folder.File("bad.bmp"));
}

TEST(Texture, TgaFillsRgbAndKeepsItsAlphaWhenAskedFor) {
    TempProgramFolder folder;
    Write(folder.File("p.tga"), MakeTga(3, 2, kPicture, 32, true, ""));
    TTexture plain(40, "", false, folder.File("p.tga"));
    EXPECT_EQ(plain.RgbPixels.size(), 18u);
    EXPECT_TRUE(plain.RgbaPixels.empty());
    TTexture withAlpha(40, "", true, folder.File("p.tga"));
    ASSERT_EQ(withAlpha.RgbaPixels.size(), 24u);
    // Byte 3 is the alpha of the bottom-left pixel, which is white. The colour key would make it
    // 255, so 0x40 can only come from the file.
    EXPECT_EQ(withAlpha.RgbaPixels[3], 0x40);
}

TEST(Texture, AlphaFileNames) {
    EXPECT_EQ(AlphaFileNameFor("x/pic.bmp"), "x/pica.bmp");
    EXPECT_EQ(AlphaFileNameFor("PIC.BMP"), "PICa.BMP");
    // The companion of a JPEG is a BMP, since the extension is replaced. For a BMP the extension
    // keeps its case.
    EXPECT_EQ(AlphaFileNameFor("load0.jpg"), "load0a.bmp");
}

}  // namespace
