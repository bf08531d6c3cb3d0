// A host that guards itself: connections without a seat are capped and closed after their time, a
// record left half sent closes its connection, a connection that keeps sending what is refused is
// closed and writes only a few lines, and every logged peer text stays one line.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/qlxapp.h"
#include "tests/net/nettest.h"
#include "tests/support/fakes.h"

namespace {

class NetGuard : public NetTable {
protected:
    void SetUp() override {
        clock = std::make_unique<FakeClock>();
        NetTable::SetUp();
    }
    void TearDown() override {
        NetTable::TearDown();
        clock.reset();
    }
    // A raw connection that takes seat 3.
    std::unique_ptr<RawPeer> SeatedRaw() {
        auto raw = std::make_unique<RawPeer>();
        EXPECT_TRUE(raw->Connect(port));
        EXPECT_TRUE(raw->Send(JoinRequest(3, "Raw")));
        EXPECT_TRUE(PollUntil([&] { return H().slots[3].state == nsClient; }));
        return raw;
    }
    // Time passes on the host's clock and its network tick runs.
    void Pass(uint32_t ms) {
        clock->Advance(ms);
        H().TickAt(1);
    }
    std::unique_ptr<FakeClock> clock;
};

TEST_F(NetGuard, ConnectionsWithoutASeatAreCappedAndClosedAfterTheirTime) {
    LoggedNetz& anna = Join("Anna");
    std::vector<std::unique_ptr<RawPeer>> idle;
    for (int i = 0; i < kSeatlessMax + 8; ++i) {
        idle.push_back(std::make_unique<RawPeer>());
        ASSERT_TRUE(idle.back()->Connect(port));
    }
    auto closedCount = [&] {
        return std::count_if(idle.begin(), idle.end(), [](const auto& p) { return p->closed; });
    };
    ASSERT_TRUE(PollUntil([&] { return closedCount() == 8; })) << closedCount();
    EXPECT_EQ(H().SeatlessCount(), kSeatlessMax);
    EXPECT_TRUE(Contains(host->log, "h_c_connect abgewiesen"));
    // The seated guest is not touched by any of it.
    Pass(kSeatlessMaxMs - 1);
    Settle(50);
    EXPECT_EQ(closedCount(), 8);
    Pass(2);
    ASSERT_TRUE(PollUntil([&] { return closedCount() == kSeatlessMax + 8; }));
    EXPECT_EQ(H().SeatlessCount(), 0);
    EXPECT_EQ(H().slots[2].state, nsClient);
    ASSERT_TRUE(anna.netz.SendChat("noch da"));
    EXPECT_TRUE(PollUntil([&] { return Contains(H().uiCalls, "noch da"); }));
    // Room for a newcomer again.
    LoggedNetz& bert = Join("Bert");
    EXPECT_EQ(bert.netz.ownSeat, 3);
}

// The process runs out of descriptors while connections wait to be accepted: the listener pauses
// instead of spinning, the seated guest is still heard, and accepting goes on once descriptors are
// free again.
TEST_F(NetGuard, WithoutDescriptorsLeftTheHostKeepsServingItsSeats) {
    LoggedNetz& anna = Join("Anna");
    // A connection opened and closed before descriptors run out: the sanitizer's first check of a
    // closed connection's parts needs a descriptor of its own, and would fail inside the window.
    {
        RawPeer warm;
        ASSERT_TRUE(warm.Connect(port));
    }
    Settle(50);  // its cancelled reads end, and the connection with them
    // Another process knocks twenty times and holds its connections (it ends with this process,
    // whatever stops this test).
    const pid_t parent = getpid();
    const pid_t knocker = fork();
    if (knocker == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(0);
        for (int i = 0; i < 20; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
        }
        pause();
        _exit(0);
    }
    ASSERT_GT(knocker, 0);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    int open = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)e;
        ++open;
    }
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(open + 1);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    ASSERT_TRUE(anna.netz.SendChat("ohne Deskriptoren"));
    const bool heard = PollUntil([&] { return Contains(H().uiCalls, "ohne Deskriptoren"); });
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_TRUE(heard);
    EXPECT_TRUE(PollUntil([&] { return H().SeatlessCount() >= 10; })) << H().SeatlessCount();
    kill(knocker, SIGKILL);
    waitpid(knocker, nullptr, 0);
}

TEST_F(NetGuard, AHalfRecordOlderThanItsTimeClosesTheConnection) {
    auto raw = SeatedRaw();
    const TNetRecordBytes b = WriteNetRecord(PeerRecord(nkChat, 1, nrToHost));
    ASSERT_TRUE(raw->Send(std::vector<uint8_t>(b.begin(), b.begin() + 100)));
    ASSERT_TRUE(PollUntil([&] { return Contains(host->log, "NACHRICHT! 100 Byte"); }));
    // More bytes that still leave the record incomplete do not restart its time.
    Pass(kPartialRecordMaxMs / 2);
    ASSERT_TRUE(raw->Send(std::vector<uint8_t>(b.begin() + 100, b.begin() + 200)));
    ASSERT_TRUE(PollUntil([&] { return Contains(host->log, "NACHRICHT! 200 Byte"); }));
    Pass(kPartialRecordMaxMs / 2);
    Settle(50);
    EXPECT_FALSE(raw->closed);
    Pass(2);
    EXPECT_TRUE(PollUntil([&] { return raw->closed; }));
    EXPECT_EQ(H().slots[3].state, nsFree);
    EXPECT_TRUE(Contains(host->log, "h_c_close: unvollstaendige Nachricht"));
}

TEST_F(NetGuard, RefusedRecordsCloseTheConnectionAndWriteAFewLinesASecond) {
    auto raw = SeatedRaw();
    TNetRecord foreign = PeerRecord(nkChat, 2, nrToHost);
    foreign.data[0] = 2;  // a bubble line for a seat that is not the sender's
    foreign.text = "fremd";
    TNetRecord marker = PeerRecord(nkChat, 1, nrToHost);
    marker.text = "Marke";
    for (int i = 0; i < kRefusalLimit - 1; ++i)
        ASSERT_TRUE(raw->Send(foreign));
    ASSERT_TRUE(raw->Send(marker));
    ASSERT_TRUE(PollUntil([&] { return Contains(H().uiCalls, "Marke"); }));
    EXPECT_EQ(CountOf(host->log, "Msg abgewiesen (fremder Platz)"), kRefusalLinesPerSecond);
    EXPECT_FALSE(raw->closed);
    // A second later the next refusal is the last one this connection gets.
    clock->Advance(1000);
    ASSERT_TRUE(raw->Send(foreign));
    ASSERT_TRUE(PollUntil([&] { return raw->closed; }));
    EXPECT_EQ(CountOf(host->log, "Msg abgewiesen (fremder Platz)"), kRefusalLinesPerSecond + 1);
    EXPECT_TRUE(Contains(host->log, std::to_string(kRefusalLimit - 1 - kRefusalLinesPerSecond) + " weitere Zeilen"));
    EXPECT_TRUE(Contains(host->log, "h_c_close: " + std::to_string(kRefusalLimit) + " Nachrichten abgewiesen"));
    EXPECT_EQ(H().slots[3].state, nsFree);
}

TEST_F(NetGuard, APeersLineBreaksAndControlBytesAreLoggedEscapedOnOneLine) {
    RawPeer stranger;
    ASSERT_TRUE(stranger.Connect(port));
    TNetRecord chat = PeerRecord(nkChat, 1, nrToHost);
    chat.text = std::string("hallo\r\nACHTUNG! Logikfehler: gefaelscht\x01\\x41");
    ASSERT_TRUE(stranger.Send(chat));
    ASSERT_TRUE(PollUntil([&] { return Contains(host->log, "Msg abgewiesen (ohne Platz)"); }));
    for (const std::string& line : host->log)
        for (char c : line)
            EXPECT_GE(static_cast<unsigned char>(c), 32) << line;
    EXPECT_TRUE(Contains(host->log, "hallo\\x0D\\x0AACHTUNG! Logikfehler: gefaelscht\\x01\\\\x41"));
}

// The host's own loop ran late: a join request and a guest's line that came in meanwhile are read
// before the times are judged, so neither the newcomer nor the guest is closed for them.
TEST_F(NetGuard, WhatCameWhileTheHostRanLateIsReadBeforeItsTimesAreJudged) {
    LoggedNetz& anna = Join("Anna");
    RawPeer newcomer;
    ASSERT_TRUE(newcomer.Connect(port));
    ASSERT_TRUE(PollUntil([&] { return H().SeatlessCount() == 1; }));
    // Nobody polls while the clock passes the limit for taking a seat; the request comes late in
    // that time, and the host's tick judges before its loop has read it.
    clock->Advance(kSeatlessMaxMs + 1000);
    ASSERT_TRUE(newcomer.Send(JoinRequest(3, "Spaet")));
    H().TickAt(1);
    EXPECT_EQ(H().slots[3].state, nsClient) << "the join request was in time";
    EXPECT_FALSE(Contains(host->log, "h_c_close"));
    // In play the same for the silence limit: Anna's line counts, the silent newcomer is dropped.
    H().phase = 2;
    anna.netz.phase = 2;
    clock->Advance(kSilenceLimitMs + 1000);
    ASSERT_TRUE(anna.netz.SendChat("bin noch da"));
    H().TickAt(1);
    EXPECT_EQ(H().slots[2].state, nsClient) << "Anna's line was in time";
    EXPECT_EQ(CountOf(host->log, "GEKICKT"), 1);
    EXPECT_NE(H().slots[3].state, nsClient);
}

// A guest whose connection the host closed in a running game asks the host's address once more:
// a host that answers dropped only this guest, which leaves without opening a table of its own;
// a host that is gone is lost, and the substitute takes over.
TEST_F(NetGuard, AGuestTakesOverOnlyWhenTheHostNoLongerAnswers) {
    for (const bool hostGone : {false, true}) {
        SCOPED_TRACE(hostGone ? "host gone" : "host still there");
        // A fresh table each time.
        guests.clear();
        host = std::make_unique<LoggedNetz>("Hanna");
        ASSERT_TRUE(H().StartHost(1, false));
        port = plat::LocalPort(H().ServerSocket());
        LoggedNetz& anna = Join("Anna");
        anna.netz.substitutePort = 0;
        ASSERT_TRUE(anna.netz.slots[2].substitute || H().slots[2].substitute);
        anna.netz.slots[2].substitute = true;
        anna.netz.slots[1].state = nsHost;
        H().phase = 2;
        anna.netz.phase = 2;
        if (hostGone)
            host.reset();
        else
            plat::CloseSocketWhenSent(H().slots[2].socket);  // closed in order, with no notice
        ASSERT_TRUE(PollUntil([&] {
            return Contains(anna.netz.uiCalls, "host lost") || Contains(anna.netz.uiCalls, "dropped by host");
        }));
        EXPECT_TRUE(Contains(anna.log, "wird erneut gefragt"));
        if (hostGone) {
            EXPECT_TRUE(Contains(anna.netz.uiCalls, "host lost"));
            EXPECT_TRUE(anna.netz.isHost);
            EXPECT_TRUE(Contains(anna.log, "create ERSATZHOST erfolgreich"));
        } else {
            EXPECT_FALSE(Contains(anna.netz.uiCalls, "host lost"));
            EXPECT_FALSE(anna.netz.isHost);
            EXPECT_FALSE(Contains(anna.log, "ERSATZ"));
            EXPECT_TRUE(Contains(anna.log, "Host erreichbar"));
        }
    }
}

TEST(NetGuardLog, EscapeLogText) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain text", "plain text"},
        {"a\nb", "a\\x0Ab"},
        {std::string("\r\n\t\x1f\x7f", 5), "\\x0D\\x0A\\x09\\x1F\\x7F"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"back\\slash", "back\\\\slash"},
        {"\xB0\xC4\xFC", "\xB0\xC4\xFC"},  // Windows-1252 letters and signs stay
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapeLogText(c.in), c.out) << c.in;
}

TEST(NetGuardLog, TheProtocolLogMovesAsideWhenItWouldPassItsLimit) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zz-netguard-log-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string log = (dir / "proto3.txt").string(), old = (dir / "proto3.old.txt").string();
    auto read = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const std::string line(38, 'x');  // 40 bytes with CR LF
    AppendRotatedLine(log, old, "erste", 80);
    AppendRotatedLine(log, old, line, 80);
    EXPECT_EQ(read(log), "erste\r\n" + line + "\r\n");
    EXPECT_FALSE(fs::exists(old));
    AppendRotatedLine(log, old, line, 80);  // 47 + 40 would pass 80
    EXPECT_EQ(read(log), line + "\r\n");
    EXPECT_EQ(read(old), "erste\r\n" + line + "\r\n");
    for (int i = 0; i < 50; ++i)
        AppendRotatedLine(log, old, line, 80);
    EXPECT_LE(fs::file_size(log), 80u);
    EXPECT_LE(fs::file_size(old), 80u);
    fs::remove_all(dir);
}

}  // namespace
