// A network game of Zurizud played as two players play it: two playshot copies offscreen, each in a
// program folder of its own, click their way through the network dialogs (the guest finds the table
// through the local-network search), chat, and play a whole match with the mouse. Each copy's
// settings file gives its name, its bind address and, for the guest, where the search is sent.
// A second pair meets through "Internetspiel" and the fake lobby and plays to the first deal.
#include <cstdlib>
#include <fstream>

#include "fakelobby.h"
#include "tests/net/netprocess.h"

namespace {

using namespace netprocess;

bool Has(const fs::path& shots, const std::string& name) {
    return fs::exists(shots / (name + ".png"));
}

// A whole match to 2500 points in the sanitizer build, kept short on the tool's side: each seat
// clicks as soon as the table takes the click and the cards fly by the table's largest step a frame
// (playshot --quick 1), and each hand's deck follows the seed, so that every run plays the same two
// hands (3430 to 470 points, about 4,700 frames a copy). With LeanChildren's environment a frame at
// 480 x 270 costs about 52 ms of processor time: about four minutes a copy, six on a busy machine,
// over twenty when the machine runs four times as many threads as it has cores: the limit is
// generous (and taken times the suite's time scale).
TEST_F(NetProcesses, TwoPlayersPlayAWholeMatchThroughTheDialogs) {
    // A small window keeps the software renderer's share of the run small.
    LeanChildren();
    const fs::path hostDir = Folder("host"), guestDir = Folder("guest");
    WriteSettings(hostDir, "BindAddress=" + Address(1) + "\nUsername=Jürgen\n");
    WriteSettings(guestDir, "BindAddress=" + Address(2) + "\nBroadcastAddress=" + Address(1) + "\nUsername=Bärbel\n");
    const auto args = [](const fs::path& dir, const std::string& role) {
        return std::vector<std::string>{(dir / "shots").string(), "--net", role, "--speed", "6", "--size", "480x270",
                                        "--quick", "1", "--max-frames", "2000000"};
    };
    Seat host(hostDir, args(hostDir, "host"), ZZ_PLAYSHOT);
    Seat guest(guestDir, args(guestDir, "join"), ZZ_PLAYSHOT);
    ASSERT_EQ(guest.Wait(3300), 0) << guest.Output();
    ASSERT_EQ(host.Wait(150), 0) << host.Output();

    // The same hands on both machines, and the same totals; the match went to 2500 points.
    const std::vector<std::string> checksums = LinesWith(host.Log(), "CHECKSUM:");
    EXPECT_GE(checksums.size(), 2u) << host.Log();
    EXPECT_EQ(LinesWith(guest.Log(), "CHECKSUM:"), checksums);
    EXPECT_EQ(host.Log().find("CHECKSUM-ERROR"), std::string::npos);
    const std::string totals = host.Result();
    EXPECT_EQ(guest.Result(), totals);
    int best = 0;
    for (const std::string& line : Lines(totals))
        best = std::max(best, std::atoi(line.c_str() + line.find(' ')));
    EXPECT_GE(best, 2500) << totals;
    EXPECT_EQ(Lines(totals).size(), 2u) << totals;

    // The moments the players saw: the host pictured the guest's chat line of the game as its
    // bubble, so that line arrived; it started only after the waiting room's greeting arrived.
    for (const char* name : {"nettable", "countdown", "deal", "bubble", "results1", "end"}) {
        EXPECT_TRUE(Has(hostDir / "shots", name)) << "host " << name;
        EXPECT_TRUE(Has(guestDir / "shots", name)) << "guest " << name;
    }
    EXPECT_TRUE(Has(guestDir / "shots", "netgames"));
    EXPECT_TRUE(Has(guestDir / "shots", "chatpanel"));
}

// Through the Internet lobby: both pass the welcome and the room list into the first room; the host
// announces its table with "Spiel eröffnen", the guest refreshes the game list until the table's host
// answered its probe and joins it with "Teilnehmen"; both get the same first deal.
TEST_F(NetProcesses, TwoPlayersMeetThroughTheInternetLobbyAndGetTheFirstDeal) {
    LeanChildren();
    FakeLobby fake;
    ASSERT_TRUE(fake.Running());
    // A table whose host is gone stands in the list below the live one.
    fake.Set("games", Address(7) + "|0|0|0|weg|#");
    const fs::path hostDir = Folder("host"), guestDir = Folder("guest");
    WriteSettings(hostDir, "BindAddress=" + Address(1) + "\nUsername=Jürgen\n");
    WriteSettings(guestDir, "BindAddress=" + Address(2) + "\nUsername=Bärbel\n");
    const auto args = [&](const fs::path& dir, const std::string& role) {
        return std::vector<std::string>{(dir / "shots").string(), "--net", role, "--lobby", fake.Lobby(),
                                        "--speed", "6", "--size", "480x270", "--max-frames", "100000"};
    };
    Seat host(hostDir, args(hostDir, "lobby-host"), ZZ_PLAYSHOT);
    Seat guest(guestDir, args(guestDir, "lobby-join"), ZZ_PLAYSHOT);
    ASSERT_EQ(guest.Wait(900), 0) << guest.Output();
    ASSERT_EQ(host.Wait(150), 0) << host.Output();

    // The host's table was announced in the first room and listed to the guest, who joined it.
    const std::string log = fake.Log();
    EXPECT_NE(log.find("ACTION=CREATE&PARAM1=1"), std::string::npos) << log;
    EXPECT_NE(log.find("ACTION=GET_GAMELIST&PARAM1=1"), std::string::npos) << log;
    // Both dealt the same cards.
    const std::vector<std::string> hostSums = LinesWith(host.Log(), "CHECKSUM:");
    ASSERT_FALSE(hostSums.empty()) << host.Log();
    const std::vector<std::string> guestSums = LinesWith(guest.Log(), "CHECKSUM:");
    ASSERT_FALSE(guestSums.empty()) << guest.Log();
    EXPECT_EQ(guestSums[0], hostSums[0]);
    EXPECT_EQ(host.Log().find("CHECKSUM-ERROR"), std::string::npos);
    for (const char* name : {"lobbywelcome", "lobbyrooms", "lobbygames", "nettable", "deal"}) {
        EXPECT_TRUE(Has(hostDir / "shots", name)) << "host " << name;
        EXPECT_TRUE(Has(guestDir / "shots", name)) << "guest " << name;
    }
    EXPECT_TRUE(Has(hostDir / "shots", "lobbyopen"));
}

}  // namespace
