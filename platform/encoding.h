// Texts inside the program are Windows-1252 (the data files and the bitmap font's glyph codes
// need it); source files are UTF-8. These two functions are the only bridge between them.
#ifndef ZZ_PLATFORM_ENCODING_H
#define ZZ_PLATFORM_ENCODING_H

#include <string>

namespace plat {

// UTF-8 to Windows-1252; characters without a Windows-1252 form become '?'.
std::string W1252(const std::string& utf8);
// Text from outside (a settings file) that may be either: pure ASCII and text that is not valid
// UTF-8 are taken as Windows-1252 as they stand; valid UTF-8 is converted. False (and `out`
// empty) when a UTF-8 character has no Windows-1252 form.
bool W1252FromOutside(const std::string& text, std::string& out);
// Windows-1252 to UTF-8 (for the terminal and the window title).
std::string Utf8FromW1252(const std::string& w1252);

}  // namespace plat

#endif
