// The game and card-name tables, the routines every game's options dialog is built and handled
// with (pages, lookups, the menu game, the variant names) and the options dialogs of the meld
// games. The dialog construction calls the three builders at their places in its order: the
// preset files are named by the ids the dialogs get there (Rommé 34, Zurizud 35, Gin Rummy 62).
#ifndef ZZ_SHELL_OPTDIALOGS_H
#define ZZ_SHELL_OPTDIALOGS_H

#include <string>

#include "core/cards.h"

class TQLXApplication;

// The ids the construction gives these dialogs.
constexpr int kRommeOptionsDialogId = 34;
constexpr int kCanastaOptionsDialogId = 35;
constexpr int kGinRummyOptionsDialogId = 62;

// --- Game and card-name tables --------------------------------------------------------------------
// The display names of the localised games (cut to 50 characters) and the suit, contract, rank and
// plural rank names of every deck style, from the program's texts.
void FillGameNameTables(TQLXApplication& app);
// The window title of a one-game edition: the game's display name and " Vandore".
std::string EditionTitle();

// --- Option-dialog routines ---------------------------------------------------------------------
// isinga ("is in game"): the id is one of the game dialogs; getga ("get game"): its game type (18
// when none). The two dialogs after the Poker dialog count as Poker's.
bool isinga(int id);
int getga(int id);
// The rounds and points lists of a game's dialog (0 for Skat and games without a dialog).
int getRundenElem(int gameType);
int getPunkteElem(int gameType);
// maketabcon ("make tab control"): turns a game's options dialog into pages (Zurizud three, the
// others two) and adds the seats' controls; the tab control's id.
int maketabcon(TQLXApplication& app, int dialog);
// endis ("enable/disable"): enables the dialog's elements for editing ("Zurück" stays as it is).
void endis(TQLXApplication& app, int dialog, bool hide);
void SelectMenuGame(TQLXApplication& app, int gameType, int pressed);
// The rows of Schnapsen, Blackjack and Rommé back to their own names; a variant being played maps
// back to its menu type.
void resetGameNames(TQLXApplication& app);
// ziehrunter ("pull down"): moves the contents of the larger dialogs down under their headers.
void ziehrunter(TQLXApplication& app);
// ktausch ("card swap"): swaps two cards between the seats' hands (for testing); nothing changes
// when either is missing.
void ktausch(TKarte a, TKarte b);

// --- The options dialogs of the meld games -------------------------------------------------------
int BuildRommeOptionsDialog(TQLXApplication& app);
int BuildCanastaOptionsDialog(TQLXApplication& app);
int BuildGinRummyOptionsDialog(TQLXApplication& app);
// Answers the controller's and the games' questions about the options dialogs from the tables.
void InstallOptionDialogServices();

#endif
