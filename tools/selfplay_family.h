// The self-play runner's checks of the family games, written from the rules as a player knows them
// and looking only at the card table and the controller's results: the deck stays complete, every
// battle of War goes to the higher card and every war to its tie, every pair Old Maid lays down is
// a pair, and a round's points reach the match totals.
#ifndef ZZ_TOOLS_SELFPLAY_FAMILY_H
#define ZZ_TOOLS_SELFPLAY_FAMILY_H

#include <string>
#include <utility>
#include <vector>

#include "core/cards.h"

#include "framework/gametypes.h"

class TFamilyCheck {
public:
    explicit TFamilyCheck(int gameType) : gameType_(gameType) {}
    // The options of a new match, drawn as a player could set them.
    void DrawMatch(int seats);
    void RoundStarts();
    // Instead of RoundStarts for a round loaded in its middle, with the totals at the round's start
    // (from seat 1 on): Hearts takes the tricks played, the trick in the middle and the hands from
    // the table as it stands.
    void RoundResumes(const int totals[6]);
    bool AfterFrame(std::string& fault);
    bool AfterRound(std::string& fault);
    // Before the move of the seat on turn: what the prompt offers.
    void BeforeMove();

    int rounds = 0;
    int longestRound = 0;  // War: battles; Old Maid: draws
    int battles = 0;
    int wars = 0;
    int pairs = 0;
    int questions = 0;  // Go Fish: questions checked
    int books = 0;
    int tricks = 0;     // Hearts: tricks and cards checked, passes checked, the special rounds
    int cardsPlayed = 0;
    int passes = 0;
    int moons = 0, suns = 0;

private:
    int Cards() const;
    bool WarFrame(std::string& fault);
    bool OldMaidFrame(std::string& fault);
    // Go Fish and Hearts
    bool GoFishFrame(std::string& fault);
    bool GoFishRound(std::string& fault);
    bool HeartsFrame(std::string& fault);
    bool HeartsRound(std::string& fault);

    int gameType_;
    int deck_ = 0;
    int thisRound_ = 0;
    int battle_[3] = {};     // War: the battle piles' counts at the last frame
    int topRank_[3] = {};    // War: their top cards' order values
    int discards_[7] = {};   // Old Maid: each seat's discard pile at the last frame
    int totals_[7] = {};     // the match totals before the round
    int wonBefore_[3] = {};  // War: the won piles and hands at the last frame
    int handBefore_[3] = {};
    int warsBySeat_[3] = {};
    std::string promptFault_;
    // Go Fish: the question last checked and the step at the last frame.
    int askedSeat_ = 0, askedRank_ = 0, asker_ = 0, stepBefore_ = 0;
    bool questionChecked_ = false;
    // Hearts: each seat's hand and the middle as the last look saw them, the current trick as
    // checked (seat and card), the seat that must lead next (0: the holder of the two of clubs),
    // the cards and tricks checked in this round, and the passes laid down.
    std::vector<TKarte> handSeen_[5];
    std::vector<TKarte> middleSeen_;
    std::vector<std::pair<int, TKarte>> trick_;
    int leader_ = 0;
    int roundCards_ = 0, roundTricks_ = 0;
    bool broken_ = false;
    bool passesSeen_ = false, passesChecked_ = false;
    void HeartsLook();
    bool HeartsPlays(std::string& fault);
    std::vector<TKarte> passed_[5];
};

#endif
