// Doppelkopf's card rules: the deck, trumps and card order of each game kind, beating, following,
// the seats' order and what each seat knows of the parties.
#include "core/cardsort.h"
#include "core/controller.h"
#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "framework/qlxmessages.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/trick_kit.h"
#include "games/trick/trick_steps.h"

namespace {

// Ties the rule book's plain functions to the running game: hands, trump list and options are read
// from shared state, and answers worth keeping are written back. doppelkopfgametable puts a game
// kind in force by filling CardOrderTable and trumpfhand; DoppelkopfOrderNow turns those two back
// into the order used for beating, winning and following, so they must be built before such
// questions are asked. Knowledge of the parties lives in partei_evt, one row per viewer with row 0
// for the table itself. It is laid down at the deal and narrowed as doppelkopfparteievent reports
// what happens.
bool ValidCard(TKarte c) {
    return c.suit >= 1 && c.suit <= 4 && c.rank >= 1 && c.rank <= 14;
}

void CheckSeat(int seat) {
    if (!trick::ValidSeat(seat, kDkPlayers))
        throw ERangeError();
}

bool IsCard(TKarte c, int rank, int suit) {
    return c.rank == rank && c.suit == suit;
}

// The pile's hand is synced from its cards before it is read, and the caller gets a copy that
// later changes to the pile do not touch.
THand SeatHand(int seat) {
    TSpieler& pile = TablePile(seat);
    handsyncfromcards(pile);
    return pile.hand;
}

void Alarm(const std::string& text) {
    doppelkopfalarm(text);
}

}  // namespace

// Reflects what doppelkopfgametable last wrote, not a spielart set since then. Suits and ranks
// count from 1 but the arrays from 0, so suit 3, rank 5 lands at [2][4].
doppelkopf::TCardOrder DoppelkopfOrderNow() {
    doppelkopf::TCardOrder order;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 14; ++rank)
            order.place[suit - 1][rank - 1] = CardOrderTable.at(suit, rank);
    const THand& trumps = DoppelkopfSt().trumpfhand;
    // A card outside the suit and rank ranges is skipped, as its indices would fall outside the
    // array.
    for (int i = 1; i <= trumps.anz; ++i)
        if (ValidCard(trumps.k(i)))
            order.trump[trumps.k(i).suit - 1][trumps.k(i).rank - 1] = true;
    return order;
}

// The application's dialog comes first, then the message sink; with neither present the text is
// dropped without a sign to the caller.
void doppelkopfalarm(const std::string& text) {
    if (TQLXApplication* app = QLXApp())
        app->MessageDialog(text, "", mtOk, "!OK", 0, false);
    else if (TQLXMessageSink* sink = GetMessageSink())
        sink->Show(text, "", false);
}

// Created on the first call and handed out by reference, so a change made through it is seen by
// all later callers.
DoppelkopfState& DoppelkopfSt() {
    static DoppelkopfState state;
    return state;
}

TDoppelkopfServices& DoppelkopfServices() {
    static TDoppelkopfServices services;
    return services;
}

bool DoppelkopfIsTrump(TKarte card) {
    return doppelkopftrumpf(card);
}

// --- Deck and order ---------------------------------------------------------------------------------
void doppelkopfdeck() {
    TSpieler& deck = TablePile(kDkStock);
    deck.anzahl = 0;
    constexpr int kRanks[6] = {rkNine, rkJack, rkQueen, rkKing, rkTen, rkAce};
    // Two sets of 6 ranks in 4 suits fill slots 1 to 48.
    for (int set = 0; set < 2; ++set)
        for (int rank : kRanks)
            for (int suit = 1; suit <= 4; ++suit) {
                ++deck.anzahl;
                deck.slot(deck.anzahl).karte = makek(rank, suit);
            }
    handsyncfromcards(deck);
    ShuffleDeck(deck);
}

// Needs st.spielart set beforehand. Both stores are written together because DoppelkopfOrderNow
// takes the places from one and the trumps from the other.
void doppelkopfgametable() {
    DoppelkopfState& st = DoppelkopfSt();
    const doppelkopf::TCardOrder order = doppelkopf::GameOrder(st.spielart);
    // The table sorts and compares by the global card order; the record keeps the trump list. The
    // places of the cards outside the deck stay as they were.
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank : {rkNine, rkJack, rkQueen, rkKing, rkTen, rkAce})
            CardOrderTable.at(suit, rank) = order.place[suit - 1][rank - 1];
    const THand trumps = doppelkopf::TrumpList(order);
    // The trumps are appended one by one, so without clearing the former game kind's trumps would
    // stay in the list.
    handclear(st.trumpfhand);
    for (int i = 1; i <= trumps.anz; ++i)
        handaddk(st.trumpfhand, trumps.k(i));
}

void doppelkopfrebuildtable() {
    doppelkopfgametable();
}

// Answers from the stored list, so a new spielart shows here once doppelkopfgametable has run.
bool doppelkopftrumpf(TKarte card) {
    return handhask(DoppelkopfSt().trumpfhand, card);
}

int doppelkopfkartenaugen(TKarte card) {
    return doppelkopf::CardAugen(card);
}

int doppelkopfaugen(const THand& hand) {
    return doppelkopf::Augen(hand);
}

// --- Tricks -----------------------------------------------------------------------------------------
bool doppelkopfbeats(TKarte a, TKarte b) {
    return doppelkopf::Beats(DoppelkopfOrderNow(), a, b, DoppelkopfSt().options.secondDulle);
}

// Leaves the secondDulle option out: of two tens of hearts the first stays best here, even when
// doppelkopfbeats says otherwise.
bool doppelkopfbeats0(TKarte a, TKarte b) {
    return doppelkopf::Beats(DoppelkopfOrderNow(), a, b, false);
}

// The first card's `hi` must name the seat that led. If seat 3 led and the third card is best, the
// order 3, 4, 1 makes seat 1 the winner.
int doppelkopftrickwinner(const THand& trick) {
    return doppelkopf::TrickWinner(DoppelkopfOrderNow(), trick, DoppelkopfSt().options.secondDulle);
}

TKarte doppelkopftrickwinner0(const THand& trick) {
    return doppelkopf::BestCard(DoppelkopfOrderNow(), trick);
}

bool doppelkopffollows(TKarte a, TKarte b) {
    return doppelkopf::Follows(DoppelkopfOrderNow(), a, b);
}

// An empty card means that the seat to move leads. At stichpos 1 this holds even if stichhand
// still contains cards.
TKarte doppelkopfledcard() {
    const DoppelkopfState& st = DoppelkopfSt();
    if (st.stichpos <= 1 || st.stichhand.anz < 1)
        return TKarte{};
    return st.stichhand.k(1);
}

// Looks at the led card but not at the hand, so a seat that cannot follow gets false here although
// doppelkopfallowedcards lets it play.
bool doppelkopfmayplay(TKarte a) {
    return doppelkopffollows(a, doppelkopfledcard());
}

// Works for the seat whose turn it is and throws when akspieler is no seat. The result is also
// kept in erlaubthand, which doppelkopfiserlaubt reads.
void doppelkopfallowedcards(THand& out) {
    DoppelkopfState& st = DoppelkopfSt();
    CheckSeat(cg.gs.akspieler);
    const THand hand = SeatHand(cg.gs.akspieler);
    out = doppelkopf::AllowedCards(DoppelkopfOrderNow(), hand, doppelkopfledcard());
    st.erlaubthand = out;
}

// Holds for the seat and led card of the last doppelkopfallowedcards call; once the turn moves on,
// that call must be repeated.
bool doppelkopfiserlaubt(TKarte card) {
    return handhask(DoppelkopfSt().erlaubthand, card);
}

// --- Seats ------------------------------------------------------------------------------------------
namespace doppelkopf {
// A seat of -1 stands for the one whose turn it is. One step on from seat 4 wraps to seat 1.
int NextSeat(int seat, int n) {
    if (seat == -1)
        seat = cg.gs.akspieler;
    return doppelkopf::SeatAfter(seat, n);
}

int PrevSeat(int seat, int n) {
    return NextSeat(seat, -n);
}

bool MoveAllowed(TKarte card, TKarte reference) {
    return cg.gs.phase == trick::phPlay && doppelkopffollows(card, reference);
}

// Uses the stored list, unlike MoveAllowed, so a seat that cannot follow may still select its
// cards.
bool CardSelectable(TKarte card) {
    return cg.gs.phase == trick::phPlay && doppelkopfiserlaubt(card);
}
}  // namespace doppelkopf

void doppelkopfnextturn() {
    cg.gs.akspieler = doppelkopf::NextSeat(-1, 1);
}

void doppelkopfprevturn() {
    cg.gs.akspieler = doppelkopf::PrevSeat(-1, 1);
}

// Sums the seats' own piles 1 to 4; cards already won lie on piles 7 to 10 and do not count.
int doppelkopfcardsleft() {
    int n = 0;
    for (int seat = 1; seat <= kDkPlayers; ++seat)
        n += TablePile(seat).anzahl;
    return n;
}

bool doppelkopfnormalgame() {
    return DoppelkopfSt().spielart <= 0;
}

// A solo switches this extra off whatever the option says; the two checks below work the same way.
bool doppelkopffuchsactive() {
    return doppelkopfnormalgame() && DoppelkopfSt().options.fuchs;
}

bool doppelkopfdkactive() {
    return doppelkopfnormalgame() && DoppelkopfSt().options.doppelkopf;
}

bool doppelkopfkarlchenactive() {
    return doppelkopfnormalgame() && DoppelkopfSt().options.karlchen;
}

// --- Parties ----------------------------------------------------------------------------------------
namespace {
// Sees just the cards still held, so it turns false once the seat has played its queen of clubs.
bool HoldsClubQueen(int seat) {
    return handhask(SeatHand(seat), makek(rkQueen, suClubs));
}

bool Solo() {
    return DoppelkopfSt().spielart > 0;
}
}  // namespace

void doppelkopfparteiinit(int viewer) {
    DoppelkopfState& st = DoppelkopfSt();
    int32_t* row = st.partei_evt[viewer];
    for (int seat = 1; seat <= kDkPlayers; ++seat)
        row[seat] = dkpUnknown;
    for (int i = 9; i <= 28; ++i)
        row[i] = 0;
    // Entry 0 of seats holds facts of the whole deal, not of one seat.
    const DkSeatState& game = st.seats[0];
    if (!Solo()) {
        if (game.hochzeitspieler >= 1)
            row[game.hochzeitspieler] = dkpRe;
        // The Re code set above outlasts this loop when the Hochzeit player is also solospieler.
        for (int seat = 1; seat <= kDkPlayers; ++seat)
            if (seat != st.solospieler)
                row[seat] = dkpUnknown;
    } else {
        for (int seat = 1; seat <= kDkPlayers; ++seat)
            row[seat] = seat == st.solospieler ? dkpRe : dkpKontra;
    }
    // Estimates start equal to the known codes, so a reader that falls back on them gets "unknown"
    // until a guess is written.
    for (int seat = 1; seat <= kDkPlayers; ++seat)
        row[seat + 4] = row[seat];
    // CompleteParties takes the game kind from this entry, so it must be set before the first
    // deduction on the row.
    row[29] = st.spielart;
    st.parteiflag[viewer] = 0;
}

// Example for a normal game: codes 10, 9, 10, 9 become 10, 11, 10, 11, since two Re seats leave
// the others as Kontra.
void doppelkopfparteideduce(int viewer) {
    doppelkopf::CompleteParties(DoppelkopfSt().partei_evt[viewer]);
}

void doppelkopfparteireset() {
    DoppelkopfState& st = DoppelkopfSt();
    doppelkopfparteiinit(0);
    doppelkopfparteideduce(0);
    for (int v = 1; v <= kDkPlayers; ++v) {
        std::copy(std::begin(st.partei_evt[0]), std::end(st.partei_evt[0]), std::begin(st.partei_evt[v]));
        st.parteiflag[v] = st.parteiflag[0];
    }
}

// Starts from the public row like doppelkopfparteireset, then adds what each viewer learns from
// the own hand. The cards must be dealt by then, with the queens of clubs still held.
void doppelkopfparteideal() {
    DoppelkopfState& st = DoppelkopfSt();
    doppelkopfparteiinit(0);
    doppelkopfparteideduce(0);
    const bool pending = doppelkopfhochzeitpending();
    for (int v = 1; v <= kDkPlayers; ++v) {
        int32_t* row = st.partei_evt[v];
        std::copy(std::begin(st.partei_evt[0]), std::end(st.partei_evt[0]), row);
        st.parteiflag[v] = st.parteiflag[0];
        // A code the public row already gives, as in a solo, is left standing. Otherwise the queen
        // of clubs means Re and its absence Kontra, except while a Hochzeit is pending: then the
        // own side stays open.
        if (row[v] == dkpUnknown) {
            int code = dkpUnknown;
            if (HoldsClubQueen(v))
                code = dkpRe;
            else if (!pending)
                code = dkpKontra;
            row[v] = code;
            row[v + 4] = code;
        }
        doppelkopfparteideduce(v);
    }
}

// Makes a code public: it replaces both the known code and the estimate in the table's row and in
// those of the four viewers.
void doppelkopfparteireveal(int seat, int code) {
    CheckSeat(seat);
    DoppelkopfState& st = DoppelkopfSt();
    for (int v = 0; v <= kDkPlayers; ++v) {
        int32_t* row = st.partei_evt[v];
        row[seat] = code;
        row[seat + 4] = code;
        // Runs after the code is written, so in a solo a seat other than the soloist ends up as
        // Kontra whatever code was passed.
        if (Solo())
            for (int other = 1; other <= kDkPlayers; ++other)
                if (other != st.solospieler) {
                    row[other] = dkpKontra;
                    row[other + 4] = dkpKontra;
                }
        doppelkopfparteideduce(v);
    }
}

void doppelkopfparteievent(int event, int seat) {
    DoppelkopfState& st = DoppelkopfSt();
    switch (event) {
        case 0:
            doppelkopfparteireset();
            break;
        case 1:
            doppelkopfparteideal();
            break;
        case 2:
            // The seat indexes stichkarten on the next line, so the check inside
            // doppelkopfparteireveal would come too late.
            CheckSeat(seat);
            if (doppelkopfnormalgame() && IsCard(st.stichkarten[seat], rkQueen, suClubs)) {
                doppelkopfparteireveal(seat, dkpRe);
                // Newly known parties can show that an earlier fox came from a partner, so the
                // catches are tested again.
                doppelkopffuchscheck();
            }
            break;
        case 4:
            doppelkopfparteireveal(seat, dkpKontra);
            break;
        case 5:
            doppelkopfparteireveal(seat, dkpRe);
            break;
        case 6:
            doppelkopfparteireveal(seat, dkpRe);
            doppelkopffuchscheck();
            break;
        case 7:
            CheckSeat(seat);
            // Kind and soloist must be set before the reveal, which marks the other three as
            // Kontra from them. The fox check then sees a solo and clears the extras.
            st.spielart = dkDiamondsSolo;
            st.solospieler = seat;
            doppelkopfparteireveal(seat, dkpAlone);
            doppelkopffuchscheck();
            break;
        case 8:
            for (int v = 0; v <= kDkPlayers; ++v)
                doppelkopfparteideduce(v);
            break;
        default:
            break;
    }
}

int doppelkopfparteiraw(int seat, int viewer) {
    if (!trick::ValidSeat(seat, kDkPlayers) || viewer < 0 || viewer > kDkPlayers)
        throw ERangeError();
    return DoppelkopfSt().partei_evt[viewer][seat];
}

namespace doppelkopf {
// May return a guess: a known code of 9 with an estimate of 10 gives 10. doppelkopfparteiraw
// returns the known code alone.
int parteievt(int seat, int viewer) {
    if (!trick::ValidSeat(seat, kDkPlayers) || viewer < 0 || viewer > kDkPlayers) {
        Alarm("ACHTUNG! doppelkopf.parteievt: Bereichsfehler spinr,viewnr: " + std::to_string(seat) + "," +
              std::to_string(viewer));
        // Out of range nothing is known: the seat counts as unknown.
        return dkpUnknown;
    }
    const int32_t* row = DoppelkopfSt().partei_evt[viewer];
    return row[seat] == dkpUnknown ? row[seat + 4] : row[seat];
}
}  // namespace doppelkopf

// Judges by the seat's real hand, not by public knowledge. The look at row 0 catches a Re seat
// that no longer holds the queen or was made Re by an event.
bool doppelkopfiskontra(int seat) {
    CheckSeat(seat);
    const DoppelkopfState& st = DoppelkopfSt();
    if (Solo())
        return seat != st.solospieler;
    return !HoldsClubQueen(seat) && st.partei_evt[0][seat] != dkpRe;
}

// Asks viewer 1's row, whereas doppelkopfanyunknown asks the table's, so the two can differ for
// the same seat.
bool doppelkopfunknownseat(int seat) {
    CheckSeat(seat);
    return DoppelkopfSt().partei_evt[1][seat] == dkpUnknown;
}

bool doppelkopfanyunknown() {
    const int32_t* row = DoppelkopfSt().partei_evt[0];
    for (int seat = 1; seat <= kDkPlayers; ++seat)
        if (row[seat] == dkpUnknown)
            return true;
    return false;
}
