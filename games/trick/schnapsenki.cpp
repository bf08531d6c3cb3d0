// The Schnapsen computer player: the search pool, the tree search in slices, and the turn with
// its look-ahead on the card the local player points at.
#include "games/trick/schnapsenki.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>

#include "core/cardnames.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/prompt.h"
#include "core/workers.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/trick/schnapsen.h"
#include "platform/ticks.h"
#include "table/glu.h"

namespace {
std::unique_ptr<tBaumBuilder> gPool;
std::string gInfoText;

// What one search holds fixed while it runs: the seat it plays for and the rules of the deal.
struct TSearchRules {
    int seat = 2;
    int trump = 0;
    bool sixtySix = false;
    bool closingAllowed = true;
    bool hasTrumpCard = false;
    TKarte16 trumpCard;  // the open trump card, taken by the loser of the last draw
    // The search's card table (see BaumPosition): every card its positions can hold, by slot.
    static constexpr int kSlots = 3 * kBaumHandSize + 1;  // both hands, the talon, the trump card
    TKarte16 deck[kSlots];
    uint64_t partners[kSlots] = {};  // a queen's or king's marriage partners in the table
    int talonSlot = 0;               // slot of the talon's top card; the cards under it follow
    int talonCount = 0;              // the talon's cards at the root
    int trumpSlot = 0;               // slot of the open trump card
};
TSearchRules gRules;

int Other(int seat) {
    return seat % 2 + 1;
}
int Count(int pile) {
    return TablePile(pile).anzahl;
}
uint32_t Ticks() {
    return plat::GetTickCount();
}

// --- The search on the computer-player worker -----------------------------------------------------
// With the program's worker running, a search is built on the main thread (its root, with every
// random guess drawn there) and then handed to the worker, which runs all its slices in a row on
// the pool; the main thread leaves the pool alone until the worker is done with it and then takes
// the result up as the last slice would have. A search given up (a reset, another pointed card)
// is claimed before it begins, or stopped at its next node and waited for.
struct TPoolJob {
    std::mutex mutex;
    std::condition_variable over;
    bool begun = false;
    bool ended = false;
    std::atomic<bool> cancel{false};
    int budget = 0;  // nodes per slice, fixed at the hand-over
};
std::shared_ptr<TPoolJob> gJob;  // main thread: the search the worker holds, if any
thread_local bool tOnWorker = false;
thread_local int tBudget = 0;
thread_local const std::atomic<bool>* tCancel = nullptr;

// The clock of the search's time limit: the worker's own, never the main thread's tick source.
uint32_t SliceTicks() {
    if (!tOnWorker)
        return Ticks();
    const TSchnapsenAIServices& sv = SchnapsenAIServices();
    if (sv.WorkerClock)
        return sv.WorkerClock();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}
TKarte16 C16(TKarte k) {
    return TKarte16{k.rank, k.suit};
}
int Points(TKarte16 c) {
    static const int kByRank[9] = {0, 0, 0, 0, 2, 3, 4, 10, 11};
    return c.rank <= 8 ? kByRank[c.rank] : 0;
}
bool Same(TKarte16 a, TKarte16 b) {
    return a.rank == b.rank && a.suit == b.suit;
}

// The compact hands (the search's own and THand25), read and written directly: the search touches
// them for every node. A full hand drops the card added.
template <class Hand>
void Add(Hand& h, TKarte16 c) {
    if (h.anz < static_cast<int>(std::size(h.cards)))
        h.cards[h.anz++] = c;
}
template <class Hand>
void RemoveAt(Hand& h, int i) {  // 0-based
    for (int k = i; k + 1 < h.anz; ++k)
        h.cards[k] = h.cards[k + 1];
    --h.anz;
}
template <class Hand>
int Find(const Hand& h, TKarte16 c) {  // 0-based, -1 none
    for (int i = 0; i < h.anz; ++i)
        if (Same(h.cards[i], c))
            return i;
    return -1;
}

// The compact hands of the positions, sets of the card table's slots.
uint64_t SlotBit(int slot) {
    return uint64_t{1} << slot;
}
// The slot of the card at `index` (0-based) of the hand; the hand holds more cards than that.
int NthSlot(uint64_t hand, int index) {
    for (int i = 0; i < index; ++i)
        hand &= hand - 1;
    return std::countr_zero(hand);
}
// A full hand drops the card added, as a hand of the table's places would.
void AddSlot(BaumPosition& p, int seat, int slot) {
    if (p.anz[seat - 1] < kBaumHandSize) {
        p.hands[seat - 1] |= SlotBit(slot);
        ++p.anz[seat - 1];
    }
}
// The talon's top card goes to `seat`.
void DrawTop(BaumPosition& p, int seat) {
    AddSlot(p, seat, gRules.talonSlot + gRules.talonCount - p.talon);
    --p.talon;
}
void FromPile(BaumHand& h, int pile) {
    h = BaumHand();
    const TSpieler& p = TablePile(pile);
    for (int i = 1; i <= p.anzahl && i <= kPileSlots; ++i)
        Add(h, C16(p.slot(i).karte));
}

// The follow rules under strict play on a hand answering `led`: what the hand holds decides which
// of its cards may be played.
struct TFollow {
    bool higher = false, suit = false, trumps = false;
    TFollow(TKarte16 led, uint64_t hand) {
        for (; hand != 0; hand &= hand - 1) {
            const TKarte16 k = gRules.deck[std::countr_zero(hand)];
            higher = higher || (k.suit == led.suit && k.rank > led.rank);
            suit = suit || k.suit == led.suit;
            trumps = trumps || k.suit == gRules.trump;
        }
    }
    bool Allows(TKarte16 card, TKarte16 led) const {
        if (higher)
            return card.suit == led.suit && card.rank > led.rank;
        if (suit)
            return card.suit == led.suit;
        if (trumps)
            return card.suit == gRules.trump;
        return true;
    }
};

int TrickWinner(TKarte16 first, TKarte16 second, int seatOfSecond) {
    const bool secondWins = (second.suit == first.suit && second.rank > first.rank) ||
                            (second.suit == gRules.trump && first.suit != gRules.trump);
    return secondWins ? seatOfSecond : Other(seatOfSecond);
}

uint8_t ToggleTurn(uint8_t t) {
    return t == btSearcher ? btOpponent : t == btOpponent ? btSearcher : btUnknown;
}

// Plays the card at `index` (0-based) of `seat`'s hand on the position: the trick, its completion
// with the draws, and a marriage announced with a led card (`leads`: the card starts a trick).
// `turnBefore` is the turn flag the move was made under; `turn` receives the flag after it.
[[gnu::always_inline]] inline TKarte16 PlayCard(BaumPosition& n, uint8_t& turn, int seat, int index, bool leads,
                                                uint8_t turnBefore) {
    uint64_t& hand = n.hands[seat - 1];
    const int slot = NthSlot(hand, index);
    const TKarte16 card = gRules.deck[slot];
    n.toMove = static_cast<uint8_t>(Other(seat));
    turn = ToggleTurn(turnBefore);
    n.trickWinner = 0;
    if (leads) {
        n.first = card;
        n.cardsInTrick = 1;
    } else {
        n.second = card;
        n.cardsInTrick = 2;
    }
    hand &= ~SlotBit(slot);
    --n.anz[seat - 1];
    if (n.cardsInTrick == 2) {
        const int w = TrickWinner(n.first, n.second, seat);
        n.trickWinner = static_cast<uint8_t>(w);
        n.toMove = static_cast<uint8_t>(w);
        turn = w == gRules.seat ? btSearcher : btOpponent;
        n.cardsInTrick = 0;
        n.trickPoints[w - 1] = static_cast<int16_t>(n.trickPoints[w - 1] + Points(n.first) + Points(n.second));
        if (!n.strict && n.talon > 0) {
            DrawTop(n, w);
            if (n.talon > 0)
                DrawTop(n, Other(w));
            else if (gRules.hasTrumpCard)
                AddSlot(n, Other(w), gRules.trumpSlot);
            if (n.talon == 0)
                n.strict = 1;
        }
    } else if (leads && (card.rank == rkQueen || card.rank == rkKing)) {
        if ((hand & gRules.partners[slot]) != 0)
            n.marriagePoints[seat - 1] = static_cast<int16_t>(n.marriagePoints[seat - 1] + (card.suit == gRules.trump ? 40 : 20));
    }
    return card;
}

// Wins and losses of the seat the search plays for, sooner being better; undecided positions by
// the difference of the Augen.
void Evaluate(BaumNode& node, BaumPosition& n) {
    const int s = gRules.seat - 1, o = Other(gRules.seat) - 1;
    int w = 0;
    if (n.trickPoints[0] + n.marriagePoints[0] >= kSnpAugenToWin)
        w = 1;
    if (n.trickPoints[1] + n.marriagePoints[1] >= kSnpAugenToWin)
        w = 2;
    if (n.anz[0] == 0 && n.anz[1] == 0 && n.trickWinner != 0 && w == 0) {
        if (n.closer == 0) {
            w = n.trickWinner;
            int16_t& m = n.marriagePoints[w - 1];
            if (gRules.sixtySix)
                m = static_cast<int16_t>(m + 10);
            else
                m = static_cast<int16_t>(std::max(0, 100 - (m + n.trickPoints[w - 1])));
        } else {
            w = n.closer == gRules.seat ? o + 1 : s + 1;
        }
    }
    const float v = n.strict && n.closer ? 2.0f : 1.0f;
    const float d =
        static_cast<float>((n.trickPoints[s] + n.marriagePoints[s]) - (n.trickPoints[o] + n.marriagePoints[o])) * 0.01f;
    const float depth = static_cast<float>(node.depth) * 0.01f;
    if (w == s + 1) {
        node.win = node.avg = v - depth + d;
        node.turn = btDecided;
    } else if (w == o + 1) {
        node.win = node.avg = -v + depth + d;
        node.turn = btDecided;
    } else {
        node.win = node.avg = (n.strict && n.closer == gRules.seat) ? -0.5f : d;
    }
}

double FrameRate() {
    const TSchnapsenAIServices& sv = SchnapsenAIServices();
    if (sv.FrameRate)
        return sv.FrameRate();
    const TQLXApplication* app = QLXApp();
    return app ? app->info.fps : 0.0;
}

bool DebugTexts() {
    const TSchnapsenAIServices& sv = SchnapsenAIServices();
    if (sv.DebugTexts)
        return sv.DebugTexts();
    TQLXApplication* app = QLXApp();
    return app && app->input.InfoPanelSwitch() != 0;
}

int Level(int seat) {
    return seat >= 1 && seat <= kMaxSeats ? cg.gs.setup[seat].level : 3;
}

void Submit(int kind, int b) {
    cg.SubmitMove(kind, 0, b, nullptr, false, false);
}

// The searched position is the table's: the seat on turn, the trick and the number of cards in
// the searching seat's hand. A look-ahead answer computed for another card than the one played
// (a click without a hover, a card played for the player when its time ran out) fails here.
bool RootMatchesTable(const BaumState& root, int seat) {
    if (root.toMove != seat || cg.gs.akspieler != seat || root.hands[seat - 1].anz != Count(seat))
        return false;
    const TSpieler& trick = TablePile(kSnpTrick);
    if (root.cardsInTrick != trick.anzahl)
        return false;
    if (trick.anzahl >= 1 && !Same(root.first, C16(trick.slot(1).karte)))
        return false;
    return true;
}

// Without a search result: now and then the first button, else the first card the table allows.
void Fallback(int seat) {
    const TPromptRecord& q = cg.gs.prompt;
    if (q.answerCount > 0 && RandomReal() > 0.9) {
        Submit(mkAnswer, q.codes[1]);
        return;
    }
    if (q.playExpected && seat >= 1 && seat <= 2) {
        const TSpieler& hand = TablePile(seat);
        for (int i = 1; i <= hand.anzahl && i <= kPileSlots; ++i)
            if (CardSelectable(hand.slot(i))) {
                Submit(mkPlayCard, i);
                return;
            }
    }
    if (q.takeExpected) {
        const int n = Count(q.takePile);
        if (n > 0)
            Submit(mkTakeCard, Random(n) + 1);
    }
}

void StartSearch() {
    tBaumBuilder& pool = *SchnapsenAIPool();
    const int level = Level(SchnapsenAISeat());
    pool.timeLimit = level == 2 ? 150 : level == 1 ? 100 : 200;
    pool.nodeLimit = kBaumNodeLimit;
    BaumStartSearch(pool, SchnapsenSt().variant ? 8 : 10);
}

std::string Number(double v) {
    return std::to_string(static_cast<long>(std::nearbyint(v)));
}
}  // namespace

namespace {
void BackupNode(tBaumBuilder& pool, BaumNode& x);

// A search at its end: the info panel's tree, and the look-ahead's card is answered.
void SearchEnded() {
    BaumShowResult();
    SchnapsenState& st = SchnapsenSt();
    st.lookAheadSeat = 0;
    st.lookAheadCard = 0;
}

// Main thread: true while the worker still holds the pool; a search it finished is taken up.
bool WorkerBusy() {
    if (!gJob || tOnWorker)
        return false;
    {
        std::lock_guard<std::mutex> lock(gJob->mutex);
        if (!gJob->ended)
            return true;
    }
    gJob.reset();
    if (gPool && gPool->state == bsDone)
        SearchEnded();
    return false;
}

// Main thread: the worker's search is given up; when this returns the pool is the main thread's.
void StopWorkerSearch() {
    if (!gJob)
        return;
    {
        std::unique_lock<std::mutex> lock(gJob->mutex);
        gJob->cancel.store(true, std::memory_order_relaxed);
        if (!gJob->begun)
            gJob->ended = true;
        gJob->over.wait(lock, [] { return gJob->ended; });
    }
    gJob.reset();
}

// Main thread: hands the search begun on the pool to the worker; false (the search stays here)
// when the program has none.
bool HandOver(tBaumBuilder& pool) {
    TAIThread* worker = cg.aiThread;
    if (!worker || worker->Terminated() || gJob)
        return false;
    auto job = std::make_shared<TPoolJob>();
    job->budget = BaumSliceBudget(FrameRate());
    tBaumBuilder* at = &pool;
    const bool posted = worker->Post([job, at] {
        {
            std::lock_guard<std::mutex> lock(job->mutex);
            if (job->cancel.load(std::memory_order_relaxed)) {
                job->ended = true;
                job->over.notify_all();
                return;
            }
            job->begun = true;
        }
        tOnWorker = true;
        tBudget = job->budget;
        tCancel = &job->cancel;
        while ((at->state == bsFirstPhase || at->state == bsSecondPhase) &&
               !job->cancel.load(std::memory_order_relaxed))
            BaumSearchSlice(*at);
        tOnWorker = false;
        tCancel = nullptr;
        std::lock_guard<std::mutex> lock(job->mutex);
        job->ended = true;
        job->over.notify_all();
    });
    if (!posted)
        return false;
    gJob = job;
    return true;
}
}  // namespace

// --- The pool -----------------------------------------------------------------------------------
// Zeroed memory is a valid node (every field a number) and the system hands it out untouched, so
// creating the pool costs no time; its pages are filled as searches first reach them.
tBaumBuilder::tBaumBuilder()
    : nodes(static_cast<BaumNode*>(std::calloc(kBaumSlots, sizeof(BaumNode)))),
      queue(static_cast<int32_t*>(std::calloc(kBaumSlots, sizeof(int32_t)))),
      positions(static_cast<BaumPosition*>(std::calloc(kBaumSlots, sizeof(BaumPosition)))) {
    if (!nodes || !queue || !positions) {
        std::free(nodes);
        std::free(queue);
        std::free(positions);
        throw std::bad_alloc();
    }
}

tBaumBuilder::~tBaumBuilder() {
    std::free(nodes);
    std::free(queue);
    std::free(positions);
}

void SchnapsenAICreatePool() {
    if (!gPool)
        gPool = std::make_unique<tBaumBuilder>();
    gPool->state = bsIdle;
}

tBaumBuilder* SchnapsenAIPool() {
    if (!gPool)
        SchnapsenAICreatePool();
    return gPool.get();
}

void SchnapsenAIReset() {
    WorkerBusy();
    StopWorkerSearch();
    if (gPool)
        gPool->state = bsIdle;
}

bool SchnapsenAISearchDone() {
    if (WorkerBusy())
        return false;
    return gPool && gPool->state == bsDone;
}

bool SchnapsenAISearchPending() {
    WorkerBusy();
    const SchnapsenState& st = SchnapsenSt();
    return st.lookAheadSeat >= 1 && st.lookAheadCard >= 1;
}

int SchnapsenAISeat() {
    return SchnapsenAISearchPending() ? 2 : cg.gs.akspieler;
}

TSchnapsenAIServices& SchnapsenAIServices() {
    static TSchnapsenAIServices services;
    return services;
}

const std::string& SchnapsenAIInfoText() {
    return gInfoText;
}

// --- The search ---------------------------------------------------------------------------------
namespace {
// What the building of the tree changes in the pool, held apart from it while nodes are processed:
// a write to a node could be a write to the pool's counters as far as the compiler knows, so it
// would read them from memory again after each one. Taken from the pool and put back around a
// run of nodes.
struct TTreeCursor {
    BaumNode* nodes;
    int32_t* queue;
    BaumPosition* positions;
    int limit;  // nodes the search may allocate, within the pool
    int nodesUsed, positionsUsed, queueHead, open, dropped, depthReached;
    explicit TTreeCursor(const tBaumBuilder& pool)
        : nodes(pool.nodes),
          queue(pool.queue),
          positions(pool.positions),
          limit(std::min(pool.nodeLimit, kBaumSlots)),
          nodesUsed(pool.nodesUsed),
          positionsUsed(pool.positionsUsed),
          queueHead(pool.queueHead),
          open(pool.open),
          dropped(pool.dropped),
          depthReached(pool.depthReached) {}
    void PutBack(tBaumBuilder& pool) const {
        pool.nodesUsed = nodesUsed;
        pool.positionsUsed = positionsUsed;
        pool.queueHead = queueHead;
        pool.open = open;
        pool.dropped = dropped;
        pool.depthReached = depthReached;
    }
};

inline void Expand(TTreeCursor& pool, BaumNode& n, const BaumPosition& s, int depth);

// What the table's form and the compact position hold alike: whose move it is, the closed talon,
// the trick and the points; copied from either one to the other.
template <class From, class To>
void CopyTrickAndPoints(const From& from, To& to) {
    to.toMove = from.toMove;
    to.closer = from.closer;
    to.strict = from.strict;
    to.cardsInTrick = from.cardsInTrick;
    to.trickWinner = from.trickWinner;
    to.first = from.first;
    to.second = from.second;
    for (int s = 0; s < 2; ++s) {
        to.trickPoints[s] = from.trickPoints[s];
        to.marriagePoints[s] = from.marriagePoints[s];
    }
}

// The search's card table taken from the position as the table has it, and that position in the
// table's slots. Both hands come first in their order, then the talon from its top: a card comes
// into a hand after every card that is in it, so slot order stays hand order.
void ToPosition(const BaumState& state, BaumPosition& p) {
    TSearchRules& r = gRules;
    int n = 0;
    for (int s = 0; s < 2; ++s) {
        const BaumHand& hand = state.hands[s];
        p.hands[s] = 0;
        p.anz[s] = static_cast<uint8_t>(hand.anz);
        for (int i = 0; i < hand.anz; ++i) {
            r.deck[n] = hand.cards[i];
            p.hands[s] |= SlotBit(n++);
        }
    }
    r.talonSlot = n;
    r.talonCount = state.talon.anz;
    for (int i = state.talon.anz - 1; i >= 0; --i)
        r.deck[n++] = state.talon.cards[i];
    r.trumpSlot = n;
    r.deck[n++] = r.trumpCard;
    for (int a = 0; a < n; ++a) {
        const TKarte16 c = r.deck[a];
        r.partners[a] = 0;
        if (c.rank != rkQueen && c.rank != rkKing)
            continue;
        const TKarte16 partner{static_cast<uint8_t>(c.rank == rkQueen ? rkKing : rkQueen), c.suit};
        for (int b = 0; b < n; ++b)
            if (Same(r.deck[b], partner))
                r.partners[a] |= SlotBit(b);
    }
    p.talon = static_cast<uint8_t>(state.talon.anz);
    p.depth = 0;
    CopyTrickAndPoints(state, p);
}

// The position written back into the table's form; the talon's cards left are its bottom ones.
void FromPosition(const BaumPosition& p, BaumState& state) {
    for (int s = 0; s < 2; ++s) {
        BaumHand& hand = state.hands[s];
        hand.anz = 0;
        for (uint64_t h = p.hands[s]; h != 0; h &= h - 1)
            hand.cards[hand.anz++] = gRules.deck[std::countr_zero(h)];
    }
    state.talon.anz = static_cast<int8_t>(p.talon);
    CopyTrickAndPoints(p, state);
}
}  // namespace

void BaumStartSearch(tBaumBuilder& pool, int depth) {
    pool.time = 0;
    pool.processed = 0;
    pool.dropped = 0;
    pool.shownOpen = pool.shownOpenAtPhaseChange = pool.shownSecondPhaseCount = 0;
    pool.state = bsFirstPhase;
    pool.backupNext = -1;
    pool.depthTarget = depth + (SchnapsenAISearchPending() ? 1 : 0);
    BaumBuildRoot(pool);
}

bool BaumBuildRoot(tBaumBuilder& pool) {
    const SchnapsenState& st = SchnapsenSt();
    const int seat = SchnapsenAISeat();
    const int opponent = Other(seat);
    gRules.seat = seat;
    gRules.trump = st.trumpSuit;
    gRules.sixtySix = st.variant != 0;
    gRules.closingAllowed = st.closingAllowed != 0;
    gRules.hasTrumpCard = Count(kSnpTrump) > 0;
    gRules.trumpCard = gRules.hasTrumpCard ? C16(TablePile(kSnpTrump).slot(1).karte) : TKarte16();
    pool.nodesUsed = 1;
    pool.positionsUsed = 1;
    pool.open = pool.queueHead = pool.secondPhaseCount = pool.openAtPhaseChange = pool.depthReached = 0;

    BaumNode& node = pool.nodes[0];
    node = BaumNode();
    node.index = 0;
    node.state = 0;
    node.madeBy = btUnknown;
    node.turn = btSearcher;
    node.depth = 0;
    node.move = 100;
    node.applied = 1;
    BaumState& root = pool.root;
    root = BaumState();
    root.player = root.toMove = static_cast<uint8_t>(seat);
    root.strict = st.strict;
    root.closer = static_cast<uint8_t>(st.closed ? st.closer : 0);
    const TSpieler& trick = TablePile(kSnpTrick);
    root.cardsInTrick = static_cast<uint8_t>(std::min(trick.anzahl, 2));
    root.leads = trick.anzahl == 0;
    if (trick.anzahl >= 1)
        root.first = C16(trick.slot(1).karte);
    if (trick.anzahl >= 2)
        root.second = C16(trick.slot(2).karte);
    for (int s = 1; s <= 2; ++s) {
        FromPile(root.hands[s - 1], s);
        root.trickPoints[s - 1] = static_cast<int16_t>(SchnapsenPilePoints(s + 6));
        root.marriagePoints[s - 1] = static_cast<int16_t>(st.marriagePoints[s - 1]);
    }
    FromPile(root.talon, kSnpTalon);

    // The unseen cards: the talon from its bottom card up, then the opponent's hand.
    THand25 unseen;
    BaumHand guessHand, guessTalon;
    for (int i = 0; i < root.talon.anz; ++i)
        Add(unseen, root.talon.cards[i]);
    for (int i = 0; i < root.hands[opponent - 1].anz; ++i)
        Add(unseen, root.hands[opponent - 1].cards[i]);
    const bool pending = SchnapsenAISearchPending();
    if (pending && opponent == st.lookAheadSeat && st.lookAheadCard <= Count(opponent)) {
        const int at = Find(unseen, C16(TablePile(opponent).slot(st.lookAheadCard).karte));
        if (at >= 0) {
            Add(guessHand, unseen.cards[at]);
            RemoveAt(unseen, at);
        }
    }
    // The talon's bottom card lies under the trump card and keeps its identity; with the talon
    // used up, every unseen card is in the opponent's hand.
    if (root.talon.anz > 0 && unseen.anz > 0) {
        Add(guessTalon, unseen.cards[0]);
        RemoveAt(unseen, 0);
    }
    while (guessTalon.anz < root.talon.anz && unseen.anz > 0) {
        const int k = Random(unseen.anz);
        Add(guessTalon, unseen.cards[k]);
        RemoveAt(unseen, k);
    }
    while (guessHand.anz < root.hands[opponent - 1].anz && unseen.anz > 0) {
        const int k = Random(unseen.anz);
        Add(guessHand, unseen.cards[k]);
        RemoveAt(unseen, k);
    }
    const int level = Level(seat);
    if (level <= 1 || (level == 2 && RandomReal() < 0.5)) {
        root.hands[opponent - 1] = guessHand;
        root.talon = guessTalon;
    }

    if (pending) {
        root.player = static_cast<uint8_t>(cg.gs.akspieler);
        BaumApplyRealCard(pool, node, root, st.lookAheadCard);
    }
    node.strict = root.strict;
    ToPosition(root, pool.positions[0]);
    if (root.toMove == seat) {
        TTreeCursor cursor(pool);
        Expand(cursor, node, pool.positions[0], 1);
        cursor.PutBack(pool);
    }
    return true;
}

void BaumApplyRealCard(tBaumBuilder& /*pool*/, BaumNode& node, BaumState& state, int slot) {
    const SchnapsenState& st = SchnapsenSt();
    const int seat = state.player;
    // A card applied for another seat than the one pointing at it: recorded, and play goes on.
    if (seat != st.lookAheadSeat)
        ControllerLog("Fehler bei precalc");
    if (seat < 1 || seat > 2 || slot < 1 || slot > Count(seat))
        return;
    state.leads = state.cardsInTrick == 0;
    const int at = Find(state.hands[seat - 1], C16(TablePile(seat).slot(slot).karte));
    if (at < 0)
        return;
    // Played as the search plays its nodes, on the position in the table's slots.
    BaumPosition p;
    ToPosition(state, p);
    state.card = PlayCard(p, node.turn, seat, at, state.leads, state.toMove == gRules.seat ? btSearcher : btOpponent);
    FromPosition(p, state);
    node.turn = state.toMove == gRules.seat ? btSearcher : btOpponent;
    state.leads = state.cardsInTrick == 0;
}

namespace {
// The ranks the pruning rules compare a card with, taken in one pass over the hand of the seat to
// move: its lowest card, its lowest non-trump, and its lowest and highest card of the led suit.
struct TPruneRanks {
    int lowAll = 1000, lowOffTrump = 1000, lowLed = 1000, highLed = 0;
    explicit TPruneRanks(const BaumPosition& n) {
        for (uint64_t hand = n.hands[n.toMove - 1]; hand != 0; hand &= hand - 1) {
            const TKarte16 k = gRules.deck[std::countr_zero(hand)];
            lowAll = std::min<int>(lowAll, k.rank);
            if (k.suit != gRules.trump)
                lowOffTrump = std::min<int>(lowOffTrump, k.rank);
            if (k.suit == n.first.suit) {
                lowLed = std::min<int>(lowLed, k.rank);
                highLed = std::max<int>(highLed, k.rank);
            }
        }
    }
};

// Whether the card `c` of the seat to move is left out of the tree; never asked under strict play.
bool Prune(const BaumPosition& n, const TPruneRanks& ranks, TKarte16 c) {
    const int r = c.rank, trump = gRules.trump;
    // Leading (the trick is empty): keep the high cards and the trumps while a low card remains.
    if (n.cardsInTrick == 0) {
        if (c.suit != trump)
            return ranks.lowOffTrump < r && (r == rkTen || r == rkAce);
        return ranks.lowOffTrump <= rkTen;
    }
    const TKarte16 f = n.first;
    if (c.suit != f.suit && c.suit != trump)
        return r >= rkQueen && ranks.lowAll < r;
    if (c.suit == f.suit) {
        if (f.rank < r && r + 1 == ranks.highLed)
            return true;
        if (f.rank > r && ranks.lowLed < r)
            return true;
    }
    return false;
}

// Creates the children of `n`, whose position is `s`: option 0 closes the talon, option i plays
// the hand's i-th card.
[[gnu::always_inline]] inline void Expand(TTreeCursor& pool, BaumNode& n, const BaumPosition& s, int depth) {
    const int m = s.toMove;
    if (m < 1 || m > 2)
        return;
    const uint64_t hand = s.hands[m - 1];
    const int k = std::min<int>(s.anz[m - 1], kBaumMaxChildren - 1);
    const bool trickEmpty = s.cardsInTrick == 0;
    const int limit = pool.limit;
    const bool full = pool.nodesUsed >= limit;
    if (full && s.strict)
        return;
    TKarte16 cards[kBaumMaxChildren];  // cards[i]: the card of option i
    uint64_t rest = hand;
    for (int i = 1; i <= k; ++i, rest &= rest - 1)
        cards[i] = gRules.deck[std::countr_zero(rest)];
    // With the pool full no child is made; only the count of options pruned goes on. Outside strict
    // play every card is an option, and each pruned one counts while more than one option is left.
    if (full) {
        const int options = k + (trickEmpty && gRules.closingAllowed ? 1 : 0);
        const TPruneRanks ranks(s);
        int pruned = 0;
        for (int i = 1; i <= k; ++i)
            pruned += Prune(s, ranks, cards[i]);
        pool.dropped += std::min(pruned, std::max(0, options - 1));
        return;
    }
    uint32_t available = 0;  // bit i: option i is searched
    int c = 0;
    if (!s.strict && trickEmpty && gRules.closingAllowed) {
        available = 1;
        c = 1;
    }
    if (trickEmpty || !s.strict) {
        available |= ((uint32_t{1} << k) - 1) << 1;
        c += k;
    } else {
        const TFollow follow(s.first, hand);
        for (int i = 1; i <= k; ++i)
            if (follow.Allows(cards[i], s.first)) {
                available |= uint32_t{1} << i;
                ++c;
            }
    }
    // Under strict play nothing is pruned, and closing never is.
    if (!s.strict) {
        const TPruneRanks ranks(s);
        for (int i = 1; i <= k; ++i)
            if (Prune(s, ranks, cards[i]) && c > 1) {
                ++pool.dropped;
                --c;
                available &= ~(uint32_t{1} << i);
            }
    }
    // The children differ only in their index and move.
    BaumNode child;
    child.parent = n.index;
    child.state = n.state;
    child.win = n.win;
    child.avg = n.avg;
    child.madeBy = n.madeBy;
    child.turn = n.turn;
    child.depth = static_cast<uint8_t>(depth);
    child.strict = s.strict;
    BaumNode* const nodes = pool.nodes;
    int32_t* const queue = pool.queue;
    int used = pool.nodesUsed;
    int tail = pool.queueHead + pool.open;
    int count = n.childCount;
    int first = n.firstChild;
    for (int i = 0; i <= k && used < limit; ++i) {
        if ((available >> i & 1) == 0 || count >= kBaumMaxChildren)
            continue;
        child.index = used;
        child.move = static_cast<uint8_t>(i);
        nodes[used] = child;
        if (count == 0)
            first = used;
        ++count;
        queue[tail++] = used;
        ++used;
    }
    n.childCount = static_cast<uint8_t>(count);
    n.firstChild = first;
    pool.open = tail - pool.queueHead;
    pool.nodesUsed = used;
}

// Applies the node's move to its parent's position on `s` and evaluates it.
// The parent node itself is not read: the node still holds its parent's position and turn flag, and
// the position its depth.
void ApplyMove(TTreeCursor& pool, BaumNode& n, BaumPosition& s) {
    const BaumPosition& ps = pool.positions[n.state];
    const uint8_t parentTurn = n.turn;
    s = ps;
    const bool leads = n.move == 0 || ps.cardsInTrick == 0;
    s.depth = static_cast<uint8_t>(ps.depth + 1);
    n.depth = s.depth;
    pool.depthReached = std::max<int>(pool.depthReached, n.depth);
    n.applied = 1;
    n.madeBy = parentTurn;
    if (n.move == 0) {
        n.turn = parentTurn;
        s.strict = 1;
        s.closer = ps.toMove;
        s.trickWinner = 0;
    } else {
        const int seat = ps.toMove;
        if (n.move <= s.anz[seat - 1])
            PlayCard(s, n.turn, seat, n.move - 1, leads, parentTurn);
    }
    Evaluate(n, s);
    n.strict = s.strict;
}
}  // namespace

int BaumSliceBudget(double f) {
    // Before the first second, and after a stall, the frame rate reads 0.
    if (!(f >= 1))
        f = 1;
    if (f > 250)
        return static_cast<int>(std::nearbyint((std::max(20.0, std::nearbyint((f - 250) / 4)) + 100) * 1000 / f));
    if (f > 100)
        return static_cast<int>(std::nearbyint((std::max(20.0, std::nearbyint((f - 100) / 4)) + 80) * 1000 / f));
    return static_cast<int>(std::nearbyint(80000 / f));
}

namespace {
// The values are backed up a part per slice, down the pool from its last node: a whole tree in
// one go reads the full pool and would take a frame's time of its own.
void BackupStep(tBaumBuilder& pool, int budget) {
    const int stop = std::max(0, pool.backupNext - budget + 1);
    for (int i = pool.backupNext; i >= stop; --i)
        BackupNode(pool, pool.nodes[i]);
    pool.backupNext = stop - 1;
    if (pool.backupNext >= 0)
        return;
    pool.state = bsDone;
    // On the worker the main thread does this once it takes the result up.
    if (!tOnWorker)
        SearchEnded();
}
}  // namespace

void BaumSearchSlice(tBaumBuilder& pool) {
    if (pool.state != bsFirstPhase && pool.state != bsSecondPhase)
        return;
    const int n = tOnWorker ? tBudget : BaumSliceBudget(FrameRate());
    // Backing up costs a tenth of processing a node.
    const int backupBudget = n > INT32_MAX / 10 ? INT32_MAX : 10 * n;
    if (pool.backupNext >= 0) {
        BackupStep(pool, backupBudget);
        return;
    }
    const uint32_t start = SliceTicks();
    TTreeCursor c(pool);
    int processed = pool.processed, secondPhaseCount = pool.secondPhaseCount;
    const bool secondPhase = pool.state == bsSecondPhase;
    const int depthTarget = pool.depthTarget;
    // What the info panel shows of the last node processed.
    bool shown = false;
    int shownOpen = 0, shownSecondPhaseCount = 0;
    bool cancelled = false;
    for (int j = 0;; ++j) {
        // A search given up stops here, short of its end.
        if (tCancel && tCancel->load(std::memory_order_relaxed)) {
            cancelled = true;
            break;
        }
        // The clock is read every 16th node once 20 are done: reading it costs more than a node.
        if (j >= 20 && (j - 20) % 16 == 0 && SliceTicks() - start >= 50)
            break;
        if (j >= n || c.open <= 0)
            break;
        if (!(depthTarget > c.depthReached || secondPhase))
            break;
        const int idx = c.queue[c.queueHead++];
        --c.open;
        if (secondPhase) {
            ++secondPhaseCount;
            // The second phase follows the endgame alone: nodes with the talon still open drop out
            // (the queue's last entry is processed all the same). Each one skipped counts toward the
            // slice, as reading it costs about as much as a node processed.
            if (!c.nodes[idx].strict && c.open > 0)
                continue;
        }
        BaumNode& node = c.nodes[idx];
        // The move is played on the first free position, which the node keeps only when it gets
        // children: they are played from it. Every node that keeps one has a child of its own, so
        // there are fewer positions in use than nodes, and the free one is inside the pool.
        BaumPosition& s = c.positions[c.positionsUsed];
        ApplyMove(c, node, s);
        node.state = kBaumNone;
        if (node.turn != btDecided && (node.depth < depthTarget || node.strict)) {
            node.state = c.positionsUsed;
            Expand(c, node, s, node.depth);
            if (node.childCount > 0)
                ++c.positionsUsed;
            else
                node.state = kBaumNone;
        }
        shown = true;
        shownOpen = c.open;
        shownSecondPhaseCount = secondPhaseCount;
        ++processed;
    }
    c.PutBack(pool);
    pool.processed = processed;
    pool.secondPhaseCount = secondPhaseCount;
    if (shown) {
        pool.shownOpen = shownOpen;
        pool.shownOpenAtPhaseChange = pool.openAtPhaseChange;
        pool.shownSecondPhaseCount = shownSecondPhaseCount;
    }
    if (cancelled)
        return;
    pool.time += static_cast<int>(SliceTicks() - start);
    if (pool.state == bsFirstPhase && (pool.depthTarget <= pool.depthReached || pool.open <= 0)) {
        pool.openAtPhaseChange = pool.open;
        pool.state = bsSecondPhase;
    }
    if ((pool.state == bsSecondPhase && pool.open <= 0) || pool.time > pool.timeLimit ||
        pool.processed > pool.nodeLimit) {
        pool.backupNext = pool.nodesUsed - 1;
        BackupStep(pool, backupBudget);
    }
}

bool BaumNodeBetter(const BaumNode& a, const BaumNode& b) {
    return static_cast<double>(a.win) * 1000 + a.avg > static_cast<double>(b.win) * 1000 + b.avg;
}

void BaumBackup(tBaumBuilder& pool, BaumNode& x) {
    // Children are always created after their parent: from the root, one sweep down the pool from
    // its last node visits every child before its parent, in memory order.
    if (&x == &pool.nodes[0]) {
        for (int i = pool.nodesUsed - 1; i >= 0; --i)
            BackupNode(pool, pool.nodes[i]);
        return;
    }
    for (int k = 0; k < x.childCount; ++k)
        BaumBackup(pool, pool.nodes[x.firstChild + k]);
    BackupNode(pool, x);
}

namespace {
void BackupNode(tBaumBuilder& pool, BaumNode& x) {
    const int n = x.childCount;
    if (n > 0) {
        x.avg = 0;
        int best = -1;
        for (int k = 0; k < n; ++k) {
            const BaumNode& c = pool.nodes[x.firstChild + k];
            x.avg += c.avg / static_cast<float>(n);
            bool take;
            if (x.turn == btSearcher || (c.madeBy == btUnknown && k > 0))
                take = best < 0 || BaumNodeBetter(c, x);
            else if (x.turn == btOpponent)
                take = best < 0 || BaumNodeBetter(x, c);
            else
                take = true;
            if (take) {
                x.win = c.win;
                best = k;
            }
        }
        x.bestChild = best >= 0 ? x.firstChild + best : kBaumNone;
    } else {
        x.bestChild = kBaumNone;
    }
    // Closing the talon early weighs more, in gain and in loss.
    if (x.move == 0) {
        if (x.depth <= 1)
            x.win *= 1.6f;
        else if (x.depth == 2)
            x.win *= 1.4f;
        else if (x.depth == 3)
            x.win *= 1.2f;
    }
}
}  // namespace

// The root's best child; the first of equals wins. Only applied children of the root count: a
// node created below them still carries its parent's values.
void BaumBestChild(const tBaumBuilder& pool, BaumNode& best) {
    const BaumNode& root = pool.nodes[0];
    const BaumNode* found = nullptr;
    for (int k = 0; k < root.childCount; ++k) {
        const BaumNode& c = pool.nodes[root.firstChild + k];
        if (c.depth != 1 || !c.applied)
            continue;
        if (!found || BaumNodeBetter(c, *found))
            found = &c;
    }
    if (found) {
        best = *found;
    } else {
        best = BaumNode();
        best.index = kBaumNone;
    }
}

void BaumStatsText(const tBaumBuilder& pool, bool comma, std::string& text) {
    const char* sep = comma ? ", " : "\r";
    text = "Verarbeitet: " + std::to_string(pool.processed) + sep + "Offen: " + std::to_string(pool.shownOpen) + sep +
           "Offene1: " + std::to_string(pool.shownOpenAtPhaseChange) + sep +
           "Pflicht: " + std::to_string(pool.shownSecondPhaseCount) + sep + "Gedroppt: " + std::to_string(pool.dropped) +
           sep + "Zeit: " + std::to_string(pool.time) + sep + "Tiefe: " + std::to_string(pool.depthReached) + sep;
}

void BaumDumpTree(const tBaumBuilder& pool, std::string& text) {
    std::string stats;
    BaumStatsText(pool, true, stats);
    text = stats + "\r\r";
    const BaumNode& root = pool.nodes[0];
    const BaumState& rs = pool.rootState();
    if (root.move == 100)
        text += stats + "\r";
    const int toMove = rs.toMove >= 1 && rs.toMove <= 2 ? rs.toMove : 1;
    bool lastCloses = false;
    for (int k = 0; k < root.childCount && k < 50; ++k) {
        const BaumNode& c = pool.nodes[root.firstChild + k];
        text += "\r";
        text += c.madeBy != 0 ? "S)" : "G)";
        const BaumHand& hand = rs.hands[toMove - 1];
        if (c.move == 0)
            text += "[0]";
        else if (c.move <= hand.anz)
            text += CardShortName(hand.cards[c.move - 1]);
        const std::string values = Number(c.win * 100.0) + "," + Number(c.avg * 100.0);
        text += root.bestChild == c.index ? "<" + values + ">" : " " + values + " ";
        lastCloses = c.move == 0;
    }
    if (lastCloses)
        text += "\r";
}

void BaumShowResult() {
    if (!gPool || !DebugTexts())
        return;
    std::string dump;
    BaumDumpTree(*gPool, dump);
    gInfoText = dump.substr(0, 2048);
}

// --- The turn -----------------------------------------------------------------------------------
void SchnapsenRunAISearch(int card, int seat) {
    WorkerBusy();
    SchnapsenState& st = SchnapsenSt();
    if (card == st.lookAheadCard)
        return;
    st.lookAheadSeat = seat;
    st.lookAheadCard = card;
    SchnapsenAIReset();
    StartSearch();
}

void SchnapsenAnswerPreview(int questionCode) {
    if (cg.gs.akspieler == 1)
        SchnapsenRunAISearch(0, questionCode);
}

void SchnapsenAIFrame() {
    // While the computer is on turn the controller's calls drive the search.
    if (cg.SeatKind(cg.gs.akspieler) == skComputer)
        return;
    if (SchnapsenAISearchPending() && !SchnapsenAISearchDone())
        schnapsenki::AIMove();
}

namespace schnapsenki {
void AIMove() {
    // The worker is still searching: the table goes on meanwhile.
    if (WorkerBusy())
        return;
    tBaumBuilder& pool = *SchnapsenAIPool();
    SchnapsenState& st = SchnapsenSt();
    const int seat = SchnapsenAISeat();
    const bool pending = SchnapsenAISearchPending();
    const int code = cg.gs.prompt.code;
    // Offered the exchange of the trump card, the computer always takes it first; the move after
    // it is searched afresh.
    if (!pending && (code == kSnpPromptExchange || code == kSnpPromptBoth) && AnswerOffered(kSnpExchangeTrump) &&
        seat == cg.gs.akspieler) {
        SchnapsenAIReset();
        Submit(mkAnswer, kSnpExchangeTrump);
        return;
    }
    // A search begun for another seat (the answer preview searches for the local player) gives way.
    if ((pool.state == bsFirstPhase || pool.state == bsSecondPhase) && !pending && gRules.seat != seat)
        pool.state = bsIdle;
    if (pool.state == bsIdle) {
        StartSearch();
        HandOver(pool);
        return;
    }
    if (pool.state != bsDone) {
        if (HandOver(pool))
            return;
        BaumStatsText(pool, false, gInfoText);
        BaumSearchSlice(pool);
        return;
    }
    pool.state = bsIdle;
    const BaumState& root = pool.rootState();
    if (seat < 1 || seat > 2 || !RootMatchesTable(root, seat)) {
        st.lookAheadCard = 0;
        return;  // searched afresh at the next call
    }
    BaumNode best;
    BaumBestChild(pool, best);
    const bool discard = Level(seat) == 1 && RandomReal() < 0.25;
    if (discard || best.index < 0) {
        st.lookAheadCard = 0;
        SchnapsenAIReset();
        Fallback(seat);
        return;
    }
    if (best.move == 0) {
        if (AnswerOffered(kSnpCloseTalon))
            Submit(mkAnswer, kSnpCloseTalon);
        else
            Fallback(seat);
        return;
    }
    const BaumHand& hand = root.hands[seat - 1];
    if (best.move <= hand.anz) {
        const TSpieler& real = TablePile(seat);
        const TKarte16 c = hand.cards[best.move - 1];
        int at = 0;
        for (int i = 1; i <= real.anzahl && i <= kPileSlots && at == 0; ++i)
            if (Same(C16(real.slot(i).karte), c))
                at = i;
        // Never a card the follow rules refuse.
        const bool legal = at >= 1 && at <= real.anzahl &&
                           (Count(kSnpTrick) == 0 ||
                            SchnapsenLegalForSeatOnTurn(real.slot(at).karte, TablePile(kSnpTrick).slot(1).karte));
        if (legal) {
            Submit(mkPlayCard, at);
            return;
        }
    }
    st.lookAheadCard = 0;
    SchnapsenAIReset();
}
}  // namespace schnapsenki
