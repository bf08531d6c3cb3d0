// Skat: three seats, the 32-card deck, bidding, the Skat (two cards laid aside), suit games,
// Grand, Null and Ramsch. This unit holds what the game flow stands on: trumps and card order of
// every game type, tricks and the cards a seat may play, the bid table, Spitzen (the unbroken run
// of top trumps held or missing) and the game multiplier, the queue of Bock games (doubled value)
// and Ramsch games, the options with their consistency rules, the computer characters and the
// hand evaluation that tells each computer seat what it would play and how far it bids.
//
// Cards: rank codes 1 seven .. 8 ace; suits 1 Kreuz (clubs), 2 Pik (spades), 3 Herz (hearts),
// 4 Karo (diamonds). "Augen" are card points. Seats 1..3, seat 1 the human. Piles 1..3 are the
// hands, 11 the stock (after the deal the Skat).
#ifndef ZZ_GAMES_TRICK_SKAT_H
#define ZZ_GAMES_TRICK_SKAT_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/parray.h"
#include "games/trick/skat_rulebook.h"

constexpr int kSkatSeats = 3;
constexpr int kSkatStock = 11;

// The contract being played.
struct TSkatPlay {
    int32_t declarer = 0;
    int32_t gameType = sgNone;
    int32_t leader = 0;  // leads the current trick
    int32_t toCome = 0;  // cards still to come into the trick
};

// The Skat game record.
struct TSkatGame {
    PArray<int32_t, 1, 3> bid;  // the last value each seat bid or held
    int32_t winningBid = 0;
    int32_t declarer = 0;
    int32_t multiplier = 0;
    uint32_t gameType = 0;
    uint32_t overbidGame = 0;  // the game type remembered when the game was overbid
    int32_t spitze = 0;        // 1: the Spitze was announced
    uint8_t spare1 = 0;
    uint8_t level = slNormal;
    uint8_t hand = 0;  // played without taking up the Skat
    uint8_t spare2 = 0;
    int32_t value = 0;  // signed points of the game
    uint8_t won = 0;
    int32_t declarerAugen = 0;
    int32_t defenderAugen = 0;
    uint8_t ramsch = 0;
    uint8_t schieberamsch = 0;  // Ramsch in which the Skat is passed on
    uint8_t bockGame = 0;
    PArray<uint8_t, 1, 3> noTrickYet;
    PArray<uint8_t, 1, 3> jungfrau;  // "Jungfrau" (takes no trick) announced
    int32_t pushes = 0;
    int32_t spare3 = 0;
    int32_t failedJungfrau = 0;
    int32_t kontra = 0;  // 0..4: none, Kontra, Re, Sup, Hirsch
    uint8_t spitzeLost = 0;
    uint8_t skatShown = 0;  // "Rum": the Skat was shown around
};

// The Skat options, named and in their fixed order (the network start sets them by name).
struct TSkatOptions {
    uint8_t ruleSet = 1;      // 1: the standard rules chosen
    int32_t scoringMode = 1;  // 1..4
    uint8_t ownLimit = 0;     // 1: the typed game limit counts
    int32_t gameLimit = 36;
    int32_t firstDealer = 0;  // 1..3, 0 random
    uint8_t rum = 0;          // the declarer may show the Skat around
    uint8_t spitze = 0;
    uint8_t grand20 = 0;
    int32_t grandBase = 24;
    uint8_t kontra = 0;
    uint8_t kontraLevels[3] = {1, 0, 0};  // Kontra; Kontra and Re; up to Hirsch
    uint8_t kontraAfterDeclaration = 1;
    uint8_t bockRamsch = 0;
    int32_t bockLevel = 1;  // 1..5: none, one game, one round, two, three rounds
    int32_t ramschLevel = 1;
    uint8_t trigPassedIn = 0;
    uint8_t trigKontraLost = 0;
    uint8_t trigGrandHandWon = 0;
    uint8_t trigGrandHandLost = 0;
    uint8_t ramschNobodyBids = 0;
    uint8_t trig6060 = 0;
    uint8_t trigOver100 = 0;
    uint8_t trigSchneider = 0;
    uint8_t trigMatchEnd = 0;
    uint8_t jacksPushed = 0;
    uint8_t jungfrau = 0;
    uint8_t grandHand = 0;
    uint8_t durchmarsch = 0;
    uint8_t skatToMostAugen = 0;
    uint8_t money = 0;
    int32_t moneyPerPoint = 1;  // 1..4
};

// The seven character values of a computer seat, in their order after the seat's level.
enum : int { chReizen = 0, chReizenR, chWahrS, chWahr0, chKont, chWafe, chKrafe, kSkatCharValues };

// The evaluation fields of a seat (written after each deal, read by the computer player).
struct TSkatEval {
    int16_t plannedGame = 0;  // 1..4, 10 Null, 11 Grand
    int16_t overall = 0, jackValue = 0, cardValue = 0, augenValue = 0;
    PArray<int16_t, 1, 16> gameValues;
    int16_t strength = 0;  // bidding strength
    int16_t multiplier = 0;
    int16_t highestValue = 0;
    int16_t limit = 0;      // bidding limit
    int16_t nullLevel = 0;  // 0 none, 1 Hand, 2 ouvert
    int16_t nullDanger = 0;
    int32_t risky1 = 0, risky2 = 0;  // card words
    uint8_t hand = 0, schneider = 0, schwarz = 0, offen = 0;
    int32_t seat = 0;
};

// The bid table: entries 1..100, the count in 101, the bidding index in 102.
constexpr int kSkatBidCount = 101;
constexpr int kSkatBidIndex = 102;

// The Skat flow's state byte (SkatState::state; the controller's phase follows it). Saved with the
// game: each state keeps its number.
enum SkatFlowState : uint8_t {
    sksIdle = 0,         // nothing dealt yet: the next frame sets the game up
    sksDeal = 1,         // the cards are dealt
    sksPlay = 4,         // the tricks are played
    sksOver = 5,         // the controller's phase of a finished hand (the flow never sets it)
    sksBidding = 6,      // the bidding
    sksDeclaration = 7,  // the declarer takes the Skat or plays from hand and declares
    sksKontra = 8,       // the defenders are asked for Kontra, the declarer for Re
    sksRamsch = 9,       // the Ramsch prelude: the Skat is pushed on with the jacks
};
// The play's step (TSkatFlow::mode), saved with the game.
enum SkatPlayMode : int32_t {
    spmToPlay = 4,     // a seat is to play a card
    spmTakeTrick = 6,  // the trick is taken in by its winner
    spmTrickFull = 7,  // the trick is complete: one step's pause with a word before the take
};

// The flow's own places: the question it waits on, the bidding pair and the bid, its counters.
// They lie in the game record, so a game saved at a question resumes with it.
struct TSkatFlow {
    int32_t asked = 0;    // the question whose answer the next step reads (0: none)
    int32_t frames = 0;   // frames of the current state
    int32_t counter = 0;  // seats asked in the Ramsch prelude; seats that saw the Skat shown
    int32_t listener = 0, bidder = 0;
    int32_t currentBid = 1;
    uint8_t secondAsked = 0;  // Kontra: the second defender was asked
    int32_t defenderToAsk = 0;
    int32_t mode = spmToPlay;  // the play's step (SkatPlayMode)
    uint8_t afterMove = 0;  // a discard move was made: rebuild and ask again
    uint8_t ended = 0;      // the game was scored
};
// What the play has shown of one seat's hand: per suit group (1..4 the plain suits, 6 the trumps;
// 5 unused) whether the seat failed to follow it, seen by all, and whether each seat (1..3) believes
// the seat has no more of it, having seen it throw the group's highest outstanding card.
struct TSkatVoids {
    PArray<uint8_t, 1, 6> failed;
    PArray<PArray<uint8_t, 1, 3>, 1, 6> believed;
};

struct SkatState {
    uint8_t state = sksIdle;  // the flow's state byte (SkatFlowState)
    int32_t gamesPlayed = 0;  // games finished in this match (the flow counts them)
    TSkatPlay play;
    TSkatGame game;
    TSkatOptions options;
    std::string specialGame;   // "B", "R" or empty: the game being played
    std::string specialQueue;  // the Bock and Ramsch games to come
    PArray<int32_t, 1, 102> bidTable;
    // Trick and card-memory hands.
    THand trick;     // the current trick by seat
    THand trickSeq;  // the current trick in the order played
    THand lastTrick;
    THand played;  // the cards of the completed tricks
    THand declarerTricks;
    THand defenderTricks;
    PArray<THand, 1, 3> seatTricks;
    THand skat;  // the two Skat cards
    PArray<THand, 1, 3> dealtHands;
    THand dealtSkat;
    PArray<TSkatEval, 1, 3> eval;
    TSkatFlow flow;
    PArray<TSkatVoids, 1, 3> voids;  // by seat, cleared when the play starts
};
SkatState& SkatSt();

// The module globals the flow and the computer player use: names for the parts of SkatSt().
extern THand& SkatTrick;
extern THand& SkatTrickSeq;
extern THand& SkatLastTrick;
extern THand& SkatPlayed;
extern THand& SkatDeclarerTricks;
extern THand& SkatDefenderTricks;
extern PArray<THand, 1, 3>& SkatSeatTricks;
extern THand& SkatSkat;
extern std::string& SkatSpecialQueue;
extern std::string& SkatSpecialGame;
extern PArray<THand, 1, 3>& SkatDealtHands;
extern THand& SkatDealtSkat;

// The stored form: a fixed-size little-endian record in Skat's section of a saved game.
size_t SkatStateBytes();
std::vector<uint8_t> EncodeSkatState(const SkatState& s);
// False, with the reason, for a wrong size or a value out of range; `out` is then unchanged.
bool DecodeSkatState(const std::vector<uint8_t>& bytes, SkatState& out, std::string& why);

// What Skat uses of the framework and the shell. Unset entries use the application's.
struct TSkatServices {
    std::function<void(const std::string& text)> ShowError;  // the error dialog
    std::function<void(const std::string& text)> Log;        // the protocol log
    std::function<std::string()> ProgramFolder;
    std::function<bool()> NetworkGame;            // a network game runs
    std::function<int32_t(int entry)> NetOption;  // entries 1..10 of the network option table
    std::function<double()> Random;               // uniform in [0, 1)
    std::function<bool()> Tutorial;
    std::function<bool()> NetworkSetup;  // the network start dialog is being set up
};
TSkatServices& SkatServices();
// A line in the protocol log, through the services when they are set.
void SkatLog(const std::string& text);

// --- Card rules -------------------------------------------------------------------------------------
// The rules themselves are the rule book's (skat_rulebook.h); these ask them about the running
// game: its game type, the current trick and the computer player's card order (skatorder).
// "Augen" by rank code 1..15 and the rank order of the current game type (1..8).
int skataugen(int rank);
int& skatorder(int rank);
bool SkatIsTrump(TKarte card);  // Skat's rule on the Skat record
bool kartebeats(TKarte x, TKarte y);
int skattrickwinner(const THand& trick, int leader);
THand skatplayable(const THand& hand);
// The cards of the hand that follow the trick's lead (all of them before the lead; none may).
THand skatfollowcards(const THand& hand);
bool SkatInSkatPhase();
int skatnextseat(int s);
int skatprevseat(int s);
int skatdealerseat();
int skatvorhandseat();
int skatmittelhandseat();
bool winsu(TKarte x, TKarte y);
bool winsu2(TKarte x, TKarte y);
THand loosehand(const THand& hand, TKarte x);
THand winhand(const THand& hand, TKarte x);
THand skatunknowncards(int seat, const THand& a, const THand& b);
bool skatnullorramsch();
TKarte skatlowestcode(const THand& hand);
TKarte skatmostaugen(const THand& hand);
int skataugensum(const THand& hand);
TKarte skatweakestcard(const THand& hand);
TKarte skatstrongestcard(const THand& hand);
void cardcheck(TKarte card, const std::string& tag);

// --- Values and special games --------------------------------------------------------------------
int& skatbasevalue(int gameType);  // 1..20
extern PArray<std::string, 1, 4> SkatKontraNames;
extern PArray<std::string, 0, 5> SkatLevelNames;
extern PArray<std::string, 1, 8> SkatRankNames;
void skattexts();
void skatcardorder(int gameType);
void skatbidtable();
void skatbidtablebase(int base);
TSkatSpitzen skatspitzen(const THand& hand, int gameType);
int skatgamevalue(const THand& hand);
// The multiplier steps of a game level (each of Schneider, Schneider angesagt, Schwarz, Schwarz
// angesagt and offen counts once); `announced`: the level declared before the play.
int SkatLevelSteps(int level, int announced);
int skatminvalue(int bid);
int skatbockrounds();
bool skatbocknetcheck(int kind, int code);
void skatbockannounce(const std::string& reason, int code, std::string& text);
// The text fragment `key` with `s1` in the place of its first '%' (the key itself without texts).
std::string SkatFragment(const std::string& key, const std::string& s1);
std::string skatbocktriggers();

// --- Options and characters ----------------------------------------------------------------------
void skatreadoptions(bool charactersOnly);
// A network table's choices as Skat's options (`choice(k)` the entry chosen for option k,
// `number(k)` the leading number of its text).
void SkatApplyNetOptions(const std::function<int(int k)>& choice, const std::function<int(int k)>& number);
void skatoptionsrefresh();
void skatoptionsdefault();
// Reads field `field` of record `record` of the character file; false (and a log line) when the
// file is missing or the record or field lies beyond its end.
bool readchfield(const std::string& file, int record, int field, std::string& result, const std::string& name);
// The seven character values of a level; the neutral character (all 0) when they cannot be read.
void SkatReadCharacter(int seat, int level);
std::string SkatCharacterFile();

// --- Hand evaluation -----------------------------------------------------------------------------
int readruletable(const std::string& file, const THand& hand, int trump, int slot);
// The cache of the rule tables (tests and the tuning tool reset it to read other files).
struct TSkatRuleRecord {
    int8_t x = 0, y = 0, z = 0;
};
struct TSkatRuleSlot {
    int32_t count = 0;
    uint8_t loaded = 0;
    TSkatRuleRecord records[20];
};
TSkatRuleSlot& SkatRuleSlot(int slot);  // 1..10
void SkatResetRuleTables();
// The folder of the weight tables (unset: the program folder's data/oldsk).
extern std::string SkatRuleFolder;
void skatdealeval();
void skathandeval(int seat);
TSkatNullRisk skatnullrisk(const THand& hand, const THand& a, const THand& b);
// The bidding limit of a strength and highest game value.
int SkatBidLimit(int strength, int highestValue);
// A whole decimal number of at most maxDigits digits with an optional sign, blanks around it
// allowed; false for anything else (the option fields and the weight tables read through it).
bool SkatParseInt(const std::string& text, long& value, int maxDigits);


// --- Game flow -----------------------------------------------------------------------------------
struct TGameState;
struct TGameResult;
// The flow's prompt codes and answer codes.
enum : int {
    kSkatAskKontra = 44,
    kSkatAskBid = 48,
    kSkatAskHold = 49,
    kSkatAskSkat = 50,
    kSkatAskRestart = 52,
    kSkatAskDiscardDone = 53,
    kSkatAskDiscard = 54,
    kSkatAskGame = 55,
    kSkatAskLevel = 56,
    kSkatAskNull = 57,
    kSkatAskCard = 58,
    kSkatAskSpitze = 59,
    kSkatAskSkatRum = 60,
    kSkatAskRe = 63,
    kSkatAskSup = 64,
    kSkatAskHirsch = 65,
    kSkatAskGrandHand = 66,
    kSkatAskPush = 67,
    kSkatAskJungfrau = 68,
    kSkatAskSeen = 37,  // a seat has looked at the Skat shown around ("Weiter")
};
enum : int {
    kSkatBid = 41,
    kSkatHold = 42,
    kSkatPass = 43,
    kSkatHandGame = 45,
    kSkatShow = 46,
    kSkatTake = 51,
    kSkatRestart = 52,
    kSkatDone = 53,
    kSkatNoGame = 14,
    kSkatSpitzeYes = 61,
    kSkatSpitzeNo = 62,
    kSkatGesund = 66,
    kSkatJungfrau = 68,
};

TSkatFlow& SkatFlow();  // SkatSt().flow

// What the flow asks of the shell, the sound and the network game. Unset entries answer as
// outside a network game and say nothing.
struct TSkatFlowServices {
    std::function<void(bool newMatch)> NetFinishMove;  // unset: the deck is built here
    std::function<void(int steps)> AgeChatLines;
    std::function<int(int netSeat)> NetToLocalSeat;
    std::function<void()> ResetSkatMoves;  // the network game's count of Skat moves
    std::function<void()> CountSkatMove;
    std::function<bool(int seat)> SeatSilent;  // a remote player holds the seat
    std::function<int()> TableDirection;      // 2: dealt against the seat order
    std::function<void(const std::string& text, int seat, int code)> PlayVoice;
    std::function<void(int seat, int kind, int mood, int code)> SayComment;
    // The picture (a texture, 0 none) a seat's marker shows: a game's symbol (1..4 the trump suit,
    // 10 Null, 11 Grand, 12 Ramsch) or, for 0, the marker of the seat on turn.
    std::function<int(int symbol)> SymbolPicture;
};
TSkatFlowServices& SkatFlowServices();

void skatsortkeys();
void skatdeckbuild();
void skatbackuphands(bool clearBids);
void skatsetdeclarer();
bool skatearlyend(int seat);
void skatendgame();
void SkatResetButtons();
void SkatShowGameInfo();
// What a seat's marker shows now: a symbol of TSkatFlowServices::SymbolPicture, -1 nothing.
int SkatSeatSymbol(int seat);
void skatrefreshclickable();
void SkatSeatReaction(int kind, int seat, int value);
// The pointer resting on a game of question 55: the local hand is sorted as that game orders it.
void SkatAnswerPreview(int questionCode, int option);

// --- Lessons -------------------------------------------------------------------------------------
// The tutorial rows of Skat's lessons (options, the fixed hand's fan, snapshots, markers).
void SkatLessonRows();
void SkatLessonHandLayout(int count);
int SkatLessonSnapshot(int current);

// --- Scoring -------------------------------------------------------------------------------------
void skatresult(TGameResult& result);
int skatramschaugen(int seat);
std::string SkatGameName();
// Games counted per kind: suit games and Grand won and lost, Null won and lost.
struct TSkatStats {
    int32_t won = 0, lost = 0, nullWon = 0, nullLost = 0;
};
TSkatStats& SkatStats();
// The counters as the developer's info panel lists them: Null won and lost, then the others.
std::string SkatStatsText();
// The high-score table of the running match: 1 the standard rules, 2 own rules, 3 13 games or more.
int SkatHighscoreTable();

namespace skat {
// The game's registration: its rules, record and table hooks (RegisterRules), then its flow,
// prompts, scoring and match entries.
void Register();
// The rules, the record and the table hooks alone (the tests of the rules need no flow).
void RegisterRules();
bool CardSelectable(TKarte card);
bool MoveAllowed();
void OptionsDialogSetup();
// A changed element of the options dialog: element 37 the standard rules, the "Optionen" buttons
// their sub-dialogs, every other change the dialog's consistency.
void OptionsDialogEvent(int element);
void NewGame(bool newMatch);
void Prepare();
void FrameStep(TGameState& gs);
bool BuildPrompt(int code);
bool HandFaceUp(int seat, bool flag);
std::string ResultText(const TGameResult& result);
bool IsMatchOver();
std::string MatchInfoText();
std::string HighscoreEntry();
}  // namespace skat

#endif
