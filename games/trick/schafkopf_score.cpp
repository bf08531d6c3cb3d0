/*
 * Turns a played deal into the points, texts and statistics of the result record, and reads the
 * options dialog into the shared state. Scoring gathers the won cards, parties, Laufende and
 * Kontra level into one set of facts, lets schafkopf::ScoreDeal judge them, and then words the
 * outcome in German. It uses the card order still in force, so the trumps of the finished game
 * must not be rebuilt for another game before it has run. The solo value and the Laufende option
 * read from the dialog flow into the same facts.
 */
#include <algorithm>
#include <vector>

#include "core/cardsort.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "games/trick/schafkopf.h"
#include "games/trick/trick_kit_app.h"

namespace {

// The cards a seat has won.
THand WonCards(int seat) {
    // Won cards lie six piles above the seat's own pile: seat 1 collects in pile 7.
    TSpieler& pile = TablePile(seat + 6);
    handsyncfromcards(pile);
    return pile.hand;
}

std::string Name(int seat) {
    return cg.PlayerName(seat);
}

// The solo's base value: the options' "Spielwert" number, 2 when the options name none.
int SoloBase() {
    const int v = SchafkopfSt().options.soloValue;
    // An options item without a number is read as kSkfNoDealLimit, so that value has to be turned
    // away along with zero.
    return v > 0 && v < kSkfNoDealLimit ? v : 2;
}

// The words of the value line's additions, by schafkopf::skva...
const char* StepWord(int kind) {
    static const char* const kWords[7] = {"Schwarz", "Schneider", "Laufende", "Tout", "Sie (x4)", "Kontra", "Re"};
    // An unknown kind gives an empty word, and the value line then shows the number alone.
    return kind >= 0 && kind < 7 ? kWords[kind] : "";
}

}  // namespace

void SchafkopfScoreDeal(TGameResult& r) {
    SchafkopfState& st = SchafkopfSt();
    // The record is emptied first because the early returns below fill only some of its fields;
    // without this, values from an earlier deal would remain.
    r = TGameResult();
    schafkopf::TDealFacts f;
    f.game = SchafkopfRulesGame(st.current);
    f.cardsInHands = schafkopfcardsinhands();
    for (int seat = 1; seat <= kSkfPlayers; ++seat) {
        f.won[seat - 1] = WonCards(seat);
        f.partyCode[seat - 1] = st.views[0].known[seat - 1];
        f.laufende[seat - 1] = st.laufende[seat - 1];
    }
    f.declarer = st.lonePlayer;
    f.announcer = st.announcer;
    f.declarerAlone = st.declarerAlone != 0;
    f.countLaufende = st.options.laufende;
    f.soloBase = SoloBase();
    f.kontraLevel = st.kontraLevel;
    const schafkopf::TDealScore d = schafkopf::ScoreDeal(SchafkopfOrderNow(), f);

    // Without a game the scores keep their initial values. Only the texts are set, and the deal is
    // counted in the statistic shared with Ramsch.
    if (d.outcome == schafkopf::skdNoGame) {
        r.message = "Niemand will spielen.";
        r.rowText = "Kein Spiel";
        ++st.stats[skstNoGameOrRamsch];
        return;
    }
    for (int seat = 1; seat <= kSkfPlayers; ++seat)
        r.scores[seat] = d.scores[seat];
    if (d.outcome == schafkopf::skdRamsch) {
        // The winner field names the seat the result is about: the loser in a Ramsch, the declarer
        // in the games further down.
        r.winner = d.loser;
        r.valueA = 6;
        r.valueC = d.loserAugen;
        r.rowText = "Ramsch " + std::to_string(d.loserAugen);
        r.message =
            Name(d.loser) + " verliert beim Ramsch mit " + std::to_string(d.loserAugen) + " Augen.\r\r" + r.rowText;
        ++st.stats[skstNoGameOrRamsch];
        return;
    }

    const SchafkopfGameChoice& game = st.current;
    const int declarer = st.lonePlayer;
    std::string shortText;
    std::string sentence;
    if (game.type == skgBettel) {
        shortText = "Bettel 3";
        sentence = Name(declarer) + (d.won ? " gewinnt den Bettel." : " verliert den Bettel.");
    } else {
        std::string name;
        schafkopfgamename(game, name);
        shortText = name + (d.won ? " (gewonnen) " : " (verloren) ") + std::to_string(d.baseValue);
        // The Augen follow the side that won: in a lost game with 50 for the declarer's party and
        // 70 for the others, the winners have 70 and the losers 50.
        const int winnerAugen = d.won ? d.partyAugen : d.otherAugen;
        const int losingAugen = d.won ? d.otherAugen : d.partyAugen;
        // The sentence names the smaller side. When one player loses against three, there are
        // three winners, so the loser is named instead.
        if (d.winners.size() == 1)
            sentence = Name(d.winners[0]) + " gewinnt mit " + std::to_string(winnerAugen) + " Augen.";
        else if (d.winners.size() == 2)
            sentence = Name(d.winners[0]) + " und " + Name(d.winners[1]) + " gewinnen mit " +
                       std::to_string(winnerAugen) + " Augen.";
        else if (d.losers.size() == 1)
            sentence = Name(d.losers[0]) + " verliert mit " + std::to_string(losingAugen) + " Augen.";
    }
    // Each addition is appended with its value, so a line can read "Wenz (gewonnen) 5 - Schneider
    // 1" if those are the numbers delivered.
    for (const schafkopf::TValueStep& step : d.steps)
        shortText += std::string(" - ") + StepWord(step.kind) + " " + std::to_string(step.value);

    r.winner = declarer;
    r.flag = d.won ? 1 : 0;
    r.valueA = d.value;
    r.valueC = d.partyAugen;
    r.rowText = shortText;
    r.message = sentence + "\r\r" + shortText;
    // A Tout is counted in its own pair of statistics and not among the ordinary games won or
    // lost.
    if (game.tout)
        ++st.stats[d.won ? skstToutWon : skstToutLost];
    else
        ++st.stats[d.won ? skstWon : skstLost];
}

void schafkopfresult() {
    TGameResult result;
    SchafkopfScoreDeal(result);
    cg.ShowRoundResults(result);
}

// --- Options -----------------------------------------------------------------------------------
void schafkopfreadoptions() {
    SchafkopfOptions& o = SchafkopfSt().options;
    // Both seat counts are set before the dialog is looked for, so they hold even when the
    // function returns early and leaves the options as they were.
    SeatCount = kSkfPlayers;
    cg.seatCount = kSkfPlayers;
    TQLXApplication* app = QLXApp();
    const TGameDialogIds& ids = GameDialogs(gtSchafkopf);
    const int d = ids.optionsDialog;
    if (!app || d <= 0 || !app->Dialog(d))
        return;
    if (const int e = ids.Control("dealer"); e > 0)
        o.startSeat = std::max(1, app->GetTopIndex(d, e));
    if (ids.roundsList > 0)
        o.dealLimit = schafkopfparselimit(app->GetCurrentItemText(d, ids.roundsList));
    if (ids.pointsList > 0) {
        const std::string item = app->GetCurrentItemText(d, ids.pointsList);
        // No point limit is stored as 0, whereas no deal limit is stored as kSkfNoDealLimit; the
        // text is therefore tested before the shared parser sees it.
        o.pointLimit = item == "Keine Grenze" ? 0 : schafkopfparselimit(item);
    }
    if (const int e = ids.Control("tariff"); e > 0) {
        static const int kTariffs[7] = {0, 1, 2, 5, 10, 20, 50};
        // The list counts from 1, so the fourth entry gives tariff 5. No selection or an index
        // beyond the table gives 0.
        const int i = app->GetTopIndex(d, e);
        o.tariff = i >= 1 && i <= 7 ? kTariffs[i - 1] : 0;
    }
    if (const int e = ids.Control("soloValue"); e > 0)
        o.soloValue = schafkopfparselimit(app->GetCurrentItemText(d, e));
    auto checked = [&](const char* name) { return trick::OptionTicked(*app, ids, name); };
    o.tout = checked("tout");
    o.farbgeier = checked("farbgeier");
    o.farbwenz = checked("farbwenz");
    o.bettel = checked("bettel");
    o.sie = checked("sie");
    o.kontra = checked("kontra");
    o.re = checked("re");
    o.ramsch = checked("ramsch");
    o.laufende = checked("laufende");
    o.rufspielWithThreeAces = checked("ownAce");
}
