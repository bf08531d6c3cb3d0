/*
 * Works out the rules of Skat from cards and numbers passed in, keeping no state between calls.
 * Trick play rests on IsTrump: Beats compares two cards with it, TrickWinner applies Beats round
 * the table, and FollowCards and PlayableCards limit what may be played. The computer player's
 * functions rank cards through a RankOrder table instead, in which low cards can stand highest.
 * For the value of a game, Spitzen and LevelSteps feed Multiplier, which goes with BaseValue;
 * Outcome decides win and level, and SeatScores spreads a signed value over the seats.
 */
#include "games/trick/skat_rulebook.h"

#include <algorithm>

#include "games/trick/trick_rulebook.h"

namespace skat {
namespace {
bool IsJack(TKarte c) {
    return c.rank == rkJack;
}

bool Has(const THand& h, int rank, int suit) {
    return handhask(h, makek(rank, suit));
}

// A rank code outside 1 to 8 gets place 0, below each real card, instead of reading past the
// table.
int Place(const TRankOrder& order, TKarte c) {
    return c.rank >= 1 && c.rank <= 8 ? order[c.rank] : 0;
}

// The cards of one suit, jacks included.
THand SuitCards(const THand& h, int suit) {
    THand r;
    for (int i = 1; i <= h.anz; ++i)
        if (h.k(i).suit == suit)
            handaddk(r, h.k(i));
    return r;
}

// The first card of the lowest rank code.
TKarte LowestCode(const THand& hand) {
    // An empty hand returns this default card, so callers check the count first.
    TKarte best;
    for (int i = 1; i <= hand.anz; ++i)
        if (i == 1 || hand.k(i).rank < best.rank)
            best = hand.k(i);
    return best;
}
}  // namespace

// --- Cards and tricks ------------------------------------------------------------------------------
int Augen(int rank) {
    return trick::CardAugen(rank);
}

int AugenSum(const THand& hand) {
    return trick::HandAugen(hand);
}

// In a suit game the game type is compared directly with the card's suit, so the two numberings
// must agree. Grand and Ramsch have just the jacks as trumps, Null has none.
bool IsTrump(TKarte card, int gameType) {
    if (gameType >= sgKreuz && gameType <= sgKaro)
        return IsJack(card) || card.suit == gameType;
    if (gameType == sgGrand || gameType == sgRamsch)
        return IsJack(card);
    return false;
}

// Says whether x takes the trick from y. It is not a full order: for two plain cards of different
// suits both directions are false, so y must be the card that currently holds the trick.
bool Beats(TKarte x, TKarte y, int gameType) {
    const bool tx = IsTrump(x, gameType), ty = IsTrump(y, gameType);
    if (tx) {
        if (!ty)
            return true;
        // Different trumps of equal rank can only be jacks; the lower suit number wins, clubs
        // first.
        if (x.rank == y.rank)
            return x.suit < y.suit;
        if (IsJack(y))
            return false;
        // Reached when y is no jack. The jack test is needed because a jack's rank code is below
        // the ace's and would lose by number.
        return x.rank > y.rank || IsJack(x);
    }
    if (ty || x.suit != y.suit)
        return false;
    // Doubled rank codes: in Null the ten lies between nine and jack.
    auto twice = [gameType](TKarte c) { return gameType == sgNull && c.rank == rkTen ? 7 : 2 * c.rank; };
    // In Null the nine gives 6 and the jack 8, leaving 7 for the ten. Elsewhere the ten gives 14,
    // between king and ace.
    return twice(x) > twice(y);
}

// The trick is indexed by seat, not by order of play, and must hold all three cards.
int TrickWinner(const THand& trick, int leader, int gameType) {
    int best = leader;
    int s = leader;
    for (int i = 0; i < 2; ++i) {
        // Steps clockwise through the seats: leader 2 is followed by 3 and then 1. Each card meets
        // the best so far, so the led suit keeps its precedence.
        s = s % 3 + 1;
        if (Beats(trick.k(s), trick.k(best), gameType))
            best = s;
    }
    return best;
}

// May come back empty when the hand cannot follow; PlayableCards turns that into the whole hand.
// With nothing led, every card qualifies.
THand FollowCards(const THand& hand, const THand& led, int gameType) {
    if (led.anz < 1)
        return hand;
    const TKarte first = led.k(1);
    const bool trumps = IsTrump(first, gameType);
    THand r;
    for (int i = 1; i <= hand.anz; ++i) {
        const TKarte c = hand.k(i);
        const bool t = IsTrump(c, gameType);
        // A jack follows trumps, never its printed suit: in Grand the jack of hearts is no answer
        // to the ace of hearts.
        if (trumps ? t : (c.suit == first.suit && !t))
            handaddk(r, c);
    }
    return r;
}

THand PlayableCards(const THand& hand, const THand& led, int gameType) {
    const THand r = FollowCards(hand, led, gameType);
    return r.anz > 0 ? r : hand;
}

// --- The computer player's card order ------------------------------------------------------------
TRankOrder RankOrder(int gameType) {
    // Indexed by rank code, with the place as value; entry 0 is unused. Ramsch and Null turn the
    // order round, so the seven gets place 8, and Null puts the ten at 5, between nine and jack.
    static const TRankOrder kPlain = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    static const TRankOrder kRamsch = {0, 8, 7, 6, 5, 4, 3, 2, 1};
    static const TRankOrder kNull = {0, 8, 7, 6, 4, 3, 2, 5, 1};
    const bool plain = (gameType >= sgKreuz && gameType <= sgKaro) || gameType == sgGrand;
    return plain ? kPlain : gameType == sgRamsch ? kRamsch : kNull;
}

// Follows the steps of Beats but takes ranks from the given order. With the Ramsch table a seven
// ranks above an ace of its suit, and ramschJacksTurned reverses the jacks as well.
bool RanksAbove(TKarte x, TKarte y, int gameType, const TRankOrder& order, bool ramschJacksTurned) {
    if (IsTrump(x, gameType)) {
        if (!IsTrump(y, gameType))
            return true;
        if (x.rank == y.rank)
            return ramschJacksTurned && gameType == sgRamsch ? x.suit > y.suit : x.suit < y.suit;
        if (IsJack(y))
            return false;
        return Place(order, x) > Place(order, y) || IsJack(x);
    }
    if (IsTrump(y, gameType) || x.suit != y.suit)
        return false;
    return Place(order, x) > Place(order, y);
}

THand CardsAbove(const THand& hand, TKarte x, int gameType, const TRankOrder& order) {
    THand r;
    for (int i = 1; i <= hand.anz; ++i)
        if (RanksAbove(hand.k(i), x, gameType, order, true))
            handaddk(r, hand.k(i));
    return r;
}

// Plain cards of different suits do not outrank each other, so the earlier one stays and the
// result can depend on the hand's order. An empty hand gives a default card.
TKarte HighestRanked(const THand& hand, int gameType, const TRankOrder& order) {
    if (hand.anz < 1)
        return TKarte();
    TKarte c = hand.k(1);
    for (int i = 2; i <= hand.anz; ++i)
        if (RanksAbove(hand.k(i), c, gameType, order, true))
            c = hand.k(i);
    return c;
}

// Counts own cards an opponent could force to win in Null and keeps the first two. With seven and
// ace against eight, nine and king of a suit, the seven is below the eight and raises j to 1; the
// ace is not, and three cards exceed j + 1 = 2, so it counts. Against two cards it would not.
TSkatNullRisk NullRisk(const THand& hand, const THand& a, const THand& b) {
    TSkatNullRisk r;
    const TRankOrder order = RankOrder(sgNull);
    for (int suit = 1; suit <= 4; ++suit) {
        THand own = SuitCards(hand, suit);
        // Lowest first: the Null order's highest place is the lowest card.
        std::sort(own.cards, own.cards + own.anz,
                  [&order](TKarte x, TKarte y) { return Place(order, x) > Place(order, y); });
        const THand sa = SuitCards(a, suit), sb = SuitCards(b, suit);
        int j = 0;
        for (int i = 1; i <= own.anz; ++i) {
            const TKarte c = own.k(i);
            const bool byA = sa.anz > j + 1 && !RanksAbove(c, LowestCode(sa), sgNull, order, true);
            const bool byB = sb.anz > j + 1 && !RanksAbove(c, LowestCode(sb), sgNull, order, true);
            if (byA || byB) {
                ++r.count;
                if (r.count == 1)
                    r.first = c;
                else if (r.count == 2)
                    r.second = c;
            } else {
                // Each card not at risk can be given up in one round of the suit, so the opponent
                // needs one card more to reach the next.
                ++j;
            }
        }
    }
    return r;
}

// --- Values -------------------------------------------------------------------------------------
int BaseValue(int gameType, int grandBase) {
    switch (gameType) {
        case sgKreuz:
            return 12;
        case sgPik:
            return 11;
        case sgHerz:
            return 10;
        case sgKaro:
            return 9;
        case sgNull:
            return 23;
        case sgGrand:
            return grandBase;
        default:
            return 0;
    }
}

// Lists the possible bids in rising order without repeats. The suit bases must run from 9 to 12
// without a gap, as the loop counts through them.
std::vector<int> BidValues(int grandBase, bool with59) {
    std::vector<int> v;
    for (int base = BaseValue(sgKaro, grandBase); base <= BaseValue(sgKreuz, grandBase); ++base)
        for (int k = 2; k <= 18; ++k)
            v.push_back(base * k);
    for (int value : {NullValue(false, false), NullValue(true, false), NullValue(false, true)})
        v.push_back(value);
    if (with59)
        v.push_back(NullValue(true, true));
    for (int k = 1; k <= 8; ++k)
        v.push_back(grandBase * k);
    // unique removes neighbours only, so sorting comes first: 36 arises from 9 x 4 and from 12 x
    // 3. The cut to 100 drops the highest bids.
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    if (v.size() > 100)
        v.resize(100);
    return v;
}

// Counts the unbroken run from the jack of clubs downwards that is held (mit) or missing. Jacks of
// clubs, spades and diamonds give 2, as the missing heart ends the run.
TSkatSpitzen Spitzen(const THand& hand, int gameType) {
    TSkatSpitzen r;
    r.mit = Has(hand, rkJack, suClubs);
    int jacks = 0;
    for (int s = 1; s <= 4; ++s)
        jacks += Has(hand, rkJack, s);
    bool run = true;
    for (int s = 1; s <= 4 && run; ++s) {
        if (Has(hand, rkJack, s) == r.mit)
            ++r.count;
        else
            run = false;
    }
    if (gameType < sgKreuz || gameType > sgKaro)
        return r;
    // The run can go on into the trump suit only when the four jacks are all held or all missing.
    // Without jacks and ace but with the ten, the count is 5.
    if (jacks >= 1 && jacks <= 3)
        return r;
    static const int kRun[7] = {rkAce, rkTen, rkKing, rkQueen, rkNine, rkEight, rkSeven};
    for (int rank : kRun) {
        if (Has(hand, rank, gameType) != r.mit)
            break;
        ++r.count;
    }
    return r;
}

int LevelSteps(int level, int announced) {
    // Schneider 1; Schneider angesagt 2 (Schneider and its announcement); Schwarz 2 (Schneider
    // and Schwarz); Schwarz angesagt 4; offen 5.
    static const int kSteps[6] = {0, 1, 2, 2, 4, 5};
    if (level < slNormal || level > slOffen)
        return 0;
    // Schwarz reached after announcing Schneider adds the announcement's step: 2 + 1 = 3.
    return kSteps[level] + (level == slSchwarz && announced == slSchneiderAngesagt ? 1 : 0);
}

// With two, played from the hand and won Schneider, this is 2 + 1 + 1 + 1 = 5, which makes 60 in
// Kreuz.
int Multiplier(const THand& dealt, int gameType, bool hand, int level, int announced) {
    return Spitzen(dealt, gameType).count + 1 + (hand ? 1 : 0) + LevelSteps(level, announced);
}

int NullValue(bool hand, bool ouvert) {
    return hand ? (ouvert ? 59 : 35) : (ouvert ? 46 : 23);
}

// Finds the smallest multiple of the base that covers the bid: 33 in Kreuz gives 36. 9999 means
// that no multiple up to 18 reaches it, as with a positive bid on a type whose base is 0.
int OverbidValue(int bid, int gameType, int grandBase) {
    if (gameType < 1 || gameType > 20)
        return 9999;
    const int base = BaseValue(gameType, grandBase);
    for (int k = 1; k <= 18; ++k)
        if (k * base >= bid)
            return k * base;
    return 9999;
}

// --- Outcome of a game ---------------------------------------------------------------------------
TSkatOutcome Outcome(const TSkatPlayed& p) {
    TSkatOutcome r;
    // Starting from the announcement lets the later steps raise the level without losing what was
    // announced.
    r.level = p.announced;
    if (p.gameType == sgNull) {
        r.won = !p.endedEarly;
        return r;
    }
    if (p.gameType == sgNone)
        return r;
    // Strictly more is needed, so 60:60 is lost.
    r.won = p.declarerAugen > p.defenderAugen;
    if (p.announced == slSchneiderAngesagt && p.declarerAugen < 90)
        r.won = false;
    // Cards are tested besides points, because a trick of seven, eight and nine is worth nothing
    // yet still breaks the announcement.
    if ((p.announced == slSchwarzAngesagt || p.announced == slOffen) &&
        (p.defenderAugen > 0 || p.defenderCards > 0 || p.endedEarly))
        r.won = false;
    // Either side reaching 90 raises the level, so a declarer with 30 or fewer loses at Schneider.
    // A level above normal is left as it is.
    if ((p.declarerAugen >= 90 || p.defenderAugen >= 90) && r.level == slNormal)
        r.level = slSchneider;
    if ((p.declarerNoTrick || p.defendersNoTrick) && r.level != slSchwarzAngesagt && r.level != slOffen &&
        p.gameType != sgPassedIn)
        r.level = slSchwarz;
    // Comes last because it overrides the results above, announced levels included.
    if (p.spitzeLost) {
        r.level = slNormal;
        r.won = false;
    }
    return r;
}

// A failed Jungfrau names the loser whatever the points say. Otherwise the most points lose, and a
// tie goes to the lower seat: 50, 50 and 20 give seat 1.
int RamschLoser(const std::array<int, 4>& augen, int failedJungfrau) {
    if (failedJungfrau >= 1 && failedJungfrau <= 3)
        return failedJungfrau;
    int most = 0, loser = 1;
    for (int s = 1; s <= 3; ++s)
        if (augen[s] > most) {
            most = augen[s];
            loser = s;
        }
    return loser;
}

// The value carries its sign, negative for a loss. Entry 0 of the result stays unused, and a
// declarer outside 1 to 3 gets nothing himself while others() then reaches all three seats.
std::array<int, 4> SeatScores(int mode, int declarer, int value, bool won) {
    std::array<int, 4> scores = {0, 0, 0, 0};
    auto others = [&](int delta) {
        for (int s = 1; s <= 3; ++s)
            if (s != declarer)
                scores[s] += delta;
    };
    auto own = [&](int points) {
        if (declarer >= 1 && declarer <= 3)
            scores[declarer] = points;
    };
    switch (mode) {
        case 2:
            // A loss of -48 becomes -98 and brings each opponent 40; a win of 48 becomes 98.
            own(won ? value + 50 : value - 50);
            if (!won)
                others(40);
            break;
        case 3:
            // Nobody gains in this mode: a loss is charged to the declarer, a win of 48 costs each
            // opponent 48.
            if (value < 0)
                own(value);
            else
                others(-value);
            break;
        case 4:
            // The mirror image, with no minus points: a win goes to the declarer, a loss of -48
            // gives each opponent 48.
            if (value > 0)
                own(value);
            else
                others(-value);
            break;
        default:
            own(value);
            break;
    }
    return scores;
}

}  // namespace skat
