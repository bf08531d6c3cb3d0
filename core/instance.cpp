#include "core/instance.h"

#include <cctype>

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/settings.h"

std::string InstanceCompareName(const std::string& fileName) {
    std::string s;
    for (char c : fileName) s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto p = s.find("_.EXE");
    if (p != std::string::npos)
        s.erase(p, 1);
    else if (s.find('.') == std::string::npos && !s.empty() && s.back() == '_')
        s.pop_back();
    return s;
}

int FindOtherInstance(const std::vector<plat::ProcessEntry>& processes, int ownPid, const std::string& ownFile) {
    const std::string own = InstanceCompareName(ownFile);
    int found = 0;
    for (const plat::ProcessEntry& p : processes)
        if (p.pid != ownPid && InstanceCompareName(p.exeFile) == own) found = p.pid;
    return found;
}

bool IsAlreadyRunning() {
    // One copy per user: the running copy holds a lock file and is the only one asked to come to
    // the front. The signal handler is in place before the lock is taken, so a copy that holds
    // the lock never dies of the signal.
    int holder = 0;
    const std::string settings = plat::SettingsFilePath();
    const auto cut = settings.find_last_of('/');
    if (plat::TakeInstanceLock(cut == std::string::npos ? std::string(".") : settings.substr(0, cut), holder))
        return false;
    // The other copy restores and raises its own window when it gets the signal.
    if (holder > 0) plat::SignalRaise(holder);
    return true;
}
