// The meld groups of the rummy games. Every laid-out card lies in the meld pile of the table
// (pile 12); this container records which of its cards form which group and in which order, who
// opened each group, and the lay that is under way while its cards fly in. It also places the
// groups and their cards on the table. The games' own meld tests reach it through hooks, because
// the core may not include the games.
#ifndef ZZ_CORE_K12_H
#define ZZ_CORE_K12_H

#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/cards.h"
#include "core/parray.h"

constexpr int kK12Groups = 60;
constexpr int kK12NearGroups = 20;  // groups 1..20: seat 1's side; 21..60 the others
constexpr int kK12FarGroups = 40;
constexpr int kK12GroupCards = 64;
constexpr int kMeldPile = 12;
// The number a Rommé lay gives the hand card that takes a joker's place in the new content.
constexpr uint16_t kJokerExchangeMark = 444;
// A group of this many cards is a canasta in Zurizud.
constexpr int kCanastaSize = 7;

// What the container asks the games and the card table. Unset entries answer "no" (an unset meld
// test accepts nothing), except where noted.
struct TK12Hooks {
    // "ist Meldung" (is a meld), Zurizud: the list is a valid meld.
    std::function<bool(const THand& cards)> ismeldung;
    // Rommé: the candidate content is a valid meld for a lay-off.
    std::function<bool(const THand& cards)> isset;
    // Laying these cards leaves the seat a card it may discard (unset: true).
    std::function<bool(int seat, const THand& cards)> MeldLeavesDiscard;
    // Laying off onto other seats' groups is allowed now.
    std::function<bool()> LayOnOthersAllowed;
    // The rule switch that lets a set-aside joker join any group (no game fills it yet).
    std::function<bool()> JokerJoinsAnyGroup;
    // The cards of a hand the game keeps apart, appended to a seat's laid cards in Gin Rummy (no
    // game fills it yet).
    std::function<void(int seat, THand& cards)> KeptHandCards;
    // Card table: the perspective (0 normal, 1 from above, 2 from the side; unset: 0), and the
    // hand card that replaces a joker flies to the joker's slot (its entry in the flight list).
    std::function<int()> View;
    std::function<void(int pile, int index, int slot)> ExchangeFlightTarget;
};
TK12Hooks& K12Hooks();

// Where a group lies on the table.
struct TK12GroupPos {
    float x = 0, y = 0, z = 0;
    float angle = 0;
    float fifth = -6.0f;
    int32_t extra = 0;
};

// Where a card lies within its group.
struct TK12CardPos {
    float x = 0, y = 0, z = 0;
    float angle = 0;
    float fifth = 0.5f;
    float angle2 = 0;
    float v1 = 0, v2 = 0;
    int32_t group = 0;
    int32_t position = 0;
};

// "k12": the meld pile is pile 12 of the table.
class Tk12Container {
public:
    // Entry i of a group: `hi` is the meld-pile slot of the card at position i.
    PArray<THand64, 1, kK12Groups> groups;
    int32_t nearCount = 0;
    int32_t farCount = 0;
    uint8_t layPending = 0;
    uint8_t jokerExchange = 0;
    int32_t exchangePos = 0;
    int32_t exchangeSlot = 0;
    float layProgress = 0;
    int32_t targetGroup = 0;
    int32_t layValues[3] = {};
    THand savedOld;
    THand handPositions;
    THand oldContent;  // after PrepareLay each `hi` is the card's position in the new content
    THand laidCards;   // each `hi` is the card's position in the new content
    PArray<uint8_t, 1, kK12Groups> canastaMarks;

    void Clear();
    // Opens the next group of the seat's side with `count` cards; 0 when the side is full.
    int AddGroup(int seat, int count);
    int LastGroup(int seat) const;
    void GetGroupCards(int g, THand& h) const;
    void GetSeatGroups(int seat, THand& list) const;
    // The seat has a group of its own (GetSeatGroups would list one), without building the list.
    bool HasSeatGroups(int seat) const;
    void GetTeamGroups(int seat, THand& list) const;
    void GetSeatCards(int seat, THand& h) const;
    void RemoveCard(int g, int p);
    // "legen an Hand" (lay from the hand): the group's content after laying `cards` onto it;
    // empty when they cannot go there.
    void legenanhand(const THand& cards, int g, THand& result, int hint) const;
    // "Canasta legen an Hand": Zurizud's lay-off, wild cards put in front; empty when the result
    // is no meld.
    void calegenanhand(const THand& cards, int g, THand& result) const;
    bool CanLayOn(const THand& cards, int g) const;
    void PrepareLay(const THand& moveCards, const THand& laid, const THand& newContent, int g, bool exchange,
                    int32_t v1, int32_t v2, int32_t v3);
    void StampLaidCards();
    void BuildCardIndex();
    void RebuildFromCards();
    bool WasCanasta() const;
    bool BecomesCanasta() const;
    bool IsLaidPosition(int p) const;
    void ClearCanastaMarks();

    // Layout.
    float LayoutInset() const;
    void GroupPosition(int g, bool countPending, TK12GroupPos& r, int widthMode);
    void CardPosition(int g, int p, int layout, int slot, TK12CardPos& r, bool liftExchange = true);

private:
    bool NearSide(int seat) const;
    bool OpenGroup(int g) const;
};

// The one container of the program.
extern Tk12Container k12;

// Layout helpers.
float MeldPileShrink(int meldCount);
float NearRowSpacing(int meldCount);
float FarRowOffset(int nearCount, int farCount, bool topView);
float LiftCurve(float x);

// The stored form of the container's state in a saved game (fixed little-endian layout).
constexpr size_t kK12StateBytes = 18876;
void WriteK12State(const Tk12Container& c, uint8_t* out);
// A block of the wrong size or with impossible counts is refused with a log line; the container
// is then left as it was.
bool ReadK12State(const uint8_t* data, size_t size, Tk12Container& c);

#endif
