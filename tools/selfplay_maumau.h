// The self-play runner's checks of Mau-Mau and Schwimmen, written from the rules as a player knows
// them and looking only at the card table and the controller's results: no card is lost, every
// card played fits the discard pile, every penalty draws what it costs, and a round's points are
// the card points the rules give.
#ifndef ZZ_TOOLS_SELFPLAY_MAUMAU_H
#define ZZ_TOOLS_SELFPLAY_MAUMAU_H

#include <string>

#include "core/cards.h"

class TMauMauCheck {
public:
    // The options of a new match, drawn as a player could set them.
    void DrawMatch(int seats);
    void RoundStarts();
    // Before the computer player of the seat on turn moves.
    void BeforeMove();
    // After the frame in which it moved.
    bool AfterFrame(std::string& fault);
    bool AfterRound(std::string& fault);

    int rounds = 0;
    int cardsPlayed = 0;
    int penalties = 0;
    int refills = 0;   // stocks refilled from the discards
    int noWinner = 0;  // rounds that everyone passed
    int longestRound = 0;  // turns

private:
    int deck_ = 0;
    int totals_[7] = {};
    // The move being watched: the seat, its hand and the discard pile before it.
    int seat_ = 0;
    int hand_ = 0;
    int discards_ = 0;
    int stock_ = 0;
    int promptCode_ = 0;
    int penaltyCounter_ = 0;
    int wished_ = 0;
    TKarte top_{};
    bool watching_ = false;
    bool holding_ = false;
    int drawSeat_ = 0;      // a penalty draw whose cards are counted at the next prompt
    int drawExpected_ = 0;
    int drawHandBefore_ = 0;
};

class TSchwimmenCheck {
public:
    void DrawMatch(int seats);
    void RoundStarts();
    void BeforeMove();
    bool AfterFrame(std::string& fault);
    bool AfterRound(std::string& fault);

    int rounds = 0;
    int turns = 0;
    int knocks = 0;
    int thirtyOnes = 0;
    int renewals = 0;
    int longestRound = 0;  // turns

private:
    int thisRound_ = 0;
    int totals_[7] = {};
    bool awaiting_ = false;
    int seat_ = 0;
    bool knockedBefore_ = false;
    bool knocked_ = false;
    int afterKnock_ = 0;  // turns begun since the knock
    bool middleToDiscards_ = false;
};

#endif
