// The Schnapsen computer player ("ki": künstliche Intelligenz, the computer player): a
// breadth-first search over a tree of simulated card play, held in one pool of nodes that is
// allocated once and reused by every search. With the program's computer-player worker the search
// runs there, its slices in a row, while the table goes on; without one it is spread over frames
// in slices. Level 3 searches with the real unseen cards; levels 1 and 2 guess them. While the
// local player points at a card, the search already works out the computer's answer to it.
#ifndef ZZ_GAMES_TRICK_SCHNAPSENKI_H
#define ZZ_GAMES_TRICK_SCHNAPSENKI_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/cards.h"

constexpr int kBaumSlots = 200001;      // nodes of the pool ("Baum": tree)
constexpr int kBaumNodeLimit = 199999;  // nodes one search may allocate
constexpr int kBaumMaxChildren = 11;
constexpr int32_t kBaumNone = -1;  // no node

// Turn flags of a node.
enum : uint8_t { btOpponent = 0, btSearcher = 1, btDecided = 2, btUnknown = 3 };
// Search states.
enum : int { bsIdle = 0, bsFirstPhase = 1, bsSecondPhase = 2, bsDone = 3 };

// A hand or the talon as the table shows it: more places than any hand or talon of the two games
// holds.
constexpr int kBaumHandSize = 12;
struct BaumHand {
    TKarte16 cards[kBaumHandSize];
    int8_t anz = 0;
};

// The searched position as the table has it (after the pointed card of a look-ahead): the root of
// the tree, read back to play the chosen card. The tree's own nodes use the compact BaumPosition.
struct BaumState {
    uint8_t player = 0;  // the seat that made this node's move
    uint8_t toMove = 0;  // the seat that moves next
    uint8_t leads = 0;   // this node's card starts a trick (the root: the next card starts one)
    TKarte16 card;
    uint8_t closer = 0;
    uint8_t strict = 0;
    int16_t trickPoints[2] = {};
    int16_t marriagePoints[2] = {};
    TKarte16 first, second;  // the current trick
    uint8_t cardsInTrick = 0;
    uint8_t trickWinner = 0;  // winner of the trick this node's card completed
    BaumHand hands[2];
    BaumHand talon;  // the last card is the top, drawn first
};

// The game state after a node's move, compact: every card a search can meet has a place ("slot")
// in the search's card table, numbered in the order the cards come into a hand (both hands as
// they are at the root, then the talon from its top, then the open trump card). A hand is then a
// set of slots, and its cards in slot order are the hand's cards in the order of the table's hand:
// playing a card clears its bit, a draw sets one. The pool keeps a position only for a node that
// has children, which are played from it.
struct BaumPosition {
    uint64_t hands[2] = {};  // bit s: the card of slot s is in that seat's hand
    int16_t trickPoints[2] = {};
    int16_t marriagePoints[2] = {};
    TKarte16 first, second;  // the current trick
    uint8_t anz[2] = {};     // cards in each hand
    uint8_t talon = 0;       // cards left in the talon
    uint8_t toMove = 0;      // the seat that moves next
    uint8_t closer = 0;
    uint8_t strict = 0;
    uint8_t cardsInTrick = 0;
    uint8_t trickWinner = 0;  // winner of the trick the node's card completed
    uint8_t depth = 0;        // plies from the root to the node it belongs to
};

// One node: its move, its place in the tree and its values. Until its move is applied it carries
// its parent's values, turn flags and position.
struct BaumNode {
    int32_t parent = kBaumNone;
    int32_t bestChild = kBaumNone;
    int32_t firstChild = kBaumNone;  // a node's children are created together, one after another
    int32_t index = 0;
    int32_t state = kBaumNone;  // its position in the pool's positions, kept once it has children
    float win = 0;
    float avg = 0;
    uint8_t childCount = 0;
    uint8_t madeBy = 0;  // the parent's turn flag when this move was made; 3 in the root
    uint8_t turn = 0;    // turn flag: who moves next, or decided
    uint8_t depth = 0;   // plies from the root
    uint8_t move = 0;    // hand index 1.. of the card played, 0 closing the talon, 100 the root
    uint8_t applied = 0;  // the node's move has been applied and evaluated
    uint8_t strict = 0;   // strict play after its move (its parent's until it is applied)
};

// The pool: every search builds its tree here; nothing is allocated while a search runs.
class tBaumBuilder {
public:
    tBaumBuilder();
    ~tBaumBuilder();
    tBaumBuilder(const tBaumBuilder&) = delete;
    tBaumBuilder& operator=(const tBaumBuilder&) = delete;
    int nodesUsed = 0;
    BaumNode* nodes;  // kBaumSlots records; node 0 is the root
    int32_t* queue;   // kBaumSlots node indices, first in first out ("BaumQueue")
    // kBaumSlots positions; position 0 is the root's. A node's move is applied on the first free
    // one, which it keeps when it gets children.
    BaumPosition* positions;
    int positionsUsed = 0;
    BaumState root;  // the root's position as the table has it
    const BaumState& rootState() const { return root; }
    BaumState& rootState() { return root; }
    int open = 0;       // queue entries not yet taken
    int queueHead = 0;  // position of the next entry to take
    int secondPhaseCount = 0;
    int openAtPhaseChange = 0;
    int depthReached = 0;
    int depthTarget = 0;
    int shownOpen = 0, shownOpenAtPhaseChange = 0, shownSecondPhaseCount = 0;
    int processed = 0;
    int dropped = 0;
    int time = 0;  // milliseconds spent in this search's slices
    int state = bsIdle;
    int backupNext = -1;  // the next node to back up once the tree is built, -1 none
    int timeLimit = 200;
    int nodeLimit = kBaumNodeLimit;
};

// The one pool; created by the first Schnapsen search.
void SchnapsenAICreatePool();
tBaumBuilder* SchnapsenAIPool();
void SchnapsenAIReset();
bool SchnapsenAISearchDone();
bool SchnapsenAISearchPending();
int SchnapsenAISeat();

void BaumStartSearch(tBaumBuilder& pool, int depth);
bool BaumBuildRoot(tBaumBuilder& pool);
void BaumSearchSlice(tBaumBuilder& pool);
void BaumApplyRealCard(tBaumBuilder& pool, BaumNode& node, BaumState& state, int slot);
void BaumBackup(tBaumBuilder& pool, BaumNode& node);
bool BaumNodeBetter(const BaumNode& a, const BaumNode& b);
void BaumBestChild(const tBaumBuilder& pool, BaumNode& best);
void BaumStatsText(const tBaumBuilder& pool, bool comma, std::string& text);
void BaumShowResult();
void BaumDumpTree(const tBaumBuilder& pool, std::string& text);
// Nodes one slice may process at the frame rate f (frames per second).
int BaumSliceBudget(double f);

// The info panel's text of the search while the developer's info panel is shown.
const std::string& SchnapsenAIInfoText();

// What the search takes from its surroundings; unset entries use the program's own.
struct TSchnapsenAIServices {
    std::function<double()> FrameRate;  // frames per second
    std::function<bool()> DebugTexts;   // the developer's info panel is on
    // The millisecond clock of the search's time limit on the computer-player worker (unset: the
    // steady clock); called on the worker.
    std::function<uint32_t()> WorkerClock;
};
TSchnapsenAIServices& SchnapsenAIServices();

// Starts the look-ahead for `card` of `seat` (or, with card 0, cancels it and searches for the
// seat on turn); the same card again changes nothing.
void SchnapsenRunAISearch(int card, int seat);
// The answer preview of an action button: while seat 1 is on turn, the look-ahead gives way.
void SchnapsenAnswerPreview(int questionCode);
// The frame's step: the look-ahead advances one slice while the local player is on turn.
void SchnapsenAIFrame();

namespace schnapsenki {
// One call per frame while the computer seat owes a move: starts a search, runs a slice, or
// submits the chosen move.
void AIMove();
}  // namespace schnapsenki

#endif
