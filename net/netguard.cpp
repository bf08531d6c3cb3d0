// The host's guard against connections that would hold it: a cap on connections without a seat,
// a time limit for taking a seat and for completing a record, and a limit on refused records per
// connection, whose log lines are also thinned out so that no peer can fill the protocol log; and
// budgets per seat for records and chat, with reading held back while a seat's moves wait.
#include <algorithm>
#include <vector>

#include "net/netz.h"
#include "platform/ticks.h"

bool TNetz::AdmitConnection(plat::SocketId connection) {
    // Entries of connections that took a seat or are gone no longer count.
    for (auto it = seatlessSince.begin(); it != seatlessSince.end();)
        if (SeatOfConnection(it->first) != 0 || !plat::SocketOpen(it->first))
            it = seatlessSince.erase(it);
        else
            ++it;
    const uint32_t now = plat::GetTickCount();
    if (static_cast<int>(seatlessSince.size()) >= kSeatlessMax) {
        plat::CloseSocket(connection);
        ++turnedAway;
        // One line a second at most, whatever the flood of connections.
        if (turnedAwayLogged == 0 || now - turnedAwayLogged >= 1000) {
            Log("h_c_connect abgewiesen: " + std::to_string(kSeatlessMax) + " Verbindungen ohne Platz (" +
                std::to_string(turnedAway) + " abgewiesen)");
            turnedAwayLogged = now == 0 ? 1 : now;
            turnedAway = 0;
        }
        return false;
    }
    seatlessSince[connection] = now;
    return true;
}

void TNetz::ForgetConnection(plat::SocketId connection) {
    seatlessSince.erase(connection);
    partialSince.erase(connection);
    refusals.erase(connection);
    budgets.erase(connection);
    // A player waiting to come back whose connection went: the seat stays the computer's.
    for (int s = 1; s <= kNetSeats; ++s)
        if (connection && slots[s].rejoinConnection == connection) {
            slots[s].rejoinConnection = 0;
            Log("Platz " + std::to_string(s) + ": Rueckkehr abgebrochen, Verbindung weg.");
        }
}

void TNetz::CloseGuestConnection(plat::SocketId connection, const std::string& why) {
    Log("h_c_close: " + why);
    const bool seated = SeatOfConnection(connection) != 0;
    plat::CloseSocket(connection);
    // A connection without a seat changes nothing on the table: it only goes.
    if (seated)
        HostConnectionGone(connection);
    recvBuffers.erase(connection);
    ForgetConnection(connection);
}

void TNetz::GuardConnections() {
    if (!isHost)
        return;
    // Before a connection is closed for its time, what has come in meanwhile is handled: a host
    // whose own loop ran late must not close a peer that was in time (its join request or the
    // rest of its record may be waiting).
    uint32_t now = plat::GetTickCount();
    bool due = false;
    for (const auto& [connection, since] : seatlessSince)
        due = due || now - since > kSeatlessMaxMs;
    for (const auto& [connection, since] : partialSince)
        due = due || (connection != clientSocket && now - since > kPartialRecordMaxMs);
    if (!due)
        return;
    plat::PollNetwork();
    if (!isHost)
        return;
    now = plat::GetTickCount();
    std::vector<std::pair<plat::SocketId, std::string>> closing;
    for (auto it = seatlessSince.begin(); it != seatlessSince.end();) {
        if (SeatOfConnection(it->first) != 0 || !plat::SocketOpen(it->first)) {
            it = seatlessSince.erase(it);
            continue;
        }
        if (now - it->second > kSeatlessMaxMs)
            closing.emplace_back(it->first, "ohne Platz nach " + std::to_string(kSeatlessMaxMs / 1000) + " s");
        ++it;
    }
    for (const auto& [connection, since] : partialSince)
        if (connection != clientSocket && now - since > kPartialRecordMaxMs)
            closing.emplace_back(connection, "unvollstaendige Nachricht seit " +
                                                 std::to_string(kPartialRecordMaxMs / 1000) + " s");
    for (const auto& [connection, why] : closing)
        if (plat::SocketOpen(connection) || recvBuffers.count(connection))
            CloseGuestConnection(connection, why);
        else
            ForgetConnection(connection);
}

bool TNetz::CountRefusal(plat::SocketId connection, bool& closeNow) {
    closeNow = false;
    // Only what guests send a host is counted: a guest's own host decides the table anyway.
    if (connection == 0 || !isHost || connection == clientSocket)
        return true;
    RefusalCount& c = refusals[connection];
    ++c.count;
    closeNow = c.count >= kRefusalLimit;
    const uint32_t now = plat::GetTickCount();
    if (c.count == 1 || now - c.secondStart >= 1000) {
        if (c.unlogged > 0)
            Log("Msg abgewiesen: " + std::to_string(c.unlogged) + " weitere Zeilen dieser Verbindung ausgelassen");
        c.secondStart = now;
        c.linesThisSecond = 0;
        c.unlogged = 0;
    }
    if (c.linesThisSecond < kRefusalLinesPerSecond) {
        ++c.linesThisSecond;
        return true;
    }
    ++c.unlogged;
    return false;
}

bool TRateBudget::Take(double cost, double burst, double perMs, uint32_t now) {
    if (left < 0) {
        left = burst;
        stamp = now;
    }
    left = std::min(burst, left + static_cast<double>(now - stamp) * perMs);
    stamp = now;
    if (left < cost)
        return false;
    left -= cost;
    return true;
}

bool TNetz::RecordWithinBudget(plat::SocketId connection) {
    if (!isHost || connection == 0 || connection == clientSocket)
        return true;
    return budgets[connection].records.Take(1, kSeatRecordBurst, kSeatRecordsPerSecond / 1000.0,
                                            plat::GetTickCount());
}

bool TNetz::ChatWithinBudget(const TNetRecord& r, plat::SocketId connection) {
    GuestBudgets& b = budgets[connection];
    const uint32_t now = plat::GetTickCount();
    // Spent only when both have room: a refused line costs the seat nothing.
    TRateBudget lines = b.chatLines, chars = b.chatChars;
    if (lines.Take(1, kChatLineBurst, kChatLinesPerMinute / 60000.0, now) &&
        chars.Take(static_cast<double>(std::max<size_t>(1, r.text.size())), kChatCharBurst,
                   kChatCharsPerMinute / 60000.0, now)) {
        b.chatLines = lines;
        b.chatChars = chars;
        return true;
    }
    ++b.chatRefused;
    // One line a second at most, however much chat comes.
    if (b.chatLogged == 0 || now - b.chatLogged >= 1000) {
        Log("Chat abgewiesen (zu viel) von Platz " + std::to_string(SeatOfConnection(connection)) + ": " +
            std::to_string(b.chatRefused) + " Zeilen");
        b.chatLogged = now == 0 ? 1 : now;
        b.chatRefused = 0;
    }
    return false;
}

bool TNetz::HoldReading(plat::SocketId connection) {
    // Half a record is always completed: its rest must not wait for the guard's time limit. One
    // place of the queue stays free for it.
    const auto held = recvBuffers.find(connection);
    if (held != recvBuffers.end() && !held->second.empty())
        return false;
    const int queued = QueuedFrom(inputQueue, connection);
    if (queued < kNetQueueMax - 1)
        return false;
    if (isHost && connection != clientSocket) {
        const int unread = static_cast<int>(plat::BytesWaiting(connection) / kNetRecordSize);
        if (queued + unread > kSeatBacklogMax) {
            CutOffGuest(connection, std::to_string(queued + unread) + " Nachrichten nicht abgearbeitet");
            return true;
        }
    }
    return true;
}

void TNetz::CutOffGuest(plat::SocketId connection, const std::string& why) {
    const int seat = SeatOfConnection(connection);
    Log("h_c_close: " + (seat != 0 ? "Platz " + std::to_string(seat) + ": " : std::string()) + why);
    // Its player learns it was dropped; what it still sends is read and thrown away until it goes.
    if (seat != 0)
        SendDropNotice(seat, connection);
    plat::CloseSocketWhenSent(connection);
    HostConnectionGone(connection);
}
