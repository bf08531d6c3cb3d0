// Whole matches of Blackjack and Siebzehn und Vier on the real card table and the real chip queue,
// every seat a computer player: after every round each seat's stack and bet spot together changed by
// exactly its amount and the dealer's is minus their sum, bets keep to the limits, a doubled hand
// takes exactly one card, and no card is lost or doubled over shoe, hands and the holding pile.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/casino/blackjack.h"
#include "games/casino/blackjackki.h"
#include "games/casino/chipmoney.h"
#include "games/casino/chips.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"
#include "tests/support/tablerun.h"

namespace {

struct TMatchSetup {
    bool variant;
    int seats;
    int decks;
    int minEntry, maxEntry;
    uint8_t secondOpen;  // 0 all hidden, 1 the dealer's hidden, 2 all open
    uint8_t soft17, doubling, newShoe, twoAces;
    int rounds;
    unsigned seed;
};

class BlackjackFlow : public ::testing::Test {
protected:
    BlackjackFlow() {
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        ResetGameAndTableState();
        for (int p = 1; p <= kPileRecords; ++p)
            TablePile(p) = TSpieler();
        BlackjackSt() = TBlackjackState();
        CtlServices().SeedFromClock = [] {};
        InstallChipGameAtFullSpeed(blackjack::Register);
        MenuButtonMode = 0;
    }
    ~BlackjackFlow() override {
        CtlServices().DealMode = nullptr;
        TableServices().AspectRatio = nullptr;
        FreeChipQueue();
        ChipGameHooks() = TChipGameHooks();
        BlackjackServices() = TBlackjackServices();
        ResetGameAndTableState();
        // A round left in the middle leaves its cards on the seats.
        for (int p = 1; p <= kPileRecords; ++p)
            TablePile(p) = TSpieler();
        TablePileHook = nullptr;
    }

    static int Held(int seat) { return ChipStackTotal(seat) + ChipStackTotal(seat + 8); }
    static int CardsOnTable(int seats) {
        int n = TablePile(kBlackjackShoe).anzahl + TablePile(kBlackjackHolding).anzahl;
        for (int s = 1; s <= seats; ++s)
            n += TablePile(s).anzahl;
        return n;
    }

    // Plays one match to its end; the rounds played.
    int PlayMatch(const TMatchSetup& m) {
        RandSeed(m.seed);
        TBlackjackState& st = BlackjackSt();
        st = TBlackjackState();
        TBlackjackSettings& o = st.opt;
        o.minBet = BlackjackMinBetOption(m.minEntry, m.variant, 2);
        o.maxBet = BlackjackMaxBetOption(m.maxEntry, m.variant, 20);
        if (o.maxBet < o.minBet)
            o.maxBet = o.minBet;
        o.startCapital = 200;
        o.decks = m.decks;
        o.dealerSecondOpen = !m.variant && m.secondOpen == 2;
        o.playersSecondOpen = !m.variant && m.secondOpen >= 1;
        o.hitSoft17 = m.soft17;
        o.doubling = m.doubling;
        o.newShoe = m.newShoe;
        o.twoAcesDouble = m.twoAces;
        o.roundsLimit = m.rounds;
        SeatCount = m.seats;
        cg.gs.seventeenFourFlag = m.variant ? 1 : 0;
        for (int s = 2; s <= m.seats; ++s)
            cg.gs.setup[s].level = 1 + Random(3);
        const int deck = (m.variant ? 32 : 52) * m.decks;
        int rounds = 0;
        bool newMatch = true;
        for (int guard = 0; guard < 200; ++guard) {
            cg.SetMenuButtonMode(1);
            cg.SelectGame(m.variant ? gtSiebzehnUndVier : gtBlackjack, newMatch ? 0 : 1, false);
            cg.StartGame();
            for (int s = 1; s <= m.seats; ++s)
                cg.SetSeatKind(s, skComputer);
            newMatch = false;
            const int dealer = st.dealer;
            int before[kBlackjackMaxSeats + 1] = {};
            bool counted = false;
            uint8_t stateBefore[kBlackjackMaxSeats + 1] = {};
            int frames = 0;
            while (MenuButtonMode != 2) {
                if (++frames > 60000) {
                    ADD_FAILURE() << "round " << rounds << " makes no progress: phase " << int(cg.gs.phase) << " step "
                                  << cg.gs.step << " sub-phase " << cg.gs.promptKind;
                    return rounds;
                }
                clock.Advance(16);
                TFinishedFlight done;
                while (FlightsInProgress <= 0 && TakeFinishedFlight(done))
                    cg.RemovePlayedCard(done.fromPile, done.fromIndex);
                // The stacks as the bets begin: the starting chips have landed.
                if (!counted && cg.gs.phase == bpBets && ChipQueue()->CheckIdle()) {
                    for (int s = 1; s <= m.seats; ++s)
                        before[s] = Held(s);
                    counted = true;
                }
                cg.AITurn();
                // A seat just settled still holds its cards: a doubled hand has exactly three.
                for (int s = 1; s <= m.seats; ++s) {
                    const TBlackjackSeat& w = st.saved[s];
                    if (stateBefore[s] == bsPlaying && w.state == bsDone && s != dealer && w.doubled) {
                        EXPECT_FALSE(m.variant) << "doubling in the variant";
                        EXPECT_TRUE(m.doubling) << "doubling without the setting";
                        EXPECT_EQ(TablePile(s).anzahl, 3) << "a doubled hand takes exactly one card";
                    }
                    stateBefore[s] = w.state;
                }
                AnimateFrame();
                if (FlightsInProgress == 0) {
                    EXPECT_EQ(CardsOnTable(m.seats), deck) << "round " << rounds;
                    if (HasFailure())
                        return rounds;
                }
            }
            ++rounds;
            EXPECT_TRUE(counted);
            int sum = 0;
            for (int s = 1; s <= m.seats; ++s) {
                if (s == dealer || st.saved[s].state == bsOut)
                    continue;
                const TBlackjackSeat& w = st.saved[s];
                EXPECT_EQ(Held(s) - before[s], w.amount) << "seat " << s << " round " << rounds;
                EXPECT_EQ(ChipStackTotal(s + 8), 0) << "the bet spot is cleared";
                const int stake = w.doubled ? w.bet / 2 : w.bet;
                if (o.minBet > 0 || stake > 0) {
                    EXPECT_GE(stake, o.minBet) << "seat " << s;
                    EXPECT_LE(stake, o.maxBet) << "seat " << s;
                }
                EXPECT_GE(ChipStackTotal(s), 0);
                sum += w.amount;
            }
            EXPECT_EQ(st.saved[dealer].amount, -sum);
            EXPECT_EQ(cg.gs.resultScores[cg.TableRow(cg.gs.roundCounter)][dealer], -sum);
            if (HasFailure() || cg.gs.matchOver)
                break;
        }
        return rounds;
    }

    // A match of Blackjack with seat 1 played by the test: two seats (the dealer is seat 2) unless
    // told otherwise, the second cards of the dealer hidden, one deck.
    void StartHumanMatch(int minEntry, int maxEntry, int seats = 2) {
        RandSeed(41);
        TBlackjackState& st = BlackjackSt();
        st = TBlackjackState();
        st.opt.minBet = BlackjackMinBetOption(minEntry, false, 2);
        st.opt.maxBet = BlackjackMaxBetOption(maxEntry, false, 20);
        st.opt.startCapital = 100;
        st.opt.dealerSecondOpen = 0;
        st.opt.doubling = 1;
        SeatCount = seats;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtBlackjack, 0, false);
        cg.StartGame();
    }
    // Frames until seat 1 owes an answer: the prompt's code (0 once the round is over).
    int RunToSeat1() {
        for (int n = 0; n < 5000; ++n) {
            if (cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 && FlightsInProgress == 0)
                return cg.gs.prompt.code;
            if (MenuButtonMode == 2)
                return 0;
            RunTableFrame(clock);
        }
        ADD_FAILURE() << "seat 1 is never asked";
        return 0;
    }
    void Answer(int code) { cg.SubmitMove(mkAnswer, 0, code, nullptr, true, false); }

    TempProgramFolder folder{true};
    FakeClock clock;
    RecordingMessageSink sink;
    TQLXApplication app{false};
};

TEST_F(BlackjackFlow, WholeMatchesOfBothVariantsKeepChipsCardsAndLimits) {
    const TMatchSetup matches[] = {
        // Blackjack: one to three decks, the second cards, soft 17, doubling, a new shoe each game.
        {false, 2, 1, 2, 2, 2, 0, 1, 0, 0, 6, 11},
        {false, 6, 1, 1, 3, 1, 1, 1, 0, 0, 8, 12},
        {false, 5, 2, 6, 6, 0, 1, 0, 1, 0, 6, 13},
        {false, 4, 3, 2, 5, 1, 0, 1, 1, 0, 5, 14},
        {false, 3, 1, 6, 1, 0, 1, 1, 0, 0, 6, 15},  // minimum and maximum both 10
        // Siebzehn und Vier: 32 cards, six seats, two aces paying double or not.
        {true, 6, 1, 1, 1, 0, 0, 0, 0, 1, 8, 21},
        {true, 4, 2, 5, 5, 0, 0, 0, 1, 0, 6, 22},
        {true, 2, 1, 2, 3, 0, 0, 0, 0, 1, 6, 23},
    };
    for (const TMatchSetup& m : matches) {
        SCOPED_TRACE(testing::Message() << (m.variant ? "17 und 4" : "Blackjack") << ", " << m.seats << " seats, seed "
                                        << m.seed);
        const int rounds = PlayMatch(m);
        EXPECT_GE(rounds, 1);
        if (HasFailure())
            break;
    }
    std::ifstream log(app.protocolFile);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str().find("Logikfehler"), std::string::npos) << text.str();
}

// The match ends at the rounds limit.
TEST_F(BlackjackFlow, TheMatchEndsAtTheRoundsLimit) {
    const int rounds = PlayMatch({false, 3, 1, 2, 2, 2, 0, 1, 0, 0, 2, 31});
    EXPECT_TRUE(cg.gs.matchOver);
    EXPECT_EQ(rounds, 2);
}

TEST_F(BlackjackFlow, TheBetControlsMoveTheProposalWithinTheLimitsAndTheAnswerBooksIt) {
    StartHumanMatch(2, 3);  // minimum 2, maximum 30
    ASSERT_EQ(RunToSeat1(), kBlackjackPromptBet);
    TBlackjackState& st = BlackjackSt();
    EXPECT_EQ(st.proposedBet, 2) << "the first proposal is the minimum";
    // Small up, large up, large up (cut to the maximum), small down, large down (raised to the
    // minimum).
    const struct {
        int control, bet;
    } presses[] = {{1, 4}, {3, 24}, {3, 30}, {2, 28}, {4, 8}, {4, 2}};
    for (const auto& p : presses) {
        blackjack::PressBetControl(p.control);
        EXPECT_EQ(st.proposedBet, p.bet) << "control " << p.control;
        EXPECT_NE(cg.gs.prompt.texts[1].find(FormatChipAmount(p.bet)), std::string::npos) << cg.gs.prompt.texts[1];
    }
    blackjack::PressBetControl(3);
    const int before = ChipStackTotal(1);
    Answer(cg.gs.prompt.codes[1]);
    EXPECT_EQ(RunToSeat1(), kAnswerDouble) << "a hand of two cards may double";
    EXPECT_EQ(st.saved[1].bet, 22);
    EXPECT_EQ(ChipStackTotal(1), before - 22);
    EXPECT_EQ(ChipStackTotal(9), 22);
    EXPECT_EQ(st.lastBet, 22) << "the next proposal starts at the bet made";
    // Doubling books the bet again and takes exactly one card.
    Answer(kAnswerDouble);
    const int code = RunToSeat1();
    EXPECT_EQ(code, 0) << "seat 1 is not asked again after doubling";
    EXPECT_TRUE(st.saved[1].doubled);
    EXPECT_EQ(st.saved[1].bet, 44);
    EXPECT_EQ(ChipStackTotal(1) + ChipStackTotal(9) - (before - 22 + 22), st.saved[1].amount);
}

TEST_F(BlackjackFlow, WhenEveryPlayerBustsTheDealersHiddenCardIsCollectedUnseen) {
    StartHumanMatch(2, 2);
    ASSERT_EQ(RunToSeat1(), kBlackjackPromptBet);
    Answer(cg.gs.prompt.codes[1]);
    TBlackjackState& st = BlackjackSt();
    const int dealer = st.dealer;
    ASSERT_EQ(dealer, 2);
    int dealerCards = 0;
    // Seat 1 draws until it busts.
    for (int code = RunToSeat1(); code != 0; code = RunToSeat1()) {
        dealerCards = TablePile(dealer).anzahl;
        EXPECT_FALSE(BlackjackCardFaceUp(dealer, 2));
        Answer(kAnswerCard);
    }
    EXPECT_EQ(st.saved[1].result, -1);
    EXPECT_EQ(st.saved[1].amount, -2);
    EXPECT_EQ(dealerCards, 2) << "the dealer draws nothing for a table of busted hands";
    EXPECT_EQ(st.revealed[dealer - 1][1], 0) << "the hidden card was never turned";
    EXPECT_EQ(TablePile(dealer).anzahl, 0) << "the dealer's cards went beneath the shoe";
    EXPECT_EQ(TablePile(kBlackjackShoe).anzahl, 52);
}

// The display options' seat order: the starting chips (one seat a frame) and the whole deal in
// one frame go round the table from the dealer in the order set, against the seats' numbers under
// setting 2.
TEST_F(BlackjackFlow, TheStartingChipsAndTheDealFollowTheSeatOrderSetting) {
    const struct {
        int direction;
        std::vector<int> order;  // four seats, the dealer is seat 3
    } cases[] = {{1, {4, 1, 2}}, {2, {2, 1, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "seat order " << c.direction);
        const int direction = c.direction;
        BlackjackServices().TableDirection = [direction] { return direction; };
        for (int dealMode : {0, 1}) {
            CtlServices().DealMode = [dealMode] { return static_cast<int16_t>(dealMode); };
            StartHumanMatch(2, 2, 4);
            ASSERT_EQ(BlackjackSt().dealer, 3);
            std::vector<int> served;
            std::vector<TKarte> shoeTop;
            for (int n = 0; n < 3000 && cg.gs.phase != bpPlay; ++n) {
                const bool capital = cg.gs.phase == bpCapital;
                // The shoe as the deal begins: its top cards go to the first seat served.
                if (cg.gs.phase == bpDeal && cg.gs.step == 0 && FlightsInProgress == 0) {
                    const TSpieler& shoe = TablePile(kBlackjackShoe);
                    shoeTop = {shoe.slot(shoe.anzahl).karte, shoe.slot(shoe.anzahl - 1).karte};
                }
                if (cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 && FlightsInProgress == 0)
                    Answer(cg.gs.prompt.codes[1]);
                const int before = cg.gs.akspieler;
                RunTableFrame(clock);
                if (dealMode == 0 && capital && cg.gs.phase == bpCapital && cg.gs.akspieler != before && cg.gs.akspieler != 3)
                    served.push_back(cg.gs.akspieler);
            }
            ASSERT_EQ(cg.gs.phase, bpPlay);
            if (dealMode == 0) {
                EXPECT_EQ(served, c.order) << "the starting chips";
                continue;
            }
            ASSERT_EQ(shoeTop.size(), 2u);
            const TSpieler& first = TablePile(c.order.front());
            ASSERT_EQ(first.anzahl, 2);
            for (const TKarte& k : shoeTop)
                EXPECT_TRUE(first.slot(1).karte == k || first.slot(2).karte == k)
                    << "seat " << c.order.front() << " is served first in the deal";
        }
    }
}

// From the dealer's turn on, the table asks nobody: every step of play shows the panel, and once
// the round reaches the comparisons the question is closed.
TEST_F(BlackjackFlow, ThePanelFollowsThePlayAndNoQuestionStaysOpenOnceTheDealerHasPlayed) {
    int shown = 0;
    BlackjackServices().UpdatePanel = [&shown] { ++shown; };
    StartHumanMatch(2, 2);
    ASSERT_EQ(RunToSeat1(), kBlackjackPromptBet);
    Answer(cg.gs.prompt.codes[1]);
    ASSERT_EQ(RunToSeat1(), kAnswerDouble);
    EXPECT_GT(shown, 0) << "the panel is shown while the hands are played";
    Answer(kAnswerNoCard);
    bool late = false;
    for (int n = 0; n < 5000 && MenuButtonMode != 2; ++n) {
        // A question left open from before is closed by the next step.
        const bool dealerDone = cg.gs.phase == bpPlay && cg.gs.step >= 20;
        if (dealerDone)
            cg.gs.prompt.questionOpen = 1;
        const int32_t steps = cg.gs.stepCounter;
        RunTableFrame(clock);
        if (dealerDone && cg.gs.phase == bpPlay && cg.gs.stepCounter != steps) {
            late = true;
            EXPECT_EQ(cg.gs.prompt.questionOpen, 0) << "step " << cg.gs.step;
        }
    }
    EXPECT_TRUE(late) << "the round reached the comparisons";
}

// A change of the window's shape between two games: the seats' piles are laid out for the new
// shape and the chip stacks and bet spots follow them; while the deal runs nothing moves.
TEST_F(BlackjackFlow, ARefreshedLayoutTakesTheStacksToTheSeatsNewPlaces) {
    double aspect = 4.0 / 3.0;
    TableServices().AspectRatio = [&aspect] { return aspect; };
    StartHumanMatch(2, 2, 5);
    ASSERT_EQ(RunToSeat1(), kBlackjackPromptBet);
    const float narrowX = TablePile(2).anker[0];
    aspect = 16.0 / 9.0;
    BlackjackRefreshLayout();
    EXPECT_NE(TablePile(2).anker[0], narrowX) << "the seats lie on the wider arc";
    float expected[6];
    BlackjackPileAnchorFor(2, 5, true, expected);
    EXPECT_FLOAT_EQ(TablePile(2).anker[2], expected[2]);
    for (int s = 1; s <= 5; ++s) {
        SCOPED_TRACE(testing::Message() << "seat " << s);
        const float x = 1.6f * TablePile(s).anker[0] - 315;
        EXPECT_FLOAT_EQ(ChipStack(s).anchor.x, x);
        EXPECT_FLOAT_EQ(ChipStack(s).anchor.z, 2.1f * TablePile(s).anker[2] + 0.14f * x + 320);
        EXPECT_FLOAT_EQ(ChipStack(s + 8).anchor.x, x) << "the bet spot";
    }
    // The shoe stands on its own place, behind the dealer, whatever the shape.
    EXPECT_GT(TablePile(kBlackjackShoe).anker[0], 900);
    EXPECT_LT(TablePile(kBlackjackShoe).anker[2], -1200);
    // During the deal the table stays as it is.
    Answer(cg.gs.prompt.codes[1]);
    for (int n = 0; n < 3000 && cg.gs.phase != bpDeal; ++n)
        RunTableFrame(clock);
    ASSERT_EQ(cg.gs.phase, bpDeal);
    const float wideX = ChipStack(2).anchor.x;
    aspect = 4.0 / 3.0;
    BlackjackRefreshLayout();
    EXPECT_FLOAT_EQ(ChipStack(2).anchor.x, wideX);
}

}  // namespace
