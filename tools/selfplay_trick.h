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

#endif
