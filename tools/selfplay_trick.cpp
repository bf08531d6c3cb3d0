#include "tools/selfplay_trick.h"

#include "core/controller.h"
#include "table/glu.h"
#include "tools/selfplay_cards.h"

namespace {
using namespace selfplaycards;
constexpr int kDeck = 11, kTrick = 12;
constexpr int kPiles[] = {1, 2, 3, 4, 7, 8, 9, 10, kDeck, kTrick};
constexpr int kWonPiles[] = {7, 8, 9, 10};
// How many of the hand's cards are this card: Doppelkopf's deck holds every card twice.
int Copies(const std::vector<TKarte>& hand, TKarte c) {
    int n = 0;
    for (TKarte k : hand)
        n += Same(k, c) ? 1 : 0;
    return n;
}
}  // namespace

void TTrickWatch::DealStarts() {
    tricksThisDeal_ = 0;
    wonCards_ = 0;
    trickCount_ = 0;
    trick_.clear();
    for (int s = 0; s < 4; ++s) {
        hands_[s].clear();
        totals_[s] = cg.gs.totals[s + 1];
    }
}

void TTrickWatch::DealResumes(const int totals[4]) {
    DealStarts();
    for (int p : kWonPiles)
        wonCards_ += Count(p);
    tricksThisDeal_ = wonCards_ / 4;
    trickCount_ = Count(kTrick);
    for (int i = 1; i <= trickCount_; ++i)
        trick_.push_back(Card(kTrick, i));
    for (int s = 0; s < 4; ++s) {
        hands_[s] = Hand(s + 1);
        totals_[s] = totals[s];
    }
}

bool TTrickWatch::AfterFrame(int game, const TAllowed& allowed, std::string& fault) {
    const int trick = Count(kTrick);
    if (trick > trickCount_ && trick <= 4) {
        const TKarte played = Card(kTrick, trick);
        int seat = 0;
        for (int s = 1; s <= 4; ++s)
            if (Copies(hands_[s - 1], played) > Copies(Hand(s), played))
                seat = s;
        if (seat == 0) {
            fault = "card " + Text(played) + " reached the trick from no hand";
            return false;
        }
        std::string why;
        if (!allowed(played, hands_[seat - 1], trick_, why)) {
            fault = "seat " + std::to_string(seat) + " played " + Text(played) + " in game " + std::to_string(game) +
                    ": " + why;
            return false;
        }
        trick_.push_back(played);
    }
    if (trick == 0)
        trick_.clear();
    trickCount_ = trick;

    int won = 0;
    for (int p : kWonPiles)
        won += Count(p);
    if (won >= wonCards_ + 4) {
        tricksThisDeal_ += (won - wonCards_) / 4;
        tricksPlayed += (won - wonCards_) / 4;
        if (tricksThisDeal_ > dealTricks_) {
            fault = std::to_string(tricksThisDeal_) + " tricks in one deal";
            return false;
        }
    }
    wonCards_ = won;
    if (FlightsInProgress == 0)
        for (int s = 1; s <= 4; ++s)
            hands_[s - 1] = Hand(s);
    return true;
}

void TTrickWatch::TableCards(const TValue& value, int& cards, int& sum) {
    cards = 0;
    sum = 0;
    for (int p : kPiles)
        for (int i = 1; i <= Count(p); ++i) {
            ++cards;
            sum += value(Card(p, i));
        }
}

int TTrickWatch::WonValue(const TValue& value) {
    int sum = 0;
    for (int p : kWonPiles)
        for (int i = 1; i <= Count(p); ++i)
            sum += value(Card(p, i));
    return sum;
}

int TTrickWatch::TotalChange(int seat) const {
    return cg.gs.totals[seat] - totals_[seat - 1];
}
