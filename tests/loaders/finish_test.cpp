// Damaged and unusual files at the loaders that take them: a table's param.txt cut short, a help
// file with stray pieces at a chapter line's end, a lesson with one bad card, a saved game with a
// name longer than the name field, and a game information text with a computer level out of range.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/help.h"
#include "core/savegame.h"
#include "core/tutorial.h"
#include "games/games.h"
#include "net/netoptions.h"
#include "net/netz.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/support/headlessprogram.h"

namespace {

// --- param.txt ------------------------------------------------------------------------------------

const std::string kParamHead =
    "rund=03\r\nreflection=18\r\ntbreite=02\r\nthoehe=04\r\nkbreite=05\r\nbbreite=03\r\nbhoehe=03\r\nblight=80\r\n"
    "wbreite=01\r\nwhoehe=01\r\nwlight=80\r\ngray=45\r\ntransparenz=00\r\n";

TEST(ParamFileCutShort, AValueCutByTheFilesEndRefusesTheFileWithTheDefaults) {
    const TTableParams defaults;
    const struct {
        const char* what;
        std::string text;
        bool taken;
        int rund, refWeg;
    } cases[] = {
        {"whole", kParamHead + "ref_weg=45\r\n", true, 3, 45},
        {"whole without the last line end", kParamHead + "ref_weg=45", true, 3, 45},
        {"cut inside the last value", kParamHead + "ref_weg=4", false, defaults.rund, defaults.ref_weg},
        {"cut inside a value found out of order", "ref_weg=45 " + kParamHead.substr(0, kParamHead.size() - 4) + "0",
         false, defaults.rund, defaults.ref_weg},
        // One digit before the line's end is a short value, not a cut file: taken and noted.
        {"one digit, then the line end", kParamHead + "ref_weg=4\r\n", true, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TTableParams p;
        p.rund = 9;
        std::string problems;
        EXPECT_EQ(ReadParamText(c.text, p, problems), c.taken);
        EXPECT_EQ(p.rund, c.rund);
        EXPECT_EQ(p.ref_weg, c.refWeg);
        EXPECT_EQ(problems.find("cut short") != std::string::npos, !c.taken) << problems;
    }
    // Read from the table's folder: not loaded, and the defaults are what the table is drawn with.
    TempProgramFolder folder;
    std::ofstream(folder.File("param.txt"), std::ios::binary) << kParamHead + "ref_weg=4";
    TTableParams p;
    p.gray = 7;
    std::string problems;
    EXPECT_FALSE(ReadParamFile(folder.File("param.txt"), p, problems));
    EXPECT_EQ(p.gray, defaults.gray);
}

// --- Help files -----------------------------------------------------------------------------------

TEST(HelpFileStrayPieces, APieceAtAChapterLinesEndStaysInItsTextAndSplitsNoChapter) {
    const struct {
        const char* what;
        std::string text;
        std::string firstText;  // the text of chapter 1 after reading
    } cases[] = {
        {"a stray id", "T\r\n#1#A#a#7\r\n#2#B#b\r\n#3#C#c\r\n", "a#7\r\n"},
        {"a stray id with its marks", "T\r\n#1#A#a#!7 \r\n#2#B#b\r\n#3#C#c\r\n", "a#!7 \r\n"},
        {"a trailing blank", "T\r\n#1#A#a# \r\n#2#B#b\r\n#3#C#c\r\n", "a \r\n"},
        {"a trailing #", "T\r\n#1#A#a#\r\n#2#B#b\r\n#3#C#c\r\n", "a\r\n"},
        {"a trailing # at the file's end", "T\r\n#1#A#a\r\n#2#B#b\r\n#3#C#c#\r\n", "a\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        THelpContainer h;
        std::string fault;
        ASSERT_TRUE(h.LoadFromText(c.text, fault)) << fault;
        ASSERT_EQ(h.count, 3);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(h.chapters[i].id, i);
            EXPECT_EQ(h.chapters[i].title, std::string(1, static_cast<char>('A' + i - 1)));
        }
        EXPECT_EQ(h.chapters[1].text, c.firstText);
        EXPECT_EQ(h.chapters[2].text, "b\r\n");
    }
    // An id with a line break before its title is still an id.
    {
        THelpContainer h;
        std::string fault;
        ASSERT_TRUE(h.LoadFromText("T\r\n#1#A#a\r\n#2\r\n#B#b\r\n", fault)) << fault;
        ASSERT_EQ(h.count, 2);
        EXPECT_EQ(h.chapters[2].id, 2);
        EXPECT_EQ(h.chapters[2].title, "B");
    }
    // An id that is no number in its place (followed by its title) still refuses the file.
    THelpContainer h;
    std::string fault;
    EXPECT_FALSE(h.LoadFromText("T\r\n#1#A#a\r\n#x2#B#b\r\n", fault));
    EXPECT_NE(fault.find("x2"), std::string::npos) << fault;
}

// --- Lesson files ---------------------------------------------------------------------------------

TEST(LessonFileBadCard, ABadCardCostsItsSectionAloneAndTheOthersKeepTheirPlaces) {
    const struct {
        const char* what;
        std::string file;
        const char* bad;
    } cases[] = {
        {"a hand with a suit 5", "2#Eins#99#108508#2#Zwei#71#307#", "508"},
        {"a pile with a letter", "2#Eins#71#10x307#2#Zwei#71#307#", "10x"},
        {"the meld pile with rank 15", "2#Eins#33#115#2#Zwei#71#307#", "115"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string fault;
        ASSERT_TRUE(TutorialParseLessons(c.file, fault)) << fault;
        EXPECT_NE(fault.find(std::string("\"") + c.bad + "\""), std::string::npos) << fault;
        const TTutorialState& t = Tutorial();
        ASSERT_EQ(t.count, 4);
        EXPECT_EQ(t.sections[0].text, "Eins");
        // The bad section stays in its place, as one that does nothing.
        EXPECT_EQ(t.sections[1].kind, 3);
        EXPECT_EQ(t.sections[1].param1, 255);
        EXPECT_EQ(t.sections[1].text, "");
        EXPECT_EQ(t.sections[2].text, "Zwei");
        EXPECT_EQ(t.sections[3].kind, 7);
        EXPECT_EQ(t.sections[3].param1, 1);
        EXPECT_EQ(t.sections[3].text, "307");
    }
    // A sound file names no fault.
    std::string fault = "left over";
    ASSERT_TRUE(TutorialParseLessons("2#Eins#71#108307#", fault));
    EXPECT_EQ(fault, "");
    EXPECT_EQ(Tutorial().sections[1].text, "108307");
}

// --- Saved games with long names ------------------------------------------------------------------

using LongSaveNameTest = HeadlessProgramTest;

TEST_F(LongSaveNameTest, ASaveWithA200CharacterNameIsListedCutAndLoads) {
    const TGameDialogIds& z = GameDialogs(gtCanasta);
    app.ClickElement(S().gameMenu, S().gameMenuNew);
    app.ClickElement(S().newGameMenu, S().newGameSingle);
    app.ClickElement(z.optionsDialog, z.startButton);
    for (int i = 0; i < 3000 && !(cg.gs.phase == 4 && cg.gs.promptState == psAwaiting); ++i) Frames(1);
    ASSERT_EQ(cg.gs.phase, 4);
    const std::string longName = "Lange Partie " + std::string(187, 'x');
    ASSERT_EQ(longName.size(), 200u);
    const std::string fieldLong(kSaveNameLength, 'k');
    std::filesystem::create_directories("save");
    ASSERT_FALSE(cg.SaveGame("save/" + longName, longName, true));
    ASSERT_FALSE(cg.SaveGame("save/" + fieldLong, fieldLong, true));
    // Letters no typed name holds keep a long name out of the lists as they keep a short one.
    std::ofstream(SaveFilePath("save/" + std::string(100, 'y') + ".z", GameNames().code[gtCanasta], sfGame)) << "x";
    const TGameState saved = cg.gs;
    std::vector<int> hands;
    for (int seat = 1; seat <= SeatCount; ++seat) hands.push_back(TablePile(seat).anzahl);

    ForgetRunningGame(gtCanasta);
    app.showladen(false);
    const std::string shown = longName.substr(0, kSaveNameLength - 2) + "..";
    EXPECT_EQ(ListEntries(S().loadMenu, S().loadList), (std::vector<std::string>{shown, fieldLong}));
    app.showspeichern(true);
    EXPECT_EQ(ListEntries(S().saveMenu, S().saveList), (std::vector<std::string>{shown, fieldLong}));

    app.SetSelIndex(S().loadMenu, S().loadList, 1);
    app.slrefresh();
    EXPECT_TRUE(app.GetEnabled(S().loadMenu, S().loadOk));
    app.ClickElement(S().loadMenu, S().loadOk);
    EXPECT_FALSE(app.Dialog(S().loadMenu)->visible);
    EXPECT_EQ(MenuButtonMode, 1);
    EXPECT_EQ(cg.gs.akspieler, saved.akspieler);
    EXPECT_EQ(cg.gs.can.settings.cardSets, saved.can.settings.cardSets);
    for (int seat = 1; seat <= SeatCount; ++seat) EXPECT_EQ(TablePile(seat).anzahl, hands[seat - 1]);
}

// --- Game information with computer levels --------------------------------------------------------

class GameInfoLevelTest : public ::testing::Test {
protected:
    GameInfoLevelTest() : folder(true), app(MakeTestApp(false)) {
        app->SetLanguage("deutsch", 1);
        app->LoadFragments();
        NetTableView() = TNetTableView();
        cg.gameType = gtCanasta;
        guest.isClient = true;
        guest.ownSeat = 2;
        guest.slots[2].state = nsClient;
        guest.logSink = [this](const std::string& l) { log.push_back(l); };
    }
    ~GameInfoLevelTest() override {
        NetTableView() = TNetTableView();
        cg.gameType = 0;
    }
    TempProgramFolder folder;
    std::unique_ptr<TQLXApplication> app;
    TNetz guest;
    std::vector<std::string> log;
};

TEST_F(GameInfoLevelTest, AComputerSeatsLevelOutOfRangeRefusesTheWholeText) {
    // Options, then seats 1 host, 2 guest, 3 a computer at the level under test, the rest free.
    const auto text = [](char level) {
        return "31121210" + std::string("320") + "220" + "1" + std::string(1, level) + "0" + "400400400400400" +
               "Tisch";
    };
    const struct {
        char level;
        bool taken;
    } cases[] = {{'1', true}, {'3', true}, {'0', false}, {'4', false}, {'9', false}, {'x', false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        NetTableView() = TNetTableView();
        guest.slots[1].state = nsFree;
        guest.slots[3].state = nsFree;
        guest.gameName.clear();
        log.clear();
        EXPECT_EQ(ApplyGameInfo(guest, text(c.level), 1), c.taken);
        if (c.taken) {
            EXPECT_EQ(NetTableView().level[3], c.level - '0');
            EXPECT_EQ(guest.slots[3].state, nsComputer);
            EXPECT_EQ(guest.gameName, "Tisch");
            continue;
        }
        // Nothing of it is taken: options, seats, levels and name stay as they were.
        EXPECT_EQ(NetTableView().choice[1], TNetTableView().choice[1]);
        EXPECT_EQ(NetTableView().level[3], TNetTableView().level[3]);
        EXPECT_EQ(guest.slots[1].state, nsFree);
        EXPECT_EQ(guest.slots[3].state, nsFree);
        EXPECT_EQ(guest.gameName, "");
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("Platz 3"), std::string::npos) << log[0];
    }
}

TEST_F(GameInfoLevelTest, AHostDescribesAComputerSeatWithALevelItsGuestsTake) {
    TNetz host;
    host.isHost = true;
    host.ownSeat = 1;
    host.slots[1].state = nsHost;
    host.slots[3].state = nsComputer;
    host.slots[4].state = nsComputer;
    for (const int level : {0, 7, -1}) {
        SCOPED_TRACE(level);
        NetTableView() = TNetTableView();
        NetTableView().level[3] = level;
        NetTableView().level[4] = 3;
        const std::string text = NetGameDescription(host);
        EXPECT_EQ(text.substr(8 + 3 * 2, 2), level > 3 ? "13" : "11") << "seat 3";
        EXPECT_EQ(text.substr(8 + 3 * 3, 2), "13") << "seat 4";
        EXPECT_TRUE(ApplyGameInfo(guest, text, 1));
    }
}

}  // namespace
