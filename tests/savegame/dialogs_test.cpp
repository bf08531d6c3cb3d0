// The save, load and high-score dialogs as a player uses them: saving from the in-game menu,
// the lists of the current game's saves, deleting with its question, names that are refused, the
// developer's test save and the high-score list.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/savegame.h"
#include "games/games.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/support/headlessprogram.h"

namespace {

// Drives the save, load and high-score dialogs by clicks on a headless program and checks what
// follows in the dialogs' state, in the files under "save" and in the message boxes collected in
// messages.shown. Tests that need a running game call StartZurizud first. Others only set
// cg.gameType and put files in place with Touch, as the lists work without a game. The last test
// stands apart: it uses no dialog and reads the message texts from the data folder.
class SaveDialogsTest : public HeadlessProgramTest {
protected:
    // Names with an umlaut pass through here before they serve as input, file name or expected
    // text, so that all sides compare the same bytes.
    static std::string W(const char* s) { return plat::W1252(s); }
    // Asks for both conditions, since the active number alone would not show that the dialog is on
    // screen.
    bool Active(int d) const { return app.dlg.active == d && app.Dialog(d)->visible; }
    // Clicks through to a new single-player game, then runs frames until phase 4 waits for the
    // player's input. The bound of 3000 frames ends the wait if the game never gets there.
    void StartZurizud() {
        const TGameDialogIds& z = GameDialogs(gtCanasta);
        Click(S().gameMenu, S().gameMenuNew);
        Click(S().newGameMenu, S().newGameSingle);
        Click(z.optionsDialog, z.startButton);
        for (int i = 0; i < 3000 && !(cg.gs.phase == 4 && cg.gs.promptState == psAwaiting); ++i) Frames(1);
        ASSERT_EQ(cg.gs.phase, 4);
    }
    // Gives the path the program itself would use for a Canasta save; kind picks one of the files
    // that share a name (sfGame, sfDialog, sfMemory).
    std::string File(const std::string& name, int kind) {
        return SaveFilePath("save/" + name, GameNames().code[gtCanasta], kind);
    }
    // The content is no game record, which is enough for files that are only listed or deleted.
    // The folder must exist first, because ofstream creates none.
    void Touch(const std::string& path) { std::ofstream(path) << "x"; }
    // Searches every message collected since the last clear, so a test that repeats an action has
    // to empty messages.shown in between.
    bool Shown(const std::string& text) const {
        for (const auto& m : messages.shown)
            if (m.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Saves the running game from the in-game menu under a name.
    void SaveAs(const std::string& name) {
        Click(ShellDialogIds().buttonBar, 1);
        Click(S().gameRunMenu, app.ElementByCaption(S().gameRunMenu, "Speichern"));
        ASSERT_TRUE(Active(S().saveMenu));
        app.SetElementText(S().saveMenu, S().saveNameField, 0, name);
        Click(S().saveMenu, S().saveOk);
    }
};

TEST_F(SaveDialogsTest, AGameSavedFromTheInGameMenuLoadsFromTheGameMenu) {
    StartZurizud();
    Click(ShellDialogIds().buttonBar, 1);
    const int menu = S().gameRunMenu;
    EXPECT_TRUE(app.GetEnabled(menu, app.ElementByCaption(menu, "Speichern")));
    Click(menu, app.ElementByCaption(menu, "Speichern"));
    ASSERT_TRUE(Active(S().saveMenu));
    // The space and the umlaut take the name through the file system, the confirmation and both
    // lists.
    app.SetElementText(S().saveMenu, S().saveNameField, 0, W("Runde über"));
    Click(S().saveMenu, S().saveOk);
    EXPECT_TRUE(std::filesystem::exists(File(W("Runde über"), sfGame)));
    EXPECT_TRUE(Shown(W("Runde über")));  // the confirmation names the save
    EXPECT_EQ(ListEntries(S().saveMenu, S().saveList), std::vector<std::string>{W("Runde über")});
    EXPECT_TRUE(app.GetEnabled(S().saveMenu, S().saveDelete));

    // The program starts again and loads it from the game menu.
    const TGameState saved = cg.gs;
    // The card counts come from the piles on the table, so they are noted separately from the copy
    // of cg.gs. Seats count from 1 and the vector from 0, hence hands[seat - 1] below.
    std::vector<int> hands;
    for (int seat = 1; seat <= SeatCount; ++seat) hands.push_back(TablePile(seat).anzahl);
    // Without this the comparisons after loading could pass on values left from the game still
    // running. The copies above must therefore be taken first.
    ForgetRunningGame(gtCanasta);
    app.ActivateDialog(S().mainMenu);
    app.OpenDialog(S().gameMenu);
    Click(S().gameMenu, S().gameMenuLoad);
    ASSERT_TRUE(Active(S().loadMenu));
    EXPECT_EQ(ListEntries(S().loadMenu, S().loadList), std::vector<std::string>{W("Runde über")});
    EXPECT_FALSE(app.GetEnabled(S().loadMenu, S().loadOk));  // nothing picked yet
    Click(S().loadMenu, S().loadList);
    EXPECT_TRUE(app.GetEnabled(S().loadMenu, S().loadOk));
    Click(S().loadMenu, S().loadOk);
    EXPECT_FALSE(app.Dialog(S().loadMenu)->visible);
    EXPECT_FALSE(app.Dialog(S().gameMenu)->visible);
    EXPECT_EQ(MenuButtonMode, 1);
    EXPECT_EQ(cg.gs.akspieler, saved.akspieler);
    EXPECT_EQ(cg.gs.can.settings.cardSets, saved.can.settings.cardSets);
    for (int seat = 1; seat <= SeatCount; ++seat) EXPECT_EQ(TablePile(seat).anzahl, hands[seat - 1]);
    Frames(20);
    EXPECT_EQ(cg.gs.phase, 4);
}

// A game saved at a round's end comes back at that round's result list, with its totals counted
// once, and the list's button leads on to the next round.
TEST_F(SaveDialogsTest, AGameSavedAtARoundsEndShowsItsResultListAgain) {
    StartZurizud();
    // With the computer on every seat the round plays to its end without a click.
    for (int s = 1; s <= SeatCount; ++s) cg.SetSeatKind(s, skComputer);
    for (int i = 0; i < 200000 && MenuButtonMode != 2; ++i) Frames(1);
    ASSERT_EQ(MenuButtonMode, 2);
    ASSERT_EQ(cg.gs.phase, 5);
    std::filesystem::create_directories("save");
    // False is the good result here. The save bypasses the dialog, so the folder is created by
    // hand just before.
    ASSERT_FALSE(cg.SaveGame("save/ende", "ende", true));
    const TGameState saved = cg.gs;

    ForgetRunningGame(gtCanasta);
    // Hidden first, so that finding the list visible later proves that loading opened it.
    app.HideDialog(S().gameList);
    app.ActivateDialog(S().mainMenu);
    app.OpenDialog(S().gameMenu);
    Click(S().gameMenu, S().gameMenuLoad);
    ASSERT_TRUE(Active(S().loadMenu));
    Click(S().loadMenu, S().loadList);
    Click(S().loadMenu, S().loadOk);
    EXPECT_EQ(MenuButtonMode, 2);
    EXPECT_EQ(cg.gs.phase, 5);
    EXPECT_TRUE(app.Dialog(S().gameList)->visible);
    EXPECT_EQ(cg.gs.roundCounter, saved.roundCounter);
    for (int s = 1; s <= SeatCount; ++s) EXPECT_EQ(cg.gs.totals[s], saved.totals[s]) << s;
    Frames(20);
    EXPECT_EQ(cg.gs.phase, 5);  // no game step while the list stands

    Click(S().gameList, 2);
    Frames(200);
    EXPECT_NE(cg.gs.phase, 5);
    EXPECT_EQ(MenuButtonMode, 1);
}

TEST_F(SaveDialogsTest, TheListsShowOnlyTheCurrentGamesPlainNamedSaves) {
    std::filesystem::create_directories("save");
    Touch(File("zwei", sfGame));
    Touch(File("eins", sfGame));
    Touch(File("eins", sfDialog));
    Touch("save/fremd.xyz");
    Touch(File("bad.name", sfGame));
    Touch(File(".versteckt", sfGame));
    // No game runs here; the type alone decides which saves the two dialogs list. "eins" exists as
    // two kinds of file but appears once, and the names come sorted although "zwei" was created
    // first.
    cg.gameType = gtCanasta;
    app.showladen(true);
    EXPECT_EQ(ListEntries(S().loadMenu, S().loadList), (std::vector<std::string>{"eins", "zwei"}));
    app.showspeichern(true);
    EXPECT_EQ(ListEntries(S().saveMenu, S().saveList), (std::vector<std::string>{"eins", "zwei"}));
    // A name that is not listed is neither deleted nor offered.
    EXPECT_FALSE(app.deletegame("bad.name"));
    // This path leads to the existing file of "eins", so the refusal rests on the form of the name
    // and not on a missing file.
    EXPECT_FALSE(app.candeletegame("../save/eins"));
    EXPECT_TRUE(std::filesystem::exists(File("bad.name", sfGame)));
}

TEST_F(SaveDialogsTest, DeletingAsksAndRemovesAllThreeFiles) {
    std::filesystem::create_directories("save");
    for (int kind : {sfGame, sfDialog, sfMemory}) Touch(File("weg", kind));
    cg.gameType = gtCanasta;
    app.showladen(false);
    Click(S().loadMenu, S().loadList);
    // The answer has to be set before the click, because the question is put and answered while
    // the click is handled.
    messages.answers = {mrNo};
    Click(S().loadMenu, S().loadDelete);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].yesNo);
    EXPECT_NE(messages.shown[0].text.find("weg"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(File("weg", sfGame)));

    messages.answers = {mrYes};
    Click(S().loadMenu, S().loadDelete);
    for (int kind : {sfGame, sfDialog, sfMemory}) EXPECT_FALSE(std::filesystem::exists(File("weg", kind)));
    ASSERT_EQ(messages.shown.size(), 3u);  // the question twice and the report
    EXPECT_FALSE(messages.shown[2].yesNo);
    EXPECT_NE(messages.shown[2].text.find("weg"), std::string::npos);
    EXPECT_TRUE(ListEntries(S().loadMenu, S().loadList).empty());
    // With the only save gone nothing is picked, so loading must be off again.
    EXPECT_FALSE(app.GetEnabled(S().loadMenu, S().loadOk));
}

TEST_F(SaveDialogsTest, NamesThatCouldLeaveTheSaveFolderAreRefused) {
    StartZurizud();
    // One name for each way out: the parent folder, both kinds of slash, a leading dot and a
    // control character. The escape ends before the y, which is no hex digit, so the last name has
    // three characters.
    for (const char* name : {"../weg", "a/b", "a\\b", ".versteckt", "x\x01y"}) {
        messages.shown.clear();
        SaveAs(name);
        EXPECT_TRUE(Shown(app.GetFragment("f_savename_invalid"))) << name;
        // Closed here so that the next SaveAs can start from the button bar again.
        app.CloseDialog(S().saveMenu);
    }
    // Put behind "save/", the name "../weg" would land in the working folder, so that is where a
    // stray file is looked for.
    EXPECT_FALSE(std::filesystem::exists("weg." + GameNames().code[gtCanasta]));
    // The existence test must come first, since is_empty throws for a missing folder.
    EXPECT_TRUE(!std::filesystem::exists("save") || std::filesystem::is_empty("save"));
}

TEST_F(SaveDialogsTest, TheTestSaveRotatesTheAutosaves) {
    StartZurizud();
    // The pairs below hold for four seats only.
    ASSERT_EQ(SeatCount, 4);
    std::filesystem::create_directories("save");
    struct Case {
        int onTurn, becomesTest;
    };
    for (const Case c : {Case{1, 4}, Case{4, 2}, Case{3, 1}}) {
        SCOPED_TRACE(c.onTurn);
        // Each autosave holds just its own number, so the text of the test save tells which one it
        // came from: with seat 4 on turn it must read "2".
        for (int n = 1; n <= 4; ++n) std::ofstream(File("autosave" + std::to_string(n), sfGame)) << n;
        cg.gs.akspieler = c.onTurn;
        messages.shown.clear();
        EXPECT_FALSE(app.dotestsave(true));
        std::ifstream test(File("test", sfGame));
        std::stringstream text;
        text << test.rdbuf();
        EXPECT_EQ(text.str(), std::to_string(c.becomesTest));
        // The running game went into the autosave of the seat on turn, and the message names it.
        EXPECT_EQ(std::filesystem::file_size(File("autosave" + std::to_string(c.onTurn), sfGame)), kGameRecordBytes);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_NE(messages.shown[0].text.find("autosave" + std::to_string(c.onTurn) + "." +
                                              GameNames().code[gtCanasta]),
                  std::string::npos);
    }
}

TEST_F(SaveDialogsTest, TheHighScoreListShowsFreePlacesAndItsLists) {
    cg.gameType = gtCanasta;
    cg.gs.optionsGameType = gtCanasta;
    for (int p = 1; p <= 10; ++p) {
        THighscoreEntry& e = cg.highscores.At(gtCanasta, 2, p);
        // Places 1 to 4 are taken and 5 to 10 free, which gives the six free cells counted below.
        e.empty = p > 4;
        e.name = p > 4 ? "" : "Spieler " + std::to_string(p);
        e.score = 1000 - p;
    }
    const int d = S().highscore;
    app.OpenDialog(S().extrasMenu);
    Click(S().extrasMenu, app.ElementByCaption(S().extrasMenu, "Bestenliste"));
    ASSERT_TRUE(Active(d));
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(app.Element(d, S().highscoreButtons[i])->visible);
    EXPECT_EQ(app.GetElementText(d, S().highscoreButtons[2]), app.GetFragment("f_highscore_canasta_einzel"));
    Click(d, S().highscoreButtons[2]);
    // The heading puts a "!" before the list's name, which the button's text lacks.
    EXPECT_EQ(app.GetElementText(d, S().highscoreHeading), "!" + app.GetFragment("f_highscore_canasta_einzel"));
    const std::vector<std::string> cells = ListEntries(d, S().highscoreList);
    // The cells run row by row, five to a row. Index 5 + 2 is therefore the third cell of the
    // second row, with the score 1000 - 1 = 999 of place 1, and 5 + 4 is its name.
    ASSERT_EQ(cells.size(), 5u * 12);
    int free = 0;
    for (const std::string& c : cells) free += c == app.GetFragment("f_highscore_leer") ? 1 : 0;
    EXPECT_EQ(free, 6);
    EXPECT_EQ(cells[5 + 2], "999");
    EXPECT_EQ(cells[5 + 4], "Spieler 1");

    // Resetting asks first; "Nein" keeps the lists.
    messages.answers = {mrNo};
    Click(d, S().highscoreReset);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].yesNo);
    EXPECT_EQ(cg.highscores.At(gtCanasta, 2, 1).name, "Spieler 1");

    // Poker, Hearts and War keep one list: no list buttons.
    cg.gs.optionsGameType = gtHearts;
    // Rebuilds the dialog while it is open, so buttons shown for Canasta have to disappear.
    app.buildhighscore(1);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(app.Element(d, S().highscoreButtons[i])->visible);
}

TEST(SaveTexts, TheMessagesOfSavedGamesExistInBothLanguages) {
    std::ifstream in(RepoDataFolder() + "/local/messages.txt", std::ios::binary);
    std::string line;
    std::set<int> found;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream s(line);
        for (std::string part; std::getline(s, part, '#');) f.push_back(part);
        // A line counts only if both texts, in fields 3 and 5, are filled. The file is read in
        // binary, so a carriage return may stay at the end of the last field; a size of 1 could be
        // that alone.
        if (f.size() >= 6 && !f[3].empty() && f[5].size() > 1)
            found.insert(std::atoi(f[1].c_str()));
    }
    for (int id : {1, 7, 8, 36, 37}) EXPECT_TRUE(found.count(id)) << id;
}

}  // namespace
