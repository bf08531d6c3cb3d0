// Lost players: keep-alives and the silence limit, dropped seats, the substitute host that takes
// over a table whose host vanished, the two waits of that recovery, and the liveness checker.
#include "net/netrecover.h"

#include <algorithm>

#include "core/controller.h"
#include "net/netglue.h"
#include "net/netz.h"
#include "platform/netsocket.h"
#include "platform/ticks.h"

namespace {

std::string Cut(const std::string& s, size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

bool WindowOpen(uint32_t& stamp, int32_t threshold, bool enabled, uint32_t now) {
    if (!enabled || stamp == 0)
        return false;
    if (static_cast<int32_t>(now - stamp) <= threshold)
        return true;
    stamp = 0;
    return false;
}

}  // namespace

// --- The liveness checker -----------------------------------------------------------------------

void TNetzSpecialChecker::Reset(bool internet) {
    firstStamp = secondStamp = 0;
    cachedCount = 0;
    spare = 0;
    enabled = false;
    const int32_t local[3] = {3200, 7500, 14000};
    const int32_t remote[3] = {4200, 9000, 18000};
    std::copy(internet ? remote : local, (internet ? remote : local) + 3, thresholds);
}

bool TNetzSpecialChecker::FirstWindowOpen(uint32_t now) {
    return WindowOpen(firstStamp, thresholds[1], enabled, now);
}

bool TNetzSpecialChecker::SecondWindowOpen(uint32_t now) {
    return WindowOpen(secondStamp, thresholds[2], enabled, now);
}

bool WaitWhileRunning(const std::function<bool()>& running, const std::function<void()>& frame, uint32_t limitMs) {
    const uint32_t start = plat::GetTickCount();
    while (running()) {
        if (plat::GetTickCount() - start >= limitMs)
            return false;
        frame();
    }
    return true;
}

// --- Recovery -----------------------------------------------------------------------------------

bool TNetz::RecoveryRunning() const {
    return (recoveryRunning || moveSyncAwaited) && (isHost || isClient) && !offline;
}

bool TNetz::RecoveryComplete() const {
    if (!recoveryRunning || recoveryKind != 1)
        return false;
    int dropped = 0, connectedNow = 0;
    for (int s = 1; s <= seatSlots && s <= kNetSeats; ++s) {
        dropped += slots[s].state == nsDropped ? 1 : 0;
        connectedNow += slots[s].state == nsClient ? 1 : 0;
    }
    // In a game the lost host's seat stays away once every guest is back.
    // The moves of the hand are compared with every guest back before anybody moves again.
    for (int s = 1; s <= seatSlots && s <= kNetSeats; ++s)
        if (slots[s].state == nsClient && !slots[s].movesSynced)
            return false;
    if (phase == 2)
        return dropped == 1;
    return connectedNow == connectedCount;
}

void TNetz::DropAllClients() {
    for (int s = 1; s <= seatSlots && s <= kNetSeats; ++s)
        if (slots[s].state == nsClient) {
            slots[s].state = nsDropped;
            slots[s].substitute = false;
        }
}

bool TNetz::EndRecovery(int kind) {
    // The wait is over before anything is sent, so nothing more goes to the cache.
    recoveryRunning = false;
    if (kind == 2) {
        isClient = false;
        const std::string address = SubstituteInfo(false);
        const int substitute = std::stoi(SubstituteInfo(true));
        if (ConnectAsClient(substitutePort, address, true)) {
            Log("client to ERSATZ connecten erfolgreich");
            if (substitute >= 1 && substitute <= kNetSeats) {
                slots[substitute].state = nsHost;
                slots[substitute].substitute = false;
            }
            EnsureSubstitute();
            SendSync(false);
        } else {
            Log("client to ERSATZ connecten fehlgeschlagen");
            Message(6);
        }
        return false;
    }
    for (int s = 1; s <= seatSlots && s <= kNetSeats; ++s)
        if (slots[s].state == nsDropped && phase == 2) {
            SendDisconnect(s);
            DropSeat(s);
        }
    EnsureSubstitute();
    FlushSendCache();
    return false;
}

void TNetz::HostLost() {
    Log("c_disconnect:try reconnect to ersatz.");
    Note("host lost");
    const int lostHost = HostSeat();
    if (phase == 2 && lostHost >= 1 && lostHost <= kNetSeats && lostHost != ownSeat)
        DropSeat(lostHost);
    EnsureSubstitute();
    const bool own = ownSeat >= 1 && ownSeat <= kNetSeats && slots[ownSeat].substitute;
    if (own) {
        isClient = false;
        slots[ownSeat].substitute = false;
        for (int s = 1; s <= kNetSeats; ++s)
            slots[s].syncValue = -1;
        DropAllClients();
        if (phase == 1) {
            // In the waiting room every seat is given back: each guest asks for its old one again
            // (without the rejoin mark), and the lost host's seat is free for someone new.
            for (int s = 1; s <= seatSlots && s <= kNetSeats; ++s)
                if (s != ownSeat && (slots[s].state == nsDropped || slots[s].state == nsHost)) {
                    slots[s].state = nsFree;
                    slots[s].name.clear();
                    slots[s].ready = false;
                }
        }
        const int keepPhase = phase;
        const uint16_t port = hostPort;
        hostPort = substitutePort;
        const bool hosting = StartHost(ownSeat, true);
        if (!hosting)
            hostPort = port;
        phase = keepPhase;
        if (hosting) {
            Log("create ERSATZHOST erfolgreich");
            if (phase == 1) {
                SendGameInfo();
                Event(2);
            }
        } else {
            Log("create ERSATZHOST fehlgeschlagen");
        }
        StartRecovery(1, 12000);
    } else {
        StartRecovery(2, 3000);
    }
    if (ui.HostLost)
        ui.HostLost();
}

void TNetz::RunRecoveryWait() {
    const uint32_t now = plat::GetTickCount();
    if (recoveryRunning) {
        if (recoveryKind == 1 && RecoveryComplete())
            recoveryLength = std::min<int32_t>(recoveryLength, phase == 1 ? 1000 : 2000);
        if (static_cast<int32_t>(now - recoveryStart) >= recoveryLength) {
            // A player that came back meanwhile (this machine may have run late) is seated first,
            // so that only the seats of players who really stayed away are given up.
            if (recoveryKind == 1)
                plat::PollNetwork();
            // One back but still comparing the hand's moves holds the table a little longer (at
            // most 30 s in all): a move made before would come ahead of the moves it still sends.
            bool comparing = false;
            for (int s = 1; s <= seatSlots && s <= kNetSeats; ++s)
                comparing = comparing || (slots[s].state == nsClient && !slots[s].movesSynced);
            if (recoveryRunning && recoveryKind == 1 && comparing && recoveryLength < 30000)
                recoveryLength += 1000;
            else if (recoveryRunning)
                recoveryRunning = EndRecovery(recoveryKind);
        }
    }
    std::string line = "x";
    if (recoveryRunning) {
        const int32_t left = std::max<int32_t>(0, recoveryLength - static_cast<int32_t>(now - recoveryStart));
        line = (recoveryKind == 1 ? "Warten.. " : "Verbinden.. ") + std::to_string(left) + ")";
    }
    if (line != statusLine)
        ShowStatusLine(line);
}

void TNetz::KeepAliveAndSilence() {
    if (phase < 1)
        return;
    const uint32_t now = plat::GetTickCount();
    if (isClient && ownSeat >= 1 && ownSeat <= kNetSeats && now - slots[ownSeat].lastTick >= kKeepAliveMs)
        SendKeepAlive();
    if (!isHost || phase < 2)
        return;
    // Silent for the limit, on the clock as it is when asked.
    auto silent = [this](int s) {
        return isHost && slots[s].state == nsClient &&
               static_cast<int32_t>(plat::GetTickCount() - slots[s].lastTick) >= static_cast<int32_t>(kSilenceLimitMs);
    };
    bool due = false;
    for (int s = 1; s <= seatSlots && s <= kNetSeats; ++s)
        due = due || silent(s);
    if (!due)
        return;
    // Records that came in meanwhile count (this machine may have run late): they are handled
    // first, so that only a guest that really sent nothing is dropped.
    plat::PollNetwork();
    for (int s = 1; s <= seatSlots && s <= kNetSeats; ++s)
        if (silent(s))
            CloseSilentGuest(s, plat::GetTickCount() - slots[s].lastTick);
}

void TNetz::CloseSilentGuest(int seat, uint32_t silentMs) {
    Log(Cut(Cut("Verbindung mit " + slots[seat].name, 35) + " GEKICKT, seit ", 50) + std::to_string(silentMs / 1000) +
        " sec. keine Nachricht.");
    const plat::SocketId connection = slots[seat].socket;
    if (connection) {
        SendDropNotice(seat, connection);
        plat::CloseSocketWhenSent(connection);
        HostConnectionGone(connection);
    } else {
        SendDisconnect(seat);
        DropSeat(seat);
        EnsureSubstitute();
    }
}

void TNetz::SendDropNotice(int seat, plat::SocketId connection) {
    TNetRecord r = MakeRecord(nkInfoPush, ipDropped, nrOne, 4);
    r.valueA = seat;
    SendOwn(r, connection);
}

void TNetz::WaitBeforeDrop() {
    // A move being carried out is finished first, but never for longer than the drop wait.
    if (!IsInternetSession() || !(isHost || isClient || offline) || !ui.MoveUnderWay)
        return;
    const TNetGlueServices& g = NetGlueServices();
    WaitWhileRunning([&] { return ui.MoveUnderWay() && !(g.Quitting && g.Quitting()); },
                     [&] {
                         if (g.RunNestedFrame)
                             g.RunNestedFrame();
                         else
                             plat::PollNetwork();
                     },
                     kDropWaitMs);
}

void TNetz::DropSeatOnTable(int seat) {
    const int local = NetToLocalSeatFor(seat, ownSeat, cg.seatCount);
    if (local < 1 || local > kMaxSeats)
        return;
    cg.gs.standing[local] = 0;
    if (const int mark = CurrentGameEntries().LeftSeatMark; mark != 0)
        TablePile(local).info.value = mark;  // the game's mark of a seat that has left
    NetRefreshStandings();
}
