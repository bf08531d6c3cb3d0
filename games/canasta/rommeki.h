// The Rommé meld search: every chain of new melds and lay-offs a hand allows, collected in the move
// buffer (`Zugbuffer`). The rules use it for the Gin Rummy knock test (`GinBestMelds`); the
// computer player chooses its moves from the same buffer.
#ifndef ZZ_GAMES_CANASTA_ROMMEKI_H
#define ZZ_GAMES_CANASTA_ROMMEKI_H

#include <string>

#include "core/cards.h"
#include "core/k12.h"
#include "core/parray.h"

// The search's store of move chains (Zug: move): at most 200 chains of at most nine steps.
constexpr int kZugbufferSize = 200;
constexpr int kZugChain = 9;

// One step of a chain: a new meld (kind 0) or a lay-off onto a group (kind 1).
struct TRommeMeldRecord {
    uint8_t kind = 0;
    THand64 cards;
    int32_t target = 0;  // a lay-off's target card in the meld pile (0: a group of the search)
    int32_t group = 0;   // the group of the search's table
    int32_t value = 0;
};

// The steps one search may explore before it ends, whatever it has found by then.
constexpr int kRommeSearchBudget = 1500;

struct TZugEntry {
    PArray<TRommeMeldRecord, 0, kZugChain - 1> records;
    int32_t last = 0;  // index of the last record, 0..8
    int32_t value = 0;
    int32_t cards = 0;
};

struct TZugbuffer {
    PArray<TZugEntry, 1, kZugbufferSize> entries;
    int32_t count = 0;
    std::string text;
};
TZugbuffer& Zugbuffer();

// The search's copy of the meld groups: all sixty, with the counts of side 1 (groups 1..20) and of
// the other sides (21 on).
struct TRommeSearchGroups {
    PArray<THand64, 1, kK12Groups> groups;
    int32_t own = 0;
    int32_t other = 0;
};

// The urgency of the running decision (the lay-off rules read it), per thread as the search is.
extern thread_local int32_t RommeUrgency;

int RommeLayOffWay(const THand64& group, TKarte card);
// Replaces the group by its best extension with the card; false when none is valid. A joker the
// card takes the place of is returned in `freed` (rank 0: none).
bool RommeExtendGroup(THand64& group, TKarte card, TKarte& freed);
bool RommeAILayOffAllowed(TKarte card);
// Appends a record to a copy of the parent entry (0: a new chain); the new entry's number, 0 when
// the buffer is full or the chain too long.
int RommeStoreMove(const TRommeMeldRecord& record, int parent);
void recursivecalc(const THand& hand, const TRommeSearchGroups& groups, int depth, int parent);
void RommeSearchMelds(const THand& hand, int limit);
void RommeSearchSingle(const THand& hand);
// The table's groups as the search sees them.
void RommeCopySearchGroups(TRommeSearchGroups& groups);
// The search over given groups (limit: the depth; single: one-record entries), into this thread's
// buffer.
void RommeSearchOn(const THand& hand, int limit, bool single, const TRommeSearchGroups& groups);
// The melding of the seat on turn's hand (without the card at position `leaveOut`, 0 none) that
// leaves the least deadwood; the unmelded cards in the Gin state's deadwood hand.
bool GinBestMelds(int leaveOut);
// Main thread: when a search the worker finished had exactly these inputs (the table, the seat on
// turn and the running state as they are now), its chains are copied into this thread's buffer and
// the answer is true; else false and nothing changes.
bool RommeTakeSearched(const THand& hand, int limit, bool single);
// GinBestMelds in two halves: the hand it searches, and the best melding taken from the buffer of
// that search.
void GinMeldHand(int leaveOut, THand& hand);
void GinBestFromBuffer(const THand& searched);

// --- The computer player -----------------------------------------------------------------------
// The urgency of the seat's turn: the shorter the other hands and the later the hand, the more
// the seat should lay out now.
int RommeTurnUrgency();
// Takes the entry's first joker out of its first meld when the rest is still a meld.
void RommeSaveJoker(TZugEntry& entry);
// The entry of the buffer to play; false when none (the buffer is then emptied, except in Gin
// Rummy, which takes the first entry).
bool RommeChooseMove(int urgency, TZugEntry& best);
// The card of `cards` (the discardable ones) to discard: the one least likely to complete a meld.
TKarte RommeChooseDiscard(const THand& cards);
// The share of the cards the seat cannot see (the other hands and the stock) that match: suit and
// rank when given (0: any), not of the excluded suits; a joker matches while the pair holds none.
double RommeCompletionChance(int suit, int rank, int excluded1, bool jokerUsed, int seat, int excluded2);
// A comment of the seat on turn: 1 going out with a Hand-Rommé, 2 going out, 3 the first meld.
void RommeSayComment(int kind);
// The reserved flag of the seat's hand position.
bool RommeReserved(int seat, int position);

// What the computer player would do now, without doing it: the selection to submit first (when
// `select`), then the move (kind, a, b). False when it has nothing to do at this step.
struct TRommeChoice {
    bool made = false;
    bool select = false;
    THand selection;
    int kind = 0, a = 0, b = 0;
};
bool RommeDecide(TRommeChoice& choice);

namespace rommeki {
// The seat on turn's move at the flow's current step, submitted as a player's would be.
void AIMove();
// Keeps the seat's known-cards record in step with a move.
void OnMove(int kind, int a, int b);
}  // namespace rommeki

#endif
