/*
 * Opens the program's main form on a card table, steps it to a moment worth looking at, and
 * measures what was drawn there. The openers share one display setup, then install services,
 * register games and load the scene before a game is started through its options dialog. After
 * that a test advances its fake clock with the frame helpers, draws and reads back the table, and
 * checks pixels or projected boxes. Game, scene options, table services and flight mode are
 * globals, so each test that opened a table has to end with the matching close function, or the
 * next one inherits its state.
 */
#include "tests/looks/tablefixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <string>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/gamedialogs.h"
#include "core/prompt.h"
#include "games/casino/chips.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/factory.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"
#include "tests/support/workerwait.h"

bool OpenMainFormDisplay(Tglapp& app, int w, int h) {
    app.InitDisplay(w, h, false);
    // The loading steps below run only with OpenGL present; the other openers begin with this
    // function and pass its false on.
    if (!app.HasGL())
        return false;
    app.LoadFonts();
    app.LoadFrameworkTextures();
    app.LoadSurfaces();
    app.CreateMessageButtons();
    app.SetLanguage("deutsch", 1);
    app.LoadFragments();
    app.diagcreate();
    app.SetView(w, h);
    app.FitDialogsToAspect(true, -1, false);
    return true;
}

bool OpenShapedMainForm(Tglapp& app, int w, int h) {
    if (!OpenMainFormDisplay(app, w, h))
        return false;
    app.ResizeHook();
    // OpenMainFormDisplay has set this view already, but before the resize step; it is set again
    // here so that the layout pass works from the view that follows the resize.
    app.SetView(w, h);
    app.LayoutChanged();
    return true;
}

bool OpenZurizudTable(Tglapp& app, int w, int h, int players) {
    if (!OpenMainFormDisplay(app, w, h))
        return false;
    TableServices().View = [] { return static_cast<int>(vwSide); };
    RegisterGames();
    // Fills entries 0 to 59, "Name0" to "Name59", so the labels carry the same names in each run.
    for (int i = 0; i < 60; ++i)
        OpponentNames().names[i] = "Name" + std::to_string(i);
    const TGameDialogIds& options = GameDialogs(gtCanasta);
    // The list's entries start at one player.
    app.SetTopIndex(options.optionsDialog, options.playerCountList, players - 1);
    cg.SetMenuButtonMode(1);
    cg.SelectGame(gtCanasta, 0, false);
    cg.StartGame();
    if (cg.seatCount != players)
        return false;
    LoadSceneEnvironment(app, 1, 1);
    return true;
}

void CloseZurizudTable() {
    // Each set of options or hooks is replaced by a freshly constructed one, which also drops the
    // side view function that OpenZurizudTable installed.
    SceneOptions() = TSceneOptions();
    TableServices() = TTableServices();
    SeatLabelHooks() = TSeatLabelHooks();
    cg.Reset();
    ClearTable();
}

namespace {
// The display, the table engine, the games and the scene of a family table, its computer seats
// named and the random sequence seeded: also when the game starts, which would seed it from the
// clock and give every run other cards, another dealer and other places of the cards on the table.
bool PrepareFamilyTable(Tglapp& app, int w, int h, uint32_t seed, bool presets) {
    if (!OpenMainFormDisplay(app, w, h))
        return false;
    app.ResizeHook();
    app.SetView(w, h);
    if (presets)
        LoadPresetsWithoutState(app);
    for (int i = 0; i < 60; ++i)
        OpponentNames().names[i] = "Name" + std::to_string(i);
    InstallTableEngine();
    RegisterGames();
    // A global switch that outlives this table; CloseFamilyTable turns it off again.
    InstantFlights = true;
    FixedDeals(seed);
    LoadSceneEnvironment(app, 1, 1);
    return true;
}
}  // namespace

bool OpenFamilyTable(Tglapp& app, int w, int h, int gameType, uint32_t seed, int seats, bool presets) {
    if (!PrepareFamilyTable(app, w, h, seed, presets))
        return false;
    const TGameDialogIds& ids = GameDialogs(gameType);
    if (ids.optionsDialog <= 0)
        return false;
    // The type is written both to the controller and to its game state before the options dialog
    // opens, as no menu click has chosen the game on this path.
    cg.gameType = static_cast<uint8_t>(gameType);
    cg.gs.optionsGameType = static_cast<uint8_t>(gameType);
    app.OpenDialog(ids.optionsDialog);
    // The player list's entries start at one opponent (index 1: two players).
    if (seats > 0 && ids.playerCountList > 0)
        app.SetTopIndex(ids.optionsDialog, ids.playerCountList, seats - 1);
    app.ClickElement(ids.optionsDialog, ids.startButton);
    app.LayoutChanged();
    return true;
}

bool OpenGameThroughMenus(Tglapp& app, int w, int h, int gameType, uint32_t seed, int seats) {
    if (!PrepareFamilyTable(app, w, h, seed, true))
        return false;
    const TShellDialogs& s = ShellDialogs();
    const TGameDialogIds& ids = GameDialogs(gameType);
    // Tested before the first click, since the clicks below need a main menu, a button for this
    // game and an options dialog to end at.
    if (s.mainMenu <= 0 || GameMenuButton(gameType) <= 0 || ids.optionsDialog <= 0)
        return false;
    app.ActivateDialog(s.mainMenu);
    app.ClickElement(s.mainMenu, GameMenuButton(gameType));
    app.ClickElement(s.gameMenu, s.gameMenuNew);
    app.ClickElement(s.newGameMenu, s.newGameSingle);
    // The clicks report nothing here, so the active dialog shows whether the menu path arrived; if
    // it did not, no seat count is set and no game is started.
    if (app.dlg.active != ids.optionsDialog)
        return false;
    // The seat-count list's first entry is two seats.
    if (seats > 0 && ids.playerCountList > 0)
        app.SetTopIndex(ids.optionsDialog, ids.playerCountList, seats - 1);
    app.ClickElement(ids.optionsDialog, ids.startButton);
    app.LayoutChanged();
    return true;
}

bool OpenLessonTable(Tglapp& app, int w, int h, bool resized) {
    if (!OpenMainFormDisplay(app, w, h))
        return false;
    if (resized) {
        app.ResizeHook();
        app.SetView(w, h);
    }
    LoadPresetsWithoutState(app);
    TableServices().View = [] { return static_cast<int>(vwSide); };
    InstallTableEngine();
    RegisterGames();
    LoadSceneEnvironment(app, 1, 1);
    return true;
}

void CloseFamilyTable() {
    InstantFlights = false;
    // Takes the fixed seed's hook out of the controller services, so that later games are not tied
    // to this test's seed.
    CtlServices().SeedFromClock = nullptr;
    SceneOptions() = TSceneOptions();
    TableServices() = TTableServices();
    cg.Reset();
    ClearTable();
}

namespace {
int RunToSeatOnesPromptWith(Tglapp& app, FakeClock& clock, int frames, bool drawnOnChange) {
    for (int i = 0; i < frames; ++i) {
        // The i > 0 makes at least one frame run, so a prompt left open from before the call is
        // not returned at once. The look comes before each frame: with 3000 frames the last look
        // follows 2999 of them, 119960 ms on the clock.
        if (cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 && FlightsInProgress == 0 && i > 0)
            return cg.gs.prompt.code;
        // The clock moves before the frame is raised, so that the frame already sees the new time.
        clock.Advance(40);
        if (drawnOnChange)
            FrameDrawnOnChange(app);
        else
            app.Raise(evFrame, -2);
        ProgramWorkerThrough();
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, hence the 0 for the
    // caller.
    ADD_FAILURE() << "no prompt for seat 1 (phase " << int(cg.gs.phase) << ", step " << cg.gs.step << ")";
    return 0;
}
}  // namespace

int RunToSeatOnesPrompt(Tglapp& app, FakeClock& clock, int frames) {
    return RunToSeatOnesPromptWith(app, clock, frames, false);
}

int RunToSeatOnesPromptDrawnOnChange(Tglapp& app, FakeClock& clock, int frames) {
    return RunToSeatOnesPromptWith(app, clock, frames, true);
}

// Writes the question straight into the prompt record instead of letting the game build one. Only
// the texts and their count are set here, not the answer codes, so OfferedAnswer is no guide to
// these answers.
void AskSeatOne(Tglapp& app, FakeClock& clock, const std::vector<std::string>& answers) {
    TPromptRecord& q = cg.gs.prompt;
    q.questionOpen = 1;
    q.answerCount = static_cast<int>(answers.size());
    q.texts[0].clear();
    // Text 0 is the heading, cleared above, so answers start at 1: {"Ja", "Nein"} become texts[1]
    // "!Ja" and texts[2] "!Nein".
    for (size_t k = 0; k < answers.size(); ++k)
        q.texts[static_cast<int>(k) + 1] = "!" + answers[k];
    cg.ShowActionPanel(true, false);
    app.OpenDialog(ShellDialogIds().actionPanel);
    SettleFades(app, clock);
}

int OfferedAnswer(int code) {
    const TPromptRecord& q = cg.gs.prompt;
    // Answers count from 1, which leaves 0 free to mean none; the 8 bounds the search even if the
    // count is larger. With a code given twice, the lower button wins.
    for (int i = 1; i <= q.answerCount && i <= 8; ++i)
        if (q.codes[i] == code)
            return i;
    return 0;
}

bool PlayFirstAllowedCard() {
    for (int i = 1; i <= spi(1).anzahl; ++i)
        if (GameCardSelectable(spi(1).slot(i))) {
            // The move names the card by its place i in the hand, counted from 1, while the test
            // above looks at the card in that slot. True means that the move was submitted.
            cg.SubmitMove(mkPlayCard, 0, i, nullptr, false, false);
            return true;
        }
    return false;
}

void UndrawnFrame(Tglapp& app, FakeClock& clock, int ms) {
    clock.Advance(ms);
    // The flag is saved and put back rather than cleared, so a caller that already defers the
    // scene keeps its setting.
    const bool deferred = app.redraw.sceneDeferred;
    app.redraw.sceneDeferred = true;
    app.Raise(evFrame, -2);
    app.redraw.sceneDeferred = deferred;
}

void FrameDrawnOnChange(Tglapp& app) {
    // The frame's work runs first with the scene held back, because only its result tells whether
    // the picture changed and the separate drawing below is due.
    const bool deferred = app.redraw.sceneDeferred;
    app.redraw.sceneDeferred = true;
    app.Raise(evFrame, -2);
    app.redraw.sceneDeferred = deferred;
    // The digest compares the picture with the last one drawn only while drawing on change is on;
    // otherwise every frame counts as changed.
    const bool onChange = app.redraw.onChange;
    app.redraw.onChange = true;
    const bool changed = app.FrameNeedsDrawing();
    app.redraw.onChange = onChange;
    if (!changed)
        return;
    app.Raise(evDrawScene, -2);
    // Recorded after the drawing, so the next call compares with this picture; with the old digest
    // kept, an unchanged frame would count as changed again.
    app.redraw.drawnDigest = app.PictureDigest();
    app.redraw.marked = false;
}

std::vector<std::string> ListCells(Tglapp& app, int dialog, int list) {
    std::vector<std::string> cells;
    for (int k = 1; k <= app.Dialog(dialog)->El(list).Stringscount; ++k)
        cells.push_back(app.GetListString(dialog, list, k));
    return cells;
}

void RefillList(Tglapp& app, int dialog, int list, const std::vector<std::string>& cells, int topIndex) {
    app.ClearList(dialog, list, true);
    // AddString takes a list but no dialog, so the dialog has to be made current first; it stays
    // current afterwards.
    app.SetCurrentDialog(dialog);
    for (const std::string& cell : cells)
        app.AddString(list, cell, 0);
    app.SetTopIndex(dialog, list, topIndex);
}

void AskZurizudToLayCards(Tglapp& app) {
    // Replaces the game's own prompt builder. The function holds app by reference, so app must
    // outlive every use of this entry. The heading is written after SetQuestion, and the code
    // passed to ShowPrompt below ends up in the prompt record.
    GameEntries(gtCanasta).BuildPrompt = [&app](int code) {
        SetQuestion({{"!Auslegen", 82}, {"!Neu beginnen", 83}, {"!Fertig", 37}});
        cg.gs.prompt.texts[0] = "!" + app.GetFragment("f_canasta_bitte_legen1");
        cg.gs.prompt.code = code;
        return true;
    };
    // Seat 1 must be a local player and the one to move before the prompt is shown, as the
    // question is asked of it.
    cg.SetSeatKind(1, skLocal);
    cg.gs.akspieler = 1;
    cg.ShowPrompt(82);
}

void ExpectLabelInsideAndOnScreen(const TDrawnLabel& d, int w, int h) {
    // Only the left and right edges of the text are held against the box, with one pixel of slack;
    // the box itself gets no slack against the screen.
    EXPECT_GE(d.textBox[0], d.box[0] - 1);
    EXPECT_LE(d.textBox[2], d.box[2] + 1);
    EXPECT_GE(d.box[0], 0);
    EXPECT_GE(d.box[1], 0);
    EXPECT_LE(d.box[2], w);
    EXPECT_LE(d.box[3], h);
}

std::vector<unsigned char> DrawnTable(int w, int h, bool gui, const char* shots, const std::string& name) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    RenderScene(5, false);
    if (gui)
        if (TQLXApplication* app = QLXApp())
            app->DrawGui();
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3);
    // Rows are packed without padding, as px has exactly w * 3 bytes for each. With OpenGL's
    // default alignment of 4, a width of 1022 would make rows of 3068 bytes instead of 3066 and
    // write past the end of px.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    if (const char* dir = shots ? std::getenv(shots) : nullptr)
        WriteFrameImage(std::string(dir) + "/" + name + ".png", w, h);
    return px;
}

ScreenBox CardScreenBox(int pile, int index) {
    // Starts inside out, so the first corner sets all four sides. Minimum and maximum over the
    // four corners are needed because a turned card's u = 0, v = 0 corner need not be its top left
    // on the screen.
    ScreenBox b{1e9, 1e9, -1e9, -1e9};
    for (float u : {0.0f, 1.0f})
        for (float v : {0.0f, 1.0f}) {
            double x = 0, y = 0;
            EXPECT_TRUE(CardScreenPoint(pile, index, u, v, x, y)) << "pile " << pile << ", card " << index;
            b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
        }
    return b;
}

// The screen box around a chip stack's present chips (empty: x0 above x1).
ScreenBox StackScreenBox(int stack, int h) {
    ScreenBox b{1e9, 1e9, -1e9, -1e9};
    // Chosen before any chip is measured, so that poses and projection refer to the scene; the
    // plane is not set back afterwards.
    SetChipPlane(dpScene);
    for (int type = 0; type < kChipTypes; ++type) {
        const TChipPile& pile = ChipPile(stack, type);
        for (int slot = 0; slot < pile.count; ++slot) {
            const TChip& chip = pile.chips[static_cast<size_t>(slot)];
            if (chip.state != csPresent)
                continue;
            TChipImage images[2];
            ChipImages(chip, images);
            const TChipPose& p = images[0].pose;
            float r = 0, height = 0;
            // Fills in r and height. The marker is measured as a non-euro chip even while euro
            // chips are in use.
            ChipModelSize(chip.type, UseEuroChips() && chip.type != kChipMarker, ChipScale(), r, height);
            // Projects the eight corners of the upright block around the chip, 2 x 2 x 2. The
            // block encloses the round chip, so the box may reach a little beyond the drawn edge.
            for (float dx : {-r, r})
                for (float dy : {-r, r})
                    for (float dz : {0.0f, height}) {
                        double x = 0, y = 0;
                        if (!ProjectToWindow(p.x + dx, p.y + dy, p.z + dz, x, y))
                            continue;
                        // Window rows count from the bottom, screen boxes from the top: with h =
                        // 720, a y of 100 becomes 620.
                        y = h - y;
                        b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
                    }
        }
    }
    return b;
}

ScreenBox DialogElementBox(Tglapp& app, int dialog, int element, int minHeight) {
    const TQLXDialog* d = app.Dialog(dialog);
    const TQLXElement* e = app.Element(dialog, element);
    // Dialogs are laid out on an 808 x 608 design screen, stretched to the window.
    const double sx = app.viewportWidth / 808.0, sy = app.viewportHeight / 608.0;
    const int h = std::max<int>(e->height, minHeight);
    // An element's place is relative to its dialog, so both are added before scaling. In a
    // viewport 1616 wide sx is 2: a dialog at 100 with an element at 10 gives x0 = 220.
    return {(d->x + e->x) * sx, (d->y + e->y) * sy, (d->x + e->x + e->width) * sx, (d->y + e->y + h) * sy};
}

std::string BoxText(const ScreenBox& b) {
    // The conversion to int cuts the fraction off, so 10.9 prints as 10; the 1e9 of an empty box
    // still fits an int.
    return std::to_string(int(b[0])) + "," + std::to_string(int(b[1])) + " - " + std::to_string(int(b[2])) + "," +
           std::to_string(int(b[3]));
}

ScreenQuad CardOutline(int pile, int index, float inset) {
    ScreenQuad q{};
    // The corners run around the card, not row by row, because InsideQuad takes each one and the
    // next as an edge; row order would cross the outline over itself.
    const float uv[4][2] = {{inset, inset}, {1 - inset, inset}, {1 - inset, 1 - inset}, {inset, 1 - inset}};
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(CardScreenPoint(pile, index, uv[k][0], uv[k][1], q[k][0], q[k][1]));
    return q;
}

// Of the pixels inside a card's outline (w x h RGB rows from the bottom), the share that is white: the
// ground of a face (a third or more even of a picture card's), hardly any of the red back.
double WhiteShare(const std::vector<unsigned char>& px, int w, int h, int pile, int index) {
    // An inset of 0.15 keeps the middle 70 per cent of each side, about half the card's area, so
    // its rim and rounded corners stay out of the count.
    const ScreenQuad q = CardOutline(pile, index, 0.15f);
    long inside = 0, white = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!InsideQuad(q, x + 0.5, y + 0.5))
                continue;
            // y counts from the top but px starts with the bottom row, so y = 0 reads row h - 1.
            const unsigned char* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 3];
            ++inside;
            white += p[0] > 170 && p[1] > 170 && p[2] > 170;
        }
    EXPECT_GT(inside, 100) << "pile " << pile << "'s card " << index << " lies on the screen";
    // The expectation above does not stop the function, so a card without a pixel on the screen
    // still gets here and must not divide by zero.
    return inside > 0 ? static_cast<double>(white) / inside : 0;
}

// Both pictures must be w x h RGB of the same view, one with the hand and one without; their sizes
// are not checked.
THandShows HandPixelsShown(const std::vector<unsigned char>& with, const std::vector<unsigned char>& without, int w,
                           int h, const std::function<bool(double x, double y)>& inHand,
                           const std::vector<std::array<float, 4>>& labels) {
    THandShows r;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!inHand(x + 0.5, y + 0.5))
                continue;
            bool label = false;
            // Label boxes are x0, y0, x1, y1 from the top left, like x and y here. Pixels under a
            // label are left out of both counts, neither shown nor hidden.
            for (const auto& b : labels)
                label = label || (x >= b[0] - 2 && x <= b[2] + 2 && y >= b[1] - 2 && y <= b[3] + 2);
            if (label)
                continue;
            ++r.inside;
            const size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 3;
            const int d = std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) +
                          std::abs(with[i + 2] - without[i + 2]);
            // The three channel differences are summed, 0 to 765, and small ones count as no
            // change: 8 + 8 + 8 = 24 is still hidden, 9 + 8 + 8 = 25 shows the hand.
            if (d <= 24) {
                ++r.hidden;
                // y grows downwards, so the largest y is the lowest row.
                r.lowestHidden = std::max(r.lowestHidden, double(y));
            }
        }
    return r;
}
