// The poker computer player: before the flop a rule set decides; from the flop on the nearest case
// of the case memory, bent by raise ladders, bluffs and what the seat can afford, at three levels.
#ifndef ZZ_GAMES_CASINO_POKERKI_H
#define ZZ_GAMES_CASINO_POKERKI_H

#include <cstdint>

namespace poker {

// A decision: kind 0 bet or raise, 1 call or check, 2 call, 3 fold, 4 all-in; for kind 0 the
// amount in minimum bets (amount kind 1) or in chip units (amount kind 3).
struct TPokerDecision {
    uint8_t kind = 1;
    uint8_t amountKind = 0;
    int32_t amount = 0;
};

int PokerAggression();
bool PokerCanAfford(int seat, int32_t extra);
void PokerDecide(int seat, TPokerDecision& d);
void PokerPreflopRules(int seat, TPokerDecision& d);
void PokerFallbackRules(int seat, TPokerDecision& d);
// The computer move of the seat on turn.
void AIMove();

}  // namespace poker

#endif
