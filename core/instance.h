// Only one copy of the program runs at a time.
#ifndef ZZ_CORE_INSTANCE_H
#define ZZ_CORE_INSTANCE_H

#include <string>
#include <vector>

#include "platform/process.h"

// Upper-cased file name with the underscore of the first "_.EXE" removed; a name without an
// extension also loses one trailing underscore, the same rule for Linux file names.
std::string InstanceCompareName(const std::string& fileName);
// The last process in the list with the same name and another id; 0 when there is none.
int FindOtherInstance(const std::vector<plat::ProcessEntry>& processes, int ownPid, const std::string& ownFile);
// True when another copy of this user's runs (it holds the instance lock); that copy is asked to
// restore and raise its window.
bool IsAlreadyRunning();

#endif
