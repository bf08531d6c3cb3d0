// The Jass computer player: the Weis answers, the trump choice with Schieben, the card play and
// the look-ahead for a match-winning card, which runs on the computer-player worker when the rest
// of the trick is long enough to keep a frame waiting.
#include "games/trick/jasski.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "core/cardnames.h"
#include "core/controller.h"
#include "core/workers.h"
#include "framework/qlxrandom.h"
#include "games/trick/jass.h"
#include "platform/encoding.h"
#include "table/glu.h"

namespace {

constexpr int kPush = 72;  // the answer code of "Schieben"
constexpr int kQuestionWeis = 113;
constexpr int kQuestionMoreWeis = 114;

std::string W(const char* utf8) {
    return plat::W1252(utf8);
}

int Seat() {
    return cg.gs.akspieler;
}

int Level(int seat) {
    return seat >= 1 && seat <= kMaxSeats ? cg.gs.setup[seat].level : 3;
}

const TSpieler& Hand(int seat) {
    return TablePile(seat);
}

int HandCount(int seat) {
    return std::min<int>(Hand(seat).anzahl, kPileSlots);
}

TKarte HandCard(int seat, int i) {
    return Hand(seat).slot(i).karte;
}

void SubmitCard(int index) {
    cg.SubmitMove(mkPlayCard, 0, index, nullptr, false, false);
}

void SubmitAnswer(int code) {
    cg.SubmitMove(mkAnswer, 0, code, nullptr, false, false);
}

// Teams are seats of equal parity, 1 with 3 and 2 with 4. The remainder may be negative, as in 1 -
// 4, which is why it is compared with 0 and not with 1.
bool Teammates(int a, int b) {
    return (a - b) % 2 == 0;
}

int SeatDown(int a) {
    return a == 1 ? kJassPlayers : a - 1;
}

jass::TJassGame GameOf(const TJassAISearchCards& cards) {
    return jass::TJassGame{cards.trumpType, cards.tricksDone};
}

int PointsOf(const TJassAISearchCards& cards, TKarte card) {
    if (card.suit < 1 || card.suit > 4 || card.rank < 1 || card.rank > 13)
        return 0;
    return cards.points[card.suit][card.rank];
}

// A random legal card, as a beginner plays: tried from a random place of the hand onwards.
void PlayRandomLegal(const char* trace) {
    const int seat = Seat();
    const int n = HandCount(seat);
    if (n <= 0)
        return;
    const int r = Random(100);
    // The walk visits each place once: with five cards and r = 97 it tries 4, 5, 1, 2, 3. If none
    // is legal, no move is submitted.
    for (int k = 1; k <= n; ++k) {
        const int i = (r + k) % n + 1;
        if (JassIsLegal(HandCard(seat, i))) {
            JassAITrace(W(trace) + CardName(HandCard(seat, i)));
            SubmitCard(i);
            return;
        }
    }
}

// Among the seat on turn's legal cards (pass 1 the non-trumps only, pass 2 all of them) that pass
// `want`, the first with the fewest (or with `most`, the most) points; −1 when none. `pass`
// receives the pass that found it.
template <typename Want>
int PickByPoints(bool most, Want want, int* pass = nullptr) {
    const int seat = Seat();
    // A trump is considered only when no other card qualifies, so trumps are spared even where one
    // would fit the point order better.
    for (int p = 1; p <= 2; ++p) {
        int best = -1, bestPoints = 0;
        for (int i = 1; i <= HandCount(seat); ++i) {
            const TKarte c = HandCard(seat, i);
            if (!JassIsLegal(c) || (p == 1 && JassIsTrump(c)) || !want(c))
                continue;
            const int pts = JassCardPoints(c);
            if (best == -1 || (most ? pts > bestPoints : pts < bestPoints)) {
                best = i;
                bestPoints = pts;
            }
        }
        if (best != -1) {
            if (pass)
                *pass = p - 1;
            return best;
        }
    }
    return -1;
}

// --- The look-ahead on the worker -----------------------------------------------------------------
// The worker gets its own copy of the cards; the main thread takes the values up when the copy of
// the table it makes then is the same, so the card chosen is the one the immediate search gives.
struct TJassAIJob {
    // The main thread fills cards before posting, the worker then writes values and calls, and the
    // main thread reads the values only once done is set. That order is what lets the fields go
    // without a lock.
    TJassAISearchCards cards;
    std::vector<int> values;
    long calls = 0;
    std::atomic<bool> done{false};
};
// At most one search is waited for; null means none. The posted function shares ownership, so
// dropping this pointer does not free a job the worker is still using.
std::shared_ptr<TJassAIJob> gJob;

// The rest of the trick is worth handing to the worker when its tree has more leaves than this.
constexpr long kImmediateLeaves = 100;

long Leaves(const TJassAISearchCards& cards) {
    // Multiplies the legal cards of the seat on turn by the full hand of each seat still to play,
    // an upper bound since legality is ignored there. Leading with nine cards all round gives 9 *
    // 9 * 9 * 9 = 6561; a third player with five legal cards and nine in the last hand gives 45,
    // which stays on the main thread.
    long leaves = 0;
    for (uint8_t legal : cards.rootLegal)
        leaves += legal ? 1 : 0;
    int s = cards.seatOnTurn;
    for (size_t k = cards.trick.size() + 1; k < 4; ++k) {
        s = SeatDown(s);
        leaves *= std::max<long>(1, static_cast<long>(cards.hands[s].size()));
    }
    return leaves;
}

// The look-ahead's values for the seat on turn: at once, or from the worker. False while the
// worker is still searching (then nothing is decided this frame).
bool LookAheadValues(std::vector<int>& values) {
    TJassAISearchCards cards = JassAISearchCardsNow();
    if (gJob) {
        // The acquire pairs with the worker's release store: once done reads true, the values
        // written before it are visible here.
        if (!gJob->done.load(std::memory_order_acquire))
            return false;
        // The job is taken out before the comparison, so a result for another table is dropped and
        // the code below starts a fresh search.
        const std::shared_ptr<TJassAIJob> job = std::move(gJob);
        gJob.reset();
        if (job->cards == cards) {
            values = job->values;
            return true;
        }
    }
    TAIThread* worker = cg.aiThread;
    // Without a running worker, or with a small tree, the search is done at once below. The same
    // happens when Post refuses the job, since gJob is set only on success.
    if (worker && !worker->Terminated() && Leaves(cards) > kImmediateLeaves) {
        auto job = std::make_shared<TJassAIJob>();
        job->cards = cards;
        if (worker->Post([job] {
                job->values = JassAIRootValues(job->cards, job->calls);
                job->done.store(true, std::memory_order_release);
            })) {
            gJob = job;
            return false;
        }
    }
    long calls = 0;
    values = JassAIRootValues(std::move(cards), calls);
    return true;
}

}  // namespace

// --- The copy the look-ahead reads ----------------------------------------------------------------
TJassAISearchCards JassAISearchCardsNow() {
    const JassState& st = JassSt();
    TJassAISearchCards c;
    c.seatOnTurn = Seat();
    c.trumpType = st.trumpType;
    c.tricksDone = st.tricksDone;
    // Points are worked out here for each suit and rank, so the search can look them up in the
    // copy instead of asking the live game from the worker.
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank)
            c.points[suit][rank] = JassCardPoints(makek(rank, suit));
    c.stoeckOption = st.options.stoeck;
    // All four hands are copied, so the search knows the other seats' actual cards and does not
    // estimate them.
    for (int seat = 1; seat <= kJassPlayers; ++seat) {
        for (int suit = 1; suit <= 4; ++suit)
            c.stoeck[seat][suit] = st.stoeck[seat][suit];
        for (int i = 1; i <= HandCount(seat); ++i)
            c.hands[seat].push_back(HandCard(seat, i));
    }
    for (int i = 1; i <= st.trick.anz; ++i)
        c.trick.push_back(st.trick.k(i));
    if (c.seatOnTurn >= 1 && c.seatOnTurn <= kJassPlayers)
        for (const TKarte& k : c.hands[c.seatOnTurn])
            c.rootLegal.push_back(JassIsLegal(k) ? 1 : 0);
    return c;
}

TKarte JassAIWinner(const TJassAISearchCards& cards) {
    return jass::TrickWinner(cards.trick, GameOf(cards));
}

bool JassAIMayPlay(const TJassAISearchCards& cards, TKarte card, const std::vector<TKarte>& holdings) {
    return jass::MayPlay(card, cards.trick, holdings, GameOf(cards));
}

std::vector<TKarte> JassAILegalOf(const TJassAISearchCards& cards, int s) {
    const std::vector<TKarte>& hand = cards.hands[s];
    std::vector<TKarte> out;
    for (const TKarte& k : hand)
        if (JassAIMayPlay(cards, k, hand))
            out.push_back(k);
    return out.empty() ? hand : out;
}

// Plays out the rest of one trick by minimax. s is the seat that played last; the next seat down
// tries its legal cards, teammates of the seat on turn keeping the highest value and opponents the
// lowest. If the partner plays last and can reach 14 or 25, the value is 25; an opponent playing
// last who can take the trick brings it to 0.
int JassAISearch(TJassAISearchCards& cards, int s, long& calls) {
    ++calls;
    if (cards.trick.size() >= 4) {
        const TKarte w = JassAIWinner(cards);
        if (!Teammates(w.hi, cards.seatOnTurn))
            return 0;
        int sum = 0;
        for (const TKarte& k : cards.trick)
            sum += PointsOf(cards, k);
        return sum;
    }
    s = SeatDown(s);
    const bool maximize = Teammates(s, cards.seatOnTurn);
    int kept = maximize ? -9999 : 9999;
    for (TKarte c : JassAILegalOf(cards, s)) {
        c.hi = static_cast<uint16_t>(s);
        cards.trick.push_back(c);
        int v = JassAISearch(cards, s, calls);
        // A queen or king whose partner card the seat played earlier brings its Stöck.
        if (maximize && cards.stoeckOption && (c.rank == rkQueen || c.rank == rkKing) && cards.stoeck[s][c.suit] == 1)
            v += 20;
        kept = maximize ? std::max(kept, v) : std::min(kept, v);
        // Taking the card back restores the trick for the next one. The hands need no change, as
        // each seat plays once in a trick.
        cards.trick.pop_back();
    }
    return kept;
}

// Gives one value per card in hand order, with -1 for a card that may not be played, so an index
// here is the card's place less one. It works on its own copy of the cards, which lets
// LookAheadValues run it on either thread.
std::vector<int> JassAIRootValues(TJassAISearchCards cards, long& calls) {
    const int seat = cards.seatOnTurn;
    std::vector<int> values;
    if (seat < 1 || seat > kJassPlayers)
        return values;
    const std::vector<TKarte> hand = cards.hands[seat];
    for (size_t i = 0; i < hand.size(); ++i) {
        if (i >= cards.rootLegal.size() || !cards.rootLegal[i]) {
            values.push_back(-1);
            continue;
        }
        TKarte c = hand[i];
        c.hi = static_cast<uint16_t>(seat);
        cards.trick.push_back(c);
        values.push_back(JassAISearch(cards, seat, calls));
        cards.trick.pop_back();
    }
    return values;
}

// --- Small questions about the table --------------------------------------------------------------
int JassAIPartner() {
    return JassSeatDown(Seat(), 2);
}

bool JassAISameTeam(int seat) {
    return seat == Seat() || seat == JassAIPartner();
}

bool JassAIPlaysLast() {
    return JassSt().trick.anz >= 3;
}

bool JassAIPartnerLeads() {
    const TKarte w = JassTrickWinnerCard();
    return w.rank != 0 && w.hi == JassAIPartner();
}

int JassAITrickPoints() {
    return JassHandPoints(JassSt().trick);
}

int JassAISuitCount(int seat, int suit) {
    int n = 0;
    for (int i = 1; i <= HandCount(seat); ++i)
        if (HandCard(seat, i).suit == suit)
            ++n;
    return n;
}

void JassAITrace(const std::string& text) {
    const std::string line = "Spieler " + std::to_string(Seat()) + " " + text;
    if (JassAIServices().Trace)
        JassAIServices().Trace(line);
    else
        AIDebugNote(line, Seat(), 0);
}

TJassAIServices& JassAIServices() {
    static TJassAIServices services;
    return services;
}

bool JassAICanStillTake(int seat) {
    const JassState& st = JassSt();
    if (seat != Seat() && JassAIPlaysLast())
        return false;
    for (int i = 1; i <= st.trick.anz; ++i)
        if (st.trick.k(i).hi == seat)
            return false;
    JassAITrace(W(" guckt ob der nachfolgende Spieler ") + std::to_string(seat) + W(" den Stich noch holen könnte."));
    THand legal;
    // The seat's legal cards are taken as if it played next and tested against the trick as it
    // lies now; the card the seat on turn is about to add is not considered.
    JassLegalCardsOf(seat, st.trick.anz + 1, legal);
    for (int i = 1; i <= legal.anz; ++i)
        if (JassWouldWinTrick(legal.k(i))) {
            JassAITrace(W("merkt das der Stich durch: ") + CardName(legal.k(i)) + W(" an Spieler: ") +
                        std::to_string(seat) + W(" gehen könnte."));
            return true;
        }
    return false;
}

// --- Trump choice ---------------------------------------------------------------------------------
int JassAIChooseTrump(int seat, bool mayPush) {
    // Picks the longest suit and, if pushing is allowed, compares it with the partner's. The
    // partner's hand is judged by the same function with mayPush false, which returns before the
    // comparison and so ends the recursion after one step.
    JassAITrace(mayPush ? W("muss sich überlegen welchen Trumpf er spielt...")
                        : W("guckt nach ob sein Mitspieler mehr Trümpfe hat."));
    int count[5] = {};
    int highest = 0, choice = 1;
    for (int suit = 1; suit <= 4; ++suit) {
        count[suit] = JassAISuitCount(seat, suit);
        if (count[suit] > highest) {
            highest = count[suit];
            choice = suit;
        }
    }
    int candidates = 0;
    for (int suit = 1; suit <= 4; ++suit)
        candidates += count[suit] == highest ? 1 : 0;
    if (candidates > 1 && mayPush)
        JassAITrace(W("hat mehrere Farben mit gleicher Kartenzahl und sucht nach hohen Trümpfen."));
    // The nine and the jack are the highest trumps: the suit of the last one met wins.
    for (int i = 1; i <= HandCount(seat); ++i) {
        const TKarte c = HandCard(seat, i);
        // Only the longest suits compete: with suits 2 and 4 at three cards each, a nine of 2 at
        // place 3 and a jack of 4 at place 7, the choice is 4.
        if ((c.rank == rkNine || c.rank == rkJack) && c.suit >= 1 && c.suit <= 4 && count[c.suit] == highest)
            choice = c.suit;
    }
    if (!mayPush)
        return choice;
    JassAITrace(W(" entscheidet sich für die Trumpffarbe ") + CardNameTables().Suit(DeckStyle(), choice) + ".");
    const int partner = JassSeatDown(seat, 2);
    const int theirs = JassAIChooseTrump(partner, false);
    const int theirCount = JassAISuitCount(partner, theirs);
    JassAITrace(W(" merkt der hätte Partner ") + std::to_string(partner) + W(" hat ") + std::to_string(theirCount) +
                W(" Trümpfe."));
    // The partner must hold more, not just as many: four against five pushes, four against four
    // keeps the seat's own suit. The answer -1 means push.
    if (theirCount > highest) {
        JassAITrace(W(" entscheidet sich zu schieben."));
        return -1;
    }
    return choice;
}

// --- The match-winning card -----------------------------------------------------------------------
int JassAIWinningCardOf(const std::vector<int>& values) {
    const JassState& st = JassSt();
    const int seat = Seat();
    int best = 0, bestValue = -1;
    // Equal values go to the later card, and -1 entries are passed over: -1, 14, 25, 25 gives
    // place 4. Places count from 1, so a best of 0 means no card.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] >= 0 && values[i] >= bestValue) {
            best = static_cast<int>(i) + 1;
            bestValue = values[i];
        }
    if (best == 0 || st.options.target <= 0)
        return 0;
    // Stöck the team has earned in this trick and that is not booked yet.
    int stoeck = 0;
    for (int i = 1; i <= st.trick.anz; ++i) {
        const TKarte c = st.trick.k(i);
        if (c.hi >= 1 && c.hi <= kJassPlayers && c.suit >= 1 && c.suit <= 4 && JassAISameTeam(c.hi) &&
            st.stoeck[c.hi][c.suit] == 2 && st.stoeckPending[c.hi] == 20)
            stoeck += 20;
    }
    // The team's announced Weis, when it is not below the other team's highest.
    int weis = 0;
    // Weis joins the forecast during the first trick only. The seats one and three down are the
    // opponents, and on a tie the team's own Weis still counts.
    if (st.tricksDone == 0) {
        const int partner = JassAIPartner();
        const int ours = std::max(st.weisValue[seat], st.weisValue[partner]);
        const int theirs = std::max(st.weisValue[JassSeatDown(seat, 1)], st.weisValue[JassSeatDown(seat, 3)]);
        if (ours >= theirs)
            weis = st.weisValue[seat] + st.weisValue[partner];
    }
    const int total = JassTeamTotal(seat);
    // The forecast must reach the target: with 960 points, a trick worth 25 and 20 for Stöck, 1005
    // passes a target of 1000. Without the Stöck, 985 does not, and AIMove falls back to the
    // normal card play.
    if (total + bestValue + stoeck + weis < st.options.target)
        return 0;
    JassAITrace(W("HAT EINE KARTE GEFUNDEN MIT DER ER DIE PARTIE GEWINNEN KANN (EVT. MIT HILFE SEINES PARTNERS) UND "
                  "SPIELT DIESE KARTE."));
    JassAITrace(W("- Karte: ") + CardName(HandCard(seat, best)) + W(" als ") + std::to_string(st.trick.anz + 1) +
                W("te Karte des Stichs Nr.") + std::to_string(st.tricksDone + 1));
    JassAITrace(W("- Gesamtpunkte aktuell: ") + std::to_string(total));
    JassAITrace(W("- Geplante Punkte des Stichs: ") + std::to_string(bestValue));
    JassAITrace(W("- Potent. Weispunkte: ") + std::to_string(weis));
    JassAITrace(W("- Potent. Stöckpunkte: ") + std::to_string(stoeck));
    return best;
}

int JassAIFindWinningCard() {
    // Without a target no card wins the match.
    if (JassSt().options.target <= 0)
        return 0;
    long calls = 0;
    return JassAIWinningCardOf(JassAIRootValues(JassAISearchCardsNow(), calls));
}

// --- Card play ------------------------------------------------------------------------------------
int JassAICheapestWinner() {
    return PickByPoints(false, [](TKarte c) { return JassWouldWinTrick(c); });
}

int spieleWertlosePassendeKarte() {
    return PickByPoints(false, [](TKarte) { return true; });
}

void JassAIPlayCard() {
    const JassState& st = JassSt();
    const int seat = Seat();
    JassAITrace(W("muss mitspielen und eine Karte wählen..."));
    if (st.trick.anz > 0) {
        const bool partnerLeads = JassAIPartnerLeads();
        const bool last = JassAIPlaysLast();
        // Only two seats can still follow, the opponent next down and then the partner; the seat
        // three down has played once the trick holds a card.
        const bool next = JassAICanStillTake(JassSeatDown(seat, 1));
        const bool partner = JassAICanStillTake(JassSeatDown(seat, 2));
        // True when the points are not expected to stay with the team. It is false when the
        // partner leads and the next opponent cannot take the trick, or when that opponent cannot
        // but the partner still can; then the seat adds a card rich in points instead.
        if ((!partnerLeads || !last) && (!partnerLeads || next) && (next || !partner)) {
            const int points = JassAITrickPoints();
            JassAITrace(W("überlegt den Stich zu holen. Im Topf sind ") + std::to_string(points));
            // The seat tries to win only as the last player and only for points; otherwise, or
            // without a winning card, it gives its cheapest legal card.
            if (points > 0 && last) {
                JassAITrace(W("sucht Karte zum stechen..."));
                const int c = JassAICheapestWinner();
                if (c != -1) {
                    JassAITrace(W("sucht die billigste Karte um den Stich zu holen, die ") +
                                CardName(HandCard(seat, c)) + ".");
                    SubmitCard(c);
                    return;
                }
                JassAITrace(W("findet nix zum stechen!"));
            }
            const int c = spieleWertlosePassendeKarte();
            if (c != -1) {
                JassAITrace(W("sucht die wertloseste Karte weil er den Stich nicht mehr haben will oder der Stich "
                              "verloren geht, die ") +
                            CardName(HandCard(seat, c)) + W(". Punkte: ") +
                            std::to_string(JassCardPoints(HandCard(seat, c))));
                SubmitCard(c);
                return;
            }
        } else {
            JassAITrace(next || !partner
                            ? W("merkt, dass der Stich nicht mehr verloren geht und sucht eine dicke Karte um "
                                "reinzubuttern.")
                            : W("erwartet dass der Mitspieler sticht, der Gegner aber keine Chance mehr hat und sucht "
                                "eine dicke Karte."));
            int pass = 0;
            // The non-trumps are searched first here too, so a worthless plain card goes before a
            // valuable trump.
            const int c = PickByPoints(true, [](TKarte) { return true; }, &pass);
            if (c != -1) {
                JassAITrace(W("sucht als größte passende Karte die ") + CardName(HandCard(seat, c)) +
                            W(". Suchläufe: ") + std::to_string(pass) + W(" Punkte: ") +
                            std::to_string(JassCardPoints(HandCard(seat, c))));
                SubmitCard(c);
                return;
            }
            JassAITrace(W("findet keine Karte zum reinbuttern!"));
        }
    }
    // A seat that leads the trick comes straight here: with no card on the table it plays a random
    // legal one.
    PlayRandomLegal("spielt zufällig eine passende Karte die ");
}

// --- The turn -------------------------------------------------------------------------------------
namespace jasski {
// Makes at most one move per call and counts on being called again. An open question is dealt with
// before any card is thought of, and a return without a submit leaves the decision to a later
// call.
void AIMove() {
    const TPromptRecord& q = cg.gs.prompt;
    const int seat = Seat();
    if (seat < 1 || seat > kJassPlayers)
        return;
    const int n = std::min<int>(q.answerCount, 8);
    if (q.questionOpen && n >= 1) {
        // The Weis lists begin with the highest kind: the seat announces or shows its best.
        if (q.code == kQuestionWeis || q.code == kQuestionMoreWeis) {
            SubmitAnswer(q.codes[1]);
            return;
        }
        // The game choice takes a while: about one frame in twenty.
        if (RandomReal() > 0.95) {
            const bool mayPush = q.codes[n] == kPush;
            const int t = JassAIChooseTrump(seat, mayPush);
            SubmitAnswer(t == -1 ? (mayPush ? kPush : 1) : t);
        }
        return;
    }
    if (!q.playExpected)
        return;
    // A level 1 seat plays at random in about three turns of ten; seat 3 is left out.
    if (Level(seat) == 1 && seat != 3 && RandomReal() < 0.3) {
        PlayRandomLegal("ist Anfänger und spielt zufällig eine passende Karte die ");
        return;
    }
    int c = 0;
    // Seat 3 looks for the match-winning card at every level.
    if ((Level(seat) == 3 || seat == 3) && JassSt().options.target > 0) {
        std::vector<int> values;
        if (!LookAheadValues(values))
            return;
        c = JassAIWinningCardOf(values);
    }
    if (c >= 1) {
        SubmitCard(c);
        return;
    }
    JassAIPlayCard();
}

void Reset() {
    // A search still running finishes in its own copy, and its result is no longer collected.
    gJob.reset();
}
}  // namespace jasski
