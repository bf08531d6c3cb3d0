// The factory settings of the meld games' options dialogs, as their preset files hold them.
#ifndef ZZ_SHELL_PRESETS_H
#define ZZ_SHELL_PRESETS_H

#include <functional>

class TQLXApplication;

// Builds the three dialogs at their ids, with empty dialogs standing in for the ones the dialog
// construction creates before them; false when the framework's own dialogs leave no room for that.
bool BuildMeldOptionDialogs(TQLXApplication& app);
// Sets the factory choices of the three dialogs (or of those `only` accepts).
void SetMeldFactorySettings(TQLXApplication& app, const std::function<bool(int)>& only = {});

#endif
