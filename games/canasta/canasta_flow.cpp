// The Zurizud hand from the deal to its end: the per-frame state machine, the prompts of the
// draw and the melding, the selection of the local player and the table hooks of the game.
// Every move, the human's and the computer's, arrives through the controller's submitted move.
#include <algorithm>
#include <string>

#include "core/actionpanel.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/ctlservices.h"
#include "core/k12.h"
#include "core/prompt.h"
#include "framework/qlxapp.h"
#include "framework/qlxrandom.h"
#include "games/canasta/canasta.h"
#include "table/glu.h"
#include "games/canasta/canasta_access.h"

using namespace canasta_access;

namespace {
// Drives one hand as a state machine: `autoablauf` advances the phase and step in the game state,
// from the deal through the up-card and the turns to the scoring. Within a turn the steps run from
// the draw to melding, discarding and passing on, and a prompt goes out where the seat has to
// choose. Forced lays are submitted as moves too, so `LayOut` and `LayOff` handle them together
// with the chosen ones. The step functions share the flow record: the forced cards, the counters
// of the turn, the history of laid cards and the turn's plan of melds. `canasta::NewGame` has to
// run first, because it clears that record and names the dealer from whom the deal starts.
int gFaceTable[15][5] = {};

void Log(const std::string& text) {
    ControllerLog(text);
}
// The flow's trace: only with the developer switch on.
void Trace(const std::string& text) {
    ControllerTrace(text);
}
// Looks up a text by its key; without an application object the result is an empty string, so
// callers can join it without a check.
std::string Frag(const std::string& key, const std::string& s1 = "") {
    TQLXApplication* app = QLXApp();
    return app ? app->GetFragment(key, s1) : std::string();
}
bool NetGame() {
    return cg.IsNetGame();
}
// An unset service counts as false, so texts are shown by default.
bool SelfPlay() {
    const TCanastaServices& sv = CanastaServices();
    return sv.SelfPlay && sv.SelfPlay();
}
void Voice(const std::string& key, int seat, int code) {
    const TCanastaServices& sv = CanastaServices();
    if (sv.PlayVoice)
        sv.PlayVoice(Frag(key), seat, code, false);
}
std::string CardText(TKarte k) {
    return std::to_string(k.rank) + "," + std::to_string(k.suit);
}

// The selection the flow lays: the Zurizud selection, and the card set the table's lay moves read.
void SetSelection(const THand& sel) {
    cg.gs.canSelhand = sel;
    cg.gs.selhand = sel;
}
void Submit(int kind, int a, int b, const THand* cards = nullptr) {
    cg.SubmitMove(kind, a, b, cards, true, false);
}

// The slot of the seat's hand that holds the card (rank and suit), avoiding the slots in `taken`.
int FindInHand(int seat, TKarte card, const THand& taken) {
    const TSpieler& p = TablePile(seat);
    for (int i = 1; i <= Count(seat); ++i) {
        const TKarte k = p.slot(i).karte;
        if (!ksame(k, card))
            continue;
        bool used = false;
        for (int j = 1; j <= taken.anz; ++j)
            used = used || taken.k(j).hi == i;
        if (!used)
            return i;
    }
    return 0;
}
// The hand card at a slot, numbered by its slot.
TKarte HandCard(int seat, int slot) {
    TKarte k = TablePile(seat).slot(slot).karte;
    k.hi = static_cast<uint16_t>(slot);
    return k;
}

// Called for each card of a lay. The comparison is by rank and suit, so another copy of the forced
// card meets the duty as well. `DrawStep` keeps a second pair of these cards, which stays
// untouched here.
void ClearForced(TKarte laid) {
    TCanastaState& st = St();
    if (st.zwangkarte.rank != 0 && ksame(laid, st.zwangkarte)) {
        Trace("entferne Kartenzwang " + CardText(laid));
        st.zwangkarte = TKarte();
    }
    if (st.spielmit2zwang.rank != 0 && ksame(laid, st.spielmit2zwang)) {
        Trace("entferne spielmit2zwang " + CardText(laid));
        st.spielmit2zwang = TKarte();
    }
}

// Records where a laid card went, so that the lay can be taken back. Entries count from 1, hence
// the increment before the write. When the list is full the card is logged and left out, which
// keeps the write inside the array.
void AddHistory(int group, int position, int slot) {
    TCanastaFlow& f = Fl();
    if (f.historyCount >= kCanastaHistory) {
        Log("ACHTUNG! Logikfehler: Zurizud: history full");
        return;
    }
    TCanastaHistoryEntry& e = f.history[++f.historyCount];
    e.group = static_cast<uint8_t>(group);
    e.position = static_cast<uint8_t>(position);
    e.slot = static_cast<int16_t>(slot);
}

// The side's red-three group, 0 when it has none.
int RedThreeGroup(int seat) {
    THand list;
    k12.GetTeamGroups(seat, list);
    THand g;
    for (int i = 1; i <= list.anz; ++i) {
        k12.GetGroupCards(list.k(i).hi, g);
        if (g.anz > 0 && CanastaIsRedThree(g.k(1)))
            return list.k(i).hi;
    }
    return 0;
}
// The meld-pile slot of a group's last card.
int LastSlotOfGroup(int group) {
    if (group < 1 || group > kK12Groups)
        return 0;
    const THand64& g = k12.groups[group];
    return g.anz > 0 ? g.k(g.anz).hi : 0;
}

// The cards a seat must still lay in this turn: the forced combination or the forced card.
int CardsOwed() {
    const TCanastaState& st = St();
    if (st.spielmit2zwang.rank != 0)
        return 3;
    return st.zwangkarte.rank != 0 ? 1 : 0;
}

// Fills the turn's plan and returns its card points. The plan is stored from index 1, so the
// callee's melds 0 to 11 land in `planMelds[1]` to `planMelds[12]`. Each call overwrites the plan
// before it. Pass an empty `top` when the card already lies in the hand, or it would be counted
// twice.
int MaxMove(int seat, TKarte top) {
    TCanastaFlow& f = Fl();
    const TCanastaServices& sv = CanastaServices();
    int count = 0;
    const int points = sv.MaxMoveForSeat ? sv.MaxMoveForSeat(seat, top, &f.planMelds[1], 12, count)
                                         : CanastaSimplePlan(seat, top, &f.planMelds[1], 12, count);
    f.planCount = std::clamp(count, 0, 12);
    return points;
}

// --- The deal (phDeal) -------------------------------------------------------------------------
void DealStep(TGameState& gs) {
    TCanastaFlow& f = Fl();
    const int n = Seats();
    const int c = CanastaDealCount();
    const TCanastaServices& sv = CanastaServices();
    const bool reverse = sv.DealDirection && sv.DealDirection() == 2;
    // All hands are dealt in one call, seat by seat from offsets into the stock. With 11 cards
    // each, the third seat starts at offset 22 and is served if at least 11 cards lie beyond it.
    // The step then jumps to n, so the red-three round follows as after the seat-by-seat deal. A
    // network game does not take this way.
    if (gs.step == rdStart && sv.DealInOneSweep && sv.DealInOneSweep() && !NetGame()) {
        for (int i = 1; i <= n; ++i) {
            const int seat = reverse ? n + 1 - i : i;
            if (Count(kCanastaStock) - (i - 1) * c >= c)
                sortinto(seat, c, (i - 1) * c, static_cast<float>(i - 1) * 0.25f, kCanastaStock, 0);
        }
        cg.gs.move.a = kCanastaStock;
        cg.gs.move.b = static_cast<int16_t>(std::max(0, Count(kCanastaStock) - n * c));
        gs.step = n;
        return;
    }
    if (gs.step < n) {
        gs.akspieler = reverse ? CanastaPrevSeat(gs.akspieler) : CanastaNextSeat(gs.akspieler);
        ++gs.step;
        // A stock that runs short gives what it has; with nothing left the seat is passed over
        // while the step still counts on.
        const int k = std::min(c, Count(kCanastaStock));
        if (k > 0)
            amove(kCanastaStock, Count(kCanastaStock), gs.akspieler, 1, k, amtDeal);
        return;
    }
    // Red threes after the deal, one seat per step.
    if (CanastaTeamPlay() && !f.partnerNoticeShown) {
        // The flag is set before the message, and `NewGame` carries it over from hand to hand, so
        // the partner is named once per match. Seat 1 is paired with seat 3 among four players and
        // with seat 4 among six.
        f.partnerNoticeShown = 1;
        const int partner = CanastaSameTeam(1, 3) ? 3 : 4;
        if (!SelfPlay())
            if (TQLXApplication* app = QLXApp())
                app->MessageById(41, cg.PlayerName(partner));
    }
    // Replaces the red threes laid in the previous call. This has to stand before the block that
    // moves the turn on, because the seat on turn is still the one that laid them. A red three
    // among the replacements is not looked for here; `BeforeMelding` finds it in that seat's turn.
    if (f.redThreesOwed > 0) {
        const int k = std::min(f.redThreesOwed, Count(kCanastaStock));
        if (k > 0)
            amove(kCanastaStock, Count(kCanastaStock), gs.akspieler, 1, k, amtDeal);
        f.redThreesOwed = 0;
        f.redThreeFlag = 0;
        return;
    }
    // Lays a seat's red threes together as one new group. Their number becomes the count of
    // replacement cards, and that only if the table accepted the lay.
    if (gs.step < 2 * n) {
        gs.akspieler = CanastaNextSeat(gs.akspieler);
        ++gs.step;
        const int seat = gs.akspieler;
        THand threes;
        for (int i = 1; i <= Count(seat); ++i)
            if (CanastaIsRedThree(TablePile(seat).slot(i).karte))
                handaddk(threes, HandCard(seat, i));
        if (threes.anz > 0) {
            SetSelection(threes);
            Trace("autoablauf: nach austeilen neuen 3er-stapel auslegen");
            Submit(mkSelection, 0, 0, &threes);
            if (amove(seat, 0, kCanastaMelds, 0, threes.anz, amtLayOut)) {
                f.redThreesOwed = threes.anz;
                f.redThreeFlag = 1;
            }
        }
        return;
    }
    // One more move forward puts the seat after the dealer on turn, which then opens the play once
    // the up-card lies.
    gs.akspieler = CanastaNextSeat(gs.akspieler);
    gs.step = ruTurnUp;
    gs.phase = rpUpCard;
}

// The placement a card takes on the discard pile: face up, a wild card across the pile, each
// card one layer above the last.
void PlaceOnDiscard(TKarte card, int index) {
    TCardSlot& s = TablePile(kCanastaDiscard).slot(index);
    const float turn = static_cast<float>(RandomReal() * 10 - 5);
    s.pos[0] = static_cast<float>(RandomReal() * 20 - 10);
    s.pos[1] = static_cast<float>(RandomReal() * 20 - 10);
    s.pos[2] = static_cast<float>(2 * index - 1);
    s.rot[0] = 0;
    s.rot[1] = 0;
    s.rot[2] = CanastaIsWildCard(card) ? 90 + turn : turn;
}

// Turns up one card per call. After a red three or a wild card the step stays where it is, so the
// next call puts another card on top of it. An empty stock ends the search, and play begins with
// whatever lies on the pile then.
void UpCardStep(TGameState& gs) {
    if (gs.step == ruTurnUp) {
        const int top = Count(kCanastaStock);
        if (top == 0) {
            gs.step = ruDone;
            return;
        }
        const TKarte card = TablePile(kCanastaStock).slot(top).karte;
        const int to = Count(kCanastaDiscard) + 1;
        PlaceOnDiscard(card, to);
        movecard(kCanastaStock, top, kCanastaDiscard, to, 1, 2, 2);
        if (!CanastaIsRedThree(card) && !CanastaIsWildCard(card))
            gs.step = ruDone;
        return;
    }
    gs.phase = phPlay;
    gs.step = rtBegin;
    Fl().turnCounter = 0;
}

// --- The turns (phPlay) ------------------------------------------------------------------------
void StartTurn(TGameState& gs) {
    TCanastaState& st = St();
    TCanastaFlow& f = Fl();
    const int seat = gs.akspieler;
    const int last = f.lastSeat;
    // Going out is tested first: a seat that empties its hand with the last stock card still went out.
    if (last >= 1 && last <= Seats() && Count(last) == 0) {
        st.wentOut = last;
        // The mark for earlier melds is set further down, after this test. A seat that lays its
        // first meld and its whole hand in the same turn is therefore still unmarked and counts as
        // going out concealed. Setting the mark before the test would lose that.
        if (st.meldedEarlier[last]) {
            Voice("f_canasta_fertiggemacht", last, 22);
            st.wentOutConcealed = 0;
        } else {
            Voice("f_canasta_handausgemacht", last, 21);
            st.wentOutConcealed = 1;
        }
        gs.step = ctShowHands;
        return;
    }
    // The hand ends at the start of a turn and not at the draw that emptied the stock, so the seat
    // that took the last card can still meld and discard. Nobody went out in this case, hence seat
    // 0.
    if (Count(kCanastaStock) == 0) {
        Voice("f_canasta_spielende", last >= 1 ? last : seat, 20);
        st.wentOut = 0;
        st.wentOutConcealed = 0;
        gs.step = ctShowHands;
        return;
    }
    // Red threes do not raise `cardsThisTurn`, so a seat that has laid nothing else keeps its
    // chance of going out concealed.
    if (last >= 1 && last <= Seats() && f.cardsThisTurn > 0)
        st.meldedEarlier[last] = 1;
    // The minimum is worked out for this seat before the prompts that show it and before
    // `CanastaMayFinish` compares against it.
    CanastaSetFirstMeldMinimum(seat);
    st.pointsThisTurn = 0;
    f.cardsThisTurn = 0;
    f.meldActions = 0;
    f.historyCount = 0;
    f.laidPoints = 0;
    f.pileTaken = 0;
    f.autoLay = 0;
    st.zwangkarte = TKarte();
    st.spielmit2zwang = TKarte();
    f.savedZwangkarte = TKarte();
    f.savedMit2zwang = TKarte();
    f.redThreeFlag = 0;
    f.redThreesOwed = 0;
    st.tookPile[seat] = 0;
    st.takeMode = ctmNone;
    handclear(cg.gs.prompt.moveCards);
    const TKarte top = CanastaPileTop();
    f.holdsTwo = CanastaHoldsTwo(seat, top) ? 1 : 0;
    // The plan is made with the top card of the discard pile added to the hand.
    // `LayForcedCombination` relies on it later to find the two cards that go down with that card.
    st.planPoints = MaxMove(seat, top);
    // The value -1 stands for no result, as opposed to a plan worth 0 points.
    st.frozenPilePoints = -1;
    if (f.holdsTwo && (Count(seat) >= 3 || Count(kCanastaDiscard) >= 2))
        st.frozenPilePoints = MaxMove(seat, top);
    if (NetGame() && CanastaServices().AgeChatLines)
        CanastaServices().AgeChatLines(3);
    cg.ShowPrompt(81);
    gs.step = rtDraw;
}

// Serves the seat's own draw and the replacement of a red three. A replacement comes from the
// stock whatever the move says. A move that is no card taking also falls back to the stock.
void DrawStep(TGameState& gs, bool replacement) {
    TCanastaState& st = St();
    TCanastaFlow& f = Fl();
    const int seat = gs.akspieler;
    int pile = gs.move.kind == mkTakeCard ? gs.move.a : kCanastaStock;
    if (replacement)
        pile = kCanastaStock;
    // The prompt offers the discard pile under the same condition, but the move is tested again
    // when it arrives. The step stays at `rtDraw`, so the turn goes on with the seat's next
    // answer.
    if (pile == kCanastaDiscard && !CanastaCanTakePile()) {
        // The pile may not be taken now: the seat is asked again.
        cg.ShowPrompt(81);
        return;
    }
    f.drawnPile = pile;
    if (pile != kCanastaDiscard) {
        st.zwangkarte = TKarte();
        st.takeMode = ctmNone;
        if (Count(kCanastaStock) == 0) {
            Log("ACHTUNG! Talon ist bereits leer");
        } else {
            // Two cards are drawn by default. One is drawn if the settings say so, if a single
            // card is left, or if the draw replaces a red three. With two cards per draw and one
            // in the stock, the seat gets that one.
            const int n =
                (st.settings.cardsDrawn == 1 || Count(kCanastaStock) == 1 || f.redThreeFlag || replacement) ? 1 : 2;
            amove(kCanastaStock, Count(kCanastaStock), seat, 1, n, amtDeal);
        }
        f.redThreeFlag = 0;
        f.redThreesOwed = 0;
    } else {
        const int size = Count(kCanastaDiscard);
        CanastaSeatComment(4, seat, size);
        // Read before the move, since the pile loses its top card by it and the card is still
        // needed for the duty below.
        const TKarte top = CanastaPileTop();
        // At first the top card alone goes into the hand; `BeforeMelding` fetches the rest. That
        // way a forced combination has to come from the cards the seat held before.
        amove(kCanastaDiscard, size, seat, 1, 1, amtTakeDiscards);
        // Another side comments on the take.
        int other = Random(Seats()) + 1;
        // In the team seatings that `NewGame` sets up, neighbours belong to different sides, so
        // one step either way leads from a partner to an opponent.
        if (CanastaSameTeam(other, seat))
            other = RandomReal() < 0.5 ? CanastaNextSeat(other) : CanastaPrevSeat(other);
        CanastaSeatComment(5, other, size);
        st.tookPile[seat] = 1;
        f.pileTaken = 1;
        // Taking a frozen pile binds the seat to a whole combination, a normal take to the top
        // card alone. One of the two is set and never both, which is what `CardsOwed` builds on.
        if (st.takeMode == ctmFrozen) {
            st.spielmit2zwang = top;
            st.zwangkarte = TKarte();
        } else {
            st.zwangkarte = top;
        }
        // Second copies of the duty: `ClearForced` wipes the working ones as the cards go down,
        // and they would be lost if the lay were taken back.
        f.savedZwangkarte = st.zwangkarte;
        f.savedMit2zwang = st.spielmit2zwang;
    }
    f.cardsAtDraw = Count(seat);
    f.meldActions = 0;
    ++f.turnCounter;
    // A replacement draw ends here too, so the hand is searched for a further red three before the
    // seat is asked to meld.
    gs.step = rtAskMeld;
}

// The forced combination after a frozen pile was taken: the top card with two cards of its meld in
// the turn's plan.
void LayForcedCombination(int seat) {
    TCanastaState& st = St();
    TCanastaFlow& f = Fl();
    const TKarte top = st.spielmit2zwang;
    THand sel;
    const int topSlot = FindInHand(seat, top, sel);
    if (topSlot > 0)
        handaddk(sel, HandCard(seat, topSlot));
    // A plan meld qualifies with at least three cards and the top card among them. Index 0 is
    // unused in the plan, so 0 can stand for no match.
    auto findMeld = [&] {
        for (int m = 1; m <= f.planCount; ++m)
            if (f.planMelds[m].anz >= 3 && handhask(f.planMelds[m], top))
                return m;
        return 0;
    };
    int meld = findMeld();
    // After a take-back the plan of the turn has given its cards away already: plan again with the
    // top card in the hand.
    if (meld == 0) {
        // The top card already lies in the hand at this point, so the plan is made without an
        // extra card.
        MaxMove(seat, TKarte());
        meld = findMeld();
    }
    if (meld > 0) {
        THand& plan = f.planMelds[meld];
        bool skippedTop = false;
        for (int i = 1; i <= plan.anz && sel.anz < 3; ++i) {
            // One copy of the top card is passed over because its slot is already in the
            // selection. A second equal copy in the plan is taken like any other card.
            if (!skippedTop && ksame(plan.k(i), top)) {
                skippedTop = true;
                continue;
            }
            const int s = FindInHand(seat, plan.k(i), sel);
            if (s > 0)
                handaddk(sel, HandCard(seat, s));
        }
        // The plan gives up the cards that go down now, so it lists what is still to be laid
        // afterwards.
        for (int i = 1; i <= sel.anz; ++i)
            handremovefirst(plan, sel.k(i));
    } else {
        Log("ACHTUNG! Logikfehler: Auszulegende mit2kombi existiert nicht in maxpunktezug (orientierung an maxp.z. "
            "fehlgeschlagen)");
    }
    for (int i = 1; i <= Count(seat) && sel.anz < 3; ++i) {
        const TKarte k = TablePile(seat).slot(i).karte;
        // The comparison with i tells whether this very slot is still free. With equal cards in
        // slots 4 and 7 and slot 4 chosen, the search gives 7: slot 4 is passed over and slot 7 is
        // added when the loop reaches it.
        if (k.rank == top.rank && FindInHand(seat, k, sel) == i)
            handaddk(sel, HandCard(seat, i));
    }
    if (sel.anz < 3)
        Log("Fehler: Inkonsistenz beim 3 Karten legen Zwang: Keine 3 vorhanden!");
    SetSelection(sel);
    // Marks the lay as the flow's own. `LayOut` and `LayOff` then skip the checks of the meld
    // rules, though the cards still have to lie in the hand.
    f.autoLay = 1;
    // If the side already has a group of this rank, the cards join it, aimed at the slot of its
    // last card; otherwise they open a new group. In both ways the selection is submitted ahead of
    // the move that uses it.
    const int group = CanastaSideRankGroup(seat, top.rank);
    if (group > 0 && top.rank != rkThree) {
        Trace("autoablauf: 3er-stapel wegen mit2zwang anlegen: 1/3");
        Submit(mkSelection, 0, 0, &sel);
        Submit(mkTakeCard, kCanastaMelds, LastSlotOfGroup(group));
    } else {
        Trace("autoablauf: 3er-stapel wegen mit2zwang neu auslegen");
        Submit(mkSelection, 0, 0, &sel);
        Submit(mkAnswer, 0, 82);
    }
}

// Runs each time the turn returns to asking, and settles one duty per pass. Red threes go first,
// then the forced combination, then the rest of a taken pile, and with none of them open the seat
// chooses freely. After a frozen take the order is: combination laid, `AfterMeld` returns here,
// the rest of the pile comes in, and the next pass asks.
void BeforeMelding(TGameState& gs) {
    TCanastaState& st = St();
    TCanastaFlow& f = Fl();
    const int seat = gs.akspieler;
    int red = 0;
    for (int i = 1; i <= Count(seat) && red == 0; ++i)
        if (CanastaIsRedThree(TablePile(seat).slot(i).karte))
            red = i;
    f.redThreeFound = red > 0 ? 1 : 0;
    if (red > 0)
        CanastaSeatComment(3, seat, 0);
    // The rest has to wait for the combination, or its cards could help to form it. The flag is
    // cleared first and the step is left alone, so the next pass goes on to the prompt.
    if (f.pileTaken && red == 0 && st.spielmit2zwang.rank == 0) {
        // The rest of the taken pile follows into the hand; the next step asks for the melds.
        f.pileTaken = 0;
        const int rest = Count(kCanastaDiscard);
        if (rest > 0)
            amove(kCanastaDiscard, rest, seat, 1, rest, amtTakeDiscardsAny);
        return;
    }
    if (red == 0 && NetGame() && CanastaServices().NetSortCurrentHand)
        CanastaServices().NetSortCurrentHand(false);
    cg.ShowPrompt(82);
    // For seat 1 this overwrites the selection with the raised cards. It has to come before the
    // forced lays below, which put their own cards there.
    CanastaUpdateSelection();
    gs.step = rtMeld;
    if (red > 0) {
        // Red threes go down one at a time. Each brings one replacement card and another pass, so
        // two in the hand take two rounds.
        f.redThreesOwed = 1;
        f.redThreeFlag = 1;
        THand sel;
        handaddk(sel, HandCard(seat, red));
        SetSelection(sel);
        f.autoLay = 1;
        // Red threes of a side share one group. The first opens it as a new lay, and later ones
        // are laid on at its last slot.
        const int group = RedThreeGroup(seat);
        if (group > 0) {
            Trace("autoablauf: an ROT3er-stapel anlegen");
            Submit(mkSelection, 0, 0, &sel);
            Submit(mkTakeCard, kCanastaMelds, LastSlotOfGroup(group));
        } else {
            Trace("autoablauf: neuen ROT3er-stapel auslegen");
            Submit(mkSelection, 0, 0, &sel);
            Submit(mkAnswer, 0, 82);
        }
    } else if (st.spielmit2zwang.rank != 0) {
        LayForcedCombination(seat);
    }
}

// What a lay counts for the turn: its points, its cards unless they are red threes, one more meld
// action; then the turn goes on to its next step.
void CountLaidCards(TGameState& gs, const THand& cards) {
    TCanastaState& st = St();
    TCanastaFlow& f = Fl();
    const int points = CanastaCardPoints(cards);
    st.pointsThisTurn += points;
    if (!CanastaIsRedThree(cards.k(1)))
        f.cardsThisTurn += cards.anz;
    if (points > 0)
        f.laidPoints = 1;
    ++f.meldActions;
    // The cards of the finished move are dropped, because `Finish` would otherwise take what is
    // left there for the computer's next lay or discard.
    handclear(cg.gs.prompt.moveCards);
    gs.step = rtAfterLay;
}

// Lays the selection as a new group. A refused selection changes nothing on the table and sends
// the turn back to asking.
void LayOut(TGameState& gs) {
    TCanastaState& st = St();
    TCanastaFlow& f = Fl();
    const int seat = gs.akspieler;
    const THand sel = cg.gs.canSelhand;
    SetSelection(sel);
    // A forced lay skips the rule test, but both kinds need every card at the slot it names. The
    // hand may have been sorted since the choice was made.
    const bool valid = SelectionInSeatHand(seat, sel) && (f.autoLay || CanastaSelectionValid(sel, seat));
    if (!valid) {
        f.autoLay = 0;
        gs.step = rtAskMeld;
        return;
    }
    Trace("caAddHistory(AUSLEGEN)------------------------------");
    Trace("cg.gs.can.selhand.anz=" + std::to_string(sel.anz));
    Trace(CanastaIsRedThree(sel.k(1)) ? "red3(k[1]=true)" : "red3(k[1]=false)");
    Trace("cg.gs.can.spielmit2zwang=" + CardText(st.spielmit2zwang));
    CanastaDebugLog("auslegen");
    // The meld pile's size before the lay gives the slots of the new cards. With 10 cards lying
    // there and a joker and two sevens laid, the history notes the joker at slot 11 and the sevens
    // at 12 and 13.
    const int base = Count(kCanastaMelds);
    if (!amove(seat, 0, kCanastaMelds, 0, sel.anz, amtLayOut)) {
        f.autoLay = 0;
        gs.step = rtAskMeld;
        return;
    }
    const int group = k12.LastGroup(seat);
    // The table lays the wild cards first; the history follows that order.
    THand ordered;
    for (int i = 1; i <= sel.anz; ++i)
        if (CanastaIsWildCard(sel.k(i)))
            handaddk(ordered, sel.k(i));
    for (int i = 1; i <= sel.anz; ++i)
        if (!CanastaIsWildCard(sel.k(i)))
            handaddk(ordered, sel.k(i));
    const bool red = CanastaIsRedThree(sel.k(1));
    // Red threes stay out of the history, so taking back a turn's lays does not reach them; their
    // replacement has been drawn from the stock.
    for (int k = 1; k <= ordered.anz; ++k) {
        if (!red)
            AddHistory(group, k, base + k);
        ClearForced(ordered.k(k));
    }
    CountLaidCards(gs, sel);
}

// Adds the selection to the group that owns the target slot. The merged group is worked out in
// `newh` first, so the rules can be tested on the result before a card moves.
void LayOff(TGameState& gs) {
    TCanastaFlow& f = Fl();
    const int seat = gs.akspieler;
    const int target = gs.move.b;
    THand sel = cg.gs.canSelhand;
    SetSelection(sel);
    bool valid = SelectionInSeatHand(seat, sel) && target >= 1 && target <= Count(kCanastaMelds);
    int group = 0;
    THand laid, newh;
    if (valid) {
        const TCardSlot& s = TablePile(kCanastaMelds).slot(target);
        if (s.karte.hi == 0 && s.gruppe == 0)
            Log("ACHTUNG! Karte anlegen an 12.k.hi=0");
        group = s.gruppe;
        // The cards in hand order, as the table lays them.
        for (int i = 1; i <= Count(seat); ++i)
            for (int j = 1; j <= sel.anz; ++j)
                if (sel.k(j).hi == i)
                    handaddk(laid, sel.k(j));
        // An empty result means that the cards do not fit the group. This test also holds for
        // forced lays.
        k12.calegenanhand(laid, group, newh);
        valid = newh.anz > 0;
        if (valid && !f.autoLay) {
            valid = k12.CanLayOn(laid, group);
            // Laying off may not leave the seat with one card or none unless its side has a canasta
            // or the lay makes one.
            // (The side's canastas are looked at only when few cards stay.)
            const int left = Count(seat) - laid.anz;
            if (valid && left <= 1 &&
                !zurizud::LeavesEnoughCards(left, CanastaSideHasCanasta(seat), CanastaIsCanasta(newh)))
                valid = false;
        }
    }
    const bool moved = valid && amove(seat, 0, kCanastaMelds, target, sel.anz, amtAnlegen);
    if (!moved) {
        // The turn stays where it was; the line says why the lay-off came to nothing.
        Log("Anlegen abgewiesen: Spieler " + std::to_string(seat) + ", Ziel " + std::to_string(target) + ", " +
            std::to_string(sel.anz) + " Karten" + (valid ? ", Zug nicht ausgeführt" : ", keine gültige Anlage"));
        f.autoLay = 0;
        gs.step = rtAskMeld;
        return;
    }
    if (CanastaServices().LowerSelection)
        CanastaServices().LowerSelection();
    const int base = Count(kCanastaMelds);
    Trace("caAddHistory(ANLEGEN)------------------------------");
    for (int k = 1; k <= laid.anz; ++k) {
        int q = 0;
        for (int p = 1; p <= newh.anz && q == 0; ++p)
            if (newh.k(p).hi == laid.k(k).hi)
                q = p;
        const bool red = CanastaIsRedThree(laid.k(k));
        Trace("u=" + std::to_string(q) + (red ? " red=true" : " red=false"));
        if (!red) {
            AddHistory(group, q, base + k);
            Trace("ADD " + CardText(laid.k(k)));
        }
        ClearForced(laid.k(k));
    }
    Trace(std::string(f.autoLay ? "autolegen=true" : "autolegen=false") +
          ", cg.gs.can.selhand=" + std::to_string(sel.anz));
    CanastaDebugLog("anlegen");
    CountLaidCards(gs, laid);
}

// Handles every answer in the melding step other than laying out and taking back. The right to
// finish is tested again here, although the prompt offers the choice under the same condition.
void Finish(TGameState& gs) {
    TCanastaState& st = St();
    const int seat = gs.akspieler;
    if (!CanastaMayFinish()) {
        Log("Zurizud: fertig abgelehnt, Spieler " + std::to_string(seat) + " Punkte " +
            std::to_string(st.pointsThisTurn) + " < " + std::to_string(st.minFirstMeld));
        gs.step = rtAskMeld;
        return;
    }
    // Lays without points, such as red threes, do not count as the side's first meld. The mark
    // goes to the side, so partners share it.
    if (st.pointsThisTurn > 0) {
        const int side = CanastaSideIndex(seat);
        if (side >= 1 && side <= kMaxSeats)
            st.sideMelded[side] = 1;
    }
    if (cg.SeatKind(seat) == skComputer) {
        const THand& set = cg.gs.prompt.moveCards;
        // For a computer seat the number of cards in its move tells what it wants: one card is its
        // discard, several are a meld still to be laid, and none leads to the ordinary discard
        // prompt.
        if (set.anz == 1) {
            int pos = set.k(1).hi;
            // The noted slot may be out of date after lays have changed the hand, so the card
            // there is compared and otherwise searched for by rank and suit.
            if (pos < 1 || pos > Count(seat) || !ksame(TablePile(seat).slot(pos).karte, set.k(1)))
                pos = FindInHand(seat, set.k(1), THand());
            if (pos > 0) {
                // The move is rewritten into a discard and goes straight to `rtDiscard`, so the
                // computer is not prompted for a card it has already named.
                gs.move.kind = mkPlayCard;
                gs.move.b = static_cast<int16_t>(pos);
                gs.step = rtDiscard;
                return;
            }
        } else if (set.anz > 1) {
            gs.step = rtAskMeld;
            return;
        }
        gs.step = rtAskDiscard;
        return;
    }
    if (CanastaServices().LowerSelection)
        CanastaServices().LowerSelection();
    gs.step = rtAskDiscard;
}

// Sorts the seat's move by kind and answer code. Codes 82 and 83 have to be tested before the
// general answer, since any other code ends the melding. A move of another kind leads back to the
// question.
void MeldStep(TGameState& gs) {
    const TMoveRecord& m = gs.move;
    if (m.kind == mkAnswer && m.b == 82)
        LayOut(gs);
    else if (m.kind == mkTakeCard && m.a == kCanastaMelds)
        LayOff(gs);
    else if (m.kind == mkAnswer && m.b == 83) {
        caresethistory();
        gs.step = rtAskMeld;
    } else if (m.kind == mkAnswer)
        Finish(gs);
    else
        gs.step = rtAskMeld;
}

// Decides what follows a successful lay: a replacement card after a red three, otherwise the next
// question. The mark for forced lays ends here, so the seat's next lay is tested by the rules
// again.
void AfterMeld(TGameState& gs) {
    TCanastaFlow& f = Fl();
    f.autoLay = 0;
    if (f.redThreeFlag) {
        // Without a card to replace the red three the hand is over. Going to `rtBegin` lets
        // `StartTurn` find the empty stock and end it; the discard of this turn is dropped.
        if (Count(kCanastaStock) == 0) {
            f.redThreeFlag = 0;
            f.redThreesOwed = 0;
            gs.step = rtBegin;
            return;
        }
        gs.move.kind = mkTakeCard;
        gs.move.a = kCanastaStock;
        DrawStep(gs, true);
        return;
    }
    // A duty still open at this point is cleared while the step stays, so the next call comes
    // through here again and then goes on to ask.
    if (St().spielmit2zwang.rank == 0)
        gs.step = rtAskMeld;
    else
        St().spielmit2zwang = TKarte();
}

// Reads the slot from the move's `b`, which comes from the prompt or was set by `Finish` for a
// computer seat. A slot outside the hand brings the prompt up again, with the step unchanged.
void DiscardStep(TGameState& gs) {
    const int seat = gs.akspieler;
    const int pos = gs.move.b;
    if (gs.move.kind != mkPlayCard || pos < 1 || pos > 1000 || pos > Count(seat)) {
        Log("Error in abcount=6: cg.gs.getBlender.res_ii=" + std::to_string(pos));
        cg.ShowPrompt(80);
        return;
    }
    const TKarte card = TablePile(seat).slot(pos).karte;
    const int to = Count(kCanastaDiscard) + 1;
    PlaceOnDiscard(card, to);
    amove(seat, pos, kCanastaDiscard, to, 1, amtDeal);
    gs.step = rtEndTurn;
}

void EndTurn(TGameState& gs) {
    TCanastaFlow& f = Fl();
    if (NetGame() && CanastaServices().ResetMoveTimer)
        CanastaServices().ResetMoveTimer();
    // Has to run before the seat changes, because it reads the seat on turn.
    CanastaCheckFirstMeld();
    // `StartTurn` judges going out and earlier melds by this seat after the turn has passed on.
    f.lastSeat = gs.akspieler;
    gs.akspieler = CanastaNextSeat(gs.akspieler);
    Trace("Player " + std::to_string(gs.akspieler) +
          " ist dran ---------------------------------------------------------------------");
    gs.step = rtBegin;
}

// Shifts the hand piles of seats 2 and up from their anchors; seat 1 is left where it is.
void ShowHands(TGameState& gs) {
    for (int seat = 2; seat <= Seats(); ++seat) {
        float anchor[6];
        GetSeatAnchor(seat, anchor);
        StartPileShift(anchor, seat, 200.0f);
    }
    gs.step = rtResults;
}

void PlayStep(TGameState& gs) {
    TCanastaFlow& f = Fl();
    const TCanastaServices& sv = CanastaServices();
    // Derived anew on each step from the points of the turn, so it drops back to 0 when a
    // take-back has removed them.
    f.laidPoints = St().pointsThisTurn > 0 ? 1 : 0;
    if (sv.ShowSeatMarker) {
        sv.ShowSeatMarker(0, false);
        sv.ShowSeatMarker(gs.akspieler, true);
    }
    switch (gs.step) {
        case rtBegin:
            StartTurn(gs);
            break;
        case rtDraw:
            DrawStep(gs, false);
            break;
        case rtAskMeld:
            BeforeMelding(gs);
            break;
        case rtMeld:
            MeldStep(gs);
            break;
        case rtAfterLay:
            AfterMeld(gs);
            break;
        case rtAskDiscard:
            // A seat may have laid its last card, and then there is nothing to discard. The turn
            // ends, and `StartTurn` recognises the empty hand as going out.
            if (Count(gs.akspieler) > 0) {
                cg.ShowPrompt(80);
                gs.step = rtDiscard;
            } else {
                gs.step = rtEndTurn;
            }
            break;
        case rtDiscard:
            DiscardStep(gs);
            break;
        case rtEndTurn:
            EndTurn(gs);
            break;
        case ctShowHands:
            ShowHands(gs);
            break;
        case rtResults:
            if (!NetGame())
                cg.SetMenuButtonMode(2);
            CanastaRoundResults();
            break;
        default:
            break;
    }
}
}  // namespace

// --- Faces --------------------------------------------------------------------------------------
void CanastaBuildFaceTable() {
    for (int r = 0; r <= 14; ++r) {
        int row = 0;
        if (r >= 9 && r <= 13)
            row = r;
        else if (r >= 1 && r <= 3)
            row = r + 13;
        else if (r == 7)
            row = 17;
        else if (r >= 4 && r <= 6)
            row = r + 14;
        else if (r == 8)
            row = 21;
        else if (r == 14)
            row = 22;
        for (int s = 0; s <= 4; ++s)
            gFaceTable[r][s] = row * 5 + s;
    }
}

// --- Card order ---------------------------------------------------------------------------------
void CanastaSetCardOrder() {
    // Zurizud ranks no card above another: with both shared tables empty the hand sorts keep the
    // cards in the order they were dealt and drawn, and no order another game left behind carries
    // over into the deal, a saved game or a lesson.
    CardOrderTable = TCardOrderTable();
    CardOrderTable2 = TCardOrderTable();
}

// Needs `CanastaBuildFaceTable` beforehand; until then each entry is 0. Values outside the table
// give 0 as well, which is also the number of rank 0 with suit 0.
int CanastaFaceNumber(int rank, int suit) {
    if (rank < 0 || rank > 14 || suit < 0 || suit > 4)
        return 0;
    return gFaceTable[rank][suit];
}

// --- Selection ----------------------------------------------------------------------------------
void CanastaCollectSelected(THand& out) {
    handclear(out);
    const TSpieler& p = TablePile(1);
    for (int i = 1; i <= Count(1); ++i) {
        const TCardSlot& s = p.slot(i);
        // A chosen card stays raised; a card in flight is not part of the choice.
        const bool raised = s.bewegt && s.animart == 1 && s.hubphase != 1;
        if (raised)
            handaddk(out, HandCard(1, i));
    }
}

void CanastaUpdateSelection() {
    // Leaves before touching anything when another seat is on turn, so that seat's selection is
    // not replaced by the cards raised in seat 1's hand.
    if (cg.gs.akspieler != 1)
        return;
    TCanastaFlow& f = Fl();
    f.selectionSent = 0;
    THand sel;
    CanastaCollectSelected(sel);
    SetSelection(sel);
    const TCanastaServices& sv = CanastaServices();
    if (sv.EnableActionButton) {
        // Buttons 1 and 3 follow the validity of the selection, 2 and 4 whether something was laid
        // in this turn. A red three counts for the latter through `meldActions`.
        const bool valid = CanastaSelectionValid(sel, 1);
        const bool laid = f.cardsThisTurn > 0 || f.meldActions > 0;
        sv.EnableActionButton(1, valid);
        sv.EnableActionButton(3, valid);
        sv.EnableActionButton(2, laid);
        sv.EnableActionButton(4, laid);
    }
    // Submitted even when no card is raised, so an earlier choice is replaced by the empty one.
    cg.SubmitMove(mkSelection, 0, 0, &sel, true, false);
}

bool CanastaMayFinish() {
    const TCanastaState& st = St();
    return zurizud::MayEndMelding(st.pointsThisTurn, st.minFirstMeld, CardsOwed());
}

// Writes a log entry and changes nothing in the game. It reports a turn that took the pile and
// laid something, but less than the minimum: with 35 points against 50 the line appears, with 0 or
// 50 it does not.
void CanastaCheckFirstMeld() {
    const TCanastaState& st = St();
    const TCanastaFlow& f = Fl();
    const int seat = cg.gs.akspieler;
    if (seat < 1 || seat > kMaxSeats)
        return;
    if (st.pointsThisTurn > 0 && st.pointsThisTurn < st.minFirstMeld && st.tookPile[seat]) {
        std::string text = "ATTENTION! First melds Spi" + std::to_string(seat) +
                           "incon.: " + std::to_string(st.pointsThisTurn) + " < " + std::to_string(st.minFirstMeld) +
                           " (" + std::to_string(f.turnCounter) + "," + std::to_string(f.meldActions) +
                           ") max:" + std::to_string(st.planPoints);
        for (int i = 1; i <= 5; ++i)
            text += "\n\r" + std::to_string(i) + ". " + f.debugLines[i];
        Log(text);
    }
}

void CanastaDebugLog(const std::string& tag) {
    TCanastaFlow& f = Fl();
    std::string line = "sp" + std::to_string(cg.gs.akspieler) + "_" + tag + "_";
    const THand& sel = cg.gs.canSelhand;
    for (int i = 1; i <= sel.anz; ++i)
        line += "(" + CardName(sel.k(i)) + " )";
    for (int i = 1; i < 5; ++i)
        f.debugLines[i] = f.debugLines[i + 1];
    f.debugLines[5] = line;
}

// Groups the hand by rank and takes each rank with three or more cards whole. Two kings in the
// hand and a king as `top` make a meld of three. Twos, threes and jokers are left out, so at most
// 11 melds arise and the 12 places passed by `MaxMove` are enough.
int CanastaSimplePlan(int seat, TKarte top, THand* melds, int maxMelds, int& count) {
    count = 0;
    THand hand;
    CanastaSeatHand(seat, hand);
    for (int i = 1; i <= hand.anz; ++i)
        hand.k(i).hi = static_cast<uint16_t>(i);
    // The top card is not in the hand yet, so its slot is 0, while the hand's cards carry slots
    // from 1 up.
    if (top.rank != 0)
        handaddk(hand, TKarte{top.rank, top.suit, 0});
    int points = 0;
    for (int r = 1; r <= 13; ++r) {
        if (r == rkTwo || r == rkThree)
            continue;
        THand m;
        for (int i = 1; i <= hand.anz; ++i)
            if (hand.k(i).rank == r)
                handaddk(m, hand.k(i));
        if (m.anz < 3 || count >= maxMelds)
            continue;
        melds[count++] = m;
        points += CanastaCardPoints(m);
    }
    return points;
}

// Every card of the selection lies in the seat's hand at the slot its `hi` names, once.
bool SelectionInSeatHand(int seat, const THand& sel) {
    if (sel.anz <= 0)
        return false;
    for (int i = 1; i <= sel.anz; ++i) {
        const int s = sel.k(i).hi;
        if (s < 1 || s > Count(seat) || !ksame(TablePile(seat).slot(s).karte, sel.k(i)))
            return false;
        for (int j = 1; j < i; ++j)
            if (sel.k(j).hi == s)
                return false;
    }
    return true;
}

// --- The dealer -----------------------------------------------------------------------------------
int ChooseDealer(int firstDealer, int nextDealer, bool newMatch, int previous, int seats,
                 const std::function<int(int seat)>& standing) {
    return zurizud::ChooseDealer(firstDealer, nextDealer, newMatch, previous, cg.gs.akspieler, seats, standing);
}

// --- The game's entries -------------------------------------------------------------------------
namespace canasta {
// Prepares a hand up to the first deal step. The settings are read before the deck is built, as
// they give the number of card sets, and the dealer is chosen last, as the choice needs the seat
// count, the standings and the seat last on turn.
void NewGame(bool newMatch) {
    TCanastaState& st = St();
    TCanastaFlow& f = Fl();
    const TCanastaServices& sv = CanastaServices();
    if (newMatch) {
        f.partnerNoticeShown = 0;
        f.firstMeldNotices = 0;
        if (!NetGame())
            ReadOptions();
    }
    cg.NewRound();
    if (NetGame() && sv.AgeChatLines)
        sv.AgeChatLines(20);
    if (sv.SetCardSize)
        sv.SetCardSize();
    CanastaBuildFaceTable();
    CanastaSetCardOrder();
    st.pileFrozen = 0;
    cg.gs.table.meldLayout = 1;
    cg.gs.table.canastaDecks = st.settings.cardSets;
    // The between-hands step builds the deck; in a network game every machine takes the acting
    // host's shuffled stock from it. Its checksum names the seat on turn, which before a match's
    // first deal is the first dealer, the same network seat on every machine.
    if (newMatch && NetGame() && sv.NetToLocalSeat)
        cg.gs.akspieler = std::clamp(sv.NetToLocalSeat(1), 1, Seats());
    if (sv.NetFinishMove)
        sv.NetFinishMove(newMatch);
    else
        CanastaBuildDeck();
    // After the network's finish step, which starts the round anew on every machine: without the
    // rebuild before each step a meld group keeps the places of cards that had not landed yet.
    cg.gs.meldGroupsInUse = 1;
    if (CtlServices().SetupTableLayout)
        CtlServices().SetupTableLayout(false);

    const int n = Seats();
    // Teams need four or six seats. With four, seats 1 and 3 play against 2 and 4; with six, the
    // pairs are 1 and 4, 2 and 5, 3 and 6. With another number of seats the setting itself is
    // switched off.
    if (st.settings.teamPlay && (n == 4 || n == 6)) {
        for (int s = 1; s <= n; ++s)
            st.teams[s] = static_cast<uint8_t>(n == 4 ? (s - 1) % 2 + 1 : (s - 1) % 3 + 1);
    } else {
        st.settings.teamPlay = 0;
    }
    for (int s = 1; s <= kMaxSeats; ++s) {
        st.meldedEarlier[s] = 0;
        st.tookPile[s] = 0;
        st.sideMelded[s] = 0;
        st.sideHasCanasta[s] = 0;
    }
    st.wentOut = 0;
    st.wentOutConcealed = 0;
    st.zwangkarte = TKarte();
    st.spielmit2zwang = TKarte();
    st.pointsThisTurn = 0;
    // The flow record is replaced as a whole, so nothing of the last hand carries over; these two
    // values belong to the match and are put back afterwards.
    const uint8_t notice = f.partnerNoticeShown;
    const int notices = f.firstMeldNotices;
    f = TCanastaFlow();
    f.partnerNoticeShown = notice;
    f.firstMeldNotices = notices;

    int dealer;
    // A stored dealer outside the present seats, for example after the number of players went
    // down, is replaced by seat 1.
    const int prev = cg.gs.dealer >= 1 && cg.gs.dealer <= n ? cg.gs.dealer : 1;
    if (NetGame())
        dealer = sv.NetToLocalSeat ? sv.NetToLocalSeat(1) : 1;
    else
        dealer = ChooseDealer(st.settings.firstDealer, st.settings.nextDealer, newMatch, prev, n,
                              [](int seat) { return cg.gs.totals[seat]; });
    cg.gs.dealer = std::clamp(dealer, 1, n);
    // Assigned after the choice, because `ChooseDealer` reads this field as the seat last on turn.
    // The deal then moves on from the dealer.
    cg.gs.akspieler = cg.gs.dealer;
}

// Sets up the tables, the marker and the selection without building a deck or choosing a dealer.
// The seat marker is shown if play is already under way.
void Prepare() {
    cg.NewGame();
    CanastaBuildFaceTable();
    CanastaSetCardOrder();
    const TCanastaServices& sv = CanastaServices();
    if (sv.ShowSeatMarker) {
        sv.ShowSeatMarker(0, false);
        if (cg.gs.phase == phPlay)
            sv.ShowSeatMarker(cg.gs.akspieler, true);
    }
    CanastaUpdateSelection();
}

// Does one step per call and returns. Phases not named here are left alone.
void autoablauf(TGameState& gs) {
    switch (gs.phase) {
        case phStart:
            gs.phase = phDeal;
            gs.step = rdStart;
            Fl().startTick = static_cast<int32_t>(ctlui::Now());
            Fl().redThreeFlag = 0;
            Fl().redThreesOwed = 0;
            break;
        case phDeal:
            DealStep(gs);
            break;
        case rpUpCard:
            UpCardStep(gs);
            break;
        case phPlay:
            PlayStep(gs);
            break;
        default:
            break;
    }
}

void OnMove(int kind, int a, int b) {
    const TCanastaServices& sv = CanastaServices();
    if (sv.AIOnMove)
        sv.AIOnMove(kind, a, b);
}

bool CardSelectable(const TCardSlot& slot) {
    if (cg.gs.phase != phPlay || (cg.gs.step != rtMeld && cg.gs.step != rtDiscard))
        return false;
    // A raised card also counts as moving, with kind 1, and has to stay selectable so that it can
    // be lowered again. Cards moving in another way are refused.
    return !(slot.bewegt && slot.animart != 1);
}

// The step alone decides: melding allows the meld pile and discarding the discard pile. Whether
// the card itself fits is tested when the move is carried out.
bool MoveAllowed(TKarte /*card*/, int pile, int /*flag*/) {
    if (cg.gs.phase != phPlay)
        return false;
    if (cg.gs.step == rtDiscard)
        return pile == kCanastaDiscard;
    if (cg.gs.step == rtMeld)
        return pile == kCanastaMelds;
    return false;
}

// Fills the prompt record for the draw (81) or the melding (82). It reads the state of the moment,
// so the duties and points of the turn have to be up to date before the prompt is shown.
bool BuildPrompt(int code) {
    TPromptRecord& q = cg.gs.prompt;
    if (code == 81) {
        q.takeExpected = 1;
        q.playExpected = 0;
        q.questionOpen = 0;
        q.takePile = kCanastaStock;
        // The value 0 means that the stock is the one pile offered.
        q.secondTakePile = CanastaCanTakePile() ? kCanastaDiscard : 0;
        q.code = code;
        return true;
    }
    if (code != 82)
        return false;
    const TCanastaState& st = St();
    q.takeExpected = 1;
    q.playExpected = 1;
    q.takePile = kCanastaMelds;
    q.selectionMode = 1;
    // The choice to finish, code 37, is missing as long as a forced card is owed or a first meld
    // lies below its minimum.
    if (CanastaMayFinish())
        SetQuestion({{PromptCaption("f_canasta_melden"), 82},
                     {PromptCaption("f_canasta_neubeginnen"), 83},
                     {PromptCaption("f_canasta_fertig"), 37}});
    else
        SetQuestion({{PromptCaption("f_canasta_melden"), 82}, {PromptCaption("f_canasta_neubeginnen"), 83}});
    std::string heading;
    const int seat = cg.gs.akspieler;
    // Until the side has melded, the heading shows the points laid against the minimum, such as 35
    // of 50. A duty to lay cards is added behind it, with the number named when three are owed.
    if (CanastaNotYetMelded(seat))
        heading = std::to_string(st.pointsThisTurn) + Frag("f_dialog_von") + std::to_string(st.minFirstMeld) +
                  Frag("f_canasta_mindestpunkt");
    // One card owed reads in the singular.
    if (CardsOwed() == 1)
        heading += Frag("f_canasta_bitte_legen1");
    else if (CardsOwed() > 0)
        heading += Frag("f_canasta_bitte_legen", std::to_string(CardsOwed()));
    // The mark in front is set just for a heading with text, so an empty one stays empty.
    q.texts[0] = heading.empty() ? std::string() : "!" + heading;
    q.code = code;
    return true;
}
}  // namespace canasta
