// The ids of the program's dialogs and of the controls that other code reaches, filled once by
// Tglapp::diagcreate at start-up. 0 means "not built".
#ifndef ZZ_SHELL_DIAGCREATE_H
#define ZZ_SHELL_DIAGCREATE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/parray.h"
#include "framework/qlxapp.h"

// The edition of the running program, fixed when the main form is created: 4 offers Zurizud alone
// and starts in its game menu; 18 offers the whole collection and starts in the main menu, with a
// button per game. The program takes it from the build setting, tests and tools choose it.
constexpr uint8_t kZurizudEdition = 4;
constexpr uint8_t kCollectionEdition = 18;
// The hover-hint entries of the hint panel's close button and of the network table's remove buttons
// (the button bar's help button holds 13).
constexpr int kHintCloseIcon = 14;
constexpr int kSeatRemoveIcon = 15;
extern uint8_t EditionGame;

// A game is offered in the collection's main menu once its rules have filled its game-type slot
// (the variants that are played as another type follow that type's slot).
bool GameHasRules(int gameType);
// How many variant buttons follow the game's button in the main menu (Poker's two limits; 0).
int MenuVariantButtons(int gameType);

// The hint panel's top as made, in dialog units.
constexpr int kHintPanelY = 60;

struct TShellDialogs {
    // Menus and service dialogs.
    int optionsUnused = 0;  // 8, never opened
    int fpsPanel = 0, fpsLabel = 0;
    int ipanel = 0;
    PArray<int, 1, 8> seatPictures;    // the column of eight picture buttons
    PArray<int, 1, 5> markerButtons;   // r1, r2 and the first markers
    PArray<int, 1, 8> counterPictures; // the counting row after them (penalties, passes)
    int scoreBoard = 0;                // the score text under the indicator pictures
    PArray<int, 1, 55> cardPositions;  // the card-position elements
    int helpPanel = 0, helpText = 0, helpButton = 0;
    int gameMenu = 0, gameMenuNew = 0, gameMenuLoad = 0, gameMenuOptions = 0, gameMenuExtras = 0, gameMenuBack = 0;
    int highscore = 0, highscoreList = 0, highscoreHeading = 0, highscoreReset = 0;
    PArray<int, 1, 3> highscoreButtons;
    // "Hilfe": the page headings, the contents list, the search field and its buttons, the result
    // list, the tab control, the chapter text and the full-height text of the licence.
    int help = 0, helpPage1 = 0, helpPage2 = 0, helpContents = 0, helpField = 0, helpStart = 0, helpAgain = 0,
        helpResults = 0, helpTab = 0, helpSearchTab = 0, helpChapterText = 0, helpLicenceText = 0, helpSearchLabel = 0,
        helpResultLabel = 0;
    int skatSortPanel = 0;
    int display = 0, displayBack = 0, tableList = 0, backList = 0, deckList = 0, fadeList = 0, sizeList = 0,
        viewList = 0, speedList = 0, showTimeList = 0, dealList = 0, directionList = 0, speechList = 0, hintCheck = 0,
        roomList = 0;
    int optionsMenu = 0, optionsDisplay = 0, optionsGraphics = 0, optionsSound = 0, optionsBack = 0;
    int gameRunMenu = 0;
    int mainMenu = 0, mainMenuEnd = 0, mainMenuLogo = 0;
    int suitPanel = 0, ingameDialog = 0, textPanel = 0, textPanelLabel = 0, buttonPanel = 0, buttonPanelButton = 0;
    int infoPanel = 0, infoCheat = 0, infoResetHighscore = 0, infoConsistency = 0;
    int saveMenu = 0, saveNameField = 0, loadMenu = 0;
    int saveList = 0, saveOk = 0, saveDelete = 0, loadList = 0, loadOk = 0, loadDelete = 0;
    int gameList = 0, gameListFirst = 0, gameListSecond = 0;
    int newGameMenu = 0, newGameSingle = 0, newGameTournament = 0, newGameNetwork = 0, newGameInternet = 0;
    int statusPanel = 0, statusLabel = 0;  // the status label on the window-button panel
    // Network and chat.
    int netTable = 0;
    PArray<int, 1, 8> ruleLabels, ruleLists;
    PArray<int, 1, 8> seatKind, seatLevel, seatName, seatRemove;
    int chatList = 0, chatField = 0, chatSend = 0, netNameField = 0, netVoiceList = 0, netReady = 0;
    int netMenu = 0, netJoin = 0, netJoinHost = 0, netJoinStatus = 0, chatPanel = 0, chatPanelField = 0;
    int messageBox = 0, messageText = 0, netGames = 0, netGamesList = 0, internetInfo = 0, lobby = 0;
    PArray<int, 1, 3> lobbyButtons;
    // The lobby's list, kept by number: a click on a row makes the row its caption.
    int lobbyList = 0;
    int netHost = 0, netHostName = 0, netHostVoice = 0, netHostPrivate = 0, netHostKey = 0;
    int credits = 0, creditsList = 0;
    int pokerPanel = 0, rommeSortPanel = 0, clusterPanel = 0;
    // The case-memory panel's three status lines: mode words, pending cases, stored cases.
    PArray<int, 1, 3> clusterLines;
    int extrasMenu = 0, tutorialPanel = 0, tutorialMenu = 0;
    // The tutorial panel's text, next and back buttons; the lesson dialog's buttons "I." to "V.".
    int tutorialText = 0, tutorialNext = 0, tutorialBack = 0;
    PArray<int, 1, 5> lessonButtons;
    // Skat's sub-dialogs.
    int skatKontra = 0, skatBock = 0, skatMoney = 0;
    // Per game type 0..17: options dialog, preset buttons, start button, rounds and points lists.
    PArray<int, 0, 18> optionsDialog, presetButton, presetButton2, startButton, roundsList, pointsList, tabControl;
};
TShellDialogs& ShellDialogs();

// The tutorial panel's width and where its "next" button stands in it (right-aligned, as far from
// the right edge as the back button from the left).
constexpr int kTutorialPanelWidth = 560, kTutorialNextX = kTutorialPanelWidth - 20 - 140;

// The game's name as the dialogs show it (the display-name table, or its fragment until the
// table is filled).
std::string GameDisplayName(TQLXApplication& app, int gameType);

// The step that adds the "Allgemein/Regeln" pages to a game's options dialog once its own
// controls exist (firstControl: the first of them). Replaceable so that the option routines
// install theirs.
std::function<void(TQLXApplication& app, int gameType, int firstControl)>& MakeTabControlHook();

// The options dialogs of the meld games, built by the option routines; until they install
// their builders a plain dialog of the right title keeps the numbering.
std::function<void(TQLXApplication& app, int gameType)>& MeldOptionsDialogHook();

// The debug panel's "Cheat", "ResetHighscore" and "Konsistenz": reachable only with the
// developer keys and never in a network game.
void ShowInfoPanelTools(TQLXApplication& app, bool developer, bool networkGame);

#endif
