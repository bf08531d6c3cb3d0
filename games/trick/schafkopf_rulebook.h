// Schafkopf's rule book: its rules over plain data passed in, with no controller, table or window
// behind them, so that they can be read and tested on their own. The game's code gathers the hands,
// tricks and game from its record and the table and asks these functions.
//
// Cards: rank codes 7, 8, 9, Unter (jack, rkJack), Ober (queen, rkQueen), König, Zehn, Sau (ace);
// suits 1 Eichel (acorns), 2 Gras (leaves), 3 Herz (hearts), 4 Schellen (bells).
#ifndef ZZ_GAMES_TRICK_SCHAFKOPF_RULEBOOK_H
#define ZZ_GAMES_TRICK_SCHAFKOPF_RULEBOOK_H

#include <cstdint>
#include <vector>

#include "core/cards.h"
#include "games/trick/trick_rulebook.h"

// Game type codes.
enum : uint8_t {
    skgNone = 0,       // no game decided
    skgSie = 1,        // "Sie": all four Ober and Unter in one hand
    skgFarbsolo = 2,   // suit solo
    skgWenz = 3,       // only the Unter are trumps
    skgGeier = 4,      // only the Ober are trumps
    skgFarbwenz = 5,   // Unter and a suit
    skgFarbgeier = 6,  // Ober and a suit
    skgBettel = 7,     // the declarer must take no trick
    skgRufspiel = 8,   // "called game": the declarer calls an ace, its holder is his partner
    skgRamsch = 9,     // nobody played: the seat with the most Augen loses
};

// Party codes of the party views.
enum : int { skpNone = 0, skpUndecided = 9, skpDeclarer = 10, skpOther = 11 };

namespace schafkopf {

// The card order, its places, trumps and following, as the German trick games share it.
using trick::Follows;
using trick::IsTrump;
using trick::Place;
using trick::TCardOrder;
using trick::TrumpList;

constexpr int kSeats = 4;

// The game being played: its type (skg...), its suit (the trump suit of a suit game, the called
// suit of a Rufspiel) and Tout (the declarer takes every trick).
struct TGame {
    int type = skgNone;
    int suit = 0;
    bool tout = false;
};

// The order of a game of `type` with `suit`: the Ober, then the Unter where they are trumps, then
// the trump suit (Herz in a Rufspiel, a Ramsch and before any game is set), then the plain suits;
// in Bettel the Zehn ranks below the Unter. Never reads or writes a global order.
TCardOrder GameOrder(int type, int suit);

// The rank of a game choice in the bidding (Sie 13 down to Rufspiel 1; Tout raises a solo); 0 for
// no game.
int GameRank(const TGame& game);
// The games the options offer besides the Wenz, Geier, Farbsolo and Rufspiel, which are always
// offered.
struct TOfferedGames {
    bool sie = true;
    bool farbgeier = true;
    bool farbwenz = true;
    bool bettel = true;
    bool tout = true;
};
// Whether no game on offer outranks `highest`, the highest bid so far; Sie is on offer only when
// some hand holds it (anySie).
bool NoHigherGame(const TOfferedGames& offered, bool anySie, const TGame& highest);
// Whether the hand holds all four Ober and all four Unter.
bool HasSie(const THand& hand);

// The seat n places on from seat (n may be negative); throws ERangeError for a seat outside 1..4.
int SeatAfter(int seat, int n);

// Whether `card` beats `best`, the best card of a trick so far: a higher trump, a trump on a plain
// card, or a higher card of best's plain suit. Throws ERangeError for a card outside the deck.
bool Beats(const TCardOrder& order, TKarte card, TKarte best);
// The seat that wins the trick; the first card's `hi` is the seat that led, the others follow in
// seat order. Of equal cards the first played wins. Throws ERangeError for an empty trick.
int TrickWinner(const TCardOrder& order, const THand& trick);
// The card of the hand that would win if the hand were a trick in its order.
TKarte BestCard(const TCardOrder& order, const THand& hand);

// What the called ace of a Rufspiel binds: the game and whether its suit was led already.
struct TPlayContext {
    TGame game;
    bool calledSuitLed = false;
};
// The cards of `hand` the seat may play to a trick led with `lead` (rank 0: the seat leads), in
// the hand's order. It follows suit when it can; the holder of the called ace leads no other card
// of its suit unless he holds four of them, plays the ace when its suit is led, and keeps it back
// while not following until its suit was led, unless it is his last card. Touches no pile.
THand PlayableCards(const TCardOrder& order, const TPlayContext& context, const THand& hand, TKarte lead);

// A card's Augen (card points): Sau 11, Zehn 10, König 4, Ober 3, Unter 2, else 0.
int CardAugen(TKarte card);
// The Augen of all the cards of the hand.
int Augen(const THand& hand);
// The highest place of a card of the hand in the order; 0 for an empty hand.
int HighestPlace(const TCardOrder& order, const THand& hand);

// Whether a seat holding `hand` may call the Sau of `suit` in a Rufspiel: never the Herz-Sau,
// only in a suit of which it holds a plain card, and its own Sau only when allowOwnSau.
bool SuitCallable(const TCardOrder& order, const THand& hand, int suit, bool allowOwnSau);
// The seat holding the Sau of `suit`, the declarer's partner in a Rufspiel; 0 when none does
// (hands[0] is seat 1).
int CalledAceHolder(const THand (&hands)[kSeats], int suit);
// Each seat's Laufende: its trumps that rank above every trump of the seats against it, counted
// with the partner's for the announcer of a Rufspiel (partner 0: he has none). laufende[0] is
// seat 1.
void CountLaufende(const TCardOrder& order, const THand (&hands)[kSeats], int announcer, int partner,
                   int32_t (&laufende)[kSeats]);

// --- The deal's score -----------------------------------------------------------------------------
// What the score of a deal is made from. Seats are 1..4 at index seat - 1.
struct TDealFacts {
    TGame game;
    int cardsInHands = 0;           // cards still held: 32 means nothing was played
    THand won[kSeats];              // the cards each seat won
    int partyCode[kSeats] = {};     // the table's party code of each seat (skp...)
    int declarer = 0;               // the lone player, who pays or takes for his party
    int announcer = 0;              // the seat that won the bidding
    bool declarerAlone = false;     // the announcer of a Rufspiel played his own called ace
    int32_t laufende[kSeats] = {};  // as counted when the game was set
    bool countLaufende = true;      // the option
    int soloBase = 2;               // the value of a solo before its additions
    int kontraLevel = 0;            // 0 none, 1 Kontra, 2 Re
};

// The additions to a deal's value in the order they apply; the value after each is kept.
enum : int { skvaSchwarz, skvaSchneider, skvaLaufende, skvaTout, skvaSie, skvaKontra, skvaRe };
struct TValueStep {
    int kind = 0;   // skva...
    int value = 0;  // the deal's value after the step
};

enum : int { skdNoGame, skdRamsch, skdPlayed };
struct TDealScore {
    int outcome = skdNoGame;      // skd...
    int scores[kSeats + 1] = {};  // the score change of seat 1..4
    // A Ramsch: the loser and his Augen.
    int loser = 0;
    int loserAugen = 0;
    // A played game.
    bool won = false;   // the declarer's party won
    int baseValue = 0;  // the game's value before the additions
    int value = 0;      // the final value each seat pays or takes (three times for a lone player)
    std::vector<TValueStep> steps;
    int partyAugen = 0, otherAugen = 0;  // the declarer's party and the others
    int partyCards = 0, otherCards = 0;
    std::vector<int> winners, losers;  // seats in seat order
};

// The score of the deal: nobody played (all cards still held or no game) scores nothing; a Ramsch
// costs the seat with the most Augen (then tricks, trumps, best card) 6 and gives the others 2; a
// played game is won with more than 60 Augen (Bettel: no trick; Tout: every trick) and is worth 1
// (Rufspiel), soloBase (solo) or 3 (Bettel), plus Schwarz 2 or Schneider 1, plus the Laufende
// (from 2 in a Rufspiel or Farbsolo, from 3 otherwise), doubled for Tout, four times for Sie,
// doubled for Kontra and again for Re. The lone player pays or takes three times. Writes nothing
// else.
TDealScore ScoreDeal(const TCardOrder& order, const TDealFacts& facts);

}  // namespace schafkopf

#endif
