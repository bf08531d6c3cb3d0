#include "tools/selfplay_schnapsen.h"

#include <algorithm>
#include <cstdio>

#include "core/controller.h"
#include "games/trick/schnapsen.h"
#include "games/trick/schnapsenki.h"
#include "table/glu.h"
#include "tests/support/snpfollow.h"
#include "tools/selfplay_cards.h"
#include "tools/selfplay_measure.h"
#include "tools/selfplay_plugin.h"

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

// --- The runner's plug-in -------------------------------------------------------------------------
namespace {
// Schnapsen and Sechsundsechzig on the card table: two seats, one Bummerl a match, the check above
// after every frame, game and match.
class TSchnapsenSelfPlay : public TSelfPlayGame {
public:
    explicit TSchnapsenSelfPlay(bool sechsundsechzig) : check_(sechsundsechzig) {}
    void Install(const TSelfPlayOptions&) override {
        InstallOnTable(schnapsen::Register);
        SchnapsenServices().SelfPlay = [] { return true; };
        // The computer player's search runs in the slices of a table at 60 frames per second.
        SchnapsenAIServices().FrameRate = [] { return 60.0; };
    }
    // Each decision of the computer player timed whole (its slices summed), in the runner's own
    // processor time, so that other work on the machine does not count; and the exchange of the
    // trump card taken whenever it is offered.
    void WrapDecision(TGameEntries& e) override {
        e.AIMove = [inner = e.AIMove, this] {
            const int code = cg.gs.prompt.code;
            const bool offered = code == kSnpPromptExchange || code == kSnpPromptBoth;
            const double t0 = ThreadMs();
            inner();
            const double d = ThreadMs() - t0;
            slowestSliceMs_ = std::max(slowestSliceMs_, d);
            decisionMs_ += d;
            if (cg.gs.promptState != psAwaiting) {
                slowestDecisionMs_ = std::max(slowestDecisionMs_, decisionMs_);
                decisionMs_ = 0;
                if (offered && !(cg.gs.move.kind == mkAnswer && cg.gs.move.b == kSnpExchangeTrump))
                    ++missedExchanges_;
            }
        };
    }
    // The search's time limit reads a clock that stands still, as the runner's own does.
    void WorkerStarts() override {
        SchnapsenAIServices().WorkerClock = [] { return 0u; };
    }
    int FirstSeatCount(const TSelfPlayOptions&) const override { return 2; }
    // A match of one Bummerl to 7 points with closing and exchanging allowed.
    void DrawMatch(const TSelfPlayRun&) override {
        SchnapsenState& st = SchnapsenSt();
        st.bummerlLimit = 1;
        st.pointsPerBummerl = 7;
        st.closingAllowed = 1;
        st.exchangeAllowed = 1;
        SeatCount = 2;
    }
    // Every game of a match reads the seats' levels from the options again.
    int SeatsKeepingLevels() const override { return 2; }
    void RoundStarts(const TSelfPlayRun&, bool resumed) override {
        if (resumed)
            check_.GameResumes();
        else
            check_.GameStarts();
    }
    bool CheckFrame(const TSelfPlayRun&, std::string& fault) override { return check_.AfterFrame(fault); }
    // Its faults need no protocol lines.
    bool FrameFaultShowsProtocol() const override { return false; }
    bool CheckRound(bool matchOver, std::string& fault) override {
        if (!check_.AfterGame(fault) ||
            (matchOver && !check_.AfterMatch(SchnapsenBummerl(1), SchnapsenBummerl(2), fault)))
            return false;
        for (int s = 1; matchOver && s <= 2; ++s) {
            const int level = std::clamp<int>(cg.gs.setup[s].level, 1, 3);
            ++levelMatches_[level];
            levelBummerl_[level] += SchnapsenBummerl(s) > 0 ? 1 : 0;
        }
        return true;
    }
    void RunEnds(const TSelfPlayRun&, int& status) override {
        if (missedExchanges_ > 0) {
            std::fprintf(stderr, "selfplay: the computer left the trump exchange %d times\n", missedExchanges_);
            status = 1;
        }
    }
    void Report(const TSelfPlayRun& run) override {
        std::printf("selfplay: %d games, %d tricks checked\n", check_.games, check_.tricksPlayed);
        if (run.options.randomAll)
            return;
        std::printf("selfplay: Bummerl won per level (of matches played at it):");
        for (int l = 1; l <= 3; ++l)
            if (levelMatches_[l] > 0)
                std::printf(" %d: %d/%d", l, levelBummerl_[l], levelMatches_[l]);
        std::printf(
            "\nselfplay: processor time of the slowest slice %.2f ms, of the slowest whole decision "
            "%.2f ms\n",
            slowestSliceMs_, slowestDecisionMs_);
    }

private:
    TSchnapsenCheck check_;
    double slowestDecisionMs_ = 0, decisionMs_ = 0, slowestSliceMs_ = 0;
    int missedExchanges_ = 0;
    PArray<int, 1, 3> levelBummerl_, levelMatches_;  // Bummerl won by each level
};
}  // namespace

std::unique_ptr<TSelfPlayGame> NewSchnapsenSelfPlay(bool sechsundsechzig) {
    return std::make_unique<TSchnapsenSelfPlay>(sechsundsechzig);
}
