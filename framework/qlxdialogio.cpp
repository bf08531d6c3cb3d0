/*
 * Converts fades, elements and whole dialogs to and from fixed-size records with the low byte
 * first, each field at a fixed offset that the static asserts tie to its neighbours. Writing goes
 * through a bounds-checked writer that starts from zeroed bytes; a dialog record holds all 138
 * element records, used or not. Reading fills a temporary object and replaces the caller's only
 * once every check has passed, so a refused element or dialog record changes nothing and can give
 * its reason as text. Draw callbacks are not stored: the reader carries them over from the object
 * being replaced.
 */
#include "framework/qlxdialogio.h"

#include <cstring>
#include <stdexcept>

namespace {

// Writes into a record of known size; every write is checked against the record's end.
class RecordWriter {
public:
    // Clearing first gives gaps between fields, unused text bytes and unwritten fields a defined
    // value of 0. It wipes only its own range, so an element's writer does not disturb the dialog
    // record around it.
    RecordWriter(uint8_t* out, size_t size) : out_(out), size_(size) { std::memset(out_, 0, size_); }
    void U8(size_t at, uint8_t v) { Bytes(at, &v, 1); }
    void I16(size_t at, int16_t v) { U16(at, static_cast<uint16_t>(v)); }
    // Written byte by byte, so the record is the same on any machine: 0x1234 is stored as 34 12.
    void U16(size_t at, uint16_t v) {
        const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
        Bytes(at, b, 2);
    }
    void U32(size_t at, uint32_t v) {
        const uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 24)};
        Bytes(at, b, 4);
    }
    void I32(size_t at, int32_t v) { U32(at, static_cast<uint32_t>(v)); }
    // Stores the bit pattern, not a converted number; memcpy is the permitted way to view a float
    // as an integer.
    void F32(size_t at, float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(at, u);
    }
    // A ShortString[n]: length byte, then up to n characters, n + 1 bytes in all.
    void Short(size_t at, size_t n, const std::string& s) {
        // Longer text is cut without notice. The limit n must not exceed 255, since the length has
        // one byte; the fields here use 26 and 100.
        const size_t len = s.size() < n ? s.size() : n;
        U8(at, static_cast<uint8_t>(len));
        Bytes(at + 1, reinterpret_cast<const uint8_t*>(s.data()), len);
    }
    void Bytes(size_t at, const uint8_t* b, size_t n) {
        // A field past the end means a wrong offset in the code, not bad data, hence an exception
        // instead of a false answer.
        if (at + n > size_)
            throw std::logic_error("record field beyond the record's end");
        std::memcpy(out_ + at, b, n);
    }

private:
    // Borrowed: the buffer must outlive the writer and have room for size_ bytes.
    uint8_t* out_;
    size_t size_;
};

// This reader and the ones below do not check the end of the data; the caller must hand over a
// complete record.
uint8_t U8(const uint8_t* in, size_t at) {
    return in[at];
}
uint16_t U16(const uint8_t* in, size_t at) {
    return static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
}
// The cast restores the sign: the bytes FF FF give -1, the value a dialog has with none below it.
int16_t I16(const uint8_t* in, size_t at) {
    return static_cast<int16_t>(U16(in, at));
}
uint32_t U32(const uint8_t* in, size_t at) {
    // Each byte is widened to unsigned before its shift; as a plain int, a high byte of 128 or
    // more would be shifted into the sign bit.
    return static_cast<uint32_t>(in[at]) | (static_cast<uint32_t>(in[at + 1]) << 8) |
           (static_cast<uint32_t>(in[at + 2]) << 16) | (static_cast<uint32_t>(in[at + 3]) << 24);
}
int32_t I32(const uint8_t* in, size_t at) {
    return static_cast<int32_t>(U32(in, at));
}
float F32(const uint8_t* in, size_t at) {
    const uint32_t u = U32(in, at);
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}
// Refuses a length above the field's n before copying, which keeps the read inside the field: 27
// in a 26-character caption fails and leaves the string as it was.
bool Short(const uint8_t* in, size_t at, size_t n, std::string& s) {
    const size_t len = in[at];
    if (len > n)
        return false;
    s.assign(reinterpret_cast<const char*>(in + at + 1), len);
    return true;
}

// Dialog record offsets.
constexpr size_t kDlgExists = 0, kDlgVisible = 1, kDlgX = 2, kDlgY = 4, kDlgWidth = 6, kDlgHeight = 8, kDlgColour = 12,
                 kDlgElementCount = 39776, kDlgEditElement = 39778, kDlgInputElement = 39780,
                 kDlgRememberedFocus = 39782, kDlgActiveOnly = 39785, kDlgBelow = 39786, kDlgName = 39788,
                 kDlgBackground = 39890, kDlgGlow = 39892, kDlgKeepOpen = 39893, kDlgBorder = 39894, kDlgFade = 39896,
                 kDlgDesignX = 39916, kDlgDesignWidth = 39920;
// 138 elements of 288 bytes take 39744, and with the 32 bytes in front of them they end exactly at
// 39776. Changing kMaxElements or the element size breaks the build here instead of shifting saved
// data.
static_assert(kDialogElementsOffset + kMaxElements * kElementRecordSize == kDlgElementCount);
// Length byte, 100 characters and one spare byte: 39788 + 102 = 39890, which keeps the 16-bit
// field after it on an even offset.
static_assert(kDlgName + 1 + kDialogNameLength + 1 == kDlgBackground);
static_assert(kDlgFade + kFadeRecordSize == kDlgDesignX);
// The last four bytes belong to no field and stay zero.
static_assert(kDlgDesignWidth + 4 + 4 == kDialogRecordSize);

// Element record offsets.
constexpr size_t kElKind = 0, kElX = 2, kElY = 4, kElEnabled = 6, kElVisible = 7, kElCaption = 8, kElHint = 35,
                 kElThird = 62, kElMouseState = 90, kElTab = 92, kElIcon = 94, kElWidth = 96, kElHeight = 100,
                 kElThumb = 104, kElRelief = 108, kElChecked = 116, kElEditMark = 117, kElSelIndex = 118,
                 kElTopIndex = 120, kElVisibleRows = 122, kElEditWidth = 124, kElVisibleChars = 126, kElMousePos = 128,
                 kElColumns = 130, kElScrollOffset = 132, kElTextScale = 136, kElControlling = 140, kElLinks = 142,
                 kElLinkCount = 222, kElTextBlock = 224, kElBlockSize = 228, kElPaired = 230, kElStringscount = 232,
                 kElScrollTotal = 240, kElVariant = 242, kElButtonKind = 244, kElDrawCallback = 248, kElFade = 256,
                 kElDesignX = 276, kElFitWidth = 280;
static_assert(kElCaption + 1 + kInlineTextLength == kElHint);
static_assert(kElHint + 1 + kInlineTextLength == kElThird);
static_assert(kElThird + 1 + kInlineTextLength + 1 == kElMouseState);
// One byte for each link, which is why a link cannot go beyond 127 although elements run to 138.
static_assert(kElLinks + kMaxLinks == kElLinkCount);
static_assert(kElDrawCallback + 8 == kElFade);
static_assert(kElFade + kFadeRecordSize == kElDesignX);
static_assert(kElFitWidth + 4 + 4 == kElementRecordSize);

// Bytes 2 and 3 are left out so that the duration starts on a multiple of four; the whole fade
// takes 20 bytes.
void WriteFade(RecordWriter& w, size_t at, const TQLXFade& f) {
    w.U8(at + 0, f.shown);
    w.U8(at + 1, f.target);
    w.I32(at + 4, f.duration);
    w.U32(at + 8, f.start);
    w.I32(at + 12, f.direction);
    w.F32(at + 16, f.alpha);
}

// Only the direction is judged, as it must be 0, 1 or 2. On failure the caller's fade is left
// alone.
bool ReadFade(const uint8_t* in, TQLXFade& f) {
    TQLXFade r;
    r.shown = U8(in, 0);
    r.target = U8(in, 1);
    r.duration = I32(in, 4);
    r.start = U32(in, 8);
    r.direction = I32(in, 12);
    r.alpha = F32(in, 16);
    if (r.direction < 0 || r.direction > 2)
        return false;
    f = r;
    return true;
}

// Answers false in every case, so a check can report and leave in one statement; callers not
// interested in the reason may pass null.
bool Fail(std::string* why, const std::string& text) {
    if (why)
        *why = text;
    return false;
}

}  // namespace

void WriteFadeRecord(const TQLXFade& fade, uint8_t* out) {
    RecordWriter w(out, kFadeRecordSize);
    WriteFade(w, 0, fade);
}

// Has no way to report failure: with a bad direction the fade keeps its earlier values and is set
// to idle.
void ReadFadeRecord(const uint8_t* in, TQLXFade& fade) {
    if (!ReadFade(in, fade))
        fade.direction = 0;
}

// The buffer must hold kElementRecordSize bytes. The fields secret, breakByInk and lineStep are
// not written, so they are 0 in an element that is read back.
void WriteElementRecord(const TQLXElement& el, uint8_t* out) {
    RecordWriter w(out, kElementRecordSize);
    w.U8(kElKind, el.kind);
    w.I16(kElX, el.x);
    w.I16(kElY, el.y);
    w.U8(kElEnabled, el.enabled);
    w.U8(kElVisible, el.visible);
    w.Short(kElCaption, kInlineTextLength, el.caption);
    w.Short(kElHint, kInlineTextLength, el.hint);
    w.Short(kElThird, kInlineTextLength, el.thirdText);
    w.I16(kElMouseState, el.mouseState);
    w.I16(kElTab, el.tabNumber);
    w.I16(kElIcon, el.iconNumber);
    w.I32(kElWidth, el.width);
    w.I32(kElHeight, el.height);
    w.I32(kElThumb, el.thumbLength);
    w.F32(kElRelief, el.relief);
    w.U8(kElChecked, el.checked);
    w.U8(kElEditMark, el.editMark);
    w.I16(kElSelIndex, el.SelIndex);
    w.I16(kElTopIndex, el.TopIndex);
    w.I16(kElVisibleRows, el.visibleRows);
    w.I16(kElEditWidth, el.editWidth);
    w.I16(kElVisibleChars, el.visibleChars);
    w.I16(kElMousePos, el.mousePosition);
    w.I16(kElColumns, el.columns);
    w.F32(kElScrollOffset, el.scrollOffset);
    w.F32(kElTextScale, el.textScale);
    w.I16(kElControlling, el.controlling);
    // Links beyond the 80th are dropped, since the next one would land on the count byte at 222.
    const size_t links = el.links.size() < static_cast<size_t>(kMaxLinks) ? el.links.size() : kMaxLinks;
    // The number has to fit a signed byte: 128 would be stored as -128, and ReadElementRecord
    // would then refuse the whole element.
    for (size_t i = 0; i < links; ++i)
        w.U8(kElLinks + i, static_cast<uint8_t>(static_cast<int8_t>(el.links[i])));
    w.U8(kElLinkCount, static_cast<uint8_t>(links));
    w.I32(kElTextBlock, el.textBlock);
    w.I16(kElBlockSize, el.blockSize);
    w.U8(kElPaired, el.pairedTexts);
    w.I16(kElStringscount, el.Stringscount);
    w.I16(kElScrollTotal, el.scrollTotal);
    w.I16(kElVariant, el.variant);
    w.U8(kElButtonKind, el.buttonKind);
    // The draw callback's eight bytes stay zero: a code address has no meaning in a file.
    WriteFade(w, kElFade, el.fade);
    w.I32(kElDesignX, el.designX);
    w.I32(kElFitWidth, el.fitWidth);
}

// Needs kElementRecordSize readable bytes, as no size is passed. On failure the element stays
// unchanged.
bool ReadElementRecord(const uint8_t* in, TQLXElement& element, std::string* why) {
    TQLXElement el;
    el.kind = U8(in, kElKind);
    if (el.kind > ekTabControl)
        return Fail(why, "element kind " + std::to_string(el.kind));
    el.x = I16(in, kElX);
    el.y = I16(in, kElY);
    el.enabled = U8(in, kElEnabled);
    el.visible = U8(in, kElVisible);
    if (!Short(in, kElCaption, kInlineTextLength, el.caption) || !Short(in, kElHint, kInlineTextLength, el.hint) ||
        !Short(in, kElThird, kInlineTextLength, el.thirdText))
        return Fail(why, "text longer than its field");
    el.mouseState = I16(in, kElMouseState);
    el.tabNumber = I16(in, kElTab);
    el.iconNumber = I16(in, kElIcon);
    el.width = I32(in, kElWidth);
    el.height = I32(in, kElHeight);
    el.thumbLength = I32(in, kElThumb);
    el.relief = F32(in, kElRelief);
    el.checked = U8(in, kElChecked);
    el.editMark = U8(in, kElEditMark);
    el.SelIndex = I16(in, kElSelIndex);
    el.TopIndex = I16(in, kElTopIndex);
    el.visibleRows = I16(in, kElVisibleRows);
    el.editWidth = I16(in, kElEditWidth);
    el.visibleChars = I16(in, kElVisibleChars);
    el.mousePosition = I16(in, kElMousePos);
    el.columns = I16(in, kElColumns);
    el.scrollOffset = F32(in, kElScrollOffset);
    el.textScale = F32(in, kElTextScale);
    el.controlling = I16(in, kElControlling);
    if (el.controlling < 0 || el.controlling > kMaxElements)
        return Fail(why, "controlling element out of range");
    const int links = U8(in, kElLinkCount);
    // Checked before the loop; a larger count would read the fields after the links as if they
    // were links.
    if (links > kMaxLinks)
        return Fail(why, "more than 80 links");
    for (int i = 0; i < links; ++i) {
        // Read as signed, so a byte of 200 becomes -56 and is refused along with 0.
        const int l = static_cast<int8_t>(U8(in, kElLinks + static_cast<size_t>(i)));
        if (l < 1 || l > kMaxLinkedElement)
            return Fail(why, "linked element out of range");
        el.links.push_back(static_cast<int16_t>(l));
    }
    el.textBlock = I32(in, kElTextBlock);
    el.blockSize = I16(in, kElBlockSize);
    el.pairedTexts = U8(in, kElPaired);
    el.Stringscount = I16(in, kElStringscount);
    el.scrollTotal = I16(in, kElScrollTotal);
    el.variant = I16(in, kElVariant);
    el.buttonKind = U8(in, kElButtonKind);
    if (!ReadFade(in + kElFade, el.fade))
        return Fail(why, "fade direction out of range");
    el.designX = I32(in, kElDesignX);
    el.fitWidth = I32(in, kElFitWidth);
    // Must come before the assignment below, which replaces every field and would otherwise leave
    // the element without its callback.
    el.drawCallback = element.drawCallback;
    element = std::move(el);
    return true;
}

// The result has the same size however many elements are in use.
std::vector<uint8_t> WriteDialogRecord(const TQLXDialog& d) {
    std::vector<uint8_t> out(kDialogRecordSize);
    RecordWriter w(out.data(), out.size());
    w.U8(kDlgExists, d.exists);
    w.U8(kDlgVisible, d.visible);
    w.I16(kDlgX, d.x);
    w.I16(kDlgY, d.y);
    w.I16(kDlgWidth, d.width);
    w.I16(kDlgHeight, d.height);
    for (size_t i = 0; i < 4; ++i)
        w.F32(kDlgColour + 4 * i, d.colour[i]);
    for (size_t e = 0; e < static_cast<size_t>(kMaxElements); ++e) {
        const size_t at = kDialogElementsOffset + e * kElementRecordSize;
        // The element gets a writer of its own that knows only its own 288 bytes, so its place in
        // the dialog record is checked here. The last one starts at 39488 and ends at 39776, just
        // within the limit.
        if (at + kElementRecordSize > kDlgElementCount)
            throw std::logic_error("element beyond its area");
        WriteElementRecord(d.elements[e], out.data() + at);
    }
    w.I16(kDlgElementCount, d.elementCount);
    w.I16(kDlgEditElement, d.editElement);
    w.I16(kDlgInputElement, d.inputElement);
    w.I16(kDlgRememberedFocus, d.rememberedFocus);
    w.U8(kDlgActiveOnly, d.activeOnly);
    w.I16(kDlgBelow, d.dialogBelow);
    w.Short(kDlgName, kDialogNameLength, d.name);
    w.I16(kDlgBackground, d.background);
    w.U8(kDlgGlow, d.glowFrame);
    w.U8(kDlgKeepOpen, d.keepOpen);
    w.I16(kDlgBorder, d.border);
    WriteFade(w, kDlgFade, d.fade);
    w.I32(kDlgDesignX, d.designX);
    w.I32(kDlgDesignWidth, d.designWidth);
    return out;
}

bool ReadDialogRecord(const uint8_t* data, size_t size, TQLXDialog& dialog, std::string* why) {
    // The one size check for everything below: the readers rely on it, including those for the
    // nested elements.
    if (!data || size != kDialogRecordSize)
        return Fail(
            why, "dialog record of " + std::to_string(size) + " bytes instead of " + std::to_string(kDialogRecordSize));
    TQLXDialog d;
    d.exists = U8(data, kDlgExists);
    d.visible = U8(data, kDlgVisible);
    d.x = I16(data, kDlgX);
    d.y = I16(data, kDlgY);
    d.width = I16(data, kDlgWidth);
    d.height = I16(data, kDlgHeight);
    for (size_t i = 0; i < 4; ++i)
        d.colour[i] = F32(data, kDlgColour + 4 * i);
    d.elementCount = I16(data, kDlgElementCount);
    if (d.elementCount < 0 || d.elementCount > kMaxElements)
        return Fail(why, "element count " + std::to_string(d.elementCount));
    // Slots beyond the element count are checked as well, so a bad value in an unused one refuses
    // the whole dialog. The reason names the element counted from 1.
    for (size_t e = 0; e < static_cast<size_t>(kMaxElements); ++e) {
        // ReadElementRecord keeps the callback of the element it fills, which is this temporary
        // one, so the caller's callback has to be put there first.
        d.elements[e].drawCallback = dialog.elements[e].drawCallback;
        std::string reason;
        if (!ReadElementRecord(data + kDialogElementsOffset + e * kElementRecordSize, d.elements[e], &reason))
            return Fail(why, "element " + std::to_string(e + 1) + ": " + reason);
    }
    d.editElement = I16(data, kDlgEditElement);
    d.inputElement = I16(data, kDlgInputElement);
    d.rememberedFocus = I16(data, kDlgRememberedFocus);
    // 0 is accepted, and the upper limit is the number of slots, not this dialog's element count.
    for (int16_t v : {d.editElement, d.inputElement, d.rememberedFocus})
        if (v < 0 || v > kMaxElements)
            return Fail(why, "element index " + std::to_string(v) + " out of range");
    d.activeOnly = U8(data, kDlgActiveOnly);
    d.dialogBelow = I16(data, kDlgBelow);
    // Only the lower limit can be judged here, because a single record does not say how many
    // dialogs there are.
    if (d.dialogBelow < -1)
        return Fail(why, "dialog below out of range");
    if (!Short(data, kDlgName, kDialogNameLength, d.name))
        return Fail(why, "name longer than its field");
    d.background = I16(data, kDlgBackground);
    d.glowFrame = U8(data, kDlgGlow);
    d.keepOpen = U8(data, kDlgKeepOpen);
    d.border = I16(data, kDlgBorder);
    if (!ReadFade(data + kDlgFade, d.fade))
        return Fail(why, "fade direction out of range");
    d.designX = I32(data, kDlgDesignX);
    d.designWidth = I32(data, kDlgDesignWidth);
    // The caller's dialog changes here for the first time. The header style is not in the record
    // and so returns to 0.
    dialog = std::move(d);
    return true;
}
