// The network game object: its life, the roles of host and guest, the socket events and the
// cutting of the stream into records.
#include "net/netz.h"

#include <algorithm>

#include "net/httpserver.h"
#include "platform/encoding.h"
#include "platform/ticks.h"

TNetz*& Netz() {
    static TNetz* netz = nullptr;
    return netz;
}

TNetz::TNetz() {
    chatAgeStamp = plat::GetTickCount();
    gameCounter = 3;
    for (int s = 1; s <= kNetSeats; ++s)
        slots[s].lastTick = chatAgeStamp;
}

TNetz::~TNetz() {
    // The object may go while a role is held (shut-down): every socket goes with it, quietly.
    if (serverSocket)
        plat::CloseSocket(serverSocket);
    if (clientSocket)
        plat::CloseSocket(clientSocket);
    EndHostProbe();
    for (int s = 1; s <= kNetSeats; ++s)
        if (slots[s].socket)
            plat::CloseSocket(slots[s].socket);
}

void TNetz::ResetSlots() {
    const uint32_t now = plat::GetTickCount();
    for (int s = 1; s <= kNetSeats; ++s)
        slots[s].lastTick = now;
    recvBuffers.clear();
    seatlessSince.clear();
    partialSince.clear();
    refusals.clear();
    budgets.clear();
    offline = false;
    transferRunning = false;
    ready = false;
    relayHeld = false;
    watchSeat = 0;
    watchTurn = -1;
    overdueSeat = 0;
    checker.Reset(ui.InternetGame && ui.InternetGame());
}

void TNetz::FreeAllSlots() {
    for (int s = 1; s <= kNetSeats; ++s) {
        slots[s].state = nsFree;
        slots[s].token = 0;
        slots[s].tokenDigest.clear();
        slots[s].rejoinConnection = 0;
        slots[s].chatCount = 0;
    }
    seatSlots = 8;
}

std::string TNetz::OwnName() const {
    return StripPrivateTag(playerName).substr(0, kNetNameMax);
}

bool TNetz::StartHost(int seat, bool keepQueues) {
    Note("responder start");
    if (ui.StartResponder)
        ui.StartResponder();
    if (isHost)
        return false;
    const bool wasClient = isClient;
    ResetSlots();
    isHost = true;
    isClient = false;
    if (keepQueues) {
        // A substitute host keeps the moves its lost host sent and it has not played yet: they
        // are the hand's, and no connection of now stands for them (played as they come, not
        // relayed; a guest that lacks them gets them when it tells its count).
        for (TNetQueue::Entry& e : inputQueue.entries) {
            e.connection = 0;
            e.seat = 0;
        }
    } else {
        ClearQueue(inputQueue);
        ClearQueue(sendCache);
    }
    int error = 0;
    serverSocket = plat::ListenTcp(
        bindAddress, hostPort, [this](const plat::SocketEvent& ev) { HostEvent(ev); }, &error);
    if (!serverSocket) {
        // No table exists: nothing may claim one, neither the role nor the LAN responder.
        isHost = false;
        isClient = wasClient;
        Note("responder stop");
        if (ui.StopResponder)
            ui.StopResponder();
        Log("h_create fehlgeschlagen: " + std::to_string(error));
        return false;
    }
    if (!keepQueues)
        phase = 1;
    ownSeat = seat;
    if (seat >= 1 && seat <= kNetSeats) {
        TNetSeat& own = slots[seat];
        own.name = OwnName();
        own.state = nsHost;
        own.substitute = false;
        own.socket = 0;
    }
    Log("h_create.");
    return true;
}

bool TNetz::ConnectAsClient(uint16_t port, const std::string& host, bool keepQueues) {
    bool result = false;
    if (!isClient) {
        ResetSlots();
        connected = false;
        isHost = false;
        isClient = true;
        droppedByHost = false;
        EndHostProbe();
        hostAddressSeen.clear();
        hostPortSeen = port == 0 ? kNetDefaultPort : port;
        // A guest reconnecting to a substitute host keeps the lost host's moves not played yet.
        if (!keepQueues) {
            ClearQueue(inputQueue);
            ClearQueue(sendCache);
        }
        if (clientSocket)
            plat::CloseSocket(clientSocket);
        clientSocket = plat::ConnectTcp(host.empty() ? "localhost" : host, port == 0 ? kNetDefaultPort : port,
                                        bindAddress, [this](const plat::SocketEvent& ev) { ClientEvent(ev); });
        result = clientSocket != 0;
        if (!result)
            isClient = false;
        Log("c_create.");
    }
    if (!keepQueues)
        phase = 1;
    return result;
}

void TNetz::CloseHost() {
    Note("responder stop");
    if (ui.StopResponder)
        ui.StopResponder();
    phase = 0;
    if (serverSocket)
        plat::CloseSocket(serverSocket);  // takes every guest's connection with it
    serverSocket = 0;
    for (int s = 1; s <= kNetSeats; ++s)
        slots[s].socket = 0;
    recvBuffers.clear();
    seatlessSince.clear();
    partialSince.clear();
    refusals.clear();
    budgets.clear();
    isHost = false;
    Event(3);
}

void TNetz::CloseClient() {
    phase = 0;
    countdownRunning = false;
    if (clientSocket)
        plat::CloseSocket(clientSocket);
    clientSocket = 0;
    moveSyncAwaited = false;
    EndHostProbe();
    recvBuffers.clear();
    partialSince.clear();
    refusals.clear();
    isClient = false;
    Event(3);
}

bool TNetz::IsInternetSession() const {
    // An internet game whose lobby server relays the table: every player is the relay's client.
    const THTTPServer* lobby = HTTPServer();
    return ui.InternetGame && ui.InternetGame() && lobby && lobby->transportMode == tmRelay;
}

bool TNetz::IsActingHost() const {
    if (isHost)
        return true;
    if (!IsInternetSession() || !isClient)
        return false;
    for (int s = 1; s <= 7; ++s)
        if (slots[s].state == nsClient)
            return s == ownSeat;
    return false;
}

bool TNetz::AllReady() const {
    for (int s = 1; s <= seatSlots && s <= kNetSeats; ++s)
        if ((slots[s].state == nsClient || slots[s].state == nsHost) && !slots[s].ready)
            return false;
    return true;
}

int TNetz::SeatOfConnection(plat::SocketId connection) const {
    if (!connection)
        return 0;
    for (int s = 1; s <= kNetSeats; ++s)
        if (slots[s].state == nsClient && slots[s].socket == connection)
            return s;
    return 0;
}

// --- Socket events ------------------------------------------------------------------------------

void TNetz::HostEvent(const plat::SocketEvent& ev) {
    switch (ev.kind) {
        case plat::SockEvent::Accepted:
            // A connection turned away writes no line of its own (a flood of them writes one a second).
            if (AdmitConnection(ev.socket)) {
                Log("h_c_connect.");
                SendWelcome(ev.socket);
            }
            break;
        case plat::SockEvent::Readable:
            ReadAndHandle(ev.socket, true);
            break;
        case plat::SockEvent::Disconnected:
            Log("h_c_disconnect.");
            HostConnectionGone(ev.socket);
            break;
        case plat::SockEvent::Error:
            // A guest's error ends that guest only; event 14 is a guest's loss of its host.
            Log("h_c_error: " + std::to_string(ev.error));
            HostConnectionGone(ev.socket);
            break;
        case plat::SockEvent::Connected:
            break;
    }
}

void TNetz::HostConnectionGone(plat::SocketId connection) {
    recvBuffers.erase(connection);
    ForgetConnection(connection);
    const int seat = SeatOfConnection(connection);
    if (seat == 0) {
        Event(2);
        return;
    }
    slots[seat].socket = 0;
    if (phase >= 2) {
        SendDisconnect(seat);
        DropSeat(seat);
        EnsureSubstitute();
    } else {
        slots[seat].state = nsFree;
        slots[seat].name.clear();
        slots[seat].substitute = false;
        SendGameInfo();
    }
    Event(2);
}

void TNetz::ClientEvent(const plat::SocketEvent& ev) {
    if (ev.socket != clientSocket)
        return;  // an earlier connection of this guest
    switch (ev.kind) {
        case plat::SockEvent::Connected:
            connected = true;
            quietClose = false;
            hostAddressSeen = plat::PeerAddress(clientSocket);
            Log("c_connect.");
            // A guest its host dropped in the running match asks the same host for its own seat
            // with the seat's token; any other join asks as it always did.
            rejoinAsked = rejoinPossible && ownToken != 0 && tokenSeat >= 1 && tokenSeat <= kNetSeats &&
                          hostAddressSeen == tokenHost && hostPortSeen == tokenPort;
            // Back to a substitute host in a running game, it proves its seat with its token too.
            if (!(rejoinAsked ? SendJoinRequest(tokenSeat, true, ownToken)
                              : SendJoinRequest(ownSeat, phase == 2, phase == 2 ? ownToken : 0)))
                Message(101);
            break;
        case plat::SockEvent::Readable:
            ReadAndHandle(ev.socket, false);
            break;
        case plat::SockEvent::Disconnected:
            HostConnectionEnded();
            break;
        case plat::SockEvent::Error: {
            const bool internet = ui.InternetGame && ui.InternetGame();
            const bool lobby = ui.LobbyActive && ui.LobbyActive();
            Log("c_error: " + std::to_string(ev.error));
            // A connection to the host that was up and is reset or aborted ended as a host that
            // died with records unread ends it: that is a lost host (a substitute takes over, or
            // the host still answers and dropped this guest), not a fault of the network. Errors
            // in connecting, timeouts and the like stay network faults.
            const bool endedByPeer = ev.error == plat::kSockConnReset || ev.error == plat::kSockConnAborted;
            if (endedByPeer && connected && !internet && (phase == 1 || phase == 2)) {
                HostConnectionEnded();
                break;
            }
            if (phase == 1 && internet) {
                Message(1);
                MarkOthersDropped();
            } else if (phase == 1) {
                Event(3);
                if (!lobby)
                    Message(101);
            }
            recvBuffers.erase(clientSocket);
            clientSocket = 0;  // released by the socket layer after this event
            if (isClient)
                CloseClient();
            if (ev.error == plat::kSockConnRefused)
                Message(101);
            Event(14);
            break;
        }
        case plat::SockEvent::Accepted:
            break;
    }
}

void TNetz::HostConnectionEnded() {
    moveSyncAwaited = false;
    // The host is gone; the socket is released after this event.
    recvBuffers.erase(clientSocket);
    clientSocket = 0;
    countdownRunning = false;
    if (!connected)
        phase = 0;
    const bool internet = ui.InternetGame && ui.InternetGame();
    // A guest the host dropped has lost its seat, not its host: it leaves the table, and
    // the table goes on without it. In a running game the host is asked again first.
    if (internet || (phase != 1 && phase != 2) || droppedByHost)
        LeaveClosedTable();
    else if (phase != 2 || !StartHostProbe())
        HostLost();
}

void TNetz::LeaveClosedTable() {
    Event(3);
    if (!quietClose) {
        if (phase >= 1) {
            Message(1);
            MarkOthersDropped();
            if (phase == 2)
                Event(7);
        } else {
            Message(102);
        }
    }
    quietClose = false;
    Log("c_disconnect.");
}

bool TNetz::StartHostProbe() {
    if (hostAddressSeen.empty() || hostPortSeen == 0)
        return false;
    EndHostProbe();
    hostProbe = plat::ConnectTcp(hostAddressSeen, hostPortSeen, bindAddress,
                                 [this](const plat::SocketEvent& ev) { HostProbeEvent(ev); });
    if (!hostProbe)
        return false;
    hostProbeStart = plat::GetTickCount();
    hostProbeUp = false;
    Log("c_disconnect: Host " + hostAddressSeen + " wird erneut gefragt.");
    return true;
}

void TNetz::EndHostProbe() {
    if (hostProbe)
        plat::CloseSocket(hostProbe);
    hostProbe = 0;
}

void TNetz::HostProbeEvent(const plat::SocketEvent& ev) {
    if (ev.socket != hostProbe || !isClient)
        return;
    switch (ev.kind) {
        case plat::SockEvent::Connected:
            hostProbeUp = true;
            hostProbeStart = plat::GetTickCount();
            break;
        case plat::SockEvent::Readable: {
            if (plat::BytesWaiting(hostProbe) == 0)
                break;
            // The host is there and closed only this guest's connection: the seat is lost, the
            // table is not. Nothing is sent on the probe; it closes in order.
            const plat::SocketId probe = hostProbe;
            hostProbe = 0;
            plat::CloseSocketWhenSent(probe);
            Log("c_disconnect: Host erreichbar, vom Host entfernt.");
            droppedByHost = true;
            rejoinPossible = ownToken != 0;
            Note("dropped by host");
            LeaveClosedTable();
            break;
        }
        case plat::SockEvent::Disconnected:
        case plat::SockEvent::Error:
            hostProbe = 0;  // released by the socket layer after this event
            Log("c_disconnect: Host nicht erreichbar (" + std::to_string(ev.error) + ").");
            HostLost();
            break;
        default:
            break;
    }
}

void TNetz::CheckHostProbe() {
    if (!hostProbe || plat::GetTickCount() - hostProbeStart < (hostProbeUp ? kHostProbeAnswerMs : kHostProbeMs))
        return;
    EndHostProbe();
    Log("c_disconnect: Host antwortet nicht.");
    HostLost();
}

void TNetz::MarkOthersDropped() {
    for (int s = 1; s <= seatSlots && s <= kNetSeats; ++s)
        if (s != ownSeat && (slots[s].state == nsClient || slots[s].state == nsHost))
            slots[s].state = nsDropped;
    Note("others dropped");  // the name plates follow in the in-game panel
    if (ui.OthersDropped)
        ui.OthersDropped();
}

int TNetz::ReadRecords(TNetRecord& out, plat::SocketId connection) {
    std::vector<uint8_t>& held = recvBuffers[connection];
    const size_t h = held.size();
    size_t n = plat::BytesWaiting(connection);
    if (n + h > kNetRecordSize)
        n = kNetRecordSize - h;
    if (n > 0) {
        held.resize(h + n);
        n = plat::ReceiveBytes(connection, held.data() + h, n);
        held.resize(h + n);
    }
    if (isHost)
        if (const int seat = SeatOfConnection(connection))
            slots[seat].lastTick = plat::GetTickCount();
    if (held.size() == kNetRecordSize) {
        out = ReadNetRecord(held.data());
        held.clear();
        partialSince.erase(connection);
        return 1;
    }
    const int count = static_cast<int>(held.size());
    if (count == 0) {
        recvBuffers.erase(connection);
        partialSince.erase(connection);
    } else {
        // The age of a record counts from its first byte: a peer that trickles bytes gains nothing.
        partialSince.emplace(connection, plat::GetTickCount());
    }
    return -count;
}

void TNetz::ReadAndHandle(plat::SocketId connection, bool host) {
    // Every complete record waiting is handled; the connection may close on the way.
    for (;;) {
        // While the connection's moves fill the queue, the rest waits in the socket.
        if (HoldReading(connection))
            return;
        TNetRecord r;
        const int result = ReadRecords(r, connection);
        if (result == 1) {
            if (!CheckRecord(r, connection))
                return;
            if (host && !RecordWithinBudget(connection)) {
                CutOffGuest(connection, "mehr als " + std::to_string(kSeatRecordsPerSecond) +
                                            " Nachrichten in der Sekunde");
                return;
            }
            TNetRecord logged = r;
            logged.text = MaskPrivateTag(logged.text);
            logged.sender = MaskPrivateTag(logged.sender);
            Log(std::string(host ? "h_c_read " : "c_read ") + RecordToText(logged));
            HandleRecord(r, connection);
            if (host ? !isHost : connection != clientSocket)
                return;
            if (!plat::SocketOpen(connection) && plat::BytesWaiting(connection) == 0)
                return;
            continue;
        }
        if (result < 0)
            Log(plat::W1252("h_c_read: UNVOLLSTÄNDIGE NACHRICHT! ") + std::to_string(-result) + " Byte");
        return;
    }
}
