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
    uint8_t kipp = 0;   // bend axis
    float schraeg = 0;  // skew of the bend, 0..1
    float biegung = 0;  // bend amount
    int32_t rest[8] = {};
    int32_t kartenid = 0;    // identity of the card while a hand is re-sorted
    int32_t gruppe = 0;      // meld group of a card on the meld pile
    int32_t gruppenpos = 0;  // its position within the group
    int32_t placementEnd = 0;
};

// One card. The placement is its base so that a layout can assign it whole.
struct TCardSlot : TPlacement {
    TKarte karte;  // rank 0 and suit 0: a card whose face is hidden
    uint8_t bewegt = 0;
    uint8_t animart = 0;
    float fortschritt = 0;
    float tempo = 0;
    uint8_t hubphase = 0;  // 0 rising, 1 lowering, 2 hovering, 3 flight
    int32_t duration = 0;  // ms of a rise or lowering
    int32_t startTick = 0;
    float versatz[3] = {};
    float drehversatz = 0;
    float animScratch = 0;
    float flugrot[3] = {};
    uint8_t flugkipp = 0;
    float flugbiegung = 0;
    float wippphase = 0;
    float flugschraeg = 0;
    int32_t zielstapel = 0;
    int32_t zielindex = 0;
    int32_t vonstapel = 0;
    int32_t vonindex = 0;
    int32_t flugart = 0;
    float flugzufall = 0;
    int32_t flugnr = 0;
    float wartezeit = 0;
    float zweitwert = 0;
    int32_t arcFlag = 0;  // 1: the flying card swings sideways and up
    uint8_t gemeldet = 0;
    int32_t ablauf = 0;
};

struct TPileInfo {
    int32_t value = 0;
    uint8_t flag = 0;  // Skat's flag 0/1
    std::string text1;
    std::string text2;
    int32_t value2 = 0;
    int32_t nummer = 0;  // the pile number as of the last handsyncfromcards
};

struct TSpieler {
    TCardSlot karten[kPileSlots];  // slot i is karten[i - 1]
    int32_t anzahl = 0;
    int32_t nummer = 0;
    float anker[6] = {};       // x, y, z, three angles
    float ankerjetzt[6] = {};  // the anchor as drawn while a shift runs
    THand hand;
    uint8_t schiebt = 0;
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
