// The frame's work of the main form: the in-game panels kept in step with the game, finished
// flights to the controller, the computer's turn, the animation, the hover pick and the raise of
// hovered cards, the debug panels and the drawing.
#include "shell/mainloop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/actionpanel.h"
#include "core/cardnames.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/gamedialogs.h"
#include "net/netz.h"
#include "shell/services.h"
#include "core/k12.h"
#include "core/soundcontainer.h"
#include "framework/qlxdigest.h"
#include "framework/qlxservices.h"
#include "games/canasta/canasta.h"
#include "games/casino/chips.h"
#include "games/casino/poker_cases.h"
#include "games/family/hearts.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/jass.h"
#include "games/trick/schafkopf.h"
#include "games/trick/skat.h"
#include "games/trick/schnapsenki.h"
#include "platform/encoding.h"
#include "platform/ticks.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/lobbydlg.h"
#include "shell/tablehooks.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"

TFrameState& FrameState() {
    static TFrameState state;
    return state;
}

TMouseCell MouseCellOf(int x, int y) {
    return TMouseCell{x / 2, y / 2};
}

bool HoverPickDue(TFrameState& st, int mouseX, int mouseY, float fps, int interval) {
    if (interval < 1)
        interval = 1;
    if (st.frameCounter % interval != 0)
        return false;
    st.mouseCell = MouseCellOf(mouseX, mouseY);
    // At low frame rates a pick costs too much to repeat while the mouse rests.
    if (fps < 40 && st.mouseCell == st.prevMouseCell)
        return false;
    st.prevMouseCell = st.mouseCell;
    return true;
}

void DrainFinishedFlights(const std::function<void(const TFinishedFlight&)>& done) {
    // Finished flights reach the controller only once no card flies, newest first.
    TFinishedFlight f;
    while (FlightsInProgress <= 0 && TakeFinishedFlight(f))
        done(f);
}

void FrameTurns(bool nested, bool gameOn, bool fastSimulation, bool animationPaused,
                const std::function<void(const TFinishedFlight&)>& done) {
    // Computer players never move inside a nested frame: a modal dialog or a wait is open.
    const bool turns = !nested && gameOn;
    if (fastSimulation) {
        for (int i = 0; i < 100; ++i) {
            if (turns)
                cg.AITurn();
            AnimateFrame();
            // A hundred ticks land more flights than the queue holds: each pass hands its own on.
            DrainFinishedFlights(done);
        }
    } else if (turns) {
        cg.AITurn();
    }
    if (!animationPaused)
        AnimateFrame();
}

namespace {

void ShowPanel(TQLXApplication& app, int dialog, bool show) {
    const TQLXDialog* d = app.Dialog(dialog);
    if (d && (d->visible != 0) != show)
        app.SetDialogVisible(dialog, show ? 1 : 0);
}

void ShowElement(TQLXApplication& app, int dialog, int element, bool show) {
    if (dialog > 0 && element > 0 && app.IsVisible(dialog, element) != show)
        app.SetVisible(dialog, element, show);
}

bool DialogShown(const TQLXApplication& app, int dialog) {
    const TQLXDialog* d = dialog > 0 ? app.Dialog(dialog) : nullptr;
    return d && d->visible;
}

void PlayEffect(int effect, int pile, int index) {
    const TFlightServices& sv = FlightServices();
    if (sv.PlayEffect)
        sv.PlayEffect(effect, pile, index);
}

bool Raised(const TCardSlot& slot) {
    return slot.bewegt && slot.animart == 1 && slot.hubphase != 1;
}

void Lift(int pile, int index, uint8_t mode) {
    if (pile < 1 || pile > kTablePiles)
        return;
    TSpieler& p = spi(pile);
    if (index < 1 || index > p.anzahl || index > kPileSlots)
        return;
    LiftCard(p.slot(index), mode, pile, index);
}

// The meld group of a card of the meld pile (0 when none).
int MeldGroupOf(int index) {
    const TSpieler& p = spi(12);
    if (index < 1 || index > p.anzahl || index > kPileSlots)
        return 0;
    const int g = p.slot(index).gruppe;
    return g >= 1 && g <= kK12Groups ? g : 0;
}

void LiftGroup(int group, uint8_t mode, bool withEffect) {
    if (group < 1 || group > kK12Groups)
        return;
    const THand64& cards = k12.groups[group];
    for (int i = 1; i <= cards.anz && i <= 64; ++i) {
        const int slot = cards.k(i).hi;
        if (withEffect && i == 1)
            PlayEffect(13, 12, slot);
        Lift(12, slot, mode);
    }
}

// The piles the open prompt lets the local human take from.
bool DrawablePile(int pile) {
    const TPromptRecord& q = cg.gs.prompt;
    return pile != 0 && (pile == q.takePile || pile == q.secondTakePile);
}

// In selection mode a raised hand card is a chosen card, so the hover must not raise any.
bool HandHoverLocked() {
    return cg.gs.prompt.selectionMode != 0;
}

std::string IntText(long v) {
    return std::to_string(v);
}

// The case-memory panel's lines: the learning mode's words and "playing", then the pending and the
// stored cases.
void ShowCaseMemoryLines(TQLXApplication& app) {
    const TShellDialogs& s = ShellDialogs();
    const poker::tClusterer* m = poker::CaseMemory();
    if (!m)
        return;
    std::string words;
    if (m->Learning()) {
        words = poker::LearnModeWord(m->Mode());
        if (words.empty())
            words = "learn";
    }
    if (m->Playing())
        words += words.empty() ? "playing" : ", playing";
    const std::string lines[3] = {words, ".in:" + std::to_string(m->PendingCount()),
                                  ".brain:" + std::to_string(m->CaseCount())};
    for (int i = 1; i <= 3; ++i)
        if (s.clusterLines[i] > 0)
            app.SetElementText(s.clusterPanel, s.clusterLines[i], 0, lines[i - 1]);
}

}  // namespace

void Tglapp::main(bool nested) {
    if (!nested)
        ++mainFrames;
    // What the music worker left for the main thread (a missing music file's message); a message
    // waits for the main loop rather than open inside a modal dialog's frames.
    if (!nested)
        if (TSoundContainer* sound = SoundContainer())
            sound->MusicFrame();
    TFrameState& st = FrameState();
    const TShellDialogs& s = ShellDialogs();
    const bool net = cg.IsNetGame();
    const bool tutorial = cg.gs.tutorial != 0;

    // The idle measure starts the game it is asked for from that game's options dialog.
    if (!nested && MenuButtonMode == 0)
        if (const char* game = std::getenv("ZZ_IDLE_GAME"); game && std::getenv("ZZ_IDLE_CPU")) {
            static bool started = false;
            for (int t = 0; t <= 17 && !started; ++t) {
                const TGameDialogIds& ids = GameDialogs(t);
                if (GameNames().internal[t] != game || ids.optionsDialog <= 0 || ids.startButton <= 0)
                    continue;
                started = true;
                cg.gameType = static_cast<uint8_t>(t);
                cg.gs.optionsGameType = static_cast<uint8_t>(t);
                OpenDialog(ids.optionsDialog);
                ClickElement(ids.optionsDialog, ids.startButton);
            }
        }
    // The panels follow the game.
    ShowPanel(*this, s.infoPanel, input.InfoPanelSwitch() != 0);
    ShowPanel(*this, s.clusterPanel, input.InfoPanelSwitch() != 0 && CurrentGameEntries().CaseMemoryPanel);
    if (closing)
        MenuButtonMode = 0;
    const bool gameOn = MenuButtonMode != 0;
    if (dlg.firstPanel > 0) {
        ShowElement(*this, dlg.firstPanel, 1, true);
        // Chat and player name belong to a network game on the table.
        ShowElement(*this, dlg.firstPanel, 3, net && gameOn);
        ShowElement(*this, dlg.firstPanel, 4, net && gameOn);
    }
    const TGameEntries& sortEntries = CurrentGameEntries();
    ShowPanel(*this, s.skatSortPanel,
              gameOn && sortEntries.SortPanelShown && sortEntries.SortPanelShown() && !tutorial);
    // The sort panel serves the games that sort by it (Rommé, Mau-Mau).
    ShowPanel(*this, s.rommeSortPanel, gameOn && static_cast<bool>(CurrentGameEntries().SetSortMode) && !tutorial);
    ShowPanel(*this, s.pokerPanel, false);
    const bool listDialog = dlg.active > 0 && (dlg.active == s.lobby || dlg.active == s.netGames);
    if (listDialog != static_cast<bool>(input.enterKeyHandler)) {
        if (listDialog)
            SetElementCallback([this](int d, int e) { specialKey13(d, e); });
        else
            SetElementCallback(nullptr);
    }

    // Finished flights.
    const auto done = [this](const TFinishedFlight& f) {
        carddone(f.fromPile, f.toPile, f.fromIndex, f.toIndex, f.style);
    };
    DrainFinishedFlights(done);

    // The computer plays the human seat while the developer switch asks for it (outside a network
    // game, where the controller's own rule for the switch applies).
    if (!net) {
        const bool wanted = input.AutoPlay() != 0 && gameOn;
        if (wanted && cg.SeatKind(1) == skLocal) {
            cg.SetSeatKind(1, skComputer);
            st.autoPlaySeat = 1;
        } else if (!wanted && st.autoPlaySeat) {
            cg.SetSeatKind(1, skLocal);
            st.autoPlaySeat = 0;
        }
    }

    // The turn work.
    const bool fast = input.FastSimulation() != 0;
    FrameTurns(nested, gameOn, fast, input.AnimationPause() != 0, done);

    // Every third frame.
    if (info.totalFrames % 3 == 0) {
        if (IsNetGameActive() && Netz())
            Netz()->Tick();
        const TGameEntries& frameEntries = CurrentGameEntries();
        if (MenuButtonMode == 0 && frameEntries.MenuOptionsFrame)
            frameEntries.MenuOptionsFrame();
        if (s.gameRunMenu > 0) {
            const int save = ElementByCaption(s.gameRunMenu, "Speichern");
            ShowElement(*this, s.gameRunMenu, save, !tutorial && !net);
        }
    }

    // The game's own work of a frame (Schnapsen: the computer's look-ahead on the pointed card
    // advances one slice per frame).
    if (const TGameEntries& entries = CurrentGameEntries(); !nested && gameOn && entries.EveryFrame)
        entries.EveryFrame();

    // Network dialogs and the running game's menu.
    if (s.netHost > 0 && s.netHostPrivate > 0) {
        // The key field follows the private-room box.
        ShowElement(*this, s.netHost, s.netHostKey, IsVisible(s.netHost, s.netHostPrivate));
    }
    if (const TQLXDialog* menu = Dialog(s.gameRunMenu); menu && menu->elementCount > 0)
        ShowElement(*this, s.gameRunMenu, menu->elementCount, !net && !tutorial);
    HintMakesWayForChat();
    KeepAnswersClear();
    KeepHintClear();

    // Seat labels and the info panel.
    if (!CurrentGameEntries().KeepsSeatLabels)
        MarkSeatLabels();
    ShowPanel(*this, s.ipanel, gameOn);
    KeepPanelPicturesClearOfResultList(*this);

    // Every twentieth frame.
    if (info.totalFrames % 20 == 0) {
        LobbyTick();
        RefreshViewOption();
    }

    // The menu scene.
    if (!gameOn) {
        StepMenuCards();
        if (SceneDrawnInFrame())
            DrawFrameScene();
        return;
    }

    // The card under the mouse.
    if (HoverPickDue(st, mouseX, mouseY, info.fps, PickInterval(info.fps))) {
        int picked = 0;
        const bool listOpen = dlg.active == s.gameList && DialogShown(*this, s.gameList);
        const bool menuOpen = net && DialogShown(*this, s.gameRunMenu);
        // The pile card under the mouse is forgotten before the pick, which finds it again while the
        // mouse stays on it: cleared after the pick, no click on the stock, the discard pile or a
        // meld would ever reach the game.
        if (!st.keepDrawCard)
            Ziehcard.index = 0;
        if (MenuButtonMode != 2 && !listOpen && !menuOpen && !tutorial) {
            // While cards fly or the table waits for the game the pick finds nothing: the resting
            // mouse is picked again once the table takes clicks (after a draw the pointer stays on
            // the stock, and its next click must find the new top card).
            if (!TableTakesPick())
                st.prevMouseCell = TMouseCell();
            picked = PickCard(mouseX, mouseY);
        }
        if (!CurrentGameEntries().PicksAnyHandCard) {
            const int hand = spi(1).anzahl;
            if (picked >= 1 && picked <= hand && picked <= kPileSlots && !GameCardSelectable(spi(1).slot(picked)))
                picked = 0;
            if (st.hoverDialog > 0 && st.hoverDialog == s.ipanel) {
                // The table panel's card areas stand for the hand and the piles.
                for (int i = 1; i <= 54; ++i) {
                    if (ShellDialogIds().tableList[i] != st.hoverElement)
                        continue;
                    if (i <= 48) {
                        picked = i;
                    } else if (i == 49 && spi(11).anzahl > 0) {
                        Ziehcard = TPileIndex{11, spi(11).anzahl};
                        picked = 0;
                    } else if (i >= 51 && spi(12).anzahl > 0) {
                        Ziehcard = TPileIndex{12, i - 50};
                        picked = 0;
                    }
                    break;
                }
            }
        }
        Selcard = picked;
    }

    // The debug panels.
    if (DialogShown(*this, s.infoPanel) || DialogShown(*this, s.fpsPanel)) {
        char fps[32];
        std::snprintf(fps, sizeof fps, "FPS: %.1f", static_cast<double>(info.fps));
        const TGameEntries& entries = CurrentGameEntries();
        st.infoText = entries.DebugInfoText ? entries.DebugInfoText() : IntText(cg.gs.roundCounter);
        if (s.fpsPanel > 0 && s.fpsLabel > 0)
            SetElementText(s.fpsPanel, s.fpsLabel, 0, fps);
        if (DialogShown(*this, s.infoPanel)) {
            SetElementText(s.infoPanel, 1, 0, fps);
            SetElementText(s.infoPanel, 2, 0, "Selcard:  " + IntText(Selcard));
            SetElementText(s.infoPanel, 3, 0, "Ziehcard: " + IntText(Ziehcard.pile) + "." + IntText(Ziehcard.index));
            SetElementText(s.infoPanel, 4, 0,
                           aStatus == asAnimation ? "aStatus: asAnimation"
                           : aStatus == asNone    ? "aStatus: asNone"
                                                  : "TES: " + st.testString);
            SetElementText(s.infoPanel, 5, 0, "Info: " + st.infoText);
        }
    }
    if (CurrentGameEntries().CaseMemoryPanel && DialogShown(*this, s.clusterPanel))
        ShowCaseMemoryLines(*this);

    // Moves by the arrow keys.
    if (!CurrentGameEntries().NoArrowKeyMoves)
        checkupdownmoves(nested);
    ++st.frameCounter;

    StepMenuCards();
    if (SceneDrawnInFrame())
        DrawFrameScene();
    else
        DrawChipsWithoutScene();
}

void Tglapp::StepMenuCards() {
    // The menu's cards fly on by one frame (they hold still while the game is paused); the frame
    // draws them where they are.
    if (MenuButtonMode == 0 && HasGL())
        StepMenuScene(info.fps, pause != 0);
}

void Tglapp::DrawChipsWithoutScene() {
    // The chips' pass that draws nothing still takes the gone chips out of their stacks.
    const TSceneHooks& hooks = SceneHooks();
    if (hooks.DrawChips && hooks.IsChipGame && hooks.IsChipGame())
        hooks.DrawChips(7);
}

void Tglapp::DrawFrameScene() {
    if (!HasGL()) {
        DrawChipsWithoutScene();
        return;
    }
    if (MenuButtonMode == 0) {
        // The hidden table and the background picture hold still under the flying cards: a frame
        // drawn in boxes copies them back from where the last whole frame kept them.
        if (!StillPartInPlace()) {
            RenderScene(MenuSceneKind(SceneKindFromOptions()), false);
            DrawMenuBackground();
            KeepStillPicture();
        }
        DrawMenuCards();
        return;
    }
    // Fast simulation leaves the table undrawn.
    if (input.FastSimulation() != 0) {
        DrawChipsWithoutScene();
    } else {
        RenderScene(SceneKindFromOptions(), false);
    }
}

uint64_t Tglapp::SceneDigest() const {
    TPictureDigest d;
    d.Value(MenuButtonMode);
    d.Value(cg.gameType);
    d.Value(FlightsInProgress);
    d.Value(Selcard);
    d.Value(RaisedCard);
    d.Value(Ziehcard.pile);
    d.Value(Ziehcard.index);
    d.Value(aStatus);
    d.Value(TablePileCount);
    // The cards of every pile, where they lie and how they move.
    for (int p = 1; p <= kTablePiles; ++p) {
        const TSpieler& pile = spi(p);
        d.Value(pile.anzahl);
        d.Value(pile.nummer);
        d.Bytes(pile.anker, sizeof pile.anker);
        d.Bytes(pile.ankerjetzt, sizeof pile.ankerjetzt);
        d.Value(pile.schiebt);
        d.Value(pile.shiftProgress);
        d.Value(pile.info.value);
        d.Value(pile.info.flag);
        d.Value(pile.info.value2);
        d.Text(pile.info.text1);
        d.Text(pile.info.text2);
        const int n = std::clamp(pile.anzahl, 0, kPileSlots);
        d.Bytes(pile.karten, sizeof(TCardSlot) * static_cast<size_t>(n));
    }
    // The table's choices.
    d.Value(env.cardPicture);
    d.Value(env.room);
    d.Value(env.cardBack);
    d.Value(env.cardSize);
    d.Value(env.sizeFactor);
    d.Value(env.table);
    d.Value(env.hideStyle);
    d.Value(env.view);
    d.Value(env.showHints);
    d.Text(env.tableFolder);
    d.Text(env.roomFolder);
    // What the seats' labels, plates and bubbles read.
    const TSeatLabelHooks& l = SeatLabelHooks();
    if (l.PlateDialogAlpha)
        d.Value(l.PlateDialogAlpha());
    if (l.ResultBoxAlpha)
        d.Value(l.ResultBoxAlpha());
    if (l.ShowPlates)
        d.Value(l.ShowPlates());
    for (int seat = 1; seat <= 6; ++seat) {
        std::string name = l.NameText ? l.NameText(seat) : std::string();
        d.Text(name);
        if (l.NameFade)
            d.Value(l.NameFade(seat));
        if (l.StatusFade)
            d.Value(l.StatusFade(seat));
        if (l.StatusPicture)
            d.Value(l.StatusPicture(seat));
        if (l.SeatMarks)
            for (int mark : l.SeatMarks(seat))
                d.Value(mark);
        if (l.SeatItemValue)
            d.Value(l.SeatItemValue(seat));
        if (l.ChatText)
            d.Text(l.ChatText(seat));
        if (l.BubbleAlpha)
            d.Value(l.BubbleAlpha(seat));
        if (l.NetStatus)
            d.Text(l.NetStatus(seat, name));
    }
    // The chips: the piles' counts and states, the money their labels show and how they fade.
    if (IsChipGame()) {
        for (int stack = 1; stack <= kChipStacks; ++stack) {
            const TChipStack& st = ChipStack(stack);
            for (const TChipPile& pile : st.piles) {
                d.Value(pile.count);
                for (int i = 0; i < pile.count; ++i)
                    d.Value(pile.chips[static_cast<size_t>(i)].state);
            }
            d.Value(ChipStackPresent(stack, kChipNone));
            d.Value(SeatChipFade(stack));
        }
    }
    return d.h;
}

bool Tglapp::SceneAnimating() const {
    // The menu's flying cards (unless paused), cards in flight and pile shifts move on their own.
    if ((MenuButtonMode == 0 && !pause) || FlightsInProgress > 0)
        return true;
    // So do chips flying between the stacks.
    if (IsChipGame() && ChipQueue())
        for (int i = 0; i < ChipQueue()->runningCount; ++i) {
            const uint8_t kind = ChipQueue()->running[static_cast<size_t>(i)].kind;
            if (kind == rkMove || kind == rkMarker || kind == rkExchange)
                return true;
        }
    for (int p = 1; p <= kTablePiles; ++p)
        if (spi(p).schiebt)
            return true;
    return false;
}

int Tglapp::SceneWakeMs() const {
    const TShellDialogs& s = ShellDialogs();
    if (MenuButtonMode == 0)
        return pause ? -1 : 0;
    // Network play, the computer's turn and an open display dialog (whose choices the table takes
    // up a few frames later) need every frame's work.
    if (cg.IsNetGame() || IsNetGameActive() || DialogShown(*this, s.display))
        return 0;
    if (!(cg.gs.promptState == psAwaiting && cg.SeatKind(cg.gs.akspieler) == skLocal))
        return 0;
    // A speech bubble ends at its time.
    int ms = -1;
    const int32_t now = static_cast<int32_t>(plat::GetTickCount());
    for (int i = 0; i <= 10; ++i) {
        const TBubbleTimer& t = cg.gs.bubbles[i];
        if (t.state != kBubbleArmed)
            continue;
        const int left = std::max(0, t.startTick + t.displayTime - now);
        ms = ms < 0 ? left : std::min(ms, left);
    }
    return ms;
}

int Tglapp::PickInterval(float fps) {
    // Picking draws the scene once more: at high frame rates every few frames are enough.
    if (fps > 105)
        return 4;
    if (fps > 65)
        return 3;
    if (fps > 45)
        return 2;
    return 1;
}

void Tglapp::RefreshViewOption() {
    TFrameState& st = FrameState();
    const TShellDialogs& s = ShellDialogs();
    if (st.pileRefill != 0)
        return;
    if (s.display > 0 && s.viewList > 0) {
        if (cg.gs.tutorial) {
            SetEnabled(s.display, s.viewList, false);
            if (GetTopIndex(s.display, s.viewList) != 2)
                SetTopIndex(s.display, s.viewList, 2);
        } else if (!GetEnabled(s.display, s.viewList)) {
            SetEnabled(s.display, s.viewList, true);
        }
        const int view = GetTopIndex(s.display, s.viewList);
        if (view == 1 || view == 2)
            env.view = view;
    }
    if (env.view != st.lastView) {
        const bool first = st.lastView < 0;
        st.lastView = env.view;
        // The first look only learns the view: the table is laid out when a game starts.
        if (!first && MenuButtonMode != 0)
            SetupTableLayout(false);
    }
}

void Tglapp::carddone(int fromPile, int /*toPile*/, int fromIndex, int /*toIndex*/, uint8_t /*style*/) {
    cg.RemovePlayedCard(fromPile, fromIndex);
}

void Tglapp::onestep() {
    AnimateFrame();
}

void Tglapp::specialKey13(int /*dialog*/, int /*element*/) {
    const TShellDialogs& s = ShellDialogs();
    int d = 0, list = 0;
    if (dlg.active == s.lobby && s.lobby > 0) {
        d = s.lobby;
        list = s.lobbyList;
    } else if (dlg.active == s.netGames && s.netGames > 0) {
        d = s.netGames;
        list = s.netGamesList;
    }
    if (d <= 0 || list <= 0)
        return;
    FrameState().lastListActivation = plat::GetTickCount();
    // Through the event sink, as if the list had been clicked.
    Raise(d, list);
}

void Tglapp::mouseover(int dialog, int element) {
    const TShellDialogIds& ids = ShellDialogIds();
    if (dialog <= 0 || dialog != ids.actionPanel)
        return;
    // Each answer position has one button per layout of the row (the layouts of 1..8 answers).
    int position = 0;
    for (int n = 1; n <= 8 && position == 0; ++n)
        for (int k = 1; k <= n; ++k)
            if (AnswerButton(n, k) == element) {
                position = k;
                break;
            }
    if (position == 0)
        return;
    const int type = cg.gameType;
    if (type < 0 || type > 17)
        return;
    // The game's own step first (a look-ahead on a card may give way).
    const TGameEntries& entries = GameEntries(type);
    if (entries.AnswerPointed)
        entries.AnswerPointed(cg.gs.prompt.code);
    if (entries.AnswerPreview)
        entries.AnswerPreview(cg.gs.prompt.code, cg.gs.prompt.codes[position]);
}

void Tglapp::mouseout(int /*dialog*/) {}

void Tglapp::checkupdownmoves(bool /*nested*/) {
    const int seat = cg.LocalHumanSeat();
    if (aStatus != asWaiting) {
        Selcard = 0;
        RaisedCard = 0;
        if (seat >= 1 && seat <= kTablePiles) {
            TSpieler& p = spi(seat);
            for (int i = 1; i <= p.anzahl && i <= kPileSlots; ++i)
                if (Raised(p.slot(i)))
                    LiftCard(p.slot(i), 1, seat, i);
        }
        RaisedCard = Selcard;
        return;
    }

    // Draw piles.
    if (Ziehcard.pile != PrevZiehcard.pile) {
        const int np = Ziehcard.pile;
        if ((np == 11 || np == 13) && DrawablePile(np)) {
            const int n = spi(np).anzahl;
            if (n >= 1 && n <= kPileSlots && Ziehcard.index >= 1 && Ziehcard.index <= kPileSlots) {
                if (Ziehcard.index <= n && !Raised(spi(np).slot(Ziehcard.index)))
                    PlayEffect(15, np, n);
                Lift(np, n, 0);
            }
        }
        const int op = PrevZiehcard.pile;
        if ((op == 11 || op == 13) && DrawablePile(op))
            Lift(op, spi(op).anzahl, 1);
    }

    // The meld area.
    const TGameEntries& entries = CurrentGameEntries();
    if (cg.gs.prompt.takePile == 12 || entries.HoversMeldArea) {
        if (entries.MeldAreaHovered)
            entries.MeldAreaHovered();
        const bool onMelds = Ziehcard.pile == 12 || Ziehcard.pile == 0;
        if (cg.gs.table.meldLayout) {
            const int before = MeldGroupOf(PrevZiehcard.pile == 12 ? PrevZiehcard.index : 0);
            const int now = MeldGroupOf(Ziehcard.pile == 12 ? Ziehcard.index : 0);
            if (onMelds && Ziehcard.index != PrevZiehcard.index && now != before) {
                LiftGroup(before, 1, false);
                LiftGroup(now, 0, true);
            }
        } else if (Ziehcard.index != PrevZiehcard.index) {
            if (PrevZiehcard.pile == 12)
                Lift(12, PrevZiehcard.index, 1);
            if (Ziehcard.pile == 12 && Ziehcard.index >= 1) {
                PlayEffect(15, 12, Ziehcard.index);
                Lift(12, Ziehcard.index, 0);
            }
        }
    }

    // The cards seat 1 raised (to pass, say), where the game's answer finds them.
    if (entries.KeepRaisedCards)
        entries.KeepRaisedCards();

    // Hand cards.
    if (!HandHoverLocked()) {
        if (RaisedCard != 0 && RaisedCard != Selcard) {
            const int pile = PrevZiehcard.pile != 0 ? PrevZiehcard.pile : seat;
            Lift(pile, RaisedCard, 1);
        }
        if (Selcard != 0 && Selcard != RaisedCard && seat >= 1 && seat <= kTablePiles) {
            TSpieler& p = spi(seat);
            if (Selcard <= p.anzahl && Selcard <= kPileSlots && GameCardSelectable(p.slot(Selcard))) {
                LiftCard(p.slot(Selcard), 0, seat, Selcard);
                if (const TTableHooks& game = CurrentTableHooks(); game.MarriageHint)
                    game.MarriageHint(1, 0);
                PlayEffect(15, seat, Selcard);
            }
        }
    }
    RaisedCard = Selcard;
}

void Tglapp::InstallFrameCallbacks() {
    input.mouseOverCallback = [this](int dialog, int element) {
        FrameState().hoverDialog = dialog;
        FrameState().hoverElement = element;
        mouseover(dialog, element);
    };
    input.mouseOutCallback = [this](int dialog, int element) {
        TFrameState& st = FrameState();
        if (st.hoverDialog == dialog && st.hoverElement == element)
            st.hoverDialog = st.hoverElement = 0;
        mouseout(dialog);
    };
    CtlServices().AutoPlay = [this] { return input.AutoPlay() != 0; };
    QLXNeighbours().SceneDigest = [this] { return SceneDigest(); };
    QLXNeighbours().SceneAnimating = [this] { return SceneAnimating(); };
    QLXNeighbours().SceneWakeMs = [this] { return SceneWakeMs(); };
    QLXNeighbours().SceneMovingBoxes = [this](std::vector<TWindowBox>& boxes) { return SceneMovingBoxes(boxes); };
}

bool Tglapp::SceneMovingBoxes(std::vector<TWindowBox>& boxes) const {
    // Only the menu's cards move over a picture that holds still; a card flying on the table
    // moves its shadow and reflection with it.
    if (MenuButtonMode != 0 || FlightsInProgress > 0 || !HasGL())
        return false;
    for (int p = 1; p <= kTablePiles; ++p)
        if (spi(p).schiebt)
            return false;
    return MenuCardWindowBoxes(boxes);
}
