// Texas Hold'em's hand, one piece of work a frame. The step runs only while the table is at rest (no
// card or chip in the air), so a piece of work that sets chips or cards moving is waited for by the
// next frame's step.
#include <algorithm>

#include "core/actionpanel.h"
#include "core/controller.h"
#include "core/devtexts.h"
#include "core/deck.h"
#include "core/moveslots.h"
#include "core/outsidehooks.h"
#include "core/pokercounter.h"
#include "core/prompt.h"
#include "core/results.h"
#include "core/savegame.h"
#include "core/recordio.h"
#include "core/seatlevel.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/casino/chipmoney.h"
#include "games/casino/chips.h"
#include "games/casino/poker.h"
#include "games/casino/poker_cases.h"
#include "games/casino/poker_eval.h"
#include "games/casino/poker_win.h"
#include "games/casino/pokerki.h"
#include "platform/encoding.h"
#include "table/glu.h"

namespace poker {

namespace {

// How much lower than its seat's name place a hand turned up at the showdown stands (table units).
constexpr float kShownHandLower = 40;

// The seats' chips as the rules see them: the stacks on the table, moves through the chip queue.
class TTableChips : public IPokerChips {
public:
    // The stack is read from the table at each call, with no copy kept here, so the rules see the
    // chips as ChipStackTotal counts them at that moment.
    int32_t Stack(int seat) const override { return ChipStackTotal(seat); }
    // Amounts of zero or less are dropped, so the rules may pass a computed stake without testing
    // it first. Without a chip queue the call does nothing.
    void ToPot(int seat, int32_t amount) override {
        if (amount > 0 && ChipQueue())
            ChipQueue()->AddMove(seat, kPot, amount, 0, 1, 1);
    }
};
// The object holds no data of its own, so one instance serves the file. The rule functions get it
// as an IPokerChips argument, which lets them ask for stacks and pay into the pot without knowing
// the chip queue.
TTableChips gChips;

// SeatCount is held between 2 and kMaxSeats before it becomes t.n, which bounds the seat loops and
// the arrays filled in them. A count of 1 is played as 2. The showdown array passed to
// ShowdownAllSeats makes kMaxSeats 6.
int PlayerCount() {
    return std::clamp<int>(SeatCount, 2, kMaxSeats);
}

// Moves chips between any two piles by way of the queue. The method says how the amount is put
// together: the starting credit passes smMixed, the payout 1. Zero amounts are skipped, so Payout
// can call this for each seat, whether it won or not.
void ChipMove(int from, int to, int amount, int method) {
    if (amount > 0 && ChipQueue())
        ChipQueue()->AddMove(from, to, amount, 0, method, 1);
}

// Only the count is reset; the card slots themselves are not wiped here. The sync has to come
// after the change of the count, as it works from the pile as it then stands.
void EmptyPile(int p) {
    TablePile(p).anzahl = 0;
    handsyncfromcards(TablePile(p));
}

// The 52 cards suit by suit, two up to ace, into the stock, shuffled.
void BuildPokerDeck() {
    static const int kRanks[13] = {rkTwo,  rkThree, rkFour, rkFive,  rkSix,  rkSeven, rkEight,
                                   rkNine, rkTen,   rkJack, rkQueen, rkKing, rkAce};
    TSpieler& stock = TablePile(kStock);
    stock.anzahl = 0;
    // Slots count from 1, and the raised count is itself the index of the next free slot. The
    // first two goes to slot 1, the ace of suit 1 to slot 13, the two of suit 2 to slot 14 and the
    // last ace to slot 52.
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank : kRanks)
            stock.slot(++stock.anzahl).karte = makek(rank, suit);
    handsyncfromcards(stock);
    ShuffleStock(stock);
}

// The cards of the board from the top of the stock.
void DealBoard(int cards) {
    // It is all or nothing: if the stock holds fewer cards than asked for, no card moves. A
    // request for zero cards is ignored too.
    if (cards > 0 && TablePile(kStock).anzahl >= cards)
        sortinto(kBoard, cards, 0, 0, kStock, 0);
}

// Whether the pot's chips pay every winner exactly, each in seat order taking greedily from the
// largest chip down.
bool PotPaysOutExactly() {
    // This is a trial on counts alone; no chip moves. One count array serves all seats, so a chip
    // given to an early seat is gone for the later ones. With one chip of 10 and one of 5, shares
    // of 5 and 10 work out, but shares of 7 and 8 fail: seat 1 takes the 5 and is still owed 2.
    const TPokerTable& t = PokerSt().t;
    int count[5];
    for (int type = 0; type < 5; ++type)
        count[type] = ChipStackPresent(kPot, type);
    for (int s = 1; s <= t.n; ++s) {
        // Uncalled stake lies in the pot with everything else, so a seat's refund has to be
        // covered by the same chips as its winnings.
        int rest = t.seats[s].winnings + t.seats[s].refund;
        for (int type = 4; type >= 0 && rest > 0; --type) {
            const int v = ChipTypeValue(type);
            while (v > 0 && count[type] > 0 && v <= rest) {
                rest -= v;
                --count[type];
            }
        }
        if (rest > 0)
            return false;
    }
    return true;
}

// Clears what belongs to a single hand. The seat's state is left alone, so a seat that is out of
// the match stays out, and so are its label and its place in the ranking.
void ResetSeatForHand(TPokerSeat& p) {
    p.setsum = 0;
    p.allIn = 0;
    p.lastAction = laNoAction;
    p.speech.clear();
    p.potWon = 0;
    p.winnings = 0;
    p.refund = 0;
    p.firstPotWon = 0;
    p.smallBlind = p.bigBlind = 0;
    p.raises = 0;
    std::fill(std::begin(p.combination), std::end(p.combination), 0);
}

// --- Phases -------------------------------------------------------------------------------------
void StartPhase(TGameState& gs) {
    TPokerState& st = PokerSt();
    TPokerTable& t = st.t;
    gs.phase = ppBlinds;
    gs.step = pfChooseBlinds;
    // FrameStep has just copied gamesPlayed from the controller's round counter. While it is 0 the
    // stacks are still to be filled, so the hand goes through the credit phase first, and that
    // phase then leads on to the blinds. Later hands start with the blinds at once.
    if (t.gamesPlayed == 0) {
        gs.phase = ppCredit;
        gs.step = pfFirstSeat;
    }
    st.roundSetUp = 0;
    st.resultShown = 0;
    st.showdownSpoken = 0;
    t.raisesInHand = t.raisesInRound = 0;
    t.somebodyAllIn = 0;
    t.bettingPhase = 0;
    for (int s = 1; s <= t.n; ++s)
        ResetSeatForHand(t.seats[s]);
}

// Hands out the starting credit. Here gs.step counts the seats already served. In deal mode 1 the
// loop serves all of them in one frame; otherwise the condition ends it after one seat and the
// next frame goes on.
void CreditPhase(TGameState& gs) {
    TPokerTable& t = PokerSt().t;
    if (gs.step < t.n) {
        do {
            PokerAdvanceSeat(t);
            ++gs.step;
            ChipMove(kBank, t.seatOnTurn, t.startCredit, smMixed);
        } while (gs.dealMode == 1 && gs.step < t.n);
        // Leaving here even after the last seat keeps the change of phase for a later step, which
        // runs only when the credit chips have landed.
        return;
    }
    t.bettingRunning = 2;
    gs.phase = ppBlinds;
    gs.step = pfChooseBlinds;
    PokerSt().roundSetUp = 0;
}

// Runs in stages told apart by gs.step: choose the blinds, post them, deal two cards to each seat,
// then open the betting. The two named steps are tested first because afterwards the same variable
// serves as a count of seats dealt to.
void BlindsPhase(TGameState& gs) {
    TPokerTable& t = PokerSt().t;
    if (gs.step == pfChooseBlinds) {
        ChooseBlinds(t);
        PlaceMarkers();
        gs.step = pfPostBlinds;
        return;
    }
    if (gs.step == pfPostBlinds) {
        PostBlinds(t, gChips);
        gs.step = pfFirstSeat;
        return;
    }
    if (gs.step < t.n) {
        // Deal mode 1 starts all the hands in one frame, each a quarter of a second after the one
        // before. Seats that are out use up no delay: with three players the delays are 0, 0.25
        // and 0.5. The step is then set to t.n so that the next call opens the betting.
        if (gs.dealMode == 1) {
            float delay = 0;
            for (int s = 1; s <= t.n; ++s) {
                if (!PokerSeatInGame(t, s))
                    continue;
                sortinto(s, 2, 0, delay, kStock, 0);
                delay += 0.25f;
            }
            gs.step = t.n;
            return;
        }
        // One seat is handled per frame. The step is raised for a seat that is out as well, so the
        // count still reaches t.n; such a seat merely gets no cards.
        PokerAdvanceSeat(t);
        ++gs.step;
        if (PokerSeatInGame(t, t.seatOnTurn))
            sortinto(t.seatOnTurn, 2, 0, 0, kStock, 0);
        return;
    }
    // The step is set just before the pre-flop and the sub-step to dealing, since DealStep raises
    // the step before it looks at it. Clearing roundSetUp makes its first visit set up the betting
    // round.
    gs.phase = ppBetting;
    gs.step = pbNone;
    gs.promptKind = psubDeal;
    PokerSt().roundSetUp = 0;
    PokerSt().bettingStartSeat = t.seatOnTurn;
    t.bettingPhase = 1;
}

// Judges the hands and works out the shares; the chips move later, in Payout. The hand results are
// kept in st.hands, where the pot split and the seat labels read them.
void Showdown() {
    TPokerState& st = PokerSt();
    TPokerTable& t = st.t;
    TPokerShowdownSeat seats[kMaxSeats];
    for (int s = 1; s <= t.n; ++s) {
        // The showdown array counts from 0 and the table's seats from 1, so seat s lies at index s
        // - 1, here and when the combination flags are copied back.
        seats[s - 1].state = t.seats[s].state;
        // The result is cleared before the test of the state, so a seat that folded does not carry
        // its hand from an earlier showdown into the split of the pot.
        st.hands[s] = TPokerHandResult();
        if (t.seats[s].state != ssInHand)
            continue;
        THand64 seven;
        SeatSevenCards(s, seven);
        EvaluatePokerHand(seven, true, st.hands[s]);
        t.seats[s].lastAction = laShowsDown;
    }
    ShowdownAllSeats(t.n, seats);
    for (int s = 1; s <= t.n; ++s)
        std::copy(std::begin(seats[s - 1].combinationFlags), std::end(seats[s - 1].combinationFlags),
                  t.seats[s].combination);
    // A failed split is only reported. The flow still goes on to the pauses and the payout with
    // whatever shares the seats hold.
    if (!PokerSplitPot(t, st.hands))
        PokerFault("Poker: Pot konnte nicht aufgeteilt werden");
}

// The payout: each winner (and each seat owed uncalled stake) from the pot. When the pot's chips
// cannot make the shares, a chip of the pot is broken first; when nothing is left to break, what
// the pot holds is paid in seat order and the rest goes to the highest winning seat.
bool Payout() {
    // Returns false while the pot is still being changed. DealStep then stays at pfPayout and
    // calls again in a later frame, so one payout can take several calls, each breaking at most
    // one chip.
    TPokerTable& t = PokerSt().t;
    if (!PotPaysOutExactly()) {
        // The pot's pieces are counted before and after the attempt to break a chip. A pot going
        // from one piece to five shows that the break worked, and the trial is repeated next time.
        const int before = ChipStackTotal(kPot);
        int pieces = 0;
        for (int type = 0; type < 5; ++type)
            pieces += ChipStackPresent(kPot, type);
        if (ChipQueue())
            ChipQueue()->BreakPotChip();
        int after = 0;
        for (int type = 0; type < 5; ++type)
            after += ChipStackPresent(kPot, type);
        // Either sign of progress, a changed number of pieces or moves still running or queued,
        // puts off the payout. Only when both are absent can nothing more be broken; then the
        // fault is reported and the payment goes ahead. Without this test the call would repeat
        // without end.
        if (after != pieces || (ChipQueue() && (ChipQueue()->runningCount > 0 || ChipQueue()->queueCount > 0)))
            return false;
        PokerFault("Poker: Pot " + std::to_string(before) + " nicht genau auszahlbar");
    }
    UpdateActivityIndex(t);
    // Winnings and refund go out as a single move for each seat. Seats owed nothing drop out
    // inside ChipMove.
    for (int s = 1; s <= t.n; ++s)
        ChipMove(kPot, s, t.seats[s].winnings + t.seats[s].refund, 1);
    return true;
}

// Drives the hand between the players' moves. Up to the showdown each call raises the step by one
// and carries out the step it lands on: deal board cards, open a betting round or turn up the
// hands. Betting rounds are left by setting the sub-step to psubSeat, and MoveStep comes back here
// when the round is complete.
void DealStep(TGameState& gs) {
    TPokerState& st = PokerSt();
    TPokerTable& t = st.t;
    if (gs.step < pfShowdown) {
        // At pbNone the flag must survive. The pre-flop is visited twice: the first visit sets
        // roundSetUp to 1 and puts the step back to pbNone, and the second needs the 1 to go on to
        // the first seat. Clearing it here in every case would set up the pre-flop again and
        // again.
        if (gs.step != pbNone)
            st.roundSetUp = 0;
        // The computer player's trace holds the decisions of one betting round.
        AITraceText().clear();
        ++gs.step;
        // When no more betting is possible, the round is passed over and the step after it is
        // carried out in the same call. Once the flop is dealt, the next call thus goes past the
        // flop's betting straight to dealing the turn.
        if ((gs.step == pbFlop || gs.step == pbTurn || gs.step == pbRiver) && PokerBettingDone(t, 0))
            ++gs.step;
        // With one seat left there is nothing to bet or turn up. The switch below has no case for
        // pfShowdown, so this call ends without further work and the next one goes into the
        // showdown branch.
        if (PokerSeatsInHand(t) <= 1)
            gs.step = pfShowdown;
        switch (gs.step) {
            case pbPreFlop:
                // Setting up the round and asking the first seat are split over two frames, so
                // chips set moving by the set-up come to rest before anyone is asked.
                if (st.roundSetUp == 0) {
                    if (PokerCounter())
                        PokerCounter()->CountHoleCards(1);
                    SetupBettingRound(t, pbPreFlop, gChips);
                    st.roundSetUp = 1;
                    gs.step = pbNone;
                } else {
                    PokerLogAppend("setsum=0");
                    gs.promptKind = psubSeat;
                }
                break;
            case pbFlopDealt:
                t.stage = pbFlopDealt;
                t.bettingRunning = 0;
                DealBoard(3);
                break;
            case pbTurnDealt:
            case pbRiverDealt:
                t.stage = static_cast<uint8_t>(gs.step);
                t.bettingRunning = 0;
                DealBoard(1);
                break;
            case pbFlop:
            case pbTurn:
            case pbRiver:
                // The counter numbers the betting rounds from 1, the pre-flop having passed 1
                // above. The formula turns the step into that number: step 3 gives 2, step 5 gives
                // 3 and step 7 gives 4.
                if (PokerCounter())
                    PokerCounter()->CountHoleCards((gs.step + 1) / 2);
                SetupBettingRound(t, gs.step, gChips);
                gs.promptKind = psubSeat;
                break;
            case pfHandsShown:
                // The hands still in play are turned up towards the player.
                for (int s = 2; s <= t.n; ++s) {
                    // Seat 1, the player's own, is left out by starting at 2; folded and
                    // eliminated seats are passed over here.
                    if (!PokerSeatActive(t, s))
                        continue;
                    t.seats[s].lastAction = laCardsShown;
                    if (PokerSeatsInHand(t) > 1) {
                        float anchor[6];
                        GetSeatAnchor(s, anchor);
                        // A little lower than the seat's name place: the hand's name stands
                        // over the cards below the window's top edge.
                        anchor[1] += kShownHandLower;
                        StartPileShift(anchor, s, 200.0f);
                    }
                }
                // Moving on to pfShowdown also makes PokerSeatCardsOpen true for the seats still
                // in play, which is what turns their cards up.
                gs.step = pfShowdown;
                st.roundSetUp = 0;
                break;
            default:
                break;
        }
        return;
    }
    if (gs.step == pfShowdown) {
        // The hands started sliding when they were turned up; judging waits until those shifts and
        // the cards' own movements have ended.
        if (!PokerPilesIdle())
            return;
        // A board left short by a hand ended early is dealt out before the cards are judged, so
        // every hand is seven cards.
        const int board = TablePile(kBoard).anzahl;
        // The step is not changed, so the next call tests the board again. With three cards lying,
        // two more are dealt and the call after that finds five. When a single seat is left, no
        // cards are added.
        if (board < 5 && PokerSeatsInHand(t) > 1) {
            DealBoard(5 - board);
            return;
        }
        Showdown();
        // Remembers whether the comments were spoken, since the pause steps that follow treat a
        // silent showdown differently.
        st.showdownSpoken = PokerShowdownComments() ? 1 : 0;
        gs.step = pfAfterShowdown;
        return;
    }
    // Between the showdown and the payout the steps are mere pauses, one per call. After a silent
    // showdown seat 1's speech is set to the placeholder "leer" during the earlier pauses;
    // PokerTableTexts counts that word as no speech when it labels a folded seat.
    if (gs.step < pfPayout) {
        if (PokerSeatsInHand(t) > 1 && gs.step < pfLastPause && !st.showdownSpoken)
            t.seats[1].speech = "leer";
        ++gs.step;
        return;
    }
    if (gs.step == pfPayout) {
        // A payout still in progress leaves the step as it is, so the same branch runs again. Only
        // a finished one lets the hand end and the result be shown.
        if (!Payout())
            return;
        gs.step = pfHandOver;
        gs.promptKind = psubOver;
    }
}

// Brings the next seat on turn and asks for its move. The sub-step is already set to psubMove, so
// the next frame goes to MoveStep, which waits there until the prompt has been answered.
void SeatStep(TGameState& gs) {
    TPokerTable& t = PokerSt().t;
    gs.promptKind = psubMove;
    SeatComesOnTurn(t, gChips);
    gs.akspieler = t.seatOnTurn;
    // With fewer than two seats in the hand no one is asked. A call of amount 0 is entered in
    // place of an answer and the prompt marked idle, so MoveStep carries straight on.
    if (PokerSeatsInHand(t) < 2) {
        gs.move.a = 0;
        gs.move.b = mvCall;
        gs.promptState = psIdle;
        return;
    }
    cg.ShowPrompt(kPromptBet);
}

// Applies the answer: move.b holds the kind of move and move.a the amount. Nothing happens while
// the prompt is open, so this is called frame after frame until the answer arrives.
void MoveStep(TGameState& gs) {
    TPokerState& st = PokerSt();
    TPokerTable& t = st.t;
    if (gs.promptState == psAwaiting)
        return;
    ++st.roundSetUp;
    const MoveResult r = ApplyMove(t, gChips, gs.move.b, gs.move.a, FlowCaseMemory());
    PokerLogAppend(std::to_string(t.seatOnTurn) + ":" + std::to_string(gs.move.b) + "/" +
                   std::to_string(gs.move.a));
    // The sub-step stays at psubMove on a refusal, so the new answer comes back to this function.
    // lastRefused holds 1 until a move is accepted.
    if (r == MoveResult::refused) {
        // The prompt stays open for the same seat.
        st.lastRefused = 1;
        gs.akspieler = t.seatOnTurn;
        cg.ShowPrompt(kPromptBet);
        return;
    }
    st.lastRefused = 0;
    if (t.seatOnTurn == 1 && gs.move.b == mvRaise)
        HumanRaiseTalk(t.seats[1].lastRaise);
    // A complete round goes back to DealStep for the next board cards or the showdown; otherwise
    // the next seat is brought on turn.
    gs.promptKind = PokerRoundComplete(t) ? psubDeal : psubSeat;
}

// Hands the frame to one sub-step. A stack that needs change comes first and uses up the whole
// frame, so dealing, questions and moves wait until the chips are sorted out.
void BettingPhase(TGameState& gs) {
    if (ChipQueue() && ChipQueue()->NeedsChange()) {
        ChipQueue()->LowTerminateNew();
        return;
    }
    switch (gs.promptKind) {
        case psubOver:
            // The sub-step stays at psubOver after the hand, so this is reached again in later
            // frames. The resultShown flag lets the result through once; StartPhase clears it for
            // the next hand.
            if (gs.step == pfHandOver && !PokerSt().resultShown) {
                PokerSt().resultShown = 1;
                cg.SetMenuButtonMode(2);
                RoundResult();
            }
            break;
        case psubDeal:
            DealStep(gs);
            break;
        case psubSeat:
            SeatStep(gs);
            break;
        case psubMove:
            MoveStep(gs);
            break;
        default:
            gs.promptKind = psubDeal;
            break;
    }
}

// Without an application object the text is empty, so the callers need no test of their own.
std::string Frag(const std::string& key) {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key) : std::string();
}

}  // namespace

// Writes the pot lines and every seat's label at the end of each frame step. It is more than
// display: it also changes lastAction, to laWinsAlone for the last seat left and to laAllIn for a
// blind that emptied its stack.
void PokerTableTexts() {
    TPokerState& st = PokerSt();
    TPokerTable& t = st.t;
    const TShellDialogIds& ids = ShellDialogIds();
    ctlui::SetText(ids.potPanel, ids.potLines[1], "Pot: " + FormatChipAmount(t.pot));
    ctlui::SetText(ids.potPanel, ids.potLines[2], "Einsatz: " + FormatChipAmount(t.poteinsatz));
    const bool alone = PokerSeatsInHand(t) == 1;
    for (int s = 1; s <= t.n; ++s) {
        TPokerSeat& p = t.seats[s];
        if (p.state == ssOut)
            continue;
        std::string label;
        if (alone && p.state == ssInHand) {
            p.lastAction = laWinsAlone;
            label = "Gewinnt";
        } else {
            switch (p.lastAction) {
                case laBlind:
                    // The label stays empty on this pass. The changed action is picked up on the
                    // next one, which then writes the all-in text.
                    if (gChips.Stack(s) == 0)
                        p.lastAction = laAllIn;
                    break;
                case laCalled: label = BetActionText(6); break;
                case laAllIn: label = BetActionText(9); break;
                case laChecked: label = BetActionText(7); break;
                case laRaised:
                case laBet:
                    label = BetActionText(p.lastAction == laRaised ? 5 : 10) + " ";
                    if (p.setsum != 0)
                        label += FormatChipAmount(p.lastRaise);
                    break;
                case laFolded:
                    // A fold is labelled only if the seat has something to say; an empty speech or
                    // the placeholder "leer" leaves the label blank.
                    if (!p.speech.empty() && p.speech != "leer")
                        label = BetActionText(8);
                    break;
                case laShowsDown:
                    // Seat 1 always gets the name of its hand, the others only when their cards
                    // lie open, so a label does not give away a hidden hand.
                    if (s == 1 || HandFaceUp(s))
                        label = PokerHandName(st.hands[s]);
                    // A seat that won no pot and has less than the minimum left gets the
                    // elimination text as well, after a space if the hand's name stands before it.
                    if (gChips.Stack(s) < t.minimum && !p.potWon)
                        label += (label.empty() ? "" : " ") + Frag("f_ausgeschieden");
                    break;
                default:
                    break;
            }
        }
        // The old label has to be saved before the new one is written, as previousLabel is its
        // only copy here.
        p.previousLabel = p.label;
        p.label = label.substr(0, 150);
    }
}

// The single poker state, created at the first call and shared by reference. Every function of the
// flow works on this one object, so a change made in one is seen at once by the others.
TPokerState& PokerSt() {
    static TPokerState s;
    return s;
}

// An empty entry clears the protocol. Any other is added with a comma in front, so "setsum=0" is
// stored as ",setsum=0". Beyond kProtocolKeep characters the oldest text is cut from the front,
// possibly in the middle of an entry.
void PokerLogAppend(const std::string& entry) {
    std::string& p = PokerSt().protocol;
    if (entry.empty()) {
        p.clear();
        return;
    }
    p += "," + entry;
    if (p.size() > static_cast<size_t>(kProtocolKeep))
        p.erase(0, p.size() - kProtocolKeep);
}

// Lists the legal moves of the seat on turn, each with its amount, which is 0 for everything but a
// raise. Folding is always among them; an empty list means that no valid seat is on turn.
// RandomMove draws from this list.
std::vector<std::pair<int, int32_t>> OfferedMoves() {
    const TPokerTable& t = PokerSt().t;
    std::vector<std::pair<int, int32_t>> moves;
    const int seat = t.seatOnTurn;
    if (seat < 1 || seat > t.n)
        return moves;
    const TPokerSeat& p = t.seats[seat];
    moves.push_back({mvFold, 0});
    // Calling and checking share one permission. With a stake of 40 on the table, a seat that has
    // put in 40 checks and one that has put in 10 calls.
    if (p.mayCall)
        moves.push_back({t.poteinsatz == p.setsum ? mvCheck : mvCall, 0});
    // A raise needs both the permission and enough chips: the largest possible raise must reach
    // the minimum raise.
    if (p.mayRaise && LargestRaise(t, gChips) >= t.rminimum)
        moves.push_back({mvRaise, t.chosenRaise});
    if (p.mayAllIn)
        moves.push_back({mvAllIn, 0});
    return moves;
}

namespace {
// Codes 0 to 4 are the words of the answers, 5 to 10 those of the seat labels. Only 0, 1 and 2
// depend on the table: 0 turns from betting to raising once a bet is open, and 1 and 2 turn from
// checking to calling when the seat owes chips.
std::string BetActionWord(int code) {
    const TPokerState& st = PokerSt();
    const TPokerTable& t = st.t;
    const bool de = st.germanTerms != 0;
    // Held within the seat array, so that a text can be asked for even when seatOnTurn is not a
    // real seat.
    const int seat = std::clamp<int>(t.seatOnTurn, 0, kMaxSeats);
    const bool toCall = t.seats[seat].setsum < t.poteinsatz;
    switch (code) {
        case 0: return t.betOpen ? (de ? "Erhöhen " : "Raise ") : (de ? "Setzen " : "Bet ");
        case 1:
        case 2: return toCall ? (de ? "Mitgehen " : "Call ") : (de ? "Weiter " : "Check");
        case 3: return de ? "Passen" : "Fold";
        case 4: return de ? "Alles setzen" : "All-In";
        case 5: return de ? "Erhöht um" : "Raised";
        case 6: return de ? "Geht mit" : "Called";
        case 7: return de ? "Weiter" : "Checked";
        case 8: return de ? "Passt" : "Folded";
        case 9: return de ? "Alles gesetzt" : "All-In";
        case 10: return de ? "Setzt" : "Bet";
        default: return std::string();
    }
}
}  // namespace

std::string BetActionText(int code) {
    // The words contain umlauts, so they are converted to Windows-1252 here, in one place for all
    // callers.
    return plat::W1252(BetActionWord(code));
}

// Covers the seats' piles only, not the board or the stock. A pile that is sliding counts as busy,
// and so does a moving card, unless its animart is 1.
bool PokerPilesIdle() {
    const int n = PokerSt().t.n;
    for (int p = 1; p <= n && p <= kMaxSeats; ++p) {
        const TSpieler& pile = spi(p);
        if (pile.schiebt)
            return false;
        for (int i = 1; i <= pile.anzahl; ++i)
            if (pile.slot(i).bewegt && pile.slot(i).animart != 1)
                return false;
    }
    return true;
}

bool PokerSeatCardsOpen(int seat) {
    const TPokerTable& t = PokerSt().t;
    // Only the showdown brings the step above pfHandsShown, and the step stays there while the controller
    // shows the hand's result (its phase then reads "results pending"): the hands stay turned up.
    return seat != 1 && PokerSeatActive(t, seat) && cg.gs.step > pfHandsShown;
}

// A winner left alone after the others folded also passes the showdown steps. The test for two
// seats keeps that winner's cards covered, as nobody paid to see them.
bool HandFaceUp(int seat) {
    return PokerSeatsInHand(PokerSt().t) >= 2 && PokerSeatCardsOpen(seat);
}

// Sets up a match or only its next hand. A new match also takes over the options, empties the chip
// stacks and fills in the seats afresh; a next hand keeps the stacks and who is out. Either way it
// ends at ppStart, and FrameStep does the rest.
void NewGame(bool newMatch) {
    TPokerState& st = PokerSt();
    TPokerTable& t = st.t;
    if (ChipQueue())
        ChipQueue()->Clear();
    if (newMatch)
        PokerOptionsFromDialog();
    t.n = PlayerCount();
    PokerLogAppend("pknewgame" + std::to_string(PokerSeatsInGame(t)));
    CaseMemoryNewHand();
    // The two limits exclude each other in the table: if both flags are set, pot limit wins and
    // splitLimit stays 0.
    t.potLimit = cg.gs.potLimitFlag ? 1 : 0;
    t.splitLimit = !t.potLimit && cg.gs.splitLimitFlag ? 1 : 0;
    if (newMatch) {
        InstallPokerChipHooks();
        t.activityIndex = 100;
        SetMinimum(t, t.startBigBlind);
        t.rminimum = t.minimum;
        t.smallBlindSeat = t.bigBlindSeat = t.dealerSeat = 0;
        t.gamesPlayed = 0;
    }
    cg.NewRound();
    // The values come before the deck, so the cards are built and sorted under poker's own order.
    SetupPokerCardValues();
    for (int p = 1; p <= kMaxSeats; ++p)
        EmptyPile(p);
    EmptyPile(kBoard);
    BuildPokerDeck();
    // Stacks are emptied for a new match only; between hands they carry the players' money.
    if (newMatch) {
        for (int s : {kBank, kPot})
            SetupChipStacks(s, 0);
        for (int s = 1; s <= kMaxSeats; ++s)
            SetupChipStacks(s, 0);
    }
    st.commentFlags = 0;
    t.playDirection = 1;
    if (newMatch) {
        // Random(k) gives 0 to k - 1, so the start seat lies between 2 and t.n and is not seat 1.
        // With four players it is 2, 3 or 4; with two players it is seat 2.
        cg.gs.akspieler = 2 + Random(t.n - 1);
        cg.gs.startSeat = cg.gs.akspieler;
        // All the places are filled, not just the first t.n. Those above the number of players are
        // marked out, and the later loops pass over them.
        for (int s = 1; s <= kMaxSeats; ++s) {
            t.seats[s] = TPokerSeat();
            t.seats[s].state = s <= t.n ? ssInHand : ssOut;
        }
    }
    for (int s = 1; s <= t.n; ++s) {
        TPokerSeat& p = t.seats[s];
        if (p.state == ssOut)
            continue;
        // Brings folded players back for the new hand, while the test above leaves eliminated ones
        // out.
        p.state = ssInHand;
        p.lastAction = laNoAction;
        p.speech.clear();
        p.potWon = 0;
        p.winnings = 0;
        p.refund = 0;
        p.smallBlind = p.bigBlind = 0;
        p.gain = p.winValue = 0;
        p.eliminatedAfter = 0;
    }
    // Ranking waits until the loop has reset the seats, so it starts from fresh states. A new
    // match has nobody to rank yet.
    if (!newMatch) {
        PokerRankEliminated(t, gChips, false);
        PokerLogAppend("pokraus" + std::to_string(PokerSeatsInGame(t)));
    }
    cg.gs.phase = ppStart;
    cg.gs.step = pfFirstSeat;
}

void Prepare() {
    PokerOptionsToDialog();
    ChipCurrency().poker = PokerSt().currency;
    // The picture loader is a hook of the shell and may be unset; the match is then prepared
    // without it.
    if (PokerShell().LoadChipPictures)
        PokerShell().LoadChipPictures();
    cg.NewGame();
    RelayoutChipStacks();
}

// The controller's seat count, round number and seat on turn are copied into the table first, so
// the phases can work on the table alone. One phase runs per call; if it changes gs.phase, the new
// one starts with the next frame.
void FrameStep(TGameState& gs) {
    TPokerState& st = PokerSt();
    TPokerTable& t = st.t;
    t.n = PlayerCount();
    t.gamesPlayed = gs.roundCounter;
    t.seatOnTurn = gs.akspieler;
    t.seatOrderReversed = 0;
    ++gs.stepCounter;
    PokerLogAppend("abc[" + std::to_string(gs.step) + "]");
    switch (gs.phase) {
        case ppStart:
            StartPhase(gs);
            break;
        case ppCredit:
            CreditPhase(gs);
            break;
        case ppBlinds:
            BlindsPhase(gs);
            break;
        case ppBetting:
            BettingPhase(gs);
            break;
        default:
            break;
    }
    // The seat on turn goes back to the controller, except while a prompt is waiting: the
    // controller's value then stays as it is until the answer is in.
    if (gs.promptState != psAwaiting)
        gs.akspieler = t.seatOnTurn;
    PokerTableTexts();
}

// Fills the prompt record for the three poker prompts and returns false for any other code, which
// leaves the record untouched.
bool BuildPrompt(int code) {
    TPromptRecord& q = cg.gs.prompt;
    if (code == kPromptBet) {
        // Always four answers, so the raise stands on the third button beside its controls; the
        // answers the seat may not give are shown disabled.
        q.takeExpected = 0;
        q.playExpected = 0;
        const TPokerTable& t = PokerSt().t;
        const int seat = std::clamp<int>(t.seatOnTurn, 0, kMaxSeats);
        // What the seat still owes decides both the text and the answer. At a stake of 40 with 10
        // put in, the button names 30 and answers mvCall; with nothing owed it shows no number and
        // answers mvCheck.
        const int32_t toCall = t.poteinsatz - t.seats[seat].setsum;
        const std::string call = toCall > 0 ? BetActionText(2) + FormatChipAmount(toCall) : BetActionText(2);
        // The order fold, call, raise, all-in is relied on elsewhere: PokerActionEnabled numbers
        // the answers 1 to 4 in this order, and PressRaiseControl rewrites text 3. Moving an
        // answer means changing those as well.
        SetQuestion({{"!" + BetActionText(3), mvFold},
                     {"!" + call, toCall > 0 ? mvCall : mvCheck},
                     {"!" + RaiseCaption(), mvRaise},
                     {"!" + BetActionText(4), mvAllIn}});
        q.code = code;
        return true;
    }
    if (code == kPromptAllIn) {
        q.takeExpected = 0;
        q.playExpected = 0;
        SetQuestion({{"!" + Frag("f_dialog_fertig"), 37}, {"!All In", 77}});
        q.code = code;
        return true;
    }
    if (code == kPromptPotResult) {
        q.takeExpected = 0;
        q.playExpected = 0;
        SetQuestion({{"!" + Frag("f_dialog_weiter"), 37}});
        // Text 0 is the message above the answers, whose own texts start at 1. It is cut to 80
        // characters.
        q.texts[0] = ResultText().substr(0, 80);
        q.code = code;
        return true;
    }
    return false;
}

// Used both when the prompt is built and when the amount is changed, so the button reads the same
// either way.
std::string RaiseCaption() {
    return BetActionText(0) + FormatChipAmount(PokerSt().t.chosenRaise);
}

// k is the answer's position in the betting prompt, from 1. Without a valid seat on turn every
// answer is disabled.
bool PokerActionEnabled(int k) {
    const TPokerTable& t = PokerSt().t;
    if (t.seatOnTurn < 1 || t.seatOnTurn > t.n)
        return false;
    const TPokerSeat& p = t.seats[t.seatOnTurn];
    switch (k) {
        case 1: return true;
        case 2: return p.mayCall != 0;
        case 3: return RaiseOffered(t, gChips);
        case 4: return p.mayAllIn != 0;
        default: return false;
    }
}

// Capped at 32767, the largest 16-bit value: a chosen raise of 40000 is given out as 32767, while
// the table keeps the full amount.
int32_t ChosenRaise() {
    return std::min<int32_t>(PokerSt().t.chosenRaise, INT16_MAX);
}

// Acts only while the betting prompt is open, and not in split limit, where the amount is not the
// player's to choose. The button's text is replaced in the open prompt, so the question need not
// be asked anew.
void PressRaiseControl(int control) {
    const TGameState& gs = cg.gs;
    TPokerTable& t = PokerSt().t;
    if (cg.gameType != gtPoker || gs.prompt.code != kPromptBet || gs.promptState != psAwaiting || t.splitLimit)
        return;
    t.chosenRaise = StepChosenRaise(t, gChips, control);
    cg.gs.prompt.texts[3] = ("!" + RaiseCaption()).substr(0, 80);
}

// The controls belong to seat 1 alone, and both the controller and the table must agree that it is
// on turn.
bool RaiseControlsShown() {
    const TGameState& gs = cg.gs;
    const TPokerTable& t = PokerSt().t;
    return cg.gameType == gtPoker && gs.prompt.code == kPromptBet && gs.promptState == psAwaiting &&
           gs.akspieler == 1 && t.seatOnTurn == 1 && !t.splitLimit;
}

void UpdatePokerRaiseButtons() {
    const TShellDialogIds& ids = ShellDialogIds();
    TPokerTable& t = PokerSt().t;
    const bool show = RaiseControlsShown();
    for (int i = 1; i <= 4; ++i) {
        ctlui::SetVisible(ids.actionPanel, ids.betControls[i], show);
        ctlui::SetEnabled(ids.actionPanel, ids.betControls[i], false);
    }
    if (!show)
        return;
    PlaceRaiseControls();
    // Seat 1's available chips are refreshed from its stack before the raise limits are asked for,
    // so the buttons follow the chips on the table.
    t.seats[1].available = gChips.Stack(1);
    const bool offered = RaiseOffered(t, gChips);
    // Each direction ends at its limit. With a minimum of 20 and a largest raise of 100, a chosen
    // 20 leaves only the up controls enabled and 100 only the down controls.
    const bool up = offered && t.chosenRaise < LargestRaise(t, gChips);
    const bool down = offered && t.chosenRaise > t.rminimum;
    for (int i = 1; i <= 4; ++i)
        ctlui::SetEnabled(ids.actionPanel, ids.betControls[i], RaiseControlUp(i) ? up : down);
}

void RandomMove() {
    TGameState& gs = cg.gs;
    if (gs.promptState != psAwaiting || gs.prompt.code != kPromptBet)
        return;
    const std::vector<std::pair<int, int32_t>> moves = OfferedMoves();
    if (moves.empty())
        return;
    const auto [code, amount] = moves[static_cast<size_t>(Random(static_cast<int>(moves.size())))];
    int32_t raise = amount;
    if (code == mvRaise) {
        const TPokerTable& t = PokerSt().t;
        const int32_t top = std::min<int32_t>(LargestRaise(t, gChips), 30000);
        // Both ends can be drawn: from 20 to 50, Random(31) gives 0 to 30 and so a raise of 20 to
        // 50. If the top is not above the minimum, the minimum itself is taken.
        raise = t.rminimum + (top > t.rminimum ? Random(top - t.rminimum + 1) : 0);
    }
    cg.SubmitMove(mkAnswer, raise, code, nullptr, false, false);
}

void RoundResult() {
    const TPokerTable& t = PokerSt().t;
    TGameResult r;
    for (int s = 1; s <= t.n; ++s) {
        // The score is the seat's net result. With setsum 100, a refund of 20 and no winnings it
        // is -80.
        r.scores[s] = t.seats[s].winnings + t.seats[s].refund - t.seats[s].setsum;
        // A later seat overwrites an earlier one, so when several win a pot the highest seat
        // number is entered as the winner.
        if (t.seats[s].potWon)
            r.winner = s;
    }
    r.kind = 0;
    r.message = ResultText();
    cg.ShowRoundResults(r, false);
}

bool IsMatchOver() {
    int32_t points[kMaxSeats + 1] = {};
    TPokerTable& t = PokerSt().t;
    // Refreshed here because the question can come from the controller outside FrameStep, which
    // otherwise does the copying.
    t.gamesPlayed = cg.gs.roundCounter;
    // The points start at zero and are indexed by seat. They go to the counter only if the match
    // is over, and only where they are positive.
    const bool over = PokerMatchOver(t, gChips, false, points);
    if (over && PokerCounter())
        for (int s = 1; s <= t.n; ++s)
            if (points[s] > 0)
                PokerCounter()->AddPoints(s, points[s]);
    return over;
}

std::string ResultText() {
    const TPokerTable& t = PokerSt().t;
    std::vector<std::string> names;
    // The list starts at 0, so the name of seat s stands at index s - 1.
    for (int s = 1; s <= t.n; ++s)
        names.push_back(cg.PlayerName(s));
    return PokerPotResultText(t, gChips, names, FlowCaseMemory());
}

std::string PokerPotResultText(const TPokerTable& t, const IPokerChips& chips,
                               const std::vector<std::string>& names, IPokerCaseMemory& memory) {
    // Adds the chip table's way of writing money; the function called takes the formatter as an
    // argument and so does not depend on the currency settings.
    return PokerPotResultText(t, chips, names, memory, [](int amount) { return FormatChipAmount(amount); });
}

namespace {
// The words of the hints and the help that Texas Hold'em writes its own way: the suits as the
// symbols of its card font, then its answers and hands in the language of the terms chosen (a term
// marked "2" in the other language, a hand's name followed by the other language's in brackets).
std::vector<std::pair<std::string, std::string>> HintTerms(bool germanTerms) {
    const std::string s152(1, '\x98'), s153(1, '\x99'), s154(1, '\x9a'), s155(1, '\x9b');
    // Each suit's name is matched together with the character after it, so a longer word that
    // merely begins with it is left alone. The symbols are single bytes of the card font and are
    // added without conversion, unlike the terms below.
    std::vector<std::pair<std::string, std::string>> terms = {
        {"Kreuz ", s152 + " "}, {"Pik ", s153 + " "}, {"Herz ", s154 + " "}, {"Karo ", s155 + " "},
        {"Kreuz,", s152 + ","}, {"Pik,", s153 + ","}, {"Herz,", s154 + ","}, {"Karo.", s155 + "."}};
    // The order matters when the pairs are applied one after another. "@call2" must precede
    // "@call", or it would end as "Mitgehen2". The bracketed names come last to swap back: "Two
    // Pairs (Zwei Paare)" first becomes "Zwei Paare (Zwei Paare)" and then "Zwei Paare (Two
    // Pairs)".
    static const char* const kGerman[][2] = {{"@call2", "Call"},
                                             {"@fold2", "Fold"},
                                             {"@raise2", "Raise"},
                                             {"@bet2", "Bet"},
                                             {"@check2", "Check"},
                                             {"@allin2", "All-In"},
                                             {"@call", "Mitgehen"},
                                             {"@fold", "Passen"},
                                             {"@raise", "Erhöhen"},
                                             {"@bet", "Setzen"},
                                             {"@check", "Weiter"},
                                             {"@allin", "Alles setzen"},
                                             {"@straight2", "Straight"},
                                             {"@straight", "Straße"},
                                             {"Two Pairs", "Zwei Paare"},
                                             {"Pair", "Paar"},
                                             {"Four Of A Kind", "Poker"},
                                             {"Three Of A Kind", "Drilling"},
                                             {"High Card", "Höchste Karte"},
                                             {"(Zwei Paare)", "(Two Pairs)"},
                                             {"(Paar)", "(Pair)"},
                                             {"(Poker)", "(Four Of A Kind)"},
                                             {"(Drilling)", "(Three Of A Kind)"},
                                             {"(Höchste Karte)", "(High Card)"}};
    // Here too the terms ending in 2 come before the shorter ones they contain. Names of hands
    // need no entry, as the texts already carry the English name first.
    static const char* const kEnglish[][2] = {
        {"@straight2", "Straße"}, {"@straight", "Straight"}, {"@call2", "Mitgehen"}, {"@fold2", "Passen"},
        {"@raise2", "Erhöhen"},   {"@bet2", "Setzen"},       {"@check2", "Weiter"},  {"@allin2", "Alles setzen"},
        {"@call", "Call"},        {"@fold", "Fold"},         {"@raise", "Raise"},    {"@bet", "Bet"},
        {"@check", "Check"},      {"@allin", "All-In"}};
    if (germanTerms)
        for (const auto& p : kGerman)
            terms.emplace_back(plat::W1252(p[0]), plat::W1252(p[1]));
    else
        for (const auto& p : kEnglish)
            terms.emplace_back(plat::W1252(p[0]), plat::W1252(p[1]));
    return terms;
}
}  // namespace

// Connects poker to the controller, the results, the table, the card flights and the table talk by
// filling their hook records. The hooks capture no match data but fetch PokerSt() when they are
// called, so they stay valid from one match to the next.
void Register() {
    TGameEntries& e = GameEntries(gtPoker);
    // The hints' and the help's words: its own terms, the card names kept.
    e.HintTerms = &HintTerms;
    e.KeepsCardNames = true;
    // How the results, the standings and the score texts treat the game.
    {
        TResultHooks& rh = GameResultHooks(gtPoker);
        rh.Figures.UsesChips = true;
        rh.Figures.CountsRounds = true;
        rh.Figures.FoldedStayIn = true;
        rh.Figures.HighscoresByVariant = true;
        rh.Figures.NameWidth = 120;
    }
    e.Prepare = [](bool) { Prepare(); };
    e.NewGame = [](bool newMatch) { NewGame(newMatch); };
    e.BuildDeck = [] { BuildPokerDeck(); };
    e.FrameStep = [](TGameState& gs) { FrameStep(gs); };
    e.BuildPrompt = [](int code) { return BuildPrompt(code); };
    e.IsMatchOver = [](const TGameResult&) { return IsMatchOver(); };
    e.ResultText = [](const TGameResult&) { return ResultText(); };
    TResultHooks& rh = GameResultHooks(gtPoker);
    rh.RankEliminated = [](bool keep) { PokerRankEliminated(PokerSt().t, gChips, keep); };
    rh.PlayersLeft = [] { return PokerPlayersLeft(PokerSt().t, gChips); };
    // The hand counter asks these whichever game runs: every seat counts outside Poker.
    rh.SeatActive = [](int seat) { return cg.gameType != gtPoker || PokerSeatActive(PokerSt().t, seat); };
    rh.SeatInGame = [](int seat) { return cg.gameType != gtPoker || PokerSeatInGame(PokerSt().t, seat); };
    rh.MinStake = [] { return static_cast<int>(PokerSt().t.minimum); };
    rh.LogAppend = [](const std::string& text) { PokerLogAppend(text); };
    // The seat number comes from outside, so it is checked before use; a number that is no seat
    // gives 0. The other seat hooks here do the same.
    rh.ChipStackTotal = [](int seat) { return seat >= 1 && seat <= kMaxSeats ? ChipStackTotal(seat) : 0; };
    rh.EliminationPlace = [](int seat) {
        return seat >= 1 && seat <= kMaxSeats ? static_cast<int>(PokerSt().t.seats[seat].place) : 0;
    };
    // The table, the name style and the answer panel.
    e.MatchInfoText = [](const TGameResult&) { return MatchInfoText(); };
    e.HighscoreEntry = [] { return HighscoreEntry(); };
    TTableHooks& th = TableHooks(gtPoker);
    th.HandFaceUp = [](int seat) { return HandFaceUp(seat); };
    RegisterTableLooks();
    TFlightHooks& flights = FlightHooks(gtPoker);
    TMoveEntries& moves = MoveEntries(gtPoker);
    // The board keeps its five places and takes its cards after those it holds.
    flights.BoardKeepsPlaces = true;
    flights.AppendsDrawnCards = true;
    flights.LowFlightDips = true;
    // The names of the limit played, the table list's six rows, the four answers' geometry.
    moves.CurrentNames = [](TGameNameTables& names) {
        const TGameState& gs = cg.gs;
        if (gs.splitLimitFlag) {
            names.display[gtPoker] = "Split Limit Poker";
            names.internal[gtPoker] = "slpoker";
            names.code[gtPoker] = "slp";
        } else if (gs.potLimitFlag) {
            names.display[gtPoker] = "Pot Limit Poker";
            names.internal[gtPoker] = "plpoker";
            names.code[gtPoker] = "plp";
        } else {
            names.display[gtPoker] = "No Limit Poker";
            names.internal[gtPoker] = "nlpoker";
            names.code[gtPoker] = "nlp";
        }
    };
    moves.SixRowTableList = true;
    moves.FourAnswerGeometry = [](int(&geo)[2][4]) {
        static const int kGerman[2][4] = {{80, 140, 130, 100}, {20, 110, 260, 438}};
        static const int kEnglish[2][4] = {{80, 110, 110, 80}, {20, 110, 230, 390}};
        const auto& german = GameEntries(gtPoker).GermanTerms;
        // If no GermanTerms hook is set, the English geometry is used. Both tables have the same
        // shape, two rows of four, which the copy below treats as eight numbers in a row.
        const int(*from)[4] = (german && german()) ? kGerman : kEnglish;
        std::copy(&from[0][0], &from[0][0] + 8, &geo[0][0]);
        return true;
    };
    // Folded seats' cards are shown dimmed.
    th.SeatState = [](int seat) {
        return seat >= 1 && seat <= kMaxSeats ? static_cast<int>(PokerSt().t.seats[seat].state) : 0;
    };
    th.WinningCardLift = [](int pile, int index) { return ChipAreaHighlight(pile, index); };
    e.HumanEliminated = [] { return PokerHumanEliminated(); };
    e.SpeedFactor = [] { return PokerSpeedFactor(); };
    e.GermanTerms = [] { return PokerSt().germanTerms != 0; };
    PokerNameStyleHook = [] { return static_cast<int>(PokerSt().nameStyle); };
    e.BetAnswerEnabled = [](int k) { return PokerActionEnabled(k); };
    e.UpdateStakeControls = [] { UpdatePokerRaiseButtons(); };
    // The case memory's recording at each turn: the situation of the seat on turn, outside
    // network games, while the memory learns in modes 1 to 3.
    e.CaseMemoryWants = [] { return CaseMemoryWantsSituation(); };
    e.RecordSituation = [] { RecordSituationOfSeatOnTurn(); };
    e.SeatOut = [](int seat) { return seat >= 1 && seat <= kMaxSeats && PokerSt().t.seats[seat].state == ssOut; };
    rh.BlindsInterval = [] { return static_cast<int>(PokerSt().t.blindInterval); };
    rh.EliminationRound = [](int seat) {
        return seat >= 1 && seat <= kMaxSeats ? static_cast<int>(PokerSt().t.seats[seat].eliminatedAfter) : 0;
    };
    // The computer move and what the table talk reads of the computer player.
    e.AIMove = [] { AIMove(); };
    TPokerTalkServices& talk = PokerTalk();
    talk.SeatSituation = [](int seat, float& winValue) {
        if (seat < 1 || seat > PokerSt().t.n)
            return false;
        TPokerSituation sit;
        // The situation has to be worked out before winValue is read from the seat. The record
        // itself is only needed for the call and is dropped afterwards.
        PokerSituation(seat, sit);
        winValue = PokerSt().t.seats[seat].winValue;
        return true;
    };
    talk.SeatAILevel = [](int seat) { return GetSeatAILevel(seat); };
    LessonRows();
    // The saved record. The load has just laid the chip stacks back from their saved counts: the
    // table is set up around them for the saved seat count.
    RegisterSavedRecord(e, PokerSt, EncodePokerState, DecodePokerState, [](const TPokerState&) { PokerAfterLoad(); });
    e.CheckSave = [](const TSavedGame& g, std::string& why) {
        return CheckSavedRecord<TPokerState>(
            g, "Poker", DecodePokerState,
            [&g](const TPokerState& s, std::string& w) { return SavedPokerMatches(g, s, w); }, why);
    };
    // Clearing the slots puts back the chip table's hooks, the name style, what the table talk
    // reads of the computer player and the money texts.
    InstallChipMoney();
    SetOutsideHooksReset(gtPoker, [] {
        ChipGameHooks() = TChipGameHooks();
        PokerNameStyleHook = nullptr;
        PokerTalk().SeatSituation = nullptr;
        PokerTalk().SeatAILevel = nullptr;
        ResultServices().FormatChipAmount = nullptr;
    });
    // What the shell and the network table read of the game: its figures and hooks.
    // Its general options fill the first page's options frame; its two limit variants have their
    // buttons after its own (1 Pot Limit, 2 Split Limit).
    e.OptionsFrameFrom = "Offizielle Pokerbegriffe verwenden (Englisch)";
    e.OptionsDialogIdsAfter = 2;
    e.MenuVariantChosen = [](int variant) {
        TGameNameTables& names = GameNames();
        // Both flags are cleared before one is set, so switching from one limit to the other
        // leaves no trace of the first, and any other variant number means no limit.
        cg.gs.potLimitFlag = 0;
        cg.gs.splitLimitFlag = 0;
        if (variant == 2) {
            names.display[gtPoker] = "Split Limit Poker";
            names.internal[gtPoker] = "slpoker";
            names.code[gtPoker] = "slp";
            cg.gs.splitLimitFlag = 1;
        } else if (variant == 1) {
            names.display[gtPoker] = "Pot Limit Poker";
            names.internal[gtPoker] = "plpoker";
            names.code[gtPoker] = "plp";
            cg.gs.potLimitFlag = 1;
        } else {
            names.display[gtPoker] = "No Limit Poker";
            names.internal[gtPoker] = "nlpoker";
            names.code[gtPoker] = "nlp";
        }
    };
    e.GameListFromStart = true;
    e.PauseFactorAtTime4 = 1.65;
    e.ShortPauseFactor = 1.45;
    e.LongPauseFactor = 1.45;
    e.NetPauseFactorAtTime4 = 1.45;
    e.CardScale = 0.95f;
    e.OptionsChanged = [](int element, bool) { OptionsDialogSetup(element); };
    e.OptionsOpened = [] { OptionsDialogSetup(0); };
    e.CaseMemoryPanel = true;
    e.KeepsSeatLabels = true;
    e.NoArrowKeyMoves = true;
    // What the shell's hints, frame loop, debug codes, seat labels and network table ask.
    // An empty pot: the payout's way with a pot whose chips cannot pay the winners.
    e.InfoCheat = [](bool gameOn) {
        if (!gameOn)
            return;
        SetupChipStacks(8, 0);
        LayoutAllChipStacks();
    };
    e.DevTestCase = [](int number) {
        // Number 1 shows the probability test in a message; every other number runs the timing
        // instead.
        if (number == 1) {
            // Seat 1's win probability against one and three players, each category's line.
            QLXApp()->MessageText("Testfall1: " + PokerWinProbabilityTestText(), "", false);
        } else {
            PokerWinProbabilityTimes();
        }
    };
    // The raise is the third of the betting prompt's four answers.
    e.PressStakeControl = [](int control) {
        PressRaiseControl(control);
        return std::pair<int, int>(4, 3);
    };
    e.AnswerFirstNumber = [](int) { return ChosenRaise(); };
}

}  // namespace poker
