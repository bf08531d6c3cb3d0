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
    std::function<void()> ApplyBlackjackPanelLayout;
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

    // Mau-Mau: the counting variant (match score = total) is set (false).
    std::function<bool()> MauMauCountingVariant;
    // Skat, Schafkopf, Schnapsen, Jass.
    std::function<bool()> SkatApplause;     // false: the round state's flag and game value 0 or 14
    std::function<bool()> SkatMoneyOption;  // false
    std::function<int()> SkatRateCode;      // 1..4
    std::function<int()> SchafkopfRate;     // cents per point (0)
    std::function<int(int seat)> SchnapsenBummerl;
    std::function<int()> JassTargetScore;
    // Rommé: the bonus of kind 1..3 for a seat and its label (kind 0: the label of the row).
    std::function<int(int kind, int seat)> RommeBonusPoints;
    std::function<std::string(int kind)> RommeBonusText;

    // Casino games.
    std::function<void(bool record)> PokerRankEliminated;
    std::function<void(bool record)> BlackjackRankEliminated;
    std::function<int()> PokerPlayersLeft;
    std::function<int()> BlackjackPlayersLeft;
    std::function<void(int players)> StorePlayersLeft;
    std::function<int()> PokerLowestAILevel;        // unset: the lowest level of seats 2..6, from 3
    std::function<int()> BlackjackLowestAILevel;    // likewise
    std::function<int(int seat)> EliminationPlace;  // 0: still playing
    std::function<int(int seat)> EliminationRound;  // 0: not eliminated
    std::function<int(int seat)> ChipStackTotal;
    std::function<void(int seat, int total)> StoreChipTotal;
    std::function<int(int seat)> SeatLastHand;
    std::function<bool(int seat)> PokerSeatActive;      // true: in the hand
    std::function<bool(int seat)> PokerSeatInGame;      // true: in the match (in the hand or folded)
    std::function<bool(int seat)> BlackjackSeatActive;  // true
    std::function<int()> PokerMinStake;
    std::function<int()> BlackjackMinStake;
    std::function<int()> BlindsInterval;
    std::function<int()> CasinoRoundsLimit;
    std::function<bool()> BlackjackDealerBroke;               // false
    std::function<std::string(int amount)> FormatChipAmount;  // unset: the number
    std::function<void(const std::string& text)> PokerLogAppend;

    // The random move: Old Maid, Zurizud and Hearts state.
    std::function<bool()> OldMaidPassDevice;   // false
    std::function<int()> LastPickedPile;       // 0
    std::function<bool()> OldMaidRandomDraw;   // false
    // Old Maid's seat to draw from: the nearest seat to the right that holds cards (0: none);
    // unset: the first other seat in seat order that holds cards.
    std::function<int()> OldMaidFirstSeat;
    std::function<int()> CanastaTimeoutCount;  // 0
    std::function<bool()> CanastaTimeoutFlag;  // false
    std::function<void()> CanastaPrepareTurn;
    std::function<void()> CanastaAIMove;
};
TResultServices& ResultServices();

// The winners sentence of one to four names.
std::string WinnersSentence(const std::string* names, int count);

// Tutorial gate digit: the low seven bits 0..8 give 1..9, anything else 0.
int TutorialDigitValue(uint8_t b);

// Columns of the result list's totals list: those of the score sheet, so that both align.
int TotalsColumns(int players);

// The chip amount as the casino games write it (the plain number without their formatter).
std::string ChipAmountText(int amount);

#endif
