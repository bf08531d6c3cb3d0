// Doppelkopf's scoring: the extras' bookkeeping and markers, the deal's result with its sentence
// and value line, the match end, its status line and high scores, and the party-guess statistics.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/gamedialogs.h"
#include "core/highscore.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/trick_kit_app.h"

namespace {

// Turns a finished deal into its result: party codes, won piles, extras and announcement levels
// are gathered as plain facts, scored by the rule book and worded as a sentence and a value line,
// which doppelkopfresult passes to the controller. The scoring trusts row 0 of partei_evt and
// takes the extras as they stand, so catches from partners have to be withdrawn by
// doppelkopffuchscheck beforehand. The same shared state feeds the seat markers, the tally of
// party guesses and the test for the match end, whose limits come from the options dialog.
void ClearExtras(DkSeatState& s) {
    s.fuchs1 = s.fuchs2 = 0;
    s.fuchs1von = s.fuchs2von = 0;
    s.doppelkopf = 0;
    s.doppelkopfzahl = 0;
    s.karlchen = 0;
}

std::string Name(int seat) {
    return cg.PlayerNameFit(seat, false, "", false, 0);
}

// Levels count from 1 for Keine 90, one lower than announcement levels, where 1 is Re or Kontra.
// Outside 1..4 the text is empty, so the array is not overrun.
const char* ExtraLevelText(int m) {
    static const char* const kTexts[5] = {"", "Keine 90", "Keine 60", "Keine 30", "Schwarz"};
    return m >= 1 && m <= 4 ? kTexts[m] : "";
}

// Moves from seats counted from 1 to an array counted from 0: seat 1's total stands at index 0.
std::array<int, kDkPlayers> Totals() {
    std::array<int, kDkPlayers> t{};
    for (int seat = 1; seat <= kDkPlayers; ++seat)
        t[seat - 1] = cg.gs.totals[seat];
    return t;
}

}  // namespace

// --- Extras -----------------------------------------------------------------------------------------
void doppelkopffuchscheck() {
    DoppelkopfState& st = DoppelkopfSt();
    // A solo knows no extras, so they are wiped for the whole array. Entry 0 is included, but its
    // announcement levels survive because ClearExtras leaves them alone.
    if (st.spielart >= 1) {
        for (DkSeatState& s : st.seats)
            ClearExtras(s);
        return;
    }
    const int32_t* table = st.partei_evt[0];
    // A fox taken from a partner is no catch. Two seats the table does not know yet are not
    // partners, so an unknown code never withdraws a catch.
    auto partners = [&](int a, int b) {
        // Both seats are checked before they index the table, which covers a fox with no seat
        // recorded.
        return trick::ValidSeat(a, kDkPlayers) && trick::ValidSeat(b, kDkPlayers) && table[a] != dkpUnknown &&
               table[a] == table[b];
    };
    for (int seat = 1; seat <= kDkPlayers; ++seat) {
        DkSeatState& s = st.seats[seat];
        // The two foxes are tested apart, as they may come from different seats. With codes 10,
        // 11, 10, 11 seat 1 loses a fox taken from seat 3 and keeps one taken from seat 2.
        if (s.fuchs1 && partners(seat, s.fuchs1von)) {
            s.fuchs1 = 0;
            s.fuchs1von = 0;
        }
        if (s.fuchs2 && partners(seat, s.fuchs2von)) {
            s.fuchs2 = 0;
            s.fuchs2von = 0;
        }
    }
}

int doppelkopfseatmark1(int seat) {
    return trick::ValidSeat(seat, kDkPlayers) && DoppelkopfSt().seats[seat].doppelkopf ? 1 : 0;
}

int doppelkopfseatmark2(int seat) {
    return trick::ValidSeat(seat, kDkPlayers) && DoppelkopfSt().seats[seat].karlchen ? 1 : 0;
}

// Gives 0 without a fox, 1 for a settled catch and 2 for one that may still be withdrawn.
int doppelkopfseatmark3(int seat) {
    if (!trick::ValidSeat(seat, kDkPlayers))
        return 0;
    const DkSeatState& s = DoppelkopfSt().seats[seat];
    if (!s.fuchs1 && !s.fuchs2)
        return 0;
    // With two foxes the second one's former owner alone is looked at.
    const int victim = s.fuchs2 ? s.fuchs2von : s.fuchs1von;
    // As long as a party is open in the table's row, or viewer 1 does not know the catcher or the
    // victim, the two could still prove to be partners.
    if (doppelkopfanyunknown() || doppelkopfunknownseat(seat) ||
        (trick::ValidSeat(victim, kDkPlayers) && doppelkopfunknownseat(victim)))
        return 2;
    return 1;
}

// --- The deal's result ------------------------------------------------------------------------------
void DoppelkopfScoreDeal(TGameResult& r) {
    DoppelkopfState& st = DoppelkopfSt();
    doppelkopf::TDealFacts f;
    f.kind = st.spielart;
    f.declarer = st.solospieler;
    for (int seat = 1; seat <= kDkPlayers; ++seat) {
        // A seat's won cards lie six piles above its hand. The sync comes first because the Augen
        // are counted from the pile's hand.
        TSpieler& pile = TablePile(seat + 6);
        handsyncfromcards(pile);
        f.partyCode[seat] = st.partei_evt[0][seat];
        f.augen[seat] = doppelkopfaugen(pile.hand);
        // A trick is four cards, so 12 won cards make 3 tricks.
        f.tricks[seat] = pile.anzahl / kDkPlayers;
        const DkSeatState& s = st.seats[seat];
        f.extras[seat].foxes = (s.fuchs1 ? 1 : 0) + (s.fuchs2 ? 1 : 0);
        f.extras[seat].doppelkopf = s.doppelkopf != 0;
        f.extras[seat].doppelkopfCount = s.doppelkopfzahl;
        f.extras[seat].karlchen = s.karlchen != 0;
    }
    // Announcements belong to a party, not to a seat, and are therefore kept in entry 0.
    f.reLevel = st.seats[0].restufe;
    f.kontraLevel = st.seats[0].kontrastufe;
    const doppelkopf::TDealScore d = doppelkopf::ScoreDeal(f);

    std::vector<int> winners;
    for (int seat = 1; seat <= kDkPlayers; ++seat)
        if (d.winner[seat])
            winners.push_back(seat);
    const int h = d.winnerAugen;
    std::string sentence;
    // The draw is tested first and quotes both sides' Augen. Otherwise the wording follows the
    // number of winners, listed in seat order.
    if (d.nobody) {
        sentence = "Keiner gewinnt das Spiel, weil beide Absagen nicht erreicht wurden. \rDie Re - Partei hat " +
                   std::to_string(d.reAugen) + " Augen.\rDie Kontra - Partei hat " + std::to_string(d.kontraAugen) +
                   " Augen.";
    } else if (winners.size() == 1) {
        sentence = Name(winners[0]) + " gewinnt mit " + std::to_string(h) + " Augen.";
    } else if (winners.size() == 2) {
        sentence = Name(winners[0]) + " und " + Name(winners[1]) + " gewinnen mit " + std::to_string(h) + " Augen.";
    } else if (winners.size() == 3) {
        sentence = Name(winners[0]) + ", " + Name(winners[1]) + " und " + Name(winners[2]) + " gewinnen mit " +
                   std::to_string(h) + " Augen.";
    }

    const bool solo = st.spielart >= 1;
    std::string line = d.nobody ? "Unentschieden 0" : "";
    // The number after each part is the running value, not the part's own worth: a normal game won
    // by Re with Keine 90 played reads "Gewonnen 1 - Keine 90 gespielt 2".
    for (const doppelkopf::TValueStep& step : d.steps) {
        // Marks an extra held by a losing seat, which explains why the running value drops at that
        // point.
        const std::string mark = step.against ? " (-)" : "";
        std::string part;
        switch (step.kind) {
            case doppelkopf::dkvWon:
                part = solo ? doppelkopfsolotitle(st.spielart) + " " + (d.kontraWon ? "verloren" : "gewonnen")
                            : std::string("Gewonnen");
                break;
            case doppelkopf::dkvAgainstOld:
                part = " - Gegen die Alten";
                break;
            case doppelkopf::dkvPlayed:
                part = std::string(" - ") + ExtraLevelText(step.level) + " gespielt";
                break;
            case doppelkopf::dkvSaid:
            case doppelkopf::dkvSaidLevel:
                part = " - " + doppelkopfansage(step.kontra, step.level) + " gesagt";
                break;
            case doppelkopf::dkvFox:
                part = " - Fuchs" + mark;
                break;
            case doppelkopf::dkvDoppelkopf:
                // For this step `level` carries the count: 1 prints no number, 2 prints
                // "Doppelkopf 2x".
                part = step.level == 1 ? " - Doppelkopf" + mark
                                       : " - Doppelkopf " + std::to_string(step.level) + "x" + mark;
                break;
            case doppelkopf::dkvKarlchen:
                part = " - Karlchen" + mark;
                break;
            default:
                break;
        }
        line += part + " " + std::to_string(step.value);
    }

    // Starts from a fresh result so that nothing the caller left in r is carried over.
    r = TGameResult();
    r.kind = 0;
    for (int seat = 1; seat <= kDkPlayers; ++seat)
        r.scores[seat] = d.scores[seat];
    r.rowText = line;
    r.message = sentence + "\r\r" + line;

    // A draw is neither won nor lost and leaves the solo statistics alone.
    if (solo && !d.nobody) {
        // A winning soloist stands alone in the list, so its first entry tells the outcome.
        const bool won = !winners.empty() && winners[0] == st.solospieler;
        // Jacks, queens and queens-jacks solos stay with the "other" counters; the four suit solos
        // and Fleischlos have their own.
        int counter = won ? dksOtherWon : dksOtherLost;
        if (st.spielart >= 1 && st.spielart <= 4)
            counter = won ? dksSuitWon : dksSuitLost;
        else if (st.spielart == dkFleischlos)
            counter = won ? dksFleischlosWon : dksFleischlosLost;
        // Scoring has this side effect, so a second call for the same deal would count the solo
        // twice.
        ++st.soloStats[counter];
    }
}

void doppelkopfresult() {
    TGameResult result;
    DoppelkopfScoreDeal(result);
    cg.ShowRoundResults(result);
}

// --- Party-guess statistics -------------------------------------------------------------------------
void doppelkopfguesscount(int viewer, int32_t& right, int32_t& wrong, int32_t& unknown) {
    const int32_t* row = DoppelkopfSt().partei_evt[viewer];
    for (int seat = 1; seat <= kDkPlayers; ++seat) {
        // A seat this viewer already knows is no guess and is left out of the tally.
        if (row[seat] != dkpUnknown)
            continue;
        const int guess = row[seat + 4];
        TSpieler& pile = TablePile(seat);
        handsyncfromcards(pile);
        // The truth is read from the cards held now. A seat whose queen of clubs was reported by
        // event 2 is known in the viewer's row and has been skipped above.
        const bool queen = handhask(pile.hand, makek(rkQueen, suClubs));
        // A guess is right when it agrees with the queen: Kontra for a seat without her counts as
        // right, Re for the same seat as wrong.
        if (guess == dkpRe)
            ++(queen ? right : wrong);
        else if (guess == dkpKontra)
            ++(queen ? wrong : right);
        else
            ++unknown;
    }
}

// Adds to running totals that are not reset here. The table's row 0 is left out because it is no
// player's guess.
void doppelkopfguessstats() {
    DoppelkopfState& st = DoppelkopfSt();
    for (int viewer = 1; viewer <= kDkPlayers; ++viewer)
        doppelkopfguesscount(viewer, st.guessRight, st.guessWrong, st.guessUnknown);
}

// --- Match ------------------------------------------------------------------------------------------
int DoppelkopfHighscoreTable(int games) {
    // The limits are inclusive: 10 rounds use table 1, 11 to 25 table 2, 26 and more table 3.
    return games <= 10 ? 1 : (games <= 25 ? 2 : 3);
}

namespace doppelkopf {
std::string ResultText(const TGameResult& result) {
    return result.message;
}

bool IsMatchOver() {
    const DoppelkopfOptions& o = DoppelkopfSt().options;
    return trick::MatchOver(cg.gs.roundCounter, o.roundLimit, o.pointLimit, Totals());
}

std::string MatchInfoText() {
    const DoppelkopfOptions& o = DoppelkopfSt().options;
    return trick::RoundsAndPointsText(cg.gs.roundCounter, o.roundLimit, kDkNoRoundLimit, trick::HighestTotal(Totals()),
                                      o.pointLimit);
}

// Not a mere query: it enters seat 1's total into the table picked by the rounds played and
// returns the text for the place reached.
std::string HighscoreEntry() {
    return trick::HighscorePlaceText(
        InsertHighscore(gtDoppelkopf, DoppelkopfHighscoreTable(cg.gs.roundCounter), cg.gs.totals[1], false));
}

// Takes the digits before the last blank: "25 Runden" gives 25. "Keine Grenze" gives `none`, and
// so do "25", which has no blank, and "1 000 Punkte", which has one inside the number.
int ParseLimit(const std::string& text, int none) {
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return none;
    const size_t blank = text.rfind(' ');
    if (blank == std::string::npos)
        return none;
    long v = 0;
    for (size_t i = 0; i < blank; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return none;
        v = v * 10 + (text[i] - '0');
        // Checked after each digit, so a long number stops here before v can overflow. The ceiling
        // holds for points limits too.
        if (v > kDkNoRoundLimit)
            return none;
    }
    return static_cast<int>(v);
}
}  // namespace doppelkopf

// --- Options ----------------------------------------------------------------------------------------
namespace doppelkopf {
void ReadOptions() {
    DoppelkopfOptions& o = DoppelkopfSt().options;
    // Set ahead of the early return, so the seat count is right even when no dialog is shown.
    SeatCount = kDkPlayers;
    cg.seatCount = kDkPlayers;
    TQLXApplication* app = QLXApp();
    const TGameDialogIds& ids = GameDialogs(gtDoppelkopf);
    const int d = ids.optionsDialog;
    // Without an application, a dialog id or the dialog itself the options keep their present
    // values.
    if (!app || d <= 0 || !app->Dialog(d))
        return;
    // A control the dialog does not have leaves its option unchanged; a list position out of range
    // is pulled back to 1..5.
    if (const int e = ids.Control("dealer"); e > 0)
        o.dealerChoice = std::clamp(app->GetTopIndex(d, e), 1, kDkPlayers + 1);
    if (const int e = ids.Control("soloLeader"); e > 0)
        o.soloLeader = std::clamp(app->GetTopIndex(d, e), 1, 3);
    if (ids.roundsList > 0)
        o.roundLimit = ParseLimit(app->GetCurrentItemText(d, ids.roundsList), kDkNoRoundLimit);
    // "Keine Grenze" in "Spielen bis" means no points limit, which is 0.
    if (ids.pointsList > 0)
        o.pointLimit = ParseLimit(app->GetCurrentItemText(d, ids.pointsList), 0);
    auto checked = [&](const char* name) { return trick::OptionTicked(*app, ids, name); };
    o.fuchs = checked("fuchs");
    o.karlchen = checked("karlchen");
    o.doppelkopf = checked("doppelkopf");
    o.secondDulle = checked("secondDulle");
    o.queensJacksSolo = checked("queensJacksSolo");
    const char* const levels[6] = {"", "reKontra", "keine90", "keine60", "keine30", "schwarz"};
    // The index is the announcement level, so announce[1] is Re/Kontra and announce[2] Keine 90.
    // Entry 0 is not touched.
    for (int level = 1; level <= 5; ++level)
        o.announce[level] = checked(levels[level]);
}
}  // namespace doppelkopf
