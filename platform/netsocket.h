// TCP for the in-game connection: a listener and client connections that never block the frame.
// All socket work happens inside PollNetwork, which the frame loop calls on the main thread; the
// connect, read, disconnect and error events are delivered from there, so the code above needs no
// locks. Sockets are named by ids that are never reused: an id kept after its socket closed only
// makes the calls below fail, it never reaches another connection.
#ifndef ZZ_PLATFORM_NETSOCKET_H
#define ZZ_PLATFORM_NETSOCKET_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace plat {

using SocketId = uint32_t;  // 0: no socket

// Socket error numbers as the game's network code tests them (the Windows socket numbers).
constexpr int kSockConnAborted = 10053;
constexpr int kSockConnReset = 10054;
constexpr int kSockNoBuffers = 10055;  // the outgoing queue did not move for kSendStallMs
constexpr int kSockTimedOut = 10060;
constexpr int kSockConnRefused = 10061;
constexpr int kSockHostUnreachable = 10065;
constexpr int kSockAddrInUse = 10048;
constexpr int kSockAddrNotAvail = 10049;
constexpr int kSockNetUnreachable = 10051;
constexpr int kSockHostNotFound = 11001;
constexpr int kSockOther = 10022;

// A send queue that has not moved for this long fails its connection.
constexpr int kSendStallMs = 5000;

enum class SockEvent : uint8_t {
    Accepted,      // a listener took a new connection (`socket` is it, `listener` the listener)
    Connected,     // a client connection came up
    Readable,      // bytes wait on `socket`; delivered again on the next poll while any remain
    Disconnected,  // the peer closed; the socket is released after the handler returns
    Error,         // `error` holds the number; the socket is released after the handler returns
};

struct SocketEvent {
    SockEvent kind = SockEvent::Readable;
    SocketId socket = 0;
    SocketId listener = 0;  // for connections a listener accepted
    int error = 0;
};
using SocketHandler = std::function<void(const SocketEvent&)>;

// Opens a listener on bindAddress (empty: every interface) and port (0: a free port, see
// LocalPort). Events of the connections it accepts go to handler. 0 and *error set on failure.
SocketId ListenTcp(const std::string& bindAddress, uint16_t port, SocketHandler handler, int* error);
// Starts connecting to host:port, the local end bound to bindAddress when it is not empty. The
// outcome arrives as Connected or Error. 0 when it cannot even start.
SocketId ConnectTcp(const std::string& host, uint16_t port, const std::string& bindAddress, SocketHandler handler);
// Queues the bytes whole on a connected socket; false when the socket is not (or no longer) up.
bool SendBytes(SocketId socket, const void* data, size_t size);
size_t BytesWaiting(SocketId socket);
// Takes up to max waiting bytes; the count taken.
size_t ReceiveBytes(SocketId socket, void* out, size_t max);
// Closes and releases a socket; a listener takes the connections it accepted with it. No event
// follows for a socket closed here.
void CloseSocket(SocketId socket);
// Closes a connection once what was sent on it has gone out: the sending side is shut and what
// the peer still sends is read and dropped until it closes too (each wait at most the send stall
// limit), so that the peer reads every record and a clean end, not a reset. No event of it is
// delivered any more.
void CloseSocketWhenSent(SocketId socket);
bool SocketOpen(SocketId socket);
// Addresses as text ("127.0.0.1"); empty for an unknown socket.
std::string LocalAddress(SocketId socket);
std::string PeerAddress(SocketId socket);
uint16_t LocalPort(SocketId socket);
// This machine's own address from its interfaces: the first IPv4 address that is not loopback, else
// a loopback one; empty when there is none.
std::string GetLocalIP();
// The host name of a dotted address by a reverse lookup; empty when there is none.
std::string GetHostNameFromIP(const std::string& address);

// The number of sockets (listeners and connections) that are open.
size_t OpenSocketCount();

// Does the socket work that is ready and delivers the events. Called by the frame loop; a
// headless tool or test calls it in its own loop.
void PollNetwork();

}  // namespace plat

#endif
