// The self-play runner's check of Schafkopf, written from the rules as a player knows them and
// looking only at the card table, the announced game and the controller's totals, never calling
// the game's own unit: every card played to the trick was allowed to its player (the trumps of the
// game being played, following trump or suit, the called-ace rules of a Rufspiel), the 32 cards and
// their 120 Augen stay complete, a deal has eight tricks unless a Bettel or a Tout ended it early
// or nobody played, and every deal's score changes sum to zero, a Ramsch's with one loser.
#ifndef ZZ_TOOLS_SELFPLAY_SCHAFKOPF_H
#define ZZ_TOOLS_SELFPLAY_SCHAFKOPF_H

#include <string>
#include <vector>

#include "core/cards.h"
#include "tools/selfplay_trick.h"

// The game being played, as the table announced it.
struct TSkfAnnounced {
    int type = 0;  // 0 none, 1 Sie, 2 Farbsolo, 3 Wenz, 4 Geier, 5 Farbwenz, 6 Farbgeier, 7 Bettel,
                   // 8 Rufspiel, 9 Ramsch
    int suit = 0;
    bool tout = false;
};

class TSchafkopfCheck {
public:
    // At the start of each deal, after the controller has selected it.
    void DealStarts();
    // Instead of DealStarts for a deal loaded in its middle, with the totals at the deal's start.
    void DealResumes(const int totals[4]) { watch_.DealResumes(totals); }
    // After every frame, with the game announced so far; false with the fault.
    bool AfterFrame(const TSkfAnnounced& game, std::string& fault);
    // After a deal's result has been counted; false with the fault.
    bool AfterDeal(const TSkfAnnounced& game, std::string& fault);

    // Tricks checked over the whole run.
    int TricksPlayed() const { return watch_.tricksPlayed; }
    int deals = 0;
    int ramsch = 0;
    int noGame = 0;
    int endedEarly = 0;

private:
    TTrickWatch watch_{8};
};

#endif
