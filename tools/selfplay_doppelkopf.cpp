#include "tools/selfplay_doppelkopf.h"

#include "core/controller.h"
#include "tools/selfplay_cards.h"

namespace {
using namespace selfplaycards;
// Rank codes: 3 nine, 4 jack, 5 queen, 7 ten; suits 3 hearts, 4 diamonds.
constexpr int kJack = 4, kQueen = 5, kTen = 7, kHearts = 3, kDiamonds = 4;

// The trumps of each kind: in a normal game and a diamonds solo the ten of hearts, the queens,
// the jacks and diamonds; in the other suit solos that suit instead of diamonds; the jacks solo
// only the jacks, the queens solo only the queens, Fleischlos none, the queen-and-jack solo both.
bool Trump(TKarte c, int kind) {
    const bool dulle = kind >= 0 && kind <= 4 && c.rank == kTen && c.suit == kHearts;
    const bool queen = (kind <= 4 || kind == 6 || kind == 8) && c.rank == kQueen;
    const bool jack = (kind <= 5 || kind == 8) && c.rank == kJack;
    const int suit = kind == 0 ? kDiamonds : (kind >= 1 && kind <= 4) ? kind : 0;
    return dulle || queen || jack || (suit != 0 && c.suit == suit);
}
bool Follows(TKarte c, TKarte lead, int kind) {
    if (Trump(lead, kind))
        return Trump(c, kind);
    return !Trump(c, kind) && c.suit == lead.suit;
}
// Doppelkopf's Augen: nine 0, jack 2, queen 3, king 4, ten 10, ace 11.
int DkAugen(TKarte c) {
    static const int kByRank[9] = {0, 0, 0, 0, 2, 3, 4, 10, 11};
    return c.rank <= 8 ? kByRank[c.rank] : 0;
}
}  // namespace

void TDoppelkopfCheck::DealStarts() {
    watch_.DealStarts();
}

bool TDoppelkopfCheck::AfterFrame(int kind, std::string& fault) {
    int cards = 0, augen = 0;
    TTrickWatch::TableCards(DkAugen, cards, augen);
    if (cards != 48) {
        fault = std::to_string(cards) + " cards on the table instead of 48";
        return false;
    }
    if (augen != 240) {
        fault = "the cards hold " + std::to_string(augen) + " Augen instead of 240";
        return false;
    }
    return watch_.AfterFrame(
        kind,
        [&](TKarte played, const std::vector<TKarte>& hand, const std::vector<TKarte>& before, std::string& why) {
            if (before.empty())
                return true;
            const TKarte lead = before.front();
            bool canFollow = false;
            for (TKarte k : hand)
                canFollow = canFollow || Follows(k, lead, kind);
            if (canFollow && !Follows(played, lead, kind)) {
                why = "did not follow " + Text(lead);
                return false;
            }
            return true;
        },
        fault);
}

bool TDoppelkopfCheck::AfterDeal(int kind, const int (&parties)[5], std::string& fault) {
    ++deals;
    solos += kind >= 1 && kind <= 8 ? 1 : 0;
    if (watch_.TricksThisDeal() != 12) {
        fault = std::to_string(watch_.TricksThisDeal()) + " tricks in a deal of kind " + std::to_string(kind);
        return false;
    }
    const int augen = TTrickWatch::WonValue(DkAugen);
    if (augen != 240) {
        fault = "a deal played out with " + std::to_string(augen) + " Augen in the trick piles";
        return false;
    }
    for (int s = 1; s <= 4; ++s)
        if (parties[s] != 10 && parties[s] != 11 && parties[s] != 4) {
            fault = "seat " + std::to_string(s) + "'s party is unknown at the deal's end";
            return false;
        }
    // The deal's line in the result table says when nobody reached the target: then the winners
    // of the extras score their value alike and the others nothing.
    const bool nobody = cg.GetTableText(cg.gs.roundCounter).rfind("Unentschieden", 0) == 0;
    int sum = 0, moved = 0;
    bool alike = true;
    for (int s = 1; s <= 4; ++s) {
        const int change = watch_.TotalChange(s);
        sum += change;
        if (change != 0) {
            alike = alike && (moved == 0 || change == moved);
            moved = change;
        }
    }
    if (nobody) {
        ++undecided;
        if (!alike) {
            fault = "a deal nobody won moved the totals unlike";
            return false;
        }
    } else if (sum != 0) {
        fault = "the deal's score changes sum to " + std::to_string(sum);
        return false;
    }
    return true;
}
