// What a player sees of the Texas Hold'em table in the real main form of the collection, drawn
// offscreen at the window sizes the program is played at: at the showdown every hand still in play
// turns its face to the player with its hand's name on the seat's label above it, a folded seat
// keeps its cards (dimmed) and says so, and no label lies on a face or on seat 1's money; the board
// lies in the middle, clear of every seat's cards and labels and of the chips on the table; the
// raise controls cover neither a card nor a label.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "framework/gametypes.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "games/casino/poker_eval.h"
#include "games/casino/poker_rules.h"
#include "shell/diagcreate.h"
#include "shell/unit1.h"
#include "table/glu.h"
#include "table/glu_labels.h"
#include "tests/looks/tablefixture.h"
#include "tests/support/fakes.h"
#include "tests/support/glframe.h"

using namespace poker;

namespace {

struct Size {
    int w, h, seats;
};
// Five seats (the crowded cases need a seat beyond the folder and the one gone out), and the
// fullest table.
const Size kSizes[] = {{1280, 720, 5}, {960, 720, 5}, {1280, 720, 6}, {960, 720, 6}};

// The seat that folds its first move; every other computer seat checks or calls.
constexpr int kFolder = 2;

class PokerLooksGL : public ::testing::TestWithParam<Size> {
protected:
    PokerLooksGL() : folder(true), app(true, kCollectionEdition) {}
    void SetUp() override {
        const Size s = GetParam();
        ASSERT_TRUE(OpenGameThroughMenus(app, s.w, s.h, gtPoker, 11, s.seats));
        GameEntries(gtPoker).AIMove = [] {
            if (cg.gs.promptState != psAwaiting)
                return;
            const int seat = cg.gs.akspieler;
            for (const auto& m : OfferedMoves())
                if ((seat == kFolder && m.first == mvFold) ||
                    (seat != kFolder && (m.first == mvCheck || m.first == mvCall))) {
                    cg.SubmitMove(mkAnswer, 0, m.first, nullptr, false, false);
                    return;
                }
            cg.SubmitMove(mkAnswer, 0, mvFold, nullptr, false, false);
        };
        ASSERT_EQ(RunToSeatOnesPromptDrawnOnChange(app, clock), kPromptBet);
        ASSERT_GE(cg.seatCount, 4);
        if (s.seats > 0) {
            ASSERT_EQ(cg.seatCount, s.seats);
        }
    }
    void TearDown() override {
        GameEntries(gtPoker).AIMove = aiMove;
        CloseFamilyTable();
    }
    std::string Name(const char* what) const {
        return std::string(what) + "_" + std::to_string(app.viewportWidth) + "_" + std::to_string(cg.seatCount);
    }
    // Frames until `done` holds, seat 1 checking or calling whenever it is asked.
    bool PlayUntil(const std::function<bool()>& done, int frames = 8000) {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            if (cg.gs.promptState == psAwaiting && cg.gs.akspieler == 1 && cg.gs.prompt.code == kPromptBet) {
                const TPokerTable& t = PokerSt().t;
                cg.SubmitMove(mkAnswer, 0, t.seats[1].setsum < t.poteinsatz ? mvCall : mvCheck, nullptr, true, false);
            }
            UndrawnFrame(app, clock, 40);
        }
        return done();
    }
    // On to the showdown, the cards shown and the table at rest.
    void PlayToShowdown() {
        ASSERT_TRUE(PlayUntil([] { return cg.gs.phase == 4 && cg.gs.step >= 10; })) << "no showdown";
        ASSERT_TRUE(PlayUntil([] {
            for (int p = 1; p <= kTablePiles; ++p)
                if (spi(p).schiebt)
                    return false;
            return FlightsInProgress == 0;
        }));
        ASSERT_EQ(TablePile(kBoard).anzahl, 5);
    }
    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
    std::function<void()> aiMove = GameEntries(gtPoker).AIMove;
};

// The seat's label drawn last frame (kind 2), empty when none.
std::string DrawnSeatLabel(int seat) {
    for (const TDrawnLabel& l : DrawnLabels())
        if (l.kind == 2 && l.seat == seat)
            return l.text;
    return std::string();
}

TEST_P(PokerLooksGL, AtTheShowdownEveryHandInPlayShowsItsFaceAndItsNameAndTheFoldedSeatSaysSo) {
    const int w = app.viewportWidth, h = app.viewportHeight;
    PlayToShowdown();
    const std::vector<unsigned char> px = DrawnTable(w, h, false, "POKER_SHOTS", Name("showdown"));
    const TPokerState& st = PokerSt();
    ASSERT_EQ(st.t.seats[kFolder].state, ssFolded);
    // Seat 1's label leaves its money readable.
    for (const TDrawnLabel& l : DrawnLabels()) {
        if (l.kind != 2 || l.seat != 1)
            continue;
        for (const TDrawnChipLabel& m : DrawnChipLabels())
            EXPECT_FALSE(m.x > l.box[0] - 8 && m.x < l.box[2] && m.y > l.box[1] && m.y < l.box[3] + 8)
                << "seat 1's label \"" << l.text << "\" covers the money label \"" << m.text << "\"";
    }
    for (int seat = 1; seat <= cg.seatCount; ++seat) {
        ASSERT_EQ(TablePile(seat).anzahl, 2) << "seat " << seat << " keeps its cards";
        for (int i = 1; i <= 2; ++i) {
            const double white = WhiteShare(px, w, h, seat, i);
            if (seat == kFolder)
                EXPECT_LT(white, 0.2) << "the folded seat's card " << i << " stays face down";
            else
                EXPECT_GT(white, 0.2) << "seat " << seat << "'s card " << i << " shows its face";
        }
        // No label stands on a face turned to the player, the own hand's or another's.
        for (const TDrawnLabel& l : DrawnLabels()) {
            if (l.kind != 2 || seat == kFolder)
                continue;
            const ScreenBox b{l.box[0], l.box[1], l.box[2], l.box[3]};
            for (int i = 1; i <= 2; ++i)
                EXPECT_TRUE(BoxesApart(b, CardScreenBox(seat, i)))
                    << "seat " << l.seat << "'s label \"" << l.text << "\" at " << BoxText(b) << " on seat " << seat
                    << "'s card " << i << " at " << BoxText(CardScreenBox(seat, i));
        }
        // Nor under the window's buttons.
        const TQLXDialog* overlay = app.Dialog(app.dlg.overlayDialog);
        for (int e = 1; overlay && overlay->visible && e <= overlay->elementCount; ++e) {
            if (!overlay->El(e).visible || overlay->El(e).kind != ekButton)
                continue;
            const ScreenBox button = DialogElementBox(app, app.dlg.overlayDialog, e);
            for (const TDrawnLabel& l : DrawnLabels())
                EXPECT_TRUE(l.kind != 2 || BoxesApart(button, ScreenBox{l.box[0], l.box[1], l.box[2], l.box[3]}))
                    << "seat " << l.seat << "'s label \"" << l.text << "\" under the window button at " << BoxText(button);
        }
        const std::string label = DrawnSeatLabel(seat);
        if (seat == kFolder)
            EXPECT_EQ(label, BetActionText(8)) << "the folded seat";
        else
            EXPECT_EQ(label, PokerHandName(st.hands[seat])) << "seat " << seat;
    }
    // While the hand's result is read the hands stay turned up: the result display marks the
    // controller's phase as pending results (its box waits for the player's click in a loop of its
    // own, so the test sets the mark itself).
    cg.gs.phase = 5;
    const std::vector<unsigned char> result = DrawnTable(w, h, false, "POKER_SHOTS", Name("result"));
    for (int seat = 2; seat <= cg.seatCount; ++seat)
        for (int i = 1; seat != kFolder && i <= 2; ++i)
            EXPECT_GT(WhiteShare(result, w, h, seat, i), 0.2) << "seat " << seat << "'s card " << i << " with the result";
}

// A hand turned up turns its seat's frame; a seat speaking then still shows its bubble to the player,
// its text reading from left to right.
TEST_P(PokerLooksGL, AtTheShowdownEverySeatsBubbleReadsFromLeftToRight) {
    const int w = app.viewportWidth, h = app.viewportHeight;
    PlayToShowdown();
    const auto shown = SeatLabelHooks().ChatText;
    SeatLabelHooks().ChatText = [](int seat) { return seat == 1 ? std::string() : std::string("Was f\xfcr ein Zug!"); };
    DrawnTable(w, h, false, "POKER_SHOTS", Name("bubbles"));
    SeatLabelHooks().ChatText = shown;
    int bubbles = 0;
    for (const TDrawnLabel& l : DrawnLabels()) {
        if (l.kind != 3)
            continue;
        ++bubbles;
        EXPECT_FALSE(l.readsBackwards) << "seat " << l.seat << "'s bubble \"" << l.text << "\" reads mirrored";
    }
    EXPECT_EQ(bubbles, cg.seatCount - 1);
}

TEST_P(PokerLooksGL, TheBoardLiesInTheMiddleClearOfEverySeatsCardsChipsAndLabels) {
    const int w = app.viewportWidth, h = app.viewportHeight;
    PlayToShowdown();
    DrawnTable(w, h, false, "POKER_SHOTS", Name("board"));
    ScreenBox board{1e9, 1e9, -1e9, -1e9};
    for (int i = 1; i <= 5; ++i) {
        const ScreenBox c = CardScreenBox(kBoard, i);
        board = {std::min(board[0], c[0]), std::min(board[1], c[1]), std::max(board[2], c[2]), std::max(board[3], c[3])};
        EXPECT_GE(c[0], 0) << "board card " << i;
        EXPECT_LE(c[2], w) << "board card " << i;
    }
    const double cx = (board[0] + board[2]) / 2, cy = (board[1] + board[3]) / 2;
    EXPECT_NEAR(cx, w / 2.0, w * 0.1) << "the board at " << BoxText(board);
    EXPECT_GT(cy, h * 0.3) << BoxText(board);
    EXPECT_LT(cy, h * 0.62) << BoxText(board);
    for (int i = 1; i <= 5; ++i) {
        const ScreenBox c = CardScreenBox(kBoard, i);
        for (int seat = 1; seat <= cg.seatCount; ++seat)
            for (int k = 1; k <= TablePile(seat).anzahl; ++k)
                EXPECT_TRUE(BoxesApart(c, CardScreenBox(seat, k)))
                    << "board card " << i << " at " << BoxText(c) << " and seat " << seat << "'s card " << k << " at "
                    << BoxText(CardScreenBox(seat, k));
        for (const TDrawnLabel& l : DrawnLabels()) {
            const ScreenBox b{l.box[0], l.box[1], l.box[2], l.box[3]};
            EXPECT_TRUE(BoxesApart(c, b)) << "board card " << i << " at " << BoxText(c) << " under \"" << l.text
                                          << "\" at " << BoxText(b);
        }
        for (const TDrawnChipLabel& l : DrawnChipLabels())
            EXPECT_FALSE(l.x > c[0] && l.x < c[2] && l.y > c[1] && l.y < c[3])
                << "board card " << i << " at " << BoxText(c) << " under the money label \"" << l.text << "\"";
        // The other seats' chips show only in flight: their money labels tell what they hold.
        for (int stack : {1, kBank, kPot}) {
            const ScreenBox b = StackScreenBox(stack, h);
            if (b[0] < b[2]) {
                EXPECT_TRUE(BoxesApart(c, b))
                    << "board card " << i << " at " << BoxText(c) << " under stack " << stack << "'s chips at " << BoxText(b);
            }
        }
    }
}

TEST_P(PokerLooksGL, TheRaiseControlsCoverNeitherACardNorALabel) {
    ASSERT_TRUE(RaiseControlsShown());
    DrawnTable(app.viewportWidth, app.viewportHeight, true, "POKER_SHOTS", Name("raise"));
    const int panel = ShellDialogIds().actionPanel;
    for (int k = 1; k <= 4; ++k) {
        const ScreenBox b = DialogElementBox(app, panel, ShellDialogIds().betControls[k]);
        EXPECT_GE(b[0], 0) << "raise control " << k;
        EXPECT_LE(b[2], app.viewportWidth) << "raise control " << k << " at " << BoxText(b);
        for (int seat = 1; seat <= cg.seatCount; ++seat)
            for (int i = 1; i <= TablePile(seat).anzahl; ++i)
                EXPECT_TRUE(BoxesApart(b, CardScreenBox(seat, i)))
                    << "raise control " << k << " at " << BoxText(b) << " on seat " << seat << "'s card " << i;
        for (const TDrawnLabel& l : DrawnLabels())
            EXPECT_TRUE(BoxesApart(b, ScreenBox{l.box[0], l.box[1], l.box[2], l.box[3]}))
                << "raise control " << k << " at " << BoxText(b) << " on \"" << l.text << "\"";
    }
}

TEST_P(PokerLooksGL, TheBoardsCardsLieSideBySideAndAFullPotStandsClearOfThem) {
    const int w = app.viewportWidth, h = app.viewportHeight;
    PlayToShowdown();
    // A pot as high as a long match heaps it: every type in three columns.
    for (int type = 0; type < 5; ++type)
        LayoutChipStack(kPot, type, 99 - ChipPile(kPot, type).count, -1, 0);
    DrawnTable(w, h, false, "POKER_SHOTS", Name("fullpot"));
    const ScreenBox pot = StackScreenBox(kPot, h);
    for (int i = 1; i <= 5; ++i) {
        const ScreenBox c = CardScreenBox(kBoard, i);
        EXPECT_TRUE(BoxesApart(c, pot)) << "board card " << i << " at " << BoxText(c) << " under the pot's chips at "
                                        << BoxText(pot);
        if (i == 5)
            continue;
        // Each card shows its whole face: the next one covers at most a sliver of its edge.
        const ScreenBox next = CardScreenBox(kBoard, i + 1);
        EXPECT_LT(c[2] - next[0], (c[2] - c[0]) * 0.08)
            << "board card " << i << " at " << BoxText(c) << " under card " << i + 1 << " at " << BoxText(next);
    }
}

TEST_P(PokerLooksGL, TheStockLiesBackBesideTheBankClearOfEverySeatsCardsChipsAndLabels) {
    const int w = app.viewportWidth, h = app.viewportHeight;
    // After the deal, when the stock is highest and every seat's money shows.
    DrawnTable(w, h, false, "POKER_SHOTS", Name("stock"));
    ScreenBox stock{1e9, 1e9, -1e9, -1e9};
    for (int i = 1; i <= TablePile(kStock).anzahl; ++i) {
        const ScreenBox c = CardScreenBox(kStock, i);
        stock = {std::min(stock[0], c[0]), std::min(stock[1], c[1]), std::max(stock[2], c[2]),
                 std::max(stock[3], c[3])};
    }
    ASSERT_GT(TablePile(kStock).anzahl, 30);
    EXPECT_GE(stock[0], 0) << BoxText(stock);
    EXPECT_LE(stock[2], w) << BoxText(stock);
    // Back on the table, not at the front beside the player's hand.
    double handTop = 1e9;
    for (int k = 1; k <= TablePile(1).anzahl; ++k)
        handTop = std::min(handTop, CardScreenBox(1, k)[1]);
    EXPECT_LT(stock[3], handTop) << "the stock at " << BoxText(stock);
    for (int seat = 1; seat <= cg.seatCount; ++seat)
        for (int k = 1; k <= TablePile(seat).anzahl; ++k)
            EXPECT_TRUE(BoxesApart(stock, CardScreenBox(seat, k)))
                << "the stock at " << BoxText(stock) << " and seat " << seat << "'s card " << k;
    for (const TDrawnLabel& l : DrawnLabels())
        EXPECT_TRUE(BoxesApart(stock, ScreenBox{l.box[0], l.box[1], l.box[2], l.box[3]}))
            << "the stock at " << BoxText(stock) << " under \"" << l.text << "\"";
    for (const TDrawnChipLabel& l : DrawnChipLabels())
        EXPECT_FALSE(l.x > stock[0] - 60 && l.x < stock[2] + 60 && l.y > stock[1] - 12 && l.y < stock[3] + 12)
            << "the stock at " << BoxText(stock) << " at the money label \"" << l.text << "\"";
    for (int s : {1, kBank, kPot}) {
        const ScreenBox b = StackScreenBox(s, h);
        EXPECT_TRUE(b[0] > b[2] || BoxesApart(stock, b))
            << "the stock at " << BoxText(stock) << " on stack " << s << "'s chips at " << BoxText(b);
    }
}

TEST_P(PokerLooksGL, EveryLabelStandsInsideTheWindowClearOfItsButtonsTheCardsAndTheOtherLabels) {
    const int w = app.viewportWidth, h = app.viewportHeight;
    PlayToShowdown();
    // A seat that went out of the match earlier keeps its last label on its empty place; a hand turned
    // up that goes out now says so beside its name, the longest label a seat shows.
    const std::string out = " " + app.GetFragment("f_ausgeschieden");
    TPokerTable& t = PokerSt().t;
    const int gone = 3, lost = cg.seatCount - 1;
    ASSERT_NE(gone, kFolder);
    ASSERT_NE(lost, gone);
    t.seats[gone].state = ssOut;
    t.seats[gone].label = PokerHandName(PokerSt().hands[gone]) + out;
    TablePile(gone).anzahl = 0;
    t.seats[lost].label = PokerHandName(PokerSt().hands[lost]) + out;
    DrawnTable(w, h, false, "POKER_SHOTS", Name("labels"));
    const TQLXDialog* overlay = app.Dialog(app.dlg.overlayDialog);
    int labels = 0;
    for (const TDrawnLabel& l : DrawnLabels()) {
        if (l.kind != 2)
            continue;
        ++labels;
        const ScreenBox b{l.box[0], l.box[1], l.box[2], l.box[3]};
        EXPECT_TRUE(b[0] >= 0 && b[1] >= 0 && b[2] <= w && b[3] <= h)
            << "seat " << l.seat << "'s label \"" << l.text << "\" at " << BoxText(b);
        for (int e = 1; overlay && overlay->visible && e <= overlay->elementCount; ++e)
            if (overlay->El(e).visible && overlay->El(e).kind == ekButton) {
                EXPECT_TRUE(BoxesApart(b, DialogElementBox(app, app.dlg.overlayDialog, e)))
                    << "seat " << l.seat << "'s label \"" << l.text << "\" at " << BoxText(b)
                    << " under a window button";
            }
        // Off every card, but for the back of its own folded hand.
        for (int seat = 1; seat <= cg.seatCount; ++seat)
            for (int k = 1; k <= TablePile(seat).anzahl; ++k)
                EXPECT_TRUE((seat == l.seat && seat != 1 && !HandFaceUp(seat)) || BoxesApart(b, CardScreenBox(seat, k)))
                    << "seat " << l.seat << "'s label \"" << l.text << "\" at " << BoxText(b) << " on seat " << seat
                    << "'s card " << k << " at " << BoxText(CardScreenBox(seat, k));
        for (const TDrawnLabel& o : DrawnLabels())
            if (o.kind == 2 && o.seat != l.seat) {
                EXPECT_TRUE(BoxesApart(b, ScreenBox{o.box[0], o.box[1], o.box[2], o.box[3]}))
                    << "seat " << l.seat << "'s label \"" << l.text << "\" on seat " << o.seat << "'s \"" << o.text
                    << "\"";
            }
    }
    EXPECT_EQ(labels, cg.seatCount) << "every seat has its label, the one out of the match too";
}

// The area a card covers on the screen.
double CardScreenArea(int pile, int index) {
    const ScreenQuad q = CardOutline(pile, index, 0);
    double a = 0;
    for (int k = 0; k < 4; ++k)
        a += q[k][0] * q[(k + 1) % 4][1] - q[(k + 1) % 4][0] * q[k][1];
    return std::abs(a) / 2;
}

// Fills the pot as high as a long match heaps it: every type in three columns.
void FillPot() {
    for (int type = 0; type < 5; ++type)
        LayoutChipStack(kPot, type, 99 - ChipPile(kPot, type).count, -1, 0);
}

TEST_P(PokerLooksGL, AFullPotCoversNoHandTurnedUp) {
    const int w = app.viewportWidth, h = app.viewportHeight;
    PlayToShowdown();
    for (int type = 0; type < 5; ++type)
        ChipPile(kPot, type).count = 0;
    const std::vector<unsigned char> bare = DrawnTable(w, h, false, "POKER_SHOTS", Name("potbare"));
    FillPot();
    const std::vector<unsigned char> full = DrawnTable(w, h, false, "POKER_SHOTS", Name("potfull"));
    const ScreenBox pot = StackScreenBox(kPot, h);
    ASSERT_LT(pot[0], pot[2]);
    // Every face turned to the player shows as it shows without the pot.
    int shown = 0;
    for (int seat = 1; seat <= cg.seatCount; ++seat) {
        if (seat != 1 && !HandFaceUp(seat))
            continue;
        ++shown;
        for (int k = 1; k <= TablePile(seat).anzahl; ++k) {
            const ScreenQuad q = CardOutline(seat, k, 0.03f);
            long inside = 0, changed = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    if (!InsideQuad(q, x + 0.5, y + 0.5))
                        continue;
                    ++inside;
                    const size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 3;
                    int d = 0;
                    for (int c = 0; c < 3; ++c)
                        d = std::max(d, std::abs(int(full[i + c]) - int(bare[i + c])));
                    changed += d > 24;
                }
            ASSERT_GT(inside, 100) << "seat " << seat << "'s card " << k;
            EXPECT_LT(changed, inside / 50) << "the pot's chips at " << BoxText(pot) << " on seat " << seat
                                            << "'s card " << k << " at " << BoxText(CardScreenBox(seat, k));
        }
    }
    EXPECT_EQ(shown, cg.seatCount - 1) << "every hand but the folded one is turned up";
    // Nor on the board, the stock or a label.
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(BoxesApart(pot, CardScreenBox(kBoard, i))) << "the pot's chips on board card " << i;
    for (int i = 1; i <= TablePile(kStock).anzahl; ++i)
        EXPECT_TRUE(BoxesApart(pot, CardScreenBox(kStock, i))) << "the pot's chips on the stock's card " << i;
    for (const TDrawnLabel& l : DrawnLabels())
        EXPECT_TRUE(BoxesApart(pot, ScreenBox{l.box[0], l.box[1], l.box[2], l.box[3]}))
            << "the pot's chips at " << BoxText(pot) << " under \"" << l.text << "\"";
}

TEST_P(PokerLooksGL, TheStockLooksNoLargerThanABoardCard) {
    PlayToShowdown();
    DrawnTable(app.viewportWidth, app.viewportHeight, false, "POKER_SHOTS", Name("stocksize"));
    const int top = TablePile(kStock).anzahl;
    ASSERT_GT(top, 0);
    double board = 1e9;
    for (int i = 1; i <= 5; ++i)
        board = std::min(board, CardScreenArea(kBoard, i));
    EXPECT_LE(CardScreenArea(kStock, top), board) << "the stock's top card against the smallest board card";
}

TEST_P(PokerLooksGL, NoLabelLiesOnAnotherLabelAChipOrAMoneyPlate) {
    const int w = app.viewportWidth, h = app.viewportHeight;
    PlayToShowdown();
    FillPot();
    // The folded seat's neighbour goes out with its hand turned up, the longest label beside the
    // shortest; the last seat went out of the match earlier and keeps its label on its empty place;
    // the own hand has a long name.
    const std::string out = " " + app.GetFragment("f_ausgeschieden");
    TPokerTable& t = PokerSt().t;
    const int lost = kFolder + 1, gone = cg.seatCount;
    ASSERT_TRUE(HandFaceUp(lost));
    t.seats[lost].label = "Zwei Paare (F,Z)" + out;
    t.seats[gone].state = ssOut;
    t.seats[gone].label = "H" + std::string("\xf6") + "chste Karte (9)" + out;
    TablePile(gone).anzahl = 0;
    t.seats[1].label = "Zwei Paare (Z,Z)";
    DrawnTable(w, h, false, "POKER_SHOTS", Name("crowd"));
    std::vector<ScreenBox> things;
    std::vector<std::string> what;
    for (int s : {1, kBank, kPot}) {
        const ScreenBox b = StackScreenBox(s, h);
        if (b[0] < b[2]) {
            things.push_back(b);
            what.push_back("stack " + std::to_string(s) + "'s chips");
        }
    }
    int labels = 0;
    for (const TDrawnLabel& l : DrawnLabels()) {
        if (l.kind != 2)
            continue;
        ++labels;
        const ScreenBox b{l.box[0], l.box[1], l.box[2], l.box[3]};
        for (size_t k = 0; k < things.size(); ++k)
            EXPECT_TRUE(BoxesApart(b, things[k]))
                << "seat " << l.seat << "'s label \"" << l.text << "\" at " << BoxText(b) << " on " << what[k] << " at "
                << BoxText(things[k]);
        // A money plate's text starts a little inside its plate.
        for (const TDrawnChipLabel& m : DrawnChipLabels())
            EXPECT_FALSE(m.x > b[0] - 12 && m.x < b[2] + 4 && m.y > b[1] - 4 && m.y < b[3] + 12)
                << "seat " << l.seat << "'s label \"" << l.text << "\" at " << BoxText(b) << " on the money label \""
                << m.text << "\"";
        for (const TDrawnLabel& o : DrawnLabels())
            if ((o.kind == 1 || o.kind == 2) && o.seat != l.seat) {
                EXPECT_TRUE(BoxesApart(b, ScreenBox{o.box[0], o.box[1], o.box[2], o.box[3]}))
                    << "seat " << l.seat << "'s label \"" << l.text << "\" at " << BoxText(b) << " on seat " << o.seat
                    << "'s \"" << o.text << "\"";
            }
        for (int seat = 1; seat <= cg.seatCount; ++seat)
            for (int k = 1; k <= TablePile(seat).anzahl; ++k)
                EXPECT_TRUE((seat == l.seat && seat != 1 && !HandFaceUp(seat)) || BoxesApart(b, CardScreenBox(seat, k)))
                    << "seat " << l.seat << "'s label \"" << l.text << "\" at " << BoxText(b) << " on seat " << seat
                    << "'s card " << k;
        for (int i = 1; i <= 5; ++i)
            EXPECT_TRUE(BoxesApart(b, CardScreenBox(kBoard, i))) << "seat " << l.seat << "'s label on board card " << i;
        EXPECT_TRUE(b[0] >= 0 && b[1] >= 0 && b[2] <= w && b[3] <= h)
            << "seat " << l.seat << "'s label \"" << l.text << "\" at " << BoxText(b);
    }
    EXPECT_EQ(labels, cg.seatCount);
}

std::string SizeName(const ::testing::TestParamInfo<Size>& info) {
    const Size& s = info.param;
    return std::to_string(s.w) + "x" + std::to_string(s.h) +
           (s.seats > 0 ? "_" + std::to_string(s.seats) + "seats" : "");
}
INSTANTIATE_TEST_SUITE_P(Sizes, PokerLooksGL, ::testing::ValuesIn(kSizes), SizeName);

}  // namespace
