// The lobby flow: choosing a server from the server list, the welcome, the room and game lists,
// announcing and joining tables, the keep-alive, leaving and disconnecting. Main thread only; the
// dialogs are reached through THTTPServer::ui.
#include <algorithm>

#include "net/httpserver.h"
#include "net/netoptions.h"
#include "net/netz.h"
#include "platform/httpget.h"
#include "platform/ticks.h"

namespace {

// A string shorter than the prefix does not match: compare then sees only the shorter piece.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// Whole seconds since a tick stamp.
int64_t SecondsSince(uint32_t stamp) { return static_cast<uint32_t>(plat::GetTickCount() - stamp) / 1000; }

}  // namespace

bool LobbyPlainHost(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '-' || name[0] == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
}

// With no callback set, the lobby behaves as for public games.
bool THTTPServer::PrivateGames() const { return ui.PrivateGames && ui.PrivateGames(); }

// Only pads, never cuts: "abc" gets seven blanks, an empty or unavailable password becomes ten,
// and a longer one comes back at full length. ShowGameList takes its number of stars from this
// length.
std::string THTTPServer::PaddedPassword() const {
    std::string p = ui.Password ? ui.Password() : std::string();
    if (p.size() < 10)
        p.append(10 - p.size(), ' ');
    return p;
}

// The more games are listed, the shorter the wait: 3 games give 1800 ms, 4 give 1600 and 16 give
// 1000.
int THTTPServer::ProbeTimeoutMs(int games) {
    if (games > 15) return 1000;
    if (games > 10) return 1200;
    if (games > 6) return 1400;
    if (games > 3) return 1600;
    return 1800;
}

bool THTTPServer::AcceptOwnIP(const std::string& reply) {
    if (reply.size() < 4 || reply.size() > 32)
        return false;
    int dots = 0, digits = 0;
    for (unsigned char c : reply) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return false;
        if (c == 0x9A || c == 0x9C || c == 0x9E || (c >= 0xE0 && c <= 0xFE))
            return false;
        if (c == '.') ++dots;
        if (c >= '0' && c <= '9') ++digits;
    }
    return dots >= 3 && dots <= 16 && digits >= 3 && digits <= 20;
}

// Fetches the server's free text. The meaning of a leading "*" or "!" is left to QueryState and
// ConnectLobby.
std::string THTTPServer::QueryState2(const std::string& server) {
    return Request(server + "?ACTION=GET_STATE2" + LobbyParams(), 12, "", 1);
}

// Asks twice: GET_STATE decides by "OK", GET_STATE2 brings the text and can still veto. The second
// request also runs after a refusal, so that ConnectLobby has a text to show. The mode stays set
// afterwards, whatever the answer.
bool THTTPServer::QueryState(const std::string& server, int mode) {
    transportMode = mode;
    const std::string answer = Request(server + "?ACTION=GET_STATE", 5, "", 1);
    if (answer == "BANNED")
        banned = true;
    stateText = QueryState2(server);
    // A leading "*" refuses the server even after an "OK". Only the star is removed: "*!Closed"
    // leaves "!Closed", which ConnectLobby then shows as a box reading "Closed" if no later server
    // replaces the text.
    if (StartsWith(stateText, "*")) {
        stateText.erase(0, 1);
        return false;
    }
    return answer == "OK";
}

// Works in three stages: get and parse the server list, try its entries in order until one is
// accepted, then act on the outcome. The outcome is a refusal, a message-only entry, a web page or
// the welcome. Any mode but 1 does nothing.
void THTTPServer::ConnectLobby(int mode) {
    if (mode != 1)
        return;
    banned = false;
    if (TNetz* n = Netz())
        n->banned = false;
    lobbyName.clear();
    hosting = false;
    state = lsConnecting;
    // The mode must start from a server value: if the list turns out empty, the trial loop never
    // sets it, and the refusal branch below tests it.
    transportMode = tmHttp;
    stateText.clear();
    LobbyServerFlags().clear();
    std::string listText;
    // A directly given server skips the list request. It is written as a one-entry list text so
    // that the same parsing and trial loop serve both cases.
    if (directServer)
        listText = serverListAddress + "|3|9|60|" + serverListAddress + "|#";
    else if (!serverListAddress.empty())
        listText = Request(serverListAddress + "?ACTION=GET_SERVERLIST", 1, Text("f_verbindenhaupt"), 1);
    ParseList(serverList, listText);
    // Splits "host:4711" into the name "host" and the port 4711 in value3, where the trial loop
    // looks for the relay port. Web addresses keep their colon, which belongs to the address.
    for (int i = 0; i < serverList.count; ++i) {
        TLobbyEntry& e = serverList.entries[static_cast<size_t>(i)];
        if (StartsWith(e.name, "http"))
            continue;
        const size_t colon = e.name.find(':');
        if (colon == std::string::npos)
            continue;
        int32_t port = 0;
        const std::string number = e.name.substr(colon + 1);
        // At most nine digits keep the number within an int, so std::stoi cannot throw on an
        // overlong port from the list.
        bool ok = !number.empty() && number.size() <= 9 &&
                  std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!ok)
            break;
        port = std::stoi(number);
        e.name = e.name.substr(0, colon);
        e.value3 = port;
    }
    bool accepted = false;
    bool infoShown = false;
    int tries = 0;
    for (int i = 0; i < serverList.count && !accepted; ++i) {
        const TLobbyEntry& e = serverList.entries[static_cast<size_t>(i)];
        // Only a few servers are asked, and a relay only at a plain host with a port that leaves
        // room for its request port above it.
        const bool server = e.value1 >= 0 && e.value1 <= tmRelay;
        // Skips rather than stops: once three servers have been asked, later message or web page
        // entries can still be taken.
        if (server && tries >= kLobbyServerTries)
            continue;
        if (e.value1 == tmRelay && (!LobbyPlainHost(e.name) || e.value3 < 1 || e.value3 > 65534)) {
            Log("Lobby: Servereintrag verworfen (Relais-Adresse)");
            continue;
        }
        // Counts only entries that will really be asked. One with an HTTP mode but no web address
        // is refused below without a request and uses up no try.
        if (server && (e.value1 == tmRelay || plat::IsHttpAddress(e.name)))
            ++tries;
        // Set before the entry is accepted, because the code after the loop tells the outcomes
        // apart by the mode of the last entry looked at.
        transportMode = e.value1;
        keepAliveInterval = e.value2;
        if (transportMode <= tmRelay) {
            // Only the part before the slash is shown; without a slash, find gives npos and substr
            // keeps the whole text.
            ShowLobbyInfo(Text("f_verbindenmit") + e.text.substr(0, e.text.find('/')) + "..");
            infoShown = true;
        }
        relayPort = e.value3;
        bool take = false;
        // These entries need no request; their second number alone decides. 11 is taken, 10 is
        // passed over and the search goes on.
        if (transportMode == tmMessage || transportMode == tmOpenPage)
            take = keepAliveInterval > 10;
        else if (transportMode >= 0 && transportMode <= tmRelay)
            // A server-list entry is outside input: only http(s) addresses are asked over HTTP.
            take = (transportMode == tmRelay || plat::IsHttpAddress(e.name)) && QueryState(e.name, transportMode);
        if (!take)
            continue;
        accepted = true;
        serverAddress = e.name;
        serverName = e.text;
        serverFlags.clear();
        // The entry's text carries name and flags together: "Nord/ZA" gives the name "Nord" and
        // the flags "ZA". ListAction later looks for "Z" among them.
        if (const size_t slash = e.text.find('/'); slash != std::string::npos) {
            serverFlags = e.text.substr(slash + 1);
            serverName = e.text.substr(0, slash);
        }
        // Keeps only the last decimal digit, so 27 gives class 7.
        serverClass = e.value4 % 10;
        LobbyServerFlags() = serverFlags;
        keepAliveStamp = plat::GetTickCount();
        // Provisional: message and web page entries go back to lsNotConnected below, and a real
        // server moves on to lsWelcome.
        state = lsConnected;
    }
    if (transportMode <= tmRelay && infoShown)
        HideLobbyInfo();
    if (TNetz* n = Netz())
        n->banned = banned;
    // No server accepted. A ban takes precedence over the server's own "!" text, and that over the
    // general message 28. An empty server list ends here too, with message 28.
    if (!accepted && transportMode <= tmRelay) {
        if (banned) {
            Note("message 39");
            if (ui.AskMessage && ui.AskMessage(39)) {
                Note("help eula");
                if (ui.ShowHelpPage)
                    ui.ShowHelpPage("eula");
            }
        } else if (StartsWith(stateText, "!")) {
            Note("box " + stateText.substr(1));
            if (ui.MessageBox)
                ui.MessageBox(Text("f_internetspiel"), stateText.substr(1));
        } else {
            Note("message 28");
            if (ui.ShowMessage)
                ui.ShowMessage(28);
        }
        state = lsNotConnected;
        return;
    }
    if (accepted && transportMode == tmMessage) {
        state = lsNotConnected;
        Note("box " + serverName);
        if (ui.MessageBox)
            ui.MessageBox(Text("f_internetspiel"), serverName);
        return;
    }
    if (accepted && transportMode == tmOpenPage) {
        state = lsNotConnected;
        Note("ask " + serverName);
        const bool yes = ui.AskYesNo && ui.AskYesNo(Text("f_internetspiel"), serverName);
        // The page opens in the desktop's browser and the program keeps running; only web addresses.
        if (yes && plat::IsHttpAddress(serverAddress)) {
            Note("open " + serverAddress);
            if (ui.OpenUrl)
                ui.OpenUrl(serverAddress);
        }
        return;
    }
    // Reached when the last entry looked at was not a server and was not taken either, such as a
    // message entry whose second number is 10 or less.
    if (!accepted) {
        state = lsNotConnected;
        Note("message 28");
        if (ui.ShowMessage)
            ui.ShowMessage(28);
        return;
    }
    // ReturnToPreviousState reads this to get from the welcome to the room list.
    previousState = lsConnected;
    state = lsWelcome;
    const std::string quote = "\"";
    std::string text = Text("f_willkommen") + serverName + quote + ".";
    if (!stateText.empty())
        text += " \r" + stateText + "\r" + Text("f_spielernamen");
    else
        text += "\r" + Text("f_spielernamen");
    banned = false;
    Note("welcome " + serverName);
    if (ui.OpenWelcome)
        ui.OpenWelcome(Text("f_internetspiel"), text);
}

// Holds the state at lsListing while the request keeps frames running, then puts the old one back.
// lsListing lies outside the range Tick checks for its keep-alive, so no refresh starts from there
// meanwhile. A caller must therefore have set the state it wants to keep before the call.
std::string THTTPServer::ListRequest(const std::string& address, int id, bool refresh, const std::string& statusKey,
                                     const std::string& busyKey, const std::string& key) {
    const uint8_t before = state;
    previousState = state;
    state = lsListing;
    std::string reply;
    if (refresh) {
        if (TNetz* n = Netz())
            n->ShowStatusLine(Text(statusKey));
        reply = Request(address, id, "", 2, key);
    } else {
        reply = Request(address, id, Text(busyKey), 1, key);
    }
    state = before;
    return reply;
}

// Only fetches and parses; the caller shows the result with ShowRoomList. A refresh is dropped
// while the client is busy, whereas a first request goes ahead.
void THTTPServer::RequestRoomList(bool refresh) {
    // Stamped even when the refresh is then dropped, so the next automatic attempt comes a full
    // interval later.
    keepAliveStamp = plat::GetTickCount();
    if (refresh && !IsIdle())
        return;
    ParseList(roomList, ListRequest(serverAddress + "?ACTION=GET_ROOMLIST" + LobbyParams(), 2, refresh, "f_raumakt",
                                    "f_raumlesen"));
}

// Unlike RequestRoomList, this also shows its result, so roomId and roomName must be set before
// the call.
void THTTPServer::RequestGameList(bool refresh) {
    keepAliveStamp = plat::GetTickCount();
    if (refresh && !IsIdle())
        return;
    // The private area's key goes with the request, never in its address (which servers and
    // proxies log).
    const std::string address =
        serverAddress + "?ACTION=GET_GAMELIST&PARAM1=" + plat::UrlEncode(std::to_string(roomId)) + LobbyParams();
    ParseList(gameList, ListRequest(address, 3, refresh, "f_spieleakt", "f_spiellist",
                                    PrivateGames() ? PaddedPassword() : std::string()));
    // Only a first request selects the top row; a refresh asks for no selection.
    ShowGameList(!refresh);
}

// n counts from 0. ListAction passes the selected row less one, so "nothing selected" arrives as
// -1 and is refused here.
bool THTTPServer::EnterRoom(int n) {
    if (n < 0 || n >= roomList.count || !roomList.valid)
        return false;
    const TLobbyEntry& room = roomList.entries[static_cast<size_t>(n)];
    // Room number and name come before the request: the first goes into its address, the second
    // into the status line that ShowGameList writes.
    roomId = room.value1;
    if (TNetz* net = Netz())
        net->roomId = roomId;
    roomName = room.name;
    RequestGameList(false);
    state = lsInRoom;
    return false;
}

// Refuses in lsNotConnected and lsClosing, so a list arriving after the lobby was left cannot open
// the dialog again. An invalid list still opens it and enables the refresh button, but leaves rows
// and status untouched.
void THTTPServer::ShowRoomList(bool selectFirst) {
    if (state <= lsClosing)
        return;
    Note("lobby rooms");
    if (ui.OpenLobby)
        ui.OpenLobby();
    if (roomList.valid) {
        std::vector<std::string> rows;
        for (int i = 0; i < roomList.count; ++i) {
            const TLobbyEntry& r = roomList.entries[static_cast<size_t>(i)];
            // Both forms have three bars, so the columns stay in number: with an extra
            // "Nord|12|offen|", without one "Nord|offen||".
            rows.push_back(!r.extra.empty() ? r.name + "|" + r.extra + "|" + r.text + "|" : r.name + "|" + r.text + "||");
        }
        if (ui.SetLobbyRows)
            ui.SetLobbyRows(rows);
        if (ui.SetLobbyStatus)
            ui.SetLobbyStatus(Text("f_raeume") + serverName + ":");
        if (ui.SetLobbyButton)
            ui.SetLobbyButton(1, Text("f_raumbetreten"), true, true, 0);
        if (selectFirst && ui.SelectFirstRow)
            ui.SelectFirstRow();
    }
    if (ui.SetLobbyButton) {
        ui.SetLobbyButton(2, "", false, false, 700);
        ui.SetLobbyButton(3, Text("f_aktualisieren"), true, true, 0);
    }
}

// Over the relay the rows come straight from the list; otherwise the hosts are probed first and
// the rows are built from their answers. Without a valid list only hosting and refreshing are
// offered.
void THTTPServer::ShowGameList(bool selectFirst) {
    if (state <= lsClosing)
        return;
    Note("lobby games");
    if (ui.OpenLobby)
        ui.OpenLobby();
    if (!gameList.valid) {
        if (ui.SetLobbyButton) {
            ui.SetLobbyButton(1, Text("f_teilnehmen"), true, false, 0);
            ui.SetLobbyButton(2, Text("f_open"), true, true, -1);
            ui.SetLobbyButton(3, Text("f_aktualisieren"), true, true, 0);
        }
        return;
    }
    const bool relay = transportMode == tmRelay;
    if (!relay) {
        probeDescriptions.clear();
        probeAddressesIn.clear();
        probeAddressesAnswered.clear();
        // A few different plain hosts of the list, each on the table port; nothing else is probed.
        for (int i = 0; i < gameList.count && static_cast<int>(probeAddressesIn.size()) < kLobbyProbeMax; ++i) {
            // A host listed twice is probed once, and both of its rows then show the same
            // description.
            const std::string& host = gameList.entries[static_cast<size_t>(i)].name;
            if (LobbyPlainHost(host) &&
                std::find(probeAddressesIn.begin(), probeAddressesIn.end(), host) == probeAddressesIn.end())
                probeAddressesIn.push_back(host);
        }
        ShowLobbyInfo(Text("f_spiellist"));
        // The probe runs under lsListing for the same reason as a list request.
        const uint8_t before = state;
        state = lsListing;
        // The time-out follows the number of listed games, not of probed hosts: 20 games on 8
        // hosts still give 1000 ms.
        if (ui.ProbeHosts && !probeAddressesIn.empty())
            ui.ProbeHosts(probeAddressesIn, ProbeTimeoutMs(gameList.count), probeDescriptions, probeAddressesAnswered);
        state = before;
        HideLobbyInfo();
    }
    std::vector<std::string> rows;
    // Makes exactly one row per entry, in list order. ListAction and JoinGame turn a selected row
    // straight into an index, so leaving out or sorting rows here would join the wrong table.
    for (int i = 0; i < gameList.count; ++i) {
        const TLobbyEntry& g = gameList.entries[static_cast<size_t>(i)];
        if (relay) {
            std::string row = g.text;
            // The relay's text uses "~" between columns: "Tisch~Anna" becomes "Tisch|Anna".
            std::replace(row.begin(), row.end(), '~', '|');
            rows.push_back(row);
            continue;
        }
        // Answers and descriptions are paired by position. An entry that was never probed, being
        // past the limit or not a plain host, gets the same "no connection" row as a host that
        // stayed silent.
        const auto it = std::find(probeAddressesAnswered.begin(), probeAddressesAnswered.end(), g.name);
        if (it != probeAddressesAnswered.end()) {
            const size_t k = static_cast<size_t>(it - probeAddressesAnswered.begin());
            rows.push_back(g.name + " " + (k < probeDescriptions.size() ? probeDescriptions[k] : std::string()));
        } else {
            rows.push_back(g.name + " (SCHLECHTE/KEINE VERBINDUNG)");
        }
    }
    if (ui.SetLobbyRows)
        ui.SetLobbyRows(rows);
    // The private key shows as one "*" per character, never in the clear.
    const std::string status = PrivateGames()
                                   ? Text("f_spieleprivat") + std::string(PaddedPassword().size(), '*') + ":"
                                   : Text("f_spielevon") + roomName + ":";
    Note("status " + status);
    if (ui.SetLobbyStatus)
        ui.SetLobbyStatus(status);
    if (ui.SetLobbyButton) {
        ui.SetLobbyButton(1, Text("f_teilnehmen"), true, !rows.empty(), 0);
        ui.SetLobbyButton(2, Text("f_open"), true, true, -1);
        ui.SetLobbyButton(3, Text("f_aktualisieren"), true, true, 0);
    }
    if (selectFirst && !rows.empty() && ui.SelectFirstRow)
        ui.SelectFirstRow();
}

// The same three buttons mean different things by state: enter or refresh in the room list; join,
// host or refresh in the game list. In other states a press does nothing.
void THTTPServer::ListAction(int button) {
    const int row = ui.SelectedRow ? ui.SelectedRow() : 0;
    if (state == lsConnected) {
        if (button == 1)
            EnterRoom(row - 1);
        else if (button == 3) {
            RequestRoomList(true);
            ShowRoomList(false);
        }
    } else if (state == lsInRoom) {
        if (button == 1) {
            if (row < 1 || row > gameList.count)
                return;
            const TLobbyEntry& g = gameList.entries[static_cast<size_t>(row - 1)];
            // With flag "Z" the table must match the player's own rule. The first k with a
            // positive value decides: for 0, 0, 2 the text of option 3 with value 2 must occur in
            // the entry, and later options are not looked at. A mismatch gives network message 11
            // and no join.
            if (serverFlags.find('Z') != std::string::npos) {
                for (int k = 1; k <= 8; ++k) {
                    const int v = LobbyRuleX(k);
                    if (v <= 0)
                        continue;
                    if (g.text.find(NetOptionText(k, v)) == std::string::npos) {
                        Note("netmessage 11");
                        if (ui.NetMessage)
                            ui.NetMessage(11);
                        return;
                    }
                    break;
                }
            }
            // Outside the relay the entry's name is where the program connects (the table port):
            // only a plain host is followed.
            if (transportMode != tmRelay && !LobbyPlainHost(g.name)) {
                Log("Lobby: Spieleintrag verworfen (Adresse)");
                Note("refused " + g.name);
                return;
            }
            JoinGame(g.name);
        } else if (button == 2) {
            // Hidden before the call because the request keeps frames running, in which a second
            // press could announce another table.
            if (ui.SetLobbyButton)
                ui.SetLobbyButton(2, "", false, false, 0);
            CreateGame();
        } else if (button == 3) {
            RequestGameList(true);
        }
    }
}

// Over the relay the lobby is left before connecting, so the state ends at lsNotConnected. On the
// direct way it stays at lsDirectConnecting, and previousState is where AbortDirectConnect returns
// to.
void THTTPServer::JoinGame(const std::string& address) {
    previousState = state;
    state = lsDirectConnecting;
    if (transportMode == tmRelay) {
        const int row = ui.SelectedRow ? ui.SelectedRow() : 0;
        std::string name = row >= 1 && row <= gameList.count ? gameList.entries[static_cast<size_t>(row - 1)].text : "";
        name = name.substr(0, 32);
        // Cuts the text at its first column mark, "Tisch 1~Anna" to "Tisch 1". The search starts
        // at the fourth character, so a "~" among the first three does not count.
        if (const size_t tilde = name.find('~', 3); tilde != std::string::npos)
            name = name.substr(0, tilde);
        const std::string text = Text("f_teilnehmenan") + name + "..";
        Disconnect(true, text);
        ShowLobbyInfo(text);
    } else {
        ShowLobbyInfo(Text("f_verbindenmit") + address + "..");
    }
    Note("connect " + address);
    if (ui.ConnectTo)
        ui.ConnectTo(address);
}

void THTTPServer::CreateGame() {
    // A table opened in a private area is announced with the area's key, as its game list is
    // asked for: without it the server would list the table in the room for everybody.
    Request(serverAddress + "?ACTION=CREATE&PARAM1=" + plat::UrlEncode(std::to_string(roomId)), 6, Text("f_einl3"), 1,
            PrivateGames() ? PaddedPassword() : std::string());
    // Set only after the request has returned, and whatever it returned. State and hosting
    // together make RefreshAddress repeat the announcement and LeaveGame withdraw it.
    state = lsInGame;
    hosting = true;
    Note("host");
    if (ui.StartHosting)
        ui.StartHosting();
}

// Sends the same announcement as CreateGame but leaves state and dialogs alone, so it can be
// repeated while the table is open.
void THTTPServer::RepeatCreate(bool onChannel2) {
    Request(serverAddress + "?ACTION=CREATE&PARAM1=" + plat::UrlEncode(std::to_string(roomId)), 6, "",
            onChannel2 ? 2 : 1, PrivateGames() ? PaddedPassword() : std::string());
}

// Keeps the lobby aware of this player. A host announces the table again, which serves as the sign
// of life; others send IPREFRESH, whose reply needs no number.
void THTTPServer::RefreshAddress(bool refresh) {
    keepAliveStamp = plat::GetTickCount();
    if (hosting && state == lsInGame)
        RepeatCreate(refresh);
    else
        Request(serverAddress + "?ACTION=IPREFRESH", 0, "", refresh ? 2 : 1);
}

// Goes back one level: from a game to the game list, from there to the room list, and from
// anything else out of the lobby. In a private area there is no room list to go back to, so
// leaving the game list disconnects.
void THTTPServer::LeaveGame() {
    if (state == lsInGame || state == lsDirectConnecting) {
        if (hosting) {
            Request(serverAddress + "?ACTION=CLOSE&PARAM1=1", 7, Text("f_verlassen"), 1);
            // Cleared so that later refreshes do not announce the closed table again.
            hosting = false;
        }
        state = lsInRoom;
        ShowGameList(true);
    } else if (state == lsInRoom) {
        if (PrivateGames()) {
            state = lsNotConnected;
            Disconnect(false, "");
        } else {
            state = lsConnected;
            ShowRoomList(true);
        }
    } else if (state == lsNotConnected) {
        // The way back after a relay game, for which JoinGame had disconnected. The state must be
        // set first: ShowGameList refuses lsNotConnected, and ListRequest restores whatever state
        // it found.
        state = lsInRoom;
        if (ui.CloseNetGameDialog)
            ui.CloseNetGameDialog();
        RequestGameList(false);
        ShowGameList(true);
    } else {
        Disconnect(false, "");
    }
}

// lsClosing keeps ShowRoomList and ShowGameList from reopening the dialog while the request runs.
// The reply is not looked at: the client counts as disconnected even if the server never answers.
void THTTPServer::Disconnect(bool reopen, const std::string& text) {
    state = lsClosing;
    previousState = lsClosing;
    Request(serverAddress + "?ACTION=CLOSE", 7, text.empty() ? Text("f_trennen") : text, 3);
    state = lsNotConnected;
    previousState = lsNotConnected;
    Note(reopen ? "lobby hidden" : "lobby closed");
    if (ui.CloseLobby)
        ui.CloseLobby(reopen);
}

// Acts only while a direct connection is being tried; a call at any other time is harmless to the
// state.
void THTTPServer::AbortDirectConnect() {
    if (!IsActive() || state != lsDirectConnecting)
        return;
    Note("message 27");
    if (ui.ShowMessage)
        ui.ShowMessage(27);
    state = previousState;
    HideLobbyInfo();
}

void THTTPServer::Tick() {
    // Comes before the idle check, so the password field follows its box even while a request is
    // running.
    if (ui.EnablePassword)
        ui.EnablePassword(ui.PrivateBoxTicked && ui.PrivateBoxTicked());
    // Requests keep frames running, so without this check a tick inside one of them could start
    // the next.
    if (!IsIdle())
        return;
    if (TNetz* n = Netz())
        n->ShowStatusLine("x");
    // Strictly more than the interval in whole seconds: with 60, it is due from 61 on. A negative
    // interval is always due. The unsigned difference in SecondsSince survives the tick counter's
    // wrap: from 0xFFFFFF00 to 0x300 is 1024 ms, so 1 second.
    auto due = [&] { return keepAliveInterval < 0 || SecondsSince(keepAliveStamp) > keepAliveInterval; };
    if (state >= lsConnected && state <= lsInGame) {
        if (due()) {
            // Renewed before the request, so that its waiting time counts towards the next
            // interval.
            keepAliveStamp = plat::GetTickCount();
            // In the room list and in a private area's game list, the refreshed list is itself the
            // sign of life; elsewhere RefreshAddress sends one.
            if (state == lsConnected) {
                RequestRoomList(true);
                ShowRoomList(false);
            } else if (state == lsInRoom) {
                if (PrivateGames())
                    RequestGameList(true);
                else
                    RefreshAddress(true);
            } else {
                RefreshAddress(true);
            }
        }
        if (ui.SkipPresent)
            ui.SkipPresent();
    }
    if (state == lsInGame && hosting && due())
        CreateGame();
}

// Asks the server-list address, not the chosen server. A failed request, an implausible reply and
// an exception all come back as an empty string, so callers have one case to test.
std::string THTTPServer::RequestOwnIP(const std::string& busyText) {
    try {
        const std::string reply = Request(serverListAddress + "?ACTION=GET_IP", 4, busyText, 1);
        return AcceptOwnIP(reply) ? reply : std::string();
    } catch (...) {
        return std::string();
    }
}

// After an accepted connection previousState is lsConnected, so this opens the room list. The list
// is marked invalid, so old rooms cannot be entered before a new list arrives.
void THTTPServer::ReturnToPreviousState() {
    state = previousState;
    if (state == lsNotConnected || state == lsClosing || state == lsError)
        return;
    roomList.count = 0;
    roomList.valid = false;
    ShowRoomList(true);
}

void THTTPServer::WelcomeAccepted(const std::string& name) {
    // The key stays out of every name: names travel to the table's other players.
    lobbyName = name;
    if (lobbyName.size() > 32)
        lobbyName.resize(32);
    if (PrivateGames()) {
        // The room list is fetched but not shown; it supplies the first room's number and name. If
        // it comes back empty or invalid, EnterRoom refuses and no game list is requested.
        RequestRoomList(false);
        EnterRoom(0);
    } else {
        // Fetches the rooms only if the state is already back at lsConnected, as
        // ReturnToPreviousState leaves it; in lsWelcome, ListAction would do nothing.
        ListAction(3);
    }
}
