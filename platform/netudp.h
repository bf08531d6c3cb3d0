// UDP datagrams for finding tables on the local network, and the few address services that search
// needs: the machine's interface addresses, forward lookups and one echo request. Like the TCP
// sockets, a UDP socket never blocks the frame: PollNetwork receives what has arrived and hands
// each datagram to its socket's handler on the main thread.
#ifndef ZZ_PLATFORM_NETUDP_H
#define ZZ_PLATFORM_NETUDP_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/netsocket.h"

namespace plat {

// The largest datagram taken whole; a longer one arrives cut to this size with `truncated` set.
constexpr size_t kMaxDatagram = 2048;

struct Datagram {
    std::string from;  // the sender's dotted address
    uint16_t fromPort = 0;
    std::vector<uint8_t> bytes;
    bool truncated = false;
};
using DatagramHandler = std::function<void(const Datagram&)>;

// Opens a UDP socket on bindAddress (empty: every interface, which is what hears broadcasts) and
// port, with address reuse (copies of the program on one machine share the port) and broadcasts
// allowed. 0 and *error set on failure.
SocketId OpenUdp(const std::string& bindAddress, uint16_t port, DatagramHandler handler, int* error);
// Sends one datagram to a dotted address (a broadcast address too); false when it cannot be sent.
bool SendUdp(SocketId socket, const std::string& address, uint16_t port, const void* data, size_t size);
// Closes and releases a UDP socket; no datagram is delivered for it afterwards.
void CloseUdp(SocketId socket);
bool UdpOpen(SocketId socket);
uint16_t UdpLocalPort(SocketId socket);
size_t OpenUdpCount();
// Receives and delivers what has arrived; PollNetwork calls it.
void PollUdp();

// The IPv4 addresses of the machine's interfaces that are up, in the system's order.
std::vector<std::string> InterfaceAddresses();
// The address another machine reaches this one at: the first address that is not loopback, else
// the first one; empty for an empty list.
std::string PreferredAddress(const std::vector<std::string>& addresses);
// Every IPv4 address a name (or dotted address) resolves to, in the resolver's order.
std::vector<std::string> ResolveAddresses(const std::string& name);

// One ICMP echo to a dotted address through an unprivileged ICMP socket. *available is false when
// the system grants no such socket (the answer is then false too).
bool EchoHost(const std::string& address, int timeoutMs, bool* available);

}  // namespace plat

#endif
