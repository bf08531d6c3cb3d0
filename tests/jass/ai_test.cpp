// Jass's computer player on constructed tables: what it submits for the Weis questions, the game
// choice and the card play, the cards of whole deals played by it, and its look-ahead on the
// computer-player worker.
#include <algorithm>
#include <future>
#include <random>

#include "core/workers.h"
#include "framework/qlxrandom.h"
#include "platform/encoding.h"
#include "tests/support/fakes.h"
#include "tests/support/workerwait.h"
#include "games/trick/jasski.h"
#include "tests/jass/jasstest.h"

namespace {

constexpr int kClubs = 1, kSpades = 2, kHearts = 3, kDiamonds = 4;

class JassAITest : public JassTest {
protected:
    JassAITest() {
        JassAIServices().Trace = [this](const std::string& line) { traces.push_back(line); };
        jasski::Reset();
        SeedRandom(11);
    }
    ~JassAITest() override {
        jasski::Reset();
        cg.aiThread = nullptr;
        JassAIServices() = TJassAIServices();
    }

    std::vector<std::string> traces;

    bool Traced(const std::string& part) const {
        return std::any_of(traces.begin(), traces.end(),
                           [&](const std::string& t) { return t.find(plat::W1252(part)) != std::string::npos; });
    }

    static void Deal(const std::vector<TKarte> (&hands)[4]) {
        for (int seat = 1; seat <= 4; ++seat)
            SetPile(seat, hands[seat - 1]);
    }

    // `seat`'s turn to play a card, as the flow starts it.
    static void CardTurn(int seat) {
        JassState& st = JassSt();
        cg.gs.akspieler = seat;
        JassSetTrickOrder(false);
        st.trickPos = st.trick.anz + 1;
        JassLegalCards(seat, 0, st.legal);
        st.currentHand = HandOf({});
        for (int i = 1; i <= TablePile(seat).anzahl; ++i)
            handaddk(st.currentHand, TablePile(seat).slot(i).karte);
        cg.gs.prompt = TPromptRecord();
        cg.gs.prompt.playExpected = 1;
        cg.gs.prompt.code = 47;
        cg.gs.promptState = psAwaiting;
    }

    // A question with the given option codes open for `seat`.
    static void Question(int seat, int code, const std::vector<int>& codes) {
        cg.gs.akspieler = seat;
        cg.gs.prompt = TPromptRecord();
        cg.gs.prompt.code = code;
        cg.gs.prompt.questionOpen = 1;
        cg.gs.prompt.playExpected = code == 113 ? 1 : 0;
        cg.gs.prompt.answerCount = static_cast<int>(codes.size());
        for (size_t i = 0; i < codes.size(); ++i)
            cg.gs.prompt.codes[static_cast<int>(i) + 1] = static_cast<int16_t>(codes[i]);
        cg.gs.promptState = psAwaiting;
    }

    // Calls the turn entry frame by frame until it submits; false when it never does.
    static bool Move(int frames = 2000) {
        for (int i = 0; i < frames && cg.gs.promptState == psAwaiting; ++i)
            jasski::AIMove();
        return cg.gs.promptState != psAwaiting;
    }

    static TKarte Played() {
        EXPECT_EQ(cg.gs.move.kind, mkPlayCard);
        return TablePile(cg.gs.akspieler).slot(cg.gs.move.b).karte;
    }

    static int Answer() {
        EXPECT_EQ(cg.gs.move.kind, mkAnswer);
        return cg.gs.move.b;
    }
};

TEST_F(JassAITest, WeisQuestionsAnswerTheFirstOption) {
    struct Case {
        int code;
        std::vector<int> codes;
        int answer;
    } cases[] = {{113, {100, 20}, 100}, {114, {50, 0}, 50}, {114, {0}, 0}};
    for (const Case& c : cases) {
        Question(2, c.code, c.codes);
        jasski::AIMove();  // answered at once, never on a random frame
        ASSERT_EQ(cg.gs.promptState, psIdle) << c.code;
        EXPECT_EQ(Answer(), c.answer) << c.code;
    }
}

TEST_F(JassAITest, TrumpIsTheSuitOfTheLastNineOrJackAmongTheLongestSuits) {
    const std::vector<TKarte> hearts = {C(rkJack, kHearts), C(rkSix, kHearts), C(rkKing, kHearts), C(rkTen, kHearts)};
    const std::vector<TKarte> spades = {C(rkNine, kSpades), C(rkSeven, kSpades), C(rkAce, kSpades), C(rkEight, kSpades)};
    struct Case {
        std::vector<TKarte> pile;
        int trump;
    } cases[] = {{{}, kHearts}, {{}, kSpades}};
    // The nine of spades after the jack of hearts; then the other way round.
    cases[0].pile = spades;
    cases[0].pile.insert(cases[0].pile.end(), hearts.begin(), hearts.end());
    cases[1].pile = hearts;
    cases[1].pile.insert(cases[1].pile.end(), spades.begin(), spades.end());
    for (Case& c : cases) {
        c.pile.push_back(C(rkAce, kClubs));
        // A pushing choice's partner with fewer cards of a suit: the seat keeps its own choice.
        Deal({c.pile,
              {C(rkSix, kClubs), C(rkSix, kDiamonds)},
              {C(rkSeven, kClubs), C(rkSeven, kDiamonds), C(rkEight, kDiamonds)},
              {}});
        Question(1, 110, {1, 2, 3, 4, jgObenabe, jgUndenufe, jgSlalom, 72});
        ASSERT_TRUE(Move());
        EXPECT_EQ(Answer(), c.trump);
        EXPECT_EQ(JassAIChooseTrump(1, false), c.trump);
    }
    EXPECT_TRUE(Traced("hat mehrere Farben mit gleicher Kartenzahl und sucht nach hohen Trümpfen."));
}

TEST_F(JassAITest, PushesToAPartnerWithMoreTrumpsAndNeverPushesWhenAsked111) {
    const std::vector<TKarte> mine = {C(rkAce, kClubs),  C(rkKing, kClubs),    C(rkSix, kClubs),
                                      C(rkAce, kSpades), C(rkKing, kSpades),   C(rkSix, kSpades),
                                      C(rkAce, kHearts), C(rkKing, kDiamonds), C(rkSix, kDiamonds)};
    struct Case {
        std::vector<TKarte> partner;
        int question;
        int answer;
    } cases[] = {
        {{C(rkSeven, kHearts), C(rkEight, kHearts), C(rkNine, kHearts), C(rkTen, kHearts)}, 110, 72},
        {{C(rkSeven, kHearts), C(rkEight, kHearts), C(rkNine, kHearts)}, 110, kClubs},
        // After a push the seat is asked without "Schieben" and chooses itself.
        {{C(rkSeven, kHearts), C(rkEight, kHearts), C(rkNine, kHearts), C(rkTen, kHearts)}, 111, kClubs},
    };
    for (const Case& c : cases) {
        Deal({{}, {}, {}, {}});
        SetPile(4, mine);
        SetPile(2, c.partner);  // seat 4's partner
        std::vector<int> codes = {1, 2, 3, 4, jgObenabe, jgUndenufe, jgSlalom};
        if (c.question == 110)
            codes.push_back(72);
        Question(4, c.question, codes);
        ASSERT_TRUE(Move());
        EXPECT_EQ(Answer(), c.answer) << c.question;
    }
}

TEST_F(JassAITest, TakesTheLastPlaceWithTheCheapestWinner) {
    // Hearts trumps; seat 4 leads the queen of spades, seat 1 plays last holding ace and king.
    Game(kHearts);
    Deal({{C(rkAce, kSpades), C(rkSix, kHearts), C(rkKing, kSpades), C(rkSix, kClubs)}, {}, {}, {}});
    Play(4, C(rkQueen, kSpades));
    Play(3, C(rkSix, kSpades));
    Play(2, C(rkSeven, kSpades));
    CardTurn(1);
    ASSERT_TRUE(Move());
    EXPECT_EQ(Played(), C(rkKing, kSpades));
    EXPECT_TRUE(Traced("sucht die billigste Karte um den Stich zu holen"));
}

TEST_F(JassAITest, AddsItsFattestNonTrumpToThePartnersTrick) {
    Game(kHearts);
    Deal({{C(rkJack, kHearts), C(rkTen, kDiamonds), C(rkAce, kSpades), C(rkSix, kDiamonds)}, {}, {}, {}});
    Play(4, C(rkSix, kClubs));
    Play(3, C(rkKing, kClubs));
    Play(2, C(rkSeven, kClubs));
    CardTurn(1);
    ASSERT_TRUE(JassAIPartnerLeads());
    ASSERT_TRUE(Move());
    EXPECT_EQ(Played(), C(rkAce, kSpades));
    EXPECT_TRUE(Traced("sucht als größte passende Karte die "));
}

// Seat 3 searches at level 1 too: leading, only the trump jack wins the points its team needs.
TEST_F(JassAITest, SeatThreeAtLevelOnePlaysTheMatchWinningCardAndNeverABeginnersCard) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Reset();
        traces.clear();
        SeedRandom(seed);
        for (int s = 1; s <= 4; ++s)
            cg.gs.setup[s].level = 1;
        JassSt().options.target = 1000;
        JassSt().trickPts[3] = 975;
        JassSt().tricksDone = 4;
        Game(kHearts, 4);
        Deal({{C(rkSix, kHearts), C(rkSeven, kClubs), C(rkSeven, kSpades)},
              {C(rkEight, kHearts), C(rkEight, kClubs), C(rkEight, kSpades)},
              {C(rkJack, kHearts), C(rkSix, kClubs), C(rkSix, kSpades)},
              {C(rkNine, kHearts), C(rkNine, kClubs), C(rkNine, kSpades)}});
        CardTurn(3);
        ASSERT_TRUE(Move());
        // The jack takes 20 + 14 from the nine and nothing else: 34 more reach 1000 (975 + 34).
        EXPECT_EQ(Played(), C(rkJack, kHearts));
        EXPECT_TRUE(Traced("HAT EINE KARTE GEFUNDEN"));
        EXPECT_FALSE(Traced("ist Anfänger"));
    }
    // A level-1 seat 2 does play the beginner's random card now and then.
    bool beginner = false;
    for (uint32_t seed = 1; seed <= 40 && !beginner; ++seed) {
        SeedRandom(seed);
        Game(kHearts, 4);
        Deal({{C(rkSix, kHearts)}, {C(rkEight, kHearts), C(rkEight, kClubs)}, {}, {}});
        CardTurn(2);
        ASSERT_TRUE(Move());
        beginner = Traced("ist Anfänger");
    }
    EXPECT_TRUE(beginner);
}

// A whole deal played by the computer on all four seats, the follow rules judged afresh for every
// card; the look-ahead's own rules are compared with the game's at every turn.
void PlayDeal(uint32_t seed, int type, std::vector<TKarte>& played, int& illegal, int& mismatches) {
    std::mt19937 rng(seed);
    std::vector<TKarte> deck = Deck36();
    std::shuffle(deck.begin(), deck.end(), rng);
    JassState& st = JassSt();
    st = JassState();
    st.options.target = 150 + static_cast<int>(rng() % 200);
    st.firstSeat = 1 + static_cast<int>(rng() % 4);
    for (int seat = 1; seat <= 4; ++seat) {
        SetPile(seat, std::vector<TKarte>(deck.begin() + 9 * (seat - 1), deck.begin() + 9 * seat));
        cg.gs.setup[seat].level = 1 + static_cast<int>(rng() % 3);
        cg.gs.totals[seat] = 0;
        st.trickPts[seat] = static_cast<int>(rng() % 120);
    }
    st.trumpType = type;
    int seat = st.firstSeat;
    for (int trick = 0; trick < 9; ++trick) {
        st.tricksDone = trick;
        handclear(st.trick);
        for (int pos = 1; pos <= 4; ++pos) {
            cg.gs.akspieler = seat;
            JassSetTrickOrder(false);
            st.trickPos = pos;
            JassLegalCards(seat, 0, st.legal);
            st.currentHand = HandOf({});
            for (int i = 1; i <= TablePile(seat).anzahl; ++i)
                handaddk(st.currentHand, TablePile(seat).slot(i).karte);
            // The look-ahead's copy judges every seat's cards and the trick's winner as the game does.
            const TJassAISearchCards copy = JassAISearchCardsNow();
            for (int s = 1; s <= 4; ++s) {
                THand game;
                JassLegalCardsOf(s, pos, game);
                std::vector<TKarte> mine = JassAILegalOf(copy, s);
                std::vector<TKarte> theirs(game.cards, game.cards + game.anz);
                auto bySuitRank = [](const TKarte& a, const TKarte& b) {
                    return a.suit != b.suit ? a.suit < b.suit : a.rank < b.rank;
                };
                std::sort(mine.begin(), mine.end(), bySuitRank);
                std::sort(theirs.begin(), theirs.end(), bySuitRank);
                mismatches += mine == theirs ? 0 : 1;
            }
            mismatches += ksame(JassAIWinner(copy), JassTrickWinnerCard()) ? 0 : 1;

            cg.gs.prompt = TPromptRecord();
            cg.gs.prompt.playExpected = 1;
            cg.gs.prompt.code = 47;
            cg.gs.promptState = psAwaiting;
            for (int f = 0; f < 100 && cg.gs.promptState == psAwaiting; ++f)
                jasski::AIMove();
            TSpieler& pile = TablePile(seat);
            const int i = cg.gs.move.b;
            if (cg.gs.promptState == psAwaiting || cg.gs.move.kind != mkPlayCard || i < 1 || i > pile.anzahl) {
                ++illegal;
                return;
            }
            TKarte card = pile.slot(i).karte;
            // Follow the rules, or play anything when no card of the hand can (only trumps below the
            // winning trump on a side-suit lead).
            bool any = false;
            for (int k = 1; k <= st.currentHand.anz; ++k)
                any = any || JassMayPlayFrom(st.currentHand.k(k), JassLeadCard(), st.currentHand);
            const bool legal = JassIsLegal(card) && (JassMayPlayFrom(card, JassLeadCard(), st.currentHand) || !any);
            illegal += legal ? 0 : 1;
            JassStoeckCheck(seat, card);
            for (int k = i; k < pile.anzahl; ++k)
                pile.slot(k) = pile.slot(k + 1);
            --pile.anzahl;
            card.hi = static_cast<uint16_t>(seat);
            handaddk(st.trick, card);
            played.push_back(card);
            seat = JassSeatDown(seat, 1);
        }
        seat = JassTrickWinnerCard().hi;
    }
}

TEST_F(JassAITest, EveryCardOfManyDealsIsLegal) {
    const int types[] = {kClubs, kSpades, kHearts, kDiamonds, jgObenabe, jgUndenufe, jgSlalomObenabe, jgSlalomUndenufe};
    int illegal = 0, mismatches = 0;
    for (uint32_t seed = 1; seed <= 80; ++seed) {
        SeedRandom(seed);
        std::vector<TKarte> played;
        PlayDeal(seed, types[seed % 8], played, illegal, mismatches);
        ASSERT_EQ(played.size(), 36u) << seed;
        std::sort(played.begin(), played.end(),
                  [](const TKarte& a, const TKarte& b) { return a.suit != b.suit ? a.suit < b.suit : a.rank < b.rank; });
        for (size_t k = 1; k < played.size(); ++k)
            ASSERT_FALSE(ksame(played[k - 1], played[k])) << seed;
    }
    EXPECT_EQ(illegal, 0);
    EXPECT_EQ(mismatches, 0);
}

// Leading with nine cards a seat, the look-ahead goes to the worker and the card it leads to is
// the one the search on the main thread chooses.
TEST_F(JassAITest, TheLookAheadOnTheWorkerChoosesTheImmediateCard) {
    TAIThread worker;
    int searched = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::vector<TKarte> deck = Deck36();
        std::shuffle(deck.begin(), deck.end(), rng);
        auto position = [&] {
            Reset();
            JassSt().options.target = 1000;
            JassSt().trickPts[2] = 990 - static_cast<int>(seed % 3) * 10;
            Game(1 + static_cast<int>(seed % 4));
            for (int seat = 1; seat <= 4; ++seat) {
                SetPile(seat, std::vector<TKarte>(deck.begin() + 9 * (seat - 1), deck.begin() + 9 * seat));
                cg.gs.setup[seat].level = 3;
            }
            CardTurn(2);
            SeedRandom(seed);
            traces.clear();
        };
        position();
        cg.aiThread = nullptr;
        ASSERT_TRUE(Move());
        const TKarte here = Played();
        const std::vector<std::string> hereTraces = traces;

        position();
        cg.aiThread = &worker;
        jasski::AIMove();
        EXPECT_EQ(cg.gs.promptState, psAwaiting);  // handed over: nothing decided this frame
        WorkerThrough(worker);
        ASSERT_TRUE(Move(1));
        EXPECT_EQ(Played(), here);
        EXPECT_EQ(traces, hereTraces);
        searched += Traced("HAT EINE KARTE GEFUNDEN") ? 1 : 0;
        cg.aiThread = nullptr;
    }
    EXPECT_GT(searched, 0);
}

}  // namespace
