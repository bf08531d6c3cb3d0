/*
 * Converts text between UTF-8 and Windows-1252, one code point at a time. Both directions share
 * kHigh: it is indexed by byte on the way to UTF-8 and searched by value on the way back. W1252
 * puts '?' for what it cannot map and carries on, while W1252FromOutside decodes and checks the
 * whole text before it converts or refuses.
 */
#include "platform/encoding.h"

#include <cstdint>
#include <vector>

namespace plat {

namespace {
// Code points of bytes 0x80..0x9F in Windows-1252 (0 where the byte is undefined).
const uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char ByteForCodePoint(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<char>(0x80 + i);
    // Doubles as the failure result, so a caller that must tell it from a real question mark has
    // to look at cp too.
    return '?';
}
}  // namespace

std::string W1252(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = c;
        size_t len = 1;
        if (c >= 0xF0) {
            len = 4;
        } else if (c >= 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xC0) {
            len = 2;
            cp = c & 0x1F;
        }
        if (len > 1) {
            if (i + len > s.size() || len == 4) {
                out += '?';
                // A sequence cut off by the end of the text gives up one byte, and the rest is
                // examined again; a complete four-byte one yields a single '?'.
                i += (i + len > s.size()) ? 1 : len;
                continue;
            }
            // The euro sign E2 82 AC takes cp from 0x2 to 0x82 to 0x20AC, which is kHigh[0] and so
            // byte 0x80.
            for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out += ByteForCodePoint(cp);
        i += len;
    }
    return out;
}

// `out` must not be the same string as `s`, because it is cleared before `s` is read.
bool W1252FromOutside(const std::string& s, std::string& out) {
    out.clear();
    std::vector<uint32_t> points;
    bool utf8 = true, ascii = true;
    for (size_t i = 0; i < s.size() && utf8;) {
        const auto c = static_cast<unsigned char>(s[i]);
        // 0xC0 and 0xC1 could only begin over-long forms, and bytes above 0xF4 would pass
        // 0x10FFFF; length 0 rejects them along with stray trailing bytes.
        size_t len = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        utf8 = len != 0 && i + len <= s.size();
        for (size_t k = 1; utf8 && k < len; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            utf8 = (d & 0xC0) == 0x80;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Over-long forms and surrogates are not UTF-8 either.
        utf8 = utf8 && !(len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) && !(len == 4 && (cp < 0x10000 || cp > 0x10FFFF));
        ascii = ascii && len == 1;
        points.push_back(cp);
        i += len;
    }
    // A 0xE9 followed by a space fails the trailing-byte test, so such text stays byte for byte.
    if (ascii || !utf8) {
        out = s;
        return true;
    }
    for (uint32_t cp : points) {
        const char b = ByteForCodePoint(cp);
        if (b == '?' && cp != '?') {
            out.clear();
            return false;
        }
        out += b;
    }
    return true;
}

std::string Utf8FromW1252(const std::string& s) {
    std::string out;
    out.reserve(s.size() + s.size() / 4);
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // Outside this range a byte equals its code point; undefined bytes inside it become '?'.
        if (c >= 0x80 && c < 0xA0)
            AppendUtf8(out, kHigh[c - 0x80] ? kHigh[c - 0x80] : '?');
        else
            AppendUtf8(out, c);
    }
    return out;
}

}  // namespace plat
