// Zurizud's computer player: the draw, the melds of a plan one submission at a time, the forced
// card, the pressure at the end of a hand, the discard, and the memory of the other seats' cards.
#include "games/canasta/canastaki.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/controller.h"
#include "core/k12.h"
#include "core/results.h"
#include "framework/qlxrandom.h"
#include "games/canasta/canasta.h"
#include "games/canasta/canasta_access.h"

using namespace canasta_access;

namespace {
int Level(int seat) {
    return std::clamp<int>(cg.gs.setup[seat].level, 1, 3);
}
void Log(const std::string& text) {
    ControllerLog(text);
}
// The flow's trace: only with the developer switch on.
void Trace(const std::string& text) {
    ControllerTrace(text);
}
std::string SeatText(int seat) {
    return "ACHTUNG! Logikfehler: Spieler " + std::to_string(seat);
}

// The seat's hand with each card's `hi` set to its position in the pile.
void HandWithPositions(int seat, THand& hand) {
    CanastaSeatHand(seat, hand);
    for (int i = 1; i <= hand.anz; ++i)
        hand.k(i).hi = static_cast<uint16_t>(i);
}

int WildCount(const THand& h) {
    int w = 0;
    for (int i = 1; i <= h.anz; ++i)
        w += CanastaIsWildCard(h.k(i)) ? 1 : 0;
    return w;
}

bool NaturalNoThree(TKarte k) {
    return k.rank >= 1 && k.rank <= rkSix && !CanastaIsWildCard(k) && k.rank != rkThree;
}

// The cards of an entry taken from the hand, each carrying its hand position; false when one is
// missing.
bool PickFromHand(const THand& hand, const THand& cards, THand& sel) {
    THand left = hand;
    handclear(sel);
    for (int i = 1; i <= cards.anz; ++i) {
        int p = 0;
        for (int j = 1; j <= left.anz && p == 0; ++j)
            if (ksame(left.k(j), cards.k(i)))
                p = j;
        if (p == 0)
            return false;
        handaddk(sel, handdelat(left, p));
    }
    return true;
}

int LastSlotOfGroup(int group) {
    if (group < 1 || group > kK12Groups)
        return 0;
    const THand64& g = k12.groups[group];
    return g.anz > 0 ? g.k(g.anz).hi : 0;
}

bool GroupOfSide(int seat, int group) {
    THand list;
    k12.GetTeamGroups(seat, list);
    for (int i = 1; i <= list.anz; ++i)
        if (list.k(i).hi == group)
            return true;
    return false;
}

// The lay-off would be accepted by the flow: the group stays a meld, it is the side's, and the
// seat keeps a card unless its side has or makes a canasta.
bool LayOffAllowed(int seat, const THand& sel, int group) {
    if (group < 1 || group > kK12Groups || !GroupOfSide(seat, group) || LastSlotOfGroup(group) == 0)
        return false;
    THand laid = sel;
    std::sort(laid.cards, laid.cards + laid.anz, [](const TKarte& a, const TKarte& b) { return a.hi < b.hi; });
    THand newh;
    k12.calegenanhand(laid, group, newh);
    if (newh.anz == 0 || !k12.CanLayOn(laid, group))
        return false;
    return Count(seat) - laid.anz > 1 || CanastaSideHasCanasta(seat) || CanastaIsCanasta(newh);
}

void Submit(int kind, int a, int b, const THand* cards = nullptr) {
    cg.SubmitMove(kind, a, b, cards, false, false);
}

void SubmitLayOut(const THand& sel) {
    cg.gs.canSelhand = sel;
    Submit(mkSelection, 0, 0, &sel);
    Submit(mkAnswer, 0, 82);
}

void SubmitLayOff(const THand& sel, int group) {
    cg.gs.canSelhand = sel;
    Submit(mkSelection, 0, 0, &sel);
    Submit(mkTakeCard, kCanastaMelds, LastSlotOfGroup(group));
}

// --- The player's own state -----------------------------------------------------------------------
struct TCanastaAI {
    // The turn the cache and the guards below belong to.
    int32_t turn = -1;
    int32_t seat = 0;
    bool planCached = false;
    CanastaMoveRecord plan;
    int planIndex = 0;
    int planSource = 0;  // 1 Fertigzug, 2 Minzug2, 3 maxzug
    int meldCalls = 0;
    // The seat gave up its first meld in this turn (a take-back was sent).
    bool firstMeldGivenUp = false;
    int takeBacks = 0;
};
TCanastaAI& AI() {
    static TCanastaAI ai;
    return ai;
}

void ClearPlan() {
    TCanastaAI& ai = AI();
    ai.planCached = false;
    ai.planIndex = 0;
    ai.planSource = 0;
    CanastaMoveClear(ai.plan);
}

void CachePlan(const CanastaMoveRecord& plan, int source) {
    TCanastaAI& ai = AI();
    ai.plan = plan;
    ai.planCached = true;
    ai.planIndex = 0;
    ai.planSource = source;
}

// A new turn or seat clears what the player kept for the previous one.
void FollowTurn() {
    TCanastaAI& ai = AI();
    if (ai.turn == Fl().turnCounter && ai.seat == cg.gs.akspieler)
        return;
    ai = TCanastaAI();
    ai.turn = Fl().turnCounter;
    ai.seat = cg.gs.akspieler;
}

// The view of the turn the searches read.
void FillTurnView(int seat) {
    TCanastaTurnView& v = CanastaTurnView();
    v.drewFromStock = Fl().drawnPile != kCanastaDiscard;
    CanastaMoveClear(v.turnPlan);
    for (int i = 1; i <= Fl().planCount && v.turnPlan.count < kPlanMelds; ++i)
        if (Fl().planMelds[i].anz > 0)
            CanastaMoveSetPlain(v.turnPlan, Fl().planMelds[i]);
    (void)seat;
}

bool PlanHolds(const CanastaMoveRecord& plan, TKarte card) {
    for (int i = 1; i <= plan.count; ++i)
        for (int j = 1; j <= plan.melds[i].cards.anz; ++j)
            if (ksame(plan.melds[i].cards.k(j), card))
                return true;
    return false;
}

// The plan would leave the seat with one card or none while its side has no canasta and the plan
// makes none.
bool EndsWithoutCanasta(int seat, const CanastaMoveRecord& plan) {
    return plan.count > 0 && Count(seat) - CanastaMoveCardCount(plan) <= 1 && !CanastaSideHasCanasta(seat) &&
           !CanastaMoveHasCanasta(plan);
}

bool ForcedPending() {
    return St().zwangkarte.rank != 0;
}

// When a plan cannot go on: finish melding when the flow lets the seat, else take back a first
// meld that stayed short, else lay the forced card.
bool LayForcedCard(int seat);
bool LayMostPoints(int seat);
void SafeAction(int seat) {
    TCanastaAI& ai = AI();
    ClearPlan();
    if (CanastaMayFinish()) {
        Submit(mkAnswer, 0, 37);
        return;
    }
    const TCanastaState& st = St();
    if (st.pointsThisTurn > 0 && st.pointsThisTurn < st.minFirstMeld) {
        if (ai.takeBacks < 2) {
            ++ai.takeBacks;
            ai.firstMeldGivenUp = true;
            Submit(mkAnswer, 0, 83);
            return;
        }
        // The flow lays a frozen pile's forced combination again after a take-back: the most
        // points the hand can add must then make up the first meld.
        if (LayMostPoints(seat))
            return;
    }
    if (ForcedPending() && LayForcedCard(seat))
        return;
    Submit(mkAnswer, 0, 37);
}

// --- Card memory ----------------------------------------------------------------------------------
THand& Known(int seat) {
    return cg.gs.roundHands[seat][1];
}
THand& Discarded(int seat) {
    return cg.gs.roundHands[seat][2];
}
THand& Drawn(int seat) {
    return cg.gs.roundHands[seat][3];
}

int TurnRound() {
    return Fl().turnCounter / Seats();
}

void NoteDrawn(int seat, TKarte k) {
    if (CanastaIsWildCard(k) || CanastaIsBlackThree(k) || k.rank == 0)
        return;
    k.hi = static_cast<uint16_t>(std::clamp(TurnRound(), 0, 65535));
    THand& d = Drawn(seat);
    if (d.anz >= kHandSize)
        handdelat(d, 1);
    handaddk(d, k);
}

void NoteDiscard(int seat, TKarte k) {
    handremovefirst(Known(seat), k);
    THand& d = Discarded(seat);
    if (NaturalNoThree(k) && d.anz < kHandSize)
        handaddk(d, TKarte{k.rank, k.suit, 0});
    const THand known = Known(seat);
    for (int i = 1; i <= known.anz; ++i)
        handremoverank(d, known.k(i).rank);
    // A rank the side melds is no longer one the seat does not want.
    THand list;
    k12.GetTeamGroups(seat, list);
    THand g;
    for (int i = 1; i <= list.anz; ++i) {
        k12.GetGroupCards(list.k(i).hi, g);
        const int r = CanastaMeldRank(g);
        if (r != 0)
            handremoverank(d, r);
    }
}

// --- Draw -----------------------------------------------------------------------------------------
void Draw(int seat) {
    const int level = Level(seat);
    const int p = Count(kCanastaDiscard);
    const bool melded = !CanastaNotYetMelded(seat);
    bool want = true;
    if (level == 3 && !melded && p <= 1)
        want = false;
    if (St().settings.cardsDrawn == 2 && p <= 1)
        want = false;
    if ((level == 2 && !melded && p <= 2) || (level == 3 && !melded && p <= 3))
        want = false;
    if (level == 1 && RandomReal() < 0.2)
        want = false;
    if (want && cg.gs.prompt.secondTakePile == kCanastaDiscard) {
        Trace("Zieht von Ablage");
        Submit(mkTakeCard, kCanastaDiscard, p);
    } else {
        Trace("Zieht von Talon");
        Submit(mkTakeCard, kCanastaStock, std::max(1, Count(kCanastaStock)));
    }
}

// --- Melding --------------------------------------------------------------------------------------
// The next meld of the cached plan; false when the plan had to be dropped (the caller then acts
// safely).
bool PlayCachedMeld(int seat, const THand& hand) {
    TCanastaAI& ai = AI();
    const int idx = ++ai.planIndex;
    if (idx > ai.plan.count) {
        ClearPlan();
        return false;
    }
    int rest = 0;
    for (int i = idx; i <= ai.plan.count; ++i)
        rest += ai.plan.melds[i].cards.anz;
    if (rest > hand.anz) {
        Log("ACHTUNG! Logikfehler: Mehr Karten in Multizug als auf Hand");
        return false;
    }
    THand cards, sel;
    handfrom64(ai.plan.melds[idx].cards, cards);
    if (!PickFromHand(hand, cards, sel)) {
        Log(SeatText(seat) + " Multizug nicht konsistent mit Spielerkarten: Karte fehlt");
        return false;
    }
    const int target = ai.plan.melds[idx].target;
    if (target != 0) {
        if (!LayOffAllowed(seat, sel, target)) {
            Log(SeatText(seat) + " Multizugabschnitt kann nicht angelegt werden");
            return false;
        }
        Trace("(2) Multizugabschnitt ANLEGEN");
        SubmitLayOff(sel, target);
    } else {
        if (!CanastaSelectionValid(sel, seat)) {
            std::string cardsText;
            for (int i = 1; i <= sel.anz; ++i)
                cardsText += " " + std::to_string(sel.k(i).rank) + "/" + std::to_string(sel.k(i).suit);
            Log(SeatText(seat) + " Multizugabschnitt ist keine gültige Meldung (Quelle " +
                std::to_string(ai.planSource) + ", Abschnitt " + std::to_string(idx) + " von " +
                std::to_string(ai.plan.count) + ", Hand " + std::to_string(Count(seat)) + ":" + cardsText + ")");
            return false;
        }
        Trace("(1) Multizugabschnitt AUSLEGEN");
        SubmitLayOut(sel);
    }
    if (idx == ai.plan.count) {
        ClearPlan();
    }
    return true;
}

// A canasta of the strongest free rank straight from the hand, or a card that completes one of the
// side's groups.
bool LayCanasta(int seat, const THand& hand, int strongRank) {
    const TCanastaState& st = St();
    const int wild = WildCount(hand);
    bool rich = false;
    for (int i = 1; i <= hand.anz && !rich; ++i)
        rich = !CanastaIsWildCard(hand.k(i)) && handcountrank(hand, hand.k(i).rank) > 3;
    if (rich && strongRank != 0 && handcountrank(hand, strongRank) + wild > 6) {
        THand cards;
        CanastaPickCanastaCards(hand, strongRank, cards);
        if (!CanastaIsCanasta(cards) && st.settings.wildCanastas && wild >= kCanastaSize)
            CanastaPickCanastaCards(hand, rkJoker, cards);
        const bool enough =
            !CanastaNotYetMelded(seat) || st.pointsThisTurn + CanastaCardPoints(cards) >= st.minFirstMeld;
        if (CanastaIsCanasta(cards) && CanastaSelectionValid(cards, seat) && enough) {
            SubmitLayOut(cards);
            return true;
        }
    }
    THand list;
    k12.GetTeamGroups(seat, list);
    for (int i = 1; i <= list.anz; ++i) {
        const int g = list.k(i).hi;
        THand group;
        k12.GetGroupCards(g, group);
        if (group.anz != kCanastaSize - 1 || CanastaBestCanastaFromHand(group, hand) == 0)
            continue;
        const int rank = CanastaMeldRank(group);
        int p = rank != rkJoker ? handfindrank(hand, rank) : 0;
        if (p == 0)
            p = handfindrank(hand, rkJoker);
        if (p == 0)
            p = handfindrank(hand, rkTwo);
        if (p == 0)
            continue;
        THand sel;
        handaddk(sel, hand.k(p));
        if (LayOffAllowed(seat, sel, g)) {
            Trace("(8) Zum Zurizud anlegen");
            SubmitLayOff(sel, g);
            return true;
        }
    }
    return false;
}

// The first meld of the plan with the most points, when the flow would take it.
bool LayMostPoints(int seat) {
    THand hand;
    HandWithPositions(seat, hand);
    CanastaMoveRecord most;
    maxzug(seat, hand, TKarte(), most, false);
    for (int i = 1; i <= most.count; ++i) {
        THand cards, sel;
        handfrom64(most.melds[i].cards, cards);
        if (!PickFromHand(hand, cards, sel))
            continue;
        const int target = most.melds[i].target;
        if (target != 0 && LayOffAllowed(seat, sel, target)) {
            SubmitLayOff(sel, target);
            return true;
        }
        if (target == 0 && CanastaSelectionValid(sel, seat)) {
            SubmitLayOut(sel);
            return true;
        }
    }
    return false;
}

bool LayForcedCard(int seat) {
    const TKarte forced = St().zwangkarte;
    THand hand;
    HandWithPositions(seat, hand);
    const int g = CanastaSideRankGroup(seat, forced.rank);
    if (g != 0 && forced.rank != rkThree) {
        Trace("(4) Karte anlegen unter Zwang");
        THand sel;
        const int p = handfindk(hand, forced);
        if (p != 0)
            handaddk(sel, hand.k(p));
        if (sel.anz == 1 && LayOffAllowed(seat, sel, g)) {
            Trace("(5) Kartenzwang: Karte anlegen");
            SubmitLayOff(sel, g);
            return true;
        }
        Trace("pre.keine_gueltige_anlage");
        return false;
    }
    THand sel;
    CanastaPickMeldCards(hand, forced.rank, forced.suit, sel);
    if (CanastaSelectionValid(sel, seat) && handfindk(sel, forced) != 0) {
        Trace("(6) Unter Zwang: Meldung auslegen mit Karte");
        SubmitLayOut(sel);
        return true;
    }
    Log("ACHTUNG! Logikfehler: es existiert keine gültige Meldung, weil der Spieler kein Zurizud hat!");
    return false;
}

void Meld(int seat) {
    TCanastaAI& ai = AI();
    const TCanastaState& st = St();
    const int level = Level(seat);
    FillTurnView(seat);
    THand hand;
    HandWithPositions(seat, hand);
    // A turn that keeps being sent back is ended the safe way.
    if (++ai.meldCalls > 3 * kPlanMelds) {
        SafeAction(seat);
        return;
    }
    const TKarte forced = st.zwangkarte;
    const bool notMelded = CanastaNotYetMelded(seat);
    // After a take-back the seat only finishes, or completes what the flow laid for it again.
    if (notMelded && ai.firstMeldGivenUp) {
        SafeAction(seat);
        return;
    }

    // A plan to go out.
    CanastaMoveRecord finish;
    Fertigzug(seat, hand, forced, finish, notMelded);
    if (finish.count > 0 && ForcedPending() && !PlanHolds(finish, forced)) {
        Log(SeatText(seat) + " fertigzug: Zwangkarte nicht verbaut!");
        CanastaMoveClear(finish);
    }
    if (EndsWithoutCanasta(seat, finish)) {
        Log(SeatText(seat) + " fertigzug zum Beenden ohne Zurizud!");
        CanastaMoveClear(finish);
    }
    // Keep the plan on the higher levels.
    if (level >= 2 && finish.count > 0 && !ai.planCached)
        CachePlan(finish, 1);
    // A first meld that still misses points.
    const bool shortMeld = st.pointsThisTurn < st.minFirstMeld && !CanastaTurnView().drewFromStock;
    if (shortMeld && !ai.planCached && !ai.firstMeldGivenUp) {
        CanastaMoveRecord first;
        Minzug2(seat, hand, forced, first);
        if (first.count > 0)
            CachePlan(first, 2);
    }
    // Close to the end: play as much as possible.
    int strongRank = 0;
    const int pressure = CanastaEndDanger(strongRank);
    if (!shortMeld && !ForcedPending() && !ai.planCached && pressure > 9) {
        CanastaMoveRecord most;
        maxzug(seat, hand, TKarte(), most, false);
        if (EndsWithoutCanasta(seat, most)) {
            Log(SeatText(seat) + " maxzug zum Beenden ohne Zurizud!");
            CanastaMoveClear(most);
        }
        // A first meld below the minimum would not be accepted at the end of the turn.
        if (notMelded && st.pointsThisTurn + most.total < st.minFirstMeld)
            CanastaMoveClear(most);
        if (most.count > 0)
            CachePlan(most, 3);
    }
    // A kept plan is played.
    if (ai.planCached) {
        if (!PlayCachedMeld(seat, hand)) {
            ClearPlan();
            SafeAction(seat);
        }
        return;
    }
    // A first meld that cannot be reached.
    if (shortMeld && !ai.firstMeldGivenUp) {
        Log("ATTENTION! Logical error: impossible to achieve point value / place card");
        SafeAction(seat);
        return;
    }
    // Lay canastas unless a forced card waits.
    if (!ForcedPending() || st.minFirstMeld > 0) {
        if (!LayCanasta(seat, hand, strongRank))
            SafeAction(seat);
        return;
    }
    // The forced card, or the answer that ends the laying.
    if (!LayForcedCard(seat))
        Submit(mkAnswer, 0, 37);
}

// --- Discard --------------------------------------------------------------------------------------
void Discard(int seat) {
    int pos = CanastaDiscardScore();
    if (Level(seat) == 1 && RandomReal() < 0.2 && Count(seat) > 0)
        pos = Random(Count(seat)) + 1;
    Submit(mkPlayCard, 0, pos);
}
}  // namespace

// --- Pressure and the discard score ---------------------------------------------------------------
int CanastaEndDanger(int& strongRank) {
    const int seat = cg.gs.akspieler;
    const int level = Level(seat);
    THand hand;
    CanastaSeatHand(seat, hand);
    strongRank = 0;
    int best = 0;
    for (int i = 1; i <= hand.anz; ++i) {
        const TKarte k = hand.k(i);
        if (!NaturalNoThree(k) || CanastaSideHasRankGroup(seat, k.rank))
            continue;
        const int n = handcountrank(hand, k.rank);
        if (n >= best) {
            best = n;
            strongRank = k.rank;
        }
    }
    int pressure = 0;
    for (int s = 1; s <= Seats(); ++s) {
        if (CanastaSameTeam(s, seat) || !CanastaSideHasCanasta(s))
            continue;
        const int h = Count(s);
        int add = (h <= 3 ? 10 : 0) + (h <= 1 ? 10 : 0) + (h <= 5 ? 5 : 0);
        if (level == 3)
            add = 2 * add + (h <= 8 ? 5 : 0);
        pressure += add;
    }
    const int stock = Count(kCanastaStock);
    if (stock < Seats() || (level == 3 && stock < static_cast<int>(std::nearbyint(1.5 * Seats()))))
        pressure = 100;
    if (level == 2 && RandomReal() < 0.05) {
        pressure = 100;
        if (RandomReal() < 0.2)
            pressure = 0;
    } else if (level == 1 && RandomReal() < 0.1) {
        pressure = 100;
        if (RandomReal() < 0.4)
            pressure = 0;
    }
    return pressure;
}

int CanastaDiscardScore() {
    const int seat = cg.gs.akspieler;
    const int level = Level(seat);
    const TCanastaState& st = St();
    THand hand;
    CanastaSeatHand(seat, hand);
    if (hand.anz == 0)
        return 1;
    const TSpieler& pile = TablePile(kCanastaDiscard);
    const int p = Count(kCanastaDiscard);
    bool frozen = st.settings.pileAlwaysFrozen != 0;
    for (int i = 1; i <= p && !frozen; ++i)
        frozen = CanastaIsWildCard(pile.slot(i).karte);
    const int next = CanastaNextSeat(seat);
    int blackThrees = 0;
    for (int i = 1; i <= hand.anz; ++i)
        blackThrees += CanastaIsBlackThree(hand.k(i)) ? 1 : 0;
    // Cards held by the own side and by the others.
    int own = 0, others = 0, ownSeats = 0, otherSeats = 0;
    for (int s = 1; s <= Seats(); ++s) {
        if (CanastaSameTeam(s, seat)) {
            own += Count(s);
            ++ownSeats;
        } else {
            others += Count(s);
            ++otherSeats;
        }
    }
    auto steps = [](int pileCount, std::initializer_list<int> limits) {
        int n = 0;
        for (int l : limits)
            n += pileCount > l ? 1 : 0;
        return n;
    };

    int bestPos = 1;
    int bestScore = 0;
    for (int i = 1; i <= hand.anz; ++i) {
        const TKarte k = hand.k(i);
        const int r = k.rank;
        const int kr = handcountrank(hand, r);
        const bool natural = NaturalNoThree(k);
        double score = 0;
        // Black threes.
        if (CanastaIsBlackThree(k)) {
            if (level == 3) {
                score = p == 0 ? 0 : -(50 + 50 * std::min(p - 1, 6));
                if (blackThrees == 2)
                    score -= 50;
                else if (blackThrees == 3)
                    score -= 100;
                else if (blackThrees > 3)
                    score -= 150;
            } else {
                score = -100;
            }
        }
        // A rank the next seat melds.
        if (natural && level >= 2) {
            const int g = CanastaSideRankGroup(next, r);
            if (g != 0) {
                const int gc = k12.groups[g].anz;
                int o = kr, w = WildCount(hand);
                for (int j = 1; j <= p; ++j) {
                    o += pile.slot(j).karte.rank == r ? 1 : 0;
                    w += CanastaIsWildCard(pile.slot(j).karte) ? 1 : 0;
                }
                if (level == 3 && frozen) {
                    score -= 200;
                } else if (level == 3) {
                    score += p > 0 ? 300 : 200;
                    score += 50 * steps(p, {1, 2, 3, 4, 5, 6, 7, 8});
                    score += p > 9 ? 100 : 0;
                    score += p > 14 ? 100 : 0;
                } else {
                    score += 200;
                }
                if (!frozen) {
                    if (o + w > 6 && o > 3) {
                        if (level == 3 && o > 6 && kr == gc)
                            score += 1800;
                        else
                            score += 800;
                        if (level == 2 && o > 6 && kr == gc)
                            score += 1000;
                    }
                    if (o + w >= 6 && o >= 3) {
                        if (level == 3 && o > 5 && kr == gc)
                            score += 1000;
                        else
                            score += 400;
                        if (level == 2 && o > 5 && kr == gc)
                            score += 600;
                    }
                }
            }
        }
        if (level == 3) {
            // Cards of the rank the next seat is known to hold.
            const int known = handcountrank(Known(next), r);
            if (known == 1) {
                score += frozen ? 200 : 100;
                score += p > 0 ? 100 : 0;
                score += 50 * steps(p, {1, 2, 3, 4, 6, 9, 14});
            } else if (known > 1) {
                score += frozen ? 400 : 200;
                score += p > 0 ? 100 : 0;
                score += 50 * steps(p, {1, 2, 3, 4, 5, 6, 7, 8});
                score += p > 9 ? 100 : 0;
                score += p >= 15 ? 100 : 0;
            }
            // Cards of the rank the next seat drew lately.
            if (natural) {
                const THand& drawn = Drawn(next);
                for (int j = 1; j <= drawn.anz; ++j)
                    if (drawn.k(j).rank == r && TurnRound() - drawn.k(j).hi < 6) {
                        score -= 200;
                        break;
                    }
            }
        }
        // Several cards of the rank in the hand.
        if (natural && kr > 1)
            score += 400;
        // The card's value.
        score += CanastaCardValue(k);
        // Wild cards are kept unless the own side holds far more cards than the others; with
        // no cards left in the other hands there is nothing to compare.
        if (CanastaIsWildCard(k) && level == 3) {
            score += 250;
            if (r == rkTwo)
                score -= 10;
            if (others > 0) {
                const double ratio = static_cast<double>(own) / others;
                score += ratio <= 1 ? 50 : -50;
                double q = ratio;
                if (otherSeats > 0 && others <= 3 * otherSeats)
                    q += 1;
                if (ownSeats > 0 && own <= 3 * ownSeats)
                    q -= 1;
                if (frozen)
                    q -= 0.5;
                if (q >= 2.5)
                    score -= 450;
                else if (q >= 2.3)
                    score -= 400;
                else if (q >= 2.1)
                    score -= 350;
                else if (q >= 1.9)
                    score -= 300;
                else if (q > 1.7)
                    score -= 250;
                else if (q > 1.55)
                    score -= 200;
                else if (q > 1.4)
                    score -= 150;
                else if (q > 1.25)
                    score -= 100;
                else if (q > 1.1)
                    score -= 50;
            }
        }
        if (level == 3) {
            // More cards of the rank in the hand weigh more.
            score += kr > 2 ? 110 : 0;
            score += kr > 3 ? 110 : 0;
            score += kr > 4 ? 200 : 0;
            // Cards of the rank already discarded.
            const int gone = handcountrank(Discarded(next), r);
            score -= gone == 1 ? 100 : (gone > 1 ? 150 : 0);
        }
        // Lower levels play less exactly.
        if (level == 2)
            score += std::nearbyint((RandomReal() - 0.5) * 100);
        else if (level == 1)
            score += std::nearbyint((RandomReal() - 0.5) * 300);
        const int s16 = static_cast<int>(std::clamp(score, -32768.0, 32767.0));
        if (i == 1 || s16 < bestScore) {
            bestScore = s16;
            bestPos = i;
        }
    }
    return bestPos;
}

void CanastaPrepareTurn() {
    const int seat = cg.gs.akspieler;
    if (seat < 1 || seat > kMaxSeats)
        return;
    FollowTurn();
    FillTurnView(seat);
    const TCanastaState& st = St();
    TCanastaAI& ai = AI();
    if (st.pointsThisTurn >= st.minFirstMeld || CanastaTurnView().drewFromStock || ai.planCached)
        return;
    THand hand;
    HandWithPositions(seat, hand);
    CanastaMoveRecord first;
    Minzug2(seat, hand, st.zwangkarte, first);
    if (first.count > 0)
        CachePlan(first, 2);
}

namespace canastaki {
void AIMove() {
    const int seat = cg.gs.akspieler;
    if (cg.gs.phase != phPlay || seat < 1 || seat > Seats())
        return;
    FollowTurn();
    switch (cg.gs.step) {
        case rtDraw:
            Draw(seat);
            break;
        case rtMeld:
            Meld(seat);
            break;
        case rtDiscard:
            Discard(seat);
            break;
        default:
            break;
    }
}

void OnMove(int kind, int a, int b) {
    const TGameState& gs = cg.gs;
    const int seat = gs.akspieler;
    if (gs.phase != phPlay || seat < 1 || seat > kMaxSeats)
        return;
    const THand& sel = gs.canSelhand;
    const int held = Count(seat);
    // Comments.
    if (kind == mkTakeCard && a == kCanastaDiscard && Count(kCanastaDiscard) > 2) {
        CanastaSeatComment(4, seat, Count(kCanastaDiscard));
    } else if (((kind == mkTakeCard && a == kCanastaMelds) || (kind == mkAnswer && b == 82 && sel.anz != 1)) &&
               held == sel.anz + 1) {
        CanastaSeatComment(1, seat, 0);
    } else if (gs.step == rtMeld) {
        bool completes = false;
        if (kind == mkTakeCard && a == kCanastaMelds && b >= 1 && b <= Count(kCanastaMelds)) {
            const int g = TablePile(kCanastaMelds).slot(b).gruppe;
            if (g >= 1 && g <= kK12Groups)
                completes = k12.groups[g].anz < kCanastaSize && k12.groups[g].anz + sel.anz >= kCanastaSize;
        } else if (kind == mkAnswer && b == 82) {
            completes = sel.anz > 6;
        }
        if (completes)
            CanastaSeatComment(10, seat, 0);
    }
    // Memory.
    if (kind == mkUnused5 && a == kCanastaMelds && b >= 1 && b <= Count(kCanastaMelds)) {
        handaddk(Known(seat), TablePile(kCanastaMelds).slot(b).karte);
    } else if (kind == mkTakeCard && a == kCanastaStock) {
        const int stock = Count(kCanastaStock);
        const int n = (St().settings.cardsDrawn == 2 && stock > 1) ? 2 : 1;
        for (int i = stock; i >= 1 && i > stock - n; --i)
            NoteDrawn(seat, TablePile(kCanastaStock).slot(i).karte);
    } else if (kind == mkTakeCard && a == kCanastaDiscard) {
        for (int i = 1; i <= Count(kCanastaDiscard) && Known(seat).anz < kHandSize; ++i)
            handaddk(Known(seat), TablePile(kCanastaDiscard).slot(i).karte);
    } else if (kind == mkPlayCard && b >= 1 && b <= held) {
        NoteDiscard(seat, TablePile(seat).slot(b).karte);
    } else if (kind == mkAnswer && b == 82) {
        for (int i = 1; i <= sel.anz; ++i)
            handremovefirst(Known(seat), sel.k(i));
    } else if (kind == mkAnswer && sel.anz == 1) {
        NoteDiscard(seat, sel.k(1));
    }
}
}  // namespace canastaki
