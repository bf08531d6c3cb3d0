// The central game controller: the one object that knows which game is played, owns the shared
// game state every game's rules read and write, and once per frame decides whether a remote
// move, a computer player or the game's own step runs. Every per-game step is a dispatch on the
// game type through the table of game entries below; a game fills its slot when it registers.
#ifndef ZZ_CORE_CONTROLLER_H
#define ZZ_CORE_CONTROLLER_H

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/canastastate.h"
#include "core/cardnames.h"
#include "core/cards.h"
#include "core/highscore.h"
#include "core/parray.h"
#include "core/pile.h"
#include "core/results.h"
#include "core/rommestate.h"

#include "framework/gametypes.h"

// The type a menu game is played as (10, 11 and 14 map to 7, 9 and 3); other types unchanged.
int PlayedAsType(int gameType);

// The three name tables of the game types (display name, internal name, save code), entries
// 0..18, each at most 50 characters; entry 18 stays empty. The display names of the localised
// games are filled by the shell when it builds its dialogs.
struct TGameNameTables {
    PArray<std::string, 0, 18> display;
    PArray<std::string, 0, 18> internal;
    PArray<std::string, 0, 18> code;
    // Copies entry `from` of all three tables over entry `to`.
    void CopyEntry(int from, int to);
    // Back to the fixed values (display names of the localised games empty).
    void Reset();
};
TGameNameTables& GameNames();
// The game type whose internal name is `name`, -1 when none.
int GameTypeByInternalName(const std::string& name);

// --- Seats ------------------------------------------------------------------------------------
enum : uint8_t { skLocal = 0, skComputer = 1, skRemote = 2 };

constexpr int kMaxSeats = 6;
constexpr int kPileRecords = 20;

// A copy of one table pile as the games' rules see it.
struct TPileRecord {
    TKarte karten[kPileSlots];  // "cards": card i is karten[i - 1]
    int32_t anzahl = 0;         // "count" of cards
    int32_t nummer = 0;         // "number" of the pile
    uint8_t kind = skLocal;  // seat kind, records 1..8

    // 1-based checked access (ERangeError outside 1..166).
    TKarte& k(int i);
    const TKarte& k(int i) const;
};

// Per-seat set-up: the computer player's level first, then the values the games keep per seat
// (the Skat characters among them).
struct TSeatSetup {
    int32_t level = 3;  // 1..3; seat 1 always 3
    int32_t values[40] = {};
};

// --- Moves and prompts ------------------------------------------------------------------------
// Move kinds of SubmitMove.
enum : uint8_t {
    mkPlayCard = 0,
    mkSelection = 1,
    mkAnswer = 2,
    mkTakeCard = 3,
    mkFlowStep = 4,
    mkUnused5 = 5,
    mkChipBet = 6,
    mkNone = 7,  // exists only in the network code mapping
};

struct TMoveRecord {
    int16_t a = 0;
    int16_t b = 0;
    uint8_t kind = 0;
};

// The open prompt; kept as one block because the action panel stores a copy of it whole.
struct TPromptRecord {
    uint8_t takeExpected = 0;
    uint8_t playExpected = 0;
    uint8_t questionOpen = 0;
    int32_t takePile = 11;
    int32_t secondTakePile = 0;
    uint8_t selectionMode = 0;  // clicks on hand cards select instead of playing
    int32_t answerCount = 0;    // 0..8
    THand moveCards;            // the cards that travel with a kind-1 move
    PArray<std::string, 0, 8> texts;  // 0 the heading, 1..8 the answer captions (<= 80 chars)
    PArray<int16_t, 1, 8> codes;
    // The code of the last prompt built; the games compare it with letters such as 'R' or 'Q'
    // and call it the expected input.
    int32_t code = 0;
};

// Prompt state values.
enum : uint8_t { psIdle = 0, psAwaiting = 2 };
constexpr int32_t kPromptKindShown = 3;

// A card whose flight the controller waits for: flag 3 while it flies.
struct TPendingRemoval {
    uint8_t flag = 0;
    int16_t pile = 0;
    int16_t card = 0;
};

// Speech-bubble timer of one seat.
struct TBubbleTimer {
    uint8_t state = 0;  // 3 armed, 0 idle
    int32_t startTick = 0;
    int32_t displayTime = 0;
    int16_t dialog = 0;
    int16_t element = 0;
};
constexpr uint8_t kBubbleArmed = 3;

// The card whose flight landed last, written by the card-table engine.
struct TLandedCard {
    TKarte karte;
    int32_t toPile = 0;
    int32_t toIndex = 0;
    int32_t fromPile = 0;
    int32_t fromIndex = 0;
};

// What the card-table engine reads of the running game besides its type, phase and step.
struct TTableGameValues {
    uint8_t subState = 0;
    // The three interaction flags; the second is the move check: off, no card may be moved or
    // chosen. On by default so that a game that never touches them plays.
    PArray<uint8_t, 1, 3> interaction{{1, 1, 1}};
    PArray<uint8_t, 1, kMaxSeats> notLocalSeat;  // the seat is not played by the local human
    PArray<int32_t, 0, 54> elementIds;           // card-position elements of the table panel
    float spinAngle = 0;                         // degrees
    uint8_t meldLayout = 0;                      // piles 12 and -12 are placed by the meld groups
    int32_t canastaDecks = 2;
    int32_t blackjackDecks = 1;
    int8_t wishedSuit = 0;  // Mau-Mau
    int32_t mauMauState = 0;
    int32_t trickCounter = 0;  // height of the trick stack in the middle
    PArray<uint8_t, 1, 3> rommeDisplay;
    TLandedCard lastLanded;
};

// --- The game state handed to every game step --------------------------------------------------
struct TGameState {
    uint8_t matchOver = 0;
    float cardScale = 1.0f;
    uint8_t meldGroupsInUse = 0;  // rebuild the meld groups from the table before each step
    int32_t roundCounter = 0;     // rounds recorded in the result tables
    // Numbered result tables, rows 0..200 (round number modulo 201); column 0 of the scores is
    // never written, columns 1..6 are the seats.
    PArray<std::string, 0, 200> resultTexts;
    PArray<PArray<int32_t, 0, 6>, 0, 200> resultScores;
    PArray<int32_t, 1, kMaxSeats> totals;     // match totals
    PArray<int32_t, 1, kMaxSeats> relScores;  // each total minus the others', summed
    PArray<int32_t, 1, kMaxSeats> standing;   // each seat's standings value (0: it left a network game)
    uint8_t phase = 0;                        // 5: the round is over, results pending
    int32_t step = 0;                         // the games' flow step
    int32_t promptKind = 0;                   // 3 while a prompt is shown
    int32_t lastStepTick = 0;
    int32_t elapsed = 0;  // ms since the last game step
    int32_t akspieler = 1;  // "aktiver Spieler": the seat on turn
    int32_t dealer = 0;
    int32_t startSeat = 0;
    uint8_t tutorial = 0;
    uint8_t promptState = psIdle;  // 2 while the seat on turn owes a move
    TMoveRecord move;
    PArray<TBubbleTimer, 0, 10> bubbles;
    uint8_t bubbleShowing = 0;
    uint8_t voiceBusy = 0;
    TPendingRemoval removal;
    uint8_t computerOff = 0;  // the computer players do not move
    TPromptRecord prompt;     // expectation flags, question store, move card set, prompt code
    // The prompt last built for a seat that is not the local player, and that seat.
    TPromptRecord storedPrompt;
    int32_t storedPromptSeat = 0;
    THand selhand;            // the Rommé selection
    THand canSelhand;         // the Zurizud selection
    TCanastaState can;        // Zurizud: settings, sides, the pile and the end of the hand
    TRommeState romme;        // Rommé and Gin Rummy: settings and the running hand
    uint8_t ginFlag = 0;
    uint8_t sixtySixFlag = 0;
    uint8_t seventeenFourFlag = 0;
    uint8_t potLimitFlag = 0;
    uint8_t splitLimitFlag = 0;
    uint8_t optionsGameType = 0;  // the game whose options apply
    PArray<TSeatSetup, 1, kMaxSeats> setup;
    PArray<PArray<THand, 1, 3>, 1, kMaxSeats> roundHands;      // cleared at each round
    PArray<PArray<int32_t, 1, 2>, 1, kMaxSeats> roundCounters;  // cleared at each round
    int16_t dealMode = 0;      // the environment's deal setting, copied at each round
    int16_t keptSetting = 0;   // a shell setting kept from selection to game start
    int16_t identityValue = 0;
    int32_t stepCounter = 0;  // cleared with the phase at selection
    int32_t movesThisHand = 0;  // moves carried out since the hand began (network play asks it)
    PArray<TSeatIdentity, 1, kMaxSeats> identities;
    TTableGameValues table;
};

// --- Computer-player threads (created by the shell) ------------------------------------------
struct TGameResult;
struct TSavedGame;
class TMPThread;
class TAIThread;

// --- The controller ---------------------------------------------------------------------------
class TCG {
public:
    uint8_t gameType = 0;
    PArray<TPileRecord, 0, kPileRecords> piles;  // records 1..6 belong to the seats
    PArray<std::string, 1, kMaxSeats> seatNames;  // at most 100 characters
    uint8_t savedPickMode = 0;
    int32_t seatCount = 4;
    int32_t stepValue = 0;  // set by the games, cleared after a step with seat 1 on turn
    PArray<int32_t, 1, 8> voices;
    int32_t netTimeLimit = 1;  // the network game's move time limit choice (1: none)
    TGameState gs;
    TMPThread* mpThread = nullptr;
    TAIThread* aiThread = nullptr;

    // Seat kinds live in the pile records 1..8.
    uint8_t SeatKind(int seat) const { return piles[seat].kind; }
    void SetSeatKind(int seat, uint8_t kind) { piles[seat].kind = kind; }
    // Stores a voice; values outside 1..6 become 4.
    void SetVoice(int seat, int voice);

    // Choose and begin a game (keepMatch 0: a new match).
    void SelectGame(int gameType, int keepMatch, bool keepCanasta);
    void StartGame();
    // The per-frame turn driver.
    void AITurn();
    void RemovePlayedCard(int pile, int card);
    void BuildDeck52();

    // The one entry for every move.
    void SubmitMove(int kind, int a, int b, const THand* cards, bool noSend, bool keepTimer);

    // Prompts and the action panel.
    void ShowPrompt(int code);
    void BuildPrompt(int code);
    void ShowActionPanel(bool noActivate, bool refreshOnly);
    void UpdateCardButtons();
    void ResetTableIcons();

    // New game and new round.
    void NewGame();
    void NewRound();
    // The game type whose options dialog holds the local player's name: the variants Gin Rummy and
    // Sechsundsechzig have options dialogs of their own.
    int PlayerNameDialogType() const;
    // The game as the player chose it, a variant as itself: Gin Rummy, Sechsundsechzig and
    // Siebzehn und Vier while the menus name them (the game type holds the game they are played
    // as, their flag is set only when the game starts) and while they are played. The lessons and
    // the help of the chosen game are found by it.
    int ChosenGameType() const;
    void RefreshActionPanel(bool loadHelp);
    void UpdateHelpButton();

    // The standings (built with the result list).
    void ShowStandings(bool flag);

    // A network game runs (the network object's answer; false without one).
    bool IsNetGame() const;

    // Result tables (rows by round number modulo 201), menu button, limits, local seat.
    int TableRow(int n) const;
    std::string GetTableText(int n) const;
    std::string GetTableCell(int n, int column) const;
    int32_t GetTableInt(int n, int column) const;
    bool SetTableEntry(const std::string& text, int n, int column);
    void SetMenuButtonMode(int mode);
    void ApplyLimitChoice(int32_t& firstLimit, int32_t& secondLimit, int gameType, int element);
    int LocalHumanSeat() const;
    bool IsLocalHuman(int seat) const;
    std::string GetResultMessage(const TGameResult& result) const;
    void ResultLayoutWide();
    void ResultLayoutNarrow();

    // Round results, match end, the result list.
    void ShowRoundResults(TGameResult result, bool loaded = false);
    void ShowGameResult();
    void AddGinBonusRows();
    void SetProgressText(const std::string& text);

    // Seat names and score texts.
    std::string PlayerNameFit(int seat, bool fit, const std::string& overrideText, bool narrow, int wide) const;
    std::string PlayerName(int seat) const;
    std::string ScoreText(int value, bool showZero, bool plusSign) const;

    // High scores.
    void LoadHighscores();
    void SaveHighscores();
    std::string EnterHighscore();
    void ResetHighscores(bool onlyCurrentGame);
    static int DefaultHighscore(int slot, int variant, int place);
    static std::string PlaceText(int place);
    THighscoreTables highscores;
    int32_t humanPlace = 0;  // the local player's final place in Poker and Blackjack

    // Back to a freshly created controller (the shell's creation; tests between cases).
    void Reset();

    // Saved games (savegame.cpp): base is the folder and name without extension. SaveGame answers
    // true when the save failed (false also when the player declined to overwrite); LoadGame true
    // when the game was loaded, and leaves the running game untouched otherwise.
    bool SaveGame(const std::string& base, const std::string& question, bool silent);
    // A game saved at a round's end goes on with the next round, or, with showRoundEnd (the
    // player's own load), stands at that round's result list again.
    bool LoadGame(const std::string& base, bool showRoundEnd = false);

private:
    void FillScoreSheet();
    void FillStandings(const TGameResult* result);
    void FillResultList(const TGameResult& result, bool over, const std::string& info);
    std::string StandingsProgressText() const;
    void ScrollScoreListToEnd();
    void DrawOpponentIdentity(int seat);
    void TakeSeatNames();
    void CopyTableToRecords();
    void CopyRecordsToTable();
    void ComputerMove();
    bool TakeRemoteInput();
    bool ValidRemoteMove(int kind, int a, int b, const THand* cards) const;
    bool ForwardsMove() const;
    // What the table shows the seat on turn (its prompt and every card), as one number: an answer
    // that leaves it as it was is no move.
    int64_t TurnFingerprint() const;
};

// The one controller of the program.
extern TCG cg;

// --- Globals beside the controller ------------------------------------------------------------
// The number of seats at the table, read by the table engine and the shell.
extern int32_t SeatCount;
// 0 the menu offers leaving the program, 1 a game runs, 2 a round has ended (no game step).
extern uint8_t MenuButtonMode;
// The table's card-pick mode: 1 while the player may pick cards; card moves change it.
extern uint8_t aStatus;
// The tick of the last ShowActionPanel.
extern int32_t ActionPanelShownTick;

// --- Per-game entries, by game type -----------------------------------------------------------
struct TGameResult;

// Where the answer panel stands and how it lays out a game's answers (core/actionpanel), and the
// prompt's shared rows (core/prompt); left as they are, the answers stand in one row at the foot of
// the window.
struct TAnswerPanelLayout {
    bool NoPlayAtContinue = false;  // the "continue" answer (37) expects no card played
    int BaseOffset = 43;            // the answer row's centre right of the window's centre
    bool OffsetFromTable = false;   // the table gives that offset where it can (the PanelBaseOffset service)
    int Top = 560;                  // the answer row's top edge in the 808 x 608 layout
    bool AnswerColumn = false;      // the answers stand in a column beside the hand
    bool AnswersInTwoLines = false;  // more than four answers stand in two lines
    bool NarrowLoneAnswer = false;  // a lone answer is 185 wide (else 200)
    bool NoStakeAnswers = false;    // the answers 'b' and 'j' are no stakes: the stake controls are left alone
    bool MeldGame = false;          // the player melds: the table's card buttons stay disabled
};

// How the core's helpers treat a game; left as they are, as a game without rules of its own.
struct TCoreFigures {
    // The meld engine plays Zurizud's rules: its own lay-on test, melds kept by team when the team
    // option is on, its meld layout.
    bool CanastaMelds = false;
    bool GinByFlag = false;  // the gin flag (gs.ginFlag) makes the game Gin Rummy
    // With comments limited, the game speaks only the lines 27 to 33 and 39 (else 27 to 41).
    bool FewLimitedComments = false;
    bool OneCommentPerTurn = false;  // a seat's turn lasts long: at most one comment per round on turn
    bool VoiceNamesKeepMarks = false;  // a stripped voice line name loses only its apostrophes
    // A picked comment variant "X..." (at most four characters) is held back for the recording.
    bool HoldsXComments = false;
};
// Places a table icon: its element, place, size and picture (-1: the picture stays).
using TPlaceIcon = std::function<void(int element, int x, int y, int size, int image)>;

// What each game gives the controller. An empty entry does nothing (an empty HighscoreEntry
// gives no text, an empty IsMatchOver never ends a match).
struct TGameEntries {
    std::function<void(bool flag)> Prepare;  // Hearts and Go Fish read the flag
    std::function<void(bool newMatch)> NewGame;
    // Builds the game's shuffled stock (pile 11); a network game calls it between hands.
    std::function<void()> BuildDeck;
    std::function<void(TGameState& gs)> FrameStep;
    std::function<void()> AIMove;
    std::function<void(int kind, int a, int b)> OnMove;
    std::function<std::string()> HighscoreEntry;
    // The game's rows of the prompt table: fills gs.prompt for the code and answers true; false
    // leaves the code to the rows every game shares.
    std::function<bool(int code)> BuildPrompt;
    // The match total of every seat at a new match (0 when unset; Poker starts at 150).
    std::function<int()> MatchStartTotal;
    std::function<std::string(const TGameResult& result)> ResultText;
    std::function<bool(const TGameResult& result)> IsMatchOver;
    std::function<std::string(const TGameResult& result)> MatchInfoText;
    std::function<void(bool matchOver)> ScoreTable;  // Jass and Schnapsen
    // The game's own record in its section of a saved game, for a game that keeps its state
    // outside the controller's. SaveRecord gives the record's bytes, always of the one size the
    // game's serialiser fixes. LoadRecord with apply false checks bytes read from a save and
    // changes nothing; with apply true (bytes that passed the check, as the rest of the load is
    // applied) it puts them into the game. False, with the reason, for bytes that cannot be the
    // game's record: a wrong size or a value out of range.
    std::function<std::vector<uint8_t>()> SaveRecord;
    std::function<bool(const std::vector<uint8_t>& bytes, bool apply, std::string& why)> LoadRecord;
    // The checks of a whole save across its parts, made before anything of it is applied: the
    // cards of every pile and of the game's record against the deck the save plays with, the
    // chips against the amounts the record holds. False, with the reason, for a save the game
    // cannot go on from. Unset: the parts' own checks suffice.
    std::function<bool(const TSavedGame& save, std::string& why)> CheckSave;
    // The game's trump test, which istrumpf and the trump selections of the card tools ask while
    // the game runs; unset: the game has no trumps.
    std::function<bool(TKarte card)> IsTrump;

    // What the controller, the answer panel and the voices ask of the game while it runs (the
    // answer of an unset entry in brackets).
    // The human player is out and the others play on faster, by SpeedFactor (false; 1).
    std::function<bool()> HumanEliminated;
    std::function<double()> SpeedFactor;
    // The case memory wants the situation of the seat on turn at each turn, and records it (false).
    std::function<bool()> CaseMemoryWants;
    std::function<void()> RecordSituation;
    // The game's texts and the answer row use its German terms (false).
    std::function<bool()> GermanTerms;
    // The seat has left the table; its entry of the table's list is hidden (false).
    std::function<bool(int seat)> SeatOut;
    // Whether answer 1..4 of the betting question may be pressed (true).
    std::function<bool(int button)> BetAnswerEnabled;
    // Shows, places and enables the four stake controls beside the stake answer (unset: they are
    // hidden and disabled).
    std::function<void()> UpdateStakeControls;
    // The dealer's seat (0: none) and whether the dealer's second card lies face up (false).
    std::function<int()> DealerSeat;
    std::function<bool()> DealerCardFaceUp;
    // Clears the game's penalty of the last question once it is answered.
    std::function<void()> ClearPenalty;
    // Brings the marks of the selected cards up to date after the answers are laid out.
    std::function<void()> UpdateSelection;

    // The shell's options dialogs, menus and names (shell/optdialogs, shell/diagcreate,
    // shell/names): the figures of a game's dialog that differ from the plain
    // layout, in units of the design's 640x480 dialog.
    // Dialog ids up to this many after the options dialog's own id count as the same game.
    int OptionsDialogIdsAfter = 0;
    // The rounds and points lists stay on the rules page rather than the duration frame.
    bool OptionsNoLimitLists = false;
    // How far the duration frame and its rows stand lower (negative: higher) on the first page.
    int OptionsDurationShift = 0;
    // A third page, the scoring, with the first page's frames narrower and packed tighter.
    bool OptionsScoringPage = false;
    // The caption from which the general options stand on the first page, in an options frame
    // that takes the duration frame's place; empty: a duration frame.
    std::string OptionsFrameFrom;
    // No level list to choose from (it lies outside the dialog).
    bool OptionsNoLevel = false;
    // No player count list: the game is played by a fixed number of seats.
    bool OptionsFixedSeats = false;
    // The player count list runs from 1 to 5 players rather than from 2 to 6.
    bool OptionsFromOnePlayer = false;
    // The heights of the first page's players' and duration frames.
    int OptionsPlayersHeight = 155;
    int OptionsDurationHeight = 120;
    // Enabling the dialog's elements leaves those from the one before this caption as they are.
    std::string OptionsKeepFrom;
    // The menu chose the game through its button (variant 0) or the variant button `variant`
    // after it: the game sets its variant's flags and names (unset: nothing to set).
    std::function<void(int variant)> MenuVariantChosen;
    // The options type of the variant the game's flags have it play (-1, or unset: the game's).
    std::function<int()> VariantPlayed;
    // Puts back the game's own names a variant may have replaced; `fragment` gives a text
    // fragment already cut to a name's length.
    std::function<void(TGameNameTables& names, const std::function<std::string(const char* key)>& fragment)>
        RestoreNames;
    // The computer opponents' names are drawn from this many per half of the name list.
    int OpponentNamesPerHalf = 30;
    // What the shell's table, panels and pace and the network ask (shell/unit1, shell/env,
    // shell/sink_ingame, shell/lessons, net/netglue, net/netzrecv).
    // A hand card clicked is drawn from the pile it lies on (a card of another seat's hand).
    bool DrawsFromClickedPile = false;
    // Only one hand card may be raised at a time.
    bool LiftsOneCard = false;
    // A hand card was raised or lowered (unset: the in-game panel's "Ja" is enabled).
    std::function<void()> HandCardToggled;
    // Lays the game's table out again after the window changed (unset: nothing to do).
    std::function<void()> RefreshLayout;
    // The game list may be opened before the first round is over.
    bool GameListFromStart = false;
    // The sort panel's buttons sort the hand by value (true) or by suit (unset: no sorting).
    std::function<void(bool byValue)> SetSortMode;
    // The steps a lesson skips, besides the common ones, when it goes on at lesson 3 and later.
    int LessonSkip3 = 0, LessonSkipLater = 0;
    // The computer players' pauses: factors on the short and the long pause, and one on both
    // before them at the fourth display time; the network table's at the fourth display time.
    double ShortPauseFactor = 1.0, LongPauseFactor = 1.0, PauseFactorAtTime4 = 1.0;
    double NetPauseFactorAtTime4 = 1.0;
    // The card size: two factors applied one after the other, and one more in the top view.
    float CardScale = 1.0f, CardScale2 = 1.0f, TopViewCardScale = 1.0f;
    // The cards are drawn smaller while many cards lie melded.
    bool ShrinksCardsForMelds = false;
    // A network game's checksum holds the dealer's seat.
    bool NetChecksumDealer = false;
    // The shell's menus and frame loop (shell/sink_menus, shell/mainloop).
    // The options dialog's element `element` changed (backwards: a list stepped back), and the
    // dialog is about to open (unset: nothing to set up).
    std::function<void(int element, bool backwards)> OptionsChanged;
    std::function<void()> OptionsOpened;
    // The options dialog's second preset button loads the scoring page's preset.
    bool ScoringPreset = false;
    // Runs once a frame while the game is on the table and no wait runs nested.
    std::function<void()> EveryFrame;
    // The case memory's panel is shown with the info panel.
    bool CaseMemoryPanel = false;
    // The game marks its seat labels itself; the arrow keys move no cards.
    bool KeepsSeatLabels = false;
    bool NoArrowKeyMoves = false;
    // Every hand card may be picked, whether the game would let it be chosen or not.
    bool PicksAnyHandCard = false;
    // Where the answers stand.
    TAnswerPanelLayout Panel;
    // What the core's helpers ask of the game (the trump test, the meld engine, the comments and
    // voice lines, the table's icons): its figures, and where the table's answer icons go.
    TCoreFigures Core;
    std::function<void(const TPlaceIcon& place)> PlaceTableIcons;

    // The shell's hints, frame loop, debug codes, seat labels, answers, pictures and network
    // table (shell/help, shell/mainloop, shell/devcodes, shell/tablehooks, shell/sink_ingame,
    // shell/env, shell/netgamedlg, net/netglue, net/netrecover); an unset entry's answer in brackets.
    // The hints quote nothing but answer captions: a sentence quoting a term not offered is left out.
    bool HintQuotesAnswers = false;
    // A hint gets a space before its last character (the game's note on a pending card goes there).
    bool HintSpaceBeforeLast = false;
    // A hint longer than 80 characters starts on a new line.
    bool HintLongStartsNewLine = false;
    // A hint may rather cover the stacks of won tricks and the opponents' closed hands than other
    // cards; a hand lying face up is not counted as closed.
    bool HintWonStacksAside = false;
    bool HintOtherHandsAside = false;
    bool HintFaceUpHandsFree = false;
    // The seats' speech bubbles say something only for a moment: a hint and the answers may cover them.
    bool HintCoversSpeech = false;
    // The game's own words in its hints and help, each pair replaced in this order (Texas Hold'em:
    // its suits as symbols, its terms in the language chosen); unset: none.
    std::function<std::vector<std::pair<std::string, std::string>>(bool germanTerms)> HintTerms;
    // The hints and help keep the French card names whatever the card pictures.
    bool KeepsCardNames = false;
    // The suit sort panel is up in the game's present phase (false).
    std::function<bool()> SortPanelShown;
    // Every third frame while the menu is up, where the game's options dialog may be open (unset:
    // nothing to do).
    std::function<void()> MenuOptionsFrame;
    // The debug info panel's text (unset: the round counter).
    std::function<std::string()> DebugInfoText;
    // The pointer came onto an answer button of the question `code` (unset: nothing to do).
    std::function<void(int code)> AnswerPointed;
    // Then the answer's option of that question is previewed: the hand sorted as the game the
    // answer names would sort it (unset: nothing to do).
    std::function<void(int code, int option)> AnswerPreview;
    // The cards of the meld area lift under the pointer whatever pile the question takes from.
    bool HoversMeldArea = false;
    // The pointer moves over the meld area, before its cards lift (unset: nothing to do).
    std::function<void()> MeldAreaHovered;
    // After the meld area: copies the cards the player raised to where the game's answer finds them.
    std::function<void()> KeepRaisedCards;
    // The debug panel's cheat button, and its numbered test cases (unset: nothing happens).
    std::function<void(bool gameOn)> InfoCheat;
    std::function<void(int number)> DevTestCase;
    // The seat's label says this instead of the seat's name, and shows only while it says
    // something (unset: the name).
    std::function<std::string(int seat)> SeatSays;
    // A seat's hidden picture element draws nothing: it still holds the picture of a bid or party
    // it no longer shows (otherwise the table draws the element's picture whether shown or not).
    bool HiddenSeatPictureOff = false;
    // The pictures of the marks that stand beside a seat (unset: none).
    std::function<std::vector<int>(int seat)> SeatMarkPictures;
    // A stake control was pressed: the game changes the stake and gives the answer count of the
    // row and the answer that carries the amount (unset: no stake controls).
    std::function<std::pair<int, int>(int control)> PressStakeControl;
    // The first number of an answer's move (unset: 0).
    std::function<int(int answer)> AnswerFirstNumber;
    // Only the 32 cards of the picture's first atlas are cut: no low cards, no jokers.
    bool ThirtyTwoCardPictures = false;
    // The table never shows chips; their pictures are not loaded.
    bool NoChipPictures = false;
    // How the cards fade.
    int CardHideStyle = 1;
    // A network table deals the game's own deck (otherwise 52 cards), and the standings wait for
    // every seat rather than going on at once.
    bool NetOwnDeck = false;
    bool NetStandingsWait = false;
    // Whether a card of a valid suit and rank belongs to the deck a network table deals (unset: the
    // 52 cards).
    std::function<bool(const TKarte& card)> NetDeckHolds;
    // A network table's seats are set (unset: nothing to do).
    std::function<void()> NetSeatsSet;
    // A network table's choices become the game's options: `choice(k)` is the entry (from 1) the
    // table chose for its option k, `number(k)` the leading number of that entry's text (unset: the
    // game plays by its own dialog).
    std::function<void(const std::function<int(int k)>& choice, const std::function<int(int k)>& number)>
        ApplyNetOptions;
    // The value a seat's pile takes when the seat leaves a network table (0: unchanged).
    int LeftSeatMark = 0;
};

// How a game places the other seats' hands on their arc around the table (`u` runs along it).
struct TSeatArc {
    // The wide arc of the long hands, stretched by 1.3: u := uScale u + uOffset (+ uShifted when
    // shifted).
    bool wide = false;
    float uScale = 1, uOffset = 0, uShifted = 0;
    // The other arc: u := uFactor u + uAdd.
    float uFactor = 1, uAdd = 0;
    // The deeper arc of a table of four that plays tricks.
    bool deep = false;
    // The second angle of seats 2 and up becomes angleA x angle + angleB.
    float angleA = 1, angleB = 0;
};

// What a game gives the table layout; left as they are, the table is laid as for a game without
// rules of its own. Anchors are x, y, z and three angles; a pile's index 2 is its depth (larger:
// nearer the player).
struct TTableLayout {
    // The seats' won cards go to four piles from this one on (0: the game has none).
    int TrickPileBase = 0;
    // How much further those four piles lie (x, z of each).
    std::array<float, 8> TrickPileNudge{};
    // Seen from above, the won-card piles 7 to 10 lie this much nearer.
    float TopTrickPilesNearer = 0;
    // The won cards on piles 7 to 10 are drawn as one stacked block.
    bool TrickPilesStacked = false;
    // The trick lies in the middle with each seat's card off towards its seat, one trick on top of
    // the last; the offsets of seats 1 to 4 (x, y of each).
    bool TrickBySeat = false;
    std::array<float, 8> TrickSeatOffsets = {0, -10, -140, -90, 0, -160, 140, -90};
    // The cards played to the middle keep the height of its first slot (a trick by seat does too).
    bool MiddleKeepsHeight = false;
    // How far apart the cards played to the middle lie, and how much of their random turn they keep.
    float MiddleSpread = 1.0f;
    float MiddleTurn = 1.0f;
    // The player's own trick card keeps off its name plate; in the middle the other seats' cards keep
    // off the row of answers asked before the player's first card.
    bool OwnTrickOffPlate = false;
    bool TrickOffAnswers = false;
    // Three open cards lie side by side in the middle (but for the side view, where the trick lies).
    bool MiddleOpenThree = false;
    bool MiddleOpenThreeNotFromSide = false;
    // The game's own cards in the middle (a board, open cards), after the engine laid the pile.
    std::function<void(TSpieler& middle)> MiddlePlace;
    // The game's touch to the place of pile 15, the play pile.
    std::function<void(TSpieler& pile)> PlayPilePlace;
    // The stock lies this much nearer the player (index 2 of its anchor).
    float StockNearer = 0;
    // The height between two stacked cards of the stock (unset: 2).
    std::function<double()> StockCardStep;
    // The game lays the stock itself, with the discard pile (fresh: it starts empty).
    std::function<void(bool fresh)> StockPlace;
    // The margin of the meld groups that the discard pile keeps clear of.
    float DiscardInset = 0;
    // Seen from the side, the middle lies this much nearer.
    float SideMiddleNearer = 500;
    // Moves of the table piles' anchors after they are laid: the pile, x, y, z.
    std::vector<std::array<float, 4>> AnchorNudges;
    // The dealer's half-round table: drawn larger and shifted, no scene piles, the piles kept on a
    // fresh layout, the stock stacked by the decks in the shoe, the seats' cards laid as dealt.
    bool DealerTable = false;
    // The round table's radius factor.
    float RoundTableScale = 1.0f;
    // The game plays with chips on the table.
    bool ChipGame = false;
    // Seen from the side, the meld groups in the middle show their mirror image.
    bool SideMeldReflection = false;
    // The cards of piles below this number are drawn in at least four strips.
    int FineStripPiles = INT_MIN;
    // The piles after this one lie flat while still.
    int LastBentPile = 10;
    // The melds show by the game's own display rule.
    bool RuledMeldDisplay = false;
    // The stock's top card shows the count of its cards; the meld groups show their owner.
    bool StockCountLabel = false;
    bool MeldOwnerLabels = false;
    // The trick points show on this many piles from 7 on, each with a label of its own (or one).
    int TrickPointsPiles = 0;
    bool TrickPointsPerPile = false;
    // The other seats' arc with three seats is narrowed by this; the game's touch to a seat's anchor.
    double ThreeSeatArc = 1.0;
    std::function<void(int seat, bool top, bool side, float anchor[6])> SeatArcPlace;
    // In a wide window the seats' arc spreads this much wider.
    double WideSeatSpread = 1.0;
    // The player's own fan spreads this much.
    double OwnHandSpread = 1.0;
    // The hands are fanned narrower (small hands); long hands spread wider the more they hold; with
    // three seats or fewer the other seats' fans spread wider; the other seats' fans lie flat; they
    // lie as seen from the side in every view.
    bool SmallFan = false;
    bool LongHandFan = false;
    bool FewSeatsWideFan = false;
    bool FlatFan = false;
    bool SideFanEveryView = false;
    // The arc the other seats' hands lie on.
    TSeatArc SeatArc;
    // The fans of a table of three seats: the player's spread and shifted, the others' laid by the
    // three-seat tables, seen from above and from the side.
    bool ThreeSeatFans = false;
    // The stock lies beside the discard pile in front of the player, or beside the player's hand;
    // the game's touch to that stock; the discard pile lies nearer in a narrow window's side view;
    // twos lie crosswise on the discard pile.
    bool StockBesideDiscard = false;
    bool StockBesideHand = false;
    std::function<void(TSpieler& stock)> StockTouch;
    float NarrowSideDiscardNearer = 0;
    bool TwosCrosswise = false;
    // The game's last touch to the layout, after the view is applied (its seats seen from above, a
    // lesson's table).
    std::function<void()> LayoutFinish;
    // The anchor of a seat's name plate laid by the game instead of the engine; the game's touch
    // after the engine laid it.
    std::function<void(int seat, float anchor[6])> SeatPlateAnchor;
    std::function<void(int seat, float anchor[6])> SeatPlateTouch;
    // The game places a card of a seat's pile itself (index, the kind of placing); the engine then
    // places none.
    std::function<void(int pile, int index, int kind)> PileCardPlace;
    // The last touch to a card played to the middle, after the engine placed it.
    std::function<void(int seat, TPlacement& placement)> TrickCardTouch;
};

// What the card-table engine asks the current game. Empty entries answer as a game without
// rules of its own: no hand face up, every move allowed, every card selectable and clickable.
struct TTableHooks {
    std::function<bool(int seat)> HandFaceUp;
    std::function<bool(TKarte card, int pile, int flag)> MoveAllowed;
    std::function<bool(const TCardSlot& slot)> CardSelectable;
    std::function<bool()> AllCardsClickable;
    // The game's touches to the table layout, run after the engine's own steps.
    std::function<void()> TableLayout;
    // After a seat pile's hand fan (Blackjack lays its hands out here instead).
    std::function<void(TSpieler& pile, bool shifted, float count)> SeatLayout;
    // After the placement of a card a seat plays to the middle.
    std::function<void(int seat, int count, TPlacement& placement)> TrickPlacement;
    // Whether a card of a pile is shown face up (War, Blackjack); unset: true.
    std::function<bool(int pile, int index)> CardFaceUp;
    // Blackjack: the seat's side of the table (0 the dealer and the middle seat), the seat to act.
    std::function<int(int seat)> SeatSide;
    std::function<int()> SeatToAct;
    // Mau-Mau: the special role 31..35 of a card, 0 for none (33 is the wish card).
    std::function<int(TKarte card)> SpecialRole;
    // The points shown beside a won-card pile (Schnapsen, Jass); unset: none.
    std::function<std::string(int pile)> TrickPointsText;

    // What the card drawing and the flights ask of the game (the answer of an unset entry in
    // brackets).
    // A card of a seat's hand shown to the other seats shows its face on its back too (false).
    std::function<bool(int pile, int index)> CardShownOpen;
    // The figure drawn on a hand of the share piles, its share of the books (none).
    std::function<int(int pile)> HandShare;
    // A card is to be drawn from another seat's hand: those hands lift under the mouse (false).
    std::function<bool()> DrawingFromOtherHand;
    // The state of a seat whose cards show it (2: its cards are lit; 0).
    std::function<int(int seat)> SeatState;
    // How far a card under the mouse is lifted as part of the winning combination (0: not).
    std::function<float(int pile, int index)> WinningCardLift;
    // The first card of the hidden middle cards (none while none is known); the trick's card of
    // its rank and suit keeps a little more of its mirror image.
    std::function<TKarte()> HiddenMiddleCard;
    // The cards passed this round go across the table: their flight swings out first (false).
    std::function<bool()> PassingAcross;
    // The card a seat played last, landed in the trick in its place (rank 0: the card that flew).
    std::function<TKarte()> PlayedCard;
    // The card taken from the discard pile this turn, its index in the hand as `hi` (null: none).
    std::function<TKarte*()> TakenDiscard;
    // A card the computer players have seen land (from, its index, to, its index, the card, face up,
    // the kind of landing).
    std::function<void(int from, int fromIndex, int to, int toIndex, TKarte card, bool faceUp, int code)> CardSeen;
    // A hint about announcing a marriage: whether one shows, and showing or closing it (mode 1 the
    // round's end, 2 a card lifted).
    std::function<bool()> HintShown;
    std::function<void(int mode, int value)> MarriageHint;
    // The game lays cards off onto other seats' melds, which then show as laid (false).
    std::function<bool()> LayOnRule;

    // The table layout's figures and touches (glu_layout, glu_fan, glu, glu_table, glu_mesh,
    // glu_menu, glu_scene), one record so that a test can give the table a game's layout alone.
    TTableLayout Layout;

    // The card drawing and the seat labels (glu_cards, glu_labels, glu_shade, glu_pick): what the
    // game's table is like, each unset value a plain table's.
    // The last seat pile a flight counts as a hand.
    int LastHandPile = 10;
    // Four seats in two partnerships: a partner's meld groups count as the seat's own, the chosen
    // cards wait in the partnership's selection, wild cards lift a flight onto a group higher, the
    // side view lays the groups out as panels, and the seats' names stand clear of the melds.
    bool PartnershipTable = false;
    // Meld groups laid out in the middle: a card flying onto a group arcs over the group's cards,
    // the labels keep clear of them, and the own hand, before the stock, is picked before the table.
    bool MeldTable = false;
    // The hand cards shade softly, as on a meld table.
    bool SoftHandShade = false;
    // The own hand is raised over the answers: its name stands small in the gap between them.
    bool RaisedOwnHand = false;
    // The seats' fans are drawn in the order their faces show: turned round in the mirror and for
    // a hand lying face up.
    bool FanOrderFollowsFace = false;
    // The seats' hands and won cards lie as face-down stacks flat on the table.
    bool HandsAsStacks = false;
    // Each seat lays its pairs face down on its discard pile (piles 15 on), and the player draws
    // from another seat's hand: a pick names its pile, and the nearest card under the pointer wins.
    bool FaceDownDiscardPiles = false;
    // Card textures are never turned, whatever pile a card flies to.
    bool UprightTextures = false;
    // The face-down stock mirrors its backs (the hidden faces left a white smear on the cloth).
    bool StockMirrorsBacks = false;
    // The hands are dealt open from a shoe (pile 13), the dealer's hand keeps one card hidden, the
    // seats' plates stand over their hands and no seat shows a marker.
    bool DealerShoe = false;
    // Shared cards in the middle and chips on the table: the board and the stock drawn smaller,
    // the far seats' labels over their hands turned up and clear of the chips.
    bool CommunityCards = false;
    // Three seats, the two far fans held high, copies of the hands on piles 4 to 6 and two hidden
    // cards in the middle.
    bool ThreeSeatTable = false;
    // Four seats round the table, the tricks each seat wins stacked on its pile 7 to 10.
    bool WonTrickPiles = false;
    // Cards are passed face down between the hands before the play: they hide their faces in flight.
    bool PassesFaceDown = false;
    // Two seats playing off a talon beside the trick: the own name stands further forward.
    bool TalonTable = false;
    // The lessons' table is drawn smaller, so that the far seats' plates stay clear of the panel.
    bool ShrinksLessonTable = false;
    // On the lessons' smaller table the own name stands low beside the hand.
    bool OwnNameBesideLessonHand = false;
    // The seat markers stand beside the seat's name.
    bool MarkerBesideName = false;
    // The seat markers stand even while the seat's element is hidden.
    bool MarkersAlwaysShown = false;
    // The height of the own name over the hand, in the label's frame.
    float OwnNameHeight = 0.73f;
    // The hand cards shade by the table's grey level, deeper for the own hand.
    bool GreyHandShade = false;
    // The trick's cards fade with their tint (outside the lessons).
    bool TrickFadesWithTint = false;
    // The trick's cards shade darker.
    bool DeepTrickShade = false;
    // The alpha of a card's mirror image from the table's own (unset: unchanged): the card lies on
    // `pile` or flies to `target` (`moving`), `v` the height on the card.
    std::function<float(float alpha, int pile, bool moving, int target, TKarte card, float v)> MirrorAlpha;
};

// Fills a game's SaveRecord and LoadRecord from its record's serialisers: `encode` gives the bytes
// of the game's state; `decode` reads bytes into a fresh state, false with the reason for bytes
// that cannot be the record. A load that applies puts the decoded state in place of the game's,
// then runs `afterLoad` with it (unset: nothing more).
template <class State, class Encode, class Decode>
void RegisterSavedRecord(TGameEntries& e, State& (*state)(), Encode encode, Decode decode,
                         std::type_identity_t<std::function<void(const State&)>> afterLoad = {}) {
    e.SaveRecord = [state, encode] { return encode(state()); };
    e.LoadRecord = [state, decode, afterLoad](const std::vector<uint8_t>& bytes, bool apply, std::string& why) {
        State s;
        if (!decode(bytes, s, why))
            return false;
        if (apply) {
            state() = s;
            if (afterLoad)
                afterLoad(s);
        }
        return true;
    };
}

// Slots 0..17 (ERangeError outside); a game registers by filling its slot.
TGameEntries& GameEntries(int gameType);
TTableHooks& TableHooks(int gameType);
// The slots of the game being played (empty ones for a type outside the slots).
const TGameEntries& CurrentGameEntries();
const TTableHooks& CurrentTableHooks();
// Empties every slot.
void ClearGameSlots();
// The current game's points text of a won-card pile ("" when it shows none).
std::string GameTrickPointsText(int pile);

// --- Table piles ------------------------------------------------------------------------------
// Pile n (1..20) of the current table, through the card-table engine's hook; without one the
// controller's own table serves (headless runs and tests).
TSpieler& TablePile(int n);
// The slot of `card` in table pile n (1..kPileRecords); 0 when the pile does not hold it.
int PileSlotOf(int n, TKarte card);
extern std::function<TSpieler&(int n)> TablePileHook;

// Writes a line to the protocol log (nothing without an application object).
void ControllerLog(const std::string& text);
// A line of a game flow's trace (the steps a maintainer follows while hunting a fault): written to
// the protocol log only while the developer switch is on, so that a player's log keeps the faults,
// refusals and the start-up lines.
void ControllerTrace(const std::string& text);

// The move codes of the network records: code = kind + 1 for kinds 0..6, 0 for kind 7.
int NetCodeToMoveKind(int code);
int MoveKindToNetCode(int kind);

void CopyPileToRecord(TPileRecord& record, const TSpieler& pile);
void CopyRecordToPile(TSpieler& pile, const TPileRecord& record);

#endif
