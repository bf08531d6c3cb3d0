// Schafkopf on the real card table: the engine installed, flights landing at once, a fake clock,
// the program's texts, hands laid after the deal, and a driver that answers every question from a
// script and plays the first card each seat may play.
#ifndef ZZ_TESTS_SCHAFKOPF_SKFTABLE_H
#define ZZ_TESTS_SCHAFKOPF_SKFTABLE_H

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/controller.h"
#include "core/prompt.h"
#include "games/trick/schafkopf.h"
#include "table/glu.h"
#include "tests/support/tricktable.h"

inline TKarte SK(int rank, int suit) {
    return makek(rank, suit);
}

// A deal that holds every card once. Seat 1: Eichel- and Gras-Ober, Eichel-Unter, Herz-Sau and
// -Zehn, Eichel-Sau, Gras-7, Schellen-7; seat 2: Herz-Ober, Gras-Unter, Herz-König, Eichel-Zehn
// and -König, Gras-Sau and -Zehn, Schellen-8; seat 3: Schellen-Ober, Herz-Unter, Herz-9, Eichel-9
// and -8, Gras-König and -9, Schellen-Sau; seat 4: Schellen-Unter, Herz-8 and -7, Eichel-7,
// Gras-8, Schellen-Zehn, -König and -9.
using SkfDeal = TrickDeal;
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

using Asked = TableAsked;

class SchafkopfTable : public TrickTable {
protected:
    SchafkopfTable() : TrickTable(400) { Reset(); }
    ~SchafkopfTable() override { Reset(); }
    static void Reset() {
        ResetTable(
            [] {
                SchafkopfServices() = TSchafkopfServices();
                SchafkopfFlowServices() = TSchafkopfFlowServices();
            },
            schafkopf::Register);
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
    // Each seat's eight dealt cards replaced by its hand of `deal`.
    static void LayHands(const SkfDeal& deal) { TrickTable::LayHands(deal, 8); }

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
        return DriveWith(stop, [&](int code, int seat) {
            if (code == kSkfAskCard) {
                if (firstCardSeat == 0)
                    firstCardSeat = seat;
                PlayFirstAllowed();
                return;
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
        });
    }
    static int Won(int seat) { return TablePile(seat + 6).anzahl; }
};

#endif
