// The Mau-Mau and Schwimmen options dialogs: the role lists step past ranks bound elsewhere, the
// dealer list keeps within the player count, the jack box follows the wish list, the stacking
// lists follow their roles, and the game reads what the dialog shows.
#include "core/gamedialogs.h"
#include "games/family/maumau.h"
#include "games/family/schwimmen.h"
#include "tests/shell/shellfixture.h"

namespace {

class MauMauOptions : public ShellDialogsTest {
protected:
    MauMauOptions() {
        d = GameDialogs(gtMauMau).optionsDialog;
        players = GameDialogs(gtMauMau).playerCountList;
        for (int r = 0; r < 5; ++r)
            roles[r] = ListAfter(d, U8(kRoles[r]));
        sitOut = app.ElementByCaption(d, U8("Mehrere \"Aussetzen\"-Karten aufeinander gel."));
        MauMauSt() = TMauMauState();
    }
    ~MauMauOptions() override { MauMauSt() = TMauMauState(); }
    void Set(int element, int position, bool down = false) {
        app.SetTopIndex(d, element, position);
        maumau::OptionsDialogSetup(element, down);
    }
    int At(int element) { return app.GetTopIndex(d, element); }

    static constexpr const char* kRoles[5] = {"Karte \"2 Ziehen\"", "Karte \"Aussetzen\"", "Karte \"Farbe wählen\"",
                                              "Karte \"Richtungswechsel\"", "Karte \"Nochmal ablegen\""};
    int d = 0, players = 0, sitOut = 0;
    int roles[5] = {};
};

TEST_F(MauMauOptions, RoleListsStepPastRanksBoundElsewhere) {
    for (int r = 0; r < 5; ++r)
        ASSERT_GT(roles[r], 0) << kRoles[r];
    EXPECT_EQ(app.GetCurrentItemText(d, roles[0]), "Sieben");
    EXPECT_EQ(At(roles[1]), 1) << "the ace sits out at first";
    // Draw two onto the ace (bound to sit out) steps on to the two, or back round to it.
    Set(roles[0], 1);
    EXPECT_EQ(At(roles[0]), 2);
    Set(roles[0], 1, true);
    EXPECT_EQ(At(roles[0]), 2) << "below the first entry the list turns upwards";
    // "*Keine" may stand in several lists.
    Set(roles[4], 12);
    Set(roles[3], 12);
    EXPECT_EQ(At(roles[3]), 13);
    Set(roles[0], 13);
    EXPECT_EQ(At(roles[0]), 13);
    Set(roles[0], 2);

    maumau::ReadOptions();
    const TMauMauState& st = MauMauSt();
    EXPECT_EQ(st.sonderkarten[0], rkTwo);
    EXPECT_EQ(st.sonderkarten[1], rkAce);
    EXPECT_EQ(st.sonderkarten[2], rkEight) << "the eight wishes whatever the list shows";
    EXPECT_EQ(st.sonderkarten[3], -1);
    EXPECT_EQ(st.sonderkarten[4], rkKing);
}

TEST_F(MauMauOptions, TheDealerListKeepsWithinThePlayers) {
    const int dealer = ListAfter(d, "Kartengeber");
    ASSERT_GT(dealer, 0);
    ASSERT_GT(players, 0);
    app.SetTopIndex(d, players, 1);  // two players
    Set(dealer, 6);                  // "Spieler 5"
    EXPECT_EQ(At(dealer), 1);
    Set(dealer, 6, true);
    EXPECT_EQ(At(dealer), 3);
}

TEST_F(MauMauOptions, TheJackBoxFollowsTheWishList) {
    ASSERT_GT(sitOut, 0);
    const int box = app.ElementByCaption(d, "Bube darf auf Bube gelegt werden");
    ASSERT_GT(box, sitOut);
    Set(roles[2], 9);
    EXPECT_EQ(Text(d, box), app.GetFragment("f_maumauoption2", "", "", ""));
    EXPECT_FALSE(app.GetEnabled(d, box));
    Set(roles[2], 11);
    EXPECT_EQ(Text(d, box), U8("König") + app.GetFragment("f_maumauoption1", "", "", "") + U8("König"));
    EXPECT_TRUE(app.GetEnabled(d, box));
    // The sit-out stacking list counts only while sit-out cards exist.
    Set(roles[1], 13);
    EXPECT_FALSE(app.GetEnabled(d, sitOut + 1));
    Set(roles[1], 12);
    EXPECT_TRUE(app.GetEnabled(d, sitOut + 1));
}

TEST_F(MauMauOptions, SchwimmenMovesTheDealerBackWhenThePlayersShrink) {
    const int sd = GameDialogs(gtSchwimmen).optionsDialog;
    const int sp = GameDialogs(gtSchwimmen).playerCountList;
    const int dealer = ListAfter(sd, "Kartengeber");
    ASSERT_GT(dealer, 0);
    app.SetTopIndex(sd, dealer, 5);  // "Spieler 4"
    app.SetTopIndex(sd, sp, 1);      // two players
    schwimmen::OptionsDialogSetup(sp, true);
    EXPECT_EQ(app.GetTopIndex(sd, dealer), 3);
}

}  // namespace
