/*
 * Holds the state and lookup tables that the game-independent code shares: the global controller,
 * the name tables and, for each game type, slots of callbacks. A game fills its slots through
 * accessors such as GameEntries and TableHooks; the Current... functions then pick the slot for
 * cg.gameType, so changing that one field redirects the later lookups. ClearGameSlots undoes the
 * registrations, while TCG::Reset restores game state and leaves the slots alone. The rest reaches
 * the table piles, through an installed hook or a built-in table, and copies them to and from the
 * controller's records.
 */
#include "core/controller.h"

#include "core/ctlservices.h"
#include "core/icardai.h"
#include "core/k12.h"
#include "core/moveslots.h"
#include "core/outsidehooks.h"
#include "core/prompt.h"
#include "core/results.h"
#include "core/slotof.h"
#include "core/tutorial.h"

TCG cg;
// Separate from cg.seatCount: TCG::Reset sets that member back to 4 but does not touch this
// global.
int32_t SeatCount = 4;
uint8_t MenuButtonMode = 0;
uint8_t aStatus = 0;
int32_t ActionPanelShownTick = 0;

// The object is built at the first call and handed out by reference, so whoever installs a service
// and whoever asks for it share one instance.
TControllerServices& CtlServices() {
    static TControllerServices services;
    return services;
}

// Asks in order of precedence: an installed service decides alone, then the current game's hook,
// and with neither the card is selectable. gameType is unsigned, so the upper bound is the only
// check needed before TableHooks.
bool CardSelectable(const TCardSlot& slot) {
    const TControllerServices& sv = CtlServices();
    if (sv.GameCardSelectable) return sv.GameCardSelectable(slot);
    if (cg.gameType < kGameTypes) {
        const TTableHooks& h = TableHooks(cg.gameType);
        if (h.CardSelectable) return h.CardSelectable(slot);
    }
    return true;
}

namespace {
// The card tools ask the controller which game runs.
int ControllerGameType() {
    return cg.gameType;
}
// The trump test is the current game's own. A game that knows no trumps answers no; any other game
// without a test of its own answers Skat's rule on the Skat record.
// The card tools' trump test asks the game being played; a game without a test of its own knows
// no trumps.
bool ControllerIsTrump(TKarte card) {
    const TGameEntries& entries = CurrentGameEntries();
    return entries.IsTrump ? entries.IsTrump(card) : false;
}
// Exists for its initialiser, which installs both callbacks during static initialisation; the
// value itself carries no information.
const bool kGameTypeInstalled = [] {
    CardRules().GameType = &ControllerGameType;
    CardRules().IsTrump = &ControllerIsTrump;
    return true;
}();
}  // namespace

// --- Game types and names ---------------------------------------------------------------------
int PlayedAsType(int gameType) {
    switch (gameType) {
        case gtSechsundsechzig:
            return gtSchnapsen;
        case gtSiebzehnUndVier:
            return gtBlackjack;
        case gtGinRummy:
            return gtRomme;
        default:
            return gameType;
    }
}

namespace {
struct TFixedName {
    const char* display;  // nullptr: a localised name the shell fills
    const char* internal;
    const char* code;
};
// Rows are indexed by game type, so their order must match the gt... constants: row 10 is "66",
// row 11 "17und4". Only display may be null, because Reset assigns internal and code to strings
// unchecked.
const TFixedName kFixedNames[kGameTypes] = {
    {nullptr, "crazyeights", "crz"},
    {nullptr, "skat", "ska"},
    {"Schwimmen", "schwimmen", "swi"},
    {nullptr, "rummy", "rum"},
    {nullptr, "canasta", "can"},
    {"Doppelkopf", "doppelkopf", "dok"},
    {"Schafkopf", "schafkopf", "shk"},
    {"Schnapsen", "schnapsen", "snp"},
    {"Texas Hold`em Poker", "poker", "pok"},
    {nullptr, "blackjack", "bjk"},
    {"Sechsundsechzig", "66", "66_"},
    {"17 und 4", "17und4", "174"},
    {"Jass", "jass", "jas"},
    {nullptr, "hearts", "hts"},
    {nullptr, "ginrummy", "gin"},
    {nullptr, "war", "war"},
    {nullptr, "gofish", "gof"},
    {nullptr, "oldmaid", "oma"},
};

TGameNameTables MakeNames() {
    TGameNameTables t;
    t.Reset();
    return t;
}
}  // namespace

void TGameNameTables::Reset() {
    for (int i = 0; i <= 18; ++i) {
        display[i].clear();
        internal[i].clear();
        code[i].clear();
    }
    // Stops at 17, so entry 18 stays empty after the clearing above; localised display names stay
    // empty too until they are filled again.
    for (int i = 0; i < kGameTypes; ++i) {
        if (kFixedNames[i].display) display[i] = kFixedNames[i].display;
        internal[i] = kFixedNames[i].internal;
        code[i] = kFixedNames[i].code;
    }
}

void TGameNameTables::CopyEntry(int from, int to) {
    display[to] = display[from];
    internal[to] = internal[from];
    code[to] = code[from];
}

TGameNameTables& GameNames() {
    static TGameNameTables names = MakeNames();
    return names;
}

// Entry 18 is not searched. If CopyEntry has given two types the same internal name, the lower
// type is returned.
int GameTypeByInternalName(const std::string& name) {
    for (int i = 0; i < kGameTypes; ++i)
        if (GameNames().internal[i] == name) return i;
    return -1;
}

// --- Records ----------------------------------------------------------------------------------
TKarte& TPileRecord::k(int i) {
    if (i < 1 || i > kPileSlots) throw ERangeError();
    return karten[i - 1];
}

const TKarte& TPileRecord::k(int i) const {
    if (i < 1 || i > kPileSlots) throw ERangeError();
    return karten[i - 1];
}

// Voice 0 or 7, for example, is stored as 4; the seat is not range-checked here but left to the
// array.
void TCG::SetVoice(int seat, int voice) {
    voices[seat] = (voice >= 1 && voice <= 6) ? voice : 4;
}

void TCG::Reset() {
    // Member by member, so that the shell's thread objects survive a reset of the game state.
    TMPThread* mp = mpThread;
    TAIThread* ai = aiThread;
    gameType = 0;
    // Seat kinds live in these records, so replacing them also turns every seat back to skLocal.
    for (auto& p : piles) p = TPileRecord();
    for (auto& n : seatNames) n.clear();
    savedPickMode = 0;
    seatCount = 4;
    stepValue = 0;
    // Zero is a value SetVoice never stores: it would turn it into 4.
    for (auto& v : voices) v = 0;
    gs = TGameState();
    humanPlace = 0;
    mpThread = mp;
    aiThread = ai;
}

// --- Entry slots ------------------------------------------------------------------------------
namespace {
// Function-local statics are built on first use, so a game that registers during static
// initialisation in another source file still finds its table constructed.
PArray<TGameEntries, 0, kGameTypes - 1>& EntrySlots() {
    static PArray<TGameEntries, 0, kGameTypes - 1> slots;
    return slots;
}
PArray<TTableHooks, 0, kGameTypes - 1>& HookSlots() {
    static PArray<TTableHooks, 0, kGameTypes - 1> slots;
    return slots;
}
PArray<std::function<void()>, 0, kGameTypes - 1>& OutsideHooksResets() {
    static PArray<std::function<void()>, 0, kGameTypes - 1> resets;
    return resets;
}
PArray<TFlightHooks, 0, kGameTypes - 1>& FlightSlots() {
    static PArray<TFlightHooks, 0, kGameTypes - 1> slots;
    return slots;
}
PArray<TMoveEntries, 0, kGameTypes - 1>& MoveSlots() {
    static PArray<TMoveEntries, 0, kGameTypes - 1> slots;
    return slots;
}
}  // namespace

TFlightHooks& FlightHooks(int gameType) {
    return FlightSlots()[gameType];
}

TMoveEntries& MoveEntries(int gameType) {
    return MoveSlots()[gameType];
}

const TFlightHooks& CurrentFlightHooks() {
    return SlotOrEmpty<TFlightHooks, FlightHooks>(cg.gameType);
}

const TMoveEntries& CurrentMoveEntries() {
    return SlotOrEmpty<TMoveEntries, MoveEntries>(cg.gameType);
}

void ClearMoveSlots() {
    for (auto& h : FlightSlots())
        h = TFlightHooks();
    for (auto& e : MoveSlots())
        e = TMoveEntries();
}

TGameEntries& GameEntries(int gameType) {
    return EntrySlots()[gameType];
}

TTableHooks& TableHooks(int gameType) {
    return HookSlots()[gameType];
}

// Registering again for the same type replaces the earlier callback without running it.
void SetOutsideHooksReset(int gameType, std::function<void()> reset) {
    OutsideHooksResets()[gameType] = std::move(reset);
}

void ResetOutsideHooks() {
    for (auto& reset : OutsideHooksResets()) {
        if (reset)
            reset();
        // Dropping the callback makes it run once per registration; a second ResetOutsideHooks
        // finds nothing to do.
        reset = nullptr;
    }
}

void ClearGameSlots() {
    for (auto& e : EntrySlots()) e = TGameEntries();
    for (auto& h : HookSlots()) h = TTableHooks();
    // What the games install beside their slots goes too: the meld container's questions, the
    // computer-player factories, and the records of a game's own that it resets itself.
    K12Hooks() = TK12Hooks();
    for (int type = 0; type < kGameTypes; ++type)
        CardAIFactory(type) = TCardAIFactory();
    // Runs after the entry and table hook slots are emptied but before ClearMoveSlots, so a
    // callback can no longer reach its game's entries through them.
    ResetOutsideHooks();
    ClearMoveSlots();
    // What the games put into the results and the lessons goes with their slots.
    ClearGameResultHooks();
    ClearTutorialGameRows();
}

const TGameEntries& CurrentGameEntries() {
    return SlotOrEmpty<TGameEntries, GameEntries>(cg.gameType);
}

const TTableHooks& CurrentTableHooks() {
    return SlotOrEmpty<TTableHooks, TableHooks>(cg.gameType);
}

std::string GameTrickPointsText(int pile) {
    // Checked here because TableHooks throws for a type outside the slots, whereas this function
    // answers with an empty text.
    if (cg.gameType >= kGameTypes)
        return std::string();
    const TTableHooks& hooks = TableHooks(cg.gameType);
    return hooks.TrickPointsText ? hooks.TrickPointsText(pile) : std::string();
}

// --- Table piles ------------------------------------------------------------------------------
std::function<TSpieler&(int n)> TablePileHook;

// The built-in table keeps its cards between calls and is independent of the hook's: installing or
// removing the hook switches tables without moving any cards.
TSpieler& TablePile(int n) {
    if (TablePileHook) return TablePileHook(n);
    static PArray<TSpieler, 1, kPileRecords> ownTable;
    return ownTable[n];
}

int PileSlotOf(int n, TKarte card) {
    if (n < 1 || n > kPileRecords) return 0;
    const TSpieler& pile = TablePile(n);
    // Stops at kPileSlots even if the count claims more. With duplicates, as in a game with two
    // decks, the lowest matching slot wins.
    for (int i = 1; i <= pile.anzahl && i <= kPileSlots; ++i)
        if (ksame(pile.slot(i).karte, card)) return i;
    return 0;
}

void CopyPileToRecord(TPileRecord& record, const TSpieler& pile) {
    // Limits the loop to the array: a count of -1 copies nothing, and one above kPileSlots copies
    // kPileSlots cards. Record entries beyond n keep their old cards, so readers must go by
    // anzahl.
    const int n = pile.anzahl < 0 ? 0 : (pile.anzahl > kPileSlots ? kPileSlots : pile.anzahl);
    for (int i = 0; i < n; ++i) record.karten[i] = pile.karten[i].karte;
    record.anzahl = pile.anzahl;
    // kind is deliberately absent from the copy: it belongs to the seat, and a table pile does not
    // supply it.
    record.nummer = pile.nummer;
}

void CopyRecordToPile(TSpieler& pile, const TPileRecord& record) {
    const int n = record.anzahl < 0 ? 0 : (record.anzahl > kPileSlots ? kPileSlots : record.anzahl);
    // Only the card in each slot is replaced; whatever else the slot holds stays as it was.
    for (int i = 0; i < n; ++i) pile.karten[i].karte = record.karten[i];
    pile.anzahl = record.anzahl;
    pile.nummer = record.nummer;
}
