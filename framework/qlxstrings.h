// The string container: a pool of texts of up to 255 characters that elements address through
// blocks of numbered slots. Nothing is freed while the program runs; texts are overwritten.
#ifndef ZZ_FRAMEWORK_QLXSTRINGS_H
#define ZZ_FRAMEWORK_QLXSTRINGS_H

#include <cstdint>
#include <string>
#include <vector>

constexpr int kContainerTextLength = 255;
// What reading an entry that does not exist gives; its first 20 characters end a text.
inline const char* const kInvalidConPointer = "_qlx-stringcontainer error: invalid conpointer";
constexpr size_t kInvalidConPointerPrefix = 20;

struct TQLXStringContainer {
    int32_t slotCount = 1;  // slot 0 means "no text"
    int32_t textCount = 0;
    std::vector<uint16_t> slots = std::vector<uint16_t>(1, 0);     // text number per slot, 0 none
    std::vector<std::string> texts = std::vector<std::string>(1);  // numbered from 1
    uint32_t changes = 0;  // counts every write (the drawn picture's digest reads it)
};

// The text is the container's end marker (or an entry outside a block).
bool IsContainerEnd(const std::string& text);

#endif
