// Go Fish on the real card table: the rules for a seat without cards, the asking cycle with its
// hand-overs, fishing and books, refused questions, the deal limit, and the computer players'
// memory, choices and saved record.
#include <filesystem>
#include <fstream>

#include "games/family/gofish.h"
#include "net/netoptions.h"
#include "tests/family/familytest.h"

namespace {

// Tests drive the real game loop by hand: StartMatch brings up a match, Table replaces the dealt
// cards, RunToPrompt runs on to the next question, and Answer or HumanAsks replies to it. The Go
// Fish state from GoFishSt() outlives a single test, so it is set back to its defaults both before
// and after each one.
class GoFish : public FamilyTableTest {
protected:
    GoFish() {
        gofish::Register();
        GoFishSt() = TGoFishState();
    }
    ~GoFish() override { GoFishSt() = TGoFishState(); }
    // A new match of `seats` seats, run to its first prompt, computer players off.
    void StartMatch(int seats) {
        // The seat count is set before the game starts, and the computer players are switched off
        // before the run to the first prompt, so that no seat answers by itself. The ASSERT at the
        // end leaves only this helper, not the test that called it.
        SeatCount = seats;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtGoFish, 0, false);
        cg.StartGame();
        cg.gs.computerOff = 1;
        ASSERT_GT(RunToPrompt(), 0);
    }
    // The table set by hand: hands, stock (top last), empty books; seat `seat` about to act.
    void Table(const std::vector<std::vector<TKarte>>& hands, const std::vector<TKarte>& stock, int seat) {
        // All six seats are written, not just those in `hands`, so that cards dealt by StartMatch
        // cannot stay behind at a seat the test leaves out.
        for (int s = 1; s <= 6; ++s)
            SetPile(s, s <= static_cast<int>(hands.size()) ? hands[static_cast<size_t>(s - 1)] : std::vector<TKarte>{});
        // Piles 15 to 20 hold the books of seats 1 to 6, so seat s lays its books on pile 14 + s.
        for (int p = 15; p <= 20; ++p)
            SetPile(p, {});
        SetPile(kGoFishTransfer, {});
        SetPile(kFamilyStock, stock);
        // An empty hand in `hands` still counts as a seat; the number of entries decides how many
        // play, whatever number StartMatch was given.
        SeatCount = static_cast<int>(hands.size());
        cg.gs.akspieler = seat;
        // StartMatch stopped at an open prompt. Going back to idle, gfAct and step 0 makes the
        // next frame begin the seat's turn from the start instead of waiting for an answer to that
        // prompt.
        cg.gs.promptState = psIdle;
        cg.gs.promptKind = gfAct;
        cg.gs.step = 0;
    }
    // Seat 1 raises its first card of the rank and asks the seat.
    void HumanAsks(int rank, int seat) {
        // Slots count from 1. The loop stops at the first match so that a single card is raised
        // even when the seat holds several of the rank.
        for (int i = 1; i <= spi(1).anzahl; ++i)
            if (spi(1).slot(i).karte.rank == rank) {
                LiftCard(spi(1).slot(i), 0, 1, i);
                break;
            }
        // The answer carries only the seat number; the rank asked for comes from the raised card.
        Answer(seat);
    }
    // The ranks in slot order, from slot 1 up, without suits. Comparing with this list therefore
    // checks the order of the cards as well as which ranks are there.
    static std::vector<int> Ranks(int pile) {
        std::vector<int> v;
        for (int i = 1; i <= spi(pile).anzahl; ++i)
            v.push_back(spi(pile).slot(i).karte.rank);
        return v;
    }
};

TEST_F(GoFish, ASeatWithoutCardsFollowsTheRule) {
    // In the "hand set" row the seat may draw five but the stock has only three, so it ends with
    // three cards and still keeps the turn. The "one card" row draws one of five and passes to
    // seat 2.
    const struct {
        const char* rule;
        int drawCount;
        bool endFlag;
        bool othersHold;
        int stock;
        int hand;       // seat 1's cards afterwards
        int seat;       // the seat on turn afterwards
        bool roundOver;
    } cases[] = {
        {"none: skipped", 0, false, true, 5, 0, 2, false},
        {"none: every hand empty ends the round", 0, false, false, 5, 0, 1, true},
        {"one card: draws and passes", 1, false, true, 5, 1, 2, false},
        {"hand set: draws up to it and asks", 5, false, true, 3, 3, 1, false},
        {"end: the round is over", 0, true, true, 5, 0, 1, true},
    };
    for (const auto& c : cases) {
        StartMatch(3);
        std::vector<TKarte> stock;
        // At most five cards are made, so i % 5 gives each a different rank and no drawn card can
        // complete a book and change the result.
        for (int i = 0; i < c.stock; ++i)
            stock.push_back(K(rkTwo + i % 5, suHearts));
        std::vector<TKarte> other = c.othersHold ? std::vector<TKarte>{K(rkAce, suClubs)} : std::vector<TKarte>{};
        Table({{}, other, other}, stock, 1);
        GoFishSt().drawCount = c.drawCount;
        GoFishSt().endFlag = c.endFlag ? 1 : 0;
        // One step only, not RunToPrompt: the checks look at the table right after the rule was
        // applied, before the next seat acts. The flights then get at most 50 frames, so a card
        // that never lands fails the checks instead of hanging the test.
        gofish::FrameStep(cg.gs);
        for (int n = 0; n < 50 && FlightsInProgress > 0; ++n)
            AnimateFrame();
        EXPECT_EQ(spi(1).anzahl, c.hand) << c.rule;
        EXPECT_EQ(cg.gs.akspieler, c.seat) << c.rule;
        EXPECT_EQ(cg.gs.promptKind == fmRoundOver, c.roundOver) << c.rule;
        // The next case calls StartMatch again, so the table is reset and the game registered once
        // more, as the constructor did. drawCount and endFlag need no clearing because each case
        // writes both.
        Reset();
        gofish::Register();
    }
}

TEST_F(GoFish, HandedCardsKeepTheTurnAndAFourIsLaidAsABook) {
    // Seat 1 starts with two kings, gets a third from seat 2 and the fourth from seat 3. The four
    // go to pile 15 as one book, which leaves only the five in hand.
    StartMatch(3);
    Table({{K(rkKing, suSpades), K(rkKing, suHearts), K(rkFive, suClubs)},
           {K(rkKing, suDiamonds), K(rkSeven, suClubs)},
           {K(rkKing, suClubs), K(rkTwo, suHearts)}},
          {K(rkNine, suClubs), K(rkEight, suClubs)}, 1);
    ASSERT_EQ(RunToPrompt(), kGoFishPromptAsk);
    EXPECT_EQ(cg.gs.prompt.answerCount, 2) << "one button for each other seat";
    HumanAsks(rkKing, 2);
    ASSERT_EQ(RunToPrompt(), kGoFishPromptGive) << "seat 2 holds a king";
    EXPECT_EQ(cg.gs.akspieler, 2);
    Answer(kGoFishPromptGive);
    ASSERT_EQ(RunToPrompt(), kGoFishPromptAsk) << "cards received: seat 1 asks again";
    EXPECT_EQ(cg.gs.akspieler, 1);
    EXPECT_EQ(Ranks(2), std::vector<int>({rkSeven}));
    HumanAsks(rkKing, 3);
    ASSERT_EQ(RunToPrompt(), kGoFishPromptGive);
    Answer(kGoFishPromptGive);
    ASSERT_EQ(RunToPrompt(), kGoFishPromptAsk) << "a book keeps the turn";
    EXPECT_EQ(Ranks(15), std::vector<int>(4, rkKing));
    EXPECT_EQ(GoFishBookCount(1), 1);
    EXPECT_EQ(Ranks(1), std::vector<int>({rkFive}));
    // Asked for a five it lacks, seat 2 sends seat 1 fishing; the eight on top makes no book.
    HumanAsks(rkFive, 2);
    ASSERT_EQ(RunToPrompt(), kGoFishPromptNone);
    EXPECT_EQ(cg.gs.akspieler, 2);
    Answer(kGoFishPromptNone);
    ASSERT_EQ(RunToPrompt(), kGoFishPromptDrawSeat1);
    Answer(kGoFishPromptDraw);
    ASSERT_GT(RunToPrompt(), 0);
    EXPECT_EQ(cg.gs.akspieler, 2) << "a fished card without a book passes the turn";
    // The five it kept and the eight it fished; the last entry of the stock list is the top card,
    // so the eight comes before the nine.
    EXPECT_EQ(spi(1).anzahl, 2);
}

TEST_F(GoFish, AComputerSeatHandsOverFromItsHandsEnd) {
    // Seat 2's aces move behind its other cards, whose order stays; the hand-over then takes the
    // last places, and seat 2 keeps the rest in order.
    StartMatch(3);
    Table({{K(rkAce, suSpades), K(rkFive, suClubs)},
           {K(rkAce, suClubs), K(rkNine, suHearts), K(rkAce, suDiamonds), K(rkThree, suSpades)},
           {K(rkTwo, suHearts)}},
          {K(rkEight, suClubs)}, 1);
    GoFishRankToHandEnd(2, rkAce);
    EXPECT_EQ(Ranks(2), std::vector<int>({rkNine, rkThree, rkAce, rkAce}));
    // Suits tell the equal ranks apart: the ace of clubs is still ahead of the ace of diamonds, so
    // the moved cards keep their order too.
    EXPECT_EQ(spi(2).slot(1).karte.suit, suHearts);
    EXPECT_EQ(spi(2).slot(3).karte.suit, suClubs);
    EXPECT_EQ(spi(2).hand.anz, 4) << "the hand record follows the slots";
    // The original order is dealt again, so the hand-over has to bring the aces to the end itself
    // rather than find them there from the direct call above.
    Table({{K(rkAce, suSpades), K(rkFive, suClubs)},
           {K(rkAce, suClubs), K(rkNine, suHearts), K(rkAce, suDiamonds), K(rkThree, suSpades)},
           {K(rkTwo, suHearts)}},
          {K(rkEight, suClubs)}, 1);
    ASSERT_EQ(RunToPrompt(), kGoFishPromptAsk);
    HumanAsks(rkAce, 2);
    ASSERT_EQ(RunToPrompt(), kGoFishPromptGive);
    Answer(kGoFishPromptGive);
    ASSERT_EQ(RunToPrompt(), kGoFishPromptAsk);
    EXPECT_EQ(Ranks(2), std::vector<int>({rkNine, rkThree}));
    // The two received aces lie beside seat 1's own, ahead of the five. Three aces are no book of
    // four, so they stay in the hand.
    EXPECT_EQ(Ranks(1), std::vector<int>({rkAce, rkAce, rkAce, rkFive}));
}

TEST_F(GoFish, NoNetworkTableIsOfferedForGoFishOrHearts) {
    // Without network options the network dialog refuses to open a table (message 38).
    for (int type : {gtGoFish, gtHearts}) {
        cg.gameType = type;
        EXPECT_LT(NetOptionCount(1), 2) << type;
    }
}

TEST_F(GoFish, AFishedCardThatMakesABookKeepsTheTurn) {
    StartMatch(2);
    // With pairs on, two cards of a rank are a book. Seat 2 has no five, so seat 1 fishes the five
    // of hearts from the top of the stock, lays two fives and asks again with its ace.
    GoFishSt().pairs = 1;
    Table({{K(rkFive, suClubs), K(rkAce, suHearts)}, {K(rkSeven, suClubs)}}, {K(rkNine, suClubs), K(rkFive, suHearts)},
          1);
    ASSERT_EQ(RunToPrompt(), kGoFishPromptAsk);
    HumanAsks(rkFive, 2);
    ASSERT_EQ(RunToPrompt(), kGoFishPromptNone);
    Answer(kGoFishPromptNone);
    ASSERT_EQ(RunToPrompt(), kGoFishPromptDrawSeat1);
    Answer(kGoFishPromptDraw);
    ASSERT_EQ(RunToPrompt(), kGoFishPromptAsk);
    EXPECT_EQ(cg.gs.akspieler, 1);
    EXPECT_EQ(Ranks(15), std::vector<int>(2, rkFive));
}

TEST_F(GoFish, AQuestionToTheOwnSeatOrAnEmptySeatIsRefused) {
    StartMatch(3);
    Table({{K(rkKing, suSpades)}, {}, {K(rkKing, suClubs)}}, {K(rkNine, suClubs)}, 1);
    ASSERT_EQ(RunToPrompt(), kGoFishPromptAsk);
    EXPECT_EQ(cg.gs.prompt.answerCount, 1) << "seat 2 holds no cards and gets no button";
    // Seat 1 is the asker itself and seat 2 has no cards. After either answer the same question
    // must be open again, with no seat recorded as asked and no card moved.
    for (int seat : {1, 2}) {
        HumanAsks(rkKing, seat);
        EXPECT_EQ(RunToPrompt(), kGoFishPromptAsk) << seat;
        EXPECT_EQ(GoFishSt().askedSeat, 0) << seat;
        EXPECT_EQ(spi(1).anzahl, 1);
    }
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(GoFish, BooksAndTheDealLimit) {
    SeatCount = 2;
    SetPile(15, std::vector<TKarte>(8, K(rkAce, suClubs)));
    GoFishSt().pairs = 1;
    EXPECT_EQ(GoFishBookCount(1), 4);
    // The count can be asked for by seat or by book pile: 1 and 15 give the same answer. Eight
    // cards are 8 / 2 = 4 books with pairs and 8 / 4 = 2 without.
    EXPECT_EQ(GoFishBookCount(15), 4);
    GoFishSt().pairs = 0;
    EXPECT_EQ(GoFishBookCount(1), 2);
    // Three of a kind with pairs: one pair goes, the third card stays.
    cg.gs.akspieler = 1;
    GoFishSt().pairs = 1;
    SetPile(1, {K(rkAce, suClubs), K(rkTwo, suClubs), K(rkTwo, suHearts), K(rkTwo, suSpades)});
    EXPECT_EQ(GoFishFindBook(), rkTwo);
    EXPECT_EQ(GoFishSt().bookHand.anz, 2);
    EXPECT_EQ(GoFishSt().bookHand.k(1).hi, 2);
    GoFishSt().pairs = 0;
    EXPECT_EQ(GoFishFindBook(), 0);
    // Nine cards for six seats would take 54 cards: the options read without the dialog deal eight.
    EXPECT_EQ(GoFishCardsForPlayers(9, 6), 8);
    // Nine cards for five seats take 45, which the pack can supply, so the wish is left as it is.
    EXPECT_EQ(GoFishCardsForPlayers(9, 5), 9);
    // The limit depends on the number of seats, so SeatCount must be set before ReadOptions runs.
    SeatCount = 6;
    GoFishSt().cardsPerHand = 9;
    gofish::ReadOptions();
    EXPECT_EQ(GoFishSt().cardsPerHand, 8);
}

// --- Computer players ---------------------------------------------------------------------------
class GoFishAI : public GoFish {
protected:
    // Each of these tests starts in a running three-seat match with the computer players off, and
    // calls the player objects directly.
    GoFishAI() { StartMatch(3); }
    // The cast relies on the AI registered for gtGoFish being a TGoFishAI. It is one shared
    // object, so changes to its memory are seen by later calls.
    TGoFishAI& AI() { return *static_cast<TGoFishAI*>(GetCardAIByType(gtGoFish)); }
    static int32_t W(TKarte c) { return static_cast<int32_t>(kword(c)); }
};

TEST_F(GoFishAI, TheMemoryFollowsEveryEvent) {
    ASSERT_NE(GetCardAIByType(gtGoFish), nullptr);
    TGoFishAI& ai = AI();
    ai.karte_bewegt(-1, -1, 0);
    // The stock must not be empty here: a "go fish" leaves the memory at 0 only while there are
    // cards to draw. The same event is repeated below with an empty stock.
    SetPile(kFamilyStock, {K(rkTwo, suClubs)});
    // Each comment as "seat mood from to"; receiving pleases, giving annoys.
    std::string said;
    FamilyServices().SayMoodComment = [&](int seat, int kind, int mood, int from, int to) {
        EXPECT_EQ(kind, 0);
        said = std::to_string(seat) + " " + std::to_string(mood) + " " + std::to_string(from) + " " +
               std::to_string(to);
    };
    // The rows build on each other and must stay in order: the count of kings for seat 2 goes 1,
    // 2, then back to 1 when it gives one away, and laying a card on its book pile 16 leaves it at
    // 1.
    const struct {
        int a, b;
        TKarte card;
        int seat, rank, value;
        const char* comment;
    } events[] = {
        {kGoFishTransfer, 2, K(rkKing, suHearts), 2, rkKing, 1, "2 60 2 1"},  // seat 2 receives a king
        {kGoFishTransfer, 2, K(rkKing, suClubs), 2, rkKing, 2, "2 60 2 1"},
        {2, kGoFishTransfer, K(rkKing, suClubs), 2, rkKing, 1, "2 60 -2 -1"},  // and gives one away
        {101, 3, K(rkQueen, 0), 3, rkQueen, 0, ""},                             // a question changes nothing
        {3, 3, K(rkQueen, 255), 3, rkQueen, 0, ""},                             // "go fish" with a stock
        {2, 16, K(rkKing, suHearts), 2, rkKing, 1, "2 50 0 3"},                 // a book card: no change
    };
    for (const auto& e : events) {
        // Cleared before each event, so that an empty string means this event caused no comment,
        // not that an old one was left over.
        said.clear();
        ai.karte_bewegt(e.a, e.b, W(e.card));
        EXPECT_EQ(ai.memory.at(e.seat, e.rank), e.value) << e.a << "->" << e.b;
        EXPECT_EQ(said, e.comment) << e.a << "->" << e.b;
    }
    SetPile(kFamilyStock, {});
    ai.karte_bewegt(3, 3, W(K(rkQueen, 255)));
    EXPECT_EQ(ai.memory.at(3, rkQueen), kGoFishNeverAgain) << "no stock: never asked again";
    ai.karte_bewegt(-1, -1, 0);
    EXPECT_EQ(ai.memory.at(3, rkQueen), 0);
    EXPECT_EQ(ai.memory.at(2, rkKing), 0);
}

TEST_F(GoFishAI, ABeginnerPicksOncePerSeatANormalPlayerPerCard) {
    Table({{K(rkTwo, suClubs), K(rkThree, suClubs), K(rkFour, suClubs)},
           {K(rkKing, suClubs), K(rkKing, suHearts)},
           {K(rkAce, suClubs), K(rkAce, suHearts), K(rkAce, suSpades)}},
          {}, 2);
    TGoFishMemory memory;
    TFishPlayer beginner(2, false), normal(2, true);
    beginner.Choose(memory);
    normal.Choose(memory);
    EXPECT_EQ(beginner.picks, 2) << "one pick for each of seats 1 and 3";
    EXPECT_EQ(normal.picks, 6) << "as many picks as seats 1 and 3 hold cards";
    for (const TFishPlayer* p : {&beginner, &normal}) {
        // Seat 2 holds nothing but kings, so the rank is certain whichever pick wins; only the
        // seat may be either of the two.
        EXPECT_TRUE(p->chosenRank == rkKing) << p->ClassText();
        EXPECT_TRUE(p->chosenSeat == 1 || p->chosenSeat == 3) << p->ClassText();
    }
    // A seat said to hold kings is asked for them.
    memory.at(3, rkKing) = 2;
    normal.Choose(memory);
    EXPECT_EQ(normal.chosenSeat, 3);
    memory.at(3, rkKing) = kGoFishNeverAgain;
    normal.Choose(memory);
    EXPECT_EQ(normal.chosenSeat, 1);
}

TEST_F(GoFishAI, TheProPlayerSeesTheTrueHandsOnEveryTenthAsk) {
    Table({{K(rkTwo, suClubs)}, {K(rkKing, suClubs), K(rkQueen, suClubs)}, {K(rkQueen, suHearts)}}, {}, 2);
    cg.ShowPrompt(kGoFishPromptNone);  // any prompt but the question: the player only answers it
    TGoFishMemory memory;
    // A deliberately false memory: seat 3 holds only a queen. Asking it for a king shows that the
    // memory was used, and asking for the queen shows that the true hand was.
    memory.at(3, rkKing) = 5;
    TFishProPlayer pro(2);
    // Twenty calls on the same player reach the tenth ask twice, at 10 and 20, which also shows
    // that the count goes on after the first time.
    for (int call = 1; call <= 20; ++call) {
        pro.Ask(memory);
        const bool knows = call % 10 == 0;
        EXPECT_EQ(pro.chosenSeat, 3) << call;
        EXPECT_EQ(pro.chosenRank, knows ? rkQueen : rkKing) << call;
    }
}

TEST_F(GoFishAI, AChoiceOfTheOwnOrAnEmptySeatGoesToTheNextSeatWithCards) {
    Table({{K(rkTwo, suClubs)}, {K(rkKing, suClubs)}, {}, {K(rkKing, suHearts)}}, {}, 2);
    cg.ShowPrompt(kGoFishPromptAsk);
    TFishPlayer p(2, true);
    // Seat 2 is the player itself and seat 3 is empty. Going up from either, seat 4 is the next
    // one with cards, so both must end there.
    for (int wrong : {2, 3}) {
        p.chosenSeat = wrong;
        p.chosenRank = rkKing;
        GoFishSt().askedSeat = 0;
        // Set again in each pass so that the second Submit also finds an open question, whatever
        // the first one left behind.
        cg.gs.promptState = psAwaiting;
        p.Submit();
        EXPECT_EQ(cg.gs.move.kind, mkAnswer);
        EXPECT_EQ(cg.gs.move.b, 4) << wrong;
    }
    EXPECT_TRUE(sink.shown.empty()) << "no box opens inside the computer's move";
}

TEST_F(GoFishAI, TheMemoryRecordRoundTripsAndAFailedSaveKeepsTheOldFile) {
    TGoFishAI& ai = AI();
    // Without the offset on rank 5, each cell gets its own value, such as 93 for seat 1, rank 1,
    // so mixed-up rows or columns would show after loading. Rank 5 carries the never-again mark
    // through the file as well.
    for (int s = 1; s <= 7; ++s)
        for (int r = 1; r <= 13; ++r)
            ai.memory.at(s, r) = s * 100 - r * 7 + (r == 5 ? kGoFishNeverAgain : 0);
    const TGoFishMemory saved = ai.memory;
    const std::string file = folder.File("gofish.ki");
    ASSERT_TRUE(ai.SaveState(file));
    // Seven rows of 13 ranks at four bytes each: 7 * 13 * 4 = 364.
    EXPECT_EQ(std::filesystem::file_size(file), 364u);
    // Emptied first, so that the values compared below can only have come from the file.
    ai.memory = TGoFishMemory();
    ASSERT_TRUE(ai.LoadState(file));
    for (int s = 1; s <= 7; ++s)
        for (int r = 1; r <= 13; ++r)
            EXPECT_EQ(ai.memory.at(s, r), saved.at(s, r));
    // The write cannot be made: false, and the old record stays.
    std::filesystem::create_directory(file + ".tmp");
    // The saved value of this cell is 100 - 7 = 93. Reading 93 back instead of 42 proves that the
    // failed save did not touch the old record.
    ai.memory.at(1, 1) = 42;
    EXPECT_FALSE(ai.SaveState(file));
    ASSERT_TRUE(ai.LoadState(file));
    EXPECT_EQ(ai.memory.at(1, 1), saved.at(1, 1));
    EXPECT_FALSE(ai.SaveState(folder.File("no/such/folder/gofish.ki")));
    // A short file is not loaded.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "short";
    EXPECT_FALSE(ai.LoadState(file));
}

}  // namespace
