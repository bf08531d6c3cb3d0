// The pile record of the card table: up to 166 card slots, each with its card word, where and
// how the card lies (its placement) and the state of its animation, plus the pile's anchor, its
// compact hand and the state of a pile shift. The core's card tools read and write the card words,
// the count, the number and the hand; the card-table engine owns every other field.
#ifndef ZZ_CORE_PILE_H
#define ZZ_CORE_PILE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/cards.h"

constexpr int kPileSlots = 166;

// Where and how a card lies relative to its pile's anchor. Layouts copy this block whole; the
// engine's own copies (ClearPlacement, pile shifts) touch only its first part.
struct TPlacement {
    float pos[3] = {};  // x, y, z in table units
    float rot[3] = {};  // degrees: about x (180 = face down), second, heading on the table
    uint8_t kipp = 0;   // "tilt": bend axis
    float schraeg = 0;  // "oblique": skew of the bend, 0..1
    float biegung = 0;  // "bend" amount
    int32_t rest[8] = {};    // "rest": spare words the record layout keeps
    int32_t kartenid = 0;    // "card id": identity of the card while a hand is re-sorted
    int32_t gruppe = 0;      // "group": meld group of a card on the meld pile
    int32_t gruppenpos = 0;  // its position within the group
    int32_t placementEnd = 0;
};

// One card. The placement is its base so that a layout can assign it whole.
struct TCardSlot : TPlacement {
    TKarte karte;           // "card"; rank 0 and suit 0: a card whose face is hidden
    uint8_t bewegt = 0;     // "moved": 1 while the card rises, lowers, shuffles or flies
    uint8_t animart = 0;    // "animation kind": 1 lift, 2, 3 and 6 flights (6 face down), 4 raised
                            // by the card drawing, 5 shuffle
    float fortschritt = 0;  // "progress" of the animation, 0..1
    float tempo = 0;        // progress per animation step
    uint8_t hubphase = 0;   // "lift phase": 0 rising, 1 lowering, 2 hovering, 3 flight
    int32_t duration = 0;  // ms of a rise or lowering
    int32_t startTick = 0;
    float versatz[3] = {};  // "offset": x, y, z the animation adds to the placement
    float drehversatz = 0;  // "turn offset": degrees the animation adds
    float animScratch = 0;
    float flugrot[3] = {};   // "flight rotation": angles the flight adds
    uint8_t flugkipp = 0;    // "flight tilt": bend axis during the flight
    float flugbiegung = 0;   // "flight bend"
    float wippphase = 0;     // "rocking phase" of a raised card
    float flugschraeg = 0;   // "flight skew" of the bend
    int32_t zielstapel = 0;  // "target pile" (negative: the pile's twin)
    int32_t zielindex = 0;   // "target index": the slot there
    int32_t vonstapel = 0;   // "from pile": the pile the card left
    int32_t vonindex = 0;    // "from index": its slot there
    int32_t flugart = 0;     // "flight style": sum of style components, 0x... code words
    float flugzufall = 0;    // "flight chance": the flight's random factor
    int32_t flugnr = 0;      // "flight number": its record in flugliste
    float wartezeit = 0;     // "waiting time" before the card takes off
    float zweitwert = 0;     // "second value": lift wound down after landing
    int32_t arcFlag = 0;  // 1: the flying card swings sideways and up
    uint8_t gemeldet = 0;  // "reported": the landing has been passed on
    int32_t ablauf = 0;    // "sequence": the mode movecard was given; -1 settles the source's count
                           // from its twin on landing
};

struct TPileInfo {
    int32_t value = 0;
    uint8_t flag = 0;  // Skat's flag 0/1
    std::string text1;
    std::string text2;
    int32_t value2 = 0;
    int32_t nummer = 0;  // the pile number as of the last handsyncfromcards
};

// "Spieler" (player): one pile of the table, a seat's hand or a pile in the middle.
struct TSpieler {
    TCardSlot karten[kPileSlots];  // "cards": slot i is karten[i - 1]
    int32_t anzahl = 0;            // "count" of cards in the pile
    int32_t nummer = 0;            // "number" of the pile
    float anker[6] = {};           // "anchor": x, y, z, three angles
    float ankerjetzt[6] = {};      // "anchor now": the anchor as drawn while a shift runs
    THand hand;
    uint8_t schiebt = 0;  // "shifts": 1 while a pile shift runs
    float shiftProgress = 0;
    uint8_t shiftKind = 0;
    float shiftTarget[6] = {};
    float shiftValue = 0;
    float shiftSpeed = 0;
    int32_t shiftStartTick = 0;
    TPileInfo info;

    // 1-based checked access (ERangeError outside 1..166).
    TCardSlot& slot(int i);
    const TCardSlot& slot(int i) const;
};

// Rebuilds the compact hand from the slots, numbering each card by its slot.
void handsyncfromcards(TSpieler& pile);
// Writes the compact hand back into the slots (card words with their `hi`) and the count.
void handsynctocards(TSpieler& pile);

// --- Stored forms (saved games hold these blocks byte for byte, little-endian) ---------------------
constexpr size_t kCardSlotBytes = 208;
constexpr size_t kSpielerBytes = 35452;

// Field offsets of the stored card slot.
namespace slotofs {
constexpr size_t karte = 0, pos = 4, rot = 16, kipp = 28, schraeg = 32, biegung = 36, rest = 40, kartenid = 72,
                 gruppe = 76, gruppenpos = 80, placementEnd = 84, bewegt = 88, animart = 89, fortschritt = 92,
                 tempo = 96, hubphase = 100, duration = 104, startTick = 108, versatz = 112, drehversatz = 124,
                 animScratch = 128, flugrot = 132, flugkipp = 144, flugbiegung = 148, wippphase = 152,
                 flugschraeg = 156, zielstapel = 160, zielindex = 164, vonstapel = 168, vonindex = 172, flugart = 176,
                 flugzufall = 180, flugnr = 184, wartezeit = 188, zweitwert = 192, arcFlag = 196, gemeldet = 200,
                 ablauf = 204;
}  // namespace slotofs

// Field offsets of the stored pile. The two texts of `info` were string references in the stored
// form; they are written as 0 and read back empty.
namespace pileofs {
constexpr size_t karten = 0, anzahl = 34528, nummer = 34532, anker = 34536, ankerjetzt = 34560, hand = 34584,
                 schiebt = 35380, shiftProgress = 35384, shiftKind = 35388, shiftTarget = 35392, shiftValue = 35416,
                 shiftSpeed = 35420, shiftStartTick = 35424, infoValue = 35428, infoFlag = 35432, infoText1 = 35436,
                 infoText2 = 35440, infoValue2 = 35444, infoNummer = 35448;
}  // namespace pileofs

void WriteCardSlot(const TCardSlot& slot, uint8_t* out);  // 208 bytes, padding zeroed
void ReadCardSlot(const uint8_t* in, TCardSlot& slot);    // 208 bytes
void WriteSpieler(const TSpieler& pile, uint8_t* out);    // 35452 bytes
// A block that is too short or holds an impossible count is refused with a log line; the pile is
// then left as it was.
bool ReadSpieler(const uint8_t* data, size_t size, TSpieler& pile);

#endif
