// A delivered help file read as the help container reads it.
#ifndef ZZ_TESTS_FAMILY_HELPFILE_H
#define ZZ_TESTS_FAMILY_HELPFILE_H

#include <fstream>
#include <string>

#include "core/help.h"

// The file's lines joined with carriage return and line feed, parsed; false with the fault when it
// is missing or does not parse.
inline bool ParseHelpFile(const std::string& path, THelpContainer& h, std::string& fault) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        text += line + "\r\n";
    }
    return !text.empty() && h.LoadFromText(text, fault);
}

#endif
