// Schnapsen's game flow: the deal, the trump card, the tricks with closing the talon and
// exchanging the trump card, marriages, collecting and drawing, and the hand-over to the scoring.
// Each call of the frame step does one step; the controller calls it again only when no move is
// awaited and no card is in flight.
#include <algorithm>

#include "core/actionpanel.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "core/prompt.h"
#include "core/tutorial.h"
#include "framework/qlxrandom.h"
#include "games/trick/schnapsen.h"
#include "games/trick/trick_kit_app.h"
#include "games/trick/trick_steps.h"
#include "table/glu.h"

namespace {
int Count(int pile) {
    return TablePile(pile).anzahl;
}
int DealtCards() {
    return schnapsen::DealtCards(SchnapsenSt().variant != 0);
}
int Other(int seat) {
    return seat % 2 + 1;
}
void Voice(const std::string& line, int seat, int code) {
    if (SchnapsenServices().PlayVoice)
        SchnapsenServices().PlayVoice(line, seat, code);
}

// --- Phase 1: the deal ----------------------------------------------------------------------------
// Where the talon lies during play: moved over the crosswise trump card. The offsets are set, not
// added, so that they never build up from game to game.
constexpr float kTalonAsideX = 20, kTalonAsideY = 350;

void PlaceTalonSlot(TCardSlot& s, bool aside) {
    s.pos[0] = aside ? kTalonAsideX : 0;
    s.pos[1] = aside ? kTalonAsideY : 0;
}

// The talon's cards slide to their place over the trump card; the empty slots follow at once.
void LayTalonAside() {
    TSpieler& talon = TablePile(kSnpTalon);
    TSpieler& twin = spi(-kSnpTalon);
    twin.anzahl = talon.anzahl;
    for (int i = 1; i <= kPileSlots; ++i) {
        if (i > talon.anzahl) {
            PlaceTalonSlot(talon.slot(i), true);
            continue;
        }
        static_cast<TPlacement&>(twin.slot(i)) = talon.slot(i);
        twin.slot(i).karte = talon.slot(i).karte;
        PlaceTalonSlot(twin.slot(i), true);
        movecard(kSnpTalon, i, kSnpTalon, i, 0, 6, 20);
    }
}

void TrumpCardUp() {
    const int top = Count(kSnpTalon);
    if (top > 0)
        movecard(kSnpTalon, top, kSnpTrump, Count(kSnpTrump) + 1, 1, 3, 7);
}

void DealStep(TGameState& gs) {
    SchnapsenState& st = SchnapsenSt();
    const int n = 2;
    const int s = gs.step;
    if (s == snpLayTalon) {
        LayTalonAside();
        gs.step = snpTalonLaid;
        return;
    }
    if (s >= 3 * n) {
        if (s == snpTalonLaid) {
            gs.phase = trick::phPlay;
            st.trumpSuit = Count(kSnpTrump) > 0 ? TablePile(kSnpTrump).slot(1).karte.suit : 0;
            gs.stepCounter = 0;
            st.turnState = tsNewMove;
            gs.step = 0;
            gs.akspieler = gs.dealer;
            gs.akspieler = SchnapsenNextSeat(1);  // the non-dealer leads
        } else {
            gs.step = snpLayTalon;
        }
        return;
    }
    const int c = DealtCards();
    if (gs.dealMode == 1) {
        if (s < 2 * n) {
            trick::DealAtOnce(
                n, c, 0.25f, [](int i) { return i; }, trick::DealFrom(kSnpTalon));
            gs.step = 2 * n;
        } else {
            TrumpCardUp();
            gs.step = 3 * n;
        }
        return;
    }
    gs.akspieler = SchnapsenNextSeat(1);
    gs.step = s + 1;
    const int packet = (gs.step - 1) / n + 1;
    int cards = 0;
    bool trump = false;
    if (st.variant)
        packet <= 2 ? cards = 3 : trump = true;
    else if (packet == 1)
        cards = 3;
    else if (packet == 2)
        trump = true;
    else
        cards = 2;
    if (trump) {
        TrumpCardUp();
        gs.akspieler = SchnapsenNextSeat(1);
        ++gs.step;
    } else if (cards > 0 && Count(kSnpTalon) >= cards) {
        sortinto(gs.akspieler, cards, 0, 0, kSnpTalon, 0);
    }
}

// --- Phase 4: the play ----------------------------------------------------------------------------
// The exchange card of the seat on turn and the trump card change places.
void SwapExchangeCard(TGameState& gs) {
    const int seat = gs.akspieler;
    const int i = SchnapsenTrumpExchangeCard(seat);
    if (i > 0 && Count(kSnpTrump) > 0) {
        TSpieler& hand = TablePile(seat);
        swapk(hand.slot(i).karte, TablePile(kSnpTrump).slot(1).karte);
        handsyncfromcards(hand);
        handsyncfromcards(TablePile(kSnpTrump));
    }
    gs.step = 0;
}

void CloseTalon(TGameState& gs) {
    SchnapsenState& st = SchnapsenSt();
    const TSchnapsenServices& sv = SchnapsenServices();
    st.strict = 1;
    st.closed = 1;
    st.closer = gs.akspieler;
    SchnapsenUpdateTotals();
    st.atClosing[0] = st.total[0];
    st.atClosing[1] = st.total[1];
    if (sv.PlayEffect)
        sv.PlayEffect(32);
    // The trump card goes face down onto the talon, crosswise.
    if (Count(kSnpTrump) > 0) {
        const int to = Count(kSnpTalon) + 1;
        // The landing takes the trump pile's count from its twin.
        spi(-kSnpTrump).anzahl = Count(kSnpTrump) - 1;
        if (movecard(kSnpTrump, 1, kSnpTalon, to, 1, 3, 7, 0.18f))
            TablePile(kSnpTalon).slot(to).rot[2] += 90;
    }
}

void Answered(TGameState& gs) {
    SchnapsenState& st = SchnapsenSt();
    if (gs.move.kind == mkAnswer && gs.move.b == kSnpExchangeTrump) {
        st.turnState = tsNewMove;
        gs.step = snpExchangePending;
    } else if (gs.move.kind == mkAnswer && gs.move.b == kSnpCloseTalon) {
        st.turnState = tsNewMove;
        CloseTalon(gs);
        // The offer is spent: the prompt and its hint turn to the plain move while the trump card
        // flies onto the talon, not after it has landed.
        cg.BuildPrompt(kSnpPromptMove);
    } else {
        st.turnState = tsCardChosen;
        st.announceStep = 0;
    }
    gs.move.kind = mkNone;
}

void NewMove() {
    SchnapsenState& st = SchnapsenSt();
    st.shownCard1 = 0;
    st.shownCard2 = 0;
    if (cg.gs.akspieler == 1 && SchnapsenServices().AIReset)
        SchnapsenServices().AIReset();
    st.turnState = tsAnswered;
    cg.ShowPrompt(kSnpPromptMove);
    // A move without buttons leaves no panel over the hand.
    if (cg.gs.prompt.answerCount == 0)
        ctlui::HideDialog(ShellDialogIds().actionPanel);
}

void PlayChosenCard(TGameState& gs) {
    SchnapsenState& st = SchnapsenSt();
    const int seat = gs.akspieler;
    const int index = gs.move.b;
    if (seat < 1 || seat > 2 || index < 1 || index > Count(seat)) {
        ControllerLog("ACHTUNG! Logikfehler: Schnapsen: Karte " + std::to_string(index) + " von Spieler " +
                      std::to_string(seat));
        st.turnState = tsNewMove;
        return;
    }
    const TKarte card = TablePile(seat).slot(index).karte;
    bool announced = false;
    if (st.announceStep == 0) {
        st.announceStep = 1;
        if (SchnapsenMarriageHint(20, 0)) {
            announced = true;
            if (seat == 2) {
                st.shownCard1 = index;
                for (int i = 1; i <= Count(seat); ++i)
                    if (i != index && SchnapsenMarriageHint(100 + i, card.suit)) {
                        st.shownCard2 = i;
                        break;
                    }
            }
            const int value = SchnapsenMarriageValue(card);
            st.marriagePoints[seat - 1] += value;
            Voice(kSchnapsenVoiceLines[value == 40 ? 0 : 1], seat, 1);
        }
    }
    // The computer's announcement holds the game two steps so that its cards are seen.
    if (st.shownCard1 > 0 && st.announceStep == 1) {
        st.announceStep = 2;
        return;
    }
    if (st.shownCard1 > 0 && st.announceStep < 3) {
        Voice("", 0, 0);
        ++st.announceStep;
        return;
    }
    if (SchnapsenUpdateTotals()) {
        gs.step = snpDecided;  // the announcement decided the game; the card stays in the hand
        return;
    }
    const int to = Count(kSnpTrick) + 1;
    TCardSlot& place = TablePile(kSnpTrick).slot(to);
    TrickCardPlacement(seat, to, place);
    place.pos[1] += static_cast<float>(seat == 1 ? 30 + Random(20) : -(30 + Random(20)));
    place.rot[2] = static_cast<float>(Random(20) - 10);
    // A marriage announced now, or (the computer's) some steps ago while its cards were shown.
    const bool marriage = announced || st.shownCard1 > 0;
    MoveSelection(seat, index, kSnpTrick, to);
    // After a marriage every card of the hand takes the lift's own speed for its way back, so the
    // partner raised beside the announcing card drops back into the closing hand.
    if (marriage && st.partnerIndex >= 1 && st.partnerIndex <= Count(seat))
        for (int i = 1; i <= Count(seat); ++i)
            TablePile(seat).slot(i).tempo = 3.0f;
    st.shownCard1 = 0;
    st.shownCard2 = 0;
    st.turnState = tsCardChosen;
    st.announceStep = 0;
    gs.move.kind = mkNone;
    gs.step = to;
    if (to >= 2) {
        st.turnState = tsTrickDone;
    } else {
        gs.akspieler = SchnapsenNextSeat(1);
        st.turnState = tsNewMove;
    }
}

void CollectTrick(TGameState& gs) {
    SchnapsenState& st = SchnapsenSt();
    const int winner = SchnapsenTrickWinnerOnTable();
    if (winner == 0) {
        ControllerLog("ACHTUNG! Logikfehler: Schnapsen: Stich mit " + std::to_string(Count(kSnpTrick)) + " Karten");
        st.turnState = tsNewMove;
        return;
    }
    gs.akspieler = winner;
    if (Count(1) == 0)
        st.lastTrickWinner = winner;
    trick::FlyTrickToWinner(kSnpTrick, winner);
    gs.step = 0;
    if (st.strict) {
        if (Count(winner) == 0) {
            gs.step = snpDecided;
        } else {
            st.turnState = tsNewMove;
            ++st.announceStep;
        }
    } else {
        st.turnState = tsDraw;
    }
}

void AfterDraw(TGameState& gs) {
    SchnapsenState& st = SchnapsenSt();
    if (Count(gs.akspieler) == 0) {
        gs.step = snpDecided;
    } else {
        st.turnState = tsNewMove;
        gs.step = 0;
        ++st.announceStep;
    }
}

// The winner draws first; the other seat draws in the next step, so the two flights never race
// for the talon's top.
void WinnerDraws(TGameState& gs) {
    SchnapsenState& st = SchnapsenSt();
    const int talon = Count(kSnpTalon);
    if (talon <= 1)
        st.strict = 1;
    if (talon == 0) {
        AfterDraw(gs);
        return;
    }
    sortinto(gs.akspieler, 1, 0, 0, kSnpTalon, 0);
    st.turnState = tsOtherDraws;
}

void OtherDraws(TGameState& gs) {
    const int other = Other(gs.akspieler);
    if (Count(kSnpTalon) > 0) {
        sortinto(other, 1, 0, 0, kSnpTalon, 0);
    } else if (Count(kSnpTrump) > 0) {
        // The trump pile's count after the flight, which the landing takes from its twin.
        spi(-kSnpTrump).anzahl = Count(kSnpTrump) - 1;
        sortinto(other, 1, 0, 0.5f, kSnpTrump, 0);
    }
    AfterDraw(gs);
}

void PlayStep(TGameState& gs) {
    SchnapsenState& st = SchnapsenSt();
    if (gs.step == snpDecided || (st.turnState == tsNewMove && SchnapsenUpdateTotals())) {
        cg.SetMenuButtonMode(2);
        SchnapsenGameEnd();
        return;
    }
    if (st.turnState == tsNewMove && gs.step == snpExchangePending) {
        SwapExchangeCard(gs);
        // The exchange is no longer offered: the hint follows the prompt the seat now has.
        cg.BuildPrompt(kSnpPromptMove);
        return;
    }
    switch (st.turnState) {
        case tsAnswered:
            Answered(gs);
            break;
        case tsNewMove:
            NewMove();
            break;
        case 1:
        case tsCardChosen:
            PlayChosenCard(gs);
            break;
        case tsTrickDone:
            Voice(kSchnapsenVoiceLines[2], 0, 0);
            st.turnState = tsCollect;
            break;
        case tsCollect:
            CollectTrick(gs);
            break;
        case tsDraw:
            WinnerDraws(gs);
            break;
        case tsOtherDraws:
            OtherDraws(gs);
            break;
        default:
            st.turnState = tsNewMove;
            break;
    }
}
}  // namespace

// --- Marriage hint ----------------------------------------------------------------------------------
bool SchnapsenMarriageHint(int mode, int value) {
    SchnapsenState& st = SchnapsenSt();
    st.hintBusy = 1;
    int seat = cg.gs.akspieler;
    int index;
    if (mode == 1)
        index = Selcard;
    else if (mode == 2)
        index = RaisedCard;
    else if (mode > 100) {
        seat = 2;
        index = mode - 100;
    } else {
        index = cg.gs.move.b;
    }
    if (mode == 1 && seat == 1 && SchnapsenServices().RunAISearch)
        SchnapsenServices().RunAISearch(index, 1);
    bool found = false;
    if (Count(kSnpTrick) == 0 && seat >= 1 && seat <= 2 && index >= 1 && index <= Count(seat) &&
        (seat == 1 || mode >= 20)) {
        TSpieler& hand = TablePile(seat);
        handsyncfromcards(hand);
        const int partner = SchnapsenMarriagePartner(hand.hand, index);
        if (partner > 0 && (value == 0 || hand.slot(index).karte.suit == value)) {
            st.partnerIndex = partner;
            if (mode == 1)
                LiftCard(hand.slot(partner), 0, seat, partner);
            else if (mode == 2)
                LiftCard(hand.slot(partner), 1, seat, partner);
            found = true;
        }
    }
    st.hintBusy = 0;
    return found;
}

// --- Table hooks ------------------------------------------------------------------------------------
void SchnapsenPileLayout(int /*seat*/, int count, TPlacement& p) {
    p.pos[0] = count <= 1 ? -40.0f : 40.0f;
    // Lifted onto the cloth: at the stacked-trick height the card lay inside the table top, where
    // only its reflection showed, as a see-through back. The second card lies on the first.
    p.pos[2] += count <= 1 ? 15.0f : 16.0f;
    p.rot[0] = 0;
    p.rot[1] = 0;
    p.rot[2] = 0;
}

void SchnapsenTableLayout() {
    TSpieler& won1 = TablePile(7);
    won1.anker[0] += 1300;
    won1.anker[2] += 250;
    won1.anker[5] = 195;
    TSpieler& won2 = TablePile(8);
    won2.anker[0] += 700;
    won2.anker[5] = 0;
    // The talon and the trump card under it lie left of the trick, far enough in that the
    // crosswise trump card stays inside a 4:3 window, far enough back that the trump card, open or
    // turned down by a closing, stays clear of the player's hand, and far enough left that the
    // talon's right edge keeps clear room from the player's name above the hand.
    TSpieler& talon = TablePile(kSnpTalon);
    talon.anker[0] += 50;
    talon.anker[2] += -550;
    TSpieler& trump = TablePile(kSnpTrump);
    const float anchor[6] = {170, 274, -500, -80, -6, 0};
    std::copy(anchor, anchor + 6, trump.anker);
    for (int i = 1; i <= kPileSlots; ++i) {
        TCardSlot& s = trump.slot(i);
        const TKarte card = s.karte;
        InitCardSlot(s);
        s.karte = card;
        s.pos[0] = static_cast<float>(Random(20) - 10);
        s.pos[1] = static_cast<float>(Random(20) - 10);
        s.pos[2] = static_cast<float>(2 * i - 1);
        s.rot[0] = 0;
        s.rot[1] = 0;
        s.rot[2] = static_cast<float>(95 + Random(20));
    }
}

void SchnapsenSidePanel() {
    const TSchnapsenServices& sv = SchnapsenServices();
    if (!sv.SidePanel)
        return;
    const SchnapsenState& st = SchnapsenSt();
    int suit = 0;
    if (cg.gs.phase == trick::phPlay || Count(kSnpTrump) > 0)
        suit = Count(kSnpTrump) > 0 ? TablePile(kSnpTrump).slot(1).karte.suit : st.trumpSuit;
    sv.SidePanel(suit, cg.gs.phase == trick::phPlay ? cg.gs.akspieler : 0);
}

// --- Entries ----------------------------------------------------------------------------------------
namespace schnapsen {
bool CardSelectable(const TCardSlot& slot) {
    const TSpieler& trick = TablePile(kSnpTrick);
    if (trick.anzahl == 0)
        return true;
    return SchnapsenLegalForSeatOnTurn(slot.karte, trick.slot(1).karte);
}

bool MoveAllowed(TKarte card, TKarte led) {
    return cg.gs.phase == trick::phPlay && SchnapsenLegalForSeatOnTurn(card, led);
}

void NewGame(bool newMatch) {
    SchnapsenState& st = SchnapsenSt();
    TGameState& gs = cg.gs;
    if (SchnapsenServices().AIReset)
        SchnapsenServices().AIReset();
    gs.prompt.code = 1;
    st.trumpSuit = 0;
    st.strict = 0;
    st.closed = 0;
    st.hintBusy = 0;
    st.partnerIndex = 0;
    st.shownCard1 = 0;
    st.shownCard2 = 0;
    st.lastTrickWinner = 0;
    st.lookAheadSeat = 0;
    st.lookAheadCard = 0;
    for (int i = 0; i < 2; ++i) {
        st.marriagePoints[i] = 0;
        st.total[i] = 0;
        st.atClosing[i] = 0;
    }
    st.closer = 0;
    st.turnState = tsNewMove;
    st.announceStep = 0;
    for (int p = 1; p <= 16; ++p)
        TablePile(p).anzahl = 0;
    st.variant = gs.sixtySixFlag ? 1 : 0;
    if (newMatch)
        ReadOptions();
    SeatCount = 2;
    cg.seatCount = 2;
    cg.NewRound();
    SchnapsenSortKeys();
    for (int i = 1; i <= kPileSlots; ++i)
        PlaceTalonSlot(TablePile(kSnpTalon).slot(i), false);
    SchnapsenBuildDeck();
    st.playDirection = 1;
    if (newMatch) {
        gs.dealer = Random(2) + 1;
        st.bummerl[0] = 0;
        st.bummerl[1] = 0;
    } else {
        gs.dealer = gs.dealer % 2 + 1;
    }
    // A lesson's cards are laid for seat 2 dealing, so that the player leads the first trick.
    if (gs.tutorial)
        gs.dealer = 2;
    gs.akspieler = gs.dealer;
    if (gs.totals[1] <= 0 || gs.totals[2] <= 0) {
        gs.totals[1] = st.pointsPerBummerl;
        gs.totals[2] = st.pointsPerBummerl;
    }
}

void Prepare() {
    cg.NewGame();
    // A loaded game sorts by Schnapsen's order, not by the one the game played before left.
    SchnapsenSortKeys();
    SchnapsenState& st = SchnapsenSt();
    TSpieler& talon = TablePile(kSnpTalon);
    if (st.closed && talon.anzahl > 0)
        talon.slot(talon.anzahl).rot[2] += 90;
    // A game resumed in play finds its talon where the deal left it.
    if (cg.gs.phase == trick::phPlay)
        for (int i = 1; i <= kPileSlots; ++i)
            PlaceTalonSlot(talon.slot(i), true);
}

void FrameStep(TGameState& gs) {
    switch (gs.phase) {
        case trick::phStart:
            gs.phase = trick::phDeal;
            gs.step = 0;
            gs.stepCounter = 0;
            break;
        case trick::phDeal:
            DealStep(gs);
            break;
        case trick::phPlay:
            PlayStep(gs);
            break;
        default:
            break;
    }
    SchnapsenSidePanel();
}

bool BuildPrompt(int code) {
    if (code != kSnpPromptMove)
        return false;
    const SchnapsenState& st = SchnapsenSt();
    TPromptRecord& q = cg.gs.prompt;
    q.takeExpected = 0;
    q.playExpected = 1;
    q.code = kSnpPromptMove;
    q.answerCount = 0;
    // Nothing more is offered once the trick is begun or the follow rules are in force; the hand
    // is looked at only before that, and only when the exchange is allowed at all.
    if (st.strict || Count(kSnpTrick) > 0)
        return true;
    const bool holdsExchangeCard = st.exchangeAllowed && SchnapsenTrumpExchangeCard(cg.gs.akspieler) > 0;
    const schnapsen::TLeadOffers offers = schnapsen::LeadOffers(
        st.strict != 0, Count(kSnpTrick) == 0, st.closingAllowed != 0, st.exchangeAllowed != 0, holdsExchangeCard);
    const std::string close = PromptCaption("f_snp_talonsperren");
    const std::string swap = PromptCaption("f_snp_trumpftauschen");
    if (offers.exchange && offers.close) {
        SetQuestion({{close, kSnpCloseTalon}, {swap, kSnpExchangeTrump}});
        q.code = kSnpPromptBoth;
    } else if (offers.exchange) {
        SetQuestion({{swap, kSnpExchangeTrump}});
        q.code = kSnpPromptExchange;
    } else if (offers.close) {
        SetQuestion({{close, kSnpCloseTalon}});
        q.code = kSnpPromptClose;
    }
    return true;
}
}  // namespace schnapsen

// --- Lessons --------------------------------------------------------------------------------------
namespace {
// A lesson plays with closing and exchanging allowed and deals in packets, so that its fixed deck
// order reaches the hands the lesson names, whatever the options dialog says.
void LessonOptions() {
    TutorialFixSeats(2);
    SchnapsenState& st = SchnapsenSt();
    st.closingAllowed = 1;
    st.exchangeAllowed = 1;
    cg.gs.dealMode = 0;
}
}  // namespace

void SchnapsenLessonRows() {
    TTutorialGameRows& rows = TutorialGameRows(gtSchnapsen);
    rows.FixOptions = LessonOptions;
    // Lessons III to V start from the table of lesson I's first text, taken before the deal: a
    // fresh game whose deck each lesson then lays in its own order.
    rows.PreferredSnapshot = TutorialLessonStartSnapshot;
}
