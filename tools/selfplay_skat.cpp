#include "tools/selfplay_skat.h"

#include "table/glu.h"
#include "tools/selfplay_cards.h"

namespace {
using namespace selfplaycards;
constexpr int kJack = 4;

bool Trump(TKarte c, int type) {
    if (type >= 1 && type <= 4)
        return c.rank == kJack || c.suit == type;
    if (type == 11 || type == 12)
        return c.rank == kJack;
    return false;
}

bool Follows(TKarte c, TKarte lead, int type) {
    if (Trump(lead, type))
        return Trump(c, type);
    return !Trump(c, type) && c.suit == lead.suit;
}
}  // namespace

void TSkatCheck::DealStarts(const int totals[4]) {
    ++deals;
    tricksThisDeal_ = 0;
    trickCards_ = 0;
    for (int s = 1; s <= 3; ++s) {
        totals_[s] = totals[s];
        hands_[s].clear();
    }
}

void TSkatCheck::DealResumes(const int totals[4]) {
    DealStarts(totals);
    for (int s = 1; s <= 3; ++s) {
        tricksThisDeal_ += Count(s + 6);
        hands_[s] = Hand(s);
    }
    tricksThisDeal_ /= 3;
    trickCards_ = Count(12);
}

bool TSkatCheck::AfterFrame(const TSkatAnnounced& game, bool flying, std::string& fault) {
    int cards = 0, augen = 0;
    for (int p : {1, 2, 3, 7, 8, 9, 11, 12, 15})
        for (int i = 1; i <= Count(p); ++i) {
            ++cards;
            augen += Augen(Card(p, i));
        }
    if (cards != 32) {
        fault = std::to_string(cards) + " cards on the table instead of 32";
        return false;
    }
    if (augen != 120) {
        fault = "the cards hold " + std::to_string(augen) + " Augen instead of 120";
        return false;
    }
    if (flying)
        return true;
    const bool playing = game.state == 4 || game.state == 8;
    if (playing) {
        if (Count(11) != 2) {
            fault = std::to_string(Count(11)) + " cards in the Skat during the tricks";
            return false;
        }
        const int n = Count(12);
        if (n == trickCards_ + 1) {
            const TKarte played = Card(12, n);
            int seat = 0;
            for (int s = 1; s <= 3; ++s)
                if (Holds(hands_[s], played))
                    seat = s;
            if (seat == 0) {
                fault = "card " + Text(played) + " came into the trick from no hand";
                return false;
            }
            if (n > 1) {
                const TKarte lead = Card(12, 1);
                bool canFollow = false;
                for (TKarte k : hands_[seat])
                    canFollow = canFollow || Follows(k, lead, game.type);
                if (canFollow && !Follows(played, lead, game.type)) {
                    fault = "seat " + std::to_string(seat) + " played " + Text(played) + " and did not follow " +
                            Text(lead) + " in game " + std::to_string(game.type);
                    return false;
                }
            }
        } else if (n == 0 && trickCards_ == 3) {
            ++tricksThisDeal_;
            ++tricks;
            if (tricksThisDeal_ > 10) {
                fault = "more than ten tricks";
                return false;
            }
        } else if (n != trickCards_) {
            fault = "the trick went from " + std::to_string(trickCards_) + " to " + std::to_string(n) + " cards";
            return false;
        }
        trickCards_ = n;
        for (int s = 1; s <= 3; ++s)
            if (Count(s) > 10) {
                fault = "seat " + std::to_string(s) + " holds " + std::to_string(Count(s)) + " cards during the tricks";
                return false;
            }
    }
    for (int s = 1; s <= 3; ++s)
        hands_[s] = Hand(s);
    return true;
}

bool TSkatCheck::AfterDeal(const TSkatAnnounced& game, const int totals[4], std::string& fault) {
    if (game.type == 100 || game.type == 0) {
        passedIn += game.type == 100 ? 1 : 0;
        return true;
    }
    if (game.type == 12)
        ++ramsch;
    if (game.ended)
        ++endedEarly;
    if (!game.ended && tricksThisDeal_ != 10) {
        fault = std::to_string(tricksThisDeal_) + " tricks in a game played out";
        return false;
    }
    if (game.type != 12 && !game.ended && game.declarerAugen + game.defenderAugen != 120) {
        fault = "the sides' Augen " + std::to_string(game.declarerAugen) + " and " +
                std::to_string(game.defenderAugen) + " do not make 120";
        return false;
    }
    if (game.declarer < 1 || game.declarer > 3) {
        fault = "no declarer (seat " + std::to_string(game.declarer) + ")";
        return false;
    }
    if (game.scoringMode == 1 || game.type == 12) {
        for (int s = 1; s <= 3; ++s)
            if (s != game.declarer && totals[s] != totals_[s]) {
                fault = "seat " + std::to_string(s) + "'s total moved beside the declarer's";
                return false;
            }
    }
    int sum = 0;
    for (int s = 1; s <= 3; ++s) {
        sum += Count(s + 6);
        if (Count(s) != Count(1)) {
            fault = "the hands hold different numbers of cards at the end";
            return false;
        }
    }
    if (sum != 3 * tricksThisDeal_) {
        fault = "the won piles hold " + std::to_string(sum) + " cards for " + std::to_string(tricksThisDeal_) + " tricks";
        return false;
    }
    return true;
}
