// The game types of the program, numbered as the controller's first field stores them. They live
// down here because the framework's window frames and layout hooks tell a few games apart too.
#ifndef ZZ_FRAMEWORK_GAMETYPES_H
#define ZZ_FRAMEWORK_GAMETYPES_H

#include <cstdint>

enum : uint8_t {
    gtMauMau = 0,
    gtSkat = 1,
    gtSchwimmen = 2,
    gtRomme = 3,
    gtCanasta = 4,  // Zurizud
    gtDoppelkopf = 5,
    gtSchafkopf = 6,
    gtSchnapsen = 7,
    gtPoker = 8,
    gtBlackjack = 9,
    gtSechsundsechzig = 10,  // played as Schnapsen
    gtSiebzehnUndVier = 11,  // played as Blackjack
    gtJass = 12,
    gtHearts = 13,
    gtGinRummy = 14,  // played as Rommé
    gtWar = 15,
    gtGoFish = 16,
    gtOldMaid = 17,
};
constexpr int kGameTypes = 18;

#endif
