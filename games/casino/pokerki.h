// The poker computer player: before the flop a rule set decides; from the flop on the nearest case
// of the case memory, bent by raise ladders, bluffs and what the seat can afford, at three levels.
#ifndef ZZ_GAMES_CASINO_POKERKI_H
#define ZZ_GAMES_CASINO_POKERKI_H

#include <cstdint>
#include <functional>

#include "core/seatlevel.h"

namespace poker {

struct TPokerSituation;

// A decision: kind 0 bet or raise, 1 call or check, 2 call, 3 fold, 4 all-in; for kind 0 the
// amount in minimum bets (amount kind 1) or in chip units (amount kind 3).
struct TPokerDecision {
    uint8_t kind = 1;
    uint8_t amountKind = 0;
    int32_t amount = 0;
};
enum : uint8_t { pdRaise = 0, pdCallOrCheck = 1, pdCall = 2, pdFold = 3, pdAllIn = 4 };
enum : uint8_t { paNone = 0, paMinimumBets = 1, paChips = 3 };

// What the computer player reads beyond the table: the win chances, the case memory's answer, the
// seats' stacks and the random source. Unset entries use the program's own (tests script them).
struct TPokerAIServices {
    // The chance (0..1) that the seat wins against n players, the seat counted among them.
    std::function<float(int seat, int n, bool log)> WinChance;
    // The two chances at once: against the players in the hand and against the seats at the table.
    std::function<void(int seat, int first, int second, float& p1, float& p2)> WinChances;
    // The action of the nearest stored case.
    std::function<int16_t(const TPokerSituation& situation)> Nearest;
    std::function<int32_t(int seat)> Stack;
    std::function<double()> RandomReal;  // 0 <= u < 1
    std::function<int(int range)> Random;  // 0 <= r < range
};
TPokerAIServices& PokerAIServices();

int PokerAggression();
bool PokerCanAfford(int seat, int32_t extra);
// The seat's situation as the case memory describes it; also writes the seat's gain and win value.
// tClusterer::GetSituation answers with it.
void PokerSituation(int seat, TPokerSituation& out);
void PokerDecide(int seat, TPokerDecision& d);
void PokerPreflopRules(int seat, TPokerDecision& d);
void PokerFallbackRules(int seat, TPokerDecision& d);
// The computer move of the seat on turn.
void AIMove();
// The answer code (fold, check or call, raise, all-in) and the raise in chips the move of a decision
// carries for the seat on turn.
void DecisionMove(const TPokerDecision& d, int& code, int32_t& value);

}  // namespace poker

#endif
