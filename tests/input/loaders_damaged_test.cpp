// The loaders tried with damaged files: state files with over-long texts and stray separators,
// text files with empty lines between records, a one-digit table value, and a refused file that
// is put aside instead of being written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/qlxapp.h"
#include "framework/qlxtexts.h"
#include "platform/paths.h"
#include "shell/env.h"
#include "tests/support/fakes.h"

namespace {

// Binary mode hands back the bytes as they lie on disk, line ends included. A file that can't be
// opened yields an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before the
// next call reads them. An existing file is replaced, and a failed write goes unnoticed.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A record of the state-file format for element n.
std::string Record(int n, const std::string& caption, int sel) {
    // The caption goes in unescaped, which lets the tests place raw separators inside a record.
    // Record(2, "", 7) gives ">|2|1|1||1|0|7|0|0||", where the 7 is read back as SelIndex.
    return ">|" + std::to_string(n) + "|1|1|" + caption + "|1|0|" + std::to_string(sel) + "|0|0||";
}

// CreateElement is given no dialog number, so the dialog has to be created first. The 22 passed
// for the edit is the text length that the first test expects after cutting.
struct StateDialog {
    explicit StateDialog(TQLXApplication& app) {
        d = app.CreateDialog(50, 50, 700, 500, false, "#loaders", false, 0, "", 1);
        name = app.CreateElement(ekEdit, 10, 10, "", 200, 0, 22, 1);
        check1 = app.CreateElement(ekCheckBox, 10, 50, "Eins", -1, -1, 0, 1);
        check2 = app.CreateElement(ekCheckBox, 10, 80, "Zwei", -1, -1, 0, 1);
        check3 = app.CreateElement(ekCheckBox, 10, 110, "Drei", -1, -1, 0, 1);
    }
    int d = 0, name = 0, check1 = 0, check2 = 0, check3 = 0;
};

TEST(DamagedStateFile, OverLongEditTextIsCutToTheFieldOnReading) {
    TempProgramFolder folder;
    RecordingMessageSink sink;
    TQLXApplication app(false);
    const StateDialog s(app);
    const std::string file = folder.File("di_long.dco");
    const std::string longText(40000, 'x');
    // The text has 40004 characters. A second record follows it to show that the reader still
    // finds the next element after the overlong field.
    WriteFile(file, "*|" + std::to_string(s.d) + "|" + Record(s.name, "Anna" + longText, 0) + Record(s.check1, "", 7));
    EXPECT_TRUE(app.LoadDialogFile(s.d, file, 0));
    // The 4 letters of "Anna" and 18 of the x fill the field's 22 characters.
    EXPECT_EQ(app.GetElementText(s.d, s.name), "Anna" + std::string(18, 'x'));
    EXPECT_EQ(app.Element(s.d, s.check1)->SelIndex, 7);
    // The streamed text is evaluated only when the check fails, that is when a message was shown,
    // so front() has an entry to return.
    EXPECT_TRUE(sink.shown.empty()) << sink.shown.front().text;
    EXPECT_NE(folder.Read("proto3.txt").find("element 1, text beyond the field's length"), std::string::npos);
    // Written back, the text is the cut one.
    app.WriteDialogFile(s.d, file);
    EXPECT_LT(ReadFile(file).size(), 200u);
}

TEST(DamagedStateFile, AStraySeparatorCostsOnlyItsOwnRecord) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    const StateDialog s(app);
    const std::string file = folder.File("di_gt.dco");
    const struct {
        const char* what;
        std::string name;  // the name record's caption field as typed into the file
        std::string wantName;
    } cases[] = {
        {"a '>' inside the text", "Jo>ey", "Jo>ey"},
        {"a '>|' inside the text", "Jo>|ey", ""},
        {"a '<' inside the text", "Jo<ey", "Jo<ey"},
    };
    // Each case gets its own application, so a value loaded by one case can't satisfy the next.
    for (const auto& c : cases) {
        TQLXApplication fresh(false);
        const StateDialog f(fresh);
        // With "Jo>|ey" the ">|" in the text reads as the start of another record: the first piece
        // ends after "Jo" and the second begins with "ey", which is no element number. The name
        // then keeps its built, empty text, while the three check boxes still get 3, 5 and 9.
        WriteFile(file, "*|" + std::to_string(f.d) + "|" + Record(f.name, c.name, 0) + Record(f.check1, "", 3) +
                            Record(f.check2, "", 5) + Record(f.check3, "", 9));
        fresh.LoadDialogFile(f.d, file, 0);
        EXPECT_EQ(fresh.GetElementText(f.d, f.name), c.wantName) << c.what;
        EXPECT_EQ(fresh.Element(f.d, f.check1)->SelIndex, 3) << c.what;
        EXPECT_EQ(fresh.Element(f.d, f.check2)->SelIndex, 5) << c.what;
        EXPECT_EQ(fresh.Element(f.d, f.check3)->SelIndex, 9) << c.what;
    }
    // Records go to the element their number names, whatever their order.
    TQLXApplication fresh(false);
    const StateDialog f(fresh);
    WriteFile(file, "*|" + std::to_string(f.d) + "|" + Record(f.check3, "", 9) + Record(f.check1, "", 3));
    // The result is false although both records are applied, so a caller can't take false to mean
    // that the dialog was left unchanged.
    EXPECT_FALSE(fresh.LoadDialogFile(f.d, file, 0));
    EXPECT_EQ(fresh.Element(f.d, f.check1)->SelIndex, 3);
    // No record names this element, so it keeps the value it was built with.
    EXPECT_EQ(fresh.Element(f.d, f.check2)->SelIndex, 0);
    EXPECT_EQ(fresh.Element(f.d, f.check3)->SelIndex, 9);
}

TEST(DamagedTextFile, EmptyLinesBetweenRecordsAreSkipped) {
    const std::string file =
        "\r\nf_a#1#Eins#One\r\n\r\n\r\nf_b#2#Zwei#Two\r\n\r\nf_c#3#Drei#Three\r\n\r\n";
    // Starting at -1 shows that the 0 expected below was written by the call.
    int cut = -1;
    const auto records = SplitTextRecords(file, 4, &cut);
    // Asserted, not just expected, because the lines below index into the result.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(cut, 0);
    EXPECT_EQ(records[1], (std::vector<std::string>{"f_b", "2", "Zwei", "Two"}));
    EXPECT_EQ(records[2], (std::vector<std::string>{"f_c", "3", "Drei", "Three"}));
}

TEST(DamagedTextFile, MessagesAndFragmentsWithEmptyLinesLoadWhole) {
    TempProgramFolder folder;
    // WriteFile creates no folders, so the directory must exist first.
    std::filesystem::create_directories("data/local");
    WriteFile("data/local/messages.txt",
              "mb_ok#6#Titel#Text eins#Title#Text one\r\n\r\nmb_yesno#7#Frage#Text zwei#Question#Text two\r\n");
    WriteFile("data/local/fragments.txt", "f_a#1#Eins#One\r\n\r\nf_b#2#Zwei#Two\r\n");
    TQLXApplication app(false);
    app.programFolder = folder.Path();
    app.LoadMessages();
    app.LoadFragments();
    // The second record is asked for in both files, since it is the one behind the empty line in
    // the fragments. A message is found by its number, a fragment by its name.
    EXPECT_EQ(app.MessageByNumber(7).text, "Text zwei");
    EXPECT_EQ(app.GetFragment("f_b"), "Zwei");
}

TEST(DamagedParamFile, OneDigitValueIsReadAndLogged) {
    TTableParams p;
    std::string problems;
    ReadParamText("rund=3 gray=45", p, problems);
    EXPECT_EQ(p.rund, 3);
    EXPECT_EQ(p.gray, 45);
    // The value 3 is used all the same; the odd length only leaves a line in the log. The
    // two-digit 45 leaves none.
    EXPECT_NE(problems.find("param.txt: rund=3 has one digit"), std::string::npos) << problems;
    EXPECT_EQ(problems.find("gray=45"), std::string::npos);
}

TEST(RefusedFile, IsKeptBesideWithoutOverwritingAnEarlierCopy) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    app.programFolder = folder.Path();
    const std::string file = folder.File("hs.dat");
    // With ".bad" already taken, the refused file has to go to ".bad2", and the older copy must
    // keep its content.
    WriteFile(file + ".bad", "older");
    WriteFile(file, "refused");
    EXPECT_TRUE(app.KeepRefusedFile(file, "wrong size"));
    EXPECT_EQ(ReadFile(file + ".bad"), "older");
    EXPECT_EQ(ReadFile(file + ".bad2"), "refused");
    // Once a copy is kept, the original name is free to be written again.
    EXPECT_TRUE(app.MayReplaceFile(file));
    EXPECT_NE(folder.Read("proto3.txt").find("hs.dat refused (wrong size); kept as " + file + ".bad2"),
              std::string::npos);
    // A file of which no copy can be kept is protected from being written over.
    EXPECT_FALSE(app.KeepRefusedFile(folder.File("missing.dco"), "damaged records"));
    EXPECT_FALSE(app.MayReplaceFile(folder.File("missing.dco")));
}

}  // namespace
