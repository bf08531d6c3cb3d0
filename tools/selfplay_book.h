// The self-play runner's own bookkeeping beside a save (--save-at-round, --load): what the runner
// knows of the run that the game's save does not hold, above all its fake clock. The saved game's
// times were taken from the saving run's clock; a loading run that started its clock anew would
// see them in its future and the computer players would wait until it got there. The book is a
// small text file "<base>.selfplay", one "name value value ..." line per entry.
#ifndef ZZ_TOOLS_SELFPLAY_BOOK_H
#define ZZ_TOOLS_SELFPLAY_BOOK_H

#include <map>
#include <string>
#include <vector>

using TRunnerBook = std::map<std::string, std::vector<long>>;

// The file of the book beside the save with that base name (folder and name, no extension).
std::string RunnerBookPath(const std::string& base);
// Writes the book through a temporary file; false when it cannot be written.
bool WriteRunnerBook(const std::string& base, const TRunnerBook& book);
// Reads the book; false, with the reason, for a missing or malformed file (names of letters, whole
// numbers, a handful of lines), and `book` is left as it was.
bool ReadRunnerBook(const std::string& base, TRunnerBook& book, std::string& why);
// The entry's values when it has `count` of them (at least `count` when `atLeast`), else false.
bool BookValues(const TRunnerBook& book, const std::string& name, size_t count, std::vector<long>& out,
                bool atLeast = false);

#endif
