/*
 * Answers the table's questions about the game in play by copying the shared record and the global
 * card order into plain values and passing them to the functions of the schafkopf namespace. The
 * link between the two sides is schafkopfbuildtrumps: it turns the current game into a card order
 * and a trump list, which trump tests, trick comparisons and playable cards then read. It
 * therefore has to run after each change of the current game. schafkopfsetgame does this when a
 * bid becomes the game, and also fills in the partner and the Laufende.
 */
#include <algorithm>
#include <cstdlib>

#include "core/cardnames.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "framework/qlxerrors.h"
#include "games/trick/schafkopf.h"

namespace {

// The order tables are indexed with suit - 1 and rank - 1, so a card outside 1..4 and 1..14 would
// reach beyond them.
bool ValidCard(TKarte c) {
    return c.suit >= 1 && c.suit <= 4 && c.rank >= 1 && c.rank <= 14;
}

void CheckSeat(int seat) {
    if (seat < 1 || seat > kSkfPlayers)
        throw ERangeError();
}

// The order the table plays by now, for the rule book: the card order every sort reads and the
// record's trump list, both set by schafkopfbuildtrumps.
schafkopf::TCardOrder OrderNow() {
    schafkopf::TCardOrder order;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 14; ++rank)
            order.place[suit - 1][rank - 1] = CardOrderTable.at(suit, rank);
    const THand& trumps = SchafkopfSt().trumps;
    for (int i = 1; i <= trumps.anz; ++i)
        if (ValidCard(trumps.k(i)))
            order.trump[trumps.k(i).suit - 1][trumps.k(i).rank - 1] = true;
    return order;
}

// The tout field becomes a plain yes or no, and spare is not carried over.
schafkopf::TGame RulesGame(const SchafkopfGameChoice& c) {
    schafkopf::TGame g;
    g.type = c.type;
    g.suit = c.suit;
    g.tout = c.tout != 0;
    return g;
}

}  // namespace

schafkopf::TGame SchafkopfRulesGame(const SchafkopfGameChoice& choice) {
    return RulesGame(choice);
}

schafkopf::TCardOrder SchafkopfOrderNow() {
    return OrderNow();
}

// The record is built on the first call and shared by reference, so a change made by one caller is
// seen by all the others.
SchafkopfState& SchafkopfSt() {
    static SchafkopfState state;
    return state;
}

TSchafkopfServices& SchafkopfServices() {
    static TSchafkopfServices services;
    return services;
}

// Packs type, suit, spare and tout into one word, from the lowest byte to the highest: type 2,
// suit 3, spare 0 and tout 1 give 0x01000302. The fields are widened to unsigned before the shift
// so that tout << 24 cannot run into a sign bit.
int32_t SchafkopfGameChoice::Word() const {
    return static_cast<int32_t>(static_cast<uint32_t>(type) | static_cast<uint32_t>(suit) << 8 |
                                static_cast<uint32_t>(spare) << 16 | static_cast<uint32_t>(tout) << 24);
}

bool SchafkopfIsTrump(TKarte card) {
    return schafkopftrumpf(card);
}

// --- Game choices and names --------------------------------------------------------------------
void schafkopfgetgame(SchafkopfGameChoice& out) {
    out = SchafkopfSt().current;
}

bool schafkopfisbettelorramsch() {
    const int g = SchafkopfSt().current.type;
    return g == skgBettel || g == skgRamsch;
}

// A type outside 0..9 gives "Fehler". The second table drops the "Farb" prefix because the caller
// puts the suit name in front.
void schafkopfgametypename(int type, bool withSuit, std::string& out) {
    static const char* const kPlain[10] = {"Fehler",   "Sie",       "Farbsolo", "Wenz",     "Geier",
                                           "Farbwenz", "Farbgeier", "Bettel",   "Rufspiel", "Ramsch"};
    static const char* const kWithSuit[10] = {"",     "Sie",   "Solo",   "Wenz",     "Geier",
                                              "Wenz", "Geier", "Bettel", "Rufspiel", "Ramsch"};
    if (type < 0 || type > 9)
        out = "Fehler";
    else
        out = withSuit ? kWithSuit[type] : kPlain[type];
}

void schafkopfsuitname(int suit, std::string& out) {
    out = CardNameTables().Suit(DeckStyle(), suit);
}

void schafkopfgamename(const SchafkopfGameChoice& choice, std::string& out) {
    const int t = choice.type;
    if (t == skgSie || t == skgWenz || t == skgGeier || t == skgBettel || t == skgRamsch) {
        schafkopfgametypename(t, false, out);
    } else {
        std::string suit, name;
        schafkopfsuitname(choice.suit, suit);
        schafkopfgametypename(t, true, name);
        out = suit + "-" + name;
    }
    if (choice.tout)
        out += "-Tout";
}

int schafkopfgamerank(const SchafkopfGameChoice& c) {
    return schafkopf::GameRank(RulesGame(c));
}

// --- Trumps and card order ---------------------------------------------------------------------
bool schafkopftrumpf(TKarte card) {
    // Only the stored list counts, so the answer belongs to the game for which the trumps were
    // last built.
    return handhask(SchafkopfSt().trumps, card);
}

void schafkopfbuildtrumps() {
    SchafkopfState& st = SchafkopfSt();
    const schafkopf::TCardOrder order = schafkopf::GameOrder(st.current.type, st.current.suit);
    // The table sorts and compares by the global card order; the record keeps the trump list.
    CardOrderTable = TCardOrderTable();
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 1; rank <= 14; ++rank)
            CardOrderTable.at(suit, rank) = order.place[suit - 1][rank - 1];
    const THand trumps = schafkopf::TrumpList(order);
    // The old list has to be emptied first, or the trumps of the previous game would stay trumps.
    handclear(st.trumps);
    for (int i = 1; i <= trumps.anz; ++i)
        handaddk(st.trumps, trumps.k(i));
}

// --- Tricks ------------------------------------------------------------------------------------
bool schafkopfbeats(TKarte card, TKarte best) {
    return schafkopf::Beats(OrderNow(), card, best);
}

int schafkopftrickwinner(const THand& trick) {
    return schafkopf::TrickWinner(OrderNow(), trick);
}

TKarte schafkopfbestcard(const THand& hand) {
    return schafkopf::BestCard(OrderNow(), hand);
}

TKarte schafkopfleadcard() {
    const SchafkopfState& st = SchafkopfSt();
    // A default card stands for "no lead": either the seat on turn opens the trick or the trick
    // holds no card yet.
    if (st.trickPos <= 1 || st.trick.anz < 1)
        return TKarte{};
    return st.trick.k(1);
}

bool schafkopffollows(TKarte card, TKarte lead) {
    return schafkopf::Follows(OrderNow(), card, lead);
}

bool schafkopffollowslead(TKarte card) {
    return schafkopffollows(card, schafkopfleadcard());
}

int schafkopfcardaugen(TKarte card) {
    return schafkopf::CardAugen(card);
}

int schafkopfaugen(const THand& hand) {
    return schafkopf::Augen(hand);
}

int schafkopfmaxprlwert(const THand& hand) {
    return schafkopf::HighestPlace(OrderNow(), hand);
}

// --- The cards a seat may play ------------------------------------------------------------------
void schafkopfplayable(THand& out) {
    // Works for the seat on turn and throws ERangeError when that is not a player's seat. The
    // result goes to the caller and into the record.
    SchafkopfState& st = SchafkopfSt();
    const int seat = cg.gs.akspieler;
    CheckSeat(seat);
    TSpieler& pile = TablePile(seat);
    // The hand list is brought up to date with the pile's cards before it is read.
    handsyncfromcards(pile);
    schafkopf::TPlayContext context;
    context.game = RulesGame(st.current);
    context.calledSuitLed = st.calledSuitLed != 0;
    out = schafkopf::PlayableCards(OrderNow(), context, pile.hand, schafkopfleadcard());
    st.playable = out;
}

// Looks only at the list left by the last schafkopfplayable call, so that call must have been made
// for the present turn.
bool schafkopfcanplay(TKarte card) {
    return handhask(SchafkopfSt().playable, card);
}

// --- Seats -------------------------------------------------------------------------------------
int schafkopfseatnext(int seat, int n) {
    // Seat -1 stands for the seat on turn; schafkopfseatprev accepts it too, since it comes
    // through here with a negative count.
    if (seat == -1)
        seat = cg.gs.akspieler;
    return schafkopf::SeatAfter(seat, n);
}

int schafkopfseatprev(int seat, int n) {
    return schafkopfseatnext(seat, -n);
}

int schafkopfcardsinhands() {
    int n = 0;
    for (int seat = 1; seat <= kSkfPlayers; ++seat)
        n += TablePile(seat).anzahl;
    return n;
}

bool schafkopfhassie(const THand& hand) {
    return schafkopf::HasSie(hand);
}

// --- Setting the game --------------------------------------------------------------------------
namespace {
void SeatHand(int seat, THand& out) {
    TSpieler& pile = TablePile(seat);
    handsyncfromcards(pile);
    out = pile.hand;
}
}  // namespace

// Expects highestBidder to be set already, because announcer and lone player are both taken from
// it. Partner stays 0 unless the game is a Rufspiel, where the holder of the called ace is looked
// up in the hands.
void schafkopfsetgame(const SchafkopfGameChoice& bid) {
    SchafkopfState& st = SchafkopfSt();
    st.current = bid;
    st.announcer = st.highestBidder;
    st.lonePlayer = st.highestBidder;
    st.partner = 0;
    THand hands[kSkfPlayers];
    for (int seat = 1; seat <= kSkfPlayers; ++seat)
        SeatHand(seat, hands[seat - 1]);
    if (bid.type == skgRufspiel)
        st.partner = schafkopf::CalledAceHolder(hands, bid.suit);
    // The order of the game decides which trumps run from the top, so it is built before counting.
    schafkopfbuildtrumps();
    schafkopf::CountLaufende(OrderNow(), hands, st.announcer, st.partner, st.laufende);
    // The sort reads the global card order, so it has to follow the building of the trumps.
    TSpieler& deck = TablePile(kSkfDeck);
    SortSeatCards(deck, 1, 0, 0);
}

// --- Options -----------------------------------------------------------------------------------
int schafkopfparselimit(const std::string& text) {
    if (text == "Keine Grenze")
        return kSkfNoDealLimit;
    // The number is all the text before the last blank, so "20 Spiele" gives 20, while "20" alone
    // has no blank and counts as no limit.
    const size_t blank = text.rfind(' ');
    if (blank == std::string::npos)
        return kSkfNoDealLimit;
    const std::string number = text.substr(0, blank);
    char* end = nullptr;
    const long v = std::strtol(number.c_str(), &end, 10);
    // No digits, stray characters after the digits, a negative value or one above the limit all
    // mean no limit. A number too long for strtol comes back as the largest long and gives the
    // same result.
    if (end == number.c_str() || *end != '\0' || v < 0 || v > kSkfNoDealLimit)
        return kSkfNoDealLimit;
    return static_cast<int>(v);
}
