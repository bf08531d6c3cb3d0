// Schafkopf's table markers in the main form's panel, set from a state record made by hand: each
// seat's picture (its wish to play, its bid or game, its party once known), the called suit, the
// Ramsch, Kontra and Re.
#include <algorithm>
#include <vector>

#include "core/actionpanel.h"
#include "games/trick/schafkopf.h"
#include "table/glu_labels.h"
#include "tests/shell/shellfixture.h"
#include "tests/support/globals.h"

namespace {

// Drives the panel's markers from a state record filled by hand. Each test sets the phase, the
// bids or the announced game and the known parties, runs schafkopfmarkers, and then reads the
// visibility and picture number of the panel's elements. ExpectSeats compares the seats in one go,
// while the table's own markers are read one by one. The tests work on the one global state, and
// steps within a test build on each other, so a field set earlier still counts in later calls.
class Markers : public ShellDialogsTest {
protected:
    Markers() {
        ResetGameAndTableState();
        // The state record is global: bids, parties or a Kontra level left by an earlier test
        // would otherwise show up as markers here.
        SchafkopfSt() = SchafkopfState();
        cg.gameType = gtSchafkopf;
    }
    ~Markers() override { SchafkopfSt() = SchafkopfState(); }

    int Td() const { return ShellDialogIds().tableDialog; }
    bool Shown(int e) { return app.IsVisible(Td(), e); }
    // The element's variant holds the number of the picture it shows, so it can be compared
    // directly with what MarkerPicture and SuitPicture return.
    int Image(int e) { return static_cast<int>(app.Element(Td(), e)->variant); }
    static int Picture(int kind) { return SchafkopfServices().MarkerPicture(kind); }

    // Each seat's picture: the marker kind it shows (0 none).
    void ExpectSeats(const int (&kinds)[4], const char* what) {
        // Seats count from 1 and the array from 0, so seat 2 is compared with kinds[1].
        for (int seat = 1; seat <= 4; ++seat) {
            const int e = ShellDialogIds().panelButtons[seat];
            EXPECT_EQ(SchafkopfSeatMarker(seat), kinds[seat - 1]) << what << ", seat " << seat;
            EXPECT_EQ(Shown(e), kinds[seat - 1] != 0) << what << ", seat " << seat;
            // For kind 0 only the visibility counts; a hidden element may keep whatever picture
            // number it had.
            if (kinds[seat - 1] != 0) {
                EXPECT_EQ(Image(e), Picture(kinds[seat - 1])) << what << ", seat " << seat;
                // The picture the table draws beside the seat.
                EXPECT_EQ(SeatLabelHooks().StatusPicture(seat), Picture(kinds[seat - 1])) << what << ", seat " << seat;
            }
        }
    }
};

TEST_F(Markers, EveryMarkerHasItsOwnPicture) {
    ASSERT_TRUE(SchafkopfServices().MarkerPicture);
    std::vector<int> seen;
    // ExpectSeats mixes game types (skg) and the other markers (skm) in one array, so the two must
    // not share a picture. Each picture is compared with those before it, and a clash is reported
    // at the later kind.
    for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, int(skmWantsToPlay), int(skmDeclarerParty), int(skmOtherParty),
                     int(skmRamsch), int(skmKontra), int(skmRe)}) {
        const int t = Picture(kind);
        EXPECT_GT(t, 0) << SchafkopfMarkerFile(kind);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), t), 0) << SchafkopfMarkerFile(kind);
        seen.push_back(t);
    }
    EXPECT_EQ(Picture(0), 0);
    // Ramsch as a game type has no seat picture; only the table marker skmRamsch has one.
    EXPECT_EQ(Picture(skgRamsch), 0);
}

TEST_F(Markers, TheBiddingShowsWhoWantsToPlayAndTheGamesChosen) {
    SchafkopfState& st = SchafkopfSt();
    cg.gs.phase = 1;
    schafkopfmarkers();
    ExpectSeats({0, 0, 0, 0}, "the deal");

    cg.gs.phase = 3;
    // Seat 2 has announced but its seatBid entry has no game type yet, so it shows the wish to
    // play.
    st.firstAnnouncer = 2;
    st.highestBidder = 2;
    st.bidders = 1;
    schafkopfmarkers();
    ExpectSeats({0, skmWantsToPlay, 0, 0}, "seat 2 said Spielen");

    cg.gs.phase = 7;
    st.secondAnnouncer = 4;
    st.bidders = 2;
    // seatBid counts from 0, so entry 1 is seat 2. The chosen game replaces that seat's wish
    // picture, while seat 4, still without a game, keeps the wish.
    st.seatBid[1].type = skgWenz;
    schafkopfmarkers();
    ExpectSeats({0, skgWenz, 0, skmWantsToPlay}, "seat 2 chose a Wenz, seat 4 plays too");
    // No table marker while the game is not set.
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(Shown(ShellDialogIds().panelIndicators[i])) << i;
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(Shown(ShellDialogIds().panelCounters[i])) << i;
}

TEST_F(Markers, PlayShowsTheGameThePartiesKnownTheCalledSuitKontraAndRe) {
    SchafkopfState& st = SchafkopfSt();
    const TShellDialogIds& ids = ShellDialogIds();
    cg.gs.phase = 4;
    st.current.type = skgRufspiel;
    st.current.suit = 2;
    st.announcer = 3;
    // Entry 0 is seat 1. Seat 3 is declarer and announcer and shows the game's own picture, not
    // the party marker; an undecided seat shows nothing.
    const int known[4] = {skpUndecided, skpOther, skpDeclarer, skpUndecided};
    for (int s = 0; s < 4; ++s)
        st.views[0].known[s] = known[s];
    st.kontraLevel = 1;
    schafkopfmarkers();
    ExpectSeats({0, skmOtherParty, skgRufspiel, 0}, "Rufspiel, seat 2 gave Kontra");
    ASSERT_TRUE(SchafkopfServices().SuitPicture);
    EXPECT_TRUE(Shown(ids.panelIndicators[6]));
    EXPECT_EQ(Image(ids.panelIndicators[6]), SchafkopfServices().SuitPicture(2));
    EXPECT_TRUE(Shown(ids.panelCounters[2]));
    EXPECT_EQ(Image(ids.panelCounters[2]), Picture(skmKontra));
    EXPECT_FALSE(Shown(ids.panelCounters[3])) << "no Re yet";
    EXPECT_FALSE(Shown(ids.panelCounters[1])) << "no Ramsch";

    // The partner is revealed, the declarer's party gives Re.
    st.views[0].known[0] = skpDeclarer;
    st.views[0].known[3] = skpOther;
    // Level 1 showed Kontra alone in counter 2; level 2 brings Re in counter 3.
    st.kontraLevel = 2;
    schafkopfmarkers();
    ExpectSeats({skmDeclarerParty, skmOtherParty, skgRufspiel, skmOtherParty}, "partner known, Re");
    EXPECT_TRUE(Shown(ids.panelCounters[3]));
    EXPECT_EQ(Image(ids.panelCounters[3]), Picture(skmRe));

    // A Farbsolo: no called suit.
    st.current.type = skgFarbsolo;
    // The suit is still 2 from the Rufspiel, so the called suit must vanish because of the game
    // type alone. Level 0 must also hide the Kontra marker that the earlier calls had shown.
    st.kontraLevel = 0;
    schafkopfmarkers();
    EXPECT_EQ(SchafkopfSeatMarker(3), skgFarbsolo);
    EXPECT_FALSE(Shown(ids.panelIndicators[6]));
    EXPECT_FALSE(Shown(ids.panelCounters[2]));
}

TEST_F(Markers, ARamschMarksTheTableAndNoSeat) {
    SchafkopfState& st = SchafkopfSt();
    cg.gs.phase = 4;
    st.current.type = skgRamsch;
    for (int s = 0; s < 4; ++s)
        st.views[0].known[s] = skpNone;
    schafkopfmarkers();
    ExpectSeats({0, 0, 0, 0}, "Ramsch");
    // The Ramsch has a counter of its own, the first, apart from those for Kontra and Re.
    const int ramsch = ShellDialogIds().panelCounters[1];
    EXPECT_TRUE(Shown(ramsch));
    EXPECT_EQ(Image(ramsch), Picture(skmRamsch));
}

}  // namespace
