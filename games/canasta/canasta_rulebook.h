// Zurizud's rule book: its rules over plain data passed in, with no controller, table or window
// behind them, so that they can be read and tested on their own.
//
// Wild cards are the twos and the jokers; a meld is three or more cards of one rank with at most
// three wild cards and never more wild cards than natural ones (or, with wild canastas allowed,
// three or more wild cards alone); seven cards make a canasta. The red threes are laid as a group
// of their own, and black threes may be melded only when going out. What the rules read of the
// options is the small record TRules; what they read of a side's melds is the list of its groups.
#ifndef ZZ_GAMES_CANASTA_CANASTA_RULEBOOK_H
#define ZZ_GAMES_CANASTA_CANASTA_RULEBOOK_H

#include <functional>
#include <vector>

#include "core/cards.h"

namespace zurizud {

// A group of this many cards or more is a canasta.
constexpr int kCanastaCards = 7;

// The options the rules read.
struct TRules {
    int jokerValue = 50;
    bool wildCanastas = false;  // three or more wild cards may form a meld of their own
    bool pileAlwaysFrozen = false;
    // Scoring.
    bool negativeWithoutCanasta = false;  // a side without a canasta scores its melds negative
    bool redThreesPositive = false;       // red threes count for the side even with no melds
    int goingOutBonus = 100;
    int concealedBonus = 200;  // going out in one turn without an earlier meld
    int mixedCanasta = 300;
    int naturalCanasta = 500;
    int wildCanasta = 1000;
    int redThreeBonus = 100;
    int fourRedThreesBonus = 800;
};

// --- Cards ----------------------------------------------------------------------------------------
// A two or a joker. Pure.
bool IsWildCard(TKarte card);
// A three of hearts or diamonds. Pure.
bool IsRedThree(TKarte card);
// A three of clubs or spades. Pure.
bool IsBlackThree(TKarte card);
// A card that stops the discard pile from being taken: a wild card or a black three. Pure.
bool IsStopCard(TKarte card);
// The card's points: 5 for three to seven, 10 for eight to king, 20 for ace and two, the joker its
// option; 0 for anything else. Pure.
int CardValue(TKarte card, const TRules& rules);
// The card points of a list; a list led by a red three (the red-three group) counts 0. Pure.
int CardPoints(const THand& cards, const TRules& rules);
// The wild cards of a list. Pure.
int WildCount(const THand& cards);

// --- Melds ----------------------------------------------------------------------------------------
// The rank of the list's first natural card, 0 when all are wild. Pure.
int FirstNatural(const THand& cards);
// Every natural card has the first natural's rank, and with wild canastas allowed a mixed list
// holds more naturals than wild cards. Pure.
bool RanksAgree(const THand& cards, const TRules& rules);
// The cards form a valid meld (the red threes, any count of them alone, count as one). Pure.
bool IsMeld(const THand& cards, const TRules& rules);
// The rank a meld is laid under (rkJoker for a wild canasta), 0 for no meld. Pure.
int MeldRank(const THand& cards, const TRules& rules);
// A meld of seven cards or more. Pure.
bool IsCanasta(const THand& cards, const TRules& rules);

// --- A side's melds ---------------------------------------------------------------------------------
// One of the groups is a canasta. Pure.
bool SideHasCanasta(const std::vector<THand>& groups, const TRules& rules);
// The position (1-based) in the list of the first group laid under `rank`, 0 when there is none.
// Pure.
int SideRankGroup(const std::vector<THand>& groups, int rank, const TRules& rules);

// --- Turns ----------------------------------------------------------------------------------------
// A lay leaves its seat enough cards: more than one, or fewer when the side has a canasta or the
// lay makes one. Pure.
bool LeavesEnoughCards(int cardsLeft, bool sideHasCanasta, bool layMakesCanasta);
// The seat on turn may end its melding: the points it laid in this turn are none or reach the
// first meld's minimum, and it owes no card it had to lay. Pure.
bool MayEndMelding(int pointsThisTurn, int minFirstMeld, int cardsOwed);
// The cards may be laid as a new group by a seat holding handCount cards (the selection among
// them), whose side has these groups: a meld; black threes only when at most one card stays; a
// hand left with one card or none needs a canasta on the side or makes one; and the side has no
// group of that rank yet (red threes excepted). Pure.
bool NewMeldAllowed(const THand& cards, int handCount, const std::vector<THand>& sideGroups, const TRules& rules);
// The seat holding `hand` can use the top card of the discard pile with `under` cards beneath it:
// with two of its rank, or one and a wild card, while enough cards stay (two, or fewer with a
// canasta on the side), or laid onto one of the side's groups. No top card (rank 0) never. Pure.
bool CanUseTopCard(const THand& hand, TKarte top, int under, const std::vector<THand>& sideGroups, const TRules& rules);
// A wild card anywhere in the pile, or the option, freezes the discard pile. Pure.
bool PileFrozen(const THand& pile, const TRules& rules);

// How the discard pile may be taken. Numbers as the game state stores them.
enum : int { tmNone = 0, tmFrozen = 1, tmFirstMeld = 2, tmNormal = 3 };
struct TPileTake {
    bool frozen = false;
    bool allowed = false;
    int mode = tmNone;  // the way it is taken, tmNone when it may not be
};
// Whether the seat holding `hand` may take the discard pile `pile` (its top card last): never with
// no top card or a stop card on top, nor one card against a last hand card; a frozen pile needs
// the points kept back for it (frozenPoints, negative: none) to reach the first meld's minimum;
// a side that has not melded needs its plan's points (planPoints) to reach it; and the top card must
// be usable. Pure.
TPileTake TakePile(const THand& pile, const THand& hand, bool sideMelded, int frozenPoints, int planPoints,
                   int minFirstMeld, const std::vector<THand>& sideGroups, const TRules& rules);

// The dealer of a new hand by the dealer lists (Zurizud's and Rommé's): at a new match or with
// rule 7 the first dealer's choice (1 random, k + 1 seat k), else by rule 1 random, 2 the seat last
// on turn, 3 the best and 4 the worst standing (asked only then; the lower seat wins a tie), 5 the
// next seat after `previous`, 6 the seat before it. A random dealer is never seat 1, who watches
// the deal; it draws from the program's random source.
int ChooseDealer(int firstDealer, int nextDealer, bool newMatch, int previous, int lastOnTurn, int seats,
                 const std::function<int(int seat)>& standing);

// The minimum points of a side's first meld for its running score: 15 below zero, 50 below 1500,
// 90 below 3000, else 120. Pure.
int FirstMeldMinimum(int runningScore);
// The cards dealt to each seat: the chosen count when one is set (startCards > 0), else 13, 11 with
// two card sets, 13 for three seats, 15 for two, and 13 in a lesson. Pure.
int DealCount(int startCards, int cardSets, int seats, bool lesson);
// The card sets (1..3) that hold every seat's deal (DealCount with the sets reached so far), a card
// for each seat to draw and the up-card, starting from the chosen ones and never beyond three. Pure.
int CardSetsNeeded(int cardSets, int seats, int startCards, bool lesson);

// --- Scoring --------------------------------------------------------------------------------------
// The parts of a meld's value.
enum : int { mvFull = 0, mvCardPoints = 1, mvRedThrees = 2, mvCanasta = 3 };
// A group's value: its card points, the red-three bonus of a red-three group (a bonus for each,
// or the four-threes bonus), and the canasta bonus (natural, mixed or wild); `part` picks one of
// them or all. Pure.
int MeldValue(const THand& cards, int part, const TRules& rules);
// The going-out bonus of a side that went out (concealed: without an earlier meld). Pure.
int GoingOutBonus(bool sideWentOut, bool concealed, const TRules& rules);

// The parts of a side's hand score.
struct THandScore {
    int melds = 0;      // card points of the laid groups (negative without a canasta, if so chosen)
    int redThrees = 0;  // red-three bonus, negative when the side laid no points (unless chosen)
    int canastas = 0;   // canasta bonuses
    int hand = 0;       // card points left in the side's hands (subtracted)
    int goingOut = 0;   // going-out bonus
    int total = 0;
};
// A side's score of a hand from its groups on the table, the cards left in its seats' hands and
// its going-out bonus. Pure.
THandScore ScoreHand(const std::vector<THand>& sideGroups, const std::vector<THand>& sideHands, int goingOut,
                     const TRules& rules);

// The match is over: the rounds limit reached, or a seat's total at the points limit. A limit of 0
// or less, or 99999, is no limit. totals[0] is seat 1. Pure.
bool MatchOver(int roundsPlayed, int roundsLimit, int pointsLimit, const std::vector<int>& totals);

}  // namespace zurizud

#endif
