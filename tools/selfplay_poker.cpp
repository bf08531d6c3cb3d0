/*
 * Plays poker matches between computer seats and works out every finished hand's payout a second
 * time, apart from the game's own. PlayMatch drives a hand frame by frame, tracking who still
 * holds cards and what each stack was before the payout. The stakes then go through Shares, and
 * each stack must have grown by exactly the share returned. The chips a seat holds after one hand
 * are the starting point for the next hand's stakes. TRun gathers faults and figures over all
 * matches, and RunPokerSelfPlay turns them into the printed lines and the exit status.
 */
#include "tools/selfplay_poker.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/seatlevel.h"
#include "framework/qlxrandom.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "games/casino/poker_eval.h"
#include "table/glu.h"
#include "tools/selfplay_chips.h"
#include "tools/selfplay_plugin.h"

namespace {
// kStock and kBoard are card piles and kPot a chip stack; kFold and kRaise are answer codes,
// compared with move.b.
constexpr int kStock = 11, kBoard = 12, kPot = 8, kFold = 43, kRaise = 100;

struct TRun {
    int faults = 0;
    int matches = 0;  // begun
    long hands = 0, showdowns = 0, sidePots = 0, raises = 0;
    long placeSum[4] = {}, placeCount[4] = {};  // the places the seats of each level ended on
    void Fault(const std::string& text) {
        // Every fault counts towards the run's result, but only the first ten are printed.
        if (++faults <= 10)
            std::fprintf(stderr, "selfplay: %s (hand %ld)\n", text.c_str(), hands + 1);
    }
};

// The seat's own cards come first, then the board. A hand that ended before the whole board was
// out gives fewer than seven.
THand64 SevenCards(int seat) {
    THand64 h;
    for (int pile : {seat, kBoard})
        for (int i = 1; i <= TablePile(pile).anzahl && h.anz < 7; ++i)
            h.cards[h.anz++] = TablePile(pile).slot(i).karte;
    return h;
}

// The pot by layers: each layer of stake to the best hands among the seats still holding cards that
// reached it (or back to whoever put it in when none did); a run of layers with the same winners is
// one pot, each share of it rounded down and its units left over to the highest seat sharing it.
std::vector<int> Shares(const std::vector<int>& stake, const std::vector<bool>& inHand, bool& sidePot) {
    const size_t n = stake.size();
    // 2520 divides evenly by every number from 1 to 10, so splitting a layer among up to ten
    // winners leaves no rounding error in share.
    const long den = 2520;
    std::vector<int> out(n, 0);
    long share = 0;  // each winner's part of the pot being formed, over den
    int top = 0;
    for (int s : stake)
        top = std::max(top, s);
    // Each seat's seven cards evaluated once: the layers compare the same hands again and again.
    std::vector<uint64_t> key(n, 0);
    // Folded seats keep key 0, which is never compared because only seats still in the hand enter
    // reach.
    for (size_t i = 0; i < n; ++i)
        if (inHand[i])
            key[i] = PokerHandOrderKey(SevenCards(static_cast<int>(i) + 1));
    std::vector<size_t> lastWinners, in, reach, best;
    int pots = 0;
    // Pays the pot formed so far. Stakes 3, 3 and a folded 1, with the first two tied, make 7
    // units: share reaches 8820, each winner gets 8820 / 2520 = 3, and the unit left over goes to
    // the last winner, who ends with 4.
    const auto pay = [&] {
        if (lastWinners.empty())
            return;
        const long each = share / den, count = static_cast<long>(lastWinners.size());
        for (size_t w : lastWinners)
            out[w] += static_cast<int>(each);
        out[lastWinners.back()] += static_cast<int>(share * count / den - each * count);
    };
    // Each pass handles one chip unit of every stake that high. With stakes 10, 20 and 20 and the
    // first seat best, layers 1 to 10 give it 30, and layers 11 to 20 give 20 to the better of the
    // other two.
    for (int v = 1; v <= top; ++v) {
        in.clear();
        reach.clear();
        for (size_t i = 0; i < n; ++i)
            if (stake[i] >= v) {
                in.push_back(i);
                if (inHand[i])
                    reach.push_back(i);
            }
        // Fewer seats reach each higher layer, so once no seat still in the hand reaches one, none
        // reaches those above it either, and all of these units go back.
        if (reach.empty()) {
            for (size_t i : in)
                ++out[i];
            continue;
        }
        // Ties are appended in seat order. That makes the last entry the highest seat, which pay
        // relies on, and lets two winner lists be compared directly.
        best.assign(1, reach[0]);
        for (size_t k = 1; k < reach.size(); ++k) {
            if (key[reach[k]] > key[best[0]])
                best.assign(1, reach[k]);
            else if (key[reach[k]] == key[best[0]])
                best.push_back(reach[k]);
        }
        // New winners close the pot before them. Layers with unchanged winners stay in one pot
        // even when fewer seats paid into them, so rounding happens once per pot.
        if (best != lastWinners) {
            pay();
            share = 0;
            ++pots;
            lastWinners = best;
        }
        // Everyone who paid into the layer counts here, folded seats too, while only the winners
        // divide it.
        share += static_cast<long>(in.size()) * den / static_cast<long>(best.size());
    }
    // The loop pays a pot only when the winners change, so the last one is still open here.
    pay();
    sidePot = pots > 1;
    return out;
}

// The callback passed to PlayChipMatch plays one hand: it returns true for a hand played to its
// payout, and false after a save or a fault that stops the hand.
bool PlayMatch(TRun& run, int variant, int seats, uint32_t& now, TChipRunFigures& figures) {
    static const int32_t kCredit[4] = {100, 200, 400, 800}, kBlind[3] = {2, 4, 10}, kInterval[3] = {5, 7, 10};
    poker::TPokerState& st = poker::PokerSt();
    ++run.matches;
    // A loaded match keeps its options, levels and chips; the runner's book gives what each seat
    // held when the loaded hand began.
    const bool loaded = figures.resuming;
    if (!loaded) {
        st = poker::TPokerState();
        st.t.startCredit = kCredit[Random(4)];
        st.t.startBigBlind = kBlind[Random(3)];
        st.t.blindInterval = kInterval[Random(3)];
        SeatCount = seats;
        // Variant 0 leaves both flags off, 1 sets pot limit and 2 split limit.
        cg.gs.potLimitFlag = variant == 1;
        cg.gs.splitLimitFlag = variant == 2;
    } else {
        // Hands go on counting from the saving run, so the hand number compared with saveAtRound
        // stays continuous.
        run.hands = figures.gamesBefore;
    }
    const int32_t credit = st.t.startCredit;
    // held is indexed by seat - 1, level by the seat itself with slot 0 unused.
    std::vector<int> held(static_cast<size_t>(seats), credit);
    // The computer seats' levels: the run's own, else drawn for the match with seat 1 a strong seat.
    std::vector<int> level(static_cast<size_t>(seats) + 1, figures.level > 0 ? figures.level : 3);
    for (int s = 2; !loaded && figures.level == 0 && s <= seats; ++s)
        level[static_cast<size_t>(s)] = 1 + Random(3);
    if (loaded) {
        const std::vector<long> h = BookEntry(figures, "held", static_cast<size_t>(seats), 0, 1000000, credit);
        const std::vector<long> l = BookEntry(figures, "levels", static_cast<size_t>(seats), 1, 3, 3);
        for (int s = 1; s <= seats; ++s) {
            held[static_cast<size_t>(s - 1)] = static_cast<int>(h[static_cast<size_t>(s - 1)]);
            level[static_cast<size_t>(s)] = static_cast<int>(l[static_cast<size_t>(s - 1)]);
        }
    }
    const bool over = PlayChipMatch(run, 2000, [&](bool newMatch) {
        // The flag is cleared at once, so only the first hand of a loaded match is resumed and
        // later ones start normally; loaded keeps the answer for the match as a whole.
        const bool resumed = figures.resuming;
        figures.resuming = false;
        if (resumed) {
            for (int s = 1; s <= seats; ++s)
                cg.SetSeatKind(s, skComputer);
        } else {
            StartComputerGame(gtPoker, newMatch, seats);
        }
        for (int s = 1; s <= seats; ++s)
            cg.gs.setup[s].level = level[static_cast<size_t>(s)];
        // Who still holds cards: every seat dealt in, less those that fold.
        std::vector<bool> inHand(static_cast<size_t>(seats), false);
        // Stays empty until the payout is about to begin, and so also serves as the flag for that.
        std::vector<int> beforePayout;
        bool dealt = false;
        if (resumed) {
            const std::vector<long> in = BookEntry(figures, "inhand", static_cast<size_t>(seats), 0, 1, 0);
            for (int s = 1; s <= seats; ++s)
                inHand[static_cast<size_t>(s - 1)] = in[static_cast<size_t>(s - 1)] != 0;
            // The moment of the deal may lie before the save, so the book says whether inHand was
            // already filled.
            dealt = BookEntry(figures, "dealt", 1, 0, 1, 0)[0] != 0;
        }
        for (long frame = 0; MenuButtonMode != 2; ++frame) {
            // The hand to save, at its first owed move with the table at rest.
            if (figures.saveAtRound == run.hands + 1 && cg.gs.promptState == psAwaiting && FlightsInProgress <= 0 &&
                ChipQueue()->CheckIdle() && beforePayout.empty()) {
                // The book holds what the runner tracked itself. beforePayout is not in it, which
                // is why a hand is saved only while that is still empty.
                TRunnerBook book;
                for (int s = 1; s <= seats; ++s) {
                    book["held"].push_back(held[static_cast<size_t>(s - 1)]);
                    book["inhand"].push_back(inHand[static_cast<size_t>(s - 1)] ? 1 : 0);
                    book["levels"].push_back(level[static_cast<size_t>(s)]);
                }
                book["dealt"] = {dealt ? 1 : 0};
                if (!SaveChipGame(figures, now, run.hands, book))
                    run.Fault("the hand did not save");
                return false;
            }
            // The frame count starts anew with each hand, so this cap stops a stuck hand, not a
            // long match.
            if (frame > 200000) {

                run.Fault("no progress in phase " + std::to_string(cg.gs.phase) + ", step " + std::to_string(cg.gs.step) +
                          ", seat " + std::to_string(cg.gs.akspieler) + ", prompt " + std::to_string(cg.gs.prompt.code) +
                          (cg.gs.promptState == psAwaiting ? " waiting" : " answered") + ", sub-phase " +
                          std::to_string(cg.gs.promptKind) + ", chips " + (ChipQueue()->CheckIdle() ? "idle" : "moving"));
                return false;
            }
            // The step is fixed and the variable is the caller's, so time runs on evenly across
            // hands and matches.
            now += 16;
            TFinishedFlight done;
            while (FlightsInProgress <= 0 && TakeFinishedFlight(done))
                cg.RemovePlayedCard(done.fromPile, done.fromIndex);
            // Read once, at the first frame of phase 4: a seat without two cards was not dealt in.
            // A later reading would clash with the folds tracked below.
            if (!dealt && cg.gs.phase == 4) {
                for (int s = 1; s <= seats; ++s)
                    inHand[static_cast<size_t>(s - 1)] = TablePile(s).anzahl == 2;
                dealt = true;
            }
            // Taken once, on the first frame in these steps with the chips at rest. Moving chips
            // would falsify the stakes and the gains worked out from these figures.
            if (beforePayout.empty() && cg.gs.phase == 4 && cg.gs.step >= 10 && cg.gs.step <= 12 &&
                ChipQueue()->CheckIdle()) {
                for (int s = 1; s <= seats; ++s)
                    beforePayout.push_back(ChipStackTotal(s));
            }
            // The seat, its question, the offered codes and the stack are all read before the
            // turn, because the turn may change each of them.
            const int seat = cg.gs.akspieler;
            const bool asked = cg.gs.promptState == psAwaiting;
            std::vector<int> offered;
            if (asked)
                for (int i = 1; i <= cg.gs.prompt.answerCount; ++i)
                    // An answer shown disabled is not offered.
                    if (!GameEntries(gtPoker).BetAnswerEnabled || GameEntries(gtPoker).BetAnswerEnabled(i))
                        offered.push_back(cg.gs.prompt.codes[i]);
            const int stack = seat >= 1 && seat <= seats ? ChipStackTotal(seat) : 0;
            ChipComputerTurn(figures);
            // The question was open before the turn and no longer is, so move now holds the
            // answer: b its code, a the amount of a raise.
            if (asked && cg.gs.promptState != psAwaiting) {
                const int code = cg.gs.move.b;
                if (std::find(offered.begin(), offered.end(), code) == offered.end())
                    run.Fault("seat " + std::to_string(seat) + " made move " + std::to_string(code) + ", not offered");
                if (code == kFold && seat >= 1 && seat <= seats)
                    inHand[static_cast<size_t>(seat - 1)] = false;
                if (code == kRaise) {
                    ++run.raises;
                    // A raise may take the whole stack: holding 120, a raise of 120 passes and 121
                    // is a fault.
                    if (cg.gs.move.a <= 0 || cg.gs.move.a > stack)
                        run.Fault("seat " + std::to_string(seat) + " raises " + std::to_string(cg.gs.move.a) +
                                  " holding " + std::to_string(stack));
                }
            }
            AnimateFrame();
            for (int s = 1; s <= seats; ++s)
                if (ChipStackTotal(s) < 0)
                    run.Fault("seat " + std::to_string(s) + " holds a negative stack");
            // Cards are counted only with no flight under way and outside phase 0. Folded cards
            // must therefore lie in one of the piles added here.
            if (FlightsInProgress == 0 && cg.gs.phase != 0) {
                int n = TablePile(kStock).anzahl + TablePile(kBoard).anzahl;
                for (int s = 1; s <= seats; ++s)
                    n += TablePile(s).anzahl;
                if (n != 52) {
                    run.Fault(std::to_string(n) + " cards on the table instead of 52");
                    return false;
                }
            }
            // Checked at the end of the frame, so one bad frame can report several faults before
            // the hand stops.
            if (run.faults > 0)
                return false;
        }
        ++run.hands;
        PrintChipTotals(figures, run.matches, run.hands, seats);
        // Without the stacks from before the payout there is nothing to work out stakes or gains
        // from, and the lookups below would run past the end.
        if (beforePayout.size() != static_cast<size_t>(seats)) {
            run.Fault("the hand ended without a payout");
            return false;
        }
        // Each seat's stake is what left its stack in the hand; the pot goes out by layers.
        std::vector<int> stake(static_cast<size_t>(seats));
        int total = 0;
        for (int s = 1; s <= seats; ++s) {
            // A seat that held 200 and has 140 before the payout put in 60.
            stake[static_cast<size_t>(s - 1)] = held[static_cast<size_t>(s - 1)] - beforePayout[static_cast<size_t>(s - 1)];
            // The stacks are added up after the payout, for the check below that no chips appeared
            // or vanished: four seats starting with 200 must still hold 800 together.
            total += ChipStackTotal(s);
        }
        int inCount = 0;
        for (bool b : inHand)
            inCount += b;
        // More than one seat still holding cards makes a showdown; otherwise all but one have
        // folded.
        run.showdowns += inCount > 1;
        bool sidePot = false;
        const std::vector<int> share = Shares(stake, inHand, sidePot);
        run.sidePots += sidePot;
        for (int s = 1; s <= seats; ++s) {
            const size_t i = static_cast<size_t>(s - 1);
            const int gain = ChipStackTotal(s) - beforePayout[i];
            if (stake[i] < 0)
                run.Fault("seat " + std::to_string(s) + " gained " + std::to_string(-stake[i]) + " before the payout");
            if (gain != share[i])
                run.Fault("seat " + std::to_string(s) + " was paid " + std::to_string(gain) + " instead of " +
                          std::to_string(share[i]));
            // Updated only after this seat's stake and gain are worked out, ready for the next
            // hand.
            held[i] = ChipStackTotal(s);
        }
        if (ChipStackTotal(kPot) != 0)
            run.Fault("the pot still holds " + std::to_string(ChipStackTotal(kPot)));
        if (total != seats * credit)
            run.Fault("the seats hold " + std::to_string(total) + " of " + std::to_string(seats * credit));
        return true;
    });
    // A match cut short by a save or a fault adds no places to the averages.
    if (over)
        for (int s = 1; s <= seats; ++s) {
            // A seat still playing when the match ends is placed by its chips among the others
            // still playing.
            int place = st.t.seats[s].place;
            // Without a place yet, a seat ranks one below each unplaced seat with more chips:
            // stacks of 300, 200 and 200 give places 1, 2 and 2.
            if (place <= 0) {
                place = 1;
                for (int o = 1; o <= seats; ++o)
                    place += st.t.seats[o].place <= 0 && ChipStackTotal(o) > ChipStackTotal(s);
            }
            const size_t l = static_cast<size_t>(GetSeatAILevel(s));
            run.placeSum[l] += place;
            ++run.placeCount[l];
        }
    return over;
}
}  // namespace

// A negative variant is drawn anew for each match. The same TRun serves all matches, so faults and
// figures add up over the run.
int RunPokerSelfPlay(int variant, int matches, uint32_t seed, int seats, uint32_t& now, TChipRunFigures& figures) {
    TRun run;
    const int played = PlayChipMatches(
        poker::Register, seed, matches, seats, figures,
        [&](int n) {
            // A loaded match has its variant; no draw may shift the loaded random source.
            return PlayMatch(run, variant >= 0 || figures.resuming ? variant : Random(3), n, now, figures);
        },
        [&] { return LoadChipGame(figures, now, gtPoker, {"nlp", "plp", "slp"}); });
    std::printf("selfplay: poker, %d matches, %ld hands, %ld showdowns, %ld with side pots, %ld raises, seed %u: %s\n",
                played, run.hands, run.showdowns, run.sidePots, run.raises, seed, run.faults == 0 ? "ok" : "FAILED");
    // Levels no seat played are skipped, which also avoids dividing by zero.
    for (int l = 1; l <= 3; ++l)
        if (run.placeCount[l] > 0)
            std::printf("selfplay: poker, level %d: mean place %.2f over %ld seats\n", l,
                        static_cast<double>(run.placeSum[l]) / static_cast<double>(run.placeCount[l]), run.placeCount[l]);
    // Success needs a run without faults that played every match asked for, or one that ended
    // early because it saved its hand.
    return run.faults == 0 && (played == matches || (figures.saved && played >= 0)) ? 0 : 1;
}

// --- The runner's plug-in -------------------------------------------------------------------------
namespace {
// Texas Hold'em plays its matches with the runner above; --variant nl, pl or sl, else drawn for
// each match.
class TPokerSelfPlay : public TSelfPlayGame {
public:
    bool PlaysOwnMatches() const override { return true; }
    // The computer players' chances before the flop come from the program's pre-flop table.
    bool Prepare() override {
        if (PreflopTable(std::string(ZZ_DATA_DIR) + "/.."))
            return true;
        std::fprintf(stderr, "selfplay: the pre-flop table is not found in %s\n", ZZ_DATA_DIR);
        return false;
    }
    int PlayOwnMatches(const TSelfPlayOptions& o, uint32_t& now, TChipRunFigures& figures) override {
        // Any other text, a misspelt variant included, becomes -1 and is drawn like an empty one.
        const int variant = o.variant == "nl" ? 0 : o.variant == "pl" ? 1 : o.variant == "sl" ? 2 : -1;
        // At least one match is played even when the options ask for none.
        return RunPokerSelfPlay(variant, std::max(o.matches, 1), o.seed, o.DrawnSeats(), now, figures);
    }
};
}  // namespace

std::unique_ptr<TSelfPlayGame> NewPokerSelfPlay() {
    return std::make_unique<TPokerSelfPlay>();
}
