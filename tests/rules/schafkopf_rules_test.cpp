// Schafkopf's rule book, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/qlxerrors.h"
#include "games/trick/schafkopf_rulebook.h"
#include "tests/rules/headless.h"

namespace {

using SchafkopfRules = THeadlessRules;
using namespace schafkopf;

// Sorting by colour strength: Eichel is the strongest and Schellen the weakest wherever Ober or
// Unter of different suits meet. Suit 0 is no suit and stands for "none" in the games below.
constexpr int Ei = suClubs, Gr = suSpades, He = suHearts, Sc = suDiamonds;  // Eichel, Gras, Herz, Schellen
constexpr int O = rkQueen, U = rkJack, A = rkAce, Z = rkTen, Kg = rkKing;   // Ober, Unter, Sau, Zehn, König

// A trick in play order, led by seat `leader` (the first card carries it in `hi`).
THand Trick(int leader, std::initializer_list<TKarte> cards) {
    // Hands count their cards from 1, so the leader goes into the first card and the list must not
    // be empty. The n-th card belongs to the seat n - 1 places after the leader, wrapping from 4
    // to 1: with leader 3 the third card is seat 1's.
    THand t = HandOf(cards);
    t.k(1).hi = static_cast<uint16_t>(leader);
    return t;
}

// Suit 0 serves the games that name no suit, such as Wenz or Bettel. For a Rufspiel the suit is
// that of the called Sau, not a trump suit.
TGame Game(int type, int suit = 0, bool tout = false) {
    TGame g;
    g.type = type;
    g.suit = suit;
    g.tout = tout;
    return g;
}

// Checks each game's order twice: the trump list by content and sequence, then the place of every
// card in the deck. The expected lists run from the highest trump down.
TEST_F(SchafkopfRules, EachGameHasItsTrumpsInTheirOrder) {
    const std::vector<std::pair<int, int>> obers = {{O, Ei}, {O, Gr}, {O, He}, {O, Sc}};
    const std::vector<std::pair<int, int>> unters = {{U, Ei}, {U, Gr}, {U, He}, {U, Sc}};
    // The first list is taken by value, so appending to it leaves the shared Ober and Unter lists
    // unchanged for the next case.
    auto plus = [](std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Pairs are (rank, suit), the form Cards() returns, and keep the sequence of the ranks given.
    auto suit = [](int s, std::vector<int> ranks) {
        std::vector<std::pair<int, int>> v;
        for (int r : ranks)
            v.emplace_back(r, s);
        return v;
    };
    // The six ranks left in a suit once Ober and Unter are trumps of their own. With them a
    // Rufspiel has 4 + 4 + 6 = 14 trumps. The Farbwenz and Farbgeier rows spell out seven ranks
    // instead, because there the Ober or the Unter drops back into the suit just below the König.
    const std::vector<int> noOberUnter = {A, Z, Kg, rkNine, rkEight, rkSeven};
    struct Case {
        const char* name;
        int type, suit;
        std::vector<std::pair<int, int>> trumps;
    } cases[] = {
        {"Rufspiel: Ober, Unter, Herz", skgRufspiel, Gr, plus(plus(obers, unters), suit(He, noOberUnter))},
        {"Ramsch as the Rufspiel", skgRamsch, 0, plus(plus(obers, unters), suit(He, noOberUnter))},
        {"Gras-Solo", skgFarbsolo, Gr, plus(plus(obers, unters), suit(Gr, noOberUnter))},
        {"Wenz: the Unter alone", skgWenz, 0, unters},
        {"Geier: the Ober alone", skgGeier, 0, obers},
        {"Eichel-Wenz", skgFarbwenz, Ei, plus(unters, suit(Ei, {A, Z, Kg, O, rkNine, rkEight, rkSeven}))},
        {"Schellen-Geier", skgFarbgeier, Sc, plus(obers, suit(Sc, {A, Z, Kg, U, rkNine, rkEight, rkSeven}))},
        {"Sie: Ober and Unter", skgSie, 0, plus(obers, unters)},
        {"Bettel: no trumps", skgBettel, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TCardOrder order = GameOrder(c.type, c.suit);
        // Compares sequence as well as content, so two trumps changing places fail here even when
        // the set is right.
        EXPECT_EQ(Cards(TrumpList(order)), c.trumps);
        // Every trump outranks every plain card, and the 32 places are all different.
        std::vector<int> places;
        for (int i = 1; i <= 32; ++i) {
            const TKarte card = Deck32().k(i);
            places.push_back(Place(order, card));
            if (!IsTrump(order, card)) {
                // With 14 trumps a plain card may stand at 18 at most, which leaves 19 to 32 for
                // the trumps. In the Bettel the limit is 32 and the check excludes nothing.
                EXPECT_LE(Place(order, card), 32 - static_cast<int>(c.trumps.size()));
            }
        }
        // Sorted, the places must read 1 to 32. Two cards sharing a place, or a gap, shift the
        // sequence and fail; this is what makes the limit on the plain cards enough to put all
        // trumps on top.
        std::sort(places.begin(), places.end());
        for (int i = 0; i < 32; ++i)
            EXPECT_EQ(places[i], i + 1);
    }
}

// Looks at plain cards only by comparing places within one suit, so the trump rule plays no part
// except for the Ober and Unter, whose standing depends on the game.
TEST_F(SchafkopfRules, TheZehnRanksBelowTheUnterOnlyInBettel) {
    const TCardOrder ruf = GameOrder(skgRufspiel, Gr);
    EXPECT_GT(Place(ruf, K(Z, Ei)), Place(ruf, K(Kg, Ei)));
    EXPECT_GT(Place(ruf, K(A, Ei)), Place(ruf, K(Z, Ei)));
    // In the Bettel the Zehn drops between Unter and Neun, and Ober and Unter are ordinary cards
    // of their suit.
    const TCardOrder bettel = GameOrder(skgBettel, 0);
    EXPECT_LT(Place(bettel, K(Z, Ei)), Place(bettel, K(U, Ei)));
    EXPECT_GT(Place(bettel, K(Z, Ei)), Place(bettel, K(rkNine, Ei)));
    EXPECT_GT(Place(bettel, K(O, Ei)), Place(bettel, K(U, Ei)));
    // In the Wenz the Ober is a plain card below the König.
    const TCardOrder wenz = GameOrder(skgWenz, 0);
    EXPECT_LT(Place(wenz, K(O, He)), Place(wenz, K(Kg, He)));
    // An empty card has place 0, below the 1 to 32 of real cards, so a search for the highest
    // place can start from it.
    EXPECT_EQ(Place(wenz, TKarte{}), 0);
}

// The second card is the best so far, not necessarily the one led. A challenger wins only by being
// trump against plain, or higher within the same group; its place alone is not enough, since a
// plain card of another suit may stand higher and still lose.
TEST_F(SchafkopfRules, WhichCardBeatsTheBestCardSoFar) {
    struct Case {
        int type, suit;
        TKarte card, best;
        bool beats;
    } cases[] = {
        {skgRufspiel, Gr, K(rkSeven, He), K(A, Ei), true},  // the lowest trump on a Sau
        {skgRufspiel, Gr, K(A, Ei), K(rkSeven, He), false},
        {skgRufspiel, Gr, K(Z, Gr), K(rkSeven, Ei), false},  // another plain suit never beats
        {skgRufspiel, Gr, K(Z, Ei), K(Kg, Ei), true},
        {skgRufspiel, Gr, K(O, Sc), K(U, Ei), true},  // any Ober above every Unter
        {skgRufspiel, Gr, K(U, Ei), K(O, Sc), false},
        {skgRufspiel, Gr, K(A, He), K(A, He), false},  // an equal card never beats
        {skgWenz, 0, K(O, Ei), K(Kg, Ei), false},      // the Ober is plain and low in the Wenz
        {skgWenz, 0, K(U, Sc), K(A, Ei), true},
        {skgGeier, 0, K(U, Ei), K(rkSeven, Ei), true},  // the Unter is plain in the Geier
        {skgBettel, 0, K(U, He), K(Z, He), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Beats(GameOrder(c.type, c.suit), c.card, c.best), c.beats)
            << "game " << c.type << " card " << int(c.card.rank) << "/" << int(c.card.suit) << " on "
            << int(c.best.rank) << "/" << int(c.best.suit);
    // Place() gives an empty card 0, but Beats() refuses it with an exception. Callers must make
    // sure that a card was really played.
    EXPECT_THROW(Beats(GameOrder(skgRufspiel, Gr), TKarte{}, K(A, He)), ERangeError);
}

// TrickWinner() takes the seat from the leader stored in the first card and the position of the
// best card, so these tricks must be built with Trick() and not with HandOf() alone.
TEST_F(SchafkopfRules, TheTrickGoesToTheSeatOfItsBestCard) {
    const TCardOrder ruf = GameOrder(skgRufspiel, Gr);
    // Led by seat 3: seats 3, 4, 1, 2. The Herz-7 of seat 1 trumps the Eichel-Sau.
    EXPECT_EQ(TrickWinner(ruf, Trick(3, {K(A, Ei), K(Z, Ei), K(rkSeven, He), K(A, Gr)})), 1);
    // Nobody follows or trumps: the lead keeps the trick.
    EXPECT_EQ(TrickWinner(ruf, Trick(4, {K(rkSeven, Sc), K(A, Ei), K(A, Gr), K(Z, Gr)})), 4);
    // Seats 2, 3, 4, 1 play. The Schellen-Ober of seat 4, third in the trick, outranks even the
    // Eichel-Unter that follows it.
    EXPECT_EQ(TrickWinner(ruf, Trick(2, {K(U, Sc), K(U, He), K(O, Sc), K(U, Ei)})), 4);
    // A trick without cards has no winner and throws instead of returning a seat.
    EXPECT_THROW(TrickWinner(ruf, THand()), ERangeError);
    // BestCard() needs no leader, as it returns the card itself. Two Herz trumps lie on the
    // Eichel-Sau, and the higher of them wins.
    EXPECT_TRUE(ksame(BestCard(ruf, HandOf({K(A, Ei), K(rkEight, He), K(Kg, He), K(Z, Ei)})), K(Kg, He)));
}

// The arguments are the card played, then the card led. Whether a card follows depends on the
// game's trumps and not on the printed suit alone, so the same Herz lead is answered differently
// in a Rufspiel and in a Wenz.
TEST_F(SchafkopfRules, FollowingMeansTrumpToTrumpAndThePlainSuitToItsCards) {
    const TCardOrder ruf = GameOrder(skgRufspiel, Gr);
    EXPECT_TRUE(Follows(ruf, K(O, Ei), K(rkSeven, He)));  // Herz is trump in the Rufspiel
    EXPECT_FALSE(Follows(ruf, K(A, Ei), K(U, Sc)));
    EXPECT_FALSE(Follows(ruf, K(O, Ei), K(A, Ei)));  // the Eichel-Ober is no Eichel card
    EXPECT_TRUE(Follows(ruf, K(rkSeven, Ei), K(A, Ei)));
    EXPECT_TRUE(Follows(ruf, K(A, Gr), TKarte{}));  // nothing led
    const TCardOrder wenz = GameOrder(skgWenz, 0);
    EXPECT_TRUE(Follows(wenz, K(O, He), K(rkSeven, He)));   // Herz plain, the Ober with it
    EXPECT_FALSE(Follows(wenz, K(U, He), K(rkSeven, He)));  // the Unter is trump
}

// Runs PlayableCards() through the situations of the called Sau. The expected cards stand in the
// order of the hand, because the result is compared as a sequence.
TEST_F(SchafkopfRules, TheCalledSauBindsItsHolder) {
    // A Rufspiel on the Gras-Sau; seat to play holds it.
    struct Case {
        const char* name;
        THand hand;
        // An empty card here means that the seat leads the trick itself.
        TKarte lead;
        // Whether the called suit has been led earlier in the deal. It releases the Sau from being
        // kept back.
        bool suitLed;
        std::vector<std::pair<int, int>> playable;
    } cases[] = {
        {"leading: no low Gras card to escape the Sau",
         HandOf({K(A, Gr), K(rkSeven, Gr), K(Kg, Gr), K(A, Ei), K(O, He)}),
         TKarte{},
         false,
         {{A, Gr}, {A, Ei}, {O, He}}},
        {"leading with four Gras cards: the suit may be run",
         HandOf({K(A, Gr), K(rkSeven, Gr), K(Kg, Gr), K(rkNine, Gr), K(O, He)}),
         TKarte{},
         false,
         {{A, Gr}, {rkSeven, Gr}, {Kg, Gr}, {rkNine, Gr}, {O, He}}},
        {"Gras led: the Sau must be played", HandOf({K(rkSeven, Gr), K(A, Gr), K(O, He)}), K(Z, Gr), false, {{A, Gr}}},
        {"not following: the Sau is kept back",
         HandOf({K(A, Gr), K(rkSeven, Gr), K(A, Ei)}),
         K(Kg, Sc),
         false,
         {{rkSeven, Gr}, {A, Ei}}},
        {"not following after Gras was led: any card",
         HandOf({K(A, Gr), K(A, Ei)}),
         K(Kg, Sc),
         true,
         {{A, Gr}, {A, Ei}}},
        {"the Sau as the last card", HandOf({K(A, Gr)}), K(Kg, Sc), false, {{A, Gr}}},
        {"trump led: the trumps",
         HandOf({K(A, Gr), K(U, Ei), K(rkEight, He), K(A, Ei)}),
         K(O, Sc),
         false,
         {{U, Ei}, {rkEight, He}}},
    };
    const TCardOrder ruf = GameOrder(skgRufspiel, Gr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TPlayContext context;
        context.game = Game(skgRufspiel, Gr);
        // The game in the context names the called suit, while the card order only knows the
        // trumps. Both have to describe the same Rufspiel.
        context.calledSuitLed = c.suitLed;
        EXPECT_EQ(Cards(PlayableCards(ruf, context, c.hand, c.lead)), c.playable);
    }
    // Without the Sau the plain rule holds: follow, else anything.
    TPlayContext solo;
    // The context of a Farbsolo has no called Sau, so only the card order limits the choice. The
    // hand holds one Gras, one Schellen and one trump.
    solo.game = Game(skgFarbsolo, Ei);
    const TCardOrder eichel = GameOrder(skgFarbsolo, Ei);
    const THand hand = HandOf({K(rkSeven, Gr), K(A, Sc), K(rkNine, Ei)});
    EXPECT_EQ(Cards(PlayableCards(eichel, solo, hand, K(A, Gr))), (std::vector<std::pair<int, int>>{{rkSeven, Gr}}));
    // The hand has no Herz, which is a plain suit here, so all three cards may be played and
    // trumping is not compulsory.
    EXPECT_EQ(Cards(PlayableCards(eichel, solo, hand, K(Z, He))), Cards(hand));
    // The Herz-Unter is a trump lead, so the Eichel-Neun, the one trump in the hand, must answer
    // it.
    EXPECT_EQ(Cards(PlayableCards(eichel, solo, hand, K(U, He))), (std::vector<std::pair<int, int>>{{rkNine, Ei}}));
}

TEST_F(SchafkopfRules, AugenAndTheDecksTotal) {
    // Indexed by the rank itself, with index 0 unused. The table relies on the Zehn ranking
    // directly below the Ace, and on rkAce being at most 8, or the loop would read past its end.
    const int expected[9] = {0, 0, 0, 0, 2, 3, 4, 10, 11};
    for (int r = rkSeven; r <= rkAce; ++r)
        EXPECT_EQ(CardAugen(K(r, He)), expected[r]) << "rank " << r;
    // Each suit holds 2 + 3 + 4 + 10 + 11 = 30 Augen, and four suits make 120.
    EXPECT_EQ(Augen(Deck32()), 120);
    // The 14 trumps fill places 32 down to 19: four Ober from 32 to 29, then the Unter from 28 to
    // 25. The Schellen-Unter is therefore 25, above the plain Eichel-Sau.
    EXPECT_EQ(HighestPlace(GameOrder(skgRufspiel, Gr), HandOf({K(A, Ei), K(U, Sc)})), 25);
    // An empty hand gives 0, the same value Place() has for an empty card.
    EXPECT_EQ(HighestPlace(GameOrder(skgRufspiel, Gr), THand()), 0);
}

// The ranks have to be consecutive as well as ascending, from 1 for the Rufspiel to 13 for the
// Sie. A new game in the ladder therefore shifts the expected rank of every game above it, and
// belongs at its proper position in this list.
TEST_F(SchafkopfRules, GameRanksDecideTheBidding) {
    // Lowest first; Tout lifts each solo above every plain solo.
    const std::vector<TGame> ascending = {
        Game(skgRufspiel, Gr),
        Game(skgBettel),
        Game(skgFarbgeier, Ei),
        Game(skgFarbwenz, Ei),
        Game(skgGeier),
        Game(skgWenz),
        Game(skgFarbsolo, He),
        Game(skgFarbgeier, Ei, true),
        Game(skgFarbwenz, Ei, true),
        Game(skgGeier, 0, true),
        Game(skgWenz, 0, true),
        Game(skgFarbsolo, He, true),
        Game(skgSie),
    };
    // No game and the Ramsch share rank 0, so any game that can be announced outranks them.
    EXPECT_EQ(GameRank(Game(skgNone)), 0);
    EXPECT_EQ(GameRank(Game(skgRamsch)), 0);
    for (size_t i = 0; i < ascending.size(); ++i)
        EXPECT_EQ(GameRank(ascending[i]), static_cast<int>(i) + 1) << "game " << ascending[i].type;
}

// The second argument says whether some hand holds a Sie, the third is the highest game so far.
// The answer is true when nothing on offer can still beat that game, so that the bidding may stop.
TEST_F(SchafkopfRules, TheBiddingEndsWhenNoOfferedGameIsHigher) {
    const TOfferedGames all;
    // Starts from the default offer and takes away only Tout, so any difference from the full
    // offer is due to that option.
    TOfferedGames noTout;
    noTout.tout = false;
    // Only a Sie outranks a Farbsolo-Tout, and only when some hand holds it.
    EXPECT_FALSE(NoHigherGame(all, true, Game(skgFarbsolo, He, true)));
    EXPECT_TRUE(NoHigherGame(all, false, Game(skgFarbsolo, He, true)));
    // Without Tout a plain Farbsolo is the top but for Sie.
    EXPECT_TRUE(NoHigherGame(noTout, false, Game(skgFarbsolo, He)));
    // With Tout on offer, even a Farbgeier-Tout at rank 8 beats the plain Farbsolo at rank 7, so
    // the bidding goes on.
    EXPECT_FALSE(NoHigherGame(all, false, Game(skgFarbsolo, He)));
    EXPECT_FALSE(NoHigherGame(noTout, false, Game(skgWenz)));
    // Without any bid there is always something higher.
    EXPECT_FALSE(NoHigherGame(all, false, Game(skgNone)));
    // The Sie is the top rank, so it ends the bidding even though the flag says a hand holds one.
    EXPECT_TRUE(NoHigherGame(all, true, Game(skgSie)));
}

TEST_F(SchafkopfRules, SieNeedsAllEightOberAndUnter) {
    THand sie;
    // The suits are numbered 1 to 4, so the loop collects exactly the eight cards needed.
    for (int s = 1; s <= 4; ++s) {
        handaddk(sie, K(O, s));
        handaddk(sie, K(U, s));
    }
    EXPECT_TRUE(HasSie(sie));
    // The Sau replaces the Unter so that the hand keeps eight cards. The second check then fails
    // for the missing Unter and not for the size of the hand.
    handremovek(sie, K(U, Sc));
    handaddk(sie, K(A, Sc));
    EXPECT_FALSE(HasSie(sie));
}

// Steps may be negative or go round more than once: seven steps from seat 2 pass the table once
// and end three seats further on, at 1. The starting seat itself must be 1 to 4; 0 and 5 throw
// instead of wrapping.
TEST_F(SchafkopfRules, SeatsWrapAroundTheTable) {
    EXPECT_EQ(SeatAfter(4, 1), 1);
    EXPECT_EQ(SeatAfter(1, -1), 4);
    EXPECT_EQ(SeatAfter(2, 7), 1);
    EXPECT_THROW(SeatAfter(0, 1), ERangeError);
    EXPECT_THROW(SeatAfter(5, 1), ERangeError);
}

// The last argument is the option to call one's own Sau. It lifts that single ban and nothing
// else: the Herz-Sau and suit 0 stay refused with the option on.
TEST_F(SchafkopfRules, AnAceIsCalledInASuitTheCallerHolds) {
    // The trumps of a Rufspiel are the same for every called suit, so the order can be made with
    // suit 0 before the call is known.
    const TCardOrder ruf = GameOrder(skgRufspiel, 0);
    const THand hand = HandOf({K(rkSeven, Ei), K(O, Gr), K(A, Sc), K(Kg, Sc), K(rkNine, He)});
    EXPECT_TRUE(SuitCallable(ruf, hand, Ei, false));
    EXPECT_FALSE(SuitCallable(ruf, hand, Gr, false));  // only the Gras-Ober, a trump
    EXPECT_FALSE(SuitCallable(ruf, hand, He, true));   // the Herz-Sau is never called
    EXPECT_FALSE(SuitCallable(ruf, hand, Sc, false));  // his own Sau
    EXPECT_TRUE(SuitCallable(ruf, hand, Sc, true));
    EXPECT_FALSE(SuitCallable(ruf, hand, 0, true));
}

// Hands and counts are indexed from 0 while seats are numbered from 1, so hands[0] belongs to seat
// 1. Only the top cards matter, which is why the hands are left short.
TEST_F(SchafkopfRules, LaufendeAreTheTopTrumpsOfAParty) {
    // Rufspiel on the Gras-Sau: seat 1 announces, seat 2 holds the Sau and the Herz-Ober.
    THand hands[kSeats] = {
        HandOf({K(O, Ei), K(O, Gr), K(A, Ei)}),
        HandOf({K(O, He), K(A, Gr)}),
        HandOf({K(O, Sc), K(U, Ei)}),
        HandOf({K(U, Gr), K(A, Sc)}),
    };
    EXPECT_EQ(CalledAceHolder(hands, Gr), 2);
    // Seat 0 means that nobody holds that Sau, as with the Herz-Sau here.
    EXPECT_EQ(CalledAceHolder(hands, He), 0);
    int32_t laufende[kSeats] = {};
    const TCardOrder ruf = GameOrder(skgRufspiel, Gr);
    // Takes the announcer and the partner as seats. Counting down from the Eichel-Ober, the party
    // holds Eichel, Gras and Herz, and the Schellen-Ober of seat 3 stops it at three.
    CountLaufende(ruf, hands, 1, 2, laufende);
    EXPECT_EQ(laufende[0], 3);  // both Ober of seat 1 and the partner's Herz-Ober
    EXPECT_EQ(laufende[1], 0);  // seat 2 alone: the Eichel-Ober is against it
    EXPECT_EQ(laufende[2], 0);

    // Only trumps run: all four Unter in a Wenz are four, whatever plain cards follow.
    THand wenz[kSeats] = {
        HandOf({K(U, Ei), K(U, Gr), K(U, He), K(U, Sc), K(A, Ei), K(A, Gr)}),
        HandOf({K(Z, Ei)}),
        HandOf({K(Z, Gr)}),
        HandOf({K(Kg, He)}),
    };
    // Partner 0 means the announcer plays alone. The array still holds the 3 of the Rufspiel, so
    // the call has to overwrite its entry; adding to it would give 7.
    CountLaufende(GameOrder(skgWenz, 0), wenz, 1, 0, laufende);
    EXPECT_EQ(laufende[0], 4);
}

// --- The deal's score ------------------------------------------------------------------------------
// Seats 1 and 2 the declarer's party, seats 3 and 4 against; the party won `partyCards`, seat 3 the
// rest of the deck.
TDealFacts Played(const TGame& game, const std::vector<TKarte>& partyCards) {
    // Starts from the default facts, which leave Laufende, Kontra and the options for each test to
    // set.
    TDealFacts f;
    f.game = game;
    f.declarer = 1;
    f.announcer = 1;
    f.partyCode[0] = skpDeclarer;
    // Only a Rufspiel gives the declarer a partner; in every other game seat 2 stands with the
    // opponents.
    f.partyCode[1] = game.type == skgRufspiel ? skpDeclarer : skpOther;
    f.partyCode[2] = skpOther;
    f.partyCode[3] = skpOther;
    // Each card given to the party leaves the rest, so both sides together hold the 32 cards and
    // 120 Augen. This needs a list without duplicates, or the Augen of a card would count twice.
    THand rest = Deck32();
    for (TKarte c : partyCards) {
        handaddk(f.won[0], c);
        handremovek(rest, c);
    }
    f.won[2] = rest;
    return f;
}

// 61, 60 and 91 Augen.
const std::vector<TKarte> k61 = {K(A, Ei), K(A, Gr), K(A, He), K(A, Sc), K(Z, Ei), K(Kg, Ei), K(O, Ei)};
// Differs from the winning hand in one card: the Unter counts 2 where the Ober counts 3, which
// puts the party exactly on the limit.
const std::vector<TKarte> k60 = {K(A, Ei), K(A, Gr), K(A, He), K(A, Sc), K(Z, Ei), K(Kg, Ei), K(U, Ei)};
// Four Säue and four Zehnen make 84, König and Ober add 7. The opponents keep 29, which makes them
// Schneider.
const std::vector<TKarte> k91 = {K(A, Ei), K(A, Gr), K(A, He), K(A, Sc),  K(Z, Ei),
                                 K(Z, Gr), K(Z, He), K(Z, Sc), K(Kg, Ei), K(O, Ei)};

// Tests the limit from both sides. An even split of 60 to 60 is lost by the declarer's party, and
// the signs of all four scores turn with it.
TEST_F(SchafkopfRules, ARufspielIsWonWithMoreThanSixtyAugen) {
    TDealScore d = ScoreDeal(GameOrder(skgRufspiel, Gr), Played(Game(skgRufspiel, Gr), k61));
    EXPECT_EQ(d.outcome, skdPlayed);
    EXPECT_TRUE(d.won);
    EXPECT_EQ(d.partyAugen, 61);
    EXPECT_EQ(d.value, 1);
    // Scores are indexed by seat, so the slice from 1 up to 5 skips the unused entry 0. Every seat
    // of a Rufspiel gets or pays the value once, and the scores add up to 0.
    EXPECT_EQ(std::vector<int>(d.scores + 1, d.scores + 5), (std::vector<int>{1, 1, -1, -1}));

    d = ScoreDeal(GameOrder(skgRufspiel, Gr), Played(Game(skgRufspiel, Gr), k60));
    EXPECT_FALSE(d.won);
    EXPECT_EQ(d.otherAugen, 60);
    EXPECT_EQ(std::vector<int>(d.scores + 1, d.scores + 5), (std::vector<int>{-1, -1, 1, 1}));
    EXPECT_EQ(d.winners, (std::vector<int>{3, 4}));
}

// Each row isolates one addition to the basic value, 1 for a Rufspiel and 2 for a solo. Schneider
// adds 1, Schwarz 2 in its place, and each counted Laufender 1. Tout doubles a solo, and the 91 or
// 120 Augen then add nothing more. Kontra and Re each double again: 2 x 2 x 2 = 8 for the
// Farbsolo.
TEST_F(SchafkopfRules, TheValueOfAPlayedGame) {
    std::vector<TKarte> all;
    for (int i = 1; i <= 32; ++i)
        all.push_back(Deck32().k(i));
    struct Case {
        const char* name;
        TGame game;
        std::vector<TKarte> partyCards;
        int laufende;
        int kontraLevel;
        bool won;
        int value;
        // The kinds of the value steps in the order they are applied. A game at its bare basic
        // value has none.
        std::vector<int> steps;
    } cases[] = {
        {"Rufspiel Schneider", Game(skgRufspiel, Gr), k91, 0, 0, true, 2, {skvaSchneider}},
        {"Rufspiel Schwarz", Game(skgRufspiel, Gr), all, 0, 0, true, 3, {skvaSchwarz}},
        {"Rufspiel with two Laufende", Game(skgRufspiel, Gr), k61, 2, 0, true, 3, {skvaLaufende}},
        {"Rufspiel lost Schneider", Game(skgRufspiel, Gr), {K(A, Ei), K(A, Gr)}, 0, 0, false, 2, {skvaSchneider}},
        {"Farbsolo with two Laufende", Game(skgFarbsolo, He), k61, 2, 0, true, 4, {skvaLaufende}},
        {"a Wenz needs three Laufende", Game(skgWenz), k61, 2, 0, true, 2, {}},
        {"Wenz with three Laufende", Game(skgWenz), k61, 3, 0, true, 5, {skvaLaufende}},
        {"Tout won only with every trick", Game(skgWenz, 0, true), k91, 0, 0, false, 4, {skvaTout}},
        {"Tout won", Game(skgWenz, 0, true), all, 0, 0, true, 4, {skvaTout}},
        {"Sie counts four times", Game(skgSie), k61, 0, 0, true, 8, {skvaSie}},
        {"Kontra doubles", Game(skgRufspiel, Gr), k61, 0, 1, true, 2, {skvaKontra}},
        {"Re doubles again", Game(skgFarbsolo, He), k61, 0, 2, true, 8, {skvaKontra, skvaRe}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDealFacts f = Played(c.game, c.partyCards);
        // Laufende are set directly at the declarer's entry and not counted from hands, so a row
        // can combine any number with any cards won.
        f.laufende[0] = c.laufende;
        f.kontraLevel = c.kontraLevel;
        const TDealScore d = ScoreDeal(GameOrder(c.game.type, c.game.suit), f);
        EXPECT_EQ(d.won, c.won);
        EXPECT_EQ(d.value, c.value);
        std::vector<int> steps;
        for (const TValueStep& s : d.steps)
            steps.push_back(s.kind);
        EXPECT_EQ(steps, c.steps);
        // A game without additions has no steps, as the Wenz with two Laufende shows, and back()
        // must not be called on an empty list.
        if (!d.steps.empty()) {
            EXPECT_EQ(d.steps.back().value, c.value);  // the last addition gives the value
        }
        // A solo's lone player takes or pays three times; a Rufspiel's declarer once.
        const int factor = c.game.type == skgRufspiel ? 1 : 3;
        // For the solo with Re, seat 1 receives 3 x 8 = 24 and seat 3 pays 8.
        EXPECT_EQ(d.scores[1], (c.won ? 1 : -1) * factor * c.value);
        EXPECT_EQ(d.scores[3], (c.won ? -1 : 1) * c.value);
    }
}

// Four Laufende would raise the Wenz from 2 to 6. With the option off it stays at the basic value,
// which then follows soloBase.
TEST_F(SchafkopfRules, LaufendeAreNotCountedWhenTheOptionIsOff) {
    TDealFacts f = Played(Game(skgWenz), k61);
    f.laufende[0] = 4;
    f.countLaufende = false;
    EXPECT_EQ(ScoreDeal(GameOrder(skgWenz, 0), f).value, 2);
    f.soloBase = 5;
    EXPECT_EQ(ScoreDeal(GameOrder(skgWenz, 0), f).value, 5);
}

// Two facts change together: seat 2 joins the opponents, and declarerAlone marks the party of one.
// The value remains that of a Rufspiel, 1, but three opponents now pay it.
TEST_F(SchafkopfRules, TheAnnouncerOfARufspielWhoCalledHisOwnSauPlaysAlone) {
    TDealFacts f = Played(Game(skgRufspiel, Gr), k61);
    f.partyCode[1] = skpOther;
    f.declarerAlone = true;
    const TDealScore d = ScoreDeal(GameOrder(skgRufspiel, Gr), f);
    EXPECT_EQ(std::vector<int>(d.scores + 1, d.scores + 5), (std::vector<int>{3, -1, -1, -1}));
}

// A Bettel has its own basic value of 3, and the lone player takes or pays it from each of three
// seats.
TEST_F(SchafkopfRules, ABettelIsWonByTakingNoTrick) {
    TDealFacts f = Played(Game(skgBettel), {});
    TDealScore d = ScoreDeal(GameOrder(skgBettel, 0), f);
    EXPECT_TRUE(d.won);
    EXPECT_EQ(d.value, 3);
    EXPECT_EQ(std::vector<int>(d.scores + 1, d.scores + 5), (std::vector<int>{9, -3, -3, -3}));
    // These four cards are one trick worth 0 Augen, so the loss comes from the trick alone. Kontra
    // doubles 3 to 6, and three opponents make 18.
    f = Played(Game(skgBettel), {K(rkSeven, Ei), K(rkEight, Ei), K(rkNine, Ei), K(rkSeven, Gr)});
    f.kontraLevel = 1;
    d = ScoreDeal(GameOrder(skgBettel, 0), f);
    EXPECT_FALSE(d.won);
    EXPECT_EQ(d.value, 6);
    EXPECT_EQ(d.scores[1], -18);
}

// A Ramsch has no declarer or parties, so the facts are filled in by hand instead of by Played().
// The tie-breaks are tried in turn: Augen, then tricks, then trumps. The number of tricks shows
// only in the number of cards won, four to a trick.
TEST_F(SchafkopfRules, TheRamschCostsTheSeatWithTheMostAugen) {
    const TCardOrder order = GameOrder(skgRamsch, 0);
    TDealFacts f;
    f.game = Game(skgRamsch);
    f.won[0] = HandOf({K(A, Ei), K(A, Gr), K(rkSeven, Ei), K(rkSeven, Gr)});  // 22
    f.won[1] = HandOf({K(Z, Ei), K(Z, Gr), K(rkEight, Ei), K(rkEight, Gr)});  // 20
    f.won[2] = HandOf({K(A, Sc), K(Z, Sc), K(rkNine, Ei), K(rkNine, Gr)});    // 21
    f.won[3] = HandOf({K(A, He), K(U, Sc), K(O, Sc), K(rkSeven, Sc), K(rkEight, Sc), K(rkNine, Sc), K(Kg, He),
                       K(U, He)});  // 22, two tricks
    TDealScore d = ScoreDeal(order, f);
    EXPECT_EQ(d.outcome, skdRamsch);
    EXPECT_EQ(d.loser, 4);  // equal Augen: more tricks lose
    EXPECT_EQ(d.loserAugen, 22);
    // The loser pays 2 to each of the other three seats.
    EXPECT_EQ(std::vector<int>(d.scores + 1, d.scores + 5), (std::vector<int>{2, 2, 2, -6}));
    // Equal Augen and tricks: more trumps lose.
    f.won[3] = HandOf({K(A, He), K(Kg, He), K(O, He), K(U, He)});                 // 20, four trumps
    f.won[1] = HandOf({K(Z, Ei), K(Kg, Ei), K(O, Gr), K(U, Gr)});                 // 19
    f.won[0] = HandOf({K(A, Ei), K(Kg, Gr), K(O, Ei), K(U, Ei)});                 // 20, two trumps
    f.won[2] = HandOf({K(Z, Sc), K(rkNine, Ei), K(rkNine, Gr), K(rkSeven, Sc)});  // 10
    // Seats 1 and 4 both have 20 Augen from one trick. Herz is trump as in the Rufspiel, so all
    // four cards of seat 4 are trumps, against only Ober and Unter of seat 1.
    d = ScoreDeal(order, f);
    EXPECT_EQ(d.loser, 4);
}

TEST_F(SchafkopfRules, NobodyPlayedScoresNothing) {
    TDealFacts f = Played(Game(skgRufspiel, Gr), k61);
    // All 32 cards still in the hands mean that nothing was played. This overrides the game and
    // the won cards that Played() has filled in, which would otherwise score a win.
    f.cardsInHands = 32;
    TDealScore d = ScoreDeal(GameOrder(skgRufspiel, Gr), f);
    EXPECT_EQ(d.outcome, skdNoGame);
    for (int seat = 1; seat <= kSeats; ++seat)
        EXPECT_EQ(d.scores[seat], 0);
    // Without a game there is nothing to score either, even though cards were won.
    f = Played(Game(skgNone), k61);
    EXPECT_EQ(ScoreDeal(GameOrder(skgNone, 0), f).outcome, skdNoGame);
}

}  // namespace
