// The card word and the three hand records with the family of plain operations every game
// uses on them. Hands are fixed arrays so that the operations never allocate: the computer
// players call them many thousand times per move.
//
// Naming: "Karte" is German for card, and `k` in a name stands for it (`handaddk`: add a card to
// a hand, `ksame`: same card); "anz" (Anzahl) is a count. A suffix 64 or 25 names the operation on
// the 64- or 25-card record.
#ifndef ZZ_CORE_CARDS_H
#define ZZ_CORE_CARDS_H

#include <cstddef>
#include <cstdint>
#include <string>

// Rank codes of the card word.
enum : uint8_t {
    rkSeven = 1,
    rkEight = 2,
    rkNine = 3,
    rkJack = 4,
    rkQueen = 5,
    rkKing = 6,
    rkTen = 7,
    rkAce = 8,
    rkTwo = 9,
    rkThree = 10,
    rkFour = 11,
    rkFive = 12,
    rkSix = 13,
    rkJoker = 14,
};

// Suit codes; in suit queries 6 stands for the trumps of the current game.
enum : uint8_t { suClubs = 1, suSpades = 2, suHearts = 3, suDiamonds = 4, suTrumps = 6 };

// "Karte" (card): rank byte, suit byte and the position number `hi` that tells copies of one card
// apart (0 = not numbered). Equality compares all three ("exact").
struct TKarte {
    uint8_t rank = 0;
    uint8_t suit = 0;
    uint16_t hi = 0;
    friend bool operator==(const TKarte&, const TKarte&) = default;
};

// The compact two-byte card of THand25 (no `hi`).
struct TKarte16 {
    uint8_t rank = 0;
    uint8_t suit = 0;
    friend bool operator==(const TKarte16&, const TKarte16&) = default;
};

constexpr int kHandSize = 166;
constexpr int kHand64Size = 64;
constexpr int kHand25Size = 25;

// Sizes of the stored forms; saved games hold these blocks byte for byte.
constexpr size_t kHandBytes = 794;
constexpr size_t kHand64Bytes = 260;
constexpr size_t kHand25Bytes = 52;

// The common hand: hands, selections, meld lists, stocks. Positions above `anz` are stale.
struct THand {
    TKarte cards[kHandSize];  // position i is cards[i - 1]
    int16_t anz = 0;          // "Anzahl": the number of cards
    uint8_t gameBytes[88] = {};  // carried for the games; no hand operation reads them
    uint8_t owner = 0;           // the seat owning the cards when this is a meld group's list
    uint8_t gameBytes2[15] = {};
    uint8_t seatBytes[6] = {};       // per seat 1..6
    uint8_t seatTriples[6][3] = {};  // per seat 1..6, three each

    // 1-based checked access (ERangeError outside 1..166).
    TKarte& k(int i);
    const TKarte& k(int i) const;
};

struct THand64 {
    TKarte cards[kHand64Size];
    int16_t anz = 0;
    uint8_t owner = 0;
    uint8_t spare = 0;
    TKarte& k(int i);
    const TKarte& k(int i) const;
};

// The compact form of the Schnapsen search.
struct THand25 {
    TKarte16 cards[kHand25Size];
    int8_t anz = 0;
    uint8_t owner = 0;
    TKarte16& k(int i);
    const TKarte16& k(int i) const;
};

// --- Hooks installed by the subsystems above ----------------------------------------------------
struct TCardRules {
    // The controller's current game type; unset: 0.
    int (*GameType)() = nullptr;
    // The current game's trump test; unset: no card is a trump, suits are plain.
    bool (*IsTrump)(TKarte card) = nullptr;
};
TCardRules& CardRules();
int CurrentGameType();
// "ist Trumpf": is the card a trump of the current game.
bool istrumpf(TKarte card);

// Shows a notice that does not wait for an answer; set by the shell. Unset: the protocol log
// alone carries the message.
extern void (*CardNoticeHook)(const std::string& text);

// A fault of the card tools: written to the protocol log and shown as a notice. It never opens a
// modal box, because the nested frames of one would re-enter the game in the middle of the
// operation that found the fault.
void CardToolMessage(const std::string& text);

// The overflow message of every append.
std::string HandOverflowText();

// --- Card words ---------------------------------------------------------------------------------
// makek: make a card; kfrom16/kto16: convert to and from the two-byte card; kvalid: rank and suit
// in range; swapk: swap two cards.
TKarte makek(int rank, int suit);
TKarte kfrom16(TKarte16 card);
TKarte16 kto16(TKarte card);
bool kvalid(TKarte card);
void swapk(TKarte& a, TKarte& b);
// The 32-bit word: rank in bits 0-7, suit in 8-15, `hi` in 16-31.
uint32_t kword(TKarte card);
TKarte kfromword(uint32_t word);
// Same card: rank and suit.
inline bool ksame(TKarte a, TKarte b) {
    return a.rank == b.rank && a.suit == b.suit;
}

// --- Clearing and setting -----------------------------------------------------------------------
void handclear(THand& h);
void handreset(THand& h);
void handreset64(THand64& h);
void handreset25(THand25& h);
void handclear64(THand64& h);
void handsetone(TKarte card, THand& h);

// --- Adding (a full record drops the card and reports it) --------------------------------------
void handaddk(THand& h, TKarte card);
void handaddk64(THand64& h, TKarte card);
void handaddk25(THand25& h, TKarte card);
void handaddk25s(THand25& h, TKarte16 card);
// Inserts at p (1..anz+1); later cards move up. A full hand or a position outside the range
// leaves the hand as it was and reports it.
void handinsertk(THand& h, TKarte card, int p);
void handappendall(THand& h, const THand& g);
void handappendall64(THand64& h, const THand64& g);
// Block append; what does not fit is dropped and reported once.
void handconcat64(THand64& h, const THand64& g);
// r := h with every card of g appended.
void handmerge(const THand& h, const THand& g, THand& r);

// --- Removing -----------------------------------------------------------------------------------
// Removes and returns the card at i; an index outside 1..anz is refused (card word 0).
TKarte handdelat(THand& h, int i);
TKarte handdelat64(THand64& h, int i);
TKarte16 handdelat25(THand25& h, int i);
void handremovefirst(THand& h, TKarte card);
void handremovefirst64(THand64& h, TKarte card);
void handremovefirst25(THand25& h, TKarte16 card);
void handremovek(THand& h, TKarte card);
void handremoveall(THand& h, const THand& g);
void handsubtract(THand& h, const THand& g);
void handremoverank(THand& h, int rank);
// Removes and returns a uniformly drawn card; card word 0 for an empty hand.
TKarte handdrawrandom(THand& h);

// --- Finding and asking -------------------------------------------------------------------------
int handfindk(const THand& h, TKarte card);
int handfindk64(const THand64& h, TKarte card);
int handfindkpref(const THand& h, TKarte card, TKarte preferred);
int handfindklast(const THand& h, TKarte card);
int handfindrank(const THand& h, int rank);
bool handhask(const THand& h, TKarte card);
bool handhask64(const THand64& h, TKarte card);
bool handhaskexact(const THand& h, TKarte card);
bool handhasrank(const THand& h, int rank);
bool handhasrank64(const THand64& h, int rank);
int handcountk(const THand& h, TKarte card);
int handcountk2(const THand& h, TKarte card);  // the same as handcountk
int handcountrank(const THand& h, int rank);
int handcountrank64(const THand64& h, int rank);
int handcountrank64val(THand64 h, int rank);

// --- Reordering and numbering -------------------------------------------------------------------
void handrenumber(THand& h);
void handshuffle(THand& h);
// Numbers the destination's cards by their positions in the source.
void xassignfromto(const THand& source, THand& destination);

// --- Converters ---------------------------------------------------------------------------------
void handto64(const THand& h, THand64& r);
void handfrom64(const THand64& h, THand& r);
void handto25(const THand& h, THand25& r);
void handfrom25(const THand25& h, THand& r);

// --- Stored forms: fixed little-endian layouts --------------------------------------------------
void WriteHand(const THand& h, uint8_t* out);      // 794 bytes
void WriteHand64(const THand64& h, uint8_t* out);  // 260 bytes
void WriteHand25(const THand25& h, uint8_t* out);  // 52 bytes
// A block that is too short or holds an impossible count is refused with a log line; the record
// is then left as it was.
bool ReadHand(const uint8_t* data, size_t size, THand& h);
bool ReadHand64(const uint8_t* data, size_t size, THand64& h);
bool ReadHand25(const uint8_t* data, size_t size, THand25& h);

#endif
