// The factory settings of the option dialogs, set on freshly built dialogs. The preset
// generator stores them as data/settings/di_<id>_def.dco.
#ifndef ZZ_SHELL_FACTORY_H
#define ZZ_SHELL_FACTORY_H

#include <functional>
#include <string>
#include <vector>

#include "framework/qlxapp.h"

// Sets the factory values in every option dialog this build has (or those `only` accepts) and
// returns their ids.
std::vector<int> ApplyFactorySettings(TQLXApplication& app, const std::function<bool(int)>& only = {});

// At a first start (no state file of a dialog yet) the option dialogs take their presets, or the
// factory settings when a preset is missing too.
void LoadPresetsWithoutState(TQLXApplication& app);

// Lookups by caption within one dialog (0 when not found): the element with that caption, and
// the spinner list that follows it.
int FindByCaption(TQLXApplication& app, int dialog, const std::string& caption, int from = 1);
int ListAfter(TQLXApplication& app, int dialog, const std::string& caption);

#endif
