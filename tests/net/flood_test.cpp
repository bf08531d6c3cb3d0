// A seat that sends more than any player could, on a table of TNetz objects in this process: moves
// beyond the queue wait in the socket rather than being lost, a flooding seat is cut off, chat is
// held to a budget per seat, and a table that lost a move anyway does not play on apart.
#include "tests/net/nettest.h"

namespace {

TNetRecord Move(TNetz& from, int value, uint8_t route) {
    TNetRecord r;
    from.NewRecord(r);
    r.kind = nkInput;
    r.sub = 3;
    r.route = route;
    r.valueA = value;
    return r;
}

// Takes every queued move's value off the queue, as the game takes them one by one.
void TakeAll(TNetQueue& q, std::vector<int>& values) {
    while (!q.entries.empty()) {
        values.push_back(q.entries.front().record.valueA);
        q.entries.pop_front();
    }
}

std::vector<int> OneTo(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(i);
    return v;
}

using NetFlood = NetTable;

// One turn of 60 moves reaching a host whose game takes none meanwhile (a busy machine): the host
// reads no further than its queue holds, and every move comes in its order once the game goes on.
TEST_F(NetFlood, AGuestsTurnBeyondTheQueueWaitsInTheSocketAndNoMoveIsLost) {
    LoggedNetz& a = Join("Anna");
    for (int i = 1; i <= 60; ++i)
        ASSERT_TRUE(a.netz.SendRecord(Move(a.netz, i, nrToHost), 0));
    ASSERT_TRUE(PollUntil([&] { return H().inputQueue.Count() >= kNetQueueMax - 1; }));
    Settle(100);
    EXPECT_LE(H().inputQueue.Count(), kNetQueueMax);
    std::vector<int> taken;
    ASSERT_TRUE(PollUntil([&] {
        TakeAll(H().inputQueue, taken);
        return taken.size() >= 60;
    }));
    EXPECT_EQ(taken, OneTo(60));
    EXPECT_FALSE(Contains(H().uiCalls, "message 10"));
    EXPECT_EQ(H().slots[2].state, nsClient);
    EXPECT_FALSE(Contains(host->log, "h_c_close"));
}

// The same on a guest whose game is held up while its host relays 60 moves.
TEST_F(NetFlood, RelayedMovesBeyondAGuestsQueueWaitAndNoneIsLost) {
    LoggedNetz& a = Join("Anna");
    for (int i = 1; i <= 60; ++i)
        ASSERT_TRUE(H().SendRecord(Move(H(), i, nrAllBut), 0));
    ASSERT_TRUE(PollUntil([&] { return a.netz.inputQueue.Count() >= kNetQueueMax - 1; }));
    Settle(100);
    EXPECT_LE(a.netz.inputQueue.Count(), kNetQueueMax);
    std::vector<int> taken;
    ASSERT_TRUE(PollUntil([&] {
        TakeAll(a.netz.inputQueue, taken);
        return taken.size() >= 60;
    }));
    EXPECT_EQ(taken, OneTo(60));
    EXPECT_FALSE(Contains(a.netz.uiCalls, "message 10"));
    EXPECT_TRUE(a.netz.isClient);
}

// A seat flooding the host, with moves or with records that queue nowhere, is told it was dropped
// and cut off; the other guest keeps its seat.
class NetFloodKinds : public NetTable, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(NetFloodKinds, AFloodingSeatIsCutOffAndTheOtherSeatStays) {
    LoggedNetz& a = Join("Anna");
    LoggedNetz& b = Join("Bert");
    // Far beyond a burst and what the budget gains while the host reads them.
    for (int i = 0; i < 6000 && a.netz.isClient; ++i) {
        TNetRecord r = Move(a.netz, i, nrToHost);
        r.kind = GetParam();
        r.sub = GetParam() == nkRefresh ? 1 : 3;
        a.netz.SendRecord(r, 0);
    }
    ASSERT_TRUE(PollUntil([&] { return Contains(a.netz.uiCalls, "dropped by host"); }, 20000)) << host->log.back();
    EXPECT_TRUE(Contains(host->log, "h_c_close: Platz 2: "));
    EXPECT_TRUE(PollUntil([&] { return H().slots[2].state == nsFree; }));
    EXPECT_LE(H().inputQueue.Count(), kNetQueueMax);
    EXPECT_EQ(H().slots[3].state, nsClient);
    EXPECT_TRUE(b.netz.isClient);
    EXPECT_FALSE(Contains(b.netz.uiCalls, "dropped by host"));
}

INSTANTIATE_TEST_SUITE_P(MovesAndKeepAlives, NetFloodKinds, ::testing::Values(nkInput, nkRefresh),
                         [](const ::testing::TestParamInfo<uint8_t>& info) {
                             return info.param == nkInput ? std::string("Moves") : std::string("KeepAlives");
                         });

// Chat within a seat's budget goes to everybody; beyond it, lines are neither relayed nor shown,
// and the seat stays. Lines are counted, and so are their characters.
TEST_F(NetFlood, ChatBeyondASeatsBudgetIsNotRelayedAndTheSeatStays) {
    LoggedNetz& a = Join("Anna");
    LoggedNetz& b = Join("Bert");
    struct Case {
        LoggedNetz* from;
        std::string name;
        size_t length;
        int lines;
        int least;        // relayed at once: the burst of lines, or of characters
        double perMinute;  // what the budget gains meanwhile, in lines
    };
    const Case cases[] = {
        {&a, "Anna", 5, 50, kChatLineBurst, kChatLinesPerMinute},
        {&b, "Bert", 180, 30, kChatCharBurst / 182, kChatCharsPerMinute / 182.0},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < c.lines; ++i)
            c.from->netz.SendChat(std::string(c.length - 3, 'a' + i % 26) + std::to_string(100 + i));
        ASSERT_TRUE(PollUntil([&] { return Contains(host->log, "Chat abgewiesen (zu viel) von Platz"); })) << c.name;
        Settle(300);
        const double minutes =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60.0;
        const LoggedNetz& other = c.from == &a ? b : a;
        const int relayed = CountOf(other.netz.uiCalls, "chat " + c.name + ": ");
        EXPECT_GE(relayed, c.least) << c.name;
        EXPECT_LE(relayed, c.least + 1 + static_cast<int>(minutes * c.perMinute)) << c.name;
        EXPECT_EQ(CountOf(H().uiCalls, "chat " + c.name + ": "), relayed) << c.name;
        EXPECT_TRUE(c.from->netz.isClient) << c.name;
        host->log.clear();
    }
    EXPECT_EQ(H().slots[2].state, nsClient);
    EXPECT_EQ(H().slots[3].state, nsClient);
}

// A move that finds no place anyway (handed in past the socket): the host gives the sender's seat
// up, a guest leaves the table, rather than either playing on without it.
TEST_F(NetFlood, AMoveLostAnywayEndsThatPeersPlaceAtTheTable) {
    LoggedNetz& a = Join("Anna");
    LoggedNetz& b = Join("Bert");
    const plat::SocketId annaOnHost = H().slots[2].socket;
    for (int i = 0; i < kNetQueueMax; ++i)
        ASSERT_TRUE(H().QueueRecord(H().inputQueue, Move(a.netz, i, nrToHost), annaOnHost, 2));
    H().HandleRecord(Move(a.netz, 99, nrToHost), annaOnHost);
    EXPECT_TRUE(Contains(host->log, "h_c_close: Platz 2: Zug nicht angenommen"));
    EXPECT_EQ(H().slots[2].state, nsFree);
    EXPECT_TRUE(PollUntil([&] { return Contains(a.netz.uiCalls, "dropped by host"); }));

    TNetz& g = b.netz;
    for (int i = 0; i < kNetQueueMax; ++i)
        ASSERT_TRUE(g.QueueRecord(g.inputQueue, Move(H(), i, nrAllBut), g.ClientSocket()));
    g.HandleRecord(Move(H(), 99, nrAllBut), g.ClientSocket());
    EXPECT_FALSE(g.isClient);
    EXPECT_TRUE(Contains(g.uiCalls, "event 14"));
    EXPECT_TRUE(PollUntil([&] { return H().slots[3].state == nsFree; }));
}

}  // namespace
