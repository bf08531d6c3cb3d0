#include <algorithm>
#include <vector>

#include "core/cardsort.h"
#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "games/trick/schafkopf.h"
#include "platform/encoding.h"

namespace {

// The cards a seat has won.
THand WonCards(int seat) {
    TSpieler& pile = TablePile(seat + 6);
    handsyncfromcards(pile);
    return pile.hand;
}

int TrumpCount(const THand& h) {
    int n = 0;
    for (int i = 1; i <= h.anz; ++i)
        n += schafkopftrumpf(h.k(i)) ? 1 : 0;
    return n;
}

std::string Name(int seat) {
    return cg.PlayerName(seat);
}

// The solo's base value: the options' "Spielwert" number, 2 when the options name none.
int SoloBase() {
    const int v = SchafkopfSt().options.soloValue;
    return v > 0 && v < kSkfNoDealLimit ? v : 2;
}

void ScoreRamsch(TGameResult& r) {
    int loser = 0;
    long long loserKey = -1;
    int loserAugen = 0;
    for (int seat = 1; seat <= kSkfPlayers; ++seat) {
        const THand won = WonCards(seat);
        const int augen = schafkopfaugen(won);
        // Augen first, then tricks, then trumps, then the best card: never equal for two seats.
        const long long key = static_cast<long long>(augen) * 5000 + (won.anz / 4) * 500 + TrumpCount(won) * 50 +
                              schafkopfmaxprlwert(won);
        if (key > loserKey) {
            loserKey = key;
            loser = seat;
            loserAugen = augen;
        }
    }
    for (int seat = 1; seat <= kSkfPlayers; ++seat)
        r.scores[seat] = seat == loser ? -6 : 2;
    r.winner = loser;
    r.valueA = 6;
    r.valueC = loserAugen;
    r.message = Name(loser) + " verliert beim Ramsch mit " + std::to_string(loserAugen) + " Augen.";
    r.rowText = "Ramsch " + std::to_string(loserAugen);
}

}  // namespace

void SchafkopfScoreDeal(TGameResult& r) {
    SchafkopfState& st = SchafkopfSt();
    r = TGameResult();
    const SchafkopfGameChoice& game = st.current;
    if (schafkopfcardsinhands() == 4 * 8 || game.type == skgNone) {
        r.message = "Niemand will spielen.";
        r.rowText = "Kein Spiel";
        ++st.stats[skstNoGameOrRamsch];
        return;
    }
    if (game.type == skgRamsch) {
        ScoreRamsch(r);
        r.message += "\r\r" + r.rowText;
        ++st.stats[skstNoGameOrRamsch];
        return;
    }

    // The declarer's party: every seat not known to be against him.
    bool inParty[kSkfPlayers] = {};
    int partyAugen = 0, partyCards = 0, otherAugen = 0, otherCards = 0;
    for (int seat = 1; seat <= kSkfPlayers; ++seat) {
        const int code = st.views[0].known[seat - 1];
        inParty[seat - 1] = code != skpNone && code != skpOther;
        const THand won = WonCards(seat);
        (inParty[seat - 1] ? partyAugen : otherAugen) += schafkopfaugen(won);
        (inParty[seat - 1] ? partyCards : otherCards) += won.anz;
    }
    const int declarer = st.lonePlayer;
    const bool bettel = game.type == skgBettel;
    bool won;
    if (bettel)
        won = WonCards(declarer).anz == 0;
    else if (game.tout)
        won = WonCards(declarer).anz == 32;
    else
        won = partyAugen > 60;

    std::vector<int> winners, losers;
    for (int seat = 1; seat <= kSkfPlayers; ++seat) {
        const int code = st.views[0].known[seat - 1];
        const bool winner = won ? code == skpDeclarer : (code == skpNone || code == skpOther);
        (winner ? winners : losers).push_back(seat);
    }

    int value = 0;
    std::string shortText;
    std::string sentence;
    auto append = [&](const char* word) { shortText += std::string(" - ") + word + " " + std::to_string(value); };
    if (bettel) {
        value = 3;
        shortText = "Bettel 3";
        sentence = Name(declarer) + (won ? " gewinnt den Bettel." : " verliert den Bettel.");
    } else {
        const bool ruf = game.type == skgRufspiel;
        value = ruf ? 1 : SoloBase();
        std::string name;
        schafkopfgamename(game, name);
        shortText = name + (won ? " (gewonnen) " : " (verloren) ") + std::to_string(value);
        const int winnerAugen = won ? partyAugen : otherAugen;
        const int winnerCards = won ? partyCards : otherCards;
        if (!game.tout) {
            if (winnerCards == 32) {
                value += 2;
                append("Schwarz");
            } else if (winnerAugen >= 91) {
                value += 1;
                append("Schneider");
            }
        }
        if (st.options.laufende) {
            const int l = st.laufende[st.announcer >= 1 && st.announcer <= kSkfPlayers ? st.announcer - 1 : 0];
            const bool lowRun = game.type == skgFarbsolo || ruf;
            if ((lowRun && l >= 2) || (!lowRun && l >= 3)) {
                value += l;
                append("Laufende");
            }
        }
        if (game.tout) {
            value *= 2;
            append("Tout");
        }
        if (game.type == skgSie) {
            value *= 4;
            append("Sie (x4)");
        }
        const int losingAugen = won ? otherAugen : partyAugen;
        if (winners.size() == 1)
            sentence = Name(winners[0]) + " gewinnt mit " + std::to_string(winnerAugen) + " Augen.";
        else if (winners.size() == 2)
            sentence = Name(winners[0]) + " und " + Name(winners[1]) + " gewinnen mit " + std::to_string(winnerAugen) +
                       " Augen.";
        else if (losers.size() == 1)
            sentence = Name(losers[0]) + " verliert mit " + std::to_string(losingAugen) + " Augen.";
    }
    if (st.kontraLevel >= 1) {
        value *= 2;
        append("Kontra");
    }
    if (st.kontraLevel >= 2) {
        value *= 2;
        append("Re");
    }

    // The lone player pays or takes from each of the three others.
    const bool alone = game.type != skgRufspiel || st.declarerAlone;
    for (int seat : winners)
        r.scores[seat] = (alone && seat == declarer) ? 3 * value : value;
    for (int seat : losers)
        r.scores[seat] = (alone && seat == declarer) ? -3 * value : -value;

    r.winner = declarer;
    r.flag = won ? 1 : 0;
    r.valueA = value;
    r.valueC = partyAugen;
    r.rowText = shortText;
    r.message = sentence + "\r\r" + shortText;
    if (game.tout)
        ++st.stats[won ? skstToutWon : skstToutLost];
    else
        ++st.stats[won ? skstWon : skstLost];
}

void schafkopfresult() {
    TGameResult result;
    SchafkopfScoreDeal(result);
    cg.ShowRoundResults(result);
}

// --- Options -----------------------------------------------------------------------------------
void schafkopfreadoptions() {
    SchafkopfOptions& o = SchafkopfSt().options;
    SeatCount = kSkfPlayers;
    cg.seatCount = kSkfPlayers;
    TQLXApplication* app = QLXApp();
    const TGameDialogIds& ids = GameDialogs(gtSchafkopf);
    const int d = ids.optionsDialog;
    if (!app || d <= 0 || !app->Dialog(d))
        return;
    // A list follows its label.
    auto listAfter = [&](const char* label) {
        const int l = app->ElementByCaption(d, plat::W1252(label));
        return l > 0 ? l + 1 : 0;
    };
    if (const int e = listAfter("Kartengeber"); e > 0)
        o.startSeat = std::max(1, app->GetTopIndex(d, e));
    if (ids.roundsList > 0)
        o.dealLimit = schafkopfparselimit(app->GetCurrentItemText(d, ids.roundsList));
    if (ids.pointsList > 0) {
        const std::string item = app->GetCurrentItemText(d, ids.pointsList);
        o.pointLimit = item == "Keine Grenze" ? 0 : schafkopfparselimit(item);
    }
    if (const int e = listAfter("Um Geld spielen"); e > 0) {
        static const int kTariffs[7] = {0, 1, 2, 5, 10, 20, 50};
        const int i = app->GetTopIndex(d, e);
        o.tariff = i >= 1 && i <= 7 ? kTariffs[i - 1] : 0;
    }
    if (const int e = listAfter("Solo, Wenz und Geier Spielwert"); e > 0)
        o.soloValue = schafkopfparselimit(app->GetCurrentItemText(d, e));
    auto checked = [&](const char* caption) {
        const int e = app->ElementByCaption(d, plat::W1252(caption));
        return e > 0 && app->GetChecked(d, e);
    };
    o.tout = checked("Tout");
    o.farbgeier = checked("Farbgeier");
    o.farbwenz = checked("Farbwenz");
    o.bettel = checked("Bettel");
    o.sie = checked("Sie");
    o.kontra = checked("Kontra");
    o.re = checked("Re");
    o.ramsch = checked("Ramsch, wenn keiner spielen will");
    o.laufende = checked("Laufende zählen");
    o.rufspielWithThreeAces = checked("Eigenes As rufen erlauben (Stilles Solo)");
}
