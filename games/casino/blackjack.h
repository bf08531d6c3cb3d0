// Blackjack and its variant Siebzehn und Vier ("17 und 4", seventeen and four: 32 cards, jack 2,
// queen 3, king 4, two aces win, a tie loses). Type 11 is played as type 9 with the variant flag.
//
// Seats 1..n (2 to 6, the dealer included); the dealer sits in the middle, seat (n div 2) + 1.
// Piles: 1..6 the seats' hands, 11 the shoe, 13 a holding pile that takes the shoe while the used
// cards are put beneath it. Chip stacks: 1..6 the seats, 7 the bank (the endless reserve), 9..14
// the seats' bet spots (seat + 8).
//
// This part is the game around its rule book (blackjack_rulebook.h): the state and its saved form,
// the seats, the shoe, the chips and the table, each reading the rules over what it gathers from
// the table and the chips.
#ifndef ZZ_GAMES_CASINO_BLACKJACK_H
#define ZZ_GAMES_CASINO_BLACKJACK_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/cards.h"
#include "games/casino/blackjack_rulebook.h"

struct TSpieler;

// The game's code, its tools and its tests name the rules without the namespace.
using blackjack::BlackjackBetButtonAmount;
using blackjack::BlackjackBreaksBank;
using blackjack::BlackjackBust;
using blackjack::BlackjackCanDoubleWith;
using blackjack::BlackjackCardsBlackjack;
using blackjack::BlackjackCardsSoft17;
using blackjack::BlackjackCardsTwoAces;
using blackjack::BlackjackCardsValue;
using blackjack::BlackjackCardValue;
using blackjack::BlackjackClampBetTo;
using blackjack::BlackjackCompare;
using blackjack::BlackjackDealerDraws;
using blackjack::BlackjackDoubledHandComplete;
using blackjack::BlackjackEliminationPlace;
using blackjack::BlackjackMaxBetOption;
using blackjack::BlackjackMinBetOption;
using blackjack::BlackjackOutcome;
using blackjack::BlackjackPayout;
using blackjack::BlackjackProposalAfterButton;
using blackjack::BlackjackScore;
using blackjack::BlackjackShoeDueWith;
using blackjack::kBlackjackBrokeAt;
using blackjack::kBlackjackNewShoeAfter;
using blackjack::kBlackjackNoLimit;
using blackjack::kBlackjackNoRoundsLimit;
using blackjack::TBlackjackOutcome;
using blackjack::TBlackjackSettings;

constexpr int kBlackjackShoe = 11;
constexpr int kBlackjackHolding = 13;
constexpr int kBlackjackBank = 7;
constexpr int kBlackjackMaxSeats = 6;
constexpr int kBlackjackPositions = 20;            // card positions per seat with a revealed flag
constexpr int kBlackjackSpeechLength = 150;

// Seat states.
enum : uint8_t { bsOut = 0, bsPlaying = 1, bsDone = 2 };
// The round's phases (the controller's phase byte) and sub-phases.
enum : uint8_t { bpStart = 0, bpDeal = 1, bpCapital = 2, bpPlay = 4, bpBets = 10 };
enum : int32_t { bsubAfterDouble = 0, bsubWait = 3, bsubDecide = 4, bsubSettle = 6, bsubNextSeat = 8 };
// The prompts: the bet, and card / no card / double. Their answers.
constexpr int kBlackjackPromptBet = 106;
constexpr int kBlackjackPromptPlay = 107;
constexpr char kAnswerCard = 'K', kAnswerNoCard = '%', kAnswerDouble = 'm';

// One seat's record of the round.
struct TBlackjackSeat {
    uint8_t state = bsOut;
    int32_t bet = 0;  // chip units; doubled in place when the seat doubles
    uint8_t doubled = 0;
    int32_t result = 0;  // -1 lost, 0 push, 1 won
    int32_t amount = 0;  // what the round gave the seat: +payout, 0 or -bet
    int32_t finalStack = 0;
    int32_t place = 0;  // the place given when the seat was eliminated
    friend bool operator==(const TBlackjackSeat&, const TBlackjackSeat&) = default;
};

// What the computer players share: one memory for every seat, reset with every new shoe.
enum : uint8_t { bjStrictly = 0, bjRandomly = 1, bjIncreasingly = 2 };
constexpr int kBlackjackAISeats = 12;
// The seen list holds at most this many cards: between two shoes fewer than 39 used cards carry
// over and one game adds at most a few dozen, each seen at most twice.
constexpr int kBlackjackSeenMax = 600;
struct TBlackjackAIMemory {
    int32_t runningCount = 0;
    int32_t seenCount = 0;
    int32_t shoeSize = 0;
    std::vector<TKarte> seen;                       // the cards seen face up, in order
    uint8_t style[kBlackjackAISeats + 1] = {};      // per seat 1..12
    uint8_t allowance[kBlackjackAISeats + 1] = {};  // zero bets a seat may still make, 0..3
    friend bool operator==(const TBlackjackAIMemory&, const TBlackjackAIMemory&) = default;
};

// The game's whole state besides the controller's and the table's.
struct TBlackjackState {
    TBlackjackSettings opt;
    // Saved copies (what the rest of the program reads) and working copies of the seats 1..6;
    // entry 0 is unused.
    TBlackjackSeat saved[kBlackjackMaxSeats + 1];
    TBlackjackSeat work[kBlackjackMaxSeats + 1];
    uint8_t revealed[kBlackjackMaxSeats][kBlackjackPositions] = {};  // cleared every round
    int32_t currency = 1;
    int32_t proposedBet = 0;  // the bet of the seat on turn, as the buttons set it
    int32_t dealer = 0;
    int32_t dealerFinal = 0;  // the dealer's final total
    uint8_t collect = 0;      // used cards have just been put beneath the shoe
    int32_t lastBet = 0;      // the last confirmed bet: the next proposal starts there
    int32_t blackjackSeat = 0;
    int32_t roundsWithoutBlackjack = 0;
    int32_t speechSeat = 0;
    std::string speech;
    uint8_t variant = 0;
    uint8_t shoeKept = 0;
    uint8_t changeFlag = 0;
    int32_t usedCards = 0;  // cards used since the shoe was built
    int32_t savedStep = 0;  // the step counter while the collection runs
    TBlackjackAIMemory ai;
};
TBlackjackState& BlackjackSt();

// The record's saved form: fixed size, little-endian. Decode refuses a wrong size or a value out of
// range and then leaves `out` as it was.
size_t BlackjackStateBytes();
std::vector<uint8_t> EncodeBlackjackState(const TBlackjackState& s);
bool DecodeBlackjackState(const std::vector<uint8_t>& bytes, TBlackjackState& out, std::string& why);
// A save's cards and chips against its record: the shoe's decks, and bet spots that hold no more
// than the bets. False, with the reason.
struct TSavedGame;
bool SavedBlackjackMatches(const TSavedGame& g, const TBlackjackState& s, std::string& why);

// --- Card and hand values ------------------------------------------------------------------------
// The rule book's values of a seat's pile on the table (a negative seat is taken as its size).
std::vector<TKarte> BlackjackSeatCards(int seat);
int BlackjackHandValue(int seat, int mode);
bool BlackjackHasBlackjack(int seat);
bool BlackjackTwoAces(int seat);
bool BlackjackIsSoft17(int seat);

// --- Bets and seats --------------------------------------------------------------------------------
// The rule book's bet clamp for the seat on turn with the match's limits.
int BlackjackClampBet(int amount);
// The rule book's doubling for the seat on turn.
bool BlackjackCanDouble();

int BlackjackPlayerCount();
int BlackjackDealerSeat();
bool BlackjackSeatActive(int seat);
int BlackjackActiveSeatCount();
int BlackjackPlayersLeft();
bool BlackjackAllPlayersDone();
// The seat after / before `seat`, wrapping; in the phases of the deal, the play and the bets the
// seats that are out are passed over.
int BlackjackNextSeatFrom(int seat);
int BlackjackPrevSeatFrom(int seat);
int BlackjackNextSeat();
int BlackjackPrevSeat();
int BlackjackLowestAILevel();
// Whether a player holds 20000 units or more.
bool BlackjackPlayerBreaksBank();
// The same, and then the bank's chips are emptied.
bool BlackjackDealerBroke();
// Places the seats that cannot reach the minimum bet (seats eliminated in one game share the
// place); unless only recording, they leave the match.
void BlackjackRankEliminated(bool recordOnly);
// Stores every seat's stack as its final stack; the match is over at the rounds limit, when seat 1
// cannot reach the minimum bet (not for an observer), or when the bank is broke.
bool BlackjackMatchOver();
// The seats at the start of a game: at a new match every seat 1..n joins (those beyond n are out),
// the dealer is the middle seat and the next proposal starts at the minimum bet; before a further
// game the rounds without a blackjack are counted and the seats that cannot reach the minimum bet
// are placed and leave. Then every seat still in plays with a fresh round record, and the revealed
// flags are cleared. Both copies of the records are written.
void BlackjackStartSeats(bool newMatch);
// The proposed bet moved by the button and clamped for the seat on turn; a result that cannot
// reach the minimum leaves the proposal as it was. The new proposal.
int BlackjackPressBetButton(int button);
// Whether the buttons that raise / lower the proposed bet are enabled for seat 1: raising below the
// smaller of the maximum bet and seat 1's stack, lowering above the minimum.
bool BlackjackBetCanRaise();
bool BlackjackBetCanLower();
// Copies between the saved and working seat records.
void BlackjackSeatsToWork();
void BlackjackWorkToSeats();

// --- The shoe and the comparison -------------------------------------------------------------------
// A new shoe is due at a new match, before every game when the setting says so, and once 39 cards
// or more were used since the shoe was built.
bool BlackjackShoeDue(bool newMatch);
// Builds the shoe in pile 11 (the deck count times 52 cards, or 32 in the variant), shuffles it,
// sets the used count to 0 and resets the computer players' memory. The number of cards.
int BlackjackBuildShoe();
// On resuming a game: each seat's face-down second card goes into the shoe and a card drawn from the
// shoe at random takes its place, so that a save shows nothing hidden; then the shoe is shuffled.
void BlackjackExchangeHiddenCards();
// Compares a player with the dealer's final total (stored in the state) and writes the seat's
// result and amount into its working record; a seat with a blackjack is noted as the round's. The
// fragment key of the result's speech.
std::string BlackjackComparePlayer(int seat);

// The round's result: each seat's score is its amount; the dealer's amount (also written into its
// working record) and score are minus the sum of the players' amounts.
struct TGameResult;
TGameResult BlackjackRoundScores();

// --- Chips -------------------------------------------------------------------------------------------
// Books a bet: the amount travels from the seat's stack to its bet spot and joins the seat's bet
// (a double books the bet once more). Nothing for an amount of 0 or less.
void BlackjackBookBet(int seat, int amount);
// Settles a seat in chips, through the queue. A player compared with the dealer (its result and
// amount written by BlackjackComparePlayer): a lost bet goes to the bank, a push back to the seat,
// a win is paid from the bank and the bet goes back. A player settled before the comparison (bust
// on its turn) loses its bet to the bank. The dealer moves nothing. The seat is done for the round.
void BlackjackSettleChips(int seat, bool compared);

// --- The table -------------------------------------------------------------------------------------
// A seat's side of the table with n seats: 0 for the shoe (pile 11), the dealer and seat 1, else
// its distance from seat 1 around the table, negative below the dealer and positive above.
int BlackjackSeatSideOf(int pile, int n);
int BlackjackSeatSide(int pile);
// The angle (degrees) at which a seat sits on the arc around the table: 95 for the shoe, the dealer
// and seat 1, the others spread by 115 degrees over the seats (the count made even); the seats next
// to seat 1 and the dealer lie a little further out, more on a 4:3 screen (`wide` false).
double BlackjackSeatAngleFor(int pile, int n, bool wide);
float BlackjackSeatAngle(int pile);
// The anchor of a pile (three coordinates, three angles): the shoe's (only the coordinates it sets)
// and every seat's on its arc, narrower (880 instead of 1100) on a 4:3 screen.
void BlackjackPileAnchorFor(int pile, int n, bool wide, float anchor[6]);
void BlackjackPileLayout(TSpieler& pile);
// After the window's shape changed: the table laid out again, and the chip stacks with it (they
// follow their seats' piles). Not while the deal runs or a card is in the air.
void BlackjackRefreshLayout();

// --- The cards on the table ------------------------------------------------------------------------
bool BlackjackCardFaceUp(int seat, int index);
int BlackjackLastHiddenCard(int seat);
std::string BlackjackHandText(int seat);

// --- High scores -----------------------------------------------------------------------------------
// Seat 1's final stack as money: cents with euro coins (x 2), else dollars or euros (x 25); never
// below 0.
int BlackjackHighscoreScore();
// The table by the lowest computer level: 2 and 3 their own, else the first.
int BlackjackHighscoreTable();

// --- The round ----------------------------------------------------------------------------------
// Turns up the hidden cards of the seat on turn, from its last hidden card to its last card, in
// place; false when it holds none.
bool BlackjackRevealHidden();
// The panel of the table shown; once the dealer's turn has come (step 20 on) no seat is asked any
// more: the question is closed and the answers hidden.
void BlackjackUpdatePanel();
// Whether the seats are served against their numbers (the display options' seat order 2).
bool BlackjackAgainstSeatOrder();
// Puts the seat's used cards beneath the shoe: the shoe waits in the holding pile while they go in,
// and comes back on top in the next step. `delay` holds the cards back (seconds).
void BlackjackCollectCards(int seat, float delay);

// What the flow asks of the program around it; unset entries do nothing (headless runs).
struct TBlackjackServices {
    // The Blackjack panel and the action panel by the step of the round.
    std::function<void()> UpdatePanel;
    // The turn marker of a seat shown or hidden.
    std::function<void(int seat, bool shown)> TurnMarker;
    // The chip pictures of the currency in force loaded again.
    std::function<void()> LoadChipPictures;
    // The display options' seat order: 2 serves the seats against their numbers.
    std::function<int()> TableDirection;
};
TBlackjackServices& BlackjackServices();

struct TGameState;
// The lesson rows of Blackjack and 17 und 4 (fixed table, snapshots).
void BlackjackLessonRows();

namespace blackjack {
// Reads the options dialog of Blackjack or of Siebzehn und Vier into the match settings.
void ReadOptions();
// When the options dialog opens and at every change in it: the currency is taken at once, the chip
// pictures follow it, and the money lists are written in it.
void OptionsDialogSetup(int gameType);
// The start of a game: a new match sets everything up, a further game keeps the match's chips.
void NewGame(bool newMatch);
// The start of a game on the table, and the resumption of a saved one.
void Prepare();
// One piece of the round's work: the starting chips, the bets, the deal, each seat's turn, the
// dealer's play, the settlement of every seat and the collection of the used cards.
void FrameStep(TGameState& gs);
// The bet prompt's answer: the proposed bet as money.
std::string BetCaption();
// A press of bet control 1..4 (small up, small down, large up, large down) while seat 1 bets: the
// proposal moves and is clamped, becomes the start of the next proposal, and the answer shows it.
void PressBetControl(int control);
// Prompts 106 (the bet) and 107 (card, no card, double).
bool BuildPrompt(int code);
// The round's result to the controller.
void RoundResult();
bool IsMatchOver();
// Always empty: the standings say all there is.
std::string MatchInfoText();
// Enters seat 1's score into the game's high-score table (Blackjack's or Siebzehn und Vier's); the
// congratulation, empty when the score reached no place.
std::string HighscoreEntry();
// Registers the whole game: its flow, prompts, table hooks and saved record.
void Register();
}  // namespace blackjack

#endif
