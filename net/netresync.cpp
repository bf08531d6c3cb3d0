// After a lost host: the check values of the seats' tokens, by which a substitute host knows the
// players coming back without ever holding their tokens; the moves of the hand, which the survivors
// compare so that no move made before the loss is lost; and a machine's own standstill, which no
// wait or silence limit counts against the others.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/controller.h"
#include "net/netz.h"
#include "platform/netsocket.h"
#include "platform/ticks.h"

namespace {

// SHA-256 of a short message (one or two blocks).
std::array<uint8_t, 32> Sha256(const uint8_t* message, size_t length) {
    static const uint32_t k[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::vector<uint8_t> m(message, message + length);
    m.push_back(0x80);
    while (m.size() % 64 != 56)
        m.push_back(0);
    const uint64_t bits = static_cast<uint64_t>(length) * 8;
    for (int i = 7; i >= 0; --i)
        m.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    auto rotr = [](uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
    for (size_t block = 0; block < m.size(); block += 64) {
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = static_cast<uint32_t>(m[block + 4 * i]) << 24 | static_cast<uint32_t>(m[block + 4 * i + 1]) << 16 |
                   static_cast<uint32_t>(m[block + 4 * i + 2]) << 8 | m[block + 4 * i + 3];
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        for (int i = 0; i < 64; ++i) {
            const uint32_t t1 = hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += hh;
    }
    std::array<uint8_t, 32> out{};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = static_cast<uint8_t>(h[i] >> (24 - 8 * j));
    return out;
}

bool IsDigestText(const std::string& t) {
    return t.size() == 32 && std::all_of(t.begin(), t.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

// --- Check values of the tokens -----------------------------------------------------------------

std::string TNetz::TokenDigest(uint64_t token) {
    // A label in front keeps these values apart from any other use of the hash.
    uint8_t message[16] = {'Z', 'Z', '-', 'S', 'E', 'A', 'T', ':'};
    for (int i = 0; i < 8; ++i)
        message[8 + i] = static_cast<uint8_t>(token >> (8 * i));
    const std::array<uint8_t, 32> d = Sha256(message, sizeof message);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        out += hex[d[i] >> 4];
        out += hex[d[i] & 15];
    }
    return out;
}

bool TNetz::DigestMatches(uint64_t token, const std::string& digest) {
    if (token == 0 || !IsDigestText(digest))
        return false;
    // Every character is looked at whatever the first difference: the time taken tells nothing.
    const std::string mine = TokenDigest(token);
    uint8_t diff = 0;
    for (size_t i = 0; i < mine.size(); ++i)
        diff |= static_cast<uint8_t>(mine[i] ^ digest[i]);
    return diff == 0;
}

void TNetz::SendSeatDigests() {
    if (!isHost)
        return;
    for (int s = 1; s <= seatSlots && s <= kNetSeats; ++s) {
        if (slots[s].tokenDigest.empty() || slots[s].state != nsClient)
            continue;
        TNetRecord r = MakeRecord(nkInfoPush, ipSeatDigest, nrAll, 4);
        r.valueA = s;
        r.text = slots[s].tokenDigest;
        SendOwn(r, 0);
    }
}

void TNetz::TakeSeatDigest(const TNetRecord& r) {
    if (!IsDigestText(r.text) || r.valueA < 1 || r.valueA > kNetSeats) {
        Refuse(r, clientSocket, "Msg abgewiesen (Pruefwert): ", false);
        return;
    }
    slots[r.valueA].tokenDigest = r.text;
}

// --- The moves of the hand ----------------------------------------------------------------------

void TNetz::NoteMovePlayed(const TNetRecord& r) {
    if (handMovesRound != cg.gs.roundCounter) {
        handMoves.clear();
        handMovesRound = cg.gs.roundCounter;
    }
    handMoves.push_back(r);
}

int TNetz::KnownMoveCount() const {
    const int played = handMovesRound == cg.gs.roundCounter ? static_cast<int>(handMoves.size()) : 0;
    return played + inputQueue.Count();
}

std::vector<TNetRecord> TNetz::KnownMovesFrom(int from) const {
    std::vector<TNetRecord> all;
    if (handMovesRound == cg.gs.roundCounter)
        all = handMoves;
    for (const TNetQueue::Entry& e : inputQueue.entries)
        all.push_back(e.record);
    if (from < 0 || from >= static_cast<int>(all.size()))
        return {};
    return std::vector<TNetRecord>(all.begin() + from, all.end());
}

void TNetz::SendMoveCount(plat::SocketId connection) {
    if (!connection)
        return;
    // Past the send cache: the count belongs to the recovery itself.
    TNetRecord r = MakeRecord(nkInfoPush, ipMoveCount, nrDirect, isHost ? 4 : 5);
    r.valueA = cg.gs.roundCounter;
    r.valueB = KnownMoveCount();
    LogRecord("send_msg ", r);
    SendOn(connection, r);
}

void TNetz::SendMovesFrom(int from, plat::SocketId connection) {
    for (TNetRecord r : KnownMovesFrom(from)) {
        r.route = isHost ? nrOne : nrToHost;
        r.data[1] = 1;  // sent again after a lost host
        LogRecord("send_msg ", r);
        SendOn(connection, r);
    }
}

void TNetz::TakeMoveCount(const TNetRecord& r, plat::SocketId connection) {
    const int known = KnownMoveCount();
    const bool sameHand = r.valueA == cg.gs.roundCounter && r.valueB >= 0;
    Log("Zuege der Runde: hier " + std::to_string(known) + ", dort " + std::to_string(r.valueB) +
        (sameHand ? "" : " (andere Runde)"));
    if (isHost) {
        const int seat = SeatOfConnection(connection);
        if (seat == 0)
            return;
        TNetSeat& s = slots[seat];
        if (sameHand && r.valueB > known) {
            // The guest knows moves this machine lacks: it sends them once it learns the count.
            s.movesOwed = true;
            SendMoveCount(connection);
            return;
        }
        if (sameHand && r.valueB < known)
            SendMovesFrom(r.valueB, connection);
        s.movesOwed = false;
        s.movesSynced = true;
        SendMoveCount(connection);  // the guest moves again once it has this
        return;
    }
    if (!isClient || connection != clientSocket)
        return;
    // A guest that knows more than its new host sends the rest, then its count again.
    if (sameHand && known > r.valueB) {
        SendMovesFrom(r.valueB, clientSocket);
        SendMoveCount(clientSocket);
        return;
    }
    moveSyncAwaited = false;
}

bool TNetz::TakeResentMove(const TNetRecord& r, plat::SocketId connection) {
    const int seat = SeatOfConnection(connection);
    if (seat == 0 || !slots[seat].movesOwed) {
        Refuse(r, connection, "Msg abgewiesen (Zug nicht erwartet): ", false);
        return false;
    }
    // It is a move of the hand as it was played before the loss (any seat's, the lost host's among
    // them): it is played in its place in the order, without the test of the mover's connection.
    TNetRecord move = r;
    move.data[1] = 0;
    QueueRecord(inputQueue, move, 0, 0);
    return true;
}

// --- Own standstill -----------------------------------------------------------------------------

void TNetz::ForgiveOwnStall(uint32_t now) {
    const uint32_t gap = now - lastTickAt;
    Log("Eigener Stillstand: " + std::to_string(gap) + " ms.");
    Note("own stall");
    // The waits for others start again from now, less what they had counted before the stop: the
    // players coming back to a substitute host, the answer of a lost host's address, the move the
    // host times for a remote seat. The silence of a seat and of a connection without a seat is
    // judged by what came meanwhile, which is read before (a live peer's keep-alives wait unread).
    auto shift = [&](uint32_t& stamp) {
        stamp += gap;
        if (static_cast<int32_t>(now - stamp) < 0)
            stamp = now;
    };
    if (recoveryRunning)
        shift(recoveryStart);
    if (hostProbe)
        shift(hostProbeStart);
    if (watchSeat != 0)
        shift(watchStart);
}
