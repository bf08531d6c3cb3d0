// The table side of Texas Hold'em: a game saved in the middle of a betting round loads as it was
// and plays on to the same end, the dealer button and blind markers reach their seats, the table
// talk, the match's info text and the high-score entry.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/highscore.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/casino/chipmoney.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "platform/encoding.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "tests/poker/pokertable.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"
#include "tests/support/tablerun.h"

using namespace poker;

namespace {

// Plays whole poker hands frame by frame on a fake clock and checks what the table, prompts, texts
// and high scores make of them. StartHand sets up a match of four seats; RunToHumanPrompt and
// RunToHandEnd then step RunTableFrame and answer for seat 1, while the AIMove put in by
// ComputersCall answers for seats 2 to 4. Snap reduces the table to plain values so that two
// moments can be compared. Two groups of tests need no table and call the marker planning and talk
// rules directly. The game state, stacks and hooks are global, so the fixture clears them around
// each test.
class PokerTable : public ::testing::Test {
protected:
    // The members, app among them, are built before this body runs. Language and fragments are
    // loaded first because several tests compare German texts word for word.
    PokerTable() {
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        Reset();
    }
    // This body runs before the members are destroyed, so the application still exists while the
    // chip queue is freed and the hooks go back to their defaults.
    ~PokerTable() override {
        FreeChipQueue();
        ChipGameHooks() = TChipGameHooks();
        PokerTalk() = TPokerTalkServices();
        ResetGameAndTableState();
        TablePileHook = nullptr;
    }
    // Also called in the middle of the save test to get an empty program. The hooks are cleared
    // before ResetPokerTable, which registers poker again; clearing them afterwards would undo
    // whatever the registration put there.
    static void Reset() {
        FreeChipQueue();
        ChipGameHooks() = TChipGameHooks();
        ResetPokerTable();
        for (int s = 1; s <= kBank + 1; ++s)
            SetupChipStacks(s, 1);
        InstantFlights = true;
        MenuButtonMode = 0;
    }

    // Seat 1 answers `human` whenever it is asked, the computer seats check or call.
    void StartHand() {
        SeatCount = 4;
        PokerSt().t.startCredit = 200;
        PokerSt().t.startBigBlind = 10;
        // Set before the match starts, so that the first computer seat to be asked already gets
        // the fixed answers.
        ComputersCall();
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtPoker, 0, false);
        cg.StartGame();
        for (int s = 2; s <= 4; ++s)
            cg.SetSeatKind(s, skComputer);
    }
    static void ComputersCall() {
        // Replaces the computer player's decision with one free of chance, which lets the save
        // test play the same hand to the same end twice.
        GameEntries(gtPoker).AIMove = [] {
            // The entry may be called while no question is open; an answer is submitted only to a
            // waiting prompt.
            if (cg.gs.promptState != psAwaiting)
                return;
            for (const auto& m : OfferedMoves())
                if (m.first == mvCheck || m.first == mvCall) {
                    // Takes the first check or call on offer and returns at once, so one question
                    // gets one answer. The fold below is left for a prompt that offers neither.
                    cg.SubmitMove(mkAnswer, 0, m.first, nullptr, false, false);
                    return;
                }
            cg.SubmitMove(mkAnswer, 0, mvFold, nullptr, false, false);
        };
    }
    // Frames until seat 1 is asked with `boardCards` on the board (true), or the hand ends.
    bool RunToHumanPrompt(int boardCards) {
        // The frame limit turns a game that stops moving into a false result instead of an endless
        // loop. MenuButtonMode 2 is how the tests recognise the end of the hand.
        for (int frame = 0; frame < 20000 && MenuButtonMode != 2; ++frame) {
            // An open question is not enough: cards in flight and chips still queued would make a
            // snapshot taken here differ from the settled table.
            if (cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 && FlightsInProgress == 0 &&
                ChipQueue()->CheckIdle()) {
                if (TablePile(kBoard).anzahl == boardCards)
                    return true;
                // Before the flop seat 1 raises by 20, so the stakes differ.
                const bool raise = TablePile(kBoard).anzahl == 0;
                // With an empty board seat 1 raises by 20 on top of the blind of 10, which brings
                // each stake to 30. Later it calls when its stake is below the one to match and
                // checks otherwise. With boardCards 0 the function has returned before this line,
                // leaving the first prompt unanswered.
                cg.SubmitMove(mkAnswer, raise ? 20 : 0, raise ? mvRaise : PokerSt().t.seats[1].setsum <
                                                                       PokerSt().t.poteinsatz ? mvCall : mvCheck,
                              nullptr, false, false);
            }
            RunTableFrame(clock);
        }
        return false;
    }
    // Seat 1 only calls or checks here, and there is no wait for flights. Nothing reports whether
    // the end was reached within the limit, so a caller that depends on it asserts MenuButtonMode.
    void RunToHandEnd() {
        for (int frame = 0; frame < 20000 && MenuButtonMode != 2; ++frame) {
            if (cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1) {
                const bool toCall = PokerSt().t.seats[1].setsum < PokerSt().t.poteinsatz;
                cg.SubmitMove(mkAnswer, 0, toCall ? mvCall : mvCheck, nullptr, false, false);
            }
            RunTableFrame(clock);
        }
    }

public:
    // Public because ExpectSame, a free function outside the class, takes it as its parameter
    // type.
    struct TSnapshot {
        std::vector<int> stacks;
        std::map<int, std::vector<int>> markers;  // stack -> kinds, bottom first
        std::vector<std::vector<int>> cards;      // piles 1..4 and the board
        int onTurn = 0, pot = 0;
    };
    // Markers count only when their state is csPresent. A stack without any gets no entry in the
    // map, so the maps of two tables compare equal only if the same stacks hold the same kinds in
    // the same order.
    static TSnapshot Snap() {
        TSnapshot s;
        for (int st = 1; st <= kPot; ++st) {
            s.stacks.push_back(ChipStackTotal(st));
            const TChipPile& m = ChipPile(st, kChipMarker);
            for (int i = 0; i < m.count; ++i)
                if (m.chips[i].state == csPresent)
                    s.markers[st].push_back(m.chips[i].value);
        }
        for (int p : {1, 2, 3, 4, kBoard}) {
            std::vector<int> c;
            // Suit codes run from 1 to 4 and fit the last digit, so no two different cards share a
            // number: rank code 9 with suit 3 becomes 93.
            for (int i = 1; i <= TablePile(p).anzahl; ++i)
                c.push_back(TablePile(p).slot(i).karte.rank * 10 + TablePile(p).slot(i).karte.suit);
            s.cards.push_back(c);
        }
        s.onTurn = cg.gs.akspieler;
        s.pot = PokerSt().t.pot;
        return s;
    }

protected:

    // The order of these members matters: the program folder exists before the application is
    // built, and the application, declared last, is destroyed first.
    TempProgramFolder folder{true};
    FakeClock clock;
    RecordingMessageSink sink;
    TQLXApplication app{false};
};

void ExpectSame(const PokerTable::TSnapshot& a, const PokerTable::TSnapshot& b) {
    EXPECT_EQ(a.stacks, b.stacks);
    EXPECT_EQ(a.markers, b.markers);
    EXPECT_EQ(a.cards, b.cards);
    EXPECT_EQ(a.onTurn, b.onTurn);
    EXPECT_EQ(a.pot, b.pot);
}

}  // namespace

// The hand is played to its end once straight on and once from the saved file, and both ends must
// match. That works because every seat's answer follows from the stakes and the moves on offer
// alone.
TEST_F(PokerTable, AGameSavedMidBettingLoadsAsItWasAndPlaysOnAlike) {
    StartHand();
    ASSERT_TRUE(RunToHumanPrompt(3));
    const TSnapshot saved = Snap();
    const TPokerTable& t = PokerSt().t;
    // The markers lie with the seats that hold them.
    ASSERT_TRUE(saved.markers.count(t.dealerSeat) && saved.markers.count(t.bigBlindSeat));
    // Turns the snapshot's map round, from kinds by stack to stack by kind. Kind 0 is the dealer
    // button, 1 the big blind and 2 the small blind.
    std::map<int, int> markerSeat;
    for (const auto& [stack, kinds] : saved.markers)
        for (int kind : kinds)
            markerSeat[kind] = stack;
    EXPECT_EQ(markerSeat[0], t.dealerSeat);
    EXPECT_EQ(markerSeat[1], t.bigBlindSeat);
    EXPECT_EQ(markerSeat[2], t.smallBlindSeat);
    // Four stakes of 30: the big blind of 10 and seat 1's raise of 20, called by the three others.
    EXPECT_EQ(saved.pot, 4 * 30);
    std::filesystem::create_directories("save");
    // SaveGame gives false when it succeeds, unlike LoadGame below, which gives true.
    ASSERT_FALSE(cg.SaveGame("save/pk", "pk", true));
    RunToHandEnd();
    ASSERT_EQ(MenuButtonMode, 2);
    const TSnapshot unsaved = Snap();

    // After the reset stack 1 is empty, so whatever the next snapshot finds there was brought back
    // by LoadGame.
    Reset();
    ASSERT_EQ(ChipStackTotal(1), 0);
    cg.gameType = gtPoker;
    ASSERT_TRUE(cg.LoadGame("save/pk"));
    ExpectSame(Snap(), saved);
    EXPECT_EQ(cg.gs.promptState, psAwaiting);
    // The reset replaced the whole poker state, so the 200 set in StartHand can only come from the
    // saved game.
    EXPECT_EQ(ChipStartCredit(), 200);
    // Reset registered poker anew, so the fixed answers have to be installed again before the play
    // goes on.
    ComputersCall();
    cg.SetMenuButtonMode(1);
    // StartGame must carry on the loaded hand rather than deal a new one; the last comparison
    // would fail otherwise.
    cg.StartGame();
    for (int s = 2; s <= 4; ++s)
        cg.SetSeatKind(s, skComputer);
    RunToHandEnd();
    ASSERT_EQ(MenuButtonMode, 2);
    ExpectSame(Snap(), unsaved);
}

// In "heads-up turns round" kinds 0 and 2 fly from seat 1 to seat 2 while kind 1 crosses the other
// way. In the last row kind 0 lies on top of kind 1 and belongs where it is, yet it must be lifted
// to free kind 1, so it flies from seat 2 back to seat 2.
TEST(PokerMarkers, EveryMarkerReachesItsSeatTakingOnlyTopMarkers) {
    struct Row {
        const char* what;
        std::map<int, std::vector<int>> start;  // stack -> kinds, bottom first
        int dealer, small, big;
    } rows[] = {
        {"all in the bank", {{kBank, {0, 2, 1}}}, 2, 3, 4},
        {"one seat on", {{2, {0}}, {3, {2}}, {4, {1}}}, 3, 4, 1},
        {"heads-up turns round", {{1, {0, 2}}, {2, {1}}}, 2, 2, 1},
        {"three seats, a seat left", {{1, {0}}, {2, {2}}, {3, {1}}}, 2, 3, 1},
        {"a kept marker above one that leaves", {{2, {1, 0}}, {3, {2}}}, 2, 2, 3},
    };
    for (const Row& r : rows) {
        std::vector<int> stacks[kBank + 1];
        for (const auto& [s, kinds] : r.start)
            stacks[s] = kinds;
        // Copied before the planning, so that the replay starts from the layout as the row gives
        // it.
        std::vector<int> replay[kBank + 1];
        for (int s = 1; s <= kBank; ++s)
            replay[s] = stacks[s];
        const std::vector<TMarkerMove> moves = PlanMarkerMoves(stacks, r.dealer, r.small, r.big);
        // Replayed as the queue does it: the last added starts first, each taking the top marker of
        // its stack; all start before any lands.
        std::vector<std::pair<int, int>> flying;  // (to, kind)
        for (auto m = moves.rbegin(); m != moves.rend(); ++m) {
            // Guards the back() and pop_back() below, which are undefined on an empty vector, and
            // catches a plan that takes a marker from a bare stack.
            ASSERT_FALSE(replay[m->from].empty()) << r.what;
            flying.push_back({m->to, replay[m->from].back()});
            replay[m->from].pop_back();
        }
        for (const auto& [to, kind] : flying)
            replay[to].push_back(kind);
        for (int s = 1; s <= kBank; ++s)
            for (int kind : replay[s])
                EXPECT_EQ(s, kind == 0 ? r.dealer : kind == 1 ? r.big : r.small) << r.what << " kind " << kind;
        // The loop above would not notice a marker left on no seat in a row of its own terms, so
        // the bank is checked to be bare: all three markers belong with the seats.
        EXPECT_TRUE(replay[kBank].empty()) << r.what;
    }
}

TEST(PokerTalk, CommentsMapToTheSoundsKindsAndCodes) {
    struct Call {
        int seat, kind, f, g, mood;
    };
    std::vector<Call> calls;
    PokerTalk().SayComment = [&](int seat, int kind, int f, int g, int mood) {
        calls.push_back({seat, kind, f, g, mood});
        return true;
    };
    PokerSt() = TPokerState();
    // Eleven comments go in and nine come out. Kinds 1 to 3 and 11 to 13 arrive as sound kind 0
    // with a pair of numbers, negative for the losing ones: 12 becomes -3 and -2. Kinds 36 to 38
    // arrive as sound kind 3, with 37 and 38 exchanged.
    const int kinds[] = {1, 2, 3, 11, 12, 13, 36, 37, 38, 37, 5};
    for (int k : kinds)
        PokerComment(k, 3, 90);
    // The recording lambda refers to local variables, so it is removed before an assertion can
    // leave the test early.
    PokerTalk() = TPokerTalkServices();
    const Call want[] = {{3, 0, 1, 2, 90},   {3, 0, 2, 3, 90},   {3, 0, 3, 3, 90},  {3, 0, -2, -1, 90},
                         {3, 0, -3, -2, 90}, {3, 0, -3, -3, 90}, {3, 3, 36, 0, 90}, {3, 3, 38, 0, 90},
                         {3, 3, 37, 0, 90}};
    ASSERT_EQ(calls.size(), std::size(want));  // the second 37 and the unknown kind stay silent
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].kind, want[i].kind) << i;
        EXPECT_EQ(calls[i].f, want[i].f) << i;
        EXPECT_EQ(calls[i].g, want[i].g) << i;
    }
    EXPECT_FALSE(PokerShowdownComments());  // silent without the computer player's reading
}

TEST(PokerTalk, TheShowdownTalkFollowsTheWinAndTheLoss) {
    struct Chips : IPokerChips {
        int32_t stack[poker::kMaxSeats + 1] = {};
        int32_t Stack(int seat) const override { return stack[seat]; }
        void ToPot(int, int32_t) override {}
    };
    struct Row {
        int32_t winnings, winnerStack, loserStake, loserStack;
        float winValue, loserGain;
        std::vector<std::pair<int, int>> talk;  // (kind, mood)
    } rows[] = {
        // A pot of three times the winner's holding: kind 3; the loser lost all he had: kind 13.
        {300, 0, 100, 0, 30, 40, {{3, 100}, {13, 95}}},
        {300, 0, 100, 0, 30, 10, {{3, 100}}},      // a loser whose gain was small says nothing
        {25, 200, 10, 190, 80, 40, {}},            // below three times the minimum: no word
        {200, 80, 60, 140, 45, 40, {{2, 93}, {11, 88}}},
        {100, 300, 40, 360, 70, 40, {{1, 82}}},    // 2b >= S: kind 1; a >= 2m but 4a < t: none
    };
    // Seat 1 has folded, seat 2 wins the first pot and seat 3 loses. The first two rows differ
    // only in the loser's gain, 40 against 10, which alone silences his comment. In the third row
    // winnings of 25 stay below 3 * 10.
    for (const Row& r : rows) {
        TPokerTable t;
        t.n = 3;
        SetMinimum(t, 10);
        Chips chips;
        t.seats[1].state = ssFolded;
        t.seats[2].state = t.seats[3].state = ssInHand;
        t.seats[2].winnings = r.winnings;
        t.seats[2].firstPotWon = 1;
        t.seats[2].winValue = r.winValue;
        t.seats[2].setsum = 10;
        chips.stack[2] = r.winnerStack;
        t.seats[3].setsum = r.loserStake;
        t.seats[3].gain = r.loserGain;
        t.seats[3].winValue = 50;
        chips.stack[3] = r.loserStack;
        const std::vector<TTalk> talk = ShowdownTalk(t, chips, 200, 0.0);
        ASSERT_EQ(talk.size(), r.talk.size()) << r.winnings;
        for (size_t i = 0; i < talk.size(); ++i) {
            EXPECT_EQ(talk[i].kind, r.talk[i].first) << r.winnings;
            EXPECT_EQ(talk[i].mood, r.talk[i].second) << r.winnings;
        }
    }
}

// The totals are filled with values that are not zero, so a text that mentioned them would fail
// the exact comparison.
TEST_F(PokerTable, MatchInfoTellsTheGamesPlayedAlone) {
    SeatCount = 3;
    cg.gs.roundCounter = 7;
    cg.gs.totals[1] = 3;
    cg.gs.totals[2] = 12;
    cg.gs.totals[3] = -4;
    EXPECT_EQ(MatchInfoText(), "7 Runden gespielt");
}

TEST_F(PokerTable, HighScoresOnlyWithSixPlayersInTheVariantsTable) {
    cg.ResetHighscores(false);
    cg.gameType = gtPoker;
    cg.gs.relScores[1] = 61488;
    SeatCount = 5;
    EXPECT_EQ(HighscoreEntry(), "");
    // With five players the score must not enter any of the three variants' ten places, not merely
    // go unreported.
    for (int v = 1; v <= 3; ++v)
        for (int p = 1; p <= 10; ++p)
            EXPECT_NE(cg.highscores.At(gtPoker, v, p).score, 61488);
    SeatCount = 6;
    // This flag sends the entry to variant 2, so the score is looked for there and must be absent
    // from variant 1.
    cg.gs.potLimitFlag = 1;
    const std::string text = HighscoreEntry();
    int place = 0;
    for (int p = 1; p <= 10 && place == 0; ++p)
        if (cg.highscores.At(gtPoker, 2, p).score == 61488)
            place = p;
    ASSERT_GT(place, 0);
    // The expected place is the one found in the table, so the test does not depend on the scores
    // a reset table begins with.
    EXPECT_EQ(text, "Sie haben den " + std::to_string(place) + ". Platz in der Bestenliste erreicht.");
    for (int p = 1; p <= 10; ++p)
        EXPECT_NE(cg.highscores.At(gtPoker, 1, p).score, 61488);
}

namespace {
// The mouse at a grid point of the 80 x 60 table grid.
void MouseAtGrid(TQLXApplication& app, double gx, double gy) {
    // Columns are scaled about the window's middle: column 32 falls on it whatever the aspect
    // factor. At a width of 1280, column 30 gives 600, which is 40 left of the middle before the
    // division. Row 32 at a height of 960 gives 680.96, rounded to 681.
    const double w = app.windowWidth, h = app.windowHeight, a = app.AspectFactor();
    app.mouseX = static_cast<int>(std::lround((gx * 1.25 * w / 80 - w / 2) / (a * 3 / 4) + w / 2));
    app.mouseY = static_cast<int>(std::lround(gy / 60 * 1.33 * h));
}
}  // namespace

TEST_F(PokerTable, TheWinningCardsOfTheSeatUnderTheMouseRiseAtTheShowdown) {
    StartHand();
    // Stops inside the showdown, at phase 4 and steps 10 to 98, while the winning cards are
    // marked; playing on to the hand's end would miss them.
    for (int frame = 0; frame < 20000 && !(cg.gs.phase == 4 && cg.gs.step >= 10 && cg.gs.step < 99); ++frame) {
        if (cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1) {
            const bool toCall = PokerSt().t.seats[1].setsum < PokerSt().t.poteinsatz;
            cg.SubmitMove(mkAnswer, 0, toCall ? mvCall : mvCheck, nullptr, false, false);
        }
        RunTableFrame(clock);
    }
    ASSERT_GE(cg.gs.step, 10);
    const TPokerTable& t = PokerSt().t;
    // Takes the first seat with any card marked in its combination; 0 means that no seat has one.
    int seat = 0;
    for (int s = 1; s <= 4 && seat == 0; ++s)
        for (uint8_t f : t.seats[s].combination)
            seat = f ? s : seat;
    ASSERT_GT(seat, 0);
    app.windowWidth = 1280;
    app.windowHeight = 960;
    // The seats' points of four players.
    const double points[5][2] = {{0, 0}, {30, 32}, {11, 10}, {34, 5}, {56, 10}};
    MouseAtGrid(app, points[seat][0], points[seat][1]);
    ASSERT_EQ(ChipStackAtMouse(false, 0), seat);
    // The combination's first two flags belong to the seat's own cards and the next five to the
    // board, hence i - 1 here and i + 1 in the loop below.
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(ChipAreaHighlight(seat, i), t.seats[seat].combination[i - 1] ? 1.0f : 0.0f) << i;
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(ChipAreaHighlight(kBoard, i), t.seats[seat].combination[i + 1] ? 1.0f : 0.0f) << i;
    // The remainder makes seat 1 follow seat 4.
    EXPECT_EQ(ChipAreaHighlight(seat % 4 + 1, 1), 0.0f);  // another seat's hand
    RunToHandEnd();
    EXPECT_EQ(ChipAreaHighlight(kBoard, 1) + ChipAreaHighlight(seat, 1) + ChipAreaHighlight(seat, 2), 0.0f);
}

TEST_F(PokerTable, TheProgramsQueriesReadTheSeatsAndOptions) {
    cg.gameType = gtPoker;
    TPokerState& st = PokerSt();
    st.t.n = 3;
    st.t.seats[1].state = ssInHand;
    st.t.seats[2].state = ssFolded;
    st.t.seats[3].state = ssOut;
    const TGameEntries& cs = GameEntries(gtPoker);
    EXPECT_FALSE(cs.HumanEliminated());
    // Speeds count from 1, so the factor at index 0 is not used.
    const double factors[] = {1.0, 1.0, 1.7, 2.8};
    for (int speed = 1; speed <= 3; ++speed) {
        st.speed = speed;
        EXPECT_EQ(cs.SpeedFactor(), factors[speed]);
    }
    // The folded seat's cards are dimmed, the seat that left the match is out.
    EXPECT_EQ(TableHooks(gtPoker).SeatState(2), 2);
    EXPECT_NE(TableHooks(gtPoker).SeatState(1), 2);
    EXPECT_FALSE(cs.SeatOut(2));
    EXPECT_TRUE(cs.SeatOut(3));
    // A fold is enough for HumanEliminated, whereas SeatOut stays false for the folded seat 2 and
    // is true only for seat 3, which has left the match.
    st.t.seats[1].state = ssFolded;
    EXPECT_TRUE(cs.HumanEliminated());
    st.germanTerms = 0;
    EXPECT_FALSE(cs.GermanTerms());
}

TEST_F(PokerTable, TheBettingPromptHasFourAnswersAndTheRaiseControlsChooseTheRaise) {
    StartHand();
    ASSERT_TRUE(RunToHumanPrompt(0));
    TPokerTable& t = PokerSt().t;
    // A reference to the live prompt, so the later checks see the raise text change and the
    // prompts that BuildPrompt puts in its place. Answers count from 1; texts[0] is the heading.
    const TPromptRecord& q = cg.gs.prompt;
    ASSERT_EQ(q.answerCount, 4);
    const bool toCall = t.seats[1].setsum < t.poteinsatz;
    EXPECT_EQ(q.codes[1], mvFold);
    EXPECT_EQ(q.codes[2], toCall ? mvCall : mvCheck);
    EXPECT_EQ(q.codes[3], mvRaise);
    EXPECT_EQ(q.codes[4], mvAllIn);
    EXPECT_EQ(q.texts[1], "!Passen");
    EXPECT_EQ(q.texts[2], toCall ? "!Mitgehen " + FormatChipAmount(t.poteinsatz - t.seats[1].setsum) : "!Weiter ");
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(GameEntries(gtPoker).BetAnswerEnabled(k)) << k;
    ASSERT_TRUE(RaiseControlsShown());
    EXPECT_EQ(t.chosenRaise, t.rminimum);
    PressRaiseControl(3);
    PressRaiseControl(3);
    PressRaiseControl(2);
    // Each press of control 3 adds twice the minimum and control 2 takes off half of it. With a
    // minimum of 10 that is 40 - 5, or 35 above the smallest raise.
    const int32_t chosen = t.rminimum + 2 * 2 * t.minimum - t.minimum / 2;
    EXPECT_EQ(t.chosenRaise, chosen);
    EXPECT_EQ(q.texts[3], plat::W1252("!Erhöhen ") + FormatChipAmount(chosen));
    // The answer carries the chosen raise as its first number.
    cg.SubmitMove(mkAnswer, ChosenRaise(), q.codes[3], nullptr, false, false);
    // The answer takes effect while frames run, so the test waits for it, for 50 frames at most.
    for (int frame = 0; frame < 50 && t.seats[1].lastAction != laRaised; ++frame)
        RunTableFrame(clock);
    EXPECT_EQ(t.seats[1].lastAction, laRaised);
    EXPECT_EQ(t.seats[1].lastRaise, chosen);
    EXPECT_FALSE(RaiseControlsShown()) << "gone with the prompt";

    // The all-in question and the pot's result with its division as the heading.
    ASSERT_TRUE(BuildPrompt(kPromptAllIn));
    ASSERT_EQ(q.answerCount, 2);
    EXPECT_EQ(q.texts[1], "!Fertig");
    EXPECT_EQ(q.codes[1], 37);
    EXPECT_EQ(q.texts[2], "!All In");
    EXPECT_EQ(q.codes[2], 77);
    // The hand has to be over first, since the next heading names who received the pot.
    RunToHandEnd();
    ASSERT_TRUE(BuildPrompt(kPromptPotResult));
    ASSERT_EQ(q.answerCount, 1);
    EXPECT_EQ(q.texts[1], "!Weiter");
    EXPECT_EQ(q.codes[1], 37);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // beginning of the heading.
    EXPECT_EQ(q.texts[0].rfind("Pot geht an: ", 0), 0u) << q.texts[0];
}

TEST_F(PokerTable, AnAnswerTheSeatMayNotGiveIsShownDisabled) {
    StartHand();
    ASSERT_TRUE(RunToHumanPrompt(0));
    TPokerTable& t = PokerSt().t;
    // The stack cannot reach the smallest raise beyond the call: raising is off, all-in stays.
    t.seats[1].mayRaise = 0;
    EXPECT_FALSE(GameEntries(gtPoker).BetAnswerEnabled(3));
    EXPECT_TRUE(GameEntries(gtPoker).BetAnswerEnabled(4));
    const int32_t before = t.chosenRaise;
    // With raising off, the press must leave the chosen raise at the smallest one, where it also
    // stood before.
    PressRaiseControl(3);
    EXPECT_EQ(t.chosenRaise, t.rminimum);
    EXPECT_EQ(before, t.rminimum);
    t.splitLimit = 1;
    EXPECT_FALSE(RaiseControlsShown()) << "Split Limit's raises are fixed";
}

TEST_F(PokerTable, TheBoardsCardsLieSideBySideAndTheTurnJoinsTheFlopOnItsRight) {
    StartHand();
    ASSERT_TRUE(RunToHumanPrompt(3));
    std::vector<int> flop;
    for (int i = 1; i <= 3; ++i)
        flop.push_back(TablePile(kBoard).slot(i).karte.rank * 10 + TablePile(kBoard).slot(i).karte.suit);
    // Goes on from the open flop prompt: seat 1 checks or calls until it is asked again with four
    // cards on the board.
    ASSERT_TRUE(RunToHumanPrompt(4));
    const TSpieler& board = TablePile(kBoard);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(board.slot(i).karte.rank * 10 + board.slot(i).karte.suit, flop[i - 1]) << "flop card " << i;
    // Each card lies a card's width or more right of the one before, so every face shows.
    for (int i = 2; i <= 4; ++i)
        EXPECT_GT(board.slot(i).pos[0] - board.slot(i - 1).pos[0], 150.0f) << "card " << i;
}
