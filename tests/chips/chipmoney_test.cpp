// Chip amounts written as money in the three currencies, and the running game picking its currency.
#include "games/casino/chipmoney.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/controller.h"
#include "core/results.h"
#include "framework/gametypes.h"

namespace {

const std::string kEuro = "\x80";  // Windows-1252
const std::string kDollar = std::string("$\x1A");

TEST(ChipMoney, AmountsInEachCurrency) {
    struct Case {
        int currency;
        int amount;
        bool plus;
        std::string text;
    };
    const Case cases[] = {
        // Euro coins: one unit is two cents.
        {kCurrencyEuroCoins, 100, false, "2,00 " + kEuro},
        {kCurrencyEuroCoins, 201, false, "4,02 " + kEuro},
        {kCurrencyEuroCoins, 255, false, "5,10 " + kEuro},
        {kCurrencyEuroCoins, 3, false, "6 ct"},
        {kCurrencyEuroCoins, 50, false, "1,00 " + kEuro},
        {kCurrencyEuroCoins, 49, false, "98 ct"},
        {kCurrencyEuroCoins, 0, false, "0 ct"},
        {kCurrencyEuroCoins, 0, true, "0 ct"},
        {kCurrencyEuroCoins, -3, false, "- 6 ct"},
        {kCurrencyEuroCoins, -201, true, "- 4,02 " + kEuro},
        {kCurrencyEuroCoins, 3, true, "+6 ct"},
        {kCurrencyEuroCoins, 100, true, "+2,00 " + kEuro},
        // Euro chips: one unit is 25 euros.
        {kCurrencyEuroChips, 0, false, "0 " + kEuro},
        {kCurrencyEuroChips, 4, false, "100 " + kEuro},
        {kCurrencyEuroChips, 4, true, "+100 " + kEuro},
        {kCurrencyEuroChips, -40, true, "- 1000 " + kEuro},
        // Dollar chips: one unit is 25 dollars, behind the dollar sign and its gap.
        {kCurrencyDollarChips, 0, false, kDollar + "0"},
        {kCurrencyDollarChips, 0, true, kDollar + "0"},
        {kCurrencyDollarChips, 200, false, kDollar + "5000"},
        {kCurrencyDollarChips, 1, true, kDollar + "+25"},
        {kCurrencyDollarChips, -1, false, "- " + kDollar + "25"},
        // A setting outside 1..3 writes euro chips.
        {0, 2, false, "50 " + kEuro},
        {7, -2, true, "- 50 " + kEuro},
        // The extremes do not overflow.
        {kCurrencyEuroChips, INT_MAX, false, "53687091175 " + kEuro},
        {kCurrencyEuroCoins, INT_MIN, false, "- 42949672,96 " + kEuro},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatChipAmountIn(c.currency, c.amount, c.plus), c.text)
            << "currency " << c.currency << ", " << c.amount << (c.plus ? " with +" : "");
}

// Blackjack and Siebzehn und Vier write in Blackjack's currency, every other game in Poker's; the
// result texts ask through the result services.
TEST(ChipMoney, TheRunningGameChoosesTheCurrency) {
    const TChipCurrency saved = ChipCurrency();
    const uint8_t savedType = cg.gameType;
    ChipCurrency().poker = kCurrencyDollarChips;
    ChipCurrency().blackjack = kCurrencyEuroCoins;
    InstallChipMoney();
    const struct {
        uint8_t gameType;
        std::string text;
    } cases[] = {
        {gtPoker, kDollar + "75"},
        {gtBlackjack, "6 ct"},
        {gtSiebzehnUndVier, "6 ct"},
        {gtCanasta, kDollar + "75"},
    };
    for (const auto& c : cases) {
        cg.gameType = c.gameType;
        EXPECT_EQ(FormatChipAmount(3), c.text) << int(c.gameType);
        EXPECT_EQ(ChipAmountText(3), c.text) << int(c.gameType);
    }
    cg.gameType = gtPoker;
    EXPECT_EQ(FormatChipAmount(3, true), kDollar + "+75");
    cg.gameType = savedType;
    ChipCurrency() = saved;
    ResultServices().FormatChipAmount = nullptr;
}

}  // namespace
