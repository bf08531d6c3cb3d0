// Two rules where the code once went its own way: who decides the number of cards dealt, and
// from which pile the discard pile is taken.
#include "table/glu.h"
#include "tests/zurizud/zztest.h"

namespace {

using DealAndTake = ZurizudTest;

TEST_F(DealAndTake, StartCardsWinOverTheLesson) {
    const struct {
        int seats, startCards;
        bool lesson;
        int dealt;
    } cases[] = {{4, 9, true, 9}, {2, 0, true, 13}, {2, 16, true, 16}, {2, 0, false, 15}};
    for (const auto& c : cases) {
        SeatCount = c.seats;
        Settings().cardSets = 2;
        Settings().startCards = c.startCards;
        cg.gs.tutorial = c.lesson ? 1 : 0;
        EXPECT_EQ(CanastaDealCount(), c.dealt) << c.seats << " seats, " << c.startCards << " start cards";
    }
}

TEST_F(DealAndTake, TheDiscardPileIsTakenFromPileThirteenOnly) {
    for (int p : {11, 13}) {
        TSpieler& pile = spi(p);
        pile.anzahl = 3;
        for (int i = 1; i <= 3; ++i)
            pile.slot(i).karte = C(3 + i);
    }
    EXPECT_FALSE(amove(11, 3, 1, 1, 2, amtTakeDiscards));
    EXPECT_EQ(spi(1).anzahl, 0);
    EXPECT_TRUE(amove(13, 3, 1, 1, 2, amtTakeDiscards));
}

}  // namespace
