// The Rommé and Gin Rummy computer player: at each step of the flow it decides what the seat on
// turn does and submits it as a player's clicks would arrive (a pile click, a button, the selected
// cards, a card click). Its choices come from the meld search (rommeki.cpp) and from a scoring of
// the hand cards by the chance that the cards they need are still unseen. The meld searches, the
// slow part of a decision, run on the computer-player worker when the program has one: the decision
// waits for their results over the next frames and is then finished on the main thread, where every
// random choice is drawn, so a match plays the same whichever thread searched.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/k12.h"
#include "core/workers.h"
#include "framework/qlxrandom.h"
#include "games/canasta/canasta.h"
#include "games/canasta/romme.h"
#include "games/canasta/rommeki.h"
#include "table/glu.h"

namespace {
bool Gin() {
    return RommeIsGin();
}
bool IsJoker(TKarte k) {
    return k.rank == rkJoker;
}
int Seats() {
    return std::clamp<int>(SeatCount, 1, 6);
}
int Count(int pile) {
    return TablePile(pile).anzahl;
}
int Level(int seat) {
    return seat >= 1 && seat <= kMaxSeats ? std::clamp<int>(cg.gs.setup[seat].level, 1, 3) : 3;
}
void Log(const std::string& line) {
    ControllerLog(line);
}
bool OfferRunning() {
    return Gin() && RommeSt().passes < 2;
}
// Level 1 errs with probability 0.3, level 2 with 0.1, level 3 never.
bool Errs(int seat) {
    const int level = Level(seat);
    const double p = level == 1 ? 0.3 : level == 2 ? 0.1 : 0.0;
    return p > 0 && RandomReal() < p;
}
// Pascal's round: halves to the even neighbour.
int RoundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// The largest card count of the entries the search found.
int MostCards() {
    const TZugbuffer& b = Zugbuffer();
    int most = 0;
    for (int e = 1; e <= b.count; ++e)
        most = std::max<int>(most, b.entries[e].cards);
    return most;
}

// While a decision is only asked for (RommeDecide), the moves are noted here instead of submitted.
TRommeChoice* gCapture = nullptr;

void Submit(int kind, int a, int b) {
    if (gCapture) {
        gCapture->made = true;
        gCapture->kind = kind;
        gCapture->a = a;
        gCapture->b = b;
        return;
    }
    cg.SubmitMove(kind, a, b, nullptr, false, false);
}
void SubmitSelection(const THand& sel) {
    if (gCapture) {
        gCapture->select = true;
        gCapture->selection = sel;
        return;
    }
    cg.gs.selhand = sel;
    cg.SubmitMove(mkSelection, 0, 0, &cg.gs.selhand, false, false);
}
// Nothing (more) to lay: "done" with no card chosen.
void PressDone() {
    SubmitSelection(THand());
    Submit(mkAnswer, 0, rcDone);
}

// --- Searches on the worker -------------------------------------------------------------------------
// What a meld search reads, copied when it is asked for. The key holds every input, so a result is
// only ever used for the very search it answers.
struct TSearchInput {
    THand hand;
    int limit = 0;
    bool single = false;
    int32_t urgency = 0;
    TRommeView view;
    TRommeSearchGroups groups;
};
// A meld search handed to the worker and what it found. The found chains (a large buffer) are made
// on the worker: a decision that waits asks for its searches again every frame, and those frames
// only build and compare the key.
struct TSearchJob {
    std::string key;
    TSearchInput in;
    std::unique_ptr<TZugbuffer> found;
    std::atomic<bool> done{false};
};
// The searches asked for lately (main thread only); a decision may wait on two of them.
std::vector<std::shared_ptr<TSearchJob>> gJobs;
constexpr size_t kKeptJobs = 4;
// The running decision waits for a search.
bool gWaiting = false;

void AppendKey(std::string& key, int32_t v) {
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}
void AppendCard(std::string& key, TKarte k) {
    AppendKey(key, k.rank);
    AppendKey(key, k.suit);
    AppendKey(key, k.hi);
}

std::string SearchKey(const TSearchInput& j) {
    std::string key;
    for (int v : {j.limit, static_cast<int>(j.single), static_cast<int>(j.urgency), static_cast<int>(j.view.seat),
                  static_cast<int>(j.view.gameType), static_cast<int>(j.view.gin)})
        AppendKey(key, v);
    const TRommeState& st = j.view.state;
    const TRommeOptions& o = st.options;
    AppendCard(key, st.takenDiscard);
    for (int v : {static_cast<int>(st.deadwoodSearch), static_cast<int>(st.secondTurn), static_cast<int>(o.positiveScoring),
                  static_cast<int>(o.firstMeldMinimum), static_cast<int>(o.jokerValue), static_cast<int>(o.cornerRuns),
                  static_cast<int>(o.doubledSuits), static_cast<int>(o.layOnOthers), static_cast<int>(o.layOffOnKnocker),
                  static_cast<int>(o.layOffOnGin)})
        AppendKey(key, v);
    for (int p = 1; p <= kPileRecords; ++p)
        AppendKey(key, j.view.counts[p]);
    for (int s = 1; s <= kMaxSeats; ++s)
        AppendKey(key, j.view.hasGroups[s]);
    AppendKey(key, j.hand.anz);
    for (int i = 1; i <= j.hand.anz; ++i)
        AppendCard(key, j.hand.k(i));
    AppendKey(key, j.groups.own);
    AppendKey(key, j.groups.other);
    for (int g = 1; g <= kK12Groups; ++g) {
        const THand64& grp = j.groups.groups[g];
        AppendKey(key, grp.anz);
        AppendKey(key, grp.owner);
        for (int i = 1; i <= grp.anz; ++i)
            AppendCard(key, grp.k(i));
    }
    return key;
}

// The inputs of a search are gathered in one record kept for this (main thread): a decision that
// waits asks again every frame without a large allocation.
TSearchInput& Probe() {
    static TSearchInput probe;
    return probe;
}
std::string ProbeKey(const THand& hand, int limit, bool single, bool deadwood) {
    TSearchInput& probe = Probe();
    probe.hand = hand;
    probe.limit = limit;
    probe.single = single;
    probe.urgency = RommeUrgency;
    RommeFillView(probe.view);
    if (deadwood)
        probe.view.state.deadwoodSearch = 1;
    RommeCopySearchGroups(probe.groups);
    return SearchKey(probe);
}
std::shared_ptr<TSearchJob> FindJob(const std::string& key) {
    for (const auto& j : gJobs)
        if (j->key == key)
            return j;
    return nullptr;
}
// The chains a search found, without the unused rest of the buffer.
void CopyChains(const TZugbuffer& from, TZugbuffer& to) {
    to.count = from.count;
    to.text = from.text;
    for (int e = 1; e <= from.count && e <= kZugbufferSize; ++e)
        to.entries[e] = from.entries[e];
}
// A finished search's chains into this thread's buffer, and its log lines into the protocol.
void TakeFound(TSearchJob& j) {
    CopyChains(*j.found, Zugbuffer());
    for (const std::string& line : j.in.view.log)
        Log(line);
    j.in.view.log.clear();
}

// The search on this thread, as the rules do it.
void SearchHere(const THand& hand, int limit, bool single, bool deadwood) {
    TRommeState& st = RommeSt();
    if (deadwood)
        st.deadwoodSearch = 1;
    if (single)
        RommeSearchSingle(hand);
    else
        RommeSearchMelds(hand, limit);
    if (deadwood)
        st.deadwoodSearch = 0;
}

// The meld search of the hand (single: one-record entries; deadwood: the Gin deadwood search, which
// may meld the whole hand), its entries left in the buffer. With the worker running, the search runs
// there and this is false until its result is in: the decision is then taken up again in a later
// frame.
bool SearchFor(const THand& hand, int limit, bool single, bool deadwood = false) {
    TAIThread* worker = cg.aiThread;
    if (gCapture || !worker || worker->Terminated()) {
        SearchHere(hand, limit, single, deadwood);
        return true;
    }
    std::string key = ProbeKey(hand, limit, single, deadwood);
    if (const std::shared_ptr<TSearchJob> j = FindJob(key)) {
        if (!j->done.load(std::memory_order_acquire)) {
            gWaiting = true;
            return false;
        }
        TakeFound(*j);
        return true;
    }
    auto job = std::make_shared<TSearchJob>();
    job->key = std::move(key);
    job->in = Probe();
    const bool posted = worker->Post([job] {
        TSearchInput& in = job->in;
        RommeUseView(&in.view);
        RommeUrgency = in.urgency;
        RommeSearchOn(in.hand, in.limit, in.single, in.groups);
        job->found = std::make_unique<TZugbuffer>();
        CopyChains(Zugbuffer(), *job->found);
        RommeUseView(nullptr);
        job->done.store(true, std::memory_order_release);
    });
    if (!posted) {
        SearchHere(hand, limit, single, deadwood);
        return true;
    }
    gJobs.push_back(job);
    if (gJobs.size() > kKeptJobs) {
        // The oldest is let go on the worker: giving its large buffers back to the system takes
        // a frame's share of time.
        const std::shared_ptr<TSearchJob> dropped = gJobs.front();
        gJobs.erase(gJobs.begin());
        worker->Post([dropped] {});
    }
    gWaiting = true;
    return false;
}

// GinBestMelds for the seat on turn's hand without one position (0: none); false while waiting.
bool GinBestMeldsFor(int leaveOut) {
    THand hand;
    GinMeldHand(leaveOut, hand);
    if (!SearchFor(hand, 8, false, true))
        return false;
    TRommeState& st = RommeSt();
    st.deadwoodSearch = 1;
    GinBestFromBuffer(hand);
    st.deadwoodSearch = 0;
    return true;
}

// --- The draw --------------------------------------------------------------------------------------
void DrawDecision(int seat) {
    THand hand;
    RommeSeatHand(seat, hand);
    const int discards = Count(kRommeDiscard);
    int a = 0, b = 0;
    if (discards > 0) {
        const TKarte x = TablePile(kRommeDiscard).slot(discards).karte;
        if (!SearchFor(hand, 8, false))
            return;
        a = MostCards();
        if (IsJoker(x)) {
            b = a + 1;
        } else {
            THand with = hand;
            handaddk(with, TKarte{x.rank, x.suit, static_cast<uint16_t>(hand.anz + 1)});
            if (!SearchFor(with, 8, false))
                return;
            b = MostCards();
        }
    }
    if (Errs(seat)) {
        a = Random(100);
        b = Random(100);
    }
    if (discards > 0 && b > a)
        Submit(mkTakeCard, kRommeDiscard, discards);
    else if (OfferRunning())
        Submit(mkAnswer, 0, rcPass);
    else
        Submit(mkTakeCard, kRommeStock, Count(kRommeStock));
}

// --- The melds -------------------------------------------------------------------------------------
// The hand position of every card of a record; false (with a log line) when a card is not held.
bool PlaceRecordCards(int seat, const TRommeMeldRecord& rec, THand& sel) {
    THand hand;
    RommeSeatHand(seat, hand);
    THand cards;
    handfrom64(rec.cards, cards);
    sel = THand();
    const TKarte taken = RommeSt().takenDiscard;
    std::vector<bool> used(static_cast<size_t>(hand.anz) + 1, false);
    for (int i = 1; i <= cards.anz; ++i) {
        const TKarte c = cards.k(i);
        int at = 0;
        // The search numbered the cards by their places: that place first, then any free copy,
        // the taken discard first when it is one.
        if (c.hi >= 1 && c.hi <= hand.anz && ksame(hand.k(c.hi), c) && !used[c.hi])
            at = c.hi;
        if (at == 0 && taken.rank != 0 && ksame(c, taken) && taken.hi >= 1 && taken.hi <= hand.anz &&
            ksame(hand.k(taken.hi), c) && !used[taken.hi])
            at = taken.hi;
        for (int j = hand.anz; j >= 1 && at == 0; --j)
            if (ksame(hand.k(j), c) && !used[static_cast<size_t>(j)])
                at = j;
        if (at == 0) {
            Log("Fehler 1: play zeroindex at spi" + std::to_string(seat) + ".sel" + std::to_string(i));
            return false;
        }
        used[static_cast<size_t>(at)] = true;
        handaddk(sel, TKarte{c.rank, c.suit, static_cast<uint16_t>(at)});
    }
    return sel.anz > 0;
}

// Every seat's share of the urgency, the turns of the hand and the cards left per seat.
int Urgency() {
    int z = 0, total = 0;
    for (int s = 1; s <= Seats(); ++s) {
        const int n = Count(s);
        total += n;
        if (n <= 6)
            ++z;
        if (n == 2)
            ++z;
        if (n == 3 || n == 1)
            z += 9;
    }
    const TRommeState& st = RommeSt();
    z += RoundEven(static_cast<double>(st.turns) / Seats() / 3);
    const int average = RoundEven(static_cast<double>(total) / Seats());
    for (int limit : {12, 11, 10})
        if (average <= limit)
            z += 2;
    return z;
}

// Keeps the chosen entry's cards back for a Hand-Rommé when the seat can still hope to go out with
// its whole hand at once; true when it does (nothing is laid this turn).
bool HoldBack(int seat, const TZugEntry& entry, int urgency) {
    TRommeState& st = RommeSt();
    const int v = entry.cards;
    const int held = Count(seat);
    const int h = st.turns / Seats();
    if (v == 13 || v == 14 || v <= 5 || urgency >= 18 || held <= 13 || v >= held - 1 || 4 - h < 13 - v)
        return false;
    THand hand;
    RommeSeatHand(seat, hand);
    for (int r = 0; r <= entry.last; ++r) {
        THand cards;
        handfrom64(entry.records[r].cards, cards);
        for (int i = 1; i <= cards.anz; ++i)
            for (int j = 1; j <= hand.anz && j <= kRommeCacheSize; ++j)
                if (ksame(hand.k(j), cards.k(i)) && st.reserved[seat][j] == 0) {
                    st.reserved[seat][j] = 1;
                    break;
                }
    }
    return true;
}

bool SeatHasGroups(int seat) {
    THand list;
    k12.GetSeatGroups(seat, list);
    return list.anz > 0;
}

void MeldDecision(int seat, bool firstFrame) {
    TRommeState& st = RommeSt();
    // A turn that goes round in circles (a move the flow keeps refusing) ends.
    if (st.decisions > 60) {
        Log("Rommé: seat " + std::to_string(seat) + " ends a turn of " + std::to_string(st.decisions) + " decisions");
        PressDone();
        return;
    }
    THand hand;
    RommeSeatHand(seat, hand);
    const int level = Level(seat);
    if (!SearchFor(hand, level == 2 ? 3 : 8, level == 1))
        return;
    TZugbuffer& b = Zugbuffer();
    if (!Gin() && ((level == 1 && b.count <= 8 && RandomReal() < 0.3) || (level == 2 && b.count <= 4 && RandomReal() < 0.1)))
        b.count = 0;
    const bool first = st.decisions <= 1;
    RommeUrgency = b.count > 0 && first ? Urgency() : 0;
    TZugEntry entry;
    bool chosen = RommeChooseMove(RommeUrgency, entry);
    // A lay-off the table would refuse (its own lay rules are stricter than the search's test) is
    // struck from the buffer and the next best entry taken.
    for (int tries = 0; chosen && tries < 20 && entry.records[0].kind == 1; ++tries) {
        THand sel;
        const TRommeMeldRecord rec = entry.records[0];
        const int target = rec.target;
        const int group = target >= 1 && target <= Count(kRommeMelds) ? TablePile(kRommeMelds).slot(target).gruppe : 0;
        if (PlaceRecordCards(seat, rec, sel) && group >= 1 && group <= kK12Groups && k12.CanLayOn(sel, group))
            break;
        for (int e = 1; e <= b.count; ++e) {
            TRommeMeldRecord& r = b.entries[e].records[0];
            if (r.kind == 1 && r.target == rec.target && r.cards.anz == rec.cards.anz &&
                ksame(r.cards.k(1), rec.cards.k(1)))
                r.cards.anz = kHand64Size;  // longer than any hand: never taken
        }
        chosen = RommeChooseMove(RommeUrgency, entry);
    }
    for (int i = 1; i <= kRommeCacheSize; ++i)
        st.reserved[seat][i] = 0;
    if (chosen && !Gin() && (level == 1 || level == 3) && first && HoldBack(seat, entry, RommeUrgency))
        chosen = false;
    if (chosen) {
        THand firstMeld;
        handfrom64(entry.records[0].cards, firstMeld);
        if (!RommeMeldLeavesDiscard(hand, firstMeld)) {
            Log("error: plays too much (all) cards or only the forbidden discardpile-card remains");
            chosen = false;
        }
    }
    if (chosen && firstFrame && !gCapture) {
        const bool goesOut = hand.anz == entry.cards + 1;
        if ((entry.last == 0 || hand.anz >= 13) && goesOut)
            RommeSayComment(hand.anz >= 13 ? 1 : 2);
        else if (!SeatHasGroups(seat))
            RommeSayComment(3);
    }
    // No melds in Gin Rummy before the knock: they are laid when the hand is shown.
    if (Gin() && !st.knocked)
        chosen = false;
    if (!chosen) {
        PressDone();
        return;
    }
    const TRommeMeldRecord& rec = entry.records[0];
    THand sel;
    if (!PlaceRecordCards(seat, rec, sel)) {
        PressDone();
        return;
    }
    if (rec.kind == 1) {
        const int target = rec.target;
        const int group = target >= 1 && target <= Count(kRommeMelds) ? TablePile(kRommeMelds).slot(target).gruppe : 0;
        if (group < 1 || group > kK12Groups || !k12.CanLayOn(sel, group)) {
            Log("Rommé: seat " + std::to_string(seat) + " drops a lay-off onto meld card " + std::to_string(target));
            PressDone();
            return;
        }
        SubmitSelection(sel);
        Submit(mkTakeCard, kRommeMelds, target);
    } else {
        if (!isset(sel, seat, false, false)) {
            Log("Rommé: seat " + std::to_string(seat) + " drops a meld that is no valid group");
            PressDone();
            return;
        }
        SubmitSelection(sel);
        Submit(mkAnswer, 0, rcLayOut);
    }
}

// --- The discard -----------------------------------------------------------------------------------
int ChooseDiscardPosition(int seat);
// The hand position of the card to discard, a card the seat may discard.
int DiscardPosition(int seat) {
    // The discard is judged as the flow will judge it: with the prompt's selection mode off (in
    // that mode every card counts as choosable, the taken discard too).
    TPromptRecord& prompt = cg.gs.prompt;
    const auto selectionMode = prompt.selectionMode;
    prompt.selectionMode = 0;
    const int pos = ChooseDiscardPosition(seat);
    prompt.selectionMode = selectionMode;
    return pos;
}

int ChooseDiscardPosition(int seat) {
    THand allowed;
    RommeDiscardableCards(allowed);
    if (allowed.anz == 0) {
        Log("Rummy Error 17: breach of the rules (no card may be discarded)");
        return 1;
    }
    const TKarte c = RommeChooseDiscard(allowed);
    THand hand;
    RommeSeatHand(seat, hand);
    int pos = c.hi;
    if (pos < 1 || pos > hand.anz || !ksame(hand.k(pos), c) || !romme::CardSelectable(hand.k(pos))) {
        Log("Rummy Error 17: breach of the rules (position " + std::to_string(pos) + ")");
        pos = allowed.k(1).hi;
    }
    return pos;
}

// The deadwood each card would leave is one meld search: after a knock the searches are spread
// over the frames, one card a frame, so that a hand of eleven cards never holds one frame for all
// of them. True while a card's deadwood was still to be found (and was found in this call).
bool PostKnockSearchPending(int seat) {
    const int held = Count(seat);
    const TRommeState& st = RommeSt();
    // Without a knock standing nothing is kept: the choice is left to this frame.
    if (!st.knocked || st.knockFinal)
        return false;
    for (int i = 1; i <= held && i <= kRommeCacheSize; ++i)
        if (GinCachedDeadwood(i) < 0) {
            if (GinBestMeldsFor(i))
                GinStoreDeadwood(i, GinDeadwood(st.ginDeadwoodHand, true));
            return true;
        }
    return false;
}

// After a knock the knocker discards the card that leaves the least deadwood.
int PostKnockDiscard(int seat) {
    THand hand;
    RommeSeatHand(seat, hand);
    const TRommeState& st = RommeSt();
    int best = 0, bestValue = 9999;
    for (int i = 1; i <= hand.anz; ++i) {
        if (!GinCardSelectable(hand.k(i)))
            continue;
        const int v = i <= kRommeCacheSize && st.cacheCount == hand.anz ? st.deadwoodCache[i] : -1;
        if (v >= 0 && v < bestValue) {
            bestValue = v;
            best = i;
        }
    }
    if (best == 0) {
        Log("Rummy Error 17: breach of the rules (no card leaves the deadwood within the limit)");
        best = std::max(1, DiscardPosition(seat));
    }
    return best;
}

}  // namespace

int RommeTurnUrgency() {
    return Urgency();
}

bool RommeReserved(int seat, int position) {
    return seat >= 1 && seat <= 6 && position >= 1 && position <= kRommeCacheSize &&
           RommeSt().reserved[seat][position] != 0;
}

void RommeSaveJoker(TZugEntry& entry) {
    TRommeMeldRecord& rec = entry.records[0];
    THand cards;
    handfrom64(rec.cards, cards);
    for (int i = 1; i <= cards.anz; ++i)
        if (IsJoker(cards.k(i))) {
            THand rest = cards;
            handdelat(rest, i);
            if (rest.anz >= 3 && isset(rest, 0, rec.kind == 1, false)) {
                const uint8_t owner = rec.cards.owner;
                handto64(rest, rec.cards);
                rec.cards.owner = owner;
                --entry.cards;
            }
            return;
        }
}

bool RommeChooseMove(int urgency, TZugEntry& best) {
    TZugbuffer& b = Zugbuffer();
    const int held = Count(cg.gs.akspieler);
    const bool layOn = RommeLayOnRuleFlag();
    int bestScore = 0, taken = 0;
    // A Rommé seat lays off only once it has groups of its own; the search does not know that.
    THand own;
    k12.GetSeatGroups(cg.gs.akspieler, own);
    const bool mayLayOff = Gin() || own.anz > 0;
    for (int e = 1; e <= b.count; ++e) {
        TZugEntry& entry = b.entries[e];
        if (entry.records[0].cards.anz >= held || (entry.records[0].kind == 1 && !mayLayOff))
            continue;
        int score = entry.cards;
        if (layOn) {
            if (entry.cards == held - 1) {
                score = entry.cards + 1;
            } else {
                RommeSaveJoker(entry);
                THand firstMeld;
                handfrom64(entry.records[0].cards, firstMeld);
                bool joker = false;
                for (int i = 1; i <= firstMeld.anz; ++i)
                    joker = joker || IsJoker(firstMeld.k(i));
                score = joker ? entry.cards - 1 : entry.cards;
            }
        }
        if (score > bestScore) {
            bestScore = score;
            taken = e;
        }
    }
    if (taken > 0) {
        best = b.entries[taken];
        if (urgency <= 18 && layOn)
            RommeSaveJoker(best);
        return true;
    }
    if (Gin() && b.count > 0) {
        best = b.entries[1];
        return true;
    }
    b.count = 0;
    return false;
}

double RommeCompletionChance(int suit, int rank, int excluded1, bool jokerUsed, int seat, int excluded2) {
    int unseen = 0, match = 0;
    auto look = [&](int pile) {
        for (int i = 1; i <= Count(pile); ++i) {
            const TKarte k = TablePile(pile).slot(i).karte;
            ++unseen;
            if (IsJoker(k)) {
                match += jokerUsed ? 0 : 1;
                continue;
            }
            if ((suit == 0 || k.suit == suit) && (rank == 0 || k.rank == rank) &&
                (excluded1 == 0 || k.suit != excluded1) && (excluded2 == 0 || k.suit != excluded2))
                ++match;
        }
    };
    // What the seat cannot see: the other hands and the stock (the design counts them all).
    for (int s = 1; s <= Seats(); ++s)
        if (s != seat)
            look(s);
    look(kRommeStock);
    return unseen > 0 ? static_cast<double>(match) / unseen : 0.0;
}

TKarte RommeChooseDiscard(const THand& cards) {
    const int seat = cg.gs.akspieler;
    const TRommeOptions& o = RommeOpt();
    const bool doubled = o.doubledSuits != 0;
    // Two four-card sets on the table: the seat keeps no pairs back, it spares its high cards.
    bool spare = false;
    if (!doubled) {
        THand list;
        k12.GetSeatGroups(seat, list);
        if (list.anz == 2) {
            spare = true;
            for (int i = 1; i <= 2; ++i) {
                const int g = list.k(i).hi;
                const THand64& grp = g >= 1 && g <= kK12Groups ? k12.groups[g] : THand64();
                const bool fourSet = grp.anz == 4 && (grp.k(2).rank == grp.k(1).rank || grp.k(2).rank == grp.k(3).rank);
                spare = spare && fourSet;
            }
        }
    }
    auto reserved = [&](TKarte k) { return RommeReserved(seat, k.hi); };
    auto validTriple = [&](TKarte a, TKarte b, TKarte c) {
        THand t;
        handaddk(t, a);
        handaddk(t, b);
        handaddk(t, c);
        // Runs are tested in their order; a set's order does not matter.
        std::sort(t.cards, t.cards + t.anz,
                  [](const TKarte& x, const TKarte& y) { return RommeRunPosition(x) < RommeRunPosition(y); });
        return isset(t, seat, false, true);
    };
    TKarte best = cards.k(1);
    double bestScore = 1.0;
    bool found = false;
    for (int i = 1; i <= cards.anz; ++i) {
        const TKarte x = cards.k(i);
        double s = 0;
        bool duplicate = false;
        for (int j = 1; j < i; ++j)
            duplicate = duplicate || ksame(cards.k(j), x);
        if (reserved(x)) {
            s = 1;
        } else if (duplicate) {
            s = 0;
        } else {
            TKarte jokerMet;
            for (int j = 1; j <= cards.anz; ++j) {
                if (j == i)
                    continue;
                const TKarte y = cards.k(j);
                if (reserved(y) || (IsJoker(x) && IsJoker(y)))
                    continue;
                const bool jokerPair = IsJoker(x) || IsJoker(y);
                const TKarte real = IsJoker(x) ? y : x;
                if (x.rank == y.rank || jokerPair) {
                    if (doubled)
                        s += RommeCompletionChance(0, real.rank, 0, jokerPair, seat, 0);
                    else if (jokerPair)
                        s += RommeCompletionChance(0, real.rank, real.suit, true, seat, 0);
                    else if (x.suit != y.suit)
                        s += RommeCompletionChance(0, x.rank, x.suit, false, seat, y.suit);
                    if (spare)
                        s = 0;
                }
                if (!jokerPair) {
                    if (x.suit == y.suit && x.rank != y.rank) {
                        const TKarte lo = RommeRunPosition(x) < RommeRunPosition(y) ? x : y;
                        const TKarte hi = ksame(lo, x) ? y : x;
                        int missing[3] = {0, 0, 0};
                        if (RommeNextRank(lo.rank) == hi.rank) {
                            missing[0] = RommeNextRank(hi.rank);
                            missing[1] = RommePrevRank(lo.rank);
                        } else if (RommeNextRank(RommeNextRank(lo.rank)) == hi.rank) {
                            missing[2] = RommeNextRank(lo.rank);
                        }
                        for (int m : missing)
                            if (m != 0 && validTriple(x, y, TKarte{static_cast<uint8_t>(m), x.suit, 0}))
                                s += RommeCompletionChance(x.suit, m, 0, false, seat, 0);
                    } else if (x.suit != y.suit && jokerMet.rank != 0) {
                        const int below = RommePrevRank(x.rank), above = RommeNextRank(x.rank);
                        for (int m : {RommePrevRank(below), below, above, RommeNextRank(above)})
                            if (m != 0 && validTriple(x, jokerMet, TKarte{static_cast<uint8_t>(m), x.suit, 0}))
                                s += RommeCompletionChance(x.suit, m, 0, true, seat, 0);
                    }
                }
                if (IsJoker(y))
                    jokerMet = y;
            }
            if (IsJoker(x))
                s += 0.5;
        }
        const bool lower = s < bestScore;
        const bool tie = found && s == bestScore && RommeCardValue(x) >= RommeCardValue(best);
        if (lower || tie) {
            best = x;
            bestScore = s;
            found = true;
        }
    }
    if (Errs(seat))
        best = cards.k(Random(cards.anz) + 1);
    return best;
}

void RommeSayComment(int kind) {
    const TCanastaServices& sv = CanastaServices();
    if (!sv.SayComment || kind < 1 || kind > 3)
        return;
    // (mood, kind, flag) per comment.
    static const int rommeRows[3][3] = {{95, 3, 3}, {90, 3, 1}, {80, 2, 1}};
    static const int ginRows[3][3] = {{63, 3, 3}, {63, 3, 1}, {57, 2, 1}};
    const int* r = Gin() ? ginRows[kind - 1] : rommeRows[kind - 1];
    sv.SayComment(cg.gs.akspieler, r[2], r[0], r[1], 0);
}

bool RommeTakeSearched(const THand& hand, int limit, bool single) {
    if (gJobs.empty())
        return false;
    const std::shared_ptr<TSearchJob> j = FindJob(ProbeKey(hand, limit, single, false));
    if (!j || !j->done.load(std::memory_order_acquire))
        return false;
    TakeFound(*j);
    return true;
}

bool RommeDecide(TRommeChoice& choice) {
    choice = TRommeChoice();
    gCapture = &choice;
    rommeki::AIMove();
    gCapture = nullptr;
    return choice.made;
}

namespace rommeki {
void Decide(int seat, bool firstFrame);

void AIMove() {
    TGameState& gs = cg.gs;
    if (gs.phase != phPlay || gs.promptState != psAwaiting)
        return;
    const int seat = gs.akspieler;
    if (seat < 1 || seat > Seats())
        return;
    TRommeState& st = RommeSt();
    // The first frame of a decision: the seat, the turn, the decision and the step it is made in.
    // Frames spent waiting for a search do not count.
    static long lastSeen = -1;
    const long now = ((static_cast<long>(st.turns) * 100 + st.decisions) * 8 + seat) * 32 + gs.step;
    const bool firstFrame = lastSeen != now;
    gWaiting = false;
    Decide(seat, firstFrame);
    if (!gCapture && !gWaiting)
        lastSeen = now;
}

void Decide(int seat, bool firstFrame) {
    TGameState& gs = cg.gs;
    TRommeState& st = RommeSt();
    // Gin Rummy: knock as soon as the best melding allows it.
    if (Gin() && !st.knocked && gs.step == rtMeld && !OfferRunning()) {
        if (!GinBestMeldsFor(0))
            return;
        if (st.knockLimit >= GinDeadwood(st.ginDeadwoodHand, false)) {
            SubmitSelection(THand());
            Submit(mkAnswer, 0, rcKnock);
            return;
        }
    }
    switch (gs.step) {
        case rtDraw:
            DrawDecision(seat);
            break;
        case rtMeld:
            MeldDecision(seat, firstFrame);
            break;
        case rtDiscard:
            Submit(mkPlayCard, 0, DiscardPosition(seat));
            break;
        case rtKnockDiscard:
            if (!gCapture && PostKnockSearchPending(seat))
                break;
            Submit(mkPlayCard, 0, PostKnockDiscard(seat));
            break;
        default:
            break;
    }
}

void OnMove(int kind, int a, int b) {
    const TGameState& gs = cg.gs;
    const int seat = gs.akspieler;
    if (gs.phase != phPlay || (MenuButtonMode != 1 && MenuButtonMode != 2) || seat < 1 || seat > kMaxSeats)
        return;
    THand& known = cg.gs.roundHands[seat][1];
    const THand& sel = gs.selhand;
    auto forget = [&](TKarte k) {
        const int at = handfindk(known, k);
        if (at > 0)
            handdelat(known, at);
    };
    if (kind == mkTakeCard && a == kRommeDiscard && Count(kRommeDiscard) > 0) {
        if (known.anz < kHandSize)
            handaddk(known, TablePile(kRommeDiscard).slot(Count(kRommeDiscard)).karte);
    } else if (kind == mkPlayCard && b >= 1 && b <= Count(seat)) {
        forget(TablePile(seat).slot(b).karte);
    } else if (kind == mkAnswer && b == rcLayOut) {
        for (int i = 1; i <= sel.anz; ++i)
            forget(sel.k(i));
    } else if (kind == mkAnswer && b == rcDone && sel.anz == 1) {
        forget(sel.k(1));
    } else if (kind == mkTakeCard && a == kRommeMelds) {
        for (int i = 1; i <= sel.anz; ++i)
            forget(sel.k(i));
    }
}
}  // namespace rommeki
