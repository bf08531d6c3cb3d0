// The network game dialog and the dialogs around it on the local network: hosting a table,
// joining one by address, the seat and option rows the host sets, the game start with the options
// written into the controller, and what each button of these dialogs does.
#ifndef ZZ_SHELL_NETGAMEDLG_H
#define ZZ_SHELL_NETGAMEDLG_H

#include <string>

class TQLXApplication;

// Hosts a table from the connect dialog (start: the game name is taken from its field). A game
// type without network options is refused with message 38 and nothing listens. False on failure.
bool OpenNetGame(TQLXApplication& app, bool start);
// Leaving the lobby on the way into a game (kind 1..3): the countdown stops; there is no lobby yet.
void NetLobbyExit(int kind);
// The game starts on this machine at the end of the countdown.
bool StartNetworkGame(TQLXApplication& app);
// The options and seats of the table written into the controller.
void ApplyNetOptionsToGame();
// The network game dialog rebuilt from the network object's state.
void RefreshNetGameSetup(TQLXApplication& app, bool initial, bool full);
void NetPickOwnVoice(TQLXApplication& app);
// The address dialog: ready for input with a status text (empty: the default), or connecting.
void NetDialogSetIdle(TQLXApplication& app, const std::string& text = "");
void NetDialogSetBusy(TQLXApplication& app, bool connecting);
bool NetDialogIdle();
// A line of the waiting room's chat list, broken into at most two lines.
void AddChatLine(TQLXApplication& app, const std::string& text);
// The lobby server banned this player: the table and the lobby are left (in a running game only
// with leave), then message 39 offers the lobby's terms. Once per lobby connection; false.
bool BannedNotice(TQLXApplication& app, const std::string& text, bool leave);
// The table is left (kicked or the own seat left the game); a text is shown first when given.
void LeaveNotice(TQLXApplication& app, const std::string& text, bool leave);

// The event sink's part: the network menu, the connect and address dialogs, the network game
// dialog, the chat panel, the LAN list and the round-end message of a network game. True when
// the dialog was one of them.
bool NetDialogEvent(TQLXApplication& app, int id, int e);
// "Neues Spiel" → "Netzwerkspiel".
void OpenNetworkMenu(TQLXApplication& app);
// The standings list's continue in a network game: this machine is ready for the next hand.
void NetContinueFromStandings(TQLXApplication& app);

// Connects the network object, the dialog's view and the game glue to the dialogs and frames.
void InstallNetGameDialog();

#endif
