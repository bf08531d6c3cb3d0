// The localised text files: the reader, the lookups and the substitutions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "tests/support/fakes.h"

namespace {

// The path is relative to the working directory, so callers create their TempProgramFolder first.
// Binary mode keeps the carriage returns of the test data exactly as written.
void WriteLocal(const std::string& name, const std::string& content) {
    std::filesystem::create_directories("data/local");
    std::ofstream(std::string("data/local/") + name, std::ios::binary) << content;
}

struct ReaderCase {
    const char* name;
    std::string content;
    std::vector<std::pair<std::string, std::string>> expected;  // key, text (column 1)
    // Whether reading the file must leave "Logikfehler" in proto3.txt.
    bool logged;
};

TEST(Texts, FragmentReaderCases) {
    // A record has four fields: key, number, first column, second column. CR, CRLF and # all end a
    // field, and so does the end of the file. In the cut file f_b has no fourth field and is
    // dropped; with the bad number x1 only f_a is lost and reading goes on at f_b.
    const std::vector<ReaderCase> cases = {
        {"crlf", "f_a#1#Eins#One\r\nf_b#2#Zwei#Two\r\n", {{"f_a", "Eins"}, {"f_b", "Zwei"}}, false},
        {"cr and # alike", "f_a\r1#Eins\rOne#f_b#2\rZwei#Two", {{"f_a", "Eins"}, {"f_b", "Zwei"}}, false},
        {"record over lines", "f_a\r\n1\r\nEins\r\nOne\r\nf_b#2#Zwei#Two", {{"f_a", "Eins"}, {"f_b", "Zwei"}}, false},
        {"empty number", "f_a##Eins#One\r\n", {{"f_a", "Eins"}}, false},
        {"cut file", "f_a#1#Eins#One\r\nf_b#2#Zw", {{"f_a", "Eins"}}, true},
        {"bad number skipped", "f_a#x1#Eins#One\r\nf_b#2#Zwei#Two\r\n", {{"f_b", "Zwei"}}, true},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the log of one case out of the check of the next.
        TempProgramFolder folder;
        TQLXApplication app(false);
        WriteLocal("fragments.txt", c.content);
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        // The loop below indexes the table by the expected count, so a different size has to end
        // the test here.
        ASSERT_EQ(app.texts.fragments.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(app.texts.fragments[i].key, c.expected[i].first);
            EXPECT_EQ(app.GetFragment(c.expected[i].first), c.expected[i].second);
        }
        EXPECT_EQ(folder.Read("proto3.txt").find("Logikfehler") != std::string::npos, c.logged);
    }
}

TEST(Texts, EmptyNumberReadsMinusOneAndColumnTwoKeepsGermanAsAlternative) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    WriteLocal("fragments.txt", "f_a##Eins#One\r\n");
    app.SetLanguage("english", 2);
    app.LoadFragments();
    ASSERT_EQ(app.texts.fragments.size(), 1u);
    EXPECT_EQ(app.texts.fragments[0].number, -1);
    EXPECT_EQ(app.GetFragment("f_a"), "One");
    // The last argument asks for the other column: with English selected it gives the German text.
    EXPECT_EQ(app.GetFragment("f_a", "", "", "", "", true), "Eins");
}

TEST(Texts, TablesGrowBeyondTheOldLimits) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    std::string fragments, messages;
    // Looking up the last of the 600 fragments and 60 messages shows that the tables took in every
    // record before it.
    for (int i = 0; i < 600; ++i)
        fragments += "f_" + std::to_string(i) + "#" + std::to_string(i) + "#de#en\r\n";
    for (int i = 0; i < 60; ++i)
        messages += "mb_ok#" + std::to_string(i) + "#T#Text " + std::to_string(i) + "#T#E\r\n";
    WriteLocal("fragments.txt", fragments);
    WriteLocal("messages.txt", messages);
    app.LoadFragments();
    app.LoadMessages();
    EXPECT_EQ(app.GetFragment("f_599"), "de");
    EXPECT_EQ(app.MessageByNumber(59).text, "Text 59");
}

TEST(Texts, MissingFileStopsWithAClearMessage) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    try {
        app.LoadMessages();
        FAIL() << "no exception";
    } catch (const EInOutError& e) {
        // The exception must name the file that could not be opened.
        EXPECT_NE(std::string(e.what()).find("messages.txt"), std::string::npos);
    }
}

TEST(Texts, MessagesTakeTheSelectedColumnAndMapTypes) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    // A message record has six fields: type, number, then title and text for each of the two
    // columns. The unknown type xx is accepted and becomes mtOk.
    WriteLocal("messages.txt",
               "mb_yesno#7#Frage#Wirklich?#Question#Really?\r\nmb_okeula#8#L#Lizenz#L#Licence\r\nxx#9#a#b#c#d\r\n");
    app.SetLanguage("english", 2);
    app.LoadMessages();
    const TQLXMessageRecord m = app.MessageByNumber(7);
    EXPECT_EQ(m.type, mtYesNo);
    EXPECT_EQ(m.title, "Question");
    EXPECT_EQ(m.text, "Really?");
    EXPECT_EQ(app.MessageByNumber(8).type, mtOkEula);
    EXPECT_EQ(app.MessageByNumber(9).type, mtOk);
    const TQLXMessageRecord none = app.MessageByNumber(99);
    // Number 0 with an empty text is the answer for an unknown number; no exception is thrown.
    EXPECT_EQ(none.number, 0);
    EXPECT_TRUE(none.text.empty());
}

TEST(Texts, LongFieldsAreCut) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    // The overlong field is cut to 128 characters, and the record itself is kept.
    WriteLocal("fragments.txt", "f_a#1#" + std::string(200, 'x') + "#e\r\n");
    app.LoadFragments();
    EXPECT_EQ(app.GetFragment("f_a").size(), 128u);
}

TEST(Texts, Substitutions) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    WriteLocal("fragments.txt", "f_two#1#% gegen %#e\r\nf_none#2#nichts#e\r\nf_three#3#%-%-%-%-%#e\r\n#4#leer#e\r\n");
    app.LoadFragments();
    // GetFragment takes four substitutes, and each in turn replaces the first "%" still in the
    // text. For f_three these are A, B and two empty ones, so the fifth "%" remains: "A-B---%".
    // For f_two with "%" and "B", the first step puts a "%" back, B replaces that one, and an
    // empty substitute removes the last.
    struct {
        const char* key;
        const char* s1;
        const char* s2;
        const char* expected;
    } cases[] = {
        {"f_two", "A", "B", "A gegen B"},
        {"f_none", "A", "B", "nichts"},
        {"f_three", "A", "B", "A-B---%"},  // empty substitutes remove theirs
        {"f_two", "%", "B", "B gegen "},   // a "%" brought in is the next one replaced
        {"f_two", "", "", " gegen "},
        {"f_missing", "A", "B", ""},
        {"", "", "", "leer"},  // the empty key finds the record whose key is empty
    };
    for (const auto& c : cases)
        EXPECT_EQ(app.GetFragment(c.key, c.s1, c.s2), c.expected) << c.key;
    // With this option set even an existing fragment reads as empty, so it is switched on only
    // after the table has been checked.
    app.options.sparseDrawing = 1;
    EXPECT_EQ(app.GetFragment("f_none"), "");
}

TEST(Texts, EmptyKeyWithoutSuchRecordGivesEmptyText) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    WriteLocal("fragments.txt", "f_a#1#Eins#One\r\n");
    app.LoadFragments();
    // An empty key is looked up like any other, so it finds nothing unless the file has a record
    // with an empty key.
    EXPECT_EQ(app.GetFragment(""), "");
}

TEST(Texts, SuitSymbols) {
    // A trailing n is swallowed with the symbol name, while a trailing e stays behind the symbol.
    // The expected text for s_herze is split into two literals because "\x16e" would be read as
    // one longer hex escape.
    struct {
        const char* in;
        std::string out;
    } cases[] = {
        {"s_herzn", "\x16"},
        {"s_herze",
         "\x16"
         "e"},
        {"s_kreuz s_pik s_karo", "\x14 \x15 \x17"},
        {"s_pik s_pikn", "\x15 \x15"},
        {"herz", "herz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TQLXApplication::InsertSuitSymbols(c.in), c.out) << c.in;
}

TEST(Texts, MessageByIdReplacesOnlyTheFirstPlaceholders) {
    TempProgramFolder folder;
    RecordingMessageSink sink;
    TQLXApplication app(false);
    WriteLocal("messages.txt", "mb_yesno#3#Titel %1#%1 und %1, %2#T#E\r\n");
    app.LoadMessages();
    // The answer is queued before the call, because the sink hands it back as the result of the
    // box.
    sink.answers.push_back(mrYes);
    EXPECT_EQ(app.MessageById(3, "A", "B"), mrYes);
    ASSERT_EQ(sink.shown.size(), 1u);
    // Each placeholder is replaced once per text: the second %1 stays in the message, while the %1
    // in the title is replaced separately.
    EXPECT_EQ(sink.shown[0].text, "A und %1, B");
    EXPECT_EQ(sink.shown[0].caption, "Titel A");
    EXPECT_TRUE(sink.shown[0].yesNo);
}

}  // namespace
