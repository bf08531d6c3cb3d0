// Doppelkopf's options read from the dialog the shell builds.
#include "core/gamedialogs.h"
#include "shell/mainloop.h"
#include "tests/doppelkopf/dktest.h"
#include "tests/shell/shellfixture.h"

namespace {

class Options : public ShellDialogsTest {
protected:
    Options() { DoppelkopfSt() = DoppelkopfState(); }
    ~Options() override { DoppelkopfSt() = DoppelkopfState(); }
};

// The order matters: entry i is the caption for bit i of switchesOn and for value i of Switches,
// so the three must change together.
const char* const kSwitches[10] = {"Fuchs fangen",
                                   "Karlchen Müller",
                                   "Doppelkopf",
                                   "2. Dulle (Herz Zehn) zählt höher",
                                   "Buben-Damensolo erlaubt",
                                   "Re / Kontra",
                                   "Keine 90",
                                   "Keine 60",
                                   "Keine 30",
                                   "Schwarz"};

std::vector<bool> Switches(const DoppelkopfOptions& o) {
    return {o.fuchs,       o.karlchen,    o.doppelkopf,  o.secondDulle, o.queensJacksSolo,
            o.announce[1], o.announce[2], o.announce[3], o.announce[4], o.announce[5]};
}

TEST_F(Options, TheDialogIsReadWithNoLimitsAndTheRandomDealer) {
    const TGameDialogIds& ids = GameDialogs(gtDoppelkopf);
    const int d = ids.optionsDialog;
    ASSERT_GT(d, 0);
    ASSERT_GT(ids.roundsList, 0);
    ASSERT_GT(ids.pointsList, 0);
    // The check boxes in the dialog's order; "Doppelkopf" is the one after "Karlchen Müller".
    int boxes[10] = {};
    // Entry 2 is derived from entry 1, which the loop has already filled by then.
    for (int i = 0; i < 10; ++i)
        boxes[i] = i == 2 ? boxes[1] + 1 : app.ElementByCaption(d, U8(kSwitches[i]));
    for (int b : boxes)
        ASSERT_GT(b, 0);
    // A wrong seat count beforehand shows that ReadOptions sets 4 itself; after the first case it
    // is 4 already.
    SeatCount = 2;
    // The first four numbers are list positions, the next three the values expected from them:
    // rounds position 6 gives 10 and 15 gives 200, points position 1 gives 3 and 13 gives 200. No
    // limit is kDkNoRoundLimit for rounds but 0 for points. Masks 0x155 and 0x2aa turn on the odd
    // and the even switches in turn, so two neighbouring options stored in each other's place are
    // noticed.
    struct Case {
        int dealer, rounds, points, leader;
        int dealerChoice, roundLimit, pointLimit;
        unsigned switchesOn;  // bit i: switch i + 1
    } cases[] = {
        // "Zufall" (a random dealer) and "Keine Grenze" in both lists: no limits at all.
        {1, 16, 14, 2, 1, kDkNoRoundLimit, 0, 0x3ff},
        {3, 6, 1, 1, 3, 10, 3, 0x155},
        {5, 15, 13, 3, 5, 200, 200, 0x2aa},
    };
    for (const Case& c : cases) {
        app.SetTopIndex(d, ListAfter(d, U8("Kartengeber")), c.dealer);
        app.SetTopIndex(d, ListAfter(d, U8("Bei Solo zieht an")), c.leader);
        app.SetTopIndex(d, ids.roundsList, c.rounds);
        app.SetTopIndex(d, ids.pointsList, c.points);
        std::vector<bool> want;
        for (int i = 0; i < 10; ++i) {
            want.push_back((c.switchesOn >> i) & 1);
            app.SetChecked(d, boxes[i], want.back());
        }
        doppelkopf::ReadOptions();
        const DoppelkopfOptions& o = DoppelkopfSt().options;
        EXPECT_EQ(o.dealerChoice, c.dealerChoice);
        EXPECT_EQ(o.soloLeader, c.leader);
        EXPECT_EQ(o.roundLimit, c.roundLimit);
        EXPECT_EQ(o.pointLimit, c.pointLimit);
        EXPECT_EQ(Switches(o), want);
        EXPECT_EQ(SeatCount, 4);
        EXPECT_EQ(cg.seatCount, 4);
    }
}

}  // namespace

namespace {

using namespace dk;
using Preview = DoppelkopfTest;

// Each card is rebuilt from its rank and suit alone, so it compares equal to the expected one
// whatever else the slot's card carries.
std::vector<TKarte> LocalHand() {
    std::vector<TKarte> v;
    const TSpieler& p = TablePile(1);
    for (int i = 1; i <= p.anzahl; ++i)
        v.push_back(makek(p.slot(i).karte.rank, p.slot(i).karte.suit));
    return v;
}

// The cases share one state and run in order: the last expects dkFleischlos only because the third
// left it there. In the clubs solo the ten of hearts, the queen, the jack and the ace of clubs are
// trumps and come first; in the jacks solo only the jack is, and the ten of hearts falls back
// among the plain suits. Both the slots and the pile's hand must show the new order.
TEST_F(Preview, TheHandIsSortedAsTheSoloUnderThePointer) {
    const auto preview = &doppelkopf::AnswerPreview;
    cg.SetSeatKind(1, skLocal);
    Kind(dkNormal);
    SetPile(1, {K(A, C), K(J, S), K(T, H), K(Q, D), K(N, D)});
    struct Case {
        int question, option, kind;
        std::vector<TKarte> hand;  // trumps first, strongest first; then the plain suits
    } cases[] = {
        {kDkAskSolo, dkJacksSolo, dkJacksSolo, {K(J, S), K(A, C), K(T, H), K(Q, D), K(N, D)}},
        {kDkAskSolo, dkClubsSolo, dkClubsSolo, {K(T, H), K(Q, D), K(J, S), K(A, C), K(N, D)}},
        {kDkAskSolo, dkFleischlos, dkFleischlos, {K(A, C), K(J, S), K(T, H), K(Q, D), K(N, D)}},
        // Another question changes nothing.
        {kDkAskAnnouncement, dkQueensSolo, dkFleischlos, {K(A, C), K(J, S), K(T, H), K(Q, D), K(N, D)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        preview(c.question, c.option);
        EXPECT_EQ(DoppelkopfSt().spielart, c.kind);
        EXPECT_EQ(LocalHand(), c.hand);
        EXPECT_EQ(PlainCardsOf(TablePile(1).hand), c.hand);
    }
}

}  // namespace
