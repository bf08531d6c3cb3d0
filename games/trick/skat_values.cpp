// Skat's numbers: base values, the bid table, Spitzen and the game multiplier, the value that
// covers an overbid game, the names of the levels, and the queue of Bock and Ramsch games with
// the triggers that fill it after a game.
#include <algorithm>
#include <vector>

#include "core/actionpanel.h"
#include "core/cardsort.h"
#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "games/trick/skat.h"

// Turns the options and the current game's record into the numbers the flow scores with; the rule
// arithmetic itself comes from the functions in namespace skat. skattexts loads the name tables
// and copies the base values into gBase, which later value lookups read. The bid table is built
// separately, into the saved state. After a game, skatbocktriggers tests the finished record and
// passes each hit to skatbockannounce, which extends both the message and the queue of special
// games.
PArray<std::string, 1, 4> SkatKontraNames;
PArray<std::string, 0, 5> SkatLevelNames;
PArray<std::string, 1, 8> SkatRankNames;

namespace {
// The base values in force: the rule book's, with the Grand base the options (or a network
// game's bid table) chose.
PArray<int, 1, 20> gBase = [] {
    PArray<int, 1, 20> b;
    for (int i = 1; i <= 20; ++i)
        b[i] = skat::BaseValue(i, 24);
    return b;
}();

// The number of games a Bock or Ramsch level queues.
int LevelGames(int level) {
    // Indexed by level: level 1 queues nothing, level 3 queues 3 games and level 5 queues 9. Index
    // 0 is filler.
    static const int kGames[6] = {0, 0, 1, 3, 6, 9};
    return level >= 1 && level <= 5 ? kGames[level] : 0;
}

void BuildBidTable(int base, bool with59) {
    const std::vector<int> v = skat::BidValues(base, with59);
    PArray<int32_t, 1, 102>& t = SkatSt().bidTable;
    for (int i = 1; i <= 102; ++i)
        t[i] = 0;
    // The count and the current index live in the same 102-entry array as the bids, so the bids
    // stop at entry 100 and those two are written after the clearing loop.
    const int n = std::min<int>(static_cast<int>(v.size()), 100);
    for (int i = 0; i < n; ++i)
        t[i + 1] = v[i];
    t[kSkatBidCount] = n;
    t[kSkatBidIndex] = 0;
}
}  // namespace

// Hands out a reference, so callers can also change a base value. gameType must lie in 1 to 20.
int& skatbasevalue(int gameType) {
    return gBase[gameType];
}

// Sets the Grand base from the options again, so a base chosen earlier through skatbidtablebase is
// lost. It also resets the rank order to plain 1 to 8, which skatcardorder replaces for a game
// type.
void skattexts() {
    FillSkatCardPoints();
    for (int r = 1; r <= 8; ++r)
        skatorder(r) = r;
    for (int type : {sgKreuz, sgPik, sgHerz, sgKaro, sgNull, sgGrand})
        skatbasevalue(type) = skat::BaseValue(type, SkatSt().options.grand20 ? 20 : 24);
    const char* kontra[4] = {"f_skat_kontra", "f_skat_re", "f_skat_sup", "f_skat_hirsch"};
    for (int i = 1; i <= 4; ++i)
        SkatKontraNames[i] = ctlui::Fragment(kontra[i - 1]);
    const char* levels[6] = {"f_skat_normal",  "f_skat_schneider",       "f_skat_schneiderangesagt",
                             "f_skat_schwarz", "f_skat_schwarzangesagt", "f_skat_offen"};
    for (int i = 0; i <= 5; ++i)
        SkatLevelNames[i] = ctlui::Fragment(levels[i]);
    SkatRankNames[1] = "7";
    SkatRankNames[2] = "8";
    SkatRankNames[3] = "9";
    SkatRankNames[4] = ctlui::Fragment("f_en_bube");
    SkatRankNames[5] = ctlui::Fragment("f_en_dame");
    SkatRankNames[6] = ctlui::Fragment("f_en_k\xf6nig");
    SkatRankNames[7] = "10";
    SkatRankNames[8] = ctlui::Fragment("f_franz_as");
}

void skatcardorder(int gameType) {
    const skat::TRankOrder order = skat::RankOrder(gameType);
    for (int r = 1; r <= 8; ++r)
        skatorder(r) = order[r];
    skatrankorder(gameType);
}

void skatbidtable() {
    BuildBidTable(SkatSt().options.grand20 ? 20 : 24, false);
}

void skatbidtablebase(int base) {
    BuildBidTable(base, true);
    skatbasevalue(sgGrand) = base;
}

TSkatSpitzen skatspitzen(const THand& hand, int gameType) {
    return skat::Spitzen(hand, gameType);
}

int SkatLevelSteps(int level, int announced) {
    return skat::LevelSteps(level, announced);
}

// Returns the multiplier, not the points: the base value is not applied here.
int skatgamevalue(const THand& hand) {
    const TSkatGame& g = SkatSt().game;
    return skat::Multiplier(hand, static_cast<int>(g.gameType), g.hand != 0, g.level, g.level);
}

int skatminvalue(int bid) {
    const uint32_t g = SkatSt().game.overbidGame;
    // Without a usable overbid game the result is 9999, larger than any real bid.
    if (g < 1 || g > 20)
        return 9999;
    return skat::OverbidValue(bid, static_cast<int>(g), skatbasevalue(sgGrand));
}

int skatbockrounds() {
    const TSkatOptions& o = SkatSt().options;
    return LevelGames(o.bockLevel) + LevelGames(o.ramschLevel);
}

// Outside a network game every trigger passes. Inside one, the option stored for this kind must
// equal the trigger's code; with no NetOption service nothing passes.
bool skatbocknetcheck(int kind, int code) {
    const TSkatServices& sv = SkatServices();
    if (!sv.NetworkGame || !sv.NetworkGame())
        return true;
    return sv.NetOption && sv.NetOption(kind) == code;
}

void skatbockannounce(const std::string& reason, int code, std::string& text) {
    const TSkatOptions& o = SkatSt().options;
    auto part = [&](int kind, int level, const char* one, const char* many, char letter) {
        if (!skatbocknetcheck(kind, code) || level < 2 || level > 5)
            return;
        // The message is added even when the queue is full. With 198 letters queued, level 3 still
        // announces its games but appends 2 letters instead of 3.
        text += "\r" + reason + ctlui::Fragment(level == 2 ? one : many) + ". ";
        // A match has at most 200 games: the queue holds no more letters than can be played.
        const size_t room = SkatSpecialQueue.size() < 200 ? 200 - SkatSpecialQueue.size() : 0;
        SkatSpecialQueue.append(std::min<size_t>(static_cast<size_t>(LevelGames(level)), room), letter);
    };
    part(6, o.bockLevel, "f_skat_neuesbockspiel", "f_skat_neuebockspiele", 'B');
    part(7, o.ramschLevel, "f_skat_neuesramschspiel", "f_skat_neueramschspiele", 'R');
}

std::string SkatFragment(const std::string& key, const std::string& s1) {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key, s1) : key;
}

// The triggers are independent: a Grand Hand lost under Kontra can queue two sets of games outside
// a network game. The game's result must already be in the record.
std::string skatbocktriggers() {
    const SkatState& st = SkatSt();
    const TSkatOptions& o = st.options;
    const TSkatGame& g = st.game;
    std::string text;
    if (!o.bockRamsch)
        return text;
    const int type = static_cast<int>(g.gameType);
    // 60:60 and Schneider speak of the declarer's Augen: games counted by Augen (suit and Grand).
    const bool byAugen = !g.ramsch && ((type >= sgKreuz && type <= sgKaro) || type == sgGrand);
    const bool grandHand = type == sgGrand && g.hand;
    if (o.trigPassedIn && type == sgPassedIn && !g.ramsch)
        skatbockannounce(ctlui::Fragment("f_skat_spieleingepasst"), 0, text);
    if (o.trigKontraLost && g.kontra > 0 && !g.won && !g.ramsch)
        skatbockannounce(ctlui::Fragment("f_skat_kontra"), 3, text);
    if (o.trigGrandHandWon && grandHand && g.won)
        skatbockannounce(ctlui::Fragment("f_skat_grandhandwin"), 4, text);
    if (o.trigGrandHandLost && grandHand && !g.won)
        skatbockannounce(ctlui::Fragment("f_skat_grandhandlose"), 4, text);
    // The literal is split because "b" and "e" are hex digits and would otherwise be read as part
    // of the \xfc escape.
    if (o.trigOver100 && (g.value > 100 || g.value < -100))
        skatbockannounce(ctlui::Fragment("f_skat_spiel\xfc"
                                         "ber"),
                         5, text);
    if (o.trig6060 && byAugen && g.declarerAugen == 60)
        skatbockannounce(ctlui::Fragment("f_skat_unentschieden"), 2, text);
    if (o.trigSchneider && byAugen && g.declarerAugen <= 30)
        skatbockannounce(ctlui::Fragment("f_skat_spielerschneider"), 0, text);
    const int left = o.gameLimit - st.gamesPlayed;
    // Fires when the games left exactly fit one full set: with a limit of 36 and both levels at 3,
    // that is 3 + 3 = 6 left, after game 30.
    if (o.trigMatchEnd && left == skatbockrounds()) {
        skatbockannounce(SkatFragment("f_skat_spielabschluss", std::to_string(left)), 0, text);
    }
    return text;
}
