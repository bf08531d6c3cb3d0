// The shared card-order tables across games played one after another in one process: each game
// sorts its hands by its own order, whatever the game before it left in the tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/cardsort.h"
#include "core/controller.h"
#include "core/tutorial.h"
#include "framework/gametypes.h"
#include "games/games.h"
#include "table/glu.h"
#include "tests/shell/shellfixture.h"
#include "tools/lessondriver.h"

namespace {

bool SameTable(const TCardOrderTable& a, const TCardOrderTable& b) {
    return std::memcmp(a.v, b.v, sizeof a.v) == 0;
}

// An order no game uses: every card its own value, clubs ace lowest.
TCardOrderTable ForeignOrder() {
    TCardOrderTable t;
    for (int s = 1; s <= 4; ++s)
        for (int r = 1; r <= 14; ++r)
            t.at(s, r) = 1000 - 14 * s - r;
    return t;
}

class CardOrderTest : public ::testing::TestWithParam<int> {
protected:
    CardOrderTest() : folder(true), app(false, 18) {
        InstallTableEngine();
        RegisterGames();
        SeedRandom(5);
        StartLessonForm(app);
        CardOrderTable = TCardOrderTable();
        CardOrderTable2 = TCardOrderTable();
    }
    ~CardOrderTest() override { cg.Reset(); }

    // Starts a game as the new-game menu does and lets it deal.
    void PlayAWhile(int game) {
        cg.SelectGame(game, 0, false);
        cg.StartGame();
        for (int frame = 0; frame < 400; ++frame) {
            clock.Advance(20);
            app.Raise(evFrame, -2);
        }
    }

    TempProgramFolder folder;
    FakeClock clock;
    RecordingMessageSink messages;
    Tglapp app;
};

// A game loaded from a file (its table set up again) sorts by its own order, not by the one left
// in the tables by the game played before: every card on the table ranks as at the game's start.
TEST_P(CardOrderTest, ALoadedGameSetsItsOwnOrder) {
    const int game = GetParam();
    PlayAWhile(game);
    const TCardOrderTable own = CardOrderTable;
    CardOrderTable = ForeignOrder();
    const TGameEntries& e = GameEntries(PlayedAsType(game));
    ASSERT_TRUE(e.Prepare);
    e.Prepare(false);
    int cards = 0;
    for (int p = 1; p <= kTablePiles; ++p)
        for (int i = 1; i <= TablePile(p).anzahl; ++i) {
            const TKarte k = TablePile(p).slot(i).karte;
            if (k.suit < 1 || k.suit > 4 || k.rank < 1 || k.rank > 14)
                continue;
            ++cards;
            EXPECT_EQ(CardOrderTable.at(k.suit, k.rank), own.at(k.suit, k.rank))
                << "pile " << p << " card " << int(k.rank) << "/" << int(k.suit);
        }
    EXPECT_GE(cards, 20);
}

INSTANTIATE_TEST_SUITE_P(Games, CardOrderTest,
                         ::testing::Values(gtCanasta, gtRomme, gtGinRummy, gtSchnapsen, gtSechsundsechzig,
                                           gtSchafkopf, gtJass, gtHearts, gtWar, gtGoFish, gtOldMaid, gtMauMau,
                                           gtSchwimmen),
                         [](const auto& info) { return "Type" + std::to_string(info.param); });

class LessonAfterGameTest : public CardOrderTest {};

// Zurizud's second lesson deals fixed hands and waits for moves on given cards: after a game
// that fills the tables with its own order it still runs to its end, and its hands keep the
// order of a fresh start (Zurizud ranks no card above another).
TEST_P(LessonAfterGameTest, ZurizudsSecondLessonRunsToItsEnd) {
    PlayAWhile(GetParam());
    ASSERT_FALSE(SameTable(CardOrderTable, TCardOrderTable()));
    const TLessonWalkResult r = WalkLesson(app, gtCanasta, 2, "", [this] { clock.Advance(20); });
    EXPECT_TRUE(r.ended) << "after " << r.frames << " frames at section " << Tutorial().current;
    EXPECT_EQ(r.problems, std::vector<std::string>{});
    EXPECT_TRUE(SameTable(CardOrderTable, TCardOrderTable()));
    EXPECT_TRUE(SameTable(CardOrderTable2, TCardOrderTable()));
}

INSTANTIATE_TEST_SUITE_P(Games, LessonAfterGameTest, ::testing::Values(gtSchnapsen, gtHearts),
                         [](const auto& info) { return "After" + std::to_string(info.param); });

}  // namespace
