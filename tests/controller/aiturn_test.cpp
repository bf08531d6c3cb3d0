/*
 * Drives the controller's per-frame AITurn with a fake clock and a recording game, and checks when
 * the computer answers a prompt and when the game's own step may follow. A test puts prompt, seat,
 * bubble or service state into the shared cg, calls AITurn, and reads the order of the recorded
 * names in calls. The recorded AIMove answers through SubmitMove, which closes the prompt and so
 * lets FrameStep run in the same call. Waits are measured on the fake clock, so start ticks have
 * to be set before it is advanced.
 */
#include "tests/controller/ctlfixture.h"

namespace {
class AITurnTest : public ControllerTest {
protected:
    AITurnTest() {
        InstallRecordingGame(gtSkat);
        cg.gameType = gtSkat;
        // The base constructor has just reset cg, so the step tick is set here; waits and elapsed
        // time then count from the test's start.
        cg.gs.lastStepTick = static_cast<int32_t>(clock.Now());
    }
    // Seat 2, a computer, owes an answer.
    void PromptForComputer() {
        // Both the seat kind and the open prompt are needed: with a local or remote seat, or with
        // no prompt awaiting, AIMove isn't called.
        cg.gs.akspieler = 2;
        cg.SetSeatKind(2, skComputer);
        cg.gs.promptState = psAwaiting;
    }
};
}  // namespace

TEST_F(AITurnTest, ComputerMovesThenTheGameStepRunsInTheSameFrame) {
    PromptForComputer();
    cg.AITurn();
    EXPECT_EQ(calls, (std::vector<std::string>{"AIMove", "FrameStep"}));
    EXPECT_EQ(cg.gs.promptState, psIdle);
}

TEST_F(AITurnTest, StepDelayHoldsTheComputerBack) {
    CtlServices().StepDelay = [] { return 500; };
    PromptForComputer();
    // One tick short of 500 holds the move back, and the 500th releases it. The refused call in
    // between must not restart the wait, or one more tick wouldn't be enough.
    clock.Advance(499);
    cg.AITurn();
    EXPECT_TRUE(calls.empty());
    clock.Advance(1);
    cg.AITurn();
    EXPECT_EQ(calls, (std::vector<std::string>{"AIMove", "FrameStep"}));
}

TEST_F(AITurnTest, LocalSeatWaitsTwiceTheReplyDelayAfterThePanel) {
    CtlServices().ReplyDelay = [] { return 300; };
    cg.gs.akspieler = 1;
    cg.SetSeatKind(1, skComputer);
    cg.gs.promptState = psAwaiting;
    // Seat 1 waits from this tick for 2 * 300 = 600: nothing happens at 599, the move comes at
    // 600.
    ActionPanelShownTick = static_cast<int32_t>(clock.Now());
    clock.Advance(599);
    cg.AITurn();
    EXPECT_TRUE(calls.empty());
    clock.Advance(1);
    cg.AITurn();
    EXPECT_EQ(calls.front(), "AIMove");
}

TEST_F(AITurnTest, NoComputerMoveForALocalOrRemoteSeatOrWhenSwitchedOff) {
    cg.gs.akspieler = 2;
    cg.gs.promptState = psAwaiting;
    for (uint8_t kind : {skLocal, skRemote}) {
        cg.SetSeatKind(2, kind);
        cg.AITurn();
    }
    cg.SetSeatKind(2, skComputer);
    // The seat is a computer again by now, so this switch alone holds the move back.
    cg.gs.computerOff = 1;
    cg.AITurn();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(cg.gs.promptState, psAwaiting);
}

TEST_F(AITurnTest, EachBlockingConditionStopsTheGameStep) {
    struct Case {
        const char* name;
        std::function<void()> block;
    };
    const std::vector<Case> cases = {
        {"prompt open", [] { cg.gs.promptState = psAwaiting; }},
        {"voice", [] { CtlServices().VoiceBusy = [](int) { return 1; }; }},
        {"bubble",
         [this] {
             cg.gs.bubbles[3].state = kBubbleArmed;
             // Read when block() runs, not when the table is built; the clock then stands still,
             // so the 1000 can't run out before AITurn.
             cg.gs.bubbles[3].startTick = static_cast<int32_t>(clock.Now());
             cg.gs.bubbles[3].displayTime = 1000;
         }},
        {"pending removal", [] { cg.gs.removal = {3, 1, 2}; }},
        {"round over", [] { MenuButtonMode = 2; }},
        {"chips", [] { CtlServices().ChipsIdle = [] { return false; }; }},
        {"tutorial gate",
         [] {
             cg.gs.tutorial = 1;
             CtlServices().TutorialGate = [] { return false; };
         }},
    };
    for (const Case& c : cases) {
        // Clears the previous case's blocker, which would otherwise hide a condition that no
        // longer works. The reset also empties the game slots, hence the new installation.
        ResetControllerGlobals();
        InstallRecordingGame(gtSkat);
        cg.gameType = gtSkat;
        calls.clear();
        c.block();
        cg.AITurn();
        EXPECT_TRUE(calls.empty()) << c.name;
    }
}

TEST_F(AITurnTest, PauseStopsTheGameStep) {
    TempProgramFolder folder;
    auto app = MakeTestApp(false);
    app->pause = 1;
    cg.AITurn();
    EXPECT_TRUE(calls.empty());
    app->pause = 0;
    cg.AITurn();
    EXPECT_EQ(calls, (std::vector<std::string>{"FrameStep"}));
}

TEST_F(AITurnTest, BubbleEndsAfterItsTimeAndHidesItsElement) {
    TempProgramFolder folder;
    auto app = MakeTestApp(false);
    const int d = app->CreateDialog(0, 0, 100, 100, false, "bubbles", false, 0, "", 1.0f);
    const int e = app->AddElement(1, 0, 0, "Hallo");
    app->SetVisible(d, e, true);
    TBubbleTimer& t = cg.gs.bubbles[2];
    t = {kBubbleArmed, static_cast<int32_t>(clock.Now()), 800, static_cast<int16_t>(d), static_cast<int16_t>(e)};
    // A bubble still shows at exactly its display time and ends one tick later, at 801, unlike the
    // step delay, which is over on its last tick. The step runs in the call that ends the bubble.
    clock.Advance(800);
    cg.AITurn();
    EXPECT_EQ(cg.gs.bubbleShowing, kBubbleArmed);
    EXPECT_TRUE(calls.empty());
    clock.Advance(1);
    cg.AITurn();
    EXPECT_EQ(t.state, 0);
    EXPECT_EQ(app->Element(d, e)->visible, 0);
    EXPECT_EQ(cg.gs.bubbleShowing, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"FrameStep"}));
}

TEST_F(AITurnTest, StepTicksAndElapsedTime) {
    clock.Advance(250);
    cg.AITurn();
    EXPECT_EQ(cg.gs.elapsed, 250);
    EXPECT_EQ(cg.gs.lastStepTick, static_cast<int32_t>(clock.Now()));
}

TEST_F(AITurnTest, VariantTypesNeverRun) {
    for (int t : {int(gtSechsundsechzig), int(gtSiebzehnUndVier), int(gtGinRummy), 18}) {
        cg.gameType = static_cast<uint8_t>(t);
        cg.AITurn();
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(AITurnTest, PileRecordsAreCopiedForTheComputerAndBackExceptInSkat) {
    TablePile(3).anzahl = 1;
    TablePile(3).slot(1).karte = makek(rkAce, suClubs);
    for (uint8_t type : {gtSkat, gtDoppelkopf}) {
        InstallRecordingGame(type);
        cg.gameType = type;
        // Replaces the recording entry, so it must submit an answer itself. It sees the ace in
        // cg.piles and changes it to a ten; only Doppelkopf's ten reaches TablePile, while Skat's
        // table keeps the ace.
        GameEntries(type).AIMove = [] {
            EXPECT_EQ(cg.piles[3].k(1), makek(rkAce, suClubs));
            cg.piles[3].k(1) = makek(rkTen, suHearts);
            cg.SubmitMove(mkAnswer, 0, 1, nullptr, false, false);
        };
        PromptForComputer();
        cg.AITurn();
        const TKarte expected = type == gtSkat ? makek(rkAce, suClubs) : makek(rkTen, suHearts);
        EXPECT_EQ(TablePile(3).slot(1).karte, expected) << int(type);
        TablePile(3).slot(1).karte = makek(rkAce, suClubs);
    }
}

TEST_F(AITurnTest, RegistryObjectMovesBeforeTheGamesOwnPlayer) {
    struct Fake : TAbstractCardAIImpl {
        explicit Fake(std::vector<std::string>* c) : TAbstractCardAIImpl("fake", gtSkat), calls(c) {}
        void Cleanup() override {}
        void MakeMove() override {
            calls->push_back("registry");
            cg.SubmitMove(mkAnswer, 0, 1, nullptr, false, false);
        }
        // Points into the fixture, so the object must not move after the test's fixture is gone.
        std::vector<std::string>* calls;
    };
    CardAIFactory(gtSkat).create = [this] { return std::make_unique<Fake>(&calls); };
    // Has to follow the factory's assignment. The fake's answer closes the prompt, so the game's
    // own AIMove is missing from the calls.
    CreateCardAIs();
    PromptForComputer();
    cg.AITurn();
    EXPECT_EQ(calls, (std::vector<std::string>{"registry", "FrameStep"}));
}

TEST_F(AITurnTest, RemovePlayedCardClosesTheGapOnlyForThePendingCard) {
    TSpieler& p = TablePile(2);
    p.anzahl = 3;
    p.slot(1).karte = makek(rkSeven, suClubs);
    p.slot(2).karte = makek(0, suClubs);
    p.slot(3).karte = makek(rkAce, suHearts);
    cg.gs.removal = {3, 2, 2};
    // Slot 1 isn't the pending one, so count and flag stay. The matching call below drops slot 2:
    // the count goes from 3 to 2, the ace moves from slot 3 to 2, and the pending record is
    // cleared.
    cg.RemovePlayedCard(2, 1);
    EXPECT_EQ(p.anzahl, 3);
    EXPECT_EQ(cg.gs.removal.flag, 3);
    cg.RemovePlayedCard(2, 2);
    EXPECT_EQ(p.anzahl, 2);
    EXPECT_EQ(p.slot(2).karte.rank, rkAce);
    EXPECT_EQ(cg.gs.removal.flag, 0);
    EXPECT_EQ(cg.gs.removal.pile, 0);
}
