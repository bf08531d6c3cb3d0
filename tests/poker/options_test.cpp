// Texas Hold'em's options dialog: what a new match reads from it, what the match writes back, and
// the dialog's answers to a change (money lists in the currency, the caption in the terms' language,
// the money options locked while a match runs); the pot panel's lines and the developer's cheat.
#include <gtest/gtest.h>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/casino/chipmoney.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "tests/shell/shellfixture.h"

using namespace poker;

namespace {

// Drives the poker options dialog through the application's control calls, finding lists and boxes
// by their German captions, and compares it with the match state in PokerSt(). Values travel both
// ways: PokerOptionsFromDialog fills the state from the dialog, PokerOptionsToDialog puts them
// back, and OptionsDialogSetup answers a change by rewriting texts and locking controls. The later
// tests use the same fixture for the pot panel and the cheat on the info panel. Match state,
// MenuButtonMode and the chip currency outlive a test, so the fixture resets them.
class PokerOptions : public ShellDialogsTest {
protected:
    PokerOptions() {
        // The dialog's number is looked up once; the tests that use it first assert that it is
        // above 0, since every list and box lookup depends on it.
        d = GameDialogs(gtPoker).optionsDialog;
        PokerSt() = TPokerState();
        MenuButtonMode = 0;
    }
    ~PokerOptions() override {
        MenuButtonMode = 0;
        PokerSt() = TPokerState();
        // Reading the dialog also sets the currency shared by the chip games, so resetting
        // PokerSt() alone would carry one test's currency into the next.
        ChipCurrency() = TChipCurrency();
    }
    // A spinner list's top index is the number (from 1) of the entry it shows.
    int Entry(const char* label) { return app.GetTopIndex(d, ListAfter(d, U8(label))); }
    void SetEntry(const char* label, int entry) { app.SetTopIndex(d, ListAfter(d, U8(label)), entry); }
    int Box(const char* caption) { return app.ElementByCaption(d, U8(caption)); }
    int d = 0;
};

// Each row gives the entries to choose and the values they must become: blinds entry 3, for
// example, is a big blind of 10, and rise entry 4 an interval of 15. The entry numbers differ
// within most rows, so two lists read in each other's place would show up.
TEST_F(PokerOptions, ANewMatchReadsTheDialogAndTheMatchWritesItBack) {
    ASSERT_GT(d, 0);
    struct Row {
        int credit, blinds, rise, currency, speed, players;
        bool english, abbreviations;
        int32_t startCredit, bigBlind, interval;
    } rows[] = {
        {1, 1, 1, 1, 1, 2, false, false, 100, 2, 100000},
        {2, 2, 2, 2, 2, 4, true, true, 200, 4, 7},
        {3, 3, 4, 3, 3, 6, false, true, 400, 10, 15},
        {4, 3, 7, 1, 2, 5, true, false, 800, 10, 30},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.startCredit);
        SetEntry("Startguthaben", r.credit);
        SetEntry("Blinds", r.blinds);
        SetEntry("Blinds erhöhen", r.rise);
        SetEntry("Spielwährung", r.currency);
        SetEntry("Geschwindigkeit, wenn man gepasst hat", r.speed);
        // Entry 1 shows "2 Spieler".
        app.SetTopIndex(d, GameDialogs(gtPoker).playerCountList, r.players - 1);
        app.SetChecked(d, Box("Offizielle Pokerbegriffe verwenden (Englisch)"), r.english);
        app.SetChecked(d, Box("Abkürzungen verwenden (z.B. \"Paar K\" statt \"Paar König\")"), r.abbreviations);
        PokerOptionsFromDialog();
        const TPokerState& st = PokerSt();
        EXPECT_EQ(st.t.startCredit, r.startCredit);
        EXPECT_EQ(st.t.startBigBlind, r.bigBlind);
        EXPECT_EQ(st.t.blindInterval, r.interval);
        EXPECT_EQ(st.currency, r.currency);
        EXPECT_EQ(ChipCurrency().poker, r.currency);
        EXPECT_EQ(st.speed, r.speed);
        EXPECT_EQ(SeatCount, r.players);
        // The box asks for English while the state stores German, so a ticked box must arrive as
        // 0.
        EXPECT_EQ(st.germanTerms, r.english ? 0 : 1);
        EXPECT_EQ(st.nameStyle, r.abbreviations ? 2 : 3);
        // Every list moved elsewhere, then the match's values written back: the same entries.
        for (const char* label :
             {"Startguthaben", "Blinds", "Blinds erhöhen", "Spielwährung", "Geschwindigkeit, wenn man gepasst hat"})
            SetEntry(label, 2);
        // Flipped rather than cleared, so that the write-back has to change the box whether the
        // row wants it ticked or not.
        app.SetChecked(d, Box("Offizielle Pokerbegriffe verwenden (Englisch)"), !r.english);
        PokerOptionsToDialog();
        EXPECT_EQ(Entry("Startguthaben"), r.credit);
        EXPECT_EQ(Entry("Blinds"), r.blinds);
        EXPECT_EQ(Entry("Blinds erhöhen"), r.rise);
        EXPECT_EQ(Entry("Spielwährung"), r.currency);
        EXPECT_EQ(Entry("Geschwindigkeit, wenn man gepasst hat"), r.speed);
        EXPECT_EQ(app.GetChecked(d, Box("Offizielle Pokerbegriffe verwenden (Englisch)")), r.english);
    }
}

TEST_F(PokerOptions, AChangeRewritesTheMoneyListsAndTheCaptionAndLocksTheMoneyDuringAMatch) {
    ASSERT_GT(d, 0);
    SetEntry("Spielwährung", 3);
    OptionsDialogSetup(0);
    const int credit = ListAfter(d, U8("Startguthaben"));
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(app.GetContainerString(d, credit, k), FormatChipAmount(StartCreditOfEntry(k))) << k;
    // The loop above formats in whatever currency is current and would also pass if the wrong one
    // had been chosen. This line names the currency outright: entry 3 must mean dollar chips, and
    // credit entry 4 is 800.
    EXPECT_EQ(app.GetContainerString(d, credit, 4), FormatChipAmountIn(kCurrencyDollarChips, 800, false));
    EXPECT_EQ(app.GetContainerString(d, ListAfter(d, "Blinds"), 3),
              FormatChipAmountIn(kCurrencyDollarChips, 10, false) + " (B), " +
                  FormatChipAmountIn(kCurrencyDollarChips, 5, false) + " (S)");
    // English terms: the abbreviation box names the pair in English.
    const int abbreviations = Box("Abkürzungen verwenden (z.B. \"Paar K\" statt \"Paar König\")");
    // The element's number is taken while the caption still reads in German. After the next setup
    // the text ends in "Pair King", and a search by the old caption would no longer find the box.
    ASSERT_GT(abbreviations, 0);
    app.SetChecked(d, Box("Offizielle Pokerbegriffe verwenden (Englisch)"), true);
    OptionsDialogSetup(0);
    EXPECT_EQ(PokerSt().germanTerms, 0);
    EXPECT_EQ(Text(d, abbreviations), U8("Abkürzungen verwenden (z.B. \"Paar K\" statt \"Pair King\")"));
    // The counterpart to the lock below: with MenuButtonMode at 0 the same list is enabled, so its
    // later state comes from the running match.
    EXPECT_TRUE(app.GetEnabled(d, credit));
    // While a match runs its money stays as it began; the terms and the speed may change.
    MenuButtonMode = 1;
    OptionsDialogSetup(0);
    for (const char* label : {"Startguthaben", "Blinds", "Blinds erhöhen", "Spielwährung"}) {
        EXPECT_FALSE(app.GetEnabled(d, ListAfter(d, U8(label)))) << label;
        // The element numbered just before each list is locked along with it.
        EXPECT_FALSE(app.GetEnabled(d, ListAfter(d, U8(label)) - 1)) << label;
    }
    EXPECT_TRUE(app.GetEnabled(d, Box("Offizielle Pokerbegriffe verwenden (Englisch)")));
    EXPECT_TRUE(app.GetEnabled(d, ListAfter(d, U8("Geschwindigkeit, wenn man gepasst hat"))));
}

}  // namespace

namespace {

TEST_F(PokerOptions, ThePotPanelShowsThePotAndTheStakeToMatch) {
    const TShellDialogIds& ids = ShellDialogIds();
    ASSERT_GT(ids.potPanel, 0);
    PokerSt().t.pot = 123;
    PokerSt().t.poteinsatz = 40;
    PokerTableTexts();
    EXPECT_EQ(Text(ids.potPanel, ids.potLines[1]), "Pot: " + FormatChipAmount(123));
    EXPECT_EQ(Text(ids.potPanel, ids.potLines[2]), "Einsatz: " + FormatChipAmount(40));
}

TEST_F(PokerOptions, TheDevelopersCheatEmptiesThePot) {
    cg.gameType = gtPoker;
    MenuButtonMode = 1;
    SetupChipStacks(8, 1);
    ASSERT_TRUE(LayoutChipStack(8, 2, 3, -1, 0));
    // A known total before the click shows that the later 0 comes from the cheat and not from a
    // stack that was empty all along.
    ASSERT_EQ(ChipStackTotal(8), 60);
    const TShellDialogs& s = ShellDialogs();
    // Only a developer's click counts.
    app.DeveloperPanelEvent(s.infoPanel, s.infoCheat);
    EXPECT_EQ(ChipStackTotal(8), 60);
    app.input.developerMode = 1;
    app.DeveloperPanelEvent(s.infoPanel, s.infoCheat);
    EXPECT_EQ(ChipStackTotal(8), 0);
    // The fixture's destructor above resets neither the developer mode nor the game type, so the
    // test puts both back itself.
    app.input.developerMode = 0;
    cg.gameType = 0;
}

}  // namespace
