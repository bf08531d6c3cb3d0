// Schafkopf on the real card table: the engine installed, flights landing at once, a fake clock,
// the program's texts, hands laid after the deal, and a driver that answers every question from a
// script and plays the first card each seat may play.
#ifndef ZZ_TESTS_SCHAFKOPF_SKFTABLE_H
#define ZZ_TESTS_SCHAFKOPF_SKFTABLE_H

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

#include "core/controller.h"
#include "core/prompt.h"
#include "games/trick/schafkopf.h"
#include "table/glu.h"
#include "tests/support/fakes.h"
#include "tests/support/globals.h"
#include "tests/support/tablerun.h"

inline TKarte SK(int rank, int suit) {
    return makek(rank, suit);
}

// A deal that holds every card once. Seat 1: Eichel- and Gras-Ober, Eichel-Unter, Herz-Sau and
// -Zehn, Eichel-Sau, Gras-7, Schellen-7; seat 2: Herz-Ober, Gras-Unter, Herz-König, Eichel-Zehn
// and -König, Gras-Sau and -Zehn, Schellen-8; seat 3: Schellen-Ober, Herz-Unter, Herz-9, Eichel-9
// and -8, Gras-König and -9, Schellen-Sau; seat 4: Schellen-Unter, Herz-8 and -7, Eichel-7,
// Gras-8, Schellen-Zehn, -König and -9.
using SkfDeal = std::array<std::vector<TKarte>, 4>;
inline SkfDeal PlainDeal() {
    return {{{SK(rkQueen, 1), SK(rkQueen, 2), SK(rkJack, 1), SK(rkAce, 3), SK(rkTen, 3), SK(rkAce, 1), SK(rkSeven, 2),
              SK(rkSeven, 4)},
             {SK(rkQueen, 3), SK(rkJack, 2), SK(rkKing, 3), SK(rkTen, 1), SK(rkKing, 1), SK(rkAce, 2), SK(rkTen, 2),
              SK(rkEight, 4)},
             {SK(rkQueen, 4), SK(rkJack, 3), SK(rkNine, 3), SK(rkNine, 1), SK(rkEight, 1), SK(rkKing, 2), SK(rkNine, 2),
              SK(rkAce, 4)},
             {SK(rkJack, 4), SK(rkEight, 3), SK(rkSeven, 3), SK(rkSeven, 1), SK(rkEight, 2), SK(rkTen, 4),
              SK(rkKing, 4), SK(rkNine, 4)}}};
}

// A question asked of a seat.
struct Asked {
    int seat;
    int code;
    bool operator==(const Asked& o) const { return seat == o.seat && code == o.code; }
};
inline std::ostream& operator<<(std::ostream& os, const Asked& a) {
    return os << "(" << a.seat << ", " << a.code << ")";
}

class SchafkopfTable : public ::testing::Test {
protected:
    SchafkopfTable() {
        app.SetLanguage("deutsch", 1);
        app.LoadFragments();
        app.LoadMessages();
        Reset();
    }
    ~SchafkopfTable() override {
        Reset();
        TablePileHook = nullptr;
    }
    static void Reset() {
        ResetGameAndTableState();
        SchafkopfServices() = TSchafkopfServices();
        SchafkopfFlowServices() = TSchafkopfFlowServices();
        QuestionFilterHooks() = TQuestionFilterHooks();
        for (int p = 1; p <= kPileRecords; ++p)
            TablePile(p) = TSpieler();
        InstallTableEngine();
        schafkopf::Register();
        InstantFlights = true;
        MenuButtonMode = 0;
    }

    // Every switch on but the own-ace call; `tweak` changes them before the match starts.
    static SchafkopfOptions Options(int startSeat, const std::function<void(SchafkopfOptions&)>& tweak = {}) {
        SchafkopfOptions o;
        o.startSeat = startSeat + 1;
        o.rufspielWithThreeAces = false;
        if (tweak)
            tweak(o);
        return o;
    }
    // A new match; the options dialog is not built, so the options stay as given. Runs to the
    // first bidding question and lays the deal into the hands.
    void StartMatch(const SchafkopfOptions& o, const SkfDeal& deal = PlainDeal()) {
        SchafkopfSt().options = o;
        SeatCount = 4;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtSchafkopf, 0, false);
        cg.gs.computerOff = 1;
        cg.StartGame();
        ASSERT_EQ(RunToPrompt(), kSkfAskBid);
        LayHands(deal);
    }
    static void LayHands(const SkfDeal& deal) {
        for (int seat = 1; seat <= 4; ++seat) {
            TSpieler& p = TablePile(seat);
            ASSERT_EQ(p.anzahl, 8);
            for (int i = 1; i <= 8; ++i)
                p.slot(i).karte = deal[static_cast<size_t>(seat - 1)][static_cast<size_t>(i - 1)];
            handsyncfromcards(p);
        }
    }

    void Frame() { RunTableFrame(clock); }
    int RunToPrompt(int limit = 400) { return RunTableToPrompt(clock, limit); }
    void Answer(int code) { cg.SubmitMove(mkAnswer, 0, code, nullptr, true, false); }
    // The seat on turn plays its first card it may play.
    static void PlayFirstAllowed() {
        const int seat = cg.gs.akspieler;
        for (int i = 1; i <= TablePile(seat).anzahl; ++i)
            if (GameCardSelectable(TablePile(seat).slot(i))) {
                cg.SubmitMove(mkPlayCard, 0, i, nullptr, true, false);
                return;
            }
        ADD_FAILURE() << "seat " << seat << " may play no card";
    }
    static std::vector<int> Answers() {
        std::vector<int> v;
        for (int i = 1; i <= cg.gs.prompt.answerCount; ++i)
            v.push_back(cg.gs.prompt.codes[i]);
        return v;
    }
    static std::vector<std::string> Captions() {
        std::vector<std::string> v;
        for (int i = 1; i <= cg.gs.prompt.answerCount; ++i)
            v.push_back(cg.gs.prompt.texts[i]);
        return v;
    }

    // (seat, question) -> answer; questions not in the script take the plain answer: "Weiter",
    // no Kontra, no Re, play on, Normal.
    using Script = std::map<std::pair<int, int>, int>;
    // Answers questions and plays cards until the deal's result is shown, or until `stop` holds
    // when the seat on turn owes a move. Every question asked is logged.
    bool Drive(const Script& script, const std::function<bool()>& stop = {}) {
        for (int n = 0; n < 400; ++n) {
            const int code = RunToPrompt();
            if (code == -1)
                return true;
            if (code == 0 || (stop && stop()))
                return false;
            const int seat = cg.gs.akspieler;
            if (code == kSkfAskCard) {
                if (firstCardSeat == 0)
                    firstCardSeat = seat;
                PlayFirstAllowed();
                continue;
            }
            asked.push_back({seat, code});
            const auto it = script.find({seat, code});
            int answer = 0;
            if (it != script.end())
                answer = it->second;
            else if (code == kSkfAskBid)
                answer = 37;
            else if (code == kSkfAskKontra || code == kSkfAskRe)
                answer = -1;
            else if (code == kSkfAskPlayOn)
                answer = 96;
            else if (code == kSkfAskTout)
                answer = 95;
            else
                ADD_FAILURE() << "no answer for question " << code << " of seat " << seat;
            Answer(answer);
        }
        return false;
    }
    // The questions logged with one of these codes.
    std::vector<Asked> AskedOf(std::initializer_list<int> codes) const {
        std::vector<Asked> v;
        for (const Asked& a : asked)
            for (int c : codes)
                if (a.code == c)
                    v.push_back(a);
        return v;
    }
    static int Won(int seat) { return TablePile(seat + 6).anzahl; }

    std::vector<Asked> asked;
    int firstCardSeat = 0;
    TempProgramFolder folder{true};
    FakeClock clock;
    RecordingMessageSink sink;
    TQLXApplication app{false};
};

#endif
