// A host and guests over loopback: joining, relaying, framing, sending and the resend cache.
#include "core/cardsort.h"
#include "core/pile.h"
#include "platform/encoding.h"
#include "tests/net/nettest.h"

namespace {

using NetJoin = NetTable;

// The host holds seat 1, so the guests' expected seats count up from 2. Each guest is checked from
// both ends: the seat it took from the join answer, and the state the host keeps in the slot of
// the same number.
TEST_F(NetJoin, SeatsInJoinOrderTheFirstJoinerIsSubstitute) {
    LoggedNetz& a = Join("Anna");
    LoggedNetz& b = Join("Bert");
    LoggedNetz& c = Join("Carl");
    const std::string deg(1, '\xB0');
    int seat = 2;
    for (LoggedNetz* g : {&a, &b, &c}) {
        EXPECT_EQ(g->netz.ownSeat, seat);
        EXPECT_TRUE(Contains(g->log, "c_read JOINRESP,  z" + deg + ":" + std::to_string(seat) + ",  i" + deg +
                                         ":*,  i^:*,  s:Teilnahme erfolgreich, Spielernr.:" + std::to_string(seat) +
                                         ",  sht:canas"));
        EXPECT_EQ(H().slots[seat].state, nsClient);
        ++seat;
    }
    EXPECT_EQ(H().slots[2].name, "Anna");
    // "Substitute" belongs to a single guest, the one in seat 2; the status text below marks it
    // with "(E)".
    EXPECT_TRUE(H().slots[2].substitute);
    EXPECT_FALSE(H().slots[3].substitute);
    EXPECT_FALSE(H().slots[4].substitute);
    // The first 60 characters end exactly after the line of seat 3, so Carl's line and whatever
    // follows it are left out of the comparison. The tail is compared separately, by its last 16
    // characters.
    EXPECT_EQ(H().statusText.substr(0, 60), "[Host .1] syncs:0\r\r.1(1) host\r.2(2) client (E)\r.3(3) client\r");
    EXPECT_EQ(H().statusText.substr(H().statusText.size() - 16), ") cachecount: 0\r");
    // The last joiner learnt the others from the host.
    EXPECT_EQ(c.netz.slots[1].name, "Hanna");
    EXPECT_EQ(c.netz.slots[2].name, "Anna");
    EXPECT_EQ(c.netz.slots[3].name, "Bert");
}

// The two kinds of message travel differently: chat goes through the host to everyone, its sender
// included, while a move waits in the host's input queue and goes on only after the host's game
// has accepted it.
TEST_F(NetJoin, ChatReachesEveryGuestOnceAMoveEveryOtherGuest) {
    LoggedNetz& a = Join("Anna");
    LoggedNetz& b = Join("Bert");
    LoggedNetz& c = Join("Carl");
    ASSERT_TRUE(a.netz.SendChat("Hallo"));
    ASSERT_TRUE(PollUntil([&] { return Contains(c.netz.uiCalls, "chat Anna: Hallo"); }));
    // The poll stops at the first arrival at Carl's end. The extra time lets a late or doubled
    // copy come in, so that the counts of exactly one mean something.
    Settle();
    for (LoggedNetz* g : {&a, &b, &c})
        EXPECT_EQ(CountOf(g->netz.uiCalls, "chat Anna: Hallo"), 1);
    EXPECT_EQ(CountOf(H().uiCalls, "chat Anna: Hallo"), 1);

    ASSERT_TRUE(b.netz.SendInput(2, 7, 0));
    ASSERT_TRUE(PollUntil([&] { return H().HasQueuedInput(); }));
    cg.gs.akspieler = NetToLocalSeatFor(3, 1, 4);  // Bert is on turn on the host
    const TNetRecord move = H().PopQueuedInput();
    EXPECT_EQ(move.kind, nkInput);
    EXPECT_EQ(move.valueA, 7);
    H().RelayAcceptedInput();  // the game took it: now it goes on to the other guests
    ASSERT_TRUE(PollUntil([&] { return a.netz.HasQueuedInput() && c.netz.HasQueuedInput(); }));
    Settle();
    // The mover has already made this move at its own table; an echo would make it play the move
    // twice.
    EXPECT_FALSE(b.netz.HasQueuedInput());
    EXPECT_EQ(a.netz.inputQueue.Count(), 1);
    // The record carries the network code of the move kind, not the local kind 2 passed to
    // SendInput.
    EXPECT_EQ(a.netz.PopQueuedInput().sub, MoveKindToNetCode(2));
}

// Seat 2 is free in every case. A newcomer gets the wanted seat if it is free, otherwise the
// lowest free one: wanting 3 while 3 is taken gives 2. A rejoin gets exactly the seat it names,
// free or dropped, or 0: wanting 4 while a client sits there is refused although 2 and 3 are free.
TEST_F(NetJoin, FreeSeatAndRejoinTables) {
    TNetz& h = H();
    const struct {
        uint8_t state3, state4;  // slots 3 and 4 before
        int wanted;
        bool rejoin;
        int result;
    } cases[] = {
        {nsFree, nsFree, 3, false, 3},   {nsFree, nsFree, 0, false, 2},    {nsClient, nsFree, 3, false, 2},
        {nsFree, nsDropped, 4, true, 4}, {nsFree, nsDropped, 4, false, 2}, {nsFree, nsClient, 4, true, 0},
        {nsFree, nsFree, 3, true, 3},    {nsFree, nsFree, 0, true, 0},
    };
    for (const auto& c : cases) {
        // TakeFreeSeat marks the seat it gives as nsClient, so each case has to start from an
        // empty table again.
        h.FreeAllSlots();
        h.slots[1].state = nsHost;
        h.slots[3].state = c.state3;
        h.slots[4].state = c.state4;
        EXPECT_EQ(h.TakeFreeSeat(c.wanted, c.rejoin), c.result) << c.wanted << " " << c.rejoin;
        // A result of 0 is a refusal and names no seat, so there is no slot to look at.
        if (c.result > 0) {
            EXPECT_EQ(h.slots[c.result].state, nsClient);
        }
    }
}

// During the wait a player comes back with the token whose check value the lost host announced;
// without it (a stranger, or a wrong token) the seat stays for its player.
TEST_F(NetJoin, RejoinDuringAndAfterTheRecoveryWait) {
    const uint64_t token = 0x1234567890abcdefull;
    const struct {
        bool recovery;
        uint64_t presented;
        uint8_t sub;
        // Answer 1 seats the player and answer 4 refuses it during the wait, here for no token and
        // for one that is wrong in a single bit. Answer 3 is the refusal when no wait is running.
        // In each refusal the seat stays dropped rather than becoming free.
        uint8_t state4After;
    } cases[] = {{true, token, 1, nsClient}, {true, 0, 4, nsDropped}, {true, token ^ 1, 4, nsDropped},
                 {false, 0, 3, nsDropped}};
    for (const auto& c : cases) {
        H().phase = 2;
        H().slots[4].state = nsDropped;
        // The slot keeps only the digest of the token, while the join request carries the token
        // itself; the host has to digest what it receives before it can compare.
        H().slots[4].tokenDigest = TNetz::TokenDigest(token);
        H().recoveryRunning = c.recovery;
        H().recoveryKind = 1;
        RawPeer p;
        ASSERT_TRUE(p.Connect(port));
        TNetRecord join = JoinRequest(4, "Dora", true);
        PutRecordToken(join, c.presented);
        ASSERT_TRUE(p.Send(join));
        ASSERT_TRUE(PollUntil([&] {
            for (const TNetRecord& r : p.Records())
                if (r.kind == nkJoinAnswer)
                    return true;
            return false;
        }));
        const std::vector<TNetRecord> got = p.Records();
        const auto answer =
            std::find_if(got.begin(), got.end(), [](const TNetRecord& r) { return r.kind == nkJoinAnswer; });
        EXPECT_EQ(answer->sub, c.sub);
        if (c.sub == 3) {
            EXPECT_EQ(answer->text, plat::W1252("Teilnahme nicht möglich. Spiel läuft schon."));
        }
        EXPECT_EQ(H().slots[4].state, c.state4After);
        // The next case uses the same seat 4 with a new peer, so the wait and the link to this
        // peer's connection are cleared by hand.
        H().recoveryRunning = false;
        H().slots[4].socket = 0;
    }
}

TEST_F(NetJoin, AGuestOfAnotherGameRefusesTheAnswerAndItsSeatIsFreeAgain) {
    auto guest = std::make_unique<LoggedNetz>("Otto");
    ASSERT_TRUE(guest->netz.ConnectAsClient(port, "127.0.0.1", false));
    ASSERT_TRUE(PollUntil([&] { return H().slots[2].state == nsClient; }));
    // The host has answered with its id; the guest, whose game is Skat, reads the answer next.
    cg.gameType = gtSkat;
    // Host and guest run in one process and share cg. The game may therefore change only after the
    // host has given the seat; changed earlier, it would alter the host's answer too and the two
    // would agree.
    cg.gs.optionsGameType = gtSkat;
    ASSERT_TRUE(PollUntil([&] { return Contains(guest->netz.uiCalls, "message 3"); }));
    EXPECT_FALSE(guest->netz.isClient);
    EXPECT_EQ(guest->netz.ownSeat, 0);
    // The refusal happens at the guest, after the host has already seated it. The host frees the
    // seat only when it notices that the guest has gone, hence the poll.
    EXPECT_TRUE(PollUntil([&] { return H().slots[2].state == nsFree; }));
}

TEST_F(NetJoin, StartHostTwiceAndAFailedStartRollsBack) {
    // A second start on a running host reports false but must leave the table alone: it is still
    // the host and still listens on the same port.
    EXPECT_FALSE(H().StartHost(1, false));
    EXPECT_EQ(CountOf(H().uiCalls, "responder start"), 2);
    EXPECT_TRUE(H().isHost);
    EXPECT_EQ(plat::LocalPort(H().ServerSocket()), port);
    LoggedNetz second("Zweit");
    second.netz.hostPort = port;  // taken by the first host
    EXPECT_FALSE(second.netz.StartHost(1, false));
    // After the failed start nothing of a host may remain: the flag and the phase are back at
    // their idle values and the responder has been stopped.
    EXPECT_FALSE(second.netz.isHost);
    EXPECT_EQ(second.netz.phase, 0);
    EXPECT_TRUE(Contains(second.netz.uiCalls, "responder stop"));
}

// TCP keeps no record boundaries, so the host must split one read into two records and also gather
// one record from several reads.
TEST_F(NetJoin, TwoRecordsInOneWriteAndARecordInPieces) {
    RawPeer p;
    ASSERT_TRUE(p.Connect(port));
    TNetRecord chat = PeerRecord(nkChat, 1, nrToHost);
    chat.sender = "Raw";
    chat.text = "eins";
    const TNetRecordBytes j = WriteNetRecord(JoinRequest(0, "Raw"));
    const TNetRecordBytes c = WriteNetRecord(chat);
    std::vector<uint8_t> both(j.begin(), j.end());
    both.insert(both.end(), c.begin(), c.end());
    ASSERT_TRUE(p.Send(both));
    ASSERT_TRUE(PollUntil([&] { return Contains(H().uiCalls, "chat Raw: eins"); }));
    EXPECT_EQ(H().slots[2].state, nsClient);

    chat.text = "zwei";
    const TNetRecordBytes z = WriteNetRecord(chat);
    const std::string incomplete = plat::W1252("h_c_read: UNVOLLSTÄNDIGE NACHRICHT! ");
    for (size_t from : {0, 100, 200}) {
        // A record is 244 bytes long, so the pieces are 0 to 100, 100 to 200 and 200 to 244.
        const size_t to = std::min<size_t>(from + 100, 244);
        ASSERT_TRUE(
            p.Send(std::vector<uint8_t>(z.begin() + static_cast<long>(from), z.begin() + static_cast<long>(to))));
        // Waiting until the host has logged 100 and then 200 bytes keeps the pieces apart; sent
        // back to back they could arrive in a single read. The last piece completes the record, so
        // no such log line is expected for it.
        if (to < 244) {
            ASSERT_TRUE(PollUntil([&] { return Contains(host->log, incomplete + std::to_string(to) + " Byte"); }));
        }
    }
    ASSERT_TRUE(PollUntil([&] { return Contains(H().uiCalls, "chat Raw: zwei"); }));
    Settle();
    EXPECT_EQ(CountOf(H().uiCalls, "chat Raw: zwei"), 1);
}

TEST_F(NetJoin, JoinRequestsInterleavedByteByByteBothGetSeats) {
    RawPeer p, q;
    ASSERT_TRUE(p.Connect(port));
    ASSERT_TRUE(q.Connect(port));
    const TNetRecordBytes a = WriteNetRecord(JoinRequest(0, "Erst"));
    const TNetRecordBytes b = WriteNetRecord(JoinRequest(0, "Zweit"));
    for (size_t i = 0; i < kNetRecordSize; ++i) {
        p.Send(std::vector<uint8_t>{a[i]});
        q.Send(std::vector<uint8_t>{b[i]});
        // Polling now and then, after bytes 1, 62, 123 and 184 of each request, makes the host
        // read both connections while their records are still partial. Each connection needs its
        // own buffer, or the two requests would mix.
        if (i % 61 == 0)
            plat::PollNetwork();
    }
    ASSERT_TRUE(PollUntil([&] { return H().slots[2].state == nsClient && H().slots[3].state == nsClient; }));
    std::vector<std::string> names{H().slots[2].name, H().slots[3].name};
    // Which of the two requests is completed first is not fixed, so the names are compared without
    // regard to the seats.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Erst", "Zweit"}));
    EXPECT_FALSE(Contains(host->log, "Fehlerhafte Msg"));
}

using NetSend = NetTable;

TEST_F(NetSend, RecoveryCachesChatButNotJoinRequests) {
    LoggedNetz& a = Join("Anna");
    a.netz.StartRecovery(2, 3000);
    // False here means "not sent now": the record waits in the send cache until the recovery is
    // over.
    EXPECT_FALSE(a.netz.SendChat("warte"));
    EXPECT_EQ(a.netz.sendCache.Count(), 1);
    EXPECT_TRUE(Contains(a.log, "cache_msg CHATMSG"));
    // A join request must go out even during the recovery, because it is what brings a player back
    // to the table.
    EXPECT_TRUE(a.netz.SendJoinRequest(2, true));
    EXPECT_TRUE(Contains(a.log, "send_msg JOINREQ"));
}

TEST_F(NetSend, TheFlushedCacheFindsAGuestOnItsNewConnection) {
    const uint64_t token = Join("Anna").netz.ownToken;
    // In phase 2 a broken connection leaves the seat dropped, kept for its player; before the game
    // it would become free.
    H().phase = 2;
    guests[0].reset();  // Anna's connection breaks
    ASSERT_TRUE(PollUntil([&] { return H().slots[2].state == nsDropped; }));
    H().StartRecovery(1, 12000);
    TNetRecord note;
    H().NewRecord(note);
    note.kind = nkChat;
    note.sub = 2;
    note.data[0] = 1;
    note.route = nrOne;
    note.text = "nur fuer Anna";
    const plat::SocketId oldConnection = 4000000000u;  // gone long ago
    // The slot holds the dead connection just long enough for SendRecord to trace it to seat 2.
    // The cache stores that seat, so the record can later follow the player to a different socket.
    H().slots[2].socket = oldConnection;
    H().slots[2].state = nsClient;
    EXPECT_FALSE(H().SendRecord(note, oldConnection));
    H().slots[2].state = nsDropped;
    H().slots[2].socket = 0;
    ASSERT_EQ(H().sendCache.Count(), 1);
    EXPECT_EQ(H().sendCache.entries[0].seat, 2);

    LoggedNetz back("Anna");
    // The returning player presents its old seat and token; without the matching token the host
    // would refuse the seat during the wait.
    back.netz.ownSeat = 2;
    back.netz.ownToken = token;
    back.netz.phase = 2;
    ASSERT_TRUE(back.netz.ConnectAsClient(port, "127.0.0.1", true));
    back.netz.phase = 2;
    ASSERT_TRUE(PollUntil([&] { return H().slots[2].state == nsClient; }));
    // The wait is ended before the flush, since records sent while it runs are put into the cache.
    H().recoveryRunning = false;
    H().FlushSendCache();
    ASSERT_TRUE(PollUntil([&] { return back.netz.slots[1].chatCount > 0; }));
    EXPECT_EQ(back.netz.slots[1].chatLines[0], "nur fuer Anna");
}

TEST_F(NetSend, BroadcastsReachEveryGuestPastOneThatFails) {
    LoggedNetz& a = Join("Anna");
    LoggedNetz& b = Join("Bert");
    LoggedNetz& c = Join("Carl");
    TNetRecord r;
    H().NewRecord(r);
    r.kind = nkChat;
    r.sub = 1;
    r.route = nrAllBut;
    r.text = "alle";
    r.sender = "Hanna";
    // With connection 0 the "all but" route leaves nobody out, so all three guests receive the
    // record.
    EXPECT_TRUE(H().SendRecord(r, 0));
    ASSERT_TRUE(PollUntil([&] {
        return Contains(a.netz.uiCalls, "chat Hanna: alle") && Contains(b.netz.uiCalls, "chat Hanna: alle") &&
               Contains(c.netz.uiCalls, "chat Hanna: alle");
    }));
    // Bert's connection fails between two frames: the guests after him still get the record.
    plat::CloseSocket(H().slots[3].socket);
    r.text = "weiter";
    // The result is false as soon as one guest could not be reached, even though the others got
    // the record; it does not mean that nothing was sent.
    EXPECT_FALSE(H().SendRecord(r, 0));
    ASSERT_TRUE(PollUntil([&] { return Contains(c.netz.uiCalls, "chat Hanna: weiter"); }));
    EXPECT_TRUE(PollUntil([&] { return Contains(a.netz.uiCalls, "chat Hanna: weiter"); }));
    // The game has not begun, so the failed guest's seat becomes free instead of dropped.
    EXPECT_EQ(H().slots[3].state, nsFree);
}

TEST_F(NetSend, QueuesSendersAndMoves) {
    LoggedNetz& a = Join("Anna");
    // The input queue holds 40.
    TNetz& g = a.netz;
    TNetRecord r;
    g.NewRecord(r);
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(g.QueueRecord(g.inputQueue, r, 0));
    EXPECT_FALSE(g.QueueRecord(g.inputQueue, r, 0));
    EXPECT_EQ(g.inputQueue.Count(), 40);
    EXPECT_TRUE(Contains(g.uiCalls, "message 10"));
    g.ClearQueue(g.inputQueue);
    // Popping from an empty queue is allowed and yields a record of kind nkEmpty.
    EXPECT_EQ(g.PopQueuedInput().kind, nkEmpty);

    // A value outside -1..20 spoils the record; the one beside it goes.
    EXPECT_FALSE(g.SendTimeLimit(21, 100));
    EXPECT_TRUE(g.SendTimeLimit(2, 100));
    // The rejected value was sent first, so a count of one shows that only the second record
    // reached the host.
    ASSERT_TRUE(PollUntil([&] { return H().limitCount == 1; }));
    EXPECT_EQ(H().limitValue[0], 100);

    // "/2" is a command that does nothing.
    const size_t before = a.log.size();
    EXPECT_FALSE(g.SendChat("/2"));
    EXPECT_EQ(a.log.size(), before);
    EXPECT_TRUE(g.isClient);

    // Kind 0: the third card is the first of the sorted hand.
    for (int s = 1; s <= 4; ++s)
        for (int k = 1; k <= 14; ++k)
            CardOrderTable.at(s, k) = k * 4 + s;
    cg.gs.akspieler = 1;
    TSpieler& hand = TablePile(1);
    hand.anzahl = 3;
    hand.slot(1).karte = {2, 1, 0};
    hand.slot(2).karte = {5, 3, 0};
    hand.slot(3).karte = {8, 2, 0};
    // By the order table the cards weigh 2*4+1 = 9, 5*4+3 = 23 and 8*4+2 = 34. The card in slot 3
    // is the highest and the hand sorts from the top, so position 1 is sent, not slot 3.
    ASSERT_TRUE(g.SendInput(0, 0, 3));
    // Kind 1: twenty cards travel as a 43-character text.
    THand twenty;
    twenty.anz = 20;
    for (int i = 1; i <= 20; ++i)
        twenty.k(i) = {static_cast<uint8_t>(1 + i % 14), static_cast<uint8_t>(1 + i % 4), static_cast<uint16_t>(i)};
    ASSERT_TRUE(g.SendInput(1, 0, 0, &twenty));
    ASSERT_TRUE(PollUntil([&] { return H().inputQueue.Count() == 2; }));
    EXPECT_EQ(H().inputQueue.entries[0].record.valueB, 1);
    // Three digits give the count, "020", and the remaining 40 characters are two for each of the
    // 20 cards.
    EXPECT_EQ(H().inputQueue.entries[1].record.text.size(), 43u);
    EXPECT_EQ(H().inputQueue.entries[1].record.text.substr(0, 3), "020");
}

TEST_F(NetSend, ARouteOneRecordWithoutConnectionReachesEveryGuest) {
    LoggedNetz& a = Join("Anna");
    LoggedNetz& b = Join("Bert");
    // Between two hands, where a guest takes the host's pile.
    a.netz.syncValue = b.netz.syncValue = 1;
    EXPECT_TRUE(H().SendPile("001&"));
    ASSERT_TRUE(PollUntil(
        [&] { return Contains(a.netz.uiCalls, "event 11 001&") && Contains(b.netz.uiCalls, "event 11 001&"); }));
}

TEST_F(NetSend, ALeavingGuestIsDroppedDuringTheGameWithoutEvent14) {
    LoggedNetz& a = Join("Anna");
    Join("Bert");
    H().phase = 2;
    a.netz.phase = 2;
    guests[1].reset();
    ASSERT_TRUE(PollUntil([&] { return H().slots[3].state == nsDropped; }));
    // Anna has no connection to Bert; she learns of the loss from the host.
    ASSERT_TRUE(PollUntil([&] { return a.netz.slots[3].state == nsDropped; }));
    EXPECT_FALSE(Contains(H().uiCalls, "event 14"));
    EXPECT_TRUE(Contains(host->log, "DISCONNECTED: Bert(3)"));
}

TEST_F(NetSend, NamesAndChatLinesFromPeersLoseTheirControlCodes) {
    LoggedNetz& a =
        Join(std::string("A\x01"
                         "n\x05"
                         "n\r"
                         "a\x19"));
    // Each control code becomes one blank, so the length is kept and the last code leaves a blank
    // at the end.
    EXPECT_EQ(H().slots[2].name, "A n n a ");
    H().phase = 2;
    a.netz.phase = 2;
    ASSERT_TRUE(a.netz.SendChat(std::string("x\x01y\x05z\r\x19")));
    ASSERT_TRUE(PollUntil([&] { return H().slots[2].chatCount == 1; }));
    // The two codes after "z" are not merged: they leave two blanks.
    EXPECT_EQ(H().slots[2].chatLines[0], "x y z  ");
}

}  // namespace
