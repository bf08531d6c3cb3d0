// Schwimmen for two to six seats: three cards each from a 32-card deck and three open cards in
// the middle. On his turn a seat exchanges one card with the middle, all three ("Alle tauschen",
// when allowed), passes ("Schiebt") or knocks ("Klopft"); after a knock every other seat has one
// more turn, then the hands are compared. A hand of 31 ("Knack") ends the round at once. The
// match counts round winners (or, scoring negatively, round losers).
//
// Piles: 1 to 6 the hands, 11 the stock, 12 the middle (four cards while one is exchanged), 15 the
// discards of renewed middles, 16 the middle set aside while a seat exchanges all three cards.
#ifndef ZZ_GAMES_FAMILY_SCHWIMMEN_H
#define ZZ_GAMES_FAMILY_SCHWIMMEN_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/cards.h"
#include "games/family/family.h"
#include "games/family/schwimmen_rulebook.h"

struct TGameResult;
struct TGameState;

// Prompt codes (the expected-input letters the computer player reads) and answer codes.
enum : int32_t {
    swPromptDealer = 69,  // 'E': the dealer keeps or exchanges his hand
    swPromptTurn = 70,    // 'F': a card, pass or knock
    swPromptTake = 75,    // 'K': take a middle card
    swPromptTurnAll = 76, // 'L': as 'F', with "all"
    swAnswerNewHand = 69,
    swAnswerKeep = 0,
    swAnswerKnock = 71,
    swAnswerPass = 72,
    swAnswerAll = 77,
};
constexpr int kSwimStock = 11, kSwimMiddle = 12, kSwimDiscards = 15, kSwimAside = 16;
constexpr int kSwimShowdown = 30, kSwimResult = 31, kSwimKnack = 20;
// The steps of the play besides those three (a turn begins at the first step): the seat on turn is
// asked, then after laying a card it takes one from the middle; taking all puts its hand in the
// middle's place; a renewed middle comes from the stock, and the discarded middles go under it.
enum : int32_t {
    swsTurnAsked = 1,        // the seat may swap a card, pass, knock or take the whole middle
    swsCardLaid = 2,         // it laid a card into the middle: it is asked for the one it takes
    swsTakeAsked = 3,        // the middle card it takes is awaited
    swsAllTaken = 4,         // it took the whole middle: the set-aside cards come to its hand
    swsNewMiddle = 11,       // three stock cards make the new middle
    swsStockOnDiscards = 12, // the stock is laid onto the discarded middles
    swsDiscardsToStock = 13, // and the whole pile goes back as the stock
};
// Schwimmen's phases besides the shared ones: the dealt hands have landed; the dealer keeps his
// hand or takes the second one.
enum : uint8_t { swpDealt = 2, swpDealerChoice = 3 };

// One seat's plan (indices as the computer player keeps them).
enum : int { spGive = 0, spTakePos, spGiveCard, spTakeCard, spKind, spKey, spScore, spSuit, spRank, spKeys };

struct TSchwimmenState {
    TFamilyOptions opt;
    int32_t kartengeber = 1;   // "dealer" entry: 1 random, 2..7 seat 1..6
    uint8_t positiv = 1;       // positive scoring: round winners score 1 (else losers -1)
    uint8_t pasch = 0;         // "Mit 3er Pasch": three of a rank count 30,5 (three aces 31)
    uint8_t alleTauschen = 1;  // "Alle Karten tauschen erlaubt": all three may be exchanged
    int32_t dealer = 0;
    int32_t passes = 0;        // passes in a row
    uint8_t knocked = 0;
    int32_t sinceKnock = 0;    // turns begun since the knock
    int32_t knocker = 0;
    int32_t laidPos = 0;       // where in the middle the last card given lies (0 after a pass or knock)
    int32_t takePos = 0;       // the middle card asked for
    int32_t phaseCounter = 0;
    int32_t turnsThisRound = 0;
    int32_t plans[7][12] = {};  // per seat 1..6: the computer player's plan
    std::string resultText;     // the round's result sentence, shown again by a save made at its end
};
constexpr size_t kSwimResultTextBytes = 1000;
TSchwimmenState& SchwimmenSt();

// The record's stored form in a saved game: fixed size, little-endian. Decode refuses a wrong
// size or a value out of range and then leaves `out` as it was.
size_t SchwimmenStateBytes();
std::vector<uint8_t> EncodeSchwimmenState(const TSchwimmenState& s);
bool DecodeSchwimmenState(const std::vector<uint8_t>& bytes, TSchwimmenState& out, std::string& why);

int SchwimmenCardValue(TKarte c);
// In tenths: the best suit's sum x 10; with the setting three of a rank at least 305, aces 310.
int SchwimmenHandValue(const TSwimHand& h, bool pasch);
int SchwimmenPileValue(int pile);
std::string SchwimmenValueText(int value);
void SchwimmenSortKeys();
void SchwimmenBuildDeck();
TSwimHand SchwimmenPileHand(int pile);
// The dealer entry kept within the player count: beyond it counts as random.
int SchwimmenDealerSeat(int entry, int players);
// The dealer entry moved back within the player count + 1 (the dialog's rule).
int SchwimmenDealerEntry(int entry, int players, bool down);
// The round's result text and each seat's points from the hand values (seats 1..n).
std::string SchwimmenResultText(const int values[7], int n, bool positive, int points[7]);

// The computer player.
void SchwimmenAIMove();
void SchwimmenOnMove(int kind, int a, int b);
bool SchwimmenStillToPlay(int seat);
bool SchwimmenSuitFree(int suit);
bool SchwimmenRankFree(int rank);
bool SchwimmenKnocked();
// Turns per seat after which a round without a knock counts as going in circles: a computer seat
// then knocks unless its plan raises its hand.
constexpr int kSwimLongRoundTurns = 16;
bool SchwimmenLongRound();
// The value of the seat on turn's hand once its plan is carried out.
int SchwimmenPlannedValue(const int plan[12]);
// Fills the seat's plan; kind 0 when no exchange reaches 31.
void SchwimmenFind31(int plan[12]);
void SchwimmenBestMove(int plan[12]);

namespace schwimmen {
void ReadOptions();
void NewGame(bool newMatch);
void Prepare();
void FrameStep(TGameState& gs);
// The seat on turn marked; in the panel's counting row the knock's picture once someone has
// knocked, else one picture per pass in a row.
void ShowTurnMarker();
bool BuildPrompt(int code);
void MatchResult();
std::string ResultText(const TGameResult& r);
bool IsMatchOver(const TGameResult& r);
std::string MatchInfoText(const TGameResult& r);
std::string HighscoreEntry();
void OptionsDialogSetup(int changed, bool down);
void Register();
}  // namespace schwimmen

#endif
