// Doppelkopf's rule book, headless.
#include <gtest/gtest.h>

#include <vector>

#include "framework/qlxerrors.h"
#include "games/trick/doppelkopf_rulebook.h"
#include "tests/rules/headless.h"

namespace {

using DoppelkopfRules = THeadlessRules;
using namespace doppelkopf;

constexpr int Kr = suClubs, Pi = suSpades, He = suHearts, Ka = suDiamonds;             // Kreuz, Pik, Herz, Karo
constexpr int D = rkQueen, B = rkJack, A = rkAce, Z = rkTen, Kg = rkKing, N = rkNine;  // Dame, Bube, ...

// The 48 cards: every card of nine to ace twice.
THand Deck() {
    THand d;
    // The copy loop is outermost, so cards 1 to 24 are all different and 25 to 48 repeat them. The
    // place check below relies on this when it reads only the first 24.
    for (int copy = 0; copy < 2; ++copy)
        for (int s = 1; s <= 4; ++s)
            for (int r : {N, B, D, Kg, Z, A})
                handaddk(d, K(r, s));
    return d;
}

// Gives rank and suit pairs in the order of the suits listed, the form in which Cards returns a
// hand, so the two can be compared directly.
std::vector<std::pair<int, int>> Of(int rank, std::vector<int> suits) {
    std::vector<std::pair<int, int>> v;
    for (int s : suits)
        v.emplace_back(rank, s);
    return v;
}

// The first list is taken by value and extended, so the shared lists of queens and jacks stay
// unchanged when they are used again.
std::vector<std::pair<int, int>> Plus(std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A trick in play order, led by seat `leader` (the first card carries it in `hi`).
THand Trick(int leader, std::initializer_list<TKarte> cards) {
    THand t = HandOf(cards);
    // Card positions count from 1, and the seat of every later card follows from this one by going
    // round the table. The trick therefore needs at least one card here.
    t.k(1).hi = static_cast<uint16_t>(leader);
    return t;
}

TEST_F(DoppelkopfRules, EachGameKindHasItsTrumpsInTheirOrder) {
    const auto dulle = Of(Z, {He});
    const auto queens = Of(D, {Kr, Pi, He, Ka});
    const auto jacks = Of(B, {Kr, Pi, He, Ka});
    struct Case {
        const char* name;
        int kind;
        // Listed from the highest trump to the lowest; the comparison checks the order as well as
        // the membership.
        std::vector<std::pair<int, int>> trumps;
    } cases[] = {
        {"normal game", dkNormal, Plus(Plus(Plus(dulle, queens), jacks), {{A, Ka}, {Z, Ka}, {Kg, Ka}, {N, Ka}})},
        {"clubs solo", dkClubsSolo, Plus(Plus(Plus(dulle, queens), jacks), {{A, Kr}, {Z, Kr}, {Kg, Kr}, {N, Kr}})},
        {"hearts solo: the Dulle once", dkHeartsSolo,
         Plus(Plus(Plus(dulle, queens), jacks), {{A, He}, {Kg, He}, {N, He}})},
        {"diamonds solo as the normal game", dkDiamondsSolo,
         Plus(Plus(Plus(dulle, queens), jacks), {{A, Ka}, {Z, Ka}, {Kg, Ka}, {N, Ka}})},
        {"jacks solo", dkJacksSolo, jacks},
        {"queens solo", dkQueensSolo, queens},
        {"queens and jacks", dkQueensJacksSolo, Plus(queens, jacks)},
        {"fleischlos: none", dkFleischlos, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The normal game has 13 different trumps: the Dulle, four queens, four jacks and four
        // diamonds. The hearts solo has 12, because its ten is already at the top as the Dulle.
        const TCardOrder order = GameOrder(c.kind);
        EXPECT_EQ(Cards(TrumpList(order)), c.trumps);
        // The 24 different cards take the places 1..24, the trumps the top ones.
        std::vector<bool> taken(25, false);
        for (int i = 1; i <= 24; ++i) {
            const TKarte card = Deck().k(i);
            const int place = Place(order, card);
            // The two assertions after this also guard the index into taken; an expectation would
            // carry on and read outside it.
            ASSERT_GE(place, 1);
            ASSERT_LE(place, 24);
            // With 24 cards, places limited to 1 to 24 and no place used twice, every place is
            // filled exactly once.
            EXPECT_FALSE(taken[place]);
            taken[place] = true;
            // With 13 trumps the border is 24 - 13 = 11, so places 12 to 24 must be trumps and the
            // rest plain cards. With none the border is 24 and no card qualifies.
            EXPECT_EQ(IsTrump(order, card), place > 24 - static_cast<int>(c.trumps.size()));
        }
    }
    // Plain suits run ace, ten, king, queen, jack, nine.
    const TCardOrder fleischlos = GameOrder(dkFleischlos);
    // Listed in falling order, so comparing neighbours is enough to fix the whole sequence.
    const int ranks[6] = {A, Z, Kg, D, B, N};
    for (int i = 0; i + 1 < 6; ++i)
        EXPECT_GT(Place(fleischlos, K(ranks[i], Pi)), Place(fleischlos, K(ranks[i + 1], Pi)));
}

TEST_F(DoppelkopfRules, WhichCardBeatsTheBestCardSoFar) {
    const TCardOrder normal = GameOrder(dkNormal);
    struct Case {
        // The first card is the one just played, the second the best card so far; swapping them
        // changes the question.
        TKarte a, b;
        bool beats;
    } cases[] = {
        {K(N, Ka), K(A, Kr), true},  // the lowest trump on a plain ace
        {K(A, Kr), K(N, Ka), false},  {K(Z, Kr), K(Kg, Kr), true},
        {K(A, Pi), K(N, Kr), false},                                // another plain suit never beats
        {K(D, Kr), K(Z, He), false},                                // the Dulle above every queen
        {K(Z, He), K(D, Kr), true},   {K(D, Kr), K(D, Kr), false},  // of equal cards the first stays best
        {K(Kg, He), K(A, He), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Beats(normal, c.a, c.b, false), c.beats)
            << int(c.a.rank) << "/" << int(c.a.suit) << " on " << int(c.b.rank) << "/" << int(c.b.suit);
    // The flag concerns only a Dulle on a Dulle. Without it the usual rule for equal cards applies
    // and the first one stays best.
    EXPECT_FALSE(Beats(normal, K(Z, He), K(Z, He), false));
    EXPECT_TRUE(Beats(normal, K(Z, He), K(Z, He), true));
    // The second-Dulle rule holds only where the Dulle is a trump.
    EXPECT_FALSE(Beats(GameOrder(dkFleischlos), K(Z, He), K(Z, He), true));
    // An empty card has no place in the order, so comparing it is an error and not simply a loss.
    EXPECT_THROW(Beats(normal, TKarte{}, K(A, He), false), ERangeError);
}

TEST_F(DoppelkopfRules, TheTrickGoesToTheFirstOfTheBestCards) {
    const TCardOrder normal = GameOrder(dkNormal);
    // Led by seat 3: seats 3, 4, 1, 2.
    EXPECT_EQ(TrickWinner(normal, Trick(3, {K(A, Kr), K(N, Kr), K(N, Ka), K(Z, Kr)}), false), 1);
    // Seats 2 and 4 both play the queen of clubs, and the earlier one keeps the trick.
    EXPECT_EQ(TrickWinner(normal, Trick(2, {K(D, Kr), K(B, Kr), K(D, Kr), K(N, Ka)}), false), 2);
    // Equal plain aces are decided in the same way, with seat 4 before seat 1.
    EXPECT_EQ(TrickWinner(normal, Trick(4, {K(A, Pi), K(A, Pi), K(Kg, Pi), K(Z, Pi)}), false), 4);
    // Two Dullen: the first, or with the option the second.
    const THand dullen = Trick(1, {K(Z, He), K(D, Kr), K(Z, He), K(B, Ka)});
    EXPECT_EQ(TrickWinner(normal, dullen, false), 1);
    EXPECT_EQ(TrickWinner(normal, dullen, true), 3);
    // The best card by order alone ignores the option.
    EXPECT_TRUE(ksame(BestCard(normal, dullen), K(Z, He)));
    // An empty trick has no best card and answers with rank 0, but a winner's seat cannot be
    // named, so TrickWinner throws.
    EXPECT_EQ(BestCard(normal, THand()).rank, 0);
    EXPECT_THROW(TrickWinner(normal, THand(), false), ERangeError);
}

TEST_F(DoppelkopfRules, FollowingMeansTrumpToTrumpAndThePlainSuitToItsCards) {
    const TCardOrder normal = GameOrder(dkNormal);
    // The second card is the one played, and the third the lead it has to answer.
    EXPECT_TRUE(Follows(normal, K(Kg, He), K(A, He)));
    EXPECT_FALSE(Follows(normal, K(Z, He), K(A, He)));  // the Dulle is a trump, no heart
    EXPECT_FALSE(Follows(normal, K(D, He), K(A, He)));
    EXPECT_TRUE(Follows(normal, K(B, Pi), K(A, Ka)));  // the diamond ace leads trumps
    EXPECT_FALSE(Follows(normal, K(A, Pi), K(A, Ka)));
    // Without a lead any card follows, which lets the leading seat use the same check.
    EXPECT_TRUE(Follows(normal, K(A, Pi), TKarte{}));
    const TCardOrder fleischlos = GameOrder(dkFleischlos);
    // With no trumps the queens return to their suits: the queen of hearts now answers a heart,
    // and the queen of clubs does not.
    EXPECT_TRUE(Follows(fleischlos, K(D, He), K(A, He)));
    EXPECT_FALSE(Follows(fleischlos, K(D, Kr), K(D, He)));
}

TEST_F(DoppelkopfRules, TheAllowedCardsFollowOrAreTheWholeHand) {
    const TCardOrder normal = GameOrder(dkNormal);
    // The only club is the queen, a trump in the normal game, so the hand is void when clubs are
    // led.
    const THand hand = HandOf({K(D, Kr), K(A, Pi), K(Kg, He), K(N, Pi), K(Z, He)});
    struct Case {
        const char* name;
        TKarte lead;
        // Expected in the order of the hand, as the filter must not rearrange the cards.
        std::vector<std::pair<int, int>> allowed;
    } cases[] = {
        {"leading: any card", TKarte{}, Cards(hand)},
        {"spades led", K(Z, Pi), {{A, Pi}, {N, Pi}}},
        {"trump led", K(B, Ka), {{D, Kr}, {Z, He}}},
        {"hearts led: the Dulle does not follow", K(A, He), {{Kg, He}}},
        {"clubs led, none held: any card", K(A, Kr), Cards(hand)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cards(AllowedCards(normal, hand, c.lead)), c.allowed);
    }
}

TEST_F(DoppelkopfRules, AugenAndTheDecksTotal) {
    // Indexed by rank, with the nine worth nothing. One suit adds up to 2 + 3 + 4 + 10 + 11 = 30.
    const int expected[9] = {0, 0, 0, 0, 2, 3, 4, 10, 11};
    for (int r : {N, B, D, Kg, Z, A})
        EXPECT_EQ(CardAugen(K(r, Kr)), expected[r]) << "rank " << r;
    // Four suits, each held twice, give 8 * 30 = 240, the total that the deal scores further down
    // divide between the parties.
    EXPECT_EQ(Augen(Deck()), 240);
}

TEST_F(DoppelkopfRules, SeatsWrapAroundTheTable) {
    EXPECT_EQ(SeatAfter(4, 1), 1);
    // A negative step walks backwards and has to wrap to seat 4, where a plain remainder would
    // give 0.
    EXPECT_EQ(SeatAfter(1, -1), 4);
    // Steps longer than a full round wrap as well: 3 + 6 = 9, less two rounds of four, is seat 1.
    EXPECT_EQ(SeatAfter(3, 6), 1);
    // Seat 0 means no seat, so it is refused and not wrapped onto the table.
    EXPECT_THROW(SeatAfter(0, 1), ERangeError);
}

TEST_F(DoppelkopfRules, ASoloGoesBeforeAHochzeitAndTheLaterAskedSeatBeforeTheEarlier) {
    struct Case {
        const char* name;
        int dealer;
        // Indexed by seat with entry 0 unused; an empty list means that nobody has the wish.
        bool soloWish[5], hochzeitWish[5];
        // Zero means that there is none. As soon as a soloist is found the Hochzeit is reported as
        // 0, even if a seat asked for it.
        int soloist, hochzeit;
    } cases[] = {
        {"nothing reserved", 1, {}, {}, 0, 0},
        {"a Hochzeit", 1, {}, {false, false, false, true, false}, 0, 3},
        {"a solo before a Hochzeit", 1, {false, false, false, false, true}, {false, false, true, false, false}, 4, 0},
        // Dealer 2 asks 3, 4, 1, 2: seat 1 is asked after seat 4.
        {"two solos: the later asked", 2, {false, true, false, false, true}, {}, 1, 0},
        {"the dealer is asked last", 3, {false, false, false, true, true}, {}, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The asking starts to the dealer's left, so with dealer 3 the order is 4, 1, 2, 3 and the
        // dealer's own solo beats that of seat 4.
        const TReservations r = EvaluateReservations(c.dealer, c.soloWish, c.hochzeitWish);
        EXPECT_EQ(r.soloist, c.soloist);
        EXPECT_EQ(r.hochzeit, c.hochzeit);
    }
}

TEST_F(DoppelkopfRules, TwoSeatsOfOnePartyDecideTheOthers) {
    // Entries 1 to 4 hold the parties of the seats, 5 to 8 the estimates for the same seats, and
    // 29 the kind of game.
    int32_t row[34] = {};
    for (int seat = 1; seat <= 8; ++seat)
        row[seat] = dkpUnknown;
    row[2] = dkpRe;
    CompleteParties(row);
    EXPECT_EQ(row[1], dkpUnknown);  // one Re seat decides nothing
    // Each party has two seats in a normal game, so the second Re seat fixes the remaining two as
    // Kontra.
    row[4] = dkpRe;
    CompleteParties(row);
    EXPECT_EQ(row[1], dkpKontra);
    EXPECT_EQ(row[3], dkpKontra);
    EXPECT_EQ(row[5], dkpKontra);  // the estimate follows
    EXPECT_EQ(row[2], dkpRe);

    int32_t kontra[34] = {};
    for (int seat = 1; seat <= 8; ++seat)
        kontra[seat] = dkpUnknown;
    // The conclusion has to work from the Kontra side too.
    kontra[1] = kontra[3] = dkpKontra;
    CompleteParties(kontra);
    EXPECT_EQ(kontra[2], dkpRe);
    EXPECT_EQ(kontra[4], dkpRe);

    // A row built for a solo is left alone.
    int32_t solo[34] = {};
    for (int seat = 1; seat <= 8; ++seat)
        solo[seat] = dkpUnknown;
    solo[1] = solo[2] = dkpRe;
    // In a solo one seat plays against three, so two seats of one party say nothing about the rest
    // and the completion must not run.
    solo[29] = dkJacksSolo;
    CompleteParties(solo);
    EXPECT_EQ(solo[3], dkpUnknown);
}

TEST_F(DoppelkopfRules, AnnouncementsGoUpTheAllowedLevelsWhileInTime) {
    // Indexed by level, with entry 0 unused. Level 0 as the first argument of NextLevel means that
    // nothing has been announced yet.
    const bool all[6] = {false, true, true, true, true, true};
    // Levels 3 and 5 are switched off: from 2 the next step skips to 4, and from 4 nothing is
    // left, which is reported as 0 just like the step beyond 5.
    const bool noKeine60[6] = {false, true, true, false, true, false};
    EXPECT_EQ(NextLevel(0, all), 1);
    EXPECT_EQ(NextLevel(2, all), 3);
    EXPECT_EQ(NextLevel(5, all), 0);
    EXPECT_EQ(NextLevel(2, noKeine60), 4);
    EXPECT_EQ(NextLevel(4, noKeine60), 0);
    struct Case {
        // A level may be announced while the hand still holds at least 12 less the level: 11 cards
        // for level 1, 10 for level 2 and 7 for level 5. Cards given back are added first, so 8
        // cards and 3 given back count as 11 and level 1 is still in time.
        int level, cards, givenBack;
        bool inTime;
    } cases[] = {
        {1, 12, 0, true}, {1, 11, 0, true}, {1, 10, 0, false}, {2, 10, 0, true},
        {2, 9, 0, false}, {5, 7, 0, true},  {5, 6, 0, false},  {1, 8, 3, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnnouncementInTime(c.level, c.cards, c.givenBack), c.inTime)
            << "level " << c.level << " with " << c.cards << " cards, " << c.givenBack << " given back";
}

TEST_F(DoppelkopfRules, ATrickEarnsKarlchenDoppelkopfAndCaughtFoxes) {
    // The default options have all the extras switched on.
    const TExtraOptions all;
    const int32_t unknown[5] = {0, dkpUnknown, dkpUnknown, dkpUnknown, dkpUnknown};
    // Seat 1 wins the last trick with the jack of clubs; seat 2 and seat 4 play a fox each.
    const TKarte played[5] = {TKarte{}, K(B, Kr), K(A, Ka), K(N, Pi), K(A, Ka)};
    const THand trick = Trick(1, {K(B, Kr), K(A, Ka), K(N, Pi), K(A, Ka)});
    // While the parties are unknown every fox taken from another seat is reported, so both seat 2
    // and seat 4 appear.
    TTrickExtras x = TrickExtras(dkNormal, all, played, trick, 1, true, unknown);
    EXPECT_TRUE(x.karlchen);
    EXPECT_FALSE(x.doppelkopf);  // 24 Augen
    EXPECT_EQ(x.foxesCaughtFrom, (std::vector<int>{2, 4}));

    // Not the last trick: no Karlchen. A fox from a known partner is no catch.
    const int32_t partners[5] = {0, dkpRe, dkpRe, dkpKontra, dkpKontra};
    x = TrickExtras(dkNormal, all, played, trick, 1, false, partners);
    EXPECT_FALSE(x.karlchen);
    EXPECT_EQ(x.foxesCaughtFrom, (std::vector<int>{4}));

    // Forty Augen make a Doppelkopf.
    const TKarte rich[5] = {TKarte{}, K(A, Kr), K(A, Kr), K(Z, Kr), K(Z, Pi)};
    // 11 + 11 + 10 + 10 makes 42, just over the border.
    const THand richTrick = Trick(1, {K(A, Kr), K(A, Kr), K(Z, Kr), K(Z, Pi)});
    EXPECT_TRUE(TrickExtras(dkNormal, all, rich, richTrick, 2, false, unknown).doppelkopf);

    // Switched off, or in a solo: nothing.
    TExtraOptions none;
    none.fuchs = none.doppelkopf = none.karlchen = false;
    x = TrickExtras(dkNormal, none, played, trick, 1, true, unknown);
    EXPECT_FALSE(x.karlchen);
    EXPECT_TRUE(x.foxesCaughtFrom.empty());
    EXPECT_FALSE(TrickExtras(dkNormal, none, rich, richTrick, 2, false, unknown).doppelkopf);
    // The options are all on again, so here the kind of game alone suppresses the extras.
    x = TrickExtras(dkClubsSolo, all, played, trick, 1, true, unknown);
    EXPECT_FALSE(x.karlchen);
    EXPECT_TRUE(x.foxesCaughtFrom.empty());
}

// --- The deal's score -----------------------------------------------------------------------------
// Seats 1 and 2 Re, 3 and 4 Kontra; Re won `reAugen` and `reTricks` (seat 1), Kontra the rest
// (seat 3).
TDealFacts Deal(int reAugen, int reTricks, int reLevel = 0, int kontraLevel = 0) {
    TDealFacts f;
    f.partyCode[1] = f.partyCode[2] = dkpRe;
    f.partyCode[3] = f.partyCode[4] = dkpKontra;
    // One seat carries the whole result of its party, which is enough because the score depends on
    // the party's sum. Kontra gets what is left of 240 Augen and 12 tricks, so the facts always
    // add up.
    f.augen[1] = reAugen;
    f.tricks[1] = reTricks;
    f.augen[3] = 240 - reAugen;
    f.tricks[3] = 12 - reTricks;
    f.reLevel = reLevel;
    f.kontraLevel = kontraLevel;
    return f;
}

std::vector<int> Scores(const TDealScore& d) {
    // Entry 0 of the scores is unused; seats 1 to 4 are copied.
    return std::vector<int>(d.scores + 1, d.scores + 5);
}

TEST_F(DoppelkopfRules, TheTargetsOfThePartiesAndTheValueOfTheGame) {
    struct Case {
        const char* name;
        // Re normally needs 121 and Kontra 120. If only Kontra has announced, the burden shifts
        // and Re wins with 120, or with 90 once Kontra has said Keine 90. Keine 90 is reached when
        // the other side has fewer than 90: 151 leaves 89, while 150 leaves 90 and misses. Schwarz
        // is about tricks, so 239 Augen with one trick lost fails.
        TDealFacts facts;
        bool kontraWon;
        // Winning counts 1, and a win by Kontra adds 1. A first announcement adds 2 and each
        // higher level said 1 more, whoever wins; each level actually played adds 1. At 85 against
        // Kontra's Keine 90 this gives 2 + 1 + 2 + 1 = 6.
        int value;
    } cases[] = {
        {"Re with 121", Deal(121, 6), false, 1},
        {"Kontra with 120: against the old", Deal(120, 6), true, 2},
        {"Re said needs 121 still", Deal(121, 6, 1), false, 3},
        {"Re said and missed", Deal(120, 6, 1), true, 4},
        {"Kontra said: Re needs only 120", Deal(120, 6, 0, 1), false, 3},
        {"Keine 90 played", Deal(151, 8), false, 2},
        {"Keine 60 played", Deal(181, 9), false, 3},
        {"Keine 30 played", Deal(211, 10), false, 4},
        {"Schwarz played", Deal(240, 12), false, 5},
        {"Keine 90 said and reached", Deal(151, 8, 2), false, 1 + 1 + 2 + 1},
        {"Keine 90 said and missed", Deal(150, 8, 2), true, 2 + 2 + 1},
        {"Schwarz said, one trick lost", Deal(239, 11, 5), true, 2 + 2 + 4},
        {"Kontra said Keine 90: Re needs 90", Deal(90, 3, 0, 2), false, 1 + 2 + 1},
        {"Kontra said Keine 90 and reached it", Deal(85, 3, 0, 2), true, 2 + 1 + 2 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TDealScore d = ScoreDeal(c.facts);
        EXPECT_FALSE(d.nobody);
        EXPECT_EQ(d.kontraWon, c.kontraWon);
        EXPECT_EQ(d.value, c.value);
        // Asserted first because reading the last step of an empty list would be undefined.
        ASSERT_FALSE(d.steps.empty());
        // The steps carry a running total, so the last one must equal the value of the game.
        EXPECT_EQ(d.steps.back().value, c.value);
        // The winners receive what the losers pay, so the four scores add up to zero.
        const int re = c.kontraWon ? -c.value : c.value;
        EXPECT_EQ(Scores(d), (std::vector<int>{re, re, -re, -re}));
    }
}

TEST_F(DoppelkopfRules, TheSoloistTakesOrPaysThreeTimes) {
    TDealFacts f = Deal(130, 7);
    // Seat 2 moves to Kontra below, leaving seat 1 alone against three.
    f.kind = dkJacksSolo;
    f.declarer = 1;
    f.partyCode[2] = dkpKontra;
    f.augen[2] = 0;
    TDealScore d = ScoreDeal(f);
    EXPECT_EQ(d.value, 1);  // a solo won by Kontra is no game against the old
    // Each opponent pays the value of 1 and the soloist collects all three, which keeps the sum at
    // zero.
    EXPECT_EQ(Scores(d), (std::vector<int>{3, -1, -1, -1}));
    // 100 against 140 turns the result round; the value stays 1 and only the signs change.
    f.augen[1] = 100;
    f.augen[3] = 140;
    d = ScoreDeal(f);
    EXPECT_TRUE(d.kontraWon);
    EXPECT_EQ(d.value, 1);
    EXPECT_EQ(Scores(d), (std::vector<int>{-3, 1, 1, 1}));
}

TEST_F(DoppelkopfRules, ExtrasCountForTheWinnersAndAgainstTheLosers) {
    TDealFacts f = Deal(130, 7);
    // Extras are entered for the seat that earned them and counted for its party. Re wins here, so
    // the fox and both Doppelköpfe add to the value, and the Karlchen of seat 4 is taken off.
    f.extras[2].doppelkopf = true;
    f.extras[2].doppelkopfCount = 2;
    f.extras[1].foxes = 1;
    f.extras[4].karlchen = true;
    const TDealScore d = ScoreDeal(f);
    EXPECT_EQ(d.value, 1 + 1 + 2 - 1);
    EXPECT_EQ(Scores(d), (std::vector<int>{3, 3, -3, -3}));
    std::vector<int> kinds;
    for (const TValueStep& s : d.steps)
        kinds.push_back(s.kind);
    // The order of the steps is fixed by kind and not by seat, and both Doppelköpfe share a single
    // step.
    EXPECT_EQ(kinds, (std::vector<int>{dkvWon, dkvFox, dkvDoppelkopf, dkvKarlchen}));
    EXPECT_TRUE(d.steps.back().against);
}

TEST_F(DoppelkopfRules, WhenBothMissTheirAnnouncementsTheExtrasDecide) {
    // Re said Keine 90 (151), Kontra said Kontra (121): 130 against 110 reaches neither.
    TDealFacts f = Deal(130, 7, 2, 1);
    // Seat 3 belongs to Kontra, so Kontra alone has an extra.
    f.extras[3].foxes = 1;
    TDealScore d = ScoreDeal(f);
    EXPECT_TRUE(d.nobody);
    EXPECT_EQ(d.value, 1);
    // With no winner by Augen only the extras are paid out. Kontra gets 1 each and Re loses
    // nothing, so these scores don't add up to zero as they do in a decided game.
    EXPECT_EQ(Scores(d), (std::vector<int>{0, 0, 1, 1}));
    // No extras on either side: Re takes the draw's nothing.
    d = ScoreDeal(Deal(130, 7, 2, 1));
    EXPECT_TRUE(d.nobody);
    EXPECT_EQ(d.value, 0);
    EXPECT_EQ(Scores(d), (std::vector<int>{0, 0, 0, 0}));
    // Even a draw worth nothing needs a side marked as the winner, and with equal extras that is
    // Re.
    EXPECT_TRUE(d.winner[1]);
    EXPECT_FALSE(d.winner[3]);
}

}  // namespace
