// The self-play runner's check of Skat, written from the rules as a player knows them and looking
// only at the card table, the announced game and the controller's totals, never calling the game's
// own unit: every card played to a trick was allowed to its seat (follow the led suit; the jacks
// trumps in suit games, Grand and Ramsch, the suit's cards too in a suit game, no trumps in Null),
// the 32 cards and their 120 Augen stay complete, the Skat put away is two cards, a game has ten
// tricks unless it ended early, a game played out gives both sides 120 Augen together, and only the
// declarer's (or the Ramsch loser's) total moves in the standard scoring.
#ifndef ZZ_TOOLS_SELFPLAY_SKAT_H
#define ZZ_TOOLS_SELFPLAY_SKAT_H

#include <string>
#include <vector>

#include "core/cards.h"

// The game as the table announced it.
struct TSkatAnnounced {
    int type = 0;  // 1..4 a suit game, 10 Null, 11 Grand, 12 Ramsch, 100 passed in, 0 none
    int declarer = 0;
    int state = 0;      // the flow's phase: 4 and 8 while the tricks are played
    bool ended = false;  // the game ended before its last trick
    int declarerAugen = 0, defenderAugen = 0;
    int scoringMode = 1;
};

class TSkatCheck {
public:
    void DealStarts(const int totals[4]);
    // Instead of DealStarts for a game loaded in its middle: the tricks, the trick in the middle and
    // the hands as the table holds them, with the totals at the game's start.
    void DealResumes(const int totals[4]);
    bool AfterFrame(const TSkatAnnounced& game, bool flying, std::string& fault);
    bool AfterDeal(const TSkatAnnounced& game, const int totals[4], std::string& fault);

    int deals = 0;
    int tricks = 0;
    int ramsch = 0;
    int passedIn = 0;
    int endedEarly = 0;

private:
    int tricksThisDeal_ = 0;
    int trickCards_ = 0;
    int totals_[4] = {};
    std::vector<TKarte> hands_[4];
};

#endif
