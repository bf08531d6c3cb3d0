// Doppelkopf: four seats, 48 cards (every card of nine to ace twice), the reservation round with
// "Gesund" and "Vorbehalt", solos and the Hochzeit (wedding), announcements from Re and Kontra down
// to Schwarz, twelve tricks and the scoring with the extras Fuchs, Doppelkopf and Karlchen. This
// unit holds the rules the flow, the table and the computer player stand on, as they apply to the
// game being played (the rule book, doppelkopf_rulebook.h, holds them over plain data): the deck, the trumps
// and card order of each game kind, which card beats which, the cards a seat may play, the Augen
// (card points), what each seat knows of the two parties (Re and Kontra), the reservations and
// announcements, and the deal's scoring.
//
// Cards: ranks nine, jack, queen, king, ten, ace; suits 1 clubs, 2 spades, 3 hearts, 4 diamonds.
// The ten of hearts is the Dulle, the ace of diamonds the Fuchs (fox), the queen of clubs marks the
// Re party of a normal game, the jack of clubs is the Karlchen card.
// Piles of the table: 1..4 the hands, seat + 6 the tricks each seat has won, 11 the stock, 12 the
// trick in the middle.
#ifndef ZZ_GAMES_TRICK_DOPPELKOPF_H
#define ZZ_GAMES_TRICK_DOPPELKOPF_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/cards.h"
#include "games/trick/doppelkopf_rulebook.h"
#include "games/trick/trumpki.h"

struct TGameResult;
struct TGameState;

constexpr int kDkPlayers = 4;
constexpr int kDkStock = 11;
constexpr int kDkTrick = 12;
constexpr int kDkNoRoundLimit = 99999;
constexpr int kDkAIReserveBytes = 1024;  // the computer player's plans and knowledge, kept in the record

// Answer codes of the reservation prompts.
enum : int {
    dkaGesund = 66,     // "healthy": no reservation
    dkaVorbehalt = 84,  // "reservation"
    dkaSolo = 86,
    dkaHochzeit = 87,
    dkaAnnounce = 89,
    dkaNoAnnounce = 0,
};

// Prompt codes.
enum : int {
    kDkAskReservation = 66,
    kDkAskReservationKind = 84,
    kDkAskSolo = 88,
    kDkAskAnnouncement = 89,
    kDkAskCard = 47,
};

// The settings read from the options dialog at a match's start.
struct DoppelkopfOptions {
    int32_t roundLimit = kDkNoRoundLimit;
    int32_t pointLimit = 0;    // 0: none
    int32_t dealerChoice = 1;  // list index: 1 a random seat, k >= 2 seat k - 1
    int32_t soloLeader = 2;    // who leads in a solo: 1 the soloist, 2 as usual, 3 the seat after the soloist
    bool fuchs = true;
    bool doppelkopf = true;
    bool karlchen = true;
    bool secondDulle = false;                                  // the second ten of hearts beats the first
    bool queensJacksSolo = false;                              // solo kind 8 offered
    bool announce[6] = {false, true, true, true, true, true};  // [1..5] the levels Re/Kontra .. Schwarz
};

// Per-seat and per-game fields of the deal; entry 0 is the game, 1..4 the seats.
struct DkSeatState {
    uint8_t vorbehalt = 0;          // said "Vorbehalt"
    uint8_t solowunsch = 0;         // reserved a solo
    uint8_t hochzeitwunsch = 0;     // reserved a Hochzeit
    uint8_t zweikreuzdamen = 0;     // [0] the asked seat holds both queens of clubs
    int32_t hochzeitspieler = 0;    // [0] the seat that declared a Hochzeit
    int32_t hochzeitpartner = 0;    // [0] its partner, 0 none yet
    uint8_t partnergefunden = 0;    // [0] and both partners: the partner is found
    int32_t kartenbeifund = 0;      // [0] cards in the partner's hand when it was found
    int32_t kontrastufe = 0;        // [0] the Kontra party's announcement level 0..5
    int32_t restufe = 0;            // [0] the Re party's level
    int32_t kreuzdamengezeigt = 0;  // queens of clubs played (the seat's; [0] all)
    // Extras.
    uint8_t fuchs1 = 0, fuchs2 = 0;        // caught a first / second fox
    int32_t fuchs1von = 0, fuchs2von = 0;  // whose fox
    uint8_t doppelkopf = 0;                // won a trick of 40 Augen or more
    int32_t doppelkopfzahl = 0;            // how many
    uint8_t karlchen = 0;                  // won the last trick with the jack of clubs
};

// A computer seat's plan for the deal, made at the reservation question: how far it announces,
// the solo it wants, and how far it announces in each solo (kinds 1..8, index kind - 1) as the
// soloist or as a defender. The working values of the hand evaluation follow, in its order.
struct TDoppelkopfSeatPlan {
    int32_t planLevel = 0;  // 0 none, 1 Re/Kontra, 2 "Keine 90" .. 5 "Schwarz"
    uint8_t defenderLevel[8] = {};
    uint8_t soloistLevel[8] = {};
    int32_t chosenSolo = 0;  // 1..8; 0 none
    int32_t queenTenScore = 0, aceScore = 0, voidScore = 0, shortAceScore = 0, trumpScore = 0, handScore = 0,
            topScore = 0, sideScore = 0, weakCount = 0;
};

// The solo statistics counters.
enum : int { dksSuitWon, dksSuitLost, dksFleischlosWon, dksFleischlosLost, dksOtherWon, dksOtherLost, dksCount };

struct DoppelkopfState {
    DoppelkopfOptions options;
    int32_t spielart = dkNormal;              // the game kind
    int32_t solospieler = 0;                  // the declarer: the soloist, the Hochzeit player
    int32_t stichnr = 1;                      // the current trick, 1-based
    int32_t stichpos = 1;                     // position of the next card in the trick, 1 to lead
    THand trumpfhand;                         // the trumps of the game kind
    THand stichhand;                          // the current trick in play order; `hi` the seat
    TKarte stichkarten[kDkPlayers + 1] = {};  // [seat] the card the seat played to the trick
    THand erlaubthand;                        // the cards the seat on turn may play
    // The party matrix: rows 0 (the table) and 1..4 (each seat's view), entries 1..33: 1..4 the
    // known party of each seat, 5..8 the computer player's estimate, 29 the game kind the row was
    // built for.
    int32_t partei_evt[5][34] = {};
    uint8_t parteiflag[5] = {};
    DkSeatState seats[kDkPlayers + 1];
    // Match counters: the party guesses ("Richtig", "Falsch", "Unknown") and the solos.
    int32_t guessRight = 0, guessWrong = 0, guessUnknown = 0;
    int32_t soloStats[dksCount] = {};
    // The flow's own places.
    int32_t phase = 0;
    int32_t step = 0;
    int32_t frames = 0;
    uint8_t announced = 0;  // the seat asked in the announcement round has just announced
    int32_t prompts = 0;    // the card and announcement questions asked in the match
    // The computer player's: what the played cards revealed of the hands, and each seat's plan
    // (kept in the record's reserve of kDkAIReserveBytes).
    TPlayKnowledge knowledge;
    TDoppelkopfSeatPlan plans[kDkPlayers];
};
DoppelkopfState& DoppelkopfSt();

// What Doppelkopf asks of the shell. Unset entries do nothing.
struct TDoppelkopfServices {
    // A seat's spoken line: the text, the seat and PlayVoice's kind (1 the recording of the text,
    // 13 "Gesund", 23 "Hochzeit mit" and a name, 100 a solo's title).
    std::function<void(const std::string& text, int seat, int kind)> PlayVoice;
    // 2: cards are dealt against the seat order.
    std::function<int()> TableDirection;
    // A spoken comment of a seat: the comment kind, the range of comment codes and the mood.
    std::function<void(int seat, int kind, int first, int second, int mood)> SayComment;
    // The texture of a picture of the seat panel (`doppelkopfmarkerfile`); 0 when there is none.
    std::function<int(int kind)> MarkerPicture;
};

// The pictures of the seat panel: a seat's party (none, Re, Kontra, unknown, from dkpicSolo + kind
// the soloist's solo kind) and the announcement levels each party reached (dkpicReLevel + level,
// dkpicKontraLevel + level).
enum : int {
    dkpicNone = 0,
    dkpicRe = 1,
    dkpicKontra = 2,
    dkpicUnknown = 3,
    // The extras beside a seat: a Doppelkopf trick, Karlchen, a caught fox (dkpicFoxOpen while the
    // catch may still be withdrawn).
    dkpicDoppelkopf = 4,
    dkpicKarlchen = 5,
    dkpicFox = 6,
    dkpicFoxOpen = 7,
    dkpicSolo = 10,
    dkpicReLevel = 20,
    dkpicKontraLevel = 30,
    dkpicKinds = 36,
};
// The file in data/bilder of a picture kind; null for none.
const char* doppelkopfmarkerfile(int kind);
// The pictures of the extras a seat won in this game (`doppelkopfseatmark1` to 3), in the order
// they stand beside it: Doppelkopf, Karlchen, fox; empty when it won none.
std::vector<int> doppelkopfseatmarkpictures(int seat);
TDoppelkopfServices& DoppelkopfServices();

// Shows a bookkeeping alarm to the player in the message dialog; play goes on after it.
void doppelkopfalarm(const std::string& text);

// The trump test istrumpf asks while Doppelkopf is played.
bool DoppelkopfIsTrump(TKarte card);

// --- Card rules -----------------------------------------------------------------------------------
// The rules themselves are the rule book's (doppelkopf_rulebook.h); these functions gather the game
// kind, the hands, the trick and the parties from the record and the table and ask it.
// The order the table plays by now: the global card order and the record's trump list.
doppelkopf::TCardOrder DoppelkopfOrderNow();
void doppelkopfdeck();
void doppelkopfgametable();
void doppelkopfrebuildtable();
bool doppelkopftrumpf(TKarte card);
int doppelkopfkartenaugen(TKarte card);
int doppelkopfaugen(const THand& hand);
bool doppelkopfbeats(TKarte a, TKarte b);
bool doppelkopfbeats0(TKarte a, TKarte b);
int doppelkopftrickwinner(const THand& trick);
TKarte doppelkopftrickwinner0(const THand& trick);
bool doppelkopffollows(TKarte a, TKarte b);
TKarte doppelkopfledcard();
bool doppelkopfmayplay(TKarte a);
void doppelkopfallowedcards(THand& out);
bool doppelkopfiserlaubt(TKarte card);
void doppelkopfnextturn();
void doppelkopfprevturn();
int doppelkopfcardsleft();
bool doppelkopfnormalgame();
bool doppelkopffuchsactive();
bool doppelkopfdkactive();
bool doppelkopfkarlchenactive();

// --- Parties --------------------------------------------------------------------------------------
void doppelkopfparteiinit(int viewer);
void doppelkopfparteideduce(int viewer);
void doppelkopfparteireset();
void doppelkopfparteideal();
void doppelkopfparteireveal(int seat, int code);
void doppelkopfparteievent(int event, int seat);
int doppelkopfparteiraw(int seat, int viewer);
bool doppelkopfiskontra(int seat);
bool doppelkopfunknownseat(int seat);
bool doppelkopfanyunknown();

// --- Reservations and announcements ---------------------------------------------------------------
std::string doppelkopfansage(bool kontra, int level);
bool doppelkopfansageallowed(int level);
int doppelkopfpartylevel(bool kontra);
int doppelkopfnextlevel(bool kontra);
int doppelkopfnextansage(int seat);
bool doppelkopfcanannounce(int seat);
std::string doppelkopfansagetext(int seat, bool next);
bool doppelkopfhochzeitpending();
std::string doppelkopfsoloname(int kind, bool shortName);
std::string doppelkopfsolotitle(int kind);
// The seat makes its party's next announcement.
void doppelkopfannounce(int seat);
// One step of the reservation round (step counter s, answers read from the controller's move
// record); true when the round is over.
bool doppelkopfreservationstep();
// The evaluation of the reservations: the game kind and declarer; a reserved solo asks prompt 88
// and answers true (the solo's choice follows), else false.
bool doppelkopfevaluate();
// The soloist chose the solo kind.
void doppelkopfsolochosen(int kind);
// The seat that leads the first trick.
int doppelkopfleader();
void doppelkopfcardplayed(int seat);
// After each trick, its winner known: the Hochzeit's partner and the extras; 1 when an extra was noted.
int doppelkopftrickextras(int winner);

// --- Scoring --------------------------------------------------------------------------------------
void doppelkopffuchscheck();
int doppelkopfseatmark1(int seat);
int doppelkopfseatmark2(int seat);
int doppelkopfseatmark3(int seat);
// The deal's result from the won piles and the state; `doppelkopfresult` hands it to the controller.
void DoppelkopfScoreDeal(TGameResult& result);
void doppelkopfresult();
// Counts the viewer's guesses of the seats whose party it does not know: right, wrong, none.
void doppelkopfguesscount(int viewer, int32_t& right, int32_t& wrong, int32_t& unknown);
// Adds every seat's guesses at this turn to the match's party-guess counters.
void doppelkopfguessstats();
// The high-score table for a match of that many games: 1, 2 or 3.
int DoppelkopfHighscoreTable(int games);

// --- The flow -------------------------------------------------------------------------------------
// The panel's party picture of a seat as the local seat knows it.
int doppelkopfpanelpicture(int seat);
void doppelkopfupdatepanel();
// A spoken comment after a trick or an announcement: the kind of the comment, the seat and the
// trick's Augen or the announced level.
void doppelkopfcomment(int kind, int seat, int value);
// The developer's party lines: for each viewer the four seats' parties as it knows them.
std::string doppelkopfpartydebug(int viewer);

// --- The state record -----------------------------------------------------------------------------
// The state as one record of fixed size; the decoder refuses a wrong size or value and leaves
// `out` as it was.
size_t DoppelkopfStateBytes();
std::vector<uint8_t> EncodeDoppelkopfState(const DoppelkopfState& s);
bool DecodeDoppelkopfState(const std::vector<uint8_t>& bytes, DoppelkopfState& out, std::string& why);

// The lessons' rows of the step engine (fixed options, the snapshot a step back prefers) and the
// lesson table's hand layout.
void DoppelkopfLessonRows();

namespace doppelkopf {
void NewGame(bool newMatch);
void Prepare();
void FrameStep(TGameState& gs);
// The known party of a seat as the viewer sees it, the estimate when unknown; 9 for a seat or
// viewer out of range (after the message).
int parteievt(int seat, int viewer);
bool MoveAllowed(TKarte card, TKarte reference);
bool CardSelectable(TKarte card);
// Doppelkopf's rows of the prompt table: 66, 84, 88, 89 and 47.
bool BuildPrompt(int code);
int NextSeat(int seat, int n);
int PrevSeat(int seat, int n);
// The pointer resting on a solo of question 88: the hand of the local seat is sorted as that solo
// would order it.
void AnswerPreview(int questionCode, int option);
// Reads the options dialog into the settings; the player count becomes 4.
void ReadOptions();
// "10 Runden": 10; a text without a digit first or without a blank ("Keine Grenze"): `none`.
int ParseLimit(const std::string& text, int none = kDkNoRoundLimit);
std::string ResultText(const TGameResult& result);
bool IsMatchOver();
std::string MatchInfoText();
std::string HighscoreEntry();
// Fills Doppelkopf's slot: the trump test, the state record in the saved game, the flow, the
// result text, the match end, its status line and the high scores.
void Register();
}  // namespace doppelkopf

#endif
