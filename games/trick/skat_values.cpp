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

PArray<std::string, 1, 4> SkatKontraNames;
PArray<std::string, 0, 5> SkatLevelNames;
PArray<std::string, 1, 8> SkatRankNames;

namespace {
PArray<int, 1, 20> gBase = [] {
    PArray<int, 1, 20> b;
    for (int i = 1; i <= 20; ++i)
        b[i] = 0;
    b[sgKreuz] = 12;
    b[sgPik] = 11;
    b[sgHerz] = 10;
    b[sgKaro] = 9;
    b[sgNull] = 23;
    b[sgGrand] = 24;
    return b;
}();

bool Has(const THand& h, int rank, int suit) {
    return handhask(h, makek(rank, suit));
}

// The number of games a Bock or Ramsch level queues.
int LevelGames(int level) {
    static const int kGames[6] = {0, 0, 1, 3, 6, 9};
    return level >= 1 && level <= 5 ? kGames[level] : 0;
}

void BuildBidTable(int base, bool with59) {
    std::vector<int> v;
    for (int i = 9; i <= 12; ++i)
        for (int k = 2; k <= 18; ++k)
            v.push_back(i * k);
    v.push_back(23);
    v.push_back(35);
    v.push_back(46);
    if (with59)
        v.push_back(59);
    for (int k = 1; k <= 8; ++k)
        v.push_back(base * k);
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    PArray<int32_t, 1, 102>& t = SkatSt().bidTable;
    for (int i = 1; i <= 102; ++i)
        t[i] = 0;
    const int n = std::min<int>(static_cast<int>(v.size()), 100);
    for (int i = 0; i < n; ++i)
        t[i + 1] = v[i];
    t[kSkatBidCount] = n;
    t[kSkatBidIndex] = 0;
}
}  // namespace

int& skatbasevalue(int gameType) {
    return gBase[gameType];
}

void skattexts() {
    FillSkatCardPoints();
    for (int r = 1; r <= 8; ++r)
        skatorder(r) = r;
    skatbasevalue(sgKreuz) = 12;
    skatbasevalue(sgPik) = 11;
    skatbasevalue(sgHerz) = 10;
    skatbasevalue(sgKaro) = 9;
    skatbasevalue(sgNull) = 23;
    skatbasevalue(sgGrand) = SkatSt().options.grand20 ? 20 : 24;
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
    static const int kPlain[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    static const int kRamsch[8] = {8, 7, 6, 5, 4, 3, 2, 1};
    static const int kNull[8] = {8, 7, 6, 4, 3, 2, 5, 1};
    const bool plain = (gameType >= sgKreuz && gameType <= sgKaro) || gameType == sgGrand;
    const int* t = plain ? kPlain : gameType == sgRamsch ? kRamsch : kNull;
    for (int r = 1; r <= 8; ++r)
        skatorder(r) = t[r - 1];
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
    TSkatSpitzen r;
    r.mit = Has(hand, rkJack, suClubs);
    int jacks = 0;
    for (int s = 1; s <= 4; ++s)
        jacks += Has(hand, rkJack, s);
    bool run = true;
    for (int s = 1; s <= 4 && run; ++s) {
        if (Has(hand, rkJack, s) == r.mit)
            ++r.count;
        else
            run = false;
    }
    if (gameType < sgKreuz || gameType > sgKaro)
        return r;
    if (jacks >= 1 && jacks <= 3)
        return r;
    static const int kRun[7] = {rkAce, rkTen, rkKing, rkQueen, rkNine, rkEight, rkSeven};
    for (int rank : kRun) {
        if (Has(hand, rank, gameType) != r.mit)
            break;
        ++r.count;
    }
    return r;
}

int SkatLevelSteps(int level, int announced) {
    // Schneider 1; Schneider angesagt 2 (Schneider and its announcement); Schwarz 2 (Schneider
    // and Schwarz); Schwarz angesagt 4; offen 5. A game announced Schneider and taken Schwarz
    // keeps its announcement beside them.
    static const int kSteps[6] = {0, 1, 2, 2, 4, 5};
    if (level < slNormal || level > slOffen)
        return 0;
    return kSteps[level] + (level == slSchwarz && announced == slSchneiderAngesagt ? 1 : 0);
}

int skatgamevalue(const THand& hand) {
    const TSkatGame& g = SkatSt().game;
    int m = skatspitzen(hand, static_cast<int>(g.gameType)).count + 1;
    if (g.hand)
        ++m;
    return m + SkatLevelSteps(g.level, g.level);
}

int skatminvalue(int bid) {
    const uint32_t g = SkatSt().game.overbidGame;
    if (g < 1 || g > 20)
        return 9999;
    for (int k = 1; k <= 18; ++k)
        if (k * skatbasevalue(static_cast<int>(g)) >= bid)
            return k * skatbasevalue(static_cast<int>(g));
    return 9999;
}

int skatbockrounds() {
    const TSkatOptions& o = SkatSt().options;
    return LevelGames(o.bockLevel) + LevelGames(o.ramschLevel);
}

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
    if (o.trigOver100 && (g.value > 100 || g.value < -100))
        skatbockannounce(ctlui::Fragment("f_skat_spiel\xfc"
                                         "ber"),
                         5, text);
    if (o.trig6060 && byAugen && g.declarerAugen == 60)
        skatbockannounce(ctlui::Fragment("f_skat_unentschieden"), 2, text);
    if (o.trigSchneider && byAugen && g.declarerAugen <= 30)
        skatbockannounce(ctlui::Fragment("f_skat_spielerschneider"), 0, text);
    const int left = o.gameLimit - st.gamesPlayed;
    if (o.trigMatchEnd && left == skatbockrounds()) {
        skatbockannounce(SkatFragment("f_skat_spielabschluss", std::to_string(left)), 0, text);
    }
    return text;
}
