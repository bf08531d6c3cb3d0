// The shell's side of the Internet lobby: the lobby client created on first use with its dialogs
// wired in, "Internetspiel" in the new-game menu, the lobby dialog's buttons, the welcome, the
// keep-alive tick and the client's end at program close.
#ifndef ZZ_SHELL_LOBBYDLG_H
#define ZZ_SHELL_LOBBYDLG_H

#include <string>
#include <vector>

class TQLXApplication;
class THTTPServer;
class TNetz;

// The controller's internet flag: set by "Internetspiel", cleared by the other game starts.
bool& InternetGameFlag();
// A page of the help file in the help dialog (the lobby's terms, "eula").
void ShowHelpPage(TQLXApplication& app, const std::string& page);
// The program's lobby client, created (with the dialogs wired in) when there is none.
THTTPServer& EnsureLobbyClient(TQLXApplication& app);
// "Netzwerkspiel" (internet false: the client in local-network mode) and "Internetspiel".
void PrepareLobbyClient(TQLXApplication& app, bool internet);
// The lobby dialog's back button and its three list buttons; true when the event was one.
bool LobbyDialogEvent(TQLXApplication& app, int element);
// The connect dialog's rows below its text moved down by a row for each line the text has past its
// first, so that the welcome's two or three lines stay clear of the name field.
void FitHostDialogRows(TQLXApplication& app);
// The connect dialog's OK while the lobby is at its welcome: true when it was handled.
bool WelcomeOk(TQLXApplication& app);
// The connect dialog's back button's lobby part.
void ConnectDialogBack();
// Every 20th frame while the client is active.
void LobbyTick();
// The "IP" box's Internet line, empty when the lobby does not tell the address.
std::string InternetAddressLine(TQLXApplication& app);
// The network object's internet hooks.
void InstallLobbyNetHooks(TNetz& net);
// At program end, after the network object: stops the client's transfers and frees it.
void FreeLobbyClient();
// The lobby list's rows as the list shows them: each row's "|"-separated fields without the empty
// ones it ends with, fields past the third carried on in the third (the list has room for three
// columns); and the number of columns they take (1 to 3).
constexpr size_t kLobbyListColumns = 3;
std::vector<std::string> LobbyListRows(const std::vector<std::string>& rows);
int LobbyListColumns(const std::vector<std::string>& rows);
// A game number typed into the address dialog during an Internet game: false (network message
// 101 shown by the caller) when the text is not a number.
bool ReadGameNumber(const std::string& text, int& number);

#endif
