// Handling a received record: the checks every record from a peer passes first, the host's relay,
// the table messages, joining, and the guest's own handling of the host's table events.
#include <algorithm>
#include <cmath>

#include "core/controller.h"
#include "net/httpserver.h"
#include "net/netglue.h"
#include "net/netz.h"
#include "platform/encoding.h"
#include "platform/netsocket.h"
#include "platform/ticks.h"

namespace {

bool InRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

std::string Cut(const std::string& s, size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

}  // namespace

void TNetz::Refuse(const TNetRecord& r, plat::SocketId connection, const std::string& why, bool close) {
    bool tooMany = false;
    if (CountRefusal(connection, tooMany)) {
        TNetRecord logged = r;
        logged.text = MaskPrivateTag(logged.text);
        logged.sender = MaskPrivateTag(logged.sender);
        Log(why + RecordToText(logged));
    }
    if (tooMany && !close) {
        Log("h_c_close: " + std::to_string(kRefusalLimit) + " Nachrichten abgewiesen");
        close = true;
    }
    if (!close)
        return;
    // The stream has lost its alignment: nothing more from it can be trusted.
    if (isHost && connection != clientSocket) {
        plat::CloseSocket(connection);
        HostConnectionGone(connection);
    } else if (isClient && connection == clientSocket) {
        CloseClient();
    } else {
        plat::CloseSocket(connection);
        recvBuffers.erase(connection);
        ForgetConnection(connection);
    }
}

bool TNetz::CheckRecord(const TNetRecord& r, plat::SocketId connection) {
    if (NetRecordIntact(r))
        return true;
    // Notices come from a relay server, so only the relay connection of an internet game shows them.
    const bool relay = isClient && connection == clientSocket && IsInternetSession();
    if (relay && NetRecordIsNotice(r) && r.tailMagic == kRecordTailMagic) {
        const std::string title = r.magic == kNoticeBox ? "" : r.sender;
        const std::string text = r.magic == kNoticeDebug ? RecordToText(r)
                                 : r.magic == kNoticeBox ? Cut(r.text + r.sender, 202)
                                                         : r.text;
        Note("notice " + std::to_string(r.magic) + " " + text);
        if (ui.ShowNotice)
            ui.ShowNotice(r.magic, text, title);
        return true;
    }
    Refuse(r, connection, "Fehlerhafte Msg empfangen: ", true);
    return false;
}

bool TNetz::SeatFieldsValid(const TNetRecord& r, plat::SocketId connection) {
    const int top = std::min<int>(seatSlots, kNetSeats);
    bool ok = true;
    switch (r.kind) {
        case nkChat:
            if (r.sub == 2)
                ok = InRange(r.data[0], 1, top);
            break;
        case nkJoinRequest:
            ok = InRange(r.data[0], 0, kNetSeats);  // 0 asks for any free seat
            break;
        case nkJoinAnswer:
            if (r.sub == 1)
                ok = InRange(r.data[0], 1, top);
            break;
        case nkStatusPush:
            if (r.sub == spDisconnect)
                ok = InRange(r.valueA, 1, top);
            break;
        case nkInfoPush:
            if (r.sub == ipPlayerInfo || r.sub == ipTimeLimit || r.sub == ipChecksum)
                ok = InRange(r.data[0], 1, top);
            if (r.sub == ipSeatDigest)
                ok = InRange(r.valueA, 1, top);
            break;
        case nkSynchronize:
            if (r.sub == syState)
                ok = InRange(r.valueA, 1, top);
            break;
        default:
            break;
    }
    if (!ok)
        Refuse(r, connection, "Msg abgewiesen (Platznummer): ", false);
    return ok;
}

namespace {

// What a guest may send its host; everything else (piles, game information, table events, the
// welcome, block messages, kicks) is the host's own word and never comes from a guest.
bool GuestMaySend(const TNetRecord& r) {
    switch (r.kind) {
        case nkChat:
        case nkJoinRequest:
        case nkInput:
        case nkRefresh:
            return true;
        case nkSynchronize:
            return r.sub == syState;
        case nkInfoPush:
            return r.sub == ipPlayerInfo || r.sub == ipTimeLimit || r.sub == ipMoveCount;
        default:
            return false;
    }
}

}  // namespace

// The host binds each connection to the seat it was given: a guest speaks only for its own seat.
bool TNetz::FromGuestAllowed(const TNetRecord& r, plat::SocketId connection) {
    const int seat = SeatOfConnection(connection);
    // A player coming back waits for the next hand: what its machine sends meanwhile (keep-alives,
    // its name and readiness) is neither relayed nor counted against it.
    if (seat == 0 && ComingBackSeat(connection) != 0)
        return false;
    if (r.kind == nkJoinRequest) {
        if (seat == 0)
            return true;
        Refuse(r, connection, "Msg abgewiesen (Platz schon vergeben): ", false);
        return false;
    }
    if (seat == 0) {
        Refuse(r, connection, "Msg abgewiesen (ohne Platz): ", false);
        return false;
    }
    bool other = false;
    if (r.kind == nkChat && r.sub == 2)
        other = r.data[0] != seat;
    if (r.kind == nkInfoPush && (r.sub == ipPlayerInfo || r.sub == ipTimeLimit || r.sub == ipChecksum))
        other = r.data[0] != seat;
    if (r.kind == nkInfoPush && r.sub == ipKick)
        other = true;  // only the host removes players
    if (r.kind == nkSynchronize && r.sub == syState)
        other = r.valueA != seat;
    if (other) {
        Refuse(r, connection, "Msg abgewiesen (fremder Platz): ", false);
        return false;
    }
    if (!GuestMaySend(r)) {
        Refuse(r, connection, "Msg abgewiesen (nur vom Host): ", false);
        return false;
    }
    return true;
}

void TNetz::HandleRecord(TNetRecord r, plat::SocketId connection) {
    if (r.kind > nkEmpty) {
        Refuse(r, connection, "Msg abgewiesen (unbekannte Art): ", false);
        return;
    }
    if (!SeatFieldsValid(r, connection))
        return;
    // An announced limit is tenths of a second up to the longest choice, 60 s.
    if (r.kind == nkInfoPush && r.sub == ipTimeLimit && (r.valueA < 1 || r.valueA > 600)) {
        Refuse(r, connection, "Msg abgewiesen (Zeitlimit): ", false);
        return;
    }
    const bool fromGuest = isHost && connection != 0 && connection != clientSocket;
    if (fromGuest && !FromGuestAllowed(r, connection))
        return;
    // Chat beyond the seat's budget is neither shown nor relayed.
    if (fromGuest && r.kind == nkChat && !ChatWithinBudget(r, connection))
        return;
    // The comparison of the hand's moves after a lost host, past relaying and queueing.
    const bool fromHost = isClient && connection == clientSocket;
    if (r.kind == nkInfoPush && r.sub == ipMoveCount) {
        if (fromGuest || fromHost)
            TakeMoveCount(r, connection);
        return;
    }
    if (fromGuest && r.kind == nkInput && r.data[1] == 1) {
        TakeResentMove(r, connection);
        return;
    }
    // A guest's address is where its connection comes from, not what it says of itself: the other
    // guests reconnect there should it become the substitute host.
    if (fromGuest && r.kind == nkInfoPush && r.sub == ipPlayerInfo)
        r.sender = Cut(plat::PeerAddress(connection), kRecordSenderMax);

    // Step 1: the host relays what a guest sent. A move is relayed when it is played
    // (PopQueuedInput), once the host knows it is the move of the sender's seat.
    if (isHost && r.route == nrToHost) {
        if (r.kind == nkSynchronize || (r.kind == nkInfoPush && r.sub == ipTimeLimit)) {
            r.route = nrAllBut;
            SendRecord(r, connection);
        } else if (r.kind == nkChat || r.kind == nkInfoPush) {
            r.route = nrAll;
            SendRecord(r, 0);
        } else if (r.kind == nkInput) {
            r.route = nrAllBut;
        }
    }
    // Step 2: table messages.
    if (r.route <= nrOne || r.route == nrToHost)
        HandleTableMessage(r, connection);
    // Step 3: joining.
    if (isHost && r.kind == nkJoinRequest)
        HandleJoinRequest(r, connection);
    // Step 4: the guest's own handling of the host's table events.
    if (isClient && connection == clientSocket)
        HandleClientOnly(r);
}

void TNetz::HandleTableMessage(const TNetRecord& r, plat::SocketId connection) {
    switch (r.kind) {
        case nkRefresh: {
            // A relay's settings push; not while the player is at the lobby's welcome or on the
            // way into a table.
            const THTTPServer* lobby = HTTPServer();
            const bool lobbyBusy = lobby && (lobby->state == lsWelcome || lobby->state == lsDirectConnecting);
            if (IsInternetSession() && !lobbyBusy && r.data[9] != 0)
                ApplySettingsPush(r);
            return;
        }
        case nkInfoPush:
            switch (r.sub) {
                case ipBlockMsg:
                    Note("messagebox 29");
                    if (ui.ShowMessageNumber)
                        ui.ShowMessageNumber(29);
                    return;
                case ipChecksum:
                    slots[r.data[0]].checksum = Cut(r.text, kNetChecksumMax);
                    return;
                case ipKick:
                    if (r.valueA != ownSeat)
                        return;
                    if (r.text == "You have been kicked from the server.") {
                        Note("banned " + r.text);
                        if (ui.BannedNotice)
                            ui.BannedNotice(r.text, r.data[9] != 0);
                    } else {
                        Note("leave " + r.text);
                        if (ui.LeaveNotice)
                            ui.LeaveNotice(r.text, r.data[9] != 0);
                        Message(7);
                    }
                    return;
                case ipTimeLimit:
                    PushLimit(NetToLocalSeatFor(r.data[0], ownSeat, cg.seatCount), r.valueA);
                    Event(27);
                    return;
                case ipPlayerInfo: {
                    const int s = r.data[0];
                    slots[s].name = Cut(StripPrivateTag(BlankControlCodes(r.text)), kNetNameMax);
                    slots[s].ready = r.data[9] != 0;
                    slots[s].address = Cut(BlankControlCodes(r.sender), kNetNameMax);
                    if (r.data[1] != 0) {
                        const int local = NetToLocalSeatFor(s, ownSeat, cg.seatCount);
                        Note("voice " + std::to_string(local) + " " + std::to_string(r.data[1]));
                        if (ui.SeatVoice)
                            ui.SeatVoice(local, r.data[1], cg.seatCount);
                    }
                    if (phase >= 2) {
                        Note("standings");
                        if (ui.RedrawStandings)
                            ui.RedrawStandings();
                    }
                    Event(2);
                    return;
                }
                case ipPile:
                    // The deck of the next hand comes from the host alone, in the exchange between
                    // hands, once; a pile at any other moment would replace the cards in play.
                    if (!isClient || connection != clientSocket || !PileWindowOpen()) {
                        Refuse(r, connection, "Msg abgewiesen (Stapel nicht zwischen den Spielen): ", false);
                        return;
                    }
                    Event(11, r.text);
                    return;
                default:
                    return;
            }
        case nkSynchronize:
            if (r.sub == syState)
                StoreSyncReport(r);
            return;
        case nkInput:
            AgeChatLines(10);
            if (!QueueRecord(inputQueue, r, connection, SeatOfConnection(connection)))
                MoveLost(connection);
            return;
        case nkChat: {
            // The waiting room's list takes the whole line (it wraps it); a bubble line is cut.
            const std::string line = BlankControlCodes(r.text);
            if (r.sub == 0 || r.sub == 1) {
                const std::string name = Cut(StripPrivateTag(BlankControlCodes(r.sender)), kNetNameMax);
                const std::string entry = Cut(name + ": " + line, 204);
                Note("chat " + entry);
                if (ui.AddChatLine)
                    ui.AddChatLine(entry);
            } else if (r.sub == 2) {
                AddChatLine(Cut(line, kNetChatMax), r.data[0]);
            }
            return;
        }
        default:
            return;
    }
}

void TNetz::MoveLost(plat::SocketId connection) {
    // Reading waits before the queue is full, so this takes a peer that hands records in by
    // another way. A table that lost a move cannot be followed: it must not play on apart.
    if (isHost && connection != 0 && connection != clientSocket) {
        // The guest played that move on its own table: the seat goes to the computer everywhere.
        CutOffGuest(connection, "Zug nicht angenommen, Warteschlange voll");
    } else if (isClient && connection == clientSocket) {
        // A move of the table is missing here: this machine leaves the game as a broken
        // connection does, and the host gives the seat to the computer.
        Log("c_read: Zug nicht angenommen, Warteschlange voll; Tisch verlassen.");
        CloseClient();
        Event(14);
    }
}

int TNetz::TakeFreeSeat(int wanted, bool rejoin) {
    if (wanted >= 1 && wanted <= kNetSeats) {
        if (slots[wanted].state == nsFree || (rejoin && slots[wanted].state == nsDropped)) {
            slots[wanted].state = nsClient;
            return wanted;
        }
    }
    // A rejoining player gets back exactly its seat or nothing; a new one the lowest free seat.
    if (!rejoin)
        for (int i = 1; i <= seatSlots && i <= kNetSeats; ++i)
            if (slots[i].state == nsFree) {
                slots[i].state = nsClient;
                return i;
            }
    return 0;
}

void TNetz::HandleJoinRequest(const TNetRecord& r, plat::SocketId connection) {
    const int wanted = r.data[0];
    bool rejoin = r.data[9] != 0;
    // A dropped player asking for its seat in the running match with its token. The recovery after
    // a lost host has its own way back (the substitute issued no tokens).
    const uint64_t token = rejoin && !IsInternetSession() ? RecordToken(r) : 0;
    if (token != 0 && PendingRecovery() == 0) {
        if (phase >= 2) {
            HandleRejoinRequest(r, connection, token);
            return;
        }
        rejoin = false;  // the match it was dropped from is over: an ordinary join
    }
    // While a substitute host waits for the players of a running game, a player coming back proves
    // its seat as at any other time: with the token whose check value the lost host announced.
    // Someone who never sat there gets no seat, and the seat stays for its player.
    const bool recoveryRejoin = rejoin && phase >= 2 && PendingRecovery() != 0 && !IsInternetSession();
    if (recoveryRejoin && !(wanted >= 1 && wanted <= seatSlots && wanted <= kNetSeats && wanted != ownSeat &&
                            slots[wanted].state == nsDropped && DigestMatches(token, slots[wanted].tokenDigest))) {
        Refuse(r, connection, "Msg abgewiesen (Platz nicht bewiesen): ", false);
        TNetRecord a = MakeRecord(nkJoinAnswer, 4, nrOne, 4);
        a.text = "Verbindung verloren.";
        SendRecord(a, connection);
        return;
    }
    uint8_t before[kNetSeats + 1];
    for (int i = 1; i <= kNetSeats; ++i)
        before[i] = slots[i].state;
    int s = TakeFreeSeat(wanted, rejoin);
    // While a game runs, only the recovery after a lost host lets players (back) in.
    if (phase >= 2 && PendingRecovery() == 0) {
        if (s >= 1)
            slots[s].state = before[s];
        s = -1;
    }
    TNetRecord a = MakeRecord(nkJoinAnswer, 0, nrOne, 4);
    if (s >= 1) {
        a.sub = 1;
        a.data[0] = static_cast<int8_t>(s);
        a.text = "Teilnahme erfolgreich, Spielernr.:" + std::to_string(s);
        a.sender = GetGameId();
        TNetSeat& seat = slots[s];
        seat.name = Cut(StripPrivateTag(BlankControlCodes(r.text)), kNetNameMax);
        seat.state = nsClient;
        seat.socket = connection;
        seat.lastTick = plat::GetTickCount();
        seat.rejoinConnection = 0;
        // The token the player asks for this seat with, should it be dropped in the match.
        seat.token = NewSeatToken();
        seat.tokenDigest = TokenDigest(seat.token);
        PutRecordToken(a, seat.token);
        // Back after a lost host: its count of the hand's moves is awaited before the wait ends.
        seat.movesSynced = !recoveryRejoin;
        seat.movesOwed = false;
        seat.substitute = true;
        for (int i = 1; i <= seatSlots && i <= kNetSeats; ++i)
            if (i != s && slots[i].state == nsClient && slots[i].substitute)
                seat.substitute = false;
    } else if (s == -1) {
        a.sub = 3;
        a.text = plat::W1252("Teilnahme nicht möglich. Spiel läuft schon.");
    } else if (rejoin) {
        a.sub = 4;
        a.text = "Verbindung verloren.";
    } else {
        a.sub = 2;
        a.text = plat::W1252("Teilnahme nicht möglich. Kein Spielerplatz frei.");
    }
    SendRecord(a, connection);
    if (s >= 1) {
        SendGameInfo();
        SendSeatDigests();
        SendPlayerInfo(true, s);
        if (phase >= 2) {
            Note("standings");
            if (ui.RedrawStandings)
                ui.RedrawStandings();
        }
        Event(2);
    }
}

void TNetz::HandleClientOnly(const TNetRecord& r) {
    const bool internet = ui.InternetGame && ui.InternetGame();
    if (r.kind == nkInfoPush && r.sub == ipDropped) {
        // The host closes this connection next: that is no lost host, and no substitute starts.
        if (r.valueA == ownSeat && ownSeat >= 1) {
            droppedByHost = true;
            rejoinPossible = phase == 2 && ownToken != 0;
            Log("c_dropped: vom Host entfernt.");
            Note("dropped by host");
        }
    } else if (r.kind == nkStatusPush && r.sub == spDisconnect) {
        DropSeat(r.valueA);
        EnsureSubstitute();
    } else if (r.kind == nkStatusPush && r.sub == spGameStart) {
        if (r.valueA == 0) {
            Event(4);
            phase = 2;
        } else {
            Event(5, std::to_string(r.valueA));
        }
    } else if (r.kind == nkInfoPush && r.sub == ipGameInfo) {
        const std::string text = BlankControlCodes(r.text);
        Note("gameinfo " + std::to_string(r.data[1]) + " " + text);
        if (ui.ApplyGameInfo)
            ui.ApplyGameInfo(text, r.data[1]);
        if (internet && r.data[0] == 7) {
            if (IsActingHost())
                SendGameInfo();
            SendPlayerInfo(false, 0);
        }
    } else if (r.kind == nkInfoPush && r.sub == ipRejoin) {
        TakeRejoinState(r);
    } else if (r.kind == nkInfoPush && r.sub == ipSeatDigest) {
        TakeSeatDigest(r);
    } else if (r.kind == nkJoinAnswer) {
        // A join with the token is answered once: the seat comes back at the next hand, or not.
        const bool asked = rejoinAsked;
        rejoinAsked = false;
        rejoinPossible = false;
        // Only an acceptance is taken; in an internet game the id is not compared.
        if (r.sub == 1 && (r.sender == GetGameId() || internet)) {
            rejoinAwaited = asked;
            rejoinStateHeld = false;
            // The host's token for this seat (none from a relay or an older host).
            ownToken = internet ? 0 : RecordToken(r);
            tokenSeat = r.data[0];
            tokenHost = hostAddressSeen;
            tokenPort = hostPortSeen;
            if (asked)
                Note("rejoined " + std::to_string(r.data[0]));
            ownSeat = r.data[0];
            slots[ownSeat].name = OwnName();
            slots[ownSeat].state = nsClient;
            Event(1);
            FlushSendCache();
            // Back at a substitute host in a running game: the two compare the hand's moves.
            if (phase == 2 && !asked) {
                moveSyncAwaited = true;
                SendMoveCount(clientSocket);
            }
        } else {
            Message(r.sub == 4 ? 5 : r.sub == 3 ? 4 : r.sub == 2 ? 2 : 3);
            CloseClient();
        }
    }
}

void TNetz::StoreSyncReport(const TNetRecord& r) {
    const int p = r.valueA;  // checked to be a seat
    slots[p].syncValue = r.data[p];
    slots[p].allSyncedFlag = r.data[9 + p] != 0;
    slots[p].checksum = Cut(r.text, kNetChecksumMax);
    if (IsActingHost()) {
        NetSeatSyncStatus();
    } else if (p == HostSeat() && syncValue == 1 && slots[p].syncValue == 1 && slots[p].allSyncedFlag) {
        allSynced = 1;
    }
}

void TNetz::ApplySettingsPush(const TNetRecord& r) {
    // Values outside their ranges are not settings: they are left out.
    const int cardSpeed = InRange(r.data[3], 1, 6) ? r.data[3] : -1;
    const int displayTime = InRange(r.data[4], 1, 6) ? r.data[4] : -1;
    const int dealMode = InRange(r.data[5], 1, 2) ? r.data[5] : -1;
    const int pokerSpeed = InRange(r.data[6], 1, 3) ? r.data[6] : -1;
    if (cardSpeed < 0 && displayTime < 0 && dealMode < 0 && pokerSpeed < 0) {
        // Nothing in it is a setting: not even the derived timings are touched.
        LogRecord("Einstellungen verworfen (Wertebereich): ", r);
        return;
    }
    Note("settings " + std::to_string(cardSpeed) + " " + std::to_string(displayTime) + " " + std::to_string(dealMode) +
         " " + std::to_string(pokerSpeed));
    if (ui.ApplySettings)
        ui.ApplySettings(cardSpeed, displayTime, dealMode, pokerSpeed, r.data[7] == 1);
}

void SettingsPushTimes(int cardSpeed, int displayTime, int gameType, TPushTimes& times) {
    static const int32_t kStep[6] = {5, 10, 16, 22, 28, 44};
    static const int32_t kShort[6] = {1600, 1200, 800, 500, 140, 20};
    static const int32_t kLong[6] = {2800, 1700, 1000, 620, 400, 50};
    if (InRange(cardSpeed, 1, 6))
        times.cardStep = kStep[cardSpeed - 1];
    if (!InRange(displayTime, 1, 6))
        return;
    times.shortDelay = kShort[displayTime - 1];
    times.longDelay = kLong[displayTime - 1];
    // A game slower at the fourth display time stretches both pauses.
    if (const double f = gameType >= 0 && gameType < kGameTypes ? GameEntries(gameType).NetPauseFactorAtTime4 : 1.0;
        f != 1.0 && displayTime == 4) {
        times.shortDelay = static_cast<int32_t>(std::nearbyint(times.shortDelay * f));
        times.longDelay = static_cast<int32_t>(std::nearbyint(times.longDelay * f));
    }
}
