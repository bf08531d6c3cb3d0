// The main form: the framework's application object with the program's event sink.
#ifndef ZZ_SHELL_UNIT1_H
#define ZZ_SHELL_UNIT1_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/qlxapp.h"

class TAIThread;
class TMPThread;
class TAbstractCardAIImpl;

class Tglapp : public TQLXApplication {
public:
    // edition: kZurizudEdition or kCollectionEdition (shell/diagcreate.h).
    explicit Tglapp(bool withDisplay = true, uint8_t edition = 4);
    ~Tglapp() override;
    // The framework's start pictures and the shell's: the menu's, the cards' and the table's.
    void AddStartPictures(std::vector<std::string>& paths) override;

    // The one event sink: framework events (negative ids) and dialog activations.
    void FormMouseWheelDown(int id, int param);
    // ccapp ("can close app"): the close query.
    bool ccapp();
    // Builds every dialog, menu and panel once at start-up.
    void diagcreate();
    // diagcreate's steps, in the order they run (diagcreate.cpp); each builds the dialogs its
    // comment names, so none may run alone or out of order.
    void BuildButtonBar();
    void BuildTablePanels();
    void BuildHelpPanel();
    void BuildGameMenu();
    void BuildHighscoreDialog();
    void BuildHelpDialog();
    void BuildSkatSortPanel();
    void BuildGameRunMenu();
    void BuildMainMenu();
    void BuildMainMenuGameButtons();
    void FitMainMenuCaptions();
    void ApplyEditionTitle();
    void BuildQuestionPanels();
    void BuildMessagePanels();
    void BuildInfoPanel();
    void BuildSaveLoadMenus();
    void BuildGameListDialog();
    void BuildNewGameMenu();
    void BuildCreditsDialog();
    void BuildSidePanels();
    void BuildExtrasMenus();
    void FitMenuTitles();
    void PublishDialogIds();

    // ---- Start-up, system events and shut-down (unit1.cpp, services.cpp, names.cpp, devcodes.cpp).
    // Creates the long-lived objects; the constructor runs it once.
    void FormCreate();
    // The system events (negative ids) of the event sink.
    void SystemEvent(int id, int param);
    void StartupEvent();
    void ShutdownEvent();
    void TableClick();
    void KeyEvent(int key);
    void LayoutChanged();
    // wirklichbeenden ("really quit?"): asks whether to quit (network games only).
    bool wirklichbeenden();
    // The local player's name from a name field.
    void setPlayerName(int dialog, int element);
    // The computer-player object of the registry that plays the game type, or nullptr.
    TAbstractCardAIImpl* getCardAIByType(uint8_t gameType);
    // The opponents' first names for the controller's game type.
    void Setnames();
    // checkmaedel ("check for a girl's name"): the player's name looks like a woman's first name
    // (throws when the name list is missing).
    static bool checkmaedel(const std::string& name, const std::string& programFolder);
    // Developer codes typed anywhere, the developer keys and the developer panels (devcodes.cpp).
    void TypedCode(int key);
    void DeveloperKey(int key);
    bool DeveloperPanelEvent(int id, int param);
    // The closing screen's dialog (0 until built) and its button.
    void BuildClosingScreen();

    std::string programName;
    std::string userName;
    bool femaleName = false;
    uint32_t lastDialogClickTick = 0;
    std::string typedKeys;    // the last keys, for the developer codes
    float lastAspect = 4.0f / 3.0f;
    bool textsVisible = true;
    bool askingQuit = false;  // wirklichbeenden's question is open
    bool highscoresLoaded = false;
    int closeScreen = 0, closeScreenButton = 0;
    // The worker thread the controller holds, owned here so that shut-down can wait for it.
    std::unique_ptr<TAIThread> aiThread;
    std::unique_ptr<TMPThread> mpThread;

    // ---- Dialog events (positive ids): the handlers of every dialog, tested in their order.
    // Menus, game start and game options live in sink_menus.cpp; in-game dialogs in sink_ingame.cpp.
    void DialogEvent(int id, int param);
    // Menus, game start and game options (sink_menus.cpp).
    // CallEinzelspielDialog: opens the options dialog of a single game (Einzelspiel);
    // start_neuesspiel: starts a new game (neues Spiel) from it.
    void CallEinzelspielDialog();
    void start_neuesspiel(int mode, bool force);
    bool GameOptionsEvent(int id, int element);
    void SettingsEvent(int id, int element);
    void InGameMenuEvent(int element);
    void StartMenuEvent(int id, int element);
    // In-game dialogs (sink_ingame.cpp).
    void QuestionDialogEvent(int element);
    void ButtonBarEvent(int element);
    void HelpPanelEvent(int element);
    void StandingsEvent(int element);
    void SortMenuEvent(int id, int element);
    void CreditsEvent(int element);

    // ---- Saved games and high scores (savegames.cpp).
    // Fill the load or save dialog's list with the current game's saves, open it unless asked not
    // to, and refresh its buttons: showladen for loading (laden), showspeichern for saving
    // (speichern), slrefresh the buttons of either.
    void showladen(bool keepClosed);
    void showspeichern(bool keepClosed);
    void slrefresh();
    // The current game has a save of this name (a plain name only).
    bool candeletegame(const std::string& name);
    // Deletes the three files of a listed save; true when any was deleted.
    bool deletegame(const std::string& name);
    // Rotates the automatic saves and saves the running game; true when the save failed.
    bool dotestsave(bool showMessage);
    void buildhighscore(int list);
    // Load and save the high-score lists.
    void loadsettz();
    void savesettz();
    void SaveDialogEvent(int element);
    void LoadDialogEvent(int element);
    void HighscoreEvent(int element);
    // The developer panel's "X": Zurizud's test position for the seat on turn.
    void CanastaTestPosition();
    std::string SaveFolder() const;
    void FitButtonText(int dialog, int button, float startScale);

    // ---- Help, hints and lessons (help.cpp, lessons.cpp).
    // filtertext: game terms adapted to the game and the card pictures.
    std::string filtertext(const std::string& text);
    // The hint of the current prompt, as the panel shows it.
    std::string CurrentHintText() const;
    // showinnerhelp: the hint panel with the current prompt's hint; bildrebuild ("rebuild the
    // pictures"): the texts that depend on the card pictures again.
    void showinnerhelp();
    // In a network game another player's chat bubble stands where the hint panel opens: the panel
    // steps aside while such a line shows and comes back after it, if its hint still holds.
    void HintMakesWayForChat();
    // The hint panel at its place as made, or on a family table moved off seat 2's cards and name.
    void PlaceHintPanel();
    // Each frame: the hint panel finds its place again when what it must leave free came under it
    // after it was placed (answer buttons laid out, labels moved).
    void KeepHintClear();
    // Each frame: the row of answers moves to the nearest place where it lies over no card, name,
    // label or stake on the table when a card it lay over landed (the trick beside the player's
    // name), its buttons kept as they are laid out.
    void KeepAnswersClear();
    double hintPlacedCover = 0;  // what the placed panel covered of it (pixels squared)
    double hintPlacedNameCover = 0;  // what it covered of the seats' names and labels themselves
    bool hintAsideForChat = false;
    void bildrebuild();
    // buildhelp: fills "Hilfe" with the current game's rules, or with a licence text.
    void buildhelp(const std::string& licence);
    // writehelptext: lays a chapter out into a text list of "Hilfe", a search hit marked.
    void writehelptext(int element, const std::string& heading, const std::string& search, const std::string& text,
                       const std::string& title);
    void HelpDialogEvent(int element);
    // The help containers are created with the form and freed at shut-down.
    void InstallHelpServices();
    void RemoveHelpServices();
    void InstallTutorialServices();
    void RemoveTutorialServices();
    void ShowHelpPage(int page, int searchPage);
    // The lesson dialog from "Extras", its lesson buttons and the tutorial panel.
    void OpenLessonDialog();
    void LessonButton(int lesson);
    void TutorialDialogEvent(int id, int element);
    // The contents list's lines: the chapter each stands for.
    std::vector<int> helpContentsChapters;
    int helpPage = 1, helpSearchPage = 1;
    int lessonCount = 0;

    // ---- Every frame (mainloop.cpp).
    // The frame's work: finished flights, the computer's turn, animation, hover, drawing.
    void main(bool nested);
    // The scene of a frame: the menu's or the table's (evDrawScene, or the end of main).
    void DrawFrameScene();
    // The chips' pass of a frame that does not draw the scene.
    void DrawChipsWithoutScene();
    // What the frame loop's draw-on-change rule asks of the scene: the digest of what it shows,
    // whether it moves on its own, and the milliseconds until its next timer (-1 none, 0 next frame).
    uint64_t SceneDigest() const;
    bool SceneAnimating() const;
    int SceneWakeMs() const;
    // Moves the menu's cards on by one frame (once a frame, before it is drawn).
    void StepMenuCards();
    // Where the menu's cards lie in the window, when they are all that moves (false otherwise).
    bool SceneMovingBoxes(std::vector<TWindowBox>& boxes) const;
    // A finished card flight handed to the controller.
    void carddone(int fromPile, int toPile, int fromIndex, int toIndex, uint8_t style);
    // One tick of the card animation.
    void onestep();
    // The framework's hover callbacks: an answer of the question dialog under the mouse shows
    // its effect on the hand; leaving an element does nothing.
    void mouseover(int dialog, int element);
    void mouseout(int dialog);
    // Enter in the lobby or LAN games dialog activates its game list.
    void specialKey13(int dialog, int element);
    // Raises the card under the mouse and lowers the one it left.
    void checkupdownmoves(bool nested);
    // The "Perspektive" option read into the environment; the table is laid out again on a change.
    void RefreshViewOption();
    // Installs the hover callbacks and the developer switch the controller reads.
    void InstallFrameCallbacks();

    // Every how many frames the card under the mouse is picked at this frame rate.
    static int PickInterval(float fps);

    // Frames the main loop has run (evFrame with -2).
    long mainFrames = 0;
};

#endif
