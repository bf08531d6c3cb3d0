// Builds every dialog, menu and panel of the program once at start-up. The dialogs take their
// ids in creation order and the state and preset files are named by them, so the order below
// may never change.
#include "shell/diagcreate.h"

#include <algorithm>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/results.h"
#include "framework/gametypes.h"
#include "framework/qlxfonts.h"
#include "platform/window.h"
#include "shell/dlg_parts.h"
#include "shell/env.h"
#include "shell/optdialogs.h"
#include "shell/unit1.h"

namespace {

TShellDialogs& S() {
    return ShellDialogs();
}

// The pictures of the panels and the display options, by the names they are loaded from.
struct TDialogPictures {
    int32_t skips = 0, onTurn = 0, draws = 0;
    int32_t knock = 0, pass = 0;  // Schwimmen's panel
    int32_t r[3] = {0, 0, 0};
    int32_t f[3] = {0, 0, 0};
    int32_t logo[4] = {0, 0, 0, 0};
    int32_t back = 0, tables = 0, rooms = 0, backs = 0, chips = 0, chipsSmall = 0;
};
TDialogPictures& Pictures() {
    static TDialogPictures p;
    return p;
}

void LoadPanelPictures(TQLXApplication& app) {
    TDialogPictures& p = Pictures();
    const std::string f = app.programFolder + "/data/bilder/";
    app.LoadTextureCached(p.skips, f + "aussetz.jpg", false, -1);
    app.LoadTextureCached(p.onTurn, f + "dran.jpg", false, -1);
    app.LoadTextureCached(p.draws, f + "ziehen.jpg", false, -1);
    app.LoadTextureCached(p.knock, f + "klopfen.jpg", false, -1);
    app.LoadTextureCached(p.pass, f + "schieben.jpg", false, -1);
    app.LoadTextureCached(p.r[1], f + "r1.jpg", false, -1);
    app.LoadTextureCached(p.r[2], f + "r2.jpg", false, -1);
    for (int i = 0; i < 3; ++i)
        app.LoadTextureCached(p.f[i], f + "f1" + std::to_string(10 + i) + ".jpg", false, -1);
    app.LoadTextureCached(p.logo[1], f + "logo1.jpg", false, -1);
    app.LoadTextureCached(p.logo[2], f + "logo2.jpg", false, -1);
    app.LoadTextureCached(p.logo[3], f + "logo3.bmp", false, -1);
    app.LoadTextureCached(p.back, f + "back.bmp", false, -1);
    app.LoadTextureCached(p.tables, f + "hl_tische.bmp", false, -1);
    app.LoadTextureCached(p.rooms, f + "hl_raeume.bmp", false, -1);
    app.LoadTextureCached(p.backs, f + "hl_karten.bmp", false, -1);
}

std::string Cut50(const std::string& s) {
    return s.size() > 50 ? s.substr(0, 50) : s;
}

// Menu titles get the whole width of their dialog, so that longer names keep their last letters.
void FitMenuTitle(TQLXApplication& app, int d) {
    if (TQLXElement* title = app.Element(d, 1)) {
        title->fitWidth = 270;
        app.FitElementText(d, 1, 0, 2.2f, 1.2f);
        // The title is drawn in the title font, whose letters are wider than the fitting font's.
        const float wide = app.DesignTextWidth(app.GetElementText(d, 1), false) * 17 * 1.6f * title->textScale;
        if (wide > 250)
            title->textScale = std::max(1.2f, title->textScale * 250 / wide);
    }
}

void Panel(TQLXApplication& app, int& id, int x, int y, int w, int h, const std::string& name) {
    id = app.CreateDialog(x, y, w, h, false, name, false, 0, "", 1);
}

// The collection's game buttons stand in a grid of three columns and seven rows inside the main
// menu, above its "Ende" button: the meld games first, then the trick-taking games, Poker with its
// two limit variants in one row, the other casino games and the family games.
constexpr int kMenuCellWidth = 140, kMenuCellHeight = 38;
constexpr int kMenuGridX = 25, kMenuGridY = 58, kMenuGridDX = 155, kMenuGridDY = 42;
struct TMenuCell {
    int column, row;
};
// By game type 0..17; Poker's two variant buttons follow in the cells after Poker's.
constexpr TMenuCell kGameMenuCells[18] = {{0, 5}, {0, 1}, {1, 5}, {1, 0}, {0, 0}, {1, 1}, {2, 1}, {1, 2}, {0, 3},
                                          {0, 4}, {2, 2}, {1, 4}, {0, 2}, {2, 4}, {2, 0}, {2, 5}, {0, 6}, {1, 6}};
// The variant buttons that follow a game's button (Poker's two limits), by game type 0..17: the
// menu's own layout, so that a game's buttons stand whether or not the game has registered.
struct TMenuVariant {
    TMenuCell cell;
    const char* caption;
};
constexpr TMenuVariant kPokerLimitButtons[] = {{{1, 3}, "Pot Limit Poker"}, {{2, 3}, "Split Limit Poker"}};
constexpr int kMenuVariantCounts[18] = {0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

int MenuVariantButtons(int gameType) {
    return gameType >= 0 && gameType < 18 ? kMenuVariantCounts[gameType] : 0;
}

bool GameHasRules(int gameType) {
    if (gameType < 0 || gameType > 17)
        return false;
    const TGameEntries& slot = GameEntries(PlayedAsType(gameType));
    return static_cast<bool>(slot.NewGame) || static_cast<bool>(slot.FrameStep);
}

uint8_t EditionGame = kZurizudEdition;

TShellDialogs& ShellDialogs() {
    static TShellDialogs s;
    return s;
}

std::string GameDisplayName(TQLXApplication& app, int gameType) {
    static const char* const fragments[19] = {
        "f_maumau_name", "f_skat_name",   nullptr,          "f_romme_name",  "f_canasta_name",
        nullptr,         nullptr,         nullptr,          nullptr,         "f_blackjack_name",
        nullptr,         nullptr,         nullptr,          "f_hearts_name", "f_ginrummy_name",
        "f_war_name",    "f_gofish_name", "f_oldmaid_name", nullptr};
    static const char* const fixed[19] = {"",
                                          "",
                                          "Schwimmen",
                                          "",
                                          "",
                                          "Doppelkopf",
                                          "Schafkopf",
                                          "Schnapsen",
                                          "Texas Hold`em Poker",
                                          "",
                                          "Sechsundsechzig",
                                          "17 und 4",
                                          "Jass",
                                          "",
                                          "",
                                          "",
                                          "",
                                          "",
                                          ""};
    if (gameType < 0 || gameType > 18)
        return std::string();
    const std::string& table = GameNames().display[gameType];
    if (!table.empty())
        return table;
    return Cut50(fragments[gameType] ? app.GetFragment(fragments[gameType]) : std::string(fixed[gameType]));
}

std::function<void(TQLXApplication&, int)>& MeldOptionsDialogHook() {
    static std::function<void(TQLXApplication&, int)> hook = [](TQLXApplication& app, int gameType) {
        const int d = gameType == 3   ? BuildRommeOptionsDialog(app)
                      : gameType == 4 ? BuildCanastaOptionsDialog(app)
                                      : BuildGinRummyOptionsDialog(app);
        TShellDialogs& s = ShellDialogs();
        const TGameDialogIds& ids = GameDialogs(gameType);
        s.optionsDialog[gameType] = d;
        s.startButton[gameType] = ids.startButton;
        s.presetButton[gameType] = ids.presetButton;
        s.presetButton2[gameType] = ids.presetButton2;
        s.roundsList[gameType] = ids.roundsList;
        s.pointsList[gameType] = ids.pointsList;
        s.tabControl[gameType] = ids.tabControl;
    };
    return hook;
}

void Tglapp::diagcreate() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    s = TShellDialogs{};

    // Edition, name tables, menu mode.
    ClearGameDialogs();
    FillGameNameTables(*this);
    InstallOptionDialogServices();
    cg.gameType = EditionGame;
    cg.SetMenuButtonMode(0);

    // The dialogs take their ids in creation order; the helpers below say which ids they build.
    BuildButtonBar();
    BuildTablePanels();
    BuildHelpPanel();
    BuildGameMenu();
    BuildHighscoreDialog();
    BuildHelpDialog();
    BuildSkatSortPanel();
    // 16-19 Skat, 20 Mau-Mau, 21/22 display options and menu.
    BuildSkatDialogs(*this);
    BuildMauMauDialog(*this);
    BuildDisplayDialogs(*this);
    BuildGameRunMenu();
    BuildMainMenu();
    ApplyEditionTitle();
    BuildQuestionPanels();
    BuildMessagePanels();
    BuildInfoPanel();
    BuildSaveLoadMenus();
    BuildGameListDialog();
    // 33 Schwimmen, 34/35 the meld games, 36/37 Doppelkopf and Schafkopf, 38 Poker.
    BuildSchwimmenDialog(*this);
    MeldOptionsDialogHook()(*this, 3);
    MeldOptionsDialogHook()(*this, 4);
    BuildDoppelkopfDialog(*this);
    BuildSchafkopfDialog(*this);
    BuildPokerDialog(*this);
    if (dlg.overlayDialog >= 1) {
        SetCurrentDialog(dlg.overlayDialog);
        s.statusPanel = dlg.overlayDialog;
        s.statusLabel = b.Label(10, 580, "", -1, 0.6f);
    }
    BuildNewGameMenu();
    // 40-48 with the message box 44 between them.
    BuildNetworkTable(*this);
    BuildNetworkDialogs(*this, 41, 43);
    s.messageBox = CreateDialog(100, 200, 600, 190, true, " ", true, 0, "", 1);
    s.messageText = b.Label(20, 50, "Messagetext");
    b.Button(230, 135, "Weiter", 140, 36);
    BuildNetworkDialogs(*this, 45, 48);
    BuildCreditsDialog();
    BuildSidePanels();
    // 53-62 the other games' options.
    BuildSchnapsenDialog(*this, 7);
    BuildBlackjackDialog(*this, 9);
    BuildBlackjackDialog(*this, 11);
    BuildSchnapsenDialog(*this, 10);
    BuildJassDialog(*this);
    BuildHeartsDialog(*this);
    BuildGoFishDialog(*this);
    BuildOldMaidDialog(*this);
    BuildWarDialog(*this);
    MeldOptionsDialogHook()(*this, 14);
    BuildExtrasMenus();
    FitMenuTitles();
    PublishDialogIds();
    // The game menu comes up.
    ziehrunter(*this);
    SetCurrentDialog(s.gameMenu);
    InstallFrameCallbacks();
}

// Dialog 8, an options menu never opened; the graphics dialog's header; the framework's first
// panel, the window's button bar.
void Tglapp::BuildButtonBar() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    s.optionsUnused = CreateStandardDialog(3, "Optionen");
    if (input.graphicsDialog >= 1)
        SetDialogHeader(input.graphicsDialog, 1, "menu2.jpg", 1.8f, 0);
    {
        SetCurrentDialog(dlg.firstPanel);
        const struct {
            const char* hint;
            int icon;
        } buttons[] = {
            {"f_label_exitbtn", 4}, {"f_label_helpbtn", 13}, {"f_label_chatbtn", 21}, {"f_label_namebtn", 22}};
        // The row starts left of the window buttons (706 on): under the window's move grip the
        // menu button showed as a square behind it, and a click on the grip reached both.
        int x = 664;
        for (const auto& bt : buttons) {
            // The help button shows the help picture, which its caption "?" chooses.
            const int e = b.Icon(x, 4, bt.icon == 13 ? "?" : "", bt.icon, bt.hint);
            SetVisibleNow(dlg.firstPanel, e, false);
            if (bt.icon == 13)
                if (TQLXElement* el = Element(dlg.firstPanel, e)) {
                    el->width = el->height = 34;
                    el->textScale *= 1.5f;
                }
            x -= 40;
        }
        // The chat button shows the network picture of the menus (the sheet holds no speech bubble).
        if (Dialog(dlg.firstPanel)->elementCount >= 3)
            SetElementImage(dlg.firstPanel, 3, textures.icons.kindPicture[23]);
        // The menu button starts in the menus, where it leaves the program: the power symbol, the
        // picture of button kind 24.
        if (Dialog(dlg.firstPanel)->elementCount >= 1)
            SetElementImage(dlg.firstPanel, 1, textures.icons.kindPicture[24]);
        ActivateDialog(dlg.firstPanel);
    }
}

// Dialogs 9 and 10: the frame-rate panel and the table panel with its hidden markers and card
// positions, after the panel pictures are loaded.
void Tglapp::BuildTablePanels() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    Panel(*this, s.fpsPanel, 600, 570, 200, 30, "#fpspanel");
    s.fpsLabel = b.Label(0, 0, "", -1, 2.5f);
    Panel(*this, s.ipanel, 0, 0, 808, 608, "#ipanel");
    dlg.tablePanel = s.ipanel;
    LoadPanelPictures(*this);
    cg.gameType = EditionGame;
    ForceStandardTextureDetail();
    if (cg.gameType != 1 && cg.gameType != 4) {
        const std::string set = programFolder + "/data/bilder/1/";
        LoadTextureCached(Pictures().chips, set + "chips2.jpg", false, -1);
        LoadTextureCached(Pictures().chipsSmall, set + "chipk2.jpg", false, -1);
    } else {
        Pictures().chips = Pictures().chipsSmall = Pictures().tables;
    }
    // Every chip and coin picture into the cache, so that a casino game finds them at its start.
    pk_loadchips2(*this);
    {
        const int d = s.ipanel;
        for (int i = 1; i <= 8; ++i) {
            // The seat's marker: the scene draws its picture beside the seat (the element's
            // fade and image tell it), so the element takes no room of its own in the panel.
            s.seatPictures[i] = b.Picture(56, 50 + 60 * (i - 1), 0, 0, -1);
            SetVisibleNow(d, s.seatPictures[i], false);
        }
        s.markerButtons[1] = b.Picture(100, 50, 40, 40, Pictures().r[1]);
        s.markerButtons[2] = b.Picture(100, 100, 40, 40, Pictures().r[2]);
        for (int i = 0; i < 5; ++i) {
            const int marker[] = {Pictures().skips, Pictures().onTurn, Pictures().draws, Pictures().back, -1};
            const int e = b.Picture(150 + 50 * i, 50, 40, 40, marker[i]);
            if (i < 3)
                s.markerButtons[3 + i] = e;
        }
        for (int i = 0; i < 3; ++i)
            b.Picture(150 + 50 * i, 100, 40, 40, Pictures().f[i]);
        for (int i = 0; i < 11; ++i) {
            for (int k = 0; k < 2; ++k)
                SetVisibleNow(d, CreateElement(ekTextHolder, 300, 100 + 20 * i, "", 40, 17, 0, 1), false);
            SetVisibleNow(d, b.Label(350, 100 + 20 * i, ""), false);
        }
        for (int i = 0; i <= 54; ++i)
            s.cardPositions[i + 1] = b.Button(20 + 20 * i, 20, "_", 10, 10);
        b.Button(20, 35, "_", 10, 10);
        for (int i = 0; i < 6; ++i)
            SetVisibleNow(d, b.Button(40 + 20 * i, 35, "_", 10, 10), false);
        const int dashes = b.Label(20, 560, "--------");
        SetElementImage(d, dashes, 124);
        b.Label(20, 580, "");
        b.Label(780, 580, std::string(1, '\x13'));
        // The counting row, after every other element of the panel so that their numbers stay.
        for (int i = 1; i <= 8; ++i)
            s.counterPictures[i] = b.Picture(100 + 45 * i, 290, 40, 40, Pictures().draws);
        // The score board (Jass), last of all for the same reason. It stands at the right under the
        // right seat's hand, where no card dealt to another seat passes: at the left the cards flew
        // over it from the stock on their way to the left and the opposite seats.
        s.scoreBoard = b.Label(605, 272, "", 190, 0.85f);
        for (int e = 1; e <= Dialog(d)->elementCount; ++e)
            SetVisibleNow(d, e, false);
    }
}

// Dialog 11, the panel with the window buttons' hints; the window buttons get their icons.
void Tglapp::BuildHelpPanel() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    // A hint's line holds 62 characters (the panel's height follows its line count); it stands
    // over the opponents' side of the table, away from the hand and the piles the player clicks.
    s.helpPanel = CreateDialog(180, kHintPanelY, 620, 200, false, "#helppanel", false, 0, "", 1);
    SetDialogHeader(s.helpPanel, 1, "menu2.jpg", 1, 0);
    s.helpText = b.Label(20, 30, "text", 76, 0.9f);
    if (TQLXElement* el = Element(s.helpPanel, s.helpText))
        el->height = 100;
    // The close button shows the window's close symbol (button kind 1 draws that picture and has no
    // behaviour of its own): an icon button without a caption showed a blank square.
    s.helpButton = CreateRawElement(ekImageButton, 580, 4, 34, 34, 1, "");
    // Its own hover hint: the button bar's help button holds entry 13 with "Hilfe".
    SetButtonIcon(s.helpPanel, s.helpButton, kHintCloseIcon, GetFragment("f_label_closehintbtn"));
    if (dlg.overlayDialog >= 1) {
        SetButtonIcon(dlg.overlayDialog, 2, 1, GetFragment("f_label_mininimizebtn"));
        SetButtonIcon(dlg.overlayDialog, 4, 2, GetFragment("f_label_sizebtn"));
        SetButtonIcon(dlg.overlayDialog, 3, 3, GetFragment("f_label_movebtn"));
    }
}

// Dialog 12, the menu of the chosen game.
void Tglapp::BuildGameMenu() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    s.gameMenu = CreateStandardDialog(3, U("Spielmenü"));
    FitMenuTitle(*this, s.gameMenu);
    b.Label(70, 8, "", -1, 1.9f);
    // The game's name under the title; the buttons stand a little lower than the other menus' so
    // that the name has its own line.
    // In the collection the name changes with the chosen game: it is drawn as a centred line (1.3
    // times its scale, 10 units lower), so that short and long names stand under the title's middle.
    const int name = b.Label(72, 26, GameDisplayName(*this, EditionGame), -1, 1.14f / 1.3f);
    Element(s.gameMenu, name)->TopIndex = 1;
    s.gameMenuNew = b.MenuButton(70, "Neues Spiel");
    s.gameMenuLoad = b.MenuButton(120, "Spiel laden");
    s.gameMenuOptions = b.MenuButton(170, "Optionen");
    s.gameMenuExtras = b.MenuButton(220, "Extras");
    s.gameMenuBack = b.MenuButton(360, U("Zurück"));
}

// Dialog 13, the high-score lists.
void Tglapp::BuildHighscoreDialog() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    s.highscore = CreateStandardDialog(1, "Highscore");
    b.Button(250, 470, U("Zurück"), 140, 40);
    s.highscoreHeading = b.Label(40, 60, "Liste x", -1, 1.2f);
    // A table of place, score and name, filled cell by cell.
    s.highscoreList = CreateElement(ekMultiColumnList, 25, 128, "Highscoreliste", 580, 262, 0, 1);
    if (TQLXElement* list = Element(s.highscore, s.highscoreList))
        list->columns = 5;
    for (int i = 1; i <= 3; ++i)
        s.highscoreButtons[i] = b.Button(25 + 150 * (i - 1), 400, "Liste " + std::to_string(i), 140, 36);
    s.highscoreReset = b.Button(475, 400, U("Zurücksetzen"), 140, 36, 1.28f);
}

// Dialog 14, the help with its contents and search pages.
void Tglapp::BuildHelpDialog() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    s.help = CreateDialog(25, 10, 747, 580, true, "Hilfe", true, 0, "", 1);
    {
        b.Button(300, 525, U("Zurück"), 140, 40);
        const int t1 = CreateRawElement(ekButton, 30, 45, 160, 36, 31, "Hilfethemen");
        const int t2 = CreateRawElement(ekButton, 200, 45, 160, 36, 31, "Suchen");
        for (int t : {t1, t2})
            if (TQLXElement* el = Element(s.help, t)) {
                el->width = 160;
                el->height = 36;
                el->textScale = 1.4f;
            }
        const int contents = b.ScrollList(30, 90, 623, 160, "Contentliste");
        const int field = b.Edit(150, 90, "", 28, 300);
        const int start = b.Button(470, 86, "Suche starten", 170, 34);
        const int again = b.Button(470, 86, "Neue Suche", 170, 34);
        const int l1 = b.Label(30, 94, "Suchbegriff:");
        const int l2 = b.Label(30, 134, "Ergebnisse:");
        const int results = b.ScrollList(30, 160, 623, 90, "Searchliste");
        const int tab1 = CreateElement(ekTabControl, 20, 80, "Inhalt/Suche", 700, 180, 0, 1);
        const int tab2 = CreateElement(ekTabControl, 20, 80, "Inhalt/Suche", 700, 180, 0, 1);
        LinkElement(tab1, contents);
        Element(s.help, contents)->tabNumber = 1;
        LinkElement(tab1, tab2);
        Element(s.help, tab2)->tabNumber = 2;
        for (int e : {field, start, l1}) {
            LinkElement(tab2, e);
            Element(s.help, e)->tabNumber = 1;
        }
        for (int e : {again, l2, results}) {
            LinkElement(tab2, e);
            Element(s.help, e)->tabNumber = 2;
        }
        // The chapter text: a one-column list whose first line is the chapter's heading and
        // whose lines can carry a mark under a search hit.
        const int text = CreateElement(ekMultiColumnList, 30, 290, "highlight", 623, 230, 0, 1);
        const int licence = CreateElement(ekMultiColumnList, 30, 90, "highlight", 623, 430, 0, 1);
        for (int e : {text, licence})
            Element(s.help, e)->columns = 1;
        s.helpPage1 = t1;
        s.helpPage2 = t2;
        s.helpContents = contents;
        s.helpField = field;
        s.helpStart = start;
        s.helpAgain = again;
        s.helpResults = results;
        s.helpTab = tab1;
        s.helpSearchTab = tab2;
        s.helpChapterText = text;
        s.helpLicenceText = licence;
        s.helpSearchLabel = l1;
        s.helpResultLabel = l2;
    }
}

// Dialog 15, Skat's sort buttons.
void Tglapp::BuildSkatSortPanel() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    // The six sort buttons stand at the screen's right edge, where every layout change puts them
    // again: the panel spans the screen from its left edge and draws no box of its own.
    Panel(*this, s.skatSortPanel, 0, 200, 0, 0, U("#farbsortiermenü_skat"));
    {
        const char* caps[] = {"1", "2", "3", "4", "G", "N"};
        const char* hints[] = {"f_label_sortclubsbtn", "f_label_sortspadesbtn", "f_label_sortheartsbtn",
                               "f_label_sortdiamondsbtn", "f_label_sortgrandbtn", "f_label_sortnullbtn"};
        for (int i = 0; i < 6; ++i)
            b.Icon(807 - 34, 10 + 40 * i, caps[i], 7 + i, hints[i]);
        HideDialog(s.skatSortPanel);
    }
}

// Dialog 23, the menu during a game.
void Tglapp::BuildGameRunMenu() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    s.gameRunMenu = CreateStandardDialog(3, U("Spielmenü"));
    FitMenuTitle(*this, s.gameRunMenu);
    b.Label(70, 8, "", -1, 1.9f);
    b.Label(72, 36, "", -1, 1.235f);
    b.MenuButton(60, GetFragment("f_spielbeenden"));
    b.MenuButton(110, "Speichern");
    b.MenuButton(160, "Einstellungen");
    b.MenuButton(210, "Spielliste");
    b.MenuButton(260, "Hilfe");
    b.MenuButton(360, GetFragment(U("f_Zurück2")));
}

// Dialog 24, the main menu; the collection's game buttons follow the shared elements.
void Tglapp::BuildMainMenu() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    s.mainMenu = CreateStandardDialog(3, Title);
    {
        TQLXDialog* D = Dialog(s.mainMenu);
        D->width = 500;
        D->x = static_cast<int16_t>((810 - D->width) / 2);
        D->y = static_cast<int16_t>(D->y - 20);
        D->height = static_cast<int16_t>(D->height + 40);
        D->El(1).width = D->width;
        b.Label(40, 100, "");
        s.mainMenuEnd = b.MenuButton(360, "Ende");
        s.mainMenuLogo = b.Picture(150, 120, 200, 200, 2);
        SetVisibleNow(s.mainMenu, s.mainMenuLogo, false);
        // The game buttons come after the elements both editions share, so that those keep their
        // numbers in the dialog-state files.
        for (int t = 0; t <= 18; ++t)
            GameMenuButton(t) = 0;
        if (EditionGame == kCollectionEdition)
            BuildMainMenuGameButtons();
    }
}

// The collection's game buttons in their grid, Poker's two limit variants after Poker's.
void Tglapp::BuildMainMenuGameButtons() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    TMenuCell cell = {-1, -1};
    const auto SetMenuCell = [&cell](int column, int row) { cell = {column, row}; };
    const auto AddGameButton = [&](const std::string& caption, bool enabled) {
        const int e = b.Button(kMenuGridX + kMenuGridDX * cell.column, kMenuGridY + kMenuGridDY * cell.row, caption,
                               kMenuCellWidth, kMenuCellHeight, 0.9f);
        SetEnabled(s.mainMenu, e, enabled);
        return e;
    };
    for (int t = 0; t <= 17; ++t) {
        SetMenuCell(kGameMenuCells[t].column, kGameMenuCells[t].row);
        GameMenuButton(t) = AddGameButton(GameDisplayName(*this, t), GameHasRules(t));
        // SelectMenuGame tells a game's variants (Poker's limits) by the elements after its button.
        for (int k = 0; k < MenuVariantButtons(t); ++k) {
            SetMenuCell(kPokerLimitButtons[k].cell.column, kPokerLimitButtons[k].cell.row);
            AddGameButton(kPokerLimitButtons[k].caption, GameHasRules(t));
        }
    }
    FitMainMenuCaptions();
}

// The main menu's game buttons show their captions all at one size: the largest at which every
// caption fits its button, a caption with a blank in two lines where that lets it be larger (the
// button draws a caption on two lines when it is too wide for one). Captions of nine sizes side
// by side left the longest ones too small to read.
void Tglapp::FitMainMenuCaptions() {
    std::vector<int> buttons;
    for (int t = 0; t <= 17; ++t)
        if (GameMenuButton(t) > 0)
            buttons.push_back(GameMenuButton(t));
    // A game's variant buttons (Poker's two limits) follow its button.
    for (int t = 0; t <= 17; ++t)
        if (GameMenuButton(t) > 0)
            for (int k = 1; k <= MenuVariantButtons(t); ++k)
                buttons.push_back(GameMenuButton(t) + k);
    TQLXFontTables& fonts = QLXFonts();
    const int previous = fonts.CurrentFont;
    fonts.CurrentFont = 3;
    // Captions and buttons are measured in the design's units: both keep their size on the screen
    // whatever its shape. A caption keeps 12 units from either end of its button.
    constexpr float kRoom = kMenuCellWidth - 24;
    // Two lines of glyphs fit the button's height up to this scale.
    constexpr float kTwoLineScale = 0.8f;
    float scale = 0.9f;
    for (const int e : buttons) {
        const std::string caption = GetElementText(S().mainMenu, e);
        if (caption.empty())
            continue;
        const float one = LineWidth(caption, 1) / DesignRatio();
        float widest = one;
        const std::vector<std::string> two = CaptionInTwoLines(caption, 1);
        if (two.size() == 2 && kRoom / one < kTwoLineScale) {
            widest = std::max(LineWidth(two[0], 1), LineWidth(two[1], 1)) / DesignRatio();
            widest = std::max(widest, kRoom / kTwoLineScale);
        }
        scale = std::min(scale, kRoom / widest);
    }
    fonts.CurrentFont = previous;
    scale = std::max(0.4f, scale);
    for (const int e : buttons)
        if (TQLXElement* el = Element(S().mainMenu, e))
            el->textScale = scale;
}

// A one-game edition goes straight into its game's menu under that game's title; the
// collection keeps the application's title and starts in the main menu.
void Tglapp::ApplyEditionTitle() {
    TShellDialogs& s = S();
    if (EditionGame != kCollectionEdition) {
        SelectMenuGame(*this, EditionGame, 0);
        SetElementText(s.gameMenu, s.gameMenuBack, 0, GetFragment("f_menu_quitgame"));
        Title = EditionTitle();
    } else {
        Title = "Zurizud";
    }
    if (TQLXDialog* D = Dialog(s.mainMenu)) {
        D->name = Title.substr(0, kDialogNameLength);
        SetElementText(s.mainMenu, 1, 0, Title);
    }
    if (HasGL())
        plat::SetWindowTitle(plat::Utf8FromW1252(Title));
}

// Dialogs 25 and 26: the suit choice and the question dialog with its answer groups.
void Tglapp::BuildQuestionPanels() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    Panel(*this, s.suitPanel, 250, 250, 300, 110, "#farbpanel");
    for (int i = 0; i < 4; ++i)
        b.Button(10 + 72 * i, 40, i == 0 ? "Kreuz" : i == 1 ? "Pik" : i == 2 ? "Herz" : "Karo", 66, 36);
    s.ingameDialog = CreateDialog(150, 400, 500, 150, false, "#ingamedialog", false, 0, "", 1);
    SetDialogHeader(s.ingameDialog, 1, "menu2.jpg", 1, 0);
    {
        const char* caps[] = {"!Weiter", "Ja", "Nein",       "1",     "2",   "3",    "Kreuz", "Pik",   "Herz",
                              "Karo",    "?",  "Kein Spiel", "Kreuz", "Pik", "Herz", "Karo",  "Grand", "Null"};
        // The buttons stand at y 10: the panel, shown for a question at y 560, moves its elements
        // from 10 to its top edge; from anywhere lower they would sit below the screen's bottom.
        int row[18] = {};
        for (int i = 0; i < 18; ++i)
            row[i] = b.Button(20, 10, caps[i], 90, 34);
        int five[5] = {}, six[6] = {};
        for (int i = 1; i <= 5; ++i)
            five[i - 1] = b.Button(20, 10, std::to_string(i), 60, 34);
        for (int i = 1; i <= 6; ++i)
            six[i - 1] = b.Button(20, 10, std::to_string(i), 60, 34);
        // The answer groups by answer count: eight answers are the Skat row and "?".
        TShellDialogIds& ids = ShellDialogIds();
        ids.answerButtons = {};
        ids.answerButtons[1][1] = row[0];
        for (int k = 1; k <= 2; ++k)
            ids.answerButtons[2][k] = row[k];
        for (int k = 1; k <= 3; ++k)
            ids.answerButtons[3][k] = row[2 + k];
        for (int k = 1; k <= 4; ++k)
            ids.answerButtons[4][k] = row[5 + k];
        for (int k = 1; k <= 5; ++k)
            ids.answerButtons[5][k] = five[k - 1];
        for (int k = 1; k <= 6; ++k)
            ids.answerButtons[6][k] = six[k - 1];
        for (int k = 1; k <= 7; ++k)
            ids.answerButtons[7][k] = ids.answerButtons[8][k] = row[10 + k];
        ids.answerButtons[8][8] = row[10];
        // The arrow icons; the icon table holds 25 entries, so the first two keep no hint. Each shows
        // the picture of its step: small up, small down, large up (plus) and large down (minus).
        const int icons[] = {28, 29, 17, 16};
        for (int i = 0; i < 4; ++i) {
            const int e = CreateRawElement(ekImageButton, 440, 10 + 22 * i, 18, 18, bkIconButton, "");
            if (TQLXElement* el = Element(s.ingameDialog, e))
                el->width = el->height = 18;
            SetElementImage(s.ingameDialog, e, textures.icons.kindPicture[icons[i]]);
            if (icons[i] < kIconButtons)
                SetButtonIcon(s.ingameDialog, e, icons[i], "");
            ids.betControls[i + 1] = e;
        }
        // The question's heading stands above the answer row, which sits at the panel's top edge
        // near the window's bottom.
        const int text = b.Label(20, kHeadingY, "text");
        SetElementImage(s.ingameDialog, text, 123);
        ids.heading = text;
        for (int e = 2; e <= Dialog(s.ingameDialog)->elementCount; ++e)
            SetVisibleNow(s.ingameDialog, e, false);
    }
}

// Dialogs 27 and 28: the information line and the lone "Weiter" button.
void Tglapp::BuildMessagePanels() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    Panel(*this, s.textPanel, 150, 540, 500, 40, "#textpanel");
    s.textPanelLabel = b.Label(10, 10, "!Information");
    Panel(*this, s.buttonPanel, 330, 480, 150, 50, "#buttonpanel");
    s.buttonPanelButton = b.Button(5, 5, "!Weiter", 140, 36);
}

// Dialog 29, the debug panel; its risky buttons stay hidden until the developer keys show them.
void Tglapp::BuildInfoPanel() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    Panel(*this, s.infoPanel, 10, 60, 200, 520, "#infopanel");
    {
        b.Label(10, 10, "");
        int y = 30;
        for (const char* c : {"Selcard: 0", "Getcard: 0", "aStatus: 0", "Info: 0"}) {
            b.Label(10, y, c, -1, 0.8f);
            y += 18;
        }
        const char* caps[] = {
            "Grafikoptionen", "ResetHighscore", "Konsistenz", "Cheat",    "X", "Save", "+", "-", "+", "-",
            "TimerStart",     "TimerStop",      "Testfall1",  "Testfall2"};
        for (int i = 0; i < 14; ++i) {
            const int e = b.Button(10 + 95 * (i % 2), 110 + 30 * (i / 2), caps[i], 90, 26, 0.7f);
            if (i == 1)
                s.infoResetHighscore = e;
            if (i == 2)
                s.infoConsistency = e;
            if (i == 3)
                s.infoCheat = e;
        }
        b.Label(10, 330, "SBSTRING", -1, 0.7f);
        ShowInfoPanelTools(*this, false, false);
        HideDialog(s.infoPanel);
    }
}

// Dialogs 30 and 31, the save and load menus.
void Tglapp::BuildSaveLoadMenus() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    s.saveMenu = CreateStandardDialog(3, "Speichern");
    FitMenuTitle(*this, s.saveMenu);
    s.saveList = b.ScrollList(30, 60, 220, 130, "Dateiname", 0.9f);
    b.Label(30, 200, "Name");
    s.saveNameField = b.Edit(30, 222, "Spiel", 24, 240);
    s.saveOk = b.MenuButton(260, "OK");
    s.saveDelete = b.MenuButton(310, U("Löschen"));
    b.MenuButton(360, U("Zurück"));
    s.loadMenu = CreateStandardDialog(3, "Spiel laden");
    FitMenuTitle(*this, s.loadMenu);
    s.loadList = b.ScrollList(30, 60, 220, 180, "Dateiname", 0.9f);
    s.loadOk = b.MenuButton(260, "OK");
    s.loadDelete = b.MenuButton(310, U("Löschen"));
    b.MenuButton(360, U("Zurück"));
}

// Dialog 32, the standings.
void Tglapp::BuildGameListDialog() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    s.gameList = CreateStandardDialog(1, "Spielliste");
    b.Button(250, 470, "Weiter", 140, 40);
    // Both lists are tables: the standings fill them cell by cell, a row per round and a column per
    // seat, which a plain list would show one cell a line.
    s.gameListFirst = CreateElement(ekMultiColumnList, 20, 60, "Spielliste", 580, 180, 0, 0.85f);
    for (int i = 1; i <= 80; ++i)
        AddString(s.gameListFirst, "Nr. " + std::to_string(i), 0);
    s.gameListSecond = CreateElement(ekMultiColumnList, 20, 260, "Spielliste", 580, 60, 0, 0.85f);
    b.Label(20, 340, "", 600);
}

// Dialog 39, "Neues Spiel" (new game): single, network or internet game.
void Tglapp::BuildNewGameMenu() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    s.newGameMenu = CreateStandardDialog(3, "Neues Spiel");
    s.newGameSingle = b.MenuButton(60, "Einzelspiel");
    s.newGameTournament = b.MenuButton(110, "Turnier");
    SetVisibleNow(s.newGameMenu, s.newGameTournament, false);
    s.newGameNetwork = b.MenuButton(110, "Netzwerkspiel");
    s.newGameInternet = b.MenuButton(160, "Internetspiel");
    b.MenuButton(360, U("Zurück"));
}

// Dialog 49, the credits.
void Tglapp::BuildCreditsDialog() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    s.credits = CreateStandardDialog(1, " ");
    b.Button(250, 470, U("Zurück"), 140, 40);
    s.creditsList = b.TextList(30, 60, 350, 400, "Credits");
    {
        const auto AddCreditsLine = [&](const std::string& text) { AddString(s.creditsList, text, 0); };
        AddCreditsLine(Title);
        AddCreditsLine("");
        AddCreditsLine(U("Programm und Grafik"));
        AddCreditsLine(U("Das Zurizud-Team"));
        AddCreditsLine("");
        AddCreditsLine(U("Verwendete Bibliotheken"));
        for (const char* lib :
             {"SDL2", "Mesa OpenGL und GLU", "libjpeg", "Ogg Vorbis", "Asio", "libcurl", "Boost.Stacktrace"})
            AddCreditsLine(U(lib));
        b.Picture(420, 70, 180, 100, Pictures().logo[1]);
        b.Picture(420, 190, 180, 100, Pictures().logo[2]);
        b.Picture(420, 310, 180, 100, Pictures().logo[3]);
    }
}

// Dialogs 50 to 52: Poker's pot panel, Rommé's sort buttons and the cluster panel.
void Tglapp::BuildSidePanels() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    Panel(*this, s.pokerPanel, 320, 250, 170, 60, "#pokerpanel");
    ShellDialogIds().potPanel = s.pokerPanel;
    ShellDialogIds().potLines[1] = b.Label(10, 8, U("Pot: 0 €"));
    ShellDialogIds().potLines[2] = b.Label(10, 30, U("Einsatz: 0 €"));
    // The two sort buttons stand at the screen's right edge, where every layout change puts them
    // again: the panel spans the screen from its left edge and draws no box of its own.
    Panel(*this, s.rommeSortPanel, 0, 300, 0, 0, U("#sortiermenü_romme"));
    b.Icon(807 - 34, 5, std::string(1, '\x8a'), 5, "f_label_sortbysuitbtn");
    b.Icon(807 - 34, 45, std::string(1, '\x89'), 6, "f_label_sortbyrankbtn");
    HideDialog(s.rommeSortPanel);
    Panel(*this, s.clusterPanel, 600, 60, 200, 250, "#clusterpanel");
    {
        int line = 1;
        for (const char* c : {"-", ".in:", ".brain:"}) {
            s.clusterLines[line] = b.Label(10, 10 + 20 * (line - 1), c, -1, 0.7f);
            ++line;
        }
    }
    {
        int i = 0;
        for (const char* c : {"!on", "!off", "!reset", "!pon", "!poff", "!save"}) {
            b.Button(10 + 60 * (i % 3), 80 + 32 * (i / 3), c, 56, 28, 0.7f);
            ++i;
        }
    }
    HideDialog(s.clusterPanel);
}

// Dialogs 63 to 65: "Extras", the tutorial panel and the lesson choice.
void Tglapp::BuildExtrasMenus() {
    DlgBuild b{*this};
    TShellDialogs& s = S();
    s.extrasMenu = CreateStandardDialog(3, "Extras");
    b.MenuButton(60, GetFragment("f_tutorialtitel"));
    b.MenuButton(110, "Hilfe");
    b.MenuButton(160, "Bestenliste");
    b.MenuButton(210, "Mitwirkende");
    b.MenuButton(360, U("Zurück"));
    // The panel stands at the top, over the opponents' hands, between the side button at the
    // left and the window's buttons at the right: the player's hand, the piles, the melds and the
    // answers below it stay free to be seen and clicked. A lesson shows its text at full size
    // (a lesson sets the size and the most lines shown), broken into lines of about 60
    // characters; four of them stand above the buttons.
    Panel(*this, s.tutorialPanel, 82, 2, kTutorialPanelWidth, 118, "#TutorialPanel");
    s.tutorialText = b.Label(12, -2, "Tutorial Text.", 68, 0.85f);
    Element(s.tutorialPanel, s.tutorialText)->breakByInk = 1;
    s.tutorialNext = b.Button(kTutorialNextX, 90, GetFragment("f_dialog_weiter"), 140, 26);
    s.tutorialBack = b.Button(20, 90, GetFragment(U("*Zurück")), 140, 26);
    s.tutorialMenu = CreateStandardDialog(3, GetFragment("f_tutorialtitel"));
    for (int i = 0; i < 5; ++i)
        s.lessonButtons[i + 1] = b.MenuButton(60 + 50 * i, i == 0   ? "I."
                                                           : i == 1 ? "II."
                                                           : i == 2 ? "III."
                                                           : i == 3 ? "IV."
                                                                    : "V.");
    b.MenuButton(360, U("Zurück"));
}

// The menus' titles fitted to their dialogs' width.
void Tglapp::FitMenuTitles() {
    TShellDialogs& s = S();
    for (int d : {s.optionsUnused, s.optionsMenu, s.mainMenu, s.saveMenu, s.loadMenu, s.newGameMenu, s.netMenu,
                  s.extrasMenu, s.tutorialMenu})
        FitMenuTitle(*this, d);
    if (TQLXElement* title = Element(s.netMenu, 1))
        title->textScale *= 0.92f;
}

// The controller's and the results' view of the dialogs.
void Tglapp::PublishDialogIds() {
    TShellDialogs& s = S();
    TShellDialogIds& ids = ShellDialogIds();
    ids.actionPanel = s.ingameDialog;
    // The button bar is the framework's first panel: the menu button, then help, chat and name.
    ids.buttonBar = dlg.firstPanel;
    ids.helpButton = 2;
    ids.tableDialog = s.ipanel;
    // The card-position row stands for the hand positions 1..48 and the piles 49..54; the
    // controller shows, hides and enables them and the hover code turns them into picks.
    for (int i = 1; i <= 54; ++i)
        ids.tableList[i] = s.cardPositions[i];
    // r1, r2 and the four marker pictures follow the seat pictures in the order they were built.
    for (int i = 1; i <= 8; ++i)
        ids.panelButtons[i] = s.seatPictures[i];
    for (int i = 1; i <= 6; ++i)
        ids.panelIndicators[i] = s.markerButtons[1] > 0 ? s.markerButtons[1] + i - 1 : 0;
    for (int i = 1; i <= 8; ++i)
        ids.panelCounters[i] = s.counterPictures[i];
    ids.scoreBoard = s.scoreBoard;
    ids.drawTwoPicture = Pictures().draws;
    ids.sitOutPicture = Pictures().skips;
    ids.knockPicture = Pictures().knock;
    ids.passPicture = Pictures().pass;
    ids.helpPanel = s.helpPanel;
    ids.helpText = s.helpText;
    ids.chatDialog = s.chatPanel;
    ids.resultListDialog = s.gameList;
    ids.overlayDialog = s.textPanel;
    ids.overlayDialog2 = s.buttonPanel;
    ids.overlayDialog3 = s.pokerPanel;
    TResultDialogIds& r = ResultDialogIds();
    r.scoreList = s.gameListFirst;
    r.totalsList = s.gameListSecond;
    r.progressLabel = s.gameListSecond + 4;
    r.roundMessage = s.messageBox;
    r.roundMessageText = s.messageText;
    r.tutorialPanel = s.tutorialPanel;
}

// The debug panel's risky buttons: shown only while the developer keys are on and never in a
// network game.
void ShowInfoPanelTools(TQLXApplication& app, bool developer, bool networkGame) {
    const TShellDialogs& s = ShellDialogs();
    const bool show = developer && !networkGame;
    for (int e : {s.infoCheat, s.infoResetHighscore, s.infoConsistency})
        if (s.infoPanel && e) {
            app.SetVisibleNow(s.infoPanel, e, show);
            app.SetEnabled(s.infoPanel, e, show);
        }
}
