// The self-play runner's check of Jass, written from the rules as a player knows them and looking
// only at the card table, the game announced, the deal's bookings and the controller's totals,
// never calling the game's own unit: every card played to the trick was allowed to its player
// (follow the led suit or trump; with trumps led, follow them unless the jack is the only trump;
// no trump below a trump that already wins a side-suit trick, unless nothing else is left), the
// 36 cards stay complete and hold 152 points in the game being played, a deal has nine tricks
// unless the target ended it, a deal played out books 157 card points besides its Weis and Stöck,
// only the team with precedence books Weis, and each seat's total moves by its team's bookings.
#ifndef ZZ_TOOLS_SELFPLAY_JASS_H
#define ZZ_TOOLS_SELFPLAY_JASS_H

#include <string>
#include <vector>

#include "core/cards.h"
#include "tools/selfplay_trick.h"

// What the table announced and booked in the deal so far.
struct TJassAnnounced {
    int game = -1;  // 1..4 that suit trumps, 15 Obenabe, 16 Undenufe, 17/18 Slalom Obenabe, 19
                    // Slalom Undenufe; -1 not chosen yet
    int target = 0;     // 0: none
    int weisWinner = 0;  // the seat whose Weis had precedence, 0 none
    // The deal's bookings per seat (index 0 unused): tricks, Weis, Stöck, the last trick.
    int tricks[5] = {};
    int weis[5] = {};
    int stoeck[5] = {};
    int last[5] = {};
};

class TJassCheck {
public:
    // At the start of each deal, after the controller has selected it.
    void DealStarts();
    // Instead of DealStarts for a deal loaded in its middle, with the totals at the deal's start.
    void DealResumes(const int totals[4]) { watch_.DealResumes(totals); }
    // After every frame; false with the fault.
    bool AfterFrame(const TJassAnnounced& game, std::string& fault);
    // After a deal's result has been counted; false with the fault.
    bool AfterDeal(const TJassAnnounced& game, std::string& fault);

    // Tricks checked over the whole run.
    int TricksPlayed() const { return watch_.tricksPlayed; }
    int deals = 0;
    int endedByTarget = 0;
    int weisDeals = 0;  // deals in which a team booked Weis
    int stoeckBooked = 0;

private:
    TTrickWatch watch_{9};
};

#endif
