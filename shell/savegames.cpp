// The save and load dialogs with their lists of saved games, deleting a save, the developer's test
// save, and the high-score dialog. Saving and loading themselves belong to the controller.
//
// A saved game is only ever named by a plain name (see ValidSaveName), and the load and delete
// buttons act only on names of the current listing, so no typed or listed text can reach a file
// outside the save folder.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/icardai.h"
#include "core/savegame.h"
#include "games/canasta/canasta.h"
#include "games/canasta/canastaki.h"
#include "games/casino/poker_rules.h"
#include "framework/qlxmessages.h"
#include "platform/encoding.h"
#include "shell/diagcreate.h"
#include "shell/sink_menus.h"
#include "shell/unit1.h"

namespace {

// The game type whose save code names the files. A running game's own type (a variant's game
// carries the variant's names once it started or was loaded). With no game running, the game
// chosen in the menus: 17 und 4, Sechsundsechzig and Gin Rummy are played as Blackjack, Schnapsen
// and Rommé, whose entries keep the base game's code until a game of the variant starts, yet the
// variant's saves carry its own code.
int SaveType() {
    const int menu = cg.gs.optionsGameType;
    if (MenuButtonMode == 0 && menu <= 18 && menu != cg.gameType && PlayedAsType(menu) == cg.gameType)
        return menu;
    return cg.gameType;
}

std::string SaveCode() { return GameNames().code[SaveType()]; }

// A save found in the folder: the letters a player may type, but of any length the file system
// took (a name longer than the field holds comes from elsewhere, and must still be listed and
// load). Saving still takes only names ValidSaveName accepts.
bool ListableSaveName(const std::string& name) {
    if (name.size() <= kSaveNameLength)
        return ValidSaveName(name);
    // Each character one a typed name may hold (a blank alone is no name, but is such a character).
    for (char c : name)
        if (c != ' ' && !ValidSaveName(std::string(1, c)))
            return false;
    return name.find_first_not_of(' ') != std::string::npos;
}

// How a list shows a save: a name longer than the name field is cut to the field's length, its
// end marked with "..", which no typed name holds.
std::string ShownSaveName(const std::string& name) {
    return name.size() <= kSaveNameLength ? name : name.substr(0, kSaveNameLength - 2) + "..";
}

// The names of the current game's saves, sorted (Windows-1252, as the lists show them).
std::vector<std::string> ListSaves(const std::string& folder) {
    std::vector<std::string> names;
    const std::string ext = "." + SaveCode();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec))
            continue;
        const std::string file = plat::W1252(entry.path().filename().string());
        if (file.size() <= ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        const std::string name = file.substr(0, file.size() - ext.size());
        if (ListableSaveName(name))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The entry the player picked in a list box, empty while none is picked.
std::string ChosenEntry(TQLXApplication& app, int dialog, int list) {
    const TQLXElement* e = app.Element(dialog, list);
    if (!e || e->SelIndex < 1 || e->SelIndex > e->Stringscount)
        return std::string();
    return app.GetListString(dialog, list, e->SelIndex);
}

// The whole name of the save picked in a list of saves (which may show it cut); empty while none
// is picked, or when the folder no longer holds what the list shows at that place.
std::string ChosenSave(TQLXApplication& app, int dialog, int list, const std::string& folder) {
    const TQLXElement* e = app.Element(dialog, list);
    if (!e || e->SelIndex < 1 || e->SelIndex > e->Stringscount)
        return std::string();
    const std::vector<std::string> names = ListSaves(folder);
    const size_t at = static_cast<size_t>(e->SelIndex - 1);
    if (at >= names.size() || ShownSaveName(names[at]) != app.GetListString(dialog, list, e->SelIndex))
        return std::string();
    return names[at];
}

bool Listed(const std::string& folder, const std::string& name) {
    const std::vector<std::string> names = ListSaves(folder);
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The list names of a menu game's high-score lists (fragment keys where localised); an empty
// name marks Poker's, Hearts' and War's single list.
std::vector<std::string> HighscoreListNames(int menuType) {
    switch (menuType) {
        case gtMauMau:
            return {"f_highscore_maumau_unter", "f_highscore_maumau_über"};
        case gtSkat:
            return {"f_highscore_skat_isko", "f_highscore_skat_nichtisko", "f_highscore_skat_über"};
        case gtSchwimmen:
            return {"Unter 10 Runden", "Über 10 Runden"};
        case gtRomme:
            return {"f_highscore_romme_unter", "f_highscore_romme_über"};
        case gtCanasta:
            return {"f_highscore_canasta_zweier", "f_highscore_canasta_einzel", "f_highscore_canasta_über"};
        case gtDoppelkopf:
        case gtSchafkopf:
            return {"Unter 10 Spiele", "Unter 25 Spiele", "Über 25 Spiele"};
        case gtPoker:
        case gtHearts:
        case gtWar:
            return {""};
        default:
            return {"f_highscore_blackjack_anfänger", "f_highscore_blackjack_standard", "f_highscore_blackjack_profi"};
    }
}

}  // namespace

// A button's caption scaled down until it fits inside the button.
void Tglapp::FitButtonText(int dialog, int button, float startScale) {
    if (TQLXElement* e = Element(dialog, button)) {
        e->fitWidth = e->width - 40;
        FitElementText(dialog, button, 0, startScale, 0.6f);
    }
}

std::string Tglapp::SaveFolder() const { return programFolder.empty() ? "save" : programFolder + "/save"; }

void Tglapp::showladen(bool keepClosed) {
    const TShellDialogs& s = ShellDialogs();
    if (!Dialog(s.loadMenu))
        return;
    ClearList(s.loadMenu, s.loadList, true);
    SetCurrentDialog(s.loadMenu);
    for (const std::string& name : ListSaves(SaveFolder()))
        AddString(s.loadList, ShownSaveName(name), 0);
    if (!keepClosed)
        OpenDialog(s.loadMenu);
    slrefresh();
}

void Tglapp::showspeichern(bool keepClosed) {
    const TShellDialogs& s = ShellDialogs();
    if (!Dialog(s.saveMenu))
        return;
    ClearList(s.saveMenu, s.saveList, true);
    SetCurrentDialog(s.saveMenu);
    for (const std::string& name : ListSaves(SaveFolder()))
        AddString(s.saveList, ShownSaveName(name), 0);
    if (!keepClosed)
        OpenDialog(s.saveMenu);
    slrefresh();
}

void Tglapp::slrefresh() {
    const TShellDialogs& s = ShellDialogs();
    if (Dialog(s.loadMenu)) {
        const bool can = candeletegame(ChosenSave(*this, s.loadMenu, s.loadList, SaveFolder()));
        SetEnabled(s.loadMenu, s.loadOk, can);
        SetEnabled(s.loadMenu, s.loadDelete, can);
    }
    if (Dialog(s.saveMenu))
        SetEnabled(s.saveMenu, s.saveDelete, candeletegame(GetElementText(s.saveMenu, s.saveNameField)));
}

bool Tglapp::candeletegame(const std::string& name) {
    if (!ListableSaveName(name))
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(SaveFilePath(SaveFolder() + "/" + name, SaveCode(), sfGame), ec);
}

bool Tglapp::deletegame(const std::string& name) {
    if (!ListableSaveName(name) || !Listed(SaveFolder(), name))
        return false;
    bool any = false;
    for (int kind : {sfGame, sfDialog, sfMemory}) {
        std::error_code ec;
        any = std::filesystem::remove(SaveFilePath(SaveFolder() + "/" + name, SaveCode(), kind), ec) || any;
    }
    return any;
}

bool Tglapp::dotestsave(bool showMessage) {
    const std::string folder = SaveFolder();
    const std::string code = SaveCode();
    const int seat = cg.gs.akspieler;
    // The autosave two seats back becomes the test save, so that the position before the last
    // moves stays at hand.
    int n = seat - 2;
    if (n > SeatCount)
        n = 2;
    if (n < 1)
        n = SeatCount;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (int kind : {sfGame, sfDialog, sfMemory}) {
        const std::string test = SaveFilePath(folder + "/test", code, kind);
        std::filesystem::remove(test, ec);
        std::filesystem::rename(SaveFilePath(folder + "/autosave" + std::to_string(n), code, kind), test, ec);
    }
    const std::string name = "autosave" + std::to_string(seat);
    const bool failed = cg.SaveGame(folder + "/" + name, name, true);
    if (showMessage) {
        const std::string file = SaveFilePath(folder + "/" + name, code, sfGame);
        MessageText(failed ? GetFragment("f_save_failed") : "Spiel gespeichert in " + plat::W1252(file), "", false);
    }
    return failed;
}

void Tglapp::buildhighscore(int list) {
    const TShellDialogs& s = ShellDialogs();
    const int d = s.highscore;
    if (!Dialog(d))
        return;
    const int menuType = cg.gs.optionsGameType <= 18 ? cg.gs.optionsGameType : cg.gameType;
    const std::vector<std::string> names = HighscoreListNames(menuType);
    list = std::clamp(list, 1, static_cast<int>(names.size()));
    auto listName = [&](int i) {
        const std::string& key = names[static_cast<size_t>(i - 1)];
        return key.rfind("f_", 0) == 0 ? GetFragment(plat::W1252(key)) : plat::W1252(key);
    };
    SetElementText(d, 1, 0, GameNames().display[menuType] + GetFragment("f_highscore_name"));
    SetElementText(d, s.highscoreHeading, 0, "!" + listName(list));
    for (int i = 1; i <= 3; ++i) {
        const bool shown = names.size() >= 2 && i <= static_cast<int>(names.size());
        SetVisible(d, s.highscoreButtons[i], shown);
        if (shown) {
            SetElementText(d, s.highscoreButtons[i], 0, listName(i));
            FitButtonText(d, s.highscoreButtons[i], 1.0f);
        }
    }
    FitButtonText(d, s.highscoreReset, 1.28f);

    // Poker keeps its lists by variant; the other games by the list chosen.
    const bool poker = menuType == gtPoker;
    const int slot = (menuType == gtSechsundsechzig || menuType == gtSiebzehnUndVier || menuType == gtGinRummy)
                         ? menuType
                         : PlayedAsType(menuType);
    const int variant = poker ? (cg.gs.splitLimitFlag ? 3 : cg.gs.potLimitFlag ? 2 : 1) : list;
    ClearList(d, s.highscoreList, true);
    SetCurrentDialog(d);
    auto cell = [&](const std::string& text) { AddString(s.highscoreList, text, 0); };
    cell("!");
    cell(GetFragment("f_highscore_platz"));
    if (poker) {
        cell("Name");
        cell("!");
        cell("Ergebnis");
    } else if (menuType == gtSchnapsen || menuType == gtSechsundsechzig || menuType == gtJass) {
        cell("Differenz");
        cell("!");
        cell("Name");
    } else {
        cell(GetFragment("f_highscore_punkte"));
        cell("!");
        cell(GetFragment("f_highscore_player"));
    }
    const std::string free = GetFragment("f_highscore_leer");
    for (int place = 1; place <= 10; ++place) {
        const THighscoreEntry& e = cg.highscores.At(slot, variant, place);
        // A place without a name is free, whatever its flag says.
        const bool empty = e.empty || e.name.empty();
        const std::string name = empty ? free : e.name;
        cell("!");
        cell(std::to_string(place) + ".");
        if (poker) {
            // The name shortened to its column; the result as words: the encoded value (place,
            // level and games of the match) means nothing to a player.
            cell(empty ? free : cg.PlayerNameFit(place, true, e.name, false, 0));
            cell("!");
            cell(empty ? std::string() : poker::PokerHighscoreEntryText(e.score));
        } else {
            cell(empty ? std::string() : std::to_string(e.score));
            cell("!");
            cell(name);
        }
    }
    for (int i = 0; i < 5; ++i)
        cell("!");
}

void Tglapp::loadsettz() { cg.LoadHighscores(); }

void Tglapp::savesettz() { cg.SaveHighscores(); }

// --- Dialog events ---------------------------------------------------------------------------------

void Tglapp::SaveDialogEvent(int e) {
    const TShellDialogs& s = ShellDialogs();
    const int d = s.saveMenu;
    const std::string name = GetElementText(d, s.saveNameField);
    if (e == s.saveList) {
        SetElementText(d, s.saveNameField, 0, ChosenEntry(*this, d, s.saveList));
        if (TQLXElement* field = Element(d, s.saveNameField))
            field->scrollOffset = 0;
    } else if (e == s.saveDelete) {
        if (Listed(SaveFolder(), name) && MessageById(36, name) == mrYes && deletegame(name)) {
            showspeichern(true);
            MessageById(37, name);
        }
    } else if (e == s.saveOk) {
        if (!ValidSaveName(name)) {
            MessageText(GetFragment("f_savename_invalid"), "", false);
        } else {
            std::error_code ec;
            std::filesystem::create_directories(SaveFolder(), ec);
            if (cg.SaveGame(SaveFolder() + "/" + name, name, false))
                MessageText(GetFragment("f_save_failed"), "", false);
            showspeichern(false);
        }
    } else if (e == BackButtonOf(*this, d)) {
        CloseDialog(d);
    }
    slrefresh();
}

void Tglapp::LoadDialogEvent(int e) {
    const TShellDialogs& s = ShellDialogs();
    const int d = s.loadMenu;
    const std::string name = ChosenSave(*this, d, s.loadList, SaveFolder());
    if (e == s.loadDelete) {
        if (Listed(SaveFolder(), name) && MessageById(36, ShownSaveName(name)) == mrYes && deletegame(name)) {
            showladen(true);
            MessageById(37, ShownSaveName(name));
        }
    } else if (e == s.loadOk) {
        if (Listed(SaveFolder(), name)) {
            cg.gs.tutorial = 0;
            CreateCardAIs();
            // The controller loads by its game type's code: a variant chosen in the menus lends the
            // type it is played as its names first, as starting a game of it does.
            TGameNameTables& names = GameNames();
            const int type = SaveType(), played = cg.gameType;
            const std::string before[3] = {names.display[played], names.internal[played], names.code[played]};
            if (type != played)
                names.CopyEntry(type, played);
            if (cg.LoadGame(SaveFolder() + "/" + name, true)) {
                // A game saved at a round's end stands at its result list again.
                const bool roundEnd = MenuButtonMode == 2;
                cg.SetMenuButtonMode(1);
                cg.StartGame();
                if (roundEnd)
                    cg.SetMenuButtonMode(2);
                HideDialog(d);
                // The game takes the table: the menus under the load dialog go.
                for (int menu : {s.gameMenu, s.mainMenu, s.extrasMenu})
                    if (menu > 0)
                        HideDialog(menu);
                ShowMenuButton(*this, true);
            } else {
                CleanupCardAIs();
                names.display[played] = before[0];
                names.internal[played] = before[1];
                names.code[played] = before[2];
            }
        }
    } else if (e == BackButtonOf(*this, d)) {
        CloseDialog(d);
    }
    slrefresh();
}

void Tglapp::HighscoreEvent(int e) {
    const TShellDialogs& s = ShellDialogs();
    if (e == s.highscoreReset) {
        cg.ResetHighscores(true);
        buildhighscore(1);
        return;
    }
    for (int i = 1; i <= 3; ++i)
        if (e == s.highscoreButtons[i] && e > 0) {
            buildhighscore(i);
            return;
        }
    if (e == BackButtonOf(*this, s.highscore))
        CloseDialog(s.highscore);
}

// A fixed position for the seat on turn in Zurizud: the two top cards of the discard pile change
// places with the first two cards of the hand, and the draw's evaluation is made again for it.
void Tglapp::CanastaTestPosition() {
    if (cg.gameType != gtCanasta)
        return;
    const int seat = cg.gs.akspieler;
    if (seat < 1 || seat > SeatCount)
        return;
    TSpieler& hand = TablePile(seat);
    TSpieler& discard = TablePile(kCanastaDiscard);
    if (hand.anzahl < 2 || discard.anzahl < 2)
        return;
    for (int i = 0; i < 2; ++i) {
        TKarte& a = hand.slot(1 + i).karte;
        TKarte& b = discard.slot(discard.anzahl - i).karte;
        std::swap(a.rank, b.rank);
        std::swap(a.suit, b.suit);
    }
    handsyncfromcards(hand);
    handsyncfromcards(discard);
    const TKarte top = discard.slot(discard.anzahl).karte;
    cg.gs.can.flow.holdsTwo = CanastaHoldsTwo(seat, top) ? 1 : 0;
    CanastaMoveRecord plan;
    CanastaMaxMoveForSeat(seat, plan);
    cg.gs.can.planPoints = plan.total;
    cg.BuildPrompt(81);
}
