// The self-play runner's check of Schnapsen and Sechsundsechzig, written from the rules as a player
// knows them and looking only at the card table and the controller's results, never at the game's
// own unit: every card played to the trick was allowed to its player, the cards and their Augen
// stay complete, tricks are counted, and every game's result keeps the countdown rules.
#ifndef ZZ_TOOLS_SELFPLAY_SCHNAPSEN_H
#define ZZ_TOOLS_SELFPLAY_SCHNAPSEN_H

#include <string>
#include <vector>

#include "core/cards.h"

class TSchnapsenCheck {
public:
    explicit TSchnapsenCheck(bool sixtySix) : sixtySix_(sixtySix) {}
    // At the start of each game, after the controller has selected it.
    void GameStarts();
    // Instead of GameStarts for a game loaded in its middle: what was played before the load is
    // taken from the table as it stands, the trump suit and the closing from the loaded game.
    void GameResumes();
    // After every frame; false with the fault.
    bool AfterFrame(std::string& fault);
    // After a game's result has been counted; false with the fault.
    bool AfterGame(std::string& fault);
    // At the end of a match: the Bummerl the runner counted against the game's own.
    bool AfterMatch(int bummerl1, int bummerl2, std::string& fault);

    int tricksPlayed = 0;  // over the whole run
    int games = 0;

private:
    bool sixtySix_;
    int cards_ = 0;
    int tricksThisGame_ = 0;
    int wonCards_ = 0;
    int trickCount_ = 0;
    int trumpSuit_ = 0;
    bool closedSeen_ = false;
    int countdown_[2] = {};
    int bummerl_[2] = {};
    std::vector<TKarte> hands_[2];  // the seats' hands at the last frame without flights
};

#endif
