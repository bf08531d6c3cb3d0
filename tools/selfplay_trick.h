// What the self-play checks of the four-seat trick games (Schafkopf, Jass) share: they look at the
// same card table (hands 1 to 4, won tricks in piles 7 to 10, the deck in 11, the trick in 12), find
// the seat each card on the trick came from, ask the game's rule whether it was allowed, count the
// deal's tricks and keep the seats' totals from the deal's start.
#ifndef ZZ_TOOLS_SELFPLAY_TRICK_H
#define ZZ_TOOLS_SELFPLAY_TRICK_H

#include <functional>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/controller.h"
#include "tools/selfplay_plugin.h"

class TTrickWatch {
public:
    // Whether `played` was allowed to a seat holding `hand` (with it) after the trick's cards
    // `before`; false with the reason.
    using TAllowed = std::function<bool(TKarte played, const std::vector<TKarte>& hand,
                                        const std::vector<TKarte>& before, std::string& why)>;
    // A card's value in the game being played.
    using TValue = std::function<int(TKarte)>;

    // `dealTricks`: the tricks a deal has when played out.
    explicit TTrickWatch(int dealTricks) : dealTricks_(dealTricks) {}

    // At the start of each deal, after the controller has selected it.
    void DealStarts();
    // Instead of DealStarts for a deal loaded in its middle: the tricks, the trick in the middle and
    // the hands as the table holds them, and the seats' totals at the deal's start (`totals`, from
    // seat 1 on) as the saving run kept them.
    void DealResumes(const int totals[4]);
    // After every frame: the card newly put on the trick came from a hand and was allowed (`game`
    // names the game in the fault's text), and the deal has no more tricks than it may; false with
    // the fault.
    bool AfterFrame(int game, const TAllowed& allowed, std::string& fault);

    // The cards on the whole table and their value.
    static void TableCards(const TValue& value, int& cards, int& sum);
    // The value of the cards in the won-trick piles.
    static int WonValue(const TValue& value);
    // How far seat `seat`'s total moved since the deal started.
    int TotalChange(int seat) const;
    int TricksThisDeal() const { return tricksThisDeal_; }

    int tricksPlayed = 0;  // over the whole run

private:
    int dealTricks_;
    int tricksThisDeal_ = 0;
    int wonCards_ = 0;
    int trickCount_ = 0;
    int totals_[4] = {};
    std::vector<TKarte> hands_[4];  // the seats' hands at the last frame without flights
    std::vector<TKarte> trick_;     // the cards of the trick in the middle, in their order
};

// Schafkopf's and Doppelkopf's computer seats (not those playing the random move) answer every
// question in the frame it is asked, with one of the codes offered; their slowest bidding (hand)
// evaluation, card choice and other answer are timed apart.
class TAnswerWatch {
public:
    explicit TAnswerWatch(bool doppelkopf) : doppelkopf_(doppelkopf) {}
    // The move hook and the computer move of the played game (`e`) wrapped.
    void Wrap(TGameEntries& e);
    void BeforeAITurn(const TSelfPlayRun& run, bool computerOnTurn);
    // False when the seat left its question open or answered outside the offered codes.
    bool AfterAITurn(const TSelfPlayRun& run, int seatBefore);

    double bidMs = 0, cardMs = 0, otherMs = 0;

private:
    bool doppelkopf_;
    bool asked_ = false;
    bool mayAnnounce_ = false;  // Doppelkopf: the seat's party may make its next announcement
    TPromptRecord prompt_;
    TMoveRecord move_;    // the last move submitted, as the move hook saw it
    int openFrames_ = 0;  // frames a computer seat's question has stayed open
};

// Seats 1 to 4's totals at the round's start, for a deal's check loaded in its middle.
void FourStartTotals(const TSelfPlayRun& run, int (&totals)[4]);

// A four-seat trick game's check of the deal started, or taken up from the table for a deal loaded
// in its middle (`resumed`).
template <class TCheck>
void StartDealCheck(TCheck& check, const TSelfPlayRun& run, bool resumed) {
    int totals[4];
    FourStartTotals(run, totals);
    if (resumed)
        check.DealResumes(totals);
    else
        check.DealStarts();
}

// The plug-ins of Schafkopf and Doppelkopf share the answers' check and the figures per level.
class TAskingTrickSelfPlay : public TSelfPlayGame {
public:
    explicit TAskingTrickSelfPlay(bool doppelkopf) : answers_(doppelkopf) {}
    void WrapSeatMove(TGameEntries& e) override { answers_.Wrap(e); }
    void BeforeAITurn(const TSelfPlayRun& run, bool computerOnTurn) override {
        answers_.BeforeAITurn(run, computerOnTurn);
    }
    bool AfterAITurn(const TSelfPlayRun& run, int seatBefore) override { return answers_.AfterAITurn(run, seatBefore); }
    void MatchEnds(const TSelfPlayRun& run, int best) override { levels_.MatchEnds(run, 4, best); }
    bool ConsistencyFails() const override { return true; }

protected:
    TAnswerWatch answers_;
    TLevelTally levels_;
};

#endif
