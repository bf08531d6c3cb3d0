// The self-play runner's check of Doppelkopf, written from the rules as a player knows them and
// looking only at the card table, the game kind being played and the controller's totals, never
// calling the game's own unit: every card played to the trick was allowed to its player (following
// the led card with the trumps of the kind being played), the 48 cards and their 240 Augen stay
// complete, a deal has twelve tricks whose piles hold 240 Augen, every deal's score changes sum to
// zero unless nobody reached the target (the deal's line in the result table says so; then the
// seats that score at all score alike), and at a deal's end the table knows every seat's party.
#ifndef ZZ_TOOLS_SELFPLAY_DOPPELKOPF_H
#define ZZ_TOOLS_SELFPLAY_DOPPELKOPF_H

#include <string>

#include "tools/selfplay_trick.h"

class TDoppelkopfCheck {
public:
    // At the start of each deal, after the controller has selected it.
    void DealStarts();
    // Instead of DealStarts for a deal loaded in its middle, with the totals at the deal's start.
    void DealResumes(const int totals[4]) { watch_.DealResumes(totals); }
    // After every frame, with the game kind being played; false with the fault.
    bool AfterFrame(int kind, std::string& fault);
    // After a deal's result has been counted, with the game kind and the table's party of each
    // seat ([1..4]: 10 Re, 11 Kontra, 4 the lone player of a silent Hochzeit, 9 unknown); false with the fault.
    bool AfterDeal(int kind, const int (&parties)[5], std::string& fault);

    // Tricks checked over the whole run.
    int TricksPlayed() const { return watch_.tricksPlayed; }
    int deals = 0;
    int solos = 0;
    int undecided = 0;  // deals nobody won

private:
    TTrickWatch watch_{12};
};

#endif
