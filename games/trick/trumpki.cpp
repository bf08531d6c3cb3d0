// The trump games' card-play engine: the knowledge of the unseen cards, the chances counted from
// it, the intent evidence, and the card choice.
#include "games/trick/trumpki.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/cardnames.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/pile.h"
#include "core/recordio.h"
#include "framework/qlxrandom.h"
#include "games/trick/schafkopf.h"
#include "games/trick/trick_kit.h"
#include "games/trick/trick_steps.h"

namespace {
// Rules table that the game code reads through TrumpRules(). It is null until UseTrumpRules
// installs one, and only the pointer is kept, so the table has to outlive its use here.
const TTrumpGameRules* gRules = nullptr;
constexpr int kSeats = 4;

// Seats count from 1 and the array from 0. There is no range check, so callers test the seat first
// or loop over 1 to 4.
TSeatKnowledge& SeatOf(TPlayKnowledge& k, int s) {
    return k.seats[s - 1];
}

// Classes 1 to 4 are the plain suits and 6 is trump, the numbers SuitClass gives. A seat or class
// out of range answers false, which means "not known to be void", not "holds some".
bool IsVoid(const TPlayKnowledge& k, int s, int cls) {
    return trick::ValidSeat(s, kSeats) && cls >= 1 && cls <= 6 && k.seats[s - 1].voids[cls - 1] != 0;
}

// A seat's number is also the number of the pile with its hand. An invalid seat counts as holding
// no cards.
int HandCount(int s) {
    return trick::ValidSeat(s, kSeats) ? TablePile(s).anzahl : 0;
}

int Augen(TKarte c) {
    return TrumpRules().CardAugen(c);
}

bool Trump(TKarte c) {
    return TrumpRules().IsTrump(c);
}

int Next(int seat, int n) {
    return TrumpRules().SeatNext(seat, n);
}

// A game without a Level hook plays at 3, the strength at which the rating and scoring below add
// no random noise.
int Level(int seat) {
    const int l = TrumpRules().Level ? TrumpRules().Level(seat) : 3;
    return std::clamp(l, 1, 3);
}

// nearbyint follows the current rounding mode. In the default mode halves go to the even
// neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
int RoundI(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Removes one copy of each card of `g` from `h`.
void SubtractOnce(THand& h, const THand& g) {
    // A card of `g` that `h` lacks is skipped. With doubled cards, two entries in `g` are needed
    // to take both copies out of `h`.
    for (int i = 1; i <= g.anz; ++i) {
        const int at = handfindk(h, g.k(i));
        if (at >= 1)
            handdelat(h, at);
    }
}

// More than a yes or no is needed because a deck may hold a card twice; PrepareView compares these
// counts so that it does not place a copy too often.
int CopiesOf(const THand& h, TKarte card) {
    int n = 0;
    for (int i = 1; i <= h.anz; ++i)
        n += ksame(h.k(i), card);
    return n;
}

int CountClass(const THand& h, int cls) {
    int n = 0;
    for (int i = 1; i <= h.anz; ++i)
        n += SuitClass(h.k(i)) == cls;
    return n;
}

// Works on a copy, so the real trick stays as it is. A card in a trick carries its seat in `hi`,
// so the mover's seat has to be stamped on before the card is added.
THand TrickWith(TKarte card) {
    THand t = TrumpRules().Trick();
    card.hi = static_cast<uint16_t>(TrumpRules().SeatOnTurn());
    handaddk(t, card);
    return t;
}
}  // namespace

// Passing null brings back the default table of TrumpRules().
void UseTrumpRules(const TTrumpGameRules* rules) {
    gRules = rules;
}

// Without an installed table a default-constructed one answers, so the reference is valid at any
// time. Hooks such as Level, EqualBeats or PartyScore are tested before use and may stay unset;
// others, such as SeatOnTurn and SeatNext, are called untested and have to be set before play.
const TTrumpGameRules& TrumpRules() {
    static const TTrumpGameRules none;
    return gRules ? *gRules : none;
}

// One view shared by the whole engine. PrepareView overwrites it for one seat, so chances read
// from it belong to the seat prepared last, and code that prepares another seat has to prepare the
// seat on turn again afterwards.
AiView& TrumpAIView() {
    static AiView view;
    return view;
}

void ClearPlayKnowledge(TPlayKnowledge& k) {
    for (TSeatKnowledge& s : k.seats) {
        std::fill(std::begin(s.voids), std::end(s.voids), uint8_t{0});
        handclear(s.mayHold);
        handclear(s.openCards);
        handclear(s.sureCards);
    }
    handclear(k.outstanding);
    handclear(k.unplaced);
}

// Saves just the void flags and the sure cards, since PrepareView rebuilds the other hands. Each
// seat takes the same number of bytes: its flags, a count and `kept` pairs of rank and suit, so
// with `kept` = 3 there are 6 card bytes even if one card is known. Sure cards beyond `kept` are
// dropped.
void WritePlayKnowledge(TRecordWriter& w, const TPlayKnowledge& k, int kept) {
    for (const TSeatKnowledge& s : k.seats) {
        for (uint8_t v : s.voids)
            w.U8(v ? 1 : 0);
        const int n = std::min<int>(s.sureCards.anz, kept);
        w.U8(static_cast<uint8_t>(n));
        for (int i = 1; i <= kept; ++i) {
            // Places past the count are filled with a blank card, which keeps the record length
            // fixed.
            const TKarte c = i <= n ? s.sureCards.k(i) : TKarte();
            w.U8(c.rank);
            w.U8(c.suit);
        }
    }
}

// Mirrors WritePlayKnowledge byte for byte, so `kept` has to be the value used for writing.
// Clearing first leaves the hands that are not stored empty until PrepareView fills them.
void ReadPlayKnowledge(TRecordReader& r, TPlayKnowledge& k, int kept, bool (*validCard)(TKarte card)) {
    ClearPlayKnowledge(k);
    for (TSeatKnowledge& s : k.seats) {
        for (uint8_t& v : s.voids) {
            v = r.U8();
            r.Range(v, 0, 1, "void flag");
        }
        const int n = r.U8();
        r.Range(n, 0, kept, "known cards");
        for (int i = 1; i <= kept; ++i) {
            // Both bytes are read before the test below, so padding is consumed too and the next
            // seat starts at the right byte.
            const int rank = r.U8(), suit = r.U8();
            if (i > n || !r.Ok())
                continue;
            const TKarte c = makek(rank, suit);
            if (!validCard(c))
                r.Fail("an impossible known card");
            else
                handaddk(s.sureCards, c);
        }
    }
}

// Being trump overrides the printed suit: a trump that shows suit 2 is class 6, and a seat that
// plays it on a lead of class 2 has not followed suit.
int SuitClass(TKarte card) {
    return Trump(card) ? 6 : card.suit;
}

// --- The move hook --------------------------------------------------------------------------------
void TrumpAIOnCard(TKarte card) {
    // `card` is about to be played and is not in the trick yet, so both loops below learn from the
    // cards laid before it.
    const TTrumpGameRules& r = TrumpRules();
    TPlayKnowledge& k = r.Knowledge();
    const THand& trick = r.Trick();
    // On an empty trick there is no led class, hence nothing to learn about voids.
    if (trick.anz >= 1) {
        const int lead = SuitClass(trick.k(1));
        // Every card after the first that did not follow shows its seat void in the led class.
        for (int i = 2; i <= trick.anz; ++i) {
            const int s = trick.k(i).hi;
            if (trick::ValidSeat(s, kSeats) && SuitClass(trick.k(i)) != lead)
                SeatOf(k, s).voids[lead - 1] = 1;
        }
    }
    // A card on the table is in no hand any more.
    for (int i = 1; i <= trick.anz; ++i) {
        const int s = trick.k(i).hi;
        if (!trick::ValidSeat(s, kSeats))
            continue;
        // The sure cards live on between moves in the game's own knowledge. A card left there
        // after being played would take up a place in the hand and distort the count of unknown
        // places in SeatHoldsChance.
        const int at = handfindk(SeatOf(k, s).sureCards, trick.k(i));
        if (at >= 1)
            handdelat(SeatOf(k, s).sureCards, at);
    }
    // PrepareView copies the game's knowledge into the view, so it has to come after the updates
    // above.
    PrepareView(0);
    // Evidence is gathered only while the parties are open and some seat is still unknown. A game
    // without an EvidenceOpen hook counts as open.
    if (!TrumpAIView().partyFixed && (!r.EvidenceOpen || r.EvidenceOpen()) && r.AnyUnknown())
        UpdateIntentEvidence(card);
}

// --- The view -------------------------------------------------------------------------------------
bool AreOpponents(int a, int b, int viewer) {
    const TTrumpGameRules& r = TrumpRules();
    // A negative viewer stands for the seat on turn.
    if (viewer < 0)
        viewer = r.SeatOnTurn();
    // With fixed parties one seat plays against the rest, so two different seats are opponents if
    // exactly one of them is the lone player. With lone player 2, seats 2 and 3 are opponents
    // while 3 and 4 are not.
    if (r.PartyFixed()) {
        const int lone = r.LonePlayer();
        return a != b && ((a == lone) != (b == lone));
    }
    // Otherwise the codes as the viewer sees them decide, guesses included. Two seats with equal
    // codes do not count as opponents, whatever the code is.
    return r.PartyCode(a, viewer) != r.PartyCode(b, viewer);
}

// The plain opposite of AreOpponents, so a seat is its own ally.
bool AreAllies(int a, int b, int viewer) {
    return !AreOpponents(a, b, viewer);
}

// Rebuilds the shared view for one seat. The order matters: hands are synchronised first, then the
// parties, the unseen cards, what each seat may hold, what it surely holds, and last the
// remainders that the chance counting divides up.
void PrepareView(int seat) {
    const TTrumpGameRules& r = TrumpRules();
    AiView& v = TrumpAIView();
    // The `hand` lists read below are refreshed from the piles' cards first, otherwise the counts
    // could rest on an older state.
    for (int p = 1; p <= 20; ++p)
        handsyncfromcards(TablePile(p));
    // Seat 0 asks for the seat on turn. If that is no valid seat either, seat 1 is used, so the
    // array accesses below stay in range.
    v.me = seat == 0 ? r.SeatOnTurn() : seat;
    if (!trick::ValidSeat(v.me, kSeats))
        v.me = 1;
    const int me = v.me;
    v.partyFixed = r.PartyFixed();
    v.ownHand = TablePile(me).hand;
    v.candidates = r.Playable();
    v.trickSize = r.Trick().anz;
    // The seat that closes the trick. For seat 3 with one card on the table it is 3 + 3 - 1 = 5,
    // which wraps to 1; with three cards down it is the seat itself.
    v.lastSeat = me + 3 - v.trickSize;
    while (v.lastSeat > kSeats)
        v.lastSeat -= kSeats;
    v.partner = v.partnerGuess = 0;
    // With fixed parties a partner is named only if an ally closes the trick. The lone player has
    // no ally, so his partner stays 0.
    if (v.partyFixed) {
        if (AreAllies(me, v.lastSeat, me)) {
            for (int s = 1; s <= kSeats; ++s)
                if (s != me && AreAllies(me, s, me))
                    v.partner = s;
            v.partnerGuess = v.partner;
        }
    } else if (!r.PartnerSearch || r.PartnerSearch()) {
        // `partner` rests on what is known and `partnerGuess` on the party code, which may be a
        // guess. SurelyAlly and LikelyAlly differ in just this.
        for (int s = 1; s <= kSeats; ++s) {
            if (s == me)
                continue;
            if (r.KnownCode(s, me) == r.KnownCode(me, me))
                v.partner = s;
            if (r.PartyCode(s, me) == r.PartyCode(me, me))
                v.partnerGuess = s;
        }
    }
    v.partnerLast = v.partner != 0 && v.partner == v.lastSeat;
    v.guessLast = v.partnerGuess != 0 && v.partnerGuess == v.lastSeat;

    TPlayKnowledge& k = v.knowledge;
    // A working copy: the deductions added below belong to this seat's view and do not flow back
    // into the knowledge kept between moves.
    k = r.Knowledge();
    handclear(k.outstanding);
    // The other three hands are pooled into one list of unseen cards. What each seat may hold is
    // then narrowed from the pool by its void flags.
    for (int s = 1; s <= kSeats; ++s)
        if (s != me)
            handappendall(k.outstanding, TablePile(s).hand);
    static const int kClasses[5] = {1, 2, 3, 4, 6};
    for (int s = 1; s <= kSeats; ++s) {
        if (s == me)
            continue;
        THand& may = SeatOf(k, s).mayHold;
        handclear(may);
        for (int i = 1; i <= k.outstanding.anz; ++i)
            if (!IsVoid(k, s, SuitClass(k.outstanding.k(i))))
                handaddk(may, k.outstanding.k(i));
    }
    // Game-specific sure cards go in before the deduction below, whose copy check then counts them
    // and does not add them again.
    if (r.SeedSureCards)
        r.SeedSureCards(k, me);
    // The viewer's own hand is fully known, so his unknown places come to zero.
    SeatOf(k, me).sureCards = v.ownHand;
    // A class that two of the three other seats lack lies wholly with the third.
    for (int c : kClasses)
        for (int s = 1; s <= kSeats; ++s) {
            if (s == me || IsVoid(k, s, c))
                continue;
            // With viewer 1 and seats 2 and 3 void in class 4, each class 4 card still out goes to
            // seat 4.
            bool othersVoid = true;
            for (int t = 1; t <= kSeats; ++t)
                if (t != s && t != me && !IsVoid(k, t, c))
                    othersVoid = false;
            if (!othersVoid)
                continue;
            TSeatKnowledge& sk = SeatOf(k, s);
            // A card of a deck that holds it twice goes in as often as the seat may hold it, never
            // more often: a card counted twice would leave fewer places than cards.
            for (int i = 1; i <= sk.mayHold.anz; ++i) {
                const TKarte x = sk.mayHold.k(i);
                // With two copies in mayHold and one already sure, the first match adds the second
                // copy (1 < 2) and the next is refused (2 < 2 fails).
                if (SuitClass(x) == c && CopiesOf(sk.sureCards, x) < CopiesOf(sk.mayHold, x))
                    handaddk(sk.sureCards, x);
            }
        }
    // The lone player is taken to hold a trump while a few are out.
    if (r.PartyFixed() && r.loneHoldsTrump) {
        const int trumpsOut = CountClass(k.outstanding, 6);
        const int lone = r.LonePlayer();
        if (trumpsOut >= 1 && trumpsOut <= 4 && trick::ValidSeat(lone, kSeats) && lone != me && !IsVoid(k, lone, 6)) {
            TKarte first;
            for (int i = 1; i <= k.outstanding.anz; ++i)
                if (Trump(k.outstanding.k(i))) {
                    // The first trump in the order of the pooled list is taken as the one he
                    // holds. This is an assumption to count with, not knowledge.
                    first = k.outstanding.k(i);
                    break;
                }
            TSeatKnowledge& sk = SeatOf(k, lone);
            // Added only while his hand has room, because more sure cards than cards in hand would
            // make his number of unknown places negative.
            if (!handhask(sk.sureCards, first) && sk.sureCards.anz < HandCount(lone))
                handaddk(sk.sureCards, first);
        }
    }
    // Has to follow all additions to the sure cards. The unplaced cards are those out but assigned
    // to nobody, and the open cards are those a seat may hold beyond its sure ones;
    // SeatHoldsChance spreads the first over the unknown places.
    k.unplaced = k.outstanding;
    for (int s = 1; s <= kSeats; ++s) {
        if (s == me)
            continue;
        TSeatKnowledge& sk = SeatOf(k, s);
        sk.openCards = sk.mayHold;
        SubtractOnce(sk.openCards, sk.sureCards);
        SubtractOnce(k.unplaced, sk.sureCards);
    }
}

// --- Counting -------------------------------------------------------------------------------------
bool CardMatches(TKarte card, const TCardQuery& q) {
    // For kind 5 `above` is itself the priority looked for. For the other kinds it is just a
    // switch: 0 or more turns the comparison on, and `refCard` sets the bar.
    if (q.kind == 5)
        return prlwert(card) == q.above;
    // Kinds 1 and 4 stay within one class; a class below 1 lifts that limit. Other kinds, such as
    // the 6 used by AugenChance, look at all classes.
    if ((q.kind == 1 || q.kind == 4) && q.suitClass >= 1 && SuitClass(card) != q.suitClass)
        return false;
    if (q.kind == 4 && !(card.rank >= rkKing && card.rank <= rkAce))
        return false;
    auto strength = [&](TKarte c) { return q.byAugen ? Augen(c) : prlwert(c); };
    // `above` is tested before `below`, so a query with both set compares upwards only.
    if (q.above >= 0) {
        // Where the game lets an equal card beat the reference card, equality counts as higher.
        // This applies to priorities, not to a comparison by Augen.
        if (!q.byAugen && TrumpRules().EqualBeats && TrumpRules().EqualBeats(card, q.refCard))
            return strength(card) >= strength(q.refCard);
        return strength(card) > strength(q.refCard);
    }
    if (q.below >= 0)
        return strength(card) < strength(q.refCard);
    return true;
}

int CountMatches(const THand& hand, const TCardQuery& q) {
    int n = 0;
    for (int i = 1; i <= hand.anz; ++i)
        n += CardMatches(hand.k(i), q);
    return n;
}

// Mode 1 gives the chance that the seat holds at least one matching card, mode 0 that it holds
// none. The unplaced cards are treated as spread evenly over the unknown places of the other
// seats, and sure knowledge then overrides the result. With a side class the result is multiplied
// by the chance that the seat is void there.
float SeatHoldsChance(int seat, const TCardQuery& q, int mode) {
    // A seat that is no seat (a lead routine asking for a partner there is none) holds nothing.
    if (!trick::ValidSeat(seat, kSeats))
        return 0.0f;
    const AiView& v = TrumpAIView();
    const TPlayKnowledge& k = v.knowledge;
    float f = 1.0f;
    // The side question is the same function in mode 0 for the other class. Clearing `sideClass`
    // in the copy ends the recursion after one step.
    if (q.sideClass > 0) {
        TCardQuery side = q;
        side.kind = 1;
        side.suitClass = q.sideClass;
        side.sideClass = 0;
        // Under kind 5 `above` holds a priority. Once the kind is 1 it would be read as the switch
        // for a comparison, so it is cleared.
        if (q.kind == 5)
            side.above = side.below = -1;
        f = SeatHoldsChance(seat, side, 0);
    }
    const TSeatKnowledge& sk = k.seats[seat - 1];
    // The seat's unknown places: cards in hand less those known. A seat void in the class has no
    // place for it, which gives 0 in mode 1.
    int u = HandCount(seat) - sk.sureCards.anz;
    if (q.kind == 1 && IsVoid(k, seat, q.suitClass))
        u = 0;
    // The unknown places of the remaining seats, where the matching cards could lie instead. Seats
    // void in the class drop out, which raises the chance for the seat asked about.
    int x = 0;
    for (int t = 1; t <= kSeats; ++t) {
        if (t == v.me || t == seat || (q.kind == 1 && IsVoid(k, t, q.suitClass)))
            continue;
        x += HandCount(t) - k.seats[t - 1].sureCards.anz;
    }
    const int m = CountMatches(k.unplaced, q);
    float r = 0.0f;
    if (u > 0) {
        // The chance that none of the m cards lies among the seat's u unknown places. Knowledge
        // that leaves more matching cards than places ends the product at 0.
        r = 1.0f;
        for (int i = 0; i < m; ++i) {
            if (x <= 0) {
                r = 0.0f;
                break;
            }
            // One factor for each matching card that goes elsewhere. With u = 3, x = 5 and two
            // matching cards it is 5/8 * 4/7, about 0.36, so mode 1 gives about 0.64. `x` shrinks
            // because each card uses up a place.
            r = r * static_cast<float>(x) / static_cast<float>(u + x);
            --x;
        }
        if (mode == 1)
            r = 1.0f - r;
    }
    // A card the seat surely holds settles both questions.
    const int sure = CountMatches(sk.sureCards, q);
    if (mode == 1 && sure > 0)
        r = 1.0f;
    if (mode == 0 && sure > 0)
        r = 0.0f;
    // If neither the open nor the sure cards match, the seat certainly holds none. This also gives
    // the right answer for a void seat, whose zero places skipped the product above.
    if (mode == 0 && CountMatches(sk.openCards, q) + sure == 0)
        r = 1.0f;
    return r * f;
}

namespace {
// The base query for one class. Callers add a comparison by setting `above` or `below` to 0
// together with `refCard`.
TCardQuery ClassQuery(int cls) {
    TCardQuery q;
    q.kind = 1;
    q.suitClass = cls;
    return q;
}
}  // namespace

namespace {
// A card of the class (any class for 0) worth more (above) or fewer Augen than the card.
float AugenChance(int seat, int suitClass, TKarte card, bool above) {
    TCardQuery q;
    q.kind = suitClass == 0 ? 6 : 1;
    q.suitClass = suitClass;
    (above ? q.above : q.below) = 0;
    // Makes card points the measure instead of playing strength, so the question is about cheap or
    // costly cards, not about winning the trick.
    q.byAugen = 1;
    q.refCard = card;
    return SeatHoldsChance(seat, q, 1);
}
}  // namespace

float ChanceAugenAbove(int seat, int suitClass, TKarte card) {
    return AugenChance(seat, suitClass, card, true);
}

float ChanceAugenBelow(int seat, int suitClass, TKarte card) {
    return AugenChance(seat, suitClass, card, false);
}

// If the card belongs to the asked class, the comparison stays within it. Otherwise the card was a
// discard or a ruff, where the seat could choose from its whole hand, so all classes count.
float ChanceHasHigherAugen(int seat, TKarte card, int suitClass) {
    return ChanceAugenAbove(seat, suitClass == SuitClass(card) ? suitClass : 0, card);
}

// The same choice of classes, downwards. UpdateIntentEvidence asks this to see whether a seat
// could have played something cheaper.
float ChanceHasLowerAugen(int seat, TKarte card, int suitClass) {
    return ChanceAugenBelow(seat, suitClass == SuitClass(card) ? suitClass : 0, card);
}

// Looks only within the card's own class, so a ruff is not included. Callers that care about one
// combine this with ChanceRuff.
float ChanceHigher(int seat, TKarte card) {
    TCardQuery q = ClassQuery(SuitClass(card));
    q.above = 0;
    q.refCard = card;
    return SeatHoldsChance(seat, q, 1);
}

float ChanceLower(int seat, TKarte card) {
    TCardQuery q = ClassQuery(SuitClass(card));
    q.below = 0;
    q.refCard = card;
    return SeatHoldsChance(seat, q, 1);
}

float ChanceVoid(int seat, int suitClass) {
    return SeatHoldsChance(seat, ClassQuery(suitClass), 0);
}

float ChanceHolds(int seat, int suitClass) {
    return SeatHoldsChance(seat, ClassQuery(suitClass), 1);
}

// The chance of being void in one class times the chance of holding the other, as if the two were
// independent. With 0.5 for the void and 0.8 for a trump the result is 0.4.
float ChanceRuff(int seat, int voidClass, int holdClass) {
    TCardQuery q = ClassQuery(holdClass);
    q.sideClass = voidClass;
    return SeatHoldsChance(seat, q, 1);
}

// Strictly lower, so a second copy of the same card does not count. Without `sameClass` priorities
// are compared across all classes.
int HandLower(TKarte card, const THand& hand, bool sameClass) {
    int n = 0;
    for (int i = 1; i <= hand.anz; ++i)
        if ((!sameClass || SuitClass(hand.k(i)) == SuitClass(card)) && prlwert(hand.k(i)) < prlwert(card))
            ++n;
    return n;
}

int HandHigher(TKarte card, const THand& hand, bool sameClass) {
    int n = 0;
    for (int i = 1; i <= hand.anz; ++i)
        if ((!sameClass || SuitClass(hand.k(i)) == SuitClass(card)) && prlwert(hand.k(i)) > prlwert(card))
            ++n;
    return n;
}

int OutstandingLower(TKarte card, bool sameClass) {
    return HandLower(card, TrumpAIView().knowledge.outstanding, sameClass);
}

int OutstandingHigher(TKarte card, bool sameClass) {
    return HandHigher(card, TrumpAIView().knowledge.outstanding, sameClass);
}

// `out` is cleared first, so it must not be the same hand as the one searched.
void BeatersInHand(TKarte card, const THand& hand, THand& out) {
    handclear(out);
    for (int i = 1; i <= hand.anz; ++i)
        if (SuitClass(hand.k(i)) == SuitClass(card) && mehrwertn(hand.k(i), card))
            handaddk(out, hand.k(i));
}

float AverageOutstandingAugen() {
    const THand& o = TrumpAIView().knowledge.outstanding;
    // Avoids dividing by zero once the other seats have no cards left.
    if (o.anz <= 0)
        return 0.0f;
    int sum = 0;
    for (int i = 1; i <= o.anz; ++i)
        sum += Augen(o.k(i));
    return static_cast<float>(sum) / static_cast<float>(o.anz);
}

// The estimated chance that a led card brings the trick home: the chance that no opponent ruffs,
// times the chance that none beats it in its class. Both parts work on the card the own side would
// end up with, not necessarily the one led.
float LeadSafety(TKarte card) {
    const AiView& v = TrumpAIView();
    const TPlayKnowledge& k = v.knowledge;
    TKarte c = card;
    // If the known partner surely holds cards that beat the lead, the first of them after sorting
    // replaces it in all that follows.
    if (v.partner > 0) {
        THand beaters;
        BeatersInHand(c, k.seats[v.partner - 1].sureCards, beaters);
        if (beaters.anz >= 1) {
            SortCards(beaters, 1, 0, 0);
            c = beaters.k(1);
        }
    }
    const int cls = SuitClass(c);
    float p = 1.0f;
    // A trump lead cannot be ruffed, so `p` stays 1. For a plain lead the chances multiply: two
    // opponents with a ruff chance of 0.25 each leave 0.75 * 0.75, about 0.56.
    if (!Trump(c))
        for (int i = 1; i <= kSeats; ++i) {
            if (i == v.me || i == v.partner)
                continue;
            // For a seat known to be void only the question of a trump remains. Otherwise void and
            // trump are both uncertain, and the chance is rounded to whole percent.
            const float f = IsVoid(k, i, cls)
                                ? ChanceHolds(i, 6)
                                : static_cast<float>(std::nearbyint(ChanceRuff(i, cls, 6) * 100.0f) / 100.0);
            p *= 1.0f - f;
        }
    float q = 1.0f;
    // Without a known partner all other seats count as opponents, so a single higher card of the
    // class still out makes the lead unsafe. With a partner that card might be his, so chances are
    // used.
    if (v.partner == 0) {
        for (int i = 1; i <= k.outstanding.anz; ++i)
            if (SuitClass(k.outstanding.k(i)) == cls && mehrwertn(k.outstanding.k(i), c))
                q = 0.0f;
    } else {
        for (int i = 1; i <= kSeats; ++i)
            if (i != v.me && i != v.partner)
                q *= 1.0f - ChanceHigher(i, c);
    }
    float result = p * q;
    // The announcer of a Rufspiel runs the called suit to find his partner.
    const TTrumpGameRules& r = TrumpRules();
    const int called = r.OpenCalledSuit ? r.OpenCalledSuit() : 0;
    if (called >= 1 && r.SeatOnTurn() == r.Announcer() && !Trump(c) && c.suit == called) {
        // Here the count replaces the product from above: four or more cards of the suit out, or
        // no trump out, gives 1, and exactly three gives 0.8. With fewer the computed value
        // stands.
        const int out = CountClass(k.outstanding, called);
        const int trumpsOut = CountClass(k.outstanding, 6);
        if (out >= 4 || trumpsOut == 0)
            result = 1.0f;
        else if (out == 3)
            result = 0.8f;
    }
    return result;
}

// --- Intent evidence ------------------------------------------------------------------------------
int IntentWeight(float p) {
    // The two tables are read in pairs from the top, and the first limit that `p` exceeds decides,
    // so both have to stay the same length and the limits descending. For p = 0.83 the first one
    // passed is 0.825, which gives 58; at 0.525 or less the weight is 0.
    static const float kAbove[19] = {0.975f, 0.95f, 0.925f, 0.9f,  0.875f, 0.85f, 0.825f, 0.8f,  0.775f, 0.75f,
                                     0.725f, 0.7f,  0.675f, 0.65f, 0.625f, 0.6f,  0.575f, 0.55f, 0.525f};
    static const int kWeight[19] = {120, 100, 90, 80, 72, 65, 58, 52, 45, 38, 32, 26, 20, 15, 10, 5, 3, 2, 1};
    for (int i = 0; i < 19; ++i)
        if (p > kAbove[i])
            return kWeight[i];
    return 0;
}

namespace {
// Seat v's guesses of the unknown seats from the evidence of its view.
void GuessParties(int v) {
    const TTrumpGameRules& r = TrumpRules();
    // The cells are pointers into the stored party state, so writing through `view` changes what
    // PartyCode and later passes see. Cells(0) is the state known at the table.
    const TPartyCells view = r.Cells(v);
    const TPartyCells table = r.Cells(0);
    const int own = r.PartyCode(v, v);
    const int other = own == skpDeclarer ? skpOther : skpDeclarer;
    // Places: one besides v in its own party, two in the other; a seat placed in this pass may
    // lose its place to a seat with stronger evidence, a known seat never.
    int ownPlace = 0;
    bool ownPlacedNow = false;
    int otherPlace[2] = {0, 0};
    bool otherPlacedNow[2] = {false, false};
    int filledOther = 0;
    // Seats this view already knows take their places first. The "placed now" flags stay false for
    // them, which protects them from being pushed out below.
    for (int s = 1; s <= kSeats; ++s) {
        if (s == v)
            continue;
        if (*view.known[s - 1] == own && ownPlace == 0)
            ownPlace = s;
        else if (*view.known[s - 1] == other && filledOther < 2)
            otherPlace[filledOther++] = s;
    }
    for (int b = 1; b <= kSeats; ++b) {
        // A seat whose party the table knows needs no guess.
        if (b == v || *table.known[b - 1] != skpUndecided)
            continue;
        // Evidence towards v itself counts 3.5 times. Evidence towards another seat adds if v
        // takes that seat for his own party and subtracts otherwise. With 20 towards v, 10 towards
        // his supposed partner and 30 towards the third seat the total is 70 + 10 - 30 = 50.
        long total = RoundI(3.5 * *view.evidence[b - 1][v - 1]);
        for (int s = 1; s <= kSeats; ++s) {
            if (s == v || s == b)
                continue;
            const int e = *view.evidence[b - 1][s - 1];
            total += r.PartyCode(s, v) == own ? e : -e;
        }
        *view.total[b - 1] = static_cast<int32_t>(total);
        // A fresh guess needs a total beyond 40 in either direction, while a seat already guessed
        // is confirmed or turned by the sign alone.
        const int threshold = *view.guessed[b - 1] == skpUndecided ? 40 : 0;
        if (total > threshold) {
            if (ownPlace == 0) {
                ownPlace = b;
                ownPlacedNow = true;
                *view.guessed[b - 1] = own;
            } else if (ownPlacedNow && ownPlace != b && *view.total[ownPlace - 1] < total) {
                *view.guessed[ownPlace - 1] = skpUndecided;
                ownPlace = b;
                *view.guessed[b - 1] = own;
            }
        } else if (total < -threshold) {
            // The mirror case: here the more negative total is the stronger one, so a seat placed
            // in this pass gives way only if its total is larger than the new one.
            if (filledOther < 2) {
                otherPlacedNow[filledOther] = true;
                otherPlace[filledOther++] = b;
                *view.guessed[b - 1] = other;
            } else {
                for (int i = 0; i < 2; ++i)
                    if (otherPlacedNow[i] && otherPlace[i] != b && *view.total[otherPlace[i] - 1] > total) {
                        *view.guessed[otherPlace[i] - 1] = skpUndecided;
                        otherPlace[i] = b;
                        *view.guessed[b - 1] = other;
                        break;
                    }
            }
        }
    }
    // Too many seats in one party: the weakest guess gives way.
    auto trim = [&](int code, int allowed, bool dropSmallest) {
        int count = 0, pick = 0;
        for (int s = 1; s <= kSeats; ++s) {
            if (s == v || r.PartyCode(s, v) != code)
                continue;
            ++count;
            // A seat known at the table counts towards the limit but cannot be picked to give way.
            if (*table.known[s - 1] != skpUndecided)
                continue;
            if (pick == 0 || (dropSmallest ? *view.total[s - 1] < *view.total[pick - 1]
                                           : *view.total[s - 1] > *view.total[pick - 1]))
                pick = s;
        }
        if (count > allowed && pick != 0)
            *view.guessed[pick - 1] = skpUndecided;
    };
    // The own party has the smallest total dropped and the other party the largest, in each case
    // the weakest support for that side.
    trim(own, 1, true);
    trim(other, 2, false);
    if (r.CompleteView)
        r.CompleteView(v);
}
}  // namespace

// Judges a card before it is laid. It works out who will probably take the trick and, if the mover
// gave that seat points he could have kept, records this as a sign that the two belong together.
// The view is switched between seats on the way and set back at the end.
void UpdateIntentEvidence(TKarte card) {
    const TTrumpGameRules& r = TrumpRules();
    const int mover = r.SeatOnTurn();
    // The leader of a trick gives no evidence, as nobody is winning it yet.
    if (r.Trick().anz == 0 || !trick::ValidSeat(mover, kSeats))
        return;
    // The likely taker is estimated with the mover's knowledge, since it is his intention that is
    // being read.
    PrepareView(mover);
    const THand t = TrickWith(card);
    const int winner = r.TrickWinner(t);
    const TKarte best = r.BestCard(t);
    const TKarte lead = t.k(1);
    const int next = Next(mover, 1);
    const int after = Next(next, 1);
    int taker = 0;
    float w = 0.0f;
    const int before = t.anz - 1;
    // The mover is second and two seats follow. `x` is the chance that the present winner keeps
    // the trick, `y1` and `y2` that the next seat or the one after beats the best card.
    if (before == 1) {
        float x, y1, y2;
        const float p1 = ChanceHigher(next, best), p2 = ChanceHigher(after, best);
        if (Trump(best)) {
            x = (1 - p1) * (1 - p2);
            y1 = p1;
            y2 = p2;
        } else {
            const float q1 = ChanceRuff(next, SuitClass(lead), 6), q2 = ChanceRuff(after, SuitClass(lead), 6);
            // The winner holds only if neither seat ruffs and neither plays higher, so all four
            // chances of failing are multiplied.
            x = (1 - q1) * (1 - p1) * (1 - q2) * (1 - p2);
            y1 = 1 - (1 - q1) * (1 - p1);
            y2 = 1 - (1 - q2) * (1 - p2);
        }
        // A seat counts as the taker only above one half, tested in this order. If none gets there
        // `taker` stays 0 and no evidence is recorded.
        if (x > 0.5f) {
            taker = winner;
            w = x;
        } else if (y1 > 0.5f) {
            taker = next;
            w = y1;
        } else if (y2 > 0.5f) {
            taker = after;
            w = y2;
        }
    } else if (before == 2) {
        float x;
        // The trick has already been ruffed, so the last seat takes it only if it is void in the
        // led class and also holds a higher trump.
        if (SuitClass(best) != SuitClass(lead))
            x = ChanceVoid(next, SuitClass(lead)) * ChanceHigher(next, best);
        else
            x = 1 - (1 - ChanceHigher(next, best)) * (1 - ChanceRuff(next, SuitClass(lead), 6));
        if (x > 0.5f) {
            taker = next;
            w = x;
        } else {
            taker = winner;
            w = 1 - x;
        }
    } else if (before == 3) {
        taker = winner;
        w = 1.0f;
    }
    // Points played into a trick the mover takes himself say nothing about a partner.
    if (trick::ValidSeat(taker, kSeats) && taker != mover) {
        const bool valuable = card.rank == rkKing || card.rank == rkTen || card.rank == rkAce;
        // The same card is weighed once per view, because each seat knows different cards. View 0
        // is prepared for the seat on turn, the mover, whose own hand is fully known, so `p` comes
        // out there as exactly 0 or 1.
        for (int view = 0; view <= kSeats; ++view) {
            PrepareView(view);
            int weight = 0;
            if (valuable) {
                // He had a cheaper card and still gave the points.
                const float p = ChanceHasLowerAugen(mover, card, SuitClass(lead));
                // Both doubts count: whether he had a cheaper card and whether that seat really
                // takes the trick. With p = 0.8 and w = 0.95 the product is 0.76, which gives a
                // weight of 38.
                weight = IntentWeight(p * w);
            }
            *r.Cells(view).evidence[mover - 1][taker - 1] += weight;
        }
    }
    // The loop ended on seat 4, so the mover is put back as `me` before the game's own hook runs.
    TrumpAIView().me = mover;
    if (r.MoverEvidence)
        r.MoverEvidence(mover, card);
    // Seats whose parties the table knows: evidence that contradicts it goes.
    const TPartyCells table = r.Cells(0);
    for (int a = 1; a <= kSeats; ++a)
        for (int b = 1; b <= kSeats; ++b) {
            const int ca = *table.known[a - 1], cb = *table.known[b - 1];
            if (ca == skpUndecided || cb == skpUndecided)
                continue;
            for (int view = 1; view <= kSeats; ++view) {
                const TPartyCells pv = r.Cells(view);
                // Both directions between the two seats are cleaned. Known allies keep no negative
                // evidence and known opponents no positive, so GuessParties does not build on
                // refuted signs.
                for (int32_t* e : {pv.evidence[a - 1][b - 1], pv.evidence[b - 1][a - 1]}) {
                    if (ca == cb && *e < 0)
                        *e = 0;
                    if (ca != cb && *e > 0)
                        *e = 0;
                }
            }
        }
    // Guessing comes after the clean-up, once for each seat, since each has its own evidence and
    // its own guesses.
    for (int view = 1; view <= kSeats; ++view)
        GuessParties(view);
    // Callers go on to read the view of the seat on turn.
    PrepareView(0);
}

// --- The card choice ------------------------------------------------------------------------------
namespace {
// What the chance functions need to know about one candidate. The trick already contains the
// candidate, so `best` and `winner` describe the table after it is played, while `trickSize` in
// the view still counts the cards before it.
struct TRatingContext {
    THand trick;
    TKarte lead, best;
    int winner = 0;
    int me = 0, next = 0, after = 0;
};

// With fixed parties all seats but the lone player have a partner. Otherwise a mere guess is
// enough.
bool PartnerAvailable() {
    const AiView& v = TrumpAIView();
    if (v.partyFixed)
        return v.me != TrumpRules().LonePlayer();
    return v.partnerGuess > 0;
}

// Accepts guessed partners too, so PartyChance marks down results that rest on this and not on
// SurelyAlly.
bool LikelyAlly(int x) {
    const AiView& v = TrumpAIView();
    if (v.partyFixed)
        return AreAllies(x, v.me, v.me);
    return x == v.me || (PartnerAvailable() && (x == v.partner || x == v.partnerGuess));
}

float ChanceCannotBeat(int x, const TRatingContext& c) {
    // 1 is the neutral factor in the products of the callers, so a missing seat changes nothing.
    if (!trick::ValidSeat(x, kSeats))
        return 1.0f;
    const bool leadTrump = Trump(c.lead), bestTrump = Trump(c.best);
    if (leadTrump && bestTrump)
        return 1 - ChanceHigher(x, c.best);
    // An unruffed plain lead can be lost in two ways, by a ruff or by a higher card. With chances
    // of 0.2 and 0.5 the seat fails with 0.8 * 0.5 = 0.4.
    if (!leadTrump && !bestTrump)
        return (1 - ChanceRuff(x, SuitClass(c.lead), 6)) * (1 - ChanceHigher(x, c.lead));
    // Once the trick is ruffed, overtaking takes both a void in the led class and a higher trump.
    if (!leadTrump && bestTrump)
        return 1 - ChanceVoid(x, SuitClass(c.lead)) * ChanceHigher(x, c.best);
    return 1 - ChanceHigher(x, c.best);
}

bool IsBettel() {
    const TTrumpGameRules& r = TrumpRules();
    return r.IsBettelOrRamsch() && !r.IsRamsch();
}

// Void in all four plain suits, with the chances multiplied. In Bettel it returns 0, so the
// factors `1 - ChanceOnlyTrumps` in the callers become 1 and drop out.
float ChanceOnlyTrumps(int x) {
    if (IsBettel())
        return 0.0f;
    float p = 1.0f;
    for (int cls = 1; cls <= 4; ++cls)
        p *= ChanceVoid(x, cls);
    return p;
}

// A seat is forced over the card only if it has a higher one and no lower one. With 0.7 for a
// lower and 0.6 for a higher card it can stay under with 1 - 0.3 * 0.6 = 0.82.
float BettelUnderChance(int x, TKarte l) {
    float u = 1 - (1 - ChanceLower(x, l)) * ChanceHigher(x, l);
    if (!Trump(l))
        u *= 1 - ChanceOnlyTrumps(x);
    return u;
}

// Games with parties: the chance that the own party takes the trick.
float PartyChance(const TRatingContext& c, std::string& reason) {
    const AiView& v = TrumpAIView();
    const int size = v.trickSize;
    const int winner = c.winner, next = c.next, after = c.after;
    // The candidate completes the trick, so the winner is fixed. Only his party can be in doubt,
    // which costs a tenth.
    if (size == 3) {
        if (SurelyAlly(winner)) {
            reason = "den nehm ich / meine Partei";
            return 1;
        }
        if (LikelyAlly(winner)) {
            reason = "den nehm ich / meine Partei";
            return 0.9f;
        }
        reason = "den nehm nicht ich, evt. Gegenpartei";
        return 0;
    }
    if (size == 2) {
        if (LikelyAlly(winner) && LikelyAlly(next)) {
            const bool sure = SurelyAlly(winner) && SurelyAlly(next);
            reason = sure ? "winner und letzter sind partei" : "letzter ist partei und gewinnt";
            return sure ? 1.0f : 0.9f;
        }
        if (LikelyAlly(winner)) {
            reason = "letzter ist nicht partei, kanner er überbieten?";
            return ChanceCannotBeat(next, c);
        }
        if (LikelyAlly(next)) {
            reason = "nächster ist partei: wkt, letzter freund nimmt";
            // The last seat is the ally and has to beat an opponent's card. If his side is only
            // guessed, the chance is cut to nine tenths.
            float p = 1 - ChanceCannotBeat(next, c);
            if (!SurelyAlly(next))
                p *= 0.9f;
            return p;
        }
        reason = "Winner = Feind, letzter = Feind";
        return 0;
    }
    if (size == 1) {
        const int leader = c.trick.k(1).hi;
        if (LikelyAlly(leader) && v.partyFixed) {
            reason = "wkt, dass von letzten beiden nicht der Solospieler kriegt";
            // `f` is the ally among the last two and `x` the lone player. If the ally sits last,
            // the trick is lost only when the lone player beats it and the ally cannot answer:
            // with 0.5 and 0.6 that is 1 - 0.6 * 0.5 = 0.7. If the lone player sits last, only his
            // card matters.
            const int f = LikelyAlly(after) ? after : next;
            const int x = f == after ? next : after;
            if (f == after)
                return 1 - ChanceCannotBeat(f, c) * (1 - ChanceCannotBeat(x, c));
            return ChanceCannotBeat(x, c);
        }
        if (LikelyAlly(leader)) {
            reason = "wkt, dass letzte beiden gegner nicht überbieten, 1 ist Kumpel";
            return ChanceCannotBeat(next, c) * ChanceCannotBeat(after, c);
        }
        const int lone = TrumpRules().LonePlayer();
        if ((winner == v.me && !PartnerAvailable()) || (v.partyFixed && v.me == lone && winner == v.me)) {
            reason = "wkt, dass letzte beiden gegner nicht überbieten ohne Kumpel";
            return ChanceCannotBeat(next, c) * ChanceCannotBeat(after, c);
        }
        // The leader was the lone player here, so both seats still to come are allies and the
        // trick stays with the party.
        if (PartnerAvailable() && v.partyFixed && LikelyAlly(winner)) {
            reason = "Nur noch Kumpel: Sicher";
            return 1;
        }
        if (PartnerAvailable() && v.partyFixed) {
            reason = "Wkt, dass Kumpel den Solosp. überbietet";
            return 1 - ChanceCannotBeat(next, c) * ChanceCannotBeat(after, c);
        }
        if (PartnerAvailable()) {
            // One of the last two is taken for the friend `f`, the other for the opponent `x`. `m`
            // and `o` are their chances of beating the best card.
            const int f = LikelyAlly(after) ? after : LikelyAlly(next) ? next : 0;
            const int x = !LikelyAlly(after) ? after : !LikelyAlly(next) ? next : 0;
            const float m = f ? 1 - ChanceCannotBeat(f, c) : 0.0f;
            const float o = x ? 1 - ChanceCannotBeat(x, c) : 0.0f;
            const float k = v.partnerLast || v.guessLast ? 1.0f : 0.7f;
            const float neither = (1 - m) * (1 - o);
            reason = "ich glaub, dass von beiden feind sicher durchbringt";
            // Probably neither beats it, so the present winner decides. For an ally with m = 0.2
            // and o = 0.1 that is 0.72, times 0.7 if the partner does not close the trick, about
            // 0.5.
            if (neither > 0.6f)
                return LikelyAlly(winner) ? neither * k : 0.0f;
            // Only a clear difference between the two gives an estimate, and a fixed one. It is
            // higher when the partner plays last and can answer the opponent's card.
            if (m > 0.8f && o < 0.5f) {
                reason = "wkt, dass von beiden freund sicher durchbringt";
                return v.partnerLast || v.guessLast ? 0.85f : 0.6f;
            }
            if (o > 0.8f && m < 0.5f)
                return v.partnerLast || v.guessLast ? 0.3f : 0.15f;
            return 0;
        }
        reason = "Kein Kumpel!";
        return 0;
    }
    // Reached when leading. ChooseCard rates cards in party games only once a card lies on the
    // table, so such leads take another path.
    return 0;
}

// Ramsch, and the Bettel player: the chance that the seat itself must take the trick.
float OwnTakeChance(const TRatingContext& c, TKarte cand, std::string& reason) {
    const int size = TrumpAIView().trickSize;
    const bool mine = c.winner == c.me;
    const bool followed = SuitClass(c.best) == SuitClass(c.lead);
    // The thought of BettelUnderChance, measured against the best card of the trick: a seat has to
    // take only with a higher and no lower card, or, on a plain card, with nothing but trumps.
    auto notForced = [&](int x) {
        float p = 1 - (1 - ChanceLower(x, c.best)) * ChanceHigher(x, c.best);
        if (!Trump(c.best))
            p *= 1 - ChanceOnlyTrumps(x);
        return p;
    };
    if (size == 3) {
        reason = mine ? "100 Chance" : "0 Chance";
        return mine ? 1.0f : 0.0f;
    }
    if (size == 2 || size == 1) {
        // Somebody already lies above the candidate, so this seat cannot end up with the trick.
        if (!mine) {
            reason = "0 Chance";
            return 0;
        }
        if (size == 2) {
            if (followed) {
                reason = "wkt dass letzter NICHT nehmen muss";
                return notForced(c.next);
            }
            // The trick was ruffed by the candidate. The last seat takes it off his hands only
            // with nothing but trumps, none of them lower.
            reason = "wkt dass letzter nur höhere trümpfe hat";
            return 1 - ChanceOnlyTrumps(c.next) * (1 - ChanceLower(c.next, c.best));
        }
        if (followed) {
            reason = "wkt dass von letzten beiden KEINER nehmen muss";
            return notForced(c.next) * notForced(c.after);
        }
        reason = "wkt dass einer von letzten nur höhere trümpfe hat";
        float p = 1;
        for (int x : {c.next, c.after})
            p *= 1 - ChanceOnlyTrumps(x) * (1 - ChanceLower(x, c.best));
        return p;
    }
    reason = "wkt dass NIEMAND anderes muss";
    // When leading, the trick stays with the leader only if none of the three others is forced
    // over the card, so three factors are multiplied.
    float p = 1;
    for (int i = 1; i <= 3; ++i) {
        const int x = Next(c.me, i);
        float q = 1 - (1 - ChanceLower(x, cand)) * ChanceHigher(x, cand);
        if (!Trump(cand))
            q *= 1 - ChanceOnlyTrumps(x);
        p *= q;
    }
    return p;
}

// An opponent of the Bettel player b: the chance that b gets through the trick.
float BettelEscapeChance(const TRatingContext& c, TKarte cand, int b, std::string& reason) {
    const int size = TrumpAIView().trickSize;
    // On a lead the trick has no earlier card to follow, so the candidate itself is what the
    // others have to stay under.
    const TKarte l = size == 0 ? cand : c.lead;
    auto under = [&](int x) { return BettelUnderChance(x, l); };
    if (size == 3) {
        reason = c.winner == b ? "0 Chance" : "100 Chance";
        return c.winner == b ? 0.0f : 1.0f;
    }
    if (size == 2) {
        if (c.next == b) {
            reason = "";
            return under(b);
        }
        if (c.winner == b) {
            reason = "letzter muss nicht nehmen, so dass bettler kriegt";
            // The Bettel player lies highest and is saved only if the last seat is forced over
            // him.
            return 1 - under(c.next);
        }
        reason = "jemand ist schon über bettler";
        return 1;
    }
    if (size == 1) {
        reason = "1- bettler muss UND 2- mitspieler nicht muss";
        // He is caught only if he has to go over and the seat after him can stay under. With 0.4
        // and 0.5 he gets through with 1 - 0.4 * 0.5 = 0.8.
        if (c.next == b)
            return 1 - (1 - under(c.next)) * under(c.after);
        if (c.after == b)
            return 1 - (1 - under(c.after)) * under(c.next);
        if (c.winner == b) {
            reason = "beide können drunter bleiben";
            // He lies highest already, so he is caught if both remaining seats can stay under.
            return 1 - under(c.next) * under(c.after);
        }
        reason = "jemand ist schon über bettler";
        return 1;
    }
    reason = "chance, bettler zu zwingen";
    return under(b);
}

float TrumpBonusOf(TKarte card) {
    if (!Trump(card))
        return 0;
    // The fewer outstanding cards rank above a trump, the more it is worth. ScoreCandidates
    // subtracts this as a price in its standard party score and adds it in Ramsch, where getting
    // rid of a high trump is welcome.
    const int n = OutstandingHigher(card, false);
    if (n == 0)
        return 120;
    if (n == 1)
        return 80;
    if (n == 2)
        return 60;
    if (n == 3)
        return 40;
    if (n <= 5)
        return 20;
    if (n <= 8)
        return 10;
    if (n <= 11)
        return 5;
    return 0;
}
}  // namespace

// Like LikelyAlly, but with open parties it accepts only the known partner, not the guessed one.
bool SurelyAlly(int x) {
    const AiView& v = TrumpAIView();
    if (v.partyFixed)
        return AreAllies(x, v.me, v.me);
    return x == v.me || (PartnerAvailable() && x == v.partner);
}

// Fills one table entry per candidate in the order of `v.candidates`; ScoreCandidates reads them
// back by the same index, so the candidates must not be reordered in between. The chance means
// something different by game: the party takes the trick, the seat has to take it, or the Bettel
// player gets through.
void RateCandidates(TCandidateRating (&table)[kMaxCandidates]) {
    const TTrumpGameRules& r = TrumpRules();
    const AiView& v = TrumpAIView();
    const bool bettelOrRamsch = r.IsBettelOrRamsch();
    const bool ramsch = r.IsRamsch();
    // 0 in party games and in Ramsch, where nobody plays a Bettel.
    const int bettelPlayer = bettelOrRamsch && !ramsch ? r.Announcer() : 0;
    const float avg = AverageOutstandingAugen();
    const THand& outstanding = v.knowledge.outstanding;
    const int count = std::min<int>(v.candidates.anz, kMaxCandidates);
    for (int i = 1; i <= count; ++i) {
        const TKarte cand = v.candidates.k(i);
        TRatingContext c;
        c.trick = r.Trick();
        TKarte placed = cand;
        // Stamped with the own seat so that the rules can name this seat as the winner.
        placed.hi = static_cast<uint16_t>(v.me);
        handaddk(c.trick, placed);
        c.lead = c.trick.k(1);
        c.best = r.BestCard(c.trick);
        c.winner = r.TrickWinner(c.trick);
        c.me = v.me;
        c.next = Next(v.me, 1);
        c.after = Next(v.me, 2);
        TCandidateRating& e = table[i - 1];
        e = TCandidateRating();
        float p;
        if (!bettelOrRamsch)
            p = PartyChance(c, e.reason);
        else if (ramsch || bettelPlayer == v.me)
            p = OwnTakeChance(c, cand, e.reason);
        else
            p = BettelEscapeChance(c, cand, bettelPlayer, e.reason);
        // A game may declare that the party gets each trick anyway, which overrides the estimate.
        if (!bettelOrRamsch && r.OwnsEveryTrick && r.OwnsEveryTrick())
            p = 1;
        int trickAugen = 0;
        for (int j = 1; j <= c.trick.anz; ++j)
            trickAugen += Augen(c.trick.k(j));
        // Points on the table with the candidate, plus 85 percent of the average unseen card for
        // each seat still to play. With 14 points, one card down before the candidate and an
        // average of 6 it is 14 + 2 * 6 * 0.85 = 24.2.
        e.trickValue = static_cast<float>(trickAugen) + static_cast<float>(3 - v.trickSize) * avg * 0.85f;
        if (!bettelOrRamsch || ramsch)
            e.trumpBonus = TrumpBonusOf(cand);
        if (!bettelOrRamsch && r.TrumpBonusExtra)
            e.trumpBonus += r.TrumpBonusExtra(cand);
        if (!bettelOrRamsch) {
            // The trick was already with the own party and is nearly certain, so a high trump on
            // top would be wasted; its price is tripled.
            if (v.trickSize > 0 && p > 0.85f) {
                const int before = r.TrickWinner(r.Trick());
                if (trick::ValidSeat(before, kSeats) && r.PartyCode(before, v.me) == r.PartyCode(v.me, v.me))
                    e.trumpBonus *= 3;
            }
            int lowerAugen = 0;
            for (int j = 1; j <= outstanding.anz; ++j)
                if (prlwert(outstanding.k(j)) < prlwert(cand))
                    lowerAugen += Augen(outstanding.k(j));
            // Divided by all unseen cards, not just the lower ones, so few weaker cards give a
            // small value even if they are rich in points.
            e.lowerAugen =
                outstanding.anz > 0 ? static_cast<float>(lowerAugen) / static_cast<float>(outstanding.anz) : 0.0f;
            // Weaker levels misjudge the chance on purpose, by up to about 0.1 at level 2 and 0.15
            // at level 1. Level 3 keeps the exact value.
            const int level = Level(v.me);
            if (level == 2)
                p += -0.1f + 0.2f * static_cast<float>(RandomReal());
            else if (level == 1)
                p += -0.15f + 0.3f * static_cast<float>(RandomReal());
        }
        // The noise can push the chance outside 0 to 1, so it is clamped before RateExtras and the
        // scoring use it.
        e.trickChance = std::clamp(p, 0.0f, 1.0f);
        if (!bettelOrRamsch && r.RateExtras)
            r.RateExtras(e, cand, c.trick);
    }
}

// Returns the position of the chosen candidate, counted from 1. The highest score wins and the
// first of equals stays; with no candidates the result is 1, so callers have to clamp or check the
// count.
int ScoreCandidates(const TCandidateRating (&table)[kMaxCandidates]) {
    const TTrumpGameRules& r = TrumpRules();
    const AiView& v = TrumpAIView();
    const int count = std::min<int>(v.candidates.anz, kMaxCandidates);
    if (count <= 0)
        return 1;
    const int level = Level(v.me);
    const int rnd = Random(count) + 1;
    // Level 1 plays a random card in about three of ten cases. The random number is drawn first at
    // any level, so swapping the two conditions would change the sequence of later draws.
    if (RandomReal() <= 0.3 && level < 2)
        return rnd;
    const bool bettelOrRamsch = r.IsBettelOrRamsch();
    const bool ramsch = r.IsRamsch();
    long best = -10000;
    int choice = rnd;
    for (int i = 1; i <= count; ++i) {
        const TCandidateRating& e = table[i - 1];
        const TKarte c = v.candidates.k(i);
        const double p = e.trickChance, ev = e.trickValue, b = e.trumpBonus, l = e.lowerAugen;
        long s;
        if (ramsch) {
            // In Ramsch taking points hurts and avoiding them helps. With p = 0.2 and a value of
            // 20 the score is -40 + 176 = 136 plus the trump bonus.
            const double k = p >= 0.999 ? 11 : 10;
            s = -RoundI(k * p * ev) + RoundI(11 * (1 - p) * ev) + RoundI(b);
        } else if (bettelOrRamsch) {
            // A low chance is good for either side: for the Bettel player it means taking the
            // trick, for his opponents that he gets through. One percent is worth 100 points.
            s = RoundI((1 - p) * 10000);
            if (!(v.trickSize == 0 && v.me != r.Announcer())) {
                // c_j: the last candidate of the class not above c in priority.
                TKarte cj = c;
                for (int j = 1; j <= count; ++j) {
                    const TKarte o = v.candidates.k(j);
                    if (SuitClass(o) == SuitClass(c) && prlwert(o) <= prlwert(c))
                        cj = o;
                }
                // Favours shedding cards with many lower ones of their class still out, as these
                // are the hardest to stay under with. Opponents leading to the Bettel player skip
                // this part.
                s += 10 * OutstandingLower(c, true) + 100 * OutstandingLower(cj, true) + prlwert(c);
            }
        } else {
            // A game's own PartyScore replaces the standard formula together with its price for
            // trumps; the adjustment below still applies.
            if (r.PartyScore) {
                s = r.PartyScore(e);
            } else {
                // Gain and loss balance at p = 0.6, where 10 * 0.6 equals 12.5 * 0.48. With p =
                // 0.8 and a value of 20 the result is 160 - 70 = 90.
                s = RoundI(10 * p * ev) - RoundI(12.5 * (1.08 - p) * ev);
                // The surer the trick, the more a high trump costs, since a smaller card might
                // have done.
                const double k = p > 0.7 ? 2 : p > 0.6 ? 1.6 : p > 0.5 ? 1.3 : 1;
                s -= RoundI(k * b);
            }
            if (p > 0.5) {
                // `h` is the trick's value per card. If the weaker cards still out are rich
                // compared with it, the card is better saved for a later trick; if they are poor,
                // it is better used now.
                const double h = ev / 4;
                double m = 0;
                if (l > 2 * h)
                    m = -200;
                else if (l > 1.5 * h)
                    m = -60;
                else if (l > 1.2 * h)
                    m = -30;
                else if (l > h)
                    m = -10;
                else if (l < 0.4 * h)
                    m = 90;
                else if (l < 0.6 * h)
                    m = 50;
                else if (l < 0.8 * h)
                    m = 25;
                // With p = 0.8 a value of -30 becomes 1.2 * -30 = -36, while a bonus of 50 becomes
                // 0.3 * 50 = 15. A malus thus weighs far more than a bonus.
                s += m < 0 ? RoundI((2 - p) * m) : RoundI((p - 0.5) * m);
            }
            // Noise of -35 to +34, which lets levels 1 and 2 miss the best card when scores are
            // close.
            if (level <= 2)
                s = s - 35 + Random(70);
        }
        if (s > best) {
            best = s;
            choice = i;
        }
    }
    return choice;
}

// --- Leads ----------------------------------------------------------------------------------------
int LowestAugenIndex(bool trumpsHigh) {
    const THand& cands = TrumpAIView().candidates;
    int pick = 1, low = 1 << 30;
    for (int i = 1; i <= cands.anz; ++i) {
        // With `trumpsHigh` a trump worth 2 counts as 52, so a plain card worth 11 still goes
        // first.
        const int a = Augen(cands.k(i)) + (trumpsHigh && Trump(cands.k(i)) ? 50 : 0);
        if (a < low) {
            low = a;
            pick = i;
        }
    }
    return pick;
}

// Compares with all unseen cards, not just those of the class, so a card counts only if nothing of
// higher priority is out at all.
int BossCardCount() {
    const THand& cands = TrumpAIView().candidates;
    int n = 0;
    for (int i = 1; i <= cands.anz; ++i)
        n += OutstandingHigher(cands.k(i), false) == 0;
    return n;
}

// Looks for a lead in a class the partner probably lacks. Returns 0 if no candidate is good
// enough, and the callers then pick another lead.
int PartnerRuffLead() {
    const AiView& v = TrumpAIView();
    const int onTurn = TrumpRules().SeatOnTurn();
    int pick = 0;
    long bestScore = 0;
    for (int i = 1; i <= v.candidates.anz; ++i) {
        const TKarte c = v.candidates.k(i);
        const int cls = SuitClass(c);
        float d = ChanceVoid(v.partnerGuess, cls);
        for (int j = 1; j <= kSeats; ++j) {
            if (j == onTurn || j == v.partnerGuess)
                continue;
            const float e = ChanceVoid(j, cls);
            if (e <= 0.5f)
                continue;
            // An opponent who is probably void too and sits right behind the partner could ruff
            // over him, so the lead loses its point.
            if (!v.partnerLast && trick::ValidSeat(v.partnerGuess, kSeats) && j == Next(v.partnerGuess, 1))
                d = 0;
            // The same holds for an opponent more likely to be void than the partner.
            if (e > d)
                d = 0;
        }
        d -= 0.2f;
        long score = 0;
        if (d > 0.8f)
            score = RoundI(100 * d) + Augen(c);
        else if (d > 0.6f)
            score = RoundI(100 * d) - Augen(c);
        if (score > bestScore) {
            bestScore = score;
            pick = i;
        }
    }
    return pick;
}

namespace {
// The first candidate of the highest priority (sign 1) or of the lowest (sign -1).
int PriorityIndex(int sign) {
    const THand& cands = TrumpAIView().candidates;
    int pick = 1;
    for (int i = 2; i <= cands.anz; ++i)
        if (sign * prlwert(cands.k(i)) > sign * prlwert(cands.k(pick)))
            pick = i;
    return pick;
}
}  // namespace

int HighestPriorityIndex() {
    return PriorityIndex(1);
}

int LowestPriorityIndex() {
    return PriorityIndex(-1);
}

int TrumpPullIndex() {
    const AiView& v = TrumpAIView();
    const THand& cands = v.candidates;
    const THand& out = v.knowledge.outstanding;
    // Counts the candidates that no unseen card outranks.
    int b = 0;
    for (int i = 1; i <= cands.anz; ++i)
        b += HandHigher(cands.k(i), out, false) == 0;
    // With enough top cards for half of the trumps still out, 5 switches off both bonuses below,
    // which ask for fewer than 3. With five trumps out and two top cards, 5 / 2 = 2 is reached.
    if (CountClass(out, 6) / 2 <= b)
        b = 5;
    int k = 1, bestV = INT_MIN;
    for (int i = 1; i <= cands.anz; ++i) {
        const TKarte c = cands.k(i);
        const int higher = HandHigher(c, out, false);
        int val = prlwert(c);
        // A game's own PullBonus replaces the small preference for trump jacks and queens.
        if (TrumpRules().PullBonus)
            val += TrumpRules().PullBonus(c, higher);
        else if (Trump(c) && (c.rank == rkJack || c.rank == rkQueen))
            val += 1;
        // With few top cards, one that is outranked by just one or two unseen cards is worth
        // leading to draw those out.
        if (higher == 1 && b < 3)
            val += 2;
        if (higher == 2 && b < 3)
            val += 1;
        if (val > bestV) {
            bestV = val;
            k = i;
        }
    }
    // Cards with equally many higher ones out are equally strong at the moment, so the last
    // candidate of that group is taken instead of the one found.
    const int kHigher = HandHigher(cands.k(k), out, false);
    for (int i = 1; i <= cands.anz; ++i)
        if (HandHigher(cands.k(i), out, false) == kHigher)
            k = i;
    return k;
}

int RandomHonourIndex() {
    const THand& cands = TrumpAIView().candidates;
    int pick = 1, bestScore = -1;
    for (int i = 1; i <= cands.anz; ++i) {
        const TKarte c = cands.k(i);
        // Kings score 101 to 110, jacks and queens 51 to 60 and the rest 1 to 10. The groups do
        // not overlap, so chance decides only within the best group present.
        int score = Random(10) + (c.rank == rkKing ? 101 : 1);
        if (c.rank == rkJack || c.rank == rkQueen)
            score += 50;
        if (score > bestScore) {
            bestScore = score;
            pick = i;
        }
    }
    return pick;
}

// Reads the shared view, so PrepareView has to run first. With cards on the table, or in Bettel
// and Ramsch, each candidate is rated; otherwise a lead is sought in steps, from a safe card
// through pulling trumps to giving the partner a ruff.
TKarte ChooseCard() {
    const TTrumpGameRules& r = TrumpRules();
    AiView& v = TrumpAIView();
    const int count = v.candidates.anz;
    if (count <= 0)
        return TKarte();
    // The fallback for a lead that none of the rules below decides, as for level 1 outside the
    // lone player's seat.
    int pick = Random(count) + 1;
    const int level = Level(v.me);
    if (v.trickSize > 0 || r.IsBettelOrRamsch()) {
        // Sorting has to come before rating, because the table, the pick and the debug note all
        // use positions in this order.
        SortCards(v.candidates, 1, 0, 0);
        TCandidateRating table[kMaxCandidates];
        RateCandidates(table);
        pick = ScoreCandidates(table);
        if (r.Chosen)
            r.Chosen(table[std::clamp(pick, 1, std::min(count, kMaxCandidates)) - 1]);
        std::string note = "Spieler " + std::to_string(v.me) + ":";
        for (int i = 1; i <= std::min(count, kMaxCandidates); ++i)
            note += " " + CardShortName(kto16(v.candidates.k(i))) + "=" +
                    std::to_string(RoundI(100 * table[i - 1].trickChance)) + "% (" + table[i - 1].reason + ")";
        AIDebugNote(note, v.me, pick);
        return v.candidates.k(std::clamp(pick, 1, count));
    }
    float m = 0;
    int best = 1;
    for (int i = 1; i <= count; ++i) {
        const TKarte c = v.candidates.k(i);
        // Trumps score 0 here and so are not chosen as a safe lead; they have their own rules
        // below.
        const float s = Trump(c) ? 0.0f : LeadSafety(c);
        if (s > m) {
            m = s;
            best = i;
        }
    }
    // The bar drops from 0.7 to 0.4 if the supposed partner closes the trick and can still help.
    if (level >= 2 && (m > 0.7f || (m > 0.4f && v.guessLast))) {
        AIDebugNote("Spieler " + std::to_string(v.me) + ": sicherer Anspiel", v.me, best);
        return v.candidates.k(best);
    }
    if (v.partyFixed && v.me == r.LonePlayer()) {
        const int t = CountClass(v.ownHand, 6);
        const int o = CountClass(v.knowledge.outstanding, 6);
        // The lone player pulls trumps if he has enough against those out, with whole-number
        // division. With 5 against 8 he does (8 / 3 = 2), with 3 against 8 he does not (8 / 2 =
        // 4). Otherwise he leads his cheapest card and keeps the trumps back.
        const bool pull = o > 0 && ((t > 4 && t >= o / 3) || (t >= 1 && t <= 4 && t >= o / 2));
        pick = pull ? TrumpPullIndex() : LowestAugenIndex(true);
        AIDebugNote(pull ? "Trumpf ziehen" : "kleinste Karte", v.me, pick);
        return v.candidates.k(std::clamp(pick, 1, count));
    }
    if (level >= 2) {
        // If the supposed partner plays last he can take the trick, so level 2 leads low, while
        // level 3 tries a ruff, then its top card if it has two, then an honour.
        if (v.guessLast) {
            if (level == 2) {
                pick = LowestPriorityIndex();
            } else {
                const int ruff = PartnerRuffLead();
                pick = ruff > 0 ? ruff : BossCardCount() >= 2 ? HighestPriorityIndex() : RandomHonourIndex();
            }
        } else {
            // With an opponent closing the trick the lead should cost little, unless the partner
            // can probably ruff.
            const int ruff = PartnerRuffLead();
            pick = ruff > 0 ? ruff : LowestAugenIndex(false);
        }
    }
    return v.candidates.k(std::clamp(pick, 1, count));
}

// --- The computer player's moves --------------------------------------------------------------------
void PlayChosenCard(int seat) {
    // The view is made for the seat on turn, while `seat` is used only to find the card in its
    // pile, so the two have to agree.
    PrepareView(0);
    const TKarte card = ChooseCard();
    int index = PileSlotOf(seat, card);
    const THand& playable = TrumpRules().Playable();
    // If the chosen card has no slot in the pile, the first playable card is tried. If that fails
    // too, no move is submitted.
    if (index == 0 && playable.anz >= 1)
        index = PileSlotOf(seat, playable.k(1));
    if (index > 0)
        cg.SubmitMove(mkPlayCard, 0, index, nullptr, false, false);
}

void TakeRandomCard(int pile) {
    // A pile number outside 1 to 20 counts as empty and leads to no move. Random(n) + 1 gives a
    // slot from 1 to n.
    const int n = pile >= 1 && pile <= 20 ? TablePile(pile).anzahl : 0;
    if (n >= 1)
        cg.SubmitMove(mkTakeCard, pile, Random(n) + 1, nullptr, false, false);
}

void TrumpAIOnMove(int kind, int b) {
    // Only cards played in the play phase teach the engine something, and only in these two button
    // modes; other moves leave the knowledge as it is.
    if (kind != mkPlayCard || cg.gs.phase != trick::phPlay || (MenuButtonMode != 1 && MenuButtonMode != 2))
        return;
    const int seat = cg.gs.akspieler;
    // `b` is a slot counted from 1, so it is checked against both the pile's count and the fixed
    // number of slots before it is used to read a card.
    if (!trick::ValidSeat(seat, kSeats) || b < 1 || b > TablePile(seat).anzahl || b > kPileSlots)
        return;
    // The card is still read from the seat's pile, so this has to run before the move takes it
    // out.
    TrumpAIOnCard(TablePile(seat).slot(b).karte);
}
