// The trick games' shared step machine, headless: when a trick is full, the steps the machine takes
// by itself, and the order in which a taken trick's cards fly to the winner's won pile.
#include "games/trick/trick_steps.h"

#include <gtest/gtest.h>

#include "tests/rules/headless.h"

using TrickSteps = THeadlessRules;

TEST_F(TrickSteps, TheNextSeatIsAskedUntilEverySeatHasPlayed) {
    struct Case {
        int cards, seats, step;
    };
    const Case cases[] = {
        {1, 4, trick::stAsk},       {3, 4, trick::stAsk}, {4, 4, trick::stTrickFull}, {1, 2, trick::stAsk},
        {2, 2, trick::stTrickFull}, {2, 3, trick::stAsk}, {3, 3, trick::stTrickFull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trick::StepAfterCard(c.cards, c.seats), c.step) << c.cards << " of " << c.seats << " seats";
}

TEST_F(TrickSteps, AFullTrickIsTakenAndATakenTrickBeginsTheNextWhileTheOtherStepsWaitForTheGame) {
    struct Case {
        int step, next;
    };
    const Case cases[] = {
        {trick::stTrickFull, trick::stCollect}, {trick::stCollected, trick::stAsk},
        {trick::stAsk, trick::stAsk},           {trick::stChosen, trick::stChosen},
        {trick::stLanded, trick::stLanded},     {trick::stCollect, trick::stCollect},
        {trick::stIdle, trick::stIdle},         {77, 77},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trick::StepAfter(c.step), c.next) << "after step " << c.step;
}

TEST_F(TrickSteps, TheLastCardPlayedFliesFirstATenthOfASecondBeforeTheNext) {
    struct Case {
        int cards, onPile, t, from, to;
        float delay;
    };
    const Case cases[] = {
        // A trick of four onto a won pile of two: the pile grows in the order the cards fly.
        {4, 2, 1, 4, 3, 0.0f},
        {4, 2, 2, 3, 4, 0.1f},
        {4, 2, 3, 2, 5, 0.2f},
        {4, 2, 4, 1, 6, 0.3f},
        // Two cards onto an empty pile.
        {2, 0, 1, 2, 1, 0.0f},
        {2, 0, 2, 1, 2, 0.1f},
        // Three cards onto a pile of nine.
        {3, 9, 3, 1, 12, 0.2f},
    };
    for (const Case& c : cases) {
        const trick::TTrickFlight f = trick::TrickFlight(c.cards, c.onPile, c.t);
        EXPECT_EQ(f.fromIndex, c.from) << "flight " << c.t << " of " << c.cards;
        EXPECT_EQ(f.toIndex, c.to) << "flight " << c.t << " of " << c.cards;
        EXPECT_FLOAT_EQ(f.delay, c.delay) << "flight " << c.t << " of " << c.cards;
    }
    // Two cards: the second leaves exactly a tenth of a second after the first.
    EXPECT_EQ(trick::TrickFlight(2, 0, 2).delay, 0.1f);
}
