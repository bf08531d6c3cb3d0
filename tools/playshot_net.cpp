#include "tools/playshot_net.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/controller.h"
#include "net/httpserver.h"
#include "net/netz.h"
#include "platform/encoding.h"
#include "platform/keys.h"
#include "platform/netsocket.h"
#include "platform/ticks.h"
#include "platform/window.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"

const char* const TNetScript::kRoomLine = "Grüß dich, viel Glück!";
const char* const TNetScript::kPlayLine = "Schöne Karten, Jürgen";

NetRole NetRoleByName(const std::string& name) {
    if (name == "host")
        return NetRole::kHost;
    if (name == "join")
        return NetRole::kJoin;
    if (name == "lobby-host")
        return NetRole::kLobbyHost;
    if (name == "lobby-join")
        return NetRole::kLobbyJoin;
    return NetRole::kNone;
}

namespace {

void Push(plat::EvKind kind, int vk, int shift, int ch) {
    plat::Event ev;
    ev.kind = kind;
    ev.vk = vk;
    ev.shift = shift;
    ev.ch = ch;
    plat::PushEvent(ev);
}

// The key a German keyboard types a character with, and whether Shift is held; 0 for none.
int KeyOf(unsigned char c, int& shift) {
    shift = 0;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || c == 0xc4 || c == 0xd6 || c == 0xdc || c == '!')
        shift = plat::ssShift;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ')
        return c;
    switch (c) {
        case 0xe4: case 0xc4: return plat::VK_OEM_7;  // ä
        case 0xf6: case 0xd6: return plat::VK_OEM_3;  // ö
        case 0xfc: case 0xdc: return plat::VK_OEM_1;  // ü
        case 0xdf: return plat::VK_OEM_4;             // ß
        case ',': return plat::VK_OEM_COMMA;
        case '.': return plat::VK_OEM_PERIOD;
        case '!': return '1';
        default: return 0;
    }
}

}  // namespace

void TypeLine(const std::string& utf8) {
    for (const char c : plat::W1252(utf8)) {
        int shift = 0;
        const int vk = KeyOf(static_cast<unsigned char>(c), shift);
        if (vk != 0)
            Push(plat::EvKind::KeyDown, vk, shift, 0);
        Push(plat::EvKind::Char, 0, 0, static_cast<unsigned char>(c));
        if (vk != 0)
            Push(plat::EvKind::KeyUp, vk, shift, 0);
    }
}

void PressEnter() {
    Push(plat::EvKind::KeyDown, plat::VK_RETURN, 0, 0);
    Push(plat::EvKind::Char, 0, 0, plat::VK_RETURN);
    Push(plat::EvKind::KeyUp, plat::VK_RETURN, 0, 0);
}

bool TNetScript::Shown(int d) const {
    return d > 0 && app_.Dialog(d) && app_.Dialog(d)->visible;
}

bool TNetScript::ChooseByText(int list, const std::string& text) {
    const int d = ShellDialogs().netTable;
    const TQLXElement* el = app_.Element(d, list);
    if (!el)
        return false;
    int wanted = 0;
    for (int i = 1; i <= el->Stringscount && wanted == 0; ++i)
        if (app_.GetListString(d, list, i) == plat::W1252(text))
            wanted = i;
    const int top = app_.GetTopIndex(d, list);
    if (trace)
        std::fprintf(stderr, "frame %ld: net list %d (visible %d enabled %d): at %d, \"%s\" is %d of %d\n", lastFrame_, list,
                     int(el->visible), int(el->enabled), top, text.c_str(), wanted,
                     int(el->Stringscount));
    if (wanted == 0 || top == wanted)
        return wanted != 0;
    const TQLXDialog* D = app_.Dialog(d);
    // A list with arrows steps towards the entry; one without (a seat's "Frei"/"Computer") steps on
    // with a click on its text.
    int label = 0;
    for (int e = 1; e <= D->elementCount; ++e) {
        if (D->El(e).controlling != list)
            continue;
        if (D->El(e).kind == ekArrow && (D->El(e).checked != 0) == (top < wanted)) {
            clickOn_(d, e, 0.5, 0.5);
            return false;
        }
        if (D->El(e).kind == ekImageButton && label == 0)
            label = e;
    }
    if (label > 0)
        clickOn_(d, label, 0.5, 0.5);
    return false;
}

int TNetScript::LobbyRows() const {
    const int d = ShellDialogs().lobby;
    const TQLXElement* list = app_.Element(d, ShellDialogs().lobbyList);
    return list ? list->Stringscount : 0;
}

bool TNetScript::PickFirstLobbyRow() {
    const int d = ShellDialogs().lobby;
    const int list = ShellDialogs().lobbyList;
    // Picked once by a click on its line, even where the lobby has already marked it.
    if (rowPicked_ && app_.GetSelIndex(d, list) == 1)
        return true;
    const TQLXElement* el = app_.Element(d, list);
    if (el && clickOn_(d, list, el->height > 0 ? 12.0 / el->height : 0.05, 0.5))
        rowPicked_ = true;
    return false;
}

bool TNetScript::ShotAfter(long frame, const char* name, std::string& shot) {
    if (shotAt_ < 0) {
        shotAt_ = frame + 30;
        return false;
    }
    if (shotTaken_)
        return true;
    if (frame >= shotAt_) {
        shot = name;
        shotTaken_ = true;
    }
    return false;
}

bool TNetScript::OtherSeatReady() const {
    const TShellDialogs& s = ShellDialogs();
    // In an Internet game a guest's line is its name alone, without "Client: ".
    const std::string other = Host() ? (Lobby() ? "" : "Client: ") : "Host: ";
    for (int m = 1; m <= 8; ++m) {
        const std::string line = app_.GetElementText(s.netTable, s.seatName[m]);
        const bool own = Host() && line.rfind("Host: ", 0) == 0;
        if (!own && line.rfind(other, 0) == 0 && !line.empty() && line.back() == '\x11')
            return true;
    }
    return false;
}

bool TNetScript::OwnSeatTaken() const {
    const TShellDialogs& s = ShellDialogs();
    int lines = 0;
    for (int m = 1; m <= 8; ++m) {
        const std::string line = app_.GetElementText(s.netTable, s.seatName[m]);
        const bool marked = !line.empty() && (line.back() == '\x11' || line.back() == '\x12');
        lines += line.rfind("Host: ", 0) == 0 || line.rfind("Client: ", 0) == 0 || (Lobby() && marked) ? 1 : 0;
    }
    return lines >= 2;
}

bool TNetScript::ChatListHas(const std::string& text) const {
    const TShellDialogs& s = ShellDialogs();
    const TQLXElement* list = app_.Element(s.netTable, s.chatList);
    for (int i = 1; list && i <= list->Stringscount; ++i)
        if (app_.GetListString(s.netTable, s.chatList, i).find(plat::W1252(text)) != std::string::npos)
            return true;
    return false;
}

std::string TNetScript::CountdownText() const {
    const int d = ShellDialogs().netTable;
    const int ip = app_.ElementByCaption(d, "IP");
    const std::string text = ip > 0 ? app_.GetElementText(d, ip + 1) : std::string();
    return text == "Info" ? std::string() : text;  // the label's caption until a text is shown
}

bool TNetScript::SkatOptions() {
    const TShellDialogs& s = ShellDialogs();
    struct Row {
        int list;
        const char* text;
    };
    const Row rows[] = {{s.ruleLists[3], skatGames == 1 ? "1 Spiel" : "3 Spiele"},
                        {s.ruleLists[4], "Kont.,Re,Sup,Hirsch"},
                        {s.ruleLists[5], "Ramsch"},
                        {s.ruleLists[6], "Nach 60:60"},
                        {s.seatKind[3], "Computer"}};
    while (skatStep_ < static_cast<int>(std::size(rows))) {
        if (!ChooseByText(rows[skatStep_].list, rows[skatStep_].text))
            return false;
        ++skatStep_;
    }
    return true;
}

bool TNetScript::SetUp(long frame, std::string& shot) {
    const TShellDialogs& s = ShellDialogs();
    const int table = s.netTable;
    lastFrame_ = frame;
    if (trace && (step_ != tracedStep_ || frame % 100 == 0)) {
        std::fprintf(stderr, "frame %ld: net step %d, active %d, focus %d/%d, list choice %d\n", frame, step_,
                     app_.dlg.active, app_.dlg.focusedDialog, app_.dlg.focusedElement,
                     s.netGames > 0 ? app_.GetSelIndex(s.netGames, s.netGamesList) : -1);
        tracedStep_ = step_;
        std::fprintf(stderr, "  field \"%s\" input %d/%d\n", app_.GetElementText(table, s.chatField).c_str(), app_.dlg.input,
                     app_.dlg.input > 0 ? app_.Dialog(app_.dlg.input)->inputElement : -1);
        for (int m = 1; m <= 2; ++m)
            std::fprintf(stderr, "  seat %d \"%s\"\n", m, app_.GetElementText(table, s.seatName[m]).c_str());
        const TQLXElement* list = app_.Element(table, s.chatList);
        for (int i = 1; list && i <= list->Stringscount; ++i)
            std::fprintf(stderr, "  chat \"%s\"\n", app_.GetListString(table, s.chatList, i).c_str());
    }
    if (frame < waitUntil_)
        return false;
    // "Internetspiel" was clicked: the lobby's welcome comes first.
    if (step_ == 0 && Lobby())
        step_ = 30;
    const THTTPServer* lobby = HTTPServer();
    switch (step_) {
        case 0:  // "Netzwerkspiel": host or join
            if (Shown(s.netMenu) && clickOn_(s.netMenu, app_.ElementByCaption(s.netMenu, Host() ? "Einleiten" : "Teilnehmen"), 0.5, 0.5))
                step_ = Host() ? 1 : 10;
            break;
        case 1:  // the game's name as offered, "OK"
            if (Shown(s.netHost) && clickOn_(s.netHost, app_.ElementByCaption(s.netHost, "OK"), 0.5, 0.5))
                step_ = 2;
            break;
        case 2: {  // the table's options: two players, to 2500 points
            if (!Shown(table))
                break;
            if (skat) {
                if (SkatOptions())
                    step_ = 3;
                break;
            }
            // Each list goes one entry on first, so that its arrows are clicked even where the table's
            // first choice is already the wanted one.
            const char* const off[2] = {"3 Spieler", "4000 Punkte"};
            const char* const wanted[2] = {"2 Spieler", "2500 Punkte"};
            const int lists[2] = {s.ruleLists[1], s.ruleLists[3]};
            for (int k = 0; k < 2; ++k) {
                if (!nudged_[k]) {
                    nudged_[k] = ChooseByText(lists[k], off[k]);
                    return false;
                }
                if (!ChooseByText(lists[k], wanted[k]))
                    return false;
            }
            step_ = 3;
            break;
        }
        case 3:  // "Bereit zum Start": a click on the box
        case 12:
            if (!Shown(table) || (step_ == 12 && !OwnSeatTaken()))
                break;
            if (app_.GetChecked(table, s.netReady))
                step_ = step_ == 3 ? 4 : 13;
            else
                clickOn_(table, s.netReady, 0.5, 12);
            break;
        case 4:  // the guest ready and its greeting in the chat: a picture, then "Start"
            if (OtherSeatReady() && ChatListHas(kRoomLine)) {
                shotAt_ = frame + 30;
                step_ = 5;
            }
            break;
        case 5: {
            if (!tableShot_ && frame >= shotAt_) {
                shot = "nettable";
                tableShot_ = true;
            }
            const int start = app_.ElementByCaption(table, "Start");
            if (tableShot_ && frame > shotAt_ && app_.GetEnabled(table, start) && clickOn_(table, start, 0.5, 0.5))
                step_ = 20;
            break;
        }
        case 10:  // the host's address left empty: "Verbinden" searches the local network
            if (!Shown(s.netJoin))
                break;
            if (!app_.GetElementText(s.netJoin, s.netJoinHost).empty()) {
                failure = "the address field is not empty";
                break;
            }
            if (clickOn_(s.netJoin, app_.ElementByCaption(s.netJoin, "Verbinden"), 0.5, 0.5))
                step_ = 11;
            break;
        case 11: {  // "Spiele im Netzwerk": a picture, the first table picked, "!Teilnehmen"
            const int connect = app_.ElementByCaption(s.netJoin, "Verbinden");
            if (!Shown(s.netGames) && Shown(s.netJoin) && app_.GetEnabled(s.netJoin, connect)) {
                // The search found no table (the host is not there yet): search again.
                step_ = 10;
                waitUntil_ = frame + 30;
                break;
            }
            if (!Shown(s.netGames))
                break;
            if (ShotAfter(frame, "netgames", shot)) {
                const TQLXElement* list = app_.Element(s.netGames, s.netGamesList);
                const double firstLine = list && list->height > 0 ? 12.0 / list->height : 0.08;
                if (app_.GetSelIndex(s.netGames, s.netGamesList) != 1)
                    clickOn_(s.netGames, s.netGamesList, firstLine, 0.5);
                else if (clickOn_(s.netGames, app_.ElementByCaption(s.netGames, "!Teilnehmen"), 0.5, 0.5))
                    step_ = 12;
            }
            break;
        }
        case 13:  // a click into "Nachricht"; the greeting typed there and sent with Enter
            if (clickOn_(table, s.chatField, 0.5, 0.5)) {
                step_ = 16;
                waitUntil_ = frame + 5;
            }
            break;
        case 16:
            TypeLine(kRoomLine);
            step_ = 14;
            waitUntil_ = frame + 5;
            break;
        case 14:
            PressEnter();
            step_ = 15;
            waitUntil_ = frame + 5;
            break;
        case 15:  // the greeting in the list and the host's seat: a picture
            if (ChatListHas(kRoomLine) && OtherSeatReady() && !tableShot_) {
                shotAt_ = frame + 30;
                tableShot_ = true;
            }
            // The host may start while this seat still waits for its picture (a slow seat's thirty
            // frames can outlast the whole countdown): the table is pictured at once then, so the
            // countdown's own picture comes on the next frame, while it still runs.
            if ((tableShot_ && frame >= shotAt_) || !CountdownText().empty()) {
                shot = "nettable";
                step_ = 20;
            }
            break;
        case 30:  // the lobby's welcome in the connect dialog: a picture, then "OK" with the name offered
            if (!lobby || lobby->state != lsWelcome || !Shown(s.netHost))
                break;
            if (ShotAfter(frame, "lobbywelcome", shot) &&
                clickOn_(s.netHost, app_.ElementByCaption(s.netHost, "OK"), 0.5, 0.5)) {
                step_ = 31;
                shotAt_ = -1;
                shotTaken_ = false;
            }
            break;
        case 31:  // the room list: a picture, the first room picked, "Raum betreten"
            if (!lobby || lobby->state != lsConnected || !Shown(s.lobby) || LobbyRows() < 1)
                break;
            if (ShotAfter(frame, "lobbyrooms", shot) && PickFirstLobbyRow() &&
                clickOn_(s.lobby, s.lobbyButtons[1], 0.5, 0.5)) {
                step_ = 32;
                shotAt_ = -1;
                shotTaken_ = false;
                rowPicked_ = false;
            }
            break;
        case 32: {  // the room's game list
            if (!lobby || lobby->state != lsInRoom || !Shown(s.lobby))
                break;
            const int list = s.lobbyList;
            const bool tableListed =
                LobbyRows() >= 1 && app_.GetListString(s.lobby, list, 1).find("(SCHLECHTE") == std::string::npos;
            if (!Host() && !tableListed) {
                // The host's table is not there yet, or its host did not answer: "Aktualisieren".
                if (frame >= refreshAt_ && clickOn_(s.lobby, s.lobbyButtons[3], 0.5, 0.5))
                    refreshAt_ = frame + 60;
                shotAt_ = -1;
                shotTaken_ = false;
                break;
            }
            if (!ShotAfter(frame, "lobbygames", shot))
                break;
            if (Host()) {
                // "Spiel eröffnen" announces the table; the connect dialog asks for its name.
                if (clickOn_(s.lobby, s.lobbyButtons[2], 0.5, 0.5)) {
                    step_ = 33;
                    shotAt_ = -1;
                    shotTaken_ = false;
                }
            } else if (PickFirstLobbyRow() && clickOn_(s.lobby, s.lobbyButtons[1], 0.5, 0.5)) {
                // "Teilnehmen": straight to the listed host, to the network game dialog.
                step_ = 12;
            }
            break;
        }
        case 33:  // the announced table's name: a picture, "OK" opens the table
            if (!lobby || lobby->state != lsInGame || !Shown(s.netHost))
                break;
            if (ShotAfter(frame, "lobbyopen", shot) &&
                clickOn_(s.netHost, app_.ElementByCaption(s.netHost, "OK"), 0.5, 0.5)) {
                step_ = 2;
                shotAt_ = -1;
                shotTaken_ = false;
            }
            break;
        case 20:  // the countdown, then the game
            if (!countdownShot_ && Shown(table) && !CountdownText().empty()) {
                countdownShot_ = true;
                shot = "countdown";
            }
            if (MenuButtonMode == 1 && !Shown(table))
                return true;
            break;
        default:
            break;
    }
    return false;
}

bool TNetScript::Play(long frame, bool ownTurn, std::string& shot) {
    TNetz* n = Netz();
    if (!n)
        return false;
    if (frame == bubbleShotAt_)
        shot = "bubble";
    // The other seat's bubble (the host's picture), or the own line after it went (the guest's).
    if (!bubbleShot_ && (Host() || typedAt_ >= 0)) {
        for (int seat = 1; seat <= kNetSeats; ++seat)
            if ((Host() ? seat != n->ownSeat : seat == n->ownSeat) && !n->SeatChatText(seat).empty()) {
                bubbleShot_ = true;
                bubbleShotAt_ = frame + 20;
            }
    }
    if (Host())
        return false;
    if (!typed_ && !ownTurn && cg.gs.phase == 4 && cg.gs.movesThisHand > 3 && MenuButtonMode == 1 &&
        cg.gs.akspieler != 1) {
        // A key typed at the table opens the chat panel; the rest of the line follows into it.
        TypeLine(kPlayLine);
        typed_ = true;
        typedAt_ = frame;
        return true;
    }
    if (typed_ && typedAt_ >= 0 && frame < typedAt_ + 20) {
        if (frame == typedAt_ + 10)
            shot = "chatpanel";
        if (frame == typedAt_ + 15)
            PressEnter();
        return true;
    }
    return false;
}

bool FinishNetGame(Tglapp& app, bool host, const std::string& resultFile) {
    TNetz* n = Netz();
    if (!n)
        return false;
    std::string totals;
    for (int net = 1; net <= cg.seatCount; ++net)
        totals += std::to_string(net) + " " + std::to_string(cg.gs.totals[NetToLocalSeat(net)]) + "\n";
    std::printf("playshot: totals %s", totals.c_str());
    if (!resultFile.empty())
        std::ofstream(resultFile) << totals;
    const uint32_t start = plat::GetTickCount();
    while (host && plat::GetTickCount() - start < 120000 && !app.IsQuitting()) {
        bool guests = false;
        for (int seat = 1; seat <= kNetSeats; ++seat)
            guests = guests || (n->slots[seat].socket != 0 && plat::SocketOpen(n->slots[seat].socket));
        if (!guests)
            break;
        app.DoFrame(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (n->isHost) {
        n->CloseHost();
    } else if (n->isClient) {
        n->quietClose = true;
        n->CloseClient();
    }
    return cg.seatCount >= 2;
}
