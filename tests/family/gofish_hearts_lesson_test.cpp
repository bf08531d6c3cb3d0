// Go Fish's and Hearts' lessons: both languages hold the same sections, the lesson dialog offers
// each game's two lessons, every delivered snapshot loads, and each lesson runs headless from its
// first section to its end through the real main form and leaves the table it teaches.
#include "games/family/gofish.h"
#include "games/family/hearts.h"
#include "tests/family/lessonfixture.h"

namespace {

TEST(GoFishHeartsLessonData, BothLanguagesHoldTheSameTwoLessonsSectionBySection) {
    for (const std::string game : {"gofish", "hearts"})
        ExpectTheSameTwoLessonsInBothLanguages(game);
}

TEST(GoFishHeartsLessonData, EverySnapshotLoads) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    EXPECT_GE(LoadDeliveredSnapshots("gof", gtGoFish), 8);
    EXPECT_GE(LoadDeliveredSnapshots("hts", gtHearts), 8);
}

using GoFishHeartsLessons = LessonFormTest;

TEST_F(GoFishHeartsLessons, TheLessonDialogOffersEachGamesTwoLessons) {
    ExpectTheLessonDialogOffers(gtGoFish, "I. Fragen und Angeln", "II. Abgeben und B\xFC" "cher");
    ExpectTheLessonDialogOffers(gtHearts, "I. Schieben und der erste Stich", "II. Punkte");
}

// What the table shows at a lesson's end: the lesson did what it teaches.
const std::vector<LessonCase> kGoFishLessons = {
    // Seat 2's king of spades made the player's book of kings; the player fished the five of clubs.
    {"GoFish1", gtGoFish, 1,
     [] {
         EXPECT_EQ(GoFishBookCount(1), 1);
         for (int code : {106, 206, 306, 406})
             EXPECT_TRUE(PileHolds(GoFishBookPile(1), code)) << code;
         EXPECT_TRUE(PileHolds(1, 112) && PileHolds(1, 202));
         EXPECT_EQ(TablePile(1).anzahl + TablePile(2).anzahl + TablePile(3).anzahl, 12);
     }},
    // Seat 2 asked the player for nines, got both and laid its book of nines.
    {"GoFish2", gtGoFish, 2,
     [] {
         EXPECT_EQ(GoFishBookCount(2), 1);
         for (int code : {103, 203, 303, 403})
             EXPECT_TRUE(PileHolds(GoFishBookPile(2), code)) << code;
         EXPECT_FALSE(GoFishSeatHoldsRank(1, rkNine));
         EXPECT_TRUE(PileHolds(1, 109));
     }},
};

const std::vector<LessonCase> kHeartsLessons = {
    // The queen of spades and the two high hearts went to seat 2; the player led the two of clubs
    // and the highest club of the trick takes it.
    {"Hearts1", gtHearts, 1,
     [] {
         for (int code : {205, 308, 306})
             EXPECT_FALSE(PileHolds(1, code)) << code;
         EXPECT_TRUE(PileHolds(2, 205));
         ASSERT_EQ(TablePile(kHeartsMiddle).anzahl, 4);
         EXPECT_TRUE(PileHolds(kHeartsMiddle, 109));
         for (int i = 1; i <= 4; ++i)
             EXPECT_EQ(TablePile(kHeartsMiddle).slot(i).karte.suit, suClubs);
         EXPECT_EQ(HeartsTrickWinner(), cg.gs.akspieler);
         EXPECT_EQ(TablePile(1).anzahl, 12);
     }},
    // Seat 4 took the clubs, seat 2 the queen of spades and now the four hearts: 17 points.
    {"Hearts2", gtHearts, 2,
     [] {
         EXPECT_TRUE(PileHolds(10, 108) && PileHolds(10, 109));
         EXPECT_TRUE(PileHolds(8, 205) && PileHolds(8, 404));
         EXPECT_EQ(HeartsTrickWinner(), 2);
         EXPECT_EQ(HeartsPilePoints(8) + HeartsPilePoints(kHeartsMiddle), 17);
         EXPECT_EQ(TablePile(1).anzahl, 0);
     }},
};

TEST_F(GoFishHeartsLessons, EachLessonRunsToItsEndAndShowsWhatItTeaches) {
    // The lesson makes every computer move itself, so the table ends the same whatever the random
    // source draws: Go Fish, whose computer players draw, runs with three seeds.
    for (uint32_t seed : {5u, 17u, 2024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SeedRandom(seed);
        ExpectEachLessonRunsToItsEnd(kGoFishLessons);
    }
    ExpectEachLessonRunsToItsEnd(kHeartsLessons);
}

// The snapshot generator's walk: every text gets its snapshot, each loads, and the lesson still ends.
TEST_F(GoFishHeartsLessons, MakesASnapshotAtEveryTextThatLoadsAgain) {
    ExpectASnapshotAtEveryTextThatLoadsAgain(kGoFishLessons);
    ExpectASnapshotAtEveryTextThatLoadsAgain(kHeartsLessons);
}

}  // namespace
