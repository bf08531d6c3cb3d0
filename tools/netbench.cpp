// Network figures on loopback: the time one poll of the frame loop takes with a host and seven
// guest connections idle and with a record arriving on each, and the round trip of a chat line
// from one guest through the host to another.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/controller.h"
#include "net/netz.h"
#include "platform/netsocket.h"

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

template <class F>
bool PollUntil(F cond, int ms = 3000) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        plat::PollNetwork();
        if (cond())
            return true;
    }
    return false;
}

}  // namespace

int main() {
    cg.gameType = gtCanasta;
    cg.gs.optionsGameType = gtCanasta;
    TNetz host;
    host.bindAddress = "127.0.0.1";
    host.hostPort = 0;
    host.playerName = "Host";
    long handled = 0;
    host.logSink = [&handled](const std::string& line) { handled += line.rfind("h_c_read REFRESH", 0) == 0; };
    if (!host.StartHost(1, false))
        return 1;
    const uint16_t port = plat::LocalPort(host.ServerSocket());

    // Seven seated guests speaking raw records through plain blocking sockets of their own, so that
    // the timed poll does the host's side only.
    std::vector<int> peers;
    for (int i = 0; i < 7; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return 2;
        TNetRecord join;
        join.kind = nkJoinRequest;
        join.route = nrToHost;
        join.text = "Gast" + std::to_string(i + 2);
        join.sender = GetGameId();
        const TNetRecordBytes b = WriteNetRecord(join);
        if (::send(fd, b.data(), b.size(), 0) != static_cast<ssize_t>(b.size())) return 2;
        if (!PollUntil([&] { return host.slots[i + 2].state == nsClient; })) return 3;
        peers.push_back(fd);
    }
    PollUntil([] { return false; }, 100);

    const int rounds = 400;
    double idle = 0;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        plat::PollNetwork();
        idle += Micros(Clock::now() - t0);
    }
    double busy = 0;
    long handledInTimedPolls = 0;
    for (int i = 0; i < rounds; ++i) {
        for (size_t p = 0; p < peers.size(); ++p) {
            TNetRecord r;
            r.kind = nkRefresh;
            r.route = nrToHost;
            r.sub = 1;
            r.text = "REFRESHMSG";
            const TNetRecordBytes b = WriteNetRecord(r);
            if (::send(peers[p], b.data(), b.size(), 0) != static_cast<ssize_t>(b.size())) return 6;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const long before = handled;
        const auto t0 = Clock::now();
        plat::PollNetwork();  // the seven records arrive and are handled
        busy += Micros(Clock::now() - t0);
        handledInTimedPolls += handled - before;
    }
    std::printf("poll, 7 guests idle:            %8.1f us\n", idle / rounds);
    std::printf("poll, a record from each guest: %8.1f us (%.2f records handled per poll)\n", busy / rounds,
                static_cast<double>(handledInTimedPolls) / rounds);
    for (plat::SocketId s : peers)
        plat::CloseSocket(s);
    PollUntil([] { return false; }, 100);

    // Round trip: guest A's chat line through the host to guest B.
    host.FreeAllSlots();
    host.slots[1].state = nsHost;
    TNetz a, b;
    for (TNetz* g : {&a, &b}) {
        g->bindAddress = "127.0.0.1";
        g->logSink = [](const std::string&) {};
        g->playerName = g == &a ? "A" : "B";
        g->ConnectAsClient(port, "127.0.0.1", false);
        if (!PollUntil([&] { return g->ownSeat != 0; }))
            return 4;
    }
    PollUntil([] { return false; }, 50);
    std::vector<double> trips;
    for (int i = 0; i < 300; ++i) {
        const std::string line = "rt" + std::to_string(i);
        const auto t0 = Clock::now();
        a.SendChat(line);
        if (!PollUntil([&] { return !b.uiCalls.empty() && b.uiCalls.back() == "chat A: " + line; }))
            return 5;
        trips.push_back(Micros(Clock::now() - t0));
    }
    std::sort(trips.begin(), trips.end());
    double sum = 0;
    for (double t : trips)
        sum += t;
    std::printf("round trip guest-host-guest:    %8.1f us mean, %8.1f us median, %8.1f us 95th\n",
                sum / static_cast<double>(trips.size()), trips[trips.size() / 2], trips[trips.size() * 95 / 100]);
    return 0;
}
