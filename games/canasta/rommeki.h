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

// The urgency of the running decision (the lay-off rules read it).
extern int32_t RommeUrgency;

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
// The melding of the seat on turn's hand (without the card at position `leaveOut`, 0 none) that
// leaves the least deadwood; the unmelded cards in the Gin state's deadwood hand.
bool GinBestMelds(int leaveOut);

#endif
