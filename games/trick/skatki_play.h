// Skat's computer player at the card: the card a computer seat plays to the current trick. The
// seat first builds a picture of the other two hands from the cards it has not seen, the voids the
// play has shown and, as a defender, the bidding; then it leads or follows by fixed rules. Its
// character ("krafe", "wafe", "wahrs": percentages) makes it now and then play by force, skip its
// reasoning about voids, or trust its picture instead of looking closer.
//
// "ki" (künstliche Intelligenz) marks the computer player's units; "spielt a" reads "plays a
// card"; "Vorhand" is the seat that leads.
#ifndef ZZ_GAMES_TRICK_SKATKI_PLAY_H
#define ZZ_GAMES_TRICK_SKATKI_PLAY_H

#include "core/cards.h"
#include "games/trick/skat.h"

namespace skatki {

// The card the seat plays to the current trick; always one of its playable cards.
TKarte spielta(int seat);

// The picture a seat makes of the two other hands: `left` the next seat's, `right` the one after.
struct TSkatPicture {
    int leftSeat = 0, rightSeat = 0;
    THand left, right;
};
// Builds the seat's picture as the play stands (it draws from the random source).
TSkatPicture skatpicture(int seat);

// How many of m unseen trumps a defender expects in the declarer's hand after the final bid.
int skatdeclarertrumps(int unseenTrumps, int bid);

// The lead in suit games and Grand, against the seat's picture.
TKarte vorhand(int seat, const TSkatPicture& picture);
// The lead in Null and Ramsch; an empty card when no rule chose one.
TKarte skatnullead(int seat, const TSkatPicture& picture);

// The neighbouring card in the current game's order, within the trumps (the Unter by suit, then
// the trump suit) or within a plain suit; an empty card at the group's end.
TKarte skatnexthigher(TKarte card);
TKarte skatnextlower(TKarte card);

// The cards of a hand that follow the current trick's lead: of a given hand (the whole hand when
// none follows), of seat n's hand with that fallback, and of seat n's hand without it.
using ::skatplayable;
THand skatplayable(int seat);
THand skatfollowing(int seat);

// True with the seat's "wahrs" percentage: the seat judges by its picture rather than the cards.
bool skatwahrs(int seat);

// The least useful of the seat's losing cards: the one fewest of the opponents' cards lie under.
TKarte skatleastuseful(int seat, const THand& losing);

// A follow routine's choice, checked: a card that is not among the playable ones is logged as
// "FALSCHE KARTE GESPIELT!" and `best` (a playable card) is played instead.
TKarte skatcheckedchoice(TKarte choice, const THand& playable, TKarte best);

// Records what a card played by the seat shows the others: a failure to follow marks the seat void
// in the led group, and a high card thrown without winning the trick makes the seat's opponents
// believe it holds no more of that group. Called for every card before it joins the trick.
void skatnoteplayed(int seat, TKarte card);
// Clears the record of voids (at the start of a game's play).
void skatclearvoids();

}  // namespace skatki

#endif
