// Mau-Mau's pending card effect: the card turned up at the round's start keeps its effect until
// its own prompt is shown or the effect has been applied; another prompt shown in its place does
// not clear it.
#include "tests/family/maumautable.h"

namespace {

class MauMauPending : public MauMauTable {};

// The king bound to a role is turned up; the first seat's first prompt is the plain one. The
// reverse card's effect was applied as it landed; the play-again card's stays pending.
TEST_F(MauMauPending, TheFirstPromptLeavesTheTurnedUpCardsEffectPendingUnlessItWasApplied) {
    const struct {
        int role;
        bool pending;
    } cases[] = {{mmPlayAgain, true}, {mmReverse, false}};
    for (const auto& c : cases) {
        MauMauSt() = TMauMauState();
        TMauMauState& st = MauMauSt();
        st.sonderkarten[c.role - mmDrawTwo] = rkKing;
        st.kartengeber = 2;
        st.startkarten = 5;
        SeatCount = 3;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtMauMau, 0, false);
        cg.StartGame();
        cg.gs.computerOff = 1;
        // The card turned up is the one left on top of the stock after the deal.
        TSpieler& stock = spi(kMauMauStock);
        stock.slot(stock.anzahl - 3 * 5).karte = K(rkKing, suHearts);
        handsyncfromcards(stock);
        ASSERT_EQ(RunToPrompt(), 37) << c.role;
        ASSERT_EQ(MauMauTopCard().rank, rkKing);
        if (c.pending) {
            EXPECT_EQ(st.offenekarte.rank, rkKing) << "the play-again card's effect is cleared by another prompt";
        } else {
            EXPECT_EQ(st.offenekarte.rank, 0) << "the reverse card's effect, applied, stays pending";
        }
    }
}

// The round starts with the play-again card on the discard pile; seat 1 can neither play nor draw
// and passes. The effect, still pending, gets its own prompt at seat 2 and is used up there.
TEST_F(MauMauPending, APendingPlayAgainCardIsUsedUpByItsOwnPrompt) {
    TMauMauState& st = MauMauSt();
    st.sonderkarten[mmPlayAgain - mmDrawTwo] = rkKing;
    st.neumischen = 0;
    st.mauzwang = 0;
    st.kartengeber = 2;
    SeatCount = 3;
    cg.SetMenuButtonMode(1);
    cg.SelectGame(gtMauMau, 0, false);
    cg.StartGame();
    cg.gs.computerOff = 1;
    ASSERT_GT(RunToPrompt(), 0);
    // The table as the round starts: the card turned up has just landed.
    SetPile(1, {K(rkNine, suClubs), K(rkTen, suClubs)});
    SetPile(2, {K(rkQueen, suHearts), K(rkNine, suSpades)});
    SetPile(3, {K(rkTen, suSpades), K(rkJack, suSpades)});
    SetPile(kMauMauStock, {});
    SetPile(kMauMauDiscards, {K(rkKing, suHearts)});
    SetPile(kMauMauTop, {K(rkKing, suHearts)});
    SetPile(kMauMauHolding, {});
    st.offenekarte = TKarte{};
    st.wunschfarbe = 0;
    st.passzaehler = 0;
    st.phaseCounter = 0;
    st.opt.direction = 1;
    cg.gs.akspieler = 1;
    cg.gs.step = 0;
    cg.gs.promptKind = mmCardPlayed;
    cg.gs.promptState = psIdle;

    ASSERT_EQ(RunToPrompt(), mmAnswerPass);
    EXPECT_EQ(st.offenekarte.rank, rkKing);
    Answer(mmAnswerPass);
    ASSERT_GT(RunToPrompt(), 0);
    EXPECT_EQ(cg.gs.akspieler, 2);
    ASSERT_EQ(cg.gs.prompt.answerCount, 1);
    EXPECT_EQ(cg.gs.prompt.codes[1], mmAnswerGoOn) << "seat 2 is asked to play again or go on";
    EXPECT_EQ(st.offenekarte.rank, 0) << "its own prompt uses the effect up";
}

}  // namespace
