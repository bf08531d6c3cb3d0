#include <algorithm>
#include <cstdlib>

#include "core/cardnames.h"
#include "core/cardsort.h"
#include "core/controller.h"
#include "framework/qlxerrors.h"
#include "games/trick/schafkopf.h"
#include "games/trick/schnapsen.h"

namespace {

bool ValidCard(TKarte c) {
    return c.suit >= 1 && c.suit <= 4 && c.rank >= 1 && c.rank <= 14;
}

void CheckSeat(int seat) {
    if (seat < 1 || seat > kSkfPlayers)
        throw ERangeError();
}

// The ranks in the order trumps and plain suits take their places, strongest first. Bettel puts
// the Zehn between Unter and 9, as it ranks in a game without trumps.
constexpr int kTrumpRankOrder[8] = {rkAce, rkTen, rkKing, rkQueen, rkJack, rkNine, rkEight, rkSeven};
constexpr int kBettelRankOrder[8] = {rkAce, rkKing, rkQueen, rkJack, rkTen, rkNine, rkEight, rkSeven};

}  // namespace

SchafkopfState& SchafkopfSt() {
    static SchafkopfState state;
    return state;
}

TSchafkopfServices& SchafkopfServices() {
    static TSchafkopfServices services;
    return services;
}

int32_t SchafkopfGameChoice::Word() const {
    return static_cast<int32_t>(static_cast<uint32_t>(type) | static_cast<uint32_t>(suit) << 8 |
                                static_cast<uint32_t>(spare) << 16 | static_cast<uint32_t>(tout) << 24);
}

bool SchafkopfIsTrump(TKarte card) {
    return schafkopftrumpf(card);
}

namespace schafkopf {
void RegisterRules() {
    GameEntries(gtSchafkopf).IsTrump = &SchafkopfIsTrump;
    RegisterMatch();
}
}  // namespace schafkopf

// --- Game choices and names --------------------------------------------------------------------
void schafkopfgetgame(SchafkopfGameChoice& out) {
    out = SchafkopfSt().current;
}

bool schafkopfisbettelorramsch() {
    const int g = SchafkopfSt().current.type;
    return g == skgBettel || g == skgRamsch;
}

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
    switch (c.type) {
        case skgSie:
            return 13;
        case skgFarbsolo:
            return c.tout ? 12 : 7;
        case skgWenz:
            return c.tout ? 11 : 6;
        case skgGeier:
            return c.tout ? 10 : 5;
        case skgFarbwenz:
            return c.tout ? 9 : 4;
        case skgFarbgeier:
            return c.tout ? 8 : 3;
        case skgBettel:
            return 2;
        case skgRufspiel:
            return 1;
        default:
            return 0;
    }
}

// --- Trumps and card order ---------------------------------------------------------------------
bool schafkopftrumpf(TKarte card) {
    return handhask(SchafkopfSt().trumps, card);
}

void schafkopfbuildtrumps() {
    SchafkopfState& st = SchafkopfSt();
    const int g = st.current.type;
    const int s = st.current.suit;
    const bool ober = !(g == skgWenz || g == skgFarbwenz || g == skgBettel || g > 9);
    const bool unter = g == skgNone || g == skgSie || g == skgFarbsolo || g == skgWenz || g == skgFarbwenz ||
                       g == skgRufspiel || g == skgRamsch;
    const bool suitTrump = (g == skgFarbsolo || g == skgFarbwenz || g == skgFarbgeier) && s >= 1 && s <= 4;
    const bool herzTrump = g == skgNone || g == skgRufspiel || g == skgRamsch;
    auto isTrumpSuit = [&](int suit) { return (suitTrump && suit == s) || (herzTrump && suit == suHearts); };

    THand& trumps = st.trumps;
    handclear(trumps);
    CardOrderTable = TCardOrderTable();
    int counter = 33;
    auto place = [&](int rank, int suit, bool trump) {
        CardOrderTable.at(suit, rank) = --counter;
        if (trump)
            handaddk(trumps, makek(rank, suit));
    };
    if (ober)
        for (int suit = 1; suit <= 4; ++suit)
            place(rkQueen, suit, true);
    if (unter)
        for (int suit = 1; suit <= 4; ++suit)
            place(rkJack, suit, true);
    for (int rank : kTrumpRankOrder) {
        if ((rank == rkJack && unter) || (rank == rkQueen && ober))
            continue;
        for (int suit = 1; suit <= 4; ++suit)
            if (isTrumpSuit(suit))
                place(rank, suit, true);
    }
    const int* order = g == skgBettel ? kBettelRankOrder : kTrumpRankOrder;
    for (int suit = 1; suit <= 4; ++suit)
        for (int i = 0; i < 8; ++i)
            if (!handhask(trumps, makek(order[i], suit)))
                place(order[i], suit, false);
}

// --- Tricks ------------------------------------------------------------------------------------
bool schafkopfbeats(TKarte card, TKarte best) {
    if (!ValidCard(card) || !ValidCard(best))
        throw ERangeError();
    if (schafkopftrumpf(best))
        return prlwert(card) > prlwert(best);
    if (schafkopftrumpf(card))
        return true;
    return card.suit == best.suit && prlwert(card) > prlwert(best);
}

int schafkopftrickwinner(const THand& trick) {
    if (trick.anz < 1)
        throw ERangeError();
    int bestPos = 1;
    for (int i = 2; i <= trick.anz; ++i)
        if (schafkopfbeats(trick.k(i), trick.k(bestPos)))
            bestPos = i;
    return schafkopfseatnext(trick.k(1).hi, bestPos - 1);
}

TKarte schafkopfbestcard(const THand& hand) {
    TKarte best = hand.cards[0];
    for (int i = 2; i <= hand.anz; ++i)
        if (schafkopfbeats(hand.k(i), best))
            best = hand.k(i);
    return best;
}

TKarte schafkopfleadcard() {
    const SchafkopfState& st = SchafkopfSt();
    if (st.trickPos <= 1 || st.trick.anz < 1)
        return TKarte{};
    return st.trick.k(1);
}

bool schafkopffollows(TKarte card, TKarte lead) {
    if (lead.rank <= 0)
        return true;
    if (schafkopftrumpf(lead))
        return schafkopftrumpf(card);
    return card.suit == lead.suit && !schafkopftrumpf(card);
}

bool schafkopffollowslead(TKarte card) {
    return schafkopffollows(card, schafkopfleadcard());
}

// A card's Augen (card points) are Schnapsen's: Ass 11, Zehn 10, König 4, Ober 3, Unter 2.
int schafkopfcardaugen(TKarte card) {
    return SchnapsenCardPoints(card.rank);
}

int schafkopfaugen(const THand& hand) {
    return SchnapsenHandPoints(hand);
}

int schafkopfmaxprlwert(const THand& hand) {
    int best = 0;
    for (int i = 1; i <= hand.anz; ++i)
        if (ValidCard(hand.k(i)) && prlwert(hand.k(i)) > best)
            best = prlwert(hand.k(i));
    return best;
}

// --- The cards a seat may play ------------------------------------------------------------------
void schafkopfplayable(THand& out) {
    SchafkopfState& st = SchafkopfSt();
    const int seat = cg.gs.akspieler;
    CheckSeat(seat);
    TSpieler& pile = TablePile(seat);
    SortSeatCards(pile, 1, 0, 0);
    handsyncfromcards(pile);
    const THand& hand = pile.hand;
    handclear(out);
    const bool ruf = st.current.type == skgRufspiel;
    const TKarte calledAce = makek(rkAce, st.current.suit);
    auto calledSuit = [&](TKarte c) { return c.suit == st.current.suit && !schafkopftrumpf(c); };
    const TKarte lead = schafkopfleadcard();
    if (lead.rank <= 0) {
        int inCalledSuit = 0;
        for (int i = 1; i <= hand.anz; ++i)
            inCalledSuit += calledSuit(hand.k(i)) ? 1 : 0;
        // The holder of the called ace may not lead a low card of its suit to escape it, unless he
        // has four cards of it and can run the suit.
        const bool restricted = ruf && handhask(hand, calledAce) && inCalledSuit <= 3;
        for (int i = 1; i <= hand.anz; ++i) {
            const TKarte c = hand.k(i);
            if (!restricted || !calledSuit(c) || ksame(c, calledAce))
                handaddk(out, c);
        }
        st.playable = out;
        return;
    }
    bool calledAceFollows = false;
    for (int i = 1; i <= hand.anz; ++i) {
        const TKarte c = hand.k(i);
        if (schafkopffollows(c, lead)) {
            handaddk(out, c);
            calledAceFollows = calledAceFollows || (ruf && ksame(c, calledAce));
        }
    }
    if (out.anz == 0) {
        out = hand;
        // Not following, the holder keeps the called ace back while its suit has not been led
        // and any other card is left: the ace must not be thrown away on another trick.
        if (ruf && !st.calledSuitLed && handhask(hand, calledAce) && out.anz > 1) {
            handclear(out);
            for (int i = 1; i <= hand.anz; ++i)
                if (!ksame(hand.k(i), calledAce))
                    handaddk(out, hand.k(i));
        }
    } else if (calledAceFollows) {
        // The called suit led: its ace must be played.
        THand aces;
        for (int i = 1; i <= out.anz; ++i)
            if (out.k(i).rank == rkAce)
                handaddk(aces, out.k(i));
        out = aces;
    }
    st.playable = out;
}

bool schafkopfcanplay(TKarte card) {
    return handhask(SchafkopfSt().playable, card);
}

// --- Seats -------------------------------------------------------------------------------------
int schafkopfseatnext(int seat, int n) {
    if (seat == -1)
        seat = cg.gs.akspieler;
    CheckSeat(seat);
    return ((seat - 1 + n) % kSkfPlayers + kSkfPlayers) % kSkfPlayers + 1;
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
    for (int suit = 1; suit <= 4; ++suit)
        if (!handhask(hand, makek(rkQueen, suit)) || !handhask(hand, makek(rkJack, suit)))
            return false;
    return true;
}

// --- Setting the game --------------------------------------------------------------------------
namespace {
void SeatHand(int seat, THand& out) {
    TSpieler& pile = TablePile(seat);
    handsyncfromcards(pile);
    out = pile.hand;
}
}  // namespace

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
        for (int seat = 1; seat <= kSkfPlayers; ++seat)
            if (handhask(hands[seat - 1], makek(rkAce, bid.suit)))
                st.partner = seat;
    // The order of the game decides which trumps run from the top, so it is built before counting.
    // Only trumps run: a party holding every trump does not count its plain suits' cards on top.
    schafkopfbuildtrumps();
    auto runs = [](TKarte c) { return ValidCard(c) && schafkopftrumpf(c); };
    for (int seat = 1; seat <= kSkfPlayers; ++seat) {
        const bool withPartner = seat == st.announcer && st.partner > 0 && st.partner != seat;
        int othersBest = 0;
        for (int other = 1; other <= kSkfPlayers; ++other)
            if (other != seat && !(withPartner && other == st.partner)) {
                const THand& h = hands[other - 1];
                for (int i = 1; i <= h.anz; ++i)
                    if (runs(h.k(i)))
                        othersBest = std::max(othersBest, prlwert(h.k(i)));
            }
        int count = 0;
        auto countHand = [&](const THand& h) {
            for (int i = 1; i <= h.anz; ++i)
                if (runs(h.k(i)) && prlwert(h.k(i)) > othersBest)
                    ++count;
        };
        countHand(hands[seat - 1]);
        if (withPartner)
            countHand(hands[st.partner - 1]);
        st.laufende[seat - 1] = count;
    }
    TSpieler& deck = TablePile(kSkfDeck);
    SortSeatCards(deck, 1, 0, 0);
}

// --- Options -----------------------------------------------------------------------------------
int schafkopfparselimit(const std::string& text) {
    if (text == "Keine Grenze")
        return kSkfNoDealLimit;
    const size_t blank = text.rfind(' ');
    if (blank == std::string::npos)
        return kSkfNoDealLimit;
    const std::string number = text.substr(0, blank);
    char* end = nullptr;
    const long v = std::strtol(number.c_str(), &end, 10);
    if (end == number.c_str() || *end != '\0' || v < 0 || v > kSkfNoDealLimit)
        return kSkfNoDealLimit;
    return static_cast<int>(v);
}
