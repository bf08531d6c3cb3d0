// A network game of Skat played as two players play it: two playshot copies of the collection
// offscreen, each in a program folder of its own. The host opens the table with Skat's option rows
// (one game, Kontra up to Hirsch, Ramsch when nobody bids, Bock after 60:60) and gives the third seat
// to the computer; the guest finds the table through the local-network search and joins. Each copy
// plays its seat with the mouse to the match's end.
#include <cstdlib>

#include "tests/net/netprocess.h"

namespace {

using namespace netprocess;

// One game of Skat in the sanitizer build at a small window, each seat clicking as soon as the table
// takes the click (--quick 1); the hand's deck follows the seed, so every run plays the same game.
TEST_F(NetProcesses, TwoPlayersAndTheComputerPlaySkatThroughTheDialogs) {
    LeanChildren();
    const fs::path hostDir = Folder("host"), guestDir = Folder("guest");
    WriteSettings(hostDir, "BindAddress=" + Address(1) + "\nUsername=Jürgen\n");
    WriteSettings(guestDir, "BindAddress=" + Address(2) + "\nBroadcastAddress=" + Address(1) + "\nUsername=Bärbel\n");
    const auto args = [](const fs::path& dir, const std::string& role) {
        return std::vector<std::string>{(dir / "shots").string(), "--edition", "18", "--game", "skat", "--net", role,
                                        "--rounds", "1", "--speed", "6", "--size", "640x360", "--quick", "1",
                                        "--seed", "11", "--max-frames", "400000"};
    };
    Seat host(hostDir, args(hostDir, "host"), ZZ_PLAYSHOT);
    Seat guest(guestDir, args(guestDir, "join"), ZZ_PLAYSHOT);
    ASSERT_EQ(guest.Wait(1800), 0) << Tail(guest.Output());
    ASSERT_EQ(host.Wait(150), 0) << Tail(host.Output());

    // The same game on both machines and the same totals of the three seats.
    const std::vector<std::string> checksums = LinesWith(host.Log(), "CHECKSUM:");
    EXPECT_GE(checksums.size(), 1u) << host.Log();
    EXPECT_EQ(LinesWith(guest.Log(), "CHECKSUM:"), checksums);
    const std::vector<std::string> totals = SeatTotals(host.Result());
    EXPECT_EQ(totals.size(), 3u) << host.Result();
    EXPECT_EQ(SeatTotals(guest.Result()), totals);
    for (const Seat* s : {&host, &guest}) {
        EXPECT_EQ(s->Log().find("CHECKSUM-ERROR"), std::string::npos);
        EXPECT_EQ(s->Log().find("Logikfehler"), std::string::npos);
    }

    // The moments the players saw, on both machines: the table with its options, the countdown, the
    // deal, the own bidding question, the result list and the end.
    for (const char* name : {"nettable", "countdown", "deal", "bidding", "results1", "end"}) {
        EXPECT_TRUE(fs::exists(hostDir / "shots" / (std::string(name) + ".png"))) << "host " << name;
        EXPECT_TRUE(fs::exists(guestDir / "shots" / (std::string(name) + ".png"))) << "guest " << name;
    }
    EXPECT_TRUE(fs::exists(guestDir / "shots" / "netgames.png"));
}

}  // namespace
