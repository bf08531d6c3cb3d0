// Skat on the real card table: the engine installed, flights landing at once, a fake clock, the
// program's texts, a fixed deal laid after the deal, and a driver that answers every question from
// a script (else with a plain answer) and plays the first card each seat may play.
#ifndef ZZ_TESTS_SKAT_SKATTABLE_H
#define ZZ_TESTS_SKAT_SKATTABLE_H

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/controller.h"
#include "core/prompt.h"
#include "core/results.h"
#include "games/trick/skat.h"
#include "table/glu.h"
#include "tests/support/tricktable.h"

inline TKarte SC(int rank, int suit) {
    return makek(rank, suit);
}

// Seat 1: Kreuz- and Pik-Bube, Kreuz Ass, Zehn, König, Dame, Neun, Herz Ass and Zehn, Karo Sieben.
// Seat 2: Herz-Bube, Kreuz Acht and Sieben, Pik Ass, Zehn, König, Dame, Herz König and Dame, Karo
// Acht. Seat 3: Karo-Bube, Pik Neun, Acht, Sieben, Herz Neun, Acht, Sieben, Karo Ass, Zehn, König.
// The Skat: Karo Dame and Neun.
struct SkatDeal {
    std::vector<TKarte> hands[3];
    std::vector<TKarte> skat;
};
inline SkatDeal PlainSkatDeal() {
    constexpr int J = rkJack, A = rkAce, Z = rkTen, K = rkKing, Q = rkQueen;
    return {{{SC(J, 1), SC(J, 2), SC(A, 1), SC(Z, 1), SC(K, 1), SC(Q, 1), SC(rkNine, 1), SC(A, 3), SC(Z, 3), SC(rkSeven, 4)},
             {SC(J, 3), SC(rkEight, 1), SC(rkSeven, 1), SC(A, 2), SC(Z, 2), SC(K, 2), SC(Q, 2), SC(K, 3), SC(Q, 3), SC(rkEight, 4)},
             {SC(J, 4), SC(rkNine, 2), SC(rkEight, 2), SC(rkSeven, 2), SC(rkNine, 3), SC(rkEight, 3), SC(rkSeven, 3), SC(A, 4), SC(Z, 4), SC(K, 4)}},
            {SC(Q, 4), SC(rkNine, 4)}};
}

class SkatTable : public TrickTable {
protected:
    SkatTable() : TrickTable(600) { Reset(); }
    ~SkatTable() override {
        Reset();
        TablePileHook = nullptr;
    }
    void Reset() {
        ResetGameAndTableState();
        SkatSt() = SkatState();
        SkatServices() = TSkatServices();
        SkatFlowServices() = TSkatFlowServices();
        SkatFlowServices().PlayVoice = [this](const std::string& text, int seat, int code) {
            said.push_back({text, seat, code});
        };
        ClearPileRecords();
        InstallTableEngine();
        skat::Register();
        InstantFlights = true;
        MenuButtonMode = 0;
        for (int seat = 1; seat <= 3; ++seat)
            cg.seatNames[seat] = std::string(1, static_cast<char>('A' + seat - 1));
    }
    // Dealer seat 3: Vorhand seat 1, Mittelhand seat 2.
    static TSkatOptions Options(const std::function<void(TSkatOptions&)>& tweak = {}) {
        TSkatOptions o;
        o.firstDealer = 3;
        o.gameLimit = 3;
        if (tweak)
            tweak(o);
        return o;
    }
    // A new match run to the first question of the deal, the fixed deal laid in. `special`: the
    // letter of the special-game queue this game plays.
    void StartMatch(const TSkatOptions& o, const std::string& special = "", const SkatDeal& deal = PlainSkatDeal()) {
        SkatSt().options = o;
        SeatCount = 3;
        cg.SetMenuButtonMode(1);
        cg.SelectGame(gtSkat, 0, false);
        SkatSt().specialGame = special;
        cg.gs.computerOff = 1;
        cg.StartGame();
        first = RunToPrompt();
        ASSERT_GT(first, 0);
        for (int seat = 1; seat <= 3; ++seat) {
            TSpieler& p = TablePile(seat);
            ASSERT_EQ(p.anzahl, 10);
            for (int i = 1; i <= 10; ++i)
                p.slot(i).karte = deal.hands[seat - 1][static_cast<size_t>(i - 1)];
            handsyncfromcards(p);
        }
        TSpieler& skat = TablePile(kSkatStock);
        ASSERT_EQ(skat.anzahl, 2);
        for (int i = 1; i <= 2; ++i)
            skat.slot(i).karte = deal.skat[static_cast<size_t>(i - 1)];
        handsyncfromcards(skat);
        skatdealeval();
    }
    using Script = std::map<std::pair<int, int>, std::vector<int>>;
    // Answers questions from the script (each (seat, question) takes its answers in turn) and plays
    // cards until the game's result is shown (true), or until `stop` holds at a question (false).
    // Discard questions put the seat's first cards away.
    bool Drive(Script script, const std::function<bool()>& stop = {}) {
        return DriveWith(stop, [&](int code, int seat) {
            if (code == kSkatAskCard) {
                if (firstCardSeat == 0)
                    firstCardSeat = seat;
                ++cardsPlayed;
                PlayFirstAllowed();
                return;
            }
            asked.push_back({seat, code});
            auto it = script.find({seat, code});
            if (it != script.end() && !it->second.empty()) {
                const int a = it->second.front();
                it->second.erase(it->second.begin());
                Answer(a);
                return;
            }
            switch (code) {
                case kSkatAskDiscard:
                    cg.SubmitMove(mkPlayCard, 0, 1, nullptr, true, false);
                    return;
                case kSkatAskDiscardDone:
                    Answer(kSkatDone);
                    return;
                case kSkatAskBid:
                case kSkatAskHold:
                    Answer(kSkatPass);
                    return;
                case kSkatAskSkat:
                case kSkatAskSkatRum:
                    Answer(kSkatTake);
                    return;
                case kSkatAskGame:
                    Answer(sgGrand);
                    return;
                case kSkatAskLevel:
                case kSkatAskNull:
                    Answer(1);
                    return;
                case kSkatAskSpitze:
                    Answer(kSkatSpitzeNo);
                    return;
                case kSkatAskGrandHand:
                    Answer(kSkatGesund);
                    return;
                case kSkatAskPush:
                    Answer(kSkatHandGame);
                    return;
                case kSkatAskJungfrau:
                    Answer(0);
                    return;
                case kSkatAskSeen:
                    Answer(kSkatAskSeen);
                    return;
                default:
                    Answer(-1);
                    return;
            }
        });
    }
public:
    static int Augen(int pile) { return skataugensum(TablePile(pile).hand); }
    static int CardsOnTable() {
        int n = 0;
        for (int p : {1, 2, 3, 7, 8, 9, kSkatStock, 12})
            n += TablePile(p).anzahl;
        return n;
    }
protected:
    struct Said {
        std::string text;
        int seat;
        int code;
    };
    std::vector<Said> said;
    int first = 0;
    int cardsPlayed = 0;
};

#endif
