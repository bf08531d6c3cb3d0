// Hearts' computer players: the rookie plays its first legal card, the normal player follows a
// fixed list of rules over the current trick, and the pro player, when it leads with seven cards
// or fewer, plays out the rest of the round over every seat's real hand for each card it may lead.
// All three pass alike.
#include <algorithm>
#include <atomic>

#include "core/cardnames.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/workers.h"
#include "games/family/family.h"
#include "games/family/hearts.h"
#include "games/family/hearts_rulebook.h"
#include "table/glu.h"

namespace {
// Rank value by rank code 1..13: seven to nine 7 to 9, jack 11, queen 12, king 13, ten 10, ace 14,
// two to six 2 to 6.
int RankValue(TKarte c) {
    static const int kValue[15] = {0, 7, 8, 9, 11, 12, 13, 10, 14, 2, 3, 4, 5, 6, 15};
    return c.rank <= 14 ? kValue[c.rank] : 0;
}
int SuitValue(TKarte c) {
    static const int kValue[5] = {0, 0, 3, 2, 1};  // clubs, spades, hearts, diamonds
    return c.suit <= 4 ? kValue[c.suit] : 0;
}
using hearts::IsQueenOfSpades;
bool Ascending(TKarte a, TKarte b) {
    return HeartsKey(a) < HeartsKey(b);
}
bool Descending(TKarte a, TKarte b) {
    return HeartsKey(a) > HeartsKey(b);
}
std::string Name(TKarte c) {
    return CardName(c);
}
std::string SuitText(int suit) {
    switch (suit) {
        case suClubs:
            return "Clubs";
        case suSpades:
            return "Spades";
        case suHearts:
            return "Hearts";
        case suDiamonds:
            return "Diamonds";
        default:
            return "Unbekannte Farbe!";
    }
}
// A seat's spoken mood comment: the mood and the range of emotion codes.
void Comment(int seat, int mood, int from, int to) {
    if (FamilyServices().SayMoodComment)
        FamilyServices().SayMoodComment(seat, 0, mood, from, to);
}
// The slots are read in pile order, so the first element is the card that was led; ChooseCard
// relies on this for the suit to follow.
std::vector<TKarte> Middle() {
    std::vector<TKarte> v;
    for (int i = 1; i <= FamilyPileCount(kHeartsMiddle); ++i)
        v.push_back(TablePile(kHeartsMiddle).slot(i).karte);
    return v;
}
int MiddlePoints() {
    int n = 0;
    for (TKarte c : Middle())
        n += HeartsCardPoints(c);
    return n;
}
// Expects a list already sorted by preference. The queen of spades is returned only when it is the
// sole card, and an empty list gives a blank card.
TKarte FirstNotQueen(const std::vector<TKarte>& list) {
    if (list.size() >= 2 && IsQueenOfSpades(list[0]))
        return list[1];
    return list.empty() ? TKarte{} : list[0];
}
}  // namespace

// Ranks span 2 to 14 but a suit step is only 10, so neighbouring suits overlap: the ace of hearts
// is 14 + 20 = 34 and beats the two of spades, 2 + 30 = 32. Equal keys occur too, the ace of clubs
// and the four of diamonds both giving 14, which is why the callers use a stable sort to keep hand
// order between them.
int HeartsKey(TKarte c) {
    return RankValue(c) + 10 * SuitValue(c);
}

// Puts spades before other suits, and spades below the queen before queen, king and ace, each
// group from high to low. Five, jack, queen and king of spades come out as jack, five, king,
// queen.
bool HeartsSpadeOrder(TKarte p, TKarte q) {
    const bool ps = p.suit == suSpades, qs = q.suit == suSpades;
    if (ps != qs)
        return ps;
    if (ps && qs) {
        const bool pLow = RankValue(p) < 12, qLow = RankValue(q) < 12;
        if (pLow != qLow)
            return pLow;
    }
    return Descending(p, q);
}

// The order for getting rid of cards when the led suit cannot be followed: queen, ace and king of
// spades, then hearts, then the rest, with ties inside a group settled by the higher key.
bool HeartsDiscardOrder(TKarte p, TKarte q) {
    auto group = [](TKarte c) {
        if (IsQueenOfSpades(c))
            return 0;
        if (c.suit == suSpades && c.rank == rkAce)
            return 1;
        if (c.suit == suSpades && c.rank == rkKing)
            return 2;
        return c.suit == suHearts ? 3 : 4;
    };
    if (group(p) != group(q))
        return group(p) < group(q);
    return Descending(p, q);
}

// --- Players --------------------------------------------------------------------------------------
THeartsAIPlayer::THeartsAIPlayer(int32_t seat) : TAIPlayer(seat, false) {}

// Keeps the order of the legal hand. The `hi` of each card is what the choosing methods return, so
// sorting the list does not lose the position to play.
std::vector<TKarte> THeartsAIPlayer::LegalList() const {
    THand legal;
    HeartsLegalCards(Seat(), 0, legal);
    std::vector<TKarte> v;
    for (int i = 1; i <= legal.anz; ++i) {
        v.push_back(legal.k(i));
        Log("could play card: " + Name(legal.k(i)));
    }
    return v;
}

int THeartsAIPlayer::ChooseCard() {
    const std::vector<TKarte> list = LegalList();
    return list.empty() ? 1 : list[0].hi;
}

// The queen, king and ace of spades go first. Free places are filled by a suit held with a single
// card, to become void in it, and otherwise by the highest key. The cards are added to `pass`
// without clearing it, so the caller must hand in an empty one.
void THeartsAIPlayer::ChoosePass(THand& pass) const {
    std::vector<TKarte> give, rest;
    const TSpieler& hand = TablePile(Seat());
    for (int i = 1; i <= hand.anzahl; ++i) {
        TKarte c = hand.slot(i).karte;
        c.hi = static_cast<uint16_t>(i);
        const bool highSpade = c.suit == suSpades && (c.rank == rkQueen || c.rank == rkKing || c.rank == rkAce);
        (highSpade ? give : rest).push_back(c);
    }
    while (give.size() < 3 && !rest.empty()) {
        // The index in `rest` of the only card of a suit, or -1 when the suit is missing or held
        // more than once. It is counted again on every round because each given card changes
        // `rest`.
        auto only = [&](int suit) {
            int n = 0, at = -1;
            for (size_t i = 0; i < rest.size(); ++i)
                if (rest[i].suit == suit) {
                    ++n;
                    at = static_cast<int>(i);
                }
            return n == 1 ? at : -1;
        };
        int at = only(suClubs);
        if (at >= 0) {
            Log("found only one club and tries to get rid of it");
        } else if ((at = only(suDiamonds)) >= 0) {
            Log("found only one diamond and tries to get rid of it");
        } else if ((at = only(suHearts)) >= 0) {
            Log("found only one heart and tries to get rid of it");
        } else {
            // After sorting, the last card has the highest key; a jack of spades, 41, goes before
            // an ace of hearts, 34.
            std::stable_sort(rest.begin(), rest.end(), Ascending);
            at = static_cast<int>(rest.size()) - 1;
        }
        give.push_back(rest[static_cast<size_t>(at)]);
        rest.erase(rest.begin() + at);
    }
    for (size_t i = 0; i < give.size() && i < 3; ++i) {
        Log("schiebt " + Name(give[i]));
        handaddk(pass, give[i]);
    }
}

// Splits into four cases: leading, a trick without points, following into a trick with points, and
// discarding into one. Each sorts the legal list for its purpose and returns the hand position
// kept in `hi`.
int THeartsProAIPlayer::ChooseCard() {
    std::vector<TKarte> list = LegalList();
    if (list.empty())
        return 1;
    auto play = [&](TKarte c) {
        Log("spielt Karte: " + Name(c));
        return static_cast<int>(c.hi);
    };
    const std::vector<TKarte> middle = Middle();
    if (middle.empty()) {
        Log("spielt an mit der niedrigsten gültigen Karte die nicht Pik Dame ist");
        // The lowest key is not always the lowest rank: the two of diamonds, 12, is led before the
        // king of clubs, 13.
        std::stable_sort(list.begin(), list.end(), Ascending);
        return play(FirstNotQueen(list));
    }
    const int led = middle[0].suit;
    const bool follows = std::any_of(list.begin(), list.end(), [&](TKarte c) { return c.suit == led; });
    // A led heart is a point already, so in this branch the led suit is clubs, spades or diamonds.
    if (MiddlePoints() == 0) {
        Log("bedient werden muss: " + SuitText(led));
        if (follows) {
            std::stable_sort(list.begin(), list.end(), Descending);
            if (led == suSpades) {
                const bool queen = std::any_of(list.begin(), list.end(), IsQueenOfSpades);
                const bool highSpade = std::any_of(middle.begin(), middle.end(), [](TKarte c) {
                    return c.suit == suSpades && (c.rank == rkKing || c.rank == rkAce);
                });
                // A king or ace already in a spade trick outranks the queen, so she can go without
                // taking it.
                if (queen && highSpade) {
                    Log("sieht das die Pik Dame abgeworfen werden kann.");
                    return play(*std::find_if(list.begin(), list.end(), IsQueenOfSpades));
                }
                // While others still have to play, spades below the queen come first, so the
                // queen, king or ace is played only when no lower spade is held.
                if (middle.size() != 3) {
                    Log("hat Angst die Dame zu spielen, weil noch jemand Pik spielen muss und bedient deshalb mit "
                        "niedrigem Pik.");
                    std::stable_sort(list.begin(), list.end(), HeartsSpadeOrder);
                    return play(list[0]);
                }
                // This seat plays last, and a king or ace in the trick was dealt with above, so
                // the queen would win her own 13 points; the next lower spade goes instead if
                // there is one.
                if (IsQueenOfSpades(list[0]) && list.size() > 1)
                    return play(list[1]);
                if (IsQueenOfSpades(list[0]))
                    Comment(Seat(), 70, -2, -3);
                return play(list[0]);
            }
            Log("versucht eine hohe Karte loszuwerden!");
            return play(list[0]);
        }
        Log("hat die Farbe nicht und will ein Herz loswerden!");
        std::stable_sort(list.begin(), list.end(), HeartsDiscardOrder);
        if (IsQueenOfSpades(list[0]))
            Comment(Seat(), 90, 0, 3);
        else
            Comment(Seat(), 70, 2, 1);
        return play(list[0]);
    }
    if (follows) {
        // The card to stay under: the highest of the led suit so far. Discards are left out since
        // they cannot win, and rank 0 marks that none has been found yet.
        TKarte high{};
        for (TKarte c : middle)
            if (c.suit == led && (high.rank == 0 || RankValue(c) > RankValue(high)))
                high = c;
        std::stable_sort(list.begin(), list.end(), Descending);
        TKarte choice = list[0];
        for (size_t i = 0; i < list.size(); ++i) {
            const TKarte c = list[i];
            if (c.suit == high.suit && RankValue(c) >= RankValue(high)) {
                if (middle.size() == 3) {
                    Log("muss den Stich nehmen und tut dies mit der höchsten Stichkarte aber versucht die Pik Dame "
                        "zu meiden!");
                    Comment(Seat(), 70, -1, -1);
                    return play(FirstNotQueen(list));
                }
                Log("spielt eine niedrige Karte und hofft noch geschlagen zu werden!");
                std::stable_sort(list.begin(), list.end(), Ascending);
                choice = list[0];
            } else {
                // A card below `high` cannot win the trick. On the first pass the list runs from
                // high to low, so when all legal cards lie below it the highest goes: a queen of
                // spades drops under a king.
                Log("spielt eine hohe Karte die den Stich nicht holt!");
                return play(c);
            }
        }
        return play(choice);
    }
    Log("hat die angespielte Farbe nicht und versucht eine Strafkarte loszuwerden!");
    std::stable_sort(list.begin(), list.end(), HeartsDiscardOrder);
    return play(list[0]);
}

namespace {
// The hands of a simulation, copied whole at every branch: small and without allocation.
struct TSimHands {
    TKarte c[5][13];
    int n[5];
};

// Plays one trick on `h`, then branches over every card the winner could lead next, each on its
// own copy. The points of all branches are summed in `totals`, not averaged. `lead` serves only to
// name the suit: the leader, too, plays its first card of it, so two leads of the same suit score
// alike.
void Simulate(TSimHands& h, int leader, int lead, long& tricks, long totals[5]) {
    if (leader < 1 || leader > kHeartsSeats || lead < 0 || lead >= h.n[leader])
        return;
    const int suit = h.c[leader][lead].suit;
    TKarte best{};
    int winner = leader, points = 0;
    for (int k = 0; k < kHeartsSeats; ++k) {
        // Goes round the table from the leader: leader 3 gives 3, 4, 1, 2.
        const int s = (leader - 1 + k) % kHeartsSeats + 1;
        if (h.n[s] == 0)
            continue;
        int at = 0;
        while (at < h.n[s] && h.c[s][at].suit != suit)
            ++at;
        // Without the led suit the seat plays whatever card lies first.
        if (at == h.n[s])
            at = 0;
        const TKarte c = h.c[s][at];
        // Closing the gap keeps the remaining cards in order, on which the choice of the first
        // matching card depends.
        for (int i = at; i + 1 < h.n[s]; ++i)
            h.c[s][i] = h.c[s][i + 1];
        --h.n[s];
        points += HeartsCardPoints(c);
        if (c.suit == suit && (best.rank == 0 || hearts::Beats(c, best))) {
            best = c;
            winner = s;
        }
    }
    ++tricks;
    totals[winner] += points;
    // A winner with no cards left ends the branch. The copy is needed because each call takes
    // cards out of the hands it is given.
    for (int i = 0; i < h.n[winner]; ++i) {
        TSimHands copy = h;
        Simulate(copy, winner, i, tricks, totals);
    }
}
}  // namespace

void HeartsSimulateTrick(std::vector<TKarte> lists[5], int leader, int lead, long& tricks, long totals[5]) {
    TSimHands h{};
    for (int s = 1; s <= kHeartsSeats; ++s) {
        h.n[s] = static_cast<int>(std::min<size_t>(lists[s].size(), 13));
        for (int i = 0; i < h.n[s]; ++i)
            h.c[s][i] = lists[s][static_cast<size_t>(i)];
    }
    // Deeper tricks work on copies, so `h` afterwards lacks only the cards of the first trick, and
    // that is what is written back to `lists`.
    Simulate(h, leader, lead, tricks, totals);
    for (int s = 1; s <= kHeartsSeats; ++s)
        lists[s].assign(h.c[s], h.c[s] + h.n[s]);
}

// The candidate leads of one decision simulated on the worker, each on its own copy of the hands
// as they lay when it was asked for.
struct THeartsSimulationJob {
    std::vector<TKarte> lists[5];
    int seat = 0;
    std::vector<int> leads;  // 0-based hand positions
    // Filled by the worker in step with `leads`: entry i of each belongs to lead i.
    std::vector<long> tricks, scores;
    // Hands the results over: the worker stores it last with release order, and the reader must
    // see it true with acquire order before touching `tricks` or `scores`.
    std::atomic<bool> done{false};
};

namespace {
void HandsOnTable(std::vector<TKarte> lists[5]) {
    for (int s = 1; s <= kHeartsSeats; ++s) {
        lists[s].clear();
        for (int i = 1; i <= FamilyPileCount(s); ++i)
            lists[s].push_back(TablePile(s).slot(i).karte);
    }
}
// The order counts as well as the cards, because the leads are hand positions and a re-sorted hand
// would make them point at other cards.
bool SameCards(const std::vector<TKarte>& a, const std::vector<TKarte>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](TKarte x, TKarte y) { return x == y; });
}
}  // namespace

// With `here_` set no new job is posted, and the loop simulates one candidate per turn. A job
// already out from an earlier step is still waited for.
int THeartsUltraProAIPlayer::ChooseCard() {
    here_ = true;
    int card = 0;
    while ((card = ChooseCardStep()) == 0) {
    }
    here_ = false;
    return card;
}

// One candidate's result taken up: its log line and the best so far.
int THeartsUltraProAIPlayer::Candidate(int k, long tricks, long score) {
    tricksPerCandidate.push_back(tricks);
    Log("simulating done for card: " + std::to_string(k) + " score: " + std::to_string(score) +
        " züge: " + std::to_string(tricks));
    // The lowest sum of the seat's own points wins. The comparison is strict, so of equal scores
    // the first candidate stays: 30, 12, 12 picks the second.
    if (bestK_ < 0 || score < bestScore_) {
        bestK_ = k;
        bestScore_ = score;
    }
    return k;
}

// Runs as a small state machine. With `job_` set it waits for the worker; with `next_` at 0 it
// begins a decision, posting a job where possible; otherwise it simulates the candidate at `next_`
// on this thread. `bestK_` counts from 0 and the answer from 1, which leaves 0 free to mean not
// finished.
int THeartsUltraProAIPlayer::ChooseCardStep() {
    const int seat = Seat();
    if (job_) {
        if (!job_->done.load(std::memory_order_acquire))
            return 0;
        // A local reference keeps the results alive while the member is emptied, so a stale job
        // can be replaced by a new one further down in the same call.
        const std::shared_ptr<THeartsSimulationJob> job = std::move(job_);
        job_.reset();
        // The table changed meanwhile (a new round, a loaded game): the decision starts afresh.
        std::vector<TKarte> lists[5];
        HandsOnTable(lists);
        bool same = job->seat == seat && static_cast<int>(job->leads.size()) == candidates_.anz;
        for (int s = 1; s <= kHeartsSeats && same; ++s)
            same = SameCards(lists[s], job->lists[s]);
        next_ = 0;
        if (same) {
            // `bestK_` and the trick list were reset when the job was posted, so the results can
            // be taken up directly, in candidate order.
            for (size_t i = 0; i < job->leads.size(); ++i)
                Candidate(job->leads[i], job->tricks[i], job->scores[i]);
            Log("should play card at index: " + std::to_string(bestK_));
            return bestK_ + 1;
        }
    }
    if (next_ == 0) {
        tricksPerCandidate.clear();
        // The tree grows steeply with the hand: with four equal hands of seven cards one candidate
        // takes 1957 simulated tricks, with eight 13700. Longer hands, and every trick already
        // led, are left to the fixed rules.
        if (FamilyPileCount(kHeartsMiddle) > 0 || FamilyPileCount(seat) > 7)
            return THeartsProAIPlayer::ChooseCard();
        HeartsLegalCards(seat, 0, candidates_);
        bestK_ = -1;
        bestScore_ = 0;
        TAIThread* worker = cg.aiThread;
        if (!here_ && worker && !worker->Terminated() && candidates_.anz > 0) {
            auto job = std::make_shared<THeartsSimulationJob>();
            HandsOnTable(job->lists);
            job->seat = seat;
            for (int i = 1; i <= candidates_.anz; ++i)
                job->leads.push_back(candidates_.k(i).hi - 1);
            // The lambda holds its own reference to the job and uses nothing of the player, so the
            // work can finish even if the player is replaced or destroyed meanwhile.
            const bool posted = worker->Post([job] {
                for (const int k : job->leads) {
                    // Each lead needs fresh lists, since the simulation takes the first trick's
                    // cards out of them.
                    std::vector<TKarte> lists[5];
                    for (int s = 1; s <= kHeartsSeats; ++s)
                        lists[s] = job->lists[s];
                    long totals[5] = {};
                    long tricks = 0;
                    HeartsSimulateTrick(lists, job->seat, k, tricks, totals);
                    job->tricks.push_back(tricks);
                    job->scores.push_back(totals[job->seat]);
                }
                job->done.store(true, std::memory_order_release);
            });
            // When the worker does not accept the job, control falls through to simulating on this
            // thread.
            if (posted) {
                job_ = job;
                return 0;
            }
        }
    }
    // One candidate per call: with three, the first two calls return 0 and the third gives the
    // answer.
    if (next_ < candidates_.anz) {
        const int k = candidates_.k(next_ + 1).hi - 1;
        std::vector<TKarte> lists[5];
        HandsOnTable(lists);
        long totals[5] = {};
        long tricks = 0;
        HeartsSimulateTrick(lists, seat, k, tricks, totals);
        Candidate(k, tricks, totals[seat]);
        ++next_;
        if (next_ < candidates_.anz)
            return 0;
    }
    // Back to 0, so that the next call begins a new decision.
    next_ = 0;
    Log("should play card at index: " + std::to_string(bestK_));
    return bestK_ + 1;
}

// --- The object behind the computer-player interface ----------------------------------------------
THeartsAIImpl::THeartsAIImpl() : TAbstractCardAIImpl("Hearts KI", gtHearts) {
    Log("creating");
    for (int s = 1; s <= kHeartsSeats; ++s)
        Player(s);
    Log("creation done");
}

// Creates the seat's player on demand and keeps ownership. The pointer holds only until the seat's
// level changes or Cleanup runs, so it should be fetched anew for each move.
THeartsAIPlayer* THeartsAIImpl::Player(int seat) {
    if (seat < 1 || seat > kHeartsSeats)
        return nullptr;
    if (players_.size() < kHeartsSeats + 1) {
        players_.resize(kHeartsSeats + 1);
        levels_.assign(kHeartsSeats + 1, 0);
    }
    // A seat's player follows the level set for the seat; a level outside 1 to 3 gets the pro.
    const int level = cg.gs.setup[seat].level;
    auto& p = players_[static_cast<size_t>(seat)];
    // A changed level replaces the player, and a decision it had under way is dropped with it.
    if (!p || levels_[static_cast<size_t>(seat)] != level) {
        if (level == 1)
            p = std::make_unique<THeartsAIPlayer>(seat);
        else if (level == 2)
            p = std::make_unique<THeartsProAIPlayer>(seat);
        else
            p = std::make_unique<THeartsUltraProAIPlayer>(seat);
        levels_[static_cast<size_t>(seat)] = level;
    }
    return p.get();
}

// Emptying both lists is enough for a restart, as Player sizes and fills them again on the next
// request.
void THeartsAIImpl::Cleanup() {
    Log("Cleaning up ...");
    players_.clear();
    levels_.clear();
    Log("Cleaning up done!");
}

// Acts only while a prompt awaits an answer. It may be called repeatedly for the same prompt,
// which is how a long decision gets its further steps.
void THeartsAIImpl::MakeMove() {
    Log("--------------------- Nächster Spieler ------------------------");
    THeartsAIPlayer* p = Player(cg.gs.akspieler);
    const TGameState& gs = cg.gs;
    if (!p || gs.promptKind != fmAwaitingAnswer)
        return;
    const int code = gs.prompt.code;
    if (code == kHeartsPassLeft || code == kHeartsPassRight || code == kHeartsPassAcross) {
        THeartsState& st = HeartsSt();
        // ChoosePass only appends, so cards left from an earlier pass have to go first.
        handclear(st.schiebehand);
        handsyncfromcards(TablePile(cg.gs.akspieler));
        p->ChoosePass(st.schiebehand);
        // The selection goes in before the answer that confirms it. The answer carries the same
        // code for all three directions.
        cg.SubmitMove(mkSelection, 0, 0, &st.schiebehand, false, false);
        cg.SubmitMove(mkAnswer, 0, kHeartsPassAcross, nullptr, false, false);
        return;
    }
    if (code == kHeartsPromptPlay || code == kHeartsPromptPlay + 1) {
        // The pro player's simulation runs over several frames; it answers once it is done.
        auto* pro = dynamic_cast<THeartsUltraProAIPlayer*>(p);
        const int card = pro ? pro->ChooseCardStep() : p->ChooseCard();
        // A 0 submits nothing; the prompt stays open and the next call continues the simulation.
        if (card > 0)
            cg.SubmitMove(mkPlayCard, 0, card, nullptr, false, false);
    }
}

std::unique_ptr<TAbstractCardAIImpl> CreateHeartsAI() {
    return std::make_unique<THeartsAIImpl>();
}
