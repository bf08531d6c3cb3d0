/*
 * Finds open tables on the local network and answers the searches of others. A search by datagram
 * opens the UDP socket, sends a probe with the game id and a random number, and runs frames while
 * HandleDatagram writes matching answers into the caller's lists; on a host the same handler
 * answers probes. The second way asks candidate machines one after the other over TCP, from a list
 * the helpers at the end resolve and extend. The waits run nested frames, so other program code
 * can run in the middle of a search.
 */
#include "net/netlan.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <thread>

#include "core/ctlservices.h"
#include "framework/qlxapp.h"
#include "net/netoptions.h"
#include "net/netrecord.h"
#include "net/netz.h"
#include "platform/encoding.h"
#include "platform/netudp.h"
#include "platform/ticks.h"

namespace {

// Without a network object the line is dropped, so a search works without a log.
void LanLog(const std::string& line) {
    if (TNetz* n = Netz())
        n->Log(line);
}

bool Hosting() {
    const TNetz* n = Netz();
    return n && n->isHost;
}

// A network game is active: a table is hosted or joined, or a game runs.
bool NetGameActive() {
    const TNetz* n = Netz();
    const TNetGameHooks& h = CtlServices().net;
    // The hook may not be installed, so it is tested before it is called.
    return (n && (n->isHost || n->isClient)) || (h.IsNetGameActive && h.IsNetGameActive());
}

// What the latest PingHost learned about whether echo requests can be used at all; false before
// the first one.
bool EchoWasAvailable = false;

}  // namespace

// Each role listens on its own port and sends to the other's: a host receives on kLanHostPort and
// sends to kLanGuestPort, and everyone else does the reverse. Both sides must keep this pairing or
// they do not hear each other.
uint16_t GetNetPort(bool sending) {
    const bool host = Hosting();
    if (sending)
        return host ? kLanGuestPort : kLanHostPort;
    return host ? kLanHostPort : kLanGuestPort;
}

TLanDiscovery& LanDiscovery() {
    static TLanDiscovery lan;
    return lan;
}

bool TLanDiscovery::StartUDP(bool activate, bool fixedPort) {
    // An open socket is left as it is, with its port and answer counts; false here does not mean
    // that the service is down.
    if (socket_ != 0)
        return false;
    if (!activate)
        return true;
    answers_.clear();
    // With fixedPort the host's port is taken whatever the current role is.
    const uint16_t port = fixedPort ? kLanHostPort : GetNetPort(false);
    // A program told to use one address listens there only (and then hears probes sent to that
    // address rather than broadcasts); otherwise every interface, which is what hears broadcasts.
    const std::string bind = Netz() ? Netz()->bindAddress : std::string();
    int error = 0;
    // The handler holds a pointer to this object, so the socket must not stay open longer than the
    // object lives.
    socket_ = plat::OpenUdp(
        bind, port, [this](const plat::Datagram& d) { HandleDatagram(d.from, d.bytes); }, &error);
    if (socket_ == 0) {
        LanLog(plat::W1252("LAN: UDP-Port ") + std::to_string(port) + plat::W1252(" nicht verfügbar (") +
               std::to_string(error) + ")");
        return false;
    }
    return true;
}

void TLanDiscovery::StopUDP() {
    if (socket_ != 0)
        plat::CloseUdp(socket_);
    // The zero is what lets StartUDP open again and makes SendProbe refuse; a second stop is
    // harmless for the same reason.
    socket_ = 0;
}

// Builds the probe as one length byte, the game id and the scan's number: an id of 21 characters
// gives 22 bytes plus kLanNonceSize. While failed is set, no further attempt is made.
bool TLanDiscovery::SendProbe(const std::string& address) {
    if (socket_ == 0 || plat::UdpLocalPort(socket_) == 0 || failed)
        return false;
    const std::string id = GetGameId();
    std::vector<uint8_t> bytes{static_cast<uint8_t>(id.size())};
    bytes.insert(bytes.end(), id.begin(), id.end());
    bytes.insert(bytes.end(), nonce.begin(), nonce.end());
    const std::string to = address.empty() ? broadcastAddress : address;
    if (!plat::SendUdp(socket_, to, GetNetPort(true), bytes.data(), bytes.size())) {
        // Datagrams cannot go out here (no route for the broadcast): the search probes over TCP.
        failed = true;
        LanLog("LAN: Suchanfrage an " + to + " nicht gesendet");
        return false;
    }
    return true;
}

// Sorts datagrams by their text: the own game id marks a probe from a searching machine, any other
// text is taken as a possible answer to the running scan.
void TLanDiscovery::HandleDatagram(const std::string& from, const std::vector<uint8_t>& bytes) {
    // A length byte, at most 255 characters and a scan's number; anything else is no datagram of
    // ours, and a bad one must never stop the search for the others.
    if (bytes.empty() || bytes.size() > 256 + kLanNonceSize) {
        LanLog("LAN: fehlerhaftes Paket von " + from + " (" + std::to_string(bytes.size()) + " Bytes)");
        return;
    }
    const size_t length = bytes[0];
    // Dropped without a log line: length 5 passes, 6 to 20 do not, 21 and more do.
    if (length != 5 && length < 21)
        return;
    // Must come before the text is copied, since the length byte is the sender's claim. With 10
    // bytes received and a claimed length of 21, only 9 are there and the copy would run past the
    // end.
    if (bytes.size() - 1 < length) {
        LanLog(plat::W1252("LAN: unvollständiges Paket von ") + from + " (" + std::to_string(bytes.size() - 1) +
               " von " + std::to_string(length) + ")");
        return;
    }
    const std::string text(bytes.begin() + 1, bytes.begin() + 1 + static_cast<long>(length));
    // What follows the text: nothing, or a scan's number of exactly kLanNonceSize bytes; other
    // sizes are refused below.
    const size_t behind = bytes.size() - 1 - length;
    if (text != GetGameId()) {
        // An answer counts only when it carries the running scan's number, and a host only once.
        if (!scanning || !scanDescriptions || !scanAddresses || behind != kLanNonceSize ||
            !std::equal(nonce.begin(), nonce.end(), bytes.end() - static_cast<long>(kLanNonceSize)))
            return;
        if (ListContains(*scanAddresses, from) || scanDescriptions->size() >= static_cast<size_t>(kLanMaxResults))
            return;
        // Both lists grow together, so that the same index names a table and its address.
        scanDescriptions->push_back(DescribeGameInfo(text));
        scanAddresses->push_back(from);
        return;
    }
    // A probe for this game: only the host of an open table answers, with its description only,
    // followed by the probe's number when it brought one.
    TNetz* n = Netz();
    if (!n || !n->isHost || !n->IsActingHost() || n->phase != 1 || (behind != 0 && behind != kLanNonceSize))
        return;
    // Asked last, so that only probes this host would answer use up the sender's allowance.
    if (!AnswerAllowed(from))
        return;
    // The length has to fit into one byte, hence the cut at 255.
    const std::string description = NetGameDescription(*n).substr(0, 255);
    std::vector<uint8_t> answer{static_cast<uint8_t>(description.size())};
    answer.insert(answer.end(), description.begin(), description.end());
    answer.insert(answer.end(), bytes.begin() + 1 + static_cast<long>(length), bytes.end());
    // Goes to the guests' fixed port, where a scanning machine listens, not to the port the probe
    // was sent from.
    plat::SendUdp(socket_, from, GetNetPort(true), answer.data(), answer.size());
}

// Counts answers per sender in windows of one second. A window begun at tick 5000 allows
// kLanAnswersPerSecond answers and then refuses until a probe arrives at tick 6000 or later, which
// opens a new one. The unsigned difference stays right when the tick counter wraps.
bool TLanDiscovery::AnswerAllowed(const std::string& from) {
    const uint32_t now = plat::GetTickCount();
    // Addresses quiet for a second are forgotten, so that the table stays small under a flood of
    // made-up senders.
    if (answers_.size() > 256)
        for (auto it = answers_.begin(); it != answers_.end();)
            it = now - it->second.secondStart >= 1000 ? answers_.erase(it) : std::next(it);
    AnswerCount& c = answers_[from];
    if (c.count == 0 || now - c.secondStart >= 1000) {
        c.secondStart = now;
        c.count = 0;
    }
    if (c.count >= kLanAnswersPerSecond)
        return false;
    ++c.count;
    return true;
}

// With the application running this is a whole frame, so callers must expect their surroundings to
// change. Without it the sockets are polled, and the short sleep keeps the waiting loop from using
// a full processor.
void NetNestedFrame() {
    if (TQLXApplication* app = QLXApp()) {
        app->DoFrame(true);
    } else {
        plat::PollNetwork();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void TLanDiscovery::Pump() {
    if (pump)
        pump();
    else
        NetNestedFrame();
}

// False means only that a network game is active and nothing was searched. True says that the scan
// ran its course, even when the lists are empty.
bool TLanDiscovery::ScanLanGames(std::vector<std::string>& descriptions, std::vector<std::string>& addresses,
                                 const std::string& address, int limitMs) {
    if (NetGameActive())
        return false;
    StartUDP(true, false);
    descriptions.clear();
    addresses.clear();
    // The handler writes through these pointers into the caller's lists, so every way out must
    // reset them before the lists can go.
    scanDescriptions = &descriptions;
    scanAddresses = &addresses;
    // A number nobody can foresee: only a host that heard this probe can answer it.
    std::random_device entropy;
    for (uint8_t& b : nonce)
        b = static_cast<uint8_t>(entropy());
    const uint32_t start = plat::GetTickCount();
    // Set before the probe goes out, because answers are dropped while it is false.
    scanning = true;
    LanLog("LAN: Suche nach " + GetGameId() + " an " + (address.empty() ? broadcastAddress : address));
    SendProbe(address);
    try {
        for (;;) {
            // The time is checked after every five frames only, so slow frames can carry the scan
            // past its limit. A negative limit still gets these five.
            for (int i = 0; i < 5; ++i)
                Pump();
            const int64_t passed = static_cast<int64_t>(plat::GetTickCount() - start);
            if (limitMs < 0 || passed >= limitMs || descriptions.size() > static_cast<size_t>(kLanMaxResults))
                break;
            // With a limit of 2000 ms, a scan that has found something ends from 1000 ms on; one
            // without results goes on to 2000.
            if (passed >= limitMs / 2 && !descriptions.empty())
                break;
        }
    } catch (...) {
        // An exception out of a frame is passed on, but only after the list pointers are reset and
        // the port is free.
        scanning = false;
        scanDescriptions = scanAddresses = nullptr;
        StopUDP();
        throw;
    }
    scanning = false;
    scanDescriptions = scanAddresses = nullptr;
    StopUDP();
    LanLog("LAN: " + std::to_string(descriptions.size()) + " Spiele gefunden");
    return true;
}

// Asks the candidates in order, each with a connection of its own, so their order decides who is
// reached before time runs out. An exception ends the search with false, and the tables found so
// far stay in the lists.
bool TLanDiscovery::ProbeHostsForGames(std::vector<std::string>& descriptions, std::vector<std::string>& addresses,
                                       const std::vector<std::string>& candidates, int timeoutMs) {
    tSimpleConnector connector;
    descriptions.clear();
    addresses.clear();
    const uint32_t start = plat::GetTickCount();
    Pump();
    const std::string ownName = GetHostNameFromIP(GetLocalIP());
    scanning = true;
    bool ok = true;
    try {
        int index = 0;
        for (const std::string& candidate : candidates) {
            ++index;
            const int64_t passed = static_cast<int64_t>(plat::GetTickCount() - start);
            // Code running in a pumped frame can end the search by clearing scanning. With a
            // timeout of 2000 ms no new candidate is begun after 6000 ms, but one already being
            // asked is finished.
            if (!scanning || passed > 3LL * timeoutMs)
                break;
            // Once a table is found the search is shorter: it stops at the ninth candidate,
            // skipped ones included, or after a single timeout.
            if (!descriptions.empty() && (index >= 9 || passed > timeoutMs))
                break;
            Pump();
            // The ping stands last because it is the only test that waits.
            if (candidate.empty() || candidate == ownName || !PingHost(candidate))
                continue;
            const bool name = std::isalpha(static_cast<unsigned char>(candidate[0])) != 0;
            // Entries beginning with a letter get the full timeout. Numeric ones get 1000 ms while
            // the subnet counter is odd and 3000 ms while it is even, so successive passes
            // alternate between quick and patient.
            const int wait = name ? timeoutMs : SubnetParity() % 2 != 0 ? 1000 : 3000;
            const std::string d = connector.Query(candidate, kNetDefaultPort, wait);
            if (!d.empty()) {
                descriptions.push_back(d);
                addresses.push_back(candidate);
            }
        }
    } catch (...) {
        ok = false;
    }
    scanning = false;
    return ok;
}

std::string ProbeDescription(const std::string& infoText, const std::string& senderName) {
    // The player count as the game lists show it; the sender goes with the record, not the line.
    (void)senderName;
    return DescribeGameInfo(infoText);
}

// Connects and waits for the one welcome record a host sends. Refusal, timeout, a wrong record and
// an exception all give the same empty string.
std::string tSimpleConnector::Query(const std::string& host, uint16_t port, int timeoutMs) {
    answered = failed = false;
    description.clear();
    std::vector<uint8_t> in;
    const std::string bind = Netz() ? Netz()->bindAddress : std::string();
    plat::SocketId socket = 0;
    socket = plat::ConnectTcp(host, port, bind, [&](const plat::SocketEvent& ev) {
        switch (ev.kind) {
            case plat::SockEvent::Error:
            case plat::SockEvent::Disconnected:
                failed = true;
                break;
            case plat::SockEvent::Readable: {
                uint8_t buffer[kNetRecordSize];
                // Asks for no more than the record still lacks, so neither the buffer nor the
                // collected bytes can exceed one record.
                const size_t want = kNetRecordSize - in.size();
                const size_t got = plat::ReceiveBytes(ev.socket, buffer, want);
                in.insert(in.end(), buffer, buffer + got);
                // A record may arrive in pieces; until it is complete the handler just waits for
                // the next event. Once the outcome is settled, later data is ignored.
                if (in.size() < kNetRecordSize || answered || failed)
                    break;
                const TNetRecord r = ReadNetRecord(in.data());
                if (!NetRecordIntact(r) || r.kind != nkInfoPush || r.sub != ipWelcome || r.data[0] != 1) {
                    failed = true;
                    break;
                }
                description = ProbeDescription(r.text, r.sender);
                answered = true;
                break;
            }
            default:
                break;
        }
    });
    if (socket == 0)
        return std::string();
    const uint32_t start = plat::GetTickCount();
    try {
        while (!answered && !failed && static_cast<int64_t>(plat::GetTickCount() - start) < timeoutMs) {
            if (TQLXApplication* app = QLXApp()) {
                app->DoFrame(true);
            } else {
                plat::PollNetwork();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    } catch (...) {
        // Swallowed so that the socket below is closed in this case too.
        answered = false;
    }
    // The handler refers to local variables of this call, so the connection must end before they
    // do.
    plat::CloseSocket(socket);
    return answered ? description : std::string();
}

std::string GetLocalIP() {
    if (const TNetz* n = Netz(); n && !n->bindAddress.empty())
        return n->bindAddress;
    return plat::GetLocalIP();
}

std::string GetHostNameFromIP(const std::string& address) {
    return plat::GetHostNameFromIP(address);
}

// Takes the last address the name resolves to, whereas HostToAddress takes the first; empty when
// there is none.
std::string NameToIP(const std::string& name) {
    const std::vector<std::string> all = plat::ResolveAddresses(name);
    return all.empty() ? std::string() : all.back();
}

// Four zeros stand for a name that did not resolve or whose first address is not in dotted form.
std::array<uint8_t, 4> HostToAddress(const std::string& name) {
    std::array<uint8_t, 4> out{};
    const std::vector<std::string> all = plat::ResolveAddresses(name);
    if (all.empty())
        return out;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (std::sscanf(all.front().c_str(), "%u.%u.%u.%u", &a, &b, &c, &d) == 4)
        out = {static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(c), static_cast<uint8_t>(d)};
    return out;
}

// Doubt counts as present: when echo requests cannot be used the answer is true, so that the
// slower TCP query decides instead of every candidate being skipped. The wait is 50 ms while the
// subnet counter is odd, otherwise 100 ms.
bool PingHost(const std::string& name) {
    const std::array<uint8_t, 4> a = HostToAddress(name);
    const std::string address =
        std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." + std::to_string(a[3]);
    bool available = false;
    const bool answered = plat::EchoHost(address, SubnetParity() % 2 != 0 ? 50 : 100, &available);
    EchoWasAvailable = available;
    return answered || !available;
}

bool EchoAvailable() {
    return EchoWasAvailable;
}

bool ListContains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Turns names into addresses in place, without two leading backslashes. Entries starting with a
// digit count as addresses already, and a name that does not resolve keeps its original text.
// Empty entries and the own address are then removed; duplicates remain.
void ResolveComputerListToIPs(std::vector<std::string>& list,
                              const std::function<std::string(const std::string&)>& nameToIP,
                              const std::string& ownAddress) {
    for (std::string& entry : list) {
        if (entry.empty() || std::isdigit(static_cast<unsigned char>(entry[0])))
            continue;
        const std::string name = entry.rfind("\\\\", 0) == 0 ? entry.substr(2) : entry;
        const std::string address = nameToIP(name);
        if (!address.empty())
            entry = address;
    }
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const std::string& e) { return e.empty() || e == ownAddress; }),
        list.end());
}

void ResolveComputerListToIPs(std::vector<std::string>& list) {
    ResolveComputerListToIPs(list, NameToIP, GetLocalIP());
}

// Handed out by reference because AddSubnetCandidates counts it up; the ping and query waits read
// only whether it is odd.
int& SubnetParity() {
    static int parity = 0;
    return parity;
}

void AddSubnetCandidates(std::vector<std::string>& list, const std::string& ownAddress) {
    // Counted before the address is examined, so the waits alternate even when no candidate can be
    // formed.
    ++SubnetParity();
    const size_t dot = ownAddress.rfind('.');
    if (dot == std::string::npos)
        return;
    const std::string prefix = ownAddress.substr(0, dot + 1);
    const int n = std::atoi(ownAddress.c_str() + dot + 1);
    // Numbers outside the last byte wrap around by 255: 282 becomes 27 and -22 becomes 233.
    auto add = [&](int v) {
        if (v <= 0)
            v += 255;
        if (v >= 256)
            v -= 255;
        // Neither the network's own address nor its broadcast address is a machine.
        if (v <= 0 || v >= 255)
            return;
        const std::string candidate = prefix + std::to_string(v);
        if (!ListContains(list, candidate))
            list.push_back(candidate);
    };
    // Works from the far neighbours inward, on both sides in turn: for an own number of 100 it
    // adds 132, 68, 131, 69 and so on to 101 and 99. The distance never reaches 0, so the own
    // address is not added.
    for (int d = 0; d <= 31; ++d) {
        add(n + 32 - d);
        add(n - 32 + d);
    }
}

void AddSubnetCandidates(std::vector<std::string>& list) {
    AddSubnetCandidates(list, GetLocalIP());
}

// Supplies no names: the list stays untouched and false tells the caller so, as in the function
// after it.
bool EnumNetworkComputers(std::vector<std::string>&) {
    return false;
}

bool EnumNetResources(std::vector<std::string>&) {
    return false;
}
