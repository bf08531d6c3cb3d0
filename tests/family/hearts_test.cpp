// Hearts: the passing cycle, the legal cards, the trick's winner, the round's score with
// Durchmarsch and Sonne, the high-score list, and the three computer players' rules and simulation.
#include "core/highscore.h"
#include "core/tutorial.h"
#include "games/family/hearts.h"
#include "tests/family/familytest.h"

namespace {

// Checks the Hearts rules and computer players on tables laid out by hand, apart from two tests
// that go through SelectGame. Input goes into shared state: SetPile lays the cards, Trick sets the
// turn and the open trick, and HeartsSt() holds the round's own fields. The rule functions and the
// players then read that state, so a test must finish its setup before it asks for a result. H and
// V convert between card lists and THand, so that expectations can be written as plain lists.
class Hearts : public FamilyTableTest {
protected:
    Hearts() {
        hearts::Register();
        HeartsSt() = THeartsState();
        HeartsFillOrderTables();
        // Tests that lay the cards by hand do not call SelectGame, so the seat count and the game
        // type are set here.
        SeatCount = 4;
        cg.gameType = gtHearts;
    }
    // The Hearts state lives outside the fixture, so it is cleared again here; otherwise a flag
    // such as herzgebrochen would carry over into whatever runs next.
    ~Hearts() override { HeartsSt() = THeartsState(); }
    static THand H(const std::vector<TKarte>& cards) {
        THand h;
        for (size_t i = 0; i < cards.size(); ++i) {
            TKarte c = cards[i];
            // Here hi is the card's position in the list, counted from 1. In Trick the same field
            // carries the seat that played the card.
            c.hi = static_cast<uint16_t>(i + 1);
            handaddk(h, c);
        }
        return h;
    }
    // Builds new cards from rank and suit alone, so the hi values set by H or Trick are not
    // carried into a comparison. The order of the hand is kept, which means that expected lists
    // must match in order too.
    static std::vector<TKarte> V(const THand& h) {
        std::vector<TKarte> v;
        for (int i = 1; i <= h.anz; ++i)
            v.push_back(K(h.k(i).rank, h.k(i).suit));
        return v;
    }
    // Play state: hands set, the trick in the middle (played by the seats before `seat`).
    void Trick(int seat, const std::vector<TKarte>& middle) {
        THeartsState& st = HeartsSt();
        cg.gs.phase = 4;
        cg.gs.promptKind = htAskCard;
        cg.gs.akspieler = seat;
        // The trick is stored twice: as the middle pile, and in herzstich, where each card also
        // carries its seat. Both must hold the same cards in the same order.
        SetPile(kHeartsMiddle, middle);
        // Tests with several cases call Trick repeatedly, and cards are added one by one below, so
        // the cards of the previous case have to go first.
        handclear(st.herzstich);
        for (size_t i = 0; i < middle.size(); ++i) {
            TKarte c = middle[i];
            // Counts back from the seat to play. With seat 2 and two cards, the first gives (2 - 1
            // - 2 + 0 + 8) % 4 + 1 = 4 and the second 1. With seat 1 and four cards the seats are
            // 1, 2, 3, 4. Adding 8 keeps the left side of % from going negative, which would give
            // a seat below 1.
            c.hi = static_cast<uint16_t>((seat - 1 - static_cast<int>(middle.size()) + static_cast<int>(i) + 8) % 4 + 1);
            handaddk(st.herzstich, c);
        }
        // One past the cards already played: 1 for an empty trick, 5 for a full one.
        st.herzstichpos = static_cast<int>(middle.size()) + 1;
    }
    // Thirteen cards: the given ones, then clubs from the two up that are not among them.
    static std::vector<TKarte> Fill13(std::vector<TKarte> cards, int suit = suDiamonds) {
        // Adds cards of the given suit, diamonds by default, from the two up until there are
        // thirteen. Cards already in the list are not looked for, so the given cards must be of
        // other suits to avoid duplicates.
        for (int r : {rkTwo, rkThree, rkFour, rkFive, rkSix, rkSeven, rkEight, rkNine, rkTen, rkJack, rkQueen, rkKing,
                      rkAce})
            if (cards.size() < 13)
                cards.push_back(K(r, suit));
        return cards;
    }
};

TEST_F(Hearts, ThePassGoesRoundTheTableAndPausesEveryFourthRound) {
    const struct {
        int round;
        int receiverOfSeat1;  // 0: no passing
    } cases[] = {{0, 2}, {1, 4}, {2, 3}, {3, 0}, {4, 2}};
    // Round 4 repeats the receiver of round 0, which shows that the cycle has four steps.
    for (const auto& c : cases) {
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtHearts, 0, false);
        cg.StartGame();
        cg.gs.computerOff = 1;
        // Set after the start and before the run, so that RunToPrompt stops in the round of this
        // case.
        cg.gs.roundCounter = c.round;
        const int prompt = RunToPrompt();
        if (c.receiverOfSeat1 == 0) {
            // Who holds the two of clubs depends on the deal, so the seat is searched for and the
            // expected prompt follows from it.
            int holder = 0;
            for (int s = 1; s <= 4; ++s)
                if (PileSlotOf(s, K(rkTwo, suClubs)) > 0)
                    holder = s;
            EXPECT_EQ(prompt, holder == 1 ? 118 : kHeartsPromptPlay) << "play begins at once";
            EXPECT_EQ(cg.gs.akspieler, holder) << "the two of clubs leads";
            EXPECT_EQ(V(HeartsSt().waehlhand), std::vector<TKarte>({K(rkTwo, suClubs)}));
        } else {
            // Accepts each of the three directions; the receiver compared next is what ties the
            // direction to the round.
            EXPECT_TRUE(prompt == kHeartsPassLeft || prompt == kHeartsPassRight || prompt == kHeartsPassAcross);
            EXPECT_EQ(HeartsPassReceiver(1), c.receiverOfSeat1) << "round " << c.round;
        }
        Reset();
        hearts::Register();
    }
}

TEST_F(Hearts, ALessonSnapshotAndAStepBackLeaveNoCardToPlay) {
    for (int when : {0, 1, 2}) {  // after a snapshot; before and after a step back's snapshot
        // Set anew for each case, so that a 0 afterwards can only come from the call under test.
        // Of the three calls, TutorialResetLabels(false) is the one that must leave the 1
        // standing.
        cg.gs.prompt.playExpected = 1;
        if (when == 0)
            TutorialShowSkatButtons();
        else
            TutorialResetLabels(when == 2);
        EXPECT_EQ(cg.gs.prompt.playExpected, when == 1 ? 1 : 0) << when;
    }
}

TEST_F(Hearts, LegalCards) {
    const TKarte two = K(rkTwo, suClubs), queen = K(rkQueen, suSpades);
    const struct {
        const char* name;
        std::vector<TKarte> hand;
        // An empty card means that the hand leads the trick.
        TKarte led;
        bool broken;
        std::vector<TKarte> legal;
    } cases[] = {
        {"the two of clubs leads", {K(rkAce, suHearts), two, K(rkKing, suSpades)}, {}, false, {two}},
        {"no heart led before hearts are broken", {K(rkAce, suHearts), K(rkKing, suSpades)}, {}, false,
         {K(rkKing, suSpades)}},
        {"after a heart was played it may lead", {K(rkAce, suHearts), K(rkKing, suSpades)}, {}, true,
         {K(rkAce, suHearts), K(rkKing, suSpades)}},
        {"only hearts: a heart leads", {K(rkAce, suHearts), K(rkTen, suHearts)}, {}, false,
         {K(rkAce, suHearts), K(rkTen, suHearts)}},
        {"follow suit", {K(rkAce, suHearts), K(rkTen, suClubs), K(rkKing, suClubs)}, K(rkSeven, suClubs), false,
         {K(rkTen, suClubs), K(rkKing, suClubs)}},
        {"void: anything", {K(rkAce, suHearts), queen}, K(rkSeven, suClubs), false, {K(rkAce, suHearts), queen}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(V(HeartsLegalFrom(H(c.hand), c.led, c.broken)), c.legal) << c.name;
    // The first trick, void in clubs: no heart, no queen of spades while other cards remain.
    const std::vector<TKarte> first = Fill13({K(rkAce, suHearts), queen}, suDiamonds);
    // The led two of clubs is what marks the first trick: the arguments hold nothing else that
    // could. Under a led seven of clubs, the void hand in the table above may throw its heart and
    // its queen.
    const std::vector<TKarte> legal = V(HeartsLegalFrom(H(first), two, false));
    // Thirteen cards less the ace of hearts and the queen of spades.
    EXPECT_EQ(legal.size(), 11u);
    for (TKarte c : legal)
        EXPECT_EQ(c.suit, suDiamonds);
    // The queen and twelve hearts: barring point cards would leave nothing to play, so the bar is
    // lifted.
    std::vector<TKarte> onlyPoints = Fill13({queen}, suHearts);
    EXPECT_EQ(HeartsLegalFrom(H(onlyPoints), two, false).anz, 13) << "nothing else: every card";
}

TEST_F(Hearts, TheHighestCardOfTheLedSuitTakesTheTrick) {
    // With seat 1 to play and four cards down, the cards belong to seats 1 to 4 in order. The king
    // of clubs is the third card, so seat 3 wins although the ace of hearts ranks higher.
    Trick(1, {K(rkTen, suClubs), K(rkAce, suHearts), K(rkKing, suClubs), K(rkTwo, suClubs)});
    EXPECT_EQ(HeartsTrickWinner(), 3);
    Trick(1, {K(rkTwo, suClubs), K(rkAce, suSpades), K(rkAce, suHearts), K(rkAce, suDiamonds)});
    EXPECT_EQ(HeartsTrickWinner(), 1) << "a higher card of another suit never wins";
}

TEST_F(Hearts, TheRoundScoreWithDurchmarschAndSonne) {
    std::vector<TKarte> hearts, clubs, rest;
    for (int r : {rkTwo, rkThree, rkFour, rkFive, rkSix, rkSeven, rkEight, rkNine, rkTen, rkJack, rkQueen, rkKing, rkAce})
        hearts.push_back(K(r, suHearts));
    std::vector<TKarte> all = hearts;
    all.push_back(K(rkQueen, suSpades));
    // A seat's hand is the pile of its own number and its won cards are the pile six higher, so
    // seat 2's tricks lie on pile 8. Both count for the score, so leftovers on either would
    // falsify it.
    for (int p = 1; p <= 10; ++p)
        SetPile(p, {});
    // Seat 2 took every point card but not every card: Durchmarsch.
    SetPile(8, all);
    // These four cards carry no points, but they keep seat 2 from having every card, so the result
    // must be the same with the Sonne option on or off.
    SetPile(7, {K(rkAce, suClubs), K(rkKing, suClubs), K(rkTwo, suClubs), K(rkThree, suClubs)});
    for (bool sonne : {false, true}) {
        HeartsSt().sonneoption = sonne ? 1 : 0;
        EXPECT_EQ(HeartsDurchmarschSeat(), 2);
        EXPECT_EQ(HeartsRoundScore(2), 0);
        // Thirteen hearts at one point each and 13 for the queen of spades.
        EXPECT_EQ(HeartsRoundScore(1), 26);
        EXPECT_EQ(HeartsRoundScore(3), 26);
    }
    HeartsSt().durchmarschspieler = 2;
    EXPECT_EQ(HeartsScoreText(2), app.GetFragment("f_hearts_durchmarsch"));
    // Seat 3 took all 52 cards: a Sonne with the option on, a Durchmarsch with it off.
    SetPile(7, {});
    // The full deck goes to pile 9 next, so the cards of the first part must leave the other
    // seats' piles.
    SetPile(8, {});
    std::vector<TKarte> deck;
    for (int suit = 1; suit <= 4; ++suit)
        for (int r = 1; r <= 13; ++r)
            deck.push_back(K(r, suit));
    SetPile(9, deck);
    HeartsSt().sonneoption = 1;
    EXPECT_EQ(HeartsSonneSeat(), 3);
    // One round is never both: with the option on, the Sonne takes the place of the Durchmarsch
    // and the other seats get 52 instead of 26.
    EXPECT_EQ(HeartsDurchmarschSeat(), 0);
    EXPECT_EQ(HeartsRoundScore(3), 0);
    EXPECT_EQ(HeartsRoundScore(1), 52);
    HeartsSt().sonneoption = 0;
    EXPECT_EQ(HeartsSonneSeat(), 0);
    EXPECT_EQ(HeartsDurchmarschSeat(), 3);
    EXPECT_EQ(HeartsRoundScore(4), 26);
    // An ordinary round: each heart one point, the queen of spades 13, hand and trick pile alike.
    SetPile(9, {});
    SetPile(7, {K(rkQueen, suSpades), K(rkTwo, suHearts), K(rkAce, suClubs)});
    SetPile(1, {K(rkThree, suHearts)});
    SetPile(8, {K(rkFour, suHearts)});
    // 13 for the queen and 1 for the two of hearts among the won cards, plus 1 for the three of
    // hearts still in hand; the ace of clubs adds nothing.
    EXPECT_EQ(HeartsRoundScore(1), 15);
    EXPECT_EQ(HeartsRoundScore(2), 1);
    EXPECT_EQ(HeartsRoundScore(3), 0);
}

TEST_F(Hearts, TheHighScoreListIsLowestFirstAndTakesZero) {
    cg.ResetHighscores(false);
    cg.gs.totals[1] = 0;
    EXPECT_FALSE(hearts::HighscoreEntry().empty()) << "a match total of 0 enters";
    EXPECT_EQ(cg.highscores.At(gtHearts, 1, 1).score, 0);
    cg.gs.totals[1] = 40;
    hearts::HighscoreEntry();
    const int place = [] {
        for (int p = 1; p <= 10; ++p)
            if (cg.highscores.At(gtHearts, 1, p).score == 40)
                return p;
        return 0;
    }();
    // Fails both when 40 is not in the list, as the search then gives 0, and when it stands first,
    // where the lower total of 0 belongs.
    ASSERT_GT(place, 1);
    hearts::HighscoreEntry();
    EXPECT_EQ(cg.highscores.At(gtHearts, 1, place).score, 40);
    EXPECT_EQ(cg.highscores.At(gtHearts, 1, place + 1).score, 40) << "an equal score goes above the older entry";
}

// --- Computer players ---------------------------------------------------------------------------
TEST_F(Hearts, EveryLevelPassesTheHighSpadesOrItsShortSuits) {
    const struct {
        const char* name;
        std::vector<TKarte> hand;
        std::vector<TKarte> pass;
    } cases[] = {
        {"the three high spades",
         Fill13({K(rkQueen, suSpades), K(rkKing, suSpades), K(rkAce, suSpades), K(rkTwo, suClubs)}),
         {K(rkQueen, suSpades), K(rkKing, suSpades), K(rkAce, suSpades)}},
        {"a single club, then the highest by key (hearts above diamonds)",
         Fill13({K(rkAce, suSpades), K(rkTwo, suClubs), K(rkTwo, suHearts), K(rkThree, suHearts)}),
         {K(rkAce, suSpades), K(rkTwo, suClubs), K(rkThree, suHearts)}},
    };
    for (const auto& c : cases) {
        // In the second case the hand also holds the diamonds from two to ten, yet the three of
        // hearts goes as the third card: suit counts before rank.
        SetPile(2, c.hand);
        THand pass;
        THeartsAIPlayer(2).ChoosePass(pass);
        EXPECT_EQ(V(pass), c.pass) << c.name;
        THand normal;
        THeartsUltraProAIPlayer(2).ChoosePass(normal);
        EXPECT_EQ(V(normal), c.pass) << c.name;
    }
}

TEST_F(Hearts, TheRookiePlaysItsFirstLegalCard) {
    SetPile(2, {K(rkAce, suHearts), K(rkKing, suClubs), K(rkTwo, suClubs), K(rkTen, suDiamonds)});
    Trick(2, {K(rkSeven, suClubs)});
    // The result is a position in the hand counted from 1, not a card. The ace of hearts in slot 1
    // does not follow clubs, so the king in slot 2 is the first legal card, even though the two
    // would be lower.
    EXPECT_EQ(THeartsAIPlayer(2).ChooseCard(), 2);
}

TEST_F(Hearts, TheNormalPlayersRules) {
    const struct {
        const char* name;
        std::vector<TKarte> hand;
        std::vector<TKarte> middle;
        TKarte card;
    } cases[] = {
        {"leads its lowest card", {K(rkAce, suDiamonds), K(rkThree, suClubs), K(rkFive, suSpades)}, {},
         K(rkThree, suClubs)},
        {"leads the next card when the lowest is the queen of spades",
         {K(rkQueen, suSpades), K(rkKing, suSpades), K(rkAce, suSpades)}, {}, K(rkKing, suSpades)},
        {"drops the queen of spades under a king", {K(rkQueen, suSpades), K(rkTwo, suSpades), K(rkAce, suClubs)},
         {K(rkThree, suSpades), K(rkKing, suSpades)}, K(rkQueen, suSpades)},
        {"fears the queen while others must still follow",
         {K(rkQueen, suSpades), K(rkTen, suSpades), K(rkAce, suSpades)}, {K(rkThree, suSpades)}, K(rkTen, suSpades)},
        {"void: discards the queen of spades first", {K(rkAce, suHearts), K(rkQueen, suSpades), K(rkTwo, suDiamonds)},
         {K(rkThree, suClubs)}, K(rkQueen, suSpades)},
        {"points in the middle: a card below the highest", {K(rkAce, suClubs), K(rkFive, suClubs)},
         {K(rkTen, suClubs), K(rkTwo, suHearts)}, K(rkFive, suClubs)},
    };
    for (const auto& c : cases) {
        SetPile(2, c.hand);
        // Seat 2 plays, so one card in the middle came from seat 1, with seats 3 and 4 still to
        // follow; two cards came from seats 4 and 1, with only seat 3 left. That is why the queen
        // of spades is held back over a lone three but dropped once the king lies there.
        Trick(2, c.middle);
        // Trick does not touch this flag. With hearts broken, the ban on leading them cannot
        // decide a case.
        HeartsSt().herzgebrochen = 1;
        const int at = THeartsProAIPlayer(2).ChooseCard();
        // Slots count from 1, so a lower result must stop the test before it is used to look up a
        // card.
        ASSERT_GE(at, 1) << c.name;
        EXPECT_EQ(K(spi(2).slot(at).karte.rank, spi(2).slot(at).karte.suit), c.card) << c.name;
    }
}

TEST_F(Hearts, TheProPlayerSimulatesTheRoundWhenLeadingWithSevenCards) {
    // Seven cards each: spades, clubs, diamonds and hearts dealt across the seats.
    std::vector<TKarte> hands[5];
    const int ranks[7] = {rkTwo, rkThree, rkFour, rkFive, rkSix, rkSeven, rkEight};
    for (int s = 1; s <= 4; ++s)
        for (int i = 0; i < 7; ++i)
            hands[s].push_back(K(ranks[i], s));
    // Each seat holds a single suit, so nobody can follow another seat's lead and the leader keeps
    // winning.
    for (int s = 1; s <= 4; ++s)
        SetPile(s, hands[s]);
    Trick(2, {});
    HeartsSt().herzgebrochen = 1;
    THeartsUltraProAIPlayer pro(2);
    const int at = pro.ChooseCard();
    ASSERT_EQ(pro.tricksPerCandidate.size(), 7u);
    // Each candidate covers the whole seven-card tree, f(7) in the formula further down: 1, 2, 5,
    // 16, 65, 326, 1957.
    for (long t : pro.tricksPerCandidate)
        EXPECT_EQ(t, 1957);
    EXPECT_EQ(at, 1) << "every lead of one suit scores alike: the first is played";
    // With eight cards the normal rules decide, without a simulation.
    std::vector<TKarte> eight = hands[2];
    eight.push_back(K(rkAce, suClubs));
    SetPile(2, eight);
    // The same player object is asked again, so the empty list also shows that the figures of the
    // earlier decision are dropped.
    pro.ChooseCard();
    EXPECT_TRUE(pro.tricksPerCandidate.empty());
    // The simulation's count of tricks below a lead: f(1) = 1, f(n) = 1 + (n - 1) f(n - 1).
    std::vector<TKarte> lists[5];
    for (int s = 1; s <= 4; ++s)
        lists[s] = {K(rkTwo, s), K(rkThree, s), K(rkFour, s)};
    long tricks = 0, totals[5] = {};
    HeartsSimulateTrick(lists, 1, 0, tricks, totals);
    // With three cards each: f(2) = 1 + 1 * 1 = 2, and f(3) = 1 + 2 * 2 = 5.
    EXPECT_EQ(tricks, 5);
}

TEST_F(Hearts, ASeatLevelOutsideOneToThreeGetsTheProPlayer) {
    cg.SetMenuButtonMode(1);
    cg.SelectGame(gtHearts, 0, false);
    auto* ai = static_cast<THeartsAIImpl*>(GetCardAIByType(gtHearts));
    ASSERT_NE(ai, nullptr);
    const struct {
        int level;
        const char* cls;
    } cases[] = {{1, "THeartsAIPlayer (rookie)"},
                 {2, "THeartsProAIPlayer (normal)"},
                 {3, "THeartsUltraProAIPlayer (pro)"},
                 {0, "THeartsUltraProAIPlayer (pro)"},
                 {7, "THeartsUltraProAIPlayer (pro)"}};
    for (const auto& c : cases) {
        // The level changes after the AI was fetched, so Player must go by the setup at the time
        // of the call. Levels 0 and 7 lie on either side of the valid range.
        cg.gs.setup[3].level = c.level;
        EXPECT_EQ(ai->Player(3)->ClassText(), c.cls) << c.level;
    }
}

}  // namespace
