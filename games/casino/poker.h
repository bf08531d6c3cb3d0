// Texas Hold'em on the table: the match's state beside the controller's, the hand's flow one piece
// of work a frame (the starting chips, the blinds, the deal, four betting rounds, the showdown and
// the payout chip by chip through the chip queue), the action prompt and the random computer move.
//
// Piles: 1..6 the seats' hole cards, 11 the stock, 12 the board. Chip stacks: 1..6 the seats, 7 the
// bank, 8 the pot.
#ifndef ZZ_GAMES_CASINO_POKER_H
#define ZZ_GAMES_CASINO_POKER_H

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "games/casino/poker_rules.h"

struct TGameState;
struct TSavedGame;

namespace poker {

constexpr int kStock = 11;
constexpr int kBoard = 12;
constexpr int kBank = 7;
constexpr int kPot = 8;
constexpr int kPromptBet = 98;
constexpr int kPromptAllIn = 100;
constexpr int kPromptPotResult = 102;
constexpr int kProtocolKeep = 4000;  // characters of the protocol text kept

// Phases of a hand and the sub-phases of phase 4.
enum : uint8_t { ppStart = 0, ppBlinds = 1, ppCredit = 2, ppBetting = 4 };
enum : int32_t { psubMove = 3, psubSeat = 4, psubOver = 6, psubDeal = 8 };
// The steps of the phases besides the stages of the betting (poker_rules.h): the credit is handed
// out and the hole cards dealt counting the seats from pfFirstSeat; the blinds are chosen and
// posted first; after the river the hands are shown and judged, a pause follows, and the pot is
// paid out.
enum : int32_t {
    pfFirstSeat = 0,      // no seat served yet
    pfChooseBlinds = -1,  // the dealer and the blinds' seats are chosen, the markers placed
    pfPostBlinds = -2,    // the blinds go into the pot
    pfHandsShown = 8,     // the hands still in play are turned up
    pfShowdown = 9,       // the board is completed and the hands judged
    pfAfterShowdown = 10, // the pause after the showdown begins
    pfLastPause = 12,     // the pause's last step, where no seat's speech is cleared any more
    pfPayout = 13,        // the pot is paid out
    pfHandOver = 99,      // the hand is over, its result shown
};

struct TPokerState {
    TPokerTable t;
    TPokerHandResult hands[kMaxSeats + 1];
    int32_t currency = 1;
    int32_t nameStyle = 3;
    int32_t speed = 1;
    uint8_t germanTerms = 1;
    int32_t roundSetUp = 0;
    int32_t bettingStartSeat = 0;
    uint8_t commentFlags = 0;
    uint8_t resultShown = 0;
    uint8_t lastRefused = 0;  // the last move was refused: the prompt is shown again
    uint8_t showdownSpoken = 0;  // a seat commented on the showdown (not saved: a pause's detail)
    std::string protocol;     // the poker protocol text, its last kProtocolKeep characters
};
TPokerState& PokerSt();

// The record's saved form: fixed size, little-endian; Decode refuses a wrong size or a value out of
// range and then leaves `out` as it was.
size_t PokerStateBytes();
std::vector<uint8_t> EncodePokerState(const TPokerState& s);
bool DecodePokerState(const std::vector<uint8_t>& bytes, TPokerState& out, std::string& why);
// A save's cards and chips against its record: one deck, and chips that come to the pot and the
// money of the match. False, with the reason.
bool SavedPokerMatches(const TSavedGame& g, const TPokerState& s, std::string& why);

// Appends "," + entry to the protocol text (no entry clears it), keeping its last characters.
void PokerLogAppend(const std::string& entry);

// The moves the action prompt offers the seat on turn: (code, amount) with the raise at rminimum.
std::vector<std::pair<int, int32_t>> OfferedMoves();
// The word of a betting action (button captions 0..4, seat labels 5..10).
std::string BetActionText(int code);

// Whether a seat's hole cards lie face up; PokerSeatCardsOpen without the two-seats condition.
bool HandFaceUp(int seat);
bool PokerSeatCardsOpen(int seat);
// None of the seats' hands is moving or turning its cards.
bool PokerPilesIdle();

// The seats' labels after each step: "Gewinnt" for the last seat in the hand, else the word of its
// last action (with the raise), the hand's name at the showdown where it is shown.
void PokerTableTexts();

void NewGame(bool newMatch);
void Prepare();
void FrameStep(TGameState& gs);
bool BuildPrompt(int code);
// The raise answer's caption: the word of a bet or raise and the chosen raise.
std::string RaiseCaption();
// Whether answer k of the betting prompt (1 fold, 2 call or check, 3 raise, 4 all-in) may be given.
bool PokerActionEnabled(int k);
// The raise the human's answer carries as its first number.
int32_t ChosenRaise();
// The raise controls beside the raise answer while seat 1 is asked to bet (not in Split Limit, whose
// raises are fixed): a press moves the chosen raise and the raise answer shows it.
void PressRaiseControl(int control);
bool RaiseControlsShown();
// Shows, places and enables the raise controls for the open prompt.
void UpdatePokerRaiseButtons();
void PlaceRaiseControls();
// The random computer move: one of the moves the prompt offers, a raise anywhere in its limits.
void RandomMove();
void RoundResult();
bool IsMatchOver();
std::string ResultText();
// The rule book's pot result text with the winnings written as money in the running game's currency.
std::string PokerPotResultText(const TPokerTable& t, const IPokerChips& chips,
                               const std::vector<std::string>& names, IPokerCaseMemory& memory);
// --- The table (poker_table.cpp) ---------------------------------------------------------------
// What the table talk uses of the sound and the computer player; unset, the table stays silent.
struct TPokerTalkServices {
    // The sound's comment: (seat, kind, first code, second code, mood) -> spoken.
    std::function<bool(int seat, int kind, int f, int g, int mood)> SayComment;
    // The computer player's fresh reading of a seat: its win value 0..100; false when it has none.
    std::function<bool(int seat, float& winValue)> SeatSituation;
    std::function<int(int seat)> SeatAILevel;
};
TPokerTalkServices& PokerTalk();

// The chips' questions to the running match: start credit, seats in play, cards face up.
void InstallPokerChipHooks();
// After a load: the seat count, the table's layout and the stacks laid out from the saved counts.
void PokerAfterLoad();
// Moves the dealer button and the blind markers to the seats that hold them now. The queue takes a
// stack's top marker for each move; the plan (stack kinds bottom first) gives the moves in the
// order they are added to the queue.
struct TMarkerMove {
    int from, to;
};
std::vector<TMarkerMove> PlanMarkerMoves(const std::vector<int> (&stacks)[kBank + 1], int dealer, int smallBlind,
                                         int bigBlind);
void PlaceMarkers();
// How far a card of the winning combination of the seat under the mouse is lifted (0 none).
float ChipAreaHighlight(int pile, int index);
void PokerSpeak(int seat, const std::string& text);
// A computer seat's comment: kinds 1..3 pleased, 11..13 annoyed, 36..38 once a hand each.
bool PokerComment(int kind, int seat, int mood);
void HumanRaiseTalk(int32_t raise);
struct TTalk {
    int kind = 0, seat = 0, mood = 0;
};
// What the showdown calls for: the main pot's only winner's and the biggest loser's comments.
std::vector<TTalk> ShowdownTalk(const TPokerTable& t, const IPokerChips& chips, int32_t startCredit, double random);
bool PokerShowdownComments();
std::string MatchInfoText();
// Six players only, one table per variant; the congratulation, or empty.
std::string HighscoreEntry();
bool PokerHumanEliminated();
double PokerSpeedFactor();
// Fills only what the layout, the card drawing and the seat labels read of Poker's table (a table
// set up without the game's other entries looks as the game's own).
void RegisterTableLooks();

// --- The options (poker_options.cpp) ------------------------------------------------------------
// What the options use of the shell: loading the chip pictures of the poker currency.
struct TPokerShellServices {
    std::function<void()> LoadChipPictures;
};
TPokerShellServices& PokerShell();
// The options dialog on opening and after each change: the currency's chips and money lists, the
// name style, speed and terms, and the money options locked while a match runs.
void OptionsDialogSetup(int element);
// The match's options into the dialog (at the start of a match) and out of it (at a new match).
void PokerOptionsToDialog();
void PokerOptionsFromDialog();

// The lessons' table and how the step engine follows their scripts (poker_lesson.cpp).
void LessonRows();

// Fills the game's slot (flow, prompt, table, computer player, lessons and record) and the
// hooks it keeps beside it.
void Register();

}  // namespace poker

#endif
