// Blackjack's and 17 und 4's lessons: the table every lesson plays at, whatever the options dialog
// says, and what a lesson's snapshot leaves for the script.
#include <algorithm>

#include "core/controller.h"
#include "core/tutorial.h"
#include "games/casino/blackjack.h"
#include "games/casino/chipmoney.h"
#include "table/glu.h"

namespace {
// The lessons' texts name their bets in euros of the chips: the table shows that money whatever
// currency the options dialog names (the next game reads the dialog's again).
void LessonMoney() {
    BlackjackSt().currency = ChipCurrency().blackjack = kCurrencyEuroChips;
    if (BlackjackServices().LoadChipPictures)
        BlackjackServices().LoadChipPictures();
}

// Two hundred games, 200 units to start with, bets of 4 to 20, the dealer's second card hidden
// and in Blackjack the players' open (the lesson talks about the player's own two cards; 17 und 4
// hides every second card by its rules), the dealer drawing on soft 17, doubling allowed, no new
// shoe before every game, two packs; five seats unless the lesson's own start names another count.
void LessonOptions() {
    TutorialFixSeats(5);
    TBlackjackState& st = BlackjackSt();
    TBlackjackSettings& o = st.opt;
    o.roundsLimit = 200;
    o.startCapital = 200;
    o.minBet = 4;
    o.maxBet = 20;
    o.dealerSecondOpen = 0;
    o.playersSecondOpen = st.variant ? 0 : 1;
    o.hitSoft17 = 1;
    o.twoAcesDouble = 0;
    o.doubling = st.variant ? 0 : 1;
    o.newShoe = 0;
    o.decks = 2;
    o.dealerChange = -1;
    LessonMoney();
}
}  // namespace

void BlackjackLessonRows() {
    TTutorialGameRows& rows = TutorialGameRows(gtBlackjack);
    rows.FixOptions = LessonOptions;
    // A snapshot's table waits for the lesson's script: no card may be played until it asks.
    rows.AfterSnapshot = [] {
        cg.gs.prompt.playExpected = 0;
        // A snapshot brings the currency it was taken with.
        LessonMoney();
    };
    // A card drawn asks the same seat the same question again: its hand is what changed.
    rows.MoveMark = [] {
        const int seat = cg.gs.akspieler;
        return int(cg.gs.prompt.code) * 100 + (seat >= 1 && seat <= kBlackjackMaxSeats ? TablePile(seat).anzahl : 0);
    };
    // Every seat of the table comes back into the lesson's fixed game, one that left the match too:
    // the new game seats each seat whose state is not "out".
    rows.MarkSeats = [](int state) {
        TBlackjackState& st = BlackjackSt();
        // The lesson's own seat count, when its section names one, is the table's from now on.
        const int n =
            std::min(std::max(BlackjackPlayerCount(), static_cast<int>(Tutorial().playerCount)), kBlackjackMaxSeats);
        for (int s = 1; s <= n; ++s)
            st.saved[s].state = st.work[s].state = static_cast<uint8_t>(state);
    };
}
