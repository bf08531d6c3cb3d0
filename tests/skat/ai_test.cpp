// Skat's computer player on the real card table: each question the flow asks answered from the
// seat's evaluation and character (the bid held up to the limit, Kontra by the thresholds, Hand or
// the Skat, the Null form), the two cards it puts away, and its start-up lines in the protocol.
#include <fstream>
#include <string>

#include "games/trick/skatki.h"
#include "shell/unit1.h"
#include "tests/skat/skattable.h"
#include "tests/support/fakes.h"

namespace {

// Puts the flow's questions to skatki::AIMove on a dealt table and compares the answer with what
// the seat's evaluation calls for. Instead of relying on the cards dealt, the tests write straight
// into the shared state (SkatSt().eval, the game record, the bid table, the character values in
// cg.gs.setup), so one number can be moved across a threshold while the rest stays put. Two tests
// go round the prompt and call skatkontradecision or skatchoosediscard directly. The last one
// needs no table: it starts the application and reads its protocol. Start has to run before
// anything else is written to the state.
constexpr int J = rkJack, A = rkAce, Z = rkTen, Kg = rkKing, Q = rkQueen, N9 = rkNine, E8 = rkEight, S7 = rkSeven;
constexpr int Kr = suClubs, Pi = suSpades, He = suHearts, Ka = suDiamonds;

// Start picks the seat that answers; AnswerOf then puts one question to it and may be called again
// and again within a test. SetHand and SetGame replace what the deal left behind.
class SkatAI : public SkatTable {
protected:
    // A match dealt and at its first question; the seat on turn is the computer seat `seat`.
    void Start(int seat) {
        // The match is started first and the turn moved afterwards, so the seat under test is on
        // turn whatever seat the deal chose.
        StartMatch(Options());
        cg.gs.akspieler = seat;
    }
    // The flow's question `code` shown to the seat on turn and answered by the computer player:
    // the code it submitted, or -99 when it submitted nothing.
    static int AnswerOf(int code) {
        cg.ShowPrompt(code);
        // Read after the prompt is shown, so that only a move submitted by AIMove makes the counts
        // differ. Without the count, move.b could still hold the code of an earlier question and
        // pass for a new answer.
        const int moves = cg.gs.movesThisHand;
        skatki::AIMove();
        if (cg.gs.movesThisHand == moves)
            return -99;
        return cg.gs.move.b;
    }
    // Slots are filled from 1 upwards: the count is zeroed and then raised before each write, so
    // it ends as the number of cards. handsyncfromcards comes last, when slots and count are
    // complete.
    static void SetHand(int seat, std::initializer_list<TKarte> cards) {
        TSpieler& p = TablePile(seat);
        p.anzahl = 0;
        for (TKarte c : cards)
            p.slot(++p.anzahl).karte = c;
        handsyncfromcards(p);
    }
    // The game type is kept in two records, play and game, and both are set before the card order
    // is switched to match. Assigning a fresh TSkatGame afterwards would undo one of the two, so
    // callers reset the game first.
    static void SetGame(int type) {
        SkatSt().play.gameType = type;
        SkatSt().game.gameType = static_cast<uint32_t>(type);
        skatcardorder(type);
    }
    // Entries run from 1 to the number held in bidTable[kSkatBidCount]. A value that is not in the
    // table gives 0, which the caller must refuse.
    static int IndexOfBid(int value) {
        const SkatState& st = SkatSt();
        for (int i = 1; i <= st.bidTable[kSkatBidCount]; ++i)
            if (st.bidTable[i] == value)
                return i;
        return 0;
    }
};

// The cases come in pairs around a limit: at limit 18 the bid 18 is still made, while 20, the next
// value, is passed. The same holds for 23 and 24, and for holding at 46 and 48.
TEST_F(SkatAI, HoldsABidEqualToItsLimitAndPassesTheNextValue) {
    Start(2);
    struct Case {
        int question, value, limit, answer;
    };
    const Case cases[] = {
        {kSkatAskBid, 18, 18, kSkatBid},   {kSkatAskBid, 20, 18, kSkatPass},  {kSkatAskBid, 23, 23, kSkatBid},
        {kSkatAskBid, 24, 23, kSkatPass},  {kSkatAskHold, 18, 18, kSkatHold}, {kSkatAskHold, 20, 18, kSkatPass},
        {kSkatAskHold, 46, 46, kSkatHold}, {kSkatAskHold, 48, 46, kSkatPass},
    };
    for (const Case& c : cases) {
        SkatSt().eval[2].limit = static_cast<int16_t>(c.limit);
        // The position of the bid is stored in a slot of the same array as the values. It and
        // currentBid have to describe the same bid, otherwise the question would contradict the
        // flow.
        SkatSt().bidTable[kSkatBidIndex] = IndexOfBid(c.value);
        ASSERT_GT(SkatSt().bidTable[kSkatBidIndex], 0) << c.value;
        SkatFlow().currentBid = c.value;
        EXPECT_EQ(AnswerOf(c.question), c.answer)
            << "question " << c.question << ", " << c.value << " at limit " << c.limit;
    }
}

// A defender doubles strictly below its threshold, the declarer strictly above. Grand Hand
// Schneider at K 0 gives 95 + 10 + 20 = 125, so 124 doubles and 125 does not; the declarer's
// Hirsch at K 3 gives 105 + 30 + 11 + 21 = 167, so 168 is needed.
TEST_F(SkatAI, DoublesByTheThresholdsOfItsBoldness) {
    Start(2);
    struct Case {
        const char* what;
        // K in the formulas below is `kontra`, the level reached so far; `kont` is the seat's
        // character value.
        int type, hand, level, kontra, seat, kont;
        int ownGame, ownValue;  // the deciding seat's own evaluation
        int declarerValue;
        bool yes;
    };
    // Seat 1 declares. A defender's threshold: 95 - 10 K, +20 when its own suit game or Grand is
    // better, +10 Hand, +20/+30/+40 announced Schneider/Schwarz/ouvert; the declarer's 105 + 10 K,
    // +11 Hand, +21/+31/+41. `kont` scales them unless it is 0.
    const Case cases[] = {
        {"Grand Hand Schneider, kont 0", sgGrand, 1, slSchneiderAngesagt, 0, 2, 0, sgNull, 200, 124, true},
        {"Grand Hand Schneider, kont 0", sgGrand, 1, slSchneiderAngesagt, 0, 2, 0, sgNull, 200, 125, false},
        {"its own Grand better", sgGrand, 1, slSchneiderAngesagt, 0, 2, 0, sgGrand, 150, 144, true},
        {"its own Grand better", sgGrand, 1, slSchneiderAngesagt, 0, 2, 0, sgGrand, 150, 145, false},
        {"its own Grand worse", sgGrand, 1, slSchneiderAngesagt, 0, 2, 0, sgGrand, 120, 125, false},
        {"kont 50 changes nothing", sgGrand, 1, slSchneiderAngesagt, 0, 2, 50, sgNull, 200, 124, true},
        {"kont 50 changes nothing", sgGrand, 1, slSchneiderAngesagt, 0, 2, 50, sgNull, 200, 125, false},
        {"kont 100: half again", sgGrand, 1, slSchneiderAngesagt, 0, 2, 100, sgNull, 200, 187, true},
        {"kont 100: half again", sgGrand, 1, slSchneiderAngesagt, 0, 2, 100, sgNull, 200, 188, false},
        {"Sup in a suit game", sgHerz, 0, slNormal, 2, 3, 0, sgNull, 200, 74, true},
        {"Sup in a suit game", sgHerz, 0, slNormal, 2, 3, 0, sgNull, 200, 75, false},
        {"Schwarz announced", sgKreuz, 1, slSchwarzAngesagt, 0, 2, 0, sgNull, 200, 134, true},
        {"ouvert", sgKreuz, 1, slOffen, 0, 2, 0, sgNull, 200, 144, true},
        {"ouvert", sgKreuz, 1, slOffen, 0, 2, 0, sgNull, 200, 145, false},
        {"Re of the declarer", sgPik, 0, slNormal, 1, 1, 0, sgPik, 0, 116, true},
        {"Re of the declarer", sgPik, 0, slNormal, 1, 1, 0, sgPik, 0, 115, false},
        {"Re, kont 50", sgPik, 0, slNormal, 1, 1, 50, sgPik, 0, 115, false},
        {"Re, kont 100: half of it", sgPik, 0, slNormal, 1, 1, 100, sgPik, 0, 59, true},
        {"Re, kont 100: half of it", sgPik, 0, slNormal, 1, 1, 100, sgPik, 0, 58, false},
        {"Hirsch, Hand and Schneider", sgGrand, 1, slSchneiderAngesagt, 3, 1, 0, sgGrand, 0, 168, true},
        {"Hirsch, Hand and Schneider", sgGrand, 1, slSchneiderAngesagt, 3, 1, 0, sgGrand, 0, 167, false},
        {"no Kontra in Null", sgNull, 0, slNormal, 0, 2, 0, sgNull, 200, 0, false},
    };
    for (const Case& c : cases) {
        TSkatGame& g = SkatSt().game;
        g.declarer = 1;
        g.gameType = static_cast<uint32_t>(c.type);
        g.hand = static_cast<uint8_t>(c.hand);
        g.level = static_cast<uint8_t>(c.level);
        g.kontra = c.kontra;
        SkatSt().eval[1].strength = static_cast<int16_t>(c.declarerValue);
        // For the declarer, eval[c.seat] is the same record as eval[1]. Writing the case's own
        // value there would overwrite the declarer's value set just above with 0.
        if (c.seat != 1) {
            SkatSt().eval[c.seat].plannedGame = static_cast<int16_t>(c.ownGame);
            SkatSt().eval[c.seat].strength = static_cast<int16_t>(c.ownValue);
        }
        cg.gs.setup[c.seat].values[chKont] = c.kont;
        EXPECT_EQ(skatkontradecision(c.seat), c.yes) << c.what << ", declarer's value " << c.declarerValue;
    }
    // The question itself: the level doubled, or -1.
    SkatSt().game = TSkatGame();
    SkatSt().game.declarer = 1;
    SkatSt().game.gameType = sgKreuz;
    SkatSt().eval[1].strength = 60;
    cg.gs.setup[2].values[chKont] = 0;
    // Seat 2 still has the strength of 200 from the loop. With a suit game or Grand planned, that
    // would raise the threshold to 115 and the 100 further down would be doubled too.
    SkatSt().eval[2].plannedGame = sgNull;
    EXPECT_EQ(AnswerOf(kSkatAskKontra), 1);
    SkatSt().eval[1].strength = 100;
    EXPECT_EQ(AnswerOf(kSkatAskKontra), -1);
}

// Each case checks the submitted code and also what the answer wrote into the game: Hand, the
// announced level and whether the Skat is shown.
TEST_F(SkatAI, PlaysHandOrTakesTheSkatByItsEvaluation) {
    Start(1);
    struct Case {
        const char* what;
        bool ramsch;
        int question, game, value, limit, nullLevel, hand, schneider, schwarz, offen;
        int code, level;
    };
    // In the four Null rows the hand flag is 0, and the two ouvert rows differ only in their
    // limit: 59 is played from the hand, 46 with the Skat. In the suit and Grand rows the flags
    // decide, and the highest one set gives the level.
    const Case cases[] = {
        {"Ramsch: a Null hand pushes", true, kSkatAskPush, sgNull, 150, 0, 0, 0, 0, 0, 0, kSkatHandGame, 0},
        {"Ramsch: below 91 pushes", true, kSkatAskPush, sgKreuz, 90, 0, 0, 0, 0, 0, 0, kSkatHandGame, 0},
        {"Ramsch: 91 takes", true, kSkatAskPush, sgKreuz, 91, 0, 0, 0, 0, 0, 0, kSkatTake, 0},
        {"Null Hand", false, kSkatAskSkat, sgNull, 80, 35, 1, 0, 0, 0, 0, kSkatHandGame, slNormal},
        {"Null ouvert Hand", false, kSkatAskSkat, sgNull, 80, 59, 2, 0, 0, 0, 0, kSkatHandGame, slOffen},
        {"Null ouvert with the Skat", false, kSkatAskSkat, sgNull, 80, 46, 2, 0, 0, 0, 0, kSkatTake, slOffen},
        {"Null with the Skat", false, kSkatAskSkat, sgNull, 80, 23, 0, 0, 0, 0, 0, kSkatTake, slNormal},
        {"a suit game", false, kSkatAskSkat, sgKreuz, 120, 48, 0, 0, 0, 0, 0, kSkatTake, slNormal},
        {"Hand", false, kSkatAskSkat, sgKreuz, 120, 48, 0, 1, 0, 0, 0, kSkatHandGame, slNormal},
        {"Hand Schneider", false, kSkatAskSkat, sgKreuz, 150, 60, 0, 1, 1, 0, 0, kSkatHandGame, slSchneiderAngesagt},
        {"Hand Schwarz", false, kSkatAskSkat, sgGrand, 150, 120, 0, 1, 1, 1, 0, kSkatHandGame, slSchwarzAngesagt},
        {"Hand ouvert", false, kSkatAskSkat, sgGrand, 150, 120, 0, 1, 1, 1, 1, kSkatHandGame, slOffen},
        {"Rum from 124", false, kSkatAskSkatRum, sgKreuz, 124, 48, 0, 0, 0, 0, 0, kSkatShow, slNormal},
        {"no Rum at 123", false, kSkatAskSkatRum, sgKreuz, 123, 48, 0, 0, 0, 0, 0, kSkatTake, slNormal},
        {"Rum only when it is offered", false, kSkatAskSkat, sgKreuz, 124, 48, 0, 0, 0, 0, 0, kSkatTake, slNormal},
    };
    for (const Case& c : cases) {
        TSkatGame& g = SkatSt().game;
        // Assigned through the reference, so g still refers to the live game when it is checked
        // after the answer. The evaluation is renewed in the same way, so no flag carries over
        // from the previous case.
        g = TSkatGame();
        g.ramsch = c.ramsch ? 1 : 0;
        g.schieberamsch = g.ramsch;
        g.gameType = c.ramsch ? sgRamsch : 0;
        TSkatEval& e = SkatSt().eval[1];
        e = TSkatEval();
        e.plannedGame = static_cast<int16_t>(c.game);
        e.strength = static_cast<int16_t>(c.value);
        e.limit = static_cast<int16_t>(c.limit);
        e.nullLevel = static_cast<int16_t>(c.nullLevel);
        e.hand = static_cast<uint8_t>(c.hand);
        e.schneider = static_cast<uint8_t>(c.schneider);
        e.schwarz = static_cast<uint8_t>(c.schwarz);
        e.offen = static_cast<uint8_t>(c.offen);
        EXPECT_EQ(AnswerOf(c.question), c.code) << c.what;
        EXPECT_EQ(g.hand, c.code == kSkatHandGame ? 1 : 0) << c.what;
        EXPECT_EQ(g.level, c.level) << c.what;
        EXPECT_EQ(g.skatShown, c.code == kSkatShow ? 1 : 0) << c.what;
    }
}

// Null is announced by its code: Null ouvert (4) when the evaluation says so, else Null (1); both
// are offered.
TEST_F(SkatAI, AnnouncesNullOrNullOuvertByTheirCodes) {
    Start(1);
    // Each pair is the evaluation's nullLevel and the code expected for it.
    const int cases[][2] = {{0, 1}, {1, 1}, {2, 4}};
    for (const auto& c : cases) {
        SkatSt().eval[1].nullLevel = static_cast<int16_t>(c[0]);
        // Announcement flags of a suit hand do not count here.
        SkatSt().eval[1].schneider = SkatSt().eval[1].schwarz = 1;
        EXPECT_EQ(AnswerOf(kSkatAskNull), c[1]) << "Null variant " << c[0];
        // Whatever the computer submits must be among the answers the prompt offers.
        EXPECT_TRUE(AnswerOffered(cg.gs.move.b));
    }
}

TEST_F(SkatAI, AnswersTheOtherQuestionsFromItsEvaluation) {
    Start(1);
    TSkatEval& e = SkatSt().eval[1];
    e.plannedGame = sgHerz;
    EXPECT_EQ(AnswerOf(kSkatAskGame), sgHerz);
    e.plannedGame = sgNull;
    EXPECT_EQ(AnswerOf(kSkatAskGame), sgNull);
    EXPECT_EQ(AnswerOf(kSkatAskSpitze), kSkatSpitzeNo);
    // The flags are added and not exchanged: from here on schneider stays set when schwarz and
    // offen join it, and the answer rises from 2 to 4 with the highest. The planned game is still
    // Null, which makes no difference to this question.
    e.schneider = 1;
    EXPECT_EQ(AnswerOf(kSkatAskLevel), 2);
    e.schwarz = 1;
    EXPECT_EQ(AnswerOf(kSkatAskLevel), 3);
    e.offen = 1;
    EXPECT_EQ(AnswerOf(kSkatAskLevel), 4);
    // Grand Hand instead of the Schieberamsch only with a Hand Grand worth 134.
    e = TSkatEval();
    // After the reset only these three fields speak for the Grand Hand, so the change from 134 to
    // 133 alone turns the answer round.
    e.plannedGame = sgGrand;
    e.hand = 1;
    e.strength = 134;
    EXPECT_EQ(AnswerOf(kSkatAskGrandHand), 0);
    e.strength = 133;
    EXPECT_EQ(AnswerOf(kSkatAskGrandHand), kSkatGesund);
    // A question of one answer ("Weiter" while the Skat is shown around).
    EXPECT_EQ(AnswerOf(kSkatAskSeen), kSkatAskSeen);
    // Jungfrau only with a Null hand, while the Ramsch is being set up.
    SkatSt().state = 9;
    e.plannedGame = sgNull;
    e.nullLevel = 1;
    EXPECT_EQ(AnswerOf(kSkatAskJungfrau), kSkatJungfrau);
    e.nullLevel = 0;
    EXPECT_EQ(AnswerOf(kSkatAskJungfrau), 0);
}

// The two cards put away, as skatchoosediscard gives them from a hand of twelve.
TEST_F(SkatAI, PutsAwayBlankTensAndShortSuits) {
    Start(1);
    struct Case {
        const char* what;
        int game;
        std::vector<TKarte> hand;
        TKarte first, second;
    };
    // In the second case the Karo seven goes first; putting the eight away next would leave the
    // Zehn bare, so the Zehn goes and the eight stays. Where a suit of two cards gives up one, as
    // with Dame and eight of Herz, the higher card goes.
    const Case cases[] = {
        {"a blank Zehn goes first",
         sgKreuz,
         {SC(J, Kr), SC(J, Pi), SC(A, Kr), SC(Z, Kr), SC(Kg, Kr), SC(Q, Kr), SC(N9, Kr), SC(Z, He), SC(A, Pi),
          SC(Z, Pi), SC(Kg, Pi), SC(Q, Pi)},
         SC(Z, He),
         SC(Q, Pi)},
        {"the Zehn left alone goes instead of the second weakest card",
         sgKreuz,
         {SC(J, Kr), SC(J, Pi), SC(A, Kr), SC(Z, Kr), SC(Kg, Kr), SC(A, He), SC(Kg, He), SC(Q, Pi), SC(A, Pi),
          SC(Z, Ka), SC(E8, Ka), SC(S7, Ka)},
         SC(S7, Ka),
         SC(Z, Ka)},
        {"the weakest cards of all suits",
         sgGrand,
         {SC(J, Kr), SC(J, Pi), SC(A, Kr), SC(Z, Kr), SC(Kg, Kr), SC(A, He), SC(Z, He), SC(N9, He), SC(A, Pi),
          SC(Kg, Pi), SC(E8, Pi), SC(S7, Ka)},
         SC(S7, Ka),
         SC(E8, Pi)},
        {"two short suits in their order",
         sgKreuz,
         {SC(J, Kr), SC(J, Pi), SC(J, He), SC(A, Kr), SC(Z, Kr), SC(Kg, Kr), SC(Q, Kr), SC(N9, Kr), SC(Kg, Pi),
          SC(Q, He), SC(E8, He), SC(A, Ka)},
         SC(Kg, Pi),
         SC(Q, He)},
        {"the shorter suit first",
         sgKreuz,
         {SC(J, Kr), SC(J, Pi), SC(J, He), SC(A, Kr), SC(Z, Kr), SC(Kg, Kr), SC(Q, Kr), SC(N9, Kr), SC(Kg, Pi),
          SC(E8, Pi), SC(Q, He), SC(A, Ka)},
         SC(Q, He),
         SC(Kg, Pi)},
        {"a suit with its Zehn after one without",
         sgKreuz,
         {SC(J, Kr), SC(J, Pi), SC(J, He), SC(A, Kr), SC(Z, Kr), SC(Kg, Kr), SC(Q, Kr), SC(N9, Kr), SC(E8, Kr),
          SC(Z, Pi), SC(Q, He), SC(A, Ka)},
         SC(Q, He),
         SC(Z, Pi)},
        {"one card not a trump: the weakest trump with it",
         sgKreuz,
         {SC(J, Kr), SC(J, Pi), SC(J, He), SC(J, Ka), SC(A, Kr), SC(Z, Kr), SC(Kg, Kr), SC(Q, Kr), SC(N9, Kr),
          SC(E8, Kr), SC(S7, Kr), SC(S7, He)},
         SC(S7, He),
         SC(S7, Kr)},
    };
    for (const Case& c : cases) {
        SkatSt().game = TSkatGame();
        // Has to follow the reset of the game, which would clear the type again, and come before
        // the choice, because trumps and card order depend on it.
        SetGame(c.game);
        TSpieler& p = TablePile(1);
        p.anzahl = 0;
        for (TKarte k : c.hand)
            p.slot(++p.anzahl).karte = k;
        handsyncfromcards(p);
        TKarte first, second;
        // The choice comes back through the two references. The order matters: the first card is
        // compared with the first expected, not just the pair as a set.
        skatchoosediscard(1, first, second);
        EXPECT_TRUE(ksame(first, c.first) && ksame(second, c.second))
            << c.what << ": " << int(first.rank) << "/" << int(first.suit) << " and " << int(second.rank) << "/"
            << int(second.suit);
    }
}

TEST_F(SkatAI, PutsAwayTheNullDiscardsOfItsEvaluation) {
    Start(1);
    SkatSt().game = TSkatGame();
    SetGame(sgNull);
    SetHand(1, {SC(S7, Kr), SC(E8, Kr), SC(N9, Kr), SC(S7, Pi), SC(E8, Pi), SC(Q, Pi), SC(S7, He), SC(E8, He),
                SC(N9, He), SC(Z, He), SC(A, Ka), SC(S7, Ka)});
    TSkatEval& e = SkatSt().eval[1];
    // The evaluation holds its discards as packed card words, so the cards are converted with
    // kword. An empty card's word, used further down, stands for no discard.
    e.risky1 = static_cast<int32_t>(kword(SC(Z, He)));
    e.risky2 = static_cast<int32_t>(kword(SC(Q, Pi)));
    TKarte first, second;
    skatchoosediscard(1, first, second);
    EXPECT_TRUE(ksame(first, SC(Z, He)));
    EXPECT_TRUE(ksame(second, SC(Q, Pi)));
    // One Null discard: it goes first, the other card by the short suits.
    e.risky2 = static_cast<int32_t>(kword(TKarte()));
    // The hand has not been touched since the first call, so the Herz Zehn can be chosen again.
    skatchoosediscard(1, first, second);
    EXPECT_TRUE(ksame(first, SC(Z, He)));
    // Which card comes second is left open; it must only differ from the first and really lie in
    // the hand.
    EXPECT_FALSE(ksame(second, first));
    EXPECT_TRUE(handhask(TablePile(1).hand, second));
}

// Putting the Skat away through the question: the chosen card's place in the hand, then the
// other card once the first lies in the Skat.
TEST_F(SkatAI, PutsTheTwoCardsAwayOneAMove) {
    Start(1);
    SkatSt().game = TSkatGame();
    SkatSt().state = 7;
    SetGame(sgKreuz);
    SetHand(1, {SC(J, Kr), SC(J, Pi), SC(A, Kr), SC(Z, Kr), SC(Kg, Kr), SC(Q, Kr), SC(N9, Kr), SC(A, Pi), SC(Z, Pi),
                SC(Kg, Pi), SC(Q, Pi), SC(Z, He)});
    // Here the answer is a place in the hand counted from 1, not a code: the blank Herz Zehn was
    // dealt last of twelve, hence 12. The move's kind tells the two meanings apart.
    const int index = AnswerOf(kSkatAskDiscard);
    EXPECT_EQ(cg.gs.move.kind, mkPlayCard);
    ASSERT_EQ(index, 12);
    // The Zehn is gone: the next card is the Pik Dame.
    SetHand(1, {SC(J, Kr), SC(J, Pi), SC(A, Kr), SC(Z, Kr), SC(Kg, Kr), SC(Q, Kr), SC(N9, Kr), SC(A, Pi), SC(Z, Pi),
                SC(Kg, Pi), SC(Q, Pi)});
    EXPECT_EQ(AnswerOf(kSkatAskDiscard), 11);
    // Outside the declaration and the Ramsch prelude nothing is put away.
    SkatSt().state = 4;
    EXPECT_EQ(AnswerOf(kSkatAskDiscard), -99);
}

// Folder, clock and message sink are set up before the application and outlive it, since they are
// declared first and app is reset before the function ends.
TEST(SkatAIStart, TheStartUpProtocolNamesTheComputerPlayer) {
    TempProgramFolder folder(true);
    FakeClock clock;
    RecordingMessageSink sink;
    ResetGameAndTableState();
    std::unique_ptr<Tglapp> app = HeadlessMainForm();
    std::ifstream in(app->protocolFile);
    std::string line, previous;
    bool found = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The result is looked for on the line directly after the call, so an OK belonging to
        // another step does not count.
        if (previous.find("initialisiereDLL(\"data\\skatai.dat\")") != std::string::npos &&
            line.find("OK") != std::string::npos)
            found = true;
        previous = line;
    }
    EXPECT_TRUE(found) << "protocol " << app->protocolFile;
    // The application is destroyed before the global state is reset, so it does not see that state
    // change under it.
    app.reset();
    ResetGameAndTableState();
}

}  // namespace
