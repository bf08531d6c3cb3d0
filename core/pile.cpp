/*
 * Converts a pile between its in-memory record and a fixed byte block, and copies cards between a
 * pile's slots and its compact hand. WriteSpieler and ReadSpieler handle a whole pile, passing its
 * slots to WriteCardSlot and ReadCardSlot and its hand to WriteHand and ReadHand. Both directions
 * use the offset tables of the header, so a field added to one side needs its partner on the
 * other. Slots and hand hold the same cards twice with nothing linking them: after changing one,
 * the matching handsync function must run before the other is read.
 */
#include "core/pile.h"

#include <cstring>

#include "framework/lebytes.h"
#include "framework/qlxapp.h"
#include "framework/qlxerrors.h"

namespace {
using le::GetF32;
using le::GetI32;
using le::GetU32;
using le::PutF32;
using le::PutI32;
using le::PutU32;

// Elements lie four bytes apart without gaps: three floats fill 12 bytes, so pos at offset 4 ends
// where rot begins at 16.
void PutF32s(uint8_t* p, const float* v, int n) {
    for (int i = 0; i < n; ++i)
        PutF32(p + 4 * i, v[i]);
}
void GetF32s(const uint8_t* p, float* v, int n) {
    for (int i = 0; i < n; ++i)
        v[i] = GetF32(p + 4 * i);
}

// An exception from the log is swallowed so that a refused block still ends in a plain false from
// ReadSpieler. Without an application object the refusal goes unlogged.
void RefusePile(const char* what) {
    if (TQLXApplication* app = QLXApp()) {
        try {
            app->WriteProtocol(std::string("Pile record refused: ") + what);
        } catch (...) {
        }
    }
}
}  // namespace

void WriteCardSlot(const TCardSlot& s, uint8_t* out) {
    namespace o = slotofs;
    // Single-byte fields leave gaps behind them, such as kipp at 28 before schraeg at 32. Clearing
    // the block first gives those gaps a fixed value, so equal slots give equal bytes.
    std::memset(out, 0, kCardSlotBytes);
    PutU32(out + o::karte, kword(s.karte));
    PutF32s(out + o::pos, s.pos, 3);
    PutF32s(out + o::rot, s.rot, 3);
    out[o::kipp] = s.kipp;
    PutF32(out + o::schraeg, s.schraeg);
    PutF32(out + o::biegung, s.biegung);
    for (int i = 0; i < 8; ++i)
        PutI32(out + o::rest + 4 * i, s.rest[i]);
    PutI32(out + o::kartenid, s.kartenid);
    PutI32(out + o::gruppe, s.gruppe);
    PutI32(out + o::gruppenpos, s.gruppenpos);
    PutI32(out + o::placementEnd, s.placementEnd);
    out[o::bewegt] = s.bewegt;
    out[o::animart] = s.animart;
    PutF32(out + o::fortschritt, s.fortschritt);
    PutF32(out + o::tempo, s.tempo);
    out[o::hubphase] = s.hubphase;
    PutI32(out + o::duration, s.duration);
    PutI32(out + o::startTick, s.startTick);
    PutF32s(out + o::versatz, s.versatz, 3);
    PutF32(out + o::drehversatz, s.drehversatz);
    PutF32(out + o::animScratch, s.animScratch);
    PutF32s(out + o::flugrot, s.flugrot, 3);
    out[o::flugkipp] = s.flugkipp;
    PutF32(out + o::flugbiegung, s.flugbiegung);
    PutF32(out + o::wippphase, s.wippphase);
    PutF32(out + o::flugschraeg, s.flugschraeg);
    PutI32(out + o::zielstapel, s.zielstapel);
    PutI32(out + o::zielindex, s.zielindex);
    PutI32(out + o::vonstapel, s.vonstapel);
    PutI32(out + o::vonindex, s.vonindex);
    PutI32(out + o::flugart, s.flugart);
    PutF32(out + o::flugzufall, s.flugzufall);
    PutI32(out + o::flugnr, s.flugnr);
    PutF32(out + o::wartezeit, s.wartezeit);
    PutF32(out + o::zweitwert, s.zweitwert);
    PutI32(out + o::arcFlag, s.arcFlag);
    out[o::gemeldet] = s.gemeldet;
    PutI32(out + o::ablauf, s.ablauf);
}

// Checks neither length nor values: the caller must supply kCardSlotBytes readable bytes.
// ReadSpieler does so by testing the size of the whole pile first.
void ReadCardSlot(const uint8_t* in, TCardSlot& s) {
    namespace o = slotofs;
    s.karte = kfromword(GetU32(in + o::karte));
    GetF32s(in + o::pos, s.pos, 3);
    GetF32s(in + o::rot, s.rot, 3);
    s.kipp = in[o::kipp];
    s.schraeg = GetF32(in + o::schraeg);
    s.biegung = GetF32(in + o::biegung);
    for (int i = 0; i < 8; ++i)
        s.rest[i] = GetI32(in + o::rest + 4 * i);
    s.kartenid = GetI32(in + o::kartenid);
    s.gruppe = GetI32(in + o::gruppe);
    s.gruppenpos = GetI32(in + o::gruppenpos);
    s.placementEnd = GetI32(in + o::placementEnd);
    s.bewegt = in[o::bewegt];
    s.animart = in[o::animart];
    s.fortschritt = GetF32(in + o::fortschritt);
    s.tempo = GetF32(in + o::tempo);
    s.hubphase = in[o::hubphase];
    s.duration = GetI32(in + o::duration);
    s.startTick = GetI32(in + o::startTick);
    GetF32s(in + o::versatz, s.versatz, 3);
    s.drehversatz = GetF32(in + o::drehversatz);
    s.animScratch = GetF32(in + o::animScratch);
    GetF32s(in + o::flugrot, s.flugrot, 3);
    s.flugkipp = in[o::flugkipp];
    s.flugbiegung = GetF32(in + o::flugbiegung);
    s.wippphase = GetF32(in + o::wippphase);
    s.flugschraeg = GetF32(in + o::flugschraeg);
    s.zielstapel = GetI32(in + o::zielstapel);
    s.zielindex = GetI32(in + o::zielindex);
    s.vonstapel = GetI32(in + o::vonstapel);
    s.vonindex = GetI32(in + o::vonindex);
    s.flugart = GetI32(in + o::flugart);
    s.flugzufall = GetF32(in + o::flugzufall);
    s.flugnr = GetI32(in + o::flugnr);
    s.wartezeit = GetF32(in + o::wartezeit);
    s.zweitwert = GetF32(in + o::zweitwert);
    s.arcFlag = GetI32(in + o::arcFlag);
    s.gemeldet = in[o::gemeldet];
    s.ablauf = GetI32(in + o::ablauf);
}

void WriteSpieler(const TSpieler& p, uint8_t* out) {
    namespace o = pileofs;
    std::memset(out, 0, kSpielerBytes);
    // Every slot is written, also those past anzahl, because the later offsets are fixed: 166
    // slots of 208 bytes end at 34528, exactly where anzahl is stored.
    for (int i = 0; i < kPileSlots; ++i)
        WriteCardSlot(p.karten[i], out + o::karten + kCardSlotBytes * i);
    PutI32(out + o::anzahl, p.anzahl);
    PutI32(out + o::nummer, p.nummer);
    PutF32s(out + o::anker, p.anker, 6);
    PutF32s(out + o::ankerjetzt, p.ankerjetzt, 6);
    WriteHand(p.hand, out + o::hand);
    out[o::schiebt] = p.schiebt;
    PutF32(out + o::shiftProgress, p.shiftProgress);
    out[o::shiftKind] = p.shiftKind;
    PutF32s(out + o::shiftTarget, p.shiftTarget, 6);
    PutF32(out + o::shiftValue, p.shiftValue);
    PutF32(out + o::shiftSpeed, p.shiftSpeed);
    PutI32(out + o::shiftStartTick, p.shiftStartTick);
    PutI32(out + o::infoValue, p.info.value);
    out[o::infoFlag] = p.info.flag;
    PutI32(out + o::infoValue2, p.info.value2);
    PutI32(out + o::infoNummer, p.info.nummer);
}

// Everything that can refuse the block runs before the first write to the pile; keep new checks
// above the slot loop, or a refusal would leave a half-read pile.
bool ReadSpieler(const uint8_t* data, size_t size, TSpieler& pile) {
    namespace o = pileofs;
    if (!data || size < kSpielerBytes) {
        RefusePile("block too short");
        return false;
    }
    // Read as signed, so a stored FFFFFFFF becomes -1 and fails the range test. A full pile of 166
    // passes, and so does an empty one.
    const int32_t anzahl = GetI32(data + o::anzahl);
    if (anzahl < 0 || anzahl > kPileSlots) {
        RefusePile("card count out of range");
        return false;
    }
    // Parsed into a local, since ReadHand can still fail here; the pile receives the hand only
    // once nothing can refuse any more.
    THand hand;
    if (!ReadHand(data + o::hand, kHandBytes, hand))
        return false;
    for (int i = 0; i < kPileSlots; ++i)
        ReadCardSlot(data + o::karten + kCardSlotBytes * i, pile.karten[i]);
    pile.anzahl = anzahl;
    pile.nummer = GetI32(data + o::nummer);
    GetF32s(data + o::anker, pile.anker, 6);
    GetF32s(data + o::ankerjetzt, pile.ankerjetzt, 6);
    pile.hand = hand;
    pile.schiebt = data[o::schiebt];
    pile.shiftProgress = GetF32(data + o::shiftProgress);
    pile.shiftKind = data[o::shiftKind];
    GetF32s(data + o::shiftTarget, pile.shiftTarget, 6);
    pile.shiftValue = GetF32(data + o::shiftValue);
    pile.shiftSpeed = GetF32(data + o::shiftSpeed);
    pile.shiftStartTick = GetI32(data + o::shiftStartTick);
    pile.info.value = GetI32(data + o::infoValue);
    pile.info.flag = data[o::infoFlag];
    // The block carries no text, so a pile that is being reused must drop the texts it had before.
    pile.info.text1.clear();
    pile.info.text2.clear();
    pile.info.value2 = GetI32(data + o::infoValue2);
    pile.info.nummer = GetI32(data + o::infoNummer);
    return true;
}

// --- Pile and compact hand ----------------------------------------------------------------------
TCardSlot& TSpieler::slot(int i) {
    // The limit is the array, not the count: slot(5) on a pile of three cards is accepted and
    // returns whatever that unused slot still holds.
    if (i < 1 || i > kPileSlots)
        throw ERangeError();
    return karten[i - 1];
}
const TCardSlot& TSpieler::slot(int i) const {
    if (i < 1 || i > kPileSlots)
        throw ERangeError();
    return karten[i - 1];
}

// The slots are the source here. Hand entries past the new count keep their old words, so readers
// must stop at hand.anz.
void handsyncfromcards(TSpieler& pile) {
    if (pile.anzahl < 0 || pile.anzahl > kPileSlots)
        throw ERangeError();
    pile.hand.anz = static_cast<int16_t>(pile.anzahl);
    pile.info.nummer = pile.nummer;
    for (int i = 0; i < pile.anzahl; ++i) {
        pile.hand.cards[i] = pile.karten[i].karte;
        // Replaces the hi just copied with the 1-based slot number: the card in karten[0] gets 1.
        // Only the hand's copy changes; the slot keeps its own hi until handsynctocards writes the
        // hand back.
        pile.hand.cards[i].hi = static_cast<uint16_t>(i + 1);
    }
}

// The hand is the source here. Only the card words move: placement and animation stay with the
// slot, so after a reordering each card takes over the position of the slot it lands in. Slots
// past the new count are left as they are.
void handsynctocards(TSpieler& pile) {
    if (pile.hand.anz < 0 || pile.hand.anz > kPileSlots)
        throw ERangeError();
    pile.anzahl = pile.hand.anz;
    for (int i = 0; i < pile.hand.anz; ++i)
        pile.karten[i].karte = pile.hand.cards[i];
}
