// Skat's rule book: its rules over plain data passed in, with no controller, table or window
// behind them, so that they can be read and tested on their own. The game being played is always
// a parameter (its game type below); nothing here reads or changes the running game's record.
//
// Cards: rank codes 1 seven .. 8 ace; suits 1 Kreuz (clubs), 2 Pik (spades), 3 Herz (hearts),
// 4 Karo (diamonds). "Augen" are card points. Seats 1..3.
#ifndef ZZ_GAMES_TRICK_SKAT_RULEBOOK_H
#define ZZ_GAMES_TRICK_SKAT_RULEBOOK_H

#include <array>
#include <cstdint>
#include <vector>

#include "core/cards.h"

// Game types of the contract.
enum : int32_t {
    sgNone = 0,
    sgKreuz = 1,
    sgPik = 2,
    sgHerz = 3,
    sgKaro = 4,
    sgNull = 10,
    sgGrand = 11,
    sgRamsch = 12,
    sgPassedIn = 100,  // nobody bid
};

// Game levels and Kontra levels.
enum : uint8_t {
    slNormal = 0,
    slSchneider = 1,
    slSchneiderAngesagt = 2,  // "angesagt": announced before the play
    slSchwarz = 3,
    slSchwarzAngesagt = 4,
    slOffen = 5  // played open
};

// Spitzen ("tops"): the unbroken run of top trumps a hand holds ("mit", with) or misses ("ohne").
struct TSkatSpitzen {
    int count = 0;
    bool mit = false;  // with the top trumps (else without them)
};

// The cards of a Null hand that an opponent can make it take a trick with.
struct TSkatNullRisk {
    int count = 0;
    TKarte first, second;  // the first two of them
};

namespace skat {

// --- Cards and tricks ------------------------------------------------------------------------------
// The Augen of a rank code: seven, eight, nine 0, jack 2, queen 3, king 4, ten 10, ace 11; 0 for
// any other code.
int Augen(int rank);
// The Augen of all the cards of a hand.
int AugenSum(const THand& hand);

// Whether the card is a trump of the game: in a suit game the jacks and the trump suit, in Grand
// and Ramsch the jacks alone, in Null (and with no game) none.
bool IsTrump(TKarte card, int gameType);

// Whether card x, played after y, takes the trick from it: a trump beats every plain card, the
// jacks rank Kreuz, Pik, Herz, Karo above the other trumps, and a plain card beats only a lower
// card of its own suit. In Null the ten lies between nine and jack. Never true for equal cards.
bool Beats(TKarte x, TKarte y, int gameType);

// The seat (1..3) that takes a complete trick: `trick` holds each seat's card at the seat's
// position, `leader` led it.
int TrickWinner(const THand& trick, int leader, int gameType);

// The cards of the hand that follow the trick's lead (`led` holds the trick in the order played):
// the trumps when a trump was led, else the plain cards of the led suit. The whole hand before
// the lead. Empty when none follows.
THand FollowCards(const THand& hand, const THand& led, int gameType);
// The cards the seat may play: those that follow, or the whole hand when none does.
THand PlayableCards(const THand& hand, const THand& led, int gameType);

// --- The computer player's card order ------------------------------------------------------------
// The place of each rank code 1..8 in a game's order (index 0 unused), as the computer player
// ranks cards: suit games and Grand keep the rank codes; Ramsch turns them round and Null counts
// the lower card as the higher (ace 1 .. seven 8, the ten between nine and jack), since in those
// games the low card is the one that keeps a seat out of tricks.
using TRankOrder = std::array<int, 9>;
TRankOrder RankOrder(int gameType);

// Whether x ranks above y in `order` under the game's trumps: a trump above every plain card, of
// two jacks the lower suit code (or in Ramsch, with ramschJacksTurned, the higher), other trumps
// and cards of one plain suit by their places; plain cards of two suits never.
bool RanksAbove(TKarte x, TKarte y, int gameType, const TRankOrder& order, bool ramschJacksTurned);
// The cards of the hand that rank above x (Ramsch's jacks turned round).
THand CardsAbove(const THand& hand, TKarte x, int gameType, const TRankOrder& order);
// The highest ranked card of the hand (of cards that never rank above each other the first); an
// empty card for an empty hand.
TKarte HighestRanked(const THand& hand, int gameType, const TRankOrder& order);

// The cards of a Null hand at risk, suit by suit: each card, lowest first, that either opponent
// can underplay while still holding more cards of the suit than the hand's safe cards below it.
TSkatNullRisk NullRisk(const THand& hand, const THand& a, const THand& b);

// --- Values -------------------------------------------------------------------------------------
// The base value of a game: Kreuz 12, Pik 11, Herz 10, Karo 9, Null 23, Grand `grandBase` (24,
// or 20 by option); 0 for anything else.
int BaseValue(int gameType, int grandBase);
// The values that can be bid, ascending and each once: every multiple 2..18 of the suit games'
// base values, the Null values 23, 35 and 46 (and 59 with `with59`) and the multiples 1..8 of the
// Grand base; at most 100 of them.
std::vector<int> BidValues(int grandBase, bool with59);

// The Spitzen of a hand in a game: the run of jacks from Kreuz down that the hand holds, or that
// it misses, and in a suit game with all four jacks held or missing the run goes on through the
// trump suit's ace, ten, king, queen, nine, eight and seven.
TSkatSpitzen Spitzen(const THand& hand, int gameType);
// The multiplier steps of a game level (each of Schneider, Schneider angesagt, Schwarz, Schwarz
// angesagt and offen counts once); `announced`: the level declared before the play. A game
// announced Schneider and taken Schwarz keeps its announcement beside them.
int LevelSteps(int level, int announced);
// The multiplier of a suit game or Grand: Spitzen of the hand dealt (with the Skat) plus one for
// the game, one for a Hand game and the level's steps.
int Multiplier(const THand& dealt, int gameType, bool hand, int level, int announced);
// The value of a Null game: 23, Hand 35, ouvert (open) 46, Hand ouvert 59.
int NullValue(bool hand, bool ouvert);
// What an overbid game of `gameType` costs: the lowest multiple 1..18 of its base value that
// reaches the bid; 9999 when none does or the game type is outside 1..20.
int OverbidValue(int bid, int gameType, int grandBase);

// --- Outcome of a game ---------------------------------------------------------------------------
// What the play of a game (not Ramsch) ended with.
struct TSkatPlayed {
    int gameType = sgNone;
    int announced = slNormal;  // the level declared before the play
    int declarerAugen = 0, defenderAugen = 0;
    int defenderCards = 0;    // cards in the defenders' tricks
    bool endedEarly = false;  // the play stopped on a trick that lost the game
    bool declarerNoTrick = false, defendersNoTrick = false;
    bool spitzeLost = false;  // the announced Spitze was not made
};
struct TSkatOutcome {
    bool won = false;
    int level = slNormal;  // the level reached (Schneider at 90 Augen, Schwarz with no trick)
};
// Who won and the level reached. A suit game or Grand is won with more Augen than the defenders
// (61 of 120), an announced Schneider needs 90, an announced Schwarz or an open game every trick; a
// Null game is won unless it ended early; a lost Spitze loses at the plain level.
TSkatOutcome Outcome(const TSkatPlayed& p);

// The seat (1..3) that loses a Ramsch: the first with the most Augen (`augen` by seat, index 0
// unused; seat 1 when nobody has any), or the seat whose announced Jungfrau ("maiden": no trick)
// failed, when `failedJungfrau` names one.
int RamschLoser(const std::array<int, 4>& augen, int failedJungfrau);

// The points each seat (1..3) gets for a game worth `value` (negative when lost) in scoring mode
// 1..4: 1 the declarer alone; 2 plus 50 won, minus 50 lost and 40 to each defender then; 3 a lost
// game to the declarer, a won one against each defender; 4 a won game to the declarer, a lost one
// to each defender. Index 0 unused.
std::array<int, 4> SeatScores(int mode, int declarer, int value, bool won);

}  // namespace skat

#endif
