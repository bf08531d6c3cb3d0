/*
 * Converts a network record between its in-memory struct and the fixed 244-byte wire array, and
 * classifies what was read. Writing and reading go through mirrored helper pairs and the same
 * offset table, so a layout change must be made on both sides. Reading accepts any byte content
 * without judging it; the two magic-number tests tell afterwards whether the result is a notice, a
 * complete record or neither.
 */
#include "net/netrecord.h"

#include <algorithm>

namespace {

// Shifting the unsigned value fixes the byte order whatever the machine's own: 12345 (0x3039)
// becomes 39 30 00 00.
void Put32(uint8_t* p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

int32_t Get32(const uint8_t* p) {
    // Each byte is widened to unsigned before the shift, since a top byte of 0x80 or more would
    // otherwise shift into the sign bit of an int.
    const uint32_t u = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                       static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    return static_cast<int32_t>(u);
}

void PutText(uint8_t* p, const std::string& s, size_t max) {
    const size_t n = std::min(s.size(), max);
    // The count must fit one byte, so max may not exceed 255. The field takes max + 1 bytes: the
    // sender's 18 characters at 221 end at 239, just before the tail magic.
    p[0] = static_cast<uint8_t>(n);
    std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), p + 1);
}

std::string GetText(const uint8_t* p, size_t max) {
    const size_t n = std::min<size_t>(p[0], max);
    return std::string(reinterpret_cast<const char*>(p + 1), n);
}

}  // namespace

TNetRecordBytes WriteNetRecord(const TNetRecord& r) {
    // Zeroing first defines the bytes no field writes: the two spare ones at 26 and the rest
    // behind short texts.
    TNetRecordBytes b{};
    Put32(&b[netofs::magic], r.magic);
    b[netofs::kind] = r.kind;
    b[netofs::origin] = r.origin;
    b[netofs::route] = r.route;
    b[netofs::sub] = r.sub;
    for (int i = 0; i < kRecordDataCount; ++i)
        b[netofs::data + static_cast<size_t>(i)] = static_cast<uint8_t>(r.data[i]);
    Put32(&b[netofs::valueA], r.valueA);
    Put32(&b[netofs::valueB], r.valueB);
    PutText(&b[netofs::text], r.text, kRecordTextMax);
    PutText(&b[netofs::sender], r.sender, kRecordSenderMax);
    Put32(&b[netofs::tailMagic], r.tailMagic);
    return b;
}

// The caller must supply at least kNetRecordSize readable bytes; no length is passed to check
// against.
TNetRecord ReadNetRecord(const uint8_t* b) {
    TNetRecord r;
    r.magic = Get32(b + netofs::magic);
    r.kind = b[netofs::kind];
    r.origin = b[netofs::origin];
    r.route = b[netofs::route];
    r.sub = b[netofs::sub];
    for (int i = 0; i < kRecordDataCount; ++i)
        r.data[i] = static_cast<int8_t>(b[netofs::data + static_cast<size_t>(i)]);
    r.valueA = Get32(b + netofs::valueA);
    r.valueB = Get32(b + netofs::valueB);
    r.text = GetText(b + netofs::text, kRecordTextMax);
    r.sender = GetText(b + netofs::sender, kRecordSenderMax);
    r.tailMagic = Get32(b + netofs::tailMagic);
    return r;
}

bool NetRecordIsNotice(const TNetRecord& r) {
    return r.magic == kNoticeDialog || r.magic == kNoticeBox || r.magic == kNoticeDebug;
}

// Both ends must match, so a notice never counts as intact.
bool NetRecordIntact(const TNetRecord& r) {
    return r.magic == kRecordMagic && r.tailMagic == kRecordTailMagic;
}

std::string NetKindName(int kind) {
    // The order follows the record kinds 0 to 9, which index this table directly.
    static const char* const kNames[] = {"CHATMSG",    "JOINREQ",    "JOINRESP", "CGINPUT",     "STATUSREQ",
                                         "STATUSRESP", "STATUSPUSH", "INFOPUSH", "SYNCHRONIZE", "REFRESH"};
    if (kind >= 0 && kind <= 9)
        return kNames[kind];
    if (kind == nkEmpty)
        return "EMPTY";
    return "TRANSFERERROR";
}
