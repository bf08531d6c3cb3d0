/*
 * Decides Schnapsen and Sechsundsechzig questions from its arguments alone: it keeps no state
 * between calls, so the same input gives the same answer and a caller must pass trump, strictness
 * and totals each time. Hand questions run through FindCard, a small query language of operator
 * codes; MayPlay, ExchangeCard and MarriagePartner are fixed queries in it. Seats are 1 and 2 and
 * hand indexes start at 1, while the total arrays are indexed by seat less one. At the end of a
 * game, GameEnd first settles the winner and then the game points, which Countdown takes off the
 * winner's score.
 */
#include "games/trick/schnapsen_rulebook.h"

#include "games/trick/trick_rulebook.h"

namespace schnapsen {
namespace {

bool Compare(int op, int a, int b) {
    switch (op) {
        case 1:
            return a == b;
        case 2:
            return a > b;
        case 3:
            return a >= b;
        case 4:
            return a < b;
        case 5:
            return a <= b;
        case 6:
            return a != b;
        default:
            return false;
    }
}

// The twelve codes are one list of six comparisons used twice: taking 6 off turns 7 into 1, so 7
// asks for an equal suit just as 1 asks for an equal rank. A code outside 1..12, such as the 0
// passed for an unused second test, never passes.
bool Test(TKarte c, int op, int value) {
    if (op >= 1 && op <= 6)
        return Compare(op, c.rank, value);
    if (op >= 7 && op <= 12)
        return Compare(op - 6, c.suit, value);
    return false;
}

int Other(int seat) {
    return seat % 2 + 1;
}

// The game points by the loser's Augen: 3 with none, 2 below 33, else 1.
int PointsByAugen(int augen, TPointsReason& extra, TPointsReason none, TPointsReason under33) {
    // The reason is written only for 3 or 2 points. At 33 or more it keeps the caller's value,
    // which GameEnd relies on to tell that there is nothing to name.
    if (augen <= 0) {
        extra = none;
        return 3;
    }
    if (augen <= 32) {
        extra = under33;
        return 2;
    }
    return 1;
}

}  // namespace

// --- Cards -------------------------------------------------------------------------------------
int LowestRank(bool sixtySix) {
    return sixtySix ? rkNine : rkJack;
}

int DealtCards(bool sixtySix) {
    return sixtySix ? 6 : 5;
}

int CardPoints(int rank) {
    return trick::CardAugen(rank);
}

int HandPoints(std::span<const TKarte> cards) {
    int sum = 0;
    for (const TKarte& k : cards)
        sum += CardPoints(k.rank);
    return sum;
}

int TrickWinner(TKarte first, TKarte second, int seatOfSecond, int trumpSuit) {
    // A discard from a third suit loses whatever its rank. With two trumps the first clause
    // decides by rank, and the second clause stays false because the led card is trump too.
    const bool secondWins = (second.suit == first.suit && second.rank > first.rank) ||
                            (second.suit == trumpSuit && first.suit != trumpSuit);
    return secondWins ? seatOfSecond : Other(seatOfSecond);
}

// --- Hands -------------------------------------------------------------------------------------
int FindCard(const THand& hand, int op1, int value1, int value2, int op2, int combine) {
    // Mind the parameter order: value2 stands before op2, so the arguments are not two neat pairs.
    for (int i = 1; i <= hand.anz && i <= kHandSize; ++i) {
        const TKarte c = hand.k(i);
        const bool a = Test(c, op1, value1);
        const bool b = Test(c, op2, value2);
        bool hit;
        switch (combine) {
            case 1:
                hit = a && b;
                break;
            case 2:
                hit = a || b;
                break;
            case 3:
                hit = a != b;
                break;
            case 4:
                hit = !a && !b;
                break;
            case 5:
                hit = !(a && b);
                break;
            default:
                // A negative combine takes the first test alone; 0 or a number above 5 matches no
                // card.
                hit = combine < 0 && a;
                break;
        }
        if (hit)
            return i;
    }
    return -1;
}

// The duties are tried from strictest to loosest, and each looks at what the hand holds, not at
// whether the candidate is in it. With queen led and king and jack of that suit in hand, the king
// passes and the jack is refused.
bool MayPlay(TKarte candidate, TKarte led, const THand& hand, bool strict, int trumpSuit) {
    if (!strict)
        return true;
    // Suit equal (7) joined with rank greater (2).
    if (FindCard(hand, 7, led.suit, led.rank, 2, 1) > 0)
        return candidate.suit == led.suit && candidate.rank > led.rank;
    if (FindCard(hand, 7, led.suit, 0, 0, -1) > 0)
        return candidate.suit == led.suit;
    if (FindCard(hand, 7, trumpSuit, 0, 0, -1) > 0)
        return candidate.suit == trumpSuit;
    return true;
}

int ExchangeCard(const THand& hand, int trumpSuit, bool sixtySix) {
    return FindCard(hand, 7, trumpSuit, sixtySix ? rkNine : rkJack, 1, 1);
}

int MarriagePartner(const THand& hand, int index) {
    if (index < 1 || index > hand.anz)
        return 0;
    const TKarte c = hand.k(index);
    int partnerRank = 0;
    if (c.rank == rkQueen)
        partnerRank = rkKing;
    else if (c.rank == rkKing)
        partnerRank = rkQueen;
    if (partnerRank == 0)
        return 0;
    const int at = FindCard(hand, 7, c.suit, partnerRank, 1, 1);
    // FindCard's −1 becomes 0 here, so callers of this function test for 0, unlike those of
    // ExchangeCard.
    return at > 0 ? at : 0;
}

int MarriageValue(TKarte card, int trumpSuit) {
    return card.suit == trumpSuit ? 40 : 20;
}

int CountedAugen(int trickAugen, int marriagePoints) {
    // Marriage points wait for trick Augen: 0 with 40 counts 0, 4 with 40 counts 44.
    return trickAugen + (trickAugen > 0 ? marriagePoints : 0);
}

TLeadOffers LeadOffers(bool strict, bool trickEmpty, bool closingAllowed, bool exchangeAllowed,
                       bool holdsExchangeCard) {
    TLeadOffers o;
    if (strict || !trickEmpty)
        return o;
    o.close = closingAllowed;
    o.exchange = exchangeAllowed && holdsExchangeCard;
    return o;
}

// --- The game's end ----------------------------------------------------------------------------
TGameEnd GameEnd(const TGameEndState& s) {
    TGameEnd r;
    // This first choice lasts only where the last-trick bonus applies; the other branches set the
    // winner themselves.
    r.winner = s.seatOnTurn == 2 ? 2 : 1;
    if (!s.closed) {
        if (s.lastTrickWinner == 1 || s.lastTrickWinner == 2) {
            if (s.sixtySix) {
                r.bonus = kLastTrickBonus;
                r.why = TEndReason::lastTrickBonus;
            } else {
                r.winner = s.lastTrickWinner;
                r.why = TEndReason::lastTrick;
            }
        } else {
            r.winner = s.total[0] > s.total[1] ? 1 : 2;
            r.why = TEndReason::augen;
        }
    } else {
        const int closer = s.closer == 2 ? 2 : 1;
        if (s.total[closer - 1] >= kAugenToWin) {
            r.winner = closer;
            r.why = TEndReason::closerReached;
        } else {
            r.winner = Other(closer);
            r.why = TEndReason::closerFailed;
        }
    }
    const int loser = Other(r.winner);
    if (!s.closed) {
        // The bonus goes to the winner, so the loser's total is as it stands.
        r.points = PointsByAugen(s.total[loser - 1], r.extra, TPointsReason::noAugen, TPointsReason::under33);
        r.extraSeat = loser;
    } else if (r.winner == s.closer) {
        // Augen won after the closing do not help the loser: 20 at closing and 50 now still cost 2
        // points.
        r.points = PointsByAugen(s.atClosing[loser - 1], r.extra, TPointsReason::noAugenAtClosing,
                                 TPointsReason::under33AtClosing);
        r.extraSeat = loser;
    } else if (s.atClosing[r.winner - 1] <= 0) {
        // The closer failed against a seat that had no Augen when it closed.
        r.points = 3;
        r.extra = TPointsReason::noAugenAtClosing;
        r.extraSeat = r.winner;
    } else {
        r.points = 2;
    }
    // The branches above name the seat before it is known whether a reason exists, so a seat
    // without a reason is cleared again.
    if (r.extra == TPointsReason::none)
        r.extraSeat = 0;
    return r;
}

TCountdown Countdown(int before, int points) {
    TCountdown c;
    // From 7, 3 points leave 4; from 2, 3 points give −1, which is raised to 0 and wins the
    // Bummerl.
    c.remaining = before - points;
    if (c.remaining <= 0) {
        c.remaining = 0;
        c.bummerl = true;
    }
    return c;
}

bool MatchOver(int bummerlWon, int bummerlLimit) {
    return bummerlWon >= bummerlLimit;
}

}  // namespace schnapsen
