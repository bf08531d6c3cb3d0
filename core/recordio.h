// Fixed-size little-endian records: a writer and a reader of sequential fields. Every field has a
// fixed size, so a record's layout is fixed by the order of the calls. The saved game writes its
// sections with them, and each game its own record inside its section.
#ifndef ZZ_CORE_RECORDIO_H
#define ZZ_CORE_RECORDIO_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/cards.h"
#include "framework/lebytes.h"

// Running past the reserve is remembered (a writer on no buffer only counts the bytes).
class TRecordWriter {
public:
    TRecordWriter(uint8_t* base, size_t reserve) : p_(base), cap_(reserve) {}
    uint8_t* Take(size_t n) {
        if (pos_ + n > cap_) {
            overflow_ = true;
            pos_ += n;
            return nullptr;
        }
        uint8_t* q = p_ + pos_;
        pos_ += n;
        return q;
    }
    void U8(uint8_t v) {
        if (uint8_t* q = Take(1)) *q = v;
    }
    void I16(int16_t v) {
        if (uint8_t* q = Take(2)) {
            q[0] = static_cast<uint8_t>(v);
            q[1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
        }
    }
    void I32(int32_t v) {
        if (uint8_t* q = Take(4)) le::PutI32(q, v);
    }
    void U32(uint32_t v) {
        if (uint8_t* q = Take(4)) le::PutU32(q, v);
    }
    void F32(float v) {
        if (uint8_t* q = Take(4)) le::PutF32(q, v);
    }
    void Card(const TKarte& k) {
        if (uint8_t* q = Take(4)) {
            q[0] = k.rank;
            q[1] = k.suit;
            q[2] = static_cast<uint8_t>(k.hi);
            q[3] = static_cast<uint8_t>(k.hi >> 8);
        }
    }
    // A length byte and a fixed field of `max` characters; longer texts keep their start.
    void Str(const std::string& s, size_t max) {
        uint8_t* q = Take(1 + max);
        if (!q) return;
        const size_t n = std::min(s.size(), max);
        q[0] = static_cast<uint8_t>(n);
        std::memcpy(q + 1, s.data(), n);
    }
    // A two-byte length and a fixed field of `max` characters, for texts longer than 255.
    void Text(const std::string& s, size_t max) {
        uint8_t* q = Take(2 + max);
        if (!q) return;
        const size_t n = std::min(s.size(), max);
        q[0] = static_cast<uint8_t>(n);
        q[1] = static_cast<uint8_t>(n >> 8);
        std::memcpy(q + 2, s.data(), n);
    }
    void Hand(const THand& h) {
        if (uint8_t* q = Take(kHandBytes)) WriteHand(h, q);
    }
    size_t Used() const { return pos_; }
    bool Overflow() const { return overflow_; }

private:
    uint8_t* p_;
    size_t cap_;
    size_t pos_ = 0;
    bool overflow_ = false;
};

class TRecordReader {
public:
    TRecordReader(const uint8_t* base, size_t size) : p_(base), cap_(size) {}
    const uint8_t* Take(size_t n) {
        if (!ok_ || pos_ + n > cap_) {
            Fail("section ends early");
            return nullptr;
        }
        const uint8_t* q = p_ + pos_;
        pos_ += n;
        return q;
    }
    uint8_t U8() {
        const uint8_t* q = Take(1);
        return q ? *q : 0;
    }
    int16_t I16() {
        const uint8_t* q = Take(2);
        return q ? static_cast<int16_t>(q[0] | (q[1] << 8)) : 0;
    }
    int32_t I32() {
        const uint8_t* q = Take(4);
        return q ? le::GetI32(q) : 0;
    }
    uint32_t U32() {
        const uint8_t* q = Take(4);
        return q ? le::GetU32(q) : 0;
    }
    float F32() {
        const uint8_t* q = Take(4);
        return q ? le::GetF32(q) : 0.0f;
    }
    TKarte Card() {
        const uint8_t* q = Take(4);
        if (!q) return TKarte();
        return TKarte{q[0], q[1], static_cast<uint16_t>(q[2] | (q[3] << 8))};
    }
    std::string Str(size_t max) {
        const uint8_t* q = Take(1 + max);
        if (!q) return std::string();
        if (q[0] > max) {
            Fail("text longer than its field");
            return std::string();
        }
        return std::string(reinterpret_cast<const char*>(q + 1), q[0]);
    }
    std::string Text(size_t max) {
        const uint8_t* q = Take(2 + max);
        if (!q) return std::string();
        const size_t n = q[0] | (q[1] << 8);
        if (n > max) {
            Fail("text longer than its field");
            return std::string();
        }
        return std::string(reinterpret_cast<const char*>(q + 2), n);
    }
    // A card that may be no card (rank 0); `hi` is left to the caller's checks.
    TKarte CheckedCard(const char* what) {
        const TKarte k = Card();
        if (ok_ && (k.rank > rkJoker || k.suit > suTrumps)) Fail(std::string("an impossible card as ") + what);
        return k;
    }
    void Hand(THand& h) {
        const uint8_t* q = Take(kHandBytes);
        if (q && !ReadHand(q, kHandBytes, h)) Fail("hand record");
    }
    // A value that must lie in lo..hi.
    void Range(int64_t v, int64_t lo, int64_t hi, const char* what) {
        if (ok_ && (v < lo || v > hi)) Fail(std::string(what) + " " + std::to_string(v) + " out of range");
    }
    void Fail(const std::string& why) {
        if (ok_) why_ = why;
        ok_ = false;
    }
    bool Ok() const { return ok_; }
    const std::string& Why() const { return why_; }

private:
    const uint8_t* p_;
    size_t cap_;
    size_t pos_ = 0;
    bool ok_ = true;
    std::string why_;
};

// The bytes a record writer function writes.
inline size_t RecordBytes(const std::function<void(TRecordWriter&)>& write) {
    TRecordWriter w(nullptr, 0);
    write(w);
    return w.Used();
}

// A game's record: the bytes `write` gives, in a buffer of the record's fixed size.
inline std::vector<uint8_t> WriteRecord(const std::function<void(TRecordWriter&)>& write) {
    std::vector<uint8_t> b(RecordBytes(write), 0);
    TRecordWriter w(b.data(), b.size());
    write(w);
    return b;
}

// Reads a game's record of exactly `size` bytes with `read`; false, with the reason (after the
// game's `name`), for another size or a field that failed its check.
inline bool ReadRecord(const std::vector<uint8_t>& bytes, size_t size, const std::string& name,
                       const std::function<void(TRecordReader&)>& read, std::string& why) {
    if (bytes.size() != size) {
        why = name + ": " + std::to_string(bytes.size()) + " bytes instead of " + std::to_string(size);
        return false;
    }
    TRecordReader r(bytes.data(), bytes.size());
    read(r);
    if (!r.Ok()) why = name + ": " + r.Why();
    return r.Ok();
}

// A game's state record read whole with `read`: `out` takes the record only when every field passed
// its checks, so that a bad file leaves the game's state as it was. What the record does not carry
// comes from `fresh` (a default state unless the caller keeps something of the old one).
template <class T, class Read>
bool ReadStateRecord(const std::vector<uint8_t>& bytes, size_t size, const std::string& name, Read read, T& out,
                     std::string& why, T fresh = T()) {
    if (!ReadRecord(bytes, size, name, [&fresh, &read](TRecordReader& r) { read(r, fresh); }, why))
        return false;
    out = std::move(fresh);
    return true;
}

#endif
