// Mau-Mau on the real card table: the first seat, which card may go on which, stacked draw-twos,
// a reverse card turned up, the forgotten last card, everyone passing, the round's points, a draw
// beyond the stock, and the computer player's choices.
#include "tests/family/maumautable.h"

#include <set>

namespace {

// Drives complete turns through the real game object and checks what the table looks like
// afterwards. A typical test sets its options, calls StartMatch, overwrites the deal with Table,
// and then alternates RunToPrompt with Play or Answer, so each step acts on the prompt the
// previous one reached. The options, pending effects and announcements live in the one state
// behind MauMauSt, while seat, prompt and move live in cg.gs. Table clears the pending effects, so
// a test that wants one sets it after that call. The computer player tests follow the same path
// but read the recorded move instead of playing it.
class MauMau : public MauMauTable {
protected:
    // Lays out the table (hands, stock, top card, nothing pending) and lets `seat` be asked anew.
    void Table(const std::vector<std::vector<TKarte>>& hands, TKarte top, int stock, int seat) {
        // Piles for the seats count from 1, so hands[0] becomes the hand of seat 1.
        for (size_t s = 0; s < hands.size(); ++s)
            SetPile(static_cast<int>(s + 1), hands[s]);
        std::vector<TKarte> st;
        // Five rank values from rkTwo and four suits run side by side; as 5 and 4 share no factor,
        // the first 20 cards all differ. With the ranks the tests use for draw-two, wish and
        // reverse outside that range, a drawn card brings no such effect into the scene.
        for (int i = 0; i < stock; ++i)
            st.push_back(K(rkTwo + i % 5, 1 + i % 4));
        SetPile(kMauMauStock, st);
        SetPile(kMauMauDiscards, {top});
        SetPile(kMauMauTop, {top});
        SetPile(kMauMauHolding, {});
        TMauMauState& m = MauMauSt();
        // An empty open card means that no earlier card's effect is waiting. Tests that start in
        // the middle of a draw or a wish put the card back in after calling Table.
        m.offenekarte = TKarte{};
        m.wunschfarbe = 0;
        m.strafzaehler = 0;
        m.gemerkteabfrage = 0;
        m.passzaehler = 0;
        // Announcements are cleared too, so a scene laid out a second time in the same match
        // starts with nobody having said it.
        std::fill(std::begin(m.mausagt), std::end(m.mausagt), 0);
        cg.gs.akspieler = seat;
        // Step, prompt kind and prompt state go back together, so that the next RunToPrompt asks
        // the seat from the new cards rather than carrying on with an old question.
        cg.gs.step = 0;
        cg.gs.promptKind = mmShowPrompt;
        cg.gs.promptState = psIdle;
    }
    // The move is made for whichever seat is current, and the position counts from 1 within that
    // seat's hand. Tests that depend on whose turn it is check akspieler first.
    void Play(int position) { cg.SubmitMove(mkPlayCard, cg.gs.akspieler, position, nullptr, true, false); }
    int Hand(int seat) { return spi(seat).anzahl; }
};

TEST_F(MauMau, RandomDealerIsNeverSeatOneAndAnEntryBeyondThePlayersCountsAsRandom) {
    // Entry 1 is the random choice. Seats 2 to 4 are the permitted results, and 200 draws make it
    // practically certain that a fair choice shows all three, hence the set size of 3 below.
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int s = MauMauFirstSeat(1, 4);
        seen.insert(s);
        EXPECT_GE(s, 2);
        EXPECT_LE(s, 4);
    }
    EXPECT_EQ(seen.size(), 3u);
    // A fixed entry is one more than its seat, so entry 3 gives seat 2.
    EXPECT_EQ(MauMauFirstSeat(3, 4), 2);
    // "Spieler 6" kept from a six-seat game, now played by three.
    for (int i = 0; i < 50; ++i) {
        // Entry 7 would be seat 6, which three players do not have, so the result has to fall in
        // the random range of 2 to 3.
        const int s = MauMauFirstSeat(7, 3);
        EXPECT_TRUE(s == 2 || s == 3) << s;
    }
}

TEST_F(MauMau, WhichCardGoesOnWhich) {
    TMauMauState& st = MauMauSt();
    st.sonderkarten[0] = rkSeven;  // draw two
    st.sonderkarten[1] = rkAce;    // sit out
    cg.gs.prompt.code = 37;
    const struct {
        TKarte card, top;
        int wished, code;
        bool jackOnJack, allowed;
    } cases[] = {
        {K(rkKing, suHearts), K(rkNine, suHearts), 0, 37, false, true},     // same suit
        {K(rkNine, suClubs), K(rkNine, suHearts), 0, 37, false, true},      // same rank
        {K(rkKing, suClubs), K(rkNine, suHearts), 0, 37, false, false},
        {K(rkEight, suClubs), K(rkNine, suHearts), 0, 37, false, true},     // a wish card on anything
        {K(rkKing, suSpades), K(rkEight, suHearts), 2, 37, false, true},    // the wished suit
        {K(rkKing, suHearts), K(rkEight, suHearts), 2, 37, false, false},   // the eight's own suit no more
        {K(rkEight, suSpades), K(rkEight, suHearts), 2, 37, false, false},  // wish on wish only with the box
        {K(rkEight, suSpades), K(rkEight, suHearts), 2, 37, true, true},
        {K(rkKing, suHearts), K(rkEight, suHearts), 0, 37, false, false},   // no suit wished yet
        {K(rkSeven, suClubs), K(rkSeven, suHearts), 0, 31, false, true},    // a draw prompt takes draw-twos
        {K(rkNine, suHearts), K(rkSeven, suHearts), 0, 31, false, false},
        {K(rkAce, suClubs), K(rkAce, suHearts), 0, 32, false, true},        // a sit-out prompt takes sit-outs
        {K(rkKing, suHearts), K(rkAce, suHearts), 0, 32, false, false},
    };
    // Wish, box and prompt code are set again for every row, because the same pair of cards can be
    // allowed or refused by these alone: eight of spades on eight of hearts fails with the box off
    // and passes with it on.
    for (const auto& c : cases) {
        st.wunschfarbe = c.wished;
        st.bubeaufbube = c.jackOnJack ? 1 : 0;
        cg.gs.prompt.code = c.code;
        EXPECT_EQ(MauMauMoveAllowed(c.card, c.top, false), c.allowed)
            << int(c.card.rank) << "/" << int(c.card.suit) << " on " << int(c.top.rank) << "/" << int(c.top.suit);
    }
    // A seat that holds one card it has not announced plays nothing.
    SeatCount = 2;
    cg.gs.akspieler = 1;
    // The king matches the nine's suit and no wish is set, so the cards themselves allow the move.
    // The refusal can therefore only come from the missing announcement, and setting the flag for
    // seat 1 turns the answer round.
    SetPile(1, {K(rkKing, suHearts)});
    cg.gs.prompt.code = 37;
    st.wunschfarbe = 0;
    EXPECT_FALSE(MauMauMoveAllowed(K(rkKing, suHearts), K(rkNine, suHearts), false));
    st.mausagt[1] = 1;
    EXPECT_TRUE(MauMauMoveAllowed(K(rkKing, suHearts), K(rkNine, suHearts), false));
}

TEST_F(MauMau, StackedDrawTwosCostFourOrTwo) {
    // Seats 1 and 2 each lay a seven and seat 3 has none to pass the penalty on. With adding on,
    // the two sevens cost 2 + 2 = 4 cards and the hand grows from 3 to 7; with it off only 2 are
    // drawn and the hand ends at 5.
    for (const bool adds : {true, false}) {
        MauMauSt().zweiziehenaddieren = adds ? 1 : 0;
        StartMatch(3);
        Table({{K(rkSeven, suHearts), K(rkKing, suClubs), K(rkKing, suSpades)},
               {K(rkSeven, suSpades), K(rkKing, suDiamonds), K(rkQueen, suDiamonds)},
               {K(rkNine, suClubs), K(rkTen, suClubs), K(rkJack, suClubs)}},
              K(rkNine, suHearts), 20, 1);
        ASSERT_EQ(RunToPrompt(), 37);
        Play(1);
        ASSERT_EQ(RunToPrompt(), 31);
        ASSERT_EQ(cg.gs.akspieler, 2);
        Play(1);
        ASSERT_EQ(RunToPrompt(), 31);
        ASSERT_EQ(cg.gs.akspieler, 3);
        const int cost = adds ? 4 : 2;
        EXPECT_NE(cg.gs.prompt.texts[1].find(std::to_string(cost)), std::string::npos) << cg.gs.prompt.texts[1];
        // The draw prompt's code doubles as the answer that accepts the penalty.
        Answer(31);
        RunToPrompt();
        EXPECT_EQ(Hand(3), 3 + cost) << (adds ? "stacked" : "plain");
        EXPECT_EQ(cg.gs.akspieler, 3) << "the seat plays after its draw";
        EXPECT_EQ(cg.gs.prompt.code, 37);
    }
}

// The draw button's caption is put together from two texts around the count; it reads as one
// phrase in either language.
TEST_F(MauMau, TheDrawCaptionReadsAsOnePhraseInBothLanguages) {
    const struct {
        const char* language;
        int id;
        const char* caption;
    } cases[] = {{"deutsch", 1, "!Ziehe 2 Karten"}, {"english", 2, "!Draw 2 cards"}};
    for (const auto& c : cases) {
        // The fragments are loaded after the switch and before the match, so the caption is built
        // from the texts of the language under test.
        app.SetLanguage(c.language, c.id);
        app.LoadFragments();
        StartMatch(2);
        Table({{K(rkSeven, suHearts), K(rkKing, suClubs)}, {K(rkKing, suDiamonds), K(rkQueen, suDiamonds)}},
              K(rkNine, suHearts), 20, 1);
        ASSERT_EQ(RunToPrompt(), 37);
        Play(1);
        ASSERT_EQ(RunToPrompt(), 31);
        EXPECT_EQ(cg.gs.prompt.texts[1], c.caption) << c.language;
    }
    // Puts German back so that the English row does not outlast the test.
    app.SetLanguage("deutsch", 1);
    app.LoadFragments();
}

TEST_F(MauMau, AReverseCardTurnedUpAtTheStartReversesTheOrder) {
    // The role table starts at the draw-two, so a role's index is its constant minus mmDrawTwo.
    MauMauSt().sonderkarten[mmReverse - mmDrawTwo] = rkNine;
    // Entry 2 of the dealer list is seat 1, by the same offset of one as in the first-seat test.
    MauMauSt().kartengeber = 2;
    MauMauSt().startkarten = 5;
    SeatCount = 4;
    cg.SetMenuButtonMode(1);
    cg.SelectGame(gtMauMau, 0, false);
    cg.StartGame();
    cg.gs.computerOff = 1;
    // The card turned up is the one left on top of the stock after the deal.
    TSpieler& stock = spi(kMauMauStock);
    // The deal has not run yet and takes cards from the high end of the stock. Four hands of five
    // remove 20, so a stock of 32, for example, would leave slot 12 on top to be turned up.
    const int turned = stock.anzahl - 4 * 5;
    // Every other nine in the stock becomes a king, which leaves the planted one as the only
    // reverse card. A second nine could otherwise turn up in a hand and blur the scene.
    for (int i = 1; i <= stock.anzahl; ++i)
        if (stock.slot(i).karte.rank == rkNine)
            stock.slot(i).karte.rank = rkKing;
    stock.slot(turned).karte = K(rkNine, suHearts);
    // The slots were changed directly, so the pile is synchronised before the game goes on with
    // it.
    handsyncfromcards(stock);
    ASSERT_GT(RunToPrompt(), 0);
    EXPECT_EQ(MauMauTopCard().rank, rkNine);
    // Direction 2 is the backward order, in which seat 1 is followed by seat 4.
    EXPECT_EQ(MauMauSt().opt.direction, 2);
    EXPECT_EQ(cg.gs.akspieler, 4) << "seat 1 deals first, so the turn goes backwards to seat 4";
}

TEST_F(MauMau, ALastCardNotAnnouncedCostsTwoCardsAndTheTurn) {
    MauMauSt().mauzwang = 1;
    StartMatch(3);
    Table({{K(rkKing, suHearts), K(rkQueen, suHearts)}, {K(rkTwo, suClubs), K(rkThree, suClubs)},
           {K(rkTwo, suSpades), K(rkThree, suSpades)}},
          K(rkNine, suHearts), 20, 1);
    ASSERT_EQ(RunToPrompt(), 37);
    ASSERT_EQ(cg.gs.prompt.answerCount, 1);
    EXPECT_EQ(cg.gs.prompt.codes[1], mmAnswerMau) << "two cards, one playable: the announcement is offered";
    // Plays without taking the offered announcement. The card does leave the hand: 2 - 1 + 2
    // penalty cards gives the 3 expected below, whereas a returned card would make it 4.
    Play(1);
    // The penalty uses the same prompt as a draw-two, but it goes to the seat that has just played
    // instead of the next one.
    ASSERT_EQ(RunToPrompt(), 31);
    EXPECT_EQ(cg.gs.akspieler, 1);
    EXPECT_NE(cg.gs.prompt.texts[1].find('2'), std::string::npos);
    Answer(31);
    ASSERT_GT(RunToPrompt(), 0);
    EXPECT_EQ(Hand(1), 3);
    EXPECT_EQ(cg.gs.akspieler, 2) << "the turn passes after the penalty";

    // Announced, the same play goes through.
    Table({{K(rkKing, suHearts), K(rkQueen, suHearts)}, {K(rkTwo, suClubs), K(rkThree, suClubs)},
           {K(rkTwo, suSpades), K(rkThree, suSpades)}},
          K(rkNine, suHearts), 20, 1);
    ASSERT_EQ(RunToPrompt(), 37);
    Answer(mmAnswerMau);
    // Announcing does not use up the turn: the same play prompt comes back, now without an answer
    // to offer.
    ASSERT_EQ(RunToPrompt(), 37);
    EXPECT_EQ(cg.gs.prompt.answerCount, 0);
    Play(1);
    ASSERT_GT(RunToPrompt(), 0);
    EXPECT_EQ(Hand(1), 1);
    EXPECT_EQ(cg.gs.akspieler, 2);
}

TEST_F(MauMau, WhenEverySeatPassesNobodyWinsAndNobodyScores) {
    MauMauSt().neumischen = 0;
    StartMatch(3);
    Table({{K(rkTwo, suClubs)}, {K(rkThree, suClubs)}, {K(rkFour, suClubs)}}, K(rkNine, suHearts), 0, 1);
    // Has to come after Table, which clears the flags. None of the clubs fits the nine of hearts,
    // and with no stock and no reshuffling, passing is all that is left.
    for (int s = 1; s <= 3; ++s)
        MauMauSt().mausagt[s] = 1;
    for (int turn = 0; turn < 3; ++turn) {
        ASSERT_EQ(RunToPrompt(), mmAnswerPass);
        Answer(mmAnswerPass);
    }
    // A result of -1 means that no further prompt follows: the third pass in a row has ended the
    // round.
    ASSERT_EQ(RunToPrompt(), -1);
    const int r = cg.gs.roundCounter;
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(cg.GetTableInt(r, s), 0);
}

TEST_F(MauMau, RoundPointsFollowTheScoring) {
    SeatCount = 3;
    cg.SetMenuButtonMode(1);
    cg.SelectGame(gtMauMau, 0, false);
    // The two eights of seat 1 count 100 and the hand of seat 3 counts 24. Positive scoring
    // credits the winner with the sum, 124; otherwise each loser gets its own hand as minus points
    // and the winner stays at 0.
    const struct {
        bool positive;
        std::vector<int> points;
    } cases[] = {{true, {0, 124, 0}}, {false, {-100, 0, -24}}};
    for (const auto& c : cases) {
        MauMauSt().positivwertung = c.positive ? 1 : 0;
        MauMauSt().passzaehler = 0;
        SetPile(1, {K(rkEight, suHearts), K(rkEight, suClubs)});
        SetPile(2, {});
        SetPile(3, {K(rkAce, suHearts), K(rkKing, suClubs), K(rkNine, suClubs), K(rkTwo, suClubs), K(rkTwo, suSpades)});
        // The scoring is called directly, so seat 2 is made the winner by hand: it is the current
        // seat and its pile is empty.
        cg.gs.akspieler = 2;
        maumau::MatchResult();
        // Read after the scoring in each pass, so that the row checked is the one the round
        // counter points to at that moment.
        const int r = cg.gs.roundCounter;
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(cg.GetTableInt(r, s), c.points[static_cast<size_t>(s - 1)]) << "seat " << s;
    }
}

TEST_F(MauMau, APenaltyBeyondTheStockDrawsWhatTheStockHolds) {
    MauMauSt().neumischen = 0;
    MauMauSt().zweiziehenaddieren = 1;
    StartMatch(2);
    Table({{K(rkKing, suClubs), K(rkQueen, suClubs)}, {K(rkTwo, suSpades), K(rkThree, suSpades)}},
          K(rkSeven, suHearts), 3, 1);
    MauMauSt().offenekarte = K(rkSeven, suHearts);
    // With adding on, a count of 2 stands for two stacked draw-twos, a penalty of 4. The stock
    // holds 3 and may not be refilled, so the hand goes from 2 to 5 and the prompt is still
    // settled.
    MauMauSt().strafzaehler = 2;
    ASSERT_EQ(RunToPrompt(), 31);
    Answer(31);
    ASSERT_GT(RunToPrompt(), 0);
    EXPECT_EQ(Hand(1), 5);
    EXPECT_EQ(spi(kMauMauStock).anzahl, 0);
}

TEST_F(MauMau, AnEmptyStockIsRefilledFromTheDiscardsAndShuffled) {
    StartMatch(2);
    Table({{K(rkKing, suClubs), K(rkQueen, suClubs), K(rkTwo, suClubs)}, {K(rkTwo, suSpades), K(rkThree, suSpades)}},
          K(rkNine, suHearts), 0, 1);
    // Replaces the single discard from Table. Of these four cards the nine stays as the top card
    // and the other three move to the stock, so the checks below account for all of them.
    SetPile(kMauMauDiscards, {K(rkFour, suHearts), K(rkFive, suHearts), K(rkSix, suHearts), K(rkNine, suHearts)});
    ASSERT_EQ(RunToPrompt(), 37);
    EXPECT_EQ(spi(kMauMauStock).anzahl, 3);
    ASSERT_EQ(spi(kMauMauDiscards).anzahl, 1);
    EXPECT_EQ(MauMauTopCard().rank, rkNine);
    EXPECT_EQ(spi(kMauMauDiscards).slot(1).karte.rank, rkNine);
    EXPECT_EQ(spi(kMauMauHolding).anzahl, 0);
}

// --- The computer player -------------------------------------------------------------------------
class MauMauAI : public MauMau {
protected:
    // Lays out the table, shows seat 1 its prompt and lets the computer player answer it.
    TMoveRecord Decide(const std::vector<std::vector<TKarte>>& hands, TKarte top, int stock, int level = 3) {
        // The number of hands is also the number of players, so a scene of two hands makes seat 2
        // the next seat.
        StartMatch(static_cast<int>(hands.size()));
        Table(hands, top, stock, 1);
        cg.gs.setup[1].level = level;
        prompt = RunToPrompt();
        // The move is emptied first, so what is returned can only come from this call of the
        // computer player.
        cg.gs.move = TMoveRecord{};
        cg.gs.move.kind = mkNone;
        MauMauAIMove();
        return cg.gs.move;
    }
    // Keeps the code of the prompt that Decide reached, for tests that check the question as well
    // as the answer.
    int prompt = 0;
};

TEST_F(MauMauAI, DrawsWhenNothingFitsAndPassesOnAnEmptyStock) {
    TMoveRecord m = Decide({{K(rkKing, suClubs), K(rkQueen, suClubs)}, {K(rkTwo, suSpades), K(rkThree, suSpades)}},
                           K(rkNine, suHearts), 5);
    EXPECT_EQ(m.kind, mkTakeCard);
    // Without reshuffling, an empty stock cannot be refilled; the same unplayable hand that drew
    // before now has to pass.
    MauMauSt().neumischen = 0;
    m = Decide({{K(rkKing, suClubs), K(rkQueen, suClubs)}, {K(rkTwo, suSpades), K(rkThree, suSpades)}},
               K(rkNine, suHearts), 0);
    EXPECT_EQ(prompt, mmAnswerPass);
    EXPECT_EQ(m.kind, mkAnswer);
    EXPECT_EQ(m.b, mmAnswerPass);
}

TEST_F(MauMauAI, OnADrawPromptItPlaysItsDrawTwo) {
    StartMatch(2);
    Table({{K(rkKing, suClubs), K(rkSeven, suClubs), K(rkQueen, suClubs)}, {K(rkTwo, suSpades), K(rkThree, suSpades)}},
          K(rkSeven, suHearts), 5, 1);
    // Makes the seven on the table a live draw-two, since Table only lays it down as an ordinary
    // top card.
    MauMauSt().offenekarte = K(rkSeven, suHearts);
    ASSERT_EQ(RunToPrompt(), 31);
    cg.gs.move.kind = mkNone;
    MauMauAIMove();
    EXPECT_EQ(cg.gs.move.kind, mkPlayCard);
    // For a played card, b is the position in the hand. The seven lies second, so simply choosing
    // the first card would fail.
    EXPECT_EQ(spi(1).slot(cg.gs.move.b).karte.rank, rkSeven);
}

TEST_F(MauMauAI, ChoosesItsCardByTheRules) {
    MauMauSt().sonderkarten[mmSitOut - mmDrawTwo] = rkAce;
    // Each hand has three cards, which keeps the announcement offered at two cards out of the way.
    // Where a king of hearts is held it fits the nine as well, so those rows test a preference and
    // not just what is legal.
    const struct {
        const char* what;
        std::vector<TKarte> hand, next;
        TKarte expected;
    } cases[] = {
        {"a next seat with two cards gets the draw-two",
         {K(rkKing, suHearts), K(rkSeven, suHearts), K(rkQueen, suHearts)},
         {K(rkTwo, suSpades), K(rkThree, suSpades)},
         K(rkSeven, suHearts)},
        {"the sit-out card likewise",
         {K(rkAce, suHearts), K(rkKing, suHearts), K(rkQueen, suClubs)},
         {K(rkTwo, suSpades), K(rkThree, suSpades)},
         K(rkAce, suHearts)},
        {"against a full hand an ordinary card beats the draw-two",
         {K(rkSeven, suHearts), K(rkKing, suHearts), K(rkQueen, suClubs)},
         {K(rkTwo, suSpades), K(rkThree, suSpades), K(rkFour, suSpades), K(rkFive, suSpades)},
         K(rkKing, suHearts)},
        {"the wish card waits while another card scores",
         {K(rkEight, suClubs), K(rkKing, suHearts), K(rkQueen, suClubs)},
         {K(rkTwo, suSpades), K(rkThree, suSpades), K(rkFour, suSpades)},
         K(rkKing, suHearts)},
        {"of two wish cards the later one",
         {K(rkEight, suClubs), K(rkEight, suSpades), K(rkQueen, suClubs)},
         {K(rkTwo, suSpades), K(rkThree, suSpades), K(rkFour, suSpades)},
         K(rkEight, suSpades)},
    };
    for (const auto& c : cases) {
        const TMoveRecord m = Decide({c.hand, c.next}, K(rkNine, suHearts), 10);
        ASSERT_EQ(m.kind, mkPlayCard) << c.what;
        // The computer player only records its move, so the chosen card is still in its slot and
        // can be looked up.
        const TKarte played = spi(1).slot(m.b).karte;
        EXPECT_TRUE(ksame(played, c.expected)) << c.what << ": " << int(played.rank) << "/" << int(played.suit);
    }
}

TEST_F(MauMauAI, WishesItsLongestSuitAndAlwaysAnnouncesAtLevelThree) {
    StartMatch(2);
    Table({{K(rkEight, suClubs), K(rkKing, suDiamonds), K(rkQueen, suDiamonds), K(rkTwo, suHearts)},
           {K(rkTwo, suSpades), K(rkThree, suSpades)}},
          K(rkEight, suHearts), 5, 1);
    MauMauSt().offenekarte = K(rkEight, suHearts);
    ASSERT_EQ(RunToPrompt(), 33);
    // Diamonds appear twice in the hand, clubs and hearts once each, so the wish is clear whether
    // or not the eight itself is counted.
    EXPECT_EQ(MauMauBestSuit(), suDiamonds);
    cg.gs.move.kind = mkNone;
    MauMauAIMove();
    EXPECT_EQ(cg.gs.move.kind, mkAnswer);
    EXPECT_EQ(cg.gs.move.b, suDiamonds);

    // Repeated so that an announcement left to chance would be likely to show up as a miss. The
    // king fits the nine, so the offer is there each time.
    for (int i = 0; i < 5; ++i) {
        const TMoveRecord m =
            Decide({{K(rkKing, suHearts), K(rkQueen, suClubs)}, {K(rkTwo, suSpades), K(rkThree, suSpades)}},
                   K(rkNine, suHearts), 5, 3);
        EXPECT_EQ(m.kind, mkAnswer);
        EXPECT_EQ(m.b, mmAnswerMau);
    }
}

}  // namespace
