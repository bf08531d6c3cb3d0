#include "tests/looks/tablefixture.h"

#include <gtest/gtest.h>

#include <string>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/prompt.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "table/glu_labels.h"
#include "tests/scene/midgame.h"
#include "tests/support/fakes.h"

bool OpenMainFormDisplay(Tglapp& app, int w, int h) {
    app.InitDisplay(w, h, false);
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

bool OpenZurizudTable(Tglapp& app, int w, int h, int players) {
    if (!OpenMainFormDisplay(app, w, h))
        return false;
    TableServices().View = [] { return static_cast<int>(vwSide); };
    RegisterGames();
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
    SceneOptions() = TSceneOptions();
    TableServices() = TTableServices();
    SeatLabelHooks() = TSeatLabelHooks();
    cg.Reset();
    ClearTable();
}

bool OpenFamilyTable(Tglapp& app, int w, int h, int gameType, uint32_t seed, int seats) {
    if (!OpenMainFormDisplay(app, w, h))
        return false;
    app.ResizeHook();
    app.SetView(w, h);
    for (int i = 0; i < 60; ++i)
        OpponentNames().names[i] = "Name" + std::to_string(i);
    InstallTableEngine();
    RegisterGames();
    InstantFlights = true;
    SeedRandom(seed);
    LoadSceneEnvironment(app, 1, 1);
    const TGameDialogIds& ids = GameDialogs(gameType);
    if (ids.optionsDialog <= 0)
        return false;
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

void CloseFamilyTable() {
    InstantFlights = false;
    SceneOptions() = TSceneOptions();
    TableServices() = TTableServices();
    cg.Reset();
    ClearTable();
}

void AskZurizudToLayCards(Tglapp& app) {
    GameEntries(gtCanasta).BuildPrompt = [&app](int code) {
        SetQuestion({{"!Auslegen", 82}, {"!Neu beginnen", 83}, {"!Fertig", 37}});
        cg.gs.prompt.texts[0] = "!" + app.GetFragment("f_canasta_bitte_legen1");
        cg.gs.prompt.code = code;
        return true;
    };
    cg.SetSeatKind(1, skLocal);
    cg.gs.akspieler = 1;
    cg.ShowPrompt(82);
}

void ExpectLabelInsideAndOnScreen(const TDrawnLabel& d, int w, int h) {
    EXPECT_GE(d.textBox[0], d.box[0] - 1);
    EXPECT_LE(d.textBox[2], d.box[2] + 1);
    EXPECT_GE(d.box[0], 0);
    EXPECT_GE(d.box[1], 0);
    EXPECT_LE(d.box[2], w);
    EXPECT_LE(d.box[3], h);
}
