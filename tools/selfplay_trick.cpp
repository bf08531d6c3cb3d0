/*
 * Follows four-seat trick games from frame to frame and watches how their computer seats answer.
 * The trick watch compares pile sizes and hands with remembered ones to find who played a card,
 * and leaves the judgement to a rule passed in by the game. The answer watch hooks into the move
 * entries, notes the question before a computer turn and afterwards compares it with the move
 * submitted. Both depend on order: a deal's start comes before its frames, and the note before the
 * turn it belongs to.
 */
#include "tools/selfplay_trick.h"

#include <algorithm>
#include <cstdio>

#include "core/controller.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/schafkopf.h"
#include "table/glu.h"
#include "tools/selfplay_cards.h"
#include "tools/selfplay_measure.h"
#include "tools/selfplay_plugin.h"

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

// Seats count from 1 in the controller but from 0 in the arrays here. The empty hands are filled
// by the first frame without flights.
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
    // This also saves the controller's present totals, which the loop below replaces with those
    // from the deal's start.
    DealStarts();
    for (int p : kWonPiles)
        wonCards_ += Count(p);
    // Four cards make a trick, so 12 won cards mean 3 tricks already played.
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
        // A seat is found by its number of copies going down, not by merely having held the card.
        // If seats 1 and 3 each hold one copy and seat 3 plays it, seat 1 stays at 1 while seat 3
        // drops from 1 to 0.
        for (int s = 1; s <= 4; ++s)
            if (Copies(hands_[s - 1], played) > Copies(Hand(s), played))
                seat = s;
        if (seat == 0) {
            fault = "card " + Text(played) + " reached the trick from no hand";
            return false;
        }
        std::string why;
        // The rule sees the hand with the played card still in it and the trick without it, so the
        // card is added to `trick_` afterwards.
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
        // The division allows for several tricks in one frame: going from 8 to 16 won cards adds
        // two.
        tricksThisDeal_ += (won - wonCards_) / 4;
        tricksPlayed += (won - wonCards_) / 4;
        if (tricksThisDeal_ > dealTricks_) {
            fault = std::to_string(tricksThisDeal_) + " tricks in one deal";
            return false;
        }
    }
    wonCards_ = won;
    // During a flight the older hands are kept, so the comparison above rests on a settled table.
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

// `seat` counts from 1; the result is negative for a loss.
int TTrickWatch::TotalChange(int seat) const {
    return cg.gs.totals[seat] - totals_[seat - 1];
}

void TAnswerWatch::Wrap(TGameEntries& e) {
    // The existing hook may be empty and is then skipped, whereas the computer move wrapped below
    // is called without such a test and must be set.
    e.OnMove = [inner = e.OnMove, this](int kind, int a, int b) {
        move_.kind = static_cast<uint8_t>(kind);
        move_.b = static_cast<int16_t>(b);
        if (inner)
            inner(kind, a, b);
    };
    e.AIMove = [inner = e.AIMove, this] {
        // The kind of turn is settled before the move, which can change the prompt. Bidding takes
        // precedence over a card, and the rest goes to `otherMs`.
        const bool bid =
            cg.gs.prompt.questionOpen && cg.gs.prompt.code == (doppelkopf_ ? int(kDkAskReservation) : int(kSkfAskBid));
        const bool card = (doppelkopf_ || !cg.gs.prompt.questionOpen) && cg.gs.prompt.playExpected;
        const double t0 = ThreadMs();
        inner();
        const double d = ThreadMs() - t0;
        double& slot = bid ? bidMs : card ? cardMs : otherMs;
        slot = std::max(slot, d);
    };
}

void TAnswerWatch::BeforeAITurn(const TSelfPlayRun& run, bool computerOnTurn) {
    asked_ = computerOnTurn && cg.gs.prompt.questionOpen && !run.RandomSeat(cg.gs.akspieler);
    // Asked before the turn, because the seat's own announcement may change the answer. The clamp
    // keeps the seat within the valid range when nobody is on turn.
    mayAnnounce_ = doppelkopf_ && doppelkopfcanannounce(std::clamp(cg.gs.akspieler, 1, kDkPlayers));
    prompt_ = cg.gs.prompt;
    move_ = TMoveRecord();
    // Marks that no move was made yet, so an old one cannot pass for this turn's answer.
    move_.kind = mkNone;
}

bool TAnswerWatch::AfterAITurn(const TSelfPlayRun& run, int seatBefore) {
    if (!asked_)
        return true;
    // A Doppelkopf seat that announced is asked the same question again.
    const bool open = cg.gs.promptState == psAwaiting && cg.gs.akspieler == seatBefore &&
                      cg.gs.prompt.code == prompt_.code && !(doppelkopf_ && move_.kind != mkNone);
    // One open frame is tolerated; a second in succession makes the check fail below.
    openFrames_ = open ? openFrames_ + 1 : 0;
    bool offered = false;
    for (int i = 1; i <= prompt_.answerCount && i <= 8; ++i)
        offered = offered || prompt_.codes[i] == move_.b;
    bool answered = move_.kind == mkAnswer && offered;
    if (doppelkopf_) {
        // Doppelkopf's card question may carry the announcement's button; the announcement round is
        // declined with the value 2, which no button has.
        const bool card = prompt_.code == kDkAskCard && move_.kind == mkPlayCard;
        const bool decline = prompt_.code == kDkAskAnnouncement && move_.kind == mkAnswer && move_.b == 2;
        const bool announces =
            move_.kind == mkAnswer &&
            (prompt_.code == kDkAskCard || (prompt_.code == kDkAskAnnouncement && move_.b == dkaAnnounce));
        // An announcement needs the right to it even if its code was offered, while declining with
        // 2 passes although no code matches.
        answered = (answered || card || decline) && (!announces || mayAnnounce_);
    }
    if (openFrames_ > 1 || (!open && !answered)) {
        std::fprintf(stderr, "selfplay: round %d: seat %d %s question %d (move %d/%d)\n", run.roundsPlayed + 1,
                     seatBefore, open ? "leaves open" : "answers outside the offered codes", prompt_.code, move_.kind,
                     move_.b);
        return false;
    }
    return true;
}

// Shifts seats 1 to 4 to indexes 0 to 3, the layout DealResumes expects.
void FourStartTotals(const TSelfPlayRun& run, int (&totals)[4]) {
    for (int s = 0; s < 4; ++s)
        totals[s] = run.roundStartTotals[s + 1];
}
