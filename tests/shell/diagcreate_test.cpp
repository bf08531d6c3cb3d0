// The construction of the program's dialogs: ids, names, numbering and the edition.
#include <algorithm>

#include "core/actionpanel.h"
#include "core/gamedialogs.h"
#include "core/results.h"
#include "framework/qlxfonts.h"
#include "tests/shell/shellfixture.h"

namespace {

// Ids are fixed by the order in which the dialogs are built, so a dialog added or moved in the
// middle shifts the ones after it and shows up here as a run of wrong names. The count is asserted
// first because the body then dereferences dialogs up to id 65.
TEST_F(ShellDialogsTest, CatalogueIdsAndNames) {
    ASSERT_EQ(app.dlg.count, 65);
    EXPECT_EQ(app.Dialog(6)->name, "QuelluxWerkzeuge - Einstellungen");
    EXPECT_EQ(app.Dialog(7)->name, "Grafik/Sound");
    // Names that come from the game texts are looked up as the program does it, so a changed text
    // doesn't break the table; only the pairing of dialog and game type is pinned.
    const auto game = [&](int t) { return GameDisplayName(app, t); };
    const std::pair<int, std::string> names[] = {
        {8, "Optionen"},
        {9, "#fpspanel"},
        {10, "#ipanel"},
        {11, "#helppanel"},
        {12, U8("Spielmenü")},
        {13, "Highscore"},
        {14, "Hilfe"},
        {15, U8("#farbsortiermenü_skat")},
        {16, "Kontra"},
        {17, "Bock und Ramsch"},
        {18, "Um Geld spielen"},
        {19, game(1)},
        {20, game(0)},
        {21, "Anzeige"},
        {22, "Optionen"},
        {23, U8("Spielmenü")},
        {24, game(4) + " Vandore"},
        {25, "#farbpanel"},
        {26, "#ingamedialog"},
        {27, "#textpanel"},
        {28, "#buttonpanel"},
        {29, "#infopanel"},
        {30, "Speichern"},
        {31, "Spiel laden"},
        {32, "Spielliste"},
        {33, "Schwimmen"},
        {34, game(3)},
        {35, game(4)},
        {36, "Doppelkopf"},
        {37, "Schafkopf"},
        {38, "Texas Hold`em Poker"},
        {39, "Neues Spiel"},
        {40, "Netzwerkspiel"},
        {41, "Netzwerkspiel"},
        {42, "Netzwerkspiel teilnehmen"},
        {43, "#chatpanel"},
        {44, " "},
        {45, "Spiele im Netzwerk"},
        {46, TextColorCode(0) + "Internetspiel"},
        {47, "Internetspiel"},
        {48, "Netzwerkspiel einleiten"},
        {49, " "},
        {50, "#pokerpanel"},
        {51, U8("#sortiermenü_romme")},
        {52, "#clusterpanel"},
        {53, "Schnapsen"},
        {54, game(9)},
        {55, "17 und 4"},
        {56, "Sechsundsechzig"},
        {57, "Jass"},
        {58, game(13)},
        {59, game(16)},
        {60, game(17)},
        {61, game(15)},
        {62, game(14)},
        {63, "Extras"},
        {64, "#TutorialPanel"},
        {65, app.GetFragment("f_tutorialtitel")},
    };
    for (const auto& [id, name] : names) {
        SCOPED_TRACE(id);
        // An empty expected name would match an unnamed dialog and prove nothing; GameDisplayName
        // does return an empty string for a type without a name, such as 18.
        EXPECT_FALSE(name.empty());
        // The expected name is cut to the same length as the stored one, so a long text still
        // compares equal.
        EXPECT_EQ(app.Dialog(id)->name, name.substr(0, kDialogNameLength));
    }
    // Framed dialogs carry their name as title, panels none.
    EXPECT_EQ(Text(21, 1), "Anzeige");
    // Element 1 holds the title of a framed dialog; for a panel it must at least not be the
    // panel's internal name.
    EXPECT_NE(Text(9, 1), "#fpspanel");
}

TEST_F(ShellDialogsTest, GameOptionDialogsByType) {
    // Indexed by game type, and not in id order: type 0 has dialog 20 and type 1 dialog 19, just
    // as the name table above pairs game(0) with 20 and game(1) with 19.
    const int expected[18] = {20, 19, 33, 34, 35, 36, 37, 53, 38, 54, 56, 55, 57, 58, 62, 61, 59, 60};
    for (int t = 0; t < 18; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(ShellDialogs().optionsDialog[t], expected[t]);
        // The results code reaches the dialog through its own service, which must give the same id
        // as the shell's table.
        EXPECT_EQ(ResultServices().OptionsDialog(t), expected[t]);
    }
    // Type 18 lies just past the last game: its entry exists but holds 0, meaning no dialog, and
    // its name is empty.
    EXPECT_EQ(ShellDialogs().optionsDialog[18], 0);
    EXPECT_EQ(GameDisplayName(app, 18), "");
}

// The comparison is strict because a dialog filled exactly to the limit can't be told from one
// whose further elements were dropped.
TEST_F(ShellDialogsTest, NothingIsLeftOutForWantOfElementNumbers) {
    for (int d = 1; d <= app.dlg.count; ++d) {
        SCOPED_TRACE(d);
        EXPECT_LT(app.Dialog(d)->elementCount, kMaxElements);
    }
}

// The dialogs are already built when the body starts, so their warnings are looked for in the log
// in the program folder; on a failure the whole log is printed.
TEST_F(ShellDialogsTest, ConstructionReportsNoDialogFault) {
    EXPECT_EQ(folder.Read("proto3.txt").find("ACHTUNG"), std::string::npos) << folder.Read("proto3.txt");
}

TEST_F(ShellDialogsTest, SingleGameEdition) {
    const TShellDialogs& s = ShellDialogs();
    // 0 stands for no button, so no type, including the unused 18, can be chosen from a menu; the
    // game type is fixed at 4 instead.
    for (int t = 0; t <= 18; ++t)
        EXPECT_EQ(GameMenuButton(t), 0);
    EXPECT_EQ(cg.gameType, 4);
    EXPECT_EQ(app.Title, GameDisplayName(app, 4) + " Vandore");
    EXPECT_EQ(Text(s.mainMenu, 1), app.Title);
    EXPECT_FALSE(app.Dialog(s.mainMenu)->visible);
    EXPECT_FALSE(app.Dialog(8)->visible);
    EXPECT_EQ(Text(s.gameMenu, s.gameMenuBack), app.GetFragment("f_menu_quitgame"));
    // IsVisible reports the element's own flag: it is true here although the main menu itself is
    // hidden.
    EXPECT_TRUE(app.IsVisible(s.mainMenu, s.mainMenuEnd));
    EXPECT_FALSE(app.IsVisible(s.mainMenu, s.mainMenuLogo));
}

TEST_F(ShellDialogsTest, ControllerAndResultsKnowTheirDialogs) {
    const TShellDialogs& s = ShellDialogs();
    EXPECT_EQ(ShellDialogIds().actionPanel, 26);
    EXPECT_EQ(ShellDialogIds().tableDialog, 10);
    EXPECT_EQ(ShellDialogIds().chatDialog, 43);
    EXPECT_EQ(ShellDialogIds().resultListDialog, 32);
    EXPECT_EQ(ResultDialogIds().roundMessage, 44);
    EXPECT_EQ(ResultDialogIds().tutorialPanel, 64);
    EXPECT_EQ(app.Dialog(32)->El(ResultDialogIds().progressLabel).kind, ekLabel);
    // Shell and results share one element number for the list in dialog 32, so both must be
    // changed together.
    EXPECT_EQ(s.gameListFirst, ResultDialogIds().scoreList);
}

TEST_F(ShellDialogsTest, MenusHoldTheirButtons) {
    const std::pair<int, std::vector<std::string>> menus[] = {
        {12, {"Neues Spiel", "Spiel laden", "Optionen", "Extras"}},
        {22, {"Anzeige", "Grafik", "Sound", U8("Zurück")}},
        {23, {app.GetFragment("f_spielbeenden"), "Speichern", "Einstellungen", "Spielliste", "Hilfe"}},
        {39, {"Einzelspiel", "Turnier", "Netzwerkspiel", "Internetspiel", U8("Zurück")}},
        {63, {app.GetFragment("f_tutorialtitel"), "Hilfe", "Bestenliste", "Mitwirkende", U8("Zurück")}},
        {65, {"I.", "II.", "III.", "IV.", "V.", U8("Zurück")}},
    };
    for (const auto& [d, buttons] : menus)
        for (const std::string& b : buttons) {
            SCOPED_TRACE(std::to_string(d) + " " + b);
            // Exactly one: a missing caption and a doubled one both fail.
            EXPECT_EQ(Count(d, b), 1);
        }
    // The tournament button hides where the network button stands.
    const TShellDialogs& s = ShellDialogs();
    EXPECT_FALSE(app.IsVisible(39, s.newGameTournament));
    // Both buttons have the same y, so showing the two together would draw one over the other.
    EXPECT_EQ(app.Element(39, s.newGameTournament)->y, app.Element(39, s.newGameNetwork)->y);
}

TEST_F(ShellDialogsTest, GameListAndIngamePanel) {
    const TShellDialogs& s = ShellDialogs();
    ASSERT_EQ(app.Element(32, s.gameListFirst)->Stringscount, 80);
    EXPECT_EQ(app.GetListString(32, s.gameListFirst, 1), "Nr. 1");
    EXPECT_EQ(app.GetListString(32, s.gameListFirst, 80), "Nr. 80");
    // Fifty-five card-position buttons in a row at y 20.
    for (int i = 1; i <= 55; ++i) {
        // The index starts at 1, so x runs from 20 for the first button to 20 + 20 * 54 = 1100 for
        // the last.
        const TQLXElement* e = app.Element(10, s.cardPositions[i]);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(Text(10, s.cardPositions[i]), "_");
        EXPECT_EQ(e->x, 20 + 20 * (i - 1));
        EXPECT_EQ(e->y, 20);
    }
    EXPECT_EQ(app.Element(10, s.seatPictures[8])->y, 470);
}

TEST_F(ShellDialogsTest, DebugToolsOnlyWithDeveloperKeysOutsideNetworkGames) {
    const TShellDialogs& s = ShellDialogs();
    const int tools[] = {s.infoCheat, s.infoResetHighscore, s.infoConsistency};
    EXPECT_EQ(Text(29, s.infoCheat), "Cheat");
    EXPECT_EQ(Text(29, s.infoResetHighscore), "ResetHighscore");
    EXPECT_EQ(Text(29, s.infoConsistency), "Konsistenz");
    const struct {
        bool developer, network, shown;
    } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}, {false, true, false}};
    // The four cases cover every combination of the two flags. The third follows one that shows
    // the tools, so the call must also hide them again, not just leave them as they were.
    for (const auto& c : cases) {
        ShowInfoPanelTools(app, c.developer, c.network);
        for (int e : tools) {
            EXPECT_EQ(app.IsVisible(29, e), c.shown);
            // Hiding alone isn't enough: the enabled state has to follow the visible one.
            EXPECT_EQ(app.GetEnabled(29, e), c.shown);
        }
    }
}

TEST_F(ShellDialogsTest, FrameworkPanelEquipment) {
    const int first = app.dlg.firstPanel;
    std::vector<std::string> hints;
    for (int e = 1; e <= app.Dialog(first)->elementCount; ++e)
        hints.push_back(app.GetElementHint(first, e));
    // The hints are searched as a set, so the order of the panel's buttons is free, whereas the
    // overlay's buttons below are tied to elements 2, 3 and 4.
    for (const char* key : {"f_label_exitbtn", "f_label_helpbtn", "f_label_chatbtn", "f_label_namebtn"})
        EXPECT_NE(std::find(hints.begin(), hints.end(), app.GetFragment(key)), hints.end()) << key;
    EXPECT_EQ(app.GetElementHint(app.dlg.overlayDialog, 2), app.GetFragment("f_label_mininimizebtn"));
    EXPECT_EQ(app.GetElementHint(app.dlg.overlayDialog, 4), app.GetFragment("f_label_sizebtn"));
    EXPECT_EQ(app.GetElementHint(app.dlg.overlayDialog, 3), app.GetFragment("f_label_movebtn"));
}

// This runs on an application of its own, without the shell's dialogs. The stored name of type 0
// is emptied first, so the 70 letters of the added fragment are what gets cut to 50; types 2 and 8
// show names that need no added fragment.
TEST(ShellNames, LongFragmentNamesAreCutTo50AndFixedNamesStay) {
    TempProgramFolder folder(true);
    Tglapp app(false);
    GameNames().display[0] = "";
    app.texts.fragments.push_back({"f_maumau_name", 1, std::string(70, 'x'), ""});
    EXPECT_EQ(GameDisplayName(app, 0), std::string(50, 'x'));
    EXPECT_EQ(GameDisplayName(app, 2), "Schwimmen");
    EXPECT_EQ(GameDisplayName(app, 8), "Texas Hold`em Poker");
}

}  // namespace
