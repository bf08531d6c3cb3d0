// The byte layout of dialog, element and fade records that saved games keep: fixed offsets,
// little-endian, reserved bytes written as zero. The live records never leave memory otherwise.
#ifndef ZZ_FRAMEWORK_QLXDIALOGIO_H
#define ZZ_FRAMEWORK_QLXDIALOGIO_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/qlxdialog.h"

constexpr size_t kFadeRecordSize = 20;
constexpr size_t kElementRecordSize = 288;
constexpr size_t kDialogRecordSize = 39928;
constexpr size_t kDialogElementsOffset = 32;

void WriteFadeRecord(const TQLXFade& fade, uint8_t* out);
void ReadFadeRecord(const uint8_t* in, TQLXFade& fade);
void WriteElementRecord(const TQLXElement& element, uint8_t* out);
// False (with the reason) when the bytes cannot be an element; `element` is then unchanged.
bool ReadElementRecord(const uint8_t* in, TQLXElement& element, std::string* why);

std::vector<uint8_t> WriteDialogRecord(const TQLXDialog& dialog);
// Checks the whole record before it changes anything; the draw callbacks of the live elements
// stay as they are, since no code address is ever taken from a file.
bool ReadDialogRecord(const uint8_t* data, size_t size, TQLXDialog& dialog, std::string* why);

#endif
