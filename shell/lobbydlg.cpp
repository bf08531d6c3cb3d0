/*
 * Connects the internet lobby client with the shell's dialogs. The client is created on first need
 * and receives a set of callbacks, through which it opens dialogs, fills the room list and asks
 * the player questions. In the other direction, dialog events become calls on the client, such as
 * list actions, leaving or accepting the welcome. Both directions share the one pointer behind
 * HTTPServer() and the flag that tells an internet game from a LAN game. PrepareLobbyClient sets
 * both up; until a client exists the event handlers do nothing, and after FreeLobbyClient they do
 * nothing again.
 */
#include "shell/lobbydlg.h"

#include <algorithm>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

#include "core/controller.h"
#include "framework/qlxapp.h"
#include "framework/qlxfonts.h"
#include "framework/qlxmessages.h"
#include "net/httpserver.h"
#include "net/netlan.h"
#include "net/netz.h"
#include "platform/encoding.h"
#include "platform/httpget.h"
#include "platform/settings.h"
#include "shell/diagcreate.h"
#include "shell/names.h"
#include "shell/services.h"
#include "shell/netevents.h"
#include "shell/netgamedlg.h"
#include "shell/unit1.h"

// POSIX leaves this declaration to the program. The started browser opener needs the environment,
// for instance to find the desktop session.
extern char** environ;

namespace {

const TShellDialogs& S() {
    return ShellDialogs();
}

// Counts bytes, not characters; a shorter text comes back unchanged.
std::string Cut(const std::string& s, size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

bool Shown(const TQLXApplication& app, int dialog) {
    // A dialog number of 0 or less counts as not shown, and so does a number without a dialog.
    const TQLXDialog* d = dialog > 0 ? app.Dialog(dialog) : nullptr;
    return d && d->visible;
}

// Opens a web address in the desktop's browser: xdg-open gets it as its one argument, no shell
// reads it. The opener is not waited for beyond its start.
void OpenWithDesktop(const std::string& url) {
    // xdg-open would open a local file just as readily, so anything that is not a web address is
    // dropped here without a message.
    if (!plat::IsHttpAddress(url))
        return;
    // The list must end with a null pointer. The cast below is needed only because posix_spawnp is
    // declared with non-const strings.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0) {
        // xdg-open hands the address on and ends; reaping it keeps no zombie behind.
        int status = 0;
        waitpid(pid, &status, 0);
    }
}

// An empty `caption` keeps the present text. `position` is an x coordinate when above 0, -1 asks
// for the middle between buttons 1 and 3, and 0 normally leaves the button where it stands.
void SetButton(TQLXApplication& app, int button, const std::string& caption, bool shown, bool enabled, int position) {
    const TShellDialogs& s = S();
    const int d = s.lobby;
    const int e = s.lobbyButtons[button];
    TQLXElement* el = app.Element(d, e);
    if (!el)
        return;
    if (!caption.empty())
        app.SetElementText(d, e, 0, caption);
    app.SetVisible(d, e, shown);
    app.SetEnabled(d, e, enabled);
    if (position == -1) {
        // Between buttons 1 and 3: on button 1's own place it would hide "Teilnehmen" and take the
        // clicks meant for it. Placed by its neighbours, as the dialog may have been fitted to the
        // window's aspect since it was built.
        const TQLXElement* first = app.Element(d, s.lobbyButtons[1]);
        const TQLXElement* third = app.Element(d, s.lobbyButtons[3]);
        // Centres the button in the gap between its neighbours. With button 1 at 40 and 180 wide,
        // button 3 at 420 and this one 180 wide, x is (40 + 180 + 420 - 180) / 2 = 230.
        if (first && third)
            el->x = static_cast<int16_t>((first->x + first->width + third->x - el->width) / 2);
    } else if (position > 0) {
        el->x = static_cast<int16_t>(position);
    } else if (button == 2 && el->x >= 700) {
        // With position 0, button 2 comes back to x = 230 if it stands at 700 or further right.
        el->x = static_cast<int16_t>(40 + 190);
    }
}

// The fields of a lobby row, without the empty ones it ends with.
std::vector<std::string> RowFields(const std::string& row) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t bar = row.find('|', start);
        fields.push_back(row.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    // Only empty fields at the end go: "a||b||" gives "a", "" and "b", so later fields keep their
    // columns. The first field stays even when empty, so the result has at least one entry.
    while (fields.size() > 1 && fields.back().empty())
        fields.pop_back();
    return fields;
}

}  // namespace

// Turns each row into one the list can show. With three columns, "Room|x|hello|world" becomes
// "Room|x|hello world": the first surplus field is joined to the third and erased, until three are
// left. The order of rows is kept, so a selected index still fits the lobby's own list.
std::vector<std::string> LobbyListRows(const std::vector<std::string>& rows) {
    std::vector<std::string> out;
    for (const std::string& row : rows) {
        std::vector<std::string> fields = RowFields(row);
        // The list has room for three columns: any further fields go on in the third.
        while (fields.size() > kLobbyListColumns) {
            fields[kLobbyListColumns - 1] += " " + fields[kLobbyListColumns];
            fields.erase(fields.begin() + kLobbyListColumns);
        }
        std::string line;
        for (size_t k = 0; k < fields.size(); ++k)
            line += (k > 0 ? "|" : "") + fields[k];
        out.push_back(line);
    }
    return out;
}

// The widest row decides, within the list's limit. An empty list still gets one column.
int LobbyListColumns(const std::vector<std::string>& rows) {
    size_t columns = 1;
    for (const std::string& row : rows)
        columns = std::max(columns, RowFields(row).size());
    return static_cast<int>(std::min<size_t>(columns, kLobbyListColumns));
}

namespace {

// How far the connect dialog's rows are moved down now.
int gHostRowsShift = 0;

// The callbacks keep a pointer to `app`, so the application must outlive the lobby client. They
// ask S() for dialog numbers when they run, not when they are installed.
void InstallLobbyUi(TQLXApplication& app, THTTPServer& lobby) {
    TLobbyUi& ui = lobby.ui;
    TQLXApplication* a = &app;
    ui.Fragment = [a](const std::string& key) { return a->GetFragment(key); };
    ui.ShowInfo = [a](const std::string& text) {
        const int d = S().internetInfo;
        if (d <= 0)
            return;
        // Both texts are renewed on each call, but the box is opened only if it is not on the
        // screen yet. Repeated progress messages therefore reuse the open box.
        a->SetElementText(d, 1, 0, TextColorCode(0) + NetGameKindText());
        a->SetElementText(d, 2, 0, text);
        if (!Shown(*a, d))
            a->OpenDialog(d);
    };
    ui.HideInfo = [a] {
        if (S().internetInfo > 0)
            a->CloseDialog(S().internetInfo);
    };
    ui.MessageBox = [a](const std::string& caption, const std::string& text) {
        a->MessageDialog(text, caption, 0, "", 0, false);
    };
    ui.AskYesNo = [a](const std::string& caption, const std::string& text) {
        return a->MessageDialog(text, caption, mtYesNo, "", 0, false) == mrYes;
    };
    ui.AskMessage = [a](int number) { return a->MessageById(number) == mrYes; };
    ui.ShowMessage = [a](int number) { a->MessageById(number); };
    ui.NetMessage = [a](int number) { ShowNetMessage(*a, number); };
    ui.ShowHelpPage = [a](const std::string& page) { ShowHelpPage(*a, page); };
    ui.OpenWelcome = [a](const std::string& title, const std::string& text) {
        const TShellDialogs& s = S();
        const int h = s.netHost;
        a->SetElementText(h, 1, 0, title);
        // The rows above the name field are reached by their distance from it: one before is the
        // text, two before the "Name:" label. Changing the order in which the dialog's elements
        // are built would send these texts to the wrong rows.
        a->SetElementText(h, s.netHostName - 1, 0, text);
        a->SetElementText(h, s.netHostName - 2, 0, "Name:");
        a->SetElementText(h, s.netHostName, 0, Cut(a->GetElementText(s.netTable, s.netNameField), 20));
        for (int e : {s.netHostPrivate, s.netHostKey - 1, s.netHostKey, a->ElementByCaption(h, "?")})
            if (e > 0)
                a->SetVisible(h, e, true);
        // Must follow the setting of the text, because the rows are moved by the number of line
        // breaks in it.
        FitHostDialogRows(*a);
        a->OpenDialog(h);
    };
    ui.OpenLobby = [a] {
        if (S().lobby > 0 && !Shown(*a, S().lobby))
            a->OpenDialog(S().lobby);
    };
    ui.CloseLobby = [a](bool hideOnly) {
        if (hideOnly)
            a->HideDialog(S().lobby);
        else
            a->CloseDialog(S().lobby);
    };
    ui.SetLobbyStatus = [a](const std::string& text) {
        // The status line stands just before the list (its caption changes with its text).
        const int list = S().lobbyList;
        if (list > 1)
            a->SetElementText(S().lobby, list - 1, 0, text);
    };
    ui.SetLobbyRows = [a](const std::vector<std::string>& rows) {
        const int d = S().lobby;
        const int list = S().lobbyList;
        a->ClearList(d, list, true);
        a->SetEnabled(d, list, true);
        // The rows' "|"-separated fields (a room's name, extra and text; a relayed table's parts)
        // stand in the list's columns; a row of one field is one line.
        const std::vector<std::string> shown = LobbyListRows(rows);
        // The column count is set before the rows go in, and from the merged rows, so both agree.
        if (TQLXElement* el = a->Element(d, list))
            el->columns = static_cast<int16_t>(LobbyListColumns(shown));
        // AddString takes no dialog number and works on the current dialog. The lobby is made
        // current for the filling, and the previous dialog is restored afterwards so that later
        // calls do not land in the lobby.
        const int previous = a->dlg.current;
        a->SetCurrentDialog(d);
        for (const std::string& row : shown)
            a->AddString(list, row, 0);
        if (previous > 0)
            a->SetCurrentDialog(previous);
    };
    ui.SelectFirstRow = [a] {
        const int d = S().lobby;
        const int list = S().lobbyList;
        a->SetSelIndex(d, list, 1);
        a->SetTopIndex(d, list, 0);
    };
    ui.SelectedRow = [a] {
        const int d = S().lobby;
        return a->GetSelIndex(d, S().lobbyList);
    };
    ui.SetLobbyButton = [a](int button, const std::string& caption, bool shown, bool enabled, int position) {
        SetButton(*a, button, caption, shown, enabled, position);
    };
    ui.ConnectTo = [a](const std::string& address) {
        const TShellDialogs& s = S();
        // The address goes into the join dialog first, then its "Verbinden" button is raised, so a
        // lobby connection takes the same path as one the player enters by hand.
        a->SetElementText(s.netJoin, s.netJoinHost, 0, " " + address);
        a->Raise(s.netJoin, a->ElementByCaption(s.netJoin, "Verbinden"));
    };
    ui.StartHosting = [a] { a->Raise(S().netMenu, a->ElementByCaption(S().netMenu, "Einleiten")); };
    ui.CloseNetGameDialog = [a] { a->CloseDialog(S().netTable); };
    ui.PrivateBoxTicked = [a] { return a->GetChecked(S().netHost, S().netHostPrivate); };
    ui.PrivateGames = [a] {
        // A tick alone is not enough: without a key the games are not private. PrivateBoxTicked
        // reports the tick by itself.
        return a->GetChecked(S().netHost, S().netHostPrivate) && !a->GetElementText(S().netHost, S().netHostKey).empty();
    };
    ui.Password = [a] { return a->GetElementText(S().netHost, S().netHostKey); };
    ui.EnablePassword = [a](bool enabled) {
        // Covers the key field and the element before it. The test for e > 0 ends the loop at once
        // when the dialog has no key field.
        for (int e = S().netHostKey - 1; e > 0 && e <= S().netHostKey; ++e)
            a->SetEnabled(S().netHost, e, enabled);
    };
    ui.OpenUrl = [](const std::string& url) { OpenWithDesktop(url); };
    ui.ProbeHosts = [](const std::vector<std::string>& hosts, int timeoutMs, std::vector<std::string>& descriptions,
                       std::vector<std::string>& answered) {
        // The discovery call takes its two result lists first, the callback takes them last, hence
        // the changed order.
        LanDiscovery().ProbeHostsForGames(descriptions, answered, hosts, timeoutMs);
    };
}

}  // namespace

void ShowHelpPage(TQLXApplication& app, const std::string& page) {
    // Only the Tglapp form can build help pages; with another application class the call has no
    // effect. The page is built before the dialog opens.
    if (auto* form = dynamic_cast<Tglapp*>(&app)) {
        form->buildhelp(page);
        app.OpenDialog(S().help);
    }
}

bool& InternetGameFlag() {
    // One flag for the whole run, handed out by reference so that PrepareLobbyClient can set it.
    // It is false until then.
    static bool flag = false;
    return flag;
}

THTTPServer& EnsureLobbyClient(TQLXApplication& app) {
    // A reference to the shared pointer, so the assignment below is seen by everyone who calls
    // HTTPServer(). The host setting, the game's name and the bind address are taken only when the
    // client is created; later changes to them do not reach an existing client through this
    // function.
    THTTPServer*& lobby = HTTPServer();
    if (!lobby) {
        std::string host;
        plat::ReadSetting(std::string("\\SOFTWARE\\Olmira\\") + kProgramName, "LobbyHost", host);
        lobby = new THTTPServer(false, app.Args, host, GameNames().internal[cg.gameType]);
        if (const TNetz* n = Netz())
            lobby->bindAddress = n->bindAddress;
        InstallLobbyUi(app, *lobby);
    }
    return *lobby;
}

void PrepareLobbyClient(TQLXApplication& app, bool internet) {
    InternetGameFlag() = internet;
    THTTPServer& lobby = EnsureLobbyClient(app);
    if (internet) {
        // The player's name has to be in the network object before the connection starts. For a
        // LAN game nothing is connected here, only the transport mode is set.
        if (TNetz* n = Netz())
            n->playerName = Cut(app.GetElementText(S().netTable, S().netNameField), 32);
        lobby.StartConnect();
    } else {
        lobby.transportMode = tmLan;
    }
}

// Returns true when the element was one of the lobby's own controls and has been dealt with.
// Element 2 leaves the game just as the back button does.
bool LobbyDialogEvent(TQLXApplication& app, int element) {
    THTTPServer* lobby = HTTPServer();
    const TShellDialogs& s = S();
    if (!lobby)
        return false;
    if (element == app.ElementByCaption(s.lobby, plat::W1252("Zurück")) || element == 2) {
        lobby->LeaveGame();
        return true;
    }
    for (int i = 1; i <= 3; ++i)
        if (element == s.lobbyButtons[i] && element > 0) {
            lobby->ListAction(i);
            return true;
        }
    return false;
}

// Makes room for a longer welcome text by moving the rows below it down, 24 pixels for each
// carriage return and at most 48.
void FitHostDialogRows(TQLXApplication& app) {
    const TShellDialogs& s = S();
    TQLXDialog* d = s.netHost > 0 ? app.Dialog(s.netHost) : nullptr;
    if (!d || s.netHostName < 2)
        return;
    const std::string text = app.GetElementText(s.netHost, s.netHostName - 1);
    const int breaks = static_cast<int>(std::count(text.begin(), text.end(), '\r'));
    const int shift = 24 * std::min(breaks, 2);
    // The rows between the text (its label the one above the name field) and the buttons.
    const int textRow = app.Element(s.netHost, s.netHostName - 1)->y;
    for (int e = 1; e <= d->elementCount; ++e) {
        TQLXElement& el = d->El(e);
        // Taking off the last shift gives a moved row's own place, so repeated calls do not add
        // up. A row at 120 moved by 24 stands at 144; when the text then has two breaks, it is
        // taken back to 120 and goes to 168.
        const int home = el.y - gHostRowsShift;
        if (e != s.netHostName - 1 && home > textRow && home < 220)
            el.y = static_cast<int16_t>(home + shift);
    }
    // Has to match what the rows now contain, as the next call subtracts it.
    gHostRowsShift = shift;
}

// Returns false unless the lobby is waiting for its welcome to be answered, so the caller can then
// treat the button as belonging to an ordinary dialog.
bool WelcomeOk(TQLXApplication& app) {
    THTTPServer* lobby = HTTPServer();
    if (!lobby || lobby->state != lsWelcome)
        return false;
    const TShellDialogs& s = S();
    app.CloseDialog(s.netHost);
    NetEventDialog(app, 8, "");
    // The fields are read after the dialog was closed, which relies on the element texts
    // outlasting the closing.
    const std::string name = Cut(app.GetElementText(s.netHost, s.netHostName), 20);
    app.SetElementText(s.netTable, s.netNameField, 0, name);
    NetPickOwnVoice(app);
    // The private area's key is never part of the name: the name goes to every player at the
    // table, the key only to the lobby server.
    if (TNetz* n = Netz())
        n->playerName = Cut(name, 32);
    // Comes last: by now the name stands in the table dialog and in the network object, and the
    // lobby goes on with the same one.
    lobby->WelcomeAccepted(name);
    return true;
}

// Going back from the welcome ends the connection. From a later state the player stays connected
// and returns to the room, no longer as a host.
void ConnectDialogBack() {
    THTTPServer* lobby = HTTPServer();
    if (!lobby)
        return;
    if (lobby->state == lsWelcome) {
        lobby->Disconnect(false, "");
    } else if (lobby->IsActive()) {
        lobby->state = lsInRoom;
        lobby->hosting = false;
    }
}

void LobbyTick() {
    // Does nothing without an active client, so it may be called at any time.
    if (THTTPServer* lobby = HTTPServer(); lobby && lobby->IsActive())
        lobby->Tick();
}

// Gives an empty string for a LAN game, without a client, or when the address could not be found;
// otherwise the label and the address, joined by a colon.
std::string InternetAddressLine(TQLXApplication& app) {
    THTTPServer* lobby = HTTPServer();
    if (!lobby || !InternetGameFlag())
        return "";
    const std::string address = lobby->RequestOwnIP(app.GetFragment("f_ipauslesen"));
    return address.empty() ? "" : app.GetFragment("f_internetip") + ": " + address;
}

// The hooks look up the flag and the client each time they run. They may be installed before a
// client exists and stay valid after FreeLobbyClient.
void InstallLobbyNetHooks(TNetz& net) {
    net.ui.InternetGame = [] { return InternetGameFlag(); };
    net.ui.LobbyActive = [] { return HTTPServer() && HTTPServer()->IsActive(); };
    TNetShellHooks& h = NetShellHooks();
    h.InternetGame = [] { return InternetGameFlag(); };
    h.LobbyListAction = [](int button) {
        if (HTTPServer())
            HTTPServer()->ListAction(button);
    };
}

void FreeLobbyClient() {
    // The destructor stops the transfers still running and joins their workers.
    delete HTTPServer();
    // The handlers test this pointer, and EnsureLobbyClient creates a new client only when it is
    // null. Deleting a null pointer has no effect, so a second call does no harm.
    HTTPServer() = nullptr;
}

bool ReadGameNumber(const std::string& text, int& number) {
    // Nine digits at most: 999999999 still fits a 32-bit int, while ten digits might not. Signs
    // and blanks are refused by the loop below, "007" gives 7, and `number` keeps its value when
    // the result is false.
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    number = std::atoi(text.c_str());
    return true;
}
