// The Doppelkopf computer player headless: the answers to the reservation questions and the
// announcements from the seat's plan, the hand evaluation and the solo choice, and the card play's
// Doppelkopf rules in the shared engine (the second Dulle, a waiting Hochzeit, the signal with the
// queen of clubs, the party evidence, the scores in a solo, the extra values) and the cards a seat
// surely holds.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/prompt.h"
#include "games/trick/doppelkopfki.h"
#include "tests/doppelkopf/dktest.h"

namespace {

using namespace dk;

int Round(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Seat 1 and seat 3 each hold a queen of clubs (Re), seats 2 and 4 none (Kontra): seat 1 clubs and
// spades, seat 2 hearts and diamonds, seats 3 and 4 the same again.
std::vector<TKarte> Part(int seat) {
    const std::vector<TKarte> deck = Deck48();
    return std::vector<TKarte>(deck.begin() + (seat - 1) * 12, deck.begin() + seat * 12);
}

class DkAI : public DoppelkopfTest {
protected:
    DkAI() {
        Kind(dkNormal);
        Deal({Part(1), Part(2), Part(3), Part(4)});
        for (int seat = 1; seat <= 4; ++seat)
            cg.gs.setup[seat].level = 3;
        UseTrumpRules(&DoppelkopfTrumpRules());
    }
    static TDoppelkopfSeatPlan& Plan(int seat) { return DoppelkopfSt().plans[seat - 1]; }
    // Asks the seat the question and lets the computer player answer: the code it submitted, -1
    // when it submitted nothing.
    static int AnswerOf(int seat, int code) {
        cg.gs.akspieler = seat;
        cg.gs.move.kind = mkNone;
        cg.ShowPrompt(code);
        doppelkopfki::AIMove();
        return cg.gs.move.kind == mkAnswer ? cg.gs.move.b : -1;
    }
    // The seat on turn with its playable cards and the computer player's view of it.
    static void OnTurn(int seat) {
        cg.gs.akspieler = seat;
        doppelkopfallowedcards(DoppelkopfSt().erlaubthand);
        PrepareView(seat);
    }
    static int Candidate(TKarte card) {
        const THand& c = TrumpAIView().candidates;
        for (int i = 1; i <= c.anz; ++i)
            if (ksame(c.k(i), card))
                return i;
        return 0;
    }
    static int32_t Evidence(int view, int a, int b) {
        return DoppelkopfSt().partei_evt[view][9 + 4 * (a - 1) + (b - 1)];
    }
};

// A hand with both queens of clubs and nothing for a solo: "Vorbehalt", then the Hochzeit, also
// when the kind question does not show the Hochzeit.
TEST_F(DkAI, BothClubQueensWithoutASoloReserveAndAskForAHochzeit) {
    SetPile(2, {K(Q, C), K(Q, C), K(Q, S), K(J, C), K(A, H), K(T, S), K(Kg, D), K(N, D), K(T, C), K(Kg, C), K(N, S),
                K(A, S)});
    EXPECT_EQ(AnswerOf(2, kDkAskReservation), dkaVorbehalt);
    EXPECT_EQ(Plan(2).chosenSolo, 0);
    DoppelkopfSt().seats[0].zweikreuzdamen = 1;
    EXPECT_EQ(AnswerOf(2, kDkAskReservationKind), dkaHochzeit);
    DoppelkopfSt().seats[0].zweikreuzdamen = 0;
    EXPECT_EQ(AnswerOf(2, kDkAskReservationKind), dkaHochzeit);
    EXPECT_EQ(cg.gs.prompt.answerCount, 1);
    // One queen of clubs and nothing for a solo: healthy.
    SetPile(4, {K(Q, C), K(N, C), K(Kg, C), K(N, S), K(Kg, S), K(N, H), K(Kg, H), K(J, D), K(N, D), K(Kg, D), K(T, S),
                K(T, C)});
    EXPECT_EQ(AnswerOf(4, kDkAskReservation), dkaGesund);
    EXPECT_EQ(Plan(4).chosenSolo, 0);
}

TEST_F(DkAI, ThePlannedSoloIsAnsweredAndWithoutOneTheQuestionIsNotLeftOpen) {
    Plan(1).chosenSolo = dkHeartsSolo;
    EXPECT_EQ(AnswerOf(1, kDkAskReservationKind), dkaSolo);
    EXPECT_EQ(AnswerOf(1, kDkAskSolo), dkHeartsSolo);
    Plan(1).chosenSolo = 0;
    EXPECT_EQ(AnswerOf(1, kDkAskSolo), cg.gs.prompt.codes[1]);
}

// In the announcement round: planLevel 0 never announces, 2 announces twice and then declines
// with the value 2, never button 2's code.
TEST_F(DkAI, AnnouncesWhilePlanLevelReachesTheNextLevel) {
    doppelkopfparteievent(1, 0);
    cg.gs.phase = 8;
    Plan(2).planLevel = 0;
    EXPECT_EQ(AnswerOf(2, kDkAskAnnouncement), 2);
    Plan(2).planLevel = 2;
    std::vector<int> answers;
    for (int round = 0; round < 3; ++round) {
        answers.push_back(AnswerOf(2, kDkAskAnnouncement));
        if (answers.back() == dkaAnnounce)
            doppelkopfannounce(2);
    }
    EXPECT_EQ(answers, (std::vector<int>{dkaAnnounce, dkaAnnounce, 2}));
    EXPECT_EQ(DoppelkopfSt().seats[0].kontrastufe, 2);
    // During play the announcement is the card question's button; then the card follows.
    cg.gs.phase = 4;
    Plan(1).planLevel = 1;
    cg.gs.akspieler = 1;
    doppelkopfallowedcards(DoppelkopfSt().erlaubthand);
    EXPECT_EQ(AnswerOf(1, kDkAskCard), 0);
    doppelkopfannounce(1);
    cg.gs.akspieler = 1;
    cg.gs.move.kind = mkNone;
    cg.ShowPrompt(kDkAskCard);
    doppelkopfki::AIMove();
    EXPECT_EQ(cg.gs.move.kind, mkPlayCard);
    // Past the deadline the plan no longer announces: "Keine 90" needs ten cards in the hand.
    Plan(1).planLevel = 5;
    std::vector<TKarte> nine = Part(1);
    nine.resize(9);
    SetPile(1, nine);
    doppelkopfallowedcards(DoppelkopfSt().erlaubthand);
    cg.gs.move.kind = mkNone;
    cg.ShowPrompt(kDkAskCard);
    doppelkopfki::AIMove();
    EXPECT_EQ(cg.gs.move.kind, mkPlayCard);
}

// A queen solo: the soloist announces by its soloist level, the others by their defender levels.
TEST_F(DkAI, InASoloTheSolosLevelsApply) {
    DoppelkopfState& st = DoppelkopfSt();
    st.solospieler = 2;
    Kind(dkQueensSolo);
    doppelkopfparteievent(1, 0);
    cg.gs.phase = 8;
    Plan(2).planLevel = 0;
    Plan(2).soloistLevel[dkQueensSolo - 1] = 1;
    Plan(3).planLevel = 4;
    Plan(3).defenderLevel[dkQueensSolo - 1] = 0;
    Plan(4).defenderLevel[dkQueensSolo - 1] = 1;
    EXPECT_EQ(AnswerOf(2, kDkAskAnnouncement), dkaAnnounce);
    EXPECT_EQ(Plan(2).planLevel, 1);
    EXPECT_EQ(AnswerOf(3, kDkAskAnnouncement), 2);
    EXPECT_EQ(Plan(3).planLevel, 0);
    EXPECT_EQ(AnswerOf(4, kDkAskAnnouncement), dkaAnnounce);
}

// Seven queens and four aces: the queen solo, and no announcement of the normal game.
TEST_F(DkAI, AChosenSoloClearsThePlanLevelAndTheEvaluationLeavesTheNormalGame) {
    SetPile(1, {K(Q, C), K(Q, C), K(Q, S), K(Q, S), K(Q, H), K(Q, H), K(Q, D), K(A, C), K(A, S), K(A, H), K(A, D),
                K(T, C)});
    doppelkopfki::EvaluateHand(1);
    EXPECT_EQ(Plan(1).chosenSolo, dkQueensSolo);
    EXPECT_EQ(Plan(1).planLevel, 0);
    EXPECT_EQ(DoppelkopfSt().spielart, dkNormal);
    EXPECT_TRUE(doppelkopftrumpf(K(J, D)));
}

// Level 3 plans the same twice; level 1 does not always.
TEST_F(DkAI, LevelThreeEvaluatesTheSameHandTheSameWay) {
    doppelkopfki::EvaluateHand(1);
    const TDoppelkopfSeatPlan first = Plan(1);
    doppelkopfki::EvaluateHand(1);
    EXPECT_EQ(std::memcmp(&first, &Plan(1), sizeof first), 0);
    cg.gs.setup[1].level = 1;
    bool differs = false;
    for (int i = 0; i < 40 && !differs; ++i) {
        doppelkopfki::EvaluateHand(1);
        differs = Plan(1).handScore != first.handScore;
    }
    EXPECT_TRUE(differs);
}

TEST_F(DkAI, AStrongHandScoreIsCutButNeverBelow26) {
    struct Case {
        int top, side, expected;
    } cases[] = {
        {20, 16, 36},  // nothing weak
        {18, 14, 28},  // 32 cut by two weak points
        {16, 14, 26},  // 30 cut to 22: raised to 26
        {16, 12, 26},  // 28 cut to 18: raised to 26
        {10, 10, 14},  // weak: 20 times 0.68
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        int weak = 0;
        EXPECT_EQ(doppelkopfki::CutHandScore(c.top, c.side, weak), c.expected) << c.top << "/" << c.side;
    }
}

// Equal sums: the first in the order 5, 6, 8, 1, 2, 3, 4; the solo without trumps replaces a sum
// below 160.
TEST_F(DkAI, SoloChoiceTiesAndTheSoloWithoutTrumps) {
    struct Case {
        const char* what;
        std::vector<int> kinds;  // each given trump 90 and side 65
        bool queensJacks;
        int side7;
        int expected;
    } cases[] = {
        {"jacks before queens", {5, 6}, false, 0, 5},        {"queens before clubs", {6, 1}, false, 0, 6},
        {"queen-and-jack before clubs", {8, 1}, true, 0, 8}, {"queen-and-jack not offered", {8, 1}, false, 0, 1},
        {"hearts before diamonds", {4, 3}, false, 0, 3},     {"without trumps replaces 155", {6}, false, 66, 7},
    };
    for (const Case& c : cases) {
        int trump[9] = {}, side[9] = {};
        for (int k : c.kinds) {
            trump[k] = 90;
            side[k] = 65;
        }
        side[7] = c.side7;
        EXPECT_EQ(doppelkopfki::ChooseSolo(trump, side, false, c.queensJacks).chosen, c.expected) << c.what;
    }
    int trump[9] = {}, side[9] = {};
    trump[6] = 95;
    side[6] = 65;
    side[7] = 66;
    const doppelkopfki::TSoloChoice kept = doppelkopfki::ChooseSolo(trump, side, false, false);
    EXPECT_EQ(kept.chosen, dkQueensSolo);
    EXPECT_EQ(kept.best, 160);
    // Levels: 90/65 against 78/58/152 reaches level 1 only (side 65 < 58 + 15 fails): none.
    EXPECT_EQ(kept.level[6], 0);
    trump[6] = 100;
    side[6] = 95;
    EXPECT_EQ(doppelkopfki::ChooseSolo(trump, side, false, false).level[6], 3);
}

TEST_F(DkAI, DefenderLevelsFollowTheThresholds) {
    // The evaluation's seat and the thresholds of its defender's pass: seat 1, after the dealer,
    // leads (sum 145, side 42, trump 72 for level 3).
    doppelkopfki::EvaluateHand(1);
    struct Case {
        int kind, trump, side, expected;
    } cases[] = {
        {6, 114, 46, 4}, {6, 113, 46, 3}, {6, 103, 42, 3}, {6, 102, 42, 2}, {6, 87, 36, 2}, {6, 67, 27, 1},
        {6, 68, 26, 0},  {6, 46, 48, 0},  {7, 0, 60, 3},   {7, 0, 59, 2},   {7, 0, 40, 1},  {7, 0, 39, 0},
    };
    for (const Case& c : cases) {
        doppelkopfki::StoreDefenderLevel(c.kind, c.trump, c.side);
        EXPECT_EQ(Plan(1).defenderLevel[c.kind - 1], c.expected) << c.kind << " " << c.trump << "/" << c.side;
    }
}

// A query for cards stronger than a ten of hearts finds the other one only with the option.
TEST_F(DkAI, TheSecondDulleBeatsTheFirstOnlyWithTheOption) {
    TCardQuery q;
    q.kind = 1;
    q.suitClass = 6;
    q.above = 0;
    q.refCard = K(T, H);
    DoppelkopfSt().options.secondDulle = true;
    EXPECT_TRUE(CardMatches(K(T, H), q));
    EXPECT_FALSE(CardMatches(K(Q, C), q));
    DoppelkopfSt().options.secondDulle = false;
    EXPECT_FALSE(CardMatches(K(T, H), q));
    q.refCard = K(Q, C);
    EXPECT_TRUE(CardMatches(K(T, H), q));
    EXPECT_FALSE(CardMatches(K(Q, C), q));
}

// While a Hochzeit waits for its partner, its seat takes every trick as its own, the others value
// winning the trick, and nobody has a partner.
TEST_F(DkAI, AWaitingHochzeit) {
    DoppelkopfState& st = DoppelkopfSt();
    st.seats[0].hochzeitspieler = 1;
    doppelkopfparteievent(1, 0);
    ASSERT_TRUE(doppelkopfhochzeitpending());
    Play(4, K(N, H));
    OnTurn(1);
    EXPECT_EQ(TrumpAIView().partner, 0);
    EXPECT_EQ(TrumpAIView().partnerGuess, 0);
    TCandidateRating table[kMaxCandidates];
    RateCandidates(table);
    ASSERT_GE(TrumpAIView().candidates.anz, 1);
    for (int i = 1; i <= TrumpAIView().candidates.anz; ++i)
        EXPECT_EQ(table[i - 1].trickChance, 1.0f) << i;
    Play(1, K(N, C));
    OnTurn(2);
    EXPECT_EQ(TrumpAIView().partner, 0);
    EXPECT_EQ(TrumpAIView().partnerGuess, 0);
    RateCandidates(table);
    for (int i = 1; i <= TrumpAIView().candidates.anz; ++i)
        EXPECT_EQ(table[i - 1].extraValue, Round(100.0 * table[i - 1].trickChance)) << i;
}

// A hidden Re seat rates its queen of clubs as the signal and signals once in the deal.
TEST_F(DkAI, AHiddenReSeatSignalsWithTheQueenOfClubsOnce) {
    doppelkopfparteievent(1, 0);
    Play(4, K(J, D));
    OnTurn(1);
    TCandidateRating table[kMaxCandidates];
    RateCandidates(table);
    const int queen = Candidate(K(Q, C));
    ASSERT_GT(queen, 0);
    EXPECT_EQ(table[queen - 1].signal, 2);
    EXPECT_FALSE(doppelkopfki::Signalled(1));
    EXPECT_TRUE(ksame(ChooseCard(), K(Q, C)));
    EXPECT_TRUE(doppelkopfki::Signalled(1));
    OnTurn(1);
    RateCandidates(table);
    EXPECT_EQ(table[Candidate(K(Q, C)) - 1].signal, 0);
    // A new deal's party views clear the flag.
    doppelkopfparteievent(1, 0);
    EXPECT_FALSE(doppelkopfki::Signalled(1));
}

// While the Re party is hidden, a discard other than the queen of clubs or the fox takes its seat
// for Kontra: 100 more in the Kontra views, 100 less in the Re views; overtaking a queen of clubs
// with the ten of hearts does at least as much; following under it does nothing.
TEST_F(DkAI, KontraEvidenceOfADiscardAndOfOvertakingTheQueenOfClubs) {
    doppelkopfparteievent(1, 0);
    Play(1, K(A, S));
    cg.gs.akspieler = 2;
    TrumpAIOnCard(K(J, D));
    EXPECT_EQ(Evidence(4, 2, 4), 100);
    EXPECT_EQ(Evidence(1, 2, 1), -100);
    EXPECT_EQ(Evidence(3, 2, 3), -100);

    doppelkopfparteievent(1, 0);
    NewTrick();
    Play(1, K(Q, C));
    ASSERT_EQ(doppelkopfparteiraw(1, 0), dkpRe);
    cg.gs.akspieler = 2;
    TrumpAIOnCard(K(J, D));
    EXPECT_EQ(Evidence(4, 2, 4), 0);
    EXPECT_EQ(Evidence(1, 2, 1), 0);
    TrumpAIOnCard(K(T, H));
    EXPECT_GE(Evidence(4, 2, 4), 100);
    EXPECT_LE(Evidence(1, 2, 1), -100);
    EXPECT_LE(Evidence(3, 2, 3), -100);
}

// In a solo the candidates carry no signal, fox or extra value: the score is the trick's and the
// trump's alone.
TEST_F(DkAI, InASoloTheScoreKeepsOnlyItsFirstTerms) {
    DoppelkopfState& st = DoppelkopfSt();
    st.solospieler = 1;
    Kind(dkDiamondsSolo);
    doppelkopfparteievent(1, 0);
    Play(4, K(A, D));
    OnTurn(1);
    TCandidateRating table[kMaxCandidates];
    RateCandidates(table);
    for (int i = 1; i <= TrumpAIView().candidates.anz; ++i) {
        const TCandidateRating& e = table[i - 1];
        EXPECT_EQ(e.signal, 0);
        EXPECT_EQ(e.foxValue, 0);
        EXPECT_EQ(e.extraValue, 0);
        const double p = e.trickChance, ev = e.trickValue, b = e.trumpBonus;
        const long expected = Round(10 * p * ev) - Round(10 * (1 - p) * ev) - (p > 0.5 ? Round(2 * b) : Round(b));
        EXPECT_EQ(doppelkopfki::CandidateScore(e), expected) << i;
    }
}

TEST_F(DkAI, ExtraValuesBeyondFiftyCountTwentyTimes) {
    struct Case {
        int extra, fox;
        long expected;
    } cases[] = {{50, 0, 250}, {-50, 0, -250}, {51, 0, 1020}, {25, 26, 1020}, {0, -51, -1020}, {10, 0, 50}};
    for (const Case& c : cases) {
        TCandidateRating e;
        e.extraValue = c.extra;
        e.foxValue = c.fox;
        EXPECT_EQ(doppelkopfki::CandidateScore(e), c.expected) << c.extra << "+" << c.fox;
    }
}

// A seat known as Re that holds both queens of clubs, the two other seats void in trumps: it
// surely holds every trump it may hold, each queen as often as it may hold it and never more,
// and the chances stay chances.
TEST_F(DkAI, SureCardsHoldATwinCardNoMoreOftenThanTheSeatMayHoldIt) {
    std::vector<TKarte> one = Part(1), three = Part(3);
    std::swap(one[2], three[0]);  // seat 1's queen of clubs for seat 3's nine of clubs
    SetPile(1, one);
    SetPile(3, three);
    doppelkopfparteievent(1, 0);
    DoppelkopfSt().partei_evt[1][3] = dkpRe;
    for (int seat : {2, 4})
        DoppelkopfSt().knowledge.seats[seat - 1].voids[5] = 1;
    OnTurn(1);
    const TSeatKnowledge& k3 = TrumpAIView().knowledge.seats[2];
    int queens = 0;
    for (int i = 1; i <= k3.sureCards.anz; ++i)
        queens += ksame(k3.sureCards.k(i), K(Q, C));
    EXPECT_EQ(queens, 2);
    for (int seat : {2, 3, 4})
        for (float p : {ChanceHigher(seat, K(J, D)), ChanceHolds(seat, 6), ChanceHolds(seat, 1),
                        doppelkopfki::TwinCardChance(seat, K(Q, C), 6, false)}) {
            EXPECT_TRUE(std::isfinite(p)) << seat;
            EXPECT_GE(p, 0.0f);
            EXPECT_LE(p, 1.0f);
        }
    EXPECT_EQ(ChanceHolds(2, 6), 0.0f);
}

// The chance that a seat holds the other copy of a trump and may play it on the trick's class.
TEST_F(DkAI, TheTwinCardChance) {
    doppelkopfparteievent(1, 0);
    DoppelkopfSt().partei_evt[1][3] = dkpRe;  // seat 1 knows seat 3, who holds a queen of clubs, as Re
    OnTurn(1);
    EXPECT_EQ(doppelkopfki::TwinCardChance(3, K(Q, C), 6, false), 1.0f);
    EXPECT_EQ(doppelkopfki::TwinCardChance(2, K(A, S), 2, false), 0.0f);  // no trump: no twin asked
    // Following a side suit with the fox needs a hand of that one card.
    EXPECT_EQ(doppelkopfki::TwinCardChance(2, K(A, D), 1, true), 0.0f);
    const float p = doppelkopfki::TwinCardChance(2, K(A, D), 6, false);
    EXPECT_GT(p, 0.0f);
    EXPECT_LT(p, 1.0f);
}
}  // namespace
