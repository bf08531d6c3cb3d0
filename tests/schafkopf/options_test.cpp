// Schafkopf's options read from the dialog the shell builds.
#include "core/gamedialogs.h"
#include "tests/schafkopf/skftest.h"
#include "tests/shell/shellfixture.h"

namespace {

// Sets the controls of Schafkopf's options dialog, lets schafkopfreadoptions read them and
// compares the resulting options record. Check and Pick find the controls by caption or label,
// while the deal and point limits go through the list ids of the dialog's record. Each case sets
// all the controls again, since the dialog keeps its values from one case to the next.
class Options : public ShellDialogsTest {
protected:
    Options() { SchafkopfSt() = SchafkopfState(); }
    ~Options() override { SchafkopfSt() = SchafkopfState(); }
    void Check(int d, const char* caption, bool on) {
        const int e = app.ElementByCaption(d, U8(caption));
        // A failed ASSERT leaves only this helper; the test itself runs on with the control unset.
        ASSERT_GT(e, 0) << caption;
        app.SetChecked(d, e, on);
    }
    void Pick(int d, const char* label, int index) {
        const int e = ListAfter(d, U8(label));
        ASSERT_GT(e, 0) << label;
        app.SetTopIndex(d, e, index);
    }
};

// The order must match that of Switches(), as one bit position stands for the same option in both.
const char* const kSwitches[10] = {"Tout",
                                   "Farbgeier",
                                   "Farbwenz",
                                   "Bettel",
                                   "Sie",
                                   "Kontra",
                                   "Re",
                                   "Ramsch, wenn keiner spielen will",
                                   "Laufende zählen",
                                   "Eigenes As rufen erlauben (Stilles Solo)"};

std::vector<bool> Switches(const SchafkopfOptions& o) {
    return {o.tout,   o.farbgeier, o.farbwenz, o.bettel,   o.sie,
            o.kontra, o.re,        o.ramsch,   o.laufende, o.rufspielWithThreeAces};
}

TEST_F(Options, TheDialogIsReadWithNoDealLimitAndTheSoloValue) {
    const TGameDialogIds& ids = GameDialogs(gtSchafkopf);
    const int d = ids.optionsDialog;
    ASSERT_GT(d, 0);
    ASSERT_GT(ids.roundsList, 0);
    ASSERT_GT(ids.pointsList, 0);
    // A wrong count on purpose: the 4 expected after reading must come from schafkopfreadoptions.
    SeatCount = 2;
    // The first row of fields holds list positions, the second the values expected from them:
    // position 16 for the rounds means no deal limit, position 4 for the money a tariff of 5.
    struct Case {
        int dealer, rounds, points, money, soloValue;
        int startSeat, dealLimit, pointLimit, tariff, solo;
        unsigned switchesOn;  // bit i: switch i + 1
    } cases[] = {
        {1, 6, 1, 1, 1, 1, 10, 3, 0, 2, 0x3ff},
        {3, 16, 13, 4, 3, 3, kSkfNoDealLimit, 200, 5, 5, 0x155},  // "Keine Grenze": no deal limit
        {5, 15, 12, 7, 2, 5, 200, 100, 50, 4, 0x2aa},
    };
    for (const Case& c : cases) {
        Pick(d, "Kartengeber", c.dealer);
        app.SetTopIndex(d, ids.roundsList, c.rounds);
        app.SetTopIndex(d, ids.pointsList, c.points);
        Pick(d, "Um Geld spielen", c.money);
        Pick(d, "Solo, Wenz und Geier Spielwert", c.soloValue);
        std::vector<bool> want;
        for (int i = 0; i < 10; ++i) {
            // 0x155 sets bits 0, 2, 4, 6 and 8, that is Tout, Farbwenz, Sie, Re and Laufende;
            // 0x2aa sets the other five. Between these two cases every switch flips, so two
            // swapped neighbours would be noticed.
            want.push_back((c.switchesOn >> i) & 1);
            Check(d, kSwitches[i], want.back());
        }
        schafkopfreadoptions();
        const SchafkopfOptions& o = SchafkopfSt().options;
        EXPECT_EQ(o.startSeat, c.startSeat);
        EXPECT_EQ(o.dealLimit, c.dealLimit);
        EXPECT_EQ(o.pointLimit, c.pointLimit);
        EXPECT_EQ(o.tariff, c.tariff);
        EXPECT_EQ(o.soloValue, c.solo);
        EXPECT_EQ(Switches(o), want);
        EXPECT_EQ(SeatCount, 4);
        EXPECT_EQ(cg.seatCount, 4);
    }
}

}  // namespace
