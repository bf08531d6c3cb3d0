// Finding a table on the local network between netplay processes on loopback. Each test's copies
// bind addresses of 127.A.B.x of their own; a guest's scan is sent to the host's address (the
// broadcast address is a setting, and a copy bound to one address hears only what is sent there),
// so tests side by side never answer one another's scans.
#include <algorithm>

#include "net/netlan.h"
#include "platform/encoding.h"
#include "platform/netudp.h"
#include "tests/net/netprocess.h"

namespace {

using namespace netprocess;

int ScanMs(const std::string& output) {
    const size_t at = output.find("netplay: scan ");
    return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + 14);
}

// A socket of the test on a guest's port that asks Address(1) for its table, as a scan does.
class Asker {
public:
    explicit Asker(int x) {
        int error = 0;
        socket_ = plat::OpenUdp(
            Address(x), kLanGuestPort, [this](const plat::Datagram& d) { answers.push_back(d); }, &error);
        EXPECT_NE(socket_, 0u) << error;
    }
    ~Asker() { plat::CloseUdp(socket_); }
    void Send(const std::vector<uint8_t>& bytes) {
        plat::SendUdp(socket_, Address(1), kLanHostPort, bytes.data(), bytes.size());
    }
    // The answers to one probe for Zurizud within a second.
    std::vector<plat::Datagram> Probe() {
        answers.clear();
        Send({5, 'c', 'a', 'n', 'a', 's'});
        PollUntil([&] { return !answers.empty(); }, 1000);
        return answers;
    }
    std::vector<plat::Datagram> answers;

private:
    plat::SocketId socket_ = 0;
};

std::unique_ptr<Seat> Host(NetProcesses& t) {
    auto host = std::make_unique<Seat>(t.Folder("host"),
                                       std::vector<std::string>{"--host", "--bind", Address(1), "--players", "2"});
    EXPECT_TRUE(WaitForOutput(*host, "netplay: seats", 120)) << host->Output();
    return host;
}

std::unique_ptr<Seat> ScanningGuest(NetProcesses& t, int x) {
    return std::make_unique<Seat>(
        t.Folder("g" + std::to_string(x)),
        std::vector<std::string>{"--join", "", "--bind", Address(x), "--broadcast", Address(1), "--seed", "2"});
}

using LanProcesses = NetProcesses;

// The whole way: the host answers a probe while its table waits, malformed datagrams sprayed at it
// change nothing, a guest's scan lists the table and ends at half its time, the guest joins through
// the list and the two play a hand; then the started game answers no probe.
TEST_F(LanProcesses, AGuestFindsTheTableThroughTheScanJoinsItAndTheyPlayAHand) {
    auto host = Host(*this);
    Asker asker(9);
    const std::vector<plat::Datagram> answer = asker.Probe();
    ASSERT_EQ(answer.size(), 1u);
    const std::string description(answer[0].bytes.begin() + 1, answer[0].bytes.end());
    EXPECT_EQ(answer[0].bytes[0], description.size());
    EXPECT_NE(description.find("Hosts Spiel"), std::string::npos) << description;
    for (const std::vector<uint8_t>& bad :
         {std::vector<uint8_t>{}, std::vector<uint8_t>{200, 'k'}, std::vector<uint8_t>(300, 0xff),
          std::vector<uint8_t>{12, 'x'}, std::vector<uint8_t>{5, 'c', 'a'}})
        asker.Send(bad);

    auto guest = ScanningGuest(*this, 2);
    ASSERT_TRUE(WaitForOutput(*guest, "netplay: lan list", 60)) << guest->Output();
    const std::vector<std::string> listed = Quoted(guest->Output(), "lan list");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].rfind("Hosts Spiel (1/2 ", 0), 0u) << listed[0];
    const int ms = ScanMs(guest->Output());
    EXPECT_GE(ms, 1400) << "an answer waits for half the time";
    EXPECT_LT(ms, 2900) << "the scan ends before its time is up";
    EXPECT_GE(LinesWith(host->Log(), "LAN: ").size(), 3u) << host->Log();

    ASSERT_TRUE(WaitForOutput(*host, "netplay: started", 120)) << host->Output() << guest->Output();
    EXPECT_TRUE(asker.Probe().empty()) << "a running game answers no scan";
    ExpectTheSameFirstHand(*host, *guest);
}

// Nobody hosts at the address: the scan takes its whole time and the dialog shows message 103.
TEST_F(LanProcesses, AScanThatNobodyAnswersTakesItsTimeAndShowsMessage103) {
    auto guest = ScanningGuest(*this, 2);
    EXPECT_EQ(guest->Wait(120), 4) << guest->Output();
    const int ms = ScanMs(guest->Output());
    // The scan's end is counted in the program's millisecond ticks and its length read on the
    // steady clock, started a moment apart: a whole scan can read a millisecond or two short.
    EXPECT_GE(ms, 2990);
    EXPECT_LT(ms, 4500);
    EXPECT_NE(guest->Output().find("netplay: status \"" + plat::W1252("Kein Spiel im Netzwerk gefunden.") + "\""),
              std::string::npos)
        << guest->Output();
    EXPECT_EQ(guest->Output().find("netplay: lan list"), std::string::npos);
}

// Nobody hosts, but a forger answers the guest's port all through its scan, without a number and
// with made-up ones: no forged table is listed and the scan ends as one that nobody answered.
TEST_F(LanProcesses, ForgedAnswersToAScanAreNotListed) {
    int error = 0;
    const plat::SocketId forger = plat::OpenUdp(Address(9), 0, nullptr, &error);
    ASSERT_NE(forger, 0u) << error;
    auto guest = ScanningGuest(*this, 2);
    const std::string text = "21111111220320120" + std::string(15, '0') + "Falscher Tisch";
    // The length byte, then the text (sized at once: GCC 12's optimiser misreads an insert that
    // grows a one-byte vector as a copy out of its bounds).
    std::vector<uint8_t> plain(text.size() + 1);
    plain[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), plain.begin() + 1);
    int code = -1;
    for (int round = 0; code < 0; ++round) {
        // A burst of forged answers, then up to a second for the guest to end.
        for (int k = 0; k < 20; ++k) {
            std::vector<uint8_t> numbered = plain;
            for (size_t i = 0; i < kLanNonceSize; ++i)
                numbered.push_back(static_cast<uint8_t>(round * 131 + k * 17 + static_cast<int>(i)));
            plat::SendUdp(forger, Address(2), kLanGuestPort, plain.data(), plain.size());
            plat::SendUdp(forger, Address(2), kLanGuestPort, numbered.data(), numbered.size());
        }
        code = guest->Wait(1);
        ASSERT_LT(round, 150) << "the guest did not end";
    }
    plat::CloseUdp(forger);
    EXPECT_EQ(code, 4) << guest->Output();
    EXPECT_EQ(guest->Output().find("netplay: lan list"), std::string::npos) << guest->Output();
    EXPECT_NE(guest->Output().find("netplay: status \"" + plat::W1252("Kein Spiel im Netzwerk gefunden.") + "\""),
              std::string::npos)
        << guest->Output();
}

// The TCP probe of a hosting copy reads its description; where nothing listens it gives up in time.
TEST_F(LanProcesses, TheTcpProbeReadsTheHostsDescription) {
    auto host = Host(*this);
    SetUpZurizudTable();  // the description is read with Zurizud's options
    tSimpleConnector probe;
    const std::string d = probe.Query(Address(1), kNetDefaultPort, 3000);
    EXPECT_EQ(d.rfind("Hosts Spiel (1/2", 0), 0u) << d;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(probe.Query(Address(7), kNetDefaultPort, 1000), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
}

}  // namespace
