// Go Fish's and Hearts' lessons: both languages hold the same sections, the lesson dialog offers
// each game's two lessons, every delivered snapshot loads, and each lesson runs headless from its
// first section to its end through the real main form and leaves the table it teaches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/controller.h"
#include "core/tutorial.h"
#include "games/family/gofish.h"
#include "games/family/hearts.h"
#include "games/games.h"
#include "shell/factory.h"
#include "shell/optdialogs.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/help/helpfiles.h"
#include "tests/shell/shellfixture.h"
#include "tests/family/familylessons.h"
#include "tools/lessondriver.h"

namespace {

TEST(GoFishHeartsLessonData, BothLanguagesHoldTheSameTwoLessonsSectionBySection) {
    for (const std::string game : {"gofish", "hearts"})
        ExpectTwoLessonsInBothLanguages(game);
}

TEST(GoFishHeartsLessonData, EverySnapshotLoads) {
    TempProgramFolder folder(true);
    auto app = MakeTestApp(false);
    EXPECT_GE(LoadEverySnapshot("gof", gtGoFish), 8);
    EXPECT_GE(LoadEverySnapshot("hts", gtHearts), 8);
}

using GoFishHeartsLessons = FamilyLessonForm;

TEST_F(GoFishHeartsLessons, TheLessonDialogOffersEachGamesTwoLessons) {
    const TShellDialogs& s = ShellDialogs();
    const struct {
        int game;
        const char* first;
        const char* second;
    } cases[] = {{gtGoFish, "I. Fragen und Angeln", "II. Abgeben und B\xFC" "cher"},
                 {gtHearts, "I. Schieben und der erste Stich", "II. Punkte"}};
    for (const auto& c : cases) {
        SelectMenuGame(app, c.game, 0);
        cg.gameType = static_cast<uint8_t>(c.game);
        app.OpenLessonDialog();
        EXPECT_EQ(app.GetElementText(s.tutorialMenu, s.lessonButtons[1]), c.first);
        EXPECT_EQ(app.GetElementText(s.tutorialMenu, s.lessonButtons[2]), c.second);
        EXPECT_FALSE(app.IsVisible(s.tutorialMenu, s.lessonButtons[3]));
        EXPECT_EQ(app.lessonCount, 2);
        app.CloseDialog(s.tutorialMenu);
    }
}

// What the table shows at a lesson's end: the lesson did what it teaches.
struct LessonCase {
    const char* name;
    int game, lesson;
    std::function<void()> check;
};

const LessonCase kLessons[] = {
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
    for (const LessonCase& c : kLessons) {
        // The lesson makes every computer move itself, so the table ends the same whatever the
        // random source draws: Go Fish, whose computer players draw, runs with three seeds.
        for (uint32_t seed : {5u, 17u, 2024u}) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            SeedRandom(seed);
            const TLessonWalkResult r = WalkLesson(app, c.game, c.lesson, "", [this] { clock.Advance(20); });
            EXPECT_TRUE(r.ended) << "after " << r.frames << " frames at section " << Tutorial().current;
            EXPECT_EQ(r.problems, std::vector<std::string>{});
            EXPECT_FALSE(cg.gs.tutorial);
            c.check();
            if (c.game != gtGoFish)
                break;
        }
    }
    std::ifstream in("proto3.txt");
    for (std::string line; std::getline(in, line);) {
        EXPECT_EQ(line.find("Logikfehler"), std::string::npos) << line;
        EXPECT_EQ(line.find("verworfen"), std::string::npos) << line;
        EXPECT_EQ(line.find("skipped"), std::string::npos) << line;
        EXPECT_EQ(line.find("does not load"), std::string::npos) << line;
    }
}

// The snapshot generator's walk: every text gets its snapshot, each loads, and the lesson still ends.
TEST_F(GoFishHeartsLessons, MakesASnapshotAtEveryTextThatLoadsAgain) {
    for (const LessonCase& c : kLessons) {
        SCOPED_TRACE(c.name);
        const std::string out = folder.File(std::string("snapshots_") + c.name);
        std::filesystem::create_directories(out);
        const TLessonWalkResult r = WalkLesson(app, c.game, c.lesson, out, [this] { clock.Advance(20); });
        EXPECT_TRUE(r.ended) << "at section " << Tutorial().current;
        EXPECT_EQ(r.problems, std::vector<std::string>{});
        ASSERT_GE(r.snapshots.size(), 4u);
        for (const std::string& name : r.snapshots) {
            EXPECT_EQ(name.substr(name.find('.') + 1), c.game == gtGoFish ? "gof" : "hts") << name;
            EXPECT_TRUE(cg.LoadGame(out + "/" + name.substr(0, name.find('.')))) << name;
        }
    }
}

}  // namespace
