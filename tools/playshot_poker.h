// What playshot's human seat does in Texas Hold'em at its betting prompt, kept apart from playshot's
// other games (whose units share some of Poker's names).
#ifndef ZZ_TOOLS_PLAYSHOT_POKER_H
#define ZZ_TOOLS_PLAYSHOT_POKER_H

// One turn of the seat: the answer's code and, for a raise, the raise controls pressed first.
struct TPokerChoice {
    int answer = 0;
    int presses[3] = {};
    int pressCount = 0;
};

// The seat folds its third turn, raises every third turn with the raise controls (plus, up, down),
// and goes all-in once from its seventh turn on when a seat has left the match, else from its
// thirteenth; at its other turns it answers as the computer player would in its place (a raise with
// the raise controls).
class TPokerScript {
public:
    TPokerChoice Choose();
    int turns = 0, folds = 0, calls = 0, raises = 0, allIns = 0;
};

// The raise answer's code.
int PokerRaiseCode();
// Whether seat 1 is asked to bet.
bool PokerBetAsked();
// The cards on the board.
int PokerBoardCards();
// The showdown has begun with seat 1 and at least one other seat in the hand.
bool PokerShowdownWithSeat1();
// A pot of the hand went to a side pot's winner.
bool PokerSidePotWon();
// The hand has been paid and a seat dropped out of the match with it.
bool PokerSeatDroppedOut();

#endif
