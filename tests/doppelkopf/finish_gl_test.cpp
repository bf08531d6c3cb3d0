// Doppelkopf's extras at the real table in the main form, drawn offscreen at both window sizes the
// program is played at. Before any extra no seat shows a mark; after a trick that notes a Doppelkopf
// trick, a caught fox or Karlchen, the seat that won it shows the extra's picture beside its own
// party picture, on the screen, drawn where nothing was before, over none of the player's cards,
// names or pictures; a fox shows as open while the parties are unknown and as caught once they are
// known.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/controller.h"
#include "games/trick/doppelkopf.h"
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

// A trick of four cards, played by seats 1 to 4 in turn, won by `winner`: the extras it notes.
void Trick(const std::array<TKarte, 4>& cards, int winner) {
    DoppelkopfState& st = DoppelkopfSt();
    handclear(st.stichhand);
    for (int seat = 1; seat <= 4; ++seat) {
        TKarte k = cards[seat - 1];
        k.hi = static_cast<uint16_t>(seat);
        st.stichkarten[seat] = k;
        handaddk(st.stichhand, k);
    }
    doppelkopftrickextras(winner);
}

// Seat 1's view and the table's of every seat's party: known, Re for seats 1 and 3.
void PartiesKnown() {
    DoppelkopfState& st = DoppelkopfSt();
    for (int row = 0; row <= 4; ++row)
        for (int seat = 1; seat <= 4; ++seat)
            st.partei_evt[row][seat] = st.partei_evt[row][seat + 4] = seat % 2 == 1 ? dkpRe : dkpKontra;
}

// A trick of seats 1 to 4 (`winner` takes it; with `last` the winner's hand is empty, the deal's
// last trick), then with `known` every party known: the pictures the winner shows.
struct Case {
    const char* what;
    std::array<TKarte, 4> trick;
    int winner;
    bool last, known;
    std::vector<int> kinds;  // the winner's marks, in the order they stand
};

class DoppelkopfFinishGL : public ::testing::TestWithParam<Size> {
protected:
    DoppelkopfFinishGL() : folder(true), app(true) {}
    void SetUp() override {
        const Size s = GetParam();
        ASSERT_TRUE(OpenFamilyTable(app, s.w, s.h, gtDoppelkopf, 7, 0, true));
        app.LayoutChanged();
        ASSERT_EQ(RunToSeatOnesPrompt(app, clock), kDkAskReservation);
        ASSERT_EQ(spi(1).anzahl, 12);
        DoppelkopfOptions& o = DoppelkopfSt().options;
        o.fuchs = o.doppelkopf = o.karlchen = true;
    }
    void TearDown() override { CloseFamilyTable(); }
    std::vector<unsigned char> Draw(const std::string& name) {
        return DrawnTable(app.viewportWidth, app.viewportHeight, true, "DOPPELKOPF_SHOTS",
                          name + "_" + std::to_string(app.viewportWidth));
    }
    static std::vector<TDrawnLabel> Marks() {
        std::vector<TDrawnLabel> marks;
        for (const TDrawnLabel& l : DrawnLabels())
            if (l.kind == kDrawnStatusPicture && l.mark != 0)
                marks.push_back(l);
        return marks;
    }
    // The mean difference of the two pictures' colours inside a screen box.
    double Changed(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, const float* box) const {
        const int w = app.viewportWidth, h = app.viewportHeight;
        double sum = 0;
        long n = 0;
        for (int y = static_cast<int>(box[1]) + 1; y < static_cast<int>(box[3]); ++y)
            for (int x = static_cast<int>(box[0]) + 1; x < static_cast<int>(box[2]); ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h)
                    continue;
                const size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 3;
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(int(a[i + c]) - int(b[i + c]));
                n += 3;
            }
        return n > 0 ? sum / n : 0;
    }
    FakeClock clock;
    TempProgramFolder folder;
    Tglapp app;
};

TEST_P(DoppelkopfFinishGL, AnExtraIsMarkedBesideTheSeatThatWonItAndNowhereBefore) {
    DoppelkopfState& st = DoppelkopfSt();
    const TKarte ace[5] = {
        {}, makek(rkAce, suClubs), makek(rkAce, suSpades), makek(rkAce, suHearts), makek(rkAce, suDiamonds)};
    const TKarte nine = makek(rkNine, suClubs), queen = makek(rkQueen, suClubs), jack = makek(rkJack, suClubs);
    const Case cases[] = {
        {"a Doppelkopf trick of seat 2", {ace[1], ace[1], ace[2], ace[2]}, 2, false, false, {dkpicDoppelkopf}},
        {"seat 3 catches a fox, parties unknown", {nine, nine, queen, ace[4]}, 3, false, false, {dkpicFoxOpen}},
        {"seat 3 catches a fox, parties known", {nine, nine, queen, ace[4]}, 3, false, true, {dkpicFox}},
        {"Karlchen of seat 4", {nine, nine, nine, jack}, 4, true, false, {dkpicKarlchen}},
        {"seat 2's four aces, a fox among them",
         {ace[4], ace[3], ace[2], ace[2]},
         2,
         false,
         false,
         {dkpicDoppelkopf, dkpicFoxOpen}},
    };
    const std::vector<std::vector<int32_t>> rows = [&] {
        std::vector<std::vector<int32_t>> r;
        for (auto& row : st.partei_evt)
            r.emplace_back(row, row + 34);
        return r;
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (DkSeatState& s : st.seats)
            s = DkSeatState();
        for (int row = 0; row <= 4; ++row)
            std::copy(rows[row].begin(), rows[row].end(), st.partei_evt[row]);
        const std::vector<unsigned char> before = Draw("before");
        EXPECT_TRUE(Marks().empty()) << "a mark stands before any extra";

        const int held = spi(c.winner).anzahl;
        if (c.last)
            spi(c.winner).anzahl = 0;
        Trick(c.trick, c.winner);
        spi(c.winner).anzahl = held;
        if (c.known)
            PartiesKnown();
        const std::vector<unsigned char> after = Draw("after");
        const std::vector<TDrawnLabel> marks = Marks();
        ASSERT_EQ(marks.size(), c.kinds.size());
        for (size_t k = 0; k < marks.size(); ++k) {
            const TDrawnLabel& m = marks[k];
            const float* b = m.box;
            SCOPED_TRACE("mark " + std::to_string(k + 1) + " at " + BoxText({b[0], b[1], b[2], b[3]}));
            EXPECT_EQ(m.seat, c.winner);
            EXPECT_EQ(m.mark, DoppelkopfServices().MarkerPicture(c.kinds[k]));
            EXPECT_GE(b[0], 0);
            EXPECT_GE(b[1], 0);
            EXPECT_LE(b[2], app.viewportWidth);
            EXPECT_LE(b[3], app.viewportHeight);
            EXPECT_GE(b[2] - b[0], 12) << "the mark is too small to see";
            EXPECT_GT(Changed(before, after, b), 25) << "the mark's picture is not seen";
            // Beside its own seat: its nearest party picture is the seat's own.
            int nearest = 0;
            double best = 1e9;
            const double cx = (b[0] + b[2]) / 2, cy = (b[1] + b[3]) / 2;
            for (const TDrawnLabel& l : DrawnLabels()) {
                if (l.kind != kDrawnStatusPicture || l.mark != 0)
                    continue;
                const double d = std::hypot((l.box[0] + l.box[2]) / 2 - cx, (l.box[1] + l.box[3]) / 2 - cy);
                if (d < best) {
                    best = d;
                    nearest = l.seat;
                }
            }
            EXPECT_EQ(nearest, c.winner) << "the mark stands by another seat";
            // Over no name, picture or other mark.
            for (const TDrawnLabel& l : DrawnLabels()) {
                const bool itself = l.kind == m.kind && l.mark == m.mark && l.seat == m.seat && l.box[0] == b[0];
                if (itself || (l.kind != 1 && l.kind != 2 && l.kind != kDrawnStatusPicture))
                    continue;
                EXPECT_TRUE(BoxesApart({b[0], b[1], b[2], b[3]}, {l.box[0], l.box[1], l.box[2], l.box[3]}))
                    << "over seat " << l.seat << "'s " << (l.kind == kDrawnStatusPicture ? "picture" : "name") << " at "
                    << BoxText({l.box[0], l.box[1], l.box[2], l.box[3]});
            }
            // Over none of the player's own cards.
            int on = 0;
            for (int i = 1; i <= spi(1).anzahl; ++i) {
                const ScreenQuad q = CardOutline(1, i, 0.02f);
                for (double y = b[1]; y <= b[3]; y += 2)
                    for (double x = b[0]; x <= b[2]; x += 2)
                        on += InsideQuad(q, x, y);
            }
            EXPECT_EQ(on, 0) << "the mark lies on the hand";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DoppelkopfFinishGL, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
