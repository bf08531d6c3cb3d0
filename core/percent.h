// The percentage text of a ratio, with a fixed number of decimals cut off (not rounded): the
// statistics of Doppelkopf's party guesses and the poker computer player's texts share it.
#ifndef ZZ_CORE_PERCENT_H
#define ZZ_CORE_PERCENT_H

#include <string>

// "33.33%" for (1, 3, 2); a divisor of 0 or less gives 0 for both parts ("0.00%").
std::string formatpercent(int a, int b, int decimals);

#endif
