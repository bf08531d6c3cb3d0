// Blackjack and Siebzehn und Vier's rule book: card and hand values (soft aces, 17 und 4's own
// values), bust, blackjack and two aces, the dealer's drawing rule, the comparison with the dealer
// and the payout, the bet limits and steps, doubling, the shoe and elimination. Plain data in, no
// controller, table, chips or window behind it, so that the rules can be read and tested on their
// own. "variant" is true for Siebzehn und Vier (32 cards, jack 2, queen 3, king 4, the ace always
// 11, two aces win, a tie loses).
#ifndef ZZ_GAMES_CASINO_BLACKJACK_RULEBOOK_H
#define ZZ_GAMES_CASINO_BLACKJACK_RULEBOOK_H

#include <cstdint>
#include <vector>

#include "core/cards.h"

namespace blackjack {

constexpr int32_t kBlackjackNoLimit = 2147483647;  // the maximum bet "unbegrenzt"
constexpr int32_t kBlackjackNoRoundsLimit = 99999;
constexpr int kBlackjackNewShoeAfter = 39;    // used cards that call for a new shoe, whatever the decks
constexpr int32_t kBlackjackBrokeAt = 20000;  // a player holding this much breaks the bank

// The match settings.
struct TBlackjackSettings {
    int32_t roundsLimit = kBlackjackNoRoundsLimit;
    int32_t startCapital = 400;
    int32_t minBet = 2;
    int32_t maxBet = 20;
    uint8_t dealerSecondOpen = 0;
    uint8_t playersSecondOpen = 1;
    uint8_t hitSoft17 = 0;
    uint8_t twoAcesDouble = 0;  // Siebzehn und Vier only
    uint8_t doubling = 1;       // Blackjack only
    uint8_t newShoe = 0;        // a new shoe before every game
    int32_t decks = 1;          // 1..3
    int32_t dealerChange = -1;  // Siebzehn und Vier: -1, 3, 5 or 10; stored, nothing acts on it
    friend bool operator==(const TBlackjackSettings&, const TBlackjackSettings&) = default;
};

// --- Card and hand values ------------------------------------------------------------------------
// A card's value: an ace 11, or 1 when counted low (in the variant always 11); 0 for no card.
int BlackjackCardValue(TKarte card, bool variant, bool aceLow = false);
// The value of cards: mode -1 the game's value, mode 1 each ace low only when 11 would bust.
// Of the totals with none, one, two ... up to all of the aces low, the highest not over 21 wins,
// else the lowest. Two aces in the variant are 21.
int BlackjackCardsValue(const std::vector<TKarte>& cards, int mode, bool variant);
// A total over 21 is bust.
bool BlackjackBust(int total);
// Two cards worth 21 in Blackjack; never in the variant.
bool BlackjackCardsBlackjack(const std::vector<TKarte>& cards, bool variant);
// Exactly two aces in the variant; never in Blackjack.
bool BlackjackCardsTwoAces(const std::vector<TKarte>& cards, bool variant);
// Exactly an ace and a six.
bool BlackjackCardsSoft17(const std::vector<TKarte>& cards);
// The dealer draws below 17, and on exactly an ace and a six when it hits soft 17.
bool BlackjackDealerDraws(int total, bool soft17, bool hitSoft17);
// A doubled hand has taken its one card once it holds three.
bool BlackjackDoubledHandComplete(bool doubled, int cards);

// --- Comparison and payout -----------------------------------------------------------------------
// A hand's score against the other: its total, +1 for a blackjack, 0 when over 21.
int BlackjackScore(int total, bool blackjack);
// The result of a player's score g against the dealer's score h: 1 won, 0 push, -1 lost. In the
// variant a tie loses.
int BlackjackCompare(int g, int h, bool variant);
// What a won hand pays: a blackjack (bet div 2) x 3, two aces 2 x bet in the variant when the
// setting says so, else the bet.
int BlackjackPayout(int bet, bool blackjack, bool twoAces, bool variant, bool twoAcesDouble);
// A player's hand against the dealer's final total: the result (1 won, 0 push, -1 lost) and what
// the round gives the seat (+payout, 0 or -bet). Only for a hand that is not bust: a player who
// went bust lost its bet on its turn and is never compared (against a bust dealer it would "win").
struct TBlackjackOutcome {
    int result = 0;
    int amount = 0;
};
TBlackjackOutcome BlackjackOutcome(const std::vector<TKarte>& player, int bet, int dealerTotal, bool dealerBlackjack,
                                   bool variant, bool twoAcesDouble);

// --- Bets ------------------------------------------------------------------------------------------
// The bet tables: entry 1..6 (the variant 1..5) -> chip units; an entry outside the table gives
// `fallback`.
int BlackjackMinBetOption(int entry, bool variant, int fallback);
int BlackjackMaxBetOption(int entry, bool variant, int fallback);
// Raised to the minimum, cut to the maximum and to the stack; -1 when the stack cannot reach the
// minimum.
int BlackjackClampBetTo(int amount, int minBet, int maxBet, int stack);
// Doubling allowed, not the variant, the stack covers the bet once more, fewer than three cards.
bool BlackjackCanDoubleWith(const TBlackjackSettings& opt, bool variant, int stack, int bet, int cards);
// The bet buttons: 1 and 2 raise the bet by a small and a large step, 3 and 4 lower it (2 and 20
// units, in the variant 1 and 5); 0 for any other button.
int BlackjackBetButtonAmount(int button, bool variant);
// The proposed bet after a press of the button, clamped to the limits and the stack; a result that
// cannot reach the minimum leaves the proposal as it was.
int BlackjackProposalAfterButton(int proposed, int button, bool variant, int minBet, int maxBet, int stack);

// --- The shoe and the match --------------------------------------------------------------------------
// A new shoe is due at a new match, before every game when the setting says so, and once 39 cards
// or more were used since the shoe was built.
bool BlackjackShoeDueWith(bool newMatch, bool newShoeEveryGame, int usedCards);
// A player holding 20000 units or more breaks the bank.
bool BlackjackBreaksBank(int stack);
// The place shared by the players that drop out in one game (their stack below the minimum bet):
// the one after the players still playing.
int BlackjackEliminationPlace(int playersInMatch, int playersDropping);

}  // namespace blackjack

#endif
