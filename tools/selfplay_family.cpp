#include "tools/selfplay_family.h"

#include "core/controller.h"
#include "framework/qlxrandom.h"
#include "games/family/war.h"
#include "table/glu.h"

namespace {
int Count(int pile) {
    return TablePile(pile).anzahl;
}
TKarte Top(int pile) {
    return Count(pile) > 0 ? TablePile(pile).slot(Count(pile)).karte : TKarte{};
}
// War's order as a player knows it: two lowest, then up to the ace, the joker above all.
int WarValue(TKarte c) {
    static const int kByRank[15] = {0, 7, 8, 9, 11, 12, 13, 10, 14, 2, 3, 4, 5, 6, 15};
    return c.rank <= 14 ? kByRank[c.rank] : 0;
}
constexpr int kWarPilesUsed[] = {1, 2, 7, 8, 11, 15, 16};
}  // namespace

void TFamilyCheck::DrawMatch(int seats) {
    (void)seats;
    if (gameType_ == gtWar) {
        TWarState& st = WarSt();
        static const int kLimits[] = {0, 3, 6, 9};
        st.jokers = static_cast<uint8_t>(Random(2));
        st.warsLimit = kLimits[Random(4)];
        st.opt.roundLimit = Random(3) + 1;
        st.opt.pointsLimit = 0;
        SeatCount = 2;
    }
}

int TFamilyCheck::Cards() const {
    int n = 0;
    for (int p : kWarPilesUsed)
        n += Count(p);
    return n;
}

void TFamilyCheck::RoundStarts() {
    deck_ = gameType_ == gtWar ? WarDeckSize() : 0;
    thisRound_ = 0;
    for (int s = 0; s < 3; ++s) {
        battle_[s] = 0;
        topRank_[s] = 0;
    }
    for (int s = 1; s <= 6; ++s)
        totals_[s] = cg.gs.totals[s];
    warsBySeat_[1] = warsBySeat_[2] = 0;
}

void TFamilyCheck::BeforeMove() {
    if (gameType_ == gtWar && cg.gs.prompt.code == 37 && Count(15) <= 1 && Count(16) <= 1)
        promptFault_ = "seat 1 was asked to go on after a battle without a war";
}

bool TFamilyCheck::WarFrame(std::string& fault) {
    if (!promptFault_.empty()) {
        fault = promptFault_;
        return false;
    }
    if (Cards() != deck_) {
        fault = std::to_string(Cards()) + " cards on the table instead of " + std::to_string(deck_);
        return false;
    }
    const bool jokers = WarSt().jokers != 0;
    if (battle_[1] > 0 && battle_[2] > 0 && Count(15) == 0 && Count(16) == 0) {
        // The battle was collected: the won pile that grew is the winner's.
        const int cards = battle_[1] + battle_[2];
        int winner = 0;
        for (int s = 1; s <= 2; ++s)
            if (Count(s + 6) >= wonBefore_[s] + cards)
                winner = s;
        if (winner == 0) {
            fault = "a battle of " + std::to_string(cards) + " cards reached no won pile";
            return false;
        }
        const int loser = 3 - winner;
        const bool tie = topRank_[1] == topRank_[2] || (jokers && (topRank_[1] == 15 || topRank_[2] == 15));
        if (tie) {
            if (Count(loser) + Count(loser + 6) + Count(winner) + Count(winner + 6 ) - cards > 0 &&
                handBefore_[loser] + wonBefore_[loser] > 0 && handBefore_[winner] + wonBefore_[winner] > 0) {
                fault = "a tie went to seat " + std::to_string(winner) + " without a war";
                return false;
            }
        } else if (topRank_[winner] < topRank_[loser]) {
            fault = "the lower card of seat " + std::to_string(winner) + " took the battle";
            return false;
        }
        ++battles;
        ++thisRound_;
        if (cards > 2) {
            ++wars;
            warsBySeat_[winner] += cards > 2 ? std::max(1, (cards + 2) / 4 / 2) : 0;
        }
    }
    for (int s = 1; s <= 2; ++s) {
        battle_[s] = Count(s + 14);
        topRank_[s] = WarValue(Top(s + 14));
        wonBefore_[s] = Count(s + 6);
        handBefore_[s] = Count(s);
    }
    return true;
}

bool TFamilyCheck::AfterFrame(std::string& fault) {
    if (cg.gs.phase < 4)
        return true;
    return gameType_ == gtWar ? WarFrame(fault) : true;
}

bool TFamilyCheck::AfterRound(std::string& fault) {
    ++rounds;
    if (thisRound_ > longestRound)
        longestRound = thisRound_;
    const int r = cg.gs.roundCounter;
    for (int s = 1; s <= SeatCount; ++s) {
        const int points = cg.GetTableInt(r, s);
        if (cg.gs.totals[s] != totals_[s] + points) {
            fault = "seat " + std::to_string(s) + "'s total " + std::to_string(cg.gs.totals[s]) + " is not " +
                    std::to_string(totals_[s]) + " + " + std::to_string(points);
            return false;
        }
        if (gameType_ == gtWar && points != warsBySeat_[s]) {
            fault = "seat " + std::to_string(s) + " scored " + std::to_string(points) + " wars, the runner counted " +
                    std::to_string(warsBySeat_[s]);
            return false;
        }
    }
    return true;
}
