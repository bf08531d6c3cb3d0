/*
 * Holds the rules of Doppelkopf as functions that work on their arguments alone and touch no table
 * or prompt. GameOrder gives each card a strength and a trump mark for a game kind; Beats compares
 * two cards by it, and TrickWinner and BestCard build on Beats. Further functions settle
 * reservations, parties, announcement levels and the extras of a trick. ScoreDeal comes last: from
 * the Augen, tricks, levels and extras of a finished deal it finds the winners, the value with its
 * single steps, and the score of each seat.
 */
#include "games/trick/doppelkopf_rulebook.h"

#include "framework/qlxerrors.h"
#include "games/trick/trick_kit.h"
#include "games/trick/trick_rulebook.h"

namespace doppelkopf {

namespace {

bool IsCard(TKarte c, int rank, int suit) {
    return c.rank == rank && c.suit == suit;
}

// The plain cards' order within a suit, strongest first.
constexpr int kPlainOrder[6] = {rkAce, rkTen, rkKing, rkQueen, rkJack, rkNine};

// The Augen and tricks of one side.
struct TSide {
    int augen = 0;
    int tricks = 0;
};

// A seat whose party code is still 0 is counted with Kontra.
bool KontraCode(int code) {
    return code == 0 || code == dkpKontra;
}

// The Augen a side needs at an announcement level of its own; 0: no announcement.
int Target(int level) {
    // The index is the announced level: "Keine 90" is level 2 and asks for 151, which leaves the
    // other side 89 at most.
    static const int kTargets[6] = {0, 121, 151, 181, 211, 240};
    return level >= 1 && level <= 5 ? kTargets[level] : 0;
}

// Whether a side reached its target. Schwarz is judged by tricks, not Augen: announced, the other
// side must take no trick; announced against this side (and nothing of its own), one trick suffices.
bool Reached(const TSide& own, const TSide& other, int ownLevel, int otherLevel, int plainTarget) {
    if (ownLevel == 5)
        return other.tricks == 0;
    if (ownLevel >= 1)
        return own.augen >= Target(ownLevel);
    if (otherLevel == 5)
        return own.tricks >= 1;
    // A silent side only has to break the other's announcement: against "Keine 90" it needs 241 -
    // 151 = 90 Augen, against a mere "Re" or "Kontra" 120.
    if (otherLevel >= 1)
        return own.augen >= 241 - Target(otherLevel);
    return own.augen >= plainTarget;
}

bool AnyExtra(const TSeatExtras& s) {
    return s.foxes > 0 || s.doppelkopf || s.karlchen;
}

}  // namespace

// Strengths are handed out downwards from 24 to 1, one for each of the 24 different cards, so the
// order of the blocks below is the ranking itself. Trumps come first and the plain cards fill the
// rest. In a normal game the ten of hearts gets 24, the queens 23 to 20, the jacks 19 to 16 and
// the remaining diamonds 15 to 12.
TCardOrder GameOrder(int g) {
    TCardOrder order;
    int counter = 25;
    auto place = [&](int rank, int suit, bool trump) {
        order.place[suit - 1][rank - 1] = --counter;
        order.trump[suit - 1][rank - 1] = trump;
    };
    if (g < 5)
        place(rkTen, suHearts, true);
    if ((g >= 0 && g <= 4) || g == 6 || g == 8)
        for (int suit = 1; suit <= 4; ++suit)
            place(rkQueen, suit, true);
    if (g < 6 || g == 8)
        for (int suit = 1; suit <= 4; ++suit)
            place(rkJack, suit, true);
    const int trumpSuit = (g >= 1 && g <= 3) ? g : (g == 0 || g == 4) ? int(suDiamonds) : 0;
    // With hearts as trump suit the ten already stands at the top; the test keeps it from being
    // placed a second time, lower down.
    if (trumpSuit)
        for (int rank : {rkAce, rkTen, rkKing, rkNine})
            if (!order.trump[trumpSuit - 1][rank - 1])
                place(rank, trumpSuit, true);
    // Cards already marked as trump are left out here, so a queen or jack falls back into its suit
    // when the game kind does not make it trump.
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank : kPlainOrder)
            if (!order.trump[suit - 1][rank - 1])
                place(rank, suit, false);
    return order;
}

int SeatAfter(int seat, int n) {
    return trick::TableSeatOn(seat, n, kSeats);
}

// --- Tricks -----------------------------------------------------------------------------------------
bool Beats(const TCardOrder& order, TKarte a, TKarte b, bool secondDulle) {
    if (!trick::OnDeck(a) || !trick::OnDeck(b))
        throw ERangeError();
    if (IsTrump(order, b)) {
        if (secondDulle && IsCard(a, rkTen, suHearts) && IsCard(b, rkTen, suHearts))
            return true;
        return IsTrump(order, a) && Place(order, a) > Place(order, b);
    }
    if (IsTrump(order, a))
        return true;
    return a.suit == b.suit && Place(order, a) > Place(order, b);
}

int TrickWinner(const TCardOrder& order, const THand& trick, bool secondDulle) {
    if (trick.anz < 1)
        throw ERangeError();
    // The first card's hi names the seat that led. Later cards are assigned by position, so the
    // trick must be in playing order: the third card belongs to the seat two after the leader.
    const int leader = trick.k(1).hi;
    TKarte best = trick.k(1);
    int winner = leader;
    for (int i = 2; i <= trick.anz; ++i)
        if (Beats(order, trick.k(i), best, secondDulle)) {
            best = trick.k(i);
            winner = SeatAfter(leader, i - 1);
        }
    return winner;
}

TKarte BestCard(const TCardOrder& order, const THand& trick) {
    if (trick.anz < 1)
        return TKarte{};
    TKarte best = trick.k(1);
    // Works without the secondDulle rule; of two tens of hearts the first is returned. An empty
    // trick gives a default card, where TrickWinner throws.
    for (int i = 2; i <= trick.anz; ++i)
        if (Beats(order, trick.k(i), best, false))
            best = trick.k(i);
    return best;
}

THand AllowedCards(const TCardOrder& order, const THand& hand, TKarte lead) {
    THand out;
    for (int i = 1; i <= hand.anz; ++i)
        if (Follows(order, hand.k(i), lead))
            handaddk(out, hand.k(i));
    // A hand with no card that follows may play anything.
    return out.anz == 0 ? hand : out;
}

int CardAugen(TKarte card) {
    return trick::CardAugen(card.rank);
}

int Augen(const THand& hand) {
    return trick::HandAugen(hand);
}

// --- Reservations ---------------------------------------------------------------------------------
TReservations EvaluateReservations(int dealer, const bool (&soloWish)[kSeats + 1],
                                   const bool (&hochzeitWish)[kSeats + 1]) {
    // A Hochzeit is looked at only when nobody wants a solo. Neither loop stops at a hit, so the
    // last wish in the order from the dealer stands: with dealer 4 and solo wishes from seats 1
    // and 3, seat 3 becomes soloist.
    TReservations r;
    for (int i = 1; i <= kSeats; ++i) {
        const int seat = SeatAfter(dealer, i);
        if (soloWish[seat])
            r.soloist = seat;
    }
    if (r.soloist == 0)
        for (int i = 1; i <= kSeats; ++i) {
            const int seat = SeatAfter(dealer, i);
            if (hochzeitWish[seat])
                r.hochzeit = seat;
        }
    return r;
}

// --- Parties and announcements --------------------------------------------------------------------
void CompleteParties(int32_t (&row)[34]) {
    if (row[29] != 0)
        return;
    // Two known seats of one party settle the rest: with seats 1 and 3 known as Re, unknown seats
    // 2 and 4 become Kontra, and entries 6 and 8 get the same value.
    for (int pass = 0; pass < 2; ++pass) {
        int re = 0, kontra = 0;
        for (int seat = 1; seat <= kSeats; ++seat) {
            re += row[seat] == dkpRe;
            kontra += row[seat] == dkpKontra;
        }
        const int fill = re >= 2 ? dkpKontra : kontra >= 2 ? dkpRe : 0;
        if (fill)
            for (int seat = 1; seat <= kSeats; ++seat)
                if (row[seat] == dkpUnknown) {
                    row[seat] = fill;
                    row[seat + 4] = fill;
                }
    }
}

// Levels switched off are skipped: from level 1, with 2 off and 3 on, the next is 3. The result 0
// means that nothing is left to announce.
int NextLevel(int current, const bool (&allowed)[6]) {
    for (int level = current + 1; level <= 5; ++level)
        if (level >= 1 && allowed[level])
            return level;
    return 0;
}

bool AnnouncementInTime(int level, int cardsInHand, int givenBack) {
    // Without tricks given back, level 1 needs 11 cards in hand, level 2 needs 10 and level 5
    // still 7.
    return (level - 1) + givenBack + cardsInHand >= 11;
}

// --- Extras of a trick ----------------------------------------------------------------------------
TTrickExtras TrickExtras(int kind, const TExtraOptions& options, const TKarte (&played)[kSeats + 1], const THand& trick,
                         int winner, bool lastTrick, const int32_t (&view)[kSeats + 1]) {
    TTrickExtras x;
    // Solos have no extras.
    if (kind > 0 || !trick::ValidSeat(winner, kSeats))
        return x;
    x.karlchen = options.karlchen && lastTrick && IsCard(played[winner], rkJack, suClubs);
    x.doppelkopf = options.doppelkopf && Augen(trick) >= 40;
    if (options.fuchs)
        for (int i = 1; i <= kSeats; ++i) {
            if (i == winner || !IsCard(played[i], rkAce, suDiamonds))
                continue;
            // A fox counts as caught unless both seats are known to be of one party; while the
            // victim's party is unknown, the catch stands.
            if (view[i] != dkpUnknown && view[i] == view[winner])
                continue;
            x.foxesCaughtFrom.push_back(i);
        }
    return x;
}

// --- The deal's score -----------------------------------------------------------------------------
TDealScore ScoreDeal(const TDealFacts& f) {
    TDealScore d;
    TSide re, kontra;
    for (int seat = 1; seat <= kSeats; ++seat) {
        TSide& side = KontraCode(f.partyCode[seat]) ? kontra : re;
        side.augen += f.augen[seat];
        side.tricks += f.tricks[seat];
    }
    d.reAugen = re.augen;
    d.kontraAugen = kontra.augen;
    d.reTricks = re.tricks;
    d.kontraTricks = kontra.tricks;
    const bool reReached = Reached(re, kontra, f.reLevel, f.kontraLevel, 121);
    // Both sides can miss their targets: if Re announced "Keine 60" and has 170 Augen, and Kontra
    // announced "Keine 90" and has 70, nobody wins.
    const bool kontraReached = !reReached && Reached(kontra, re, f.kontraLevel, f.reLevel, 120);
    d.nobody = !reReached && !kontraReached;
    d.kontraWon = kontraReached;

    const TSide& winnerSide = kontraReached ? kontra : re;
    d.winnerAugen = winnerSide.augen;
    // The extra level the winners played; Schwarz needs every trick.
    int m = 0;
    if (winnerSide.tricks == 12)
        m = 4;
    else if (winnerSide.augen >= 211)
        m = 3;
    else if (winnerSide.augen >= 181)
        m = 2;
    else if (winnerSide.augen >= 151)
        m = 1;
    const int ownLevel = kontraReached ? f.kontraLevel : f.reLevel;
    const int otherLevel = kontraReached ? f.reLevel : f.kontraLevel;

    // A Hochzeit played alone counts its player to Re whatever the table knows.
    const bool kind4 = f.kind == dkDiamondsSolo;
    auto isRe = [&](int seat) { return f.partyCode[seat] == dkpRe || (kind4 && seat == f.declarer); };
    bool reWins = reReached;
    if (d.nobody) {
        int reExtras = 0, kontraExtras = 0;
        for (int seat = 1; seat <= kSeats; ++seat) {
            if (!AnyExtra(f.extras[seat]))
                continue;
            reExtras += f.partyCode[seat] == dkpRe;
            kontraExtras += f.partyCode[seat] == dkpKontra;
        }
        // Without a winner by Augen, the side with more seats holding extras is treated as the
        // winner, and a tie goes to Re.
        reWins = reExtras >= kontraExtras;
    }
    for (int seat = 1; seat <= kSeats; ++seat)
        d.winner[seat] = reWins ? isRe(seat) : KontraCode(f.partyCode[seat]);

    const bool solo = f.kind >= 1;
    int v = 0;
    // Each step records the running value after it, so v must be changed before step is called.
    auto step = [&](int kind, int level = 0, bool kontraWords = false, bool against = false) {
        d.steps.push_back(TValueStep{kind, level, kontraWords, against, v});
    };
    if (!d.nobody) {
        v = 1;
        step(dkvWon);
        if (!solo && kontraReached) {
            v = 2;
            step(dkvAgainstOld);
        }
        if (m > 0) {
            v += m;
            step(dkvPlayed, m);
        }
        // Announcements of both sides raise the value for the winners. Re winning with 155 Augen
        // after "Keine 90" against a silent Kontra gets 1 for the win, 1 for the level played, 2
        // for "Re" and 1 for the second level: 5 before extras.
        auto said = [&](bool kontraWords, int level) {
            if (level > 0) {
                v += 2;
                step(dkvSaid, 1, kontraWords);
            }
            if (level > 1) {
                v += level - 1;
                step(dkvSaidLevel, level, kontraWords);
            }
        };
        said(kontraReached, ownLevel);
        said(!kontraReached, otherLevel);
    }
    for (int seat = 1; seat <= kSeats; ++seat) {
        const TSeatExtras& s = f.extras[seat];
        // Extras of the losing side are taken off the value, which can thus fall below zero.
        const int sign = d.winner[seat] ? 1 : -1;
        const bool against = !d.winner[seat];
        for (int fox = 0; fox < s.foxes; ++fox) {
            v += sign;
            step(dkvFox, 0, false, against);
        }
        if (s.doppelkopf) {
            v += sign * s.doppelkopfCount;
            step(dkvDoppelkopf, s.doppelkopfCount, false, against);
        }
        if (s.karlchen) {
            v += sign;
            step(dkvKarlchen, 0, false, against);
        }
    }
    d.value = v;

    // When nobody won, the favoured side scores the extras and the others get 0. Otherwise losers
    // score the negative value, and a soloist's score is tripled: a solo won at 5 gives 15 to the
    // declarer and -5 to each opponent.
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (d.nobody) {
            d.scores[seat] = d.winner[seat] ? v : 0;
        } else {
            const int factor = solo && seat == f.declarer ? 3 : 1;
            d.scores[seat] = (d.winner[seat] ? v : -v) * factor;
        }
    }
    return d;
}

}  // namespace doppelkopf
