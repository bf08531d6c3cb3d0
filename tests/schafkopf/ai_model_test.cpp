// The Schafkopf computer player's model of the unseen cards, its card choice and its bidding
// evaluation, on positions laid by hand into the seats' piles.
#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

#include "framework/qlxrandom.h"
#include "games/trick/schafkopfki.h"
#include "games/trick/trumpki.h"
#include "tests/schafkopf/skftest.h"

namespace {

using Cards = std::vector<TKarte>;
constexpr int E = 1, G = 2, H = 3, S = 4;  // Eichel, Gras, Herz, Schellen

class SkfAI : public SchafkopfTest {
protected:
    SkfAI() {
        UseTrumpRules(&SchafkopfTrumpRules());
        for (int s = 1; s <= 4; ++s)
            cg.gs.setup[s].level = 3;
        cg.gs.startSeat = 3;
        cg.gs.akspieler = 1;
        RandSeed(11);
    }
    // Lays the hands into the seats' piles.
    static void Lay(const std::vector<Cards>& hands) {
        for (int seat = 1; seat <= 4; ++seat) {
            TSpieler& p = TablePile(seat);
            p.anzahl = 0;
            for (TKarte c : hands[static_cast<size_t>(seat - 1)]) {
                ++p.anzahl;
                p.slot(p.anzahl).karte = c;
            }
            handsyncfromcards(p);
        }
    }
    // A full deal: seat 1's eight cards, the other 24 dealt to seats 2..4 in deck order.
    static void DealAround(const Cards& first) {
        std::vector<Cards> hands(4);
        hands[0] = first;
        size_t seat = 1;
        for (TKarte c : Deck32()) {
            bool mine = false;
            for (TKarte m : first)
                mine = mine || ksame(m, c);
            if (mine)
                continue;
            if (hands[seat].size() == 8)
                ++seat;
            hands[seat].push_back(c);
        }
        Lay(hands);
    }
    // The trick so far: (seat, card) in play order, and the seat on turn with its playable list.
    static void Trick(std::initializer_list<std::pair<int, TKarte>> cards, int onTurn) {
        SchafkopfState& st = SchafkopfSt();
        handclear(st.trick);
        for (auto [seat, card] : cards) {
            card.hi = static_cast<uint16_t>(seat);
            handaddk(st.trick, card);
        }
        st.trickPos = st.trick.anz + 1;
        cg.gs.akspieler = onTurn;
        THand playable;
        schafkopfplayable(playable);
    }
    static TPlayKnowledge& Known() { return SchafkopfSt().knowledge; }

    // Seat 2 calls the Schellen-Sau, seat 1 evaluates. Seat 3 is known void in trumps, seat 4
    // known to hold the Schellen-Sau.
    static void VoidPosition() {
        Lay({{K(rkAce, E), K(rkTen, E), K(rkSeven, G), K(rkSeven, S)},
             {K(rkQueen, H), K(rkAce, G), K(rkEight, S), K(rkSeven, E)},
             {K(rkKing, E), K(rkEight, E), K(rkNine, G), K(rkNine, S)},
             {K(rkSeven, H), K(rkTen, G), K(rkNine, E), K(rkAce, S)}});
        StartPlay(Game(skgRufspiel, S), 2);
        Trick({}, 1);
        ClearPlayKnowledge(Known());
        Known().seats[2].voids[5] = 1;
        handaddk(Known().seats[3].sureCards, K(rkAce, S));
    }
    // The same game; seat 2 is known void in Gras, seat 3 known to hold the Herz-Unter.
    static void GrasVoidPosition() {
        Lay({{K(rkAce, E), K(rkAce, H), K(rkSeven, G), K(rkSeven, S)},
             {K(rkQueen, H), K(rkKing, E), K(rkEight, S), K(rkSeven, E)},
             {K(rkAce, G), K(rkEight, E), K(rkNine, S), K(rkJack, H)},
             {K(rkSeven, H), K(rkTen, G), K(rkNine, E), K(rkNine, G)}});
        StartPlay(Game(skgRufspiel, S), 2);
        Trick({}, 1);
        ClearPlayKnowledge(Known());
        Known().seats[1].voids[G - 1] = 1;
        handaddk(Known().seats[2].sureCards, K(rkJack, H));
    }
};

TCardQuery ClassAbove(int cls, TKarte ref) {
    TCardQuery q;
    q.kind = 1;
    q.suitClass = cls;
    q.above = 0;
    q.refCard = ref;
    return q;
}

TCardQuery Class(int cls) {
    TCardQuery q;
    q.kind = 1;
    q.suitClass = cls;
    return q;
}

TEST_F(SkfAI, SeatHoldsChanceAtTheEdges) {
    VoidPosition();
    PrepareView(1);
    struct Row {
        const char* what;
        int seat;
        TCardQuery q;
        int mode;
        float expected;
    };
    const Row rows[] = {
        {"void seat, none held", 3, Class(6), 0, 1.0f},
        {"void seat, some held", 3, Class(6), 1, 0.0f},
        {"no higher trump out: some", 2, ClassAbove(6, K(rkQueen, E)), 1, 0.0f},
        {"no higher trump out: none", 2, ClassAbove(6, K(rkQueen, E)), 0, 1.0f},
        {"a sure card", 4, Class(S), 1, 1.0f},
        {"a sure card: holds none", 4, Class(S), 0, 0.0f},
        {"no seat: some", 0, Class(6), 1, 0.0f},
        {"no seat: none", 0, Class(6), 0, 0.0f},
        {"no seat above the table", 5, Class(6), 1, 0.0f},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(SeatHoldsChance(r.seat, r.q, r.mode), r.expected) << r.what;
    // A void seat whose known cards hold a match does hold one.
    handaddk(Known().seats[2].sureCards, K(rkQueen, H));
    PrepareView(1);
    EXPECT_FLOAT_EQ(SeatHoldsChance(3, Class(6), 1), 1.0f);
}

TEST_F(SkfAI, InconsistentKnowledgeEndsTheProductAtZero) {
    VoidPosition();
    // Seats 3 and 4 "surely" hold cards that are seat 1's own: no place is left to them, and the
    // seven unplaced cards outnumber seat 2's four places.
    ClearPlayKnowledge(Known());
    Known().seats[2].sureCards = TablePile(1).hand;
    Known().seats[3].sureCards = TablePile(1).hand;
    PrepareView(1);
    TCardQuery any;
    any.kind = 6;
    const float none = SeatHoldsChance(2, any, 0), some = SeatHoldsChance(2, any, 1);
    EXPECT_TRUE(std::isfinite(none) && std::isfinite(some));
    EXPECT_FLOAT_EQ(none, 0.0f);
    EXPECT_FLOAT_EQ(some, 1.0f);
}

// The counted chance against the frequency over random placements of the unplaced cards that fit
// the knowledge (voids kept, sure cards where they are).
float CountedFrequency(int seat, const TCardQuery& q, int samples) {
    const AiView& v = TrumpAIView();
    const TPlayKnowledge& k = v.knowledge;
    std::vector<TKarte> unplaced(k.unplaced.cards, k.unplaced.cards + k.unplaced.anz);
    std::mt19937 rng(5);
    int hits = 0, taken = 0;
    while (taken < samples) {
        std::shuffle(unplaced.begin(), unplaced.end(), rng);
        size_t at = 0;
        bool fits = true, hit = CountMatches(k.seats[seat - 1].sureCards, q) > 0;
        for (int t = 1; t <= 4 && fits; ++t) {
            if (t == v.me)
                continue;
            const int places = TablePile(t).anzahl - k.seats[t - 1].sureCards.anz;
            for (int i = 0; i < places; ++i, ++at) {
                const TKarte c = unplaced[at];
                if (k.seats[t - 1].voids[SuitClass(c) - 1])
                    fits = false;
                if (t == seat && CardMatches(c, q))
                    hit = true;
            }
        }
        if (!fits)
            continue;
        ++taken;
        hits += hit;
    }
    return static_cast<float>(hits) / static_cast<float>(samples);
}

TEST_F(SkfAI, CountedChancesMatchRandomPlacements) {
    struct Case {
        const char* what;
        std::function<void()> position;
        int seat;
        TCardQuery q;
    };
    const Case cases[] = {
        {"trumps beside a void seat", [this] { VoidPosition(); }, 2, Class(6)},
        {"trumps of the sure-card seat", [this] { VoidPosition(); }, 4, Class(6)},
        {"a trump above the Herz-7", [this] { VoidPosition(); }, 4, ClassAbove(6, K(rkSeven, H))},
        {"Gras beside a void seat", [this] { GrasVoidPosition(); }, 3, Class(G)},
        {"Gras of the other seat", [this] { GrasVoidPosition(); }, 4, Class(G)},
        {"Gras above the 9", [this] { GrasVoidPosition(); }, 4, ClassAbove(G, K(rkNine, G))},
    };
    for (const Case& c : cases) {
        c.position();
        PrepareView(1);
        const float counted = SeatHoldsChance(c.seat, c.q, 1);
        EXPECT_GT(counted, 0.05f) << c.what;
        EXPECT_LT(counted, 0.999f) << c.what;
        EXPECT_NEAR(counted, CountedFrequency(c.seat, c.q, 10000), 0.02) << c.what;
        EXPECT_NEAR(SeatHoldsChance(c.seat, c.q, 0), 1.0f - counted, 1e-5) << c.what;
    }
}

// --- What the played cards reveal ------------------------------------------------------------------
TEST_F(SkfAI, TheMoveHookMarksTheSeatThatDidNotFollow) {
    VoidPosition();
    ClearPlayKnowledge(Known());
    cg.gs.phase = 4;
    MenuButtonMode = 1;
    // Seat 2 leads a trump, seat 3 discards; seat 4 is about to discard too.
    Trick({{2, K(rkQueen, H)}, {3, K(rkNine, G)}}, 4);
    schafkopfki::OnMove(mkPlayCard, 0, 2);  // seat 4's Gras-Zehn
    EXPECT_EQ(Known().seats[2].voids[5], 1);
    for (int cls = 1; cls <= 6; ++cls)
        EXPECT_EQ(Known().seats[3].voids[cls - 1], 0) << "the card about to be played is not examined";
    EXPECT_EQ(Known().seats[1].voids[5], 0) << "the leader";
    // From then on seat 3 is taken to hold no trump.
    Trick({}, 1);
    PrepareView(1);
    EXPECT_EQ(handcountsuit(TrumpAIView().knowledge.seats[2].mayHold, 6), 0);
    EXPECT_FLOAT_EQ(ChanceHolds(3, 6), 0.0f);
    // Cards a seat was known to hold leave its known cards once they lie in the trick.
    handaddk(Known().seats[1].sureCards, K(rkQueen, H));
    Trick({{2, K(rkQueen, H)}}, 3);
    schafkopfki::OnMove(mkPlayCard, 0, 1);
    EXPECT_EQ(Known().seats[1].sureCards.anz, 0);
}

TEST_F(SkfAI, TwoSeatsVoidInASuitLeaveItToTheThird) {
    VoidPosition();
    ClearPlayKnowledge(Known());
    Known().seats[1].voids[E - 1] = 1;
    Known().seats[2].voids[E - 1] = 1;
    PrepareView(1);
    // Seat 4 holds the Eichel-9; seat 3's Eichel are where the knowledge says they cannot be.
    const THand& sure = TrumpAIView().knowledge.seats[3].sureCards;
    for (TKarte c : {K(rkKing, E), K(rkEight, E), K(rkNine, E), K(rkSeven, E)})
        EXPECT_TRUE(handhask(sure, c)) << CardShortName(kto16(c));
    EXPECT_FLOAT_EQ(ChanceVoid(4, E), 0.0f);
}

TEST_F(SkfAI, TheAnnouncerRunsTheCalledSuit) {
    struct Case {
        Cards hand;
        float expected;
    };
    const Case cases[] = {
        // Five Gras out: the called ace will come.
        {{K(rkQueen, E), K(rkQueen, G), K(rkJack, H), K(rkJack, S), K(rkAce, H), K(rkTen, H), K(rkSeven, G),
          K(rkSeven, E)},
         1.0f},
        // Three out, trumps out too.
        {{K(rkQueen, E), K(rkQueen, G), K(rkJack, H), K(rkJack, S), K(rkAce, H), K(rkNine, G), K(rkSeven, G),
          K(rkEight, G)},
         0.8f},
    };
    for (const Case& c : cases) {
        DealAround(c.hand);
        StartPlay(Game(skgRufspiel, G), 1);
        Trick({}, 1);
        PrepareView(1);
        EXPECT_FLOAT_EQ(LeadSafety(K(rkSeven, G)), c.expected);
        // Another seat leading the suit gets no such lift: a higher Gras is out.
        EXPECT_FLOAT_EQ(LeadSafety(K(rkSeven, E)), 0.0f);
    }
}

TEST(SkfAIWeight, IntentWeightAtItsBoundaries) {
    const std::pair<float, int> rows[] = {{1.0f, 120}, {0.976f, 120}, {0.975f, 100}, {0.951f, 100}, {0.95f, 90},
                                          {0.601f, 5}, {0.6f, 3},     {0.526f, 1},   {0.525f, 0},   {0.0f, 0}};
    for (auto [p, w] : rows)
        EXPECT_EQ(IntentWeight(p), w) << p;
}

// Rufspiel on the Gras-Sau of seat 1; seat 4 plays last to a trick seat 2 holds with the Eichel-Sau.
class SkfEvidence : public SkfAI {
protected:
    void SetUp() override {
        // The three cards in the trick have left their seats' hands.
        Lay({{K(rkQueen, E), K(rkJack, E), K(rkAce, H), K(rkTen, H), K(rkKing, H), K(rkSeven, G), K(rkEight, G)},
             {K(rkQueen, G), K(rkJack, G), K(rkNine, H), K(rkAce, G), K(rkTen, G), K(rkKing, G), K(rkNine, G)},
             {K(rkJack, H), K(rkJack, S), K(rkEight, H), K(rkSeven, H), K(rkAce, S), K(rkTen, S), K(rkKing, S)},
             {K(rkTen, E), K(rkNine, E), K(rkQueen, H), K(rkKing, E), K(rkQueen, S), K(rkNine, S), K(rkEight, S),
              K(rkSeven, S)}});
        StartPlay(Game(skgRufspiel, G), 1);
        Trick({{1, K(rkSeven, E)}, {2, K(rkAce, E)}, {3, K(rkEight, E)}}, 4);
    }
    static int Evidence(int view, int a, int b) { return SchafkopfSt().views[view].partei_evt[a - 1][b - 1]; }
};

TEST_F(SkfEvidence, AFullCardOntoAnotherSeatsTrickCounts) {
    ASSERT_FALSE(schafkopfpartyfixed());
    UpdateIntentEvidence(K(rkTen, E));
    // Seat 4 knows it had the Eichel-9 to give instead; view 0 sees the trick as the mover does.
    EXPECT_EQ(Evidence(4, 4, 2), 120);
    EXPECT_EQ(Evidence(0, 4, 2), 120);
    EXPECT_EQ(Evidence(4, 4, 3), 0) << "only the expected taker";
}

TEST_F(SkfEvidence, NoEvidenceFromAnOwnTrickOrACheapCard) {
    struct Case {
        const char* what;
        TKarte card;
    };
    const Case cases[] = {{"a cheap card", K(rkNine, E)}, {"a trump that takes the trick", K(rkQueen, H)}};
    for (const Case& c : cases) {
        for (TParteiView& v : SchafkopfSt().views)
            std::fill(&v.partei_evt[0][0], &v.partei_evt[0][0] + 16, 0);
        UpdateIntentEvidence(c.card);
        for (int v = 0; v <= 4; ++v)
            for (int b = 1; b <= 4; ++b)
                EXPECT_EQ(Evidence(v, 4, b), 0) << c.what << " view " << v;
    }
}

TEST_F(SkfEvidence, EvidenceAgainstKnownPartiesIsCleaned) {
    SchafkopfState& st = SchafkopfSt();
    st.views[0].known[1] = skpDeclarer;  // seat 2
    st.views[0].known[3] = skpOther;     // seat 4
    st.views[0].known[2] = skpOther;     // seat 3
    for (int v = 1; v <= 4; ++v) {
        st.views[v].partei_evt[3][1] = 50;   // seat 4 for seat 2: they differ
        st.views[v].partei_evt[3][2] = -30;  // seat 4 against seat 3: they are one party
    }
    UpdateIntentEvidence(K(rkNine, E));
    for (int v = 1; v <= 4; ++v) {
        EXPECT_EQ(Evidence(v, 4, 2), 0) << v;
        EXPECT_EQ(Evidence(v, 4, 3), 0) << v;
    }
}

// --- The card choice ------------------------------------------------------------------------------
// Schellen-Solo of seat 2; seats 1, 3 and 4 play together. Seat 4 plays last.
class SkfChoice : public SkfAI {
protected:
    void LastToTrick(TKarte lead, TKarte second, TKarte third) {
        Lay({{K(rkSeven, G)}, {K(rkAce, S)}, {K(rkEight, G)}, {K(rkTen, E), K(rkNine, E)}});
        StartPlay(Game(skgFarbsolo, S), 2);
        Trick({{1, lead}, {2, second}, {3, third}}, 4);
    }
};

TEST_F(SkfChoice, ValueOntoTheOwnTrickTheCheapestOntoTheirs) {
    struct Case {
        const char* what;
        TKarte lead, second;
        TKarte expected;
    };
    const Case cases[] = {
        {"the own party takes it", K(rkAce, E), K(rkSeven, E), K(rkTen, E)},
        {"the lone player takes it", K(rkSeven, E), K(rkAce, E), K(rkNine, E)},
    };
    for (const Case& c : cases) {
        LastToTrick(c.lead, c.second, K(rkEight, E));
        PrepareView(0);
        EXPECT_TRUE(ksame(ChooseCard(), c.expected)) << c.what;
    }
}

TEST_F(SkfChoice, LevelOnePlaysAtRandomAboutOneTimeInSeven) {
    int dear = 0, trials = 2000;
    for (int level : {3, 1}) {
        cg.gs.setup[4].level = level;
        dear = 0;
        for (int i = 0; i < trials; ++i) {
            LastToTrick(K(rkSeven, E), K(rkAce, E), K(rkEight, E));
            PrepareView(0);
            dear += ksame(ChooseCard(), K(rkTen, E));
        }
        if (level == 3) {
            EXPECT_EQ(dear, 0);
        }
    }
    // Three in ten scored decisions are random, half of them the Zehn.
    EXPECT_NEAR(static_cast<double>(dear) / trials, 0.15, 0.04);
}

TEST_F(SkfAI, TheBettelPlayerDucks) {
    Lay({{K(rkEight, H), K(rkKing, H), K(rkSeven, E)},
         {K(rkQueen, H), K(rkNine, G), K(rkEight, E)},
         {K(rkSeven, H), K(rkTen, G), K(rkNine, E)},
         {K(rkTen, S), K(rkAce, G), K(rkAce, E)}});
    StartPlay(Game(skgBettel), 1);
    Trick({{4, K(rkNine, H)}}, 1);
    PrepareView(0);
    EXPECT_TRUE(ksame(ChooseCard(), K(rkEight, H)));
}

TEST_F(SkfAI, TheLonePlayerPullsTrumpsWhenHeHoldsEnough) {
    // Five trumps against nine: he pulls.
    DealAround({K(rkQueen, H), K(rkQueen, S), K(rkJack, G), K(rkNine, H), K(rkEight, H), K(rkSeven, E), K(rkSeven, G),
                K(rkSeven, S)});
    StartPlay(Game(skgFarbsolo, H), 1);
    Trick({}, 1);
    PrepareView(0);
    EXPECT_TRUE(schafkopftrumpf(ChooseCard()));
    // Two trumps against six: he leads his cheapest side card.
    Lay({{K(rkNine, H), K(rkEight, H), K(rkSeven, E), K(rkSeven, G)},
         {K(rkQueen, E), K(rkQueen, G), K(rkAce, E), K(rkTen, E)},
         {K(rkJack, E), K(rkJack, G), K(rkAce, G), K(rkTen, G)},
         {K(rkAce, H), K(rkTen, H), K(rkAce, S), K(rkTen, S)}});
    Trick({}, 1);
    PrepareView(0);
    EXPECT_FALSE(schafkopftrumpf(ChooseCard()));
}

TEST_F(SkfAI, ASingleCandidateIsPlayedOnEveryPath) {
    struct Case {
        const char* what;
        int game, announcer, level;
        std::initializer_list<std::pair<int, TKarte>> trick;
    };
    const Case cases[] = {
        {"lead, level 1", skgRufspiel, 2, 1, {}},
        {"lead, level 3", skgRufspiel, 2, 3, {}},
        {"the lone player leads", skgFarbsolo, 1, 3, {}},
        {"follow", skgRufspiel, 2, 3, {{3, K(rkSeven, S)}, {4, K(rkEight, S)}}},
        {"Bettel", skgBettel, 2, 3, {}},
        {"Ramsch", skgRamsch, 0, 2, {{4, K(rkSeven, S)}}},
    };
    for (const Case& c : cases) {
        DealAround({K(rkQueen, H), K(rkQueen, S), K(rkJack, G), K(rkNine, H), K(rkEight, H), K(rkSeven, E),
                    K(rkSeven, G), K(rkNine, S)});
        StartPlay(Game(c.game, c.game == skgRufspiel ? E : c.game == skgFarbsolo ? H : 0), c.announcer);
        cg.gs.setup[1].level = c.level;
        Trick(c.trick, 1);
        SchafkopfState& st = SchafkopfSt();
        handclear(st.playable);
        handaddk(st.playable, K(rkNine, S));
        PrepareView(0);
        EXPECT_TRUE(ksame(ChooseCard(), K(rkNine, S))) << c.what;
    }
}

// --- The bidding evaluation ----------------------------------------------------------------------
TEST_F(SkfAI, TheWholeTrumpListIsWorthAHundred) {
    DealAround({K(rkJack, E), K(rkJack, G), K(rkJack, H), K(rkJack, S), K(rkSeven, E), K(rkSeven, G), K(rkSeven, H),
                K(rkSeven, S)});
    SchafkopfSt().current = Game(skgWenz);
    schafkopfbuildtrumps();
    PrepareView(1);
    // Four trumps in eight cards: twice the quarter, so times 1.4.
    EXPECT_EQ(TrumpStrength(TablePile(1).hand), 140);
}

TEST_F(SkfAI, BiddingChoosesTheBestGameItMayAnnounce) {
    struct Case {
        const char* what;
        Cards hand;
        bool sie;
        int type, suit;
    };
    const Case cases[] = {
        {"a perfect Bettel",
         {K(rkSeven, E), K(rkEight, E), K(rkSeven, G), K(rkEight, G), K(rkSeven, H), K(rkEight, H), K(rkSeven, S),
          K(rkEight, S)},
         true,
         skgBettel,
         0},
        {"Rufspiel only on the Gras-Sau: the Eichel-Sau is held, Schellen lacking, Herz never",
         {K(rkQueen, E), K(rkQueen, G), K(rkJack, H), K(rkJack, S), K(rkKing, H), K(rkAce, E), K(rkSeven, G),
          K(rkSeven, H)},
         true,
         skgRufspiel,
         G},
        {"equal suit games: the first suit tried",
         {K(rkQueen, E), K(rkQueen, G), K(rkJack, E), K(rkJack, G), K(rkAce, E), K(rkAce, G), K(rkTen, E), K(rkTen, G)},
         true,
         skgFarbwenz,
         E},
        {"the Sie hand",
         {K(rkQueen, E), K(rkQueen, G), K(rkQueen, H), K(rkQueen, S), K(rkJack, E), K(rkJack, G), K(rkJack, H),
          K(rkJack, S)},
         true,
         skgSie,
         0},
    };
    for (const Case& c : cases) {
        DealAround(c.hand);
        SchafkopfSt().options.sie = c.sie;
        EvaluateBidding(1);
        const SchafkopfGameChoice& d = SchafkopfSt().plans[0].desired;
        EXPECT_EQ(d.type, c.type) << c.what;
        EXPECT_EQ(d.suit, c.suit) << c.what;
        EXPECT_EQ(SchafkopfSt().current.type, skgNone) << "the current game is set back";
    }
    // Without the switch the Sie hand plays something else.
    SchafkopfSt().options.sie = false;
    EvaluateBidding(1);
    EXPECT_NE(SchafkopfSt().plans[0].desired.type, skgSie);
    // A Bettel is no Tout and has no levels.
    DealAround(cases[0].hand);
    EvaluateBidding(1);
    EXPECT_EQ(SchafkopfSt().plans[0].desired.tout, 0);
    for (int suit = 0; suit <= 4; ++suit)
        EXPECT_EQ(SchafkopfSt().plans[0].declarer[skgBettel - 1][suit], 0);
}

TEST_F(SkfAI, TheLastSeatsLowerTheirBarBeforeARamsch) {
    struct Row {
        int seat, level, bidders;
        bool ramsch;
        int w, c;
    };
    // The starting seat (3) is asked last, the third after it (2) last but one.
    const Row rows[] = {
        {3, 3, 0, true, 54, 126}, {2, 3, 0, true, 55, 127}, {1, 3, 0, true, 56, 128},
        {3, 2, 0, true, 56, 128}, {3, 3, 1, true, 56, 128}, {3, 3, 0, false, 56, 130},
    };
    for (const Row& r : rows) {
        cg.gs.setup[r.seat].level = r.level;
        SchafkopfSt().bidders = r.bidders;
        SchafkopfSt().options.ramsch = r.ramsch;
        const TSchafkopfBidLimits t = SchafkopfBidLimits(r.seat);
        EXPECT_EQ(t.w, r.w) << r.seat << "/" << r.level;
        EXPECT_EQ(t.v, r.w) << r.seat << "/" << r.level;
        EXPECT_EQ(t.c, r.c) << r.seat << "/" << r.level;
        cg.gs.setup[r.seat].level = 3;
    }
}

}  // namespace
