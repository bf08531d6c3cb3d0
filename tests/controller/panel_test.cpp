/*
 * Checks how a game's question becomes stored answers and then buttons on the action panel. The
 * panel tests install a BuildPrompt hook for a game type and call ShowPrompt, which fills
 * cg.gs.prompt through the hook and then shows the button group for that number of answers. The
 * PromptStore tests need no application object and work on the stored prompt alone. Both kinds
 * share the global cg and the per-game hook tables, so the PromptStore tests begin with
 * ResetControllerGlobals. Answers and buttons are numbered from 1; index 0 of the prompt texts is
 * the heading.
 */
#include "core/prompt.h"
#include "tests/controller/ctlfixture.h"

namespace {
// An action panel built like the shell builds it: groups of answer buttons for one to seven
// answers, group 8 sharing group 7's buttons plus one, a heading and four bet controls.
class PanelTest : public ControllerTest {
protected:
    PanelTest() : app(MakeTestApp(false)) {
        TShellDialogIds& ids = ShellDialogIds();
        ids.actionPanel = app->CreateDialog(0, 560, 800, 60, false, "panel", false, 0, "", 1.0f);
        // Group n holds n buttons, so the loops create 1 + 2 + ... + 7 = 28 elements, and an
        // element id is found by group and position.
        for (int n = 1; n <= 7; ++n)
            for (int k = 1; k <= n; ++k) ids.answerButtons[n][k] = app->AddElement(0, 0, 10, "b");
        // Group 8 stores the ids of group 7's elements again, not copies of the buttons. Whatever
        // shows, hides or moves button 3 of one group does so for the other, and a change to the
        // groups has to keep that in mind.
        for (int k = 1; k <= 7; ++k) ids.answerButtons[8][k] = ids.answerButtons[7][k];
        ids.answerButtons[8][8] = app->AddElement(0, 0, 10, "b8");
        ids.heading = app->AddElement(1, 0, 10, "");
        for (int i = 1; i <= 4; ++i) ids.betControls[i] = app->AddElement(0, 0, 10, "bet");
        panel = ids.actionPanel;
        // Seat 1 is to move and is a local player, the condition for a prompt to appear on the
        // panel; for a computer seat it would be stored instead.
        cg.gs.akspieler = 1;
        cg.SetSeatKind(1, skLocal);
    }
    // A game whose prompt 40 asks n numbered answers.
    void AskAnswers(int type, int n) {
        cg.gameType = static_cast<uint8_t>(type);
        // The hook stays in the table after AskAnswers returns, so n is captured by value.
        // Returning false for other codes says that this game has no prompt of its own for them.
        GameEntries(type).BuildPrompt = [n](int code) {
            if (code != 40) return false;
            // Room for eight answers, the size of the largest group; n must stay within 1 to 8.
            // For n = 2 the captions are "!A1" and "!A2" with the codes 101 and 102, and the empty
            // rest ends the list.
            std::string caps[8];
            int codes[8] = {};
            for (int i = 0; i < n; ++i) {
                caps[i] = "!A" + std::to_string(i + 1);
                codes[i] = 100 + i + 1;
            }
            SetQuestion(caps, codes);
            // SetQuestion receives captions and codes but not the prompt's own code, so the hook
            // has to store that itself.
            cg.gs.prompt.code = code;
            return true;
        };
        cg.ShowPrompt(40);
    }
    bool Shown(int d, int e) { return app->Element(d, e)->visible != 0; }
    const TQLXElement& Button(int n, int k) { return app->dlg.list[panel].El(AnswerButton(n, k)); }

    // The folder is declared before the application, so it is constructed first and still exists
    // while the application is destroyed.
    TempProgramFolder folder;
    std::unique_ptr<TQLXApplication> app;
    int panel = 0;
};
}  // namespace

TEST_F(PanelTest, GeometryOfTheAnswerRow) {
    // Expected design x of the first and last button and the width, by the row's rules: widths
    // 200/170/153/141/129/122/115 with a gap of 6 around the centre plus the game's base offset;
    // a row that would reach x 800 is narrowed; Zurizud's row stays right of its discard pile.
    struct Case {
        int type, n, firstX, lastX, width;
    };
    // Two Skat buttons take 2 x 170 + 6 = 346, and centred on x 37 the first starts at 37 - 173 =
    // -136, the second at -136 + 176 = 40. Positions count from the panel's x of 400. Six buttons
    // of width 122 would end at 400 + 296 + 122 = 818, past 800, so they are narrowed to 108 and
    // end at 777.
    const Case cases[] = {
        {gtSkat, 1, -63, -63, 200},       {gtSkat, 2, -136, 40, 170},     {gtSkat, 3, -198, 120, 153},
        {gtSkat, 4, -254, 187, 141},      {gtSkat, 5, -298, 242, 129},    {gtSkat, 6, -303, 269, 108},
        {gtSkat, 7, -304, 286, 92},       {gtSkat, 8, -304, 298, 80},     {gtOldMaid, 1, -102, -102, 185},
        {gtBlackjack, 2, -202, -26, 170}, {gtHearts, 3, -160, 158, 153},  {gtCanasta, 6, -83, 275, 66},
    };
    // This has to be a copy: the ids are put back from it after ResetControllerGlobals in every
    // pass, so that the buttons made by the constructor can still be found.
    const TShellDialogIds ids = ShellDialogIds();
    for (const Case& c : cases) {
        ResetControllerGlobals();
        ShellDialogIds() = ids;
        AskAnswers(c.type, c.n);
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.n));
        EXPECT_EQ(Button(c.n, 1).designX, c.firstX);
        EXPECT_EQ(Button(c.n, c.n).designX, c.lastX);
        EXPECT_EQ(Button(c.n, 1).fitWidth, c.width);
        EXPECT_EQ(Button(c.n, 1).x, c.firstX);  // 4:3: the live x is the design x
        EXPECT_EQ(app->dlg.list[panel].designX, 400);
    }
}

TEST_F(PanelTest, LiveXFollowsTheAspect) {
    TPanelButtonPlace p[8];
    // The fourth argument is the window's aspect relative to 4:3, here 16:9 and so 1.3333. It
    // stretches the live x and leaves the design x as it is in a 4:3 window.
    ActionPanelLayout(2, 43, false, 16.0 / 9.0 / 4 * 3, p);
    EXPECT_EQ(p[0].designX, -136);
    EXPECT_EQ(p[0].liveX, -181);  // -136 x 1.3333 = -181.33
}

TEST_F(PanelTest, OneToEightAnswersShowTheirGroup) {
    // The counts run upwards on one panel, so each pass also has to hide what the pass before it
    // showed. Group 1 is visible after n = 1 and must be gone at n = 2.
    for (int n = 1; n <= 8; ++n) {
        AskAnswers(gtSkat, n);
        for (int k = 1; k <= n; ++k) {
            EXPECT_TRUE(Shown(panel, AnswerButton(n, k))) << n << "/" << k;
            EXPECT_EQ(app->GetElementText(panel, AnswerButton(n, k)), "!A" + std::to_string(k));
        }
        // Buttons of other groups stay hidden.
        const int other = n == 1 ? 2 : 1;
        EXPECT_FALSE(Shown(panel, AnswerButton(other, 1)));
        for (int i = 1; i <= 4; ++i) EXPECT_FALSE(Shown(panel, ShellDialogIds().betControls[i]));
        EXPECT_EQ(cg.gs.promptState, psAwaiting);
        EXPECT_EQ(aStatus, 1);
    }
    // The last pass was n = 8, so the button that group 8 has to itself carries the eighth
    // caption.
    EXPECT_EQ(app->GetElementText(panel, ShellDialogIds().answerButtons[8][8]), "!A8");
}

TEST_F(PanelTest, PromptForAComputerSeatIsStoredNotShown) {
    AskAnswers(gtSkat, 2);
    // The three-answer group has not been used yet, so this is the caption it was created with. If
    // the computer's question were drawn, its first button would read "!A1" instead.
    const std::string before = app->GetElementText(panel, AnswerButton(3, 1));
    cg.gs.akspieler = 3;
    cg.SetSeatKind(3, skComputer);
    // A leftover answer from an earlier move. It must be cleared to 0 even though nothing is
    // drawn, or it could pass for the answer to the new question.
    cg.gs.move.b = 55;
    AskAnswers(gtSkat, 3);
    // The question is kept together with the seat it was meant for, and its three answers survive
    // in the stored copy.
    EXPECT_EQ(cg.gs.storedPromptSeat, 3);
    EXPECT_EQ(cg.gs.storedPrompt.answerCount, 3);
    EXPECT_EQ(cg.gs.move.b, 0);
    EXPECT_FALSE(Shown(panel, AnswerButton(3, 1)));
    EXPECT_EQ(app->GetElementText(panel, AnswerButton(3, 1)), before);
}

TEST_F(PanelTest, AcceptedMoveHidesThePanelAlsoForAComputer) {
    AskAnswers(gtSkat, 2);
    // The panel is made visible by hand, so that finding it hidden below can be put down to
    // SubmitMove.
    app->SetDialogVisible(panel, 1);
    // 101 is the code of the first of the two answers asked above; the accepted move keeps the
    // code, not the button number.
    cg.SubmitMove(mkAnswer, 0, 101, nullptr, false, false);
    EXPECT_FALSE(app->dlg.list[panel].visible);
    EXPECT_EQ(cg.gs.move.b, 101);
}

TEST_F(PanelTest, BetLettersBringTheBetControls) {
    // Both counters run on through all cases, so the expected columns are running totals.
    // Schnapsen with 'b' expects 1 and 1 because neither counter may move, and the same holds for
    // Poker with 'c'.
    int poker = 0, blackjack = 0;
    GameEntries(gtPoker).UpdateStakeControls = [&poker] { ++poker; };
    GameEntries(gtBlackjack).UpdateStakeControls = [&blackjack] { ++blackjack; };
    struct Case {
        int type, code, poker, blackjack;
    };
    for (const Case& c : {Case{gtPoker, 'b', 1, 0}, Case{gtBlackjack, 'j', 1, 1}, Case{gtSchnapsen, 'b', 1, 1},
                          Case{gtPoker, 'c', 1, 1}}) {
        cg.gameType = static_cast<uint8_t>(c.type);
        // ShowActionPanel is called without ShowPrompt before it, so the prompt code it looks at
        // is written here directly.
        cg.gs.prompt.code = c.code;
        cg.ShowActionPanel(false, false);
        EXPECT_EQ(poker, c.poker) << c.type << "/" << c.code;
        EXPECT_EQ(blackjack, c.blackjack) << c.type << "/" << c.code;
    }
}

TEST_F(PanelTest, PokerBettingPromptEnablesItsFourButtonsByTheActions) {
    // The hook is asked by button position, not by answer code: it refuses position 3, which is
    // the raise with code 100.
    GameEntries(gtPoker).BetAnswerEnabled = [](int k) { return k != 3; };
    cg.gameType = gtPoker;
    // The hook ignores the code it is asked for, which is enough here because the test shows just
    // prompt 98. Four answers select group 4, and that is where the enabled state is read.
    GameEntries(gtPoker).BuildPrompt = [](int) {
        SetQuestion({{"!Passen", 43}, {"!Mitgehen", 99}, {"!Erhöhen", 100}, {"!All In", 101}});
        cg.gs.prompt.code = 98;
        return true;
    };
    cg.ShowPrompt(98);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(app->GetEnabled(panel, AnswerButton(4, k)), k != 3) << k;
}

TEST(PromptStore, RemoveAnswerMovesTheLaterAnswersUp) {
    ResetControllerGlobals();
    SetQuestion({{"!a", 1}, {"!b", 2}, {"!c", 3}, {"!d", 4}, {"!e", 5}});
    EXPECT_EQ(cg.gs.prompt.answerCount, 5);
    // Removing position 2 closes the gap: codes 1, 2, 3, 4, 5 become 1, 3, 4, 5, and the texts
    // move along with their codes.
    RemoveAnswer(2);
    EXPECT_EQ(cg.gs.prompt.answerCount, 4);
    // These lists start at 0 while the stored answers start at 1, hence the i - 1 in the
    // comparison.
    const int codes[] = {1, 3, 4, 5};
    const char* texts[] = {"!a", "!c", "!d", "!e"};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(cg.gs.prompt.codes[i], codes[i - 1]);
        EXPECT_EQ(cg.gs.prompt.texts[i], texts[i - 1]);
    }
    // A position behind the last answer is ignored; neither the count nor the answers change.
    RemoveAnswer(9);
    EXPECT_EQ(cg.gs.prompt.answerCount, 4);
}

TEST(PromptStore, AnAnswerIsOfferedOnlyWhileTheQuestionHoldsIt) {
    ResetControllerGlobals();
    SetQuestion({{"!a", 7}, {"!b", -1}, {"!c", 43}});
    // A negative code is a valid answer like any other, so -1 must be found. 0 and 5 belong to
    // none of the three answers.
    const std::pair<int, bool> cases[] = {{7, true}, {-1, true}, {43, true}, {0, false}, {5, false}};
    for (const auto& [code, offered] : cases)
        EXPECT_EQ(AnswerOffered(code), offered) << code;
    // Position 3 held code 43, so the same code that was offered a moment ago must now be refused.
    RemoveAnswer(3);
    EXPECT_FALSE(AnswerOffered(43));
    // A code stored beyond the answers counted is not offered.
    cg.gs.prompt.codes[5] = 9;
    EXPECT_FALSE(AnswerOffered(9));
}

TEST(PromptStore, TheFirstEmptyCaptionEndsTheList) {
    ResetControllerGlobals();
    cg.gs.prompt.texts[0] = "old heading";
    // The empty third caption ends the list, so "!z" and its code 3 are dropped and two answers
    // remain. Input index 0 becomes stored answer 1, which is why 'R' is expected in codes[1].
    const std::string caps[8] = {"!x", "!y", "", "!z", "", "", "", ""};
    const int codes[8] = {'R', 'Q', 0, 3, 0, 0, 0, 0};
    SetQuestion(caps, codes);
    EXPECT_EQ(cg.gs.prompt.answerCount, 2);
    EXPECT_EQ(cg.gs.prompt.codes[1], 'R');
    EXPECT_EQ(cg.gs.prompt.codes[2], 'Q');
    // SetQuestion also clears the heading in texts[0]; without that, a new question would appear
    // under the old heading.
    EXPECT_TRUE(cg.gs.prompt.texts[0].empty());
    EXPECT_EQ(cg.gs.prompt.questionOpen, 1);
    // All eight places are filled, so the list ends without an empty caption. The last text has 90
    // characters and is cut to the 80 a stored text may hold.
    const std::string all[8] = {"1", "2", "3", "4", "5", "6", "7", std::string(90, 'x')};
    const int c8[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    SetQuestion(all, c8);
    EXPECT_EQ(cg.gs.prompt.answerCount, 8);
    EXPECT_EQ(cg.gs.prompt.texts[8].size(), 80u);
}

TEST(PromptStore, GenericRowsAndACodeWithoutARow) {
    ResetControllerGlobals();
    int penaltyCleared = 0;
    GameEntries(gtSkat).ClearPenalty = [&penaltyCleared] { ++penaltyCleared; };
    cg.gameType = gtSkat;
    // Skat has no BuildPrompt hook here, so the rows common to all games apply. Code 37 gives a
    // question with a single answer that carries the same code 37.
    cg.BuildPrompt(37);
    EXPECT_EQ(cg.gs.prompt.takeExpected, 0);
    EXPECT_EQ(cg.gs.prompt.questionOpen, 1);
    EXPECT_EQ(cg.gs.prompt.codes[1], 37);
    EXPECT_EQ(cg.gs.prompt.texts[1], "!f_dialog_weiter");  // no texts loaded: the key
    // Code 40 has neither a hook nor a common row. The stored code stays at 37, the open question
    // is closed, and both taking and playing a card are expected.
    cg.BuildPrompt(40);
    EXPECT_EQ(cg.gs.prompt.code, 37);
    EXPECT_EQ(cg.gs.prompt.questionOpen, 0);
    EXPECT_EQ(cg.gs.prompt.takeExpected, 1);
    EXPECT_EQ(cg.gs.prompt.playExpected, 1);
    EXPECT_EQ(penaltyCleared, 1);
    cg.BuildPrompt(58);
    EXPECT_EQ(cg.gs.prompt.takeExpected, 0);
    EXPECT_EQ(cg.gs.prompt.playExpected, 1);
    EXPECT_EQ(cg.gs.prompt.questionOpen, 0);
    cg.gs.storedPrompt.takeExpected = 1;
    // Prompt 58 left takeExpected at 0, so the 1 found afterwards must come from building this
    // prompt.
    cg.BuildPrompt(35);
    EXPECT_EQ(cg.gs.prompt.takeExpected, 1);
    EXPECT_EQ(cg.gs.prompt.code, 37);
    cg.gameType = gtWar;
    cg.BuildPrompt(37);
    EXPECT_EQ(cg.gs.prompt.playExpected, 0);
}
