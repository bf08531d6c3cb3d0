// A host between netplay processes that outsiders try to freeze: while three seats play a whole
// match, the test keeps 200 connections without a seat open at the host (each one it closes is
// opened again within a second) and one of them sends a record whose text holds a line break. The match
// goes on without a pause and ends alike everywhere; the text is one escaped line of the log.
#include <atomic>
#include <map>

#include "tests/net/netprocess.h"

namespace {

using namespace netprocess;

constexpr int kHeld = 200;
// The longest pause allowed between two moves of a hand. A frozen host pauses for as long as the
// crowd is held, which is the whole match; a healthy one on a busy machine running the suite
// pauses a few seconds at most (3.3 s was seen at a load of 40 on eight cores). The suite's time
// scale comes on top.
constexpr int64_t kLongestGapMicros = 15000000;

// The move times of a result file by hand: "move R.M T".
std::map<int, std::map<int, int64_t>> MovesByHand(const std::string& result) {
    std::map<int, std::map<int, int64_t>> out;
    for (const std::string& l : Lines(result)) {
        std::istringstream in(l);
        std::string kind, key;
        int64_t t = 0;
        if (!(in >> kind >> key >> t) || kind != "move")
            continue;
        const size_t dot = key.find('.');
        if (dot == std::string::npos)
            continue;
        out[std::atoi(key.c_str())][std::atoi(key.c_str() + dot + 1)] = t;
    }
    return out;
}

// Connections of the test without a seat; each that the host closes is replaced at once.
class Crowd {
public:
    explicit Crowd(const std::string& host) : host_(host) {}
    ~Crowd() {
        for (auto& p : peers_)
            if (p->socket && !p->closed)
                plat::CloseSocket(p->socket);
    }
    void Refill() {
        for (auto& p : peers_)
            if (p->closed) {
                p = std::make_unique<RawPeer>();
                Open(*p);
                ++reopened;
            }
        while (static_cast<int>(peers_.size()) < kHeld) {
            peers_.push_back(std::make_unique<RawPeer>());
            Open(*peers_.back());
        }
    }
    int Up() const {
        return static_cast<int>(std::count_if(peers_.begin(), peers_.end(), [](const auto& p) { return p->up; }));
    }
    // One record from a connection that is up.
    bool Send(const TNetRecord& r) {
        for (auto& p : peers_)
            if (p->up && !p->closed)
                return p->Send(r);
        return false;
    }
    int reopened = 0;

private:
    void Open(RawPeer& p) {
        RawPeer* peer = &p;
        p.socket = plat::ConnectTcp(host_, kNetDefaultPort, host_, [peer](const plat::SocketEvent& ev) { peer->Handle(ev); });
        if (!p.socket)
            p.closed = true;
    }
    std::string host_;
    std::vector<std::unique_ptr<RawPeer>> peers_;
};

using GuardProcesses = NetProcesses;

TEST_F(GuardProcesses, TwoHundredConnectionsWithoutASeatDoNotHoldTheMatchAndAForgedLineStaysOneLine) {
    std::vector<std::unique_ptr<Seat>> seats;
    // The longest match: the host closes a connection without a seat only after 5 s, and a short
    // match on a fast machine could end before the crowd's first ones come to that.
    seats.push_back(std::make_unique<Seat>(Folder("host"),
                                           std::vector<std::string>{"--host", "--bind", Address(1), "--players", "3", "--points", "3"}));
    ASSERT_TRUE(WaitForOutput(*seats[0], "netplay: seats", 120)) << seats[0]->Output();
    seats.push_back(std::make_unique<Seat>(
        Folder("g1"), std::vector<std::string>{"--join", Address(1), "--bind", Address(2), "--seed", "2"}));
    ASSERT_TRUE(WaitForOutput(*seats[0], "netplay: seats 21", 300)) << seats[0]->Output();
    seats.push_back(std::make_unique<Seat>(
        Folder("g2"), std::vector<std::string>{"--join", Address(1), "--bind", Address(3), "--seed", "3"}));
    ASSERT_TRUE(WaitForOutput(*seats[0], "netplay: started", 300)) << seats[0]->Output();

    // The seats' ends are awaited beside the crowd, which needs this thread's polling.
    std::vector<int> codes(seats.size(), -1);
    std::atomic<bool> ended{false};
    std::thread waiter([&] {
        for (size_t i = 0; i < seats.size(); ++i)
            codes[i] = seats[i]->Wait(1500);
        ended = true;
    });
    Crowd crowd(Address(1));
    TNetRecord forged = PeerRecord(nkChat, 1, nrToHost);
    forged.text = "Gruss\r\nh_c_read _GAMESTART: gefaelscht";
    bool sent = false;
    // The crowd is filled up again once a second: a siege, not a flood of connects.
    auto nextRefill = std::chrono::steady_clock::now();
    while (!ended) {
        if (std::chrono::steady_clock::now() >= nextRefill) {
            crowd.Refill();
            nextRefill += std::chrono::seconds(1);
        }
        // A gentle poll: the test's own loop must not take the processor from the seats.
        plat::PollNetwork();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!sent && crowd.Up() > 0)
            sent = crowd.Send(forged);
    }
    waiter.join();
    EXPECT_TRUE(sent);
    EXPECT_GT(crowd.reopened, kHeld) << "the host closes connections that take no seat";

    std::vector<std::string> totals;
    for (size_t i = 0; i < seats.size(); ++i) {
        EXPECT_EQ(codes[i], 0) << "peer " << i << " ended with:\n" << Tail(seats[i]->Output());
        std::vector<std::string> t;
        for (const std::string& l : Lines(seats[i]->Result()))
            if (!l.empty() && l[0] >= '0' && l[0] <= '9')
                t.push_back(l);
        if (i == 0)
            totals = t;
        EXPECT_EQ(t, totals) << "peer " << i;
        // Within every hand, each move followed the one before it without a freeze.
        const auto longestGap = static_cast<int64_t>(static_cast<double>(kLongestGapMicros) * TestTimeScale());
        const auto hands = MovesByHand(seats[i]->Result());
        EXPECT_FALSE(hands.empty()) << "peer " << i;
        for (const auto& [round, moves] : hands) {
            int64_t before = -1;
            for (const auto& [m, t] : moves) {
                if (before >= 0) {
                    EXPECT_LE(t - before, longestGap) << "peer " << i << " hand " << round << " move " << m;
                }
                before = t;
            }
        }
    }
    EXPECT_FALSE(totals.empty());
    const std::string log = seats[0]->Log();
    EXPECT_NE(log.find("h_c_connect abgewiesen"), std::string::npos);
    EXPECT_NE(log.find("h_c_close: ohne Platz"), std::string::npos);
    EXPECT_NE(log.find("Gruss\\x0D\\x0Ah_c_read _GAMESTART: gefaelscht"), std::string::npos);
    for (const std::string& l : Lines(log))
        EXPECT_NE(l.rfind("h_c_read _GAMESTART: gefaelscht", 0), 0u) << l;
}

}  // namespace
