// Rounds of computer seats that once went round in circles and never ended: Mau-Mau's wish handed
// round the table while only wish cards were left outside the hands, Schwimmen's middles coming
// back after every second renewal, and a Schwimmen seat exchanging in a circle while the others
// pass.
#include <algorithm>
#include <vector>

#include "tests/family/maumautable.h"

namespace {

class MauMauRounds : public MauMauTable {};

// Every seat's longest suit is one the next seat lacks (clubs, diamonds, hearts), a wish card may go
// onto a wish card, and the stock and the discard pile hold only eights: each seat drew an eight,
// played it and wished its own suit, round and round.
TEST_F(MauMauRounds, OnceOnlyWishCardsAreLeftTheWishIsOneTheNextSeatCanFollow) {
    TMauMauState& st = MauMauSt();
    st.bubeaufbube = 1;
    st.mauzwang = 0;
    StartMatch(3);
    SetPile(1, {K(rkKing, suClubs), K(rkQueen, suClubs), K(rkNine, suClubs)});
    SetPile(2, {K(rkKing, suDiamonds), K(rkQueen, suDiamonds), K(rkNine, suSpades)});
    SetPile(3, {K(rkKing, suHearts), K(rkQueen, suHearts), K(rkTen, suSpades)});
    SetPile(kMauMauStock, {K(rkEight, suSpades), K(rkEight, suDiamonds)});
    SetPile(kMauMauDiscards, {K(rkEight, suClubs), K(rkEight, suHearts)});
    SetPile(kMauMauTop, {K(rkEight, suHearts)});
    SetPile(kMauMauHolding, {});
    st.offenekarte = TKarte{};
    st.wunschfarbe = suHearts;
    st.opt.direction = 1;
    cg.gs.akspieler = 1;
    cg.gs.step = 0;
    cg.gs.promptKind = mmShowPrompt;
    cg.gs.promptState = psIdle;
    ASSERT_TRUE(MauMauOnlyWishCardsLeft());

    int moves = 0;
    while (moves < 60 && MauMauSpecialRole(MauMauTopCard()) == mmWish) {
        ASSERT_GT(RunToPrompt(), 0);
        if (MauMauSpecialRole(MauMauTopCard()) != mmWish)
            break;
        cg.gs.move = TMoveRecord{};
        cg.gs.move.kind = mkNone;
        MauMauAIMove();
        ASSERT_NE(cg.gs.move.kind, mkNone) << "the computer player answered nothing";
        ++moves;
    }
    ASSERT_NE(MauMauSpecialRole(MauMauTopCard()), mmWish) << "the wish went round for " << moves << " moves";
    EXPECT_EQ(MauMauTopCard().suit, suDiamonds) << "seat 1 wished a suit seat 2 holds, seat 2 followed it";
    EXPECT_EQ(spi(2).anzahl, 2);
}

// While other cards can still come from the stock, the wish stays the seat's longest suit.
TEST_F(MauMauRounds, WhileOtherCardsAreLeftTheWishIsTheLongestSuit) {
    StartMatch(2);
    cg.gs.akspieler = 1;
    MauMauSt().opt.direction = 1;
    SetPile(1, {K(rkKing, suClubs), K(rkQueen, suClubs)});
    SetPile(2, {K(rkKing, suDiamonds), K(rkQueen, suDiamonds)});
    SetPile(kMauMauDiscards, {K(rkEight, suHearts)});
    const struct {
        std::vector<TKarte> stock;
        int wish;
    } cases[] = {
        {{K(rkEight, suSpades), K(rkNine, suHearts)}, suClubs},
        {{K(rkEight, suSpades), K(rkEight, suDiamonds)}, suDiamonds},
        {{}, suDiamonds},
    };
    for (const auto& c : cases) {
        SetPile(kMauMauStock, c.stock);
        EXPECT_EQ(MauMauWishSuit(), c.wish) << c.stock.size() << " cards in the stock";
    }
}

class SchwimmenRounds : public SchwimmenTable {
protected:
    // A new match with seat 1 dealing and keeping its hand, run to seat 2's first turn.
    void StartMatch(int seats) {
        SchwimmenSt().alleTauschen = 0;
        ASSERT_NO_FATAL_FAILURE(SchwimmenTable::StartMatch(seats));
        Answer(swAnswerKeep);
        ASSERT_EQ(RunToPrompt(), swPromptTurn);
    }
    static std::vector<TKarte> Cards(int pile) {
        std::vector<TKarte> v;
        for (int i = 1; i <= spi(pile).anzahl; ++i)
            v.push_back(spi(pile).slot(i).karte);
        return v;
    }
    static bool Holds(const std::vector<TKarte>& cards, TKarte c) {
        return std::any_of(cards.begin(), cards.end(), [&](TKarte d) { return ksame(c, d); });
    }
    // Every seat passes once; the middle is renewed.
    void EveryonePasses(int seats) {
        for (int s = 0; s < seats; ++s) {
            ASSERT_EQ(RunToPrompt(), swPromptTurn);
            Answer(swAnswerPass);
        }
        ASSERT_EQ(RunToPrompt(), swPromptTurn);
    }
};

TEST_F(SchwimmenRounds, ARenewalLaysTheStocksNextCardsAndPutsTheOldMiddleUnderTheStock) {
    StartMatch(2);
    SetPile(1, {K(rkSeven, 1), K(rkEight, 2), K(rkNine, 3)});
    SetPile(2, {K(rkSeven, 2), K(rkEight, 3), K(rkNine, 4)});
    const std::vector<TKarte> first = Cards(kSwimMiddle);
    const std::vector<TKarte> stock = Cards(kSwimStock);
    const size_t n = stock.size();
    ASSERT_GE(n, 6u);

    EveryonePasses(2);
    const std::vector<TKarte> second = Cards(kSwimMiddle);
    ASSERT_EQ(second.size(), 3u);
    for (size_t i = n - 3; i < n; ++i)
        EXPECT_TRUE(Holds(second, stock[i])) << "the stock's top three lie in the middle";
    const std::vector<TKarte> after = Cards(kSwimStock);
    ASSERT_EQ(after.size(), n);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(Holds(first, after[i])) << "the old middle lies under the stock";
    for (size_t i = 3; i < n; ++i)
        EXPECT_TRUE(ksame(after[i], stock[i - 3])) << "the stock keeps its order, slot " << i + 1;

    EveryonePasses(2);
    const std::vector<TKarte> third = Cards(kSwimMiddle);
    for (size_t i = n - 6; i < n - 3; ++i)
        EXPECT_TRUE(Holds(third, stock[i])) << "the next renewal lays the stock's next three";
    for (const TKarte& c : first)
        EXPECT_FALSE(Holds(third, c)) << "the first middle does not come back";
}

// Seat 2 passes with 20; seat 1 (ace of clubs and two of the three hearts jack, ten, nine) gives up
// a point for the 29 it could take next turn, then shuns that 29 as it would leave seat 2 a 31, and
// swaps its hearts round a circle of four plans. Both at level 3: the round ends all the same.
TEST_F(SchwimmenRounds, ASeatExchangingInACircleWhileTheOthersPassEndsTheRound) {
    SchwimmenSt().positiv = 1;
    StartMatch(2);
    cg.gs.setup[1].level = 3;
    cg.gs.setup[2].level = 3;
    SetPile(1, {K(rkAce, 1), K(rkJack, 3), K(rkNine, 3)});
    SetPile(2, {K(rkTen, 4), K(rkJack, 1), K(rkQueen, 1)});
    SetPile(kSwimMiddle, {K(rkJack, 4), K(rkEight, 2), K(rkTen, 3)});
    int turns = 0;
    int prompt = swPromptTurn;
    while (prompt > 0 && turns < 300) {
        cg.gs.move = TMoveRecord{};
        cg.gs.move.kind = mkNone;
        SchwimmenAIMove();
        ASSERT_NE(cg.gs.move.kind, mkNone) << "the computer player answered nothing";
        if (prompt == swPromptTurn)
            ++turns;
        prompt = RunToPrompt();
    }
    EXPECT_EQ(prompt, -1) << "the round still runs after " << turns << " turns";
    EXPECT_EQ(MenuButtonMode, 2);
}

// Once every seat has had its share of turns without a knock, a computer seat knocks unless its
// plan raises its hand.
TEST_F(SchwimmenRounds, InALongRoundASeatKnocksUnlessItsExchangeRaisesItsHand) {
    const struct {
        const char* what;
        bool longRound;
        std::vector<TKarte> hand, middle;
        int kind, answer;
    } cases[] = {
        {"an exchange that raises the hand",
         true,
         {K(rkSeven, 1), K(rkEight, 2), K(rkNine, 3)},
         {K(rkAce, 1), K(rkSeven, 4), K(rkEight, 4)},
         mkPlayCard,
         0},
        {"nothing to gain",
         true,
         {K(rkKing, 1), K(rkQueen, 1), K(rkSeven, 2)},
         {K(rkSeven, 3), K(rkEight, 3), K(rkSeven, 4)},
         mkAnswer,
         swAnswerKnock},
        {"nothing to gain, early in the round",
         false,
         {K(rkKing, 1), K(rkQueen, 1), K(rkSeven, 2)},
         {K(rkSeven, 3), K(rkEight, 3), K(rkSeven, 4)},
         mkAnswer,
         swAnswerPass},
    };
    for (const auto& c : cases) {
        StartMatch(3);
        SetPile(1, {K(rkNine, 1), K(rkTen, 2), K(rkJack, 3)});
        SetPile(3, {K(rkNine, 2), K(rkTen, 3), K(rkJack, 4)});
        SetPile(2, c.hand);
        SetPile(kSwimMiddle, c.middle);
        cg.gs.setup[2].level = 2;
        SchwimmenSt().turnsThisRound = c.longRound ? kSwimLongRoundTurns * 3 + 1 : 3;
        EXPECT_EQ(SchwimmenLongRound(), c.longRound) << c.what;
        cg.gs.move = TMoveRecord{};
        cg.gs.move.kind = mkNone;
        SchwimmenAIMove();
        EXPECT_EQ(cg.gs.move.kind, c.kind) << c.what;
        if (c.kind == mkAnswer) {
            EXPECT_EQ(cg.gs.move.b, c.answer) << c.what;
        }
    }
}

}  // namespace
