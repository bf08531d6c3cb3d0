// Shows how Skat's weight tables and computer characters make the seats bid: deals random hands
// and prints, per playing level, the share of seats that would bid, the share of deals in which
// at least one seat bids, the average bidding limit of the bidders and the games they plan.
//
//   skat_tune [--folder <program folder>] [--hands <n>] [--seed <n>]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/controller.h"
#include "framework/qlxrandom.h"
#include "games/trick/skat.h"

// Runs a Monte Carlo count over the bidding code. For each level from 1 to 3 it loads the three
// seats' characters, then repeatedly shuffles and deals a 32-card deck into the table piles and
// the skat. Each seat's evaluation is then read back from the shared Skat state, so the deal has
// to be in place before the seats are evaluated. The sums start again at zero for each level and
// end as one printed row.
int main(int argc, char** argv) {
    std::string folder = ".";
    int hands = 10000;
    uint32_t seed = 1;
    // Options are read in pairs: an unknown one is skipped with its value, and a last one without
    // a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--folder"))
            folder = argv[i + 1];
        else if (!std::strcmp(argv[i], "--hands"))
            hands = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--seed"))
            seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    SkatServices().ProgramFolder = [folder] { return folder; };
    std::vector<std::string> log;
    SkatServices().Log = [&log](const std::string& t) { log.push_back(t); };
    cg.gameType = gtSkat;
    skat::RegisterRules();

    std::printf("Skat bidding, %d deals per level (3 seats each), seed %u\n", hands, seed);
    std::printf("level  bid%%  tables%%  avg-limit  avg-strength  suit%%  grand%%  null%%  hand%%\n");
    for (int level = 1; level <= 3; ++level) {
        // Reseeding here starts each level from the same random sequence, so the rows differ less
        // by luck of the deal.
        RandSeed(seed);
        for (int seat = 1; seat <= 3; ++seat) {
            cg.gs.setup[seat].level = level;
            SkatReadCharacter(seat, level);
        }
        long bidders = 0, tables = 0, limitSum = 0, strengthSum = 0, suit = 0, grand = 0, null = 0, hand = 0;
        for (int n = 0; n < hands; ++n) {
            THand deck;
            for (int s = 1; s <= 4; ++s)
                for (int r = rkSeven; r <= rkAce; ++r)
                    handaddk(deck, makek(r, s));
            // Fisher-Yates shuffle over 1-based positions: with i = 32 the partner is one of cards
            // 1 to 32, the card itself included.
            for (int i = deck.anz; i > 1; --i)
                swapk(deck.k(i), deck.k(1 + Random(i)));
            for (int seat = 1; seat <= 3; ++seat) {
                THand h;
                for (int i = 1; i <= 10; ++i)
                    handaddk(h, deck.k((seat - 1) * 10 + i));
                // Seat 2, for example, gets cards 11 to 20; cards 31 and 32 are left for the skat.
                TablePile(seat).hand = h;
            }
            SkatSkat = THand();
            handaddk(SkatSkat, deck.k(31));
            handaddk(SkatSkat, deck.k(32));
            skattexts();
            bool any = false;
            for (int seat : {3, 2, 1}) {
                skathandeval(seat);
                const TSkatEval& e = SkatSt().eval[seat];
                // Added before the limit test, so the average strength covers passing seats too,
                // unlike the average limit.
                strengthSum += e.strength;
                if (e.limit <= 0)
                    continue;
                any = true;
                ++bidders;
                limitSum += e.limit;
                if (e.plannedGame == sgNull)
                    ++null;
                else if (e.plannedGame == sgGrand)
                    ++grand;
                else
                    ++suit;
                // Counted beside the planned game, so this share overlaps the suit, grand and null
                // shares, which together make up all bidders.
                hand += e.hand != 0 || e.nullLevel == 1;
            }
            // Adds at most one per deal, however many seats bid.
            tables += any;
        }
        const double seats = 3.0 * hands;
        // Shares are of the bidders, not of all seats; a level without bidders prints 0.
        auto pct = [bidders](long v) { return bidders ? 100.0 * v / bidders : 0.0; };
        std::printf("%5d  %4.1f  %7.1f  %9.1f  %12.1f  %5.1f  %6.1f  %5.1f  %5.1f\n", level, 100.0 * bidders / seats,
                    100.0 * tables / hands, bidders ? double(limitSum) / bidders : 0.0, strengthSum / seats, pct(suit),
                    pct(grand), pct(null), pct(hand));
    }
    for (size_t i = 0; i < log.size() && i < 10; ++i)
        std::printf("log: %s\n", log[i].c_str());
    return 0;
}
