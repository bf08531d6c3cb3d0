/*
 * Checks self-played rounds of Mau-Mau and Schwimmen against the rules, using card counts,
 * prompts, moves and booked points, and plugs both checks into the runner. RoundStarts stores the
 * match totals, BeforeMove records the situation before a move, AfterFrame judges what changed
 * since, and AfterRound works out the scores again from the hands left on the table. State is
 * carried from one call to the next, so the calls must come in that order. A broken rule returns
 * false with the reason in the fault text.
 */
#include "tools/selfplay_maumau.h"

#include <algorithm>
#include <cstdio>

#include "core/controller.h"
#include "framework/qlxrandom.h"
#include "games/family/maumau.h"
#include "games/family/schwimmen.h"
#include "table/glu.h"
#include "tools/selfplay_cards.h"
#include "tools/selfplay_plugin.h"

namespace {
using selfplaycards::Count;
using selfplaycards::Text;
// Card points as a player counts them: eight 50, the faces and the ten 10, the others their pips,
// the ace 1.
int Points(TKarte c) {
    switch (c.rank) {
        case rkEight: return 50;
        case rkKing: case rkQueen: case rkJack: case rkTen: return 10;
        case rkNine: return 9;
        case rkSeven: return 7;
        case rkAce: return 1;
        // Two to six count their pips by distance from the two, so a four gives 2 + 2 = 4; this
        // needs those ranks to be numbered consecutively. A rank outside the cases counts 0.
        default: return c.rank >= rkTwo && c.rank <= rkSix ? c.rank - rkTwo + 2 : 0;
    }
}
int HandPoints(int seat) {
    int sum = 0;
    for (int i = 1; i <= Count(seat); ++i)
        sum += Points(TablePile(seat).slot(i).karte);
    return sum;
}
// Looks up which special role the match options bind to a rank, or 0 for an ordinary card. An
// unassigned role holds -1 and so matches no card.
int RoleOfRank(int rank) {
    const TMauMauState& st = MauMauSt();
    for (int role = mmPlayAgain; role >= mmDrawTwo; --role)
        if (st.sonderkarten[role - mmDrawTwo] == rank)
            return role;
    return 0;
}
}  // namespace

void TMauMauCheck::DrawMatch(int seats) {
    TMauMauState& st = MauMauSt();
    // Fewer than two seats requested means the check draws the number itself, from 2 to 6.
    SeatCount = seats >= 2 ? seats : Random(5) + 2;
    st.kartenblatt = Random(2) + 1;
    st.startkarten = Random(5) + 3;
    st.kartengeber = Random(7) + 1;
    st.positivwertung = static_cast<uint8_t>(Random(2));
    st.bubeaufbube = static_cast<uint8_t>(Random(2));
    st.zweiziehenaddieren = static_cast<uint8_t>(Random(2));
    st.aussetzenaddieren = static_cast<uint8_t>(Random(2));
    st.sortiertnachwert = static_cast<uint8_t>(Random(2));
    st.neumischen = static_cast<uint8_t>(Random(4) != 0);
    st.mauzwang = static_cast<uint8_t>(Random(3) != 0);
    // Roles bound to distinct ranks (or none); the eight always wishes.
    int used[14] = {};
    // The eight is taken before the loop starts, because roles ahead of the wish in the order
    // could otherwise draw it and one rank would carry two roles.
    used[rkEight] = 1;
    for (int role = 0; role < 5; ++role) {
        if (role == mmWish - mmDrawTwo) {
            st.sonderkarten[role] = rkEight;
            continue;
        }
        // One time in four the role stays unbound (-1). Otherwise ranks are redrawn until a free
        // one turns up; a result of 0 or less ends the redrawing and is stored as it is.
        int rank = Random(4) == 0 ? -1 : MauMauRankFromOption(Random(12) + 1);
        while (rank > 0 && used[rank])
            rank = MauMauRankFromOption(Random(12) + 1);
        if (rank > 0)
            used[rank] = 1;
        st.sonderkarten[role] = rank;
    }
    st.opt.roundLimit = Random(3) + 1;
    st.opt.pointsLimit = 0;
}

void TMauMauCheck::RoundStarts() {
    // The deck size depends on the options just drawn, so DrawMatch has to come first; AfterFrame
    // holds every later card count to it.
    deck_ = MauMauSt().kartenblatt == 2 ? 84 : 52;
    for (int s = 1; s <= 6; ++s)
        totals_[s] = cg.gs.totals[s];
    // A move or penalty still pending from the previous round must not be judged against the new
    // deal.
    watching_ = false;
    drawSeat_ = 0;
}

// Snapshot of everything a move may change. It has to be taken while the prompt is still open,
// since AfterFrame measures the play and any penalty draw against these values.
void TMauMauCheck::BeforeMove() {
    const TMauMauState& st = MauMauSt();
    seat_ = cg.gs.akspieler;
    hand_ = Count(seat_);
    discards_ = Count(kMauMauDiscards);
    stock_ = Count(kMauMauStock);
    promptCode_ = cg.gs.prompt.code;
    penaltyCounter_ = st.strafzaehler;
    wished_ = st.wunschfarbe;
    top_ = MauMauTopCard();
    watching_ = true;
}

bool TMauMauCheck::AfterFrame(std::string& fault) {
    if (cg.gs.phase < 4)
        return true;
    int cards = 0;
    for (int p = 1; p <= 13; ++p)
        cards += Count(p);
    // Piles are compared with the deck only while no card is in flight.
    if (cards != deck_ && FlightsInProgress == 0) {
        fault = std::to_string(cards) + " cards on the table instead of " + std::to_string(deck_);
        return false;
    }
    const TMauMauState& st = MauMauSt();
    // Counts a refill once, when the holding pile goes from empty to filled, however many frames
    // it stays filled.
    if (Count(kMauMauHolding) > 0 && !holding_)
        ++refills;
    holding_ = Count(kMauMauHolding) > 0;
    // Settles a penalty noted by the last block below in an earlier frame. It waits for the next
    // open prompt with no flights left, when the seat's hand has its final size, then clears
    // drawSeat_ so the draw is checked once.
    if (drawSeat_ > 0 && cg.gs.promptState == psAwaiting && FlightsInProgress == 0) {
        const int drawn = Count(drawSeat_) - drawHandBefore_;
        if (drawn != drawExpected_) {
            fault = "seat " + std::to_string(drawSeat_) + " drew " + std::to_string(drawn) + " penalty cards, not " +
                    std::to_string(drawExpected_);
            return false;
        }
        drawSeat_ = 0;
    }
    // The move is judged on the first frame after the prompt closes, and once per BeforeMove,
    // because watching_ is cleared here.
    if (!watching_ || cg.gs.promptState == psAwaiting)
        return true;
    watching_ = false;
    const TMoveRecord m = cg.gs.move;
    // The holding pile is added to the discards so that discards set aside for a refill still
    // count; the sum must have grown by exactly the one card played.
    if (m.kind == mkPlayCard && Count(kMauMauDiscards) + Count(kMauMauHolding) == discards_ + 1) {
        const TKarte c = MauMauTopCard();
        const int role = RoleOfRank(c.rank);
        // On a wish card the wished suit decides, not the suit lying there. With an eight on top
        // and suit 3 wished, any suit 3 card but the eight passes, and an eight of whatever suit
        // passes only with bubeaufbube set. On other cards rank or suit must match, or the card is
        // a wish.
        const bool onWish = RoleOfRank(top_.rank) == mmWish;
        bool ok = onWish ? (c.suit == wished_ && role != mmWish) || (role == mmWish && st.bubeaufbube)
                         : c.rank == top_.rank || c.suit == top_.suit || role == mmWish;
        // Prompts 31 and 32 narrow the choice further: the card must also carry the draw-two or
        // the sit-out role, on top of matching as above.
        if (promptCode_ == 31 && role != mmDrawTwo)
            ok = false;
        if (promptCode_ == 32 && role != mmSitOut)
            ok = false;
        if (!ok) {
            fault = "seat " + std::to_string(seat_) + " played " + Text(c) + " on " + Text(top_) + " (prompt " +
                    std::to_string(promptCode_) + ", wished " + std::to_string(wished_) + ")";
            return false;
        }
        ++cardsPlayed;
    }
    if (m.kind == mkAnswer && m.b == mmAnswerDraw && promptCode_ == 31) {
        // The stock refilled from the discards when it holds too few (all but the top card).
        const int want = 2 * penaltyCounter_;
        int available = stock_;
        if (stock_ < want && st.neumischen && stock_ + discards_ > 2 && discards_ >= 2)
            available += discards_ - 1;
        drawSeat_ = seat_;
        drawHandBefore_ = hand_;
        drawExpected_ = std::min(want, available);
        ++penalties;
    }
    return true;
}

// Scores come from the cards still in hand, so this must run before the table is cleared and while
// roundCounter still names the finished round.
bool TMauMauCheck::AfterRound(std::string& fault) {
    ++rounds;
    const TMauMauState& st = MauMauSt();
    if (st.zugzaehler > longestRound)
        longestRound = st.zugzaehler;
    const int r = cg.gs.roundCounter;
    const int n = SeatCount;
    int empty = 0, winner = 0, all = 0;
    for (int s = 1; s <= n; ++s) {
        all += HandPoints(s);
        if (Count(s) == 0) {
            ++empty;
            winner = s;
        }
    }
    if (winner == 0)
        ++noWinner;
    if (empty > 1) {
        fault = std::to_string(empty) + " seats without cards";
        return false;
    }
    for (int s = 1; s <= n; ++s) {
        int want = 0;
        // With hands worth 0, 59 and 10, positive scoring gives the winner 69 and the others 0;
        // otherwise the seats get 0, -59 and -10. If nobody went out, everyone must score 0.
        if (winner != 0)
            want = st.positivwertung ? (s == winner ? all : 0) : -HandPoints(s);
        const int points = cg.GetTableInt(r, s);
        if (points != want) {
            fault = "seat " + std::to_string(s) + " scored " + std::to_string(points) + ", the rules give " +
                    std::to_string(want) + (winner ? "" : " (nobody went out)");
            return false;
        }
        if (cg.gs.totals[s] != totals_[s] + points) {
            fault = "seat " + std::to_string(s) + "'s total " + std::to_string(cg.gs.totals[s]) + " is not " +
                    std::to_string(totals_[s]) + " + " + std::to_string(points);
            return false;
        }
    }
    return true;
}

// --- Schwimmen ------------------------------------------------------------------------------------
namespace {
// A hand's worth as a player counts it, in tenths: the best suit's pips (ace 11, faces and ten 10),
// three of a kind 30,5 with the setting (three aces 31).
int SwimWorth(int seat) {
    // Tenths keep 30,5 a whole number, 305, so worths can be compared exactly.
    const TSpieler& p = TablePile(seat);
    int best = 0;
    for (int suit = 1; suit <= 4; ++suit) {
        int sum = 0;
        for (int i = 1; i <= p.anzahl; ++i) {
            const TKarte c = p.slot(i).karte;
            if (c.suit != suit)
                continue;
            sum += c.rank == rkAce ? 11 : c.rank == rkSeven ? 7 : c.rank == rkEight ? 8 : c.rank == rkNine ? 9 : 10;
        }
        best = std::max(best, 10 * sum);
    }
    // Three kings are worth 100 by suit and rise to 305 here; three aces rise from 110 to 310, the
    // same value as a suited 31. The test for three cards comes first, so the slots are read only
    // for a full hand.
    if (SchwimmenSt().pasch && p.anzahl == 3 && p.slot(1).karte.rank == p.slot(2).karte.rank &&
        p.slot(2).karte.rank == p.slot(3).karte.rank)
        best = std::max(best, p.slot(1).karte.rank == rkAce ? 310 : 305);
    return best;
}
}  // namespace

void TSchwimmenCheck::DrawMatch(int seats) {
    TSchwimmenState& st = SchwimmenSt();
    SeatCount = seats >= 2 ? seats : Random(5) + 2;
    st.kartengeber = Random(7) + 1;
    st.positiv = static_cast<uint8_t>(Random(2));
    st.pasch = static_cast<uint8_t>(Random(2));
    st.alleTauschen = static_cast<uint8_t>(Random(2));
    st.opt.roundLimit = Random(4) + 1;
    st.opt.pointsLimit = 0;
}

void TSchwimmenCheck::RoundStarts() {
    for (int s = 1; s <= 6; ++s)
        totals_[s] = cg.gs.totals[s];
    thisRound_ = 0;
    awaiting_ = false;
    knocked_ = false;
    afterKnock_ = 0;
}

void TSchwimmenCheck::BeforeMove() {
    seat_ = cg.gs.akspieler;
    // AfterFrame sets knocked_ for the very move being judged, so the earlier value is kept to
    // tell a first knock from a second.
    knockedBefore_ = knocked_;
}

bool TSchwimmenCheck::AfterFrame(std::string& fault) {
    if (cg.gs.phase < 3)
        return true;
    if (FlightsInProgress == 0) {
        int cards = 0;
        for (int p : {1, 2, 3, 4, 5, 6, kSwimStock, kSwimMiddle, kSwimDiscards, kSwimAside})
            cards += Count(p);
        if (cards != 32) {
            fault = std::to_string(cards) + " cards on the table instead of 32";
            return false;
        }
    }
    const bool awaiting = cg.gs.promptState == psAwaiting;
    const int code = cg.gs.prompt.code;
    // True only on the frame where the turn prompt opens, so each turn is counted and checked
    // once.
    if (awaiting && !awaiting_ && code == swPromptTurn) {
        // A turn begins: three cards in every hand and in the middle.
        for (int s = 1; s <= SeatCount; ++s)
            if (Count(s) != 3) {
                fault = "seat " + std::to_string(s) + " holds " + std::to_string(Count(s)) + " cards between turns";
                return false;
            }
        if (Count(kSwimMiddle) != 3) {
            fault = "the middle holds " + std::to_string(Count(kSwimMiddle)) + " cards between turns";
            return false;
        }
        if (knocked_) {
            ++afterKnock_;
            // After a knock each other seat has one more turn: with four seats, turns 1 to 3 pass
            // and a fourth is a fault.
            if (afterKnock_ > SeatCount - 1) {
                fault = "turn " + std::to_string(afterKnock_) + " after the knock";
                return false;
            }
            if (cg.gs.prompt.answerCount > 0)
                for (int i = 1; i <= cg.gs.prompt.answerCount; ++i)
                    if (cg.gs.prompt.codes[i] == swAnswerKnock) {
                        fault = "a second knock is offered";
                        return false;
                    }
        }
        ++thisRound_;
        ++turns;
    }
    // The knock is taken when the prompt closes. The count restarts at 0, and the next turn prompt
    // makes it 1.
    if (!awaiting && awaiting_ && cg.gs.move.kind == mkAnswer && cg.gs.move.b == swAnswerKnock) {
        if (knockedBefore_) {
            fault = "seat " + std::to_string(seat_) + " knocked after a knock";
            return false;
        }
        knocked_ = true;
        afterKnock_ = 0;
        ++knocks;
    }
    if (Count(kSwimDiscards) > 0 && !middleToDiscards_)
        ++renewals;
    middleToDiscards_ = Count(kSwimDiscards) > 0;
    // Stored last, because both prompt tests above compare this frame with the one before.
    awaiting_ = awaiting;
    return true;
}

bool TSchwimmenCheck::AfterRound(std::string& fault) {
    ++rounds;
    longestRound = std::max(longestRound, thisRound_);
    const int n = SeatCount;
    // The starting values lie outside the possible worths at the low end, so the first seat always
    // sets low; the highest worth is 310.
    int worth[7] = {}, low = 1000, high = 0;
    bool has31 = false;
    for (int s = 1; s <= n; ++s) {
        worth[s] = SwimWorth(s);
        low = std::min(low, worth[s]);
        high = std::max(high, worth[s]);
        has31 = has31 || worth[s] == 310;
    }
    if (has31)
        ++thirtyOnes;
    // Without a 31 the showdown must follow exactly n - 1 turns after the knock. A 31 may end the
    // round at any point, even with no knock, so both tests are skipped.
    if (!has31 && knocked_ && afterKnock_ != n - 1) {
        fault = "the showdown came " + std::to_string(afterKnock_) + " turns after the knock, not " + std::to_string(n - 1);
        return false;
    }
    if (!has31 && !knocked_) {
        fault = "the round ended without a knock or a 31";
        return false;
    }
    const bool positive = SchwimmenSt().positiv != 0;
    const int r = cg.gs.roundCounter;
    for (int s = 1; s <= n; ++s) {
        // Ties share the result. Worths of 305, 200 and 200 score 1, 0, 0 with positive scoring,
        // and 0, -1, -1 without it.
        const int want = positive ? (worth[s] == high ? 1 : 0) : (worth[s] == low ? -1 : 0);
        const int points = cg.GetTableInt(r, s);
        if (points != want) {
            fault = "seat " + std::to_string(s) + " with " + std::to_string(worth[s]) + " scored " +
                    std::to_string(points) + ", the rules give " + std::to_string(want);
            return false;
        }
        if (cg.gs.totals[s] != totals_[s] + points) {
            fault = "seat " + std::to_string(s) + "'s total does not add up";
            return false;
        }
    }
    return true;
}

// --- The runner's plug-ins ------------------------------------------------------------------------
namespace {
// Mau-Mau and Schwimmen on the card table, both games registered, with the checks above; every
// round ends: one that reaches the turn cap (3000 and 300 turns unless --turn-cap is given) is
// going round in circles.
template <class TCheck>
class TSheddingSelfPlay : public TSelfPlayGame {
public:
    void Install(const TSelfPlayOptions&) override {
        InstallTableEngine();
        maumau::Register();
        schwimmen::Register();
        InstantFlights = true;
    }
    void DrawMatch(const TSelfPlayRun& run) override { check_.DrawMatch(run.options.DrawnSeats()); }
    void RoundStarts(const TSelfPlayRun&, bool) override { check_.RoundStarts(); }
    bool BeforeTurn(const TSelfPlayRun& run) override {
        const int limit = run.options.turnCapGiven ? run.options.turnCap : DefaultTurnCap();
        // The cap applies only in phase 4. Returning false reports the round as stuck, after
        // printing the end of the protocol to show the last moves.
        if (cg.gs.phase != 4 || TurnsTaken() < limit)
            return true;
        std::fprintf(stderr, "selfplay: round %d (in match %d) did not end within %d turns\n", run.roundsPlayed + 1,
                     run.matchesPlayed + 1, limit);
        PrintProtocolTail(run.protocolFile, 8);
        return false;
    }
    void BeforeMove() override { check_.BeforeMove(); }
    bool CheckFrame(const TSelfPlayRun&, std::string& fault) override { return check_.AfterFrame(fault); }
    bool CheckRound(bool, std::string& fault) override { return check_.AfterRound(fault); }
    bool ConsistencyFails() const override { return true; }

protected:
    // The derived classes read the game's own turn counter here, so the cap does not depend on the
    // check's counting.
    virtual int TurnsTaken() const = 0;
    virtual int DefaultTurnCap() const = 0;
    TCheck check_;
};

class TMauMauSelfPlay : public TSheddingSelfPlay<TMauMauCheck> {
    int TurnsTaken() const override { return MauMauSt().zugzaehler; }
    int DefaultTurnCap() const override { return 3000; }
    void Report(const TSelfPlayRun&) override {
        std::printf(
            "selfplay: %d cards played and %d penalties checked, %d stocks refilled, %d rounds "
            "without a winner; longest round %d turns\n",
            check_.cardsPlayed, check_.penalties, check_.refills, check_.noWinner, check_.longestRound);
    }
};

class TSchwimmenSelfPlay : public TSheddingSelfPlay<TSchwimmenCheck> {
    int TurnsTaken() const override { return SchwimmenSt().turnsThisRound; }
    int DefaultTurnCap() const override { return 300; }
    void Report(const TSelfPlayRun&) override {
        std::printf(
            "selfplay: %d turns, %d knocks, %d rounds ended by 31, %d middles renewed; longest "
            "round %d turns\n",
            check_.turns, check_.knocks, check_.thirtyOnes, check_.renewals, check_.longestRound);
    }
};
}  // namespace

// The plug-in classes are local to this unit, so the runner obtains them through these two
// functions and owns the result.
std::unique_ptr<TSelfPlayGame> NewMauMauSelfPlay() {
    return std::make_unique<TMauMauSelfPlay>();
}
std::unique_ptr<TSelfPlayGame> NewSchwimmenSelfPlay() {
    return std::make_unique<TSchwimmenSelfPlay>();
}
