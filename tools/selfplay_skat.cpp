/*
 * Checks a running Skat table from outside and plugs that check into the self-play runner. The
 * checker remembers the settled table of the previous frame and compares it with the present one,
 * so a play, a cleared trick or an illegal jump shows up as a difference. The plug-in feeds it the
 * announced game after each frame and the totals after each deal, and separately verifies that
 * computer seats answer what they were asked. A deal must be started or resumed before its frames
 * are checked, because the deal's end is judged by the tricks and totals gathered since then.
 */
#include "tools/selfplay_skat.h"

#include <cstdio>
#include <filesystem>

#include "core/controller.h"
#include "core/randommove.h"
#include "framework/gametypes.h"
#include "games/trick/skat.h"
#include "table/glu.h"
#include "tools/selfplay_cards.h"
#include "tools/selfplay_plugin.h"

namespace {
using namespace selfplaycards;
constexpr int kJack = 4;

// Jacks belong to the trumps in every type that has trumps, whatever their suit. With type 3, the
// jack of suit 1 is a trump and no longer counts as a card of suit 1.
bool Trump(TKarte c, int type) {
    if (type >= 1 && type <= 4)
        return c.rank == kJack || c.suit == type;
    if (type == 11 || type == 12)
        return c.rank == kJack;
    // Null ends here, so its jacks are ordinary cards of their suit.
    return false;
}

// Tells whether `c` answers the led card. In game 3 with the jack of suit 1 led, any card of suit
// 3 and any jack follow, while the other cards of suit 1 do not.
bool Follows(TKarte c, TKarte lead, int type) {
    if (Trump(lead, type))
        return Trump(c, type);
    // The trump test comes first because a jack shares a suit with the led card without being able
    // to serve it.
    return !Trump(c, type) && c.suit == lead.suit;
}
}  // namespace

// `totals` is indexed by seat from 1, entry 0 being ignored. The hands stay empty until the first
// frame without flights fills them, and the totals are kept for the comparison in AfterDeal.
void TSkatCheck::DealStarts(const int totals[4]) {
    ++deals;
    tricksThisDeal_ = 0;
    trickCards_ = 0;
    for (int s = 1; s <= 3; ++s) {
        totals_[s] = totals[s];
        hands_[s].clear();
    }
}

void TSkatCheck::DealResumes(const int totals[4]) {
    // The reset must come first, since the trick count is built up from zero and the hands are
    // overwritten below.
    DealStarts(totals);
    for (int s = 1; s <= 3; ++s) {
        tricksThisDeal_ += Count(s + 6);
        hands_[s] = Hand(s);
    }
    // A trick leaves three cards in the won piles: piles of 6, 3 and 0 cards give 9 / 3 = 3
    // tricks.
    tricksThisDeal_ /= 3;
    // Without this, a game loaded with two cards in the trick would look like a jump from 0 to 2
    // in the next frame.
    trickCards_ = Count(12);
}

// Compares the table with the last settled frame and then makes it the new reference. On a fault
// it returns before the hands are renewed, so the reference is not consistent for further frames.
bool TSkatCheck::AfterFrame(const TSkatAnnounced& game, bool flying, std::string& fault) {
    int cards = 0, augen = 0;
    // Piles 4 to 6 are left out because they repeat the hands: at the start of the tricks they
    // would raise the 32 cards to 62.
    for (int p : {1, 2, 3, 7, 8, 9, 11, 12, 15})
        for (int i = 1; i <= Count(p); ++i) {
            ++cards;
            augen += Augen(Card(p, i));
        }
    if (cards != 32) {
        fault = std::to_string(cards) + " cards on the table instead of 32";
        return false;
    }
    if (augen != 120) {
        fault = "the cards hold " + std::to_string(augen) + " Augen instead of 120";
        return false;
    }
    // The counts above hold during flights too, but the steps below wait. The remembered hands and
    // trick size stay untouched, so a card is examined in the first still frame after its flight.
    if (flying)
        return true;
    const bool playing = game.state == 4 || game.state == 8;
    if (playing) {
        if (Count(11) != 2) {
            fault = std::to_string(Count(11)) + " cards in the Skat during the tricks";
            return false;
        }
        const int n = Count(12);
        // One card more means a play. Several cards arriving between two settled frames are not
        // accepted, because their seats and order could not be checked one by one.
        if (n == trickCards_ + 1) {
            const TKarte played = Card(12, n);
            int seat = 0;
            // The remembered hands still contain the card just played, and the deck has no
            // duplicates, so one seat at most can match.
            for (int s = 1; s <= 3; ++s)
                if (Holds(hands_[s], played))
                    seat = s;
            if (seat == 0) {
                fault = "card " + Text(played) + " came into the trick from no hand";
                return false;
            }
            // The first card of a trick is free. For the later ones the seat's hand before the
            // play decides: a card that does not follow is a fault as soon as that hand held one
            // that did.
            if (n > 1) {
                const TKarte lead = Card(12, 1);
                bool canFollow = false;
                for (TKarte k : hands_[seat])
                    canFollow = canFollow || Follows(k, lead, game.type);
                if (canFollow && !Follows(played, lead, game.type)) {
                    fault = "seat " + std::to_string(seat) + " played " + Text(played) + " and did not follow " +
                            Text(lead) + " in game " + std::to_string(game.type);
                    return false;
                }
            }
        } else if (n == 0 && trickCards_ == 3) {
            // A trick counts when its three cards have left the middle, not when the third card
            // lands. An empty settled frame must therefore lie between two tricks; going from 3
            // cards straight to 1 is a fault.
            ++tricksThisDeal_;
            ++tricks;
            if (tricksThisDeal_ > 10) {
                fault = "more than ten tricks";
                return false;
            }
        } else if (n != trickCards_) {
            fault = "the trick went from " + std::to_string(trickCards_) + " to " + std::to_string(n) + " cards";
            return false;
        }
        trickCards_ = n;
        for (int s = 1; s <= 3; ++s)
            if (Count(s) > 10) {
                fault = "seat " + std::to_string(s) + " holds " + std::to_string(Count(s)) + " cards during the tricks";
                return false;
            }
    }
    // Renewed outside the tricks as well, so that a hand changed by taking up or putting away the
    // Skat is current when the first card is played.
    for (int s = 1; s <= 3; ++s)
        hands_[s] = Hand(s);
    return true;
}

// Runs after the scoring, with the tricks counted by AfterFrame and the totals saved at the start.
// The statistics are raised before the checks, so a faulty game is included in them.
bool TSkatCheck::AfterDeal(const TSkatAnnounced& game, const int totals[4], std::string& fault) {
    // No tricks are expected here, so there is nothing to compare; 100 is counted as passed in, 0
    // is not.
    if (game.type == 100 || game.type == 0) {
        passedIn += game.type == 100 ? 1 : 0;
        return true;
    }
    if (game.type == 12)
        ++ramsch;
    if (game.ended)
        ++endedEarly;
    if (!game.ended && tricksThisDeal_ != 10) {
        fault = std::to_string(tricksThisDeal_) + " tricks in a game played out";
        return false;
    }
    // Ramsch is left out because it has no two sides whose Augen could be added up.
    if (game.type != 12 && !game.ended && game.declarerAugen + game.defenderAugen != 120) {
        fault = "the sides' Augen " + std::to_string(game.declarerAugen) + " and " +
                std::to_string(game.defenderAugen) + " do not make 120";
        return false;
    }
    if (game.declarer < 1 || game.declarer > 3) {
        fault = "no declarer (seat " + std::to_string(game.declarer) + ")";
        return false;
    }
    // The declarer's own change is not judged here, and in the other scoring modes a suit game,
    // Grand or Null may move several totals.
    if (game.scoringMode == 1 || game.type == 12) {
        for (int s = 1; s <= 3; ++s)
            if (s != game.declarer && totals[s] != totals_[s]) {
                fault = "seat " + std::to_string(s) + "'s total moved beside the declarer's";
                return false;
            }
    }
    int sum = 0;
    for (int s = 1; s <= 3; ++s) {
        sum += Count(s + 6);
        // A game that ends early must end between tricks: after four of them each hand holds 6
        // cards, while an unfinished trick would leave the hands uneven.
        if (Count(s) != Count(1)) {
            fault = "the hands hold different numbers of cards at the end";
            return false;
        }
    }
    // Ties the counted tricks to the cards: ten tricks need 30 cards in the won piles, the other
    // two being the Skat.
    if (sum != 3 * tricksThisDeal_) {
        fault = "the won piles hold " + std::to_string(sum) + " cards for " + std::to_string(tricksThisDeal_) + " tricks";
        return false;
    }
    return true;
}

// --- The runner's plug-in -------------------------------------------------------------------------
namespace {
TSkatAnnounced SkatAnnounced() {
    const SkatState& st = SkatSt();
    TSkatAnnounced a;
    a.type = static_cast<int>(st.game.gameType);
    // An overbid game is scored as no game; it was played as the game remembered.
    if (a.type == 0 && st.game.overbidGame != 0)
        a.type = static_cast<int>(st.game.overbidGame);
    a.declarer = st.game.declarer;
    a.state = st.state;
    // Cards left in seat 1's hand also mean an early end, except in states 6 and 7. During
    // ordinary play this is true as well, which does no harm because AfterFrame does not read it.
    a.ended = st.game.spare1 != 0 || (TablePile(1).anzahl > 0 && st.state != 6 && st.state != 7);
    a.declarerAugen = st.game.declarerAugen;
    a.defenderAugen = st.game.defenderAugen;
    a.scoringMode = st.options.scoringMode;
    return a;
}

// Three seats, each match of three games with its options drawn from a rotation, the check above
// after every frame and game; the computer seats play with the characters of their levels and must
// answer each question in the frame it is asked with an offered code.
class TSkatSelfPlay : public TSelfPlayGame {
public:
    // The computer seats value their hands with the program's weight tables and play with its
    // characters: the run's program folder gets a copy of them.
    void Install(const TSelfPlayOptions&) override {
        InstallOnTable(skat::Register);
        // The overloads taking an error code do not throw, so a run without these files continues
        // after the message.
        std::error_code ec;
        // The target is relative, so the working directory must already be the run's program
        // folder.
        std::filesystem::create_directories("data/oldsk", ec);
        for (const char* file : {"buben.txt", "karten.txt", "kartenf.txt", "ch.txt"})
            std::filesystem::copy_file(std::string(ZZ_DATA_DIR) + "/oldsk/" + file, std::string("data/oldsk/") + file,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        if (ec)
            std::fprintf(stderr, "selfplay: Skat's weight tables and characters are not found in %s/oldsk\n",
                         ZZ_DATA_DIR);
    }
    // Piles 4 to 6 keep copies of the hands.
    bool MirrorsHands() const override { return true; }
    void SetUpMoves(const TSelfPlayOptions& o) override {
        if (o.randomAll)
            GameEntries(gtSkat).AIMove = [] { RandomAIMove(false); };
    }
    // The move the computer player submitted in its last call (the action panel clears the
    // controller's copy when it shows the next seat's question).
    void WrapSeatMove(TGameEntries& e) override {
        // The old hook is copied into the lambda before the assignment, so `inner` does not call
        // itself. The hook also holds `this` and must not be called after the plug-in is gone.
        e.AIMove = [inner = e.AIMove, this] {
            const int before = cg.gs.movesThisHand;
            inner();
            moved_ = cg.gs.movesThisHand != before;
            move_ = cg.gs.move;
        };
    }
    // The options of a match of three games, from a rotation of sets, each scoring mode in turn.
    void DrawMatch(const TSelfPlayRun& run) override {
        // The divisors 5, 3 and 4 mix the sets. Match 13 takes set 3 with Ramsch level 2, scoring
        // mode 1 + 2 % 4 = 3, the normal Grand (13 % 3 = 1) and first dealer 1.
        const int match = run.Match();
        TSkatOptions o;
        switch (match % 5) {
            case 1:
                o.rum = 1;
                o.spitze = 1;
                break;
            case 2:
                o.kontra = 1;
                o.kontraLevels[2] = 1;
                o.kontraAfterDeclaration = static_cast<uint8_t>(match / 5 % 2);
                break;
            case 3:
            case 4:
                o.bockRamsch = 1;
                o.ramschNobodyBids = 1;
                o.bockLevel = 2;
                o.ramschLevel = match % 5 == 3 ? 2 : 3;
                o.trigMatchEnd = 1;
                o.trigPassedIn = o.trigKontraLost = o.trigGrandHandWon = o.trigGrandHandLost = 1;
                o.trig6060 = o.trigOver100 = o.trigSchneider = 1;
                o.jungfrau = 1;
                o.durchmarsch = 1;
                o.grandHand = 1;
                o.jacksPushed = static_cast<uint8_t>(match % 2);
                o.skatToMostAugen = static_cast<uint8_t>(match / 5 % 2);
                o.kontra = 1;
                break;
            default:
                break;
        }
        // The mode changes after five matches, so all five sets are played in one mode before the
        // next begins.
        o.scoringMode = 1 + match / 5 % 4;
        // "Grand zählt nur 20" in every third match, across the other sets.
        if (match % 3 == 2) {
            o.grand20 = 1;
            o.grandBase = 20;
        }
        o.gameLimit = 3;
        o.firstDealer = match % 4;  // 0: drawn
        SkatSt().options = o;
        SeatCount = 3;
    }
    // The computer seats play with the character of their level.
    void LevelGiven(int seat, int level) override {
        // A level for a seat beyond Skat's three is ignored, as it has no character to read.
        if (seat <= kSkatSeats)
            SkatReadCharacter(seat, level);
    }
    void RoundStarts(const TSelfPlayRun& run, bool resumed) override {
        const int t[4] = {0, run.roundStartTotals[1], run.roundStartTotals[2], run.roundStartTotals[3]};
        if (resumed)
            check_.DealResumes(t);
        else
            check_.DealStarts(t);
    }
    void BeforeAITurn(const TSelfPlayRun& run, bool computerOnTurn) override {
        // Seats playing at random are exempt from the answer check. The prompt is copied now
        // because the move may replace it with the next question.
        asked_ = !run.options.randomAll && computerOnTurn && !run.RandomSeat(cg.gs.akspieler);
        prompt_ = cg.gs.prompt;
        moved_ = false;
    }
    // The computer seats answer every question in the frame it is asked, with one of the codes
    // offered; putting the Skat away and a card to play are card moves (the Skat's two cards one a
    // frame).
    bool AfterAITurn(const TSelfPlayRun& run, int seatBefore) override {
        if (!asked_)
            return true;
        // For these two questions the kind of move is enough; whether the card itself was allowed
        // is found by the table check.
        const bool cards = prompt_.code == kSkatAskDiscard || prompt_.code == kSkatAskCard;
        bool offered = cards && move_.kind == mkPlayCard;
        // The codes are stored from index 1, with eight at most.
        for (int i = 1; !cards && i <= prompt_.answerCount && i <= 8; ++i)
            offered = offered || (move_.kind == mkAnswer && prompt_.codes[i] == move_.b);
        // `move_` may still hold an earlier turn's move, so it counts only together with `moved_`.
        if (!moved_ || !offered) {
            std::fprintf(stderr, "selfplay: round %d: seat %d %s question %d (move %d/%d)\n", run.roundsPlayed + 1,
                         seatBefore, moved_ ? "answers outside the offered codes" : "leaves open", prompt_.code,
                         move_.kind, move_.b);
            PrintProtocolTail(run.protocolFile, 8);
            return false;
        }
        ++answers_;
        return true;
    }
    bool CheckFrame(const TSelfPlayRun&, std::string& fault) override {
        return check_.AfterFrame(SkatAnnounced(), FlightsInProgress > 0, fault);
    }
    bool CheckDeal(std::string& fault) override {
        const int t[4] = {0, cg.gs.totals[1], cg.gs.totals[2], cg.gs.totals[3]};
        return check_.AfterDeal(SkatAnnounced(), t, fault);
    }
    void MatchEnds(const TSelfPlayRun& run, int best) override { levels_.MatchEnds(run, kSkatSeats, best); }
    bool ConsistencyFails() const override { return true; }
    void Report(const TSelfPlayRun& run) override {
        std::printf("selfplay: %d games, %d tricks checked; %d Ramsch, %d passed in, %d ended early\n", check_.deals,
                    check_.tricks, check_.ramsch, check_.passedIn, check_.endedEarly);
        if (run.options.randomAll)
            return;
        std::printf("selfplay: %ld answers of the computer seats checked, each in the frame it was asked\n", answers_);
        // The best total of a match wins it (a tie goes to the lower seat).
        std::printf("selfplay: per level (0 the random move): points per game, average final total, matches won");
        // Levels without a seat match are skipped, which also keeps the averages from dividing by
        // zero. A total of 300 from 6 games in 2 seat matches prints as 50.00 and 150.0.
        for (int l = 0; l <= 3; ++l)
            if (levels_.seatMatches[l] > 0)
                std::printf("; %d: %.2f, %.1f, %d of %d seat matches", l,
                            levels_.games[l] > 0 ? static_cast<double>(levels_.totals[l]) / levels_.games[l] : 0.0,
                            static_cast<double>(levels_.totals[l]) / levels_.seatMatches[l], levels_.wins[l],
                            levels_.seatMatches[l]);
        std::printf("\n");
    }

private:
    TSkatCheck check_;
    TLevelTally levels_;
    bool asked_ = false;
    TPromptRecord prompt_;
    TMoveRecord move_;
    bool moved_ = false;
    long answers_ = 0;  // the computer seats' answers checked
};
}  // namespace

// The class is local to this unit, so the runner gets it through this function and works with the
// base class.
std::unique_ptr<TSelfPlayGame> NewSkatSelfPlay() {
    return std::make_unique<TSkatSelfPlay>();
}
