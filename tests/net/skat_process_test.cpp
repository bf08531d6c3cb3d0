// Skat between three netplay processes on loopback (tests/net/netprocess.h): a whole match with
// the host's options in force on every machine, and a guest lost in the middle of a hand whose
// seat Skat's computer player takes over.
#include <algorithm>
#include <chrono>

#include "tests/net/netprocess.h"

namespace {

using namespace netprocess;

int64_t Micros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Whether a network seat made a move after a moment ("netplay: move R.M by S at T").
bool MovedAfter(const std::string& output, int64_t since, int seat) {
    for (const std::string& l : LinesWith(output, "netplay: move ")) {
        int round = 0, move = 0, by = 0;
        long long at = 0;
        if (std::sscanf(l.c_str(), "netplay: move %d.%d by %d at %lld", &round, &move, &by, &at) == 4 &&
            at > since && by == seat)
            return true;
    }
    return false;
}

// The peers ended alike: the same summary of every hand and the same final totals, no checksum
// error and no logic error in any protocol log.
void ExpectTheSameMatch(const std::vector<const Seat*>& seats, size_t hands, const std::string& what) {
    const std::vector<std::string> checksums = LinesWith(seats[0]->Log(), "CHECKSUM:");
    const std::vector<std::string> totals = SeatTotals(seats[0]->Result());
    EXPECT_GE(checksums.size(), hands) << what;
    EXPECT_EQ(totals.size(), 3u) << what << "\n" << seats[0]->Result();
    for (const Seat* s : seats) {
        EXPECT_EQ(LinesWith(s->Log(), "CHECKSUM:"), checksums) << what;
        EXPECT_EQ(SeatTotals(s->Result()), totals) << what;
        EXPECT_EQ(s->Log().find("CHECKSUM-ERROR"), std::string::npos) << what;
        EXPECT_EQ(s->Log().find("Logikfehler"), std::string::npos) << what;
        EXPECT_EQ(s->Log().find("FALSCHE KARTE GESPIELT"), std::string::npos) << what;
    }
}

class SkatNetProcesses : public ThreeSeatProcesses {};

// Three games ("3 Spiele") with every addition the network table offers switched on: Kontra up to
// Hirsch, Ramsch when nobody bids, Bock after 60:60, Ramsch after a lost Kontra, "Mit Spitze".
// Every process counts the 32 cards after each move (netplay ends with 6 when one is lost or
// doubled) and plays until the final standings.
TEST_F(SkatNetProcesses, ThreePlayersPlayAWholeMatchWithTheHostsOptionsAlikeOnEveryMachine) {
    const int64_t start = Micros();
    ThreeSeats({"--game", "skat", "--games", "2", "--kontra", "4", "--nobody-bids", "2", "--bock", "2", "--ramsch",
                "3", "--special", "3"},
               {"--game", "skat"}, {"--game", "skat"});
    for (Seat* s : {host.get(), g1.get(), g2.get()})
        EXPECT_EQ(s->Wait(900), 0) << Tail(s->Output());
    // The host's choices, read by each machine from the game information.
    const std::string options =
        "netplay: skat options games 3 kontra 11111 nobody-bids 1 bock 2 ramsch 2 triggers 010010001 ramsch-rules "
        "11111 rum 0 spitze 1 grand 24";
    for (const Seat* s : {host.get(), g1.get(), g2.get()}) {
        // At the start and at the end of the match.
        EXPECT_EQ(LinesWith(s->Output(), "netplay: skat options"), std::vector<std::string>(2, options))
            << s->Output();
        EXPECT_EQ(LinesWith(s->Output(), "netplay: hand ").size(), LinesWith(host->Output(), "netplay: hand ").size());
    }
    EXPECT_GE(LinesWith(host->Output(), "netplay: hand ").size(), 3u) << host->Output();
    ExpectTheSameMatch({host.get(), g1.get(), g2.get()}, 3, "three seats");
    std::printf("figures: the match of three games took %.1f s\n", (Micros() - start) / 1e6);
}

// The second guest is killed in the middle of the first hand: the host's computer plays its seat
// from the cards it holds, and the host and the other guest play the match to its end alike.
TEST_F(SkatNetProcesses, AGuestKilledInTheMiddleOfAHandIsPlayedByTheComputerAndTheOthersEndAlike) {
    ThreeSeats({"--game", "skat", "--games", "2", "--expect-seat-loss"}, {"--game", "skat", "--expect-seat-loss"},
               {"--game", "skat"});
    ASSERT_TRUE(WaitForOutput(*host, "netplay: move 0.12 ", 600)) << host->Output();
    const int64_t killed = Micros();
    g2->Signal(SIGKILL);
    ASSERT_TRUE(WaitForOutput(*g1, "netplay: seat 3 dropped", 60)) << g1->Output();
    for (Seat* s : {host.get(), g1.get()})
        EXPECT_EQ(s->Wait(900), 0) << Tail(s->Output());
    EXPECT_TRUE(MovedAfter(host->Output(), killed, 3)) << "the computer never moved for seat 3";
    EXPECT_TRUE(MovedAfter(g1->Output(), killed, 3)) << "the other guest never saw seat 3 move";
    EXPECT_EQ(LinesWith(g1->Output(), "netplay: hand ").size(), LinesWith(host->Output(), "netplay: hand ").size());
    ExpectTheSameMatch({host.get(), g1.get()}, 3, "guest killed");
}

// The host is killed while every machine waits for the second guest's first card of the second
// game (left to its time limit of 10 s, so no move is on its way): the first guest takes over as the
// substitute host and the two play the match to its end alike under the options the host set, the
// computer on the lost host's seat.
TEST_F(SkatNetProcesses, TheHostKilledInAGameTheSubstituteHostGoesOnWithTheSameOptions) {
    ThreeSeats({"--game", "skat", "--games", "2", "--kontra", "3", "--bock", "5", "--special", "4", "--time-limit", "3"},
               {"--game", "skat", "--expect-host-loss"}, {"--game", "skat", "--idle-turn", "1", "--expect-host-loss"});
    ASSERT_TRUE(WaitForOutput(*g2, "netplay: idle turn", 900)) << g2->Output() << host->Output();
    const int64_t killed = Micros();
    ASSERT_TRUE(KillWithNothingUnread(*host, Address(1), {g1.get(), g2.get()}, 60));
    ASSERT_TRUE(WaitForOutput(*g1, "netplay: recovery off", 60)) << g1->Output() << g1->Log();
    EXPECT_NE(g1->Log().find("create ERSATZHOST erfolgreich"), std::string::npos) << g1->Log();
    for (Seat* s : {g1.get(), g2.get()})
        EXPECT_EQ(s->Wait(900), 0) << Tail(s->Output());
    EXPECT_TRUE(MovedAfter(g1->Output(), killed, 1)) << "the computer never moved for the lost host's seat";
    // The options the lost host chose stay in force to the match's end.
    const std::string options =
        "netplay: skat options games 3 kontra 11101 nobody-bids 0 bock 2 ramsch 1 triggers 000001001 ramsch-rules "
        "00000 rum 0 spitze 0 grand 20";
    for (const Seat* s : {g1.get(), g2.get()}) {
        const std::vector<std::string> set = LinesWith(s->Output(), "netplay: skat options");
        ASSERT_EQ(set.size(), 2u) << s->Output();  // at the start and at the end
        for (const std::string& l : set)
            EXPECT_EQ(l, options);
    }
    EXPECT_EQ(LinesWith(g2->Output(), "netplay: hand ").size(), LinesWith(g1->Output(), "netplay: hand ").size());
    ExpectTheSameMatch({g1.get(), g2.get()}, 3, "host killed");
}

}  // namespace
