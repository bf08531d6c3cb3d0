// The Skat computer player's answers: bidding and holding up to the evaluation's limit, the Skat
// taken or played Hand (or pushed in a Schieberamsch), the two cards put away, the game declared
// with its announcements, Kontra and its answers by the seat's boldness, and the card chosen by
// the card play.
#include "games/trick/skatki.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/cardnames.h"
#include "core/controller.h"
#include "core/prompt.h"
#include "games/trick/skat.h"
#include "games/trick/skatki_play.h"
#include "games/trick/trick_kit.h"

namespace {
bool IsSuitGame(int type) {
    return type >= sgKreuz && type <= sgKaro;
}

// Pascal's round: halves to the even neighbour.
int RoundI(double v) {
    return static_cast<int>(std::nearbyint(v));
}

void Note(const std::string& text, int seat, int value) {
    AIDebugNote("Skat: Spieler " + std::to_string(seat) + " " + text, seat, value);
}

// Answers with the code of option `option` (1-based) of the open question.
void AnswerOption(int option) {
    const TPromptRecord& q = cg.gs.prompt;
    option = std::clamp<int>(option, 1, std::clamp<int>(q.answerCount, 1, 8));
    cg.SubmitMove(mkAnswer, 0, q.codes[option], nullptr, false, false);
}

THand SeatHand(int seat) {
    TSpieler& pile = TablePile(seat);
    THand h;
    for (int i = 1; i <= pile.anzahl && i <= kPileSlots; ++i)
        if (pile.slot(i).karte.rank != 0)
            handaddk(h, pile.slot(i).karte);
    return h;
}

// The bid the question names: the next value of the bid table for a bid, the value to hold.
int AskedBid(int question) {
    const SkatState& st = SkatSt();
    if (question == kSkatAskHold)
        return SkatFlow().currentBid;
    const int n = std::clamp<int>(st.bidTable[kSkatBidCount], 0, 100);
    const int i = st.bidTable[kSkatBidIndex];
    return i >= 1 && i <= n ? st.bidTable[i] : 0;
}

// --- Putting cards away ---------------------------------------------------------------------------
bool IsCandidate(TKarte c) {
    const SkatState& st = SkatSt();
    if (st.game.schieberamsch)
        return st.options.jacksPushed || (c.rank != rkJack && !SkatIsTrump(c));
    return !SkatIsTrump(c);
}

// Cards above the eight and above the nine as Null ranks them (ace, king, queen, jack, ten, nine,
// eight, seven).
bool NullAboveEight(TKarte c) {
    return c.rank != rkSeven && c.rank != rkEight;
}
bool NullAboveNine(TKarte c) {
    return NullAboveEight(c) && c.rank != rkNine;
}

int CountIf(const THand& h, bool (*pred)(TKarte)) {
    int n = 0;
    for (int i = 1; i <= h.anz; ++i)
        n += pred(h.k(i)) ? 1 : 0;
    return n;
}

bool HasRank(const THand& h, int rank) {
    for (int i = 1; i <= h.anz; ++i)
        if (h.k(i).rank == rank)
            return true;
    return false;
}

THand CardsOfSuit(const THand& h, int suit) {
    THand r;
    for (int i = 1; i <= h.anz; ++i)
        if (h.k(i).suit == suit)
            handaddk(r, h.k(i));
    return r;
}

THand Without(const THand& h, TKarte c) {
    THand r;
    bool removed = false;
    for (int i = 1; i <= h.anz; ++i) {
        if (!removed && ksame(h.k(i), c)) {
            removed = true;
            continue;
        }
        handaddk(r, h.k(i));
    }
    return r;
}

// The weakest card of a hand across its suits: a trump is stronger than any other card, and cards
// of two plain suits compare by their ranks in the game's order (the rules' own comparison knows
// only cards of one suit, so the other card is compared as if of the same suit). Of equals the
// first in the hand.
TKarte Weakest(const THand& h) {
    if (h.anz < 1)
        return TKarte();
    TKarte w = h.k(1);
    for (int i = 2; i <= h.anz; ++i) {
        TKarte k = h.k(i);
        const bool plainPair = !SkatIsTrump(w) && !SkatIsTrump(k) && k.suit != w.suit;
        const TKarte asSame = plainPair ? makek(k.rank, w.suit) : k;
        if (!(plainPair && SkatIsTrump(asSame)) && winsu(w, asSame))
            w = k;
    }
    return w;
}

// The evaluation's Null discards that lie in the hand, at most two.
int NullDiscards(int seat, const THand& hand, TKarte (&cards)[2]) {
    const TSkatEval& e = SkatSt().eval[seat];
    int n = 0;
    for (uint32_t word : {static_cast<uint32_t>(e.risky1), static_cast<uint32_t>(e.risky2)}) {
        const TKarte c = kfromword(word);
        if (c.rank >= 1 && c.rank <= 8 && c.suit >= 1 && c.suit <= 4 && handhask(hand, c) &&
            !(n == 1 && ksame(cards[0], c)))
            cards[n++] = c;
    }
    return n;
}
}  // namespace

void skatchoosediscard(int seat, TKarte& first, TKarte& second) {
    first = second = TKarte();
    if (!trick::ValidSeat(seat, kSkatSeats))
        return;
    const SkatState& st = SkatSt();
    const bool null = st.play.gameType == sgNull;
    const THand hand = SeatHand(seat);
    if (hand.anz < 2)
        return;
    THand cand;
    for (int i = 1; i <= hand.anz; ++i)
        if (IsCandidate(hand.k(i)))
            handaddk(cand, hand.k(i));
    TKarte nullCards[2];
    const int nullCount = null ? NullDiscards(seat, hand, nullCards) : 0;

    // Short suits: one or two candidates of a suit, without an ace (in Null: with a card above the
    // eight), at most four of them.
    THand shortSuits[4];
    int shorts = 0;
    if (cand.anz >= 2 && !(null && nullCount > 0))
        for (int suit = 1; suit <= 4 && shorts < 4; ++suit) {
            const THand s = CardsOfSuit(cand, suit);
            if (s.anz < 1 || s.anz > 2)
                continue;
            if (!null && HasRank(s, rkAce))
                continue;
            if (null && CountIf(s, NullAboveEight) == 0)
                continue;
            shortSuits[shorts++] = s;
        }
    bool chosen = false;
    if (shorts >= 2 || (shorts == 1 && shortSuits[0].anz == 2)) {
        // Neighbour exchange: the shorter suit first (not in Null); a suit with its Zehn after one
        // without; in Null the suit with more high cards first.
        for (int pass = 1; pass < shorts; ++pass)
            for (int i = 0; i + 1 < shorts; ++i) {
                const THand& a = shortSuits[i];
                const THand& b = shortSuits[i + 1];
                const bool swap = (!null && b.anz < a.anz) || (HasRank(a, rkTen) && !HasRank(b, rkTen)) ||
                                  (null && CountIf(a, NullAboveNine) < CountIf(b, NullAboveNine));
                if (swap)
                    std::swap(shortSuits[i], shortSuits[i + 1]);
            }
        // The cards in suit order; within a suit the one with more Augen first.
        THand order;
        for (int i = 0; i < shorts && order.anz < 2; ++i) {
            THand s = shortSuits[i];
            std::stable_sort(s.cards, s.cards + s.anz,
                             [](TKarte x, TKarte y) { return skataugen(x.rank) > skataugen(y.rank); });
            for (int j = 1; j <= s.anz && order.anz < 2; ++j)
                handaddk(order, s.k(j));
        }
        first = order.k(1);
        second = order.k(2);
        chosen = true;
    }
    if (!chosen) {
        first = shorts == 1 ? shortSuits[0].k(1) : Weakest(cand.anz > 0 ? cand : hand);
        THand rest = Without(cand, first);
        if (rest.anz > 0) {
            second = Weakest(rest);
            // A lone higher card of the same suit left behind goes instead: a blank Zehn or König
            // is safer in the Skat.
            const THand same = CardsOfSuit(Without(rest, second), second.suit);
            if (same.anz == 1 && skataugen(same.k(1).rank) > skataugen(second.rank) && same.k(1).rank != rkAce)
                second = same.k(1);
        } else {
            // The first card used up the candidates: the weakest other card of the hand.
            second = Weakest(Without(hand, first));
        }
    }
    if (nullCount >= 1)
        first = nullCards[0];
    if (nullCount >= 2)
        second = nullCards[1];
    if (ksame(first, second))
        second = Weakest(Without(hand, first));
}

bool skatkontradecision(int seat) {
    if (!trick::ValidSeat(seat, kSkatSeats))
        return false;
    const SkatState& st = SkatSt();
    const TSkatGame& g = st.game;
    const int type = static_cast<int>(g.gameType);
    if (!(IsSuitGame(type) || type == sgGrand) || !trick::ValidSeat(g.declarer, kSkatSeats))
        return false;
    const int v = st.eval[g.declarer].strength;
    const int k = g.kontra;
    const int kont = cg.gs.setup[seat].values[chKont];
    if (seat != g.declarer && (k == 0 || k == 2)) {
        int t = 95 - 10 * k;
        const TSkatEval& own = st.eval[seat];
        if ((IsSuitGame(own.plannedGame) || own.plannedGame == sgGrand) && v < own.strength)
            t += 20;
        if (g.hand)
            t += 10;
        t += g.level == slSchneiderAngesagt ? 20 : g.level == slSchwarzAngesagt ? 30 : g.level == slOffen ? 40 : 0;
        if (kont != 0)
            t = RoundI(t * ((kont - 50) / 100.0 + 1));
        return v < t;
    }
    if (seat == g.declarer && (k == 1 || k == 3)) {
        int t = 105 + 10 * k;
        if (g.hand)
            t += 11;
        t += g.level == slSchneiderAngesagt ? 21 : g.level == slSchwarzAngesagt ? 31 : g.level == slOffen ? 41 : 0;
        if (kont != 0)
            t = RoundI(t * ((50 - kont) / 100.0 + 1));
        return t < v;
    }
    return false;
}

int SkatHandOrSkat(int seat, int question) {
    if (!trick::ValidSeat(seat, kSkatSeats))
        return kSkatTake;
    SkatState& st = SkatSt();
    TSkatGame& g = st.game;
    const TSkatEval& e = st.eval[seat];
    bool hand = false;
    int level = g.level;
    if (g.ramsch || g.gameType == sgRamsch) {
        hand = e.plannedGame == sgNull || e.strength < 91;
    } else {
        if (e.nullLevel > 0) {
            hand = true;
            if (e.nullLevel == 2)
                level = slOffen;
        }
        if (e.limit == 46)
            hand = false;
        if (e.plannedGame != sgNull && e.hand) {
            hand = true;
            if (e.schneider)
                level = slSchneiderAngesagt;
            if (e.schwarz)
                level = slSchwarzAngesagt;
            if (e.offen)
                level = slOffen;
        }
    }
    const bool rum = question == kSkatAskSkatRum && e.strength >= 124;
    g.hand = hand ? 1 : 0;
    g.level = static_cast<uint8_t>(level);
    if (rum)
        g.skatShown = 1;
    return rum ? kSkatShow : hand ? kSkatHandGame : kSkatTake;
}

int SkatNullAnnouncement(int seat) {
    return trick::ValidSeat(seat, kSkatSeats) && SkatSt().eval[seat].nullLevel == 2 ? 4 : 1;
}

void skatailog() {
    SkatLog("initialisiereDLL(\"data\\skatai.dat\")");
    SkatLog("OK");
}

namespace skatki {
void AIMove() {
    const int seat = cg.gs.akspieler;
    if (!trick::ValidSeat(seat, kSkatSeats))
        return;
    SkatState& st = SkatSt();
    const TSkatEval& e = st.eval[seat];
    const TPromptRecord& q = cg.gs.prompt;
    const int phase = st.state;
    if (q.questionOpen && q.answerCount == 1) {
        AnswerOption(1);
        return;
    }
    if (q.questionOpen && q.answerCount >= 2) {
        switch (q.code) {
            case kSkatAskGrandHand: {
                const bool grand = e.hand && e.plannedGame == sgGrand && e.strength >= 134;
                Note(grand ? "spielt Grand Hand" : "sagt gesund", seat, e.strength);
                AnswerOption(grand ? 2 : 1);
                return;
            }
            case kSkatAskKontra:
            case kSkatAskRe:
            case kSkatAskSup:
            case kSkatAskHirsch: {
                const bool yes = skatkontradecision(seat);
                Note(yes ? "verdoppelt" : "verdoppelt nicht", seat, st.game.kontra);
                AnswerOption(yes ? 1 : 2);
                return;
            }
            case kSkatAskBid:
            case kSkatAskHold: {
                const int value = AskedBid(q.code);
                const bool pass = value > e.limit;
                Note((pass ? "passt bei " : "reizt ") + std::to_string(value) + " (Grenze " + std::to_string(e.limit) +
                         ")",
                     seat, value);
                AnswerOption(pass ? 2 : 1);
                return;
            }
            case kSkatAskSkat:
            case kSkatAskSkatRum:
            case kSkatAskPush: {
                const int code = SkatHandOrSkat(seat, q.code);
                Note(code == kSkatShow       ? "zeigt den Skat herum"
                     : code == kSkatHandGame ? "spielt Hand"
                                             : "nimmt den Skat",
                     seat, code);
                cg.SubmitMove(mkAnswer, 0, code, nullptr, false, false);
                return;
            }
            case kSkatAskSpitze: {
                const int i = AnswerWithCode(kSkatSpitzeNo);
                if (i > 0)
                    AnswerOption(i);
                return;
            }
            case kSkatAskGame: {
                for (int i = 1; i <= q.answerCount && i <= 7; ++i)
                    if (q.codes[i] == e.plannedGame) {
                        Note("sagt das Spiel " + std::to_string(e.plannedGame) + " an", seat, e.plannedGame);
                        AnswerOption(i);
                        return;
                    }
                return;
            }
            case kSkatAskLevel: {
                const int option = e.offen ? 4 : e.schwarz ? 3 : e.schneider ? 2 : 1;
                cg.SubmitMove(mkAnswer, 0, option <= q.answerCount ? q.codes[option] : 0, nullptr, false, false);
                return;
            }
            case kSkatAskNull: {
                const int code = SkatNullAnnouncement(seat);
                Note(code == 4 ? "spielt Null ouvert" : "spielt Null", seat, code);
                cg.SubmitMove(mkAnswer, 0, code, nullptr, false, false);
                return;
            }
            case kSkatAskJungfrau:
                if (phase == sksDeclaration || phase == sksRamsch)
                    AnswerOption(e.plannedGame == sgNull && e.nullLevel > 0 ? 1 : 2);
                return;
            case kSkatAskDiscardDone:
                if (phase == sksDeclaration || phase == sksRamsch)
                    AnswerOption(1);
                return;
            default:
                break;
        }
    }
    if (q.code == kSkatAskDiscard && (phase == sksDeclaration || phase == sksRamsch)) {
        TKarte first, second;
        skatchoosediscard(seat, first, second);
        int index = PileSlotOf(seat, first);
        if (index == 0)
            index = PileSlotOf(seat, second);
        if (index > 0)
            cg.SubmitMove(mkPlayCard, 0, index, nullptr, false, false);
        return;
    }
    if (q.code == kSkatAskCard && phase == sksPlay && q.playExpected) {
        const int index = PileSlotOf(seat, spielta(seat));
        if (index > 0)
            cg.SubmitMove(mkPlayCard, 0, index, nullptr, false, false);
    }
}
}  // namespace skatki
