// The ids of the games' option dialogs and of the controls the shell adds to each of them, by
// game type. The shell fills them while it builds its dialogs; the games' option readers find
// their dialog here and their own controls by the names the shell gives them. 0 means "not built".
#ifndef ZZ_CORE_GAMEDIALOGS_H
#define ZZ_CORE_GAMEDIALOGS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/parray.h"

struct TGameDialogIds {
    int32_t optionsDialog = 0;  // the dialog titled with the game's display name
    int32_t presetButton = 0;   // "Standardregeln", or the first "Zurücksetzen"
    int32_t presetButton2 = 0;  // the second "Zurücksetzen" (Skat and Zurizud)
    int32_t startButton = 0;
    // What the page builder adds: the tab control, the seats' name, difficulty, player-count and
    // sex controls, and the tab buttons ("Zurück" first).
    int32_t tabControl = 0;
    int32_t nameField = 0;
    int32_t levelList = 0;
    int32_t playerCountList = 0;
    int32_t sexList = 0;
    PArray<int32_t, 0, 3> tabButtons;
    // The game's rounds and points lists (the elements, not their labels).
    int32_t roundsList = 0;
    int32_t pointsList = 0;
    // Skat's sub-dialogs: 1 "Kontra", 2 "Bock und Ramsch", 3 "Um Geld spielen".
    PArray<int32_t, 1, 3> subDialogs;
    // The controls the game's options reader reads, under the short names the shell gives them as
    // it builds the dialogs (a list's name names the list, not its label). A caption is a text for
    // the player: it may change while the dialog is shown (Texas Hold'em's terms, Mau-Mau's jack
    // box) and carries the blanks that keep it clear of its box; a name does neither.
    std::vector<std::pair<std::string, int32_t>> controls;
    // The control the shell named so; 0 when it named none (the dialogs are not built).
    int32_t Control(std::string_view name) const;
};

// Gives the control `element` of a game's options dialogs its name; returns the element.
int32_t NameOptionControl(int gameType, std::string_view name, int32_t element);

// Entries 0..18 (18: no game); ERangeError outside.
TGameDialogIds& GameDialogs(int gameType);
// The main menu's button per game type 0..18; 0 where none exists.
int32_t& GameMenuButton(int gameType);
void ClearGameDialogs();

#endif
