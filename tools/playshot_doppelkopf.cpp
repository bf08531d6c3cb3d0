#include "tools/playshot_doppelkopf.h"

#include "core/controller.h"
#include "games/trick/doppelkopf.h"
#include "table/glu.h"

namespace {
bool Offers(int code) {
    for (int k = 1; k <= cg.gs.prompt.answerCount && k <= 8; ++k)
        if (cg.gs.prompt.codes[k] == code)
            return true;
    return false;
}

// The suit seat 1 holds most cards of, queens and jacks aside (the first on a tie).
int LongestSuit() {
    int count[5] = {};
    const TSpieler& hand = spi(1);
    for (int i = 1; i <= hand.anzahl; ++i) {
        const TKarte k = hand.slot(i).karte;
        if (k.rank != rkQueen && k.rank != rkJack && k.suit >= 1 && k.suit <= 4)
            ++count[k.suit];
    }
    int best = 1;
    for (int s = 2; s <= 4; ++s)
        if (count[s] > count[best])
            best = s;
    return best;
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
    const TSpieler& hand = spi(1);
    for (int i = 1; i <= hand.anzahl && c.card == 0; ++i)
        if (GameCardSelectable(hand.slot(i)))
            c.card = i;
    return c;
}
