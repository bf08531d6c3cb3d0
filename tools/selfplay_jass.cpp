#include "tools/selfplay_jass.h"

#include <algorithm>
#include <cstdio>

#include "core/controller.h"
#include "games/trick/jass.h"
#include "table/glu.h"
#include "tools/selfplay_cards.h"
#include "tools/selfplay_measure.h"
#include "tools/selfplay_plugin.h"

namespace {
using namespace selfplaycards;
// Rank codes: 1 seven, 2 eight, 3 nine, 4 jack, 5 queen, 6 king, 7 ten, 8 ace, 13 six.
constexpr int kSeven = 1, kEight = 2, kNine = 3, kJack = 4, kQueen = 5, kKing = 6, kTen = 7, kAce = 8, kSix = 13;

bool Trump(TKarte c, int game) {
    return game >= 1 && game <= 4 && c.suit == game;
}

bool Upwards(int game) {
    return game == 15 || game == 17 || game == 18;
}
bool Downwards(int game) {
    return game == 16 || game == 19;
}

// The points of a card in the game: trump jack 20 and nine 14, ace 11, ten 10, king 4, queen 3,
// jack 2; without trumps the eight 8, and from the bottom the six 11 where the ace has none.
int Points(TKarte c, int game) {
    const bool up = Upwards(game), down = Downwards(game);
    switch (c.rank) {
        case kJack:
            return Trump(c, game) ? 20 : 2;
        case kNine:
            return Trump(c, game) ? 14 : 0;
        case kAce:
            return down ? 0 : 11;
        case kTen:
            return 10;
        case kKing:
            return 4;
        case kQueen:
            return 3;
        case kEight:
            return up || down ? 8 : 0;
        case kSix:
            return down ? 11 : 0;
        default:
            return 0;
    }
}

// The trump order: jack, nine, ace, king, queen, ten, eight, seven, six.
int TrumpStrength(TKarte c) {
    switch (c.rank) {
        case kJack:
            return 9;
        case kNine:
            return 8;
        case kAce:
            return 7;
        case kKing:
            return 6;
        case kQueen:
            return 5;
        case kTen:
            return 4;
        case kEight:
            return 3;
        case kSeven:
            return 2;
        default:
            return 1;
    }
}

// The side-suit order from the top: ace, king, queen, jack, ten, nine, eight, seven, six.
int PlainStrength(TKarte c) {
    switch (c.rank) {
        case kAce:
            return 9;
        case kKing:
            return 8;
        case kQueen:
            return 7;
        case kJack:
            return 6;
        case kTen:
            return 5;
        case kNine:
            return 4;
        case kEight:
            return 3;
        case kSeven:
            return 2;
        default:
            return 1;
    }
}

// The card of the trick so far that wins it (trumps only count for undertrumping here).
TKarte Winning(const std::vector<TKarte>& trick, int game) {
    TKarte best = trick.front();
    for (size_t i = 1; i < trick.size(); ++i) {
        const TKarte c = trick[i];
        if (Trump(c, game) && (!Trump(best, game) || TrumpStrength(c) > TrumpStrength(best)))
            best = c;
        else if (!Trump(best, game) && c.suit == best.suit && PlainStrength(c) > PlainStrength(best))
            best = c;
    }
    return best;
}

bool MayPlay(TKarte c, const std::vector<TKarte>& hand, const std::vector<TKarte>& before, int game) {
    const TKarte lead = before.front();
    if (Trump(lead, game)) {
        int trumps = 0;
        bool jack = false;
        for (TKarte k : hand)
            if (Trump(k, game)) {
                ++trumps;
                jack = jack || k.rank == kJack;
            }
        return trumps == 0 || (trumps == 1 && jack) || Trump(c, game);
    }
    bool holdsSuit = false;
    for (TKarte k : hand)
        holdsSuit = holdsSuit || k.suit == lead.suit;
    if (holdsSuit && c.suit != lead.suit && !Trump(c, game))
        return false;
    if (Trump(c, game)) {
        const TKarte w = Winning(before, game);
        if (Trump(w, game) && TrumpStrength(w) > TrumpStrength(c))
            return false;
    }
    return true;
}

// Whether `played` was allowed to a seat holding `hand` (with it) after the trick's cards before.
bool Allowed(TKarte played, const std::vector<TKarte>& hand, const std::vector<TKarte>& before, int game,
             std::string& why) {
    if (before.empty() || MayPlay(played, hand, before, game))
        return true;
    for (TKarte k : hand)
        if (MayPlay(k, hand, before, game)) {
            why = Trump(played, game) ? "played a trump it may not play" : "did not follow " + Text(before.front());
            return false;
        }
    return true;  // nothing else was allowed: any card goes
}

int Partner(int seat) {
    return (seat + 1) % 4 + 1;
}
}  // namespace

void TJassCheck::DealStarts() {
    watch_.DealStarts();
}

bool TJassCheck::AfterFrame(const TJassAnnounced& game, std::string& fault) {
    int cards = 0, points = 0;
    TTrickWatch::TableCards([&](TKarte c) { return Points(c, game.game); }, cards, points);
    if (cards != 36) {
        fault = std::to_string(cards) + " cards on the table instead of 36";
        return false;
    }
    if (game.game != -1 && points != 152) {
        fault = "the cards hold " + std::to_string(points) + " points instead of 152 in game " +
                std::to_string(game.game);
        return false;
    }
    return watch_.AfterFrame(
        game.game,
        [&](TKarte played, const std::vector<TKarte>& hand, const std::vector<TKarte>& before, std::string& why) {
            return Allowed(played, hand, before, game.game, why);
        },
        fault);
}

bool TJassCheck::AfterDeal(const TJassAnnounced& game, std::string& fault) {
    ++deals;
    int team[3] = {};  // the deal's bookings of team 1 (seats 1 and 3) and team 2
    int card = 0, weis = 0, stoeck = 0;
    for (int s = 1; s <= 4; ++s) {
        team[s % 2 == 1 ? 1 : 2] += game.tricks[s] + game.weis[s] + game.stoeck[s] + game.last[s];
        card += game.tricks[s] + game.last[s];
        weis += game.weis[s];
        stoeck += game.stoeck[s];
    }
    stoeckBooked += stoeck > 0 ? 1 : 0;
    for (int s = 1; s <= 4; ++s) {
        const int change = watch_.TotalChange(s);
        const int booked = team[s % 2 == 1 ? 1 : 2];
        if (change != booked) {
            fault = "seat " + std::to_string(s) + "'s total moved by " + std::to_string(change) + ", its team booked " +
                    std::to_string(booked);
            return false;
        }
    }
    bool targetReached = false;
    for (int s = 1; s <= 4 && game.target > 0; ++s)
        targetReached = targetReached || cg.gs.totals[s] >= game.target;
    const int tricks = watch_.TricksThisDeal();
    if (tricks != 9) {
        if (!targetReached) {
            fault = std::to_string(tricks) + " tricks in a deal the target did not end";
            return false;
        }
        ++endedByTarget;
    } else {
        const int inPiles = TTrickWatch::WonValue([&](TKarte c) { return Points(c, game.game); });
        if (inPiles != 152) {
            fault = "a deal played out with " + std::to_string(inPiles) + " points in the trick piles";
            return false;
        }
        if (card != 157 && !targetReached) {
            fault = "a deal played out booked " + std::to_string(card) + " card points instead of 157";
            return false;
        }
    }
    if (weis > 0) {
        ++weisDeals;
        const int w = game.weisWinner;
        if (w < 1 || w > 4) {
            fault = "Weis booked without a seat having precedence";
            return false;
        }
        for (int s = 1; s <= 4; ++s)
            if (game.weis[s] > 0 && s != w && s != Partner(w)) {
                fault = "seat " + std::to_string(s) + " booked Weis though seat " + std::to_string(w) +
                        " had precedence";
                return false;
            }
    }
    return true;
}

// --- The runner's plug-in -------------------------------------------------------------------------
namespace {
// The game and the deal's bookings as the table shows them.
TJassAnnounced JassAnnounced() {
    const JassState& st = JassSt();
    TJassAnnounced a;
    a.game = st.trumpType;
    a.target = st.options.target;
    a.weisWinner = st.weisWinner;
    for (int s = 1; s <= 4; ++s) {
        a.tricks[s] = st.trickPts[s];
        a.weis[s] = st.weisPts[s];
        a.stoeck[s] = st.stoeckPts[s];
        a.last[s] = st.lastPts[s];
    }
    return a;
}

// Four seats in two teams, each match with its options rotated and short limits, the check above
// after every frame and deal; every deal is played at the levels the match began with.
class TJassSelfPlay : public TSelfPlayGame {
public:
    void Install(const TSelfPlayOptions&) override { InstallOnTable(jass::Register); }
    // The processor time of the slowest decision (the look-ahead included: without --worker it
    // runs inside the call), which a busy machine does not stretch.
    void WrapSeatMove(TGameEntries& e) override {
        e.AIMove = [inner = e.AIMove, this] {
            const double t0 = ThreadMs();
            inner();
            slowestMs_ = std::max(slowestMs_, ThreadMs() - t0);
        };
    }
    // The options of a match, rotated: the Weis, Stöck and the three game directions each off in
    // one match of a few, the booking order 1 to 3, two to four deals and a target of none, 300, 700
    // or 1500 points (a low one ends deals in the middle).
    void DrawMatch(const TSelfPlayRun& run) override {
        const int match = run.Match();
        JassOptions o;
        o.weis = match % 5 != 1;
        o.stoeck = match % 4 != 2;
        o.obenabe = match % 6 != 3;
        o.undenufe = match % 7 != 4;
        o.slalom = match % 3 != 0;
        o.bookingOrder = 1 + match % 3;
        o.deals = 2 + match % 3;
        static const int kTargets[4] = {0, 300, 700, 1500};
        o.target = kTargets[match % 4];
        JassSt().options = o;
        SeatCount = 4;
    }
    // A new deal reads the levels from the options: the match keeps those it drew.
    int SeatsKeepingLevels() const override { return kMaxSeats; }
    void RoundStarts(const TSelfPlayRun& run, bool resumed) override { StartDealCheck(check_, run, resumed); }
    bool CheckFrame(const TSelfPlayRun&, std::string& fault) override {
        return check_.AfterFrame(JassAnnounced(), fault);
    }
    bool CheckDeal(std::string& fault) override { return check_.AfterDeal(JassAnnounced(), fault); }
    // Seats 1 and 3 play against seats 2 and 4, each team's score held by its first seat.
    void MatchEnds(const TSelfPlayRun&, int) override {
        const int margin = cg.gs.totals[1] - cg.gs.totals[2];
        ++teamWins_[margin > 0 ? 1 : margin < 0 ? 2 : 3];
        marginSum_ += margin;
    }
    bool ConsistencyFails() const override { return true; }
    void Report(const TSelfPlayRun& run) override {
        std::printf(
            "selfplay: %d deals, %d tricks checked; %d ended by the target, %d with Weis booked, %d "
            "with Stöck\n",
            check_.deals, check_.TricksPlayed(), check_.endedByTarget, check_.weisDeals, check_.stoeckBooked);
        if (run.matchesPlayed > 0)
            std::printf(
                "selfplay: Jass teams: seats 1+3 (levels %d,%d) won %d, seats 2+4 (levels %d,%d) won %d, %d "
                "drawn of %d matches; average margin of seats 1+3 %.1f points\n",
                run.matchLevels[1], run.matchLevels[3], teamWins_[1], run.matchLevels[2], run.matchLevels[4],
                teamWins_[2], teamWins_[3], run.matchesPlayed, static_cast<double>(marginSum_) / run.matchesPlayed);
        std::printf("selfplay: processor time of the slowest Jass decision %.2f ms\n", slowestMs_);
    }

private:
    TJassCheck check_;
    double slowestMs_ = 0;
    PArray<int, 1, 3> teamWins_;  // matches won by team 1, by team 2, drawn
    long marginSum_ = 0;          // team 1's final total less team 2's, summed
};
}  // namespace

std::unique_ptr<TSelfPlayGame> NewJassSelfPlay() {
    return std::make_unique<TJassSelfPlay>();
}
