// Skat's computer player at the card. The seat pictures the other two hands from the cards it has
// not seen: first the groups a seat is known (or believed) to be void in go to the other seat, then
// a defender gives the declarer as many trumps as the bidding suggests, then the rest is dealt out
// at random, a pair of each suit to each side first. With that picture it leads by a few ranked
// rules or follows by deciding whether to take the trick, and with which card.
#include "games/trick/skatki_play.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/controller.h"
#include "framework/qlxrandom.h"
#include "games/trick/trick_kit.h"

namespace skatki {
namespace {

constexpr int kGroups[] = {1, 2, 3, 4, 6};  // the suit groups: the plain suits and the trumps

double RandomValue() {
    const TSkatServices& sv = SkatServices();
    return sv.Random ? sv.Random() : RandomReal();
}

// A character value (a percentage) of the seat.
int Character(int seat, int which) {
    return seat >= 1 && seat <= 3 ? cg.gs.setup[seat].values[which] : 0;
}

int GameType() {
    return SkatSt().play.gameType;
}

int Declarer() {
    const int d = SkatSt().play.declarer;
    return trick::ValidSeat(d, kSkatSeats) && GameType() != sgRamsch ? d : 0;
}

bool IsDefender(int seat) {
    const int d = Declarer();
    return d != 0 && seat != d;
}

// The other defender; none for the declarer and in Ramsch, where each plays for himself.
int Partner(int seat) {
    if (!IsDefender(seat))
        return 0;
    for (int s = 1; s <= 3; ++s)
        if (s != seat && s != Declarer())
            return s;
    return 0;
}

bool Empty(TKarte c) {
    return c.rank == 0;
}

int Group(TKarte c) {
    return SkatIsTrump(c) ? 6 : c.suit;
}

int Aug(TKarte c) {
    return skataugen(c.rank);
}

const THand& RealHand(int seat) {
    return TablePile(seat).hand;
}

THand GroupOf(const THand& h, int group) {
    THand r;
    for (int i = 1; i <= h.anz; ++i)
        if (Group(h.k(i)) == group)
            handaddk(r, h.k(i));
    return r;
}

int CountGroup(const THand& h, int group) {
    int n = 0;
    for (int i = 1; i <= h.anz; ++i)
        n += Group(h.k(i)) == group;
    return n;
}

// The strongest card as the rules judge it (of cards of different plain suits, which never beat
// each other, the first).
TKarte Strongest(const THand& h) {
    TKarte best;
    for (int i = 1; i <= h.anz; ++i)
        if (Empty(best) || kartebeats(h.k(i), best))
            best = h.k(i);
    return best;
}

TKarte Weaker(TKarte a, TKarte b) {
    return kartebeats(a, b) ? b : a;
}

// The card worth the fewest Augen (the first of them).
TKarte Cheapest(const THand& h) {
    TKarte best;
    for (int i = 1; i <= h.anz; ++i)
        if (Empty(best) || Aug(h.k(i)) < Aug(best))
            best = h.k(i);
    return best;
}

int CountBeating(const THand& h, TKarte c) {
    int n = 0;
    for (int i = 1; i <= h.anz; ++i)
        n += kartebeats(h.k(i), c);
    return n;
}

// All 32 cards of the deck.
THand Deck() {
    THand d;
    for (int s = 1; s <= 4; ++s)
        for (int r = rkSeven; r <= rkAce; ++r)
            handaddk(d, makek(r, s));
    return d;
}

// The card that wins the trick so far.
TKarte TrickBest() {
    return Strongest(SkatTrickSeq);
}

// The seat that played the trick's i-th card.
int TrickSeat(int seatNow, int i) {
    int s = seatNow;
    for (int k = SkatTrickSeq.anz; k >= i; --k)
        s = skatprevseat(s);
    return s;
}

void Shuffle(THand& h) {
    for (int i = h.anz; i >= 2; --i) {
        const int j = 1 + static_cast<int>(RandomValue() * i) % i;
        std::swap(h.k(i), h.k(j));
    }
}

// --- The picture -------------------------------------------------------------------------------------
bool VoidFor(int viewer, int seat, int group, bool withBeliefs) {
    const TSkatVoids& v = SkatSt().voids[seat];
    return v.failed[group] != 0 || (withBeliefs && v.believed[group][viewer] != 0);
}

// The unseen cards of a group one seat is void in go to the other; of a group both are void in
// they lie in the Skat and are dropped.
void AllocateVoids(int viewer, TSkatPicture& p, THand& unseen, bool withBeliefs) {
    for (int g : kGroups) {
        const bool vl = VoidFor(viewer, p.leftSeat, g, withBeliefs);
        const bool vr = VoidFor(viewer, p.rightSeat, g, withBeliefs);
        if (!vl && !vr)
            continue;
        THand rest;
        for (int i = 1; i <= unseen.anz; ++i) {
            const TKarte c = unseen.k(i);
            if (Group(c) != g)
                handaddk(rest, c);
            else if (!(vl && vr))
                handaddk(vl ? p.right : p.left, c);
        }
        unseen = rest;
    }
}

// The next card above the card in its group, the weakest of those that beat it (below: the
// strongest of those it beats); an empty card at the group's end.
TKarte Neighbour(TKarte card, bool higher) {
    const int g = Group(card);
    const THand deck = Deck();
    TKarte best;
    for (int i = 1; i <= deck.anz; ++i) {
        const TKarte d = deck.k(i);
        if (Group(d) != g || ksame(d, card))
            continue;
        const TKarte above = higher ? d : card, below = higher ? card : d;
        if (kartebeats(above, below) && (Empty(best) || (higher ? kartebeats(best, d) : kartebeats(d, best))))
            best = d;
    }
    return best;
}
}  // namespace

int skatdeclarertrumps(int unseenTrumps, int bid) {
    const int m = unseenTrumps;
    const bool high = bid > 24;
    if (m <= 0)
        return 0;
    if (m <= 3)
        return high && m == 1 ? 0 : 1;
    if (m == 4)
        return high ? 1 : 2;
    // m / 2.5 and m / 3 never fall on a half, so rounding to the nearest needs no tie rule.
    return static_cast<int>(std::lround(m / (high ? 3.0 : 2.5)));
}

TSkatPicture skatpicture(int seat) {
    const SkatState& st = SkatSt();
    TSkatPicture p;
    p.leftSeat = skatnextseat(seat);
    p.rightSeat = skatnextseat(p.leftSeat);
    const THand unseenAll = skatunknowncards(seat, RealHand(p.leftSeat), RealHand(p.rightSeat));
    THand unseen = unseenAll;
    const int wafe = Character(seat, chWafe);
    const bool skip = wafe > 0 && RandomValue() * 100 <= wafe;
    bool withBeliefs = false;
    if (!skip) {
        withBeliefs = true;
        AllocateVoids(seat, p, unseen, true);
        if (unseen.anz == 0 && (p.left.anz == 0 || p.right.anz == 0)) {
            // What this seat believes contradicts the cards left: judge by the public voids alone.
            p.left = THand();
            p.right = THand();
            unseen = unseenAll;
            withBeliefs = false;
            AllocateVoids(seat, p, unseen, false);
        }
        const int d = Declarer();
        if (IsDefender(seat) && !skatnullorramsch()) {
            THand trumps = GroupOf(unseen, 6);
            int k = skatdeclarertrumps(trumps.anz, st.game.winningBid);
            k = std::min(k, unseen.anz - 1);
            THand& declarerPicture = d == p.leftSeat ? p.left : p.right;
            for (int i = 0; i < k && trumps.anz > 0; ++i) {
                const TKarte c = trumps.k(1 + static_cast<int>(RandomValue() * trumps.anz) % trumps.anz);
                handremovefirst(trumps, c);
                handremovefirst(unseen, c);
                handaddk(declarerPicture, c);
            }
        }
    }
    Shuffle(unseen);
    for (int s = 1; s <= 4; ++s) {
        if (VoidFor(seat, p.leftSeat, s, withBeliefs) || VoidFor(seat, p.rightSeat, s, withBeliefs))
            continue;
        THand suit = GroupOf(unseen, s);
        for (int i = 1; i + 1 <= suit.anz; i += 2) {
            handaddk(p.left, suit.k(i));
            handaddk(p.right, suit.k(i + 1));
            handremovefirst(unseen, suit.k(i));
            handremovefirst(unseen, suit.k(i + 1));
        }
    }
    for (int i = 1; i <= unseen.anz; ++i) {
        const TKarte c = unseen.k(i);
        bool toLeft = p.left.anz < p.right.anz;
        if (p.left.anz == p.right.anz)
            toLeft = RandomValue() < 0.5;
        handaddk(toLeft ? p.left : p.right, c);
    }
    // Against an open game a defender sees the declarer's cards, and so knows its partner's.
    if (st.game.level == slOffen && IsDefender(seat)) {
        if (st.game.skatShown) {
            p.left = RealHand(p.leftSeat);
            p.right = RealHand(p.rightSeat);
        } else {
            const int d = Declarer();
            const int partner = Partner(seat);
            THand partnerHand = RealHand(partner);
            for (int i = 1; i <= SkatSkat.anz && i <= 2; ++i)
                handaddk(partnerHand, SkatSkat.k(i));
            (d == p.leftSeat ? p.left : p.right) = RealHand(d);
            (partner == p.leftSeat ? p.left : p.right) = partnerHand;
        }
    }
    // Every unseen card is pictured now; a seat playing last sees one side without a card.
    if (SkatTrickSeq.anz == 2 && (p.left.anz == 0 || p.right.anz == 0))
        SkatLog("UBEKANZ1/2=0");
    return p;
}

THand skatplayable(int seat) {
    return ::skatplayable(RealHand(seat));
}

THand skatfollowing(int seat) {
    return skatfollowcards(RealHand(seat));
}

bool skatwahrs(int seat) {
    const int w = Character(seat, chWahrS);
    return w > 0 && RandomValue() * 100 < w;
}

TKarte skatnexthigher(TKarte card) {
    return Neighbour(card, true);
}

TKarte skatnextlower(TKarte card) {
    return Neighbour(card, false);
}

TKarte skatcheckedchoice(TKarte choice, const THand& playable, TKarte best) {
    const int i = Empty(choice) ? 0 : handfindk(playable, choice);
    if (i > 0)
        return playable.k(i);
    SkatLog("FALSCHE KARTE GESPIELT!");
    const int j = Empty(best) ? 0 : handfindk(playable, best);
    return j > 0 ? playable.k(j) : playable.k(1);
}

// --- Leading ---------------------------------------------------------------------------------------
TKarte vorhand(int seat, const TSkatPicture& picture) {
    const THand& hand = RealHand(seat);
    THand left = picture.left, right = picture.right;
    if (skatwahrs(seat)) {
        // The more pessimistic view: either opponent may hold any card the picture has, except
        // of groups it has shown to be void in.
        THand both;
        handmerge(picture.left, picture.right, both);
        left = THand();
        right = THand();
        for (int i = 1; i <= both.anz; ++i) {
            const TKarte c = both.k(i);
            if (!SkatSt().voids[picture.leftSeat].failed[Group(c)])
                handaddk(left, c);
            if (!SkatSt().voids[picture.rightSeat].failed[Group(c)])
                handaddk(right, c);
        }
    }
    const bool opponentsTrumpless = CountGroup(left, 6) == 0 && CountGroup(right, 6) == 0;
    TKarte choice;
    int priority = 0;
    for (int g : kGroups) {
        const THand mine = GroupOf(hand, g);
        if (mine.anz == 0)
            continue;
        const TKarte top = Strongest(mine);
        cardcheck(top, "vorhand.ak1");
        const THand l = GroupOf(left, g), r = GroupOf(right, g);
        const TKarte lt = Strongest(l), rt = Strongest(r);
        if (l.anz > 0)
            cardcheck(lt, "vorhand.ak2");
        if (r.anz > 0)
            cardcheck(rt, "vorhand.ak3");
        const bool beatsBoth = (l.anz == 0 || kartebeats(top, lt)) && (r.anz == 0 || kartebeats(top, rt));
        int p = 0;
        if (g != 6 && l.anz == 0 && r.anz == 0)
            p = 20;
        else if (g == 6 && mine.anz >= l.anz && mine.anz >= r.anz && beatsBoth)
            p = 20;
        else if (beatsBoth)
            p = opponentsTrumpless ? 30 : 10;
        if (p > priority) {
            priority = p;
            choice = top;
        }
    }
    if (priority == 0) {
        choice = skatlowestcode(hand);
        if (SkatIsTrump(choice) && choice.rank == rkJack) {
            const TKarte weakest = skatweakestcard(hand);
            if (weakest.rank != rkSeven && weakest.rank != rkEight)
                choice = weakest;
        }
    }
    // Of touching Unter the lowest is led: the higher ones stay as sure tricks.
    while (!Empty(choice) && SkatIsTrump(choice) && choice.rank == rkJack) {
        const TKarte lower = skatnextlower(choice);
        if (Empty(lower) || lower.rank != rkJack || !handhask(hand, lower))
            break;
        choice = lower;
    }
    if (!Empty(choice) && choice.rank == rkAce && !SkatIsTrump(choice) && CountGroup(left, choice.suit) >= 2 &&
        CountGroup(right, choice.suit) >= 2 && RandomValue() < 0.5) {
        // Now and then the Sau waits, and a small card of its suit goes first.
        TKarte low;
        for (int i = 1; i <= hand.anz; ++i) {
            const TKarte c = hand.k(i);
            if (Group(c) == choice.suit && (Empty(low) || c.rank < low.rank))
                low = c;
        }
        if (!Empty(low) && low.rank <= rkNine)
            choice = low;
    }
    return choice;
}

TKarte skatnullead(int seat, const TSkatPicture& picture) {
    const THand& hand = RealHand(seat);
    const bool byPicture = skatwahrs(seat);
    const THand& left = byPicture ? picture.left : RealHand(picture.leftSeat);
    const THand& right = byPicture ? picture.right : RealHand(picture.rightSeat);
    // In Ramsch the flow names a seat as the declarer too; these leads go by it.
    const int d = trick::ValidSeat(SkatSt().play.declarer, kSkatSeats) ? SkatSt().play.declarer : 0;
    TKarte choice;
    if (seat == d) {
        // Candidates: cards the other side's strongest card of their suit beats, so that the
        // declarer loses the trick; a card stands once for each side that can beat it.
        THand candidates;
        for (int i = 1; i <= hand.anz; ++i) {
            const TKarte c = hand.k(i);
            for (const THand* o : {&left, &right}) {
                const THand suit = GroupOf(*o, Group(c));
                if (suit.anz > 0 && kartebeats(Strongest(suit), c))
                    handaddk(candidates, c);
            }
        }
        auto holds = [&hand](TKarte c) { return !Empty(c) && handhask(hand, c); };
        for (int i = 1; i <= candidates.anz; ++i) {
            const TKarte c = candidates.k(i);
            const int n = CountGroup(hand, Group(c));
            const bool shortSuit = n == 1 || (n == 2 && (holds(skatnexthigher(c)) || holds(skatnextlower(c))));
            if (shortSuit && (c.rank == rkSeven || c.rank == rkEight))
                choice = c;
        }
        TKarte covered;  // a candidate the seat holds a neighbour of
        for (int i = 1; i <= candidates.anz; ++i) {
            const TKarte c = candidates.k(i);
            if (holds(skatnexthigher(c)) || (c.rank <= rkNine && holds(skatnextlower(c))))
                covered = c;
        }
        if (Empty(choice))
            choice = covered;
        if (Empty(choice) && candidates.anz > 0)
            choice = candidates.k(candidates.anz);
    } else if (d != 0) {
        const THand& declarer = RealHand(d);
        const THand& partner = d == picture.leftSeat ? right : left;
        for (int i = 1; i <= hand.anz; ++i) {
            const TKarte c = hand.k(i);
            const THand ds = GroupOf(declarer, Group(c));
            if (ds.anz == 0)
                continue;
            const THand ps = GroupOf(partner, Group(c));
            const TKarte ours = ps.anz > 0 ? Weaker(c, Strongest(ps)) : c;
            if (!kartebeats(Strongest(ds), ours))
                choice = c;
        }
    }
    if (!Empty(choice))
        return choice;
    const THand playable = ::skatplayable(hand);
    if (d != 0 && seat != d) {
        // The strongest card of a group the declarer has not shown to be void in, preferring the
        // higher of such cards.
        for (int g : kGroups) {
            if (SkatSt().voids[d].failed[g])
                continue;
            const THand mine = GroupOf(playable, g);
            if (mine.anz == 0)
                continue;
            const TKarte top = Strongest(mine);
            if (Empty(choice) || skatorder(top.rank) > skatorder(choice.rank))
                choice = top;
        }
        if (!Empty(choice))
            return choice;
    }
    return Strongest(playable);
}

// --- Following -------------------------------------------------------------------------------------
TKarte skatleastuseful(int seat, const THand& losing) {
    THand opponents;
    if (IsDefender(seat))
        opponents = RealHand(Declarer());
    else
        handmerge(RealHand(skatnextseat(seat)), RealHand(skatprevseat(seat)), opponents);
    TKarte best;
    int bestUnder = 0;
    for (int i = 1; i <= losing.anz; ++i) {
        const TKarte c = losing.k(i);
        const int under = opponents.anz - CountBeating(opponents, c);
        if (Empty(best) || under < bestUnder || (under == bestUnder && c.rank < best.rank)) {
            best = c;
            bestUnder = under;
        } else if (c.rank == rkTen && best.rank == rkAce && under == bestUnder + 1) {
            best = c;
            bestUnder = under;
        }
    }
    if (Empty(best))
        return best;
    const THand& hand = RealHand(seat);
    if (SkatIsTrump(best) && best.rank == rkJack) {
        const TKarte weakest = skatweakestcard(losing);
        if (weakest.rank != rkSeven && weakest.rank != rkEight)
            best = weakest;
    }
    if (!SkatIsTrump(best)) {
        // Throwing the small card beside a Zehn or König would leave it blank while the card above
        // it may still be out: a cheap card of another suit goes instead.
        const THand suit = GroupOf(losing, best.suit);
        if (suit.anz == 2) {
            const TKarte other = ksame(suit.k(1), best) ? suit.k(2) : suit.k(1);
            auto out = [&hand](int rank, int s) {
                const TKarte c = makek(rank, s);
                return !handhask(hand, c) && !handhask(SkatPlayed, c) && !handhask(SkatTrickSeq, c);
            };
            const bool guarded = (other.rank == rkTen && out(rkAce, best.suit)) ||
                                 (other.rank == rkKing && (out(rkAce, best.suit) || out(rkTen, best.suit)));
            if (guarded) {
                THand others;
                for (int i = 1; i <= losing.anz; ++i)
                    if (!SkatIsTrump(losing.k(i)) && losing.k(i).suit != best.suit)
                        handaddk(others, losing.k(i));
                const TKarte cheap = Cheapest(others);
                if (!Empty(cheap) && Aug(cheap) < 4)
                    best = cheap;
            }
        }
    }
    return best;
}

namespace {
struct TFollow {
    int seat = 0;
    THand playable;
    TKarte toBeat;
    bool second = false;
    bool byPicture = false;  // skatwahrs: judged by the picture
    TSkatPicture picture;
    THand leftFollow;  // the cards the left seat may still add to the trick
};

// Whether the left seat, still to play, could not beat the card (always so when it is the
// partner or nobody is still to play).
bool Safe(const TFollow& f, TKarte c) {
    if (!f.second || Partner(f.seat) == f.picture.leftSeat)
        return true;
    return CountBeating(f.leftFollow, c) == 0;
}

TKarte SuitFollow(const TFollow& f, TKarte& best) {
    const SkatState& st = SkatSt();
    const int seat = f.seat;
    const int d = Declarer();
    const int partner = Partner(seat);
    THand win, lose;
    for (int i = 1; i <= f.playable.anz; ++i)
        handaddk(kartebeats(f.playable.k(i), f.toBeat) ? win : lose, f.playable.k(i));
    bool partnerWins = false;
    if (partner != 0) {
        if (f.second)
            partnerWins = f.picture.rightSeat == partner && (!f.byPicture || CountBeating(f.leftFollow, f.toBeat) == 0);
        else
            partnerWins = TrickSeat(seat, handfindk(SkatTrickSeq, f.toBeat)) == partner;
    }
    bool take = win.anz > 0 && !partnerWins;
    best = take ? skatmostaugen(win) : (lose.anz > 0 ? Cheapest(lose) : f.playable.k(1));
    // A Sau does not win what its Zehn or König of the same suit can win as well.
    if (win.anz >= 2 && partner != f.picture.leftSeat)
        for (int i = win.anz; i >= 1; --i) {
            const TKarte c = win.k(i);
            if (c.rank == rkAce && !SkatIsTrump(c) &&
                (handhask(win, makek(rkTen, c.suit)) || handhask(win, makek(rkKing, c.suit))))
                handdelat(win, i);
        }
    const int trickAugen = skataugensum(SkatTrickSeq);
    if (take && SkatIsTrump(skatmostaugen(win)) && trickAugen < 7 && lose.anz > 0) {
        const int cheap = Aug(Cheapest(lose));
        if (cheap < 4 || (cheap > 2 && partnerWins))
            take = false;
    }
    if (!take && !partnerWins) {
        THand opponents;
        if (IsDefender(seat))
            opponents = d == f.picture.leftSeat ? f.picture.left : f.picture.right;
        else
            handmerge(f.picture.left, f.picture.right, opponents);
        bool beatable = false;
        for (int i = 1; i <= lose.anz; ++i)
            beatable = beatable || CountBeating(opponents, lose.k(i)) > 0;
        if (!beatable)
            take = true;
        if (lose.anz > 0 && win.anz >= lose.anz && Aug(Cheapest(lose)) > 1)
            take = true;
    }
    const uint8_t level = st.game.level;
    if (IsDefender(seat) && (level == slSchneiderAngesagt || level == slSchwarzAngesagt || level == slOffen))
        take = true;
    if (seat == d && skatfollowing(seat).anz == 0 && !SkatIsTrump(SkatTrickSeq.k(1)) &&
        skataugensum(SkatDeclarerTricks) > 44) {
        bool bigCard = f.second;
        for (int i = 1; i <= SkatTrickSeq.anz; ++i)
            bigCard = bigCard || SkatTrickSeq.k(i).rank > rkNine;
        if (bigCard)
            take = true;
    }
    const THand& party = seat == d ? SkatDeclarerTricks : SkatDefenderTricks;
    if (skataugensum(party) + trickAugen > 59)
        take = true;
    if (lose.anz == 0)
        take = true;
    if (win.anz == 0)
        take = false;

    if (take) {
        TKarte c = skatmostaugen(win);
        if (!Safe(f, c)) {
            THand safe;
            for (int i = 1; i <= win.anz; ++i)
                if (Safe(f, win.k(i)))
                    handaddk(safe, win.k(i));
            if (safe.anz > 0)
                c = Cheapest(safe);
        }
        return c;
    }
    if (partnerWins) {
        // Points for the partner; but a strong trump is kept.
        TKarte c = skatmostaugen(lose);
        if (SkatIsTrump(c) && d != 0) {
            const THand& declarer = d == f.picture.leftSeat ? f.picture.left : f.picture.right;
            if (CountBeating(declarer, c) < CountGroup(RealHand(seat), 6) - 1)
                c = Cheapest(lose);
        }
        return c;
    }
    return skatleastuseful(seat, lose);
}

TKarte NullFollow(const TFollow& f, TKarte& best) {
    const THand following = skatfollowing(f.seat);
    best = skatweakestcard(f.playable);
    if (following.anz == 0)
        return best;
    if (f.second)
        return Strongest(following);
    THand below;
    for (int i = 1; i <= following.anz; ++i)
        if (!kartebeats(following.k(i), f.toBeat))
            handaddk(below, following.k(i));
    return Strongest(below.anz > 0 ? below : following);
}
}  // namespace

TKarte spielta(int seat) {
    if (!trick::ValidSeat(seat, kSkatSeats))
        return TKarte();
    const THand playable = skatplayable(seat);
    if (playable.anz == 0)
        return TKarte();
    const int krafe = Character(seat, chKrafe);
    const bool byForce = krafe > 0 && RandomValue() * 100 < krafe;
    TFollow f;
    f.seat = seat;
    f.playable = playable;
    f.picture = skatpicture(seat);
    if (SkatTrickSeq.anz == 0) {
        const TKarte lead = skatnullorramsch() ? skatnullead(seat, f.picture) : vorhand(seat, f.picture);
        return skatcheckedchoice(lead, playable, Strongest(playable));
    }
    f.second = SkatTrickSeq.anz == 1;
    f.toBeat = f.second ? SkatTrickSeq.k(1) : TrickBest();
    f.byPicture = skatwahrs(seat);
    if (f.second) {
        const THand& leftHand = f.byPicture ? f.picture.left : RealHand(f.picture.leftSeat);
        f.leftFollow = skatfollowcards(leftHand);
        if (f.leftFollow.anz == 0 && !SkatIsTrump(SkatTrickSeq.k(1)))
            f.leftFollow = GroupOf(leftHand, 6);
        for (int i = 1; i <= f.leftFollow.anz; ++i)
            cardcheck(f.leftFollow.k(i), "spielta(noch=1).wink");
        if (byForce)
            return skatcheckedchoice(Strongest(playable), playable, playable.k(1));
    }
    TKarte best;
    const TKarte choice = skatnullorramsch() ? NullFollow(f, best) : SuitFollow(f, best);
    return skatcheckedchoice(choice, playable, best);
}

// --- What the play shows -----------------------------------------------------------------------------
namespace {
// Whether `viewer` would take the card for the highest of its group it has not seen yet: by its
// Augen and, for a trump, its strength too; in Null by strength alone.
bool HighestUnseen(int viewer, TKarte card) {
    const SkatState& st = SkatSt();
    THand unseen = Deck();
    handremoveall(unseen, RealHand(viewer));
    handremoveall(unseen, SkatPlayed);
    handremoveall(unseen, SkatTrickSeq);
    if ((viewer == Declarer() && !st.game.hand) || st.game.skatShown)
        handremoveall(unseen, SkatSkat);
    const int g = Group(card);
    const bool null = GameType() == sgNull;
    for (int i = 1; i <= unseen.anz; ++i) {
        const TKarte d = unseen.k(i);
        if (Group(d) != g || ksame(d, card))
            continue;
        if (null ? kartebeats(d, card)
                 : Aug(d) > Aug(card) || ((Aug(d) == Aug(card) || SkatIsTrump(card)) && kartebeats(d, card)))
            return false;
    }
    return true;
}
}  // namespace

void skatnoteplayed(int seat, TKarte card) {
    if (!trick::ValidSeat(seat, kSkatSeats) || SkatTrickSeq.anz < 1 || SkatTrickSeq.anz > 2)
        return;
    SkatState& st = SkatSt();
    const TKarte lead = SkatTrickSeq.k(1);
    const int led = Group(lead), own = Group(card);
    TSkatVoids& v = st.voids[seat];
    if (own != led)
        v.failed[led] = 1;
    else
        for (int s = 1; s <= 3; ++s)
            v.believed[led][s] = 0;
    const int partner = Partner(seat);
    bool lost = false;
    if (SkatTrickSeq.anz == 1) {
        lost = kartebeats(lead, card) && skatprevseat(seat) != partner;
    } else {
        const TKarte before = TrickBest();
        const int winner = kartebeats(card, before) ? seat : TrickSeat(seat, handfindk(SkatTrickSeq, before));
        lost = winner != seat && winner != partner;
    }
    if (!lost)
        return;
    for (int o = 1; o <= 3; ++o) {
        const bool opponent = o != seat && o != partner && (Declarer() == 0 || o == Declarer() || seat == Declarer());
        if (opponent && HighestUnseen(o, card))
            v.believed[own][o] = 1;
    }
}

void skatclearvoids() {
    for (int s = 1; s <= 3; ++s)
        SkatSt().voids[s] = TSkatVoids();
}

}  // namespace skatki
