// The Schafkopf computer player: the rules the card-play engine reads, the bidding evaluation and
// the answers to the flow's questions.
#include "games/trick/schafkopfki.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/cardnames.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/pile.h"
#include "core/prompt.h"
#include "framework/qlxrandom.h"
#include "games/trick/schafkopf.h"
#include "games/trick/trick_kit.h"

namespace {
constexpr int kPlayers = kSkfPlayers;
constexpr int kPassCode = 43;  // "Passen" of the game choice

// In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int RoundI(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Always yields 1 to 3. An invalid seat counts as level 3, which gets no noise.
int SeatLevel(int seat) {
    return trick::ValidSeat(seat, kPlayers) ? std::clamp<int>(cg.gs.setup[seat].level, 1, 3) : 3;
}

// The thresholds of the evaluation in progress.
TSchafkopfBidLimits gLimits;
// The seat whose level Noise applies. EvaluateBidding sets it before any strength is computed.
int gEvalSeat = 1;

// Level noise of the strengths: level 2 +-5, level 1 +-10, clamped to 0..100.
int Noise(int value) {
    // Level 3 passes through unchanged and unclamped; only the two lower levels are held to
    // 0..100.
    const int level = SeatLevel(gEvalSeat);
    if (level == 2)
        value = std::clamp(value - 5 + Random(10), 0, 100);
    else if (level == 1)
        value = std::clamp(value - 10 + Random(20), 0, 100);
    return value;
}

// Collects the cards the other seats actually hold, not an estimate. BettelValue and ToutDecision
// measure the player's cards against them.
THand OthersHands(int seat) {
    THand o;
    for (int s = 1; s <= kPlayers; ++s)
        if (s != seat) {
            handsyncfromcards(TablePile(s));
            handappendall(o, TablePile(s).hand);
        }
    return o;
}

// Replaces the table's current game and rebuilds trumps and card order, so a caller that is only
// trying out a game must put the old one back afterwards.
void SetGame(int type, int suit) {
    SchafkopfState& st = SchafkopfSt();
    st.current = SchafkopfGameChoice();
    st.current.type = static_cast<uint8_t>(type);
    st.current.suit = static_cast<uint8_t>(suit);
    schafkopfbuildtrumps();
}

// The rules installed while the player works; the engine reads nothing else of Schafkopf.
struct TUseRules {
    // There is no destructor, so the rules stay installed after the object is gone, until
    // UseTrumpRules is called again.
    TUseRules() { UseTrumpRules(&SchafkopfTrumpRules()); }
};
}  // namespace

// The table is filled once, on the first call. Its entries read the shared state each time they
// are called, so they follow the running game without being set again.
const TTrumpGameRules& SchafkopfTrumpRules() {
    static const TTrumpGameRules rules = [] {
        TTrumpGameRules r;
        r.IsTrump = schafkopftrumpf;
        r.CardAugen = schafkopfcardaugen;
        r.TrickWinner = schafkopftrickwinner;
        r.BestCard = schafkopfbestcard;
        r.SeatNext = schafkopfseatnext;
        r.PartyCode = parteievt;
        r.KnownCode = schafkopfpartei;
        r.PartyFixed = schafkopfpartyfixed;
        r.AnyUnknown = schafkopfanyunknown;
        r.LonePlayer = [] { return static_cast<int>(SchafkopfSt().lonePlayer); };
        r.Announcer = [] { return static_cast<int>(SchafkopfSt().announcer); };
        r.IsBettelOrRamsch = schafkopfisbettelorramsch;
        r.IsRamsch = [] { return SchafkopfSt().current.type == skgRamsch; };
        r.OpenCalledSuit = [] {
            const SchafkopfState& st = SchafkopfSt();
            // Gives the called suit only while its ace is still to be played in a Rufspiel; 0
            // means there is no open called suit.
            return st.current.type == skgRufspiel && !st.calledAcePlayed ? int(st.current.suit) : 0;
        };
        // The return type is written out because the lambda would otherwise return a copy of the
        // hand.
        r.Trick = []() -> const THand& { return SchafkopfSt().trick; };
        r.Playable = []() -> const THand& { return SchafkopfSt().playable; };
        r.SeatOnTurn = [] { return static_cast<int>(cg.gs.akspieler); };
        r.Level = SeatLevel;
        r.Knowledge = []() -> TPlayKnowledge& { return SchafkopfSt().knowledge; };
        // Hands out pointers into the view itself, so what the engine writes through them lands
        // directly in the record. The view number is clamped to 0..kPlayers.
        r.Cells = [](int v) {
            TParteiView& view = SchafkopfSt().views[std::clamp(v, 0, kPlayers)];
            TPartyCells c;
            for (int a = 0; a < kPlayers; ++a) {
                c.known[a] = &view.known[a];
                c.guessed[a] = &view.guessed[a];
                c.total[a] = &view.total[a];
                for (int b = 0; b < kPlayers; ++b)
                    c.evidence[a][b] = &view.partei_evt[a][b];
            }
            return c;
        };
        r.CompleteView = [](int) { schafkopfpartyevent(8, 0); };
        return r;
    }();
    return rules;
}

// --- Hand evaluation --------------------------------------------------------------------------------
int TrumpStrength(const THand& hand) {
    // Weighs each held trump by its rank among all trumps of the current game. With n trumps the
    // highest adds 2/(1.5n) and the lowest 1/(1.5n), so holding all of them gives 100. With 14
    // trumps the top one is worth about 9.5 points and the last about 4.8.
    const THand& trumps = SchafkopfSt().trumps;
    const int n = trumps.anz;
    double s = 0;
    int held = 0;
    for (int i = 1; i <= hand.anz; ++i) {
        const TKarte c = hand.k(i);
        if (!schafkopftrumpf(c))
            continue;
        ++held;
        int h = 0;
        // Counts the trumps above this one in the whole list, including those in the same hand.
        for (int j = 1; j <= n; ++j)
            h += prlwert(trumps.k(j)) > prlwert(c);
        s += (2.0 - (n > 1 ? static_cast<double>(h) / (n - 1) : 0.0)) / std::max(n, 1) / 1.5;
    }
    int v = Noise(RoundI(100 * s));
    // A quarter of the hand is taken as the normal number of trumps. Four trumps among eight cards
    // are two more than that, so a value of 40 becomes 56. The factor comes after the noise, so
    // the result can exceed 100.
    const int d = held - hand.anz / 4;
    if (d == 1)
        v = RoundI(1.2 * v);
    else if (d == 2)
        v = RoundI(1.4 * v);
    else if (d >= 3)
        v = RoundI(1.6 * v);
    return v;
}

// Rates each suit outside trumps between 0 and 1 and returns the average as a percentage. Ratings
// of 1.0, 0.6 and 0.2 give 60.
int SideStrength(const THand& hand, int calledSuit, bool defending) {
    double sum = 0;
    int suits = 0;
    for (int suit = 1; suit <= 4; ++suit) {
        // The seven stands for its whole suit: if it is trump, the suit is the trump suit and
        // belongs to TrumpStrength.
        if (schafkopftrumpf(makek(rkSeven, suit)))
            continue;
        ++suits;
        int count = 0;
        bool sau = false, zehn = false;
        for (int i = 1; i <= hand.anz; ++i) {
            const TKarte c = hand.k(i);
            // Trumps that carry this suit are not counted, so a suit held only through trumps is
            // rated as void.
            if (c.suit != suit || schafkopftrumpf(c))
                continue;
            ++count;
            sau = sau || c.rank == rkAce;
            zehn = zehn || c.rank == rkTen;
        }
        // A void suit is rated best, even the called one. Otherwise the called suit is worth
        // nothing to a defender, while for the declarer it is worth more the shorter it is. In
        // other suits an ace counts fully when alone or with the ten, and a ten gains from
        // company: 0 alone, 0.3 with one card, 0.4 with more.
        double q;
        if (count == 0)
            q = 1.0;
        else if (suit == calledSuit && defending)
            q = 0;
        else if (suit == calledSuit)
            q = count == 1   ? (zehn ? 1.0 : 0.95)
                : count == 2 ? (zehn ? 0.9 : 0.85)
                : count == 3 ? 0.75
                : count == 4 ? 0.5
                             : 0.3;
        else if (sau)
            q = zehn || count == 1 ? 1.0 : 0.6;
        else if (zehn)
            q = count == 1 ? 0 : count == 2 ? 0.3 : 0.4;
        else
            q = count == 1 ? 0.2 : 0;
        sum += q;
    }
    return Noise(RoundI(100 * sum / std::max(suits, 1)));
}

// Starts at 100 and subtracts for cards that could be left winning a trick. It needs Bettel set as
// the current game, since sorting and comparing use the order in force.
int BettelValue(const THand& hand, int seat) {
    THand own = hand;
    THand others = OthersHands(seat);
    SortCards(own, 1, 0, 1);
    SortCards(others, 1, 0, 1);
    int value = 100;
    for (int suit = 1; suit <= 4; ++suit) {
        int j = 0;
        // Only the first four cards of a suit, in sorted order, are judged; j is the card's
        // position among them.
        for (int i = 1; i <= own.anz && j < 4; ++i) {
            const TKarte c = own.k(i);
            if (SuitClass(c) != suit)
                continue;
            ++j;
            // The more lower cards the others hold, the likelier this card stays on top. A later
            // card is forgiven its position: the second card with five lower ones counts 5 - 2 =
            // 3, which leaves 97 and already rules out the Bettel bid.
            int n = HandLower(c, others, true);
            const int h = HandHigher(c, others, true);
            if (j >= 2) {
                n -= j;
            } else {
                // The first card of a suit gets one step off when enough higher cards are out to
                // take the trick over it.
                if (h >= 3 && n == 1)
                    n = 0;
                if (h >= 5 && n == 2)
                    n = 1;
            }
            if (n >= 4)
                value -= 10;
            else if (n > 0)
                value -= n;
        }
    }
    return value;
}

// Tests the current game, so it has to be called while the game in question is still set. Bettel,
// Rufspiel and Ramsch fall outside the type range and never get a Tout.
bool ToutDecision(const THand& hand, int seat) {
    const SchafkopfState& st = SchafkopfSt();
    if (!st.options.tout || st.current.type < skgSie || st.current.type > skgFarbgeier)
        return false;
    const THand others = OthersHands(seat);
    for (int cls : {1, 2, 3, 4, 6}) {
        if (cls <= 4 && schafkopftrumpf(makek(rkAce, cls)))
            continue;
        int o = 0, held = 0, free = 0;
        for (int i = 1; i <= others.anz; ++i)
            o += SuitClass(others.k(i)) == cls;
        for (int i = 1; i <= hand.anz; ++i) {
            const TKarte c = hand.k(i);
            if (SuitClass(c) != cls)
                continue;
            ++held;
            if (HandHigher(c, others, true) == 0)
                ++free;
        }
        // The more cards of a class the others hold, the more unbeatable ones are needed, but not
        // more than the hand has of it. If they hold five and the hand three, two must be
        // unbeatable; a class missing from the hand needs none. One class that falls short ends
        // the Tout.
        const int need = std::min(o <= 3 ? 1 : o <= 6 ? 2 : 3, held);
        if (free < need)
            return false;
    }
    return true;
}

int DefenderLevel(int type, int /*suit*/, int trump, int side) {
    if (type < skgSie || type > skgRufspiel || type == skgBettel)
        return 0;
    const double f = type == skgRufspiel ? 1.15 : 0.95;
    static const double kStep[4] = {1.1, 1.0, 0.85, 0.65};
    for (int i = 0; i < 4; ++i) {
        const double m = f * kStep[i];
        // The steps run from strictest to mildest, so the first one met gives the highest level, 4
        // down to 1. In a Rufspiel with limits 56, 56 and 128, the second step asks for 64 trump,
        // 64 side and 147 together, and gives level 3.
        if (trump + side >= RoundI(gLimits.c * m) && side >= RoundI(gLimits.v * m) && trump >= RoundI(gLimits.w * m))
            return 4 - i;
    }
    return 0;
}

TSchafkopfBidLimits SchafkopfBidLimits(int seat) {
    const SchafkopfState& st = SchafkopfSt();
    TSchafkopfBidLimits t;
    // Without Ramsch, or for an invalid seat, the limits keep their initial values.
    if (!st.options.ramsch || !trick::ValidSeat(seat, kPlayers))
        return t;
    const int start = trick::ValidSeat(cg.gs.startSeat, kPlayers) ? cg.gs.startSeat : 1;
    const bool open = st.bidders == 0 && SeatLevel(seat) == 3;
    // While nobody has bid, a level 3 player accepts slightly less in two positions: 54 in the
    // start seat and 55 three seats after it, instead of 56. The sum limit follows at 126, 127 or
    // 128.
    t.w = open && seat == start ? 54 : open && seat == schafkopfseatnext(start, 3) ? 55 : 56;
    t.v = t.w;
    t.c = t.w + 72;
    return t;
}

// Tries the possible games on the seat's hand and stores the wish and the Kontra levels in its
// plan. Each trial really sets the game in the shared record, because the strength functions read
// the trumps from there.
void EvaluateBidding(int seat) {
    if (!trick::ValidSeat(seat, kPlayers))
        return;
    TUseRules use;
    SchafkopfState& st = SchafkopfSt();
    const SchafkopfOptions& o = st.options;
    PrepareView(seat);
    handsyncfromcards(TablePile(seat));
    const THand hand = TablePile(seat).hand;
    gEvalSeat = seat;
    const int start = trick::ValidSeat(cg.gs.startSeat, kPlayers) ? cg.gs.startSeat : 1;
    const bool open = st.bidders == 0 && SeatLevel(seat) == 3;
    const bool last = open && seat == start;
    const bool lastButOne = open && seat == schafkopfseatnext(start, 3);
    gLimits = SchafkopfBidLimits(seat);
    const TSchafkopfBidLimits& t = gLimits;
    // Extra points for a Rufspiel only: delta goes on trump and side separately, k on the sum.
    // With Ramsch enabled, the start seat gets 11 and 7 while nobody has bid.
    int delta, k;
    if (!o.ramsch) {
        delta = last ? 2 : lastButOne ? 1 : 0;
        k = 2;
    } else {
        delta = last ? 11 : lastButOne ? 8 : 4;
        k = last ? 7 : lastButOne ? 6 : 4;
    }
    const SchafkopfGameChoice before = st.current;
    TSchafkopfSeatPlan& plan = st.plans[seat - 1];
    // The first pass looks for the game to declare, the second rates the same games from the
    // defender's side. Each pass clears only its own results, so the second leaves the wish alone.
    for (int pass = 0; pass <= 1; ++pass) {
        if (pass == 0) {
            plan.desired = SchafkopfGameChoice();
            for (auto& row : plan.declarer)
                std::fill(std::begin(row), std::end(row), uint8_t{0});
        } else {
            for (auto& row : plan.defender)
                std::fill(std::begin(row), std::end(row), uint8_t{0});
        }
        int best = 0;
        if (pass == 0 && o.bettel) {
            SetGame(skgBettel, 0);
            const int b = BettelValue(hand, seat);
            if (b > 97) {
                plan.desired = SchafkopfGameChoice();
                plan.desired.type = skgBettel;
                // Best is the sum a later game has to exceed. A flawless Bettel sets it to 200;
                // with a limit of 128, a value of 99 sets 138 and 98 sets 128.
                best = b == 100 ? 200 : b == 99 ? t.c + 10 : t.c;
            }
        }
        auto consider = [&](int type, int suit, int trump, int side, int total) {
            if (pass == 0) {
                // The comparison is strict, so of two equal games the one tried first stays.
                // ToutDecision is called here because the game is still set.
                if (trump >= t.w && side >= t.v && total > best && total > t.c) {
                    plan.desired = SchafkopfGameChoice();
                    plan.desired.type = static_cast<uint8_t>(type);
                    plan.desired.suit = static_cast<uint8_t>(suit);
                    plan.desired.tout = ToutDecision(hand, seat) ? 1 : 0;
                    best = total;
                    int level = 0;
                    // The demands rise with each step, so the last one met is the level. From
                    // limits of 56, 56 and 128, level 2 needs 66 trump, 66 side and more than 144
                    // together.
                    for (int l = 1; l <= 3; ++l)
                        if (trump >= t.w + 5 * l && side >= t.v + 5 * l && total > t.c + 8 * l)
                            level = l;
                    plan.declarer[type - 1][suit] = static_cast<uint8_t>(level);
                }
            } else {
                plan.defender[type - 1][suit] = static_cast<uint8_t>(DefenderLevel(type, suit, trump, side));
            }
        };
        auto solo = [&](int type, int suit) {
            SetGame(type, suit);
            const int trump = TrumpStrength(hand), side = SideStrength(hand, 0, false);
            consider(type, suit, trump, side, trump + side);
        };
        solo(skgWenz, 0);
        solo(skgGeier, 0);
        if (o.sie && schafkopfhassie(hand))
            solo(skgSie, 0);
        for (int suit = 1; suit <= 4; ++suit)
            solo(skgFarbsolo, suit);
        for (int suit = 1; o.farbwenz && suit <= 4; ++suit)
            solo(skgFarbwenz, suit);
        for (int suit = 1; o.farbgeier && suit <= 4; ++suit)
            solo(skgFarbgeier, suit);
        // Herz is always trump in a Rufspiel and cannot be called, so only three suits are tried.
        for (int suit : {1, 2, 4}) {
            SetGame(skgRufspiel, suit);
            bool holds = false;
            for (int i = 1; i <= hand.anz; ++i)
                holds = holds || (hand.k(i).suit == suit && !schafkopftrumpf(hand.k(i)));
            // A suit can be called only with a card of it outside trumps and without its ace. Both
            // passes skip the others, so their defender level stays 0.
            if (!holds || handhask(hand, makek(rkAce, suit)))
                continue;
            const int trump = TrumpStrength(hand) + 12 + delta;
            const int side = SideStrength(hand, suit, pass == 1) + 14 + delta;
            consider(skgRufspiel, suit, trump, side, trump + side + k);
        }
    }
    // The game from before the trials goes back, and trumps and card order must be rebuilt with
    // it; otherwise the table would go on with those of the last trial.
    st.current = before;
    schafkopfbuildtrumps();
    std::string name;
    schafkopfgamename(plan.desired, name);
    AIDebugNote("Spieler " + std::to_string(seat) + " plant: " + (plan.desired.type ? name : std::string("nichts")),
                seat, plan.desired.type);
}

// --- The turn ---------------------------------------------------------------------------------------
namespace {
void Answer(int option) {
    const TPromptRecord& q = cg.gs.prompt;
    // The upper bound is raised to at least 1 because std::clamp needs a range that is not
    // reversed.
    option = std::clamp<int>(option, 1, std::max<int>(1, q.answerCount));
    cg.SubmitMove(mkAnswer, option, q.codes[option], nullptr, false, false);
}

// The planned code is not offered: the pass when there is one, else the first option, so that the
// question never stays open.
void AnswerCodeOrFallback(int code, int seat) {
    const int i = AnswerWithCode(code);
    if (i > 0) {
        Answer(i);
        return;
    }
    const int pass = AnswerWithCode(kPassCode);
    ControllerLog("Schafkopf: Spieler " + std::to_string(seat) + " findet die geplante Antwort " +
                  std::to_string(code) + " auf Frage " + std::to_string(cg.gs.prompt.code) + " nicht und antwortet " +
                  (pass > 0 ? std::string("Passen") : std::string("mit der ersten Wahl")));
    Answer(pass > 0 ? pass : 1);
}

}  // namespace

namespace schafkopfki {
// Handles an open question first, then an expected card, then an expected draw, and acts on at
// most one per call.
void AIMove() {
    TUseRules use;
    SchafkopfState& st = SchafkopfSt();
    const TPromptRecord& q = cg.gs.prompt;
    const int seat = cg.gs.akspieler;
    if (!trick::ValidSeat(seat, kPlayers))
        return;
    // A reference, so after EvaluateBidding the bid question already sees the new plan. The later
    // questions only read it and rely on the bid having been evaluated before.
    const TSchafkopfSeatPlan& plan = st.plans[seat - 1];
    if (q.questionOpen && q.answerCount >= 1) {
        switch (q.code) {
            case kSkfAskBid:
                EvaluateBidding(seat);
                handsyncfromcards(TablePile(seat));
                [[fallthrough]];
            case kSkfAskPlayOn: {
                bool wants;
                if (q.code == kSkfAskPlayOn)
                    wants = true;
                else if (st.highestBidder == 0)
                    wants = plan.desired.type > 0;
                else
                    wants = plan.desired.type > 0 && schafkopfgamerank(st.highestBid) < schafkopfgamerank(plan.desired);
                Answer(wants ? 1 : 2);
                return;
            }
            case kSkfAskSuit:
                AnswerCodeOrFallback(plan.desired.suit, seat);
                return;
            case kSkfAskGame: {
                const SchafkopfGameChoice first = trick::ValidSeat(st.firstAnnouncer, kPlayers)
                                                      ? st.seatBid[st.firstAnnouncer - 1]
                                                      : SchafkopfGameChoice();
                // At this count the player passes if the first announcer's game ranks at least as
                // high as the planned one. Without a valid first announcer, an empty choice is
                // compared.
                if (st.bidCounter == 1 && schafkopfgamerank(first) >= schafkopfgamerank(plan.desired))
                    AnswerCodeOrFallback(kPassCode, seat);
                else
                    AnswerCodeOrFallback(plan.desired.type, seat);
                return;
            }
            case kSkfAskTout:
                Answer(plan.desired.tout ? 1 : 2);
                return;
            case kSkfAskKontra:
            case kSkfAskRe: {
                const int type = st.current.type, suit = st.current.suit;
                int v = 0;
                // The plan's tables are indexed with type - 1 and suit, so both are checked first;
                // anything outside leaves level 0 and the answer no.
                if (type >= 1 && type <= 9 && suit <= 4)
                    v = schafkopfpartei(seat, seat) == skpDeclarer ? plan.declarer[type - 1][suit]
                                                                   : plan.defender[type - 1][suit];
                // The planned level is how far the player goes along: with level 2 it agrees at
                // Kontra levels 0 and 1 and declines at 2.
                Answer(st.kontraLevel < v ? 1 : 2);
                return;
            }
            default:
                return;
        }
    }
    if (q.playExpected) {
        PlayChosenCard(seat);
        return;
    }
    if (q.takeExpected)
        TakeRandomCard(q.takePile);
}

void OnMove(int kind, int /*a*/, int b) {
    // The rules must be in place before the engine is told of the move, since this can be called
    // without a preceding AIMove.
    TUseRules use;
    TrumpAIOnMove(kind, b);
}
}  // namespace schafkopfki
