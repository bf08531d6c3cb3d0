// The string container and the addressing of element entries.
#include <gtest/gtest.h>

#include "framework/qlxapp.h"
#include "tests/support/fakes.h"

namespace {

// The folder and the sink are declared before the application, so they are built first and
// destroyed last, and remain available while it shuts down.
struct StringsFixture : ::testing::Test {
    TempProgramFolder folder;
    RecordingMessageSink sink;
    TQLXApplication app{false};
    int d = 0;
    // AddElement takes no dialog number; the elements the tests add belong to this dialog, the one
    // created last.
    void SetUp() override { d = app.CreateDialog(0, 0, 400, 300, false, "#t", false, 0, "", 1); }
};

TEST_F(StringsFixture, WritingOneEntryTwiceUsesOneCell) {
    const int e = app.AddElement(ekButton, 0, 0, "b");
    // Counted after AddElement, so that whatever the new element stores itself does not enter the
    // difference.
    const int texts = app.scon.textCount;
    app.SetContainerString("eins", d, e, 0);
    app.SetContainerString("zwei", d, e, 0);
    EXPECT_EQ(app.scon.textCount, texts + 1);
    EXPECT_EQ(app.GetContainerString(d, e, 0), "zwei");
}

TEST_F(StringsFixture, BlockBoundsAndOverflow) {
    // A button reserves one entry: its block holds entries 0 and 1.
    const int e = app.AddElement(ekButton, 0, 0, "b");
    app.SetContainerString("last", d, e, 1);
    EXPECT_EQ(app.GetContainerString(d, e, 1), "last");
    // Reading outside the block, above or below, yields the marker text kInvalidConPointer instead
    // of a neighbour's entry.
    EXPECT_EQ(app.GetContainerString(d, e, 2), kInvalidConPointer);
    EXPECT_EQ(app.GetContainerString(d, e, -1), kInvalidConPointer);
    const int texts = app.scon.textCount;
    app.SetContainerString("over", d, e, 2);
    // A write past the end stores nothing and reports exactly one message.
    EXPECT_EQ(app.scon.textCount, texts);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, "QLXStringContainer Error: \rOverflow at d" + std::to_string(d) + ".e" +
                                      std::to_string(e) + ".i" + std::to_string(app.Element(d, e)->textBlock));
}

TEST_F(StringsFixture, ReserveWithZeroGivesOneEntry) {
    const int before = app.scon.slotCount;
    const int last = app.ReserveStrings(0);
    // Slots are numbered from 0, so the one new slot has the number that the count had before.
    EXPECT_EQ(last, before);
    EXPECT_EQ(app.scon.slotCount, before + 1);
    app.StoreString("x", last);
    EXPECT_EQ(app.FetchString(last), "x");
    EXPECT_EQ(app.FetchString(0), "");
}

TEST_F(StringsFixture, PairedTextsAddressTheSecondTextThroughDialogPlus1000) {
    const int e = app.CreateElement(ekListBox, 0, 0, "highlight", 200, 100, 0, 1);
    ASSERT_TRUE(app.Element(d, e)->pairedTexts);
    app.SetContainerString("first", d, e, 3);
    app.SetContainerString("second", d + 1000, e, 3);
    const int block = app.Element(d, e)->textBlock;
    // Paired entries take two slots each, counted downwards from the block: entry 3 has its first
    // text at block - 2 * 3 and its second one slot lower, at block - 7.
    EXPECT_EQ(app.FetchString(block - 6), "first");
    EXPECT_EQ(app.FetchString(block - 7), "second");
    EXPECT_EQ(app.GetContainerString(d + 1000, e, 3), "second");
}

TEST_F(StringsFixture, TextsAreCutTo255) {
    const int slot = app.ReserveStrings(0);
    // Texts longer than 255 characters are shortened without an error: 300 go in and 255 come
    // back.
    app.StoreString(std::string(300, 'a'), slot);
    EXPECT_EQ(app.FetchString(slot).size(), 255u);
}

}  // namespace
