// A saved game's dialog record whose text block of an element was damaged: the element keeps
// reading and writing its own texts, never those of another element.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "framework/qlxapp.h"
#include "tests/support/fakes.h"

namespace {

// Offsets in the dialog record: the elements from byte 32, 288 bytes each; the text block (i32)
// and its size (i16) at 224 and 228 of an element.
constexpr size_t kElements = 32, kElementSize = 288, kTextBlock = 224, kBlockSize = 228;

void PutLE(std::string& bytes, size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DialogRecordTextBlock, AnElementKeepsItsOwnTextsWhateverBlockTheFileNames) {
    TempProgramFolder folder;
    RecordingMessageSink sink;
    const std::string longCaption = "Mit dem Herz-Buben ansagen und dann weiterspielen";
    const std::string longerCaption = std::string(300, 'w');
    const struct {
        const char* what;
        bool otherBlock;  // the button's block is the list's block
        int blockSize;    // the block size written into the file
    } cases[] = {
        {"another element's block", true, 4},
        {"another element's block, far larger", true, 32767},
        {"its own block, far larger", false, 32767},
        {"a block that does not exist", false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TQLXApplication app(false);
        const int d = app.CreateDialog(50, 50, 700, 500, false, "Tisch", false, 0, "", 1);
        const int button = app.CreateElement(ekButton, 10, 10, longCaption, 300, 36, 0, 1);
        const int list = app.CreateElement(ekListBox, 10, 60, "", 200, 120, 0, 1);
        for (const char* s : {"Eins", "Zwei", "Drei", "Vier", "Fuenf", "Sechs", "Sieben"})
            app.AddString(list, s, 0);
        ASSERT_EQ(app.Element(d, button)->caption, "@scon");
        const std::string file = folder.File("tisch.dlg");
        ASSERT_TRUE(app.SaveDialogRecord(d, file));
        std::string bytes = ReadAll(file);
        const size_t at = kElements + static_cast<size_t>(button - 1) * kElementSize;
        const int32_t block = c.otherBlock            ? app.Element(d, list)->textBlock
                              : c.blockSize == -1     ? 9999999
                                                      : app.Element(d, button)->textBlock;
        PutLE(bytes, at + kTextBlock, static_cast<uint32_t>(block), 4);
        PutLE(bytes, at + kBlockSize, static_cast<uint32_t>(c.blockSize == -1 ? 4 : c.blockSize), 2);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

        EXPECT_TRUE(app.LoadDialogRecord(d, file));
        // The button shows its own caption, not the list's entries.
        EXPECT_EQ(app.GetElementText(d, button), longCaption);
        // A longer caption afterwards goes into the button's own block: the list is untouched and
        // no error about the string container reaches the player.
        app.SetElementText(d, button, 0, longerCaption);
        EXPECT_EQ(app.GetElementText(d, button), longerCaption);
        EXPECT_EQ(app.GetListString(d, list, 1), "Eins");
        EXPECT_EQ(app.GetListString(d, list, 2), "Zwei");
        EXPECT_EQ(app.GetListString(d, list, 7), "Sieben");
        EXPECT_TRUE(sink.shown.empty()) << sink.shown.front().text;
        sink.shown.clear();
    }
}

}  // namespace
