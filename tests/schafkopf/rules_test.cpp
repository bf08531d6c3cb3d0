/*
 * Pins down the card and game rules of Schafkopf: trumps and card order, rank and names of the
 * games, who takes a trick, what may be played, and how Laufende are counted. The card tests store
 * a game choice in the shared state and rebuild the trump list from it; trump checks, card values,
 * trick winner and playable cards then answer for that game. A test that moves on to another
 * Schafkopf game therefore goes through BuildFor or schafkopfsetgame again. Where the seat
 * matters, the trick, the current player or the highest bidder is put into the same state before
 * the call.
 */
#include <algorithm>
#include <string>

#include "framework/qlxerrors.h"
#include "tests/schafkopf/skftest.h"

namespace {

constexpr int E = 1, G = 2, H = 3, S = 4;  // Eichel, Gras, Herz, Schellen
constexpr int U = rkJack, O = rkQueen, A = rkAce, Z = rkTen, Kg = rkKing;

using Rules = SchafkopfTest;

// schafkopfbuildtrumps takes no argument and works from the state, so the choice has to be stored
// before the call.
void BuildFor(const SchafkopfGameChoice& g) {
    SchafkopfSt().current = g;
    schafkopfbuildtrumps();
}

TEST_F(Rules, TrumpListAndOrderOfEveryGame) {
    // Within one rank the suits run Eichel, Gras, Herz, Schellen from strong to weak; this holds
    // for the Unter too.
    const std::vector<TKarte> obers = {K(O, E), K(O, G), K(O, H), K(O, S)};
    const std::vector<TKarte> unters = {K(U, E), K(U, G), K(U, H), K(U, S)};
    // The first list is taken by value, so obers and unters stay unchanged and can be joined again
    // for other games.
    auto join = [](std::vector<TKarte> a, const std::vector<TKarte>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<TKarte> herz = {K(A, H), K(Z, H), K(Kg, H), K(rkNine, H), K(rkEight, H), K(rkSeven, H)};
    // 4 Ober, 4 Unter and 6 Herz cards make 14 trumps, the set shared by Rufspiel, Ramsch and the
    // state without a game.
    const std::vector<TKarte> normal = join(join(obers, unters), herz);
    // In a Farbwenz the Ober of the trump suit is an ordinary card between König and 9, which
    // gives 4 + 7 = 11 trumps; a Farbgeier treats the Unter the same way. Bettel has no trumps, so
    // its list is empty.
    struct Case {
        const char* name;
        SchafkopfGameChoice game;
        std::vector<TKarte> trumps;  // strongest first
    } cases[] = {
        {"no game", Game(skgNone), normal},
        {"Rufspiel", Game(skgRufspiel, G), normal},
        {"Ramsch", Game(skgRamsch), normal},
        {"Sie", Game(skgSie), join(obers, unters)},
        {"Farbsolo Schellen", Game(skgFarbsolo, S),
         join(join(obers, unters), {K(A, S), K(Z, S), K(Kg, S), K(rkNine, S), K(rkEight, S), K(rkSeven, S)})},
        {"Wenz", Game(skgWenz), unters},
        {"Geier", Game(skgGeier), obers},
        {"Farbwenz Eichel", Game(skgFarbwenz, E),
         join(unters, {K(A, E), K(Z, E), K(Kg, E), K(O, E), K(rkNine, E), K(rkEight, E), K(rkSeven, E)})},
        {"Farbgeier Gras", Game(skgFarbgeier, G),
         join(obers, {K(A, G), K(Z, G), K(Kg, G), K(U, G), K(rkNine, G), K(rkEight, G), K(rkSeven, G)})},
        {"Bettel", Game(skgBettel), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildFor(c.game);
        EXPECT_EQ(PlainCardsOf(SchafkopfSt().trumps), c.trumps);
        // The list runs from the strongest trump down, and every trump outranks every plain card.
        for (size_t i = 1; i < c.trumps.size(); ++i)
            EXPECT_GT(prlwert(c.trumps[i - 1]), prlwert(c.trumps[i]));
        // The whole deck is tried, so a card wrongly taken for a trump is found as well as a
        // missing one.
        for (TKarte card : Deck32()) {
            bool listed = false;
            for (TKarte t : c.trumps)
                listed = listed || ksame(t, card);
            EXPECT_EQ(schafkopftrumpf(card), listed) << int(card.rank) << "/" << int(card.suit);
            EXPECT_EQ(istrumpf(card), listed);
            // Calling back() on an empty vector is undefined, so Bettel must skip this comparison.
            if (!listed && !c.trumps.empty()) {
                EXPECT_LT(prlwert(card), prlwert(c.trumps.back()));
            }
        }
    }
}

TEST_F(Rules, PlainSuitOrders) {
    // Comparing neighbours is enough: if each card beats the next one, the order of the whole list
    // is fixed.
    auto expectOrder = [](const std::vector<TKarte>& strongestFirst) {
        for (size_t i = 1; i < strongestFirst.size(); ++i)
            EXPECT_GT(prlwert(strongestFirst[i - 1]), prlwert(strongestFirst[i])) << i;
    };
    {
        SCOPED_TRACE("Wenz: the Ober between König and 9, Herz a plain suit");
        BuildFor(Game(skgWenz));
        for (int suit : {E, G, H, S})
            expectOrder(
                {K(A, suit), K(Z, suit), K(Kg, suit), K(O, suit), K(rkNine, suit), K(rkEight, suit), K(rkSeven, suit)});
    }
    {
        SCOPED_TRACE("Bettel: the Zehn between Unter and 9");
        BuildFor(Game(skgBettel));
        for (int suit : {E, G, H, S})
            expectOrder({K(A, suit), K(Kg, suit), K(O, suit), K(U, suit), K(Z, suit), K(rkNine, suit), K(rkEight, suit),
                         K(rkSeven, suit)});
    }
    {
        SCOPED_TRACE("Rufspiel: Eichel-Ober highest, Herz-7 the lowest trump");
        BuildFor(Game(skgRufspiel, E));
        // Trump values count down from 32 by position in the list. The Herz-7 is the 14th trump,
        // index 13, and so gets 32 - 13 = 19.
        EXPECT_EQ(prlwert(K(O, E)), 32);
        EXPECT_EQ(prlwert(K(rkSeven, H)), 32 - 13);
        expectOrder({K(A, E), K(Z, E), K(Kg, E), K(rkNine, E), K(rkEight, E), K(rkSeven, E)});
    }
}

TEST_F(Rules, IstrumpfFollowsTheGameBeingPlayed) {
    BuildFor(Game(skgRufspiel, G));
    EXPECT_TRUE(istrumpf(K(rkSeven, H)));
    EXPECT_FALSE(istrumpf(K(A, G)));
    BuildFor(Game(skgWenz));
    EXPECT_TRUE(istrumpf(K(U, S)));
    EXPECT_FALSE(istrumpf(K(O, E)));
    EXPECT_FALSE(istrumpf(K(A, H)));
    // Hearts has no trumps, whatever Schafkopf's list holds.
    cg.gameType = gtHearts;
    EXPECT_FALSE(istrumpf(K(U, S)));
    EXPECT_FALSE(istrumpf(K(A, H)));
}

// A Tout lifts a solo above the solos without one: the lowest Tout, Farbgeier, has 8 and the
// highest plain solo, Farbsolo, has 7. Sie and Bettel keep their rank with or without Tout. No
// game, Ramsch and the type number 12 give 0, below the Rufspiel's 1.
TEST_F(Rules, GameRanks) {
    struct Case {
        SchafkopfGameChoice game;
        int rank;
    } cases[] = {
        {Game(skgSie), 13},
        {Game(skgSie, 0, true), 13},
        {Game(skgFarbsolo, 1, true), 12},
        {Game(skgWenz, 0, true), 11},
        {Game(skgGeier, 0, true), 10},
        {Game(skgFarbwenz, 2, true), 9},
        {Game(skgFarbgeier, 3, true), 8},
        {Game(skgFarbsolo, 1), 7},
        {Game(skgWenz), 6},
        {Game(skgGeier), 5},
        {Game(skgFarbwenz, 2), 4},
        {Game(skgFarbgeier, 3), 3},
        {Game(skgBettel), 2},
        {Game(skgBettel, 0, true), 2},
        {Game(skgRufspiel, 4), 1},
        {Game(skgNone), 0},
        {Game(skgRamsch), 0},
        {Game(12), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(schafkopfgamerank(c.game), c.rank) << int(c.game.type) << " tout " << int(c.game.tout);
}

// A name is built from the suit, the kind of game and "-Tout", joined by hyphens; games without a
// suit of their own, such as Wenz or Sie, start with the kind.
TEST_F(Rules, GameNames) {
    struct Case {
        SchafkopfGameChoice game;
        const char* name;
    } cases[] = {
        {Game(skgSie), "Sie"},
        {Game(skgFarbsolo, S), "Schellen-Solo"},
        {Game(skgFarbsolo, E, true), "Eichel-Solo-Tout"},
        {Game(skgWenz, 0, true), "Wenz-Tout"},
        {Game(skgGeier), "Geier"},
        {Game(skgFarbwenz, H), "Herz-Wenz"},
        {Game(skgFarbgeier, G, true), "Gras-Geier-Tout"},
        {Game(skgBettel, 0, true), "Bettel-Tout"},
        {Game(skgRufspiel, G), "Gras-Rufspiel"},
        {Game(skgRamsch), "Ramsch"},
    };
    for (const Case& c : cases) {
        std::string name;
        schafkopfgamename(c.game, name);
        EXPECT_EQ(name, c.name);
    }
    std::string text;
    // Without a suit the type has to be spelled out, so this gives "Farbgeier" where the full name
    // said "Gras-Geier-Tout". The numbers 0 and 10 yield "Fehler" instead of an exception.
    schafkopfgametypename(skgFarbgeier, false, text);
    EXPECT_EQ(text, "Farbgeier");
    schafkopfgametypename(0, false, text);
    EXPECT_EQ(text, "Fehler");
    schafkopfgametypename(10, true, text);
    EXPECT_EQ(text, "Fehler");
}

TEST_F(Rules, TrickWinnerAndBestCard) {
    struct Case {
        const char* name;
        SchafkopfGameChoice game;
        int leader;
        std::vector<TKarte> trick;
        // The winner is a seat, not a position in the trick. In the second case seat 2 leads, the
        // cards come from seats 2, 3, 4 and 1, and the Unter in fourth place wins for seat 1.
        int winner;
        TKarte best;
    } cases[] = {
        {"the led ace holds", Game(skgRufspiel, G), 3, {K(A, G), K(Z, G), K(A, E), K(Kg, G)}, 3, K(A, G)},
        {"an Unter over a Herz trump",
         Game(skgRufspiel, G),
         2,
         {K(rkNine, G), K(rkSeven, H), K(A, G), K(U, S)},
         1,
         K(U, S)},
        {"Wenz: a plain Ober of another suit takes nothing",
         Game(skgWenz),
         4,
         {K(A, H), K(O, E), K(Z, H), K(U, S)},
         3,
         K(U, S)},
        {"Bettel: the Ober over the Unter, the Zehn below",
         Game(skgBettel),
         1,
         {K(U, E), K(Z, E), K(O, E), K(A, G)},
         3,
         K(O, E)},
        {"Farbgeier Gras: a trump Unter over the led Sau",
         Game(skgFarbgeier, G),
         2,
         {K(A, E), K(U, G), K(Kg, E), K(Z, E)},
         3,
         K(U, G)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildFor(c.game);
        THand trick;
        // Cards go in by order of play, the lead first, because a plain card of another suit
        // cannot win however high it is. Each carries the seat reached by going i steps on from
        // the leader.
        for (size_t i = 0; i < c.trick.size(); ++i)
            handaddk(trick, K(c.trick[i].rank, c.trick[i].suit, schafkopfseatnext(c.leader, int(i))));
        EXPECT_EQ(schafkopftrickwinner(trick), c.winner);
        EXPECT_TRUE(ksame(schafkopfbestcard(trick), c.best));
    }
    // Suit 5 lies outside 1 to 4 and must throw instead of being compared.
    EXPECT_THROW(schafkopfbeats(K(rkSeven, 5), K(A, E)), ERangeError);
}

// Gras is the called suit throughout. The holder of its ace may lead another Gras only with at
// least four of them, as the cases with three and four show; when Gras is led the ace must be
// played, and it may not be discarded on a trump lead.
TEST_F(Rules, PlayableUnderTheCalledAceRules) {
    struct Case {
        const char* name;
        std::vector<TKarte> hand;
        TKarte lead;  // rank 0: seat 1 leads
        std::vector<TKarte> playable;
    } cases[] = {
        {"leading with the called ace and two more Gras: only the ace of them",
         {K(O, E), K(A, G), K(Z, G), K(rkNine, G), K(A, S)},
         {},
         {K(O, E), K(A, G), K(A, S)}},
        {"leading with four Gras: the suit may be run",
         {K(O, E), K(A, G), K(Z, G), K(rkNine, G), K(rkSeven, G)},
         {},
         {K(O, E), K(A, G), K(Z, G), K(rkNine, G), K(rkSeven, G)}},
        {"Gras led: the called ace must fall", {K(O, E), K(A, G), K(Z, G), K(A, S)}, K(Kg, G, 4), {K(A, G)}},
        {"Gras led without the ace: any Gras",
         {K(O, E), K(Z, G), K(rkNine, G), K(A, S)},
         K(Kg, G, 4),
         {K(Z, G), K(rkNine, G)}},
        {"trump led: trumps only, the Gras-Ober among them",
         {K(O, G), K(A, G), K(rkSeven, H), K(A, S)},
         K(U, E, 4),
         {K(O, G), K(rkSeven, H)}},
        {"no trump to follow a trump: the whole hand but the called ace, which is not thrown away",
         {K(A, G), K(Z, G), K(A, S)},
         K(rkEight, H, 4),
         {K(Z, G), K(A, S)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchafkopfState& st = SchafkopfSt();
        BuildFor(Game(skgRufspiel, G));
        SetPile(1, c.hand);
        // The trick is part of the shared state, so without this the lead of the previous case
        // would still be lying there.
        handclear(st.trick);
        st.trickPos = 1;
        // The lead comes from seat 4, right before seat 1, so seat 1 plays second and trickPos has
        // to agree with the one card in the trick.
        if (c.lead.rank) {
            handaddk(st.trick, c.lead);
            st.trickPos = 2;
        }
        // schafkopfplayable is given no seat; the hand it judges is that of the current player.
        cg.gs.akspieler = 1;
        THand playable;
        schafkopfplayable(playable);
        std::vector<TKarte> want = c.playable;
        std::vector<TKarte> got = PlainCardsOf(playable);
        // The order of the playable cards is not part of the rule, so both lists are sorted by the
        // same key before they are compared.
        auto byWord = [](TKarte a, TKarte b) { return kword(a) < kword(b); };
        std::sort(want.begin(), want.end(), byWord);
        std::sort(got.begin(), got.end(), byWord);
        EXPECT_EQ(got, want);
        // The single-card check must agree with the list for the whole hand, the refused cards
        // included.
        for (TKarte card : c.hand) {
            bool listed = false;
            for (TKarte p : c.playable)
                listed = listed || ksame(p, card);
            EXPECT_EQ(schafkopfcanplay(card), listed);
        }
    }
}

TEST_F(Rules, SeatsWrapAroundTheTable) {
    // Seat -1 stands for the current player, so two steps on from 3 lead past 4 to seat 1, and one
    // step back leads to 2.
    cg.gs.akspieler = 3;
    EXPECT_EQ(schafkopfseatnext(4, 1), 1);
    // The number of steps may exceed a full round: 2 + 7 = 9 wraps to 1, and 2 - 6 = -4 wraps to
    // 4. A starting seat of 0 or 5 throws.
    EXPECT_EQ(schafkopfseatnext(2, 7), 1);
    EXPECT_EQ(schafkopfseatprev(1, 1), 4);
    EXPECT_EQ(schafkopfseatprev(2, 6), 4);
    EXPECT_EQ(schafkopfseatnext(-1, 2), 1);
    EXPECT_EQ(schafkopfseatprev(-1, 1), 2);
    EXPECT_THROW(schafkopfseatnext(5, 1), ERangeError);
    EXPECT_THROW(schafkopfseatprev(0, 1), ERangeError);
}

TEST_F(Rules, AugenOfTheDeckAndLeadFollowing) {
    THand deck;
    for (TKarte c : Deck32())
        handaddk(deck, c);
    // Each suit has 11 + 10 + 4 + 3 + 2 = 30 Augen, and four suits make 120.
    EXPECT_EQ(schafkopfaugen(deck), 120);
    EXPECT_EQ(schafkopfaugen(THand()), 0);
    BuildFor(Game(skgFarbsolo, E));
    // A lead of rank 0 means that no card has been led yet, so any card follows.
    EXPECT_TRUE(schafkopffollows(K(rkSeven, G), TKarte{}));
    EXPECT_TRUE(schafkopffollows(K(U, H), K(rkSeven, E)));   // Eichel led: trumps follow
    EXPECT_FALSE(schafkopffollows(K(U, G), K(rkSeven, G)));  // a Gras Unter is a trump
    EXPECT_TRUE(schafkopffollows(K(A, G), K(rkSeven, G)));
    EXPECT_FALSE(schafkopffollows(K(A, H), K(rkSeven, G)));
}

TEST_F(Rules, SettingTheGameCountsLaufende) {
    // Seat 1 holds Eichel-, Gras- and Herz-Ober, seat 3 the Schellen-Ober and Eichel-Unter.
    SetPile(1, {K(O, E), K(O, G), K(O, H), K(A, S), K(rkSeven, S)});
    SetPile(2, {K(U, G), K(A, G), K(A, H)});
    SetPile(3, {K(O, S), K(U, E), K(A, E)});
    SetPile(4, {K(rkNine, E), K(U, H)});
    SchafkopfState& st = SchafkopfSt();
    // The announcer is taken from highestBidder, so it must be set before schafkopfsetgame is
    // called.
    st.highestBidder = 1;
    schafkopfsetgame(Game(skgFarbsolo, S));
    EXPECT_EQ(st.announcer, 1);
    EXPECT_EQ(st.lonePlayer, 1);
    // laufende is indexed by seat - 1. The run goes down the trump list from the top: three Ober
    // at seat 1, then the Schellen-Ober at seat 3 ends it.
    EXPECT_EQ(st.laufende[0], 3);
    EXPECT_EQ(st.laufende[2], 0);
    // In a Rufspiel the partner's cards run with the announcer's: the called Eichel-Sau is seat 3's.
    schafkopfsetgame(Game(skgRufspiel, E));
    EXPECT_EQ(st.partner, 3);
    // Together seats 1 and 3 hold the four Ober and the Eichel-Unter, which makes 5; the
    // Gras-Unter at seat 2 ends the run.
    EXPECT_EQ(st.laufende[0], 5);
    // Setting the game rebuilds the trumps as well: the Herz-7 was a plain card in the
    // Schellen-Solo before.
    EXPECT_TRUE(istrumpf(K(rkSeven, H)));
    // A Wenz runs on the Unter alone: Eichel-Unter is seat 3's, the others are spread.
    st.highestBidder = 3;
    schafkopfsetgame(Game(skgWenz));
    // The next trump, the Gras-Unter, is with seat 2, so the run stops after one card.
    EXPECT_EQ(st.laufende[2], 1);
    EXPECT_EQ(st.laufende[0], 0);
}

TEST_F(Rules, LimitTextsAndTheSieHand) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"10 Runden", 10}, {"1 Runde", 1}, {"100 Punkte", 100}, {"Keine Grenze", 99999}, {"unbegrenzt", 99999},
    };
    // A number at the start of the text is the limit; a text without one gives 99999, which stands
    // for no limit.
    for (const Case& c : cases)
        EXPECT_EQ(schafkopfparselimit(c.text), c.value) << c.text;
    // All four Ober and all four Unter are needed; a Sau in place of the Schellen-Unter is enough
    // to fail.
    EXPECT_TRUE(schafkopfhassie(HandOf({K(O, E), K(O, G), K(O, H), K(O, S), K(U, E), K(U, G), K(U, H), K(U, S)})));
    EXPECT_FALSE(schafkopfhassie(HandOf({K(O, E), K(O, G), K(O, H), K(O, S), K(U, E), K(U, G), K(U, H), K(A, S)})));
}

}  // namespace
