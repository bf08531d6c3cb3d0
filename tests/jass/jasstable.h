// Jass on the real card table: the engine installed, flights landing at once, a fake clock, the
// program's texts, a fixed deal laid into the hands after the deal, and a driver that answers
// every question from a script and plays each seat's preferred card or else its first legal one.
#ifndef ZZ_TESTS_JASS_JASSTABLE_H
#define ZZ_TESTS_JASS_JASSTABLE_H

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/cardnames.h"
#include "core/controller.h"
#include "core/prompt.h"
#include "games/trick/jass.h"
#include "table/glu.h"
#include "tests/support/tricktable.h"

inline TKarte JK(int rank, int suit) {
    return makek(rank, suit);
}

using JassDeal = TrickDeal;

// The hands given, the rest of the 36 cards dealt round the seats that still lack cards.
inline JassDeal MakeJassDeal(const std::map<int, std::vector<TKarte>>& given) {
    JassDeal d;
    std::vector<TKarte> used;
    for (const auto& [seat, cards] : given) {
        d[static_cast<size_t>(seat - 1)] = cards;
        used.insert(used.end(), cards.begin(), cards.end());
    }
    int seat = 0;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank : {int(rkSix), int(rkSeven), int(rkEight), int(rkNine), int(rkTen), int(rkJack), int(rkQueen),
                         int(rkKing), int(rkAce)}) {
            const TKarte k = makek(rank, suit);
            if (std::any_of(used.begin(), used.end(), [&](TKarte u) { return ksame(u, k); }))
                continue;
            for (int n = 0; n < 4; ++n) {
                const size_t at = static_cast<size_t>(seat);
                seat = (seat + 1) % 4;
                if (d[at].size() < 9) {
                    d[at].push_back(k);
                    break;
                }
            }
        }
    return d;
}

// Seat 1: a Dreiblatt of spades (suit 2); seat 4 a Vierblatt of hearts up to the queen, seat 3 one
// of diamonds up to the nine; seat 2 holds the king and queen of clubs and no Weis.
inline JassDeal TwoFiftiesDeal() {
    return {{{JK(rkSix, 2), JK(rkSeven, 2), JK(rkEight, 2), JK(rkJack, 1), JK(rkAce, 1), JK(rkSix, 3), JK(rkAce, 3),
              JK(rkJack, 4), JK(rkKing, 4)},
             {JK(rkTen, 1), JK(rkQueen, 1), JK(rkKing, 1), JK(rkTen, 2), JK(rkJack, 2), JK(rkKing, 2), JK(rkEight, 3),
              JK(rkTen, 4), JK(rkQueen, 4)},
             {JK(rkSix, 4), JK(rkSeven, 4), JK(rkEight, 4), JK(rkNine, 4), JK(rkSeven, 1), JK(rkNine, 1), JK(rkNine, 2),
              JK(rkSeven, 3), JK(rkKing, 3)},
             {JK(rkNine, 3), JK(rkTen, 3), JK(rkJack, 3), JK(rkQueen, 3), JK(rkSix, 1), JK(rkEight, 1), JK(rkQueen, 2),
              JK(rkAce, 2), JK(rkAce, 4)}}};
}

// As above, but seat 4's Vierblatt of hearts runs from six to nine, as seat 3's of diamonds does.
inline JassDeal EqualRunsDeal() {
    return {{{JK(rkSix, 2), JK(rkSeven, 2), JK(rkEight, 2), JK(rkJack, 1), JK(rkAce, 1), JK(rkTen, 3), JK(rkAce, 3),
              JK(rkJack, 4), JK(rkKing, 4)},
             {JK(rkTen, 1), JK(rkQueen, 1), JK(rkKing, 1), JK(rkTen, 2), JK(rkJack, 2), JK(rkKing, 2), JK(rkQueen, 3),
              JK(rkTen, 4), JK(rkQueen, 4)},
             {JK(rkSix, 4), JK(rkSeven, 4), JK(rkEight, 4), JK(rkNine, 4), JK(rkSeven, 1), JK(rkNine, 1), JK(rkNine, 2),
              JK(rkJack, 3), JK(rkKing, 3)},
             {JK(rkSix, 3), JK(rkSeven, 3), JK(rkEight, 3), JK(rkNine, 3), JK(rkSix, 1), JK(rkEight, 1), JK(rkQueen, 2),
              JK(rkAce, 2), JK(rkAce, 4)}}};
}

using JassAsked = TableAsked;

class JassTable : public TrickTable {
protected:
    JassTable() : TrickTable(600) {
        Reset();
        JassServices().PlayVoice = [this](const std::string& text, int seat, int kind) {
            if (kind != 0)
                spoken.push_back({seat, text});
        };
    }
    ~JassTable() override { Reset(); }
    static void Reset() {
        ResetTable(
            [] {
                JassSt() = JassState();
                JassServices() = TJassServices();
            },
            jass::Register);
        const char* games[20] = {"",  "Eicheln", "Schilten", "Rosen", "Schellen", "", "", "", "", "", "", "", "", "", "",
                                 "Obenabe", "Undenufe", "Slalom", "Slalom Obenabe", "Slalom Undenufe"};
        for (int i = 0; i < 20; ++i)
            CardNameTables().Suit(1, i) = games[i];
    }

    // A new match with these options (the options dialog is not built, so they stay as given),
    // run to the first game question; the deal is laid into the hands and `firstSeat` chooses.
    void StartMatch(const JassOptions& o, const JassDeal& deal, int firstSeat) {
        JassSt().options = o;
        SeatCount = 4;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtJass, 0, false);
        cg.gs.computerOff = 1;
        cg.StartGame();
        ASSERT_EQ(RunToPrompt(), kJassAskGame);
        ASSERT_NO_FATAL_FAILURE(LayHands(deal, 9));
        for (int seat = 1; seat <= 4; ++seat)
            JassSt().dealtHand[seat] = TablePile(seat).hand;
        cg.gs.dealer = JassSeatUp(firstSeat, 1);
        cg.gs.akspieler = firstSeat;
        JassSt().firstSeat = firstSeat;
        cg.ShowPrompt(kJassAskGame);
    }

    // The seat on turn plays the first card of its preferences it may play, else its first legal
    // card.
    void PlayPreferred() {
        const int seat = cg.gs.akspieler;
        const TSpieler& p = TablePile(seat);
        for (TKarte want : prefer[seat])
            for (int i = 1; i <= p.anzahl; ++i)
                if (ksame(p.slot(i).karte, want) && GameCardSelectable(p.slot(i))) {
                    cg.SubmitMove(mkPlayCard, 0, i, nullptr, true, false);
                    return;
                }
        PlayFirstAllowed();
    }

    // (seat, question) -> answer. Unscripted: a card for 113, 115 and 47, "Kein Weis mehr" for 114,
    // Slalom Obenabe for 112; a game question must be scripted. Runs until the deal's result is
    // shown (true), or until `stop` holds when the seat on turn owes a move (false). Every question
    // but 47 is logged with the answers it offered.
    using Script = std::map<std::pair<int, int>, int>;
    bool Drive(const Script& script, const std::function<bool()>& stop = {}) {
        return DriveWith(stop, [&](int code, int seat) {
            if (code != kJassAskCard) {
                asked.push_back({seat, code});
                offered[{seat, code}] = Answers();
            }
            const auto it = script.find({seat, code});
            const bool cardQuestion = code == kJassAskCard || code == kJassAskWeis || code == kJassAskNoWeis;
            if (cardQuestion && (it == script.end() || code == kJassAskCard)) {
                if (firstCardSeat == 0)
                    firstCardSeat = seat;
                PlayPreferred();
                return;
            }
            if (it != script.end())
                Answer(it->second);
            else if (code == kJassAskMoreWeis)
                Answer(kJassNoMoreWeis);
            else if (code == kJassAskSlalom)
                Answer(jgSlalomObenabe);
            else
                ADD_FAILURE() << "no answer for question " << code << " of seat " << seat;
        });
    }
    std::vector<int> Offered(int seat, int code) const {
        const auto it = offered.find({seat, code});
        return it == offered.end() ? std::vector<int>() : it->second;
    }
    bool Said(int seat, const std::string& text) const {
        return std::find(spoken.begin(), spoken.end(), std::make_pair(seat, text)) != spoken.end();
    }

    std::map<std::pair<int, int>, std::vector<int>> offered;
    std::map<int, std::vector<TKarte>> prefer;
    std::vector<std::pair<int, std::string>> spoken;
};

#endif
