// Peers that send garbage: a raw socket talks to a listening host, a raw listener serves a joining
// guest. Every bad record is refused with its log line and leaves the table as it was.
#include <random>

#include "tests/net/nettest.h"
#include "tests/support/fakes.h"

namespace {

// Copies of the values a refused record could disturb, held by value so that the live table can
// move on. Seats run from 1 to 8; entry 0 of each array is neither filled nor compared.
struct TableSnapshot {
    uint8_t state[9];
    std::string name[9];
    std::string checksum[9];
    int chat[9];
    int ownSeat, inputs, cached, limits;
    explicit TableSnapshot(const TNetz& n) {
        for (int s = 1; s <= 8; ++s) {
            state[s] = n.slots[s].state;
            name[s] = n.slots[s].name;
            checksum[s] = n.slots[s].checksum;
            chat[s] = n.slots[s].chatCount;
        }
        ownSeat = n.ownSeat;
        inputs = n.inputQueue.Count();
        cached = n.sendCache.Count();
        limits = n.limitCount;
    }
    // Takes a second snapshot and compares field by field. The checks are EXPECT, so one run
    // reports each field that changed, with the case and seat it belongs to.
    void ExpectSame(const TNetz& n, const std::string& what) const {
        const TableSnapshot now(n);
        for (int s = 1; s <= 8; ++s) {
            EXPECT_EQ(now.state[s], state[s]) << what << " seat " << s;
            EXPECT_EQ(now.name[s], name[s]) << what << " seat " << s;
            EXPECT_EQ(now.checksum[s], checksum[s]) << what << " seat " << s;
            EXPECT_EQ(now.chat[s], chat[s]) << what << " seat " << s;
        }
        EXPECT_EQ(now.ownSeat, ownSeat) << what;
        EXPECT_EQ(now.inputs, inputs) << what;
        EXPECT_EQ(now.cached, cached) << what;
        EXPECT_EQ(now.limits, limits) << what;
    }
};

struct BadInput {
    std::string what;
    std::vector<uint8_t> bytes;
    // The start of the expected log line: the tests accept a line only if this text stands at its
    // position 0.
    std::string logLine;
    // True if the record must also cost the sender its connection, false if it is merely refused
    // and the connection stays open.
    bool closes;
};

std::vector<uint8_t> Bytes(const TNetRecord& r) {
    const TNetRecordBytes b = WriteNetRecord(r);
    return {b.begin(), b.end()};
}

// Records a seated peer (seat 3) might send the host with a seat that is not its own or none.
std::vector<BadInput> HostileForHost() {
    std::vector<BadInput> cases;
    // The base for the cases below: each works on a copy with one field changed, so a refusal can
    // be traced to that field.
    TNetRecord chat = PeerRecord(nkChat, 1, nrToHost);
    chat.text = "hallo";
    TNetRecord r = chat;
    r.magic = 4711;
    cases.push_back({"wrong magic", Bytes(r), "Fehlerhafte Msg empfangen: ", true});
    r = chat;
    r.tailMagic = 54320;
    cases.push_back({"wrong tail", Bytes(r), "Fehlerhafte Msg empfangen: ", true});
    r = chat;
    r.magic = kNoticeBox;
    cases.push_back({"notice on a local table", Bytes(r), "Fehlerhafte Msg empfangen: ", true});
    // Seats just outside 1 to 8 on both sides, plus a negative one and the largest value of a
    // signed byte. All four survive the cast to int8_t unchanged.
    for (int seat : {0, 9, -1, 127}) {
        const std::string n = std::to_string(seat);
        r = PeerRecord(nkChat, 2, nrToHost);
        r.data[0] = static_cast<int8_t>(seat);
        cases.push_back({"chat seat " + n, Bytes(r), "Msg abgewiesen (Platznummer)", false});
        for (uint8_t sub : {ipTimeLimit, ipChecksum, ipPlayerInfo}) {
            r = PeerRecord(nkInfoPush, sub, nrToHost);
            r.data[0] = static_cast<int8_t>(seat);
            r.text = "x";
            cases.push_back(
                {"infopush " + std::to_string(sub) + " seat " + n, Bytes(r), "Msg abgewiesen (Platznummer)", false});
        }
        r = PeerRecord(nkSynchronize, syState, nrToHost);
        // This kind carries its seat in valueA, not in data[0] as the chat and info records above
        // do.
        r.valueA = seat;
        cases.push_back({"state seat " + n, Bytes(r), "Msg abgewiesen (Platznummer)", false});
        // Seat 0 in a join request means any free seat, so it is a valid request and no case here.
        if (seat != 0) {
            r = JoinRequest(seat, "Neu");
            cases.push_back({"join seat " + n, Bytes(r), "Msg abgewiesen (Platznummer)", false});
        }
    }
    r = chat;
    r.kind = 99;
    cases.push_back({"unknown kind", Bytes(r), "Msg abgewiesen (unbekannte Art)", false});
    r = PeerRecord(nkInfoPush, ipPlayerInfo, nrToHost);
    // Seat 2 is in range but the sender sits at 3, so this passes the number check and must fail
    // on ownership, with a different log line.
    r.data[0] = 2;
    r.text = "Falsch";
    cases.push_back({"player info about another seat", Bytes(r), "Msg abgewiesen (fremder Platz)", false});
    r = PeerRecord(nkInfoPush, ipKick, nrToHost);
    r.valueA = 2;
    cases.push_back({"kick from a guest", Bytes(r), "Msg abgewiesen (fremder Platz)", false});
    r = PeerRecord(nkChat, 2, nrToHost);
    r.data[0] = 2;
    cases.push_back({"chat for another seat", Bytes(r), "Msg abgewiesen (fremder Platz)", false});
    return cases;
}

class NetHostile : public NetTable {
protected:
    void SetUp() override {
        NetTable::SetUp();
        // Anna joins first and takes seat 2, so the raw peer, which asks for any seat, ends up at
        // 3. The tests rely on these numbers.
        honest = &Join("Anna");
        SeatRawPeer(0);
    }
    // The raw peer on a fresh connection, asking for `seat` (0: any), seated at seat 3.
    void SeatRawPeer(int seat) {
        // Seat 3 must be free before this is called: the wait below would otherwise be met at once
        // by the old connection's seat. A failed ASSERT leaves only this helper, so callers in a
        // test body check HasFatalFailure.
        raw = std::make_unique<RawPeer>();
        ASSERT_TRUE(raw->Connect(port));
        ASSERT_TRUE(raw->Send(JoinRequest(seat, "Raw")));
        ASSERT_TRUE(PollUntil([&] { return H().slots[3].state == nsClient; }));
        Settle(30);
    }
    // The honest guest still talks with the host.
    void ExpectTableAlive(const std::string& what) {
        // The caller's text makes the line unique, so a chat line from an earlier check cannot
        // satisfy the wait.
        const std::string line = "noch da " + what;
        ASSERT_TRUE(honest->netz.SendChat(line));
        EXPECT_TRUE(PollUntil([&] { return Contains(H().uiCalls, line) && Contains(honest->netz.uiCalls, line); }))
            << what;
    }
    LoggedNetz* honest = nullptr;
    std::unique_ptr<RawPeer> raw;
};

TEST_F(NetHostile, EveryBadRecordIsRefusedAndChangesNothing) {
    // Refusals on the current connection that leave it open; it goes back to 0 with each new
    // connection.
    int refusedHere = 0;
    for (const BadInput& c : HostileForHost()) {
        SCOPED_TRACE(c.what);
        // A connection writes only a few refusal lines a second and is closed after a few more:
        // each case must show its line, so the peer comes back on a fresh connection in time.
        if (refusedHere == kRefusalLinesPerSecond) {
            plat::CloseSocket(raw->socket);
            raw->closed = true;
            // The host has to notice the closed socket first, or SeatRawPeer would take the old
            // occupant of seat 3 for the new one.
            ASSERT_TRUE(PollUntil([&] { return H().slots[3].state == nsFree; }));
            SeatRawPeer(3);
            ASSERT_FALSE(HasFatalFailure());
            refusedHere = 0;
        }
        // Taken after any reconnect, since rejoining changes the slots itself.
        const TableSnapshot before(H());
        // Many cases share the same log text. Searching only from this index on keeps a line of an
        // earlier case from counting for this one.
        const size_t lines = host->log.size();
        ASSERT_TRUE(raw->Send(c.bytes));
        ASSERT_TRUE(PollUntil([&] {
            return std::any_of(host->log.begin() + static_cast<long>(lines), host->log.end(),
                               [&](const std::string& l) { return l.find(c.logLine) == 0; });
        }));
        if (c.closes) {
            EXPECT_TRUE(PollUntil([&] { return raw->closed; }));
            // The peer lost its seat with its connection; then it comes back for the next case.
            EXPECT_EQ(H().slots[3].state, nsFree);
            // No snapshot comparison in this branch: losing the connection frees the seat, so the
            // table does change.
            SeatRawPeer(3);
            ASSERT_FALSE(HasFatalFailure());
            refusedHere = 0;
            continue;
        }
        ++refusedHere;
        // Leaves time for a late effect of the record to show before the snapshots are compared.
        Settle(30);
        before.ExpectSame(H(), c.what);
        EXPECT_FALSE(raw->closed);
    }
    ExpectTableAlive("nach allem");
}

TEST_F(NetHostile, MovesFromNoSeatAndForAnotherSeatAreNotPlayed) {
    // Connects but sends no join request, so the host has no seat to tie its records to.
    RawPeer stranger;
    ASSERT_TRUE(stranger.Connect(port));
    TNetRecord move = PeerRecord(nkInput, 1, nrToHost);
    move.valueA = 3;
    ASSERT_TRUE(stranger.Send(move));
    ASSERT_TRUE(PollUntil([&] { return Contains(host->log, "Msg abgewiesen (ohne Platz)"); }));
    EXPECT_FALSE(H().HasQueuedInput());

    // The raw peer holds seat 3, but seat 2 is on turn.
    ASSERT_TRUE(raw->Send(move));
    // A move from a seated peer is queued on arrival whoever is on turn; the turn is checked only
    // when the move is popped.
    ASSERT_TRUE(PollUntil([&] { return H().HasQueuedInput(); }));
    // akspieler counts seats in the local order, so network seat 2 is converted first.
    cg.gs.akspieler = NetToLocalSeatFor(2, 1, 4);
    // The pop logs and drops the move and hands back an empty record, so the game never sees it.
    EXPECT_EQ(H().PopQueuedInput().kind, nkEmpty);
    EXPECT_TRUE(Contains(host->log, "Zug verworfen (nicht am Zug)"));
    Settle();
    // The dropped move must not have been passed on to the other guest either.
    EXPECT_FALSE(honest->netz.HasQueuedInput());
    ExpectTableAlive("nach den Zuegen");
}

TEST_F(NetHostile, HalfARecordThenCloseAndRandomBytes) {
    const TNetRecordBytes b = WriteNetRecord(JoinRequest(0, "Halb"));
    RawPeer half;
    ASSERT_TRUE(half.Connect(port));
    ASSERT_TRUE(half.Send(std::vector<uint8_t>(b.begin(), b.begin() + 122)));
    // Waits until the host holds the 122 bytes, so that the close really hits a half-read record.
    ASSERT_TRUE(PollUntil([&] { return Contains(host->log, "NACHRICHT! 122 Byte"); }));
    plat::CloseSocket(half.socket);
    half.closed = true;
    Settle();
    // A new connection starts from nothing: its record is whole and seated.
    RawPeer next;
    ASSERT_TRUE(next.Connect(port));
    ASSERT_TRUE(next.Send(JoinRequest(0, "Ganz")));
    // Seats 1 to 3 belong to the host, Anna and the raw peer, and the half record seated nobody,
    // so the newcomer gets 4.
    ASSERT_TRUE(PollUntil([&] { return H().slots[4].state == nsClient; }));
    EXPECT_EQ(H().slots[4].name, "Ganz");

    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<uint8_t> noise(64 * 1024);
    for (uint8_t& x : noise)
        x = static_cast<uint8_t>(random());
    // Taken once "Ganz" is seated, so that join does not count as a change made by the noise.
    const TableSnapshot before(H());
    RawPeer noisy;
    ASSERT_TRUE(noisy.Connect(port));
    ASSERT_TRUE(noisy.Send(noise));
    ASSERT_TRUE(PollUntil([&] { return noisy.closed; }));
    EXPECT_TRUE(Contains(host->log, "Fehlerhafte Msg empfangen: "));
    Settle();
    before.ExpectSame(H(), "noise");
    ExpectTableAlive("nach dem Rauschen");
}

TEST_F(NetHostile, LengthBytesOf255AreCutToTheirFields) {
    TNetRecord chat = PeerRecord(nkChat, 1, nrToHost);
    chat.sender = "Raw";
    TNetRecordBytes b = WriteNetRecord(chat);
    // Bytes 37 to 220 are the 184 characters of the text, with its length byte at 36; the sender's
    // length byte is at 221. Both lengths then claim 255, more than either field holds.
    std::fill(b.begin() + 37, b.begin() + 221, 'x');
    b[36] = 255;
    b[221] = 255;
    ASSERT_TRUE(raw->Send(std::vector<uint8_t>(b.begin(), b.end())));
    ASSERT_TRUE(PollUntil([&] { return Contains(H().uiCalls, "chat Raw"); }));
    const auto entry = std::find_if(H().uiCalls.begin(), H().uiCalls.end(),
                                    [](const std::string& l) { return l.rfind("chat Raw", 0) == 0; });
    // Name: the 18 sender bytes with their codes below 32 made blanks; the line: the whole text
    // field of 184 characters, so the entry is the 204 the list takes.
    EXPECT_EQ(*entry, "chat Raw" + std::string(15, ' ') + ": " + std::string(184, 'x'));
}

// A guest served by a raw listener that answers its join and then sends garbage.
class NetHostileHost : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpZurizudTable();
        ASSERT_TRUE(guest.netz.ConnectAsClient(server.port, "127.0.0.1", false));
        // The first record is the guest's join request; the answer goes out only after it has
        // arrived.
        ASSERT_TRUE(PollUntil([&] { return server.peer.Records().size() >= 1; }));
        TNetRecord answer = PeerRecord(nkJoinAnswer, 1, nrOne);
        answer.data[0] = 2;
        answer.text = "Teilnahme erfolgreich, Spielernr.:2";
        answer.sender = GetGameId();
        ASSERT_TRUE(server.peer.Send(answer));
        ASSERT_TRUE(PollUntil([&] { return guest.netz.ownSeat == 2; }));
    }
    // Declared before the guest, so the guest is destroyed first, while its server still exists.
    RawListener server;
    LoggedNetz guest{"Gast"};
};

TEST_F(NetHostileHost, BadRecordsFromTheHostAreRefused) {
    std::vector<BadInput> cases;
    for (int seat : {0, 9, -1, 127}) {
        TNetRecord r = PeerRecord(nkStatusPush, spDisconnect, nrAll);
        r.valueA = seat;
        cases.push_back({"disconnect " + std::to_string(seat), Bytes(r), "Msg abgewiesen (Platznummer)", false});
        r = PeerRecord(nkInfoPush, ipPlayerInfo, nrAll);
        r.data[0] = static_cast<int8_t>(seat);
        cases.push_back({"player info " + std::to_string(seat), Bytes(r), "Msg abgewiesen (Platznummer)", false});
    }
    // 40 joins the list as a plain positive number that fits the signed byte but is no seat.
    for (int seat : {0, 9, -1, 127, 40}) {
        TNetRecord r = PeerRecord(nkJoinAnswer, 1, nrOne);
        r.data[0] = static_cast<int8_t>(seat);
        // The game id is filled in as in the good answer of SetUp, leaving the seat as the field
        // at fault.
        r.sender = GetGameId();
        cases.push_back({"join answer seat " + std::to_string(seat), Bytes(r), "Msg abgewiesen (Platznummer)", false});
    }
    TNetRecord r = PeerRecord(nkChat, 1, nrAll);
    r.magic = kNoticeDialog;
    // Must stay the last case: it ends the connection, and the loop does not reconnect.
    cases.push_back({"notice", Bytes(r), "Fehlerhafte Msg empfangen: ", true});
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.what);
        const TableSnapshot before(guest.netz);
        const size_t lines = guest.log.size();
        ASSERT_TRUE(server.peer.Send(c.bytes));
        ASSERT_TRUE(PollUntil([&] {
            return std::any_of(guest.log.begin() + static_cast<long>(lines), guest.log.end(),
                               [&](const std::string& l) { return l.find(c.logLine) == 0; });
        }));
        if (c.closes) {
            EXPECT_TRUE(PollUntil([&] { return server.peer.closed; }));
            // The guest leaves the game by itself, and the notice text must not have reached its
            // user interface.
            EXPECT_FALSE(guest.netz.isClient);
            EXPECT_FALSE(Contains(guest.netz.uiCalls, "notice"));
        } else {
            before.ExpectSame(guest.netz, c.what);
        }
    }
}

TEST(NetPrivacy, APrivateTagNeverReachesTheProtocolLog) {
    TempProgramFolder folder;
    auto app = MakeTestApp(false);
    SetUpZurizudTable();
    PrivateGamesOn() = [] { return true; };
    TNetz host, guest;
    host.bindAddress = guest.bindAddress = "127.0.0.1";
    // Port 0 lets the system pick a free port; the guest reads the real one from the listening
    // socket below.
    host.hostPort = 0;
    host.playerName = "Hanna<KEY0000001>";
    // The name has 21 characters, so the cut leaves "Gastgeber<KEY00000", a tag without its
    // closing bracket. It must be removed in this form too.
    guest.playerName = "Gastgeber<KEY0000002>";  // cut to 18 in a chat record's sender
    ASSERT_TRUE(host.StartHost(1, false));
    ASSERT_TRUE(guest.ConnectAsClient(plat::LocalPort(host.ServerSocket()), "127.0.0.1", false));
    ASSERT_TRUE(PollUntil([&] { return guest.ownSeat == 2 && guest.slots[1].name == "Hanna"; }));
    ASSERT_TRUE(guest.SendChat("hallo"));
    ASSERT_TRUE(PollUntil([&] { return Contains(host.uiCalls, ": hallo"); }));
    EXPECT_EQ(host.slots[2].name, "Gastgeber");
    // The hook is shared by the whole process, so it is put back for the tests that follow.
    PrivateGamesOn() = nullptr;
    const std::string log = folder.Read("proto3.txt");
    // Shows that the log was written and holds the join; without this an empty log would pass the
    // next check.
    EXPECT_NE(log.find("JOINREQ"), std::string::npos);
    // "KEY00" is short enough to match both full tags and the cut one.
    EXPECT_EQ(log.find("KEY00"), std::string::npos);
}

}  // namespace
