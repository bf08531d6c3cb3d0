#include "tools/playshot_schnapsen.h"

#include "core/controller.h"
#include "games/trick/schnapsen.h"
#include "table/glu.h"

namespace {
bool Offers(int code) {
    for (int k = 1; k <= cg.gs.prompt.answerCount; ++k)
        if (cg.gs.prompt.codes[k] == code)
            return true;
    return false;
}
}  // namespace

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
    for (int i = 1; i <= hand.anzahl; ++i)
        if (GameCardSelectable(hand.slot(i))) {
            c.card = i;
            return c;
        }
    return c;
}
