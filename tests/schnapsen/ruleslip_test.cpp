// Schnapsen: after a marriage is announced the hand's cards go back at the lift's own speed, so the
// partner raised beside the announcing card drops back into the closing hand.
#include "tests/schnapsen/snptest.h"

namespace {

// Dealt by seat 2. Seat 1: the jack of hearts, queen and king of spades, ace and ten of clubs;
// seat 2: king, queen and ace of diamonds, queen and jack of clubs; trump: the ace of hearts.
const std::initializer_list<TKarte> kTalon = {
    K(rkJack, suHearts),  K(rkQueen, suSpades), K(rkKing, suSpades), K(rkKing, suDiamonds), K(rkQueen, suDiamonds),
    K(rkAce, suDiamonds), K(rkAce, suHearts),   K(rkAce, suClubs),   K(rkTen, suClubs),     K(rkQueen, suClubs),
    K(rkJack, suClubs),   K(rkQueen, suHearts), K(rkKing, suHearts), K(rkTen, suHearts),    K(rkJack, suDiamonds),
    K(rkTen, suDiamonds), K(rkKing, suClubs),   K(rkJack, suSpades), K(rkTen, suSpades),    K(rkAce, suSpades)};

class MarriageDrop : public SchnapsenTableTest {
protected:
    // Frames until the played card has left the hand on its way to the trick; the speed of every
    // card still in the hand, as it starts back.
    std::vector<float> SpeedsAsTheCardLeaves(int seat) {
        const int before = spi(kSnpTrick).anzahl;
        for (int n = 0; n < 40 && FlightsInProgress == 0 && spi(kSnpTrick).anzahl == before; ++n)
            Frame();
        std::vector<float> v;
        for (int i = 1; i <= spi(seat).anzahl; ++i)
            v.push_back(spi(seat).slot(i).tempo);
        return v;
    }
};

TEST_F(MarriageDrop, AfterAMarriageEveryHandCardTakesTheLiftsSpeed) {
    StartMatch(gtSchnapsen, 2, kTalon);
    ASSERT_EQ(RunToPrompt(), kSnpPromptBoth);
    ASSERT_EQ(cg.gs.akspieler, 1);
    // The player points at the king of spades: its queen rises beside it.
    Selcard = SlotOf(1, K(rkKing, suSpades));
    ASSERT_TRUE(SchnapsenMarriageHint(1, 0));
    ASSERT_EQ(SchnapsenSt().partnerIndex, SlotOf(1, K(rkQueen, suSpades)));
    Play(K(rkKing, suSpades));
    const std::vector<float> speeds = SpeedsAsTheCardLeaves(1);
    ASSERT_EQ(SchnapsenSt().marriagePoints[0], 20);
    ASSERT_FALSE(speeds.empty());
    for (size_t i = 0; i < speeds.size(); ++i)
        EXPECT_FLOAT_EQ(speeds[i], 3.0f) << "hand slot " << i + 1;

    // Without a marriage the hand keeps the flights' own speed.
    ASSERT_EQ(RunToPrompt(), kSnpPromptMove);
    Play(K(rkJack, suClubs));
    ASSERT_GT(RunToPrompt(), 0);
    ASSERT_EQ(cg.gs.akspieler, 1);
    Play(K(rkJack, suHearts));
    for (const float s : SpeedsAsTheCardLeaves(1))
        EXPECT_NE(s, 3.0f);
}

}  // namespace
