#include "games/games.h"

#include "games/canasta/canasta.h"
#include "games/canasta/romme.h"
#include "games/casino/blackjack.h"
#include "games/casino/poker.h"
#include "games/family/gofish.h"
#include "games/family/hearts.h"
#include "games/family/maumau.h"
#include "games/family/oldmaid.h"
#include "games/family/schwimmen.h"
#include "games/family/war.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/jass.h"
#include "games/trick/schafkopf.h"
#include "games/trick/schnapsen.h"
#include "games/trick/skat.h"

void RegisterGames() {
    canasta::Register();
    romme::Register();
    schnapsen::Register();
    schafkopf::Register();
    jass::Register();
    doppelkopf::Register();
    skat::Register();
    war::Register();
    oldmaid::Register();
    // Go Fish and Hearts
    gofish::Register();
    hearts::Register();
    // Mau-Mau and Schwimmen
    maumau::Register();
    schwimmen::Register();
    // Blackjack and Siebzehn und Vier
    blackjack::Register();
    // Texas Hold'em in No Limit, Pot Limit and Split Limit
    poker::Register();
}
