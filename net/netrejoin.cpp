// A dropped player back at its own seat: the host hands every seated guest a random token with its
// seat; a guest the host dropped in a running match may connect again and ask for its seat with
// that token. The host checks it, keeps the connection waiting while the computer plays the seat to
// the end of the hand, and at the start of the next hand gives the seat back: the returning
// machine gets what a machine joining between hands needs (the game information, the players, the
// match's hands and totals, the game start) and then the next deck as every guest does.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/controller.h"
#include "net/netz.h"
#include "platform/netsocket.h"
#include "platform/ticks.h"

uint64_t TNetz::NewSeatToken() {
    // From the operating system's random source: the program's own is seeded and could be guessed.
    std::random_device device;
    uint64_t token = 0;
    while (token == 0)
        token = static_cast<uint64_t>(device()) << 32 | static_cast<uint64_t>(device());
    return token;
}

bool TNetz::TokensEqual(uint64_t a, uint64_t b) {
    // Every byte is looked at whatever the first difference: the time taken tells nothing.
    uint8_t diff = 0;
    for (int i = 0; i < 8; ++i)
        diff |= static_cast<uint8_t>((a >> (8 * i)) ^ (b >> (8 * i)));
    return diff == 0;
}

int TNetz::ComingBackSeat(plat::SocketId connection) const {
    if (!connection)
        return 0;
    for (int s = 1; s <= kNetSeats; ++s)
        if (slots[s].rejoinConnection == connection)
            return s;
    return 0;
}

int TNetz::SeatsComingBack() const {
    int n = 0;
    for (int s = 1; s <= kNetSeats; ++s)
        n += slots[s].rejoinConnection != 0 ? 1 : 0;
    return n;
}

void TNetz::HandleRejoinRequest(const TNetRecord& r, plat::SocketId connection, uint64_t token) {
    const int s = r.data[0];
    // Checked against the token's check value: a substitute host knows only that.
    const bool ok = s >= 1 && s <= seatSlots && s <= kNetSeats && s != ownSeat && slots[s].state == nsDropped &&
                    slots[s].rejoinConnection == 0 && DigestMatches(token, slots[s].tokenDigest);
    TNetRecord a = MakeRecord(nkJoinAnswer, 0, nrOne, 4);
    if (!ok) {
        // A wrong token, one used already, or a seat nobody left: refused as any bad join is.
        Refuse(r, connection, "Msg abgewiesen (Platz nicht zurueckgegeben): ", false);
        a.sub = 4;
        a.text = "Verbindung verloren.";
        SendRecord(a, connection);
        return;
    }
    // The token is spent; the returning player gets a new one with the seat.
    TNetSeat& seat = slots[s];
    seat.token = NewSeatToken();
    seat.tokenDigest = TokenDigest(seat.token);
    ForgetConnection(connection);  // it waits for the next hand: no seatless limit
    seat.rejoinConnection = connection;
    Log("Platz " + std::to_string(s) + " kommt zur naechsten Runde zurueck.");
    Note("seat coming back " + std::to_string(s));
    a.sub = 1;
    a.data[0] = static_cast<int8_t>(s);
    a.text = "Teilnahme erfolgreich, Spielernr.:" + std::to_string(s);
    a.sender = GetGameId();
    PutRecordToken(a, seat.token);
    SendRecord(a, connection);
    // The table as it stands, for the waiting room the returning player sees until the next hand.
    TNetRecord info = MakeRecord(nkInfoPush, ipGameInfo, nrOne, 4);
    info.data[1] = static_cast<int8_t>(ownSeat);
    info.text = ui.GameDescription ? ui.GameDescription().substr(0, kRecordTextMax) : std::string();
    SendOwn(info, connection);
}

void TNetz::GiveBackSeats() {
    if (!isHost || phase < 2 || SeatsComingBack() == 0)
        return;
    const uint32_t now = plat::GetTickCount();
    // The match as this machine has it after the hand just played: its summary names the same.
    std::string state = std::to_string(cg.gs.roundCounter) + ";" +
                        std::to_string(LocalToNetSeatFor(cg.gs.akspieler, ownSeat, cg.seatCount)) + ";" +
                        std::to_string(LocalToNetSeatFor(cg.gs.dealer, ownSeat, cg.seatCount));
    for (int net = 1; net <= cg.seatCount && net <= kNetSeats; ++net) {
        const int local = NetToLocalSeatFor(net, ownSeat, cg.seatCount);
        state += ";" + std::to_string(local >= 1 && local <= kMaxSeats ? cg.gs.totals[local] : 0);
    }
    std::vector<int> back;
    for (int s = 1; s <= kNetSeats; ++s) {
        TNetSeat& seat = slots[s];
        const plat::SocketId c = seat.rejoinConnection;
        if (!c)
            continue;
        seat.rejoinConnection = 0;
        if (seat.state != nsDropped || !plat::SocketOpen(c)) {
            Log("Platz " + std::to_string(s) + " nicht zurueckgegeben: Verbindung weg.");
            plat::CloseSocket(c);
            recvBuffers.erase(c);
            ForgetConnection(c);
            continue;
        }
        seat.state = nsClient;
        seat.socket = c;
        seat.lastTick = now;
        seat.ready = true;
        // It starts from this machine's state: the comparison after this exchange finds them alike.
        if (ownSeat >= 1 && ownSeat <= kNetSeats)
            seat.checksum = slots[ownSeat].checksum;
        Log("Platz " + std::to_string(s) + " zurueck: " + MaskPrivateTag(seat.name));
        Note("seat back " + std::to_string(s));
        back.push_back(s);
    }
    if (back.empty())
        return;
    EnsureSubstitute();
    // Every guest sees the seat taken again; the returning one also its options and seats.
    SendGameInfo();
    SendSeatDigests();
    for (int s : back) {
        const plat::SocketId c = slots[s].socket;
        SendPlayerInfo(true, s);
        TNetRecord st = MakeRecord(nkInfoPush, ipRejoin, nrOne, 4);
        st.text = state.substr(0, kRecordTextMax);
        SendOwn(st, c);
        TNetRecord start = MakeRecord(nkStatusPush, spGameStart, nrOne);
        start.valueA = 0;
        SendOwn(start, c);
    }
    Event(2);
}

void TNetz::TakeRejoinState(const TNetRecord& r) {
    if (!rejoinAwaited) {
        Refuse(r, clientSocket, "Msg abgewiesen (kein Platz zurueck erwartet): ", false);
        return;
    }
    // "hands;turn;dealer;totals...": whole numbers, the seats within the table.
    std::vector<long long> v;
    const std::string& t = r.text;
    size_t i = 0;
    bool ok = !t.empty();
    while (ok && i <= t.size()) {
        size_t j = t.find(';', i);
        if (j == std::string::npos)
            j = t.size();
        const std::string part = t.substr(i, j - i);
        size_t k = part.size() > 0 && part[0] == '-' ? 1 : 0;
        ok = part.size() > k && part.size() <= 11;
        for (; ok && k < part.size(); ++k)
            ok = part[k] >= '0' && part[k] <= '9';
        if (ok)
            v.push_back(std::stoll(part));
        i = j + 1;
    }
    const int seats = static_cast<int>(v.size()) - 3;
    ok = ok && seats >= 2 && seats <= kNetSeats && v[0] >= 0 && v[0] <= 100000 && v[1] >= 1 && v[1] <= seats &&
         v[2] >= 1 && v[2] <= seats;
    for (int s = 0; ok && s < seats; ++s)
        ok = v[3 + s] >= INT32_MIN && v[3 + s] <= INT32_MAX;
    if (!ok) {
        Refuse(r, clientSocket, "Msg abgewiesen (Spielstand): ", false);
        return;
    }
    rejoinAwaited = false;
    rejoinStateHeld = true;
    rejoinRound = static_cast<int32_t>(v[0]);
    rejoinTurn = static_cast<int32_t>(v[1]);
    rejoinDealer = static_cast<int32_t>(v[2]);
    rejoinTotals.assign(v.begin() + 3, v.end());
    Log("Spielstand zur Rueckkehr: " + r.text);
    Note("rejoin state " + r.text);
}
