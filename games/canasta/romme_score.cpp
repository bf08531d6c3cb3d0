// Rommé and Gin Rummy scoring and options: the two options dialogs read into the settings, the
// dependent controls of the Rommé dialog, the score of a finished hand, the match end, the match
// line, the high-score lists and Gin Rummy's bonus rows.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/cardsort.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/highscore.h"
#include "core/k12.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/canasta/canasta_access.h"
#include "games/canasta/romme.h"
#include "platform/encoding.h"

using canasta_access::Count;
using canasta_access::Seats;

namespace {
constexpr int32_t kNoLimit = 99999;

// Without an application object the texts come back empty, so callers can still build results,
// only without their wording.
std::string Frag(const std::string& key, const std::string& s1 = "", const std::string& s2 = "") {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key, s1, s2) : std::string();
}

int VariantType() {
    return RommeIsGin() ? gtGinRummy : gtRomme;
}
// Any type other than the two games, including the default -1, means the variant being played.
// Named follows the same rule.
int Dialog(int type = -1) {
    return GameDialogs(type == gtRomme || type == gtGinRummy ? type : VariantType()).optionsDialog;
}
// The control of the variant's options dialog the shell named so; 0 when there is none.
int Named(const char* name, int type = -1) {
    return GameDialogs(type == gtRomme || type == gtGinRummy ? type : VariantType()).Control(name);
}
// A control the dialog lacks reads as unticked, so the option is switched off rather than kept.
bool Checked(TQLXApplication& app, int d, const char* name) {
    const int e = Named(name);
    return e > 0 && app.GetChecked(d, e);
}
// A missing control reads as 0. As the callers start their range at 1, that ends in the fallback
// just like an index out of range.
int TopIndex(TQLXApplication& app, int d, int e, int lo, int hi, int fallback) {
    const int t = e > 0 ? app.GetTopIndex(d, e) : 0;
    return t < lo || t > hi ? fallback : t;
}
int32_t ItemNumber(TQLXApplication& app, int d, int e, int32_t fallback) {
    if (e <= 0)
        return fallback;
    const std::string text = app.GetCurrentItemText(d, e);
    // The words for "no limit" have to be caught before the number is read. RommeLeadingNumber
    // would make them 99999, and a first-meld minimum read that way would demand 99999 points
    // instead of the fallback 0.
    return text == plat::W1252("Keine Grenze") ? fallback : std::clamp<int32_t>(RommeLeadingNumber(text), 0, kNoLimit);
}

// The card sets the seats need: every deal, an up-card and at least one card in the stock.
void FitDecks(TRommeOptions& o, int seats) {
    o.decks = rummy::DecksNeeded(o.decks, seats, o.cardsDealt, RommeIsGin());
}

// The seat that went out held 13 or more cards at the start of its last turn.
bool HandRomme() {
    const TRommeState& st = RommeSt();
    return !st.noGame && rummy::IsHandRomme(st.turnStartCount, RommeRules());
}

// Uses the same sign rule as rummy::MatchOver: negative Rommé totals are turned round, so a higher
// value is nearer to the point limit.
int MatchValue(int seat) {
    const int32_t t = cg.gs.totals[seat];
    return RommeIsGin() || RommeOpt().positiveScoring ? t : -t;
}
bool PointLimitSet() {
    const int32_t p = RommeOpt().pointLimit;
    return p > 0 && p != kNoLimit;
}
}  // namespace

int32_t RommeLeadingNumber(const std::string& text) {
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return kNoLimit;
    int64_t value = 0;
    // The cap is applied at each digit, so even a very long number cannot overflow. "200 x" gives
    // 200, and "1000000" sticks at 99999 from its sixth digit on.
    for (size_t i = 0; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), kNoLimit);
    return static_cast<int32_t>(value);
}

void RommeSetSortMode(bool byValue) {
    TRommeOptions& o = RommeOpt();
    // OptionsDialogSetup calls this whichever control changed, so an unchanged mode must end here
    // without sorting the hand again.
    if ((o.sortByValue != 0) == byValue)
        return;
    o.sortByValue = byValue ? 1 : 0;
    // Keep the order: first the option, then the order tables, then the sort of the hand.
    RommeBuildOrderTables();
    TSpieler& hand = TablePile(1);
    if (hand.anzahl > 0) {
        // The sort works on the pile's inner hand, so the cards are brought over before it and
        // written back after it.
        handsyncfromcards(hand);
        SortCards(hand.hand, 1, 0, 0);
        handsynctocards(hand);
    }
    TQLXApplication* app = QLXApp();
    const int d = Dialog();
    if (app && d > 0 && app->Dialog(d)) {
        const int list = Named("sortBy");
        // Entry 1 is the run order and entry 2 the order by value, the same coding that
        // ReadOptions and OptionsDialogSetup read.
        if (list > 0)
            app->SetTopIndex(d, list, byValue ? 2 : 1);
    }
}

// Fills the result without touching the totals, so it can be built without being shown. There are
// three ways through: a hand without a game, Gin Rummy scored by rummy::ScoreGin, and Rommé scored
// seat by seat with rummy::SeatScore.
void RommeBuildResult(TGameResult& result) {
    const TRommeState& st = RommeSt();
    const int n = Seats();
    // Clears what the caller's object held before; the branches below set only some of the scores
    // and rely on this.
    result = TGameResult();
    // IsHandRomme is false in Gin Rummy, so the doubling and the flag can only come up in Rommé.
    const int mult = HandRomme() ? 2 : 1;
    result.flag = mult == 2 ? 1 : 0;
    if (st.noGame || (RommeIsGin() && !st.knocked)) {
        // Seat 1 is entered here without having won anything: no score is set, and the message
        // speaks of no game.
        result.winner = 1;
        result.flag = 0;
        result.rowText = Frag("f_ginrummy_nogame") + ".";
        result.message = result.rowText;
        return;
    }
    if (RommeIsGin()) {
        // The list counts from 0 and the seats from 1, so seat s is found at s - 1, here as in the
        // deadwood below.
        std::vector<THand> hands(static_cast<size_t>(n));
        for (int s = 1; s <= n; ++s)
            RommeSeatHand(s, hands[s - 1]);
        const rummy::TGinScore gin = rummy::ScoreGin(hands, st.knocker, RommeRules());
        const int winner = gin.winner;
        const int points = gin.points;
        const std::vector<int>& dead = gin.deadwood;
        std::string bonus = Frag("f_ginrummy_difference") + ": " + std::to_string(gin.difference);
        if (gin.bonus == rummy::gbUndercut)
            bonus += ", " + Frag("f_ginrummy_undercutbonus") + ": " + std::to_string(rummy::kGinBonus);
        else if (gin.bonus == rummy::gbGin)
            bonus += ", " + Frag("f_ginrummy_ginbonus") + ": " + std::to_string(rummy::kGinBonus);
        result.winner = winner;
        // Only the winner gets points. RommeBonusPoints relies on this when it counts won hands by
        // their positive entries.
        result.scores[winner] = points;
        result.rowText = bonus;
        std::string text = cg.PlayerName(winner) + Frag("f_dialog_gewinnt") + " " + Frag(plat::W1252("f_dialog_underhält")) + " " +
                           cg.ScoreText(points, true, false) +
                           Frag(points == 1 ? "f_dialog_punkt" : "f_dialog_punkte") + " (" + bonus + ").\r";
        for (int s = 1; s <= n; ++s)
            text += "\r" + cg.PlayerName(s) + " " + Frag("f_ginrummy_restpunkte") + ": " + std::to_string(dead[s - 1]);
        result.message = text;
        return;
    }
    const rummy::TRules rules = RommeRules();
    int winner;
    if (rules.positiveScoring) {
        // Only a strictly higher score replaces the leader, so on a tie the lower seat number
        // wins.
        winner = 1;
        for (int s = 1; s <= n; ++s) {
            result.scores[s] = rummy::SeatScore(RommeSeatMeldPoints(s), 0, mult == 2, rules);
            if (result.scores[s] > result.scores[winner])
                winner = s;
        }
    } else {
        // With negative scoring the winner is not found from the points: it is the seat that
        // discarded last, or the seat RommePrevSeat names if that number is out of range.
        winner = st.lastDiscarder >= 1 && st.lastDiscarder <= n ? st.lastDiscarder : RommePrevSeat(-1);
        // The points left in each pile become a negative score: 45 points give -45, or -90 after a
        // Hand-Rommé.
        for (int s = 1; s <= n; ++s)
            result.scores[s] = rummy::SeatScore(0, RommePilePoints(s), mult == 2, rules);
    }
    result.winner = winner;
    result.rowText = mult == 2 ? cg.PlayerName(winner) + Frag("f_romme_gewinnthand")
                               : cg.PlayerName(winner) + Frag("f_dialog_gewinnt") + ".";
    std::string text = result.rowText + "\r";
    for (int s = 1; s <= n; ++s)
        text += "\r" + cg.PlayerName(s) + ": " + cg.ScoreText(result.scores[s], true, false);
    result.message = text;
}

void RommeScoreHand() {
    TGameResult result;
    RommeBuildResult(result);
    cg.ShowRoundResults(result);
}

// The kinds are 0 for the total, 1 for won hands, 2 for the game and 3 for the shutout.
// RommeBonusText names them by the same numbers, so a new kind has to be added in both.
int RommeBonusPoints(int seat, int kind) {
    if (!RommeIsGin() || seat < 1 || seat > 2)
        return 0;
    const int other = seat % 2 + 1;
    const int32_t mine = cg.gs.totals[seat];
    const int32_t theirs = cg.gs.totals[other];
    const int32_t limit = RommeOpt().pointLimit;
    switch (kind) {
        case 0:
            return mine;
        case 1: {
            int boxes = 0;
            // A hand without a game has no positive entry and counts for neither seat. Four won
            // hands give 4 * 25 = 100.
            for (int r = 1; r <= cg.gs.roundCounter; ++r)
                if (cg.GetTableInt(r, seat) > 0)
                    ++boxes;
            return rummy::GinBoxBonus(boxes);
        }
        case 2:
            return rummy::GinGameBonus(mine, theirs, limit);
        case 3:
            return rummy::GinShutoutBonus(theirs);
        default:
            return 0;
    }
}

std::string RommeBonusText(int kind) {
    // The captions stay empty until the match is over, whereas RommeBonusPoints does not check for
    // that itself.
    if (!cg.gs.matchOver)
        return std::string();
    switch (kind) {
        case 0: return " " + Frag("f_ginrummy_inclbonus");
        case 1: return Frag("f_ginrummy_boxbonus");
        case 2: return Frag("f_ginrummy_gamebonus");
        case 3: return Frag("f_ginrummy_shutoutbonus");
        default: return std::string();
    }
}

namespace romme {
bool ReadOptions() {
    TQLXApplication* app = QLXApp();
    const int d = Dialog();
    const bool gin = RommeIsGin();
    // Works on a copy of the current options, so without a dialog the values that are not forced
    // below stay as they were. The copy is stored only once everything in it fits together.
    TRommeOptions o = RommeOpt();
    const TRommeOptions factory;
    int seats = 2;
    if (app && d > 0 && app->Dialog(d)) {
        const TGameDialogIds& ids = GameDialogs(VariantType());
        const int sortList = Named("sortBy");
        o.sortByValue = TopIndex(*app, d, sortList, 1, 2, 1) == 2 ? 1 : 0;
        const int rounds = ids.roundsList;
        // At least one hand, since a limit of 0 would make MatchOver true before the first deal.
        // Text without a leading number becomes 99999, no limit.
        o.handLimit = rounds > 0 ? std::clamp<int32_t>(RommeLeadingNumber(app->GetCurrentItemText(d, rounds)), 1, kNoLimit)
                                 : kNoLimit;
        const int points = ids.pointsList;
        o.pointLimit = ItemNumber(*app, d, points, 0);
        cg.ApplyLimitChoice(o.handLimit, o.pointLimit, VariantType(), rounds);
        if (gin) {
            o.oklahomaGin = Checked(*app, d, "oklahomaGin") ? 1 : 0;
            o.layOffOnKnocker = Checked(*app, d, "layOffOnKnocker") ? 1 : 0;
            o.layOffOnGin = Checked(*app, d, "layOffOnGin") ? 1 : 0;
        } else {
            // The list's entry 1 means two players, hence the + 1. Without the list the 3 stands
            // for four seats.
            const int players = ids.playerCountList > 0 ? app->GetTopIndex(d, ids.playerCountList) : 3;
            seats = std::clamp(players + 1, 2, kMaxSeats);
            o.firstDealer = TopIndex(*app, d, Named("firstDealer"), 1, 7, factory.firstDealer);
            o.nextDealer = TopIndex(*app, d, Named("nextDealer"), 1, 7, factory.nextDealer);
            o.positiveScoring = TopIndex(*app, d, Named("scoring"), 1, 2, 2) == 1 ? 1 : 0;
            o.firstMeldMinimum = ItemNumber(*app, d, Named("firstMeldMinimum"), 0);
            o.decks = TopIndex(*app, d, Named("decks"), 1, 3, factory.decks);
            o.jokerValue = ItemNumber(*app, d, Named("jokerValue"), 0);
            o.cornerRuns = Checked(*app, d, "cornerRuns") ? 1 : 0;
            o.doubledSuits = Checked(*app, d, "doubledSuits") ? 1 : 0;
            o.layOnOthers = Checked(*app, d, "layOnOthers") ? 1 : 0;
        }
    } else {
        seats = gin ? 2 : std::clamp<int>(SeatCount, 2, kMaxSeats);
    }
    // Comes after the dialog is read and overwrites the Rommé options, so that nothing left from a
    // Rommé match reaches Gin Rummy. The first dealer is drawn anew on each call.
    if (gin) {
        o.firstDealer = Random(2) + 1;
        o.nextDealer = 5;
        o.positiveScoring = 0;
        o.firstMeldMinimum = 0;
        o.decks = 1;
        o.jokerValue = 0;
        o.cornerRuns = 0;
        o.doubledSuits = 0;
        o.layOnOthers = 1;
        o.cardsDealt = 10;
        seats = 2;
    } else {
        o.cardsDealt = 13;
        o.oklahomaGin = 0;
    }
    // Has to wait until the cards dealt and the seats are settled: one chosen set with five seats
    // becomes two here.
    FitDecks(o, seats);
    RommeOpt() = o;
    // The seat number is kept in two places, and both have to be set together.
    cg.seatCount = seats;
    SeatCount = seats;
    // Tells whether the dialog was there to be read; the options have been stored in either case.
    return app && d > 0 && app->Dialog(d);
}

void OptionsDialogSetup(int e, bool backwards, int gameType) {
    TQLXApplication* app = QLXApp();
    const bool gin = gameType == gtGinRummy || (gameType != gtRomme && RommeIsGin());
    const int d = Dialog(gin ? gtGinRummy : gtRomme);
    if (!app || d <= 0 || !app->Dialog(d))
        return;
    const int sortList = Named("sortBy", gin ? gtGinRummy : gtRomme);
    if (sortList > 0)
        RommeSetSortMode(app->GetTopIndex(d, sortList) == 2);
    if (gin)
        return;
    const int players = GameDialogs(gtRomme).playerCountList;
    // This is one more than the number of seats: entry 3 means four seats and gives 5. The tests
    // below compare with this number, so n > 4 starts at four seats.
    const int n = (players > 0 ? app->GetTopIndex(d, players) : 3) + 2;
    const bool fromPlayers = players > 0 && e == players;
    const int dealer = Named("firstDealer", gtRomme);
    if (dealer > 0 && (e == dealer || fromPlayers)) {
        int m = app->GetTopIndex(d, dealer);
        while (m > 1 && m > n) {
            // Steps on in the direction the user was moving until the entry fits. With n = 4 and
            // entry 5, going backwards stops at 4, while going forwards passes 6 and wraps to 1.
            // Entry 1 always ends the loop.
            m += backwards ? -1 : 1;
            if (m < 1 || m > 6)
                m = 1;
            app->SetTopIndex(d, dealer, m);
        }
    }
    const int sets = Named("decks", gtRomme);
    if (sets > 0 && (e == sets || fromPlayers) && n > 4 && app->GetTopIndex(d, sets) == 1)
        app->SetTopIndex(d, sets, 2);
}

std::string ResultText(const TGameResult& result) {
    return result.message;
}

bool IsMatchOver() {
    std::vector<int> totals;
    for (int s = 1; s <= Seats(); ++s)
        totals.push_back(cg.gs.totals[s]);
    return rummy::MatchOver(cg.gs.roundCounter, totals, RommeRules());
}

std::string MatchInfoText() {
    const TRommeOptions& o = RommeOpt();
    // Starting at 0 keeps the shown figure from going below zero. With negative scoring, totals of
    // -120 and -45 show 120, the seat nearest to the limit.
    int best = 0;
    for (int s = 1; s <= Seats(); ++s)
        best = std::max(best, MatchValue(s));
    const std::string unlimited = Frag("f_dialog_spielliste_unbegrenzt");
    const std::string limit = PointLimitSet() ? std::to_string(o.pointLimit) : unlimited;
    const std::string hands = o.handLimit == kNoLimit ? unlimited : std::to_string(o.handLimit);
    const int played = cg.gs.roundCounter;
    // Points are shown only when they are the sole limit; with a hand limit set as well, the line
    // shows the hands.
    if (o.handLimit == kNoLimit && PointLimitSet())
        return Frag("f_dialog_spiellistepunkte", std::to_string(best), limit);
    if (o.handLimit != kNoLimit)
        return Frag("f_dialog_spiellisterunden1", std::to_string(played), hands);
    return std::to_string(played) + Frag(played == 1 ? "f_dialog_spielgespielt" : "f_dialog_spielegespielt");
}

std::string HighscoreEntry() {
    const bool gin = RommeIsGin();
    // Rommé enters the list only with positive scoring, as the other totals run below zero.
    if (!gin && !RommeOpt().positiveScoring)
        return std::string();
    int list;
    int score;
    if (gin) {
        const int level = cg.gs.setup[2].level;
        // Gin Rummy keeps one list per level of seat 2; a level outside 1 to 3 goes to the first.
        list = level >= 1 && level <= 3 ? level : 1;
        score = cg.gs.relScores[1];
    } else {
        // Rommé totals grow with the number of hands, so matches of up to 10 hands and longer ones
        // go to separate lists.
        list = cg.gs.roundCounter <= 10 ? 1 : 2;
        score = cg.gs.totals[1];
    }
    const int place = InsertHighscore(gin ? gtGinRummy : gtRomme, list, score, false);
    return place > 0 ? HighscoreCongratulation(place) : std::string();
}
}  // namespace romme
