// What a player sees of Jass's table in the real main form, drawn offscreen at the window sizes the
// program is played at: the turn marker stands beside the seat on turn alone (the markers of the
// seats that played before stayed on the table), where the player sees it: beside its name, clear
// of the hand (at the name plate's origin it lay under the seat's cards); when the turn passes, no
// frame shows two seats' markers. The answers stand clear of the hand, the trick and the player's
// name; the score board clear of the stock, of the cards dealt to the other seats, of the won cards
// and of the deal's result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/workers.h"
#include "framework/qlxrandom.h"
#include "games/trick/jass.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{960, 720}, {1280, 720}};

class JassLooksGL : public ::testing::TestWithParam<Size> {
protected:
    JassLooksGL() : folder(true), app(true) {}
    void SetUp() override {
        const Size s = GetParam();
        ASSERT_TRUE(OpenFamilyTable(app, s.w, s.h, gtJass, 7));
        TableServices().View = [] { return static_cast<int>(vwSide); };
        app.LayoutChanged();
    }
    void TearDown() override { CloseFamilyTable(); }
    // Seat 1 names the first suit offered, announces its best Weis and shows no further one, and
    // plays its first card allowed, until it is to play a card into a trick the others have begun,
    // after the first trick (so every other seat has been on turn before).
    void RunToSeatOnesCardInALaterTrick() {
        for (int k = 0; k < 60; ++k) {
            const int code = RunToSeatOnesPromptDrawnOnChange(app, clock);
            ASSERT_NE(code, 0);
            const TPromptRecord& q = cg.gs.prompt;
            const JassState& st = JassSt();
            if (code == kJassAskGame || code == kJassAskGamePushed) {
                Answer(q.codes[1]);  // the first suit; "Schieben" stands last
            } else if (code == kJassAskSlalom) {
                Answer(jgSlalomObenabe);
            } else if (code == kJassAskMoreWeis) {
                Answer(q.answerCount >= 1 && q.codes[1] > 0 ? int(q.codes[1]) : int(kJassNoMoreWeis));
            } else if (code == kJassAskWeis && q.answerCount >= 1 && q.codes[1] > 0) {
                Answer(q.codes[1]);
            } else {
                if (st.tricksDone >= 1 && st.trick.anz >= 1)
                    return;
                ASSERT_NO_FATAL_FAILURE(PlayFirstAllowed());
            }
        }
        FAIL() << "seat 1 never played into a later trick";
    }
    void Answer(int code) {
        const TPromptRecord& q = cg.gs.prompt;
        for (int i = 1; i <= q.answerCount && i <= 8; ++i)
            if (q.codes[i] == code) {
                cg.SubmitMove(mkAnswer, i, code, nullptr, false, false);
                return;
            }
        ADD_FAILURE() << "answer " << code << " not offered at prompt " << q.code;
    }
    void PlayFirstAllowed() {
        for (int i = 1; i <= spi(1).anzahl; ++i)
            if (GameCardSelectable(spi(1).slot(i))) {
                cg.SubmitMove(mkPlayCard, 0, i, nullptr, false, false);
                return;
            }
        FAIL() << "seat 1 may play no card";
    }
    // The score board's two lines on the screen.
    ScreenBox BoardBox() { return DialogElementBox(app, ShellDialogs().ipanel, ShellDialogIds().scoreBoard, 40); }
    bool BoardShown() {
        const int d = ShellDialogs().ipanel, e = ShellDialogIds().scoreBoard;
        const TQLXElement* el = app.Element(d, e);
        return el && (el->fade.direction != 0 ? el->fade.alpha > 0.0f : el->visible != 0);
    }
    // The board lies apart from every card of `pile`.
    void ExpectBoardClearOf(int pile, const char* what) {
        const ScreenBox board = BoardBox();
        for (int i = 1; i <= spi(pile).anzahl; ++i) {
            const ScreenBox c = CardScreenBox(pile, i);
            EXPECT_TRUE(BoxesApart(board, c)) << "the score board at " << BoxText(board) << " lies on " << what << "'s card "
                                         << i << " at " << BoxText(c);
        }
    }
    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

// The table as the program lays it out when started with its presets (the table's height, the
// room, the view): where the player sees the trick, the answers and the score board.
class JassLooksAsPlayed : public JassLooksGL {
protected:
    void SetUp() override {
        const Size s = GetParam();
        ASSERT_TRUE(OpenFamilyTable(app, s.w, s.h, gtJass, 7, 0, true));
        app.LayoutChanged();
        // The computer seats decide within the frame that asks them: on the worker a look-ahead
        // ends after as many frames as the machine's load allows, and the frames between change
        // where the cards fall (their random turns), so the table would differ from run to run.
        worker = cg.aiThread;
        cg.aiThread = nullptr;
    }
    void TearDown() override {
        cg.aiThread = worker;
        JassLooksGL::TearDown();
    }
    TAIThread* worker = nullptr;
};

// Seat 1 is on turn with seats before it in the trick: only its marker is up and drawn, on the
// screen beside its name, and no other seat's turn picture is drawn on the table.
TEST_P(JassLooksGL, OnlyTheSeatOnTurnShowsTheTurnMarker) {
    ASSERT_NO_FATAL_FAILURE(RunToSeatOnesCardInALaterTrick());
    ASSERT_EQ(cg.gs.akspieler, 1);
    // Time for the markers of the seats before to fade out; the question stays open.
    for (int i = 0; i < 25; ++i)
        UndrawnFrame(app, clock, 40);
    const TSeatLabelHooks& h = SeatLabelHooks();
    ASSERT_TRUE(h.StatusFade);
    EXPECT_GT(h.StatusFade(1), 0.0f) << "seat 1's turn marker is up";
    DrawnTable(app.viewportWidth, app.viewportHeight, false, "JASS_SHOTS",
               "turnmarker_" + std::to_string(app.viewportWidth));
    const std::vector<TDrawnLabel> drawn = DrawnLabels();
    int own = 0;
    for (const TDrawnLabel& l : drawn) {
        if (l.kind != kDrawnStatusPicture)
            continue;
        EXPECT_EQ(l.seat, 1) << "seat " << l.seat << "'s turn marker is drawn while seat 1 is on turn";
        if (l.seat != 1)
            continue;
        ++own;
        // The player sees it: on the screen, clear of the own name plate and of the hand's cards.
        EXPECT_GE(l.box[0], 0);
        EXPECT_GE(l.box[1], 0);
        EXPECT_LE(l.box[2], app.viewportWidth);
        EXPECT_LE(l.box[3], app.viewportHeight);
        for (const TDrawnLabel& plate : drawn)
            if ((plate.kind == 1 || plate.kind == 2) && plate.seat == 1) {
                const bool apart = l.box[2] <= plate.box[0] + 1 || plate.box[2] <= l.box[0] + 1 ||
                                   l.box[3] <= plate.box[1] + 1 || plate.box[3] <= l.box[1] + 1;
                EXPECT_TRUE(apart) << "the name plate lies over the turn marker";
            }
        const double cx = (l.box[0] + l.box[2]) / 2, cy = (l.box[1] + l.box[3]) / 2;
        for (int i = 1; i <= spi(1).anzahl; ++i)
            EXPECT_FALSE(InsideQuad(CardOutline(1, i, 0.0f), cx, cy)) << "the turn marker lies on card " << i;
    }
    EXPECT_EQ(own, 1) << "seat 1's turn marker is drawn";
}

// The turn passes from seat to seat in consecutive frames, as it does while the Weis are compared
// (each contender says its Weis in turn): the marker of the seat before is gone at once, so no
// frame shows two seats' markers.
TEST_P(JassLooksGL, WhenTheTurnPassesNoFrameShowsTwoSeatsMarkers) {
    ASSERT_NE(RunToSeatOnesPromptDrawnOnChange(app, clock), 0);
    ASSERT_EQ(cg.gs.phase, 4);
    const TSeatLabelHooks& h = SeatLabelHooks();
    ASSERT_TRUE(h.StatusFade);
    for (int i = 0; i < 25; ++i)
        UndrawnFrame(app, clock, 40);
    const int onTurn = cg.gs.akspieler;
    for (int seat : {2, 3, 4, 1}) {
        cg.gs.akspieler = seat;
        JassTableDisplay();
        UndrawnFrame(app, clock, 40);
        // The fades step as a drawn frame steps them.
        app.StepDialogFades();
        for (int frame = 1; frame <= 3; ++frame) {
            int shown = 0;
            for (int s = 1; s <= 4; ++s)
                shown += h.StatusFade(s) > 0.0f && s != seat;
            EXPECT_EQ(shown, 0) << "another seat's turn marker shows in frame " << frame << " after the turn passed to seat "
                                << seat;
            UndrawnFrame(app, clock, 40);
            app.StepDialogFades();
        }
        EXPECT_GT(h.StatusFade(seat), 0.0f) << "seat " << seat << "'s marker is coming up";
    }
    cg.gs.akspieler = onTurn;
    JassTableDisplay();
}

// The game choice's eight answers and a Weis question's two, asked while seat 1 holds its nine cards
// and the seats before it have played to the first trick: no answer lies on a card of the hand, on
// a card of the trick or on the player's name plate.
TEST_P(JassLooksAsPlayed, TheAnswersLieClearOfTheHandTheTrickAndTheName) {
    ASSERT_NE(RunToSeatOnesPromptDrawnOnChange(app, clock), 0);
    ASSERT_EQ(spi(1).anzahl, 9);
    const std::vector<std::vector<std::string>> questions = {
        {"Kreuz", "Pik", "Herz", "Karo", "Obenabe", "Undenufe", "Slalom", "Schieben"}, {"Dreiblatt", "Kein Weis"}};
    for (const std::vector<std::string>& answers : questions) {
        AskSeatOne(app, clock, answers);
        DrawnTable(app.viewportWidth, app.viewportHeight, true, "JASS_SHOTS",
                   "answers" + std::to_string(answers.size()) + "_" + std::to_string(app.viewportWidth));
        std::vector<std::pair<std::string, ScreenQuad>> cards;
        for (int i = 1; i <= spi(1).anzahl; ++i)
            cards.push_back({"hand card " + std::to_string(i), CardOutline(1, i, 0.02f)});
        for (int i = 1; i <= spi(12).anzahl; ++i)
            cards.push_back({"trick card " + std::to_string(i), CardOutline(12, i, 0.02f)});
        std::vector<ScreenBox> plates;
        for (const TDrawnLabel& l : DrawnLabels())
            if ((l.kind == 1 || l.kind == 2) && l.seat == 1)
                plates.push_back({l.box[0], l.box[1], l.box[2], l.box[3]});
        ASSERT_FALSE(plates.empty()) << "seat 1's name is drawn";
        const int panel = ShellDialogIds().actionPanel;
        const int n = static_cast<int>(answers.size());
        for (int k = 1; k <= n; ++k) {
            const int el = AnswerButton(n, k);
            ASSERT_TRUE(app.IsVisible(panel, el));
            const ScreenBox b = DialogElementBox(app, panel, el);
            SCOPED_TRACE(answers[k - 1] + " at " + BoxText(b));
            EXPECT_GE(b[0], 0);
            EXPECT_LE(b[2], app.viewportWidth);
            for (const auto& [what, q] : cards) {
                int on = 0;
                for (double y = b[1]; y <= b[3]; y += 2)
                    for (double x = b[0]; x <= b[2]; x += 2)
                        on += InsideQuad(q, x, y);
                EXPECT_EQ(on, 0) << "the answer lies on " << what;
            }
            for (const ScreenBox& p : plates)
                EXPECT_TRUE(BoxesApart(b, p)) << "the answer lies on the name plate at " << BoxText(p);
        }
        app.HideDialog(panel);
    }
}

// Seat 1 plays into a later trick: its card lies clear of the player's name plate wherever the
// card's random place and turn put it (every placement the middle can give it, drawn each time).
TEST_P(JassLooksAsPlayed, TheOwnTrickCardLiesClearOfTheOwnNamePlate) {
    ASSERT_NO_FATAL_FAILURE(RunToSeatOnesCardInALaterTrick());
    const int before = JassSt().trick.anz;
    ASSERT_NO_FATAL_FAILURE(PlayFirstAllowed());
    for (int k = 0; k < 20 && JassSt().trick.anz == before; ++k)
        UndrawnFrame(app, clock, 40);
    ASSERT_EQ(JassSt().trick.anz, before + 1);
    ASSERT_EQ(JassSt().trick.k(before + 1).hi, 1);
    ASSERT_EQ(spi(12).anzahl, before + 1);
    TCardSlot& own = spi(12).slot(before + 1);
    const float z = own.pos[2];
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        RandSeed(seed * 7919);
        TrickCardPlacement(1, 1, own);
        own.pos[2] = z;
        DrawnTable(app.viewportWidth, app.viewportHeight, false, "JASS_SHOTS",
                   "owntrick" + std::to_string(seed) + "_" + std::to_string(app.viewportWidth));
        const ScreenQuad card = CardOutline(12, before + 1, 0.02f);
        int plates = 0;
        for (const TDrawnLabel& l : DrawnLabels()) {
            if ((l.kind != 1 && l.kind != 2) || l.seat != 1)
                continue;
            ++plates;
            int on = 0;
            for (double y = l.box[1]; y <= l.box[3]; y += 1)
                for (double x = l.box[0]; x <= l.box[2]; x += 1)
                    on += InsideQuad(card, x, y);
            EXPECT_EQ(on, 0) << "seed " << seed << ": the card turned " << own.rot[2] << " degrees lies on the plate at "
                             << BoxText({l.box[0], l.box[1], l.box[2], l.box[3]});
        }
        ASSERT_EQ(plates, 1) << "seat 1's name is drawn";
    }
}

// From the deal's first card to its last the score board is up and clear of the stock the cards are
// dealt from.
TEST_P(JassLooksAsPlayed, TheScoreBoardLiesClearOfTheStockDuringTheDeal) {
    int looks = 0;
    for (int frame = 0; frame < 400 && spi(11).anzahl > 0; ++frame) {
        UndrawnFrame(app, clock, 40);
        if (frame % 6 != 0 || spi(11).anzahl == 0)
            continue;
        DrawnTable(app.viewportWidth, app.viewportHeight, true, "JASS_SHOTS",
                   "deal" + std::to_string(frame) + "_" + std::to_string(app.viewportWidth));
        ASSERT_TRUE(BoardShown()) << "the score board shows during the deal";
        ExpectBoardClearOf(11, "the stock");
        ++looks;
    }
    EXPECT_GE(looks, 2) << "the deal was looked at";
}

// The deal with its cards flying as the player sees them: no card on its way from the stock to
// another seat's hand passes over the score board's lines, in any frame. (The player's own cards
// rise towards the player on their way and pass in front of nearly the whole table: no place of
// the board would be free of them.)
TEST_P(JassLooksAsPlayed, NoCardDealtFliesOverTheScoreBoard) {
    InstantFlights = false;
    DrawnTable(app.viewportWidth, app.viewportHeight);
    std::set<int> seats;
    int crossings = 0;
    std::string first;
    int frame = 0;
    for (; frame < 4000 && (frame < 10 || spi(11).anzahl > 0 || FlightsInProgress > 0); ++frame) {
        UndrawnFrame(app, clock, 20);
        if (!BoardShown())
            continue;
        const ScreenBox board = BoardBox();
        for (int k = 1; k <= FlightsInProgress; ++k) {
            // The flying card is the stock's slot it left from, bound for a seat's hand.
            const TFlightRecord& r = flugliste[k];
            const int seat = std::abs(r.toPile);
            if (r.fromPile != 11 || seat < 2 || seat > kJassPlayers || r.fromIndex < 1 ||
                r.fromIndex > spi(11).anzahl || !spi(11).slot(r.fromIndex).bewegt)
                continue;
            seats.insert(seat);
            const ScreenQuad card = CardOutline(11, r.fromIndex, 0.02f);
            int on = 0;
            for (double y = board[1]; y <= board[3]; y += 2)
                for (double x = board[0]; x <= board[2]; x += 2)
                    on += InsideQuad(card, x, y);
            if (on > 0 && crossings++ == 0) {
                first = "frame " + std::to_string(frame) + ": the card flying to seat " + std::to_string(seat) +
                        " passes over the score board at " + BoxText(board);
                DrawnTable(app.viewportWidth, app.viewportHeight, true, "JASS_SHOTS",
                           "dealflight" + std::to_string(frame) + "_" + std::to_string(app.viewportWidth));
            }
        }
    }
    EXPECT_EQ(crossings, 0) << first;
    EXPECT_EQ(spi(11).anzahl, 0) << "the deal ended";
    EXPECT_EQ(seats, (std::set<int>{2, 3, 4})) << "cards were seen flying to every other seat";
}

// In a later trick the won cards lie on the table: the board lies clear of every seat's pile. When
// the deal's result opens over the table, the board goes (its window would cut the lines at its
// edge), and stays away under the result list; it comes back for the next deal's play.
TEST_P(JassLooksAsPlayed, TheScoreBoardLiesClearOfTheWonCardsAndGoesForTheResult) {
    ASSERT_NO_FATAL_FAILURE(RunToSeatOnesCardInALaterTrick());
    DrawnTable(app.viewportWidth, app.viewportHeight, true, "JASS_SHOTS", "won_" + std::to_string(app.viewportWidth));
    ASSERT_TRUE(BoardShown());
    int won = 0;
    for (int pile = 7; pile <= 10; ++pile) {
        won += spi(pile).anzahl;
        ExpectBoardClearOf(pile, ("won pile " + std::to_string(pile)).c_str());
    }
    EXPECT_GE(won, 4) << "a trick has been won";
    const int step = cg.gs.step;
    cg.gs.step = kJassDealOver + 1;
    JassTableDisplay();
    for (int i = 0; i < 25; ++i) {
        clock.Advance(40);
        app.StepDialogFades();
    }
    EXPECT_FALSE(BoardShown()) << "the score board shows under the deal's result";
    // The result list follows while the round's results are pending.
    const int phase = cg.gs.phase;
    cg.gs.phase = 5;
    cg.gs.step = step;
    JassTableDisplay();
    for (int i = 0; i < 25; ++i) {
        clock.Advance(40);
        app.StepDialogFades();
    }
    EXPECT_FALSE(BoardShown()) << "the score board shows under the result list";
    cg.gs.phase = static_cast<uint8_t>(phase);
    JassTableDisplay();
    for (int i = 0; i < 25; ++i) {
        clock.Advance(40);
        app.StepDialogFades();
    }
    EXPECT_TRUE(BoardShown()) << "the score board is back for the play";
}

std::string SizeName(const ::testing::TestParamInfo<Size>& i) {
    return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
}
INSTANTIATE_TEST_SUITE_P(Sizes, JassLooksGL, ::testing::ValuesIn(kSizes), SizeName);
INSTANTIATE_TEST_SUITE_P(Sizes, JassLooksAsPlayed, ::testing::ValuesIn(kSizes), SizeName);

}  // namespace
