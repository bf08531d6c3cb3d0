// Little-endian reads and writes of fixed-size fields, for the explicit serialisers of binary
// records.
#ifndef ZZ_FRAMEWORK_LEBYTES_H
#define ZZ_FRAMEWORK_LEBYTES_H

#include <cstdint>
#include <cstring>

namespace le {

// Shifts make the stored byte order independent of the host's; signed and float fields pass
// through the unsigned pair, and p must span four bytes.
inline void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t GetU32(const uint8_t* p) {
    // Widening before the shift keeps a top byte of 0x80 or more out of int's sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
inline void PutI32(uint8_t* p, int32_t v) {
    PutU32(p, static_cast<uint32_t>(v));
}
inline int32_t GetI32(const uint8_t* p) {
    return static_cast<int32_t>(GetU32(p));
}
inline void PutF32(uint8_t* p, float v) {
    uint32_t bits;
    // Copies the bits without breaking aliasing rules: 1.0f becomes 0x3F800000, stored as 00 00 80
    // 3F.
    std::memcpy(&bits, &v, 4);
    PutU32(p, bits);
}
inline float GetF32(const uint8_t* p) {
    const uint32_t bits = GetU32(p);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

}  // namespace le

#endif
