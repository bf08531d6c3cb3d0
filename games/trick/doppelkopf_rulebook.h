// Doppelkopf's rule book: its rules over plain data passed in, with no controller, table or window
// behind them, so that they can be read and tested on their own. The game's code gathers the hands,
// tricks, parties and announcements from its record and the table and asks these functions.
//
// Cards: ranks nine, jack, queen, king, ten, ace, each card twice; suits 1 clubs, 2 spades,
// 3 hearts, 4 diamonds. The ten of hearts is the Dulle, the ace of diamonds the Fuchs (fox), the
// jack of clubs the Karlchen card.
#ifndef ZZ_GAMES_TRICK_DOPPELKOPF_RULEBOOK_H
#define ZZ_GAMES_TRICK_DOPPELKOPF_RULEBOOK_H

#include <cstdint>
#include <vector>

#include "core/cards.h"
#include "games/trick/trick_rulebook.h"

// Game kinds ("Spielart").
enum : int {
    dkNormal = 0,  // normal game, also a Hochzeit
    dkClubsSolo = 1,
    dkSpadesSolo = 2,
    dkHeartsSolo = 3,
    dkDiamondsSolo = 4,  // also a Hochzeit without partner and a silent Hochzeit
    dkJacksSolo = 5,     // only the jacks are trumps
    dkQueensSolo = 6,    // only the queens are trumps
    dkFleischlos = 7,    // no trumps
    dkQueensJacksSolo = 8,
    dkSoloReserved = 86,  // a solo was reserved and is not yet chosen
};

// Party codes of the party matrix.
enum : int { dkpUnknown = 9, dkpRe = 10, dkpKontra = 11, dkpAlone = 4 };

namespace doppelkopf {

// The card order, its places, trumps and following, as the German trick games share it.
using trick::Follows;
using trick::IsTrump;
using trick::Place;
using trick::TCardOrder;
using trick::TrumpList;

constexpr int kSeats = 4;

// The order of a game kind: the Dulle in the normal game and the suit solos, then the queens, then
// the jacks where they are trumps, then the trump suit (diamonds in the normal game), then the
// plain suits ace, ten, king, queen, jack, nine. Never reads or writes a global order.
TCardOrder GameOrder(int kind);

// The seat n places on from seat (n may be negative); throws ERangeError for a seat outside 1..4.
int SeatAfter(int seat, int n);

// Whether card `a` beats `b`, the best card of a trick so far: a higher trump, a trump on a plain
// card, or a higher card of b's plain suit; of two equal cards the first stays best, except that
// with secondDulle the second Dulle beats the first. Throws ERangeError for a card outside the deck.
bool Beats(const TCardOrder& order, TKarte a, TKarte b, bool secondDulle);
// The seat that wins the trick; the first card's `hi` is the seat that led, the others follow in
// seat order. Throws ERangeError for an empty trick.
int TrickWinner(const TCardOrder& order, const THand& trick, bool secondDulle);
// The best card of the trick by card order alone (a second Dulle does not beat the first); an
// empty card for an empty trick.
TKarte BestCard(const TCardOrder& order, const THand& trick);
// The cards of `hand` the seat may play to a trick led with `lead` (rank 0: the seat leads), in
// the hand's order: those that follow, or any card when none does. Touches no pile.
THand AllowedCards(const TCardOrder& order, const THand& hand, TKarte lead);

// A card's Augen (card points): ace 11, ten 10, king 4, queen 3, jack 2, nine 0.
int CardAugen(TKarte card);
// The Augen of all the cards of the hand.
int Augen(const THand& hand);

// --- Reservations ---------------------------------------------------------------------------------
// The reservation that is played, by seat (0: none): a solo before a Hochzeit, and of two alike the
// one of the seat asked later; the seats are asked from the dealer's left, the dealer last. The
// wishes are by seat 1..4 (index 0 unused).
struct TReservations {
    int soloist = 0;
    int hochzeit = 0;  // only when nobody reserved a solo
};
TReservations EvaluateReservations(int dealer, const bool (&soloWish)[kSeats + 1],
                                   const bool (&hochzeitWish)[kSeats + 1]);

// --- Parties and announcements --------------------------------------------------------------------
// Completes a row of the party matrix (entries 1..4 the known codes, 5..8 the estimates, 29 the game
// kind it was built for): in a normal game two seats of one party put the unknown seats into the
// other. Other entries stay as they are.
void CompleteParties(int32_t (&row)[34]);
// The next announcement level 1..5 a party can make above `current` that the options allow
// (allowed[level]); 0 when none is left.
int NextLevel(int current, const bool (&allowed)[6]);
// Whether an announcement of `level` is still in time for a seat holding `cardsInHand` cards:
// Re/Kontra while it holds 11 cards or more, each further level one card fewer. The `givenBack`
// tricks (those before a Hochzeit found its partner) count as cards still held.
bool AnnouncementInTime(int level, int cardsInHand, int givenBack);

// --- Extras of a trick ----------------------------------------------------------------------------
struct TExtraOptions {
    bool fuchs = true;
    bool doppelkopf = true;
    bool karlchen = true;
};
struct TTrickExtras {
    bool karlchen = false;             // the last trick won with the jack of clubs
    bool doppelkopf = false;           // a trick of 40 Augen or more
    std::vector<int> foxesCaughtFrom;  // the seats whose ace of diamonds the winner caught
};
// The extras the winner of a trick earns in a normal game (none in a solo). `played` is each seat's
// card in the trick (index 1..4), `view` the party codes the winner's side is judged by (index
// 1..4): a fox taken from a known partner is no catch. `lastTrick` the winner has no card left.
TTrickExtras TrickExtras(int kind, const TExtraOptions& options, const TKarte (&played)[kSeats + 1], const THand& trick,
                         int winner, bool lastTrick, const int32_t (&view)[kSeats + 1]);

// --- The deal's score -----------------------------------------------------------------------------
// The extras a seat holds at the end of the deal.
struct TSeatExtras {
    int foxes = 0;            // 0, 1 or 2 foxes caught
    bool doppelkopf = false;  // won tricks of 40 Augen, doppelkopfCount of them
    int doppelkopfCount = 0;
    bool karlchen = false;
};
// What the score of a deal is made from; seats at index 1..4.
struct TDealFacts {
    int kind = dkNormal;
    int declarer = 0;                  // the soloist or Hochzeit player
    int partyCode[kSeats + 1] = {};    // the table's party code of each seat
    int augen[kSeats + 1] = {};        // the Augen each seat won
    int tricks[kSeats + 1] = {};       // the tricks each seat won
    int reLevel = 0, kontraLevel = 0;  // each party's announcement level 0..5
    TSeatExtras extras[kSeats + 1];
};

// The parts of a deal's value in the order they are added; the value after each is kept.
enum : int {
    dkvWon,         // the game won (a normal game) or the solo won or lost: 1
    dkvAgainstOld,  // "Gegen die Alten": the Kontra party won a normal game: 2
    dkvPlayed,      // the winners played Keine 90 .. Schwarz (level 1..4): + level
    dkvSaid,        // Re or Kontra announced: + 2
    dkvSaidLevel,   // a further level announced: + level - 1
    dkvFox,         // a fox caught (against: the seat lost)
    dkvDoppelkopf,  // count tricks of 40 Augen
    dkvKarlchen,
};
struct TValueStep {
    int kind = 0;          // dkv...
    int level = 0;         // dkvPlayed, dkvSaid, dkvSaidLevel: the level; dkvDoppelkopf: the count
    bool kontra = false;   // dkvSaid, dkvSaidLevel: the Kontra party's words
    bool against = false;  // an extra of a losing seat, which counts against the winners
    int value = 0;         // the deal's value after the step
};
struct TDealScore {
    int reAugen = 0, kontraAugen = 0;
    int reTricks = 0, kontraTricks = 0;
    bool nobody = false;     // both parties missed what they announced
    bool kontraWon = false;  // the Kontra party reached its target
    bool winner[kSeats + 1] = {};
    int winnerAugen = 0;  // the Augen of the side that won (Re's when nobody did)
    int value = 0;
    std::vector<TValueStep> steps;
    int scores[kSeats + 1] = {};  // the score change of seat 1..4
};
// The score of the deal. Re needs 121 Augen, Kontra 120; an announcement raises the own target
// (Keine 90: 151 .. Schwarz: every trick) and lowers the other side's. When neither reaches its
// target nobody wins and the side with more seats holding extras takes the extras. The value is 1,
// 2 against the old (Kontra won a normal game), plus the level played, plus 2 for each Re or Kontra
// said and one per further level, plus or minus one per extra; a soloist takes or pays three times.
TDealScore ScoreDeal(const TDealFacts& facts);

}  // namespace doppelkopf

#endif
