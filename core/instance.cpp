#include "core/instance.h"

#include <cctype>

#include "platform/paths.h"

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
    std::string exe = plat::ExecutablePath();
    const auto cut = exe.find_last_of('/');
    if (cut != std::string::npos) exe = exe.substr(cut + 1);
    const int other = FindOtherInstance(plat::ListProcesses(), plat::OwnProcessId(), exe);
    if (other == 0) return false;
    // The other copy restores and raises its own window when it gets the signal.
    plat::SignalRaise(other);
    return true;
}
