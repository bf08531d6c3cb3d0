// Zurizud scoring: the value of the melds, the going-out bonus, the hand score with its text, the
// round results, the match end, the high-score entry and the seats' comments.
#include <algorithm>
#include <string>
#include <vector>

#include "core/controller.h"
#include "core/highscore.h"
#include "core/results.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/canasta/canasta.h"
#include "games/canasta/canasta_access.h"

TCanastaServices& CanastaServices() {
    // One shared instance, created on the first call. Its entries may be unset, so the users below
    // test each one before calling it.
    static TCanastaServices services;
    return services;
}

using namespace canasta_access;

namespace {
// Must stay equal to the limit of the same name in the rule book, or the match info would disagree
// with IsMatchOver.
constexpr int32_t kNoLimit = 99999;

std::string Frag(const std::string& key, const std::string& s1 = "", const std::string& s2 = "") {
    TQLXApplication* app = QLXApp();
    // Without an application the fragment is empty, and the texts are still put together around
    // it.
    return app ? app->GetFragment(key, s1, s2) : std::string();
}
bool PointsLimitSet(int32_t limit) {
    return limit > 0 && limit != kNoLimit;
}
}  // namespace

int CanastaMeldValue(const THand& cards, int mode) {
    return zurizud::MeldValue(cards, mode, CanastaRules());
}

// Returns the seat that went out, or 0 for none, and tells through the argument whether it did so
// without an earlier meld.
int CanastaWentOutSeat(bool& concealed) {
    const TCanastaState& st = St();
    // Cleared first, so that the caller has a defined value even when nobody went out.
    concealed = false;
    // A recorded seat takes precedence over the search for an empty hand below.
    if (st.wentOut >= 1 && st.wentOut <= Seats()) {
        concealed = st.wentOutConcealed != 0;
        return st.wentOut;
    }
    // A seat that emptied its hand in the turn it drew the last stock card went out: the empty
    // stock is what the flow saw first, but the empty hand is what ended the hand.
    for (int s = 1; s <= Seats(); ++s)
        if (TablePile(s).anzahl == 0) {
            concealed = st.meldedEarlier[s] == 0;
            return s;
        }
    return 0;
}

int CanastaGoingOutBonus(int seat) {
    bool concealed = false;
    const int out = CanastaWentOutSeat(concealed);
    // With team play the partner of the seat that went out gets the bonus too; otherwise it goes
    // to that seat alone.
    const bool side = out != 0 && (out == seat || (CanastaTeamPlay() && CanastaSameTeam(out, seat)));
    return zurizud::GoingOutBonus(side, concealed, CanastaRules());
}

void CanastaHandScore(int seat, int& score, std::string& text) {
    const zurizud::TRules rules = CanastaRules();
    const int b = CanastaGoingOutBonus(seat);
    if (rules.negativeWithoutCanasta)
        CanastaSideHasCanasta(seat);  // refreshes the side's canasta flag, as every look at it does
    std::vector<THand> groups;
    CanastaSideGroupCards(seat, groups);
    // The cards left in the side's hands.
    std::vector<THand> hands;
    // Collects the seat's own hand and, with team play, those of its team mates, so cards held by
    // a partner cost the side as well.
    for (int t = 1; t <= Seats(); ++t) {
        if (t != seat && !(CanastaTeamPlay() && CanastaSameTeam(t, seat)))
            continue;
        hands.emplace_back();
        CanastaSeatHand(t, hands.back());
    }
    const zurizud::THandScore parts = zurizud::ScoreHand(groups, hands, b, rules);
    // h is a positive sum that the total has already subtracted. Melds of 120, a canasta bonus of
    // 300 and 25 points in hand make 120 + 300 - 25 = 395.
    const int m = parts.melds, r = parts.redThrees, c = parts.canastas, h = parts.hand;
    // The score's text.
    score = parts.total;
    // The hand is always shown, with its minus sign added here and a plain 0 when nothing is left.
    text = std::to_string(score) + " " + Frag("f_canasta_punkte") + " (" + Frag("f_canasta_hand") + " " +
           (h == 0 ? std::string("0") : "-" + std::to_string(h));
    // Parts worth nothing are left out; a negative part brings its own sign.
    auto part = [&](const char* key, int value) {
        if (value != 0)
            text += ", " + Frag(key) + " " + std::to_string(value);
    };
    part("f_canasta_ausgelegt", m);
    part("f_canasta_canasta", c);
    part("f_canasta_dreier", r);
    bool concealed = false;
    // Asked a second time because CanastaGoingOutBonus passes on only the points, and the wording
    // depends on how the seat went out.
    CanastaWentOutSeat(concealed);
    part(concealed ? "f_canasta_handausmachen" : "f_canasta_fertigmachen", b);
    text += ")";
}

void CanastaBuildRoundResult(TGameResult& result) {
    const int n = Seats();
    result = TGameResult();
    result.winner = 0;
    result.valueA = 1;
    PArray<std::string, 1, kMaxSeats> texts;
    // Scores are worked out per seat from the whole side, so in team play partners hold the same
    // result and it must not be added up across them.
    for (int s = 1; s <= n; ++s)
        CanastaHandScore(s, result.scores[s], texts[s]);
    std::string text;
    if (!CanastaTeamPlay()) {
        for (int s = 1; s <= n; ++s)
            text += "\r" + cg.PlayerName(s) + ": " + texts[s];
    } else {
        for (int t = 1; t <= n / 2; ++t) {
            text += "\r" + Frag("f_canasta_team") + " " + std::to_string(t) + " (";
            bool first = true;
            for (int s = 1; s <= n; ++s) {
                if (St().teams[s] != t)
                    continue;
                if (!first)
                    text += " " + Frag("f_resultmessage_und") + " ";
                text += cg.PlayerName(s);
                first = false;
            }
            // Takes the text of seat t for team t, which relies on seats 1 to n / 2 belonging to
            // the teams of the same number.
            text += "): \r" + texts[t] + "\r";
        }
    }
    // Entries begin with a line break and team entries also end with one, so the outermost breaks
    // are trimmed here.
    if (!text.empty() && text.front() == '\r')
        text.erase(0, 1);
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    result.message = text;
}

void CanastaRoundResults() {
    TGameResult result;
    CanastaBuildRoundResult(result);
    const TCanastaServices& sv = CanastaServices();
    // In self-play the totals go back to zero whenever the round counter is a multiple of 50. This
    // happens before the result is shown, so that round starts from cleared totals.
    if (sv.SelfPlay && sv.SelfPlay() && cg.gs.roundCounter % 50 == 0)
        for (int s = 1; s <= kMaxSeats; ++s)
            cg.gs.totals[s] = 0;
    cg.ShowRoundResults(result);
}

void CanastaSeatComment(int kind, int seat, int n) {
    const TCanastaServices& sv = CanastaServices();
    // A draw below 0.4 turns kind 10 into kind 2, and the speaker is then the seat on turn instead
    // of the seat passed in.
    if (kind == 10 && RandomReal() < 0.4)
        kind = 2;
    const int onTurn = cg.gs.akspieler;
    int who = onTurn, flag = 0, mood = 0, passed = 0, code = 0;
    switch (kind) {
        case 1: {
            // The range test comes first because it guards the index into meldedEarlier.
            const bool earlier = onTurn >= 1 && onTurn <= kMaxSeats && St().meldedEarlier[onTurn] != 0;
            mood = earlier ? 80 : 90;
            passed = earlier ? 3 : 0;
            code = earlier ? 1 : 3;
            break;
        }
        case 2:
            mood = 90;
            passed = 3;
            code = 2;
            break;
        case 3:
            mood = 60;
            passed = 2;
            code = 1;
            break;
        case 4:
            if (n <= 3)
                return;
            // The steps rise with n: 7 gives mood 90 with code 2, and 14 gives mood 100 with code
            // 3. Up to 3 nothing is said.
            mood = n <= 5 ? 80 : n <= 8 ? 90 : n <= 12 ? 95 : 100;
            code = n <= 5 ? 1 : n <= 8 ? 2 : 3;
            break;
        case 5:
            if (n <= 4)
                return;
            // Here the seat passed in speaks, and its codes are negative: n = 12 gives mood 90
            // with code -3.
            who = seat;
            mood = n <= 6 ? 60 : n <= 10 ? 80 : n <= 15 ? 90 : 95;
            code = n <= 6 ? -1 : n <= 10 ? -2 : -3;
            break;
        case 10:
            who = seat;
            flag = 1;
            mood = 92;
            break;
        default:
            return;
    }
    // In a network game nothing is said here on behalf of a remote seat.
    if (cg.IsNetGame() && who >= 1 && who <= kMaxSeats && cg.SeatKind(who) == skRemote)
        return;
    if (sv.SayComment)
        sv.SayComment(who, flag, mood, passed, code);
}

namespace canasta {
std::string ResultText(const TGameResult& result) {
    return result.message;
}

bool IsMatchOver() {
    const TCanastaSettings& s = St().settings;
    std::vector<int> totals;
    // Pushed in seat order, so that totals[0] is seat 1 as MatchOver expects.
    for (int i = 1; i <= Seats(); ++i)
        totals.push_back(cg.gs.totals[i]);
    return zurizud::MatchOver(cg.gs.roundCounter, s.roundsLimit, s.pointsLimit, totals);
}

std::string MatchInfoText() {
    const TCanastaSettings& s = St().settings;
    // Starting from 0 means that a match with only negative totals shows 0 as its best.
    int best = 0;
    for (int i = 1; i <= Seats(); ++i)
        best = std::max<int>(best, cg.gs.totals[i]);
    const std::string unlimited = Frag("f_dialog_spielliste_unbegrenzt");
    const std::string points = PointsLimitSet(s.pointsLimit) ? std::to_string(s.pointsLimit) : unlimited;
    const std::string rounds = s.roundsLimit == kNoLimit ? unlimited : std::to_string(s.roundsLimit);
    const int played = cg.gs.roundCounter;
    // The points text appears only when rounds are unlimited. With both limits set the rounds text
    // below wins, and with neither the plain count of rounds is shown.
    if (s.roundsLimit == kNoLimit && PointsLimitSet(s.pointsLimit))
        return Frag("f_dialog_spiellistepunkte", std::to_string(best), points);
    if (s.roundsLimit != kNoLimit)
        return Frag("f_dialog_spiellisterunden1", std::to_string(played), rounds);
    return std::to_string(played) + Frag(played == 1 ? "f_dialog_spielgespielt" : "f_dialog_spielegespielt");
}

std::string HighscoreEntry() {
    // From 16 rounds on the entry goes to list 3 whether or not teams play; shorter matches are
    // split into teams (1) and single seats (2).
    const int list = cg.gs.roundCounter >= 16 ? 3 : CanastaTeamPlay() ? 1 : 2;
    // Only the total of seat 1 is entered. A place of 0 or less gives an empty text.
    const int place = InsertHighscore(gtCanasta, list, cg.gs.totals[1], false);
    return place > 0 ? HighscoreCongratulation(place) : std::string();
}

}  // namespace canasta
