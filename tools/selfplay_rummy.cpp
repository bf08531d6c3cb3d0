// The self-play runner's plug-ins of the meld games: Zurizud ("canasta"), Rommé ("rummy") and Gin
// Rummy ("ginrummy"). Each match's rules are drawn as a player could set them; after every turn each
// group on the table must be a valid meld and a seat's first meld must reach its minimum.
#include <cstdio>
#include <fstream>
#include <string>

#include "core/k12.h"
#include "core/randommove.h"
#include "framework/qlxrandom.h"
#include "games/canasta/canasta.h"
#include "games/canasta/romme.h"
#include "games/canasta/rommeki.h"
#include "table/glu.h"
#include "tools/selfplay_plugin.h"

namespace {
// A Zurizud match of its own: seats (2..6 when not given), team play, card sets and a short match.
void DrawCanastaMatch(int seats) {
    SeatCount = seats >= 2 ? seats : Random(5) + 2;
    TCanastaSettings& s = cg.gs.can.settings;
    s = TCanastaSettings();
    s.teamPlay = Random(2);
    s.cardSets = Random(3) + 1;
    s.cardsDrawn = Random(2) + 1;
    s.wildCanastas = Random(2);
    s.pileAlwaysFrozen = Random(4) == 0 ? 1 : 0;
    s.firstDealer = Random(SeatCount + 1) + 1;
    s.nextDealer = Random(7) + 1;
    s.roundsLimit = Random(3) + 1;
    s.pointsLimit = 0;
    cg.gameType = gtCanasta;
    CanastaFitCardSets();
    s.cardsDealt = CanastaDealCount();
}

// A rummy match of its own: the rules drawn as a player could set them in the options dialog.
void DrawRummyMatch(bool gin, int seats) {
    TRommeOptions& o = cg.gs.romme.options;
    o = TRommeOptions();
    o.handLimit = Random(3) + 1;
    o.pointLimit = 0;
    if (gin) {
        SeatCount = 2;
        o.oklahomaGin = Random(2);
        o.layOffOnKnocker = Random(2);
        o.layOffOnGin = Random(2);
        return;
    }
    SeatCount = seats >= 2 ? seats : Random(5) + 2;
    static const int kMinimum[] = {0, 20, 25, 30, 35, 40};
    static const int kJoker[] = {15, 20, 25, 40};
    o.decks = Random(3) + 1;
    o.positiveScoring = Random(2);
    o.firstMeldMinimum = kMinimum[Random(6)];
    o.jokerValue = kJoker[Random(4)];
    o.cornerRuns = Random(2);
    o.doubledSuits = Random(2);
    o.layOnOthers = Random(2);
    o.sortByValue = Random(2);
    o.firstDealer = Random(SeatCount + 1) + 1;
    o.nextDealer = Random(7) + 1;
}

// The random move of the rummy games: at the meld prompt, half the time one meld or lay-off the
// search finds is chosen at random and played as a player would (the selection, then the lay-out
// button or a click on the group); otherwise the generic random move.
void RummyRandomMove() {
    const int code = cg.gs.prompt.code;
    if ((code == 79 || code == 125) && Random(2) == 0) {
        THand hand;
        RommeSeatHand(cg.gs.akspieler, hand);
        RommeSearchSingle(hand);
        const TZugbuffer& b = Zugbuffer();
        if (b.count > 0) {
            const TRommeMeldRecord& r = b.entries[Random(b.count) + 1].records[0];
            THand sel;
            handfrom64(r.cards, sel);
            cg.gs.selhand = sel;
            cg.SubmitMove(mkSelection, 0, 0, &sel, false, false);
            if (r.kind == 0)
                cg.SubmitMove(mkAnswer, 0, rcLayOut, nullptr, false, false);
            else
                cg.SubmitMove(mkTakeCard, kMeldPile, r.target, nullptr, false, false);
            return;
        }
    }
    RandomAIMove(false);
}

// Every group on the table is a valid meld: Zurizud's test, or for the rummy games Rommé's for the
// seat that opened the group.
bool GroupsValid(bool rummy, std::string& what) {
    THand h;
    for (int g = 1; g <= kK12Groups; ++g) {
        if (g > k12.nearCount && g <= kK12NearGroups)
            continue;
        if (g > kK12NearGroups + k12.farCount)
            break;
        k12.GetGroupCards(g, h);
        if (h.anz > 0 && !(rummy ? isset(h, h.owner, false, true) : ismeldung(h))) {
            what = "group " + std::to_string(g) + " of " + std::to_string(h.anz) + " cards";
            return false;
        }
    }
    return true;
}

// The rummy flow's log lines for a move it refused or repaired: with the computer player on every
// seat, each is a move no player could have made at that step.
int CountRummyRefusals(const std::string& file) {
    static const char* kMarks[] = {"refused", "may not discard", "is not offered now", "unexpected move",
                                   "wrong KI input", "Rummy Error", "Fehler 1", "drops a", "plays too much",
                                   "decisions"};
    std::ifstream in(file);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        for (const char* mark : kMarks)
            if (line.find(mark) != std::string::npos) {
                if (n < 5)
                    std::fprintf(stderr, "protocol: %s\n", line.c_str());
                ++n;
                break;
            }
    return n;
}

// What the meld games share: the table, and the match wins per seat at the end.
class TMeldSelfPlay : public TSelfPlayGame {
public:
    void Report(const TSelfPlayRun& run) override {
        std::printf("selfplay: match wins per seat (of matches played at it):");
        for (int s = 1; s <= kMaxSeats; ++s)
            if (run.seatMatches[s] > 0)
                std::printf(" %d: %d/%d", s, run.wins[s], run.seatMatches[s]);
        std::printf("\n");
    }
};

class TCanastaSelfPlay : public TMeldSelfPlay {
public:
    void Install(const TSelfPlayOptions&) override {
        InstallOnTable(canasta::Register);
        CanastaServices().SelfPlay = [] { return true; };
    }
    void SetUpMoves(const TSelfPlayOptions& o) override {
        if (o.randomAll)
            GameEntries(gtCanasta).AIMove = [] { RandomAIMove(false); };
    }
    void DrawMatch(const TSelfPlayRun& run) override { DrawCanastaMatch(run.options.DrawnSeats()); }
    // A turn ends: its groups are valid and a first meld reached its minimum.
    bool AfterTurn(const TSelfPlayRun& run, int stepBefore, int) override {
        if (cg.gs.phase != 4 || cg.gs.step == stepBefore)
            return true;
        std::string what;
        const TCanastaState& st = cg.gs.can;
        if (cg.gs.step == 7 && st.pointsThisTurn > 0 && st.pointsThisTurn < st.minFirstMeld) {
            std::fprintf(stderr, "selfplay: round %d: seat %d melded %d of a minimum of %d\n", run.roundsPlayed + 1,
                         cg.gs.akspieler, st.pointsThisTurn, st.minFirstMeld);
            return false;
        }
        if (cg.gs.step == 0 && !GroupsValid(false, what)) {
            std::fprintf(stderr, "selfplay: round %d: %s is no valid meld\n", run.roundsPlayed + 1, what.c_str());
            return false;
        }
        return true;
    }
};

class TRummySelfPlay : public TMeldSelfPlay {
public:
    explicit TRummySelfPlay(bool gin) : gin_(gin) {}
    void Install(const TSelfPlayOptions&) override {
        InstallTableEngine();
        canasta::Register();
        romme::Register();
        InstantFlights = true;
        CanastaServices().SelfPlay = [] { return true; };
    }
    void SetUpMoves(const TSelfPlayOptions& o) override {
        if (o.randomAll)
            GameEntries(gtRomme).AIMove = [] { RummyRandomMove(); };
    }
    void DrawMatch(const TSelfPlayRun& run) override { DrawRummyMatch(gin_, run.options.DrawnSeats()); }
    void RoundStarts(const TSelfPlayRun&, bool) override {
        draws_ = 0;
        hadGroups_ = true;
    }
    void SeatOneRandomMove() override { RummyRandomMove(); }
    // A rummy hand that reaches the turn cap ends without a winner at the next draw.
    bool BeforeTurn(const TSelfPlayRun& run) override {
        if (cg.gs.phase == 4 && cg.gs.step == 1 && cg.gs.promptState == psAwaiting && draws_ >= run.options.turnCap) {
            cg.gs.romme.noGame = 1;
            cg.gs.promptState = psIdle;
            cg.gs.step = 10;
        }
        return true;
    }
    bool AfterTurn(const TSelfPlayRun& run, int stepBefore, int seatBefore) override {
        if (cg.gs.phase == 4 && stepBefore == 1 && cg.gs.step == 2) {
            ++draws_;
            THand laid;
            k12.GetSeatGroups(seatBefore, laid);
            hadGroups_ = laid.anz > 0;
        }
        // A seat's first meld reaches the minimum by the end of its turn.
        if (!cg.gs.ginFlag && cg.gs.phase == 4 && stepBefore == 7 && cg.gs.step == 0 && !hadGroups_) {
            THand laid;
            k12.GetSeatGroups(seatBefore, laid);
            const int minimum = RommeOpt().firstMeldMinimum;
            if (laid.anz > 0 && RommeSeatMeldPoints(seatBefore) < minimum) {
                std::fprintf(stderr, "selfplay: round %d: seat %d's first meld of %d points, minimum %d\n",
                             run.roundsPlayed + 1, seatBefore, RommeSeatMeldPoints(seatBefore), minimum);
                return false;
            }
        }
        if (cg.gs.phase == 4 && cg.gs.step == 0 && stepBefore == 7) {
            std::string what;
            if (!GroupsValid(true, what)) {
                std::fprintf(stderr, "selfplay: round %d: %s is no valid meld\n", run.roundsPlayed + 1, what.c_str());
                return false;
            }
        }
        return true;
    }
    // With the computer player on every seat, no move of it may be one the flow refuses.
    void RunEnds(const TSelfPlayRun& run, int& status) override {
        if (!run.options.computerSeat1 || run.options.randomAll)
            return;
        const int refused = CountRummyRefusals(run.protocolFile);
        if (refused > 0) {
            std::fprintf(stderr, "selfplay: %d moves the flow refused or repaired\n", refused);
            if (status == 0)
                status = 1;
        }
    }

private:
    bool gin_;
    int draws_ = 0;          // turns of the hand (the flow's own count restarts with a turned stock)
    bool hadGroups_ = true;  // the seat on turn had groups on the table when it drew
};
}  // namespace

std::unique_ptr<TSelfPlayGame> NewCanastaSelfPlay() {
    return std::make_unique<TCanastaSelfPlay>();
}
std::unique_ptr<TSelfPlayGame> NewRummySelfPlay(bool gin) {
    return std::make_unique<TRummySelfPlay>(gin);
}
