// Money in the casino games: which currency Poker and Blackjack write their amounts in, and an
// amount of chip units written as money. One unit is 25 dollars, 25 euros or 2 euro cents.
#ifndef ZZ_GAMES_CASINO_CHIPMONEY_H
#define ZZ_GAMES_CASINO_CHIPMONEY_H

#include <cstdint>
#include <string>

// The currency settings of the "Spielwährung" lists: 1 "Euromünzen" (euro coins), 2 "Chips (Euro)",
// 3 "Chips (Dollar)". Poker keeps one, Blackjack and Siebzehn und Vier share the other.
enum : int32_t { kCurrencyEuroCoins = 1, kCurrencyEuroChips = 2, kCurrencyDollarChips = 3 };
struct TChipCurrency {
    int32_t poker = kCurrencyEuroCoins;
    int32_t blackjack = kCurrencyEuroCoins;
};
TChipCurrency& ChipCurrency();

// The setting a game of this type writes its money in: Blackjack's for types 9 and 11, else Poker's.
int32_t ChipCurrencySetting(int gameType);

// An amount of chip units as money in the running game's currency. With plus a positive amount
// gets a "+"; a negative one is written as its size after "- ". Windows-1252, as all texts.
std::string FormatChipAmount(int amount, bool plus = false);
// The same in a given currency setting (any value other than 1 and 3 writes euro chips).
std::string FormatChipAmountIn(int32_t currency, int amount, bool plus);

// Lets the result texts write chip amounts as money.
void InstallChipMoney();

#endif
