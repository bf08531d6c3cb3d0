// A fixed array with the index range the game records use (seats 1..6, piles 0..20, ...).
// Every access is checked: an index outside the range raises ERangeError as a range check would.
#ifndef ZZ_CORE_PARRAY_H
#define ZZ_CORE_PARRAY_H

#include "framework/qlxerrors.h"

template <typename T, int Lo, int Hi>
struct PArray {
    static_assert(Hi >= Lo);
    static constexpr int low = Lo;
    static constexpr int high = Hi;
    T v[Hi - Lo + 1]{};

    T& operator[](int i) {
        if (i < Lo || i > Hi) throw ERangeError();
        return v[i - Lo];
    }
    const T& operator[](int i) const {
        if (i < Lo || i > Hi) throw ERangeError();
        return v[i - Lo];
    }
    static bool InRange(int i) { return i >= Lo && i <= Hi; }
    T* begin() { return v; }
    T* end() { return v + (Hi - Lo + 1); }
    const T* begin() const { return v; }
    const T* end() const { return v + (Hi - Lo + 1); }
};

#endif
