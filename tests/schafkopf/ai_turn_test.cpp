// The Schafkopf computer player's turn: the answer to each of the flow's questions from the seat's
// plan, the fallbacks when the planned answer is not offered, and its knowledge and plans in the
// saved state.
#include <fstream>
#include <iterator>

#include "games/trick/schafkopfki.h"
#include "tests/schafkopf/skftable.h"
#include "tests/schafkopf/skftest.h"

namespace {

class SkfTurn : public SchafkopfTable {
protected:
    void SetUp() override { StartMatch(Options(1)); }
    // Asks the seat the question and lets the computer player answer; the code it submitted, or
    // 0 when it submitted nothing.
    static int AnswerOf(int seat, int code, const std::function<void()>& reorder = {}) {
        cg.gs.akspieler = seat;
        cg.ShowPrompt(code);
        if (reorder)
            reorder();
        const int moves = cg.gs.movesThisHand;
        schafkopfki::AIMove();
        if (cg.gs.movesThisHand == moves)
            return 0;
        EXPECT_NE(cg.gs.promptState, psAwaiting);
        return cg.gs.move.b;
    }
    static TSchafkopfSeatPlan& Plan(int seat) { return SchafkopfSt().plans[seat - 1]; }
    std::string Protocol() const {
        std::ifstream in(app.protocolFile);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// The pass moved from the first option to the last.
void PassLast() {
    TPromptRecord& q = cg.gs.prompt;
    const int n = q.answerCount;
    const int16_t code = q.codes[1];
    const std::string text = q.texts[1];
    for (int i = 1; i < n; ++i) {
        q.codes[i] = q.codes[i + 1];
        q.texts[i] = q.texts[i + 1];
    }
    q.codes[n] = code;
    q.texts[n] = text;
}

TEST_F(SkfTurn, AnswersFromThePlan) {
    SchafkopfState& st = SchafkopfSt();
    struct Case {
        const char* what;
        int code;
        std::function<void()> set;
        int expected;
        std::function<void()> reorder;
    };
    auto desire = [](int type, int suit, bool tout) { return [=] { Plan(2).desired = Game(type, suit, tout); }; };
    const Case cases[] = {
        {"plays on when asked", kSkfAskPlayOn, desire(0, 0, false), 96, {}},
        {"Tout planned", kSkfAskTout, desire(skgFarbsolo, 1, true), 94, {}},
        {"no Tout", kSkfAskTout, desire(skgFarbsolo, 1, false), 95, {}},
        {"the planned game", kSkfAskGame, desire(skgWenz, 0, false), skgWenz, {}},
        {"the planned suit",
         kSkfAskSuit,
         [&] {
             st.seatBid[1].type = skgFarbsolo;
             Plan(2).desired = Game(skgFarbsolo, 4);
         },
         4,
         {}},
        {"no game, the pass offered first",
         kSkfAskGame,
         [&] {
             st.bidCounter = 1;
             Plan(2).desired = Game(0);
         },
         43,
         {}},
        {"no game, the pass offered last", kSkfAskGame,
         [&] {
             st.bidCounter = 1;
             Plan(2).desired = Game(0);
         },
         43, PassLast},
        {"the first announcer's game ranks higher",
         kSkfAskGame,
         [&] {
             st.bidCounter = 1;
             st.firstAnnouncer = 3;
             st.seatBid[2] = Game(skgWenz);
             Plan(2).desired = Game(skgRufspiel, 1);
         },
         43,
         {}},
    };
    for (const Case& c : cases) {
        st.bidCounter = 0;
        st.firstAnnouncer = 0;
        c.set();
        EXPECT_EQ(AnswerOf(2, c.code, c.reorder), c.expected) << c.what;
    }
}

TEST_F(SkfTurn, KontraAndReByTheLevels) {
    SchafkopfState& st = SchafkopfSt();
    st.current = Game(skgRufspiel, 1);
    struct Case {
        int kontraLevel;
        bool declarer;
        int level;
        int expected;
    };
    const Case cases[] = {
        {0, false, 0, -1},
        {0, false, 1, 1},  // Kontra from defender level 1
        {1, true, 1, -1},
        {1, true, 2, 2},  // Re from declarer level 2
    };
    for (const Case& c : cases) {
        st.kontraLevel = c.kontraLevel;
        st.views[3].known[2] = c.declarer ? skpDeclarer : skpOther;
        Plan(3) = TSchafkopfSeatPlan();
        (c.declarer ? Plan(3).declarer : Plan(3).defender)[skgRufspiel - 1][1] = static_cast<uint8_t>(c.level);
        EXPECT_EQ(AnswerOf(3, c.kontraLevel ? kSkfAskRe : kSkfAskKontra), c.expected)
            << c.kontraLevel << "/" << c.level;
    }
}

TEST_F(SkfTurn, AnUnofferedPlanStillAnswersAndIsLogged) {
    SchafkopfState& st = SchafkopfSt();
    // Sie is not offered to a hand without all Ober and Unter: the pass answers.
    st.bidCounter = 1;
    Plan(2).desired = Game(skgSie);
    EXPECT_EQ(AnswerOf(2, kSkfAskGame), 43);
    // No pass among the suits: the first suit offered answers (Herz is never called).
    st.seatBid[1].type = skgRufspiel;
    Plan(2).desired = Game(skgRufspiel, 3);
    cg.gs.akspieler = 2;
    cg.ShowPrompt(kSkfAskSuit);
    const int first = cg.gs.prompt.codes[1];
    EXPECT_EQ(AnswerOf(2, kSkfAskSuit), first);
    const std::string log = Protocol();
    EXPECT_NE(log.find("geplante Antwort 1 auf Frage 92"), std::string::npos) << log;
    EXPECT_NE(log.find("geplante Antwort 3 auf Frage 91"), std::string::npos) << log;
}

TEST_F(SkfTurn, NothingIsSubmittedWhenNothingIsOwed) {
    cg.gs.prompt.questionOpen = 0;
    cg.gs.prompt.answerCount = 0;
    cg.gs.prompt.playExpected = 0;
    cg.gs.prompt.takeExpected = 0;
    const int moves = cg.gs.movesThisHand;
    schafkopfki::AIMove();
    EXPECT_EQ(cg.gs.movesThisHand, moves);
}

TEST_F(SkfTurn, TheBiddingAnswerFollowsTheEvaluation) {
    // Seat 2 holds the four 9s and the four Könige: nothing to play.
    LayHands({{{SK(rkQueen, 1), SK(rkQueen, 2), SK(rkJack, 1), SK(rkAce, 3), SK(rkTen, 3), SK(rkAce, 1), SK(rkSeven, 2),
                SK(rkSeven, 4)},
               {SK(rkNine, 1), SK(rkNine, 2), SK(rkNine, 3), SK(rkNine, 4), SK(rkKing, 1), SK(rkKing, 2), SK(rkKing, 3),
                SK(rkKing, 4)},
               {SK(rkQueen, 4), SK(rkJack, 3), SK(rkQueen, 3), SK(rkTen, 1), SK(rkEight, 1), SK(rkAce, 2), SK(rkTen, 2),
                SK(rkAce, 4)},
               {SK(rkJack, 4), SK(rkEight, 3), SK(rkSeven, 3), SK(rkSeven, 1), SK(rkEight, 2), SK(rkTen, 4),
                SK(rkJack, 2), SK(rkEight, 4)}}});
    ASSERT_EQ(cg.gs.akspieler, 2);
    EXPECT_EQ(AnswerOf(2, kSkfAskBid), 37) << "Weiter";
    EXPECT_EQ(Plan(2).desired.type, 0);
    // Asked for the game choice at the first round, it passes.
    SchafkopfSt().bidCounter = 1;
    EXPECT_EQ(AnswerOf(2, kSkfAskGame), 43);
    // The other seats answer as their plans say.
    for (int seat : {3, 4, 1}) {
        const int answer = AnswerOf(seat, kSkfAskBid);
        EXPECT_EQ(answer, Plan(seat).desired.type > 0 ? 93 : 37) << seat;
    }
}

// --- The saved state -----------------------------------------------------------------------------
TEST(SkfAIRecord, KnowledgeAndPlansComeBack) {
    SchafkopfState s;
    s.knowledge.seats[2].voids[5] = 1;
    s.knowledge.seats[0].voids[1] = 1;
    handaddk(s.knowledge.seats[3].sureCards, makek(rkTen, 2));
    handaddk(s.knowledge.seats[3].sureCards, makek(rkQueen, 1));
    s.plans[1].desired = Game(skgFarbwenz, 3, true);
    s.plans[1].declarer[4][3] = 3;
    s.plans[0].defender[7][2] = 4;
    const std::vector<uint8_t> bytes = EncodeSchafkopfState(s);
    SchafkopfState back;
    std::string why;
    ASSERT_TRUE(DecodeSchafkopfState(bytes, back, why)) << why;
    EXPECT_EQ(back.knowledge.seats[2].voids[5], 1);
    EXPECT_EQ(back.knowledge.seats[0].voids[1], 1);
    ASSERT_EQ(back.knowledge.seats[3].sureCards.anz, 2);
    EXPECT_TRUE(ksame(back.knowledge.seats[3].sureCards.k(2), makek(rkQueen, 1)));
    EXPECT_EQ(back.plans[1].desired.type, skgFarbwenz);
    EXPECT_EQ(back.plans[1].desired.tout, 1);
    EXPECT_EQ(back.plans[1].declarer[4][3], 3);
    EXPECT_EQ(back.plans[0].defender[7][2], 4);
    EXPECT_EQ(EncodeSchafkopfState(back), bytes);
}

TEST(SkfAIRecord, AnOlderRecordLoadsWithNothingKnownAndABadBlockIsRefused) {
    // The state of a record written before the computer player had its block: zeros there.
    const std::vector<uint8_t> older = EncodeSchafkopfState(SchafkopfState());
    SchafkopfState back;
    back.knowledge.seats[1].voids[0] = 1;
    std::string why;
    ASSERT_TRUE(DecodeSchafkopfState(older, back, why)) << why;
    EXPECT_EQ(back.knowledge.seats[1].voids[0], 0);
    EXPECT_EQ(back.plans[3].desired.type, 0);
    // Each damage: a state, and a value written over the first byte in which its record differs
    // from an empty one (the writer itself never writes a value out of range).
    struct Damage {
        const char* what;
        std::function<void(SchafkopfState&)> set;
        int patch;  // -1: none
    };
    const Damage damages[] = {
        {"a void flag of 2", [](SchafkopfState& s) { s.knowledge.seats[0].voids[2] = 1; }, 2},
        {"nine known cards", [](SchafkopfState& s) { handaddk(s.knowledge.seats[1].sureCards, makek(rkEight, 1)); }, 9},
        {"a known card of no rank", [](SchafkopfState& s) { s.knowledge.seats[1].sureCards.anz = 1; }, -1},
        {"declarer level 4", [](SchafkopfState& s) { s.plans[2].declarer[0][0] = 4; }, -1},
        {"defender level 5", [](SchafkopfState& s) { s.plans[2].defender[8][4] = 5; }, -1},
        {"no game type 10", [](SchafkopfState& s) { s.plans[0].desired.type = 10; }, -1},
    };
    const std::vector<uint8_t> empty = EncodeSchafkopfState(SchafkopfState());
    for (const Damage& d : damages) {
        SchafkopfState s;
        d.set(s);
        std::vector<uint8_t> bytes = EncodeSchafkopfState(s);
        for (size_t i = 0; d.patch >= 0 && i < bytes.size(); ++i)
            if (bytes[i] != empty[i]) {
                bytes[i] = static_cast<uint8_t>(d.patch);
                break;
            }
        SchafkopfState kept;
        kept.bidCounter = 5;
        EXPECT_FALSE(DecodeSchafkopfState(bytes, kept, why)) << d.what;
        EXPECT_EQ(kept.bidCounter, 5) << d.what;
    }
}

}  // namespace
