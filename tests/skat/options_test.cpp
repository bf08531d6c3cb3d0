// Skat's options read from the dialogs the shell builds, written back, reset to the standard
// rules; the computer characters from their file.
#include <cstdio>
#include <fstream>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/trick/skat.h"
#include "shell/factory.h"
#include "tests/shell/shellfixture.h"

namespace {

// Shell dialogs with Skat on top: each test starts from a fresh global state and fresh services,
// with folder as the program folder and log lines collected in logs. The two service functions
// capture this, so the destructor must replace the services, or a later call would reach a fixture
// that is gone.
class SkatOptions : public ShellDialogsTest {
protected:
    SkatOptions() {
        SkatSt() = SkatState();
        SkatServices() = TSkatServices();
        SkatServices().ProgramFolder = [this] { return folder.Path(); };
        SkatServices().Log = [this](const std::string& t) { logs.push_back(t); };
        d = GameDialogs(gtSkat).optionsDialog;
    }
    ~SkatOptions() override {
        SkatSt() = SkatState();
        SkatServices() = TSkatServices();
    }
    int Sub(int i) const { return GameDialogs(gtSkat).subDialogs[i]; }
    // Finds the check by its caption, so callers need no element number. ASSERT_GT leaves only
    // this helper: after a missing caption the test is marked failed but its body runs on.
    void CheckCaption(int dialog, const char* caption, bool on) {
        const int e = app.ElementByCaption(dialog, U8(caption));
        ASSERT_GT(e, 0) << caption;
        app.SetChecked(dialog, e, on);
    }
    int d = 0;
    std::vector<std::string> logs;
};

// Every expected value here comes from the presets and the character file, as the test sets no
// option itself.
TEST_F(SkatOptions, FactoryPresetsAreRead) {
    ASSERT_GT(d, 0);
    for (int i = 1; i <= 3; ++i)
        ASSERT_GT(Sub(i), 0);
    LoadPresetsWithoutState(app);
    skatreadoptions(false);
    const TSkatOptions& o = SkatSt().options;
    EXPECT_EQ(o.ruleSet, 0) << "own rules";
    EXPECT_EQ(o.gameLimit, 36);
    EXPECT_EQ(o.ownLimit, 0);
    EXPECT_EQ(o.firstDealer, 0) << "by chance";
    EXPECT_EQ(o.scoringMode, 1);
    EXPECT_EQ(o.kontra, 1);
    // One sum stands for five switches: it is 0 only when all are off, as long as none can be
    // negative.
    EXPECT_EQ(o.rum + o.spitze + o.grand20 + o.bockRamsch + o.money, 0);
    EXPECT_EQ(o.grandBase, 24);
    EXPECT_EQ(o.kontraLevels[1], 1) << "Kontra and Re";
    EXPECT_EQ(o.kontraAfterDeclaration, 1);
    EXPECT_EQ(o.grandHand, 1);
    EXPECT_EQ(o.skatToMostAugen, 0);
    EXPECT_EQ(o.moneyPerPoint, 1);
    for (int seat = 1; seat <= 3; ++seat) {
        EXPECT_EQ(cg.gs.setup[seat].level, 2);
        EXPECT_EQ(cg.gs.setup[seat].values[chReizen], 46) << "the level 2 character of data/oldsk/ch.txt";
    }
    // Problems with the character file are logged, as the SkatCharacters tests show, so an empty
    // log means the level 2 records were found and complete.
    EXPECT_TRUE(logs.empty());
}

// Round trip: options to dialogs by skatoptionsrefresh, dialogs to options by skatreadoptions.
TEST_F(SkatOptions, RefreshWritesWhatIsReadBack) {
    // A reference to the live options, so the assignments below change what the refresh writes and
    // the later checks see what the read filled in.
    TSkatOptions& o = SkatSt().options;
    o.ruleSet = 0;
    o.gameLimit = 72;
    o.firstDealer = 2;
    o.scoringMode = 3;
    o.spitze = 1;
    o.grand20 = 1;
    o.bockRamsch = 1;
    o.kontraLevels[0] = 0;
    o.kontraLevels[2] = 1;
    o.kontraAfterDeclaration = 0;
    o.bockLevel = 4;
    o.ramschLevel = 3;
    o.trig6060 = 1;
    o.trigMatchEnd = 1;
    o.jacksPushed = 1;
    o.skatToMostAugen = 1;
    o.ramschNobodyBids = 1;
    o.moneyPerPoint = 3;
    const TSkatOptions wanted = o;
    skatoptionsrefresh();
    // Wipes the live options between writing and reading; without this the checks would pass on
    // the values set above even if the dialogs carried nothing.
    o = TSkatOptions();
    skatreadoptions(false);
    EXPECT_EQ(o.gameLimit, 72);
    EXPECT_EQ(o.firstDealer, 2);
    EXPECT_EQ(o.scoringMode, 3);
    EXPECT_EQ(o.spitze, 1);
    // Not set above: the read derives it from grand20, 20 with the switch on against 24 in the
    // presets.
    EXPECT_EQ(o.grandBase, 20);
    EXPECT_EQ(o.bockRamsch, 1);
    EXPECT_EQ(o.kontraLevels[0], 0);
    EXPECT_EQ(o.kontraLevels[2], 1);
    EXPECT_EQ(o.kontraAfterDeclaration, 0);
    EXPECT_EQ(o.bockLevel, wanted.bockLevel);
    EXPECT_EQ(o.ramschLevel, wanted.ramschLevel);
    EXPECT_EQ(o.trig6060, 1);
    EXPECT_EQ(o.trigMatchEnd, 1);
    // The one trigger left off, next to two that are on, so a mix-up between neighbouring checks
    // would show.
    EXPECT_EQ(o.trigPassedIn, 0);
    EXPECT_EQ(o.jacksPushed, 1);
    EXPECT_EQ(o.skatToMostAugen, 1);
    EXPECT_EQ(o.ramschNobodyBids, 1);
    EXPECT_EQ(o.moneyPerPoint, 3);
    EXPECT_FALSE(app.GetChecked(d, 37)) << "not the ISkO with Spitze, Grand 20 and Bock/Ramsch";
}

TEST_F(SkatOptions, StandardRulesTurnTheIskoIndicatorOn) {
    // Starts far from the standard rules, so that the reset has something to undo.
    for (int e : {21, 22, 23, 24, 25})
        app.SetChecked(d, e, true);
    app.SetChecked(d, 31, false);
    app.SetChecked(d, 32, true);
    // These two lie in subdialogs and are details, not main switches; the end of the test expects
    // both to survive the reset.
    CheckCaption(Sub(2), "Nach 60:60", true);
    CheckCaption(Sub(1), "Mit Kontra, Re, Sup, Hirsch", true);
    skat::OptionsDialogSetup();
    EXPECT_FALSE(app.GetChecked(d, 37));
    skatoptionsdefault();
    // No skatreadoptions call comes before these checks: skatoptionsdefault itself must bring both
    // the options and the dialog up to date.
    const TSkatOptions& o = SkatSt().options;
    EXPECT_EQ(o.rum + o.spitze + o.grand20 + o.kontra + o.bockRamsch, 0);
    EXPECT_EQ(o.scoringMode, 1);
    EXPECT_EQ(o.grandBase, 24);
    EXPECT_TRUE(app.GetChecked(d, 37)) << "whatever the Bock and Kontra details say";
    EXPECT_EQ(o.trig6060, 1);
    EXPECT_EQ(o.kontraLevels[2], 1);
}

TEST_F(SkatOptions, OptionButtonsAndOwnLimitFieldFollowTheirChecks) {
    // Check 24 + i governs button 27 + i: 24 with 27, 25 with 28, 26 with 29. Going on and then
    // off shows that the setup also disables a button it has enabled.
    for (int i = 0; i < 3; ++i) {
        for (bool on : {true, false}) {
            app.SetChecked(d, 24 + i, on);
            skat::OptionsDialogSetup();
            EXPECT_EQ(app.GetEnabled(d, 27 + i), on) << "button " << 27 + i;
        }
    }
    app.SetChecked(d, 9, true);
    app.SetChecked(d, 11, false);
    skat::OptionsDialogSetup();
    EXPECT_FALSE(app.GetEnabled(d, 19));
    app.SetChecked(d, 11, true);
    skat::OptionsDialogSetup();
    EXPECT_TRUE(app.GetEnabled(d, 19));
    // Check 11 stays on from the step before, so the network answer alone disables the field.
    SkatServices().NetworkSetup = [] { return true; };
    skat::OptionsDialogSetup();
    EXPECT_FALSE(app.GetEnabled(d, 19)) << "not while a network game is set up";
}

TEST_F(SkatOptions, OwnGameLimitIsClampedAndUnreadableInputKeepsThePrevious) {
    // The order of the cases matters, as each starts from the limit the one before left. "250" is
    // cut to 200 and the empty text keeps that 200; "-5" is raised to 1 and "abc" keeps that 1.
    // Moving a case changes what its successor must expect.
    struct Case {
        const char* typed;
        int limit;
        const char* shown;
    } cases[] = {{"50", 50, "50"}, {"250", 200, "200"}, {"", 200, "200"},  {"-5", 1, "1"},
                 {"abc", 1, "1"},  {"0", 1, "1"},       {" 12 ", 12, "12"}};
    // With 8, 9 and 10 off and 11 on, the limit is taken from the text field 19.
    for (int e : {8, 9, 10})
        app.SetChecked(d, e, false);
    app.SetChecked(d, 11, true);
    for (const Case& c : cases) {
        app.SetElementText(d, 19, 0, c.typed);
        skatreadoptions(false);
        EXPECT_EQ(SkatSt().options.gameLimit, c.limit) << "typed \"" << c.typed << "\"";
        EXPECT_EQ(SkatSt().options.ownLimit, 1);
        // The read also writes back: the field must show the limit in force, so "abc" is replaced
        // by "1" and " 12 " loses its blanks.
        EXPECT_EQ(app.GetElementText(d, 19), c.shown) << "typed \"" << c.typed << "\"";
    }
}

// Needs no dialogs, only a program folder of its own in which each test writes the character file
// it wants. The destructor deletes that file before it resets the services, because the file's
// place depends on ProgramFolder.
class SkatCharacters : public ::testing::Test {
protected:
    SkatCharacters() {
        dir = ::testing::TempDir() + "skatch";
        // With -p both levels are created at once, and a folder left by an earlier test is no
        // error.
        std::string cmd = "mkdir -p " + dir + "/data/oldsk";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        SkatServices() = TSkatServices();
        SkatServices().ProgramFolder = [this] { return dir; };
        SkatServices().Log = [this](const std::string& t) { logs.push_back(t); };
    }
    ~SkatCharacters() override {
        std::remove(SkatCharacterFile().c_str());
        SkatServices() = TSkatServices();
    }
    // Binary mode keeps the "\r\n" between records exactly as given. The temporary stream closes
    // at the end of the statement, so the text is on disk before anything reads it.
    void Write(const std::string& text) { std::ofstream(SkatCharacterFile(), std::ios::binary) << text; }
    std::string dir;
    std::vector<std::string> logs;
};

TEST_F(SkatCharacters, FieldsOfTheRecordAreRead) {
    Write("Erster,60,70,30,50,40,20,10,;\r\nZweiter,1,2,3,4,5,6,7,;");
    std::string text;
    // Records count from 1, but the name is field 0: field 1 of record 1 is 60, and field 7 is the
    // last value.
    EXPECT_TRUE(readchfield(SkatCharacterFile(), 1, 1, text, "test"));
    EXPECT_EQ(text, "60");
    EXPECT_TRUE(readchfield(SkatCharacterFile(), 2, 7, text, "test"));
    EXPECT_EQ(text, "7");
    // Seat first, then record: seat 2 gets the first character, "Erster", with 60 from field 1 and
    // 10 from field 7.
    SkatReadCharacter(2, 1);
    EXPECT_EQ(cg.gs.setup[2].values[chReizen], 60);
    EXPECT_EQ(cg.gs.setup[2].values[chKrafe], 10);
    EXPECT_TRUE(logs.empty());
}

// A character is taken whole or not at all: in "60,x,30" the 60 is readable, yet all values must
// end at 0.
TEST_F(SkatCharacters, MissingRecordFieldOrFileGivesTheNeutralCharacter) {
    struct Case {
        const char* file;  // nullptr: no file
        int record;
    } cases[] = {
        {"Erster,60,70,30,50,40,20,10,;", 2},            // no second record
        {"Erster,60,70,30,50,40,20,10,;", 3},            // beyond the end
        {"Erster,60,70,30,50,40,20,", 1},                // the last field never closes
        {"Erster,60,70,30;Zweiter,1,2,3,4,5,6,7,;", 1},  // a short record: its end stops the search
        {"Erster,60,x,30,50,40,20,10,;", 1},             // not a number
        {nullptr, 1},
    };
    for (const Case& c : cases) {
        // Clears away the previous case's file; otherwise the nullptr case would find one.
        std::remove(SkatCharacterFile().c_str());
        if (c.file)
            Write(c.file);
        // 99 is a marker: a read that gave up without writing the neutral zeros would leave it
        // standing.
        for (int i = 0; i < kSkatCharValues; ++i)
            cg.gs.setup[3].values[i] = 99;
        logs.clear();
        SkatReadCharacter(3, c.record);
        for (int i = 0; i < kSkatCharValues; ++i)
            EXPECT_EQ(cg.gs.setup[3].values[i], 0) << (c.file ? c.file : "no file");
        EXPECT_FALSE(logs.empty()) << (c.file ? c.file : "no file");
    }
}

}  // namespace
