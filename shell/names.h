// The first names of the computer opponents, the check whether the player's name is a woman's
// first name, and the player's name as the installation recorded it.
#ifndef ZZ_SHELL_NAMES_H
#define ZZ_SHELL_NAMES_H

#include <string>

// The program's name in the install key of the settings store.
inline const char* const kProgramName = "Zurizud";

// Fills the opponents' first-name table (30 female, then 30 male) and how many of each half the
// given game type draws from.
void FillOpponentNames(int gameType);

// True when one "-"-separated part of the name looks like a woman's first name: by its ending, or
// listed in <programFolder>/data/help/namecheck.txt. A missing list throws std::runtime_error
// when no ending decided.
bool NameLooksFemale(const std::string& name, const std::string& programFolder);
// One upper-case part.
bool IsFemaleNamePart(const std::string& part, const std::string& programFolder);

// The value from the program's install key, cut at its first blank and to 22 characters; empty
// when missing or when a character is not a letter, digit, "-", "_" or a German umlaut or sharp s.
std::string ReadInstallValue(const std::string& valueName);

// Upper case in the program's 8-bit character set (umlauts too; the sharp s stays).
std::string UpperW1252(const std::string& text);

#endif
