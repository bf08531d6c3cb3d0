// The automatic hint follows the seat's prompt at once when it closes the talon or exchanges the
// trump card, instead of explaining the spent offer until the next move is asked for.
#include "tests/schnapsen/snptest.h"

#include "core/ctlservices.h"

namespace {

// Dealt by seat 2, so seat 1 leads holding the jack of hearts with the ace of hearts as trump:
// both the exchange and the closing are offered.
const std::initializer_list<TKarte> kTalon = {
    K(rkJack, suHearts), K(rkQueen, suSpades), K(rkKing, suSpades), K(rkKing, suDiamonds), K(rkQueen, suDiamonds),
    K(rkAce, suDiamonds), K(rkAce, suHearts), K(rkAce, suClubs), K(rkTen, suClubs), K(rkQueen, suClubs),
    K(rkJack, suClubs), K(rkQueen, suHearts), K(rkKing, suHearts), K(rkTen, suHearts), K(rkJack, suDiamonds),
    K(rkTen, suDiamonds), K(rkKing, suClubs), K(rkJack, suSpades), K(rkTen, suSpades), K(rkAce, suSpades)};

class SchnapsenHint : public SchnapsenTableTest {
protected:
    SchnapsenHint() : saved(CtlServices()) {
        // Hints show themselves, every prompt of the game has one; the panel records the prompt
        // whose hint it was last filled with.
        TControllerServices& sv = CtlServices();
        sv.AutoHelp = [] { return true; };
        sv.HasInnerHelpChapter = [](int code) {
            return code == kSnpPromptMove || code == kSnpPromptExchange || code == kSnpPromptClose ||
                   code == kSnpPromptBoth;
        };
        sv.ShowInnerHelp = [this] { shownHint = cg.gs.prompt.code; };
    }
    ~SchnapsenHint() override { CtlServices() = saved; }

    // Frames until `done` holds; the hint must then be the current prompt's, and that prompt `code`.
    void ExpectHintOnceDone(const std::function<bool()>& done, int code, const char* what) {
        for (int n = 0; n < 50 && !done(); ++n)
            Frame();
        ASSERT_TRUE(done()) << what;
        EXPECT_EQ(cg.gs.prompt.code, code) << what;
        EXPECT_EQ(shownHint, code) << what;
    }

    TControllerServices saved;
    int shownHint = 0;
};

TEST_F(SchnapsenHint, ExchangeAndClosingReplaceTheirHintAtOnce) {
    StartMatch(gtSchnapsen, 2, kTalon);
    ASSERT_EQ(RunToPrompt(), kSnpPromptBoth);
    ASSERT_EQ(cg.gs.akspieler, 1);
    EXPECT_EQ(shownHint, kSnpPromptBoth);

    // After the exchange only the closing is left to offer.
    Answer(kSnpExchangeTrump);
    ExpectHintOnceDone([] { return ksame(spi(kSnpTrump).slot(1).karte, K(rkJack, suHearts)); }, kSnpPromptClose,
                       "exchanged");
    ASSERT_EQ(RunToPrompt(), kSnpPromptClose);

    // Closing leaves the plain move, while the trump card is still on its way to the talon.
    Answer(kSnpCloseTalon);
    ExpectHintOnceDone([] { return SchnapsenSt().closed != 0; }, kSnpPromptMove, "closed");
    ASSERT_EQ(RunToPrompt(), kSnpPromptMove);
    EXPECT_EQ(shownHint, kSnpPromptMove);
}

}  // namespace
