/*
 * Turns a game choice into a full ranking of the 32 cards and derives from it which cards may be
 * played, who takes a trick, how many top trumps run and what a deal pays. GameOrder comes first:
 * trumps, following and places are all read from its result, so the other calls for the same deal
 * must be given that same order. CountLaufende looks at the hands themselves, so its counts are
 * taken when the game is set and reach ScoreDeal later through TDealFacts. No state is kept here
 * between calls.
 */
#include "games/trick/schafkopf_rulebook.h"

#include <algorithm>

#include "framework/qlxerrors.h"
#include "games/trick/trick_kit.h"
#include "games/trick/trick_rulebook.h"

namespace schafkopf {

namespace {

// The ranks in the order trumps and plain suits take their places, strongest first. Bettel puts
// the Zehn between Unter and 9, as it ranks in a game without trumps.
constexpr int kTrumpRankOrder[8] = {rkAce, rkTen, rkKing, rkQueen, rkJack, rkNine, rkEight, rkSeven};
constexpr int kBettelRankOrder[8] = {rkAce, rkKing, rkQueen, rkJack, rkTen, rkNine, rkEight, rkSeven};

int TrumpCount(const TCardOrder& order, const THand& h) {
    int n = 0;
    for (int i = 1; i <= h.anz; ++i)
        n += IsTrump(order, h.k(i)) ? 1 : 0;
    return n;
}

// A Ramsch: the seat with the most Augen loses; ties go by tricks, trumps and the best card, which
// two seats never share.
void ScoreRamsch(const TCardOrder& order, const TDealFacts& f, TDealScore& r) {
    // Starting below 0 lets even a seat with an empty pile, whose key is 0, become the first
    // candidate, so a loser is always named.
    long long loserKey = -1;
    for (int seat = 1; seat <= kSeats; ++seat) {
        const THand& won = f.won[seat - 1];
        const int augen = Augen(won);
        // One Auge weighs 5000, more than all the other terms together: 8 tricks give 4000, 14
        // trumps 700 and the best place 32, which makes 4732. The later terms therefore matter
        // only between seats with equal Augen.
        const long long key = static_cast<long long>(augen) * 5000 + (won.anz / 4) * 500 + TrumpCount(order, won) * 50 +
                              HighestPlace(order, won);
        if (key > loserKey) {
            loserKey = key;
            r.loser = seat;
            r.loserAugen = augen;
        }
    }
    // The loser's 6 is exactly the 2 each of the three others gets, so the scores add up to 0.
    for (int seat = 1; seat <= kSeats; ++seat)
        r.scores[seat] = seat == r.loser ? -6 : 2;
}

}  // namespace

// Hands out places in falling order, so whatever is placed earlier ranks higher. In a Rufspiel the
// four Ober take 32 to 29, the four Unter 28 to 25, the six remaining Herz cards 24 to 19 and the
// three plain suits 18 to 1.
TCardOrder GameOrder(int g, int s) {
    TCardOrder order;
    // Ober are trumps unless the type is excluded, Unter only if it is listed. A type above 9
    // meets neither condition and gets an order without trumps.
    const bool ober = !(g == skgWenz || g == skgFarbwenz || g == skgBettel || g > 9);
    const bool unter = g == skgNone || g == skgSie || g == skgFarbsolo || g == skgWenz || g == skgFarbwenz ||
                       g == skgRufspiel || g == skgRamsch;
    const bool suitTrump = (g == skgFarbsolo || g == skgFarbwenz || g == skgFarbgeier) && s >= 1 && s <= 4;
    const bool herzTrump = g == skgNone || g == skgRufspiel || g == skgRamsch;
    auto isTrumpSuit = [&](int suit) { return (suitTrump && suit == s) || (herzTrump && suit == suHearts); };

    // The counter is lowered before it is stored, so the first card gets 32 and the last 1. That
    // leaves 0 free, which HighestPlace returns for an empty hand.
    int counter = 33;
    auto place = [&](int rank, int suit, bool trump) {
        order.place[suit - 1][rank - 1] = --counter;
        order.trump[suit - 1][rank - 1] = trump;
    };
    if (ober)
        for (int suit = 1; suit <= 4; ++suit)
            place(rkQueen, suit, true);
    if (unter)
        for (int suit = 1; suit <= 4; ++suit)
            place(rkJack, suit, true);
    for (int rank : kTrumpRankOrder) {
        // Ober or Unter that are trumps already have their places; placing them again would
        // overwrite the high place with a lower one and use up a number. In a Farbwenz the Ober of
        // the trump suit is not skipped and ranks between König and 9.
        if ((rank == rkJack && unter) || (rank == rkQueen && ober))
            continue;
        for (int suit = 1; suit <= 4; ++suit)
            if (isTrumpSuit(suit))
                place(rank, suit, true);
    }
    const int* plain = g == skgBettel ? kBettelRankOrder : kTrumpRankOrder;
    // Must come last, because it recognises the cards already placed by their trump flag. The
    // plain suits end up above one another by suit number, which has no meaning in play: Beats
    // compares plain cards only within one suit.
    for (int suit = 1; suit <= 4; ++suit)
        for (int i = 0; i < 8; ++i)
            if (!order.trump[suit - 1][plain[i] - 1])
                place(plain[i], suit, false);
    return order;
}

// Tout adds 5 to a solo's 3 to 7, giving 8 to 12, so the lowest Tout still outranks the highest
// solo without it. For Sie, Bettel and Rufspiel the tout flag makes no difference.
int GameRank(const TGame& c) {
    switch (c.type) {
        case skgSie:
            return 13;
        case skgFarbsolo:
            return c.tout ? 12 : 7;
        case skgWenz:
            return c.tout ? 11 : 6;
        case skgGeier:
            return c.tout ? 10 : 5;
        case skgFarbwenz:
            return c.tout ? 9 : 4;
        case skgFarbgeier:
            return c.tout ? 8 : 3;
        case skgBettel:
            return 2;
        case skgRufspiel:
            return 1;
        default:
            return 0;
    }
}

// Tries every type on offer, with Tout as well if it is offered. Equal rank is not higher: over a
// Farbsolo (7) with neither Sie nor Tout available the answer is true, but with Tout on offer a
// Wenz Tout (11) makes it false.
bool NoHigherGame(const TOfferedGames& o, bool anySie, const TGame& highest) {
    const int top = GameRank(highest);
    for (int type = skgSie; type <= skgRufspiel; ++type) {
        if ((type == skgSie && !(o.sie && anySie)) || (type == skgFarbgeier && !o.farbgeier) ||
            (type == skgFarbwenz && !o.farbwenz) || (type == skgBettel && !o.bettel))
            continue;
        for (int tout = 0; tout <= (o.tout ? 1 : 0); ++tout)
            if (GameRank(TGame{type, 0, tout != 0}) > top)
                return false;
    }
    return true;
}

bool HasSie(const THand& hand) {
    for (int suit = 1; suit <= 4; ++suit)
        if (!handhask(hand, makek(rkQueen, suit)) || !handhask(hand, makek(rkJack, suit)))
            return false;
    return true;
}

int SeatAfter(int seat, int n) {
    return trick::TableSeatOn(seat, n, kSeats);
}

// --- Tricks ------------------------------------------------------------------------------------
bool Beats(const TCardOrder& order, TKarte card, TKarte best) {
    if (!trick::OnDeck(card) || !trick::OnDeck(best))
        throw ERangeError();
    // No check that `card` is a trump is needed: GameOrder places every trump above every plain
    // card, so a plain card loses this comparison by itself.
    if (IsTrump(order, best))
        return Place(order, card) > Place(order, best);
    if (IsTrump(order, card))
        return true;
    // The suit test is essential, since places run across suits. In a Rufspiel the Eichel 7 has
    // place 13 and the Gras Sau 12, yet the 7 does not beat the Sau.
    return card.suit == best.suit && Place(order, card) > Place(order, best);
}

int TrickWinner(const TCardOrder& order, const THand& trick) {
    if (trick.anz < 1)
        throw ERangeError();
    int bestPos = 1;
    for (int i = 2; i <= trick.anz; ++i)
        if (Beats(order, trick.k(i), trick.k(bestPos)))
            bestPos = i;
    // The winner is counted on from the leader and not read from the winning card. If seat 3 led
    // and the third card is best, the trick goes two places on, to seat 1.
    return SeatAfter(trick.k(1).hi, bestPos - 1);
}

// The hand's order matters while no trump has turned up: a plain card of another suit never
// replaces the first one, even a Sau. An empty hand skips the loop and returns whatever the first
// slot holds.
TKarte BestCard(const TCardOrder& order, const THand& hand) {
    TKarte best = hand.cards[0];
    for (int i = 2; i <= hand.anz; ++i)
        if (Beats(order, hand.k(i), best))
            best = hand.k(i);
    return best;
}

THand PlayableCards(const TCardOrder& order, const TPlayContext& context, const THand& hand, TKarte lead) {
    THand out;
    const TGame& game = context.game;
    const bool ruf = game.type == skgRufspiel;
    const TKarte calledAce = makek(rkAce, game.suit);
    // Ober and Unter of the called suit are trumps in a Rufspiel, so they do not count as cards of
    // that suit.
    auto calledSuit = [&](TKarte c) { return c.suit == game.suit && !IsTrump(order, c); };
    if (lead.rank <= 0) {
        int inCalledSuit = 0;
        for (int i = 1; i <= hand.anz; ++i)
            inCalledSuit += calledSuit(hand.k(i)) ? 1 : 0;
        // The holder of the called ace may not lead a low card of its suit to escape it, unless he
        // has four cards of it and can run the suit.
        const bool restricted = ruf && handhask(hand, calledAce) && inCalledSuit <= 3;
        // The called ace itself always passes this filter, so a seat that is restricted still has
        // at least one card to lead.
        for (int i = 1; i <= hand.anz; ++i) {
            const TKarte c = hand.k(i);
            if (!restricted || !calledSuit(c) || ksame(c, calledAce))
                handaddk(out, c);
        }
        return out;
    }
    bool calledAceFollows = false;
    for (int i = 1; i <= hand.anz; ++i) {
        const TKarte c = hand.k(i);
        if (Follows(order, c, lead)) {
            handaddk(out, c);
            calledAceFollows = calledAceFollows || (ruf && ksame(c, calledAce));
        }
    }
    // Nothing follows, so the whole hand is allowed at first. The size check below keeps a lone
    // called ace playable; without it the result would be empty.
    if (out.anz == 0) {
        out = hand;
        // Not following, the holder keeps the called ace back while its suit has not been led
        // and any other card is left: the ace must not be thrown away on another trick.
        if (ruf && !context.calledSuitLed && handhask(hand, calledAce) && out.anz > 1) {
            handclear(out);
            for (int i = 1; i <= hand.anz; ++i)
                if (!ksame(hand.k(i), calledAce))
                    handaddk(out, hand.k(i));
        }
    } else if (calledAceFollows) {
        // The called suit led: its ace must be played.
        THand aces;
        for (int i = 1; i <= out.anz; ++i)
            if (out.k(i).rank == rkAce)
                handaddk(aces, out.k(i));
        out = aces;
    }
    return out;
}

// --- Augen -------------------------------------------------------------------------------------
int CardAugen(TKarte card) {
    return trick::CardAugen(card.rank);
}

int Augen(const THand& hand) {
    return trick::HandAugen(hand);
}

int HighestPlace(const TCardOrder& order, const THand& hand) {
    int best = 0;
    for (int i = 1; i <= hand.anz; ++i)
        best = std::max(best, Place(order, hand.k(i)));
    return best;
}

// --- Setting the game --------------------------------------------------------------------------
bool SuitCallable(const TCardOrder& order, const THand& hand, int suit, bool allowOwnSau) {
    if (suit < 1 || suit > 4 || suit == suHearts)
        return false;
    bool holdsSuit = false;
    for (int i = 1; i <= hand.anz; ++i)
        holdsSuit = holdsSuit || (hand.k(i).suit == suit && !IsTrump(order, hand.k(i)));
    // Holding just the Ober or Unter of the suit is not enough, as those are trumps. With
    // allowOwnSau the Sau alone satisfies this test.
    if (!holdsSuit)
        return false;
    return !handhask(hand, makek(rkAce, suit)) || allowOwnSau;
}

int CalledAceHolder(const THand (&hands)[kSeats], int suit) {
    int holder = 0;
    for (int seat = 1; seat <= kSeats; ++seat)
        if (handhask(hands[seat - 1], makek(rkAce, suit)))
            holder = seat;
    return holder;
}

// Each seat's trumps are measured against the best trump held by the seats against it. If
// announcer and partner hold the places 32, 31 and 30 and an opponent holds 29, the announcer's
// count is 3. When the opponents have no trump, othersBest stays 0 and every trump counts.
void CountLaufende(const TCardOrder& order, const THand (&hands)[kSeats], int announcer, int partner,
                   int32_t (&laufende)[kSeats]) {
    // Only trumps run: a party holding every trump does not count its plain suits' cards on top.
    auto runs = [&](TKarte c) { return trick::OnDeck(c) && IsTrump(order, c); };
    for (int seat = 1; seat <= kSeats; ++seat) {
        // Only the announcer's entry includes the partner. The partner's own entry treats the
        // announcer as an opponent. Excluding partner == seat prevents one hand from being counted
        // twice.
        const bool withPartner = seat == announcer && partner > 0 && partner != seat;
        int othersBest = 0;
        for (int other = 1; other <= kSeats; ++other)
            if (other != seat && !(withPartner && other == partner)) {
                const THand& h = hands[other - 1];
                for (int i = 1; i <= h.anz; ++i)
                    if (runs(h.k(i)))
                        othersBest = std::max(othersBest, Place(order, h.k(i)));
            }
        int count = 0;
        auto countHand = [&](const THand& h) {
            for (int i = 1; i <= h.anz; ++i)
                if (runs(h.k(i)) && Place(order, h.k(i)) > othersBest)
                    ++count;
        };
        countHand(hands[seat - 1]);
        if (withPartner)
            countHand(hands[partner - 1]);
        laufende[seat - 1] = count;
    }
}

// --- The deal's score --------------------------------------------------------------------------
TDealScore ScoreDeal(const TCardOrder& order, const TDealFacts& f) {
    TDealScore r;
    const TGame& game = f.game;
    if (f.cardsInHands == 4 * 8 || game.type == skgNone) {
        r.outcome = skdNoGame;
        return r;
    }
    // A Ramsch has no parties, so it leaves before the party sums. Its scores are fixed: Kontra
    // does not change them, and value, steps, winners and losers stay at their defaults.
    if (game.type == skgRamsch) {
        r.outcome = skdRamsch;
        ScoreRamsch(order, f, r);
        return r;
    }
    r.outcome = skdPlayed;

    // The declarer's party: every seat not known to be against him.
    for (int seat = 1; seat <= kSeats; ++seat) {
        const int code = f.partyCode[seat - 1];
        const bool inParty = code != skpNone && code != skpOther;
        const THand& won = f.won[seat - 1];
        (inParty ? r.partyAugen : r.otherAugen) += Augen(won);
        (inParty ? r.partyCards : r.otherCards) += won.anz;
    }
    const int declarerCards = trick::ValidSeat(f.declarer, kSeats) ? f.won[f.declarer - 1].anz : 0;
    const bool bettel = game.type == skgBettel;
    // Bettel and Tout look at the cards the declarer himself took, the other games at his party's
    // Augen. Of the 120 Augen he needs 61; at 60 to 60 the others win.
    if (bettel)
        r.won = declarerCards == 0;
    else if (game.tout)
        r.won = declarerCards == 32;
    else
        r.won = r.partyAugen > 60;

    for (int seat = 1; seat <= kSeats; ++seat) {
        const int code = f.partyCode[seat - 1];
        const bool winner = r.won ? code == skpDeclarer : (code == skpNone || code == skpOther);
        (winner ? r.winners : r.losers).push_back(seat);
    }

    int value = 0;
    // Captures value by reference, so it must be called after the change it records.
    auto step = [&](int kind) { r.steps.push_back(TValueStep{kind, value}); };
    if (bettel) {
        value = 3;
        r.baseValue = value;
    } else {
        const bool ruf = game.type == skgRufspiel;
        value = ruf ? 1 : f.soloBase;
        r.baseValue = value;
        const int winnerAugen = r.won ? r.partyAugen : r.otherAugen;
        const int winnerCards = r.won ? r.partyCards : r.otherCards;
        if (!game.tout) {
            // Schwarz is decided by cards, because the losers may have taken a trick worth 0
            // Augen. It replaces Schneider, adding 2 and not 3. Schneider from 91 means the losers
            // have at most 29.
            if (winnerCards == 32) {
                value += 2;
                step(skvaSchwarz);
            } else if (winnerAugen >= 91) {
                value += 1;
                step(skvaSchneider);
            }
        }
        if (f.countLaufende) {
            const int l = f.laufende[trick::ValidSeat(f.announcer, kSeats) ? f.announcer - 1 : 0];
            const bool lowRun = game.type == skgFarbsolo || ruf;
            // Once the minimum is reached the whole run counts, not just the excess: in a Rufspiel
            // one Laufender adds nothing and two add 2.
            if ((lowRun && l >= 2) || (!lowRun && l >= 3)) {
                value += l;
                step(skvaLaufende);
            }
        }
        // Doubling comes after the additions, so those are multiplied too. A Farbsolo Tout with
        // soloBase 2 and 3 Laufende is worth 5, then 10, and 20 with Kontra; the lone player then
        // wins or loses 60.
        if (game.tout) {
            value *= 2;
            step(skvaTout);
        }
        // A Sie without Tout, with soloBase 2, that takes all 32 cards becomes 4 with Schwarz, 12
        // with its 8 Laufende and 48 here.
        if (game.type == skgSie) {
            value *= 4;
            step(skvaSie);
        }
    }
    if (f.kontraLevel >= 1) {
        value *= 2;
        step(skvaKontra);
    }
    if (f.kontraLevel >= 2) {
        value *= 2;
        step(skvaRe);
    }
    r.value = value;

    // The lone player pays or takes from each of the three others.
    const bool alone = game.type != skgRufspiel || f.declarerAlone;
    for (int seat : r.winners)
        r.scores[seat] = (alone && seat == f.declarer) ? 3 * value : value;
    for (int seat : r.losers)
        r.scores[seat] = (alone && seat == f.declarer) ? -3 * value : -value;
    return r;
}

}  // namespace schafkopf
