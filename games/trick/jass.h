// Jass (Schieber): four seats in two teams (seats 1 and 3 against 2 and 4), 36 cards from six to
// ace, nine a seat. The rules themselves (card orders and points, the follow rules, the trick
// winner, the Weis and Stöck, the booking order, the match end) are the rule book's
// (jass_rulebook.h); this unit gives them to the flow, the scoring and the computer player over the
// deal's state and the table's piles: the card orders, the follow rules and the trick, the Weis
// (announced combinations: runs, four of a kind) with their keys and texts, and Stöck (queen and
// king of one suit); then the scoring: the options, the bookings up to the target, the deal's
// result, the match questions, the high scores and the table display.
//
// Cards: rank codes 13 six, 1 seven, 2 eight, 3 nine, 7 ten, 4 jack (Bauer/"Buur"), 5 queen, 6 king,
// 8 ace; suits 1..4. A trick card's `hi` holds the seat that played it.
// Piles of the table: 1..4 the hands (1 the human), 11 the deck, 12 the trick in the middle, seat
// + 6 the cards each seat has won.
#ifndef ZZ_GAMES_TRICK_JASS_H
#define ZZ_GAMES_TRICK_JASS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/cards.h"
#include "games/trick/jass_rulebook.h"

struct TGameResult;
struct TGameState;

constexpr int kJassPlayers = 4;
constexpr int kJassDeck = 11;
constexpr int kJassTrick = 12;
constexpr int kJassHandCards = 9;
constexpr int kJassNoDealLimit = 99999;
constexpr int kJassWeisOptions = 8;
constexpr int kJassWeisCaption = 32;
constexpr int kJassSourceWords = 3;

// The settings of the options dialog.
struct JassOptions {
    int32_t deals = kJassNoDealLimit;  // "Rundenzahl"
    int32_t target = 0;                // "Spielen bis"; 0: no target
    bool weis = true;                  // Weis announced in the first trick
    bool stoeck = true;                // Stöck scores
    bool obenabe = true;               // the game directions offered besides the suits
    bool undenufe = true;
    bool slalom = true;
    int32_t bookingOrder = 1;  // 1 Stöck-Weis-Stich, 2 Stöck-Stich-Weis, 3 Stich-Stöck-Weis
};

// One entry of the Weis question's announcement list.
struct JassWeisOption {
    std::string caption;  // at most 32 characters
    int32_t code = 0;
};

// The point sources of a team in the deciding trick: "Stöck", "Weis", "Stich".
struct JassSources {
    std::string words[kJassSourceWords];
    int32_t count = 0;
};

// Arrays indexed by seat or team hold index 0 unused, so that seat n is element n.
struct JassState {
    JassOptions options;
    int32_t trumpType = jgNone;  // `JassTrumpType`
    int32_t firstSeat = 0;       // chose the game and leads the first trick
    int32_t trickPos = 1;        // 1..4: the position of the card being played
    int32_t trickWinner = 0;     // won the last completed trick
    int32_t lastTrickSeat = 0;   // won the ninth trick
    int32_t tricksDone = 0;      // 0..9
    THand trick;                 // the current trick in playing order, `hi` the seat
    THand currentHand;           // the hand of the seat on turn, copied when its turn starts
    THand legal;                 // the cards the seat on turn may play
    THand dealtHand[5];          // the nine dealt cards, less every Weis shown
    THand weisHand[5];           // the cards of each seat's announced or shown Weis
    int32_t weisValue[5] = {};   // announced in the first trick (0 none)
    int32_t weisKey[5] = {};     // each contender's key at the current comparison level
    int32_t bestWeis = 0;
    int32_t contenders = 0;  // seats whose announced value equals bestWeis
    int32_t weisWinner = 0;  // the seat whose Weis has precedence (0 undecided)
    int32_t weisStage = 0;   // comparison level 0..4, then the showing's stages (kWeisShow ...)
    JassWeisOption weisOptions[kJassWeisOptions];
    int32_t weisOptionCount = 0;
    int32_t stoeck[5][5] = {};  // [seat][suit]: 1 the first of queen and king played, 2 Stöck scored
    int32_t trickPts[5] = {};   // booked this deal
    int32_t weisPts[5] = {};
    int32_t stoeckPts[5] = {};
    int32_t lastPts[5] = {};
    int32_t weisPending[5] = {};  // won, not yet booked
    int32_t stoeckPending[5] = {};
    JassSources sources[3];  // [team 1..2]
    int32_t weisMode = 0;    // 77 while the Weis of the first trick are compared and shown
};
JassState& JassSt();

// What the table shows: the game symbol (a suit 1..4, or 15, 16, 18, 19; 0 none), the seat on
// turn's marker (0 none) and the score board, shown unless the deal's result lies over the table
// (its window and the result list say the same totals, and would cut the board at their edge).
struct JassTableView {
    int symbol = 0;
    int turnSeat = 0;
    std::string scoreBoard;
    bool scoreBoardShown = true;
};

// What Jass asks of the shell and the sound. Unset entries do nothing.
struct TJassServices {
    // A seat's spoken line: the text, the seat and the kind (1 the recording of the text).
    std::function<void(const std::string& text, int seat, int kind)> PlayVoice;
    // The draw of the last Weis comparison level, 0..range-1; unset: the program's random source.
    std::function<int(int range)> Random;
    // Shows the table display (JassTableDisplay builds it).
    std::function<void(const JassTableView& view)> ShowTable;
    // The table's dealing direction: 2 against the seat numbers; unset: with them.
    std::function<int()> TableDirection;
};
TJassServices& JassServices();

// --- Card order and points ------------------------------------------------------------------------
int JassTrumpType();
// The game type as played: 17 is taken as 18.
int JassPlayedType();
// A card's order value in the Obenabe style (with the trump bonuses unless noTrumps) or in the
// Undenufe style; 0 for a rank Jass does not use.
int JassOrderValue(TKarte card, bool undenufe, bool noTrumps);
// Fills the comparison table, or with displayTable the display table, in that style.
void JassBuildCardOrder(bool undenufe, bool displayTable, bool noTrumps);
// The current trick's order: Undenufe style under Undenufe and in the six-high tricks of Slalom.
bool JassTrickIsUndenufe();
void JassSetTrickOrder(bool displayTable);
bool JassIsTrump(TKarte card);
int JassCardPoints(TKarte card);
int JassHandPoints(const THand& hand);
int JassPilePoints(int pile);
std::string JassSeatPointsText(int pile);

// --- Follow rules and tricks ----------------------------------------------------------------------
TKarte JassLeadCard();
// Whether a seat holding `holdings` may play `card` on `lead` (rank 0: an empty trick).
bool JassMayPlayFrom(TKarte card, TKarte lead, const THand& holdings);
// The same for the seat on turn (its `currentHand`).
bool JassMayPlay(TKarte card, TKarte lead);
bool JassFollowsLead(TKarte card);
// The legal set of a seat (0: the seat on turn) at a trick position (0: `trickPos`), the seat's
// pile re-sorted by the comparison order; ...Of leaves the pile alone.
void JassLegalCards(int seat, int position, THand& out);
void JassLegalCardsOf(int seat, int position, THand& out);
bool JassIsLegal(TKarte card);
TKarte JassTrickWinnerCard();
bool JassWouldWinTrick(TKarte card);

// --- Weis and Stöck -------------------------------------------------------------------------------
// b follows a in a run: the same suit, b's rank next to a's (6 7 8 9 10 J Q K A), either way.
bool JassIsNextInRun(TKarte a, TKarte b);
// The longest run of the hand in the natural order of the game type (best: its cards, highest
// first); its length, 1 when there is none, 0 for an empty hand.
int JassLongestRun(const THand& hand, THand& best);
// The rank value of a run's highest card in the natural order.
int JassWeisTopRank(const THand& run);
// The Weis of a kind (20, 50, 100, 150, 200) in the seat's dealt hand, or an empty hand.
void JassFindWeis(int seat, int kind, THand& out);
bool JassHasWeis(int seat, int kind);
int JassWeisKey(const THand& hand, int level, int seat);
// The seat's announcement position: 1 for the first seat, else 1 plus the seats with a Weis hand
// that follow the first seat in play order up to and including this one.
int JassAnnouncePosition(int seat);
std::string JassWeisText(const THand& hand, int style, int seat);
// The end of a comparison level: contenders whose key is below the highest are dropped. With
// more than one left the level advances, but never past the last (random) level, which is drawn
// again until the tie is broken. Returns the contenders left.
int JassWeisLevelEnd();
void JassStoeckCheck(int seat, TKarte card);
int JassSeatDown(int a, int k);
int JassSeatUp(int a, int k);

// The state as one record of fixed size; the decoder refuses a wrong size or value and leaves
// `out` as it was.
size_t JassStateBytes();
std::vector<uint8_t> EncodeJassState(const JassState& s);
bool DecodeJassState(const std::vector<uint8_t>& bytes, JassState& out, std::string& why);

// --- Options and scoring --------------------------------------------------------------------------
// The number before the text's last blank when it begins with a digit ("750 Punkte": 750); else
// 99999.
int JassOptionNumber(const std::string& text);
void JassReadOptions();
int JassTeamDealPoints(int seat);
int JassTeamTotal(int seat);
bool JassTargetReached();
void JassNotePointSource(int team, const std::string& word);
void JassBookStoeck();
void JassBookWeis();
void JassBookTrick();
// The bookings at the end of a trick in the options' order, the sources emptied first; stops at
// the booking that reaches the target. True when it was reached.
bool JassBookTrickEnd();
// The deal's result row and texts; JassDealResult hands it to the controller.
void JassDealResultRow(TGameResult& result);
void JassDealResult();

JassTableView JassTableViewNow();
void JassTableDisplay();
std::string JassScoreBoardText();

// The lessons' rows of the step engine (options, snapshots, the scripted answers' end).
void JassLessonRows();

// --- The flow ---------------------------------------------------------------------------------------
// The questions of a deal: the game choice of the first seat (with "Schieben") and of its partner,
// the Slalom direction, the Weis announcement with the first card, a further Weis shown during the
// comparison, the first card without a Weis to announce, and any later card.
enum : int {
    kJassAskGame = 110,
    kJassAskGamePushed = 111,
    kJassAskSlalom = 112,
    kJassAskWeis = 113,
    kJassAskMoreWeis = 114,
    kJassAskNoWeis = 115,
    kJassAskCard = 47,
};
// Answer codes beside the suits and the game types.
enum : int { kJassSchieben = 72, kJassNoMoreWeis = 0 };
// Phase 4's sub-steps (the controller's prompt kind; 3 while a question is open).
enum : int { kJassTurnStarts = 4, kJassCardPlayed = 8, kJassTrickFull = 6, kJassCollect = 5 };
constexpr int kJassWeisMode = 77;
constexpr int kJassDealOver = 99;
// The controller's step while a seat plays its card in phase 4 (saved with the game).
enum : int {
    kJassStepTurn = 1,    // the seat's turn begins
    kJassStepAsked = 2,   // it is asked for its Weis or its card
    kJassStepPlayed = 3,  // its card is on its way to the trick
};
// The stages of showing the Weis once the comparison levels 0..4 found the seat with precedence
// (JassState::weisStage, saved with the game).
enum : int32_t {
    kWeisShow = 10,      // the seat shows its Weis and its cards leave the dealt hand's record
    kWeisScore = 20,     // its points are said and counted
    kWeisAskMore = 30,   // it is asked for a further Weis
    kWeisNextSeat = 98,  // its partner shows next, or the showing ends
    kWeisDone = 99,      // the showing is over
};

// The 36 cards into the deck pile 11, shuffled.
void JassBuildDeck();
// Sets the game type (17 as 18) and sorts the human's hand (pile 1) by its first trick's order.
void JassSortHand(int gameType);
// The card the seat on turn played last, on its way to the trick: the card the table lands there
// (the hand it left is sorted again while it flies). No card before the first one is played.
TKarte JassFlyingCard();
// The Weis the seat on turn may announce (or, while the Weis are compared, show) into
// `weisOptions`.
void JassCollectWeisOptions();
void JassAddWeisOption(const std::string& caption, int code);
// The mouse rests on an answer of the game choice (110) or the Slalom question (112): the human's
// hand shows the order of that game.
void JassAnswerPreview(int questionCode, int option);

namespace jass {
void NewGame(bool newMatch);
void Prepare();
void FrameStep(TGameState& gs);
bool MoveAllowed(TKarte card, TKarte lead);
bool CardSelectable(TKarte card);
// The rows of Jass's questions; false for a code Jass does not ask.
bool BuildPrompt(int code);
// Fills Jass's slot: the rules' entries, the flow, the computer seats, the table hooks.
void Register();
void OptionsDialogSetup();
bool IsMatchOver();
std::string MatchInfoText();
std::string ResultText(const TGameResult& result);
void ScoreTable(bool matchOver);
std::string HighscoreEntry();
// Fills the entries Jass's slot offers before its flow exists: the trump test, the state record,
// the match questions and the trick points of the won piles.
void RegisterRules();
}  // namespace jass

#endif
