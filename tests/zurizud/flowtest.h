// A Zurizud hand on the real card table: the engine installed, flights landing at once, a fake
// clock, the program's texts, and helpers that run frames and play scripted moves for any seat.
#ifndef ZZ_TESTS_ZURIZUD_FLOWTEST_H
#define ZZ_TESTS_ZURIZUD_FLOWTEST_H

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/k12.h"
#include "games/canasta/canasta.h"
#include "table/glu.h"
#include "tests/support/cardhand.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"
#include "tests/support/tablerun.h"

class FlowTest : public ::testing::Test {
protected:
    FlowTest() {
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        app.LoadMessages();
        Reset();
        SeedRandom(3);
    }
    ~FlowTest() override {
        Reset();
        TablePileHook = nullptr;
    }
    static void Reset() {
        ResetGameAndTableState();
        InstallTableEngine();
        canasta::Register();
        InstantFlights = true;
        MenuButtonMode = 0;
    }

    // Chooses Zurizud for `seats` seats; `stock` lists the stock from its top card down.
    void StartHand(int seats, std::initializer_list<TKarte> stock) {
        SeatCount = seats;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtCanasta, 0, false);
        cg.gs.computerOff = 1;
        TSpieler& p = spi(kCanastaStock);
        const std::vector<TKarte> cards(stock);
        p.anzahl = static_cast<int>(cards.size());
        for (int i = 1; i <= p.anzahl; ++i)
            p.slot(i).karte = cards[static_cast<size_t>(p.anzahl - i)];
        cg.StartGame();
    }

    // One frame as the main form runs it.
    void Frame() { RunTableFrame(clock); }
    // Frames until the seat on turn owes a move (the prompt's code), or the hand's results are shown.
    int RunToPrompt(int limit = 500) { return RunTableToPrompt(clock, limit); }

    // The slots of a seat's hand that hold these cards (rank and suit), numbered by slot.
    static THand InHand(int seat, std::initializer_list<TKarte> cards) {
        THand sel;
        for (TKarte c : cards) {
            for (int i = 1; i <= spi(seat).anzahl; ++i) {
                const TKarte k = spi(seat).slot(i).karte;
                bool used = false;
                for (int j = 1; j <= sel.anz; ++j)
                    used = used || sel.k(j).hi == i;
                if (ksame(k, c) && !used) {
                    handaddk(sel, TKarte{k.rank, k.suit, static_cast<uint16_t>(i)});
                    break;
                }
            }
        }
        EXPECT_EQ(sel.anz, static_cast<int>(cards.size())) << "cards missing in seat " << seat;
        return sel;
    }
    static int SlotOf(int pile, TKarte card) { return PileSlotOf(pile, card); }
    void Select(int seat, std::initializer_list<TKarte> cards) {
        const THand sel = InHand(seat, cards);
        cg.gs.canSelhand = sel;
        cg.SubmitMove(mkSelection, 0, 0, &sel, true, false);
    }
    void Answer(int code) { cg.SubmitMove(mkAnswer, 0, code, nullptr, true, false); }
    void Take(int pile, int index) { cg.SubmitMove(mkTakeCard, pile, index, nullptr, true, false); }
    void Discard(int seat, TKarte card) { cg.SubmitMove(mkPlayCard, 0, SlotOf(seat, card), nullptr, true, false); }
    std::vector<int> Answers() const {
        std::vector<int> v;
        for (int i = 1; i <= cg.gs.prompt.answerCount; ++i)
            v.push_back(cg.gs.prompt.codes[i]);
        return v;
    }
    std::string ErrorLines() const {
        std::ifstream in(app.protocolFile);
        std::string line, bad;
        while (std::getline(in, line))
            if (line.find("Logikfehler") != std::string::npos || line.find("ACHTUNG") != std::string::npos ||
                line.find("Error") != std::string::npos || line.find("Fehler") != std::string::npos)
                bad += line + "\n";
        return bad;
    }

    TempProgramFolder folder{true};
    FakeClock clock;
    RecordingMessageSink sink;
    TQLXApplication app{false};
};

#endif
