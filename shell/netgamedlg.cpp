// The network game dialog on the local network: hosting, joining by address, the seat and option
// rows, the start of the game, and the buttons of the network dialogs.
#include "shell/netgamedlg.h"

#include <algorithm>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "framework/qlxmessages.h"
#include "framework/qlxrandom.h"
#include "games/canasta/canasta.h"
#include "games/trick/skat.h"
#include "net/httpserver.h"
#include "net/netchat.h"
#include "net/netglue.h"
#include "net/netlan.h"
#include "net/netoptions.h"
#include "net/netz.h"
#include "platform/encoding.h"
#include "platform/netsocket.h"
#include "shell/diagcreate.h"
#include "shell/lobbydlg.h"
#include "shell/netevents.h"
#include "shell/netlandlg.h"
#include "shell/services.h"
#include "shell/sink_menus.h"

namespace {

// Carries a network game from the first menu click to the running match, for tables hosted here,
// joined by address, or held on a relay server. NetDialogEvent routes each element event by dialog
// id to a handler, which works on the shared TNetz object; RefreshNetGameSetup then brings the
// lists on screen and the seat slots into step. StartNetworkGame copies choices and seats into cg
// and selects the game, so the slots must be up to date by then. The network code reaches these
// functions through the callbacks that InstallNetGameDialog sets, so that has to run first.
const TShellDialogs& S() {
    return ShellDialogs();
}

// True while the address dialog accepts a new attempt. NetDialogSetBusy clears it and
// NetDialogSetIdle sets it; "Verbinden" does nothing while it is false, and the network code reads
// its inverse through AddressDialogBusy.
bool idleFlag = true;

// False as well when there is no network object or no callback, so callers can ask at any time.
bool Internet() {
    const TNetz* n = Netz();
    return n && n->ui.InternetGame && n->ui.InternetGame();
}

// Counts in char units; text of n or fewer comes back unchanged.
std::string Cut(const std::string& s, size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

// Buttons are found by their caption on each event, so the captions in this code must match the
// dialog's texts exactly. A dialog id that is not positive gives 0.
int ButtonOf(const TQLXApplication& app, int d, const std::string& caption) {
    return d > 0 ? app.ElementByCaption(d, caption) : 0;
}

// Moves an element of the network game dialog to a row; a list's arrows and text move with it.
void PlaceAt(TQLXApplication& app, int d, int e, int y) {
    TQLXElement* el = e > 0 ? app.Element(d, e) : nullptr;
    if (!el)
        return;
    // The shift is taken before the element's own y is overwritten, so linked parts keep their
    // distance: a list going from 60 to 93 moves a part at 64 to 97.
    const int dy = y - el->y;
    el->y = static_cast<int16_t>(y);
    for (const int16_t part : el->links)
        if (TQLXElement* p = app.Element(d, part))
            p->y = static_cast<int16_t>(p->y + dy);
}

// Shows or hides a list of the network game dialog with its arrows and text.
void ShowList(TQLXApplication& app, int d, int list, bool visible) {
    app.SetVisible(d, list, visible);
    app.SetLinkedVisible(d, list, visible);
}

// Does nothing when there is no network object or no message callback.
void Message(int code) {
    if (TNetz* n = Netz())
        if (n->ui.NetMessage)
            n->ui.NetMessage(code);
}

// Leaves the table as host or guest: first the lobby's game, then the connection, then the dialog.
void LeaveTable(TQLXApplication& app) {
    TNetz* n = Netz();
    if (!n)
        return;
    // Besides telling the lobby, this clears countdownRunning, so a countdown does not outlast the
    // table.
    NetLobbyExit(2);
    if (n->isHost) {
        n->CloseHost();
    } else {
        // Set ahead of CloseClient so that the flag already holds while the connection closes.
        n->quietClose = true;
        n->CloseClient();
    }
    app.CloseDialog(S().netTable);
    // A guest came here through the address dialog, whose fields were locked for the attempt; this
    // frees them for the next one.
    NetDialogSetIdle(app);
}

// The "IP" box: this computer's name and address as the other players type it. A host bound to one
// address is reached there; otherwise by the address its name resolves to. A guest shows the
// local end of its connection to the host.
void ShowOwnAddress(TQLXApplication& app) {
    const TNetz* n = Netz();
    std::string address;
    if (n && n->isClient)
        address = plat::LocalAddress(n->ClientSocket());
    else
        address = GetLocalIP();
    std::string text = app.GetFragment("f_lochost") + ": " + plat::GetHostNameFromIP(address) + "\r" +
                       app.GetFragment("f_locip") + ": " + address;
    if (const std::string internet = InternetAddressLine(app); !internet.empty())
        text += "\r" + internet;
    app.MessageDialog(text, "IP", 0, "", 0, false);
}

// The network game dialog's buttons and rows.
void NetTableEvent(TQLXApplication& app, int e) {
    // The cases are tried in order and each returns. Whatever matches none of them counts as a
    // changed row or box and reaches the refresh and send at the end.
    TNetz* n = Netz();
    const TShellDialogs& s = S();
    const int d = s.netTable;
    if (!n)
        return;
    // The test e > 0 keeps an element number of 0 in the dialog table from matching an event 0;
    // the other comparisons with stored numbers do the same.
    if (e == s.netVoiceList && e > 0) {
        NetPickOwnVoice(app);
        n->SendPlayerInfo(false, 0);
        return;
    }
    if (e == s.chatSend && e > 0) {
        // Empty text is not sent, but the field is cleared in either case.
        const std::string text = app.GetElementText(d, s.chatField);
        if (!text.empty())
            n->SendChat(text);
        app.SetElementText(d, s.chatField, 0, "");
        return;
    }
    for (int seat = 1; seat <= 8; ++seat)
        if (e == s.seatRemove[seat] && e > 0) {
            // The button and the seat's kind list are changed at once here, without waiting for
            // the next refresh to work out the row again.
            n->KickSeat(seat);
            app.SetVisible(d, e, false);
            app.SetEnabled(d, s.seatKind[seat], false);
            return;
        }
    if (e == ButtonOf(app, d, "Abbruch")) {
        if (n->countdownRunning) {
            // The first "Abbruch" only stops the countdown, on every machine.
            n->countdownRunning = false;
            // The argument of SendGameStart tells the cases apart: 1 stops a countdown, 0
            // announces the start itself, and a larger value is the countdown's length.
            n->SendGameStart(1);
            ShowCountdownText(-1);
        } else {
            LeaveTable(app);
        }
        return;
    }
    if (e == ButtonOf(app, d, "Start")) {
        // With a countdown already running a further "Start" is ignored, so two countdowns cannot
        // overlap.
        if (app.Dialog(d) && app.Dialog(d)->visible && n->IsActingHost() && !n->countdownRunning) {
            // The same length goes to the local countdown and to the other machines, so both have
            // to use this one variable.
            const int length = Internet() ? 5000 : 3000;
            n->StartGameCountdown(1, length);
            n->SendGameStart(length);
            RefreshNetGameSetup(app, false, false);
        }
        return;
    }
    if (e == ButtonOf(app, d, "IP")) {
        ShowOwnAddress(app);
        return;
    }
    // The refresh comes before the sends because it copies the lists and the ready box into the
    // slots; sent first, the information would still hold the old state.
    RefreshNetGameSetup(app, false, false);
    if (n->IsActingHost())
        n->SendGameInfo();
    n->SendPlayerInfo(false, 0);
}

void ConnectDialogEvent(TQLXApplication& app, int e) {
    const int d = S().netHost;
    if (e == ButtonOf(app, d, "?")) {
        app.MessageById(33);
    } else if (e == ButtonOf(app, d, plat::W1252("Zurück"))) {
        app.CloseDialog(d);
        ConnectDialogBack();
    } else if (e == ButtonOf(app, d, "OK")) {
        // A true result means WelcomeOk has dealt with the click. Otherwise the dialog closes and
        // the table opens, with the game name read from the dialog's field.
        if (WelcomeOk(app))
            return;
        app.CloseDialog(d);
        OpenNetGame(app, true);
    }
}

void AddressDialogEvent(TQLXApplication& app, int e) {
    const TShellDialogs& s = S();
    const int d = s.netJoin;
    TNetz* n = Netz();
    if (e == ButtonOf(app, d, "Verbinden") && n) {
        if (!idleFlag)
            return;
        // Locks the fields before the address is looked at, and picks the status text by whether
        // the address field is empty.
        NetDialogSetBusy(app, false);
        app.SetChecked(s.netTable, s.netReady, false);
        // The chat field starts empty at the table joined, as the host's does at its own.
        app.SetElementText(s.netTable, s.chatField, 0, "");
        n->ready = false;
        std::string address = app.GetElementText(d, s.netJoinHost);
        // One leading space is dropped and the field emptied, while the rest is still used: " abc"
        // connects to "abc", and a single space becomes an empty address and starts the search.
        if (!address.empty() && address[0] == ' ') {
            app.SetElementText(d, s.netJoinHost, 0, "");
            address.erase(0, 1);
        }
        // Seat 0 means no seat yet: the refresh then treats each slot as someone else's and writes
        // no ready mark to an own slot.
        n->ownSeat = 0;
        // An empty address asks for a search of the local network instead of a connection.
        if (address.empty()) {
            SearchLanGames(app);
            return;
        }
        // In the relay transport the field holds a game number; a name there is refused, not
        // converted.
        int number = 0;
        if (n->IsInternetSession() && !ReadGameNumber(address, number)) {
            Message(101);
            return;
        }
        // A relayed table is reached through the lobby server's relay port; the number names it.
        bool connecting = false;
        if (n->IsInternetSession()) {
            // Stored before connecting, since the call itself passes only the relay port and the
            // server address.
            n->gameNumber = number;
            const THTTPServer* lobby = HTTPServer();
            connecting = n->ConnectAsClient(static_cast<uint16_t>(lobby->relayPort), lobby->serverAddress, false);
        } else {
            connecting = n->ConnectAsClient(0, address, false);
        }
        if (!connecting)
            Message(101);
    } else if (e == ButtonOf(app, d, plat::W1252("Zurück"))) {
        app.CloseDialog(d);
    }
}

void NetMenuEvent(TQLXApplication& app, int e) {
    const TShellDialogs& s = S();
    const int d = s.netMenu;
    if (e == ButtonOf(app, d, "Teilnehmen")) {
        NetDialogSetIdle(app);
        app.OpenDialog(s.netJoin);
    } else if (e == ButtonOf(app, d, "Einleiten")) {
        const int h = s.netHost;
        // The proposed name is the player's name, cut to 21, plus a suffix. OpenNetGame cuts the
        // whole to 32, which leaves 11 for the suffix.
        std::string name = Cut(app.GetElementText(s.netTable, s.netNameField), 21) + app.GetFragment("f_sspiel");
        app.SetElementText(h, s.netHostName, 0, name);
        app.SetElementText(h, 1, 0, app.GetFragment("f_einl1") + NetGameKindText() + app.GetFragment("f_einl2"));
        if (TQLXElement* field = app.Element(h, s.netHostName))
            field->TopIndex = 0;
        // The labels are addressed as the two elements just before the name field, so the order of
        // elements in the dialog must not change.
        app.SetElementText(h, s.netHostName - 1, 0, app.GetFragment("f_bittespielname"));
        app.SetElementText(h, s.netHostName - 2, 0, "Name:");
        // A table opened from this menu does not use these rows. They are hidden before
        // FitHostDialogRows runs and before the dialog opens; element numbers of 0 or less are
        // skipped.
        for (int e2 : {s.netHostVoice, s.netHostVoice + 1, s.netHostPrivate, s.netHostKey - 1, s.netHostKey,
                       ButtonOf(app, h, "?")})
            if (e2 > 0)
                app.SetVisible(h, e2, false);
        FitHostDialogRows(app);
        app.OpenDialog(h);
    } else if (e == ButtonOf(app, d, plat::W1252("Zurück")) || e == 2) {
        app.CloseDialog(d);
    }
}

// The round-end message of a network game: the standings come next.
void RoundMessageEvent(TQLXApplication& app, int e) {
    TNetz* n = Netz();
    const TShellDialogs& s = S();
    if (!n || !IsNetGameActive() || e != 3)
        return;
    app.CloseDialog(s.messageBox);
    // When seat 1 has dropped out the timer is held. A new start or a full table setup releases
    // it.
    if (NetSeatDropped(1))
        n->timerHold = true;
    // Set before SendSync so that the message goes out with the new stage.
    n->syncValue = 4;
    n->SendSync(false);
    cg.ShowStandings(true);
    app.OpenDialog(s.gameList);
    // The standings go on at once at an Internet table of a lobby server of a class below 6 (while
    // seat 1 plays on), or for the computer playing this seat; Skat and Zurizud always wait.
    const bool autoPlay = CtlServices().AutoPlay && CtlServices().AutoPlay();
    const THTTPServer* lobby = HTTPServer();
    const bool quickServer = Internet() && lobby && !NetSeatDropped(1) && lobby->serverClass < 6;
    // Raises the same event as a click on element 2 of the standings. A server of class 5 goes
    // straight on, one of class 6 waits for the player.
    if ((quickServer || autoPlay) && !CurrentGameEntries().NetStandingsWait)
        app.Raise(s.gameList, 2);
}

// A table on a relay server: this program joins it as a client like every player there, asking
// for a new table (number -1); the relay seats it and the lowest seat acts as the host.
bool OpenRelayedTable(TQLXApplication& app, TNetz& n) {
    const TShellDialogs& s = S();
    THTTPServer* lobby = HTTPServer();
    n.gameNumber = -1;
    n.ownSeat = 0;
    bool connecting = false;
    // An exception from the connection attempt counts as a failed connection and ends in the
    // message below.
    try {
        connecting = lobby && n.ConnectAsClient(static_cast<uint16_t>(lobby->relayPort), lobby->serverAddress, false);
    } catch (...) {
        connecting = false;
    }
    if (!connecting) {
        app.MessageById(27);
        return false;
    }
    // The lobby connection is given up only after the relay connection has been made, so a failure
    // leaves the player in the lobby.
    lobby->Disconnect(false, app.GetFragment("f_einleiten"));
    RefreshNetGameSetup(app, true, true);
    SetNetTableEntriesEnabled(app, true);
    n.timerRunning = false;
    n.countdownRunning = false;
    app.SetElementText(s.netTable, 1, 0, n.gameName);
    NetPickOwnVoice(app);
    if (n.isClient)
        app.OpenDialog(s.netTable);
    return true;
}

}  // namespace

bool NetDialogIdle() {
    return idleFlag;
}

// Kind 1 disconnects without a text, 2 leaves the game, and 3 disconnects because a game starts.
// The countdown flag is cleared for any kind, even without a lobby. When the lobby is not active
// only kind 2 has an effect, and only in an Internet session.
void NetLobbyExit(int kind) {
    TNetz* n = Netz();
    if (n)
        n->countdownRunning = false;
    THTTPServer* lobby = HTTPServer();
    if (!lobby)
        return;
    if (lobby->IsActive()) {
        if (kind == 1)
            lobby->Disconnect(false, "");
        else if (kind == 2)
            lobby->LeaveGame();
        else if (kind == 3)
            lobby->Disconnect(true, "Internetspiel starten..");
    } else if (kind == 2 && n && n->IsInternetSession()) {
        // The state is set before LeaveGame so that the call already finds the lobby marked as not
        // connected.
        lobby->state = lsNotConnected;
        lobby->LeaveGame();
    }
}

// With start false the present game name stays. A false result comes after a message box, except
// when there is no network object, where nothing is shown.
bool OpenNetGame(TQLXApplication& app, bool start) {
    TNetz* n = Netz();
    const TShellDialogs& s = S();
    if (!n)
        return false;
    if (start)
        n->gameName = Cut(app.GetElementText(s.netHost, s.netHostName), 32);
    // A game type without network options has no seats to offer: nothing may listen for one.
    if (NetOptionCount(1) < 1) {
        app.MessageById(38);
        return false;
    }
    // Box and flag are cleared together, because RefreshNetGameSetup copies the box into n->ready:
    // an old tick left on screen would make the player ready again.
    app.SetChecked(s.netTable, s.netReady, false);
    n->ready = false;
    if (n->IsInternetSession())
        return OpenRelayedTable(app, *n);
    bool hosting = false;
    // An exception while opening the host counts as a failure to host.
    try {
        hosting = n->StartHost(1, false);
    } catch (...) {
        hosting = false;
    }
    if (!hosting) {
        app.MessageById(38);
        return false;
    }
    // Runs after StartHost because the refresh asks IsActingHost before it puts in the options'
    // initial choices.
    RefreshNetGameSetup(app, true, true);
    SetNetTableEntriesEnabled(app, true);
    n->timerRunning = false;
    n->countdownRunning = false;
    NetPickOwnVoice(app);
    app.OpenDialog(s.netTable);
    app.SetElementText(s.netTable, 1, 0, n->gameName);
    return true;
}

void NetPickOwnVoice(TQLXApplication& app) {
    // Row 1 starts from voice 1, any other row from voice 4. The gap of 3 matches Random(3), so
    // the two groups do not overlap.
    const int choice = app.GetTopIndex(S().netTable, S().netVoiceList);
    cg.SetVoice(1, (choice == 1 ? 1 : 4) + Random(3));
}

// Frees the address dialog. The loop runs from the element before the address field up to
// "Verbinden" and relies on their numbers being consecutive.
void NetDialogSetIdle(TQLXApplication& app, const std::string& text) {
    const TShellDialogs& s = S();
    const int d = s.netJoin;
    const int last = ButtonOf(app, d, "Verbinden");
    for (int e = s.netJoinHost - 1; e > 0 && e <= last; ++e)
        app.SetEnabled(d, e, true);
    // With an active lobby the direct connection is aborted instead and the given text is not
    // shown here. Otherwise an empty text brings back the standard hint.
    if (THTTPServer* lobby = HTTPServer(); lobby && lobby->IsActive())
        lobby->AbortDirectConnect();
    else
        app.SetElementText(d, s.netJoinStatus, 0, text.empty() ? app.GetFragment("f_feldleer") : text);
    idleFlag = true;
}

// Counterpart of NetDialogSetIdle; both must cover the same range of elements, or some would stay
// locked.
void NetDialogSetBusy(TQLXApplication& app, bool connecting) {
    const TShellDialogs& s = S();
    const int d = s.netJoin;
    const int last = ButtonOf(app, d, "Verbinden");
    for (int e = s.netJoinHost - 1; e > 0 && e <= last; ++e)
        app.SetEnabled(d, e, false);
    const std::string address = app.GetElementText(d, s.netJoinHost);
    // The search text appears only when no connection is being made and the address field is
    // empty.
    app.SetElementText(d, s.netJoinStatus, 0,
                       connecting || !address.empty() ? app.GetFragment("f_verbindunghs") + address + ".."
                                                      : app.GetFragment("f_netzscan"));
    idleFlag = false;
}

void AddChatLine(TQLXApplication& app, const std::string& text) {
    const TShellDialogs& s = S();
    const int d = s.netTable;
    if (!app.Element(d, s.chatList))
        return;
    // The line is wrapped by the width of single characters as the dialog draws them, so one
    // message can become several rows.
    const std::vector<std::string> lines =
        WrapChatListLine(text, [&app](char c) { return app.TextWidth(std::string(1, c)); });
    // AddString works on the current dialog, so the table is made current for the loop and the
    // former dialog is restored; 0 means there was none.
    const int previous = app.dlg.current;
    app.SetCurrentDialog(d);
    for (const std::string& line : lines)
        app.AddString(s.chatList, StripPrivateTag(line), 0);
    if (previous > 0)
        app.SetCurrentDialog(previous);
    // The newest lines show: a list box's top index counts the lines above its first row from 0.
    if (const TQLXElement* list = app.Element(d, s.chatList))
        app.SetTopIndex(d, s.chatList, std::max(0, list->Stringscount - list->visibleRows));
}

bool BannedNotice(TQLXApplication& app, const std::string& text, bool leave) {
    TNetz* n = Netz();
    if (!n || n->banned)
        return false;
    // Once per lobby connection.
    n->banned = true;
    // Up to phase 1 the player is still at the table, so the table is left and the lobby gets two
    // "Zurück" events. Later a running game is left only if the caller asks for it.
    if (n->phase <= 1) {
        LeaveTable(app);
        for (int i = 0; i < 2; ++i)
            LobbyDialogEvent(app, app.ElementByCaption(S().lobby, plat::W1252("Zurück")));
    } else if (leave && IsNetGameActive()) {
        LeaveNetGame(app);
    }
    n->Log("BannedNotice: " + text);
    if (app.MessageById(39) == mrYes)
        ShowHelpPage(app, "eula");
    return false;
}

// In a running game the notice appears only at an Internet table. Before that, the table is left
// in any case; an empty text merely skips the box, as RefreshNetGameSetup needs it.
void LeaveNotice(TQLXApplication& app, const std::string& text, bool leave) {
    TNetz* n = Netz();
    if (!n)
        return;
    if (n->phase >= 2) {
        if (Internet()) {
            app.MessageText(text, NetGameKindText(), false);
            if (leave && IsNetGameActive())
                LeaveNetGame(app);
        }
        return;
    }
    if (!text.empty())
        app.MessageText(text, NetGameKindText(), false);
    LeaveTable(app);
}

// Brings screen and slots into step. The flag initial puts in starting choices, and full together
// with initial also empties seats and chat. The acting host's lists are read into the slots, while
// a guest's lists are written from them.
void RefreshNetGameSetup(TQLXApplication& app, bool initial, bool full) {
    TNetz* n = Netz();
    const TShellDialogs& s = S();
    const int d = s.netTable;
    if (!n || !app.Dialog(d))
        return;
    const int own = n->ownSeat;
    if (initial) {
        app.SetElementText(d, s.chatField, 0, "");
        // The countdown's line (built with a placeholder) stays empty until a countdown runs.
        if (!n->countdownRunning)
            app.SetElementText(d, ButtonOf(app, d, "IP") + 1, 0, "");
    }
    if (initial && full) {
        n->timerHold = false;
        if (n->phase <= 1) {
            // The own slot keeps its state and name, the others become free. Lists start at row 1
            // for the kind and row 2 for the level.
            for (int m = 1; m <= kNetSeats; ++m) {
                if (m != own) {
                    n->slots[m].state = nsFree;
                    n->slots[m].name.clear();
                }
                app.SetTopIndex(d, s.seatKind[m], 1);
                app.SetTopIndex(d, s.seatLevel[m], 2);
            }
            app.ClearList(d, s.chatList, true);
        }
    }
    const bool acting = n->IsActingHost();

    // The options: refilled, shown and placed; the host's initial choices.
    for (int k = 1; k <= 8; ++k) {
        const int list = s.ruleLists[k];
        const int count = NetOptionCount(k);
        // Read before ClearList, because emptying the list would lose the choice that is to be
        // kept.
        const int kept = app.GetTopIndex(d, list);
        app.ClearList(d, list, true);
        const int previous = app.dlg.current;
        app.SetCurrentDialog(d);
        for (int i = 1; i <= count; ++i)
            app.AddString(list, NetOptionText(k, i), 0);
        if (previous > 0)
            app.SetCurrentDialog(previous);
        // Text 0 of an option is its label; the choices count from 1.
        app.SetElementText(d, s.ruleLabels[k], 0, NetOptionText(k, 0));
        const bool shown = count >= 2 && !LobbyRuleHidden(k);
        app.SetVisible(d, s.ruleLabels[k], shown);
        ShowList(app, d, list, shown);
        app.SetEnabled(d, list, count >= 2 && !LobbyRuleDisabled(k) && acting);
        // Each hidden option before this one moves its row up by one.
        const int y = 60 + 33 * (k - 1 - HiddenOptionsBefore(k));
        PlaceAt(app, d, s.ruleLabels[k], y + 4);
        PlaceAt(app, d, list, y);
        // The kept row is the fallback, limited to the new list: row 5 of a list now 3 long
        // becomes 3. On an initial pass the lobby's initial choice comes first; then follow a
        // forced choice and the acting host's default. An empty list still gives 1.
        int choice = std::clamp(kept, 1, std::max(1, count));
        if (initial && LobbyRuleInitial(k) > 0)
            choice = LobbyRuleInitial(k);
        else if (LobbyRuleForced(k) > 0)
            choice = LobbyRuleForced(k);
        else if (initial && acting)
            choice = NetOptionInitial(k);
        app.SetTopIndex(d, list, std::clamp(choice, 1, std::max(1, count)));
    }
    if (acting)
        NetTeamModeChoice(*n);

    if (n->phase <= 1) {
        // The table size is the number at the start of option 1's chosen text, at least 1; a text
        // that begins with 3 gives p = 3.
        const int p = std::max(1, LeadingNumber(NetOptionText(1, std::max(1, ViewChoice(1)))));
        n->ready = app.GetChecked(d, s.netReady);
        if (own >= 1 && own <= kNetSeats)
            n->slots[own].ready = n->ready;
        if (acting) {
            n->seatSlots = std::min(p, kNetSeats);
            for (int m = 1; m <= kNetSeats; ++m) {
                TNetSeat& slot = n->slots[m];
                if (m == own) {
                    // With own seat 4 and a size cut to 3 this player loses the seat. The pass
                    // stops here because LeaveNotice has closed the table.
                    if (m > p) {
                        LeaveNotice(app, "", false);
                        return;
                    }
                    slot.state = n->isHost ? nsHost : nsClient;
                } else if (m > p) {
                    // A guest beyond the new size is removed before the slot is marked unused,
                    // since the mark would hide that someone was connected there.
                    if (slot.state == nsClient)
                        n->KickSeat(m);
                    slot.state = nsUnused;
                } else if (slot.state != nsClient) {
                    // Row 2 of the kind list means a computer. Seats held by a guest do not get
                    // here, so the lists cannot overwrite a connected player.
                    const bool computer = app.GetTopIndex(d, s.seatKind[m]) == 2;
                    slot.state = computer ? nsComputer : nsFree;
                    if (computer)
                        slot.aiLevel = std::clamp(app.GetTopIndex(d, s.seatLevel[m]), 1, 3);
                }
            }
        }
        for (int m = 1; m <= kNetSeats; ++m) {
            const TNetSeat& slot = n->slots[m];
            const std::string mark(1, slot.ready ? '\x11' : '\x12');
            std::string line;
            if (slot.state == nsHost)
                line = "Host: " + slot.name + " " + mark;
            else if (slot.state == nsClient)
                line = (Internet() ? "" : "Client: ") + slot.name + " " + mark;
            app.SetElementText(d, s.seatName[m], 0, line);
            const bool open = slot.state == nsFree || slot.state == nsComputer;
            ShowList(app, d, s.seatKind[m], open);
            ShowList(app, d, s.seatLevel[m], open && slot.state == nsComputer);
            // A guest's seat lists show the host's choices for the open seats: they are not its own
            // to make, and as it was built the kind list showed nothing.
            if (!acting && open) {
                app.SetTopIndex(d, s.seatKind[m], slot.state == nsComputer ? 2 : 1);
                if (slot.state == nsComputer && slot.aiLevel >= 1 && slot.aiLevel <= 3)
                    app.SetTopIndex(d, s.seatLevel[m], slot.aiLevel);
            }
            app.SetEnabled(d, s.seatKind[m], acting);
            app.SetEnabled(d, s.seatLevel[m], acting);
            // Only the acting host sees the button, beside guests other than itself, and not
            // during a countdown.
            app.SetVisible(d, s.seatRemove[m], acting && m != own && slot.state == nsClient && !n->countdownRunning);
        }
        const int start = ButtonOf(app, d, "Start");
        app.SetVisible(d, start, acting && !n->countdownRunning);
        // Start stays locked until all are ready and the number of occupied seats suits the game.
        app.SetEnabled(d, start, acting && !n->countdownRunning && n->AllReady() && PlayerCountMatches(NetOccupiedSeats()));
    }
    if ((initial || full) && Internet())
        n->SendGameInfo();
    // The second pass runs with initial false, so it goes only one level deep and keeps the
    // choices just made.
    if (initial)
        RefreshNetGameSetup(app, false, false);
}

void ApplyNetOptionsToGame() {
    TNetz* n = Netz();
    if (!n)
        return;
    cg.netTimeLimit = ViewChoice(2);
    // The game takes its options from the table's choices.
    if (const TGameEntries& game = CurrentGameEntries(); game.ApplyNetOptions)
        game.ApplyNetOptions([](int k) { return ViewChoice(k); },
                             [](int k) { return LeadingNumber(NetOptionText(k, std::max(1, ViewChoice(k)))); });
    // The seats: the table ends before the first seat that is not in the game.
    int players = 0;
    // Slots 1 to 3 in use and slot 4 unused give 3 players; the result is then held between 1 and
    // kMaxSeats.
    while (players < kNetSeats && n->slots[players + 1].state != nsUnused)
        ++players;
    players = std::clamp(players, 1, kMaxSeats);
    cg.seatCount = players;
    SeatCount = players;
    // Each machine numbers the seats from its own player, so network seat 1 is converted to the
    // local number. That way all machines let the same player deal.
    const int first = NetToLocalSeatFor(1, n->ownSeat, players);
    cg.gs.dealer = first;
    cg.gs.startSeat = first;
    int computers = 0;
    for (int m = 1; m <= players; ++m) {
        const int local = NetToLocalSeatFor(m, n->ownSeat, players);
        if (local < 1 || local > kMaxSeats)
            continue;
        TNetSeat& slot = n->slots[m];
        std::string name;
        // A dropped player still counts as a person here and keeps seat and name.
        if (slot.state == nsClient || slot.state == nsHost || slot.state == nsDropped) {
            cg.SetSeatKind(local, m == n->ownSeat ? skLocal : skRemote);
            name = slot.name;
        } else {
            cg.SetSeatKind(local, skComputer);
            if (slot.state == nsComputer) {
                // Computers are counted in network seat order, which gives them the same names on
                // each machine: computers at seats 2 and 4 become "Computer 1" and "Computer 2".
                name = "Computer " + std::to_string(++computers);
                slot.aiLevel = std::clamp(ViewLevel(m), 1, 3);
                cg.gs.setup[local].level = slot.aiLevel;
                slot.name = name;
            }
        }
        cg.seatNames[local] = Cut(name, 100);
    }
    // The game reads what its computer seats need here, as the options reader reads nothing at a
    // network table (a seat a lost player leaves plays by its own level).
    if (const TGameEntries& e = CurrentGameEntries(); e.NetSeatsSet)
        e.NetSeatsSet();
}

// Moves from table to match: the lobby is left, the table's choices are taken over, the
// synchronisation state is reset, and only then is the game selected.
bool StartNetworkGame(TQLXApplication& app) {
    TNetz* n = Netz();
    if (!n)
        return false;
    n->countdownRunning = false;
    // A running game answers no scan.
    if (n->ui.StopResponder)
        n->ui.StopResponder();
    NetLobbyExit(3);
    cg.gs.roundCounter = 0;
    ApplyNetOptionsToGame();
    app.HideDialog(S().netTable);
    n->timerHold = false;
    // The synchronisation values of an earlier match must not count as answers in this one, so
    // they go back to 0 before the start is announced.
    n->syncValue = 0;
    n->allSynced = 0;
    n->limitCount = 0;
    n->ResetSyncValues();
    n->gameStarted = true;
    // The acting host announces the start with 0; the other machines just enter phase 2, which the
    // notices above treat as a running game.
    if (n->IsActingHost())
        n->SendGameStart(0);
    else
        n->phase = 2;
    cg.gs.optionsGameType = cg.gameType;
    cg.gs.tutorial = 0;
    cg.SetMenuButtonMode(1);
    ShowMenuButton(app, true);
    cg.SelectGame(cg.gameType, 0, false);
    // A seat given back in a running match goes on from the host's hands and totals, which the
    // start of the match above has just reset.
    NetApplyRejoinState(true);
    return false;
}

void OpenNetworkMenu(TQLXApplication& app) {
    const TShellDialogs& s = S();
    cg.gs.tutorial = 0;
    if (TNetz* n = Netz())
        n->playerName = Cut(app.GetElementText(s.netTable, s.netNameField), 32);
    app.OpenDialog(s.netMenu);
}

// Ends this player's stay at the standings.
void NetContinueFromStandings(TQLXApplication& app) {
    TNetz* n = Netz();
    if (!n)
        return;
    NetSeatSyncStatus();
    app.HideDialog(S().gameList);
    n->timerRunning = false;
    // The checksum text is stored before syncValue becomes 1, so it is already in place when that
    // stage is seen.
    n->checksumText = Cut(BuildChecksumString(), 255);
    n->syncValue = 1;
}

// True means the id belongs to one of the dialogs here, even if no button matched. Ids of 0 or
// less are turned away first, as they could equal the number of a dialog that has none.
bool NetDialogEvent(TQLXApplication& app, int id, int e) {
    const TShellDialogs& s = S();
    if (id <= 0)
        return false;
    if (id == s.netHost) {
        ConnectDialogEvent(app, e);
    } else if (id == s.lobby && LobbyDialogEvent(app, e)) {
    } else if (id == s.lobby || id == s.internetInfo) {
        // Lobby events come here only after LobbyDialogEvent has declined them; element 2 then
        // closes the dialog.
        if (e == 2)
            app.CloseDialog(id);
    } else if (id == s.netGames) {
        if (e == ButtonOf(app, id, "!Abbruch")) {
            app.CloseDialog(id);
            NetDialogSetIdle(app);
        } else if (e == ButtonOf(app, id, "!Teilnehmen")) {
            JoinChosenLanGame(app);
        }
    } else if (id == s.netJoin) {
        AddressDialogEvent(app, e);
    } else if (id == s.chatPanel) {
        const TNetShellHooks& h = NetShellHooks();
        if (e == ButtonOf(app, id, "Senden")) {
            if (h.SubmitChatInput)
                h.SubmitChatInput();
        } else if (const TQLXElement* el = app.Element(id, e); el && el->kind == ekImageButton) {
            if (h.CloseChatInput)
                h.CloseChatInput();
        }
    } else if (id == s.netTable) {
        NetTableEvent(app, e);
    } else if (id == s.netMenu) {
        NetMenuEvent(app, e);
    } else if (id == s.messageBox) {
        RoundMessageEvent(app, e);
    } else {
        return false;
    }
    return true;
}

// Fills the callbacks of the network code. Those tested first keep a function set earlier, the
// others are replaced on each call. The lambdas fetch the application when they run, so it need
// not exist yet.
void InstallNetGameDialog() {
    TNetTableView& v = NetTableView();
    const TShellDialogs& s = S();
    auto app = [] { return QLXApp(); };
    if (!v.GetChoice)
        v.GetChoice = [app, &s](int k) { return app() ? app()->GetTopIndex(s.netTable, s.ruleLists[k]) : 0; };
    if (!v.SetChoice)
        v.SetChoice = [app, &s](int k, int c) {
            if (app())
                app()->SetTopIndex(s.netTable, s.ruleLists[k], c);
        };
    // Without an application the level is 2, the same row a new table starts with.
    if (!v.GetLevel)
        v.GetLevel = [app, &s](int seat) { return app() ? app()->GetTopIndex(s.netTable, s.seatLevel[seat]) : 2; };
    v.Refresh = [app] {
        if (app())
            RefreshNetGameSetup(*app(), false, false);
    };
    v.StartGame = [app] {
        if (app())
            StartNetworkGame(*app());
    };
    v.PickOwnVoice = [app] {
        if (app())
            NetPickOwnVoice(*app());
    };
    v.PileArrived = [](const std::string& text) { NetReceivePile(text); };
    v.AddressDialogIdle = [app](const std::string& status) {
        if (app())
            NetDialogSetIdle(*app(), status);
    };
    v.AddressDialogBusy = [] { return !NetDialogIdle(); };

    TNetGlueServices& g = NetGlueServices();
    // Without an application there is no frame to run, but the network is still polled so that
    // waiting code receives its data.
    g.RunNestedFrame = [app] {
        if (app())
            app()->DoFrame(true);
        else
            plat::PollNetwork();
    };
    g.Quitting = [app] { return app() && app()->IsQuitting(); };
    g.SkipNextFrame = [app] {
        if (app())
            app()->skipGui = 1;
    };
    g.StandingsOpen = [app, &s] { return app() && app()->Dialog(s.gameList) && app()->Dialog(s.gameList)->visible; };
    g.ShowChecksumMismatch = [app](int n, const std::string& list) {
        if (app())
            app()->MessageById(30, std::to_string(n), list);
    };

    // These callbacks belong to the network object, so it has to exist before this function runs.
    if (TNetz* n = Netz()) {
        if (!n->ui.AddChatLine)
            n->ui.AddChatLine = [app](const std::string& line) {
                if (app())
                    AddChatLine(*app(), line);
            };
        if (!n->ui.BannedNotice)
            n->ui.BannedNotice = [app](const std::string& text, bool leave) {
                if (app())
                    BannedNotice(*app(), text, leave);
            };
        if (!n->ui.LeaveNotice)
            n->ui.LeaveNotice = [app](const std::string& text, bool leave) {
                if (app())
                    LeaveNotice(*app(), text, leave);
            };
        if (!n->ui.GameDescription)
            n->ui.GameDescription = [] { return Netz() ? NetGameDescription(*Netz()) : std::string(); };
        if (!n->ui.RedrawStandings)
            n->ui.RedrawStandings = [] { NetRefreshStandings(); };
    }

    // The round results pass through the network session while one is open.
    ResultServices().IsNetSessionOpen = [] { return IsNetSessionOpen(); };

    TCanastaServices& z = CanastaServices();
    z.NetToLocalSeat = [](int netSeat) { return NetToLocalSeat(netSeat); };
    z.AgeChatLines = [](int extra) {
        if (Netz())
            Netz()->AgeChatLines(extra);
    };
    z.NetFinishMove = [](bool newMatch) { NetFinishMove(newMatch); };
    z.NetSortCurrentHand = [](bool noWriteBack) { NetSortCurrentHand(noWriteBack); };
    // Phase 1 is the table before the game starts; SkatServices gets the same test below.
    z.NetSetupActive = [] { return Netz() && Netz()->phase == 1; };

    // Skat at a network table: the host's options rule (the options reader reads nothing), the
    // Bock and Ramsch triggers come from the game information, and a remote player's seat makes no
    // spoken comment on this machine.
    TSkatServices& k = SkatServices();
    k.NetworkGame = [] { return IsNetGameActive(); };
    // Entries outside 1 to 8, or a missing network object, read as 0.
    k.NetOption = [](int entry) { return Netz() && entry >= 1 && entry <= 8 ? Netz()->rules.options[entry] : 0; };
    k.NetworkSetup = [] { return Netz() && Netz()->phase == 1; };
    TSkatFlowServices& kf = SkatFlowServices();
    // These three are copied from the Canasta services, so they must be assigned after those have
    // been filled.
    kf.NetToLocalSeat = z.NetToLocalSeat;
    kf.AgeChatLines = z.AgeChatLines;
    kf.NetFinishMove = z.NetFinishMove;
    // Seat 1 is this machine's own player and is not silenced; a seat played by the computer keeps
    // its comments too.
    kf.SeatSilent = [](int seat) { return seat != 1 && Netz() && Netz()->SeatHuman(seat); };
    kf.ResetSkatMoves = [] {
        if (Netz())
            Netz()->gameCounter = 0;
    };
    kf.CountSkatMove = [] {
        if (Netz())
            ++Netz()->gameCounter;
    };
}
