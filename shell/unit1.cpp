#include "shell/unit1.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/actionpanel.h"
#include "core/cards.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/gamedialogs.h"
#include "core/icardai.h"
#include "core/k12.h"
#include "core/pokercounter.h"
#include "core/results.h"
#include "core/workers.h"
#include "framework/gametypes.h"
#include "games/canasta/canasta.h"
#include "games/casino/blackjack.h"
#include "games/casino/chips.h"
#include "games/casino/poker_cases.h"
#include "games/casino/poker_eval.h"
#include "games/trick/skatki.h"
#include "games/family/hearts.h"
#include "net/netz.h"
#include "platform/encoding.h"
#include "platform/keys.h"
#include "platform/paths.h"
#include "platform/ticks.h"
#include "shell/diagcreate.h"
#include "shell/mainloop.h"
#include "shell/env.h"
#include "shell/factory.h"
#include "shell/lobbydlg.h"
#include "shell/names.h"
#include "shell/services.h"
#include "shell/sound.h"
#include "shell/tablehooks.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"

Tglapp::Tglapp(bool display, uint8_t edition) : TQLXApplication(display) {
    EditionGame = edition == kCollectionEdition ? kCollectionEdition : kZurizudEdition;
    OnEvent = [this](int id, int param) { FormMouseWheelDown(id, param); };
    // Window frames and panel layout look at the game on the table.
    gui.GameType = [] { return static_cast<int>(cg.gameType); };
    // Faults of the card tools are shown without waiting: a modal box would run frames in the
    // middle of the operation that found them.
    CardNoticeHook = [](const std::string& text) {
        if (QLXApp())
            QLXApp()->ShowNotice(text, "");
    };
    ResultServices().ClickElement = [](int dialog, int element) {
        if (QLXApp())
            QLXApp()->ClickElement(dialog, element);
    };
    // The table is drawn from the environment record.
    TableServices().View = [] { return static_cast<int>(env.view); };
    TableServices().HideStyle = [] { return static_cast<int>(env.hideStyle); };
    CtlServices().SetKSize = [] { setksize(); };
    CtlServices().LoadEnv = [this](bool reload) { loadenv(*this, reload); };
    // The pace of the game follows the display options: "Geschwindigkeit" sets how fast cards
    // fly, "Anzeigedauer" how long the computer players pause between their steps and before
    // they answer for the player's seat.
    FlightServices().FlightSpeed = [] { return env.flightSpeed > 0 ? static_cast<float>(env.flightSpeed) : 15.0f; };
    CtlServices().StepDelay = [] { return static_cast<int>(env.shortPause); };
    CtlServices().ReplyDelay = [] { return static_cast<int>(env.longPause); };
    EnvServices().DeveloperMode = [this] { return input.developerMode != 0; };
    InstallSceneDrawing();
    InstallTableHooks(*this);
    FormCreate();
}

void Tglapp::AddStartPictures(std::vector<std::string>& paths) {
    TQLXApplication::AddStartPictures(paths);
    // The menus' and panels' pictures that the dialogs load, then the cards and the table.
    const std::string bilder = programFolder + "/data/bilder";
    std::vector<std::string> menu;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(plat::MapPath(bilder), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && (name.ends_with(".jpg") || name.ends_with(".bmp")) && !name.starts_with("st_"))
            menu.push_back(bilder + "/" + name);
    }
    std::sort(menu.begin(), menu.end());
    paths.insert(paths.end(), menu.begin(), menu.end());
    AddEnvStartPictures(*this, paths);
}

Tglapp::~Tglapp() {
    // evShutdown must reach this form while it still exists.
    Destroy();
    // Services that reach into this form must not outlive it.
    CtlServices().LoadEnv = nullptr;
    EnvServices().DeveloperMode = nullptr;
    RemoveHelpServices();
    if (cg.aiThread == aiThread.get())
        cg.aiThread = nullptr;
    if (cg.mpThread == mpThread.get())
        cg.mpThread = nullptr;
}

void Tglapp::FormCreate() {
    programName = kProgramName;
    // Music is decoded by the program itself: there are no codec filters to register.
    input.developerMode = 0;
    textsVisible = true;
    KeyboardMode() = 1;
    // The controller is one static object; its worker threads are created here.
    if (!cg.aiThread) {
        aiThread = std::make_unique<TAIThread>();
        cg.aiThread = aiThread.get();
    }
    // The music worker idles until the sound container is attached to it.
    if (!cg.mpThread) {
        mpThread = std::make_unique<TMPThread>();
        cg.mpThread = mpThread.get();
    }
    // The help and inner-help containers are created here by their subsystems when they exist;
    // the meld-group container is a static object. The voice code reader and the sound container
    // follow the controller. The one chip-move queue lives until the shut-down.
    CreateChipQueue();
    InstallChipServices();
    ShellSubsystems().ClickChip = [] {
        if (ChipQueue()) ChipQueue()->ClickChip();
    };
    CreateSoundObjects(*this, EditionGame);
    InstallHelpServices();
    InstallTutorialServices();
    if (!PokerCounter())
        PokerCounter() = new TPokerCounter();
    PokerCounter()->Reset();
    // The pre-flop chances of the poker computer players; a missing table is logged there.
    PreflopTable(programFolder);
    if (!Netz())
        CreateNetGameObject();
    // The poker case memory, a new one read from its file each start; a file it refuses is logged
    // there and left alone.
    poker::SetCaseMemory(std::make_unique<poker::tClusterer>(programFolder + "/data/brain.txt", true));
    if (!OnCloseQuery)
        OnCloseQuery = [this] { return ccapp(); };
    userName.clear();
    Setnames();
    skatailog();
}

void Tglapp::Setnames() {
    FillOpponentNames(cg.gameType);
}

bool Tglapp::checkmaedel(const std::string& name, const std::string& programFolder) {
    return NameLooksFemale(name, programFolder);
}

TAbstractCardAIImpl* Tglapp::getCardAIByType(uint8_t gameType) {
    return GetCardAIByType(gameType);
}

// --- The event sink ---------------------------------------------------------------------------

void Tglapp::FormMouseWheelDown(int id, int param) {
    const TShellDialogs& s = ShellDialogs();
    // Two dialog events within 300 ms in a game list enter the chosen game.
    if (id > 0) {
        const uint32_t now = plat::GetTickCount();
        if (now - lastDialogClickTick <= 300) {
            const TNetShellHooks& net = NetShellHooks();
            const int lobbyList = s.lobby ? s.lobbyList : 0;
            if (s.lobby && id == s.lobby && lobbyList && param == lobbyList) {
                const TQLXElement* list = Element(s.lobby, lobbyList);
                const bool internet = net.InternetGame && net.InternetGame();
                if (internet && list && list->Stringscount >= 1 && list->SelIndex > 0 && net.LobbyListAction)
                    net.LobbyListAction(1);
            } else if (s.netGames && id == s.netGames && param == s.netGamesList) {
                if (const int join = FindByCaption(*this, s.netGames, "!Teilnehmen"))
                    ClickElement(s.netGames, join);
            }
        }
        lastDialogClickTick = now;
    }
    // Blackjack's own click handling does nothing.
    if (id < 0) {
        SystemEvent(id, param);
        return;
    }
    // Keyboard users click the table through the in-game panel's card elements.
    if (s.ipanel && id == s.ipanel && FocusShown()) {
        TableClick();
        return;
    }
    if (closeScreen && id == closeScreen) {
        if (param == closeScreenButton)
            CloseForm();
        return;
    }
    if (DeveloperPanelEvent(id, param))
        return;
    DialogEvent(id, param);
}

void Tglapp::SystemEvent(int id, int param) {
    const TShellSubsystemHooks& sub = ShellSubsystems();
    switch (id) {
        case evReadUserName: {
            femaleName = false;
            std::string name = ReadInstallValue("Username");
            if (name.empty())
                name = ReadInstallValue("Computername");
            if (!name.empty()) {
                userName = name;
                try {
                    femaleName = checkmaedel(name, programFolder);
                } catch (...) {
                    femaleName = false;
                }
            }
            // There is no separate start panel ("Initializing"): the framework's loading screen
            // shows the start.
            return;
        }
        case evHideStartPanel:
            return;
        case evBenchmarkDraw:
            if (!HasGL())
                return;
            if (param == 1) {
                RenderScene(0, true);
            } else if (param == 2) {
                RenderScene(5, true);
            } else if (param == 3) {
                for (int i = 0; i < 5; ++i)
                    RenderScene(5, true);
                RenderScene(0, true);
            }
            return;
        case evSound1:
        case evSound2:
            if (sub.PlayEffect)
                sub.PlayEffect(id == evSound1 ? 1 : 2, 0, 0);
            return;
        default:
            break;
    }
    // The rest answers framework events only; the framework is the sink's only caller.
    switch (id) {
        case evTableClick:
            if (!FocusShown())
                TableClick();
            return;
        case evShutdown:
            ShutdownEvent();
            return;
        case evTexturesLoaded:
            Trace("Texture load callback started..OK");
            Trace("Loadenv proc..");
            loadenv(*this, true);
            Trace("OK");
            return;
        case evFrame:
            main(param == 0);
            return;
        case evDrawScene:
            DrawFrameScene();
            return;
        case evEditChanged:
            // A typed name may enable the save dialog's delete button.
            if (dlg.active > 0 && (dlg.active == ShellDialogs().saveMenu || dlg.active == ShellDialogs().loadMenu))
                slrefresh();
            return;
        case evKey:
            KeyEvent(param);
            return;
        case evLayoutChanged:
            LayoutChanged();
            return;
        case evMusicSettings:
        case evMusicRestart:
            if (sub.SelectMusic)
                sub.SelectMusic(id == evMusicRestart);
            return;
        case evOptionsApplied:
            return;
        case evStartup:
            StartupEvent();
            return;
        default:
            return;
    }
}

void Tglapp::TableClick() {
    const TShellDialogs& s = ShellDialogs();
    // A card of a table pile.
    if (Ziehcard.index > 0 && aStatus == 1) {
        cg.SubmitMove(mkTakeCard, Ziehcard.pile, Ziehcard.index, nullptr, false, false);
        Ziehcard = TPileIndex();
        // The card under the mouse is found again for the next click: below 40 frames a second a
        // resting mouse is not picked again, and a second click on the same card (a lay-off the
        // game refused, tried once more) would reach nothing.
        FrameState().prevMouseCell = TMouseCell();
    }
    if (ShellSubsystems().ClickChip)
        ShellSubsystems().ClickChip();
    if (Selcard <= 0 || aStatus != 1)
        return;
    const int seat = cg.LocalHumanSeat();
    if (!cg.gs.prompt.selectionMode) {
        // A hand card clicked while the prompt wants an answer or a draw is refused by the game: the
        // seat must stay free to answer rather than wait for a move that never comes.
        if (!cg.gs.prompt.playExpected)
            return;
        if (s.buttonPanel)
            HideDialog(s.buttonPanel);
        // Old Maid draws from another seat's hand: the move names the pile of the card clicked.
        const int from = CurrentGameEntries().DrawsFromClickedPile && Ziehcard.pile > 0 ? Ziehcard.pile : seat;
        cg.SubmitMove(mkPlayCard, from, Selcard, nullptr, false, false);
        aStatus = 2;
        return;
    }
    TSpieler& pile = TablePile(seat);
    if (Selcard > pile.anzahl)
        return;
    const auto isRaised = [](const TCardSlot& c) { return c.bewegt && c.animart == 1 && c.hubphase != 1; };
    TCardSlot& slot = pile.slot(Selcard);
    if (!isRaised(slot)) {
        // Go Fish asks for one rank at a time: a second card is not raised.
        int others = 0;
        if (CurrentGameEntries().LiftsOneCard)
            for (int i = 1; i <= pile.anzahl; ++i)
                others += i != Selcard && isRaised(pile.slot(i)) ? 1 : 0;
        if (others == 0)
            LiftCard(slot, 0, seat, Selcard);
    } else {
        LiftCard(slot, 1, seat, Selcard);
    }
    if (ShellSubsystems().PlayEffect)
        ShellSubsystems().PlayEffect(15, seat, Selcard);
    if (const TGameEntries& entries = CurrentGameEntries(); entries.HandCardToggled) {
        entries.HandCardToggled();
    } else if (s.ingameDialog) {
        if (const int yes = FindByCaption(*this, s.ingameDialog, "Ja"))
            SetEnabled(s.ingameDialog, yes, true);
    }
}

void Tglapp::ShutdownEvent() {
    const TShellSubsystemHooks& sub = ShellSubsystems();
    WriteProtocol("Zurizud: shut-down");
    CleanupCardAIs();
    // The workers end before anything they could touch is saved or freed: the music worker stops
    // and closes the player on its way out, and is waited for.
    if (mpThread) {
        mpThread->Terminate();
        mpThread->WaitFor();
    }
    if (sub.CloseMusic) {
        try {
            sub.CloseMusic();
        } catch (...) {
        }
    }
    if (aiThread) {
        aiThread->Terminate();
        aiThread->WaitFor();
    }
    Trace("unit1.onclose(-5).SAVEALL");
    SaveDialogStates();
    Trace("OK");
    Trace("unit1.onclose(-5).SAVESETTZ");
    // Tables that were never read from hs.dat would overwrite the player's scores with defaults.
    if (highscoresLoaded)
        cg.SaveHighscores();
    Trace("OK");
    // The meld-group container and the controller are static objects; they live until the
    // process ends, so nothing can reach them after they are gone.
    Trace("unit1.onclose(-5).CG_FREE");
    if (cg.aiThread == aiThread.get())
        cg.aiThread = nullptr;
    aiThread.reset();
    if (cg.mpThread == mpThread.get())
        cg.mpThread = nullptr;
    mpThread.reset();
    Trace("OK");
    RemoveHelpServices();
    Trace("unit1.onclose(-5).SNDFREE");
    FreeSoundContainer();
    Trace("OK");
    Trace("unit1.onclose(-5).SCODEFREE");
    FreeVoiceCodeReader();
    Trace("OK");
    if (sub.FreeAll)
        sub.FreeAll();
    // The chip queue goes after the frame loop has ended: nothing animates chips any more.
    ShellSubsystems().ClickChip = nullptr;
    FreeChipQueue();
    Trace("unit1.onclose(-5).POKC_FREE");
    delete PokerCounter();
    PokerCounter() = nullptr;
    // Freeing the case memory writes its file when it changed since it was read.
    poker::SetCaseMemory(nullptr);
    // The network object goes with its sockets: nothing is left listening. The lobby client
    // follows once its transfers are stopped and its workers joined.
    FreeNetGameObject();
    FreeLobbyClient();
    Trace("OK");
}

void Tglapp::StartupEvent() {
    const TShellDialogs& s = ShellDialogs();
    WriteProtocol("Zurizud: start-up");
    SetLanguage("deutsch", 1);
    LoadFragments();
    LoadMessages();
    SetLoadingText("Objekte erstellen..");
    ShowLoadingProgress(20, 1);
    Trace("Diagcreate proc..");
    diagcreate();
    StartPhase("dialogs");
    Trace("OK");
    cg.LoadHighscores();
    highscoresLoaded = true;
    Setnames();
    SetLoadingText("Einstellungen laden..");
    ShowLoadingProgress(22, 1);
    Trace("Loadall proc..");
    LoadDialogStates();
    LoadPresetsWithoutState(*this);
    Trace("OK");
    Trace("Loadenv proc..");
    StartPhase("settings");
    LoadEnvironmentForMenu(*this);
    StartPhase("cards and table pictures");
    Trace("OK");
    Trace("Initk proc..");
    if (HasGL())
        LoadTextureCached(MenuBackgroundTexture, "data/bilder/back.bmp", false, -1);
    InitMenuScene();
    StartPhase("menu scene");
    setksize();
    // The computer-player registry is a static list; it starts empty.
    Trace("OK..All Load Procs Done!");
    if (ShellSubsystems().SelectMusic)
        ShellSubsystems().SelectMusic(false);

    if (!userName.empty()) {
        try {
            for (int type : {0, 1, 3, 4, 7, 9, 10, 13, 14, 15, 16, 17}) {
                const TGameDialogIds& ids = GameDialogs(type);
                if (ids.optionsDialog && ids.nameField)
                    SetElementText(ids.optionsDialog, ids.nameField, 0, userName);
            }
            if (s.netTable && s.netNameField)
                SetElementText(s.netTable, s.netNameField, 0, userName);
            if (s.netHost && s.netHostName)
                SetElementText(s.netHost, s.netHostName, 0, userName);
            if (s.saveMenu && s.saveNameField)
                SetElementText(s.saveMenu, s.saveNameField, 0, GetFragment("f_defaultsavegame"));
            if (const TQLXDialog* help = Dialog(s.help))
                for (int e = 1; e <= help->elementCount; ++e)
                    if (help->El(e).kind == ekEdit) {
                        SetElementText(s.help, e, 0, GetFragment("f_defaultsearchterm"));
                        break;
                    }
        } catch (...) {
        }
        cg.seatNames[1] = userName.substr(0, 100);
        cg.gs.identities[1].name = userName.substr(0, 255);
        const int entry = femaleName ? 1 : 2;
        cg.SetVoice(1, femaleName ? 3 : 6);
        if (s.netTable && s.netVoiceList)
            SetTopIndex(s.netTable, s.netVoiceList, entry);
        if (s.netHost && s.netHostVoice)
            SetTopIndex(s.netHost, s.netHostVoice, entry);
        const TGameDialogIds& current = GameDialogs(cg.gameType);
        if (current.optionsDialog && current.sexList)
            SetTopIndex(current.optionsDialog, current.sexList, entry);
    }
    Trace("...");
    Trace("...GAMEPLAY...");
    Trace("...");
    SetLanguage("deutsch", 1);
    // The display options: the card picture can be seen but not changed here.
    if (s.display && s.deckList) {
        const int label = s.deckList - 1;
        for (int e = label; e <= s.deckList + 3; ++e) {
            SetVisible(s.display, e, true);
            SetEnabled(s.display, e, e == label);
        }
    }
    // The direction of play only matters to the collection's family games.
    if (s.display && s.directionList && EditionGame != kCollectionEdition)
        for (int e = s.directionList - 1; e <= s.directionList + 3; ++e)
            SetVisible(s.display, e, false);

    BuildClosingScreen();
    ShowInfoPanelTools(*this, input.developerMode != 0, IsNetGameActive());
    // The collection starts in its main menu, a one-game edition in its game's menu.
    if (EditionGame == kCollectionEdition)
        ActivateDialog(s.mainMenu);
    else if (s.gameMenu > 0)
        OpenDialog(s.gameMenu);
    if (const TQLXDialog* first = Dialog(dlg.active))
        WriteProtocol("Zurizud: first menu " + first->name);
    // Files refused while loading (scores, dialog states, options) were kept beside: say so once.
    ShowKeptFilesNotice();
}

void Tglapp::BuildClosingScreen() {
    if (closeScreen)
        return;
    const int previous = dlg.current;
    closeScreen = CreateDialog(200, 220, 400, 160, true, "#closescreen", true, 0, "", 1);
    SetCurrentDialog(closeScreen);
    AddElement(ekLabel, 115, 30, GetFragment("f_closescreen"));
    closeScreenButton = AddElement(ekButton, 130, 95, GetFragment("f_closescreen_quit"));
    HideDialog(closeScreen);
    if (previous > 0)
        SetCurrentDialog(previous);
}

void Tglapp::KeyEvent(int key) {
    const TShellDialogs& s = ShellDialogs();
    const TNetShellHooks& net = NetShellHooks();
    const bool chatOpen = s.chatPanel && Dialog(s.chatPanel) && Dialog(s.chatPanel)->visible;
    const bool typing = key == 13 || key == 32 || (key >= 186 && key <= 190) || key == 192 || key == 219 ||
                        key == 220 || key == 222 || key == 226 || (key >= 48 && key <= 122);
    const TQLXDialog* netDialog = s.netTable ? Dialog(s.netTable) : nullptr;
    if (key == 13 && netDialog && netDialog->visible && dlg.focusedDialog == s.netTable &&
        dlg.focusedElement == s.chatField) {
        const std::string text = GetElementText(s.netTable, s.chatField);
        if (!text.empty() && net.SendChat)
            net.SendChat(text);
        SetElementText(s.netTable, s.chatField, 0, "");
        if (TQLXElement* field = Element(s.netTable, s.chatField))
            field->SelIndex = field->TopIndex = 0;
        input.keyHandled = 1;
    } else if (key == 13 && chatOpen) {
        if (net.SubmitChatInput)
            net.SubmitChatInput();
    } else if (typing && chatOpen) {
        // While the chat line is open, what is typed goes into it, even after a press elsewhere took
        // the input from its field.
        const TQLXDialog* panel = Dialog(s.chatPanel);
        if (net.OpenChatInput && (dlg.input != s.chatPanel || panel->inputElement != s.chatPanelField))
            net.OpenChatInput();
    } else if (typing) {
        if (IsNetGameActive() && net.State && net.State() == 2) {
            bool focusTakesKey = false;
            if (FocusShown() && dlg.focusedDialog != s.chatPanel) {
                const TQLXElement* focused = Element(dlg.focusedDialog, dlg.focusedElement);
                focusTakesKey = focused && focused->visible && focused->enabled;
            }
            if (MenuButtonMode == 1 || (key == 13 && !focusTakesKey)) {
                OpenDialog(s.chatPanel);
                if (net.OpenChatInput)
                    net.OpenChatInput();
                input.keyHandled = 1;
            }
        }
    } else if (key == plat::VK_ESCAPE) {
        if (MenuButtonMode == 1) {
            if (chatOpen) {
                if (net.CloseChatInput)
                    net.CloseChatInput();
            } else {
                // Exactly as a click on the menu button of the in-game button bar.
                FormMouseWheelDown(dlg.firstPanel, 1);
            }
        } else if (s.mainMenu && dlg.active == s.mainMenu) {
            CloseForm();
        }
    }
    TypedCode(key);
    if (key == plat::VK_F1 && dlg.firstPanel && IsVisible(dlg.firstPanel, 2) && CtlServices().ShowInnerHelp)
        CtlServices().ShowInnerHelp();
    if (input.developerMode)
        DeveloperKey(key);
}

void Tglapp::LayoutChanged() {
    const TShellDialogs& s = ShellDialogs();
    const int current = dlg.current;
    // Nothing holds the layout while a game lays its cards out in steps of its own yet.
    if (std::fabs(aspectValue - lastAspect) > 0.05) {
        if (CtlServices().SetupTableLayout)
            CtlServices().SetupTableLayout(false);
        lastAspect = static_cast<float>(aspectValue);
    }
    if (IsChipGame())
        LayoutAllChipStacks();
    const int panel = ShellDialogIds().actionPanel;
    if (panel && Dialog(panel) && Dialog(panel)->visible)
        cg.ShowActionPanel(false, true);
    if (ShellSubsystems().ShowHelpTopicAgain)
        ShellSubsystems().ShowHelpTopicAgain();
    if (current > 0)
        SetCurrentDialog(current);
    FitMainMenuCaptions();
    if (const TGameEntries& entries = CurrentGameEntries(); entries.RefreshLayout)
        entries.RefreshLayout();
    for (int d : {s.skatSortPanel, s.rommeSortPanel}) {
        TQLXDialog* sort = d ? Dialog(d) : nullptr;
        if (!sort)
            continue;
        for (int e = 1; e <= sort->elementCount; ++e) {
            TQLXElement& el = sort->El(e);
            if (el.kind == ekImageButton && el.buttonKind == bkIconButton)
                el.x = static_cast<int16_t>(std::nearbyint(807 - 34 / AspectFactor()));
        }
    }
}
