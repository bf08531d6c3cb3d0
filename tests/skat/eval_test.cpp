// The weight tables, the bidding thresholds, the Null risk and the evaluation of fixed hands.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "games/trick/skat.h"
#include "tests/skat/skattest.h"

namespace {

// Checks how a hand is turned into numbers, from the single weight records up to the bid limit.
// Table tests write small files into a folder of their own and read them back through
// readruletable, which caches by slot; SkatResetRuleTables has to be called whenever the folder or
// a file changes. The fixed deals use the shipped tables instead, evaluate all three seats and
// compare the results with worked values. SkatRuleFolder and the cache are shared by the whole
// process, so each fixture that sets them also puts them back.
class SkatTables : public SkatTest {
protected:
    SkatTables() {
        // A folder of this test process alone: CTest runs the cases side by side.
        dir = ::testing::TempDir() + "skattables" + std::to_string(getpid());
        EXPECT_EQ(std::system(("mkdir -p " + dir).c_str()), 0);
        SkatRuleFolder = dir;
        SkatResetRuleTables();
    }
    ~SkatTables() override {
        SkatRuleFolder.clear();
        SkatResetRuleTables();
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    }
    // Each call uses slot 4 again. Without the reset after writing, the table cached from the
    // previous text would answer.
    int Score(const std::string& text, const THand& hand, int trump) {
        Write("t.txt", text);
        SkatResetRuleTables();
        return readruletable("t.txt", hand, trump, 4);
    }
    std::string dir;
};

// A record reads #1(rank,suit)weight#. Rank 4 is the jack, 8 the ace and 1 the seven; suit 0
// matches any suit and 5 the trump suit. The weights of matching records are added, so -12 for the
// Kreuz jack and 3 for the Herz ace give -9.
TEST_F(SkatTables, RecordsBySuit) {
    const THand h = H({K(J, Kr), K(A, He), K(A, Pi), K(rkSeven, Ka)});
    struct Case {
        const char* text;
        int trump, score;
    } cases[] = {
        {"head|data|#1(4,1)20#", 0, 20},
        {"head|data|#1(4,2)20#", 0, 0},
        {"head|data|#1(8,0)5#", 0, 5},  // two aces: once
        {"head|data|#1(1,5)7#", 4, 7},  // the Karo seven in a Karo game
        {"head|data|#1(1,5)7#", 3, 0},
        {"head|data|#1(1,5)7#", 0, 0},  // trump 0: suit 5 never matches
        {"head|data|#1(4,1)-12# text #1(8,3)3#", 0, -9},
        {"no header #1(4,1)20#", 0, 0},
        {"head|data|#2(4,1)50##1(8,3)4#", 0, 4},   // k 2 is skipped through its own closing "#"
        {"head|data|#1(4,1)200##1(8,3)4#", 0, 4},  // a weight out of range is refused
        {"head|data|#1(9,1)5##1(8,3)4#", 0, 4},    // a rank out of range is refused
        {"head|data|#1(4,x)5##1(8,3)4#", 0, 4},    // not a number
    };
    for (const Case& c : cases)
        EXPECT_EQ(Score(c.text, h, c.trump), c.score) << c.text;
}

// Identical records each count, so the score of 20 shows that twenty were kept; the one log entry
// belongs to the twenty-first.
TEST_F(SkatTables, TwentyRecordsAreKeptAndTheRestLogged) {
    std::string text = "|data|";
    for (int i = 0; i < 21; ++i)
        text += "#1(8,3)1#";
    logs.clear();
    EXPECT_EQ(Score(text, H({K(A, He)}), 0), 20);
    EXPECT_EQ(SkatRuleSlot(4).count, 20);
    EXPECT_EQ(logs.size(), 1u);
}

// A missing file fills its slot as well: the second call returns 0 without another log entry. Slot
// 11 gives 0 even though c.txt exists and would score 1.
TEST_F(SkatTables, MissingFileCountsZeroAndTheSlotIsReadOnce) {
    logs.clear();
    EXPECT_EQ(readruletable("none.txt", H({K(A, He)}), 0, 5), 0);
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_EQ(readruletable("none.txt", H({K(A, He)}), 0, 5), 0);
    EXPECT_EQ(logs.size(), 1u) << "the slot is not read again";
    Write("c.txt", "|data|#1(8,3)9#");
    EXPECT_EQ(readruletable("c.txt", H({K(A, He)}), 0, 6), 9);
    Write("c.txt", "|data|#1(8,3)1#");
    EXPECT_EQ(readruletable("c.txt", H({K(A, He)}), 0, 6), 9) << "the cache answers";
    EXPECT_EQ(readruletable("c.txt", H({K(A, He)}), 0, 11), 0) << "no slot 11";
}

// Below 103 there is no bid, from 103 to 117 the limit is at most 19, and from 118 the full value
// counts. The 19 is a ceiling: strength 105 with a highest value of 18 gives 18.
TEST(SkatLimits, BiddingThresholds) {
    struct Case {
        int strength, highest, limit;
    } cases[] = {{102, 48, 0},  {103, 48, 19},   {105, 48, 19}, {117, 48, 19},
                 {118, 48, 48}, {150, 216, 216}, {105, 18, 18}};
    for (const Case& c : cases)
        EXPECT_EQ(SkatBidLimit(c.strength, c.highest), c.limit) << c.strength;
}

using SkatNullRisk = SkatTest;

// In these rows a high card is risky when an opponent holds more cards of its suit than the hand
// does. Seven and ace of Herz pass against two cards, but a third makes the ace risky; a lone ace
// passes against one card and fails against two.
TEST_F(SkatNullRisk, RiskyCards) {
    struct Case {
        THand hand, a, b;
        int count;
        TKarte first;
    } cases[] = {
        {H({K(rkSeven, He)}), H({K(rkEight, He), K(rkNine, He)}), H({}), 0, TKarte()},
        {H({K(A, He)}), H({K(rkSeven, He), K(rkEight, He)}), H({}), 1, K(A, He)},
        {H({K(rkSeven, He), K(A, He)}), H({K(rkEight, He), K(rkNine, He)}), H({}), 0, TKarte()},
        {H({K(rkSeven, He), K(A, He)}), H({K(rkEight, He), K(rkNine, He), K(Z, He)}), H({}), 1, K(A, He)},
        {H({K(A, He), K(A, Kr)}), H({}), H({K(rkSeven, He), K(rkSeven, Kr), K(rkEight, Kr)}), 1, K(A, Kr)},
    };
    for (const Case& c : cases) {
        const TSkatNullRisk r = skatnullrisk(c.hand, c.a, c.b);
        EXPECT_EQ(r.count, c.count);
        EXPECT_TRUE(ksame(r.first, c.first));
    }
}

class SkatGolden : public SkatTest {
protected:
    SkatGolden() {
        SkatRuleFolder = std::string(ZZ_SOURCE_DIR) + "/data/oldsk";
        SkatResetRuleTables();
    }
    ~SkatGolden() override {
        SkatRuleFolder.clear();
        SkatResetRuleTables();
    }
    // All hands and the Skat are in place before the first seat is evaluated. Since the evaluation
    // runs here, changed options or character values take effect only with another Deal.
    static void Deal(const THand& s1, const THand& s2, const THand& s3, const THand& skat) {
        TablePile(1).hand = s1;
        TablePile(2).hand = s2;
        TablePile(3).hand = s3;
        SkatSkat = skat;
        skattexts();
        for (int seat : {3, 2, 1})
            skathandeval(seat);
    }
};

// One deal, every card placed: seat 1 a strong Herz hand with three jacks, seat 3 a jackless hand
// of low cards that only Null suits. The values below were worked out by hand from the shipped
// tables (data/oldsk) and the evaluation's rules.
TEST_F(SkatGolden, FixedDeal) {
    for (int seat = 1; seat <= 3; ++seat)
        for (int i = 0; i < kSkatCharValues; ++i)
            cg.gs.setup[seat].values[i] = 0;
    const THand s1 = H({K(J, Kr), K(J, Pi), K(J, He), K(A, He), K(Z, He), K(Kg, He), K(rkNine, He), K(A, Kr), K(Z, Kr),
                        K(rkSeven, Ka)});
    const THand s2 = H({K(J, Ka), K(Q, He), K(rkEight, He), K(Kg, Kr), K(Q, Kr), K(rkNine, Kr), K(A, Pi), K(Z, Pi),
                        K(Kg, Pi), K(A, Ka)});
    const THand s3 = H({K(rkSeven, He), K(rkEight, Kr), K(rkSeven, Kr), K(Q, Pi), K(rkNine, Pi), K(Z, Ka), K(Kg, Ka),
                        K(Q, Ka), K(rkNine, Ka), K(rkEight, Ka)});
    // A contract other than the planned ones is set beforehand, so the checks at the end can tell
    // that trying out games did not leave another type behind.
    SetGame(sgKreuz);
    Deal(s1, s2, s3, H({K(rkEight, Pi), K(rkSeven, Pi)}));

    const TSkatEval& e1 = SkatSt().eval[1];
    EXPECT_EQ(e1.augenValue, 52);
    EXPECT_EQ(e1.jackValue, 15);  // (13 + 10 + 7) / 2
    EXPECT_EQ(e1.cardValue, 14);  // two aces, two tens
    EXPECT_EQ(e1.overall, 170);
    EXPECT_EQ(e1.gameValues[sgHerz], 38);
    EXPECT_EQ(e1.gameValues[sgGrand], 13);
    EXPECT_EQ(e1.plannedGame, sgHerz);
    EXPECT_EQ(e1.hand, 1);
    EXPECT_EQ(e1.schneider, 1);
    EXPECT_EQ(e1.schwarz, 0);  // the Karo seven is lost
    EXPECT_EQ(e1.offen, 0);
    EXPECT_EQ(e1.multiplier, 7);  // mit 3, game, Hand, Schneider announced
    // Herz counts 10, and 7 x 10 = 70. A strength of 193 lies above 118, so the limit further down
    // is the whole 70.
    EXPECT_EQ(e1.highestValue, 70);
    EXPECT_EQ(e1.strength, 193);
    EXPECT_EQ(e1.limit, 70);
    EXPECT_EQ(e1.nullLevel, 0);

    const TSkatEval& e3 = SkatSt().eval[3];
    EXPECT_EQ(e3.overall, 24);
    EXPECT_EQ(e3.gameValues[sgKaro], 1);
    EXPECT_EQ(e3.gameValues[sgGrand], -20);
    EXPECT_EQ(e3.strength, 17);
    EXPECT_EQ(e3.plannedGame, sgNull);
    EXPECT_EQ(e3.nullDanger, 0);
    EXPECT_EQ(e3.nullLevel, 2) << "ouvert after taking the Skat: no risky card in the twelve";
    // The strength of 17 would allow no bid in a suit game; the limit comes from Null ouvert with
    // the Skat, which is worth 46.
    EXPECT_EQ(e3.limit, 46);

    EXPECT_TRUE(ksame(SkatDealtHands[1].k(1), K(J, Kr)));
    EXPECT_EQ(SkatDealtSkat.anz, 2);
    // The evaluation leaves the contract and the rank orders as it found them.
    EXPECT_EQ(SkatSt().play.gameType, sgKreuz);
    EXPECT_EQ(skatorder(rkTen), 7);
    EXPECT_GT(SkatRankOrder(rkJack), SkatRankOrder(rkAce));
    EXPECT_TRUE(logs.empty());
}

// The same deal as above, so the unscaled strength is 193. A value v above 0 scales by 0.5 + v /
// 100 in both cases here: 193 x 0.9 = 173.7 becomes 174, and 193 x 1.2 = 231.6 becomes 232.
TEST_F(SkatGolden, CharacterScalesTheStrength) {
    const THand s1 = H({K(J, Kr), K(J, Pi), K(J, He), K(A, He), K(Z, He), K(Kg, He), K(rkNine, He), K(A, Kr), K(Z, Kr),
                        K(rkSeven, Ka)});
    const THand s2 = H({K(J, Ka), K(Q, He), K(rkEight, He), K(Kg, Kr), K(Q, Kr), K(rkNine, Kr), K(A, Pi), K(Z, Pi),
                        K(Kg, Pi), K(A, Ka)});
    const THand s3 = H({K(rkSeven, He), K(rkEight, Kr), K(rkSeven, Kr), K(Q, Pi), K(rkNine, Pi), K(Z, Ka), K(Kg, Ka),
                        K(Q, Ka), K(rkNine, Ka), K(rkEight, Ka)});
    for (int i = 0; i < kSkatCharValues; ++i)
        cg.gs.setup[1].values[i] = 0;
    cg.gs.setup[1].values[chReizen] = 40;   // 193 x 0.9
    cg.gs.setup[1].values[chReizenR] = 70;  // 193 x 1.2, with Ramsch when nobody bids
    Deal(s1, s2, s3, H({K(rkEight, Pi), K(rkSeven, Pi)}));
    EXPECT_EQ(SkatSt().eval[1].strength, 174);
    // With both options on, the strength follows chReizenR instead of chReizen.
    SkatSt().options.bockRamsch = 1;
    SkatSt().options.ramschNobodyBids = 1;
    Deal(s1, s2, s3, H({K(rkEight, Pi), K(rkSeven, Pi)}));
    EXPECT_EQ(SkatSt().eval[1].strength, 232);
    cg.gs.setup[1].values[chWafe] = 10;
    // A fixed random number makes the result repeatable. The 7 is added before rounding: 231.6 + 7
    // = 238.6, which gives 239.
    SkatServices().Random = [] { return 0.9; };  // + (0.9 - 0.4) x 1.4 x 10 = 7
    Deal(s1, s2, s3, H({K(rkEight, Pi), K(rkSeven, Pi)}));
    EXPECT_EQ(SkatSt().eval[1].strength, 239);
}

}  // namespace
