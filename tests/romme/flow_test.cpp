// Rommé and Gin Rummy hands on the real card table with scripted moves, submitted as the shell
// submits a human's: the deal, the draw, melds laid and laid off, a take-back, the taken discard
// kept back, going out and Hand-Rommé, the stock recycled or used up; Gin Rummy's up-card offer,
// the knock with the defender's lay-offs, undercut, gin and no game; the dealer rules; the prompts
// and the sort buttons.
#include <fstream>
#include <string>
#include <vector>

#include "core/cardsort.h"
#include "core/prompt.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "games/canasta/canasta.h"
#include "platform/encoding.h"
#include "table/glu.h"
#include "tests/romme/rommetest.h"
#include "tests/zurizud/flowtest.h"

namespace {

class RommeFlow : public FlowTest {
protected:
    RommeFlow() { Reset(); }
    ~RommeFlow() override { Reset(); }
    static void Reset() {
        FlowTest::Reset();
        romme::Register();
        cg.gs.ginFlag = 0;
    }

    // Chooses Rommé (or Gin Rummy) for `seats` seats with `dealer` dealing; `stock` lists the
    // stock from its top card down: the hands in dealing order, the up-card, then the stock.
    void StartHand(bool gin, int seats, int dealer, const std::vector<TKarte>& stock) {
        SeatCount = seats;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gin ? gtGinRummy : gtRomme, 0, false);
        cg.gs.computerOff = 1;
        cg.gs.dealer = dealer;
        cg.gs.akspieler = dealer;
        TSpieler& p = spi(kRommeStock);
        p.anzahl = static_cast<int>(stock.size());
        for (int i = 1; i <= p.anzahl; ++i)
            p.slot(i).karte = stock[static_cast<size_t>(p.anzahl - i)];
        cg.StartGame();
        cards = TableCardTotal();
    }

    // The cards chosen by the seat: seat 1 raises them and the shell reports the change; another seat
    // names them as its computer player does.
    void Choose(int seat, std::initializer_list<TKarte> chosen) {
        THand sel;
        std::vector<int> used;
        for (int i = 1; i <= spi(seat).anzahl; ++i) {
            TCardSlot& s = spi(seat).slot(i);
            s.bewegt = 0;
            s.animart = 0;
        }
        for (TKarte c : chosen) {
            int at = 0;
            for (int i = 1; i <= spi(seat).anzahl && at == 0; ++i)
                if (ksame(spi(seat).slot(i).karte, c) && std::find(used.begin(), used.end(), i) == used.end())
                    at = i;
            ASSERT_GT(at, 0) << "card " << int(c.rank) << "," << int(c.suit) << " not in seat " << seat;
            used.push_back(at);
            handaddk(sel, TKarte{c.rank, c.suit, static_cast<uint16_t>(at)});
            if (seat == 1) {
                spi(1).slot(at).bewegt = 1;
                spi(1).slot(at).animart = 1;
                spi(1).slot(at).hubphase = 0;
            }
        }
        if (seat == 1) {
            RommeUpdateSelection();
        } else {
            cg.gs.selhand = sel;
            cg.SubmitMove(mkSelection, 0, 0, &sel, true, false);
        }
    }
    void TakeStock() { Take(kRommeStock, spi(kRommeStock).anzahl); }
    void Click(int seat, TKarte card) { cg.SubmitMove(mkPlayCard, 0, SlotOf(seat, card), nullptr, true, false); }
    // Lays the chosen cards as a new group and waits for the next decision.
    void LayOut(int seat, std::initializer_list<TKarte> meld) {
        Choose(seat, meld);
        Answer(rcLayOut);
        ASSERT_EQ(RunToPrompt(), cg.gs.ginFlag ? 125 : 79);
    }
    void LayOff(int seat, TKarte card, TKarte onto) {
        Choose(seat, {card});
        Take(kMeldPile, SlotOf(kMeldPile, onto));
        RunToPrompt();
    }
    // Done, then the discard of one card.
    void Discard(int seat, TKarte card) {
        Choose(seat, {});
        Answer(rcDone);
        ASSERT_EQ(RunToPrompt(), 80);
        Click(seat, card);
    }
    int Groups(int seat) const {
        THand list;
        k12.GetSeatGroups(seat, list);
        return list.anz;
    }
    std::string Log() const {
        std::ifstream in(app.protocolFile);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string F(const std::string& key) { return app.GetFragment(key); }
    // The hand ended without a winner: nobody scores, every card is still on the table.
    void ExpectNoGame() {
        EXPECT_EQ(cg.GetTableInt(1, 1), 0);
        EXPECT_EQ(cg.GetTableInt(1, 2), 0);
        EXPECT_EQ(cg.GetTableText(1), F("f_ginrummy_nogame") + ".");
        EXPECT_EQ(TableCardTotal(), cards);
    }
    // Rommé for two, seat 1 holding four melds, the nine of hearts turned up, then this stock.
    void StartRomme(std::initializer_list<TKarte> stock);

    int cards = 0;
};

std::vector<TKarte> Cards(std::initializer_list<std::initializer_list<TKarte>> parts) {
    std::vector<TKarte> v;
    for (auto p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Seat 2 deals: seat 1's thirteen cards come first and it plays first. These form four melds.
const std::initializer_list<TKarte> kSeat1Melds = {C(rkTen),      C(rkJack),     C(rkQueen),     C(rkKing),
                                                   C(rkFive, 3),  C(rkFive, 2),  C(rkFive, 4),   C(rkSeven, 2),
                                                   C(rkEight, 2), C(rkNine, 2),  C(rkTwo, 4),    C(rkThree, 4),
                                                   C(rkFour, 4)};
const std::initializer_list<TKarte> kSeat2 = {C(rkTwo, 3), C(rkThree, 3), C(rkFour, 2), C(rkSix, 1), C(rkSix, 4),
                                              C(rkEight, 3), C(rkEight, 4), C(rkNine, 2), C(rkJack, 3),
                                              C(rkQueen, 3), C(rkFour, 4), C(rkSeven, 3), C(rkAce, 2)};

void RommeFlow::StartRomme(std::initializer_list<TKarte> stock) {
    StartHand(false, 2, 2, Cards({kSeat1Melds, kSeat2, {C(rkNine, 3)}, stock}));
}

TEST_F(RommeFlow, AFirstMeldALayOffATakeBackAndTheTakenDiscardKeptBack) {
    RommeOpt().firstMeldMinimum = 40;
    StartHand(false, 2, 2,
              Cards({{C(rkTen), C(rkJack), C(rkQueen), C(rkKing), C(rkFive, 3), C(rkFive, 2), C(rkFive, 4),
                      C(rkSeven, 2), C(rkEight, 2), C(rkNine), C(rkTwo, 4), C(rkThree), C(rkAce, 4)},
                     kSeat2,
                     {C(rkNine, 2)},  // the up-card
                     {C(rkKing, 4), C(rkTen, 4), C(rkTwo), C(rkThree, 2)}}));
    ASSERT_EQ(cards, 31);
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    EXPECT_EQ(cg.gs.akspieler, 1);
    EXPECT_EQ(spi(1).anzahl, 13);
    EXPECT_EQ(spi(2).anzahl, 13);
    EXPECT_EQ(spi(kRommeDiscard).anzahl, 1);
    // The prompt: the stock and the discard pile may be taken.
    EXPECT_EQ(cg.gs.prompt.takePile, kRommeStock);
    EXPECT_EQ(cg.gs.prompt.secondTakePile, kRommeDiscard);

    // Seat 1 takes the nine of spades from the discard pile.
    Take(kRommeDiscard, 1);
    ASSERT_EQ(RunToPrompt(), 79);
    EXPECT_EQ(spi(1).anzahl, 14);
    EXPECT_EQ(RommeSt().takenDiscard.rank, rkNine);
    EXPECT_EQ(Answers(), (std::vector<int>{rcLayOut, rcDone}));
    // A meld below the minimum is refused, even when the answer arrives without the button.
    Choose(1, {C(rkFive, 3), C(rkFive, 2), C(rkFive, 4)});
    EXPECT_NE(cg.gs.prompt.texts[0].find(F("f_romme_mindestpunktzahl")), std::string::npos);
    Answer(rcLayOut);
    ASSERT_EQ(RunToPrompt(), 79);
    EXPECT_EQ(Groups(1), 0);
    EXPECT_EQ(spi(1).anzahl, 14);
    // An empty selection is no meld either.
    Choose(1, {});
    Answer(rcLayOut);
    ASSERT_EQ(RunToPrompt(), 79);
    EXPECT_EQ(spi(kMeldPile).anzahl, 0);
    EXPECT_NE(Log().find("lay-out refused"), std::string::npos);

    // The first meld of 40 points, then the set, then a lay-off onto the first group.
    LayOut(1, {C(rkTen), C(rkJack), C(rkQueen), C(rkKing)});
    EXPECT_EQ(Groups(1), 1);
    LayOut(1, {C(rkFive, 3), C(rkFive, 2), C(rkFive, 4)});
    EXPECT_EQ(Groups(1), 2);
    LayOff(1, C(rkNine), C(rkTen));
    THand g;
    k12.GetGroupCards(1, g);
    ASSERT_EQ(g.anz, 5);
    EXPECT_EQ(g.k(1).rank, rkNine);
    EXPECT_EQ(spi(1).anzahl, 6);
    EXPECT_EQ(TableCardTotal(), cards);

    // Taking the turn back returns every card laid in it.
    Answer(rcTakeBack);
    ASSERT_EQ(RunToPrompt(), 79);
    EXPECT_EQ(spi(1).anzahl, 14);
    EXPECT_EQ(spi(kMeldPile).anzahl, 0);
    EXPECT_EQ(Groups(1), 0);
    EXPECT_EQ(TableCardTotal(), cards);

    // Laid again; the taken nine is kept back: chosen alone, done asks again, and it may not be
    // discarded.
    LayOut(1, {C(rkTen), C(rkJack), C(rkQueen), C(rkKing)});
    LayOut(1, {C(rkFive, 3), C(rkFive, 2), C(rkFive, 4)});
    EXPECT_EQ(spi(1).anzahl, 7);
    Choose(1, {C(rkNine, 2)});
    Answer(rcDone);
    ASSERT_EQ(RunToPrompt(), 79);
    Choose(1, {});
    Answer(rcDone);
    ASSERT_EQ(RunToPrompt(), 80);
    Click(1, C(rkNine, 2));
    ASSERT_EQ(RunToPrompt(), 80);
    EXPECT_GT(SlotOf(1, C(rkNine, 2)), 0);
    EXPECT_EQ(spi(1).anzahl, 7);
    Click(1, C(rkAce, 4));
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    EXPECT_EQ(cg.gs.akspieler, 2);
    EXPECT_EQ(spi(1).anzahl, 6);
    EXPECT_TRUE(ksame(spi(kRommeDiscard).slot(spi(kRommeDiscard).anzahl).karte, C(rkAce, 4)));
    EXPECT_EQ(RommeSt().takenDiscard.rank, 0);
    EXPECT_EQ(TableCardTotal(), cards);
    EXPECT_EQ(Log().find("Logikfehler"), std::string::npos) << Log();
}


TEST_F(RommeFlow, TheSeatOnTurnIsMarkedAtTheTable) {
    int marked = -1;
    CanastaServices().ShowSeatMarker = [&marked](int seat, bool visible) {
        if (visible)
            marked = seat;
        else if (seat == 0 || seat == marked)
            marked = 0;
    };
    StartRomme({C(rkKing, 4), C(rkTen, 4), C(rkTwo), C(rkThree, 2)});
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    EXPECT_EQ(cg.gs.akspieler, 1);
    EXPECT_EQ(marked, 1);
    TakeStock();
    ASSERT_EQ(RunToPrompt(), 79);
    Discard(1, C(rkTen));
    RunToPrompt();
    EXPECT_EQ(cg.gs.akspieler, 2);
    EXPECT_EQ(marked, 2);
    CanastaServices().ShowSeatMarker = nullptr;
}

TEST_F(RommeFlow, GoingOutWithAHandRommeDoublesTheOthersPoints) {
    RommeOpt().firstMeldMinimum = 40;
    RommeOpt().positiveScoring = 0;
    StartRomme({C(rkKing, 4), C(rkTen, 4), C(rkTwo), C(rkThree, 2)});
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    TakeStock();
    ASSERT_EQ(RunToPrompt(), 79);
    LayOut(1, {C(rkTen), C(rkJack), C(rkQueen), C(rkKing)});
    LayOut(1, {C(rkFive, 3), C(rkFive, 2), C(rkFive, 4)});
    LayOut(1, {C(rkSeven, 2), C(rkEight, 2), C(rkNine, 2)});
    LayOut(1, {C(rkTwo, 4), C(rkThree, 4), C(rkFour, 4)});
    ASSERT_EQ(spi(1).anzahl, 1);
    Discard(1, C(rkKing, 4));
    EXPECT_EQ(RunToPrompt(), -1);
    EXPECT_EQ(MenuButtonMode, 2);
    EXPECT_EQ(spi(1).anzahl, 0);
    // Seat 2's 13 cards count twice against it.
    THand h2;
    RommeSeatHand(2, h2);
    const int points = RommeHandPoints(h2);
    EXPECT_EQ(cg.gs.roundCounter, 1);
    EXPECT_EQ(cg.GetTableInt(1, 2), -2 * points);
    EXPECT_EQ(cg.GetTableInt(1, 1), 0);
    EXPECT_EQ(cg.GetTableText(1), cg.PlayerName(1) + F("f_romme_gewinnthand"));
    EXPECT_TRUE(romme::HandFaceUp(2));
    EXPECT_FALSE(romme::HandFaceUp(1));
    EXPECT_EQ(TableCardTotal(), cards);
}

TEST_F(RommeFlow, TheStockRunsOutAndTheDiscardPileIsTurned) {
    // Two cards in the stock after the up-card.
    StartRomme({C(rkKing, 4), C(rkTen, 4)});
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    TakeStock();
    ASSERT_EQ(RunToPrompt(), 79);
    Discard(1, C(rkKing, 4));
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    ASSERT_EQ(cg.gs.akspieler, 2);
    TakeStock();
    ASSERT_EQ(RunToPrompt(), 79);
    EXPECT_EQ(spi(kRommeStock).anzahl, 0);
    Discard(2, C(rkAce, 2));
    // Three cards on the discard pile become the stock; a new up-card is turned.
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    EXPECT_EQ(cg.gs.akspieler, 1);
    EXPECT_EQ(spi(kRommeStock).anzahl, 2);
    EXPECT_EQ(spi(kRommeDiscard).anzahl, 1);
    EXPECT_EQ(TableCardTotal(), cards);
    EXPECT_EQ(Log().find("Logikfehler"), std::string::npos) << Log();
}

TEST_F(RommeFlow, TheTurnedStockIsShuffledInTwoPassesOfFlightsInPlace) {
    StartRomme({C(rkKing, 4), C(rkTen, 4)});
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    TakeStock();
    ASSERT_EQ(RunToPrompt(), 79);
    Discard(1, C(rkKing, 4));
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    TakeStock();
    ASSERT_EQ(RunToPrompt(), 79);
    Discard(2, C(rkAce, 2));
    // Frames as the main form runs them, looking at the stock between the step and the tick.
    std::vector<float> passes;
    for (int n = 0; n < 500 && !(cg.gs.promptState == psAwaiting && FlightsInProgress == 0); ++n) {
        clock.Advance(16);
        TFinishedFlight done;
        while (FlightsInProgress <= 0 && TakeFinishedFlight(done))
            cg.RemovePlayedCard(done.fromPile, done.fromIndex);
        cg.AITurn();
        const TSpieler& stock = spi(kRommeStock);
        if (stock.anzahl > 0 && stock.slot(1).bewegt && stock.slot(1).animart == 5) {
            EXPECT_EQ(stock.anzahl, 3);
            for (int i = 1; i <= stock.anzahl; ++i) {
                const TCardSlot& s = stock.slot(i);
                EXPECT_TRUE(s.bewegt && s.animart == 5 && s.zielstapel == kRommeStock && s.zielindex == i) << i;
                EXPECT_EQ(s.flugzufall, stock.slot(1).flugzufall) << i;
            }
            passes.push_back(stock.slot(1).flugzufall);
        }
        AnimateFrame();
    }
    // The first pass splits the stack about one angle, the last about a right angle to it.
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_GE(passes[0], -0.1f);
    EXPECT_LT(passes[0], 0.1f);
    EXPECT_GE(passes[1], 1.47f);
    EXPECT_LT(passes[1], 1.67f);
    EXPECT_EQ(cg.gs.prompt.code, rcTakeUpCard);
    EXPECT_EQ(spi(kRommeStock).anzahl, 2);
    EXPECT_EQ(spi(kRommeDiscard).anzahl, 1);
    EXPECT_EQ(TableCardTotal(), cards);
    EXPECT_EQ(Log().find("Logikfehler"), std::string::npos) << Log();
}

TEST_F(RommeFlow, TheUpCardIsTurnedAsARecordedMoveAndEveryCardIsNumberedByItsPlace) {
    StartRomme({C(rkKing, 4), C(rkTen, 4)});
    // Frames as the main form runs them, looking at the stock right after the step that turns it.
    bool seen = false;
    for (int n = 0; n < 500 && !seen; ++n) {
        clock.Advance(16);
        TFinishedFlight done;
        while (FlightsInProgress <= 0 && TakeFinishedFlight(done))
            cg.RemovePlayedCard(done.fromPile, done.fromIndex);
        cg.AITurn();
        const TSpieler& stock = spi(kRommeStock);
        for (int i = 1; i <= stock.anzahl && !seen; ++i) {
            const TCardSlot& s = stock.slot(i);
            if (!s.bewegt || s.zielstapel != kRommeDiscard)
                continue;
            seen = true;
            EXPECT_EQ(i, stock.anzahl);
            EXPECT_EQ(cg.gs.move.a, kRommeStock);
            EXPECT_EQ(cg.gs.move.b, i);
            EXPECT_FLOAT_EQ(s.wartezeit, 0.1f);
            // The turning flight: its random steps aside, the style's path.
            const int path = s.flugart & ~0x80;
            EXPECT_TRUE(path == 0x2021 || path == 0x2022) << s.flugart;
            EXPECT_TRUE(ksame(s.karte, C(rkNine, 3)));
        }
        AnimateFrame();
    }
    ASSERT_TRUE(seen);
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    TakeStock();
    ASSERT_EQ(RunToPrompt(), 79);
    for (int seat = 1; seat <= 2; ++seat)
        for (int i = 1; i <= spi(seat).anzahl; ++i) {
            EXPECT_EQ(spi(seat).slot(i).karte.hi, i) << "seat " << seat;
            EXPECT_EQ(spi(seat).hand.anz < i || spi(seat).hand.k(i).hi == i, true) << "seat " << seat;
        }
}

TEST_F(RommeFlow, OneCardLeftToRecycleEndsTheHandWithoutAWinner) {
    // The stock is empty after the up-card: the pile's one card would empty it again at once.
    StartHand(false, 2, 2,
              Cards({kSeat1Melds,
                     kSeat2,
                     {C(rkNine, 3)}}));
    EXPECT_EQ(RunToPrompt(), -1);
    EXPECT_EQ(cg.gs.roundCounter, 1);
    ExpectNoGame();
}

TEST_F(RommeFlow, SortButtonsResortTheHand) {
    StartRomme({C(rkKing, 4), C(rkTen, 4)});
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    auto order = [] {
        std::vector<int> v;
        for (int i = 1; i <= spi(1).anzahl; ++i)
            v.push_back(RommeSortValue(spi(1).slot(i).karte));
        return v;
    };
    auto sorted = [](std::vector<int> v) {
        return std::is_sorted(v.begin(), v.end()) || std::is_sorted(v.rbegin(), v.rend());
    };
    RommeSetSortMode(true);
    EXPECT_EQ(RommeOpt().sortByValue, 1);
    EXPECT_TRUE(sorted(order()));
    // By rank the three fives lie together.
    const int a = SlotOf(1, C(rkFive, 3)), b = SlotOf(1, C(rkFive, 2)), c = SlotOf(1, C(rkFive, 4));
    EXPECT_EQ(std::max({a, b, c}) - std::min({a, b, c}), 2);
    RommeSetSortMode(false);
    EXPECT_TRUE(sorted(order()));
    EXPECT_EQ(spi(1).anzahl, 13);
}

TEST_F(RommeFlow, NextDealerCounterClockwiseAndAsTheFirst) {
    SeatCount = 4;
    cg.SelectGame(gtRomme, 0, false);
    RommeOpt().firstDealer = 3;  // seat 2
    RommeOpt().nextDealer = 6;
    romme::NewGame(true);
    EXPECT_EQ(cg.gs.dealer, 2);
    romme::NewGame(false);
    EXPECT_EQ(cg.gs.dealer, 1);
    romme::NewGame(false);
    EXPECT_EQ(cg.gs.dealer, 4);
    RommeOpt().nextDealer = 7;
    for (int hand = 1; hand <= 3; ++hand) {
        romme::NewGame(hand == 1);
        EXPECT_EQ(cg.gs.dealer, 2) << hand;
        EXPECT_EQ(cg.gs.akspieler, 2) << hand;
        EXPECT_EQ(RommeSt().firstHand, 1);
    }
    RommeOpt().nextDealer = 5;
    romme::NewGame(false);
    EXPECT_EQ(cg.gs.dealer, 3);
}

// --- Gin Rummy ------------------------------------------------------------------------------------
// Seat 1's ten cards: three melds and a king; seat 2's ten.
const std::initializer_list<TKarte> kGin1 = {C(rkTwo),     C(rkThree),   C(rkFour),    C(rkFive, 3), C(rkFive, 2),
                                             C(rkFive, 4), C(rkNine, 1), C(rkNine, 3), C(rkNine, 4), C(rkKing, 2)};

TEST_F(RommeFlow, GinTwoPassesThenAKnockWithTheDefendersLayOffs) {
    StartHand(true, 2, 2,
              Cards({kGin1,
                     {C(rkFive), C(rkSix, 3), C(rkSeven, 3), C(rkEight, 3), C(rkJack, 4), C(rkQueen, 4), C(rkKing, 4),
                      C(rkTen, 2), C(rkAce, 3), C(rkQueen, 2)},
                     {C(rkJack, 2)},
                     {C(rkTwo, 4), C(rkSix, 4), C(rkSeven, 2), C(rkEight, 1)}}));
    // The up-card offer: seat 1, then seat 2 pass.
    ASSERT_EQ(RunToPrompt(), rcTakeUpCardM);
    EXPECT_EQ(Answers(), (std::vector<int>{rcTakeUpCard, rcPass}));
    EXPECT_EQ(cg.gs.prompt.takePile, kRommeDiscard);
    Answer(rcPass);
    ASSERT_EQ(RunToPrompt(), rcTakeUpCardM);
    EXPECT_EQ(cg.gs.akspieler, 2);
    Answer(rcPass);
    // Then seat 1 draws from the stock as usual.
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    EXPECT_EQ(cg.gs.akspieler, 1);
    EXPECT_EQ(cg.gs.prompt.takePile, kRommeStock);
    EXPECT_EQ(cg.gs.prompt.answerCount, 0);
    TakeStock();  // the two of diamonds
    ASSERT_EQ(RunToPrompt(), rcKnock);
    EXPECT_EQ(Answers(), (std::vector<int>{rcKnock}));
    // The info line: the deadwood possible, and under it the knock limit.
    const std::string info = cg.gs.prompt.texts[0];
    const std::string possible = app.GetFragment(plat::W1252("f_ginrummy_restpunktemöglich"));
    ASSERT_FALSE(possible.empty());
    EXPECT_EQ(info.substr(0, 1), "!");
    const size_t br = info.find('\r');
    ASSERT_TRUE(br != std::string::npos && br >= possible.size()) << info;
    EXPECT_EQ(info.substr(br - possible.size(), possible.size()), possible) << info;
    EXPECT_EQ(info.substr(br + 1), app.GetFragment("f_ginrummy_needed", "10")) << info;
    // Knock; only cards that leave at most 10 points may go.
    Answer(rcKnock);
    ASSERT_EQ(RunToPrompt(), 80);
    EXPECT_TRUE(RommeSt().knocked);
    EXPECT_FALSE(GinCardSelectable(TKarte{rkNine, 1, static_cast<uint16_t>(SlotOf(1, C(rkNine)))}));
    Click(1, C(rkNine));
    ASSERT_EQ(RunToPrompt(), 80);
    Click(1, C(rkKing, 2));
    ASSERT_EQ(RunToPrompt(), 125);
    EXPECT_TRUE(RommeSt().knockFinal);
    EXPECT_EQ(Answers(), (std::vector<int>{rcTakeBack, rcLayOut, rcDone}));
    LayOut(1, {C(rkTwo), C(rkThree), C(rkFour)});
    LayOut(1, {C(rkFive, 3), C(rkFive, 2), C(rkFive, 4)});
    LayOut(1, {C(rkNine, 1), C(rkNine, 3), C(rkNine, 4)});
    ASSERT_EQ(spi(1).anzahl, 1);
    Choose(1, {});
    Answer(rcDone);
    // The defender lays its melds and lays off the five of clubs onto the knocker's fives.
    ASSERT_EQ(RunToPrompt(), 125);
    EXPECT_EQ(cg.gs.akspieler, 2);
    EXPECT_TRUE(RommeSt().secondTurn);
    LayOut(2, {C(rkSix, 3), C(rkSeven, 3), C(rkEight, 3)});
    LayOut(2, {C(rkJack, 4), C(rkQueen, 4), C(rkKing, 4)});
    LayOff(2, C(rkFive), C(rkFive, 3));
    EXPECT_EQ(RommeSt().ginLayOffList.anz, 1);
    Answer(rcDone);
    EXPECT_EQ(RunToPrompt(), -1);
    // Knocker 2, defender 10 + 1 + 10: the knocker scores the difference.
    EXPECT_EQ(cg.GetTableInt(1, 1), 19);
    EXPECT_EQ(cg.GetTableInt(1, 2), 0);
    EXPECT_EQ(TableCardTotal(), cards);
    EXPECT_EQ(Log().find("Logikfehler"), std::string::npos) << Log();
}

TEST_F(RommeFlow, GinUndercut) {
    StartHand(true, 2, 2,
              Cards({kGin1,
                     {C(rkSix, 3), C(rkSeven, 3), C(rkEight, 3), C(rkJack, 4), C(rkQueen, 4), C(rkKing, 4),
                      C(rkAce, 3), C(rkAce, 4), C(rkFive), C(rkQueen, 2)},
                     {C(rkJack, 2)},
                     {C(rkTwo, 4), C(rkSix, 4), C(rkSeven, 2), C(rkEight, 1)}}));
    ASSERT_EQ(RunToPrompt(), rcTakeUpCardM);
    Answer(rcTakeUpCard);  // seat 1 takes the jack of spades
    ASSERT_EQ(RunToPrompt(), rcDrawWrong);
    EXPECT_EQ(cg.gs.prompt.answerCount, 0);  // no knock during the offer
    Click(1, C(rkJack, 2));
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    EXPECT_EQ(cg.gs.akspieler, 2);
    EXPECT_GE(RommeSt().passes, 2);
    TakeStock();  // the two of diamonds
    ASSERT_EQ(RunToPrompt(), rcKnock);
    Click(2, C(rkQueen, 2));
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    TakeStock();  // the six of diamonds
    ASSERT_EQ(RunToPrompt(), rcKnock);
    Answer(rcKnock);
    ASSERT_EQ(RunToPrompt(), 80);
    Click(1, C(rkSix, 4));
    ASSERT_EQ(RunToPrompt(), 125);
    LayOut(1, {C(rkTwo), C(rkThree), C(rkFour)});
    LayOut(1, {C(rkFive, 3), C(rkFive, 2), C(rkFive, 4)});
    LayOut(1, {C(rkNine, 1), C(rkNine, 3), C(rkNine, 4)});
    Choose(1, {});
    Answer(rcDone);
    ASSERT_EQ(RunToPrompt(), 125);
    LayOut(2, {C(rkSix, 3), C(rkSeven, 3), C(rkEight, 3)});
    LayOut(2, {C(rkJack, 4), C(rkQueen, 4), C(rkKing, 4)});
    LayOff(2, C(rkFive), C(rkFive, 3));
    // Knocker: king 10 ... defender: two aces and the two of diamonds.
    Answer(rcDone);
    EXPECT_EQ(RunToPrompt(), -1);
    const int knocker = RommePilePoints(1), defender = RommePilePoints(2);
    ASSERT_LE(defender, knocker);
    EXPECT_EQ(cg.GetTableInt(1, 2), knocker - defender + 25);
    EXPECT_EQ(cg.GetTableInt(1, 1), 0);
    EXPECT_NE(cg.GetTableText(1).find(F("f_ginrummy_undercutbonus")), std::string::npos);
    EXPECT_EQ(TableCardTotal(), cards);
}

TEST_F(RommeFlow, GinHandAndNoGame) {
    // Seat 1 melds all ten cards after drawing the king of spades: gin.
    StartHand(true, 2, 2,
              Cards({{C(rkTwo), C(rkThree), C(rkFour), C(rkFive), C(rkFive, 3), C(rkFive, 2), C(rkFive, 4),
                      C(rkNine, 1), C(rkNine, 3), C(rkNine, 4)},
                     {C(rkSix, 3), C(rkSeven, 3), C(rkEight, 3), C(rkJack, 4), C(rkQueen, 4), C(rkKing, 4),
                      C(rkAce, 3), C(rkAce, 4), C(rkTen, 3), C(rkQueen, 2)},
                     {C(rkJack, 2)},
                     {C(rkKing, 2), C(rkSix, 4), C(rkSeven, 2), C(rkEight, 1)}}));
    ASSERT_EQ(RunToPrompt(), rcTakeUpCardM);
    Answer(rcPass);
    ASSERT_EQ(RunToPrompt(), rcTakeUpCardM);
    Answer(rcPass);
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    TakeStock();
    ASSERT_EQ(RunToPrompt(), rcKnock);
    Answer(rcKnock);
    ASSERT_EQ(RunToPrompt(), 80);
    Click(1, C(rkKing, 2));
    ASSERT_EQ(RunToPrompt(), 125);
    LayOut(1, {C(rkTwo), C(rkThree), C(rkFour), C(rkFive)});
    LayOut(1, {C(rkFive, 3), C(rkFive, 2), C(rkFive, 4)});
    LayOut(1, {C(rkNine, 1), C(rkNine, 3), C(rkNine, 4)});
    EXPECT_EQ(spi(1).anzahl, 0);
    Choose(1, {});
    Answer(rcDone);
    ASSERT_EQ(RunToPrompt(), 125);
    LayOut(2, {C(rkSix, 3), C(rkSeven, 3), C(rkEight, 3)});
    Answer(rcDone);
    EXPECT_EQ(RunToPrompt(), -1);
    const int defender = RommePilePoints(2);
    EXPECT_EQ(cg.GetTableInt(1, 1), defender + 25);
    EXPECT_NE(cg.GetTableText(1).find(F("f_ginrummy_ginbonus")), std::string::npos);

    // No game: the stock holds two cards after a discard and nobody knocked.
    Reset();
    StartHand(true, 2, 2,
              Cards({kGin1,
                     {C(rkSix, 3), C(rkSeven, 3), C(rkEight, 3), C(rkJack, 4), C(rkQueen, 4), C(rkKing, 4),
                      C(rkAce, 3), C(rkAce, 4), C(rkTen, 3), C(rkQueen, 2)},
                     {C(rkJack, 2)},
                     {C(rkTwo, 4), C(rkSix, 4), C(rkSeven, 2)}}));
    ASSERT_EQ(RunToPrompt(), rcTakeUpCardM);
    Answer(rcTakeUpCard);
    ASSERT_EQ(RunToPrompt(), rcDrawWrong);
    Click(1, C(rkJack, 2));
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    TakeStock();
    ASSERT_EQ(RunToPrompt(), rcKnock);
    EXPECT_EQ(spi(kRommeStock).anzahl, 2);
    Click(2, C(rkQueen, 2));
    EXPECT_EQ(RunToPrompt(), -1);
    ExpectNoGame();
}

TEST_F(RommeFlow, PromptRowsAsTheHumanSeesThem) {
    StartRomme({C(rkKing, 4), C(rkTen, 4)});
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    const TPromptRecord& q = cg.gs.prompt;
    EXPECT_TRUE(q.takeExpected);
    EXPECT_FALSE(q.playExpected);
    EXPECT_FALSE(q.questionOpen);
    cg.BuildPrompt(79);
    EXPECT_EQ(q.takePile, kMeldPile);
    EXPECT_TRUE(q.selectionMode);
    EXPECT_EQ(q.texts[1], PromptCaption("f_romme_auslegen"));
    EXPECT_EQ(q.texts[2], PromptCaption("f_romme_fertig"));
    cg.BuildPrompt(125);
    EXPECT_EQ(q.texts[1], PromptCaption("f_canasta_neubeginnen"));
    EXPECT_EQ(Answers(), (std::vector<int>{rcTakeBack, rcLayOut, rcDone}));
    cg.BuildPrompt(75);
    EXPECT_EQ(q.takePile, kMeldPile);
    EXPECT_TRUE(q.takeExpected);
    EXPECT_FALSE(q.playExpected);
    cg.BuildPrompt(80);
    EXPECT_FALSE(q.takeExpected);
    EXPECT_TRUE(q.playExpected);
    // Gin Rummy's turn: no knock during the up-card offer, the knock after it.
    cg.gs.ginFlag = 1;
    RommeSt().passes = 0;
    cg.BuildPrompt(71);
    EXPECT_EQ(q.answerCount, 0);
    EXPECT_EQ(q.code, rcDrawWrong);
    EXPECT_TRUE(q.playExpected);
    RommeSt().passes = 2;
    cg.BuildPrompt(71);
    EXPECT_EQ(q.texts[1], PromptCaption("f_ginrummy_klopfen"));
    EXPECT_EQ(q.code, rcKnock);
    RommeSt().passes = 0;
    cg.BuildPrompt(78);
    EXPECT_EQ(q.texts[1], PromptCaption("f_ginrummy_drawupcard"));
    EXPECT_EQ(q.texts[2], PromptCaption("f_ginrummy_pass"));
    EXPECT_EQ(q.code, rcTakeUpCardM);
    for (const char* key : {"f_romme_auslegen", "f_romme_fertig", "f_ginrummy_klopfen", "f_ginrummy_pass",
                            "f_ginrummy_drawupcard", "f_canasta_neubeginnen"})
        EXPECT_NE(PromptCaption(key), "!") << key;
}

TEST_F(RommeFlow, ALayOffTakesTheJokersPlaceAndTheJokerComesBack) {
    RommeOpt().firstMeldMinimum = 0;
    RommeOpt().decks = 2;
    RommeOpt().doubledSuits = 1;
    StartHand(false, 2, 2,
              Cards({{C(rkFive, 2), C(rkFive, 2), kJoker, C(rkFive, 4), C(rkSeven), C(rkNine), C(rkKing, 3),
                      C(rkTwo, 3), C(rkEight, 4), C(rkTen, 3), C(rkThree, 4), C(rkFour), C(rkSix, 3)},
                     kSeat2,
                     {C(rkNine, 3)},
                     {C(rkKing, 4), C(rkTen, 4), C(rkTwo), C(rkThree, 2)}}));
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    TakeStock();
    ASSERT_EQ(RunToPrompt(), 79);
    LayOut(1, {C(rkFive, 2), C(rkFive, 2), kJoker});
    ASSERT_EQ(Groups(1), 1);
    LayOff(1, C(rkFive, 4), C(rkFive, 2));
    THand g;
    k12.GetGroupCards(1, g);
    ASSERT_EQ(g.anz, 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(g.k(i).rank, rkFive) << i;
    EXPECT_GT(SlotOf(1, kJoker), 0);
    EXPECT_EQ(spi(kMeldPile).anzahl, 3);
    for (int i = 1; i <= spi(kMeldPile).anzahl; ++i)
        EXPECT_NE(spi(kMeldPile).slot(i).karte.rank, 0) << i;
    EXPECT_EQ(TableCardTotal(), cards);
    EXPECT_EQ(Log().find("Logikfehler"), std::string::npos) << Log();
}

TEST_F(RommeFlow, OklahomaKnockLimitAndAKnockAboveItIsRefused) {
    RommeOpt().oklahomaGin = 1;
    // The up-card, a three, sets the knock limit.
    StartHand(true, 2, 2,
              Cards({kGin1,
                     {C(rkSix, 3), C(rkSeven, 3), C(rkEight, 3), C(rkJack, 4), C(rkQueen, 4), C(rkKing, 4),
                      C(rkAce, 3), C(rkAce, 4), C(rkTen, 3), C(rkQueen, 2)},
                     {C(rkThree, 3)},
                     {C(rkJack, 2), C(rkSix, 4), C(rkSeven, 2), C(rkEight, 1)}}));
    ASSERT_EQ(RunToPrompt(), rcTakeUpCardM);
    EXPECT_EQ(RommeSt().knockLimit, 3);
    Answer(rcPass);
    ASSERT_EQ(RunToPrompt(), rcTakeUpCardM);
    Answer(rcPass);
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    TakeStock();  // the jack of spades: king and jack left over, 10 after the discard
    ASSERT_EQ(RunToPrompt(), rcKnock);
    // The knock answer arrives although the button is off: refused, the seat decides again.
    Answer(rcKnock);
    ASSERT_EQ(RunToPrompt(), rcKnock);
    EXPECT_FALSE(RommeSt().knocked);
    EXPECT_NE(Log().find("knock refused"), std::string::npos);
    Click(1, C(rkJack, 2));
    ASSERT_EQ(RunToPrompt(), rcTakeUpCard);
    EXPECT_EQ(cg.gs.akspieler, 2);
    EXPECT_EQ(TableCardTotal(), cards);
}

}  // namespace
