// Mau-Mau's computer player: it scores every card it may play by fixed rules (what the next and
// the previous seat still hold, how well a card matches the cards in play), answers the special
// prompts, announces its last card with a chance that grows with its level, and draws when it has
// nothing to play. It keeps no memory between its moves.
#include <algorithm>

#include "core/controller.h"
#include "framework/qlxrandom.h"
#include "games/family/maumau.h"
#include "table/glu.h"

namespace {
bool Buttons() {
    const TPromptRecord& q = cg.gs.prompt;
    return q.questionOpen && q.answerCount >= 1;
}
void Submit(int kind, int a, int b) {
    cg.SubmitMove(kind, a, b, nullptr, false, false);
}
}  // namespace

namespace {
// The cards of each suit in a seat's hand, wish cards not counted.
void SuitCounts(int seat, int counts[5]) {
    std::fill(counts, counts + 5, 0);
    if (seat < 1 || seat > FamilyPlayers())
        return;
    const TSpieler& hand = TablePile(seat);
    for (int i = 1; i <= hand.anzahl; ++i) {
        const TKarte c = hand.slot(i).karte;
        if (c.suit >= 1 && c.suit <= 4 && MauMauSpecialRole(c) != mmWish)
            ++counts[c.suit];
    }
}
}  // namespace

int MauMauBestSuit() {
    int counts[5];
    SuitCounts(cg.gs.akspieler, counts);
    int best = 1;
    for (int s = 2; s <= 4; ++s)
        if (counts[s] >= counts[best])
            best = s;
    return best;
}

bool MauMauOnlyWishCardsLeft() {
    for (int pile : {kMauMauStock, kMauMauDiscards, kMauMauHolding}) {
        const TSpieler& p = TablePile(pile);
        for (int i = 1; i <= p.anzahl; ++i)
            if (MauMauSpecialRole(p.slot(i).karte) != mmWish)
                return false;
    }
    return true;
}

int MauMauWishSuit() {
    // Once only wish cards are left outside the hands, a seat that cannot follow the wish draws a
    // wish card, plays it and wishes again: when every seat wishes its own best suit and the next
    // seat holds none of it, the wish goes round the table for ever and the round never ends. Then
    // the wish goes to a suit the next seat can follow, the one of them the seat holds most of.
    if (!MauMauOnlyWishCardsLeft())
        return MauMauBestSuit();
    int own[5], next[5];
    SuitCounts(cg.gs.akspieler, own);
    SuitCounts(MauMauSeatAfter(1), next);
    int pick = 0;
    for (int s = 1; s <= 4; ++s)
        if (next[s] > 0 && (pick == 0 || own[s] >= own[pick]))
            pick = s;
    return pick != 0 ? pick : MauMauBestSuit();
}

bool MauMauCardMatches(TKarte a, TKarte b) {
    return MauMauSpecialRole(b) == mmWish || b.rank == a.rank || b.suit == a.suit;
}

float MauMauMatchRatio(int kind, TKarte candidate) {
    int matches = 0, cards = 0;
    auto count = [&](int pile, int skip) {
        const TSpieler& p = TablePile(pile);
        for (int i = 1; i <= p.anzahl; ++i) {
            if (i == skip)
                continue;
            matches += MauMauCardMatches(candidate, p.slot(i).karte) ? 1 : 0;
        }
        cards += p.anzahl;
    };
    const int seat = cg.gs.akspieler;
    if (kind == 1) {
        // The candidate itself is not counted as a match, but as a card of the hand.
        const TSpieler& hand = TablePile(seat);
        int self = 0;
        for (int i = 1; i <= hand.anzahl && self == 0; ++i)
            if (ksame(hand.slot(i).karte, candidate))
                self = i;
        count(seat, self);
    } else if (kind == 2) {
        count(kMauMauDiscards, 0);
    } else {
        count(kMauMauStock, 0);
        for (int s = 1; s <= FamilyPlayers(); ++s)
            if (s != seat)
                count(s, 0);
    }
    return cards > 0 ? static_cast<float>(matches) / static_cast<float>(cards) : 0.0f;
}

bool MauMauPlayFirst() {
    const int seat = cg.gs.akspieler;
    const TSpieler& hand = TablePile(seat);
    for (int i = 1; i <= hand.anzahl; ++i)
        if (GameCardSelectable(hand.slot(i))) {
            Submit(mkPlayCard, seat, i);
            return true;
        }
    return false;
}

std::vector<float> MauMauScoreCards(const std::vector<int>& playable) {
    const int seat = cg.gs.akspieler;
    const TSpieler& hand = TablePile(seat);
    const int next = FamilyPileCount(MauMauSeatAfter(1));
    const int prev = FamilyPileCount(MauMauSeatBefore(1));
    std::vector<float> score(playable.size(), 0.0f);
    if (playable.size() == 1) {
        const TKarte c = hand.slot(playable[0]).karte;
        const int role = MauMauSpecialRole(c);
        score[0] = 100;
        if (hand.anzahl >= 2) {
            if (role == mmReverse && prev <= 1 && prev < next)
                score[0] = 0;
            if (role == mmSitOut) {
                // The seat the sit-out card lets play next; the buttons of a sit-out prompt count
                // into the distance.
                const int f = 2 + (cg.gs.prompt.code == mmAnswerSitOut ? cg.gs.prompt.answerCount : 0);
                const int target = MauMauSeatAfter(f);
                if (target != seat && f <= 4 && FamilyPileCount(target) <= 1)
                    score[0] = 0;
            }
        }
        return score;
    }
    int bySuit[5] = {}, byRole[6] = {};
    for (int i : playable) {
        const TKarte c = hand.slot(i).karte;
        if (c.suit >= 1 && c.suit <= 4)
            ++bySuit[c.suit];
        const int role = MauMauSpecialRole(c);
        if (role >= mmDrawTwo)
            ++byRole[role - mmDrawTwo + 1];
    }
    const TKarte top = MauMauTopCard();
    for (size_t k = 0; k < playable.size(); ++k) {
        const TKarte c = hand.slot(playable[k]).karte;
        const int role = MauMauSpecialRole(c);
        if (role == mmPlayAgain) {
            const int t = bySuit[c.suit] + byRole[mmPlayAgain - mmDrawTwo + 1] + byRole[mmWish - mmDrawTwo + 1];
            if (t >= 3) {
                score[k] = static_cast<float>(100 - t);
                continue;
            }
        }
        if (next <= 2) {
            if (role == mmDrawTwo || role == mmSitOut) {
                score[k] = 82;
                continue;
            }
            if (role == mmReverse && prev > next) {
                score[k] = 81;
                continue;
            }
        }
        if (next >= 3 && prev <= 2 && prev < next && role == mmReverse) {
            score[k] = 0;
            continue;
        }
        if (role == mmDrawTwo || role == mmSitOut || role == mmReverse)
            score[k] = 5;
        else if (role == mmPlayAgain)
            score[k] = 10;
        else if (role == mmWish)
            score[k] = 0;
        else
            score[k] = 50 + 10 * MauMauMatchRatio(1, c) + 10 * MauMauMatchRatio(2, c) - 5 * MauMauMatchRatio(3, c) +
                       (c.rank == top.rank ? 1 : 0);
    }
    return score;
}

void MauMauAIMove() {
    TGameState& gs = cg.gs;
    const TPromptRecord& q = gs.prompt;
    const int seat = gs.akspieler;
    if (seat < 1 || seat > FamilyPlayers() || gs.promptState != psAwaiting)
        return;
    const int level = gs.setup[seat].level;
    // 1. The last card announced, surely at level 3.
    if (Buttons() && q.codes[q.answerCount] == mmAnswerMau) {
        const double chance = level >= 3 ? 1.0 : level == 2 ? 0.9 : 0.65;
        if (level >= 3 || RandomReal() < chance) {
            Submit(mkAnswer, 0, mmAnswerMau);
            return;
        }
    }
    // 2. A special prompt.
    if (Buttons() && q.code != 37) {
        if (q.code == 33) {
            Submit(mkAnswer, 0, q.codes[MauMauWishSuit()]);
            return;
        }
        if (!MauMauPlayFirst())
            Submit(mkAnswer, 0, q.codes[1]);
        return;
    }
    // 3. The best card, else the first answer, else a draw.
    std::vector<int> playable;
    const TSpieler& hand = TablePile(seat);
    for (int i = 1; i <= hand.anzahl; ++i)
        if (GameCardSelectable(hand.slot(i)))
            playable.push_back(i);
    const std::vector<float> score = MauMauScoreCards(playable);
    if (playable.size() >= 2 || (playable.size() == 1 && (score[0] > 0 || !Buttons()))) {
        size_t best = 0;
        for (size_t k = 1; k < playable.size(); ++k)
            if (score[k] >= score[best])
                best = k;
        Submit(mkPlayCard, seat, playable[best]);
        return;
    }
    if (Buttons()) {
        Submit(mkAnswer, 0, q.codes[1]);
        return;
    }
    if (q.takeExpected && FamilyPileCount(kMauMauStock) > 0)
        Submit(mkTakeCard, kMauMauStock, FamilyPileCount(kMauMauStock));
}
