/*
 * Works out card order, card points, legal plays, trick winners, Weis, Stöck and seat arithmetic
 * from the values passed in, keeping nothing between calls. Card order is the base: OrderValue
 * feeds both the trick order, which follows the current trick's direction, and the natural order,
 * which ignores trumps and serves the Weis search. Legal plays build on that, since LegalCards
 * filters through MayPlay, which asks TrickWinner for the card to beat. Progress stays with the
 * caller: it supplies the tricks completed, stores the Stöck state returned, and hands in the Weis
 * contest that WeisLevelEnd changes in place.
 */
#include "games/trick/jass_rulebook.h"

#include <algorithm>
#include <climits>

#include "framework/qlxerrors.h"
#include "games/trick/trick_kit.h"

namespace jass {
namespace {

// The six has code 13, away from seven to ace at 1..8, so one range test cannot cover the pack.
bool IsJassRank(int rank) {
    return (rank >= rkSeven && rank <= rkAce) || rank == rkSix;
}

// Rank values of the two styles (0: not a Jass rank).
int ObenabeRank(int rank) {
    switch (rank) {
        case rkAce:
            return 90;
        case rkKing:
            return 80;
        case rkQueen:
            return 70;
        case rkJack:
            return 60;
        case rkTen:
            return 50;
        case rkNine:
            return 40;
        case rkEight:
            return 30;
        case rkSeven:
            return 20;
        case rkSix:
            return 10;
        default:
            return 0;
    }
}

int UndenufeRank(int rank) {
    const int v = ObenabeRank(rank);
    // The scale is mirrored: a six goes from 10 to 90 and an ace from 90 to 10. Zero has to stay
    // zero, or an unused rank would become 100 and beat every card.
    return v == 0 ? 0 : 100 - v;
}

// The rank's place in a run: six 1 up to ace 9 (0: not a Jass rank).
int RunPlace(int rank) {
    switch (rank) {
        case rkSix:
            return 1;
        case rkSeven:
            return 2;
        case rkEight:
            return 3;
        case rkNine:
            return 4;
        case rkTen:
            return 5;
        case rkJack:
            return 6;
        case rkQueen:
            return 7;
        case rkKing:
            return 8;
        case rkAce:
            return 9;
        default:
            return 0;
    }
}

// Weis are found in the game type's natural order: Undenufe style under 16 and 19, else Obenabe
// style without trumps.
bool NaturalUndenufe(int trumpType) {
    // The completed tricks are not consulted, so the direction used for Weis stays the same
    // through a Slalom deal although its tricks alternate.
    const int t = PlayedType(trumpType);
    return t == jgUndenufe || t == jgSlalomUndenufe;
}

int NaturalValue(TKarte card, int trumpType) {
    // Trumps are left out because their bonuses would tear runs apart: a trump jack would be 3060
    // and the nine 2040, both above the ace at 1090.
    return OrderValue(card, trumpType, NaturalUndenufe(trumpType), true);
}

// The hand sorted by the natural order, highest first (cards of equal value keep their order).
THand NaturallySorted(const THand& hand, int trumpType) {
    THand h = hand;
    // A negative count is treated as an empty hand, so the end pointer cannot fall before the
    // start.
    std::stable_sort(h.cards, h.cards + std::max<int>(0, h.anz), [trumpType](const TKarte& a, const TKarte& b) {
        return NaturalValue(a, trumpType) > NaturalValue(b, trumpType);
    });
    return h;
}

bool HoldsSuit(std::span<const TKarte> cards, int suit) {
    return std::any_of(cards.begin(), cards.end(), [suit](const TKarte& k) { return k.suit == suit; });
}

}  // namespace

// --- Card order and points -------------------------------------------------------------------------
int PlayedType(int trumpType) {
    return trumpType == jgSlalom ? jgSlalomObenabe : trumpType;
}

bool IsTrump(TKarte card, int trumpType) {
    // The types without trumps are -1 and 15 to 19, which no suit number 1..4 can equal, so no
    // separate test for a suit game is needed.
    return card.suit == trumpType;
}

int OrderValue(TKarte card, int trumpType, bool undenufe, bool noTrumps) {
    if (!IsJassRank(card.rank) || card.suit < 1 || card.suit > 4)
        return 0;
    // Suit 1 adds 300 and suit 4 adds 0, so a king of suit 2 is 80 + 200 = 280. Plain cards reach
    // 390 at most, which keeps the lowest trump, the six at 1010, above them all.
    const int bySuit = (4 - card.suit) * 100;
    // This return comes before the trump test, so the Undenufe style gives no trump bonus whatever
    // trumpType says.
    if (undenufe)
        return UndenufeRank(card.rank) + bySuit;
    if (!noTrumps && trumpType >= 1 && trumpType <= 4 && card.suit == trumpType) {
        int v = ObenabeRank(card.rank) + 1000;
        if (card.rank == rkJack)
            v += 2000;
        else if (card.rank == rkNine)
            v += 1000;
        return v;
    }
    return ObenabeRank(card.rank) + bySuit;
}

bool TrickIsUndenufe(const TJassGame& game) {
    const int t = PlayedType(game.trumpType);
    // The count is of completed tricks, so 0 means the first trick is being played. Type 19 is
    // then six high and type 18 ace high, and both swap at 1.
    const bool even = game.tricksDone % 2 == 0;
    return t == jgUndenufe || (t == jgSlalomUndenufe && even) || (t == jgSlalomObenabe && !even);
}

int TrickOrder(TKarte card, const TJassGame& game) {
    return OrderValue(card, game.trumpType, TrickIsUndenufe(game), false);
}

int CardPoints(TKarte card, int trumpType) {
    // Points depend on the game type alone and not on the trick: in type 18 an ace counts 11 and a
    // six 0 even in the tricks that are six high.
    const int t = PlayedType(trumpType);
    const bool up = t == jgObenabe || t == jgSlalomObenabe;
    const bool down = t == jgUndenufe || t == jgSlalomUndenufe;
    const bool trump = !up && !down && IsTrump(card, trumpType);
    switch (card.rank) {
        case rkJack:
            return trump ? 20 : 2;
        case rkNine:
            return trump ? 14 : 0;
        case rkAce:
            return down ? 0 : 11;
        case rkTen:
            return 10;
        case rkKing:
            return 4;
        case rkQueen:
            return 3;
        case rkEight:
            // The eights replace the trump extras. A trump jack and nine bring 18 and 14 more than
            // plain ones, 32 in all, and four eights at 8 bring the same, so both kinds of game
            // total 152.
            return (up || down) ? 8 : 0;
        case rkSix:
            return down ? 11 : 0;
        default:
            return 0;
    }
}

int HandPoints(std::span<const TKarte> cards, int trumpType) {
    int sum = 0;
    for (const TKarte& k : cards)
        sum += CardPoints(k, trumpType);
    return sum;
}

// --- Follow rules and tricks -----------------------------------------------------------------------
TKarte TrickWinner(std::span<const TKarte> trick, const TJassGame& game) {
    if (trick.empty())
        return TKarte();
    const TKarte lead = trick.front();
    const int t = game.trumpType;
    TKarte best = lead;
    for (size_t i = 1; i < trick.size(); ++i) {
        const TKarte c = trick[i];
        // On equal order the earlier card keeps the trick.
        if (TrickOrder(c, game) <= TrickOrder(best, game))
            continue;
        // Order alone is not enough, because it includes the suit's hundred. If the ace of suit 4
        // leads (90), a six of suit 1 has 310, yet as neither the led suit nor a trump it must not
        // win.
        if (IsTrump(lead, t) || c.suit == lead.suit || IsTrump(c, t))
            best = c;
    }
    return best;
}

// Only the card's rank and suit are judged; whether it is among the holdings is not tested. The
// holdings must still include it, since they decide whether the seat is able to follow.
bool MayPlay(TKarte card, std::span<const TKarte> trick, std::span<const TKarte> holdings, const TJassGame& game) {
    if (trick.empty())
        return true;
    const TKarte lead = trick.front();
    const int t = game.trumpType;
    bool allowed;
    if (!IsTrump(lead, t)) {
        // A trump is allowed on a plain lead even when the seat could follow suit; the
        // undertrumping test below may still refuse it.
        allowed = !HoldsSuit(holdings, lead.suit) || card.suit == lead.suit || IsTrump(card, t);
    } else {
        int trumps = 0;
        bool jack = false;
        for (const TKarte& k : holdings)
            if (IsTrump(k, t)) {
                ++trumps;
                jack = jack || k.rank == rkJack;
            }
        // The jack of trumps alone need not follow a trump lead.
        allowed = trumps == 0 || (trumps == 1 && jack) || IsTrump(card, t);
    }
    if (allowed && !IsTrump(lead, t) && IsTrump(card, t)) {
        // No undertrumping a trump that already wins the trick.
        const TKarte winner = TrickWinner(trick, game);
        // With the trump nine winning (2040), the trump ace (1090) is refused and the trump jack
        // (3060) is allowed. If a plain card is winning, any trump may be played.
        if (winner.rank != 0 && IsTrump(winner, t) && TrickOrder(winner, game) > TrickOrder(card, game))
            allowed = false;
    }
    return allowed;
}

THand LegalCards(const THand& hand, std::span<const TKarte> trick, const TJassGame& game) {
    THand out;
    const std::span<const TKarte> holdings(hand.cards, static_cast<size_t>(std::max<int>(0, hand.anz)));
    for (const TKarte& k : holdings)
        if (MayPlay(k, trick, holdings, game))
            handaddk(out, k);
    // The fallback is needed when, for example, a seat holds nothing but trumps lower than the one
    // winning a plain lead: MayPlay then refuses every card.
    return out.anz == 0 ? hand : out;
}

// --- Weis ------------------------------------------------------------------------------------------
bool IsNextInRun(TKarte a, TKarte b) {
    if (a.suit != b.suit)
        return false;
    const int pa = RunPlace(a.rank), pb = RunPlace(b.rank);
    // Both places must be above 0, because an unused rank has place 0 and would otherwise count as
    // the neighbour of the six at place 1.
    return pa > 0 && pb > 0 && (pa - pb == 1 || pb - pa == 1);
}

int WeisTopRank(const THand& run, int trumpType) {
    int best = 0;
    // The remainder removes the suit's hundred: a king of suit 2 is 280 and leaves 80. Rank values
    // stop at 90, so none is lost.
    for (int i = 1; i <= run.anz; ++i)
        best = std::max(best, NaturalValue(run.k(i), trumpType) % 100);
    return best;
}

int LongestRun(const THand& hand, int trumpType, THand& best) {
    // The result is emptied before the hand is copied, so best and hand must be different objects.
    handclear(best);
    // Sorting puts each suit together with ranks falling, so the cards of a run stand next to each
    // other and one pass finds them all.
    const THand h = NaturallySorted(hand, trumpType);
    if (h.anz == 0)
        return 0;
    THand run;
    auto close = [&] {
        // When length and top rank are both equal, the run found first stays, which is the one in
        // the suit with the lower number.
        if (run.anz > best.anz ||
            (run.anz > 0 && run.anz == best.anz && WeisTopRank(run, trumpType) > WeisTopRank(best, trumpType)))
            best = run;
        handclear(run);
    };
    for (int i = 1; i <= h.anz; ++i) {
        if (run.anz > 0 && !IsNextInRun(run.k(run.anz), h.k(i)))
            close();
        handaddk(run, h.k(i));
    }
    // The last run has no following card to end it, so it is closed here.
    close();
    // Without neighbours, best holds the single card of highest rank. It is replaced by the first
    // sorted card, where the suit counts before the rank.
    if (best.anz < 2) {
        handclear(best);
        handaddk(best, h.k(1));
    }
    return best.anz;
}

THand FindWeis(const THand& dealt, int kind, int trumpType) {
    THand out;
    const THand h = NaturallySorted(dealt, trumpType);
    auto fourOf = [&](int rank) {
        THand four;
        for (int i = 1; i <= h.anz; ++i)
            if (h.k(i).rank == rank)
                handaddk(four, h.k(i));
        // Fewer than four cards give an empty hand, so callers only test the count.
        return four.anz == 4 ? four : THand();
    };
    THand run;
    const int length = LongestRun(h, trumpType, run);
    auto firstOf = [&](int n) {
        for (int i = 1; i <= n; ++i)
            handaddk(out, run.k(i));
    };
    switch (kind) {
        case 200:
            out = fourOf(rkJack);
            break;
        case 150:
            out = fourOf(rkNine);
            break;
        case 100: {
            if (length >= 5)
                out = run;
            // The fourth rank is the one worth 11 points in this direction: the ace, or the six in
            // Undenufe style.
            const int lowest = NaturalUndenufe(trumpType) ? rkSix : rkAce;
            // Four of a kind replaces a run found above, and the loop does not stop at the first
            // hit. A hand with four queens and four kings therefore returns the kings.
            for (int rank : {int(rkQueen), int(rkKing), int(rkTen), lowest}) {
                const THand four = fourOf(rank);
                if (four.anz == 4)
                    out = four;
            }
            break;
        }
        case 50:
            // A longer run also answers the smaller kinds: a run of six gives its top four cards
            // here and its top three for kind 20.
            if (length >= 4)
                firstOf(4);
            break;
        case 20:
            if (length >= 3)
                firstOf(3);
            break;
        default:
            break;
    }
    return out;
}

int AnnouncePosition(int seat, int firstSeat, const std::array<bool, kSeats + 1>& hasWeis) {
    if (seat == firstSeat || firstSeat < 1 || firstSeat > kSeats)
        return 1;
    int p = 1;
    // The walk starts after the first seat, which already accounts for position 1. If the second
    // and third seats in play order both have a Weis, the third gets 3; if the second has none, it
    // gets 2. The counter ends the walk even for a seat outside 1..4.
    for (int s = SeatDown(firstSeat, 1), n = 0; n < kSeats; s = SeatDown(s, 1), ++n) {
        if (hasWeis[static_cast<size_t>(s)])
            ++p;
        if (s == seat)
            break;
    }
    return p;
}

int WeisKey(const THand& weis, int level, const TJassGame& game, int announcePosition) {
    switch (level) {
        case 1:
            return weis.anz;
        case 2: {
            const bool down = TrickIsUndenufe(game);
            int best = 0;
            // This follows the current trick's direction, unlike WeisTopRank, so in Slalom the
            // same Weis can get a different key in another trick.
            for (int i = 1; i <= weis.anz; ++i)
                best = std::max(best, down ? UndenufeRank(weis.k(i).rank) : ObenabeRank(weis.k(i).rank));
            return best;
        }
        case 3: {
            // Cards of a run differ in rank, so two equal ranks at the front are enough to
            // recognise four of a kind, which never counts as a trump run.
            const bool four = weis.anz >= 2 && weis.k(1).rank == weis.k(2).rank;
            return weis.anz >= 1 && !four && IsTrump(weis.k(1), game.trumpType) ? 1 : 0;
        }
        case 4:
            // Subtracting makes the earlier announcement the larger key: position 1 gives 9 and
            // position 4 gives 6.
            return 10 - announcePosition;
        default:
            throw ERangeError();
    }
}

// The highest key is found in a first pass, because no seat can be dropped before all keys are
// known. With keys 5, 4 and 5 at the best value, the 4 is dropped, two remain and the stage rises
// by one.
int WeisLevelEnd(TWeisContest& c) {
    int best = INT_MIN;
    for (int s = 1; s <= kSeats; ++s)
        if (c.value[s] == c.best && c.best > 0)
            best = std::max(best, c.key[s]);
    int left = 0;
    for (int s = 1; s <= kSeats; ++s) {
        if (c.best <= 0 || c.value[s] != c.best)
            continue;
        if (c.key[s] < best) {
            c.key[s] = 0;
            // A value of 0 can never equal a positive best, so a dropped seat stays out of all
            // later levels.
            c.value[s] = 0;
        } else {
            ++left;
        }
    }
    c.contenders = left;
    // The random level has no level after it: it is drawn again until one seat stands alone.
    if (left > 1 && c.stage < 4)
        ++c.stage;
    return left;
}

// --- Stöck -----------------------------------------------------------------------------------------
int StoeckState(int state, TKarte card, const THand& hand) {
    if (card.rank != rkQueen && card.rank != rkKing)
        return state;
    const TKarte other = makek(card.rank == rkQueen ? rkKing : rkQueen, card.suit);
    // The played card is still in the hand, so finding its partner means this is the first of the
    // pair.
    if (handhask(hand, other))
        return 1;
    // With the partner gone, state 1 shows that both were once held together and the pair is now
    // complete. From state 0 nothing changes: a lone queen never starts a Stöck.
    return state == 1 ? 2 : state;
}

// --- Seats and scoring -----------------------------------------------------------------------------
int SeatDown(int seat, int k) {
    return trick::SeatOn(seat, -k, kSeats);
}

int Partner(int seat) {
    return SeatDown(seat, 2);
}

int TeamOf(int seat) {
    // Every number other than 1 and 3 gives team 2, including 0, so the caller must pass a real
    // seat.
    return seat == 1 || seat == 3 ? 1 : 2;
}

std::array<TBooking, 3> BookingOrder(int option) {
    static constexpr std::array<TBooking, 3> kOrders[3] = {
        {bkStoeck, bkWeis, bkTrick}, {bkStoeck, bkTrick, bkWeis}, {bkTrick, bkStoeck, bkWeis}};
    return kOrders[std::clamp(option, 1, 3) - 1];
}

bool TargetReached(int target, int team1Total, int team2Total) {
    return target > 0 && (team1Total >= target || team2Total >= target);
}

int TargetWinner(int team1Total, int team2Total) {
    // Equal totals go to team 2.
    return team2Total < team1Total ? 1 : 2;
}

bool MatchOver(int dealsPlayed, int deals, int target, std::span<const int> seatTotals) {
    return trick::MatchOver(dealsPlayed, deals, target, seatTotals);
}

}  // namespace jass
