/*
 * Fills the table of opponents' first names, judges whether a name reads as a woman's, and fetches
 * a checked name value from the install settings. Text is handled in Windows-1252, one byte per
 * character, so cutting, comparing and upper-casing work byte by byte once outside text is
 * converted. NameLooksFemale upper-cases and splits a name, then passes the parts to
 * IsFemaleNamePart, which tries endings before it opens the list file. A list that cannot be
 * opened throws, while a setting that cannot be used comes back empty.
 */
#include "shell/names.h"

#include <cstdio>
#include <stdexcept>

#include "core/cardnames.h"
#include "core/controller.h"
#include "framework/gametypes.h"
#include "framework/qlxapp.h"
#include "platform/encoding.h"
#include "platform/settings.h"

namespace {

// Ordinary German first names, at most ten characters: 30 female, then 30 male. The family games
// draw from the first 16 of each half.
const char* const kFirstNames[60] = {
    "Anna",   "Lena",  "Julia",  "Sophie",   "Laura",   "Hannah", "Marie",  "Lea",      "Katharina", "Johanna",
    "Clara",  "Greta", "Emma",   "Paula",    "Frieda",  "Ida",    "Sabine", "Petra",    "Monika",    "Ursula",
    "Renate", "Heike", "Birgit", "Gabi",     "Jutta",   "Doris",  "Ingrid", "Karin",    "Susanne",   "Jördis",
    "Lukas",  "Jonas", "Felix",  "Paul",     "Leon",    "Finn",   "Elias",  "Ben",      "Moritz",    "Niklas",
    "Max",    "Tim",   "Jan",    "Tobias",   "Florian", "Stefan", "Thomas", "Michael",  "Andreas",   "Frank",
    "Jürgen", "Klaus", "Dieter", "Wolfgang", "Uwe",     "Bernd",  "Markus", "Matthias", "Sebastian", "Günther",
};

bool EndsWith(const std::string& s, const char* tail) {
    // The size test comes first: with a tail longer than the text, the unsigned subtraction would
    // wrap.
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

std::string UpperW1252(const std::string& text) {
    std::string out = text;
    for (char& ch : out) {
        // Where plain char is signed, bytes from 0x80 up are negative and would miss the ranges
        // below.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 'a' && c <= 'z')
            ch = static_cast<char>(c - 32);
        else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
            ch = static_cast<char>(c - 32);
        else if (c == 0x9A || c == 0x9C || c == 0x9E)
            ch = static_cast<char>(c - 16);
        else if (c == 0xFF)
            ch = static_cast<char>(0x9F);
    }
    return out;
}

void FillOpponentNames(int gameType) {
    TOpponentNames& names = OpponentNames();
    // A game type outside the table gets 30, the whole of each half.
    names.namesPerHalf = gameType >= 0 && gameType < kGameTypes ? GameEntries(gameType).OpponentNamesPerHalf : 30;
    // Converting before the cut makes the ten count characters, as an umlaut is then one byte.
    for (int i = 0; i < 60; ++i)
        names.names[i] = plat::W1252(kFirstNames[i]).substr(0, 10);
}

bool IsFemaleNamePart(const std::string& part, const std::string& programFolder) {
    // The endings are upper case and compared exactly, so the part must arrive in upper case.
    for (const char* tail : {"A", "Y", "IE", "INE", "IKE", "ICE", "ETTE", "INDE", "ELLE"})
        if (EndsWith(part, tail))
            return true;
    const std::string path = programFolder + "/data/help/namecheck.txt";
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        throw std::runtime_error("Cannot open " + path);
    const std::string wanted = UpperW1252(part);
    std::string entry;
    bool found = false;
    // An entry is compared only when its '#' is read, so the last one needs a '#' too. The int
    // keeps byte 0xFF distinct from EOF.
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
        if (c != '#') {
            entry += static_cast<char>(c);
            continue;
        }
        if (UpperW1252(entry) == wanted) {
            found = true;
            break;
        }
        entry.clear();
    }
    std::fclose(f);
    return found;
}

bool NameLooksFemale(const std::string& name, const std::string& programFolder) {
    const std::string upper = UpperW1252(name);
    bool female = false;
    size_t start = 0;
    while (true) {
        // "ANNA-LENA" gives dash 4 and the part "ANNA"; start becomes 5, no further dash is found,
        // and "LENA" is the last part.
        const size_t dash = upper.find('-', start);
        const std::string part = upper.substr(start, dash == std::string::npos ? std::string::npos : dash - start);
        if (IsFemaleNamePart(part, programFolder))
            female = true;
        if (dash == std::string::npos)
            break;
        start = dash + 1;
    }
    return female;
}

std::string ReadInstallValue(const std::string& valueName) {
    std::string value;
    try {
        if (!plat::ReadSetting(std::string("\\SOFTWARE\\Olmira\\") + kProgramName, valueName, value))
            return "";
    } catch (...) {
        return "";
    }
    // The settings file may be written in UTF-8 or in Windows-1252; the program holds the latter.
    std::string converted;
    if (!plat::W1252FromOutside(value, converted)) {
        if (TQLXApplication* app = QLXApp())
            app->WriteProtocol("Settings: the value " + valueName + " holds characters without a Windows-1252 form; it is not used");
        return "";
    }
    value = converted;
    // The cut at the blank precedes the character check, which refuses blanks: "Anna Maria" yields
    // "Anna", not an empty string.
    const size_t blank = value.find(' ');
    if (blank != std::string::npos)
        value.resize(blank);
    if (value.size() >= 22)
        value.resize(22);
    const std::string umlauts = plat::W1252("ÄÖÜßäöü");
    for (char ch : value) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool ok = c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                        (c >= 'a' && c <= 'z') || umlauts.find(ch) != std::string::npos;
        // One refused character discards the whole value, but characters already cut off no longer
        // count.
        if (!ok)
            return "";
    }
    return value;
}
