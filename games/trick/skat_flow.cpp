// Skat's game flow: the deal 3-(Skat)-4-3, the bidding of Mittelhand, Vorhand and Hinterhand, the
// Skat taken up or played Hand (shown around with "Rum" where chosen), the two cards put away, the
// declaration with its announcements and the Spitze, Kontra up to Hirsch, the Ramsch games and the
// ten tricks with their early ends. Each call of the frame step does one step. The controller calls
// it only while no answer is owed and no card is in flight, so a question asked in one step is
// answered (gs.move) before the next: the flow reads an answer exactly when it asked a question.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/actionpanel.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/prompt.h"
#include "core/randommove.h"
#include "core/results.h"
#include "framework/qlxrandom.h"
#include "games/trick/skat.h"
#include "games/trick/skatki_play.h"
#include "games/trick/trick_kit_app.h"
#include "games/trick/trick_steps.h"
#include "table/glu.h"

// The flow record lives inside the Skat state rather than as a static of its own, so NewGame can
// reset it by assigning a fresh TSkatFlow.
TSkatFlow& SkatFlow() {
    return SkatSt().flow;
}

// The table of hooks is created on first use and kept until the program ends. A hook may be unset,
// so the code here tests each one before calling it; a new caller must do the same.
TSkatFlowServices& SkatFlowServices() {
    static TSkatFlowServices services;
    return services;
}

namespace {
// This pile holds the cards of the current trick. Before the play it also serves as the place
// where the Skat lies open when it is shown around with "Rum".
constexpr int kTrickPile = 12;
// The Skat waits here during a deal step by step, so the stock still holds just the cards to be
// dealt. DealStep moves it back afterwards, because the rest of the flow looks for the Skat in
// kSkatStock.
constexpr int kDealSkatPile = 15;

// The controller's step within a state of the flow (saved with the game): the bidding's,
enum : int {
    kBidFirstPair = 0,   // Mittelhand bids to Vorhand
    kBidSecondPair = 1,  // the dealer bids to the seat that stayed
    kBidLastSeat = 2,    // all but one passed at 1: that seat is asked to bid alone
};
// the declaration's,
enum : int {
    kDeclAskSkat = 0,     // the declarer is asked to take up the Skat or play from hand
    kDeclDiscard = 1,     // it took up the Skat and lays two cards away
    kDeclDiscarded = 2,   // the Skat is laid away (or left, in a hand game): the game is asked
    kDeclAskLevel = 3,    // it is asked for the level, or a Null game's kind
    kDeclNoGame = 4,      // no game is played: the hand ends
    kDeclSkatShown = 5,   // the Skat lies open ("Rum"): the next seat looks at it
    kDeclAskSpitze = 10,  // it is asked for the Spitze
    kDeclStartPlay = 11,  // the play begins
};
// Kontra's,
enum : int {
    kKontraStart = 0,  // the first defender is to be asked
    kKontraAsked = 1,  // a seat was asked for the next doubling: its answer is awaited
    kKontraAsk = 2,    // the next doubling is to be asked
};
// and the Ramsch prelude's.
enum : int {
    kRamschAskGrandHand = 0,    // the seat is asked for a Grand Hand instead
    kRamschGrandHandAsked = 1,  // its answer is awaited
    kRamschAskPush = 2,         // the seat is asked to take the Skat or push it on
    kRamschPushAsked = 3,       // its answer is awaited
    kRamschDiscard = 4,         // it took the Skat and lays two cards away
    kRamschPassedOn = 5,        // the Skat went on: a Jungfrau may be declared
    kRamschNextSeat = 6,        // the next seat's turn
    kRamschPlay = 7,            // every seat had the Skat: the Ramsch is played
};

// Without the hook the game counts as a local one, so callers need no test of their own.
bool NetGame() {
    const TSkatServices& sv = SkatServices();
    return sv.NetworkGame && sv.NetworkGame();
}

// This counts the card slots on the table (anzahl), not the entries of the pile's hand list. The
// two can differ until RebuildHand has run.
int Count(int pile) {
    return TablePile(pile).anzahl;
}

// The state is kept twice, in the Skat state and as gs.phase, and the two must stay equal, so
// change it through this function. gs.step is left alone: a caller that enters a state at a
// certain step has to set it, before or after this call.
void SetState(uint8_t state) {
    SkatSt().state = state;
    cg.gs.phase = state;
    SkatFlow().frames = 0;
}

void AgeChat(int steps) {
    const TSkatFlowServices& sv = SkatFlowServices();
    if (NetGame() && sv.AgeChatLines)
        sv.AgeChatLines(steps);
}

// Every question to a seat ages the chat lines beside the seats by one step at a network table.
void Ask(int code) {
    AgeChat(1);
    // A code other than 0 makes the next FrameStep treat gs.move as the answer to this question
    // instead of running the state's own step.
    SkatFlow().asked = code;
    cg.ShowPrompt(code);
}

void Say(const std::string& text, int seat, int code) {
    const TSkatFlowServices& sv = SkatFlowServices();
    if (sv.PlayVoice)
        sv.PlayVoice(text, seat, code);
}

// The hand list is derived from the card slots. Call this after cards have moved and before the
// list is read, sorted or copied.
void RebuildHand(int pile) {
    handsyncfromcards(TablePile(pile));
}

// The bid table's values lie in entries 1..count; the index points at the next value to bid.
int BidCount() {
    // The count is clamped to 0..100, so a bad count in the table cannot send the loops over it
    // out of that range.
    return std::clamp<int>(SkatSt().bidTable[kSkatBidCount], 0, 100);
}

// Moves the bidding index to the first value above the current bid; 0 when none is left.
void IndexAboveBid() {
    // The search relies on the values rising. With 18, 20 and 22 in entries 1 to 3 and a current
    // bid of 18, it stops at entry 2, so 20 is the next value. With a current bid of 22 it runs
    // past the end and stores 0.
    SkatState& st = SkatSt();
    int i = 1;
    while (i <= BidCount() && st.bidTable[i] <= SkatFlow().currentBid)
        ++i;
    st.bidTable[kSkatBidIndex] = i <= BidCount() ? i : 0;
}

// Reads the value without moving the index. The result 0 means that nothing is left to bid:
// BuildPrompt then offers just the pass, and BidAnswer refuses a bid.
int NextBidValue() {
    const SkatState& st = SkatSt();
    const int i = st.bidTable[kSkatBidIndex];
    return i >= 1 && i <= BidCount() ? st.bidTable[i] : 0;
}

// At most two cards move, and an empty pile is left alone. The source is a parameter because the
// Skat comes from the trick pile after it was shown around and from the stock otherwise.
void TakeSkatInto(int seat, int from) {
    const int n = std::min(2, Count(from));
    if (n > 0)
        sortinto(seat, n, 0, 0, from, 0);
}

bool IsSuitGame(int type) {
    return type >= sgKreuz && type <= sgKaro;
}

// --- The deal ---------------------------------------------------------------------------------------
void DealStep(TGameState& gs) {
    SkatState& st = SkatSt();
    TSkatFlow& f = SkatFlow();
    // With the table direction 2 the deal runs through the seats the other way round. In the deal
    // at once this maps index 1, 2, 3 to seat 3, 2, 1 (4 - i).
    const bool against = SkatFlowServices().TableDirection && SkatFlowServices().TableDirection() == 2;
    if (gs.step <= 10) {
        // The deal in one go leaves the Skat in the stock, so it jumps to step 12, past the step
        // that fetches the Skat from its side pile. A network game takes the deal step by step
        // whatever the mode.
        if (gs.dealMode == 1 && !NetGame()) {
            trick::DealAtOnce(
                kSkatSeats, 10, 0.3f, [against](int i) { return against ? kSkatSeats + 1 - i : i; },
                trick::DealFrom(kSkatStock));
            gs.step = 12;
            return;
        }
        // The seat moves on before the cards are dealt, so the first packet goes to the seat after
        // the dealer. The call that lays the Skat aside has already moved on to that seat, so the
        // next one, which finds step 4, must not move again or the first seat would miss its four
        // cards.
        if (gs.step != 4)
            gs.akspieler = against ? skatprevseat(gs.akspieler) : skatnextseat(gs.akspieler);
        ++gs.step;
        // The new step number picks the packet: 1 to 3 deal three cards each, 4 lays out the Skat,
        // 5 to 7 deal four each and 8 to 10 three each. That makes 3 + 4 + 3 = 10 cards a seat.
        // The call that reaches 11 deals nothing.
        const int s = gs.step;
        if (s <= 3 || (s >= 8 && s <= 10))
            sortinto(gs.akspieler, 3, 0, 0, kSkatStock, 0);
        else if (s == 4)
            sortinto(kDealSkatPile, 2, 0, 0, kSkatStock, 0);
        else if (s <= 7)
            sortinto(gs.akspieler, 4, 0, 0, kSkatStock, 0);
        return;
    }
    if (gs.step == 11 && Count(kDealSkatPile) > 0) {
        // The Skat laid aside during the deal goes back to the stock, where it stays.
        sortinto(kSkatStock, Count(kDealSkatPile), 0, 0, kDealSkatPile, 0);
        gs.step = 12;
        return;
    }
    TSkatGame& g = st.game;
    // The special game was taken from the queue by NewGame. The state sksRamsch is entered at step
    // 0, which is kRamschAskGrandHand, with the counter at 0 because the prelude counts the seats
    // asked.
    if (st.specialGame == "R") {
        g.ramsch = 1;
        g.schieberamsch = 1;
        g.gameType = sgRamsch;
        st.play.gameType = sgRamsch;
        g.pushes = 0;
        gs.step = 0;
        f.counter = 0;
        skatdealeval();
        skatcardorder(sgRamsch);
        gs.akspieler = skatdealerseat();
        SetState(sksRamsch);
        return;
    }
    g.ramsch = 0;
    skatdealeval();
    SetState(sksBidding);
    // Copies the dealt hands and sets the three bids to 0. This has to come before the first bid,
    // as BidAnswer writes into the same bid fields.
    skatbackuphands(true);
    gs.step = 0;
    f.listener = skatvorhandseat();
    f.bidder = skatmittelhandseat();
    // The value 1 lies below a real bid and stands for "nobody has bid yet"; BidAnswer tests for
    // it when the second pair is done.
    f.currentBid = 1;
    gs.akspieler = f.bidder;
    // The index must be set before the question is asked, since the prompt takes the value on its
    // button from NextBidValue.
    IndexAboveBid();
    Ask(kSkatAskBid);
}

// --- The bidding ------------------------------------------------------------------------------------
void EndBiddingAllPassed(TGameState& gs) {
    SkatState& st = SkatSt();
    TSkatFlow& f = SkatFlow();
    // "Ramsch, wenn keiner reizt" plays the passed-in deal as a Ramsch by itself: the Bock and
    // Ramsch games of the queue are a rule of their own.
    if (st.options.ramschNobodyBids) {
        st.game.ramsch = 1;
        st.game.schieberamsch = 0;
        st.game.gameType = sgRamsch;
        st.play.gameType = sgRamsch;
        skatcardorder(sgRamsch);
        // Entering at kRamschPlay skips the Grand Hand and the pushing, which belong to the
        // Schieberamsch. RamschStep then goes straight on to the play.
        gs.step = kRamschPlay;
        f.counter = 0;
        skatdealeval();
        gs.akspieler = skatdealerseat();
        SetState(sksRamsch);
        return;
    }
    if (trick::ValidSeat(gs.akspieler, kSkatSeats))
        st.eval[gs.akspieler].plannedGame = sgPassedIn;
    st.game.gameType = sgPassedIn;
    st.play.gameType = sgPassedIn;
    // A deal passed in still goes through the declaration, at the step kDeclNoGame, so that
    // DeclarationStep ends the hand in the same way as when a declarer names no game.
    SetState(sksDeclaration);
    gs.step = kDeclNoGame;
}

// The seat of the bidding pair that did not pass.
int OtherOfPair(int passed) {
    const TSkatFlow& f = SkatFlow();
    return passed == f.bidder ? f.listener : f.bidder;
}

// Takes one answer of the bidding and asks the next question itself, since FrameStep has no step
// for sksBidding. Example: Mittelhand bids 18, Vorhand holds, Mittelhand is asked for 20 and
// passes. The bid stays at 18, and the dealer is now asked for 20 against Vorhand. If the dealer
// passes too, Vorhand becomes declarer at 18.
void BidAnswer(TGameState& gs, int question, int answer) {
    SkatState& st = SkatSt();
    TSkatFlow& f = SkatFlow();
    const int seat = gs.akspieler;
    if (!trick::ValidSeat(seat, kSkatSeats))
        return;
    // A bid counts just as the answer to the bid question and while a value is left. Otherwise it
    // drops through to the last branch and is treated as a pass.
    if (answer == kSkatBid && question == kSkatAskBid && NextBidValue() > 0) {
        f.currentBid = NextBidValue();
        st.game.bid[seat] = f.currentBid;
        Say(std::to_string(f.currentBid), seat, (gs.step == kBidLastSeat || f.currentBid > 46) ? 19 : 14);
        // The other two have passed, so nobody is left to hold. The first bid of this seat makes
        // it the declarer at once; it is still gs.akspieler, which skatsetdeclarer reads.
        if (gs.step == kBidLastSeat) {
            skatsetdeclarer();
            return;
        }
    } else if (answer == kSkatHold && question == kSkatAskHold) {
        st.game.bid[seat] = f.currentBid;
        Say(std::to_string(f.currentBid), seat, 15);
    } else if (answer == kSkatRestart) {
        // Never offered here; from a peer it restarts as the next game of the same match.
        cg.SelectGame(gtSkat, 1, false);
        return;
    } else {
        const int code = question == kSkatAskHold ? 17 : (f.currentBid < 18 ? 18 : 16);
        Say(ctlui::Fragment("f_skat_passe"), seat, code);
        if (gs.step == kBidFirstPair) {
            gs.step = kBidSecondPair;
            // The seat that stays has to be found before f.bidder is overwritten, because
            // OtherOfPair compares with the old pair.
            const int stays = OtherOfPair(seat);
            f.bidder = skatdealerseat();
            f.listener = stays;
            IndexAboveBid();
        } else if (gs.step == kBidSecondPair) {
            // The bid is still 1, so both passes came without a bid. The remaining seat has said
            // nothing yet and is asked whether it wants to play. Bidder and listener are both set
            // to it, as there is no opponent; if it passes as well, the branch for kBidLastSeat
            // ends the bidding.
            if (f.currentBid == 1) {
                gs.step = kBidLastSeat;
                const int remaining = OtherOfPair(seat);
                f.bidder = remaining;
                f.listener = remaining;
                gs.akspieler = remaining;
                IndexAboveBid();
                Ask(kSkatAskBid);
                return;
            }
            // The declarer is the seat that did not pass, so the turn is handed to it before
            // skatsetdeclarer takes the seat from gs.akspieler. The bid stays at the last value
            // named, even if the passing seat was asked for a higher one.
            gs.akspieler = OtherOfPair(seat);
            skatsetdeclarer();
            return;
        } else {
            EndBiddingAllPassed(gs);
            return;
        }
    }
    // Moving on: the seat that has just bid waits for the listener to hold; otherwise the bidder
    // names the next value.
    if (f.bidder == gs.akspieler) {
        gs.akspieler = f.listener;
        Ask(kSkatAskHold);
    } else {
        gs.akspieler = f.bidder;
        IndexAboveBid();
        Ask(kSkatAskBid);
    }
}

// --- The declaration --------------------------------------------------------------------------------
void StartPlay(TGameState& gs);

void ShowSkatAround() {
    const int n = Count(kSkatStock);
    // The cards are taken from the last to the first, so the index of a card still waiting stays
    // valid: for two cards it is 2, then 1. The final argument grows by 0.3 a card, so the second
    // starts after the first.
    for (int i = 1; i <= n; ++i)
        movecard(kSkatStock, n + 1 - i, kTrickPile, Count(kTrickPile) + i, 1, 2, 14, 0.3f * static_cast<float>(i - 1));
}

// Clearing the hand flag matters later: the answer to the game question reads it to decide whether
// a level may be announced. Setting afterMove lets the next DeclarationStep ask for the discard.
void TakeUpSkat(TGameState& gs, int from) {
    SkatState& st = SkatSt();
    st.game.hand = 0;
    Say(ctlui::Fragment("f_skat_nimmtskatauf"), gs.akspieler, 0);
    TakeSkatInto(gs.akspieler, from);
    gs.step = kDeclDiscard;
    SkatFlow().afterMove = 1;
}

// A discard click: a hand card goes into the Skat, a Skat card back into the hand.
void DiscardMove(TGameState& gs) {
    const int seat = gs.akspieler;
    if (gs.move.kind == mkPlayCard) {
        const int i = gs.move.b;
        if (trick::ValidSeat(seat, kSkatSeats) && i >= 1 && i <= Count(seat))
            MoveSelection(seat, i, kSkatStock, Count(kSkatStock) + 1);
    } else if (gs.move.kind == mkTakeCard) {
        const int i = gs.move.b;
        if (trick::ValidSeat(seat, kSkatSeats) && i >= 1 && i <= Count(kSkatStock)) {
            movecard(kSkatStock, i, seat, Count(seat) + 1, 1, 2, 14);
            if (NetGame() && SkatFlowServices().CountSkatMove)
                SkatFlowServices().CountSkatMove();
        }
    }
    // Set even when no card was moved, because the question has been used up and has to be asked
    // again for the seat to go on.
    SkatFlow().afterMove = 1;
}

// Asked anew after each move, with the hand lists rebuilt first. A seat that took up the Skat has
// 12 cards and an empty Skat; after one card it is 11 and 1, and at 10 and 2 the prompt gains its
// "done" button. Clearing afterMove keeps the question from being asked twice for one move.
void AskDiscard(TGameState& gs) {
    RebuildHand(gs.akspieler);
    RebuildHand(kSkatStock);
    const int seat = gs.akspieler;
    if (trick::ValidSeat(seat, kSkatSeats))
        skatcardorder(SkatSt().eval[seat].plannedGame);
    SkatFlow().afterMove = 0;
    Ask(Count(kSkatStock) == 2 && Count(seat) == 10 ? kSkatAskDiscardDone : kSkatAskDiscard);
}

// The hand list of the Skat must be rebuilt before it is copied into SkatSkat, which skatendgame
// later adds to the declarer's tricks. The backup of the hands keeps the bids. A hand game comes
// through here too, with the Skat untouched.
void DiscardDone(TGameState& gs) {
    RebuildHand(kSkatStock);
    RebuildHand(gs.akspieler);
    SkatSkat = TablePile(kSkatStock).hand;
    skatbackuphands(false);
    Ask(kSkatAskGame);
}

void DeclarationAnswer(TGameState& gs, int question, int answer) {
    SkatState& st = SkatSt();
    TSkatGame& g = st.game;
    TSkatFlow& f = SkatFlow();
    switch (question) {
        case kSkatAskSkat:
        case kSkatAskSkatRum:
            // The bidding is over, so its last value is fixed as the winning bid. A Grand Hand out
            // of the Ramsch prelude does not pass here and sets its own.
            g.winningBid = f.currentBid;
            if (answer == kSkatShow && question == kSkatAskSkatRum) {
                g.skatShown = 1;
                g.hand = 0;
                // With the counter at 1, the first look makes it 2 and the next seat is asked; the
                // second makes it 3, which equals kSkatSeats, and the declarer takes the Skat from
                // the trick pile.
                f.counter = 1;  // the declarer has seen it
                ShowSkatAround();
                gs.step = kDeclSkatShown;
            } else if (answer == kSkatHandGame) {
                g.hand = 1;
                gs.step = kDeclDiscarded;
            } else {
                TakeUpSkat(gs, kSkatStock);
            }
            return;
        case kSkatAskSeen:
            // Each of the other two seats has looked at the Skat; then the declarer takes it.
            ++f.counter;
            if (f.counter >= kSkatSeats) {
                gs.akspieler = g.declarer;
                TakeUpSkat(gs, kTrickPile);
            } else {
                gs.akspieler = skatnextseat(gs.akspieler);
                Ask(kSkatAskSeen);
            }
            return;
        case kSkatAskDiscardDone:
        case kSkatAskDiscard:
            // The kind of move has to be tested as well, because gs.move.b holds an answer code or
            // a card index; a click on a card whose index equals kSkatDone would otherwise end the
            // discard. With more or fewer than two cards in the Skat the answer is not accepted.
            if (gs.move.kind == mkAnswer && answer == kSkatDone && Count(kSkatStock) == 2) {
                DiscardDone(gs);
                return;
            }
            DiscardMove(gs);
            return;
        case kSkatAskGame: {
            // An answer that names no game is not stored; the same question is put again.
            // kSkatNoGame is a valid choice and becomes sgNone, which leads to the end of the
            // hand.
            const bool known = IsSuitGame(answer) || answer == sgNull || answer == sgGrand || answer == kSkatNoGame;
            if (!known) {
                Ask(kSkatAskGame);
                return;
            }
            const int type = answer == kSkatNoGame ? sgNone : answer;
            g.gameType = static_cast<uint32_t>(type);
            // The game type is held in the game record, the play record and the declarer's
            // evaluation. They are set together here, since different steps read different ones:
            // AskDiscard sorts by the planned game, for example.
            st.play.gameType = type;
            if (trick::ValidSeat(g.declarer, kSkatSeats))
                st.eval[g.declarer].plannedGame = static_cast<int16_t>(type);
            skatcardorder(type);
            if (type == sgNone)
                gs.step = kDeclNoGame;
            else
                gs.step = (g.hand || type == sgNull) ? kDeclAskLevel : kDeclAskSpitze;
            return;
        }
        case kSkatAskLevel:
        case kSkatAskNull:
            // The numbers are the answer codes BuildPrompt gives to the buttons. The Null question
            // uses just 1 and 4 of them, so Null and Null ouvert go through the same line; a code
            // without an entry counts as slNormal.
            g.level = answer == 2 ? slSchneiderAngesagt : answer == 3 ? slSchwarzAngesagt : answer == 4 ? slOffen : slNormal;
            gs.step = kDeclAskSpitze;
            return;
        case kSkatAskSpitze:
            g.spitze = answer == kSkatSpitzeYes ? 1 : 0;
            gs.step = kDeclStartPlay;
            return;
        default:
            return;
    }
}

void DeclarationStep(TGameState& gs) {
    SkatState& st = SkatSt();
    TSkatGame& g = st.game;
    TSkatFlow& f = SkatFlow();
    switch (gs.step) {
        case kDeclDiscard:
            // Nothing happens until a move has set afterMove, so a step without a new move asks
            // nothing.
            if (f.afterMove)
                AskDiscard(gs);
            return;
        case kDeclDiscarded:
            DiscardDone(gs);
            return;
        case kDeclAskLevel:
            Ask(g.gameType == sgNull ? kSkatAskNull : kSkatAskLevel);
            return;
        case kDeclSkatShown:
            // The Skat lies open: the declarer has said "Rum"; the next seat looks.
            Say(ctlui::Fragment("f_skat_rumsag"), g.declarer, 1);
            gs.akspieler = skatnextseat(g.declarer);
            Ask(kSkatAskSeen);
            return;
        case kDeclAskSpitze:
            // The Spitze exists in the suit games alone, as it concerns the lowest trump of the
            // suit. For Grand and Null, or with the option off, it is cleared and the play begins
            // without a question.
            if (st.options.spitze && IsSuitGame(static_cast<int>(g.gameType))) {
                Ask(kSkatAskSpitze);
                return;
            }
            g.spitze = 0;
            gs.step = kDeclStartPlay;
            return;
        case kDeclStartPlay:
            StartPlay(gs);
            return;
        case kDeclNoGame:
            if (!f.ended) {
                if (!NetGame())
                    cg.SetMenuButtonMode(2);
                skatendgame();
            }
            return;
        default:
            return;
    }
}

// Readies the table for the first trick, for a declared game as for a Ramsch. The piles and lists
// are brought into line first, then copied; the trick lists are emptied after that. Kontra may
// still come between this and the first card.
void StartPlay(TGameState& gs) {
    SkatState& st = SkatSt();
    TSkatGame& g = st.game;
    TSkatFlow& f = SkatFlow();
    if (trick::ValidSeat(g.declarer, kSkatSeats) && g.declarer != 1 && g.level == slOffen && g.gameType != sgRamsch) {
        float anchor[6];
        GetSeatAnchor(g.declarer, anchor);
        StartPileShift(anchor, g.declarer, 200.0f);
    }
    for (int p : {kSkatStock, 1, 2, 3})
        RebuildHand(p);
    SkatSkat = TablePile(kSkatStock).hand;
    skatbackuphands(false);
    skatcardorder(static_cast<int>(g.gameType));
    {
        // Just the hand of seat 1 is sorted here. The sort works on the hand list, so the new
        // order has to be written back to the card slots to be seen on the table.
        TSpieler& human = TablePile(1);
        handsort(human.hand, static_cast<int>(g.gameType));
        handsynctocards(human);
    }
    if (g.gameType != sgRamsch && trick::ValidSeat(g.declarer, kSkatSeats))
        Say(SkatGameName(), g.declarer, 4);
    SetState(sksPlay);
    SkatResetButtons();
    f.mode = spmToPlay;
    gs.step = 0;
    st.play.leader = skatvorhandseat();
    st.play.toCome = 2;
    // SkatTrick is indexed by seat, so it needs three blank entries before the first card.
    // SkatTrickSeq holds the same cards in the order played and starts empty.
    handclear(SkatTrick);
    for (int i = 1; i <= 3; ++i)
        handaddk(SkatTrick, TKarte());
    handclear(SkatTrickSeq);
    handclear(SkatDeclarerTricks);
    handclear(SkatDefenderTricks);
    handclear(SkatPlayed);
    for (int s = 1; s <= kSkatSeats; ++s)
        handclear(SkatSeatTricks[s]);
    skatki::skatclearvoids();
    gs.akspieler = skatvorhandseat();
    // With this option Kontra is asked before the first card, so the state just set to sksPlay is
    // replaced and EndKontra sets it again. Without it TakeTrick opens Kontra after the first
    // trick.
    if (st.options.kontra && st.options.kontraAfterDeclaration && g.gameType != sgRamsch) {
        SetState(sksKontra);
        gs.step = kKontraStart;
    }
}

// --- Kontra, Re, Sup, Hirsch ------------------------------------------------------------------------
void EndKontra(TGameState& gs) {
    SkatState& st = SkatSt();
    SetState(sksPlay);
    SkatFlow().mode = spmToPlay;
    gs.step = 0;
    // Before the first card Vorhand leads. After the first trick its winner leads, and TakeTrick
    // has stored that seat as the leader.
    gs.akspieler = st.options.kontraAfterDeclaration ? skatvorhandseat() : st.play.leader;
}

// The number of doublings so far selects the question: 0 Kontra, 1 Re, 2 Sup, 3 Hirsch. The
// defenders are asked at 0 and 2, the declarer at 1 and 3. After Hirsch the number is 4, no code
// fits and Kontra ends.
void KontraStep(TGameState& gs) {
    SkatState& st = SkatSt();
    TSkatFlow& f = SkatFlow();
    const TSkatOptions& o = st.options;
    const int k = st.game.kontra;
    if (gs.step == kKontraStart) {
        f.defenderToAsk = skatnextseat(st.game.declarer);
        f.secondAsked = 0;
        gs.step = kKontraAsk;
    }
    // A higher level includes the lower ones: level 0 allows Kontra alone, level 1 Kontra and Re,
    // level 2 the whole series. With just level 1 set, Re is asked at k = 1, and at k = 2 no code
    // is found, which ends Kontra.
    const bool up2 = o.kontraLevels[1] || o.kontraLevels[2];
    const bool full = o.kontraLevels[2] != 0;
    int code = 0;
    if (k == 0 && (o.kontraLevels[0] || up2))
        code = kSkatAskKontra;
    else if (k == 1 && up2)
        code = kSkatAskRe;
    else if (k == 2 && full)
        code = kSkatAskSup;
    else if (k == 3 && full)
        code = kSkatAskHirsch;
    if (code == 0) {
        EndKontra(gs);
        return;
    }
    gs.akspieler = k % 2 == 1 ? st.game.declarer : f.defenderToAsk;
    gs.step = kKontraAsked;
    Ask(code);
}

void KontraAnswer(TGameState& gs, int answer) {
    SkatState& st = SkatSt();
    TSkatFlow& f = SkatFlow();
    const int k = st.game.kontra;
    // Just the next doubling is accepted, so none can be skipped. The range 1 to 4 also keeps the
    // index into SkatKontraNames valid.
    if (answer >= 1 && answer <= 4 && answer == k + 1) {
        st.game.kontra = answer;
        if (gs.akspieler != 1)
            SkatSeatReaction(3, gs.akspieler, answer);
        Say(SkatKontraNames[answer], gs.akspieler, 1);
        gs.step = kKontraAsk;
        return;
    }
    // A refusal by the declarer ends Kontra, and so does one by the second defender asked.
    // secondAsked is cleared just at the start of Kontra: if the second defender said Kontra, a
    // Sup is offered to that seat alone.
    if (k == 1 || k == 3 || f.secondAsked) {
        EndKontra(gs);
        return;
    }
    f.secondAsked = 1;
    // Steps over the declarer to reach the other defender. With seat 2 as declarer and seat 1
    // refusing, the next seat is 2, so it goes on to 3.
    int other = skatnextseat(gs.akspieler);
    if (other == st.game.declarer)
        other = skatnextseat(other);
    f.defenderToAsk = other;
    gs.step = kKontraAsk;
}

// --- The Ramsch prelude -----------------------------------------------------------------------------
void RamschStep(TGameState& gs) {
    SkatState& st = SkatSt();
    TSkatGame& g = st.game;
    TSkatFlow& f = SkatFlow();
    switch (gs.step) {
        case kRamschAskGrandHand:
            if (st.options.grandHand) {
                ++f.counter;
                gs.step = kRamschGrandHandAsked;
                Ask(kSkatAskGrandHand);
            } else {
                f.counter = 0;
                gs.step = kRamschAskPush;
            }
            return;
        case kRamschAskPush:
            ++f.counter;
            gs.step = kRamschPushAsked;
            Ask(kSkatAskPush);
            return;
        case kRamschDiscard:
            if (f.afterMove)
                AskDiscard(gs);
            return;
        case kRamschPassedOn:
            // Reached after a push and also after a seat has taken the Skat and laid two cards
            // away, so the Jungfrau question follows both.
            if (st.options.jungfrau) {
                gs.step = kRamschNextSeat;
                Ask(kSkatAskJungfrau);
                return;
            }
            gs.step = kRamschNextSeat;
            [[fallthrough]];
        case kRamschNextSeat:
            gs.akspieler = skatnextseat(gs.akspieler);
            gs.step = f.counter >= kSkatSeats ? kRamschPlay : kRamschAskPush;
            return;
        case kRamschPlay:
            // A Ramsch has no declarer, but the records need a seat, so seat 1 is entered. Code
            // that treats the declarer as a side of its own has to test for sgRamsch first, as
            // TakeTrick and skatearlyend do. Clearing hand and level keeps announcements out of
            // the game.
            g.hand = 0;
            g.level = 0;
            g.declarer = 1;
            st.play.declarer = 1;
            st.eval[1].plannedGame = sgRamsch;
            g.gameType = sgRamsch;
            st.play.gameType = sgRamsch;
            gs.akspieler = skatvorhandseat();
            // The Ramsch uses the last step of the declaration to get to StartPlay, so the play is
            // set up in one place.
            SetState(sksDeclaration);
            gs.step = kDeclStartPlay;
            return;
        default:
            return;
    }
}

void RamschAnswer(TGameState& gs, int question, int answer) {
    SkatState& st = SkatSt();
    TSkatGame& g = st.game;
    TSkatFlow& f = SkatFlow();
    const int seat = gs.akspieler;
    switch (question) {
        case kSkatAskGrandHand:
            if (answer == kSkatGesund) {
                Say(ctlui::Fragment("f_skat_gesund"), seat, 13);
                gs.akspieler = skatnextseat(seat);
                if (f.counter >= kSkatSeats) {
                    f.counter = 0;
                    gs.step = kRamschAskPush;
                } else {
                    gs.step = kRamschAskGrandHand;
                }
                return;
            }
            // The seat plays Grand Hand instead of the Schieberamsch.
            g.schieberamsch = 0;
            // With the flag cleared, skatendgame counts the Skat for the declarer again.
            g.ramsch = 0;
            st.eval[seat].plannedGame = sgGrand;
            g.gameType = sgGrand;
            st.play.gameType = sgGrand;
            g.hand = 1;
            g.declarer = seat;
            st.play.declarer = seat;
            skatcardorder(sgGrand);
            f.currentBid = 0;
            // No bidding took place, so the bid of this seat and the winning bid are set to 72
            // here. The step kDeclAskLevel follows directly: a hand game lays nothing away, and
            // the game is already known.
            g.bid[seat] = 72;
            g.winningBid = 72;
            SetState(sksDeclaration);
            gs.step = kDeclAskLevel;
            return;
        case kSkatAskPush:
            if (answer == kSkatTake) {
                Say(ctlui::Fragment("f_skat_nimmtskatauf"), seat, 0);
                TakeSkatInto(seat, kSkatStock);
                gs.step = kRamschDiscard;
                f.afterMove = 1;
            } else {
                // Whatever is not a take counts as a push. The push button carries the code
                // kSkatHandGame, borrowed from the question about the Skat.
                ++g.pushes;
                Say(ctlui::Fragment("f_skat_schiebt"), seat, 12);
                gs.step = kRamschPassedOn;
            }
            return;
        case kSkatAskDiscard:
        case kSkatAskDiscardDone:
            if (gs.move.kind == mkAnswer && answer == kSkatDone && Count(kSkatStock) == 2) {
                // The Skat is not copied into SkatSkat here, because the next seat may still take
                // it up and change it. StartPlay makes the copy when the prelude is over.
                RebuildHand(kSkatStock);
                RebuildHand(seat);
                gs.step = kRamschPassedOn;
                return;
            }
            DiscardMove(gs);
            return;
        case kSkatAskJungfrau:
            if (answer == kSkatJungfrau && trick::ValidSeat(seat, kSkatSeats)) {
                Say(ctlui::Fragment("f_skat_jungfrau"), seat, 1);
                g.jungfrau[seat] = 1;
            }
            gs.step = kRamschNextSeat;
            return;
        default:
            return;
    }
}

// --- The tricks -------------------------------------------------------------------------------------
void EndGame(TGameState& gs) {
    gs.step = 0;
    if (!NetGame())
        cg.SetMenuButtonMode(2);
    skatendgame();
}

void PlayAsk(TGameState& gs) {
    SkatState& st = SkatSt();
    const int seat = gs.akspieler;
    // Tested between tricks, once a trick has been played. TakeTrick has made the winner of the
    // last trick the seat on turn, and that is the seat skatearlyend expects; a Kontra in between
    // returns the turn to the same seat.
    if (SkatTrickSeq.anz == 0 && SkatPlayed.anz > 0 && skatearlyend(seat)) {
        EndGame(gs);
        return;
    }
    // An empty hand or a seat outside the table ends the game here, so no question is put to a
    // seat that cannot answer it.
    if (!trick::ValidSeat(seat, kSkatSeats) || Count(seat) == 0) {
        st.game.spare1 = 0;
        EndGame(gs);
        return;
    }
    RebuildHand(seat);
    if (seat == 1)
        skatrefreshclickable();
    Ask(kSkatAskCard);
    if (gs.prompt.answerCount == 0)
        ctlui::HideDialog(ShellDialogIds().actionPanel);
}

void PlayCard(TGameState& gs) {
    SkatState& st = SkatSt();
    TSkatFlow& f = SkatFlow();
    const int seat = gs.akspieler;
    const int i = gs.move.b;
    // The index is checked before the slot is read, and the card must be among those skatplayable
    // allows. The hand list has to be up to date for this, which is why PlayAsk rebuilds it before
    // asking.
    const bool valid = gs.move.kind == mkPlayCard && trick::ValidSeat(seat, kSkatSeats) && i >= 1 && i <= Count(seat) &&
                       handhask(skatplayable(TablePile(seat).hand), TablePile(seat).slot(i).karte);
    if (!valid) {
        Ask(kSkatAskCard);  // not a card the seat may play: asked again
        return;
    }
    // The card is copied before MoveSelection takes it out of the hand; afterwards the slot at
    // this index can hold another card or none.
    TKarte card = TablePile(seat).slot(i).karte;
    card.hi = 0;
    // A result of 0 leads to the question being asked again. Nothing of the trick has been changed
    // up to here, so the seat can simply choose anew.
    if (MoveSelection(seat, i, kTrickPile, Count(kTrickPile) + 1) == 0) {
        Ask(kSkatAskCard);
        return;
    }
    --st.play.toCome;
    ++gs.step;
    RebuildHand(seat);
    skatki::skatnoteplayed(seat, card);
    handaddk(SkatTrickSeq, card);
    if (SkatTrick.anz < 3)
        SkatTrick.anz = 3;
    // Stored under the seat, so the trick can be read by seat, while SkatTrickSeq keeps the order.
    // Prepare uses this to find out who laid a card when a saved game is resumed.
    SkatTrick.k(seat) = card;
    if (SkatTrickSeq.anz == 1)
        st.play.leader = seat;
    if (SkatTrickSeq.anz < 3) {
        gs.akspieler = skatnextseat(seat);
        f.mode = spmToPlay;
    } else {
        // After the third card the turn is not passed on: TakeTrick sets it to the winner.
        f.mode = spmTrickFull;
    }
}

// The order of steps matters. The winner is found with the old leader, the cards are added to the
// lists before SkatTrickSeq is emptied, and SkatLastTrick is copied before the entries of
// SkatTrick are blanked. skatearlyend reads that copy when the next card is to be asked.
void TakeTrick(TGameState& gs) {
    SkatState& st = SkatSt();
    TSkatFlow& f = SkatFlow();
    const TSkatGame& g = st.game;
    const int winner = skattrickwinner(SkatTrick, st.play.leader);
    gs.akspieler = winner;
    const int augen = skataugensum(SkatTrickSeq);
    // About half the time the winner speaks. Otherwise the losing side does: one of the two
    // defenders, picked at random, if the declarer won, and the declarer if a defender won.
    if (RandomReal() < 0.5) {
        SkatSeatReaction(1, winner, augen);
    } else if (winner == g.declarer) {
        int other = skatnextseat(winner);
        if (RandomReal() < 0.5)
            other = skatnextseat(other);
        SkatSeatReaction(2, other, augen);
    } else if (trick::ValidSeat(g.declarer, kSkatSeats)) {
        SkatSeatReaction(2, g.declarer, augen);
    }
    // In a Ramsch the trick goes to the defenders' list whoever wins it, since seat 1 is declarer
    // in name alone. The lists by seat show who took what.
    THand& side = (winner == g.declarer && g.gameType != sgRamsch) ? SkatDeclarerTricks : SkatDefenderTricks;
    handappendall(side, SkatTrickSeq);
    handappendall(SkatSeatTricks[winner], SkatTrickSeq);
    handappendall(SkatPlayed, SkatTrickSeq);
    st.play.leader = winner;
    st.play.toCome = 2;
    SkatLastTrick = SkatTrick;
    for (int s = 1; s <= 3; ++s)
        SkatTrick.k(s) = TKarte();
    handclear(SkatTrickSeq);
    trick::FlyTrickToWinner(kTrickPile, winner);
    f.mode = spmToPlay;
    gs.step = 0;
    // Three cards played means that the first trick has just been completed, which is the one
    // moment for Kontra when it is not asked after the declaration.
    if (st.options.kontra && !st.options.kontraAfterDeclaration && SkatPlayed.anz == 3 && g.gameType != sgRamsch) {
        SetState(sksKontra);
        gs.step = kKontraStart;
    }
}

// A full trick takes two steps: the first gives out the waiting text and the second clears the
// trick. In between the cards stay on the table.
void PlayStep(TGameState& gs) {
    TSkatFlow& f = SkatFlow();
    switch (f.mode) {
        case spmTrickFull:
            Say("warten..", 0, 0);
            f.mode = spmTakeTrick;
            return;
        case spmTakeTrick:
            TakeTrick(gs);
            return;
        default:
            PlayAsk(gs);
            SkatResetButtons();
            return;
    }
}

// One answer, read in the step after its question.
void TakeAnswer(TGameState& gs, int question) {
    const int answer = gs.move.b;
    switch (SkatSt().state) {
        case sksBidding:
            BidAnswer(gs, question, answer);
            return;
        case sksDeclaration:
            DeclarationAnswer(gs, question, answer);
            return;
        case sksKontra:
            KontraAnswer(gs, answer);
            return;
        case sksRamsch:
            RamschAnswer(gs, question, answer);
            return;
        case sksPlay:
            PlayCard(gs);
            return;
        default:
            return;
    }
}
}  // namespace

// --- The flow's tools -------------------------------------------------------------------------------
void skatsortkeys() {
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 14; ++rank)
            CardOrderTable.at(suit, rank) = rank == rkJack ? 1005 - suit : 500 - 100 * suit + rank;
}

void skatdeckbuild() {
    TSpieler& deck = TablePile(kSkatStock);
    deck.anzahl = 0;
    // Eight ranks in four suits make the 32 cards of the game: ten for each of the three seats and
    // two for the Skat.
    for (int rank = 1; rank <= 8; ++rank)
        for (int suit = 1; suit <= 4; ++suit) {
            // A fresh slot where the table laid the stock out: face down on the stack. (Cleared
            // whole, the two cards left as the Skat after a deal in one go lay face up at the
            // table's height, under its cloth, and were never seen.)
            TCardSlot& slot = deck.slot(++deck.anzahl);
            const TPlacement place = slot;
            slot = TCardSlot();
            static_cast<TPlacement&>(slot) = place;
            slot.karte = makek(rank, suit);
        }
    handsyncfromcards(deck);
    ShuffleDeck(deck);
    handsyncfromcards(deck);
}

// The hands in piles 1 to 3 are copied to piles 4 to 6, card slots and hand lists alike. The flow
// does this after the deal, after the discard and at the start of the play, so the copy follows
// the hands up to the first card. The bids are cleared just for a new deal.
void skatbackuphands(bool clearBids) {
    for (int s = 1; s <= kSkatSeats; ++s) {
        const TSpieler& from = TablePile(s);
        TSpieler& to = TablePile(s + 3);
        to.anzahl = from.anzahl;
        for (int i = 1; i <= from.anzahl && i <= kPileSlots; ++i)
            to.slot(i) = from.slot(i);
        to.hand = from.hand;
        if (clearBids)
            SkatSt().game.bid[s] = 0;
    }
}

// Set gs.akspieler to the winner of the bidding before calling this. The game type taken from the
// plan is provisional; the answer to the game question replaces it.
void skatsetdeclarer() {
    SkatState& st = SkatSt();
    TGameState& gs = cg.gs;
    st.game.spitzeLost = 0;
    st.game.spitze = 0;
    st.game.spare1 = 0;
    st.game.declarer = gs.akspieler;
    st.play.declarer = gs.akspieler;
    if (trick::ValidSeat(gs.akspieler, kSkatSeats))
        st.play.gameType = st.eval[gs.akspieler].plannedGame;
    SetState(sksDeclaration);
    gs.step = kDeclAskSkat;
    Ask(st.options.rum ? kSkatAskSkatRum : kSkatAskSkat);
}

// Tells whether the game ends after a trick, and books what that trick means: the Spitze, the
// first trick of a seat, the leader. The seat passed in must be the winner of the last trick. The
// reasons run from 1 to 5 and a later one replaces an earlier one.
bool skatearlyend(int seat) {
    SkatState& st = SkatSt();
    TSkatGame& g = st.game;
    if (!trick::ValidSeat(seat, kSkatSeats))
        return false;
    if (g.spitze && IsSuitGame(static_cast<int>(g.gameType))) {
        const TKarte seven = makek(1, static_cast<int>(g.gameType));
        const bool inLast = handhask(SkatLastTrick, seven);
        const int lastWinner = seat;
        // The Spitze succeeds just if the seven of trumps is in the last trick and the declarer
        // wins it. If it turns up while seat 1 still has cards, it came too early and is lost,
        // whoever won the trick. The hand of seat 1 can stand for the others, since all are
        // equally long between tricks.
        if (inLast && (Count(1) > 0 || lastWinner != g.declarer))
            g.spitzeLost = 1;
    }
    // NewGame sets this flag for each seat, and the first trick the seat takes clears it. A seat
    // that declared Jungfrau has failed at that moment.
    if (g.noTrickYet[seat]) {
        g.noTrickYet[seat] = 0;
        if (g.jungfrau[seat])
            g.failedJungfrau = seat;
    }
    st.play.leader = seat;
    int reason = 0;
    if (Count(seat) == 0)
        reason = 1;
    // A defender has taken a trick although Schwarz was announced or the game is played open, so
    // the declarer can no longer win. Null is left out because there the defenders are meant to
    // take tricks.
    if (seat != g.declarer && (g.level == slSchwarzAngesagt || g.level == slOffen) && g.gameType != sgNull &&
        g.gameType != sgRamsch)
        reason = 2;
    // In a Null the first trick the declarer takes decides the game.
    if (seat == g.declarer && g.gameType == sgNull)
        reason = 3;
    if (g.gameType == sgRamsch && g.jungfrau[seat])
        reason = 4;
    if (g.spitzeLost)
        reason = 5;
    if (reason == 0)
        return false;
    // 0 stands for a game played down to the last card, 1 for one that another reason ended.
    g.spare1 = reason > 1 ? 1 : 0;
    return true;
}

void skatendgame() {
    SkatState& st = SkatSt();
    SkatFlow().ended = 1;
    // The Skat counts with the declarer's tricks, but not in a Ramsch, where there is no declarer.
    // It has to be added before the points are summed.
    if (!st.game.ramsch && st.game.gameType != sgRamsch)
        handappendall(SkatDeclarerTricks, SkatSkat);
    ++st.gamesPlayed;
    TGameResult r;
    r.kind = 0;
    r.winner = st.game.declarer;
    r.valueC = skataugensum(SkatDeclarerTricks);
    // More than half of the 120 points is needed: 61 sets the flag, 60 does not.
    r.flag = r.valueC > 60 ? 1 : 0;
    skatresult(r);
    cg.ShowRoundResults(r);
}

void SkatResetButtons() {
    // The prompt panel shows the buttons of the question asked. No other game's pictures stay at
    // the table's edge; the game's symbol goes with the seat markers.
    ctlui::HidePanelPictures();
    SkatShowGameInfo();
}

// The picture beside a seat: the marker of the seat on turn while the game is bid and declared,
// the game's symbol beside the declarer while it is played (in a Ramsch beside seat 1, which
// stands for the table).
int SkatSeatSymbol(int seat) {
    const SkatState& st = SkatSt();
    const bool bidding = st.state == sksBidding || st.state == sksDeclaration || st.state == sksRamsch;
    const bool playing = st.state == sksPlay || st.state == sksKontra;
    const int type = static_cast<int>(st.game.gameType);
    // The result -1 means no picture and 0 the marker for the seat on turn; a higher value is the
    // game type itself, which SkatShowGameInfo hands to the picture hook.
    if (bidding)
        return seat == cg.gs.akspieler ? 0 : -1;
    const bool symbol = IsSuitGame(type) || type == sgNull || type == sgGrand || type == sgRamsch;
    return playing && symbol && seat == st.game.declarer ? type : -1;
}

void SkatShowGameInfo() {
    const TShellDialogIds& ids = ShellDialogIds();
    // Without a table dialog there is nowhere to show the pictures.
    if (ids.tableDialog <= 0)
        return;
    const TSkatFlowServices& sv = SkatFlowServices();
    for (int seat = 1; seat <= kSkatSeats; ++seat) {
        const int symbol = SkatSeatSymbol(seat);
        ctlui::ShowSeatPicture(seat, symbol >= 0 && sv.SymbolPicture ? sv.SymbolPicture(symbol) : 0);
    }
}

void skatrefreshclickable() {
    // The table engine asks the card hooks when it draws; nothing is kept per card here.
}

// Kind 1 is the winner of a trick, kind 2 a seat of the losing side, kind 3 a seat that has just
// doubled. In a network game a silent seat says nothing.
void SkatSeatReaction(int kind, int seat, int value) {
    const TSkatFlowServices& sv = SkatFlowServices();
    if (!sv.SayComment || !trick::ValidSeat(seat, kSkatSeats))
        return;
    if (NetGame() && sv.SeatSilent && sv.SeatSilent(seat))
        return;
    const int type = static_cast<int>(SkatSt().game.gameType);
    // Just tricks of 20 points or more are worth a comment. In Null and Ramsch many points are no
    // success, so the praise and regret would not fit.
    if ((kind == 1 || kind == 2) && value >= 20 && type != sgNull && type != sgRamsch)
        sv.SayComment(seat, 0, 58, kind == 1 ? 1 : -1);
    if (kind == 3 && cg.gs.akspieler != 1 && value >= 1 && value <= 4) {
        // Indexed by the doubling, from 1 for Kontra (70) to 4 for Hirsch (96); entry 0 is a
        // filler.
        static const int kMood[5] = {0, 70, 85, 92, 96};
        sv.SayComment(seat, 2, kMood[value], 0);
    }
}

// Sorts the hand of the local player as it would lie in the game pointed at, without declaring it:
// the game records stay as they are, though the card order is already switched. The choice of no
// game changes nothing.
void SkatAnswerPreview(int questionCode, int option) {
    if (questionCode != kSkatAskGame)
        return;
    if (!(IsSuitGame(option) || option == sgNull || option == sgGrand))
        return;
    const int seat = cg.LocalHumanSeat();
    if (!trick::ValidSeat(seat, kSkatSeats))
        return;
    skatcardorder(option);
    TSpieler& pile = TablePile(seat);
    handsyncfromcards(pile);
    handsort(pile.hand, option);
    handsynctocards(pile);
}

// --- Entries ----------------------------------------------------------------------------------------
namespace skat {
void NewGame(bool newMatch) {
    SkatState& st = SkatSt();
    TGameState& gs = cg.gs;
    const TSkatFlowServices& sv = SkatFlowServices();
    for (int p = 1; p <= 20 && p <= kPileRecords; ++p) {
        TablePile(p).anzahl = 0;
        handclear(TablePile(p).hand);
    }
    if (!newMatch) {
        // One letter of the queue is used for each game: "RR" gives "R" now and leaves "R" for the
        // next. The string stays empty when the queue is, and DealStep then starts a normal
        // bidding.
        st.specialGame = st.specialQueue.empty() ? std::string() : st.specialQueue.substr(0, 1);
        if (!st.specialQueue.empty())
            st.specialQueue.erase(0, 1);
    }
    SeatCount = kSkatSeats;
    cg.seatCount = kSkatSeats;
    if (newMatch && !NetGame())
        skatreadoptions(false);
    cg.NewRound();
    AgeChat(20);
    skatsortkeys();
    skatbidtable();
    // The between-hands step's summary names the seat on turn and the dealer: before a match's first
    // deal both are the first dealer, network seat 1, on every machine.
    if (newMatch && NetGame() && sv.NetToLocalSeat)
        gs.akspieler = gs.dealer = std::clamp(sv.NetToLocalSeat(1), 1, kSkatSeats);
    // A new deal: the last game's tricks go with its cards (a deal passed in never reaches the
    // play that clears them, and would lay its Skat on top of them).
    handclear(SkatDeclarerTricks);
    handclear(SkatDefenderTricks);
    // Where the network hook is set it is called in place of building and shuffling a deck here.
    if (sv.NetFinishMove)
        sv.NetFinishMove(newMatch);
    else
        skatdeckbuild();
    if (newMatch) {
        st.specialQueue.clear();
        st.specialGame.clear();
        st.gamesPlayed = 0;
        SkatStats() = TSkatStats();
        skatbidtablebase(st.options.grand20 ? 20 : 24);
        int dealer = st.options.firstDealer;
        // Scales the random number to a seat: 0.4 gives 0.4 * 3 + 0.5 = 1.7, rounded to 2, and 0
        // gives 0.5, rounded to 1. The clamp that follows catches a 1.0, which would give 3.5 and
        // round to 4.
        if (dealer < 1 || dealer > 3)
            dealer = static_cast<int>(std::lround(RandomReal() * 3 + 0.5));
        dealer = std::clamp(dealer, 1, 3);
        // In a network game the number means a network seat and is turned into the local one, so
        // the same player deals on each machine.
        if (NetGame() && sv.NetToLocalSeat)
            dealer = std::clamp(sv.NetToLocalSeat(dealer), 1, 3);
        gs.dealer = dealer;
    } else {
        gs.dealer = skatnextseat(trick::ValidSeat(gs.dealer, kSkatSeats) ? gs.dealer : 1);
    }
    TSkatGame& g = st.game;
    const uint8_t shown = 0;
    g = TSkatGame();
    g.skatShown = shown;
    for (int s = 1; s <= kSkatSeats; ++s) {
        g.jungfrau[s] = 0;
        g.noTrickYet[s] = 1;
        handclear(SkatSeatTricks[s]);
    }
    st.play = TSkatPlay();
    // A fresh flow record clears the ended flag and an open question; with the old ones FrameStep
    // would stay idle or read an answer that belongs to the last game. The special game is kept in
    // the Skat state and so survives until the deal is done.
    SkatFlow() = TSkatFlow();
    st.state = sksIdle;
    gs.phase = sksIdle;
    gs.step = 0;
    gs.akspieler = gs.dealer;
}

void Prepare() {
    cg.NewGame();
    SeatCount = kSkatSeats;
    cg.seatCount = kSkatSeats;
    for (int p = 1; p <= 20 && p <= kPileRecords; ++p)
        handsyncfromcards(TablePile(p));
    skattexts();
    skatsortkeys();
    // The card order is not rebuilt from the cards but from the stored game type, so a resumed
    // game compares its cards by the right trumps.
    skatcardorder(SkatSt().play.gameType);
    SkatResetButtons();
    SkatShowGameInfo();
    skatrefreshclickable();
    // A resumed game finds the trick's cards where their seats laid them.
    TSpieler& middle = TablePile(kTrickPile);
    for (int i = 1; i <= middle.anzahl && i <= 3; ++i) {
        TCardSlot& slot = middle.slot(i);
        int seat = 0;
        // The pile holds the cards in the order played, while SkatTrick is indexed by seat;
        // comparing the two gives the seat of each card. Blank entries are passed over, and a card
        // without a match keeps its place.
        for (int s = 1; s <= 3 && s <= SkatTrick.anz; ++s)
            if (SkatTrick.k(s).rank != 0 && ksame(SkatTrick.k(s), slot.karte))
                seat = s;
        if (trick::ValidSeat(seat, kSkatSeats))
            TrickCardPlacement(seat, i, slot);
        // Set after TrickCardPlacement so that this value stands: -97, -96.5 and -96 for the three
        // cards, which keeps them in layers in the order played.
        slot.pos[2] = 0.5f * static_cast<float>(i) - 97.5f;
    }
}

void FrameStep(TGameState& gs) {
    SkatState& st = SkatSt();
    TSkatFlow& f = SkatFlow();
    ++f.frames;
    if (f.ended)
        return;
    if (f.asked != 0) {
        const int question = f.asked;
        // Cleared before the answer is handled, because the handler may ask the next question at
        // once. Clearing it afterwards would erase that one, and its answer would not be read.
        f.asked = 0;
        TakeAnswer(gs, question);
        SkatShowGameInfo();
        return;
    }
    switch (st.state) {
        case sksIdle:
            SetState(sksDeal);
            // DealStep moves on one seat before it deals, so a tutorial that starts from seat 3
            // gives its first cards to the seat beside it, whoever is the dealer.
            gs.akspieler = gs.tutorial ? 3 : gs.dealer;
            gs.step = 0;
            handclear(SkatPlayed);
            if (NetGame() && SkatFlowServices().ResetSkatMoves)
                SkatFlowServices().ResetSkatMoves();
            break;
        case sksDeal:
            DealStep(gs);
            break;
        case sksDeclaration:
            DeclarationStep(gs);
            break;
        case sksKontra:
            KontraStep(gs);
            break;
        case sksRamsch:
            RamschStep(gs);
            break;
        case sksPlay:
            PlayStep(gs);
            break;
        // The bidding has no step of its own: it runs from answer to question in BidAnswer.
        default:
            break;
    }
    SkatShowGameInfo();
}

// Just the declarer's hand in an open game is shown, and not before Kontra or the play has begun.
// For seat 1 the flag must be set as well.
bool HandFaceUp(int seat, bool flag) {
    const SkatState& st = SkatSt();
    if (cg.gameType != gtSkat || !(st.state == sksPlay || st.state == sksOver || st.state == sksKontra))
        return false;
    if (seat == 1 && !flag)
        return false;
    return seat == st.game.declarer && st.game.level == slOffen && st.game.gameType != sgRamsch;
}

bool BuildPrompt(int code) {
    const SkatState& st = SkatSt();
    const TSkatFlow& f = SkatFlow();
    TPromptRecord& q = cg.gs.prompt;
    // The record still holds the values of the last question, so both expectations are cleared
    // first and set again by the questions that take card clicks.
    q.takeExpected = 0;
    q.playExpected = 0;
    auto cap = [](const char* key) { return PromptCaption(key); };
    switch (code) {
        case kSkatAskBid: {
            const int value = NextBidValue();
            if (value > 0)
                SetQuestion({{"!" + ctlui::Fragment("f_skat_bid") + std::to_string(value) +
                                  ctlui::Fragment("f_skat_reizen"),
                              kSkatBid},
                             {cap("f_skat_passen"), kSkatPass}});
            else
                SetQuestion({{cap("f_skat_passen"), kSkatPass}});
            break;
        }
        case kSkatAskHold:
            SetQuestion({{"!" + ctlui::Fragment("f_skat_call") + std::to_string(f.currentBid) +
                              ctlui::Fragment("f_skat_halten"),
                          kSkatHold},
                         {cap("f_skat_passen"), kSkatPass}});
            break;
        case kSkatAskSkat:
            SetQuestion({{cap("f_skat_skatnehmen"), kSkatTake}, {cap("f_skat_handspiel"), kSkatHandGame}});
            break;
        case kSkatAskSkatRum:
            SetQuestion({{cap("f_skat_ohnerum"), kSkatTake},
                         {cap("f_skat_rum"), kSkatShow},
                         {cap("f_skat_handspiel"), kSkatHandGame}});
            break;
        case kSkatAskRestart:
            SetQuestion({{cap("f_skat_einpassen"), kSkatRestart}});
            break;
        case kSkatAskDiscardDone:
        case kSkatAskDiscard:
            if (code == kSkatAskDiscardDone)
                SetQuestion({{cap("f_dialog_fertig"), kSkatDone}});
            else
                q.answerCount = 0;
            q.playExpected = 1;
            q.takeExpected = 1;
            q.takePile = kSkatStock;
            break;
        case kSkatAskGame: {
            std::string captions[8];
            int codes[8] = {};
            captions[0] = cap("f_dialog_spielkein");
            codes[0] = kSkatNoGame;
            static const char* const kSuits[4] = {"!Kreuz", "!Pik", "!Herz", "!Karo"};
            for (int s = 1; s <= 4; ++s) {
                captions[s] = kSuits[s - 1];
                // The code of a suit button is the suit's number, which DeclarationAnswer takes
                // directly as the game type.
                codes[s] = s;
            }
            captions[5] = "!Grand";
            codes[5] = sgGrand;
            captions[6] = "!Null";
            codes[6] = sgNull;
            SetQuestion(captions, codes);
            break;
        }
        case kSkatAskLevel:
            SetQuestion({{cap("f_skat_nichtssagen"), 1},
                         {cap("f_skat_schneider"), 2},
                         {cap("f_skat_schwarz"), 3},
                         {cap("f_skat_ouvert"), 4}});
            break;
        case kSkatAskNull:
            // The codes 1 and 4 match those of the level question, so one answer branch serves
            // both.
            SetQuestion({{cap("f_skat_null"), 1}, {cap("f_skat_nullouv"), 4}});
            break;
        case kSkatAskSpitze:
            SetQuestion({{"!Spitze ansagen", kSkatSpitzeYes}, {"! Keine Spitze", kSkatSpitzeNo}});
            break;
        case kSkatAskKontra:
            SetDoublingQuestion(1);
            break;
        case kSkatAskRe:
            SetDoublingQuestion(2);
            break;
        case kSkatAskSup:
            SetDoublingQuestion(3);
            break;
        case kSkatAskHirsch:
            SetDoublingQuestion(4);
            break;
        case kSkatAskGrandHand:
            SetQuestion({{cap("f_skat_gesund"), kSkatGesund}, {cap("f_skat_grandhand"), 0}});
            break;
        case kSkatAskPush:
            SetQuestion({{cap("f_skat_skatnehmen"), kSkatTake}, {cap("f_skat_skatschieben"), kSkatHandGame}});
            break;
        case kSkatAskJungfrau:
            SetQuestion({{cap("f_skat_jungfrausagen"), kSkatJungfrau}, {cap("f_skat_nichtssagen"), 0}});
            break;
        case kSkatAskSeen:
            // This answer has no meaning of its own: the flow counts that the seat has answered
            // and does not look at the code.
            SetQuestion({{cap("f_dialog_weiter"), kSkatAskSeen}});
            break;
        case kSkatAskCard:
            q.playExpected = 1;
            q.answerCount = 0;
            break;
        default:
            return false;
    }
    (void)st;
    // Stored just for a question known here; for an unknown code the function has already returned
    // false and the old code stays.
    q.code = code;
    return true;
}
}  // namespace skat
