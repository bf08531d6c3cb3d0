// The rummy card rules: card values, the run order, the meld test, the first-meld minimum, the
// taken discard, the arrangement of a selection and the Gin Rummy knock test.
#include <chrono>
#include <fstream>
#include <string>

#include "core/cardsort.h"
#include "tests/romme/rommetest.h"

namespace {

struct MeldCase {
    const char* what;
    bool gin;
    bool corner;
    bool doubled;
    THand cards;
    bool valid;
};

TEST_F(RommeTest, MeldCases) {
    const TKarte J = kJoker;
    const MeldCase cases[] = {
        {"ace-two-three (ace low)", false, false, false, H({C(rkAce), C(rkTwo), C(rkThree)}), true},
        {"joker-three-four", false, false, false, H({J, C(rkThree), C(rkFour)}), true},
        {"joker-two-three", false, false, false, H({J, C(rkTwo), C(rkThree)}), false},
        {"queen-king-ace in Rommé", false, false, false, H({C(rkQueen), C(rkKing), C(rkAce)}), true},
        {"queen-king-ace in Gin Rummy", true, false, false, H({C(rkQueen), C(rkKing), C(rkAce)}), false},
        {"ace-two-three in Gin Rummy", true, false, false, H({C(rkAce), C(rkTwo), C(rkThree)}), true},
        {"king-ace-two without corners", false, false, false, H({C(rkKing), C(rkAce), C(rkTwo)}), false},
        {"king-ace-two round the corner", false, true, false, H({C(rkKing), C(rkAce), C(rkTwo)}), true},
        {"king-joker-two round the corner", false, true, false, H({C(rkKing), J, C(rkTwo)}), true},
        {"ace-joker at the end (clubs)", false, false, false, H({C(rkQueen), C(rkKing), C(rkAce), J}), false},
        {"ace-joker at the end (hearts)", false, false, false,
         H({C(rkQueen, suHearts), C(rkKing, suHearts), C(rkAce, suHearts), J}), false},
        {"ace-joker at the end round the corner", false, true, false, H({C(rkQueen), C(rkKing), C(rkAce), J}), true},
        {"five-joker-six", false, false, false, H({C(rkFive), J, C(rkSix)}), true},
        {"five-joker-seven", false, false, false, H({C(rkFive), J, C(rkSeven)}), true},
        {"five-joker-eight", false, false, false, H({C(rkFive), J, C(rkEight)}), false},
        {"a run of two suits", false, false, false, H({C(rkFive), C(rkSix, suHearts), C(rkSeven)}), false},
        {"four sevens", false, false, false,
         H({C(rkSeven, 1), C(rkSeven, 2), C(rkSeven, 3), C(rkSeven, 4)}), true},
        {"five sevens", false, false, false,
         H({C(rkSeven, 1), C(rkSeven, 2), C(rkSeven, 3), C(rkSeven, 4), C(rkSeven, 1)}), false},
        {"five sevens with doubled suits", false, false, true,
         H({C(rkSeven, 1), C(rkSeven, 2), C(rkSeven, 3), C(rkSeven, 4), C(rkSeven, 1)}), true},
        {"two identical cards", false, false, false, H({C(rkNine, 1), C(rkNine, 1), C(rkNine, 2)}), false},
        {"two identical cards with doubled suits", false, false, true, H({C(rkNine, 1), C(rkNine, 1), C(rkNine, 2)}),
         true},
        {"a set with a joker", false, false, false, H({C(rkNine, 1), J, C(rkNine, 2)}), true},
        {"two jokers", false, false, false, H({C(rkNine, 1), J, J}), false},
        {"two cards", false, false, false, H({C(rkNine, 1), C(rkNine, 2)}), false},
    };
    for (const MeldCase& c : cases) {
        Reset(c.gin);
        RommeOpt().cornerRuns = c.corner;
        RommeOpt().doubledSuits = c.doubled;
        RommeBuildOrderTables();
        EXPECT_EQ(isset(c.cards, 1, false, true), c.valid) << c.what;
    }
}

TEST_F(RommeTest, CardValuesAndRunPositions) {
    RommeOpt().jokerValue = 25;
    EXPECT_EQ(RommeCardValue(C(rkTwo)), 5);
    EXPECT_EQ(RommeCardValue(C(rkNine)), 5);
    EXPECT_EQ(RommeCardValue(C(rkTen)), 10);
    EXPECT_EQ(RommeCardValue(C(rkAce)), 15);
    EXPECT_EQ(RommeCardValue(kJoker), 25);
    EXPECT_EQ(RommeCardValue(TKarte()), 0);
    EXPECT_EQ(RommeRunPosition(C(rkTwo, 1)), 40);
    EXPECT_EQ(RommeRunPosition(C(rkAce, 1)), 52);
    EXPECT_EQ(RommeRunPosition(C(rkTwo, 4)), 1);
    EXPECT_EQ(RommeRunPosition(kJoker), 53);
    Gin();
    EXPECT_EQ(RommeCardValue(C(rkSeven)), 7);
    EXPECT_EQ(RommeCardValue(C(rkAce)), 1);
    EXPECT_EQ(RommeCardValue(C(rkKing)), 10);
    // The Gin ace lies right below the two of its suit, never on the king of the next suit.
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(RommeRunPosition(C(rkAce, s)) + 1, RommeRunPosition(C(rkTwo, s))) << s;
        if (s < 4) {
            EXPECT_NE(RommeRunPosition(C(rkAce, s)), RommeRunPosition(C(rkKing, s + 1))) << s;
        }
    }
    // The hand sorts the ace of hearts next to the two of hearts.
    THand h = H({C(rkKing, suDiamonds), C(rkTwo, suHearts), C(rkAce, suHearts), C(rkThree, suHearts)});
    SortCards0(h, 1, 0, 1);
    EXPECT_EQ(h.k(1).rank, rkKing);
    EXPECT_EQ(h.k(2).rank, rkAce);
    EXPECT_EQ(h.k(3).rank, rkTwo);
}

TEST_F(RommeTest, FirstMeldMinimumCountsTheJokerAtItsValue) {
    RommeOpt().firstMeldMinimum = 40;
    RommeOpt().jokerValue = 25;
    const THand group = H({C(rkSeven, 1), C(rkSeven, 2), kJoker});
    EXPECT_EQ(RommeHandPoints(group), 35);
    EXPECT_FALSE(isset(group, 1, false, false));
    EXPECT_TRUE(isset(group, 1, false, true));
    RommeOpt().jokerValue = 40;
    EXPECT_TRUE(isset(group, 1, false, false));
    RommeOpt().jokerValue = 25;
    // Once the seat has a group on the table the minimum is gone, and it may lay off.
    EXPECT_FALSE(isset(H({C(rkTen, 1), C(rkJack, 1), C(rkQueen, 1)}), 1, true, false));
    LayGroup(1, H({C(rkKing, 1), C(rkKing, 2), C(rkKing, 3), C(rkKing, 4)}));
    EXPECT_TRUE(isset(group, 1, false, false));
    EXPECT_TRUE(isset(H({C(rkTen, 1), C(rkJack, 1), C(rkQueen, 1)}), 1, true, false));
    // Another seat still needs its minimum.
    EXPECT_FALSE(isset(group, 2, false, false));
}

TEST_F(RommeTest, TheTakenDiscardStaysToBeDiscardedLast) {
    // Seat 1 took the nine of hearts; melds of every other card would leave it as the last card.
    SetPile(1, H({C(rkSeven), C(rkEight), C(rkNine), C(rkNine, suHearts)}));
    THand hand;
    RommeSeatHand(1, hand);
    RommeSt().takenDiscard = TKarte{rkNine, suHearts, 4};
    const THand run = H({TKarte{rkSeven, 1, 1}, TKarte{rkEight, 1, 2}, TKarte{rkNine, 1, 3}});
    EXPECT_FALSE(RommeMeldLeavesDiscard(hand, run));
    RommeSt().takenDiscard = TKarte();
    EXPECT_TRUE(RommeMeldLeavesDiscard(hand, run));
    // Laying every card is never allowed in Rommé.
    EXPECT_FALSE(RommeMeldLeavesDiscard(run, run));
    EXPECT_FALSE(RommeEnoughLeft(0));
    EXPECT_FALSE(RommeEnoughLeft(-1));
    // The taken card may not be discarded; a second copy of it with another number may.
    SetPile(1, H({C(rkSeven), C(rkNine, suHearts), C(rkNine, suHearts)}));
    RommeSt().takenDiscard = TKarte{rkNine, suHearts, 3};
    EXPECT_TRUE(romme::CardSelectable(TKarte{rkSeven, 1, 1}));
    EXPECT_TRUE(romme::CardSelectable(TKarte{rkNine, suHearts, 2}));
    EXPECT_FALSE(romme::CardSelectable(TKarte{rkNine, suHearts, 3}));
    SetPile(1, H({C(rkSeven), C(rkNine, suHearts)}));
    RommeSt().takenDiscard = TKarte{rkNine, suHearts, 2};
    EXPECT_FALSE(romme::CardSelectable(TKarte{rkNine, suHearts, 2}));
    THand discardable;
    RommeDiscardableCards(discardable);
    ASSERT_EQ(discardable.anz, 1);
    EXPECT_EQ(discardable.k(1).rank, rkSeven);
    // While the lay-out buttons are shown every card may be chosen.
    cg.gs.prompt.selectionMode = 1;
    EXPECT_TRUE(romme::CardSelectable(TKarte{rkNine, suHearts, 2}));
    // In Gin Rummy a hand may be melded completely.
    Gin();
    EXPECT_TRUE(RommeMeldLeavesDiscard(run, run));
}

struct ArrangeCase {
    const char* what;
    bool corner;
    THand hand;
    std::initializer_list<int> raised;
    THand expected;
};

TEST_F(RommeTest, ArrangeSelectionCases) {
    const ArrangeCase cases[] = {
        {"ace low", false, H({C(rkThree), C(rkAce), C(rkTwo), C(rkKing, 2)}), {1, 2, 3},
         H({C(rkAce), C(rkTwo), C(rkThree)})},
        {"corner rotation", true, H({C(rkAce), C(rkTwo), C(rkKing)}), {1, 2, 3},
         H({C(rkKing), C(rkAce), C(rkTwo)})},
        {"joker into the gap", false, H({kJoker, C(rkSeven), C(rkFive)}), {1, 2, 3},
         H({C(rkFive), kJoker, C(rkSeven)})},
        {"joker at the end", false, H({C(rkSix), kJoker, C(rkFive)}), {1, 2, 3},
         H({C(rkFive), C(rkSix), kJoker})},
        {"a set in suit order", false, H({C(rkTen, 4), C(rkTen, 1), C(rkTen, 2)}), {1, 2, 3},
         H({C(rkTen, 4), C(rkTen, 2), C(rkTen, 1)})},
    };
    for (const ArrangeCase& c : cases) {
        Reset(false);
        RommeOpt().cornerRuns = c.corner;
        RommeBuildOrderTables();
        SetPile(1, c.hand);
        Raise(c.raised);
        THand out;
        RommeArrangeSelection(out);
        ASSERT_EQ(out.anz, c.expected.anz) << c.what;
        for (int i = 1; i <= out.anz; ++i) {
            EXPECT_TRUE(ksame(out.k(i), c.expected.k(i))) << c.what << " at " << i;
            // Each card names its slot.
            EXPECT_TRUE(ksame(TablePile(1).slot(out.k(i).hi).karte, out.k(i))) << c.what;
        }
        EXPECT_TRUE(isset(out, 1, false, true)) << c.what;
    }
}

TEST_F(RommeTest, GinDeadwoodAndTheKnockTest) {
    Gin();
    // Three melds, a king and a two.
    SetPile(1, H({C(rkTwo), C(rkThree), C(rkFour), C(rkFive, 2), C(rkFive, 3), C(rkFive, 4), C(rkNine, 1),
                  C(rkNine, 2), C(rkNine, 3), C(rkKing, 2), C(rkTwo, 4)}));
    EXPECT_EQ(GinDeadwood(H({C(rkKing), C(rkTwo)}), true), 12);
    EXPECT_EQ(GinDeadwood(H({C(rkKing), C(rkTwo)}), false), 2);
    GinBestMelds(0);
    EXPECT_EQ(RommeHandPoints(RommeSt().ginDeadwoodHand), 12);
    EXPECT_EQ(GinDeadwood(RommeSt().ginDeadwoodHand, false), 2);

    TRommeState& st = RommeSt();
    st.knocked = 1;
    st.knocker = 1;
    RommeRefreshHand();
    // Without the king 2 points stay; without the two 10; without a nine the set breaks.
    EXPECT_TRUE(GinCardSelectable(TKarte{rkKing, 2, 10}));
    EXPECT_TRUE(GinCardSelectable(TKarte{rkTwo, 4, 11}));
    EXPECT_FALSE(GinCardSelectable(TKarte{rkNine, 1, 7}));
    EXPECT_EQ(st.deadwoodCache[10], 2);
    EXPECT_EQ(st.deadwoodCache[11], 10);
    st.knockLimit = 1;
    EXPECT_FALSE(GinCardSelectable(TKarte{rkKing, 2, 10}));
    st.knockLimit = 10;
    // The cache holds until the refresh clears it.
    TablePile(1).slot(1).karte = C(rkQueen, 4);
    EXPECT_TRUE(GinCardSelectable(TKarte{rkKing, 2, 10}));
    RommeRefreshHand();
    EXPECT_EQ(st.deadwoodCache[10], -1);
    EXPECT_FALSE(GinCardSelectable(TKarte{rkKing, 2, 10}));
    // After the knocker's discard every card may be chosen again.
    st.knockFinal = 1;
    EXPECT_TRUE(GinCardSelectable(TKarte{rkNine, 1, 7}));
}

// Every entry of the search uses cards of the hand only, each card once, and its first meld is valid.
void ExpectEntriesFromHand(const THand& hand) {
    const TZugbuffer& b = Zugbuffer();
    for (int e = 1; e <= b.count; ++e) {
        const TZugEntry& entry = b.entries[e];
        THand rest = hand;
        for (int r = 0; r <= entry.last; ++r) {
            THand cards;
            handfrom64(entry.records[r].cards, cards);
            for (int i = 1; i <= cards.anz; ++i) {
                int at = 0;
                for (int j = 1; j <= rest.anz && at == 0; ++j)
                    if (ksame(rest.k(j), cards.k(i)))
                        at = j;
                ASSERT_GT(at, 0) << "entry " << e << " record " << r << " uses a card twice or from outside";
                handdelat(rest, at);
            }
        }
        THand first;
        handfrom64(entry.records[0].cards, first);
        if (entry.records[0].kind == 0) {
            EXPECT_TRUE(isset(first, 0, false, false)) << "entry " << e;
        }
    }
}

TEST_F(RommeTest, SearchEntriesUseTheHandsCards) {
    RommeOpt().firstMeldMinimum = 0;
    const THand hand = H({C(rkFive), C(rkSix), C(rkSeven), C(rkEight), C(rkEight, 2), C(rkEight, 3), kJoker,
                          C(rkKing, 4), C(rkQueen, 4), C(rkAce, 2)});
    RommeSearchMelds(hand, 8);
    EXPECT_GT(Zugbuffer().count, 5);
    ExpectEntriesFromHand(hand);
    // With a group on the table the seat's lay-offs join the chains.
    LayGroup(1, H({C(rkNine, 2), C(rkTen, 2), C(rkJack, 2)}));
    RommeSearchMelds(hand, 8);
    bool layOff = false;
    for (int e = 1; e <= Zugbuffer().count; ++e)
        layOff = layOff || Zugbuffer().entries[e].records[0].kind == 1;
    EXPECT_TRUE(layOff);
    ExpectEntriesFromHand(hand);
    // One-meld entries: no chains.
    RommeSearchSingle(hand);
    for (int e = 1; e <= Zugbuffer().count; ++e)
        EXPECT_EQ(Zugbuffer().entries[e].last, 0);
}

// The lay-off test answers without building the trial groups when the card can make neither a set
// nor a run with the group: its answer must stay the meld test's on each of the three ways (in
// front, behind, in a joker's place), for every card against sets and runs, with and without a
// joker, in Rommé and Gin Rummy, with runs round the corner or not.
TEST_F(RommeTest, TheLayOffWayIsTheMeldTestsAnswer) {
    const TKarte J = kJoker;
    const THand groups[] = {
        H({C(rkFive, 2), C(rkSix, 2), C(rkSeven, 2)}),
        H({C(rkFive, 2), J, C(rkSeven, 2)}),
        H({C(rkFive, 2), C(rkSix, 2), J}),
        H({J, C(rkTwo, 3), C(rkThree, 3)}),
        H({C(rkQueen, 4), C(rkKing, 4), C(rkAce, 4)}),
        H({C(rkAce, 1), C(rkTwo, 1), C(rkThree, 1)}),
        H({C(rkNine, 1), C(rkNine, 2), C(rkNine, 3)}),
        H({C(rkNine, 1), J, C(rkNine, 3)}),
        H({C(rkJack, 1), C(rkJack, 2), C(rkJack, 3), C(rkJack, 4)}),
    };
    // Urgency above 18: a joker is tried like any card.
    RommeUrgency = 19;
    int ways[4] = {};  // answers seen: refused, in front, behind, in a joker's place
    for (const bool gin : {false, true})
        for (const bool corner : {false, true}) {
            Reset(gin);
            RommeOpt().cornerRuns = corner;
            RommeOpt().firstMeldMinimum = 0;
            RommeBuildOrderTables();
            LayGroup(1, H({C(rkTwo, 4), C(rkThree, 4), C(rkFour, 4)}));
            for (const THand& cards : groups) {
                THand64 group;
                handto64(cards, group);
                for (int r = 1; r <= (gin ? 13 : rkJoker); ++r)
                    for (int s = 1; s <= 4; ++s) {
                        if (r == rkJoker && s > 1)
                            continue;
                        const TKarte card = makek(r, s);
                        int expected = 0;
                        THand t = cards;
                        handinsertk(t, card, 1);
                        if (isset(t, 0, true, false)) {
                            expected = 1;
                        } else {
                            t = cards;
                            handaddk(t, card);
                            if (isset(t, 0, true, false)) {
                                expected = 2;
                            } else {
                                for (int i = cards.anz; i >= 1; --i)
                                    if (cards.k(i).rank == rkJoker) {
                                        t = cards;
                                        t.k(i) = card;
                                        expected = isset(t, 0, true, false) ? 3 : 0;
                                        break;
                                    }
                            }
                        }
                        EXPECT_EQ(RommeLayOffWay(group, card), expected)
                            << "card " << r << "/" << s << " on group " << (&cards - groups) << (gin ? " gin" : "")
                            << (corner ? " corner" : "");
                        ++ways[expected];
                    }
            }
        }
    RommeUrgency = 0;
    for (int w = 0; w <= 3; ++w)
        EXPECT_GT(ways[w], 0) << "the cases hold answer " << w;
}

TEST_F(RommeTest, AFullBufferEndsTheSearch) {
    RommeOpt().firstMeldMinimum = 0;
    RommeOpt().decks = 2;
    THand hand;
    for (int s = 1; s <= 4; ++s)
        for (int r : {rkTwo, rkThree, rkFour, rkFive, rkSix, rkSeven, rkEight})
            handaddk(hand, C(r, s));
    handaddk(hand, kJoker);
    RommeSearchMelds(hand, 8);
    EXPECT_EQ(Zugbuffer().count, kZugbufferSize);
    ExpectEntriesFromHand(hand);
}

TEST_F(RommeTest, TheSearchSeesEverySixtyGroupsAndRefusesAFullSide) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    RommeOpt().firstMeldMinimum = 0;
    RommeOpt().doubledSuits = 1;
    RommeOpt().decks = 3;
    // Seats 2 and 3 fill the other sides' 40 groups; seat 2's last one is group 60.
    for (int g = 1; g <= 39; ++g)
        LayGroup(3, H({C(rkKing, 1 + g % 4), C(rkKing, 1 + (g + 1) % 4), C(rkKing, 1 + (g + 2) % 4)}));
    const int last = LayGroup(2, H({C(rkFour, 3), C(rkFive, 3), C(rkSix, 3)}));
    ASSERT_EQ(last, 60);
    cg.gs.akspieler = 2;
    RommeOpt().layOnOthers = 0;
    const THand hand = H({C(rkSeven, 3), C(rkNine), C(rkNine, 2), C(rkNine, 4), C(rkTwo)});
    RommeSearchMelds(hand, 8);
    bool onLast = false;
    for (int e = 1; e <= Zugbuffer().count; ++e) {
        const TRommeMeldRecord& r = Zugbuffer().entries[e].records[0];
        onLast = onLast || (r.kind == 1 && r.group == 60);
    }
    EXPECT_TRUE(onLast);
    ExpectEntriesFromHand(hand);
    // A new meld of seat 2 finds its side full: refused, and said so in the log.
    std::ifstream in(app.protocolFile);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("search group table full"), std::string::npos);
}

TEST_F(RommeTest, ConsistencyFaultsGoToTheLogNotToABox) {
    TempProgramFolder folder;
    TQLXApplication app(false);
    RecordingMessageSink sink;
    EXPECT_EQ(getdif(TKarte(), C(rkTwo), false), 0);
    EXPECT_FALSE(RommeIsRunGroup(H({C(rkTwo), TKarte{0, 1, 0}, C(rkFour)})));
    EXPECT_TRUE(sink.shown.empty());
    std::ifstream in(app.protocolFile);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("error: no valid cards at romme.getdif"), std::string::npos);
}

TEST_F(RommeTest, AFullBufferStopsTheExplorationOfABigHand) {
    // Three card sets of runs and sets in every suit: without the stop the chains of eight melds
    // would be explored long after the buffer is full.
    RommeOpt().firstMeldMinimum = 0;
    RommeOpt().decks = 3;
    RommeOpt().doubledSuits = 1;
    THand hand;
    for (int copy = 1; copy <= 2; ++copy)
        for (int s = 1; s <= 4; ++s)
            for (int r : {rkTwo, rkThree, rkFour, rkFive, rkSix, rkSeven})
                handaddk(hand, C(r, s));
    const auto t0 = std::chrono::steady_clock::now();
    RommeSearchMelds(hand, 8);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(Zugbuffer().count, kZugbufferSize);
    // Without the stop the search runs for minutes; the bound is one of real time, taken times the
    // suite's time scale on a crowded machine.
    EXPECT_LT(seconds, 5.0 * TestTimeScale());
}

}  // namespace
