// The settings store that stands in for the machine's registry: named text values grouped under
// key paths, kept in one small text file. The program only reads what an installer or the user
// put there, so every value is treated as outside input.
#ifndef ZZ_PLATFORM_SETTINGS_H
#define ZZ_PLATFORM_SETTINGS_H

#include <string>

namespace plat {

// The store's file: $ZURIZUD_SETTINGS when set, else $XDG_CONFIG_HOME/zurizud/settings.txt, else
// ~/.config/zurizud/settings.txt. A path given to SetSettingsFile wins over all of them (an empty
// path goes back to the default).
std::string SettingsFilePath();
void SetSettingsFile(const std::string& path);

// The value `name` under `key` (key paths compare without case and without leading or trailing
// backslashes, as registry paths do). False when the file, the key or the value is missing or the
// file cannot be read; an existing empty value gives true and "".
bool ReadSetting(const std::string& key, const std::string& name, std::string& value);
// Stores a value, replacing the file through a temporary one. False when it cannot be written or
// when a part holds a line break, "=" in the name, or "]" in the key.
bool WriteSetting(const std::string& key, const std::string& name, const std::string& value);

}  // namespace plat

#endif
