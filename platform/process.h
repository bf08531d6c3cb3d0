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
// Asks that process to restore and raise its window (it gets a RaiseRequest event).
bool SignalRaise(int pid);

}  // namespace plat

#endif
