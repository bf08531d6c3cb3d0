// Network tests on loopback: polling with a time limit, raw peers that speak bytes instead of the
// protocol, and a table of one host and guests, each a TNetz of its own in this process.
#ifndef ZZ_TESTS_NET_NETTEST_H
#define ZZ_TESTS_NET_NETTEST_H

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/controller.h"
#include "net/netz.h"
#include "platform/netsocket.h"
#include "tests/support/globals.h"

// Polls the sockets until cond holds or ms have passed; the last answer of cond.
inline bool PollUntil(const std::function<bool()>& cond, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        plat::PollNetwork();
        if (cond())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Polls for a while so that anything under way arrives (used before asserting that nothing did).
inline void Settle(int ms = 150) {
    PollUntil([] { return false; }, ms);
}

inline bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}
inline int CountOf(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// An address of 127.A.B.x of this test process's own (A.B from its id), so that tests that bind the
// game's fixed ports run side by side without meeting.
inline std::string Address(int x) {
    const int pid = static_cast<int>(getpid());
    return "127." + std::to_string(1 + pid % 250) + "." + std::to_string(1 + pid / 250 % 250) + "." + std::to_string(x);
}

// A TNetz whose protocol lines go to a list of its own.
struct LoggedNetz {
    explicit LoggedNetz(const std::string& name) {
        netz.playerName = name;
        netz.bindAddress = "127.0.0.1";
        netz.hostPort = 0;
        netz.logSink = [this](const std::string& l) { log.push_back(l); };
    }
    TNetz netz;
    std::vector<std::string> log;
};

// A socket of the test that speaks raw bytes: a connection it opens or one its listener took.
struct RawPeer {
    plat::SocketId socket = 0;
    std::vector<uint8_t> in;
    bool up = false;
    bool closed = false;
    int error = 0;  // of the event that closed it

    void Handle(const plat::SocketEvent& ev) {
        if (ev.kind == plat::SockEvent::Connected || ev.kind == plat::SockEvent::Accepted) {
            socket = ev.socket;
            up = true;
        } else if (ev.kind == plat::SockEvent::Readable) {
            uint8_t buf[4096];
            size_t n;
            while ((n = plat::ReceiveBytes(ev.socket, buf, sizeof buf)) > 0)
                in.insert(in.end(), buf, buf + n);
        } else {
            closed = true;
            error = ev.error;
        }
    }
    bool Connect(uint16_t port, const std::string& address = "127.0.0.1") {
        socket = plat::ConnectTcp(address, port, address, [this](const plat::SocketEvent& ev) { Handle(ev); });
        return PollUntil([this] { return up || closed; }) && up;
    }
    bool Send(const std::vector<uint8_t>& bytes) { return plat::SendBytes(socket, bytes.data(), bytes.size()); }
    bool Send(const TNetRecord& r) {
        const TNetRecordBytes b = WriteNetRecord(r);
        return Send(std::vector<uint8_t>(b.begin(), b.end()));
    }
    // The whole records received so far.
    std::vector<TNetRecord> Records() const {
        std::vector<TNetRecord> out;
        for (size_t at = 0; at + kNetRecordSize <= in.size(); at += kNetRecordSize)
            out.push_back(ReadNetRecord(&in[at]));
        return out;
    }
    ~RawPeer() {
        if (socket && !closed)
            plat::CloseSocket(socket);
    }
};

// A listener of the test whose accepted connection is a RawPeer.
struct RawListener {
    plat::SocketId listener = 0;
    RawPeer peer;
    uint16_t port = 0;
    RawListener() {
        int error = 0;
        listener = plat::ListenTcp(
            "127.0.0.1", 0, [this](const plat::SocketEvent& ev) { peer.Handle(ev); }, &error);
        port = plat::LocalPort(listener);
    }
    ~RawListener() {
        peer.socket = 0;  // the listener takes its connection with it
        if (listener)
            plat::CloseSocket(listener);
    }
};

// A record as a peer would make it.
inline TNetRecord PeerRecord(uint8_t kind, uint8_t sub, uint8_t route) {
    TNetRecord r;
    r.kind = kind;
    r.sub = sub;
    r.route = route;
    r.sender = "<peer>";
    return r;
}

inline TNetRecord JoinRequest(int seat, const std::string& name, bool rejoin = false) {
    TNetRecord r = PeerRecord(nkJoinRequest, 0, nrToHost);
    r.data[0] = static_cast<int8_t>(seat);
    r.data[9] = rejoin ? 1 : 0;
    r.text = name;
    r.sender = GetGameIdFor(gtCanasta);
    return r;
}

// The controller as the tables of these tests play: Zurizud with four seats.
inline void SetUpZurizudTable() {
    ResetGameAndTableState();
    cg.gameType = gtCanasta;
    cg.gs.optionsGameType = gtCanasta;
    cg.seatCount = 4;
}

// One host (seat 1) and guests joined in order, all on loopback with a free port.
class NetTable : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpZurizudTable();
        host = std::make_unique<LoggedNetz>("Hanna");
        ASSERT_TRUE(host->netz.StartHost(1, false));
        port = plat::LocalPort(host->netz.ServerSocket());
        ASSERT_NE(port, 0);
    }
    void TearDown() override {
        guests.clear();
        host.reset();
        Settle(20);
    }
    LoggedNetz& Join(const std::string& name) {
        guests.push_back(std::make_unique<LoggedNetz>(name));
        LoggedNetz& g = *guests.back();
        EXPECT_TRUE(g.netz.ConnectAsClient(port, "127.0.0.1", false));
        EXPECT_TRUE(PollUntil([&] { return g.netz.ownSeat != 0; })) << name << " got no seat";
        // The player information that follows the answer has arrived everywhere.
        Settle(30);
        return g;
    }
    TNetz& H() { return host->netz; }

    std::unique_ptr<LoggedNetz> host;
    std::vector<std::unique_ptr<LoggedNetz>> guests;
    uint16_t port = 0;
};

#endif
