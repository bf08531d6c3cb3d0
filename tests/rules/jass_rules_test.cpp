// Jass's rule book, headless.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "framework/qlxerrors.h"
#include "games/trick/jass_rulebook.h"
#include "tests/rules/headless.h"

using JassRules = THeadlessRules;

namespace {

// A game type from 1 to 4 names the trump suit by the same number, so these constants serve both
// as suits and as types.
constexpr int kClubs = 1, kSpades = 2, kHearts = 3, kDiamonds = 4;

// A trick card played by a seat.
TKarte By(int seat, TKarte card) {
    // The card comes in by value, so marking the seat leaves the caller's card as it was.
    card.hi = static_cast<uint16_t>(seat);
    return card;
}

// The trick's cards played by seats 1, 2, ... in order.
std::vector<TKarte> Trick(std::initializer_list<TKarte> cards) {
    // The size before each push gives the seat: the first card is played by seat 1, the second by
    // seat 2. TrickWinner hands back a card, and this mark is how a test reads the winning seat
    // from it.
    std::vector<TKarte> t;
    for (TKarte c : cards)
        t.push_back(By(static_cast<int>(t.size()) + 1, c));
    return t;
}

std::vector<TKarte> CardsOf(const THand& h) {
    // Copies the first anz entries as they stand, in the hand's order. Tests that compare the
    // result therefore check the order of the cards as well as which cards they are.
    return std::vector<TKarte>(h.cards, h.cards + h.anz);
}

// The ranks are written out because their constants do not run upwards from the six: the six is
// numbered above the ace. The casts give the braced list a single element type.
std::vector<TKarte> Deck36() {
    std::vector<TKarte> d;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank : {int(rkSix), int(rkSeven), int(rkEight), int(rkNine), int(rkTen), int(rkJack), int(rkQueen),
                         int(rkKing), int(rkAce)})
            d.push_back(K(rank, suit));
    return d;
}

}  // namespace

TEST_F(JassRules, EachGameTypeOrdersASuitItsOwnWayInEachTrick) {
    const std::vector<int> up = {rkAce, rkKing, rkQueen, rkJack, rkTen, rkNine, rkEight, rkSeven, rkSix};
    // The exact reverse of the natural order, used for Undenufe and for the Slalom tricks that are
    // played from the bottom.
    const std::vector<int> down(up.rbegin(), up.rend());
    struct Case {
        const char* what;
        // The game type and the number of the trick, counted from 0, so 8 is the ninth and last
        // trick. In a Slalom the direction changes with each trick: Slalom Undenufe runs downwards
        // in trick 0, upwards in trick 7 and downwards again in trick 8.
        jass::TJassGame game;
        int suit;
        // Only the order is laid down here; the values TrickOrder gives are free to change.
        std::vector<int> highToLow;
    } cases[] = {
        {"trumps: the jack (Puur), the nine (Nell), then the rest",
         {kHearts, 0},
         kHearts,
         {rkJack, rkNine, rkAce, rkKing, rkQueen, rkTen, rkEight, rkSeven, rkSix}},
        {"a plain suit beside trumps", {kHearts, 0}, kClubs, up},
        {"Obenabe", {jgObenabe, 3}, kHearts, up},
        {"Undenufe", {jgUndenufe, 4}, kHearts, down},
        {"Slalom Obenabe, first trick", {jgSlalomObenabe, 0}, kSpades, up},
        {"Slalom Obenabe, second trick", {jgSlalomObenabe, 1}, kSpades, down},
        {"Slalom set directly plays as Slalom Obenabe", {jgSlalom, 1}, kSpades, down},
        {"Slalom Undenufe, first trick", {jgSlalomUndenufe, 0}, kSpades, down},
        {"Slalom Undenufe, last trick", {jgSlalomUndenufe, 8}, kSpades, down},
        {"Slalom Undenufe, eighth trick", {jgSlalomUndenufe, 7}, kSpades, up},
    };
    // Comparing neighbours is enough: eight strict steps put all nine ranks in one order without
    // ties.
    for (const Case& c : cases)
        for (size_t i = 1; i < c.highToLow.size(); ++i)
            EXPECT_GT(jass::TrickOrder(K(c.highToLow[i - 1], c.suit), c.game),
                      jass::TrickOrder(K(c.highToLow[i], c.suit), c.game))
                << c.what << ", rank " << c.highToLow[i - 1];
    // The lowest trump stands above the highest plain card.
    EXPECT_GT(jass::TrickOrder(K(rkSix, kDiamonds), {kDiamonds, 0}),
              jass::TrickOrder(K(rkAce, kClubs), {kDiamonds, 0}));
    EXPECT_EQ(jass::OrderValue(K(rkTwo, kClubs), kHearts, false, false), 0) << "not a Jass card";
}

TEST_F(JassRules, ADealHolds152CardPointsInEveryGameType) {
    const std::vector<TKarte> deck = Deck36();
    // With trumps the trump suit holds 62 (jack 20, nine 14, ace 11, ten 10, king 4, queen 3) and
    // each plain suit 30, which makes 62 + 3 * 30 = 152. Without trumps each suit holds 38, as its
    // eight counts 8, and 4 * 38 is 152 again. The casts are needed because the list mixes plain
    // numbers with the jg constants.
    for (int type :
         {1, 2, 3, 4, int(jgObenabe), int(jgUndenufe), int(jgSlalom), int(jgSlalomObenabe), int(jgSlalomUndenufe)})
        EXPECT_EQ(jass::HandPoints(deck, type), 152) << type;
    // The type matters as much as the card. The trump jack and nine bring 18 and 14 more than in a
    // plain suit, 32 together, and without trumps the four eights bring the same 32. From the
    // bottom the six takes over the ace's 11 and the ace counts 0.
    struct Points {
        int type;
        TKarte card;
        int points;
    } table[] = {
        {kSpades, K(rkJack, kSpades), 20},  {kSpades, K(rkNine, kSpades), 14},  {kSpades, K(rkJack, kHearts), 2},
        {kSpades, K(rkNine, kHearts), 0},   {kSpades, K(rkEight, kHearts), 0},  {jgObenabe, K(rkEight, kHearts), 8},
        {jgObenabe, K(rkSix, kHearts), 0},  {jgObenabe, K(rkJack, kHearts), 2}, {jgUndenufe, K(rkSix, kHearts), 11},
        {jgUndenufe, K(rkAce, kHearts), 0}, {jgSlalom, K(rkEight, kClubs), 8},  {jgSlalomUndenufe, K(rkSix, 1), 11},
        {jgSlalomObenabe, K(rkAce, 1), 11}, {kClubs, K(rkTen, kHearts), 10},    {kClubs, K(rkKing, kClubs), 4},
    };
    for (const Points& p : table)
        EXPECT_EQ(jass::CardPoints(p.card, p.type), p.points) << p.type << " " << int(p.card.rank);
}

TEST_F(JassRules, TheTrickGoesToTheBestCardOfTheLedSuitOrTheBestTrump) {
    struct Case {
        const char* what;
        jass::TJassGame game;
        std::vector<TKarte> trick;
        // The seat, which is also the card's place in the trick, since Trick numbers the seats
        // from 1.
        int winner;
    } cases[] = {
        {"the six of trumps beats the led ace", {kHearts, 0}, Trick({K(rkAce, kSpades), K(rkSix, kHearts)}), 2},
        {"the higher of two trumps",
         {kHearts, 0},
         Trick({K(rkAce, kSpades), K(rkNine, kHearts), K(rkJack, kHearts), K(rkAce, kHearts)}),
         3},
        {"a card of another suit never wins", {jgObenabe, 0}, Trick({K(rkSix, kSpades), K(rkAce, kHearts)}), 1},
        {"under Obenabe the ace wins", {jgObenabe, 0}, Trick({K(rkTen, kSpades), K(rkAce, kSpades)}), 2},
        {"under Undenufe the six wins",
         {jgUndenufe, 0},
         Trick({K(rkAce, kSpades), K(rkSix, kSpades), K(rkTen, kSpades)}),
         2},
        {"Slalom Obenabe, second trick: the lowest",
         {jgSlalomObenabe, 1},
         Trick({K(rkTen, kSpades), K(rkAce, kSpades), K(rkSix, kSpades), K(rkEight, kSpades)}),
         3},
        {"Slalom Undenufe, second trick: the highest",
         {jgSlalomUndenufe, 1},
         Trick({K(rkTen, kSpades), K(rkAce, kSpades), K(rkSix, kSpades), K(rkEight, kSpades)}),
         2},
        {"a trump lead: only a higher trump wins",
         {kClubs, 0},
         Trick({K(rkNine, kClubs), K(rkAce, kClubs), K(rkJack, kClubs), K(rkAce, kSpades)}),
         3},
    };
    // TrickWinner returns the winning card itself, so its seat is read from hi. In the second case
    // the nine, jack and ace of trumps lie at seats 2, 3 and 4, and the jack takes the trick for
    // seat 3.
    for (const Case& c : cases)
        EXPECT_EQ(jass::TrickWinner(c.trick, c.game).hi, c.winner) << c.what;
    // With no card played a blank card comes back, known by its rank 0.
    EXPECT_EQ(jass::TrickWinner({}, {kHearts, 0}).rank, 0) << "an empty trick";
}

TEST_F(JassRules, FollowRulesWithThePuurAndNoUndertrumping) {
    struct Case {
        const char* what;
        int type;
        std::vector<TKarte> trick;
        // The whole hand before the play, including the card in question. The rules depend on what
        // else the seat holds: the ace of clubs may go on a trump lead beside the trump jack
        // alone, but not once the six of trumps is there too.
        std::vector<TKarte> hand;
        // The card asked about. The same trick and hand appear twice with different cards: over
        // the eight of trumps the nine may be played and the seven may not, though neither follows
        // the led club.
        TKarte card;
        bool allowed;
    } cases[] = {
        {"an empty trick takes any card", kHearts, {}, {K(rkAce, kSpades), K(rkSix, kHearts)}, K(rkAce, kSpades), true},
        {"the led suit must be followed",
         kHearts,
         Trick({K(rkTen, kClubs)}),
         {K(rkSix, kClubs), K(rkAce, kSpades)},
         K(rkAce, kSpades),
         false},
        {"a trump may be played holding the led suit",
         kHearts,
         Trick({K(rkTen, kClubs)}),
         {K(rkSix, kClubs), K(rkSeven, kHearts)},
         K(rkSeven, kHearts),
         true},
        {"void in the led suit: anything",
         kHearts,
         Trick({K(rkTen, kClubs)}),
         {K(rkAce, kSpades), K(rkSix, kDiamonds)},
         K(rkSix, kDiamonds),
         true},
        {"the trump jack alone need not follow trumps",
         kHearts,
         Trick({K(rkAce, kHearts)}),
         {K(rkJack, kHearts), K(rkAce, kClubs)},
         K(rkAce, kClubs),
         true},
        {"with another trump a trump must follow",
         kHearts,
         Trick({K(rkAce, kHearts)}),
         {K(rkJack, kHearts), K(rkSix, kHearts), K(rkAce, kClubs)},
         K(rkAce, kClubs),
         false},
        {"no trump in hand: anything on a trump lead",
         kHearts,
         Trick({K(rkAce, kHearts)}),
         {K(rkAce, kClubs), K(rkSix, kSpades)},
         K(rkSix, kSpades),
         true},
        {"a higher trump over the winning trump",
         kHearts,
         Trick({K(rkTen, kClubs), K(rkEight, kHearts)}),
         {K(rkSix, kClubs), K(rkNine, kHearts), K(rkSeven, kHearts)},
         K(rkNine, kHearts),
         true},
        {"no undertrumping the winning trump",
         kHearts,
         Trick({K(rkTen, kClubs), K(rkEight, kHearts)}),
         {K(rkSix, kClubs), K(rkNine, kHearts), K(rkSeven, kHearts)},
         K(rkSeven, kHearts),
         false},
        {"a lower trump may follow a trump lead",
         kHearts,
         Trick({K(rkAce, kHearts), K(rkJack, kHearts)}),
         {K(rkSix, kHearts), K(rkAce, kClubs)},
         K(rkSix, kHearts),
         true},
        {"no trumps under Obenabe: the suit is followed",
         jgObenabe,
         Trick({K(rkTen, kHearts)}),
         {K(rkSix, kHearts), K(rkAce, kClubs)},
         K(rkAce, kClubs),
         false},
    };
    // Each case is asked as the first trick, number 0, and none of them is a Slalom.
    for (const Case& c : cases)
        EXPECT_EQ(jass::MayPlay(c.card, c.trick, c.hand, {c.type, 0}), c.allowed) << c.what;
}

TEST_F(JassRules, TheLegalCardsKeepTheHandsOrderAndNeverLeaveASeatWithout) {
    const jass::TJassGame hearts{kHearts, 0};
    // Clubs are led and seat 2 has trumped with the jack, the highest trump, so any trump played
    // now would be an undertrump.
    const std::vector<TKarte> overTrumped = Trick({K(rkAce, kClubs), K(rkJack, kHearts)});
    // Only lower trumps: each would undertrump, so the whole hand may be played.
    const THand trumps = HandOf({K(rkSeven, kHearts), K(rkSix, kHearts)});
    // The result is the full hand rather than an empty one, so a seat can always play something.
    EXPECT_EQ(CardsOf(jass::LegalCards(trumps, overTrumped, hearts)), CardsOf(trumps));
    // With a club the club alone.
    const THand withClub = HandOf({K(rkSeven, kHearts), K(rkSix, kClubs), K(rkSix, kHearts)});
    // One card that may be played is enough to end that exception: both trumps drop out and the
    // six of clubs is left.
    EXPECT_EQ(CardsOf(jass::LegalCards(withClub, overTrumped, hearts)), std::vector<TKarte>{K(rkSix, kClubs)});
    // Following suit or trumping, in the hand's order.
    const THand mixed = HandOf({K(rkAce, kHearts), K(rkSix, kClubs), K(rkAce, kSpades), K(rkTen, kClubs)});
    // The ace of hearts is allowed as a trump although clubs are held, and it stays in front
    // because the hand's order is kept. The ace of spades neither follows nor trumps and is left
    // out.
    EXPECT_EQ(CardsOf(jass::LegalCards(mixed, Trick({K(rkKing, kClubs)}), hearts)),
              (std::vector<TKarte>{K(rkAce, kHearts), K(rkSix, kClubs), K(rkTen, kClubs)}));
    EXPECT_EQ(jass::LegalCards(mixed, {}, hearts).anz, 4) << "leading: every card";
}

TEST_F(JassRules, WeisAreRunsAndFourOfAKindByKindAndDirection) {
    // Five hearts in a row from the seven to the jack. The king and ace of diamonds are also
    // neighbours, but two cards are too short for a Weis.
    const THand run =
        HandOf({K(rkSeven, kHearts), K(rkEight, kHearts), K(rkNine, kHearts), K(rkTen, kHearts), K(rkJack, kHearts),
                K(rkAce, kClubs), K(rkSix, kSpades), K(rkKing, kDiamonds), K(rkAce, kDiamonds)});
    // Two fours of equal value, so the game type has to decide which of them is found.
    const THand fourFour = HandOf({K(rkQueen, 1), K(rkQueen, 2), K(rkQueen, 3), K(rkQueen, 4), K(rkAce, 1), K(rkAce, 2),
                                   K(rkAce, 3), K(rkAce, 4), K(rkSix, 1)});
    // The two fours worth more than 100, in one hand, so that each must be found under its own
    // value only.
    const THand jacksNines = HandOf({K(rkJack, 1), K(rkJack, 2), K(rkJack, 3), K(rkJack, 4), K(rkNine, 1), K(rkNine, 2),
                                     K(rkNine, 3), K(rkNine, 4), K(rkSix, 1)});
    struct Case {
        const char* what;
        int type;
        // Points at the hands above, which several cases share; they have to outlive the table.
        const THand* hand;
        // The value of the Weis, which also says what to look for: 20, 50 and 100 are runs of
        // three, four and five cards, and 100, 150 and 200 are fours of a kind. A 100 can
        // therefore be either.
        int kind;
        // Highest card first as the game type sees it, so a run starts with the jack from the top
        // and with the seven under Undenufe. An empty list means no such Weis is found.
        std::vector<TKarte> cards;
    } cases[] = {
        {"a five-card run is 100",
         kSpades,
         &run,
         100,
         {K(rkJack, kHearts), K(rkTen, kHearts), K(rkNine, kHearts), K(rkEight, kHearts), K(rkSeven, kHearts)}},
        {"its top four are 50",
         kSpades,
         &run,
         50,
         {K(rkJack, kHearts), K(rkTen, kHearts), K(rkNine, kHearts), K(rkEight, kHearts)}},
        {"its top three are 20", kSpades, &run, 20, {K(rkJack, kHearts), K(rkTen, kHearts), K(rkNine, kHearts)}},
        {"Undenufe counts from the bottom",
         jgUndenufe,
         &run,
         20,
         {K(rkSeven, kHearts), K(rkEight, kHearts), K(rkNine, kHearts)}},
        {"Slalom Undenufe too",
         jgSlalomUndenufe,
         &run,
         50,
         {K(rkSeven, kHearts), K(rkEight, kHearts), K(rkNine, kHearts), K(rkTen, kHearts)}},
        {"no four jacks in a run", kSpades, &run, 200, {}},
        {"four aces over four queens", jgObenabe, &fourFour, 100, {K(rkAce, 1), K(rkAce, 2), K(rkAce, 3), K(rkAce, 4)}},
        {"under Undenufe aces do not count",
         jgUndenufe,
         &fourFour,
         100,
         {K(rkQueen, 1), K(rkQueen, 2), K(rkQueen, 3), K(rkQueen, 4)}},
        {"no run in four of a kind", jgObenabe, &fourFour, 20, {}},
        {"four jacks are 200", kHearts, &jacksNines, 200, {K(rkJack, 1), K(rkJack, 2), K(rkJack, 3), K(rkJack, 4)}},
        {"four nines are 150", kHearts, &jacksNines, 150, {K(rkNine, 1), K(rkNine, 2), K(rkNine, 3), K(rkNine, 4)}},
        {"four nines are no 100", kHearts, &jacksNines, 100, {}},
        {"no Weis of another value", kHearts, &run, 30, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardsOf(jass::FindWeis(*c.hand, c.kind, c.type)), c.cards) << c.what;
}

TEST_F(JassRules, TheLongestRunAndBetweenEqualRunsTheHigher) {
    THand best;
    // Two runs of three in plain suits, so their length is equal and only their top card can
    // decide.
    const THand twoRuns = HandOf({K(rkSix, kClubs), K(rkSeven, kClubs), K(rkEight, kClubs), K(rkQueen, kSpades),
                                  K(rkKing, kSpades), K(rkAce, kSpades)});
    // The length is returned and the run itself is written to best, which is reused for each call
    // below.
    EXPECT_EQ(jass::LongestRun(twoRuns, kHearts, best), 3);
    EXPECT_EQ(CardsOf(best), (std::vector<TKarte>{K(rkAce, kSpades), K(rkKing, kSpades), K(rkQueen, kSpades)}));
    // The ace is the top of the scale at 90.
    EXPECT_EQ(jass::WeisTopRank(best, kHearts), 90);
    // From the bottom the run from the six is the higher one.
    EXPECT_EQ(jass::LongestRun(twoRuns, jgUndenufe, best), 3);
    // The six now ranks highest, so the clubs beat the queen, king and ace of spades.
    EXPECT_EQ(CardsOf(best), (std::vector<TKarte>{K(rkSix, kClubs), K(rkSeven, kClubs), K(rkEight, kClubs)}));
    // No run: the top card alone; an empty hand: nothing.
    EXPECT_EQ(jass::LongestRun(HandOf({K(rkSix, kSpades), K(rkAce, kSpades)}), kHearts, best), 1);
    // A length of 1 is therefore no Weis, just the highest card, here the ace rather than the six.
    EXPECT_EQ(CardsOf(best), std::vector<TKarte>{K(rkAce, kSpades)});
    EXPECT_EQ(jass::LongestRun(THand(), kHearts, best), 0);
    EXPECT_TRUE(jass::IsNextInRun(K(rkTen, kHearts), K(rkNine, kHearts)));
    // The pair may come in either order: ten then nine counts as neighbours, and so does six then
    // seven. Both cards must be of the same suit.
    EXPECT_TRUE(jass::IsNextInRun(K(rkSix, kHearts), K(rkSeven, kHearts)));
    EXPECT_FALSE(jass::IsNextInRun(K(rkTen, kHearts), K(rkNine, kSpades)));
    EXPECT_FALSE(jass::IsNextInRun(K(rkAce, kHearts), K(rkSix, kHearts))) << "a run does not wrap round";
}

TEST_F(JassRules, EqualWeisAreComparedLevelByLevelUntilOneSeatIsLeft) {
    // Spades are trumps, so the run in hearts is a plain one and the run from the six to the eight
    // of spades is a trump run.
    const jass::TJassGame spades{kSpades, 0};
    const THand three = HandOf({K(rkAce, kHearts), K(rkKing, kHearts), K(rkQueen, kHearts)});
    const THand trumpThree = HandOf({K(rkEight, kSpades), K(rkSeven, kSpades), K(rkSix, kSpades)});
    const THand fourAces = HandOf({K(rkAce, 1), K(rkAce, 2), K(rkAce, 3), K(rkAce, 4)});
    // The second argument is the level, from 1 to 4, and each level has its own measure. Only keys
    // of the same level can be compared, and the higher key wins.
    EXPECT_EQ(jass::WeisKey(three, 1, spades, 0), 3) << "its length";
    EXPECT_EQ(jass::WeisKey(three, 2, spades, 0), 90) << "its top rank";
    // Counted from the bottom the queen is the best card of this run. She is seventh after the
    // six, and 30 fits a scale that starts at 90 and falls by ten a rank.
    EXPECT_EQ(jass::WeisKey(three, 2, {jgUndenufe, 0}, 0), 30) << "its top rank from the bottom";
    EXPECT_EQ(jass::WeisKey(trumpThree, 3, spades, 0), 1) << "a run in trumps";
    EXPECT_EQ(jass::WeisKey(three, 3, spades, 0), 0);
    // The ace of clubs is a trump here, but level 3 asks for a run.
    EXPECT_EQ(jass::WeisKey(fourAces, 3, {kClubs, 0}, 0), 0) << "four of a kind is no trump run";
    // The last argument is the place in the announcing order, which the other levels checked here
    // are given as 0. Place 2 gives 8.
    EXPECT_EQ(jass::WeisKey(three, 4, spades, 2), 8) << "the earlier announcement";
    // There is no level 5, and asking for one throws instead of returning a key.
    EXPECT_THROW(jass::WeisKey(three, 5, spades, 0), ERangeError);

    // Seat 2 first; seats 3 and 1 hold a Weis.
    const std::array<bool, 5> hasWeis = {false, true, false, true, false};
    // The first seat takes position 1 even though its own flag is false.
    EXPECT_EQ(jass::AnnouncePosition(2, 2, hasWeis), 1);
    EXPECT_EQ(jass::AnnouncePosition(1, 2, hasWeis), 2) << "seat 1 follows seat 2 in play order";
    // Seat 4 comes before seat 3 but has no Weis and takes no position, so seat 3 is third and not
    // fourth.
    EXPECT_EQ(jass::AnnouncePosition(3, 2, hasWeis), 3);
    EXPECT_EQ(jass::AnnouncePosition(3, 0, hasWeis), 1) << "no first seat yet";

    jass::TWeisContest c;
    // Only seats whose value equals best are still in the contest: 1, 2 and 4 at 50, but not seat
    // 3 at 20.
    c.best = 50;
    c.value[1] = c.value[2] = c.value[4] = 50;
    c.value[3] = 20;
    c.key[1] = 4;
    c.key[2] = 4;
    c.key[4] = 3;
    c.stage = 0;
    // The highest key among the contenders is 4, held by seats 1 and 2. Seat 4 with 3 goes out,
    // and the number of seats left is returned.
    EXPECT_EQ(jass::WeisLevelEnd(c), 2);
    EXPECT_EQ(c.value[4], 0) << "the lower key is dropped";
    EXPECT_EQ(c.value[3], 20) << "a lower Weis is no contender";
    EXPECT_EQ(c.stage, 1) << "a tie goes on to the next level";
    // Stage 4 is the last one. A tie there leaves the stage as it is, so the contest can be
    // repeated with new keys until one seat is ahead.
    c.stage = 4;
    EXPECT_EQ(jass::WeisLevelEnd(c), 2);
    EXPECT_EQ(c.stage, 4) << "the random level is drawn again";
    // Now 9 stands against 4: seat 1 goes out, and seat 2 is the only contender and keeps its 50.
    c.key[2] = 9;
    EXPECT_EQ(jass::WeisLevelEnd(c), 1);
    EXPECT_EQ(c.contenders, 1);
    EXPECT_EQ(c.value[2], 50);
}

TEST_F(JassRules, StoeckScoresWhenQueenAndKingOfASuitAreBothPlayed) {
    const THand both = HandOf({K(rkQueen, kHearts), K(rkKing, kHearts), K(rkSix, kClubs)});
    const THand kingLeft = HandOf({K(rkKing, kHearts), K(rkSix, kClubs)});
    // The first argument is the state so far: 0 for none, 1 for one of the pair played, 2 for
    // scored. The hand still holds the card being played, and leaving state 0 takes both queen and
    // king in it.
    EXPECT_EQ(jass::StoeckState(0, K(rkQueen, kHearts), both), 1) << "the first of the two";
    // From state 1 the hand no longer needs to hold the queen; she has been played already.
    EXPECT_EQ(jass::StoeckState(1, K(rkKing, kHearts), kingLeft), 2) << "the second scores";
    EXPECT_EQ(jass::StoeckState(0, K(rkKing, kHearts), kingLeft), 0) << "a king without its queen";
    EXPECT_EQ(jass::StoeckState(2, K(rkKing, kHearts), kingLeft), 2) << "scored once";
    EXPECT_EQ(jass::StoeckState(1, K(rkSix, kClubs), kingLeft), 1) << "other cards change nothing";
}

TEST_F(JassRules, SeatsTeamsBookingsAndTheMatchEnd) {
    // Seat, steps down and expected seat. The count wraps in both directions: five steps down from
    // seat 2 are one full round and one step, which gives seat 1, and minus one step goes up to
    // seat 3.
    const int seats[][3] = {{1, 1, 4}, {4, 1, 3}, {3, 2, 1}, {2, 5, 1}, {2, -1, 3}};
    for (const auto& s : seats)
        EXPECT_EQ(jass::SeatDown(s[0], s[1]), s[2]) << s[0] << " " << s[1];
    // Partners sit two seats apart, so the odd seats form team 1 and the even seats team 2.
    EXPECT_EQ(jass::Partner(2), 4);
    EXPECT_EQ(jass::TeamOf(3), 1);
    EXPECT_EQ(jass::TeamOf(4), 2);

    using B = std::array<jass::TBooking, 3>;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(jass::BookingOrder(1), (B{jass::bkStoeck, jass::bkWeis, jass::bkTrick}));
    EXPECT_EQ(jass::BookingOrder(2), (B{jass::bkStoeck, jass::bkTrick, jass::bkWeis}));
    EXPECT_EQ(jass::BookingOrder(3), (B{jass::bkTrick, jass::bkStoeck, jass::bkWeis}));
    // A number outside 1 to 3 is treated as 3.
    EXPECT_EQ(jass::BookingOrder(7), jass::BookingOrder(3));

    // The target comes first, then the two teams' totals. A target of 0 means there is none, so
    // 5000 points do not end the match.
    EXPECT_FALSE(jass::TargetReached(0, 5000, 0)) << "no target";
    // One team is enough, and meeting the target exactly counts: team 2 has 1000.
    EXPECT_TRUE(jass::TargetReached(1000, 400, 1000));
    EXPECT_FALSE(jass::TargetReached(1000, 999, 999));
    // The arguments are the two teams' totals, and team 1 wins only with strictly more.
    EXPECT_EQ(jass::TargetWinner(1001, 1000), 1);
    EXPECT_EQ(jass::TargetWinner(1000, 1000), 2) << "a tie goes to team 2";

    // One total for each seat, alternating between the two teams as the seats do, so partners show
    // the same number.
    const int totals[] = {100, 1200, 100, 1200};
    // Deals played, deals agreed, target and totals. Playing all the deals ends the match even
    // with no target set.
    EXPECT_TRUE(jass::MatchOver(4, 4, 0, totals)) << "the deals played";
    EXPECT_FALSE(jass::MatchOver(3, 4, 0, totals)) << "no target";
    // One deal is still to come, but 1200 has passed the target of 1000; against 1500 the match
    // goes on.
    EXPECT_TRUE(jass::MatchOver(3, 4, 1000, totals));
    EXPECT_FALSE(jass::MatchOver(3, 4, 1500, totals));
}
