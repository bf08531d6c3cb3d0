#include "tools/selfplay_doppelkopf.h"

#include <cstdio>

#include "core/controller.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/schafkopf.h"
#include "table/glu.h"
#include "tools/selfplay_cards.h"
#include "tools/selfplay_plugin.h"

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

// --- The runner's plug-in -------------------------------------------------------------------------
namespace {
// Four seats, each match with its options rotated and a short limit, the check above after every
// frame and deal; the level-3 seats' party guesses counted as the game counts its own.
class TDoppelkopfSelfPlay : public TAskingTrickSelfPlay {
public:
    TDoppelkopfSelfPlay() : TAskingTrickSelfPlay(true) {}
    void Install(const TSelfPlayOptions&) override { InstallOnTable(doppelkopf::Register); }
    // The options of a match, rotated: the extras on or off, the announcement levels all, none or
    // only some, the queen-and-jack solo, the second Dulle and who leads a solo. Two to four deals.
    void DrawMatch(const TSelfPlayRun& run) override {
        const int match = run.Match();
        DoppelkopfOptions o;
        o.fuchs = o.doppelkopf = o.karlchen = match % 2 == 0;
        for (int level = 1; level <= 5; ++level) {
            switch (match % 3) {
                case 1:
                    o.announce[level] = false;
                    break;
                case 2:
                    o.announce[level] = level != 2 && level != 4;
                    break;
                default:
                    o.announce[level] = true;
                    break;
            }
        }
        o.queensJacksSolo = match % 2 == 1;
        o.secondDulle = match % 4 >= 2;
        o.soloLeader = 1 + match % 3;
        o.dealerChoice = 1 + match % 5;
        o.roundLimit = 2 + match % 3;
        o.pointLimit = 0;
        DoppelkopfSt().options = o;
        SeatCount = 4;
    }
    // A new deal reads the levels from the options: the match keeps those it drew.
    int SeatsKeepingLevels() const override { return kMaxSeats; }
    void RoundStarts(const TSelfPlayRun& run, bool resumed) override { StartDealCheck(check_, run, resumed); }
    bool CheckFrame(const TSelfPlayRun& run, std::string& fault) override {
        // A card was asked: the level-3 seats' guesses of the parties they do not know.
        if (DoppelkopfSt().prompts != prompts_) {
            prompts_ = DoppelkopfSt().prompts;
            for (int v = 1; cg.gs.phase == 4 && v <= kDkPlayers; ++v)
                if (run.seatLevel[v] == 3)
                    doppelkopfguesscount(v, guessRight3_, guessWrong3_, guessUnknown3_);
        }
        return check_.AfterFrame(DoppelkopfSt().spielart, fault);
    }
    bool CheckDeal(std::string& fault) override {
        // The table's party of each seat at the deal's end.
        int parties[5] = {};
        for (int s = 0; s <= 4; ++s)
            parties[s] = DoppelkopfSt().partei_evt[0][s];
        return check_.AfterDeal(DoppelkopfSt().spielart, parties, fault);
    }
    void Report(const TSelfPlayRun& run) override {
        std::printf("selfplay: %d deals, %d tricks checked; %d solos, %d won by nobody\n", check_.deals,
                    check_.TricksPlayed(), check_.solos, check_.undecided);
        if (run.options.randomAll)
            return;
        std::printf("selfplay: per level: average final total, matches won");
        for (int l = 1; l <= 3; ++l)
            if (levels_.seatMatches[l] > 0)
                std::printf("; %d: %.1f, %d of %d seat matches", l,
                            static_cast<double>(levels_.totals[l]) / levels_.seatMatches[l], levels_.wins[l],
                            levels_.seatMatches[l]);
        std::printf("\nselfplay: party guesses of the level-3 seats: Richtig %d, Falsch %d, Unknown %d\n", guessRight3_,
                    guessWrong3_, guessUnknown3_);
        std::printf(
            "selfplay: processor time of the slowest hand evaluation %.2f ms, card choice %.2f ms, "
            "other answer %.2f ms\n",
            answers_.bidMs, answers_.cardMs, answers_.otherMs);
    }

private:
    TDoppelkopfCheck check_;
    int32_t guessRight3_ = 0, guessWrong3_ = 0, guessUnknown3_ = 0;
    int prompts_ = 0;
};
}  // namespace

std::unique_ptr<TSelfPlayGame> NewDoppelkopfSelfPlay() {
    return std::make_unique<TDoppelkopfSelfPlay>();
}
