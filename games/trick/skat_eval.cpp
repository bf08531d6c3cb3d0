// Skat's hand evaluation: right after a deal each seat's hand is valued for every suit game, for
// Grand and for Null from three weight tables and a few counting rules; the result is the game the
// seat would play, its multiplier and highest game value, its bidding strength (scaled by the
// seat's character) and bidding limit, and whether it would play Hand, Schneider, Schwarz or open.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/cardsort.h"
#include "core/controller.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/trick/skat.h"
#include "platform/paths.h"

std::string SkatRuleFolder;

namespace {
PArray<TSkatRuleSlot, 1, 10> gSlots;

void Log(const std::string& text) {
    SkatLog(text);
}

std::string RuleFolder() {
    if (!SkatRuleFolder.empty())
        return SkatRuleFolder;
    const TSkatServices& sv = SkatServices();
    std::string base;
    if (sv.ProgramFolder)
        base = sv.ProgramFolder();
    else if (const TQLXApplication* app = QLXApp(); app && !app->programFolder.empty())
        base = app->programFolder;
    else
        base = plat::CurrentDirectory();
    return base + "/data/oldsk";
}

// A decimal integer of at most six digits with an optional sign, blanks around it allowed.
bool Number(const std::string& text, int& value) {
    long v = 0;
    if (!SkatParseInt(text, v, 6))
        return false;
    value = static_cast<int>(v);
    return true;
}

// Reads a table file into its slot: the header up to "|data|", then records "#k(x,y)z#", each
// read through its own closing "#". Records with another k are skipped; a record that does not
// parse or holds a value out of range is refused; the first 20 records are kept.
void LoadSlot(const std::string& file, TSkatRuleSlot& slot) {
    slot = TSkatRuleSlot();
    slot.loaded = 1;
    const std::string path = RuleFolder() + "/" + file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log("Skat: the weight table " + path + " cannot be read; its weights count 0");
        return;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const size_t header = text.find("|data|");
    if (header == std::string::npos) {
        Log("Skat: the weight table " + path + " has no \"|data|\"; its weights count 0");
        return;
    }
    size_t pos = header + 6;
    int dropped = 0;
    while (true) {
        const size_t open = text.find('#', pos);
        if (open == std::string::npos)
            break;
        const size_t close = text.find('#', open + 1);
        if (close == std::string::npos) {
            Log("Skat: " + file + ": a record without its closing \"#\" is skipped");
            break;
        }
        pos = close + 1;
        const std::string rec = text.substr(open + 1, close - open - 1);
        const size_t lp = rec.find('('), comma = rec.find(','), rp = rec.find(')');
        int k = 0, x = 0, y = 0, z = 0;
        if (lp == std::string::npos || comma == std::string::npos || rp == std::string::npos ||
            !(lp < comma && comma < rp) || !Number(rec.substr(0, lp), k) ||
            !Number(rec.substr(lp + 1, comma - lp - 1), x) || !Number(rec.substr(comma + 1, rp - comma - 1), y) ||
            !Number(rec.substr(rp + 1), z)) {
            Log("Skat: " + file + ": the record \"#" + rec + "#\" is not read");
            continue;
        }
        if (k != 1)
            continue;
        if (x < 1 || x > 8 || y < 0 || y > 5 || z < -128 || z > 127) {
            Log("Skat: " + file + ": the record \"#" + rec + "#\" holds a value out of range");
            continue;
        }
        if (slot.count >= 20) {
            ++dropped;
            continue;
        }
        slot.records[slot.count++] =
            TSkatRuleRecord{static_cast<int8_t>(x), static_cast<int8_t>(y), static_cast<int8_t>(z)};
    }
    if (dropped > 0)
        Log("Skat: " + file + ": " + std::to_string(dropped) + " records beyond the first 20 are not used");
}

int Nearest(double v) {
    return static_cast<int>(std::nearbyint(v));
}

int CountSuit(const THand& h, int suit) {
    int n = 0;
    for (int i = 1; i <= h.anz; ++i)
        n += h.k(i).suit == suit;
    return n;
}
int CountRank(const THand& h, int rank) {
    return handcountrank(h, rank);
}
bool Has(const THand& h, int rank, int suit) {
    return handhask(h, makek(rank, suit));
}
THand SuitCards(const THand& h, int suit, bool withJack) {
    THand r;
    for (int i = 1; i <= h.anz; ++i)
        if (h.k(i).suit == suit && (withJack || h.k(i).rank != rkJack))
            handaddk(r, h.k(i));
    return r;
}

// The cards of the hand that rank above x in the game valued.
THand Above(const THand& hand, TKarte x, int game) {
    return skat::CardsAbove(hand, x, game, skat::RankOrder(game));
}

// The trump duel in the game valued: the opponents' cards that beat each trump of the seat
// against the seat's cards that beat each of their trumps, position by position.
bool LosesTrumpDuel(const THand& h10, const THand& a, const THand& b, int game) {
    int ca = 0, cb = 0, m = 0;
    for (int k = 1; k <= 10; ++k) {
        if (k <= h10.anz && skat::IsTrump(h10.k(k), game)) {
            ca += Above(a, h10.k(k), game).anz;
            cb += Above(b, h10.k(k), game).anz;
        }
        if (k <= a.anz && skat::IsTrump(a.k(k), game))
            m += Above(h10, a.k(k), game).anz;
        if (k <= b.anz && skat::IsTrump(b.k(k), game))
            m += Above(h10, b.k(k), game).anz;
    }
    return m < ca || m < cb;
}

double RandomValue() {
    const TSkatServices& sv = SkatServices();
    return sv.Random ? sv.Random() : RandomReal();
}
}  // namespace

TSkatRuleSlot& SkatRuleSlot(int slot) {
    return gSlots[slot];
}

void SkatResetRuleTables() {
    for (int i = 1; i <= 10; ++i)
        gSlots[i] = TSkatRuleSlot();
}

int readruletable(const std::string& file, const THand& hand, int trump, int slot) {
    if (slot < 1 || slot > 10) {
        Log("Skat: weight table slot " + std::to_string(slot) + " does not exist");
        return 0;
    }
    TSkatRuleSlot& s = gSlots[slot];
    if (!s.loaded)
        LoadSlot(file, s);
    int score = 0;
    for (int i = 0; i < s.count; ++i) {
        const TSkatRuleRecord& r = s.records[i];
        bool holds = false;
        if (r.y >= 1 && r.y <= 4)
            holds = Has(hand, r.x, r.y);
        else if (r.y == 0)
            holds = handhasrank(hand, r.x);
        else if (r.y == 5)
            holds = trump != 0 && Has(hand, r.x, trump);
        if (holds)
            score += r.z;
    }
    return score;
}

int SkatBidLimit(int strength, int highestValue) {
    int limit = strength < 103 ? 0 : strength <= 117 ? 19 : highestValue;
    return std::min(limit, highestValue);
}

TSkatNullRisk skatnullrisk(const THand& hand, const THand& a, const THand& b) {
    return skat::NullRisk(hand, a, b);
}

void skathandeval(int seat) {
    if (seat < 1 || seat > 3)
        return;
    SkatState& st = SkatSt();
    TSkatEval& e = st.eval[seat];
    e = TSkatEval();
    e.seat = seat;

    const THand& h10 = TablePile(seat).hand;
    const THand& a = TablePile(skatnextseat(seat)).hand;
    const THand& b = TablePile(skatnextseat(skatnextseat(seat))).hand;
    THand h12;
    handmerge(h10, SkatSkat, h12);
    const int jacks10 = CountRank(h10, rkJack);

    // 1. The overall value.
    e.augenValue = static_cast<int16_t>(skataugensum(h12));
    e.jackValue = static_cast<int16_t>(Nearest(readruletable("buben.txt", h12, 0, 1) / 2.0));
    e.cardValue = static_cast<int16_t>(readruletable("karten.txt", h12, 0, 2));
    e.overall = static_cast<int16_t>(6 * e.jackValue + 2 * e.cardValue + e.augenValue);

    // 2. The suit games.
    for (int s = 1; s <= 4; ++s) {
        const int d = CountSuit(h10, s), f = CountSuit(a, s), h = CountSuit(b, s);
        int v = readruletable("kartenf.txt", h10, s, 3) + 3 * (d - 2);
        if (f >= d - 1 || h >= d - 1)
            v -= 3;
        if (f >= d || h >= d)
            v -= 5;
        if (f > d || h > d)
            v -= 10;
        if (jacks10 < 2)
            v -= 3;
        if (jacks10 == 0)
            v -= 5;
        if (LosesTrumpDuel(h10, a, b, s))
            v -= 12;
        e.gameValues[s] = static_cast<int16_t>(v);
    }

    // 3. Grand; the Hand, Schneider and Schwarz counts below value the hand as a Grand too.
    {
        int g = Nearest(e.jackValue * 0.6 * 1.1 + e.cardValue * 0.2 * 1.1);
        const int aces = CountRank(h12, rkAce);
        if (aces >= 3)
            g += 6;
        if (aces + CountRank(h10, rkTen) >= 5)
            g += 10;
        const int c = jacks10, ea = CountRank(a, rkJack), eb = CountRank(b, rkJack);
        if (ea >= c || eb >= c)
            g -= 3;
        if (ea > c || eb > c)
            g -= 4;
        if (ea > c + 1 || eb > c + 1)
            g -= 5;
        if (c < 2)
            g -= 3;
        if (c == 0)
            g -= 5;
        if (LosesTrumpDuel(h10, a, b, sgGrand))
            g -= 7;
        e.gameValues[sgGrand] = static_cast<int16_t>(g);
    }

    // 4. The planned game.
    int best = 1;
    for (int s = 2; s <= 4; ++s)
        if (e.gameValues[s] > e.gameValues[best])
            best = s;
    if (e.gameValues[sgGrand] > e.gameValues[best] || e.gameValues[sgGrand] >= 14)
        best = sgGrand;
    e.plannedGame = static_cast<int16_t>(best);

    // 5. The dealt cards.
    SkatDealtHands[seat] = h10;
    SkatDealtSkat = SkatSkat;

    // 6. Hand: three or more jacks and enough aces and tens for the suits held.
    int u1 = 0, u2 = 0;
    for (int s = 1; s <= 4; ++s) {
        const int n = SuitCards(h10, s, false).anz;
        u1 += n >= 1;
        u2 += n >= 2;
    }
    e.hand = CountRank(h12, rkJack) >= 3 && CountRank(h10, rkAce) >= u1 - 2 && CountRank(h10, rkTen) >= u2 - 2;

    if (e.hand) {
        // 7. Losers of the side suits: Schneider, Schwarz and open.
        int losers = 0;
        const bool fourJacks = CountRank(h12, rkJack) == 4;
        for (int i = 1; i <= 4; ++i) {
            if (fourJacks && i == best)
                continue;
            THand s = SuitCards(h10, i, false);
            const int t = std::min<int>(s.anz, std::max(CountSuit(a, i), CountSuit(b, i)));
            static const int kRank[3] = {rkAce, rkTen, rkKing};
            static const int kCost[3] = {2, 2, 1};
            for (int j = 1; j <= std::min(t, 3); ++j) {
                const TKarte top = skat::HighestRanked(s, sgGrand, skat::RankOrder(sgGrand));
                if (top.rank == kRank[j - 1] && s.anz > 0)
                    handremovefirst(s, top);
                else
                    losers += kCost[j - 1];
            }
        }
        losers += !Has(h12, rkJack, suClubs);
        losers += !Has(h12, rkJack, suSpades);
        losers += jacks10 < 4;
        losers += jacks10 < 3;
        e.schneider = losers < 4;
        losers -= !Has(h12, rkJack, suSpades);
        e.schwarz = e.offen = losers < 2;

        // 8. Every card against the opponents' side cards that beat it.
        THand others;
        for (const THand* o : {&a, &b})
            for (int i = 1; i <= o->anz; ++i)
                if (!skat::IsTrump(o->k(i), sgGrand))
                    handaddk(others, o->k(i));
        int l2 = 0;
        for (int i = 1; i <= h10.anz; ++i) {
            const TKarte c = h10.k(i);
            int run = 0;
            if (skat::IsTrump(c, sgGrand)) {
                if (Has(h10, rkJack, suClubs)) {
                    run = 1;
                    if (Has(h10, rkJack, suSpades))
                        run = 2;
                    if (Has(h10, rkJack, suHearts))
                        ++run;
                    if (run >= 2)
                        run += Has(h10, rkJack, suDiamonds);
                    else
                        run += Has(h10, rkAce, c.suit);
                }
            } else {
                for (int r : {rkAce, rkTen, rkKing, rkQueen}) {
                    if (!Has(h10, r, c.suit))
                        break;
                    ++run;
                }
            }
            const int w = Above(others, c, sgGrand).anz;
            if (w > run && run < 3) {
                l2 += w - run;
                if (run == 0)
                    l2 += 5;
                if (run == 1)
                    l2 += 3;
            }
        }
        if (l2 < 4)
            e.schwarz = 1;
        if (l2 < 1)
            e.offen = 1;
        if (!e.schneider)
            e.schwarz = e.offen = 0;
    }

    // 9. Multiplier and highest game value. The record's contract is left at the planned game,
    // played neither Hand nor at a level, as the flow has always found it after a deal (the
    // declaration sets it again).
    st.game.hand = 0;
    st.game.level = 0;
    st.game.gameType = static_cast<uint32_t>(best);
    const int plain = skat::Multiplier(e.hand ? h10 : h12, best, false, slNormal, slNormal);
    int mult = e.hand ? plain + 1 + 2 * e.schneider + 2 * e.schwarz + e.offen : plain;
    e.multiplier = static_cast<int16_t>(mult);
    e.highestValue = static_cast<int16_t>(mult * skatbasevalue(best));

    // 10, 11. Bidding strength, scaled by the character.
    int strength = Nearest(0.6 * e.overall + 2.4 * e.gameValues[best]);
    const int32_t* ch = cg.gs.setup[seat].values;
    const TSkatOptions& o = st.options;
    // A seat bids by its Ramsch character when passing the deal leads into a Ramsch.
    const int32_t scale = o.ramschNobodyBids ? ch[chReizenR] : ch[chReizen];
    if (scale != 0)
        strength = Nearest(((scale - 50) / 100.0 + 1) * strength);
    if (ch[chWafe] != 0)
        strength += Nearest((RandomValue() - 0.4) * 1.4 * ch[chWafe]);
    e.strength = static_cast<int16_t>(strength);

    // 12. Bidding limit.
    e.limit = static_cast<int16_t>(SkatBidLimit(strength, e.highestValue));
    if (strength <= 140)
        e.schneider = 0;

    // 13, 14. Null.
    if (strength < 110) {
        e.nullDanger = 10;
        bool possible = false, handNull = false, ouvert = false;
        const TSkatNullRisk d1 = skatnullrisk(h12, a, b);
        possible = d1.count < 3;
        ouvert = d1.count < 2;
        e.nullDanger = static_cast<int16_t>(d1.count);
        e.risky1 = static_cast<int32_t>(kword(d1.first));
        e.risky2 = static_cast<int32_t>(kword(d1.second));
        THand bSkat;
        handmerge(b, SkatSkat, bSkat);
        const TSkatNullRisk d2 = skatnullrisk(h10, a, bSkat);
        if (d2.count == 1 && e.nullDanger < 2) {
            e.nullDanger = 1;
            possible = handNull = true;
            ouvert = false;
        } else if (d2.count == 0) {
            e.nullDanger = 0;
            possible = handNull = ouvert = true;
        }
        if (handNull || ouvert)
            for (int s = 1; s <= 4; ++s) {
                const THand own = SuitCards(h10, s, true);
                if (own.anz > 0 && skatlowestcode(own).rank >= rkJack)
                    handNull = ouvert = false;
            }
        e.nullLevel = 0;
        if (possible) {
            e.plannedGame = sgNull;
            e.limit = 23;
            if (handNull && !ouvert) {
                e.nullLevel = 1;
                e.limit = 35;
            } else if (ouvert) {
                e.nullLevel = 2;
                e.limit = handNull ? 59 : 46;
            }
        }
    }
}

void skatdealeval() {
    skattexts();
    for (int p : {3, 2, 1, kSkatStock})
        handsyncfromcards(TablePile(p));
    SkatSkat = TablePile(kSkatStock).hand;
    for (int seat : {3, 2, 1})
        skathandeval(seat);
}
