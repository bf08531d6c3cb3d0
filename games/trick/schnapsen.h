// Schnapsen and its 24-card variant Sechsundsechzig: two players, tricks to 66 Augen (card
// points), a talon that can be closed, marriages of 20 and 40 and the exchange of the open trump
// card. The controller plays Sechsundsechzig as Schnapsen with its variant flag set.
//
// Piles of the table: 1 and 2 the hands (seat 1 the local player, seat 2 the computer), 7 and 8
// the cards each seat has won (seat + 6), 11 the talon, 12 the trick being played (its first card
// is the led card), 13 the open trump card.
#ifndef ZZ_GAMES_TRICK_SCHNAPSEN_H
#define ZZ_GAMES_TRICK_SCHNAPSEN_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/cards.h"
#include "core/pile.h"
#include "games/trick/schnapsen_rulebook.h"

struct TGameResult;
struct TGameState;

constexpr int kSnpTalon = 11;
constexpr int kSnpTrick = 12;
constexpr int kSnpTrump = 13;
constexpr int kSnpAugenToWin = schnapsen::kAugenToWin;  // Augen: card points
constexpr int kSnpNoLimitBummerl = 200;

// The sub-states of the deal and the play, and the turn states of the play.
enum : int { snpLayTalon = 77, snpTalonLaid = 78, snpExchangePending = 77, snpDecided = 99 };
enum : uint8_t {
    tsDraw = 0,          // the trick's winner draws from the talon
    tsCardChosen = 2,    // a chosen card is announced and played (1 is handled alike)
    tsAnswered = 3,      // waiting for the answer of the seat on turn
    tsNewMove = 4,       // a move is due
    tsCollect = 6,       // the completed trick goes to its winner
    tsTrickDone = 7,     // both cards lie in the trick
    tsOtherDraws = 8,    // the trick's loser draws after the winner
};

// The prompt row of Schnapsen and its answers.
constexpr int kSnpPromptMove = 103;
constexpr int kSnpCloseTalon = 104;
constexpr int kSnpExchangeTrump = 105;
constexpr int kSnpPromptExchange = 106;  // expected-input codes: which buttons were offered
constexpr int kSnpPromptClose = 107;
constexpr int kSnpPromptBoth = 108;

// Schnapsen's part of the game state. Seats are 1 and 2 (index 0 and 1 of the arrays).
struct SchnapsenState {
    // A Bummerl is one count-down from pointsPerBummerl to nought over several deals: a game
    // within the match.
    int32_t bummerlLimit = 1;      // the match ends when a seat has won this many Bummerl
    int32_t pointsPerBummerl = 7;  // each countdown starts here
    uint8_t closingAllowed = 1;
    uint8_t exchangeAllowed = 1;
    int32_t bummerl[2] = {};        // Bummerl won in this match
    int32_t total[2] = {};          // the game's Augen as SchnapsenUpdateTotals counts them
    int32_t atClosing[2] = {};      // the totals when the talon was closed
    int32_t closer = 0;             // the seat that closed the talon, 0 none
    int32_t marriagePoints[2] = {};  // 20 and 40 announced in this game
    int32_t playDirection = 1;
    uint8_t variant = 0;  // Sechsundsechzig
    int32_t trumpSuit = 0;
    uint8_t strict = 0;  // follow rules in force: the talon is closed or used up
    uint8_t closed = 0;
    uint8_t hintBusy = 0;
    int32_t partnerIndex = 0;     // hand index of the marriage partner last found
    int32_t lastTrickWinner = 0;  // the winner of the trick that emptied seat 1's hand
    int32_t shownCard1 = 0;       // seat 2's two cards shown with a marriage (hand indices)
    int32_t shownCard2 = 0;
    int32_t lookAheadSeat = 0;  // the computer's look-ahead on the card seat 1 points at
    int32_t lookAheadCard = 0;
    // The flow's own step values.
    uint8_t turnState = tsNewMove;
    int32_t announceStep = 0;
};
SchnapsenState& SchnapsenSt();

// The stored form of the state: fixed little-endian offsets, 87 bytes.
constexpr size_t kSchnapsenStateBytes = 87;
std::string EncodeSchnapsenState(const SchnapsenState& s);
// False, with the reason, for a block of the wrong size or a value the game cannot hold; the
// state is then left as it was.
bool DecodeSchnapsenState(const std::string& bytes, SchnapsenState& s, std::string& error);

// What Schnapsen uses of the sound, the shell and the computer player. Unset entries do nothing.
struct TSchnapsenServices {
    // A voice line by name for a seat with its speech bubble (code 1 speaks, 0 only shows).
    std::function<void(const std::string& line, int seat, int code)> PlayVoice;
    std::function<void(int effect)> PlayEffect;
    // The side panel: the trump suit symbol (0 none) and the marker of the seat on turn (0 none).
    std::function<void(int suit, int seatOnTurn)> SidePanel;
    // The computer player's search.
    std::function<void()> AIReset;
    std::function<void(int card, int seat)> RunAISearch;
    // The computer plays every seat and no texts are shown (false).
    std::function<bool()> SelfPlay;
};
TSchnapsenServices& SchnapsenServices();

// The lines the flow speaks by name.
extern const char* const kSchnapsenVoiceLines[3];  // "40", "20", "warten.."

// --- Rules ------------------------------------------------------------------------------------
int SchnapsenCardPoints(int rank);
// The Augen of a hand's cards by Schnapsen's values (Schafkopf and Doppelkopf count the same).
int SchnapsenHandPoints(const THand& hand);
int SchnapsenPilePoints(int pile);
// Every seat's total: the Augen of its won cards, with its marriages once it has won a trick;
// true when a total reached 66.
bool SchnapsenUpdateTotals();
int SchnapsenSeatTotal(int pile);
void SchnapsenSeatPointsText(int pile, std::string& text);
int SchnapsenTrickWinner(TKarte first, TKarte second, int seatOfSecond);
int SchnapsenTrickWinnerOnTable();
// Tests op 1..6 compare the rank, 7..12 the suit (equal, greater, greater or equal, less, less or
// equal, unequal); combine < 0 the first test alone, 1 and, 2 or, 3 xor, 4 neither, 5 not both.
int HandFindCard(const THand& hand, int op1, int value1, int value2, int op2, int combine);
bool HandHasCard(const THand& hand, int op1, int value1, int value2, int op2, int combine);
bool SchnapsenLegalCard(TKarte candidate, TKarte led, const THand& hand, bool strict);
bool SchnapsenLegalForSeatOnTurn(TKarte candidate, TKarte led);
int SchnapsenTrumpExchangeCard(int seat);
bool SchnapsenCardShownOpen(int seat, int index);
int SchnapsenNextSeat(int k);
int SchnapsenPrevSeat(int k);
void SchnapsenSortKeys();
void SchnapsenBuildDeck();
int SchnapsenOptionNumber(const std::string& text);
// A card of a hand makes a marriage: a queen with its king in the hand, or a king with its queen.
// The partner's index, 0 when none.
int SchnapsenMarriagePartner(const THand& hand, int index);
int SchnapsenMarriageValue(TKarte card);  // 40 in the trump suit, else 20

// --- Flow -------------------------------------------------------------------------------------
bool SchnapsenMarriageHint(int mode, int value);
void SchnapsenPileLayout(int seat, int count, TPlacement& placement);
void SchnapsenTableLayout();
void SchnapsenSidePanel();
// The lesson rows of both variants (played as Schnapsen): fixed options and the start snapshot.
void SchnapsenLessonRows();

// --- Scoring ----------------------------------------------------------------------------------
void SchnapsenGameEnd();
int SchnapsenBummerl(int seat);

namespace schnapsen {
bool CardSelectable(const TCardSlot& slot);
bool MoveAllowed(TKarte card, TKarte led);
void ReadOptions();
void NewGame(bool newMatch);
void Prepare();
void FrameStep(TGameState& gs);
bool BuildPrompt(int code);
bool IsMatchOver(const TGameResult& row);
std::string MatchInfoText(const TGameResult& row);
std::string ResultText(const TGameResult& row);
void ScoreTable(bool matchOver);
std::string HighscoreEntry();
// Fills the slots of Schnapsen and Sechsundsechzig, the table hooks and the drawing services.
void Register();
}  // namespace schnapsen

#endif
