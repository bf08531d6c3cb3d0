// The skeleton the family games (War, Go Fish, Old Maid, Hearts, Mau-Mau, Schwimmen) share: their
// match limits and turn direction, the seat arithmetic, the reading of the limits and the player
// count, the new round, the deal, the round's result, the match end, the progress line, the high
// score and the turn marker. Each game keeps a TFamilyOptions block of its own and calls these
// procedures with it, so one set of procedures serves every game.
//
// Piles of every family game: 1 to 6 the seats' hands, 11 the stock the cards are dealt from.
#ifndef ZZ_GAMES_FAMILY_FAMILY_H
#define ZZ_GAMES_FAMILY_FAMILY_H

#include <cstdint>
#include <functional>
#include <string>

#include "core/cards.h"
#include "core/gamephase.h"

struct TGameResult;
struct TGameState;
struct TSpieler;
class TRecordWriter;
class TRecordReader;

// The limit that stands for none.
constexpr int32_t kFamilyNoLimit = 99999;
constexpr int kFamilyStock = 11;

// The turn modes the family games share: what the step waits for.
enum : int32_t { fmAwaitingAnswer = 3, fmRoundOver = 6 };
// The step within a turn mode: every mode begins at its first step (a count of seats or cards
// starts afresh there), and the round's end waits at a step of its own.
enum : int32_t { fsFirst = 0 };
constexpr int32_t kFamilyRoundEndStep = 99;

struct TFamilyOptions {
    int32_t direction = 1;  // 2: SeatAfter and SeatBefore swap
    int32_t roundLimit = kFamilyNoLimit;
    int32_t pointsLimit = 0;  // 0 (or kFamilyNoLimit): none
};

// The block in a game's saved record: three words, each checked on reading.
void WriteFamilyOptions(TRecordWriter& w, const TFamilyOptions& o);
void ReadFamilyOptions(TRecordReader& r, TFamilyOptions& o);

// What the family games use of the shell and the sound. Unset entries do nothing.
struct TFamilyServices {
    // The table options' "Richtung": 2 deals and passes the turn against the seat order.
    std::function<int()> TableDirection;
    // The in-game panel with the marker of a seat (0: every marker hidden).
    std::function<void(int seat)> TurnMarker;
    // Old Maid's row of card buttons: the first `count` shown.
    std::function<void(int count)> CardButtons;
    std::function<void(const std::string& line, int seat, int code)> PlayVoice;
    std::function<void(int effect)> PlayEffect;
    // War's comment of a seat: the comment kind, its weight (the likelier the higher) and its code.
    std::function<void(int seat, int kind, int weight, int code)> SayComment;
    // A spoken comment of the seat with the mood value (the higher, the likelier) and the range of
    // comment codes `from` .. `to` (negative: annoyed, positive: pleased): Go Fish, Hearts,
    // Mau-Mau and Schwimmen.
    std::function<void(int seat, int kind, int mood, int from, int to)> SayMoodComment;
};
TFamilyServices& FamilyServices();

// The small helpers every family game's rules and computer players share.
int FamilyPileCount(int pile);  // cards on a table pile
// The cards of a table pile as a hand, in their order, each as it lies: what the rule books read.
THand FamilyPileHand(int pile);
int FamilyPlayers();            // seats at the table, 1 .. kMaxSeats
bool FamilyValidSeat(int seat);  // one of the table's seats, 1 .. FamilyPlayers()
// The mirror image of the stock (pile 12) and of a card flying there kept faint (alpha at most
// 0.08): the games whose stock lies face down in the middle.
float FaintStockMirror(float alpha, int pile, bool moving, int target);
// A seat says a line through the table's voice, if the shell has one.
void FamilyVoice(const std::string& line, int seat, int code);

// The limit written at the start of an options list's entry ("10 Runden" gives 10); an entry that
// starts with no digit or holds no blank gives kFamilyNoLimit.
int FamilyParseLimit(const std::string& text);

// The seat n places after or before the seat on turn, by the block's direction.
int FamilySeatAfter(const TFamilyOptions& o, int n);
int FamilySeatBefore(const TFamilyOptions& o, int n);
void FamilyAdvanceTurn(const TFamilyOptions& o);
void FamilyRetreatTurn(const TFamilyOptions& o);
// The turn passes in the table's direction: RetreatTurn when the table runs against the seat
// order, else AdvanceTurn.
void FamilyPassTurnInTableDirection(const TFamilyOptions& o);
bool FamilyTableAgainstSeatOrder();

// The player count a list entry stands for, kept within the table's two to six seats.
int FamilyClampPlayers(int players);
// Reads the limits and the player count from the game's options dialog (fixedPlayers 0: the
// player list decides). Without the dialog the block and the count stay as they are.
void FamilyReadOptions(TFamilyOptions& o, int gameType, int fixedPlayers);
// Sets the player count in the controller and the table's global.
void FamilySetPlayers(int players);

// The round's start up to the deck: TCG::NewRound, every pile emptied, the shuffled 52 cards in
// the stock.
void FamilyNewRoundPiles();
// The rest of the template's new game: the step, and the first seat (random at a new match, else
// the seat after the last round's first seat).
void FamilyChooseFirstSeat(const TFamilyOptions& o, bool newMatch);

// Phase 1: the deal. cardsFor gives the cards of a seat. Deal mode 1 deals every hand in this call,
// else one hand a call. True when every hand is dealt (the caller then starts the play).
bool FamilyDealStep(TGameState& gs, const TFamilyOptions& o, const std::function<int(int seat)>& cardsFor);

// Every seat except the one on turn holds no card.
bool FamilyOthersWithoutCards();

// Builds the round's result from each seat's round points and hands it to the controller: the
// winner is the seat with the highest points (lowestWins: the lowest), the first such seat in seat
// order on a tie.
void FamilyMatchResult(const std::function<int(int seat)>& roundPoints, bool lowestWins);
int FamilyResultWinner(const TGameResult& r, int players, bool lowestWins);
// The template's result text: the winners' sentence and each seat's round points.
std::string FamilyResultText(const TGameResult& r);
// Rounds against the round limit, totals (losses: the negated totals) against the points limit.
bool FamilyIsMatchOver(const TFamilyOptions& o, bool countLosses);
std::string FamilyMatchInfoText(const TFamilyOptions& o, bool countLosses);
// Enters a score into the game's table (tables 3: chosen by seat 2's level); the sentence of the
// place, or empty.
std::string FamilyHighscoreEntry(int gameType, int tables, int score);
// Seat 1's relative score for the high-score list: its total less each other seat's, summed.
int FamilyRelativeScore();
// The in-game panel with the marker of the seat on turn; hidden once the round has ended.
void FamilyShowTurnMarker();

// Seat 1's hand fan while a lesson draws the table smaller about the window's bottom edge: the
// shrink lifts the table's near rim into the lower middle of the fan, so the fan comes nearer, in
// front of the rim. Every other pile, and every hand outside a lesson, stays as it is. The games
// run it from their seat-layout hooks.
void FamilyLessonSeatLayout(TSpieler& pile);

#endif
