// The main form's frame: a whole Zurizud match played by the computer on every seat through the
// frames, the hover pick's mouse cell, the raise of the hovered hand card, the answer preview of
// the question dialog and the lobby's speed rule.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/k12.h"
#include "core/results.h"
#include "games/canasta/canasta.h"
#include "games/games.h"
#include "shell/diagcreate.h"
#include "shell/env.h"
#include "shell/mainloop.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"

namespace {

void ResetGlobals() {
    ResetGameAndTableState();
    EnvServices() = TEnvServices();
    FrameState() = TFrameState();
    MenuButtonMode = 0;
    aStatus = asNone;
    Selcard = RaisedCard = 0;
    Ziehcard = PrevZiehcard = TPileIndex();
}

// The real main form, headless, with its dialogs built and Zurizud registered.
class FrameTest : public ::testing::Test {
protected:
    FrameTest() {
        ResetGlobals();
        SeedRandom(7);
        app = HeadlessMainForm();
    }
    ~FrameTest() override {
        app.reset();
        InstantFlights = false;
        ResetGlobals();
        TablePileHook = nullptr;
    }

    // A match of one round, started as the game's start button would.
    void StartMatch() {
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtCanasta, 0, false);
        cg.gs.can.settings.roundsLimit = 1;
        cg.gs.can.settings.pointsLimit = 0;
        cg.StartGame();
    }
    void Frame(bool nested = false) {
        clock.Advance(16);
        app->main(nested);
    }
    std::string LogicErrors() const {
        std::ifstream in(app->protocolFile);
        std::string line, bad;
        while (std::getline(in, line))
            if (line.find("Logikfehler") != std::string::npos)
                bad += line + "\n";
        return bad;
    }

    TempProgramFolder folder{true};
    FakeClock clock;
    RecordingMessageSink sink;
    std::unique_ptr<Tglapp> app;
};

TEST_F(FrameTest, TheComputerPlaysAWholeMatchForTheHumanToTheResultList) {
    StartMatch();
    app->input.AutoPlay() = 1;
    int seatOneTurns = 0, prevSeat = 0;
    long frames = 0;
    for (; frames < 300000 && MenuButtonMode != 2; ++frames) {
        Frame();
        if (cg.gs.akspieler == 1 && prevSeat != 1 && cg.gs.phase == 4)
            ++seatOneTurns;
        prevSeat = cg.gs.akspieler;
    }
    ASSERT_EQ(MenuButtonMode, 2) << "phase " << int(cg.gs.phase) << ", step " << cg.gs.step;
    EXPECT_GT(seatOneTurns, 1);
    EXPECT_EQ(cg.SeatKind(1), skComputer);
    EXPECT_EQ(cg.gs.matchOver, 1);
    EXPECT_EQ(cg.gs.roundCounter, 1);
    const int list = ShellDialogs().gameList;
    ASSERT_GT(list, 0);
    EXPECT_TRUE(app->Dialog(list)->visible);
    EXPECT_EQ(LogicErrors(), "");

    // Switched off, the seat is the human's again.
    app->input.AutoPlay() = 0;
    Frame();
    EXPECT_EQ(cg.SeatKind(1), skLocal);
}

TEST_F(FrameTest, NestedFramesNeverLetTheComputerMove) {
    StartMatch();
    app->input.AutoPlay() = 1;
    for (int i = 0; i < 50; ++i)
        Frame(true);
    EXPECT_EQ(cg.gs.phase, 0);
    Frame();
    EXPECT_GT(cg.gs.phase, 0);
}

// The display options as a player sets them, read into the environment.
void SetPace(Tglapp& app, int speed, int displayTime) {
    const TShellDialogs& d = ShellDialogs();
    app.SetTopIndex(d.display, d.speedList, speed);
    app.SetTopIndex(d.display, d.showTimeList, displayTime);
    loadenv(app, false);
}

TEST_F(FrameTest, TheGamesPaceFollowsTheDisplayOptions) {
    struct Case {
        int speed, displayTime;
        bool developer;
        float flight;
        int stepDelay, replyDelay;
    };
    const Case cases[] = {
        {3, 3, false, 10, 756, 1710},  // "Normal", "Normal"
        {1, 1, false, 3, 1620, 5040},  // "Sehr langsam", "Sehr lange"
        {6, 6, false, 32, 36, 90},     // "Blitzschnell", "Minimal"
        {6, 6, true, 6451613, 0, 0},   // the developer's instant flights without pauses
    };
    for (const Case& c : cases) {
        app->input.developerMode = c.developer ? 1 : 0;
        SetPace(*app, c.speed, c.displayTime);
        EXPECT_EQ(FlightServices().FlightSpeed(), c.flight) << c.speed;
        EXPECT_EQ(CtlServices().StepDelay(), c.stepDelay) << c.displayTime;
        EXPECT_EQ(CtlServices().ReplyDelay(), c.replyDelay) << c.displayTime;
    }
}

TEST_F(FrameTest, FastSimulationRunsAHundredTurnsAFrame) {
    // The developer's setting for it: instant flights and no pauses.
    app->input.developerMode = 1;
    SetPace(*app, 6, 6);
    StartMatch();
    app->input.AutoPlay() = 1;
    app->input.FastSimulation() = 1;
    long frames = 0;
    for (; frames < 3000 && MenuButtonMode != 2; ++frames)
        Frame();
    EXPECT_EQ(MenuButtonMode, 2);
    EXPECT_LT(frames, 3000);
    EXPECT_EQ(LogicErrors(), "");
}

TEST(MouseCell, WideWindowsDoNotFoldOntoTheRowsBelow) {
    TFrameState st;
    // Below 40 frames per second a resting mouse is not picked again.
    struct Step {
        int x, y;
        bool due;
    };
    const Step steps[] = {
        {0, 2, true},     // cell (0, 1)
        {128, 0, true},   // cell (64, 0): one number of both would be 64 for either
        {129, 1, false},  // the same 2 x 2 cell
        {300, 0, true},  {0, 4, true}, {0, 5, false},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(HoverPickDue(st, s.x, s.y, 30, 1), s.due) << s.x << "," << s.y;
        ++st.frameCounter;
    }
    // At 40 or more a resting mouse is picked again, at the divided rate.
    EXPECT_TRUE(HoverPickDue(st, 0, 5, 50, 1));
    st.frameCounter = 3;
    EXPECT_FALSE(HoverPickDue(st, 10, 5, 50, 2));
}

class HoverTest : public FrameTest {
protected:
    // A game without rules of its own (Poker's slot has no table hooks): every hand card may be chosen.
    void LayHand(int n) {
        cg.gameType = gtPoker;
        MenuButtonMode = 1;
        for (int i = 1; i <= n; ++i)
            spi(1).slot(i).karte = makek(i, 1);
        spi(1).anzahl = n;
        aStatus = asWaiting;
    }
    static bool Up(int i) {
        const TCardSlot& s = spi(1).slot(i);
        return s.bewegt && s.animart == 1 && s.hubphase != 1;
    }
};

TEST_F(HoverTest, TheHoveredHandCardRisesAndSinksWhenTheMouseLeaves) {
    LayHand(5);
    Selcard = 3;
    app->checkupdownmoves(false);
    EXPECT_TRUE(Up(3));
    EXPECT_EQ(RaisedCard, 3);
    // The mouse moves on to the next card: the first sinks, the next rises.
    Selcard = 4;
    app->checkupdownmoves(false);
    EXPECT_FALSE(Up(3));
    EXPECT_TRUE(Up(4));
    // The mouse leaves the hand.
    Selcard = 0;
    app->checkupdownmoves(false);
    EXPECT_FALSE(Up(4));
    EXPECT_EQ(RaisedCard, 0);
}

TEST_F(HoverTest, NoHoverRaiseWhileCardsAreChosenOrFly) {
    LayHand(5);
    // In selection mode a raised card is a chosen card.
    cg.gs.prompt.selectionMode = 1;
    Selcard = 2;
    app->checkupdownmoves(false);
    EXPECT_FALSE(Up(2));
    cg.gs.prompt.selectionMode = 0;
    Selcard = 3;
    app->checkupdownmoves(false);
    EXPECT_TRUE(Up(3));
    // Cards fly: the hover is cleared and the raised card sinks.
    aStatus = asAnimation;
    app->checkupdownmoves(false);
    EXPECT_FALSE(Up(3));
    EXPECT_EQ(Selcard, 0);
    EXPECT_EQ(RaisedCard, 0);
}

TEST_F(HoverTest, ARoundsEndTableTakesNoPick) {
    LayHand(5);
    MenuButtonMode = 2;
    Selcard = 4;
    FrameState().prevMouseCell = TMouseCell{-5, -5};
    app->main(false);
    EXPECT_EQ(Selcard, 0);
    EXPECT_FALSE(Up(4));
}

TEST_F(FrameTest, AnAnswerUnderTheMouseIsPreviewedWithItsOption) {
    int code = 0, option = 0, calls = 0;
    GameEntries(gtSkat).AnswerPreview = [&](int c, int o) {
        code = c;
        option = o;
        ++calls;
    };
    cg.gameType = gtSkat;
    cg.gs.prompt.code = '7';
    cg.gs.prompt.codes[2] = 11;
    cg.gs.prompt.codes[3] = 12;
    const int panel = ShellDialogIds().actionPanel;
    ASSERT_GT(panel, 0);
    // The second answer's button in the layouts of two and of five answers.
    for (int n : {2, 5}) {
        const int before = calls;
        app->input.mouseOverCallback(panel, AnswerButton(n, 2));
        EXPECT_EQ(calls, before + 1);
        EXPECT_EQ(code, '7');
        EXPECT_EQ(option, 11);
    }
    app->input.mouseOverCallback(panel, AnswerButton(4, 3));
    EXPECT_EQ(option, 12);
    // Another dialog or a game without a preview shows nothing.
    const int before = calls;
    app->input.mouseOverCallback(ShellDialogs().gameRunMenu, AnswerButton(2, 2));
    cg.gameType = gtCanasta;
    app->input.mouseOverCallback(panel, AnswerButton(2, 2));
    EXPECT_EQ(calls, before);
}

TEST_F(FrameTest, EnterInTheLanGamesDialogActivatesItsList) {
    const TShellDialogs& s = ShellDialogs();
    std::vector<std::pair<int, int>> events;
    const auto sink = app->OnEvent;
    app->OnEvent = [&](int id, int param) {
        if (id > 0)
            events.emplace_back(id, param);
        sink(id, param);
    };
    app->main(false);
    EXPECT_FALSE(app->input.enterKeyHandler);
    app->dlg.active = s.netGames;
    app->main(false);
    ASSERT_TRUE(app->input.enterKeyHandler);
    app->input.enterKeyHandler(s.netGames, 0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(s.netGames, s.netGamesList));
    app->dlg.active = s.gameMenu;
    app->main(false);
    EXPECT_FALSE(app->input.enterKeyHandler);
    app->OnEvent = sink;
}

TEST_F(FrameTest, TheLobbySpeedDigitStopsAtTheFastestEntry) {
    struct Case {
        int digit, speed;
    };
    for (const Case& c : {Case{0, 2}, Case{4, 4}, Case{6, 6}, Case{7, 6}, Case{9, 6}}) {
        EnvServices().LobbySpeedDigit = [&] { return c.digit; };
        env.cardSpeed = 2;
        EnvServices().ReadDisplayDialog = [](TEnvChoices& ch) {
            ch.cardSpeed = 2;
            return true;
        };
        loadenv(*app, false);
        EXPECT_EQ(env.cardSpeed, c.speed) << c.digit;
        EXPECT_EQ(env.flightSpeed, EnvTimes(c.speed, env.displayTime, cg.gameType, false).flightSpeed) << c.digit;
    }
}

}  // namespace
