// The process list (from /proc) and the signal that asks a running copy to come to the front.
#ifndef ZZ_PLATFORM_PROCESS_H
#define ZZ_PLATFORM_PROCESS_H

#include <string>
#include <vector>

namespace plat {

struct ProcessEntry {
    int pid = 0;
    std::string exeFile;  // the file part of the executable's path
};

int OwnProcessId();
// Every process whose executable can be read, in ascending process-id order.
std::vector<ProcessEntry> ListProcesses();
// The single-instance lock: the file "zurizud.lock" in $XDG_RUNTIME_DIR, else in `fallbackFolder`,
// locked (flock) by the running copy for as long as it runs and holding its process id.
std::string InstanceLockPath(const std::string& fallbackFolder);
// Takes the lock and keeps it until the process ends: true when this process now holds it (or the
// lock file cannot be made at all, so a start is never refused for want of a folder). False when
// another process holds it; `holder` is then that process's id, 0 when it could not be read.
bool TakeInstanceLock(const std::string& fallbackFolder, int& holder);
// Asks that process to restore and raise its window (it gets a RaiseRequest event).
bool SignalRaise(int pid);
// Milliseconds since this process was started (the kernel's start time, in its clock ticks of
// usually 10 ms), or -1 when it cannot be read.
double MillisecondsSinceProcessStart();
// The memory this process holds resident, in kibibytes (VmRSS), or -1 when it cannot be read.
long ResidentKilobytes();

}  // namespace plat

#endif
