/*
 * Plays matches of both games with computer seats and judges each round by its own arithmetic.
 * RunBlackjackSelfPlay keeps one TRun for the whole run and has PlayMatch play each match, which
 * in turn plays a round frame by frame. Each seat's chips are noted before the betting, hands are
 * read from the piles as they are settled, and at the round's end the expected payouts are held
 * against the controller's amounts and the chips' change. Faults gather in TRun, and a single one
 * ends the run. Game, table and chips are global state, so matches can only follow one another.
 */
#include "tools/selfplay_blackjack.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/controller.h"
#include "framework/qlxrandom.h"
#include "games/casino/blackjack.h"
#include "games/casino/chips.h"
#include "table/glu.h"
#include "tools/selfplay_chips.h"
#include "tools/selfplay_plugin.h"

namespace {
// With the seats' own piles these two must add up to the full deck whenever no card is in flight.
constexpr int kShoe = 11, kHolding = 13;

// A hand's total as a player counts it: every ace 11 until the hand would go over 21, then 1 (in
// 17 und 4 an ace is always 11, two aces alone are 21; jack 2, queen 3, king 4).
int Total(const std::vector<TKarte>& cards, bool variant) {
    // Counted at 11 each the two aces would make 22 and bust, so this pair is settled before the
    // sum.
    if (variant && cards.size() == 2 && cards[0].rank == rkAce && cards[1].rank == rkAce)
        return 21;
    int sum = 0, aces = 0;
    for (const TKarte& k : cards) {
        if (k.rank == rkAce) {
            sum += 11;
            ++aces;
        } else if (k.rank >= rkTwo && k.rank <= rkSix) {
            sum += k.rank - rkTwo + 2;
        } else if (k.rank == rkSeven || k.rank == rkEight || k.rank == rkNine) {
            // Seven to nine are consecutive rank codes, but the ten comes after the king, so it
            // needs a test of its own.
            sum += 7 + (k.rank - rkSeven);
        } else if (k.rank == rkTen) {
            sum += 10;
        } else {
            // Jack, queen and king are what is left here: 2, 3 and 4 in the variant, 10 each in
            // Blackjack.
            sum += variant ? 2 + (k.rank - rkJack) : 10;
        }
    }
    // Lowers one ace at a time and stops as soon as the hand fits: ace, ace, nine is 31, then 21
    // with one ace still at 11.
    while (!variant && sum > 21 && aces-- > 0)
        sum -= 10;
    return sum;
}
bool Natural(const std::vector<TKarte>& cards, bool variant) {
    return !variant && cards.size() == 2 && Total(cards, variant) == 21;
}
std::vector<TKarte> Cards(int pile) {
    std::vector<TKarte> v;
    for (int i = 1; i <= TablePile(pile).anzahl; ++i)
        v.push_back(TablePile(pile).slot(i).karte);
    return v;
}
// Adds both of the seat's stacks, so chips moving from one to the other leave the figure
// unchanged.
int Held(int seat) {
    return ChipStackTotal(seat) + ChipStackTotal(seat + 8);
}

// Counters of the whole run, carried from match to match; `rounds` counts finished rounds, so the
// one being played is `rounds` + 1.
struct TRun {
    bool variant = false;
    int matches = 0;  // begun
    int faults = 0;
    long rounds = 0, settled = 0, doubles = 0, naturals = 0;
    void Fault(const std::string& text) {
        // Only the first ten faults are printed, but all are counted, as the count decides the
        // run's result.
        if (++faults <= 10)
            std::fprintf(stderr, "selfplay: %s (round %ld)\n", text.c_str(), rounds + 1);
    }
};

// The order of the draws is part of what a seed means: adding, dropping or moving one changes all
// that is drawn after it.
void DrawOptions(TBlackjackSettings& o, bool variant, int seats) {
    const int entries = variant ? 5 : 6;
    o.minBet = BlackjackMinBetOption(1 + Random(entries), variant, 2);
    // The two limits are drawn apart, so the maximum is raised to the minimum where it would fall
    // below it.
    o.maxBet = std::max(o.minBet, BlackjackMaxBetOption(1 + Random(entries), variant, 20));
    static const int kCapital[4] = {100, 200, 400, 800};
    o.startCapital = kCapital[Random(4)];
    o.decks = 1 + Random(3);
    // One draw sets both options: 0 opens the dealer's and the players' second card, 1 the
    // players' alone, 2 neither.
    const int second = Random(3);
    o.dealerSecondOpen = !variant && second == 0;
    o.playersSecondOpen = !variant && second <= 1;
    o.hitSoft17 = static_cast<uint8_t>(Random(2));
    o.doubling = static_cast<uint8_t>(Random(2));
    o.newShoe = static_cast<uint8_t>(Random(2));
    o.twoAcesDouble = static_cast<uint8_t>(Random(2));
    o.roundsLimit = 3 + Random(8);
    SeatCount = seats;
}

// Plays one match and answers false at a fault, but also when the round to save was reached, which
// ends the run as well.
bool PlayMatch(TRun& run, int seats, uint32_t& now, TChipRunFigures& figures) {
    const bool variant = run.variant;
    TBlackjackState& st = BlackjackSt();
    ++run.matches;
    // A loaded match keeps its options, levels and chips.
    const bool loaded = figures.resuming;
    if (!loaded) {
        st = TBlackjackState();
        DrawOptions(st.opt, variant, seats);
        cg.gs.seventeenFourFlag = variant ? 1 : 0;
    } else {
        // The round count goes on from the saving run, so messages and the round to save keep one
        // numbering.
        run.rounds = figures.gamesBefore;
    }
    // A copy, so the checks hold to the options the match began with whatever happens to the state
    // afterwards.
    const TBlackjackSettings o = st.opt;
    // The computer seats' levels: the run's own, else drawn for the match with seat 1 a strong seat.
    int level[kBlackjackMaxSeats + 1] = {};
    // Only the last case draws a number, so a run with a given level gets other draws afterwards
    // than one without, from the same seed.
    for (int s = 1; s <= seats && s <= kBlackjackMaxSeats; ++s)
        level[s] = loaded ? static_cast<int>(BookEntry(figures, "levels", static_cast<size_t>(seats), 1, 3, 3)[s - 1])
                   : figures.level > 0 ? figures.level
                   : s == 1 ? 3
                            : 1 + Random(3);
    // For example, three decks are 156 cards in Blackjack and 96 in the variant.
    const int deck = (variant ? 32 : 52) * o.decks;
    return PlayChipMatch(run, 200, [&](bool newMatch) {
        // The flag is taken once: the loaded round goes on as it stands, and the match's later
        // rounds are started in the normal way.
        const bool resumed = figures.resuming;
        figures.resuming = false;
        if (resumed) {
            for (int s = 1; s <= seats; ++s)
                cg.SetSeatKind(s, skComputer);
        } else {
            StartComputerGame(variant ? gtSiebzehnUndVier : gtBlackjack, newMatch, seats);
        }
        // Every game reads the seats' levels from the options again: the match keeps its own.
        for (int s = 1; s <= seats; ++s)
            cg.gs.setup[s].level = level[s];
        const int dealer = st.dealer;
        // Indexed by seat number from 1, which leaves room for six seats.
        int before[7] = {}, bet[7] = {}, total[7] = {};
        bool natural[7] = {}, twoAces[7] = {}, counted = false, offered = false;
        uint8_t state[7] = {};
        for (int s = 1; s <= seats; ++s)
            state[s] = st.saved[s].state;
        // -1 means that the dealer's hand has not been read yet.
        int dealerTotal = -1;
        bool dealerNatural = false;
        // A loaded round was saved at its first bet: the chips each seat held before it are in the
        // runner's book.
        if (resumed && BookEntry(figures, "counted", 1, 0, 1, 0)[0] != 0) {
            const std::vector<long> b = BookEntry(figures, "before", static_cast<size_t>(seats), -1000000, 1000000, 0);
            for (int s = 1; s <= seats && s < 7; ++s)
                before[s] = static_cast<int>(b[static_cast<size_t>(s - 1)]);
            counted = true;
        }
        for (long frame = 0; MenuButtonMode != 2; ++frame) {
            // The round to save, at its first owed move (the first bet) with the table at rest.
            if (figures.saveAtRound == run.rounds + 1 && cg.gs.promptState == psAwaiting && FlightsInProgress <= 0 &&
                ChipQueue()->CheckIdle()) {
                TRunnerBook book;
                for (int s = 1; s <= seats && s < 7; ++s) {
                    book["before"].push_back(before[s]);
                    book["levels"].push_back(level[s]);
                }
                book["counted"] = {counted ? 1 : 0};
                // The book keeps no bets or totals, so a round saved after its first bet could not
                // be checked by the run that loads it.
                if (cg.gs.phase != 10)
                    run.Fault("the round's first owed move is no bet (phase " + std::to_string(cg.gs.phase) + ")");
                else if (!SaveChipGame(figures, now, run.rounds, book))
                    run.Fault("the round did not save");
                return false;
            }
            // A round that hangs would loop forever; 100000 frames are 1,600,000 ticks of the
            // runner's clock.
            if (frame > 100000) {
                run.Fault("no progress in phase " + std::to_string(cg.gs.phase) + ", step " + std::to_string(cg.gs.step));
                return false;
            }
            now += 16;
            TFinishedFlight done;
            while (FlightsInProgress <= 0 && TakeFinishedFlight(done))
                cg.RemovePlayedCard(done.fromPile, done.fromIndex);
            // Waits for the chip queue to be idle, so that no chips are on the move while they are
            // counted.
            if (!counted && cg.gs.phase == 10 && ChipQueue()->CheckIdle()) {
                for (int s = 1; s <= seats; ++s)
                    before[s] = Held(s);
                counted = true;
            }
            // Seat and prompt are noted before the computer's turn, which may change both; a
            // prompt gone afterwards means that the seat has moved.
            const int seat = cg.gs.akspieler;
            const bool asked = cg.gs.promptState == psAwaiting;
            if (asked)
                offered = cg.gs.prompt.answerCount >= 1 && cg.gs.prompt.codes[1] == 'm';
            ChipComputerTurn(figures);
            // A bet just placed lies within the limits and the seat's means.
            if (asked && cg.gs.promptState != psAwaiting && cg.gs.phase == 10 && seat >= 1 && seat <= seats) {
                bet[seat] = st.proposedBet;
                const int stack = ChipStackTotal(seat);
                // A bet of 0 passes only when the seat cannot pay the minimum: at a minimum of 10,
                // a stack of 8 may bet 0, a stack of 10 may not.
                if (bet[seat] < 0 || bet[seat] > stack || bet[seat] > o.maxBet || (bet[seat] < o.minBet && bet[seat] != 0) ||
                    (bet[seat] == 0 && o.minBet > 0 && stack >= o.minBet))
                    run.Fault("seat " + std::to_string(seat) + " bets " + std::to_string(bet[seat]) + " with " +
                              std::to_string(stack) + " between " + std::to_string(o.minBet) + " and " +
                              std::to_string(o.maxBet));
            }
            if (asked && cg.gs.promptState != psAwaiting && cg.gs.move.b == 'm') {
                ++run.doubles;
                if (!offered)
                    run.Fault("seat " + std::to_string(seat) + " doubled unasked");
            }
            // The dealer's total once it has shown; each player's as it is settled (its cards are
            // still on the table until the frame's flights land).
            if (dealerTotal < 0 && cg.gs.step >= 20 && cg.gs.step != 77) {
                // Read once a round, since a total of 0 or more closes the condition above.
                dealerTotal = Total(Cards(dealer), variant);
                dealerNatural = Natural(Cards(dealer), variant);
            }
            for (int s = 1; s <= seats; ++s) {
                // The step from playing to done shows in one frame only, so each hand is read and
                // counted once.
                if (s != dealer && state[s] == bsPlaying && st.saved[s].state == bsDone) {
                    total[s] = Total(Cards(s), variant);
                    natural[s] = Natural(Cards(s), variant);
                    const std::vector<TKarte> c = Cards(s);
                    twoAces[s] = variant && c.size() == 2 && c[0].rank == rkAce && c[1].rank == rkAce;
                    run.naturals += natural[s];
                    // Doubling buys exactly one card on top of the first two.
                    if (st.saved[s].doubled && Cards(s).size() != 3)
                        run.Fault("a doubled hand of seat " + std::to_string(s) + " holds " +
                                  std::to_string(Cards(s).size()) + " cards");
                }
                state[s] = st.saved[s].state;
            }
            AnimateFrame();
            if (FlightsInProgress == 0) {
                int n = TablePile(kShoe).anzahl + TablePile(kHolding).anzahl;
                for (int s = 1; s <= seats; ++s)
                    n += TablePile(s).anzahl;
                if (n != deck) {
                    run.Fault(std::to_string(n) + " cards on the table instead of " + std::to_string(deck));
                    return false;
                }
            }
        }
        // The round: every player's result by the rules, and the chips that followed it.
        int sum = 0;
        for (int s = 1; s <= seats; ++s) {
            const TBlackjackSeat& w = st.saved[s];
            if (s == dealer || w.state == bsOut)
                continue;
            ++run.settled;
            // `bet` holds the first bet alone, so 10 doubled puts 20 at stake.
            const int stake = w.doubled ? bet[s] * 2 : bet[s];
            int expected = 0;
            // Tested before the dealer's hand: a player over 21 loses even when the dealer goes
            // over too.
            if (total[s] > 21) {
                expected = -stake;
            } else {
                // A natural counts one more, 22, so it beats a plain 21 and ties only with the
                // dealer's natural.
                const int g = total[s] + natural[s];
                // 0 stands for a dealer who went over 21 or whose hand was never read; either way
                // the player wins.
                const int h = dealerTotal > 21 || dealerTotal < 0 ? 0 : dealerTotal + dealerNatural;
                if (h == 0 || h < g) {
                    // A natural pays three halves with the stake halved in whole chips first: 25
                    // gives 12 * 3 = 36.
                    expected = natural[s] ? (stake / 2) * 3 : twoAces[s] && o.twoAcesDouble ? 2 * stake : stake;
                } else if (h == g && !variant) {
                    expected = 0;
                } else {
                    // This takes in the variant's tie, which goes to the dealer.
                    expected = -stake;
                }
            }
            if (w.amount != expected)
                run.Fault("seat " + std::to_string(s) + " with " + std::to_string(total[s]) + " against " +
                          std::to_string(dealerTotal) + " got " + std::to_string(w.amount) + " instead of " +
                          std::to_string(expected));
            if (Held(s) - before[s] != w.amount)
                run.Fault("seat " + std::to_string(s) + "'s chips changed by " + std::to_string(Held(s) - before[s]) +
                          " for an amount of " + std::to_string(w.amount));
            sum += w.amount;
        }
        // The dealer plays against all the others, so its result must cancel the sum of theirs.
        if (st.saved[dealer].amount != -sum)
            run.Fault("the dealer's result " + std::to_string(st.saved[dealer].amount) + " is not minus the players' " +
                      std::to_string(sum));
        // Raised after the checks, so that their messages name this round.
        ++run.rounds;
        PrintChipTotals(figures, run.matches, run.rounds, seats, Held);
        return true;
    });
}
}  // namespace

int RunBlackjackSelfPlay(bool variant, int matches, uint32_t seed, int seats, uint32_t& now, TChipRunFigures& figures) {
    TRun run;
    run.variant = variant;
    const int played = PlayChipMatches(
        blackjack::Register, seed, matches, seats, figures, [&](int n) { return PlayMatch(run, n, now, figures); },
        [&] { return LoadChipGame(figures, now, variant ? gtSiebzehnUndVier : gtBlackjack, {}); });
    std::printf("selfplay: %s, %d matches, %ld rounds, %ld hands settled, %ld doubles, %ld naturals, seed %u: %s\n",
                variant ? "17und4" : "blackjack", played, run.rounds, run.settled, run.doubles, run.naturals, seed,
                run.faults == 0 ? "ok" : "FAILED");
    // A run that stopped at its save counts as good with fewer matches played; a failed load gives
    // -1 and never does.
    return run.faults == 0 && (played == matches || (figures.saved && played >= 0)) ? 0 : 1;
}

// --- The runner's plug-in -------------------------------------------------------------------------
namespace {
// Blackjack and Siebzehn und Vier play their matches with the runner above.
class TBlackjackSelfPlay : public TSelfPlayGame {
public:
    explicit TBlackjackSelfPlay(bool siebzehnUndVier) : siebzehnUndVier_(siebzehnUndVier) {}
    bool PlaysOwnMatches() const override { return true; }
    int PlayOwnMatches(const TSelfPlayOptions& o, uint32_t& now, TChipRunFigures& figures) override {
        // At least one match is played, even when none or a negative number is asked for.
        return RunBlackjackSelfPlay(siebzehnUndVier_, std::max(o.matches, 1), o.seed, o.DrawnSeats(), now, figures);
    }

private:
    bool siebzehnUndVier_;
};
}  // namespace

std::unique_ptr<TSelfPlayGame> NewBlackjackSelfPlay(bool siebzehnUndVier) {
    return std::make_unique<TBlackjackSelfPlay>(siebzehnUndVier);
}
