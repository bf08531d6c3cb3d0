// Finding tables on the local network without knowing the host's address.
//
// The scan: a guest sends the current game's 5-character id as a datagram (a length byte and the
// characters) to the broadcast address on port 1234; a program that hosts a table of that game
// answers with the table's description to the sender on port 1235. A host listens on 1234 while
// its waiting room is open, everyone else on 1235 while a scan runs. The UDP socket is polled from
// the frame loop, so datagrams arrive on the main thread during the scan's nested frames.
//
// The TCP probe: connects to a candidate's game port and reads the description record a host
// sends every new connection. The search falls back to it when datagrams cannot be used.
#ifndef ZZ_NET_NETLAN_H
#define ZZ_NET_NETLAN_H

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/netsocket.h"

constexpr uint16_t kLanHostPort = 1234;   // where a host listens for probes
constexpr uint16_t kLanGuestPort = 1235;  // where a scanning guest listens for answers
constexpr int kLanMaxResults = 64;
constexpr const char* kLanDefaultBroadcast = "255.255.255.255";
// A scan's probe carries a random number of this many bytes behind its game id, and an answer is
// taken only with the same bytes behind its description: the length byte still covers only the
// text, so a program that reads the text alone reads these datagrams as before.
constexpr size_t kLanNonceSize = 8;
// Probes from one address are answered at most this often a second (a forged sender address
// cannot turn a host into a flood against it).
constexpr int kLanAnswersPerSecond = 2;

// One nested frame of a network wait: the application's frame, or without one the sockets' work
// and a short sleep.
void NetNestedFrame();

// The port to listen on (sending false) or to send to (sending true) for this program's role.
uint16_t GetNetPort(bool sending);

class TLanDiscovery {
public:
    // Creates the listener (fixed port: the host's 1234, else the port of the role); false when
    // one exists already or it cannot be created. Only with activate does it listen.
    bool StartUDP(bool activate, bool fixedPort);
    void StopUDP();
    // The probe datagram to the address, or to the broadcast address when it is empty.
    bool SendProbe(const std::string& address);
    // The listener's handling of one datagram.
    void HandleDatagram(const std::string& from, const std::vector<uint8_t>& bytes);

    // Asks the local network (or the one address) for tables of the current game for at most
    // limitMs; ends early once half the time has passed with an answer. False (nothing done)
    // while a network game is active.
    bool ScanLanGames(std::vector<std::string>& descriptions, std::vector<std::string>& addresses,
                      const std::string& address, int limitMs);
    // Probes the candidates one by one over TCP; false when an error ended the search.
    bool ProbeHostsForGames(std::vector<std::string>& descriptions, std::vector<std::string>& addresses,
                            const std::vector<std::string>& candidates, int timeoutMs);

    bool Created() const { return socket_ != 0; }
    bool failed = false;  // datagrams could not be sent: the search uses the TCP probe
    bool scanning = false;
    std::string broadcastAddress = kLanDefaultBroadcast;
    // The scan's result lists while it runs.
    std::vector<std::string>* scanDescriptions = nullptr;
    std::vector<std::string>* scanAddresses = nullptr;
    // The running scan's random number; every scan draws a new one.
    std::array<uint8_t, kLanNonceSize> nonce{};
    // How the own program answers: unset hooks fall back to the network object and the frame.
    std::function<void()> pump;  // one nested frame

private:
    void Pump();
    bool AnswerAllowed(const std::string& from);
    plat::SocketId socket_ = 0;
    struct AnswerCount {
        uint32_t secondStart = 0;
        int count = 0;
    };
    std::map<std::string, AnswerCount> answers_;
};
TLanDiscovery& LanDiscovery();

// One TCP probe: the description of the table hosted at host:port, empty when none answered
// within the time-out.
class tSimpleConnector {
public:
    std::string Query(const std::string& host, uint16_t port, int timeoutMs);
    bool answered = false;
    bool failed = false;
    std::string description;
};

// The description a probe shows for a table's game information record: the game name, the seats
// taken of the player count, the time limit and option 3.
std::string ProbeDescription(const std::string& infoText, const std::string& senderName);

// Network services.
std::string GetLocalIP();  // the configured bind address, else the machine's own (not loopback)
std::string GetHostNameFromIP(const std::string& address);
std::string NameToIP(const std::string& name);                  // the last address of the name, or empty
std::array<uint8_t, 4> HostToAddress(const std::string& name);  // the first address's bytes; 0.0.0.0 if none
// One echo request with 50 ms (odd parity counter) or 100 ms; true when answered, and true when the
// system grants no echo socket, so that the probe's time-out decides.
bool PingHost(const std::string& name);
bool EchoAvailable();  // whether the last PingHost could send an echo
bool ListContains(const std::vector<std::string>& list, const std::string& text);
// Names (a leading "\\" dropped) replaced by their addresses; empty entries and the own address removed.
void ResolveComputerListToIPs(std::vector<std::string>& list,
                              const std::function<std::string(const std::string&)>& nameToIP,
                              const std::string& ownAddress);
void ResolveComputerListToIPs(std::vector<std::string>& list);
// The 64 addresses around the own one, nearest last: n+32, n-32, n+31, ..., n+1, n-1; never .0
// nor .255. Counts a search for the parity counter.
void AddSubnetCandidates(std::vector<std::string>& list, const std::string& ownAddress);
void AddSubnetCandidates(std::vector<std::string>& list);
int& SubnetParity();
// The network neighbourhood does not exist here: both answer false and add nothing.
bool EnumNetworkComputers(std::vector<std::string>& list);
bool EnumNetResources(std::vector<std::string>& list);

#endif
