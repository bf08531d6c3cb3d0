// Schnapsen's options read from the dialogs the shell builds for Schnapsen and Sechsundsechzig.
#include "core/gamedialogs.h"
#include "games/trick/schnapsen.h"
#include "tests/schnapsen/snptest.h"
#include "tests/shell/shellfixture.h"

namespace {

// Sets the controls of the real options dialogs and checks what schnapsen::ReadOptions copies into
// the shared state. Both tests run through Schnapsen and Sechsundsechzig, finding dialog and lists
// through GameDialogs and the check boxes by caption. They set cg.gs.sixtySixFlag before reading,
// because the variant has to follow it. The destructor clears that flag, which would otherwise
// stay set in the global controller.
class Options : public ShellDialogsTest {
protected:
    Options() { ResetSchnapsen(); }
    ~Options() override {
        ResetSchnapsen();
        cg.gs.sixtySixFlag = 0;
    }
    // A caption that is not found ends this helper alone: ASSERT_GT returns from Check, and the
    // calling test goes on with the failure recorded.
    void Check(int d, const char* caption, bool on) {
        const int e = app.ElementByCaption(d, U8(caption));
        ASSERT_GT(e, 0) << caption;
        app.SetChecked(d, e, on);
    }
};

TEST_F(Options, BothDialogsAreReadWithTheirOwnExchangeRule) {
    for (int type : {int(gtSchnapsen), int(gtSechsundsechzig)}) {
        const TGameDialogIds& ids = GameDialogs(type);
        const int d = ids.optionsDialog;
        ASSERT_GT(d, 0);
        ASSERT_GT(ids.roundsList, 0);
        ASSERT_GT(ids.pointsList, 0);
        cg.gs.sixtySixFlag = type == gtSechsundsechzig ? 1 : 0;
        // List positions count from 1, and the text at the position, not the position itself,
        // supplies the number: position 2 of the points list gives 11.
        app.SetTopIndex(d, ids.roundsList, 3);  // "3 Bummerl"
        app.SetTopIndex(d, ids.pointsList, 2);  // "11 Punkte"
        // Closing goes off and exchanging on, so reading the two boxes the wrong way round would
        // fail.
        Check(d, "Sperren des Talons (Zudrehen) erlaubt ", false);
        Check(d,
              type == gtSchnapsen ? "Tauschen der Atout-Karte (Trumpfkarte) mit Atout-Bube erlaubt  "
                                  : "Tauschen der Atout-Karte (Trumpfkarte) mit Atout-Neun erlaubt  ",
              true);
        schnapsen::ReadOptions();
        // A reference to the shared state, so it also shows the result of the second ReadOptions
        // call below.
        const SchnapsenState& st = SchnapsenSt();
        EXPECT_EQ(st.variant, type == gtSechsundsechzig ? 1 : 0);
        EXPECT_EQ(st.bummerlLimit, 3) << type;
        EXPECT_EQ(st.pointsPerBummerl, 11) << type;
        EXPECT_EQ(st.closingAllowed, 0) << type;
        EXPECT_EQ(st.exchangeAllowed, 1) << type;

        app.SetTopIndex(d, ids.roundsList, 16);  // "Keine Grenze"
        schnapsen::ReadOptions();
        EXPECT_EQ(st.bummerlLimit, kSnpNoLimitBummerl) << type;
    }
}

// The rules page's boxes are independent: a click on one, as a player ticks it, leaves the other
// as it was, in either order, and the game reads both.
TEST_F(Options, TheRulesBoxesTickIndependentlyByClicks) {
    for (int type : {int(gtSchnapsen), int(gtSechsundsechzig)}) {
        const int d = GameDialogs(type).optionsDialog;
        const int close = app.ElementByCaption(d, U8("Sperren des Talons (Zudrehen) erlaubt "));
        const int exchange = app.ElementByCaption(
            d, U8(type == gtSchnapsen ? "Tauschen der Atout-Karte (Trumpfkarte) mit Atout-Bube erlaubt  "
                                      : "Tauschen der Atout-Karte (Trumpfkarte) mit Atout-Neun erlaubt  "));
        ASSERT_GT(close, 0);
        ASSERT_GT(exchange, 0);
        // Runs both click orders. Both boxes are cleared first, since the round before leaves one
        // of them ticked.
        for (const auto& [first, second] : {std::pair{close, exchange}, std::pair{exchange, close}}) {
            app.SetChecked(d, close, false);
            app.SetChecked(d, exchange, false);
            app.ClickElement(d, first);
            app.ClickElement(d, second);
            EXPECT_TRUE(app.GetChecked(d, close)) << type;
            EXPECT_TRUE(app.GetChecked(d, exchange)) << type;
            // A second click on the same box must untick it and leave its neighbour ticked.
            app.ClickElement(d, first);
            EXPECT_FALSE(app.GetChecked(d, first)) << type;
            EXPECT_TRUE(app.GetChecked(d, second)) << type;
        }
        // The flag has to match the dialog just filled before the options are read.
        cg.gs.sixtySixFlag = type == gtSechsundsechzig ? 1 : 0;
        app.SetChecked(d, close, true);
        app.SetChecked(d, exchange, true);
        schnapsen::ReadOptions();
        EXPECT_EQ(SchnapsenSt().closingAllowed, 1) << type;
        EXPECT_EQ(SchnapsenSt().exchangeAllowed, 1) << type;
    }
}

}  // namespace
