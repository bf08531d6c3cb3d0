// UDP on standalone Asio: non-blocking sockets read out by PollUdp on the main thread. Datagrams
// are gathered first and handed out afterwards, so a handler that closes a socket or sends never
// runs while the sockets are being read.
#include "platform/netudp.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <asio.hpp>
#include <chrono>
#include <map>
#include <memory>

namespace plat {

namespace {

using asio::ip::udp;

// One open socket with its handler, held through shared_ptr so that a datagram PollUdp has already
// gathered keeps both alive after CloseUdp drops the map entry.
struct UdpSocket {
    explicit UdpSocket(asio::io_context& io) : sock(io) {}
    udp::socket sock;
    DatagramHandler handler;
    // Set by CloseUdp and tested just before each delivery: a gathered datagram can outlive its
    // socket's map entry, and this flag is what stops it from reaching the handler.
    bool closed = false;
};

struct UdpState {
    asio::io_context io;
    // Ids above the TCP ones' range, so that an id of one kind never names a socket of the other.
    SocketId nextId = 0x40000001u;
    std::map<SocketId, std::shared_ptr<UdpSocket>> sockets;
};

// Built on first use. The map behind it has no lock, so every call that reaches it belongs on the
// thread that polls.
UdpState& U() {
    static UdpState* s = new UdpState();  // never destroyed, like the TCP state
    return *s;
}

std::shared_ptr<UdpSocket> Find(SocketId id) {
    auto it = U().sockets.find(id);
    return it == U().sockets.end() ? nullptr : it->second;
}

// An IPv4 socket address in dotted form onto the list.
void AddDotted(std::vector<std::string>& out, const sockaddr* address) {
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
        out.push_back(text);
}

}  // namespace

// Each setup step runs only while ec is still clear, so the first failure is the one reported. An
// id is taken only after all steps succeed, and *error is left untouched on success.
SocketId OpenUdp(const std::string& bindAddress, uint16_t port, DatagramHandler handler, int* error) {
    UdpState& s = U();
    auto u = std::make_shared<UdpSocket>(s.io);
    asio::error_code ec;
    asio::ip::address_v4 address = asio::ip::address_v4::any();
    if (!bindAddress.empty()) {
        // Only dotted text parses here; a host name fails as kSockAddrNotAvail before any socket
        // is opened.
        address = asio::ip::make_address_v4(bindAddress, ec);
        if (ec) {
            if (error)
                *error = kSockAddrNotAvail;
            return 0;
        }
    }
    u->sock.open(udp::v4(), ec);
    // Address reuse has to be set before bind, or a second bind to the same port would be refused.
    if (!ec)
        u->sock.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        u->sock.set_option(asio::socket_base::broadcast(true), ec);
    if (!ec)
        u->sock.bind(udp::endpoint(address, port), ec);
    // PollUdp reads until the socket reports would_block; on a blocking socket that last read
    // would hold the frame.
    if (!ec)
        u->sock.non_blocking(true, ec);
    if (ec) {
        if (error)
            *error = ec == asio::error::address_in_use        ? kSockAddrInUse
                     : ec == std::errc::address_not_available ? kSockAddrNotAvail
                                                              : kSockOther;
        asio::error_code ignored;
        u->sock.close(ignored);
        return 0;
    }
    u->handler = std::move(handler);
    const SocketId id = s.nextId++;
    s.sockets[id] = u;
    return id;
}

// The address must be dotted, as no lookup is made. Since the socket is non-blocking, a full send
// buffer also gives false instead of waiting.
bool SendUdp(SocketId socket, const std::string& address, uint16_t port, const void* data, size_t size) {
    auto u = Find(socket);
    if (!u || u->closed)
        return false;
    asio::error_code ec;
    const auto to = asio::ip::make_address_v4(address, ec);
    if (ec)
        return false;
    u->sock.send_to(asio::buffer(data, size), udp::endpoint(to, port), 0, ec);
    return !ec;
}

// May be called from inside a handler: PollUdp has finished walking the map by then. An unknown or
// already closed id does nothing.
void CloseUdp(SocketId socket) {
    auto u = Find(socket);
    if (!u)
        return;
    u->closed = true;
    asio::error_code ignored;
    u->sock.close(ignored);
    U().sockets.erase(socket);
}

bool UdpOpen(SocketId socket) {
    return Find(socket) != nullptr;
}

// For a socket opened on port 0 this gives the port the system picked; 0 means an unknown id or a
// failed query.
uint16_t UdpLocalPort(SocketId socket) {
    auto u = Find(socket);
    if (!u)
        return 0;
    asio::error_code ec;
    const auto ep = u->sock.local_endpoint(ec);
    return ec ? 0 : ep.port();
}

size_t OpenUdpCount() {
    return U().sockets.size();
}

void PollUdp() {
    struct Arrived {
        std::shared_ptr<UdpSocket> socket;
        Datagram d;
    };
    std::vector<Arrived> batch;
    for (const auto& [id, u] : U().sockets) {
        // A bounded number per poll, so a flood cannot hold the frame.
        for (int i = 0; i < 64; ++i) {
            // One byte more than the limit makes an overlong datagram visible: 2048 bytes give n =
            // 2048 and count as whole, while 3000 give n = 2049, which sets truncated and is cut
            // back to 2048 below.
            std::vector<uint8_t> buffer(kMaxDatagram + 1);
            udp::endpoint from;
            asio::error_code ec;
            const size_t n = u->sock.receive_from(asio::buffer(buffer), from, 0, ec);
            if (ec == asio::error::would_block || ec == asio::error::try_again)
                break;
            if (ec && ec != asio::error::message_size)
                break;  // an error report of an earlier send (port unreachable): nothing to read
            Arrived a{u, {}};
            a.d.from = from.address().to_string();
            a.d.fromPort = from.port();
            a.d.truncated = n > kMaxDatagram || ec == asio::error::message_size;
            buffer.resize(std::min(n, kMaxDatagram));
            a.d.bytes = std::move(buffer);
            batch.push_back(std::move(a));
        }
    }
    // The closed flag is tested anew for each datagram because an earlier handler in this same
    // batch may have closed the socket.
    for (const Arrived& a : batch)
        if (!a.socket->closed && a.socket->handler)
            a.socket->handler(a.d);
}

std::vector<std::string> InterfaceAddresses() {
    std::vector<std::string> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return out;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface can be listed without an address, and AddDotted reads its argument as IPv4,
        // so other families must be dropped here.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & IFF_UP))
            continue;
        AddDotted(out, a->ifa_addr);
    }
    freeifaddrs(list);
    return out;
}

std::string PreferredAddress(const std::vector<std::string>& addresses) {
    for (const std::string& a : addresses)
        if (a.rfind("127.", 0) != 0)
            return a;
    return addresses.empty() ? std::string() : addresses.front();
}

std::vector<std::string> ResolveAddresses(const std::string& name) {
    std::vector<std::string> out;
    if (name.empty())
        return out;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from listing the same address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0)
        return out;
    for (const addrinfo* a = list; a; a = a->ai_next)
        AddDotted(out, a->ai_addr);
    freeaddrinfo(list);
    return out;
}

// Unlike the socket calls above, this waits in place, for up to about timeoutMs.
bool EchoHost(const std::string& address, int timeoutMs, bool* available) {
    if (available)
        *available = false;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    if (inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1)
        return false;
    const int fd = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (fd < 0)
        return false;
    if (available)
        *available = true;
    icmphdr echo{};
    echo.type = ICMP_ECHO;
    // The identifier and checksum stay zero; for this kind of socket Linux fills in both on
    // sending.
    echo.un.echo.sequence = htons(1);
    bool answered = false;
    if (sendto(fd, &echo, sizeof echo, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
        static_cast<ssize_t>(sizeof echo)) {
        // A fixed end time keeps other messages from stretching the wait: with 500 ms allowed, one
        // that arrives after 200 leaves 300 for the next poll.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!answered) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
            // Also keeps a negative value from poll, which would take it as no time limit.
            if (left <= 0)
                break;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0)
                break;
            uint8_t reply[128];
            const ssize_t n = recv(fd, reply, sizeof reply, 0);
            // The message starts at the ICMP header, with no IP header before it. The length is
            // checked first, so a failed or short read never has its type examined and the loop
            // goes on waiting.
            answered =
                n >= static_cast<ssize_t>(sizeof(icmphdr)) && reinterpret_cast<icmphdr*>(reply)->type == ICMP_ECHOREPLY;
        }
    }
    close(fd);
    return answered;
}

}  // namespace plat
