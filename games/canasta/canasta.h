// Zurizud: the rule book (cards, melds, canastas, the discard pile, the first meld, the deal),
// the scoring of a hand, the match end and the high-score entry. Everything here is a query over
// the cards of the table, the meld groups and the Zurizud part of the game state; the flow and
// the computer player call it.
#ifndef ZZ_GAMES_CANASTA_CANASTA_H
#define ZZ_GAMES_CANASTA_CANASTA_H

#include <functional>
#include <string>
#include <vector>

#include "core/canastastate.h"
#include "core/gamephase.h"
#include "core/cards.h"
#include "core/pile.h"
#include "games/canasta/canasta_rulebook.h"

struct TGameResult;
struct TGameState;

// Piles of the Zurizud table.
constexpr int kCanastaStock = 11;
constexpr int kCanastaMelds = 12;
constexpr int kCanastaDiscard = 13;

// --- The flow's phases and steps, shared by Zurizud and Rommé ----------------------------------
// Besides the shared phases: the stock's top card is turned up to start the discard pile (Rommé
// first shuffles a used-up discard pile into a new stock here).
enum : uint8_t { rpUpCard = 3 };
// While the cards are dealt the step counts the seats served; the deal begins at rdStart.
enum : int32_t { rdStart = 0 };
// While the up-card is turned: the stock's top card goes onto the discard pile (in Zurizud again
// while it turns up a red three or a wild card), and the turns begin once it lies.
enum : int32_t { ruTurnUp = 0, ruDone = 1 };
// The steps of a turn.
enum : int32_t {
    rtBegin = 0,      // the end of the hand is checked and the seat is asked to draw
    rtDraw = 1,       // the draw is awaited
    rtAskMeld = 2,    // the seat is asked to lay out, lay off or say it is done
    rtMeld = 3,       // its answer or lay is awaited
    rtAfterLay = 4,   // a lay went through: the turn goes back to asking
    rtAskDiscard = 5, // the seat is asked for its discard
    rtDiscard = 6,    // the discard is awaited
    rtEndTurn = 7,    // the turn passes on
    rtResults = 10,   // the hands lie open: the hand is scored
};
// Zurizud's own: the hand has ended and the hands are laid open.
enum : int32_t { ctShowHands = 9 };

// The rule book's options, read from the match's settings.
zurizud::TRules CanastaRules();
// The cards of every group of the seat's side, in the order the meld container lists them.
void CanastaSideGroupCards(int seat, std::vector<THand>& groups);

// --- Cards ------------------------------------------------------------------------------------
bool CanastaIsWildCard(TKarte card);
bool CanastaIsRedThree(TKarte card);
bool CanastaIsBlackThree(TKarte card);
bool CanastaIsStopCard(TKarte card);
int CanastaCardValue(TKarte card);
// The card points of a list; a list that begins with a red three counts 0.
int CanastaCardPoints(const THand& cards);
// Writes the shuffled stock of the chosen card sets and empties the meld groups.
void CanastaBuildDeck();
// The top card of the discard pile (no card when it is empty).
TKarte CanastaPileTop();
// The cards in a seat's hand pile, in slot order.
void CanastaSeatHand(int seat, THand& hand);

// --- Melds ------------------------------------------------------------------------------------
// "ist Meldung" (is a meld): the cards form a valid Zurizud meld.
bool ismeldung(const THand& cards);
bool CanastaRanksAgree(const THand& cards);
int CanastaMeldRank(const THand& cards);
int CanastaFirstNatural(const THand& cards);
bool CanastaIsCanasta(const THand& cards);
bool CanastaGroupIsCanasta(int group);
bool CanastaSideHasCanasta(int seat);
bool CanastaSideHasRank(int seat, int rank);
bool CanastaSideHasRankGroup(int seat, int rank);
int CanastaSideRankGroup(int seat, int rank);
bool CanastaNotYetMelded(int seat);

// --- Turns ------------------------------------------------------------------------------------
// seat 0: the seat on turn.
bool CanastaSelectionValid(const THand& cards, int seat);
bool CanastaHoldsTwo(int seat, TKarte card);
bool CanastaCanUseTopCard(int seat, TKarte top, int under);
bool CanastaCanTakePile();
int CanastaNextSeat(int seat);
// Every card of the selection lies in the seat's hand at the slot its `hi` names, once.
bool SelectionInSeatHand(int seat, const THand& sel);
// The dealer of a new hand by the rules of the dealer lists (Zurizud's and Rommé's): the first
// dealer's choice (1 random, k + 1 seat k) at a new match or with rule 7, else rule 1 random, 2 the
// seat last on turn, 3 the best and 4 the worst standing, 5 clockwise, 6 counter-clockwise from
// `previous`. A random dealer is never seat 1.
int ChooseDealer(int firstDealer, int nextDealer, bool newMatch, int previous, int seats,
                 const std::function<int(int seat)>& standing);
int CanastaPrevSeat(int seat);
int CanastaDealCount();
// Raises the card sets until the deck holds every seat's deal, a card for each seat to draw and the
// up-card (at most three sets).
void CanastaFitCardSets();
// The minimum first meld for a running score, and setting it for the seat on turn.
int CanastaFirstMeldMinimum(int runningScore);
void CanastaSetFirstMeldMinimum(int seat);

// --- Scoring ----------------------------------------------------------------------------------
enum : int {
    cmvFull = zurizud::mvFull,
    cmvCardPoints = zurizud::mvCardPoints,
    cmvRedThrees = zurizud::mvRedThrees,
    cmvCanasta = zurizud::mvCanasta,
};
int CanastaMeldValue(const THand& cards, int mode);
// The seat that went out in this hand, 0 when the stock ran out.
int CanastaWentOutSeat(bool& concealed);
int CanastaGoingOutBonus(int seat);
void CanastaHandScore(int seat, int& score, std::string& text);
// The hand's result: every seat's hand score and the result text.
void CanastaBuildRoundResult(TGameResult& result);
void CanastaRoundResults();
void CanastaSeatComment(int kind, int seat, int n);

// What Zurizud uses of the sound and the shell.
struct TCanastaServices {
    // The sound container's comment: (seat, flag, mood, kind, code).
    std::function<void(int seat, int flag, int mood, int kind, int code)> SayComment;
    // The computer plays every seat and no texts are shown (false).
    std::function<bool()> SelfPlay;
    // A voice line from the seat's voice folder with its text shown at the seat; silent unset.
    std::function<void(const std::string& text, int seat, int code, bool flag)> PlayVoice;
    // The environment's deal settings: all seats in one sweep (false), the direction (1; 2 serves
    // the seats in reverse order).
    std::function<bool()> DealInOneSweep;
    std::function<int()> DealDirection;
    // The move search's best plan for the seat with the top card added to its hand: its melds and
    // their card points. Unset: the flow's own plan of natural melds.
    std::function<int(int seat, TKarte top, THand* melds, int maxMelds, int& count)> MaxMoveForSeat;
    // The network game: the local seat of network seat n (unset: n), the chat lines aged by n, the
    // end-of-move synchronisation, the hand of the seat on turn sorted alike on every machine,
    // and the move timer of the seat on turn set to its full time.
    std::function<int(int netSeat)> NetToLocalSeat;
    std::function<void(int n)> AgeChatLines;
    std::function<void(bool newMatch)> NetFinishMove;
    std::function<void(bool noWriteBack)> NetSortCurrentHand;
    std::function<void()> ResetMoveTimer;
    // The in-game panel: the first to fourth action buttons enabled (CanastaUpdateSelection), the
    // seat markers shown (seat 0: all hidden), the selected slots of seat 1 lowered.
    std::function<void(int button, bool enabled)> EnableActionButton;
    std::function<void(int seat, bool visible)> ShowSeatMarker;
    std::function<void()> LowerSelection;
    // The card size of the environment set for the table.
    std::function<void()> SetCardSize;
    // The computer player's card memory learns of a move (the game's move handler).
    std::function<void(int kind, int a, int b)> AIOnMove;
    // A network game is being set up (the options dialog keeps team play as the host chose).
    std::function<bool()> NetSetupActive;
};
TCanastaServices& CanastaServices();

// --- Flow ---------------------------------------------------------------------------------------
// Picture number (row x 5 + suit) of every rank and suit, rebuilt by CanastaBuildFaceTable.
int CanastaFaceNumber(int rank, int suit);
void CanastaBuildFaceTable();
// Empties the shared card-order tables, which Zurizud's hands sort by.
void CanastaSetCardOrder();
// Seat 1 on turn: the selection becomes the Zurizud selection and the move's card set.
void CanastaUpdateSelection();
// The selected, not flying cards of seat 1's hand; each card's `hi` is its slot.
void CanastaCollectSelected(THand& out);
void CanastaCheckFirstMeld();
void CanastaDebugLog(const std::string& tag);
// The seat on turn may end its melding now: it owes no forced card and has not laid a first meld
// below the minimum.
bool CanastaMayFinish();
// Takes back every card the seat on turn laid in this turn.
void caresethistory();
// Flies the cards of these meld-pile slots back into the seat's hand, sorted in among the cards it
// holds; `returned` hears of each card as it leaves the meld pile.
void ReturnMeldSlotsToHand(int seat, const std::vector<int>& leaving,
                           const std::function<void(int slot, TKarte card)>& returned);
// The flow's own best plan (natural melds only) when no move search is installed.
int CanastaSimplePlan(int seat, TKarte top, THand* melds, int maxMelds, int& count);

// A network table's choices as Zurizud's settings (`choice(k)` the entry chosen for option k): the
// host's points target, teams, special rule, card sets and next dealer; every value besides them
// the standard one, the first dealer network seat 1.
void CanastaApplyNetOptions(const std::function<int(int k)>& choice, const std::function<int(int k)>& number);
// --- Options ----------------------------------------------------------------------------------
// The number a list entry or value field starts with; `fallback` when it starts with none; the
// result clamped to lo..hi.
int32_t CanastaReadLeadingNumber(const std::string& text, int32_t fallback = 99999, int32_t lo = 0,
                                 int32_t hi = 99999);

namespace canasta {
void NewGame(bool newMatch);
void Prepare();
// "automatischer Ablauf" (automatic run): the frame step that drives the round through its phases.
void autoablauf(TGameState& gs);
// The move handler: what the seat's computer player remembers of a move.
void OnMove(int kind, int a, int b);
bool CardSelectable(const TCardSlot& slot);
bool MoveAllowed(TKarte card, int pile, int flag);
// The prompt rows 81 and 82; false for other codes.
bool BuildPrompt(int code);
// Reads the options page of the Zurizud dialog into the settings; false (nothing changed) when the
// dialog does not exist.
bool ReadOptions();
void OptionsDialogSetup(int element, bool backwards);
std::string ResultText(const TGameResult& result);
std::string MatchInfoText();
bool IsMatchOver();
std::string HighscoreEntry();
bool HandFaceUp(int seat);
// The developer's test hand: the local seat gets a fixed hand with jokers, a pair of twos and three
// near-canastas to try melds with; with fivesOnDiscard the discard pile's two top cards become fives.
void DealMeldTestHand(bool fivesOnDiscard);
// Fills Zurizud's game-type slot, its table hooks and the meld container's Zurizud test.
void Register();
// Fills only what the card drawing, the seat labels and the cards' size read of Zurizud's table (a table set up
// without the game's other entries looks as the game's own).
void RegisterTableLooks();
}  // namespace canasta

#endif
