// Whole matches of the three variants on the real card table and the real chip queue, every seat
// playing the random move: after every hand the stacks and the pot hold exactly the start credits,
// the pot is empty, each seat's stack changed by what the layer division gives it less its stake,
// every move was one the prompt offered, and the 52 cards are all on the table.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <vector>
#include <sstream>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "table/glu.h"
#include "tests/poker/pokertable.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"
#include "tests/support/tablerun.h"

using namespace poker;

namespace {

struct TMatch {
    int seats;
    int variant;  // 0 No Limit, 1 Pot Limit, 2 Split Limit
    int32_t credit, bigBlind, interval;
    unsigned seed;
};

class PokerFlow : public ::testing::Test {
protected:
    PokerFlow() {
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        ResetPokerTable();
        // Every computer move is checked against what the prompt offered.
        GameEntries(gtPoker).AIMove = [this] {
            const std::vector<std::pair<int, int32_t>> offered = OfferedMoves();
            const TPokerTable& t = PokerSt().t;
            const int32_t rmin = t.rminimum, top = LargestRaise(t, *chips);
            RandomMove();
            const int code = cg.gs.move.b;
            bool found = false;
            for (const auto& m : offered)
                found |= m.first == code;
            EXPECT_TRUE(found) << "move " << code << " was not offered";
            if (code == mvRaise) {
                EXPECT_GE(cg.gs.move.a, rmin);
                EXPECT_LE(cg.gs.move.a, top);
            }
            ++moves;
        };
        InstantFlights = true;
        MenuButtonMode = 0;
    }
    ~PokerFlow() override {
        FreeChipQueue();
        ChipGameHooks() = TChipGameHooks();
        ResetGameAndTableState();
        TablePileHook = nullptr;
    }

    static int CardsOnTable(int seats) {
        int n = TablePile(kStock).anzahl + TablePile(kBoard).anzahl;
        for (int s = 1; s <= seats; ++s)
            n += TablePile(s).anzahl;
        return n;
    }

    // Plays one match to its end; the hands played.
    int PlayMatch(const TMatch& m) {
        SeededDeals(m.seed * 1000);
        TPokerState& st = PokerSt();
        st = TPokerState();
        st.t.startCredit = m.credit;
        st.t.startBigBlind = m.bigBlind;
        st.t.blindInterval = m.interval;
        SeatCount = m.seats;
        cg.gs.potLimitFlag = m.variant == 1;
        cg.gs.splitLimitFlag = m.variant == 2;
        const int faults = PokerFaultCount();
        int hands = 0;
        bool newMatch = true;
        int32_t before[poker::kMaxSeats + 1] = {};
        for (int guard = 0; guard < 1500; ++guard) {
            cg.SetMenuButtonMode(1);
            cg.SelectGame(gtPoker, newMatch ? 0 : 1, false);
            cg.StartGame();
            for (int s = 1; s <= m.seats; ++s)
                cg.SetSeatKind(s, skComputer);
            if (newMatch)
                for (int s = 1; s <= m.seats; ++s)
                    before[s] = m.credit;
            newMatch = false;
            int frames = 0;
            while (MenuButtonMode != 2) {
                if (++frames > 20000) {
                    ADD_FAILURE() << "hand " << hands << " makes no progress: phase " << int(cg.gs.phase)
                                  << " step " << cg.gs.step << " sub-phase " << cg.gs.promptKind;
                    return hands;
                }
                RunTableFrame(clock);
                if (FlightsInProgress == 0 && cg.gs.phase != 0) {
                    EXPECT_EQ(CardsOnTable(m.seats), 52) << "hand " << hands;
                    if (HasFailure())
                        return hands;
                }
            }
            ++hands;
            const TPokerTable& t = st.t;
            int32_t held = 0;
            std::vector<TPotSeat> list;
            for (int s = 1; s <= m.seats; ++s) {
                held += ChipStackTotal(s);
                EXPECT_GE(ChipStackTotal(s), 0);
                list.push_back({t.seats[s].setsum, t.seats[s].state, st.hands[s]});
            }
            EXPECT_EQ(ChipStackTotal(kPot), 0) << "hand " << hands;
            EXPECT_EQ(held, m.seats * m.credit) << "hand " << hands;
            // What each seat got: the layer division of the stakes by the hands shown.
            const TPotDivision d = DividePotByLayers(list);
            for (int s = 1; s <= m.seats; ++s) {
                const TPotShare& share = d.shares[s - 1];
                EXPECT_EQ(ChipStackTotal(s) - before[s], share.winnings + share.refund - t.seats[s].setsum)
                    << "seat " << s << " hand " << hands;
                before[s] = ChipStackTotal(s);
            }
            EXPECT_EQ(PokerFaultCount(), faults) << "hand " << hands;
            if (HasFailure() || cg.gs.matchOver)
                break;
        }
        EXPECT_TRUE(cg.gs.matchOver);
        return hands;
    }

    TempProgramFolder folder{true};
    FakeClock clock;
    RecordingMessageSink sink;
    TQLXApplication app{false};
    IPokerChips* chips = nullptr;
    int moves = 0;
};

struct TStackChips : IPokerChips {
    int32_t Stack(int seat) const override { return ChipStackTotal(seat); }
    void ToPot(int, int32_t) override {}
};

}  // namespace

TEST_F(PokerFlow, WholeMatchesOfEachVariantKeepTheChipsAndTheCards) {
    TStackChips stacks;
    chips = &stacks;
    // Each variant with two to six seats, the credits, blinds and intervals of the options.
    std::vector<TMatch> matches;
    const int32_t credits[] = {100, 200, 400, 800}, blinds[] = {2, 4, 10}, intervals[] = {5, 7, 10};
    for (int variant = 0; variant < 3; ++variant)
        for (int k = 0; k < 8; ++k)
            matches.push_back({2 + k % 5, variant, credits[k % 4], blinds[k % 3], intervals[(k + variant) % 3],
                               static_cast<unsigned>(100 + 10 * variant + k)});
    for (const TMatch& m : matches) {
        SCOPED_TRACE(testing::Message() << m.seats << " seats, variant " << m.variant << ", seed " << m.seed);
        EXPECT_GE(PlayMatch(m), 1);
        if (HasFailure())
            break;
    }
    EXPECT_GT(moves, 0);
    std::ifstream log(app.protocolFile);
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str().find("Logikfehler"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("Inkonsistenz"), std::string::npos) << text.str();
}

// Plays one hand of four seats with every seat answering by `choose`; true when it ended.
namespace {
bool PlayOneHand(FakeClock& clock, const std::function<int()>& choose, const std::function<void()>& eachFrame) {
    SeatCount = 4;
    TPokerState& st = PokerSt();
    st = TPokerState();
    st.t.startCredit = 200;
    st.t.startBigBlind = 10;
    GameEntries(gtPoker).AIMove = [choose] {
        if (cg.gs.promptState == psAwaiting)
            cg.SubmitMove(mkAnswer, 0, choose(), nullptr, false, false);
    };
    cg.SetMenuButtonMode(1);
    cg.SelectGame(gtPoker, 0, false);
    cg.StartGame();
    for (int s = 1; s <= 4; ++s)
        cg.SetSeatKind(s, skComputer);
    for (int frame = 0; frame < 20000 && MenuButtonMode != 2; ++frame) {
        RunTableFrame(clock);
        eachFrame();
    }
    return MenuButtonMode == 2;
}
}  // namespace

TEST_F(PokerFlow, EveryoneFoldingLeavesTheLastSeatWinningWithoutABoard) {
    int boardSeen = 0;
    bool faceUp = false;
    ASSERT_TRUE(PlayOneHand(clock, [] { return static_cast<int>(mvFold); }, [&] {
        boardSeen = std::max(boardSeen, TablePile(kBoard).anzahl);
        for (int s = 1; s <= 4; ++s)
            faceUp |= HandFaceUp(s);
    }));
    const TPokerTable& t = PokerSt().t;
    // The small blind folds last: the big blind takes both blinds.
    EXPECT_EQ(PokerSeatsInHand(t), 1);
    EXPECT_EQ(t.seats[t.bigBlindSeat].label, "Gewinnt");
    EXPECT_EQ(ChipStackTotal(t.bigBlindSeat), 205);
    EXPECT_EQ(ChipStackTotal(t.smallBlindSeat), 195);
    EXPECT_EQ(boardSeen, 0);
    EXPECT_FALSE(faceUp);
}

TEST_F(PokerFlow, AShowdownTurnsTheComputerSeatsCardsUpOnlyAfterTheBetting) {
    bool upBefore = false, upAfter = false, humanUp = false;
    ASSERT_TRUE(PlayOneHand(clock, [] {
        for (const auto& m : OfferedMoves())
            if (m.first == mvCheck || m.first == mvCall)
                return m.first;
        return static_cast<int>(mvFold);
    }, [&] {
        const bool up = HandFaceUp(2);
        // From the showdown on, through the hand's result (the controller's phase 5).
        ((cg.gs.phase == 4 || cg.gs.phase == 5) && cg.gs.step > 8 ? upAfter : upBefore) |= up;
        humanUp |= HandFaceUp(1);
    }));
    EXPECT_FALSE(upBefore);
    EXPECT_TRUE(upAfter);
    EXPECT_FALSE(humanUp);
    EXPECT_EQ(TablePile(kBoard).anzahl, 5);
    // Everyone called the big blind: the pot of 40 went to the best hands.
    int32_t held = 0;
    for (int s = 1; s <= 4; ++s)
        held += ChipStackTotal(s);
    EXPECT_EQ(held, 800);
    EXPECT_EQ(PokerSt().t.pot, 40);
}

TEST_F(PokerFlow, AllInBeforeTheFlopDealsTheBoardWithoutBetting) {
    int promptsWithBoard = 0, allIns = 0;
    ASSERT_TRUE(PlayOneHand(clock, [&] {
        // Seat 2 only calls; every other seat goes all-in when it may.
        for (const auto& m : OfferedMoves())
            if (m.first == mvAllIn && cg.gs.akspieler != 2) {
                ++allIns;
                return m.first;
            }
        for (const auto& m : OfferedMoves())
            if (m.first == mvCall || m.first == mvCheck)
                return m.first;
        return static_cast<int>(mvFold);
    }, [&] { promptsWithBoard += cg.gs.promptState == psAwaiting && TablePile(kBoard).anzahl > 0; }));
    EXPECT_EQ(allIns, 3);
    EXPECT_EQ(promptsWithBoard, 0);
    EXPECT_EQ(TablePile(kBoard).anzahl, 5);
    int32_t held = 0;
    for (int s = 1; s <= 4; ++s)
        held += ChipStackTotal(s);
    EXPECT_EQ(held, 800);
    EXPECT_EQ(PokerSt().t.pot, 800);
}
