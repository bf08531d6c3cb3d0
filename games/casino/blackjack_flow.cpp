// Blackjack's round, one piece of work a frame: the starting chips, the bets, the deal, the seats'
// turns, the dealer's play, the comparisons and settlements, and the used cards put beneath the
// shoe. The step runs only while the table is at rest (no card or chip in the air), so a piece of
// work that sets cards or chips moving is waited for by the next frame's step.
#include <algorithm>
#include <cstdlib>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/deck.h"
#include "core/prompt.h"
#include "core/results.h"
#include "core/soundcontainer.h"
#include "core/voicelines.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/casino/blackjack.h"
#include "games/casino/blackjack_local.h"
#include "games/casino/blackjackki.h"
#include "games/casino/chipmoney.h"
#include "games/casino/chips.h"
#include "table/glu.h"

namespace {
constexpr int kCollectStep = 77;  // the step while the shoe comes back from the holding pile
constexpr int kRoundOverStep = 99;
// The steps of the turns' phase: the seats take their turns from bxTurns; at bxDealerShows the
// dealer turns up its hidden card; then the seats are compared (the step counting on from
// bxCompare) and, once the dealer has shown its total at bxDealerDone, settled.
enum : int32_t { bxTurns = 1, bxDealerShows = 10, bxCompare = 11, bxDealerDone = 20 };
// The start of the deal's step: a kept shoe is dealt at once (bxDealStart); a new one is shuffled
// in view first, one pass or three, the step counting up to the deal.
enum : int32_t { bxDealStart = 0, bxShuffleOnePass = -1, bxShuffleThreePasses = -3 };
// The starting chips' and the bets' step counts the seats served from bxNoSeatServed.
enum : int32_t { bxNoSeatServed = 0 };
// Card flights: an ordinary flight, and the table's styles for the deal's shuffle, the shoe's
// trip to the holding pile and back, the used cards beneath the shoe and the turns in place.
constexpr uint8_t kFlight = 2;
constexpr uint8_t kStyleShuffle = 5, kStyleShoe = 15, kStyleBeneath = 16;
constexpr uint8_t kStyleTurnUp = 17, kStyleReveal = 18, kStyleRevealVariant = 19;

using blackjack_local::Frag;
using blackjack_local::Variant;
using blackjack_local::Work;

void Voice(int seat, const std::string& text) {
    if (QLXApp() && !text.empty())
        PlayVoice(text, seat, 1, false);
}

// A line with an amount or the dealer's points: the phrase, then the number by its pieces.
void VoiceWithNumber(int seat, const std::string& phrase, const std::string& rest) {
    if (QLXApp() && !phrase.empty())
        PlayVoiceWithNumbers(phrase, rest, seat);
}

void ChipMove(int from, int to, int amount, int method) {
    if (amount > 0 && ChipQueue())
        ChipQueue()->AddMove(from, to, amount, 0, method, 1);
}

// One card from the top of the shoe to the seat.
void DealCards(int seat, int cards, int below, float delay) {
    if (cards > 0)
        sortinto(seat, cards, below, delay, kBlackjackShoe, 0);
}

int SeatsInMatch() {
    int n = 0;
    for (int s = 1; s <= BlackjackPlayerCount(); ++s)
        n += Work(s).state != bsOut;
    return n;
}

void ShowMarkers(const TGameState& gs) {
    const TBlackjackServices& sv = BlackjackServices();
    if (!sv.TurnMarker)
        return;
    if (gs.phase == bpPlay) {
        sv.TurnMarker(BlackjackPrevSeat(), false);
        sv.TurnMarker(BlackjackNextSeat(), false);
        sv.TurnMarker(gs.akspieler, true);
    } else {
        sv.TurnMarker(gs.akspieler, false);
    }
}

void UpdatePanel() {
    BlackjackUpdatePanel();
}

// --- The start and the starting chips (bpStart, bpCapital) ---------------------------------------------
void StartPhase(TGameState& gs) {
    gs.phase = bpCapital;
    gs.step = bxNoSeatServed;
    gs.akspieler = BlackjackSt().dealer;
    // The chips were handed out at the match's first game.
    if (gs.roundCounter > 0)
        gs.step = BlackjackPlayerCount() + 1;
}

void CapitalPhase(TGameState& gs) {
    TBlackjackState& st = BlackjackSt();
    const int n = BlackjackPlayerCount();
    if (gs.step < n) {
        do {
            gs.akspieler = BlackjackAgainstSeatOrder() ? BlackjackPrevSeat() : BlackjackNextSeat();
            if (gs.akspieler != st.dealer)
                ChipMove(kBlackjackBank, gs.akspieler, st.opt.startCapital, smMixed);
            ++gs.step;
        } while (gs.dealMode == 1 && gs.step < n);
        return;
    }
    if (gs.step == n) {
        ++gs.step;
        return;
    }
    gs.phase = bpBets;
    gs.promptKind = bsubDecide;
    gs.akspieler = BlackjackNextSeatFrom(st.dealer);
    gs.step = bxNoSeatServed;
}

// --- The bets (bpBets) -----------------------------------------------------------------------------
void BetPhase(TGameState& gs) {
    TBlackjackState& st = BlackjackSt();
    if (gs.akspieler == st.dealer) {
        gs.phase = bpDeal;
        gs.step = st.shoeKept ? bxDealStart : gs.dealMode == 1 ? bxShuffleOnePass : bxShuffleThreePasses;
        gs.akspieler = st.dealer;
        return;
    }
    const int seat = gs.akspieler;
    if (gs.promptKind == bsubWait) {
        // The proposal is clamped again: the stack may have changed since it was made.
        const int bet = std::max(0, BlackjackClampBet(st.proposedBet));
        VoiceWithNumber(seat, Frag("f_blackjack_setzt"), FormatChipAmount(bet));
        BlackjackBookBet(seat, bet);
        if (seat == 1)
            st.lastBet = bet;
        gs.akspieler = BlackjackNextSeat();
        ++gs.step;
        gs.promptKind = bsubDecide;
        return;
    }
    st.proposedBet = std::max(0, BlackjackClampBet(st.lastBet));
    cg.ShowPrompt(kBlackjackPromptBet);
}

// --- The shuffle and the deal (bpDeal) --------------------------------------------------------------
void DealPhase(TGameState& gs) {
    TBlackjackState& st = BlackjackSt();
    TSpieler& shoe = TablePile(kBlackjackShoe);
    if (gs.step < 0) {
        // The new shoe is shuffled in view: every card lifts in place, a little differently each pass.
        const float r = static_cast<float>(RandomReal()) * 0.4f;
        const float lift = (gs.step % 2 != 0 ? 1.27f : 1.57f) + r;
        for (int i = 1; i <= shoe.anzahl; ++i)
            movecard(kBlackjackShoe, i, kBlackjackShoe, i, 0, kStyleShuffle, kStyleShuffle, 0, 0, lift);
        ++gs.step;
        return;
    }
    const int seats = SeatsInMatch();
    if (gs.step < 2 * seats) {
        if (gs.dealMode == 1) {
            float delay = 0;
            int below = 0;
            int seat = st.dealer;
            const bool against = BlackjackAgainstSeatOrder();
            for (int j = 1; j <= seats; ++j) {
                seat = against ? BlackjackPrevSeatFrom(seat) : BlackjackNextSeatFrom(seat);
                const int cards = Variant() && seat == st.dealer ? 1 : 2;
                DealCards(seat, cards, below, delay);
                below += cards;
                const bool slow = !BlackjackCardFaceUp(seat, 2) || (Variant() && seat == 1);
                delay += 0.1f + (slow ? 0.25f : 0.05f);
            }
            gs.step += 2 * seats;
        } else {
            gs.akspieler = BlackjackNextSeat();
            // In the variant the dealer takes one card in the deal.
            if (!(Variant() && gs.akspieler == st.dealer && TablePile(st.dealer).anzahl >= 1))
                DealCards(gs.akspieler, 1, 0, 0);
            ++gs.step;
        }
        return;
    }
    gs.phase = bpPlay;
    gs.promptKind = bsubDecide;
    gs.step = bxTurns;
    gs.akspieler = BlackjackNextSeatFrom(st.dealer);
}

// --- The turns (bpPlay), the dealer, the comparisons and the settlements --------------------------
void NextUnfinishedSeat(TGameState& gs) {
    const int dealer = BlackjackSt().dealer;
    int seat = BlackjackNextSeat();
    for (int i = 0; i < kBlackjackMaxSeats && seat != dealer && Work(seat).state == bsDone; ++i)
        seat = BlackjackNextSeatFrom(seat);
    gs.akspieler = seat;
}

void Settle(TGameState& gs) {
    TBlackjackState& st = BlackjackSt();
    const int seat = gs.akspieler;
    const bool compared = gs.step >= bxDealerShows;
    BlackjackSettleChips(seat, compared);
    // A player who went bust during its turn shows its hidden cards as it is settled: they lie face
    // up as they are taken in. They are turned by the flags alone, so the seats that count cards
    // see them as collected cards, as before.
    if (!compared && seat != st.dealer) {
        const int cards = std::min<int>(TablePile(seat).anzahl, kBlackjackPositions);
        for (int i = 1; i <= cards; ++i)
            st.revealed[seat - 1][i - 1] = 1;
    }
    const float d = seat != st.dealer && compared ? 2.0f : 0.0f;
    // In the variant a computer seat's cards go in the other way round once the dealer has shown.
    if (Variant() && seat != st.dealer && cg.SeatKind(seat) == skComputer && gs.step >= bxDealerDone) {
        TSpieler& p = TablePile(seat);
        for (int i = 1, j = p.anzahl; i < j; ++i, --j)
            std::swap(p.slot(i).karte, p.slot(j).karte);
        handsyncfromcards(p);
    }
    BlackjackCollectCards(seat, d);
    if (gs.step >= bxCompare) {
        NextUnfinishedSeat(gs);
        gs.promptKind = bsubDecide;
    } else {
        gs.promptKind = bsubNextSeat;
    }
}

void DrawCard(TGameState& gs) {
    DealCards(gs.akspieler, 1, 0, 0);
    gs.promptKind = bsubDecide;
}

void Answered(TGameState& gs) {
    TBlackjackState& st = BlackjackSt();
    const int seat = gs.akspieler;
    int answer = gs.move.b;
    // Doubling only where it was offered and still can be paid.
    if (answer == kAnswerDouble && !BlackjackCanDouble())
        answer = kAnswerCard;
    switch (answer) {
        case kAnswerCard:
            Voice(seat, Frag("f_blackjack_karte"));
            DrawCard(gs);
            break;
        case kAnswerDouble:
            BlackjackBookBet(seat, Work(seat).bet);
            Work(seat).doubled = 1;
            Voice(seat, Frag("f_blackjack_verdoppelt"));
            gs.promptKind = bsubAfterDouble;
            break;
        default:
            Voice(seat, Frag("f_blackjack_keinekarte"));
            if (Variant() && seat == st.dealer)
                gs.step = bxDealerShows;
            else
                gs.promptKind = bsubNextSeat;
            break;
    }
}

void PlayerDecides(TGameState& gs) {
    const int seat = gs.akspieler;
    const TBlackjackSeat& w = Work(seat);
    if (BlackjackBust(BlackjackHandValue(seat, -1))) {
        Voice(seat, Frag("f_blackjack_bust"));
        gs.promptKind = bsubSettle;
        return;
    }
    if (BlackjackDoubledHandComplete(w.doubled != 0, TablePile(seat).anzahl)) {
        gs.promptKind = bsubNextSeat;
        return;
    }
    cg.ShowPrompt(kBlackjackPromptPlay);
}

void DealerDecides(TGameState& gs) {
    TBlackjackState& st = BlackjackSt();
    const int dealer = st.dealer;
    const int total = BlackjackHandValue(dealer, -1);
    if (!Variant()) {
        if (BlackjackDealerDraws(total, BlackjackIsSoft17(dealer), st.opt.hitSoft17 != 0)) {
            // The dealer's rule answers for it.
            gs.move.kind = mkAnswer;
            gs.move.b = kAnswerCard;
            gs.promptKind = bsubWait;
        } else {
            gs.step = bxDealerShows;
        }
        return;
    }
    if (BlackjackBust(total)) {
        gs.step = bxDealerShows;
        return;
    }
    // In the variant the dealer decides through the prompt, its hidden cards shown first.
    if (BlackjackRevealHidden())
        return;
    cg.ShowPrompt(kBlackjackPromptPlay);
}

void Compare(TGameState& gs) {
    TBlackjackState& st = BlackjackSt();
    const int seat = gs.akspieler;
    const std::string key = BlackjackComparePlayer(seat);
    if (Work(seat).result > 0 && seat == 1)
        if (TSoundContainer* c = SoundContainer())
            c->PlayEffect(17, 0, 0);
    st.speechSeat = seat;
    st.speech = Frag(key).substr(0, kBlackjackSpeechLength);
    if (st.speech.empty())
        st.speech = key;
    BlackjackAIResultComment(seat);
    gs.promptKind = bsubSettle;
    ++gs.step;
}

void DealerShows(TGameState& gs) {
    TBlackjackState& st = BlackjackSt();
    const int dealer = st.dealer;
    if (gs.step == bxDealerShows) {
        BlackjackRevealHidden();
        if (BlackjackHasBlackjack(dealer))
            Voice(dealer, Frag("f_blackjack_blackjack"));
        gs.step = bxCompare;
        return;
    }
    st.dealerFinal = BlackjackHandValue(dealer, -1);
    if (!BlackjackBust(st.dealerFinal))
        VoiceWithNumber(dealer, Frag("f_blackjack_dealerhat"), BlackjackHandText(dealer));
    else
        Voice(dealer, Frag("f_blackjack_bust"));
    gs.step = bxDealerDone;
    NextUnfinishedSeat(gs);
}

void PlayPhase(TGameState& gs) {
    TBlackjackState& st = BlackjackSt();
    const int seat = gs.akspieler;
    const bool dealer = seat == st.dealer;
    if (gs.step == kCollectStep && gs.promptKind != bsubNextSeat) {
        gs.step = st.savedStep;
        gs.promptKind = bsubDecide;
        return;
    }
    if (gs.promptKind == bsubNextSeat) {
        gs.akspieler = BlackjackNextSeat();
        gs.promptKind = bsubDecide;
        return;
    }
    if (gs.promptKind == bsubSettle && st.speechSeat != 0) {
        Voice(st.speechSeat, st.speech);
        st.speechSeat = 0;
        st.speech.clear();
        return;
    }
    if (gs.promptKind == bsubAfterDouble) {
        DrawCard(gs);
        return;
    }
    if (gs.step == kRoundOverStep && gs.promptKind != bsubSettle) {
        cg.SetMenuButtonMode(2);
        blackjack::RoundResult();
        return;
    }
    if (gs.step >= bxDealerDone && dealer && gs.promptKind != bsubSettle) {
        gs.promptKind = bsubSettle;
        gs.step = kRoundOverStep;
        return;
    }
    if (gs.promptKind != bsubSettle && BlackjackAllPlayersDone()) {
        // Every player has lost already: the dealer's cards go back unseen.
        gs.akspieler = st.dealer;
        gs.promptKind = bsubSettle;
        gs.step = kRoundOverStep;
        return;
    }
    if (gs.step < bxDealerShows || gs.promptKind == bsubSettle) {
        switch (gs.promptKind) {
            case bsubDecide:
                if (dealer)
                    DealerDecides(gs);
                else
                    PlayerDecides(gs);
                break;
            case bsubWait:
                if (gs.promptState != psAwaiting)
                    Answered(gs);
                break;
            case bsubSettle:
                Settle(gs);
                break;
            default:
                gs.promptKind = bsubDecide;
                break;
        }
        return;
    }
    if (dealer) {
        DealerShows(gs);
        return;
    }
    if (BlackjackRevealHidden()) {
        ++gs.step;
        return;
    }
    Compare(gs);
}

// Before the phase's work: the shoe back from the holding pile, or change made with the bank.
bool BeforePhase(TGameState& gs) {
    TBlackjackState& st = BlackjackSt();
    st.changeFlag = ChipQueue() && ChipQueue()->NeedsChange() ? 1 : 0;
    if (st.collect) {
        TSpieler& holding = TablePile(kBlackjackHolding);
        const int below = TablePile(kBlackjackShoe).anzahl;
        for (int i = 1; i <= holding.anzahl; ++i)
            movecard(kBlackjackHolding, i, kBlackjackShoe, below + i, 0, kFlight, kStyleShoe, 0);
        st.collect = 0;
        st.savedStep = gs.step;
        gs.step = kCollectStep;
        return true;
    }
    if (st.changeFlag) {
        ChipQueue()->LowTerminateNew();
        return true;
    }
    return false;
}
}  // namespace

TBlackjackServices& BlackjackServices() {
    static TBlackjackServices s;
    return s;
}

bool BlackjackAgainstSeatOrder() {
    const TBlackjackServices& sv = BlackjackServices();
    return sv.TableDirection && sv.TableDirection() == 2;
}

void BlackjackUpdatePanel() {
    const TBlackjackServices& sv = BlackjackServices();
    if (sv.UpdatePanel)
        sv.UpdatePanel();
    if (cg.gs.step < bxDealerDone)
        return;
    // The dealer's turn and the settlement ask no seat anything.
    cg.gs.prompt.questionOpen = 0;
    if (ShellDialogIds().actionPanel > 0)
        ctlui::HideDialog(ShellDialogIds().actionPanel);
}

bool BlackjackRevealHidden() {
    TBlackjackState& st = BlackjackSt();
    const int seat = cg.gs.akspieler;
    const int last = BlackjackLastHiddenCard(seat);
    if (last == 0)
        return false;
    TSpieler& p = TablePile(seat);
    for (int i = last; i <= p.anzahl; ++i) {
        if (BlackjackCardFaceUp(seat, i)) {
            movecard(seat, i, seat, i, 0, kFlight, kStyleTurnUp, 0);
            continue;
        }
        if (i <= kBlackjackPositions)
            st.revealed[seat - 1][i - 1] = 1;
        const uint8_t style = Variant() && seat != st.dealer ? kStyleRevealVariant : kStyleReveal;
        movecard(seat, i, seat, i, 0, kFlight, style, 0);
    }
    return true;
}

void BlackjackCollectCards(int seat, float delay) {
    TSpieler& shoe = TablePile(kBlackjackShoe);
    TSpieler& holding = TablePile(kBlackjackHolding);
    std::copy(shoe.anker, shoe.anker + 6, holding.anker);
    holding.anker[1] -= 380;
    for (int i = 1; i <= shoe.anzahl; ++i)
        movecard(kBlackjackShoe, i, kBlackjackHolding, i, 0, kFlight, kStyleShoe, delay);
    TSpieler& p = TablePile(seat);
    const int cards = p.anzahl;
    for (int k = 1; k <= cards; ++k)
        movecard(seat, cards + 1 - k, kBlackjackShoe, k, 0, kFlight, kStyleBeneath,
                 0.35f * static_cast<float>(k) + 0.3f + delay);
    BlackjackSt().usedCards += cards;
    BlackjackSt().collect = 1;
}

namespace blackjack {
void FrameStep(TGameState& gs) {
    BlackjackSeatsToWork();
    ++gs.stepCounter;
    if (!BeforePhase(gs)) {
        switch (gs.phase) {
            case bpStart:
                StartPhase(gs);
                break;
            case bpCapital:
                CapitalPhase(gs);
                break;
            case bpBets:
                BetPhase(gs);
                break;
            case bpDeal:
                DealPhase(gs);
                break;
            case bpPlay:
                PlayPhase(gs);
                break;
            default:
                break;
        }
    }
    if (gs.phase == bpPlay)
        UpdatePanel();
    BlackjackWorkToSeats();
    ShowMarkers(gs);
}

std::string BetCaption() {
    return "!" + Frag("f_dialog_bet") + " " + FormatChipAmount(BlackjackSt().proposedBet) + Frag("f_dialog_setzen");
}

void PressBetControl(int control) {
    static const int kButton[5] = {0, 1, 3, 2, 4};
    if (control < 1 || control > 4 || cg.gs.phase != bpBets || cg.gs.prompt.code != kBlackjackPromptBet)
        return;
    BlackjackPressBetButton(kButton[control]);
    BlackjackSt().lastBet = BlackjackSt().proposedBet;
    cg.gs.prompt.texts[1] = BetCaption().substr(0, 80);
}

bool BuildPrompt(int code) {
    TPromptRecord& q = cg.gs.prompt;
    if (code == kBlackjackPromptBet) {
        q.takeExpected = 0;
        q.playExpected = 0;
        SetQuestion({{BetCaption(), 0}});
        q.code = code;
        return true;
    }
    if (code == kBlackjackPromptPlay) {
        q.takeExpected = 0;
        q.playExpected = 0;
        if (BlackjackCanDouble()) {
            SetQuestion({{PromptCaption("f_dialog_verdoppeln"), kAnswerDouble},
                         {PromptCaption("f_dialog_karteziehen"), kAnswerCard},
                         {PromptCaption("f_dialog_keinekarte"), kAnswerNoCard}});
            q.code = kAnswerDouble;
        } else {
            SetQuestion({{PromptCaption("f_dialog_karteziehen"), kAnswerCard},
                         {PromptCaption("f_dialog_keinekarte"), kAnswerNoCard}});
            q.code = code;
        }
        return true;
    }
    return false;
}

void RoundResult() {
    TGameResult r = BlackjackRoundScores();
    BlackjackWorkToSeats();
    int best = 1;
    for (int s = 2; s <= BlackjackPlayerCount(); ++s)
        if (r.scores[s] > r.scores[best])
            best = s;
    r.winner = best;
    r.kind = 0;
    cg.ShowRoundResults(r, false);
}

bool IsMatchOver() {
    return BlackjackMatchOver();
}
}  // namespace blackjack
