// The Doppelkopf computer player: the hand evaluation at the reservation question and the answers
// to the flow's questions. The card play's rules for the engine are in doppelkopfki_play.cpp.
#include "games/trick/doppelkopfki.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/cardnames.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/pile.h"
#include "core/prompt.h"
#include "framework/qlxrandom.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/trick_kit.h"
#include "games/trick/trick_steps.h"

namespace {
constexpr int kPlayers = kDkPlayers;

// nearbyint rounds halves to the even neighbour in the default rounding mode, so 2.5 gives 2 and
// 3.5 gives 4; the thresholds and trumpScore depend on this.
int RoundI(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// An invalid seat counts as level 3, the level that gets no noise anywhere in the evaluation.
int SeatLevel(int seat) {
    return trick::ValidSeat(seat, kPlayers) ? std::clamp<int>(cg.gs.setup[seat].level, 1, 3) : 3;
}

// The pile's hand is brought up to date from its cards first; the caller then gets its own copy,
// which later changes to the pile do not touch.
THand SeatHand(int seat) {
    handsyncfromcards(TablePile(seat));
    return TablePile(seat).hand;
}

int CountCard(const THand& h, int rank, int suit) {
    int n = 0;
    for (int i = 1; i <= h.anz; ++i)
        n += h.k(i).rank == rank && h.k(i).suit == suit;
    return n;
}

// The evaluation in progress: its seat and the thresholds of its pass.
int gEvalSeat = 1;
// EvaluateHand sets these four anew for each pass. SideSuitStrength and StoreDefenderLevel read
// them, so calling either on its own works with whatever the last pass left behind.
bool gLeadsFirst = false;
int gSideMin = 58, gTrumpMin = 78, gTotalMin = 152;

// The kind and the trump table must change together: doppelkopftrumpf and the trump list are read
// right after this, and a stale table would rate the hand for the previous kind.
void SetKind(int kind) {
    DoppelkopfSt().spielart = kind;
    doppelkopfgametable();
}

// Level noise of the strengths: level 2 -5..4, level 1 -10..9, clamped to 0..100.
int Noise(int value) {
    // Level 3 returns the value as it came, without the clamp. Lower levels draw anew on each
    // call, so rating the same hand twice can give two results.
    const int level = SeatLevel(gEvalSeat);
    if (level == 2)
        value = std::clamp(value - 5 + Random(10), 0, 100);
    else if (level == 1)
        value = std::clamp(value - 10 + Random(20), 0, 100);
    return value;
}

// The rules installed while the player works; the engine reads nothing else of Doppelkopf.
struct TUseRules {
    // There is no destructor, so the rules stay selected after the object is gone; EvaluateHand,
    // AIMove and OnMove each select them again on entry.
    TUseRules() { UseTrumpRules(&DoppelkopfTrumpRules()); }
};

// The hand's plain (non-trump) cards of a suit: their count, aces and tens.
struct TSuitCount {
    int n = 0, aces = 0, tens = 0;
};
// What counts as plain depends on the game kind set at the moment, so the same hand gives other
// counts after SetKind.
TSuitCount PlainOf(const THand& h, int suit) {
    TSuitCount c;
    for (int i = 1; i <= h.anz; ++i) {
        const TKarte k = h.k(i);
        if (k.suit != suit || doppelkopftrumpf(k))
            continue;
        ++c.n;
        c.aces += k.rank == rkAce;
        c.tens += k.rank == rkTen;
    }
    return c;
}
}  // namespace

namespace doppelkopfki {
// --- Hand evaluation --------------------------------------------------------------------------------
int TrumpStrength(const THand& hand) {
    const THand& trumps = DoppelkopfSt().trumpfhand;
    const int n = trumps.anz;
    double s = 0;
    for (int i = 1; i <= hand.anz; ++i) {
        const TKarte c = hand.k(i);
        if (!doppelkopftrumpf(c))
            continue;
        int r = 0;
        // r counts the trumps in the list that beat this card, so the highest has r = 0.
        for (int j = 1; j <= n; ++j)
            r += prlwert(trumps.k(j)) > prlwert(c);
        // A trump weighs between 2 (highest) and about 1 (lowest), shared out over the list's
        // size. With 8 trumps in the list, one beaten by none adds 2 / 8 / 1.5 = 0.167, one beaten
        // by six adds (2 - 6/7) / 12 = 0.095. The two guards keep a list of one or no cards from
        // dividing by zero.
        s += (2.0 - (n > 1 ? static_cast<double>(r) / (n - 1) : 0.0)) / std::max(n, 1) / 1.5;
    }
    return Noise(RoundI(100 * s));
}

// Rates each side suit at about 0 to 1 and returns the average as a percentage. The rating depends
// on whether the seat leads: a leader can cash aces at once, others need length or a void.
int SideSuitStrength(const THand& hand) {
    const int kind = DoppelkopfSt().spielart;
    double sum = 0;
    int suits = 0;
    for (int suit = 1; suit <= 4; ++suit) {
        // The suit solos carry the numbers of their suits, so this skips the trump suit, and the
        // average then runs over three suits instead of four.
        if (kind >= dkClubsSolo && kind <= dkDiamondsSolo && suit == kind)
            continue;
        ++suits;
        const TSuitCount sc = PlainOf(hand, suit);
        const int n = sc.n, a = sc.aces, z = sc.tens;
        double c;
        if (n == 0) {
            // A void is worth full marks where the suit can be trumped, but little in the kind
            // without trumps.
            c = kind == dkFleischlos ? (gLeadsFirst ? 0.4 : 0.2) : 1.0;
        } else if (gLeadsFirst) {
            // Aces score by how likely they are to win when led. Two at 5 reach 10 and rate 1, 5 +
            // 3 = 8 rates 0.9, a single 5 rates 0.85.
            int p = 0;
            for (int i = 1; i <= hand.anz; ++i) {
                const TKarte k = hand.k(i);
                if (k.suit != suit || k.rank != rkAce || doppelkopftrumpf(k))
                    continue;
                const float v = LeadSafety(k);
                p += v > 0.85f ? 5 : v > 0.78f ? 4 : v > 0.72f ? 3 : 0;
            }
            if (p >= 9)
                c = 1;
            else if (p >= 8)
                c = 0.9;
            else if (p >= 5)
                c = 0.85;
            else if (p >= 4)
                c = 0.78;
            else if (p >= 3)
                c = 0.64;
            else if (a + z == n)
                c = 0.3 - (a + z) / 10.0;
            else
                c = a >= 1 ? 0.3 : 0;
        } else if (n <= 3 && a >= 2) {
            // Without the lead, two aces in a short suit rate best. Aces and tens with no lower
            // card beside them rate 0, since they have to be played as soon as the suit is led; a
            // lone ace falls here too.
            c = 1;
        } else if (a + z >= 2 && n >= 3) {
            c = 0.5;
        } else {
            c = a + z == n ? 0 : 0.2;
        }
        sum += c;
    }
    return Noise(RoundI(100 * sum / std::max(suits, 1)));
}

// Stores how far the seat would announce as a defender against this kind, from 0 to 4. The kind
// check also keeps the index inside the eight stored levels.
void StoreDefenderLevel(int kind, int trump, int side) {
    if (!trick::ValidSeat(gEvalSeat, kPlayers) || kind < 1 || kind > 8)
        return;
    int level = 0;
    if (kind == dkFleischlos) {
        level = side >= 60 ? 3 : side >= 50 ? 2 : side >= 40 ? 1 : 0;
    } else {
        static const double kFactor[4] = {1.1, 1.0, 0.85, 0.65};
        // The strictest factor comes first and the first match ends the loop. With minimums 152,
        // 58 and 78, level 4 needs a total of 167, side 64 and trump 86; level 1 needs 99, 38 and
        // 51.
        for (int i = 0; i < 4; ++i) {
            const double f = kFactor[i];
            if (trump + side >= RoundI(gTotalMin * f) && side >= RoundI(gSideMin * f) &&
                trump >= RoundI(gTrumpMin * f)) {
                level = 4 - i;
                break;
            }
        }
    }
    DoppelkopfSt().plans[gEvalSeat - 1].defenderLevel[kind - 1] = static_cast<uint8_t>(level);
}

// Picks the solo with the highest sum of trump and side strength among those over all three
// minimums. On equal sums the kind earlier in the list stays, because a later one must be strictly
// better.
TSoloChoice ChooseSolo(const int (&trump)[9], const int (&side)[9], bool leadsFirst, bool queensJacks) {
    const int sideMin = leadsFirst ? 42 : 58, trumpMin = leadsFirst ? 72 : 78, totalMin = leadsFirst ? 145 : 152;
    TSoloChoice r;
    for (int g :
         {dkJacksSolo, dkQueensSolo, dkQueensJacksSolo, dkClubsSolo, dkSpadesSolo, dkHeartsSolo, dkDiamondsSolo}) {
        if (g == dkQueensJacksSolo && !queensJacks)
            continue;
        const int t = trump[g], s = side[g], sum = t + s;
        if (!(t >= trumpMin && s >= sideMin && sum > r.best && sum > totalMin))
            continue;
        r.chosen = g;
        r.best = sum;
        // A later step that holds overwrites an earlier one.
        static const int kStep[3][3] = {{4, 15, 8}, {10, 27, 18}, {16, 35, 26}};
        // Example for a leader with trump 90 and side 80: step 1 needs 76, 57 and over 153, step 2
        // needs 82, 69 and over 163, and both hold; step 3 wants a sum over 171, so 170 stays at
        // level 2.
        for (int l = 1; l <= 3; ++l)
            if (t >= trumpMin + kStep[l - 1][0] && s >= sideMin + kStep[l - 1][1] && sum > totalMin + kStep[l - 1][2])
                r.level[g] = l;
    }
    // This kind has no trump strength and is judged by its side value alone. It replaces a trump
    // solo found above only if that solo's sum is below 160.
    const int s7 = side[dkFleischlos];
    if (((s7 >= 60 && leadsFirst) || s7 >= 65) && r.best < 160) {
        r.chosen = dkFleischlos;
        int l = 0;
        if (leadsFirst) {
            for (int step : {70, 80, 90, 100})
                l += s7 >= step;
        } else {
            l = s7 >= 95 ? 2 : s7 >= 85 ? 1 : 0;
        }
        r.level[dkFleischlos] = l;
    }
    return r;
}

// Adds both scores and shrinks the sum for each limit missed. Top 12 and side 9 miss two limits
// each, so 21 * 0.68 gives 14. For a strong hand, weakCount ends up holding the second, stricter
// count.
int CutHandScore(int topScore, int sideScore, int& weakCount) {
    weakCount = 0;
    for (int limit : {15, 13, 11, 9, 7})
        weakCount += topScore < limit;
    for (int limit : {12, 10, 8, 6})
        weakCount += sideScore < limit;
    static const double kWeak[8] = {1, 0.92, 0.84, 0.76, 0.68, 0.6, 0.5, 0.4};
    int score = RoundI((topScore + sideScore) * kWeak[std::min(weakCount, 7)]);
    // A strong hand is cut again by what it lacks, but stays a strong hand.
    if (score >= 27) {
        weakCount = 0;
        for (int limit : {19, 18, 17})
            weakCount += topScore < limit;
        for (int limit : {15, 13})
            weakCount += sideScore < limit;
        static const double kStrong[6] = {1, 0.94, 0.86, 0.78, 0.72, 0.64};
        // The floor of 26 lies just under the 27 that plans level 2. Top 15 and side 12 make 27,
        // miss all five limits and would drop to 17, but come out as 26.
        score = std::max(RoundI(score * kStrong[weakCount]), 26);
    }
    return score;
}

// Fills the seat's plan in two parts: first the score of the hand under the current kind, then a
// trial of the solo kinds, once as soloist and once as defender. The trial changes the shared game
// kind, which is put back at the end.
void EvaluateHand(int seat) {
    if (!trick::ValidSeat(seat, kPlayers))
        return;
    TUseRules use;
    DoppelkopfState& st = DoppelkopfSt();
    gEvalSeat = seat;
    PrepareView(seat);
    const THand h = SeatHand(seat);
    TDoppelkopfSeatPlan& p = st.plans[seat - 1];
    const bool afterDealer = trick::ValidSeat(cg.gs.dealer, kPlayers) && doppelkopf::NextSeat(cg.gs.dealer, 1) == seat;

    // These cards count again in trumpScore below when they are trumps, so the highest trumps
    // weigh double in topScore.
    p.queenTenScore = 4 * CountCard(h, rkQueen, suClubs) + 5 * CountCard(h, rkTen, suHearts);
    p.aceScore = 0;
    for (int i = 1; i <= h.anz; ++i) {
        if (h.k(i).rank != rkAce)
            continue;
        const float v = LeadSafety(h.k(i));
        p.aceScore += v > 0.85f ? 5 : v > 0.75f ? 4 : 0;
    }
    p.voidScore = 0;
    p.shortAceScore = 0;
    for (int suit = 1; suit <= 4; ++suit) {
        const TSuitCount sc = PlainOf(h, suit);
        if (sc.n == 0)
            p.voidScore += 5;
        const int aces = CountCard(h, rkAce, suit);
        // A lone ace gives 1 point, ace and ten 2, ace and king 1, two aces 1.
        if (sc.n == 1 && aces >= 1)
            p.shortAceScore += 1;
        if (sc.n == 2) {
            // The ten of hearts counts here although it is a trump.
            if (aces >= 1 && CountCard(h, rkTen, suit) >= 1)
                p.shortAceScore += 1;
            // A further point for a doubleton that holds an ace: it wins the suit's first round.
            if (aces >= 1)
                p.shortAceScore += 1;
        }
    }
    if (afterDealer && p.voidScore > 0)
        p.voidScore += 2;
    // The first 12 trump points count for nothing. Two tens of hearts, two queens, two jacks and a
    // low trump make 24, which leaves 12 and a trumpScore of 6.
    int trumps = -12;
    for (int i = 1; i <= h.anz; ++i) {
        const TKarte k = h.k(i);
        if (!doppelkopftrumpf(k))
            continue;
        trumps += IsDulle(k) ? 4 : k.rank == rkQueen ? 4 : k.rank == rkJack ? 3 : 2;
    }
    p.trumpScore = RoundI(std::max(trumps, 0) / 2.0);
    p.topScore = p.queenTenScore + p.trumpScore;
    p.sideScore = p.voidScore + p.shortAceScore + p.aceScore;
    p.handScore = CutHandScore(p.topScore, p.sideScore, p.weakCount);
    const int level = SeatLevel(seat);
    // The noise, -2..1 at level 2 and -4..3 at level 1, comes before planLevel is read off, so
    // weaker players also announce too early or too late.
    if (level == 2)
        p.handScore += Random(4) - 2;
    else if (level == 1)
        p.handScore += Random(8) - 4;
    const int s = p.handScore;
    p.planLevel = s >= 56 ? 5 : s >= 48 ? 4 : s >= 40 ? 3 : s >= 27 ? 2 : s >= 23 ? 1 : 0;

    const int before = st.spielart;
    const int leadRule = st.options.soloLeader;
    const bool queensJacks = st.options.queensJacksSolo;
    // Pass 0 rates the hand as soloist and fills chosenSolo and soloistLevel; pass 1 rates it as
    // defender and fills defenderLevel.
    for (int pass = 0; pass <= 1; ++pass) {
        // Who leads a solo: the soloist (rule 1) or the seat after him (rule 3), else the seat after
        // the dealer; a defender never leads under rules 1 and 3.
        gLeadsFirst = afterDealer;
        if (leadRule == 1 || leadRule == 3)
            gLeadsFirst = pass == 0 && leadRule == 1;
        // ChooseSolo holds the same six numbers, so a change here has to be made there as well.
        gSideMin = gLeadsFirst ? 42 : 58;
        gTrumpMin = gLeadsFirst ? 72 : 78;
        gTotalMin = gLeadsFirst ? 145 : 152;
        if (pass == 0) {
            p.chosenSolo = 0;
            std::fill(std::begin(p.soloistLevel), std::end(p.soloistLevel), uint8_t{0});
        } else {
            std::fill(std::begin(p.defenderLevel), std::end(p.defenderLevel), uint8_t{0});
        }
        const THand hand = SeatHand(seat);
        // Indexed by game kind from 1 to 8, entry 0 unused. A kind that is skipped stays at 0 and
        // cannot pass the minimums.
        int trump[9] = {}, side[9] = {};
        for (int g :
             {dkJacksSolo, dkQueensSolo, dkQueensJacksSolo, dkClubsSolo, dkSpadesSolo, dkHeartsSolo, dkDiamondsSolo}) {
            if (g == dkQueensJacksSolo && !queensJacks)
                continue;
            // Must come before both ratings, as they read the trumps of the kind now set.
            SetKind(g);
            trump[g] = TrumpStrength(hand);
            side[g] = SideSuitStrength(hand);
            if (pass == 1)
                StoreDefenderLevel(g, trump[g], side[g]);
        }
        SetKind(dkFleischlos);
        side[dkFleischlos] = SideSuitStrength(hand);
        if (pass == 1) {
            StoreDefenderLevel(dkFleischlos, 0, side[dkFleischlos]);
        } else {
            const TSoloChoice c = ChooseSolo(trump, side, gLeadsFirst, queensJacks);
            p.chosenSolo = c.chosen;
            for (int g = 1; g <= 8; ++g)
                p.soloistLevel[g - 1] = static_cast<uint8_t>(c.level[g]);
        }
        // planLevel was derived for the game without a solo; AIMove takes the solo's own level
        // once its kind is set.
        if (p.chosenSolo > 0)
            p.planLevel = 0;
    }
    // Without this the game would stay in the last kind tried, with its trump table.
    SetKind(before == dkSoloReserved ? dkNormal : before);
    AIDebugNote("Spieler " + std::to_string(seat) + " plant: " +
                    (p.chosenSolo ? doppelkopfsoloname(p.chosenSolo, false)
                                  : std::string("Ansagen bis ") + std::to_string(p.planLevel)) +
                    " (Hand " + std::to_string(p.handScore) + ")",
                seat, p.chosenSolo);
}

bool Signalled(int seat) {
    return trick::ValidSeat(seat, kPlayers) && DoppelkopfSt().parteiflag[seat] != 0;
}
}  // namespace doppelkopfki

// --- The turn ---------------------------------------------------------------------------------------
namespace {
void SubmitCode(int code) {
    cg.SubmitMove(mkAnswer, 0, code, nullptr, false, false);
}

// The wedding needs both copies of the card. The reservation question and the question for its
// kind both ask here, so the two answers agree.
bool HoldsBothClubQueens(int seat) {
    return CountCard(SeatHand(seat), rkQueen, suClubs) >= 2;
}
}  // namespace

namespace doppelkopfki {
// Acts for the seat to move, with at most one move per call: an announcement goes before a card,
// so the card has to wait for a later call.
void AIMove() {
    TUseRules use;
    DoppelkopfState& st = DoppelkopfSt();
    const TPromptRecord& q = cg.gs.prompt;
    const int seat = cg.gs.akspieler;
    if (!trick::ValidSeat(seat, kPlayers))
        return;
    TDoppelkopfSeatPlan& plan = st.plans[seat - 1];
    const bool announceRound = cg.gs.phase == trick::phBeforePlay && q.questionOpen && q.code == kDkAskAnnouncement;
    if (q.playExpected || announceRound) {
        const int kind = st.spielart;
        // In a solo the level stored for this kind and role replaces the plan; in other kinds the
        // level from EvaluateHand stands.
        if (kind >= 1 && kind <= 8)
            plan.planLevel = seat == st.solospieler ? plan.soloistLevel[kind - 1] : plan.defenderLevel[kind - 1];
        const int next = doppelkopfnextansage(seat);
        // Within its deadline only: an announcement the game no longer takes would be asked again.
        const bool announce = next != 0 && plan.planLevel >= next && doppelkopfcanannounce(seat);
        // Answer codes count from 1, so codes[1] is the first answer and needs at least one on
        // offer.
        if (announce && q.answerCount >= 1) {
            AIDebugNote("Spieler " + std::to_string(seat) + ": " + doppelkopfansagetext(seat, true), seat, next);
            SubmitCode(q.codes[1]);
            return;
        }
        if (announceRound) {
            // The value 2 is no button's code: the game takes it as no announcement.
            SubmitCode(2);
            return;
        }
        PlayChosenCard(seat);
        return;
    }
    if (q.questionOpen && q.answerCount >= 1) {
        switch (q.code) {
            case kDkAskSolo:
                if (AnswerOffered(plan.chosenSolo)) {
                    SubmitCode(plan.chosenSolo);
                } else {
                    // No solo planned (a plan lost with an old save): the first offered one, so that
                    // the question does not stay open.
                    ControllerLog("Doppelkopf: Spieler " + std::to_string(seat) + " hat kein Solo geplant (" +
                                  std::to_string(plan.chosenSolo) + ") und wählt das erste");
                    SubmitCode(q.codes[1]);
                }
                return;
            case kDkAskReservation:
                // The evaluation must run before the answer is chosen. plan refers to the entry it
                // fills, and the later questions about kind and solo rely on the same chosenSolo.
                EvaluateHand(seat);
                // The second answer declares a reservation; with just one on offer, min falls back
                // to the first.
                SubmitCode(plan.chosenSolo > 0 || HoldsBothClubQueens(seat) ? q.codes[std::min(2, int(q.answerCount))]
                                                                            : q.codes[1]);
                return;
            case kDkAskReservationKind:
                // A planned solo goes before the wedding when the hand allows both.
                if (plan.chosenSolo > 0)
                    SubmitCode(dkaSolo);
                else if (HoldsBothClubQueens(seat))
                    SubmitCode(dkaHochzeit);
                else
                    SubmitCode(q.codes[1]);
                return;
            default:
                return;
        }
    }
    if (q.takeExpected)
        TakeRandomCard(q.takePile);
}

void OnMove(int kind, int /*a*/, int b) {
    TUseRules use;
    // Only the move's kind and its last value are passed on; the middle value is not used.
    TrumpAIOnMove(kind, b);
}
}  // namespace doppelkopfki
