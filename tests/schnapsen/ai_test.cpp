// The Schnapsen computer player: the search on positions laid out on the table (what it knows at
// each level, its options, its evaluation, its slices and its pool), the turn with its look-ahead
// on the pointed card, and its endgame against an exhaustive solver written here from the rules.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "framework/qlxrandom.h"
#include "games/trick/schnapsenki.h"
#include "tests/schnapsen/snptest.h"
#include "tests/support/snpfollow.h"

namespace {

// Dealt by seat 2 (seat 1 leads). Seat 1: the jack of hearts, queen and king of spades, ace and
// ten of clubs; seat 2: king, queen and ace of diamonds, queen and jack of clubs; trump: the ace
// of hearts. Dealt by seat 1 the hands change places.
const std::initializer_list<TKarte> kDeal = {
    K(rkJack, suHearts), K(rkQueen, suSpades), K(rkKing, suSpades), K(rkKing, suDiamonds), K(rkQueen, suDiamonds),
    K(rkAce, suDiamonds), K(rkAce, suHearts), K(rkAce, suClubs), K(rkTen, suClubs), K(rkQueen, suClubs),
    K(rkJack, suClubs), K(rkQueen, suHearts), K(rkKing, suHearts), K(rkTen, suHearts), K(rkJack, suDiamonds),
    K(rkTen, suDiamonds), K(rkKing, suClubs), K(rkJack, suSpades), K(rkTen, suSpades), K(rkAce, suSpades)};

void SetPile(int pile, const std::vector<TKarte>& cards) {
    TSpieler& p = spi(pile);
    p.anzahl = static_cast<int>(cards.size());
    for (int i = 1; i <= p.anzahl; ++i)
        p.slot(i).karte = cards[static_cast<size_t>(i - 1)];
}

std::vector<TKarte> Deck(bool sixtySix) {
    std::vector<TKarte> d;
    for (int r = sixtySix ? rkNine : rkJack; r <= rkAce; ++r)
        for (int s = 1; s <= 4; ++s)
            d.push_back(K(r, s));
    return d;
}

int Augen(TKarte c) {
    return SchnapsenCardPoints(c.rank);
}

// --- The exhaustive solver ------------------------------------------------------------------------
// An endgame with the talon closed or used up, played out by the rules: follow suit with a higher
// card if possible, else follow, else trump; a led queen or king with its partner in the hand
// announces 20 (40 in trumps); marriages count once the seat has won a trick; 66 wins at once; a
// closer who does not reach 66 loses; otherwise the last trick wins.
struct TEndgame {
    std::vector<TKarte> hand[2];
    int tricks[2] = {};
    int marriages[2] = {};
    TKarte led;
    bool hasLed = false;
    int toMove = 1;
    int closer = 0;
    int trump = 0;
};

bool Follows(const std::vector<TKarte>& hand, TKarte card, TKarte led, int trump) {
    return SnpStrictFollowAllowed(card, led, hand, trump);
}

bool Reached(const TEndgame& g, int seat) {
    const int t = g.tricks[seat - 1];
    return t > 0 && t + g.marriages[seat - 1] >= 66;
}

// Plays card i of the seat on turn; the winner of the game when this decides it, else 0.
int PlayOut(TEndgame& g, size_t i) {
    const int seat = g.toMove;
    std::vector<TKarte>& hand = g.hand[seat - 1];
    const TKarte card = hand[i];
    hand.erase(hand.begin() + static_cast<long>(i));
    if (!g.hasLed) {
        if (card.rank == rkQueen || card.rank == rkKing) {
            const int partner = card.rank == rkQueen ? rkKing : rkQueen;
            for (TKarte k : hand)
                if (k.rank == partner && k.suit == card.suit)
                    g.marriages[seat - 1] += card.suit == g.trump ? 40 : 20;
        }
        if (Reached(g, seat))
            return seat;
        g.led = card;
        g.hasLed = true;
        g.toMove = seat % 2 + 1;
        return 0;
    }
    const bool secondWins =
        (card.suit == g.led.suit && card.rank > g.led.rank) || (card.suit == g.trump && g.led.suit != g.trump);
    const int w = secondWins ? seat : seat % 2 + 1;
    g.tricks[w - 1] += Augen(card) + Augen(g.led);
    g.hasLed = false;
    g.toMove = w;
    if (Reached(g, w))
        return w;
    if (g.hand[0].empty() && g.hand[1].empty())
        return g.closer != 0 ? g.closer % 2 + 1 : w;
    return 0;
}

// The winner with best play on both sides.
int Solve(const TEndgame& g) {
    const int seat = g.toMove;
    const std::vector<TKarte>& hand = g.hand[seat - 1];
    for (size_t i = 0; i < hand.size(); ++i) {
        if (g.hasLed && !Follows(hand, hand[i], g.led, g.trump))
            continue;
        TEndgame next = g;
        int w = PlayOut(next, i);
        if (w == 0)
            w = Solve(next);
        if (w == seat)
            return seat;
    }
    return seat % 2 + 1;
}

class SchnapsenAI : public SchnapsenTableTest {
protected:
    SchnapsenAI() {
        SchnapsenAIServices().FrameRate = [] { return 60.0; };
        SchnapsenAIServices().DebugTexts = [] { return false; };
        SchnapsenAIReset();
    }
    ~SchnapsenAI() override {
        SchnapsenAIServices() = TSchnapsenAIServices();
        SchnapsenAIReset();
    }

    // Lays an endgame out on the table, the seat on turn searching at `level`.
    static void LayOut(const TEndgame& g, bool sixtySix, const std::vector<TKarte>& talon,
                       const std::vector<TKarte> won[2], int level) {
        cg.gameType = gtSchnapsen;
        cg.gs.phase = 4;
        cg.gs.akspieler = g.toMove;
        cg.gs.setup[1].level = level;
        cg.gs.setup[2].level = level;
        SchnapsenState& st = SchnapsenSt();
        st.variant = sixtySix;
        st.trumpSuit = g.trump;
        st.strict = 1;
        st.closed = g.closer != 0;
        st.closer = g.closer;
        st.closingAllowed = 1;
        st.lookAheadSeat = 0;
        st.lookAheadCard = 0;
        for (int s = 1; s <= 2; ++s) {
            SetPile(s, g.hand[s - 1]);
            SetPile(s + 6, won[s - 1]);
            st.marriagePoints[s - 1] = g.marriages[s - 1];
        }
        SetPile(kSnpTalon, talon);
        SetPile(kSnpTrump, {});
        SetPile(kSnpTrick, g.hasLed ? std::vector<TKarte>{g.led} : std::vector<TKarte>{});
    }

    // A search from the table to its end, at most `slices` slices.
    static tBaumBuilder& Search(int slices = 5000) {
        tBaumBuilder& pool = *SchnapsenAIPool();
        SchnapsenAIReset();
        pool.timeLimit = 200;
        pool.nodeLimit = kBaumNodeLimit;
        BaumStartSearch(pool, SchnapsenSt().variant ? 8 : 10);
        for (int i = 0; i < slices && pool.state != bsDone; ++i)
            BaumSearchSlice(pool);
        return pool;
    }
    // The card of the root's best child, rank 0 when there is none.
    static TKarte BestCard(const tBaumBuilder& pool) {
        BaumNode best;
        BaumBestChild(pool, best);
        const BaumState& root = pool.rootState();
        if (best.index < 0 || best.move == 0 || best.move > root.hands[root.toMove - 1].anz)
            return TKarte();
        const TKarte16 c = root.hands[root.toMove - 1].cards[best.move - 1];
        return K(c.rank, c.suit);
    }
    static std::vector<int> ChildMoves(const tBaumBuilder& pool) {
        std::vector<int> moves;
        const BaumNode& root = pool.nodes[0];
        for (int k = 0; k < root.childCount; ++k)
            moves.push_back(pool.nodes[root.firstChild + k].move);
        return moves;
    }
    static std::vector<TKarte> Cards(const BaumHand& h) {
        std::vector<TKarte> v;
        for (int i = 0; i < h.anz; ++i)
            v.push_back(K(h.cards[i].rank, h.cards[i].suit));
        return v;
    }
    static std::vector<TKarte> PileCards(int pile) {
        std::vector<TKarte> v;
        for (int i = 1; i <= spi(pile).anzahl; ++i)
            v.push_back(K(spi(pile).slot(i).karte.rank, spi(pile).slot(i).karte.suit));
        return v;
    }
    static std::vector<int> Sorted(const std::vector<TKarte>& v) {
        std::vector<int> codes;
        for (TKarte c : v)
            codes.push_back(c.rank * 10 + c.suit);
        std::sort(codes.begin(), codes.end());
        return codes;
    }

    // A random endgame: the talon closed (by a random seat) or used up, hands of 1..`maxHand`
    // cards, the seat on turn leading or following, points that have not yet decided the game.
    static TEndgame RandomEndgame(std::mt19937& rng, bool sixtySix, bool closed, int maxHand,
                                  std::vector<TKarte>& talon, std::vector<TKarte> won[2]) {
        for (;;) {
            std::vector<TKarte> deck = Deck(sixtySix);
            std::shuffle(deck.begin(), deck.end(), rng);
            TEndgame g;
            g.trump = static_cast<int>(rng() % 4) + 1;
            g.toMove = static_cast<int>(rng() % 2) + 1;
            const int n = static_cast<int>(rng() % static_cast<unsigned>(maxHand)) + 1;
            g.hasLed = rng() % 2 == 0;
            const int other = g.toMove % 2 + 1;
            size_t at = 0;
            for (int i = 0; i < n; ++i)
                g.hand[g.toMove - 1].push_back(deck[at++]);
            for (int i = 0; i < (g.hasLed ? n - 1 : n); ++i)
                g.hand[other - 1].push_back(deck[at++]);
            if (g.hasLed)
                g.led = deck[at++];
            talon.clear();
            if (closed) {
                g.closer = static_cast<int>(rng() % 2) + 1;
                const size_t t = 1 + rng() % std::min<size_t>(8, deck.size() - at - 2);
                for (size_t i = 0; i < t; ++i)
                    talon.push_back(deck[at++]);
            }
            won[0].clear();
            won[1].clear();
            for (; at < deck.size(); ++at)
                won[rng() % 2].push_back(deck[at]);
            bool fine = true;
            for (int s = 0; s < 2; ++s) {
                for (TKarte c : won[s])
                    g.tricks[s] += Augen(c);
                static const int kMarriages[4] = {0, 0, 20, 40};
                g.marriages[s] = g.tricks[s] > 0 ? kMarriages[rng() % 4] : 0;
                fine = fine && g.tricks[s] + g.marriages[s] < 66;
            }
            if (fine)
                return g;
        }
    }

    // A match dealt from kDeal with seat 2 at `level`, run to the first prompt.
    void Deal(int dealer, int level) {
        StartMatch(gtSchnapsen, dealer, kDeal);
        cg.gs.setup[2].level = level;
        ASSERT_GT(RunToPrompt(), 0);
    }
    // Lets the look-ahead run frame by frame until it ends.
    static void RunLookAhead() {
        for (int i = 0; i < 1000 && SchnapsenAISearchPending() && !SchnapsenAISearchDone(); ++i)
            SchnapsenAIFrame();
    }
    // Computer calls until a move is submitted; false when none comes.
    static bool RunComputerMove(int calls = 1000) {
        for (int i = 0; i < calls && cg.gs.promptState == psAwaiting; ++i)
            schnapsenki::AIMove();
        return cg.gs.promptState != psAwaiting;
    }
    std::string Protocol() const {
        std::ifstream in(app.protocolFile);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// --- The search -----------------------------------------------------------------------------------
TEST_F(SchnapsenAI, SliceBudgetByFrameRate) {
    const struct {
        double fps;
        int nodes;
    } cases[] = {{0, 80000}, {30, 2667}, {60, 1333}, {144, 694}, {300, 400}};
    for (const auto& c : cases)
        EXPECT_EQ(BaumSliceBudget(c.fps), c.nodes) << c.fps << " frames per second";
}

TEST_F(SchnapsenAI, ClosingOnlyWhileLeadingWithTheTalonOpen) {
    // Seat 2 to move, talon open: hands of three, four talon cards, the trump card.
    TEndgame g;
    g.trump = suHearts;
    g.toMove = 2;
    g.hand[0] = {K(rkJack, suClubs), K(rkQueen, suClubs), K(rkKing, suClubs)};
    g.hand[1] = {K(rkJack, suSpades), K(rkQueen, suSpades), K(rkKing, suSpades)};
    const std::vector<TKarte> won[2] = {{K(rkAce, suDiamonds), K(rkTen, suDiamonds)}, {}};
    const std::vector<TKarte> talon = {K(rkAce, suClubs), K(rkTen, suClubs), K(rkAce, suSpades), K(rkTen, suSpades)};
    const struct {
        bool strict, led, allowed, closes;
    } cases[] = {{false, false, true, true}, {true, false, true, false}, {false, true, true, false},
                 {false, false, false, false}};
    for (const auto& c : cases) {
        TEndgame pos = g;
        if (c.led) {
            pos.led = K(rkKing, suDiamonds);
            pos.hasLed = true;
        }
        LayOut(pos, false, talon, won, 3);
        SetPile(kSnpTrump, {K(rkAce, suHearts)});
        SchnapsenSt().strict = c.strict;
        SchnapsenSt().closed = 0;
        SchnapsenSt().closer = 0;
        SchnapsenSt().closingAllowed = c.allowed;
        SchnapsenAIReset();
        tBaumBuilder& pool = *SchnapsenAIPool();
        BaumStartSearch(pool, 10);
        const std::vector<int> moves = ChildMoves(pool);
        EXPECT_EQ(std::count(moves.begin(), moves.end(), 0), c.closes ? 1 : 0)
            << "strict " << c.strict << ", led " << c.led << ", allowed " << c.allowed;
        EXPECT_FALSE(moves.empty());
    }
}

TEST_F(SchnapsenAI, PruningKeepsAnOptionAndSparesStrictPlay) {
    // Leading with the ace and ten of clubs and a trump jack: the ace and the trump wait while the
    // ten can be led; under strict play every card stays.
    TEndgame g;
    g.trump = suHearts;
    g.toMove = 2;
    g.hand[0] = {K(rkJack, suClubs), K(rkQueen, suDiamonds), K(rkKing, suDiamonds)};
    g.hand[1] = {K(rkAce, suClubs), K(rkTen, suClubs), K(rkJack, suHearts)};
    const std::vector<TKarte> won[2] = {{}, {}};
    const std::vector<TKarte> talon = {K(rkAce, suSpades), K(rkTen, suSpades), K(rkKing, suSpades)};
    LayOut(g, false, talon, won, 3);
    SetPile(kSnpTrump, {K(rkAce, suHearts)});
    SchnapsenSt().strict = 0;
    SchnapsenSt().closingAllowed = 0;
    tBaumBuilder& pool = *SchnapsenAIPool();
    BaumStartSearch(pool, 10);
    EXPECT_EQ(ChildMoves(pool), (std::vector<int>{2}));
    EXPECT_EQ(pool.dropped, 2);

    SchnapsenSt().strict = 1;
    SchnapsenSt().closed = 1;
    SchnapsenSt().closer = 1;
    BaumStartSearch(pool, 10);
    EXPECT_EQ(ChildMoves(pool), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pool.dropped, 0);

    // Over many random positions with the talon open, every root keeps at least one option and
    // every option is a card of the hand or closing.
    std::mt19937 rng(11);
    for (int n = 0; n < 200; ++n) {
        std::vector<TKarte> t;
        std::vector<TKarte> w[2];
        TEndgame r = RandomEndgame(rng, n % 2 == 1, true, 5, t, w);
        r.closer = 0;
        LayOut(r, n % 2 == 1, t, w, 3);
        SetPile(kSnpTrump, {K(rkNine, r.trump % 4 + 1)});
        SchnapsenSt().strict = 0;
        SchnapsenSt().closed = 0;
        SchnapsenSt().closer = 0;
        SchnapsenAIReset();
        BaumStartSearch(pool, 10);
        const std::vector<int> moves = ChildMoves(pool);
        ASSERT_FALSE(moves.empty()) << "position " << n;
        for (int m : moves)
            EXPECT_LE(m, static_cast<int>(r.hand[r.toMove - 1].size()));
    }
}

TEST_F(SchnapsenAI, WhatEachLevelKnowsOfTheUnseenCards) {
    Deal(2, 3);
    // Seat 1 on turn: the search plays for seat 1 and guesses seat 2's hand and the talon.
    const std::vector<TKarte> hand2 = PileCards(2), talon = PileCards(kSnpTalon);
    tBaumBuilder& pool = *SchnapsenAIPool();
    for (int level : {3, 1}) {
        cg.gs.setup[1].level = level;
        bool differs = false;
        for (int seed = 1; seed <= 12; ++seed) {
            SeedRandom(static_cast<uint32_t>(seed));
            SchnapsenAIReset();
            BaumStartSearch(pool, 10);
            const BaumState& root = pool.rootState();
            const std::vector<TKarte> guessHand = Cards(root.hands[1]), guessTalon = Cards(root.talon);
            if (level == 3) {
                EXPECT_EQ(guessHand, hand2);
                EXPECT_EQ(guessTalon, talon) << "the real talon in its order";
                continue;
            }
            ASSERT_EQ(guessTalon.size(), talon.size());
            ASSERT_EQ(guessHand.size(), hand2.size());
            EXPECT_EQ(guessTalon.front(), talon.front()) << "the bottom card keeps its identity";
            std::vector<TKarte> all = guessHand, real = hand2;
            all.insert(all.end(), guessTalon.begin(), guessTalon.end());
            real.insert(real.end(), talon.begin(), talon.end());
            EXPECT_EQ(Sorted(all), Sorted(real)) << "the guess deals the unseen cards, no others";
            differs = differs || guessHand != hand2 || guessTalon != talon;
        }
        if (level == 1) {
            EXPECT_TRUE(differs) << "level 1 plays against a guess";
        }
    }

    // With the talon used up the guess is the opponent's real hand.
    std::mt19937 rng(5);
    for (int n = 0; n < 20; ++n) {
        std::vector<TKarte> t;
        std::vector<TKarte> w[2];
        const TEndgame g = RandomEndgame(rng, n % 2 == 1, false, 5, t, w);
        LayOut(g, n % 2 == 1, t, w, 1);
        SchnapsenAIReset();
        BaumStartSearch(pool, 10);
        const int other = g.toMove % 2 + 1;
        EXPECT_EQ(pool.rootState().talon.anz, 0);
        EXPECT_EQ(Sorted(Cards(pool.rootState().hands[other - 1])), Sorted(g.hand[other - 1]));
    }
}

TEST_F(SchnapsenAI, ForcedWinFoundAndTheLastTrickOfSixtySix) {
    // Seat 2 (46 Augen) leads with the jack of clubs or the ace of spades; seat 1 (40 and a
    // marriage of 20) holds the ten of spades and the ace of clubs. The jack loses the game, the
    // ace wins it.
    TEndgame g;
    g.trump = suHearts;
    g.toMove = 2;
    g.hand[0] = {K(rkTen, suSpades), K(rkAce, suClubs)};
    g.hand[1] = {K(rkJack, suClubs), K(rkAce, suSpades)};
    g.marriages[0] = 20;
    const std::vector<TKarte> won[2] = {
        {K(rkAce, suDiamonds), K(rkTen, suDiamonds), K(rkKing, suDiamonds), K(rkQueen, suDiamonds),
         K(rkJack, suDiamonds), K(rkKing, suClubs), K(rkQueen, suClubs), K(rkQueen, suSpades)},
        {K(rkAce, suHearts), K(rkTen, suHearts), K(rkKing, suHearts), K(rkQueen, suHearts), K(rkJack, suHearts),
         K(rkTen, suClubs), K(rkKing, suSpades), K(rkJack, suSpades)}};
    LayOut(g, false, {}, won, 3);
    ASSERT_EQ(SchnapsenPilePoints(7), 40);
    ASSERT_EQ(SchnapsenPilePoints(8), 46);
    tBaumBuilder& pool = Search();
    ASSERT_EQ(pool.state, bsDone);
    EXPECT_EQ(BestCard(pool), K(rkAce, suSpades));
    EXPECT_EQ(Solve(g), 2);

    // One card each, the talon used up: seat 2's ace of trumps takes the last trick. Sechsundsechzig
    // adds 10 to the winner's Augen in the value of that trick; Schnapsen counts the winner at 100.
    TEndgame last;
    last.trump = suHearts;
    last.toMove = 2;
    last.hand[0] = {K(rkJack, suClubs)};
    last.hand[1] = {K(rkAce, suHearts)};
    const std::vector<TKarte> split[2] = {{K(rkTen, suHearts), K(rkAce, suClubs)}, {K(rkKing, suHearts)}};
    for (bool sixtySix : {true, false}) {
        LayOut(last, sixtySix, {}, split, 3);
        Search();
        BaumNode best;
        BaumBestChild(pool, best);
        ASSERT_GE(best.index, 0);
        // Seat 2: 4 + 13 (the trick); seat 1: 21. The trick completes at depth 2.
        const float own = sixtySix ? 4 + 13 + 10 : 100;
        EXPECT_NEAR(best.win, 1.0f - 0.02f + (own - 21) * 0.01f, 1e-4) << (sixtySix ? "66" : "Schnapsen");
    }
}

TEST_F(SchnapsenAI, TiesGoToTheChildCreatedFirst) {
    tBaumBuilder& pool = *SchnapsenAIPool();
    BaumNode& root = pool.nodes[0];
    root = BaumNode();
    root.turn = btSearcher;
    root.childCount = 3;
    root.firstChild = 1;
    const float wins[3] = {0.5f, 0.5f, 0.5f};
    for (int k = 0; k < 3; ++k) {
        BaumNode& c = pool.nodes[k + 1];
        c = BaumNode();
        c.index = k + 1;
        c.parent = 0;
        c.depth = 1;
        c.applied = 1;
        c.move = static_cast<uint8_t>(k + 1);
        c.win = c.avg = wins[k];
    }
    pool.nodesUsed = 4;
    BaumNode best;
    BaumBestChild(pool, best);
    EXPECT_EQ(best.index, 1);
    pool.nodes[3].avg = 0.6f;
    BaumBestChild(pool, best);
    EXPECT_EQ(best.index, 3) << "a strictly better child replaces the first";
    BaumBackup(pool, root);
    EXPECT_EQ(root.bestChild, 3);
    EXPECT_NEAR(root.avg, (0.5f + 0.5f + 0.6f) / 3, 1e-6);
}

TEST_F(SchnapsenAI, LookAheadWhoseCardCompletesAHumanTrickHasNoAnswer) {
    // Seat 2 led the jack of clubs; seat 1 points at its ace of clubs, which takes the trick: the
    // human leads next, and the search ends in its first slice without a best move.
    TEndgame g;
    g.trump = suHearts;
    g.toMove = 1;
    g.hand[0] = {K(rkAce, suClubs), K(rkKing, suSpades)};
    g.hand[1] = {K(rkQueen, suSpades)};
    g.led = K(rkJack, suClubs);
    g.hasLed = true;
    const std::vector<TKarte> won[2] = {{K(rkTen, suHearts)}, {K(rkAce, suHearts)}};
    LayOut(g, false, {}, won, 3);
    SchnapsenRunAISearch(1, 1);
    tBaumBuilder& pool = *SchnapsenAIPool();
    ASSERT_EQ(pool.state, bsFirstPhase);
    EXPECT_EQ(pool.rootState().toMove, 1);
    BaumSearchSlice(pool);
    EXPECT_EQ(pool.state, bsDone);
    BaumNode best;
    BaumBestChild(pool, best);
    EXPECT_EQ(best.index, -1);
    EXPECT_FALSE(SchnapsenAISearchPending()) << "the end clears the look-ahead";
}

TEST_F(SchnapsenAI, PrecalcMismatchGoesToTheProtocol) {
    TEndgame g;
    g.trump = suHearts;
    g.toMove = 1;
    g.hand[0] = {K(rkAce, suClubs)};
    g.hand[1] = {K(rkQueen, suSpades)};
    const std::vector<TKarte> won[2] = {{}, {}};
    LayOut(g, false, {}, won, 3);
    SchnapsenSt().lookAheadSeat = 1;
    BaumNode node = SchnapsenAIPool()->nodes[0];
    BaumState state = SchnapsenAIPool()->rootState();
    state.player = 2;
    BaumApplyRealCard(*SchnapsenAIPool(), node, state, 1);
    EXPECT_TRUE(sink.shown.empty()) << "no message box in the middle of a game";
    EXPECT_NE(Protocol().find("Fehler bei precalc"), std::string::npos);
}

// --- The pool -------------------------------------------------------------------------------------
TEST_F(SchnapsenAI, PoolKeepsItsPlaceAndSizeOverAThousandSearches) {
    tBaumBuilder* pool = SchnapsenAIPool();
    const BaumNode* nodes = pool->nodes;
    const int32_t* queue = pool->queue;
    // A search of the opening fills the pool up to the node limit and no further.
    Deal(2, 3);
    cg.gs.setup[1].level = 3;
    Search();
    EXPECT_EQ(pool->nodesUsed, kBaumNodeLimit);
    std::mt19937 rng(3);
    for (int n = 0; n < 1000; ++n) {
        std::vector<TKarte> t;
        std::vector<TKarte> w[2];
        const TEndgame g = RandomEndgame(rng, n % 2 == 1, n % 3 == 0, 3, t, w);
        LayOut(g, n % 2 == 1, t, w, 3);
        Search();
        ASSERT_EQ(pool->state, bsDone) << "search " << n;
    }
    EXPECT_EQ(SchnapsenAIPool(), pool);
    EXPECT_EQ(pool->nodes, nodes);
    EXPECT_EQ(pool->queue, queue);
    EXPECT_LE(pool->nodesUsed, kBaumNodeLimit);
}

// --- The endgame ----------------------------------------------------------------------------------
// Level 3 never gives away a game the side to move can force, with the talon closed or used up,
// in both games; at level 2 the same holds with the talon used up, where its guess is the truth.
TEST_F(SchnapsenAI, EndgameNeverThrowsAWonGame) {
    std::mt19937 rng(20261213);
    int won = 0, positions = 0;
    const struct {
        bool sixtySix, closed;
        int level, count;
    } runs[] = {{false, true, 3, 120}, {false, false, 3, 120}, {true, true, 3, 120},
                {true, false, 3, 120}, {false, false, 2, 60},  {true, false, 2, 60}};
    for (const auto& run : runs) {
        for (int n = 0; n < run.count; ++n) {
            std::vector<TKarte> talon;
            std::vector<TKarte> w[2];
            const TEndgame g = RandomEndgame(rng, run.sixtySix, run.closed, run.sixtySix ? 6 : 5, talon, w);
            LayOut(g, run.sixtySix, talon, w, run.level);
            tBaumBuilder& pool = Search();
            ASSERT_EQ(pool.state, bsDone);
            const TKarte card = BestCard(pool);
            const std::vector<TKarte>& hand = g.hand[g.toMove - 1];
            const auto at = std::find(hand.begin(), hand.end(), card);
            ASSERT_NE(at, hand.end()) << "position " << positions << ": no card of the hand chosen";
            ASSERT_TRUE(!g.hasLed || Follows(hand, card, g.led, g.trump)) << "position " << positions;
            ++positions;
            if (Solve(g) != g.toMove)
                continue;
            ++won;
            TEndgame after = g;
            int w2 = PlayOut(after, static_cast<size_t>(at - hand.begin()));
            if (w2 == 0)
                w2 = Solve(after);
            EXPECT_EQ(w2, g.toMove) << "position " << positions << " (" << (run.sixtySix ? "66" : "Schnapsen")
                                    << ", " << (run.closed ? "closed" : "used up") << ", level " << run.level
                                    << ", " << hand.size() << " cards): a won game thrown away";
        }
    }
    EXPECT_GT(won, positions / 5) << "enough positions to win";
}

// --- The search's choices, pinned ----------------------------------------------------------------
// The whole outcome of a search: the move chosen, every root child's move and values, the tree's
// counts and a draw from the random source after it. Taken from the search as it plays, so that a
// change to how the search is built (its nodes, its memory) that plays differently fails here.
std::string Outcome(const tBaumBuilder& pool) {
    BaumNode best;
    BaumBestChild(pool, best);
    char buf[160];
    std::snprintf(buf, sizeof buf, "best %d:%d processed %d nodes %d dropped %d depth %d |", best.index,
                  best.index >= 0 ? best.move : -1, pool.processed, pool.nodesUsed, pool.dropped, pool.depthReached);
    std::string s = buf;
    const BaumNode& root = pool.nodes[0];
    for (int k = 0; k < root.childCount; ++k) {
        const BaumNode& c = pool.nodes[root.firstChild + k];
        std::snprintf(buf, sizeof buf, " %d:%.5f/%.5f", c.move, static_cast<double>(c.win), static_cast<double>(c.avg));
        s += buf;
    }
    std::snprintf(buf, sizeof buf, " | random %d", Random(1000000));
    return s + buf;
}

TEST_F(SchnapsenAI, TheSearchPlaysAsItDidOnFixedPositions) {
    std::vector<std::string> outcomes;
    // The opening of kDeal with the talon open, searched to the node limit at levels 3 and 1.
    // (The random source is seeded after the deal, which seeds it from the clock.)
    for (int level : {3, 1}) {
        Deal(2, 3);
        SeedRandom(5);
        cg.gs.setup[1].level = level;
        outcomes.push_back(Outcome(Search()));
    }
    // The look-ahead on seat 1's ace of clubs: seat 2's answer to it.
    Deal(2, 3);
    SeedRandom(6);
    SchnapsenRunAISearch(SlotOf(1, K(rkAce, suClubs)), 1);
    RunLookAhead();
    outcomes.push_back(Outcome(*SchnapsenAIPool()));
    // Positions of both games in the middle of a game (the talon open) and with the talon closed,
    // at levels 3 and 2.
    std::mt19937 rng(55);
    for (int n = 0; n < 6; ++n) {
        const bool sixtySix = n % 2 == 1, open = n < 4;
        std::vector<TKarte> talon;
        std::vector<TKarte> won[2];
        TEndgame g = RandomEndgame(rng, sixtySix, true, sixtySix ? 6 : 5, talon, won);
        if (open)
            g.closer = 0;
        LayOut(g, sixtySix, talon, won, n % 3 == 2 ? 2 : 3);
        if (open) {
            SetPile(kSnpTrump, {K(rkNine + (sixtySix ? 0 : 1), g.trump)});
            SchnapsenSt().strict = 0;
            SchnapsenSt().closed = 0;
            SchnapsenSt().closer = 0;
        }
        SeedRandom(static_cast<uint32_t>(10 + n));
        outcomes.push_back(Outcome(Search()));
    }
    const std::vector<std::string> expected = {
        "best 1:0 processed 199120 nodes 199999 dropped 1599 depth 16 | 0:4.19200/2.60600 3:2.82000/1.76461 4:2.82000/1.74803 | random 354138",
        "best 2:3 processed 192894 nodes 199999 dropped 14821 depth 12 | 0:-2.78400/-1.78867 3:-0.20000/-0.10041 4:-0.22000/-0.07531 | random 354138",
        "best 1:1 processed 199998 nodes 199999 dropped 1811 depth 14 | 1:-3.30400/-1.72954 | random 529817",
        "best 1:0 processed 86 nodes 87 dropped 5 depth 6 | 0:3.29600/-0.31944 1:-1.11000/-1.12833 2:-1.10000/-1.11500 3:-1.38000/-1.30042 | random 494589",
        "best 1:2 processed 199998 nodes 199999 dropped 282 depth 13 | 2:2.23000/0.22363 3:-1.19000/-0.87196 5:-3.40200/-0.21347 | random 105175",
        "best 2:3 processed 17 nodes 18 dropped 3 depth 3 | 0:-4.00000/-2.55125 3:-1.51000/-1.49000 | random 723601",
        "best 4:4 processed 199998 nodes 199999 dropped 35 depth 10 | 1:-3.17800/-0.24743 2:-3.17800/-0.19059 3:-0.04000/0.12475 4:0.00000/0.08137 5:-0.44800/-0.08109 | random 179153",
        "best 1:1 processed 417 nodes 418 dropped 0 depth 7 | 1:1.90000/1.90000 2:1.90000/1.90000 4:1.90000/1.90000 | random 149005",
        "best 1:1 processed 54 nodes 55 dropped 0 depth 6 | 1:1.55000/1.61000 2:1.55000/0.55000 3:1.55000/1.61000 | random 926642",
    };
    for (size_t i = 0; i < outcomes.size(); ++i)
        EXPECT_EQ(outcomes[i], i < expected.size() ? expected[i] : std::string()) << "position " << i;
}

// --- The turn -------------------------------------------------------------------------------------
TEST_F(SchnapsenAI, ComputerAlwaysExchangesWhenOffered) {
    for (int level = 1; level <= 3; ++level) {
        Deal(1, level);  // seat 2 leads and holds the trump jack
        ASSERT_EQ(cg.gs.akspieler, 2);
        ASSERT_EQ(cg.gs.prompt.code, kSnpPromptBoth);
        for (int seed = 1; seed <= 4; ++seed) {
            SeedRandom(static_cast<uint32_t>(seed));
            SchnapsenAIReset();
            cg.gs.promptState = psAwaiting;
            schnapsenki::AIMove();
            EXPECT_EQ(cg.gs.promptState, psIdle) << "level " << level;
            EXPECT_EQ(cg.gs.move.kind, mkAnswer);
            EXPECT_EQ(cg.gs.move.b, kSnpExchangeTrump) << "level " << level;
        }
    }
}

TEST_F(SchnapsenAI, PrecomputedAnswerForThePlayedCardNeedsNoFurtherSearch) {
    Deal(2, 3);
    ASSERT_EQ(cg.gs.akspieler, 1);
    const int ace = SlotOf(1, K(rkAce, suClubs));
    SchnapsenRunAISearch(ace, 1);
    RunLookAhead();
    ASSERT_TRUE(SchnapsenAISearchDone());
    EXPECT_FALSE(SchnapsenAISearchPending());
    tBaumBuilder& pool = *SchnapsenAIPool();
    const int processed = pool.processed;
    Play(K(rkAce, suClubs));
    ASSERT_EQ(RunToPrompt(), kSnpPromptMove);
    ASSERT_EQ(cg.gs.akspieler, 2);
    schnapsenki::AIMove();
    EXPECT_EQ(cg.gs.promptState, psIdle) << "answered in the first call";
    EXPECT_EQ(cg.gs.move.kind, mkPlayCard);
    EXPECT_EQ(pool.processed, processed) << "no second search";
}

TEST_F(SchnapsenAI, AnswerForAnotherCardIsSearchedAfreshAndFollowsSuit) {
    Deal(2, 3);
    Answer(kSnpCloseTalon);  // strict play from here on
    ASSERT_EQ(RunToPrompt(), kSnpPromptMove);
    ASSERT_EQ(cg.gs.akspieler, 1);
    SchnapsenRunAISearch(SlotOf(1, K(rkQueen, suSpades)), 1);
    RunLookAhead();
    ASSERT_TRUE(SchnapsenAISearchDone());
    // The ten of clubs is played instead: seat 2 must follow with a club.
    Play(K(rkTen, suClubs));
    ASSERT_EQ(RunToPrompt(), kSnpPromptMove);
    ASSERT_EQ(cg.gs.akspieler, 2);
    schnapsenki::AIMove();
    EXPECT_EQ(cg.gs.promptState, psAwaiting) << "the answer for the queen is not played";
    EXPECT_EQ(SchnapsenAIPool()->state, bsIdle);
    ASSERT_TRUE(RunComputerMove());
    ASSERT_EQ(cg.gs.move.kind, mkPlayCard);
    EXPECT_EQ(spi(2).slot(cg.gs.move.b).karte.suit, suClubs);
}

TEST_F(SchnapsenAI, BestCardThatLeftTheHandSubmitsNothing) {
    Deal(1, 3);
    Answer(kSnpCloseTalon);  // seat 2 leads; strict play
    ASSERT_EQ(RunToPrompt(), kSnpPromptMove);
    ASSERT_EQ(cg.gs.akspieler, 2);
    tBaumBuilder& pool = *SchnapsenAIPool();
    for (int i = 0; i < 1000 && pool.state != bsDone; ++i)
        schnapsenki::AIMove();
    ASSERT_EQ(pool.state, bsDone);
    const TKarte best = BestCard(pool);
    ASSERT_GT(SlotOf(2, best), 0);
    // The card leaves the hand for one of the talon.
    swapk(spi(2).slot(SlotOf(2, best)).karte, spi(kSnpTalon).slot(1).karte);
    schnapsenki::AIMove();
    EXPECT_EQ(cg.gs.promptState, psAwaiting);
    EXPECT_EQ(pool.state, bsIdle);
    schnapsenki::AIMove();
    EXPECT_EQ(pool.state, bsFirstPhase) << "a new search at the next call";
}

TEST_F(SchnapsenAI, NewPointedCardRestartsTheLookAheadTheSameDoesNot) {
    Deal(2, 3);
    tBaumBuilder& pool = *SchnapsenAIPool();
    SchnapsenRunAISearch(1, 1);
    SchnapsenAIFrame();
    const int processed = pool.processed;
    ASSERT_GT(processed, 0);
    ASSERT_TRUE(SchnapsenAISearchPending());
    SchnapsenRunAISearch(1, 1);
    EXPECT_EQ(pool.processed, processed);
    EXPECT_EQ(pool.state, bsFirstPhase);
    SchnapsenRunAISearch(2, 1);
    EXPECT_EQ(pool.processed, 0);
    EXPECT_EQ(SchnapsenSt().lookAheadCard, 2);
    // Pointing at an action button lets the look-ahead give way.
    SchnapsenAnswerPreview(cg.gs.prompt.code);
    EXPECT_EQ(SchnapsenSt().lookAheadCard, 0);
    EXPECT_FALSE(SchnapsenAISearchPending());
}

}  // namespace
