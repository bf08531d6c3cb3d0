// The main form's start-up, system events and shut-down; the player's name from the settings
// store; the developer codes; the close query.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/gamedialogs.h"
#include "core/pokercounter.h"
#include "core/workers.h"
#include "games/games.h"
#include "platform/encoding.h"
#include "platform/settings.h"
#include "shell/diagcreate.h"
#include "shell/names.h"
#include "shell/services.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/support/fakes.h"

namespace {

// The leading backslash belongs to the key as code passes it; the section header in the settings
// file is written without it.
const char* const kInstallKey = "\\SOFTWARE\\Olmira\\Zurizud";

// The literals here are UTF-8 while names are kept in Windows-1252, so an expected name with an
// umlaut has to be converted before it is compared.
std::string W(const char* s) {
    return plat::W1252(s);
}

// A program folder of its own, a settings store of its own and a main form without a window.
struct SystemTest : ::testing::Test {
    SystemTest() : folder(true) {}
    // Sends one key event per character. The cast keeps bytes above 127 from turning into negative
    // key codes where char is signed.
    void Type(const std::string& keys) {
        for (char c : keys)
            app.Raise(evKey, static_cast<unsigned char>(c));
    }
    // The order of these members matters: folder and sink are built before app and destroyed after
    // it, so the form starts and shuts down inside its own folder with the messages recorded.
    TempProgramFolder folder;
    RecordingMessageSink sink;
    Tglapp app{false};
};

// The value ends at the first space and is cut to 22 characters: the 30 letters of the second case
// stop at "v". A character outside the accepted set, such as the dot or the "Å", refuses the whole
// value instead of being dropped, while "ü", digits, underscore and hyphen pass.
TEST_F(SystemTest, InstallValueIsCleaned) {
    const struct {
        const char* stored;  // nullptr: not stored
        std::string expected;
    } cases[] = {
        {"Marie Curie", "Marie"},
        {"Abcdefghijklmnopqrstuvwxyzabcd", "Abcdefghijklmnopqrstuv"},
        {"J\xc3\xbcrgen_2-b", W("Jürgen_2-b")},
        {"Jo.hn", ""},
        {"\xc3\x85sa", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        // Each case starts without a settings file; otherwise the nullptr case would read what an
        // earlier one stored.
        std::filesystem::remove(folder.File("settings.txt"));
        if (c.stored) {
            ASSERT_TRUE(plat::WriteSetting(kInstallKey, "Username", W(c.stored)));
        }
        EXPECT_EQ(ReadInstallValue("Username"), c.expected) << (c.stored ? c.stored : "(none)");
    }
}

// A missing value reads as an empty string and a value stored empty as "-", so a caller can tell
// the two apart. Asking for "OGG" after storing "ogg" shows that the case of the name does not
// count.
TEST_F(SystemTest, MachineKeyStringMarksEmptyValues) {
    const std::string key = "\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\MCI Extensions";
    EXPECT_EQ(ReadMachineKeyString(key, "ogg"), "");
    ASSERT_TRUE(plat::WriteSetting(key, "ogg", ""));
    EXPECT_EQ(ReadMachineKeyString(key, "OGG"), "-");
    std::filesystem::create_directories("data");
    RecordOggRegistration();
    EXPECT_TRUE(std::filesystem::exists("data/oggmci.nui"));
    EXPECT_FALSE(std::filesystem::exists("data/splitter.nui"));
}

// Cleaning alone would cut the long value to 22 letters, so the empty result shows that the file's
// content was refused, not shortened.
TEST_F(SystemTest, SettingsFileThatIsNotOursIsNotRead) {
    std::ofstream(folder.File("settings.txt"), std::ios::binary)
        << "[SOFTWARE\\Olmira\\Zurizud]\nUsername=" << std::string(70000, 'x') << "\n";
    EXPECT_EQ(ReadInstallValue("Username"), "");
}

// One female part of a hyphenated name is enough, in either position, and the empty part after
// "Anna-" does no harm. "birgit" is found whatever its case.
TEST(FemaleNames, PartsAndList) {
    TempProgramFolder folder(true);
    const struct {
        const char* name;
        bool female;
    } cases[] = {
        {"Marie-Luise", true}, {"Jean-Marie", true},  {"Kay", true},   {"Sasha", true},          {"birgit", true},
        {"Peter", false},      {"Hans-Peter", false}, {"Anna-", true}, {"J\xc3\xb6rdis", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tglapp::checkmaedel(W(c.name), folder.Path()), c.female) << c.name;
}

// An entry counts only up to its "#". The text here holds "BIRGIT", then "GUDRUN" with the line
// break in front of it, and "TRUDI", which has no mark and so is no entry.
TEST(FemaleNames, ListEntryNeedsItsClosingMark) {
    TempProgramFolder folder;
    std::filesystem::create_directories("data/help");
    std::ofstream("data/help/namecheck.txt", std::ios::binary) << "BIRGIT#\r\nGUDRUN#TRUDI";
    EXPECT_TRUE(Tglapp::checkmaedel("Birgit", folder.Path()));
    EXPECT_FALSE(Tglapp::checkmaedel("Gudrun", folder.Path()));  // the line break belongs to the entry
    EXPECT_FALSE(Tglapp::checkmaedel("Trudi", folder.Path()));
    std::filesystem::remove("data/help/namecheck.txt");
    // "Anna" is answered without the list file. "Peter" needs the list, and a missing file then
    // throws instead of answering false.
    EXPECT_TRUE(Tglapp::checkmaedel("Anna", folder.Path()));
    EXPECT_THROW(Tglapp::checkmaedel("Peter", folder.Path()), std::runtime_error);
}

// The user name comes first; the computer name steps in when the user name is missing or when
// cleaning refuses it, as the dot in "bad.name" makes it do.
TEST_F(SystemTest, ReadUserNameTakesTheStoreAndTheNameCheck) {
    const struct {
        const char* user;
        const char* computer;
        std::string name;
        bool female;
    } cases[] = {
        {"Birgit Schmidt", nullptr, "Birgit", true},
        {nullptr, "KLAUS-PC", "KLAUS-PC", false},
        {"bad.name", "Sasha", "Sasha", true},
        {nullptr, nullptr, "", false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(folder.File("settings.txt"));
        if (c.user)
            plat::WriteSetting(kInstallKey, "Username", c.user);
        if (c.computer)
            plat::WriteSetting(kInstallKey, "Computername", c.computer);
        app.userName.clear();
        // Preset to true so that the cases expecting false prove the event writes the flag, even
        // when no name is found.
        app.femaleName = true;
        app.Raise(evReadUserName, 0);
        EXPECT_EQ(app.userName, c.name);
        EXPECT_EQ(app.femaleName, c.female) << c.name;
    }
}

TEST_F(SystemTest, OpponentNamesFollowTheGame) {
    // How many names a game draws is its slot's figure.
    RegisterGames();
    cg.gameType = gtCanasta;
    app.Setnames();
    EXPECT_EQ(OpponentNames().namesPerHalf, 30);
    cg.gameType = gtHearts;
    app.Setnames();
    EXPECT_EQ(OpponentNames().namesPerHalf, 16);
    // Checked after the change from 30 names to 16, so this is the list drawn for Hearts: no gaps,
    // and at most 10 characters each.
    for (const std::string& n : OpponentNames().names) {
        EXPECT_FALSE(n.empty());
        EXPECT_LE(n.size(), 10u);
    }
    // The registered slots are not part of the fixture and would otherwise carry over into later
    // tests.
    ClearGameSlots();
}

// The name and its flag are set before evStartup is raised, because start-up copies them into the
// dialogs and to seat 1; set later, they would miss those fields.
struct StartedTest : SystemTest {
    StartedTest() {
        app.userName = "Birgit";
        app.femaleName = true;
        app.Raise(evStartup, 0);
    }
};

TEST_F(StartedTest, StartupFillsTheNameFields) {
    const TShellDialogs& s = ShellDialogs();
    const TGameDialogIds& zurizud = GameDialogs(gtCanasta);
    EXPECT_EQ(app.GetElementText(zurizud.optionsDialog, zurizud.nameField), "Birgit");
    EXPECT_EQ(app.GetTopIndex(zurizud.optionsDialog, zurizud.sexList), 1);
    EXPECT_EQ(app.GetElementText(s.netTable, s.netNameField), "Birgit");
    EXPECT_EQ(app.GetTopIndex(s.netTable, s.netVoiceList), 1);
    EXPECT_EQ(cg.seatNames[1], "Birgit");
    EXPECT_EQ(cg.voices[1], 3);
}

TEST_F(StartedTest, ShutdownSavesThenFreesAfterTheWorkerEnded) {
    ASSERT_NE(app.aiThread, nullptr);
    ASSERT_EQ(cg.aiThread, app.aiThread.get());
    // Removed so that the file found after Destroy can only be the one the shut-down wrote.
    std::filesystem::remove("data/settings/hs.dat");
    app.Destroy();
    // Dialog files are numbered, so the one carrying the dialog count is the last of them. Its
    // time must not be later than that of the scores; equal times are allowed because file clocks
    // can be coarse.
    const std::string lastDialog = "data/settings/di_" + std::to_string(app.dlg.count) + ".dco";
    const auto index = std::filesystem::last_write_time(lastDialog);
    const auto scores = std::filesystem::last_write_time("data/settings/hs.dat");
    EXPECT_LE(index, scores);
    EXPECT_EQ(std::filesystem::file_size("data/settings/hs.dat"), kHighscoreFileBytes);
    EXPECT_EQ(app.aiThread, nullptr);
    // The controller holds a plain copy of the form's worker pointer, which would dangle if only
    // the owner were cleared.
    EXPECT_EQ(cg.aiThread, nullptr);
    EXPECT_EQ(PokerCounter(), nullptr);
    app.Destroy();  // a second shut-down finds nothing to free twice
}

TEST(Workers, ComputerPlayerWorkerEndsByItself) {
    TAIThread worker;
    worker.Terminate();
    worker.WaitFor();
    EXPECT_TRUE(worker.Finished());
    EXPECT_EQ(worker.Pending(), 0);
}

// Each code is a toggle. WOFR works with developer mode off or on, KLOMP switches the mode along
// with the cheat entry, and SEMBY switches the mode and the first diagnostics flag together.
TEST_F(StartedTest, DeveloperCodes) {
    const TShellDialogs& s = ShellDialogs();
    Type("WOFR");
    EXPECT_TRUE(app.textsVisible);
    EXPECT_EQ(app.input.developerMode, 0);
    Type("KLOMP");
    EXPECT_EQ(app.input.developerMode, 1);
    EXPECT_TRUE(app.IsVisible(s.infoPanel, s.infoCheat));
    Type("WOFR");
    EXPECT_FALSE(app.textsVisible);
    Type("KLOMP");
    EXPECT_EQ(app.input.developerMode, 0);
    EXPECT_FALSE(app.IsVisible(s.infoPanel, s.infoCheat));
    Type("SEMBY");
    EXPECT_EQ(app.input.developerMode, 1);
    EXPECT_EQ(app.input.diagnostics[0], 1);
    Type("SEMBY");
    EXPECT_EQ(app.input.developerMode, 0);
    EXPECT_EQ(app.input.diagnostics[0], 0);
}

TEST_F(StartedTest, RiskyDeveloperButtonsNeedTheSwitchAndNoNetworkGame) {
    const TShellDialogs& s = ShellDialogs();
    cg.highscores.At(4, 1, 1).score = 4242;
    app.ClickElement(s.infoPanel, s.infoResetHighscore);
    EXPECT_EQ(cg.highscores.At(4, 1, 1).score, 4242);
    Type("KLOMP");
    CtlServices().net.IsNetGameActive = [] { return true; };
    // Developer mode goes off and on again, so that the button's visibility is decided anew while
    // the network game is running.
    Type("KLOMP");
    Type("KLOMP");
    EXPECT_FALSE(app.IsVisible(s.infoPanel, s.infoResetHighscore));
    // The press goes straight to the hidden button: hiding it is not enough, its action has to
    // refuse as well. Once the network game is over, the same press resets the list.
    app.FormMouseWheelDown(s.infoPanel, s.infoResetHighscore);
    EXPECT_EQ(cg.highscores.At(4, 1, 1).score, 4242);
    CtlServices().net.IsNetGameActive = nullptr;
    app.FormMouseWheelDown(s.infoPanel, s.infoResetHighscore);
    EXPECT_NE(cg.highscores.At(4, 1, 1).score, 4242);
}

// Escape only begins the closing: the close screen replaces the menu, and the button on that
// screen then quits. Outside a network game no question is asked.
TEST_F(StartedTest, EscapeInTheMainMenuClosesThroughTheCloseQuery) {
    const TShellDialogs& s = ShellDialogs();
    app.OpenDialog(s.mainMenu);
    ASSERT_EQ(app.dlg.active, s.mainMenu);
    app.Raise(evKey, 27);
    EXPECT_EQ(app.closing, 1);
    EXPECT_FALSE(app.IsQuitting());
    EXPECT_TRUE(app.Dialog(app.closeScreen)->visible);
    EXPECT_FALSE(app.Dialog(s.mainMenu)->visible);
    app.FormMouseWheelDown(app.closeScreen, app.closeScreenButton);
    EXPECT_TRUE(app.IsQuitting());
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(StartedTest, NetworkGameAsksBeforeClosing) {
    CtlServices().net.IsNetGameActive = [] { return true; };
    // The Windows message box results for No (7) and Yes (6), used in that order. No leaves
    // closing at 0, Yes sets it to 1, and the third request quits without another question, so two
    // messages remain the total.
    sink.answers = {7, 6};
    app.RequestQuit();
    EXPECT_EQ(app.closing, 0);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_TRUE(sink.shown[0].yesNo);
    app.RequestQuit();
    EXPECT_EQ(app.closing, 1);
    EXPECT_FALSE(app.IsQuitting());
    app.RequestQuit();
    EXPECT_TRUE(app.IsQuitting());
    EXPECT_EQ(sink.shown.size(), 2u);
    CtlServices().net.IsNetGameActive = nullptr;
}

// A leading space is dropped, and a name with nothing left becomes "Spieler 1". The result goes to
// the seat and back into the field, so the two agree.
TEST_F(StartedTest, PlayerNameField) {
    const TGameDialogIds& ids = GameDialogs(gtCanasta);
    const std::pair<std::string, std::string> cases[] = {{" Anna", "Anna"}, {" ", "Spieler 1"}, {"", "Spieler 1"}};
    for (const auto& [typed, stored] : cases) {
        app.SetElementText(ids.optionsDialog, ids.nameField, 0, typed);
        app.setPlayerName(ids.optionsDialog, ids.nameField);
        EXPECT_EQ(cg.seatNames[1], stored);
        EXPECT_EQ(app.GetElementText(ids.optionsDialog, ids.nameField), stored);
    }
}

// With aStatus 2 and a card in Selcard, the click still reaches the chips but makes no move and
// leaves Ziehcard waiting. With aStatus 1 and Selcard 0 it becomes a take move from pile 11, card
// 1, and clearing the index keeps the card from being taken twice.
TEST_F(SystemTest, TableClickWaitsForTheCards) {
    int chips = 0;
    ShellSubsystems().ClickChip = [&] { ++chips; };
    cg.gs.prompt.takeExpected = 1;
    cg.gs.prompt.playExpected = 1;
    Ziehcard = {11, 1};
    Selcard = 1;
    aStatus = 2;
    app.Raise(evTableClick, evTableClick);
    EXPECT_EQ(chips, 1);
    EXPECT_EQ(cg.gs.move.kind, 0);
    EXPECT_EQ(cg.gs.move.a, 0);
    EXPECT_EQ(Ziehcard.pile, 11);
    EXPECT_EQ(aStatus, 2);
    aStatus = 1;
    Selcard = 0;
    app.Raise(evTableClick, evTableClick);
    EXPECT_EQ(chips, 2);
    EXPECT_EQ(cg.gs.move.kind, mkTakeCard);
    EXPECT_EQ(cg.gs.move.a, 11);
    EXPECT_EQ(cg.gs.move.b, 1);
    EXPECT_EQ(Ziehcard.index, 0);
    // The hook refers to the local counter and must not outlive this test.
    ShellSubsystems().ClickChip = nullptr;
}

TEST_F(SystemTest, SmallAspectChangeKeepsTheLayout) {
    int layouts = 0;
    CtlServices().SetupTableLayout = [&](bool) { ++layouts; };
    const double start = app.lastAspect;
    // Both changes are measured from the aspect of the last layout. If the first small change
    // moved that reference, the second would count as 0.04 + 0.045 = 0.085.
    for (double change : {0.04, -0.045}) {
        app.aspectValue = start + change;
        app.Raise(evLayoutChanged, 0);
    }
    EXPECT_EQ(layouts, 0);
    app.aspectValue = 16.0 / 9.0;
    app.Raise(evLayoutChanged, 0);
    EXPECT_EQ(layouts, 1);
    EXPECT_FLOAT_EQ(app.lastAspect, 16.0f / 9.0f);
    CtlServices().SetupTableLayout = nullptr;
}

}  // namespace

namespace {

// Without evStartup the scores were never loaded, so a shut-down that saved them anyway would
// replace the player's lists. The four bytes must remain as they are.
TEST_F(SystemTest, ShutdownBeforeStartupKeepsTheHighScoreFile) {
    std::filesystem::create_directories("data/settings");
    std::filesystem::remove("data/settings/hs.dat");
    std::ofstream("data/settings/hs.dat", std::ios::binary) << "kept";
    app.Destroy();
    EXPECT_EQ(folder.Read("data/settings/hs.dat"), "kept");
}

}  // namespace
