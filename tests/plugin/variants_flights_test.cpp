// What the registered games tell the shared new-round code and the flights through their slots: the
// variant a game plays now and whose options name the player, Poker's names by its limit, which landings
// sound, and that clearing the slots empties these records.
#include <gtest/gtest.h>

#include <string>

#include "core/controller.h"
#include "core/moveslots.h"
#include "framework/gametypes.h"
#include "games/games.h"
#include "tests/support/globals.h"

namespace {

// Registers the games for each test and reads back the records they put in their slots: move
// entries for variants and names, flight hooks for sounds and piles. The tests set the type and
// the variant flags in cg by hand, then call the hooks directly or through cg's own queries. The
// destructor empties the slots before it resets the state, so no registered record outlives a
// test.
class VariantsAndFlightsTest : public ::testing::Test {
protected:
    VariantsAndFlightsTest() {
        ResetGameAndTableState();
        RegisterGames();
    }
    ~VariantsAndFlightsTest() override {
        ClearGameSlots();
        ResetGameAndTableState();
    }
};

TEST_F(VariantsAndFlightsTest, TheVariantPlayedNamesTheGameAndOnlyRommeAndSchnapsenNameThePlayer) {
    struct Case {
        // The variant played and the name dialog's type can differ: with its flag set, Blackjack
        // is played as gtSiebzehnUndVier but still answers gtBlackjack for the dialog. Skat has
        // all three flags set and stays Skat, so a flag counts only for its own game.
        int type, gin, sixtySix, seventeenFour, chosen, nameDialog;
    };
    for (const Case& c :
         {Case{gtRomme, 1, 0, 0, gtGinRummy, gtGinRummy}, Case{gtRomme, 0, 0, 0, gtRomme, gtRomme},
          Case{gtSchnapsen, 0, 1, 0, gtSechsundsechzig, gtSechsundsechzig},
          Case{gtBlackjack, 0, 0, 1, gtSiebzehnUndVier, gtBlackjack}, Case{gtSkat, 1, 1, 1, gtSkat, gtSkat}}) {
        // Both type fields get the same game, so the rows say nothing about a table and options
        // that disagree.
        cg.gameType = static_cast<uint8_t>(c.type);
        cg.gs.optionsGameType = static_cast<uint8_t>(c.type);
        cg.gs.ginFlag = static_cast<uint8_t>(c.gin);
        cg.gs.sixtySixFlag = static_cast<uint8_t>(c.sixtySix);
        cg.gs.seventeenFourFlag = static_cast<uint8_t>(c.seventeenFour);
        EXPECT_EQ(cg.ChosenGameType(), c.chosen) << c.type;
        EXPECT_EQ(cg.PlayerNameDialogType(), c.nameDialog) << c.type;
    }
}

TEST_F(VariantsAndFlightsTest, PokerIsNamedByItsLimit) {
    struct Case {
        int split, pot;
        const char *display, *internal, *code;
    };
    const TMoveEntries& poker = MoveEntries(gtPoker);
    // The loop calls this hook, so the test has to stop here if it is empty.
    ASSERT_TRUE(poker.CurrentNames);
    // The first row sets both flags and expects Split Limit, so the split flag wins over the pot
    // flag; with neither set the name is No Limit.
    for (const Case& c :
         {Case{1, 1, "Split Limit Poker", "slpoker", "slp"}, Case{0, 1, "Pot Limit Poker", "plpoker", "plp"},
          Case{0, 0, "No Limit Poker", "nlpoker", "nlp"}}) {
        cg.gs.splitLimitFlag = static_cast<uint8_t>(c.split);
        cg.gs.potLimitFlag = static_cast<uint8_t>(c.pot);
        TGameNameTables& names = GameNames();
        // The hook reads the flags when it is called, so they are set first. It writes into the
        // table passed in, and each row replaces Poker's names from the row before.
        poker.CurrentNames(names);
        EXPECT_EQ(names.display[gtPoker], c.display);
        EXPECT_EQ(names.internal[gtPoker], c.internal);
        EXPECT_EQ(names.code[gtPoker], c.code);
    }
}

TEST_F(VariantsAndFlightsTest, LandingsThatStaySilent) {
    struct Case {
        int type, from, to, toIndex;
        // True means the landing is heard, false that it stays silent.
        bool sounds;
    };
    // Pile and index count together: from Blackjack's pile 5, index 2 is silent on pile 11 but
    // heard on pile 8, and index 3 on pile 11 is heard. Direction counts too: Schwimmen's 15 to 8
    // is silent, 8 to 15 is not.
    for (const Case& c :
         {Case{gtBlackjack, 13, 8, 1, false}, Case{gtBlackjack, 5, 13, 1, false}, Case{gtBlackjack, 5, 11, 2, false},
          Case{gtBlackjack, 5, 11, 3, true}, Case{gtBlackjack, 5, 8, 2, true}, Case{gtSchwimmen, 15, 8, 2, false},
          Case{gtSchwimmen, 8, 15, 4, true}, Case{gtSchwimmen, 3, 8, 2, true}}) {
        const TFlightHooks& hooks = FlightHooks(c.type);
        ASSERT_TRUE(hooks.LandingSound) << c.type;
        EXPECT_EQ(hooks.LandingSound(c.from, c.to, c.toIndex), c.sounds)
            << c.type << ": " << c.from << " -> " << c.to << "." << c.toIndex;
    }
    // A game may leave the hook empty, so callers must test it before calling.
    EXPECT_FALSE(FlightHooks(gtSkat).LandingSound);
}

TEST_F(VariantsAndFlightsTest, ClearingTheSlotsEmptiesTheFlightAndMoveRecords) {
    ClearGameSlots();
    for (int type : {int(gtWar), int(gtBlackjack), int(gtRomme), int(gtPoker), int(gtSkat)}) {
        const TFlightHooks& flights = FlightHooks(type);
        const TMoveEntries& moves = MoveEntries(type);
        EXPECT_FALSE(flights.PlacesCardsBeforeFlight || flights.LandingSound || flights.LaysOffAtPosition ||
                     flights.PlaysTricks)
            << type;
        // An emptied record is not all zeros: the swing goes back to its default of 220.
        EXPECT_EQ(flights.ShuffleSwing, 220) << type;
        EXPECT_EQ(flights.StepPilesAfterSeats, 0) << type;
        EXPECT_FALSE(moves.VariantType || moves.CurrentNames || moves.AlwaysAnswers) << type;
        EXPECT_EQ(moves.TimeoutFirstAnswerCodes, nullptr) << type;
    }
    // With the records empty, Rommé with its flag is Rommé again.
    cg.gameType = gtRomme;
    cg.gs.optionsGameType = gtRomme;
    cg.gs.ginFlag = 1;
    // The same settings gave gtGinRummy in the first test, so the variant comes from the slot's
    // record and not from the flag alone.
    EXPECT_EQ(cg.ChosenGameType(), gtRomme);
}

}  // namespace
