#include "tools/playshot_schnapsen.h"

#include "core/controller.h"
#include "games/trick/schnapsen.h"
#include "table/glu.h"
#include "tools/playshot_prompt.h"

using namespace playshotprompt;

TSchnapsenChoice TSchnapsenScript::Choose() {
    TSchnapsenChoice c;
    if (Offers(kSnpExchangeTrump)) {
        ++exchanges;
        c.answer = kSnpExchangeTrump;
        return c;
    }
    TSpieler& hand = spi(1);
    const bool leading = spi(kSnpTrick).anzahl == 0;
    if (leading) {
        handsyncfromcards(hand);
        for (int i = 1; i <= hand.anzahl; ++i)
            if (SchnapsenMarriagePartner(hand.hand, i) > 0) {
                ++marriages;
                c.card = i;
                c.marriage = true;
                return c;
            }
    }
    // Closing once the seat has a trick or two, so that the closed talon is seen in play.
    if (Offers(kSnpCloseTalon) && !closedThisGame && spi(7).anzahl >= 4) {
        ++closings;
        closedThisGame = true;
        c.answer = kSnpCloseTalon;
        return c;
    }
    c.card = FirstSelectableCard();
    return c;
}
