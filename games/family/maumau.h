// Mau-Mau (Crazy Eights) for two to six seats: a card of the same suit or rank goes onto the
// discard pile; five special roles the player binds to ranks (draw two, sit out, wish a suit,
// reverse, play again; the eight always wishes); the last card must be announced ("Mau"); the
// round ends when a seat has played its last card or when every seat has passed in a row.
//
// Piles: 1 to 6 the hands, 11 the stock, 12 the discard pile, 13 holds the discard pile's top card
// while the stock is refilled, 14 the table's copy of the top card (every play is tested on it).
#ifndef ZZ_GAMES_FAMILY_MAUMAU_H
#define ZZ_GAMES_FAMILY_MAUMAU_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/pile.h"
#include "games/family/family.h"
#include "games/family/maumau_rulebook.h"

struct TGameResult;
struct TGameState;

// The special roles, as the rule book names them.
using maumau::mmDrawTwo;
using maumau::mmPlayAgain;
using maumau::mmReverse;
using maumau::mmSitOut;
using maumau::mmWish;
// Turn modes of the step: after a forced draw, after drawing one card, a card has reached the
// discard pile, a prompt is to be shown; 3 (fmAwaitingAnswer) the answer is awaited.
enum : int32_t { mmAfterDraw = 0, mmCardPlayed = 1, mmShowPrompt = 4, mmAfterPenalty = 5 };
// The step within a turn: the top card's effect is pending at the first step; at msAsked the seat
// has been asked (or asks again after its own wish or play-again card); at msDrawn it drew a card,
// the effect is spent and it is only asked to go on.
enum : int32_t { msAsked = 1, msDrawn = 2 };
// Mau-Mau's phases besides the shared ones: the deal has landed and the first card is turned up;
// the turn passes on before the play goes on.
enum : uint8_t { mpTurnUp = 2, mpPassTurn = 3 };
// Answer codes of the prompts.
enum : int32_t { mmAnswerDraw = 31, mmAnswerSitOut = 32, mmAnswerGoOn = 37, mmAnswerPass = 43, mmAnswerMau = 56 };
constexpr int kMauMauStock = 11, kMauMauDiscards = 12, kMauMauHolding = 13, kMauMauTop = 14;
constexpr int kMauMauForgotStep = 98;

struct TMauMauState {
    TFamilyOptions opt;             // direction 1: seat + 1, 2: seat - 1 (the reverse card toggles)
    TKarte offenekarte;             // "open card": the top card whose effect is pending (rank 0: none)
    int32_t wunschfarbe = 0;        // "wished suit" 1..4, 0 none
    int32_t strafzaehler = 0;       // "penalty counter": pairs of cards to draw, or seats to sit out
    int32_t gemerkteabfrage = 0;    // "kept prompt": < 0 a prompt code to show again, > 0 a counter kept
    int32_t letztesonderabfrage = 0;  // "last special prompt" shown: 31 or 32
    int32_t sonderkarten[5] = {rkSeven, rkAce, rkEight, -1, -1};  // "special cards": rank of roles 31..35
    int32_t kartenblatt = 1;        // "deck": sets of 32 cards, 1 or 2
    int32_t kartengeber = 1;        // "dealer": 1 random, 2..7 seat 1..6
    int32_t startkarten = 5;        // "start cards" per hand, 3..7
    uint8_t positivwertung = 1;     // "positive scoring": the winner scores the others' card points
    uint8_t bubeaufbube = 0;        // a wish card may be played on a wish card
    uint8_t zweiziehenaddieren = 1; // stacked draw-twos add up
    uint8_t aussetzenaddieren = 0;  // stacked sit-out cards add up
    uint8_t sortiertnachwert = 0;   // the hand is sorted by value (else by suit)
    uint8_t neumischen = 1;         // "reshuffle": the discards refill an empty stock
    uint8_t mauzwang = 1;           // "Mau duty": a last card not announced costs two cards
    uint8_t mausagt[7] = {};        // per seat 1..6: the last card is announced
    int32_t passzaehler = 0;        // "pass counter": seats in a row that passed
    int32_t zugzaehler = 0;         // "turn counter": turns taken this round
    int32_t phaseCounter = 0;
    int32_t shuffleCountdown = 0;   // steps left of the riffle of a refilled stock
    // The prompt as it was shown: its code, the rule check and whether it showed buttons.
    int32_t snapCode = 0;
    uint8_t snapRuleCheck = 1;
    uint8_t snapAnswers = 0;
};
TMauMauState& MauMauSt();
// The house rules of the match as the rule book takes them.
maumau::TRules MauMauRules(const TMauMauState& s);

// The record's stored form in a saved game: fixed size, little-endian. Decode refuses a wrong
// size or a value out of range and then leaves `out` as it was.
size_t MauMauStateBytes();
std::vector<uint8_t> EncodeMauMauState(const TMauMauState& s);
bool DecodeMauMauState(const std::vector<uint8_t>& bytes, TMauMauState& out, std::string& why);

// The deck of the round in the stock, shuffled: per set the ranks seven to ace of the four suits,
// once the ranks two to six: 52 cards with one set, 84 with two.
void MauMauBuildDeck();
int MauMauSpecialRole(TKarte card);
// Rank code of an option list position 1..12 (ace, two .. six, seven, nine, ten, jack, queen,
// king; 13 the eight); -1 outside.
int MauMauRankFromOption(int position);
std::string MauMauRankName(int rank);
int MauMauCardPoints(int pile);
void MauMauFillOrderTables();
void MauMauSetSortMode(bool byValue);
// Whether card a may go onto top card b; snapshot: read the prompt as it was shown.
bool MauMauMoveAllowed(TKarte a, TKarte b, bool snapshot);
TKarte MauMauTopCard();
bool MauMauCardSelectable(const TCardSlot& slot);
// The positions in the hand of the seat on turn of the cards it may play.
std::vector<int> MauMauPlayableCards();
bool MauMauForgotMau();
// Before a draw of n cards: refills an empty or short stock from the discards. True when the draw
// may go ahead.
bool MauMauRefillStock(int n);
// The suit a card played must follow: the wished suit on a wish card, else the top card's.
int MauMauSuitToFollow();
int MauMauSeatAfter(int n);
int MauMauSeatBefore(int n);
// The dealer entry kept within the player count: beyond it counts as random.
int MauMauFirstSeat(int entry, int players);

// What Mau-Mau asks of the shell: the texture of a suit's symbol (0: none).
struct TMauMauServices {
    std::function<int(int suit)> SuitPicture;
};
TMauMauServices& MauMauServices();
// The in-game panel's markers: the seat on turn; the picture of a pending draw-two or sit-out
// penalty, else the symbol of the suit to follow; the arrow of the direction of play. The tutorial
// calls it after loading a Mau-Mau snapshot.
void MauMauRefreshButtons();
// The table's card elements: all shown while another seat is on turn; on the human's turn only at
// the hand positions of the cards it may play (the hover highlight and the clicks follow them).
void MauMauCardElements();

// The computer player: answers the prompt of the seat on turn with one move, or none.
void MauMauAIMove();
int MauMauBestSuit();
// Whether the stock, the discard pile and the refill's holding pile hold nothing but wish cards.
bool MauMauOnlyWishCardsLeft();
// The suit the seat on turn wishes: its best suit, but once only wish cards are left outside the
// hands, of the suits the next seat can follow the one it holds most of.
int MauMauWishSuit();
bool MauMauCardMatches(TKarte a, TKarte b);
float MauMauMatchRatio(int kind, TKarte candidate);
bool MauMauPlayFirst();
// The scores of the playable cards (positions as MauMauPlayableCards), as the player weighs them.
std::vector<float> MauMauScoreCards(const std::vector<int>& playable);

namespace maumau {
void ReadOptions();
void OptionsDialogSetup(int changed, bool down);
void NewGame(bool newMatch);
void Prepare();
void FrameStep(TGameState& gs);
bool BuildPrompt(int code);
void MatchResult();
std::string ResultText(const TGameResult& r);
bool IsMatchOver(const TGameResult& r);
std::string MatchInfoText(const TGameResult& r);
std::string HighscoreEntry();
bool HandFaceUp(int seat);
void ShowTurnMarker();
void Register();
}  // namespace maumau

#endif
