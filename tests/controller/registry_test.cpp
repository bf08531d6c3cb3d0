/*
 * Checks the life of the computer players' objects, from the factory that creates one for a game
 * type to the cleanup that empties the registry. CardAIMatchStarts has the next NewRound replace
 * the object, while further rounds of the same match keep it. Two counters shared by the tests
 * record how many objects were created and cleaned up. The later tests call AITurn for seats whose
 * game has no such object, and finally play a whole round.
 */
#include "tests/controller/ctlfixture.h"
#include "tests/support/testgame.h"

namespace {
// The counters stand outside the class because the registry owns the objects, and a replaced one
// can no longer be asked.
int cleanups = 0;
int created = 0;
struct CountingAI : TAbstractCardAIImpl {
    explicit CountingAI(uint8_t type) : TAbstractCardAIImpl("zaehler", type) { ++created; }
    void Cleanup() override { ++cleanups; }
};

// The counters keep their values from one test to the next, so they are set to 0 here. Go Fish
// gets a factory with a seat count of 6, which differs from the usual 4 and so makes the switch
// visible.
class RegistryTest : public ControllerTest {
protected:
    RegistryTest() {
        cleanups = created = 0;
        CardAIFactory(gtGoFish).create = [] { return std::make_unique<CountingAI>(gtGoFish); };
        CardAIFactory(gtGoFish).seatCount = 6;
    }
};
}  // namespace

TEST_F(RegistryTest, OneObjectPerGameTypeReplacedOnANewMatch) {
    cg.gameType = gtGoFish;
    CardAIMatchStarts();
    cg.NewRound();
    // The pointer serves to compare identity within the first match; after the next match's
    // NewRound it refers to a replaced object and must not be used.
    TAbstractCardAIImpl* first = GetCardAIByType(gtGoFish);
    ASSERT_NE(first, nullptr);
    cg.NewRound();
    EXPECT_EQ(CardAICount(), 1);
    EXPECT_EQ(GetCardAIByType(gtGoFish), first);
    CardAIMatchStarts();
    cg.NewRound();
    EXPECT_EQ(CardAICount(), 1);
    // Three rounds but two matches: the first and third NewRound create an object, the second
    // reuses one. The single cleanup belongs to the object that was replaced.
    EXPECT_EQ(created, 2);
    EXPECT_EQ(cleanups, 1);
}

TEST_F(RegistryTest, FactoryRunsWithItsSeatCountAndOtherTypesRegisterNothing) {
    int seen = 0;
    // Replaces just the create function; the seat count of 6 from the fixture stays in force. The
    // function sees SeatCount as 6 while it runs, and afterwards it is back at 4.
    CardAIFactory(gtGoFish).create = [&seen] {
        seen = SeatCount;
        return std::make_unique<CountingAI>(gtGoFish);
    };
    cg.gameType = gtGoFish;
    CreateCardAIs();
    EXPECT_EQ(seen, 6);
    EXPECT_EQ(SeatCount, 4);
    // Skat has no factory here, so nothing is added, and the Go Fish object stays registered
    // although the game type has changed.
    cg.gameType = gtSkat;
    CreateCardAIs();
    EXPECT_EQ(CardAICount(), 1);
    EXPECT_EQ(GetCardAIByType(gtSkat), nullptr);
}

TEST_F(RegistryTest, CleanupCallsEveryObjectAndEmptiesTheRegistry) {
    // Cleaning an empty registry is allowed and calls no object.
    CleanupCardAIs();
    EXPECT_EQ(cleanups, 0);
    cg.gameType = gtGoFish;
    CreateCardAIs();
    CleanupCardAIs();
    EXPECT_EQ(cleanups, 1);
    EXPECT_EQ(CardAICount(), 0);
}

TEST_F(RegistryTest, BaseImplementationAnswersForItsTypeAndKeepsNoMemory) {
    CountingAI ai(gtGoFish);
    EXPECT_TRUE(ai.IsForGame(gtGoFish));
    EXPECT_FALSE(ai.IsForGame(gtHearts));
    EXPECT_EQ(ai.GetName(), "zaehler");
    // The base class reports success for both calls, so a computer player without memory need not
    // override them.
    EXPECT_TRUE(ai.SaveState("x.dat"));
    EXPECT_TRUE(ai.LoadState("x.dat"));
}

TEST_F(RegistryTest, HeartsWithoutAnObjectMakesNoComputerMove) {
    cg.gameType = gtHearts;
    cg.gs.akspieler = 2;
    cg.SetSeatKind(2, skComputer);
    cg.gs.promptState = psAwaiting;
    cg.gs.prompt.playExpected = 1;
    TablePile(2).anzahl = 3;
    cg.AITurn();
    // The seat has cards and may play, but Hearts does not fall back on a random move: the prompt
    // is still waiting. War, in the next test, does.
    EXPECT_EQ(cg.gs.promptState, psAwaiting);
}

TEST_F(RegistryTest, WarWithoutAnObjectPlaysTheRandomMove) {
    cg.gameType = gtWar;
    cg.gs.akspieler = 2;
    cg.SetSeatKind(2, skComputer);
    cg.gs.promptState = psAwaiting;
    cg.gs.prompt.playExpected = 1;
    // With just a play expected and no take, the random move can be nothing but one of the three
    // cards.
    cg.gs.prompt.takeExpected = 0;
    TablePile(2).anzahl = 3;
    for (int i = 1; i <= 3; ++i) TablePile(2).slot(i).karte = makek(i, suHearts);
    cg.AITurn();
    EXPECT_EQ(cg.gs.promptState, psIdle);
    EXPECT_EQ(cg.gs.move.kind, mkPlayCard);
    EXPECT_GE(cg.gs.move.b, 1);
    EXPECT_LE(cg.gs.move.b, 3);
}

TEST_F(RegistryTest, TestGamePlaysARoundToItsEnd) {
    InstallTestGame(gtWar);
    SeedRandom(11);
    cg.SelectGame(gtWar, 0, false);
    for (int s = 1; s <= 4; ++s) cg.SetSeatKind(s, skComputer);
    cg.StartGame();
    int frames = 0;
    // The frame limit makes a round that gets stuck fail at the check below instead of running
    // forever.
    while (MenuButtonMode != 2 && ++frames < 20000) {
        clock.Advance(16);
        cg.AITurn();
        // The loop completes the removal of a played card itself as soon as the flag reaches 3, so
        // that the round can go on.
        if (cg.gs.removal.flag == 3) cg.RemovePlayedCard(cg.gs.removal.pile, cg.gs.removal.card);
    }
    EXPECT_EQ(MenuButtonMode, 2);
    // All 52 cards must have ended on pile 8. With four seats that makes 52 / 4 = 13 tricks,
    // spread over the totals.
    EXPECT_EQ(TablePile(8).anzahl, 52);
    int tricks = 0;
    for (int s = 1; s <= 4; ++s) tricks += cg.gs.totals[s];
    EXPECT_EQ(tricks, 13);
    EXPECT_EQ(CardAICount(), 1);
    RemoveTestGame();
}
