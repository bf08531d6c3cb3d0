// The Doppelkopf computer player's card play: Doppelkopf's rules as the trump games' card-play
// engine reads them, the evidence a played card gives of the parties, the signals to a partner,
// the fox, tricks of 40 Augen and more, the Hochzeit that waits for its partner, and the scoring
// of the playable cards.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/cardsort.h"
#include "core/controller.h"
#include "core/pile.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/doppelkopfki.h"
#include "games/trick/trick_kit.h"

namespace {
// The engine reaches this code through the table from DoppelkopfTrumpRules. For a candidate card,
// RateExtras takes the engine's trick chance and fills in the signal, fox and extra values, which
// CandidateScore weighs against the trick value and the trump bonus. Once a card is chosen, the
// Chosen entry sets the seat's signal flag, which stops further signals. MoverEvidence works on
// the trick before the card joins it and writes party evidence into partei_evt, the same cells the
// engine reads through Cells. The rating helpers read the shared TrumpAIView, so it must be
// prepared for the right seat first.
constexpr int kPlayers = kDkPlayers;
// The party views' cells of the computer player's evidence: per seat its evidence of playing
// with each seat (4 x 4 from kEvidenceCell) and its evidence total (4 from kTotalCell).
constexpr int kGuessCell = 5;
constexpr int kEvidenceCell = 9;
constexpr int kTotalCell = 25;

// Rounds by the current floating-point mode; in the default one halves go to the even neighbour,
// so 2.5 gives 2 and 3.5 gives 4.
int RoundI(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// A range test: it relies on the solo kinds lying next to each other in the enum, from dkClubsSolo
// to dkQueensJacksSolo.
bool Solo() {
    const int k = DoppelkopfSt().spielart;
    return k >= dkClubsSolo && k <= dkQueensJacksSolo;
}

bool WeddingWaits() {
    return doppelkopfnormalgame() && doppelkopfhochzeitpending();
}

int Known0(int seat) {
    return doppelkopfparteiraw(seat, 0);
}

int SeatLevel(int seat) {
    return trick::ValidSeat(seat, kPlayers) ? std::clamp<int>(cg.gs.setup[seat].level, 1, 3) : 3;
}

// The card of the seat that wins the trick.
TKarte BestCard(const THand& trick) {
    // An empty trick yields a default card, so callers check the trick size before they rely on
    // the result.
    if (trick.anz < 1)
        return TKarte{};
    TKarte best = trick.k(1);
    for (int i = 2; i <= trick.anz; ++i)
        if (doppelkopfbeats(trick.k(i), best))
            best = trick.k(i);
    return best;
}

TKarte Card(int rank, int suit) {
    return makek(rank, suit);
}

// The evaluating seat holds a queen of clubs or is known as Re; its party is public.
bool IsRe(int me) {
    if (Solo())
        return false;
    return handhask(TablePile(me).hand, Card(rkQueen, suClubs)) || Known0(me) == dkpRe;
}

bool PartyPublic(int me) {
    return Solo() || Known0(me) != dkpUnknown;
}

// The card is a ten or an ace that the partner is sure to take with the trick.
bool PartnerSurelyTakes(const THand& t) {
    const AiView& v = TrumpAIView();
    const int partner = v.partner;
    const int size = v.trickSize;
    const TKarte lead = t.k(1), best = BestCard(t);
    const int cls = SuitClass(lead);
    const int next = doppelkopf::NextSeat(v.me, 1), after = doppelkopf::NextSeat(v.me, 2);
    // `t` already contains the card being rated while trickSize counts the cards before it. At 3
    // the trick is therefore full and its winner final.
    if (size == 3)
        return doppelkopftrickwinner(t) == partner;
    if (size != 1 && size != 2)
        return false;
    if (v.partnerLast) {
        // With a trump lead or no ruff so far, the partner only needs a higher card. Once a side
        // lead has been ruffed, it must also be void in the led class, hence the product of two
        // chances.
        const bool firstForm = doppelkopftrumpf(lead) || !doppelkopftrumpf(best);
        float x = firstForm ? ChanceHigher(partner, best) : ChanceVoid(partner, cls) * ChanceHigher(partner, best);
        // One seat still plays between this one and the partner. A chance above 0.2 that it gets
        // in the way drops the whole estimate to 0.
        if (size == 1) {
            if (firstForm ? ChanceHigher(next, best) > 0.2f
                          : (ChanceVoid(next, cls) > 0.2f || ChanceHigher(next, lead) > 0.2f))
                x = 0;
        }
        return x > 0.8f;
    }
    if (doppelkopftrickwinner(t) != partner)
        return false;
    // The partner has ruffed a side lead. The trick holds if the seats still to play must follow
    // suit, so their chances of holding the led class are multiplied: 0.9 and 0.9 give 0.81 and
    // pass, 0.9 and 0.85 do not.
    if (!doppelkopftrumpf(lead) && doppelkopftrumpf(best)) {
        const float x = v.trickSize == 2 ? ChanceHolds(next, cls) : ChanceHolds(next, cls) * ChanceHolds(after, cls);
        if (x > 0.8f)
            return true;
    }
    // A trump that leads the trick is sure only if no card whose place is still unknown beats it;
    // one possible beater is enough to refuse.
    if (doppelkopftrumpf(best)) {
        THand beaters;
        BeatersInHand(best, v.knowledge.unplaced, beaters);
        return beaters.anz == 0;
    }
    return false;
}

// Returns 0 for no signal, 2 for the queen of clubs while Re is hidden, 1 for the queen once it is
// not, and the card's rank for a ten or ace given to the partner. Only a seat that is Re, not yet
// public and has not signalled gets a value.
int SignalOf(TKarte cand, const THand& t) {
    const AiView& v = TrumpAIView();
    const int me = v.me;
    if (doppelkopfki::Signalled(me) || !IsRe(me) || PartyPublic(me))
        return 0;
    if (doppelkopfki::IsClubQueen(cand))
        return doppelkopfki::ReStillHidden() ? 2 : 1;
    if ((cand.rank != rkTen && cand.rank != rkAce) || v.partner <= 0)
        return 0;
    // A ten or ace tells the partner something only if it was a free choice: there must be three
    // or more candidates, or one that is neither ten nor ace.
    bool other = v.candidates.anz >= 3;
    for (int i = 1; i <= v.candidates.anz; ++i)
        other = other || (v.candidates.k(i).rank != rkTen && v.candidates.k(i).rank != rkAce);
    return other && PartnerSurelyTakes(t) ? cand.rank : 0;
}

// The chance that the fox comes into this trick.
float FoxChance(const THand& t, float f) {
    const AiView& v = TrumpAIView();
    const int me = v.me;
    const int next = doppelkopf::NextSeat(me, 1), after = doppelkopf::NextSeat(me, 2);
    const int prev = doppelkopf::PrevSeat(me, 1);
    const int cls = SuitClass(t.k(1));
    const TKarte fox = Card(rkAce, suDiamonds);
    // With `follow` true the seat is counted only where it is forced to give up the fox, with
    // false where it would play it willingly. The branches below choose between the two by who
    // profits from the trick.
    auto tc = [&](int s, bool follow) { return doppelkopfki::TwinCardChance(s, fox, cls, follow); };
    const bool allyWins = SurelyAlly(doppelkopftrickwinner(t));
    if (v.trickSize == 2) {
        THand withFox = t;
        TKarte f2 = fox;
        f2.hi = static_cast<uint16_t>(next);
        handaddk(withFox, f2);
        const bool foxBest = doppelkopfki::IsFox(BestCard(withFox));
        // The last seat gives the fox willingly if its own side gets the trick, either because its
        // ally is winning or because the fox itself would take it. Otherwise only the forced
        // chance counts.
        if (allyWins)
            return next == v.partnerGuess || foxBest ? tc(next, false) : tc(next, true);
        return next == v.partnerGuess && !foxBest ? tc(next, true) : tc(next, false);
    }
    if (v.trickSize == 1) {
        if (SurelyAlly(prev))
            return 1 - (1 - tc(next, true)) * (1 - tc(after, true));
        const int friendSeat = SurelyAlly(after) ? after : next;
        const int otherSeat = friendSeat == after ? next : after;
        // The chance that at least one of two seats brings the fox, taken as independent: 0.3 and
        // 0.2 give 1 - 0.7 * 0.8 = 0.44.
        if (allyWins)
            return 1 - (1 - tc(friendSeat, false)) * (1 - tc(otherSeat, true));
        return 1 - (1 - tc(friendSeat, true)) * (1 - tc(otherSeat, false));
    }
    return f;
}

// The value of a trick of 40 Augen or more, or of one that may still become one.
int FortyValue(const THand& t, float p) {
    const AiView& v = TrumpAIView();
    const int me = v.me;
    const int next = doppelkopf::NextSeat(me, 1), after = doppelkopf::NextSeat(me, 2);
    const int prev = doppelkopf::PrevSeat(me, 1);
    const TKarte lead = t.k(1);
    const bool trumpLead = doppelkopftrumpf(lead);
    // `lo` and `hi` bound the high cards. A card above `lo` can bring the missing ten Augen, and a
    // card below `hi` lets a seat avoid giving them. So H is the chance that a seat can give a
    // high card, and H * (1 - L) that it has to.
    const TKarte lo = trumpLead ? Card(rkQueen, suClubs) : Card(rkKing, lead.suit);
    const TKarte hi = trumpLead ? Card(rkTen, suHearts) : Card(rkTen, lead.suit);
    const int pg = v.partnerGuess;
    const bool pl = v.partnerLast || v.guessLast;
    auto H = [&](int s) { return ChanceHigher(s, lo); };
    auto L = [&](int s) { return ChanceLower(s, hi); };
    const int a = doppelkopfaugen(t);
    const int size = v.trickSize;
    // The trick is probably lost, so the value is negative: 40 Augen at p = 0.2 give -80. Below
    // 40, opponents still to play count as giving willingly and the guessed partner only when
    // forced.
    if (p < 0.4f) {
        if (a >= 40)
            return -RoundI(100 * (1 - p));
        float x;
        if (size == 2 && a >= 30)
            x = pl ? H(next) * (1 - L(next)) : H(next);
        else if (size == 1 && a >= 20)
            x = pg == prev    ? H(next) * H(after)
                : pg == next  ? H(after) * H(next) * (1 - L(next))
                : pg == after ? H(next) * H(after) * (1 - L(after))
                              : 0.0f;
        else
            return 0;
        return -RoundI(100 * x * (1 - p));
    }
    // The mirror case: the partner gives willingly and opponents only when forced. With 32 Augen,
    // the partner last, H = 0.4 and p = 0.75, the value is 30. Chances from 0.4 to 0.6 fall
    // through to 0.
    if (p > 0.6f) {
        if (a >= 40)
            return RoundI(100 * p);
        float x;
        if (size == 2 && a >= 30)
            x = pl ? H(next) : H(next) * (1 - L(next));
        else if (size == 1 && a >= 20)
            x = pg == prev    ? H(next) * (1 - L(next)) * H(after) * (1 - L(after))
                : pg == after ? H(after) * H(next) * (1 - L(next))
                : pg == next  ? H(next) * H(after) * (1 - L(after))
                              : 0.0f;
        else
            return 0;
        return RoundI(100 * x * p);
    }
    return 0;
}

void RateExtras(TCandidateRating& e, TKarte cand, const THand& t) {
    // Cleared before the early return, so that a solo or an empty trick leaves no values from an
    // earlier rating.
    e.signal = e.foxValue = e.extraValue = 0;
    if (Solo() || t.anz < 1)
        return;
    const float p = e.trickChance;
    e.signal = SignalOf(cand, t);
    if (doppelkopffuchsactive()) {
        float f = 0;
        for (int i = 1; i <= t.anz; ++i)
            f = doppelkopfki::IsFox(t.k(i)) ? 1.0f : f;
        f = FoxChance(t, f);
        // Runs from -100 to 100 and changes sign at an even trick chance: p = 0.8 with f = 0.5
        // gives 30, p = 0.2 gives -30.
        e.foxValue = RoundI((p - 0.5f) * f * 200);
    }
    if (doppelkopfdkactive())
        e.extraValue = FortyValue(t, p);
    // Must come after FortyValue, whose result it replaces: while the wedding waits, winning the
    // trick can make this seat the partner, and that outweighs the Augen.
    if (WeddingWaits() && TrumpAIView().me != DoppelkopfSt().seats[0].hochzeitspieler)
        e.extraValue = RoundI(100 * p);
}

// Seat a's evidence of playing with seat b in the view of `view`.
int32_t& Evidence(int view, int a, int b) {
    // Seats count from 1 and the cells from 0: a = 2, b = 3 is cell 9 + 4 + 2 = 15. Neither seat
    // may be 0.
    return DoppelkopfSt().partei_evt[view][kEvidenceCell + 4 * (a - 1) + (b - 1)];
}

// The three Doppelkopf rules of a card about to be played: a discard while the Re party is hidden,
// the ten of hearts taking the trick, and overtaking a queen of clubs with it.
void MoverEvidence(int mover, TKarte card) {
    const THand& trick = DoppelkopfSt().stichhand;
    if (trick.anz < 1 || !trick::ValidSeat(mover, kPlayers))
        return;
    THand t = trick;
    card.hi = static_cast<uint16_t>(mover);
    handaddk(t, card);
    const TKarte lead = t.k(1);
    const TKarte best = BestCard(t), bestBefore = BestCard(trick);
    const int code = Known0(mover);
    // Any card outside the led class counts here, a ruff as well as a discard. The queen of clubs
    // and the fox are left out.
    if (code == dkpUnknown && doppelkopfki::ReStillHidden() && SuitClass(card) != SuitClass(lead) &&
        !doppelkopfki::IsClubQueen(card) && !doppelkopfki::IsFox(card))
        doppelkopfki::AddPartyEvidence(mover, dkpKontra, 100);
    if (doppelkopfki::IsDulle(best)) {
        if (doppelkopfki::IsClubQueen(bestBefore))
            doppelkopfki::AddPartyEvidence(mover, dkpKontra, 100);
        else if (doppelkopfki::ReStillHidden() && code == dkpUnknown)
            doppelkopfki::AddPartyEvidence(mover, dkpKontra, 60);
    }
    if (doppelkopfki::IsClubQueen(bestBefore) && code == dkpUnknown && doppelkopfki::IsDulle(best) &&
        doppelkopftrumpf(best) && doppelkopftrickwinner(t) == mover) {
        const int w = doppelkopftrickwinner(trick);
        for (int j = 1; j <= kPlayers; ++j) {
            if (j == mover)
                continue;
            // Overtaking the queen says something only if the party of the seat that played it is
            // public; otherwise the weight stays 0.
            int v = trick::ValidSeat(w, kPlayers) && Known0(w) != dkpUnknown ? 60 : 0;
            // Has to precede the chance below, which is read from the view of seat j. If j would
            // not expect the mover to hold a cheaper card, the ten of hearts may have been forced
            // and proves nothing.
            PrepareView(j);
            if (ChanceHasLowerAugen(mover, card, SuitClass(card)) < 0.6f)
                v = 0;
            // The negative amount moves the mover away from the party of the queen's player.
            if (v > 0)
                doppelkopfki::AddPartyEvidence(mover, doppelkopf::parteievt(w, j), -v);
        }
    }
}
}  // namespace

const TTrumpGameRules& DoppelkopfTrumpRules() {
    // Built once, on the first call. The entries read the game state each time they are called, so
    // the table stays valid from deal to deal.
    static const TTrumpGameRules rules = [] {
        TTrumpGameRules r;
        r.IsTrump = doppelkopftrumpf;
        r.CardAugen = doppelkopfkartenaugen;
        r.TrickWinner = doppelkopftrickwinner;
        r.BestCard = BestCard;
        r.SeatNext = doppelkopf::NextSeat;
        r.PartyCode = doppelkopf::parteievt;
        r.KnownCode = doppelkopfparteiraw;
        r.PartyFixed = Solo;
        r.AnyUnknown = doppelkopfanyunknown;
        r.LonePlayer = [] { return static_cast<int>(DoppelkopfSt().solospieler); };
        r.Announcer = [] { return static_cast<int>(DoppelkopfSt().solospieler); };
        r.IsBettelOrRamsch = [] { return false; };
        r.IsRamsch = [] { return false; };
        r.OpenCalledSuit = [] { return 0; };
        r.Trick = []() -> const THand& { return DoppelkopfSt().stichhand; };
        r.Playable = []() -> const THand& { return DoppelkopfSt().erlaubthand; };
        r.SeatOnTurn = [] { return static_cast<int>(cg.gs.akspieler); };
        r.Level = SeatLevel;
        r.Knowledge = []() -> TPlayKnowledge& { return DoppelkopfSt().knowledge; };
        // Hands out pointers into the state's row for this view, so what the engine writes through
        // them lands in the game state directly. The row holds known parties in cells 1 to 4,
        // guesses in 5 to 8, evidence in 9 to 24 and totals in 25 to 28.
        r.Cells = [](int view) {
            int32_t* row = DoppelkopfSt().partei_evt[std::clamp(view, 0, kPlayers)];
            TPartyCells c;
            for (int a = 0; a < kPlayers; ++a) {
                c.known[a] = &row[1 + a];
                c.guessed[a] = &row[kGuessCell + a];
                c.total[a] = &row[kTotalCell + a];
                for (int b = 0; b < kPlayers; ++b)
                    c.evidence[a][b] = &row[kEvidenceCell + 4 * a + b];
            }
            return c;
        };
        r.CompleteView = [](int) { doppelkopfparteievent(8, 0); };
        // Two tens of hearts are equal cards; the later one beats the earlier only under the
        // secondDulle option.
        r.EqualBeats = [](TKarte card, TKarte ref) {
            return DoppelkopfSt().options.secondDulle && doppelkopfki::IsDulle(card) && doppelkopfki::IsDulle(ref);
        };
        r.PartnerSearch = [] { return !WeddingWaits(); };
        // Of the cards seen played nothing is kept: a seat the own view knows as Re and that holds
        // a queen of clubs surely holds one.
        r.SeedSureCards = [](TPlayKnowledge& k, int me) {
            for (int s = 1; s <= kPlayers; ++s) {
                handclear(k.seats[s - 1].sureCards);
                const TKarte queen = Card(rkQueen, suClubs);
                if (s != me && !Solo() && doppelkopfparteiraw(s, me) == dkpRe && handhask(TablePile(s).hand, queen))
                    handaddk(k.seats[s - 1].sureCards, queen);
            }
        };
        r.loneHoldsTrump = false;
        r.EvidenceOpen = [] { return !WeddingWaits(); };
        r.MoverEvidence = MoverEvidence;
        r.OwnsEveryTrick = [] { return WeddingWaits() && cg.gs.akspieler == DoppelkopfSt().seats[0].hochzeitspieler; };
        r.RateExtras = RateExtras;
        // CandidateScore subtracts this bonus, so a positive value holds a card back. The ten of
        // hearts is kept more firmly before the seat has signalled, while the queen of clubs, at
        // -20, is then encouraged.
        r.TrumpBonusExtra = [](TKarte card) {
            float b = 0;
            const bool open = !Solo() && !doppelkopfki::Signalled(TrumpAIView().me);
            if (doppelkopfki::IsDulle(card))
                b += open ? 60 : 40;
            else if (open && doppelkopfki::IsClubQueen(card))
                b -= 20;
            return b;
        };
        r.PartyScore = doppelkopfki::CandidateScore;
        r.Chosen = [](const TCandidateRating& e) {
            const int size = TrumpAIView().trickSize;
            const int me = TrumpAIView().me;
            // A lead never sets the flag, even with a signal value, because the size must be 1 to
            // 3.
            if (!Solo() && size >= 1 && size <= 3 && e.signal > 0 && trick::ValidSeat(me, kPlayers))
                DoppelkopfSt().parteiflag[me] = 1;
        };
        r.PullBonus = [](TKarte card, int higher) {
            int v = 0;
            if (doppelkopftrumpf(card) && (card.rank == rkJack || card.rank == rkQueen || doppelkopfki::IsDulle(card)))
                v += 1;
            const int kind = DoppelkopfSt().spielart;
            // In the four suit solos a trump ten or ace is a poor card to pull with while `higher`
            // is above 0: an ace comes to -6, a jack to +1.
            if (kind >= dkClubsSolo && kind <= dkDiamondsSolo && doppelkopftrumpf(card) && higher > 0)
                v -= card.rank == rkTen ? 5 : card.rank == rkAce ? 6 : 0;
            return v;
        };
        return r;
    }();
    return rules;
}

namespace doppelkopfki {
bool IsFox(TKarte card) {
    return card.rank == rkAce && card.suit == suDiamonds;
}

bool IsDulle(TKarte card) {
    return card.rank == rkTen && card.suit == suHearts;
}

bool IsClubQueen(TKarte card) {
    return card.rank == rkQueen && card.suit == suClubs;
}

// Two sources must agree: the deal-wide mark in seats[0] that a queen of clubs was shown, and the
// public party of each seat. One known Re seat is enough for false.
bool ReStillHidden() {
    if (DoppelkopfSt().seats[0].kreuzdamengezeigt != 0)
        return false;
    for (int s = 1; s <= kPlayers; ++s)
        if (Known0(s) == dkpRe)
            return false;
    return true;
}

int CountHigherInHand(TKarte card, const THand& hand) {
    return HandHigher(card, hand, false);
}

int CountHigherOutstanding(TKarte card) {
    return OutstandingHigher(card, false);
}

// Each other seat compares `b` with its own party and books the amount for or against playing with
// `a`. For a = 2, Kontra and 100, a Kontra seat 3 adds 100 and a Re seat 1 subtracts 100; a
// negative amount turns both round.
void AddPartyEvidence(int a, int b, int amount) {
    if (!trick::ValidSeat(a, kPlayers))
        return;
    const int other = b == dkpKontra ? dkpRe : dkpKontra;
    for (int i = 1; i <= kPlayers; ++i) {
        if (i == a)
            continue;
        const int own = doppelkopf::parteievt(i, i);
        if (own == b) {
            Evidence(i, a, i) += amount;
        } else if (own == other) {
            Evidence(i, a, i) -= amount;
        } else {
            // A seat is expected to know its own party. If its view says otherwise, the evidence
            // for that seat is skipped and reported, and the loop goes on.
            const std::string text = "ACHTUNG! Logikfehler: partei_evt[" + std::to_string(i) + "," + std::to_string(i) +
                                     "]=" + std::to_string(own);
            ControllerLog(text);
            doppelkopfalarm(text);
        }
    }
}

float TwinCardChance(int s, TKarte k, int c, bool follow) {
    if (!doppelkopftrumpf(k))
        return 0;
    TCardQuery q;
    q.kind = 5;
    q.suitClass = k.suit;
    // Equal upper and lower bounds narrow the query to this one card.
    q.above = q.below = prlwert(k);
    if (!follow) {
        q.sideClass = c == 6 ? 0 : c;
        return SeatHoldsChance(s, q, 1);
    }
    // Forced means that the seat holds the card and has neither a higher nor a lower one to play
    // instead: 0.5 * (1 - 0.6) * (1 - 0.7) = 0.06.
    if (c == 6)
        return SeatHoldsChance(s, q, 1) * (1 - ChanceHigher(s, k)) * (1 - ChanceLower(s, k));
    // On other classes the card counts as forced only when it is the last in the hand.
    return trick::ValidSeat(s, kPlayers) && TablePile(s).anzahl == 1 ? SeatHoldsChance(s, q, 1) : 0.0f;
}

long CandidateScore(const TCandidateRating& e) {
    const double p = e.trickChance, ev = e.trickValue, b = e.trumpBonus;
    // Comes to about 10 * ev * (2p - 1): with ev = 20 and p = 0.75 it is 150 - 50 = 100, and at p
    // = 0.5 nothing.
    long s = RoundI(10 * p * ev) - RoundI(10 * (1 - p) * ev);
    // A strong signal earns at least 120 even when the trick is surely lost, and 285 at p = 0.75.
    // The weak one needs p above 0.3.
    if (e.signal > 1)
        s += RoundI(220 * p + 120);
    else if (e.signal == 1 && p > 0.3)
        s += RoundI(100 * p + 80);
    const long x = e.extraValue + e.foxValue;
    // The weight jumps beyond 50 in either direction, so a large fox or 40-Augen value can
    // outweigh the rest: 50 adds 250, 51 adds 1020.
    s += x > 50 || x < -50 ? 20 * x : 5 * x;
    // The trump bonus costs double when the trick is likely won: a bonus of 40 takes off 80
    // instead of 40.
    s -= p > 0.5 ? RoundI(2 * b) : RoundI(b);
    return s;
}
}  // namespace doppelkopfki
