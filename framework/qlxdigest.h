// A 64-bit FNV-1a digest over what a frame shows: the frame loop compares the digest of the
// picture's inputs with the one of the last drawn frame to tell whether anything changed.
#ifndef ZZ_FRAMEWORK_QLXDIGEST_H
#define ZZ_FRAMEWORK_QLXDIGEST_H

#include <cstddef>
#include <cstdint>
#include <string>

struct TPictureDigest {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <typename T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Text(const std::string& s) {
        Value(s.size());
        Bytes(s.data(), s.size());
    }
};

#endif
