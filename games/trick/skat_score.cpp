// Skat's scoring: who won a game, its value with every step (Spitzen, Spiel, Hand, the levels,
// Spitze, "Rum", Bock, the Kontra levels, the lost game counted double, the overbid rule, the Null
// values, Ramsch with pushes, Jungfrau and Durchmarsch), the points per seat in the four scoring
// modes, the texts, the statistics and the special-game triggers; the match's end, its status line
// and the high scores.
#include <algorithm>
#include <array>
#include <string>

#include "core/actionpanel.h"
#include "core/cardnames.h"
#include "core/controller.h"
#include "core/highscore.h"
#include "core/results.h"
#include "games/trick/skat.h"

// Turns the finished play in SkatSt into a TGameResult with points, message and row text.
// skatresult sets the Grand base, sends Ramsch to RamschResult and everything else to GameResult,
// then completes the texts, asks for special-game triggers and counts the statistics. Both result
// functions also write winner, value and declarer back into the game record, and the later steps
// read them there, so the order matters. Value and explanation grow together: each factor is
// applied and its running total appended at once. The remaining functions derive the game's name,
// the match's end, its status line and the high score entry from the same state.
TSkatStats& SkatStats() {
    static TSkatStats stats;
    return stats;
}

std::string SkatStatsText() {
    const TSkatStats& c = SkatStats();
    return "stat0(nullwin): " + std::to_string(c.nullWon) + ", stat1(nullloose): " + std::to_string(c.nullLost) +
           "\r\nstat2(won): " + std::to_string(c.won) + ", stat3(lost): " + std::to_string(c.lost);
}

namespace {
std::string F(const char* key) {
    return ctlui::Fragment(key);
}

std::string Name(int seat) {
    return seat >= 1 && seat <= kSkatSeats ? cg.PlayerName(seat) : std::string();
}

std::string N(int v) {
    return std::to_string(v);
}

// A phrase fragment after a seat's name and its blank: the fragment's own leading blanks dropped,
// so the line never shows two blanks in a row.
std::string After(const std::string& fragment) {
    const size_t start = fragment.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : fragment.substr(start);
}

// A label fragment ("Eingepasstes Spiel: ") made a sentence: the trailing colon and blanks give
// way to the full stop.
std::string Sentence(const std::string& label) {
    const size_t end = label.find_last_not_of(": ");
    return (end == std::string::npos ? std::string() : label.substr(0, end + 1)) + ".";
}

bool SuitOrGrand(int type) {
    return (type >= sgKreuz && type <= sgKaro) || type == sgGrand;
}

// A. Ramsch: the seat with the most Augen loses.
void RamschResult(TGameResult& r) {
    SkatState& st = SkatSt();
    TSkatGame& g = st.game;
    const TSkatOptions& o = st.options;
    std::array<int, 4> augen = {0, 0, 0, 0};
    int value = 0;
    for (int s = 1; s <= kSkatSeats; ++s) {
        augen[s] = skatramschaugen(s);
        // Ends as the highest Augen of a seat, which is the loser's own count unless a failed
        // Jungfrau names the loser; that case replaces the value with 120 below.
        value = std::max(value, augen[s]);
    }
    const int loser = skat::RamschLoser(augen, g.failedJungfrau);
    g.declarer = loser;
    st.play.declarer = loser;
    // With this option skatramschaugen leaves the Skat out for every seat, so it is added here,
    // once, to the loser's tricks.
    if (o.skatToMostAugen)
        value = skataugensum(SkatSeatTricks[loser]) + skataugensum(SkatSkat);
    std::string text = Name(loser) + " " + F("f_skat_verliertramsch") + N(value) + F("f_skat_augen");
    if (g.failedJungfrau) {
        // A sentence of its own after the Augen.
        text += ". " + Name(loser) + " " + F("f_skat_verliertjungfrau");
        value = 120;
    }
    std::string expl = F(g.schieberamsch ? "f_skat_schieberamsch" : "f_skat_ramsch") + " " + N(value);
    g.won = 0;
    // Taking all 120 Augen turns the loser into a winner. A failed Jungfrau also sets 120 and must
    // not pass for a Durchmarsch.
    if (o.durchmarsch && value == 120 && !g.failedJungfrau) {
        g.won = 1;
        text += Name(loser) + " " + F("f_skat_gewinntdurchmarsch");
        expl = F("f_skat_durchmarsch") + " " + N(value);
    }
    // Each push doubles: 50 Augen with two pushes make 200.
    for (int i = 1; i <= g.pushes; ++i)
        value *= 2;
    if (g.pushes > 0)
        expl += " - " + N(g.pushes) + F("f_skat_geschoben") + " " + N(value);
    // A Durchmarsch skips this block, so its value stays positive and seats without a trick do not
    // double it. Otherwise 60 Augen and one push give 120, a seat without a trick 240, its
    // announced Jungfrau 480, and -480 is stored.
    if (!g.won) {
        if (g.failedJungfrau) {
            value *= 2;
            expl += " - " + Name(loser) + " " + F("f_skat_hat_jungfrau_angesagt") + " " + N(value);
        } else {
            for (int s = 1; s <= kSkatSeats; ++s) {
                if (!g.noTrickYet[s])
                    continue;
                value *= 2;
                expl += " - " + Name(s) + F("f_skat_istjungfrau") + " " + N(value);
                if (g.jungfrau[s]) {
                    value *= 2;
                    expl += " - " + F("f_skat_jungfrau_angesagt") + " " + N(value);
                }
            }
        }
        value = -value;
    }
    text += ".\r(";
    for (int s = 1; s <= kSkatSeats; ++s)
        text += Name(s) + ": " + N(skataugensum(SkatSeatTricks[s])) + ", ";
    text += F("f_skat_skat") + " " + N(skataugensum(SkatSkat)) + ")";
    g.value = value;
    r.winner = loser;
    r.flag = 0;
    r.kind = 0;
    // Ramsch bypasses the scoring modes: only the loser's seat gets points, negative unless it
    // made the Durchmarsch.
    for (int s = 1; s <= kSkatSeats; ++s)
        r.scores[s] = s == loser ? value : 0;
    r.message = text + "\r\r" + expl + ". ";
    r.rowText = expl + ". ";
}

// B. Every other game.
void GameResult(TGameResult& r) {
    SkatState& st = SkatSt();
    TSkatGame& g = st.game;
    const TSkatOptions& o = st.options;
    const int decl = g.declarer;
    g.declarerAugen = skataugensum(SkatDeclarerTricks);
    g.defenderAugen = skataugensum(SkatDefenderTricks);
    std::string text = Name(decl) + " ";
    std::string expl;
    // The dealt hand with the dealt Skat, since Spitzen count by the cards dealt and not by those
    // left after discarding. It stays empty when no seat is declarer.
    THand dealt;
    if (decl >= 1 && decl <= kSkatSeats)
        handmerge(SkatDealtHands[decl], SkatDealtSkat, dealt);
    int type = static_cast<int>(g.gameType);
    // Must be read before g.level is overwritten with the level reached; the level steps further
    // down need both.
    const int announced = g.level;
    // Win and the levels reached, by the rule book.
    skat::TSkatPlayed played;
    played.gameType = type;
    played.announced = announced;
    played.declarerAugen = g.declarerAugen;
    played.defenderAugen = g.defenderAugen;
    played.defenderCards = SkatDefenderTricks.anz;
    played.endedEarly = g.spare1 != 0;
    // Starts true and is cleared by the first defender who has taken a trick.
    played.defendersNoTrick = true;
    for (int s = 1; s <= kSkatSeats; ++s) {
        if (s == decl)
            played.declarerNoTrick = g.noTrickYet[s] != 0;
        else if (!g.noTrickYet[s])
            played.defendersNoTrick = false;
    }
    played.spitzeLost = g.spitzeLost != 0;
    const skat::TSkatOutcome outcome = skat::Outcome(played);
    const int won = outcome.won ? 1 : 0;
    const int level = outcome.level;
    // The overbid rule: the game's value with the levels reached must reach the bid.
    if (type != sgNone && type != sgPassedIn) {
        if (decl >= 1 && decl <= kSkatSeats)
            g.winningBid = g.bid[decl];
        // A Kreuz game with one Spitze and no further steps checks as 12 * 2 = 24, so a bid of 24
        // holds and one of 27 is overbid.
        g.multiplier = skat::Multiplier(dealt, type, g.hand != 0, level, announced);
        int check = skatbasevalue(type) * g.multiplier;
        // Null has fixed values, so the product above is replaced. Its g.level is still the
        // announced one here.
        if (type == sgNull)
            check = skat::NullValue(g.hand != 0, g.level == slOffen);
        if (check < g.winningBid) {
            // overbidGame keeps the real type before both copies of the game type are cleared.
            // From here on the local type sgNone steers the text, the value and the forced loss,
            // and the statistics pass the game over.
            g.overbidGame = static_cast<uint32_t>(type);
            g.gameType = sgNone;
            st.play.gameType = sgNone;
            type = sgNone;
        }
    }
    // The result's text.
    if (type == sgNone) {
        text += F("f_skat_hat\xfc"
                  "berreizt");
        g.won = 0;
    } else if (type == sgNull) {
        g.won = static_cast<uint8_t>(won);
        text += F(g.won ? "f_skat_gewinntnullspiel" : "f_skat_verliertnullspiel");
    } else {
        g.won = static_cast<uint8_t>(won);
        // Only suit games and Grand store the level reached. Null keeps the announced level, which
        // the test for an open game below relies on.
        g.level = static_cast<uint8_t>(level);
        text += After(F(g.won ? "f_dialog_gewinntmit" : "f_dialog_verliertmit")) + N(g.declarerAugen) + F("f_skat_augen");
        if (g.spitzeLost)
            text += ". " + Name(decl) + " " + F("f_skat_spitzefalsch");
    }
    // Value and explanation.
    int value = 0;
    if (type == sgNone) {
        value = g.winningBid;
        expl = F("f_skat_gereizt") + N(value);
        if (decl >= 1 && decl <= kSkatSeats)
            g.winningBid = g.bid[decl];
        // The text has already named the bid; an overbid game then costs what skatminvalue gives
        // for it instead.
        if (g.overbidGame != 0)
            value = skatminvalue(g.winningBid);
    } else if (type == sgNull) {
        const bool offen = g.level == slOffen;
        const char* key = g.hand ? (offen ? "f_skat_nullhandoffen" : "f_skat_nullhand")
                                 : (offen ? "f_skat_nulloffen" : "f_skat_null");
        value = skat::NullValue(g.hand != 0, offen);
        expl = F(key) + " " + N(value);
    } else if (type == sgPassedIn) {
        text = F("f_skat_spieleingepasst");
        // Nobody played, yet seat 1 is entered as declarer, so r.winner below still names a seat.
        g.declarer = 1;
        st.play.declarer = 1;
    } else {
        const TSkatSpitzen sp = skatspitzen(dealt, type);
        expl = F(sp.mit ? "f_skat_mit" : "f_skat_ohne") + N(sp.count) + " ";
        int m = 0;
        if (g.hand) {
            // One step for the game and one for Hand: with two Spitzen the text counts Spiel 3 and
            // Hand 4, and a Grand at base 24 is then worth 96 before further steps.
            m = sp.count + 2;
            expl += F("f_skat_spiel") + N(sp.count + 1) + " " + F("f_skat_hand") + N(m) + " ";
        } else {
            m = sp.count + 1;
            expl += F("f_skat_spiel") + N(m) + " ";
        }
        if (g.level == slSchwarz && announced == slSchneiderAngesagt) {
            // The announcement stays counted beside the Schwarz taken.
            m += SkatLevelSteps(slSchneiderAngesagt, announced);
            expl += "- " + SkatLevelNames[slSchneiderAngesagt] + " " + N(m) + " ";
            // Adds only the difference to the announced step already counted, so both additions
            // together equal the steps of slSchwarz and nothing counts twice.
            m += SkatLevelSteps(slSchwarz, announced) - SkatLevelSteps(slSchneiderAngesagt, announced);
            expl += "- " + SkatLevelNames[slSchwarz] + " " + N(m) + " ";
        } else if (g.level >= slSchneider && g.level <= slOffen) {
            m += SkatLevelSteps(g.level, announced);
            expl += "- " + SkatLevelNames[g.level] + " " + N(m) + " ";
        }
        if (g.spitze) {
            ++m;
            expl += F("f_skat_spitze") + " " + N(m) + " ";
        }
        if (g.skatShown) {
            ++m;
            expl += F("f_skat_rumliste") + " " + N(m) + " ";
        }
        // Replaces the multiplier stored for the overbid check; this one also holds the steps for
        // Spitze and the shown Skat.
        g.multiplier = m;
        expl += F("f_skat_mal") + SkatGameName();
        value = skatbasevalue(type) * m;
        expl += " " + F("f_skat_ergibt") + N(value);
    }
    // Doublings.
    if (type != sgNone && type != sgPassedIn) {
        if (o.bockRamsch && st.specialGame == "B") {
            value *= 2;
            expl += F("f_skat_bbock") + N(value);
            g.bockGame = 1;
        }
        if (o.kontra)
            for (int k = 1; k <= g.kontra && k <= 4; ++k) {
                value *= 2;
                expl += " - " + SkatKontraNames[k] + " " + N(value);
            }
    }
    // A lost game costs double, after all other doublings: 48 becomes -96. The text takes the
    // doubled amount while value is still positive, so it shows 96 without a sign.
    if (type != sgPassedIn && (!g.won || type == sgNone)) {
        g.won = 0;
        expl += " " + F("f_skat_verloren") + N(2 * value);
        value = -2 * value;
    }
    g.value = value;
    r.winner = g.declarer;
    r.flag = g.won;
    r.valueC = g.declarerAugen;
    r.kind = 0;
    r.message = text + ".\r\r" + expl;
    r.rowText = expl;
    for (int s = 1; s <= kSkatSeats; ++s)
        r.scores[s] = 0;
    // Leaves before the points are shared out, so every seat keeps the 0 set just above.
    if (type == sgPassedIn) {
        r.message = Sentence(F("f_skat_spieleingepasst"));
        r.rowText = F("f_skat_eingepasst") + ".";
        return;
    }
    // The value goes in with its sign, already negative for a lost game, as SeatScores expects.
    const std::array<int, 4> points = skat::SeatScores(o.scoringMode, g.declarer, value, g.won != 0);
    for (int s = 1; s <= kSkatSeats; ++s)
        r.scores[s] = points[s];
}
}  // namespace

int skatramschaugen(int seat) {
    if (seat < 1 || seat > kSkatSeats)
        return 0;
    const SkatState& st = SkatSt();
    int a = skataugensum(SkatSeatTricks[seat]);
    // Without the option the Skat counts for the current player, so the result depends on who that
    // is at the moment of the call.
    if (!st.options.skatToMostAugen && seat == cg.gs.akspieler)
        a += skataugensum(SkatSkat);
    return a;
}

void skatresult(TGameResult& r) {
    SkatState& st = SkatSt();
    TSkatGame& g = st.game;
    // skatbasevalue hands out a reference, and the Grand base is set through it before any value
    // is worked out, so that the option in force applies.
    skatbasevalue(sgGrand) = st.options.grand20 ? 20 : 24;
    const int type = static_cast<int>(g.gameType);
    if (type == sgRamsch)
        RamschResult(r);
    else
        GameResult(r);
    // Completion.
    std::string& t = r.message;
    const size_t n = t.size();
    // Accepts a full stop at the end or just before one last character, so a Ramsch message ending
    // in a stop and a blank gets no second one.
    if (!(n >= 1 && t[n - 1] == '.') && !(n >= 2 && t[n - 2] == '.'))
        t += ".";
    const std::string announce = skatbocktriggers();
    if (!announce.empty())
        t += "\r" + announce;
    // Read again because GameResult clears the type of an overbid game. Such games, passed-in ones
    // and Ramsch enter no counter.
    const int finalType = static_cast<int>(g.gameType);
    if (finalType == sgNull)
        ++(g.won ? SkatStats().nullWon : SkatStats().nullLost);
    else if (SuitOrGrand(finalType))
        ++(g.won ? SkatStats().won : SkatStats().lost);
    // The blank has to go before the full stop can be seen at the end. A Ramsch row that ends in
    // "60. " comes out ending in "60".
    std::string& s = r.rowText;
    if (!s.empty() && s.back() == ' ')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    if (!s.empty() && s.front() == ' ')
        s.erase(0, 1);
}

// Reads the record as it stands: once GameResult has stored the level reached, that level decides
// the suffix, and a plain Schneider or Schwarz adds none. Types outside 0..30, such as passed in,
// give no suit name.
std::string SkatGameName() {
    const TSkatGame& g = SkatSt().game;
    const int type = static_cast<int>(g.gameType);
    std::string name;
    if (type >= 0 && type <= 30)
        name = CardNameTables().Suit(std::clamp(DeckStyle(), 1, 4), type);
    if (g.hand)
        name += " Hand";
    if (g.level == slOffen)
        name += " " + F("f_skat_offen");
    else if (g.level == slSchwarzAngesagt)
        name += " " + F("f_skat_schwarz");
    else if (g.level == slSchneiderAngesagt)
        name += " " + F("f_skat_schneider");
    if (g.spitze)
        name += " " + F("f_skat_spitze");
    return name;
}

int SkatHighscoreTable() {
    const TSkatOptions& o = SkatSt().options;
    // A limit of 13 games or more selects table 3 whatever the rule set; the rule set matters only
    // for shorter matches.
    if (o.gameLimit >= 13)
        return 3;
    return o.ruleSet == 1 ? 1 : 2;
}

namespace skat {
// Both result functions above set kind 0, so their message is shown; any other kind gives an empty
// text.
std::string ResultText(const TGameResult& r) {
    return r.kind == 0 ? r.message : std::string();
}

bool IsMatchOver() {
    const SkatState& st = SkatSt();
    return st.gamesPlayed >= st.options.gameLimit;
}

std::string MatchInfoText() {
    const SkatState& st = SkatSt();
    const char* key = st.gamesPlayed == 1 ? "f_skat_spielgespielt" : "f_skat_spielegespielt";
    std::string t = N(st.gamesPlayed) + SkatFragment(key, N(st.options.gameLimit));
    if (st.options.bockRamsch) {
        std::string q = st.specialQueue;
        // A queue of 23 or more characters is cut to 21 plus two dots, so at most 23 are shown; 22
        // pass unchanged.
        if (q.empty())
            q = F("f_skat_keine");
        else if (q.size() >= 23)
            q = q.substr(0, 21) + "..";
        t += " " + F("f_skat_sonderspiele") + ": " + q;
    }
    return t;
}

// Only seat 1's total is entered. A place of 0 or below gives an empty text.
std::string HighscoreEntry() {
    const int place = InsertHighscore(gtSkat, SkatHighscoreTable(), cg.gs.totals[1], false);
    return place > 0 ? HighscoreCongratulation(place) : std::string();
}
}  // namespace skat
