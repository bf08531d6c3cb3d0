#include "games/casino/poker_win.h"
