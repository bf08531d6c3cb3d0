#include "tools/playshot_doppelkopf.h"

#include "core/controller.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/doppelkopfki.h"
#include "table/glu.h"
#include "tools/playshot_prompt.h"

namespace {
using playshotprompt::Offers;

// The suit seat 1 holds most cards of, queens and jacks aside (the first on a tie).
int LongestSuit() {
    return playshotprompt::LongestSuitBesides({rkQueen, rkJack});
}
}  // namespace

TDoppelkopfChoice TDoppelkopfScript::Choose() {
    TDoppelkopfChoice c;
    c.press = true;
    switch (cg.gs.prompt.code) {
        case kDkAskReservation:
            // Until a solo of its own was played: another seat's later solo reservation may take the game.
            c.answer = solos == 0 && Offers(dkaVorbehalt) ? dkaVorbehalt : dkaGesund;
            reservations += c.answer == dkaVorbehalt ? 1 : 0;
            return c;
        case kDkAskReservationKind:
            c.answer = dkaSolo;
            return c;
        case kDkAskSolo:
            c.answer = Offers(LongestSuit()) ? LongestSuit() : cg.gs.prompt.codes[1];
            ++solos;
            return c;
        case kDkAskAnnouncement:
            c.answer = announcements == 0 && Offers(dkaAnnounce) ? dkaAnnounce : dkaNoAnnounce;
            announcements += c.answer == dkaAnnounce ? 1 : 0;
            return c;
        default:
            break;
    }
    c.press = false;
    // The card the computer player would play for the seat, else the first the game accepts.
    UseTrumpRules(&DoppelkopfTrumpRules());
    PrepareView(1);
    const TKarte chosen = ChooseCard();
    const TSpieler& hand = spi(1);
    for (int i = 1; i <= hand.anzahl; ++i)
        if (GameCardSelectable(hand.slot(i)) && (c.card == 0 || ksame(hand.slot(i).karte, chosen)))
            c.card = i;
    return c;
}
