// Doppelkopf's seat panel in the main form, set from a state made by hand: each seat's party
// picture as the local seat knows it, the soloist's solo, and one marker per announcement level
// of each party.
#include <algorithm>
#include <vector>

#include "core/actionpanel.h"
#include "games/trick/doppelkopf.h"
#include "table/glu_labels.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/globals.h"

namespace {

// The Doppelkopf state is one global object, so each test starts from a known one and leaves a
// fresh one behind; otherwise levels or parties set here would show up in later tests.
class Markers : public ShellDialogsTest {
protected:
    Markers() {
        ResetGameAndTableState();
        cg.gameType = gtDoppelkopf;
    }
    ~Markers() override { DoppelkopfSt() = DoppelkopfState(); }

    int Td() const { return ShellDialogIds().tableDialog; }
    bool Shown(int e) { return app.IsVisible(Td(), e); }
    int Image(int e) { return static_cast<int>(app.Element(Td(), e)->variant); }
    static int Picture(int kind) { return DoppelkopfServices().MarkerPicture(kind); }
    // Seat 1's view of the four seats' parties.
    static void View(int a, int b, int c, int d) {
        const int codes[4] = {a, b, c, d};
        for (int seat = 1; seat <= 4; ++seat)
            DoppelkopfSt().partei_evt[1][seat] = codes[seat - 1];
    }
    // Kind 0 means no picture at all: the seat's button must be hidden, and its status picture
    // isn't looked up.
    void ExpectSeats(const int (&kinds)[4], const char* what) {
        for (int seat = 1; seat <= 4; ++seat) {
            const int e = ShellDialogIds().panelButtons[seat];
            EXPECT_EQ(doppelkopfpanelpicture(seat), kinds[seat - 1]) << what << ", seat " << seat;
            EXPECT_EQ(Shown(e), kinds[seat - 1] != 0) << what << ", seat " << seat;
            if (kinds[seat - 1] != 0) {
                EXPECT_EQ(SeatLabelHooks().StatusPicture(seat), Picture(kinds[seat - 1])) << what << ", seat " << seat;
            }
        }
    }
};

TEST_F(Markers, EveryPictureHasItsOwnTexture) {
    ASSERT_TRUE(DoppelkopfServices().MarkerPicture);
    std::vector<int> seen;
    for (int kind = 1; kind < dkpicKinds; ++kind) {
        if (!doppelkopfmarkerfile(kind))
            continue;
        const int t = Picture(kind);
        EXPECT_GT(t, 0) << doppelkopfmarkerfile(kind);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), t), 0) << doppelkopfmarkerfile(kind);
        seen.push_back(t);
    }
    // The total of 25 is needed because the loop skips kinds without a file: a picture that lost
    // its file name would otherwise go unnoticed. dkpicSolo by itself has no texture, as it is
    // only the base to which the solo's kind is added.
    EXPECT_EQ(seen.size(), 3u + 4u + 8u + 10u);
    EXPECT_EQ(Picture(dkpicSolo), 0);
}

TEST_F(Markers, PartiesAsSeatOneKnowsThemAndTheSoloistsSolo) {
    DoppelkopfState& st = DoppelkopfSt();
    View(0, 0, 0, 0);
    doppelkopfupdatepanel();
    ExpectSeats({0, 0, 0, 0}, "the deal");

    // dkpUnknown isn't the same as 0: an unknown party has a picture of its own, while 0 hides the
    // button.
    View(dkpRe, dkpUnknown, dkpKontra, dkpUnknown);
    doppelkopfupdatepanel();
    ExpectSeats({dkpicRe, dkpicUnknown, dkpicKontra, dkpicUnknown}, "a normal game");

    // In a solo the party pictures give way to one picture for the soloist, numbered dkpicSolo
    // plus spielart, so the three Kontra seats show nothing.
    st.spielart = dkHeartsSolo;
    st.solospieler = 3;
    View(dkpKontra, dkpKontra, dkpRe, dkpKontra);
    doppelkopfupdatepanel();
    ExpectSeats({0, 0, int(dkpicSolo) + int(dkHeartsSolo), 0}, "seat 3 plays a hearts solo");

    st.spielart = dkFleischlos;
    doppelkopfupdatepanel();
    EXPECT_EQ(SeatLabelHooks().StatusPicture(3), Picture(int(dkpicSolo) + int(dkFleischlos)));
}

TEST_F(Markers, OneMarkerPerLevelOfEachParty) {
    const TShellDialogIds& ids = ShellDialogIds();
    DoppelkopfState& st = DoppelkopfSt();
    // Party levels are kept in seats[0], not with a single seat. A level lights its own marker and
    // those below it: Re at 3 shows counters 1 to 3 and hides 4 and 5, and Kontra at 1 shows
    // counter 6, the first after Re's five.
    st.seats[0].restufe = 3;
    st.seats[0].kontrastufe = 1;
    doppelkopfupdatepanel();
    const int re[5] = {ids.panelCounters[1], ids.panelCounters[2], ids.panelCounters[3], ids.panelCounters[4],
                       ids.panelCounters[5]};
    for (int l = 1; l <= 5; ++l) {
        EXPECT_EQ(Shown(re[l - 1]), l <= 3) << l;
        if (l <= 3) {
            EXPECT_EQ(Image(re[l - 1]), Picture(dkpicReLevel + l)) << l;
        }
    }
    EXPECT_TRUE(Shown(ids.panelCounters[6]));
    EXPECT_EQ(Image(ids.panelCounters[6]), Picture(dkpicKontraLevel + 1));
    EXPECT_FALSE(Shown(ids.panelCounters[7]));
    // A new deal clears them.
    st.seats[0] = DkSeatState();
    doppelkopfupdatepanel();
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(Shown(ids.panelCounters[i])) << i;
}

}  // namespace
