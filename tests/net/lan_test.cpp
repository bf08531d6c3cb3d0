// Finding tables on the local network, in one process: the datagrams a listener takes, answers or
// ignores, the candidate addresses of the TCP search, name resolution and the probe's description.
// Each test binds addresses of 127.A.B.x of its own (A.B from the process id) on the fixed ports,
// so that runs side by side never hear one another.
#include <algorithm>

#include "net/netlan.h"
#include "net/netoptions.h"
#include "platform/netudp.h"
#include "tests/net/nettest.h"

namespace {

std::vector<uint8_t> Datagram(int lengthByte, const std::string& text) {
    std::vector<uint8_t> d(1 + text.size());
    d[0] = static_cast<uint8_t>(lengthByte);
    std::copy(text.begin(), text.end(), d.begin() + 1);
    return d;
}

// The scan number of the tests' scans, and a datagram with a number behind it.
const std::array<uint8_t, kLanNonceSize> kNonce = {7, 1, 200, 3, 99, 5, 0, 250};
std::vector<uint8_t> Numbered(std::vector<uint8_t> d, const std::array<uint8_t, kLanNonceSize>& nonce = kNonce) {
    d.insert(d.end(), nonce.begin(), nonce.end());
    return d;
}

// A game information text: eight option digits, eight seat triples (kind, level, substitute), the name.
std::string InfoText(const std::string& name) {
    return "21111111" + std::string("220") + "320" + "120" + std::string(15, '0') + name;
}

// A host of a Zurizud table on Address(1) whose responder listens; the datagrams it answers are
// caught by a socket of the test on Address(2), the guests' port.
class LanTable : public NetTable {
protected:
    void SetUp() override {
        SetUpZurizudTable();
        host = std::make_unique<LoggedNetz>("Hanna");
        host->netz.bindAddress = Address(1);
        host->netz.ui.GameDescription = [this] { return NetGameDescription(host->netz); };
        saved = Netz();
        Netz() = &host->netz;
        ASSERT_TRUE(host->netz.StartHost(1, false));
        ASSERT_TRUE(LanDiscovery().StartUDP(true, true));
        int error = 0;
        catcher = plat::OpenUdp(
            Address(2), kLanGuestPort, [this](const plat::Datagram& d) { caught.push_back(d); }, &error);
        ASSERT_NE(catcher, 0u) << error;
        LanDiscovery().scanDescriptions = &descriptions;
        LanDiscovery().scanAddresses = &addresses;
    }
    void TearDown() override {
        LanDiscovery().scanning = false;
        LanDiscovery().scanDescriptions = LanDiscovery().scanAddresses = nullptr;
        LanDiscovery().StopUDP();
        plat::CloseUdp(catcher);
        host->netz.CloseHost();
        Netz() = saved;
        NetTable::TearDown();
    }
    void Feed(const std::vector<uint8_t>& bytes) { LanDiscovery().HandleDatagram(Address(2), bytes); }
    bool Answered() {
        // Loopback delivers at once; a wait that finds nothing need not be long.
        return PollUntil([&] { return !caught.empty(); }, 300);
    }

    TNetz* saved = nullptr;
    plat::SocketId catcher = 0;
    std::vector<plat::Datagram> caught;
    std::vector<std::string> descriptions, addresses;
};

TEST_F(LanTable, EachDatagramIsAProbeCollectedOrIgnored) {
    const std::string own = GetGameId();
    ASSERT_EQ(own.size(), 5u);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool answered, collected, logged;
    };
    const std::vector<uint8_t> description = Datagram(static_cast<int>(InfoText("Tisch").size()), InfoText("Tisch"));
    std::array<uint8_t, kLanNonceSize> otherNonce = kNonce;
    otherNonce[3] ^= 1;
    const std::vector<Case> cases = {
        {"the own id", Datagram(5, own), true, false, false},
        {"the own id with a scan's number", Numbered(Datagram(5, own)), true, false, false},
        {"another game's id with the scan's number", Numbered(Datagram(5, "skat_")), false, true, false},
        {"length 12", Numbered(Datagram(12, "abcdefghijkl")), false, false, false},
        {"21 characters", Numbered(Datagram(21, InfoText("Tisch").substr(0, 21))), false, true, false},
        {"a description with the scan's number", Numbered(description), false, true, false},
        // Answers that no probe of this scan asked for.
        {"a description without a number", description, false, false, false},
        {"a description with another number", Numbered(description, otherNonce), false, false, false},
        {"a description with half a number", Datagram(static_cast<int>(InfoText("Tisch").size()), InfoText("Tisch") + "abcd"),
         false, false, false},
        {"shorter than its length byte", Datagram(40, "abc"), false, false, true},
        {"empty", {}, false, false, true},
        {"300 bytes", Datagram(255, std::string(299, 'x')), false, false, true},
        {"the own id with more behind", Datagram(5, own + "zz"), false, false, false},
    };
    LanDiscovery().scanning = true;
    LanDiscovery().nonce = kNonce;
    for (const Case& c : cases) {
        caught.clear();
        descriptions.clear();
        addresses.clear();
        host->log.clear();
        Feed(c.bytes);
        EXPECT_EQ(Answered(), c.answered) << c.what;
        EXPECT_EQ(descriptions.size(), c.collected ? 1u : 0u) << c.what;
        if (c.collected) {
            EXPECT_EQ(addresses, std::vector<std::string>{Address(2)}) << c.what;
        }
        EXPECT_EQ(Contains(host->log, "LAN: "), c.logged) << c.what;
    }
}

TEST_F(LanTable, AHostIsListedOnceAndAnsweredAFewTimesASecond) {
    LanDiscovery().scanning = true;
    LanDiscovery().nonce = kNonce;
    const std::vector<uint8_t> answer = Numbered(Datagram(21, InfoText("Tisch").substr(0, 21)));
    for (int i = 0; i < 5; ++i)
        Feed(answer);
    LanDiscovery().HandleDatagram(Address(3), answer);
    EXPECT_EQ(addresses, (std::vector<std::string>{Address(2), Address(3)}));
    EXPECT_EQ(descriptions.size(), 2u);
    LanDiscovery().scanning = false;
    // A flood of probes from one address gets only a few answers, which carry the probe's number.
    const std::vector<uint8_t> probe = Numbered(Datagram(5, GetGameId()));
    for (int i = 0; i < 20; ++i)
        Feed(probe);
    Settle(100);
    ASSERT_EQ(caught.size(), static_cast<size_t>(kLanAnswersPerSecond));
    const std::string text = NetGameDescription(host->netz);
    EXPECT_EQ(caught[0].bytes, Numbered(Datagram(static_cast<int>(text.size()), text)));
}

TEST_F(LanTable, TheAnswerIsTheTablesDescriptionOnlyWhileTheWaitingRoomIsOpen) {
    Feed(Datagram(5, GetGameId()));
    ASSERT_TRUE(Answered());
    const std::string description = NetGameDescription(host->netz);
    EXPECT_EQ(caught[0].bytes, Datagram(static_cast<int>(description.size()), description));
    // Once the game runs, and on a program that hosts nothing, a probe goes unanswered.
    for (int phase : {2, 0}) {
        caught.clear();
        host->netz.phase = phase;
        if (phase == 0)
            host->netz.isHost = false;
        Feed(Datagram(5, GetGameId()));
        EXPECT_FALSE(Answered()) << "phase " << phase;
    }
    host->netz.isHost = true;
}

// Real datagrams at the listener: the bad ones change nothing and a probe behind them is answered.
TEST_F(LanTable, MalformedDatagramsLeaveTheListenerAnswering) {
    int error = 0;
    const plat::SocketId sprayer = plat::OpenUdp(Address(3), 0, nullptr, &error);
    ASSERT_NE(sprayer, 0u);
    const std::vector<std::vector<uint8_t>> bad = {
        {}, Datagram(200, "kurz"), std::vector<uint8_t>(300, 0xff), Datagram(5, "ab"), Datagram(12, "x")};
    for (const auto& b : bad)
        plat::SendUdp(sprayer, Address(1), kLanHostPort, b.data(), b.size());
    Settle(200);
    EXPECT_TRUE(caught.empty());
    EXPECT_TRUE(LanDiscovery().Created());
    EXPECT_FALSE(LanDiscovery().failed);
    const std::vector<uint8_t> probe = Datagram(5, GetGameId());
    // The probe comes from the guests' port of Address(2), as a scanning guest's does.
    plat::CloseUdp(catcher);
    catcher = plat::OpenUdp(
        Address(2), kLanGuestPort, [this](const plat::Datagram& d) { caught.push_back(d); }, &error);
    plat::SendUdp(catcher, Address(1), kLanHostPort, probe.data(), probe.size());
    EXPECT_TRUE(Answered());
    plat::CloseUdp(sprayer);
}

TEST(LanCandidates, AroundTheOwnAddressNearestLastWithoutNetworkOrBroadcastAddress) {
    struct Case {
        std::string own;
        std::vector<std::string> first;
        std::string last;
        size_t count;
    };
    const std::vector<Case> cases = {
        // .5: .37 down to .6, and .228 (5 - 32 + 255) up to .4 without .255 (0 wraps there)
        {"10.0.0.5", {"10.0.0.37", "10.0.0.228", "10.0.0.36", "10.0.0.229"}, "10.0.0.4", 63},
        // .250: 282 wraps to 27; 255 is left out
        {"192.168.1.250", {"192.168.1.27", "192.168.1.218", "192.168.1.26", "192.168.1.219"}, "192.168.1.249", 63},
        {"10.1.2.100", {"10.1.2.132", "10.1.2.68"}, "10.1.2.99", 64},
    };
    for (const Case& c : cases) {
        std::vector<std::string> list;
        AddSubnetCandidates(list, c.own);
        ASSERT_GE(list.size(), c.first.size()) << c.own;
        EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + static_cast<long>(c.first.size())), c.first)
            << c.own;
        EXPECT_EQ(list.back(), c.last) << c.own;
        EXPECT_EQ(list.size(), c.count) << c.own;
        const std::string prefix = c.own.substr(0, c.own.rfind('.') + 1);
        EXPECT_FALSE(ListContains(list, prefix + "0")) << c.own;
        EXPECT_FALSE(ListContains(list, prefix + "255")) << c.own;
        EXPECT_FALSE(ListContains(list, c.own)) << c.own;
    }
    std::vector<std::string> none;
    AddSubnetCandidates(none, "localhost");
    EXPECT_TRUE(none.empty());
}

TEST(LanCandidates, TheParityCounterAlternatesWithEachSearch) {
    std::vector<std::string> list;
    const int before = SubnetParity();
    AddSubnetCandidates(list, "10.0.0.5");
    AddSubnetCandidates(list, "10.0.0.5");
    EXPECT_EQ(SubnetParity(), before + 2);
    EXPECT_EQ(list.size(), 63u);  // nothing added twice
}

TEST(LanCandidates, NamesAreResolvedAndTheOwnAddressAndEmptyEntriesRemoved) {
    std::vector<std::string> list = {"\\\\KUECHE", "wohnzimmer", "10.0.0.7", "", "10.0.0.5", "\\\\UNBEKANNT"};
    std::vector<std::string> asked;
    ResolveComputerListToIPs(
        list,
        [&](const std::string& name) {
            asked.push_back(name);
            return name == "KUECHE" ? std::string("10.0.0.9") : name == "wohnzimmer" ? "10.0.0.5" : "";
        },
        "10.0.0.5");
    EXPECT_EQ(asked, (std::vector<std::string>{"KUECHE", "wohnzimmer", "UNBEKANNT"}));
    EXPECT_EQ(list, (std::vector<std::string>{"10.0.0.9", "10.0.0.7", "\\\\UNBEKANNT"}));
}

TEST(LanProbe, TheDescriptionShowsTheNameCutAndThePlayersAsTheGameListsDo) {
    SetUpZurizudTable();
    struct Case {
        std::string name, begins;
    };
    const std::vector<Case> cases = {
        {"Einundzwanzig Zeichen", "Einundzwanzig Zeic.. ("},
        {"Zwanzig Zeichen ganz", "Zwanzig Zeichen ganz ("},
    };
    for (const Case& c : cases) {
        const std::string d = ProbeDescription(InfoText(c.name), "Hanna");
        EXPECT_EQ(d.rfind(c.begins, 0), 0u) << d;
        // Three seats taken of option 1's "3 Spieler", not one more.
        EXPECT_EQ(d.substr(c.begins.size(), 3), "3/3") << d;
        EXPECT_EQ(d, DescribeGameInfo(InfoText(c.name)));
    }
}

TEST_F(LanTable, TheTcpProbeReadsTheTablesDescriptionAndGivesUpWhereNothingListens) {
    tSimpleConnector probe;
    const std::string d = probe.Query(Address(1), plat::LocalPort(H().ServerSocket()), 3000);
    EXPECT_EQ(d, DescribeGameInfo(NetGameDescription(H())));
    EXPECT_TRUE(probe.answered);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(probe.Query(Address(4), kNetDefaultPort, 1000), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_FALSE(probe.answered);
}

// The platform's broadcast: a socket on every interface hears a datagram to the loopback network's
// broadcast address (a port of its own, so the game's ports stay out of it).
TEST(LanPlatform, ABroadcastReachesASocketOnEveryInterface) {
    std::vector<plat::Datagram> got;
    int error = 0;
    const plat::SocketId listener = plat::OpenUdp(
        "", 0, [&](const plat::Datagram& d) { got.push_back(d); }, &error);
    ASSERT_NE(listener, 0u) << error;
    const uint16_t port = plat::UdpLocalPort(listener);
    const plat::SocketId sender = plat::OpenUdp(Address(5), 0, nullptr, &error);
    ASSERT_NE(sender, 0u);
    const std::vector<uint8_t> bytes = Datagram(5, "hallo");
    ASSERT_TRUE(plat::SendUdp(sender, "127.255.255.255", port, bytes.data(), bytes.size()));
    EXPECT_TRUE(PollUntil([&] { return !got.empty(); }, 2000));
    if (!got.empty()) {
        EXPECT_EQ(got[0].bytes, bytes);
        EXPECT_EQ(got[0].from, Address(5));
    }
    plat::CloseUdp(sender);
    plat::CloseUdp(listener);
    EXPECT_FALSE(plat::UdpOpen(listener));
}

TEST(LanPlatform, TheOwnAddressPrefersOneThatIsNotLoopback) {
    EXPECT_EQ(plat::PreferredAddress({"127.0.0.1", "192.168.3.7", "10.0.0.2"}), "192.168.3.7");
    EXPECT_EQ(plat::PreferredAddress({"127.0.0.1"}), "127.0.0.1");
    EXPECT_EQ(plat::PreferredAddress({}), "");
    EXPECT_NE(plat::GetLocalIP().rfind("127.0.1.", 0), 0u);
}

}  // namespace
