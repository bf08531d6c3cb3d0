#include "tools/selfplay_schafkopf.h"

#include <cstdio>

#include "core/controller.h"
#include "games/trick/schafkopf.h"
#include "table/glu.h"
#include "tools/selfplay_cards.h"
#include "tools/selfplay_plugin.h"

namespace {
using namespace selfplaycards;
// Rank codes: 4 Unter, 5 Ober, 8 Sau; suit 3 Herz.
constexpr int kUnter = 4, kOber = 5, kSau = 8, kHerz = 3;


// The trumps of each game: Ober and Unter with Herz in a Rufspiel, a Ramsch and before a game is
// set; the Sie Ober and Unter; a Farbsolo Ober, Unter and its suit; a Wenz the Unter; a Geier the
// Ober; Farbwenz and Farbgeier with their suit; a Bettel none.
bool Trump(TKarte c, const TSkfAnnounced& g) {
    const int t = g.type;
    const bool ober = t == 0 || t == 1 || t == 2 || t == 4 || t == 6 || t == 8 || t == 9;
    const bool unter = t == 0 || t == 1 || t == 2 || t == 3 || t == 5 || t == 8 || t == 9;
    const int suit = (t == 2 || t == 5 || t == 6) ? g.suit : (t == 0 || t == 8 || t == 9) ? kHerz : 0;
    return (ober && c.rank == kOber) || (unter && c.rank == kUnter) || (suit != 0 && c.suit == suit);
}
bool Follows(TKarte c, TKarte lead, const TSkfAnnounced& g) {
    if (Trump(lead, g))
        return Trump(c, g);
    return !Trump(c, g) && c.suit == lead.suit;
}

// Whether `played` was allowed to a seat holding `hand` (with it) with the trick's cards before it.
bool Allowed(TKarte played, const std::vector<TKarte>& hand, const std::vector<TKarte>& before, const TSkfAnnounced& g,
             std::string& why) {
    const bool ruf = g.type == 8;
    const TKarte ace = makek(kSau, g.suit);
    auto calledSuit = [&](TKarte c) { return ruf && c.suit == g.suit && !Trump(c, g); };
    if (before.empty()) {
        if (!ruf || !Holds(hand, ace))
            return true;
        int inSuit = 0;
        for (TKarte k : hand)
            inSuit += calledSuit(k) ? 1 : 0;
        if (inSuit <= 3 && calledSuit(played) && !Same(played, ace)) {
            why = "led a low card of the called suit while holding its Sau";
            return false;
        }
        return true;
    }
    const TKarte lead = before.front();
    bool canFollow = false;
    for (TKarte k : hand)
        canFollow = canFollow || Follows(k, lead, g);
    if (canFollow && !Follows(played, lead, g)) {
        why = "did not follow " + Text(lead);
        return false;
    }
    if (calledSuit(lead) && Holds(hand, ace) && !Same(played, ace)) {
        why = "kept the called Sau when its suit was led";
        return false;
    }
    return true;
}
}  // namespace

void TSchafkopfCheck::DealStarts() {
    watch_.DealStarts();
}

bool TSchafkopfCheck::AfterFrame(const TSkfAnnounced& game, std::string& fault) {
    int cards = 0, augen = 0;
    TTrickWatch::TableCards(Augen, cards, augen);
    if (cards != 32) {
        fault = std::to_string(cards) + " cards on the table instead of 32";
        return false;
    }
    if (augen != 120) {
        fault = "the cards hold " + std::to_string(augen) + " Augen instead of 120";
        return false;
    }
    return watch_.AfterFrame(
        game.type,
        [&](TKarte played, const std::vector<TKarte>& hand, const std::vector<TKarte>& before, std::string& why) {
            return Allowed(played, hand, before, game, why);
        },
        fault);
}

bool TSchafkopfCheck::AfterDeal(const TSkfAnnounced& game, std::string& fault) {
    ++deals;
    int inHands = 0;
    for (int s = 1; s <= 4; ++s)
        inHands += Count(s);
    const bool nobody = inHands == 32;
    if (nobody) {
        ++noGame;
    } else if (watch_.TricksThisDeal() != 8) {
        const bool mayEnd = game.type == 7 || game.tout;
        if (!mayEnd || watch_.TricksThisDeal() < 1) {
            fault = std::to_string(watch_.TricksThisDeal()) + " tricks in a deal of game " + std::to_string(game.type);
            return false;
        }
        ++endedEarly;
    } else {
        const int augen = TTrickWatch::WonValue(Augen);
        if (augen != 120) {
            fault = "a deal played out with " + std::to_string(augen) + " Augen in the trick piles";
            return false;
        }
    }
    int sum = 0, losers = 0;
    for (int s = 1; s <= 4; ++s) {
        const int change = watch_.TotalChange(s);
        sum += change;
        losers += change < 0 ? 1 : 0;
    }
    if (sum != 0) {
        fault = "the deal's score changes sum to " + std::to_string(sum);
        return false;
    }
    if (game.type == 9) {
        ++ramsch;
        if (losers != 1) {
            fault = "a Ramsch with " + std::to_string(losers) + " losers";
            return false;
        }
    }
    if (nobody && losers != 0) {
        fault = "a deal nobody played changed the scores";
        return false;
    }
    return true;
}

// --- The runner's plug-in -------------------------------------------------------------------------
namespace {
// The game as the table announced it.
TSkfAnnounced SchafkopfAnnounced() {
    const SchafkopfGameChoice& g = SchafkopfSt().current;
    return TSkfAnnounced{g.type, g.suit, g.tout != 0};
}

// Four seats, each match with its options drawn from a rotation and a short deal limit, the check
// above after every frame and deal.
class TSchafkopfSelfPlay : public TAskingTrickSelfPlay {
public:
    TSchafkopfSelfPlay() : TAskingTrickSelfPlay(false) {}
    void Install(const TSelfPlayOptions&) override { InstallOnTable(schafkopf::Register); }
    // The options of a match, from a rotation of sets: every switch on; no Ramsch and no Tout; no
    // Kontra, Re, Sie or suit Wenz and Geier; the own ace callable and no Bettel. Two to four deals.
    void DrawMatch(const TSelfPlayRun& run) override {
        const int match = run.Match();
        SchafkopfOptions o;
        switch (match % 4) {
            case 1:
                o.ramsch = false;
                o.tout = false;
                break;
            case 2:
                o.kontra = o.re = o.sie = o.farbwenz = o.farbgeier = false;
                o.laufende = false;
                break;
            case 3:
                o.rufspielWithThreeAces = true;
                o.bettel = false;
                o.soloValue = 5;
                break;
            default:
                break;
        }
        o.startSeat = 1 + match % 5;
        o.dealLimit = 2 + match % 3;
        SchafkopfSt().options = o;
        SeatCount = 4;
    }
    void RoundStarts(const TSelfPlayRun& run, bool resumed) override { StartDealCheck(check_, run, resumed); }
    bool CheckFrame(const TSelfPlayRun&, std::string& fault) override {
        return check_.AfterFrame(SchafkopfAnnounced(), fault);
    }
    bool CheckDeal(std::string& fault) override { return check_.AfterDeal(SchafkopfAnnounced(), fault); }
    void Report(const TSelfPlayRun&) override {
        std::printf("selfplay: %d deals, %d tricks checked; %d Ramsch, %d without a game, %d ended early\n",
                    check_.deals, check_.TricksPlayed(), check_.ramsch, check_.noGame, check_.endedEarly);
        std::printf("selfplay: per level (0 the random move): average final total, matches won");
        for (int l = 0; l <= 3; ++l)
            if (levels_.seatMatches[l] > 0)
                std::printf("; %d: %.1f, %d of %d seat matches", l,
                            static_cast<double>(levels_.totals[l]) / levels_.seatMatches[l], levels_.wins[l],
                            levels_.seatMatches[l]);
        std::printf(
            "\nselfplay: processor time of the slowest bidding evaluation %.2f ms, card choice %.2f ms, "
            "other answer %.2f ms\n",
            answers_.bidMs, answers_.cardMs, answers_.otherMs);
    }

private:
    TSchafkopfCheck check_;
};
}  // namespace

std::unique_ptr<TSelfPlayGame> NewSchafkopfSelfPlay() {
    return std::make_unique<TSchafkopfSelfPlay>();
}
