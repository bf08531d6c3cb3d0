// Whole Schnapsen games on the real card table with a fixed talon and scripted answers: the lead
// of the non-dealer, the action buttons, the trump exchange, marriages and the cards the computer
// shows, closing the talon, strict play, the last talon card and a marriage that decides a game,
// and the hint that follows the prompt as soon as the talon is closed or the trump exchanged.
#include <functional>

#include "core/ctlservices.h"
#include "framework/qlxrandom.h"
#include "tests/schnapsen/snptest.h"

namespace {

// Dealt by seat 2. Seat 1: the jack of hearts, queen and king of spades, ace and ten of clubs;
// seat 2: king, queen and ace of diamonds, queen and jack of clubs; trump: the ace of hearts.
const std::initializer_list<TKarte> kTalon = {
    // seat 1, seat 2: three each
    K(rkJack, suHearts), K(rkQueen, suSpades), K(rkKing, suSpades), K(rkKing, suDiamonds), K(rkQueen, suDiamonds),
    K(rkAce, suDiamonds),
    // the trump card
    K(rkAce, suHearts),
    // seat 1, seat 2: two each
    K(rkAce, suClubs), K(rkTen, suClubs), K(rkQueen, suClubs), K(rkJack, suClubs),
    // the talon
    K(rkQueen, suHearts), K(rkKing, suHearts), K(rkTen, suHearts), K(rkJack, suDiamonds), K(rkTen, suDiamonds),
    K(rkKing, suClubs), K(rkJack, suSpades), K(rkTen, suSpades), K(rkAce, suSpades)};

class Flow : public SchnapsenTableTest {
protected:
    // Frames until seat 2's marriage cards are shown.
    void RunToShownCards() {
        for (int n = 0; n < 20 && SchnapsenSt().shownCard1 == 0; ++n)
            Frame();
    }
};

TEST_F(Flow, ExchangeMarriagesClosingAndStrictPlay) {
    StartMatch(gtSchnapsen, 2, kTalon);
    const SchnapsenState& st = SchnapsenSt();
    ASSERT_EQ(RunToPrompt(), kSnpPromptBoth);
    EXPECT_EQ(cg.gs.akspieler, 1) << "the non-dealer leads";
    EXPECT_EQ(Answers(), (std::vector<int>{kSnpCloseTalon, kSnpExchangeTrump}));
    EXPECT_EQ(st.trumpSuit, suHearts);
    EXPECT_EQ(spi(1).anzahl, 5);
    EXPECT_EQ(spi(2).anzahl, 5);
    EXPECT_EQ(spi(kSnpTalon).anzahl, 9);
    EXPECT_TRUE(ksame(spi(kSnpTrump).slot(1).karte, K(rkAce, suHearts)));

    // The exchange: the jack lies open on the trump pile, the ace takes the jack's place.
    const int jackAt = SlotOf(1, K(rkJack, suHearts));
    Answer(kSnpExchangeTrump);
    ASSERT_EQ(RunToPrompt(), kSnpPromptClose);
    EXPECT_EQ(cg.gs.akspieler, 1);
    EXPECT_EQ(Answers(), (std::vector<int>{kSnpCloseTalon}));
    EXPECT_EQ(spi(kSnpTrump).anzahl, 1);
    EXPECT_TRUE(ksame(spi(kSnpTrump).slot(1).karte, K(rkJack, suHearts)));
    EXPECT_EQ(spi(kSnpTrump).slot(1).rot[0], 0) << "face up";
    EXPECT_TRUE(ksame(spi(1).slot(jackAt).karte, K(rkAce, suHearts)));

    // A marriage before the first trick is recorded and counts from that trick on.
    Play(K(rkKing, suSpades));
    ASSERT_EQ(RunToPrompt(), kSnpPromptMove);
    EXPECT_EQ(cg.gs.akspieler, 2);
    EXPECT_EQ(cg.gs.prompt.answerCount, 0) << "no buttons while following";
    EXPECT_EQ(st.marriagePoints[0], 20);
    std::string label;
    SchnapsenSeatPointsText(7, label);
    EXPECT_EQ(label, "(20)");
    Play(K(rkJack, suClubs));
    ASSERT_EQ(RunToPrompt(), kSnpPromptClose);
    EXPECT_EQ(cg.gs.akspieler, 1);
    SchnapsenSeatPointsText(7, label);
    EXPECT_EQ(label, "26");
    EXPECT_TRUE(Holds(1, K(rkQueen, suHearts))) << "the winner draws first";
    EXPECT_TRUE(Holds(2, K(rkKing, suHearts)));
    EXPECT_EQ(spi(kSnpTalon).anzahl, 7);

    Play(K(rkQueen, suSpades));
    ASSERT_EQ(RunToPrompt(), kSnpPromptMove);
    Play(K(rkKing, suHearts));
    ASSERT_EQ(RunToPrompt(), kSnpPromptClose);
    EXPECT_EQ(cg.gs.akspieler, 2);

    // Seat 2 announces with the queen of diamonds: both cards of the marriage are shown.
    Play(K(rkQueen, suDiamonds));
    RunToShownCards();
    EXPECT_TRUE(SchnapsenCardShownOpen(2, SlotOf(2, K(rkQueen, suDiamonds))));
    EXPECT_TRUE(SchnapsenCardShownOpen(2, SlotOf(2, K(rkKing, suDiamonds))));
    EXPECT_FALSE(SchnapsenCardShownOpen(2, SlotOf(2, K(rkAce, suDiamonds))));
    EXPECT_FALSE(SchnapsenCardShownOpen(1, SlotOf(1, K(rkAce, suClubs))));
    EXPECT_EQ(st.marriagePoints[1], 20);
    ASSERT_EQ(RunToPrompt(), kSnpPromptMove);
    EXPECT_EQ(st.shownCard1, 0);
    Play(K(rkJack, suDiamonds));
    ASSERT_EQ(RunToPrompt(), kSnpPromptClose);
    EXPECT_EQ(cg.gs.akspieler, 2);
    EXPECT_EQ(spi(kSnpTalon).anzahl, 3);

    // Closing records both totals and lays the trump card face down on the talon.
    Answer(kSnpCloseTalon);
    ASSERT_EQ(RunToPrompt(), kSnpPromptMove);
    EXPECT_EQ(cg.gs.prompt.answerCount, 0) << "no buttons under strict play";
    EXPECT_EQ(st.closed, 1);
    EXPECT_EQ(st.strict, 1);
    EXPECT_EQ(st.closer, 2);
    EXPECT_EQ(st.atClosing[0], 26);
    EXPECT_EQ(st.atClosing[1], 32);
    EXPECT_EQ(spi(kSnpTrump).anzahl, 0);
    ASSERT_EQ(spi(kSnpTalon).anzahl, 4);
    EXPECT_TRUE(ksame(spi(kSnpTalon).slot(4).karte, K(rkJack, suHearts)));
    EXPECT_EQ(spi(kSnpTalon).slot(4).rot[0], 180) << "face down";

    // Strict play: seat 1 has no diamonds and must trump.
    Play(K(rkKing, suDiamonds));
    ASSERT_EQ(RunToPrompt(), kSnpPromptMove);
    EXPECT_EQ(cg.gs.akspieler, 1);
    EXPECT_FALSE(schnapsen::CardSelectable(spi(1).slot(SlotOf(1, K(rkAce, suClubs)))));
    EXPECT_TRUE(schnapsen::CardSelectable(spi(1).slot(SlotOf(1, K(rkQueen, suHearts)))));
    EXPECT_TRUE(schnapsen::CardSelectable(spi(1).slot(SlotOf(1, K(rkAce, suHearts)))));
    EXPECT_EQ(CardsOnTable(), 20);
}

TEST_F(Flow, TheLastTalonCardGoesToTheWinnerAndTheTrumpCardToTheOther) {
    StartMatch(gtSchnapsen, 2, kTalon);
    ASSERT_EQ(RunToPrompt(), kSnpPromptBoth);
    // All but the bottom talon card are put aside.
    TSpieler& talon = spi(kSnpTalon);
    talon.anzahl = 1;
    Play(K(rkAce, suClubs));
    ASSERT_EQ(RunToPrompt(), kSnpPromptMove);
    Play(K(rkQueen, suClubs));
    ASSERT_EQ(RunToPrompt(), kSnpPromptMove);
    EXPECT_EQ(cg.gs.akspieler, 1);
    EXPECT_EQ(cg.gs.prompt.answerCount, 0);
    EXPECT_EQ(SchnapsenSt().strict, 1);
    EXPECT_EQ(talon.anzahl, 0);
    EXPECT_EQ(spi(kSnpTrump).anzahl, 0);
    EXPECT_TRUE(Holds(1, K(rkAce, suSpades)));
    EXPECT_TRUE(Holds(2, K(rkAce, suHearts)));
    EXPECT_EQ(spi(1).anzahl, 5);
    EXPECT_EQ(spi(2).anzahl, 5);
}

TEST_F(Flow, AMarriageReachingSixtySixEndsTheGameBeforeItsCardIsPlayed) {
    StartMatch(gtSchnapsen, 2,
               {K(rkKing, suHearts), K(rkQueen, suHearts), K(rkAce, suClubs), K(rkJack, suClubs),
                K(rkQueen, suClubs), K(rkAce, suDiamonds), K(rkAce, suHearts), K(rkTen, suClubs), K(rkKing, suClubs),
                K(rkTen, suDiamonds), K(rkKing, suDiamonds), K(rkJack, suHearts), K(rkTen, suHearts),
                K(rkQueen, suDiamonds), K(rkJack, suDiamonds), K(rkJack, suSpades), K(rkQueen, suSpades),
                K(rkKing, suSpades), K(rkTen, suSpades), K(rkAce, suSpades)});
    ASSERT_EQ(RunToPrompt(), kSnpPromptClose);
    EXPECT_EQ(cg.gs.akspieler, 1);
    // Seat 1 has won 28 Augen before (the four lowest talon cards).
    TSpieler& talon = spi(kSnpTalon);
    TSpieler& won = spi(7);
    for (int i = 1; i <= 4; ++i)
        won.slot(i).karte = talon.slot(i).karte;
    won.anzahl = 4;
    for (int i = 1; i <= talon.anzahl - 4; ++i)
        talon.slot(i).karte = talon.slot(i + 4).karte;
    talon.anzahl -= 4;

    Play(K(rkQueen, suHearts));
    EXPECT_EQ(RunToPrompt(), -1) << "the game is decided";
    EXPECT_EQ(SchnapsenSt().marriagePoints[0], 40);
    EXPECT_EQ(spi(1).anzahl, 5);
    EXPECT_TRUE(Holds(1, K(rkQueen, suHearts)));
    EXPECT_EQ(spi(kSnpTrick).anzahl, 0);
    EXPECT_EQ(cg.gs.phase, 5);
    EXPECT_EQ(cg.gs.totals[1], 4) << "three game points off seven";
    EXPECT_EQ(cg.gs.totals[2], 7);

    // The next game: the dealer alternates, and the new non-dealer leads.
    NextGame(kTalon);
    EXPECT_EQ(cg.gs.dealer, 1);
    ASSERT_GT(RunToPrompt(), 0);
    EXPECT_EQ(cg.gs.akspieler, 2);
    EXPECT_EQ(cg.gs.totals[1], 4) << "the countdown goes on";
}

TEST_F(Flow, SixtySixDealsSixCardsEachAndFourteenToTheTalon) {
    RandSeed(11);
    SeatCount = 2;
    cg.SetMenuButtonMode(1);
    cg.SelectGame(gtSechsundsechzig, 0, false);
    cg.gs.computerOff = 1;
    cg.StartGame();
    ASSERT_GT(RunToPrompt(), 0);
    EXPECT_EQ(SchnapsenSt().variant, 1);
    EXPECT_EQ(spi(1).anzahl, 6);
    EXPECT_EQ(spi(2).anzahl, 6);
    EXPECT_EQ(spi(kSnpTalon).anzahl, 11);
    EXPECT_EQ(spi(kSnpTrump).anzahl, 1);
    EXPECT_EQ(cg.gs.akspieler, cg.gs.dealer % 2 + 1);
}

// The automatic hint follows the seat's prompt at once when it closes the talon or exchanges the
// trump card, instead of explaining the spent offer until the next move is asked for.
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
