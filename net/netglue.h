// What the games and the controller use of a network game between hands and at the table: which
// seats are still in the game, the hand of the seat on turn sorted alike on every machine, the
// deck built and handed from the acting host to everyone, the state summaries ("checksums")
// compared after every hand, and the transfer loop that waits until every machine has finished
// the hand. Outside a network game every answer is the one of a local game.
#ifndef ZZ_NET_NETGLUE_H
#define ZZ_NET_NETGLUE_H

#include <functional>
#include <string>

#include "core/cards.h"

// What the glue needs of the main form; each entry is installed by the shell. Unset entries
// answer as noted (tests install their own).
struct TNetGlueServices {
    // One frame inside a wait (the main form's nested frame). Unset: the sockets are polled.
    std::function<void()> RunNestedFrame;
    std::function<bool()> Quitting;        // false
    std::function<void()> SkipNextFrame;   // the next frame leaves out its final drawing
    std::function<bool()> StandingsOpen;   // false
    // The host's notice that n machines differ, with the list of every seat's summary.
    std::function<void(int n, const std::string& list)> ShowChecksumMismatch;
};
TNetGlueServices& NetGlueServices();

// Seats (local numbering, 1 is the own seat).
bool NetSeatPresent(int localSeat);
bool NetSeatDropped(int localSeat);
bool NetHumansConnected();
int CountActivePlayers(bool onlyPresent);
int NetOccupiedSeats();
// What a seat's label shows of the network game in place of `name` (the seat's name as the label
// would show it); empty outside a started network game and while nothing is to be said:
// - the connection to the table was lost: a broken-ring mark (glyph 1) before the name;
// - the seat left the game: "f_ausgeschieden2";
// - between hands, while this machine waits for the others: "Warte auf Spieler" on the own seat,
//   a dot (glyph 4) on a seat whose machine has not reported yet, a tick (glyph 17) on one that has;
// - the seat owes a move: a cross (glyph 18), followed while a time limit runs by the character
//   100 + the percent of the limit left.
std::string NetSeatStatusText(int localSeat, const std::string& name);

// The hand of the seat on turn rebuilt from its card slots and sorted in the card order; written
// back to the slots unless told not to. Nothing outside a network game.
bool NetSortCurrentHand(bool noWriteBack);

// The stock (pile 11) of the current game type, shuffled: the game's own deck builder, else the 52
// cards two to ace.
void NetBuildDeck();
// Whether a card (rank and suit) belongs to the deck NetBuildDeck builds for the current game.
bool NetDeckHolds(const TKarte& card);

// The state summary of this machine: hands played, "_", the network seat on turn, "_", every
// network seat's total.
std::string BuildChecksumString();

// The between-hands step of a new hand: outside a network game it builds the deck; in one it
// waits for every machine (NetTransferSync), takes the acting host's deck and compares the
// summaries, then starts the next round.
bool NetFinishMove(bool newMatch);
void NetTransferSync(int mode);
void NetSeatSyncStatus();
void CompareChecksums();
void NetRefreshStandings();
// A seat the host gave back: the hands played, the seat on turn, the dealer and the totals the host
// sent take the place of this machine's (the start of its game first resets them); with done, the
// state is used up.
void NetApplyRejoinState(bool done);

// A pile text the acting host sent (network event 11): the own deck is built and the stock takes
// the host's order, only when the text holds exactly the cards of that deck. A refused text is
// logged and ends the network game as a lost connection does. False when refused.
bool NetReceivePile(const std::string& text);

#endif
