// Call stacks as text for the error log, with file and line where the debug information has them,
// and the hook that captures the stack whenever an exception is raised.
#ifndef ZZ_PLATFORM_STACKTRACE_H
#define ZZ_PLATFORM_STACKTRACE_H

#include <string>

namespace plat {

// The current call stack, one frame a line, skipping the innermost `skip` frames.
std::string CallStackText(int skip);
// A code address as text: the address, and function, file and line where known.
std::string AddressText(const void* address);

// The raise hook: once enabled, every C++ throw records the raising thread's call stack and the
// address it was raised from (only addresses; text is made when a report asks for it).
void EnableRaiseCapture(bool on);
// Captures the calling thread's stack now, as the raise hook does.
void CaptureStackNow();
// What the last raise (or CaptureStackNow) on this thread captured.
bool HasCapturedStack();
std::string CapturedStackText();
const void* CapturedRaiseAddress();
void ClearCapturedStack();

}  // namespace plat

#endif
