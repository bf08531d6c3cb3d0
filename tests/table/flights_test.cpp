// Flights one at a time: the tick's time unit, paths, landings, the move dispatcher's rows, and
// the faults a move must not have (side effects of a refused move, flights that never advance).
#include <cmath>
#include <set>

#include "core/cardsort.h"
#include "core/icardai.h"
#include "core/moveslots.h"
#include "flightsim.h"

namespace {

// Tests of single flights on the table set up by FlightTest. They start as gtRomme; a test that
// needs another game's rules sets cg.gameType itself before it moves a card.
class Flights : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        cg.gameType = gtRomme;
    }
    // Starts a flight and returns its slot.
    TCardSlot& Fly(int f, int g, int t, int j, uint8_t style, uint8_t kind = 2) {
        // The flight's progress, offset and style live in the source slot, so that is the slot
        // handed back. The check is not fatal: a refused move marks the test as failed, but the
        // slot is returned all the same.
        EXPECT_TRUE(movecard(f, g, t, j, 1, kind, style));
        return spi(f).slot(g);
    }
    // Collects the messages the program would show, so that tests of refused moves can check that
    // the player saw none.
    RecordingMessageSink messages;
};

// --- Tick ---------------------------------------------------------------------------------------
TEST_F(Flights, PileShiftAt25FpsReachesItsTargetOnTick84AndEndsOn85) {
    fps = 25;
    const float target[6] = {100, 200, 300, 0, 0, 90};
    // At 25 fps AnimStep is 1 / 25 / 10 = 0.004, and speed 3 makes that 0.012 per tick. After 83
    // ticks the progress is 0.996, after 84 it is 1.008, which is why the target is reached on
    // tick 84.
    FlightServices().FlightSpeed = [] { return 3.0f; };
    StartPileShift(target, 5, 200);
    int reached = 0;
    for (int tick = 1; tick <= 85; ++tick) {
        AnimateFrame();
        if (!reached && spi(5).shiftProgress >= 1)
            reached = tick;
        // Reaching the target and ending the shift are separate ticks: the pile still counts as
        // shifting on tick 84 and is released on tick 85.
        if (tick == 84) {
            EXPECT_EQ(spi(5).schiebt, 1);
        }
    }
    EXPECT_FLOAT_EQ(AnimStep, 0.004f);
    EXPECT_EQ(reached, 84);
    EXPECT_EQ(spi(5).schiebt, 0);
    EXPECT_FLOAT_EQ(spi(5).anker[0], 100);
    EXPECT_FLOAT_EQ(spi(5).anker[5], 90);
}

// A negative pile number asks for the place the shift began, a positive one for the place the pile
// has now. The five ticks leave the shift under way, so the two answers must differ.
TEST_F(Flights, MirrorOfAShiftingPileShowsWhereTheShiftStarted) {
    spi(5).anker[0] = 10;
    const float target[6] = {500, 0, 0, 0, 0, 0};
    StartPileShift(target, 5, 200);
    for (int i = 0; i < 5; ++i)
        AnimateFrame();
    float a[6] = {};
    getplayerpos(-5, 1, a);
    EXPECT_FLOAT_EQ(a[0], 10);
    getplayerpos(5, 1, a);
    EXPECT_GT(a[0], 10);
}

TEST_F(Flights, IllegalPileForGetplayerposLeavesTheAnchorAlone) {
    // Six distinct values stand in the array beforehand, so that a write by getplayerpos would
    // show at either end.
    float a[6] = {1, 2, 3, 4, 5, 6};
    getplayerpos(21, 1, a);
    EXPECT_FLOAT_EQ(a[0], 1);
    EXPECT_FLOAT_EQ(a[5], 6);
}

TEST_F(Flights, FrameRateZeroUsesTheFloor) {
    fps = 0;
    Fill(11, 3);
    Fly(11, 3, 13, 1, 15);
    AnimateFrame();
    EXPECT_TRUE(std::isfinite(AnimStep));
    // The usual formula applies with kMinFrameRate in place of the reported 0; dividing by the 0
    // itself would make the step infinite and land the flight at once.
    EXPECT_FLOAT_EQ(AnimStep, static_cast<float>(1 / kMinFrameRate / 10));
    EXPECT_EQ(FlightsInProgress, 1) << "a flight must not land on the first tick";
    EXPECT_GT(TickUntilIdle(), 1);
}

// --- Paths --------------------------------------------------------------------------------------
TEST_F(Flights, ArcOfStyle2020InRommeAt25Fps) {
    fps = 25;
    Fill(11, 1);
    Fill(13, 0);
    spi(11).slot(1).pos[0] = 0;
    spi(13).slot(1).pos[0] = 1000;
    TCardSlot& s = Fly(11, 1, 13, 1, 5);
    // Style 5 is turned into flight type 0x2020 for this game. The rest of the test measures that
    // path, so it stops here if another one was chosen.
    ASSERT_EQ(s.flugart, 0x2020);
    AnimateFrame();
    // Speed 15 times the step 0.004 gives 0.06 per tick. That is still below 0.15, the part of the
    // flight in which the card does not yet move sideways.
    EXPECT_FLOAT_EQ(s.fortschritt, 0.06f);
    EXPECT_FLOAT_EQ(s.versatz[0], 0) << "the first tick shows the card where it starts";
    EXPECT_FLOAT_EQ(s.versatz[2], 0);
    s.fortschritt = 0.5f;
    CardFlightStep(s);
    // The way along the line starts at progress 0.15 and is stretched over the remaining 0.85. At
    // progress 0.5 that makes u about 0.412, so the card has covered some 412 of the 1000 units.
    const double u = (0.5 - 0.15) / 0.85;
    EXPECT_NEAR(s.versatz[0], 1000 * u, 1e-2);
    EXPECT_NEAR(s.versatz[2], 500, 1e-2) << "the top of the arc is 500 over the straight line";
}

TEST_F(Flights, Style18EndsWhereItStarted) {
    Fill(11, 1);
    spi(11).slot(1).pos[0] = 40;
    spi(13).slot(1).pos[0] = 900;
    TCardSlot& s = Fly(11, 1, 13, 1, 18);
    // Progress 0.575 less the initial 0.15 is 0.425, and 0.425 / 0.85 = 0.5. There the card is at
    // the target's 900; at progress 1 it is back at 40.
    s.fortschritt = 0.5f + 0.15f / 2;  // u = 0.5: farthest out
    CardFlightStep(s);
    EXPECT_NEAR(s.versatz[0], 900, 1e-2);
    s.fortschritt = 1;
    s.zweitwert = 1;  // keep it from landing
    CardFlightStep(s);
    EXPECT_NEAR(s.versatz[0], 40, 1e-3);
    EXPECT_EQ(s.bewegt, 1);
}

TEST_F(Flights, DelayAndHold) {
    fps = 25;
    // Speed 10 at 25 fps uses up 0.04 per tick. The delay of 0.3 therefore lasts eight ticks (8 *
    // 0.04 = 0.32), and the loop also counts the ninth, in which the progress leaves 0.
    FlightServices().FlightSpeed = [] { return 10.0f; };
    Fill(11, 2);
    ASSERT_TRUE(movecard(11, 2, 13, 1, 1, 2, 15, 0.3f));
    TCardSlot& s = spi(11).slot(2);
    int still = 0;
    while (s.fortschritt == 0 && still < 100) {
        AnimateFrame();
        ++still;
    }
    EXPECT_EQ(still, 9) << "eight ticks at t = 0, moving on the ninth";

    // The last argument is the hold: the time the card waits at its target before it lands. It is
    // kept in zweitwert, which has to run down to 0 first.
    ASSERT_TRUE(movecard(11, 1, 13, 2, 1, 2, 15, 0, 0, 0.5f));
    TCardSlot& h = spi(11).slot(1);
    h.fortschritt = 0.99999f;
    AnimateFrame();
    // While the hold runs, the progress is kept just under 1, so the card stays in flight.
    EXPECT_FLOAT_EQ(h.fortschritt, 0.99998f);
    EXPECT_EQ(h.bewegt, 1);
    EXPECT_GT(TickUntilIdle(), 1);
    EXPECT_FLOAT_EQ(h.zweitwert, 0);
}

TEST_F(Flights, ShuffleCardsSplitByIndex) {
    Fill(11, 6);
    // These steps call CardFlightStep directly and not AnimateFrame, so the time step has to be
    // set by hand.
    AnimStep = 0.001f;
    for (int i : {2, 3}) {
        TCardSlot& s = Fly(11, i, 11, i, 15, 5);
        // The random part of the path is switched off, so that the offsets depend on index and
        // progress alone.
        s.flugzufall = 0;
        s.fortschritt = 0.3f;
        CardFlightStep(s);
    }
    EXPECT_GT(spi(11).slot(3).versatz[0], 0) << "index divisible by 3 moves out along the direction";
    EXPECT_FLOAT_EQ(spi(11).slot(2).versatz[0], 0) << "index 2 mod 3 only rises";
    // Near the end of the shuffle the sideways offset must be gone again, so that the card comes
    // to rest in its stack.
    spi(11).slot(3).fortschritt = 0.97f;
    CardFlightStep(spi(11).slot(3));
    EXPECT_FLOAT_EQ(spi(11).slot(3).versatz[0], 0);
}

TEST_F(Flights, RaisedHandCardRisesInSevenTicksAt50FpsThenWobbles) {
    fps = 50;
    Fill(1, 3);
    TCardSlot& s = spi(1).slot(2);
    // The pointer rests on the card: the wobble answers it.
    Selcard = 2;
    Ziehcard = TPileIndex();
    LiftCard(s, 0, 1, 2);
    int ticks = 0;
    while (s.hubphase != 2 && ticks < 50) {
        AnimateFrame();
        ++ticks;
    }
    EXPECT_EQ(ticks, 7);
    // The first reading replaces hi unless it lies below -1, and 200 ticks are enough to meet both
    // extremes. The swing is not centred on 0: from -2.2 to 1.8 it runs 2 to either side of -0.2.
    double lo = 0, hi = -1;
    for (int i = 0; i < 200; ++i) {
        AnimateFrame();
        lo = std::min<double>(lo, s.flugrot[0]);
        hi = std::max<double>(hi, s.flugrot[0]);
    }
    EXPECT_NEAR(hi, 1.8, 0.05);
    EXPECT_NEAR(lo, -2.2, 0.05);
    // The wobble turns the card only; the lift of 40 reached in the rising phase stays as it was.
    EXPECT_FLOAT_EQ(s.versatz[1], -40);
}

// --- Landing ------------------------------------------------------------------------------------
TEST_F(Flights, Style2FromASeatToTheDiscardPile) {
    Fill(2, 6);
    // Pile -2 is the twin of seat 2's hand. It gets the count the hand will have once the card has
    // left, which is also the count expected after the landing.
    spi(-2).anzahl = 5;
    Fill(13, 2);
    const TKarte card = spi(2).slot(5).karte;
    Fly(2, 5, 13, 3, 2);
    ASSERT_GT(TickUntilIdle(), 0);
    EXPECT_EQ(spi(13).anzahl, 3);
    EXPECT_EQ(spi(13).slot(3).karte, card);
    // Landing clears the rank but leaves the suit, so the emptied slot stays in the hand as a gap.
    // Closing it is the work of the finished-flight queue, which FlightTest::Drain serves.
    EXPECT_EQ(spi(2).slot(5).karte.rank, 0);
    EXPECT_EQ(spi(2).slot(5).karte.suit, card.suit);
    EXPECT_EQ(spi(2).anzahl, 5);
    ASSERT_EQ(FinishedFlightQueue.count, 1);
    EXPECT_EQ(FinishedFlightQueue.entries[0].style, 2);
    EXPECT_EQ(cg.gs.table.lastLanded.fromPile, 2);
    EXPECT_EQ(cg.gs.table.lastLanded.toIndex, 3);
}

TEST_F(Flights, Style4EmptyingThePlayAreaBringsTheLastDiscard) {
    Fill(12, 1);
    Fill(13, 1);
    Fill(11, 0);
    Fly(12, 1, 11, 1, 4);
    // The loop stops at the landing itself, so that the follow-up flight can be seen before it
    // ends. The limit of 500 keeps a flight that never lands from hanging the test.
    for (int i = 0; i < 500 && spi(12).anzahl == 1; ++i)
        AnimateFrame();
    EXPECT_EQ(spi(12).anzahl, 0);
    // The flight from 13 to 12 was started by the landing that emptied pile 12; the finished one
    // has already left the list.
    EXPECT_EQ(FlightsInProgress, 1);
    EXPECT_EQ(flugliste[1].fromPile, 13);
    EXPECT_EQ(flugliste[1].toPile, 12);
    ASSERT_GT(TickUntilIdle(), 0);
    EXPECT_EQ(spi(12).anzahl, 1);
    EXPECT_EQ(spi(13).anzahl, 0);
}

TEST_F(Flights, Style17ChangesNoDataButIsQueued) {
    Fill(13, 2);
    Fill(12, 1);
    Fly(13, 2, 12, 1, 17);
    // The flight is for show: both piles keep their counts, yet the finished flight is reported
    // like the others.
    ASSERT_GT(TickUntilIdle(), 0);
    EXPECT_EQ(spi(13).anzahl, 2);
    EXPECT_EQ(spi(12).anzahl, 1);
    EXPECT_EQ(FinishedFlightQueue.count, 1);
}

TEST_F(Flights, ShuffleEndsWithTheLaySoundOnlyLowInTheStack) {
    std::vector<int> sounds;
    FlightServices().PlayEffect = [&sounds](int effect, int, int) { sounds.push_back(effect); };
    Fill(11, 6);
    Fly(11, 2, 11, 2, 15, 5);
    Fly(11, 6, 11, 6, 15, 5);
    ASSERT_GT(TickUntilIdle(), 0);
    // Two shuffle flights land, one in slot 2 and one in slot 6, but effect 10 is heard once.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 10), 1);
    EXPECT_EQ(FinishedFlightQueue.count, 2);
}

TEST_F(Flights, OnlyTheLastLayFlightStampsTheMeld) {
    FakeMeldContainer meld;
    meld.Install();
    cg.gs.table.meldLayout = 1;
    meld.state.rearranging = 1;
    // PrepareLay is not called in this test, so the fake's pendingCount stays 0: its stamp adds no
    // slot to a group and merely counts the call.
    meld.pendingGroup = 0;
    Fill(1, 4);
    spi(-1).anzahl = 2;
    handsyncfromcards(spi(1));
    movecard(1, 3, 12, 1, 1, 2, 2, 0, -1);
    // The delay of 0.2 makes the second card land after the first, which gives the test a moment
    // with one flight left and no stamp yet.
    movecard(1, 4, 12, 2, 1, 2, 2, 0.2f, -1);
    for (int i = 0; i < 500 && FlightsInProgress == 2; ++i)
        AnimateFrame();
    EXPECT_EQ(meld.stamps, 0);
    ASSERT_GT(TickUntilIdle(), 0);
    EXPECT_EQ(meld.stamps, 1);
    EXPECT_EQ(spi(12).slot(2).karte.rank, spi(1).slot(4).karte.rank);
}

// A computer player that only records the pile changes it is told of.
class CountingAI : public TAbstractCardAIImpl {
public:
    CountingAI() : TAbstractCardAIImpl("count", gtRomme) {}
    void Cleanup() override {}
    void karte_bewegt(int32_t a, int32_t b, int32_t) override { moves.push_back({a, b}); }
    // Static because the factory creates the object and the test never holds it. The list outlives
    // a test, so it has to be cleared before use.
    static std::vector<std::pair<int, int>> moves;
};
std::vector<std::pair<int, int>> CountingAI::moves;

TEST_F(Flights, ComputerPlayersHearOfCardsThatChangePile) {
    CountingAI::moves.clear();
    // The factory must be in place before CreateCardAIs, which builds the players from it.
    CardAIFactory(gtRomme).create = [] { return std::make_unique<CountingAI>(); };
    CreateCardAIs(true);
    Fill(1, 3);
    Fill(13, 1);
    spi(-1).anzahl = 3;
    Fly(1, 1, -1, 1, 1);  // within the pile through its twin
    Fly(13, 1, 12, 1, 15);
    ASSERT_GT(TickUntilIdle(), 0);
    ASSERT_EQ(CountingAI::moves.size(), 1u);
    EXPECT_EQ(CountingAI::moves[0], (std::pair<int, int>{13, 12}));
    // The player and its factory are global; left in place they would go on listening in the tests
    // that follow.
    CleanupCardAIs();
    CardAIFactory(gtRomme) = TCardAIFactory();
}

// --- Faults -------------------------------------------------------------------------------------
TEST_F(Flights, BadSourceIndexChangesNothing) {
    TempProgramFolder folder;
    auto app = MakeTestApp(false);
    Fill(11, 2);
    // A copy, not a reference, so that it still shows the old rotation after the refused moves.
    const TCardSlot before = spi(11).slot(1);
    EXPECT_FALSE(movecard(1, 0, 11, 1, 1, 2, 3));
    EXPECT_FALSE(movecard(1, 167, 11, 1, 1, 2, 3));
    EXPECT_EQ(aStatus, asNone);
    EXPECT_EQ(FlightsInProgress, 0);
    EXPECT_FLOAT_EQ(spi(11).slot(1).rot[0], before.rot[0]);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_NE(folder.Read("proto3.txt").find("Fehler 0: movecard from zero index at spi1.0:spi11.1"),
              std::string::npos);
}

TEST_F(Flights, ACardForPile16GoesToPile16) {
    Fill(2, 3);
    // Target index 0 names no slot and leaves the choice to amove; the card must still land on
    // pile 16 and not on pile 12.
    ASSERT_TRUE(amove(2, 2, 16, 0, 1, amtDeal));
    EXPECT_EQ(flugliste[1].toPile, 16);
    ASSERT_GT(TickUntilIdle(), 0);
    EXPECT_EQ(spi(16).anzahl, 1);
    EXPECT_EQ(spi(12).anzahl, 0);
    EXPECT_EQ(spi(2).anzahl, 2);
}

TEST_F(Flights, InvalidLayOffFliesNoCard) {
    cg.gameType = gtCanasta;
    FakeMeldContainer meld;
    meld.Install();
    // Replaces the fake's answer with an empty hand, which means that the lay is refused. It must
    // follow Install, which would overwrite it.
    MeldContainer().calegenanhand = [](const THand&, int, THand& out) { out = THand(); };
    Fill(1, 4);
    Fill(12, 3);
    spi(12).slot(2).gruppe = 1;
    cg.gs.selhand = THand();
    EXPECT_FALSE(amove(1, 0, 12, 2, 0, amtAnlegen)) << "empty selection";
    TKarte k = spi(1).slot(2).karte;
    // A selected card carries its hand slot in hi, here slot 2.
    k.hi = 2;
    handaddk(cg.gs.selhand, k);
    EXPECT_FALSE(amove(1, 0, 12, 2, 0, amtAnlegen)) << "the container refuses the lay";
    EXPECT_EQ(FlightsInProgress, 0);
    EXPECT_EQ(spi(12).anzahl, 3);
    EXPECT_EQ(spi(1).anzahl, 4);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Flights, FlightsOnPilesTheLoopsSkipStillLand) {
    SeatCount = 3;
    Fill(8, 2);  // a trick pile the hand loop does not reach with three seats
    Fill(19, 1);
    Fly(8, 2, 13, 1, 15);
    Fly(19, 1, 13, 2, 15);
    ASSERT_GT(TickUntilIdle(), 0);
    EXPECT_EQ(spi(13).anzahl, 2);
    EXPECT_EQ(spi(8).anzahl, 1);
    EXPECT_EQ(spi(19).anzahl, 0);
}

TEST_F(Flights, FullFlightListAndQueueRefuse) {
    Fill(11, kPileSlots);
    // Each flight gets a source slot of its own, because sending a flying card on again replaces
    // its record and would not fill the list.
    for (int i = 1; i <= kMaxFlights; ++i)
        ASSERT_TRUE(movecard(11, i, 13, i, 1, 2, 15));
    EXPECT_FALSE(movecard(12, 1, 13, 1, 1, 2, 15));
    EXPECT_EQ(FlightsInProgress, kMaxFlights);

    // The queue is filled by setting its count; landing that many cards is not needed to test the
    // refusal.
    FinishedFlightQueue.count = kMaxFinishedFlights;
    EXPECT_FALSE(AppendFinishedFlight({1, 2, 3, 4, 5}));
    EXPECT_EQ(FinishedFlightQueue.count, kMaxFinishedFlights);
}

TEST_F(Flights, AFlightSentOnAgainGivesUpTheOldRecord) {
    Fill(11, 2);
    Fly(11, 2, 13, 1, 15);
    AnimateFrame();
    Fly(11, 2, 12, 1, 15);
    // The second order replaces the first, so one card never has two records and lands only on
    // pile 12.
    EXPECT_EQ(FlightsInProgress, 1);
    ASSERT_GT(TickUntilIdle(), 0);
    EXPECT_EQ(spi(12).anzahl, 1);
    EXPECT_EQ(spi(13).anzahl, 0);
}

TEST_F(Flights, InstantFlightsLandInOneTick) {
    InstantFlights = true;
    Fill(12, 1);
    Fill(13, 1);
    Fill(2, 3);
    spi(-2).anzahl = 2;
    Fly(12, 1, 11, 1, 4);                           // its landing starts the flight from 13 to 12
    movecard(2, 3, 16, 1, 1, 2, 2, 5.0f, 0, 3.0f);  // long delay and hold
    // One tick has to finish three flights: the one from 12, the one its landing starts, and the
    // one whose delay and hold would otherwise take many ticks.
    EXPECT_EQ(TickUntilIdle(), 1);
    EXPECT_EQ(spi(12).anzahl, 1);
    EXPECT_EQ(spi(13).anzahl, 0);
    EXPECT_EQ(spi(11).anzahl, 1);
    EXPECT_EQ(spi(16).anzahl, 1);
    EXPECT_EQ(spi(2).anzahl, 2);
    EXPECT_EQ(FinishedFlightQueue.count, 3);
}

// --- The dispatcher's rows ----------------------------------------------------------------------
TEST_F(Flights, DirectionsOfRowsOneAndFive) {
    Fill(13, 5);
    Fill(11, 5);
    spi(3).anzahl = 0;
    ASSERT_TRUE(amove(13, 2, 3, 1, 2, amtDeal));
    // Cards from the discard pile are taken upwards from the given index (2, 3), cards from the
    // stock downwards (5, 4). move.b names the last card taken, here 3.
    EXPECT_EQ(flugliste[1].fromIndex, 2);
    EXPECT_EQ(flugliste[2].fromIndex, 3);
    EXPECT_EQ(cg.gs.move.b, 3);
    ASSERT_TRUE(amove(11, 5, 15, 2, 2, amtDeal));
    // The first two flights are still in the air, so the new ones are entries 3 and 4 of the list.
    EXPECT_EQ(flugliste[3].fromIndex, 5);
    EXPECT_EQ(flugliste[4].fromIndex, 4);
    EXPECT_EQ(cg.gs.move.kind, 3);
}

TEST_F(Flights, DrawingFromTheStockTakesItsTopCards) {
    Fill(11, 4);
    ASSERT_TRUE(amove(11, 4, 2, 0, 2, amtDeal));
    EXPECT_EQ(flugliste[1].fromIndex, 4);
    EXPECT_EQ(flugliste[2].fromIndex, 3);
    EXPECT_EQ(cg.gs.move.a, 11);
    EXPECT_EQ(cg.gs.move.b, 3);
    ASSERT_GT(TickUntilIdle(), 0);
    EXPECT_EQ(spi(11).anzahl, 2);
    EXPECT_EQ(spi(2).anzahl, 2);
}

TEST_F(Flights, MovesWithoutARowDoNothing) {
    Fill(14, 2);
    Fill(13, 1);
    // Marker values: amove returns true for a move without a row, so only the untouched record and
    // the empty flight list show that nothing was done.
    cg.gs.move = {7, 8, 1};
    EXPECT_TRUE(amove(14, 2, 20, 1, 1, amtDeal));
    EXPECT_TRUE(amove(13, 0, 10, 0, 1, amtTakeDiscards));
    EXPECT_EQ(FlightsInProgress, 0);
    EXPECT_EQ(cg.gs.move.a, 7);
    EXPECT_EQ(cg.gs.move.kind, 1);
}

TEST_F(Flights, ZurizudLaysWildCardsFirst) {
    cg.gameType = gtCanasta;
    // Zurizud's slot: the selection is laid, wild cards first.
    FlightHooks(gtCanasta).LaysSelection = true;
    FlightHooks(gtCanasta).LaysWildFirst = true;
    FakeMeldContainer meld;
    meld.Install();
    spi(1).anzahl = 3;
    spi(1).slot(1).karte = makek(rkKing, 1);
    spi(1).slot(2).karte = makek(rkJoker, 1);
    spi(1).slot(3).karte = makek(rkTwo, 2);
    cg.gs.selhand = THand();
    for (int i = 1; i <= 3; ++i) {
        TKarte k = spi(1).slot(i).karte;
        // The selection remembers each card's hand slot in hi, since laying wild cards first
        // changes the order from king, joker, two to joker, two, king.
        k.hi = static_cast<uint16_t>(i);
        handaddk(cg.gs.selhand, k);
    }
    ASSERT_TRUE(amove(1, 0, 12, 0, 0, amtLayOut));
    ASSERT_GT(TickUntilIdle(), 0);
    ASSERT_EQ(spi(12).anzahl, 3);
    EXPECT_EQ(spi(12).slot(1).karte.rank, rkJoker);
    EXPECT_EQ(spi(12).slot(2).karte.rank, rkTwo);
    EXPECT_EQ(spi(12).slot(3).karte.rank, rkKing);
    // The fake keeps group 0 unused, so the first group it creates is number 1.
    EXPECT_EQ(spi(12).slot(3).gruppe, 1);
    EXPECT_EQ(spi(1).anzahl, 0);
}

TEST_F(Flights, SortintoHandOneMakesRoomAboveTheNewCard) {
    cg.gameType = gtCanasta;
    CardOrderTable = TCardOrderTable();
    spi(1).anzahl = 2;
    spi(1).slot(1).karte = makek(rkAce, 1);
    spi(1).slot(2).karte = makek(rkSeven, 1);
    spi(11).anzahl = 1;
    spi(11).slot(1).karte = makek(rkTen, 1);
    // Gives each rank a place of its own in falling order: rank 1 gets 19, rank 14 gets 6.
    for (int r = 1; r <= 14; ++r)
        CardOrderTable.at(1, r) = 20 - r;
    ASSERT_TRUE(sortinto(1, 1, 0, 0, 11, 0));
    ASSERT_GT(TickUntilIdle(), 0);
    ASSERT_EQ(spi(1).anzahl, 3);
    EXPECT_EQ(spi(11).anzahl, 0);
    // Compares the cards without regard to their order: the test is about none being lost or
    // doubled when room is made.
    std::multiset<int> ranks;
    for (int i = 1; i <= 3; ++i)
        ranks.insert(spi(1).slot(i).karte.rank);
    EXPECT_EQ(ranks, (std::multiset<int>{rkSeven, rkTen, rkAce}));
    CardOrderTable = TCardOrderTable();
}

}  // namespace
