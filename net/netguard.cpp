// The host's guard against connections that would hold it: a cap on connections without a seat,
// a time limit for taking a seat and for completing a record, and a limit on refused records per
// connection, whose log lines are also thinned out so that no peer can fill the protocol log.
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
