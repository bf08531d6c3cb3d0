// The dialogs' side of network play: the numbered network events and messages, the chat input
// line of a running game, and the network game dialog as the network code sees it (its option
// lists, seat levels, game name and countdown line).
#ifndef ZZ_SHELL_NETEVENTS_H
#define ZZ_SHELL_NETEVENTS_H

#include <string>

class TQLXApplication;

// The title of the network message boxes: "Netzwerkspiel", or "Internetspiel" in an internet game.
std::string NetGameKindText();

// A numbered network event (the network object has done its own part already).
void NetEventDialog(TQLXApplication& app, int code, const std::string& text);
// A numbered network message: a message box, or a status line of the address dialog.
void ShowNetMessage(TQLXApplication& app, int code);

// The chat line of a running network game.
void OpenChatInput(TQLXApplication& app);
void CloseChatInput(TQLXApplication& app);
void SubmitChatInput(TQLXApplication& app);

// Connects the program's network object and the network game dialog's view to the dialogs.
void InstallNetDialogHooks();

// The player's entries of the network game dialog (chat, name, voice, "Bereit zum Start"): locked
// while a countdown runs, free again when a table opens. The dialog's state file keeps what was
// locked when the program ended, and a table opened on the next start must not inherit it.
void SetNetTableEntriesEnabled(TQLXApplication& app, bool enabled);

#endif
