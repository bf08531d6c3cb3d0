// Rommé and Gin Rummy (game type 3; Gin Rummy is type 14 played as 3 with the controller's Gin
// flag): the card rules (deck, card values, run order, the meld test `isset`, the discard rules,
// the Gin knock test), the per-frame flow of a hand, the scoring and the two options dialogs.
// The rules are pure queries over the cards given, the seat on turn, the settings and the Rommé
// part of the game state; the flow moves cards only through the card-table engine.
#ifndef ZZ_GAMES_CANASTA_ROMME_H
#define ZZ_GAMES_CANASTA_ROMME_H

#include <string>
#include <vector>

#include "core/cards.h"
#include "core/controller.h"
#include "core/pile.h"
#include "core/rommestate.h"
#include "games/canasta/romme_rulebook.h"

struct TGameResult;
struct TGameState;

// Piles of the rummy table.
constexpr int kRommeStock = 11;
constexpr int kRommeMelds = 12;
constexpr int kRommeDiscard = 13;

// The answer codes of the Rommé prompts (the letters the flow compares the answers with).
enum : int {
    rcPass = '+',
    rcKnock = 'G',
    rcTakeUpCard = 'N',
    rcTakeUpCardM = 'M',
    rcLayOut = 'O',
    rcTakeBack = 'S',
    rcDrawWrong = 'F',
    rcDone = 0,
};
// Rommé's turn steps besides the shared ones (canasta.h): in Gin Rummy after a knock the seat
// that answers the knock discards at rtKnockDiscard; a turn taken back waits a step at
// rtTakenBack while the meld groups are laid again.
enum : int32_t { rtKnockDiscard = 9, rtTakenBack = 20 };

// The settings and the hand state inside the controller.
TRommeState& RommeSt();
TRommeOptions& RommeOpt();
bool RommeIsGin();
// The rule book's options and variant, as the rules of this thread see them (see TRommeView).
rummy::TRules RommeRules();

// What the meld rules read of the running game, copied so that a computer player's meld search can
// run on the worker thread while the game goes on. Installed on a thread, the rules there read the
// copy instead of the live game; log lines are kept for the main thread to write.
struct TRommeView {
    int32_t seat = 0;  // the seat on turn
    int32_t gameType = 0;
    uint8_t gin = 0;
    TRommeState state;
    PArray<int32_t, 1, kPileRecords> counts;  // cards per table pile
    PArray<uint8_t, 1, kMaxSeats> hasGroups;  // the seat has groups on the table
    std::vector<std::string> log;
};
// Copies the live game into the view.
void RommeFillView(TRommeView& view);
// The view the rules of the calling thread read (null: the live game).
void RommeUseView(TRommeView* view);
TRommeView* RommeCurrentView();
// The seat on turn and the card count of a table pile, as the rules of this thread see them.
int RommeSeatOnTurn();
int RommePileCount(int pile);

// --- Cards and tables (rules) -------------------------------------------------------------------
// Fills the stock (pile 11) with the chosen card sets, shuffles it and empties the meld groups.
void RommeBuildDeck();
// The run-position table P and the display sort table S (also the engine's two order tables).
void RommeBuildOrderTables();
int RommeRunPosition(TKarte card);
int RommeSortValue(TKarte card);
int RommeCardValue(TKarte card);
int RommeHandPoints(const THand& h);
int RommePilePoints(int pile);
int RommeSeatMeldPoints(int seat);
int RommePrevRank(int rank);
int RommeNextRank(int rank);
// getdif, "get difference": how many run steps card b stands above card a (aceLow: an ace may
// stand below a two).
int getdif(TKarte a, TKarte b, bool aceLow);
bool RommeSameSuit(const THand& h);
bool RommeIsRunGroup(const THand& h);
bool RommeIsSetGroup(const THand& h);
bool RommeHasDuplicate(const THand& h);
// seat 0: the seat on turn.
bool isset(const THand& group, int seat, bool layOff, bool skipMinimum);
bool RommeEnoughLeft(int n);
bool RommeMeldLeavesDiscard(const THand& hand, const THand& cards);
bool GinCardSelectable(TKarte card);
// The deadwood the seat on turn keeps after a knock without its card at a hand position, as far as
// it is known for the hand it holds now (-1: not yet), and its store.
int GinCachedDeadwood(int position);
void GinStoreDeadwood(int position, int value);
int GinDeadwood(const THand& hand, bool keepAll);
bool RommeLayOnRuleFlag();
// The local player's selected cards in meld order; each card's `hi` is its slot in pile 1.
void RommeArrangeSelection(THand& out);
void RommeDiscardableCards(THand& out);
// Removes one copy of each card: the exact card (rank, suit and `hi`) when the hand holds it, else
// the first of the same rank and suit.
void RommeRemoveCards(THand& h, const THand& cards);
// The cards of a seat's hand pile, `hi` = slot.
void RommeSeatHand(int seat, THand& out);

// --- Flow -----------------------------------------------------------------------------------------
int RommeNextSeat(int s);
int RommePrevSeat(int s);
void RommePassTurn();
void RommePassTurnBack();
bool GinHandVoid();
int RommeJokerPlayValue();
void RommeUpdateSelection();
void RommeTakeBackTurn();
void RommeRefreshHand();
void RommeShowCardMarkers();

// --- Scoring and options --------------------------------------------------------------------------
int32_t RommeLeadingNumber(const std::string& text);
void RommeSetSortMode(bool byValue);
void RommeScoreHand();
// Fills the result of the hand without showing it (the scoring's part of RommeScoreHand).
void RommeBuildResult(TGameResult& result);
int RommeBonusPoints(int seat, int kind);
std::string RommeBonusText(int kind);

namespace romme {
void Prepare();
void NewGame(bool newMatch);
void FrameStep(TGameState& gs);
bool HandFaceUp(int seat);
bool CardSelectable(TKarte card);
// The prompt rows 71, 75, 78, 79 and 125 (80 is shared); false for other codes.
bool BuildPrompt(int code);
// Reads the dialog of the current variant; false (nothing read) without the dialog.
bool ReadOptions();
// gameType 3 or 14 names the dialog; -1: the variant being played.
void OptionsDialogSetup(int element, bool backwards, int gameType = -1);
std::string ResultText(const TGameResult& result);
bool IsMatchOver();
std::string MatchInfoText();
std::string HighscoreEntry();
// Fills game-type slot 3, its table hooks and the meld container's Rommé services.
void Register();
}  // namespace romme

#endif
