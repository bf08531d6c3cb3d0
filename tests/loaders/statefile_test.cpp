// Dialog state files that are damaged or unusual: an over-long edit text, far more records than
// the dialog has elements, a record with a negative list count.
#include <gtest/gtest.h>

#include <fstream>

#include "framework/qlxapp.h"
#include "tests/support/fakes.h"

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A record of the state-file format for element n.
std::string Record(int n, const std::string& caption, int sel, const std::string& entries = "0|") {
    return ">|" + std::to_string(n) + "|1|1|" + caption + "|1|0|" + std::to_string(sel) + "|0|" + entries + "|";
}

TEST(StateFileLoader, AnOverLongTextIsCutToWhatTheEditFieldHoldsAndShows) {
    TempProgramFolder folder;
    RecordingMessageSink sink;
    const std::string file = folder.File("di_long.dco");
    const struct {
        int maxLength;
        size_t kept;  // characters the field shows after loading
    } cases[] = {
        {22, 22},      // the field's maximum length
        {5000, 1020},  // longer than the caption's four container pieces of 255 characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxLength);
        TQLXApplication app(false);
        const int d = app.CreateDialog(50, 50, 700, 500, false, "#loaders", false, 0, "", 1);
        const int name = app.CreateElement(ekEdit, 10, 10, "", 200, 0, static_cast<float>(c.maxLength), 1);
        const int check = app.CreateElement(ekCheckBox, 10, 50, "Eins", -1, -1, 0, 1);
        WriteFile(file,
                  "*|" + std::to_string(d) + "|" + Record(name, std::string(40000, 'x'), 0) + Record(check, "", 7));
        sink.shown.clear();
        EXPECT_TRUE(app.LoadDialogFile(d, file, 0));
        EXPECT_EQ(app.GetElementText(d, name), std::string(c.kept, 'x'));
        EXPECT_EQ(app.Element(d, check)->SelIndex, 7);
        // No error about the string container's room reaches the player.
        EXPECT_TRUE(sink.shown.empty()) << sink.shown.front().text;
    }
}

TEST(StateFileLoader, ReadingStopsAtTheDialogsElementCount) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    const int d = app.CreateDialog(50, 50, 700, 500, false, "#loaders", false, 0, "", 1);
    const int a = app.CreateElement(ekCheckBox, 10, 50, "Eins", -1, -1, 0, 1);
    const int b = app.CreateElement(ekCheckBox, 10, 80, "Zwei", -1, -1, 0, 1);
    // The two records of the dialog, then records beyond its elements; the last of them is
    // damaged, which a reader going on to the end would log.
    std::string bytes = "*|" + std::to_string(d) + "|" + Record(a, "", 3) + Record(b, "", 5);
    for (int n = 3; n <= 2000; ++n)
        bytes += Record(n, "", n);
    bytes += ">|x|";
    const std::string file = folder.File("di_many.dco");
    WriteFile(file, bytes);
    EXPECT_FALSE(app.LoadDialogFile(d, file, 0));
    EXPECT_EQ(app.Element(d, a)->SelIndex, 3);
    EXPECT_EQ(app.Element(d, b)->SelIndex, 5);
    EXPECT_EQ(folder.Read("proto3.txt").find("damaged"), std::string::npos) << folder.Read("proto3.txt");
}

TEST(StateFileLoader, ANegativeListCountCostsTheListAlone) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    const int d = app.CreateDialog(50, 50, 700, 500, false, "#loaders", false, 0, "", 1);
    const int a = app.CreateElement(ekCheckBox, 10, 50, "Eins", -1, -1, 0, 1);
    const int b = app.CreateElement(ekCheckBox, 10, 80, "Zwei", -1, -1, 0, 1);
    const std::string file = folder.File("di_neg.dco");
    WriteFile(file, "*|" + std::to_string(d) + "|" + Record(a, "", 4, "-3|") + Record(b, "", 6));
    EXPECT_TRUE(app.LoadDialogFile(d, file, 0));
    EXPECT_EQ(app.Element(d, a)->SelIndex, 4);
    EXPECT_EQ(app.Element(d, b)->SelIndex, 6);
    EXPECT_NE(folder.Read("proto3.txt").find("element 1, list count \"-3\" skipped"), std::string::npos)
        << folder.Read("proto3.txt");
}

}  // namespace
