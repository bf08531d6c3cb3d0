// The trick games' shared play machinery: the phases of a hand as the controller's record keeps
// them, the steps of one trick, and the take of a finished trick by its winner. The games keep
// their own rules (who wins a trick, what a take counts) and pass them in.
#ifndef ZZ_GAMES_TRICK_TRICK_STEPS_H
#define ZZ_GAMES_TRICK_TRICK_STEPS_H

#include <cstdint>
#include <functional>

#include "core/gamephase.h"

struct TGameState;

namespace trick {

// The phases of a hand of Schafkopf, Doppelkopf, Jass and Schnapsen (the controller's `phase`):
// the ones every game shares (start, deal, play, round over; the controller itself sets
// phRoundOver) and the trick games' own. The number is saved with the game, so each phase keeps
// its value.
using ::phDeal;
using ::phPlay;
using ::phRoundOver;
using ::phStart;
enum TrickPhase : uint8_t {
    phBidding = 3,     // the bidding (Schafkopf) or the reservations (Doppelkopf)
    phChoice = 7,      // the game is chosen (Doppelkopf: the hand is evaluated and the leader found)
    phBeforePlay = 8,  // Kontra and Re (Schafkopf) or the announcements (Doppelkopf) before the first card
};

// The steps of one trick in Schafkopf and Doppelkopf (the controller's `step` while the tricks are
// played). Saved with the game: each step keeps its value.
enum TrickStep : int {
    stIdle = 0,         // nothing asked yet
    stAsk = 1,          // the seat on turn is asked for its card
    stChosen = 2,       // its card is chosen and is played
    stLanded = 3,       // the card lies in the trick
    stCollect = 4,      // the full trick is taken by its winner
    stCollected = 5,    // the trick's cards are on their way: the next trick begins
    stTrickFull = 555,  // every seat has played: one step's pause before the take
};

// The step after a card landed in the trick: the next seat is asked until `seats` cards lie there.
// Pure.
constexpr int StepAfterCard(int cardsInTrick, int seats) {
    return cardsInTrick < seats ? stAsk : stTrickFull;
}

// The step the trick machine goes to by itself after `step` (the full trick pauses once before its
// take, a taken trick begins the next one); any other step waits for the game. Pure.
constexpr int StepAfter(int step) {
    switch (step) {
        case stTrickFull:
            return stCollect;
        case stCollected:
            return stAsk;
        default:
            return step;
    }
}

// One card of a finished trick on its way to the winner's won pile.
struct TTrickFlight {
    int fromIndex = 0;   // its place in the trick
    int toIndex = 0;     // its place on the won pile
    float delay = 0.0f;  // seconds before it starts
};
// The `t`-th flight (1-based) of a trick of `cards` cards onto a won pile holding `onPile` cards:
// the last card played goes first, each card a tenth of a second after the one before, and they
// lie on the pile in the order they fly. Pure.
constexpr TTrickFlight TrickFlight(int cards, int onPile, int t) {
    return {cards + 1 - t, onPile + t, static_cast<float>(t - 1) / 10.0f};
}

// Sets every card of the trick pile on its way to the winner's won pile (pile `winner + 6`).
void FlyTrickToWinner(int trickPile, int winner);

// The game's part in the step machine: what each step does that the machine does not do itself.
struct TTrickStepHooks {
    std::function<void(TGameState&)> ask;        // stAsk: the seat on turn is asked
    std::function<void(TGameState&)> chosen;     // stChosen: the chosen card is played
    std::function<void(TGameState&)> landed;     // stLanded: the card lies in the trick
    std::function<void(TGameState&)> trickFull;  // stTrickFull, before the take (may be unset)
    std::function<void(TGameState&)> collect;    // stCollect: the trick is taken
    std::function<void(TGameState&)> collected;  // stCollected, after the next trick began (may be unset)
};
// One step of the trick machine for the step `gs.step`; a step it does not know does nothing.
void PlayTrickStep(TGameState& gs, const TTrickStepHooks& hooks);

// The take of a full trick whose winner the game's rule found: the winner leads next, the take is
// recorded as a flow step of the winner, the trick's cards fly to the winner's won pile and the
// step becomes stCollected. `beforeRecord` and `afterRecord` are what the game counts, says or
// clears at those points (either may be unset).
void TakeTrick(TGameState& gs, int trickPile, int winner, const std::function<void()>& beforeRecord,
               const std::function<void()>& afterRecord);

}  // namespace trick

#endif
