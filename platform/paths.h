// The program folder and the mapping of the program's Windows-style paths onto the file system.
#ifndef ZZ_PLATFORM_PATHS_H
#define ZZ_PLATFORM_PATHS_H

#include <string>

namespace plat {

// The working directory at start-up; every data path is built on it.
std::string CurrentDirectory();
// The running executable's full path (argv[0] resolved through /proc/self/exe).
std::string ExecutablePath();
// "data\x\y" (relative) or "<folder>\data\x\y" (absolute) becomes a path with "/" separators;
// a relative path is taken relative to the current directory.
std::string MapPath(const std::string& path);
bool FileExists(const std::string& path);
bool MakeDirectories(const std::string& path);
// Copies a file beside itself as "<path>.bad", or ".bad2", ".bad3" ... when that name is taken,
// so an earlier kept copy is never overwritten. Gives the copy's name, or "" when no copy could
// be made.
std::string KeepAside(const std::string& path);

}  // namespace plat

#endif
