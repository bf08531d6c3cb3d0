// Sending: the one send operation with its resend cache, the record queues, the senders of every
// record this program makes, and the parts of the lost-player handling that joining relies on.
#include <algorithm>
#include <cmath>

#include "core/controller.h"
#include "core/pile.h"
#include "framework/qlxapp.h"
#include "net/netz.h"
#include "platform/ticks.h"

namespace {

std::string Cut(const std::string& s, size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

// Values a sender stores in `sub` and `data` must lie in -1..20; one outside spoils the record.
struct ByteValues {
    bool ok = true;
    int8_t operator()(int v) {
        if (v < -1 || v > 20)
            ok = false;
        return static_cast<int8_t>(v);
    }
};

}  // namespace

void TNetz::NewRecord(TNetRecord& r) const {
    r = TNetRecord();
    if (ownSeat >= 1 && ownSeat <= kNetSeats)
        r.sender = Cut("<" + slots[ownSeat].name.substr(0, kNetNameMax) + ">", kRecordSenderMax);
    else
        r.sender = "<empty>";
}

TNetRecord TNetz::MakeRecord(uint8_t kind, uint8_t sub, uint8_t route, uint8_t origin) const {
    TNetRecord r;
    NewRecord(r);
    r.kind = kind;
    r.sub = sub;
    r.route = route;
    r.origin = origin;
    return r;
}

bool TNetz::SendOn(plat::SocketId connection, const TNetRecord& r) {
    const TNetRecordBytes bytes = WriteNetRecord(r);
    return plat::SendBytes(connection, bytes.data(), bytes.size());
}

bool TNetz::SendOwn(const TNetRecord& r, plat::SocketId connection) {
    bool ok = r.sub <= 20 || r.sub == 255;
    for (int8_t d : r.data)
        if (d < -1 || d > 20)
            ok = false;
    if (!ok) {
        LogRecord("Msg nicht gesendet (Wertebereich): ", r);
        return false;
    }
    return SendRecord(r, connection);
}

bool TNetz::SendRecord(TNetRecord r, plat::SocketId connection) {
    if (!(isHost || isClient) || offline)
        return false;
    if (r.route == nrDirect && connection) {
        SendOn(connection, r);
        return true;
    }
    const int recovery = PendingRecovery();
    // A move made while the table recovers from a lost host is not held back in the cache: the
    // machines compare the hand's moves once they are together again, and it travels that way, in
    // its place (from the cache as well, it would arrive twice or out of its order). The substitute
    // host sends it at once to the guests whose comparison is done; the others get it with theirs.
    if (r.kind == nkInput && phase == 2 && (recovery == 1 || recovery == 2 || moveSyncAwaited)) {
        if (!isHost) {
            LogRecord("cache_msg verworfen (Zugabgleich) ", r);
            return false;
        }
        for (int s = 1; s <= kNetSeats; ++s) {
            const TNetSeat& seat = slots[s];
            if (seat.state != nsClient || !seat.socket || !seat.movesSynced ||
                (r.route == nrAllBut && seat.socket == connection))
                continue;
            LogRecord("send_msg ", r);
            SendOn(seat.socket, r);
        }
        return true;
    }
    if ((recovery == 1 || recovery == 2) && r.kind != nkJoinRequest && r.kind != nkJoinAnswer) {
        QueueRecord(sendCache, r, connection, SeatOfConnection(connection));
        LogRecord("cache_msg ", r);
        return false;
    }
    if (isClient) {
        LogRecord("send_msg ", r);
        const bool sent = SendOn(clientSocket, r);
        if (ownSeat >= 1 && ownSeat <= kNetSeats)
            slots[ownSeat].lastTick = plat::GetTickCount();
        return sent;
    }
    if (r.route == nrAll || r.route == nrAllBut) {
        // Every guest gets the record; one that cannot take it is dropped, the others go on.
        std::vector<plat::SocketId> failed;
        for (int s = 1; s <= kNetSeats; ++s) {
            const TNetSeat& seat = slots[s];
            if (seat.state != nsClient || !seat.socket)
                continue;
            if (r.route == nrAllBut && seat.socket == connection)
                continue;
            LogRecord("send_msg ", r);
            if (!SendOn(seat.socket, r))
                failed.push_back(seat.socket);
        }
        for (plat::SocketId c : failed) {
            // A guest that sent its last records and left: they wait unread, and its end follows
            // them, so it is dropped once they are handled. Closing it now would lose them (a
            // guest's last answer at a match's end, when it leaves before this machine read it).
            if (!plat::SocketOpen(c) && plat::BytesWaiting(c) > 0)
                continue;
            Log("send_msg fehlgeschlagen, Verbindung getrennt.");
            plat::CloseSocket(c);
            HostConnectionGone(c);
        }
        return failed.empty();
    }
    if (!connection)
        return false;
    LogRecord("send_msg ", r);
    return SendOn(connection, r);
}

int TNetz::QueuedFrom(const TNetQueue& queue, plat::SocketId connection) {
    return static_cast<int>(std::count_if(queue.entries.begin(), queue.entries.end(),
                                          [&](const TNetQueue::Entry& e) { return e.connection == connection; }));
}

bool TNetz::QueueRecord(TNetQueue& queue, const TNetRecord& r, plat::SocketId connection, int seat) {
    // The bound is each connection's: a peer that fills its share takes no place of another's.
    if (QueuedFrom(queue, connection) >= kNetQueueMax) {
        Message(10);
        return false;
    }
    queue.entries.push_back({r, connection, seat});
    return true;
}

void TNetz::FlushSendCache() {
    std::deque<TNetQueue::Entry> pending;
    pending.swap(sendCache.entries);
    for (const TNetQueue::Entry& e : pending) {
        if (isClient) {
            SendRecord(e.record, 0);
            continue;
        }
        // The connection a record was meant for may have been replaced while it waited: the
        // record goes to the seat's connection of now, or nowhere when the seat is not back.
        plat::SocketId connection = 0;
        if (e.seat >= 1 && e.seat <= kNetSeats && slots[e.seat].state == nsClient)
            connection = slots[e.seat].socket;
        const bool needsSeat = e.record.route != nrAll && e.record.route != nrAllBut;
        if (needsSeat && (e.seat == 0 || !connection)) {
            LogRecord("cache_msg verworfen ", e.record);
            continue;
        }
        SendRecord(e.record, connection);
    }
}

TNetRecord TNetz::PopQueuedInput() {
    TNetRecord r;
    NewRecord(r);
    if (inputQueue.entries.empty())
        return r;
    const TNetQueue::Entry e = inputQueue.entries.front();
    inputQueue.entries.pop_front();
    relayHeld = false;
    if (isHost && e.connection) {
        // A guest's move counts only as the move of the seat that guest holds.
        const int onTurn = LocalToNetSeatFor(cg.gs.akspieler, ownSeat, cg.seatCount);
        const int seat = SeatOfConnection(e.connection);
        if (seat == 0 || seat != onTurn || PlaysForSeat(cg.gs.akspieler)) {
            LogRecord("Zug verworfen (nicht am Zug): ", e.record);
            return r;
        }
        // It travels on only once the game has checked and accepted it (RelayAcceptedInput).
        relayPending = e;
        relayHeld = true;
        return e.record;
    }
    NoteMovePlayed(e.record);
    return e.record;
}

void TNetz::RelayAcceptedInput() {
    if (!relayHeld)
        return;
    relayHeld = false;
    NoteMovePlayed(relayPending.record);
    TNetRecord relay = relayPending.record;
    relay.route = nrAllBut;
    relay.data[0] = static_cast<int8_t>(SeatOfConnection(relayPending.connection));
    SendRecord(relay, relayPending.connection);
}

bool TNetz::OwnMoveQueued() const {
    // Only a host of our own makes such moves; a relay server of an internet table makes none.
    return isClient && !IsInternetSession() && !inputQueue.entries.empty() && ownSeat >= 1 &&
           inputQueue.entries.front().record.data[0] == ownSeat;
}

// --- Senders ------------------------------------------------------------------------------------

bool TNetz::SendChat(const std::string& line) {
    if (!line.empty() && line[0] == '/') {
        if (line == "/1" && developerMode && developerMode()) {
            // Simulates losing the connection: the sockets go, the roles stay.
            if (isHost && serverSocket) {
                plat::CloseSocket(serverSocket);
                serverSocket = 0;
                for (int s = 1; s <= kNetSeats; ++s)
                    slots[s].socket = 0;
            } else if (isClient && clientSocket) {
                plat::CloseSocket(clientSocket);
                clientSocket = 0;
            }
            recvBuffers.clear();
        }
        return false;
    }
    ByteValues b;
    TNetRecord r;
    NewRecord(r);
    r.kind = nkChat;
    r.sub = static_cast<uint8_t>(b(phase));
    r.data[0] = b(phase < 2 ? 0 : ownSeat);
    r.text = Cut(line, kRecordTextMax);
    r.sender = Cut(playerName, kRecordSenderMax);
    r.route = isHost ? nrAll : nrToHost;
    if (!b.ok)
        return false;
    if (isHost) {
        // No relay comes back to the host: it shows its own line now.
        if (phase <= 1) {
            const std::string entry = Cut(StripPrivateTag(playerName) + ": " + line, 204);
            Note("chat " + entry);
            if (ui.AddChatLine)
                ui.AddChatLine(entry);
        } else {
            AddChatLine(line, ownSeat);
        }
    }
    return SendOwn(r, 0);
}

bool TNetz::SendJoinRequest(int seat, bool rejoin, uint64_t token) {
    ByteValues b;
    TNetRecord r = MakeRecord(nkJoinRequest, 0, nrToHost);
    r.data[0] = b(seat);
    r.data[3] = b(QLXApp() ? QLXApp()->texts.column : 1);
    r.data[9] = b(rejoin ? 1 : 0);
    r.text = Cut(playerName, kRecordTextMax);
    r.sender = GetGameId();
    if (IsInternetSession()) {
        r.valueA = gameNumber;
        r.valueB = roomId;
    } else if (rejoin && token != 0) {
        PutRecordToken(r, token);
    }
    return b.ok && SendOwn(r, 0);
}

bool TNetz::SendInput(int kind, int a, int b, const THand* cards) {
    if (kind < 0 || kind > 7)
        return false;
    TNetRecord r;
    NewRecord(r);
    r.kind = nkInput;
    r.sub = static_cast<uint8_t>(MoveKindToNetCode(kind));
    r.valueA = a;
    r.valueB = b;
    // The mover's seat: a guest takes a move for its own seat only from the host, which makes it
    // when that seat's time has run out.
    if (isHost || isClient)
        r.data[0] = static_cast<int8_t>(std::clamp(LocalToNetSeatFor(cg.gs.akspieler, ownSeat, cg.seatCount), 0, 8));
    if ((isHost || isClient) && kind == 0) {
        // The receivers sort the same hand before they play the move, so the position in the
        // sorted hand names the same card on every machine.
        TSpieler& pile = TablePile(cg.gs.akspieler);
        handsyncfromcards(pile);
        r.valueB = SortedCardPosition(pile.hand, b);
    }
    r.route = isHost ? nrAllBut : nrToHost;
    if (kind == 1)
        r.text = Cut(EncodeCardList(cards ? *cards : cg.gs.selhand), kRecordTextMax);
    if (isHost || isClient)
        NoteMovePlayed(r);
    return SendOwn(r, 0);
}

bool TNetz::SendGameStart(int value) {
    TNetRecord r = MakeRecord(nkStatusPush, spGameStart, nrAll);
    r.valueA = value;
    if (value == 0)
        phase = 2;
    return SendOwn(r, 0);
}

bool TNetz::SendDisconnect(int seat) {
    TNetRecord r = MakeRecord(nkStatusPush, spDisconnect, nrAll);
    r.valueA = seat;
    return SendOwn(r, 0);
}

bool TNetz::SendGameInfo() {
    ByteValues b;
    TNetRecord r = MakeRecord(nkInfoPush, ipGameInfo, nrAll, 4);
    r.data[1] = b(ownSeat);
    r.text = Cut(ui.GameDescription ? ui.GameDescription() : std::string(), kRecordTextMax);
    return b.ok && SendOwn(r, 0);
}

std::string TNetz::LocalAddressText() const {
    return plat::LocalAddress(isHost ? serverSocket : clientSocket);
}

bool TNetz::SendPlayerInfo(bool toNewcomer, int newcomerSeat) {
    if (ownSeat >= 1 && ownSeat <= kNetSeats) {
        TNetSeat& own = slots[ownSeat];
        if (isHost) {
            own.state = nsHost;
            own.substitute = false;
        } else {
            own.state = nsClient;
        }
        own.name = OwnName();
    }
    ByteValues b;
    TNetRecord r;
    NewRecord(r);
    r.kind = nkInfoPush;
    r.sub = ipPlayerInfo;
    r.data[0] = b(ownSeat);
    r.data[1] = b(cg.voices[1]);
    r.data[9] = b(ready ? 1 : 0);
    r.text = Cut(playerName, kRecordTextMax);
    if (!b.ok)
        return false;
    if (!toNewcomer) {
        r.sender = Cut(LocalAddressText(), kRecordSenderMax);
        r.origin = isHost ? 4 : 5;
        r.route = isHost ? nrAll : nrToHost;
        return SendOwn(r, 0);
    }
    if (!isHost || newcomerSeat < 1 || newcomerSeat > kNetSeats)
        return false;
    r.origin = 4;
    r.route = nrOne;
    bool all = true;
    for (int s = 1; s <= seatSlots && s <= kNetSeats; ++s) {
        if (s == newcomerSeat || (slots[s].state != nsClient && slots[s].state != nsHost))
            continue;
        r.data[0] = static_cast<int8_t>(s);
        r.data[9] = slots[s].ready ? 1 : 0;
        r.text = slots[s].name;
        r.sender = Cut(slots[s].address, kRecordSenderMax);
        all = SendOwn(r, slots[newcomerSeat].socket) && all;
    }
    return all;
}

bool TNetz::SendPile(const std::string& pileText) {
    TNetRecord r = MakeRecord(nkInfoPush, ipPile, nrAllBut);
    r.valueA = 11;
    r.text = Cut(pileText, kRecordTextMax);
    return SendOwn(r, 0);
}

bool TNetz::SendTimeLimit(int seat, int tenths) {
    ByteValues b;
    TNetRecord r = MakeRecord(nkInfoPush, ipTimeLimit, isHost ? nrAll : nrToHost);
    r.data[0] = b(seat);
    r.valueA = tenths;
    return b.ok && SendOwn(r, 0);
}

bool TNetz::KickSeat(int seat) {
    if (seat < 1 || seat > kNetSeats)
        return false;
    TNetRecord r = MakeRecord(nkInfoPush, ipKick, nrOne, 4);
    r.valueA = seat;
    return SendOwn(r, slots[seat].socket);
}

bool TNetz::SendWelcome(plat::SocketId connection) {
    ByteValues b;
    TNetRecord r = MakeRecord(nkInfoPush, ipWelcome, nrDirect, 4);
    r.data[0] = b(phase);
    int free = 0;
    for (int s = 1; s <= seatSlots && s <= kNetSeats; ++s)
        if (slots[s].state == nsFree)
            ++free;
    r.valueA = free;
    r.text = Cut(ui.GameDescription ? ui.GameDescription() : std::string(), kRecordTextMax);
    r.sender = ownSeat >= 1 && ownSeat <= kNetSeats ? Cut(slots[ownSeat].name, kRecordSenderMax) : std::string();
    return b.ok && SendOwn(r, connection);
}

bool TNetz::SendBlockMsg() {
    TNetRecord r = MakeRecord(nkInfoPush, ipBlockMsg, isHost ? nrAll : nrToHost);
    r.text = "BLOCKMSG";
    return SendOwn(r, 0);
}

bool TNetz::SendSync(bool allSynchronised) {
    if (recoveryRunning || ownSeat < 1 || ownSeat > kNetSeats)
        return false;
    ByteValues b;
    TNetRecord r = MakeRecord(nkSynchronize, syState, isHost ? nrAll : nrToHost);
    for (int s = 1; s <= kNetSeats; ++s)
        r.data[s] = 9;
    r.data[ownSeat] = b(syncValue);
    r.data[9 + ownSeat] = allSynchronised ? 1 : 0;
    r.valueA = ownSeat;
    r.text = Cut(checksumText, kRecordTextMax);
    return b.ok && SendOwn(r, 0);
}

bool TNetz::SendKeepAlive() {
    TNetRecord r = MakeRecord(nkRefresh, 1, nrToHost, 2);
    r.text = "REFRESHMSG";
    const bool sent = SendOwn(r, 0);
    if (ownSeat >= 1 && ownSeat <= kNetSeats)
        slots[ownSeat].lastTick = plat::GetTickCount();
    return sent;
}

// --- Lost players -------------------------------------------------------------------------------

bool TNetz::StartRecovery(int kind, int lengthMs) {
    // A wait already running keeps everything, the moves it cached included.
    if (recoveryRunning)
        return false;
    ClearQueue(sendCache);
    recoveryRunning = true;
    recoveryKind = kind;
    recoveryStart = plat::GetTickCount();
    recoveryLength = lengthMs;
    for (int s = 1; s <= kNetSeats; ++s)
        slots[s].syncValue = -1;
    return true;
}

std::string TNetz::SubstituteInfo(bool asNumber) const {
    for (int s = 1; s <= kNetSeats; ++s)
        if (slots[s].substitute)
            return asNumber ? std::to_string(s) : slots[s].address;
    return asNumber ? "0" : "";
}

bool TNetz::EnsureSubstitute() {
    const int c = std::stoi(SubstituteInfo(true));
    if (c >= 1 && c <= kNetSeats && slots[c].state == nsClient)
        return false;
    if (c >= 1 && c <= kNetSeats)
        slots[c].substitute = false;
    for (int s = 1; s <= seatSlots && s <= kNetSeats; ++s)
        if (slots[s].state == nsClient && !slots[s].substitute) {
            slots[s].substitute = true;
            return true;
        }
    return false;
}

void TNetz::DropSeat(int seat) {
    if (seat < 1 || seat > kNetSeats)
        return;
    WaitBeforeDrop();
    if (seat == ownSeat)
        return;
    TNetSeat& s = slots[seat];
    Log(Cut("DISCONNECTED: " + s.name, 34) + "(" + std::to_string(seat) + ")");
    s.state = nsDropped;
    DropSeatOnTable(seat);
    s.substitute = false;
    Note("dropped " + std::to_string(seat));
    if (ui.SeatDroppedOnTable)
        ui.SeatDroppedOnTable(seat);
}

// --- Speech-bubble lines ------------------------------------------------------------------------

void TNetz::AddChatLine(const std::string& text, int seat) {
    if (seat < 1 || seat > kNetSeats)
        return;
    if (bubbleState[seat] != 1 && bubbleState[seat] != 2)
        bubbleState[seat] = 0;
    TNetSeat& s = slots[seat];
    for (int i = 5; i >= 1; --i) {
        s.chatLines[i] = s.chatLines[i - 1];
        s.chatLife[i] = s.chatLife[i - 1];
    }
    if (s.chatCount < 5)
        ++s.chatCount;
    s.chatLines[0] = Cut(text, kNetChatMax);
    s.chatLife[0] = 100;
}

void TNetz::AgeChatLines(int extra) {
    const int b = static_cast<int>(std::nearbyint(extra * 1.5));
    const uint32_t now = plat::GetTickCount();
    // Lines age by the whole seconds that passed; the part of a second left over stays for the next
    // call, so a tick every few frames neither loses time nor takes a second off on every call.
    const uint32_t d = now - chatAgeStamp;
    int e = 0;
    if (d > 999) {
        e = static_cast<int>(d / 1000);
        chatAgeStamp += static_cast<uint32_t>(e) * 1000u;
    }
    for (int seat = 1; seat <= seatSlots && seat <= kNetSeats; ++seat) {
        TNetSeat& s = slots[seat];
        for (int i = 0; i < s.chatCount;) {
            int& life = s.chatLife[i];
            if (life - e > 29)
                life -= e;
            else if (life > 30)
                life = 30;
            life -= b;
            if (b > 0 && life < 0) {
                for (int j = i; j < 5; ++j) {
                    s.chatLines[j] = s.chatLines[j + 1];
                    s.chatLife[j] = s.chatLife[j + 1];
                }
                --s.chatCount;
                continue;
            }
            ++i;
        }
    }
}
