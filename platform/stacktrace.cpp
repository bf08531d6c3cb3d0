#include "platform/stacktrace.h"

#include <dlfcn.h>

#include <atomic>
#include <boost/stacktrace.hpp>
#include <sstream>

namespace plat {

namespace {
std::atomic<bool> gCaptureOn{false};

// Each thread keeps its own capture: a raise on a worker thread cannot overwrite the stack that
// the main thread's report is about to write.
struct Capture {
    bool present = false;
    const void* raiseAddress = nullptr;
    boost::stacktrace::stacktrace stack{0, 0};
};
thread_local Capture tCapture;

void FrameText(std::ostringstream& out, const boost::stacktrace::frame& frame) {
    out << frame.address();
    const std::string name = frame.name();
    if (!name.empty()) out << " " << name;
    const std::string file = frame.source_file();
    if (!file.empty()) out << " at " << file << ":" << frame.source_line();
}

void Record(const void* address, std::size_t skip) {
    tCapture.present = true;
    tCapture.raiseAddress = address;
    tCapture.stack = boost::stacktrace::stacktrace(skip, static_cast<std::size_t>(-1));
}
}  // namespace

std::string CallStackText(int skip) {
    const boost::stacktrace::stacktrace st(static_cast<std::size_t>(skip + 1), static_cast<std::size_t>(-1));
    std::ostringstream out;
    for (const auto& frame : st) {
        FrameText(out, frame);
        out << "\r\n";
    }
    return out.str();
}

std::string AddressText(const void* address) {
    std::ostringstream out;
    FrameText(out, boost::stacktrace::frame(address));
    return out.str();
}

void EnableRaiseCapture(bool on) { gCaptureOn = on; }

void CaptureStackNow() { Record(__builtin_return_address(0), 2); }

bool HasCapturedStack() { return tCapture.present; }

std::string CapturedStackText() {
    if (!tCapture.present) return {};
    std::ostringstream out;
    out << AddressText(tCapture.raiseAddress) << "\r\n\r\n";
    for (const auto& frame : tCapture.stack) {
        FrameText(out, frame);
        out << "\r\n";
    }
    return out.str();
}

const void* CapturedRaiseAddress() { return tCapture.present ? tCapture.raiseAddress : nullptr; }

void ClearCapturedStack() {
    tCapture.present = false;
    tCapture.raiseAddress = nullptr;
    tCapture.stack = boost::stacktrace::stacktrace(0, 0);
}

}  // namespace plat

// The run-time library's raise entry: we record the stack, then hand the throw on unchanged.
// (The compiler knows this entry with the type argument as void*.)
extern "C" [[noreturn]] void __cxa_throw(void* thrown, void* type, void (*destructor)(void*)) {
    using ThrowFn = void (*)(void*, void*, void (*)(void*));
    static ThrowFn next = reinterpret_cast<ThrowFn>(dlsym(RTLD_NEXT, "__cxa_throw"));
    static thread_local bool inHook = false;
    if (plat::gCaptureOn && !inHook) {
        inHook = true;
        try {
            plat::Record(__builtin_return_address(0), 1);
        } catch (...) {
            // Capturing must never change the throw it watches.
        }
        inHook = false;
    }
    next(thrown, type, destructor);
    __builtin_unreachable();
}
