// The casino games' options dialogs as the shell builds them: every list of Texas Hold'em,
// Blackjack and 17 und 4 stepped to each of its entries with its arrows, as a player's clicks step
// it, and the value the game then plays with is the one the entry shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "games/casino/blackjack.h"
#include "games/casino/chipmoney.h"
#include "games/casino/poker.h"
#include "tests/shell/shellfixture.h"

namespace {

// Drives the casino options dialogs by their arrow elements and compares three things: the entry's
// text, the value the game's state holds after reading the dialog, and the value wanted. The tests
// walk tables of Case rows; for each row a list is found by its caption, stepped with ClickTo, its
// text checked, the dialog read into the state, and the row's getter called. The rows share one
// dialog and one global state, so a choice stays in force for the rows after it until another row
// changes it.
class CasinoOptions : public ShellDialogsTest {
protected:
    // These states are globals that outlive the fixture; putting them back to their defaults keeps
    // a chosen currency or bet from reaching the next test.
    ~CasinoOptions() override {
        poker::PokerSt() = poker::TPokerState();
        BlackjackSt() = TBlackjackState();
        ChipCurrency() = TChipCurrency();
    }
    // Steps a spinner list to an entry with its arrows: back to the first, then forward.
    void ClickTo(int d, int list, int entry) {
        const TQLXElement* el = app.Element(d, list);
        ASSERT_NE(el, nullptr);
        ASSERT_EQ(el->kind, ekSpinnerList);
        ASSERT_GE(el->links.size(), 2u);
        // The spinner's first link is its back arrow and the second its forward arrow, hence the
        // check above for at least two links.
        const int back = el->links[0], forward = el->links[1];
        // One click back per string reaches the first entry from wherever the last row left the
        // list. This relies on the arrow stopping there: in a list that wrapped round, that many
        // clicks would end on the entry they began with.
        for (int k = 0; k < el->Stringscount; ++k)
            app.ClickElement(d, back);
        // Entries count from 1, so entry 1 needs no forward click and entry 4 needs three.
        for (int k = 1; k < entry; ++k)
            app.ClickElement(d, forward);
    }
    int List(int d, const char* label) {
        const int l = ListAfter(d, U8(label));
        // EXPECT and not ASSERT, since gtest's fatal checks return without a value and can't stand
        // in a function that returns an int.
        EXPECT_GT(l, 0) << label;
        return l;
    }
    std::string Shown(int d, int list) { return app.GetCurrentItemText(d, list); }
};

// One entry of one list: what the list shows there and what the game reads from it.
struct Case {
    const char* label;  // the caption before the list; nullptr: the player-count list
    int entry;
    // With nullptr the row itself carries no text. The Poker test then checks the money lists in a
    // loop of its own, and the Blackjack test formats the value it has read and compares that.
    const char* shown;  // the entry's text; nullptr: checked by `money` instead
    // Called only after the dialog was read into the state; the getters capture nothing and look
    // at the globals afresh on each call.
    std::function<int32_t()> read;
    int32_t want;
};

TEST_F(CasinoOptions, PokerPlaysWithTheEntriesTheDialogShows) {
    using namespace poker;
    const int d = GameDialogs(gtPoker).optionsDialog;
    ASSERT_GT(d, 0);
    OptionsDialogSetup(0);
    const auto credit = [] { return PokerSt().t.startCredit; };
    const auto blind = [] { return PokerSt().t.startBigBlind; };
    const auto rise = [] { return PokerSt().t.blindInterval; };
    const auto currency = [] { return static_cast<int32_t>(PokerSt().currency); };
    const auto speed = [] { return static_cast<int32_t>(PokerSt().speed); };
    const auto seats = [] { return static_cast<int32_t>(SeatCount); };
    // The rows run in this order in one dialog. ClickTo starts from the first entry each time, so
    // a row needn't know where the one before it left its list.
    const Case cases[] = {
        {"Startguthaben", 1, nullptr, credit, 100},
        {"Startguthaben", 2, nullptr, credit, 200},
        {"Startguthaben", 3, nullptr, credit, 400},
        {"Startguthaben", 4, nullptr, credit, 800},
        {"Blinds", 1, nullptr, blind, 2},
        {"Blinds", 2, nullptr, blind, 4},
        {"Blinds", 3, nullptr, blind, 10},
        {"Blinds erhöhen", 1, "Nie", rise, kBlindsNeverRise},
        {"Blinds erhöhen", 2, "Alle 7 Spiele", rise, 7},
        {"Blinds erhöhen", 4, "Alle 15 Spiele", rise, 15},
        {"Blinds erhöhen", 7, "Alle 30 Spiele", rise, 30},
        {"Spielwährung", 1, "Euromünzen", currency, 1},
        {"Spielwährung", 2, "Chips (Euro)", currency, 2},
        {"Spielwährung", 3, "Chips (Dollar)", currency, 3},
        {"Geschwindigkeit, wenn man gepasst hat", 1, "Normal", speed, 1},
        {"Geschwindigkeit, wenn man gepasst hat", 2, "Doppelt", speed, 2},
        {"Geschwindigkeit, wenn man gepasst hat", 3, "Dreifach", speed, 3},
        {nullptr, 1, "2 Spieler", seats, 2},
        {nullptr, 3, "4 Spieler", seats, 4},
        {nullptr, 5, "6 Spieler", seats, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label ? c.label : "Spielerzahl") + " " + std::to_string(c.entry));
        // The player-count list isn't looked up by a caption; its element number comes from the
        // game's dialog ids.
        const int list = c.label ? List(d, c.label) : GameDialogs(gtPoker).playerCountList;
        ClickTo(d, list, c.entry);
        if (c.shown) {
            EXPECT_EQ(Shown(d, list), U8(c.shown));
        }
        // Copies the dialog's choices into the state. Without it the getter would still return
        // what the row before had set.
        PokerOptionsFromDialog();
        EXPECT_EQ(c.read(), c.want);
    }
    // The money lists show the amounts the match deals, in the currency now chosen.
    ClickTo(d, List(d, "Spielwährung"), 2);
    OptionsDialogSetup(0);
    for (int k = 1; k <= 4; ++k) {
        ClickTo(d, List(d, "Startguthaben"), k);
        // Four credits are stepped but the blinds only to their third entry, so the fourth pass
        // pairs credit 4 with blinds 3 again.
        const int b = k <= 3 ? k : 3;
        ClickTo(d, List(d, "Blinds"), b);
        PokerOptionsFromDialog();
        const int32_t big = PokerSt().t.startBigBlind;
        EXPECT_EQ(Shown(d, List(d, "Startguthaben")), FormatChipAmount(PokerSt().t.startCredit)) << k;
        // The small blind is half the big one: entry 3 has a big blind of 10, so the text must
        // name the amounts for 10 and 5. The big blinds wanted above, 2, 4 and 10, are all even,
        // so the division loses nothing.
        EXPECT_EQ(Shown(d, List(d, "Blinds")), FormatChipAmount(big) + " (B), " + FormatChipAmount(big / 2) + " (S)")
            << b;
    }
}

TEST_F(CasinoOptions, BlackjackAndSiebzehnUndVierPlayWithTheEntriesTheDialogShows) {
    const auto decks = [] { return BlackjackSt().opt.decks; };
    const auto capital = [] { return BlackjackSt().opt.startCapital; };
    const auto currency = [] { return static_cast<int32_t>(BlackjackSt().currency); };
    const auto minBet = [] { return BlackjackSt().opt.minBet; };
    const auto maxBet = [] { return BlackjackSt().opt.maxBet; };
    // The second-card rule as one number: dealer's card open x 10 + the players' open.
    const auto second = [] { return BlackjackSt().opt.dealerSecondOpen * 10 + BlackjackSt().opt.playersSecondOpen; };
    const auto change = [] { return BlackjackSt().opt.dealerChange; };
    const auto rounds = [] { return BlackjackSt().opt.roundsLimit; };
    const auto seats = [] { return static_cast<int32_t>(SeatCount); };
    // The least bet goes back to its first entry before the highest bet is stepped, so those rows
    // run with a least bet of 0. For the second card, 11 is open for all and 1 is open for the
    // players alone (0 x 10 + 1). SeatCount is one more than the number shown: "2 Spieler" wants
    // 3.
    const Case blackjack[] = {
        {"Kartenblatt", 1, "1 Satz (52 Karten)", decks, 1},
        {"Kartenblatt", 2, "2 Sätze (104 Karten)", decks, 2},
        {"Kartenblatt", 3, "3 Sätze (156 Karten)", decks, 3},
        {"Startguthaben", 1, nullptr, capital, 100},
        {"Startguthaben", 2, nullptr, capital, 200},
        {"Startguthaben", 3, nullptr, capital, 400},
        {"Spielwährung", 1, "Euromünzen", currency, 1},
        {"Spielwährung", 3, "Chips (Dollar)", currency, 3},
        {"Spielwährung", 2, "Chips (Euro)", currency, 2},
        {"Mindesteinsatz", 1, nullptr, minBet, 0},
        {"Mindesteinsatz", 2, nullptr, minBet, 2},
        {"Mindesteinsatz", 6, nullptr, minBet, 10},
        {"Mindesteinsatz", 1, nullptr, minBet, 0},
        {"Höchsteinsatz", 1, nullptr, maxBet, 10},
        {"Höchsteinsatz", 5, nullptr, maxBet, 80},
        {"Höchsteinsatz", 6, nullptr, maxBet, kBlackjackNoLimit},
        {"Zweite Karte", 1, "Bei allen offen", second, 11},
        {"Zweite Karte", 2, "Bei Dealer verdeckt", second, 1},
        {"Zweite Karte", 3, "Bei allen verdeckt", second, 0},
        {"Rundenzahl", 1, "1 Runde", rounds, 1},
        {"Rundenzahl", 16, "Keine Grenze", rounds, kBlackjackNoRoundsLimit},
        {nullptr, 1, "1 Spieler1", seats, 2},
        {nullptr, 2, "2 Spieler", seats, 3},
        {nullptr, 5, "5 Spieler", seats, 6},
    };
    // Here SeatCount equals the number shown, and the first least bet is 1, not 0. A dealer change
    // of -1 stands for the entry that changes only when the dealer is broke; the other values are
    // numbers of rounds.
    const Case seventeenFour[] = {
        {"Kartenblatt", 1, "1 Satz (32 Karten)", decks, 1},
        {"Kartenblatt", 2, "2 Sätze (64 Karten)", decks, 2},
        {"Kartenblatt", 3, "3 Sätze (96 Karten)", decks, 3},
        {"Startguthaben", 1, nullptr, capital, 100},
        {"Startguthaben", 3, nullptr, capital, 400},
        {"Spielwährung", 1, "Euromünzen", currency, 1},
        {"Spielwährung", 3, "Chips (Dollar)", currency, 3},
        {"Mindesteinsatz", 1, nullptr, minBet, 1},
        {"Mindesteinsatz", 3, nullptr, minBet, 3},
        {"Mindesteinsatz", 1, nullptr, minBet, 1},
        {"Höchsteinsatz", 1, nullptr, maxBet, 10},
        {"Höchsteinsatz", 5, nullptr, maxBet, 50},
        {"Dealer wechselt", 1, "Nur wenn D. pleite ist", change, -1},
        {"Dealer wechselt", 2, "Alle 3 Runden", change, 3},
        {"Dealer wechselt", 4, "Alle 10 Runden", change, 10},
        {nullptr, 1, "2 Spieler", seats, 2},
        {nullptr, 4, "5 Spieler", seats, 5},
    };
    for (const bool variant : {false, true}) {
        const int type = variant ? gtSiebzehnUndVier : gtBlackjack;
        const int d = GameDialogs(type).optionsDialog;
        ASSERT_GT(d, 0);
        BlackjackSt() = TBlackjackState();
        // Set after the reset, which would overwrite it, and before the setup, so that the dialog
        // is filled with the variant already in place.
        BlackjackSt().variant = variant ? 1 : 0;
        blackjack::OptionsDialogSetup(type);
        // The two tables differ in length and so in type; a pair of pointers lets one loop walk
        // either.
        const Case* first = variant ? std::begin(seventeenFour) : std::begin(blackjack);
        const Case* last = variant ? std::end(seventeenFour) : std::end(blackjack);
        for (const Case* c = first; c != last; ++c) {
            SCOPED_TRACE(std::string(variant ? "17 und 4: " : "Blackjack: ") + (c->label ? c->label : "Spielerzahl") +
                         " " + std::to_string(c->entry));
            const int list = c->label ? List(d, c->label) : GameDialogs(type).playerCountList;
            ClickTo(d, list, c->entry);
            if (c->shown) {
                // Compared before the lists are written anew below, so this is the text as the
                // clicks left it.
                EXPECT_EQ(Shown(d, list), U8(c->shown));
            }
            blackjack::ReadOptions();
            EXPECT_EQ(c->read(), c->want);
            // The dialog writes its money lists anew in the currency now chosen.
            blackjack::OptionsDialogSetup(type);
            // A money list shows the amount the game plays with.
            if (!c->shown && c->read() != kBlackjackNoLimit) {
                // The list has been rewritten since the clicks, so this also requires the rewrite
                // to keep the chosen entry. Blackjack's fifth highest bet reads 80 and must show
                // the amount for 80; the value for no limit is left out, being no amount to
                // format.
                EXPECT_EQ(Shown(d, list), FormatChipAmount(c->read()));
            }
        }
    }
}

}  // namespace
