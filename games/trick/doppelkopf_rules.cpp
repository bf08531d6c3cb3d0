// Doppelkopf's card rules: the deck, trumps and card order of each game kind, beating, following,
// the seats' order and what each seat knows of the parties.
#include "core/cardsort.h"
#include "core/controller.h"
#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"
#include "framework/qlxmessages.h"
#include "games/trick/doppelkopf.h"
#include "games/trick/schnapsen.h"

namespace {

bool ValidCard(TKarte c) {
    return c.suit >= 1 && c.suit <= 4 && c.rank >= 1 && c.rank <= 14;
}

bool ValidSeat(int seat) {
    return seat >= 1 && seat <= kDkPlayers;
}

void CheckSeat(int seat) {
    if (!ValidSeat(seat))
        throw ERangeError();
}

bool IsCard(TKarte c, int rank, int suit) {
    return c.rank == rank && c.suit == suit;
}

// The plain cards' order within a suit, strongest first.
constexpr int kPlainOrder[6] = {rkAce, rkTen, rkKing, rkQueen, rkJack, rkNine};

THand SeatHand(int seat) {
    TSpieler& pile = TablePile(seat);
    handsyncfromcards(pile);
    return pile.hand;
}

void Alarm(const std::string& text) {
    doppelkopfalarm(text);
}

}  // namespace

void doppelkopfalarm(const std::string& text) {
    if (TQLXApplication* app = QLXApp())
        app->MessageDialog(text, "", mtOk, "!OK", 0, false);
    else if (TQLXMessageSink* sink = GetMessageSink())
        sink->Show(text, "", false);
}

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
    for (int set = 0; set < 2; ++set)
        for (int rank : kRanks)
            for (int suit = 1; suit <= 4; ++suit) {
                ++deck.anzahl;
                deck.slot(deck.anzahl).karte = makek(rank, suit);
            }
    handsyncfromcards(deck);
    ShuffleDeck(deck);
}

void doppelkopfgametable() {
    DoppelkopfState& st = DoppelkopfSt();
    const int g = st.spielart;
    THand& trumps = st.trumpfhand;
    handclear(trumps);
    int counter = 25;
    auto place = [&](int rank, int suit, bool trump) {
        CardOrderTable.at(suit, rank) = --counter;
        if (trump)
            handaddk(trumps, makek(rank, suit));
    };
    if (g < 5)
        place(rkTen, suHearts, true);
    if ((g >= 0 && g <= 4) || g == 6 || g == 8)
        for (int suit = 1; suit <= 4; ++suit)
            place(rkQueen, suit, true);
    if (g < 6 || g == 8)
        for (int suit = 1; suit <= 4; ++suit)
            place(rkJack, suit, true);
    const int trumpSuit = (g >= 1 && g <= 3) ? g : (g == 0 || g == 4) ? int(suDiamonds) : 0;
    if (trumpSuit)
        for (int rank : {rkAce, rkTen, rkKing, rkNine})
            if (!handhask(trumps, makek(rank, trumpSuit)))
                place(rank, trumpSuit, true);
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank : kPlainOrder)
            if (!handhask(trumps, makek(rank, suit)))
                place(rank, suit, false);
}

void doppelkopfrebuildtable() {
    doppelkopfgametable();
}

bool doppelkopftrumpf(TKarte card) {
    return handhask(DoppelkopfSt().trumpfhand, card);
}

// A card's Augen (card points) are Schnapsen's: Ass 11, Zehn 10, König 4, Dame 3, Bube 2, Neun 0.
int doppelkopfkartenaugen(TKarte card) {
    return SchnapsenCardPoints(card.rank);
}

int doppelkopfaugen(const THand& hand) {
    return SchnapsenHandPoints(hand);
}

// --- Tricks -----------------------------------------------------------------------------------------
namespace {
bool Beats(TKarte a, TKarte b, bool dulleRule) {
    if (!ValidCard(a) || !ValidCard(b))
        throw ERangeError();
    if (doppelkopftrumpf(b)) {
        if (dulleRule && DoppelkopfSt().options.secondDulle && IsCard(a, rkTen, suHearts) && IsCard(b, rkTen, suHearts))
            return true;
        return doppelkopftrumpf(a) && prlwert(a) > prlwert(b);
    }
    if (doppelkopftrumpf(a))
        return true;
    return a.suit == b.suit && prlwert(a) > prlwert(b);
}
}  // namespace

bool doppelkopfbeats(TKarte a, TKarte b) {
    return Beats(a, b, true);
}

bool doppelkopfbeats0(TKarte a, TKarte b) {
    return Beats(a, b, false);
}

int doppelkopftrickwinner(const THand& trick) {
    if (trick.anz < 1)
        throw ERangeError();
    const int leader = trick.k(1).hi;
    TKarte best = trick.k(1);
    int winner = leader;
    for (int i = 2; i <= trick.anz; ++i)
        if (doppelkopfbeats(trick.k(i), best)) {
            best = trick.k(i);
            winner = doppelkopf::NextSeat(leader, i - 1);
        }
    return winner;
}

TKarte doppelkopftrickwinner0(const THand& trick) {
    if (trick.anz < 1)
        return TKarte{};
    TKarte best = trick.k(1);
    for (int i = 2; i <= trick.anz; ++i)
        if (doppelkopfbeats0(trick.k(i), best))
            best = trick.k(i);
    return best;
}

bool doppelkopffollows(TKarte a, TKarte b) {
    if (b.rank <= 0)
        return true;
    if (doppelkopftrumpf(b))
        return doppelkopftrumpf(a);
    return !doppelkopftrumpf(a) && a.suit == b.suit;
}

TKarte doppelkopfledcard() {
    const DoppelkopfState& st = DoppelkopfSt();
    if (st.stichpos <= 1 || st.stichhand.anz < 1)
        return TKarte{};
    return st.stichhand.k(1);
}

bool doppelkopfmayplay(TKarte a) {
    return doppelkopffollows(a, doppelkopfledcard());
}

void doppelkopfallowedcards(THand& out) {
    DoppelkopfState& st = DoppelkopfSt();
    const int seat = cg.gs.akspieler;
    CheckSeat(seat);
    TSpieler& pile = TablePile(seat);
    SortSeatCards(pile, 1, 0, 0);
    handsyncfromcards(pile);
    const THand& hand = pile.hand;
    handclear(out);
    if (st.stichpos <= 1) {
        out = hand;
    } else {
        for (int i = 1; i <= hand.anz; ++i)
            if (doppelkopfmayplay(hand.k(i)))
                handaddk(out, hand.k(i));
        if (out.anz == 0)
            out = hand;
    }
    st.erlaubthand = out;
}

bool doppelkopfiserlaubt(TKarte card) {
    return handhask(DoppelkopfSt().erlaubthand, card);
}

// --- Seats ------------------------------------------------------------------------------------------
namespace doppelkopf {
int NextSeat(int seat, int n) {
    if (seat == -1)
        seat = cg.gs.akspieler;
    CheckSeat(seat);
    return ((seat - 1 + n) % kDkPlayers + kDkPlayers) % kDkPlayers + 1;
}

int PrevSeat(int seat, int n) {
    return NextSeat(seat, -n);
}

bool MoveAllowed(TKarte card, TKarte reference) {
    return cg.gs.phase == 4 && doppelkopffollows(card, reference);
}

bool CardSelectable(TKarte card) {
    return cg.gs.phase == 4 && doppelkopfiserlaubt(card);
}
}  // namespace doppelkopf

void doppelkopfnextturn() {
    cg.gs.akspieler = doppelkopf::NextSeat(-1, 1);
}

void doppelkopfprevturn() {
    cg.gs.akspieler = doppelkopf::PrevSeat(-1, 1);
}

int doppelkopfcardsleft() {
    int n = 0;
    for (int seat = 1; seat <= kDkPlayers; ++seat)
        n += TablePile(seat).anzahl;
    return n;
}

bool doppelkopfnormalgame() {
    return DoppelkopfSt().spielart <= 0;
}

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
    const DkSeatState& game = st.seats[0];
    if (!Solo()) {
        if (game.hochzeitspieler >= 1)
            row[game.hochzeitspieler] = dkpRe;
        for (int seat = 1; seat <= kDkPlayers; ++seat)
            if (seat != st.solospieler)
                row[seat] = dkpUnknown;
    } else {
        for (int seat = 1; seat <= kDkPlayers; ++seat)
            row[seat] = seat == st.solospieler ? dkpRe : dkpKontra;
    }
    for (int seat = 1; seat <= kDkPlayers; ++seat)
        row[seat + 4] = row[seat];
    row[29] = st.spielart;
    st.parteiflag[viewer] = 0;
}

void doppelkopfparteideduce(int viewer) {
    int32_t* row = DoppelkopfSt().partei_evt[viewer];
    if (row[29] != 0)
        return;
    for (int pass = 0; pass < 2; ++pass) {
        int re = 0, kontra = 0;
        for (int seat = 1; seat <= kDkPlayers; ++seat) {
            re += row[seat] == dkpRe;
            kontra += row[seat] == dkpKontra;
        }
        const int fill = re >= 2 ? dkpKontra : kontra >= 2 ? dkpRe : 0;
        if (fill)
            for (int seat = 1; seat <= kDkPlayers; ++seat)
                if (row[seat] == dkpUnknown) {
                    row[seat] = fill;
                    row[seat + 4] = fill;
                }
    }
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

void doppelkopfparteideal() {
    DoppelkopfState& st = DoppelkopfSt();
    doppelkopfparteiinit(0);
    doppelkopfparteideduce(0);
    const bool pending = doppelkopfhochzeitpending();
    for (int v = 1; v <= kDkPlayers; ++v) {
        int32_t* row = st.partei_evt[v];
        std::copy(std::begin(st.partei_evt[0]), std::end(st.partei_evt[0]), row);
        st.parteiflag[v] = st.parteiflag[0];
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

void doppelkopfparteireveal(int seat, int code) {
    CheckSeat(seat);
    DoppelkopfState& st = DoppelkopfSt();
    for (int v = 0; v <= kDkPlayers; ++v) {
        int32_t* row = st.partei_evt[v];
        row[seat] = code;
        row[seat + 4] = code;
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
            CheckSeat(seat);
            if (doppelkopfnormalgame() && IsCard(st.stichkarten[seat], rkQueen, suClubs)) {
                doppelkopfparteireveal(seat, dkpRe);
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
    if (!ValidSeat(seat) || viewer < 0 || viewer > kDkPlayers)
        throw ERangeError();
    return DoppelkopfSt().partei_evt[viewer][seat];
}

namespace doppelkopf {
int parteievt(int seat, int viewer) {
    if (!ValidSeat(seat) || viewer < 0 || viewer > kDkPlayers) {
        Alarm("ACHTUNG! doppelkopf.parteievt: Bereichsfehler spinr,viewnr: " + std::to_string(seat) + "," +
              std::to_string(viewer));
        // Out of range nothing is known: the seat counts as unknown.
        return dkpUnknown;
    }
    const int32_t* row = DoppelkopfSt().partei_evt[viewer];
    return row[seat] == dkpUnknown ? row[seat + 4] : row[seat];
}
}  // namespace doppelkopf

bool doppelkopfiskontra(int seat) {
    CheckSeat(seat);
    const DoppelkopfState& st = DoppelkopfSt();
    if (Solo())
        return seat != st.solospieler;
    return !HoldsClubQueen(seat) && st.partei_evt[0][seat] != dkpRe;
}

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

namespace doppelkopf {
void RegisterRules() {
    GameEntries(gtDoppelkopf).IsTrump = &DoppelkopfIsTrump;
}
}  // namespace doppelkopf
