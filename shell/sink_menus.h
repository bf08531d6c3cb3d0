// What the menus, the settings dialogs and the games' options dialogs share with the in-game
// dialogs: finding a dialog's back button, and the way back from a game to the menus.
#ifndef ZZ_SHELL_SINK_MENUS_H
#define ZZ_SHELL_SINK_MENUS_H

#include <string>

class TQLXApplication;

// The button that leaves a dialog: the one captioned "Zurück", else element 2 when it is a button;
// 0 when there is none.
int BackButtonOf(TQLXApplication& app, int dialog);
// Shows one page of a game's options dialog with every control on it complete.
void ShowOptionsPage(TQLXApplication& app, int dialog, int tab, int page);
// The button bar's menu button: shown while a game is on the table, hidden in the menus, where
// the menus' own buttons leave the program.
void ShowMenuButton(TQLXApplication& app, bool show);
// The edition's game menu over the main menu, as after start-up.
void ReturnToGameMenu(TQLXApplication& app);

#endif
