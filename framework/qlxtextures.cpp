// Textures and the framework's texture set.
#include "framework/qlxtextures.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "framework/qlxfonts.h"
#include "framework/qlxprefetch.h"
#include "platform/paths.h"

#ifndef GL_GENERATE_MIPMAP
// Some gl.h headers stop before this constant, so it is supplied here with its standard value.
#define GL_GENERATE_MIPMAP 0x8191
#endif

namespace {

// Pictures larger than this are refused: no picture of the program comes near it, and a damaged
// header must not make the reader allocate gigabytes.
constexpr int64_t kMaxSide = 16384;
// The side limit alone would let 16384 x 16384 through, which is 268,435,456 pixels. This product
// limit of 67,108,864 stops that, while 16384 x 4096 just passes.
constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;

// Little-endian read from a byte string. There is no bounds check here: the decoders compare the
// size first. The cast to uint8_t comes before the widening because char may be signed, and a byte
// such as 0xFF would then spread its sign over the upper bits.
uint32_t U16(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8;
}
uint32_t U32(const std::string& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
// The same four bytes as a signed value. A BMP height needs this, as a negative one means that the
// rows are stored top-down.
int32_t I32(const std::string& b, size_t at) { return static_cast<int32_t>(U32(b, at)); }

// The sides are 64-bit so that neither a negative header value nor the product w * h can wrap. The
// decoders call this before they size their output vectors.
bool SizeOk(int64_t w, int64_t h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels; }

// Changes ASCII letters only and ignores the locale, so bytes of accented or multi-byte characters
// pass through as they are.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Returns the extension in upper case with its dot, "pic.jpg" giving ".JPG", so callers compare
// against one spelling. A dot that belongs to a folder does not count: "old.dir/pic" gives an
// empty string.
std::string Extension(const std::string& fileName) {
    const auto dot = fileName.find_last_of('.');
    const auto sep = fileName.find_last_of("/\\");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return std::string();
    return Upper(fileName.substr(dot));
}

// The comparison is case-sensitive, unlike the extension tests, which go through Upper.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Counts the zero bits below the lowest set bit. The test for a zero mask in the loop condition is
// what ends the loop when no bit is set.
int MaskShift(uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1u)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Cuts one colour channel out of a pixel and stretches it to 0..255 with rounding. For the mask
// 0x7C00 the shift is 10 and max is 31, so a channel value of 16 becomes (16 * 255 + 15) / 31 =
// 132 and 31 becomes 255. A zero mask, meaning an absent channel, gives 0.
uint8_t MaskValue(uint32_t pixel, uint32_t mask) {
    if (!mask) return 0;
    const int shift = MaskShift(mask);
    const uint32_t max = mask >> shift;
    const uint32_t v = (pixel & mask) >> shift;
    return static_cast<uint8_t>(max == 255 ? v : (v * 255 + max / 2) / max);
}

// libjpeg reports fatal errors through error_exit; it must not return, so it jumps back.
struct JpegError {
    // Must stay the first member: libjpeg holds a pointer to this part, and JpegErrorExit casts
    // that pointer back to the whole structure.
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The text is formatted before the jump because it is built from the state in cinfo, which the
// landing point destroys.
void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    longjmp(err->jump, 1);
}

// Replaces libjpeg's own handler, which would print to stderr. Warnings about slightly damaged
// data are dropped and decoding goes on; fatal errors still take the error_exit path.
void JpegSilence(j_common_ptr, int) {}

// Only plain C objects live in this frame: the jump back from libjpeg skips no destructor. The
// rows go bottom-up into `pixels` (the first decoded row last), the layout the textures take.
bool JpegDecodeC(const unsigned char* data, unsigned long size, std::vector<uint8_t>* pixels, int* width, int* height,
                 char* message) {
    // The error manager is attached before jpeg_create_decompress, since creation itself can
    // already report an error through it.
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegSilence;
    err.message[0] = 0;
    // The landing point has to be set before the first libjpeg call that can fail. The first pass
    // returns 0 and goes on below; a fatal error comes back here with 1, and the decompressor's
    // memory is released before false is returned.
    if (setjmp(err.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    // Has to stand between the two calls around it: jpeg_read_header fills in a default output
    // colour space, and jpeg_start_decompress fixes the choice. Asking for RGB also turns grey
    // pictures into three bytes per pixel.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // Checked after the start, when the output size is final, and before the buffer is sized from
    // it. The row arithmetic below counts on exactly three bytes per pixel.
    if (cinfo.output_components != 3 || !SizeOk(cinfo.output_width, cinfo.output_height)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "unsupported picture size or colour layout");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    *width = static_cast<int>(cinfo.output_width);
    *height = static_cast<int>(cinfo.output_height);
    // Sizing the caller's vector here is safe: a later jump leaves it alive in the caller.
    pixels->assign(static_cast<size_t>(*width) * *height * 3, 0);
    // jpeg_read_scanlines advances output_scanline, so the target row is worked out before the
    // call. With a height of 3 the first decoded row goes to row 2 of the buffer and the last one
    // to row 0.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels->data() + static_cast<size_t>(*height - 1 - static_cast<int>(cinfo.output_scanline)) *
                                            *width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

// Returns false when the file cannot be opened, leaving bytes as it was, or when the stream breaks
// while being read. An empty file counts as a success with empty bytes, so callers that need
// content must check for it.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(plat::MapPath(path), std::ios::binary);
    if (!in) return false;
    // In one read where the length is known (the pictures of a start are megabytes); a stream
    // without a length is read to its end.
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length >= 0 && in) {
        in.seekg(0, std::ios::beg);
        bytes.resize(static_cast<size_t>(length));
        in.read(bytes.data(), length);
        // A short read sets the stream's fail state, which has to be cleared before the seek back
        // to the start; the file is then read again piece by piece, replacing the partial content.
        if (in.gcount() == length) return true;
        in.clear();
        in.seekg(0, std::ios::beg);
    } else {
        // The failed seek or length query left the stream in an error state, and the iterators
        // below would yield nothing without this reset.
        in.clear();
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Maps the filter option to an OpenGL constant. Zero stands for a setting outside 1 to 4 and is
// not a filter: LoadFrameworkTextures then leaves the filter in force unchanged.
uint32_t TextureFilterConstant(int setting) {
    switch (setting) {
    case 1:
        return GL_NEAREST;
    case 2:
        return GL_NEAREST_MIPMAP_NEAREST;
    case 3:
        return GL_LINEAR;
    case 4:
        return GL_LINEAR_MIPMAP_LINEAR;
    default:
        return 0;
    }
}

// Turns an uncompressed BMP of 1, 4, 8, 16, 24 or 32 bits into tightly packed R, G, B bytes with
// the bottom row first. The checks all come before out is filled, so a failure leaves it blank and
// sets error. Alpha is filled only for 32-bit pictures that carry an alpha mask.
bool DecodeBmp(const std::string& b, TDecodedImage& out, std::string& error) {
    out = TDecodedImage();
    // The file-size and image-size fields are not read: some shipped alpha bitmaps carry wrong
    // values there, and the real sizes follow from the header and the file's length.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') {
        error = "not a BMP file";
        return false;
    }
    const uint32_t pixelOffset = U32(b, 10);
    const uint32_t infoSize = U32(b, 14);
    int64_t width = 0, height = 0;
    uint32_t bpp = 0, compression = 0, coloursUsed = 0;
    // Red, green, blue and alpha masks for plain 32-bit pixels; 16-bit and bit-field pictures
    // replace them below. With the alpha mask at zero, the fourth byte of a plain 32-bit pixel is
    // ignored.
    uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
    size_t paletteEntrySize = 4;
    // The short header has 16-bit sizes and three-byte palette entries. The 26 bytes demanded
    // above cover exactly the 14-byte file header and these 12 bytes, so the reads here stay
    // inside the data.
    if (infoSize == 12) {
        width = U16(b, 18);
        height = static_cast<int16_t>(U16(b, 20));
        bpp = U16(b, 24);
        paletteEntrySize = 3;
    } else if (infoSize >= 40 && 14 + static_cast<uint64_t>(infoSize) <= b.size()) {
        width = I32(b, 18);
        height = I32(b, 22);
        bpp = U16(b, 28);
        compression = U32(b, 30);
        coloursUsed = U32(b, 46);
    } else {
        error = "unknown BMP header";
        return false;
    }
    const bool topDown = height < 0;
    // Held in 64 bits, so that even the lowest 32-bit value can be negated. The sign has to go
    // before SizeOk, which refuses negative sides.
    if (topDown) height = -height;
    if (!SizeOk(width, height)) {
        error = "bad picture size";
        return false;
    }
    if (bpp == 16 || bpp == 32) {
        if (compression == 3) {
            // BI_BITFIELDS: the masks follow a 40-byte header or are part of a longer one.
            if (b.size() < 14 + 40 + 12) {
                error = "truncated BMP header";
                return false;
            }
            masks[0] = U32(b, 54);
            masks[1] = U32(b, 58);
            masks[2] = U32(b, 62);
            // An alpha mask exists only where the header is long enough to contain it. After a
            // 40-byte header the bytes at this place belong to something else, such as pixel data.
            if (infoSize >= 56 && b.size() >= 70) masks[3] = U32(b, 66);
        } else if (compression == 0) {
            // Plain 16-bit pixels hold five bits per channel with the top bit unused. Plain 32-bit
            // pixels keep the masks set at the start.
            if (bpp == 16) {
                masks[0] = 0x7C00;
                masks[1] = 0x03E0;
                masks[2] = 0x001F;
            }
        } else {
            error = "compressed BMP files are not supported";
            return false;
        }
    } else if (compression != 0 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24)) {
        error = "unsupported BMP format";
        return false;
    }
    std::vector<uint8_t> palette;  // B, G, R per entry
    if (bpp <= 8) {
        // A count of zero means the full table for this depth, for example 16 entries at 4 bits.
        // Counts above 256 are cut, as an index has at most eight bits.
        size_t entries = coloursUsed ? coloursUsed : (1u << bpp);
        if (entries > 256) entries = 256;
        const size_t at = 14 + infoSize;
        if (at + entries * paletteEntrySize > b.size()) {
            error = "truncated BMP palette";
            return false;
        }
        // Room for 256 entries whatever the file supplies: a pixel whose index lies past the
        // stored entries then reads black instead of memory beyond the table.
        palette.resize(256 * 3, 0);
        for (size_t i = 0; i < entries; ++i)
            for (int c = 0; c < 3; ++c)
                palette[i * 3 + c] = static_cast<uint8_t>(b[at + i * paletteEntrySize + c]);
    }
    // File rows are padded to a multiple of four bytes. Five pixels at 24 bits need 15 bytes, and
    // (120 + 31) / 32 * 4 gives 16.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
    // This one check covers the whole pixel block, so the loops below read rows without further
    // tests. The offset must also lie behind the headers.
    if (pixelOffset < 14 + infoSize || pixelOffset + stride * height > b.size()) {
        error = "truncated BMP pixel data";
        return false;
    }
    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);
    out.rgb.resize(static_cast<size_t>(width * height * 3));
    const bool keepAlpha = bpp == 32 && masks[3] != 0;
    if (keepAlpha) out.alpha.resize(static_cast<size_t>(width * height));
    const auto* data = reinterpret_cast<const uint8_t*>(b.data()) + pixelOffset;
    for (int64_t y = 0; y < height; ++y) {
        // Output row 0 is the bottom row.
        const int64_t fileRow = topDown ? height - 1 - y : y;
        const uint8_t* row = data + fileRow * stride;
        uint8_t* dst = &out.rgb[static_cast<size_t>(y * width * 3)];
        for (int64_t x = 0; x < width; ++x, dst += 3) {
            uint8_t r = 0, g = 0, bl = 0;
            if (bpp <= 8) {
                const int64_t bit = x * bpp;
                const uint8_t byte = row[bit / 8];
                // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 2 starts
                // at bit 8 and shifts byte 1 right by 4; x = 3 starts at bit 12 and shifts the
                // same byte by 0.
                const int index = (byte >> (8 - bpp - bit % 8)) & ((1 << bpp) - 1);
                bl = palette[index * 3];
                g = palette[index * 3 + 1];
                r = palette[index * 3 + 2];
            } else if (bpp == 24) {
                bl = row[x * 3];
                g = row[x * 3 + 1];
                r = row[x * 3 + 2];
            } else {
                uint32_t px = 0;
                if (bpp == 16)
                    px = row[x * 2] | row[x * 2 + 1] << 8;
                else
                    px = row[x * 4] | row[x * 4 + 1] << 8 | row[x * 4 + 2] << 16 | static_cast<uint32_t>(row[x * 4 + 3]) << 24;
                r = MaskValue(px, masks[0]);
                g = MaskValue(px, masks[1]);
                bl = MaskValue(px, masks[2]);
                if (keepAlpha) out.alpha[static_cast<size_t>(y * width + x)] = MaskValue(px, masks[3]);
            }
            dst[0] = r;
            dst[1] = g;
            dst[2] = bl;
        }
    }
    return true;
}

bool DecodeJpeg(const std::string& b, TDecodedImage& out, std::string& error) {
    out = TDecodedImage();
    std::vector<uint8_t> rows;
    int w = 0, h = 0;
    char message[JMSG_LENGTH_MAX] = {0};
    // Empty input is refused before libjpeg sees it, and the message then stays empty. The rows
    // arrive in the bottom-up order the other decoders also produce, so they can be moved over
    // without a copy.
    if (b.empty() || !JpegDecodeC(reinterpret_cast<const unsigned char*>(b.data()), b.size(), &rows, &w, &h, message)) {
        error = std::string("JPEG decoding failed: ") + message;
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgb = std::move(rows);
    return true;
}

// Accepts uncompressed true-colour TGA files of 24 or 32 bits without a colour map. The result has
// the same layout as from DecodeBmp, with alpha filled for 32-bit files, and a failure likewise
// leaves out blank.
bool DecodeTga(const std::string& b, TDecodedImage& out, std::string& error) {
    out = TDecodedImage();
    if (b.size() < 18) {
        error = "unrecognized format";
        return false;
    }
    const uint8_t idLength = static_cast<uint8_t>(b[0]);
    const uint8_t colourMapType = static_cast<uint8_t>(b[1]);
    const uint8_t imageType = static_cast<uint8_t>(b[2]);
    const uint8_t depth = static_cast<uint8_t>(b[16]);
    const uint8_t descriptor = static_cast<uint8_t>(b[17]);
    if (colourMapType != 0 || imageType != 2 || (depth != 24 && depth != 32)) {
        error = "unrecognized format";
        return false;
    }
    const int64_t width = U16(b, 12), height = U16(b, 14);
    if (!SizeOk(width, height)) {
        error = "unrecognized format";
        return false;
    }
    const int bytes = depth / 8;
    // The pixels follow the 18-byte header and the image-ID field.
    const size_t start = 18 + static_cast<size_t>(idLength);
    // Checked once against the whole picture, as the loops index straight into the data. TGA rows
    // have no padding, so the size is simply width * height * bytes.
    if (start + static_cast<uint64_t>(width * height * bytes) > b.size()) {
        error = "read error";
        return false;
    }
    // These descriptor bits tell at which corner the stored pixels begin. With neither set the
    // file starts at the bottom left, which is already the output order; each bit set mirrors one
    // axis.
    const bool topOrigin = (descriptor & 0x20) != 0;
    const bool rightOrigin = (descriptor & 0x10) != 0;
    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);
    out.rgb.resize(static_cast<size_t>(width * height * 3));
    if (bytes == 4) out.alpha.resize(static_cast<size_t>(width * height));
    const auto* data = reinterpret_cast<const uint8_t*>(b.data()) + start;
    for (int64_t y = 0; y < height; ++y) {
        const int64_t fileRow = topOrigin ? height - 1 - y : y;
        for (int64_t x = 0; x < width; ++x) {
            const int64_t fileCol = rightOrigin ? width - 1 - x : x;
            const uint8_t* px = data + (fileRow * width + fileCol) * bytes;
            uint8_t* dst = &out.rgb[static_cast<size_t>((y * width + x) * 3)];
            // TGA stores blue, green, red; the output is red, green, blue.
            dst[0] = px[2];
            dst[1] = px[1];
            dst[2] = px[0];
            if (bytes == 4) out.alpha[static_cast<size_t>(y * width + x)] = px[3];
        }
    }
    return true;
}

// Builds the name of the companion alpha picture: "card.bmp" gives "carda.bmp", "CARD.BMP" gives
// "CARDa.BMP" and "card.jpg" gives "carda.bmp". The last four characters are taken as the
// extension; a shorter name just gets "a.bmp" appended.
std::string AlphaFileNameFor(const std::string& fileName) {
    if (fileName.size() < 4) return fileName + "a.bmp";
    if (Extension(fileName) == ".BMP")
        return fileName.substr(0, fileName.size() - 4) + "a" + fileName.substr(fileName.size() - 4);
    return fileName.substr(0, fileName.size() - 4) + "a.bmp";
}

// Picks the decoder by extension and leaves the pixels in RgbaPixels when alpha is wanted,
// otherwise in RgbPixels. LoadCustomTexture tells the upload format from which of the two is
// filled. Failures are not thrown but collected in problems_ and userMessage_, which the loader
// reports afterwards.
TTexture::TTexture(int32_t id, const std::string& alphaFileName, bool alphaWanted, const std::string& fileName)
    : Id(id), alphaWanted_(alphaWanted) {
    // A missing or unreadable picture must not end the program: it gets a plain stand-in and a
    // line in the protocol log.
    std::string bytes;
    TDecodedImage colour;
    std::string error;
    const std::string ext = Extension(fileName);
    // A picture of the start may have been decoded ahead on a worker.
    bool prefetchedOk = false;
    const bool prefetched = (ext == ".BMP" || ext == ".JPG") && plat::FileExists(fileName) &&
                            TakePrefetchedPicture(fileName, bytes, prefetchedOk, colour, error);
    // A picture taken from the prefetch brings its bytes and its decoding result along, even a
    // failed one, so the file is not read a second time.
    if (!prefetched && (!plat::FileExists(fileName) || !ReadWholeFile(fileName, bytes))) {
        problems_.push_back(fileName + " not found");
        MakeFallback();
        return;
    }
    if (ext == ".BMP" || ext == ".JPG") {
        const bool isBmp = ext == ".BMP";
        const bool ok = prefetched ? prefetchedOk
                                   : (isBmp ? DecodeBmp(bytes, colour, error) : DecodeJpeg(bytes, colour, error));
        if (!ok) {
            problems_.push_back(fileName + ": " + error);
            if (isBmp) userMessage_ = "Error: cannot open/write " + fileName;
            MakeFallback();
            return;
        }
        std::string alphaName = AlphaFileNameFor(fileName);
        // An alpha picture named by the caller replaces the derived name and turns alpha on,
        // whatever the flag said.
        if (!alphaFileName.empty()) {
            alphaName = alphaFileName;
            alphaWanted_ = true;
        }
        // One alpha picture often serves several pictures in a row (the card backs share theirs):
        // the last one decoded is kept and used again while the file's bytes are the same.
        thread_local std::string lastAlphaBytes;
        thread_local TDecodedImage lastAlpha;
        TDecodedImage& alpha = lastAlpha;
        bool haveAlpha = false;
        if (alphaWanted_ && plat::FileExists(alphaName)) {
            std::string alphaBytes, alphaError;
            TDecodedImage ahead;
            bool aheadOk = false;
            // If the bytes equal the ones kept from last time, the picture decoded ahead is
            // dropped and the kept one serves. If decoding ahead failed, the kept bytes stay
            // cleared, so the normal path below decodes again and obtains the error text.
            if (TakePrefetchedPicture(alphaName, alphaBytes, aheadOk, ahead, alphaError) && alphaBytes != lastAlphaBytes) {
                // Decoded ahead: kept as the last alpha picture, as if decoded here.
                lastAlphaBytes.clear();
                if (aheadOk) {
                    alpha = std::move(ahead);
                    lastAlphaBytes = alphaBytes;
                }
            }
            bool read = !alphaBytes.empty() || ReadWholeFile(alphaName, alphaBytes),
                 decoded = read && alphaBytes == lastAlphaBytes;
            if (read && !decoded) {
                // DecodeBmp overwrites the kept picture. The bytes are forgotten first and stored
                // again only on success, so a failed decode can't leave old bytes paired with a
                // blank picture.
                lastAlphaBytes.clear();
                decoded = DecodeBmp(alphaBytes, alpha, alphaError);
                if (decoded) lastAlphaBytes = std::move(alphaBytes);
            }
            // A bad alpha picture doesn't cost the colour picture: haveAlpha stays false, and
            // Convert falls back to the red colour key.
            if (!decoded) {
                problems_.push_back(alphaName + ": " + alphaError + "; the alpha picture is ignored");
                if (isBmp) userMessage_ = "Error: cannot open/write " + fileName;
            } else if (alpha.width != colour.width || alpha.height != colour.height) {
                problems_.push_back(alphaName + ": its size differs from " + fileName + "; the alpha picture is ignored");
            } else {
                haveAlpha = true;
            }
        }
        // The decoded rows must still be in colour at this point, since the centre pixel is read
        // from them; they are moved out only afterwards. The centre is recorded for BMP files, not
        // for JPEG.
        Convert(colour, haveAlpha ? &alpha : nullptr, isBmp);
        // Without alpha the texture keeps the decoded rows themselves, not a copy of them.
        if (!alphaWanted_) RgbPixels = std::move(colour.rgb);
        return;
    }
    if (ext == ".TGA") {
        if (!DecodeTga(bytes, colour, error)) {
            problems_.push_back(fileName + " - " + error);
            MakeFallback();
            return;
        }
        Width = colour.width;
        Height = colour.height;
        const size_t n = static_cast<size_t>(Width) * Height;
        if (alphaWanted_) {
            // A TGA picture asked for with alpha keeps its own alpha (opaque for 24 bits).
            RgbaPixels.resize(n * 4);
            for (size_t i = 0; i < n; ++i) {
                RgbaPixels[i * 4] = colour.rgb[i * 3];
                RgbaPixels[i * 4 + 1] = colour.rgb[i * 3 + 1];
                RgbaPixels[i * 4 + 2] = colour.rgb[i * 3 + 2];
                RgbaPixels[i * 4 + 3] = colour.alpha.empty() ? 255 : colour.alpha[i];
            }
        } else {
            RgbPixels = std::move(colour.rgb);
        }
        return;
    }
    // Any other kind of file gives no pixels.
}

void TTexture::MakeFallback() {
    // A small mid-grey square: plainly a stand-in, and harmless under any tint.
    fallback_ = true;
    // The square follows alphaWanted_, so a caller that expects four channels still gets them. The
    // grey fill also sets alpha to 128, which is why the loop at the end raises it to 255.
    Width = Height = 8;
    const size_t n = 64;
    if (alphaWanted_)
        RgbaPixels.assign(n * 4, 128);
    else
        RgbPixels.assign(n * 3, 128);
    for (size_t i = 0; alphaWanted_ && i < n; ++i) RgbaPixels[i * 4 + 3] = 255;
}

// Fills RgbaPixels when alpha is wanted. A given alpha picture must have the same size as colour,
// which the constructor has checked, because both are walked with one index.
void TTexture::Convert(const TDecodedImage& colour, const TDecodedImage* alpha, bool recordCentre) {
    Width = colour.width;
    Height = colour.height;
    const size_t n = static_cast<size_t>(Width) * Height;
    if (alphaWanted_) {
        RgbaPixels.resize(n * 4);
        for (size_t i = 0; i < n; ++i) {
            const uint8_t r = colour.rgb[i * 3], g = colour.rgb[i * 3 + 1], b = colour.rgb[i * 3 + 2];
            RgbaPixels[i * 4] = r;
            RgbaPixels[i * 4 + 1] = g;
            RgbaPixels[i * 4 + 2] = b;
            // The alpha picture's blue byte; without one, pure red is the colour key.
            if (alpha)
                RgbaPixels[i * 4 + 3] = alpha->rgb[i * 3 + 2];
            else
                RgbaPixels[i * 4 + 3] = (r == 255 && g == 0 && b == 0) ? 0 : 255;
        }
    }
    // Without alpha the caller hands the decoded rows over (RgbPixels), after the centre is read.
    if (recordCentre && n > 0) {
        // Integer halves give the middle pixel, with rows counted from the bottom: for 8 x 8 that
        // is row 4, column 4, index 36. For odd sizes it is the exact centre.
        const size_t i = static_cast<size_t>(Height / 2) * Width + Width / 2;
        CentreRed = colour.rgb[i * 3];
        CentreGreen = colour.rgb[i * 3 + 1];
        CentreBlue = colour.rgb[i * 3 + 2];
    }
}

// --- Upload and loading by name ---------------------------------------------------------------

int32_t TQLXApplication::FreeTexture(int32_t name) {
    if (name < 1) return 0;
    if (glReady) {
        const GLuint n = static_cast<GLuint>(name);
        glDeleteTextures(1, &n);
    }
    return name;
}

void TQLXApplication::ForceStandardTextureDetail() {
    textures.textureDetailOption = 2;
    textures.detailLevel = 2;
}

// Gives out a texture name of 40 or more while OpenGL is ready. Names below 40 that glGenTextures
// returns are left reserved on purpose: deleting them would let it hand them out again, and the
// loop might not end. A result of 0 means that no name could be made, and it ends the loop too.
int32_t TQLXApplication::NewCustomTextureName() {
    int32_t texture = 0;
    if (glReady) {
        GLuint n = 0;
        do {
            glGenTextures(1, &n);
        } while (n != 0 && n < 40);
        texture = static_cast<int32_t>(n);
    } else {
        // Without OpenGL the names are simply counted, starting above the highest one given out so
        // far so that no number is used twice.
        if (textures.nextHeadlessName <= textures.highestTextureName)
            textures.nextHeadlessName = textures.highestTextureName + 1;
        texture = textures.nextHeadlessName++;
    }
    if (texture > textures.highestTextureName) textures.highestTextureName = texture;
    return texture;
}

int32_t TQLXApplication::LoadCustomTexture(int32_t& texture, const std::string& fileName,
                                           const std::string& alphaFileName, bool mipmaps, bool alphaWanted) {
    // Names below 40 mean icons of the icon sheet, so a picture never gets one.
    if (texture < 40) {
        FreeTexture(texture);
        texture = NewCustomTextureName();
    }
    // A picture missing from folder 1 may lie in folder 2, one missing from 2 in folder 3.
    std::string file = fileName;
    if (!plat::FileExists(file)) {
        // Searches from the end for a separator followed by 1 or 2. In "pics/1/a.bmp" it stops at
        // i = 6 and tries "pics/2/a.bmp". Only the last match is tried and in one step: a picture
        // missing from folder 1 isn't looked for in folder 3. If the other file is missing too,
        // the original name stays and appears in the log.
        for (size_t i = file.size(); i >= 2; --i) {
            const char sep = file[i - 2], digit = file[i - 1];
            if ((sep == '\\' || sep == '/') && (digit == '1' || digit == '2')) {
                std::string other = file;
                other[i - 1] = digit == '1' ? '2' : '3';
                if (plat::FileExists(other)) file = other;
                break;
            }
        }
    }
    // With an alpha channel when wanted or found beside the picture.
    const bool withAlpha = alphaWanted || !alphaFileName.empty() || plat::FileExists(AlphaFileNameFor(file));
    // Read the picture.
    TTexture tex(texture, withAlpha ? alphaFileName : std::string(), withAlpha, file);
    for (const std::string& line : tex.Problems()) WriteProtocol(line);
    if (!tex.UserMessage().empty()) MessageText(tex.UserMessage(), "Error", false);
    // Counts loads rather than real uploads: it also goes up without OpenGL and for a file that
    // gave no pixels.
    textures.uploadCount += 1;
    if (!glReady) return texture;
    // Upload.
    glEnable(GL_TEXTURE_2D);
    // The parameter calls that follow act on the bound texture, so the binding comes first.
    // Binding a name that has no texture yet creates one.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const bool rgba = !tex.RgbaPixels.empty();
    const void* pixels = rgba ? static_cast<const void*>(tex.RgbaPixels.data()) : tex.RgbPixels.data();
    // Reached by file kinds the reader gives no pixels for. The texture keeps its parameters but
    // receives no picture.
    if (tex.Width <= 0 || tex.Height <= 0 || (!rgba && tex.RgbPixels.empty())) return texture;
    const GLint components = rgba ? 4 : 3;
    const GLenum format = rgba ? GL_RGBA : GL_RGB;
    // The rows are packed without gaps, while OpenGL by default expects them to start at multiples
    // of four bytes. At a width of 5, an RGB row has 15 bytes and would be read as 16, slanting
    // the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The generation flag has to be set before glTexImage2D, because the smaller levels are built
    // when the base level is stored. The file test matches the end of the name, as in
    // "surface10.bmp" from LoadSurfaces.
    if (glVersion > 20 && !EndsWith(file, "e10.bmp")) {
        // Newer GL builds the mipmaps itself.
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, mipmaps && textures.detailLevel == 3 ? 1 : 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, components, tex.Width, tex.Height, 0, format, GL_UNSIGNED_BYTE, pixels);
    } else {
        // Older GL (and surface 10, always) gets power-of-two sizes from the mipmap builder.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gluBuild2DMipmaps(GL_TEXTURE_2D, components, tex.Width, tex.Height, format, GL_UNSIGNED_BYTE, pixels);
    }
    return texture;
}

// Lets texture numbers kept in 16-bit variables go through LoadCustomTexture, which needs a 32-bit
// reference. A number that doesn't fit raises ERangeError before the write-back, so the caller's
// variable keeps its old value instead of a truncated one.
int32_t TQLXApplication::LoadTextureInto(int16_t& texture, const std::string& fileName,
                                         const std::string& alphaFileName, bool mipmaps, bool alphaWanted) {
    int32_t t = texture;
    LoadCustomTexture(t, fileName, alphaFileName, mipmaps, alphaWanted);
    if (t < INT16_MIN || t > INT16_MAX) throw ERangeError();
    texture = static_cast<int16_t>(t);
    return t;
}

// Loads a picture only if this texture number isn't already listed with the same file name. The
// list is also what LoadFrameworkTextures walks to bring the pictures back. The comparison is by
// name, so a file changed on disk isn't noticed here.
int32_t TQLXApplication::LoadTextureCached(int32_t& texture, const std::string& fileName, bool mipmaps,
                                           int filterSetting) {
    const int32_t saved = textures.textureFilterOption;
    if (filterSetting != -1) textures.textureFilterOption = filterSetting;
    // Puts the filter option back on leaving the function, also when an exception passes through.
    // A filterSetting of -1 leaves the option alone, while 0 is a real value that is set for the
    // duration of the call.
    struct Restore {
        TQLXTextureSet& t;
        int32_t value;
        bool active;
        ~Restore() {
            if (active) t.textureFilterOption = value;
        }
    } restore{textures, saved, filterSetting != -1};
    TCustomTextureList& list = textures.customTextures;
    // List positions start at 1, so 0 can mean "not found". Names and Ids therefore hold one
    // element more than Count, with element 0 unused.
    int32_t entry = 0;
    for (int32_t i = 1; i <= list.Count; ++i)
        if (list.Ids[i] == texture) {
            entry = i;
            break;
        }
    if (entry == 0) {
        list.Count += 1;
        list.Names.emplace_back();
        list.Ids.push_back(0);
        entry = list.Count;
    }
    // A new entry has an empty name and so is loaded as well. The number is stored after the load,
    // because LoadCustomTexture may have replaced it.
    if (list.Names[entry] != fileName) {
        list.Names[entry] = fileName;
        LoadCustomTexture(texture, fileName, std::string(), mipmaps, false);
        list.Ids[entry] = texture;
    }
    return texture;
}

int32_t TQLXApplication::LoadTextureCachedInto(int16_t& texture, const std::string& fileName, bool mipmaps,
                                               int filterSetting) {
    int32_t t = texture;
    LoadTextureCached(t, fileName, mipmaps, filterSetting);
    if (t < INT16_MIN || t > INT16_MAX) throw ERangeError();
    texture = static_cast<int16_t>(t);
    return t;
}

// Surfaces without a file are skipped, and their numbers stay as they were.
void TQLXApplication::LoadSurfaces() {
    const std::string folder = programFolder + "/data/quellux/";
    for (int n = 0; n <= 11; ++n) {
        const std::string file = folder + "surface" + std::to_string(n) + ".bmp";
        if (plat::FileExists(file)) LoadTextureCached(textures.surfaces[n], file, false, 0);
    }
}

void TQLXApplication::LoadFrameworkTextures() { LoadFrameworkTextures(frameworkFolder); }

// Loads the framework's pictures and can be called again for a new OpenGL context. On a repeat,
// pictures already listed are passed over by LoadTextureCached and come back in the loop at the
// end, while those loaded directly with LoadCustomTexture are reloaded where they stand.
void TQLXApplication::LoadFrameworkTextures(const std::string& folderArgument) {
    TQLXTextureSet& t = textures;
    // The loading screen's first step.
    SetLoadingText("QLX Texturen laden..");
    ShowLoadingProgress(0, 1);
    // The frame buffer's colour depth.
    if (glReady) {
        GLint r = 0, g = 0, b = 0, a = 0;
        glGetIntegerv(GL_RED_BITS, &r);
        glGetIntegerv(GL_GREEN_BITS, &g);
        glGetIntegerv(GL_BLUE_BITS, &b);
        glGetIntegerv(GL_ALPHA_BITS, &a);
        // The alpha bits count too, so eight bits in each of the four channels give 32. Without
        // OpenGL the earlier value stays.
        t.colourDepth = r + g + b + a;
    }
    if (t.readColourDepthForEffects) UpdateEffectAvailability(t.colourDepth);
    // The framework's picture folder.
    std::string folder = folderArgument;
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += "/";
    // border.bmp serves as the probe for a usable folder. The order is the folder passed in, then
    // data/quellux/ relative to the working directory, then the framework's folder, which is taken
    // without a further check.
    if (!plat::FileExists(folder + "border.bmp")) {
        folder = "data/quellux/";
        if (!plat::FileExists(folder + "border.bmp")) folder = frameworkFolder + "/";
    }
    // Detail and filter options.
    t.detailLevel = t.textureDetailOption;
    if (const uint32_t f = TextureFilterConstant(t.textureFilterOption)) textureFilter = f;
    t.detail3DInForce = options.detail3D;
    // The pictures loaded by name below are loaded (and listed) only where the list does not hold
    // them yet; the reload at the end skips what this call has just loaded.
    TCustomTextureList& list = t.customTextures;
    // Taken before the first load: the calls below append to the list and may rename entries, and
    // the closing loop needs the earlier state to tell which entries this call has loaded.
    const int32_t listedBefore = list.Count;
    const std::vector<std::string> namesBefore = list.Names;
    // Loading screens, window background and title.
    LoadTextureCachedInto(t.loadPicture0, folder + "load0.jpg", false, -1);
    LoadTextureCachedInto(t.loadPicture1, folder + "load1.jpg", false, -1);
    LoadTextureCachedInto(t.loadBackground, folder + "loadback.bmp", false, -1);
    LoadTextureCachedInto(t.windowBackground, folder + "back.bmp", false, -1);
    LoadTextureCachedInto(t.titlePicture, folder + "titel.bmp", false, -1);
    // A copy of the number, not a second texture. It must follow the load, which may have changed
    // titlePicture.
    t.titlePicture2 = t.titlePicture;
    // Fonts.
    SetLoadingText("Fonttexturen laden..");
    ShowLoadingProgress(3, 1);
    if (plat::FileExists(folder + "cm1.bmp")) {
        // Deletes the picture but leaves the number in cm1. If it is 40 or more, the load below
        // binds the same number again, so copies of it held elsewhere stay valid.
        FreeTexture(t.cm1);
        LoadCustomTexture(t.cm1, folder + "cm1.bmp", std::string(), false, false);
    } else {
        t.cm1 = 0;
    }
    t.cm1Companion[0] = t.cm1Companion[1] = t.cm1Companion[2] = 0;
    LoadCustomTexture(t.iconSheet, folder + "elem.bmp", std::string(), false, false);
    if (plat::FileExists(folder + "logo.bmp"))
        LoadCustomTexture(t.logo, folder + "logo.bmp", std::string(), false, true);
    else
        t.logo = 0;
    if (plat::FileExists(folder + "logo2.bmp"))
        LoadCustomTexture(t.logo2, folder + "logo2.bmp", std::string(), false, false);
    else
        t.logo2 = 0;
    t.rendererValues[0] = 1;
    t.rendererValues[1] = 0;
    LoadCustomTexture(t.symbolSheet, folder + "font.bmp", std::string(), false, true);
    // Has to follow the load of the symbol sheet, which may give it a new number.
    baseTexture = static_cast<uint32_t>(t.symbolSheet);
    // The icons of the element parts.
    SetLoadingText("Komponententexturen laden..");
    ShowLoadingProgress(6, 1);
    TQLXIconNumbers& ic = t.icons;
    ic.standardButton = 1;
    ic.plainPicture = 0;
    ic.checkOff = 6;
    ic.checkOn = 7;
    ShowLoadingProgress(9, 1);
    ic.arrowBack = 26;
    ic.arrowForward = 27;
    ic.spinnerBack = 24;
    ic.spinnerForward = 25;
    ic.bar = 5;
    ic.marker = 5;
    ShowLoadingProgress(12, 1);
    ic.windowQuit = 19;
    ic.windowTitle = 18;
    ic.windowCorner = 17;
    ic.windowMinimise = 16;
    ic.helpIcon = 21;
    ShowLoadingProgress(15, 1);
    // Minus one marks a kind without a picture. After the table below is applied, kinds 0 and 7 to
    // 11 still hold it.
    for (int32_t& k : ic.kindPicture) k = -1;
    static const int kKinds[][2] = {{1, 19}, {2, 19}, {3, 19}, {4, 18}, {5, 17}, {6, 16}, {13, 17}, {12, 0},
                                    {14, 26}, {15, 27}, {16, 8},  {17, 9},  {18, 12}, {19, 13}, {20, 21}, {21, 32},
                                    {22, 33}, {23, 35}, {24, 36}, {25, 0},  {26, 5},  {27, 34}, {28, 10}, {29, 11}};
    // The pairs are kind and icon number. The highest kind is 29, so kindPicture needs at least 30
    // elements; extending the table may mean enlarging it.
    for (const auto& k : kKinds) ic.kindPicture[k[0]] = k[1];
    ShowLoadingProgress(16, 1);
    // The detail texture and the graphics dialog's previews of it.
    LoadTextureCachedInto(t.detailPattern, folder + "detail.bmp", false, -1);
    PrepareOptionPreviews();
    // Program and custom textures.
    SetLoadingText("Programmtexturen laden..");
    ShowLoadingProgress(17, 1);
    SetLoadingText("Custom Textures laden..");
    ShowLoadingProgress(18, 1);
    // Everything loaded by name comes back under its own texture name (after a new context), but
    // for the pictures this call loaded itself.
    for (int32_t i = 1; i <= list.Count; ++i) {
        // Entries added or renamed during this call are fresh already. The position test comes
        // first because namesBefore has no element for the added ones.
        if (i > listedBefore || list.Names[i] != namesBefore[i]) continue;
        int32_t id = list.Ids[i];
        LoadCustomTexture(id, list.Names[i], std::string(), false, false);
        // LoadCustomTexture keeps numbers of 40 and above, so variables that hold them stay valid;
        // a lower one is replaced, and the list must record the new number.
        list.Ids[i] = id;
        ShowLoadingProgress(19, 1);
    }
    ShowLoadingProgress(20, 1);
    MarkChanged();
    // Raised last, when the texture numbers and the list are complete, unless the suppress flag is
    // set.
    if (!t.suppressTexturesLoadedEvent) Raise(evTexturesLoaded, evTexturesLoaded);
}
