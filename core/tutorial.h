// Lessons: a scripted game in which the program deals fixed cards, explains each step in the
// tutorial panel, lets the player make the expected move and waits for the next button. The
// lesson file <internal name>t.txt is a list of sections (a kind, two parameters and a text); the
// step engine walks through them while tutorial mode is on. The state lives in plain globals.
#ifndef ZZ_CORE_TUTORIAL_H
#define ZZ_CORE_TUTORIAL_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/parray.h"

// tTutAbschnitt ("tutorial section").
struct tTutAbschnitt {
    uint8_t kind = 0;
    uint8_t param1 = 255;  // 255: none
    uint8_t param2 = 255;
    std::string text;
};

constexpr int kTutorialSections = 351;

struct TTutorialState {
    PArray<tTutAbschnitt, 0, kTutorialSections - 1> sections;
    int32_t count = 0;
    int32_t current = 0;
    int32_t playerCount = 0;                         // seats of the lesson game a section set (0: the game's default)
    int32_t narrationStart = -1, narrationEnd = -1;  // thousandths of the game's music track
    // The lesson's start-up values the controller keeps, the seats the current text names, the
    // kind-5 reference (seat 0: not armed), the chip-reset flag and eight labels.
    PArray<int32_t, 1, 4> startValues;
    PArray<int32_t, 1, 2> namedSeats;
    int32_t refSeat = 0, refStep = 0, refPromptKind = 0, refPhase = 0, refMark = 0;
    uint8_t chipReset = 0;
    PArray<std::string, 1, 8> labels;
    // The section whose actions ran last, so that a section entered by an advance does not run
    // them a second time when the gate passes it.
    int32_t actionsRanFor = -1;
};
TTutorialState& Tutorial();

// What the lessons use of the shell, the sound and the per-game rows. Unset entries do nothing.
struct TTutorialServices {
    std::function<std::string(const std::string& text)> FilterText;
    std::function<void()> StartNewGame;  // a new game of the current type, forced
    // The tutorial panel: its text (shown with the panel), the next and back buttons.
    std::function<void(const std::string& text)> ShowPanelText;
    std::function<void()> HidePanel;
    std::function<void(bool shown)> ShowNextButtons;
    // The panel's text: the most lines it shows and its type size.
    std::function<void(int lines, float scale)> ShapePanelText;
    // The in-game menu rearranged for a lesson (true) and back (false).
    std::function<void(bool lesson)> ArrangeMenu;
    // The panel's third button: the menu's end-lesson button, which ends the lesson.
    std::function<void()> EndLessonButton;
    std::function<void(const std::string& text, const std::string& caption)> MessageBox;
    std::function<void(const std::string& text)> Notice;
    std::function<void()> KeyboardFocusOff;
    // Music: a part of the game's track (thousandths of its length).
    std::function<void(const std::string& name, int start, bool reopen, int end)> RequestMusic;
    std::function<void(const std::string& name, int start, bool reopen, int end)> RequestMusic2;
    std::function<void()> SelectMusicAgain;  // the music of the sound settings, forced
    std::function<void()> ApplyVolumes;
    std::function<void()> DealSettings;  // the environment's speed settings 3, 3 and 2
    // The table laid out again with every face-up seat at its anchor; chips rebuilt per seat.
    std::function<void()> LayoutTable;
    std::function<void(int seat, int keep)> SetupChipStacks;  // keep 0: rebuilt as at a new match
    std::function<void()> RefreshCardButtons;
    std::function<std::string()> ProgramFolder;  // unset: the application's
    std::function<bool(const std::string& path)> FileExists;
    // The snapshot generator: saves where a lesson loads a snapshot (instead of loading it), and
    // is told of every section before its actions run.
    std::function<void(const std::string& name)> MakeSnapshot;
    std::function<void(int section)> EnteringSection;
};
TTutorialServices& TutorialServices();

struct THand;

// A seat a game's lessons name, with the voice it speaks in (0: its voice stays).
struct TLessonSeatName {
    int seat = 0;
    std::string name;
    int voice = 0;
};

// How the lesson engine shows a game's lessons; left as they are, as a game without its own.
struct TLessonFigures {
    int textLines = 6;  // the most lines of a lesson text the tutorial panel shows
    // The seats the lessons name; with any, the player's seat is named "Spieler 1".
    std::vector<TLessonSeatName> seatNames;
    // The fixed hand of a lesson: its height and depth, moved right by handShiftX, its spacing
    // scaled by handSpacingScale and rounded (1: as it is), the spacing of twelve cards and more;
    // fifteen cards lie in columns of four as sixteen do; the two rows of twelve cards and more lie
    // lower and nearer, turned towards the player.
    float handY = 100, handZ = -600, handShiftX = 0, handSpacingScale = 1, wideSpacing = 175;
    bool fifteenInColumns = false;
    bool wideRowsNearer = false;
};

// The rows of a game (set by the game's issue; all unset: nothing).
struct TTutorialGameRows {
    std::function<void()> FixOptions;
    std::function<void()> AfterSnapshot;                // TutorialShowSkatButtons
    std::function<void(bool after)> ResetLabels;        // around a step back's snapshot
    std::function<void()> AfterLessonLoad;              // kind 9 with parameter 1: buttons of the game
    std::function<void(int count)> HandLayout;          // the game's fan for pile 1 in the sections it chooses
    std::function<int(int current)> PreferredSnapshot;  // a snapshot tried before the others, -1 none
    // What else a scripted move (kind 5) changes in this game, such as the question asked when a
    // seat answers one question with another; the section also ends when it changes.
    std::function<int()> MoveMark;
    // A fixed lesson game seats every seat again: before its new game starts each seat is marked
    // with kLessonSeatState, which the new game takes as a seat in the match.
    std::function<void(int state)> MarkSeats;
    // The lesson has ended: what the lesson's table changed of the game's own options goes back.
    std::function<void()> LessonEnded;
    // The game's lessons lay named cards over cards already dealt (the seats' hands, the stock's
    // top): each named card changes places with the card it covers, so the table keeps one whole
    // deck and a saved lesson table holds no card twice.
    bool layKeepsDeck = false;
    // How the lesson engine treats the game's lessons: its figures, and the game's own meld
    // selection that a scripted move's selection also becomes.
    TLessonFigures Figures;
    std::function<void(const THand& cards)> SelectCards;
};
// The seat state a fixed lesson game marks every seat with (none of a round's own states).
constexpr int kLessonSeatState = 11;
TTutorialGameRows& TutorialGameRows(int gameType);
// Empties every game's rows (with the game slots).
void ClearTutorialGameRows();

// Reads a lesson file's text into the sections; false with the place of the fault (nothing is
// changed then). A section with a card code that is no card is left out alone: it stays in its
// place as a section that does nothing, and `fault` names it while the answer is true.
bool TutorialParseLessons(const std::string& text, std::string& fault);
// Reads <program folder>/data/help/<name> (the English folder first when the texts are English);
// a fault shows a notice and is logged, and leaves the sections empty.
bool TutorialLoadLessons(const std::string& fileName);
std::string TutorialLessonPath(const std::string& fileName);
int TutorialFindSection(const std::string& prefix);
std::string TutorialSectionText(const std::string& prefix);
std::string TutorialExpandText(const std::string& text);
void TutorialStart();
// The most lines of a lesson text the tutorial panel shows in a game (6 for a game type without
// lessons of its own).
int TutorialTextLines(int gameType);
// The type size of a lesson's text in the panel.
constexpr float kTutorialTextScale = 1.0f;
void TutorialEnd();
void TutorialSetPlayerNames();
void TutorialFixOptions();
void TutorialDealSettings();
// The seats of a lesson game: the player count a section has set, else `seats` (for the rows of
// games whose lessons are laid out for a fixed table).
void TutorialFixSeats(int seats);
void TutorialRandomVoices();
bool TutorialSeatAllowed(int seat);
void TutorialPlaceCards(const std::string& codes);
void TutorialSetPile(int pile, const std::string& codes);
void TutorialSetTopCards(int pile, const std::string& codes);
void TutorialShowSkatButtons();
void TutorialResetLabels(bool after);

// The step engine.
bool TutorialGate();
void TutorialAdvance();
// The panel's buttons: 1 next, 2 back, 3 end.
void TutorialButtonClick(int button);
void TutorialStepBack();
void TutorialSectionActions();
void TutorialShowNext();
void TutorialHideNext();
int TutorialProgress();
// For the rows of games whose later lessons start from lesson I's fresh table: the first text of
// lesson I (1-based place) when a step back lands on the first text of lesson III, IV or V; else -1.
int TutorialLessonStartSnapshot(int current);

// Installs the controller's tutorial services (gate, names, options).
void InstallTutorialController();

#endif
