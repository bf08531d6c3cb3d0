// The lobby client: its list parser, the reply check, the relay transport's records and requests
// against the fake lobby server (tests/support/fake_lobby.py).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "fakelobby.h"
#include "net/httpserver.h"
#include "net/pseudonmhttp.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each record is six fields split by "|" and closed by "#": Records(1) is "host0|1|2|3|text|x#".
// Distinct names keep the records apart.
std::string Records(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "host" + std::to_string(i) + "|1|2|3|text|x#";
    return s;
}

// A lobby client that talks to the fake lobby without a program around it.
struct Client {
    // The hooks hold this object's address, so a Client must stay where it was built and not be
    // copied or moved.
    Client() : server(false, {}, "", "zurizud") {
        server.pump = [this] {
            ++frames;
            // `inner` is emptied before it is called: the nested request pumps through this same
            // function and would otherwise start itself again without end.
            if (inner)
                std::exchange(inner, nullptr)();
            // The short sleep keeps a waiting request from spinning, and it sets how fast `frames`
            // grows: at most about 500 a second.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
        server.quitting = [] { return false; };
        server.logSink = [this](const std::string& line) { log += line + "\n"; };
        server.gameId = [] { return std::string("ZZ004"); };
        server.languageIndex = [] { return 1; };
        server.ui.Fragment = [](const std::string& key) { return key; };
    }
    THTTPServer server;
    int frames = 0;
    std::function<void()> inner;  // run once inside the next nested frame
    std::string log;
};

// A TCP listener on loopback for the tests that need a server misbehaving in a set way.
struct RawServer {
    RawServer() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, so the system picks a free one at bind and test runs side by side
        // do not collide.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // Listening starts in the constructor, so a client can connect before the worker has
        // reached accept; the connection waits in the queue.
        listen(fd, 4);
        socklen_t len = sizeof a;
        // Reads back the port the system chose, which clients need to get here.
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~RawServer() {
        shutdown(fd, SHUT_RDWR);  // wakes an accept still waiting
        if (worker.joinable())
            worker.join();
        // Closed after the join, because the worker may still use the descriptor until then and a
        // closed number can be handed out again.
        close(fd);
    }
    // Accepts one connection, reads the request record and hands the connection to `serve`.
    void ServeOnce(std::function<void(int)> serve) {
        // `serve` gets the connection with nothing read from it yet; one that needs the request
        // reads it itself, as with ReadRequest. Call this once per object: assigning to a thread
        // that is still joinable ends the program.
        worker = std::thread([this, serve] {
            const int c = accept(fd, nullptr, nullptr);
            // This is the way out when no client came: the destructor's shutdown makes accept
            // fail, and `serve` is not run.
            if (c < 0)
                return;
            serve(c);
            close(c);
        });
    }
    int fd = -1;
    uint16_t port = 0;
    std::thread worker;
};

// A server that takes the connection and never answers, until the test ends.
struct HangingServer : RawServer {
    HangingServer() {
        // The worker holds the connection open without a byte sent. `accepted` tells a test that
        // the client has really got through.
        ServeOnce([this](int) {
            accepted = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
    }
    // The worker reads members of this derived class, which are gone by the time the base
    // destructor runs. It has to be released and joined here; the base then finds nothing left to
    // join.
    ~HangingServer() {
        release = true;
        shutdown(fd, SHUT_RDWR);
        if (worker.joinable())
            worker.join();
    }
    // Atomic, since the test's thread and the worker both touch these flags while the other runs.
    std::atomic<bool> release{false};
    std::atomic<bool> accepted{false};
};

// Sends the bytes from `from` up to `to` of the written record, so a test can split one record
// over two calls. MSG_NOSIGNAL turns a connection closed by the client into an error, ignored
// here, instead of a signal that would end the test program.
void SendAll(int c, const TNetRecord& r, size_t from = 0, size_t to = kNetRecordSize) {
    const TNetRecordBytes b = WriteNetRecord(r);
    (void)!send(c, b.data() + from, to - from, MSG_NOSIGNAL);
}

TNetRecord Reply(const std::string& text, uint8_t sub = 3) {
    TNetRecord r;
    r.kind = nkLobbyRequest;
    r.sub = sub;
    r.text = text;
    return r;
}

// Takes the whole request off the socket before a test replies. On Linux, closing a socket with
// unread input resets the connection, and replies still under way could be lost.
void ReadRequest(int c) {
    uint8_t b[kNetRecordSize];
    size_t got = 0;
    while (got < kNetRecordSize) {
        // A stream has no record boundaries, so one recv may bring just a part; each round asks
        // for the bytes still lacking.
        const ssize_t n = recv(c, b + got, kNetRecordSize - got, 0);
        if (n <= 0)
            return;
        got += static_cast<size_t>(n);
    }
}

}  // namespace

// The limit is 201 records, and a list past it is refused whole, not shortened: 202 records give a
// count of 0. One bad number field likewise spoils the entire list, while an empty text is a valid
// list of nothing.
TEST(LobbyList, ParsesCountedRecords) {
    struct Case {
        std::string text;
        bool valid;
        int count;
    } cases[] = {
        {Records(201), true, 201},
        {Records(202), false, 0},
        {"a|1|x|3|t|e#", false, 0},  // a number field that is not a number
        {"", true, 0},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, because a parse can leave earlier values in the slots.
        TLobbyList list;
        THTTPServer::ParseList(list, c.text);
        // The message shows 30 characters, as the 201 records together come to 4111.
        EXPECT_EQ(list.valid, c.valid) << c.text.substr(0, 30);
        EXPECT_EQ(list.count, c.count) << c.text.substr(0, 30);
    }
}

TEST(LobbyList, EmptyNumbersReadZeroAndShortRecordsKeepTheSlot) {
    TLobbyList list;
    THTTPServer::ParseList(list, "srv|3||60|Name/Zb1|extra|ignored#b|||||#");
    ASSERT_EQ(list.count, 2);
    const TLobbyEntry& e = list.entries[0];
    EXPECT_EQ(e.name, "srv");
    EXPECT_EQ(e.value1, 3);
    EXPECT_EQ(e.value2, 0);
    EXPECT_EQ(e.value3, 60);
    // The record holds a single 60, in its fourth field, and both value3 and value4 take it. Text
    // and extra follow, and the seventh field is dropped.
    EXPECT_EQ(e.value4, 60);
    EXPECT_EQ(e.text, "Name/Zb1");
    EXPECT_EQ(e.extra, "extra");
    // "x#" sets only the name: the rest of the slot is what an earlier parse left there.
    THTTPServer::ParseList(list, "x#");
    // The count falls from 2 to 1 while old slot contents remain, so readers must go by the count.
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.entries[0].name, "x");
    EXPECT_EQ(list.entries[0].value1, 3);
    EXPECT_EQ(list.entries[0].text, "Name/Zb1");
}

TEST(LobbyReply, CheckTable) {
    Client c;
    struct Case {
        std::string reply;
        int id;
        int mode;
        bool ok;
        std::string body;
    } cases[] = {
        {"3|room|1|||t|#", 3, tmHttp, true, "room|1|||t|#"},
        {"3|room|1|||t|#", 2, tmHttp, false, ""},
        {"3", 3, tmHttp, true, ""},
        {"123456789|x", 1, tmRelay, false, ""},  // the first "|" is the 10th character
        {"12345678|x", 12345678, tmRelay, true, "x"},
        // Transport 0 wraps a plain 30-character reply into one record.
        {"abcdefghij\nklmnopqrst\nuvwxyz0", 1, tmHttp, true, "abcdefghij#klmnopqrst#uvwxyz0#"},
        {"abcdefghij\nklmnopqrst\nuvwxyz0", 1, tmRelay, false, ""},
    };
    for (const Case& k : cases) {
        c.server.transportMode = k.mode;
        // CheckReply rewrites its argument, hence the copy: with id 3, "3|room|1|||t|#" becomes
        // "room|1|||t|#". A bare "3" also passes, with an empty body.
        std::string r = k.reply;
        EXPECT_EQ(c.server.CheckReply(r, k.id), k.ok) << k.reply << " id " << k.id;
        if (k.ok) {
            EXPECT_EQ(r, k.body) << k.reply;
        }
    }
}

// Action and parameter names match in any case, and PARAM1 arrives with its escapes decoded.
// LOCAL=1 gives 1, but "12" and "a" both give 0. Six parameters pass and a seventh refuses the
// address, while an unknown action still parses, as lcOther.
TEST(LobbyRelay, ParseTable) {
    struct Case {
        std::string address;
        bool ok;
        int code;
        std::string text;
        int local;
    } cases[] = {
        {"relay.example?AcTiOn=get_gamelist&param1=7&LOCAL=1", true, lcGetGameList, "7", 1},
        {"h?ACTION=GET_STATE2&LOCAL=12", true, lcGetState2, "", 0},
        {"h?ACTION=CLOSE&LOCAL=a", true, lcClose, "", 0},
        {"h?ACTION=DANCE", true, lcOther, "", 0},
        {"h?ACTION=CREATE&PARAM1=a%20%26%23b", true, lcCreate, "a &#b", 0},
        {"h?a=1&b=2&c=3&d=4&e=5&f=6", true, lcOther, "", 0},
        {"h?a=1&b=2&c=3&d=4&e=5&f=6&g=7", false, 0, "", 0},
    };
    for (const Case& c : cases) {
        TNetRecord r;
        ASSERT_EQ(TPseudoNMHttp::Parse(c.address, false, "", r), c.ok) << c.address;
        if (!c.ok)
            continue;
        EXPECT_EQ(r.sub, c.code) << c.address;
        EXPECT_EQ(r.text, c.text) << c.address;
        EXPECT_EQ(r.data[0], c.local) << c.address;
        EXPECT_EQ(r.magic, kRecordMagic);
    }
    TNetRecord host;
    // With true as the second argument the text is the part of the address before the "?". The
    // rows above pass false and get PARAM1 or nothing.
    ASSERT_TRUE(TPseudoNMHttp::Parse("relay.example?ACTION=GET_IP", true, "", host));
    EXPECT_EQ(host.text, "relay.example");
}

TEST(LobbyRelay, ResultText) {
    TNetRecord a = Reply("first"), b = Reply("second");
    b.valueA = 65;
    b.sender = "<Anna>";
    // Records are joined by "#" with none after the last, and b's sender follows its text. The
    // leading 3 is the number passed in, as the call without records shows: it still gives "3|".
    EXPECT_EQ(RelayResultText(3, {a, b}), "3|first#second<Anna>");
    EXPECT_EQ(RelayResultText(3, {}), "3|");
}

TEST(LobbyRelay, GetCarriesTheRequestAndAssemblesSplitRecords) {
    RawServer raw;
    TNetRecord request;
    raw.ServeOnce([&](int c) {
        uint8_t b[kNetRecordSize];
        size_t got = 0;
        while (got < kNetRecordSize) {
            const ssize_t n = recv(c, b + got, kNetRecordSize - got, 0);
            if (n <= 0)
                return;
            got += static_cast<size_t>(n);
        }
        request = ReadNetRecord(b);
        // One record in two pieces, then the end.
        SendAll(c, Reply("Lounge|1|||Plaudern|"), 0, 100);
        // The pause lets the first 100 bytes arrive by themselves; without it both pieces could
        // reach the client in one read and the assembling would go untested.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        SendAll(c, Reply("Lounge|1|||Plaudern|"), 100, kNetRecordSize);
        SendAll(c, Reply("END", 2));
    });
    TPseudoNMHttp p;
    p.port = raw.port;
    p.Get("127.0.0.1?ACTION=GET_ROOMLIST&PARAM1=4&LOCAL=2&IDF=ZZ004", "Anna<geheim    >", "ZZ004");
    // The join makes sure the worker has finished writing `request` before the test reads it.
    raw.worker.join();
    EXPECT_TRUE(p.done);
    EXPECT_FALSE(p.error);
    // The END record closes the list and adds no text. The 2 in front is not the list record's own
    // `sub`, which is 3.
    EXPECT_EQ(p.resultText, "2|Lounge|1|||Plaudern|");
    EXPECT_EQ(request.kind, nkLobbyRequest);
    EXPECT_EQ(request.sub, lcGetRoomList);
    // The game id "ZZ004" with PARAM1's "4" straight behind it.
    EXPECT_EQ(request.text, "ZZ0044");
    EXPECT_EQ(request.data[0], 2);
    EXPECT_EQ(request.sender, "Anna<geheim    >");
}

TEST(LobbyRelay, TheHundredAndSecondRecordFailsTheExchange) {
    for (int n : {101, 102}) {
        RawServer raw;
        raw.ServeOnce([n](int c) {
            ReadRequest(c);
            // The closing END does not count towards the limit: with n = 101 the client receives
            // 102 records in all and still succeeds.
            for (int i = 0; i < n; ++i)
                SendAll(c, Reply("g" + std::to_string(i)));
            SendAll(c, Reply("END"));
        });
        TPseudoNMHttp p;
        p.port = raw.port;
        p.Get("127.0.0.1?ACTION=GET_GAMELIST&PARAM1=1", "a", "ZZ004");
        raw.worker.join();
        EXPECT_EQ(p.done, n == 101) << n;
        EXPECT_EQ(p.error, n == 102) << n;
    }
}

TEST(LobbyRelay, WrongMagicFails) {
    RawServer raw;
    raw.ServeOnce([](int c) {
        ReadRequest(c);
        TNetRecord bad = Reply("x");
        bad.tailMagic = 1;
        SendAll(c, bad);
        // A proper END follows the bad record, so the failure comes from the wrong tail mark and
        // not from an exchange left unfinished.
        SendAll(c, Reply("END"));
    });
    TPseudoNMHttp p;
    p.port = raw.port;
    p.Get("127.0.0.1?ACTION=GET_IP", "a", "ZZ004");
    raw.worker.join();
    EXPECT_FALSE(p.done);
    EXPECT_TRUE(p.error);
}

TEST(LobbyFlowTables, OwnAddressAndProbeTimeOut) {
    struct Case {
        std::string reply;
        bool ok;
    } cases[] = {{"84.112.3.201", true}, {"84.112.3", false}, {"84.112.3.2a1", false},
                 {"1.2.3.4", true},      {"...", false},     {std::string("84.112.3.2\xe4", 11), false}};
    for (const Case& c : cases)
        EXPECT_EQ(THTTPServer::AcceptOwnIP(c.reply), c.ok) << c.reply;
    // More hosts get less time each. Three hosts at 1800 ms make 5400 ms, the bound the lobby
    // process test sets for a refresh that probes three.
    EXPECT_EQ(THTTPServer::ProbeTimeoutMs(3), 1800);
    EXPECT_EQ(THTTPServer::ProbeTimeoutMs(8), 1400);
    EXPECT_EQ(THTTPServer::ProbeTimeoutMs(16), 1000);
}

TEST(LobbyCreate, ServerListAddressAndArguments) {
    EXPECT_EQ(THTTPServer(false, {}, "", "skat").serverListAddress, "");
    EXPECT_EQ(THTTPServer(false, {}, "lobby.example", "skat").serverListAddress,
              "http://lobby.example/serverlistskatdemo/server.php");
    // When both are given, "serverlist:" wins over "server:" and over the default host, and the
    // client is not in direct mode. "server:" alone, below, keeps its port in the address and
    // switches direct mode on.
    THTTPServer both(false, {"server:x serverlist:http://a/b"}, "lobby.example", "skat");
    EXPECT_EQ(both.serverListAddress, "http://a/b");
    EXPECT_FALSE(both.directServer);
    THTTPServer direct(false, {"server:relay.example:5000"}, "", "skat");
    EXPECT_EQ(direct.serverListAddress, "relay.example:5000");
    EXPECT_TRUE(direct.directServer);
}

// ---- Requests against the fake lobby

TEST(LobbyRequest, RepliesAndMismatch) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    Client c;
    // The second argument is the number the reply has to carry, and the last one is the channel.
    EXPECT_EQ(c.server.Request(fake.Lobby() + "?ACTION=GET_STATE", 5, "", 1), "OK");
    EXPECT_TRUE(c.server.done);
    // A reply to another request number is a failed request in every state, with a log line.
    for (uint8_t state : {lsNotConnected, lsConnected}) {
        c.server.state = state;
        EXPECT_EQ(c.server.Request(fake.Lobby() + "?ACTION=GET_STATE", 2, "", 1), "");
        EXPECT_FALSE(c.server.done);
    }
    EXPECT_NE(c.log.find("passt nicht"), std::string::npos);
    EXPECT_TRUE(c.server.IsIdle());
}

TEST(LobbyRequest, NestedRequestsOnOneChannelKeepTheirOrder) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    // The delay holds the outer request in its wait long enough for the pump to start the inner
    // one.
    fake.Set("delay", "400");
    Client c;
    std::string inner;
    c.inner = [&] { inner = c.server.Request(fake.Lobby() + "?ACTION=GET_IP", 4, "", 1); };
    const auto start = Clock::now();
    const std::string outer = c.server.Request(fake.Lobby() + "?ACTION=GET_STATE", 5, "", 1);
    // The inner one went once the outer transfer was over, not when the channel's wait ran out.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 15000);
    EXPECT_EQ(outer, "OK");
    // The inner request ran inside the outer's wait but waited for its ticket: the outer's
    // transfer was done before the inner's began.
    EXPECT_EQ(inner, "127.0.0.1");
    const std::string log = fake.Log();
    const size_t state = log.find("GET_STATE"), ip = log.find("GET_IP");
    ASSERT_NE(state, std::string::npos);
    ASSERT_NE(ip, std::string::npos);
    EXPECT_LT(state, ip);
    // Both tickets of channel 1 have been given back; one left over would hold up the next request
    // there.
    EXPECT_EQ(c.server.outstanding[1], 0);
    EXPECT_TRUE(c.server.IsIdle());
}

TEST(LobbyRequest, ChannelThreeNeverWaits) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    fake.Set("delay", "600");
    Client c;
    Clock::time_point innerEnd, outerEnd;
    c.inner = [&] {
        c.server.Request(fake.Lobby() + "?ACTION=CLOSE", 7, "", 3);
        innerEnd = Clock::now();
    };
    c.server.Request(fake.Lobby() + "?ACTION=GET_STATE", 5, "", 1);
    outerEnd = Clock::now();
    // Both transfers ran at once: the close ended before the state request it was started in.
    EXPECT_LT(innerEnd, outerEnd);
}

TEST(LobbyRequest, SilentServerGivesAnEmptyReplyAtTheReadTimeOut) {
    HangingServer raw;
    Client c;
    c.server.readTimeoutMs = 1500;
    const auto start = Clock::now();
    const std::string reply =
        c.server.Request("http://127.0.0.1:" + std::to_string(raw.port) + "/?ACTION=GET_STATE", 5, "", 1);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_EQ(reply, "");
    EXPECT_TRUE(c.server.error);
    // The lower bound sits 100 ms under the 1500 ms time-out to allow for timer rounding; the
    // upper one is wide, for slow machines.
    EXPECT_GE(ms, 1400);
    EXPECT_LT(ms, 8000);
    // The frame loop ran all the while.
    EXPECT_GT(c.frames, 20);
}

TEST(LobbyRequest, LateWorkerLeavesTheNextRequestAlone) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    fake.Set("delay", "800");
    Client c;
    c.server.httpWaitMs = 200;  // the request gives up long before its worker ends
    EXPECT_EQ(c.server.Request(fake.Lobby() + "?ACTION=GET_STATE", 5, "", 1), "");
    fake.Set("delay", "0");
    // Back to the usual wait, or the second request too would have just 200 ms.
    c.server.httpWaitMs = kLobbyHttpWaitMs;
    // The next request on the channel waits for the late worker's ticket, then gets its own reply.
    EXPECT_EQ(c.server.Request(fake.Lobby() + "?ACTION=GET_IP", 4, "", 1), "127.0.0.1");
    EXPECT_EQ(c.server.outstanding[1], 0);
}

TEST(LobbyRequest, DestroyingTheClientStopsARunningTransfer) {
    HangingServer raw;
    auto start = Clock::now();
    {
        Client c;
        c.server.httpWaitMs = 100;  // the request returns, its worker stays in the transfer
        c.server.Request("http://127.0.0.1:" + std::to_string(raw.port) + "/?ACTION=GET_STATE", 5, "", 1);
        // Waits up to 5 seconds (500 times 10 ms) for the connection, so that the client is
        // destroyed in the middle of a transfer and not before it began.
        for (int i = 0; i < 500 && !raw.accepted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(raw.accepted);
        // The clock starts again here, so what is timed is the client's destructor at the closing
        // brace. The server stays silent until the test ends, so the transfer cannot finish by an
        // answer.
        start = Clock::now();
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_LT(ms, 3000);
}

TEST(LobbyRequest, OnlyWebAddressesAreFetched) {
    Client c;
    EXPECT_EQ(c.server.Request("file:///etc/passwd?ACTION=GET_STATE", 0, "", 1), "");
    EXPECT_FALSE(c.server.done);
    EXPECT_TRUE(c.server.error);
}

TEST(LobbyRequest, RelayRequestsGoToThePortAboveTheRelayPort) {
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    Client c;
    c.server.transportMode = tmRelay;
    c.server.relayPort = fake.relayPort;
    c.server.lobbyName = "Anna";
    // The relay's reply has its number taken off and no "#" after the last record, unlike the web
    // lists, since relay records are joined and not each closed.
    EXPECT_EQ(c.server.Request("127.0.0.1?ACTION=GET_ROOMLIST" + c.server.LobbyParams(), 2, "", 1),
              "Lounge|1|||Plaudern|#Turnier|2|||Ernst|x");
    EXPECT_NE(fake.Log().find("relay GET_ROOMLIST PARAM1= LOCAL=1 sender=Anna"), std::string::npos);
}
