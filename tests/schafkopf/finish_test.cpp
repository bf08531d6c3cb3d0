// The called ace of a Rufspiel kept back until its suit is led, on the rules and on the table, and
// the Laufende counted over the trumps of the game being played only.
#include <algorithm>
#include <string>

#include "tests/schafkopf/skftable.h"
#include "tests/schafkopf/skftest.h"

namespace {

constexpr int E = 1, G = 2, H = 3, S = 4;  // Eichel, Gras, Herz, Schellen
constexpr int U = rkJack, O = rkQueen, A = rkAce, Z = rkTen, Kg = rkKing;

using CalledAce = SchafkopfTest;

std::vector<TKarte> Sorted(std::vector<TKarte> v) {
    std::sort(v.begin(), v.end(), [](TKarte a, TKarte b) { return kword(a) < kword(b); });
    return v;
}

// Seat 1 on turn in a game (a Rufspiel on Gras unless the case says otherwise) with a card led by
// seat 4; what it may play.
TEST_F(CalledAce, IsThrownAwayOnlyOnceItsSuitWasLedOrWhenNothingElseIsLeft) {
    struct Case {
        const char* name;
        SchafkopfGameChoice game;
        bool suitLed;  // a Gras card was led to an earlier trick
        std::vector<TKarte> hand;
        TKarte lead;
        std::vector<TKarte> playable;
    } cases[] = {
        {"Schellen led, no Schellen: anything but the called ace",
         Game(skgRufspiel, G),
         false,
         {K(A, G), K(Z, G), K(A, E)},
         K(Kg, S, 4),
         {K(Z, G), K(A, E)}},
        {"trump led, no trump: anything but the called ace",
         Game(skgRufspiel, G),
         false,
         {K(A, G), K(rkNine, G), K(A, S)},
         K(U, E, 4),
         {K(rkNine, G), K(A, S)}},
        {"Schellen led, only Gras left: the low Gras goes, the ace stays",
         Game(skgRufspiel, G),
         false,
         {K(A, G), K(rkSeven, G)},
         K(Kg, S, 4),
         {K(rkSeven, G)}},
        {"the called ace as the last card", Game(skgRufspiel, G), false, {K(A, G)}, K(Kg, S, 4), {K(A, G)}},
        {"trump led, a trump held: the trump",
         Game(skgRufspiel, G),
         false,
         {K(A, G), K(rkSeven, H), K(A, S)},
         K(U, E, 4),
         {K(rkSeven, H)}},
        {"Schellen led, Schellen held: Schellen",
         Game(skgRufspiel, G),
         false,
         {K(A, G), K(A, S), K(rkNine, S)},
         K(Kg, S, 4),
         {K(A, S), K(rkNine, S)}},
        {"Gras led: the called ace must fall",
         Game(skgRufspiel, G),
         false,
         {K(A, G), K(Z, G), K(A, E)},
         K(Kg, G, 4),
         {K(A, G)}},
        {"Gras led before (the holder ran away), Schellen led now: the ace may go",
         Game(skgRufspiel, G),
         true,
         {K(A, G), K(Z, G), K(A, E)},
         K(Kg, S, 4),
         {K(A, G), K(Z, G), K(A, E)}},
        {"Gras led before, trump led now: the ace may go",
         Game(skgRufspiel, G),
         true,
         {K(A, G), K(A, S)},
         K(O, E, 4),
         {K(A, G), K(A, S)}},
        {"not the holder: the whole hand",
         Game(skgRufspiel, G),
         false,
         {K(Z, G), K(A, E)},
         K(Kg, S, 4),
         {K(Z, G), K(A, E)}},
        {"a Wenz calls no ace: the Gras-Sau is thrown away freely",
         Game(skgWenz),
         false,
         {K(A, G), K(Z, G)},
         K(Kg, S, 4),
         {K(A, G), K(Z, G)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchafkopfState& st = SchafkopfSt();
        st.current = c.game;
        schafkopfbuildtrumps();
        st.calledSuitLed = c.suitLed ? 1 : 0;
        SetPile(1, c.hand);
        handclear(st.trick);
        handaddk(st.trick, c.lead);
        st.trickPos = 2;
        cg.gs.akspieler = 1;
        THand playable;
        schafkopfplayable(playable);
        EXPECT_EQ(Sorted(PlainCardsOf(playable)), Sorted(c.playable));
        for (TKarte card : c.hand) {
            const bool listed =
                std::any_of(c.playable.begin(), c.playable.end(), [&](TKarte p) { return ksame(p, card); });
            EXPECT_EQ(schafkopfcanplay(card), listed) << int(card.rank) << "/" << int(card.suit);
        }
    }
}

// The lead flag travels in the saved state and a value it cannot hold is refused.
TEST_F(CalledAce, TheSuitsLeadIsKeptInTheSavedState) {
    SchafkopfState s;
    s.current = Game(skgRufspiel, G);
    const std::vector<uint8_t> notLed = EncodeSchafkopfState(s);
    s.calledSuitLed = 1;
    const std::vector<uint8_t> led = EncodeSchafkopfState(s);
    ASSERT_EQ(led.size(), SchafkopfStateBytes());
    SchafkopfState back;
    std::string why;
    ASSERT_TRUE(DecodeSchafkopfState(led, back, why)) << why;
    EXPECT_EQ(back.calledSuitLed, 1);
    size_t at = 0;
    int differ = 0;
    for (size_t i = 0; i < led.size(); ++i)
        if (led[i] != notLed[i]) {
            at = i;
            ++differ;
        }
    ASSERT_EQ(differ, 1);
    std::vector<uint8_t> bad = led;
    bad[at] = 2;
    back.calledSuitLed = 0;
    EXPECT_FALSE(DecodeSchafkopfState(bad, back, why));
    EXPECT_EQ(back.calledSuitLed, 0);
}

// --- On the table -----------------------------------------------------------------------------------
// Seat 1 calls the Gras-Sau, which seat 2 holds with four more Gras and three Eichel: no trump, no
// Schellen. A trump is led first (seat 2 cannot follow), then Eichel, which seat 2 takes with its
// Sau; it runs away from the called ace by leading its lowest Gras. Every other card is the first
// the seat may play, but a lead by another seat is an Eichel once seat 2 has been void. Before the
// Gras lead the holder never throws the ace away; after it the ace is free, and thrown away.
class CalledAceOnTheTable : public SchafkopfTable {};

TEST_F(CalledAceOnTheTable, IsKeptBackUntilItsSuitIsLed) {
    SkfDeal deal;
    deal[0] = {SK(O, E), SK(O, G), SK(U, E), SK(A, H), SK(Z, H), SK(rkSeven, G), SK(rkSeven, S), SK(rkSeven, E)};
    deal[1] = {SK(A, G), SK(Z, G), SK(Kg, G), SK(rkNine, G), SK(rkEight, G), SK(A, E), SK(Kg, E), SK(rkNine, E)};
    deal[2] = {SK(O, H), SK(U, G), SK(Kg, H), SK(rkNine, H), SK(A, S), SK(Z, S), SK(Kg, S), SK(rkEight, E)};
    deal[3] = {SK(O, S), SK(U, H), SK(U, S), SK(rkEight, H), SK(rkSeven, H), SK(rkEight, S), SK(rkNine, S), SK(Z, E)};
    StartMatch(Options(1, [](SchafkopfOptions& o) { o.kontra = false; }), deal);
    const SchafkopfState& st = SchafkopfSt();
    const TKarte ace = SK(A, G);
    bool gras = false;  // a Gras card was led
    int kept = 0, freed = 0, thrown = 0;
    const bool done = DriveWith({}, [&](int code, int seat) {
        if (code != kSkfAskCard) {
            const int answer = code == kSkfAskBid    ? (seat == 1 ? 93 : 37)
                               : code == kSkfAskGame ? skgRufspiel
                               : code == kSkfAskSuit ? G
                                                     : 95;
            Answer(answer);
            return;
        }
        EXPECT_EQ(st.calledSuitLed, gras ? 1 : 0);
        const TSpieler& hand = TablePile(seat);
        const bool leading = st.trick.anz == 0;
        if (seat == 2 && handhask(hand.hand, ace) && !leading && !schafkopffollowslead(ace) && hand.anzahl > 1) {
            EXPECT_EQ(schafkopfcanplay(ace), gras);
            ++(gras ? freed : kept);
        }
        int pick = 0;
        for (int i = 1; i <= hand.anzahl; ++i) {
            const TKarte c = hand.slot(i).karte;
            if (!GameCardSelectable(hand.slot(i)))
                continue;
            const bool plain = !schafkopftrumpf(c);
            if (pick == 0)
                pick = i;
            else if (seat == 2 && leading && plain && c.suit == G && c.rank != A)
                pick = i;  // runs away: the last low Gras
            else if (seat != 2 && leading && kept > 0 && plain && c.suit == E)
                pick = i;
            if (seat == 2 && !leading && !gras && plain && c.suit == G && !ksame(c, ace) && !schafkopffollowslead(c))
                pick = i;  // void: a low Gras goes, the Eichel stay to win a trick
            if (seat == 2 && !leading && ksame(c, SK(A, E)))
                pick = i;
            if (seat == 2 && !leading && gras && ksame(c, ace))
                pick = i;
        }
        ASSERT_GT(pick, 0);
        const TKarte played = hand.slot(pick).karte;
        if (leading)
            gras = gras || (played.suit == G && !schafkopftrumpf(played));
        else if (seat == 2 && ksame(played, ace) && !schafkopffollowslead(ace))
            ++thrown;
        cg.SubmitMove(mkPlayCard, 0, pick, nullptr, true, false);
    });
    ASSERT_TRUE(done);
    EXPECT_EQ(st.current.type, skgRufspiel);
    EXPECT_TRUE(gras);
    EXPECT_GT(kept, 0) << "the holder was never void before the Gras lead";
    EXPECT_GT(freed, 0) << "the holder was never void after the Gras lead";
    EXPECT_EQ(thrown, 1);
}

// --- Laufende --------------------------------------------------------------------------------------
using Laufende = SchafkopfTest;

// The given cards of each seat, the rest of the deck dealt in its order to fill every hand to eight.
TrickDeal FullDeal(TrickDeal given) {
    std::vector<TKarte> rest;
    for (TKarte c : Deck32()) {
        bool dealt = false;
        for (const auto& h : given)
            dealt = dealt || std::any_of(h.begin(), h.end(), [&](TKarte d) { return ksame(c, d); });
        if (!dealt)
            rest.push_back(c);
    }
    size_t next = 0;
    for (auto& h : given)
        while (h.size() < 8)
            h.push_back(rest.at(next++));
    return given;
}

TEST_F(Laufende, CountOnlyTheTrumpsOfTheGameInTheirOrder) {
    struct Case {
        const char* name;
        SchafkopfGameChoice game;
        TrickDeal given;  // the cards that matter; seat 1 announces
        int laufende;
    } cases[] = {
        {"Wenz with every Unter and the Eichel on top: the four Unter",
         Game(skgWenz),
         {{{K(U, E), K(U, G), K(U, H), K(U, S), K(A, E), K(Z, E), K(Kg, E), K(O, E)}, {}, {}, {}}},
         4},
        {"Wenz without the Schellen-Unter: three",
         Game(skgWenz),
         {{{K(U, E), K(U, G), K(U, H), K(A, E), K(Z, E), K(Kg, E), K(O, E), K(rkNine, E)}, {K(U, S)}, {}, {}}},
         3},
        {"Wenz without the Eichel-Unter: none",
         Game(skgWenz),
         {{{K(U, G), K(U, H), K(U, S), K(A, E), K(Z, E)}, {}, {K(U, E)}, {}}},
         0},
        {"Geier with every Ober and two Eichel on top: the four Ober",
         Game(skgGeier),
         {{{K(O, E), K(O, G), K(O, H), K(O, S), K(A, E), K(Z, E), K(A, G), K(rkSeven, S)}, {}, {}, {}}},
         4},
        {"Sie: the four Ober and the four Unter",
         Game(skgSie),
         {{{K(O, E), K(O, G), K(O, H), K(O, S), K(U, E), K(U, G), K(U, H), K(U, S)}, {}, {}, {}}},
         8},
        {"Farbsolo Schellen: three Ober, the fourth elsewhere",
         Game(skgFarbsolo, S),
         {{{K(O, E), K(O, G), K(O, H), K(A, S), K(rkSeven, S), K(A, E), K(A, G), K(A, H)}, {K(O, S)}, {}, {}}},
         3},
        {"Farbwenz Gras: the Unter, then Gras-Sau, -Zehn and -König, the Gras-Ober elsewhere",
         Game(skgFarbwenz, G),
         {{{K(U, E), K(U, G), K(U, H), K(U, S), K(A, G), K(Z, G), K(Kg, G), K(A, E)}, {K(O, G)}, {}, {}}},
         7},
        {"Rufspiel on Eichel, the party holding all fourteen trumps and Eichel-Sau and -Zehn: fourteen",
         Game(skgRufspiel, E),
         {{{K(O, E), K(O, G), K(O, H), K(O, S), K(U, E), K(U, G), K(U, H), K(U, S)},
           {},
           {K(A, H), K(Z, H), K(Kg, H), K(rkNine, H), K(rkEight, H), K(rkSeven, H), K(A, E), K(Z, E)},
           {}}},
         14},
        {"Rufspiel, the Herz-Ober with the opponents: two",
         Game(skgRufspiel, E),
         {{{K(O, E), K(O, S), K(U, E)}, {K(O, H)}, {K(O, G), K(A, E)}, {}}},
         2},
        {"Bettel has no trumps: none",
         Game(skgBettel),
         {{{K(A, E), K(A, G), K(A, H), K(A, S), K(Kg, E)}, {}, {}, {}}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TrickDeal deal = FullDeal(c.given);
        for (int seat = 1; seat <= 4; ++seat)
            SetPile(seat, deal[size_t(seat - 1)]);
        SchafkopfState& st = SchafkopfSt();
        st.highestBidder = 1;
        schafkopfsetgame(c.game);
        EXPECT_EQ(st.laufende[0], c.laufende);
    }
}

}  // namespace
