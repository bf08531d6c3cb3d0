// Localised texts: the message table and the fragment table read from data/local.
#ifndef ZZ_FRAMEWORK_QLXTEXTS_H
#define ZZ_FRAMEWORK_QLXTEXTS_H

#include <cstdint>
#include <string>
#include <vector>

// Message types of the message file.
enum : int32_t { mtOk = 0, mtOkOtherLayout = 1, mtOkEula = 2, mtYesNo = 4 };

struct TQLXMessageRecord {
    int32_t number = 0;
    int32_t type = 0;
    std::string title;  // at most 32 characters
    std::string text;   // at most 255 characters
};

struct TQLXFragmentRecord {
    std::string key;  // at most 32 characters
    int32_t number = 0;
    std::string text;             // at most 128 characters
    std::string alternativeText;  // the German text while English is selected
};

struct TQLXTexts {
    std::string languageName;
    int32_t column = 1;  // 1 German, 2 English
    std::vector<TQLXMessageRecord> messages;
    std::vector<TQLXFragmentRecord> fragments;
};

// Splits a text file of the data/local format into records of `fields` fields: a field ends at
// "#", at a carriage return or at the end of the file; line feeds are skipped. A record cut by
// the end of the file is left out and counted in `cut`.
std::vector<std::vector<std::string>> SplitTextRecords(const std::string& content, int fields, int* cut);

#endif
