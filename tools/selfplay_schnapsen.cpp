#include "tools/selfplay_schnapsen.h"

#include "core/controller.h"
#include "games/trick/schnapsen.h"
#include "table/glu.h"
#include "tests/support/snpfollow.h"
#include "tools/selfplay_cards.h"

namespace {
using namespace selfplaycards;
constexpr int kTalon = 11, kTrick = 12, kTrump = 13;

// The piles that hold the game's cards; pile 14 only mirrors the last card played.
constexpr int kPiles[] = {1, 2, 7, 8, kTalon, kTrick, kTrump};

}  // namespace

void TSchnapsenCheck::GameStarts() {
    cards_ = sixtySix_ ? 24 : 20;
    tricksThisGame_ = 0;
    wonCards_ = 0;
    trickCount_ = 0;
    trumpSuit_ = 0;
    closedSeen_ = false;
    hands_[0].clear();
    hands_[1].clear();
    countdown_[0] = cg.gs.totals[1];
    countdown_[1] = cg.gs.totals[2];
}

void TSchnapsenCheck::GameResumes() {
    GameStarts();
    const SchnapsenState& st = SchnapsenSt();
    wonCards_ = Count(7) + Count(8);
    tricksThisGame_ = wonCards_ / 2;
    trickCount_ = Count(kTrick);
    trumpSuit_ = Count(kTrump) > 0 ? Card(kTrump, 1).suit : st.trumpSuit;
    closedSeen_ = st.closed != 0 || (Count(kTrump) == 0 && Count(kTalon) > 0);
    hands_[0] = Hand(1);
    hands_[1] = Hand(2);
}

bool TSchnapsenCheck::AfterFrame(std::string& fault) {
    int cards = 0, augen = 0;
    for (int p : kPiles)
        for (int i = 1; i <= Count(p); ++i) {
            ++cards;
            augen += Augen(Card(p, i));
        }
    if (cards != cards_) {
        fault = std::to_string(cards) + " cards on the table instead of " + std::to_string(cards_);
        return false;
    }
    if (augen != 120) {
        fault = "the cards hold " + std::to_string(augen) + " Augen instead of 120";
        return false;
    }
    if (Count(kTrump) > 0)
        trumpSuit_ = Card(kTrump, 1).suit;
    // The trump card left for the talon while it still held cards: the talon was closed.
    if (Count(kTrump) == 0 && Count(kTalon) > 0 && trumpSuit_ != 0)
        closedSeen_ = true;

    const int trick = Count(kTrick);
    if (trick > trickCount_ && trick <= 2) {
        const TKarte played = Card(kTrick, trick);
        int seat = 0;
        for (int s = 1; s <= 2; ++s)
            if (Holds(hands_[s - 1], played) && !Holds(Hand(s), played))
                seat = s;
        if (seat == 0) {
            fault = "card " + Text(played) + " reached the trick from no hand";
            return false;
        }
        const bool strict = closedSeen_ || (Count(kTalon) == 0 && Count(kTrump) == 0);
        if (trick == 2 && strict && !SnpStrictFollowAllowed(played, Card(kTrick, 1), hands_[seat - 1], trumpSuit_)) {
            fault = "seat " + std::to_string(seat) + " followed " + Text(Card(kTrick, 1)) + " with " + Text(played) +
                    " against strict play";
            return false;
        }
    }
    trickCount_ = trick;

    const int won = Count(7) + Count(8);
    if (won >= wonCards_ + 2) {
        tricksThisGame_ += (won - wonCards_) / 2;
        tricksPlayed += (won - wonCards_) / 2;
        if (tricksThisGame_ > cards_ / 2) {
            fault = std::to_string(tricksThisGame_) + " tricks in one game";
            return false;
        }
    }
    wonCards_ = won;

    if (FlightsInProgress == 0) {
        hands_[0] = Hand(1);
        hands_[1] = Hand(2);
    }
    return true;
}

bool TSchnapsenCheck::AfterGame(std::string& fault) {
    ++games;
    const int r = cg.gs.roundCounter;
    int winners = 0;
    for (int s = 1; s <= 2; ++s) {
        const int now = cg.GetTableInt(r, s);
        if (cg.gs.totals[s] != now) {
            fault = "seat " + std::to_string(s) + "'s running score " + std::to_string(cg.gs.totals[s]) +
                    " is not its countdown " + std::to_string(now);
            return false;
        }
        const int drop = countdown_[s - 1] - now;
        if (drop == 0)
            continue;
        ++winners;
        // Game points are 1 to 3; a countdown stops at 0 and gives a Bummerl.
        if (drop < 1 || drop > 3 || now < 0) {
            fault = "seat " + std::to_string(s) + "'s countdown went from " + std::to_string(countdown_[s - 1]) +
                    " to " + std::to_string(now);
            return false;
        }
        if (now == 0)
            ++bummerl_[s - 1];
    }
    if (winners != 1) {
        fault = std::to_string(winners) + " seats scored in one game";
        return false;
    }
    // With every card played and the talon never closed, all Augen lie in the won piles.
    if (Count(1) == 0 && Count(2) == 0 && !closedSeen_) {
        int augen = 0;
        for (int p : {7, 8})
            for (int i = 1; i <= Count(p); ++i)
                augen += Augen(Card(p, i));
        if (augen != 120 || tricksThisGame_ != cards_ / 2) {
            fault = "a game played out with " + std::to_string(tricksThisGame_) + " tricks and " +
                    std::to_string(augen) + " Augen won";
            return false;
        }
    }
    return true;
}

bool TSchnapsenCheck::AfterMatch(int bummerl1, int bummerl2, std::string& fault) {
    const bool ok = bummerl1 == bummerl_[0] && bummerl2 == bummerl_[1];
    if (!ok)
        fault = "the game counts " + std::to_string(bummerl1) + " : " + std::to_string(bummerl2) +
                " Bummerl, the countdowns " + std::to_string(bummerl_[0]) + " : " + std::to_string(bummerl_[1]);
    bummerl_[0] = 0;
    bummerl_[1] = 0;
    return ok;
}
