#include "games/casino/pokerki.h"
