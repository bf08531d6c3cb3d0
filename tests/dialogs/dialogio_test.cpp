// The byte layout of dialog, element and fade records.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/qlxapp.h"
#include "framework/qlxdialogio.h"
#include "tests/support/fakes.h"

namespace {

// Low byte first. The cast to int16_t brings the sign back: the bytes FB FF make 0xFFFB, which
// reads as -5.
int16_t I16At(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}
// The top byte is widened to unsigned before the shift, since a byte of 0x80 or more shifted by 24
// does not fit into a signed int.
int32_t I32At(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
                                (static_cast<uint32_t>(b[at + 3]) << 24));
}
// Copies the bits with memcpy, because reading an integer through a float pointer would break the
// aliasing rules.
float F32At(const std::vector<uint8_t>& b, size_t at) {
    const uint32_t u = static_cast<uint32_t>(I32At(b, at));
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

TEST(DialogRecord, FadeLayout) {
    TQLXFade f;
    f.shown = 1;
    f.target = 0;
    f.duration = 350;
    // The highest bit is set, so a start time that loses its unsigned value on the way would show
    // up.
    f.start = 0xA1B2C3D4u;
    f.direction = 2;
    f.alpha = 0.25f;
    // The buffer is filled with 0xEE beforehand, so the reserved byte can only read 0 if the
    // writer really stores it.
    std::vector<uint8_t> b(kFadeRecordSize, 0xEE);
    WriteFadeRecord(f, b.data());
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[2], 0);  // reserved
    EXPECT_EQ(I32At(b, 4), 350);
    EXPECT_EQ(static_cast<uint32_t>(I32At(b, 8)), 0xA1B2C3D4u);
    EXPECT_EQ(I32At(b, 12), 2);
    EXPECT_FLOAT_EQ(F32At(b, 16), 0.25f);
}

TEST(DialogRecord, DialogAndElementOffsets) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    const int d = app.CreateDialog(-5, 20, 300, 200, true, "Optionen", true, 7, "", 1);
    const int list = app.CreateElement(ekListBox, 11, 22, "abc", 280, 125, 0, 1);
    app.AddString(list, "x", 0);
    app.SetSelIndex(d, list, 1);
    app.SetTopIndex(d, list, -3);
    TQLXDialog& dialog = *app.Dialog(d);
    // Values that differ from one another, partly negative, so that a field written to a wrong
    // offset or without its sign is noticed.
    dialog.dialogBelow = 4;
    dialog.keepOpen = 1;
    dialog.designWidth = 123456;
    dialog.El(list).variant = -2;
    dialog.El(list).buttonKind = 12;
    dialog.El(list).fitWidth = 999;
    dialog.El(list).fade.alpha = 0.5f;
    // A callback is set on purpose: its bytes in the record must be 0 all the same, as a function
    // of the running program means nothing in stored data.
    dialog.El(list).drawCallback = [](int, int) {};
    const std::vector<uint8_t> b = WriteDialogRecord(dialog);
    ASSERT_EQ(b.size(), 39928u);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(I16At(b, 2), -5);
    EXPECT_EQ(I16At(b, 6), 300);
    EXPECT_FLOAT_EQ(F32At(b, 12), dialog.colour[0]);
    // The element count follows the space for 138 elements: 32 + 138 * 288 = 39776.
    EXPECT_EQ(I16At(b, 39776), dialog.elementCount);
    EXPECT_EQ(b[39785], 1);
    EXPECT_EQ(I16At(b, 39786), 4);
    EXPECT_EQ(b[39788], 8);
    EXPECT_EQ(std::string(b.begin() + 39789, b.begin() + 39797), "Optionen");
    EXPECT_EQ(b[39893], 1);
    EXPECT_EQ(I16At(b, 39894), 7);
    EXPECT_EQ(I32At(b, 39920), 123456);
    // Elements follow a 32-byte head at 288 bytes each, numbered from 1. The list is element 2
    // behind the title, so it begins at 32 + 288 = 320.
    const size_t e = 32 + static_cast<size_t>(list - 1) * 288;
    EXPECT_EQ(b[e + 0], ekListBox);
    EXPECT_EQ(I16At(b, e + 2), 11);
    EXPECT_EQ(I16At(b, e + 4), 22);
    EXPECT_EQ(b[e + 8], 3);
    EXPECT_EQ(std::string(b.begin() + static_cast<long>(e) + 9, b.begin() + static_cast<long>(e) + 12), "abc");
    EXPECT_EQ(I16At(b, e + 94), 24);
    EXPECT_EQ(I32At(b, e + 96), 280);
    EXPECT_EQ(I16At(b, e + 118), 1);
    EXPECT_EQ(I16At(b, e + 120), -3);
    EXPECT_FLOAT_EQ(F32At(b, e + 132), -100.0f);
    // The link count stands behind the links, which take one signed byte each from offset 142; 80
    // of them fit before 222.
    EXPECT_EQ(b[e + 222], 3);
    EXPECT_EQ(static_cast<int8_t>(b[e + 142]), list + 1);
    EXPECT_EQ(I32At(b, e + 224), dialog.El(list).textBlock);
    EXPECT_EQ(I16At(b, e + 228), 200);
    EXPECT_EQ(I16At(b, e + 232), 1);
    EXPECT_EQ(I16At(b, e + 240), 1);
    EXPECT_EQ(I16At(b, e + 242), -2);
    EXPECT_EQ(b[e + 244], 12);
    for (size_t i = 248; i < 256; ++i)
        EXPECT_EQ(b[e + i], 0) << "draw callback byte " << i;
    // The element's fade record begins at 256 and has its alpha at 16, as in FadeLayout above.
    EXPECT_FLOAT_EQ(F32At(b, e + 256 + 16), 0.5f);
    EXPECT_EQ(I32At(b, e + 280), 999);
    const size_t up = e + 288;  // the first part follows its list
    EXPECT_EQ(I16At(b, up + 140), list);
}

TEST(DialogRecord, RoundTripKeepsTheLiveCallback) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    const int d = app.CreateDialog(10, 20, 300, 200, false, "Runde", false, 0, "", 1);
    const int sp = app.CreateElement(ekSpinnerList, 10, 50, "HorList2", 150, 20, 0, 1);
    app.AddString(sp, "a", 0);
    app.SetTopIndex(d, sp, 1);
    app.SetElementHint(d, sp, "Hinweis");
    const std::vector<uint8_t> saved = WriteDialogRecord(*app.Dialog(d));

    TQLXDialog copy = *app.Dialog(d);
    int called = 0;
    // The record holds no callback, so reading must leave the one in the target alone. TopIndex
    // and x are changed as well, to prove that they do come from the record.
    copy.El(sp).drawCallback = [&](int, int) { ++called; };
    copy.El(sp).TopIndex = 0;
    copy.x = 99;
    std::string why;
    ASSERT_TRUE(ReadDialogRecord(saved.data(), saved.size(), copy, &why)) << why;
    EXPECT_EQ(copy.x, 10);
    EXPECT_EQ(copy.El(sp).TopIndex, 1);
    EXPECT_EQ(copy.El(sp).hint, "Hinweis");
    EXPECT_EQ(copy.El(sp).links, app.Dialog(d)->El(sp).links);
    ASSERT_TRUE(copy.El(sp).drawCallback);
    copy.El(sp).drawCallback(0, 0);
    EXPECT_EQ(called, 1);
    // Writing the copy again gives the same bytes even though it now carries a callback.
    EXPECT_EQ(WriteDialogRecord(copy), saved);
}

TEST(DialogRecord, BadRecordsAreRefusedAndChangeNothing) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    const int d = app.CreateDialog(10, 20, 300, 200, false, "Runde", false, 0, "", 1);
    const int b = app.AddElement(ekButton, 0, 0, "b");
    const std::vector<uint8_t> good = WriteDialogRecord(*app.Dialog(d));
    const size_t e = 32 + static_cast<size_t>(b - 1) * 288;
    // Each case spoils a single byte of a good record. Some go just past a limit, such as 27 for a
    // caption of at most 26 characters or 81 for 80 links. Others hit the high byte of a 16-bit
    // field: 0x40 there makes the element count at least 16384.
    struct Corruption {
        const char* what;
        size_t at;
        uint8_t value;
    } cases[] = {
        {"element kind", e + 0, 20},       {"caption length", e + 8, 27},
        {"link count", e + 222, 81},       {"controlling element", e + 141, 0x7F},
        {"element count", 39777, 0x40},    {"name length", 39788, 101},
        {"fade direction", 39896 + 12, 3},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.at] = c.value;
        TQLXDialog target = *app.Dialog(d);
        // A marker that is not in the record: if it is still 77 after the refusal, the reader did
        // not fill the target before it found the error.
        target.x = 77;
        std::string why;
        EXPECT_FALSE(ReadDialogRecord(bad.data(), bad.size(), target, &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_EQ(target.x, 77) << c.what;
    }
    // A record that is one byte short is refused too, and the caller may pass nullptr if it does
    // not want the reason.
    TQLXDialog target = *app.Dialog(d);
    EXPECT_FALSE(ReadDialogRecord(good.data(), good.size() - 1, target, nullptr));
}

}  // namespace
