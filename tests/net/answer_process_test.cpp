// Answers a guest's question does not offer, and answers that change nothing, between netplay
// processes on loopback: the host refuses the first and relays none of them, and the second do not
// hold the table past the seat's time limit.
#include "tests/net/netprocess.h"

namespace {

using namespace netprocess;

// The host's lines for the forged answers (52 Skat's "Einpassen", 0, 130, -1; each with 4711).
size_t RefusedAnswers(const std::string& log) {
    size_t n = 0;
    for (const char* code : {", 4711, 52,", ", 4711, 0,", ", 4711, 130,", ", 4711, -1,"})
        n += Count(log, std::string("Zug verworfen (Code 3") + code);
    return n;
}

// The seats played a whole match alike: as ExpectAlike, and with the same final totals.
void ExpectAlikeToTheSameTotals(const std::vector<const Seat*>& seats, size_t hands, const std::string& what) {
    ExpectAlike(seats, hands, what);
    for (const Seat* s : seats) {
        EXPECT_EQ(SeatTotals(s->Result()).size(), 3u) << what << "\n" << s->Result();
        EXPECT_EQ(SeatTotals(s->Result()), SeatTotals(seats[0]->Result())) << what;
    }
}

using NetAnswerProcesses = ThreeSeatProcesses;

// The first guest answers its first bidding question with "Einpassen" and three more codes the
// question does not offer: the host refuses all four and relays none, the guest then bids as it
// may, and the three play the match of one game to the same end.
TEST_F(NetAnswerProcesses, SkatAnswersTheQuestionDoesNotOfferAreRefusedAndTheMatchEndsAlike) {
    ThreeSeats({"--game", "skat", "--games", "1"}, {"--game", "skat", "--forge", "answers"}, {"--game", "skat"});
    ASSERT_TRUE(WaitForOutput(*g1, "netplay: forged 4 answers", 600)) << g1->Output();
    for (Seat* s : {host.get(), g1.get(), g2.get()})
        EXPECT_EQ(s->Wait(900), 0) << Tail(s->Output()) << Tail(host->Log());
    EXPECT_EQ(RefusedAnswers(host->Log()), 4u) << host->Log();
    EXPECT_EQ(g2->Log().find("4711"), std::string::npos) << g2->Log();
    for (const Seat* s : {host.get(), g1.get(), g2.get()})
        EXPECT_NE(s->Output().find("netplay: match end"), std::string::npos) << Tail(s->Output());
    ExpectAlikeToTheSameTotals({host.get(), g1.get(), g2.get()}, 1, "skat forger stays");
}

// The forger leaves right after its forged answers: the host drops its seat, the computer plays
// it, and the host and the other guest end the match with one result.
TEST_F(NetAnswerProcesses, SkatAForgedEinpassenAndTheForgerGoneTheOthersEndTheMatchAlike) {
    ThreeSeats({"--game", "skat", "--games", "1", "--expect-seat-loss"},
               {"--game", "skat", "--forge", "answers", "--leave-after-forge"},
               {"--game", "skat", "--expect-seat-loss"});
    ASSERT_TRUE(WaitForOutput(*g1, "netplay: left after forging", 600)) << g1->Output();
    EXPECT_EQ(g1->Wait(120), 0) << Tail(g1->Output());
    for (Seat* s : {host.get(), g2.get()})
        EXPECT_EQ(s->Wait(900), 0) << Tail(s->Output()) << Tail(host->Log());
    EXPECT_EQ(RefusedAnswers(host->Log()), 4u) << host->Log();
    EXPECT_EQ(g2->Log().find("4711"), std::string::npos) << g2->Log();
    for (const Seat* s : {host.get(), g2.get()})
        EXPECT_NE(s->Output().find("netplay: match end"), std::string::npos) << Tail(s->Output());
    ExpectAlikeToTheSameTotals({host.get(), g2.get()}, 1, "skat forger gone");
}

// Zurizud: the forged answers come at the guest's first meld question; refused, not relayed, and
// the three tables play the hands alike.
TEST_F(NetAnswerProcesses, ZurizudAnswersTheQuestionDoesNotOfferAreRefusedAndTheHandsGoOnAlike) {
    ThreeSeats({"--players", "3", "--points", "7"}, {"--forge", "answers"}, {});
    ASSERT_TRUE(WaitForOutput(*g1, "netplay: forged 4 answers", 600)) << g1->Output();
    ASSERT_TRUE(WaitForAllWhileRunning({host.get(), g1.get(), g2.get()}, "netplay: hand 1", 900))
        << Tail(host->Output()) << Tail(g1->Output()) << Tail(g2->Output());
    EXPECT_EQ(RefusedAnswers(host->Log()), 4u) << host->Log();
    EXPECT_EQ(g2->Log().find("4711"), std::string::npos) << g2->Log();
    ExpectAlike({host.get(), g1.get(), g2.get()}, 2, "zurizud forger");
}

// With "5 Sek. pro Zug" the guest answers "neu beginnen" at its first meld question about once a
// second, which changes nothing, its own limit off: the host moves for it once its time is up
// (before the guest's thirty answers ran out), and the two play on alike.
TEST_F(NetAnswerProcesses, ZurizudAnswersThatChangeNothingDoNotExtendTheSeatsTime) {
    host = Start("host", {"--host", "--bind", Address(1), "--players", "2", "--time-limit", "2", "--points", "7"});
    ASSERT_TRUE(WaitForOutput(*host, "netplay: seats", 120)) << host->Output();
    g1 = Start("g1", {"--join", Address(1), "--bind", Address(2), "--seed", "2", "--noop-answer", "83"});
    ASSERT_TRUE(WaitForOutput(*g1, "netplay: noop answers ", 900)) << Tail(g1->Output()) << Tail(host->Log());
    const std::string out = g1->Output();
    EXPECT_NE(out.find("played for"), std::string::npos) << Tail(out) << host->Log();
    EXPECT_GE(Count(out, "netplay: noop answer "), 2u) << Tail(out);
    ASSERT_TRUE(WaitForAllWhileRunning({host.get(), g1.get()}, "netplay: hand 1", 900))
        << Tail(host->Output()) << Tail(g1->Output());
    EXPECT_EQ(Count(host->Log(), "Zeitlimit von Platz 2 abgelaufen"), 1u) << host->Log();
    ExpectAlike({host.get(), g1.get()}, 2, "noop answers");
}

}  // namespace
