// The codecs of network play: card lists and pile texts, seat numbering, the game id and the
// position of a card in the sorted hand.
#include <algorithm>
#include <cstdio>

#include "core/cardsort.h"
#include "core/controller.h"
#include "core/pile.h"
#include "net/netglue.h"
#include "net/netz.h"

namespace {

std::string Count3(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}

// The count at the front of a card-list or pile text; -1 when the text does not start with one.
int LeadingCount(const std::string& text) {
    if (text.size() < 3)
        return -1;
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        if (text[static_cast<size_t>(i)] < '0' || text[static_cast<size_t>(i)] > '9')
            return -1;
        n = n * 10 + (text[static_cast<size_t>(i)] - '0');
    }
    return n;
}

bool CardCode(unsigned char code, uint8_t& rank, uint8_t& suit) {
    rank = static_cast<uint8_t>(code % 15);
    suit = static_cast<uint8_t>(code / 15);
    return rank >= 1 && rank <= 14 && suit >= 1 && suit <= 4;
}

int Wrap(int seat, int players) {
    if (players < 1)
        return seat;
    if (seat < 1)
        return seat + players;
    if (seat > players)
        return seat - players;
    return seat;
}

}  // namespace

std::string EncodeCardList(const THand& hand) {
    const int n = std::max<int>(0, std::min<int>(hand.anz, kHandSize));
    std::string s = Count3(n);
    for (int i = 1; i <= n; ++i) {
        const TKarte& k = hand.k(i);
        s += static_cast<char>(k.suit * 15 + k.rank);
        s += static_cast<char>(k.hi & 0xFF);
    }
    return s;
}

bool DecodeCardList(const std::string& text, THand& hand) {
    // A set cut short by the record's text field, or one that is no set at all, is no move.
    const int n = LeadingCount(text);
    if (n < 0 || n > kHandSize || text.size() < 3 + 2 * static_cast<size_t>(n))
        return false;
    THand h;
    for (int i = 1; i <= n; ++i) {
        const size_t at = 3 + 2 * static_cast<size_t>(i - 1);
        TKarte& k = h.k(i);
        // A card the game's deck does not hold cannot be in anybody's hand.
        if (!CardCode(static_cast<unsigned char>(text[at]), k.rank, k.suit) || !NetDeckHolds(k))
            return false;
        k.hi = static_cast<unsigned char>(text[at + 1]);
    }
    h.anz = static_cast<int16_t>(n);
    for (int i = 1; i <= n; ++i)
        hand.k(i) = h.k(i);
    hand.anz = h.anz;
    return true;
}

std::string PileText(const TSpieler& pile) {
    const int n = std::max(0, std::min(pile.anzahl, kPileSlots));
    std::string s = Count3(n);
    for (int i = 1; i <= n; ++i) {
        const TKarte& k = pile.slot(i).karte;
        s += static_cast<char>(k.suit * 15 + k.rank);
    }
    return s;
}

bool LoadPileText(TSpieler& pile, const std::string& text) {
    const int n = LeadingCount(text);
    if (n < 0 || n > kPileSlots || text.size() < 3 + static_cast<size_t>(n))
        return false;
    for (int i = 1; i <= n; ++i) {
        uint8_t rank = 0, suit = 0;
        if (!CardCode(static_cast<unsigned char>(text[2 + static_cast<size_t>(i)]), rank, suit))
            return false;
    }
    pile.anzahl = n;
    for (int i = 1; i <= n; ++i) {
        TKarte& k = pile.slot(i).karte;
        CardCode(static_cast<unsigned char>(text[2 + static_cast<size_t>(i)]), k.rank, k.suit);
    }
    return true;
}

int NetToLocalSeatFor(int netSeat, int own, int players) {
    return Wrap(netSeat - own + 1, players);
}

int LocalToNetSeatFor(int localSeat, int own, int players) {
    return Wrap(localSeat + own - 1, players);
}

namespace {
bool SessionOpen() {
    const TNetz* n = Netz();
    return n && (n->isHost || n->isClient || n->offline);
}
}  // namespace

int NetToLocalSeat(int netSeat) {
    if (!SessionOpen())
        return netSeat;
    return NetToLocalSeatFor(netSeat, Netz()->ownSeat, cg.seatCount);
}

int LocalToNetSeat(int localSeat) {
    if (!SessionOpen())
        return localSeat;
    return LocalToNetSeatFor(localSeat, Netz()->ownSeat, cg.seatCount);
}

void NetSortHand(THand& hand) {
    // The card order may rank different cards alike; a first pass by suit and rank makes the
    // result the same on every machine, whatever order the hand's slots had there.
    const int n = std::clamp<int>(hand.anz, 0, kHandSize);
    std::stable_sort(hand.cards, hand.cards + n,
                     [](const TKarte& a, const TKarte& b) { return a.suit * 15 + a.rank < b.suit * 15 + b.rank; });
    SortCards(hand, 1, 0, 0);
}

int SortedCardPosition(const THand& hand, int b) {
    if (b < 1 || b > hand.anz)
        return b;
    THand sorted = hand;
    NetSortHand(sorted);
    const TKarte& card = hand.k(b);
    for (int i = 1; i <= sorted.anz; ++i)
        if (sorted.k(i) == card)
            return i;
    return b;
}

std::string GetGameIdFor(int gameType) {
    std::string name = gameType >= 0 && gameType <= 18 ? GameNames().internal[gameType] : std::string();
    name = name.substr(0, 5);
    while (name.size() < 5)
        name += 'a';
    return name;
}

std::string GetGameId() {
    // The game as the menu shows it: a variant played as another type keeps its own id.
    const int shown = PlayedAsType(cg.gs.optionsGameType) == cg.gameType ? cg.gs.optionsGameType : cg.gameType;
    return GetGameIdFor(shown);
}
