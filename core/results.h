// The end of a round and of a match: the result record every game hands to the controller, the
// dialog ids of the result list and the round message, and what the results use of the games,
// the shell, the sound and the network game. As with the controller's other services, each is a
// function its owner installs; an unset one answers with the neutral value given beside it.
#ifndef ZZ_CORE_RESULTS_H
#define ZZ_CORE_RESULTS_H

#include <cstdint>
#include <functional>
#include <string>

#include "core/parray.h"

// One round's result.
struct TGameResult {
    uint8_t kind = 0;              // 0 a round was played; 1 redisplay after loading (nothing is counted)
    int32_t winner = 0;            // seat 1..6 that won the round (Skat: the declarer); 0 none
    int32_t valueA = 0;            // game-specific
    uint8_t flag = 0;              // game-specific (Skat: the declarer won)
    int32_t valueB = 0;            // game-specific
    PArray<int32_t, 1, 6> scores;  // each seat's result of the round
    int32_t valueC = 0;            // game-specific (Skat: the declarer's card points)
    std::string rowText;           // the round's line in the score sheet
    std::string message;           // the round's message
    // The scores are the seats' new running scores, not changes to them (Schnapsen's countdowns).
    uint8_t absoluteRows = 0;
};

// The result list (dialog: ShellDialogIds().resultListDialog, its element 2 the button), the
// round message dialog and the panels the results hide. 0: the dialog or element does not exist.
struct TResultDialogIds {
    int scoreList = 0;
    int totalsList = 0;
    int progressLabel = 0;
    int roundMessage = 0;      // the dialog that shows the round's message in network play
    int roundMessageText = 0;  // its text element (the button follows it)
    int tutorialPanel = 0;
};
TResultDialogIds& ResultDialogIds();

struct TResultServices {
    // Shell.
    std::function<int(int gameType)> OptionsDialog;  // the options dialog of a game type (0)
    std::function<void()> HideSeatMarkers;
    std::function<void(int dialog, int element)> ClickElement;  // activates an element once
    std::function<bool()> IsNetSessionOpen;                     // false
    std::function<void()> RebuildHighscoreDialog;               // the "Bestenliste" button of "Extras"
    std::function<void()> EndLocalDrag;                         // ends the local player's card drag
    // Sound: an event sound (17 applause, 18 high-score applause).
    std::function<void(int sound)> PlayEventSound;

    // Network game.
    std::function<std::string(int seat)> NetPlayerName;  // ""
    std::function<void()> SetGameEnded;
    std::function<bool()> TimerHold;  // false
    std::function<void()> ClearTimerHold;
    std::function<void(int state)> SetNetState;
    std::function<void()> SendSync;
    std::function<bool()> AutoContinue;  // false
    std::function<void()> SetAutoContinue;
    std::function<bool()> SecondContinueFlag;      // false
    std::function<bool(int seat)> NetSeatDropped;  // false
    std::function<bool()> NetHumansConnected;      // false
    std::function<bool(int seat)> NetSeatPresent;  // true

    // The chip games' bookkeeping the standings write and read back.
    std::function<void(int players)> StorePlayersLeft;
    std::function<void(int seat, int total)> StoreChipTotal;
    std::function<int(int seat)> SeatLastHand;
    std::function<std::string(int amount)> FormatChipAmount;  // unset: the number
    // The pile last picked on the table (0).
    std::function<int()> LastPickedPile;
};
TResultServices& ResultServices();

// How the results, the standings, the score texts and the high scores treat a game (core/results,
// core/standings, core/seatnames, core/highscore, the chips); an entry the game leaves answers as
// the value beside it.
struct TResultFigures {
    bool UsesChips = false;        // plays for chips: its result list is the standings of the chips
    bool HouseDealer = false;      // a dealer seat plays against every other seat (Blackjack)
    bool RoundsUnannounced = false;  // a round ends without its message box
    bool NoWinApplause = false;    // a round the local player wins earns no applause
    bool KeepsSeatMarkers = false;  // the seat markers stay up under the round's and the match's message
    int RoundMessageLayout = -78;  // the layout of the round's message box
    bool CountsRounds = false;     // the round counter counts the game's rounds
    bool HumansFromSeatTwo = false;  // seats 2..n are the humans sharing this device, seat 1 the computer
    // The match scores: from the places the seats went out in; each seat's greatest lead over one
    // other seat (the running total in CountingVariant); the running totals themselves. Unset: the
    // sum of a seat's leads over all others.
    bool RanksByPlace = false;
    bool ScoresByBestLead = false;
    bool ScoresAreTotals = false;
    // The match's end: the lowest score wins; the winners are named by their running totals and the
    // sentence lists them (false when unset); by the totals of the result list; by loss marks
    // (LossMarks); two teams, seats 1 and 3 against 2 and 4, play to TargetScore.
    bool LowestWins = false;
    std::function<bool()> WinsByTotal;
    bool WinsByListTotal = false;
    bool WinsByLossMarks = false;
    bool TeamsToTarget = false;
    // The result list is the game's own score table (TGameEntries::ScoreTable), laid out wide; with
    // the progress line under it.
    bool OwnScoreTable = false;
    bool ScoreTableProgress = false;
    // The score sheet's rows: the row of match scores; that row in money at CentsPerPoint where it is
    // not 0; the match's bonus rows (BonusPoints) once it is over, and the row's label with them.
    bool MatchScoreRow = false;
    bool TariffRow = false;
    std::function<bool()> BonusRows;
    bool KeepsProgressLine = false;  // the standings leave the progress line of the last round
    bool FoldedStayIn = false;       // a seat that folded its hand is still in the match (SeatInGame)
    bool HighscoresByVariant = false;  // resetting the game's high scores clears the variant played only
    int NameWidth = 125;  // how wide a seat's name may be in the lists before it is cut
    // How a score is written: 0 with its sign, 0 left blank unless asked; 1 0 written, "+" only
    // where asked; 2 the plain number. Unset: 0.
    std::function<int()> ScoreFormat;
};

// What one game contributes to the results, held in that game's own slot: the game's Register()
// fills it, ClearGameSlots() empties it. An unset entry answers with the neutral value beside it.
struct TResultHooks {
    // Chip games.
    std::function<void(bool record)> RankEliminated;  // gives the seats that went out their places
    std::function<int()> PlayersLeft;                 // 0
    std::function<int()> LowestAILevel;               // unset: the lowest level of seats 2..6, from 3
    std::function<int(int seat)> ChipStackTotal;      // 0
    std::function<int(int seat)> EliminationPlace;    // 0: still playing
    std::function<int(int seat)> EliminationRound;    // 0: not eliminated
    std::function<bool(int seat)> SeatActive;         // true: in the hand
    std::function<bool(int seat)> SeatInGame;         // true: in the match (in the hand or folded)
    std::function<int()> MinStake;                    // 0
    std::function<int()> BlindsInterval;              // rounds between raised blinds (0)
    std::function<int()> RoundsLimit;                 // 0
    std::function<bool()> DealerBroke;                // false
    std::function<void(const std::string& text)> LogAppend;  // the game's move log

    // Match scores.
    std::function<bool()> CountingVariant;  // the match score is the running total (false)
    std::function<bool()> Applause;         // the local player's won round earns applause (unset: it does)
    std::function<bool()> MoneyOption;      // the totals are shown as money (false)
    std::function<int()> RateCode;          // money per point as an option code 0..4 (unset: 4)
    std::function<int()> CentsPerPoint;     // 0
    std::function<int(int seat)> LossMarks;  // Schnapsen: a seat's Bummerl (marks for lost matches) (0)
    std::function<int()> TargetScore;        // the points that win the match (0)
    // The bonus of kind 1..3 for a seat and its label (kind 0: the label of the row).
    std::function<int(int kind, int seat)> BonusPoints;
    std::function<std::string(int kind)> BonusText;  // ""

    // The random move.
    std::function<bool()> PassDevice;     // one device passed between the players (false)
    std::function<bool()> RandomDraw;     // a card is drawn from a random seat (false)
    // The seat to draw from (0: none); unset: the first other seat in seat order that holds cards.
    std::function<int()> FirstSeatToDraw;
    std::function<int()> TimeoutCount;    // 0
    std::function<bool()> TimeoutFlag;    // false
    std::function<void()> PrepareTurn;
    std::function<void()> AIMove;

    // How the results, the standings, the score texts and the high scores treat the game.
    TResultFigures Figures;
};
// The results table of a game type (0..kGameTypes-1).
TResultHooks& GameResultHooks(int gameType);
// The results table of the game being played; an empty one for no valid game type.
const TResultHooks& CurrentResultHooks();
// The results table of a game type, read only; an empty one for a number that is no game type.
const TResultHooks& ResultHooksOf(int gameType);
// Empties every game's results table.
void ClearGameResultHooks();

// The winners sentence of one to four names.
std::string WinnersSentence(const std::string* names, int count);

// Tutorial gate digit: the low seven bits 0..8 give 1..9, anything else 0.
int TutorialDigitValue(uint8_t b);

// Columns of the result list's totals list: those of the score sheet, so that both align.
int TotalsColumns(int players);

// The chip amount as the casino games write it (the plain number without their formatter).
std::string ChipAmountText(int amount);

#endif
