/*
 * Turns a count of chip units into money text: the game type picks one of two stored settings, and
 * that setting picks the unit's worth and the layout.
 */
#include "games/casino/chipmoney.h"

#include <cstdlib>

#include "core/controller.h"
#include "core/results.h"
#include "framework/gametypes.h"

namespace {
const char kEuroSign = '\x80';     // "€" in Windows-1252
const char kDollarSpace = '\x1A';  // the bitmap font's narrow gap after the dollar sign
}  // namespace

// Returned by reference: a write through it changes the amounts formatted afterwards.
TChipCurrency& ChipCurrency() {
    static TChipCurrency currency;
    return currency;
}

int32_t ChipCurrencySetting(int gameType) {
    const TChipCurrency& c = ChipCurrency();
    return gameType == gtBlackjack || gameType == gtSiebzehnUndVier ? c.blackjack : c.poker;
}

std::string FormatChipAmountIn(int32_t currency, int amount, bool plus) {
    // In 64 bits, so that the most negative amount and amount x 25 cannot overflow.
    const int64_t size = std::llabs(static_cast<long long>(amount));
    const std::string sign = plus && amount > 0 ? "+" : "";
    std::string text;
    if (currency == kCurrencyDollarChips) {
        text = std::string("$") + kDollarSpace + sign + std::to_string(size * 25);
    } else if (currency == kCurrencyEuroCoins) {
        // 75 units make 150 cents, written "1,50 €"; 49 units stay below one euro and read "98
        // ct".
        const int64_t cents = size * 2;
        const int64_t euros = cents / 100, rest = cents % 100;
        if (euros > 0)
            text = sign + std::to_string(euros) + "," + (rest < 10 ? "0" : "") + std::to_string(rest) + " " + kEuroSign;
        else
            text = sign + std::to_string(rest) + " ct";
    } else {
        text = sign + std::to_string(size * 25) + " " + kEuroSign;
    }
    // The minus precedes the finished text, dollar sign included, whereas a plus stands directly
    // before the digits.
    return amount < 0 ? "- " + text : text;
}

std::string FormatChipAmount(int amount, bool plus) {
    return FormatChipAmountIn(ChipCurrencySetting(cg.gameType), amount, plus);
}

void InstallChipMoney() {
    // The lambda leaves plus at false and looks the currency up on each call.
    ResultServices().FormatChipAmount = [](int amount) { return FormatChipAmount(amount); };
}
