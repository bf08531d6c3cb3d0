/*
 * Picks and carries out the human seat's moves in Mau-Mau and Schwimmen, one class serving both
 * with a flag to tell them apart. The base class's Play first lets Watch look out for the knock
 * picture, then, once the seat may act, hands the prompt's code to Turn, which gets a move from
 * the game's routine and presses a button or clicks a card. Mau-Mau's routine keeps nothing
 * between calls. Schwimmen's keeps a plan, made at the turn prompt and used at the take prompt
 * that follows.
 */
#include "tools/playshot_maumau.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/controller.h"
#include "games/family/maumau.h"
#include "games/family/schwimmen.h"
#include "games/games.h"
#include "table/glu.h"
#include "table/glu_draw.h"
#include "tools/playshot_family.h"
#include "tools/playshot_prompt.h"

namespace {
using namespace playshotprompt;
// Answers count from 1, so a true result also means that codes[1] and codes[answerCount] may be
// read.
bool Buttons() {
    const TPromptRecord& q = cg.gs.prompt;
    return q.questionOpen && q.answerCount >= 1;
}
TSeatMove Answer(int code) {
    return TSeatMove::Answer(code);
}
// Takes the pile first, the reverse of TSeatMove::Card's order.
TSeatMove Card(int pile, int card) {
    return TSeatMove::Card(card, pile);
}
}  // namespace

TSeatMove MauMauHumanChoice() {
    const TPromptRecord& q = cg.gs.prompt;
    if (Buttons() && q.codes[q.answerCount] == mmAnswerMau)
        return Answer(mmAnswerMau);
    // The suit serves as the index here, so the buttons must stand in suit order: best suit 3
    // gives codes[3].
    if (Buttons() && q.code == 33)
        return Answer(q.codes[MauMauBestSuit()]);
    std::vector<int> playable;
    const TSpieler& hand = TablePile(1);
    for (int i = 1; i <= hand.anzahl; ++i)
        if (GameCardSelectable(hand.slot(i)))
            playable.push_back(i);
    // Under any code but 37, open buttons mean no scoring: the lowest playable slot goes, and the
    // first button only when no card fits.
    if (Buttons() && q.code != 37)
        return playable.empty() ? Answer(q.codes[1]) : Card(1, playable.front());
    const std::vector<float> score = MauMauScoreCards(playable);
    // A single card that scores 0 or less is held back while a button offers another way out; with
    // two or more, the best goes whatever its score.
    if (playable.size() >= 2 || (playable.size() == 1 && (score[0] > 0 || !Buttons()))) {
        size_t best = 0;
        // On a tie the later card wins: scores 2, 5, 5 choose index 2.
        for (size_t k = 1; k < playable.size(); ++k)
            if (score[k] >= score[best])
                best = k;
        return Card(1, playable[best]);
    }
    if (Buttons())
        return Answer(q.codes[1]);
    if (q.takeExpected && FamilyPileCount(kMauMauStock) > 0)
        return Card(kMauMauStock, FamilyPileCount(kMauMauStock));
    return TSeatMove();
}

TSeatMove TSchwimmenScript::Choose(int turnsThisRound) {
    const TSchwimmenState& st = SchwimmenSt();
    const TPromptRecord& q = cg.gs.prompt;
    if (q.code == swPromptDealer) {
        TSwimHand next{};
        const int n = FamilyPileCount(kSwimStock);
        // The stock's top is its highest slot, so with 10 cards this reads slots 10, 9 and 8. A
        // shorter stock leaves the remaining entries zeroed.
        for (int i = 0; i < 3 && n - i >= 1; ++i)
            next[static_cast<size_t>(i)] = TablePile(kSwimStock).slot(n - i).karte;
        // A tie keeps the hand, as the new one must be worth strictly more.
        return Answer(SchwimmenHandValue(next, st.pasch != 0) > SchwimmenPileValue(1) ? swAnswerNewHand
                                                                                      : swAnswerKeep);
    }
    if (q.code == swPromptTake) {
        // The plan holds the card as one number, split by hundreds: 312 becomes makek(3, 12).
        const TKarte want = makek(plan[spTakeCard] / 100, plan[spTakeCard] % 100);
        int at = 0;
        for (int i = 1; i <= FamilyPileCount(kSwimMiddle); ++i)
            if (ksame(TablePile(kSwimMiddle).slot(i).karte, want))
                at = i;
        // If the planned card is not in the middle, its planned position is used instead. The
        // inner max keeps the upper bound at 1 or more, since std::clamp needs low <= high.
        if (at == 0)
            at = std::clamp(plan[spTakePos], 1, std::max(1, FamilyPileCount(kSwimMiddle)));
        return Card(kSwimMiddle, at);
    }
    if (q.code != swPromptTurn)
        return TSeatMove();
    // Cleared first, because a kind still 0 after the search below means that no move was found.
    std::fill(std::begin(plan), std::end(plan), 0);
    SchwimmenFind31(plan);
    // The count starts at 0, so the seat's sixth turn of a round is ready whatever its hand is
    // worth. Being ready only skips the search for an ordinary best move; a move found by
    // SchwimmenFind31 is still played.
    const bool ready = SchwimmenPileValue(1) >= 290 || turnsThisRound >= 5;
    if (plan[spKind] == 0 && !ready)
        SchwimmenBestMove(plan);
    if (plan[spKind] == 2 && Offers(swAnswerAll)) {
        ++allExchanges;
        return Answer(swAnswerAll);
    }
    // Only the card to give is clicked now; the plan must survive until the take prompt picks its
    // counterpart.
    if (plan[spKind] == 1) {
        ++exchanges;
        return Card(1, std::clamp(plan[spGive], 1, 3));
    }
    if (ready && !SchwimmenKnocked() && Offers(swAnswerKnock)) {
        ++knocks;
        return Answer(swAnswerKnock);
    }
    ++passes;
    return Answer(swAnswerPass);
}

namespace {
// Mau-Mau's and Schwimmen's part of playshot: the choice of the computer player's routines,
// clicked or pressed; the first wish, penalty and knock pictured.
class TMauMauOrSchwimmenPart : public TFamilyPart {
public:
    explicit TMauMauOrSchwimmenPart(bool schwimmen) : schwimmen_(schwimmen) {}
    bool SeatsInOptions() const override { return true; }
    // Schwimmen asks its dealer to keep or exchange the hand before the play's phase.
    bool AsksInPhase(int phase) const override { return phase == 4 || (schwimmen_ && phase == 3); }
    void Report() const override {
        if (schwimmen_)
            std::printf("playshot: the human seat exchanged %d times, all cards %d times, knocked %d times, passed "
                        "%d times\n",
                        swim_.exchanges, swim_.allExchanges, swim_.knocks, swim_.passes);
    }

private:
    // Schwimmen's first knock, once its speech bubble is up.
    void Watch(TPlayshotSeat& s) override {
        // Any seat's knock counts, and the picture follows 15 frames later. Until then
        // knockShotAt_ is -1.
        if (schwimmen_ && !knockShot_ && SchwimmenSt().knocked) {
            knockShot_ = true;
            knockShotAt_ = s.frame + 15;
        }
        if (s.frame == knockShotAt_)
            s.shot = "knock";
    }

    void Turn(TPlayshotSeat& s, int code) override {
        Choose(s, code);
        s.waitUntil = s.frame + 10;
    }

    void Choose(TPlayshotSeat& s, int code) {
        if (!schwimmen_ && (code == 33 || code == 31 || code == 32)) {
            // Codes 31 and 32 share one flag, so only the first penalty of either kind is
            // pictured.
            bool& taken = code == 33 ? wishShot_ : penaltyShot_;
            if (!taken) {
                taken = true;
                s.shot = code == 33 ? "wish" : "penalty";
                return;  // the same prompt again next time, after the picture
            }
        }
        // A drop in the game's turn counter marks the new round, say from 7 to 0. This must run
        // before roundTurns_ is overwritten below.
        if (schwimmen_ && SchwimmenSt().turnsThisRound < roundTurns_)
            ownTurns_ = 0;  // a new round
        if (schwimmen_)
            roundTurns_ = SchwimmenSt().turnsThisRound;
        // Only turn prompts advance ownTurns_, so the dealer's question and the take prompt do not
        // bring the knock nearer.
        const TSeatMove m = !schwimmen_ ? MauMauHumanChoice() : swim_.Choose(code == swPromptTurn ? ownTurns_++ : 0);
        if (s.trace)
            std::fprintf(stderr, "frame %ld: prompt %d: answer %d, card %d of pile %d\n", s.frame, code,
                         m.press ? m.answer : -1, m.card, m.pile);
        if (m.press) {
            if (s.PressAnswer(m.answer))
                ++s.humanTurns;
            return;
        }
        double x = 0, y = 0;
        // Hand cards go through ClickHandCard, cards of other piles through their centre on the
        // screen. The turn counts only when that succeeds, and the base class times its midgame
        // picture by this count.
        if (m.pile == 1 ? s.ClickHandCard(m.card) : (m.card > 0 && CardScreenCentre(m.pile, m.card, x, y))) {
            if (m.pile != 1)
                s.Point(static_cast<int>(x), static_cast<int>(y), 8);
            ++s.humanTurns;
        }
    }

    const bool schwimmen_;
    TSchwimmenScript swim_;
    int ownTurns_ = 0, roundTurns_ = 0;
    bool wishShot_ = false, penaltyShot_ = false, knockShot_ = false;
    long knockShotAt_ = -1;
};
}  // namespace

std::unique_ptr<TPlayshotGame> MakeMauMauPlayshot() {
    return std::make_unique<TMauMauOrSchwimmenPart>(false);
}
std::unique_ptr<TPlayshotGame> MakeSchwimmenPlayshot() {
    return std::make_unique<TMauMauOrSchwimmenPart>(true);
}
