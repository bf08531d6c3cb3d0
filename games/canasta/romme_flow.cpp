// The Rommé and Gin Rummy hand from the deal to its scoring: the per-frame state machine, the
// prompts of the draw and the melding, the local player's selection and the take-back of a turn.
// Every move, the human's and the computer's, arrives through the controller's submitted move;
// a move that the rules do not allow is ignored with a log line and the seat decides again.
#include <algorithm>
#include <string>
#include <vector>

#include "core/actionpanel.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/k12.h"
#include "core/moveslots.h"
#include "core/prompt.h"
#include "core/tutorial.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/canasta/canasta.h"
#include "games/canasta/canasta_access.h"
#include "games/canasta/romme.h"
#include "games/canasta/rommeki.h"
#include "platform/encoding.h"
#include "table/glu.h"

using canasta_access::Count;
using canasta_access::Seats;

namespace {
void Log(const std::string& text) {
    ControllerLog(text);
}
std::string Frag(const std::string& key, const std::string& s1 = "") {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key, s1) : std::string();
}
void Voice(const std::string& text, int seat, int code) {
    const TCanastaServices& sv = CanastaServices();
    if (sv.PlayVoice)
        sv.PlayVoice(text, seat, code, false);
}
bool IsJoker(TKarte k) {
    return k.rank == rkJoker;
}
bool HoldsJoker(const THand& h) {
    for (int i = 1; i <= h.anz; ++i)
        if (IsJoker(h.k(i)))
            return true;
    return false;
}
bool Gin() {
    return RommeIsGin();
}
bool OfferRunning() {
    return Gin() && RommeSt().passes < 2;
}

// Enables the action panel's button that answers `code` (when the prompt offers it).
void EnableAnswer(int code, bool enabled) {
    const TPromptRecord& q = cg.gs.prompt;
    for (int i = 1; i <= q.answerCount; ++i)
        if (q.codes[i] == code)
            ctlui::SetEnabled(ShellDialogIds().actionPanel, AnswerButton(q.answerCount, i), enabled);
}

// The slot and height a card takes on the discard pile.
void PlaceOnDiscard(int index) {
    TCardSlot& s = TablePile(kRommeDiscard).slot(index);
    s.pos[0] = static_cast<float>(RandomReal() * 20 - 10);
    s.pos[1] = static_cast<float>(RandomReal() * 20 - 10);
    s.pos[2] = static_cast<float>(2 * index - 1);
    s.rot[0] = 0;
    s.rot[1] = 0;
    s.rot[2] = static_cast<float>(RandomReal() * 10 - 5);
}


void CountJokerPlay(int counterLow, int counterHigh) {
    TRommeState& st = RommeSt();
    const int i = cg.gs.akspieler < 3 ? counterLow : counterHigh;
    st.jokerStats[i] += RommeJokerPlayValue();
}

void ShowHands(TGameState& gs, int goneOut) {
    for (int seat = 2; seat <= Seats(); ++seat) {
        float anchor[6];
        GetSeatAnchor(seat, anchor);
        StartPileShift(anchor, seat, 200.0f);
    }
    if (!RommeOpt().positiveScoring || Gin())
        for (int seat = 1; seat <= Seats(); ++seat)
            if (seat != goneOut)
                Voice(std::to_string(RommePilePoints(seat)) + Frag("f_dialog_punkte"), seat, 0);
    gs.step = rtResults;
}

// --- The deal (phDeal) -------------------------------------------------------------------------
void DealStep(TGameState& gs) {
    TRommeState& st = RommeSt();
    const int n = Seats();
    const int c = st.options.cardsDealt;
    const TCanastaServices& sv = CanastaServices();
    const bool reverse = sv.DealDirection && sv.DealDirection() == 2;
    st.dealTick = static_cast<int32_t>(ctlui::Now());
    if (gs.step == rdStart && sv.DealInOneSweep && sv.DealInOneSweep()) {
        for (int i = 1; i <= n; ++i) {
            const int seat = reverse ? n + 1 - i : i;
            if (Count(kRommeStock) - (i - 1) * c >= c)
                sortinto(seat, c, (i - 1) * c, static_cast<float>(i - 1) * 0.25f, kRommeStock, 0);
        }
        gs.move.kind = mkTakeCard;
        gs.move.a = kRommeStock;
        gs.move.b = static_cast<int16_t>(std::max(0, Count(kRommeStock) - c * n + 1));
        gs.step = n;
    }
    if (gs.step >= n) {
        RommePassTurn();
        gs.step = ruTurnUp;
        gs.phase = rpUpCard;
        return;
    }
    if (reverse)
        RommePassTurnBack();
    else
        RommePassTurn();
    ++gs.step;
    const int k = std::min(c, Count(kRommeStock));
    if (k > 0)
        amove(kRommeStock, Count(kRommeStock), gs.akspieler, 1, k, amtDeal);
}

// --- The stock and the up-card (rpUpCard) ------------------------------------------------------
void StockStep(TGameState& gs) {
    TRommeState& st = RommeSt();
    if (st.shuffleCounter >= 1) {
        // One pass of the shuffle: every stock card is split off and put back in place. The pass
        // shares one direction angle (radians): the last pass splits the stack about a right angle
        // to the earlier ones. The cards stay where they are; the order changes after the last pass.
        const double r = RandomReal();
        const float angle = static_cast<float>(st.shuffleCounter == 1 ? r * 0.2 + 1.47 : r * 0.2 - 0.1);
        TSpieler& stock = TablePile(kRommeStock);
        for (int i = 1; i <= Count(kRommeStock); ++i) {
            stock.slot(i).flugzufall = angle;
            // Style 1 with no path keeps the angle and leaves the stacked slot as it lies.
            movecard(kRommeStock, i, kRommeStock, i, 0, 5, 1);
        }
        gs.move.kind = mkTakeCard;
        gs.move.a = kRommeStock;
        gs.move.b = static_cast<int16_t>(Count(kRommeStock));
        if (--st.shuffleCounter == 0)
            ShuffleDeck(TablePile(kRommeStock));
        return;
    }
    if (gs.step != ruTurnUp) {
        gs.step = rtBegin;
        gs.phase = phPlay;
        st.turns = 0;
        return;
    }
    const int top = Count(kRommeStock);
    if (top > 0) {
        const TKarte card = TablePile(kRommeStock).slot(top).karte;
        const int to = Count(kRommeDiscard) + 1;
        PlaceOnDiscard(to);
        MoveCardRecorded(kRommeStock, top, kRommeDiscard, to, 1, 2, 7, 0.1f);
        if (st.options.oklahomaGin && Gin())
            st.knockLimit = RommeCardValue(card);
    }
    gs.step = ruDone;
}

// --- The turns (phPlay) ------------------------------------------------------------------------
void EndOfHandCheck(TGameState& gs, bool& ended) {
    TRommeState& st = RommeSt();
    ended = false;
    const int last = st.lastDiscarder;
    // A seat that emptied its hand went out, even with the last card of the stock.
    if (last >= 1 && last <= Seats() && Count(last) == 0) {
        Voice(Frag(st.turnStartCount >= 13 ? "f_romme_rommehand" : "f_romme_romme"), last,
              st.turnStartCount >= 13 ? 1 : 20);
        ShowHands(gs, last);
        ended = true;
        return;
    }
    if (Count(kRommeStock) > 0)
        return;
    // The stock is used up: the discard pile becomes the stock. Fewer than two cards there would
    // leave the stock empty again at once, so the hand ends without a winner.
    const int pile = Count(kRommeDiscard);
    if (pile < 2) {
        Log("Rommé: stock and discard pile exhausted, the hand ends without a winner");
        st.noGame = 1;
        ShowHands(gs, 0);
        ended = true;
        return;
    }
    amove(kRommeDiscard, pile, kRommeStock, 1, pile, amtOneByOne);
    st.shuffleCounter = 2;
    gs.phase = rpUpCard;
    ended = true;
}

void AfterDraw(TGameState& gs) {
    TRommeState& st = RommeSt();
    st.turnStartCount = Count(gs.akspieler) + 1;
    ++st.turns;
    st.decisions = 0;
    gs.step = rtAskMeld;
}

void DrawStep(TGameState& gs) {
    TRommeState& st = RommeSt();
    const TMoveRecord& m = gs.move;
    const int seat = gs.akspieler;
    if (OfferRunning()) {
        if (m.kind == mkAnswer && m.b == rcPass) {
            ++st.passes;
            Voice(Frag("f_ginrummy_passe"), seat, 0);
            RommePassTurn();
            gs.step = rtBegin;
            return;
        }
        if ((m.kind == mkAnswer && (m.b == rcTakeUpCard || m.b == rcTakeUpCardM)) || m.kind == mkTakeCard) {
            if (Count(kRommeDiscard) > 0) {
                st.turnStartHand = THand();
                RommeSeatHand(seat, st.turnStartHand);
                amove(kRommeDiscard, Count(kRommeDiscard), seat, 1, 1, amtTakeDiscards);
                AfterDraw(gs);
                return;
            }
        }
        Log("Rommé: unexpected move " + std::to_string(m.kind) + "/" + std::to_string(m.b) + " at the up-card offer");
        gs.step = rtBegin;
        return;
    }
    if (m.kind != mkTakeCard) {
        Log("error, wrong KI input");
        gs.step = rtBegin;
        return;
    }
    RommeSeatHand(seat, st.turnStartHand);
    if (m.a == kRommeDiscard && Count(kRommeDiscard) > 0) {
        const TKarte top = TablePile(kRommeDiscard).slot(Count(kRommeDiscard)).karte;
        amove(kRommeDiscard, Count(kRommeDiscard), seat, 1, 1, amtTakeDiscards);
        // Its place in the hand is known once it has landed.
        if (!Gin())
            st.takenDiscard = TKarte{top.rank, top.suit, 0};
    } else if (Count(kRommeStock) > 0) {
        st.takenDiscard = TKarte();
        amove(kRommeStock, Count(kRommeStock), seat, 1, 1, amtDeal);
    } else {
        gs.step = rtBegin;
        return;
    }
    AfterDraw(gs);
}

// The taken discard learns its slot in the hand once it has landed.
void PlaceTakenDiscard() {
    TRommeState& st = RommeSt();
    TKarte& t = st.takenDiscard;
    if (t.rank == 0 || t.hi != 0)
        return;
    const int seat = cg.gs.akspieler;
    for (int i = 1; i <= Count(seat) && t.hi == 0; ++i)
        if (ksame(TablePile(seat).slot(i).karte, t))
            t.hi = static_cast<uint16_t>(i);
}

void DecideStep(TGameState& gs) {
    TRommeState& st = RommeSt();
    PlaceTakenDiscard();
    if (st.turnStartHand.anz < Count(gs.akspieler))
        RommeSeatHand(gs.akspieler, st.turnStartHand);
    if (Gin() && !st.knocked)
        cg.ShowPrompt(71);
    else if (Gin() && st.knockFinal)
        cg.ShowPrompt(125);
    else if (!Gin())
        cg.ShowPrompt(79);
    RommeUpdateSelection();
    if (Gin() && st.knocked && !st.knockFinal) {
        cg.ShowPrompt(80);
        gs.step = rtKnockDiscard;
    } else {
        gs.step = rtMeld;
    }
    ++st.decisions;
}

void LayOut(TGameState& gs) {
    const int seat = gs.akspieler;
    const THand sel = cg.gs.selhand;
    THand hand;
    RommeSeatHand(seat, hand);
    if (!SelectionInSeatHand(seat, sel) || !isset(sel, seat, false, false) || !RommeMeldLeavesDiscard(hand, sel)) {
        // Why, for whoever reads the protocol: cards not held, no valid meld, or no card left to discard.
        Log("Rommé: lay-out refused for seat " + std::to_string(seat) + " (" + std::to_string(sel.anz) + " cards)" +
            (SelectionInSeatHand(seat, sel) ? "" : " not in hand") + (isset(sel, seat, false, false) ? "" : " no meld") +
            (RommeMeldLeavesDiscard(hand, sel) ? "" : " no discard"));
        gs.step = rtAskMeld;
        return;
    }
    if (!amove(seat, 0, kRommeMelds, 0, sel.anz, amtLayOut)) {
        gs.step = rtAskMeld;
        return;
    }
    if (HoldsJoker(sel))
        CountJokerPlay(3, 5);
    gs.step = rtAfterLay;
}

void LayOff(TGameState& gs) {
    TRommeState& st = RommeSt();
    const int seat = gs.akspieler;
    const THand sel = cg.gs.selhand;
    const int target = gs.move.b;
    bool valid = gs.move.a == kRommeMelds && SelectionInSeatHand(seat, sel) && target >= 1 && target <= Count(kRommeMelds);
    const int group = valid ? TablePile(kRommeMelds).slot(target).gruppe : 0;
    valid = valid && group >= 1 && group <= kK12Groups && k12.CanLayOn(sel, group);
    if (!valid) {
        Log("Rommé: lay-off refused for seat " + std::to_string(seat) + " at meld card " + std::to_string(target));
        gs.step = rtAskMeld;
        return;
    }
    if (Gin() && k12.groups[group].owner != seat)
        for (int i = 1; i <= sel.anz; ++i)
            handaddk(st.ginLayOffList, TKarte{sel.k(i).rank, sel.k(i).suit, static_cast<uint16_t>(group)});
    if (!amove(seat, 0, kRommeMelds, target, sel.anz, amtAnlegen)) {
        gs.step = rtAskMeld;
        return;
    }
    if (HoldsJoker(sel))
        CountJokerPlay(1, 2);
    Ziehcard = TPileIndex();
    Selcard = 0;
    gs.step = rtAfterLay;
}

// The card is the one taken from the discard pile in this turn (a second copy of it is not).
bool IsTakenCard(int seat, TKarte card) {
    const TKarte taken = RommeSt().takenDiscard;
    if (taken.rank == 0 || !ksame(card, taken))
        return false;
    THand hand;
    RommeSeatHand(seat, hand);
    return card.hi == taken.hi || handcountk(hand, card) < 2;
}

void Done(TGameState& gs) {
    const int seat = gs.akspieler;
    THand sel;
    RommeArrangeSelection(sel);
    if (seat != 1)
        sel = cg.gs.selhand;
    if (sel.anz == 1 && !IsTakenCard(seat, sel.k(1)) && SelectionInSeatHand(seat, sel)) {
        gs.move.kind = mkPlayCard;
        gs.move.b = static_cast<int16_t>(sel.k(1).hi);
        gs.step = rtDiscard;
        return;
    }
    if (CanastaServices().LowerSelection)
        CanastaServices().LowerSelection();
    const bool differs = sel.anz >= 1 && !IsTakenCard(seat, sel.k(1));
    const bool onlyTaken = sel.anz == 1 && IsTakenCard(seat, sel.k(1));
    if (sel.anz >= 1 && cg.SeatKind(seat) == skLocal && (differs || onlyTaken))
        gs.step = rtAskMeld;
    else
        gs.step = rtAskDiscard;
}

// The seat on turn's best melding leaves deadwood within the knock limit.
bool KnockAllowed() {
    GinBestMelds(0);
    return GinDeadwood(RommeSt().ginDeadwoodHand, false) <= RommeSt().knockLimit;
}

void MeldStep(TGameState& gs) {
    TRommeState& st = RommeSt();
    const TMoveRecord& m = gs.move;
    ++st.waitFrames;
    const int seat = gs.akspieler;
    if (m.kind == mkAnswer || GinHandVoid()) {
        const int code = m.kind == mkAnswer ? m.b : -1;
        if (code == rcKnock && Gin() && !st.knocked && !OfferRunning() && !KnockAllowed()) {
            // The button is offered only within the knock limit; a knock from elsewhere would leave
            // the seat no card it may discard.
            Log("Rommé: knock refused for seat " + std::to_string(seat) + ", deadwood above the limit");
            gs.step = rtAskMeld;
        } else if (code == rcKnock && Gin() && !st.knocked && !OfferRunning()) {
            st.knocked = 1;
            st.knocker = seat;
            Voice(Frag("f_ginrummy_klopft"), seat, 11);
            gs.step = rtAskMeld;
        } else if (code == rcTakeBack) {
            RommeTakeBackTurn();
            gs.step = rtTakenBack;
        } else if (code == rcLayOut) {
            LayOut(gs);
        } else if (Gin() && ((st.knocked && st.secondTurn) || GinHandVoid())) {
            ShowHands(gs, 0);
        } else if (Gin() && st.knocked && st.knockFinal) {
            if (Count(seat) == 0)
                Voice(Frag("f_ginrummy_saygin"), seat, 1);
            RommePassTurn();
            st.secondTurn = 1;
            gs.step = rtAskMeld;
        } else if (code == rcKnock || code == rcPass || code == rcTakeUpCard) {
            Log("Rommé: answer " + std::to_string(code) + " is not offered now");
            gs.step = rtAskMeld;
        } else {
            Done(gs);
        }
        return;
    }
    if (m.kind == mkPlayCard) {
        gs.step = Gin() ? rtDiscard : rtAskMeld;
        return;
    }
    if (m.kind == mkTakeCard) {
        LayOff(gs);
        return;
    }
    gs.step = rtAskMeld;
}

// Discards the card at the move's position; false (nothing moved) for a card the seat may not discard.
bool DiscardCard(TGameState& gs) {
    const int seat = gs.akspieler;
    const int pos = gs.move.b;
    if (pos < 1 || pos > Count(seat)) {
        Log("Rommé: discard position " + std::to_string(pos) + " outside the hand of seat " + std::to_string(seat));
        return false;
    }
    TKarte card = TablePile(seat).slot(pos).karte;
    card.hi = static_cast<uint16_t>(pos);
    if (!romme::CardSelectable(card)) {
        Log("Rommé: seat " + std::to_string(seat) + " may not discard the card at " + std::to_string(pos));
        return false;
    }
    const int to = Count(kRommeDiscard) + 1;
    PlaceOnDiscard(to);
    return amove(seat, pos, kRommeDiscard, to, 1, amtDeal);
}

void DiscardStep(TGameState& gs) {
    TRommeState& st = RommeSt();
    const bool selectionMode = cg.gs.prompt.selectionMode;
    cg.gs.prompt.selectionMode = 0;
    if (!DiscardCard(gs)) {
        cg.gs.prompt.selectionMode = selectionMode;
        gs.step = rtAskDiscard;
        return;
    }
    if (OfferRunning())
        st.passes += 2;
    gs.step = rtEndTurn;
    if (Gin() && GinHandVoid()) {
        st.handVoid = 1;
        gs.step = rtMeld;
    }
}

void PlayStep(TGameState& gs) {
    TRommeState& st = RommeSt();
    // The seat on turn is marked at the table before anything else happens in the turn.
    const TCanastaServices& sv = CanastaServices();
    if (sv.ShowSeatMarker) {
        sv.ShowSeatMarker(0, false);
        sv.ShowSeatMarker(gs.akspieler, true);
    }
    if (gs.step == rtBegin) {
        bool ended = false;
        EndOfHandCheck(gs, ended);
        if (ended)
            return;
    }
    switch (gs.step) {
        case rtBegin:
            cg.ShowPrompt(78);
            gs.step = rtDraw;
            break;
        case rtDraw:
            DrawStep(gs);
            break;
        case rtAskMeld:
            DecideStep(gs);
            break;
        case rtMeld:
            MeldStep(gs);
            break;
        case rtAfterLay:
        case rtTakenBack:
            k12.RebuildFromCards();
            gs.step = rtAskMeld;
            break;
        case rtAskDiscard:
            RommeShowCardMarkers();
            cg.ShowPrompt(80);
            gs.step = rtDiscard;
            break;
        case rtDiscard:
            DiscardStep(gs);
            break;
        case rtEndTurn:
            st.lastDiscarder = gs.akspieler;
            st.takenDiscard = TKarte();
            RommePassTurn();
            gs.step = rtBegin;
            break;
        case rtKnockDiscard:
            if (gs.move.kind == mkPlayCard && DiscardCard(gs)) {
                st.knockFinal = 1;
                gs.step = rtAskMeld;
            } else {
                cg.ShowPrompt(80);
            }
            break;
        case rtResults:
            cg.SetMenuButtonMode(2);
            RommeScoreHand();
            break;
        default:
            break;
    }
}
}  // namespace

// --- Seats ------------------------------------------------------------------------------------------
int RommeNextSeat(int s) {
    if (s == -1)
        s = cg.gs.akspieler;
    return s + 1 > Seats() ? 1 : s + 1;
}
int RommePrevSeat(int s) {
    if (s == -1)
        s = cg.gs.akspieler;
    return s - 1 < 1 ? Seats() : s - 1;
}
void RommePassTurn() {
    cg.gs.akspieler = RommeNextSeat(cg.gs.akspieler);
}
void RommePassTurnBack() {
    cg.gs.akspieler = RommePrevSeat(cg.gs.akspieler);
}

bool GinHandVoid() {
    const TRommeState& st = RommeSt();
    return (Count(kRommeStock) <= 2 && cg.gs.step == rtEndTurn) || st.handVoid;
}

int RommeJokerPlayValue() {
    int t = 0;
    for (int s = 1; s <= Seats(); ++s)
        t += Count(s);
    if (t > 51) return 10;
    if (t > 48) return 9;
    if (t > 43) return 8;
    if (t > 38) return 7;
    if (t > 33) return 6;
    if (t > 28) return 5;
    if (t > 23) return 4;
    if (t >= 20) return 3;
    if (t >= 16) return 2;
    if (t >= 12) return 1;
    return 0;
}

void RommeUpdateSelection() {
    if (cg.gs.akspieler != 1)
        return;
    TRommeState& st = RommeSt();
    THand sel;
    RommeArrangeSelection(sel);
    cg.gs.selhand = sel;
    THand hand;
    RommeSeatHand(1, hand);
    const bool ok = RommeMeldLeavesDiscard(hand, sel);
    const bool valid = ok && isset(sel, 1, false, false);
    if (cg.gs.prompt.code == 125 && Gin()) {
        THand laid;
        k12.GetSeatCards(1, laid);
        EnableAnswer(rcTakeBack, laid.anz > 0);
    }
    if (OfferRunning()) {
        EnableAnswer(rcPass, true);
        EnableAnswer(rcTakeUpCard, true);
    } else {
        EnableAnswer(rcLayOut, valid);
        EnableAnswer(rcDone, !valid);
    }
    cg.SubmitMove(mkSelection, 0, 0, &sel, false, false);
    // The info line.
    std::string info;
    if (Gin() && !OfferRunning()) {
        GinBestMelds(0);
        if (st.knockFinal) {
            const int rest = RommeHandPoints(hand);
            info = "!" + Frag("f_ginrummy_punkte") + ": " + std::to_string(RommeSeatMeldPoints(1)) + ",  " +
                   Frag("f_ginrummy_restpunkte") + ": " + std::to_string(rest);
            EnableAnswer(rcDone, rest <= st.knockLimit || st.secondTurn);
        } else {
            const int deadwood = GinDeadwood(st.ginDeadwoodHand, false);
            // The knock limit goes on a line of its own under the deadwood.
            info = "!" + std::to_string(deadwood) + " " + Frag(plat::W1252("f_ginrummy_restpunktemöglich")) + "\r" +
                   Frag("f_ginrummy_needed", std::to_string(st.knockLimit));
            EnableAnswer(rcKnock, st.knockLimit >= deadwood);
        }
    } else if (!Gin()) {
        THand own;
        k12.GetSeatGroups(1, own);
        const int minimum = st.options.firstMeldMinimum;
        if (own.anz == 0 && minimum > 0) {
            const int points = isset(sel, 1, false, true) ? RommeHandPoints(sel) : 0;
            info = "!" + std::to_string(points) + Frag("f_dialog_von") + std::to_string(minimum) +
                   Frag("f_romme_mindestpunktzahl");
        }
    }
    TPromptRecord& q = cg.gs.prompt;
    if (q.code == 79 || q.code == 125 || q.code == 71) {
        q.texts[0] = info;
        if (const int h = ShellDialogIds().heading; h > 0)
            ctlui::SetText(ShellDialogIds().actionPanel, h, info.empty() ? std::string() : info.substr(1));
    }
}

void RommeTakeBackTurn() {
    TRommeState& st = RommeSt();
    const int seat = cg.gs.akspieler;
    if (seat < 1 || seat > Seats())
        return;
    // The cards the seat laid this turn: on its groups (and, in Gin Rummy, laid off onto the
    // knocker's) and held at the start of the turn.
    THand laid;
    k12.GetSeatCards(seat, laid);
    THand start = st.turnStartHand;
    TSpieler& meld = TablePile(kRommeMelds);
    std::vector<int> leaving;
    auto claim = [&](int slot) {
        if (slot < 1 || slot > Count(kRommeMelds) ||
            std::find(leaving.begin(), leaving.end(), slot) != leaving.end())
            return;
        const TKarte k = meld.slot(slot).karte;
        for (int i = 1; i <= start.anz; ++i)
            if (ksame(start.k(i), k)) {
                handdelat(start, i);
                leaving.push_back(slot);
                return;
            }
    };
    for (int i = 1; i <= laid.anz; ++i)
        claim(laid.k(i).hi);
    for (int i = 1; i <= st.ginLayOffList.anz; ++i) {
        THand g;
        k12.GetGroupCards(st.ginLayOffList.k(i).hi, g);
        for (int p = g.anz; p >= 1; --p)
            if (ksame(g.k(p), st.ginLayOffList.k(i))) {
                claim(g.k(p).hi);
                break;
            }
    }
    st.ginLayOffList = THand();
    if (leaving.empty())
        return;
    // In Gin Rummy the table takes a card out of its group when it lands; in Rommé the groups
    // give the cards up here, the last positions first so that the others keep their places.
    if (!Gin()) {
        std::vector<std::pair<int, int>> places;
        for (int slot : leaving)
            places.emplace_back(meld.slot(slot).gruppe, meld.slot(slot).gruppenpos);
        std::sort(places.rbegin(), places.rend());
        for (const auto& [group, pos] : places)
            if (group >= 1 && group <= kK12Groups)
                k12.RemoveCard(group, pos);
        k12.BuildCardIndex();
    }
    ReturnMeldSlotsToHand(seat, leaving, nullptr);
}

void RommeRefreshHand() {
    TRommeState& st = RommeSt();
    // Every card is numbered by its place, so that a card named in a move or in the taken-discard
    // record is the card at that place.
    for (int seat = 1; seat <= cg.seatCount && seat <= kMaxSeats; ++seat) {
        TSpieler& p = TablePile(seat);
        for (int i = 1; i <= p.anzahl; ++i)
            p.slot(i).karte.hi = static_cast<uint16_t>(i);
        for (int i = 1; i <= p.hand.anz && i <= kHandSize; ++i)
            p.hand.k(i).hi = static_cast<uint16_t>(i);
    }
    for (int i = 1; i <= kRommeCacheSize; ++i)
        st.deadwoodCache[i] = -1;
    st.cacheCount = 0;
    const TShellDialogIds& ids = ShellDialogIds();
    const int td = ids.tableDialog;
    if (td > 0) {
        for (int i = 1; i <= 8; ++i) {
            ctlui::SetVisible(td, ids.panelButtons[i], false);
            ctlui::SetEnabled(td, ids.panelButtons[i], true);
        }
        for (int i = 1; i <= 6; ++i)
            ctlui::SetVisible(td, ids.panelIndicators[i], false);
    }
    RommeShowCardMarkers();
}

void RommeShowCardMarkers() {
    const TShellDialogIds& ids = ShellDialogIds();
    if (ids.tableDialog <= 0)
        return;
    const int step = cg.gs.step;
    const bool filter =
        cg.gs.akspieler == 1 &&
        (step == rtDiscard || (Gin() && RommeSt().knocked && (step == rtDiscard || step == rtKnockDiscard)));
    // Positions past the hand are hidden; no Rommé hand reaches 49 cards.
    for (int i = 1; i <= 49; ++i) {
        const int e = ids.tableList[i];
        if (e <= 0)
            continue;
        bool show = i <= Count(1);
        if (show && filter)
            show = GameCardSelectable(TablePile(1).slot(i));
        ctlui::SetVisible(ids.tableDialog, e, show);
    }
}

namespace romme {
void Prepare() {
    cg.NewGame();
    RommeBuildOrderTables();
    // The game panel: its buttons and indicators start shown, the refresh then sets each of them
    // and the card markers as the hand needs.
    const TShellDialogIds& ids = ShellDialogIds();
    for (int i = 1; i <= 8; ++i)
        ctlui::SetVisible(ids.tableDialog, ids.panelButtons[i], true);
    for (int i = 1; i <= 6; ++i)
        ctlui::SetVisible(ids.tableDialog, ids.panelIndicators[i], true);
    RommeRefreshHand();
    RommeUpdateSelection();
}

void NewGame(bool newMatch) {
    TRommeState& st = RommeSt();
    if (newMatch) {
        st.jokerStats = PArray<int32_t, 1, 5>();
        ReadOptions();
    }
    cg.NewRound();
    if (CanastaServices().SetCardSize)
        CanastaServices().SetCardSize();
    cg.gs.table.meldLayout = 1;
    cg.gs.meldGroupsInUse = 1;
    RommeBuildOrderTables();
    RommeBuildDeck();
    if (CtlServices().SetupTableLayout)
        CtlServices().SetupTableLayout(false);

    const TRommeOptions& o = st.options;
    const int n = Seats();
    const int prev = cg.gs.dealer >= 1 && cg.gs.dealer <= n ? cg.gs.dealer : 1;
    // The hand's standing: the points of the last hand played.
    const int last = cg.gs.roundCounter;
    const int dealer = ChooseDealer(o.firstDealer, o.nextDealer, newMatch, prev, n,
                                    [last](int seat) { return cg.GetTableInt(last, seat); });
    st.firstHand = newMatch || o.nextDealer == 7 ? 1 : 0;
    cg.gs.dealer = std::clamp(dealer, 1, n);
    cg.gs.akspieler = cg.gs.dealer;
    // The hand's state, the settings kept.
    const TRommeOptions keep = st.options;
    const PArray<int32_t, 1, 5> stats = st.jokerStats;
    const uint8_t first = st.firstHand;
    st = TRommeState();
    st.options = keep;
    st.jokerStats = stats;
    st.firstHand = first;
    st.knockLimit = 10;
    for (int i = 1; i <= kRommeCacheSize; ++i)
        st.deadwoodCache[i] = -1;
}

void FrameStep(TGameState& gs) {
    TRommeState& st = RommeSt();
    ++st.frameCounter;
    ++st.frameCounter2;
    switch (gs.phase) {
        case phStart:
            gs.phase = phDeal;
            gs.step = rdStart;
            st.frameCounter2 = 0;
            st.dealTick = static_cast<int32_t>(ctlui::Now());
            break;
        case phDeal:
            DealStep(gs);
            break;
        case rpUpCard:
            StockStep(gs);
            break;
        case phPlay:
            PlayStep(gs);
            break;
        default:
            break;
    }
    RommeRefreshHand();
}

bool HandFaceUp(int seat) {
    return seat != 1 && cg.gs.step == rtResults;
}

bool BuildPrompt(int code) {
    TPromptRecord& q = cg.gs.prompt;
    switch (code) {
        case 71:
            q.takeExpected = 0;
            q.playExpected = 1;
            q.takePile = kRommeDiscard;
            q.selectionMode = 0;
            if (OfferRunning()) {
                q.questionOpen = 0;
                q.answerCount = 0;
                q.code = rcDrawWrong;
            } else {
                SetQuestion({{PromptCaption("f_ginrummy_klopfen"), rcKnock}});
                q.code = rcKnock;
            }
            return true;
        case 75:
            q.takeExpected = 1;
            q.playExpected = 0;
            q.questionOpen = 0;
            q.answerCount = 0;
            q.takePile = kRommeMelds;
            q.code = code;
            return true;
        case 78:
            q.takeExpected = 1;
            q.playExpected = 0;
            if (OfferRunning()) {
                q.takePile = kRommeDiscard;
                q.secondTakePile = 0;
                SetQuestion({{PromptCaption("f_ginrummy_drawupcard"), rcTakeUpCard},
                             {PromptCaption("f_ginrummy_pass"), rcPass}});
                q.code = rcTakeUpCardM;
            } else {
                q.questionOpen = 0;
                q.answerCount = 0;
                q.takePile = kRommeStock;
                q.secondTakePile = Count(kRommeDiscard) > 0 ? kRommeDiscard : 0;
                q.code = rcTakeUpCard;
            }
            return true;
        case 79:
        case 125:
            q.takeExpected = 1;
            q.playExpected = 1;
            q.takePile = kRommeMelds;
            q.selectionMode = 1;
            if (code == 125)
                SetQuestion({{PromptCaption("f_canasta_neubeginnen"), rcTakeBack},
                             {PromptCaption("f_romme_auslegen"), rcLayOut},
                             {PromptCaption("f_romme_fertig"), rcDone}});
            else
                SetQuestion({{PromptCaption("f_romme_auslegen"), rcLayOut}, {PromptCaption("f_romme_fertig"), rcDone}});
            q.code = code;
            return true;
        default:
            return false;
    }
}

void Register() {
    TGameEntries& e = GameEntries(gtRomme);
    // How the core's helpers treat the game.
    e.Core.GinByFlag = true;
    e.Core.OneCommentPerTurn = true;
    // Where the answer panel stands and how it lays the answers out.
    // Right of the discard pile, above the own name plate, which stands above the hand.
    e.Panel.BaseOffset = 130;
    e.Panel.OffsetFromTable = true;
    e.Panel.Top = 342;
    e.Panel.MeldGame = true;
    // How the results, the standings and the score texts treat the game.
    {
        TResultHooks& rh = GameResultHooks(gtRomme);
        rh.Figures.RoundMessageLayout = -77;
        rh.Figures.MatchScoreRow = true;
        // Rommé counts by its totals; Gin Rummy by its margins, with its bonus rows and its own score texts.
        rh.Figures.WinsByTotal = [] { return cg.gs.ginFlag == 0; };
        rh.Figures.BonusRows = [] { return cg.gs.ginFlag != 0; };
        rh.Figures.ScoreFormat = [] { return cg.gs.ginFlag != 0 ? 1 : 0; };
    }
    e.Prepare = [](bool) { Prepare(); };
    e.NewGame = [](bool newMatch) { NewGame(newMatch); };
    e.FrameStep = [](TGameState& gs) { FrameStep(gs); };
    e.AIMove = [] { rommeki::AIMove(); };
    e.OnMove = [](int kind, int a, int b) { rommeki::OnMove(kind, a, b); };
    e.BuildPrompt = [](int code) { return BuildPrompt(code); };
    e.HighscoreEntry = [] { return HighscoreEntry(); };
    e.ResultText = [](const TGameResult& r) { return ResultText(r); };
    e.IsMatchOver = [](const TGameResult&) { return IsMatchOver(); };
    e.MatchInfoText = [](const TGameResult&) { return MatchInfoText(); };
    TTableHooks& t = TableHooks(gtRomme);
    // How the card drawing and the seat labels show this table.
    t.MeldTable = true;
    t.FanOrderFollowsFace = true;
    t.SoftHandShade = true;
    t.RaisedOwnHand = true;
    // Gin Rummy's own type keeps the same looks.
    TTableHooks& gin = TableHooks(gtGinRummy);
    gin.FanOrderFollowsFace = true;
    gin.SoftHandShade = true;
    gin.RaisedOwnHand = true;
    TFlightHooks& flights = FlightHooks(gtRomme);
    TMoveEntries& moves = MoveEntries(gtRomme);
    // Gin Rummy is Rommé with its flag: its type names the options, the player's name and the help.
    moves.VariantType = [](const TGameState& gs) { return gs.ginFlag ? int(gtGinRummy) : int(gtRomme); };
    moves.VariantOwnsPlayerName = true;
    moves.VariantOwnsHelp = true;
    // Rearranging the melds paces the waiting flights; in Rommé the discard taken follows its card.
    flights.RearrangePacesFlights = true;
    flights.TakenDiscardFollows = [] { return cg.gs.ginFlag == 0; };
    // The selection is laid out, and laid off at the clicked card's position (in Gin Rummy's slot too).
    for (TFlightHooks* h : {&flights, &FlightHooks(gtGinRummy)}) {
        h->LaysSelection = true;
        h->LaysOffAtPosition = true;
        // Gin Rummy's melds are tracked card by card by the meld container.
        h->MeldCardsTracked = [] { return cg.gs.ginFlag != 0; };
    }
    t.HandFaceUp = [](int seat) { return HandFaceUp(seat); };
    t.CardSelectable = [](const TCardSlot& slot) {
        if (cg.gs.phase != phPlay || cg.gs.akspieler < 1 || (slot.bewegt && slot.animart != 1))
            return false;
        TKarte k = slot.karte;
        k.hi = static_cast<uint16_t>(SeatCardIndex(slot, TablePile(cg.gs.akspieler)));
        return CardSelectable(k);
    };
    t.MoveAllowed = [](TKarte card, int, int) { return CardSelectable(card); };
    t.AllCardsClickable = [] { return cg.gs.phase == phPlay && cg.gs.prompt.selectionMode != 0; };
    // The table: two or three packs stacked as thick as one pack's cards stood as a wall beside the
    // hand, so the stock's cards lie thinner, the stack as low as real cards make it; the melds show
    // by the game's rule and name their owner; the other seats' fans lie flat. The stock lies beside
    // the discard pile, moved beside the hand.
    t.Layout.StockCardStep = [] { return 1.2; };
    t.Layout.StockBesideDiscard = true;
    t.Layout.StockBesideHand = true;
    t.Layout.SeatArc = {true, 0.85f, -0.06f, 0.1f, 1, 0, false, 0.91f, 16.65f};
    t.Layout.RuledMeldDisplay = true;
    t.Layout.MeldOwnerLabels = true;
    t.Layout.AnchorNudges = {{1, 0, 38, 0}};
    t.Layout.RoundTableScale = 1.05f;
    t.Layout.FlatFan = true;
    // Gin Rummy's own type, which a run reaches only as Rommé with its flag: its table as before.
    gin.Layout.TrickPileBase = 7;
    gin.Layout.RuledMeldDisplay = true;
    gin.Layout.RoundTableScale = 1.05f;
    TK12Hooks& k = K12Hooks();
    k.isset = [](const THand& cards) { return isset(cards, 0, true, false); };
    k.MeldLeavesDiscard = [](int seat, const THand& cards) {
        THand hand;
        RommeSeatHand(seat, hand);
        return RommeMeldLeavesDiscard(hand, cards);
    };
    k.LayOnOthersAllowed = [] { return RommeLayOnRuleFlag(); };
    e.UpdateSelection = [] { RommeUpdateSelection(); };
    // A lesson's scripted selection is the meld selection.
    TutorialGameRows(gtRomme).SelectCards = [](const THand& cards) { cg.gs.selhand = cards; };
    // The lessons are laid out for two players, whatever the options' seat count.
    TutorialGameRows(gtRomme).FixOptions = [] { TutorialFixSeats(2); };
    t.LayOnRule = [] { return RommeLayOnRuleFlag(); };
    t.TakenDiscard = []() -> TKarte* {
        return PlayedAsType(cg.gameType) == gtRomme ? &RommeSt().takenDiscard : nullptr;
    };
    GameResultHooks(gtRomme).BonusPoints = [](int kind, int seat) { return RommeBonusPoints(seat, kind); };
    GameResultHooks(gtRomme).BonusText = [](int kind) { return RommeBonusText(kind); };
    // What the shell and the network table read of the game: its figures and hooks.
    e.OptionsKeepFrom = plat::W1252("Sortieren nach");
    e.VariantPlayed = [] { return cg.gs.ginFlag ? int(gtGinRummy) : -1; };
    e.RestoreNames = [](TGameNameTables& names, const std::function<std::string(const char*)>& fragment) {
        names.display[gtRomme] = fragment("f_romme_name");
        names.internal[gtRomme] = "rummy";
        names.code[gtRomme] = "rum";
    };
    // Gin Rummy has its own options dialog, for two seats.
    GameEntries(gtGinRummy).OptionsFixedSeats = true;
    e.HandCardToggled = [] { RommeUpdateSelection(); };
    e.SetSortMode = [](bool byValue) { RommeSetSortMode(byValue); };
    e.CardScale = 0.8f;
    GameEntries(gtGinRummy).CardScale = 0.8f;
    for (int type : {int(gtRomme), int(gtGinRummy)}) {
        GameEntries(type).OptionsChanged = [type](int element, bool backwards) {
            OptionsDialogSetup(element, backwards, type);
        };
        GameEntries(type).OptionsOpened = [type] { OptionsDialogSetup(0, false, type); };
    }
    e.PicksAnyHandCard = true;
    // What the shell's hints, frame loop, debug codes, seat labels and network table ask.
    e.InfoCheat = [](bool) { canasta::DealMeldTestHand(false); };
}
}  // namespace romme
