#include "games/casino/poker_cases.h"
