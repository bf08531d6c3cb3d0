// The dialogs' side of network play. The network object never touches a dialog: it raises
// numbered events and messages, which land here, and it sees the network game dialog only through
// the view of net/netoptions.h, which this file connects to the dialog's elements.
#include "shell/netevents.h"

#include <algorithm>
#include <cmath>

#include "core/controller.h"
#include "framework/qlxquicktimer.h"
#include "net/httpserver.h"
#include "net/netchat.h"
#include "net/netoptions.h"
#include "net/netz.h"
#include "shell/diagcreate.h"
#include "shell/services.h"
#include "shell/tablehooks.h"

namespace {

std::string Cut(const std::string& s, size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

bool InternetGame() {
    TNetz* net = Netz();
    return net && net->ui.InternetGame && net->ui.InternetGame();
}

bool DialogOpen(const TQLXApplication& app, int d) {
    const TQLXDialog* D = d > 0 ? app.Dialog(d) : nullptr;
    return D && D->visible;
}

// A hand is being played: neither between hands nor showing a round's results.
bool HandRunning() {
    return cg.gs.step != 99 && cg.gs.phase != 5;
}

// The countdown line of the network game dialog: the label after the "IP" button.
int CountdownElement(const TQLXApplication& app) {
    const int d = ShellDialogs().netTable;
    const int ip = d > 0 ? app.ElementByCaption(d, "IP") : 0;
    return ip > 0 ? ip + 1 : 0;
}

}  // namespace

void SetNetTableEntriesEnabled(TQLXApplication& app, bool enabled) {
    const TShellDialogs& s = ShellDialogs();
    for (int e : {s.chatField, s.chatSend, s.netNameField, s.netVoiceList, s.netReady})
        app.SetEnabled(s.netTable, e, enabled);
}

namespace {
// The countdown line is shown (the dialog's entries are locked while it is).
bool countdownShown = false;

// The elements a player may change while no countdown runs: the entries always, the option and
// seat lists only on the acting host (the guests' follow the host's choices).
void SetSetupElementsEnabled(TQLXApplication& app, bool enabled) {
    const TShellDialogs& s = ShellDialogs();
    const int d = s.netTable;
    const bool host = enabled && Netz() && Netz()->IsActingHost();
    for (int k = 1; k <= 8; ++k) {
        app.SetEnabled(d, s.ruleLists[k], host && NetTableView().optionEnabled[k]);
        app.SetEnabled(d, s.seatKind[k], host);
        app.SetEnabled(d, s.seatLevel[k], host);
    }
    SetNetTableEntriesEnabled(app, enabled);
}

void ShowCountdownLine(TQLXApplication& app, int seconds, const std::string& text) {
    const TShellDialogs& s = ShellDialogs();
    const int d = s.netTable;
    const int line = CountdownElement(app);
    if (d <= 0 || line <= 0)
        return;
    const bool running = seconds >= 0;
    if (running) {
        if (!countdownShown)
            SetSetupElementsEnabled(app, false);
        if (app.dlg.focusedDialog == d && app.dlg.focusedElement == s.netNameField)
            app.dlg.focusedElement = 0;
        app.SetEnabled(d, line, true);
        app.SetVisible(d, line, true);
        app.SetElementText(d, line, 0, text);
        const int start = app.ElementByCaption(d, "Start");
        if (start > 0)
            app.SetEnabled(d, start, Netz() && Netz()->IsActingHost());
    } else {
        // No countdown: the line is hidden, so its caption from the dialog's construction never
        // shows (a guest's table opens without the host's first refresh, which empties it).
        app.SetVisible(d, line, false);
        if (countdownShown) {
            // Only when the countdown ends: the tick hides it every few frames.
            app.SetElementText(d, line, 0, "");
            SetSetupElementsEnabled(app, true);
            if (NetTableView().Refresh)
                NetTableView().Refresh();
        }
    }
    countdownShown = running;
}

// Event 26: a move's time is nearly or fully over. The dialogs in the way close and the
// continue buttons show the time left, or are pressed when it is over.
void TimeWarning(TQLXApplication& app, int n) {
    TNetz* net = Netz();
    if (!net)
        return;
    const TShellDialogs& s = ShellDialogs();
    if (n < 4 || n == 100) {
        const int box = app.dlg.messageDialog;
        const bool boxActive = box > 0 && app.dlg.active == box && DialogOpen(app, box) &&
                               !app.dlg.messageCalls.empty() && app.dlg.messageCalls.back()->title == NetGameKindText();
        if (boxActive)
            app.CloseDialog(box);
        if (boxActive || !(net->gameStarted && HandRunning())) {
            for (int guard = 0; guard < 32; ++guard) {
                const int a = app.dlg.active;
                if (a <= 0 || a == s.ingameDialog || a == s.messageBox || a == s.gameList || !DialogOpen(app, a))
                    break;
                app.CloseDialog(a);
                if (app.dlg.active == a)
                    break;  // it would not go
            }
            net->gameStarted = true;
        }
        if (n == 100) {
            if (app.IsVisible(s.messageBox, 3) && DialogOpen(app, s.messageBox))
                app.Raise(s.messageBox, 3);
            else if (DialogOpen(app, s.gameList))
                app.Raise(s.gameList, 2);
            else if (cg.gs.promptKind == 6 && cg.gs.step == 99)
                app.Raise(s.messageBox, 3);
        }
    }
    if (net->gameStarted && HandRunning())
        return;
    const double left = NetTableView().MoveTimeLeft ? NetTableView().MoveTimeLeft() : 0.0;
    const int p = static_cast<int>(std::nearbyint(std::clamp(left, 0.0, 1.0) * 100));
    const std::string caption =
        std::string(1, '\x18') + std::string(1, static_cast<char>(100 + p)) + " " + app.GetFragment("f_weiter3");
    if (!DialogOpen(app, s.gameList))
        app.SetElementText(s.messageBox, 3, 0, caption);
    else if (app.GetElementText(s.gameList, 2) != app.GetFragment("f_dialog_ende"))
        app.SetElementText(s.gameList, 2, 0, caption);
}

// Event 25's own part: a name typed into the network game dialog becomes the player's name.
void TakeTypedName(TQLXApplication& app) {
    TNetz* net = Netz();
    const TShellDialogs& s = ShellDialogs();
    if (!net || s.netTable <= 0 || app.dlg.active != s.netTable || app.dlg.focusedDialog != s.netTable ||
        app.dlg.focusedElement != s.netNameField || net->ownSeat < 1 || net->ownSeat > kNetSeats)
        return;
    const std::string typed = app.GetElementText(s.netTable, s.netNameField);
    if (typed == net->slots[net->ownSeat].name)
        return;
    net->playerName = Cut(typed, 32);
    net->slots[net->ownSeat].name = Cut(typed, kNetNameMax);
    if (NetTableView().Refresh)
        NetTableView().Refresh();
    net->SendPlayerInfo(false, 0);
}

// A dropped seat's name plate in the in-game panel: the broken-ring mark and a blank before the
// name. A plate that shows the waiting dot (a seat that already left the hand) is hidden instead
// when the seat is dropped by itself.
void MarkDroppedPlate(TQLXApplication& app, int seat, bool singleDrop) {
    const int d = ShellDialogs().ipanel;
    const int plate = d > 0 ? SeatNameElement(NetToLocalSeat(seat)) : 0;
    if (plate <= 0 || !app.Element(d, plate))
        return;
    const std::string text = app.GetElementText(d, plate);
    if (singleDrop && text.find('\x04') != std::string::npos) {
        app.SetVisible(d, plate, false);
        return;
    }
    if (text.rfind("\x01 ", 0) != 0)
        app.SetElementText(d, plate, 0, "\x01 " + text);
    app.SetVisible(d, plate, true);
}

// The name plates of the seats the network object marked dropped.
void MarkDroppedPlates(TQLXApplication& app) {
    TNetz* net = Netz();
    if (!net)
        return;
    for (int seat = 1; seat <= net->seatSlots && seat <= kNetSeats; ++seat)
        if (seat != net->ownSeat && net->slots[seat].state == nsDropped)
            MarkDroppedPlate(app, seat, false);
}

// A list of the network game dialog: its choice (1-based; 0 before the dialog exists).
int TableListChoice(int element) {
    TQLXApplication* app = QLXApp();
    const int d = ShellDialogs().netTable;
    return app && d > 0 ? app->GetTopIndex(d, element) : 0;
}

void SetTableListChoice(int element, int choice) {
    TQLXApplication* app = QLXApp();
    const int d = ShellDialogs().netTable;
    if (app && d > 0)
        app->SetTopIndex(d, element, choice);
}

}  // namespace

std::string NetGameKindText() {
    TQLXApplication* app = QLXApp();
    const char* key = InternetGame() ? "f_internetspiel" : "f_netzwerkspiel";
    return app ? app->GetFragment(key) : key;
}

void NetEventDialog(TQLXApplication& app, int code, const std::string& text) {
    TNetz* net = Netz();
    if (!net)
        return;
    const TShellDialogs& s = ShellDialogs();
    TNetTableView& view = NetTableView();
    switch (code) {
        case 1:
            if (net->phase > 1)
                break;
            // The option lists are filled before the host's game information, which follows the
            // answer at once, is applied: a choice set into an empty list would be lost, and the
            // guest would play with the first choice of that option.
            if (view.Refresh)
                view.Refresh();
            if (view.PickOwnVoice)
                view.PickOwnVoice();
            app.SetElementText(s.netTable, 1, 0, NetGameKindText());
            SetNetTableEntriesEnabled(app, true);
            app.OpenDialog(s.netTable);
            break;
        case 2:
            if (net->phase == 1 && view.Refresh)
                view.Refresh();
            break;
        case 3:
            // The network object has given up its roles; a waiting room still open goes.
            if (net->phase <= 1 && DialogOpen(app, s.netTable))
                app.CloseDialog(s.netTable);
            break;
        case 4:
            if (view.StartGame)
                view.StartGame();
            break;
        case 5:
            if (text == "1") {
                net->countdownRunning = false;
            } else {
                try {
                    net->StartGameCountdown(1, std::clamp(std::stoi(text), 0, 60000));
                } catch (...) {
                    // Not a number: no countdown.
                }
            }
            break;
        case 8:
            // The lobby's welcome was answered: back to the rooms.
            if (THTTPServer* lobby = HTTPServer())
                lobby->ReturnToPreviousState();
            break;
        case 7:
            if (DialogOpen(app, s.netTable))
                app.CloseDialog(s.netTable);
            net->gameStarted = false;
            LeaveNetGame(app);
            if (s.helpPanel > 0)
                app.HideDialog(s.helpPanel);
            if (s.tutorialPanel > 0)
                app.HideDialog(s.tutorialPanel);
            if (s.gameMenu > 0)
                app.ActivateDialog(s.gameMenu);
            break;
        case 11:
            if (view.PileArrived)
                view.PileArrived(text);
            break;
        case 14:
            if (!net->gameStarted)
                break;
            net->offline = true;
            net->MarkOthersDropped();
            app.MessageById(32);
            if (net->isHost || net->isClient)
                net->timerSuspended = true;
            if (s.gameList > 0) {
                app.SetElementText(s.gameList, 2, 0, Cut(app.GetFragment("f_ende"), 26));
                app.OpenDialog(s.gameList);
                app.Raise(s.gameList, 2);
            }
            break;
        case 25:
            TakeTypedName(app);
            break;
        case 26:
            try {
                net->timerLastWarning = std::stoi(text);
            } catch (...) {
                break;
            }
            TimeWarning(app, net->timerLastWarning);
            break;
        default:
            break;
    }
}

void ShowNetMessage(TQLXApplication& app, int code) {
    const bool internet = InternetGame();
    // code, text, its internet variant, shown as a box (else as the address dialog's status line)
    struct Entry {
        int code;
        const char* key;
        const char* internetKey;
        bool box;
    };
    static const Entry table[] = {
        {1, "f_1", "f_1s", true},       {2, "f_2", "f_2s", false},      {3, "f_3", "f_3", true},
        {4, "f_4", "f_4h", false},      {5, "f_5", "f_5", true},        {6, "f_6", "f_6", true},
        {7, "f_7", "f_7", true},        {10, "f_8", "f_8", true},       {101, "f_101", "f_101", false},
        {102, "f_102", "f_102", false}, {103, "f_103", "f_103", false},
    };
    if (code == 11) {
        for (int k = 1; k <= 8; ++k) {
            const int v = LobbyRuleX(k);
            if (v > 0) {
                const std::string what =
                    "`" + NetOptionText(k, 0) + ": " + NetOptionText(k, v) + std::string(1, '\xB4');
                app.MessageDialog(app.GetFragment("f_9", what), NetGameKindText(), 0, "", 0, false);
                return;
            }
        }
        app.MessageDialog(app.GetFragment("f_99"), NetGameKindText(), 0, "", 0, false);
        return;
    }
    const Entry* entry = nullptr;
    for (const Entry& e : table)
        if (e.code == code)
            entry = &e;
    if (!entry)
        return;
    // The join refusals 2 and 4 are boxes in an internet game only.
    const bool box = entry->box || (internet && (code == 2 || code == 4));
    const std::string key = internet ? entry->internetKey : entry->key;
    if (box) {
        app.MessageDialog(app.GetFragment(key), NetGameKindText(), 0, "", 0, false);
        return;
    }
    // A status text of the address dialog, which becomes idle again.
    TNetTableView& view = NetTableView();
    if (code == 102 && view.AddressDialogBusy && !view.AddressDialogBusy())
        return;
    const std::string text = app.GetFragment(key);
    if (view.AddressDialogIdle) {
        view.AddressDialogIdle(text);
    } else {
        const TShellDialogs& s = ShellDialogs();
        app.SetElementText(s.netJoin, s.netJoinStatus, 0, text);
    }
}

void OpenChatInput(TQLXApplication& app) {
    const TShellDialogs& s = ShellDialogs();
    if (s.chatPanel <= 0 || !app.Element(s.chatPanel, s.chatPanelField))
        return;
    app.OpenDialog(s.chatPanel);
    app.SetCurrentDialog(s.chatPanel);
    app.ActivateDialog(s.chatPanel);
    app.FocusElement(s.chatPanel, s.chatPanelField);
    TQLXDialog* D = app.Dialog(s.chatPanel);
    TQLXElement* field = app.Element(s.chatPanel, s.chatPanelField);
    D->editElement = static_cast<int16_t>(s.chatPanelField);
    // The field takes the characters typed from now on, the key that opened the panel's first.
    D->inputElement = static_cast<int16_t>(s.chatPanelField);
    field->editMark = 1;
    field->SelIndex = static_cast<int16_t>(app.GetElementText(s.chatPanel, s.chatPanelField).size());
    app.SetInputDialog(s.chatPanel);
}

void CloseChatInput(TQLXApplication& app) {
    const int d = ShellDialogs().chatPanel;
    if (DialogOpen(app, d))
        app.CloseDialog(d);
}

void SubmitChatInput(TQLXApplication& app) {
    const TShellDialogs& s = ShellDialogs();
    CloseChatInput(app);
    app.input.keyHandled = 1;
    const std::string line = app.GetElementText(s.chatPanel, s.chatPanelField);
    app.SetElementText(s.chatPanel, s.chatPanelField, 0, "");
    if (TQLXElement* field = app.Element(s.chatPanel, s.chatPanelField))
        field->SelIndex = field->TopIndex = 0;
    TNetz* net = Netz();
    if (line.empty() || !net)
        return;
    if (line == "prot") {
        // The network status in the info panel.
        net->BuildStatusText();
        app.SetInfoText(net->statusText);
    }
    // The words that end or leave a game are tools of the developer, not of every player.
    if (app.input.developerMode) {
        if (line == "error") {
            net->SimulateConnectionError();
        } else if (line == "selfkick") {
            if (net->ui.LeaveNotice)
                net->ui.LeaveNotice("", false);
        } else if (line == "shutdown") {
            app.CloseForm();
        }
    }
    net->SendChat(line);
}

void InstallNetDialogHooks() {
    TNetz* net = Netz();
    if (!net)
        return;
    auto form = [] { return QLXApp(); };
    net->ui.NetEvent = [form](int code, const std::string& text) {
        if (TQLXApplication* app = form())
            NetEventDialog(*app, code, text);
    };
    net->ui.NetMessage = [form](int code) {
        if (TQLXApplication* app = form())
            ShowNetMessage(*app, code);
    };
    net->ui.OthersDropped = [form] {
        if (TQLXApplication* app = form())
            MarkDroppedPlates(*app);
    };
    net->ui.SeatDroppedOnTable = [form](int seat) {
        if (TQLXApplication* app = form())
            MarkDroppedPlate(*app, seat, true);
    };
    // A relay server's notices: 12342 as the framework's message dialog titled by its sender, the
    // others as a plain box.
    net->ui.ShowNotice = [form](int kind, const std::string& text, const std::string& title) {
        TQLXApplication* app = form();
        if (!app)
            return;
        if (kind == kNoticeDialog)
            app->MessageDialog(text, title, 0, "", 0, false);
        else
            app->ShowNotice(text, "");
    };
    net->ui.ApplyGameInfo = [](const std::string& text, int senderSeat) {
        if (Netz())
            ApplyGameInfo(*Netz(), text, senderSeat);
    };
    net->ui.GameDescription = [] {
        return Netz() && ShellDialogs().netTable > 0 ? NetGameDescription(*Netz()) : std::string();
    };
    net->developerMode = [form] { return form() && form()->input.developerMode != 0; };
    net->quickTimer = [] { return QuickTimerSwitch() != 0; };
    // Private games: the connect dialog's "Privater Bereich" ticked with a password given.
    PrivateGamesOn() = [form] {
        TQLXApplication* app = form();
        const TShellDialogs& s = ShellDialogs();
        return app && s.netHost > 0 && app->GetChecked(s.netHost, s.netHostPrivate) &&
               !app->GetElementText(s.netHost, s.netHostKey).empty();
    };

    TNetShellHooks& h = NetShellHooks();
    h.OpenChatInput = [form] {
        if (TQLXApplication* app = form())
            OpenChatInput(*app);
    };
    h.CloseChatInput = [form] {
        if (TQLXApplication* app = form())
            CloseChatInput(*app);
    };
    h.SubmitChatInput = [form] {
        if (TQLXApplication* app = form())
            SubmitChatInput(*app);
    };

    // The network game dialog's lists as the option code reads them (1-based choices).
    TNetTableView& v = NetTableView();
    v.GetChoice = [](int k) { return TableListChoice(ShellDialogs().ruleLists[k]); };
    v.SetChoice = [](int k, int choice) { SetTableListChoice(ShellDialogs().ruleLists[k], choice); };
    v.SetOptionEnabled = [form](int k, bool enabled) {
        NetTableView().optionEnabled[k] = enabled;
        TQLXApplication* app = form();
        const TShellDialogs& s = ShellDialogs();
        if (app && s.netTable > 0) {
            app->SetEnabled(s.netTable, s.ruleLists[k], enabled);
            app->SetLinkedEnabled(s.netTable, s.ruleLists[k], enabled);
        }
    };
    v.GetLevel = [](int seat) { return TableListChoice(ShellDialogs().seatLevel[seat]); };
    v.SetLevel = [](int seat, int level) { SetTableListChoice(ShellDialogs().seatLevel[seat], level); };
    v.ShowGameName = [form](const std::string& name) {
        TQLXApplication* app = form();
        if (app && ShellDialogs().netTable > 0)
            app->SetElementText(ShellDialogs().netTable, 1, 0, name);
    };
    v.ShowCountdown = [form](int seconds, const std::string& text) {
        if (TQLXApplication* app = form())
            ShowCountdownLine(*app, seconds, text);
    };
    v.MoveTimeLeft = [] { return Netz() ? Netz()->MoveTimeLeft() : 0.0; };
    v.CancelStart = [form] {
        TQLXApplication* app = form();
        const int d = ShellDialogs().netTable;
        const int abort = app && d > 0 ? app->ElementByCaption(d, "Abbruch") : 0;
        if (abort > 0)
            app->Raise(d, abort);
    };
}
