// Skat's rule book, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "games/trick/skat_rulebook.h"
#include "tests/rules/headless.h"

namespace {

using SkatRules = THeadlessRules;

constexpr int Kr = suClubs, Pi = suSpades, He = suHearts, Ka = suDiamonds;  // Kreuz, Pik, Herz, Karo

TEST_F(SkatRules, TheCardsCountTheirAugenAndTheDeckHolds120) {
    // The rank number is the index. The 10 stands between the king's 4 and the ace's 11, so the
    // rank numbers already follow Skat's order with the ten above the king. One suit adds up to
    // 30, four suits to 120.
    const int expected[9] = {0, 0, 0, 0, 2, 3, 4, 10, 11};
    for (int r = rkSeven; r <= rkAce; ++r)
        EXPECT_EQ(skat::Augen(r), expected[r]) << "rank " << r;
    // Rank 0 is what a blank card carries. It counts nothing, and neither does the joker.
    EXPECT_EQ(skat::Augen(0), 0);
    EXPECT_EQ(skat::Augen(rkJoker), 0);
    EXPECT_EQ(skat::AugenSum(Deck32()), 120);
}

// Suit games have the four jacks and their own suit as trumps, Grand and Ramsch the jacks alone.
// Null, no game and a passed-in deal have none, so there even the Kreuz jack is a plain card.
TEST_F(SkatRules, TheTrumpsOfEachGameType) {
    struct Case {
        int game;
        TKarte card;
        bool trump;
    } cases[] = {
        {sgKaro, K(rkSeven, Ka), true},  {sgKaro, K(rkJack, Kr), true},      {sgKaro, K(rkAce, He), false},
        {sgKreuz, K(rkJack, Ka), true},  {sgGrand, K(rkJack, He), true},     {sgGrand, K(rkAce, Kr), false},
        {sgRamsch, K(rkJack, Pi), true}, {sgRamsch, K(rkAce, Pi), false},    {sgNull, K(rkJack, Kr), false},
        {sgNone, K(rkJack, Kr), false},  {sgPassedIn, K(rkJack, Kr), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skat::IsTrump(c.card, c.game), c.trump)
            << "game " << c.game << " card " << int(c.card.rank) << "/" << int(c.card.suit);
}

// The same pair can turn out differently by game type: the Kreuz jack takes part as the top trump
// in a Herz game, but in Null it cannot even take the seven of Pik. Equal cards must give false,
// or a card would count as higher than itself.
TEST_F(SkatRules, WhichCardTakesTheTrickFromAnother) {
    struct Case {
        int game;
        TKarte x, y;
        bool beats;  // x, played after y, takes the trick
    } cases[] = {
        {sgHerz, K(rkSeven, He), K(rkAce, Kr), true},   // the smallest trump over a plain ace
        {sgHerz, K(rkJack, Ka), K(rkAce, He), true},    // any jack over the trump suit's ace
        {sgHerz, K(rkJack, Kr), K(rkJack, Pi), true},   // Kreuz, Pik, Herz, Karo among the jacks
        {sgHerz, K(rkJack, Ka), K(rkJack, He), false},  //
        {sgHerz, K(rkTen, He), K(rkKing, He), true},    // the ten above the king
        {sgHerz, K(rkAce, Pi), K(rkSeven, Kr), false},  // a plain card of another suit never
        {sgHerz, K(rkAce, Pi), K(rkAce, Pi), false},    // a card never beats itself
        {sgGrand, K(rkJack, Ka), K(rkAce, Kr), true},
        {sgGrand, K(rkAce, Kr), K(rkTen, Kr), true},
        {sgGrand, K(rkQueen, Kr), K(rkJack, Kr), false},
        {sgNull, K(rkTen, He), K(rkNine, He), true},  // in Null the ten lies between nine and jack
        {sgNull, K(rkJack, He), K(rkTen, He), true},
        {sgNull, K(rkTen, He), K(rkJack, He), false},
        {sgNull, K(rkJack, Kr), K(rkSeven, Pi), false},  // and no jack is a trump
        {sgRamsch, K(rkJack, Kr), K(rkJack, Ka), true},
        {sgRamsch, K(rkJack, He), K(rkAce, Kr), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skat::Beats(c.x, c.y, c.game), c.beats)
            << "game " << c.game << " x " << int(c.x.rank) << "/" << int(c.x.suit) << " y " << int(c.y.rank) << "/"
            << int(c.y.suit);
}

// The trick is stored by seat and not in the order of play, so the cards alone do not settle it;
// the leader is needed to know the led suit. With the same three cards, seat 1 or 3 leading asks
// for Herz and the eight of seat 3 wins, while seat 2 leading asks for Kreuz and its ace wins.
TEST_F(SkatRules, TheTrickGoesToTheHighestTrumpOrTheHighestCardOfTheLedSuit) {
    struct Case {
        int game;
        THand trick;  // by seat
        int leader, winner;
    } cases[] = {
        // A higher card of another suit does not take the trick.
        {sgPik, HandOf({K(rkSeven, He), K(rkAce, Kr), K(rkEight, He)}), 1, 3},
        {sgPik, HandOf({K(rkSeven, He), K(rkAce, Kr), K(rkEight, He)}), 3, 3},
        {sgPik, HandOf({K(rkSeven, He), K(rkAce, Kr), K(rkEight, He)}), 2, 2},
        // The lowest trump takes a trick of aces.
        {sgPik, HandOf({K(rkAce, He), K(rkSeven, Pi), K(rkTen, He)}), 1, 2},
        {sgGrand, HandOf({K(rkAce, He), K(rkJack, Ka), K(rkJack, Pi)}), 1, 3},
        {sgNull, HandOf({K(rkNine, Ka), K(rkTen, Ka), K(rkJack, Kr)}), 1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skat::TrickWinner(c.trick, c.leader, c.game), c.winner)
            << "game " << c.game << " leader " << c.leader;
}

// Trumps form one suit of their own when following. In a Kreuz game with the seven of Pik led, the
// Pik jack does not follow and the Pik king must be played; with the Karo jack led, the Pik jack
// and the Kreuz ace both follow and the seven of Herz does not.
TEST_F(SkatRules, ASeatFollowsTheLedSuitOrTrumpAndPlaysAnyCardWhenItCannot) {
    struct Case {
        const char* name;
        int game;
        // An empty led hand means that this seat opens the trick. The third hand is the expected
        // choice.
        THand led, hand, playable;
    } cases[] = {
        {"the jack of the led suit is a trump, not of the suit", sgKreuz, HandOf({K(rkSeven, Pi)}),
         HandOf({K(rkJack, Pi), K(rkKing, Pi), K(rkAce, He)}), HandOf({K(rkKing, Pi)})},
        {"a jack led asks for the trump suit too", sgKreuz, HandOf({K(rkJack, Ka)}),
         HandOf({K(rkJack, Pi), K(rkSeven, He), K(rkAce, Kr)}), HandOf({K(rkJack, Pi), K(rkAce, Kr)})},
        {"in Grand a jack led asks for jacks alone", sgGrand, HandOf({K(rkJack, He)}),
         HandOf({K(rkAce, Kr), K(rkJack, Ka)}), HandOf({K(rkJack, Ka)})},
        {"in Null the jack belongs to its suit", sgNull, HandOf({K(rkTen, He)}),
         HandOf({K(rkJack, He), K(rkSeven, Pi)}), HandOf({K(rkJack, He)})},
        {"with none of the led suit every card", sgHerz, HandOf({K(rkSeven, Pi), K(rkAce, Pi)}),
         HandOf({K(rkJack, Pi), K(rkEight, He), K(rkNine, Ka)}),
         HandOf({K(rkJack, Pi), K(rkEight, He), K(rkNine, Ka)})},
        {"the leader plays any card", sgHerz, THand(), HandOf({K(rkJack, Pi), K(rkAce, He)}),
         HandOf({K(rkJack, Pi), K(rkAce, He)})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cards(skat::PlayableCards(c.hand, c.led, c.game)), Cards(c.playable)) << c.name;
    // Following is the same list, but empty when nothing follows.
    EXPECT_EQ(skat::FollowCards(HandOf({K(rkJack, Pi), K(rkEight, He)}), HandOf({K(rkSeven, Pi)}), sgHerz).anz, 0);
}

// "Above" means preferred by the game's order and not stronger in the trick: in Null the seven
// ranks above the ace because it is least likely to take a trick.
TEST_F(SkatRules, TheComputerOrderPutsTheSafeCardFirstInNullAndRamsch) {
    const skat::TRankOrder plain = skat::RankOrder(sgGrand), null = skat::RankOrder(sgNull),
                           ramsch = skat::RankOrder(sgRamsch);
    // Suit games and Grand share one order, which is why the table taken from Grand can be used
    // with sgHerz further down.
    EXPECT_EQ(skat::RankOrder(sgKaro), plain);
    EXPECT_TRUE(skat::RanksAbove(K(rkAce, He), K(rkTen, He), sgGrand, plain, true));
    EXPECT_TRUE(skat::RanksAbove(K(rkJack, Ka), K(rkAce, Kr), sgGrand, plain, true));
    // Plain cards of different suits are not ranked against each other, so even an ace is not
    // above a foreign seven.
    EXPECT_FALSE(skat::RanksAbove(K(rkAce, He), K(rkSeven, Kr), sgGrand, plain, true));
    // The last argument is true here as well, yet the Kreuz jack stays on top: outside Ramsch it
    // does not turn the jacks round.
    EXPECT_TRUE(skat::RanksAbove(K(rkJack, Kr), K(rkJack, Ka), sgGrand, plain, true));
    // Null: the seven is the safest card, and the ten lies below the jack.
    EXPECT_TRUE(skat::RanksAbove(K(rkSeven, He), K(rkAce, He), sgNull, null, true));
    EXPECT_TRUE(skat::RanksAbove(K(rkTen, He), K(rkJack, He), sgNull, null, true));
    EXPECT_FALSE(skat::RanksAbove(K(rkTen, He), K(rkNine, He), sgNull, null, true));
    // Ramsch: the jacks stay above every other card; among them the order turns only when asked.
    EXPECT_TRUE(skat::RanksAbove(K(rkSeven, He), K(rkAce, He), sgRamsch, ramsch, true));
    EXPECT_TRUE(skat::RanksAbove(K(rkJack, Ka), K(rkAce, Kr), sgRamsch, ramsch, true));
    EXPECT_TRUE(skat::RanksAbove(K(rkJack, Ka), K(rkJack, Kr), sgRamsch, ramsch, true));
    EXPECT_FALSE(skat::RanksAbove(K(rkJack, Ka), K(rkJack, Kr), sgRamsch, ramsch, false));

    const THand h = HandOf({K(rkSeven, He), K(rkAce, He), K(rkQueen, Pi), K(rkJack, Ka), K(rkTen, Kr)});
    // Above the king of Herz in a Herz game lie the Herz ace and, as a trump, the Karo jack. The
    // seven is lower, and the Pik queen and Kreuz ten are plain cards of other suits.
    EXPECT_EQ(Cards(skat::CardsAbove(h, K(rkKing, He), sgHerz, plain)), Cards(HandOf({K(rkAce, He), K(rkJack, Ka)})));
    EXPECT_TRUE(ksame(skat::HighestRanked(h, sgHerz, plain), K(rkJack, Ka)));
    // The same hand gives another card in Null: the jack loses its trump rank and the seven comes
    // out on top.
    EXPECT_TRUE(ksame(skat::HighestRanked(h, sgNull, null), K(rkSeven, He)));
    // An empty hand gives a blank card, so a caller can tell by rank 0 that there was nothing to
    // choose.
    EXPECT_EQ(skat::HighestRanked(THand(), sgHerz, plain).rank, 0);
}

TEST_F(SkatRules, ANullCardIsAtRiskWhenAnOpponentCanUnderplayIt) {
    // The aces lie bare against two small cards each: both at risk, named in suit order.
    const TSkatNullRisk two = skat::NullRisk(HandOf({K(rkAce, He), K(rkAce, Pi), K(rkSeven, Ka)}),
                                             HandOf({K(rkSeven, He), K(rkEight, He), K(rkSeven, Pi), K(rkEight, Pi)}),
                                             HandOf({K(rkNine, Ka)}));
    EXPECT_EQ(two.count, 2);
    // The result does not follow the order of the hand: Herz was listed first, but Pik comes first
    // among the suits.
    EXPECT_TRUE(ksame(two.first, K(rkAce, Pi)));
    EXPECT_TRUE(ksame(two.second, K(rkAce, He)));
    // A seven cannot be underplayed; an ace against a single card cannot be forced.
    EXPECT_EQ(skat::NullRisk(HandOf({K(rkSeven, He)}), HandOf({K(rkEight, He), K(rkNine, He)}), THand()).count, 0);
    EXPECT_EQ(skat::NullRisk(HandOf({K(rkAce, He)}), HandOf({K(rkSeven, He)}), HandOf({K(rkEight, Pi)})).count, 0);
    // The other opponent counts as well: seven and king of Herz against three small Herz cards.
    const TSkatNullRisk king = skat::NullRisk(HandOf({K(rkSeven, He), K(rkKing, He)}), THand(),
                                              HandOf({K(rkEight, He), K(rkNine, He), K(rkTen, He)}));
    // The seven of Herz can cover one round only. After it the opponent still has two cards below
    // the king, the same position as a bare ace against two small cards.
    EXPECT_EQ(king.count, 1);
    EXPECT_TRUE(ksame(king.first, K(rkKing, He)));
}

TEST_F(SkatRules, TheBaseValuesAndTheValuesThatCanBeBid) {
    // Ramsch and no game have the base value 0, as neither is bid for. Null's 23 is a fixed value
    // and not a base to be multiplied.
    const int base[][2] = {{sgKreuz, 12}, {sgPik, 11},   {sgHerz, 10}, {sgKaro, 9},
                           {sgNull, 23},  {sgRamsch, 0}, {sgNone, 0}};
    for (const auto& b : base)
        EXPECT_EQ(skat::BaseValue(b[0], 24), b[1]) << "game " << b[0];
    // Grand has no value of its own here: it takes the one passed as second argument, so the rule
    // can be set to 24 or 20.
    EXPECT_EQ(skat::BaseValue(sgGrand, 24), 24);
    EXPECT_EQ(skat::BaseValue(sgGrand, 20), 20);

    const std::vector<int> bids = skat::BidValues(24, false);
    const std::vector<int> start(bids.begin(), bids.begin() + 10);
    // The smallest multiplier is 2, one Spitze and the game itself, so Karo opens with 2 x 9 = 18.
    // Null adds 23 and Null Hand 35. 36 is both 4 x 9 and 3 x 12 but is listed once.
    EXPECT_EQ(start, (std::vector<int>{18, 20, 22, 23, 24, 27, 30, 33, 35, 36}));
    EXPECT_EQ(bids.back(), 216);  // Kreuz with 18 multiples
    EXPECT_EQ(bids.size(), 60u);
    for (size_t i = 1; i < bids.size(); ++i)
        EXPECT_LT(bids[i - 1], bids[i]) << "ascending and each once";
    auto holds = [](const std::vector<int>& v, int value) { return std::find(v.begin(), v.end(), value) != v.end(); };
    EXPECT_FALSE(holds(bids, 59));
    EXPECT_TRUE(holds(skat::BidValues(24, true), 59)) << "Null Hand ouvert when asked";
    // 200 is 8 x 25. No suit reaches it within 18 multiples, as 10 would need 20 of them, so it
    // can only come from the Grand base.
    EXPECT_TRUE(holds(skat::BidValues(25, false), 200)) << "the multiples of the Grand base";
}

// The run is counted down the trumps from the Kreuz jack and ends at the first card that differs
// from it in being held or missing. The Karo hand has four jacks, ace and ten, then lacks the
// king: 6, and the queen no longer counts. The Kreuz hand lacks four jacks, ace, ten and king
// before its queen: 7.
TEST_F(SkatRules, SpitzenRunFromTheKreuzJackWithOrWithout) {
    struct Case {
        const char* name;
        THand hand;
        int game, count;
        // True when the run is of held cards, false when it is of missing ones. The count has no
        // sign, so the direction must be read from here.
        bool mit;
    } cases[] = {
        {"Grand mit 2", HandOf({K(rkJack, Kr), K(rkJack, Pi), K(rkJack, Ka), K(rkAce, Kr)}), sgGrand, 2, true},
        {"Grand ohne 4", HandOf({K(rkAce, Kr)}), sgGrand, 4, false},
        {"Grand stops at the jacks", HandOf({K(rkJack, Kr), K(rkJack, Pi), K(rkJack, He), K(rkJack, Ka)}), sgGrand, 4,
         true},
        {"a jack missing in between breaks the run", HandOf({K(rkJack, Kr), K(rkJack, He), K(rkAce, He)}), sgHerz, 1,
         true},
        {"ohne 3 stops at the jacks held", HandOf({K(rkJack, Ka), K(rkAce, He)}), sgHerz, 3, false},
        {"all jacks: the run goes on through the trump suit",
         HandOf(
             {K(rkJack, Kr), K(rkJack, Pi), K(rkJack, He), K(rkJack, Ka), K(rkAce, Ka), K(rkTen, Ka), K(rkQueen, Ka)}),
         sgKaro, 6, true},
        {"no jack: ohne through the missing trump cards", HandOf({K(rkQueen, Kr), K(rkNine, Kr), K(rkAce, He)}),
         sgKreuz, 7, false},
    };
    for (const Case& c : cases) {
        const TSkatSpitzen s = skat::Spitzen(c.hand, c.game);
        EXPECT_EQ(s.count, c.count) << c.name;
        EXPECT_EQ(s.mit, c.mit) << c.name;
    }
}

TEST_F(SkatRules, TheMultiplierCountsSpitzenGameHandAndLevels) {
    // The Herz jack is missing, so the run stops at 2 and the Kreuz ace adds nothing. With one for
    // the game this is the 3 that the cases build on.
    const THand mit2 = HandOf({K(rkJack, Kr), K(rkJack, Pi), K(rkAce, Kr)});
    struct Case {
        bool hand;
        // Each level adds a step: Schneider one, Schwarz two, Schwarz announced four and open play
        // five. Hand adds one more, so Hand with Schwarz announced is 3 + 1 + 4 = 8. The announced
        // level is passed apart from the reached one because Schwarz reached after announcing
        // Schneider needs three steps and not two.
        int level, announced, multiplier;
    } cases[] = {
        {false, slNormal, slNormal, 3},
        {true, slNormal, slNormal, 4},
        {false, slSchneider, slNormal, 4},
        {false, slSchneiderAngesagt, slSchneiderAngesagt, 5},
        {false, slSchwarz, slNormal, 5},
        {false, slSchwarz, slSchneiderAngesagt, 6},  // the announcement stays counted
        {true, slSchwarzAngesagt, slSchwarzAngesagt, 8},
        {true, slOffen, slOffen, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skat::Multiplier(mit2, sgKreuz, c.hand, c.level, c.announced), c.multiplier)
            << "hand " << c.hand << " level " << c.level << " announced " << c.announced;
    EXPECT_EQ(skat::LevelSteps(9, slNormal), 0);
}

TEST_F(SkatRules, NullValuesAndWhatAnOverbidGameCosts) {
    // The flags are Hand and ouvert, in this order. Spitzen and levels play no part in a Null
    // value.
    EXPECT_EQ(skat::NullValue(false, false), 23);
    EXPECT_EQ(skat::NullValue(true, false), 35);
    EXPECT_EQ(skat::NullValue(false, true), 46);
    EXPECT_EQ(skat::NullValue(true, true), 59);
    struct Case {
        // The cost is the smallest multiple of the base value that covers the bid: Karo at 30
        // gives 4 x 9 = 36, Grand at 200 gives 9 x 24 = 216 but exactly 200 with a base of 20.
        // Null at 24 goes to the ouvert value 46. 9999 marks a bid that nothing covers: 433 lies
        // past 18 x 24 = 432, and without a game there is no base.
        int game, bid, grandBase, value;
    } cases[] = {
        {sgKaro, 30, 24, 36},     {sgKaro, 18, 24, 18}, {sgGrand, 200, 24, 216}, {sgGrand, 200, 20, 200},
        {sgGrand, 433, 24, 9999}, {sgNull, 24, 24, 46}, {sgNone, 18, 24, 9999},  {sgPassedIn, 18, 24, 9999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skat::OverbidValue(c.bid, c.game, c.grandBase), c.value) << "game " << c.game << " bid " << c.bid;
}

TEST_F(SkatRules, AGameIsWonWithMoreAugenAndReachesSchneiderAndSchwarz) {
    auto played = [](int game, int announced, int declarer, int defenders) {
        // Only the fields below are filled. The flags for lost Spitze, missing tricks and an early
        // end keep the defaults of TSkatPlayed, and the cases count on these being false.
        skat::TSkatPlayed p;
        p.gameType = game;
        p.announced = announced;
        p.declarerAugen = declarer;
        p.defenderAugen = defenders;
        // Three cards stand for one trick, assumed whenever the defenders have Augen. A trick
        // worth 0 has to be set by hand, as is done further down.
        p.defenderCards = defenders > 0 ? 3 : 0;
        return p;
    };
    struct Case {
        const char* name;
        skat::TSkatPlayed p;
        bool won;
        int level;
    } cases[] = {
        {"61 wins", played(sgPik, slNormal, 61, 59), true, slNormal},
        {"60 loses", played(sgPik, slNormal, 60, 60), false, slNormal},
        {"90 is Schneider", played(sgGrand, slNormal, 90, 30), true, slSchneider},
        {"89 is not", played(sgGrand, slNormal, 89, 31), true, slNormal},
        {"the declarer Schneider", played(sgGrand, slNormal, 30, 90), false, slSchneider},
        {"Schneider announced and missed", played(sgHerz, slSchneiderAngesagt, 89, 31), false, slSchneiderAngesagt},
        {"Schneider announced and made", played(sgHerz, slSchneiderAngesagt, 90, 30), true, slSchneiderAngesagt},
        {"Schwarz announced and made", played(sgHerz, slSchwarzAngesagt, 120, 0), true, slSchwarzAngesagt},
    };
    // A missed announcement loses even with 89 Augen, and the level stays at the announced one
    // instead of falling back to what was reached. Schneider works for both sides: a declarer with
    // 30 has lost at that level.
    for (const Case& c : cases) {
        const skat::TSkatOutcome o = skat::Outcome(c.p);
        EXPECT_EQ(o.won, c.won) << c.name;
        EXPECT_EQ(o.level, c.level) << c.name;
    }

    skat::TSkatPlayed p = played(sgHerz, slSchwarzAngesagt, 120, 0);
    // Schwarz is judged by the cards taken and not by Augen alone: 120 to 0 still fails once the
    // defenders own a trick.
    p.defenderCards = 3;  // the defenders took a trick of blank cards
    EXPECT_FALSE(skat::Outcome(p).won);
    p = played(sgKreuz, slNormal, 120, 0);
    p.defendersNoTrick = true;
    EXPECT_EQ(skat::Outcome(p).level, slSchwarz);
    p = played(sgKreuz, slSchneiderAngesagt, 0, 120);
    p.declarerNoTrick = true;
    EXPECT_EQ(skat::Outcome(p).level, slSchwarz) << "Schwarz taken goes above Schneider announced";
    EXPECT_FALSE(skat::Outcome(p).won);
    p = played(sgKreuz, slSchneiderAngesagt, 100, 20);
    // With 100 Augen the announced Schneider would be made. The lost Spitze overrides this and
    // also sets the level back to normal, so neither Schneider nor its announcement remains.
    p.spitzeLost = true;
    EXPECT_FALSE(skat::Outcome(p).won) << "a lost Spitze loses";
    EXPECT_EQ(skat::Outcome(p).level, slNormal);

    // Null does not look at Augen: both sides stand at 0 here and the declarer wins, as long as
    // the game was not ended early. The announced level is kept either way.
    skat::TSkatPlayed null;
    null.gameType = sgNull;
    null.announced = slOffen;
    EXPECT_TRUE(skat::Outcome(null).won);
    null.endedEarly = true;  // the declarer took a trick
    EXPECT_FALSE(skat::Outcome(null).won);
    EXPECT_EQ(skat::Outcome(null).level, slOffen);
}

TEST_F(SkatRules, TheSeatWithTheMostAugenLosesARamsch) {
    // Augen are indexed by seat with slot 0 unused. The second argument is the seat whose Jungfrau
    // failed, 0 for none; it goes before the count, so seat 3 loses below with 20 Augen against
    // 70.
    EXPECT_EQ(skat::RamschLoser({0, 30, 50, 40}, 0), 2);
    EXPECT_EQ(skat::RamschLoser({0, 50, 50, 20}, 0), 1) << "of equals the first";
    // Even with no Augen at all a real seat comes back, never 0.
    EXPECT_EQ(skat::RamschLoser({0, 0, 0, 0}, 0), 1);
    EXPECT_EQ(skat::RamschLoser({0, 30, 70, 20}, 3), 3) << "a failed Jungfrau loses instead";
}

// Mode 1 books the value to the declarer. Mode 2 adds 50 to a win (48 + 50 = 98), takes 50 off a
// loss (-96 - 50 = -146) and gives each defender 40. Mode 3 charges a win to the defenders
// instead, and mode 4 credits them with a loss. The value arrives already negative for a lost
// game, so mode 4 has to turn its sign.
TEST_F(SkatRules, TheFourScoringModesShareTheGameValue) {
    struct Case {
        int mode, value;
        bool won;
        std::array<int, 4> scores;  // declarer seat 2
    } cases[] = {
        {1, 48, true, {0, 0, 48, 0}},       {1, -96, false, {0, 0, -96, 0}}, {2, 48, true, {0, 0, 98, 0}},
        {2, -96, false, {0, 40, -146, 40}}, {3, 48, true, {0, -48, 0, -48}}, {3, -96, false, {0, 0, -96, 0}},
        {4, 48, true, {0, 0, 48, 0}},       {4, -96, false, {0, 96, 0, 96}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skat::SeatScores(c.mode, 2, c.value, c.won), c.scores) << "mode " << c.mode << " value " << c.value;
}

}  // namespace
