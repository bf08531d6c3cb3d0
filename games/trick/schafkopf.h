// Schafkopf: four seats, the 32-card deck, a bidding round for the game to play, eight tricks and
// the scoring with Schneider, Schwarz, Laufende, Tout and Sie. This unit holds the rules the flow,
// the table and the computer player stand on, as they apply to the game being played (the rule
// book, schafkopf_rulebook.h, holds them over plain data): the game choices and their names and ranks, the
// trumps and card order of the game being played, trick winner and best card, Augen (card
// points), the cards a seat may play, the deal's scoring and what each seat knows of the parties.
//
// Cards: rank codes 7, 8, 9, Unter (jack, rkJack), Ober (queen, rkQueen), König, Zehn, Sau (ace);
// suits 1 Eichel (acorns), 2 Gras (leaves), 3 Herz (hearts), 4 Schellen (bells).
// Piles of the table: 1..4 the hands, seat + 6 the cards each seat has won, 11 the deck, 12 the
// trick in the middle.
#ifndef ZZ_GAMES_TRICK_SCHAFKOPF_H
#define ZZ_GAMES_TRICK_SCHAFKOPF_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/cards.h"
#include "games/trick/schafkopf_rulebook.h"
#include "games/trick/trumpki.h"

struct TGameResult;
struct TGameState;

constexpr int kSkfPlayers = 4;
constexpr int kSkfDeck = 11;
constexpr int kSkfTrick = 12;
constexpr int kSkfNoDealLimit = 99999;
constexpr int kSkfAIReserveBytes = 512;

// One game choice or bid.
struct SchafkopfGameChoice {
    uint8_t type = 0;
    uint8_t suit = 0;  // 1..4: the trump suit of a suit game, the called suit of a Rufspiel
    uint8_t spare = 0;
    uint8_t tout = 0;     // nonzero: Tout (the declarer takes every trick)
    std::string caption;  // the chosen button's caption (at most 20 characters)
    // The first four bytes read as one little-endian integer (the party views keep it).
    int32_t Word() const;
};

// What each seat knows of the parties: one view per viewer.
struct TParteiView {  // "Partei": party
    int32_t known[4] = {};
    int32_t guessed[4] = {};
    int32_t total[4] = {};          // the computer player's evidence totals
    int32_t partei_evt[4][4] = {};  // the computer player's evidence that seat a plays for seat b
    int32_t gameWord = 0;           // the game when the view was reset
    uint8_t flag = 0;
};

// The settings read from the options dialog at a match's start.
struct SchafkopfOptions {
    int32_t startSeat = 1;  // list index: 1 a random seat, k >= 2 seat k - 1
    int32_t dealLimit = kSkfNoDealLimit;
    int32_t pointLimit = 0;  // 0: none
    int32_t tariff = 0;      // money per point: 0, 1, 2, 5, 10, 20, 50
    int32_t soloValue = 0;   // the solo's base value; 0 (unset): 2
    bool tout = true;
    bool farbgeier = true;
    bool farbwenz = true;
    bool bettel = true;
    bool sie = true;
    bool kontra = true;
    bool re = true;
    bool ramsch = true;
    bool laufende = true;
    bool rufspielWithThreeAces = true;  // off: a seat holding the Sau of suits 1, 2 and 4 may not call
};

// A computer seat's plan for the deal, made when it is first asked whether it wants to play.
struct TSchafkopfSeatPlan {
    SchafkopfGameChoice desired;   // type 0: no game of its own
    uint8_t declarer[9][5] = {};  // [type - 1][suit]: 0..3, how readily it gives Re as declarer
    uint8_t defender[9][5] = {};  // [type - 1][suit]: 0..4, how readily it gives Kontra
};

// The match statistics counters.
enum : int { skstNoGameOrRamsch = 0, skstToutWon = 1, skstToutLost = 2, skstWon = 3, skstLost = 4 };

struct SchafkopfState {
    SchafkopfOptions options;
    SchafkopfGameChoice current;  // the game being played
    SchafkopfGameChoice highestBid;
    SchafkopfGameChoice seatBid[4];
    uint8_t seatSpoken[4] = {};
    int32_t laufende[4] = {};  // Laufende (top trumps in an unbroken run) per seat, counted when the game was set
    int32_t bidders = 0;
    int32_t firstAnnouncer = 0;
    int32_t secondAnnouncer = 0;
    int32_t highestBidder = 0;
    int32_t bidCounter = 0;
    int32_t kontraLevel = 0;  // 0 none, 1 Kontra, 2 Re
    int32_t trickPos = 1;     // the position of the next card in the trick
    THand trick;              // each card carries its seat in `hi`
    uint8_t calledAcePlayed = 0;
    uint8_t calledSuitLed = 0;  // a card of the called suit was led: its ace is bound no longer
    int32_t partner = 0;        // the seat holding the called ace when the Rufspiel was set
    THand trumps;               // the trump list of the current game
    THand playable;             // the cards the seat on turn may play
    TParteiView views[5];       // 0 the table's view, 1..4 each seat's own
    int32_t announcer = 0;      // the seat that won the bidding
    int32_t lonePlayer = 0;     // the declarer when he plays alone
    uint8_t declarerAlone = 0;  // the announcer played his own called ace
    int32_t stats[5] = {};
    // The flow's own places.
    int32_t wait = 0;        // the game choice's sub-step; the tricks played during the play
    uint8_t question97 = 0;  // the first bidder is asked to play against a second one
    int32_t frames = 0;      // the flow's frame counters: since the deal, since the phase began
    int32_t phaseFrames = 0;
    int32_t startTick = 0;                       // when the deal began
    // The computer player's: what the played cards revealed of the hands, and each seat's plan.
    TPlayKnowledge knowledge;
    TSchafkopfSeatPlan plans[4];
};
SchafkopfState& SchafkopfSt();

// What Schafkopf asks of the shell. Unset entries do nothing.
struct TSchafkopfServices {
    // A seat's spoken line: the text, the seat and PlayVoice's kind (1 the recording of the text,
    // 101 a game name spoken part by part).
    std::function<void(const std::string& text, int seat, int kind)> PlayVoice;
    // The texture of a table marker (a marker kind: a game type 1..8 or skm...) and of a suit's
    // symbol; 0: none.
    std::function<int(int kind)> MarkerPicture;
    std::function<int(int suit)> SuitPicture;
};
TSchafkopfServices& SchafkopfServices();

// The trump test istrumpf asks while Schafkopf is played; filled into the game's slot by
// schafkopf::RegisterRules.
bool SchafkopfIsTrump(TKarte card);

// --- Rules ------------------------------------------------------------------------------------
// The rules themselves are the rule book's (schafkopf_rulebook.h); these functions gather the game
// being played, the hands and the trick from the record and the table and ask it.
// The game choice as the rule book takes it.
schafkopf::TGame SchafkopfRulesGame(const SchafkopfGameChoice& choice);
// The order the table plays by now: the global card order and the record's trump list.
schafkopf::TCardOrder SchafkopfOrderNow();
void schafkopfgetgame(SchafkopfGameChoice& out);
bool schafkopfisbettelorramsch();
void schafkopfgametypename(int type, bool withSuit, std::string& out);
void schafkopfsuitname(int suit, std::string& out);
void schafkopfgamename(const SchafkopfGameChoice& choice, std::string& out);
int schafkopfgamerank(const SchafkopfGameChoice& choice);
bool schafkopftrumpf(TKarte card);
bool schafkopfbeats(TKarte card, TKarte best);
int schafkopftrickwinner(const THand& trick);
TKarte schafkopfbestcard(const THand& hand);
TKarte schafkopfleadcard();
bool schafkopffollows(TKarte card, TKarte lead);
bool schafkopffollowslead(TKarte card);
int schafkopfcardaugen(TKarte card);
int schafkopfaugen(const THand& hand);
int schafkopfmaxprlwert(const THand& hand);
void schafkopfbuildtrumps();
void schafkopfplayable(THand& out);
bool schafkopfcanplay(TKarte card);
int schafkopfseatnext(int seat, int n);
int schafkopfseatprev(int seat, int n);
int schafkopfcardsinhands();
bool schafkopfhassie(const THand& hand);
// Makes the bid the game being played: announcer and lone player, the Rufspiel's partner, each
// seat's Laufende, trumps and order.
void schafkopfsetgame(const SchafkopfGameChoice& bid);

// --- Options ----------------------------------------------------------------------------------
// The number before the text's last blank ("10 Runden": 10); 99999 without a blank; "Keine
// Grenze" (no limit) 99999.
int schafkopfparselimit(const std::string& text);
// Reads the options dialog into the settings; the player count becomes 4.
void schafkopfreadoptions();

// --- Scoring ----------------------------------------------------------------------------------
// The deal's result: score changes, texts, the declarer-won flag; counts the match statistics.
void SchafkopfScoreDeal(TGameResult& result);
// The deal's result handed to the controller.
void schafkopfresult();

// --- Party knowledge --------------------------------------------------------------------------
int parteievt(int seat, int viewer);
int schafkopfpartei(int seat, int viewer);
bool schafkopfanyunknown();
bool schafkopfpartyfixed();
bool schafkopfpartyopen();
bool schafkopfkontraallowed(int seat);
void schafkopfpartyevent(int kind, int seat);
void schafkopfpartystart();

// --- Match, money, answer previews, table markers, voices ---------------------------------------
// The match is over: the deal limit reached, or a point limit set and reached by some seat.
bool SchafkopfIsMatchOver();
// "<deals> von <limit> Runden gespielt, <highest total> von <point limit> max. Punkten erreicht".
std::string SchafkopfMatchInfoText();
// Enters seat 1's total into the high-score table of the match's length (up to 10 deals, up to
// 25, more); the congratulation, or "" when the total enters no table.
std::string SchafkopfHighscoreEntry();
// The high-score table for a match of that many deals: 1, 2 or 3.
int SchafkopfHighscoreTable(int deals);
// The pointer resting on an answer of the game choice (question 92) or the suit (91): the local
// hand is sorted as that game would order it.
void SchafkopfAnswerPreview(int questionCode, int option);

// Table marker kinds: 1..8 a seat's bid or game by game type, then the marks below.
enum : int {
    skmWantsToPlay = 10,  // said "Spielen", no game chosen yet
    skmDeclarerParty = 11,
    skmOtherParty = 12,
    skmRamsch = 13,
    skmKontra = 14,
    skmRe = 15,
};
// The picture file of a marker kind in data/bilder ("" for no kind).
const char* SchafkopfMarkerFile(int kind);
// The marker kind a seat shows now (0: none).
int SchafkopfSeatMarker(int seat);
// Sets the table markers from the state: each seat's picture beside it, the called suit, Ramsch,
// Kontra and Re in the panel's indicator row. The flow calls it at the end of every step.
void schafkopfmarkers();

// The lines the seats speak, each recorded in every voice.
enum : int { skvWeiter, skvIchSpiele, skvIchSpieleAuch, skvRamsch, skvKeinSpiel, skvKontra, skvRe, skvLines };
extern const char* const kSchafkopfVoiceLines[skvLines];
void schafkopfsay(int line, int seat);
// The game's name for the seat ("Kreuz-Solo-Tout" as "Kreuz", "Solo", "Tout").
void schafkopfsaygame(const SchafkopfGameChoice& game, int seat);

// --- Flow ---------------------------------------------------------------------------------------
// The flow's prompt codes.
enum : int {
    kSkfAskBid = 93,     // "Spielen" or "Auch spielen", or "Weiter"
    kSkfAskPlayOn = 97,  // the first bidder plays against a second one, or passes
    kSkfAskGame = 92,
    kSkfAskSuit = 91,
    kSkfAskTout = 94,
    kSkfAskKontra = 44,
    kSkfAskRe = 63,
    kSkfAskCard = 47,
};
// What the flow asks of the shell and the sound. Unset entries do nothing.
struct TSchafkopfFlowServices {
    std::function<int()> TableDirection;  // 2: cards are dealt against the seat order
    // A spoken comment of a seat in a mode with three numbers.
    std::function<void(int seat, int mode, int first, int second, int third)> SayComment;
};
TSchafkopfFlowServices& SchafkopfFlowServices();
// The 32 cards into the deck pile, shuffled.
void schafkopfbuilddeck();
// No game the options offer outranks the highest bid.
bool schafkopfnohighergame();
void schafkopfreaction(int kind, int seat, int n);
// Whether the seat may call the ace of `suit` in a Rufspiel.
bool SchafkopfSuitCallable(int seat, int suit);
// The state as one record of fixed size; the decoder refuses a wrong size or value and leaves
// `out` as it was.
size_t SchafkopfStateBytes();
std::vector<uint8_t> EncodeSchafkopfState(const SchafkopfState& s);
bool DecodeSchafkopfState(const std::vector<uint8_t>& bytes, SchafkopfState& out, std::string& why);

// The lessons' rows of the step engine: fixed options, the snapshot a step back prefers, the mark
// of a scripted answer.
void SchafkopfLessonRows();

namespace schafkopf {
void NewGame(bool newMatch);
void Prepare();
void FrameStep(TGameState& gs);
bool MoveAllowed(TKarte card, TKarte lead);
bool CardSelectable(TKarte card);
bool BuildPrompt(int code);
// Fills Schafkopf's slot: the game's entries, its table hooks and the rules.
void Register();
// Fills the rules and the match's entries of Schafkopf's slot (the trump test, match end, status
// line, result text, high scores, the standings' money rate), for the tests that register the rules
// alone; Register calls it.
void RegisterRules();
}  // namespace schafkopf

#endif
