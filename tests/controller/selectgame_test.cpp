/*
 * Checks the state that selecting and starting a game leaves in the global controller cg, the game
 * name table and the card pile. The tests that call SelectGame fill in the opponent names first
 * and then read the globals back. InstallRecordingGame puts in a game whose entry calls land as
 * strings in calls, so a test can compare which entries ran and in what order. As the state is
 * global, a test that needs a fresh start between two selections calls ResetControllerGlobals.
 */
#include "tests/controller/ctlfixture.h"

namespace {
class SelectGameTest : public ControllerTest {};

// Sixty different, non-empty names: two seats with the same name can then only mean that one entry
// was picked twice.
void SetOpponentNames() {
    for (int i = 0; i < 60; ++i) OpponentNames().names[i] = "Name" + std::to_string(i);
}
}  // namespace

TEST_F(SelectGameTest, EachTypeIsPlayedAsItsBaseGameWithItsFlag) {
    SetOpponentNames();
    for (int t = 0; t < kGameTypes; ++t) {
        ResetControllerGlobals();
        cg.SelectGame(t, 0, false);
        EXPECT_EQ(cg.gameType, PlayedAsType(t)) << t;
        EXPECT_EQ(cg.gs.optionsGameType, PlayedAsType(t)) << t;
        EXPECT_EQ(cg.gs.sixtySixFlag, t == gtSechsundsechzig ? 1 : 0) << t;
        EXPECT_EQ(cg.gs.seventeenFourFlag, t == gtSiebzehnUndVier ? 1 : 0) << t;
        EXPECT_EQ(cg.gs.ginFlag, t == gtGinRummy ? 1 : 0) << t;
    }
}

TEST_F(SelectGameTest, VariantNamesReplaceTheBaseEntries) {
    SetOpponentNames();
    cg.SelectGame(gtSechsundsechzig, 0, false);
    EXPECT_EQ(GameNames().code[gtSchnapsen], "66_");
    EXPECT_EQ(GameNames().internal[gtSchnapsen], "66");
    ResetControllerGlobals();
    cg.SelectGame(gtGinRummy, 0, false);
    EXPECT_EQ(GameNames().code[gtRomme], "gin");
    ResetControllerGlobals();
    cg.SelectGame(gtSiebzehnUndVier, 0, false);
    EXPECT_EQ(GameNames().code[gtBlackjack], "174");
}

TEST_F(SelectGameTest, NewMatchResetsTotalsAndCallsTheNewGameEntry) {
    SetOpponentNames();
    InstallRecordingGame(gtHearts);
    cg.gs.totals[2] = 17;
    cg.gs.roundCounter = 5;
    // A second argument of 1 goes on with another round and keeps the 17 points; 0 starts a match
    // and clears totals and round counter. Poker then opens its match with 150 for seats 1 to 6.
    cg.SelectGame(gtHearts, 1, false);
    EXPECT_EQ(cg.gs.totals[2], 17);
    cg.SelectGame(gtHearts, 0, false);
    EXPECT_EQ(cg.gs.totals[2], 0);
    EXPECT_EQ(cg.gs.roundCounter, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"NewGame(round)", "NewGame(match)"}));
    cg.SelectGame(gtPoker, 0, false);
    for (int s = 1; s <= 6; ++s) EXPECT_EQ(cg.gs.totals[s], 150);
}

TEST_F(SelectGameTest, KeepCanastaSkipsOnlyTheZurizudEntry) {
    SetOpponentNames();
    InstallRecordingGame(gtCanasta);
    cg.SelectGame(gtCanasta, 0, true);
    EXPECT_TRUE(calls.empty());
    cg.SelectGame(gtCanasta, 0, false);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(SelectGameTest, SeatsKindsVoicesAndNames) {
    SetOpponentNames();
    SeatCount = 6;
    CtlServices().OptionsVoiceEntry = [](int) { return 2; };
    // Both start away from idle and 0, so the checks below can see that SelectGame resets them.
    cg.gs.promptState = psAwaiting;
    cg.gs.removal.flag = 3;
    cg.SelectGame(gtDoppelkopf, 0, false);
    EXPECT_EQ(cg.seatCount, 6);
    EXPECT_EQ(cg.SeatKind(1), skLocal);
    for (int s = 2; s <= 8; ++s) EXPECT_EQ(cg.SeatKind(s), skComputer);
    EXPECT_EQ(cg.voices[1], 5);
    EXPECT_EQ(cg.gs.promptState, psIdle);
    EXPECT_EQ(cg.gs.removal.flag, 0);
    for (int s = 2; s <= 6; ++s) {
        EXPECT_FALSE(cg.seatNames[s].empty());
        EXPECT_GE(cg.voices[s], 1);
        EXPECT_LE(cg.voices[s], 6);
        for (int o = 2; o < s; ++o) EXPECT_NE(cg.seatNames[s], cg.seatNames[o]);
    }
}

TEST_F(SelectGameTest, StartGamePreparesAndHeartsPreparesTwice) {
    InstallRecordingGame(gtHearts);
    cg.gameType = gtHearts;
    cg.StartGame();
    EXPECT_EQ(calls, (std::vector<std::string>{"Prepare(false)", "Prepare(true)"}));
    calls.clear();
    InstallRecordingGame(gtSkat);
    cg.gameType = gtSkat;
    cg.StartGame();
    EXPECT_EQ(calls, (std::vector<std::string>{"Prepare(false)"}));
}

TEST_F(SelectGameTest, BuildDeck52PutsAShuffledDeckIntoTheStock) {
    SeedRandom(5);
    cg.BuildDeck52();
    const TSpieler& stock = TablePile(11);
    ASSERT_EQ(stock.anzahl, 52);
    // Suits and ranks count from 1. With 52 cards in the pile and each of the 4 * 13 pairs seen
    // once, no duplicate or other card fits in.
    int seen[5][15] = {};
    for (int i = 1; i <= 52; ++i) ++seen[stock.slot(i).karte.suit][stock.slot(i).karte.rank];
    for (int s = 1; s <= 4; ++s)
        for (int r = 1; r <= 13; ++r) EXPECT_EQ(seen[s][r], 1);
}
